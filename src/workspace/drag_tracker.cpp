/*
 * Carries a mouse drag from press to release, keeping its points and flags in the controller and
 * leaving the work to the current layout state. BeginTrack records the press,
 * IsBeyondDragThreshold decides when StartDrag is due, and TrackTo follows the mouse. EndDrag or
 * CancelDrag finishes, both through EndTrack. The capture window is one static shared by all
 * controllers, so one drag can hold capture at a time.
 */
#include "workspace/drag_tracker.h"

#include "platform/win/system_metrics.h"
#include "toolkit/kx_window_base.h"
#include "workspace/design_controller.h"
#include "workspace/layout_state_base.h"

#include <QPointer>

#include <cstdlib>

namespace KXDesign {

namespace {

QPointer<KXReuse::CKXWindowBase>& CaptureWindow()
{
    static QPointer<KXReuse::CKXWindowBase> window;
    return window;
}

void DrawFeedback(CDesignController& controller)
{
    if (CLayoutStateBase* state = controller.GetCurrentState())
        state->DrawTracking();
}

} // namespace

void BeginTrack(CDesignController& controller, CDSObject* bandCell, int x, int y)
{
    controller.SetDragging(false);
    controller.SetPressedBandCell(bandCell);
    controller.SetPressPoint(POINT{x, y});
    controller.SetCurrentPoint(POINT{x, y});
}

bool IsBeyondDragThreshold(const CDesignController& controller, const CDSObject* bandCell, int x, int y)
{
    // A null cell is refused first, since it would otherwise equal the cleared pressed cell.
    if (bandCell == nullptr || bandCell != controller.GetPressedBandCell())
        return false;
    const POINT press = controller.GetPressPoint();
    // With a drag width of 4 the half is 2, so after a press at x = 100 the values 98 to 101 stay
    // inside, while 97 and 102 start the drag.
    const int halfWidth = KXPlatform::GetSystemMetrics(KXPlatform::SM_CXDRAG) / 2;
    const int halfHeight = KXPlatform::GetSystemMetrics(KXPlatform::SM_CYDRAG) / 2;
    // The rectangle is [press - half, press + half) as a RECT would hold it.
    return x < press.x - halfWidth || x >= press.x + halfWidth || y < press.y - halfHeight ||
           y >= press.y + halfHeight;
}

void StartDrag(CDesignController& controller, KXReuse::CKXWindowBase* captureWindow)
{
    CaptureWindow() = captureWindow;
    controller.SetDragging(true);
    if (captureWindow)
        captureWindow->SetCapture();
    if (CLayoutStateBase* state = controller.GetCurrentState())
        state->BeginDrag();
    DrawFeedback(controller);
}

void TrackTo(CDesignController& controller, int x, int y)
{
    // Drawing toggles: this call removes the mark at the old point, so it must come before the
    // point changes.
    DrawFeedback(controller);
    controller.SetCurrentPoint(POINT{x, y});
    DrawFeedback(controller);
}

void EndDrag(CDesignController& controller, CDSObject* bandCell, int x, int y)
{
    TrackTo(controller, x, y);
    // TrackTo leaves the feedback visible, so one more toggle removes it before the state changes
    // the layout.
    DrawFeedback(controller);
    if (CLayoutStateBase* state = controller.GetCurrentState())
        state->EndDrag(bandCell, x, y);
    EndTrack(controller);
}

void EndTrack(CDesignController& controller)
{
    controller.SetDragging(false);
    controller.SetPressedBandCell(nullptr);
    // Cleared first: the release sends WM_CAPTURECHANGED to the window.
    QPointer<KXReuse::CKXWindowBase> window = CaptureWindow();
    CaptureWindow() = nullptr;
    if (window)
        window->ReleaseCapture();
}

void CancelDrag(CDesignController& controller)
{
    // Without a drag nothing is drawn, and a toggle would leave a stray mark.
    if (controller.IsDragging())
        DrawFeedback(controller);
    EndTrack(controller);
}

KXReuse::CKXWindowBase* GetTrackCaptureWindow() { return CaptureWindow().data(); }

} // namespace KXDesign
