#pragma once
// CCreatingState: a control type waits to be placed. The press tells whether
// the band cell accepts the type; a drag draws the snapped rectangle, a plain
// click gives a 100 by 20 pixel control; the release returns to the state the
// selection asks for, whether or not a control was made.
#include "workspace/layout_state_base.h"

#include <cstdint>

namespace KXDesign {

// The size of a control placed by a click.
inline constexpr int kClickControlWidth = 100;
inline constexpr int kClickControlHeight = 20;

class CCreatingState : public CLayoutStateBase {
public:
    explicit CCreatingState(CKXDesigner* designer) : CLayoutStateBase(designer) {}

    // CLayoutStateBase
    void BeginDrag() override {}
    void DrawTracking() override;
    void EndDrag(CDSObject* bandCell, int x, int y) override;
    void DblClick(CDSObject*, UINT, int, int) override {}
    void ButtonDown(CDSObject* bandCell, UINT flags, int x, int y) override;
    void ButtonUp(CDSObject* bandCell, UINT flags, int x, int y) override;
    void KeyDown(UINT flags, UINT key, bool* handled) override;
    void SetCursor(CDSObject* bandCell, int x, int y) override;
    void QuickEdit() override {}

    bool IsAccepted() const { return m_accepted; }
    int16_t GetControlType() const { return m_controlType; }

    // The pixel rectangle a placement from press to release gives, before snapping.
    static RECT PlacementRect(POINT press, POINT current);

private:
    // The type the design controller holds for placing.
    int16_t CurrentType() const;
    // Makes the control in the pressed cell when accepted, then leaves the state.
    void Finish(CDSObject* bandCell);
    void CreateControl(CDSBandCell* cell);

    bool m_accepted = false;
    int16_t m_controlType = 0;
};

} // namespace KXDesign
