/*
 * Keeps the flag as an int16_t and pairs it with list positions, index 0 for yes and 1 for no, so
 * FillList has to add the yes item first.
 */
#pragma once
// A yes/no property in a read-only drop-down: "是"/"否" natively, else
// "True"/"False".
#include "property/property_impl.h"

namespace KXDesign::KXProperty {

class CBooleanProperty : public CPropertyOfComboBoxCtrl<CBooleanProperty, int16_t, CBooleanPropertyEditor> {
public:
    static constexpr UINT kIdTrue = 29064;
    static constexpr UINT kIdFalse = 29063;

    static bool ValueEquals(int16_t a, int16_t b) { return a == b; }
    static QString Text(bool value, bool native);

    void GetValueText(QString& text, bool native) override { text = Text(m_value != 0, native); }
    void DrawValue(HDC dc, const RECT& cell, bool native) override;
    void FillList() override;
    int FindCurrentIndex() override { return m_value != 0 ? 0 : 1; }
    // An index other than 0, even -1, gives 0, so a choice stores just 1 or 0.
    void SelectIndex(int index) override { m_value = index == 0 ? 1 : 0; }
};

} // namespace KXDesign::KXProperty
