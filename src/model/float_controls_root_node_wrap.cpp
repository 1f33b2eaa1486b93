/*
 * Gives the float section's controls an explorer folder without holding any of them. Each listing
 * starts again from the report, goes through its float section to cell 0, and lets that cell add
 * its children under the given item.
 */
#include "model/float_controls_root_node_wrap.h"

#include "model/band_cell.h"
#include "model/report.h"
#include "model/section.h"
#include "toolkit/resource_strings.h"

namespace KXDesign {

namespace {
constexpr UINT kFloatControlsEnglish = 534;
constexpr UINT kFloatControlsChinese = 23039;
} // namespace

CDSFloatControlsRootNodeWrap::CDSFloatControlsRootNodeWrap(CDSReport* report, IDesignHost* designer)
    : CDSObject(report, designer)
{
}

// The constructor takes a CDSReport as owner, which is what makes this unchecked cast valid.
CDSReport* CDSFloatControlsRootNodeWrap::GetReport() const { return static_cast<CDSReport*>(GetOwner()); }

void CDSFloatControlsRootNodeWrap::AddChildrenToExplorer(QTreeWidgetItem* item)
{
    CDSReport* report = GetReport();
    // The cast gives null for a missing section as well as for an object of another class; the
    // folder then stays empty.
    auto* section = report ? dynamic_cast<CDSSection*>(report->FloatSection()) : nullptr;
    if (CDSBandCell* cell = section ? section->GetCell(0) : nullptr)
        cell->AddChildrenToExplorer(item);
}

QString CDSFloatControlsRootNodeWrap::GetTypeDisplayName() const
{
    return GetTypeDisplayText(kFloatControlsEnglish, kFloatControlsChinese);
}

QString CDSFloatControlsRootNodeWrap::GetTypeNameEnglish() const
{
    return KXReuse::GetResString(kFloatControlsEnglish);
}
QString CDSFloatControlsRootNodeWrap::GetTypeNameLocal() const
{
    return KXReuse::GetResString(kFloatControlsChinese);
}

void CDSFloatControlsRootNodeWrap::Select(bool addToSelection)
{
    if (CDSReport* report = GetReport())
        report->Select(addToSelection);
}

} // namespace KXDesign
