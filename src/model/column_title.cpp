/*
 * Manages the title row, whose cells form a tree: leaves belong to columns, and group cells span
 * their children. The section owns the cells in one flat list, while m_topCells and the groups'
 * child lists hold plain pointers that give the tree its shape, so a deletion has to update both.
 * The tree's depth divides the row height into levels, and the layout places children before the
 * group above them. A full load rebuilds cells and tree from the engine and then adds a leaf for
 * each column the tree left out.
 */
#include "model/column_title.h"

#include "model/column.h"
#include "model/column_content.h"
#include "model/column_title_cell.h"
#include "model/detail_grid.h"
#include "model/report.h"
#include "model/selection_set.h"
#include "toolkit/resource_strings.h"
#include "toolkit/text_layout.h"
#include "model/band_container.h"
#include "model/design_host.h"

#include <QTreeWidgetItem>

#include <algorithm>

namespace KXDesign {

namespace {
constexpr UINT kEnglishName = 316;
constexpr UINT kChineseName = 23015;

// The style before the last real change made through SetRepeatStyle, one value for the whole
// process. A load does not update it.
int32_t g_previousRepeatStyle = kRepeatNone;

OLE_COLOR GridBackColor(const CDSDetailGrid* grid) { return grid ? grid->GetBackColor() : OLE_COLOR(0x80000005); }

QString TextOf(KXEngine::IEngineObject* object, const OLECHAR* name)
{
    CComBSTR text;
    if (object)
        object->GetText(name, &text);
    return text.ToQString();
}

QString ClassNameOf(KXEngine::IEngineObject* object)
{
    CComBSTR name;
    if (object)
        object->get_ClassName(&name);
    return name.ToQString();
}

// A collection that is missing or unreadable counts as 0, which IsPlacementEntry takes as empty.
// Unlike the two helpers above, this one needs a non-null object.
LONG CountOf(KXEngine::IEngineObject* object, const OLECHAR* collection)
{
    ComPtr<KXEngine::IEngineCollection> items;
    LONG count = 0;
    if (SUCCEEDED(object->GetCollection(collection, items.GetAddressOf())) && items)
        items->get_Count(&count);
    return count;
}

// A tree entry that only names a column places that column's title cell; a
// group cell saves its controls (its inner box at least) and children there.
bool IsPlacementEntry(KXEngine::IEngineObject* entry)
{
    // Both have to be empty: an entry with two child cells but no controls is still a group.
    return CountOf(entry, u"Controls") == 0 && CountOf(entry, u"Cells") == 0;
}

// Walks depth first in child order, which gives the columns from left to right. Price, a group of
// Net and Tax, then Total yields Price, Net, Tax, Total; the group itself adds nothing.
void CollectLeaves(const CDSColumnTitle::CellList& list, std::vector<CDSColumn*>& columns)
{
    for (CDSColumnTitleCell* cell : list) {
        if (cell->IsGroup())
            CollectLeaves(cell->Children(), columns);
        else if (cell->GetOwnColumn())
            columns.push_back(cell->GetOwnColumn());
    }
}
CDSColumnTitle* TitleOf(CDSReport& report)
{
    auto* grid = dynamic_cast<CDSDetailGrid*>(report.DetailGrid());
    return grid ? grid->GetTitle() : nullptr;
}

const bool kPathsRegistered = [] {
    RegisterPathKind(
        PathKind::ColumnTitle, [](CDSReport& report, const ObjectPath&) -> CDSObject* { return TitleOf(report); },
        nullptr);
    // A created title cell is a new top-level group cell; it is not moved.
    RegisterPathKind(
        PathKind::ColumnTitleCell,
        [](CDSReport& report, const ObjectPath& path) -> CDSObject* {
            // The index refers to the section's flat list of cells and says nothing about the
            // place in the tree.
            CDSColumnTitle* row = TitleOf(report);
            return row ? row->GetCell(path.index) : nullptr;
        },
        [](CDSReport& report, const ObjectPath&) {
            if (CDSColumnTitle* row = TitleOf(report))
                row->AddTitleGroupCell();
        });
    RegisterControlPathKind(PathKind::TitleCellControl, [](CDSReport& report, const ObjectPath& path) -> CDSObject* {
        // A control's path names its cell by ownerIndex, again in the flat list.
        CDSColumnTitle* row = TitleOf(report);
        return row ? row->GetCell(path.ownerIndex) : nullptr;
    });
    return true;
}();
} // namespace

CDSColumnTitle::CDSColumnTitle(CDSDetailGrid* grid, IDesignHost* designer)
    : CDSDetailChildSectionBase(grid, designer), m_backColor(GridBackColor(grid))
{
    SetInitialHeightPixels(kGridRowInitialHeight);
}

CDSColumnTitle::~CDSColumnTitle()
{
    // The tree lists refer to the cells the section is about to destroy.
    m_topCells.clear();
}

int32_t CDSColumnTitle::PreviousRepeatStyle() { return g_previousRepeatStyle; }

KXEngine::IEngineObject* CDSColumnTitle::CreateEngineObject()
{
    IDesignHost* controller = GetController();
    KXEngine::IEngineReport* scratch = controller ? controller->GetScratchReport() : nullptr;
    ComPtr<KXEngine::IEngineObject> grid, row;
    if (!(grid = EngineDetailGridOf(scratch)) ||
        FAILED(grid->GetChild(u"ColumnTitle", row.GetAddressOf())))
        return nullptr;
    // The scratch grid keeps its row.
    return row.Get();
}

void CDSColumnTitle::GetObjectPath(ObjectPath& path) const { path = MakePath(PathKind::ColumnTitle); }

QString CDSColumnTitle::GetTypeDisplayName() const { return GetTypeDisplayText(kEnglishName, kChineseName); }
QString CDSColumnTitle::GetTypeNameEnglish() const { return KXReuse::GetResString(kEnglishName); }
QString CDSColumnTitle::GetTypeNameLocal() const { return KXReuse::GetResString(kChineseName); }

void CDSColumnTitle::AddChildrenToExplorer(QTreeWidgetItem* item)
{
    // Starts from the tree and not from the flat list, so the explorer follows the order of the
    // titles.
    for (CDSColumnTitleCell* cell : m_topCells)
        cell->AddToExplorer(item);
}

void CDSColumnTitle::AddSubtreeToObjectList(CDSColumnTitleCell* cell)
{
    // The cell comes first, then what it lists itself, then a group's child cells in order. A leaf
    // ends the recursion.
    cell->AddSelfToObjectList();
    cell->AddChildrenToObjectList();
    if (cell->IsGroup())
        for (CDSColumnTitleCell* child : cell->Children())
            AddSubtreeToObjectList(child);
}

void CDSColumnTitle::AddChildrenToObjectList()
{
    for (CDSColumnTitleCell* cell : m_topCells)
        AddSubtreeToObjectList(cell);
}

// The flag is ignored: the row goes to SelectColumnTitle in either case.
void CDSColumnTitle::Select(bool)
{
    if (IDesignHost* controller = GetController())
        if (CSelectionSet* selection = controller->GetSelectionSet())
            selection->SelectColumnTitle(this);
}

IFont* CDSColumnTitle::GetFont() const
{
    // Without a font of its own the row answers with the grid's and so follows its changes.
    if (m_font)
        return m_font.Get();
    return m_grid ? m_grid->GetFont() : nullptr;
}

void CDSColumnTitle::SetFont(IFont* font)
{
    // A null font makes the row follow the grid again.
    m_font = font;
    update();
}

// ---- cells

CDSColumnTitleCell* CDSColumnTitle::GetTitleCell(int index) const
{
    return static_cast<CDSColumnTitleCell*>(GetCell(index));
}

// Enters the cell in the section's flat list and leaves m_topCells alone. A caller that makes a
// top-level cell has to append it there, or LayoutTitleCells never reaches it.
CDSColumnTitleCell* CDSColumnTitle::AddTitleCell(CDSColumnTitleCell* parent, CDSColumn* column, bool group)
{
    auto cell = std::make_unique<CDSColumnTitleCell>(this, parent, column, group, m_designer);
    CDSColumnTitleCell* added = cell.get();
    AddCell(std::move(cell));
    return added;
}

// Deselecting and ForgetObject need a live cell, so DeleteCell comes last. The tree lists and the
// column's pointer are not touched here; DeleteTitleCell clears them beforehand.
void CDSColumnTitle::DestroyTitleCell(CDSColumnTitleCell* cell)
{
    if (IDesignHost* controller = GetController()) {
        if (cell->GetSelectionState() != kNotSelected)
            if (CSelectionSet* selection = controller->GetSelectionSet())
                selection->Deselect(cell);
        controller->ForgetObject(cell);
    }
    DeleteCell(cell);
}

// ---- the tree

int32_t CDSColumnTitle::ComputeDepth(const CellList& list, int32_t level)
{
    // The list itself is one level, even when empty, and each nested group adds another. Leaves
    // alone give 1, a group of leaves gives 2, and a group inside that group gives 3.
    const int32_t own = level + 1;
    int32_t depth = own;
    for (const CDSColumnTitleCell* cell : list)
        if (cell->IsGroup())
            depth = std::max(depth, ComputeDepth(cell->Children(), own));
    return depth;
}

// OnHeightChanged and LayoutTitleCell divide by the stored value, so a change of the tree does not
// reach them until this has run again.
void CDSColumnTitle::ComputeDepth() { m_depth = ComputeDepth(m_topCells, 0); }

// Only unlinks the cell; the section still owns it. Whatever is in the cell's child list leaves
// the tree with it, which is why DeleteTitleCell moves the children up first.
bool CDSColumnTitle::RemoveTitleCellFromTree(CellList& list, CDSColumnTitleCell* cell)
{
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (*it == cell) {
            // The iterator is no longer valid after the erase, so the search ends at once and
            // reports success to the outer calls.
            list.erase(it);
            return true;
        }
        if ((*it)->IsGroup() && RemoveTitleCellFromTree((*it)->Children(), cell))
            return true;
    }
    return false;
}

std::vector<CDSColumn*> CDSColumnTitle::LeafColumns() const
{
    std::vector<CDSColumn*> columns;
    CollectLeaves(m_topCells, columns);
    return columns;
}

QString CDSColumnTitle::NextColumnName() const
{
    // Takes the largest number in use plus one and does not fill gaps: Column1, Column2 and
    // Column7 give Column8, and a row without such names gives Column1. Names such as column9 or
    // ColumnA do not count.
    const QString prefix = QStringLiteral("Column");
    qlonglong largest = 0;
    for (int i = 0; i < GetCellCount(); ++i) {
        const QString name = GetTitleCell(i)->GetName();
        if (!name.startsWith(prefix, Qt::CaseSensitive) || name.size() == prefix.size())
            continue;
        const QStringView digits = QStringView(name).mid(prefix.size());
        // Digits are checked one by one because toLongLong would also accept a sign, as in
        // Column+5.
        if (!std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
            continue;
        bool ok = false;
        const qlonglong number = digits.toLongLong(&ok);
        // A number too large for 64 bits fails to convert and is ignored.
        if (ok)
            largest = std::max(largest, number);
    }
    return prefix + QString::number(largest + 1);
}

CDSColumnTitleCell* CDSColumnTitle::AddTitleGroupCell()
{
    // Chosen before the cell is added, so that the new cell is not among the names searched.
    const QString name = NextColumnName();
    CDSColumnTitleCell* cell = AddTitleCell(nullptr, nullptr, true);
    // The new group goes to the end of the top level, behind the existing titles.
    m_topCells.push_back(cell);
    cell->SetNewObjectName(name);
    // Made non-free before SetText, since a cell shows its text through the inner box of a
    // non-free cell.
    if (cell->IsFreeCell())
        cell->SetFreeCell(false);
    cell->SetText(name);
    if (IDesignHost* controller = GetController())
        controller->NotifyChange(kChangeChildObjects, this);
    if (m_designer) {
        m_designer->SetDirty(true);
        m_designer->SetPreviewStale(true);
    }
    return cell;
}

void CDSColumnTitle::DeleteTitleCell(CDSColumnTitleCell* cell, bool relayout)
{
    // Null and cells of another row are ignored, so the steps below work only on a cell this row
    // owns.
    if (cell == nullptr || IndexOfCell(cell) < 0)
        return;
    CDSColumnTitleCell* parent = cell->GetParentCell();
    CellList& list = parent ? parent->Children() : m_topCells;
    auto at = std::find(list.begin(), list.end(), cell);
    if (at != list.end()) {
        // The children take the cell's place, in their order, before it.
        const CellList children = cell->Children();
        // The children outlive their group, so their parent pointer has to change before the group
        // is destroyed. For a top-level group the new parent is null.
        for (CDSColumnTitleCell* child : children)
            child->SetParentCell(parent);
        // Deleting the middle group from Price, a group of Net and Tax, and Total leaves Price,
        // Net, Tax, Total. The insertion can invalidate the iterator, so the cell is searched for
        // again below and not erased through it.
        list.insert(at, children.begin(), children.end());
        // The children now belong to the list above, and the cell being removed must not name them
        // as well.
        cell->Children().clear();
    }
    RemoveTitleCellFromTree(m_topCells, cell);
    // The column's pointer is cleared only if it refers to this very cell; one that refers to
    // another cell stays.
    if (CDSColumn* column = cell->GetOwnColumn(); column && column->GetTitleCell() == cell)
        column->SetTitleCell(nullptr);
    DestroyTitleCell(cell);
    if (IDesignHost* controller = GetController())
        controller->NotifyChange(kChangeChildObjects, this);
    // With relayout off, the caller has to see to the layout after the deletion.
    if (relayout && m_grid)
        m_grid->RelayoutTitle();
    if (m_designer) {
        m_designer->SetDirty(true);
        m_designer->SetPreviewStale(true);
    }
}

// ---- layout

void CDSColumnTitle::OnHeightChanged()
{
    // Rounds the height down to a multiple of the depth, so that each level gets the same whole
    // number of pixels: 50 pixels at depth 3 become 16 times 3, which is 48. The max keeps the
    // division valid while the depth is 0.
    const int32_t depth = std::max(1, m_depth);
    const int32_t rounded = m_height.pixels / depth * depth;
    if (rounded != m_height.pixels) {
        // The report supplies the conversion when there is one; otherwise 96 pixels to the inch
        // are assumed, about 37.8 per centimetre.
        if (const CDSReport* report = GetReport())
            m_height.SetPixelsY(rounded, *report);
        else
            m_height.SetPixels(rounded, 96 / 2.54);
    }
    // Comes last so that the base class works with the rounded height.
    CDSDetailChildSectionBase::OnHeightChanged();
}

void CDSColumnTitle::LayoutCells(bool keepRelative) { LayoutTitleCells(keepRelative); }

void CDSColumnTitle::LayoutTitleCells(bool keepRelative)
{
    const GridMetrics metrics = GetGridMetrics();
    int32_t x = metrics.left;
    for (CDSColumnTitleCell* cell : m_topCells) {
        // Each top-level cell is offered the full row height. Its width is known only once it is
        // placed, so the next x is read from its rectangle.
        LayoutTitleCell(cell, m_height.pixels, x, 0, keepRelative);
        x = cell->GetRect().right + metrics.columnLine;
    }
}

void CDSColumnTitle::LayoutTitleCell(CDSColumnTitleCell* cell, int32_t height, int32_t x, int32_t top,
                                     bool keepRelative)
{
    const GridMetrics metrics = GetGridMetrics();
    // A leaf takes all the height left to it, so a leaf beside a group reaches down to the bottom
    // of the group's children.
    if (!cell->IsGroup()) {
        const CDSColumn* column = cell->GetOwnColumn();
        const int32_t width = (column ? column->GetWidthPixels() : 0) - metrics.columnLine;
        cell->SetRect(RECT{x, top, x + width, top + height - metrics.rowLine}, keepRelative);
        return;
    }
    // A group's own height counts if it is not 0; otherwise it gets an equal share. In a row 48
    // high at depth 3 that is 16, which leaves 32 for the levels below.
    const int32_t own = cell->Height().pixels != 0 ? cell->Height().pixels : m_height.pixels / std::max(1, m_depth);
    int32_t advance = 0;
    // The children are placed first because the group's width is the sum of theirs.
    for (CDSColumnTitleCell* child : cell->Children()) {
        LayoutTitleCell(child, height - own, x + advance, top + own, keepRelative);
        const RECT& rect = child->GetRect();
        // With columnLine 1 and columns 100 and 50 wide, the leaves are 99 and 49 wide and advance
        // goes to 100 and then 150. The group becomes 149 wide and ends level with its last child.
        advance += rect.right - rect.left + metrics.columnLine;
    }
    const int32_t width = advance - metrics.columnLine;
    cell->SetRect(RECT{x, top, x + width, top + own - metrics.rowLine}, keepRelative);
}

// ---- fields

void CDSColumnTitle::SetBackColor(OLE_COLOR color)
{
    if (color == m_backColor)
        return;
    // The stored colour belongs to whichever of the two rows changed last, so this replaces one
    // the content row may have left. It has to be stored before m_backColor is overwritten.
    CDSColumnContent::SetPreviousRowColor(m_backColor);
    m_backColor = color;
    SpreadBackColor(CDSColumnContent::PreviousRowColor());
}

void CDSColumnTitle::SpreadBackColor(OLE_COLOR from)
{
    for (int i = 0; i < GetCellCount(); ++i) {
        CDSBandCell* cell = GetCell(i);
        // A cell with a colour of its own does not match and keeps it.
        if (cell->BackColor() == from)
            cell->SetBackColor(m_backColor);
    }
}

void CDSColumnTitle::OnMetricsChanged()
{
    // LoadFromEngine has just restored the row's colour and stored the replaced one, so the cells
    // that had followed the row change back with it.
    SpreadBackColor(CDSColumnContent::PreviousRowColor());
    // A restored height takes effect too.
    CDSDetailChildSectionBase::OnMetricsChanged();
}

void CDSColumnTitle::SetRepeatStyle(int32_t style)
{
    // Returning early keeps the previous style from being overwritten by a call that changes
    // nothing.
    if (style == m_repeatStyle)
        return;
    const int32_t old = m_repeatStyle;
    g_previousRepeatStyle = old;
    m_repeatStyle = style;
    // In page design the band container places the title row by this setting
    // when the grid has one group.
    if (m_grid && m_grid->GetGroupCount() == 1 && IsPageView() &&
        (old == kRepeatOnGroupHeader || style == kRepeatOnGroupHeader)) {
        // Reached only when the change enters or leaves kRepeatOnGroupHeader; a switch between two
        // other styles does not move the bands.
        if (IBandContainer* container = GetBandContainer())
            container->RelayoutBands();
    }
}

// ---- load and save

CDSColumnTitleCell* CDSColumnTitle::MakeCellFromEngine(KXEngine::IEngineObject* item,
                                                       KXEngine::IEngineObject* engineGrid,
                                                       CDSColumnTitleCell* parent,
                                                       ComPtr<KXEngine::IEngineObject>& source)
{
    if (m_grid == nullptr)
        return nullptr;
    // A leaf is a column's own title cell, or an entry naming the column whose
    // title cell it places; anything else is a group cell.
    QString columnName;
    // The caller loads the new cell from source, which differs from item when item merely places a
    // column's title cell.
    ComPtr<KXEngine::IEngineObject> owner, placed;
    item->get_Parent(owner.GetAddressOf());
    const bool ownCell = owner && ClassNameOf(owner.Get()) == QStringLiteral("Column");
    // The entry's form is tested before its name, so a group that happens to bear a column's name
    // is still read as a group.
    if (!ownCell && IsPlacementEntry(item))
        placed = FindEngineColumn(engineGrid, TextOf(item, u"Name"));
    if (ownCell) {
        columnName = TextOf(owner.Get(), u"Name");
        source = item;
    } else if (placed) {
        columnName = TextOf(placed.Get(), u"Name");
        placed->GetChild(u"TitleCell", source.ReleaseAndGetAddressOf());
    } else {
        source = item;
        // An entry without controls or children whose name matches no engine column also ends up
        // here and becomes a group.
        return AddTitleCell(parent, nullptr, true);
    }
    // An entry whose column the grid lacks, or whose column has its leaf
    // already, is dropped.
    CDSColumn* column = m_grid->FindColumnByName(columnName);
    if (column == nullptr || !source || IndexOfCell(column->GetTitleCell()) >= 0)
        return nullptr;
    return AddTitleCell(parent, column, false);
}

void CDSColumnTitle::LoadFromEngine(KXEngine::IEngineObject* engine, bool full)
{
    CDSSection::LoadFromEngine(engine, full);
    const OLE_COLOR before = m_backColor;
    engine->GetColor(u"BackColor", &m_backColor);
    // The colour the load replaces is the one an undo spreads from (OnMetricsChanged).
    if (m_backColor != before)
        CDSColumnContent::SetPreviousRowColor(before);
    // Dropped before the read, so that a row for which the engine delivers no font follows the
    // grid.
    m_font.Reset();
    engine->GetFont(u"Font", m_font.GetAddressOf());
    VARIANT_BOOL flag = VARIANT_TRUE;
    if (SUCCEEDED(engine->GetBool(u"KeepTogether", &flag)))
        m_keepTogether = flag != VARIANT_FALSE ? 1 : 0;
    LONG style = kRepeatNone;
    // Assigned directly, so unlike SetRepeatStyle a load neither records the previous style nor
    // moves the bands.
    if (SUCCEEDED(engine->GetLong(u"RepeatStyle", &style)))
        m_repeatStyle = style;
    if (!full || m_grid == nullptr)
        return;
    // The order of the teardown matters: the tree's pointers go first, then the controller's
    // knowledge of the cells, then the columns' pointers, and only then the cells themselves.
    m_topCells.clear();
    if (IDesignHost* controller = GetController())
        for (const auto& cell : m_cells)
            controller->ForgetObject(cell.get());
    for (int i = 0; i < m_grid->GetColumnCount(); ++i)
        if (IndexOfCell(m_grid->GetColumn(i)->GetTitleCell()) >= 0)
            m_grid->GetColumn(i)->SetTitleCell(nullptr);
    ClearCells();
    ComPtr<KXEngine::IEngineObject> engineGrid;
    engine->get_Parent(engineGrid.GetAddressOf());
    ComPtr<KXEngine::IEngineCollection> cells;
    LONG count = 0;
    if (SUCCEEDED(engine->GetCollection(u"Cells", cells.GetAddressOf())) && cells)
        cells->get_Count(&count);
    for (LONG i = 1; i <= count; ++i) {
        CComVariant index(i);
        ComPtr<KXEngine::IEngineObject> item, source;
        if (FAILED(cells->Item(&index, item.GetAddressOf())) || !item)
            continue;
        if (CDSColumnTitleCell* cell = MakeCellFromEngine(item.Get(), engineGrid.Get(), nullptr, source)) {
            m_topCells.push_back(cell);
            // Loading from item would miss the content of a leaf that is only placed here, since
            // that is kept in the column's own title cell.
            cell->LoadWithLinks(source.Get(), true);
        }
    }
    // Every column keeps a leaf: one the tree did not place goes at the end,
    // loaded from the column's own engine title cell.
    for (int i = 0; i < m_grid->GetColumnCount(); ++i) {
        CDSColumn* column = m_grid->GetColumn(i);
        if (IndexOfCell(column->GetTitleCell()) >= 0)
            continue;
        // If the tree placed the first and third of three columns, the second gets its leaf here,
        // as the last top-level cell.
        CDSColumnTitleCell* cell = AddTitleCell(nullptr, column, false);
        m_topCells.push_back(cell);
        // The grid loaded its columns in the engine's order.
        ComPtr<KXEngine::IEngineCollection> engineColumns;
        ComPtr<KXEngine::IEngineObject> engineColumn, engineCell;
        // The grid counts columns from 0 and the engine from 1, so grid column 0 is item 1.
        CComVariant place(LONG(i + 1));
        if (engineGrid && SUCCEEDED(engineGrid->GetCollection(u"Columns", engineColumns.GetAddressOf())) &&
            engineColumns && SUCCEEDED(engineColumns->Item(&place, engineColumn.GetAddressOf())) && engineColumn &&
            SUCCEEDED(engineColumn->GetChild(u"TitleCell", engineCell.GetAddressOf())) && engineCell)
            cell->LoadWithLinks(engineCell.Get(), true);
        // The column's name fills in when the engine cell was missing or had no text, so the title
        // is not blank. A free cell is left alone.
        if (!cell->IsFreeCell() && cell->GetText().isEmpty())
            cell->SetText(column->GetName());
    }
    // Runs after the last cell is in the tree, since the layout divides the row height by this
    // depth.
    ComputeDepth();
}

void CDSColumnTitle::SaveTreeCell(CDSColumnTitleCell* cell, KXEngine::IEngineCollection* list,
                                  KXEngine::IEngineObject* engineGrid)
{
    ComPtr<KXEngine::IEngineObject> entry;
    if (FAILED(list->Add(entry.GetAddressOf())) || !entry)
        return;
    // A group is stored in its entry, whereas a leaf leaves only its name there. IsPlacementEntry
    // tells the two apart when the row is loaded again.
    if (cell->IsGroup()) {
        cell->Save(entry.Get(), true);
        return;
    }
    // A leaf's entry places its column's title cell, which holds the leaf.
    const QString name = cell->GetName();
    // utf16() points into the string's own storage, so the name is held in a local variable for
    // the call.
    entry->PutText(u"Name", reinterpret_cast<LPCOLESTR>(name.utf16()));
    // The engine grid must have its columns by now. Without a match the entry still names the
    // column, but the leaf's content is not written.
    ComPtr<KXEngine::IEngineObject> column = FindEngineColumn(engineGrid, name);
    ComPtr<KXEngine::IEngineObject> engineCell;
    if (column && SUCCEEDED(column->GetChild(u"TitleCell", engineCell.GetAddressOf())) && engineCell)
        cell->Save(engineCell.Get(), true);
}

void CDSColumnTitle::SaveToEngine(KXEngine::IEngineObject* engine, bool full)
{
    CDSSection::SaveToEngine(engine, full);
    engine->PutColor(u"BackColor", m_backColor);
    // A font equal to the grid's is left out so that the row follows the grid's.
    if (m_font && !KXReuse::IsSameFont(m_font.Get(), m_grid ? m_grid->GetFont() : nullptr))
        engine->PutFont(u"Font", m_font.Get());
    engine->PutBool(u"KeepTogether", m_keepTogether ? VARIANT_TRUE : VARIANT_FALSE);
    engine->PutLong(u"RepeatStyle", m_repeatStyle);
    // Without full only the row's own properties are written, and the engine's cells stay as they
    // are.
    if (!full)
        return;
    ComPtr<KXEngine::IEngineObject> engineGrid;
    engine->get_Parent(engineGrid.GetAddressOf());
    ComPtr<KXEngine::IEngineCollection> cells;
    if (FAILED(engine->GetCollection(u"Cells", cells.GetAddressOf())) || !cells)
        return;
    // Goes through the tree and not the flat list, because the order of the entries is what a load
    // rebuilds the titles from.
    for (CDSColumnTitleCell* cell : m_topCells)
        SaveTreeCell(cell, cells.Get(), engineGrid.Get());
}

} // namespace KXDesign
