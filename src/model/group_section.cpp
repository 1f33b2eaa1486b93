/*
 * Gives group headers and footers their shared behaviour: name and index from the group, layout of
 * the single cell, selection, and loading and saving. The derived constructors add the cell, so
 * code here reaches it through GetSectionCell and copes with null. The section and its cell use
 * one engine object, which is passed on to the cell after the section's own properties. The State
 * functions work out from a selection whether printing options can be edited.
 */
#include "model/group_section.h"

#include "model/column.h"
#include "model/detail_grid.h"
#include "model/group.h"
#include "model/group_header.h"
#include "model/group_section_cell.h"
#include "model/report.h"
#include "model/selection_set.h"
#include "model/design_host.h"

namespace KXDesign {

namespace {

constexpr int32_t kStateEditable = 0;
constexpr int32_t kStateReadOnly = 2;

bool AnyInPageGroup(const std::vector<CDSObject*>& selected)
{
    // Objects other than group sections are passed over, so an empty or unrelated selection gives
    // false. One section in a page group is enough for true.
    for (CDSObject* object : selected)
        if (const auto* section = dynamic_cast<const CDSGroupSection*>(object))
            if (const CDSGroup* group = section->GetGroup(); group && group->GetPageGroup())
                return true;
    return false;
}

// Whether a selected header has OccupyColumn equal to the value.
bool AnyHeaderWithOccupy(const std::vector<CDSObject*>& selected, bool occupy)
{
    // Tests the stored OccupyColumn flag, not IsOccupyingColumns; callers check for page groups
    // separately. Footers have no such flag and do not count.
    for (CDSObject* object : selected)
        if (const auto* header = dynamic_cast<const CDSGroupHeader*>(object))
            if (header->GetOccupyColumn() == occupy)
                return true;
    return false;
}

} // namespace

int32_t StateNotPageGroup(const std::vector<CDSObject*>& selected)
{
    return AnyInPageGroup(selected) ? kStateReadOnly : kStateEditable;
}

// One header without OccupyColumn makes the whole selection read-only. With one header set and one
// not, both this function and StateNotOccupyColumn return 2.
int32_t StateOccupyColumn(const std::vector<CDSObject*>& selected)
{
    return AnyInPageGroup(selected) || AnyHeaderWithOccupy(selected, false) ? kStateReadOnly : kStateEditable;
}

int32_t StateNotOccupyColumn(const std::vector<CDSObject*>& selected)
{
    return AnyInPageGroup(selected) || AnyHeaderWithOccupy(selected, true) ? kStateReadOnly : kStateEditable;
}

// The height is set before any cell exists, as the derived constructor's body adds it later.
CDSGroupSection::CDSGroupSection(CDSGroup* group, CDSDetailGrid* grid, IDesignHost* designer)
    : CDSDetailChildSectionBase(group, grid, designer)
{
    SetInitialHeightPixels(kGroupSectionInitialHeight);
}

CDSGroupSection::~CDSGroupSection() = default;

CDSGroup* CDSGroupSection::GetGroup() const { return static_cast<CDSGroup*>(GetOwner()); }

CDSGroupSectionCell* CDSGroupSection::GetSectionCell() const
{
    // The cast holds as long as the first cell added is a CDSGroupSectionCell, as the header and
    // footer constructors ensure.
    return m_cells.empty() ? nullptr : static_cast<CDSGroupSectionCell*>(m_cells.front().get());
}

int CDSGroupSection::GetGroupIndex() const
{
    const CDSGroup* group = GetGroup();
    return group ? group->GetIndex() : -1;
}

QString CDSGroupSection::GetName() const
{
    const CDSGroup* group = GetGroup();
    return group ? group->GetName() : QString();
}

// Deletion is directed at the group, since a section's own Delete does nothing.
CDSObject* CDSGroupSection::GetDeleteTarget() { return GetGroup(); }

void CDSGroupSection::AddChildrenToExplorer(QTreeWidgetItem* item)
{
    if (CDSGroupSectionCell* cell = GetSectionCell())
        cell->AddChildrenToExplorer(item);
}

void CDSGroupSection::AddChildrenToObjectList()
{
    if (CDSGroupSectionCell* cell = GetSectionCell())
        cell->AddChildrenToObjectList();
}

OLE_COLOR CDSGroupSection::GetBackColor() const
{
    const CDSGroupSectionCell* cell = GetSectionCell();
    return cell ? cell->BackColor() : OLE_COLOR(0x80000005);
}

void CDSGroupSection::SetBackColor(OLE_COLOR color)
{
    if (CDSGroupSectionCell* cell = GetSectionCell())
        cell->SetBackColor(color);
}

// The caller gets no reference of its own: the local ComPtr gives its one up on return. Null comes
// back when there is no group, no engine group or no such child.
KXEngine::IEngineObject* CDSGroupSection::CreateGroupChildEngineObject(const OLECHAR* child)
{
    CDSGroup* group = GetGroup();
    KXEngine::IEngineObject* engineGroup = group ? group->CreateEngineObject() : nullptr;
    ComPtr<KXEngine::IEngineObject> section;
    if (engineGroup == nullptr || FAILED(engineGroup->GetChild(child, section.GetAddressOf())))
        return nullptr;
    return section.Get(); // the scratch group keeps it
}

void CDSGroupSection::SelectAs(bool header)
{
    IDesignHost* controller = GetController();
    CSelectionSet* selection = controller ? controller->GetSelectionSet() : nullptr;
    // Without a controller or selection set the call does nothing.
    if (selection == nullptr)
        return;
    if (header)
        selection->SelectGroupHeader(this);
    else
        selection->SelectGroupFooter(this);
}

void CDSGroupSection::LayoutCells(bool keepRelative)
{
    CDSGroupSectionCell* cell = GetSectionCell();
    if (cell == nullptr)
        return;
    const GridMetrics metrics = GetGridMetrics();
    // The row line is left out of the cell: a height of 24 pixels with a line of 1 gives a bottom
    // of 23. The right edge stays 0 if neither branch below sets it.
    RECT rect{metrics.left, 0, 0, m_height.pixels - metrics.rowLine};
    if (m_grid != nullptr && m_grid->GetColumnCount() > 0) {
        int32_t width = 0;
        for (const auto& column : m_grid->Columns())
            width += column->GetWidthPixels();
        // The last column's line is left out as well. Columns of 100 and 80 with left 2 and a line
        // of 1 give a right edge of 181.
        rect.right = rect.left + width - metrics.columnLine;
    } else if (CDSReport* report = GetReport()) {
        // The printable width, not offset by the left border.
        rect.right = report->PaperWidth().pixels - report->LeftMargin().pixels - report->RightMargin().pixels;
    }
    cell->SetRect(rect, keepRelative);
}

void CDSGroupSection::LoadFromEngine(KXEngine::IEngineObject* engine, bool full)
{
    CDSSection::LoadFromEngine(engine, full);
    VARIANT_BOOL flag = VARIANT_TRUE;
    // The member changes only if the read succeeds; the preset value counts only when a successful
    // call leaves the variable unwritten.
    if (SUCCEEDED(engine->GetBool(u"KeepTogether", &flag)))
        m_keepTogether = flag != VARIANT_FALSE ? 1 : 0;
    LONG value = 1;
    if (SUCCEEDED(engine->GetLong(u"NewPage", &value)))
        m_newPage = value;
    // Set again because the KeepTogether read may have changed the variable.
    flag = VARIANT_TRUE;
    if (SUCCEEDED(engine->GetBool(u"PrintGridBorder", &flag)))
        m_printGridBorder = flag != VARIANT_FALSE ? 1 : 0;
    // The engine section is the cell's engine object too.
    if (CDSGroupSectionCell* cell = GetSectionCell())
        cell->LoadWithLinks(engine, full);
}

void CDSGroupSection::SaveToEngine(KXEngine::IEngineObject* engine, bool full)
{
    // The name belongs to the group, so the section's stored copy is refreshed before the base
    // class saves.
    SetNameBstr(GetName());
    CDSSection::SaveToEngine(engine, full);
    engine->PutBool(u"KeepTogether", m_keepTogether ? VARIANT_TRUE : VARIANT_FALSE);
    engine->PutLong(u"NewPage", m_newPage);
    engine->PutBool(u"PrintGridBorder", m_printGridBorder ? VARIANT_TRUE : VARIANT_FALSE);
    if (CDSGroupSectionCell* cell = GetSectionCell())
        cell->Save(engine, full);
}

} // namespace KXDesign
