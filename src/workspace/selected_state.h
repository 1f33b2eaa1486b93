#pragma once
// CSelectedState: the interaction state while controls are selected. A drag
// from a handle resizes the selected controls, from a control moves them and
// from elsewhere draws a marquee; the arrow keys move and resize them; a
// second click on a selected control arms its quick editor.
#include "workspace/layout_state_base.h"

#include <cstdint>

namespace KXDesign {

// Drag modes.
inline constexpr int32_t kDragMove = 0;
inline constexpr int32_t kDragResize = 1;
inline constexpr int32_t kDragMarquee = 2;
inline constexpr int32_t kDragUndecided = 3;

class CSelectedState : public CLayoutStateBase {
public:
    explicit CSelectedState(CKXDesigner* designer) : CLayoutStateBase(designer) {}

    // CLayoutStateBase
    void BeginDrag() override;
    void DrawTracking() override;
    void EndDrag(CDSObject* bandCell, int x, int y) override;
    void DblClick(CDSObject* bandCell, UINT flags, int x, int y) override;
    void ButtonDown(CDSObject* bandCell, UINT flags, int x, int y) override;
    void ButtonUp(CDSObject* bandCell, UINT flags, int x, int y) override;
    void KeyDown(UINT flags, UINT key, bool* handled) override;
    void FillContextMenu(KXPlatform::PopupMenu& menu) override;
    void SetCursor(CDSObject* bandCell, int x, int y) override;
    void QuickEdit() override;

    int32_t GetDragMode() const { return m_dragMode; }
    int32_t GetHandleIndex() const { return m_handleIndex; }
    CDSControl* GetDragObject() const { return m_dragObject; }
    bool IsQuickEditArmed() const { return m_quickEditArmed; }

    // The items after the common menu.
    static const std::vector<StateMenuEntry>& ControlMenu();

    // The rectangle a selected control is tracked to by the current drag:
    // resized by the handle or moved by the drag offset, then snapped.
    RECT TrackedRect(CDSControl* control) const;
    // The bounds an arrow key gives a control (flags 1 Shift, 4 Ctrl).
    RECT KeyedRect(const CDSControl& control, UINT flags, UINT key) const;

private:
    // The selected control of the cell with a handle containing the point:
    // true with the control and the handle's index.
    bool HitSelectedHandle(const CDSBandCell* cell, int x, int y, CDSControl** control, int* handle) const;
    void ApplyTrackedRects();
    void MoveByKey(UINT flags, UINT key);

    int32_t m_handleIndex = 0;
    bool m_quickEditArmed = false;
    int32_t m_dragMode = kDragUndecided;
    CDSControl* m_dragObject = nullptr;
};

} // namespace KXDesign
