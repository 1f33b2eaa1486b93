/*
 * Covers the text format for dialog templates and the dialogs built from it. ReadDialogTemplate
 * turns the text into a DialogTemplate, CTemplateDialog builds a Qt widget for each of its items,
 * and the tests address those items by control id. Input reaches the widgets mostly as Qt mouse
 * and key events, and command handlers receive the Win32 notification codes that follow. A modal
 * run takes its input from a script registered with the shared runner before DoModal; without one
 * it ends as cancelled.
 */
#include "platform/win/template_dialog.h"
#include "tests/support/test_environment.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace KXPlatform;

namespace {

// The template behind Sample(), with 14 items. Items 11 and 12 form one radio group, which the
// WS_GROUP on item 13 ends. Item 33 is hidden and disabled, and items 1 and 2 carry the ids IDOK
// and IDCANCEL. In a raw string the escapes \" and \n stay two characters, so it is the template
// reader that resolves them.
const char kTemplate[] = R"(# a small test dialog
DIALOG 900 200 120
CAPTION "测试 \"对话框\""
FONT 9 "宋体"
STYLE DS_MODALFRAME|WS_CAPTION|WS_SYSMENU
CONTROL 10 BUTTON BS_GROUPBOX 7 7 90 40 "方向"
CONTROL 11 BUTTON BS_AUTORADIOBUTTON|WS_GROUP|WS_TABSTOP 14 18 60 10 "纵向"
CONTROL 12 BUTTON BS_AUTORADIOBUTTON 14 30 60 10 "横向"
CONTROL 13 BUTTON BS_AUTOCHECKBOX|WS_GROUP|WS_TABSTOP 110 10 80 10 "边框"
CONTROL 14 BUTTON BS_CHECKBOX 110 22 80 10 "手动"
CONTROL -1 STATIC SS_RIGHT 7 52 40 8 "宽度(&W):"
CONTROL 20 EDIT ES_AUTOHSCROLL|ES_NUMBER|WS_TABSTOP 50 50 40 12
CONTROL 21 EDIT ES_MULTILINE|ES_READONLY|WS_VSCROLL 110 36 80 30 "行一\n行二"
CONTROL 30 LISTBOX LBS_NOTIFY|LBS_SORT|WS_VSCROLL 7 68 60 40
CONTROL 31 COMBOBOX CBS_DROPDOWNLIST|WS_VSCROLL 75 68 60 80
CONTROL 32 SysListView32 LVS_REPORT|LVS_SINGLESEL 140 68 50 30
CONTROL 33 EDIT ES_PASSWORD|~WS_VISIBLE|WS_DISABLED 140 100 50 12
CONTROL 1 BUTTON BS_DEFPUSHBUTTON|WS_TABSTOP 90 102 40 14 "确定"
CONTROL 2 BUTTON BS_PUSHBUTTON|WS_TABSTOP 140 102 40 14 "取消"
)";

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. On a read failure
// the error text is printed and the template is returned as it stands.
DialogTemplate Sample()
{
    DialogTemplate t;
    QString error;
    EXPECT_TRUE(ReadDialogTemplate(kTemplate, &t, &error)) << error.toStdString();
    return t;
}

// Computes a * b / c rounded to the nearest: 7 units at a base width of 6 are (42 + 2) / 4 = 11,
// for 10.5. Adding half the divisor rounds this way only for values that are not negative.
int MulDivLike(int a, int b, int c) { return (a * b + c / 2) / c; }

// Sends a left press and release at one point, since a button counts as clicked on the release. A
// negative x in at means that no point was given. sendEvent delivers directly, so handlers have
// run by the time this returns.
void Click(QWidget* w, QPoint at = QPoint(-1, -1))
{
    // Buttons with an indicator are hit on it, at their left.
    const bool indicator = qobject_cast<QAbstractButton*>(w) && !qobject_cast<QPushButton*>(w);
    const QPointF centre(indicator ? 6.0 : w->width() / 2.0, w->height() / 2.0);
    const QPointF local = at.x() < 0 ? centre : QPointF(at);
    QMouseEvent press(QEvent::MouseButtonPress, local, w->mapToGlobal(local), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, local, w->mapToGlobal(local), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
    QCoreApplication::sendEvent(w, &release);
}

// The key code is 0 and only the text is set, so a widget has to take the character from the
// event's text.
void Type(QWidget* w, const QString& text)
{
    for (QChar c : text) {
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(w, &key);
    }
}

// Dialog scripts and run records are shared, so a test that counts runs or pending scripts needs
// them cleared first.
class TemplateDialogs : public ::testing::Test {
protected:
    void SetUp() override { KXTest::ResetScriptableServices(); }
    void TearDown() override { KXTest::ResetScriptableServices(); }
};

} // namespace

TEST(DialogTemplateReader, ReadsEveryStatement)
{
    const DialogTemplate t = Sample();
    EXPECT_EQ(t.resourceId, 900);
    EXPECT_EQ(t.caption, QStringLiteral("测试 \"对话框\""));
    EXPECT_EQ(t.width, 200);
    EXPECT_EQ(t.height, 120);
    EXPECT_EQ(t.fontName, QStringLiteral("宋体"));
    EXPECT_DOUBLE_EQ(t.fontPoints, 9.0);
    EXPECT_EQ(t.style, DS_MODALFRAME | WS_CAPTION | WS_SYSMENU);
    ASSERT_EQ(t.items.size(), 14u);
    const DialogItemTemplate* edit = t.Item(21);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->className, QStringLiteral("EDIT"));
    // Items get WS_CHILD and WS_VISIBLE without naming them, and a leading ~ takes a style away
    // again, as item 33 does below.
    EXPECT_EQ(edit->style, WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_READONLY | WS_VSCROLL);
    EXPECT_EQ(edit->rect, QRect(110, 36, 80, 30));
    EXPECT_EQ(edit->text, QStringLiteral("行一\n行二"));
    EXPECT_EQ(t.Item(33)->style, WS_CHILD | WS_DISABLED | ES_PASSWORD);  // ~WS_VISIBLE cleared
    EXPECT_EQ(t.Item(20)->text, QString());
}

TEST(DialogTemplateReader, RejectsBadLinesWithTheirNumber)
{
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"CAPTION \"x\"\n", "line 1: the template must begin with DIALOG"},
        {"", "line 1: no DIALOG line"},
        {"DIALOG 1 10\n", "line 1: DIALOG takes a resource id, a width and a height"},
        {"DIALOG 1 0 10\n", "line 1: the dialog size must be positive"},
        {"DIALOG 1 10 10\nDIALOG 2 10 10\n", "line 2: a second DIALOG"},
        {"DIALOG 1 10 10\n\nCAPTION \"open\n", "line 3: the text has no closing quote"},
        {"DIALOG 1 10 10\nCAPTION \"a\\q\"\n", "line 2: unknown escape \\q"},
        {"DIALOG 1 10 10\nCAPTION \"a\"\nCAPTION \"b\"\n", "line 3: a second CAPTION"},
        {"DIALOG 1 10 10\nFONT x \"宋体\"\n", "line 2: bad font size or empty face name"},
        {"DIALOG 1 10 10\nSTYLE WS_NOPE\n", "line 2: unknown style WS_NOPE"},
        {"DIALOG 1 10 10\nCONTROL 5 BUTTON 0 1 2 3\n",
         "line 2: CONTROL takes id, class, styles, x, y, width, height and a text"},
        {"DIALOG 1 10 10\nCONTROL 5 WIDGET 0 1 2 3 4\n", "line 2: unknown class WIDGET"},
        {"DIALOG 1 10 10\nCONTROL 5 BUTTON BS_|X 1 2 3 4\n", "line 2: unknown style BS_"},
        {"DIALOG 1 10 10\nCONTROL 5 BUTTON 0 1 2 -3 4\n", "line 2: negative item size"},
        {"DIALOG 1 10 10\nCONTROL 5 BUTTON 0 1 2 3 4\nCONTROL 5 EDIT 0 1 2 3 4\n", "line 3: item id 5 used twice"},
        {"DIALOG 1 10 10\nCONTROL 5 BUTTON 0 1 2 3 4 \"a\" \"b\"\n",
         "line 2: CONTROL takes id, class, styles, x, y, width, height and a text"},
        {"DIALOG 1 10 10\nCONTROL 5 BUTTON 0 1 \"2\" 3 4\n", "line 2: only the last value of CONTROL is a quoted text"},
        {"DIALOG 1 10 10\nBUTTON 5\n", "line 2: unknown keyword BUTTON"},
    };
    for (const auto& c : cases) {
        DialogTemplate t;
        t.caption = QStringLiteral("kept");
        QString error;
        EXPECT_FALSE(ReadDialogTemplate(c.text, &t, &error)) << c.text;
        EXPECT_EQ(error, QString::fromUtf8(c.error)) << c.text;
        EXPECT_EQ(t.caption, QStringLiteral("kept"));  // untouched on failure
    }
    // Repeated IDC_STATIC items, numbers as styles, CRLF line ends.
    DialogTemplate t;
    QString error;
    EXPECT_TRUE(ReadDialogTemplate("DIALOG 1 10 10\r\nCONTROL -1 STATIC 0x1 0 0 1 1\r\nCONTROL -1 static 0 0 0 1 1\r\n",
                                   &t, &error))
        << error.toStdString();
    EXPECT_EQ(t.items[0].style, WS_CHILD | WS_VISIBLE | SS_CENTER);
    // A template is looked up under a resource path made from its id, and a failed load puts that
    // path at the front of the message.
    EXPECT_FALSE(LoadDialogTemplate(424242, &t, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral(":/kx/dialogs/424242.dlg")));
}

TEST(DialogTemplateReader, RegisteredClassesAreAccepted)
{
    DialogTemplate t;
    QString error;
    EXPECT_FALSE(ReadDialogTemplate("DIALOG 1 10 10\nCONTROL 5 KXPreview 0 0 0 5 5\n", &t, &error));
    // The factory makes the widget as a child of the given parent, which then owns it. The class
    // name is matched without regard to case, as kxpreview below shows.
    RegisterDialogControlClass(QStringLiteral("KXPreview"), [](const DialogItemTemplate&, QWidget* parent) {
        auto* w = new QLabel(parent);
        w->setObjectName(QStringLiteral("preview"));
        return w;
    });
    ASSERT_TRUE(ReadDialogTemplate("DIALOG 1 10 10\nCONTROL 5 kxpreview 0 0 0 5 5\n", &t, &error));
    CTemplateDialog dialog(t);
    ASSERT_NE(dialog.GetDlgItem(5), nullptr);
    EXPECT_EQ(dialog.GetDlgItem(5)->objectName(), QStringLiteral("preview"));
    // An empty factory removes the class. The registration is not tied to this test's objects, so
    // the name would otherwise stay accepted in later tests.
    RegisterDialogControlClass(QStringLiteral("KXPreview"), {});
    EXPECT_FALSE(IsDialogControlClass(QStringLiteral("KXPreview")));
}

TEST_F(TemplateDialogs, BuildsOneWidgetPerItemAtTheConvertedPosition)
{
    const DialogTemplate t = Sample();
    CTemplateDialog dialog(t);
    const QSize base = dialog.BaseUnits();
    ASSERT_GT(base.width(), 0);
    ASSERT_GT(base.height(), 0);
    EXPECT_EQ(base, DialogBaseUnits(dialog.font()));
    // A horizontal dialog unit is a quarter of the base width, a vertical one an eighth of the
    // base height. With a base of 6 by 13, 200 by 120 units become 300 by 195 pixels.
    EXPECT_EQ(dialog.size(), QSize(MulDivLike(200, base.width(), 4), MulDivLike(120, base.height(), 8)));
    EXPECT_EQ(dialog.windowTitle(), t.caption);

    const struct {
        int id;
        const char* type;
    } kinds[] = {{10, "QGroupBox"},  {11, "QRadioButton"}, {13, "QCheckBox"},   {20, "QLineEdit"},
                 {21, "QPlainTextEdit"}, {30, "QListWidget"}, {31, "QComboBox"}, {32, "QTreeWidget"},
                 {1, "QPushButton"}};
    for (const auto& k : kinds) {
        QWidget* w = dialog.GetDlgItem(k.id);
        ASSERT_NE(w, nullptr) << k.id;
        EXPECT_TRUE(w->inherits(k.type)) << k.id;
        EXPECT_EQ(dialog.GetDlgCtrlID(w), k.id);
        const QRect units = t.Item(k.id)->rect;
        const QRect px = MapDialogRect(units, base);
        EXPECT_EQ(w->pos(), px.topLeft()) << k.id;
        EXPECT_EQ(px.left(), MulDivLike(units.x(), base.width(), 4));
        EXPECT_EQ(px.top(), MulDivLike(units.y(), base.height(), 8));
        // The template height of a combo box includes its drop-down list (80 units for item 31),
        // so the size of the closed widget is not compared.
        if (k.id != 31) {
            EXPECT_EQ(w->size(), px.size()) << k.id;
        }
    }
    EXPECT_EQ(dialog.GetDlgItem(99), nullptr);
    EXPECT_TRUE(dialog.Item<QPushButton>(1)->isDefault());
    EXPECT_FALSE(dialog.Item<QPushButton>(2)->isDefault());
    EXPECT_EQ(dialog.Item<QLineEdit>(33)->echoMode(), QLineEdit::Password);
    // The dialog has not been shown, so isVisible() would be false whatever the style says;
    // isVisibleTo() tells whether the item would appear along with its dialog.
    EXPECT_FALSE(dialog.GetDlgItem(33)->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.IsWindowEnabled(33));
    EXPECT_TRUE(dialog.Item<QPlainTextEdit>(21)->isReadOnly());
}

TEST_F(TemplateDialogs, ItemApiByIdWithRealInput)
{
    CTemplateDialog dialog(Sample());
    dialog.show();

    EXPECT_TRUE(dialog.SetDlgItemText(20, QStringLiteral("12")));
    EXPECT_EQ(dialog.GetDlgItemText(20), QStringLiteral("12"));
    // ES_NUMBER limits typing, not text set by code, so the minus sign is accepted here.
    EXPECT_TRUE(dialog.SetDlgItemInt(20, -5));
    bool ok = true;
    EXPECT_EQ(dialog.GetDlgItemInt(20, &ok), -5);
    EXPECT_TRUE(ok);
    dialog.SetDlgItemText(20, QString());
    // An empty field gives 0 just like a real zero; the ok flag tells them apart.
    EXPECT_EQ(dialog.GetDlgItemInt(20, &ok), 0);
    EXPECT_FALSE(ok);
    // ES_NUMBER: typed letters are refused.
    QLineEdit* edit = dialog.Item<QLineEdit>(20);
    edit->setFocus();
    // The field is empty from the step above. The refused letter does not stop the rest, so 4 and
    // 2 join to 42.
    Type(edit, QStringLiteral("4a2"));
    EXPECT_EQ(dialog.GetDlgItemText(20), QStringLiteral("42"));
    EXPECT_EQ(dialog.GetDlgItemText(10), QStringLiteral("方向"));
    EXPECT_FALSE(dialog.SetDlgItemText(99, QStringLiteral("x")));

    // Auto radio buttons exclude each other within their group; the check box
    // of the next group is not touched.
    dialog.CheckDlgButton(13, BST_CHECKED);
    Click(dialog.GetDlgItem(11));
    EXPECT_EQ(dialog.IsDlgButtonChecked(11), BST_CHECKED);
    Click(dialog.GetDlgItem(12));
    EXPECT_EQ(dialog.IsDlgButtonChecked(11), BST_UNCHECKED);
    EXPECT_EQ(dialog.IsDlgButtonChecked(12), BST_CHECKED);
    // Item 13 was checked before the clicks, so a radio group reaching past its WS_GROUP border
    // would have cleared it.
    EXPECT_EQ(dialog.IsDlgButtonChecked(13), BST_CHECKED);
    // The first two arguments bound the range to clear and the third is the button to check. 13
    // lies outside 11 to 12, so the second call is refused.
    EXPECT_TRUE(dialog.CheckRadioButton(11, 12, 11));
    EXPECT_EQ(dialog.IsDlgButtonChecked(12), BST_UNCHECKED);
    EXPECT_FALSE(dialog.CheckRadioButton(11, 12, 13));
    // An auto check box toggles on a click; a plain one only by code.
    Click(dialog.GetDlgItem(13));
    EXPECT_EQ(dialog.IsDlgButtonChecked(13), BST_UNCHECKED);
    Click(dialog.GetDlgItem(14));
    EXPECT_EQ(dialog.IsDlgButtonChecked(14), BST_UNCHECKED);
    dialog.CheckDlgButton(14, BST_CHECKED);
    EXPECT_EQ(dialog.IsDlgButtonChecked(14), BST_CHECKED);

    // The result is true for an item that exists. Item 20 was enabled before, so the Win32
    // EnableWindow, which returns whether the window was disabled, would give false here.
    EXPECT_TRUE(dialog.EnableWindow(20, false));
    EXPECT_FALSE(dialog.IsWindowEnabled(20));
    EXPECT_FALSE(dialog.EnableWindow(99, false));
}

TEST_F(TemplateDialogs, ListAndComboHelpersAndNotifications)
{
    CTemplateDialog dialog(Sample());
    dialog.show();
    std::vector<std::pair<int, int>> commands;
    for (int id : {20, 30, 31, 13})
        dialog.SetCommandHandler(id, [&commands, id](int code) { commands.push_back({id, code}); });

    QWidget* list = dialog.GetDlgItem(30);
    EXPECT_EQ(ListBox_AddString(list, QStringLiteral("b")), 0);
    EXPECT_EQ(ListBox_AddString(list, QStringLiteral("a")), 0);  // sorted
    // The sort ignores case: b, then a before it, then C behind both. Sorting by character code
    // would put C first.
    EXPECT_EQ(ListBox_AddString(list, QStringLiteral("C")), 2);
    EXPECT_EQ(ListBox_GetCount(list), 3);
    EXPECT_EQ(ListBox_GetText(list, 1), QStringLiteral("b"));
    EXPECT_EQ(ListBox_FindStringExact(list, -1, QStringLiteral("c")), 2);
    EXPECT_EQ(ListBox_FindStringExact(list, -1, QStringLiteral("z")), LB_ERR);
    EXPECT_EQ(ListBox_SetItemData(list, 2, 77), 0);
    EXPECT_EQ(ListBox_GetItemData(list, 2), 77);
    EXPECT_EQ(ListBox_GetCurSel(list), LB_ERR);
    EXPECT_EQ(ListBox_SetCurSel(list, 1), 1);
    EXPECT_EQ(ListBox_GetCurSel(list), 1);
    // An index out of range also removes the selection, so the old one does not survive a failed
    // call.
    EXPECT_EQ(ListBox_SetCurSel(list, 9), LB_ERR);
    EXPECT_EQ(ListBox_GetCurSel(list), LB_ERR);
    EXPECT_TRUE(commands.empty());  // changes by code do not notify
    // A real click on the first row notifies LBN_SELCHANGE.
    auto* lw = dialog.Item<QListWidget>(30);
    // visualItemRect gives viewport coordinates, so the click goes to the viewport and not to the
    // list widget.
    Click(lw->viewport(), lw->visualItemRect(lw->item(0)).center());
    EXPECT_EQ(ListBox_GetCurSel(list), 0);
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.back(), std::make_pair(30, LBN_SELCHANGE));
    EXPECT_EQ(ListBox_DeleteString(list, 0), 2);
    EXPECT_EQ(ListBox_DeleteString(list, 5), LB_ERR);
    ListBox_ResetContent(list);
    EXPECT_EQ(ListBox_GetCount(list), 0);

    QWidget* combo = dialog.GetDlgItem(31);
    EXPECT_EQ(ComboBox_AddString(combo, QStringLiteral("A4")), 0);
    EXPECT_EQ(ComboBox_AddString(combo, QStringLiteral("Letter")), 1);
    EXPECT_EQ(ComboBox_GetCurSel(combo), CB_ERR);  // adding selects nothing
    EXPECT_EQ(ComboBox_SetCurSel(combo, 1), 1);
    EXPECT_EQ(dialog.GetDlgItemText(31), QStringLiteral("Letter"));
    EXPECT_EQ(ComboBox_InsertString(combo, 0, QStringLiteral("A3")), 0);
    EXPECT_EQ(ComboBox_GetCurSel(combo), 2);  // the selection follows its item
    EXPECT_EQ(ComboBox_GetLBText(combo, 0), QStringLiteral("A3"));
    EXPECT_EQ(ComboBox_SetItemData(combo, 0, -1), 0);
    // -1 is a legal item value and equals CB_ERR, so the result of ComboBox_GetItemData alone
    // cannot tell a failure from this value.
    EXPECT_EQ(ComboBox_GetItemData(combo, 0), -1);
    EXPECT_EQ(ComboBox_FindStringExact(combo, -1, QStringLiteral("a4")), 1);
    EXPECT_EQ(ComboBox_GetCount(combo), 3);
    EXPECT_EQ(ComboBox_SetCurSel(combo, -1), CB_ERR);
    EXPECT_EQ(ComboBox_GetCurSel(combo), CB_ERR);
    EXPECT_EQ(ComboBox_GetCount(list), CB_ERR);  // not a combo box
    const size_t before = commands.size();
    // The signal is emitted by hand, as Qt sends activated for a user's choice and not for a
    // change by code. The count taken before shows that exactly one notification follows.
    dialog.Item<QComboBox>(31)->activated(1);  // the user's choice
    ASSERT_EQ(commands.size(), before + 1);
    EXPECT_EQ(commands.back(), std::make_pair(31, CBN_SELCHANGE));

    // Unlike the list box, an edit field notifies on text set by code too.
    dialog.SetDlgItemText(20, QStringLiteral("7"));
    EXPECT_EQ(commands.back(), std::make_pair(20, EN_CHANGE));
    EXPECT_TRUE(dialog.ClickDlgButton(13));
    EXPECT_EQ(commands.back(), std::make_pair(13, BN_CLICKED));
}

TEST_F(TemplateDialogs, ScriptedModalRunsEndThroughTheButtons)
{
    auto& runner = KXTest::Dialogs();
    // The script works on the shown dialog; the OK handler validates.
    int okClicks = 0;
    // The script fills in the form and returns the id of a button, which the runner then clicks:
    // okClicks reaches 1 though the script clicks nothing itself.
    runner.ScriptTemplate(900, [](QDialog& d) {
        auto& dialog = static_cast<CTemplateDialog&>(d);
        EXPECT_TRUE(dialog.isVisible());
        dialog.SetDlgItemText(20, QStringLiteral("15"));
        return IDOK;
    });
    {
        CTemplateDialog dialog(Sample());
        // With a handler for IDOK the button no longer ends the dialog by itself; the handler has
        // to call EndDialog. The script's 15 is above 0, so it does.
        dialog.SetCommandHandler(IDOK, [&](int) {
            ++okClicks;
            if (dialog.GetDlgItemInt(20) > 0)
                dialog.EndDialog(IDOK);
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(okClicks, 1);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.EndResult(), IDOK);
    }
    // A validation that fails keeps the dialog open; the run then cancels it.
    runner.ScriptCaption(QStringLiteral("测试 \"对话框\""), {});
    {
        CTemplateDialog dialog(Sample());
        dialog.SetCommandHandler(IDOK, [&](int) { ++okClicks; });
        // The empty script still presses OK, as okClicks goes to 2. This handler does not call
        // EndDialog, so the run is cancelled and marked stayedOpen.
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(okClicks, 2);
    }
    // No script: cancelled. A click on the Cancel button ends with IDCANCEL.
    {
        CTemplateDialog dialog(Sample());
        // A script serves one run. The one for 900 was used by the first dialog, so this one finds
        // none.
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    }
    runner.ScriptTemplate(900, [](QDialog& d) {
        // The script ends the dialog itself, and its 0 names no button for the runner to click.
        static_cast<CTemplateDialog&>(d).ClickDlgButton(IDCANCEL);
        return 0;
    });
    {
        CTemplateDialog dialog(Sample());
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    }
    // Runs are recorded in order: accepted, stayed open, without script, cancelled by the script.
    // The last three all give IDCANCEL, so scripted and stayedOpen are needed to tell them apart.
    ASSERT_EQ(runner.Runs().size(), 4u);
    EXPECT_TRUE(runner.Runs()[0].scripted);
    EXPECT_FALSE(runner.Runs()[0].stayedOpen);
    EXPECT_TRUE(runner.Runs()[1].stayedOpen);
    EXPECT_FALSE(runner.Runs()[2].scripted);
    EXPECT_EQ(runner.Runs()[3].result, IDCANCEL);
    EXPECT_FALSE(runner.Runs()[3].stayedOpen);
    EXPECT_EQ(runner.Runs()[0].templateId, 900);
    EXPECT_EQ(runner.PendingScripts(), 0u);
}

TEST_F(TemplateDialogs, EscapeAndEnterKeys)
{
    CTemplateDialog dialog(Sample());
    dialog.show();
    std::vector<int> ends;
    QObject::connect(&dialog, &QDialog::finished, [&](int r) { ends.push_back(r); });
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&dialog, &escape);
    EXPECT_EQ(ends, std::vector<int>{IDCANCEL});
    // The same dialog object can be shown and ended again after Escape has closed it.
    dialog.show();
    dialog.GetDlgItem(20)->setFocus();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // No handler is set for IDOK here, so pressing the default button ends the dialog directly,
    // even with the focus in the edit field.
    QCoreApplication::sendEvent(&dialog, &enter);  // the default push button
    EXPECT_EQ(ends, (std::vector<int>{IDCANCEL, IDOK}));
}
