/*
 * Carries a control through load and save by name tables instead of a typed member for each
 * property. The control kind selects the property names, font children and value lists. Loading
 * stores what the engine has under those names, and saving writes the stored entries back after
 * the base class has written its own. The explorer can read or replace single values in between
 * through GetKeptValue and SetKeptValue. A name that is in no table is not carried, so a new
 * engine property needs an entry here.
 */
#include "model/kept_control.h"

#include "model/control_factory.h"
#include "toolkit/resource_strings.h"

#include <initializer_list>

namespace KXDesign {

namespace {

using Names = std::initializer_list<const char16_t*>;

// The engine properties of each kind beside those of every control.
constexpr Names kTextBoxNames = {u"CanGrow",     u"CanShrink",     u"ShrinkFontToFit",
                                 u"EndEllipsis", u"TextAlign",     u"WordWrap",
                                 u"ShowMoneyLabel", u"ShowMoneyLine", u"GetDisplayTextScript"};
constexpr Names kStaticBoxNames = {u"Text", u"Parameter"};
constexpr Names kShapeBoxNames = {u"ShapeType", u"PenColor",      u"PenStyle", u"PenWidth", u"FillColor",
                                  u"FillStyle", u"LineDirection", u"CornerDx", u"CornerDy"};
constexpr Names kSystemVarBoxNames = {u"Format", u"SystemVar"};
constexpr Names kFieldBoxNames = {u"DataField"};
constexpr Names kSummaryBoxNames = {u"Format", u"SummaryFun", u"RankNo", u"ExtraText", u"DataField"};
constexpr Names kRichTextBoxNames = {u"CanGrow", u"CanShrink", u"DataField", u"RTF"};
constexpr Names kPictureBoxNames = {u"Alignment",  u"SizeMode",  u"ImageIndex", u"Transparent",
                                    u"ExtraValue", u"DataField", u"Picture"};
constexpr Names kMemoBoxNames = {u"Text", u"TextOrientation", u"TextAngle", u"CharSpacing", u"LnSpacing", u"FlowTo"};
constexpr Names kSubReportNames = {u"CanGrow", u"CanShrink", u"ReportFile", u"Report"};
constexpr Names kLineNames = {u"PenColor", u"PenStyle", u"PenWidth", u"X1", u"X2", u"Y1", u"Y2"};
constexpr Names kChartNames = {
    u"ChartType",        u"Title",           u"MarginGap",          u"CoordLineVisible", u"CoordLineColor",
    u"XAxisVisible",     u"XAxisLabel",      u"XAxisTextAngle",     u"XAxisTextVisible", u"XAxisMaximum",
    u"XAxisMinimum",     u"XAxisSpace",      u"XAxisTextFormat",    u"YAxisVisible",     u"YAxisLabel",
    u"YAxisMaximum",     u"YAxisMinimum",    u"YAxisSpace",         u"YAxisTextFormat",  u"YAxisTextVisible",
    u"LegendVisible",    u"LegendValueVisible", u"GroupCount",      u"SeriesCount",      u"ValueFormat",
    u"ZValueFormat",     u"ValueVisible",    u"ValueAsPercent",     u"SeriesCursor",     u"LegendCursor",
    u"BarWidthPercent",  u"BarSingleSeriesColor", u"LineWeight",    u"PointWeight",      u"BubbleScalePerCm"};
constexpr Names kBarcodeNames = {u"BarcodeType", u"Direction", u"Alignment", u"CaptionPosition", u"BarWidth",
                                 u"BarRatio",    u"CheckSum",  u"Text",      u"DataField"};

// These kinds share the text box properties, so kTextBoxNames is listed once and put before their
// own names. The same test gives them a Font child and answers IsTextBox.
bool HasTextBoxRows(int16_t kind)
{
    switch (kind) {
    case ControlType::StaticBox:
    case ControlType::SystemVarBox:
    case ControlType::FieldBox:
    case ControlType::SummaryBox:
    case ControlType::MemoBox:
        return true;
    default:
        return false;
    }
}

// Returns a view and not a copy of the strings: the arrays behind the tables live as long as the
// program, so the result may be kept.
Names OwnNames(int16_t kind)
{
    switch (kind) {
    case ControlType::StaticBox: return kStaticBoxNames;
    case ControlType::ShapeBox: return kShapeBoxNames;
    case ControlType::SystemVarBox: return kSystemVarBoxNames;
    case ControlType::FieldBox: return kFieldBoxNames;
    case ControlType::SummaryBox: return kSummaryBoxNames;
    case ControlType::RichTextBox: return kRichTextBoxNames;
    case ControlType::PictureBox: return kPictureBoxNames;
    case ControlType::MemoBox: return kMemoBoxNames;
    case ControlType::SubReport: return kSubReportNames;
    case ControlType::Line: return kLineNames;
    case ControlType::Chart: return kChartNames;
    // Barcode has no case of its own, so a kind that matches none of the cases above gets the
    // barcode names too.
    default: return kBarcodeNames;
    }
}

// The named font children of each kind.
std::vector<const char16_t*> FontChildren(int16_t kind)
{
    if (HasTextBoxRows(kind) || kind == ControlType::Barcode)
        return {u"Font"};
    if (kind == ControlType::Chart)
        return {u"Font", u"TitleFont"};
    return {};
}

// Names a child collection and the one property to keep from each of its items.
struct ListRow {
    const char16_t* collection;
    const char16_t* property;
};

// The chart's labels and values, one property per item.
std::vector<ListRow> ValueLists(int16_t kind)
{
    if (kind != ControlType::Chart)
        return {};
    return {{u"GroupLabels", u"Text"}, {u"SeriesLabels", u"Text"}, {u"Values", u"Value"}};
}

} // namespace

CDSKeptControl::CDSKeptControl(CDSBandCell* cell, int16_t controlKind) : CDSControl(cell, controlKind) {}

CDSKeptControl::~CDSKeptControl() { DetachAll(); }

// Builds the list on each call, shared names first. A SummaryBox gives 9 + 5 = 14 names, a Line
// only its own 7. The pointers refer to string literals, so they outlive the vector.
std::vector<const char16_t*> CDSKeptControl::KindPropertyNames(int16_t controlKind)
{
    const int16_t kind = NormalizeControlType(controlKind);
    const Names own = OwnNames(kind);
    std::vector<const char16_t*> names;
    names.reserve(kTextBoxNames.size() + own.size());
    if (HasTextBoxRows(kind)) {
        for (const char16_t* name : kTextBoxNames)
            names.push_back(name);
    }
    for (const char16_t* name : own)
        names.push_back(name);
    return names;
}

ClassTypeCode CDSKeptControl::GetTypeId() const { return GetControlTypeInfo(m_controlKind).typeCode; }

QString CDSKeptControl::GetTypeDisplayName() const
{
    const ControlTypeInfo& info = GetControlTypeInfo(m_controlKind);
    return GetTypeDisplayText(info.englishId, info.displayId);
}

QString CDSKeptControl::GetTypeNameEnglish() const
{
    return KXReuse::GetResString(GetControlTypeInfo(m_controlKind).englishId);
}

QString CDSKeptControl::GetTypeNameLocal() const
{
    return KXReuse::GetResString(GetControlTypeInfo(m_controlKind).displayId);
}

void CDSKeptControl::LoadFromEngine(KXEngine::IEngineObject* engine, bool full)
{
    CDSControl::LoadFromEngine(engine, full);
    // A reload must start from nothing: the loops below append, and GetKeptValue returns the first
    // match, which would be the stale one.
    m_values.clear();
    m_fonts.clear();
    m_lists.clear();
    for (const char16_t* name : KindPropertyNames(m_controlKind)) {
        CComVariant value;
        // Compared with S_OK because S_FALSE also counts as success in COM. A property that is
        // absent or can't be read leaves no entry, so the save doesn't write it.
        if (engine->HasProperty(name) == S_OK && SUCCEEDED(engine->GetProperty(name, &value)))
            m_values.emplace_back(name, value);
    }
    for (const char16_t* child : FontChildren(m_controlKind)) {
        ComPtr<IFont> font;
        if (SUCCEEDED(engine->GetFont(child, font.GetAddressOf())) && font)
            m_fonts.emplace_back(child, font);
    }
    for (const ListRow& row : ValueLists(m_controlKind)) {
        ComPtr<KXEngine::IEngineCollection> items;
        if (FAILED(engine->GetCollection(row.collection, items.GetAddressOf())) || !items)
            continue;
        // Made even for an empty collection, so the save then clears its target. A collection that
        // could not be fetched gets no entry and is left alone on save.
        KeptList list{row.collection, row.property, {}};
        LONG count = 0;
        items->get_Count(&count);
        for (LONG i = 1; i <= count; ++i) {
            CComVariant index(i);
            ComPtr<KXEngine::IEngineObject> item;
            CComVariant value;
            if (SUCCEEDED(items->Item(&index, item.GetAddressOf())) && item)
                item->GetProperty(row.property, &value);
            // Pushed even when the item or its value could not be read, to hold the position. If
            // the second of three labels fails, the list is value, empty, value, and the third
            // label stays third.
            list.values.push_back(value);
        }
        m_lists.push_back(std::move(list));
    }
}

void CDSKeptControl::SaveToEngine(KXEngine::IEngineObject* engine, bool full)
{
    CDSControl::SaveToEngine(engine, full);
    // Only names with an entry are written; the others keep whatever value the engine object
    // already has.
    for (const auto& [name, value] : m_values)
        engine->PutProperty(name.c_str(), &value);
    for (const auto& [child, font] : m_fonts)
        engine->PutFont(child.c_str(), font.Get());
    for (const KeptList& list : m_lists) {
        ComPtr<KXEngine::IEngineCollection> items;
        if (FAILED(engine->GetCollection(list.collection, items.GetAddressOf())) || !items)
            continue;
        // Without this, saving twice into the same object would append: three labels would become
        // six.
        items->Clear();
        for (const CComVariant& value : list.values) {
            ComPtr<KXEngine::IEngineObject> item;
            // An empty value still adds its item, so later values keep their index, but the new
            // item's property is left at what the engine gave it.
            if (SUCCEEDED(items->Add(item.GetAddressOf())) && item && value.vt != VT_EMPTY)
                item->PutProperty(list.property, &value);
        }
    }
}

// The name must match exactly, including case. An empty result can also mean that the engine's own
// value was empty.
CComVariant CDSKeptControl::GetKeptValue(const QString& key) const
{
    const std::u16string name = key.toStdU16String();
    for (const auto& entry : m_values)
        if (entry.first == name)
            return entry.second;
    return CComVariant();
}

bool CDSKeptControl::SetKeptValue(const QString& key, const CComVariant& value)
{
    const std::u16string name = key.toStdU16String();
    bool known = false;
    // Compares the text and not the pointers, since name is a std::u16string. Checking against the
    // table keeps a misspelt key out of m_values, where the next save would send it to the engine.
    for (const char16_t* property : KindPropertyNames(m_controlKind))
        known = known || name == property;
    if (!known)
        return false;
    for (auto& entry : m_values) {
        if (entry.first == name) {
            entry.second = value;
            return true;
        }
    }
    // The kind has the property but the load found none, or nothing was loaded yet, so the entry
    // is new. The loop above has ruled out a second entry of the same name.
    m_values.emplace_back(name, value);
    return true;
}

bool CDSKeptControl::IsShapeOrLine() const
{
    return m_controlKind == ControlType::ShapeBox || m_controlKind == ControlType::Line;
}

bool CDSKeptControl::IsTextBox() const { return HasTextBoxRows(m_controlKind); }

} // namespace KXDesign
