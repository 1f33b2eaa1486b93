/*
 * Declares a report control that paints a business chart by being both a design-surface control
 * and a chart renderer. Most property setters funnel into Store or StoreText, so an edit is
 * written to its field and the area is invalidated, and painting arrives later at DrawContent. The
 * renderer is not handed its numbers; it asks for them through GetValue, GetPointCount and
 * GetPoint. LoadFromEngine and SaveToEngine move the design between this object and the engine's.
 * Apart from the own font and the two cursors, the state behind the accessors lives in the base
 * classes.
 */
#pragma once
// CDSChart: a control that draws a business chart from its design data
// through the toolkit's renderer, which also keeps the chart's properties and
// generates sample labels and values for what the chart lacks.
#include "model/control.h"
#include "toolkit/chart_base_impl.h"

#include "kx/com/comptr.h"

namespace KXDesign {

// Both bases are one object: the cell handles it as a control, while the renderer reaches the
// design data through the virtual methods overridden here. Property fields used below but not
// declared here are inherited, so changing a field's type in the base also affects the casts in
// its accessors.
class CDSChart : public CDSControl, public KXReuse::CChartBaseImpl {
public:
    // Available without an instance, so a caller can compare it with the GetTypeId() of some
    // control before casting or replacing that control.
    static constexpr ClassTypeCode StaticTypeId = TypeCode::Chart;

    explicit CDSChart(CDSBandCell* cell);
    ~CDSChart() override;

    // CDSObject
    ClassTypeCode GetTypeId() const override { return StaticTypeId; }
    QString GetTypeDisplayName() const override;
    QString GetTypeNameEnglish() const override;
    QString GetTypeNameLocal() const override;
    bool HasFont() const override { return true; }
    IFont* GetFont() const override;
    // Replaces the own font; the chart does not repaint by itself.
    void SetFont(IFont* font) override;
    void LoadFromEngine(KXEngine::IEngineObject* engine, bool full) override;
    void SaveToEngine(KXEngine::IEngineObject* engine, bool full) override;

    // CDSControl
    using CDSControl::Draw;
    void DrawContent(const RECT& content) override;

    // The data callbacks, answered from the design data (missing reads as 0).
    double GetValue(int32_t series, int32_t group) override;
    int32_t GetPointCount(int32_t series) override;
    KXReuse::ChartPoint GetPoint(int32_t series, int32_t index) override;

    // The own fonts; null when the container's applies.
    IFont* OwnFont() const { return m_font.Get(); }
    // Like OwnFont, this returns a borrowed pointer with no reference added, so a caller that
    // keeps it beyond the chart's own use must call AddRef.
    IFont* OwnTitleFont() const { return m_titleFont.Get(); }
    // The own title font, else the container's.
    IFont* GetTitleFont() const;
    void SetTitleFont(IFont* font);

    // Properties. Setters store and repaint; the caller records undo first.
    int32_t ChartType() const { return m_chartType; }
    void SetChartType(int32_t value) { Store(m_chartType, value); }
    QString Title() const { return m_title; }
    void SetTitle(const QString& text) { StoreText(m_title, text); }
    // The field is wider than the result, so the getter narrows it: 40 reads back as 40, while a
    // stored 40000, which the setter's parameter cannot carry, would read as -25536.
    int16_t MarginGap() const { return int16_t(m_marginGap); }
    // The cast gives both arguments of Store the same type. T is deduced from each of them, so an
    // int16_t value beside an int32_t field would not compile.
    void SetMarginGap(int16_t value) { Store(m_marginGap, int32_t(value)); }
    bool CoordLineVisible() const { return m_coordLineVisible; }
    void SetCoordLineVisible(bool on) { Store(m_coordLineVisible, on); }
    OLE_COLOR CoordLineColor() const { return m_coordLineColor; }
    void SetCoordLineColor(OLE_COLOR value) { Store(m_coordLineColor, value); }
    bool XAxisVisible() const { return m_xAxisVisible; }
    void SetXAxisVisible(bool on) { Store(m_xAxisVisible, on); }
    QString XAxisLabel() const { return m_xAxisLabel; }
    void SetXAxisLabel(const QString& text) { StoreText(m_xAxisLabel, text); }
    int16_t XAxisTextAngle() const { return m_xAxisTextAngle; }
    void SetXAxisTextAngle(int16_t value) { Store(m_xAxisTextAngle, value); }
    bool XAxisTextVisible() const { return m_xAxisTextVisible; }
    void SetXAxisTextVisible(bool on) { Store(m_xAxisTextVisible, on); }
    double XAxisMaximum() const { return m_xAxisMaximum; }
    // Maximum and minimum are stored independently and not compared with each other here, so a
    // caller may set them in either order.
    void SetXAxisMaximum(double value) { Store(m_xAxisMaximum, value); }
    double XAxisMinimum() const { return m_xAxisMinimum; }
    void SetXAxisMinimum(double value) { Store(m_xAxisMinimum, value); }
    double XAxisSpace() const { return m_xAxisSpace; }
    void SetXAxisSpace(double value) { Store(m_xAxisSpace, value); }
    QString XAxisTextFormat() const { return m_xAxisTextFormat; }
    void SetXAxisTextFormat(const QString& text) { StoreText(m_xAxisTextFormat, text); }
    bool YAxisVisible() const { return m_yAxisVisible; }
    void SetYAxisVisible(bool on) { Store(m_yAxisVisible, on); }
    QString YAxisLabel() const { return m_yAxisLabel; }
    void SetYAxisLabel(const QString& text) { StoreText(m_yAxisLabel, text); }
    double YAxisMaximum() const { return m_yAxisMaximum; }
    void SetYAxisMaximum(double value) { Store(m_yAxisMaximum, value); }
    double YAxisMinimum() const { return m_yAxisMinimum; }
    void SetYAxisMinimum(double value) { Store(m_yAxisMinimum, value); }
    double YAxisSpace() const { return m_yAxisSpace; }
    void SetYAxisSpace(double value) { Store(m_yAxisSpace, value); }
    QString YAxisTextFormat() const { return m_yAxisTextFormat; }
    void SetYAxisTextFormat(const QString& text) { StoreText(m_yAxisTextFormat, text); }
    bool YAxisTextVisible() const { return m_yAxisTextVisible; }
    void SetYAxisTextVisible(bool on) { Store(m_yAxisTextVisible, on); }
    bool LegendVisible() const { return m_legendVisible; }
    void SetLegendVisible(bool on) { Store(m_legendVisible, on); }
    bool LegendValueVisible() const { return m_legendValueVisible; }
    void SetLegendValueVisible(bool on) { Store(m_legendValueVisible, on); }
    int16_t GroupCount() const { return m_groupCount; }
    // Only the number changes. Values already held for groups beyond a smaller count are not
    // dropped by this call.
    void SetGroupCount(int16_t value) { Store(m_groupCount, value); }
    int16_t SeriesCount() const { return m_seriesCount; }
    void SetSeriesCount(int16_t value) { Store(m_seriesCount, value); }
    QString ValueFormat() const { return m_valueFormat; }
    void SetValueFormat(const QString& text) { StoreText(m_valueFormat, text); }
    QString ZValueFormat() const { return m_zValueFormat; }
    void SetZValueFormat(const QString& text) { StoreText(m_zValueFormat, text); }
    bool ValueVisible() const { return m_valueVisible; }
    void SetValueVisible(bool on) { Store(m_valueVisible, on); }
    bool ValueAsPercent() const { return m_valueAsPercent; }
    void SetValueAsPercent(bool on) { Store(m_valueAsPercent, on); }
    int32_t SeriesCursor() const { return m_seriesCursor; }
    // Written directly rather than through Store, so moving a cursor does not repaint the chart.
    void SetSeriesCursor(int32_t value) { m_seriesCursor = value; }
    int32_t LegendCursor() const { return m_legendCursor; }
    void SetLegendCursor(int32_t value) { m_legendCursor = value; }
    int16_t BarWidthPercent() const { return int16_t(m_barWidthPercent); }
    void SetBarWidthPercent(int16_t value) { Store(m_barWidthPercent, int32_t(value)); }
    bool BarSingleSeriesColor() const { return m_barSingleSeriesColor; }
    void SetBarSingleSeriesColor(bool on) { Store(m_barSingleSeriesColor, on); }
    // The weight is kept as a float and cut toward zero on reading, so 1.5 reads as 1. Writing
    // that 1 back still counts as a change, because Store compares 1.5 with 1.0, and the fraction
    // is then lost.
    int16_t LineWeight() const { return int16_t(m_lineWeight); }
    void SetLineWeight(int16_t value) { Store(m_lineWeight, float(value)); }
    int16_t PointWeight() const { return int16_t(m_pointWeight); }
    void SetPointWeight(int16_t value) { Store(m_pointWeight, int32_t(value)); }
    double BubbleScalePerCm() const { return m_bubbleScalePerCm; }
    void SetBubbleScalePerCm(double value) { Store(m_bubbleScalePerCm, value); }

private:
    // Stores a value that differs from the stored one (an unordered double
    // always differs) and repaints.
    template <class T>
    void Store(T& member, T value)
    {
        // The comparison is exact, also for doubles, so a difference in the last bit counts as a
        // new value. Writing the same value again ends here without a repaint.
        if (member == value)
            return;
        member = value;
        // Comes after the assignment so that a paint it leads to reads the new value.
        InvalidateArea();
    }
    void StoreText(QString& member, const QString& text);

    void LoadLabels(KXEngine::IEngineObject* engine, const char16_t* collection, bool groups);
    // The save helpers are const, unlike SaveToEngine itself, so writing labels or values cannot
    // alter the control's own fields.
    void SaveLabels(KXEngine::IEngineObject* engine, const char16_t* collection, bool groups) const;
    void LoadValues(KXEngine::IEngineObject* engine);
    void SaveValues(KXEngine::IEngineObject* engine) const;

    // Holds a counted reference, released when the chart is destroyed or another font is put in
    // its place.
    ComPtr<IFont> m_font;
    int32_t m_seriesCursor = 0;
    int32_t m_legendCursor = 0;
};

} // namespace KXDesign
