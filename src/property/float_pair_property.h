#pragma once
// A pair of doubles (a location or a size): shown as "a,b", each member also
// a number child row.
#include "property/group_property_base.h"
#include "property/number_property.h"

namespace KXDesign::KXProperty {

struct CFloatPair {
    double first = 0.0;
    double second = 0.0;
};

class CFloatPairProperty : public CGroupPropertyBase<CFloatPairProperty, CFloatPair> {
public:
    static constexpr UINT kIdBadPairText = 24020;

    // A number row for one member of its pair's held value.
    class CChildProperty : public CFloatProperty {
    public:
        explicit CChildProperty(bool second) : m_second(second) {}
        bool IsSecond() const { return m_second; }

        void ReadFrom(CDSObject* object) override;
        void ApplyTo(CDSObject* object) override;
        bool Equals(CDSObject* object) override;

    private:
        CFloatPairProperty* Pair() const { return static_cast<CFloatPairProperty*>(m_parent); }

        bool m_second;
    };

    CFloatPairProperty(const WCHAR* firstName, const WCHAR* secondName, int32_t firstDisplayId,
                       int32_t secondDisplayId);

    // Both doubles exactly equal.
    static bool ValueEquals(const CFloatPair& a, const CFloatPair& b)
    {
        return a.first == b.first && a.second == b.second;
    }

    // "%.2f,%.2f", at most 31 characters.
    void GetValueText(QString& text, bool native) override;
    // The text must hold a ","; else 24020 with the text.
    CFloatPair ParseGroupText(const QString& trimmed) const;
    void FoldChild(const GroupChildEntry& entry, CFloatPair& value) const;
};

} // namespace KXDesign::KXProperty
