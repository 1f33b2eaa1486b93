// The script browser over a designer's report, driven through the dialog
// service with real clicks, keys and double-clicks: its listing, drop-down,
// editing through the script editor with its undo record, and the script
// editor and browser open on the same script at once.
#include "dialogs/browse_script_dlg.h"
#include "dialogs/event_script_dlg.h"

#include "editing/undo_manager.h"
#include "model/band_cell.h"
#include "model/control.h"
#include "model/detail_grid.h"
#include "model/field.h"
#include "model/group.h"
#include "model/group_header.h"
#include "model/recordset.h"
#include "model/report.h"
#include "model/report_section.h"
#include "model/selection_set.h"
#include "model/text_box.h"
#include "platform/win/template_dialog.h"
#include "property/property_commands.h"
#include "property/script_chart_commands.h"
#include "property/string_property.h"
#include "tests/support/test_environment.h"
#include "workspace/design_controller.h"
#include "workspace/kx_designer.h"

#include "kx/engine/engine.h"

#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace KXDesign;
using namespace KXPlatform;

namespace {

// Each test gets its own designer over an engine report created empty. The dialog service lives
// outside the fixture, so it is reset before and after each test; a script or recorded run left
// behind would reach the next test and falsify its counts.
class BrowseScriptTest : public ::testing::Test {
protected:
    // Loading comes first, then the undo history is cleared and the dirty flag dropped. The tests
    // compare absolute values, such as an undo count of 1, so whatever loading records or marks
    // has to be gone before they start.
    void SetUp() override
    {
        KXTest::ResetScriptableServices();
        designer = std::make_unique<CKXDesigner>();
        KXEngine::CreateEngineReport(blank.GetAddressOf());
        designer->LoadDesign(blank.Get());
        undo()->Clear();
        designer->put_Dirty(VARIANT_FALSE);
    }
    void TearDown() override { KXTest::ResetScriptableServices(); }

    CDSReport* Report() const { return designer->GetReport(); }
    KXUndoRedo::CUndoManager* undo() const { return designer->GetController()->GetUndoManager(); }
    bool Dirty() const
    {
        VARIANT_BOOL dirty = VARIANT_FALSE;
        designer->get_Dirty(&dirty);
        return dirty != VARIANT_FALSE;
    }

    // Runs the browser with the script working in it; the browser then closes.
    void Browse(std::function<void(CBrowseScriptDlg&)> script)
    {
        // ran guards against a browser that does not open: the expectations inside script would
        // then be skipped and the test would pass without having checked anything.
        bool ran = false;
        // The script has to be registered before BrowseReportScripts, which runs the dialog to its
        // end before it returns; that is why script and ran can be captured by reference. IDCANCEL
        // just closes the browser, and edits made within it stay written.
        KXTest::Dialogs().ScriptTemplate(
            kBrowseScriptTemplateId,
            [&](QDialog& dialog) {
                ran = true;
                script(static_cast<CBrowseScriptDlg&>(dialog));
                return IDCANCEL;
            },
            IDCANCEL);
        BrowseReportScripts(Report());
        EXPECT_TRUE(ran);
    }
    // The next script editor appends text to its script and ends with the button;
    // seen gets the text it opened with.
    void ExpectEditor(const QString& append, int endWith, QString* seen = nullptr)
    {
        // This lambda runs after ExpectEditor has returned, so append and endWith are captured by
        // value. seen is copied as a pointer: the string behind it has to live until the editor
        // has run. Two calls in a row serve the next two editors in that order.
        KXTest::Dialogs().ScriptTemplate(
            kEventScriptTemplateId,
            [append, endWith, seen](QDialog& dialog) {
                QPlainTextEdit* edit = static_cast<CEventScriptDlg&>(dialog).GetEdit();
                if (seen)
                    *seen = edit->toPlainText();
                // Moving to the end makes the typing append: "one" with " two" becomes "one two".
                // seen was filled before this, so it holds the text without the typing. With an
                // empty append no key is sent and the document stays unmodified.
                edit->moveCursor(QTextCursor::End);
                if (!append.isEmpty())
                    QTest::keyClicks(edit, append);
                return endWith;
            },
            endWith);
    }
    size_t EditorRuns() const
    {
        size_t n = 0;
        for (const auto& run : KXTest::Dialogs().Runs())
            n += run.templateId == kEventScriptTemplateId ? 1 : 0;
        return n;
    }
    // position counts characters of the edit's document, not of the listing text with its CR LF;
    // convert with ListingOffsetToEditPosition first. The caret rectangle sits on the boundary
    // before the character, so one pixel is added to land on the character itself. The result is
    // in viewport coordinates, hence the clicks go to viewport().
    static QPoint PointOf(QPlainTextEdit* listing, int position)
    {
        QTextCursor cursor(listing->document());
        cursor.setPosition(position);
        return listing->cursorRect(cursor).center() + QPoint(1, 0);
    }
    static QStringList ComboItems(CBrowseScriptDlg& dialog)
    {
        QStringList items;
        QWidget* combo = dialog.GetDlgItem(kScriptComboId);
        for (int i = 0; i < ComboBox_GetCount(combo); ++i)
            items << ComboBox_GetLBText(combo, i);
        return items;
    }

    ComPtr<KXEngine::IEngineReport> blank;
    std::unique_ptr<CKXDesigner> designer;
};

TEST_F(BrowseScriptTest, EmptyScriptsListNothingAndEditDoesNothing)
{
    Browse([this](CBrowseScriptDlg& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("浏览报表脚本 - 双击进行编辑"));
        EXPECT_EQ(dialog.GetDlgItemText(kEditScriptId), QStringLiteral("编辑脚本..."));
        EXPECT_TRUE(dialog.GetListingText().isEmpty());
        EXPECT_TRUE(dialog.GetListing()->toPlainText().isEmpty());
        EXPECT_TRUE(dialog.GetListing()->isReadOnly());
        EXPECT_EQ(ComboBox_GetCount(dialog.GetDlgItem(kScriptComboId)), 0);
        EXPECT_TRUE(dialog.ClickDlgButton(kEditScriptId));
        EXPECT_EQ(EditorRuns(), 0u);
    });
    EXPECT_EQ(undo()->GetCount(), 0);
}

TEST_F(BrowseScriptTest, ScriptLinesAreListedIndentedBetweenBraces)
{
    Report()->SetScript(CDSReport::InitializeScript, QStringLiteral("a = 1;\r\nb = 2;"));
    // This text has five lines. LF ends "x", the CR after it ends an empty line, CR LF ends "y",
    // the second CR LF ends another empty line, and an empty line follows the last break. So
    // "\n\r" counts as two breaks and "\r\n" as one.
    Report()->SetScript(CDSReport::PageEndScript, QStringLiteral("x\n\ry\r\n\r\n"));
    Browse([this](CBrowseScriptDlg& dialog) {
        const QString name = Report()->GetFullName();
        const QString type = Report()->GetTypeDisplayName();
        const QString first = QStringLiteral("//%1.InitializeScript(%2.初始化脚本)\r\n"
                                             "function %1.InitializeScript(Report, Sender)\r\n{\r\n"
                                             "    a = 1;\r\n    b = 2;\r\n}\r\n")
                                  .arg(name, type);
        // LF, CR and CR LF each end a line; empty lines stay empty.
        const QString second = QStringLiteral("//%1.PageEndScript(%2.页结束脚本)\r\n"
                                              "function %1.PageEndScript(Report, Sender)\r\n{\r\n"
                                              "    x\r\n\r\n    y\r\n\r\n\r\n}\r\n")
                                   .arg(name, type);
        EXPECT_EQ(dialog.GetListingText(), first + QStringLiteral("\r\n") + second);
        ASSERT_EQ(dialog.GetBlocks().size(), 2u);
        EXPECT_EQ(dialog.GetBlocks()[0].start, 0);
        // A block's end is the offset of the LF after its closing brace, one less than the length
        // of its text. If the first text were 100 characters long, its block would end at 99 and,
        // after the CR LF of the separating empty line, the next would start at 102.
        EXPECT_EQ(dialog.GetBlocks()[0].end, first.size() - 1);
        EXPECT_EQ(dialog.GetBlocks()[1].start, first.size() + 2);
        EXPECT_EQ(dialog.GetBlocks()[1].end, dialog.GetListingText().size() - 1);
        EXPECT_EQ(dialog.GetBlocks()[1].eventName, QStringLiteral("PageEndScript"));
        // The edit holds a lone LF where the listing text has CR LF, so an edit position is
        // smaller than the listing offset by the number of CRs before it.
        // ListingOffsetToEditPosition bridges the two.
        EXPECT_EQ(dialog.GetListing()->toPlainText(), QString(dialog.GetListingText()).replace(u'\r', QString()));
        EXPECT_EQ(ComboItems(dialog), (QStringList{QStringLiteral("%1.InitializeScript(%2.初始化脚本)").arg(name, type),
                                                   QStringLiteral("%1.PageEndScript(%2.页结束脚本)").arg(name, type)}));
        EXPECT_EQ(ComboBox_GetCurSel(dialog.GetDlgItem(kScriptComboId)), 0);
        EXPECT_EQ(dialog.GetDlgItem(kScriptComboId)->property("maxVisibleItems").toInt(), 12);
    });
}

// The action is given a section, not the report, and has to find the report itself. The one block
// comes from the header's own format script, and one run in total shows that the browser opened
// without an editor.
TEST_F(BrowseScriptTest, TheReportRowsActionOpensTheBrowserOfTheObjectsReport)
{
    auto* header = static_cast<CDSReportSection*>(Report()->AddReportHeader());
    header->SetFormatScript(QStringLiteral("f"));
    size_t blocks = 0;
    KXTest::Dialogs().ScriptTemplate(kBrowseScriptTemplateId, [&blocks](QDialog& dialog) {
        blocks = static_cast<CBrowseScriptDlg&>(dialog).GetBlocks().size();
        return IDCANCEL;
    });
    KXProperty::BrowseReportScriptsAction(header);
    EXPECT_EQ(blocks, 1u);
    EXPECT_EQ(KXTest::Dialogs().Runs().size(), 1u);
}

TEST_F(BrowseScriptTest, LayoutFollowsTheSize)
{
    Browse([](CBrowseScriptDlg& dialog) {
        // The opening size is tried first, then two fixed ones. At a width of 760 the drop-down
        // spans 8 to 654 and the button 662 to 752, which leaves 8 pixels between them. The
        // listing starts 4 pixels below the drop-down, whose height is taken from the widget.
        for (const QSize size : {dialog.size(), QSize(760, 500), QSize(300, 200)}) {
            dialog.resize(size);
            QApplication::processEvents();
            const int w = dialog.width(), h = dialog.height();
            const QRect combo = dialog.GetDlgItem(kScriptComboId)->geometry();
            EXPECT_EQ(combo.topLeft(), QPoint(8, 4));
            EXPECT_EQ(combo.right() + 1, w - 106);
            const QRect edit = dialog.GetDlgItem(kEditScriptId)->geometry();
            EXPECT_EQ(edit.left(), w - 98);
            EXPECT_EQ(edit.right() + 1, w - 8);
            EXPECT_EQ(edit.top(), 4);
            EXPECT_EQ(dialog.GetDlgItem(kScriptListingId)->geometry(),
                      QRect(0, combo.height() + 8, w, h - combo.height() - 8));
        }
    });
}

TEST_F(BrowseScriptTest, BlocksFollowTheReportDataAndTheWalkingOrder)
{
    CDSReport* report = Report();
    auto* grid = static_cast<CDSDetailGrid*>(report->InsertDetailGrid());
    CDSRecordset* recordset = grid->GetRecordset();
    CDSField* field = recordset->AddField();
    CDSGroup* group = grid->AddGroup();
    auto* header = static_cast<CDSReportSection*>(report->AddReportHeader());
    auto* box = static_cast<CDSTextBox*>(header->GetCell(0)->CreateControl(1, true));
    CDSControl* line = header->GetCell(0)->CreateControl(10, true);
    // Set in another order than they are listed.
    line->SetCustomDrawScript(QStringLiteral("l"));
    // The box gets its display text script before its draw script, yet the listing puts
    // CustomDrawScript first: the order within an object does not follow the order of setting.
    box->SetGetDisplayTextScript(QStringLiteral("g"));
    box->SetCustomDrawScript(QStringLiteral("c"));
    header->SetFormatScript(QStringLiteral("f"));
    group->GetHeader()->SetFormatScript(QStringLiteral("h"));
    group->SetGroupEndScript(QStringLiteral("e"));
    field->SetGetDisplayTextScript(QStringLiteral("d"));
    recordset->SetScript(CDSRecordset::FetchRecordScript, QStringLiteral("r"));
    report->SetScript(CDSReport::ExportBeginScript, QStringLiteral("x"));
    const auto comment = [](CDSObject* object, const char* event, const char* display) {
        return QStringLiteral("%1.%2(%3.%4)")
            .arg(object->GetFullName(), QString::fromUtf8(event), object->GetTypeDisplayName(), QString::fromUtf8(display));
    };
    const QStringList expected = {
        comment(report, "ExportBeginScript", "导出前脚本"),
        comment(recordset, "FetchRecordScript", "取记录脚本"),
        comment(field, "GetDisplayTextScript", "取显示文字脚本"),
        comment(group, "GroupEndScript", "分组结束脚本"),
        // The walk passes a group's header and footer after the group.
        comment(group->GetHeader(), "FormatScript", "格式化脚本"),
        comment(header, "FormatScript", "格式化脚本"),
        comment(box, "CustomDrawScript", "自绘脚本"),
        comment(box, "GetDisplayTextScript", "取显示文字脚本"),
        comment(line, "CustomDrawScript", "自绘脚本"),
    };
    Browse([&](CBrowseScriptDlg& dialog) {
        EXPECT_EQ(ComboItems(dialog), expected);
        const std::vector<ScriptBlock>& blocks = dialog.GetBlocks();
        ASSERT_EQ(blocks.size(), 9u);
        // There is one block per script, not per object: box has two scripts and so stands here
        // twice.
        const CDSObject* objects[] = {report, recordset, field, group, group->GetHeader(), header, box, box, line};
        for (size_t i = 0; i < blocks.size(); ++i) {
            EXPECT_EQ(blocks[i].object, objects[i]) << i;
            if (i > 0) {
                EXPECT_EQ(blocks[i].start, blocks[i - 1].end + 3) << i; // "\r\n" between blocks
            }
        }
    });
}

TEST_F(BrowseScriptTest, DropDownSelectsTheBlockInTheListing)
{
    Report()->SetScript(CDSReport::InitializeScript, QStringLiteral("a"));
    Report()->SetScript(CDSReport::PageStartScript, QStringLiteral("b\r\nc"));
    Browse([](CBrowseScriptDlg& dialog) {
        // hasFocus() below holds only in an active window, so the test waits for that first. A
        // failed ASSERT leaves just this lambda; Browse still finishes.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        auto* combo = dialog.Item<QComboBox>(kScriptComboId);
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Down);
        EXPECT_EQ(combo->currentIndex(), 1);
        QPlainTextEdit* listing = dialog.GetListing();
        EXPECT_TRUE(listing->hasFocus());
        const ScriptBlock& block = dialog.GetBlocks()[1];
        EXPECT_EQ(listing->textCursor().selectionStart(), dialog.ListingOffsetToEditPosition(block.start));
        // Qt joins the selected lines with paragraph separators, not LF, so they are replaced
        // before comparing. The selection ends with the closing brace: the line break at the
        // block's end offset is not part of it.
        EXPECT_EQ(listing->textCursor().selectedText().replace(QChar::ParagraphSeparator, u'\n'),
                  QStringLiteral("//%1.PageStartScript(%2.页开始脚本)\nfunction %1.PageStartScript(Report, Sender)\n"
                                 "{\n    b\n    c\n}")
                      .arg(dialog.GetBlocks()[1].object->GetFullName(),
                           dialog.GetBlocks()[1].object->GetTypeDisplayName()));
    });
}

TEST_F(BrowseScriptTest, DoubleClickEditsTheScriptUnderTheMouseWithOneUndoRecord)
{
    auto* header = static_cast<CDSReportSection*>(Report()->AddReportHeader());
    header->SetFormatScript(QStringLiteral("one"));
    Report()->SetScript(CDSReport::InitializeScript, QStringLiteral("first"));
    // Adding the header and setting the scripts is preparation. Clearing here makes the later
    // count of 1 and the dirty flag belong to the edit alone.
    undo()->Clear();
    designer->put_Dirty(VARIANT_FALSE);
    QString seen;
    ExpectEditor(QStringLiteral(" two"), IDOK, &seen);
    Browse([&](CBrowseScriptDlg& dialog) {
        QPlainTextEdit* listing = dialog.GetListing();
        // Between the blocks there is an empty line: nothing is edited there.
        const int gap = dialog.ListingOffsetToEditPosition(dialog.GetBlocks()[0].end + 1);
        // The first block ends at the LF of its last line, so the offset one further is the start
        // of the empty line that separates the blocks.
        QTest::mouseDClick(listing->viewport(), Qt::LeftButton, {}, PointOf(listing, gap));
        EXPECT_EQ(EditorRuns(), 0u);
        // Inside the second block's body.
        const int inside = dialog.ListingOffsetToEditPosition(dialog.GetBlocks()[1].end - 5);
        // Five characters before the block's end is the last letter of "one": after it come CR,
        // LF, the brace, CR and then the LF at the end offset.
        QTest::mouseDClick(listing->viewport(), Qt::LeftButton, {}, PointOf(listing, inside));
        EXPECT_EQ(EditorRuns(), 1u);
        EXPECT_EQ(seen, QStringLiteral("one"));
        // The listing shows the new text at once.
        EXPECT_TRUE(dialog.GetListingText().contains(QStringLiteral("    one two\r\n")));
    });
    // The section is fetched from the report again after the edit and again after the undo,
    // because a rebuilt design holds new objects and the earlier pointer would be stale.
    header = static_cast<CDSReportSection*>(Report()->ReportHeaders()[0].get());
    EXPECT_EQ(header->FormatScript(), QStringLiteral("one two"));
    EXPECT_EQ(undo()->GetCount(), 1);
    EXPECT_TRUE(Dirty());
    EXPECT_EQ(designer->GetController()->GetSelectionSet()->GetCurrent(), header);
    designer->DoAction(kxdaEditUndo);
    header = static_cast<CDSReportSection*>(Report()->ReportHeaders()[0].get());
    EXPECT_EQ(header->FormatScript(), QStringLiteral("one"));
    EXPECT_EQ(Report()->GetScript(CDSReport::InitializeScript), QStringLiteral("first"));
}

TEST_F(BrowseScriptTest, EditButtonWithoutTypingOrWithCancelChangesNothing)
{
    auto* grid = static_cast<CDSDetailGrid*>(Report()->InsertDetailGrid());
    grid->AddGroup()->SetGroupBeginScript(QStringLiteral("begin"));
    undo()->Clear();
    designer->put_Dirty(VARIANT_FALSE);
    // The editors are served in this order: the first click on Edit meets OK without typing, the
    // second meets typed text with Cancel. Neither may touch the script, the listing, the undo
    // history or the dirty flag.
    ExpectEditor(QString(), IDOK);
    ExpectEditor(QStringLiteral("typed"), IDCANCEL);
    Browse([](CBrowseScriptDlg& dialog) {
        const QString before = dialog.GetListingText();
        EXPECT_TRUE(dialog.ClickDlgButton(kEditScriptId));
        EXPECT_TRUE(dialog.ClickDlgButton(kEditScriptId));
        EXPECT_EQ(dialog.GetListingText(), before);
    });
    EXPECT_EQ(EditorRuns(), 2u);
    EXPECT_EQ(grid->Groups()[0]->GetGroupBeginScript(), QStringLiteral("begin"));
    EXPECT_EQ(undo()->GetCount(), 0);
    EXPECT_FALSE(Dirty());
}

// The "..." of a script row opens the editor; its browse button opens the
// browser, and an edit of the same script there keeps the editor's pending
// change, which the editor then shows: neither edit is lost.
TEST_F(BrowseScriptTest, EditorAndBrowserOnTheSameScriptKeepBothEdits)
{
    Report()->SetScript(CDSReport::InitializeScript, QStringLiteral("x"));
    Report()->SetScript(CDSReport::PageEndScript, QStringLiteral("p"));
    KXProperty::CCommandStringProperty property;
    // The English name ties the property to one of the report's scripts. InitializeScript is also
    // the first item of the browser, so both dialogs work on the same one.
    property.SetEnglishName(u"InitializeScript");
    QString innerSeen, outerAfter;
    KXTest::Dialogs().ScriptTemplate(
        kEventScriptTemplateId,
        [&](QDialog& dialog) {
            auto& editor = static_cast<CEventScriptDlg&>(dialog);
            QPlainTextEdit* edit = editor.GetEdit();
            edit->moveCursor(QTextCursor::End);
            QTest::keyClicks(edit, QStringLiteral("A"));
            // The browser's Edit button opens its own editor on the same script.
            KXTest::Dialogs().ScriptTemplate(kBrowseScriptTemplateId, [&](QDialog& browser) {
                // The browser opens with its first item selected, and Edit takes the current item,
                // here InitializeScript.
                EXPECT_TRUE(static_cast<CTemplateDialog&>(browser).ClickDlgButton(kEditScriptId));
                return IDCANCEL;
            });
            // This has the same template id as the outer editor, whose own script is already
            // running, so it serves the editor opened from the browser. The order is: type "A"
            // outside, open the browser, type "B" inside, close both inner dialogs, then read the
            // outer edit.
            ExpectEditor(QStringLiteral("B"), IDOK, &innerSeen);
            EXPECT_TRUE(editor.ClickDlgButton(kBrowseAllScriptsId));
            outerAfter = edit->toPlainText();
            // The outer editor has taken over "xAB" and counts it as unmodified, so its OK has
            // nothing left to write. That is why changed ends as false, although it starts as
            // true.
            EXPECT_FALSE(edit->document()->isModified());
            return IDOK;
        },
        IDOK);
    QString text = QStringLiteral("x");
    bool changed = true;
    KXProperty::EditScriptCommand(&text, &property, {Report()}, &changed);
    EXPECT_EQ(innerSeen, QStringLiteral("xA"));
    EXPECT_EQ(outerAfter, QStringLiteral("xAB"));
    EXPECT_FALSE(changed); // the design holds the text already
    EXPECT_EQ(Report()->GetScript(CDSReport::InitializeScript), QStringLiteral("xAB"));
    EXPECT_EQ(Report()->GetScript(CDSReport::PageEndScript), QStringLiteral("p"));
    // Both edits share one record: the undo goes from "xAB" straight back to "x", not to "xA".
    EXPECT_EQ(undo()->GetCount(), 1);
    designer->DoAction(kxdaEditUndo);
    EXPECT_EQ(Report()->GetScript(CDSReport::InitializeScript), QStringLiteral("x"));
}

// The browser writes only the script it edited: another script pending in
// the open editor is not touched, and the editor's OK then writes its own.
TEST_F(BrowseScriptTest, BrowserWritesOnlyTheScriptItChanged)
{
    Report()->SetScript(CDSReport::InitializeScript, QStringLiteral("x"));
    Report()->SetScript(CDSReport::PageEndScript, QStringLiteral("p"));
    KXProperty::CCommandStringProperty property;
    property.SetEnglishName(u"PageEndScript");
    KXTest::Dialogs().ScriptTemplate(
        kEventScriptTemplateId,
        [&](QDialog& dialog) {
            auto& editor = static_cast<CEventScriptDlg&>(dialog);
            editor.GetEdit()->moveCursor(QTextCursor::End);
            QTest::keyClicks(editor.GetEdit(), QStringLiteral("Q"));
            KXTest::Dialogs().ScriptTemplate(kBrowseScriptTemplateId, [&](QDialog& browser) {
                // Item 0 is InitializeScript.
                EXPECT_TRUE(static_cast<CTemplateDialog&>(browser).ClickDlgButton(kEditScriptId));
                return IDCANCEL;
            });
            ExpectEditor(QStringLiteral("Y"), IDOK);
            EXPECT_TRUE(editor.ClickDlgButton(kBrowseAllScriptsId));
            // The outer edit keeps its pending "pQ" while the design still holds "p": writing "xY"
            // from the browser must neither save nor discard it.
            EXPECT_EQ(editor.GetEdit()->toPlainText(), QStringLiteral("pQ"));
            EXPECT_EQ(Report()->GetScript(CDSReport::PageEndScript), QStringLiteral("p"));
            return IDOK;
        },
        IDOK);
    QString text = QStringLiteral("p");
    bool changed = false;
    const QString result = KXProperty::EditScriptCommand(&text, &property, {Report()}, &changed);
    EXPECT_TRUE(changed);
    EXPECT_EQ(result, QStringLiteral("pQ"));
    EXPECT_EQ(text, QStringLiteral("pQ"));
    EXPECT_EQ(Report()->GetScript(CDSReport::InitializeScript), QStringLiteral("xY"));
}

} // namespace
