/*
 * Places and paints the small plus or minus box with plain GDI calls. The pen and brush are made
 * for each call and deleted again before it returns.
 */
#include "toolkit/expand_box.h"

#include "platform/gdi/gdi.h"

namespace KXReuse {

using namespace KXPlatform;

RECT CenterExpandBoxRect(const RECT& rect)
{
    // In a rect from 0 to 20 the box runs from (20 - 11) / 2 = 4 to 15.
    const LONG left = (rect.left + rect.right - kExpandBoxSize) / 2;
    const LONG top = (rect.top + rect.bottom - kExpandBoxSize) / 2;
    return RECT{left, top, left + kExpandBoxSize, top + kExpandBoxSize};
}

void DrawExpandBox(HDC__* dc, const RECT& box, bool collapsed, bool highlighted, bool disabled)
{
    const int index = disabled ? COLOR_GRAYTEXT : highlighted ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT;
    const COLORREF colour = GetSysColor(index);
    HBRUSH brush = CreateSolidBrush(colour);
    FrameRect(dc, &box, brush);
    DeleteObject(brush);

    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HPEN oldPen = SelectObject(dc, pen);
    const int middleY = (box.top + box.bottom) / 2;
    MoveToEx(dc, box.left + 2, middleY, nullptr);
    // LineTo leaves out its end point: in a box from 0 to 11 this paints pixels 2 to 8, centred on
    // 5.
    LineTo(dc, box.right - 2, middleY);
    if (collapsed) {
        const int middleX = (box.left + box.right) / 2;
        MoveToEx(dc, middleX, box.top + 2, nullptr);
        LineTo(dc, middleX, box.bottom - 2);
    }
    // The pen must leave the context before it can be deleted.
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}

} // namespace KXReuse
