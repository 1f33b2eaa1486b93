#pragma once
// The catalog rows of the data definition (the detail grid's recordset, its
// fields and the report's parameters) and of the detail grid's cross-tab
// setting.
#include "property/property_catalog.h"

namespace KXDesign::KXProperty {

// The description of the field Type row.
inline constexpr int32_t kIdFieldTypeDescription = 24007;

void AddParameterProperties(CPropertyCatalog& catalog);
void AddRecordsetProperties(CPropertyCatalog& catalog);
void AddFieldProperties(CPropertyCatalog& catalog);
void AddCrossTabProperties(CPropertyCatalog& catalog);

} // namespace KXDesign::KXProperty
