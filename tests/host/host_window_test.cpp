// The demo host as a user meets it: its window made as kxhost makes it, the
// designer created by ProgID inside it, menus triggered, controls drawn with
// real mouse and key events, and its dialogs answered through the scriptable
// services.
#include "host_window.h"

#include "model/band_cell.h"
#include "model/control.h"
#include "model/barcode.h"
#include "model/chart.h"
#include "model/report_footer.h"
#include "model/report_header.h"
#include "model/static_box.h"
#include "platform/win/common_dialogs.h"
#include "platform/win/message_box.h"
#include "tests/support/test_environment.h"
#include "workspace/designer_toolbar_wnd.h"

#include "kx/designer_enums.h"
#include "kx/engine/engine.h"

#include <QApplication>
#include <QDockWidget>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

// Failures show texts as texts.
void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

using namespace KXDesign;
using KXPlatform::IDCANCEL;
using KXPlatform::IDNO;
using KXPlatform::IDYES;
using Kind = KXPlatform::CScriptableCommonDialogService::Kind;

namespace {

// Start passes one of these to the window. SetUp uses the English one, so the tests compare
// English texts unless they switch; the language test restarts with the Chinese one.
const QLocale kEnglish(QLocale::English, QLocale::UnitedKingdom);
const QLocale kChinese(QLocale::Chinese, QLocale::China);

// A report header holding a static box and a field box.
void WriteReport(const QString& path)
{
    // An ASSERT macro returns only from the function it stands in, and only from a void one. The
    // helpers that use it are therefore void, and their caller carries on after a failure.
    ComPtr<KXEngine::IEngineReport> report;
    ASSERT_EQ(KXEngine::CreateEngineReport(report.GetAddressOf()), S_OK);
    ComPtr<KXEngine::IEngineCollection> sections;
    ASSERT_EQ(report->GetCollection(u"Sections", sections.GetAddressOf()), S_OK);
    ComPtr<KXEngine::IEngineObject> header;
    ASSERT_EQ(sections->AddOfClass(u"ReportHeader", header.GetAddressOf()), S_OK);
    header->PutDouble(u"Height", 5);
    ComPtr<KXEngine::IEngineCollection> controls;
    ASSERT_EQ(header->GetCollection(u"Controls", controls.GetAddressOf()), S_OK);
    // Types 1 and 4 are a static box and a field box. With the sums below, the first spans 1 to 4
    // across and starts at 0.7; the second spans 9 to 12 and starts at 1.5. The gap matters:
    // aligning needs different left edges, and Empty needs free space under the first box in a
    // header 5 high.
    const struct {
        LONG type;
        const char16_t* name;
        double left;
    } boxes[] = {{1, u"StaticBox1", 1}, {4, u"FieldBox1", 9}};
    for (const auto& box : boxes) {
        ComPtr<KXEngine::IEngineObject> control;
        ASSERT_EQ(controls->AddControl(box.type, control.GetAddressOf()), S_OK);
        control->PutText(u"Name", box.name);
        control->PutDouble(u"Left", box.left);
        control->PutDouble(u"Top", 0.6 + box.left / 10);
        control->PutDouble(u"Width", 3);
        control->PutDouble(u"Height", 0.8);
    }
    // SaveToFile reports twice, by its HRESULT and by this flag, so both are checked before a test
    // relies on the file.
    VARIANT_BOOL saved = VARIANT_FALSE;
    ASSERT_EQ(report->SaveToFile(CComBSTR(path), &saved), S_OK);
    ASSERT_EQ(saved, VARIANT_TRUE);
}

// A file that cannot be opened reads as empty, just like an empty file, so tests that care whether
// a file is there ask QFile::exists as well.
QByteArray Bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Searches all descendants, not the parent itself, and picks the first whose C++ type fits, so the
// widget needs no object name. Null means that no such window exists at the moment.
template <class T>
T* FindWindow(QWidget* parent)
{
    for (QWidget* child : parent->findChildren<QWidget*>())
        if (auto* found = dynamic_cast<T*>(child))
            return found;
    return nullptr;
}

// Takes its own copy, because remove changes the string in place. "&File" becomes "File", so the
// tests do not depend on where the shortcut marks sit in English texts.
QString Plain(QString text) { return text.remove(u'&'); }

// The texts of a menu's items, separators left out.
std::vector<QString> Texts(const QMenu* menu)
{
    std::vector<QString> texts;
    for (const QAction* action : menu->actions())
        if (!action->isSeparator())
            texts.push_back(Plain(action->text()));
    return texts;
}

// Gives each test a fresh report on disk and a shown window with that report open. The tests act
// through Trigger, Click and Key, then read the result from the designer, the model, the files and
// the recorded dialogs.
class HostWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Goes before the window is made. The tests count message boxes and dialog requests from
        // zero, so nothing recorded or queued by an earlier test may remain.
        KXTest::ResetScriptableServices();
        folder = KXTest::TempDir();
        path = folder + QStringLiteral("/orders.kxf");
        WriteReport(path);
        Start(kEnglish);
    }
    // The borrowed pointers designer, header and cell must not be used once the window is gone.
    void TearDown() override { host.reset(); }

    void Start(const QLocale& locale)
    {
        // Without this reset, make_unique would build the second window before the assignment
        // destroyed the first, and both would exist for a while.
        host.reset();
        host = std::make_unique<CHostWindow>(locale);
        ASSERT_TRUE(host->StartDesigner());
        ASSERT_TRUE(host->OpenReport(path));
        host->show();
        // Mouse and key events are sent to the native window, so it has to be on screen before the
        // first of them.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
        host->activateWindow();
        Settle();
        // Taken anew on each start, because the pointer from a previous window died with it.
        designer = host->Designer();
        Find();
    }
    // Call this after a report has been opened and before header, cell, Edit or Empty is used
    // again, as they would otherwise work on the windows of the previous report. It expects
    // exactly two controls, so it suits the report from WriteReport and copies of it.
    void Find()
    {
        header = FindWindow<CDSReportHeader>(host.get());
        ASSERT_NE(header, nullptr);
        cell = header->GetCell(0);
        ASSERT_NE(cell, nullptr);
        ASSERT_EQ(cell->GetControlCount(), 2);
    }
    // Handles the events pending now, so that repaints and posted updates are done before a check.
    // It does not wait for anything that happens later.
    static void Settle() { QApplication::processEvents(); }

    // Looks up object names, not visible texts, so the same name still works after the language
    // has changed. The search goes into submenus, and an unknown name gives null.
    QMenu* Menu(const char* name) const { return host->findChild<QMenu*>(QString::fromLatin1(name)); }
    QAction* Action(const char* name) const { return host->findChild<QAction*>(QString::fromLatin1(name)); }
    // Queue the answers to message boxes and file dialogs before calling this, because the command
    // asks for them while it runs. Triggering a disabled action does nothing, so the checks that
    // follow must look at the effect.
    void Trigger(const char* name)
    {
        QAction* action = Action(name);
        ASSERT_NE(action, nullptr) << name;
        action->trigger();
        Settle();
    }
    // The item of a menu that runs a designer action.
    static QAction* ForAction(const QMenu* menu, LONG code)
    {
        // Searches children instead of the menu's own list, so an item of the text alignment
        // submenu is found through the format menu too. Separators and submenu openers are left
        // out because an action without data reads as code 0.
        for (QAction* action : menu->findChildren<QAction*>())
            if (!action->isSeparator() && action->data().toLongLong() == code && !action->menu())
                return action;
        return nullptr;
    }

    // Events go to the top-level window, not straight to a widget. Qt then picks the receiver by
    // position or focus, as it does for a user, so a widget covered by another does not get the
    // click.
    QWindow* Top() const { return host->windowHandle(); }
    // The point is in the coordinates of w and is mapped to the window here. Callers can therefore
    // pass a point in the band or in a toolbar button alike.
    void Click(QWidget* w, QPoint at, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::mouseClick(Top(), Qt::LeftButton, m, w->mapTo(host.get(), at));
        Settle();
    }
    // The key reaches whatever has the focus in the window, so click the band first when the key
    // is meant for a control. Shortcuts such as Ctrl+S work this way as well.
    void Key(Qt::Key key, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::keyClick(Top(), key, m);
        Settle();
    }
    static QPoint Centre(const CDSControl* control)
    {
        // The rectangle is in the coordinates of the section, so the result goes with header in a
        // call to Click.
        const RECT r = control->GetSectionRect();
        return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // A point of the band that no control covers.
    QPoint Empty() const
    {
        // Counts from control 0, the static box: 4 pixels in from its left edge and 50 below it.
        // The field box starts much further right, so it does not cover this point.
        const RECT r = cell->GetControl(0)->GetSectionRect();
        return QPoint(r.left + 4, r.bottom + 50);
    }
    // One real edit: the static box moved one step right with the arrow key.
    // A click on it while it is selected would open its quick editor, so the
    // selection is cleared first.
    void Edit()
    {
        Click(header, Empty());
        Click(header, Centre(cell->GetControl(0)));
        Key(Qt::Key_Right);
        ASSERT_TRUE(Dirty());
    }
    bool Dirty() const
    {
        // Starts as false and the call's result is not looked at, so a call that writes nothing
        // reads as unchanged. Comparing with VARIANT_FALSE matters because the true value is -1,
        // not 1. Enabled and NativeUI work the same way.
        VARIANT_BOOL dirty = VARIANT_FALSE;
        designer->get_Dirty(&dirty);
        return dirty != VARIANT_FALSE;
    }
    // The index counts from zero within the selection. With the static box clicked and the field
    // box added with Ctrl, index 1 gives FieldBox1.
    QString SelectedName(LONG index = 0) const
    {
        CComBSTR name;
        designer->GetObjectName(index, &name);
        return name.ToQString();
    }
    bool Enabled(LONG code) const
    {
        VARIANT_BOOL enabled = VARIANT_FALSE;
        designer->IsActionEnabled(code, &enabled);
        return enabled != VARIANT_FALSE;
    }
    bool NativeUI() const
    {
        VARIANT_BOOL native = VARIANT_FALSE;
        designer->get_AsNativeUI(&native);
        return native != VARIANT_FALSE;
    }
    // Reads the first tree widget in the window. A missing or empty tree gives an empty text, so a
    // comparison fails with a message instead of crashing.
    QString ExplorerRoot() const
    {
        auto* tree = host->findChild<QTreeWidget*>();
        return tree && tree->topLevelItemCount() ? tree->topLevelItem(0)->text(0) : QString();
    }
    // The band's title strip as the band container draws it.
    QImage HeaderTitle() const
    {
        // The title lies outside the band's own widget, in the coordinates of its parent, so the
        // parent is grabbed. A fixed pixel format lets two strips be compared with == for equal
        // pixels.
        const RECT t = header->GetTitleRect();
        const QRect strip(t.left, t.top, t.right - t.left, t.bottom - t.top);
        return header->parentWidget()->grab(strip).toImage().convertToFormat(QImage::Format_RGB32);
    }

    // Holds the reports of the test, and is also what the tests expect as the starting folder of
    // the file dialogs.
    QString folder;
    QString path;
    std::unique_ptr<CHostWindow> host;
    // Borrowed from host: the fixture never releases it, and Start replaces it together with the
    // window.
    IKXDesigner* designer = nullptr;
    // This and cell belong to the open report's windows, so they are good only until another
    // report replaces it. Find sets both.
    CDSSection* header = nullptr;
    CDSBandCell* cell = nullptr;
};

TEST_F(HostWindowTest, InsertMenuDrawsEachControlTypeInTypeOrder)
{
    // Type 1 to 12, with the name the designer gives a new control of the type.
    const struct {
        // Entry i stands for type i + 1, so the order of the rows is part of what is tested.
        const char* text;
        const char* prefix;
    } expected[] = {
        {"Static box", "StaticBox"},     {"Shape box", "ShapeBox"},     {"System variable box", "SystemVarBox"},
        {"Field box", "FieldBox"},       {"Summary box", "SummaryBox"}, {"Rich text box", "RichTextBox"},
        {"Picture box", "PictureBox"},   {"Memo box", "MemoBox"},       {"Sub-report", "SubReport"},
        {"Line", "Line"},                {"Chart", "Chart"},            {"Barcode", "Barcode"},
    };
    const QList<QAction*> items = Menu("insert")->actions();
    // Must be an assertion that stops the test, since the loop indexes the list up to 11.
    ASSERT_EQ(items.size(), 12);
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(expected[i].text);
        QAction* item = items[i];
        EXPECT_EQ(Plain(item->text()), QString::fromLatin1(expected[i].text));
        EXPECT_TRUE(item->isEnabled());
        item->trigger();
        // The menu item only switches the designer into inserting; the click on the band then
        // creates the control. Checking the state in between tells a dead menu item from a failed
        // click.
        VARIANT_BOOL inserting = VARIANT_FALSE;
        designer->get_IsInsertingControl(&inserting);
        ASSERT_EQ(inserting, VARIANT_TRUE);
        Click(header, Empty());
        ASSERT_EQ(cell->GetControlCount(), 3);
        // The new control is left selected, so its name is the selected one. Trailing digits are
        // cut, as the number depends on the names in use: StaticBox2 would become StaticBox.
        QString name = SelectedName();
        while (!name.isEmpty() && name.back().isDigit())
            name.chop(1);
        EXPECT_EQ(name, QString::fromLatin1(expected[i].prefix));
        // Undo brings the band back to two controls, so that each pass starts alike and the count
        // of 3 above holds for all twelve types.
        ASSERT_EQ(designer->DoAction(kxdaEditUndo), S_OK);
        ASSERT_EQ(cell->GetControlCount(), 2);
    }

    // Nothing can be inserted in layout-only mode.
    Trigger("onlyLayout");
    for (QAction* item : items)
        EXPECT_FALSE(item->isEnabled()) << Plain(item->text()).toStdString();
}

TEST_F(HostWindowTest, FormatMenuReachesTheDesignerActionsAsTheyAreEnabled)
{
    // In menu order. The whole list is compared, so a missing, extra or moved item fails the test.
    const std::vector<LONG> layout = {
        kxdaFormatAlignLeft,          kxdaFormatAlignCenter,          kxdaFormatAlignRight,
        kxdaFormatAlignTop,           kxdaFormatAlignMiddle,          kxdaFormatAlignBottom,
        kxdaFormatSizeSameWidth,      kxdaFormatSizeSameHeight,       kxdaFormatSizeSameBoth,
        kxdaFormatSpaceEquallyHorizontal, kxdaFormatSpaceEquallyVertical, kxdaFormatOrderBringToFront,
        kxdaFormatOrderSendToBack,    kxdaFormatFontBold,             kxdaFormatFontItalic,
        kxdaFormatFontUnderline,
    };
    const std::vector<LONG> textAlign = {
        kxdaFormatTextAlignTopLeft,    kxdaFormatTextAlignTopCenter,    kxdaFormatTextAlignTopRight,
        kxdaFormatTextAlignMiddleLeft, kxdaFormatTextAlignMiddleCenter, kxdaFormatTextAlignMiddleRight,
        kxdaFormatTextAlignBottomLeft, kxdaFormatTextAlignBottomCenter, kxdaFormatTextAlignBottomRight,
    };
    QMenu* format = Menu("format");
    QMenu* align = Menu("textAlign");
    ASSERT_NE(format, nullptr);
    ASSERT_NE(align, nullptr);
    std::vector<LONG> codes;
    for (const QAction* action : format->actions())
        if (!action->isSeparator() && !action->menu())
            codes.push_back(LONG(action->data().toLongLong()));
    EXPECT_EQ(codes, layout);
    codes.clear();
    // Nothing is filtered here: a separator in this submenu would show up as code 0 and fail the
    // comparison.
    for (const QAction* action : align->actions())
        codes.push_back(LONG(action->data().toLongLong()));
    EXPECT_EQ(codes, textAlign);
    EXPECT_EQ(Texts(format).front(), QStringLiteral("Align left"));
    EXPECT_EQ(Texts(align).back(), QStringLiteral("Bottom right"));

    // 16 layout codes and 9 text alignments make 25, the number that the count for the band alone
    // must stay below.
    std::vector<LONG> all = layout;
    all.insert(all.end(), textAlign.begin(), textAlign.end());
    // Compares each item with the designer's own answer instead of a fixed table, and returns how
    // many items are enabled. It uses EXPECT and continue because an ASSERT cannot stand in a
    // function that returns a value.
    auto expectFollows = [&](const char* state) {
        SCOPED_TRACE(state);
        int enabled = 0;
        for (LONG code : all) {
            QAction* item = ForAction(format, code);
            EXPECT_NE(item, nullptr) << code;
            if (!item)
                continue;
            EXPECT_EQ(item->isEnabled(), Enabled(code)) << code;
            enabled += item->isEnabled();
        }
        return enabled;
    };
    // The band alone: no layout action applies.
    Click(header, Empty());
    // Selecting everything first makes the next click a real change of selection, so the items
    // have to follow it back to the disabled state.
    EXPECT_EQ(designer->DoAction(kxdaEditSelectAll), S_OK);
    Click(header, Empty());
    EXPECT_LT(expectFollows("band"), int(all.size()));
    EXPECT_FALSE(ForAction(format, kxdaFormatAlignLeft)->isEnabled());
    // Both boxes, the second added with Ctrl.
    CDSControl* first = cell->GetControl(0);
    CDSControl* second = cell->GetControl(1);
    Click(header, Centre(first));
    Click(header, Centre(second), Qt::ControlModifier);
    // Proves that Ctrl added the second box instead of replacing the selection; otherwise the
    // alignment below would have nothing to align.
    ASSERT_EQ(SelectedName(1), QStringLiteral("FieldBox1"));
    expectFollows("two boxes");
    QAction* alignLeft = ForAction(format, kxdaFormatAlignLeft);
    ASSERT_TRUE(alignLeft->isEnabled());
    // If the edges were equal already, the comparison after aligning would prove nothing.
    ASSERT_NE(first->GetBoundsRect().left, second->GetBoundsRect().left);
    alignLeft->trigger();
    Settle();
    EXPECT_EQ(first->GetBoundsRect().left, second->GetBoundsRect().left);
    EXPECT_TRUE(Dirty());
    expectFollows("after aligning");
}

TEST_F(HostWindowTest, NewOpenAndExitAskBeforeDiscardingEdits)
{
    // Both services keep their records for the whole test, so the counts below are running totals,
    // not counts per command.
    auto& boxes = KXTest::MessageBoxes();
    auto& dialogs = KXTest::CommonDialogs();
    EXPECT_EQ(host->windowTitle(), QStringLiteral("orders.kxf - Report designer host"));
    Edit();
    EXPECT_EQ(host->windowTitle(), QStringLiteral("orders.kxf* - Report designer host"));

    // Cancel keeps the edits and asks for no file.
    boxes.QueueAnswer(IDCANCEL);
    Trigger("open");
    ASSERT_EQ(boxes.Shown().size(), 1);
    EXPECT_EQ(boxes.Last()->text, QStringLiteral("Save the changes to \"orders.kxf\"?"));
    // The mask leaves only the set of buttons, so an icon flag does not affect the comparison.
    EXPECT_EQ(boxes.Last()->flags & KXPlatform::MB_TYPEMASK, KXPlatform::MB_YESNOCANCEL);
    EXPECT_TRUE(dialogs.Requests().empty());
    EXPECT_TRUE(Dirty());
    boxes.QueueAnswer(IDCANCEL);
    Trigger("new");
    EXPECT_TRUE(Dirty());
    boxes.QueueAnswer(IDCANCEL);
    // close returns false when the window refuses to close, which is how Cancel shows here.
    EXPECT_FALSE(host->close());
    EXPECT_TRUE(host->isVisible());
    // One question each for Open, New and closing.
    EXPECT_EQ(boxes.Shown().size(), 3);

    // No drops them: Open asks for the file and opens it, unchanged on disk.
    const QByteArray before = Bytes(path);
    // Two answers are queued for one command: No goes to the question about the edits, then the
    // path goes to the file dialog.
    boxes.QueueAnswer(IDNO);
    dialogs.QueueFile(path);
    Trigger("open");
    ASSERT_EQ(dialogs.Requests().size(), 1);
    EXPECT_EQ(dialogs.Last()->kind, Kind::Open);
    EXPECT_EQ(dialogs.Last()->file.lpstrInitialDir, folder);
    EXPECT_FALSE(Dirty());
    EXPECT_EQ(Bytes(path), before);
    EXPECT_EQ(host->windowTitle(), QStringLiteral("orders.kxf - Report designer host"));
    Find();

    // New without edits asks nothing.
    const size_t asked = boxes.Shown().size();
    Trigger("new");
    EXPECT_EQ(boxes.Shown().size(), asked);
    EXPECT_EQ(host->windowTitle(), QStringLiteral("Untitled - Report designer host"));
    // New has replaced the report, so the file is opened again and Find renews the pointers before
    // the next edit.
    ASSERT_TRUE(host->OpenReport(path));
    Settle();
    Find();

    // Yes saves into the file before the window closes.
    Edit();
    // Read before the window closes, to be compared with the position that comes back from the
    // file.
    const LONG moved = cell->GetControl(0)->GetBoundsRect().left;
    boxes.QueueAnswer(IDYES);
    Trigger("exit");
    EXPECT_FALSE(host->isVisible());
    EXPECT_EQ(boxes.Shown().size(), asked + 1);
    EXPECT_NE(Bytes(path), before);
    EXPECT_FALSE(Dirty());
    // Exit hides the window but the fixture still owns it, so it can load the saved file again.
    // The box being at its moved position shows that the edit itself was written, not just that
    // the bytes differ.
    ASSERT_TRUE(host->OpenReport(path));
    Settle();
    Find();
    EXPECT_EQ(cell->GetControl(0)->GetBoundsRect().left, moved);
}

TEST_F(HostWindowTest, SaveNeverWritesTheSampleAndTheTitleFollowsTheFile)
{
    auto& boxes = KXTest::MessageBoxes();
    auto& dialogs = KXTest::CommonDialogs();
    // A copy in the test's folder plays the sample here, so a failure of this test cannot damage
    // the real one.
    const QString sample = folder + QStringLiteral("/sample.kxf");
    ASSERT_TRUE(QFile::copy(path, sample));
    const QByteArray original = Bytes(sample);
    host->SetSampleReport(sample);
    ASSERT_TRUE(host->OpenReport(sample));
    Settle();
    Find();
    Edit();
    EXPECT_EQ(host->windowTitle(), QStringLiteral("sample.kxf* - Report designer host"));

    // The first Save asks for a name, away from the sample's folder; a
    // cancelled dialog saves nothing.
    Key(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(dialogs.Requests().size(), 1);
    EXPECT_EQ(dialogs.Last()->kind, Kind::Save);
    EXPECT_EQ(dialogs.Last()->file.lpstrFile, QStringLiteral("sample.kxf"));
    EXPECT_NE(dialogs.Last()->file.lpstrInitialDir, folder);
    EXPECT_TRUE(Dirty());
    EXPECT_EQ(Bytes(sample), original);

    // The sample's own path is refused with a message.
    dialogs.QueueFile(sample);
    Trigger("save");
    ASSERT_EQ(boxes.Shown().size(), 1);
    EXPECT_TRUE(boxes.Last()->text.contains(QStringLiteral("is the sample report")));
    EXPECT_EQ(Bytes(sample), original);
    EXPECT_TRUE(Dirty());

    const QString copy = folder + QStringLiteral("/copy.kxf");
    dialogs.QueueFile(copy);
    Trigger("save");
    // The cancelled, the refused and the accepted dialog make three. The count stays at three when
    // the copy is saved again below.
    EXPECT_EQ(dialogs.Requests().size(), 3);
    EXPECT_TRUE(QFile::exists(copy));
    EXPECT_EQ(Bytes(sample), original);
    EXPECT_FALSE(Dirty());
    EXPECT_EQ(host->windowTitle(), QStringLiteral("copy.kxf - Report designer host"));

    // From now on Save writes the copy without asking.
    const QByteArray saved = Bytes(copy);
    Edit();
    EXPECT_EQ(host->windowTitle(), QStringLiteral("copy.kxf* - Report designer host"));
    Trigger("save");
    EXPECT_EQ(dialogs.Requests().size(), 3);
    EXPECT_NE(Bytes(copy), saved);
    EXPECT_EQ(host->windowTitle(), QStringLiteral("copy.kxf - Report designer host"));

    // Save as asks again and retitles.
    const QString other = folder + QStringLiteral("/other.kxf");
    dialogs.QueueFile(other);
    Trigger("saveAs");
    // The current file is now the copy, so its own folder is offered, unlike for the sample.
    EXPECT_EQ(dialogs.Last()->file.lpstrInitialDir, folder);
    EXPECT_TRUE(QFile::exists(other));
    EXPECT_EQ(host->windowTitle(), QStringLiteral("other.kxf - Report designer host"));
    EXPECT_EQ(Bytes(sample), original);
}

TEST_F(HostWindowTest, FilesThatCannotBeReadOrWrittenLoseNothing)
{
    auto& boxes = KXTest::MessageBoxes();
    auto& dialogs = KXTest::CommonDialogs();
    const QString broken = folder + QStringLiteral("/broken.kxf");
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a report");
    // Closing writes the buffered text to disk before the host reads the file.
    file.close();

    dialogs.QueueFile(broken);
    Trigger("open");
    ASSERT_EQ(boxes.Shown().size(), 1);
    EXPECT_EQ(boxes.Last()->text, QStringLiteral("Cannot open \"%1\"; the current report stays.").arg(broken));
    EXPECT_EQ(host->windowTitle(), QStringLiteral("orders.kxf - Report designer host"));
    // Find is deliberately not called: the same address means that the band of the old report was
    // kept, not built again.
    EXPECT_EQ(FindWindow<CDSReportHeader>(host.get()), header);

    // A failed save keeps the edits marked, so that Exit still asks.
    Edit();
    // The folder does not exist, so the file cannot be created there.
    const QString nowhere = folder + QStringLiteral("/missing/orders.kxf");
    dialogs.QueueFile(nowhere);
    Trigger("saveAs");
    ASSERT_EQ(boxes.Shown().size(), 2);
    EXPECT_EQ(boxes.Last()->text, QStringLiteral("Cannot save \"%1\".").arg(nowhere));
    EXPECT_FALSE(QFile::exists(nowhere));
    EXPECT_TRUE(Dirty());
    EXPECT_EQ(host->windowTitle(), QStringLiteral("orders.kxf* - Report designer host"));
    boxes.QueueAnswer(IDCANCEL);
    EXPECT_FALSE(host->close());
    // The failed open, the failed save and the question on closing.
    EXPECT_EQ(boxes.Shown().size(), 3);
}

TEST_F(HostWindowTest, LanguageFollowsTheLocaleAndTheViewItem)
{
    const std::vector<QString> english = {QStringLiteral("File"), QStringLiteral("Edit"), QStringLiteral("Insert"),
                                          QStringLiteral("Format"), QStringLiteral("View")};
    const std::vector<QString> chinese = {QStringLiteral("文件(F)"), QStringLiteral("编辑(E)"), QStringLiteral("插入(I)"),
                                          QStringLiteral("格式(O)"), QStringLiteral("视图(V)")};
    // Reads the menu bar anew on each call, so one helper serves before and after a switch.
    auto menuTitles = [&] {
        std::vector<QString> titles;
        for (const QAction* action : host->menuBar()->actions())
            titles.push_back(Plain(action->text()));
        return titles;
    };

    EXPECT_FALSE(NativeUI());
    EXPECT_EQ(menuTitles(), english);
    EXPECT_EQ(ExplorerRoot(), QStringLiteral("Report"));
    EXPECT_FALSE(Action("chineseInterface")->isChecked());
    const QImage englishTitle = HeaderTitle();
    // Two empty images would compare equal, so the strip must have a real height before the
    // comparisons below mean anything.
    ASSERT_GT(englishTitle.height(), 10);

    // The View item switches the designer, its band titles and explorer, and the host's own texts.
    Trigger("chineseInterface");
    EXPECT_TRUE(NativeUI());
    EXPECT_EQ(menuTitles(), chinese);
    EXPECT_EQ(Texts(Menu("insert")).front(), QStringLiteral("静态框"));
    EXPECT_EQ(Texts(Menu("insert")).back(), QStringLiteral("条形码"));
    EXPECT_EQ(ExplorerRoot(), QStringLiteral("报表主对象"));
    EXPECT_EQ(host->EventLog()->windowTitle(), QStringLiteral("事件日志"));
    EXPECT_EQ(host->windowTitle(), QStringLiteral("orders.kxf - 报表设计器宿主"));
    const QImage chineseTitle = HeaderTitle();
    EXPECT_NE(chineseTitle, englishTitle);
    Trigger("chineseInterface");
    EXPECT_FALSE(NativeUI());
    EXPECT_EQ(menuTitles(), english);
    EXPECT_EQ(ExplorerRoot(), QStringLiteral("Report"));
    // Switching back must give the same pixels as at the start, so nothing of the Chinese title
    // may remain.
    EXPECT_EQ(HeaderTitle(), englishTitle);

    // A Chinese locale starts in Chinese.
    Start(kChinese);
    EXPECT_TRUE(NativeUI());
    EXPECT_TRUE(Action("chineseInterface")->isChecked());
    EXPECT_EQ(menuTitles(), chinese);
    EXPECT_EQ(ExplorerRoot(), QStringLiteral("报表主对象"));
    EXPECT_EQ(HeaderTitle(), chineseTitle);
}

TEST_F(HostWindowTest, EventLogIsASmallDockThatCanBeHidden)
{
    QDockWidget* log = host->EventLog();
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(host->dockWidgetArea(log), Qt::BottomDockWidgetArea);
    EXPECT_TRUE(log->isVisible());
    // Together with the next check this keeps the height above 40 pixels and below a quarter of
    // the window.
    EXPECT_LT(log->height(), host->height() / 4);
    EXPECT_GT(log->height(), 40);
    EXPECT_TRUE(log->features() & QDockWidget::DockWidgetClosable);
    // This is the dock's own action, so the menu item stays in step when the dock is closed by its
    // button. Its text comes from the dock's title.
    QAction* toggle = log->toggleViewAction();
    EXPECT_TRUE(Menu("view")->actions().contains(toggle));
    EXPECT_EQ(Plain(toggle->text()), QStringLiteral("Event log"));
    // Measured while the log is shown, to prove that the designer gets the space when it is
    // hidden.
    const int designerHeight = host->centralWidget()->height();
    toggle->trigger();
    Settle();
    EXPECT_FALSE(log->isVisible());
    EXPECT_GT(host->centralWidget()->height(), designerHeight);
    toggle->trigger();
    Settle();
    EXPECT_TRUE(log->isVisible());
}

// The sample that kxhost opens by default shows the print date in its page
// header and the page number in its footer.
TEST(HostSampleTest, SystemVariableBoxesShowWhatTheirNamesSay)
{
    // Reads the sample through the engine alone, so no window or designer takes part.
    ComPtr<KXEngine::IEngineReport> report;
    ASSERT_EQ(KXEngine::CreateEngineReport(report.GetAddressOf()), S_OK);
    VARIANT_BOOL loaded = VARIANT_FALSE;
    ASSERT_EQ(report->LoadFromFile(CComBSTR(QStringLiteral(KX_SAMPLE_REPORT)), &loaded), S_OK);
    ASSERT_EQ(loaded, VARIANT_TRUE);
    ComPtr<KXEngine::IEngineCollection> sections;
    ASSERT_EQ(report->GetCollection(u"Sections", sections.GetAddressOf()), S_OK);
    LONG count = 0;
    sections->get_Count(&count);
    std::vector<std::pair<QString, LONG>> found;
    // These collections count from 1, so the last index is count itself.
    for (LONG i = 1; i <= count; ++i) {
        const CComVariant index(i);
        ComPtr<KXEngine::IEngineObject> section;
        ASSERT_EQ(sections->Item(&index, section.GetAddressOf()), S_OK);
        ComPtr<KXEngine::IEngineCollection> controls;
        // A section without a Controls collection is skipped, not counted as a failure.
        if (FAILED(section->GetCollection(u"Controls", controls.GetAddressOf())))
            continue;
        LONG n = 0;
        controls->get_Count(&n);
        for (LONG k = 1; k <= n; ++k) {
            const CComVariant at(k);
            ComPtr<KXEngine::IEngineObject> control;
            ASSERT_EQ(controls->Item(&at, control.GetAddressOf()), S_OK);
            LONG var = 0;
            // Compared with S_OK because a "no" may come back as another success code, which
            // FAILED would let through.
            if (control->HasProperty(u"SystemVar") != S_OK || FAILED(control->GetLong(u"SystemVar", &var)))
                continue;
            CComBSTR name;
            control->GetText(u"Name", &name);
            found.emplace_back(name.ToQString(), var);
        }
    }
    // 1 CurrentDateTime, 3 PageNumber, 2 PageCount.
    EXPECT_EQ(found, (std::vector<std::pair<QString, LONG>>{{QStringLiteral("PrintDate"), 1},
                                                              {QStringLiteral("PageNumber"), 3},
                                                              {QStringLiteral("PageCount"), 2}}));
}

// The sample shows a barcode in its report header and a chart of the cities'
// amounts in its report footer, painted as bars and as series-coloured bars.
TEST(HostSampleTest, ShowsABarcodeAndAChart)
{
    // This test does not use the fixture, so it has to clear the services itself.
    KXTest::ResetScriptableServices();
    CHostWindow host(QLocale(QLocale::English, QLocale::UnitedStates));
    ASSERT_TRUE(host.StartDesigner());
    ASSERT_TRUE(host.OpenReport(QStringLiteral(KX_SAMPLE_REPORT)));
    // The size has to leave both controls inside the window, because the picture is read at their
    // positions and the checks below insist on it.
    host.resize(1024, 768);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    QApplication::processEvents();
    auto* header = FindWindow<CDSReportHeader>(&host);
    auto* footer = FindWindow<CDSReportFooter>(&host);
    ASSERT_NE(header, nullptr);
    ASSERT_NE(footer, nullptr);
    CDSBarcode* barcode = nullptr;
    for (int i = 0; i < header->GetCell(0)->GetControlCount() && !barcode; ++i)
        barcode = dynamic_cast<CDSBarcode*>(header->GetCell(0)->GetControl(i));
    ASSERT_NE(barcode, nullptr);
    CDSChart* chart = nullptr;
    for (int i = 0; i < footer->GetCell(0)->GetControlCount() && !chart; ++i)
        chart = dynamic_cast<CDSChart*>(footer->GetCell(0)->GetControl(i));
    ASSERT_NE(chart, nullptr);
    EXPECT_TRUE(chart->HasSampleValues());
    EXPECT_EQ(chart->GetGroupLabel(0), QStringLiteral("北京"));

    // This format reads back as opaque pixels, so they can be compared directly with a colour from
    // qRgb.
    const QImage image = host.grab().toImage().convertToFormat(QImage::Format_RGB32);
    auto inHost = [&](CDSSection* section, const CDSControl* control) {
        const RECT r = control->GetSectionRect();
        // The right and bottom of a RECT lie just outside it, while a QRect made from two corners
        // includes both; hence the - 1. A RECT from 10 to 110 gives pixels 10 to 109, 100 wide.
        return QRect(section->mapTo(&host, QPoint(r.left, r.top)), section->mapTo(&host, QPoint(r.right - 1, r.bottom - 1)));
    };
    // Bars: many changes between ink and paper along a row near the top.
    const QRect bars = inHost(header, barcode);
    ASSERT_TRUE(image.rect().contains(bars));
    int changes = 0;
    // Starts one pixel in, because each pixel is compared with its left neighbour. A dark bar on
    // light paper gives two changes, so more than 40 changes need at least about 20 bars.
    for (int x = bars.left() + 1; x <= bars.right(); ++x)
        changes += (qGray(image.pixel(x, bars.top() + 4)) < 128) != (qGray(image.pixel(x - 1, bars.top() + 4)) < 128);
    EXPECT_GT(changes, 40);
    // The chart's two series colours.
    const QRect plot = inHost(footer, chart);
    ASSERT_TRUE(image.rect().contains(plot));
    for (int s = 0; s < 2; ++s) {
        const COLORREF c = chart->GetSeriesColor(s);
        // A COLORREF keeps red in its lowest byte, the reverse of QRgb. 0x00FF8000 is taken apart
        // as red 0, green 128 and blue 255.
        const QRgb colour = qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
        int count = 0;
        for (int y = plot.top(); y <= plot.bottom(); ++y)
            for (int x = plot.left(); x <= plot.right(); ++x)
                count += image.pixel(x, y) == colour;
        // Only exact matches count, so blended edge pixels are left out; a thin line or a small
        // legend mark should not be enough.
        EXPECT_GT(count, 500) << s;
    }
}

} // namespace

// The designer's own toolbar is shown from the View menu, and its open and
// save buttons run the host's File commands, so that it never writes the
// build's sample either.
TEST_F(HostWindowTest, DesignerToolbarOpensAndSavesThroughTheFileCommands)
{
    auto& boxes = KXTest::MessageBoxes();
    auto& dialogs = KXTest::CommonDialogs();
    QAction* view = Action("toolbar");
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isChecked());
    auto* toolbar = FindWindow<CDesignerToolbarWnd>(host.get());
    ASSERT_NE(toolbar, nullptr);
    EXPECT_TRUE(toolbar->isVisible());
    Trigger("toolbar");
    // Null shows that the toolbar is no longer in the window at all, not merely hidden. The old
    // pointer is therefore dead, and it is looked up again after the second trigger.
    EXPECT_EQ(FindWindow<CDesignerToolbarWnd>(host.get()), nullptr);
    Trigger("toolbar");
    toolbar = FindWindow<CDesignerToolbarWnd>(host.get());
    ASSERT_NE(toolbar, nullptr);
    // Holds toolbar by reference and clicks the real button, so it follows the pointer if that is
    // set again. Its ASSERT leaves only this lambda.
    const auto press = [&](UINT command) {
        QWidget* button = toolbar->GetButtonWidget(command);
        ASSERT_NE(button, nullptr);
        Click(button, button->rect().center());
    };

    const QString sample = folder + QStringLiteral("/sample.kxf");
    ASSERT_TRUE(QFile::copy(path, sample));
    const QByteArray original = Bytes(sample);
    host->SetSampleReport(sample);
    ASSERT_TRUE(host->OpenReport(sample));
    Settle();
    Find();
    Edit();

    // Save: the host's own dialog and its refusal of the sample.
    dialogs.QueueFile(sample);
    press(kCmdSaveReport);
    ASSERT_EQ(dialogs.Requests().size(), 1u);
    EXPECT_EQ(dialogs.Last()->kind, Kind::Save);
    EXPECT_EQ(dialogs.Last()->file.lpstrDefExt, QStringLiteral("kxf"));
    ASSERT_EQ(boxes.Shown().size(), 1);
    EXPECT_TRUE(boxes.Last()->text.contains(QStringLiteral("is the sample report")));
    EXPECT_EQ(Bytes(sample), original);
    EXPECT_TRUE(Dirty());
    const QString copy = folder + QStringLiteral("/copy.kxf");
    dialogs.QueueFile(copy);
    press(kCmdSaveReport);
    EXPECT_TRUE(QFile::exists(copy));
    EXPECT_FALSE(Dirty());
    EXPECT_EQ(host->windowTitle(), QStringLiteral("copy.kxf - Report designer host"));
    EXPECT_TRUE(toolbar->GetFilePath().isEmpty()) << "the designer did not save by itself";

    // Open: the host asks about unsaved edits, then opens with its dialog.
    Edit();
    boxes.QueueAnswer(IDNO);
    dialogs.QueueFile(path);
    press(kCmdOpenReport);
    // The refusal of the sample and the question about the edits.
    EXPECT_EQ(boxes.Shown().size(), 2);
    EXPECT_EQ(dialogs.Last()->kind, Kind::Open);
    EXPECT_EQ(host->windowTitle(), QStringLiteral("orders.kxf - Report designer host"));
    EXPECT_FALSE(Dirty());
}

TEST_F(HostWindowTest, DoubleClickOnASelectedStaticBoxTypesItsText)
{
    auto* box = dynamic_cast<CDSStaticBox*>(cell->GetControl(0));
    ASSERT_NE(box, nullptr);
    // Clears the selection, so that the next click only selects the box and the double click then
    // meets a selected one.
    Click(header, Empty());
    Click(header, Centre(box));
    QTest::mouseDClick(Top(), Qt::LeftButton, Qt::NoModifier, header->mapTo(host.get(), Centre(box)));
    Settle();
    // Puts the caret behind the existing text, so that the typed characters are added to it
    // instead of replacing it.
    Key(Qt::Key_End);
    for (const char c : std::string(" total"))
        QTest::keyClick(Top(), c);
    // Return ends the editing, after which the new text is expected in the control.
    Key(Qt::Key_Return);
    // Only the ending is compared, because WriteReport sets no text for the box.
    EXPECT_TRUE(box->GetText().endsWith(QStringLiteral(" total")));
    EXPECT_TRUE(Dirty());
    EXPECT_TRUE(host->windowTitle().startsWith(QStringLiteral("orders.kxf*")));
}
