/*
 * Keeps one cell per column in the grid's content row, orders the cells as the title cells stand
 * from left to right, and carries row and cells to and from the engine. UpdateLayout sorts before
 * the base class lays out, so LayoutCells can walk the cells and add up column widths. A full load
 * discards the old cells, rebuilds them from the engine and then fills in a cell for each column
 * that got none, so the grid's columns have to be loaded first. Back colour changes pass through
 * one static colour shared with the title row, which lets an undo find the cells that followed the
 * row.
 */
#include "model/column_content.h"

#include "model/column.h"
#include "model/column_content_cell.h"
#include "model/column_title_cell.h"
#include "model/detail_grid.h"
#include "model/report.h"
#include "model/selection_set.h"
#include "toolkit/kx_exception.h"
#include "toolkit/resource_strings.h"
#include "toolkit/text_layout.h"
#include "model/design_host.h"

#include <QTreeWidgetItem>

#include <algorithm>
#include <climits>

namespace KXDesign {

namespace {
constexpr UINT kEnglishName = 314;
constexpr UINT kChineseName = 23014;

// One value for the whole process, written by the content row and the title row alike. Restoring a
// row's colour reaches its cells only through it, because SpreadBackColor repaints the cells that
// equal it.
OLE_COLOR g_previousRowColor = 0x80000005;

// Accepts a null grid because the constructor calls it from its initialiser list.
OLE_COLOR GridBackColor(const CDSDetailGrid* grid) { return grid ? grid->GetBackColor() : OLE_COLOR(0x80000005); }

// A null object leaves the name unset, so callers can pass on a parent or column they looked up
// without testing it.
QString EngineName(KXEngine::IEngineObject* object)
{
    CComBSTR name;
    if (object)
        object->GetText(u"Name", &name);
    return name.ToQString();
}

// An engine content cell with its column: its name, or, for a cell taken
// from the grid's column list, its position there.
struct EngineContentCell {
    ComPtr<KXEngine::IEngineObject> cell;
    QString columnName;
    // Stays -1 when the column has to be found by name; 0 or more is used directly as an index
    // into the grid's columns.
    int columnIndex = -1;
};

// The row's cells are its columns' own content cells: the row lists them when
// it has them, else they are taken from the grid's columns in column order.
std::vector<EngineContentCell> EngineContentCells(KXEngine::IEngineObject* row)
{
    std::vector<EngineContentCell> cells;
    ComPtr<KXEngine::IEngineCollection> listed;
    LONG count = 0;
    if (SUCCEEDED(row->GetCollection(u"Cells", listed.GetAddressOf())) && listed)
        listed->get_Count(&count);
    // Engine collections count from 1, so the loop includes count itself.
    for (LONG i = 1; i <= count; ++i) {
        CComVariant index(i);
        ComPtr<KXEngine::IEngineObject> cell, column;
        if (FAILED(listed->Item(&index, cell.GetAddressOf())) || !cell)
            continue;
        // A listed cell's parent is its column, which supplies the name the load searches for in
        // the grid.
        cell->get_Parent(column.GetAddressOf());
        cells.push_back({cell, EngineName(column.Get()), -1});
    }
    // The listed count decides, not the number of cells read. A row that lists cells of which none
    // can be read returns an empty result and does not turn to the columns.
    if (count > 0)
        return cells;
    ComPtr<KXEngine::IEngineObject> grid;
    ComPtr<KXEngine::IEngineCollection> columns;
    if (FAILED(row->get_Parent(grid.GetAddressOf())) || !grid ||
        FAILED(grid->GetCollection(u"Columns", columns.GetAddressOf())) || !columns)
        return cells;
    columns->get_Count(&count);
    for (LONG i = 1; i <= count; ++i) {
        CComVariant index(i);
        ComPtr<KXEngine::IEngineObject> column, cell;
        if (FAILED(columns->Item(&index, column.GetAddressOf())) || !column ||
            FAILED(column->GetChild(u"ContentCell", cell.GetAddressOf())) || !cell)
            continue;
        // Engine item 1 becomes index 0. A column that was skipped leaves a gap instead of
        // shifting the rest, so the later indexes still match the grid's columns, which were
        // loaded in the engine's order.
        cells.push_back({cell, EngineName(column.Get()), int(i - 1)});
    }
    return cells;
}
// Null when the report has no detail grid or the object there is of another class.
CDSColumnContent* ContentOf(CDSReport& report)
{
    auto* grid = dynamic_cast<CDSDetailGrid*>(report.DetailGrid());
    return grid ? grid->GetContent() : nullptr;
}

// The content row and its cells exist whenever the grid does; a path only finds them.
const bool kPathsRegistered = [] {
    // Registration runs during static initialisation, as a side effect of setting the constant.
    // The null last argument means that no create function is given, whereas the title row passes
    // one for its cells.
    RegisterPathKind(
        PathKind::ColumnContent, [](CDSReport& report, const ObjectPath&) -> CDSObject* { return ContentOf(report); },
        nullptr);
    RegisterPathKind(
        PathKind::ColumnContentCell,
        [](CDSReport& report, const ObjectPath& path) -> CDSObject* {
            // The index is the cell's present position in the row, the number IndexOfCell gives,
            // so it changes meaning when SortCells reorders the cells.
            CDSColumnContent* row = ContentOf(report);
            return row ? row->GetCell(path.index) : nullptr;
        },
        nullptr);
    RegisterControlPathKind(PathKind::ContentCellControl, [](CDSReport& report, const ObjectPath& path) -> CDSObject* {
        // Only the owning cell is found here, which is why ownerIndex is used and not index.
        CDSColumnContent* row = ContentOf(report);
        return row ? row->GetCell(path.ownerIndex) : nullptr;
    });
    return true;
}();
} // namespace

// The engine column of the engine grid whose name equals the text, letters
// A to Z compared without case; null when none.
ComPtr<KXEngine::IEngineObject> FindEngineColumn(KXEngine::IEngineObject* engineGrid, const QString& name)
{
    // A null grid, an unreadable collection and an unknown name all give null, so callers have one
    // result to test.
    ComPtr<KXEngine::IEngineCollection> columns;
    if (engineGrid == nullptr || FAILED(engineGrid->GetCollection(u"Columns", columns.GetAddressOf())) || !columns)
        return {};
    LONG count = 0;
    columns->get_Count(&count);
    for (LONG i = 1; i <= count; ++i) {
        CComVariant index(i);
        ComPtr<KXEngine::IEngineObject> column;
        if (SUCCEEDED(columns->Item(&index, column.GetAddressOf())) && column &&
            EngineName(column.Get()).compare(name, Qt::CaseInsensitive) == 0)
            return column;
    }
    return {};
}

CDSColumnContent::CDSColumnContent(CDSDetailGrid* grid, IDesignHost* designer)
    : CDSDetailChildSectionBase(grid, designer), m_alternatingBackColor(GridBackColor(grid)),
      m_backColor(GridBackColor(grid))
{
    SetInitialHeightPixels(kGridRowInitialHeight);
}

CDSColumnContent::~CDSColumnContent() = default;

OLE_COLOR CDSColumnContent::PreviousRowColor() { return g_previousRowColor; }
void CDSColumnContent::SetPreviousRowColor(OLE_COLOR color) { g_previousRowColor = color; }

KXEngine::IEngineObject* CDSColumnContent::CreateEngineObject()
{
    IDesignHost* controller = GetController();
    KXEngine::IEngineReport* scratch = controller ? controller->GetScratchReport() : nullptr;
    ComPtr<KXEngine::IEngineObject> grid, row;
    if (!(grid = EngineDetailGridOf(scratch)) ||
        FAILED(grid->GetChild(u"ColumnContent", row.GetAddressOf())))
        return nullptr;
    // The scratch grid keeps its row.
    return row.Get();
}

// No index is needed, since a grid has a single content row.
void CDSColumnContent::GetObjectPath(ObjectPath& path) const { path = MakePath(PathKind::ColumnContent); }

QString CDSColumnContent::GetTypeDisplayName() const { return GetTypeDisplayText(kEnglishName, kChineseName); }
QString CDSColumnContent::GetTypeNameEnglish() const { return KXReuse::GetResString(kEnglishName); }
QString CDSColumnContent::GetTypeNameLocal() const { return KXReuse::GetResString(kChineseName); }

void CDSColumnContent::AddChildrenToExplorer(QTreeWidgetItem* item)
{
    // The stored order is the sorted one, so the explorer lists the cells as they stand from left
    // to right after a layout.
    for (const auto& cell : m_cells)
        cell->AddToExplorer(item);
}

void CDSColumnContent::AddChildrenToObjectList()
{
    for (const auto& cell : m_cells) {
        cell->AddSelfToObjectList();
        cell->AddChildrenToObjectList();
    }
}

// The flag is ignored: the row goes to SelectColumnContent whether or not the user is adding to a
// selection.
void CDSColumnContent::Select(bool)
{
    if (IDesignHost* controller = GetController())
        if (CSelectionSet* selection = controller->GetSelectionSet())
            selection->SelectColumnContent(this);
}

IFont* CDSColumnContent::GetFont() const
{
    // Without a font of its own the row answers with the grid's, so a change of the grid's font
    // shows here without any copying.
    if (m_font)
        return m_font.Get();
    return m_grid ? m_grid->GetFont() : nullptr;
}

void CDSColumnContent::SetFont(IFont* font)
{
    // A null font removes the row's own one and makes it follow the grid again.
    m_font = font;
    update();
}

// ---- cells

CDSColumnContentCell* CDSColumnContent::GetContentCell(int index) const
{
    // The cast relies on the row holding nothing but content cells, which AddContentCell puts
    // there.
    return static_cast<CDSColumnContentCell*>(GetCell(index));
}

CDSColumnContentCell* CDSColumnContent::AddContentCell(CDSColumn* column)
{
    auto cell = std::make_unique<CDSColumnContentCell>(this, column, m_designer);
    // The plain pointer is taken before the move, which leaves the unique_ptr empty. The cell's
    // constructor has already entered it as the column's content cell.
    CDSColumnContentCell* added = cell.get();
    AddCell(std::move(cell));
    return added;
}

// Reads the title cells' rectangles, so the title row has to be laid out first. Titles with left
// edges 200, 0 and 80 put the second cell first, then the third, then the first.
void CDSColumnContent::SortCells()
{
    auto titleLeft = [](const std::unique_ptr<CDSObject>& object) {
        const auto* cell = static_cast<const CDSColumnContentCell*>(object.get());
        const CDSColumn* column = cell->GetColumn();
        const CDSColumnTitleCell* title = column ? column->GetTitleCell() : nullptr;
        // A cell without a column or title cell gets the largest key and goes behind the placed
        // ones.
        return title ? title->GetRect().left : LONG(INT_MAX);
    };
    // Stable, so cells with equal keys, such as several without title cells, do not change places
    // from one layout to the next.
    std::stable_sort(m_cells.begin(), m_cells.end(),
                     [&](const auto& a, const auto& b) { return titleLeft(a) < titleLeft(b); });
}

void CDSColumnContent::UpdateLayout()
{
    // LayoutCells places the cells in stored order, so sorting afterwards would leave rectangles
    // in the old sequence.
    SortCells();
    CDSDetailChildSectionBase::UpdateLayout();
}

void CDSColumnContent::LayoutCells(bool keepRelative)
{
    const GridMetrics metrics = GetGridMetrics();
    int32_t x = metrics.left;
    for (int i = 0; i < GetCellCount(); ++i) {
        CDSColumnContentCell* cell = GetContentCell(i);
        const CDSColumn* column = cell->GetColumn();
        const int32_t width = column ? column->GetWidthPixels() : 0;
        // A column's width includes its separator line. With left 10, columnLine 1 and widths 100
        // and 50 the cells span 10 to 109 and 110 to 159, and a third would start at 160. A cell
        // without a column leaves x where it was.
        const RECT rect{x, 0, x + width - metrics.columnLine, m_height.pixels - metrics.rowLine};
        cell->SetRect(rect, keepRelative);
        x = rect.right + metrics.columnLine;
    }
}

// ---- fields

void CDSColumnContent::SetAlternatingBackColor(OLE_COLOR color)
{
    // Unlike SetBackColor this changes no cell; the row only repaints.
    if (color == m_alternatingBackColor)
        return;
    m_alternatingBackColor = color;
    update();
}

void CDSColumnContent::SetBackColor(OLE_COLOR color)
{
    // The early return also protects the shared previous colour: storing the present colour there
    // would make a later undo miss the cells it has to change back.
    if (color == m_backColor)
        return;
    g_previousRowColor = m_backColor;
    m_backColor = color;
    SpreadBackColor(g_previousRowColor);
}

void CDSColumnContent::SpreadBackColor(OLE_COLOR from)
{
    // Only cells that still have the old row colour follow. When the row goes from white to grey,
    // white cells turn grey and a yellow one stays yellow.
    for (int i = 0; i < GetCellCount(); ++i) {
        CDSBandCell* cell = GetCell(i);
        if (cell->BackColor() == from)
            cell->SetBackColor(m_backColor);
    }
}

void CDSColumnContent::OnMetricsChanged()
{
    // By now the row has its restored colour and LoadFromEngine has stored the replaced one, so
    // the cells that had taken the replaced colour change back with the row.
    SpreadBackColor(g_previousRowColor);
    // A restored height takes effect too.
    CDSDetailChildSectionBase::OnMetricsChanged();
}

void CDSColumnContent::SetRowsPerPage(int16_t rows)
{
    // Both bounds are allowed: 0 and 200 pass, 201 throws, and a refused value leaves the field as
    // it was.
    if (rows < 0 || rows > kMaxRowsPerPage)
        throw KXReuse::CKXException(kMsgRowsPerPageRefused);
    m_rowsPerPage = rows;
}

// ---- load and save

void CDSColumnContent::LoadFromEngine(KXEngine::IEngineObject* engine, bool full)
{
    CDSSection::LoadFromEngine(engine, full);
    // The flag is preset before each read, but a field is assigned only when the read succeeds, so
    // a failed one keeps its present value.
    VARIANT_BOOL flag = VARIANT_TRUE;
    if (SUCCEEDED(engine->GetBool(u"AdjustRowHeight", &flag)))
        m_adjustRowHeight = flag != VARIANT_FALSE ? 1 : 0;
    flag = VARIANT_FALSE;
    if (SUCCEEDED(engine->GetBool(u"GrowToNextRow", &flag)))
        m_growToNextRow = flag != VARIANT_FALSE ? 1 : 0;
    engine->GetColor(u"AlternatingBackColor", &m_alternatingBackColor);
    // The colour the load replaces is the one an undo spreads from (OnMetricsChanged).
    const OLE_COLOR before = m_backColor;
    engine->GetColor(u"BackColor", &m_backColor);
    if (m_backColor != before)
        g_previousRowColor = before;
    // Dropped before the read, so that an engine row that delivers no font leaves the row
    // following the grid and not holding its former font.
    m_font.Reset();
    engine->GetFont(u"Font", m_font.GetAddressOf());
    flag = VARIANT_TRUE;
    if (SUCCEEDED(engine->GetBool(u"KeepTogether", &flag)))
        m_keepTogether = flag != VARIANT_FALSE ? 1 : 0;
    LONG value = 0;
    if (SUCCEEDED(engine->GetLong(u"RowsPerPage", &value)))
        m_rowsPerPage = int16_t(value);
    value = 0;
    if (SUCCEEDED(engine->GetLong(u"Cursor", &value)))
        m_cursor = value;
    // A load that is not full ends here and keeps the cells, along with the columns' pointers to
    // them.
    if (!full || m_grid == nullptr)
        return;
    // The controller is told while the cells still exist, so this has to come before ClearCells.
    if (IDesignHost* controller = GetController())
        for (const auto& cell : m_cells)
            controller->ForgetObject(cell.get());
    // The columns refer to cells that ClearCells is about to destroy. The IndexOfCell test limits
    // the reset to cells of this row.
    for (int i = 0; i < m_grid->GetColumnCount(); ++i)
        if (IndexOfCell(m_grid->GetColumn(i)->GetContentCell()) >= 0)
            m_grid->GetColumn(i)->SetContentCell(nullptr);
    ClearCells();
    for (const EngineContentCell& entry : EngineContentCells(engine)) {
        // A cell whose column the grid lacks (or that has a cell already) is dropped.
        const int index = entry.columnIndex >= 0 ? entry.columnIndex : m_grid->FindColumnIndexByName(entry.columnName);
        CDSColumn* column = m_grid->GetColumn(index);
        if (column == nullptr || IndexOfCell(column->GetContentCell()) >= 0)
            continue;
        // Adding the cell enters it in its column, and the test above relies on that to refuse a
        // second entry for the same column.
        AddContentCell(column)->LoadWithLinks(entry.cell.Get(), true);
    }
    // Every column keeps its content cell.
    for (int i = 0; i < m_grid->GetColumnCount(); ++i) {
        CDSColumn* column = m_grid->GetColumn(i);
        if (IndexOfCell(column->GetContentCell()) >= 0)
            continue;
        // A new cell starts free, so the usual kind has to be set. With three columns and two
        // cells read from the engine, this is reached once.
        AddContentCell(column)->SetFreeCell(false);
    }
}

void CDSColumnContent::SaveToEngine(KXEngine::IEngineObject* engine, bool full)
{
    CDSSection::SaveToEngine(engine, full);
    engine->PutBool(u"AdjustRowHeight", m_adjustRowHeight ? VARIANT_TRUE : VARIANT_FALSE);
    engine->PutBool(u"GrowToNextRow", m_growToNextRow ? VARIANT_TRUE : VARIANT_FALSE);
    engine->PutColor(u"AlternatingBackColor", m_alternatingBackColor);
    engine->PutColor(u"BackColor", m_backColor);
    // A font equal to the grid's is left out so that the row follows the grid's.
    if (m_font && !KXReuse::IsSameFont(m_font.Get(), m_grid ? m_grid->GetFont() : nullptr))
        engine->PutFont(u"Font", m_font.Get());
    engine->PutBool(u"KeepTogether", m_keepTogether ? VARIANT_TRUE : VARIANT_FALSE);
    engine->PutLong(u"RowsPerPage", m_rowsPerPage);
    engine->PutLong(u"Cursor", m_cursor);
    if (!full)
        return;
    ComPtr<KXEngine::IEngineObject> engineGrid;
    engine->get_Parent(engineGrid.GetAddressOf());
    for (int i = 0; i < GetCellCount(); ++i) {
        CDSColumnContentCell* cell = GetContentCell(i);
        // Matched by name and not by position, because the cells follow the title order, which can
        // differ from the engine's column order. The engine grid must hold its columns by now; a
        // cell without a match is passed over.
        ComPtr<KXEngine::IEngineObject> column = FindEngineColumn(engineGrid.Get(), cell->GetName());
        ComPtr<KXEngine::IEngineObject> engineCell;
        if (column && SUCCEEDED(column->GetChild(u"ContentCell", engineCell.GetAddressOf())) && engineCell)
            cell->Save(engineCell.Get(), full);
    }
}

} // namespace KXDesign
