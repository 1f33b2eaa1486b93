#pragma once
// The layout actions on the selected controls: align to the first selected
// control, make the same size, snap to the design grid, space evenly or by
// grid steps, and bring to front or send to back. Each action is one undo
// group. Geometry is in pixels relative to the control's band cell.
#include "editing/editing_action.h"
#include "kx/com/types.h"

namespace KXDesign {
class IDesignHost;
class CDSControl;
} // namespace KXDesign

namespace KXDesign::KXUndoRedo {

// One control.
RECT GetObjectRect(const CDSControl* control);
void SetObjectRectWithUndo(CDSControl* control, const RECT& rect);
void AlignControlToGridWithUndo(CDSControl* control);
void SizeControlToGridWithUndo(CDSControl* control);
// Moves the control to the index of its cell's control list and records the
// old index; the last control of a cell paints on top.
void SetControlOrderWithUndo(CDSControl* control, int index);
void SendControlToBackWithUndo(CDSControl* control);
void BringControlToFrontWithUndo(CDSControl* control);

// The selection. The first selected control is the reference of the align
// and size actions; they do nothing without the layout property category.
void AlignSelection(IDesignHost& controller, long action);       // 501 to 506
void AlignToGrid(IDesignHost& controller);                        // 507
void MakeSameSize(IDesignHost& controller, long action);         // 508 to 510
void SizeToGrid(IDesignHost& controller);                         // 511
void SpaceHorizontal(IDesignHost& controller, long action);      // 515 to 518
void SpaceVertical(IDesignHost& controller, long action);        // 512 to 514, 519
void BringToFront(IDesignHost& controller);                       // 520
void SendToBack(IDesignHost& controller);                         // 521

// Binds actions 501 to 521 to the design controller; done once at load and
// again by whoever replaced the bindings.
void RegisterLayoutActions();

} // namespace KXDesign::KXUndoRedo
