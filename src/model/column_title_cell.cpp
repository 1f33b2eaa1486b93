/*
 * Implements one cell of the grid's title tree, which is either a group with child cells or a leaf
 * tied to a column. A leaf passes its name, visibility and deletion on to its column, while a
 * group keeps its own name and is deleted itself. Child lists hold plain pointers; the row owns
 * the cells, does the layout and creates or destroys cells. Loading and saving recurse through the
 * row: a group finds the enclosing engine grid, then hands its children to the row's helpers
 * together with that grid.
 */
#include "model/column_title_cell.h"

#include "model/column.h"
#include "model/column_content.h"
#include "model/column_title.h"
#include "model/control_factory.h"
#include "model/detail_grid.h"
#include "model/report.h"
#include "model/selection_set.h"
#include "model/text_box.h"
#include "toolkit/resource_strings.h"
#include "model/design_host.h"

#include "editing/detail_grid_memento.h"
#include "editing/undo_manager.h"

namespace KXDesign {

namespace {
constexpr UINT kEnglishName = 306;
constexpr UINT kChineseName = 23010;

OLE_COLOR RowBackColor(const CDSColumnTitle* row) { return row ? row->BackColor() : OLE_COLOR(0x80000005); }

QString ClassNameOf(KXEngine::IEngineObject* object)
{
    CComBSTR name;
    if (object)
        object->get_ClassName(&name);
    return name.ToQString();
}
} // namespace

// The column argument is dropped for a group, so m_column is null there. A leaf registers itself
// with its column, which links the two both ways. Starting with the row's back colour lets the
// cell follow when the row later recolours the cells that still have its old colour. The
// constructor does not add the cell to the parent's children; the caller does that.
CDSColumnTitleCell::CDSColumnTitleCell(CDSColumnTitle* row, CDSColumnTitleCell* parent, CDSColumn* column, bool group,
                                       IDesignHost* designer)
    : CDSColumnCellBase(row, designer, RowBackColor(row)), m_group(group), m_column(group ? nullptr : column),
      m_parent(parent)
{
    if (m_column)
        m_column->SetTitleCell(this);
}

CDSColumnTitle* CDSColumnTitleCell::GetRow() const { return dynamic_cast<CDSColumnTitle*>(GetOwner()); }

KXEngine::IEngineObject* CDSColumnTitleCell::CreateEngineObject()
{
    IDesignHost* controller = GetController();
    KXEngine::IEngineReport* scratch = controller ? controller->GetScratchReport() : nullptr;
    ComPtr<KXEngine::IEngineObject> grid, row, cell;
    ComPtr<KXEngine::IEngineCollection> cells;
    // The order of the tests matters, as each one uses the pointer filled by the one before. A
    // failure at any step gives null.
    if (!(grid = EngineDetailGridOf(scratch)) ||
        FAILED(grid->GetChild(u"ColumnTitle", row.GetAddressOf())) || !row ||
        FAILED(row->GetCollection(u"Cells", cells.GetAddressOf())) || !cells ||
        FAILED(cells->Add(cell.GetAddressOf())))
        return nullptr;
    // The scratch title tree keeps the new group cell.
    return cell.Get();
}

void CDSColumnTitleCell::GetObjectPath(ObjectPath& path) const
{
    path = MakePath(PathKind::ColumnTitleCell, GetPathIndex());
}

QString CDSColumnTitleCell::GetName() const
{
    // A leaf ignores m_name even though loading fills it, so renaming the column shows here at
    // once.
    if (m_group)
        return m_name.ToQString();
    return m_column ? m_column->GetName() : QString();
}

void CDSColumnTitleCell::SetName(const QString& name)
{
    if (m_group)
        CDSColumnCellBase::SetName(name);
    else if (m_column)
        m_column->SetName(name);
}

QString CDSColumnTitleCell::GetTypeDisplayName() const { return GetTypeDisplayText(kEnglishName, kChineseName); }
QString CDSColumnTitleCell::GetTypeNameEnglish() const { return KXReuse::GetResString(kEnglishName); }
QString CDSColumnTitleCell::GetTypeNameLocal() const { return KXReuse::GetResString(kChineseName); }

void CDSColumnTitleCell::AddChildrenToExplorer(QTreeWidgetItem* item)
{
    CDSColumnCellBase::AddChildrenToExplorer(item);
    if (!m_group)
        return;
    for (CDSColumnTitleCell* child : m_children)
        child->AddToExplorer(item);
}

CDSObject* CDSColumnTitleCell::GetDeleteTarget()
{
    if (m_group)
        return this;
    return m_column;
}

void CDSColumnTitleCell::Delete()
{
    // A leaf goes with its column, the delete target.
    if (!m_group)
        return;
    // The row is looked up before the undo step is pushed, so a cell without a row leaves no empty
    // step on the undo stack.
    CDSColumnTitle* row = GetRow();
    CDSDetailGrid* grid = GetGrid();
    if (row == nullptr)
        return;
    if (IDesignHost* controller = GetController(); controller && grid) {
        // The memento has to be made while the group is still in the tree, because the next call
        // takes it out.
        if (KXUndoRedo::CUndoManager* undo = controller->GetUndoManager())
            undo->Push(std::make_unique<KXUndoRedo::CDetailGridMemento>(grid));
    }
    // This destroys the cell itself, so no member may be used after the call. The children move up
    // into the group's place.
    row->DeleteTitleCell(this, true);
}

void CDSColumnTitleCell::Select(bool addToSelection)
{
    IDesignHost* controller = GetController();
    CSelectionSet* selection = controller ? controller->GetSelectionSet() : nullptr;
    if (selection == nullptr)
        return;
    // Adding a cell that is already selected toggles it off, and returns before any column is
    // brought up.
    if (addToSelection && GetSelectionState() != kNotSelected) {
        selection->Deselect(this);
        return;
    }
    selection->SelectTitleCell(this, addToSelection);
    ShowColumn(GetFirstColumn());
}

IFont* CDSColumnTitleCell::GetDefaultFont() const
{
    const CDSColumnTitle* row = GetRow();
    return row ? row->GetFont() : nullptr;
}

int32_t CDSColumnTitleCell::GetPathIndex() const
{
    const CDSColumnTitle* row = GetRow();
    return row ? row->IndexOfCell(this) : -1;
}

bool CDSColumnTitleCell::CanHoldControlType(int16_t type, int, int) const
{
    // A cell that is not free refuses every type, since it is reserved for its inner control.
    return IsFreeCell() && type != ControlType::SummaryBox && type != ControlType::SubReport;
}

void CDSColumnTitleCell::CreateInnerControl() { EstablishInnerControl(ControlType::StaticBox, TypeCode::StaticBox); }

CDSColumn* CDSColumnTitleCell::GetFirstColumn() const
{
    const CDSColumnTitleCell* cell = this;
    // Walks down the left edge of the tree. For a group holding a group (A, B) and a leaf C, the
    // first column is A and the last is C. An empty group on that edge ends the walk with null;
    // its siblings are not tried.
    while (cell->m_group) {
        if (cell->m_children.empty())
            return nullptr;
        cell = cell->m_children.front();
    }
    return cell->m_column;
}

CDSColumn* CDSColumnTitleCell::GetLastColumn() const
{
    const CDSColumnTitleCell* cell = this;
    while (cell->m_group) {
        if (cell->m_children.empty())
            return nullptr;
        cell = cell->m_children.back();
    }
    return cell->m_column;
}

void CDSColumnTitleCell::SetVisible(bool visible)
{
    const int16_t value = visible ? 1 : 0;
    if (value == m_visible)
        return;
    // Stored before the column is told, so a call back with the same value would stop at the
    // comparison above. Hiding a group leaves its children's flags alone.
    m_visible = value;
    if (!m_group && m_column)
        m_column->SetVisible(visible);
}

void CDSColumnTitleCell::SetHeight(double units)
{
    // An unchanged height returns early and saves a layout of the whole row.
    if (units == m_height.units)
        return;
    // The report supplies the vertical scale. Without one the factor is 96 / 2.54, about 37.8.
    if (const CDSReport* report = GetReport())
        m_height.SetUnitsY(units, *report);
    else
        m_height.SetUnits(units, 96 / 2.54);
    if (CDSColumnTitle* row = GetRow()) {
        row->LayoutCells(false);
        row->update();
    }
}

void CDSColumnTitleCell::OnMetricsChanged()
{
    if (CDSColumnTitle* row = GetRow()) {
        row->LayoutCells(false);
        row->update();
    }
}

// Converts the stored height and starts no layout, unlike SetHeight.
void CDSColumnTitleCell::ConvertHeightUnits(int32_t from, int32_t to) { m_height.ConvertUnits(from, to); }

QString CDSColumnTitleCell::GetText() const
{
    const CDSTextBox* box = GetInnerTextBox();
    return box ? box->GetText() : QString();
}

void CDSColumnTitleCell::SetText(const QString& text)
{
    // The text lives in the inner text box; without one, the new text is dropped and GetText
    // answers an empty string.
    if (CDSTextBox* box = GetInnerTextBox())
        box->SetText(text);
}

// ---- load and save

ComPtr<KXEngine::IEngineObject> CDSColumnTitleCell::EngineGridOf(KXEngine::IEngineObject* engineCell)
{
    ComPtr<KXEngine::IEngineObject> object(engineCell);
    // Climbs from the cell through its parents, so it works at any nesting depth. The parent
    // pointer is fresh on each pass: if the call fails it stays null, which ends the loop with a
    // null result.
    while (object && ClassNameOf(object.Get()) != QStringLiteral("DetailGrid")) {
        ComPtr<KXEngine::IEngineObject> parent;
        object->get_Parent(parent.GetAddressOf());
        object = parent;
    }
    return object;
}

void CDSColumnTitleCell::LoadFromEngine(KXEngine::IEngineObject* engine, bool full)
{
    CDSObject::LoadFromEngine(engine, full);
    // Emptied first because GetText writes to the raw string pointer; an old string would leak.
    m_name.Empty();
    engine->GetText(u"Name", &m_name.m_str);
    LoadFontAndBackColor(engine);
    double height = 0.0;
    // If the read fails, the cell keeps its current height.
    if (SUCCEEDED(engine->GetDouble(u"Height", &height))) {
        if (const CDSReport* report = GetReport())
            m_height.SetUnitsY(height, *report);
        else
            m_height.SetUnits(height, 96 / 2.54);
    }
    VARIANT_BOOL flag = VARIANT_TRUE;
    if (SUCCEEDED(engine->GetBool(u"Visible", &flag)))
        m_visible = flag != VARIANT_FALSE ? 1 : 0;
    // Must run before the IsFreeCell tests below, which decide whether controls are loaded or
    // created.
    LoadFreeCellFlag(engine);
    // A non-free cell always gets its inner control back.
    if (full || !IsFreeCell())
        LoadCellControls(engine);
    // An engine cell that lost its inner control gets a new one.
    if (!IsFreeCell() && GetControlCount() == 0)
        CreateInnerControl();
    if (m_group && full)
        LoadChildren(engine);
}

void CDSColumnTitleCell::LoadChildren(KXEngine::IEngineObject* engine)
{
    CDSColumnTitle* row = GetRow();
    ComPtr<KXEngine::IEngineCollection> cells;
    if (row == nullptr || FAILED(engine->GetCollection(u"Cells", cells.GetAddressOf())) || !cells)
        return;
    ComPtr<KXEngine::IEngineObject> engineGrid = EngineGridOf(engine);
    // Drops pointers without destroying cells, as the row owns them.
    m_children.clear();
    LONG count = 0;
    cells->get_Count(&count);
    // The engine collection counts from 1: with a count of 3 the indexes are 1, 2 and 3. If the
    // count cannot be read it stays 0 and nothing is loaded.
    for (LONG i = 1; i <= count; ++i) {
        CComVariant index(i);
        ComPtr<KXEngine::IEngineObject> item, source;
        if (FAILED(cells->Item(&index, item.GetAddressOf())) || !item)
            continue;
        // Null means the item names a column the grid lacks, and the item is skipped. The call
        // also fills source, the engine object the child is then loaded from.
        if (CDSColumnTitleCell* child = row->MakeCellFromEngine(item.Get(), engineGrid.Get(), this, source)) {
            m_children.push_back(child);
            child->LoadWithLinks(source.Get(), true);
        }
    }
}

void CDSColumnTitleCell::SaveToEngine(KXEngine::IEngineObject* engine, bool full)
{
    CDSObject::SaveToEngine(engine, full);
    SaveFont(engine);
    engine->PutColor(u"BackColor", m_backColor);
    engine->PutDouble(u"Height", m_height.units);
    engine->PutBool(u"Visible", m_visible ? VARIANT_TRUE : VARIANT_FALSE);
    engine->PutBool(u"FreeCell", IsFreeCell() ? VARIANT_TRUE : VARIANT_FALSE);
    SaveCellControls(engine, full);
    // A leaf is done here: its name belongs to the column and it has no children.
    if (!m_group)
        return;
    // An unset name is a null pointer, so an empty string is written in its place.
    engine->PutText(u"Name", m_name.m_str ? m_name.m_str : u"");
    if (full)
        SaveChildren(engine);
}

void CDSColumnTitleCell::SaveChildren(KXEngine::IEngineObject* engine)
{
    ComPtr<KXEngine::IEngineCollection> cells;
    if (FAILED(engine->GetCollection(u"Cells", cells.GetAddressOf())) || !cells)
        return;
    ComPtr<KXEngine::IEngineObject> engineGrid = EngineGridOf(engine);
    // Children are saved in list order, which is the order in which their columns are shown.
    for (CDSColumnTitleCell* child : m_children)
        CDSColumnTitle::SaveTreeCell(child, cells.Get(), engineGrid.Get());
}

} // namespace KXDesign
