/*
 * Supplies the list of summary functions, from a constant table copied once into a shared vector.
 * CDSSummaryBox uses it to turn its stored function number into display text.
 */
#include "model/summary_fun_enum.h"

#include <array>

namespace KXDesign::KXProperty {

namespace {

// The first number is what SummaryFun stores, so renumbering would change the meaning of saved
// reports. Entries 16 and 17 must stay equal to kSummaryMinN and kSummaryMaxN.
constexpr auto kSummaryFunItems = std::to_array<CEnumItem>({
    {1, u"Sum", 21070},
    {2, u"Avg", 21071},
    {3, u"Count", 21072},
    {4, u"Min", 21073},
    {5, u"Max", 21074},
    {6, u"Var", 21075},
    {7, u"VarP", 21076},
    {8, u"StdDev", 21077},
    {9, u"StdDevP", 21078},
    {10, u"AveDev", 21079},
    {11, u"DevSq", 21080},
    {12, u"CountBlank", 21081},
    {13, u"CountA", 21082},
    {14, u"Distinct", 21083},
    {15, u"AvgA", 21084},
    {16, u"MinN", 21085},
    {17, u"MaxN", 21086},
});

} // namespace

void FillSummaryFunEnum(std::vector<CEnumItem>& items)
{
    items.insert(items.end(), kSummaryFunItems.begin(), kSummaryFunItems.end());
}

const std::vector<CEnumItem>& SummaryFunEnum()
{
    static const std::vector<CEnumItem> items = [] {
        std::vector<CEnumItem> filled;
        FillSummaryFunEnum(filled);
        return filled;
    }();
    return items;
}

} // namespace KXDesign::KXProperty
