#pragma once
// CPropertyCatalog: the table of the properties each design class shows in
// the property inspector. Each entry ties one typed property to the design
// class it belongs to (and every class derived from it), a category, a rule
// that decides per selection whether the row is editable, and the classes
// for which the host has hidden it.
#include "model/object_path.h"
#include "property/property_base.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace KXDesign::KXProperty {

// KXPropertyCategory bits.
inline constexpr uint32_t kCategoryDesign = 1;
inline constexpr uint32_t kCategoryLayout = 2;
inline constexpr uint32_t kCategoryAppearance = 4;
inline constexpr uint32_t kCategoryData = 8;
inline constexpr uint32_t kCategoryAction = 16;
inline constexpr uint32_t kCategoryEvent = 32;
inline constexpr uint32_t kCategoryMisc = 2048;
// True for exactly one of the seven bits.
bool IsPropertyCategory(uint32_t category);

struct CPropertyEntry {
    // 1: the row is disabled whenever more than one object is inspected.
    uint32_t singleObject = 0;
    ClassTypeCode classKey = 0;
    uint32_t category = kCategoryMisc;
    PropertyStateFn stateFn = nullptr;
    std::unique_ptr<CPropertyBase> property;
    std::vector<ClassTypeCode> hiddenCodes;

    void Reset() { *this = CPropertyEntry(); }
    // The row applies to a selection of this common class code.
    bool AppliesTo(ClassTypeCode code) const { return IsKindOf(code, classKey); }
    // No hidden class is the class of code or one derived from it.
    bool IsShownFor(ClassTypeCode code) const;
    // The property's state for the inspected objects: 2 for a single-object
    // row unless exactly one object is inspected, else the state callback's.
    void UpdateState(const InspectedObjects& objects);
};

// The design class of an English class name ("Report", "FieldBox", ...),
// compared case-sensitively; false for a name no design class bears.
bool FindClassTypeCode(const QString& name, ClassTypeCode* code);

class CPropertyCatalog {
public:
    CPropertyCatalog() = default;
    CPropertyCatalog(const CPropertyCatalog&) = delete;
    CPropertyCatalog& operator=(const CPropertyCatalog&) = delete;

    // Moves the entry in; returns the appended entry.
    CPropertyEntry& Append(CPropertyEntry&& entry);
    const std::vector<CPropertyEntry>& Entries() const { return m_entries; }
    std::vector<CPropertyEntry>& Entries() { return m_entries; }
    bool IsEmpty() const { return m_entries.empty(); }
    size_t Size() const { return m_entries.size(); }

    // false for an unknown class name; nothing changes then.
    bool ShowClassProperty(const QString& className, bool show);
    // false for an unknown class name or when no entry of the class has the
    // property name (case-sensitive).
    bool ShowOneProperty(const QString& className, const QString& propertyName, bool show);

private:
    static void ApplyShow(CPropertyEntry& entry, ClassTypeCode code, bool show);
    std::vector<CPropertyEntry> m_entries;
};

// Runs every builder, in its fixed order, into an empty catalog.
void BuildPropertyCatalog(CPropertyCatalog& catalog);

} // namespace KXDesign::KXProperty
