#pragma once
// The report laid out into pages: which band prints where on each page, for
// which record, and the record ranges that its summaries cover.
#include "viewer/report_model.h"

#include <vector>

namespace KXEngine {

struct PlacedBand {
    BandKind kind = BandKind::ReportHeader;
    int index = -1;   // report headers and footers: their place; group sections: the group
    int record = -1;  // the record whose fields the band prints (-1 none)
    int first = -1;   // the records its summaries cover, first to last
    int last = -1;
    int x = 0;  // grid bands: the page column's offset
    int y = 0;
    int height = 0;
    int rowNo = 0;  // content rows: the row's number on its page
    // Heights of the controls (report and group sections) that grew or
    // shrank, -1 for the others; empty when none did.
    std::vector<int> grown;
};

// The grid's part in one page column of a page: its left offset, the top of
// its top border and the bottom of its bottom border.
struct GridPart {
    int x = 0;
    int top = 0;
    int bottom = 0;
};

struct PageModel {
    std::vector<PlacedBand> bands;
    int firstRecord = -1;  // the content rows it holds
    int lastRecord = -1;
    std::vector<GridPart> gridParts;
    int gridTop = -1;  // the first grid part: top of its top border, bottom of its bottom border
    int gridBottom = -1;
};

class CPageSet {
public:
    std::vector<PageModel> pages;
    // Per group level and record: the first record of the record's run and
    // the run's number (from 1) among that level's runs.
    std::vector<std::vector<int>> runStart;
    std::vector<std::vector<int>> runOrdinal;

    int PageCount() const { return static_cast<int>(pages.size()); }
};

class CRecordTable;
class CTextResolver;

// Lays a report out into pages.
class CPageBuilder {
public:
    static void Build(const ReportModel& model, const CRecordTable& records, const CTextResolver& texts,
                      CPageSet* pages);
};

} // namespace KXEngine
