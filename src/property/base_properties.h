#pragma once
// The rows every design object has: Tag for all of them, and Name as the
// first row of each named class's catalog.
#include "property/property_catalog.h"

namespace KXDesign::KXProperty {

inline constexpr int32_t kIdTagDisplay = 22006;
inline constexpr int32_t kIdTagDescription = 24021;
inline constexpr int32_t kIdNameDisplay = 22003;
inline constexpr int32_t kIdNameDescription = 24006;
inline constexpr UINT kMsgNameEmpty = 24009;
inline constexpr UINT kMsgNameNotUnique = 24011;

// Tag of every design object (class key 0).
void AddTagProperty(CPropertyCatalog& catalog);
// The Name row of a named class: single-object, never default.
void AddNameProperty(CPropertyCatalog& catalog, ClassTypeCode classKey);

// The accessors of the two rows.
void GetTagValue(CDSObject* object, CComBSTR* value);
void SetTagValue(CPropertyBase* property, CDSObject* object, const CComBSTR* value);
void GetNameValue(CDSObject* object, CComBSTR* value);
// Spaces trimmed; empty refused (24009); a new name that differs other than
// in letter case must be unique (24011); then recorded and renamed.
void SetNameValue(CPropertyBase* property, CDSObject* object, const CComBSTR* value);

} // namespace KXDesign::KXProperty
