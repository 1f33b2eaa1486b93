#pragma once
// A set of named flags in one 32-bit value: shown as the comma list of the
// flags it holds, each flag also a boolean child row.
#include "property/boolean_property.h"
#include "model/enum_item.h"
#include "property/group_property_base.h"

#include <vector>

namespace KXDesign::KXProperty {

class CBitsetProperty : public CGroupPropertyBase<CBitsetProperty, int32_t> {
public:
    static constexpr UINT kIdBadSetText = 24019;

    // A boolean row for one flag of its bitset's held value.
    class CChildProperty : public CBooleanProperty {
    public:
        explicit CChildProperty(int32_t mask) : m_mask(mask) {}
        int32_t GetMask() const { return m_mask; }

        // True when the parent's held value has a bit of the mask.
        void ReadFrom(CDSObject* object) override;
        // Sets or clears the mask's bits in the parent's held value.
        void ApplyTo(CDSObject* object) override;
        bool Equals(CDSObject* object) override;

    private:
        CBitsetProperty* Bitset() const { return static_cast<CBitsetProperty*>(m_parent); }

        int32_t m_mask;
    };

    using EnumFiller = void (*)(std::vector<CEnumItem>& items);

    static bool ValueEquals(int32_t a, int32_t b) { return a == b; }

    // Name, display id and callbacks; the filler's items become the
    // vocabulary and one child row each, in item order.
    void InitBitsetProperty(const WCHAR* englishName, int32_t displayId, Getter getter, Setter setter,
                            EnumFiller filler);
    const std::vector<CEnumItem>& Items() const { return m_items; }

    // The names of the items the value meets, joined by ",".
    void GetValueText(QString& text, bool native) override;
    // The OR of the listed items' masks; empty pieces are skipped, a name
    // outside the vocabulary raises 24019 with the text.
    int32_t ParseGroupText(const QString& trimmed) const;
    void FoldChild(const GroupChildEntry& entry, int32_t& value) const;

private:
    std::vector<CEnumItem> m_items;
};

} // namespace KXDesign::KXProperty
