/*
 * Stands as the parent node for all groups of a detail grid in the explorer tree and the object
 * list. It holds no groups itself: each call walks the grid's current list, and the grid is the
 * node's owner.
 */
#include "model/group_root_node_wrap.h"

#include "model/detail_grid.h"
#include "model/group.h"
#include "toolkit/resource_strings.h"

namespace KXDesign {

namespace {
constexpr UINT kGroupsEnglish = 320;
constexpr UINT kGroupsChinese = 23017;
} // namespace

CDSGroupRootNodeWrap::CDSGroupRootNodeWrap(CDSDetailGrid* grid, IDesignHost* designer) : CDSObject(grid, designer)
{
}

// The cast relies on the constructor, which accepts only a grid as owner.
CDSDetailGrid* CDSGroupRootNodeWrap::GetGrid() const { return static_cast<CDSDetailGrid*>(GetOwner()); }

void CDSGroupRootNodeWrap::AddChildrenToExplorer(QTreeWidgetItem* item)
{
    if (CDSDetailGrid* grid = GetGrid())
        for (const auto& group : grid->Groups())
            group->AddToExplorer(item); // with its header and footer
}

void CDSGroupRootNodeWrap::AddChildrenToObjectList()
{
    if (CDSDetailGrid* grid = GetGrid())
        for (const auto& group : grid->Groups()) {
            // The group goes in before its children, so the list keeps parent-first order.
            group->AddSelfToObjectList();
            group->AddChildrenToObjectList();
        }
}

QString CDSGroupRootNodeWrap::GetTypeDisplayName() const
{
    return GetTypeDisplayText(kGroupsEnglish, kGroupsChinese);
}

QString CDSGroupRootNodeWrap::GetTypeNameEnglish() const { return KXReuse::GetResString(kGroupsEnglish); }
QString CDSGroupRootNodeWrap::GetTypeNameLocal() const { return KXReuse::GetResString(kGroupsChinese); }

void CDSGroupRootNodeWrap::Select(bool addToSelection)
{
    // The node has no selection of its own; choosing it selects the grid.
    if (CDSDetailGrid* grid = GetGrid())
        grid->Select(addToSelection);
}

} // namespace KXDesign
