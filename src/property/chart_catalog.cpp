/*
 * Fills the property catalog with the rows of the chart and supplies the accessors that the shared
 * row templates do not cover. AddChartProperties makes one call per row; each call creates a typed
 * property and appends it, and all rows but the last bind a getter and a setter. Later an edit
 * reaches the chart through those plain function pointers, which cast the object to the chart and
 * do nothing for another class. A setter records the change before it touches the chart. Fonts,
 * limited numbers and number formats have their own paths here.
 */
#include "property/chart_catalog.h"

#include "model/chart.h"
#include "platform/com/ole_font.h"
#include "property/catalog_rows.h"
#include "property/custom_property.h"
#include "property/property_commands.h"
#include "property/property_limits.h"
#include "property/property_states.h"
#include "property/script_chart_commands.h"
#include "property/string_property.h"
#include "property/vocabularies.h"
#include "toolkit/text_layout.h"

namespace KXDesign::KXProperty {

namespace {

using Chart = CDSChart;
using KXPlatform::LOGFONTW;

constexpr ClassTypeCode kChart = TypeCode::Chart;
constexpr uint32_t kAppearance = kCategoryAppearance;
constexpr uint32_t kData = kCategoryData;
constexpr uint32_t kAction = kCategoryAction;
// OLE colours keep red in the low byte, so 0xFFC4C4 is blue 255, green 196 and red 196.
constexpr OLE_COLOR kLightBlue = 0xFFC4C4;
// A QString cannot be a template argument, so this text is compared in FormatIsDefault instead of
// being passed to FieldIsDefault like the numeric defaults.
const QString kDefaultFormat = QStringLiteral("0.##");

// A counted or measured row whose value the chart refuses outside its limit:
// the change is recorded first, then the limit of the row's property is
// tested, then the value stored (with a repaint).
template <auto Get, auto Set>
void WriteLimited(CPropertyBase* property, CDSObject* object, const int16_t* value)
{
    auto* chart = dynamic_cast<Chart*>(object);
    // An equal value leaves before the limit is looked at, so committing the stored number again
    // is accepted without a test or a record. With 70 stored, a commit of 70 ends here, and a
    // commit of 80 goes on to the record, the limit and the setter.
    if (!chart || (chart->*Get)() == *value)
        return;
    chart->RecordPropertyChange(property->GetRefreshKind());
    // The limit is asked for by type id and the row's English name, so one function serves all the
    // limited rows, and renaming a row has to go together with its limit. The call returns no
    // result, so a refusal has to leave by exception, which keeps the setter below from running.
    CheckPropertyLimit(chart->GetTypeId(), QString::fromUtf16(property->GetEnglishName()), double(*value));
    (chart->*Set)(*value);
}

template <auto Get, auto Set>
void LimitedShortRow(CPropertyCatalog& catalog, const RowHeader& header, PropertyIsDefaultFn isDefault)
{
    auto& property = AddRow<CShortProperty>(catalog, header);
    // The getter is the same template the plain short rows use; the setter alone makes this row
    // limited.
    property.SetAccessors(&WriteLimited<Get, Set>, &ReadField<int16_t, Chart, Get>);
    property.SetIsDefaultFn(isDefault);
}

template <auto Get, auto Set>
void TextRow(CPropertyCatalog& catalog, const RowHeader& header)
{
    // Text rows set no is-default test, unlike the format rows below.
    AddRow<CStringProperty>(catalog, header).SetAccessors(&WriteText<Chart, Get, Set>, &ReadText<Chart, Get>);
}

// Number format texts, "0.##" by default; "..." opens the numeric format dialog.
template <auto Get>
bool FormatIsDefault(CDSObject* object)
{
    const auto* chart = dynamic_cast<const Chart*>(object);
    // An object of another class does not count as default, and the cast result is tested first so
    // that no null pointer is read.
    return chart && (chart->*Get)() == kDefaultFormat;
}

template <auto Get, auto Set>
void FormatRow(CPropertyCatalog& catalog, const RowHeader& header)
{
    auto& property = AddRow<CCommandStringProperty>(catalog, header);
    property.SetAccessors(&WriteText<Chart, Get, Set>, &ReadText<Chart, Get>);
    // The getter, the setter's comparison and this test must all look at the same field; passing
    // one Get to the three of them ensures it.
    property.SetIsDefaultFn(&FormatIsDefault<Get>);
    property.SetCommandFn(&EditNumericFormatCommand);
}

// The text font and the title font read as the chart's own or, without one,
// the container's, and are default while they equal the container's. A
// commit records and replaces the font without comparing.
void GetChartFont(CDSObject* object, LOGFONTW* value)
{
    // The font read here is the effective one. For an object that is not a chart the caller's
    // value stays as it was.
    if (const auto* chart = dynamic_cast<const Chart*>(object))
        *value = KXPlatform::LogFontFromIFont(chart->GetFont());
}
void SetChartFont(CPropertyBase* property, CDSObject* object, const LOGFONTW* value)
{
    auto* chart = dynamic_cast<Chart*>(object);
    if (!chart)
        return;
    chart->RecordPropertyChange(property->GetRefreshKind());
    // MakeFontObject returns a temporary that lives to the end of this statement, so the chart has
    // to take its own reference to keep the font.
    chart->SetFont(MakeFontObject(*value).Get());
    // The chart's own font change does not repaint it; the row shows it at once.
    chart->InvalidateArea();
}
bool IsDefaultChartFont(CDSObject* object)
{
    const auto* chart = dynamic_cast<const Chart*>(object);
    // Without an own font the chart follows its container and counts as default at once; the order
    // of the tests also keeps a null own font out of IsSameFont.
    return chart && (!chart->OwnFont() || KXReuse::IsSameFont(chart->OwnFont(), chart->GetContainerFont()));
}

void GetChartTitleFont(CDSObject* object, LOGFONTW* value)
{
    if (const auto* chart = dynamic_cast<const Chart*>(object))
        *value = KXPlatform::LogFontFromIFont(chart->GetTitleFont());
}
void SetChartTitleFont(CPropertyBase* property, CDSObject* object, const LOGFONTW* value)
{
    auto* chart = dynamic_cast<Chart*>(object);
    if (!chart)
        return;
    // Unlike in SetChartFont, no InvalidateArea follows the change; the refresh kind recorded here
    // is the kRefreshMetrics of the TitleFont row.
    chart->RecordPropertyChange(property->GetRefreshKind());
    chart->SetTitleFont(MakeFontObject(*value).Get());
}
bool IsDefaultChartTitleFont(CDSObject* object)
{
    // The title font is compared with the container's font, not with the chart's text font, so
    // giving the chart its own text font does not enter into this test.
    const auto* chart = dynamic_cast<const Chart*>(object);
    return chart
           && (!chart->OwnTitleFont() || KXReuse::IsSameFont(chart->OwnTitleFont(), chart->GetContainerFont()));
}

void FontRowOf(CPropertyCatalog& catalog, const RowHeader& header, CFontProperty::Setter setter,
               CFontProperty::Getter getter, PropertyIsDefaultFn isDefault)
{
    // The functions come in as arguments because the shared FontRow binds one fixed pair and sets
    // no is-default test, while the chart has two fonts with different accessors.
    auto& property = AddRow<CFontProperty>(catalog, header);
    property.SetAccessors(setter, getter);
    property.SetIsDefaultFn(isDefault);
}

// The design data opens in the chart data editor, which records its own change.
void ChartDataRow(CPropertyCatalog& catalog, const RowHeader& header)
{
    // The true marks the entry as single-object. No accessors are bound, since the row has no
    // value of its own to read or write.
    AddRow<CCustomProperty>(catalog, header, true).SetCustomFn(&EditChartDataAction);
}

} // namespace

// Rows go to the catalog in the order of these calls. A header runs class key, English name,
// display id, description id, category, refresh kind and an optional state rule. Getter, setter
// and default are template arguments, so they are fixed at compile time and a default has to be a
// constant.
void AddChartProperties(CPropertyCatalog& catalog)
{
    // Refresh kind 0 for every row but the title font's (1).
    constexpr PropertyRefreshKind E = kRefreshLayout;
    // The default is written as an int32_t, the type in which an enum row holds its value.
    EnumRow<Chart, &Chart::ChartType, &Chart::SetChartType>(
        catalog, {kChart, u"ChartType", 22125, 24138, kAppearance, E}, &FillChartTypeEnum,
        &FieldIsDefault<Chart, &Chart::ChartType, int32_t(KXReuse::kBarChart)>);
    FontRowOf(catalog, {kChart, u"Font", 22002, 24112, kAppearance, E}, &SetChartFont, &GetChartFont,
              &IsDefaultChartFont);
    TextRow<&Chart::Title, &Chart::SetTitle>(catalog, {kChart, u"Title", 22028, 24139, kData, E});
    FontRowOf(catalog, {kChart, u"TitleFont", 22126, 24160, kAppearance, kRefreshMetrics}, &SetChartTitleFont,
              &GetChartTitleFont, &IsDefaultChartTitleFont);
    LimitedShortRow<&Chart::MarginGap, &Chart::SetMarginGap>(
        catalog, {kChart, u"MarginGap", 22127, 24140, kAppearance, E},
        &FieldIsDefault<Chart, &Chart::MarginGap, int16_t(0)>);
    // The property holds 0 or 1 while the chart has a bool: HeldValue turns false into 0 for
    // reading, WriteField turns a non-zero value back into true, and the default is compared as a
    // bool.
    FlagRow<Chart, &Chart::CoordLineVisible, &Chart::SetCoordLineVisible>(
        catalog, {kChart, u"CoordLineVisible", 22128, 24259, kAppearance, E},
        &FieldIsDefault<Chart, &Chart::CoordLineVisible, false>);
    ColorRow<Chart, &Chart::CoordLineColor, &Chart::SetCoordLineColor>(
        catalog, {kChart, u"CoordLineColor", 22129, 24260, kAppearance, E},
        &FieldIsDefault<Chart, &Chart::CoordLineColor, kLightBlue>);
    FlagRow<Chart, &Chart::XAxisVisible, &Chart::SetXAxisVisible>(
        catalog, {kChart, u"XAxisVisible", 22130, 24141, kAppearance, E},
        &FieldIsDefault<Chart, &Chart::XAxisVisible, true>);
    TextRow<&Chart::XAxisLabel, &Chart::SetXAxisLabel>(catalog, {kChart, u"XAxisLabel", 22131, 24142, kData, E});
    // A plain short row: WriteField makes no limit test of its own before it calls
    // SetXAxisTextAngle.
    ShortRow<Chart, &Chart::XAxisTextAngle, &Chart::SetXAxisTextAngle>(
        catalog, {kChart, u"XAxisTextAngle", 22136, 24143, kAppearance, E},
        &FieldIsDefault<Chart, &Chart::XAxisTextAngle, int16_t(0)>);
    FlagRow<Chart, &Chart::XAxisTextVisible, &Chart::SetXAxisTextVisible>(
        catalog, {kChart, u"XAxisTextVisible", 22137, 24144, kAppearance, E},
        &FieldIsDefault<Chart, &Chart::XAxisTextVisible, true>);
    FlagRow<Chart, &Chart::YAxisVisible, &Chart::SetYAxisVisible>(
        catalog, {kChart, u"YAxisVisible", 22138, 24145, kAppearance, E},
        &FieldIsDefault<Chart, &Chart::YAxisVisible, true>);
    // The default test of the axis ranges is an exact comparison with 0.0, so a small value such
    // as 0.001 already counts as changed.
    FloatRow<Chart, &Chart::XAxisMaximum, &Chart::SetXAxisMaximum>(
        catalog, {kChart, u"XAxisMaximum", 22132, 24262, kData, E}, &FieldIsDefault<Chart, &Chart::XAxisMaximum, 0.0>);
    FloatRow<Chart, &Chart::XAxisMinimum, &Chart::SetXAxisMinimum>(
        catalog, {kChart, u"XAxisMinimum", 22133, 24263, kData, E}, &FieldIsDefault<Chart, &Chart::XAxisMinimum, 0.0>);
    FloatRow<Chart, &Chart::XAxisSpace, &Chart::SetXAxisSpace>(
        catalog, {kChart, u"XAxisSpace", 22134, 24261, kData, E}, &FieldIsDefault<Chart, &Chart::XAxisSpace, 0.0>);
    // The last header field is a state rule, and rows that leave it off get null. Of the format
    // rows this is the only one with a rule.
    FormatRow<&Chart::XAxisTextFormat, &Chart::SetXAxisTextFormat>(
        catalog, {kChart, u"XAxisTextFormat", 22135, 24118, kAppearance, E, &StateXYChart});
    TextRow<&Chart::YAxisLabel, &Chart::SetYAxisLabel>(catalog, {kChart, u"YAxisLabel", 22139, 24146, kData, E});
    FloatRow<Chart, &Chart::YAxisMaximum, &Chart::SetYAxisMaximum>(
        catalog, {kChart, u"YAxisMaximum", 22140, 24147, kData, E}, &FieldIsDefault<Chart, &Chart::YAxisMaximum, 0.0>);
    FloatRow<Chart, &Chart::YAxisMinimum, &Chart::SetYAxisMinimum>(
        catalog, {kChart, u"YAxisMinimum", 22141, 24148, kData, E}, &FieldIsDefault<Chart, &Chart::YAxisMinimum, 0.0>);
    FloatRow<Chart, &Chart::YAxisSpace, &Chart::SetYAxisSpace>(
        catalog, {kChart, u"YAxisSpace", 22142, 24149, kData, E}, &FieldIsDefault<Chart, &Chart::YAxisSpace, 0.0>);
    FormatRow<&Chart::YAxisTextFormat, &Chart::SetYAxisTextFormat>(
        catalog, {kChart, u"YAxisTextFormat", 22143, 24150, kAppearance, E});
    FlagRow<Chart, &Chart::YAxisTextVisible, &Chart::SetYAxisTextVisible>(
        catalog, {kChart, u"YAxisTextVisible", 22144, 24151, kAppearance, E},
        &FieldIsDefault<Chart, &Chart::YAxisTextVisible, true>);
    FlagRow<Chart, &Chart::LegendVisible, &Chart::SetLegendVisible>(
        catalog, {kChart, u"LegendVisible", 22145, 24152, kAppearance, E},
        &FieldIsDefault<Chart, &Chart::LegendVisible, true>);
    FlagRow<Chart, &Chart::LegendValueVisible, &Chart::SetLegendValueVisible>(
        catalog, {kChart, u"LegendValueVisible", 22146, 24174, kAppearance, E},
        &FieldIsDefault<Chart, &Chart::LegendValueVisible, false>);
    // GroupCount carries the same rule as the ChartData row at the end, while SeriesCount below
    // has none.
    LimitedShortRow<&Chart::GroupCount, &Chart::SetGroupCount>(
        catalog, {kChart, u"GroupCount", 22147, 24153, kData, E, &StateCategoryChart},
        &FieldIsDefault<Chart, &Chart::GroupCount, int16_t(5)>);
    LimitedShortRow<&Chart::SeriesCount, &Chart::SetSeriesCount>(
        catalog, {kChart, u"SeriesCount", 22148, 24154, kData, E},
        &FieldIsDefault<Chart, &Chart::SeriesCount, int16_t(2)>);
    FormatRow<&Chart::ValueFormat, &Chart::SetValueFormat>(
        catalog, {kChart, u"ValueFormat", 22149, 24156, kAppearance, E});
    FormatRow<&Chart::ZValueFormat, &Chart::SetZValueFormat>(
        catalog, {kChart, u"ZValueFormat", 22150, 24265, kAppearance, E});
    FlagRow<Chart, &Chart::ValueVisible, &Chart::SetValueVisible>(
        catalog, {kChart, u"ValueVisible", 22151, 24157, kAppearance, E},
        &FieldIsDefault<Chart, &Chart::ValueVisible, false>);
    FlagRow<Chart, &Chart::ValueAsPercent, &Chart::SetValueAsPercent>(
        catalog, {kChart, u"ValueAsPercent", 22152, 24158, kAppearance, E},
        &FieldIsDefault<Chart, &Chart::ValueAsPercent, false>);
    // Both cursor rows take their items from FillCursorEnum, so a change to that list reaches
    // both.
    EnumRow<Chart, &Chart::SeriesCursor, &Chart::SetSeriesCursor>(
        catalog, {kChart, u"SeriesCursor", 22153, 24182, kAction, E}, &FillCursorEnum,
        &FieldIsDefault<Chart, &Chart::SeriesCursor, int32_t(0)>);
    EnumRow<Chart, &Chart::LegendCursor, &Chart::SetLegendCursor>(
        catalog, {kChart, u"LegendCursor", 22154, 24183, kAction, E}, &FillCursorEnum,
        &FieldIsDefault<Chart, &Chart::LegendCursor, int32_t(0)>);
    LimitedShortRow<&Chart::BarWidthPercent, &Chart::SetBarWidthPercent>(
        catalog, {kChart, u"BarWidthPercent", 22155, 24159, kAppearance, E},
        &FieldIsDefault<Chart, &Chart::BarWidthPercent, int16_t(70)>);
    FlagRow<Chart, &Chart::BarSingleSeriesColor, &Chart::SetBarSingleSeriesColor>(
        catalog, {kChart, u"BarSingleSeriesColor", 22156, 24173, kAppearance, E},
        &FieldIsDefault<Chart, &Chart::BarSingleSeriesColor, true>);
    LimitedShortRow<&Chart::LineWeight, &Chart::SetLineWeight>(
        catalog, {kChart, u"LineWeight", 22157, 24161, kAppearance, E},
        &FieldIsDefault<Chart, &Chart::LineWeight, int16_t(2)>);
    LimitedShortRow<&Chart::PointWeight, &Chart::SetPointWeight>(
        catalog, {kChart, u"PointWeight", 22158, 24119, kAppearance, E},
        &FieldIsDefault<Chart, &Chart::PointWeight, int16_t(4)>);
    FloatRow<Chart, &Chart::BubbleScalePerCm, &Chart::SetBubbleScalePerCm>(
        catalog, {kChart, u"BubbleScalePerCm", 22159, 24264, kAppearance, E},
        &FieldIsDefault<Chart, &Chart::BubbleScalePerCm, 0.0>);
    ChartDataRow(catalog, {kChart, u"ChartData", 22232, 24155, kData, E, &StateCategoryChart});
}

} // namespace KXDesign::KXProperty
