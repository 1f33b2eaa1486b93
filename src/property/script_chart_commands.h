#pragma once
// The "..." of the script properties and the custom actions that open the
// script browser and the chart data editor, as the catalogs give them to
// their rows. Each reaches its dialog through the property dialog runners;
// a runner that is missing answers no change.
#include "property/property_base.h"

namespace KXDesign::KXProperty {

// PropertyCommandFn of the event script rows: the script editor for the first
// inspected object's event named by the property, on the held text.
QString EditScriptCommand(QString* text, CPropertyBase* property, const InspectedObjects& objects, bool* changed);
// PropertyCustomFn: the script browser of the object's report.
void BrowseReportScriptsAction(CDSObject* object);
// PropertyCustomFn: the chart data editor of the chart.
void EditChartDataAction(CDSObject* object);

} // namespace KXDesign::KXProperty
