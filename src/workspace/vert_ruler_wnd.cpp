/*
 * Measures and paints the vertical scale. Recompute fills either one page table or a list of
 * segments, depending on the view, and PaintScale draws the stored result, adding only the
 * container's current offset. In the segment view Recompute also watches the section windows
 * through eventFilter, whose events queue another Recompute, so the segments follow the layout.
 */
#include "workspace/vert_ruler_wnd.h"

#include "model/report.h"
#include "model/section.h"
#include "platform/gdi/gdi.h"
#include "platform/win/feedback_overlay.h"
#include "workspace/band_container_wnd.h"
#include "workspace/kx_designer.h"
#include "workspace/kx_scroll_impl.h"
#include "workspace/layout_panel_wnd.h"

#include <QEvent>
#include <QMetaObject>

namespace KXDesign {

using namespace KXPlatform;

CVertRulerWnd::CVertRulerWnd(CKXDesigner* designer) : CRulerBaseWnd(designer) {}

void CVertRulerWnd::Recompute()
{
    // Both results are emptied first, so a missing report or container leaves a blank ruler
    // instead of an outdated scale.
    m_segments.clear();
    m_pageTicks = RulerTickTable();
    CDSReport* report = Report();
    if (report == nullptr)
        return;
    const double p = report->PixelsPerUnitY();
    const int32_t n = report->RulerSubdivisions();
    if (IsPageView()) {
        // The scroll position is in pixels and the scale's start in units: at 200 pixels and 4
        // pixels per unit it starts at 50, and a top margin of 80 pixels moves to 80 - 200 = -120.
        const double v = ScrollPos(KXReuse::SB_VERT);
        const double h = report->Orientation() == 1 ? report->PaperLength().units : report->PaperWidth().units;
        m_pageTicks.Build(v / p, h, report->TopMargin().pixels - int32_t(v), report->BottomMargin().pixels, p, n);
        return;
    }
    const CLayoutPanelWnd* panel = Panel();
    const CBandContainerWnd* container = panel ? panel->GetBandContainer() : nullptr;
    if (container == nullptr)
        return;
    for (CDSBandObject* band : container->GetBands()) {
        if (!band->HasSectionWindow())
            continue;
        auto* section = static_cast<CDSSection*>(band);
        // Installing twice keeps one filter.
        section->installEventFilter(this);
        // Tested after the filter is installed, so a hidden or collapsed section is still watched
        // and gets its segment once it is shown or resized.
        if (section->isHidden() || !section->IsExpanded())
            continue;
        Segment segment;
        segment.top = section->y();
        segment.height = section->height();
        // Each section starts again at 0: a height of 300 pixels at 4 pixels per unit gives a
        // scale of 75 units.
        segment.ticks.Build(0.0, segment.height / p, 0, 0, p, n);
        m_segments.push_back(std::move(segment));
    }
}

bool CVertRulerWnd::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        // Later, once the layout (or the window's destruction) is complete.
        if (!m_recomputePending) {
            // One layout pass can send many events; the flag folds them into a single queued
            // Recompute.
            m_recomputePending = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    // Cleared before Recompute so that later events can queue again. The view may
                    // have changed since the call was queued, hence the test that follows.
                    m_recomputePending = false;
                    if (IsWindow() && !IsPageView()) {
                        Recompute();
                        update();
                    }
                },
                Qt::QueuedConnection);
        }
        break;
    default:
        break;
    }
    return CRulerBaseWnd::eventFilter(watched, event);
}

void CVertRulerWnd::OnReportLayoutRebuilt() { OnLayoutMetricsChanged(); }

void CVertRulerWnd::PaintScale(HDC__* dc)
{
    if (IsPageView()) {
        DrawScale(dc, m_pageTicks, 0, 0, true);
        return;
    }
    // Segments are in band container coordinates; the container moves with the scroll.
    const CLayoutPanelWnd* panel = Panel();
    const int containerTop = panel && panel->GetBandContainer() ? panel->GetBandContainer()->y() : 0;
    for (const Segment& segment : m_segments) {
        // Clip rectangles intersect, so without the save and restore the second segment would be
        // cut to its overlap with the first and vanish.
        const int saved = SaveDC(dc);
        // With the container scrolled to -50, a segment at 120 is drawn at 70.
        const int top = containerTop + segment.top;
        IntersectClipRect(dc, 0, top, width(), top + segment.height);
        DrawScale(dc, segment.ticks, top, 0, true);
        RestoreDC(dc, saved);
    }
}

void CVertRulerWnd::DrawTrackMarks(const RECT& screenRect)
{
    // Only y matters in the mapped points; the band's top and bottom constants serve as x
    // positions, because this ruler stands upright.
    const int top = mapFromGlobal(QPoint(0, screenRect.top)).y();
    const int bottom = mapFromGlobal(QPoint(0, screenRect.bottom)).y();
    for (int y : {top, bottom})
        FeedbackOverlay::Toggle(this, FeedbackShape::MakeLine(QPoint(kRulerBandTop, y), QPoint(kRulerBandBottom, y),
                                                              kRulerMarkColor, 1));
}

} // namespace KXDesign
