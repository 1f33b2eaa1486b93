#pragma once
// Business charts (bars, pies, lines, stacked bars, XY points and lines,
// curves, bubbles) with a title, a legend and axes, drawn into a rectangle
// through the draw device.
#include "kx/com/comptr.h"
#include "kx/com/font.h"
#include "kx/com/types.h"
#include "toolkit/draw_device.h"
#include "toolkit/number_format.h"

#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace KXReuse {

// ChartType.
enum ChartTypeCode : int32_t {
    kBarChart = 1,
    kPieChart = 2,
    kLineChart = 3,
    kStepBarChart = 4,
    kXYScatterChart = 5,
    kXYLineChart = 6,
    kCurveLineChart = 7,
    kXYCurveLineChart = 8,
    kBubble = 9,
};

// Bits of ClearSampleData.
constexpr int kClearSeriesLabels = 1;
constexpr int kClearGroupLabels = 2;
constexpr int kClearValues = 4;

struct ChartPoint {
    double x = 0;
    double y = 0;
    double z = 0;
    friend bool operator==(const ChartPoint&, const ChartPoint&) = default;
};

// The items drawn for one data index.
struct ChartDrawCacheEntry {
    int32_t dataIndex = -1;
    std::vector<RECT> rects;
};

// The C runtime's generator (seed x 214013 + 2531011, bits 16 to 30), so that
// sample data is the same on every platform.
class CChartRandom {
public:
    void Seed(uint32_t seed) { m_state = seed; }
    int Next()
    {
        m_state = m_state * 214013u + 2531011u;
        return static_cast<int>((m_state >> 16) & 0x7FFF);
    }

private:
    uint32_t m_state = 1;
};

class CChartBaseImpl {
public:
    CChartBaseImpl();
    virtual ~CChartBaseImpl();
    CChartBaseImpl(const CChartBaseImpl&) = delete;
    CChartBaseImpl& operator=(const CChartBaseImpl&) = delete;

    // Called at the start of Draw.
    virtual void PrepareDraw();
    // The data callbacks; the base answers them from the chart's own data.
    virtual double GetValue(int32_t series, int32_t group);
    virtual int32_t GetPointCount(int32_t series);
    virtual ChartPoint GetPoint(int32_t series, int32_t index);

    // titleFont null uses m_titleFont; dataIndex -1 is the design view.
    void Draw(const RECT& rect, CDrawDevice* device, const void* dataSource, IFont* font, IFont* titleFont,
              int32_t dataIndex);

    QString GetSeriesLabel(int32_t i) const;
    QString GetGroupLabel(int32_t i) const;
    void SetSeriesLabel(int32_t i, const QString& text);
    void SetGroupLabel(int32_t i, const QString& text);
    double GetSampleValue(int32_t series, int32_t group) const;
    void SetSampleValue(int32_t series, int32_t group, double value);
    int32_t GetSamplePointCount(int32_t series) const;
    ChartPoint GetSamplePoint(int32_t series, int32_t index) const;
    void AddSamplePoint(int32_t series, double x, double y, double z);
    void ClearSampleData(int bits);
    bool HasSampleValues() const { return !m_values.empty(); }
    bool HasSeriesLabels() const { return !m_seriesLabels.empty(); }
    bool HasGroupLabels() const { return !m_groupLabels.empty(); }
    bool HasSamplePoints() const { return !m_points.empty(); }

    COLORREF GetSeriesColor(int32_t i) const;
    static double NiceStep(double x);
    int32_t ValueToY(double v, int32_t extent) const;
    int32_t ValueToX(double v, int32_t extent) const;
    void DrawMarker(int32_t x, int32_t y, int32_t series);
    bool HasNegativeBars() const;
    bool IsXYType() const;
    // Pie charts and types outside 1 to 9.
    bool DrawsPies() const;
    // Font points P: the text font's size in whole points.
    int32_t FontPoints() const;

    void ComputeRanges();
    void LayoutAxes(const RECT& area);
    int32_t MeasureXAxisTitleHeight();
    int32_t MeasureYAxisTitleWidth();
    int32_t MeasureValueLabelWidth();
    int32_t MeasureCategoryLabelHeight(bool sample);
    void DrawChartTitle(const RECT& rect);
    void DrawYAxisTitle(const RECT& rect);
    void DrawXAxisTitle(const RECT& rect);
    void DrawValueAxis(const RECT& v, const RECT& plot);
    void DrawCategoryAxis(const RECT& c, const RECT& plot);
    QString GetSeriesTotalText(int16_t series);
    void DrawBars(const RECT& plot);
    void DrawStackedBars(const RECT& plot);
    void DrawLines(const RECT& plot);
    void DrawXYPoints(const RECT& plot);
    void DrawBubbles(const RECT& plot);
    void DrawPies(const RECT& area);
    // Returns the legend's width.
    int32_t DrawLegend(const RECT& area);
    void DrawCurve(const std::vector<POINT>& points, int32_t series);
    std::vector<POINT> FitBSpline(const std::vector<POINT>& points);

    void FreeDrawCache();
    const std::vector<ChartDrawCacheEntry>& DrawCache() const { return m_drawCache; }

    // Properties (null texts are absent).
    int32_t m_chartType = kBarChart;
    QString m_title;
    ComPtr<IFont> m_titleFont;
    int32_t m_marginGap = 4;
    bool m_legendVisible = true;
    bool m_legendValueVisible = false;
    bool m_xAxisVisible = true;
    QString m_xAxisLabel;
    int16_t m_xAxisTextAngle = 0;
    bool m_xAxisTextVisible = true;
    double m_xAxisMaximum = 0;
    double m_xAxisMinimum = 0;
    double m_xAxisSpace = 0;
    QString m_xAxisTextFormat;
    bool m_yAxisVisible = true;
    QString m_yAxisLabel;
    double m_yAxisMaximum = 0;
    double m_yAxisMinimum = 0;
    double m_yAxisSpace = 0;
    QString m_yAxisTextFormat;
    bool m_yAxisTextVisible = true;
    bool m_coordLineVisible = true;
    OLE_COLOR m_coordLineColor = 0xC0C0C0;
    bool m_valueVisible = false;
    bool m_valueAsPercent = false;
    QString m_valueFormat;
    QString m_zValueFormat;
    int32_t m_barWidthPercent = 80;
    bool m_barSingleSeriesColor = false;
    float m_lineWeight = 1.0f;
    int32_t m_pointWeight = 6;
    double m_bubbleScalePerCm = 0;
    int16_t m_groupCount = 0;
    int16_t m_seriesCount = 0;
    // Negative values drawn as bars of their absolute value in their own colour.
    bool m_negativeBarMode = false;
    COLORREF m_negativeBarColor = 0xFF0000;
    // OLE colours replacing the default series colours; empty for the defaults.
    std::vector<OLE_COLOR> m_seriesColors;
    // Start angle of the first pie slice, degrees counter-clockwise from 3 o'clock.
    double m_pieStartAngle = 0;

    // Results of the range computation.
    int32_t m_titleHeight = 0;
    double m_yMaximum = 1, m_yMinimum = 0, m_yStep = 0.2;
    double m_xMaximum = 1, m_xMinimum = 0, m_xStep = 0.2;
    std::vector<double> m_valueCache;
    std::vector<QString> m_valueTexts;
    // Positive before the first draw, for the Y maximum of bubbles.
    double m_bubbleScale = 1.0;

    int32_t DataIndex() const { return m_dataIndex; }

private:
    SIZE Measure(const QString& text) const;
    void DrawText17(const QString& text, int32_t left, int32_t top, int32_t right, int32_t bottom);
    void AddCacheRect(const RECT& rect);
    void GenerateSampleData();
    void RemoveSampleData();
    QString FormatValue(double v) { return m_valueNumberFormat.Format(v); }
    std::vector<double> TickValues(double minimum, double maximum, double step) const;
    std::vector<QString> XTickTexts();

    std::map<int32_t, QString> m_seriesLabels;
    std::map<int32_t, QString> m_groupLabels;
    std::map<uint32_t, double> m_values;
    std::map<int32_t, std::vector<ChartPoint>> m_points;

    CNumberFormat m_valueNumberFormat;
    CNumberFormat m_yNumberFormat;
    CNumberFormat m_xNumberFormat;
    CNumberFormat m_zNumberFormat;

    RECT m_rect{};
    IFont* m_font = nullptr;
    IFont* m_drawTitleFont = nullptr;
    CDrawDevice* m_device = nullptr;
    const void* m_dataSource = nullptr;
    KXPlatform::HDC m_measureDC = nullptr;
    int32_t m_dataIndex = -1;
    std::vector<ChartDrawCacheEntry> m_drawCache;

    // What Draw generated, removed again at its end.
    int16_t m_savedGroupCount = 0, m_savedSeriesCount = 0;
    bool m_generatedCounts = false, m_generatedSeriesLabels = false, m_generatedGroupLabels = false;
    bool m_generatedValues = false, m_generatedPoints = false;

    std::unique_ptr<double[]> m_matrix;
};

} // namespace KXReuse
