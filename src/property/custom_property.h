#pragma once
// A row whose "..." button runs a callback on the first inspected object; the
// value is a placeholder and the cell shows "(" + display string + ")".
#include "property/property_impl.h"

namespace KXDesign::KXProperty {

class CCustomProperty : public CPropertyOfButtonEditCtrl<CCustomProperty, int16_t, CCustomPropertyEdit> {
public:
    static bool ValueEquals(int16_t a, int16_t b) { return a == b; }

    PropertyCustomFn GetCustomFn() const { return m_custom; }
    void SetCustomFn(PropertyCustomFn fn) { m_custom = fn; }

    void GetValueText(QString& text, bool native) override;
    void DrawValue(HDC dc, const RECT& cell, bool native) override;

private:
    PropertyCustomFn m_custom = nullptr;
};

} // namespace KXDesign::KXProperty
