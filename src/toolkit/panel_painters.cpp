/*
 * Paints panel backgrounds from one base colour that GetPanelColor reads from the module state on
 * each call, so a changed setting shows at the next paint. The panel fills derive darker or
 * lighter shades from it with ScaleColor and LightColor. They end in either a solid brush fill or
 * a two-vertex GDI gradient, and the gradient switch picks between these for the panel gradients
 * and bars.
 */
#include "panel_painters.h"

#include "module_state.h"

#include "platform/gdi/gdi.h"

namespace KXReuse {

using namespace KXPlatform;

COLORREF GetPanelColor()
{
    const CModuleState& state = CModuleState::Instance();
    // Zero stands for no override, so pure black cannot be set as one.
    if (state.PanelOverrideColor() != 0)
        return state.PanelOverrideColor();
    return GetSysColor(state.GradientSwitch() ? COLOR_3DLIGHT : COLOR_BTNFACE);
}

// Keep percent within 0 to 100: 192 at 80 gives 153, but 200 at 150 gives 300, which the BYTE cast
// wraps to 44.
COLORREF ScaleColor(COLORREF c, int percent)
{
    return RGB(static_cast<BYTE>(GetRValue(c) * percent / 100), static_cast<BYTE>(GetGValue(c) * percent / 100),
               static_cast<BYTE>(GetBValue(c) * percent / 100));
}

// Halves the distance to white, rounding down: 192 becomes 223 and 0 becomes 127.
COLORREF LightColor(COLORREF c)
{
    return RGB(static_cast<BYTE>((GetRValue(c) + 255) / 2), static_cast<BYTE>((GetGValue(c) + 255) / 2),
               static_cast<BYTE>((GetBValue(c) + 255) / 2));
}

namespace {

void Gradient(HDC dc, const RECT& rect, COLORREF from, COLORREF to, bool vertical)
{
    TRIVERTEX v[2];
    v[0].x = rect.left;
    v[0].y = rect.top;
    // Vertex colours are 16 bits wide, so the 8-bit component goes into the high byte.
    v[0].Red = static_cast<COLOR16>(GetRValue(from) << 8);
    v[0].Green = static_cast<COLOR16>(GetGValue(from) << 8);
    v[0].Blue = static_cast<COLOR16>(GetBValue(from) << 8);
    v[1].x = rect.right;
    v[1].y = rect.bottom;
    v[1].Red = static_cast<COLOR16>(GetRValue(to) << 8);
    v[1].Green = static_cast<COLOR16>(GetGValue(to) << 8);
    v[1].Blue = static_cast<COLOR16>(GetBValue(to) << 8);
    GRADIENT_RECT mesh{0, 1};
    GradientFill(dc, v, 2, &mesh, 1, vertical ? GRADIENT_FILL_RECT_V : GRADIENT_FILL_RECT_H);
}

} // namespace

void FillGradientRect(HDC__* dc, const RECT& rect, COLORREF colour, bool vertical, int percent)
{
    Gradient(dc, rect, colour, ScaleColor(colour, percent), vertical);
}

void FillSolidColorRect(HDC__* dc, const RECT& rect, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    // The brush belongs to this function, and each paint would leak a GDI object without the
    // delete.
    DeleteObject(brush);
}

void FillPanelColorRect(HDC__* dc, const RECT& rect) { FillSolidColorRect(dc, rect, GetPanelColor()); }

void FillPanelDarkRect(HDC__* dc, const RECT& rect) { FillSolidColorRect(dc, rect, ScaleColor(GetPanelColor(), 80)); }

void FillPanelLightRect(HDC__* dc, const RECT& rect) { FillSolidColorRect(dc, rect, LightColor(GetPanelColor())); }

void FillPanelGradientRect(HDC__* dc, const RECT& rect)
{
    if (CModuleState::Instance().GradientSwitch())
        FillGradientRect(dc, rect, GetPanelColor(), true, 80);
    else
        FillPanelColorRect(dc, rect);
}

void FillPanelGradientRectHorz(HDC__* dc, const RECT& rect)
{
    if (CModuleState::Instance().GradientSwitch())
        FillGradientRect(dc, rect, GetPanelColor(), false, 80);
    else
        FillPanelColorRect(dc, rect);
}

void FillPanelBarRect(HDC__* dc, const RECT& rect)
{
    // A square bar falls to the horizontal gradient.
    if (rect.right - rect.left > rect.bottom - rect.top)
        FillPanelGradientRect(dc, rect);
    else
        FillPanelGradientRectHorz(dc, rect);
}

// Runs left to right whatever the gradient switch says, and darkens by just a tenth.
void FillLightGradientRect(HDC__* dc, const RECT& rect)
{
    const COLORREF light = LightColor(GetPanelColor());
    Gradient(dc, rect, light, ScaleColor(light, 90), false);
}

} // namespace KXReuse
