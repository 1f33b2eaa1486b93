#pragma once
// What the band container does for its bands and their section windows. The
// band container window implements it; the model finds it through its
// designer context.
#include "kx/com/types.h"

class QWidget;

namespace KXDesign {

class CDSObject;

class IBandContainer {
public:
    virtual ~IBandContainer() = default;

    // The band container window: the parent of the section windows.
    virtual QWidget* GetContainerWindow() const = 0;
    // Lays the band windows out again (after a height or collapse change).
    virtual void RelayoutBands() = 0;
    // Repaints a rectangle of the container (container client coordinates).
    virtual void InvalidateContainerRect(const RECT& rect, bool erase) = 0;
    virtual void InvalidateContainer(bool erase) = 0;

    // The property inspector's pending in-place edit, committed; false when
    // the value was refused.
    virtual bool CommitPendingEdit() = 0;
    virtual void TakeFocus() = 0;
    virtual bool HasFocus() const = 0;

    // The container's own mouse handling at container client coordinates
    // (the section-height drag starts here).
    virtual void OnContainerButtonDown(int button, UINT keyFlags, int x, int y) = 0;
    virtual void OnContainerSetCursor(int x, int y) = 0;

    // The object tooltip.
    virtual CDSObject* GetHoveredObject() const = 0;
    virtual void SetHoveredObject(CDSObject* object) = 0;
    virtual void ShowObjectTooltip() = 0;
    // Hides the tooltip and keeps the hovered object.
    virtual void HideObjectTooltip() = 0;
    // Hides the tooltip and forgets the hovered object.
    virtual void CancelObjectTooltip() = 0;

    // Makes the column the detail grid's first shown one and shows its index
    // in the detail-grid toolbar; false when the container shows no grid.
    virtual bool GoToColumn(int) { return false; }
};

} // namespace KXDesign
