#pragma once
// The catalog rows of the chart control: its kind, texts and fonts, axes,
// legend, data counts and formats, cursors, bar, line and bubble measures,
// and the "..." row that opens the chart data editor.
#include "property/property_catalog.h"

namespace KXDesign::KXProperty {

void AddChartProperties(CPropertyCatalog& catalog);

} // namespace KXDesign::KXProperty
