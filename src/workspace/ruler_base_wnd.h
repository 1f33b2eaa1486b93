#pragma once
// CRulerBaseWnd: the common base of the layout view's rulers. It follows the
// design controller's layout-metric notifications, recomputes its scale and
// repaints; RulerTickTable holds one scale's tick positions and the scale
// painter draws it along a ruler.
#include "toolkit/kx_window_base.h"
#include "workspace/design_controller.h"

#include <cstdint>
#include <vector>

struct HDC__;
struct HFONT__;

namespace KXDesign {

class CKXDesigner;
class CLayoutFrameWnd;
class CLayoutPanelWnd;
class CDSReport;

// The ruler band across the scale and its tick lines.
inline constexpr int kRulerBandTop = 6;
inline constexpr int kRulerBandBottom = 18;
inline constexpr int kRulerTickTop = 10;
inline constexpr int kRulerTickBottom = 14;
inline constexpr int kRulerHalfTickTop = 8;
inline constexpr int kRulerHalfTickBottom = 16;
// Half-unit ticks are lengthened from this many ticks per unit on.
inline constexpr int kRulerHalfTickMinDensity = 8;
// The position marks of dragged objects.
inline constexpr COLORREF kRulerMarkColor = 0x0000FF;

struct RulerTickTable {
    int32_t first = 0;
    int32_t end = 0;
    int32_t startMargin = 0;
    int32_t endMargin = 0;
    double startValue = 0.0;
    double endValue = 0.0;
    // Pixels of each index from first to end - 1, from the scale's origin.
    std::vector<int32_t> positions;
    double pixelsPerUnit = 0.0;
    int32_t ticksPerUnit = 1;

    void Build(double start, double endUnits, int32_t startMarginPixels, int32_t endMarginPixels, double scale,
               int32_t n);
    // The scale's length in pixels: (end value - start value) x scale + 0.5, truncated.
    int32_t Extent() const;
    int32_t PositionOf(int32_t index) const { return positions[size_t(index - first)]; }
};

class CRulerBaseWnd : public KXReuse::CKXWindowBase, public CObserverBase {
public:
    explicit CRulerBaseWnd(CKXDesigner* designer);
    ~CRulerBaseWnd() override;

    // Virtual operation added by the ruler.
    virtual void Recompute() = 0;

    // CObserverBase
    void OnLayoutMetricsChanged() override;

    // KXReuse::CKXWindowBase
    void OnCreate() override;
    void OnDestroy() override;
    void OnPaint(HDC__* dc) override;

    CKXDesigner* GetDesigner() const { return m_designer; }
    // The whole ruler as a paint draws it.
    void PaintRuler(HDC__* dc);

protected:
    // What the ruler draws over its panel-coloured background.
    virtual void PaintScale(HDC__* dc) = 0;

    CDSReport* Report() const;
    bool IsPageView() const;
    // The layout frame that holds the ruler and its panel; null outside one.
    CLayoutFrameWnd* Frame() const;
    CLayoutPanelWnd* Panel() const;
    int ScrollPos(int bar) const;
    HFONT__* RulerFont() const { return m_font; }

    // Draws a scale with its origin at (origin, across) for a horizontal
    // scale, or (across, origin) turned by 90 degrees for a vertical one.
    void DrawScale(HDC__* dc, const RulerTickTable& table, int origin, int across, bool vertical) const;

private:
    void Unregister();

    CKXDesigner* m_designer;
    CDesignController* m_registeredWith = nullptr;
    HFONT__* m_font = nullptr;
};

} // namespace KXDesign
