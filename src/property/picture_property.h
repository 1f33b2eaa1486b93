#pragma once
// A picture, changed only through the picture dialog of its "..." button;
// shown as the name of its kind.
#include "property/property_impl.h"

#include "kx/com/comptr.h"
#include "kx/com/picture.h"

namespace KXDesign::KXProperty {

class CPictureProperty : public CPropertyOfButtonEditCtrl<CPictureProperty, ComPtr<IPicture>, CPicturePropertyEdit> {
public:
    static constexpr UINT kIdBitmap = 27017;
    static constexpr UINT kIdIcon = 27019;
    static constexpr UINT kIdMetafile = 27020;
    static constexpr UINT kIdUnknown = 27021;

    // The same interface pointer.
    static bool ValueEquals(const ComPtr<IPicture>& a, const ComPtr<IPicture>& b) { return a.Get() == b.Get(); }
    // The kind's name; empty for no picture.
    static QString KindText(IPicture* picture);

    void GetValueText(QString& text, bool) override { text = KindText(m_value.Get()); }
    void DrawValue(HDC dc, const RECT& cell, bool native) override;
};

} // namespace KXDesign::KXProperty
