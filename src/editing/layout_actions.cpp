/*
 * Rearranges the selected controls by working out new pixel rectangles or list positions and
 * applying them control by control. The selection actions open an undo group, collect the controls
 * with SelectedControls and pass them to the WithUndo functions, or to Space for the spacing
 * actions. A geometry change is recorded before the control is touched, an order change after the
 * move. RegisterLayoutActions ties the action numbers to these functions through the shared
 * registrar.
 */
#include "editing/layout_actions.h"

#include "editing/order_memento.h"
#include "editing/undo_manager.h"
#include "model/band_cell.h"
#include "model/control.h"
#include "model/report.h"
#include "model/selection_set.h"
#include "platform/gdi/gdi.h"
#include "model/design_host.h"

#include "kx/designer_enums.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace KXDesign::KXUndoRedo {

namespace {

// The selected controls in selection order; the enabling table offers these
// actions only for controls, so anything else is passed over.
std::vector<CDSControl*> SelectedControls(const IDesignHost& controller)
{
    // Selection order matters because the align and size actions take the front control as their
    // reference. The pointers are not owned. Without a selection set the list is empty, and
    // callers must allow for that.
    std::vector<CDSControl*> controls;
    if (const CSelectionSet* selection = controller.GetSelectionSet()) {
        for (CDSObject* object : selection->Objects()) {
            if (auto* control = dynamic_cast<CDSControl*>(object))
                controls.push_back(control);
        }
    }
    return controls;
}

// Tests one bit of the published property categories; AlignSelection and MakeSameSize return early
// when it is clear.
bool HasLayoutCategory(const IDesignHost& controller) { return (controller.GetPublished() & kxpcLayout) != 0; }

// One direction of the spacing actions.
struct Axis {
    // Captureless lambdas fill these pointers, with left and width for the horizontal axis and top
    // and height for the vertical one, so that Space holds the arithmetic once.
    int32_t (*start)(const RECT&);
    int32_t (*extent)(const RECT&);
    void (*setStart)(CDSControl*, int32_t);
    // This and gridPerUnit are 0 without a report, which makes the grid step 0.
    double pixelsPerUnit;
    int gridPerUnit;
};

// Equally shares out the present gaps, Increase and Decrease change each gap by one grid step, and
// Remove closes the gaps.
enum class SpaceKind { Equally, Increase, Decrease, Remove };

// Walks the controls from the lowest start to the highest and places each after its predecessor;
// the first one stays. With fewer than two controls the loops do not run, so n - 1 is never a zero
// divisor.
void Space(IDesignHost& controller, const Axis& axis, SpaceKind kind)
{
    CUndoMacroScope group(controller.GetUndoManager());
    std::vector<CDSControl*> list = SelectedControls(controller);
    const int n = int(list.size());
    // Neighbours are decided by position, not by selection order; controls with equal starts keep
    // their selection order.
    std::stable_sort(list.begin(), list.end(), [&axis](const CDSControl* a, const CDSControl* b) {
        return axis.start(GetObjectRect(a)) < axis.start(GetObjectRect(b));
    });
    // The sum of all gaps, negative when overlaps outweigh them. Controls at 0 to 10, 15 to 25 and
    // 40 to 50 give 5 + 15 = 20, so Equally puts the middle one at 20 and the last stays at 40.
    int32_t gap = 0;
    for (int i = 1; i < n; ++i) {
        const RECT p = GetObjectRect(list[size_t(i - 1)]);
        gap += axis.start(GetObjectRect(list[size_t(i)])) - (axis.start(p) + axis.extent(p));
    }
    // Rounded to a whole pixel: 96 pixels and 10 grid lines per unit give 9.6 + 0.5, cut to 10.
    // With a step of 0, Increase and Decrease keep every start.
    const int32_t step = axis.gridPerUnit > 0 ? int32_t(axis.pixelsPerUnit / axis.gridPerUnit + 0.5) : 0;
    for (int i = 0; i + 1 < n; ++i) {
        // The previous control has already moved when i > 0.
        const RECT p = GetObjectRect(list[size_t(i)]);
        CDSControl* c = list[size_t(i + 1)];
        const int32_t current = axis.start(GetObjectRect(c));
        const int32_t packed = axis.start(p) + axis.extent(p);
        int32_t start = current;
        switch (kind) {
        case SpaceKind::Equally:
            // Takes differences of rounded running totals, so that rounding errors do not add up.
            // A gap of 10 over four controls has the totals 3, 7 and 10, hence gaps of 3, 4 and 3;
            // rounding each share alone would give 9 in all and shift the last control.
            start = packed + (KXPlatform::MulDiv(gap, i + 1, n - 1) - KXPlatform::MulDiv(gap, i, n - 1));
            break;
        // This control has not moved yet, so the shift must grow along the row: with a step of 10
        // the second control moves by 10 and the third by 20, which widens each gap by 10.
        case SpaceKind::Increase: start = current + (i + 1) * step; break;
        case SpaceKind::Decrease: start = current - (i + 1) * step; break;
        case SpaceKind::Remove: start = packed; break;
        }
        // Must come before the setter, so that the record sees the old position.
        c->RecordPropertyChange(kRefreshLayout);
        axis.setStart(c, start);
    }
}

Axis HorizontalAxis(const IDesignHost& controller)
{
    const CDSReport* report = controller.GetReport();
    return Axis{[](const RECT& r) { return int32_t(r.left); }, [](const RECT& r) { return int32_t(r.right - r.left); },
                [](CDSControl* c, int32_t v) { c->SetLeftPixels(v); }, report ? report->PixelsPerUnitX() : 0.0,
                report ? int(report->GridColsPerUnit()) : 0};
}

Axis VerticalAxis(const IDesignHost& controller)
{
    const CDSReport* report = controller.GetReport();
    return Axis{[](const RECT& r) { return int32_t(r.top); }, [](const RECT& r) { return int32_t(r.bottom - r.top); },
                [](CDSControl* c, int32_t v) { c->SetTopPixels(v); }, report ? report->PixelsPerUnitY() : 0.0,
                report ? int(report->GridRowsPerUnit()) : 0};
}

} // namespace

// One control.

RECT GetObjectRect(const CDSControl* control) { return control->GetBoundsRect(); }

void SetObjectRectWithUndo(CDSControl* control, const RECT& rect)
{
    control->RecordPropertyChange(kRefreshLayout);
    control->SetBoundsRect(rect);
}

void AlignControlToGridWithUndo(CDSControl* control)
{
    control->RecordPropertyChange(kRefreshLayout);
    // The snapping is the band cell's work, so a control without a cell stays where it is.
    if (CDSBandCell* cell = control->GetCell())
        cell->AlignControlToGrid(control);
}

void SizeControlToGridWithUndo(CDSControl* control)
{
    control->RecordPropertyChange(kRefreshLayout);
    if (CDSBandCell* cell = control->GetCell())
        cell->SizeControlToGrid(control);
}

void SetControlOrderWithUndo(CDSControl* control, int index)
{
    CDSBandCell* cell = control->GetCell();
    if (cell == nullptr)
        return;
    // Read before the move, because undo needs it as its target. A control its cell does not list
    // is neither moved nor recorded.
    const int old = cell->IndexOfControl(control);
    if (old < 0)
        return;
    cell->MoveControl(control, index);
    // Made after the move, so that its path holds the new position.
    if (IDesignHost* controller = control->GetController())
        controller->GetUndoManager()->Push(std::make_unique<CControlOrderMemento>(control, old));
}

void SendControlToBackWithUndo(CDSControl* control) { SetControlOrderWithUndo(control, 0); }

void BringControlToFrontWithUndo(CDSControl* control)
{
    // The control is itself in the list, so the last index is the count minus one, 4 in a cell of
    // five.
    if (CDSBandCell* cell = control->GetCell())
        SetControlOrderWithUndo(control, cell->GetControlCount() - 1);
}

// The selection.

void AlignSelection(IDesignHost& controller, long action)
{
    if (!HasLayoutCategory(controller))
        return;
    CUndoMacroScope group(controller.GetUndoManager());
    const std::vector<CDSControl*> controls = SelectedControls(controller);
    if (controls.empty())
        return;
    const RECT r0 = GetObjectRect(controls.front());
    // Starts at 1 because the front control is the reference and stays in place; a single selected
    // control therefore changes nothing.
    for (size_t i = 1; i < controls.size(); ++i) {
        RECT r = GetObjectRect(controls[i]);
        // Width and height are taken before the switch, as the cases set only left or top. Right
        // and bottom are rebuilt from them below, which keeps the size.
        const int32_t w = r.right - r.left;
        const int32_t h = r.bottom - r.top;
        switch (action) {
        case kxdaFormatAlignLeft: r.left = r0.left; break;
        case kxdaFormatAlignRight: r.left = r0.right - w; break;
        // Brings the midpoints together: a reference from 10 to 50 and a width of 20 give (10 + 50
        // - 20) / 2 = 20, so the control spans 20 to 40 around 30.
        case kxdaFormatAlignCenter: r.left = (r0.left + r0.right - w) / 2; break;
        case kxdaFormatAlignTop: r.top = r0.top; break;
        case kxdaFormatAlignMiddle: r.top = (r0.top + r0.bottom - h) / 2; break;
        case kxdaFormatAlignBottom: r.top = r0.bottom - h; break;
        default: return;
        }
        r.right = r.left + w;
        r.bottom = r.top + h;
        SetObjectRectWithUndo(controls[i], r);
    }
}

void AlignToGrid(IDesignHost& controller)
{
    CUndoMacroScope group(controller.GetUndoManager());
    for (CDSControl* control : SelectedControls(controller))
        AlignControlToGridWithUndo(control);
}

void MakeSameSize(IDesignHost& controller, long action)
{
    if (!HasLayoutCategory(controller))
        return;
    // Checked before the group is opened, so that an unrelated action opens none.
    if (action != kxdaFormatSizeSameWidth && action != kxdaFormatSizeSameHeight && action != kxdaFormatSizeSameBoth)
        return;
    CUndoMacroScope group(controller.GetUndoManager());
    const std::vector<CDSControl*> controls = SelectedControls(controller);
    if (controls.empty())
        return;
    const RECT r0 = GetObjectRect(controls.front());
    const bool width = action == kxdaFormatSizeSameWidth || action == kxdaFormatSizeSameBoth;
    const bool height = action == kxdaFormatSizeSameHeight || action == kxdaFormatSizeSameBoth;
    for (size_t i = 1; i < controls.size(); ++i) {
        // Only right and bottom change, so the top left corner stays: with a reference 40 wide, a
        // control from 10 to 30 becomes 10 to 50.
        RECT r = GetObjectRect(controls[i]);
        if (width)
            r.right = r.left + (r0.right - r0.left);
        if (height)
            r.bottom = r.top + (r0.bottom - r0.top);
        SetObjectRectWithUndo(controls[i], r);
    }
}

void SizeToGrid(IDesignHost& controller)
{
    CUndoMacroScope group(controller.GetUndoManager());
    for (CDSControl* control : SelectedControls(controller))
        SizeControlToGridWithUndo(control);
}

void SpaceHorizontal(IDesignHost& controller, long action)
{
    // The axis is built on each call, so it follows the report's present scale and grid.
    switch (action) {
    case kxdaFormatSpaceEquallyHorizontal: Space(controller, HorizontalAxis(controller), SpaceKind::Equally); break;
    case kxdaFormatSpaceIncreaseHorizontal: Space(controller, HorizontalAxis(controller), SpaceKind::Increase); break;
    case kxdaFormatSpaceDecreaseHorizontal: Space(controller, HorizontalAxis(controller), SpaceKind::Decrease); break;
    case kxdaFormatSpaceRemoveHorizontal: Space(controller, HorizontalAxis(controller), SpaceKind::Remove); break;
    default: break;
    }
}

void SpaceVertical(IDesignHost& controller, long action)
{
    switch (action) {
    case kxdaFormatSpaceEquallyVertical: Space(controller, VerticalAxis(controller), SpaceKind::Equally); break;
    case kxdaFormatSpaceIncreaseVertical: Space(controller, VerticalAxis(controller), SpaceKind::Increase); break;
    case kxdaFormatSpaceDecreaseVertical: Space(controller, VerticalAxis(controller), SpaceKind::Decrease); break;
    case kxdaFormatSpaceRemoveVertical: Space(controller, VerticalAxis(controller), SpaceKind::Remove); break;
    default: break;
    }
}

void BringToFront(IDesignHost& controller)
{
    CUndoMacroScope group(controller.GetUndoManager());
    // Each control goes to the end of its cell's list in turn, so of several in one cell the last
    // selected ends on top.
    for (CDSControl* control : SelectedControls(controller))
        BringControlToFrontWithUndo(control);
}

void SendToBack(IDesignHost& controller)
{
    CUndoMacroScope group(controller.GetUndoManager());
    // Each control goes to index 0 in turn, so the last selected ends at the very back: in a cell
    // holding A, B, C, selecting B and then C gives C, B, A.
    for (CDSControl* control : SelectedControls(controller))
        SendControlToBackWithUndo(control);
}

void RegisterLayoutActions()
{
    const ActionRegistrar& registrar = GetActionRegistrar();
    if (!registrar)
        return;
    // The controller's own table decides when they are offered.
    const auto bind = [&registrar](long action, void (*handler)(IDesignHost&, long)) {
        // Action and handler are captured by value because the binding is called after this
        // function has returned.
        registrar(
            action, EditingAction{nullptr, [action, handler](IDesignHost& c) { handler(c, action); }});
    };
    const auto bindPlain = [&registrar](long action, void (*handler)(IDesignHost&)) {
        registrar(action, EditingAction{nullptr, handler});
    };
    // Relies on the align actions having consecutive values.
    for (long action = kxdaFormatAlignLeft; action <= kxdaFormatAlignBottom; ++action)
        bind(action, AlignSelection);
    bindPlain(kxdaFormatAlignToGrid, AlignToGrid);
    for (long action : {kxdaFormatSizeSameWidth, kxdaFormatSizeSameHeight, kxdaFormatSizeSameBoth})
        bind(action, MakeSameSize);
    bindPlain(kxdaFormatSizeToGrid, SizeToGrid);
    // Listed by name because the values are not one run: the horizontal actions lie between the
    // third and the fourth.
    for (long action : {kxdaFormatSpaceEquallyVertical, kxdaFormatSpaceIncreaseVertical, kxdaFormatSpaceDecreaseVertical,
                        kxdaFormatSpaceRemoveVertical})
        bind(action, SpaceVertical);
    for (long action : {kxdaFormatSpaceEquallyHorizontal, kxdaFormatSpaceIncreaseHorizontal,
                        kxdaFormatSpaceDecreaseHorizontal, kxdaFormatSpaceRemoveHorizontal})
        bind(action, SpaceHorizontal);
    bindPlain(kxdaFormatOrderBringToFront, BringToFront);
    bindPlain(kxdaFormatOrderSendToBack, SendToBack);
}

} // namespace KXDesign::KXUndoRedo
