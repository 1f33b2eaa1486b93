/*
 * Places a new control with the mouse. The press fixes the control type and whether the cell takes
 * it, tracking draws a snapped frame, and the release makes the control, selects it and pushes it
 * on the undo stack. The press point, current point and pressed cell are read from the design
 * controller; only the type and the accepted flag live here. ButtonDown has to come before Finish,
 * since nothing else sets the flag to true.
 */
#include "workspace/creating_state.h"

#include "editing/add_memento.h"
#include "editing/undo_manager.h"
#include "model/band_cell.h"
#include "model/control.h"
#include "model/report.h"
#include "model/section.h"
#include "platform/win/cursors.h"
#include "toolkit/kx_exception.h"
#include "workspace/design_controller.h"

namespace KXDesign {

using namespace KXPlatform;

namespace {

constexpr int16_t kTypeSubReport = 9;

} // namespace

// Without a controller the answer is the type stored by the last press.
int16_t CCreatingState::CurrentType() const
{
    const CDesignController* controller = Controller();
    return controller ? controller->GetInsertControlType() : m_controlType;
}

RECT CCreatingState::PlacementRect(POINT press, POINT current)
{
    // One zero side is enough to count as a click. A rectangle collapsed to the point (50, 40)
    // becomes 50, 40, 150, 60, and a flat one 30 wide and 0 high also becomes 100 by 20.
    RECT rect = NormalizedTrackRect(press, current);
    if (rect.right == rect.left || rect.bottom == rect.top) {
        rect.right = rect.left + kClickControlWidth;
        rect.bottom = rect.top + kClickControlHeight;
    }
    return rect;
}

void CCreatingState::ButtonDown(CDSObject* bandCell, UINT, int x, int y)
{
    // The type is stored at the press, so Finish creates the same type that the cell was asked
    // about.
    m_controlType = CurrentType();
    const CDSBandCell* cell = BandCellOf(bandCell);
    m_accepted = cell != nullptr && cell->CanHoldControlType(m_controlType, x, y);
}

void CCreatingState::SetCursor(CDSObject* bandCell, int x, int y)
{
    const CDSBandCell* cell = BandCellOf(bandCell);
    if (cell == nullptr)
        return;
    const bool accepts = cell->CanHoldControlType(CurrentType(), x, y);
    KXPlatform::SetCursor(cell->GetSectionWindow(), accepts ? IDC_CROSS : IDC_NO);
}

void CCreatingState::DrawTracking()
{
    const CDesignController* controller = Controller();
    const CDSBandCell* cell = controller ? BandCellOf(controller->GetPressedBandCell()) : nullptr;
    const CDSReport* report = Report();
    if (cell == nullptr || !cell->IsFreeCell() || report == nullptr)
        return;
    // Snapping is done in cell coordinates, as in CreateControl, and only then is the rectangle
    // moved to section coordinates for drawing.
    const RECT rect = report->SnapRect(NormalizedTrackRect(controller->GetPressPoint(), controller->GetCurrentPoint()));
    ToggleTrackFrame(cell->GetSectionWindow(), cell->CellToSectionRect(rect));
}

void CCreatingState::EndDrag(CDSObject* bandCell, int, int) { Finish(bandCell); }

void CCreatingState::ButtonUp(CDSObject* bandCell, UINT, int, int) { Finish(bandCell); }

void CCreatingState::KeyDown(UINT, UINT, bool* handled)
{
    if (handled)
        *handled = false;
}

void CCreatingState::Finish(CDSObject* bandCell)
{
    CDesignController* controller = Controller();
    if (controller == nullptr)
        return;
    // A release that names no cell falls back to the cell of the press.
    CDSBandCell* cell = BandCellOf(bandCell ? bandCell : controller->GetPressedBandCell());
    const bool accepted = m_accepted;
    // Cleared before the creation, so a second call for the same press makes no second control.
    m_accepted = false;
    if (accepted && cell != nullptr) {
        try {
            CreateControl(cell);
        } catch (const KXReuse::CKXException& e) {
            ReportError(e.GetMessage());
        }
    }
    // Reached after a refusal and after a reported exception too, so a failed placement does not
    // leave the designer waiting for another one.
    controller->CancelInsertControl();
}

void CCreatingState::CreateControl(CDSBandCell* cell)
{
    CDesignController* controller = Controller();
    const CDSReport* report = Report();
    CDSControl* control = cell->CreateControl(m_controlType, true);
    if (control == nullptr || report == nullptr)
        return;
    // The click size is applied before snapping, so the grid can still change the 100 by 20.
    const RECT rect = PlacementRect(controller->GetPressPoint(), controller->GetCurrentPoint());
    control->SetBoundsRect(report->SnapRect(rect));
    // A sub-report needs a container that can grow: a content cell is told through a hook, and for
    // other cells the owners are climbed up to the nearest section.
    if (m_controlType == kTypeSubReport) {
        if (cell->GetTypeId() == TypeCode::ColumnContentCell) {
            if (const auto& grow = GetLayoutStateHooks().setContentCellCanGrow)
                grow(cell);
        } else {
            CDSObject* owner = cell->GetOwner();
            while (owner && !IsKindOf(owner->GetTypeId(), TypeCode::Section))
                owner = owner->GetOwner();
            if (owner)
                static_cast<CDSSection*>(owner)->SetCanGrow(true);
        }
    }
    // The undo entry comes last, when the control already has its final bounds.
    control->Select(false);
    if (KXUndoRedo::CUndoManager* undo = controller->GetUndoManager())
        undo->Push(std::make_unique<KXUndoRedo::CAddObjectMemento>(control));
}

} // namespace KXDesign
