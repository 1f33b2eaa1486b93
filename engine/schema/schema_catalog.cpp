// The list of engine classes and the two lookups the engine core uses.
#include "engine/schema/schema_tables.h"

#include <string_view>
#include <unordered_map>

namespace KXEngine {
namespace {

using namespace Schema;

// Maps section kinds, control types and class names to the constant schema tables defined in the
// other schema files. A kind or type number yields a class name, which FindSchemaClass turns into
// the table with its properties, children and collections. Name lookup and enumeration both read
// this array, so a class left out of it cannot be found by name even if a number still maps to it.
// The arrays are constant-initialised, so they are ready before any dynamic initialiser runs.
constinit const SchemaClass* const kAllClasses[] = {
    &kReportClass,       &kPrintOffsetClass,   &kFontClass,           &kImageListClass,
    &kImageClass,        &kParameterClass,     &kReportHeaderClass,   &kReportFooterClass,
    &kPageHeaderClass,   &kPageFooterClass,    &kStaticBoxClass,      &kShapeBoxClass,
    &kSystemVarBoxClass, &kFieldBoxClass,      &kSummaryBoxClass,     &kRichTextBoxClass,
    &kPictureBoxClass,   &kMemoBoxClass,       &kSubReportClass,      &kLineClass,
    &kChartClass,        &kChartLabelClass,    &kChartValueClass,     &kBarcodeClass,
    &kDetailGridClass,   &kColumnContentClass, &kColumnTitleClass,    &kColumnClass,
    &kColumnContentCellClass, &kColumnTitleCellClass, &kGroupClass,   &kGroupHeaderClass,
    &kGroupFooterClass,  &kRecordsetClass,     &kFieldClass,          &kCrossTabClass,
};

// Indexed by engine control type - 1.
constinit const SchemaClass* const kControlClasses[] = {
    &kStaticBoxClass,   &kShapeBoxClass,   &kSystemVarBoxClass, &kFieldBoxClass,
    &kSummaryBoxClass,  &kRichTextBoxClass, &kPictureBoxClass,  &kMemoBoxClass,
    &kSubReportClass,   &kLineClass,        &kChartClass,       &kBarcodeClass,
};

// Indexed by report section kind - 1.
constinit const SchemaClass* const kSectionClasses[] = {
    &kPageHeaderClass, &kReportHeaderClass, &kReportFooterClass, &kPageFooterClass,
};

} // namespace

const char16_t* SectionClassForKind(int sectionKind)
{
    // Tested before the subtraction, since kind 0 would otherwise read index -1.
    if (sectionKind < 1 || sectionKind > static_cast<int>(std::size(kSectionClasses)))
        return nullptr;
    // Kind 2 reads index 1 and gives "ReportHeader".
    return kSectionClasses[sectionKind - 1]->className;
}

// Array order is the numbering: type 12 reads index 11 and gives "Barcode", so reordering entries
// changes what existing type numbers create.
const char16_t* ControlClassForType(int controlType)
{
    if (controlType < 1 || controlType > static_cast<int>(std::size(kControlClasses)))
        return nullptr;
    return kControlClasses[controlType - 1]->className;
}

// Compares addresses first, then text, because an equal name held in another buffer has a
// different address.
const SchemaClass* FindSchemaClass(const char16_t* className)
{
    // A u16string_view cannot be built from null.
    if (!className)
        return nullptr;
    // Most callers pass a class's own name.
    for (const SchemaClass* schemaClass : kAllClasses)
        if (schemaClass->className == className)
            return schemaClass;
    // Built once, on the first call that no address matches; initialisation of a local static is
    // thread-safe. The keys view the class name literals, which outlive the map.
    static const std::unordered_map<std::u16string_view, const SchemaClass*> byName = [] {
        std::unordered_map<std::u16string_view, const SchemaClass*> names;
        for (const SchemaClass* schemaClass : kAllClasses)
            names.emplace(schemaClass->className, schemaClass);
        return names;
    }();
    const auto it = byName.find(std::u16string_view(className));
    return it != byName.end() ? it->second : nullptr;
}

// The span views the static array, so it stays valid and follows that array's order.
std::span<const SchemaClass* const> AllSchemaClasses()
{
    return kAllClasses;
}

} // namespace KXEngine
