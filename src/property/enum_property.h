#pragma once
// An enumerated property in a read-only drop-down of its vocabulary.
#include "model/enum_item.h"
#include "property/property_impl.h"

#include <vector>

namespace KXDesign::KXProperty {

class CEnumProperty : public CPropertyOfComboBoxCtrl<CEnumProperty, int32_t, CEnumPropertyEditor> {
public:
    static bool ValueEquals(int32_t a, int32_t b) { return a == b; }

    // The vocabulary; a catalog builder fills it with a vocabulary's filler.
    std::vector<CEnumItem>& Items() { return m_items; }
    const std::vector<CEnumItem>& Items() const { return m_items; }

    // The item's display text when native, else its English name; empty when
    // no item has the value.
    void GetValueText(QString& text, bool native) override { text = EnumItemText(m_items, m_value, native); }
    void DrawValue(HDC dc, const RECT& cell, bool native) override;
    void FillList() override;
    int FindCurrentIndex() override;
    void SelectIndex(int index) override;

private:
    std::vector<CEnumItem> m_items;
};

} // namespace KXDesign::KXProperty
