// The engine report: its settings, page settings, scripts, print offsets,
// font, pictures and the collections that hold the rest of the report.
#include "engine/schema/schema_tables.h"

namespace KXEngine::Schema {
namespace {

// Read and written by the report object in this order.
constexpr auto kReportOwnRows = std::to_array<SchemaRow>({
    {u"Unit", VT_I4, u"1"},
    {u"BackColor", VT_UI4, kWindowColor},
    {u"AlignToGrid", VT_BOOL, u"True"},
    {u"GridColsPerUnit", VT_I2, u"5"},
    {u"GridRowsPerUnit", VT_I2, u"5"},
    {u"ShowGrid", VT_BOOL, u"True"},
    {u"Title", VT_BSTR, u""},
    {u"PageDivideCount", VT_I2, u"1"},
    {u"PageDivideSpacing", VT_R8, u"0"},
    {u"PageDivideLine", VT_BOOL, u"False"},
    {u"PrintAsDesignPaper", VT_BOOL, u"False"},
    {u"PrintToStretch", VT_BOOL, u"False"},
    {u"MonoPrint", VT_BOOL, u"False"},
    {u"SharePrintSetupOptions", VT_I4, u"0"},
    {u"ContinuePrint", VT_BOOL, u"False"},
    {u"ScriptType", VT_I4, u"1"},
    {u"StorageFormat", VT_I4, u"1"},
    {u"TextEncode", VT_I4, u"2"},
    {u"BackImage", VT_UNKNOWN, nullptr},
    {u"BackImageFile", VT_BSTR, u""},
    {u"BackImagePreview", VT_BOOL, u"False"},
    {u"Watermark", VT_UNKNOWN, nullptr},
    {u"WatermarkAlignment", VT_I4, u"3"},
    {u"WatermarkSizeMode", VT_I4, u"1"},
    // Page settings, edited as a whole by the paper settings dialog; lengths
    // in report units. A new report is A4 portrait in centimetres.
    {u"PaperName", VT_BSTR, u"A4"},
    {u"PaperKind", VT_I2, u"9"},
    {u"PaperOrientation", VT_I4, u"1"},
    {u"PaperWidth", VT_R8, u"21"},
    {u"PaperLength", VT_R8, u"29.7"},
    {u"LeftMargin", VT_R8, u"0"},
    {u"TopMargin", VT_R8, u"0"},
    {u"RightMargin", VT_R8, u"0"},
    {u"BottomMargin", VT_R8, u"0"},
    {u"ShowMoneyDigit", VT_I2, u"12"},
    {u"ShowMoneyWidth", VT_R8, u"0"},
    {u"ShowMoneyLineColor", VT_UI4, u"8421376"},    // 0x808000
    {u"ShowMoneySepLineColor", VT_UI4, u"8388736"}, // 0x800080
    {u"InitializeScript", VT_BSTR, u""},
    {u"ProcessBeginScript", VT_BSTR, u""},
    {u"ProcessEndScript", VT_BSTR, u""},
    {u"PageStartScript", VT_BSTR, u""},
    {u"PageEndScript", VT_BSTR, u""},
    {u"BeforeSortScript", VT_BSTR, u""},
    {u"ExportBeginScript", VT_BSTR, u""},
    {u"ShowPreviewWndScript", VT_BSTR, u""},
});
constexpr auto kReportRows = JoinRows(kTagRows, kReportOwnRows);

constexpr auto kReportChildren = std::to_array<ChildRow>({
    {u"Font", u"Font"},
    {u"PrintOffset", u"PrintOffset"},
    {u"ImageList", u"ImageList"},
});

// "Sections" holds ReportHeader, ReportFooter, PageHeader and PageFooter
// objects (engine section kinds 2, 3, 1 and 4). The float section has no
// object of its own: its controls live in the report's "FloatControls".
// "DetailGrid" holds at most one grid; asking the report for its grid adds
// one when there is none.
constexpr auto kReportCollections = std::to_array<CollectionRow>({
    {u"Parameters", u"Parameter"},
    {u"Sections", nullptr},
    {u"DetailGrid", u"DetailGrid"},
    {u"FloatControls", nullptr},
});

// The print offsets, in report units (not converted on a unit change).
constexpr auto kPrintOffsetRows = std::to_array<SchemaRow>({
    {u"X", VT_R8, u"0"},
    {u"Y", VT_R8, u"0"},
});

// The report's shared pictures, addressed by a 1-based image index.
constexpr auto kImageListCollections = std::to_array<CollectionRow>({
    {u"Images", u"Image"},
});

constexpr auto kImageRows = std::to_array<SchemaRow>({
    {u"Picture", VT_UNKNOWN, nullptr},
});

} // namespace

constinit const SchemaClass kReportClass{u"Report", kReportRows, kReportChildren, kReportCollections};
constinit const SchemaClass kPrintOffsetClass{u"PrintOffset", kPrintOffsetRows, {}, {}};
constinit const SchemaClass kImageListClass{u"ImageList", kTagRows, {}, kImageListCollections};
constinit const SchemaClass kImageClass{u"Image", kImageRows, {}, {}};

} // namespace KXEngine::Schema
