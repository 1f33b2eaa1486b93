/*
 * Gives layout bands their title bars: it places and paints them and answers clicks by toggling or
 * selecting the band. Derived bands supply the top and the heights, and the container window
 * supplies the width, so the rectangles are in container coordinates. Painting and hit testing
 * share these rectangles, so a change to one moves both. State changes go on to the container: a
 * new name repaints it, a new collapse state has it lay the bands out again.
 */
#include "model/band_object.h"

#include "platform/gdi/gdi.h"
#include "toolkit/expand_box.h"
#include "toolkit/panel_painters.h"
#include "model/band_container.h"

#include <QWidget>

namespace KXDesign {

using namespace KXPlatform;

CDSBandObject::CDSBandObject(CDSObject* owner, IDesignHost* designer, bool nested)
    : CDSObject(owner, designer), m_nested(nested ? 1 : 0)
{
}

IBandContainer* CDSBandObject::GetBandContainer() const { return (m_designer ? m_designer->GetBandContainer() : nullptr); }

void CDSBandObject::SetName(const QString& name)
{
    // Stored first, so that the repaint below finds the new name.
    CDSObject::SetName(name);
    // The title bars show names.
    if (IBandContainer* container = GetBandContainer())
        container->InvalidateContainer(true);
}

void CDSBandObject::Invalidate()
{
    // Marks the title strip only, not the body below it.
    if (IBandContainer* container = GetBandContainer())
        container->InvalidateContainerRect(GetTitleRect(), false);
}

RECT CDSBandObject::GetTitleRect() const
{
    RECT rect{0, 0, 0, 0};
    IBandContainer* container = GetBandContainer();
    QWidget* window = container ? container->GetContainerWindow() : nullptr;
    // Without a window the width stays 0 and the rectangle is empty: DrawTitleBar then paints
    // nothing and HandleTitleClick accepts no point.
    if (window != nullptr) {
        const QRect client = window->rect();
        rect.left = client.left();
        // RECT excludes its right edge, while QRect::right() is the last pixel inside. A client
        // 400 wide, with top 100 and title height 18, gives 0, 100, 400, 118.
        rect.right = client.left() + client.width();
    }
    rect.top = GetTop();
    rect.bottom = rect.top + GetTitleHeight();
    return rect;
}

RECT CDSBandObject::GetBandRect() const
{
    RECT rect = GetTitleRect();
    // GetHeight counts from the top of the title, so this covers title and body.
    rect.bottom = rect.top + GetHeight();
    return rect;
}

RECT CDSBandObject::GetCollapseBoxRect() const
{
    const RECT title = GetTitleRect();
    RECT strip = title;
    strip.left = title.left + (IsNested() ? kNestedBoxIndent : 0);
    strip.right = strip.left + KXReuse::kExpandBoxSize;
    return KXReuse::CenterExpandBoxRect(strip);
}

QString CDSBandObject::GetTitleText() const
{
    const QString type = GetTypeDisplayName();
    const QString name = GetName();
    return name.isEmpty() ? type : type + u':' + name;
}

void CDSBandObject::DrawTitleBar(HDC__* dc)
{
    RECT title = GetTitleRect();
    if (IsRectEmpty(&title))
        return;
    const bool selected = m_selectionState != kNotSelected;
    if (selected) {
        HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_ACTIVECAPTION));
        FillRect(dc, &title, brush);
        DeleteObject(brush);
    } else {
        KXReuse::FillPanelGradientRect(dc, title);
        // DrawEdge takes a writable rectangle; the copy keeps the title intact for the text.
        RECT edge = title;
        DrawEdge(dc, &edge, BDR_SUNKENOUTER, BF_TOP);
    }
    const RECT box = GetCollapseBoxRect();
    KXReuse::DrawExpandBox(dc, box, !GetExpanded(), selected, false);

    RECT text = title;
    text.left = box.right + kTitleTextGap;
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColour = SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    DrawText(dc, GetTitleText(), &text, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
    SetTextColor(dc, oldColour);
    SetBkMode(dc, oldMode);
}

void CDSBandObject::SetExpanded(bool expanded)
{
    // Reduced to 0 or 1 so that an unchanged state is recognised and costs no layout.
    const int32_t value = expanded ? 1 : 0;
    if (value == m_expanded)
        return;
    m_expanded = value;
    if (IBandContainer* container = GetBandContainer())
        container->RelayoutBands();
}

bool CDSBandObject::HandleTitleClick(int x, int y)
{
    const RECT title = GetTitleRect();
    const POINT point{x, y};
    if (!PtInRect(&title, point))
        return false;
    const RECT box = GetCollapseBoxRect();
    // The box only toggles and leaves the selection alone. A click elsewhere on an already
    // selected band changes nothing but still counts as handled.
    if (PtInRect(&box, point))
        SetExpanded(!GetExpanded());
    else if (m_selectionState == kNotSelected)
        Select(false);
    return true;
}

} // namespace KXDesign
