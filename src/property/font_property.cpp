/*
 * Decides when two fonts count as the same for a row, and draws the font's text.
 */
#include "property/font_property.h"

namespace KXDesign::KXProperty {

using KXPlatform::LF_FACESIZE;

bool CFontProperty::ValueEquals(const KXPlatform::LOGFONTW& a, const KXPlatform::LOGFONTW& b)
{
    for (int i = 0; i < LF_FACESIZE; ++i) {
        if (a.lfFaceName[i] != b.lfFaceName[i])
            return false;
        // Stops at the terminator, so leftover characters behind the name do not make equal fonts
        // differ.
        if (!a.lfFaceName[i])
            break;
    }
    // Other LOGFONTW members, such as width and escapement, are ignored.
    return a.lfCharSet == b.lfCharSet && a.lfHeight == b.lfHeight && a.lfItalic == b.lfItalic &&
           a.lfStrikeOut == b.lfStrikeOut && a.lfUnderline == b.lfUnderline && a.lfWeight == b.lfWeight;
}

void CFontProperty::DrawValue(HDC dc, const RECT& cell, bool native)
{
    QString text;
    GetValueText(text, native);
    DrawPropertyText(dc, cell, text);
}

} // namespace KXDesign::KXProperty
