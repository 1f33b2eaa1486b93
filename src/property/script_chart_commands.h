#pragma once
// The custom actions of the rows that open the script browser and the chart
// data editor, as the catalogs give them to their rows (PropertyCustomFn, on
// the first inspected object). Each reaches its dialog through the property
// dialog runners; a runner that is missing does nothing.
#include "property/property_base.h"

namespace KXDesign::KXProperty {

// The script browser of the object's report.
void BrowseReportScriptsAction(CDSObject* object);
// The chart data editor of the chart.
void EditChartDataAction(CDSObject* object);

} // namespace KXDesign::KXProperty
