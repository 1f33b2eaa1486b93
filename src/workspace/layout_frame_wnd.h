#pragma once
// CLayoutFrameWnd: the layout view's outer window. It keeps the room of the
// horizontal and vertical rulers along its top and left edges and fills the
// rest with the scrolling layout panel.
#include "toolkit/kx_window_base.h"
#include "workspace/design_controller.h"

#include <QRect>

#include <memory>

namespace KXDesign {

class CKXDesigner;
class CLayoutPanelWnd;
class CBandContainerWnd;

inline constexpr int kRulerThickness = 24;

class CLayoutFrameWnd final : public KXReuse::CKXWindowBase, public CObserverBase {
public:
    explicit CLayoutFrameWnd(CKXDesigner* designer);
    ~CLayoutFrameWnd() override;

    CLayoutPanelWnd* GetLayoutPanel() const { return m_panel.get(); }
    CBandContainerWnd* GetBandContainer() const;
    // Where the rulers go; empty while they are hidden.
    QRect GetHorzRulerRect() const { return m_horzRulerRect; }
    QRect GetVertRulerRect() const { return m_vertRulerRect; }
    bool AreRulersShown() const;

    // KXReuse::CKXWindowBase
    BOOL ProcessWindowMessage(QWidget* window, UINT message, KXReuse::WPARAM wParam, KXReuse::LPARAM lParam,
                              KXReuse::LRESULT& result, DWORD messageMapId = 0) override;
    void OnCreate() override;
    void OnDestroy() override;
    void OnSize(UINT cx, UINT cy) override;

private:
    void OnContextMenu(int x, int y);

    CKXDesigner* m_designer;
    QRect m_horzRulerRect;
    QRect m_vertRulerRect;
    std::unique_ptr<CLayoutPanelWnd> m_panel;
};

} // namespace KXDesign
