/*
 * Both actions look up their dialog runner when called; the script browser receives the object's
 * report, the chart editor the object itself.
 */
#include "property/script_chart_commands.h"

#include "property/property_dialog_runners.h"

namespace KXDesign::KXProperty {

void BrowseReportScriptsAction(CDSObject* object)
{
    const auto& run = GetPropertyDialogRunners().browseReportScripts;
    if (run && object && object->GetReport())
        run(object->GetReport());
}

void EditChartDataAction(CDSObject* object)
{
    const auto& run = GetPropertyDialogRunners().editChartData;
    if (run && object)
        run(object);
}

} // namespace KXDesign::KXProperty
