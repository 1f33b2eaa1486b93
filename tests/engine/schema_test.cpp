// The engine schema tables: structure, defaults, and the properties, children
// and collections that the designer reads from and writes into its engine
// objects.
#include "engine/schema/schema_row.h"

#include <gtest/gtest.h>

#include <QString>

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

using KXEngine::AllSchemaClasses;
using KXEngine::ControlClassForType;
using KXEngine::FindSchemaClass;
using KXEngine::SectionClassForKind;
using KXEngine::SchemaClass;
using KXEngine::SchemaRow;

// Makes a name printable in failure messages. A null name becomes the text (null), so a check that
// fails on a null pointer can still report it.
QString Q(const char16_t* text)
{
    return text ? QString::fromUtf16(text) : QStringLiteral("(null)");
}

// Finds a property by exact, case-sensitive name and returns null when there is none. The result
// points into the schema table itself, not to a copy. Row names must not be null, because the
// comparison reads them as text.
const SchemaRow* FindRow(const SchemaClass& schemaClass, std::u16string_view name)
{
    for (const SchemaRow& row : schemaClass.properties) {
        if (name == row.name)
            return &row;
    }
    return nullptr;
}

// The default of a row as a VARIANT of the row's type.
HRESULT DefaultValue(const SchemaRow& row, CComVariant* out)
{
    // The default is stored as text, so the variant starts as a string and VariantChangeType
    // parses it into the row's type. A text that does not fit comes back as an error code: 70000
    // would overflow a VT_I2 row, and letters in place of a number are a type mismatch.
    CComVariant text(row.defaultText);
    return VariantChangeType(out, &text, 0, row.type);
}

// The closed list of types a row may have; a new type must be added here before a schema row can
// use it. VT_DATE passes, although no entry in NamedProperties uses it.
bool IsAllowedType(VARTYPE type)
{
    switch (type) {
    case VT_I2: case VT_I4: case VT_R8: case VT_BOOL: case VT_BSTR: case VT_UI4:
    case VT_DATE: case VT_CY: case VT_UNKNOWN:
        return true;
    default:
        return false;
    }
}

TEST(EngineSchema, EveryClassResolvesByItsOwnNameOnly)
{
    const auto all = AllSchemaClasses();
    // The loops below would pass without checking anything if the list were empty.
    ASSERT_FALSE(all.empty());
    std::set<std::u16string_view> names;
    for (const SchemaClass* schemaClass : all) {
        // These two checks are ASSERTs because the lines after them dereference the pointer and
        // read the name.
        ASSERT_NE(schemaClass, nullptr);
        ASSERT_NE(schemaClass->className, nullptr);
        // insert reports false in second when the name is already in the set, which is how a
        // duplicate shows. The set holds views, so the text stays in the schema tables.
        EXPECT_TRUE(names.insert(schemaClass->className).second) << "duplicate class " << Q(schemaClass->className).toStdString();
        // Compares addresses: the lookup must return the very table from the list, not another one
        // with the same name.
        EXPECT_EQ(FindSchemaClass(schemaClass->className), schemaClass) << Q(schemaClass->className).toStdString();
    }
    EXPECT_NE(FindSchemaClass(u"Report"), nullptr);
    // A lookup must match the whole name exactly, so other letter case, a trailing blank and an
    // empty name find nothing. Section, FloatSection and TextBox are not classes either; shared
    // rows such as kSection and kTextBox below belong to concrete classes.
    for (const char16_t* unknown : {u"report", u"REPORT", u"", u"Report ", u"Section", u"FloatSection", u"TextBox"})
        EXPECT_EQ(FindSchemaClass(unknown), nullptr) << Q(unknown).toStdString();
    // Null is a valid argument and finds nothing. EveryClassIsReachableFromTheReport relies on
    // this when a type number has no class.
    EXPECT_EQ(FindSchemaClass(nullptr), nullptr);
}

// Properties, children and collections share one name space per object.
TEST(EngineSchema, NamesAreUniqueWithinEachClass)
{
    for (const SchemaClass* schemaClass : AllSchemaClasses()) {
        // A new set for each class, so Font may be a child of many classes. The three loops below
        // share it, so a property and a child of one class may not both be called Font.
        std::set<std::u16string_view> names;
        const std::string where = Q(schemaClass->className).toStdString();
        for (const SchemaRow& row : schemaClass->properties) {
            // Must stop here on null, because building a string_view from a null pointer is
            // undefined.
            ASSERT_NE(row.name, nullptr) << where;
            EXPECT_FALSE(std::u16string_view(row.name).empty()) << where;
            EXPECT_TRUE(names.insert(row.name).second) << where << "." << Q(row.name).toStdString();
        }
        for (const auto& child : schemaClass->children) {
            ASSERT_NE(child.name, nullptr) << where;
            EXPECT_TRUE(names.insert(child.name).second) << where << "." << Q(child.name).toStdString();
        }
        for (const auto& collection : schemaClass->collections) {
            ASSERT_NE(collection.name, nullptr) << where;
            EXPECT_TRUE(names.insert(collection.name).second) << where << "." << Q(collection.name).toStdString();
        }
    }
}

// Takes each default through the same conversion as DefaultsMatchTheDesignModel, but for every row
// and without looking at the value. It catches a mistyped default in a property that the other
// test does not list.
TEST(EngineSchema, DefaultsConvertToTheirTypes)
{
    for (const SchemaClass* schemaClass : AllSchemaClasses()) {
        for (const SchemaRow& row : schemaClass->properties) {
            const std::string where = (Q(schemaClass->className) + u'.' + Q(row.name)).toStdString();
            EXPECT_TRUE(IsAllowedType(row.type)) << where << " has type " << row.type;
            // An object cannot be written as default text, so these rows must hold a null pointer,
            // and the conversion below is skipped for them.
            if (row.type == VT_UNKNOWN) {
                EXPECT_EQ(row.defaultText, nullptr) << where << ": pictures default to none";
                continue;
            }
            // The pointer must be set, but the text may be empty: that is how a text property says
            // its default is blank.
            ASSERT_NE(row.defaultText, nullptr) << where << ": every typed value has a default";
            CComVariant value;
            // Stops the test on a failed conversion, since the lines below read the converted
            // value.
            ASSERT_EQ(DefaultValue(row, &value), S_OK) << where << " default " << Q(row.defaultText).toStdString();
            EXPECT_EQ(value.vt, row.type) << where;
            // Rejects infinity and NaN, which the conversion check alone would not rule out.
            if (row.type == VT_R8) {
                EXPECT_TRUE(std::isfinite(value.dblVal)) << where;
            }
        }
    }
}

// Children and collections refer to their classes by name, so nothing ties the two together until
// a lookup is made. This test finds a misspelt or removed class and names the row that refers to
// it.
TEST(EngineSchema, ChildAndCollectionClassesExist)
{
    for (const SchemaClass* schemaClass : AllSchemaClasses()) {
        const std::string where = Q(schemaClass->className).toStdString();
        for (const auto& child : schemaClass->children) {
            ASSERT_NE(child.className, nullptr) << where << "." << Q(child.name).toStdString();
            EXPECT_NE(FindSchemaClass(child.className), nullptr) << where << "." << Q(child.name).toStdString();
        }
        for (const auto& collection : schemaClass->collections) {
            // A null item class marks a collection of mixed classes. Which classes may go in is
            // covered by EveryClassIsReachableFromTheReport.
            if (collection.itemClassName) {
                EXPECT_NE(FindSchemaClass(collection.itemClassName), nullptr)
                    << where << "." << Q(collection.name).toStdString();
            }
        }
    }
}

// Children are made with their owner, so a cycle of children would never end.
TEST(EngineSchema, ChildrenFormNoCycle)
{
    // A class not yet seen gets 0 when operator[] first creates its entry.
    std::map<std::u16string_view, int> state; // 1 on the path, 2 done
    // Depth-first search that returns false when the path comes back to a class it is still
    // inside. It is a std::function because the lambda calls itself through the captured variable.
    // Collections are not followed: ColumnTitleCell has a collection of ColumnTitleCell, which is
    // allowed.
    std::function<bool(const SchemaClass&)> acyclic = [&](const SchemaClass& schemaClass) {
        // The reference stays valid while the recursion adds entries, because std::map does not
        // move its elements.
        int& s = state[schemaClass.className];
        // Still on the path, so this is a cycle. With A holding B and B holding A, A is set to 1,
        // then B, and the second visit to A finds 1.
        if (s == 1)
            return false;
        // Finished earlier by another route. Font is a child of many classes, and meeting it again
        // is sharing, not a cycle.
        if (s == 2)
            return true;
        s = 1;
        for (const auto& child : schemaClass.children) {
            const SchemaClass* childClass = FindSchemaClass(child.className);
            // A child whose class does not exist is passed over here, since
            // ChildAndCollectionClassesExist reports it. Returning early leaves the classes on the
            // path at 1, so one cycle can be reported for several classes.
            if (childClass && !acyclic(*childClass))
                return false;
        }
        // Set only after all children are done. Setting it earlier would hide a cycle that leads
        // back here.
        state[schemaClass.className] = 2;
        return true;
    };
    for (const SchemaClass* schemaClass : AllSchemaClasses())
        EXPECT_TRUE(acyclic(*schemaClass)) << Q(schemaClass->className).toStdString();
}

// Mixed collections hold sections (the report's "Sections") or controls.
TEST(EngineSchema, EveryClassIsReachableFromTheReport)
{
    std::set<std::u16string_view> reached;
    // Adds a class and all it can contain to reached. It returns void because ASSERT_NE leaves the
    // function with a plain return; that ends only the current visit, and the callers go on.
    std::function<void(const char16_t*)> visit = [&](const char16_t* name) {
        const SchemaClass* schemaClass = FindSchemaClass(name);
        ASSERT_NE(schemaClass, nullptr) << Q(name).toStdString();
        // Ends the recursion for a class already seen. Without it, ColumnTitleCell would be
        // visited for ever through its own Cells collection.
        if (!reached.insert(schemaClass->className).second)
            return;
        for (const auto& child : schemaClass->children)
            visit(child.className);
        for (const auto& collection : schemaClass->collections) {
            // A named item class can be followed directly. A null one says nothing about its
            // contents, so the branches below choose the classes by the collection's name.
            if (collection.itemClassName) {
                visit(collection.itemClassName);
            } else if (std::u16string_view(collection.name) == u"Sections") {
                // Goes through the numbers that SectionClassForKind maps, 1 to 4. A number without
                // a class would give null, which the ASSERT in visit reports as (null).
                for (int kind = 1; kind <= 4; ++kind)
                    visit(SectionClassForKind(kind));
            } else {
                // A mixed collection with any other name fails here. Adding one means deciding
                // which classes it holds and giving it a branch of its own.
                EXPECT_TRUE(std::u16string_view(collection.name) == u"Controls" ||
                            std::u16string_view(collection.name) == u"FloatControls")
                    << Q(schemaClass->className).toStdString() << "." << Q(collection.name).toStdString();
                // One pass brings in all twelve control classes and what they hold. ChartLabel,
                // for example, is reached from Report through FloatControls, type 11 for Chart,
                // and then GroupLabels.
                for (int type = 1; type <= 12; ++type)
                    visit(ControlClassForType(type));
            }
        }
    };
    // Report is the only starting point, so a class with a table that nothing under Report refers
    // to fails in the loop below.
    visit(u"Report");
    for (const SchemaClass* schemaClass : AllSchemaClasses())
        EXPECT_TRUE(reached.count(schemaClass->className)) << Q(schemaClass->className).toStdString();
}

// Fixes the number of each control type. The order of the names is the contract: moving an entry
// changes which class a number stands for.
TEST(EngineSchema, ControlTypesMapToControlClasses)
{
    const char16_t* const expected[] = {
        u"StaticBox", u"ShapeBox", u"SystemVarBox", u"FieldBox", u"SummaryBox", u"RichTextBox",
        u"PictureBox", u"MemoBox", u"SubReport", u"Line", u"Chart", u"Barcode",
    };
    // Types start at 1 and the array at 0, hence type - 1: type 9 is compared with expected[8],
    // SubReport.
    for (int type = 1; type <= 12; ++type) {
        const char16_t* name = ControlClassForType(type);
        ASSERT_NE(name, nullptr) << type;
        // Both sides become string views so that the characters are compared; comparing the raw
        // pointers would compare addresses.
        EXPECT_EQ(std::u16string_view(name), std::u16string_view(expected[type - 1])) << type;
        const SchemaClass* schemaClass = FindSchemaClass(name);
        ASSERT_NE(schemaClass, nullptr) << type;
        // Every control carries the common control rows.
        for (const char16_t* common : {u"Tag", u"Name", u"Left", u"Top", u"Width", u"Height", u"Visible"})
            EXPECT_NE(FindRow(*schemaClass, common), nullptr) << Q(name).toStdString() << "." << Q(common).toStdString();
    }
    // Numbers just outside each end and far beyond must give null, not the nearest class or a read
    // past a table.
    for (int type : {0, 13, -1, 100})
        EXPECT_EQ(ControlClassForType(type), nullptr) << type;
}

TEST(EngineSchema, SectionKindsMapToSectionClasses)
{
    // Kinds run from 1 in this order, so kind 2 is ReportHeader and kind 4 is PageFooter. The page
    // sections are the first and last, the report sections the two between.
    const char16_t* const expected[] = {u"PageHeader", u"ReportHeader", u"ReportFooter", u"PageFooter"};
    for (int kind = 1; kind <= 4; ++kind) {
        const char16_t* name = SectionClassForKind(kind);
        ASSERT_NE(name, nullptr) << kind;
        EXPECT_EQ(std::u16string_view(name), std::u16string_view(expected[kind - 1])) << kind;
        const SchemaClass* schemaClass = FindSchemaClass(name);
        ASSERT_NE(schemaClass, nullptr) << kind;
        EXPECT_NE(FindRow(*schemaClass, u"Height"), nullptr) << kind;
        // Only report headers and footers carry an engine name.
        EXPECT_EQ(FindRow(*schemaClass, u"Name") != nullptr, kind == 2 || kind == 3) << kind;
    }
    // The numbers on either side of the range, and a negative one, must have no class.
    for (int kind : {0, 5, -1})
        EXPECT_EQ(SectionClassForKind(kind), nullptr) << kind;
}

// Every (class, property) that the design objects load and save, or that a
// property catalog names, with the type the design object keeps it in.
struct NamedProperty {
    // A view of nothing owned: the entries below point to string literals, which live as long as
    // the program.
    const char16_t* name;
    VARTYPE type;
};
// One class with its full list of properties. The order within the list has no meaning, since the
// tests look names up.
struct ClassProperties {
    const char16_t* className;
    std::vector<NamedProperty> properties;
};

// Short names that keep the table below readable. VT_CY has none and is written out for Font.Size,
// the one entry that uses it. S and L are not interchangeable: the type test compares them
// exactly, and S holds at most 32767.
constexpr VARTYPE B = VT_BOOL, L = VT_I4, S = VT_I2, D = VT_R8, T = VT_BSTR, C = VT_UI4, P = VT_UNKNOWN;

// Puts lists together in the order given, so a class can be written as its shared rows plus its
// own. Nothing is removed: a name that is in two parts appears twice in the result. The parts are
// copied, so the shared lists stay as they are.
std::vector<NamedProperty> Join(std::initializer_list<std::vector<NamedProperty>> parts)
{
    std::vector<NamedProperty> out;
    for (const auto& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// Rows of all twelve control classes. A row added here is demanded of each of them, so one that
// only some controls have belongs in their own entries.
const std::vector<NamedProperty> kControl = {
    {u"Tag", T}, {u"Name", T}, {u"Left", D}, {u"Top", D}, {u"Width", D}, {u"Height", D},
    {u"BackStyle", L}, {u"BackColor", C}, {u"ForeColor", C}, {u"BorderColor", C}, {u"BorderWidth", D},
    {u"BorderStyles", L}, {u"Anchor", L}, {u"AlignColumnSide", L}, {u"Center", L}, {u"Dock", L},
    {u"Cursor", L}, {u"PrintType", L}, {u"Visible", B}, {u"CustomDraw", B}, {u"CustomDrawScript", T},
    {u"AlignColumn", T}, {u"AlignColumnEx", T},
};
// Rows shared by StaticBox, SystemVarBox, FieldBox, SummaryBox and MemoBox. RichTextBox does not
// use this list and names CanGrow and CanShrink itself. FieldBox, for example, comes to 23 control
// rows, these 9 and its own DataField, 33 in all.
const std::vector<NamedProperty> kTextBox = {
    {u"CanGrow", B}, {u"CanShrink", B}, {u"ShrinkFontToFit", B}, {u"EndEllipsis", B}, {u"TextAlign", L},
    {u"WordWrap", B}, {u"ShowMoneyLabel", B}, {u"ShowMoneyLine", B}, {u"GetDisplayTextScript", T},
};
// Rows shared by page, report, column and group sections. Name is left out because page headers
// and footers have none. BackColor is left out too, and each user of the list adds it.
const std::vector<NamedProperty> kSection = {
    {u"Tag", T}, {u"CanGrow", B}, {u"CanShrink", B}, {u"Height", D}, {u"Visible", B},
    {u"BookmarkText", T}, {u"FormatScript", T},
};
// Built from kSection, so it must stay below it: globals in one source file are initialized in the
// order they are written. It has 7 section rows and 4 of its own.
const std::vector<NamedProperty> kGroupSection = Join({kSection, {
    {u"KeepTogether", B}, {u"NewPage", L}, {u"PrintGridBorder", B}, {u"BackColor", C},
}});

// The expected contents of the schema, used in both directions: one test looks for each entry in
// the tables, the other looks for each table row in the entries. Adding, removing or retyping a
// schema property therefore needs the same change here.
const std::vector<ClassProperties>& NamedProperties()
{
    // Built on the first call, when the shared lists above are already initialized, and then kept,
    // so the returned reference stays valid for all tests.
    static const std::vector<ClassProperties> table = {
        {u"Report", {
            {u"Tag", T}, {u"Unit", L}, {u"BackColor", C}, {u"AlignToGrid", B}, {u"GridColsPerUnit", S},
            {u"GridRowsPerUnit", S}, {u"ShowGrid", B}, {u"Title", T}, {u"PageDivideCount", S},
            {u"PageDivideSpacing", D}, {u"PageDivideLine", B}, {u"PrintAsDesignPaper", B},
            {u"PrintToStretch", B}, {u"MonoPrint", B}, {u"SharePrintSetupOptions", L},
            {u"ContinuePrint", B}, {u"ScriptType", L}, {u"StorageFormat", L}, {u"TextEncode", L},
            {u"BackImage", P}, {u"BackImageFile", T}, {u"BackImagePreview", B}, {u"Watermark", P},
            {u"WatermarkAlignment", L}, {u"WatermarkSizeMode", L},
            {u"PaperName", T}, {u"PaperKind", S}, {u"PaperOrientation", L}, {u"PaperWidth", D},
            {u"PaperLength", D}, {u"LeftMargin", D}, {u"TopMargin", D}, {u"RightMargin", D},
            {u"BottomMargin", D},
            {u"ShowMoneyDigit", S}, {u"ShowMoneyWidth", D}, {u"ShowMoneyLineColor", C},
            {u"ShowMoneySepLineColor", C}, {u"InitializeScript", T}, {u"ProcessBeginScript", T},
            {u"ProcessEndScript", T}, {u"PageStartScript", T}, {u"PageEndScript", T},
            {u"BeforeSortScript", T}, {u"ExportBeginScript", T}, {u"ShowPreviewWndScript", T},
        }},
        {u"PrintOffset", {{u"X", D}, {u"Y", D}}},
        {u"Font", {
            {u"Name", T}, {u"Size", VT_CY}, {u"Bold", B}, {u"Italic", B}, {u"Underline", B},
            {u"Strikethrough", B}, {u"Weight", S}, {u"Charset", S},
        }},
        {u"ImageList", {{u"Tag", T}}},
        {u"Image", {{u"Picture", P}}},
        {u"Parameter", {{u"Tag", T}, {u"Name", T}, {u"Format", T}, {u"DataType", L}, {u"Value", T}}},
        {u"PageHeader", Join({kSection, {{u"BackColor", C}}})},
        {u"PageFooter", Join({kSection, {{u"BackColor", C}}})},
        {u"ReportHeader", Join({kSection, {
            {u"BackColor", C}, {u"Name", T}, {u"KeepTogether", B}, {u"NewPage", L}, {u"RepeatOnPage", B},
        }})},
        {u"ReportFooter", Join({kSection, {
            {u"BackColor", C}, {u"Name", T}, {u"KeepTogether", B}, {u"NewPage", L}, {u"PrintAtBottom", B},
            {u"RepeatOnPage", B},
        }})},
        {u"StaticBox", Join({kControl, kTextBox, {{u"Text", T}, {u"Parameter", T}}})},
        {u"ShapeBox", Join({kControl, {
            {u"ShapeType", L}, {u"PenColor", C}, {u"PenStyle", L}, {u"PenWidth", D}, {u"FillColor", C},
            {u"FillStyle", L}, {u"LineDirection", L}, {u"CornerDx", S}, {u"CornerDy", S},
        }})},
        {u"SystemVarBox", Join({kControl, kTextBox, {{u"Format", T}, {u"SystemVar", L}}})},
        {u"FieldBox", Join({kControl, kTextBox, {{u"DataField", T}}})},
        {u"SummaryBox", Join({kControl, kTextBox, {
            {u"Format", T}, {u"SummaryFun", L}, {u"RankNo", S}, {u"ExtraText", T}, {u"DataField", T},
        }})},
        {u"RichTextBox", Join({kControl, {{u"CanGrow", B}, {u"CanShrink", B}, {u"DataField", T}, {u"RTF", T}}})},
        {u"PictureBox", Join({kControl, {
            {u"Alignment", L}, {u"SizeMode", L}, {u"ImageIndex", S}, {u"Transparent", B}, {u"ExtraValue", D},
            {u"DataField", T}, {u"Picture", P},
        }})},
        {u"MemoBox", Join({kControl, kTextBox, {
            {u"Text", T}, {u"TextOrientation", L}, {u"TextAngle", S}, {u"CharSpacing", S}, {u"LnSpacing", S},
            {u"FlowTo", T},
        }})},
        {u"SubReport", Join({kControl, {{u"CanGrow", B}, {u"CanShrink", B}, {u"ReportFile", T}, {u"Report", P}}})},
        {u"Line", Join({kControl, {
            {u"PenColor", C}, {u"PenStyle", L}, {u"PenWidth", D}, {u"X1", D}, {u"X2", D}, {u"Y1", D}, {u"Y2", D},
        }})},
        {u"Chart", Join({kControl, {
            {u"ChartType", L}, {u"Title", T}, {u"MarginGap", S}, {u"CoordLineVisible", B},
            {u"CoordLineColor", C}, {u"XAxisVisible", B}, {u"XAxisLabel", T}, {u"XAxisTextAngle", S},
            {u"XAxisTextVisible", B}, {u"XAxisMaximum", D}, {u"XAxisMinimum", D}, {u"XAxisSpace", D},
            {u"XAxisTextFormat", T}, {u"YAxisVisible", B}, {u"YAxisLabel", T}, {u"YAxisMaximum", D},
            {u"YAxisMinimum", D}, {u"YAxisSpace", D}, {u"YAxisTextFormat", T}, {u"YAxisTextVisible", B},
            {u"LegendVisible", B}, {u"LegendValueVisible", B}, {u"GroupCount", S}, {u"SeriesCount", S},
            {u"ValueFormat", T}, {u"ZValueFormat", T}, {u"ValueVisible", B}, {u"ValueAsPercent", B},
            {u"SeriesCursor", L}, {u"LegendCursor", L}, {u"BarWidthPercent", S},
            {u"BarSingleSeriesColor", B}, {u"LineWeight", S}, {u"PointWeight", S}, {u"BubbleScalePerCm", D},
        }})},
        {u"ChartLabel", {{u"Text", T}}},
        {u"ChartValue", {{u"Value", D}}},
        {u"Barcode", Join({kControl, {
            {u"BarcodeType", L}, {u"Direction", L}, {u"Alignment", L}, {u"CaptionPosition", L},
            {u"BarWidth", D}, {u"BarRatio", D}, {u"CheckSum", B}, {u"Text", T}, {u"DataField", T},
        }})},
        {u"DetailGrid", {
            {u"Tag", T}, {u"BackColor", C}, {u"BorderColor", C}, {u"BorderWidth", D}, {u"BorderStyles", L},
            {u"ColLineColor", C}, {u"RowLineColor", C}, {u"PageColumnCount", S}, {u"PageColumnDirection", L},
            {u"PageColumnSpacing", D}, {u"PrintAdaptMethod", L}, {u"PrintAdaptRepeat", B},
            {u"PrintAdaptFitText", B}, {u"PrintAdaptRFCStep", S}, {u"NewPage", L}, {u"AppendBlankRow", B},
            {u"AppendBlankRowAtLast", B}, {u"AppendBlankCol", B}, {u"AppendBlankColWidth", D},
            {u"GrowToBottom", B}, {u"IsCrossTab", B}, {u"FixCols", S}, {u"CenterView", B},
            {u"ShowColLine", B}, {u"ShowRowLine", B}, {u"ColLineWidth", D}, {u"RowLineWidth", D},
        }},
        {u"Column", {{u"Tag", T}, {u"Name", T}, {u"Visible", B}, {u"Width", D}}},
        {u"ColumnContent", Join({kSection, {
            {u"AdjustRowHeight", B}, {u"GrowToNextRow", B}, {u"AlternatingBackColor", C}, {u"BackColor", C},
            {u"KeepTogether", B}, {u"RowsPerPage", S}, {u"Cursor", L},
        }})},
        {u"ColumnTitle", Join({kSection, {{u"BackColor", C}, {u"KeepTogether", B}, {u"RepeatStyle", L}}})},
        {u"ColumnContentCell", {{u"Tag", T}, {u"FreeCell", B}, {u"CanGrow", B}, {u"CanShrink", B}, {u"BackColor", C}}},
        {u"ColumnTitleCell", {
            {u"Tag", T}, {u"Name", T}, {u"BackColor", C}, {u"Height", D}, {u"Visible", B}, {u"FreeCell", B},
        }},
        {u"Group", {
            {u"Tag", T}, {u"Name", T}, {u"PageGroup", B}, {u"ByFields", T}, {u"GroupBeginScript", T},
            {u"GroupEndScript", T},
        }},
        {u"GroupHeader", Join({kGroupSection, {
            {u"VAlign", L}, {u"GroupKeepTogether", L}, {u"RepeatOnPage", B}, {u"IncludeFooter", B},
            {u"NewPageColumn", L}, {u"OccupyColumn", B}, {u"SameAsColumn", B}, {u"OccupiedColumns", T},
        }})},
        {u"GroupFooter", Join({kGroupSection, {{u"PrintAtBottom", B}}})},
        {u"Recordset", {
            {u"Tag", T}, {u"ConnectionString", T}, {u"QuerySQL", T}, {u"SkipQuery", B}, {u"SortFields", T},
            {u"SortAsc", B}, {u"SortCaseSensitive", B}, {u"Editable", B}, {u"FetchRecordScript", T},
            {u"BeforePostRecordScript", T}, {u"ProcessRecordScript", T}, {u"PageProcessRecordScript", T},
        }},
        {u"Field", {
            {u"Tag", T}, {u"Name", T}, {u"DBFieldName", T}, {u"Type", L}, {u"Format", T}, {u"Length", L},
            {u"RTrimBlankChars", B}, {u"GetDisplayTextScript", T},
        }},
        {u"CrossTab", {
            {u"Tag", T}, {u"PercentFormat", T}, {u"HTotalAtFirst", B}, {u"HResort", B}, {u"HSortAsc", B},
            {u"VSortAsc", B}, {u"GroupAutoSum", B}, {u"ListCols", S}, {u"TotalCols", S}, {u"SubtotalCols", S},
            {u"HCrossPeriodType", L}, {u"HCrossFields", T}, {u"VCrossFields", T}, {u"HPercentColumns", T},
            {u"VPercentColumns", T}, {u"TotalHPercentColumns", T}, {u"TotalVPercentColumns", T},
            {u"BeginDateParameter", T}, {u"EndDateParameter", T},
        }},
    };
    return table;
}

// Goes from the list to the tables. A missing class or property stops the test at the first one,
// because the row is needed afterwards; wrong types are collected and all reported.
TEST(EngineSchema, PropertiesNamedByTheDesignerExistWithTheirTypes)
{
    for (const ClassProperties& entry : NamedProperties()) {
        const SchemaClass* schemaClass = FindSchemaClass(entry.className);
        ASSERT_NE(schemaClass, nullptr) << Q(entry.className).toStdString();
        for (const NamedProperty& property : entry.properties) {
            const std::string where = (Q(entry.className) + u'.' + Q(property.name)).toStdString();
            const SchemaRow* row = FindRow(*schemaClass, property.name);
            ASSERT_NE(row, nullptr) << where;
            // The type must be the same, not just convertible. A row kept as VT_I4 where the list
            // says VT_I2 fails, even if the values would fit.
            EXPECT_EQ(row->type, property.type) << where;
        }
    }
}

// No property beyond those the designer names: the tables hold exactly the
// list above, class by class.
TEST(EngineSchema, TablesHoldNoPropertyTheDesignerDoesNotName)
{
    // The list turned into sets, so that each table row can be looked up by class and name. Names
    // are compared as text, which lets a literal here match a literal in the schema.
    std::map<std::u16string_view, std::set<std::u16string_view>> named;
    for (const ClassProperties& entry : NamedProperties()) {
        // operator[] creates the entry even for a class without properties, so such a class would
        // still count as listed.
        auto& names = named[entry.className];
        for (const NamedProperty& property : entry.properties)
            names.insert(property.name);
    }
    for (const SchemaClass* schemaClass : AllSchemaClasses()) {
        // find rather than operator[], which would add an empty entry and so hide that the class
        // is not in the list at all.
        const auto it = named.find(schemaClass->className);
        ASSERT_NE(it, named.end()) << Q(schemaClass->className).toStdString() << " is not in the list";
        for (const SchemaRow& row : schemaClass->properties)
            EXPECT_TRUE(it->second.count(row.name)) << Q(schemaClass->className).toStdString() << "." << Q(row.name).toStdString();
    }
}

// One expected link from a class to another, used for children and for collections. A child always
// names its target class; only collections may leave it null.
struct NamedLink {
    const char16_t* className;
    const char16_t* name;
    const char16_t* targetClass; // null: a collection of mixed classes
};

// Checks both that the link exists under its name and that it leads to the right class. The two
// can differ: Chart.TitleFont is a Font, and Column.ContentCell is a ColumnContentCell. The lookup
// starts from this list, so a new child needs a row here to be covered.
TEST(EngineSchema, ChildrenNamedByTheDesignerExist)
{
    const NamedLink children[] = {
        {u"Report", u"Font", u"Font"},
        {u"Report", u"PrintOffset", u"PrintOffset"},
        {u"Report", u"ImageList", u"ImageList"},
        {u"PageHeader", u"Font", u"Font"},
        {u"PageFooter", u"Font", u"Font"},
        {u"ReportHeader", u"Font", u"Font"},
        {u"ReportFooter", u"Font", u"Font"},
        {u"StaticBox", u"Font", u"Font"},
        {u"SystemVarBox", u"Font", u"Font"},
        {u"FieldBox", u"Font", u"Font"},
        {u"SummaryBox", u"Font", u"Font"},
        {u"MemoBox", u"Font", u"Font"},
        {u"Barcode", u"Font", u"Font"},
        {u"Chart", u"Font", u"Font"},
        {u"Chart", u"TitleFont", u"Font"},
        {u"DetailGrid", u"Font", u"Font"},
        {u"DetailGrid", u"Recordset", u"Recordset"},
        {u"DetailGrid", u"ColumnContent", u"ColumnContent"},
        {u"DetailGrid", u"ColumnTitle", u"ColumnTitle"},
        {u"DetailGrid", u"CrossTab", u"CrossTab"},
        {u"ColumnContent", u"Font", u"Font"},
        {u"ColumnTitle", u"Font", u"Font"},
        {u"Column", u"ContentCell", u"ColumnContentCell"},
        {u"Column", u"TitleCell", u"ColumnTitleCell"},
        {u"ColumnContentCell", u"Font", u"Font"},
        {u"ColumnTitleCell", u"Font", u"Font"},
        {u"Group", u"Header", u"GroupHeader"},
        {u"Group", u"Footer", u"GroupFooter"},
        {u"GroupHeader", u"Font", u"Font"},
        {u"GroupFooter", u"Font", u"Font"},
    };
    for (const NamedLink& link : children) {
        const std::string where = (Q(link.className) + u'.' + Q(link.name)).toStdString();
        const SchemaClass* schemaClass = FindSchemaClass(link.className);
        ASSERT_NE(schemaClass, nullptr) << where;
        const KXEngine::ChildRow* found = nullptr;
        // The loop variable is a reference, so found points to the row in the table and stays
        // valid after the loop. NamesAreUniqueWithinEachClass makes sure that at most one row
        // matches.
        for (const auto& child : schemaClass->children) {
            if (std::u16string_view(link.name) == child.name)
                found = &child;
        }
        ASSERT_NE(found, nullptr) << where;
        EXPECT_EQ(std::u16string_view(found->className), std::u16string_view(link.targetClass)) << where;
    }
    // The controls without a font of their own.
    for (const char16_t* className : {u"ShapeBox", u"Line", u"PictureBox", u"RichTextBox", u"SubReport"}) {
        // These five and the seven control classes listed with a Font above make up all twelve
        // control types.
        const SchemaClass* schemaClass = FindSchemaClass(className);
        ASSERT_NE(schemaClass, nullptr);
        for (const auto& child : schemaClass->children)
            EXPECT_NE(std::u16string_view(child.name), u"Font") << Q(className).toStdString();
    }
}

// Like the test for children, but a link may also be to mixed classes. Report.DetailGrid is here
// and not among the children: the schema holds it as a collection whose items are of class
// DetailGrid.
TEST(EngineSchema, CollectionsNamedByTheDesignerExist)
{
    const NamedLink collections[] = {
        {u"Report", u"Parameters", u"Parameter"},
        {u"Report", u"Sections", nullptr},
        {u"Report", u"DetailGrid", u"DetailGrid"},
        {u"Report", u"FloatControls", nullptr},
        {u"ImageList", u"Images", u"Image"},
        {u"PageHeader", u"Controls", nullptr},
        {u"PageFooter", u"Controls", nullptr},
        {u"ReportHeader", u"Controls", nullptr},
        {u"ReportFooter", u"Controls", nullptr},
        {u"Chart", u"GroupLabels", u"ChartLabel"},
        {u"Chart", u"SeriesLabels", u"ChartLabel"},
        {u"Chart", u"Values", u"ChartValue"},
        {u"DetailGrid", u"Columns", u"Column"},
        {u"DetailGrid", u"Groups", u"Group"},
        {u"ColumnContent", u"Cells", u"ColumnContentCell"},
        {u"ColumnTitle", u"Cells", u"ColumnTitleCell"},
        {u"ColumnContentCell", u"Controls", nullptr},
        {u"ColumnTitleCell", u"Controls", nullptr},
        {u"ColumnTitleCell", u"Cells", u"ColumnTitleCell"},
        {u"GroupHeader", u"Controls", nullptr},
        {u"GroupFooter", u"Controls", nullptr},
        {u"Recordset", u"Fields", u"Field"},
    };
    for (const NamedLink& link : collections) {
        const std::string where = (Q(link.className) + u'.' + Q(link.name)).toStdString();
        const SchemaClass* schemaClass = FindSchemaClass(link.className);
        ASSERT_NE(schemaClass, nullptr) << where;
        const KXEngine::CollectionRow* found = nullptr;
        // Searches collections only, so a name that had become a child or a property would not be
        // found.
        for (const auto& collection : schemaClass->collections) {
            if (std::u16string_view(link.name) == collection.name)
                found = &collection;
        }
        ASSERT_NE(found, nullptr) << where;
        // With a target, the item class must be set before it is read as text, hence the ASSERT.
        // Without one, it must be null, because a class name there would limit a collection meant
        // to hold several classes.
        if (link.targetClass) {
            ASSERT_NE(found->itemClassName, nullptr) << where;
            EXPECT_EQ(std::u16string_view(found->itemClassName), std::u16string_view(link.targetClass)) << where;
        } else {
            EXPECT_EQ(found->itemClassName, nullptr) << where;
        }
    }
}

// The engine defaults are the design objects' initial values: a new design
// object and a new engine object agree. Numbers are compared as doubles,
// texts as texts.
struct ExpectedDefault {
    const char16_t* className;
    const char16_t* name;
    // Used only when text is null; entries with a text put 0 here.
    double number;
    const char16_t* text; // non-null: a text default
};

// Holds selected defaults to fixed values. A change to one of these in the schema must be made
// here and in the design object as well, or new objects on the two sides would differ.
TEST(EngineSchema, DefaultsMatchTheDesignModel)
{
    // VARIANT_TRUE is -1, and converting a VT_BOOL to a double keeps that value. Writing 1 for
    // true would fail.
    constexpr double kTrue = -1, kFalse = 0;
    // Colours such as 0x80000005u need the unsigned suffix and a VT_UI4 row: the value is
    // 2147483653, which would be negative as a signed 32-bit number. Heights written as a product
    // are worked out here: 24 * 2.54 / 96 is 0.635, and 50 * 2.54 / 96 is about 1.322917.
    const ExpectedDefault expected[] = {
        {u"Report", u"Unit", 1, nullptr},
        {u"Report", u"BackColor", 0x80000005u, nullptr},
        {u"Report", u"AlignToGrid", kTrue, nullptr},
        {u"Report", u"GridColsPerUnit", 5, nullptr},
        {u"Report", u"GridRowsPerUnit", 5, nullptr},
        {u"Report", u"ScriptType", 1, nullptr},
        {u"Report", u"StorageFormat", 1, nullptr},
        {u"Report", u"TextEncode", 2, nullptr},
        {u"Report", u"WatermarkAlignment", 3, nullptr},
        {u"Report", u"WatermarkSizeMode", 1, nullptr},
        {u"Report", u"PageDivideCount", 1, nullptr},
        {u"Report", u"ShowMoneyDigit", 12, nullptr},
        {u"Report", u"ShowMoneyLineColor", 0x808000, nullptr},
        {u"Report", u"ShowMoneySepLineColor", 0x800080, nullptr},
        {u"Report", u"PaperOrientation", 1, nullptr},
        {u"Report", u"PaperWidth", 21, nullptr},
        {u"Report", u"PaperLength", 29.7, nullptr},
        {u"Report", u"Title", 0, u""},
        {u"ReportHeader", u"Height", 50 * 2.54 / 96, nullptr},
        {u"ReportHeader", u"KeepTogether", kTrue, nullptr},
        {u"ReportHeader", u"NewPage", 1, nullptr},
        {u"ReportFooter", u"PrintAtBottom", kFalse, nullptr},
        {u"PageFooter", u"Visible", kTrue, nullptr},
        {u"PageHeader", u"BackColor", 0x80000005u, nullptr},
        {u"StaticBox", u"BackStyle", 2, nullptr},
        {u"StaticBox", u"ForeColor", 0x80000008u, nullptr},
        {u"StaticBox", u"BorderWidth", 1.0, nullptr},
        {u"StaticBox", u"PrintType", 2, nullptr},
        {u"StaticBox", u"AlignColumnSide", 3, nullptr},
        {u"StaticBox", u"Anchor", 3, nullptr},
        {u"StaticBox", u"Width", 2.4, nullptr},
        {u"StaticBox", u"Height", 0.5, nullptr},
        {u"StaticBox", u"TextAlign", 33, nullptr},
        {u"SystemVarBox", u"SystemVar", 3, nullptr},
        {u"SummaryBox", u"SummaryFun", 1, nullptr},
        {u"SummaryBox", u"RankNo", 1, nullptr},
        {u"ShapeBox", u"ShapeType", 4, nullptr},
        {u"ShapeBox", u"FillStyle", 2, nullptr},
        {u"ShapeBox", u"LineDirection", 2, nullptr},
        {u"ShapeBox", u"CornerDx", 4, nullptr},
        {u"ShapeBox", u"CornerDy", 4, nullptr},
        {u"ShapeBox", u"PenWidth", 1.0, nullptr},
        {u"Line", u"PenWidth", 1.0, nullptr},
        {u"PictureBox", u"Alignment", 3, nullptr},
        {u"PictureBox", u"SizeMode", 3, nullptr},
        {u"RichTextBox", u"CanGrow", kFalse, nullptr},
        {u"SubReport", u"CanGrow", kTrue, nullptr},
        {u"Barcode", u"BarcodeType", 4, nullptr},
        {u"Barcode", u"Alignment", 2, nullptr},
        {u"Barcode", u"CaptionPosition", 3, nullptr},
        {u"Barcode", u"BarRatio", 2.0, nullptr},
        {u"Chart", u"ChartType", 1, nullptr},
        {u"Chart", u"CoordLineColor", 0xFFC4C4, nullptr},
        {u"Chart", u"XAxisTextFormat", 0, u"0.##"},
        {u"Chart", u"ZValueFormat", 0, u"0.##"},
        {u"Chart", u"GroupCount", 5, nullptr},
        {u"Chart", u"SeriesCount", 2, nullptr},
        {u"Chart", u"BarWidthPercent", 70, nullptr},
        {u"Chart", u"BarSingleSeriesColor", kTrue, nullptr},
        {u"Chart", u"LineWeight", 2, nullptr},
        {u"Chart", u"PointWeight", 4, nullptr},
        {u"DetailGrid", u"BorderStyles", 15, nullptr},
        {u"DetailGrid", u"CenterView", kTrue, nullptr},
        {u"DetailGrid", u"PageColumnCount", 1, nullptr},
        {u"DetailGrid", u"PrintAdaptMethod", 4, nullptr},
        {u"DetailGrid", u"PrintAdaptRepeat", kTrue, nullptr},
        {u"DetailGrid", u"PrintAdaptRFCStep", 1, nullptr},
        {u"DetailGrid", u"ColLineWidth", 1.0, nullptr},
        {u"Column", u"Visible", kTrue, nullptr},
        {u"ColumnContent", u"Height", 24 * 2.54 / 96, nullptr},
        {u"ColumnContent", u"AdjustRowHeight", kTrue, nullptr},
        {u"ColumnContent", u"KeepTogether", kTrue, nullptr},
        {u"ColumnTitle", u"RepeatStyle", 1, nullptr},
        {u"ColumnTitleCell", u"Height", 0, nullptr},
        {u"ColumnTitleCell", u"Visible", kTrue, nullptr},
        {u"ColumnContentCell", u"FreeCell", kFalse, nullptr},
        {u"GroupHeader", u"SameAsColumn", kTrue, nullptr},
        {u"GroupHeader", u"VAlign", 1, nullptr},
        {u"GroupHeader", u"PrintGridBorder", kTrue, nullptr},
        {u"GroupFooter", u"Height", 24 * 2.54 / 96, nullptr},
        {u"Recordset", u"SortAsc", kTrue, nullptr},
        {u"Recordset", u"Editable", kTrue, nullptr},
        {u"Field", u"Type", 1, nullptr},
        {u"Parameter", u"DataType", 1, nullptr},
        {u"CrossTab", u"PercentFormat", 0, u"0.##%"},
        {u"CrossTab", u"HResort", kTrue, nullptr},
        {u"CrossTab", u"GroupAutoSum", kTrue, nullptr},
        {u"CrossTab", u"ListCols", 1, nullptr},
        {u"CrossTab", u"HCrossPeriodType", 0, nullptr},
        {u"Font", u"Name", 0, u""},
    };
    for (const ExpectedDefault& e : expected) {
        const std::string where = (Q(e.className) + u'.' + Q(e.name)).toStdString();
        const SchemaClass* schemaClass = FindSchemaClass(e.className);
        ASSERT_NE(schemaClass, nullptr) << where;
        const SchemaRow* row = FindRow(*schemaClass, e.name);
        ASSERT_NE(row, nullptr) << where;
        CComVariant value;
        // First into the row's own type, so that what is compared is the value an object would
        // hold and not the way its text is spelt: 1 and 1.0 are the same for a VT_R8 row.
        ASSERT_EQ(DefaultValue(*row, &value), S_OK) << where;
        CComVariant converted;
        // Tests the pointer, not the length, so an empty expected text is still compared as text.
        if (e.text) {
            ASSERT_EQ(VariantChangeType(&converted, &value, 0, VT_BSTR), S_OK) << where;
            EXPECT_EQ(BstrToQString(converted.bstrVal), Q(e.text)) << where;
        } else {
            // A second conversion brings integers, booleans, colours and reals to double, so one
            // comparison serves them all. A VT_I2 value of 4 becomes 4.0, and a true becomes -1.
            ASSERT_EQ(VariantChangeType(&converted, &value, 0, VT_R8), S_OK) << where;
            // Allows a difference of only a few units in the last place. A default text cut to
            // 1.3229 for the ReportHeader height would fail, so such texts need close to full
            // precision.
            EXPECT_DOUBLE_EQ(converted.dblVal, e.number) << where;
        }
    }
}

} // namespace
