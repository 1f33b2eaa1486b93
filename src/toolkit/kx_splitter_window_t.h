#pragma once
// The two-pane splitter of the designer's client area. CkxSplitterWindowT<1>
// has a vertical bar with panes left and right, CkxSplitterWindowT<0> a
// horizontal bar with panes top and bottom. The bar position is kept as a
// proportion of the extent (1/10000), so the panes keep their ratio.
#include "kx_window_base.h"

#include <QPointer>

namespace KXReuse {

constexpr int SPLIT_PANE_LEFT = 0;
constexpr int SPLIT_PANE_RIGHT = 1;
constexpr int SPLIT_PANE_TOP = SPLIT_PANE_LEFT;
constexpr int SPLIT_PANE_BOTTOM = SPLIT_PANE_RIGHT;
constexpr int SPLIT_PANE_NONE = -1;
constexpr int kSplitterProportionMax = 10000;

template <int t_bVertical>
class CkxSplitterWindowT : public CKXWindowBase {
public:
    static constexpr bool kVertical = t_bVertical != 0;

    explicit CkxSplitterWindowT(QWidget* parent = nullptr);

    // A client edge (set before the first layout) insets the splitter by the
    // system edge, widens the bar by a bar edge and drops the minimum pane size.
    void SetClientEdge(bool clientEdge);
    bool HasClientEdge() const { return m_clientEdge; }

    // Re-reads the bar metrics and the full-window-drag setting.
    void GetSystemSettings(bool update);
    // Overrides the system's drag mode: true moves the panes with the mouse,
    // false drags a ghost bar and moves the panes on release.
    void SetFullDrag(bool fullDrag) { m_fullDrag = fullDrag; }
    bool IsFullDrag() const { return m_fullDrag; }

    // Null takes the client rectangle (inside the client edge).
    void SetSplitterRect(const RECT* rect = nullptr, bool update = true);
    RECT GetSplitterRect() const { return m_rcSplitter; }

    // -1 is the middle. Clamped to [min, extent - bar - min]; true when it moved.
    bool SetSplitterPos(int xyPos = -1, bool update = true);
    int GetSplitterPos() const { return m_xySplitterPos; }
    int GetProportionalPos() const { return m_proportionalPos; }
    int GetSplitBarWidth() const { return m_cxySplitBar; }
    int GetBarEdge() const { return m_cxyBarEdge; }
    int GetMinPaneSize() const { return m_cxyMin; }

    // Panes become children of the splitter.
    void SetSplitterPanes(QWidget* pane0, QWidget* pane1, bool update = true);
    bool SetSplitterPane(int pane, QWidget* window, bool update = true);
    QWidget* GetSplitterPane(int pane) const;
    // The pane that receives the focus given to the splitter.
    bool SetDefaultActivePane(int pane);
    int GetDefaultActivePane() const { return m_defaultActivePane; }

    bool GetSplitterBarRect(RECT* rect) const;
    bool GetSplitterPaneRect(int pane, RECT* rect) const;
    bool IsOverSplitterBar(int x, int y) const;
    void UpdateSplitterLayout();

    bool IsDragging() const { return m_dragging; }
    // The ghost bar's position while a ghost drag runs; -1 otherwise.
    int GetGhostPos() const { return m_dragging && !m_fullDrag ? m_ghostPos : -1; }

    // The splitter's own painting.
    virtual void DrawSplitterBar(HDC__* dc);
    // A pane without a window: sunken edge (without client edge), workspace colour.
    virtual void DrawSplitterPane(HDC__* dc, int pane);

    BOOL ProcessWindowMessage(QWidget* window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD messageMapId = 0) override;
    void OnSize(UINT cx, UINT cy) override;
    void OnSetCursor(int x, int y) override;
    void OnPaint(HDC__* dc) override;
    void OnButtonDown(int button, UINT keyFlags, int x, int y) override;
    void OnButtonUp(int button, UINT keyFlags, int x, int y) override;
    void OnButtonDblClk(int button, UINT keyFlags, int x, int y) override;
    void OnMouseMove(UINT keyFlags, int x, int y) override;

private:
    int Extent() const;
    int ClampPos(int xyPos) const;
    void StoreProportionalPos();
    void UpdateProportionalPos();
    RECT BarRectAt(int xyPos) const;
    void ToggleGhostBar();
    void EndDrag(bool apply);
    static const QCursor& SplitCursor();

    QPointer<QWidget> m_panes[2];
    RECT m_rcSplitter{};
    int m_xySplitterPos = -1;
    int m_proportionalPos = 0;
    bool m_keepProportion = false;
    int m_defaultActivePane = SPLIT_PANE_NONE;
    int m_cxySplitBar = 0;
    int m_cxyBarEdge = 0;
    int m_cxyMin = 0;
    bool m_clientEdge = false;
    bool m_fullDrag = true;
    bool m_dragging = false;
    int m_cxyDragOffset = 0;
    int m_ghostPos = -1;
};

extern template class CkxSplitterWindowT<0>;
extern template class CkxSplitterWindowT<1>;

using CkxHorSplitterWindow = CkxSplitterWindowT<0>;
using CkxVerSplitterWindow = CkxSplitterWindowT<1>;

} // namespace KXReuse
