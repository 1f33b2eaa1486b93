/*
 * The panel scrolls by moving the band container to the negative of the scroll position.
 * UpdateScrollBars derives the ranges from the container and client sizes and places the container
 * afresh, while ScrollBy shifts it by the distance really covered and notifies the controller's
 * observers. Creation, resizing and changed extra extents all lead to UpdateScrollBars; OnPaint
 * fills only what the container leaves uncovered.
 */
#include "workspace/layout_panel_wnd.h"

#include "model/report.h"
#include "platform/gdi/gdi.h"
#include "toolkit/panel_painters.h"
#include "workspace/band_container_wnd.h"
#include "workspace/design_controller.h"
#include "workspace/kx_designer.h"

#include <QScrollBar>

#include <algorithm>

namespace KXDesign {

using namespace KXReuse;

// The window base comes first in the class's base list, so it is already constructed when
// CKXScrollImpl makes the scroll bars its children.
CLayoutPanelWnd::CLayoutPanelWnd(CKXDesigner* designer)
    : CKXScrollImpl(this), m_designer(designer),
      m_bandContainer(std::make_unique<CBandContainerWnd>(designer, this))
{
}

CLayoutPanelWnd::~CLayoutPanelWnd()
{
    if (m_bandContainer && m_bandContainer->IsWindow())
        m_bandContainer->DestroyWindow();
}

void CLayoutPanelWnd::OnCreate()
{
    // The container starts out empty, so UpdateScrollBars has to run again once it has its size.
    m_bandContainer->Create(this, QRect(0, 0, 0, 0), true);
    UpdateScrollBars();
}

void CLayoutPanelWnd::OnDestroy()
{
    if (m_bandContainer->IsWindow())
        m_bandContainer->DestroyWindow();
}

void CLayoutPanelWnd::SetExtraExtents(int32_t horz, int32_t vert)
{
    if (horz == m_extraHorz && vert == m_extraVert)
        return;
    m_extraHorz = horz;
    m_extraVert = vert;
    UpdateScrollBars();
}

void CLayoutPanelWnd::UpdateScrollBars()
{
    const int oldHorz = GetScrollPos(SB_HORZ);
    const int oldVert = GetScrollPos(SB_VERT);
    // The saved positions are set aside so that they are clamped only by the final ranges, not by
    // those of the first pass.
    SetScrollPos(SB_HORZ, 0, false);
    SetScrollPos(SB_VERT, 0, false);
    const bool hasReport = m_designer && m_designer->GetReport();
    const QSize content = m_bandContainer->IsWindow() ? m_bandContainer->size() : QSize();
    // A bar that appears takes room from the other direction: settle in two passes.
    for (int pass = 0; pass < 2; ++pass) {
        const QRect client = GetScrollClientRect();
        if (hasReport) {
            // For a height of 900, no extra extent and a client height of 400, the maximum is 917
            // and the limit 518. Scrolled to the end, 18 pixels stay free below the design.
            SetScrollRange(SB_VERT, m_extraVert + content.height() + kScrollExtraBottom, client.height());
            SetScrollRange(SB_HORZ, m_extraHorz + content.width() + kScrollExtraRight, client.width());
        } else {
            SetScrollRange(SB_VERT, 0, 0);
            SetScrollRange(SB_HORZ, 0, 0);
        }
    }
    const int newHorz = SetScrollPos(SB_HORZ, oldHorz);
    const int newVert = SetScrollPos(SB_VERT, oldVert);
    // SyncWidget places the bars only when one appears or disappears, so a plain resize needs this
    // call.
    PlaceScrollBars();
    if (m_bandContainer->IsWindow())
        m_bandContainer->move(-newHorz, -newVert);
    update();
}

int CLayoutPanelWnd::GetScrollStep(int bar, int code) const
{
    switch (code) {
    case SB_LINEUP: return -kScrollLinePixels;
    case SB_LINEDOWN: return kScrollLinePixels;
    case SB_PAGEUP: return -GetScrollPage(bar);
    case SB_PAGEDOWN: return GetScrollPage(bar);
    default: return 0;
    }
}

void CLayoutPanelWnd::ScrollBy(int bar, int delta)
{
    const int oldPos = GetScrollPos(bar);
    const int newPos = SetScrollPos(bar, std::clamp(oldPos + delta, 0, GetScrollLimit(bar)));
    if (newPos == oldPos)
        return;
    if (m_bandContainer->IsWindow()) {
        // The move uses the distance after clamping: from 510 with a limit of 518, a step of 400
        // moves the container by 8. It comes before the notification, so observers find the new
        // position.
        const QPoint at = m_bandContainer->pos();
        if (bar == SB_HORZ)
            m_bandContainer->move(at.x() - (newPos - oldPos), at.y());
        else
            m_bandContainer->move(at.x(), at.y() - (newPos - oldPos));
    }
    // The rulers follow the scroll.
    if (CDesignController* controller = m_designer ? m_designer->GetController() : nullptr)
        controller->NotifyObservers(ChangeBit(kChangeLayoutMetrics));
    repaint();
}

BOOL CLayoutPanelWnd::ProcessWindowMessage(QWidget* window, UINT message, WPARAM wParam, LPARAM lParam,
                                           LRESULT& result, DWORD messageMapId)
{
    switch (message) {
    case WM_MOUSEWHEEL:
        // The cast to short keeps the sign: 0xFF88 becomes -120, a downward turn.
        OnMouseWheel(static_cast<short>(KXPlatform::HIWORD(static_cast<uintptr_t>(wParam))));
        result = 0;
        return TRUE;
    case WM_SETTINGCHANGE:
        ReadWheelScrollLines();
        result = 0;
        return TRUE;
    default:
        break;
    }
    return CKXWindowBase::ProcessWindowMessage(window, message, wParam, lParam, result, messageMapId);
}

void CLayoutPanelWnd::OnSize(UINT, UINT) { UpdateScrollBars(); }

void CLayoutPanelWnd::OnPaint(HDC__* dc)
{
    const QRect client = GetClientRect();
    const QRect content = m_bandContainer->IsWindow() ? m_bandContainer->geometry() : QRect();
    // QRect's right() is the last pixel inside, while a RECT ends one past it. Without a container
    // both edges are 0, so the first fill covers the whole client area and the second is not
    // needed.
    const int right = content.isValid() ? content.right() + 1 : 0;
    const int bottom = content.isValid() ? content.bottom() + 1 : 0;
    // Right of the container, then below it.
    if (right < client.right() + 1)
        FillPanelDarkRect(dc, RECT{std::max(0, right), 0, client.right() + 1, client.bottom() + 1});
    // This strip stops at the container's right edge, because the first fill already reached the
    // bottom there.
    if (bottom < client.bottom() + 1)
        FillPanelDarkRect(dc, RECT{0, std::max(0, bottom), std::min(client.right() + 1, std::max(0, right)),
                                   client.bottom() + 1});
}

} // namespace KXDesign
