/*
 * The frame lays out two rulers and a scrolling panel, and connects the layout states to them.
 * OnCreate creates the three child windows and installs hooks through which the state code reaches
 * the rulers, the band container and content cells. The designer's ruler option drives the layout:
 * OnSize reads it afresh, and UpdateRulerVisibility runs OnSize again when the rulers no longer
 * match it. Context menu and command messages are passed on to the designer and its controller.
 */
#include "workspace/layout_frame_wnd.h"

#include "platform/win/win_types.h"
#include "model/column_content_cell.h"
#include "workspace/band_container_wnd.h"
#include "workspace/design_controller.h"
#include "workspace/horz_ruler_wnd.h"
#include "workspace/layout_state_base.h"
#include "workspace/vert_ruler_wnd.h"
#include "workspace/kx_designer.h"
#include "workspace/layout_panel_wnd.h"

#include "kx/designer_enums.h"

#include <QCursor>

namespace KXDesign {

namespace {

// The selected state's marks: the section window's rectangle on the rulers
// of the layout frame that holds the window.
void ToggleRulerMarks(CKXDesigner*, QWidget* sectionWindow, const RECT& rect)
{
    if (sectionWindow == nullptr)
        return;
    const QPoint topLeft = sectionWindow->mapToGlobal(QPoint(rect.left, rect.top));
    const QPoint bottomRight = sectionWindow->mapToGlobal(QPoint(rect.right, rect.bottom));
    // The hook receives no frame, so the parent chain leads to it. The marks travel in screen
    // coordinates because section window and rulers each have their own origin; without a frame
    // above the window nothing is drawn.
    for (QWidget* window = sectionWindow->parentWidget(); window; window = window->parentWidget())
        if (auto* frame = dynamic_cast<CLayoutFrameWnd*>(window)) {
            frame->DrawTrackMarks(RECT{topLeft.x(), topLeft.y(), bottomRight.x(), bottomRight.y()});
            return;
        }
}

// Tab in the usual state: the band container of the designer steps to the next band.
void SelectNextBand(CKXDesigner* designer, bool previous)
{
    // Each link may be missing, and a null then runs through to the cast, which yields null, so
    // the call does nothing.
    CDesignController* controller = designer ? designer->GetController() : nullptr;
    IDesignControllerSite* site = controller ? controller->GetSite() : nullptr;
    if (auto* container = dynamic_cast<CBandContainerWnd*>(site ? site->GetBandContainerWindow() : nullptr))
        container->SelectNextBand(previous);
}

// A sub-report placed in a column content cell lets that cell grow.
void SetContentCellCanGrow(CDSObject* cell)
{
    if (auto* content = dynamic_cast<CDSColumnContentCell*>(cell))
        content->SetCanGrow(true);
}

} // namespace

CLayoutFrameWnd::CLayoutFrameWnd(CKXDesigner* designer)
    : m_designer(designer), m_horzRuler(std::make_unique<CHorzRulerWnd>(designer)),
      m_vertRuler(std::make_unique<CVertRulerWnd>(designer)), m_panel(std::make_unique<CLayoutPanelWnd>(designer))
{
}

CLayoutFrameWnd::~CLayoutFrameWnd()
{
    // This covers a frame destroyed without OnDestroy having run; the IsWindow tests keep a child
    // from being destroyed twice.
    if (m_panel && m_panel->IsWindow())
        m_panel->DestroyWindow();
    for (KXReuse::CKXWindowBase* ruler : {static_cast<KXReuse::CKXWindowBase*>(m_horzRuler.get()),
                                          static_cast<KXReuse::CKXWindowBase*>(m_vertRuler.get())})
        if (ruler && ruler->IsWindow())
            ruler->DestroyWindow();
}

void CLayoutFrameWnd::DrawTrackMarks(const RECT& screenRect)
{
    if (!AreRulersShown())
        return;
    if (m_horzRuler->IsWindow())
        m_horzRuler->DrawTrackMarks(screenRect);
    if (m_vertRuler->IsWindow())
        m_vertRuler->DrawTrackMarks(screenRect);
}

CBandContainerWnd* CLayoutFrameWnd::GetBandContainer() const { return m_panel->GetBandContainer(); }

bool CLayoutFrameWnd::AreRulersShown() const
{
    return m_designer && (m_designer->GetOptionBits() & kxdoShowRuler) != 0;
}

void CLayoutFrameWnd::UpdateRulerVisibility()
{
    // Hidden while the option is on, or not hidden while it is off: equality of the two flags
    // means a mismatch. When they already agree, no layout is done.
    if (m_horzRuler->isHidden() == AreRulersShown())
        OnSize(UINT(width()), UINT(height()));
}

void CLayoutFrameWnd::OnCreate()
{
    // Starting from the current hooks keeps the ones that are not replaced here.
    LayoutStateHooks hooks = GetLayoutStateHooks();
    hooks.toggleRulerMarks = ToggleRulerMarks;
    hooks.selectNextBand = SelectNextBand;
    hooks.setContentCellCanGrow = SetContentCellCanGrow;
    SetLayoutStateHooks(std::move(hooks));
    m_horzRuler->Create(this, QRect(), false);
    m_vertRuler->Create(this, QRect(), false);
    m_panel->Create(this, QRect(), true);
    // The children must exist by now, since OnSize shows a ruler only once it has a window.
    OnSize(UINT(width()), UINT(height()));
    // The scales follow the panel's first scroll ranges.
    m_horzRuler->Recompute();
    m_vertRuler->Recompute();
}

void CLayoutFrameWnd::OnDestroy()
{
    if (m_panel->IsWindow())
        m_panel->DestroyWindow();
    if (m_horzRuler->IsWindow())
        m_horzRuler->DestroyWindow();
    if (m_vertRuler->IsWindow())
        m_vertRuler->DestroyWindow();
}

void CLayoutFrameWnd::OnSize(UINT cx, UINT cy)
{
    const int w = int(cx);
    const int h = int(cy);
    if (AreRulersShown()) {
        m_horzRulerRect = QRect(0, 0, w, kRulerThickness);
        // The vertical ruler starts below the horizontal one, which owns the corner. In an 800 by
        // 600 frame the horizontal ruler is 800 by 24, the vertical one 24 by 576, and the panel
        // gets 776 by 576 at (24, 24). The lower bound of 0 covers a frame smaller than a ruler.
        m_vertRulerRect = QRect(0, kRulerThickness, kRulerThickness, std::max(0, h - kRulerThickness));
        m_horzRuler->setGeometry(m_horzRulerRect);
        m_vertRuler->setGeometry(m_vertRulerRect);
        m_horzRuler->setVisible(m_horzRuler->IsWindow());
        m_vertRuler->setVisible(m_vertRuler->IsWindow());
        m_panel->setGeometry(kRulerThickness, kRulerThickness, std::max(0, w - kRulerThickness),
                             std::max(0, h - kRulerThickness));
    } else {
        // Empty rectangles tell callers of the getters that no ruler is placed.
        m_horzRulerRect = QRect();
        m_vertRulerRect = QRect();
        m_horzRuler->hide();
        m_vertRuler->hide();
        m_panel->setGeometry(0, 0, w, h);
    }
}

void CLayoutFrameWnd::OnContextMenu(int x, int y)
{
    if (m_designer == nullptr)
        return;
    // In layout-only mode the controller's menu is left out, but the designer's event is still
    // fired.
    if (!m_designer->OnlyLayout())
        if (CDesignController* controller = m_designer->GetController())
            controller->ShowContextMenu(x, y);
    m_designer->FireLayoutPanelContextMenu();
}

BOOL CLayoutFrameWnd::ProcessWindowMessage(QWidget* window, UINT message, KXReuse::WPARAM wParam,
                                           KXReuse::LPARAM lParam, KXReuse::LRESULT& result, DWORD messageMapId)
{
    switch (message) {
    case KXReuse::WM_CONTEXTMENU: {
        // A keyboard menu (-1) opens at the cursor.
        QPoint at = QCursor::pos();
        // The coordinates are screen coordinates, as is the cursor position they replace.
        if (lParam != KXReuse::LPARAM(-1))
            at = QPoint(KXPlatform::GET_X_LPARAM(lParam), KXPlatform::GET_Y_LPARAM(lParam));
        OnContextMenu(at.x(), at.y());
        result = 0;
        return TRUE;
    }
    case KXPlatform::WM_COMMAND:
        // Only the low word carries the command, so 0x00010064 arrives as 100. The message counts
        // as handled even without a controller.
        if (m_designer && m_designer->GetController())
            m_designer->GetController()->OnMenuCommand(KXPlatform::LOWORD(static_cast<uintptr_t>(wParam)));
        result = 0;
        return TRUE;
    default:
        break;
    }
    return CKXWindowBase::ProcessWindowMessage(window, message, wParam, lParam, result, messageMapId);
}

} // namespace KXDesign
