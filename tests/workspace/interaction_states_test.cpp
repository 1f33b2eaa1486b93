/*
 * Drives the designer's mouse and keyboard states end to end: synthetic Qt mouse events go to a
 * real section window, keys go to the controller, and the results are read back from bounds,
 * selection, feedback shapes, cursors, menus and the undo count. A fixture builds one blank report
 * with a report header section whose first cell holds the controls, and the helpers at the top
 * turn points into events and menus into text lines. Expected numbers are plain pixels because the
 * fixture turns the grid off; tests that need snapping turn it on again. A gesture has to run
 * press, move, release, since the states keep what was pressed between events. The states switch
 * with the selection, so many tests first select something to get into the state they want.
 */
#include "editing/undo_manager.h"
#include "model/band_cell.h"
#include "model/control.h"
#include "model/page_header.h"
#include "model/report.h"
#include "model/report_header.h"
#include "model/section.h"
#include "model/selection_set.h"
#include "platform/win/cursors.h"
#include "platform/win/feedback_overlay.h"
#include "platform/win/popup_menu.h"
#include "platform/win/system_metrics.h"
#include "tests/support/test_environment.h"
#include "toolkit/kx_window_base.h"
#include "workspace/band_container_wnd.h"
#include "workspace/creating_state.h"
#include "workspace/design_controller.h"
#include "workspace/drag_tracker.h"
#include "workspace/kx_designer.h"
#include "workspace/layout_state_base.h"
#include "workspace/selected_state.h"
#include "workspace/usual_state.h"

#include "kx/engine/engine.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

using namespace KXDesign;
using namespace KXPlatform;

namespace {

// The band container as the sections see it, over a real window.
class TestContainer : public QWidget, public IDesignViewHost, public IBandContainer {
public:
    // The layout, repaint and tooltip callbacks are empty: the tests read results from the model
    // and the feedback overlay, so nothing has to be redrawn or rebuilt here.
    void DestroyBandWindows() override {}
    void RebuildBandWindows() override {}
    void RepaintBandWindows() override {}
    void InvalidateBandContainer(bool) override {}
    // The interface asks for a mutable window from a const method, hence the cast; the container
    // is its own window.
    QWidget* GetContainerWindow() const override { return const_cast<TestContainer*>(this); }
    void RelayoutBands() override {}
    void InvalidateContainerRect(const RECT&, bool) override {}
    void InvalidateContainer(bool) override {}
    // True tells the caller that no open edit stands in the way, so a press can go on to select or
    // drag.
    bool CommitPendingEdit() override { return true; }
    // Focus is kept as a flag instead of being asked of Qt, so HasFocus does not depend on whether
    // the desktop really activates the test window.
    void TakeFocus() override { focused = true; }
    bool HasFocus() const override { return focused; }
    void OnContainerButtonDown(int, UINT, int, int) override {}
    void OnContainerSetCursor(int, int) override {}
    CDSObject* GetHoveredObject() const override { return nullptr; }
    void SetHoveredObject(CDSObject*) override {}
    void ShowObjectTooltip() override {}
    void HideObjectTooltip() override {}
    void CancelObjectTooltip() override {}
    bool focused = false;
};

// A control that counts the editing calls the states make on it.
class ProbeControl : public CDSControl {
public:
    using CDSControl::CDSControl;
    // Neither override calls the base class, so a test sees that an edit was requested without an
    // editor opening.
    void BeginQuickEdit() override { ++quickEdits; }
    void EditAction() override { ++editActions; }
    int quickEdits = 0;
    int editActions = 0;
};

// Builds one left-button event and delivers it to the window before returning, so a test can check
// the state right after the call.
void Mouse(QWidget* window, QEvent::Type type, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // Qt reports the button that changed apart from the buttons held. A move changes none but
    // holds left; a release changes left and holds none. With the held button missing, a move
    // would look like hovering, not dragging.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent event(type, QPointF(at), QPointF(window->mapToGlobal(at)), button, held, modifiers);
    // sendEvent is synchronous and does not take ownership, which is why the event can live on the
    // stack.
    QApplication::sendEvent(window, &event);
}

void Press(QWidget* w, QPoint at, Qt::KeyboardModifiers m = Qt::NoModifier) { Mouse(w, QEvent::MouseButtonPress, at, m); }
void MoveTo(QWidget* w, QPoint at, Qt::KeyboardModifiers m = Qt::NoModifier) { Mouse(w, QEvent::MouseMove, at, m); }
void Release(QWidget* w, QPoint at, Qt::KeyboardModifiers m = Qt::NoModifier) { Mouse(w, QEvent::MouseButtonRelease, at, m); }
// Runs a whole gesture with the same modifiers throughout. The ends must lie far enough apart to
// leave the drag rectangle, or the gesture counts as a click.
void Drag(QWidget* w, QPoint from, QPoint to, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    Press(w, from, m);
    // The stop halfway gives the state one move to start the drag and a later one to track it.
    // From (20,20) to (30,20) it falls on (25,20), already past the threshold.
    MoveTo(w, (from + to) / 2, m);
    MoveTo(w, to, m);
    Release(w, to, m);
}

// RECT is a plain struct without a comparison operator, so the edges are compared one by one.
bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Prints the edges as (left,top,right,bottom) for the messages of failed checks.
std::string Text(const RECT& r)
{
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

// The exclusive-or frame a tracked rectangle shows as.
FeedbackShape FrameOf(const RECT& r) { return FeedbackShape::MakeRectangle(RECT{r.left, r.top, r.right + 1, r.bottom + 1}); }

// A menu flattened to "id text" lines, submenus indented, separators "-".
void Flatten(const PopupMenu& menu, const QString& indent, QStringList& out)
{
    // Walks the items in menu order, so comparing the lists checks order and nesting as well as
    // ids and texts.
    for (const MenuItem& item : menu.Items()) {
        if (item.separator)
            out << indent + "-";
        else if (item.popup) {
            // A submenu title is written without an id, and its items follow with two more spaces
            // of indent. An item two levels down therefore starts with four spaces.
            out << indent + item.text;
            Flatten(item.submenu, indent + "  ", out);
        } else
            out << indent + QString::number(item.id) + " " + item.text;
    }
}

// The lines shared by the menus under test, in display order, which is not id order: 10008 comes
// second. Tests for richer menus append their own lines to a copy of this list.
QStringList CommonMenu()
{
    return {QStringLiteral(u"插入(&I)"),
            QStringLiteral(u"  部件框(&C)"),
            QStringLiteral(u"    10001 静态框(&T)"),
            QStringLiteral(u"    10008 综合文字框(&M)"),
            QStringLiteral(u"    10003 系统变量框(&V)"),
            QStringLiteral(u"    10004 字段框(&F)"),
            QStringLiteral(u"    10005 统计框(&U)"),
            QStringLiteral(u"    10006 RTF文本框(&R)"),
            QStringLiteral(u"    10007 图像框(&P)"),
            QStringLiteral(u"    10010 线段(&L)"),
            QStringLiteral(u"    10009 子报表(&R)"),
            QStringLiteral(u"  报表节(&S)"),
            QStringLiteral(u"    403 页眉(&F)"),
            QStringLiteral(u"    404 页脚(&H)"),
            QStringLiteral(u"    -"),
            QStringLiteral(u"    401 报表头(&B)"),
            QStringLiteral(u"    402 报表尾(&L)"),
            QStringLiteral(u"    -"),
            QStringLiteral(u"    405 明细网格(&D)"),
            QStringLiteral(u"  -"),
            QStringLiteral(u"  407 字段(&F)"),
            QStringLiteral(u"  408 列(&C)"),
            QStringLiteral(u"  406 分组(&G)"),
            QStringLiteral(u"  409 参数(&P)"),
            QStringLiteral(u"-"),
            QStringLiteral(u"104 粘贴(&P)"),
            QStringLiteral(u"105 复制(&C)"),
            QStringLiteral(u"103 剪切(&T)"),
            QStringLiteral(u"106 删除(&D)")};
}

// Holds a designer with a blank report and one visible report header section, 700 by 200 pixels.
// Mouse points in the tests are in that section window's coordinates.
class InteractionStatesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes first so that what an earlier test left in the shared services cannot reach the
        // designer made on the next line.
        KXTest::ResetScriptableServices();
        designer = std::make_unique<CKXDesigner>();
        KXEngine::CreateEngineReport(blank.GetAddressOf());
        designer->LoadDesign(blank.Get());
        report = designer->GetReport();
        // The host is attached before the section window is created inside the same container
        // below.
        designer->SetViewHost(&container);
        designer->EnableAllOptions();
        designer->EnableAllPublished();
        container.resize(900, 700);
        container.show();
        // Fixes the page at 794 pixels with 76 on each side, which leaves 794 - 76 - 76 = 642
        // between the margins, so the layout does not hang on default paper settings.
        report->PaperWidth().SetPixelsX(794, *report);
        report->LeftMargin().SetPixelsX(76, *report);
        report->RightMargin().SetPixelsX(76, *report);
        // With the grid off, a drag by 5 pixels moves a control by exactly 5, and tests can state
        // literal coordinates.
        report->SetAlignToGrid(false);
        header = static_cast<CDSSection*>(report->AddReportHeader());
        header->SetHeightInPixels(200);
        // A failed assertion here stops the setup and keeps the test body from running, but
        // TearDown still runs.
        ASSERT_TRUE(header->CreateSectionWindow(&container));
        header->LayoutCells(false);
        header->setGeometry(0, 0, 700, 200);
        cell = header->GetCell(0);
        ASSERT_NE(cell, nullptr);
        // These three pointers are borrowed from the designer and the controller; the fixture
        // never deletes them.
        controller = designer->GetController();
        undo = controller->GetUndoManager();
        selection = controller->GetSelectionSet();
    }
    void TearDown() override
    {
        // The hooks are set through a free function and outlast the test object. One test installs
        // a lambda that refers to its own local variables, so the saved hooks must be back before
        // another test runs.
        SetLayoutStateHooks(savedHooks);
        // The window goes while the container and the report are both still alive; the host is
        // detached after that, before the members are destroyed.
        header->DestroySectionWindow();
        designer->SetViewHost(nullptr);
    }
    // Creates the control straight in the cell, without the creating state. This adds no undo
    // step, so a test that adds two controls can still expect a count of 0.
    CDSControl* Add(const RECT& bounds, int16_t type = 1)
    {
        CDSControl* control = cell->CreateControl(type, true);
        control->SetBoundsRect(bounds);
        return control;
    }
    ProbeControl* AddProbe(const RECT& bounds)
    {
        // The cell takes the control over through the unique_ptr; the returned pointer is for
        // looking at the counters and must not be deleted.
        auto* probe = static_cast<ProbeControl*>(cell->AppendControl(std::make_unique<ProbeControl>(cell, int16_t(1))));
        probe->SetBoundsRect(bounds);
        return probe;
    }
    std::vector<CDSObject*> Selected() const { return selection->Objects(); }
    // Reads the shapes drawn over the report header window; feedback over another section would
    // not show up here.
    QList<FeedbackShape> Feedback() const { return FeedbackOverlay::Shapes(header); }
    int CursorAt(int x, int y)
    {
        // Asks the section directly for its cursor instead of moving the real pointer, then maps
        // the Qt shape back to a Windows cursor id for the comparison.
        header->OnSetCursor(x, y);
        return CursorIdOf(header->cursor().shape());
    }
    // Fills a menu from whichever state is current and never pops it up, so no test blocks on a
    // modal menu.
    QStringList MenuOfCurrentState()
    {
        PopupMenu menu;
        controller->GetCurrentState()->FillContextMenu(menu);
        QStringList lines;
        Flatten(menu, QString(), lines);
        return lines;
    }

    // Members are destroyed in reverse order, so the container, declared first, outlives the
    // designer that was given a pointer to it.
    TestContainer container;
    // The ruler-mark observer of one test replaces the product's for that test only.
    const LayoutStateHooks savedHooks = GetLayoutStateHooks();
    ComPtr<KXEngine::IEngineReport> blank;
    std::unique_ptr<CKXDesigner> designer;
    CDSReport* report = nullptr;
    CDSSection* header = nullptr;
    CDSBandCell* cell = nullptr;
    CDesignController* controller = nullptr;
    KXUndoRedo::CUndoManager* undo = nullptr;
    CSelectionSet* selection = nullptr;
};

// The casts check the concrete class behind each state kind, because other tests downcast with an
// unchecked static_cast. A fresh designer starts in the usual state.
TEST_F(InteractionStatesTest, ControllerMakesTheThreeStates)
{
    EXPECT_NE(dynamic_cast<CUsualState*>(controller->GetState(kStateUsual)), nullptr);
    EXPECT_NE(dynamic_cast<CCreatingState*>(controller->GetState(kStateCreating)), nullptr);
    EXPECT_NE(dynamic_cast<CSelectedState*>(controller->GetState(kStateSelected)), nullptr);
    EXPECT_EQ(controller->GetStateKind(), kStateUsual);
}

TEST_F(InteractionStatesTest, ClicksSelectAddAndToggle)
{
    CDSControl* a = Add({10, 10, 60, 30});
    CDSControl* b = Add({100, 10, 150, 30});
    Press(header, {20, 20});
    Release(header, {20, 20});
    EXPECT_EQ(Selected(), std::vector<CDSObject*>{a});
    EXPECT_EQ(controller->GetStateKind(), kStateSelected);

    // Ctrl adds to the selection, and the list keeps the order of the clicks: a, then b.
    Press(header, {110, 20}, Qt::ControlModifier);
    Release(header, {110, 20}, Qt::ControlModifier);
    EXPECT_EQ(Selected(), (std::vector<CDSObject*>{a, b}));
    EXPECT_EQ(selection->GetSelectionKind(), kxdssControlMulti);

    // A plain press inside the selection keeps it (a drag would move both).
    Press(header, {110, 20});
    Release(header, {110, 20});
    EXPECT_EQ(Selected().size(), 2u);

    // Shift on a control that is already selected takes it out and leaves the other one.
    Press(header, {20, 20}, Qt::ShiftModifier);
    Release(header, {20, 20}, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), std::vector<CDSObject*>{b});

    // With add, a press beside the controls keeps the selection.
    Press(header, {300, 100}, Qt::ControlModifier);
    Release(header, {300, 100}, Qt::ControlModifier);
    EXPECT_EQ(Selected(), std::vector<CDSObject*>{b});

    // A plain press on the empty area selects the section, not its cell, and that brings back the
    // usual state.
    Press(header, {300, 100});
    Release(header, {300, 100});
    EXPECT_EQ(Selected(), std::vector<CDSObject*>{header});
    EXPECT_EQ(selection->GetSelectionKind(), kxdssReportHeader);
    EXPECT_EQ(controller->GetStateKind(), kStateUsual);
    // None of the clicks changed the report, so the undo list is still empty.
    EXPECT_EQ(undo->GetCount(), 0);
}

TEST_F(InteractionStatesTest, DragStartsOnlyOutsideTheDragRectangle)
{
    EXPECT_EQ(GetSystemMetrics(SM_CXDRAG), 4);
    EXPECT_EQ(GetSystemMetrics(SM_CYDRAG), 4);
    // Sets the press point by hand, so the threshold can be probed without events. EndTrack clears
    // it before the real gestures below.
    BeginTrack(*controller, cell, 50, 50);
    struct Case {
        int x, y;
        bool beyond;
    };
    // The 4 by 4 rectangle around 50 reaches from 48 up to but not including 52. So 48 and 51 are
    // inside while 47 and 52 are beyond, and leaving it on one axis is enough.
    const Case cases[] = {{50, 50, false}, {51, 51, false}, {48, 48, false}, {48, 51, false}, {52, 50, true},
                          {47, 50, true},  {50, 52, true},  {50, 47, true},  {53, 50, true},  {55, 50, true}};
    for (const Case& c : cases)
        EXPECT_EQ(IsBeyondDragThreshold(*controller, cell, c.x, c.y), c.beyond) << c.x << "," << c.y;
    // Without a cell the answer is false, even for a point as far away as (90,90).
    EXPECT_FALSE(IsBeyondDragThreshold(*controller, nullptr, 90, 90));
    EndTrack(*controller);

    // A 1-pixel wobble is a click; the control stays.
    CDSControl* a = Add({10, 10, 60, 30});
    a->Select(false);
    Press(header, {20, 20});
    MoveTo(header, {21, 21});
    EXPECT_FALSE(controller->IsDragging());
    Release(header, {21, 21});
    EXPECT_TRUE(SameRect(a->GetBoundsRect(), {10, 10, 60, 30}));
    EXPECT_EQ(undo->GetCount(), 0);

    // Three pixels start the drag.
    Press(header, {20, 20});
    MoveTo(header, {23, 20});
    EXPECT_TRUE(controller->IsDragging());
    // The distance counts from the press, not from where the drag began: 25 - 20 = 5, so the left
    // edge goes from 10 to 15.
    MoveTo(header, {25, 20});
    Release(header, {25, 20});
    EXPECT_FALSE(controller->IsDragging());
    EXPECT_TRUE(SameRect(a->GetBoundsRect(), {15, 10, 65, 30})) << Text(a->GetBoundsRect());
}

TEST_F(InteractionStatesTest, MarqueeSelectsExactlyWhatItTouches)
{
    CDSControl* inside = Add({20, 20, 40, 40});
    CDSControl* touching = Add({100, 20, 130, 40}); // grown by 1 it starts inside at x 99
    Add({101, 60, 130, 70});                         // grown by 1 it starts at the edge, x 100
    CDSControl* below = Add({50, 80, 70, 90});      // grown by 1 it starts inside at y 79
    // Grown by 1 it starts at y 80, which equals the marquee's bottom edge and so does not
    // overlap. It is the vertical twin of the control at x 101.
    Add({20, 81, 40, 90});

    // Usual state: the press on the empty cell selects it, the drag draws the marquee.
    Press(header, {5, 5});
    MoveTo(header, {60, 50});
    EXPECT_TRUE(controller->IsDragging());
    // The tracked frame runs from the press point to the current point; the next move must replace
    // it, not add a second shape.
    EXPECT_EQ(Feedback(), QList<FeedbackShape>{FrameOf({5, 5, 60, 50})});
    MoveTo(header, {100, 80});
    EXPECT_EQ(Feedback(), QList<FeedbackShape>{FrameOf({5, 5, 100, 80})});
    int notifications = 0;
    // Counts selection notices, to show that a marquee picking three controls reports one change
    // and not three.
    struct Counter : CObserverBase {
        int* count;
        void OnSelectionChanged() override { ++*count; }
    } counter;
    counter.count = &notifications;
    // Registered between the last move and the release, so the notice from the press is not
    // counted.
    controller->AddObserver(&counter, ChangeBit(kChangeSelection));
    Release(header, {100, 80});
    // The observer is a local variable and has to be removed before it goes out of scope.
    controller->RemoveObserver(&counter);
    EXPECT_TRUE(Feedback().isEmpty());
    std::vector<CDSObject*> picked = Selected();
    // The press may have put the cell or the section in the selection. Both are dropped here, as
    // the check is about which controls were picked.
    std::erase(picked, static_cast<CDSObject*>(cell));
    std::erase(picked, static_cast<CDSObject*>(header));
    EXPECT_EQ(picked, (std::vector<CDSObject*>{inside, touching, below}));
    EXPECT_EQ(notifications, 1);

    // Selected state: with Ctrl a press beside the controls starts a marquee that adds.
    CDSControl* far = Add({300, 150, 320, 170});
    inside->Select(false);
    ASSERT_EQ(controller->GetStateKind(), kStateSelected);
    // Dragged from bottom right to top left, the marquee covers (310,160) to (350,190). It
    // overlaps the far control in a 10 by 10 corner, and that is enough to pick it.
    Drag(header, {350, 190}, {310, 160}, Qt::ControlModifier);
    EXPECT_EQ(Selected(), (std::vector<CDSObject*>{inside, far}));
    EXPECT_TRUE(Feedback().isEmpty());
}

TEST_F(InteractionStatesTest, MarqueeInANonFreeCellDoesNothing)
{
    // Lies well inside the path dragged below, so a marquee would have picked it.
    CDSControl* a = Add({20, 20, 40, 40});
    cell->SetFreeCell(false);
    const int count = cell->GetControlCount();
    Press(header, {5, 5});
    MoveTo(header, {100, 100});
    EXPECT_TRUE(Feedback().isEmpty());
    Release(header, {100, 100});
    // ControlOf gives null for an object that is not a control. The section or cell may be
    // selected by the press, but no control may be.
    for (CDSObject* object : Selected())
        EXPECT_EQ(ControlOf(object), nullptr);
    EXPECT_EQ(cell->GetControlCount(), count);
    (void)a;
}

TEST_F(InteractionStatesTest, MovingSelectedControlsIsOneUndoStep)
{
    CDSControl* a = Add({10, 10, 60, 30});
    CDSControl* b = Add({100, 50, 150, 80});
    a->Select(false);
    b->Select(true);
    std::vector<RECT> marks;
    LayoutStateHooks hooks = GetLayoutStateHooks();
    // Collects the rectangles the state marks on the ruler. A mark is toggled, so the same call
    // draws it and erases it.
    hooks.toggleRulerMarks = [&](CKXDesigner*, QWidget* window, const RECT& r) {
        EXPECT_EQ(window, header);
        marks.push_back(r);
    };
    SetLayoutStateHooks(hooks);
    const int before = undo->GetCount();

    Press(header, {20, 20});
    MoveTo(header, {30, 25});
    // The pointer has moved by (53 - 20, 37 - 20) = (33, 17). That takes a from (10,10) to (43,27)
    // and b from (100,50) to (133,67).
    MoveTo(header, {53, 37});
    auto* state = static_cast<CSelectedState*>(controller->GetCurrentState());
    EXPECT_EQ(state->GetDragMode(), kDragMove);
    // The drag object is the control under the press, though both selected controls move.
    EXPECT_EQ(state->GetDragObject(), a);
    EXPECT_EQ(Feedback(), (QList<FeedbackShape>{FrameOf({43, 27, 93, 47}), FrameOf({133, 67, 183, 97})}));
    ASSERT_FALSE(marks.empty());
    // The ruler shows one mark around the whole selection: left and top come from a, right and
    // bottom from b.
    EXPECT_TRUE(SameRect(marks.back(), {43, 27, 183, 97})) << Text(marks.back());
    Release(header, {53, 37});

    EXPECT_TRUE(Feedback().isEmpty());
    EXPECT_EQ(marks.size() % 2, 0u); // every mark drawn was erased
    EXPECT_TRUE(SameRect(a->GetBoundsRect(), {43, 27, 93, 47})) << Text(a->GetBoundsRect());
    EXPECT_TRUE(SameRect(b->GetBoundsRect(), {133, 67, 183, 97})) << Text(b->GetBoundsRect());
    // Both controls share one undo step, so the single Undo below has to bring both back.
    EXPECT_EQ(undo->GetCount(), before + 1);
    EXPECT_TRUE(designer->IsDirty());
    EXPECT_TRUE(designer->IsPreviewStale());

    undo->Undo();
    EXPECT_TRUE(SameRect(a->GetBoundsRect(), {10, 10, 60, 30})) << Text(a->GetBoundsRect());
    EXPECT_TRUE(SameRect(b->GetBoundsRect(), {100, 50, 150, 80})) << Text(b->GetBoundsRect());
}

TEST_F(InteractionStatesTest, MoveAndResizeSnapToTheGrid)
{
    report->SetAlignToGrid(true);
    CDSControl* a = Add({20, 20, 80, 40});
    a->Select(false);
    // Moves by (13, 7), so the corner would land on (33, 27) and is then snapped.
    Drag(header, {30, 30}, {43, 37});
    const RECT moved = a->GetBoundsRect();
    EXPECT_EQ(moved.left, report->SnapX(33));
    EXPECT_EQ(moved.top, report->SnapY(27));
    // The corner alone is snapped and the size follows it. Snapping both sides separately could
    // change the width of 60.
    EXPECT_EQ(moved.right - moved.left, 60); // the width is kept
    EXPECT_EQ(moved.bottom - moved.top, 20);

    // Handle 7 (bottom-right) drags the right and bottom edges, snapped.
    const RECT handle = a->HandleRect(7);
    // Grips the middle of the handle; the drag is measured from that point, so the edges follow
    // the distance moved and do not jump to the pointer.
    const QPoint grip((handle.left + handle.right) / 2, (handle.top + handle.bottom) / 2);
    Press(header, grip);
    MoveTo(header, grip + QPoint(10, 5));
    MoveTo(header, grip + QPoint(23, 11));
    auto* state = static_cast<CSelectedState*>(controller->GetCurrentState());
    EXPECT_EQ(state->GetDragMode(), kDragResize);
    EXPECT_EQ(state->GetHandleIndex(), 7);
    // Left and top stay where the move left them, while right and bottom are snapped after adding
    // 23 and 11.
    const RECT tracked{moved.left, moved.top, report->SnapX(moved.right + 23), report->SnapY(moved.bottom + 11)};
    EXPECT_EQ(Feedback(), QList<FeedbackShape>{FrameOf(tracked)});
    Release(header, grip + QPoint(23, 11));
    EXPECT_TRUE(SameRect(a->GetBoundsRect(), tracked)) << Text(a->GetBoundsRect()) << Text(tracked);
    // One step for the move and one for the resize; the tracking moves in between add none.
    EXPECT_EQ(undo->GetCount(), 2);
}

TEST_F(InteractionStatesTest, ResizeByEachHandleWithoutGrid)
{
    const RECT start{100, 60, 160, 100};
    // Handles are numbered row by row: 0 to 2 on top, 3 and 4 at the sides, 5 to 7 at the bottom.
    // Each is dragged by (10, 5) and moves only the edges it touches: handle 0 gives left 110 and
    // top 65, handle 4 gives right 170 alone.
    const RECT expected[kHandleCount] = {
        {110, 65, 160, 100}, {100, 65, 160, 100}, {100, 65, 170, 100}, {110, 60, 160, 100},
        {100, 60, 170, 100}, {110, 60, 160, 105}, {100, 60, 160, 105}, {100, 60, 170, 105},
    };
    CDSControl* a = Add(start);
    for (int h = 0; h < kHandleCount; ++h) {
        // Puts the control back first, so every handle starts from the same rectangle and an error
        // does not carry over.
        a->SetBoundsRect(start);
        a->Select(false);
        const RECT r = a->HandleRect(h);
        const QPoint grip(r.left + 3, r.top + 3);
        // Checked before the drag, while the pointer would rest on the handle.
        EXPECT_EQ(CursorAt(grip.x(), grip.y()), CDSControl::HandleCursorId(h)) << h;
        Drag(header, grip, grip + QPoint(10, 5));
        EXPECT_TRUE(SameRect(a->GetBoundsRect(), expected[h])) << h << Text(a->GetBoundsRect());
    }
}

TEST_F(InteractionStatesTest, WithoutLayoutPublishedNothingMoves)
{
    CDSControl* a = Add({10, 10, 60, 30});
    CDSControl* b = Add({100, 10, 150, 30});
    a->Select(false);
    // The selection is made first; from here on the control may be selected but not moved by mouse
    // or key.
    designer->SetPublishedValue(kxpcLayout, VARIANT_FALSE);
    Press(header, {20, 20});
    MoveTo(header, {40, 40});
    EXPECT_TRUE(Feedback().isEmpty());
    Release(header, {40, 40});
    EXPECT_TRUE(SameRect(a->GetBoundsRect(), {10, 10, 60, 30}));
    // Starts as true, so the false below proves that the key handler wrote the answer itself.
    bool handled = true;
    controller->OnKeyDown(0, KXReuse::VK_RIGHT, &handled);
    EXPECT_FALSE(handled);
    EXPECT_TRUE(SameRect(a->GetBoundsRect(), {10, 10, 60, 30}));
    EXPECT_EQ(undo->GetCount(), 0);
    // An arrow instead of the move cursor, so the pointer does not promise a drag.
    EXPECT_EQ(CursorAt(20, 20), IDC_ARROW);
    // Tab still walks the controls.
    controller->OnKeyDown(0, KXReuse::VK_TAB, &handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(Selected(), std::vector<CDSObject*>{b});
}

TEST_F(InteractionStatesTest, ArrowKeysMoveAndResize)
{
    // One pixel wide on purpose, so that Shift+Left soon reaches a width of zero.
    CDSControl* a = Add({40, 40, 41, 60});
    a->Select(false);
    struct Case {
        UINT flags;
        UINT key;
        RECT after;
    };
    const UINT shift = kStateFlagShift, ctrl = kStateFlagCtrl;
    // Grid off: the step is one pixel.
    const Case cases[] = {
        {0, KXReuse::VK_RIGHT, {41, 40, 42, 60}},      {0, KXReuse::VK_DOWN, {41, 41, 42, 61}},
        {ctrl, KXReuse::VK_LEFT, {40, 41, 41, 61}},    {ctrl, KXReuse::VK_UP, {40, 40, 41, 60}},
        {shift, KXReuse::VK_LEFT, {40, 40, 40, 60}},   {shift, KXReuse::VK_LEFT, {40, 40, 40, 60}},
        {shift, KXReuse::VK_RIGHT, {40, 40, 41, 60}},  {shift, KXReuse::VK_DOWN, {40, 40, 41, 61}},
        {shift, KXReuse::VK_UP, {40, 40, 41, 60}},     {shift | ctrl, KXReuse::VK_RIGHT, {40, 40, 42, 60}},
    };
    int steps = 0;
    for (const Case& c : cases) {
        bool handled = false;
        controller->OnKeyDown(c.flags, c.key, &handled);
        EXPECT_TRUE(handled);
        EXPECT_TRUE(SameRect(a->GetBoundsRect(), c.after)) << c.flags << " " << c.key << Text(a->GetBoundsRect());
        // Each key press is its own undo step, even the second Shift+Left, which changes nothing.
        EXPECT_EQ(undo->GetCount(), ++steps);
    }
    EXPECT_TRUE(designer->IsDirty());

    // Grid on: plain arrows step by the grid, snapped; Ctrl still moves by one pixel.
    report->SetAlignToGrid(true);
    a->SetBoundsRect({40, 40, 80, 60});
    // The grid step can be fractional, so it is rounded to whole pixels before it is added to a
    // coordinate.
    const LONG stepX = LONG(std::lround(report->GetGridStepX()));
    const LONG stepY = LONG(std::lround(report->GetGridStepY()));
    // With a step of 1 a grid move could not be told from the one-pixel Ctrl move below.
    ASSERT_GT(stepX, 1);
    // A null handled pointer is accepted when the caller does not need the answer.
    controller->OnKeyDown(0, KXReuse::VK_RIGHT, nullptr);
    EXPECT_EQ(a->GetBoundsRect().left, report->SnapX(40 + stepX));
    EXPECT_EQ(a->GetBoundsRect().right - a->GetBoundsRect().left, 40);
    controller->OnKeyDown(0, KXReuse::VK_DOWN, nullptr);
    EXPECT_EQ(a->GetBoundsRect().top, report->SnapY(40 + stepY));
    const RECT snapped = a->GetBoundsRect();
    // Starts from a snapped position and ends one pixel off the grid, which shows that Ctrl skips
    // the snapping.
    controller->OnKeyDown(ctrl, KXReuse::VK_RIGHT, nullptr);
    EXPECT_EQ(a->GetBoundsRect().left, snapped.left + 1);

    // Several controls move in one undo step.
    CDSControl* b = Add({200, 100, 220, 120});
    b->Select(true);
    const RECT aBefore = a->GetBoundsRect();
    const int count = undo->GetCount();
    controller->OnKeyDown(ctrl, KXReuse::VK_DOWN, nullptr);
    EXPECT_EQ(undo->GetCount(), count + 1);
    EXPECT_EQ(a->GetBoundsRect().top, aBefore.top + 1);
    // The second control moves by the same pixel, 100 to 101, although the key was pressed once.
    EXPECT_EQ(b->GetBoundsRect().top, 101);
    undo->Undo();
    EXPECT_TRUE(SameRect(a->GetBoundsRect(), aBefore));
    EXPECT_EQ(b->GetBoundsRect().top, 100);
}

TEST_F(InteractionStatesTest, TabWalksControlsAndBands)
{
    CDSControl* a = Add({10, 10, 30, 30});
    CDSControl* b = Add({40, 10, 60, 30});
    CDSControl* c = Add({70, 10, 90, 30});
    b->Select(false);
    bool handled = false;
    controller->OnKeyDown(0, KXReuse::VK_TAB, &handled);
    EXPECT_TRUE(handled);
    // From b, Tab goes to c, then wraps round to a; Shift+Tab from a wraps back to c.
    EXPECT_EQ(Selected(), std::vector<CDSObject*>{c});
    controller->OnKeyDown(0, KXReuse::VK_TAB, &handled);
    EXPECT_EQ(Selected(), std::vector<CDSObject*>{a});
    controller->OnKeyDown(kStateFlagShift, KXReuse::VK_TAB, &handled);
    EXPECT_EQ(Selected(), std::vector<CDSObject*>{c});
    // Other keys are not the state's.
    controller->GetCurrentState()->KeyDown(0, KXReuse::VK_HOME, &handled);
    EXPECT_FALSE(handled);

    // In the usual state Tab is taken (the band container's step to the next
    // band is tested through an activated designer).
    header->Select(false);
    ASSERT_EQ(controller->GetStateKind(), kStateUsual);
    controller->OnKeyDown(0, KXReuse::VK_TAB, &handled);
    EXPECT_TRUE(handled);
    // Left and Right are taken and do nothing outside the column cells.
    controller->GetCurrentState()->KeyDown(0, KXReuse::VK_LEFT, &handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(Selected(), std::vector<CDSObject*>{header});
    controller->GetCurrentState()->KeyDown(0, KXReuse::VK_UP, &handled);
    EXPECT_FALSE(handled);
}

TEST_F(InteractionStatesTest, CreatingEachTypeByClickAndByDrag)
{
    // Runs a click and a drag for each of the 12 control types, so each round adds two controls
    // and two undo steps.
    for (int16_t type = 1; type <= 12; ++type) {
        // A click makes a 100 by 20 pixel control at the point.
        ASSERT_EQ(designer->PrepareInsertControl(type), S_OK);
        ASSERT_EQ(controller->GetStateKind(), kStateCreating);
        EXPECT_EQ(CursorAt(30, 40), IDC_CROSS);
        // The new control is appended, so the old count is also its index.
        const int count = cell->GetControlCount();
        const int steps = undo->GetCount();
        // Cleared so that the later check proves that this insertion marked the design as changed.
        designer->SetDirty(false);
        // From the second round on, a control from an earlier round already lies at this point.
        // The creating state still makes a new one instead of selecting it.
        Press(header, {30, 40});
        Release(header, {30, 40});
        ASSERT_EQ(cell->GetControlCount(), count + 1) << type;
        CDSControl* made = cell->GetControl(count);
        EXPECT_EQ(made->GetControlKind(), type);
        EXPECT_TRUE(SameRect(made->GetBoundsRect(), {30, 40, 130, 60})) << type << Text(made->GetBoundsRect());
        EXPECT_EQ(Selected(), std::vector<CDSObject*>{made});
        EXPECT_EQ(controller->GetStateKind(), kStateSelected);
        EXPECT_EQ(undo->GetCount(), steps + 1);
        EXPECT_TRUE(designer->IsDirty());

        // A drag from right to left makes the normalised rectangle.
        designer->PrepareInsertControl(type);
        // Preparing again is needed because finishing the click left the creating state. The press
        // becomes the right and bottom edge: (250,150) to (210,120) gives {210,120,250,150}.
        Press(header, {250, 150});
        MoveTo(header, {230, 140});
        MoveTo(header, {210, 120});
        EXPECT_EQ(Feedback(), QList<FeedbackShape>{FrameOf({210, 120, 250, 150})});
        Release(header, {210, 120});
        EXPECT_TRUE(Feedback().isEmpty());
        ASSERT_EQ(cell->GetControlCount(), count + 2);
        EXPECT_TRUE(SameRect(cell->GetControl(count + 1)->GetBoundsRect(), {210, 120, 250, 150}));
        EXPECT_EQ(controller->GetStateKind(), kStateSelected);
    }
    // The sub-report made the section grow.
    EXPECT_TRUE(header->CanGrow());
    // 12 types times 2 gives 24. The section's growth is not a step of its own, and one undo
    // leaves 23 controls.
    EXPECT_EQ(undo->GetCount(), 24);
    undo->Undo();
    EXPECT_EQ(cell->GetControlCount(), 23);
}

TEST_F(InteractionStatesTest, CreatingSnapsAndHonoursRefusingCells)
{
    report->SetAlignToGrid(true);
    designer->PrepareInsertControl(4);
    Press(header, {33, 41});
    Release(header, {33, 41});
    ASSERT_EQ(cell->GetControlCount(), 1);
    // The default 100 by 20 rectangle at the click, (33,41) to (133,61), is snapped as a whole.
    const RECT expected = report->SnapRect({33, 41, 133, 61});
    EXPECT_TRUE(SameRect(cell->GetControl(0)->GetBoundsRect(), expected)) << Text(cell->GetControl(0)->GetBoundsRect());

    // The page header refuses a sub-report: no-entry cursor, nothing made, state left.
    auto* pageHeader = static_cast<CDSSection*>(report->InsertPageHeader());
    ASSERT_TRUE(pageHeader->CreateSectionWindow(&container));
    pageHeader->LayoutCells(false);
    // Placed below the report header; the points used next are relative to this window.
    pageHeader->setGeometry(0, 300, 700, 50);
    CDSBandCell* pageCell = pageHeader->GetCell(0);
    designer->PrepareInsertControl(9);
    pageHeader->OnSetCursor(20, 20);
    EXPECT_EQ(CursorIdOf(pageHeader->cursor().shape()), IDC_NO);
    Press(pageHeader, {20, 20});
    // The refusal is already known at the press, so the move and release after it must make
    // nothing.
    EXPECT_FALSE(static_cast<CCreatingState*>(controller->GetState(kStateCreating))->IsAccepted());
    MoveTo(pageHeader, {60, 40});
    Release(pageHeader, {60, 40});
    EXPECT_EQ(pageCell->GetControlCount(), 0);
    EXPECT_NE(controller->GetStateKind(), kStateCreating);
    // The one step comes from the control made at the start; neither adding the page header nor
    // the refused insert counts.
    EXPECT_EQ(undo->GetCount(), 1);
    // TearDown destroys the report header's window alone, so the window made in this test is
    // destroyed here.
    pageHeader->DestroySectionWindow();
}

TEST_F(InteractionStatesTest, CursorsFollowTheState)
{
    CDSControl* a = Add({10, 10, 60, 30});
    // A control offers the move cursor before it is selected, since a press would select it and
    // could go on to a drag.
    EXPECT_EQ(CursorAt(20, 20), IDC_SIZEALL);
    EXPECT_EQ(CursorAt(200, 100), IDC_ARROW);
    a->Select(false);
    EXPECT_EQ(CursorAt(20, 20), IDC_SIZEALL);
    EXPECT_EQ(CursorAt(200, 100), IDC_ARROW);
    // Handle 4 sits in the middle of the right side, so it sizes left and right.
    const RECT h = a->HandleRect(4);
    EXPECT_EQ(CursorAt(h.left + 1, h.top + 1), IDC_SIZEWE);
    designer->SetPublishedValue(kxpcLayout, VARIANT_FALSE);
    EXPECT_EQ(CursorAt(20, 20), IDC_ARROW);
}

TEST_F(InteractionStatesTest, QuickEditIsArmedBySecondClick)
{
    ProbeControl* probe = AddProbe({10, 10, 60, 30});
    Press(header, {20, 20});
    Release(header, {20, 20});
    EXPECT_EQ(probe->quickEdits, 0); // the first click only selects
    // The control is already selected, so this press arms the edit, and the release without a drag
    // opens it.
    Press(header, {20, 20});
    EXPECT_TRUE(static_cast<CSelectedState*>(controller->GetCurrentState())->IsQuickEditArmed());
    Release(header, {20, 20});
    EXPECT_EQ(probe->quickEdits, 1);
    EXPECT_FALSE(static_cast<CSelectedState*>(controller->GetCurrentState())->IsQuickEditArmed());

    // A drag disarms; Enter starts it too.
    Drag(header, {20, 20}, {30, 20});
    EXPECT_EQ(probe->quickEdits, 1);
    bool handled = false;
    controller->OnKeyDown(0, KXReuse::VK_RETURN, &handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(probe->quickEdits, 2);

    // Without the option, or in layout-only mode, nothing opens.
    designer->put_EnableQuickEdit(VARIANT_FALSE);
    // The drag moved the control from 10..60 to 20..70, so (30,20) is the same spot on it that
    // (20,20) was before.
    Press(header, {30, 20});
    Release(header, {30, 20});
    EXPECT_EQ(probe->quickEdits, 2);
    designer->put_EnableQuickEdit(VARIANT_TRUE);
    designer->SetOnlyLayout(true);
    Press(header, {30, 20});
    Release(header, {30, 20});
    EXPECT_EQ(probe->quickEdits, 2);
    // Built by hand and kept, so that the same double-click can be sent once in layout-only mode
    // and once outside it.
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(30, 20), QPointF(header->mapToGlobal(QPoint(30, 20))),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(header, &dbl);
    EXPECT_EQ(probe->editActions, 0);
    designer->SetOnlyLayout(false);
    QApplication::sendEvent(header, &dbl);
    EXPECT_EQ(probe->editActions, 1);

    // The usual state arms on a second click on the selected cell.
    header->Select(false);
    // The selection made in code stands for the first click, so this press already counts as the
    // second one; the release disarms again.
    Press(header, {300, 100});
    EXPECT_TRUE(static_cast<CUsualState*>(controller->GetCurrentState())->IsQuickEditArmed());
    Release(header, {300, 100});
    EXPECT_FALSE(static_cast<CUsualState*>(controller->GetCurrentState())->IsQuickEditArmed());
}

TEST_F(InteractionStatesTest, ContextMenusHoldTheirTexts)
{
    // Selecting the report itself gives the usual state with nothing added to the common menu.
    selection->SelectReport();
    ASSERT_EQ(controller->GetStateKind(), kStateUsual);
    EXPECT_EQ(MenuOfCurrentState(), CommonMenu());

    header->Select(false);
    QStringList sectionMenu = CommonMenu();
    sectionMenu << "-" << QStringLiteral(u"204 上移(&U)") << QStringLiteral(u"205 下移(&D)");
    EXPECT_EQ(MenuOfCurrentState(), sectionMenu);

    QStringList dataMenu = CommonMenu();
    dataMenu << "-" << QStringLiteral(u"302 数据库查询(&D)...") << QStringLiteral(u"203 自动生成字段(&F)")
             << QStringLiteral(u"202 自动生成列(&A)") << "-" << QStringLiteral(u"306 字段集合(&F)...")
             << QStringLiteral(u"304 分组集合(&G)...") << QStringLiteral(u"305 列集合(&O)...")
             << QStringLiteral(u"307 列标题布局(&L)...");
    // A bare object stands in for the data objects. The menu goes by the selection kind, which the
    // loop sets by hand, so no real grid or field is needed.
    CDSObject stand(nullptr, designer.get());
    for (int kind = kxdssDetailGrid; kind <= kxdssParameter; ++kind) {
        selection->DeselectAll();
        selection->SetKind(KXSelectionObjectType(kind));
        selection->AddObject(&stand, false);
        // Kinds up to kxdssField get the data commands; the later ones, up to kxdssParameter, get
        // the common menu.
        EXPECT_EQ(MenuOfCurrentState(), kind <= kxdssField ? dataMenu : CommonMenu()) << kind;
    }
    // The object is a local variable, so the selection must let go of it before it is destroyed.
    selection->Deselect(&stand);

    CDSControl* a = Add({10, 10, 60, 30});
    a->Select(false);
    QStringList controlMenu = CommonMenu();
    // The auto-size command follows the common lines directly; the separator comes after it.
    controlMenu << QStringLiteral(u"201 自动调整大小(&A)") << "-" << QStringLiteral(u"520 置于顶层(&T)")
                << QStringLiteral(u"521 至于底层(&B)");
    EXPECT_EQ(MenuOfCurrentState(), controlMenu);

    // Page view adds the float section switch; the creating state has the common menu.
    designer->put_ViewMode(kViewModePage);
    designer->PrepareInsertControl(1);
    QStringList pageMenu = CommonMenu();
    pageMenu << "-" << QStringLiteral(u"20001 显示浮动节");
    EXPECT_EQ(MenuOfCurrentState(), pageMenu);
    // Leaves the creating state without making a control, so the test ends with no insertion
    // pending.
    designer->CancelInsertControl();
}

} // namespace
