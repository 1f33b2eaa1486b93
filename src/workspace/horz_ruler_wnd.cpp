/*
 * Works out the tick table of the horizontal ruler from the report's paper size, margins and
 * scroll position, and paints it beside the corner box. Recompute must run after one of these
 * changes, because PaintScale draws only the stored table.
 */
#include "workspace/horz_ruler_wnd.h"

#include "model/report.h"
#include "platform/gdi/gdi.h"
#include "platform/win/feedback_overlay.h"
#include "workspace/kx_designer.h"
#include "workspace/kx_scroll_impl.h"

namespace KXDesign {

using namespace KXPlatform;

CHorzRulerWnd::CHorzRulerWnd(CKXDesigner* designer) : CRulerBaseWnd(designer) {}

void CHorzRulerWnd::Recompute()
{
    CDSReport* report = Report();
    if (report == nullptr) {
        m_ticks = RulerTickTable();
        return;
    }
    const double p = report->PixelsPerUnitX();
    const int32_t n = report->RulerSubdivisions();
    const double s = ScrollPos(KXReuse::SB_HORZ);
    const double w = report->Orientation() == 1 ? report->PaperWidth().units : report->PaperLength().units;
    // Page view counts from the paper edge and passes the margins on; otherwise the scale begins
    // at the left margin and ends before the right one. With 40 pixels per unit, a scroll of 80
    // and a left margin of 2 units, it starts at 2 in page view and at 4 otherwise.
    if (IsPageView())
        m_ticks.Build(s / p, w, report->LeftMargin().pixels - int32_t(s), report->RightMargin().pixels, p, n);
    else
        m_ticks.Build(s / p + report->LeftMargin().units, w - report->RightMargin().units, 0, 0, p, n);
}

void CHorzRulerWnd::PaintScale(HDC__* dc)
{
    RECT corner = kRulerCornerBox;
    DrawEdge(dc, &corner, EDGE_ETCHED, BF_RECT);
    DrawScale(dc, m_ticks, kHorzRulerScaleOrigin, 0, false);
}

void CHorzRulerWnd::OnButtonDown(int button, UINT keyFlags, int x, int y)
{
    (void)button, (void)keyFlags;
    const POINT at{x, y};
    // PtInRect leaves out the right and bottom edges, so x and y from 4 to 19 count.
    if (PtInRect(&kRulerCornerBox, at))
        if (CDSReport* report = Report())
            report->Select(false);
}

void CHorzRulerWnd::DrawTrackMarks(const RECT& screenRect)
{
    const int left = mapFromGlobal(QPoint(screenRect.left, 0)).x();
    const int right = mapFromGlobal(QPoint(screenRect.right, 0)).x();
    for (int x : {left, right})
        FeedbackOverlay::Toggle(this, FeedbackShape::MakeLine(QPoint(x, kRulerBandTop), QPoint(x, kRulerBandBottom),
                                                              kRulerMarkColor, 1));
}

} // namespace KXDesign
