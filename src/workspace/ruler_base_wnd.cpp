/*
 * Turns a range of measurements into pixel tick positions and paints them as a ruler scale, lying
 * or upright. Creation and each layout-metric notification call the derived class's Recompute; a
 * notification also asks for a repaint. Painting fills the background and passes control to the
 * derived PaintScale, for which DrawScale renders a tick table. The ruler is an observer of the
 * design controller, so it has to be unregistered before it goes away.
 */
#include "workspace/ruler_base_wnd.h"

#include "model/report.h"
#include "platform/gdi/gdi.h"
#include "toolkit/panel_painters.h"
#include "toolkit/text_layout.h"
#include "workspace/kx_designer.h"
#include "workspace/layout_frame_wnd.h"
#include "workspace/layout_panel_wnd.h"

#include <algorithm>
#include <cmath>

namespace KXDesign {

using namespace KXPlatform;

namespace {

// Far beyond any paper, within 32 bits.
constexpr double kRulerMaxTickIndex = 1 << 20;
// An eighth of the signed 32-bit range, which leaves room to add origins and spacings to a capped
// value.
constexpr double kRulerMaxExtent = 1 << 28;

// The integer part, kept within the widest extent (0 for NaN).
int32_t IntegerPart(double value)
{
    // Clamping does not remove a NaN, and converting one to an integer is undefined.
    if (std::isnan(value))
        return 0;
    return static_cast<int32_t>(std::trunc(std::clamp(value, -kRulerMaxExtent, kRulerMaxExtent)));
}

} // namespace

// Index i stands for the value i / n. With start 0, end 2, scale 40 and n 10 the indexes run from
// 1 to 20, at pixels 4 to 80.
void RulerTickTable::Build(double start, double endUnits, int32_t startMarginPixels, int32_t endMarginPixels,
                           double scale, int32_t n)
{
    if (n < 1)
        n = 1;
    startValue = start;
    endValue = endUnits;
    startMargin = startMarginPixels;
    endMargin = endMarginPixels;
    pixelsPerUnit = scale;
    ticksPerUnit = n;
    positions.clear();
    // Measures from a damaged file must not make a scale without end.
    const double firstIndex = std::trunc(n * start) + 1;
    // One past the last index, so a tick exactly on the end value is included: end 2 with n 10
    // gives 21.
    const double endIndex = std::trunc(n * endUnits) + 1;
    if (!std::isfinite(firstIndex) || !std::isfinite(endIndex) || !std::isfinite(scale)
        || std::abs(firstIndex) > kRulerMaxTickIndex || std::abs(endIndex) > kRulerMaxTickIndex) {
        // An empty index range with no positions: DrawScale then draws no marks, though it may
        // still paint the band from the stored values.
        first = end = 0;
        return;
    }
    first = int32_t(firstIndex);
    end = int32_t(endIndex);
    // A reversed range would make the difference negative and the cast to size_t huge; the loop
    // below simply does not run for it.
    if (end > first)
        positions.reserve(size_t(end - first));
    for (int32_t i = first; i < end; ++i)
        positions.push_back(IntegerPart((double(i) / n - start) * scale + 0.5));
}

// Rounds the same way as the tick positions, so a tick on the end value falls exactly on the end
// of the scale.
int32_t RulerTickTable::Extent() const
{
    return IntegerPart((endValue - startValue) * pixelsPerUnit + 0.5);
}

CRulerBaseWnd::CRulerBaseWnd(CKXDesigner* designer) : m_designer(designer), m_font(KXReuse::CreateRulerFont()) {}

CRulerBaseWnd::~CRulerBaseWnd()
{
    // Covers a ruler deleted without OnDestroy having run; otherwise the controller would keep a
    // pointer to a dead observer.
    Unregister();
    if (m_font)
        DeleteObject(m_font);
}

// Can be called repeatedly. It uses the remembered controller instead of asking the designer
// again, so removal hits the one that was registered with; that controller must still exist.
void CRulerBaseWnd::Unregister()
{
    if (m_registeredWith)
        m_registeredWith->RemoveObserver(this);
    m_registeredWith = nullptr;
}

void CRulerBaseWnd::OnCreate()
{
    Unregister();
    if (CDesignController* controller = m_designer ? m_designer->GetController() : nullptr) {
        controller->AddObserver(this, kAllChanges);
        m_registeredWith = controller;
    }
    // Recompute is pure virtual, so it cannot be called from the constructor, where the derived
    // part does not exist yet.
    Recompute();
}

void CRulerBaseWnd::OnDestroy() { Unregister(); }

void CRulerBaseWnd::OnLayoutMetricsChanged()
{
    Recompute();
    update();
}

CDSReport* CRulerBaseWnd::Report() const { return m_designer ? m_designer->GetReport() : nullptr; }

bool CRulerBaseWnd::IsPageView() const { return m_designer && m_designer->ViewMode() == kViewModePage; }

// Gives null when the parent is another kind of window; Panel then gives null and ScrollPos 0.
CLayoutFrameWnd* CRulerBaseWnd::Frame() const { return dynamic_cast<CLayoutFrameWnd*>(parentWidget()); }

CLayoutPanelWnd* CRulerBaseWnd::Panel() const
{
    CLayoutFrameWnd* frame = Frame();
    return frame ? frame->GetLayoutPanel() : nullptr;
}

int CRulerBaseWnd::ScrollPos(int bar) const
{
    const CLayoutPanelWnd* panel = Panel();
    return panel ? panel->GetScrollPos(bar) : 0;
}

void CRulerBaseWnd::OnPaint(HDC__* dc) { PaintRuler(dc); }

void CRulerBaseWnd::PaintRuler(HDC__* dc)
{
    const RECT client{0, 0, width(), height()};
    KXReuse::FillPanelColorRect(dc, client);
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    PaintScale(dc);
    SetBkMode(dc, oldMode);
}

void CRulerBaseWnd::DrawScale(HDC__* dc, const RulerTickTable& table, int origin, int across, bool vertical) const
{
    // Scale coordinates: along from the origin, across from the ruler's edge.
    auto toRect = [&](int along1, int across1, int along2, int across2) {
        // Swaps the axes for an upright scale: along 40 to 80 and across 6 to 18 become
        // {6,40,18,80}.
        return vertical ? RECT{across1, along1, across2, along2} : RECT{along1, across1, along2, across2};
    };
    const int extentEnd = origin + table.Extent();
    if (extentEnd <= origin)
        return;
    // The saved state brings back the caller's clip region at the end; the early return above
    // comes before anything is changed.
    const int saved = SaveDC(dc);
    const RECT band = toRect(origin, across + kRulerBandTop, extentEnd, across + kRulerBandBottom);
    IntersectClipRect(dc, band.left, band.top, band.right, band.bottom);

    // Margin zones shaded, the rest in the window colour.
    const int startZoneEnd = origin + std::max(0, table.startMargin);
    // With origin 10, extent 200 and an end margin of 30 the shaded zone runs from 180 to 210.
    // Negative margins count as zero.
    const int endZoneStart = extentEnd - std::max(0, table.endMargin);
    KXReuse::FillSolidColorRect(dc, band, GetSysColor(COLOR_WINDOW));
    if (startZoneEnd > origin)
        KXReuse::FillPanelDarkRect(dc, toRect(origin, across + kRulerBandTop, startZoneEnd, across + kRulerBandBottom));
    if (endZoneStart < extentEnd)
        KXReuse::FillPanelDarkRect(dc,
                                   toRect(endZoneStart, across + kRulerBandTop, extentEnd, across + kRulerBandBottom));

    const int n = std::max(1, table.ticksPerUnit);
    const int spacing = int(table.pixelsPerUnit / n);
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_WINDOWTEXT));
    HPEN oldPen = SelectObject(dc, pen);
    HFONT oldFont = m_font ? SelectObject(dc, m_font) : nullptr;
    const COLORREF oldText = SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    // The scale may be far longer than the window: only the marks that reach
    // into the part being painted draw (a number spans a spacing either side).
    RECT box{};
    // Read after the clip was narrowed, so the box covers both the painted part and the band. If
    // it cannot be read, no mark is skipped.
    const bool clipped = GetClipBox(dc, &box) != ERROR;
    const int alongFirst = vertical ? box.top : box.left;
    const int alongEnd = vertical ? box.bottom : box.right;
    for (int32_t i = table.first; i < table.end; ++i) {
        const int at = origin + table.PositionOf(i);
        if (clipped && (at + spacing < alongFirst || at - spacing > alongEnd))
            continue;
        // Whole units get their number in place of a tick, centred in a box two spacings wide: at
        // 80 with spacing 4 it spans 76 to 84.
        if (i % n == 0) {
            RECT box = toRect(at - spacing, across + kRulerBandTop, at + spacing, across + kRulerBandBottom);
            DrawText(dc, QString::number(i / n), &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            continue;
        }
        // With n 10 this picks indexes 5, 15 and so on; with n 4 the density is too low and ticks
        // stay equal.
        const bool half = n >= kRulerHalfTickMinDensity && (2 * i) % n == 0;
        const int from = across + (half ? kRulerHalfTickTop : kRulerTickTop);
        const int to = across + (half ? kRulerHalfTickBottom : kRulerTickBottom);
        if (vertical) {
            MoveToEx(dc, from, at, nullptr);
            LineTo(dc, to, at);
        } else {
            MoveToEx(dc, at, from, nullptr);
            LineTo(dc, at, to);
        }
    }
    SetTextColor(dc, oldText);
    if (oldFont)
        SelectObject(dc, oldFont);
    // The pen is selected out before deletion, because GDI does not delete an object still
    // selected into a device context.
    SelectObject(dc, oldPen);
    DeleteObject(pen);
    RestoreDC(dc, saved);
}

} // namespace KXDesign
