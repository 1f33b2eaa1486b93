// Laying the report out into pages: report headers on the first page, page
// header and footer on every page, the grid's title row at the top of each
// page's grid part, group headers and footers where the group values change,
// one content row per record, report footers at the end.
#include "viewer/page_set.h"

#include "platform/gdi/gdi.h"
#include "toolkit/module_state.h"
#include "toolkit/text_layout.h"
#include "viewer/print_document.h"
#include "viewer/record_table.h"
#include "viewer/text_resolver.h"

#include <algorithm>
#include <map>

namespace KXEngine {

namespace {

using namespace KXPlatform;

// These five types get their height from text; type 9, a sub-report, is measured separately in
// WantedHeight.
bool IsTextBox(LONG type) { return type == 1 || type == 3 || type == 4 || type == 5 || type == 8; }

// The fonts text is measured with, made once per font of the report.
class FontCache {
public:
    FontCache() = default;
    // Copying is off because two caches holding the same handles would each delete them.
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;
    ~FontCache()
    {
        for (const auto& [font, handle] : m_fonts)
            DeleteObject(handle);
    }
    HFONT Get(IFont* font)
    {
        // Without a font the caller measures with whatever font the device context already has
        // selected.
        if (!font)
            return nullptr;
        // The key is the bare pointer and holds no reference, so the report model must outlive the
        // cache. Two font objects with equal settings get a handle each.
        auto found = m_fonts.find(font);
        if (found == m_fonts.end())
            found = m_fonts.emplace(font, CreateFontFromIFont(font)).first;
        return found->second;
    }

private:
    std::map<IFont*, HFONT> m_fonts;
};

// The height a growing text box needs for its text at its width.
int MeasureHeight(const ControlModel& c, const QString& text, FontCache& fonts)
{
    HDC dc = KXReuse::CModuleState::Instance().MeasuringDC();
    // A result of 0 lets a box that may shrink collapse completely when it has no text.
    if (!dc || text.isEmpty())
        return 0;
    HFONT font = fonts.Get(c.font.Get());
    HFONT previous = font ? SelectObject(dc, font) : nullptr;
    // The 3 pixels are the painter's text inset, 2 on the left and 1 on the right, so a box 100
    // wide is measured at 97. Changing PaintText's inset means changing this too, or lines wrap
    // differently on paper than in the measurement. The floor of 1 keeps a very narrow box from
    // giving a zero or negative width.
    const int width = std::max(1, int(c.bounds.right - c.bounds.left) - 3);
    const SIZE size = KXReuse::MeasureTextBlock(dc, reinterpret_cast<const WCHAR*>(text.utf16()), int(text.size()),
                                                c.wordWrap, false, width);
    // The font must not stay selected in the shared device context, because the cache deletes its
    // handles when the builder goes away.
    if (font)
        SelectObject(dc, previous);
    // One pixel above and one below the text, again matching the painter's inset.
    return size.cy + 2;
}

// Builds the pages one after another in m_page, with m_y as the top of the next band. Reserve
// decides whether a band needs a new column or page, Put then appends it and moves m_y down, and
// FinishPage hands the page to m_out. One object serves one Run.
class Builder {
public:
    Builder(const ReportModel& model, const CRecordTable& records, const CTextResolver& texts, CPageSet* out)
        : m_model(model), m_records(records), m_texts(texts), m_out(out)
    {
    }

    void Run()
    {
        BuildRuns();
        StartPage();
        for (size_t i = 0; i < m_model.reportHeaders.size(); ++i) {
            const BandModel& band = m_model.reportHeaders[i];
            // The current record is the first one, and the range covers the whole table for
            // summaries. With no records the range is 0 to -1.
            PlaceSection(band, BandKind::ReportHeader, int(i), 0, 0, m_records.RowCount() - 1);
        }
        if (m_model.grid.present)
            PlaceGrid();
        for (size_t i = 0; i < m_model.reportFooters.size(); ++i) {
            const BandModel& band = m_model.reportFooters[i];
            // Footers stand on the last record, which is -1 for an empty table, but summarise the
            // same full range as the headers.
            PlaceSection(band, BandKind::ReportFooter, int(i), m_records.RowCount() - 1, 0, m_records.RowCount() - 1);
        }
        // The page in progress is stored unconditionally, so even an empty report gets one page.
        FinishPage();
    }

private:
    // Group runs per level: a run goes on while the values of its level's
    // fields and of every outer level's fields stay the same.
    void BuildRuns()
    {
        const int n = m_records.RowCount();
        const size_t levels = m_model.grid.groups.size();
        m_out->runStart.assign(levels, std::vector<int>(size_t(n), 0));
        m_out->runOrdinal.assign(levels, std::vector<int>(size_t(n), 0));
        m_changeLevel.assign(size_t(n), int(levels));
        for (int r = 0; r < n; ++r) {
            // The outermost level whose values differ from the record before; levels means no
            // change. Take two levels with records (A,x), (A,y), (B,y): changed becomes 0, 1, 0.
            // The third record starts a new inner run although y repeats, because the outer value
            // changed.
            int changed = r == 0 ? 0 : int(levels);
            for (size_t g = 0; g < levels && r > 0 && changed == int(levels); ++g) {
                for (int field : m_model.grid.groups[g].byFieldIndexes) {
                    // Values are compared as text, so two values that print alike belong to the
                    // same run.
                    if (m_records.Value(r, field).toString() != m_records.Value(r - 1, field).toString()) {
                        changed = int(g);
                        break;
                    }
                }
            }
            m_changeLevel[size_t(r)] = changed;
            for (size_t g = 0; g < levels; ++g) {
                if (int(g) >= changed) {
                    m_out->runStart[g][size_t(r)] = r;
                    // Ordinals start at 1 and count through the whole report, without restarting
                    // inside an outer group. In the example above the inner level gets 1, 2, 3 and
                    // the outer one 1, 1, 2.
                    m_out->runOrdinal[g][size_t(r)] = r == 0 ? 1 : m_out->runOrdinal[g][size_t(r - 1)] + 1;
                } else {
                    m_out->runStart[g][size_t(r)] = m_out->runStart[g][size_t(r - 1)];
                    m_out->runOrdinal[g][size_t(r)] = m_out->runOrdinal[g][size_t(r - 1)];
                }
            }
        }
        // The last record of each run, for the headers' summaries.
        m_runEnd.assign(levels, std::vector<int>(size_t(n), n - 1));
        for (size_t g = 0; g < levels; ++g) {
            // Walks backwards so that each record can take over the end of the record after it,
            // unless that one starts a new run. The last record keeps the preset n - 1. The
            // example gives 1, 1, 2 for the outer level.
            for (int r = n - 2; r >= 0; --r)
                m_runEnd[g][size_t(r)] = m_changeLevel[size_t(r + 1)] <= int(g) ? r : m_runEnd[g][size_t(r + 1)];
        }
    }

    int PageFooterHeight() const
    {
        return m_model.pageFooter && m_model.pageFooter->visible ? m_model.pageFooter->height : 0;
    }
    // The lowest y a band may reach. Inside the grid it also leaves room for the bottom border
    // that CloseGridPart adds, so the result depends on m_inGrid.
    int Bottom() const { return m_model.ContentBottom() - PageFooterHeight() - (m_inGrid ? m_model.grid.borderBottom : 0); }

    // Whether the page holds more than what every page starts with.
    bool HasBody() const { return m_page.bands.size() > m_startBands; }

    int ColumnX() const { return m_pageColumn * (m_model.grid.pageColumnWidth + m_model.grid.pageColumnSpacing); }

    // Resets what belongs to a single page. m_inGrid, m_openGroups and m_groupFirst carry over,
    // which is how a page begun in the middle of the grid reopens its part with the right headers.
    void StartPage()
    {
        m_page = PageModel();
        m_y = m_model.ContentTop();
        m_rowNo = 0;
        m_pageColumn = 0;
        m_partsBottom = 0;
        if (m_model.pageHeader && m_model.pageHeader->visible) {
            PlacedBand band;
            band.kind = BandKind::PageHeader;
            band.y = m_y;
            band.height = m_model.pageHeader->height;
            m_page.bands.push_back(band);
            m_y += band.height;
        }
        // Report headers that repeat on every page follow the page header.
        if (!m_out->pages.empty()) {
            // The first page is skipped because Run places the report headers there itself. The
            // repeated copies take their design height.
            for (size_t i = 0; i < m_model.reportHeaders.size(); ++i) {
                const BandModel& band = m_model.reportHeaders[i];
                if (band.visible && band.repeatOnPage)
                    Put(BandKind::ReportHeader, int(i), 0, 0, m_records.RowCount() - 1, band.height, {});
            }
        }
        // Counted before the grid part opens and again after it, so that the title row and
        // repeated group headers do not pass for body. Otherwise Reserve could see a body on a
        // fresh page and break again.
        m_startBands = m_page.bands.size();
        if (m_inGrid) {
            OpenGridPart();
            m_startBands = m_page.bands.size();
        }
        m_columnBands = m_page.bands.size();
    }

    // The next page column of the page, below the same top.
    void NextPageColumn()
    {
        // The row has to stretch before the part closes, since closing adds the border to m_y and
        // fixes the part's bottom. m_rowNo is not reset, so row numbers run on through the page's
        // columns.
        if (m_model.grid.growToBottom)
            GrowLastRow(0);
        CloseGridPart();
        ++m_pageColumn;
        m_y = m_partTop;
        OpenGridPart();
        m_columnBands = m_page.bands.size();
    }

    // The last row stretches to the bottom, less the room keep leaves.
    void GrowLastRow(int keep)
    {
        // A blank row, a group footer or a title row at the end is left as it is; just a row with
        // a record stretches.
        if (m_page.bands.empty() || m_page.bands.back().kind != BandKind::ContentRow || m_page.bands.back().record < 0)
            return;
        // With the bottom at 1000, 40 to keep and m_y at 930, the row grows by 30.
        const int grow = Bottom() - keep - m_y;
        if (grow > 0) {
            m_page.bands.back().height += grow;
            m_y += grow;
        }
    }

    // The order matters: blank rows and stretching need the open part, closing it settles the
    // grid's bottom, and the page sections get their records once the page's rows are known.
    void FinishPage()
    {
        if (m_inGrid) {
            if (m_model.grid.appendBlankRow)
                AppendBlankRows(0);
            // Once a blank row has been appended it is the last band, so this has an effect just
            // when no blank row fitted.
            if (m_model.grid.growToBottom)
                GrowLastRow(0);
            CloseGridPart();
        }
        if (m_model.pageFooter && m_model.pageFooter->visible) {
            PlacedBand band;
            band.kind = BandKind::PageFooter;
            // Placed from the bottom edge, not from m_y; Bottom() has kept this strip free.
            band.y = m_model.ContentBottom() - m_model.pageFooter->height;
            band.height = m_model.pageFooter->height;
            m_page.bands.push_back(band);
        }
        // Page sections print the records of their own page.
        for (PlacedBand& band : m_page.bands) {
            if (band.kind == BandKind::PageHeader || band.kind == BandKind::PageFooter) {
                band.first = m_page.firstRecord;
                band.last = m_page.lastRecord;
                // The header shows the first record of its page, the footer the last.
                band.record = band.kind == BandKind::PageHeader ? m_page.firstRecord : m_page.lastRecord;
            }
        }
        // The number of stored pages is also the page counter: GrownHeight and ContentRowHeight
        // derive the current page number from it, and StartPage recognises the first page by it.
        m_out->pages.push_back(std::move(m_page));
        m_page = PageModel();
    }

    void NewPage()
    {
        FinishPage();
        StartPage();
    }

    // A grid part opens with the top border, the title row and the headers
    // of the open groups that repeat on every page.
    void OpenGridPart()
    {
        m_partTop = m_y;
        m_partOpen = true;
        m_y += m_model.grid.borderTop;
        const BandModel& title = m_model.grid.titleRow;
        // Index and record -1 mark a band that belongs to no group and no record.
        if (title.visible && title.height > 0)
            Put(BandKind::TitleRow, -1, -1, -1, -1, title.height, {});
        // The levels below m_openGroups are open, outermost first. A repeated header gets the
        // first record of its group, so it shows the same values and summaries as the original.
        for (size_t g = 0; g < m_openGroups; ++g) {
            const BandModel& header = m_model.grid.groups[g].header;
            if (header.visible && header.repeatOnPage)
                Put(BandKind::GroupHeader, int(g), m_groupFirst[g], m_groupFirst[g], m_runEnd[g][size_t(m_groupFirst[g])],
                    header.height, {});
        }
    }

    void CloseGridPart()
    {
        // Lets a second close pass without storing the part twice.
        if (!m_partOpen)
            return;
        m_partOpen = false;
        m_y += m_model.grid.borderBottom;
        m_page.gridParts.push_back(GridPart{ColumnX(), m_partTop, m_y});
        // gridTop and gridBottom describe the page's first part; parts in further page columns are
        // found in gridParts alone.
        if (m_page.gridTop < 0) {
            m_page.gridTop = m_partTop;
            m_page.gridBottom = m_y;
        }
        m_partsBottom = std::max(m_partsBottom, m_y);
    }

    // Blank content rows down to the room that keep leaves at the bottom.
    void AppendBlankRows(int keep)
    {
        const int height = m_model.grid.contentRow.height;
        // A height of zero would loop forever, hence the test. With m_y 900, rows of 20, 30 to
        // keep and the bottom at 1000, three rows fit and m_y ends at 960.
        while (height > 0 && m_y + height + keep <= Bottom())
            Put(BandKind::ContentRow, -1, -1, -1, -1, height, {});
    }

    // Places the band without checking for room; where a break may be needed, callers go through
    // Reserve first.
    void Put(BandKind kind, int index, int record, int first, int last, int height, std::vector<int> grown)
    {
        PlacedBand band;
        band.kind = kind;
        band.index = index;
        band.record = record;
        band.first = first;
        band.last = last;
        band.x = m_inGrid ? ColumnX() : 0;
        band.y = m_y;
        band.height = height;
        band.grown = std::move(grown);
        // Blank rows pass -1, so they take no row number and do not widen the page's record range.
        if (kind == BandKind::ContentRow && record >= 0) {
            band.rowNo = ++m_rowNo;
            if (m_page.firstRecord < 0)
                m_page.firstRecord = record;
            m_page.lastRecord = record;
        }
        m_page.bands.push_back(std::move(band));
        m_y += height;
    }

    // Makes room for a band of the height: a new page when it does not fit
    // below what the page already holds.
    void Reserve(int height)
    {
        // A break requested earlier takes effect when the next band asks for room, so a break
        // after the last band leaves no empty page behind. On a page without body it is dropped,
        // as the band already starts at the top.
        if (m_breakPending) {
            m_breakPending = false;
            if (HasBody()) {
                NewPage();
                return;
            }
        }
        // The body test stops endless breaking: a band taller than the page goes onto a fresh page
        // and is placed there although it does not fit.
        if (m_y + height > Bottom() && HasBody()) {
            // A column that is still empty would offer the same room again next door, so the band
            // goes to a new page instead. With two page columns the first overflow leads to column
            // 1, the next to a new page.
            const bool columnHasBody = m_page.bands.size() > m_columnBands;
            if (m_inGrid && m_pageColumn + 1 < m_model.grid.pageColumns && columnHasBody)
                NextPageColumn();
            else
                NewPage();
        }
    }

    // The height a growing box needs: its text's, or its sub-report's.
    int WantedHeight(const ControlModel& c, const PlacedBand& probe, const PrintPosition& at) const
    {
        if (c.type == 9)
            return c.nested ? c.nested->ContentHeight() : 0;
        return MeasureHeight(c, m_texts.DisplayText(c, probe, at), m_fonts);
    }

    // The band's height with its growing and shrinking boxes, and their
    // heights (-1 for a box that keeps its own). A box grows to what its
    // text or sub-report needs in a band that can grow, and a text box
    // shrinks to its text in a band that can shrink; such a band then ends
    // below its lowest box.
    int GrownHeight(const BandModel& band, int record, int first, int last, std::vector<int>* grown)
    {
        // Rigid bands leave grown empty, which the painter reads as every box keeping its own
        // height.
        const int height = band.height;
        if (!band.canGrow && !band.canShrink)
            return height;
        PlacedBand probe;
        probe.record = record;
        probe.first = first;
        probe.last = last;
        // The page number is that of the page being built. The total is given as 0 and the page as
        // null, because neither is known until the layout is done.
        const PrintPosition at{int(m_out->pages.size()) + 1, 0, nullptr};
        int growth = 0;
        bool shrunk = false;
        for (size_t i = 0; i < band.cell.controls.size(); ++i) {
            const ControlModel& c = band.cell.controls[i];
            const bool grows = band.canGrow && c.canGrow && (IsTextBox(c.type) || c.type == 9);
            const bool shrinks = band.canShrink && c.canShrink && IsTextBox(c.type);
            if (!grows && !shrinks)
                continue;
            const int wanted = WantedHeight(c, probe, at);
            const int own = c.bounds.bottom - c.bounds.top;
            if ((grows && wanted > own) || (shrinks && wanted < own)) {
                // The list is sized at the first box that changes, so it stays empty when none
                // does.
                grown->resize(band.cell.controls.size(), -1);
                (*grown)[i] = wanted;
                // What counts is how far the box passes the band's lower edge. A box at 50 that
                // needs 60 in a band of 100 adds 10; one at 20 that needs 60 adds nothing.
                growth = std::max(growth, int(c.bounds.top) + wanted - band.height);
                shrunk = shrunk || wanted < own;
            }
        }
        // Growth wins: once a box passes the lower edge, another box's shrinking no longer
        // shortens the band.
        if (!band.canShrink || !shrunk || growth > 0)
            return height + std::max(0, growth);
        // Shrunk: the band ends below the lowest box as it now stands.
        int bottom = 0;
        for (size_t i = 0; i < band.cell.controls.size(); ++i) {
            const ControlModel& c = band.cell.controls[i];
            if (!c.visible)
                continue;
            const int boxHeight = i < grown->size() && (*grown)[i] >= 0 ? (*grown)[i] : int(c.bounds.bottom - c.bounds.top);
            bottom = std::max(bottom, int(c.bounds.top) + boxHeight);
        }
        // A band of 60 with one box shrunk to 0..15 and another at 20..30 ends at 30. The design
        // height is the upper limit.
        return std::min(height, bottom);
    }

    void PlaceSection(const BandModel& band, BandKind kind, int index, int record, int first, int last)
    {
        if (!band.visible)
            return;
        // 2 breaks before the band, 3 after it, 4 on both sides. The flag set here is used up by
        // the Reserve below, the one set at the end by the next band.
        if (band.newPage == 2 || band.newPage == 4)
            m_breakPending = true;
        std::vector<int> grown;
        const int height = GrownHeight(band, record, first, last, &grown);
        if (band.printAtBottom) {
            Reserve(height);
            // Comes after Reserve, which may have moved m_y to another page. The maximum keeps the
            // band from sliding up over what is already placed.
            m_y = std::max(m_y, Bottom() - height);
        } else {
            Reserve(height);
        }
        Put(kind, index, record, first, last, height, std::move(grown));
        if (band.newPage == 3 || band.newPage == 4)
            m_breakPending = true;
    }

    // Rows can grow but do not shrink. The canGrow of the column's cell decides, not that of its
    // boxes.
    int ContentRowHeight(int record) const
    {
        const GridModel& g = m_model.grid;
        int height = g.contentRow.height;
        PlacedBand probe;
        probe.kind = BandKind::ContentRow;
        probe.record = probe.first = probe.last = record;
        const PrintPosition at{int(m_out->pages.size()) + 1, 0, nullptr};
        for (const ColumnModel& column : g.columns) {
            if (!column.content.canGrow)
                continue;
            for (const ControlModel& c : column.content.controls) {
                if (!IsTextBox(c.type) && c.type != 9)
                    continue;
                const int wanted = WantedHeight(c, probe, at);
                // The painter takes rowLine off the band for the line under the row, so it is
                // added here: a box at 2 with 30 of text and a line of 1 needs 33.
                height = std::max(height, int(c.bounds.top) + wanted + g.rowLine);
            }
        }
        return height;
    }

    void PlaceGrid()
    {
        const GridModel& g = m_model.grid;
        const int n = m_records.RowCount();
        const int levels = int(g.groups.size());
        m_groupFirst.assign(size_t(levels), 0);
        // Asks for the border, title and one row together, so that the grid does not open with its
        // title alone at the foot of a page. It runs before m_inGrid is set; otherwise a new page
        // would open a grid part of its own and the call below a second one.
        Reserve(g.borderTop + g.titleRow.height + g.contentRow.height);
        m_inGrid = true;
        OpenGridPart();
        // Bands above the grid stop counting as body from here on.
        m_startBands = m_page.bands.size();
        m_columnBands = m_startBands;
        for (int r = 0; r < n; ++r) {
            const int changed = m_changeLevel[size_t(r)];
            if (r > 0) {
                // Finished groups close from the inside out, on the last record they contain,
                // before the new ones open from the outside in. With three levels and a change at
                // level 1 this gives footers 2, 1, then headers 1, 2.
                for (int level = levels - 1; level >= changed; --level)
                    PlaceGroupSection(level, false, r - 1);
            }
            for (int level = changed; level < levels; ++level) {
                // The first record is left out so that the grid's first group stays where the grid
                // began.
                if (r > 0 && g.groups[size_t(level)].pageGroup)
                    m_breakPending = true;
                m_groupFirst[size_t(level)] = r;
                m_openGroups = size_t(level) + 1;
                PlaceGroupSection(level, true, r);
                // With this bit set the titles also appear below each innermost group header.
                if (level == levels - 1 && (g.repeatStyle & 8) && g.titleRow.visible && g.titleRow.height > 0) {
                    Reserve(g.titleRow.height);
                    Put(BandKind::TitleRow, -1, -1, -1, -1, g.titleRow.height, {});
                }
            }
            m_openGroups = size_t(levels);
            const int height = ContentRowHeight(r);
            Reserve(height);
            Put(BandKind::ContentRow, -1, r, r, r, height, {});
            // m_rowNo counts the records on the page in all its columns. The break takes effect at
            // the next band, whatever its kind.
            if (g.rowsPerPage > 0 && m_rowNo >= g.rowsPerPage)
                m_breakPending = true;
        }
        // Room for the closing footers, at design height, so that filling up the page does not
        // push them to the next one.
        int footers = 0;
        for (const GroupModel& group : g.groups)
            footers += group.footer.visible ? group.footer.height : 0;
        if (g.appendBlankRow && !g.appendBlankRowAtLast && n > 0)
            AppendBlankRows(footers);
        if (g.growToBottom)
            GrowLastRow(footers);
        for (int level = levels - 1; level >= 0 && n > 0; --level) {
            // The level being closed no longer counts as open, so a page break at its footer does
            // not repeat its header.
            m_openGroups = size_t(level);
            PlaceGroupSection(level, false, n - 1);
        }
        if (g.appendBlankRow && (g.appendBlankRowAtLast || n == 0))
            AppendBlankRows(0);
        m_openGroups = 0;
        CloseGridPart();
        // Cleared after the part is closed; later bands then sit at x 0 and Bottom() no longer
        // sets the border aside.
        m_inGrid = false;
        // What follows the grid goes below its tallest page column.
        m_y = std::max(m_y, m_partsBottom);
    }

    void PlaceGroupSection(int level, bool header, int record)
    {
        const GroupModel& group = m_model.grid.groups[size_t(level)];
        const BandModel& band = header ? group.header : group.footer;
        // Any record of a run finds its bounds, so headers pass their first record and footers
        // their last.
        const int first = m_out->runStart[size_t(level)][size_t(record)];
        const int last = m_runEnd[size_t(level)][size_t(record)];
        if (!band.visible)
            return;
        if (band.newPage == 2 || band.newPage == 4)
            m_breakPending = true;
        std::vector<int> grown;
        const int height = GrownHeight(band, record, first, last, &grown);
        int needed = height;
        if (header && group.keepTogether == 2)
            needed += m_model.grid.contentRow.height;
        // The whole group at design heights: a header of 20, five rows of 15 and a footer of 18
        // ask for 113.
        if (header && group.keepTogether == 3)
            needed += (last - first + 1) * m_model.grid.contentRow.height + group.footer.height;
        // Keeping together is given up when the whole does not fit on any page.
        if (needed > Bottom() - m_model.ContentTop())
            needed = height;
        Reserve(needed);
        if (!header && band.printAtBottom)
            m_y = std::max(m_y, Bottom() - height);
        Put(header ? BandKind::GroupHeader : BandKind::GroupFooter, level, record, first, last, height,
            std::move(grown));
        // A footer set at the bottom leaves no room below, so whatever follows starts a new page.
        if (band.newPage == 3 || band.newPage == 4 || (!header && band.printAtBottom))
            m_breakPending = true;
    }

    const ReportModel& m_model;
    const CRecordTable& m_records;
    const CTextResolver& m_texts;
    CPageSet* m_out;
    // Mutable because the const measuring methods add fonts while they work.
    mutable FontCache m_fonts;
    PageModel m_page;
    int m_y = 0;
    int m_rowNo = 0;
    size_t m_startBands = 0;
    size_t m_columnBands = 0;
    int m_pageColumn = 0;
    int m_partTop = 0;
    int m_partsBottom = 0;
    bool m_partOpen = false;
    // Stays set across page breaks, unlike m_partOpen, which follows each single part.
    bool m_inGrid = false;
    bool m_breakPending = false;
    size_t m_openGroups = 0;
    std::vector<int> m_groupFirst;
    std::vector<int> m_changeLevel;
    std::vector<std::vector<int>> m_runEnd;
};

} // namespace

void CPageBuilder::Build(const ReportModel& model, const CRecordTable& records, const CTextResolver& texts,
                         CPageSet* pages)
{
    *pages = CPageSet();
    // The set has to be empty at this point, since the builder tells the first page by it.
    Builder(model, records, texts, pages).Run();
}

} // namespace KXEngine
