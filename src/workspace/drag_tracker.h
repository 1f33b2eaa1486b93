#pragma once
// The design controller's mouse tracker as the section windows drive it: a
// left press starts tracking, a move beyond the drag size starts the drag,
// later moves track it, the release ends it. The feedback is the current
// interaction state's.
#include "kx/com/types.h"

namespace KXReuse {
class CKXWindowBase;
}

namespace KXDesign {

class CDSObject;
class CDesignController;

// Not dragging; the pressed band cell and the press and current point.
void BeginTrack(CDesignController& controller, CDSObject* bandCell, int x, int y);
// Whether the point lies outside the system drag rectangle centred on the
// press point; false for any other cell than the pressed one.
bool IsBeyondDragThreshold(const CDesignController& controller, const CDSObject* bandCell, int x, int y);
// Capture on the window, dragging, the state's BeginDrag and first feedback.
void StartDrag(CDesignController& controller, KXReuse::CKXWindowBase* captureWindow);
// Erases the feedback, moves the current point, draws the feedback.
void TrackTo(CDesignController& controller, int x, int y);
// Tracks to the point, erases the feedback, the state's EndDrag, EndTrack.
void EndDrag(CDesignController& controller, CDSObject* bandCell, int x, int y);
// Not dragging, no pressed cell, capture released.
void EndTrack(CDesignController& controller);
// The capture went elsewhere during a drag: the feedback is erased and the
// drag ends without completing its operation.
void CancelDrag(CDesignController& controller);
// The window that holds the tracker's capture, null when none.
KXReuse::CKXWindowBase* GetTrackCaptureWindow();

} // namespace KXDesign
