// The chart rows of the property catalog in a designer made from its ProgID:
// every row set through its property object survives a save and a load into
// a new designer; the chart limits refuse and accept their neighbours; the XY
// and category chart rules for each selection; the data row's "..." opening
// the chart data editor with real clicks in the inspector.
#include "dialogs/chart_data_edit_dlg.h"
#include "model/band_cell.h"
#include "model/chart.h"
#include "model/report.h"
#include "model/section.h"
#include "model/selection_set.h"
#include "platform/com/ole_font.h"
#include "platform/win/template_dialog.h"
#include "property/custom_property.h"
#include "property/property_grid.h"
#include "property/property_inspector.h"
#include "property/property_states.h"
#include "tests/support/test_environment.h"
#include "tests/workspace/catalog_row_values.h"
#include "tests/workspace/inspector_rows.h"
#include "toolkit/resource_strings.h"

#include "kx/designer.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace KXDesign;
using namespace KXDesign::KXProperty;

namespace {

// Entry() matches class key and name together, so this key keeps the lookups on the chart's own
// rows even where another class has a row of the same name.
constexpr ClassTypeCode kChart = TypeCode::Chart;

// A report header with charts of both families: a bar chart and a pie chart
// (category charts), a bubble chart and a scatter chart (XY charts).
ComPtr<KXEngine::IEngineReport> BuildReport()
{
    ComPtr<KXEngine::IEngineReport> report;
    // The checks here are EXPECT rather than ASSERT because an ASSERT returns without a value,
    // which a function returning a report cannot do.
    EXPECT_EQ(KXEngine::CreateEngineReport(report.GetAddressOf()), S_OK);
    KXPlatform::FontValues font;
    font.name = QStringLiteral("DejaVu Sans");
    font.points = 9;
    report->PutFont(u"Font", KXPlatform::CreateFont(font).Get());
    ComPtr<KXEngine::IEngineCollection> sections;
    EXPECT_EQ(report->GetCollection(u"Sections", sections.GetAddressOf()), S_OK);
    ComPtr<KXEngine::IEngineObject> header;
    EXPECT_EQ(sections->AddOfClass(u"ReportHeader", header.GetAddressOf()), S_OK);
    header->PutText(u"Name", u"ReportHeader1");
    header->PutDouble(u"Height", 6);
    ComPtr<KXEngine::IEngineCollection> controls;
    EXPECT_EQ(header->GetCollection(u"Controls", controls.GetAddressOf()), S_OK);
    // The tests find the charts by these names, and the state rules depend on the kinds: 1 and 2
    // must count as category charts, 9 and 5 as XY charts. Kind 1 must also stay the default kind,
    // as the defaults test relies on it.
    const struct {
        const char16_t* name;
        LONG type;
    } charts[] = {{u"BarChart", 1}, {u"PieChart", 2}, {u"BubbleChart", 9}, {u"ScatterChart", 5}};
    double left = 0.5;
    for (const auto& chart : charts) {
        ComPtr<KXEngine::IEngineObject> control;
        EXPECT_EQ(controls->AddControl(11, control.GetAddressOf()), S_OK);
        control->PutText(u"Name", chart.name);
        control->PutLong(u"ChartType", chart.type);
        control->PutDouble(u"Left", left);
        control->PutDouble(u"Top", 0.5);
        control->PutDouble(u"Width", 4);
        control->PutDouble(u"Height", 4);
        // Each chart is 4 wide, so a step of 4.5 puts them at 0.5, 5, 9.5 and 14 with a gap of 0.5
        // between neighbours.
        left += 4.5;
    }
    return report;
}

// Adds chart lookups and row access by name to the shared designer wrapper. Set and Shown are a
// pair: one commits through a row's property object, the other reads the same row back as text, so
// tests can compare values of different types as strings.
struct ChartDesign : KXTest::Design {
    CDSChart* Chart(const char* name) const
    {
        // Looks only in the first cell of the first report header, which is where BuildReport puts
        // the charts. The report must have a header. The result is null both for an unknown name
        // and for a control that is not a chart.
        CDSBandCell* cell = static_cast<CDSSection*>(Report()->ReportHeaders().front().get())->GetCell(0);
        for (int i = 0; i < cell->GetControlCount(); ++i)
            if (cell->GetControl(i)->GetName() == QLatin1String(name))
                return dynamic_cast<CDSChart*>(cell->GetControl(i));
        return nullptr;
    }
    CPropertyEntry* Row(const char16_t* name) const { return Entry(kChart, name); }
    // Commits through the row as the inspector does for the one chart; the
    // refusal's message, if any.
    QString Set(const char16_t* name, CDSObject* chart, double value, const char16_t* text = nullptr) const
    {
        // An empty result means the value was accepted. A missing row therefore returns a text of
        // its own, so that a caller checking isEmpty() cannot mistake it for success.
        CPropertyEntry* entry = Row(name);
        EXPECT_NE(entry, nullptr) << QString::fromUtf16(name).toStdString();
        if (!entry)
            return QStringLiteral("no row");
        // The row's state still belongs to the last selection, or to none. It is worked out for
        // this chart first, so that the commit does not run under a state left by other objects.
        entry->UpdateState({chart});
        return KXTest::Commit(entry->property.get(), chart, value, text);
    }
    QString Shown(const char16_t* name, CDSObject* chart) const
    {
        // Reading loads the chart's value into the property object that the catalog shares,
        // replacing whatever it held. The row must exist, since the pointer is used unchecked.
        CPropertyBase* property = Row(name)->property.get();
        // The object is read afresh on each call, so the text reflects what the chart holds and
        // not a value left over from a refused commit.
        property->ReadFrom(chart);
        // A colour cell shows a swatch and a name only for named colours.
        if (auto* color = dynamic_cast<CColorProperty*>(property))
            return QString::number(color->GetValue(), 16);
        QString text;
        property->GetValueText(text, false);
        return text;
    }
    // Selects the charts by name in order, the first alone.
    void Select(const std::vector<const char*>& names) const
    {
        // Passing false for the first chart replaces an earlier selection, so successive calls do
        // not add up. The order of names is kept because the tests also check that the first chart
        // does not decide the outcome.
        for (size_t i = 0; i < names.size(); ++i)
            Chart(names[i])->Select(i > 0);
    }
    CPropertyGrid& Grid() const { return impl->GetInspector()->GetGrid(); }
};

// Opens one designer on the four-chart report for each test. That designer is deactivated by its
// own destructor, which runs when the fixture is destroyed and therefore after TearDown.
class ChartCatalogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        KXTest::ResetScriptableServices();
        engine = BuildReport();
        first.Open(engine.Get());
        // One chart of each family is checked up front, so a report that loaded wrongly stops here
        // and not at a null pointer inside a test.
        ASSERT_NE(first.Chart("BarChart"), nullptr);
        ASSERT_NE(first.Chart("BubbleChart"), nullptr);
    }
    void TearDown() override { KXTest::ResetScriptableServices(); }

    ComPtr<KXEngine::IEngineReport> engine;
    ChartDesign first;
};

// Names the chart instead of pointing to it, because the round-trip test looks the same row up in
// two designers whose chart objects differ. For a text row value is ignored and text is used.
struct RowCase {
    const char* chart;
    const char16_t* name;
    double value;
    const char16_t* text = nullptr;
};

// Every row with a value, in catalog order; the X axis format is an XY
// chart's row.
constexpr RowCase kRows[] = {
    {"BarChart", u"ChartType", 4},
    {"BarChart", u"Font", 16},
    {"BarChart", u"Title", 0, u"Sales by month"},
    {"BarChart", u"TitleFont", 20},
    {"BarChart", u"MarginGap", 12},
    {"BarChart", u"CoordLineVisible", 1},
    {"BarChart", u"CoordLineColor", 0x00FF00},
    {"BarChart", u"XAxisVisible", 0},
    {"BarChart", u"XAxisLabel", 0, u"Month"},
    {"BarChart", u"XAxisTextAngle", 450},
    {"BarChart", u"XAxisTextVisible", 0},
    {"BarChart", u"YAxisVisible", 0},
    {"BarChart", u"XAxisMaximum", 12.5},
    {"BarChart", u"XAxisMinimum", -2.25},
    {"BarChart", u"XAxisSpace", 0.5},
    {"BubbleChart", u"XAxisTextFormat", 0, u"0.0"},
    {"BarChart", u"YAxisLabel", 0, u"Amount"},
    {"BarChart", u"YAxisMaximum", 900},
    {"BarChart", u"YAxisMinimum", -100},
    {"BarChart", u"YAxisSpace", 50},
    {"BarChart", u"YAxisTextFormat", 0, u"#,##0"},
    {"BarChart", u"YAxisTextVisible", 0},
    {"BarChart", u"LegendVisible", 0},
    {"BarChart", u"LegendValueVisible", 1},
    {"BarChart", u"GroupCount", 7},
    {"BarChart", u"SeriesCount", 3},
    {"BarChart", u"ValueFormat", 0, u"0.00"},
    {"BarChart", u"ZValueFormat", 0, u"0.0"},
    {"BarChart", u"ValueVisible", 1},
    {"BarChart", u"ValueAsPercent", 1},
    {"BarChart", u"SeriesCursor", 2},
    {"BarChart", u"LegendCursor", 3},
    {"BarChart", u"BarWidthPercent", 55},
    {"BarChart", u"BarSingleSeriesColor", 0},
    {"BarChart", u"LineWeight", 5},
    {"BarChart", u"PointWeight", 9},
    {"BarChart", u"BubbleScalePerCm", 2.5},
};

} // namespace

// Sets each row in the first designer, remembers the text it then shows, posts the design into the
// engine report and opens that report in a second designer. The texts must match there.
TEST_F(ChartCatalogTest, EveryRowSurvivesSaveAndLoadIntoANewDesigner)
{
    // The table holds every chart row but the data row, which has no value
    // of its own (its "..." test below saves and loads the data).
    size_t rows = 0;
    for (const CPropertyEntry& entry : first.Catalog()->Entries())
        rows += entry.classKey == kChart ? 1 : 0;
    // The count ties the table to the catalog: a chart row added to the catalog without a case in
    // kRows fails here instead of going untested.
    EXPECT_EQ(rows, std::size(kRows) + 1);
    EXPECT_NE(first.Row(u"ChartData"), nullptr);

    std::vector<QString> expected;
    for (const RowCase& row : kRows) {
        const std::string label = QString::fromUtf16(row.name).toStdString();
        CDSChart* chart = first.Chart(row.chart);
        // The earlier text is kept to prove that the table's value really differs from the
        // starting one. Otherwise a row that is never saved could pass by showing its default in
        // both designers.
        const QString before = first.Shown(row.name, chart);
        EXPECT_TRUE(first.Set(row.name, chart, row.value, row.text).isEmpty()) << label;
        // Taken straight after this row's own commit, while the comparison comes after all the
        // rows are set. A later row that disturbs an earlier one therefore shows up as a mismatch.
        expected.push_back(first.Shown(row.name, chart));
        EXPECT_NE(expected.back(), before) << label;
        EXPECT_FALSE(first.Row(row.name)->property->IsDefault(chart)) << label;
    }
    // Post writes the design into the engine report that both designers share. Without it the
    // second designer would load the charts as BuildReport made them.
    ASSERT_EQ(first.designer->Post(), S_OK);

    ChartDesign second;
    second.Open(first.engine.Get());
    for (size_t i = 0; i < std::size(kRows); ++i) {
        const RowCase& row = kRows[i];
        CDSChart* chart = second.Chart(row.chart);
        ASSERT_NE(chart, nullptr);
        EXPECT_EQ(second.Shown(row.name, chart), expected[i]) << QString::fromUtf16(row.name).toStdString();
    }
    // The values themselves, read through the chart's own accessors.
    CDSChart* bar = second.Chart("BarChart");
    // The texts above go through the same property objects on both sides, so a row bound to the
    // wrong field could still agree with itself. Reading the accessors ties the row names to the
    // right chart fields.
    EXPECT_EQ(bar->ChartType(), 4);
    EXPECT_EQ(bar->Title(), QStringLiteral("Sales by month"));
    EXPECT_EQ(bar->MarginGap(), 12);
    EXPECT_EQ(bar->CoordLineColor(), OLE_COLOR(0x00FF00));
    EXPECT_EQ(bar->XAxisMinimum(), -2.25);
    EXPECT_EQ(bar->GroupCount(), 7);
    EXPECT_EQ(bar->SeriesCount(), 3);
    EXPECT_EQ(bar->ValueFormat(), QStringLiteral("0.00"));
    EXPECT_EQ(bar->LegendCursor(), 3);
    EXPECT_EQ(bar->BarWidthPercent(), 55);
    EXPECT_EQ(bar->PointWeight(), 9);
    EXPECT_EQ(bar->BubbleScalePerCm(), 2.5);
    // The font rows were given pixel heights, not points. At 96 pixels per inch, 16 becomes 16 *
    // 72 / 96 = 12 points, and the title's 20 becomes 15.
    EXPECT_EQ(KXPlatform::GetFontValues(bar->OwnFont()).points, 12.0);
    EXPECT_EQ(KXPlatform::GetFontValues(bar->OwnTitleFont()).points, 15.0);
    EXPECT_EQ(second.Chart("BubbleChart")->XAxisTextFormat(), QStringLiteral("0.0"));
}

// Compares the chart's block of the catalog with a full table, entry by entry, so a change to a
// row's order, resource ids, category, refresh kind or state rule has to be repeated here. The
// defaults are checked on a chart that no row has touched yet.
TEST_F(ChartCatalogTest, RowsOfTheTablesWithTheirDefaults)
{
    // A null state means that the row has no rule of its own. Only the X axis format, the group
    // count and the data row have one.
    const struct {
        const char16_t* name;
        int32_t display;
        int32_t description;
        uint32_t category;
        PropertyRefreshKind refresh;
        PropertyStateFn state;
    } rows[] = {
        {u"ChartType", 22125, 24138, kCategoryAppearance, 0, nullptr},
        {u"Font", 22002, 24112, kCategoryAppearance, 0, nullptr},
        {u"Title", 22028, 24139, kCategoryData, 0, nullptr},
        {u"TitleFont", 22126, 24160, kCategoryAppearance, 1, nullptr},
        {u"MarginGap", 22127, 24140, kCategoryAppearance, 0, nullptr},
        {u"CoordLineVisible", 22128, 24259, kCategoryAppearance, 0, nullptr},
        {u"CoordLineColor", 22129, 24260, kCategoryAppearance, 0, nullptr},
        {u"XAxisVisible", 22130, 24141, kCategoryAppearance, 0, nullptr},
        {u"XAxisLabel", 22131, 24142, kCategoryData, 0, nullptr},
        {u"XAxisTextAngle", 22136, 24143, kCategoryAppearance, 0, nullptr},
        {u"XAxisTextVisible", 22137, 24144, kCategoryAppearance, 0, nullptr},
        {u"YAxisVisible", 22138, 24145, kCategoryAppearance, 0, nullptr},
        {u"XAxisMaximum", 22132, 24262, kCategoryData, 0, nullptr},
        {u"XAxisMinimum", 22133, 24263, kCategoryData, 0, nullptr},
        {u"XAxisSpace", 22134, 24261, kCategoryData, 0, nullptr},
        {u"XAxisTextFormat", 22135, 24118, kCategoryAppearance, 0, &StateXYChart},
        {u"YAxisLabel", 22139, 24146, kCategoryData, 0, nullptr},
        {u"YAxisMaximum", 22140, 24147, kCategoryData, 0, nullptr},
        {u"YAxisMinimum", 22141, 24148, kCategoryData, 0, nullptr},
        {u"YAxisSpace", 22142, 24149, kCategoryData, 0, nullptr},
        {u"YAxisTextFormat", 22143, 24150, kCategoryAppearance, 0, nullptr},
        {u"YAxisTextVisible", 22144, 24151, kCategoryAppearance, 0, nullptr},
        {u"LegendVisible", 22145, 24152, kCategoryAppearance, 0, nullptr},
        {u"LegendValueVisible", 22146, 24174, kCategoryAppearance, 0, nullptr},
        {u"GroupCount", 22147, 24153, kCategoryData, 0, &StateCategoryChart},
        {u"SeriesCount", 22148, 24154, kCategoryData, 0, nullptr},
        {u"ValueFormat", 22149, 24156, kCategoryAppearance, 0, nullptr},
        {u"ZValueFormat", 22150, 24265, kCategoryAppearance, 0, nullptr},
        {u"ValueVisible", 22151, 24157, kCategoryAppearance, 0, nullptr},
        {u"ValueAsPercent", 22152, 24158, kCategoryAppearance, 0, nullptr},
        {u"SeriesCursor", 22153, 24182, kCategoryAction, 0, nullptr},
        {u"LegendCursor", 22154, 24183, kCategoryAction, 0, nullptr},
        {u"BarWidthPercent", 22155, 24159, kCategoryAppearance, 0, nullptr},
        {u"BarSingleSeriesColor", 22156, 24173, kCategoryAppearance, 0, nullptr},
        {u"LineWeight", 22157, 24161, kCategoryAppearance, 0, nullptr},
        {u"PointWeight", 22158, 24119, kCategoryAppearance, 0, nullptr},
        {u"BubbleScalePerCm", 22159, 24264, kCategoryAppearance, 0, nullptr},
        {u"ChartData", 22232, 24155, kCategoryData, 0, &StateCategoryChart},
    };
    // The chart rows stand between the line's and the barcode's, in table order.
    const auto& entries = first.Catalog()->Entries();
    // Finds the first chart entry. From there the catalog must match the table without a gap,
    // which the class key check in the loop enforces for each entry.
    size_t at = 0;
    while (at < entries.size() && entries[at].classKey != kChart)
        ++at;
    // The index is unsigned, so the look at the entry before the block needs at least one entry
    // there.
    ASSERT_GT(at, 0u);
    EXPECT_EQ(entries[at - 1].classKey, TypeCode::Line);
    ASSERT_LE(at + std::size(rows), entries.size());
    EXPECT_EQ(entries[at + std::size(rows)].classKey, TypeCode::Barcode);
    CDSChart* bar = first.Chart("BarChart");
    for (const auto& row : rows) {
        const CPropertyEntry& entry = entries[at++];
        const std::string label = QString::fromUtf16(row.name).toStdString();
        ASSERT_EQ(entry.classKey, kChart) << label;
        EXPECT_EQ(QString::fromUtf16(entry.property->GetEnglishName()), QString::fromUtf16(row.name));
        EXPECT_EQ(entry.property->GetDisplayId(), row.display) << label;
        EXPECT_EQ(entry.property->GetDescriptionId(), row.description) << label;
        EXPECT_EQ(entry.category, row.category) << label;
        EXPECT_EQ(entry.property->GetRefreshKind(), row.refresh) << label;
        EXPECT_EQ(entry.stateFn, row.state) << label;
        // Only the data row is limited to a single object. This is what greys it for two category
        // charts in the selection test, where its category rule alone would leave it open.
        EXPECT_EQ(entry.singleObject, QString::fromUtf16(row.name) == QLatin1String("ChartData") ? 1u : 0u) << label;
        // A fresh chart shows every row in normal weight but the texts
        // without a default (and the data row).
        const bool noDefault = QStringList{"Title", "XAxisLabel", "YAxisLabel", "ChartData"}.contains(
            QString::fromUtf16(row.name));
        // This must come before any Set call in the test, since a changed value would no longer be
        // default. ChartType passes because the bar chart was built with kind 1.
        EXPECT_EQ(entry.property->IsDefault(bar), !noDefault) << label;
    }
    // The kind list and the cursor lists come from their vocabularies.
    EXPECT_EQ(dynamic_cast<CEnumProperty*>(first.Row(u"ChartType")->property.get())->Items().size(), 9u);
    EXPECT_EQ(dynamic_cast<CEnumProperty*>(first.Row(u"SeriesCursor")->property.get())->Items().size(), 6u);
    // A value format "0.##" is default, "0.00" is not.
    ASSERT_TRUE(first.Set(u"ValueFormat", bar, 0, u"0.00").isEmpty());
    // Default is judged by the value held, not by whether the row was ever set: putting "0.##"
    // back makes the row default again although it was committed twice.
    EXPECT_FALSE(first.Row(u"ValueFormat")->property->IsDefault(bar));
    ASSERT_TRUE(first.Set(u"ValueFormat", bar, 0, u"0.##").isEmpty());
    EXPECT_TRUE(first.Row(u"ValueFormat")->property->IsDefault(bar));
    // A chart of another kind is not.
    EXPECT_FALSE(first.Row(u"ChartType")->property->IsDefault(first.Chart("PieChart")));
}

// Tries each limited row just outside and exactly on both ends of its range. The cases share one
// chart and run in order, so each starts from the last accepted value: GroupCount 1001 is refused
// while the chart holds 1000, and must leave it at 1000.
TEST_F(ChartCatalogTest, LimitsRefuseAndAcceptTheirNeighbours)
{
    const struct {
        const char16_t* name;
        double value;
        UINT message; // 0: accepted
    } cases[] = {
        // Each count ends on its smallest value, so that no chart of a thousand
        // groups and series is left to paint.
        {u"MarginGap", -1, 24162},       {u"MarginGap", 100, 0},         {u"MarginGap", 101, 24162},
        {u"MarginGap", 0, 0},            {u"GroupCount", 0, 24163},      {u"GroupCount", 1000, 0},
        {u"GroupCount", 1001, 24163},    {u"GroupCount", 1, 0},          {u"SeriesCount", 0, 24164},
        {u"SeriesCount", 1000, 0},       {u"SeriesCount", 1001, 24164},  {u"SeriesCount", 1, 0},
        {u"BarWidthPercent", 0, 24165},  {u"BarWidthPercent", 100, 0},   {u"BarWidthPercent", 101, 24165},
        {u"BarWidthPercent", 1, 0},      {u"LineWeight", 0, 24166},      {u"LineWeight", 50, 0},
        {u"LineWeight", 51, 24166},      {u"LineWeight", 1, 0},          {u"PointWeight", 0, 24166},
        {u"PointWeight", 50, 0},         {u"PointWeight", 51, 24166},    {u"PointWeight", 1, 0},
    };
    // The loop compares messages by resource id on both sides, which would also hold if the text
    // were missing or wrong. Pinning one text in full guards against that.
    EXPECT_EQ(KXReuse::GetResString(24163), QStringLiteral("数据组数值必须在 1 到 1000 之间"));
    CDSChart* chart = first.Chart("BarChart");
    for (const auto& row : cases) {
        const std::string label = QString::fromUtf16(row.name).toStdString() + " " + std::to_string(row.value);
        const QString before = first.Shown(row.name, chart);
        // A snapshot of the whole saved design, taken before the commit, lets a refusal be checked
        // for side effects anywhere in the report, not just in the row that was tried.
        const QByteArray design = first.Snapshot();
        const QString error = first.Set(row.name, chart, row.value);
        // Refused values must give the exact message and leave both the row and the design as they
        // were. Accepted ones must give no message and show the new number.
        if (row.message) {
            EXPECT_EQ(error, KXReuse::GetResString(row.message)) << label;
            EXPECT_EQ(first.Shown(row.name, chart), before) << label;
            EXPECT_EQ(first.Snapshot(), design) << label;
        } else {
            EXPECT_TRUE(error.isEmpty()) << label << " " << error.toStdString();
            // The number is formatted with up to six significant digits, so whole values up to
            // 1000 come out plain, as "100" or "1000", the way the row shows them.
            EXPECT_EQ(first.Shown(row.name, chart), QString::number(row.value)) << label;
        }
    }
    // An accepted value is one undo step.
    const int steps = first.Undo()->GetCount();
    const int16_t gap = chart->MarginGap();
    // The new gap is chosen to differ from the current one, so that the commit is a real change.
    // After the cases above the gap is 0, so 40 is set, and the undo must bring back 0.
    ASSERT_TRUE(first.Set(u"MarginGap", chart, gap == 40 ? 41 : 40).isEmpty());
    EXPECT_EQ(first.Undo()->GetCount(), steps + 1);
    first.Undo()->Undo();
    EXPECT_EQ(first.Chart("BarChart")->MarginGap(), gap);
}

// State 0 is an open row and 2 a grey one. The X axis format is open only if all selected charts
// are XY charts, the group count only if all are category charts, and the data row needs one
// category chart alone. A mixed selection therefore greys all three, whichever chart comes first.
TEST_F(ChartCatalogTest, XYAndCategoryRowsFollowTheSelectedKinds)
{
    const struct {
        std::vector<const char*> selection;
        PropertyState xFormat;
        PropertyState groupCount;
        PropertyState chartData;
    } cases[] = {
        {{"BarChart"}, 2, 0, 0},
        {{"PieChart"}, 2, 0, 0},
        {{"BubbleChart"}, 0, 2, 2},
        {{"ScatterChart"}, 0, 2, 2},
        {{"BarChart", "BubbleChart"}, 2, 2, 2},
        {{"BubbleChart", "BarChart"}, 2, 2, 2},
        {{"BubbleChart", "ScatterChart"}, 0, 2, 2},
        // Two category charts: the data row is still one chart's.
        {{"BarChart", "PieChart"}, 2, 0, 2},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << row.selection.front() << " " << row.selection.size());
        first.Select(row.selection);
        // Confirms that the selection has reached the inspector. The states are read from the rows
        // as the inspector left them, so a selection that did not arrive would test the states of
        // the previous case.
        ASSERT_EQ(first.impl->GetInspector()->GetObjects().size(), row.selection.size());
        EXPECT_EQ(first.Row(u"XAxisTextFormat")->property->GetState(), row.xFormat);
        EXPECT_EQ(first.Row(u"GroupCount")->property->GetState(), row.groupCount);
        EXPECT_EQ(first.Row(u"ChartData")->property->GetState(), row.chartData);
        // The other rows stay open.
        EXPECT_EQ(first.Row(u"YAxisTextFormat")->property->GetState(), 0);
        EXPECT_EQ(first.Row(u"SeriesCount")->property->GetState(), 0);
    }
    // Changing the kind through its row moves the chart to the other family.
    CDSChart* bar = first.Chart("BarChart");
    // Set works out the row's state for the one chart only, so each check below selects again to
    // have the inspector recompute the states for the new kind.
    ASSERT_TRUE(first.Set(u"ChartType", bar, 6).isEmpty());
    // With kind 6 the bar chart counts as an XY chart. Beside the bubble chart the X axis format
    // opens, beside the pie chart the mix greys it, and the group count is grey in both pairs.
    for (const char* other : {"BubbleChart", "PieChart"}) {
        first.Select({"BarChart", other});
        const bool xy = QLatin1String(other) == QLatin1String("BubbleChart");
        EXPECT_EQ(first.Row(u"XAxisTextFormat")->property->GetState(), xy ? 0 : 2) << other;
        EXPECT_EQ(first.Row(u"GroupCount")->property->GetState(), 2) << other;
    }
    first.Select({"BarChart"});
    EXPECT_EQ(first.Row(u"GroupCount")->property->GetState(), 2);
    ASSERT_TRUE(first.Set(u"ChartType", bar, 7).isEmpty()); // CurveLineChart is a category chart
    // Kind 7 brings the chart back to the category family, so the pair with the pie chart opens
    // the group count and greys the X axis format again.
    first.Select({"PieChart", "BarChart"});
    EXPECT_EQ(first.Row(u"GroupCount")->property->GetState(), 0);
    EXPECT_EQ(first.Row(u"XAxisTextFormat")->property->GetState(), 2);
}

// Drives the data row as a user does: scroll to it, click its cell, click the button in the
// editor, type in the dialog. It then follows the edit into the undo history, the dirty flag, the
// saved report and a second designer.
TEST_F(ChartCatalogTest, DataRowOpensTheChartDataEditorWithItsUndoRecord)
{
    // Cleared first, so that the dirty flag read at the end can only come from what happens in
    // this test.
    first.designer->put_Dirty(VARIANT_FALSE);
    // Clicks are sent to the host's window and not straight to the grid, so the widget under the
    // point receives them. Positions must therefore be in host coordinates.
    QWindow* top = first.host->windowHandle();
    CPropertyGrid& grid = first.Grid();
    // Clicks the data row's value cell; the editor that opens, if any.
    const auto openRow = [&]() -> QLineEdit* {
        const int row = grid.FindRow(QStringLiteral("ChartData"));
        EXPECT_GE(row, 0);
        if (row < 0)
            return nullptr;
        // The row has to be scrolled into view before its rectangle is taken, because the click
        // lands on whatever is at that point of the window.
        KXTest::WheelRowIntoView(grid, row);
        const QPoint at = grid.mapTo(first.host.get(), grid.ValueCellRect(row).center());
        QTest::mouseClick(top, Qt::LeftButton, Qt::NoModifier, at);
        CPropertyBase* current = grid.GetCurrentProperty();
        // Null covers both ways of getting no editor: no current property, or a current property
        // without an editor window, for which the cast also gives null.
        return current ? qobject_cast<QLineEdit*>(current->GetEditorWindow()) : nullptr;
    };
    auto* data = static_cast<CCustomProperty*>(first.Row(u"ChartData")->property.get());

    // An XY chart's data row is grey: no editor, no dialog.
    first.Select({"BubbleChart"});
    EXPECT_EQ(openRow(), nullptr);
    // This also sets the baseline for the count of one run further down.
    EXPECT_TRUE(KXTest::Dialogs().Runs().empty());

    // The bar chart's "...": the editor types a value and ends with OK.
    first.Select({"BarChart"});
    QLineEdit* edit = openRow();
    ASSERT_NE(edit, nullptr);
    // The rectangle is in the editor's own coordinates, as the click on edit below uses its centre
    // directly. It must not be empty, or that click would miss the button.
    const QRect button = data->GetEditor().GetButtonRect();
    ASSERT_FALSE(button.isEmpty());
    // Registered before the click, because the dialog runs while the click is being handled.
    KXTest::Dialogs().ScriptTemplate(
        kChartDataTemplateId,
        [](QDialog& dialog) {
            auto* text = static_cast<KXPlatform::CTemplateDialog&>(dialog).Item<QPlainTextEdit>(kChartDataEditId);
            // The first value of the first series: "0" becomes "70".
            text->setTextCursor(QTextCursor(text->document()->findBlockByNumber(2)));
            // Blocks count from 0, so block 2 is the third line. The cursor stands at its start,
            // and typing "7" before the existing "0" gives "70".
            QTest::keyClicks(text, QStringLiteral("7"));
            return KXPlatform::IDOK;
        },
        KXPlatform::IDOK);
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, button.center());
    // Exactly one run shows that the click reached the button, and that the earlier click on the
    // grey row opened nothing late.
    ASSERT_EQ(KXTest::Dialogs().Runs().size(), 1u);
    CDSChart* bar = first.Chart("BarChart");
    EXPECT_EQ(bar->GetSampleValue(0, 0), 70.0);
    // Only one digit was typed, so the labels must come through the dialog's OK without any input
    // of their own.
    EXPECT_EQ(bar->GetGroupLabel(0), QStringLiteral("~组标签0"));
    // One record for the whole dialog: neither the selections nor the click on the grey row may
    // add to the history.
    EXPECT_EQ(first.Undo()->GetCount(), 1);
    VARIANT_BOOL dirty = VARIANT_FALSE;
    first.designer->get_Dirty(&dirty);
    EXPECT_NE(dirty, VARIANT_FALSE);

    // The data goes into the report and comes back in a new designer.
    ASSERT_EQ(first.designer->Post(), S_OK);
    ChartDesign second;
    second.Open(first.engine.Get());
    CDSChart* loaded = second.Chart("BarChart");
    ASSERT_NE(loaded, nullptr);
    // The typed value and the labels are checked again after loading. The label of the second
    // series shows that more than the edited first one is stored.
    EXPECT_EQ(loaded->GetSampleValue(0, 0), 70.0);
    EXPECT_EQ(loaded->GetGroupLabel(0), QStringLiteral("~组标签0"));
    EXPECT_EQ(loaded->GetSeriesLabel(1), QStringLiteral("~序列标签1"));
}
