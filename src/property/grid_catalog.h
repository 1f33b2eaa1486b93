#pragma once
// The catalog rows of the detail grid family: the grid, its columns, the
// content and title rows, the group sections and the column cells.
#include "property/property_catalog.h"

namespace KXDesign::KXProperty {

void AddDetailGridProperties(CPropertyCatalog& catalog);
void AddColumnProperties(CPropertyCatalog& catalog);
void AddColumnContentProperties(CPropertyCatalog& catalog);
void AddColumnTitleProperties(CPropertyCatalog& catalog);
void AddGroupSectionProperties(CPropertyCatalog& catalog);
void AddColumnCellProperties(CPropertyCatalog& catalog);
void AddContentCellProperties(CPropertyCatalog& catalog);
void AddTitleCellProperties(CPropertyCatalog& catalog);
void AddGroupProperties(CPropertyCatalog& catalog);
void AddGroupHeaderProperties(CPropertyCatalog& catalog);
void AddGroupFooterProperties(CPropertyCatalog& catalog);

// The FreeCell row's setter: a whole-grid record instead of a property record.
void SetFreeCellValue(CPropertyBase* property, CDSObject* object, const int16_t* value);
// A content cell's DataField: empty, or a field of the grid's recordset
// (24014 otherwise).
void SetContentCellDataField(CPropertyBase* property, CDSObject* object, const CComBSTR* value);

} // namespace KXDesign::KXProperty
