#pragma once
// CVertRulerWnd: the ruler along the left of the layout view. In page design
// view it holds one scale over the paper; in normal design view one segment
// per shown, expanded section, each measured from the section's own top.
#include "workspace/ruler_base_wnd.h"

#include <vector>

namespace KXDesign {

class CVertRulerWnd final : public CRulerBaseWnd {
public:
    // One section's scale: its top and height in band container pixels.
    struct Segment {
        int32_t top = 0;
        int32_t height = 0;
        RulerTickTable ticks;
    };

    explicit CVertRulerWnd(CKXDesigner* designer);

    const RulerTickTable& GetPageTickTable() const { return m_pageTicks; }
    const std::vector<Segment>& GetSegments() const { return m_segments; }
    // Toggles the two position marks at the top and bottom edges of a screen rectangle.
    void DrawTrackMarks(const RECT& screenRect);

    // CRulerBaseWnd
    void Recompute() override;
    // A new band list brings new section windows to watch.
    void OnReportLayoutRebuilt() override;

protected:
    void PaintScale(HDC__* dc) override;
    // Section windows that move, resize, show or hide change the segments.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    RulerTickTable m_pageTicks;
    std::vector<Segment> m_segments;
    bool m_recomputePending = false;
};

} // namespace KXDesign
