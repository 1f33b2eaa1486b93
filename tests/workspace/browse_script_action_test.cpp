// The script browser action (kxdaBrowseScriptCode) of a designer created by
// ProgID and activated in a window: enabled as the design rules say, and
// opening the browser over the designer's report, whose edit goes through
// the designer's undo history.
#include "dialogs/browse_script_dlg.h"
#include "dialogs/event_script_dlg.h"
#include "model/report.h"
#include "platform/win/template_dialog.h"
#include "tests/support/designer_window.h"
#include "tests/support/test_environment.h"
#include "workspace/kx_designer.h"

#include "kx/designer.h"
#include "kx/designer_enums.h"
#include "kx/engine/engine.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

using namespace KXDesign;
using KXPlatform::IDCANCEL;
using KXPlatform::IDOK;

namespace {

// Each test starts from a report that already holds one script: SetUp writes it through a draft
// designer, saves that into engine, and opens engine in a second designer made by ProgID.
class BrowseScriptActionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        KXTest::ResetScriptableServices();
        CKXDesigner draft;
        ComPtr<KXEngine::IEngineReport> blank;
        KXEngine::CreateEngineReport(blank.GetAddressOf());
        draft.LoadDesign(blank.Get());
        draft.GetReport()->SetScript(CDSReport::ProcessEndScript, QStringLiteral("Report.Done();"));
        KXEngine::CreateEngineReport(engine.GetAddressOf());
        draft.GetReport()->Save(engine.Get(), true);

        designer = KXTest::CreateDesignerByProgId();
        ASSERT_NE(KXTest::ActivateDesigner(designer.Get(), engine.Get(), host, QSize(800, 600)), nullptr);
    }
    void TearDown() override
    {
        // SetUp can stop before a designer exists, and gtest runs TearDown even then, hence the
        // test. Deactivation has to happen here because members are destroyed in reverse order, so
        // host would go before designer.
        if (designer)
            designer.As<IKXControl>()->Deactivate();
        KXTest::ResetScriptableServices();
    }
    // Starting from VARIANT_FALSE makes a failed call read as disabled, besides the failure it
    // records.
    bool Enabled()
    {
        VARIANT_BOOL enabled = VARIANT_FALSE;
        EXPECT_EQ(designer->IsActionEnabled(kxdaBrowseScriptCode, &enabled), S_OK);
        return enabled != VARIANT_FALSE;
    }
    CDSReport* Report() { return static_cast<CKXDesigner*>(designer.Get())->GetReport(); }

    ComPtr<KXEngine::IEngineReport> engine;
    ComPtr<IKXDesigner> designer;
    QWidget host;
};

TEST_F(BrowseScriptActionTest, OpensTheBrowserOverTheDesignersReport)
{
    ASSERT_TRUE(Enabled());
    QString listing;
    // Both dialog handlers must be in place before DoAction, because the dialogs run inside that
    // call. Clicking the edit button opens the script editor from within this handler, so the
    // listing is taken first and still shows the old script. Cancelling the browser afterwards
    // does not take the accepted edit back.
    KXTest::Dialogs().ScriptTemplate(KXDesign::kBrowseScriptTemplateId, [&](QDialog& dialog) {
        auto& browser = static_cast<CBrowseScriptDlg&>(dialog);
        listing = browser.GetListingText();
        EXPECT_TRUE(browser.ClickDlgButton(kEditScriptId));
        return IDCANCEL;
    });
    KXTest::Dialogs().ScriptTemplate(kEventScriptTemplateId, [](QDialog& dialog) {
        QPlainTextEdit* edit = static_cast<CEventScriptDlg&>(dialog).GetEdit();
        edit->moveCursor(QTextCursor::Start);
        QTest::keyClicks(edit, QStringLiteral("// end"));
        QTest::keyClick(edit, Qt::Key_Return);
        return IDOK;
    });
    EXPECT_EQ(designer->DoAction(kxdaBrowseScriptCode), S_OK);
    EXPECT_TRUE(listing.contains(QStringLiteral("function Report.ProcessEndScript(Report, Sender)\r\n{\r\n"
                                                "    Report.Done();\r\n}\r\n")))
        << listing.toStdString();
    EXPECT_EQ(Report()->GetScript(CDSReport::ProcessEndScript), QStringLiteral("// end\nReport.Done();"));
    VARIANT_BOOL dirty = VARIANT_FALSE;
    designer->get_Dirty(&dirty);
    EXPECT_NE(dirty, VARIANT_FALSE);
    // One undo step takes the edit back.
    EXPECT_EQ(designer->DoAction(kxdaEditUndo), S_OK);
    EXPECT_EQ(Report()->GetScript(CDSReport::ProcessEndScript), QStringLiteral("Report.Done();"));
    VARIANT_BOOL canUndo = VARIANT_TRUE;
    // canUndo starts as VARIANT_TRUE, so a call that leaves it untouched fails the check below. A
    // disabled undo here proves that the whole edit was a single record.
    designer->IsActionEnabled(kxdaEditUndo, &canUndo);
    EXPECT_EQ(canUndo, VARIANT_FALSE);
}

TEST_F(BrowseScriptActionTest, DisabledAndIgnoredInLayoutOnlyMode)
{
    ASSERT_EQ(designer->put_OnlyLayout(VARIANT_TRUE), S_OK);
    EXPECT_FALSE(Enabled());
    // DoAction answers S_OK even for the disabled action, so the result alone proves nothing. The
    // empty list of dialog runs shows that the call was ignored.
    EXPECT_EQ(designer->DoAction(kxdaBrowseScriptCode), S_OK);
    EXPECT_TRUE(KXTest::Dialogs().Runs().empty());
    ASSERT_EQ(designer->put_OnlyLayout(VARIANT_FALSE), S_OK);
    EXPECT_TRUE(Enabled());
}

} // namespace
