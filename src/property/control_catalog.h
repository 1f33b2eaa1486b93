#pragma once
// The catalog rows of the report controls: the rows every control has, those
// of every text box, and those of the static, memo, field, summary and system
// variable boxes, the shape box, the line, the chart (chart_catalog.h), the
// barcode, the picture box, the rich text box and the sub-report.
#include "property/property_catalog.h"

namespace KXDesign::KXProperty {

// Builds the rows below in this order.
void AddControlCatalogs(CPropertyCatalog& catalog);

void AddControlProperties(CPropertyCatalog& catalog);
void AddTextBoxProperties(CPropertyCatalog& catalog);
void AddStaticBoxProperties(CPropertyCatalog& catalog);
void AddMemoBoxProperties(CPropertyCatalog& catalog);
void AddFieldBoxProperties(CPropertyCatalog& catalog);
void AddSummaryBoxProperties(CPropertyCatalog& catalog);
void AddSystemVarBoxProperties(CPropertyCatalog& catalog);
void AddShapeBoxProperties(CPropertyCatalog& catalog);
void AddLineProperties(CPropertyCatalog& catalog);
void AddBarcodeProperties(CPropertyCatalog& catalog);
void AddPictureBoxProperties(CPropertyCatalog& catalog);
void AddRichTextBoxProperties(CPropertyCatalog& catalog);
void AddSubReportProperties(CPropertyCatalog& catalog);

} // namespace KXDesign::KXProperty
