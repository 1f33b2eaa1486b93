#pragma once
// CUsualState: the interaction state while no control is selected. A press
// selects a control or the band cell under it, a drag draws a marquee that
// selects the controls it touches, a second click on a selected cell arms the
// quick editor, and the keys walk the column cells or the bands.
#include "workspace/layout_state_base.h"

namespace KXDesign {

class CUsualState : public CLayoutStateBase {
public:
    explicit CUsualState(CKXDesigner* designer) : CLayoutStateBase(designer) {}

    // CLayoutStateBase
    void BeginDrag() override {}
    void DrawTracking() override { DrawMarquee(); }
    void EndDrag(CDSObject* bandCell, int x, int y) override;
    void DblClick(CDSObject* bandCell, UINT flags, int x, int y) override;
    void ButtonDown(CDSObject* bandCell, UINT flags, int x, int y) override;
    void ButtonUp(CDSObject* bandCell, UINT flags, int x, int y) override;
    void KeyDown(UINT flags, UINT key, bool* handled) override;
    void FillContextMenu(KXPlatform::PopupMenu& menu) override;
    void SetCursor(CDSObject* bandCell, int x, int y) override;
    void QuickEdit() override;

    bool IsQuickEditArmed() const { return m_quickEditArmed; }

    // The items after the common menu for the data kinds (8 to 18) and for
    // report headers and footers (4 and 5).
    static const std::vector<StateMenuEntry>& DataMenu();
    static const std::vector<StateMenuEntry>& ReportSectionMenu();

private:
    // The previous (next) cell of the same section row as the cell, wrapping;
    // null when the cell is in no section row.
    static CDSBandCell* NeighbourCell(CDSObject* cell, bool previous);

    bool m_quickEditArmed = false;
};

} // namespace KXDesign
