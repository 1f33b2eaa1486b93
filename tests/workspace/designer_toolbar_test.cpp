// The designer's own toolbars: where they sit, their buttons' tooltips and
// images, their states for the selection, and the open and save buttons
// with the host's events, the file dialogs and the report files.
#include "tests/workspace/embedded_designer.h"

#include "dialogs/file_dialogs.h"
#include "platform/win/common_dialogs.h"
#include "platform/win/message_box.h"
#include "toolkit/resource_strings.h"
#include "workspace/designer_toolbar_wnd.h"
#include "workspace/layout_frame_wnd.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QToolBar>

#include <set>

using namespace KXDesign;
using Kind = KXPlatform::CScriptableCommonDialogService::Kind;

namespace {

// The handlers below compare the event id with these, since the sink passes them other events too.
constexpr DISPID kOpen = KXDesignerEventId::OpenReport;
constexpr DISPID kSave = KXDesignerEventId::SaveReport;

// Drives the toolbar with real clicks on an embedded designer. File dialogs and message boxes are
// answered by scripted services, which also record what was asked.
class DesignerToolbarTest : public KXTest::EmbeddedDesignerTest {
protected:
    void SetUp() override
    {
        // The base must run first, because it makes the designer that impl points to.
        EmbeddedDesignerTest::SetUp();
        toolbar = impl->GetToolbar();
        ASSERT_NE(toolbar, nullptr);
        folder = KXTest::TempDir();
    }
    void Press(UINT command)
    {
        // Visibility and state are checked before the click, since a click on a hidden or disabled
        // button would do nothing and the test would fail later with a less clear message. A
        // failed ASSERT leaves just this helper; the calling test goes on but is marked as failed.
        QWidget* button = toolbar->GetButtonWidget(command);
        ASSERT_NE(button, nullptr) << command;
        ASSERT_TRUE(button->isVisible()) << command;
        ASSERT_TRUE(button->isEnabled()) << command;
        Click(button, button->rect().center());
    }
    bool Enabled(UINT command) const { return toolbar->GetButton(command)->isEnabled(); }
    bool Pressed(UINT command) const { return toolbar->GetButton(command)->isChecked(); }
    void Select(std::initializer_list<CDSControl*> controls)
    {
        // The click on an empty spot drops the old selection, so the controls given are the whole
        // selection afterwards. The first is clicked plainly and the later ones with Shift, which
        // adds them. This works for controls in the header section; a title cell has to be clicked
        // in its own section.
        Click(header, Empty());
        bool first = true;
        for (CDSControl* control : controls) {
            Click(header, Centre(control), first ? Qt::NoModifier : Qt::ShiftModifier);
            first = false;
        }
    }
    // One real edit: the static box nudged right with the arrow key.
    void Edit()
    {
        Select({staticBox});
        Key(Qt::Key_Right);
        // Tests that call this rely on the report being marked as changed, so it is checked here
        // rather than in each of them.
        ASSERT_TRUE(Dirty());
    }
    // A report file of its own: a report header with one static box of that text.
    QString WriteReport(const QString& name, const QString& text)
    {
        ComPtr<KXEngine::IEngineReport> report = BuildReport(text);
        const QString path = folder + u'/' + name;
        VARIANT_BOOL saved = VARIANT_FALSE;
        // EXPECT is used because ASSERT cannot return from a function with a result. The path is
        // returned even when the save failed.
        EXPECT_EQ(report->SaveToFile(CComBSTR(path), &saved), S_OK);
        EXPECT_EQ(saved, VARIANT_TRUE);
        return path;
    }
    static QString ReportFilter()
    {
        // Built from the same string resource and extension that the open and save dialogs are
        // expected to use, so one value serves for both.
        return BuildFileFilter(KXReuse::GetResString(kStrReportTemplate), QStringLiteral("kxf"));
    }
    // An answer has to be queued before the press that opens the dialog. With nothing queued, the
    // dialog counts as cancelled.
    KXPlatform::CScriptableCommonDialogService& Dialogs() const { return KXTest::CommonDialogs(); }
    KXPlatform::CScriptableMessageBoxService& Boxes() const { return KXTest::MessageBoxes(); }

    // Valid only while the toolbar is shown. After ShowToolbar has been switched off and on it
    // must be fetched again from impl.
    CDesignerToolbarWnd* toolbar = nullptr;
    QString folder;
};

TEST_F(DesignerToolbarTest, TwoToolbarsAboveTheLayoutWithTooltipsAndImages)
{
    EXPECT_EQ(toolbar->parentWidget(), window);
    // The 8 pixels are 2 above the standard toolbar, 4 between the two and 2 below the format
    // toolbar. With both 26 high, the second starts at 32 and the whole window is 60 high.
    EXPECT_EQ(toolbar->geometry(), QRect(0, 0, window->width(),
                                         toolbar->GetStandardToolbar()->height() + 8 +
                                             toolbar->GetFormatToolbar()->height()));
    EXPECT_EQ(toolbar->GetStandardToolbar()->geometry().topLeft(), QPoint(4, 2));
    EXPECT_EQ(toolbar->GetFormatToolbar()->geometry().topLeft(),
              QPoint(4, toolbar->GetStandardToolbar()->height() + 6));
    EXPECT_EQ(toolbar->GetStandardToolbar()->width(), window->width() - 8);
    // The layout begins below the toolbar.
    auto* frame = KXTest::FindDesignerWindow<CLayoutFrameWnd>(window);
    ASSERT_NE(frame, nullptr);
    // A widget's geometry is relative to its parent, so the corner is mapped from the parent, not
    // from the frame itself.
    EXPECT_EQ(frame->parentWidget()->mapTo(window, frame->geometry().topLeft()).y(), toolbar->height());

    // The band's background: an etched line between the halves and a raised
    // edge around, seen through the flat toolbars beside their last button.
    const QImage band = toolbar->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int middle = toolbar->height() / 2;
    // The toolbars end 4 pixels short of the right edge, so this column still runs through them.
    const int x = toolbar->width() - 6;
    // The etched line is a dark row with a lighter one right below it. The row two above the dark
    // one is plain background and must be lighter as well.
    EXPECT_LT(qGray(band.pixel(x, middle - 1)), qGray(band.pixel(x, middle)));
    EXPECT_LT(qGray(band.pixel(x, middle - 1)), qGray(band.pixel(x, middle - 3)));
    EXPECT_GT(qGray(band.pixel(0, 0)), qGray(band.pixel(toolbar->width() - 1, toolbar->height() - 1)));

    // Together 66 entries, of which 53 are buttons with an image. The other 13 are separators and
    // the two kinds of font box, which the loop below skips.
    EXPECT_EQ(CDesignerToolbarWnd::StandardEntries().size(), 38u);
    EXPECT_EQ(CDesignerToolbarWnd::FormatEntries().size(), 28u);
    const std::pair<UINT, const char16_t*> tooltips[] = {
        {25129, u"打开"}, {25130, u"保存"}, {25098, u"对齐到设计栅格"}, {25110, u"按网格调整大小"},
        {25105, u"移除水平间距"}, {25097, u"置于底层"}, {25128, u"下划线"}, {25119, u"右下"},
        {25086, u"子报表"}, {25084, u"综合文字框"},
    };
    for (const auto& [command, text] : tooltips)
        EXPECT_EQ(toolbar->GetButton(command)->toolTip(), QString::fromUtf16(text)) << command;
    // Every button shows an image of its own.
    std::set<QString> images;
    int buttons = 0;
    for (auto entries : {CDesignerToolbarWnd::StandardEntries(), CDesignerToolbarWnd::FormatEntries()}) {
        for (const ToolbarEntry& entry : entries) {
            if (entry.kind == ToolbarCommandKind::Separator || entry.kind == ToolbarCommandKind::FontNameBox ||
                entry.kind == ToolbarCommandKind::FontSizeBox)
                continue;
            ++buttons;
            const QImage image = toolbar->GetButton(entry.command)->icon().pixmap(16, 16).toImage();
            QString key;
            int ink = 0;
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x) {
                    const QRgb p = image.pixel(x, y);
                    // Counts the pixels that are not fully transparent, so an empty or nearly
                    // empty icon is caught.
                    ink += qAlpha(p) > 0;
                    key += QString::number(p, 16);
                }
            EXPECT_GT(ink, 8) << entry.command;
            // Equal images give equal keys, so two buttons sharing an image would leave the set at
            // 52 against 53 buttons.
            images.insert(key);
        }
    }
    EXPECT_EQ(buttons, 53);
    EXPECT_EQ(int(images.size()), buttons);

    // The preview views show no toolbar.
    ASSERT_EQ(designer->put_ViewMode(kxvmInDisplay), S_OK);
    EXPECT_FALSE(toolbar->isVisible());
    ASSERT_EQ(designer->put_ViewMode(kxvmInPageDesign), S_OK);
    EXPECT_TRUE(toolbar->isVisible());
    ASSERT_EQ(designer->put_ViewMode(kxvmInNormalDesign), S_OK);

    // Hidden and shown again through ShowToolbar; the layout follows.
    ASSERT_EQ(designer->put_ShowToolbar(VARIANT_FALSE), S_OK);
    // Hiding it this way does away with the toolbar, unlike the preview view, where the window is
    // kept but not visible. The member toolbar is not used from here to the end of the test.
    EXPECT_EQ(impl->GetToolbar(), nullptr);
    EXPECT_EQ(frame->parentWidget()->mapTo(window, frame->geometry().topLeft()).y(), 0);
    ASSERT_EQ(designer->put_ShowToolbar(VARIANT_TRUE), S_OK);
    ASSERT_NE(impl->GetToolbar(), nullptr);
    EXPECT_EQ(frame->parentWidget()->mapTo(window, frame->geometry().topLeft()).y(), impl->GetToolbar()->height());
}

TEST_F(DesignerToolbarTest, ButtonStatesFollowTheSelection)
{
    // The button of each enable test and whether it is enabled, by selection.
    const UINT probes[] = {25122, 25098, 25099, 25110, 25102, 25103, 25096, 25126, 25111, 25077};
    struct Case {
        // Printed with a failure, to tell which selection it came from.
        const char* name;
        std::function<void()> select;
        std::vector<bool> enabled; // in the order of probes
    };
    // The first three cases show the thresholds: 25122 and 25103 need two selected boxes, 25102
    // needs three, while 25098 is already enabled with one. A title cell leaves the first seven
    // probes disabled.
    const std::vector<Case> cases = {
        {"one static box", [&] { Select({staticBox}); },
         {false, true, false, true, false, false, true, true, true, true}},
        {"two boxes", [&] { Select({staticBox, memoBox}); },
         {true, true, true, true, false, true, true, true, true, true}},
        {"three boxes", [&] { Select({staticBox, memoBox, fieldBox}); },
         {true, true, true, true, true, true, true, true, true, true}},
        {"a title cell", [&] {
             // The old selection lies in the header, so it is cleared there before the cell is
             // clicked in its own section.
             Click(header, Empty());
             Click(SectionOf(titleCell), Centre(titleCell));
         }, {false, false, false, false, false, false, false, true, true, true}},
        {"a title cell without the appearance category", [&] {
             // Compared with the case before, 25126 and 25111 become disabled while 25077 stays
             // enabled. The setting remains off until it is put back after the loop.
             designer->SetPublishedValue(kxpcAppearance, VARIANT_FALSE);
             Click(header, Empty());
             Click(SectionOf(titleCell), Centre(titleCell));
         }, {false, false, false, false, false, false, false, false, false, true}},
    };
    // Which action each button follows.
    const std::pair<UINT, long> tests[] = {
        {25135, 101}, {25136, 102}, {25131, 103}, {25132, 105}, {25133, 104}, {25134, 106},
        {25122, 501}, {25121, 501}, {25124, 501}, {25125, 501}, {25123, 501}, {25120, 501},
        {25098, 507}, {25099, 508}, {25100, 508}, {25101, 508}, {25110, 511}, {25102, 515}, {25106, 515},
        {25103, 516}, {25104, 516}, {25105, 516}, {25107, 516}, {25108, 516}, {25109, 516},
        {25096, 520}, {25097, 520}, {25126, 601}, {25127, 601}, {25128, 601},
        {25111, 604}, {25112, 604}, {25113, 604}, {25114, 604}, {25115, 604},
        {25116, 604}, {25117, 604}, {25118, 604}, {25119, 604},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The selection is made with real clicks at this point, not when the table is built, so
        // the button states are read right after it.
        c.select();
        for (size_t i = 0; i < std::size(probes); ++i)
            EXPECT_EQ(Enabled(probes[i]), c.enabled[i]) << probes[i];
        for (const auto& [command, action] : tests) {
            VARIANT_BOOL enabled = VARIANT_FALSE;
            designer->IsActionEnabled(action, &enabled);
            // Compared with VARIANT_FALSE because VARIANT_TRUE is -1, not 1. Here the buttons must
            // agree with the designer's own answer for the action, besides matching the fixed
            // table above.
            EXPECT_EQ(Enabled(command), enabled != VARIANT_FALSE) << command;
        }
        EXPECT_EQ(toolbar->GetFontNameBox()->isEnabled(), Enabled(25126));
        EXPECT_EQ(toolbar->GetFontSizeBox()->isEnabled(), Enabled(25126));
    }
    // Needed before going on, because Press refuses the disabled font and alignment buttons.
    designer->SetPublishedValue(kxpcAppearance, VARIANT_TRUE);

    // Pressed states and the font boxes show the selection's font and alignment.
    Select({staticBox});
    CComBSTR face;
    designer->GetObjectFontName(&face);
    EXPECT_EQ(face.ToQString(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(toolbar->GetFontNameBox()->text(), face.ToQString());
    EXPECT_EQ(toolbar->GetFontSizeBox()->text(), QString::fromUtf16(u"小四"));
    EXPECT_FALSE(Pressed(25126));
    Press(25126);
    EXPECT_TRUE(Pressed(25126));
    Press(25115);
    LONG align = 0;
    designer->GetObjectTextAlign(&align);
    EXPECT_EQ(align, 34);
    // The nine alignment buttons exclude one another, so exactly one of them may appear pressed.
    for (UINT command = 25111; command <= 25119; ++command)
        EXPECT_EQ(Pressed(command), command == 25115) << command;
    // Undo puts the old alignment back, and the buttons follow.
    Press(25135);
    designer->GetObjectTextAlign(&align);
    EXPECT_NE(align, 34);
    EXPECT_FALSE(Pressed(25115));
    // The font size box applies its size to the selection.
    QWidget* sizeBox = toolbar->GetFontSizeBox();
    Click(sizeBox, QPoint(6, sizeBox->height() / 2));
    ASSERT_TRUE(sizeBox->hasFocus());
    // Selects the old text so that the typed size replaces it instead of being added to it. Return
    // then applies the size.
    Key(Qt::Key_A, Qt::ControlModifier);
    Type(QStringLiteral("20"));
    Key(Qt::Key_Return);
    FLOAT points = 0;
    designer->GetObjectFontPoint(&points);
    // The tolerance covers rounding to whole pixels. At 96 dots per inch, 20 points are 26.67
    // pixels; 27 pixels read back as 20.25 points, which is within 0.3.
    EXPECT_NEAR(points, 20.0f, 0.3f) << "20 points at whole pixels";
}

TEST_F(DesignerToolbarTest, InsertButtonsPrepareTheirControlType)
{
    // The button only prepares the insertion. The control is made by the next click in a section.
    Press(25082);
    VARIANT_BOOL inserting = VARIANT_FALSE;
    designer->get_IsInsertingControl(&inserting);
    EXPECT_EQ(inserting, VARIANT_TRUE);
    const int before = cell->GetControlCount();
    Click(header, QPoint(500, 100));
    ASSERT_EQ(cell->GetControlCount(), before + 1);
    // The new control is added at the end, so the old count is its index.
    EXPECT_EQ(cell->GetControl(before)->GetControlKind(), ControlType::PictureBox);
}

TEST_F(DesignerToolbarTest, SaveAsksOnceAppendsTheExtensionAndHostsMayTakeItOver)
{
    // A host that clears DefaultAction keeps everything as it is.
    sink->handler = [&](DISPID id) {
        if (id == kSave)
            designer->put_DefaultAction(VARIANT_FALSE);
    };
    Edit();
    Press(kCmdSaveReport);
    // The event is raised before any dialog opens, which is why the host can still stop the save
    // here.
    EXPECT_EQ(sink->Count(kSave), 1);
    EXPECT_TRUE(Dialogs().Requests().empty());
    EXPECT_TRUE(Dirty());
    sink->handler = nullptr;

    // A cancelled dialog saves nothing.
    Press(kCmdSaveReport);
    ASSERT_EQ(Dialogs().Requests().size(), 1u);
    EXPECT_EQ(Dialogs().Last()->kind, Kind::Save);
    EXPECT_EQ(Dialogs().Last()->file.lpstrFilter, ReportFilter());
    // The dialog itself asks before an existing file is replaced.
    EXPECT_TRUE(Dialogs().Last()->file.Flags & KXPlatform::OFN_OVERWRITEPROMPT);
    EXPECT_TRUE(toolbar->GetFilePath().isEmpty());
    EXPECT_TRUE(Dirty());

    // A name without an extension gets ".kxf", and is kept for the next save.
    Dialogs().QueueFile(folder + QStringLiteral("/quarter"));
    Press(kCmdSaveReport);
    const QString saved = folder + QStringLiteral("/quarter.kxf");
    EXPECT_EQ(toolbar->GetFilePath(), saved);
    EXPECT_EQ(toolbar->GetFileTitle(), QStringLiteral("quarter.kxf"));
    ASSERT_TRUE(QFile::exists(saved));
    EXPECT_FALSE(Dirty());
    // One event for each press so far: the one taken over by the host, the cancelled one and the
    // one that saved. A cancelled dialog therefore still counts.
    EXPECT_EQ(sink->Count(kSave), 3);
    Edit();
    // With the file gone, finding it again proves that the second save wrote it. The number of
    // dialogs stays at 2, because the path was already known.
    ASSERT_TRUE(QFile::remove(saved));
    Press(kCmdSaveReport);
    EXPECT_EQ(Dialogs().Requests().size(), 2u);
    EXPECT_TRUE(QFile::exists(saved));
    EXPECT_FALSE(Dirty());

    // Hiding the toolbar forgets the path; another extension stays as typed.
    designer->put_ShowToolbar(VARIANT_FALSE);
    designer->put_ShowToolbar(VARIANT_TRUE);
    // The old pointer belongs to the toolbar that was just hidden.
    toolbar = impl->GetToolbar();
    EXPECT_TRUE(toolbar->GetFilePath().isEmpty());
    Dialogs().QueueFile(folder + QStringLiteral("/copy.rpt"));
    Press(kCmdSaveReport);
    EXPECT_EQ(Dialogs().Requests().size(), 3u);
    EXPECT_EQ(toolbar->GetFilePath(), folder + QStringLiteral("/copy.rpt"));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/copy.rpt")));
}

TEST_F(DesignerToolbarTest, FailedSaveShowsAMessageAndKeepsTheEditsMarked)
{
    Edit();
    // The folders in this path do not exist and saving does not create them, so the write fails.
    const QString unwritable = folder + QStringLiteral("/missing/folder/report.kxf");
    Dialogs().QueueFile(unwritable);
    Press(kCmdSaveReport);
    ASSERT_EQ(Boxes().Shown().size(), 1);
    EXPECT_TRUE(Boxes().Last()->text.contains(unwritable));
    EXPECT_TRUE(Boxes().Last()->flags & KXPlatform::MB_ICONERROR);
    EXPECT_TRUE(Dirty());
    // The path is kept only after a successful save. Otherwise the next press would write to the
    // failed path again without asking.
    EXPECT_TRUE(toolbar->GetFilePath().isEmpty());
    // The next save asks again.
    Press(kCmdSaveReport);
    EXPECT_EQ(Dialogs().Requests().size(), 2u);
}

TEST_F(DesignerToolbarTest, PathsLongerThan260CharactersAreKeptWhole)
{
    QString deep = folder;
    // Five folder names of 60 characters plus their slashes add 305 characters, well past the 260
    // of the classic Windows path limit, while no single name is too long for common file systems.
    for (int i = 0; i < 5; ++i)
        deep += u'/' + QString(60, QChar(u'a' + i));
    ASSERT_TRUE(QDir().mkpath(deep));
    const QString path = deep + QStringLiteral("/a-report-with-a-long-name");
    ASSERT_GT(path.size(), 300);
    Edit();
    Dialogs().QueueFile(path);
    Press(kCmdSaveReport);
    EXPECT_EQ(toolbar->GetFilePath(), path + QStringLiteral(".kxf"));
    ASSERT_TRUE(QFile::exists(path + QStringLiteral(".kxf")));

    // Another report is loaded in between, so that seeing "Sales" again can only come from reading
    // the long path. The save cleared the change mark, so neither open has to ask about edits.
    Dialogs().QueueFile(WriteReport(QStringLiteral("other.kxf"), QStringLiteral("Other")));
    Press(kCmdOpenReport);
    // Looks the controls up again after the load, before staticBox is read.
    Find();
    EXPECT_EQ(staticBox->GetText(), QStringLiteral("Other"));
    Dialogs().QueueFile(path + QStringLiteral(".kxf"));
    Press(kCmdOpenReport);
    Find();
    EXPECT_EQ(staticBox->GetText(), QStringLiteral("Sales"));
    EXPECT_EQ(toolbar->GetFilePath(), path + QStringLiteral(".kxf"));
}

TEST_F(DesignerToolbarTest, OpenLoadsThroughTheEngineReportUnlessTheHostTakesItOver)
{
    const QString other = WriteReport(QStringLiteral("other.kxf"), QStringLiteral("Other"));
    sink->handler = [&](DISPID id) {
        if (id == kOpen)
            designer->put_DefaultAction(VARIANT_FALSE);
    };
    Press(kCmdOpenReport);
    EXPECT_EQ(sink->Count(kOpen), 1);
    EXPECT_TRUE(Dialogs().Requests().empty());
    sink->handler = nullptr;

    // A cancelled dialog and a file that is no report change nothing.
    Press(kCmdOpenReport);
    ASSERT_EQ(Dialogs().Requests().size(), 1u);
    EXPECT_EQ(Dialogs().Last()->kind, Kind::Open);
    EXPECT_EQ(Dialogs().Last()->file.lpstrFilter, ReportFilter());
    const QString broken = folder + QStringLiteral("/broken.kxf");
    {
        // The inner block closes the file, and so writes its content out, before the designer
        // opens it.
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<not a report");
    }
    Dialogs().QueueFile(broken);
    Press(kCmdOpenReport);
    // Read without a new Find(), since a failed load must leave the current report and its
    // controls in place.
    EXPECT_EQ(staticBox->GetText(), QStringLiteral("Sales"));
    EXPECT_TRUE(toolbar->GetFilePath().isEmpty());

    Dialogs().QueueFile(other);
    Press(kCmdOpenReport);
    Find();
    EXPECT_EQ(staticBox->GetText(), QStringLiteral("Other"));
    // Opening sets the path as saving does, so a later save goes to this file without a dialog.
    EXPECT_EQ(toolbar->GetFilePath(), other);
    EXPECT_EQ(toolbar->GetFileTitle(), QStringLiteral("other.kxf"));
    EXPECT_TRUE(Boxes().Shown().isEmpty()) << "nothing to discard, nothing asked";
}

TEST_F(DesignerToolbarTest, OpenAsksBeforeDiscardingUnsavedEdits)
{
    const QString other = WriteReport(QStringLiteral("other.kxf"), QStringLiteral("Other"));
    Edit();
    // The answer is queued first because the box appears and is answered during the click.
    Boxes().QueueAnswer(KXPlatform::IDCANCEL);
    Press(kCmdOpenReport);
    ASSERT_EQ(Boxes().Shown().size(), 1);
    EXPECT_EQ(Boxes().Last()->text, KXReuse::GetResString(kStrDiscardEdits));
    // The question comes before the file dialog, so cancelling it means no file is asked for.
    EXPECT_TRUE(Dialogs().Requests().empty());
    EXPECT_TRUE(Dirty());

    Boxes().QueueAnswer(KXPlatform::IDOK);
    Dialogs().QueueFile(other);
    Press(kCmdOpenReport);
    // The record of shown boxes keeps growing, so 2 means one question for each press.
    EXPECT_EQ(Boxes().Shown().size(), 2);
    Find();
    EXPECT_EQ(staticBox->GetText(), QStringLiteral("Other"));
    // The loaded report starts unchanged, and the discarded edit leaves no mark on it.
    EXPECT_FALSE(Dirty());
}

} // namespace
