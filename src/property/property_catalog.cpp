/*
 * Assembles the table of property rows and decides which of them are shown and editable. The
 * builders fill the catalogue in a fixed order, each entry keyed by a class code. Show and hide
 * requests arrive with a class name, which is translated to a code through a map built from the
 * string resources; the code is then added to or taken from the hidden list of the matching
 * entries. Editability is separate: it is worked out from the current selection and stored in the
 * property.
 */
#include "property/property_catalog.h"

#include "property/base_properties.h"
#include "property/control_catalog.h"
#include "property/data_catalog.h"
#include "property/grid_catalog.h"
#include "property/report_catalog.h"
#include "toolkit/resource_strings.h"

#include <algorithm>
#include <map>

namespace KXDesign::KXProperty {

namespace {

// Pairs a string resource with a class code, so a class can be found by the text that the
// resources supply for it.
struct ClassName {
    UINT stringId;
    ClassTypeCode code;
};

// The names are the English texts of the string table under these ids.
constexpr ClassName kClassNames[] = {
    {338, TypeCode::Report},          {322, TypeCode::Parameter},       {346, TypeCode::PageHeader},
    {348, TypeCode::PageFooter},      {342, TypeCode::ReportHeader},    {344, TypeCode::ReportFooter},
    {300, TypeCode::DetailGrid},      {302, TypeCode::Column},          {314, TypeCode::ColumnContent},
    {316, TypeCode::ColumnTitle},     {304, TypeCode::ColumnContentCell}, {306, TypeCode::ColumnTitleCell},
    {336, TypeCode::Recordset},       {359, TypeCode::Field},           {494, TypeCode::CrossTab},
    {312, TypeCode::Group},           {308, TypeCode::GroupHeader},     {310, TypeCode::GroupFooter},
    {286, TypeCode::StaticBox},       {369, TypeCode::MemoBox},         {290, TypeCode::FieldBox},
    {292, TypeCode::SummaryBox},      {288, TypeCode::SystemVarBox},    {294, TypeCode::ShapeBox},
    {371, TypeCode::Line},            {396, TypeCode::Chart},           {483, TypeCode::Barcode},
    {296, TypeCode::PictureBox},      {298, TypeCode::RichTextBox},     {373, TypeCode::SubReport},
};

// Built on first use and kept for the module's life.
const std::map<QString, ClassTypeCode>& ClassNameMap()
{
    // The map is filled once from the strings found at the first lookup, so the string resources
    // must be available by then; later changes to them have no effect here.
    static const std::map<QString, ClassTypeCode> map = [] {
        std::map<QString, ClassTypeCode> names;
        for (const ClassName& entry : kClassNames) {
            const QString text = KXReuse::GetResString(entry.stringId);
            // A missing string is left out, so that an empty name does not match a class. If two
            // ids give the same text, emplace keeps the earlier entry.
            if (!text.isEmpty())
                names.emplace(text, entry.code);
        }
        return names;
    }();
    return map;
}

} // namespace

bool IsPropertyCategory(uint32_t category)
{
    switch (category) {
    case kCategoryDesign:
    case kCategoryLayout:
    case kCategoryAppearance:
    case kCategoryData:
    case kCategoryAction:
    case kCategoryEvent:
    case kCategoryMisc: return true;
    default: return false;
    }
}

// Should run before the values are loaded, since LoadFromObjects skips a disabled property. The
// state is worked out afresh each time, so nothing remains from the previous selection.
void CPropertyEntry::UpdateState(const InspectedObjects& objects)
{
    if (!property)
        return;
    PropertyState state = kPropertyEditable;
    // This rule comes first: a single-object entry is disabled for zero or several objects without
    // asking stateFn, which therefore sees exactly one object for such entries.
    if (singleObject && objects.size() != 1)
        state = kPropertyDisabled;
    else if (stateFn)
        state = stateFn(objects);
    property->SetState(state);
}

// The hidden code is the first argument of IsKindOf and the requested code the second, the reverse
// of the roles in the class tests of the show functions. An entry with an empty hidden list is
// shown for every code.
bool CPropertyEntry::IsShownFor(ClassTypeCode code) const
{
    return std::none_of(hiddenCodes.begin(), hiddenCodes.end(),
                        [code](ClassTypeCode hidden) { return IsKindOf(hidden, code); });
}

// The name must match exactly, including case. A null code merely tests whether the name is known,
// and on failure the caller's variable is left unchanged.
bool FindClassTypeCode(const QString& name, ClassTypeCode* code)
{
    const auto& map = ClassNameMap();
    const auto it = map.find(name);
    if (it == map.end())
        return false;
    if (code)
        *code = it->second;
    return true;
}

// The argument is moved from, so further settings must go through the returned reference to the
// stored entry.
CPropertyEntry& CPropertyCatalog::Append(CPropertyEntry&& entry)
{
    m_entries.push_back(std::move(entry));
    return m_entries.back();
}

// Each code is listed at most once: hiding the same class twice adds one item, and a single show
// removes it again. Showing a class that is not hidden changes nothing.
void CPropertyCatalog::ApplyShow(CPropertyEntry& entry, ClassTypeCode code, bool show)
{
    auto& hidden = entry.hiddenCodes;
    const auto it = std::find(hidden.begin(), hidden.end(), code);
    if (show && it != hidden.end())
        hidden.erase(it);
    else if (!show && it == hidden.end())
        hidden.push_back(code);
}

// Reaches the entries of the class itself and those keyed to a class it is a kind of. The hidden
// code is that of the named class, not the entry's key. True means that the class name was known,
// even if no entry matched.
bool CPropertyCatalog::ShowClassProperty(const QString& className, bool show)
{
    ClassTypeCode code = 0;
    if (!FindClassTypeCode(className, &code))
        return false;
    for (CPropertyEntry& entry : m_entries) {
        if (IsKindOf(code, entry.classKey))
            ApplyShow(entry, code, show);
    }
    return true;
}

// Changes only the first matching entry in catalogue order. False means either an unknown class or
// no such property for it. The property is matched by its English name, whereas the class is
// matched by its resource text.
bool CPropertyCatalog::ShowOneProperty(const QString& className, const QString& propertyName, bool show)
{
    ClassTypeCode code = 0;
    if (!FindClassTypeCode(className, &code))
        return false;
    for (CPropertyEntry& entry : m_entries) {
        // Entries without a property or an English name cannot be addressed by name and are passed
        // over.
        const WCHAR* english = entry.property ? entry.property->GetEnglishName() : nullptr;
        if (IsKindOf(code, entry.classKey) && english && QString::fromUtf16(english) == propertyName) {
            ApplyShow(entry, code, show);
            return true;
        }
    }
    return false;
}

// Append adds at the end, so the order of these calls sets the order of the entries and decides
// which one ShowOneProperty finds first when a name occurs more than once.
void BuildPropertyCatalog(CPropertyCatalog& catalog)
{
    // A named class's builder starts with its Name row.
    AddTagProperty(catalog);
    AddSectionProperties(catalog);
    AddBandCellFontProperty(catalog);
    AddReportProperties(catalog);
    AddParameterProperties(catalog);
    AddReportSectionProperties(catalog);
    AddReportHeaderProperties(catalog);
    AddReportFooterProperties(catalog);
    AddDetailGridProperties(catalog);
    AddColumnProperties(catalog);
    AddColumnContentProperties(catalog);
    AddColumnTitleProperties(catalog);
    AddGroupSectionProperties(catalog);
    AddColumnCellProperties(catalog);
    AddContentCellProperties(catalog);
    AddTitleCellProperties(catalog);
    AddGroupProperties(catalog);
    AddGroupHeaderProperties(catalog);
    AddGroupFooterProperties(catalog);
    AddControlCatalogs(catalog);
    AddRecordsetProperties(catalog);
    AddFieldProperties(catalog);
    AddCrossTabProperties(catalog);
}

} // namespace KXDesign::KXProperty
