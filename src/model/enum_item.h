#pragma once
// One value of an enumeration vocabulary: the stored value, its English name
// (the stable key and the non-native text) and the string id of its native text.
#include "kx/com/types.h"

#include <QString>

#include <vector>

namespace KXDesign::KXProperty {

struct CEnumItem {
    int32_t value;
    const WCHAR* englishName;
    int32_t displayId;
};

// The first item with the value; null when none has it.
const CEnumItem* FindEnumItem(const std::vector<CEnumItem>& items, int32_t value);
// The native display text of the first item with the value; empty when none has it.
QString EnumDisplayText(const std::vector<CEnumItem>& items, int32_t value);
// The text of an enumerated value: the native display text when native, else
// the English name; empty when no item has the value.
QString EnumItemText(const std::vector<CEnumItem>& items, int32_t value, bool native);
// The text of one item.
QString EnumItemText(const CEnumItem& item, bool native);

} // namespace KXDesign::KXProperty
