#pragma once
// An OLE colour in an owner-drawn read-only drop-down: the custom-colour item
// first, then the named colours. The value cell shows a swatch and the name.
#include "property/property_impl.h"

namespace KXDesign::KXProperty {

class CColorProperty : public CPropertyOfComboBoxCtrl<CColorProperty, OLE_COLOR, CColorPropertyEditor> {
public:
    static constexpr UINT kIdCustomColor = 29058;

    static bool ValueEquals(OLE_COLOR a, OLE_COLOR b) { return a == b; }

    // The cell is painted, not written.
    void GetValueText(QString& text, bool) override { text.clear(); }
    void DrawValue(HDC dc, const RECT& cell, bool native) override;
    void FillList() override;
    int FindCurrentIndex() override;
    void SelectIndex(int index) override;

protected:
    UINT ComboOptions() const override
    {
        // Choosing the custom item again opens the colour dialog again.
        return KXReuse::CKXComboBox::kReadOnly | KXReuse::CKXComboBox::kOwnerDraw |
               KXReuse::CKXComboBox::kApplyFirstAlways;
    }
};

} // namespace KXDesign::KXProperty
