/*
 * Drives the toolkit's combo boxes, numeric edit and centred dialogs with synthetic Qt events and
 * checks the resulting text, selection and callbacks. The Combos fixture gives each test a shown
 * host widget and resets the scriptable services, which record message boxes and supply dialog
 * answers, before and after it. CCountingCombo counts notifications, while COwner records what the
 * font combos apply. An answer has to be queued before DoModal runs; the recorded request is read
 * afterwards.
 */
#include "toolkit/center_file_dialog.h"
#include "toolkit/center_font_dialog.h"
#include "toolkit/kx_combo_box.h"
#include "toolkit/kx_font_name_combo_box.h"
#include "toolkit/kx_font_size_combo_box.h"
#include "toolkit/numeric_edit.h"

#include "platform/win/common_dialogs.h"
#include "platform/win/message_box.h"
#include "tests/support/test_environment.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QScreen>

#include <gtest/gtest.h>

using namespace KXReuse;
using namespace KXPlatform;

namespace {

// sendEvent delivers at once, so the effects of both events are visible on return. The character
// typed comes from text and not from key, which lets callers use one key code for a whole string.
void SendKey(QWidget* w, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(w, &release);
}

class CCountingCombo : public CKXComboBox {
public:
    void OnSelChange() override { ++selChanges; }
    void OnEnter() override { ++enters; }
    int selChanges = 0;
    int enters = 0;
};

// Values are kept in order of arrival: back() is the latest one applied and size() tells how often
// the combo applied anything.
class COwner : public IFontComboOwner {
public:
    HRESULT SetObjectFontName(BSTR name) override
    {
        names.push_back(QString::fromUtf16(name));
        return S_OK;
    }
    HRESULT SetObjectFontPoint(float points) override
    {
        sizes.push_back(points);
        return S_OK;
    }
    std::vector<QString> names;
    std::vector<float> sizes;
};

class Combos : public ::testing::Test {
protected:
    void SetUp() override
    {
        KXTest::ResetScriptableServices();
        host.resize(400, 300);
        host.show();
    }
    void TearDown() override { KXTest::ResetScriptableServices(); }
    // Widgets that tests create on the stack with this parent go out of scope before the fixture
    // does, so they leave its child list before it would delete them.
    QWidget host;
};

TEST_F(Combos, ItemsSelectionAndSearch)
{
    CCountingCombo combo;
    ASSERT_TRUE(combo.Create(&host, CKXComboBox::kSorted));
    for (const char* t : {"pear", "Apple", "banana", "apricot"})
        combo.AddString(QString::fromLatin1(t));
    // kSorted turns the order of insertion into Apple, apricot, banana, pear; the indexes below
    // rely on it.
    EXPECT_EQ(combo.GetLBText(0), "Apple");
    EXPECT_EQ(combo.GetLBText(1), "apricot");
    EXPECT_EQ(combo.GetLBText(3), "pear");
    // The exact search minds upper and lower case, whereas FindPrefix below ignores it.
    EXPECT_EQ(combo.FindStringExact("apple"), -1);
    EXPECT_EQ(combo.FindStringExact("Apple"), 0);

    // An index past the end is clamped to the last item, here 99 to 3. A negative one becomes -1
    // and clears the text.
    EXPECT_EQ(combo.SetCurSel(99), 3);
    EXPECT_EQ(combo.text(), "pear");
    EXPECT_EQ(combo.SetCurSel(-5), -1);
    EXPECT_EQ(combo.text(), "");
    // An empty edit matches nothing, although an empty string is a prefix of every item.
    EXPECT_EQ(combo.FindPrefix(), -1);

    struct Case {
        const char* typed;
        int found;
    };
    // The first match wins: "AP" fits both Apple and apricot and gives 0, while "apr" passes over
    // Apple and gives 1.
    for (const Case c : {Case{"AP", 0}, Case{"apr", 1}, Case{"B", 2}, Case{"x", -1}}) {
        combo.setText(QString::fromLatin1(c.typed));
        EXPECT_EQ(combo.FindPrefix(), c.found) << c.typed;
    }
    // Without a list selection the edit text names the item.
    combo.setText("banana");
    EXPECT_EQ(combo.GetCurSel(), 2);
    // The button is 18 wide and ends one short of the combo's width: at a width of 120 it runs
    // from 101 to 119.
    EXPECT_EQ(combo.GetButtonRect().left, combo.width() - 19);
    EXPECT_EQ(combo.GetButtonRect().right, combo.width() - 1);
}

TEST_F(Combos, KeyboardStepsThroughTheItems)
{
    CCountingCombo combo;
    combo.Create(&host, 0);
    for (const char* t : {"one", "two", "three"})
        combo.AddString(QString::fromLatin1(t));
    combo.SetCurSel(0);
    SendKey(&combo, Qt::Key_Up);  // first item: nothing
    EXPECT_EQ(combo.GetCurSel(), 0);
    // Zero also shows that SetCurSel above did not notify; only steps made by the user count.
    EXPECT_EQ(combo.selChanges, 0);
    SendKey(&combo, Qt::Key_Down);
    SendKey(&combo, Qt::Key_Down);
    EXPECT_EQ(combo.text(), "three");
    EXPECT_EQ(combo.selChanges, 2);
    SendKey(&combo, Qt::Key_Down);  // last item: nothing
    EXPECT_EQ(combo.GetCurSel(), 2);
    EXPECT_EQ(combo.selChanges, 2);
    SendKey(&combo, Qt::Key_Up);
    EXPECT_EQ(combo.text(), "two");
    SendKey(&combo, Qt::Key_Return);
    EXPECT_EQ(combo.enters, 1);

    // A double click beside the button steps on, wrapping to the first.
    combo.SetCurSel(2);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(3, 3), QPointF(combo.mapToGlobal(QPoint(3, 3))), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&combo, &dbl);
    EXPECT_EQ(combo.GetCurSel(), 0);
}

TEST_F(Combos, PopupOpensSelectsPrefixAndApplies)
{
    CCountingCombo combo;
    combo.Create(&host, 0);
    combo.setGeometry(10, 10, 120, 22);
    for (const char* t : {"alpha", "beta", "gamma"})
        combo.AddString(QString::fromLatin1(t));
    // No item is selected by this, so the pop-up has to find its row from the text: "ga" leads to
    // gamma, row 2.
    combo.setText("ga");
    SendKey(&combo, Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(combo.IsDroppedDown());
    QWidget* popup = combo.GetContainer();
    EXPECT_EQ(popup->height(), 3 * combo.GetItemHeight() + 8);
    EXPECT_EQ(popup->width(), 120);
    EXPECT_EQ(popup->geometry().top(), combo.mapToGlobal(QPoint(0, 0)).y() + 22);
    EXPECT_EQ(combo.GetListBox()->currentRow(), 2);

    // Escape closes without applying; Enter applies.
    SendKey(combo.GetListBox(), Qt::Key_Escape);
    EXPECT_FALSE(combo.IsDroppedDown());
    EXPECT_EQ(combo.text(), "ga");
    EXPECT_EQ(combo.selChanges, 0);
    // The text is still "ga", so the list opens on row 2 again and one step up reaches beta.
    combo.DropDown();
    SendKey(combo.GetListBox(), Qt::Key_Up);
    SendKey(combo.GetListBox(), Qt::Key_Return);
    EXPECT_FALSE(combo.IsDroppedDown());
    EXPECT_EQ(combo.text(), "beta");
    EXPECT_EQ(combo.selChanges, 1);

    // Near the bottom of the screen the pop-up opens upwards.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The combo is 22 high and starts 40 above the bottom row, which leaves too little room below
    // it for three items.
    host.move(0, screen.bottom() - 40);
    combo.move(0, 0);
    combo.DropDown();
    // QRect::bottom() is the last row inside the rectangle, so one more is the row where the combo
    // has to begin.
    EXPECT_EQ(combo.GetContainer()->geometry().bottom() + 1, combo.mapToGlobal(QPoint(0, 0)).y());
    combo.CloseUp(false);
    combo.DestroyWindow();
    EXPECT_EQ(combo.GetContainer(), nullptr);
}

TEST_F(Combos, FontSizeTableRoundTrip)
{
    COwner owner;
    CkxFontSizeComboBox combo;
    combo.Create(&owner, &host);
    const auto table = FontSizeTable();
    ASSERT_EQ(combo.GetCount(), 31);
    for (size_t i = 0; i < table.size(); ++i) {
        combo.SetFontSize(table[i].value);
        const int sel = combo.GetCurSel();
        ASSERT_GE(sel, 0);
        // Equal values (小四 and 12) select the first of them.
        EXPECT_EQ(combo.GetItemData(sel), table[i].value);
        EXPECT_LE(sel, static_cast<int>(i));
        // Called directly in place of a choice from the list. Table values are ten-thousandths of
        // a point, so 105000 reaches the owner as 10.5.
        combo.OnSelChange();
        EXPECT_FLOAT_EQ(owner.sizes.back(), static_cast<float>(table[i].value / 10000.0));
    }
    combo.SetFontSize(105000);
    EXPECT_EQ(combo.text(), QString::fromUtf8("五号"));
    struct Case {
        long size;
        const char* shown;
    };
    // These sizes are not in the table, so no row is selected and the points are shown as a
    // number. A zero that belongs to the number stays: 100000 gives "10", not "1". The size of one
    // point shows nothing.
    for (const Case c : {Case{130000, "13"}, Case{100000, "10"}, Case{200000, "20"}, Case{300000, "30"},
                         Case{10000, ""}}) {
        combo.SetFontSize(c.size);
        EXPECT_EQ(combo.GetListBox()->currentRow(), -1) << c.size;
        EXPECT_EQ(combo.text(), QString::fromLatin1(c.shown)) << c.size;
    }
    // A typed size applies on Enter once modified.
    owner.sizes.clear();
    combo.setFocus();
    combo.selectAll();
    SendKey(&combo, Qt::Key_1, Qt::NoModifier, "1");
    SendKey(&combo, Qt::Key_3, Qt::NoModifier, "3");
    SendKey(&combo, Qt::Key_Return);
    ASSERT_EQ(owner.sizes.size(), 1u);
    EXPECT_FLOAT_EQ(owner.sizes[0], 13.0f);
    // Applying the size ended the modified state, so a second Enter sends nothing.
    SendKey(&combo, Qt::Key_Return);
    EXPECT_EQ(owner.sizes.size(), 1u);
}

TEST_F(Combos, FontNameNotFoundShowsTheMessage)
{
    COwner owner;
    CkxFontNameComboBox combo;
    combo.Create(&owner, &host);
    ASSERT_GT(combo.GetCount(), 0);
    combo.setFocus();
    for (const QChar ch : QString("NoSuchFaceXyz"))
        SendKey(&combo, Qt::Key_X, Qt::NoModifier, QString(ch));
    SendKey(&combo, Qt::Key_Return);
    EXPECT_TRUE(owner.names.empty());
    const auto* box = KXTest::MessageBoxes().Last();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text, QString::fromUtf8("应用不成功，字体 'NoSuchFaceXyz' 在系统中没有找到。"));
    EXPECT_EQ(box->flags, 64u);

    combo.SetCurSel(0);
    combo.OnSelChange();
    ASSERT_EQ(owner.names.size(), 1u);
    // The owner gets at most 32 characters of the face name; left() returns a shorter name whole.
    EXPECT_EQ(owner.names[0], combo.GetLBText(0).left(32));
}

TEST_F(Combos, NumericEditRefusesOtherCharacters)
{
    CNumericEdit edit(&host);
    edit.setFocus();
    for (const QChar ch : QString("1a2.-b+x3,"))
        SendKey(&edit, Qt::Key_A, Qt::NoModifier, QString(ch));
    // Characters are filtered one by one: the letters and the comma go, digits, point and signs
    // stay. Their order is not checked, so the result need not be a number.
    EXPECT_EQ(edit.text(), "12.-+3");
    SendKey(&edit, Qt::Key_Backspace, Qt::NoModifier, "\b");
    EXPECT_EQ(edit.text(), "12.-+");
    EXPECT_EQ(edit.m_digits, 9);
    EXPECT_EQ(edit.m_flag, 1);
}

TEST_F(Combos, DropHeightOfAStandardCombo)
{
    QComboBox combo(&host);
    combo.addItems({"a", "b"});
    const QPoint at = combo.pos();
    EXPECT_GT(SetComboDropHeight(&combo, 12), 12);
    EXPECT_EQ(combo.maxVisibleItems(), 12);
    EXPECT_EQ(combo.pos(), at);
    EXPECT_EQ(SetComboDropHeight(&host, 3), -1);
}

TEST_F(Combos, CentredDialogs)
{
    // A Win32 filter is a list of name and pattern pairs, each part ended by a null and the list
    // by one more. The nulls are appended as QChar because a literal would be cut at the first
    // one.
    const QString filter = QString("Reports") + QChar(0) + "*.kxf" + QChar(0) + QChar(0);
    CCenterFileDialog file(true, "kxf", QString(), OFN_HIDEREADONLY, filter);
    KXTest::CommonDialogs().QueueFile("/tmp/a.kxf");
    EXPECT_EQ(file.DoModal(&host), IDOK);
    EXPECT_EQ(file.GetPathName(), "/tmp/a.kxf");
    const auto* request = KXTest::CommonDialogs().Last();
    ASSERT_NE(request, nullptr);
    // The constructor was given OFN_HIDEREADONLY alone; the class adds these two flags itself.
    EXPECT_EQ(request->file.Flags & (OFN_EXPLORER | OFN_ENABLEHOOK), OFN_EXPLORER | OFN_ENABLEHOOK);
    EXPECT_EQ(request->owner, &host);

    QDialog dialog(&host);
    dialog.resize(100, 60);
    EXPECT_EQ(file.OnNotify(&dialog, CDN_INCLUDEITEM), 1);
    EXPECT_EQ(file.OnNotify(&dialog, CDN_SELCHANGE), 0);
    // This notification moves the dialog over its owner, which the distance below checks; the 2
    // pixels allow for the rounding of both centres.
    EXPECT_EQ(file.OnNotify(&dialog, CDN_INITDONE), 0);
    const QPoint hostCentre = QRect(host.mapToGlobal(QPoint(0, 0)), host.size()).center();
    EXPECT_LE((dialog.frameGeometry().center() - hostCentre).manhattanLength(), 2);

    CCenterFontDialog font;
    KXTest::CommonDialogs().QueueFontCancel();
    EXPECT_EQ(font.DoModal(&host), IDCANCEL);
    EXPECT_TRUE(KXTest::CommonDialogs().Last()->font.Flags & CF_ENABLEHOOK);
}

} // namespace
