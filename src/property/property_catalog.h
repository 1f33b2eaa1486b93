#pragma once
// CPropertyCatalog: the table of the properties each design class shows in
// the property inspector. Each entry ties a property, named by its English
// key, to a class key and a category, and lists the classes for which the
// host has hidden it.
#include "model/object_path.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace KXDesign::KXProperty {

struct CPropertyEntry {
    int32_t flag = 0;
    ClassTypeCode classKey = 0;
    uint32_t category = 2048; // kxpcMisc
    QString englishName;
    std::vector<ClassTypeCode> hiddenCodes;

    void Reset() { *this = CPropertyEntry(); }
    // No hidden class is the class of code or one it derives from.
    bool IsShownFor(ClassTypeCode code) const;
};

// The design class of an English class name ("Report", "FieldBox", ...),
// compared case-sensitively; false for a name no design class bears.
bool FindClassTypeCode(const QString& name, ClassTypeCode* code);

class CPropertyCatalog {
public:
    void Append(const CPropertyEntry& entry) { m_entries.push_back(entry); }
    const std::vector<CPropertyEntry>& Entries() const { return m_entries; }
    bool IsEmpty() const { return m_entries.empty(); }

    // false for an unknown class name; nothing changes then.
    bool ShowClassProperty(const QString& className, bool show);
    // false for an unknown class name or when no entry of the class has the
    // property name (case-sensitive).
    bool ShowOneProperty(const QString& className, const QString& propertyName, bool show);

private:
    static void ApplyShow(CPropertyEntry& entry, ClassTypeCode code, bool show);
    std::vector<CPropertyEntry> m_entries;
};

} // namespace KXDesign::KXProperty
