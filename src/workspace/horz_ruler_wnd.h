#pragma once
// CHorzRulerWnd: the ruler along the top of the layout view. Its scale starts
// right of the corner box, under the layout panel's left edge, and follows the
// panel's horizontal scroll; a press in the corner box selects the report.
#include "workspace/ruler_base_wnd.h"

namespace KXDesign {

// The corner box over the vertical ruler and where the scale starts.
inline constexpr RECT kRulerCornerBox{4, 4, 20, 20};
inline constexpr int kHorzRulerScaleOrigin = 24;

class CHorzRulerWnd final : public CRulerBaseWnd {
public:
    explicit CHorzRulerWnd(CKXDesigner* designer);

    const RulerTickTable& GetTickTable() const { return m_ticks; }
    // Toggles the two position marks at the left and right edges of a screen rectangle.
    void DrawTrackMarks(const RECT& screenRect);

    // CRulerBaseWnd
    void Recompute() override;
    void OnButtonDown(int button, UINT keyFlags, int x, int y) override;

protected:
    void PaintScale(HDC__* dc) override;

private:
    RulerTickTable m_ticks;
};

} // namespace KXDesign
