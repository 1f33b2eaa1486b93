#pragma once
// A font as a LOGFONTW, changed only through the font dialog of its "..."
// button; shown as "Face(size)" with its style words.
#include "property/property_impl.h"

namespace KXDesign::KXProperty {

class CFontProperty : public CPropertyOfButtonEditCtrl<CFontProperty, KXPlatform::LOGFONTW, CFontPropertyEdit> {
public:
    // Face name (case-sensitive), character set, height, italic, strike-out,
    // underline and weight.
    static bool ValueEquals(const KXPlatform::LOGFONTW& a, const KXPlatform::LOGFONTW& b);

    void GetValueText(QString& text, bool native) override { text = FormatPropertyFontText(m_value, native); }
    void DrawValue(HDC dc, const RECT& cell, bool native) override;
};

} // namespace KXDesign::KXProperty
