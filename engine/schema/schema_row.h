#pragma once
// The schema of an engine class: its properties in order, with their VARIANT
// type and default, its named child objects and its collections.
#include "kx/com/variant.h"

#include <span>

namespace KXEngine {

// One property. The default is locale-free text converted to the type with
// VariantChangeType ("0", "-1" or "True" for booleans, "12.5", "&H..." is not
// used: colours are decimal); nullptr means VT_EMPTY. VT_UNKNOWN properties
// (pictures) default to none.
struct SchemaRow {
    const char16_t* name;
    VARTYPE type;
    const char16_t* defaultText;
};

// A named child object that always exists (a report's "PrintOffset", a
// control's "Font"), made of the named engine class.
struct ChildRow {
    const char16_t* name;
    const char16_t* className;
};

// A 1-based collection of objects of one class ("Columns" of "Column"). A
// null item class makes a collection of mixed classes (a section's controls):
// each addition names the class of its new object.
struct CollectionRow {
    const char16_t* name;
    const char16_t* itemClassName;
};

struct SchemaClass {
    const char16_t* className;
    std::span<const SchemaRow> properties;
    std::span<const ChildRow> children;
    std::span<const CollectionRow> collections;
};

// The engine class of engine control type 1 to 12; nullptr for other types.
const char16_t* ControlClassForType(int controlType);

// The engine class of report section kind 1 (page header), 2 (report
// header), 3 (report footer) or 4 (page footer); nullptr for other kinds.
const char16_t* SectionClassForKind(int sectionKind);

// Every engine class, looked up by name (case-sensitive); nullptr when unknown.
const SchemaClass* FindSchemaClass(const char16_t* className);
std::span<const SchemaClass* const> AllSchemaClasses();

} // namespace KXEngine
