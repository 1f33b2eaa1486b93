#pragma once
// The catalog rows of the sections, the band cells' font and the report
// sections with the report header and footer.
#include "property/property_catalog.h"

namespace KXDesign::KXProperty {

void AddSectionProperties(CPropertyCatalog& catalog);
void AddBandCellFontProperty(CPropertyCatalog& catalog);
void AddReportProperties(CPropertyCatalog& catalog);
void AddReportSectionProperties(CPropertyCatalog& catalog);
void AddReportHeaderProperties(CPropertyCatalog& catalog);
void AddReportFooterProperties(CPropertyCatalog& catalog);

// Section heights change only while the designer's options allow resizing
// sections; else the row is read-only.
PropertyState StateSectionResizable(const InspectedObjects& objects);
// The section height rule: a height record instead of a property record.
void SetSectionHeightValue(CPropertyBase* property, CDSObject* object, const double* value);

} // namespace KXDesign::KXProperty
