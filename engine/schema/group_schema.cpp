// The detail grid's groups with their header and footer. Each engine header
// or footer is also the engine object of the section's single cell.
#include "engine/schema/schema_tables.h"

namespace KXEngine::Schema {
namespace {

// `ByFields` holds field names joined with ";".
constexpr auto kGroupRows = JoinRows(kTagRows, std::to_array<SchemaRow>({
    {u"Name", VT_BSTR, u""},
    {u"PageGroup", VT_BOOL, u"False"},
    {u"ByFields", VT_BSTR, u""},
    {u"GroupBeginScript", VT_BSTR, u""},
    {u"GroupEndScript", VT_BSTR, u""},
}));

constexpr auto kGroupChildren = std::to_array<ChildRow>({
    {u"Header", u"GroupHeader"},
    {u"Footer", u"GroupFooter"},
});

// The section part, then the cell's back colour (the grid's at creation).
constexpr auto kGroupSectionRows = JoinRows(kTagRows, kGridSectionRows, std::to_array<SchemaRow>({
    {u"KeepTogether", VT_BOOL, u"True"},
    {u"NewPage", VT_I4, u"1"},
    {u"PrintGridBorder", VT_BOOL, u"True"},
    {u"BackColor", VT_UI4, kWindowColor},
}));

// `OccupiedColumns` holds column names joined with ";".
constexpr auto kGroupHeaderRows = JoinRows(kGroupSectionRows, std::to_array<SchemaRow>({
    {u"VAlign", VT_I4, u"1"},
    {u"GroupKeepTogether", VT_I4, u"1"},
    {u"RepeatOnPage", VT_BOOL, u"False"},
    {u"IncludeFooter", VT_BOOL, u"False"},
    {u"NewPageColumn", VT_I4, u"1"},
    {u"OccupyColumn", VT_BOOL, u"False"},
    {u"SameAsColumn", VT_BOOL, u"True"},
    {u"OccupiedColumns", VT_BSTR, u""},
}));

constexpr auto kGroupFooterRows = JoinRows(kGroupSectionRows, std::to_array<SchemaRow>({
    {u"PrintAtBottom", VT_BOOL, u"False"},
}));

constexpr auto kGroupSectionCollections = std::to_array<CollectionRow>({
    {u"Controls", nullptr},
});

} // namespace

constinit const SchemaClass kGroupClass{u"Group", kGroupRows, kGroupChildren, {}};
constinit const SchemaClass kGroupHeaderClass{u"GroupHeader", kGroupHeaderRows, kFontChildren,
                                              kGroupSectionCollections};
constinit const SchemaClass kGroupFooterClass{u"GroupFooter", kGroupFooterRows, kFontChildren,
                                              kGroupSectionCollections};

} // namespace KXEngine::Schema
