/*
 * Handles mouse and keyboard while something is selected: drags that move, resize or span a
 * marquee, arrow-key steps, Tab through a cell's controls, and selection by clicking. BeginDrag
 * classifies a drag once; DrawTracking and EndDrag then follow that mode and take their rectangles
 * from TrackedRect, so frame and result rest on the same calculation. The mode and drag object are
 * reset when the drag ends. A press inside the selection arms quick editing in ButtonDown, and
 * ButtonUp starts it if no drag is under way. Drags and arrow keys change geometry only while the
 * layout is published.
 */
#include "workspace/selected_state.h"

#include "editing/undo_manager.h"
#include "model/band_cell.h"
#include "model/control.h"
#include "model/report.h"
#include "model/selection_set.h"
#include "platform/gdi/gdi.h"
#include "platform/win/cursors.h"
#include "platform/win/feedback_overlay.h"
#include "platform/win/popup_menu.h"
#include "toolkit/kx_exception.h"
#include "toolkit/kx_window_base.h"
#include "workspace/design_controller.h"

#if __has_include("model/line.h")
#include "model/line.h"
// Lets the file build without the line control's header; a resized line is then handled like other
// controls in ApplyTrackedRects.
#define KX_HAS_LINE_CONTROL 1
#else
#define KX_HAS_LINE_CONTROL 0
#endif

#include <algorithm>
#include <cmath>
#include <vector>

namespace KXDesign {

using namespace KXPlatform;

namespace {

#if KX_HAS_LINE_CONTROL
// Guards the cast to CDSLine, so it must equal the kind that lines report.
constexpr int16_t kTypeLine = 10;
#endif

// A figure of a traced frame: a closed outline of four axis-parallel sides
// is the rectangle from its smallest to its largest corner.
bool IsRectangleFigure(const POINT* p, int count, RECT* rect)
{
    // Five points with the last repeating the first make a closed four-sided outline. Other
    // figures are rejected and drawn segment by segment.
    if (count != 5 || p[4].x != p[0].x || p[4].y != p[0].y)
        return false;
    const bool firstHorizontal = p[0].y == p[1].y;
    for (int i = 0; i < 4; ++i) {
        const bool horizontal = p[i].y == p[i + 1].y;
        const bool vertical = p[i].x == p[i + 1].x;
        // Sides must alternate between horizontal and vertical: (0,0), (10,0), (10,5), (0,5),
        // (0,0) passes. Points 0 and 2 are then opposite corners, so three points are enough for
        // the extent below.
        if (!(horizontal || vertical) || horizontal != ((i % 2 == 0) == firstHorizontal))
            return false;
    }
    *rect = RECT{std::min({p[0].x, p[1].x, p[2].x}), std::min({p[0].y, p[1].y, p[2].y}),
                 std::max({p[0].x, p[1].x, p[2].x}), std::max({p[0].y, p[1].y, p[2].y})};
    return true;
}

// The control's own DrawFrame, traced as a path and toggled as exclusive-or
// shapes on the section window: a box shows a box, a line a line.
void ToggleControlFrame(CDSControl* control, QWidget* window, const RECT& rect, bool resizing, int handle)
{
    // This device context only records the path; nothing is painted on it.
    HDC dc = CreateCompatibleDC(nullptr);
    BeginPath(dc);
    control->DrawFrame(dc, resizing, handle, rect);
    EndPath(dc);
    // A size of 0 asks for the number of points. Failure gives a negative count, which leaves the
    // arrays empty and the loop below without a pass.
    const int count = GetPath(dc, nullptr, nullptr, 0);
    std::vector<POINT> points(size_t(std::max(0, count)));
    std::vector<BYTE> kinds(points.size());
    if (count > 0)
        GetPath(dc, points.data(), kinds.data(), count);
    DeleteDC(dc);
    for (int start = 0; start < count;) {
        int end = start + 1;
        // Each PT_MOVETO starts a new figure, so end stops one past the last point of the current
        // one.
        while (end < count && kinds[size_t(end)] != PT_MOVETO)
            ++end;
        RECT box{};
        if (IsRectangleFigure(&points[size_t(start)], end - start, &box)) {
            ToggleTrackFrame(window, box);
        } else {
            for (int i = start; i + 1 < end; ++i) {
                const POINT a = points[size_t(i)], b = points[size_t(i + 1)];
                if (a.x != b.x || a.y != b.y)
                    FeedbackOverlay::Toggle(window, FeedbackShape::MakeLine(QPoint(a.x, a.y), QPoint(b.x, b.y)));
            }
        }
        start = end;
    }
}

// Right and bottom are exclusive: {10,10,16,16} contains x 15 but not 16.
bool PointInRect(const RECT& rect, int x, int y) { return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom; }

// A grid step in whole pixels, at least one.
LONG WholeStep(double step) { return std::max<LONG>(1, LONG(std::lround(step))); }

} // namespace

const std::vector<StateMenuEntry>& CSelectedState::ControlMenu()
{
    static const std::vector<StateMenuEntry> entries = {
        {201, u"自动调整大小(&A)"}, {0, nullptr}, {520, u"置于顶层(&T)"}, {521, u"至于底层(&B)"},
    };
    return entries;
}

// Considers only selected controls of the given cell. Where handles overlap, the first control in
// selection order wins. Both outputs are optional and stay untouched on a miss.
bool CSelectedState::HitSelectedHandle(const CDSBandCell* cell, int x, int y, CDSControl** control, int* handle) const
{
    const CDesignController* controller = Controller();
    if (cell == nullptr || controller == nullptr)
        return false;
    for (CDSControl* selected : SelectedControlsOf(*controller, cell)) {
        for (int h = 0; h < selected->HandleCount(); ++h) {
            if (PointInRect(selected->HandleRect(h), x, y)) {
                if (control)
                    *control = selected;
                if (handle)
                    *handle = h;
                return true;
            }
        }
    }
    return false;
}

void CSelectedState::BeginDrag()
{
    // Reset first, so a press outside a band cell leaves the mode undecided with no object, and
    // both DrawTracking and EndDrag do nothing.
    m_dragMode = kDragUndecided;
    m_dragObject = nullptr;
    const CDesignController* controller = Controller();
    CDSBandCell* cell = controller ? BandCellOf(controller->GetPressedBandCell()) : nullptr;
    if (cell == nullptr)
        return;
    const POINT press = controller->GetPressPoint();
    CDSControl* control = nullptr;
    int handle = 0;
    // Handles are tested before the controls, so a handle wins over a control lying beneath it.
    if (HitSelectedHandle(cell, press.x, press.y, &control, &handle)) {
        m_dragMode = kDragResize;
        m_dragObject = control;
        m_handleIndex = handle;
    } else if (CDSControl* under = cell->ControlFromPoint(press.x, press.y)) {
        m_dragMode = kDragMove;
        // DrawTracking and EndDrag only test this pointer for null; what actually moves is the
        // whole selection.
        m_dragObject = under;
    } else {
        m_dragMode = kDragMarquee;
    }
}

// Result is in cell coordinates. It depends on the drag mode and the controller's points, so it
// has to be called before EndDrag resets the mode.
RECT CSelectedState::TrackedRect(CDSControl* control) const
{
    const RECT before = control->GetBoundsRect();
    RECT rect = before;
    if (m_dragMode == kDragResize) {
        // Each selected control is asked with the same handle index, the one that was pressed.
        rect = control->DragRect(m_handleIndex);
    } else if (const CDesignController* controller = Controller()) {
        const POINT press = controller->GetPressPoint();
        const POINT now = controller->GetCurrentPoint();
        // A press at (100,50) with the pointer now at (112,45) shifts the rectangle by 12 and -5.
        OffsetRect(&rect, now.x - press.x, now.y - press.y);
    }
    const CDSReport* report = Report();
    // Snapping sees the old bounds as well as the new; without a report the rectangle stays
    // unsnapped.
    return report ? report->SnapTrackRect(rect, before) : rect;
}

// Works by toggling, like the marquee: the same call with unchanged points erases the frames and
// the ruler marks.
void CSelectedState::DrawTracking()
{
    if (m_dragMode == kDragMarquee) {
        DrawMarquee();
        return;
    }
    const CDesignController* controller = Controller();
    // The same conditions as in EndDrag, so no frame appears for a drag that would change nothing.
    if (!LayoutPublished() || m_dragObject == nullptr || controller == nullptr)
        return;
    const std::vector<CDSControl*> controls = SelectedControlsOf(*controller);
    if (controls.empty())
        return;
    // Ruler marks are given in pixels of one section window. Controls in other windows still get
    // their frames but are left out of the marks.
    QWidget* firstWindow = controls.front()->GetCell()->GetSectionWindow();
    RECT marks{0, 0, 0, 0};
    bool anyMark = false;
    for (CDSControl* control : controls) {
        const CDSBandCell* cell = control->GetCell();
        const RECT rect = cell->CellToSectionRect(TrackedRect(control));
        QWidget* window = cell->GetSectionWindow();
        ToggleControlFrame(control, window, rect, m_dragMode == kDragResize, m_handleIndex);
        if (window != firstWindow)
            continue;
        if (!anyMark) {
            marks = rect;
            anyMark = true;
        } else {
            // Grows the marks to span both: {10,10,30,30} and {50,20,70,60} give {10,10,70,60}.
            UnionRect(&marks, &marks, &rect);
        }
    }
    if (anyMark)
        if (const auto& toggle = GetLayoutStateHooks().toggleRulerMarks)
            toggle(GetDesigner(), firstWindow, marks);
}

// Needs a controller, which EndDrag checks before calling.
void CSelectedState::ApplyTrackedRects()
{
    CDesignController* controller = Controller();
    const std::vector<CDSControl*> controls = SelectedControlsOf(*controller);
    if (controls.empty())
        return;
    // Every rectangle is taken before the first control moves.
    std::vector<RECT> rects;
    rects.reserve(controls.size());
    for (CDSControl* control : controls)
        rects.push_back(TrackedRect(control));
    {
        // The scope spans the loop, so the recorded changes of all controls form one undo group;
        // it closes before the change is announced.
        KXUndoRedo::CUndoMacroScope group(controller->GetUndoManager());
        for (size_t i = 0; i < controls.size(); ++i) {
            CDSControl* control = controls[i];
#if KX_HAS_LINE_CONTROL
            if (m_dragMode == kDragResize && control->GetControlKind() == kTypeLine) {
                // Lines are changed by end point, not by rectangle. The end number is one higher
                // than the handle index, so handle 0 moves end 1, and the tracked rectangle goes
                // unused.
                static_cast<CDSLine*>(control)->DragEndPoint(m_handleIndex + 1);
                continue;
            }
#endif
            // Recorded before the bounds are set, while the control still has its old values.
            control->RecordPropertyChange(kRefreshLayout);
            control->SetBoundsRect(rects[i]);
        }
    }
    FinishGeometryChange(controls.front());
}

void CSelectedState::EndDrag(CDSObject*, int, int)
{
    // Copied to locals, so the decision below does not depend on the fields while the change runs.
    const int32_t mode = m_dragMode;
    CDSControl* dragged = m_dragObject;
    if (mode == kDragMarquee) {
        SelectByMarquee();
    } else if (LayoutPublished() && dragged != nullptr && Controller() != nullptr) {
        try {
            ApplyTrackedRects();
        } catch (const KXReuse::CKXException& e) {
            ReportError(e.GetMessage());
        }
    }
    // Also reached after a refused change, so the next drag does not inherit the mode or a pointer
    // to the control.
    m_dragMode = kDragUndecided;
    m_dragObject = nullptr;
}

void CSelectedState::ButtonDown(CDSObject* bandCell, UINT flags, int x, int y)
{
    m_quickEditArmed = false;
    CDSBandCell* cell = BandCellOf(bandCell);
    CDesignController* controller = Controller();
    if (cell == nullptr || controller == nullptr)
        return;
    // A press on a handle leaves the selection as it is, so BeginDrag can find the same handle
    // again and resize.
    if (HitSelectedHandle(cell, x, y, nullptr, nullptr))
        return;
    const bool add = (flags & (kStateFlagShift | kStateFlagCtrl)) != 0;
    CSelectionSet* selection = controller->GetSelectionSet();
    CDSControl* under = cell->ControlFromPoint(x, y);
    if (!add) {
        for (CDSControl* selected : SelectedControlsOf(*controller, cell)) {
            // Only the first selected control containing the point is judged. If the control found
            // there is unselected and has a higher index, say 3 against 1, the loop ends and that
            // control is selected below; with a lower index the selection is kept.
            if (!selected->HitTest(x, y))
                continue;
            // A press inside the selection keeps it, so that a drag moves all of it.
            if (under == nullptr || under == selected || cell->IndexOfControl(under) < cell->IndexOfControl(selected)) {
                m_quickEditArmed = true;
                return;
            }
            break;
        }
    }
    // On empty ground a plain press selects the cell itself, while Shift or Ctrl leaves the
    // selection unchanged.
    if (under == nullptr) {
        if (!add)
            cell->Select(false);
        return;
    }
    // With Shift or Ctrl a press on a selected control takes it out; a plain press keeps the
    // selection.
    if (selection->Contains(under)) {
        if (add)
            selection->Deselect(under);
        return;
    }
    under->Select(add);
}

void CSelectedState::ButtonUp(CDSObject*, UINT, int, int)
{
    const CDesignController* controller = Controller();
    if (m_quickEditArmed && controller && !controller->IsDragging()) {
        // Cleared before the call, so another button-up arriving while quick editing starts does
        // not start it twice.
        m_quickEditArmed = false;
        StartQuickEdit();
    }
    m_quickEditArmed = false;
}

void CSelectedState::DblClick(CDSObject*, UINT, int, int)
{
    const CDesignController* controller = Controller();
    if (controller == nullptr || OnlyLayout())
        return;
    // Acts on the first selected object alone, and does nothing if that is not a control.
    if (CDSControl* first = ControlOf(controller->GetSelectionSet()->GetAt(0)))
        first->EditAction();
}

// Shift resizes by one pixel and takes precedence over Ctrl; Ctrl moves by one pixel; a plain
// arrow moves by a grid step. Other keys give the current bounds, snapped when neither modifier is
// held.
RECT CSelectedState::KeyedRect(const CDSControl& control, UINT flags, UINT key) const
{
    const RECT before = control.GetBoundsRect();
    RECT rect = before;
    const bool shift = (flags & kStateFlagShift) != 0;
    const bool ctrl = (flags & kStateFlagCtrl) != 0;
    if (shift) {
        switch (key) {
        // Shrinking stops at zero width: {10,10,11,30} gets right 10, and a further press leaves
        // it there. The same holds for the height.
        case KXReuse::VK_LEFT: rect.right = std::max(rect.left, rect.right - 1); break;
        case KXReuse::VK_UP: rect.bottom = std::max(rect.top, rect.bottom - 1); break;
        case KXReuse::VK_RIGHT: ++rect.right; break;
        case KXReuse::VK_DOWN: ++rect.bottom; break;
        default: break;
        }
        return rect;
    }
    LONG dx = 1, dy = 1;
    const CDSReport* report = Report();
    if (!ctrl && report) {
        // Rounded to whole pixels with a minimum of one: a step of 7.6 moves 8, and 0.3 moves 1,
        // so the key has an effect on a very fine grid.
        dx = WholeStep(report->GetGridStepX());
        dy = WholeStep(report->GetGridStepY());
    }
    switch (key) {
    case KXReuse::VK_LEFT: OffsetRect(&rect, -dx, 0); break;
    case KXReuse::VK_UP: OffsetRect(&rect, 0, -dy); break;
    case KXReuse::VK_RIGHT: OffsetRect(&rect, dx, 0); break;
    case KXReuse::VK_DOWN: OffsetRect(&rect, 0, dy); break;
    default: break;
    }
    // Ctrl skips the snapping, which could otherwise pull a one-pixel step back to the grid.
    if (!ctrl && report)
        rect = report->SnapTrackRect(rect, before);
    return rect;
}

// Needs a controller, which KeyDown checks. The new rectangles are all computed before the first
// control changes, and the changes share one undo group.
void CSelectedState::MoveByKey(UINT flags, UINT key)
{
    CDesignController* controller = Controller();
    const std::vector<CDSControl*> controls = SelectedControlsOf(*controller);
    if (controls.empty())
        return;
    std::vector<RECT> rects;
    rects.reserve(controls.size());
    for (const CDSControl* control : controls)
        rects.push_back(KeyedRect(*control, flags, key));
    {
        KXUndoRedo::CUndoMacroScope group(controller->GetUndoManager());
        for (size_t i = 0; i < controls.size(); ++i) {
            controls[i]->RecordPropertyChange(kRefreshLayout);
            controls[i]->SetBoundsRect(rects[i]);
        }
    }
    FinishGeometryChange(controls.front());
}

void CSelectedState::KeyDown(UINT flags, UINT key, bool* handled)
{
    bool used = false;
    CDesignController* controller = Controller();
    if (controller != nullptr) {
        switch (key) {
        case KXReuse::VK_TAB: {
            const CDSControl* last = ControlOf(controller->GetSelectionSet()->GetCurrent());
            CDSBandCell* cell = last ? last->GetCell() : nullptr;
            if (cell && cell->GetControlCount() > 0) {
                const int count = cell->GetControlCount();
                const int index = std::max(0, cell->IndexOfControl(last));
                // Wraps at both ends. With 4 controls, Tab on index 3 gives 4 % 4 = 0, and
                // Shift+Tab on index 0 gives 3 % 4 = 3; adding count - 1 keeps the remainder from
                // going negative.
                const int next = (index + ((flags & kStateFlagShift) ? count - 1 : 1)) % count;
                cell->GetControl(next)->Select(false);
            }
            // Tab counts as used even when there was no control to step from.
            used = true;
            break;
        }
        case KXReuse::VK_RETURN:
            StartQuickEdit();
            used = true;
            break;
        case KXReuse::VK_LEFT:
        case KXReuse::VK_UP:
        case KXReuse::VK_RIGHT:
        case KXReuse::VK_DOWN:
            // While the layout is not published, arrow keys are reported as unused, so the caller
            // may handle them.
            if (LayoutPublished()) {
                try {
                    MoveByKey(flags, key);
                } catch (const KXReuse::CKXException& e) {
                    ReportError(e.GetMessage());
                }
                // Also set after a refused move, since its message has already been shown.
                used = true;
            }
            break;
        default: break;
        }
    }
    if (handled)
        *handled = used;
}

void CSelectedState::FillContextMenu(PopupMenu& menu)
{
    // The base entries go in first, so the control entries land at the end of the menu.
    CLayoutStateBase::FillContextMenu(menu);
    AppendEntries(menu, ControlMenu());
}

void CSelectedState::SetCursor(CDSObject* bandCell, int x, int y)
{
    CDSBandCell* cell = BandCellOf(bandCell);
    if (cell == nullptr)
        return;
    CDSControl* control = nullptr;
    int handle = 0;
    // A handle shows its own cursor whether or not the layout is published; the move cursor below
    // requires it.
    if (HitSelectedHandle(cell, x, y, &control, &handle)) {
        control->SetHandleCursor(handle);
        return;
    }
    const bool over = LayoutPublished() && cell->ControlFromPoint(x, y) != nullptr;
    // Qualified because the member function of the same name hides the platform call.
    KXPlatform::SetCursor(cell->GetSectionWindow(), over ? IDC_SIZEALL : IDC_ARROW);
}

// Reached through StartQuickEdit, which has already checked the quick-edit option. It differs from
// DblClick in calling BeginQuickEdit instead of EditAction.
void CSelectedState::QuickEdit()
{
    const CDesignController* controller = Controller();
    if (controller == nullptr || OnlyLayout())
        return;
    if (CDSControl* first = ControlOf(controller->GetSelectionSet()->GetAt(0)))
        first->BeginQuickEdit();
}

} // namespace KXDesign
