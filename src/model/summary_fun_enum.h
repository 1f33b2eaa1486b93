#pragma once
// The summary functions of the summary box.
#include "model/enum_item.h"

namespace KXDesign::KXProperty {

inline constexpr int32_t kSummaryMinN = 16;
inline constexpr int32_t kSummaryMaxN = 17;

void FillSummaryFunEnum(std::vector<CEnumItem>& items);
// The vocabulary, filled once.
const std::vector<CEnumItem>& SummaryFunEnum();

} // namespace KXDesign::KXProperty
