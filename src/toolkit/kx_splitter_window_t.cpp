/*
 * Divides a window into two panes with a movable bar between them. m_xySplitterPos counts pixels
 * from the start of m_rcSplitter, and -1 means that no layout has taken place yet. Resizes pass
 * through SetSplitterRect, which recomputes the position from a stored proportion, and
 * UpdateSplitterLayout then places the pane windows. A drag either moves the bar live or toggles
 * an inverted ghost bar that is applied when the drag ends, depending on the system's full-drag
 * setting.
 */
#include "kx_splitter_window_t.h"

#include "panel_painters.h"
#include "platform/gdi/gdi.h"
#include "platform/win/cursors.h"
#include "platform/win/feedback_overlay.h"
#include "platform/win/posted_message.h"
#include "platform/win/system_metrics.h"

namespace KXReuse {

using namespace KXPlatform;

template <int V>
CkxSplitterWindowT<V>::CkxSplitterWindowT(QWidget* parent) : CKXWindowBase(parent)
{
    GetSystemSettings(false);
}

template <int V>
void CkxSplitterWindowT<V>::SetClientEdge(bool clientEdge)
{
    m_clientEdge = clientEdge;
    GetSystemSettings(IsWindow());
}

// Reads the bar's thickness, the edges and the drag style from the system; with update the layout
// is redone.
template <int V>
void CkxSplitterWindowT<V>::GetSystemSettings(bool update)
{
    m_cxySplitBar = GetSystemMetrics(kVertical ? SM_CXSIZEFRAME : SM_CYSIZEFRAME);
    const int edge = GetSystemMetrics(kVertical ? SM_CXEDGE : SM_CYEDGE);
    if (m_clientEdge) {
        // With a client edge the bar carries its own raised edges and panes may shrink to 0.
        // Without one, a pane keeps room for the sunken edge that DrawSplitterPane draws on both
        // sides.
        m_cxyBarEdge = 2 * edge;
        m_cxyMin = 0;
    } else {
        m_cxyBarEdge = 0;
        m_cxyMin = 2 * edge;
    }
    BOOL fullDrag = TRUE;
    SystemParametersInfo(SPI_GETDRAGFULLWINDOWS, 0, &fullDrag, 0);
    m_fullDrag = fullDrag != FALSE;
    if (update)
        SetSplitterRect(nullptr, true);
}

// Without a rectangle the whole window is used, less the client edge on each side. std::max keeps
// the far edges from falling before the near ones in a tiny window.
template <int V>
void CkxSplitterWindowT<V>::SetSplitterRect(const RECT* rect, bool update)
{
    if (rect) {
        m_rcSplitter = *rect;
    } else {
        const int inset = m_clientEdge ? GetSystemMetrics(SM_CXEDGE) : 0;
        m_rcSplitter = RECT{inset, inset, std::max(inset, width() - inset), std::max(inset, height() - inset)};
    }
    // The first usable layout puts the bar in the middle; later ones keep its proportion.
    if (m_xySplitterPos == -1)
        SetSplitterPos(-1, false);
    else
        UpdateProportionalPos();
    // Done even if the position stayed the same, because the panes' sizes may have changed.
    if (update)
        UpdateSplitterLayout();
}

template <int V>
int CkxSplitterWindowT<V>::Extent() const
{
    return kVertical ? m_rcSplitter.right - m_rcSplitter.left : m_rcSplitter.bottom - m_rcSplitter.top;
}

// An extent of 204 with a 4-pixel bar and a minimum of 4 leaves a total of 200: -1 gives 100, 250
// gives 196 and 1 gives 4.
template <int V>
int CkxSplitterWindowT<V>::ClampPos(int xyPos) const
{
    const int total = Extent() - m_cxySplitBar - m_cxyBarEdge;
    if (xyPos == -1)
        xyPos = total / 2;
    if (xyPos > total - m_cxyMin)
        xyPos = total - m_cxyMin;
    // Tested last, so the minimum wins when the space is too small for both limits. The result is
    // therefore not negative and can't be mistaken for the -1 of a missing layout.
    if (xyPos < m_cxyMin)
        xyPos = m_cxyMin;
    return xyPos;
}

// Takes -1 as a request for the middle. Returns whether the position changed, and lays out only in
// that case.
template <int V>
bool CkxSplitterWindowT<V>::SetSplitterPos(int xyPos, bool update)
{
    if (xyPos == -1 && Extent() <= 0) {
        // No layout yet: the middle is taken at the first one.
        const bool changed = m_xySplitterPos != -1;
        m_xySplitterPos = -1;
        return changed;
    }
    xyPos = ClampPos(xyPos);
    const bool changed = xyPos != m_xySplitterPos;
    m_xySplitterPos = xyPos;
    // When the call comes from UpdateProportionalPos the stored proportion is left alone;
    // otherwise the new position defines it.
    if (m_keepProportion)
        m_keepProportion = false;
    else
        StoreProportionalPos();
    if (update && changed)
        UpdateSplitterLayout();
    return changed;
}

template <int V>
void CkxSplitterWindowT<V>::StoreProportionalPos()
{
    const int total = Extent() - m_cxySplitBar - m_cxyBarEdge;
    // Position 50 of 200 stores a quarter of kSplitterProportionMax, so a later total of 400 puts
    // the bar at 100.
    m_proportionalPos = total > 0 ? MulDiv(m_xySplitterPos, kSplitterProportionMax, total) : 0;
}

template <int V>
void CkxSplitterWindowT<V>::UpdateProportionalPos()
{
    const int total = Extent() - m_cxySplitBar - m_cxyBarEdge;
    // A window without room keeps its old position and proportion until it grows again.
    if (total <= 0)
        return;
    // The stored proportion survives the rounding of each resize.
    m_keepProportion = true;
    SetSplitterPos(MulDiv(m_proportionalPos, total, kSplitterProportionMax), false);
    m_keepProportion = false;
}

template <int V>
void CkxSplitterWindowT<V>::SetSplitterPanes(QWidget* pane0, QWidget* pane1, bool update)
{
    SetSplitterPane(0, pane0, false);
    // Both panes are set without a layout, so that one pass at the end places them together.
    SetSplitterPane(1, pane1, false);
    if (update)
        UpdateSplitterLayout();
}

template <int V>
bool CkxSplitterWindowT<V>::SetSplitterPane(int pane, QWidget* window, bool update)
{
    if (pane != 0 && pane != 1)
        return false;
    if (window && window->parentWidget() != this) {
        window->setParent(this);
        // setParent hides a widget, so it has to be shown again.
        window->show();
    }
    m_panes[pane] = window;
    if (update)
        UpdateSplitterLayout();
    return true;
}

// Any index but 0 and 1 gives null, so the focus handling can pass m_defaultActivePane without
// checking it.
template <int V>
QWidget* CkxSplitterWindowT<V>::GetSplitterPane(int pane) const
{
    return pane == 0 || pane == 1 ? m_panes[pane].data() : nullptr;
}

template <int V>
bool CkxSplitterWindowT<V>::SetDefaultActivePane(int pane)
{
    if (pane != SPLIT_PANE_NONE && pane != 0 && pane != 1)
        return false;
    m_defaultActivePane = pane;
    return true;
}

// Takes the position as an argument, so it serves the real bar and the ghost bar alike. The bar
// spans the full height or width of the splitter area.
template <int V>
RECT CkxSplitterWindowT<V>::BarRectAt(int xyPos) const
{
    RECT r = m_rcSplitter;
    if (kVertical) {
        r.left = m_rcSplitter.left + xyPos;
        r.right = r.left + m_cxySplitBar + m_cxyBarEdge;
    } else {
        r.top = m_rcSplitter.top + xyPos;
        r.bottom = r.top + m_cxySplitBar + m_cxyBarEdge;
    }
    return r;
}

template <int V>
bool CkxSplitterWindowT<V>::GetSplitterBarRect(RECT* rect) const
{
    if (!rect || m_xySplitterPos == -1)
        return false;
    *rect = BarRectAt(m_xySplitterPos);
    return true;
}

// The panes meet the bar without gap or overlap. In an area from 0 to 204 with a 4-pixel bar at
// 100, pane 0 runs from 0 to 100 and pane 1 from 104 to 204.
template <int V>
bool CkxSplitterWindowT<V>::GetSplitterPaneRect(int pane, RECT* rect) const
{
    if (!rect || (pane != 0 && pane != 1) || m_xySplitterPos == -1)
        return false;
    RECT r = m_rcSplitter;
    const RECT bar = BarRectAt(m_xySplitterPos);
    if (kVertical) {
        if (pane == 0)
            r.right = bar.left;
        else
            r.left = bar.right;
    } else {
        if (pane == 0)
            r.bottom = bar.top;
        else
            r.top = bar.bottom;
    }
    *rect = r;
    return true;
}

template <int V>
bool CkxSplitterWindowT<V>::IsOverSplitterBar(int x, int y) const
{
    RECT bar;
    if (!GetSplitterBarRect(&bar))
        return false;
    return x >= bar.left && x < bar.right && y >= bar.top && y < bar.bottom;
}

template <int V>
void CkxSplitterWindowT<V>::UpdateSplitterLayout()
{
    if (m_xySplitterPos == -1)
        return;
    for (int pane = 0; pane < 2; ++pane) {
        RECT r;
        if (m_panes[pane] && GetSplitterPaneRect(pane, &r))
            m_panes[pane]->setGeometry(r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
    // Repaints the bar and empty panes, which have no window of their own.
    update();
}

template <int V>
void CkxSplitterWindowT<V>::DrawSplitterBar(HDC__* dc)
{
    RECT bar;
    if (!GetSplitterBarRect(&bar))
        return;
    FillPanelBarRect(dc, bar);
    if (m_clientEdge)
        DrawEdge(dc, &bar, EDGE_RAISED, kVertical ? (BF_LEFT | BF_RIGHT) : (BF_TOP | BF_BOTTOM));
}

template <int V>
void CkxSplitterWindowT<V>::DrawSplitterPane(HDC__* dc, int pane)
{
    RECT r;
    if (!GetSplitterPaneRect(pane, &r))
        return;
    // BF_ADJUST shrinks the rectangle by the edge, so the fill below doesn't cover it.
    if (!m_clientEdge)
        DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    FillRect(dc, &r, GetSysColorBrush(COLOR_APPWORKSPACE));
}

template <int V>
void CkxSplitterWindowT<V>::OnPaint(HDC__* dc)
{
    if (m_clientEdge) {
        RECT frame{0, 0, width(), height()};
        // Lies in the border that SetSplitterRect leaves free around the splitter area.
        DrawEdge(dc, &frame, EDGE_SUNKEN, BF_RECT);
    }
    if (m_xySplitterPos == -1)
        return;
    DrawSplitterBar(dc);
    for (int pane = 0; pane < 2; ++pane)
        if (!m_panes[pane])
            DrawSplitterPane(dc, pane);
}

template <int V>
BOOL CkxSplitterWindowT<V>::ProcessWindowMessage(QWidget* window, UINT message, WPARAM wParam, LPARAM lParam,
                                                 LRESULT& result, DWORD messageMapId)
{
    switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
        // The panes' notifications are meant for the splitter's parent.
        result = parentWidget() ? KXPlatform::SendMessage(parentWidget(), message, wParam, lParam) : 0;
        return TRUE;
    case WM_SETFOCUS:
        // The default handling runs first, and the focus then moves on to the default pane, if
        // there is one.
        DefWindowProc(message, wParam, lParam);
        if (QWidget* pane = GetSplitterPane(m_defaultActivePane))
            pane->setFocus(Qt::OtherFocusReason);
        result = 0;
        return TRUE;
    case WM_SETTINGCHANGE:
        GetSystemSettings(true);
        result = 0;
        return TRUE;
    case WM_CAPTURECHANGED:
        // Losing the capture in mid-drag ends the drag and keeps the position reached.
        if (m_dragging)
            EndDrag(true);
        result = 0;
        return TRUE;
    default:
        return CKXWindowBase::ProcessWindowMessage(window, message, wParam, lParam, result, messageMapId);
    }
}

template <int V>
void CkxSplitterWindowT<V>::OnSize(UINT, UINT)
{
    SetSplitterRect(nullptr, true);
}

template <int V>
const QCursor& CkxSplitterWindowT<V>::SplitCursor()
{
    // Loaded once for every splitter of the orientation.
    static const QCursor* cursor = new QCursor(LoadCursor(kVertical ? IDC_SIZEWE : IDC_SIZENS));
    // The cursor is never deleted, so none is destroyed at program exit.
    return *cursor;
}

template <int V>
void CkxSplitterWindowT<V>::OnSetCursor(int x, int y)
{
    if (m_dragging || IsOverSplitterBar(x, y))
        SetCursor(this, SplitCursor());
    else
        CKXWindowBase::OnSetCursor(x, y);
}

// Since drawing and erasing are the same call, m_ghostPos must not change between the two toggles
// of a pair.
template <int V>
void CkxSplitterWindowT<V>::ToggleGhostBar()
{
    if (m_ghostPos < 0)
        return;
    // Not-xor with black inverts the bar; a second toggle erases it.
    FeedbackOverlay::Toggle(this, FeedbackShape::MakeFilledRect(BarRectAt(m_ghostPos), 0));
}

template <int V>
void CkxSplitterWindowT<V>::OnButtonDown(int button, UINT, int x, int y)
{
    if (button != kButtonLeft || m_dragging || !IsOverSplitterBar(x, y))
        return;
    m_dragging = true;
    // Remembers where on the bar it was grabbed: with the area starting at 0 and the bar at 100, a
    // press at 102 stores 2, and moving to 152 asks for 150.
    m_cxyDragOffset = (kVertical ? x - m_rcSplitter.left : y - m_rcSplitter.top) - m_xySplitterPos;
    SetCapture();
    SetCursor(this, SplitCursor());
    if (!m_fullDrag) {
        m_ghostPos = m_xySplitterPos;
        ToggleGhostBar();
    }
}

template <int V>
void CkxSplitterWindowT<V>::OnMouseMove(UINT, int x, int y)
{
    if (!m_dragging)
        return;
    const int wanted = (kVertical ? x - m_rcSplitter.left : y - m_rcSplitter.top) - m_cxyDragOffset;
    if (m_fullDrag) {
        SetSplitterPos(wanted, true);
        return;
    }
    const int pos = ClampPos(wanted);
    if (pos == m_ghostPos)
        return;
    // Erases the bar at the old position before m_ghostPos changes, then draws it at the new one.
    ToggleGhostBar();
    m_ghostPos = pos;
    ToggleGhostBar();
}

template <int V>
void CkxSplitterWindowT<V>::EndDrag(bool apply)
{
    // Cleared first, so that a capture change arriving during or after this finds no drag to end.
    m_dragging = false;
    if (!m_fullDrag && m_ghostPos >= 0) {
        // The ghost is erased before the layout repaints, or its inverted pixels would mix with
        // the new picture. A full drag has no ghost and has already moved the bar.
        ToggleGhostBar();
        if (apply)
            SetSplitterPos(m_ghostPos, true);
    }
    m_ghostPos = -1;
}

template <int V>
void CkxSplitterWindowT<V>::OnButtonUp(int button, UINT, int, int)
{
    if (button != kButtonLeft || !m_dragging)
        return;
    // Ended before the capture is released, because the release can bring WM_CAPTURECHANGED, which
    // would end the drag itself.
    EndDrag(true);
    ReleaseCapture();
}

// Moves the bar to the middle and makes that the new proportion.
template <int V>
void CkxSplitterWindowT<V>::OnButtonDblClk(int button, UINT, int x, int y)
{
    if (button == kButtonLeft && IsOverSplitterBar(x, y))
        SetSplitterPos(-1, true);
}

// The member definitions are in this .cpp, so other code can link only against the two
// orientations instantiated here.
template class CkxSplitterWindowT<0>;
template class CkxSplitterWindowT<1>;

} // namespace KXReuse
