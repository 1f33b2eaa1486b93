/*
 * Shows the grid's columns under one explorer folder without holding them: each listing walks the
 * grid's own column list, and a selection is passed on to the grid.
 */
#include "model/column_root_node_wrap.h"

#include "model/column.h"
#include "model/detail_grid.h"
#include "toolkit/resource_strings.h"

namespace KXDesign {

namespace {
constexpr UINT kColumnsEnglish = 318;
constexpr UINT kColumnsChinese = 23016;
} // namespace

CDSColumnRootNodeWrap::CDSColumnRootNodeWrap(CDSDetailGrid* grid, IDesignHost* designer) : CDSObject(grid, designer)
{
}

// The cast relies on the constructor, which accepts only a detail grid as owner.
CDSDetailGrid* CDSColumnRootNodeWrap::GetGrid() const { return static_cast<CDSDetailGrid*>(GetOwner()); }

void CDSColumnRootNodeWrap::AddChildrenToExplorer(QTreeWidgetItem* item)
{
    // The columns insert themselves; without a grid the folder stays empty.
    if (CDSDetailGrid* grid = GetGrid())
        for (const auto& column : grid->Columns())
            column->InsertExplorerItem(item);
}

void CDSColumnRootNodeWrap::AddChildrenToObjectList()
{
    if (CDSDetailGrid* grid = GetGrid())
        for (const auto& column : grid->Columns()) {
            // The column goes in before its children, so a parent comes ahead of what it contains.
            column->AddSelfToObjectList();
            column->AddChildrenToObjectList();
        }
}

QString CDSColumnRootNodeWrap::GetTypeDisplayName() const
{
    return GetTypeDisplayText(kColumnsEnglish, kColumnsChinese);
}

QString CDSColumnRootNodeWrap::GetTypeNameEnglish() const { return KXReuse::GetResString(kColumnsEnglish); }
QString CDSColumnRootNodeWrap::GetTypeNameLocal() const { return KXReuse::GetResString(kColumnsChinese); }

void CDSColumnRootNodeWrap::Select(bool addToSelection)
{
    // The folder itself is never entered in the selection.
    if (CDSDetailGrid* grid = GetGrid())
        grid->Select(addToSelection);
}

} // namespace KXDesign
