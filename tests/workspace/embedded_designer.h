/*
 * The fixture builds a report entirely in code, opens it in a designer created by ProgID inside a
 * real host window, and gives tests pointers to the parts they act on. BuildReport runs first, and
 * its engine report is handed to the new designer on activation. The sink is connected before
 * that, so events raised while activating are recorded too. Find then reads the design objects,
 * whose order must match the order in which BuildReport created them. Click, Key and Type send
 * input to the host's top-level window, so a test goes through the same focus and hit testing as a
 * user.
 */
#pragma once
// A designer as a host embeds it: made by ProgID, given a report with a
// report header (static, memo and field boxes) and a detail grid of two
// columns whose cells hold their texts, activated in a shown window and
// driven by real mouse and key events through the window system.
#include "model/band_cell.h"
#include "model/column.h"
#include "model/column_content_cell.h"
#include "model/column_title_cell.h"
#include "model/control.h"
#include "model/control_factory.h"
#include "model/detail_grid.h"
#include "model/field.h"
#include "model/field_box.h"
#include "model/memo_box.h"
#include "model/recordset.h"
#include "model/report.h"
#include "model/report_header.h"
#include "model/section.h"
#include "model/static_box.h"
#include "editing/undo_manager.h"
#include "tests/support/designer_window.h"
#include "tests/support/test_environment.h"
#include "workspace/kx_designer.h"

#include "kx/com/connection_point.h"
#include "kx/designer.h"
#include "kx/designer_enums.h"
#include "kx/engine/engine.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace KXTest {

// The host's event sink: records the events and runs a handler on each.
class RecordingSink final : public ComObjectImpl<IDispatch> {
public:
    HRESULT Invoke(DISPID id, WORD, DISPPARAMS*, VARIANT*) override
    {
        // The id is stored before the handler runs, so a handler that calls Count already finds
        // the current event, and one that causes a further event can re-enter Invoke without
        // losing the order.
        ids.push_back(id);
        if (handler)
            handler(id);
        return S_OK;
    }
    int Count(DISPID id) const { return int(std::count(ids.begin(), ids.end(), id)); }
    std::vector<DISPID> ids;
    std::function<void(DISPID)> handler;

protected:
    bool QueryExtraInterface(REFIID riid, void** out) override
    {
        // A dispinterface adds no functions of its own to IDispatch, so the plain IDispatch
        // pointer can answer for the event interface. Other ids are refused here.
        if (riid != DIID__IKXDesignerEvents)
            return false;
        *out = static_cast<IDispatch*>(this);
        return true;
    }
};

class EmbeddedDesignerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetScriptableServices();
        engine = BuildReport();
        designer = CreateDesignerByProgId();
        ASSERT_TRUE(designer);
        sink = ComPtr<RecordingSink>(new RecordingSink());
        ASSERT_EQ(AtlAdvise(designer.Get(), sink.Get(), DIID__IKXDesignerEvents, &cookie), S_OK);
        window = ActivateDesigner(designer.Get(), engine.Get(), host, QSize(1000, 760));
        ASSERT_NE(window, nullptr);
        window->resize(host.size());
        QApplication::processEvents();
        impl = static_cast<KXDesign::CKXDesigner*>(designer.Get());
        Find();
    }
    void TearDown() override
    {
        // TearDown also runs after a failed assertion in SetUp, when there may be no designer. The
        // sink is disconnected first, so it hears nothing of the deactivation, which in turn
        // happens while the host widget still exists.
        if (designer) {
            AtlUnadvise(designer.Get(), DIID__IKXDesignerEvents, cookie);
            designer.As<IKXControl>()->Deactivate();
        }
    }
    // The design objects of the loaded design.
    void Find()
    {
        using namespace KXDesign;
        CDSReport* report = impl->GetReport();
        ASSERT_NE(report, nullptr);
        ASSERT_FALSE(report->ReportHeaders().empty());
        header = static_cast<CDSSection*>(report->ReportHeaders().front().get());
        cell = header->GetCell(0);
        // The indexes follow BuildReport: static box 0, memo box 1, field box 2. A control added
        // there must be matched here, or the casts below give null.
        ASSERT_EQ(cell->GetControlCount(), 3);
        staticBox = dynamic_cast<CDSStaticBox*>(cell->GetControl(0));
        memoBox = dynamic_cast<CDSMemoBox*>(cell->GetControl(1));
        fieldBox = dynamic_cast<CDSFieldBox*>(cell->GetControl(2));
        ASSERT_TRUE(staticBox && memoBox && fieldBox);
        grid = dynamic_cast<CDSDetailGrid*>(report->DetailGrid());
        ASSERT_NE(grid, nullptr);
        ASSERT_GE(grid->GetColumnCount(), 1);
        titleCell = grid->GetColumn(0)->GetTitleCell();
        contentCell = grid->GetColumn(0)->GetContentCell();
        ASSERT_TRUE(titleCell && contentCell);
    }

    // A static function, because SetUp needs the report before there is a designer. It uses EXPECT
    // throughout, since ASSERT cannot be used in a function that returns a value.
    static ComPtr<KXEngine::IEngineReport> BuildReport(const QString& titleText = QStringLiteral("Sales"))
    {
        using namespace KXDesign;
        // The report is made with a design of its own and saved into an engine report.
        auto draft = std::make_unique<CKXDesigner>();
        ComPtr<KXEngine::IEngineReport> blank;
        EXPECT_EQ(KXEngine::CreateEngineReport(blank.GetAddressOf()), S_OK);
        draft->LoadDesign(blank.Get());
        CDSReport* report = draft->GetReport();
        auto* section = static_cast<CDSSection*>(report->AddReportHeader());
        // The lowest control ends at 110, so a height of 160 leaves a bare strip below it. Empty
        // relies on that: its point (600, 130) lies under the memo box and to the right of the
        // field box, which ends at 420.
        section->SetHeightInPixels(160);
        CDSBandCell* band = section->GetCell(0);
        auto* title = static_cast<CDSStaticBox*>(band->CreateControl(ControlType::StaticBox, true));
        title->SetBoundsRect(RECT{20, 10, 220, 40});
        title->SetText(titleText);
        CComBSTR face(QStringLiteral("DejaVu Sans"));
        FONTDESC desc;
        desc.lpstrName = face.m_str;
        // The size is a currency value, scaled by 10000, so 120000 / 10000 gives 12.
        desc.cySize.int64 = 120000; // 12 points
        ComPtr<IFont> font;
        EXPECT_EQ(OleCreateFontIndirect(&desc, IID_IFont, font.ReleaseAndGetVoidAddress()), S_OK);
        title->SetFont(font.Get());
        auto* memo = static_cast<CDSMemoBox*>(band->CreateControl(ControlType::MemoBox, true));
        memo->SetBoundsRect(RECT{20, 60, 220, 110});
        memo->SetText(QStringLiteral("Notes"));
        auto* field = static_cast<CDSFieldBox*>(band->CreateControl(ControlType::FieldBox, true));
        field->SetBoundsRect(RECT{260, 10, 420, 40});
        auto* detail = static_cast<CDSDetailGrid*>(report->InsertDetailGrid());
        // The fields must exist before the field box and the content cell refer to them by name.
        for (const char16_t* name : {u"Amount", u"Region", u"Total"})
            detail->GetRecordset()->AddField()->SetName(QString::fromUtf16(name));
        field->AttachDataField(QStringLiteral("Amount"));
        for (int i = 0; i < 2; ++i)
            detail->AddColumn(true);
        CDSColumn* column = detail->GetColumn(0);
        // Column 0 gets plain cells, one with a text and one with a data field, while the title
        // cell of column 1 is made free, so tests have both kinds at hand.
        column->GetTitleCell()->SetFreeCell(false);
        column->GetTitleCell()->SetText(QStringLiteral("Heading"));
        column->GetContentCell()->SetFreeCell(false);
        column->GetContentCell()->SetDataField(QStringLiteral("Region"));
        detail->GetColumn(1)->GetTitleCell()->SetFreeCell(true);
        ComPtr<KXEngine::IEngineReport> engine;
        EXPECT_EQ(KXEngine::CreateEngineReport(engine.GetAddressOf()), S_OK);
        // The draft design ends with this function. What the caller receives is only what Save
        // wrote into the second engine report.
        report->Save(engine.Get(), true);
        return engine;
    }

    QWindow* Top() const { return host.windowHandle(); }
    // The widget must lie inside the host. A widget placed at (40, 30) in it turns the point (10,
    // 5) into (50, 35).
    QPoint InTop(QWidget* w, QPoint at) const { return w->mapTo(&host, at); }
    void Click(QWidget* w, QPoint at, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::mouseClick(Top(), Qt::LeftButton, m, InTop(w, at));
        // Runs the events that the click left queued, so a test can check the outcome at once.
        QApplication::processEvents();
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::keyClick(Top(), key, m);
        QApplication::processEvents();
    }
    void Type(const QString& text)
    {
        // toLatin1 yields zero for a character outside Latin-1, so the text must stay within that
        // set. Queued events run once, after the last character.
        for (const QChar c : text)
            QTest::keyClick(Top(), c.toLatin1());
        QApplication::processEvents();
    }
    static QPoint Centre(const KXDesign::CDSControl* control)
    {
        // The result is in the coordinates of the section window, so it must be passed to Click
        // together with that window. A rectangle of 20, 10, 220, 40 gives (120, 25).
        const RECT r = control->GetSectionRect();
        return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    static QPoint Centre(const KXDesign::CDSBandCell* c)
    {
        const RECT r = c->GetRect();
        return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    static QWidget* SectionOf(const KXDesign::CDSBandCell* c) { return c->GetSectionWindow(); }
    // A point of the report header that no control covers.
    QPoint Empty() const { return QPoint(600, 130); }
    KXDesign::KXUndoRedo::CUndoManager* Undo() const { return impl->GetController()->GetUndoManager(); }
    bool Dirty() const
    {
        VARIANT_BOOL dirty = VARIANT_FALSE;
        designer->get_Dirty(&dirty);
        // Compared with VARIANT_FALSE because true is -1 in this type, not 1.
        return dirty != VARIANT_FALSE;
    }

    ComPtr<KXEngine::IEngineReport> engine;
    ComPtr<IKXDesigner> designer;
    ComPtr<RecordingSink> sink;
    DWORD cookie = 0;
    QWidget host;
    QWidget* window = nullptr;
    KXDesign::CKXDesigner* impl = nullptr;
    // The design owns these objects. The pointers go stale when it is loaded again or an object is
    // deleted; Find refreshes them.
    KXDesign::CDSSection* header = nullptr;
    KXDesign::CDSBandCell* cell = nullptr;
    KXDesign::CDSStaticBox* staticBox = nullptr;
    KXDesign::CDSMemoBox* memoBox = nullptr;
    KXDesign::CDSFieldBox* fieldBox = nullptr;
    KXDesign::CDSDetailGrid* grid = nullptr;
    KXDesign::CDSColumnTitleCell* titleCell = nullptr;
    KXDesign::CDSColumnContentCell* contentCell = nullptr;
};

} // namespace KXTest
