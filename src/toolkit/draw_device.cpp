/*
 * Builds borders, straight lines and shape boxes out of the virtual operations of the draw device,
 * so they work on any implementation of it. Wide lines and borders become filled strips, thin
 * lines and shape outlines go through a pushed pen, and each push made here is popped before the
 * function returns. It also holds the hook table for pictures and rich text, and the factory for
 * geometric pens.
 */
#include "toolkit/draw_device.h"

#include "toolkit/draw_device_hooks.h"

namespace KXReuse {

using namespace KXPlatform;

// The table is created on the first call, so it can be filled during start-up whatever the order
// of static initialisation. Callers get a reference to the one table and see later changes to it;
// access is not locked.
PictureDrawHooks& DrawDeviceHooks()
{
    static PictureDrawHooks hooks;
    return hooks;
}

CDrawDevice::~CDrawDevice() = default;

// Each side is a strip inside the rectangle running its full length, so neighbouring strips
// overlap at the corners, which does not show as they share one colour.
void CDrawDevice::DrawBorders(const RECT* rect, float width, COLORREF color, int sides)
{
    // Written as a negated comparison so that a NaN width is turned away along with zero and
    // negative ones.
    if (!rect || (sides & (kBorderLeft | kBorderTop | kBorderRight | kBorderBottom)) == 0 || !(width > 0.0f))
        return;
    const RECT& r = *rect;
    if (sides & kBorderLeft) {
        // The cast drops the fraction of the edge, not of the width: from left 10, a width of 1.5
        // ends at 11, and a width of 0.5 gives an empty strip.
        const RECT strip{r.left, r.top, static_cast<LONG>(r.left + static_cast<double>(width)), r.bottom};
        FillRect(&strip, color);
    }
    if (sides & kBorderTop) {
        const RECT strip{r.left, r.top, r.right, static_cast<LONG>(r.top + static_cast<double>(width))};
        FillRect(&strip, color);
    }
    if (sides & kBorderRight) {
        // Here the fraction is dropped from the inner edge: with right 100 and width 1.5 the strip
        // starts at 98 and is two pixels wide.
        const RECT strip{static_cast<LONG>(r.right - static_cast<double>(width)), r.top, r.right, r.bottom};
        FillRect(&strip, color);
    }
    if (sides & kBorderBottom) {
        const RECT strip{r.left, static_cast<LONG>(r.bottom - static_cast<double>(width)), r.right, r.bottom};
        FillRect(&strip, color);
    }
}

// The strip grows downwards from y: y 20 with width 2.5 fills rows 20 and 21. A width of zero or
// less draws nothing.
void CDrawDevice::DrawHorzLine(int32_t y, int32_t x1, int32_t x2, float width, COLORREF color)
{
    if (width >= 1.0f) {
        const RECT strip{x1, y, x2, static_cast<LONG>(y + static_cast<double>(width))};
        FillRect(&strip, color);
    } else if (width > 0.0f) {
        // Any width between 0 and 1 is drawn with a full one-pixel pen, since a strip that thin
        // would truncate to nothing.
        PushPen(1.0f, color, PS_SOLID);
        MoveTo(x1, y);
        LineTo(x2, y);
        PopPen();
    }
}

// Same scheme as DrawHorzLine, with the strip growing to the right of x.
void CDrawDevice::DrawVertLine(int32_t x, int32_t y1, int32_t y2, float width, COLORREF color)
{
    if (width >= 1.0f) {
        const RECT strip{x, y1, static_cast<LONG>(x + static_cast<double>(width)), y2};
        FillRect(&strip, color);
    } else if (width > 0.0f) {
        PushPen(1.0f, color, PS_SOLID);
        MoveTo(x, y1);
        LineTo(x, y2);
        PopPen();
    }
}

// The caller owns the returned pen and must delete it once it is no longer selected.
HPEN CreateGeometricPen(float width, COLORREF color, UINT style)
{
    LOGBRUSH brush;
    brush.lbStyle = BS_SOLID;
    brush.lbColor = color;
    brush.lbHatch = 3;  // ignored for solid brushes
    // Adding a half before truncating rounds: 1.4 gives 1, 1.5 gives 2, and 0.2 gives 0, which is
    // then raised to 1.
    int pixels = static_cast<int>(width + 0.5f);
    if (pixels < 1)
        pixels = 1;
    // The last two arguments describe a custom dash pattern and stay empty, so style must not be
    // PS_USERSTYLE.
    return ExtCreatePen(style | PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_JOIN_MITER, static_cast<DWORD>(pixels), &brush,
                        0, nullptr);
}

RECT MakeSquare(const RECT& rect)
{
    RECT r = rect;
    const LONG width = r.right - r.left;
    const LONG height = r.bottom - r.top;
    if (width >= height) {
        // For 0,0,100,40 the left edge is (0 + 100 - 40) / 2 = 30 and the right one 70. Deriving
        // right from left keeps the side exact even when the halving rounds.
        r.left = (r.left + r.right - height) / 2;
        r.right = r.left + height;
    } else {
        r.top = (r.top + r.bottom - width) / 2;
        r.bottom = r.top + width;
    }
    return r;
}

// The pen surrounds the whole drawing, the brush only a filled shape, and they are popped in
// reverse order. The null check comes before the first push, so the early return leaves the stacks
// balanced.
void DrawShape(CDrawDevice* device, int kind, const RECT* rect, COLORREF lineColor, UINT lineStyle, float lineWidth,
               COLORREF fillColor, int fillStyle, int lineDirection, int cornerWidth, int cornerHeight)
{
    if (!device || !rect)
        return;
    device->PushPen(lineWidth, lineColor, lineStyle);
    RECT r = *rect;
    if (kind == kShapeLine) {
        // Truncates toward zero: widths 1 to 3 leave the box alone, 4 grows it by 1 on each side
        // and 6 by 2. Only the local copy changes.
        const int grow = static_cast<int>(lineWidth * 0.5 - 1.0);
        InflateRect(&r, grow, grow);
        switch (lineDirection) {
        case 0:
            device->MoveTo(r.left, r.top);
            device->LineTo(r.right, r.bottom);
            break;
        case 1:
            device->MoveTo(r.left, r.bottom);
            device->LineTo(r.right, r.top);
            break;
        case 2:
            device->MoveTo(r.left, r.top);
            device->LineTo(r.right, r.top);
            break;
        case 3: {
            const LONG y = (r.top + r.bottom) / 2;
            device->MoveTo(r.left, y);
            device->LineTo(r.right, y);
            break;
        }
        case 4:
            device->MoveTo(r.left, r.bottom);
            device->LineTo(r.right, r.bottom);
            break;
        case 5:
            device->MoveTo(r.left, r.top);
            device->LineTo(r.left, r.bottom);
            break;
        case 6: {
            const LONG x = (r.left + r.right) / 2;
            device->MoveTo(x, r.top);
            device->LineTo(x, r.bottom);
            break;
        }
        // The right edge, for direction 6 excluded and any value not listed above.
        default:
            device->MoveTo(r.right, r.top);
            device->LineTo(r.right, r.bottom);
            break;
        }
    } else {
        // Any style other than 1 draws the outline alone and pushes no brush.
        const bool fill = fillStyle == 1;
        if (fill)
            device->PushBrush(fillColor);
        switch (kind) {
        case kShapeCircle:
            r = MakeSquare(r);
            fill ? device->DrawEllipse(r.left, r.top, r.right, r.bottom)
                 : device->FrameEllipse(r.left, r.top, r.right, r.bottom);
            break;
        case kShapeEllipse:
            fill ? device->DrawEllipse(r.left, r.top, r.right, r.bottom)
                 : device->FrameEllipse(r.left, r.top, r.right, r.bottom);
            break;
        case kShapeRectangle:
            fill ? device->DrawRectangle(r.left, r.top, r.right, r.bottom)
                 : device->FrameRectangle(r.left, r.top, r.right, r.bottom);
            break;
        case kShapeRoundRect:
            fill ? device->DrawRoundRect(r.left, r.top, r.right, r.bottom, cornerWidth, cornerHeight)
                 : device->FrameRoundRect(r.left, r.top, r.right, r.bottom, cornerWidth, cornerHeight);
            break;
        case kShapeRoundSquare:
            r = MakeSquare(r);
            fill ? device->DrawRoundRect(r.left, r.top, r.right, r.bottom, cornerWidth, cornerHeight)
                 : device->FrameRoundRect(r.left, r.top, r.right, r.bottom, cornerWidth, cornerHeight);
            break;
        // Takes kShapeSquare and also any unknown kind.
        default:
            r = MakeSquare(r);
            fill ? device->DrawRectangle(r.left, r.top, r.right, r.bottom)
                 : device->FrameRectangle(r.left, r.top, r.right, r.bottom);
            break;
        }
        if (fill)
            device->PopBrush();
    }
    device->PopPen();
}

} // namespace KXReuse
