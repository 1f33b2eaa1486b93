// The report controls of engine control types 1 to 10 and 12, one table per
// class; the chart (type 11) is in chart_schema.cpp.
#include "engine/schema/schema_tables.h"

namespace KXEngine::Schema {
namespace {

constexpr auto kCommonRows = JoinRows(kTagRows, kControlRows);

// Every text box (static, system variable, field, summary and memo boxes).
constexpr auto kTextBoxRows = std::to_array<SchemaRow>({
    {u"CanGrow", VT_BOOL, u"False"},
    {u"CanShrink", VT_BOOL, u"False"},
    {u"ShrinkFontToFit", VT_BOOL, u"False"},
    {u"EndEllipsis", VT_BOOL, u"False"},
    {u"TextAlign", VT_I4, u"33"},
    {u"WordWrap", VT_BOOL, u"False"},
    {u"ShowMoneyLabel", VT_BOOL, u"False"},
    {u"ShowMoneyLine", VT_BOOL, u"False"},
    {u"GetDisplayTextScript", VT_BSTR, u""},
});

// Type 1. `Parameter` names a report parameter.
constexpr auto kStaticBoxRows = JoinRows(kCommonRows, kTextBoxRows, std::to_array<SchemaRow>({
    {u"Text", VT_BSTR, u""},
    {u"Parameter", VT_BSTR, u""},
}));

// Type 2. `LineDirection` is the line that ShapeType 7 (Line) draws in the box.
constexpr auto kShapeBoxRows = JoinRows(kCommonRows, std::to_array<SchemaRow>({
    {u"ShapeType", VT_I4, u"4"},
    {u"PenColor", VT_UI4, u"0"},
    {u"PenStyle", VT_I4, u"0"},
    {u"PenWidth", VT_R8, u"1"},
    {u"FillColor", VT_UI4, u"0"},
    {u"FillStyle", VT_I4, u"2"},
    {u"LineDirection", VT_I4, u"2"},
    {u"CornerDx", VT_I2, u"4"},
    {u"CornerDy", VT_I2, u"4"},
}));

// Type 3.
constexpr auto kSystemVarBoxRows = JoinRows(kCommonRows, kTextBoxRows, std::to_array<SchemaRow>({
    {u"Format", VT_BSTR, u""},
    {u"SystemVar", VT_I4, u"3"},
}));

// Type 4. `DataField` names a field of the detail grid's recordset.
constexpr auto kFieldBoxRows = JoinRows(kCommonRows, kTextBoxRows, std::to_array<SchemaRow>({
    {u"DataField", VT_BSTR, u""},
}));

// Type 5. `ExtraText` is carried after RankNo and passed through unchanged;
// `DataField` is a field name or an expression.
constexpr auto kSummaryBoxRows = JoinRows(kCommonRows, kTextBoxRows, std::to_array<SchemaRow>({
    {u"Format", VT_BSTR, u""},
    {u"SummaryFun", VT_I4, u"1"},
    {u"RankNo", VT_I2, u"1"},
    {u"ExtraText", VT_BSTR, u""},
    {u"DataField", VT_BSTR, u""},
}));

// Type 6.
constexpr auto kRichTextBoxRows = JoinRows(kCommonRows, std::to_array<SchemaRow>({
    {u"CanGrow", VT_BOOL, u"False"},
    {u"CanShrink", VT_BOOL, u"False"},
    {u"DataField", VT_BSTR, u""},
    {u"RTF", VT_BSTR, u""},
}));

// Type 7. `ExtraValue` is carried by the picture control and passed through
// unchanged; `ImageIndex` counts from 1 in the report's image list, 0 means
// the box's own `Picture`.
constexpr auto kPictureBoxRows = JoinRows(kCommonRows, std::to_array<SchemaRow>({
    {u"Alignment", VT_I4, u"3"},
    {u"SizeMode", VT_I4, u"3"},
    {u"ImageIndex", VT_I2, u"0"},
    {u"Transparent", VT_BOOL, u"False"},
    {u"ExtraValue", VT_R8, u"0"},
    {u"DataField", VT_BSTR, u""},
    {u"Picture", VT_UNKNOWN, nullptr},
}));

// Type 8. `FlowTo` names a memo box of the same cell.
constexpr auto kMemoBoxRows = JoinRows(kCommonRows, kTextBoxRows, std::to_array<SchemaRow>({
    {u"Text", VT_BSTR, u""},
    {u"TextOrientation", VT_I4, u"0"},
    {u"TextAngle", VT_I2, u"0"},
    {u"CharSpacing", VT_I2, u"0"},
    {u"LnSpacing", VT_I2, u"0"},
    {u"FlowTo", VT_BSTR, u""},
}));

// Type 9. `Report` is the sub-report's own engine report (an engine object
// of class "Report", or none), held by reference: the level designed inside
// the sub-report is saved into that very report, and every engine control
// that was given it sees the change. Files and captures carry it whole.
constexpr auto kSubReportRows = JoinRows(kCommonRows, std::to_array<SchemaRow>({
    {u"CanGrow", VT_BOOL, u"True"},
    {u"CanShrink", VT_BOOL, u"False"},
    {u"ReportFile", VT_BSTR, u""},
    {u"Report", VT_UNKNOWN, nullptr},
}));

// Type 10. The end points in report units; a new line runs across the
// default box from its top-left to its bottom-right corner.
constexpr auto kLineRows = JoinRows(kCommonRows, std::to_array<SchemaRow>({
    {u"PenColor", VT_UI4, u"0"},
    {u"PenStyle", VT_I4, u"0"},
    {u"PenWidth", VT_R8, u"1"},
    {u"X1", VT_R8, u"0"},
    {u"X2", VT_R8, u"2.4"},
    {u"Y1", VT_R8, u"0"},
    {u"Y2", VT_R8, u"0.5"},
}));

// Type 12. `BarWidth` in report units, 0 fits the rectangle.
constexpr auto kBarcodeRows = JoinRows(kCommonRows, std::to_array<SchemaRow>({
    {u"BarcodeType", VT_I4, u"4"},
    {u"Direction", VT_I4, u"1"},
    {u"Alignment", VT_I4, u"2"},
    {u"CaptionPosition", VT_I4, u"3"},
    {u"BarWidth", VT_R8, u"0"},
    {u"BarRatio", VT_R8, u"2"},
    {u"CheckSum", VT_BOOL, u"False"},
    {u"Text", VT_BSTR, u""},
    {u"DataField", VT_BSTR, u""},
}));

} // namespace

constinit const SchemaClass kStaticBoxClass{u"StaticBox", kStaticBoxRows, kFontChildren, {}};
constinit const SchemaClass kShapeBoxClass{u"ShapeBox", kShapeBoxRows, {}, {}};
constinit const SchemaClass kSystemVarBoxClass{u"SystemVarBox", kSystemVarBoxRows, kFontChildren, {}};
constinit const SchemaClass kFieldBoxClass{u"FieldBox", kFieldBoxRows, kFontChildren, {}};
constinit const SchemaClass kSummaryBoxClass{u"SummaryBox", kSummaryBoxRows, kFontChildren, {}};
constinit const SchemaClass kRichTextBoxClass{u"RichTextBox", kRichTextBoxRows, {}, {}};
constinit const SchemaClass kPictureBoxClass{u"PictureBox", kPictureBoxRows, {}, {}};
constinit const SchemaClass kMemoBoxClass{u"MemoBox", kMemoBoxRows, kFontChildren, {}};
constinit const SchemaClass kSubReportClass{u"SubReport", kSubReportRows, {}, {}};
constinit const SchemaClass kLineClass{u"Line", kLineRows, {}, {}};
constinit const SchemaClass kBarcodeClass{u"Barcode", kBarcodeRows, kFontChildren, {}};

} // namespace KXEngine::Schema
