// The event script editor driven through the dialog service: its texts,
// toolbar and layout, OK and Cancel with the modified mark, the Tab keys of
// its edit, the inserted words and the indenting of the selected lines.
#include "dialogs/event_script_dlg.h"

#include "platform/win/template_dialog.h"
#include "tests/support/test_environment.h"

#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

using namespace KXDesign;
using namespace KXPlatform;

namespace {

using Script = std::function<void(CEventScriptDlg&, QPlainTextEdit*)>;

// Each test hands Run a script. Run queues it for the dialog's template id and then calls
// EditEventScript, which opens the dialog and runs the script on its live widgets. The script acts
// through Click and Select or through plain key events. Its end code closes the dialog, and only
// then are the returned text and the changed flag there to check.
class EventScriptDlgTest : public ::testing::Test {
protected:
    // Reset on both sides of a test, so that scripted answers neither reach it from an earlier
    // test nor pass from it to the next.
    void SetUp() override { KXTest::ResetScriptableServices(); }
    void TearDown() override { KXTest::ResetScriptableServices(); }

    // EditEventScript on text with the script working in the shown dialog.
    QString Run(const QString& text, Script script, int endWith, bool* changed)
    {
        // Without this flag a dialog that never opened would skip the script's checks and the test
        // could still pass.
        bool ran = false;
        // Must be queued before EditEventScript, which returns only once the dialog has ended. The
        // lambda refers to locals of this call, so it has to run before Run returns.
        KXTest::Dialogs().ScriptTemplate(
            kEventScriptTemplateId,
            [&](QDialog& dialog) {
                ran = true;
                // An unchecked cast: it holds only as long as kEventScriptTemplateId is the
                // template of a CEventScriptDlg.
                auto& editor = static_cast<CEventScriptDlg&>(dialog);
                if (script)
                    script(editor, editor.GetEdit());
                // Ends the dialog with this code. A test that closes the dialog by a real click
                // passes 0, so the outcome comes from the click.
                return endWith;
            },
            endWith);
        // No owner is passed, which OpensCentredOnTheActiveWindow depends on. An empty result
        // stands for Cancel as well as for OK without an edit.
        const QString result = EditEventScript(nullptr, QString(), text, changed);
        EXPECT_TRUE(ran);
        return result;
    }

    // Finds a button by the command number kept in its action's data, so tests don't depend on
    // button positions. Gives null for an unknown command.
    static QToolButton* Button(CEventScriptDlg& dialog, int command)
    {
        for (QAction* action : dialog.GetToolBar()->actions())
            if (action->data().toInt() == command)
                return qobject_cast<QToolButton*>(dialog.GetToolBar()->widgetForAction(action));
        return nullptr;
    }
    static void Click(CEventScriptDlg& dialog, int command)
    {
        QToolButton* button = Button(dialog, command);
        // A failed ASSERT leaves only this helper. The calling script goes on, so its later checks
        // may fail as a consequence.
        ASSERT_NE(button, nullptr) << command;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // The anchor goes to start and the caret to end, which matters to commands that work at the
    // caret. Equal positions just place the caret. A line break counts as one position.
    static void Select(QPlainTextEdit* edit, int start, int end)
    {
        QTextCursor cursor = edit->textCursor();
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        edit->setTextCursor(cursor);
    }
};

TEST_F(EventScriptDlgTest, OpensWithItsTextsToolbarAndScript)
{
    // Starts as true so that the check after the run proves that false was written.
    bool changed = true;
    const QString result = Run(
        QStringLiteral("Sender.Visible = false;"),
        [](CEventScriptDlg& dialog, QPlainTextEdit* edit) {
            ASSERT_NE(edit, nullptr);
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("编辑事件脚本"));
            EXPECT_EQ(dialog.GetDlgItemText(IDOK), QStringLiteral("确定"));
            EXPECT_EQ(dialog.GetDlgItemText(IDCANCEL), QStringLiteral("取消"));
            EXPECT_EQ(dialog.GetDlgItemText(kBrowseAllScriptsId), QStringLiteral("浏览全部脚本..."));
            EXPECT_EQ(edit->toPlainText(), QStringLiteral("Sender.Visible = false;"));
            // Loading the script must not count as an edit, or a plain OK would report a change.
            EXPECT_FALSE(edit->document()->isModified());
            // Two word buttons, a separator, outdent and indent, each with its tooltip.
            EXPECT_EQ(dialog.GetDlgCtrlID(dialog.GetToolBar()), kScriptToolBarId);
            const QList<QAction*> actions = dialog.GetToolBar()->actions();
            // Stops the script on another count, since the loop below reads entries 0 to 4.
            ASSERT_EQ(actions.size(), 5);
            const struct {
                int command;
                const char* tip;
            } expected[] = {{kInsertReportWordCommand, "插入Report变量"},
                            {kInsertSenderWordCommand, "插入Sender变量"},
                            {0, ""},
                            {kOutdentCommand, "减少缩进"},
                            {kIndentCommand, "增加缩进"}};
            for (int i = 0; i < 5; ++i) {
                // Command 0 in the table marks the separator. Comparing the two conditions also
                // catches a separator in the place of a button.
                EXPECT_EQ(actions[i]->isSeparator(), expected[i].command == 0) << i;
                if (expected[i].command == 0)
                    continue;
                EXPECT_EQ(actions[i]->data().toInt(), expected[i].command);
                EXPECT_EQ(actions[i]->toolTip(), QString::fromUtf8(expected[i].tip));
                EXPECT_FALSE(actions[i]->icon().isNull());
            }
        },
        IDOK, &changed);
    EXPECT_FALSE(changed); // OK without an edit
    EXPECT_TRUE(result.isEmpty());
}

TEST_F(EventScriptDlgTest, LayoutFollowsTheSize)
{
    Run(QString(),
        [](CEventScriptDlg& dialog, QPlainTextEdit* edit) {
            // The opening size comes first, then a larger and a smaller one, so controls must move
            // both ways.
            for (const QSize size : {dialog.size(), QSize(700, 520), QSize(420, 300)}) {
                dialog.resize(size);
                QApplication::processEvents();
                // The size is read back instead of taken from the loop, so the sums below use what
                // the window really got.
                const int w = dialog.width(), h = dialog.height();
                const QRect bar = dialog.GetToolBar()->geometry();
                EXPECT_EQ(bar.top(), 0);
                EXPECT_EQ(bar.width(), w);
                // The edit fills the space between the toolbar and a 36-pixel strip for the
                // buttons. QRect::bottom() is the last row inside, hence the 1s: with h = 300 and
                // a bar 30 high, bottom is 29, the edit starts at 30 and is 300 - 36 - 29 - 1 =
                // 234 high, ending at the strip.
                EXPECT_EQ(edit->geometry(), QRect(0, bar.bottom() + 1, w, h - 36 - bar.bottom() - 1));
                QWidget* browse = dialog.GetDlgItem(kBrowseAllScriptsId);
                QWidget* ok = dialog.GetDlgItem(IDOK);
                QWidget* cancel = dialog.GetDlgItem(IDCANCEL);
                EXPECT_EQ(browse->pos(), QPoint(8, h - 36 + 8));
                EXPECT_EQ(cancel->geometry().right() + 1, w - 8);
                EXPECT_EQ(cancel->y(), h - 28);
                // The 12 is the 8-pixel right margin plus a gap of 4. With w = 420 and both
                // buttons 75 wide, Cancel starts at 337 and OK at 258, ending at 333.
                EXPECT_EQ(ok->x(), w - 2 * cancel->width() - 12);
                EXPECT_EQ(ok->y(), h - 28);
            }
        },
        IDCANCEL, nullptr);
}

TEST_F(EventScriptDlgTest, OpensCentredOnTheActiveWindow)
{
    QWidget owner;
    owner.setGeometry(100, 80, 900, 700);
    owner.show();
    owner.activateWindow();
    // The dialog takes the active window as its parent, so the owner must really be active before
    // Run opens it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
    Run(QString(),
        [&owner](CEventScriptDlg& dialog, QPlainTextEdit*) {
            EXPECT_EQ(dialog.parentWidget(), &owner);
            const QPoint centre = dialog.frameGeometry().center();
            const QPoint ownerCentre = owner.frameGeometry().center();
            // Centres are whole pixels, so odd sizes can shift them slightly; x and y together may
            // differ by 2.
            EXPECT_LE((centre - ownerCentre).manhattanLength(), 2);
        },
        IDCANCEL, nullptr);
}

TEST_F(EventScriptDlgTest, OkAfterTypingReturnsTheTextAndCancelNothing)
{
    // Moves to the end first so that the keys append: "a" becomes "a x".
    const auto type = [](CEventScriptDlg&, QPlainTextEdit* edit) {
        edit->moveCursor(QTextCursor::End);
        QTest::keyClicks(edit, QStringLiteral(" x"));
    };
    bool changed = false;
    EXPECT_EQ(Run(QStringLiteral("a"), type, IDOK, &changed), QStringLiteral("a x"));
    EXPECT_TRUE(changed);
    // changed is still true from the run before, so the false below shows that Cancel writes it
    // too.
    EXPECT_TRUE(Run(QStringLiteral("a"), type, IDCANCEL, &changed).isEmpty());
    EXPECT_FALSE(changed);
    // A real click on OK.
    EXPECT_EQ(Run(QStringLiteral("b"),
                  [&type](CEventScriptDlg& dialog, QPlainTextEdit* edit) {
                      type(dialog, edit);
                      EXPECT_TRUE(dialog.ClickDlgButton(IDOK));
                  },
                  0, &changed),
              QStringLiteral("b x"));
    EXPECT_TRUE(changed);
}

TEST_F(EventScriptDlgTest, TabInsertsFourSpacesAndCtrlTabLeavesTheEdit)
{
    bool changed = false;
    const QString result = Run(
        QStringLiteral("ab"),
        [](CEventScriptDlg& dialog, QPlainTextEdit* edit) {
            dialog.activateWindow();
            // Qt reports keyboard focus only in the active window, so the hasFocus checks below
            // need this wait.
            ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
            edit->setFocus();
            QTextCursor cursor = edit->textCursor();
            cursor.setPosition(1);
            edit->setTextCursor(cursor);
            QTest::keyClick(edit, Qt::Key_Tab);
            EXPECT_EQ(edit->toPlainText(), QStringLiteral("a    b"));
            // The caret was at 1 and moves past the four spaces, to 5.
            EXPECT_EQ(edit->textCursor().position(), 5);
            EXPECT_TRUE(edit->hasFocus());
            // Undoable.
            QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
            // All four spaces go in a single undo step.
            EXPECT_EQ(edit->toPlainText(), QStringLiteral("ab"));
            // Puts the spaces back, since the focus and Shift+Tab checks below build on this text
            // with the caret at 5.
            QTest::keyClick(edit, Qt::Key_Tab);
            // Ctrl+Tab goes to the next control of the dialog, with no text change.
            QTest::keyClick(edit, Qt::Key_Tab, Qt::ControlModifier);
            EXPECT_EQ(edit->toPlainText(), QStringLiteral("a    b"));
            EXPECT_FALSE(edit->hasFocus());
            EXPECT_EQ(QApplication::focusWidget(), dialog.GetDlgItem(kBrowseAllScriptsId));
            // Coming back selects nothing: the caret stays where it was.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            ASSERT_TRUE(edit->hasFocus());
            EXPECT_FALSE(edit->textCursor().hasSelection());
            EXPECT_EQ(edit->textCursor().position(), 5);
            // Shift+Tab is the edit's: it types a tab character.
            QTest::keyClick(edit, Qt::Key_Backtab, Qt::ShiftModifier);
            EXPECT_TRUE(edit->hasFocus());
            EXPECT_EQ(edit->toPlainText(), QStringLiteral("a    \tb"));
        },
        IDOK, &changed);
    EXPECT_TRUE(changed);
    EXPECT_EQ(result, QStringLiteral("a    \tb"));
}

TEST_F(EventScriptDlgTest, WordsAreInsertedAtTheCaret)
{
    bool changed = false;
    const QString result = Run(
        QStringLiteral("var x = ;\n.Print();"),
        [](CEventScriptDlg& dialog, QPlainTextEdit* edit) {
            // The selected text has to survive: the word goes in at position 8, before the
            // semicolon, and replaces nothing.
            Select(edit, 0, 8); // the caret ends the selection at 8
            Click(dialog, kInsertReportWordCommand);
            EXPECT_EQ(edit->toPlainText(), QStringLiteral("var x = Report;\n.Print();"));
            QTextCursor cursor = edit->textCursor();
            // The first line is now 15 characters long and its break sits at 15, so 16 is the
            // start of the second line, before the dot.
            cursor.setPosition(16);
            edit->setTextCursor(cursor);
            Click(dialog, kInsertSenderWordCommand);
            EXPECT_TRUE(edit->document()->isModified());
        },
        IDOK, &changed);
    EXPECT_TRUE(changed);
    EXPECT_EQ(result, QStringLiteral("var x = Report;\nSender.Print();"));
}

TEST_F(EventScriptDlgTest, IndentAndOutdentTheSelectedLines)
{
    // Equal start and end mean a bare caret, whose line is the one changed. Outdenting takes one
    // level: fewer than four spaces go together with a tab right after them, but after four full
    // spaces the tab stays. Blank lines get no spaces when indented.
    const struct {
        const char* text;
        int start, end;
        int command;
        const char* result;
        // Afterwards the changed lines are selected whole. For "a\n\nb" the end is 5 for the first
        // line, 1 for each of two breaks and 5 for the last line: 12.
        int selStart, selEnd; // -1: not checked
    } cases[] = {
        // A line starting with a tab loses only the tab; six spaces lose four.
        {"\tabc", 0, 0, kOutdentCommand, "abc", -1, -1},
        {"      x", 2, 2, kOutdentCommand, "  x", -1, -1},
        {"  \tx", 0, 0, kOutdentCommand, "x", -1, -1},
        {"    \tx", 0, 0, kOutdentCommand, "\tx", -1, -1},
        {"abc", 1, 1, kOutdentCommand, "abc", -1, -1},
        {" a\n\n   b", 0, 8, kOutdentCommand, "a\n\nb", 0, 4},
        // A selection ending at the start of a line leaves that line alone.
        {"a\nb\nc", 0, 4, kIndentCommand, "    a\n    b\nc", 0, 11},
        {"a\n\nb", 0, 4, kIndentCommand, "    a\n\n    b", 0, 12},
        {"a\nb", 2, 2, kIndentCommand, "a\n    b", -1, -1},
        {"", 0, 0, kIndentCommand, "", -1, -1},
        // A selection inside one line covers the whole line afterwards.
        {"xy\nzz", 1, 2, kIndentCommand, "    xy\nzz", 0, 6},
    };
    for (const auto& c : cases) {
        // A new dialog for each case, so the undo below meets no changes from other cases.
        Run(QString::fromUtf8(c.text),
            [&c](CEventScriptDlg& dialog, QPlainTextEdit* edit) {
                Select(edit, c.start, c.end);
                Click(dialog, c.command);
                EXPECT_EQ(edit->toPlainText(), QString::fromUtf8(c.result)) << c.text;
                if (c.selStart >= 0) {
                    EXPECT_EQ(edit->textCursor().selectionStart(), c.selStart) << c.text;
                    EXPECT_EQ(edit->textCursor().selectionEnd(), c.selEnd) << c.text;
                }
                // One undo step takes the whole change back.
                edit->undo();
                // Holds for the cases without a change too: there undo must find nothing to take
                // back, not even the loading of the text.
                EXPECT_EQ(edit->toPlainText(), QString::fromUtf8(c.text)) << c.text;
            },
            IDCANCEL, nullptr);
    }
}

// The toolbar commands must feed the same modified mark as typing, since OK hands back a text only
// after a change.
TEST_F(EventScriptDlgTest, IndentingMarksTheEditModified)
{
    bool changed = false;
    EXPECT_EQ(Run(QStringLiteral("a"),
                  [](CEventScriptDlg& dialog, QPlainTextEdit*) { Click(dialog, kIndentCommand); }, IDOK, &changed),
              QStringLiteral("    a"));
    EXPECT_TRUE(changed);
    // Outdenting a line with nothing to remove changes nothing and marks nothing.
    EXPECT_TRUE(Run(QStringLiteral("a"),
                    [](CEventScriptDlg& dialog, QPlainTextEdit*) { Click(dialog, kOutdentCommand); }, IDOK, &changed)
                    .isEmpty());
    // The first run left true here, so this shows the flag being written again.
    EXPECT_FALSE(changed);
}

} // namespace
