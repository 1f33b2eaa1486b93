#pragma once
// CLayoutFrameWnd: the layout view's outer window. It holds the horizontal
// and vertical rulers along its top and left edges and fills the rest with
// the scrolling layout panel.
#include "toolkit/kx_window_base.h"
#include "workspace/design_controller.h"

#include <QRect>

#include <memory>

namespace KXDesign {

class CKXDesigner;
class CLayoutPanelWnd;
class CBandContainerWnd;
class CHorzRulerWnd;
class CVertRulerWnd;

inline constexpr int kRulerThickness = 24;

class CLayoutFrameWnd final : public KXReuse::CKXWindowBase, public CObserverBase {
public:
    explicit CLayoutFrameWnd(CKXDesigner* designer);
    ~CLayoutFrameWnd() override;

    CLayoutPanelWnd* GetLayoutPanel() const { return m_panel.get(); }
    CHorzRulerWnd* GetHorzRuler() const { return m_horzRuler.get(); }
    CVertRulerWnd* GetVertRuler() const { return m_vertRuler.get(); }
    CBandContainerWnd* GetBandContainer() const;
    // Where the rulers go; empty while they are hidden.
    QRect GetHorzRulerRect() const { return m_horzRulerRect; }
    QRect GetVertRulerRect() const { return m_vertRulerRect; }
    bool AreRulersShown() const;
    // Shows or hides the rulers when they differ from the ruler option.
    void UpdateRulerVisibility();
    // Toggles the position marks of a screen rectangle on both shown rulers.
    void DrawTrackMarks(const RECT& screenRect);

    // KXReuse::CKXWindowBase
    BOOL ProcessWindowMessage(QWidget* window, UINT message, KXReuse::WPARAM wParam, KXReuse::LPARAM lParam,
                              KXReuse::LRESULT& result, DWORD messageMapId = 0) override;
    void OnCreate() override;
    void OnDestroy() override;
    void OnSize(UINT cx, UINT cy) override;

private:
    void OnContextMenu(int x, int y);

    CKXDesigner* m_designer;
    std::unique_ptr<CHorzRulerWnd> m_horzRuler;
    std::unique_ptr<CVertRulerWnd> m_vertRuler;
    QRect m_horzRulerRect;
    QRect m_vertRulerRect;
    std::unique_ptr<CLayoutPanelWnd> m_panel;
};

} // namespace KXDesign
