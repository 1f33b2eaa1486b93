// The text boxes' edit action as a user reaches it: a designer created by
// ProgID and activated in a shown window, a double-click on a static box or
// a memo box, the dialog that opens (driven through the dialog service), the
// text it leaves with its undo record and the dirty mark.
#include "editing/undo_manager.h"
#include "model/band_cell.h"
#include "model/memo_box.h"
#include "model/report.h"
#include "model/report_header.h"
#include "model/section.h"
#include "model/static_box.h"
#include "platform/win/template_dialog.h"
#include "tests/support/designer_window.h"
#include "tests/support/test_environment.h"
#include "tests/workspace/designer_fixture.h"
#include "tests/workspace/engine_report_builder.h"
#include "workspace/band_container_wnd.h"
#include "workspace/design_controller.h"
#include "workspace/kx_designer.h"

#include "kx/designer.h"
#include "kx/designer_enums.h"
#include "kx/engine/engine.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

using namespace KXDesign;
using namespace KXPlatform;

namespace {

// A report header with a static box and a memo box.
ComPtr<KXEngine::IEngineReport> BuildReport()
{
    ComPtr<KXEngine::IEngineReport> report;
    EXPECT_EQ(KXEngine::CreateEngineReport(report.GetAddressOf()), S_OK);
    ComPtr<KXEngine::IEngineCollection> sections;
    EXPECT_EQ(report->GetCollection(u"Sections", sections.GetAddressOf()), S_OK);
    ComPtr<KXEngine::IEngineObject> header;
    EXPECT_EQ(sections->AddOfClass(u"ReportHeader", header.GetAddressOf()), S_OK);
    header->PutText(u"Name", u"ReportHeader1");
    header->PutDouble(u"Height", 4);
    KXTest::AddEngineControl(header.Get(), 1, u"StaticBox1", 1, 0.5, 5, 1.5)->PutText(u"Text", u"Sales");
    KXTest::AddEngineControl(header.Get(), 8, u"MemoBox1", 8, 0.5, 5, 1.5)->PutText(u"Text", u"Total [#Amount#] yuan");
    return report;
}

class TextDialogsDesignerTest : public KXTest::DesignerFixture {
protected:
    void SetUp() override
    {
        KXTest::ResetScriptableServices();
        engine = BuildReport();
        ASSERT_NO_FATAL_FAILURE(OpenDesigner(engine.Get()));
        header = KXTest::FindDesignerWindow<CDSReportHeader>(window);
        ASSERT_NE(header, nullptr);
        CDSBandCell* cell = header->GetCell(0);
        ASSERT_EQ(cell->GetControlCount(), 2);
        label = dynamic_cast<CDSStaticBox*>(cell->GetControl(0));
        memo = dynamic_cast<CDSMemoBox*>(cell->GetControl(1));
        ASSERT_NE(label, nullptr);
        ASSERT_NE(memo, nullptr);
        undo = impl->GetController()->GetUndoManager();
        designer->put_Dirty(VARIANT_FALSE);
    }

    QPoint InTop(const CDSControl* control) const
    {
        const RECT r = control->GetSectionRect();
        return header->mapTo(&host, QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    }
    // A double-click on a box that is not selected yet selects it and runs
    // its edit action. (On a selected box the first click of the pair would
    // open its quick editor instead.) A click on an empty place clears the
    // selection first.
    void DoubleClick(const CDSControl* control)
    {
        const QPoint empty = header->mapTo(&host, QPoint(header->width() - 8, header->height() - 8));
        QTest::mouseClick(host.windowHandle(), Qt::LeftButton, Qt::NoModifier, empty);
        QTest::mouseDClick(host.windowHandle(), Qt::LeftButton, Qt::NoModifier, InTop(control));
    }
    bool Dirty() const
    {
        VARIANT_BOOL dirty = VARIANT_FALSE;
        designer->get_Dirty(&dirty);
        return dirty != VARIANT_FALSE;
    }
    static void Type(QWidget* edit, const QString& text)
    {
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(edit, &press);
        }
    }

    CDSSection* header = nullptr;
    CDSStaticBox* label = nullptr;
    CDSMemoBox* memo = nullptr;
    KXUndoRedo::CUndoManager* undo = nullptr;
};

TEST_F(TextDialogsDesignerTest, StaticBoxEditsItsTextInThePlainTextDialogWithUndo)
{
    // Cancel, and OK without an edit: nothing changes, nothing is recorded.
    for (int end : {IDCANCEL, IDOK}) {
        KXTest::Dialogs().ScriptTemplate(384, [&](QDialog& dialog) {
            auto& d = dynamic_cast<CTemplateDialog&>(dialog);
            EXPECT_EQ(d.GetDlgItemText(214), QStringLiteral("Sales"));
            if (end == IDCANCEL)
                Type(d.GetDlgItem(214), QStringLiteral("x"));
            return end;
        });
        DoubleClick(label);
        EXPECT_EQ(KXTest::Dialogs().PendingScripts(), 0u) << end;
        EXPECT_EQ(label->GetText(), QStringLiteral("Sales"));
        EXPECT_EQ(undo->GetCount(), 0);
        EXPECT_FALSE(Dirty());
    }

    // While the dialog is open, the host's window gives its focus to another field.
    QLineEdit elsewhere(&host);
    elsewhere.show();
    KXTest::Dialogs().ScriptTemplate(384, [&](QDialog& dialog) {
        auto& d = dynamic_cast<CTemplateDialog&>(dialog);
        elsewhere.setFocus();
        EXPECT_EQ(host.focusWidget(), &elsewhere);
        QTest::keyClick(d.GetDlgItem(214), Qt::Key_End, Qt::ControlModifier);
        Type(d.GetDlgItem(214), QStringLiteral(" 销售"));
        return IDOK;
    });
    DoubleClick(label);
    EXPECT_EQ(label->GetText(), QStringLiteral("Sales 销售"));
    EXPECT_EQ(undo->GetCount(), 1);
    EXPECT_TRUE(Dirty());
    // The keyboard is back in the layout view (the focus of the host's window).
    EXPECT_EQ(host.focusWidget(), impl->GetController()->GetSite()->GetBandContainerWindow());

    ASSERT_EQ(designer->DoAction(kxdaEditUndo), S_OK);
    EXPECT_EQ(label->GetText(), QStringLiteral("Sales"));
    ASSERT_EQ(designer->DoAction(kxdaEditRedo), S_OK);
    EXPECT_EQ(label->GetText(), QStringLiteral("Sales 销售"));
}

TEST_F(TextDialogsDesignerTest, MemoBoxEditsItsTextInTheMemoDialogWithItsReferences)
{
    impl->GetReport()->AddParameter()->SetName(QStringLiteral("Rate"));
    KXTest::Dialogs().ScriptTemplate(385, [&](QDialog& dialog) {
        auto& d = dynamic_cast<CTemplateDialog&>(dialog);
        QWidget* edit = d.GetDlgItem(214);
        EXPECT_EQ(d.GetDlgItemText(214), QStringLiteral("Total [#Amount#] yuan"));
        // Insert a parameter at the end of the text: written as a new reference.
        QTest::keyClick(edit, Qt::Key_End, Qt::ControlModifier);
        KXTest::Dialogs().ScriptTemplate(387, [](QDialog& picker) {
            auto& p = dynamic_cast<CTemplateDialog&>(picker);
            auto* kinds = p.Item<QComboBox>(234);
            QTest::keyClick(kinds, Qt::Key_Down);
            QTest::keyClick(p.Item<QComboBox>(235), Qt::Key_Down);
            return IDOK;
        });
        d.ClickDlgButton(215);
        return IDOK;
    });
    DoubleClick(memo);
    EXPECT_EQ(KXTest::Dialogs().PendingScripts(), 0u);
    EXPECT_EQ(memo->GetText(), QStringLiteral("Total [#Amount#] yuan[#Rate#]"));
    EXPECT_EQ(undo->GetCount(), 1);
    EXPECT_TRUE(Dirty());
    ASSERT_EQ(designer->DoAction(kxdaEditUndo), S_OK);
    EXPECT_EQ(memo->GetText(), QStringLiteral("Total [#Amount#] yuan"));

    // Cancel leaves the text and the history alone.
    KXTest::Dialogs().ScriptTemplate(385, [&](QDialog& dialog) {
        Type(dynamic_cast<CTemplateDialog&>(dialog).GetDlgItem(214), QStringLiteral("x"));
        return IDCANCEL;
    });
    DoubleClick(memo);
    EXPECT_EQ(memo->GetText(), QStringLiteral("Total [#Amount#] yuan"));
    EXPECT_EQ(undo->GetCurrentIndex(), -1);
}

} // namespace
