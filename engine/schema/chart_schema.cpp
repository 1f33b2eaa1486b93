// The chart control (engine control type 11) and its design data: group
// labels, series labels and values.
#include "engine/schema/schema_tables.h"

namespace KXEngine::Schema {
namespace {

constexpr auto kChartRows = JoinRows(kTagRows, kControlRows, std::to_array<SchemaRow>({
    {u"ChartType", VT_I4, u"1"},
    {u"Title", VT_BSTR, u""},
    {u"MarginGap", VT_I2, u"0"},
    {u"CoordLineVisible", VT_BOOL, u"False"},
    {u"CoordLineColor", VT_UI4, u"16762052"}, // 0xFFC4C4
    {u"XAxisVisible", VT_BOOL, u"True"},
    {u"XAxisLabel", VT_BSTR, u""},
    {u"XAxisTextAngle", VT_I2, u"0"},
    {u"XAxisTextVisible", VT_BOOL, u"True"},
    {u"XAxisMaximum", VT_R8, u"0"},
    {u"XAxisMinimum", VT_R8, u"0"},
    {u"XAxisSpace", VT_R8, u"0"},
    {u"XAxisTextFormat", VT_BSTR, u"0.##"},
    {u"YAxisVisible", VT_BOOL, u"True"},
    {u"YAxisLabel", VT_BSTR, u""},
    {u"YAxisMaximum", VT_R8, u"0"},
    {u"YAxisMinimum", VT_R8, u"0"},
    {u"YAxisSpace", VT_R8, u"0"},
    {u"YAxisTextFormat", VT_BSTR, u"0.##"},
    {u"YAxisTextVisible", VT_BOOL, u"True"},
    {u"LegendVisible", VT_BOOL, u"True"},
    {u"LegendValueVisible", VT_BOOL, u"False"},
    {u"GroupCount", VT_I2, u"5"},
    {u"SeriesCount", VT_I2, u"2"},
    {u"ValueFormat", VT_BSTR, u"0.##"},
    {u"ZValueFormat", VT_BSTR, u"0.##"},
    {u"ValueVisible", VT_BOOL, u"False"},
    {u"ValueAsPercent", VT_BOOL, u"False"},
    {u"SeriesCursor", VT_I4, u"0"},
    {u"LegendCursor", VT_I4, u"0"},
    {u"BarWidthPercent", VT_I2, u"70"},
    {u"BarSingleSeriesColor", VT_BOOL, u"True"},
    {u"LineWeight", VT_I2, u"2"},
    {u"PointWeight", VT_I2, u"4"},
    {u"BubbleScalePerCm", VT_R8, u"0"},
}));

// The text font and the title's own font.
constexpr auto kChartChildren = std::to_array<ChildRow>({
    {u"Font", u"Font"},
    {u"TitleFont", u"Font"},
});

// Group label g is item g + 1, series label s item s + 1; the value of
// (series s, group g) is item s * GroupCount + g + 1, ordered by series and
// then group.
constexpr auto kChartCollections = std::to_array<CollectionRow>({
    {u"GroupLabels", u"ChartLabel"},
    {u"SeriesLabels", u"ChartLabel"},
    {u"Values", u"ChartValue"},
});

constexpr auto kChartLabelRows = std::to_array<SchemaRow>({
    {u"Text", VT_BSTR, u""},
});

constexpr auto kChartValueRows = std::to_array<SchemaRow>({
    {u"Value", VT_R8, u"0"},
});

} // namespace

constinit const SchemaClass kChartClass{u"Chart", kChartRows, kChartChildren, kChartCollections};
constinit const SchemaClass kChartLabelClass{u"ChartLabel", kChartLabelRows, {}, {}};
constinit const SchemaClass kChartValueClass{u"ChartValue", kChartValueRows, {}, {}};

} // namespace KXEngine::Schema
