/*
 * Lays out and paints bar, stacked bar, line, curve, pie, XY and bubble charts on a draw device.
 * Draw runs one pass: it fills gaps with sample data at design time, computes the axis ranges from
 * GetValue or GetPoint, takes the legend and the title off the area, and then draws either pies or
 * axes with their series. The measuring and drawing functions share the members that Draw and
 * ComputeRanges set, so the ranges have to be final before a value is turned into pixels.
 * Rectangles of painted items are kept in a cache under the data index.
 */
#include "toolkit/chart_base_impl.h"

#include "platform/gdi/gdi.h"
#include "toolkit/module_state.h"
#include "toolkit/text_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace KXReuse {

using namespace KXPlatform;

namespace {

constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr double kPi = 3.141592654;
constexpr int kMaxCurvePoints = 199;
// FitBSpline needs n + 3 rows and n + 5 columns, so the limit of 199 points takes 202 by 204 and
// fits this side. Raising the limit means raising the side with it.
constexpr int kMatrixSide = 205;

constexpr COLORREF kDefaultSeriesColors[14] = {0x0000FF, 0x000080, 0x00FF00, 0x008000, 0x00FFFF,
                                               0x008080, 0xFF0000, 0x800000, 0xFF00FF, 0x800080,
                                               0xFFFF00, 0x808000, 0xC1C1C1, 0x000000};

// The pointer leads into the string's own buffer and goes stale once the string changes or is
// destroyed, so a temporary may only be passed within one expression.
const WCHAR* W(const QString& text) { return reinterpret_cast<const WCHAR*>(text.utf16()); }

bool IsEmptyRect(const RECT& r) { return r.right - r.left <= 0 || r.bottom - r.top <= 0; }

int32_t Trunc(double v) { return static_cast<int32_t>(std::trunc(v)); }

// "Series" or "Group" followed by one character counting up from '1'.
QString CounterLabel(const char16_t* prefix, int32_t i)
{
    return QString::fromUtf16(prefix) + QChar(static_cast<char16_t>(u'1' + i));
}

} // namespace

CChartBaseImpl::CChartBaseImpl() = default;

CChartBaseImpl::~CChartBaseImpl() = default;

void CChartBaseImpl::PrepareDraw() {}

double CChartBaseImpl::GetValue(int32_t series, int32_t group) { return GetSampleValue(series, group); }

int32_t CChartBaseImpl::GetPointCount(int32_t series) { return GetSamplePointCount(series); }

ChartPoint CChartBaseImpl::GetPoint(int32_t series, int32_t index) { return GetSamplePoint(series, index); }

// Looks up without inserting: a missing label reads as a null string and the map stays empty,
// which is what GenerateSampleData tests for.
QString CChartBaseImpl::GetSeriesLabel(int32_t i) const
{
    auto it = m_seriesLabels.find(i);
    return it == m_seriesLabels.end() ? QString() : it->second;
}

QString CChartBaseImpl::GetGroupLabel(int32_t i) const
{
    auto it = m_groupLabels.find(i);
    return it == m_groupLabels.end() ? QString() : it->second;
}

void CChartBaseImpl::SetSeriesLabel(int32_t i, const QString& text) { m_seriesLabels[i] = text; }

void CChartBaseImpl::SetGroupLabel(int32_t i, const QString& text) { m_groupLabels[i] = text; }

double CChartBaseImpl::GetSampleValue(int32_t series, int32_t group) const
{
    // The series fills the upper 16 bits and the group the lower 16, so series 2 with group 3 has
    // the key 0x20003. SetSampleValue builds the same key, and both numbers must fit 16 bits to
    // stay distinct. A cell that was not set reads as 0.
    const uint32_t key = (static_cast<uint32_t>(series) << 16) | (static_cast<uint32_t>(group) & 0xFFFF);
    auto it = m_values.find(key);
    return it == m_values.end() ? 0.0 : it->second;
}

void CChartBaseImpl::SetSampleValue(int32_t series, int32_t group, double value)
{
    m_values[(static_cast<uint32_t>(series) << 16) | (static_cast<uint32_t>(group) & 0xFFFF)] = value;
}

int32_t CChartBaseImpl::GetSamplePointCount(int32_t series) const
{
    auto it = m_points.find(series);
    return it == m_points.end() ? 0 : static_cast<int32_t>(it->second.size());
}

ChartPoint CChartBaseImpl::GetSamplePoint(int32_t series, int32_t index) const
{
    auto it = m_points.find(series);
    // An unknown series or an index outside its list gives a default point instead of failing.
    if (it == m_points.end() || index < 0 || index >= static_cast<int32_t>(it->second.size()))
        return ChartPoint{};
    return it->second[static_cast<size_t>(index)];
}

void CChartBaseImpl::AddSamplePoint(int32_t series, double x, double y, double z)
{
    m_points[series].push_back(ChartPoint{x, y, z});
}

void CChartBaseImpl::ClearSampleData(int bits)
{
    if (bits & kClearSeriesLabels)
        m_seriesLabels.clear();
    if (bits & kClearGroupLabels)
        m_groupLabels.clear();
    // Values and points go under one bit: a chart type reads one or the other, and together they
    // are the data as opposed to the labels.
    if (bits & kClearValues) {
        m_values.clear();
        m_points.clear();
    }
}

// The palette repeats every n entries, and each further round k shifts the base colour so that it
// differs. With the 14 defaults, i = 15 gives k = 1 and j = 1 on the base 0x000080: red is (128 +
// 73 + 196) % 255 = 142, green (197 + 120) % 255 = 62 and blue 117 + 90 = 207.
COLORREF CChartBaseImpl::GetSeriesColor(int32_t i) const
{
    if (i < 0)
        i = 0;
    COLORREF base;
    int32_t n;
    if (m_seriesColors.empty()) {
        n = 14;
        base = kDefaultSeriesColors[i % n];
    } else {
        n = static_cast<int32_t>(m_seriesColors.size());
        base = 0;
        // A colour that cannot be translated counts as black, and the later rounds are shifted
        // from there.
        if (FAILED(OleTranslateColor(m_seriesColors[static_cast<size_t>(i % n)], nullptr, &base)))
            base = 0;
    }
    const int32_t k = i / n;
    if (k < 1)
        return base;
    const int32_t j = i % n;
    const int red = (GetRValue(base) + 73 * j + 196 * k) % 255;
    const int green = (GetGValue(base) + 197 * j + 120 * k) % 255;
    const int blue = (GetBValue(base) + 117 * j + 90 * k) % 255;
    return RGB(static_cast<BYTE>(red), static_cast<BYTE>(green), static_cast<BYTE>(blue));
}

// Rounds x to 1, 2, 5 or 10 times a power of ten. 37 is divided down to 0.37 with n = 2, becomes
// 0.5 and returns 50. The result can be below x: 14 becomes 0.14, then 0.1, and returns 10. Values
// under 0.1 come back unchanged.
double CChartBaseImpl::NiceStep(double x)
{
    if (x < 0.1)
        return x;
    int n = 0;
    while (x > 1.0) {
        x /= 10.0;
        ++n;
    }
    double step;
    if (x < 0.15)
        step = 0.1;
    else if (x < 0.3)
        step = 0.2;
    else if (x < 0.75)
        step = 0.5;
    else
        step = 1.0;
    return step * std::pow(10.0, n);
}

// Gives a distance in pixels from the minimum, not a coordinate, so callers subtract it from the
// bottom edge. In a range of 0 to 200 over 300 pixels, 50 gives 75.5, cut to 75. An empty range
// would divide by zero; ComputeRanges widens it beforehand.
int32_t CChartBaseImpl::ValueToY(double v, int32_t extent) const
{
    return Trunc((v - m_yMinimum) * extent / (m_yMaximum - m_yMinimum) + 0.5);
}

int32_t CChartBaseImpl::ValueToX(double v, int32_t extent) const
{
    return Trunc((v - m_xMinimum) * extent / (m_xMaximum - m_xMinimum) + 0.5);
}

bool CChartBaseImpl::DrawsPies() const
{
    // Types outside the known range are drawn as pies too.
    return m_chartType == kPieChart || m_chartType < kBarChart || m_chartType > kBubble;
}

bool CChartBaseImpl::IsXYType() const
{
    return m_chartType == kXYScatterChart || m_chartType == kXYLineChart || m_chartType == kXYCurveLineChart ||
           m_chartType == kBubble;
}

// True for a bar chart whose range reaches below zero and whose negative bars are not folded
// upwards. Several functions depend on it together: the category axis moves to the zero line, bars
// hang from it, and less room is reserved for labels below the plot. Changing the condition moves
// all of them.
bool CChartBaseImpl::HasNegativeBars() const
{
    return m_chartType == kBarChart && m_yMaximum >= 0 && m_yMinimum < 0 && !m_negativeBarMode;
}

int32_t CChartBaseImpl::FontPoints() const
{
    CY size{};
    // The size is a CY, which counts ten-thousandths: 8.25 points are stored as 82500 and come out
    // as 8, since only whole points are used.
    if (m_font && SUCCEEDED(m_font->get_Size(&size)))
        return static_cast<int32_t>(static_cast<uint32_t>(size.int64 & 0xFFFFFFFF) / 10000u);
    // Without a font of its own the chart is measured and drawn in the
    // context's font, whose size then spaces the legend and the axis ticks.
    LOGFONTW logFont{};
    HGDIOBJ current = m_measureDC ? GetCurrentObject(m_measureDC, OBJ_FONT) : nullptr;
    if (!current || GetObject(current, sizeof(logFont), &logFont) == 0)
        return 0;
    // A height in pixels is converted with the context's resolution: -16 at 96 dpi gives 16 * 72 /
    // 96 = 12 points.
    const int dpi = GetDeviceCaps(m_measureDC, LOGPIXELSY);
    return dpi > 0 ? std::abs(logFont.lfHeight) * 72 / dpi : 0;
}

SIZE CChartBaseImpl::Measure(const QString& text) const
{
    // Draw selects the chart font into m_measureDC and clears the member at its end, so a call
    // outside Draw takes the second path.
    if (m_measureDC)
        return MeasureTextBlock(m_measureDC, W(text), static_cast<int>(text.size()), false, false, 0);
    return MeasureTextExtent(W(text), static_cast<int>(text.size()));
}

void CChartBaseImpl::DrawText17(const QString& text, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    const RECT r{left, top, right, bottom};
    m_device->DrawAlignedText(W(text), -1, &r, kAlignTopLeft, false, false, false);
}

void CChartBaseImpl::AddCacheRect(const RECT& rect)
{
    // The rectangle joins the newest cache entry, the one Draw pushed for the current data index;
    // with a negative index nothing is recorded.
    if (m_dataIndex >= 0 && !m_drawCache.empty())
        m_drawCache.back().rects.push_back(rect);
}

void CChartBaseImpl::FreeDrawCache() { m_drawCache.clear(); }

void CChartBaseImpl::DrawMarker(int32_t x, int32_t y, int32_t series)
{
    const int32_t w = m_pointWeight;
    const int32_t left = x - w / 2, top = y - w / 2;
    m_device->PushBrush(GetSeriesColor(series));
    m_device->DrawEllipse(left, top, left + w, top + w);
    m_device->PopBrush();
    // The cached rectangle is 2 pixels larger on each side than the marker: a weight of 6 at x =
    // 10 is drawn from 7 to 13 and cached from 5 to 15.
    AddCacheRect(RECT{left - 2, top - 2, left + w + 2, top + w + 2});
}

// Fills only what is empty and notes each filled part in a flag, so that RemoveSampleData can take
// the samples away and leave the caller's own data. The counts are settled first, because the
// label and value loops below run over them.
void CChartBaseImpl::GenerateSampleData()
{
    m_generatedCounts = m_generatedSeriesLabels = m_generatedGroupLabels = false;
    m_generatedValues = m_generatedPoints = false;
    m_savedGroupCount = m_groupCount;
    m_savedSeriesCount = m_seriesCount;
    // Only a count of 0 is replaced. With 3 groups and 0 series the samples have 3 groups and 2
    // series, and both saved counts come back later.
    if (m_groupCount == 0 || m_seriesCount == 0) {
        m_generatedCounts = true;
        if (m_groupCount == 0)
            m_groupCount = 5;
        if (m_seriesCount == 0)
            m_seriesCount = 2;
    }
    if (m_seriesLabels.empty()) {
        m_generatedSeriesLabels = true;
        for (int32_t s = 0; s < m_seriesCount; ++s)
            m_seriesLabels[s] = CounterLabel(u"Series", s);
    }
    if (m_groupLabels.empty()) {
        m_generatedGroupLabels = true;
        for (int32_t g = 0; g < m_groupCount; ++g)
            m_groupLabels[g] = CounterLabel(u"Group", g);
    }
    CChartRandom random;
    if (IsXYType()) {
        if (m_points.empty()) {
            m_generatedPoints = true;
            const bool bubble = m_chartType == kBubble;
            const int count = bubble ? 4 : 8;
            for (int32_t s = 0; s < m_seriesCount; ++s) {
                // The seed depends on the series and the kind of chart alone, not on earlier
                // draws: series 1 of a bubble chart uses 57 + 4 * 1999 = 8053.
                random.Seed(static_cast<uint32_t>(s * 57 + (bubble ? 4 : 8) * 1999));
                for (int p = 0; p < count; ++p) {
                    const double x = random.Next() % 1000 + 100;
                    const double y = random.Next() % 600 + 60;
                    const double z = random.Next() % 100 + 10;
                    AddSamplePoint(s, x, y, z);
                }
            }
        }
    } else if (m_values.empty()) {
        m_generatedValues = true;
        for (int32_t s = 0; s < m_seriesCount; ++s)
            for (int32_t g = 0; g < m_groupCount; ++g) {
                // Reseeding for each cell ties its value to the series and the group, so changing
                // a count leaves the other cells as they were.
                random.Seed(static_cast<uint32_t>((g * 113 + 7) * (s + 911)));
                SetSampleValue(s, g, random.Next() % 1000);
            }
    }
}

// Clearing a whole map loses nothing of the caller's, since its flag is set only when the map was
// empty before. The flags are reset at the end, so a second call does nothing.
void CChartBaseImpl::RemoveSampleData()
{
    if (m_generatedSeriesLabels)
        m_seriesLabels.clear();
    if (m_generatedGroupLabels)
        m_groupLabels.clear();
    if (m_generatedValues)
        m_values.clear();
    if (m_generatedPoints)
        m_points.clear();
    if (m_generatedCounts) {
        m_groupCount = m_savedGroupCount;
        m_seriesCount = m_savedSeriesCount;
    }
    m_generatedCounts = m_generatedSeriesLabels = m_generatedGroupLabels = false;
    m_generatedValues = m_generatedPoints = false;
}

void CChartBaseImpl::Draw(const RECT& rect, CDrawDevice* device, const void* dataSource, IFont* font,
                          IFont* titleFont, int32_t dataIndex)
{
    if (!device)
        return;
    m_rect = rect;
    m_font = font;
    m_drawTitleFont = titleFont ? titleFont : m_titleFont.Get();
    m_device = device;
    m_dataSource = dataSource;

    // A negative index marks a design-time draw. The samples have to be in place before
    // PrepareDraw and ComputeRanges run, and they stay until the last item is painted.
    const bool designTime = dataIndex < 0;
    if (designTime)
        GenerateSampleData();

    device->PushFont(font);
    device->PushPen(1.0f, kBlack, PS_SOLID);
    HDC moduleDC = CModuleState::Instance().MeasuringDC();
    // Only a context created here is deleted at the end; the module's own is shared and stays.
    // Hence the two separate handles.
    HDC temporary = moduleDC ? nullptr : CreateCompatibleDC(nullptr);
    m_measureDC = moduleDC ? moduleDC : temporary;
    // The texts have to be measured in the font they are drawn with, or the space reserved for
    // labels and legend would not match them.
    HFONT textFont = font ? CreateFontFromIFont(font) : nullptr;
    HFONT previousFont = textFont ? SelectObject(m_measureDC, textFont) : nullptr;

    // A new index, or a draw without a data source, starts with an empty cache. A further draw of
    // the same index with a data source keeps the earlier entries and appends its own.
    if ((dataIndex >= 0 && dataIndex != m_dataIndex) || !dataSource) {
        m_dataIndex = dataIndex;
        FreeDrawCache();
    }
    if (m_dataIndex >= 0)
        m_drawCache.push_back(ChartDrawCacheEntry{m_dataIndex, {}});

    PrepareDraw();
    // Has to come before the layout: besides the ranges it sets m_titleHeight, which is taken off
    // the area below.
    ComputeRanges();

    RECT area{rect.left + m_marginGap, rect.top + m_marginGap, rect.right - m_marginGap, rect.bottom - m_marginGap};
    if (!IsEmptyRect(area)) {
        // The legend is placed while the area still includes the title row, so it is centred over
        // the full height. Axis charts get another 8 pixels of distance from it, pies do not.
        if (m_legendVisible) {
            const int32_t width = DrawLegend(area);
            area.right -= width;
            if (!DrawsPies())
                area.right -= 8;
        }
        // DrawPies and LayoutAxes reach back above area.top by this height to place the title.
        area.top += m_titleHeight;
    }
    if (!IsEmptyRect(area)) {
        if (DrawsPies())
            DrawPies(area);
        else
            LayoutAxes(area);
    }

    device->PopFont();
    device->PopPen();
    if (designTime)
        RemoveSampleData();
    // The earlier font is selected again first, because GDI does not delete a font that is still
    // selected into a context.
    if (textFont) {
        SelectObject(m_measureDC, previousFont);
        DeleteObject(textFont);
    }
    if (temporary)
        DeleteDC(temporary);
    m_measureDC = nullptr;
}

// Draws the legend at the right edge of the area and returns the width it took, or 0 without
// entries, for Draw to subtract. Row height and box size follow the font: a row is twice the point
// size high, the colour box once.
int32_t CChartBaseImpl::DrawLegend(const RECT& area)
{
    // A pie chart lists its groups, one entry per pie.
    const bool pies = DrawsPies();
    const int32_t count = pies ? m_groupCount : m_seriesCount;
    if (count <= 0)
        return 0;
    const int32_t points = FontPoints();
    const int32_t spacing = 2 * points;
    const int32_t box = points;
    const bool values = m_legendValueVisible && !IsXYType();
    std::vector<QString> labels, totals;
    int32_t labelWidth = 0, totalWidth = 0;
    // All texts are measured before the first is drawn, because the widest label and the widest
    // total set the columns and the frame for every row.
    for (int32_t i = 0; i < count; ++i) {
        labels.push_back(pies ? GetGroupLabel(i) : GetSeriesLabel(i));
        labelWidth = std::max<int32_t>(labelWidth, Measure(labels.back()).cx);
        if (values) {
            totals.push_back(GetSeriesTotalText(static_cast<int16_t>(i)));
            totalWidth = std::max<int32_t>(totalWidth, Measure(totals.back()).cx);
        }
    }
    int32_t width = 4 + box + 4 + labelWidth + 4;
    if (values)
        width += totalWidth + 4;
    // Three entries at 10 points need 4 + 3 * 20 + 4 = 68 pixels.
    const int32_t height = 4 + count * spacing + 4;
    RECT frame{area.right - width, area.top, area.right, area.top + height};
    // A legend lower than the area is centred in it; a taller one keeps to the top edge.
    if (height < area.bottom - area.top) {
        frame.top = area.top + (area.bottom - area.top - height) / 2;
        frame.bottom = frame.top + height;
    }
    m_device->FrameRectangle(frame.left, frame.top, frame.right, frame.bottom);
    // When the bars of a single series are coloured by group, no one colour stands for the series,
    // so its box stays white.
    const bool whiteBox = m_chartType == kBarChart && m_seriesCount == 1 && m_barSingleSeriesColor;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t top = frame.top + 4 + i * spacing;
        const int32_t boxTop = top + (spacing - box) / 2;
        const RECT boxRect{frame.left + 4, boxTop, frame.left + 4 + box, boxTop + box};
        m_device->FillRect(&boxRect, whiteBox ? kWhite : GetSeriesColor(i));
        m_device->FrameRectangle(boxRect.left, boxRect.top, boxRect.right, boxRect.bottom);
        const RECT labelRect{boxRect.right + 4, top, boxRect.right + 4 + labelWidth, top + spacing};
        m_device->DrawAlignedText(W(labels[static_cast<size_t>(i)]), -1, &labelRect, kAlignMiddleLeft, false, false,
                                  false);
        if (values) {
            const RECT valueRect{labelRect.right + 4, top, frame.right - 4, top + spacing};
            m_device->DrawAlignedText(W(totals[static_cast<size_t>(i)]), -1, &valueRect, kAlignMiddleRight, false,
                                      false, false);
        }
    }
    return width;
}

void CChartBaseImpl::DrawBars(const RECT& plot)
{
    const int32_t groups = m_groupCount, series = m_seriesCount;
    if (groups <= 0 || series <= 0)
        return;
    const int32_t width = plot.right - plot.left, height = plot.bottom - plot.top;
    const bool negative = HasNegativeBars();
    const int32_t zero = plot.bottom - ValueToY(0, height);
    for (int32_t g = 0; g < groups; ++g) {
        // Each edge is a product divided by the count, not a sum of rounded widths, so neighbours
        // share an edge and the last one ends exactly at the plot's right. 100 pixels for 3 groups
        // give the edges 0, 33, 66 and 100.
        const int32_t slotLeft = plot.left + g * width / groups;
        const int32_t slotRight = plot.left + (g + 1) * width / groups;
        // The bars take a percentage of the slot and are centred in it: 60 percent of 33 pixels is
        // 19, which leaves (33 - 19) / 2 = 7 on the left.
        const int32_t total = (slotRight - slotLeft) * m_barWidthPercent / 100;
        const int32_t groupLeft = slotLeft + (slotRight - slotLeft - total) / 2;
        for (int32_t s = 0; s < series; ++s) {
            double v = GetValue(s, g);
            COLORREF color = GetSeriesColor(series == 1 && m_barSingleSeriesColor ? g : s);
            // Folds a negative value upwards and marks it by colour alone. ComputeRanges takes
            // absolute values in the same mode, so the bar fits the axis; the printed text still
            // shows the signed value.
            if (m_negativeBarMode && v < 0) {
                v = -v;
                color = m_negativeBarColor;
            }
            RECT bar{groupLeft + s * total / series, 0, groupLeft + (s + 1) * total / series, 0};
            const int32_t y = plot.bottom - ValueToY(v, height);
            if (negative) {
                // y grows downwards, so the smaller of the two coordinates is the top. With the
                // zero line at 200, a value at 260 hangs from 200 to 260 and one at 150 stands
                // from 150 to 200.
                bar.top = std::max(std::min(zero, y), static_cast<int32_t>(plot.top));
                bar.bottom = std::max(zero, y);
            } else {
                bar.top = std::max(std::min(y, plot.bottom), plot.top);
                bar.bottom = plot.bottom;
            }
            m_device->FillRect(&bar, color);
            m_device->DrawBorders(&bar, 1.0f, kBlack, kBorderLeft | kBorderTop | kBorderRight);
            AddCacheRect(bar);
            if (m_valueVisible) {
                // ComputeRanges fills m_valueTexts group by group with the series inside, and the
                // index must follow that order: with 3 series, group 2 starts at entry 6.
                const size_t index = static_cast<size_t>(g * series + s);
                const QString text = index < m_valueTexts.size() ? m_valueTexts[index] : FormatValue(GetValue(s, g));
                const SIZE size = Measure(text);
                const int32_t cx = (bar.left + bar.right) / 2;
                DrawText17(text, cx - size.cx / 2, bar.top - 2 - size.cy, cx - size.cx / 2 + size.cx, bar.top - 2);
            }
        }
    }
}

void CChartBaseImpl::DrawPies(const RECT& area)
{
    DrawChartTitle(RECT{area.left, area.top - m_titleHeight, area.right, area.top});
    const int32_t groups = m_groupCount, series = m_seriesCount;
    if (groups <= 0)
        return;
    SIZE label{0, 0};
    for (int32_t g = 0; g < groups; ++g) {
        const SIZE size = Measure(GetGroupLabel(g));
        // The widest label sets the label height for all cells. If no label has a width, the
        // height of a digit is used below, so the row does not vanish.
        if (size.cx > label.cx)
            label = size;
    }
    if (label.cy == 0)
        label.cy = Measure(QStringLiteral("9")).cy;
    const double width = area.right - area.left, height = area.bottom - area.top;
    int32_t columns = 1;
    double best = 0;
    for (int32_t c = 1; c <= groups; ++c) {
        const int32_t r = (groups + c - 1) / c;
        const double score = std::fabs(height / c - width / r + 2.0 * (label.cx - label.cy));
        if (c == 1 || score < best) {
            best = score;
            columns = c;
        }
    }
    // Rounded up, so that a partly filled last row is counted: 5 groups in 2 columns take (5 + 2 -
    // 1) / 2 = 3 rows.
    const int32_t rows = (groups + columns - 1) / columns;
    const int32_t w = area.right - area.left, h = area.bottom - area.top;
    for (int32_t g = 0; g < groups; ++g) {
        const int32_t col = g % columns, row = g / columns;
        const RECT cell{area.left + col * w / columns, area.top + row * h / rows, area.left + (col + 1) * w / columns,
                        area.top + (row + 1) * h / rows};
        const RECT labelRect{cell.left, cell.bottom - label.cy - 4, cell.right, cell.bottom};
        const QString groupLabel = GetGroupLabel(g);
        m_device->DrawAlignedText(W(groupLabel), -1, &labelRect, kAlignMiddleCenter, false, false, false);
        double total = 0;
        // Negative values count as 0 here and again for each slice, so the sweeps of a pie add up
        // to 360 degrees.
        for (int32_t s = 0; s < series; ++s)
            total += std::max(0.0, GetValue(s, g));
        // The label row is label.cy + 4 high and the pie is centred in the cell, so that height
        // comes off twice. A cell of 100 by 120 with labels 12 high gives (100 - 32) / 2 = 34.
        const int32_t radius =
            (std::min(cell.right - cell.left, cell.bottom - cell.top) - (2 * label.cy + 8)) / 2;
        // A total of 0 would divide by zero in the sweep. The group label is already drawn at this
        // point, so an empty group still shows its name.
        if (total == 0 || radius <= 0)
            continue;
        const int32_t cx = (cell.left + cell.right) / 2, cy = (cell.top + cell.bottom) / 2;
        double angle = m_pieStartAngle;
        for (int32_t s = 0; s < series; ++s) {
            const double v = std::max(0.0, GetValue(s, g));
            const double sweep = v * 360.0 / total;
            if (sweep > 0) {
                m_device->PushBrush(GetSeriesColor(s));
                m_device->DrawPie(cx, cy, radius, angle, angle + sweep);
                m_device->PopBrush();
                // Each slice records the square around the whole pie, so the slices of one pie
                // share the same rectangle.
                AddCacheRect(RECT{cx - radius, cy - radius, cx + radius, cy + radius});
            }
            if (m_valueVisible && sweep > 0) {
                const size_t index = static_cast<size_t>(g * series + s);
                const QString text = index < m_valueTexts.size() ? m_valueTexts[index] : QString();
                const SIZE size = Measure(text);
                // fmod keeps the sign, so a negative start angle needs the extra turn: -30 with a
                // sweep of 20 has its middle at -20, which becomes 340. The quadrant tests below
                // rely on a value from 0 up to 360.
                double middle = std::fmod(angle + sweep / 2, 360.0);
                if (middle < 0)
                    middle += 360.0;
                const double a = middle * kPi / 180.0;
                int32_t x = cx + Trunc(radius * std::cos(a));
                // Subtracted because y grows downwards while the sine grows upwards.
                int32_t y = cy - Trunc(radius * std::sin(a));
                // x and y are the upper left corner of the text, so it is pushed away from the pie
                // by quadrant: up by its height in the upper half, left by its width in the left
                // half. A middle of 135 degrees moves it both ways.
                if (middle < 90) {
                    y -= size.cy;
                } else if (middle < 180) {
                    x -= size.cx;
                    y -= size.cy;
                } else if (middle < 270) {
                    x -= size.cx;
                }
                m_device->TextOut(W(text), -1, x, y);
            }
            angle += sweep;
        }
    }
}

// ---- Ranges and axes ----

std::vector<double> CChartBaseImpl::TickValues(double minimum, double maximum, double step) const
{
    std::vector<double> ticks;
    // A step of 0 or less would never reach the limit, and the loop would not end.
    if (step <= 0)
        return ticks;
    // The slack of a ten-thousandth of the range keeps the last tick despite rounding: 0 to 1 by
    // 0.2 has the limit 1.0001 and yields six ticks, the last at 1.
    const double limit = maximum + (maximum - minimum) / 10000.0;
    for (int i = 0;; ++i) {
        // Multiplied afresh for each tick, so rounding errors do not add up along the axis.
        const double v = minimum + i * step;
        if (!(v < limit))
            break;
        ticks.push_back(v);
    }
    return ticks;
}

std::vector<QString> CChartBaseImpl::XTickTexts()
{
    std::vector<QString> texts;
    for (double v : TickValues(m_xMinimum, m_xMaximum, m_xStep))
        texts.push_back(m_xNumberFormat.Format(v));
    return texts;
}

// Prepares what the layout measures and converts with. The order is fixed by dependencies: formats
// before tick texts are measured, data before the ranges, the Y range and step before the X range,
// since the width left for X depends on the Y labels, and the X step before the final bubble
// scale.
void CChartBaseImpl::ComputeRanges()
{
    m_valueNumberFormat.SetPattern(m_valueFormat.isNull() ? nullptr : W(m_valueFormat));
    m_yNumberFormat.SetPattern(m_yAxisTextFormat.isNull() ? nullptr : W(m_yAxisTextFormat));
    m_xNumberFormat.SetPattern(m_xAxisTextFormat.isNull() ? nullptr : W(m_xAxisTextFormat));
    m_zNumberFormat.SetPattern(m_zValueFormat.isNull() ? nullptr : W(m_zValueFormat));

    m_titleHeight = 0;
    if (!m_title.isNull()) {
        // The title has its own font, which is selected just for this measurement and then undone,
        // as the measurements after it need the chart font. The 8 pixels are spacing around the
        // line.
        HFONT titleFont = m_drawTitleFont && m_measureDC ? CreateFontFromIFont(m_drawTitleFont) : nullptr;
        HFONT previous = titleFont ? SelectObject(m_measureDC, titleFont) : nullptr;
        if (m_device)
            m_device->PushFont(m_drawTitleFont);
        m_titleHeight = Measure(m_title).cy + 8;
        if (m_device)
            m_device->PopFont();
        if (titleFont) {
            SelectObject(m_measureDC, previous);
            DeleteObject(titleFont);
        }
    }

    // The extremes start at 0, so an automatic range includes zero: values from 50 to 80 give 0 to
    // 80.
    double maxY = 0, minY = 0, maxX = 0, minX = 0, maxZ = 0, sumZ2 = 0;
    const int32_t groups = m_groupCount, series = m_seriesCount;
    const bool xy = IsXYType();
    if (xy) {
        for (int32_t s = 0; s < series; ++s) {
            const int32_t count = GetPointCount(s);
            for (int32_t p = 0; p < count; ++p) {
                const ChartPoint pt = GetPoint(s, p);
                maxX = std::max(maxX, pt.x);
                minX = std::min(minX, pt.x);
                maxY = std::max(maxY, pt.y);
                minY = std::min(minY, pt.y);
                maxZ = std::max(maxZ, pt.z);
                sumZ2 += pt.z * pt.z;
            }
        }
    } else {
        m_valueCache.clear();
        m_valueTexts.clear();
        // Group totals are needed before any entry can be turned into a share, hence the separate
        // second pass.
        std::vector<double> totals(static_cast<size_t>(std::max<int32_t>(groups, 0)), 0.0);
        for (int32_t g = 0; g < groups; ++g)
            for (int32_t s = 0; s < series; ++s) {
                const double v = GetValue(s, g);
                m_valueCache.push_back(v);
                totals[static_cast<size_t>(g)] += v;
            }
        for (int32_t g = 0; g < groups; ++g)
            for (int32_t s = 0; s < series; ++s) {
                double& entry = m_valueCache[static_cast<size_t>(g * series + s)];
                // A group with the values 30 and 10 becomes 0.75 and 0.25. A total of 0 gives
                // shares of 0 instead of a division by zero.
                if (m_chartType == kPieChart && m_valueAsPercent) {
                    const double total = totals[static_cast<size_t>(g)];
                    entry = total == 0 ? 0.0 : entry / total;
                }
                if (m_valueVisible)
                    m_valueTexts.push_back(FormatValue(entry));
            }
        for (int32_t g = 0; g < groups; ++g) {
            // Stacked segments reach as high as their sum: 20, 30 and 10 need an axis up to 60,
            // not 30.
            if (m_chartType == kStepBarChart) {
                double sum = 0;
                for (int32_t s = 0; s < series; ++s)
                    sum += m_valueCache[static_cast<size_t>(g * series + s)];
                maxY = std::max(maxY, sum);
                minY = std::min(minY, sum);
            } else {
                for (int32_t s = 0; s < series; ++s) {
                    double v = m_valueCache[static_cast<size_t>(g * series + s)];
                    if (m_negativeBarMode)
                        v = std::fabs(v);
                    maxY = std::max(maxY, v);
                    minY = std::min(minY, v);
                }
            }
        }
    }

    // An axis limit of 0 stands for automatic; other values replace the extreme found in the data.
    if (xy) {
        m_xMaximum = m_xAxisMaximum != 0 ? m_xAxisMaximum : maxX;
        m_xMinimum = m_xAxisMinimum != 0 ? m_xAxisMinimum : minX;
    }
    m_yMaximum = m_yAxisMaximum != 0 ? m_yAxisMaximum : maxY;
    m_yMinimum = m_yAxisMinimum != 0 ? m_yAxisMinimum : minY;

    const int32_t points = FontPoints();
    const int32_t rectHeight = m_rect.bottom - m_rect.top, rectWidth = m_rect.right - m_rect.left;
    // At least 1, because it serves as a divisor. The label height is estimated from a sample
    // text, as the true X tick texts need m_xStep, which is set further down.
    const int32_t h = std::max(1, rectHeight - MeasureXAxisTitleHeight() - m_titleHeight -
                                      MeasureCategoryLabelHeight(true));
    if (m_chartType == kBubble && m_yAxisMaximum == 0) {
        const int32_t m = Trunc(maxZ / (2 * m_bubbleScale));
        m_yMaximum += (m_yMaximum - m_yMinimum) * m / h;
    }
    // Aims at one tick for every three font sizes of height. A range of 200 at 10 points over 300
    // pixels gives 200 * 3 * 10 / 300 = 20, which NiceStep keeps.
    m_yStep = m_yAxisSpace != 0 ? m_yAxisSpace : NiceStep((m_yMaximum - m_yMinimum) * 3 * points / h);
    // Without data both ends are 0 and ValueToY would divide by zero, so a range of length 1 with
    // five steps takes its place. The negated test also catches values that are not numbers.
    if (!(m_yMinimum < m_yMaximum)) {
        m_yMaximum = m_yMinimum + 1;
        m_yStep = 0.2;
    }
    const double e = (m_yMaximum - m_yMinimum) / 10000.0;
    // Limits an axis to about 5000 ticks: a step that is too small, zero, negative or not a number
    // becomes two ten-thousandths of the range.
    if (2 * e > m_yStep || !(m_yStep > 0))
        m_yStep = 2 * e;
    // Extends an automatic maximum to the next whole step. With a minimum of 0 and a step of 20,
    // 187 becomes (9 + 1) * 20 = 200. Subtracting e first keeps a maximum of exactly 200 at 200
    // instead of moving it to 220.
    if (m_yAxisMaximum == 0)
        m_yMaximum = (std::trunc((m_yMaximum - e) / m_yStep) + 1) * m_yStep;

    if (!xy)
        return;
    // MeasureValueLabelWidth formats the Y ticks, so the Y range and step must be final by now.
    const int32_t w = std::max(1, rectWidth - MeasureYAxisTitleWidth() - MeasureValueLabelWidth());
    // Labels on this axis stand side by side, so a tick gets six font sizes of width where the Y
    // axis gives three of height.
    m_xStep = m_xAxisSpace != 0 ? m_xAxisSpace : NiceStep((m_xMaximum - m_xMinimum) * 6 * points / w);
    if (!(m_xMinimum < m_xMaximum)) {
        m_xMaximum = m_xMinimum + 1;
        m_xStep = 0.2;
    }
    const double ex = (m_xMaximum - m_xMinimum) / 10000.0;
    if (2 * ex > m_xStep || !(m_xStep > 0))
        m_xStep = 2 * ex;
    if (m_xAxisMaximum == 0)
        m_xMaximum = (std::trunc((m_xMaximum - 0.1) / m_xStep) + 1) * m_xStep;

    if (m_chartType != kBubble)
        return;
    // The X step is known now, so the height is measured from the real tick texts instead of the
    // sample.
    const int32_t h2 = std::max(1, rectHeight - MeasureXAxisTitleHeight() - m_titleHeight -
                                       MeasureCategoryLabelHeight(false));
    if (m_bubbleScalePerCm > 0) {
        m_bubbleScale = m_bubbleScalePerCm / 72.0;
    } else {
        // Multiplied in 64 bits, since a large plot could overflow 32. A larger sum of squares or
        // a smaller plot raises the scale, which shrinks the bubbles; a sum of 0 falls back to 1,
        // because the scale is a divisor.
        const int64_t product = static_cast<int64_t>(h2) * w;
        const double root = std::sqrt(sumZ2 * 12 * 3.14159 / (static_cast<double>(product) * 4.0));
        m_bubbleScale = root == 0 ? 1.0 : root;
    }
    if (m_xAxisMaximum == 0) {
        const int32_t m = Trunc(maxZ / (2 * m_bubbleScale));
        // Turns m pixels into axis units and adds them on the right: with a range of 100 over 300
        // pixels, m = 30 adds 10.
        m_xMaximum += (m_xMaximum - m_xMinimum) * m / w;
    }
}

int32_t CChartBaseImpl::MeasureXAxisTitleHeight()
{
    return m_xAxisLabel.isNull() ? 0 : Measure(m_xAxisLabel).cy + 2;
}

int32_t CChartBaseImpl::MeasureYAxisTitleWidth()
{
    // The title is drawn turned by 90 degrees, so the height of its text is the width it takes.
    return m_yAxisLabel.isNull() ? 0 : Measure(m_yAxisLabel).cy + 2;
}

// Formats every Y tick to find the widest. The first 4 pixels hold the tick marks, the second 4
// are a gap on the left: labels 30 wide with a visible axis need 38.
int32_t CChartBaseImpl::MeasureValueLabelWidth()
{
    int32_t w = 0;
    if (m_yAxisTextVisible)
        for (double v : TickValues(m_yMinimum, m_yMaximum, m_yStep))
            w = std::max<int32_t>(w, Measure(m_yNumberFormat.Format(v)).cx);
    if (m_yAxisVisible)
        w += 4;
    if (w > 0)
        w += 4;
    return w;
}

// The sample variant gives an estimate for ComputeRanges while the X step is still open; the other
// one measures the real texts and is used for the final layout.
int32_t CChartBaseImpl::MeasureCategoryLabelHeight(bool sample)
{
    if (!m_xAxisTextVisible)
        return 0;
    std::vector<QString> texts;
    if (sample)
        texts.push_back(QStringLiteral("1Agf"));
    else if (IsXYType())
        texts = XTickTexts();
    else
        for (int32_t g = 0; g < m_groupCount; ++g)
            texts.push_back(GetGroupLabel(g));
    // The labels then stand at the zero line within the plot, so only a small strip is kept below
    // it.
    if (HasNegativeBars())
        return 8;
    SIZE widest{0, 0};
    for (const QString& text : texts) {
        const SIZE size = Measure(text);
        // The first text is taken even if it has no width, so that its height still counts when
        // all labels are empty.
        if (size.cx > widest.cx || (&text == &texts.front()))
            widest = size;
    }
    // Turned text needs its width times the sine in addition to its height. A text of 60 by 12
    // takes 12 + 9 = 21 at 0 degrees and 60 + 12 + 9 = 81 at 90.
    const double a = m_xAxisTextAngle * kPi / 180.0;
    return std::abs(Trunc(std::sin(a) * widest.cx)) + widest.cy + 1 + 8;
}

// Takes strips off the area for titles and labels, and what remains is the plot. The strips are
// measured with the final ranges, and one without width or height is skipped.
void CChartBaseImpl::LayoutAxes(const RECT& area)
{
    const int32_t a = MeasureXAxisTitleHeight();
    const int32_t b = MeasureYAxisTitleWidth();
    const int32_t c = MeasureCategoryLabelHeight(false);
    const int32_t d = MeasureValueLabelWidth();
    int32_t t = 0, u = 0;
    // A value text above the highest item needs a full line over the plot. Without such texts,
    // half a line holds the upper half of the top axis label, which is centred on its tick; a
    // title row would provide that space. Hanging bars need the same below.
    if (m_valueVisible || m_title.isNull()) {
        const QString nine = QStringLiteral("9");
        t = m_measureDC ? MeasureTextBlock(m_measureDC, W(nine), 1, false, false, 0).cy : Measure(nine).cy;
        if (!m_valueVisible)
            t /= 2;
        if (HasNegativeBars())
            u = t;
    }
    const RECT plot{area.left + b + d, area.top + t, area.right, area.bottom - u - c - a};
    const RECT titleRow{plot.left, area.top - m_titleHeight, area.right, area.top};
    if (!IsEmptyRect(titleRow))
        DrawChartTitle(titleRow);
    const RECT yTitle{area.left, plot.top, area.left + b, plot.bottom};
    if (!IsEmptyRect(yTitle))
        DrawYAxisTitle(yTitle);
    const RECT v{area.left + b, plot.top, plot.left, plot.bottom};
    if (!IsEmptyRect(v))
        DrawValueAxis(v, plot);
    const RECT xTitle{plot.left, area.bottom - a, area.right, area.bottom};
    if (!IsEmptyRect(xTitle))
        DrawXAxisTitle(xTitle);
    // With a range of -50 to 100 over 300 pixels the zero line lies 100 pixels above the bottom,
    // and the category axis starts there. Otherwise it lies under the plot.
    const int32_t top = HasNegativeBars() ? v.bottom - ValueToY(0, v.bottom - v.top) : area.bottom - a - c;
    const RECT categories{plot.left, top, area.right, top + c};
    if (!IsEmptyRect(categories))
        DrawCategoryAxis(categories, plot);
    if (IsEmptyRect(plot))
        return;
    // The series come after both axes, so they paint over the grid lines.
    switch (m_chartType) {
    case kBarChart:
        DrawBars(plot);
        break;
    case kLineChart:
    case kCurveLineChart:
        DrawLines(plot);
        break;
    case kStepBarChart:
        DrawStackedBars(plot);
        break;
    case kBubble:
        DrawBubbles(plot);
        break;
    case kXYScatterChart:
    case kXYLineChart:
    case kXYCurveLineChart:
        DrawXYPoints(plot);
        break;
    default:
        break;
    }
}

void CChartBaseImpl::DrawChartTitle(const RECT& rect)
{
    if (m_title.isNull())
        return;
    // The same font that ComputeRanges measured the title in, so the line fits m_titleHeight.
    m_device->PushFont(m_drawTitleFont);
    m_device->DrawAlignedText(W(m_title), -1, &rect, kAlignMiddleCenter, false, false, false);
    m_device->PopFont();
}

void CChartBaseImpl::DrawYAxisTitle(const RECT& rect)
{
    if (m_yAxisLabel.isNull())
        return;
    const SIZE size = Measure(m_yAxisLabel);
    // Text turned by 90 degrees runs upwards from its start, which therefore lies half the text
    // width below the middle: in a strip from 100 to 300, a title 80 wide starts at (400 + 80) / 2
    // = 240 and ends at 160.
    m_device->TextOutRotated(W(m_yAxisLabel), -1, (rect.left + rect.right - size.cy) / 2,
                             (rect.top + rect.bottom + size.cx) / 2, 90);
}

void CChartBaseImpl::DrawXAxisTitle(const RECT& rect)
{
    if (m_xAxisLabel.isNull())
        return;
    const SIZE size = Measure(m_xAxisLabel);
    m_device->TextOut(W(m_xAxisLabel), -1, (rect.left + rect.right - size.cx) / 2,
                      (rect.top + rect.bottom - size.cy) / 2);
}

void CChartBaseImpl::DrawValueAxis(const RECT& v, const RECT& plot)
{
    if (m_yAxisVisible)
        m_device->DrawVertLine(v.right, v.top, v.bottom, 1.0f, kBlack);
    const double e = (m_yMaximum - m_yMinimum) / 10000.0;
    std::vector<double> ticks;
    // Counted from zero in both directions, so that zero gets a tick even if the minimum is no
    // multiple of the step: -30 to 60 by 20 gives -20, 0, 20, 40 and 60, where TickValues would
    // start at -30.
    if (HasNegativeBars()) {
        for (int i = 1; -i * m_yStep > m_yMinimum - e; ++i)
            ticks.push_back(-i * m_yStep);
        for (int i = 0; i * m_yStep < m_yMaximum + e; ++i)
            ticks.push_back(i * m_yStep);
    } else {
        ticks = TickValues(m_yMinimum, m_yMaximum, m_yStep);
    }
    COLORREF grid = 0;
    if (FAILED(OleTranslateColor(m_coordLineColor, nullptr, &grid)))
        grid = 0;
    const int32_t extent = v.bottom - v.top;
    for (double tick : ticks) {
        const int32_t y = v.bottom - ValueToY(tick, extent);
        if (m_yAxisVisible && tick != m_yMinimum)
            m_device->DrawHorzLine(y, v.right - 4, v.right, 1.0f, kBlack);
        if (m_yAxisTextVisible) {
            const QString text = m_yNumberFormat.Format(tick);
            const SIZE size = Measure(text);
            // Right-aligned to the axis, with 4 pixels left free for the tick mark if there is
            // one.
            const int32_t x = v.right - size.cx - (m_yAxisVisible ? 4 : 0);
            m_device->TextOut(W(text), -1, x, y - size.cy / 2);
        }
        if (m_coordLineVisible)
            m_device->DrawHorzLine(y, plot.left, plot.right, 0.5f, grid);
    }
}

void CChartBaseImpl::DrawCategoryAxis(const RECT& c, const RECT& plot)
{
    // The labels start one pixel under the axis line and move down another 4 when tick marks are
    // drawn.
    int32_t y0 = c.top + 1;
    if (m_xAxisVisible) {
        m_device->DrawHorzLine(c.top, c.left, c.right, 1.0f, kBlack);
        y0 += 4;
    }
    struct Entry {
        double position;
        QString text;
        bool above;
    };
    std::vector<Entry> entries;
    const bool xy = IsXYType();
    const int32_t width = c.right - c.left;
    if (xy) {
        for (double v : TickValues(m_xMinimum, m_xMaximum, m_xStep))
            entries.push_back(Entry{static_cast<double>(ValueToX(v, width)), m_xNumberFormat.Format(v), false});
    } else if (m_groupCount > 0) {
        const bool negative = HasNegativeBars();
        // A label belongs to the middle of its slot, the same place DrawLines uses for its points:
        // with 4 groups over 400 pixels, group 1 is at 3 * 400 / 8 = 150.
        for (int32_t g = 0; g < m_groupCount; ++g)
            entries.push_back(Entry{static_cast<double>((2 * g + 1) * width / (2 * m_groupCount)), GetGroupLabel(g),
                                    negative && GetSampleValue(0, g) < 0});
    }
    COLORREF grid = 0;
    if (FAILED(OleTranslateColor(m_coordLineColor, nullptr, &grid)))
        grid = 0;
    const double a = m_xAxisTextAngle * kPi / 180.0;
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries[i];
        const int32_t x = Trunc(entry.position) + c.left;
        if (m_xAxisVisible) {
            if (entry.above)
                m_device->DrawVertLine(x, c.top + 1, c.top - 3, 1.0f, kBlack);
            else
                m_device->DrawVertLine(x, c.top + 1, c.top + 5, 1.0f, kBlack);
        }
        if (m_xAxisTextVisible) {
            const SIZE size = Measure(entry.text);
            // Centres the text on x for both upright and turned text: at 0 degrees it moves left
            // by half its width, at 90 degrees right by half its height.
            const int32_t tx = x - std::abs(Trunc(std::cos(a) * (size.cx / 2))) +
                               std::abs(Trunc(std::sin(a) * (size.cy / 2)));
            // With a visible axis y0 is c.top + 5, so a label above ends at c.top - 4, just over
            // its upward tick mark.
            const int32_t ty = entry.above ? y0 - size.cy - 9 : y0;
            m_device->TextOutRotated(W(entry.text), -1, tx, ty, m_xAxisTextAngle);
        }
        // The first line of an XY chart would fall on the value axis, so it is left out.
        if (m_coordLineVisible && !(xy && i == 0))
            m_device->DrawVertLine(x, plot.top + 1, plot.bottom, 0.5f, grid);
    }
}

QString CChartBaseImpl::GetSeriesTotalText(int16_t series)
{
    double total = 0;
    for (int32_t g = 0; g < m_groupCount; ++g)
        total += GetValue(series, g);
    if (m_chartType == kPieChart && m_valueAsPercent)
        return m_yNumberFormat.Format(total);
    return m_valueNumberFormat.Format(total);
}

void CChartBaseImpl::DrawStackedBars(const RECT& plot)
{
    const int32_t groups = m_groupCount, series = m_seriesCount;
    if (groups <= 0 || series <= 0)
        return;
    const int32_t w = plot.right - plot.left;
    const int32_t bw = w * m_barWidthPercent / (groups * 100);
    for (int32_t g = 0; g < groups; ++g) {
        // The middle of the slot less half the bar. With 3 groups over 300 pixels and 60 percent,
        // bw is 60 and group 1, from 100 to 200, gets a bar from 120 to 180, counted from
        // plot.left.
        const int32_t left = (g * w / groups + plot.left + (g + 1) * w / groups + plot.left - bw) / 2;
        const int32_t right = left + bw;
        int32_t base = plot.bottom + 1;
        double total = 0;
        for (int32_t s = 0; s < series; ++s) {
            const double v = GetValue(s, g);
            const int32_t top = base - ValueToY(v, plot.bottom - plot.top);
            // The drawn top is kept inside the plot and not below the base. base goes on from the
            // unclamped top, so segments beyond a fixed maximum become empty and are skipped
            // instead of piling up at the edge.
            const RECT segment{left, std::min(std::max(top, static_cast<int32_t>(plot.top)), base), right, base};
            if (segment.bottom > segment.top) {
                m_device->FillRect(&segment, GetSeriesColor(series == 1 && m_barSingleSeriesColor ? g : s));
                m_device->DrawBorders(&segment, 1.0f, kBlack, kBorderLeft | kBorderTop | kBorderRight);
                AddCacheRect(segment);
            }
            total += v;
            base = top;
        }
        // base is now the top of the last segment, so the total stands 2 pixels above the stack.
        if (m_valueVisible) {
            const QString text = FormatValue(total);
            const SIZE size = Measure(text);
            DrawText17(text, left + (bw - size.cx) / 2, base - size.cy - 2, left + (size.cx + bw) / 2, base - 2);
        }
    }
}

void CChartBaseImpl::DrawLines(const RECT& plot)
{
    const int32_t groups = m_groupCount, series = m_seriesCount;
    if (groups <= 0 || series <= 0)
        return;
    // The outer loop runs over the groups, so each series has to remember where its line ended.
    std::vector<POINT> previous(static_cast<size_t>(series));
    std::vector<std::vector<POINT>> curves(static_cast<size_t>(series));
    const bool curve = m_chartType == kCurveLineChart;
    for (int32_t g = 0; g < groups; ++g) {
        const int32_t x = (2 * g + 1) * (plot.right - plot.left) / (2 * groups) + plot.left;
        for (int32_t s = 0; s < series; ++s) {
            const int32_t y = plot.bottom - ValueToY(GetValue(s, g), plot.bottom - plot.top);
            DrawMarker(x, y, s);
            // A curve depends on all points of its series, so they are collected here and drawn
            // after the loops. A straight line needs only the previous group, which the first one
            // lacks.
            if (curve) {
                curves[static_cast<size_t>(s)].push_back(POINT{x, y});
            } else if (g > 0) {
                m_device->PushPen(m_lineWeight, GetSeriesColor(s), PS_SOLID);
                m_device->MoveTo(previous[static_cast<size_t>(s)].x, previous[static_cast<size_t>(s)].y);
                m_device->LineTo(x, y);
                m_device->PopPen();
            }
            if (m_valueVisible) {
                const size_t index = static_cast<size_t>(g * series + s);
                const QString text = index < m_valueTexts.size() ? m_valueTexts[index] : QString();
                const SIZE size = Measure(text);
                const int32_t markerTop = y - m_pointWeight / 2;
                DrawText17(text, x - size.cx / 2, markerTop - size.cy, x + size.cx / 2, markerTop);
            }
            previous[static_cast<size_t>(s)] = POINT{x, y};
        }
    }
    if (curve)
        for (int32_t s = 0; s < series; ++s)
            DrawCurve(curves[static_cast<size_t>(s)], s);
}

void CChartBaseImpl::DrawXYPoints(const RECT& plot)
{
    const int32_t series = m_seriesCount;
    if (series <= 0)
        return;
    std::vector<std::vector<POINT>> curves(static_cast<size_t>(series));
    for (int32_t s = 0; s < series; ++s) {
        // The pen stays pushed for the whole series: MoveTo sets the first point, and each LineTo
        // goes on from the device's current position. It is popped after the last point, also when
        // the series has none.
        if (m_chartType == kXYLineChart)
            m_device->PushPen(m_lineWeight, GetSeriesColor(s), PS_SOLID);
        const int32_t count = GetPointCount(s);
        for (int32_t p = 0; p < count; ++p) {
            const ChartPoint pt = GetPoint(s, p);
            const int32_t px = ValueToX(pt.x, plot.right - plot.left) + plot.left;
            const int32_t py = plot.bottom - ValueToY(pt.y, plot.bottom - plot.top);
            DrawMarker(px, py, s);
            if (m_chartType == kXYCurveLineChart)
                curves[static_cast<size_t>(s)].push_back(POINT{px, py});
            if (m_chartType == kXYLineChart) {
                if (p == 0)
                    m_device->MoveTo(px, py);
                else
                    m_device->LineTo(px, py);
            }
            if (m_valueVisible) {
                const QString text = FormatValue(pt.x) + u',' + FormatValue(pt.y);
                const SIZE size = Measure(text);
                const int32_t markerTop = py - m_pointWeight / 2;
                DrawText17(text, px - size.cx / 2, markerTop - size.cy, px + size.cx / 2, markerTop);
            }
        }
        if (m_chartType == kXYLineChart)
            m_device->PopPen();
    }
    if (m_chartType == kXYCurveLineChart)
        for (int32_t s = 0; s < series; ++s)
            DrawCurve(curves[static_cast<size_t>(s)], s);
}

void CChartBaseImpl::DrawBubbles(const RECT& plot)
{
    for (int32_t s = 0; s < m_seriesCount; ++s) {
        m_device->PushBrush(GetSeriesColor(s));
        const int32_t count = GetPointCount(s);
        for (int32_t p = 0; p < count; ++p) {
            const ChartPoint pt = GetPoint(s, p);
            const int32_t cx = ValueToX(pt.x, plot.right - plot.left) + plot.left;
            const int32_t cy = plot.bottom - ValueToY(pt.y, plot.bottom - plot.top);
            // Equals sqrt(72 * z) / (2 * scale), so the area and not the radius grows in
            // proportion to z: at a scale of 1, z = 50 gives a radius of about 30 and z = 200 one
            // of about 60. The test keeps 0 and negative values out of the division and the root.
            const double r = pt.z > 0 ? pt.z / (2 * m_bubbleScale * std::sqrt(pt.z / 72.0)) : 0.0;
            // At least one pixel, so a point with a tiny, zero or negative z is still drawn.
            const int32_t radius = r > 1 ? Trunc(r) : 1;
            m_device->DrawEllipse(cx - radius, cy - radius, cx + radius, cy + radius);
            AddCacheRect(RECT{cx - radius - 2, cy - radius - 2, cx + radius + 2, cy + radius + 2});
            if (m_valueVisible) {
                const QString text =
                    FormatValue(pt.x) + u',' + FormatValue(pt.y) + u',' + m_zNumberFormat.Format(pt.z);
                const SIZE size = Measure(text);
                DrawText17(text, cx - size.cx / 2, cy - radius - size.cy, cx + size.cx / 2, cy - radius);
            }
        }
        m_device->PopBrush();
    }
}

void CChartBaseImpl::DrawCurve(const std::vector<POINT>& points, int32_t series)
{
    // Empty for fewer than 2 or more than 199 points; then the series shows its markers without a
    // line.
    const std::vector<POINT> q = FitBSpline(points);
    if (q.empty())
        return;
    m_device->PushPen(m_lineWeight, GetSeriesColor(series), PS_SOLID);
    for (size_t i = 1; i < q.size(); ++i) {
        m_device->MoveTo(q[i - 1].x, q[i - 1].y);
        m_device->LineTo(q[i].x, q[i].y);
    }
    m_device->PopPen();
}

// Finds the control points of a uniform cubic B-spline that passes through the given points, then
// samples it. Each matrix row is one equation; columns 0 to n + 2 belong to the control points,
// and the last two hold x and y, so both coordinates are solved in one elimination.
std::vector<POINT> CChartBaseImpl::FitBSpline(const std::vector<POINT>& points)
{
    const int n = static_cast<int>(points.size());
    if (n < 2 || n > kMaxCurvePoints)
        return {};
    // Allocated on first use and kept for later curves. The row stride is fixed at kMatrixSide,
    // whatever n is, and just the part in use is cleared.
    if (!m_matrix)
        m_matrix = std::make_unique<double[]>(static_cast<size_t>(kMatrixSide) * kMatrixSide);
    double* m = m_matrix.get();
    const int rows = n + 3, cols = n + 5;
    auto at = [m](int r, int c) -> double& { return m[r * kMatrixSide + c]; };
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            at(r, c) = 0.0;
    auto rhs = [&](int r, double x, double y) {
        at(r, n + 3) = x;
        at(r, n + 4) = y;
    };
    const double q0x = points[0].x, q0y = points[0].y;
    const double qnx = points[static_cast<size_t>(n - 1)].x, qny = points[static_cast<size_t>(n - 1)].y;
    at(0, 0) = -0.5;
    at(0, 2) = 1.5;
    rhs(0, q0x, q0y);
    at(1, 1) = 2.0 / 3.0;
    at(1, 2) = 2.0 / 3.0;
    rhs(1, q0x + q0x / 3.0, q0y + q0y / 3.0);
    // At a joint the spline is 1/6, 2/3 and 1/6 of three neighbouring control points. Row i sets
    // that sum equal to point i - 2, which makes the curve pass through it.
    for (int i = 2; i <= n; ++i) {
        at(i, i - 1) = 1.0 / 6.0;
        at(i, i) = 2.0 / 3.0;
        at(i, i + 1) = 1.0 / 6.0;
        rhs(i, points[static_cast<size_t>(i - 2)].x, points[static_cast<size_t>(i - 2)].y);
    }
    // Makes the curve end on the last point q. The row after this one sets P(n + 2) to 2/3 q +
    // P(n) / 3; put into the joint formula, the end is 2/9 P(n) + 2/3 P(n + 1) + q / 9, and this
    // row sets the first two terms to 8/9 q.
    at(n + 1, n) = 2.0 / 9.0;
    at(n + 1, n + 1) = 2.0 / 3.0;
    rhs(n + 1, qnx - qnx / 9.0, qny - qny / 9.0);
    at(n + 2, n) = -0.5;
    at(n + 2, n + 2) = 1.5;
    rhs(n + 2, qnx, qny);

    // Gauss-Jordan elimination: each pivot row is scaled to 1 and its column cleared in all other
    // rows, so the last two columns end up holding the control points without back substitution.
    for (int k = 0; k < rows; ++k) {
        int pivot = k;
        for (int r = k + 1; r < rows; ++r)
            if (std::fabs(at(r, k)) > std::fabs(at(k, k)))
                pivot = r;
        if (pivot != k)
            for (int c = 0; c < cols; ++c)
                std::swap(at(k, c), at(pivot, c));
        // Copied, because the scaling loop overwrites at(k, k) itself. A pivot of 0 means no
        // unique solution, and the empty result makes DrawCurve skip the line.
        const double p = at(k, k);
        if (p == 0)
            return {};
        for (int c = 0; c < cols; ++c)
            at(k, c) /= p;
        for (int r = 0; r < rows; ++r) {
            if (r == k)
                continue;
            // Copied for the same reason: the loop sets at(r, k) to 0 on its way.
            const double f = at(r, k);
            if (f != 0)
                for (int c = 0; c < cols; ++c)
                    at(r, c) -= f * at(k, c);
        }
    }

    std::vector<POINT> out;
    out.reserve(static_cast<size_t>(21 * (n - 1)));
    // Span j blends the control points j + 1 to j + 4 and runs from point j to point j + 1. It
    // takes 21 samples with both ends, so 5 points give 84 and each inner joint appears twice.
    for (int j = 0; j <= n - 2; ++j) {
        for (int i = 0; i <= 20; ++i) {
            const double t = i / 20.0;
            // The four weights add up to 1 for every t. At t = 0 they are 1/6, 2/3, 1/6 and 0, the
            // same joint weights as in the matrix rows; the two must be changed together.
            const double b0 = (1 - 3 * t + 3 * t * t - t * t * t) / 6;
            const double b1 = (4 - 6 * t * t + 3 * t * t * t) / 6;
            const double b2 = (1 + 3 * t + 3 * t * t - 3 * t * t * t) / 6;
            const double b3 = t * t * t / 6;
            const double x =
                b0 * at(j + 1, n + 3) + b1 * at(j + 2, n + 3) + b2 * at(j + 3, n + 3) + b3 * at(j + 4, n + 3);
            const double y =
                b0 * at(j + 1, n + 4) + b1 * at(j + 2, n + 4) + b2 * at(j + 3, n + 4) + b3 * at(j + 4, n + 4);
            out.push_back(POINT{Trunc(x), Trunc(y)});
        }
    }
    return out;
}

} // namespace KXReuse
