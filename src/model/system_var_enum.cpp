/*
 * Supplies the list of system variables in display order, copied once from a constant table into a
 * vector that later calls share.
 */
#include "model/system_var_enum.h"

#include <array>

namespace KXDesign::KXProperty {

namespace {

// The drop-down order: RowNo comes before RecordNo.
constexpr auto kSystemVarItems = std::to_array<CEnumItem>({
    {1, u"CurrentDateTime", 21087},
    {2, u"PageCount", 21088},
    {3, u"PageNumber", 21089},
    {8, u"RowNo", 21090},
    {4, u"RecordNo", 21091},
    {5, u"Group1RowNo", 21092},
    {6, u"Group2RowNo", 21093},
    {7, u"Group3RowNo", 21094},
    {9, u"GroupOrderNo", 21237},
});

} // namespace

// Appends, so entries already in the caller's vector stay in front.
void FillSystemVarEnum(std::vector<CEnumItem>& items)
{
    items.insert(items.end(), kSystemVarItems.begin(), kSystemVarItems.end());
}

const std::vector<CEnumItem>& SystemVarEnum()
{
    // A local static is filled on the first call only, and the returned reference stays valid
    // afterwards. Search by number, not position: index 3 holds number 8.
    static const std::vector<CEnumItem> items = [] {
        std::vector<CEnumItem> filled;
        FillSystemVarEnum(filled);
        return filled;
    }();
    return items;
}

} // namespace KXDesign::KXProperty
