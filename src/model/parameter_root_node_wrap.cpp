/*
 * Shows the report's parameters as a folder in the explorer without owning them: the children are
 * read from the report each time the tree is filled, and a selection is handed on to the report.
 * The folder itself keeps no list that could go stale.
 */
#include "model/parameter_root_node_wrap.h"

#include "model/report.h"
#include "toolkit/resource_strings.h"

namespace KXDesign {

namespace {
constexpr UINT kParametersEnglish = 340;
constexpr UINT kParametersChinese = 23031;
} // namespace

CDSParameterRootNodeWrap::CDSParameterRootNodeWrap(CDSReport* report, IDesignHost* designer)
    : CDSObject(report, designer)
{
}

// The cast needs no check because the constructor accepts only a CDSReport as owner.
CDSReport* CDSParameterRootNodeWrap::GetReport() const { return static_cast<CDSReport*>(GetOwner()); }

void CDSParameterRootNodeWrap::AddChildrenToExplorer(QTreeWidgetItem* item)
{
    if (CDSReport* report = GetReport())
        for (const auto& parameter : report->Parameters())
            parameter->AddToExplorer(item);
}

QString CDSParameterRootNodeWrap::GetTypeDisplayName() const
{
    return GetTypeDisplayText(kParametersEnglish, kParametersChinese);
}

QString CDSParameterRootNodeWrap::GetTypeNameEnglish() const { return KXReuse::GetResString(kParametersEnglish); }
QString CDSParameterRootNodeWrap::GetTypeNameLocal() const { return KXReuse::GetResString(kParametersChinese); }

void CDSParameterRootNodeWrap::Select(bool addToSelection)
{
    if (CDSReport* report = GetReport())
        report->Select(addToSelection);
}

} // namespace KXDesign
