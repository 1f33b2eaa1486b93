/*
 * Checks a chart renderer by drawing it into a 400 x 300 memory image and comparing pixels,
 * recorded drawing calls and the chart's fields with numbers worked out in the tests. A recording
 * device sits between chart and image: it notes a call, then passes it to the real device, so one
 * draw yields both a log and pixels. A probe subclass copies generated data from a hook inside the
 * draw, since that data is gone afterwards. The fixture owns the image, its device context, the
 * font and the number separators; the pure calculations are tested without it.
 */
#include "toolkit/chart_base_impl.h"

#include "kx/com/comptr.h"
#include "platform/com/ole_font.h"
#include "platform/gdi/gdi.h"
#include "toolkit/dc_device.h"
#include "toolkit/module_state.h"
#include "toolkit/text_layout.h"

#include <QImage>

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

using namespace KXReuse;
using namespace KXPlatform;

namespace {

// Equal bytes read the same in RGB and BGR order, so this matches the image's fill colour
// directly. A pixel that still has this value was not painted.
constexpr COLORREF kGray = 0x808080;

// The C runtime generator, written out here on its own.
struct Lcg {
    // Holds the seed until the first Next(). The multiplication relies on unsigned wrap-around
    // modulo 2^32.
    uint32_t state;
    int Next()
    {
        // Seed 6377 becomes 1367291912, whose bits 16 to 30 are 20863. Modulo 1000 that is 863,
        // the sample value expected for group 0, series 0.
        state = state * 214013u + 2531011u;
        return static_cast<int>((state >> 16) & 0x7FFF);
    }
};

// Records what the renderer draws while painting for real.
class RecordingDevice : public CDCDevice {
public:
    // For a horizontal line `at` is the y and from/to are x values; for a vertical line `at` is
    // the x and from/to are y values.
    struct Line {
        bool horizontal;
        int32_t at, from, to;
        float width;
        COLORREF color;
    };
    // Filled by both text-out calls. Plain TextOut stores angle 0, so tests can pick out
    // horizontal text without knowing which call drew it.
    struct Text {
        QString text;
        int32_t x, y, angle;
    };
    // fills and fillColors grow together in FillRect, so one index gives the rectangle and the
    // colour of the same call. Entries stay in drawing order and add up over several draws on one
    // device.
    std::vector<RECT> fills;
    std::vector<COLORREF> fillColors;
    std::vector<std::pair<QString, RECT>> aligned;
    std::vector<RECT> ellipses;
    std::vector<Line> lines;
    std::vector<Text> texts;
    // Only line ends are kept, not the move that starts a polyline, so n joined points leave n - 1
    // entries.
    std::vector<POINT> lineTos;
    // Notes pushes but not pops; back() is the pen pushed last, whether or not it is still in use.
    std::vector<float> penWidths;

    void FillRect(const RECT* rect, COLORREF color) override
    {
        // Stores a copy, because the pointer is only known to be good during the call. It is
        // dereferenced without a check, so it must not be null.
        fills.push_back(*rect);
        fillColors.push_back(color);
        CDCDevice::FillRect(rect, color);
    }
    void DrawAlignedText(const WCHAR* text, int32_t length, const RECT* rect, int16_t align, bool wrap,
                         bool endEllipsis, bool externalLeading) override
    {
        // The conversion is given no length and reads up to the terminating zero. The text must
        // therefore be zero-terminated, and the record can be longer than the `length` that is
        // passed on for drawing.
        aligned.emplace_back(QString::fromUtf16(reinterpret_cast<const char16_t*>(text)), *rect);
        CDCDevice::DrawAlignedText(text, length, rect, align, wrap, endEllipsis, externalLeading);
    }
    BOOL DrawEllipse(int32_t l, int32_t t, int32_t r, int32_t b) override
    {
        ellipses.push_back(RECT{l, t, r, b});
        return CDCDevice::DrawEllipse(l, t, r, b);
    }
    void DrawHorzLine(int32_t y, int32_t x1, int32_t x2, float width, COLORREF color) override
    {
        lines.push_back(Line{true, y, x1, x2, width, color});
        CDCDevice::DrawHorzLine(y, x1, x2, width, color);
    }
    void DrawVertLine(int32_t x, int32_t y1, int32_t y2, float width, COLORREF color) override
    {
        lines.push_back(Line{false, x, y1, y2, width, color});
        CDCDevice::DrawVertLine(x, y1, y2, width, color);
    }
    BOOL TextOut(const WCHAR* text, int32_t length, int32_t x, int32_t y) override
    {
        texts.push_back(Text{QString::fromUtf16(reinterpret_cast<const char16_t*>(text)), x, y, 0});
        return CDCDevice::TextOut(text, length, x, y);
    }
    BOOL TextOutRotated(const WCHAR* text, int32_t length, int32_t x, int32_t y, int32_t angle) override
    {
        texts.push_back(Text{QString::fromUtf16(reinterpret_cast<const char16_t*>(text)), x, y, angle});
        // Angle 0 is drawn by the base class's plain TextOut. The qualified name bypasses the
        // override above, so the text is not recorded a second time.
        return angle == 0 ? CDCDevice::TextOut(text, length, x, y)
                          : CDCDevice::TextOutRotated(text, length, x, y, angle);
    }
    BOOL LineTo(int32_t x, int32_t y) override
    {
        lineTos.push_back(POINT{x, y});
        return CDCDevice::LineTo(x, y);
    }
    void PushPen(float width, COLORREF color, UINT style) override
    {
        penWidths.push_back(width);
        CDCDevice::PushPen(width, color, style);
    }
};

// A chart that notes its data while Draw runs.
class ProbeChart : public CChartBaseImpl {
public:
    // Runs during Draw, when the counts and sample data are those being drawn. Everything is
    // copied into the probe's own members, so it can be compared after the chart has dropped its
    // generated data.
    void PrepareDraw() override
    {
        groups = m_groupCount;
        series = m_seriesCount;
        // Cleared first, so that a second Draw on the same probe leaves only its own labels.
        // Series labels come before group labels: with 10 series, labels[10] is the first group.
        labels.clear();
        for (int s = 0; s < m_seriesCount; ++s)
            labels.push_back(GetSeriesLabel(s));
        for (int g = 0; g < m_groupCount; ++g)
            labels.push_back(GetGroupLabel(g));
        // Points are stored series by series, so with n points in each series, point p of series s
        // is at s * n + p.
        points.clear();
        for (int s = 0; s < m_seriesCount; ++s)
            for (int p = 0; p < GetPointCount(s); ++p)
                points.push_back(GetPoint(s, p));
    }
    // The value -1 shows that the hook has not run, which a count of 0 would not.
    int groups = -1, series = -1;
    std::vector<QString> labels;
    std::vector<ChartPoint> points;
};

// Shared setting for the drawing tests. It replaces process-wide separators while a test runs and
// puts them back afterwards, so number texts don't depend on the machine's locale.
class ChartTest : public ::testing::Test {
protected:
    ChartTest() : image(400, 300, QImage::Format_RGB32)
    {
        // The same colour as kGray, against which the tests check unpainted places.
        image.fill(QColor(0x80, 0x80, 0x80));
        dc = CreateImageDC(&image);
        // Keeps text output from filling its background, which would overwrite pixels around the
        // letters.
        SetBkMode(dc, TRANSPARENT);
        device.SetDC(dc);
        font = KXPlatform::CreateFont(QStringLiteral("WenQuanYi Micro Hei"), 9);
        // Saved before the change, because the destructor restores this copy for later tests in
        // the same process.
        m_saved = CModuleState::Instance().Separators();
        LocaleSeparators s = m_saved;
        s.decimal = QStringLiteral(".");
        s.thousands = QStringLiteral(",");
        CModuleState::Instance().SetSeparators(s);
    }
    ~ChartTest() override
    {
        CModuleState::Instance().SetSeparators(m_saved);
        // Fails the test if drawing left a font pushed on the device. Being in the destructor, the
        // check covers each test that uses the fixture.
        EXPECT_EQ(device.FontDepth(), 0u);
        // Runs before the members are destroyed, so the image the context draws into still exists
        // here.
        DeleteDC(dc);
    }
    // A plain chart: no legend, title, axes, texts or grid.
    void Plain(CChartBaseImpl& chart)
    {
        // Without these parts the plot is the rectangle less the margin and a strip for the top
        // value text. For 400 x 300 and a gap of 10 that leaves x from 10 to 390 and a bottom at
        // 290.
        chart.m_legendVisible = false;
        chart.m_title = QString();
        chart.m_xAxisVisible = chart.m_yAxisVisible = false;
        chart.m_xAxisTextVisible = chart.m_yAxisTextVisible = false;
        chart.m_coordLineVisible = false;
        chart.m_marginGap = 10;
    }
    void DrawAt(CChartBaseImpl& chart, RECT rect, int dataIndex = 0)
    {
        // Stands for a data source. Being static, it gives each call of this helper the same
        // non-null address; a negative index passes null instead, which is how the tests ask for a
        // design-time draw.
        static const int source = 1;
        chart.Draw(rect, &device, dataIndex >= 0 ? &source : nullptr, font.Get(), nullptr, dataIndex);
    }
    COLORREF Pixel(int x, int y) const
    {
        // QRgb keeps red in the high colour byte while COLORREF keeps it in the low one.
        // Rebuilding the value channel by channel makes it comparable with constants such as
        // 0x0000FF for red.
        const QRgb p = image.pixel(x, y);
        return RGB(static_cast<BYTE>(qRed(p)), static_cast<BYTE>(qGreen(p)), static_cast<BYTE>(qBlue(p)));
    }
    int HalfNine() const
    {
        const SIZE s = MeasureNine();
        // Integer division drops the odd pixel, so a height of 15 gives 7. Expected plot tops
        // depend on this rounding.
        return s.cy / 2;
    }
    SIZE MeasureNine() const
    {
        // Measures on a separate context, so the font selected in the one being drawn to is left
        // alone.
        HDC measure = CreateCompatibleDC(nullptr);
        HFONT f = CreateFontFromIFont(font.Get());
        HFONT old = SelectObject(measure, f);
        const SIZE s = MeasureTextBlock(measure, reinterpret_cast<const WCHAR*>(u"9"), 1, false, false, 0);
        // The old font goes back first, because GDI objects must not be deleted while selected
        // into a context.
        SelectObject(measure, old);
        DeleteObject(f);
        DeleteDC(measure);
        return s;
    }

    QImage image;
    HDC dc = nullptr;
    RecordingDevice device;
    ComPtr<IFont> font;
    LocaleSeparators m_saved;
};

// The steps are 1, 2 or 5 times a power of ten. They are not simply rounded up: 12 gives 10 and
// 2.9 gives 2, while 3 gives 5 and 150 gives 200.
TEST(ChartMath, NiceStepTable)
{
    const struct {
        double x, step;
    } cases[] = {{37, 50}, {12, 10}, {0.05, 0.05}, {150, 200}, {0.5, 0.5}, {1, 1}, {0.2, 0.2}, {8, 10}, {2.9, 2}, {3, 5}};
    for (const auto& c : cases)
        EXPECT_NEAR(CChartBaseImpl::NiceStep(c.x), c.step, 1e-9) << c.x;
}

// Past the end of the colour list, the index wraps and the base colour is shifted channel by
// channel, modulo 255. Here j is the position in the list and k the number of wraps; j adds (73,
// 197, 117) and k adds (196, 120, 90).
TEST(ChartMath, SeriesColors)
{
    CChartBaseImpl chart;
    EXPECT_EQ(chart.GetSeriesColor(0), 0x0000FFu);
    EXPECT_EQ(chart.GetSeriesColor(13), 0x000000u);
    // Series 14: red varied with j = 0, k = 1.
    EXPECT_EQ(chart.GetSeriesColor(14), RGB(196, 120, 90));
    // The wrapped index starts from red again but must remain distinguishable from series 0.
    EXPECT_NE(chart.GetSeriesColor(14), chart.GetSeriesColor(0));
    // Series 15: 0x000080 with j = 1, k = 1.
    EXPECT_EQ(chart.GetSeriesColor(15), RGB((128 + 73 + 196) % 255, (197 + 120) % 255, (117 + 90) % 255));
    // With two colours of its own, series 2 is already the first wrap: entry 0 with j = 0 and k =
    // 1. The channels 51, 34 and 17 become 247, 154 and 107.
    chart.m_seriesColors = {0x00112233, 0x80000005};
    EXPECT_EQ(chart.GetSeriesColor(0), 0x00112233u);
    EXPECT_EQ(chart.GetSeriesColor(2), RGB((0x33 + 196) % 255, (0x22 + 120) % 255, (0x11 + 90) % 255));
}

// Reads outside what was stored give empty or zero results instead of failing. The value is stored
// under (series 1, group 2), and reading (2, 1) gives 0, which shows that the two indices are not
// interchangeable.
TEST(ChartMath, SampleDataStore)
{
    CChartBaseImpl chart;
    chart.SetSeriesLabel(1, QStringLiteral("S"));
    chart.SetGroupLabel(0, QStringLiteral("G"));
    chart.SetSampleValue(1, 2, 7.5);
    chart.AddSamplePoint(0, 1, 2, 3);
    EXPECT_EQ(chart.GetSeriesLabel(1), QStringLiteral("S"));
    EXPECT_TRUE(chart.GetSeriesLabel(0).isEmpty());
    EXPECT_EQ(chart.GetSampleValue(1, 2), 7.5);
    EXPECT_EQ(chart.GetSampleValue(2, 1), 0.0);
    EXPECT_EQ(chart.GetSamplePointCount(0), 1);
    EXPECT_EQ(chart.GetSamplePoint(0, 0), (ChartPoint{1, 2, 3}));
    EXPECT_EQ(chart.GetSamplePoint(0, 5), ChartPoint{});
    // The flags clear independently: the group label must survive here and go only with the next
    // call, which combines two flags.
    chart.ClearSampleData(kClearSeriesLabels);
    EXPECT_TRUE(chart.GetSeriesLabel(1).isEmpty());
    EXPECT_EQ(chart.GetGroupLabel(0), QStringLiteral("G"));
    chart.ClearSampleData(kClearGroupLabels | kClearValues);
    EXPECT_TRUE(chart.GetGroupLabel(0).isEmpty());
    EXPECT_FALSE(chart.HasSampleValues());
    EXPECT_FALSE(chart.HasSamplePoints());
}

// A fit needs 2 to 199 points; outside that range the result is empty. n points make n - 1 spans
// of 21 samples, so 2 points give 21, 5 give 84 and 199 give 4158.
TEST(ChartMath, BSplineFit)
{
    CChartBaseImpl chart;
    EXPECT_TRUE(chart.FitBSpline({}).empty());
    EXPECT_TRUE(chart.FitBSpline({POINT{1, 1}}).empty());
    EXPECT_TRUE(chart.FitBSpline(std::vector<POINT>(200, POINT{1, 1})).empty());
    // Two points: every sample on the segment between them.
    const std::vector<POINT> q = chart.FitBSpline({POINT{10, 20}, POINT{110, 70}});
    ASSERT_EQ(q.size(), 21u);
    // The segment rises 50 over 100, hence the slope of 0.5. The tolerances leave room for the
    // conversion of curve values to whole pixels.
    for (const POINT& p : q) {
        EXPECT_GE(p.x, 9);
        EXPECT_LE(p.x, 110);
        EXPECT_NEAR(p.y, 20 + (p.x - 10) * 0.5, 1.5);
    }
    EXPECT_NEAR(q.front().x, 10, 1);
    EXPECT_NEAR(q.back().x, 110, 1);
    // The curve runs through its points at the joints of its spans.
    const std::vector<POINT> pts = {{0, 100}, {50, 20}, {100, 80}, {150, 10}, {200, 60}};
    const std::vector<POINT> c = chart.FitBSpline(pts);
    ASSERT_EQ(c.size(), 21u * 4);
    for (size_t j = 0; j < 4; ++j) {
        // Sample j * 21 is the first one of span j and so lies on input point j. The last point
        // begins no span, so it is compared with the final sample below.
        EXPECT_NEAR(c[j * 21].x, pts[j].x, 1) << j;
        EXPECT_NEAR(c[j * 21].y, pts[j].y, 1) << j;
    }
    EXPECT_NEAR(c.back().x, 200, 1);
    EXPECT_NEAR(c.back().y, 60, 1);
    EXPECT_EQ(chart.FitBSpline(std::vector<POINT>(199, POINT{5, 5})).size(), 21u * 198);
}

// Drawing with index -1 fills in missing counts, labels and numbers, and Draw removes them before
// it returns. The numbers come from fixed seeds, so the same sample chart appears each time.
TEST_F(ChartTest, DesignTimeSampleDataIsGeneratedAndRemoved)
{
    ProbeChart chart;
    DrawAt(chart, RECT{0, 0, 400, 300}, -1);
    EXPECT_EQ(chart.groups, 5);
    EXPECT_EQ(chart.series, 2);
    const std::vector<QString> expected = {"Series1", "Series2", "Group1", "Group2", "Group3", "Group4", "Group5"};
    EXPECT_EQ(chart.labels, expected);
    ASSERT_EQ(chart.m_valueCache.size(), 10u);
    for (int g = 0; g < 5; ++g)
        for (int s = 0; s < 2; ++s) {
            // Each cell gets a fresh generator seeded from its group and series, so a value
            // doesn't depend on how many cells were filled before. Group 0, series 0 has the seed
            // 7 * 911 = 6377. The cache is laid out by group: g * 2 + s.
            Lcg lcg{static_cast<uint32_t>((g * 113 + 7) * (s + 911))};
            EXPECT_EQ(chart.m_valueCache[static_cast<size_t>(g * 2 + s)], lcg.Next() % 1000);
        }
    // Everything generated is gone again.
    EXPECT_EQ(chart.m_groupCount, 0);
    EXPECT_EQ(chart.m_seriesCount, 0);
    EXPECT_TRUE(chart.GetSeriesLabel(0).isEmpty());
    EXPECT_FALSE(chart.HasSampleValues());

    // Ten series count up past '9'; the chart's own labels stay.
    chart.m_seriesCount = 10;
    chart.SetGroupLabel(0, QStringLiteral("Mine"));
    DrawAt(chart, RECT{0, 0, 400, 300}, -1);
    // The digit is formed by counting characters up from '1', so the tenth label ends in ':', the
    // character after '9'.
    EXPECT_EQ(chart.labels[9], QStringLiteral("Series:"));
    EXPECT_EQ(chart.labels[10], QStringLiteral("Mine"));
    EXPECT_EQ(chart.GetGroupLabel(0), QStringLiteral("Mine"));
    EXPECT_EQ(chart.m_seriesCount, 10);

    // XY points and bubbles.
    for (int type : {kXYScatterChart, kBubble}) {
        ProbeChart xy;
        xy.m_chartType = type;
        DrawAt(xy, RECT{0, 0, 400, 300}, -1);
        const int count = type == kBubble ? 4 : 8;
        ASSERT_EQ(xy.points.size(), static_cast<size_t>(2 * count));
        for (int s = 0; s < 2; ++s) {
            // Points use one generator for a whole series, unlike the bar values. x, y and z are
            // drawn from it in turn, so the order of the checks below matters, and z uses up a
            // number for XY charts too. Series 0 starts from 15992 for XY points and 7996 for
            // bubbles.
            Lcg lcg{static_cast<uint32_t>(s * 57 + (type == kBubble ? 4 : 8) * 1999)};
            for (int p = 0; p < count; ++p) {
                const ChartPoint& pt = xy.points[static_cast<size_t>(s * count + p)];
                EXPECT_EQ(pt.x, lcg.Next() % 1000 + 100);
                EXPECT_EQ(pt.y, lcg.Next() % 600 + 60);
                EXPECT_EQ(pt.z, lcg.Next() % 100 + 10);
            }
        }
        EXPECT_FALSE(xy.HasSamplePoints());
    }
}

// The maximum is rounded up to a whole step, with some tolerance: 1000.05 stays at 1000, whereas
// 1001 needs another step and gives 1100. All-zero data gives a range of 0 to 1 with a step of
// 0.2.
TEST_F(ChartTest, ValueRanges)
{
    const struct {
        double top, space, max, min, step;
    } cases[] = {
        {1000, 100, 1000, 0, 100},
        {1000.05, 100, 1000, 0, 100},
        {0, 0, 1, 0, 0.2},
        {999, 100, 1000, 0, 100},
        {1001, 100, 1100, 0, 100},
    };
    for (const auto& c : cases) {
        CChartBaseImpl chart;
        chart.m_groupCount = 2;
        chart.m_seriesCount = 1;
        chart.SetSampleValue(0, 0, c.top / 2);
        chart.SetSampleValue(0, 1, c.top);
        chart.m_yAxisSpace = c.space;
        DrawAt(chart, RECT{0, 0, 400, 300});
        EXPECT_NEAR(chart.m_yMaximum, c.max, 1e-9) << c.top;
        EXPECT_NEAR(chart.m_yMinimum, c.min, 1e-9) << c.top;
        EXPECT_NEAR(chart.m_yStep, c.step, 1e-9) << c.top;
    }
    // Fixed limits in the wrong order.
    CChartBaseImpl fixed;
    // With the minimum of 9 above the maximum of 5, the maximum is expected to become 10, one
    // above the minimum. The step is then that of a range of length 1.
    fixed.m_groupCount = fixed.m_seriesCount = 1;
    fixed.m_yAxisMaximum = 5;
    fixed.m_yAxisMinimum = 9;
    DrawAt(fixed, RECT{0, 0, 400, 300});
    EXPECT_EQ(fixed.m_yMaximum, 10);
    EXPECT_NEAR(fixed.m_yStep, 0.2, 1e-12);
}

// A chart without a font of its own (a report without one) spaces its ticks
// by the context's font, not as if it had no size.
TEST_F(ChartTest, WithoutAFontTheTicksFollowTheContextsFont)
{
    CChartBaseImpl chart;
    chart.m_groupCount = 2;
    chart.m_seriesCount = 1;
    chart.SetSampleValue(0, 0, 400);
    chart.SetSampleValue(0, 1, 1000);
    // Both the source and the font are null here. The checks are bounds, not exact steps, because
    // the size of the context's font can differ; a range of 1000 with step 50 just meets the limit
    // of 20 intervals.
    chart.Draw(RECT{0, 0, 400, 300}, &device, nullptr, nullptr, nullptr, -1);
    EXPECT_GE(chart.m_yStep, 50);
    EXPECT_LE((chart.m_yMaximum - chart.m_yMinimum) / chart.m_yStep, 20);
}

// The sample values are never set, so they read as 0. The format drops unneeded decimals, which is
// why the ends read "0" and "1" and not "0.0" and "1.0".
TEST_F(ChartTest, ZeroValuesGiveTheUnitAxis)
{
    CChartBaseImpl chart;
    chart.m_groupCount = 3;
    chart.m_seriesCount = 1;
    chart.m_yAxisTextFormat = QStringLiteral("0.##");
    chart.m_legendVisible = false;
    DrawAt(chart, RECT{0, 0, 400, 300});
    std::vector<QString> labels;
    for (const auto& t : device.texts)
        if (t.angle == 0)
            labels.push_back(t.text);
    const std::vector<QString> expected = {"0", "0.2", "0.4", "0.6", "0.8", "1"};
    ASSERT_GE(labels.size(), expected.size());
    // Only the first six horizontal texts are compared, since other level text may follow the tick
    // labels.
    EXPECT_EQ(std::vector<QString>(labels.begin(), labels.begin() + 6), expected);
}

// An axis line without texts takes 8 pixels, and with neither line nor texts the width is 0. With
// both, the label width is added to the 8.
TEST_F(ChartTest, AxisMeasures)
{
    CChartBaseImpl chart;
    chart.m_groupCount = 2;
    chart.m_seriesCount = 1;
    DrawAt(chart, RECT{0, 0, 400, 300});
    const struct {
        bool axis, text;
        int width;
    } cases[] = {{true, false, 8}, {false, false, 0}};
    for (const auto& c : cases) {
        chart.m_yAxisVisible = c.axis;
        chart.m_yAxisTextVisible = c.text;
        EXPECT_EQ(chart.MeasureValueLabelWidth(), c.width);
    }
    chart.m_yAxisVisible = chart.m_yAxisTextVisible = true;
    const SIZE one = MeasureTextExtent(reinterpret_cast<const WCHAR*>(u"1"), 1);
    EXPECT_GT(chart.MeasureValueLabelWidth(), one.cx + 8 - 1);

    EXPECT_EQ(chart.MeasureXAxisTitleHeight(), 0);
    EXPECT_EQ(chart.MeasureYAxisTitleWidth(), 0);
    chart.m_xAxisTextVisible = false;
    EXPECT_EQ(chart.MeasureCategoryLabelHeight(false), 0);
}

TEST_F(ChartTest, CategoryLabelHeightAtAnAngle)
{
    // Measured inside the draw, through the probe's preparation hook.
    struct AngleChart : CChartBaseImpl {
        void PrepareDraw() override
        {
            m_xAxisTextAngle = 90;
            height90 = MeasureCategoryLabelHeight(false);
            m_xAxisTextAngle = 0;
            height0 = MeasureCategoryLabelHeight(false);
            sample = MeasureCategoryLabelHeight(true);
            xTitle = MeasureXAxisTitleHeight();
        }
        int height90 = 0, height0 = 0, sample = 0, xTitle = 0;
    } chart;
    chart.m_groupCount = 2;
    chart.m_seriesCount = 1;
    chart.SetGroupLabel(0, QStringLiteral("Short"));
    chart.SetGroupLabel(1, QStringLiteral("A much longer label"));
    chart.m_xAxisLabel = QStringLiteral("");
    DrawAt(chart, RECT{0, 0, 400, 300});
    HDC measure = CreateCompatibleDC(nullptr);
    HFONT f = CreateFontFromIFont(font.Get());
    HFONT old = SelectObject(measure, f);
    const QString longer = QStringLiteral("A much longer label");
    const SIZE s = MeasureTextBlock(measure, reinterpret_cast<const WCHAR*>(longer.utf16()), longer.size(), false,
                                    false, 0);
    const SIZE e = MeasureTextBlock(measure, reinterpret_cast<const WCHAR*>(u""), 0, false, false, 0);
    SelectObject(measure, old);
    DeleteObject(f);
    DeleteDC(measure);
    // Upright text needs the width of the longest label plus a line height and 9 pixels; level
    // text needs just the line height and the 9. The shorter label has no influence on the result.
    EXPECT_EQ(chart.height90, s.cx + s.cy + 9);
    EXPECT_EQ(chart.height0, s.cy + 9);
    EXPECT_EQ(chart.xTitle, e.cy + 2);
}

// Follows one bar from its value to its pixels, then checks how cached rectangles collect over
// repeated draws.
TEST_F(ChartTest, BarPixelsAndCache)
{
    CChartBaseImpl chart;
    Plain(chart);
    chart.m_groupCount = 2;
    chart.m_seriesCount = 2;
    chart.m_yAxisMaximum = 100;
    chart.m_barWidthPercent = 50;
    chart.SetSampleValue(0, 0, 50);
    chart.SetSampleValue(1, 0, 100);
    chart.SetSampleValue(0, 1, 25);
    chart.SetSampleValue(1, 1, 200);
    DrawAt(chart, RECT{0, 0, 400, 300});
    // Plot: area less half the height of "9" at the top.
    const RECT plot{10, 10 + HalfNine(), 390, 290};
    const int h = plot.bottom - plot.top;
    // Adding 0.5 before the cast rounds to the nearest pixel: a height of 273 gives 136.5 and so
    // 137.
    EXPECT_EQ(chart.ValueToY(50, h), static_cast<int>(50.0 * h / 100 + 0.5));
    const int slot = (plot.right - plot.left) / 2;    // 190
    const int total = slot * 50 / 100;                // 95
    // The group is centred in its slot with integer division: 10 + (190 - 95) / 2 = 57. Its first
    // bar ends at 57 + 47 = 104.
    const int groupLeft = plot.left + (slot - total) / 2;
    const int barRight = groupLeft + total / 2;
    const int top = plot.bottom - chart.ValueToY(50, h);
    // Series 0 of group 0, red, with black borders; below the plot's bottom nothing.
    EXPECT_EQ(Pixel((groupLeft + barRight) / 2, (top + plot.bottom) / 2), 0x0000FFu);
    // Three pixels above the bar's top is clear of its border, so the background must show there.
    EXPECT_EQ(Pixel((groupLeft + barRight) / 2, top - 3), kGray);
    EXPECT_EQ(Pixel(groupLeft, (top + plot.bottom) / 2), 0x000000u);
    EXPECT_EQ(Pixel(groupLeft - 1, (top + plot.bottom) / 2), kGray);
    // Series 1 of group 1 (200 of 100) is cut at the plot's top.
    // The draw cache holds one entry with the four bars.
    ASSERT_EQ(chart.DrawCache().size(), 1u);
    const std::vector<RECT>& bars = chart.DrawCache()[0].rects;
    ASSERT_EQ(bars.size(), 4u);
    EXPECT_EQ(bars[0].left, groupLeft);
    EXPECT_EQ(bars[0].right, barRight);
    EXPECT_EQ(bars[0].top, top);
    // This bar has the value 200 on an axis ending at 100 and would be twice the plot's height.
    // The cached rectangle is the cut one, not the full bar.
    EXPECT_EQ(bars[3].top, plot.top);
    EXPECT_EQ(bars[3].bottom, plot.bottom);
    // A draw with the same data index adds an entry, while a new index drops the old entries
    // first. Hence 2 after this draw and 1 after the next.
    DrawAt(chart, RECT{0, 0, 400, 300});
    EXPECT_EQ(chart.DrawCache().size(), 2u);
    DrawAt(chart, RECT{0, 0, 400, 300}, 3);
    EXPECT_EQ(chart.DrawCache().size(), 1u);
    EXPECT_EQ(chart.DataIndex(), 3);
}

TEST_F(ChartTest, SmallRectangleDrawsNothing)
{
    CChartBaseImpl chart;
    chart.m_marginGap = 10;
    // copy() duplicates the pixels. A plain QImage assignment would only share them with the image
    // being drawn into.
    const QImage before = image.copy();
    // The width is 19, less than the two margins of 10, so no room is left for a chart. Even the
    // design-time sample must leave the image untouched.
    DrawAt(chart, RECT{50, 50, 69, 200}, -1);
    EXPECT_EQ(image, before);
}

// Values of both signs put the category axis at zero instead of at the plot's bottom. The bar for
// -150 hangs from that line, and those for 300 and 100 stand on it.
TEST_F(ChartTest, NegativeBarsAlignOnZero)
{
    CChartBaseImpl chart;
    chart.m_legendVisible = false;
    chart.m_marginGap = 0;
    chart.m_groupCount = 3;
    chart.m_seriesCount = 1;
    chart.m_yAxisSpace = 100;
    chart.SetSampleValue(0, 0, -150);
    chart.SetSampleValue(0, 1, 300);
    chart.SetSampleValue(0, 2, 100);
    for (int g = 0; g < 3; ++g)
        chart.SetGroupLabel(g, QStringLiteral("G%1").arg(g));
    DrawAt(chart, RECT{0, 0, 400, 300});
    ASSERT_TRUE(chart.HasNegativeBars());
    // The lower limit is the data's own -150, not a multiple of the step of 100. Ticks still fall
    // on multiples, so the lowest label is -100.
    EXPECT_EQ(chart.m_yMinimum, -150);
    EXPECT_EQ(chart.m_yMaximum, 300);
    // Tick labels: -100 first, then 0 upward.
    std::vector<QString> values;
    // Keeps texts that begin with a minus sign or a digit. The group labels begin with "G" and so
    // drop out.
    for (const auto& t : device.texts)
        if (!t.text.isEmpty() && (t.text.startsWith('-') || t.text.front().isDigit()))
            values.push_back(t.text);
    const std::vector<QString> expected = {"-100", "0", "100", "200", "300"};
    EXPECT_EQ(values, expected);
    // The X axis line lies on the zero line; the negative group's label is above it.
    const RecordingDevice::Line* axis = nullptr;
    // Length and width tell the axis from short tick marks and 0.5-wide grid lines. The last match
    // is kept; the pointer stays valid because nothing more is recorded on this device.
    for (const auto& l : device.lines)
        if (l.horizontal && l.width == 1.0f && l.to - l.from > 100)
            axis = &l;
    ASSERT_NE(axis, nullptr);
    int above = 0, below = 0;
    for (const auto& t : device.texts) {
        if (t.text == "G0")
            above = t.y;
        if (t.text == "G1")
            below = t.y;
    }
    // y grows downward, so a smaller y is higher up. The label moves above the line to stay clear
    // of the bar hanging below it.
    EXPECT_LT(above, axis->at);
    EXPECT_GT(below, axis->at);
    ASSERT_EQ(chart.DrawCache().size(), 1u);
    const std::vector<RECT>& bars = chart.DrawCache()[0].rects;
    ASSERT_EQ(bars.size(), 3u);
    EXPECT_EQ(bars[0].top, axis->at);
    EXPECT_EQ(bars[1].bottom, axis->at);
}

// Values and points hold the same three numbers, so one loop can serve the category charts and the
// XY charts alike. A new recorder for each type starts the counts at zero.
TEST_F(ChartTest, LinesAndMarkers)
{
    for (int type : {kLineChart, kCurveLineChart, kXYScatterChart, kXYLineChart}) {
        RecordingDevice rec;
        rec.SetDC(dc);
        CChartBaseImpl chart;
        Plain(chart);
        chart.m_chartType = type;
        chart.m_groupCount = 3;
        chart.m_seriesCount = 1;
        chart.m_lineWeight = 3;
        chart.SetSampleValue(0, 0, 10);
        chart.SetSampleValue(0, 1, 30);
        chart.SetSampleValue(0, 2, 20);
        chart.AddSamplePoint(0, 10, 10, 0);
        chart.AddSamplePoint(0, 30, 30, 0);
        chart.AddSamplePoint(0, 20, 20, 0);
        static const int source = 1;
        chart.Draw(RECT{0, 0, 400, 300}, &rec, &source, font.Get(), nullptr, 0);
        EXPECT_EQ(rec.ellipses.size(), 3u) << type;
        EXPECT_EQ(rec.ellipses[0].right - rec.ellipses[0].left, 6) << type;
        switch (type) {
        case kLineChart:
            EXPECT_EQ(rec.lineTos.size(), 2u);
            break;
        case kCurveLineChart:
            // Three points make 2 spans of 21 samples, 42 in all. The first is where the pen
            // starts, which leaves 41 line ends.
            EXPECT_EQ(rec.lineTos.size(), 41u);
            break;
        case kXYScatterChart:
            EXPECT_TRUE(rec.lineTos.empty());
            break;
        case kXYLineChart:
            // The markers are outlined with the line's pen.
            EXPECT_EQ(rec.lineTos.size(), 2u);
            EXPECT_EQ(rec.penWidths.back(), 3.0f);
            break;
        }
        ASSERT_EQ(chart.DrawCache().size(), 1u);
        EXPECT_EQ(chart.DrawCache()[0].rects.size(), 3u);
        // The cached rectangle is wider than the drawn marker: 10 pixels against 6.
        EXPECT_EQ(chart.DrawCache()[0].rects[0].right - chart.DrawCache()[0].rects[0].left, 10);
    }
}

TEST_F(ChartTest, PiePixels)
{
    CChartBaseImpl chart;
    Plain(chart);
    chart.m_chartType = kPieChart;
    chart.m_groupCount = 1;
    chart.m_seriesCount = 2;
    chart.SetSampleValue(0, 0, 1);
    chart.SetSampleValue(1, 0, 1);
    DrawAt(chart, RECT{0, 0, 400, 300});
    // Two halves: series 0 from 0 to 180 degrees (top), series 1 the bottom.
    const int cx = 200, cy = 150;
    // Both values are 1, so each slice takes 180 degrees. The two probes lie 40 pixels above and
    // below the centre, well away from the dividing line.
    EXPECT_EQ(Pixel(cx, cy - 40), 0x0000FFu);
    EXPECT_EQ(Pixel(cx, cy + 40), 0x000080u);
    EXPECT_EQ(Pixel(5, 5), kGray);
}

// The values add up to 120 on an axis ending at 100, so the last segment crosses the plot's top.
// Its rectangle is cut there, while the running height is not.
TEST_F(ChartTest, StackedBarsStackFromTheBottom)
{
    CChartBaseImpl chart;
    Plain(chart);
    chart.m_chartType = kStepBarChart;
    chart.m_groupCount = 1;
    chart.m_seriesCount = 3;
    chart.m_yAxisMaximum = 100;
    chart.m_valueVisible = true;
    chart.SetSampleValue(0, 0, 30);
    chart.SetSampleValue(1, 0, 40);
    chart.SetSampleValue(2, 0, 50);
    DrawAt(chart, RECT{0, 0, 400, 300});
    // With values shown, the top margin is the whole height of "9".
    const RECT plot{10, 10 + MeasureNine().cy, 390, 290};
    const int h = plot.bottom - plot.top;
    // The bar takes 80 percent of the single slot: 304 of 380 pixels, starting at x = 48.
    const int bw = 380 * 80 / 100;
    const int left = (plot.left + plot.right - bw) / 2;
    ASSERT_EQ(chart.DrawCache().size(), 1u);
    const std::vector<RECT>& segments = chart.DrawCache()[0].rects;
    ASSERT_EQ(segments.size(), 3u);
    // Stacking starts one pixel below the plot's bottom. From then on, a segment's bottom is the
    // uncut top of the one before it.
    int base = plot.bottom + 1;
    const double values[] = {30, 40, 50};
    for (int s = 0; s < 3; ++s) {
        const int top = base - chart.ValueToY(values[s], h);
        EXPECT_EQ(segments[static_cast<size_t>(s)].left, left);
        EXPECT_EQ(segments[static_cast<size_t>(s)].right, left + bw);
        EXPECT_EQ(segments[static_cast<size_t>(s)].bottom, base);
        EXPECT_EQ(segments[static_cast<size_t>(s)].top, std::max(top, static_cast<int>(plot.top)));
        // Takes the uncut top on purpose: the total's label is checked against it, 2 pixels
        // higher, after the loop.
        base = top;
    }
    EXPECT_EQ(Pixel(200, (segments[1].top + segments[1].bottom) / 2), chart.GetSeriesColor(1));
    // The total follows the uncut top.
    ASSERT_FALSE(device.aligned.empty());
    EXPECT_EQ(device.aligned.back().first, QStringLiteral("120"));
    EXPECT_EQ(device.aligned.back().second.bottom, base - 2);
}

// With a scale of 1, z is the bubble's width in pixels: 72 gives 72. A z of 0 still gives a bubble
// 2 pixels wide, so the point doesn't vanish.
TEST_F(ChartTest, BubblesAndLegend)
{
    CChartBaseImpl chart;
    Plain(chart);
    chart.m_chartType = kBubble;
    chart.m_seriesCount = 1;
    chart.m_bubbleScalePerCm = 72;
    chart.m_legendVisible = true;
    chart.SetSeriesLabel(0, QStringLiteral("Only"));
    chart.AddSamplePoint(0, 100, 100, 0);
    chart.AddSamplePoint(0, 200, 200, 72);
    DrawAt(chart, RECT{0, 0, 400, 300});
    EXPECT_DOUBLE_EQ(chart.m_bubbleScale, 1.0);
    ASSERT_EQ(device.ellipses.size(), 2u);
    EXPECT_EQ(device.ellipses[0].right - device.ellipses[0].left, 2);
    EXPECT_EQ(device.ellipses[1].right - device.ellipses[1].left, 72);
    // The legend's colour box is the font's points wide, in the series colour.
    bool box = false;
    // The box is recognised by its size of 9 x 9 alone. Should several fills have that size, the
    // last one decides.
    for (size_t i = 0; i < device.fills.size(); ++i)
        if (device.fills[i].right - device.fills[i].left == 9 && device.fills[i].bottom - device.fills[i].top == 9)
            box = device.fillColors[i] == chart.GetSeriesColor(0);
    EXPECT_TRUE(box);
    bool label = false;
    for (const auto& [text, rect] : device.aligned)
        label = label || text == QStringLiteral("Only");
    EXPECT_TRUE(label);
}

TEST_F(ChartTest, GridLinesAndSingleSeriesLegendBox)
{
    CChartBaseImpl chart;
    chart.m_marginGap = 0;
    chart.m_groupCount = 4;
    chart.m_seriesCount = 1;
    chart.m_barSingleSeriesColor = true;
    chart.m_yAxisSpace = 25;
    chart.m_coordLineColor = 0x00345678;
    for (int g = 0; g < 4; ++g)
        chart.SetSampleValue(0, g, 25.0 * (g + 1));
    DrawAt(chart, RECT{0, 0, 400, 300});
    int horizontal = 0, vertical = 0;
    for (const auto& l : device.lines)
        if (l.width == 0.5f) {
            EXPECT_EQ(l.color, 0x00345678u);
            ++(l.horizontal ? horizontal : vertical);
        }
    EXPECT_EQ(horizontal, 5);    // 0, 25, 50, 75, 100
    EXPECT_EQ(vertical, 4);      // one per group
    // Bars take their group's colour; the legend box is white.
    std::vector<COLORREF> colors;
    for (size_t i = 0; i < device.fills.size(); ++i)
        if (device.fills[i].right - device.fills[i].left == 9 && device.fills[i].bottom - device.fills[i].top == 9)
            colors.push_back(device.fillColors[i]);
    // One series gives one legend box. With bars coloured by group no single colour stands for the
    // series, so the box is expected to be white.
    ASSERT_EQ(colors.size(), 1u);
    EXPECT_EQ(colors[0], 0xFFFFFFu);
    ASSERT_EQ(chart.DrawCache().size(), 1u);
    const RECT bar3 = chart.DrawCache()[0].rects[3];
    EXPECT_EQ(Pixel((bar3.left + bar3.right) / 2, (bar3.top + bar3.bottom) / 2), chart.GetSeriesColor(3));
}

TEST_F(ChartTest, PieSharesAndTotals)
{
    CChartBaseImpl chart;
    Plain(chart);
    chart.m_chartType = kPieChart;
    chart.m_groupCount = 2;
    chart.m_seriesCount = 2;
    chart.m_valueVisible = true;
    chart.m_valueAsPercent = true;
    chart.m_valueFormat = QStringLiteral("0.00");
    chart.m_yAxisTextFormat = QStringLiteral("0.0");
    chart.SetSampleValue(0, 0, 1);
    chart.SetSampleValue(1, 0, 3);
    chart.SetSampleValue(0, 1, 2);
    chart.SetSampleValue(1, 1, 0);
    DrawAt(chart, RECT{0, 0, 400, 300});
    // Shares are taken within a group and listed group by group. The first group gives 1/4 and
    // 3/4, the second 2/2 and 0/2.
    const std::vector<QString> shares = {"0.25", "0.75", "1.00", "0.00"};
    EXPECT_EQ(chart.m_valueTexts, shares);
    // Totals of a series over the groups, in the Y-axis format.
    EXPECT_EQ(chart.GetSeriesTotalText(0), QStringLiteral("3.0"));
    // Turning percentages off also changes the format of the totals. Series 0 gave 1 + 2 = "3.0"
    // in the axis format; series 1 now gives 3 + 0 = "3.00" in the value format.
    chart.m_valueAsPercent = false;
    DrawAt(chart, RECT{0, 0, 400, 300});
    EXPECT_EQ(chart.GetSeriesTotalText(1), QStringLiteral("3.00"));
    // A group whose total is 0 draws only its label.
    CChartBaseImpl empty;
    Plain(empty);
    empty.m_chartType = kPieChart;
    empty.m_groupCount = 1;
    empty.m_seriesCount = 1;
    empty.SetGroupLabel(0, QStringLiteral("Nothing"));
    RecordingDevice rec;
    rec.SetDC(dc);
    static const int source = 1;
    empty.Draw(RECT{0, 0, 400, 300}, &rec, &source, font.Get(), nullptr, 0);
    ASSERT_EQ(rec.aligned.size(), 1u);
    EXPECT_EQ(rec.aligned[0].first, QStringLiteral("Nothing"));
    // The label sits on the bottom margin, 300 - 10. The draw still adds a cache entry, but
    // without rectangles, as there is no slice to record.
    EXPECT_EQ(rec.aligned[0].second.bottom, 290);
    EXPECT_TRUE(empty.DrawCache()[0].rects.empty());
}

// A pie's slices here belong to groups, so its legend names groups, not series. Without set values
// the draw uses generated ones, which the expected total recomputes from the seeds.
TEST_F(ChartTest, PieLegendListsTheGroups)
{
    CChartBaseImpl chart;
    Plain(chart);
    chart.m_chartType = kPieChart;
    chart.m_legendVisible = true;
    chart.m_legendValueVisible = true;
    chart.m_groupCount = 3;
    chart.m_seriesCount = 2;
    DrawAt(chart, RECT{0, 0, 400, 300}, -1);
    std::vector<QString> texts;
    for (const auto& [text, rect] : device.aligned)
        texts.push_back(text);
    // Legend entries (label, value text) first, one per group, then the group labels under the pies.
    ASSERT_EQ(texts.size(), 9u);
    const std::vector<QString> labels = {texts[0], texts[2], texts[4], texts[6], texts[7], texts[8]};
    EXPECT_EQ(labels, (std::vector<QString>{"Group1", "Group2", "Group3", "Group1", "Group2", "Group3"}));
    double total = 0;
    for (int g = 0; g < 3; ++g) {
        // The factor 911 is that of series 0. The three groups give 863, 351 and 72, so the text
        // must be "1286".
        Lcg lcg{static_cast<uint32_t>((g * 113 + 7) * 911)};
        total += lcg.Next() % 1000;
    }
    EXPECT_EQ(texts[1], QString::number(total));
    // The entries' boxes take the colours in entry order.
    ASSERT_GE(device.fillColors.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(device.fillColors[size_t(i)], chart.GetSeriesColor(i)) << i;
}

TEST_F(ChartTest, CurvesOfTooFewOrTooManyPointsDrawMarkersOnly)
{
    // These lie just outside the 2 to 199 points that a curve can be fitted to. The empty fit must
    // leave out only the line and keep all markers.
    for (int groups : {1, 200}) {
        RecordingDevice rec;
        rec.SetDC(dc);
        CChartBaseImpl chart;
        Plain(chart);
        chart.m_chartType = kCurveLineChart;
        chart.m_groupCount = static_cast<int16_t>(groups);
        chart.m_seriesCount = 1;
        chart.m_pointWeight = 1;
        for (int g = 0; g < groups; ++g)
            chart.SetSampleValue(0, g, g % 7);
        static const int source = 1;
        chart.Draw(RECT{0, 0, 400, 300}, &rec, &source, font.Get(), nullptr, 0);
        EXPECT_EQ(rec.ellipses.size(), static_cast<size_t>(groups));
        EXPECT_TRUE(rec.lineTos.empty()) << groups;
    }
}

// Without fixed limits the X axis starts at 0, although the smallest x is 200, and ends on a
// multiple of the step. Fixed limits are taken as given, even when points lie beyond them.
TEST_F(ChartTest, XRangeOfPoints)
{
    CChartBaseImpl chart;
    Plain(chart);
    chart.m_chartType = kXYScatterChart;
    chart.m_seriesCount = 1;
    chart.m_xAxisSpace = 50;
    chart.AddSamplePoint(0, 200, 10, 0);
    chart.AddSamplePoint(0, 300, 20, 0);
    DrawAt(chart, RECT{0, 0, 400, 300});
    EXPECT_EQ(chart.m_xMinimum, 0);
    EXPECT_NEAR(chart.m_xMaximum, 300, 1e-9);
    EXPECT_EQ(chart.m_xStep, 50);
    chart.m_xAxisMinimum = 100;
    chart.m_xAxisMaximum = 250;
    DrawAt(chart, RECT{0, 0, 400, 300});
    EXPECT_EQ(chart.m_xMinimum, 100);
    EXPECT_EQ(chart.m_xMaximum, 250);
    // A point outside the fixed range is drawn where it falls, past the plot.
    ASSERT_EQ(chart.DrawCache().back().rects.size(), 2u);
    // x = 300 is 200 into a range of 150, which puts the marker near 10 + 380 * 200 / 150, about
    // 516. It is neither cut nor moved back to the plot's edge at 390.
    EXPECT_GT(chart.DrawCache().back().rects[1].left, 390);
}

// Four equal slices of 90 degrees put one value text in each quadrant. Since y grows downward, the
// texts of the upper half have the smaller y.
TEST_F(ChartTest, PieValueLabelsByQuadrant)
{
    CChartBaseImpl chart;
    Plain(chart);
    chart.m_chartType = kPieChart;
    chart.m_groupCount = 1;
    chart.m_seriesCount = 4;
    chart.m_valueVisible = true;
    for (int s = 0; s < 4; ++s)
        chart.SetSampleValue(s, 0, 5);
    DrawAt(chart, RECT{0, 0, 400, 300});
    ASSERT_EQ(device.texts.size(), 4u);
    const int cx = 200, cy = 150;
    // Middles at 45, 135, 225 and 315 degrees, counter-clockwise from 3 o'clock.
    EXPECT_GT(device.texts[0].x, cx);
    EXPECT_LT(device.texts[0].y, cy);
    EXPECT_LT(device.texts[1].x, cx);
    EXPECT_LT(device.texts[1].y, cy);
    EXPECT_LT(device.texts[2].x, cx);
    EXPECT_GT(device.texts[2].y, cy);
    EXPECT_GT(device.texts[3].x, cx);
    EXPECT_GT(device.texts[3].y, cy);
    // Opposite labels mirror each other about the centre.
    EXPECT_EQ(device.texts[0].y, device.texts[1].y);
    EXPECT_EQ(device.texts[2].y, device.texts[3].y);
    for (const auto& t : device.texts)
        EXPECT_EQ(t.text, QStringLiteral("5"));
}

// The layout is read back from the group labels, since each pie has one below it. All four groups
// need a label for this to work.
TEST_F(ChartTest, PieGridFollowsTheAreaShape)
{
    const struct {
        RECT rect;
        int columns;
    } cases[] = {{RECT{0, 0, 400, 100}, 1}, {RECT{0, 0, 100, 400}, 4}, {RECT{0, 0, 300, 300}, 2}};
    for (const auto& c : cases) {
        RecordingDevice rec;
        rec.SetDC(dc);
        CChartBaseImpl chart;
        Plain(chart);
        chart.m_chartType = kPieChart;
        chart.m_groupCount = 4;
        chart.m_seriesCount = 1;
        for (int g = 0; g < 4; ++g)
            chart.SetGroupLabel(g, QStringLiteral("G"));
        static const int source = 1;
        chart.Draw(c.rect, &rec, &source, font.Get(), nullptr, 0);
        ASSERT_EQ(rec.aligned.size(), 4u);
        int columns = 0;
        // Labels with the same top as the first one share its row, so this counts the pies in the
        // first row. A count of 2 means two rows of two.
        for (const auto& [text, rect] : rec.aligned)
            columns += rect.top == rec.aligned[0].second.top ? 1 : 0;
        EXPECT_EQ(columns, c.columns) << c.rect.right;
    }
}

} // namespace
