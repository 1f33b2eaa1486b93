#pragma once
// CLayoutPanelWnd: the scrolling window of the layout view. It holds the band
// container, which is as large as the whole design, and scrolls by moving it.
#include "toolkit/kx_window_base.h"
#include "workspace/kx_scroll_impl.h"

#include <memory>

namespace KXDesign {

class CBandContainerWnd;
class CKXDesigner;

// Pixels of one line step.
inline constexpr int kScrollLinePixels = 5;
// Room below and right of the design in the scroll range.
inline constexpr int kScrollExtraBottom = 17;
inline constexpr int kScrollExtraRight = 20;

class CLayoutPanelWnd final : public KXReuse::CKXWindowBase, public KXReuse::CKXScrollImpl {
public:
    explicit CLayoutPanelWnd(CKXDesigner* designer);
    ~CLayoutPanelWnd() override;

    CBandContainerWnd* GetBandContainer() const { return m_bandContainer.get(); }
    CKXDesigner* GetDesigner() const { return m_designer; }

    // Scroll ranges from the panel and container sizes; the positions survive
    // as far as the new ranges allow.
    void UpdateScrollBars();
    // The panel's client area (without its scroll bars).
    QRect GetClientRect() const { return GetScrollClientRect(); }

    int32_t GetExtraHorzExtent() const { return m_extraHorz; }
    int32_t GetExtraVertExtent() const { return m_extraVert; }
    void SetExtraExtents(int32_t horz, int32_t vert);

    // KXReuse::CKXWindowBase
    BOOL ProcessWindowMessage(QWidget* window, UINT message, KXReuse::WPARAM wParam, KXReuse::LPARAM lParam,
                              KXReuse::LRESULT& result, DWORD messageMapId = 0) override;
    void OnCreate() override;
    void OnDestroy() override;
    void OnSize(UINT cx, UINT cy) override;
    void OnPaint(HDC__* dc) override;

protected:
    // KXReuse::CKXScrollImpl
    int GetScrollStep(int bar, int code) const override;
    void ScrollBy(int bar, int delta) override;

private:
    CKXDesigner* m_designer;
    int32_t m_extraHorz = 0;
    int32_t m_extraVert = 0;
    std::unique_ptr<CBandContainerWnd> m_bandContainer;
};

} // namespace KXDesign
