// The detail grid's columns and their two cells.
#include "engine/schema/schema_tables.h"

namespace KXEngine::Schema {
namespace {

// Width in report units.
constexpr auto kColumnRows = JoinRows(kTagRows, std::to_array<SchemaRow>({
    {u"Name", VT_BSTR, u""},
    {u"Visible", VT_BOOL, u"True"},
    {u"Width", VT_R8, u"1"},
}));

// Each column owns its content cell and its leaf title cell; the content row
// and the title tree refer to them.
constexpr auto kColumnChildren = std::to_array<ChildRow>({
    {u"ContentCell", u"ColumnContentCell"},
    {u"TitleCell", u"ColumnTitleCell"},
});

// A cell that is not free keeps one inner text control as item 1 of its
// "Controls": a field box in a content cell, a static box in a title cell.
// A new cell takes its row's back colour.
constexpr auto kColumnContentCellRows = JoinRows(kTagRows, std::to_array<SchemaRow>({
    {u"FreeCell", VT_BOOL, u"False"},
    {u"CanGrow", VT_BOOL, u"False"},
    {u"CanShrink", VT_BOOL, u"False"},
    {u"BackColor", VT_UI4, kWindowColor},
}));

constexpr auto kCellCollections = std::to_array<CollectionRow>({
    {u"Controls", nullptr},
});

// `Name` and `Height` (report units, 0 automatic) belong to group title
// cells; a leaf takes its name from its column.
constexpr auto kColumnTitleCellRows = JoinRows(kTagRows, std::to_array<SchemaRow>({
    {u"Name", VT_BSTR, u""},
    {u"BackColor", VT_UI4, kWindowColor},
    {u"Height", VT_R8, u"0"},
    {u"Visible", VT_BOOL, u"True"},
    {u"FreeCell", VT_BOOL, u"False"},
}));

// A group title cell's children: group cells it owns and columns' title
// cells placed under it by reference, in title order.
constexpr auto kColumnTitleCellCollections = std::to_array<CollectionRow>({
    {u"Controls", nullptr},
    {u"Cells", u"ColumnTitleCell"},
});

} // namespace

constinit const SchemaClass kColumnClass{u"Column", kColumnRows, kColumnChildren, {}};
constinit const SchemaClass kColumnContentCellClass{u"ColumnContentCell", kColumnContentCellRows, kFontChildren,
                                                    kCellCollections};
constinit const SchemaClass kColumnTitleCellClass{u"ColumnTitleCell", kColumnTitleCellRows, kFontChildren,
                                                  kColumnTitleCellCollections};

} // namespace KXEngine::Schema
