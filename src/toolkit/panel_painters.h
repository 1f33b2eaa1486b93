#pragma once
// The panel backgrounds that give the workspace its colour scheme.
#include "kx/com/types.h"

struct HDC__;

namespace KXReuse {

// The override colour when set, else COLOR_3DLIGHT with gradients on and
// COLOR_BTNFACE with them off.
COLORREF GetPanelColor();
// Each component of colour times percent / 100 (integer division).
COLORREF ScaleColor(COLORREF colour, int percent);
// Each component (c + 255) / 2.
COLORREF LightColor(COLORREF colour);

// From colour at the top-left to colour scaled by percent at the bottom-right;
// vertical runs top to bottom, else left to right.
void FillGradientRect(HDC__* dc, const RECT& rect, COLORREF colour, bool vertical, int percent);
void FillSolidColorRect(HDC__* dc, const RECT& rect, COLORREF colour);
void FillPanelColorRect(HDC__* dc, const RECT& rect);
void FillPanelDarkRect(HDC__* dc, const RECT& rect);
void FillPanelLightRect(HDC__* dc, const RECT& rect);
void FillPanelGradientRect(HDC__* dc, const RECT& rect);
void FillPanelGradientRectHorz(HDC__* dc, const RECT& rect);
// The gradient runs across the bar's short side.
void FillPanelBarRect(HDC__* dc, const RECT& rect);
void FillLightGradientRect(HDC__* dc, const RECT& rect);

} // namespace KXReuse
