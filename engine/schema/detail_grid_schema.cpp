// The detail grid with its column content row and column title row.
#include "engine/schema/schema_tables.h"

namespace KXEngine::Schema {
namespace {

// Line and border widths in screen pixels, spacing and blank column width in
// report units. A new grid takes the report's back colour.
constexpr auto kDetailGridRows = JoinRows(kTagRows, std::to_array<SchemaRow>({
    {u"BackColor", VT_UI4, kWindowColor},
    {u"BorderColor", VT_UI4, u"0"},
    {u"BorderWidth", VT_R8, u"1"},
    {u"BorderStyles", VT_I4, u"15"},
    {u"ColLineColor", VT_UI4, u"0"},
    {u"RowLineColor", VT_UI4, u"0"},
    {u"PageColumnCount", VT_I2, u"1"},
    {u"PageColumnDirection", VT_I4, u"1"},
    {u"PageColumnSpacing", VT_R8, u"0"},
    {u"PrintAdaptMethod", VT_I4, u"4"},
    {u"PrintAdaptRepeat", VT_BOOL, u"True"},
    {u"PrintAdaptFitText", VT_BOOL, u"False"},
    {u"PrintAdaptRFCStep", VT_I2, u"1"},
    {u"NewPage", VT_I4, u"1"},
    {u"AppendBlankRow", VT_BOOL, u"False"},
    {u"AppendBlankRowAtLast", VT_BOOL, u"False"},
    {u"AppendBlankCol", VT_BOOL, u"False"},
    {u"AppendBlankColWidth", VT_R8, u"0"},
    {u"GrowToBottom", VT_BOOL, u"False"},
    {u"IsCrossTab", VT_BOOL, u"False"},
    {u"FixCols", VT_I2, u"0"},
    {u"CenterView", VT_BOOL, u"True"},
    {u"ShowColLine", VT_BOOL, u"True"},
    {u"ShowRowLine", VT_BOOL, u"True"},
    {u"ColLineWidth", VT_R8, u"1"},
    {u"RowLineWidth", VT_R8, u"1"},
}));

// The cross-tab setting is kept whether or not IsCrossTab is set.
constexpr auto kDetailGridChildren = std::to_array<ChildRow>({
    {u"Font", u"Font"},
    {u"Recordset", u"Recordset"},
    {u"ColumnContent", u"ColumnContent"},
    {u"ColumnTitle", u"ColumnTitle"},
    {u"CrossTab", u"CrossTab"},
});

// Groups in nesting order, the outermost first.
constexpr auto kDetailGridCollections = std::to_array<CollectionRow>({
    {u"Columns", u"Column"},
    {u"Groups", u"Group"},
});

constexpr auto kColumnContentRows = JoinRows(kTagRows, kGridSectionRows, std::to_array<SchemaRow>({
    {u"AdjustRowHeight", VT_BOOL, u"True"},
    {u"GrowToNextRow", VT_BOOL, u"False"},
    {u"AlternatingBackColor", VT_UI4, kWindowColor},
    {u"BackColor", VT_UI4, kWindowColor},
    {u"KeepTogether", VT_BOOL, u"True"},
    {u"RowsPerPage", VT_I2, u"0"},
    {u"Cursor", VT_I4, u"0"},
}));

// The row's cells are the columns' own content cells (each column's child
// "ContentCell"), one per column in column order; the collection refers to
// them and owns none.
constexpr auto kColumnContentCollections = std::to_array<CollectionRow>({
    {u"Cells", u"ColumnContentCell"},
});

constexpr auto kColumnTitleRows = JoinRows(kTagRows, kGridSectionRows, std::to_array<SchemaRow>({
    {u"BackColor", VT_UI4, kWindowColor},
    {u"KeepTogether", VT_BOOL, u"True"},
    {u"RepeatStyle", VT_I4, u"1"},
}));

// The top level of the title tree: group title cells, which the tree owns,
// and leaves, which are the columns' own title cells (each column's child
// "TitleCell") placed there by reference.
constexpr auto kColumnTitleCollections = std::to_array<CollectionRow>({
    {u"Cells", u"ColumnTitleCell"},
});

} // namespace

constinit const SchemaClass kDetailGridClass{u"DetailGrid", kDetailGridRows, kDetailGridChildren,
                                             kDetailGridCollections};
constinit const SchemaClass kColumnContentClass{u"ColumnContent", kColumnContentRows, kFontChildren,
                                                kColumnContentCollections};
constinit const SchemaClass kColumnTitleClass{u"ColumnTitle", kColumnTitleRows, kFontChildren,
                                              kColumnTitleCollections};

} // namespace KXEngine::Schema
