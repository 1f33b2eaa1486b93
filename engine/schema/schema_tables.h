#pragma once
// The engine classes' tables, shared between the schema files, and the row
// groups that several classes repeat (sections, controls, text boxes).
#include "engine/schema/schema_row.h"

#include <array>
#include <cstddef>

namespace KXEngine::Schema {

// Concatenates row groups at compile time, so that a class's table reads as
// its shared groups followed by its own rows.
template <std::size_t... N>
constexpr auto JoinRows(const std::array<SchemaRow, N>&... parts)
{
    std::array<SchemaRow, (N + ...)> out{};
    std::size_t at = 0;
    const auto append = [&](const auto& part) {
        for (const SchemaRow& row : part)
            out[at++] = row;
    };
    (append(parts), ...);
    return out;
}

// Defaults that several tables share, as decimal text.
inline constexpr const char16_t* kWindowColor = u"2147483653";     // 0x80000005, system window colour
inline constexpr const char16_t* kWindowTextColor = u"2147483656"; // 0x80000008, system window text
inline constexpr const char16_t* kHeight50Px = u"1.3229166666666667"; // 50 pixels at 96 dpi, in cm
inline constexpr const char16_t* kHeight24Px = u"0.635";              // 24 pixels at 96 dpi, in cm

// Every design object's free text.
inline constexpr auto kTagRows = std::to_array<SchemaRow>({
    {u"Tag", VT_BSTR, u""},
});

// What every section reads after its tag. Report sections start 50 pixels
// high, the detail grid's rows and group sections 24 pixels.
constexpr std::array<SchemaRow, 6> SectionRows(const char16_t* height)
{
    return {{
        {u"CanGrow", VT_BOOL, u"False"},
        {u"CanShrink", VT_BOOL, u"False"},
        {u"Height", VT_R8, height},
        {u"Visible", VT_BOOL, u"True"},
        {u"BookmarkText", VT_BSTR, u""},
        {u"FormatScript", VT_BSTR, u""},
    }};
}
inline constexpr auto kReportSectionRows = SectionRows(kHeight50Px);
inline constexpr auto kGridSectionRows = SectionRows(kHeight24Px);

// What every control reads after its tag; geometry in report units.
inline constexpr auto kControlRows = std::to_array<SchemaRow>({
    {u"Name", VT_BSTR, u""},
    {u"Left", VT_R8, u"0"},
    {u"Top", VT_R8, u"0"},
    {u"Width", VT_R8, u"2.4"},
    {u"Height", VT_R8, u"0.5"},
    {u"BackStyle", VT_I4, u"2"},
    {u"BackColor", VT_UI4, kWindowColor},
    {u"ForeColor", VT_UI4, kWindowTextColor},
    {u"BorderColor", VT_UI4, u"0"},
    {u"BorderWidth", VT_R8, u"1"},
    {u"BorderStyles", VT_I4, u"0"},
    {u"Anchor", VT_I4, u"3"},
    {u"AlignColumnSide", VT_I4, u"3"},
    {u"Center", VT_I4, u"0"},
    {u"Dock", VT_I4, u"0"},
    {u"Cursor", VT_I4, u"0"},
    {u"PrintType", VT_I4, u"2"},
    {u"Visible", VT_BOOL, u"True"},
    {u"CustomDraw", VT_BOOL, u"False"},
    {u"CustomDrawScript", VT_BSTR, u""},
    {u"AlignColumn", VT_BSTR, u""},
    {u"AlignColumnEx", VT_BSTR, u""},
});

// The controls with a named child "Font".
inline constexpr auto kFontChildren = std::to_array<ChildRow>({
    {u"Font", u"Font"},
});

extern const SchemaClass kReportClass;
extern const SchemaClass kPrintOffsetClass;
extern const SchemaClass kImageListClass;
extern const SchemaClass kImageClass;
extern const SchemaClass kFontClass;

extern const SchemaClass kReportHeaderClass;
extern const SchemaClass kReportFooterClass;
extern const SchemaClass kPageHeaderClass;
extern const SchemaClass kPageFooterClass;

extern const SchemaClass kStaticBoxClass;
extern const SchemaClass kShapeBoxClass;
extern const SchemaClass kSystemVarBoxClass;
extern const SchemaClass kFieldBoxClass;
extern const SchemaClass kSummaryBoxClass;
extern const SchemaClass kRichTextBoxClass;
extern const SchemaClass kPictureBoxClass;
extern const SchemaClass kMemoBoxClass;
extern const SchemaClass kSubReportClass;
extern const SchemaClass kLineClass;
extern const SchemaClass kChartClass;
extern const SchemaClass kChartLabelClass;
extern const SchemaClass kChartValueClass;
extern const SchemaClass kBarcodeClass;

extern const SchemaClass kDetailGridClass;
extern const SchemaClass kColumnContentClass;
extern const SchemaClass kColumnTitleClass;
extern const SchemaClass kColumnClass;
extern const SchemaClass kColumnContentCellClass;
extern const SchemaClass kColumnTitleCellClass;

extern const SchemaClass kGroupClass;
extern const SchemaClass kGroupHeaderClass;
extern const SchemaClass kGroupFooterClass;

extern const SchemaClass kRecordsetClass;
extern const SchemaClass kFieldClass;
extern const SchemaClass kParameterClass;

extern const SchemaClass kCrossTabClass;

} // namespace KXEngine::Schema
