#pragma once
// The system variables of the system variable box.
#include "model/enum_item.h"

namespace KXDesign::KXProperty {

void FillSystemVarEnum(std::vector<CEnumItem>& items);
// The vocabulary, filled once.
const std::vector<CEnumItem>& SystemVarEnum();

} // namespace KXDesign::KXProperty
