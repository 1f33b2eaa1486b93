/*
 * Finds enumeration items by stored value and turns them into text, with the lookups by value
 * sharing one linear search.
 */
#include "model/enum_item.h"

#include "toolkit/resource_strings.h"

namespace KXDesign::KXProperty {

const CEnumItem* FindEnumItem(const std::vector<CEnumItem>& items, int32_t value)
{
    // The result points into the caller's vector, so it dangles once that vector is destroyed or
    // reallocates.
    for (const CEnumItem& item : items)
        if (item.value == value)
            return &item;
    return nullptr;
}

QString EnumDisplayText(const std::vector<CEnumItem>& items, int32_t value)
{
    const CEnumItem* item = FindEnumItem(items, value);
    return item ? KXReuse::GetResString(static_cast<UINT>(item->displayId)) : QString();
}

QString EnumItemText(const CEnumItem& item, bool native)
{
    if (native)
        return KXReuse::GetResString(static_cast<UINT>(item.displayId));
    // A null English name gives an empty string.
    return item.englishName ? QString::fromUtf16(item.englishName) : QString();
}

QString EnumItemText(const std::vector<CEnumItem>& items, int32_t value, bool native)
{
    const CEnumItem* item = FindEnumItem(items, value);
    return item ? EnumItemText(*item, native) : QString();
}

} // namespace KXDesign::KXProperty
