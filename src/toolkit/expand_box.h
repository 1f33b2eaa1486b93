#pragma once
// The 11 by 11 pixel expand box of the band title strips and of the property
// grid's category and group rows.
#include "kx/com/types.h"

struct HDC__;

namespace KXReuse {

inline constexpr int kExpandBoxSize = 11;

// The box centred in rect (halves toward zero).
RECT CenterExpandBoxRect(const RECT& rect);

// Frame and minus sign, plus the vertical bar when collapsed, in system colour
// 17 when disabled, else 14 when highlighted, else 8. box is the box itself.
void DrawExpandBox(HDC__* dc, const RECT& box, bool collapsed, bool highlighted, bool disabled);

} // namespace KXReuse
