// The report-level sections. Each engine section is also the engine object of
// its single band cell: the cell's back colour, font and controls live here.
#include "engine/schema/schema_tables.h"

namespace KXEngine::Schema {
namespace {

// The section cell; a new cell takes the report's back colour.
constexpr auto kSectionCellRows = std::to_array<SchemaRow>({
    {u"BackColor", VT_UI4, kWindowColor},
});

constexpr auto kReportHeaderOwnRows = std::to_array<SchemaRow>({
    {u"Name", VT_BSTR, u""},
    {u"KeepTogether", VT_BOOL, u"True"},
    {u"NewPage", VT_I4, u"1"},
    {u"RepeatOnPage", VT_BOOL, u"False"},
});

constexpr auto kReportFooterOwnRows = std::to_array<SchemaRow>({
    {u"Name", VT_BSTR, u""},
    {u"KeepTogether", VT_BOOL, u"True"},
    {u"NewPage", VT_I4, u"1"},
    {u"PrintAtBottom", VT_BOOL, u"False"},
    {u"RepeatOnPage", VT_BOOL, u"False"},
});

// Page header and footer have no name of their own.
constexpr auto kPageSectionRows = JoinRows(kTagRows, kReportSectionRows, kSectionCellRows);
constexpr auto kReportHeaderRows = JoinRows(kPageSectionRows, kReportHeaderOwnRows);
constexpr auto kReportFooterRows = JoinRows(kPageSectionRows, kReportFooterOwnRows);

constexpr auto kSectionChildren = std::to_array<ChildRow>({
    {u"Font", u"Font"},
});

// The cell's controls, of mixed classes (engine control types 1 to 12).
constexpr auto kSectionCollections = std::to_array<CollectionRow>({
    {u"Controls", nullptr},
});

} // namespace

constinit const SchemaClass kReportHeaderClass{u"ReportHeader", kReportHeaderRows, kSectionChildren,
                                               kSectionCollections};
constinit const SchemaClass kReportFooterClass{u"ReportFooter", kReportFooterRows, kSectionChildren,
                                               kSectionCollections};
constinit const SchemaClass kPageHeaderClass{u"PageHeader", kPageSectionRows, kSectionChildren,
                                             kSectionCollections};
constinit const SchemaClass kPageFooterClass{u"PageFooter", kPageSectionRows, kSectionChildren,
                                             kSectionCollections};

} // namespace KXEngine::Schema
