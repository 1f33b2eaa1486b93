#pragma once
// The named colours: the system colours and a fixed set of RGB colours, which
// name the items of the colour drop-down and the colour cells of the grid.
#include "model/enum_item.h"

#include "kx/com/types.h"

#include <QString>

#include <vector>

namespace KXDesign::KXProperty {

// The high bit of an OLE colour marks a system colour index in the low byte.
inline constexpr OLE_COLOR kSystemColorFlag = 0x80000000u;

// The table, system colours first, built once; display ids are 0 and the
// values are OLE colours stored in the signed field.
const std::vector<CEnumItem>& NamedColors();
// The name of the first item with the colour; null when none has it.
const WCHAR* FindColorName(OLE_COLOR color);
// The colour's name, else "0x" and eight lower-case hexadecimal digits.
QString ColorToText(OLE_COLOR color);
// Calls callback once per item in table order.
using NamedColorCallback = void (*)(void* context, OLE_COLOR color, const WCHAR* name);
void EnumNamedColors(NamedColorCallback callback, void* context);
// The screen colour: a value without the high bit unchanged, else the system
// colour of its low byte.
COLORREF ResolveColor(OLE_COLOR color);

} // namespace KXDesign::KXProperty
