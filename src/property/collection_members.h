#pragma once
// The four collections of design objects the collection editor edits: the
// detail grid's columns and groups, the recordset's fields and the report's
// parameters. Their callbacks list the members and add, remove and move them
// through the undo-recording operations of the editing services.
#include "property/collection_property.h"

namespace KXDesign::KXProperty {

inline constexpr int32_t kIdColumnsDisplay = 22010;
inline constexpr int32_t kIdFieldsDisplay = 22011;
inline constexpr int32_t kIdGroupsDisplay = 22012;
inline constexpr int32_t kIdParametersDisplay = 22013;
inline constexpr int32_t kIdFieldsDescription = 24108;
inline constexpr int32_t kIdColumnsDescription = 24109;
inline constexpr int32_t kIdParametersDescription = 24110;
inline constexpr int32_t kIdGroupsDescription = 24111;

// Name, display and description ids and callbacks of each collection; the
// owner object is the detail grid, the recordset or the report.
void InitColumnsCollection(CCollectionProperty& property);
void InitGroupsCollection(CCollectionProperty& property);
void InitFieldsCollection(CCollectionProperty& property);
void InitParametersCollection(CCollectionProperty& property);

} // namespace KXDesign::KXProperty
