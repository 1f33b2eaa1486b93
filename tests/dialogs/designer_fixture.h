/*
 * Sets up a live designer around a small report so that a test can run one action, answer its
 * dialog from a script and inspect what changed. BuildDialogReport assembles the report in a
 * temporary designer and saves it into an engine object, which Load passes to the designer under
 * test. SetUp must have finished before Report, Undo or Run is used, because the first two go
 * through impl, which it assigns last.
 */
#pragma once
// A designer made by its ProgID and activated in a shown window, on a report
// with a report header, a detail grid and one parameter; the modal dialogs
// run through the scriptable dialog service.
#include "editing/undo_manager.h"
#include "model/control.h"
#include "model/detail_grid.h"
#include "model/parameter.h"
#include "model/recordset.h"
#include "model/report.h"
#include "model/section.h"
#include "model/band_cell.h"
#include "tests/support/designer_window.h"
#include "tests/support/test_environment.h"
#include "workspace/design_controller.h"
#include "workspace/kx_designer.h"

#include "kx/designer.h"
#include "kx/designer_enums.h"
#include "kx/engine/engine.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace KXTest {

// Sizes and margins are handed to the engine as given, without conversion, so a test that changes
// unit should supply numbers in that unit. The connection and query are used only when grid is
// true.
struct ReportSetup {
    double paperWidth = 21.0;
    double paperLength = 29.7;
    long orientation = 1;
    long unit = 1; // centimetres; 2 inches
    double top = 2.5, bottom = 2.0, left = 1.5, right = 1.0;
    bool grid = true;
    QString connection;
    QString query;
};

inline ComPtr<KXEngine::IEngineReport> BuildDialogReport(const ReportSetup& setup)
{
    using namespace KXDesign;
    // This designer serves only to build the content and is gone when the function returns; the
    // result lives in the separate engine object.
    CKXDesigner draft;
    ComPtr<KXEngine::IEngineReport> blank;
    KXEngine::CreateEngineReport(blank.GetAddressOf());
    draft.LoadDesign(blank.Get());
    CDSReport* report = draft.GetReport();
    auto* header = static_cast<CDSSection*>(report->AddReportHeader());
    header->SetHeightInPixels(120);
    header->UpdateLayout();
    if (setup.grid) {
        auto* grid = static_cast<CDSDetailGrid*>(report->InsertDetailGrid());
        grid->AddColumn(true);
        grid->GetRecordset()->SetConnectionString(setup.connection);
        grid->GetRecordset()->SetQuerySQL(setup.query);
    }
    report->AddParameter()->SetNameBstr(QStringLiteral("Year"));
    ComPtr<KXEngine::IEngineReport> engine;
    KXEngine::CreateEngineReport(engine.GetAddressOf());
    report->Save(engine.Get(), true);
    // The page values are put after Save, so those from setup have the last word over whatever the
    // draft wrote.
    engine->PutLong(u"Unit", setup.unit);
    engine->PutDouble(u"PaperWidth", setup.paperWidth);
    engine->PutDouble(u"PaperLength", setup.paperLength);
    engine->PutLong(u"PaperOrientation", setup.orientation);
    engine->PutDouble(u"TopMargin", setup.top);
    engine->PutDouble(u"BottomMargin", setup.bottom);
    engine->PutDouble(u"LeftMargin", setup.left);
    engine->PutDouble(u"RightMargin", setup.right);
    return engine;
}

class DialogDesignerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetScriptableServices();
        designer = KXTest::CreateDesignerByProgId();
        ASSERT_TRUE(designer);
        Load(ReportSetup{});
        host.resize(900, 700);
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
        ASSERT_EQ(designer.As<IKXControl>()->Activate(&host), S_OK);
        ASSERT_EQ(designer.As<IKXControl>()->GetWindow(&window), S_OK);
        host.activateWindow();
        QApplication::processEvents();
        // The cast is unchecked and relies on the ProgID creating a CKXDesigner. The pointer holds
        // no reference of its own and stays valid only while designer keeps the object alive.
        impl = static_cast<KXDesign::CKXDesigner*>(designer.Get());
    }
    void TearDown() override
    {
        // Googletest calls TearDown even after a failed assertion in SetUp, so the designer may be
        // missing. It is deactivated while host still exists.
        if (designer)
            designer.As<IKXControl>()->Deactivate();
        ResetScriptableServices();
    }

    void Load(const ReportSetup& setup)
    {
        engine = BuildDialogReport(setup);
        ASSERT_EQ(designer->put_Report(engine.Get()), S_OK);
        // The first Load runs inside SetUp before impl is assigned, so there is nothing to clear
        // through yet. Later loads empty the undo list, leaving only the steps a test makes
        // itself.
        if (impl)
            Undo()->Clear();
        // Cleared after the report is set, so that loading does not count as a change when a test
        // asks Dirty.
        designer->put_Dirty(VARIANT_FALSE);
        QApplication::processEvents();
    }

    KXDesign::CDSReport* Report() const { return impl->GetReport(); }
    KXDesign::CDSRecordset* Recordset() const
    {
        // Gives null when the report has no detail grid, as after a Load with grid set to false.
        auto* grid = dynamic_cast<KXDesign::CDSDetailGrid*>(Report()->DetailGrid());
        return grid ? grid->GetRecordset() : nullptr;
    }
    KXDesign::KXUndoRedo::CUndoManager* Undo() const { return impl->GetController()->GetUndoManager(); }
    bool Dirty() const
    {
        // Preset because the result of the call is ignored: if it fails without writing, the
        // answer is false.
        VARIANT_BOOL dirty = VARIANT_FALSE;
        designer->get_Dirty(&dirty);
        return dirty != VARIANT_FALSE;
    }
    bool Enabled(LONG action) const
    {
        VARIANT_BOOL enabled = VARIANT_FALSE;
        designer->IsActionEnabled(action, &enabled);
        return enabled != VARIANT_FALSE;
    }
    // Runs the action with a script for the dialog of the template.
    void Run(LONG action, int templateId, std::function<int(QDialog&)> script)
    {
        Dialogs().ScriptTemplate(templateId, std::move(script));
        ASSERT_EQ(designer->DoAction(action), S_OK);
        ASSERT_EQ(Dialogs().PendingScripts(), 0u) << "the dialog did not open";
    }

    ComPtr<KXEngine::IEngineReport> engine;
    ComPtr<IKXDesigner> designer;
    QWidget host;
    QWidget* window = nullptr;
    KXDesign::CKXDesigner* impl = nullptr;
};

// Replaces the text of an edit item by typing, as a user does.
inline void TypeInto(QWidget* edit, const QString& text)
{
    // End and then Shift+Home select the line, and Delete empties it before the new text is typed.
    // In an edit with several lines, the others would remain.
    edit->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClick(edit, Qt::Key_Home, Qt::ShiftModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

} // namespace KXTest
