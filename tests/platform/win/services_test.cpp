/*
 * Exercises the Win32-style message boxes, clipboard, popup menus and common dialogs without a
 * user at the screen. A test queues an answer on a scriptable service, calls the API function as a
 * program would, and then reads the service's record to see what was asked. An answer is used up
 * by one call, and a call that finds none queued falls back to a default or cancelled result. The
 * clipboard tests use no queue; they follow the order of open, write, close and reopen.
 */
#include "platform/win/clipboard.h"
#include "platform/win/common_dialogs.h"
#include "platform/win/message_box.h"
#include "platform/win/popup_menu.h"
#include "platform/win/posted_message.h"
#include "tests/support/test_environment.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QWidget>
#include <gtest/gtest.h>

using namespace KXPlatform;

namespace {
// Filters written with "|" for each NUL.
QString Nul(const char* text) { return QString::fromUtf8(text).replace(QLatin1Char('|'), QChar(0)); }

// Queues and records are shared, so they are reset before a test as well as after it; leftovers
// from elsewhere would otherwise change its answers and counts.
class Services : public ::testing::Test {
protected:
    void SetUp() override { KXTest::ResetScriptableServices(); }
    void TearDown() override { KXTest::ResetScriptableServices(); }
};
} // namespace

TEST_F(Services, MessageBoxButtonsDefaultsAndEscape)
{
    // Each row gives the flags, the buttons in order, the default button and the one Escape stands
    // for. An esc of 0 means Escape has no button, as with MB_YESNO and MB_ABORTRETRYIGNORE, which
    // offer no Cancel. MB_OK has no Cancel either, yet its single button answers Escape.
    const struct {
        UINT flags;
        QList<int> buttons;
        int def;
        int esc;
    } cases[] = {
        {MB_OK | MB_ICONERROR, {IDOK}, IDOK, IDOK},
        {MB_OKCANCEL | MB_ICONQUESTION, {IDOK, IDCANCEL}, IDOK, IDCANCEL},
        {MB_YESNOCANCEL | MB_ICONQUESTION, {IDYES, IDNO, IDCANCEL}, IDYES, IDCANCEL},
        {MB_YESNO | MB_DEFBUTTON2, {IDYES, IDNO}, IDNO, 0},
        {MB_RETRYCANCEL, {IDRETRY, IDCANCEL}, IDRETRY, IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, {IDABORT, IDRETRY, IDIGNORE}, IDIGNORE, 0},
        {MB_OKCANCEL | MB_DEFBUTTON4, {IDOK, IDCANCEL}, IDOK, IDCANCEL},  // past the last: the first
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MessageBoxButtons(c.flags), c.buttons) << c.flags;
        EXPECT_EQ(MessageBoxDefaultButton(c.flags), c.def) << c.flags;
        EXPECT_EQ(MessageBoxEscapeButton(c.flags), c.esc) << c.flags;
    }
    EXPECT_EQ(MessageBoxButtonText(IDOK), QStringLiteral("确定"));
    EXPECT_EQ(MessageBoxButtonText(IDCANCEL), QStringLiteral("取消"));
}

TEST_F(Services, ScriptedMessageBoxesAnswerAndRecord)
{
    auto& boxes = KXTest::MessageBoxes();
    QWidget parent;
    boxes.QueueAnswer(IDCANCEL);
    boxes.QueueAnswer(IDYES);  // not a button of an OK box: refused
    // 35 is MB_YESNOCANCEL (3) plus MB_ICONQUESTION (32), so the queued IDCANCEL is one of its
    // buttons and is returned.
    EXPECT_EQ(MessageBoxW(&parent, QStringLiteral("保存吗?"), QStringLiteral("消息"), 35), IDCANCEL);
    EXPECT_EQ(MessageBoxW(nullptr, QStringLiteral("出错"), QString(), MB_OK | MB_ICONERROR), IDOK);
    // The refused IDYES was used up by the OK box. With nothing queued, this box gives its
    // default, which MB_DEFBUTTON2 makes IDNO; a leftover IDYES would have shown here.
    EXPECT_EQ(MessageBoxW(&parent, QStringLiteral("确定?"), QStringLiteral("消息"), MB_YESNO | MB_DEFBUTTON2), IDNO);
    ASSERT_EQ(boxes.Shown().size(), 3);
    const auto& first = boxes.Shown()[0];
    EXPECT_EQ(first.parent.data(), &parent);
    EXPECT_EQ(first.text, QStringLiteral("保存吗?"));
    EXPECT_EQ(first.caption, QStringLiteral("消息"));
    EXPECT_EQ(first.flags, 35u);
    EXPECT_EQ(boxes.Shown()[1].caption, QStringLiteral("错误"));  // the platform's caption for none
    EXPECT_FALSE(boxes.Shown()[1].hadParent);
    EXPECT_EQ(boxes.Last()->answer, IDNO);
    EXPECT_EQ(boxes.PendingAnswers(), 0u);
}

TEST_F(Services, ClipboardFormatsAreRegisteredByName)
{
    const UINT id = RegisterClipboardFormat(QStringLiteral("CF_KORVEXREPORT"));
    EXPECT_GE(id, 0xC000u);
    EXPECT_EQ(RegisterClipboardFormat(QStringLiteral("CF_KORVEXREPORT")), id);
    EXPECT_EQ(RegisterClipboardFormat(QStringLiteral("cf_korvexreport")), id);  // names ignore case
    const UINT other = RegisterClipboardFormat(QStringLiteral("Other Format"));
    EXPECT_NE(other, id);
    EXPECT_GE(other, 0xC000u);
    EXPECT_EQ(RegisterClipboardFormat(QString()), 0u);
    // The name comes back in the spelling first registered, even after the lower-case request
    // above.
    EXPECT_EQ(GetClipboardFormatName(id), QStringLiteral("CF_KORVEXREPORT"));
    EXPECT_TRUE(GetClipboardFormatName(0xBFFF).isEmpty());
    EXPECT_EQ(ClipboardMimeType(other), QStringLiteral("application/x-kx-format.other%20format"));
}

TEST_F(Services, ClipboardDataRoundTrip)
{
    const UINT id = RegisterClipboardFormat(QStringLiteral("CF_KORVEXREPORT"));
    const QByteArray block = QByteArray::fromHex("070000000000000003000000616263");
    EXPECT_FALSE(SetClipboardData(id, block));  // not open
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_FALSE(OpenClipboard(nullptr));  // one opening at a time
    EXPECT_TRUE(EmptyClipboard());
    EXPECT_FALSE(IsClipboardFormatAvailable(id));
    EXPECT_TRUE(SetClipboardData(id, block));
    const QString text = QStringLiteral("报表");
    // Two UTF-16 units of 2 bytes each make the 4 bytes; no terminator is passed.
    EXPECT_TRUE(SetClipboardData(CF_UNICODETEXT, QByteArray(reinterpret_cast<const char*>(text.utf16()), 4)));
    EXPECT_TRUE(CloseClipboard());

    EXPECT_TRUE(IsClipboardFormatAvailable(id));
    // Only CF_UNICODETEXT was stored. CF_TEXT is offered as a conversion of it, and the bytes read
    // below show the result.
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    QByteArray out;
    EXPECT_FALSE(GetClipboardData(id, &out));  // closed
    ASSERT_TRUE(OpenClipboard(nullptr));
    ASSERT_TRUE(GetClipboardData(id, &out));
    EXPECT_EQ(out, block);  // binary data with NULs kept
    ASSERT_TRUE(GetClipboardData(CF_TEXT, &out));
    EXPECT_EQ(out, QByteArray("\xB1\xA8\xB1\xED", 5));  // GBK with its NUL
    CloseClipboard();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), text);
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(ClipboardMimeType(id)));

    QString back;
    // The text helpers are called with the clipboard closed: they need no OpenClipboard around
    // them, and setting text replaces the whole contents.
    EXPECT_TRUE(SetClipboardText(QStringLiteral("纯文本")));
    EXPECT_TRUE(GetClipboardText(&back));
    EXPECT_EQ(back, QStringLiteral("纯文本"));
    EXPECT_FALSE(IsClipboardFormatAvailable(id));  // emptied by the text
}

TEST_F(Services, ClipboardCanBeMadeUnavailable)
{
    // The switch stays in force until it is set back below. The checks in between are EXPECT,
    // which do not leave the test before that happens.
    SetClipboardAvailable(false);
    EXPECT_FALSE(OpenClipboard(nullptr));
    EXPECT_FALSE(SetClipboardText(QStringLiteral("x")));
    SetClipboardAvailable(true);
    EXPECT_TRUE(OpenClipboard(nullptr));
    EXPECT_TRUE(CloseClipboard());
    EXPECT_FALSE(CloseClipboard());
}

namespace {
// Builds a menu three levels deep. Top level by position: 309, a separator, the insert submenu,
// 104 and the greyed 20001. The insert submenu holds controls (10001, 10008) and then 407.
// AppendSubMenu returns a reference to the submenu kept in the parent, and each submenu is filled
// before its parent gets another entry.
PopupMenu SampleMenu()
{
    PopupMenu menu;
    menu.AppendMenu(MF_STRING, 309, QStringLiteral("退出子报表设计"));
    menu.AppendSeparator();
    PopupMenu& insert = menu.AppendSubMenu(QStringLiteral("插入(&I)"));
    PopupMenu& controls = insert.AppendSubMenu(QStringLiteral("部件框(&C)"));
    controls.AppendMenu(MF_STRING, 10001, QStringLiteral("静态框(&T)"));
    controls.AppendMenu(MF_STRING, 10008, QStringLiteral("综合文字框(&M)"));
    insert.AppendMenu(MF_STRING, 407, QStringLiteral("字段(&F)"));
    menu.AppendMenu(MF_STRING, 104, QStringLiteral("粘贴(&P)"));
    menu.AppendMenu(MF_STRING | MF_GRAYED, 20001, QStringLiteral("显示浮动节"));
    return menu;
}
} // namespace

TEST_F(Services, MenuModelPositionsStatesAndSubmenus)
{
    PopupMenu menu = SampleMenu();
    ASSERT_EQ(menu.GetMenuItemCount(), 5);
    EXPECT_EQ(menu.GetMenuItemID(0), 309u);
    EXPECT_EQ(menu.GetMenuItemID(1), 0u);              // separator
    EXPECT_EQ(menu.GetMenuItemID(2), kMenuNotFound);   // submenu
    EXPECT_EQ(menu.GetMenuItemID(9), kMenuNotFound);
    ASSERT_NE(menu.GetSubMenu(2), nullptr);
    EXPECT_EQ(menu.GetSubMenu(0), nullptr);
    EXPECT_EQ(menu.GetSubMenu(2)->GetSubMenu(0)->GetMenuItemID(1), 10008u);

    EXPECT_EQ(menu.GetMenuState(20001, MF_BYCOMMAND), MF_GRAYED);
    EXPECT_EQ(menu.GetMenuState(2, MF_BYPOSITION), MF_POPUP);
    EXPECT_EQ(menu.GetMenuState(1, MF_BYPOSITION), MF_SEPARATOR);
    EXPECT_EQ(menu.GetMenuState(4242, MF_BYCOMMAND), kMenuNotFound);
    // By command the submenus are searched too.
    EXPECT_EQ(menu.EnableMenuItem(407, MF_BYCOMMAND | MF_GRAYED), MF_ENABLED);
    EXPECT_FALSE(menu.FindCommand(407)->enabled);
    EXPECT_EQ(menu.EnableMenuItem(20001, MF_BYCOMMAND | MF_ENABLED), MF_GRAYED);
    EXPECT_EQ(menu.CheckMenuItem(20001, MF_CHECKED), MF_UNCHECKED);
    // MF_CHECKED alone shows that the greying is gone; the state would otherwise carry MF_GRAYED
    // too.
    EXPECT_EQ(menu.GetMenuState(20001, MF_BYCOMMAND), MF_CHECKED);
    EXPECT_EQ(menu.EnableMenuItem(4242, MF_GRAYED), kMenuNotFound);
    EXPECT_TRUE(menu.SetMenuDefaultItem(104, false));
    EXPECT_TRUE(menu.FindCommand(104)->isDefault);
    EXPECT_EQ(menu.GetMenuString(3, MF_BYPOSITION), QStringLiteral("粘贴(&P)"));

    menu.InsertMenu(0, MF_STRING, 101, QStringLiteral("撤销"));
    EXPECT_EQ(menu.GetMenuItemID(0), 101u);
    // 10001 sits two levels down and is reached by its command id. The 77 below is taken as a
    // position, which a menu this short does not have.
    EXPECT_TRUE(menu.DeleteMenu(10001, MF_BYCOMMAND));
    EXPECT_EQ(menu.FindCommand(10001), nullptr);
    EXPECT_FALSE(menu.DeleteMenu(77, MF_BYPOSITION));
}

TEST_F(Services, ScriptedMenusRecordTheModelAndAnswer)
{
    auto& menus = KXTest::PopupMenus();
    QWidget owner;
    const PopupMenu menu = SampleMenu();

    menus.QueueAnswer(10008);
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, 30, 40, &owner), 10008u);
    ASSERT_NE(menus.Last(), nullptr);
    EXPECT_EQ(menus.Last()->menu, menu);
    EXPECT_EQ(menus.Last()->point, QPoint(30, 40));
    EXPECT_EQ(menus.Last()->owner.data(), &owner);
    EXPECT_EQ(menus.Last()->flags, TPM_RETURNCMD | TPM_RIGHTBUTTON);

    menus.QueueAnswer(20001);  // greyed: refused, as a dismissed menu
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, &owner), 0u);
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, &owner), 0u);  // nothing queued

    // Without TPM_RETURNCMD the command is posted to the owner.
    std::vector<UINT> commands;
    SetMessageHandler(&owner, [&](UINT m, WPARAM w, LPARAM) -> LRESULT {
        if (m == WM_COMMAND)
            commands.push_back(LOWORD(w));
        return 0;
    });
    menus.QueueAnswer(104);
    // Without TPM_RETURNCMD the result only tells success. The command waits as a posted message,
    // so the list stays empty until ProcessPostedMessages runs.
    EXPECT_EQ(TrackPopupMenu(menu, 0, 0, 0, &owner), UINT(TRUE));
    EXPECT_TRUE(commands.empty());
    ProcessPostedMessages();
    EXPECT_EQ(commands, std::vector<UINT>{104});
    // Refused and unanswered menus are recorded as well: 10008, the greyed entry, the empty queue
    // and 104 make four.
    EXPECT_EQ(menus.Shown().size(), 4u);
}

TEST_F(Services, FileFiltersParseFromTheDoubleNulList)
{
    QList<FileFilterEntry> entries;
    const QString filter = Nul("报表文件(*.kxf)|*.kxf|全部文件(*.*)|*.*||");
    // The list alternates description and patterns, each ended by a NUL, with one more NUL closing
    // it. Two pairs give two entries.
    ASSERT_TRUE(ParseFileFilter(filter, &entries));
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].description, QStringLiteral("报表文件(*.kxf)"));
    EXPECT_EQ(entries[0].patterns, QStringList{QStringLiteral("*.kxf")});
    EXPECT_EQ(QtNameFilters(entries)[1], QStringLiteral("全部文件(*.*) (*.*)"));
    ASSERT_TRUE(ParseFileFilter(Nul("图像|*.bmp;*.jpg||"), &entries));
    EXPECT_EQ(entries[0].patterns, (QStringList{QStringLiteral("*.bmp"), QStringLiteral("*.jpg")}));
    // An empty filter is valid and clears the entries left from the call before, while a
    // description without patterns is an error.
    EXPECT_TRUE(ParseFileFilter(QString(), &entries));
    EXPECT_TRUE(entries.isEmpty());
    EXPECT_FALSE(ParseFileFilter(Nul("只有描述||"), &entries));
    // Blank pieces are dropped, not kept as empty patterns; blanks only are no pattern.
    ASSERT_TRUE(ParseFileFilter(Nul("图像| *.bmp ; ;*.jpg||"), &entries));
    EXPECT_EQ(entries[0].patterns, (QStringList{QStringLiteral("*.bmp"), QStringLiteral("*.jpg")}));
    EXPECT_FALSE(ParseFileFilter(Nul("图像| ; ||"), &entries));
}

TEST_F(Services, ScriptedFileDialogsAnswerAndRecord)
{
    auto& dialogs = KXTest::CommonDialogs();
    QWidget owner;
    OPENFILENAMEW ofn;
    ofn.hwndOwner = &owner;
    ofn.lpstrFilter = Nul("报表文件(*.kxf)|*.kxf|全部文件(*.*)|*.*||");
    ofn.lpstrDefExt = QStringLiteral("kxf");
    ofn.lpstrFile = QStringLiteral("/tmp/old.kxf");
    ofn.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY;

    // The answer has no extension, so lpstrDefExt is appended to it. The second value is the
    // filter index handed back in nFilterIndex.
    dialogs.QueueFile(QStringLiteral("/data/reports/sales"), 2);
    ASSERT_TRUE(GetSaveFileName(&ofn));
    EXPECT_EQ(ofn.lpstrFile, QStringLiteral("/data/reports/sales.kxf"));  // default extension added
    EXPECT_EQ(ofn.lpstrFileTitle, QStringLiteral("sales.kxf"));
    // Offsets count from the start of the path: /data/reports/ is 14 characters, so the name
    // starts at 14, and "sales." adds 6 to put the extension at 20.
    EXPECT_EQ(ofn.nFileOffset, 14);
    EXPECT_EQ(ofn.nFileExtension, 20);
    EXPECT_EQ(ofn.nFilterIndex, 2u);
    const auto* asked = dialogs.Last();
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->kind, KXPlatform::CScriptableCommonDialogService::Kind::Save);
    // The record keeps the request as it was before the answer was written into ofn, hence the old
    // path.
    EXPECT_EQ(asked->file.lpstrFile, QStringLiteral("/tmp/old.kxf"));
    EXPECT_EQ(asked->file.Flags, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY);
    EXPECT_EQ(asked->owner.data(), &owner);

    dialogs.QueueFile(QStringLiteral("/data/a.txt"));
    ofn.lpstrDefExt.clear();
    ASSERT_TRUE(GetOpenFileName(&ofn));
    EXPECT_EQ(ofn.lpstrFile, QStringLiteral("/data/a.txt"));  // has an extension already

    dialogs.QueueFileCancel();
    EXPECT_FALSE(GetOpenFileName(&ofn));
    EXPECT_FALSE(GetOpenFileName(&ofn));  // nothing queued: cancelled
    EXPECT_EQ(ofn.lpstrFile, QStringLiteral("/data/a.txt"));  // untouched on cancel

    ofn.lpstrFilter = Nul("坏||");
    dialogs.QueueFile(QStringLiteral("/x"));
    // Equal counts before and after prove that the filter was rejected before the dialog service
    // was asked.
    const size_t before = dialogs.Requests().size();
    EXPECT_FALSE(GetOpenFileName(&ofn));  // malformed filter: not shown
    EXPECT_EQ(dialogs.Requests().size(), before);
}

TEST_F(Services, ScriptedColourAndFontDialogs)
{
    auto& dialogs = KXTest::CommonDialogs();
    std::array<COLORREF, 16> custom{};
    custom[0] = 0x123456;
    CHOOSECOLORW cc;
    cc.rgbResult = 0x0000FF;
    cc.Flags = CC_RGBINIT | CC_FULLOPEN;
    cc.lpCustColors = &custom;
    std::array<COLORREF, 16> edited{};
    edited[3] = 0xABCDEF;
    // The queued answer holds the picked colour and a set of custom colours, which ChooseColor
    // writes back through lpCustColors. The record still shows the values the dialog opened with.
    dialogs.QueueColor(0x00FF00, edited);
    ASSERT_TRUE(ChooseColor(&cc));
    EXPECT_EQ(cc.rgbResult, 0x00FF00u);
    EXPECT_EQ(custom[3], 0xABCDEFu);
    EXPECT_EQ(dialogs.Last()->color.rgbResult, 0x0000FFu);
    EXPECT_EQ(dialogs.Last()->customColors[0], 0x123456u);
    dialogs.QueueColorCancel();
    EXPECT_FALSE(ChooseColor(&cc));
    EXPECT_EQ(cc.rgbResult, 0x00FF00u);

    ComPtr<IFont> font = CreateFont(QStringLiteral("宋体"), 9);
    FontValues chosen;
    chosen.name = QStringLiteral("黑体");
    chosen.points = 10.5;
    chosen.weight = FW_BOLD;
    chosen.italic = true;
    chosen.charset = GB2312_CHARSET;
    dialogs.QueueFont(chosen);
    // ChooseFontFor starts from the values of the given font and, once accepted, writes the choice
    // into that same object. The record keeps the starting face.
    ASSERT_TRUE(ChooseFontFor(nullptr, font.Get()));
    EXPECT_EQ(dialogs.Last()->font.font.name, QStringLiteral("宋体"));
    const FontValues now = GetFontValues(font.Get());
    EXPECT_EQ(now.name, QStringLiteral("黑体"));
    EXPECT_DOUBLE_EQ(now.points, 10.5);
    EXPECT_EQ(now.weight, FW_BOLD);
    EXPECT_TRUE(now.italic);

    CHOOSEFONTW cf;
    cf.Flags = CF_LIMITSIZE;
    cf.nSizeMin = 8;
    cf.nSizeMax = 10;
    dialogs.QueueFont(chosen);
    ASSERT_TRUE(ChooseFont(&cf));
    EXPECT_DOUBLE_EQ(cf.font.points, 10.0);  // limited
    // The queued 10.5 points exceed nSizeMax and are cut to 10. iPointSize counts tenths of a
    // point, so 10.0 gives 100.
    EXPECT_EQ(cf.iPointSize, 100);
    dialogs.QueueFontCancel();
    EXPECT_FALSE(ChooseFontFor(nullptr, font.Get()));
    EXPECT_EQ(GetFontValues(font.Get()).name, QStringLiteral("黑体"));
}
