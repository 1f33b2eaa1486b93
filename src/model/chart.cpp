/*
 * Implements the chart control of the design view: it moves the settings, labels and values
 * between engine and members and has the toolkit's renderer paint them. Labels and values live in
 * the sample store of the chart base, which the renderer's queries for values and points read.
 * Loading takes the group and series counts before the collections, because the counts set how
 * many items are read and how values are indexed. Content that is wholly empty or zero is cleared
 * again, and saving skips a cleared store, so generated samples do not reach the engine as real
 * data.
 */
#include "model/chart.h"

#include "model/control_factory.h"
#include "toolkit/dc_device.h"
#include "toolkit/resource_strings.h"
#include "toolkit/text_layout.h"
#include "model/design_host.h"

#include <memory>

namespace KXDesign {

using namespace KXPlatform;

namespace {

constexpr UINT kEnglishName = 396;
constexpr UINT kChineseName = 23035;
// OLE_COLOR holds blue in the high byte, then green and red: blue is 255 here and the other two
// 196, a light blue.
constexpr OLE_COLOR kDefaultCoordLineColor = 0xFFC4C4;
const QString kDefaultFormat = QStringLiteral("0.##");

std::unique_ptr<CDSControl> CreateChart(CDSBandCell* cell, int16_t) { return std::make_unique<CDSChart>(cell); }

// Registers the creator while the file's statics are initialised; the constant exists for that
// side effect.
const bool kCreatorRegistered = (RegisterControlCreator(ControlType::Chart, &CreateChart), true);

// Points into the string's buffer, so the string must outlive the call and stay unchanged during
// it.
const WCHAR* Chars(const QString& text) { return reinterpret_cast<const WCHAR*>(text.utf16()); }

// Restores the shared device's context when the paint leaves.
class DeviceScope {
public:
    // Remembers the context the shared device had, so that a paint started inside another one
    // gives the outer context back at its end. m_previous is read through m_device, which must
    // stay declared before it.
    explicit DeviceScope(HDC dc) : m_device(KXReuse::SharedDCDevice()), m_previous(m_device.DC())
    {
        m_device.SetDC(dc);
    }
    ~DeviceScope() { m_device.SetDC(m_previous); }
    DeviceScope(const DeviceScope&) = delete;
    DeviceScope& operator=(const DeviceScope&) = delete;
    KXReuse::CDCDevice& Device() { return m_device; }

private:
    KXReuse::CDCDevice& m_device;
    HDC m_previous;
};

// The typed reads leave the value as it was when the engine gives none; an
// empty text reads as none.
void ReadLong(KXEngine::IEngineObject* engine, const char16_t* name, int32_t& member)
{
    LONG value = member;
    if (SUCCEEDED(engine->GetLong(name, &value)))
        member = int32_t(value);
}

void ReadShort(KXEngine::IEngineObject* engine, const char16_t* name, int16_t& member)
{
    // The engine passes a LONG for these properties too, but the member has 16 bits: only values
    // from -32768 to 32767 come through unchanged.
    LONG value = member;
    if (SUCCEEDED(engine->GetLong(name, &value)))
        member = int16_t(value);
}

void ReadBool(KXEngine::IEngineObject* engine, const char16_t* name, bool& member)
{
    VARIANT_BOOL value = member ? VARIANT_TRUE : VARIANT_FALSE;
    if (SUCCEEDED(engine->GetBool(name, &value)))
        member = value != VARIANT_FALSE;
}

void ReadText(KXEngine::IEngineObject* engine, const char16_t* name, QString& member)
{
    BSTR text = nullptr;
    // A successful read of an empty text replaces the member with a null string, even where the
    // constructor set a format; a failed read keeps the member. The engine's string is released in
    // both cases.
    if (SUCCEEDED(engine->GetText(name, &text)))
        member = SysStringLen(text) > 0 ? BstrToQString(text) : QString();
    SysFreeString(text);
}

void WriteBool(KXEngine::IEngineObject* engine, const char16_t* name, bool on)
{
    engine->PutBool(name, on ? VARIANT_TRUE : VARIANT_FALSE);
}

// Gives null when the engine has no such collection. The load methods pass that on to ItemAt,
// which then finds no items, while the save methods stop.
ComPtr<KXEngine::IEngineCollection> Collection(KXEngine::IEngineObject* engine, const char16_t* name)
{
    ComPtr<KXEngine::IEngineCollection> items;
    if (FAILED(engine->GetCollection(name, items.GetAddressOf())))
        items.Reset();
    return items;
}

// Item index (0-based) of a collection; null past its end.
ComPtr<KXEngine::IEngineObject> ItemAt(KXEngine::IEngineCollection* items, LONG index)
{
    ComPtr<KXEngine::IEngineObject> item;
    // The engine counts items from 1: index 0 asks for item 1, and index 7 for item 8.
    CComVariant at(LONG(index + 1));
    if (!items || FAILED(items->Item(&at, item.GetAddressOf())))
        item.Reset();
    return item;
}

// Item index (0-based) of a collection, added with its predecessors when missing.
ComPtr<KXEngine::IEngineObject> ItemForWrite(KXEngine::IEngineCollection* items, LONG index)
{
    LONG count = 0;
    items->get_Count(&count);
    // Fills the gap up to the index. With 2 items and index 4 it adds three, for indexes 2, 3 and
    // 4, and then fetches item 5. A failed Add ends the attempt with null, and the items added
    // before it stay.
    while (count <= index) {
        ComPtr<KXEngine::IEngineObject> added;
        if (FAILED(items->Add(added.GetAddressOf())))
            return nullptr;
        ++count;
    }
    return ItemAt(items, index);
}

} // namespace

CDSChart::CDSChart(CDSBandCell* cell) : CDSControl(cell, ControlType::Chart)
{
    // These values also serve as the fallback of a first load, since the typed reads keep a member
    // the engine gives no value for. With 5 groups and 2 series, such a chart reads 10 values.
    m_chartType = KXReuse::kBarChart;
    m_marginGap = 0;
    m_coordLineVisible = false;
    m_coordLineColor = kDefaultCoordLineColor;
    m_xAxisVisible = true;
    m_xAxisTextAngle = 0;
    m_xAxisTextVisible = true;
    m_xAxisTextFormat = kDefaultFormat;
    m_yAxisVisible = true;
    m_yAxisTextFormat = kDefaultFormat;
    m_yAxisTextVisible = true;
    m_legendVisible = true;
    m_legendValueVisible = false;
    m_groupCount = 5;
    m_seriesCount = 2;
    m_valueFormat = kDefaultFormat;
    m_zValueFormat = kDefaultFormat;
    m_valueVisible = false;
    m_valueAsPercent = false;
    m_barWidthPercent = 70;
    m_barSingleSeriesColor = true;
    m_lineWeight = 2;
    m_pointWeight = 4;
    m_bubbleScalePerCm = 0;
}

CDSChart::~CDSChart()
{
    // Done before the fonts are released and before the base parts of the object are destroyed.
    DetachAll();
    m_titleFont.Reset();
    m_font.Reset();
}

QString CDSChart::GetTypeDisplayName() const { return GetTypeDisplayText(kEnglishName, kChineseName); }
QString CDSChart::GetTypeNameEnglish() const { return KXReuse::GetResString(kEnglishName); }
QString CDSChart::GetTypeNameLocal() const { return KXReuse::GetResString(kChineseName); }

IFont* CDSChart::GetFont() const { return m_font ? m_font.Get() : GetContainerFont(); }

void CDSChart::SetFont(IFont* font) { m_font = font; }

// Falls back separately from GetFont: a chart may have its own title font and still take the
// container's font for the rest, or the reverse.
IFont* CDSChart::GetTitleFont() const { return m_titleFont ? m_titleFont.Get() : GetContainerFont(); }

void CDSChart::SetTitleFont(IFont* font)
{
    // Compares the pointers, not the font's properties: another font object with the same look is
    // stored and repainted.
    if (m_titleFont.Get() == font)
        return;
    m_titleFont = font;
    InvalidateArea();
}

void CDSChart::StoreText(QString& member, const QString& text)
{
    // A null and an empty QString compare equal, so clearing an absent text ends here without a
    // repaint.
    if (member == text)
        return;
    // The renderer takes a null text as absent (no title row, the default format).
    member = text.isEmpty() ? QString() : text;
    InvalidateArea();
}

// This query and the two below answer from the sample store, so the chart shows what LoadValues
// put there or, after a clear, generated samples.
double CDSChart::GetValue(int32_t series, int32_t group) { return GetSampleValue(series, group); }

int32_t CDSChart::GetPointCount(int32_t series) { return GetSamplePointCount(series); }

KXReuse::ChartPoint CDSChart::GetPoint(int32_t series, int32_t index) { return GetSamplePoint(series, index); }

// ---- engine

void CDSChart::LoadFromEngine(KXEngine::IEngineObject* engine, bool full)
{
    CDSControl::LoadFromEngine(engine, full);
    if (!engine)
        return;
    ReadLong(engine, u"ChartType", m_chartType);
    // Both fonts are read into locals that start as null. When the engine gives no font, the chart
    // loses its own and follows the container, unlike the typed reads, which keep the old value.
    ComPtr<IFont> font;
    engine->GetFont(u"Font", font.GetAddressOf());
    m_font = std::move(font);
    ReadText(engine, u"Title", m_title);
    ComPtr<IFont> titleFont;
    engine->GetFont(u"TitleFont", titleFont.GetAddressOf());
    m_titleFont = std::move(titleFont);

    // ReadShort writes through an int16_t reference, so this member, like the bar width, line
    // weight and point weight below, goes through a local. The local starts from the member, so a
    // failed read puts the same value back.
    int16_t marginGap = int16_t(m_marginGap);
    ReadShort(engine, u"MarginGap", marginGap);
    m_marginGap = marginGap;
    ReadBool(engine, u"CoordLineVisible", m_coordLineVisible);
    engine->GetColor(u"CoordLineColor", &m_coordLineColor);
    ReadBool(engine, u"XAxisVisible", m_xAxisVisible);
    ReadText(engine, u"XAxisLabel", m_xAxisLabel);
    ReadShort(engine, u"XAxisTextAngle", m_xAxisTextAngle);
    ReadBool(engine, u"XAxisTextVisible", m_xAxisTextVisible);
    engine->GetDouble(u"XAxisMaximum", &m_xAxisMaximum);
    engine->GetDouble(u"XAxisMinimum", &m_xAxisMinimum);
    engine->GetDouble(u"XAxisSpace", &m_xAxisSpace);
    ReadText(engine, u"XAxisTextFormat", m_xAxisTextFormat);
    ReadBool(engine, u"YAxisVisible", m_yAxisVisible);
    ReadText(engine, u"YAxisLabel", m_yAxisLabel);
    engine->GetDouble(u"YAxisMaximum", &m_yAxisMaximum);
    engine->GetDouble(u"YAxisMinimum", &m_yAxisMinimum);
    engine->GetDouble(u"YAxisSpace", &m_yAxisSpace);
    ReadText(engine, u"YAxisTextFormat", m_yAxisTextFormat);
    ReadBool(engine, u"YAxisTextVisible", m_yAxisTextVisible);
    ReadBool(engine, u"LegendVisible", m_legendVisible);
    ReadBool(engine, u"LegendValueVisible", m_legendValueVisible);
    ReadShort(engine, u"GroupCount", m_groupCount);
    ReadShort(engine, u"SeriesCount", m_seriesCount);
    ReadText(engine, u"ValueFormat", m_valueFormat);
    ReadText(engine, u"ZValueFormat", m_zValueFormat);
    ReadBool(engine, u"ValueVisible", m_valueVisible);
    ReadBool(engine, u"ValueAsPercent", m_valueAsPercent);
    ReadLong(engine, u"SeriesCursor", m_seriesCursor);
    ReadLong(engine, u"LegendCursor", m_legendCursor);
    int16_t barWidthPercent = int16_t(m_barWidthPercent);
    ReadShort(engine, u"BarWidthPercent", barWidthPercent);
    m_barWidthPercent = barWidthPercent;
    ReadBool(engine, u"BarSingleSeriesColor", m_barSingleSeriesColor);
    int16_t lineWeight = int16_t(m_lineWeight);
    ReadShort(engine, u"LineWeight", lineWeight);
    m_lineWeight = lineWeight;
    int16_t pointWeight = int16_t(m_pointWeight);
    ReadShort(engine, u"PointWeight", pointWeight);
    m_pointWeight = pointWeight;
    engine->GetDouble(u"BubbleScalePerCm", &m_bubbleScalePerCm);

    // Has to follow the reads of GroupCount and SeriesCount, which bound the loops of these three
    // calls. Read earlier, the items would be matched to the counts of the previous state.
    LoadLabels(engine, u"GroupLabels", true);
    LoadLabels(engine, u"SeriesLabels", false);
    LoadValues(engine);
}

void CDSChart::SaveToEngine(KXEngine::IEngineObject* engine, bool full)
{
    CDSControl::SaveToEngine(engine, full);
    if (!engine)
        return;
    engine->PutLong(u"ChartType", m_chartType);
    // Fonts equal to the container's are not stored: the chart follows the container.
    IFont* container = GetContainerFont();
    if (m_font && !KXReuse::IsSameFont(m_font.Get(), container))
        engine->PutFont(u"Font", m_font.Get());
    // A null title is written as an empty text, and ReadText turns that back into null on the next
    // load. The labels and formats below make the same round trip.
    engine->PutText(u"Title", Chars(m_title));
    if (m_titleFont && !KXReuse::IsSameFont(m_titleFont.Get(), container))
        engine->PutFont(u"TitleFont", m_titleFont.Get());

    engine->PutLong(u"MarginGap", m_marginGap);
    WriteBool(engine, u"CoordLineVisible", m_coordLineVisible);
    engine->PutColor(u"CoordLineColor", m_coordLineColor);
    WriteBool(engine, u"XAxisVisible", m_xAxisVisible);
    engine->PutText(u"XAxisLabel", Chars(m_xAxisLabel));
    engine->PutLong(u"XAxisTextAngle", m_xAxisTextAngle);
    WriteBool(engine, u"XAxisTextVisible", m_xAxisTextVisible);
    engine->PutDouble(u"XAxisMaximum", m_xAxisMaximum);
    engine->PutDouble(u"XAxisMinimum", m_xAxisMinimum);
    engine->PutDouble(u"XAxisSpace", m_xAxisSpace);
    engine->PutText(u"XAxisTextFormat", Chars(m_xAxisTextFormat));
    WriteBool(engine, u"YAxisVisible", m_yAxisVisible);
    engine->PutText(u"YAxisLabel", Chars(m_yAxisLabel));
    engine->PutDouble(u"YAxisMaximum", m_yAxisMaximum);
    engine->PutDouble(u"YAxisMinimum", m_yAxisMinimum);
    engine->PutDouble(u"YAxisSpace", m_yAxisSpace);
    engine->PutText(u"YAxisTextFormat", Chars(m_yAxisTextFormat));
    WriteBool(engine, u"YAxisTextVisible", m_yAxisTextVisible);
    WriteBool(engine, u"LegendVisible", m_legendVisible);
    WriteBool(engine, u"LegendValueVisible", m_legendValueVisible);
    engine->PutLong(u"GroupCount", m_groupCount);
    engine->PutLong(u"SeriesCount", m_seriesCount);
    engine->PutText(u"ValueFormat", Chars(m_valueFormat));
    engine->PutText(u"ZValueFormat", Chars(m_zValueFormat));
    WriteBool(engine, u"ValueVisible", m_valueVisible);
    WriteBool(engine, u"ValueAsPercent", m_valueAsPercent);
    engine->PutLong(u"SeriesCursor", m_seriesCursor);
    engine->PutLong(u"LegendCursor", m_legendCursor);
    engine->PutLong(u"BarWidthPercent", m_barWidthPercent);
    WriteBool(engine, u"BarSingleSeriesColor", m_barSingleSeriesColor);
    engine->PutLong(u"LineWeight", LONG(m_lineWeight));
    engine->PutLong(u"PointWeight", m_pointWeight);
    engine->PutDouble(u"BubbleScalePerCm", m_bubbleScalePerCm);

    // The counts are written above from the same members that bound these loops, so a later load
    // visits the same indexes.
    SaveLabels(engine, u"GroupLabels", true);
    SaveLabels(engine, u"SeriesLabels", false);
    SaveValues(engine);
}

void CDSChart::LoadLabels(KXEngine::IEngineObject* engine, const char16_t* collection, bool groups)
{
    const int bit = groups ? KXReuse::kClearGroupLabels : KXReuse::kClearSeriesLabels;
    // Clears first, so that labels of an earlier load beyond the new count do not survive.
    ClearSampleData(bit);
    ComPtr<KXEngine::IEngineCollection> items = Collection(engine, collection);
    const int32_t count = groups ? m_groupCount : m_seriesCount;
    bool any = false;
    for (int32_t i = 0; i < count; ++i) {
        QString text;
        // A missing collection or item leaves the text empty and the loop goes on, so a short
        // collection is padded with empty labels up to the count.
        if (ComPtr<KXEngine::IEngineObject> item = ItemAt(items.Get(), i))
            ReadText(item.Get(), u"Text", text);
        // One label with text is enough to keep the whole set. With 5 groups and only the third
        // named, the other four stay as empty labels and are not generated.
        any = any || !text.isEmpty();
        if (groups)
            SetGroupLabel(i, text);
        else
            SetSeriesLabel(i, text);
    }
    // Labels that are all empty are none: the design view generates them.
    if (!any)
        ClearSampleData(bit);
}

void CDSChart::SaveLabels(KXEngine::IEngineObject* engine, const char16_t* collection, bool groups) const
{
    // Without own labels the engine's collection is left as it is, and generated names are not
    // written.
    if (groups ? !HasGroupLabels() : !HasSeriesLabels())
        return;
    ComPtr<KXEngine::IEngineCollection> items = Collection(engine, collection);
    if (!items)
        return;
    const int32_t count = groups ? m_groupCount : m_seriesCount;
    for (int32_t i = 0; i < count; ++i) {
        const QString text = groups ? GetGroupLabel(i) : GetSeriesLabel(i);
        // An item that cannot be fetched or added is skipped, and the remaining labels are still
        // tried.
        if (ComPtr<KXEngine::IEngineObject> item = ItemForWrite(items.Get(), i))
            item->PutText(u"Text", Chars(text));
    }
}

// The value of (series s, group g) is item s x GroupCount + g, ordered by
// series and then group.
void CDSChart::LoadValues(KXEngine::IEngineObject* engine)
{
    // Clears only the values; the labels loaded just before stay.
    ClearSampleData(KXReuse::kClearValues);
    ComPtr<KXEngine::IEngineCollection> items = Collection(engine, u"Values");
    bool any = false;
    for (int32_t s = 0; s < m_seriesCount; ++s) {
        for (int32_t g = 0; g < m_groupCount; ++g) {
            double value = 0;
            // With a GroupCount of 5, series 1 and group 2 give index 1 x 5 + 2 = 7. Changing the
            // group count therefore moves the values of each series after the first, so the count
            // must be the one the values were saved with.
            if (ComPtr<KXEngine::IEngineObject> item = ItemAt(items.Get(), LONG(s) * m_groupCount + g))
                item->GetDouble(u"Value", &value);
            // A single value other than 0 keeps the whole grid, including its zeros: 0, 0, 3 is
            // stored as it stands. A missing item counts as 0 and cannot keep the grid by itself.
            any = any || value != 0;
            SetSampleValue(s, g, value);
        }
    }
    // Values that are all 0 are none: the design view generates sample values.
    if (!any)
        ClearSampleData(KXReuse::kClearValues);
}

void CDSChart::SaveValues(KXEngine::IEngineObject* engine) const
{
    // Sample values that the design view made up are not written; only a loaded or set grid is.
    if (!HasSampleValues())
        return;
    ComPtr<KXEngine::IEngineCollection> items = Collection(engine, u"Values");
    if (!items)
        return;
    // The indexes rise by one from 0, in the order LoadValues reads them, so an empty collection
    // grows by one item per step. With 2 series and 5 groups the last index is 9.
    for (int32_t s = 0; s < m_seriesCount; ++s)
        for (int32_t g = 0; g < m_groupCount; ++g)
            if (ComPtr<KXEngine::IEngineObject> item = ItemForWrite(items.Get(), LONG(s) * m_groupCount + g))
                item->PutDouble(u"Value", GetSampleValue(s, g));
}

// ---- painting

void CDSChart::DrawContent(const RECT& content)
{
    // The designer supplies a context only for a paint; without one there is nothing to draw on.
    HDC dc = m_designer ? m_designer->CurrentPaintDC() : nullptr;
    if (dc == nullptr)
        return;
    // Must live until Draw returns, because the renderer paints through the shared device, which
    // its destructor switches back.
    DeviceScope scope(dc);
    KXReuse::CChartBaseImpl::Draw(content, &scope.Device(), nullptr, GetFont(), GetTitleFont(), -1);
}

} // namespace KXDesign
