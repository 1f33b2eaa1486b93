/*
 * Maps the type of a picture to a word from the string resources and paints that word in the cell,
 * never the image itself.
 */
#include "property/picture_property.h"

#include "toolkit/resource_strings.h"

namespace KXDesign::KXProperty {

QString CPictureProperty::KindText(IPicture* picture)
{
    if (!picture)
        return QString();
    SHORT type = PICTYPE_UNINITIALIZED;
    // A failed query is set back to uninitialized, so it ends in the default case with the unknown
    // text; no picture at all gives an empty text instead.
    if (FAILED(picture->get_Type(&type)))
        type = PICTYPE_UNINITIALIZED;
    switch (type) {
    case PICTYPE_BITMAP:
        return KXReuse::GetResString(kIdBitmap);
    case PICTYPE_METAFILE:
    case PICTYPE_ENHMETAFILE:
        return KXReuse::GetResString(kIdMetafile);
    case PICTYPE_ICON:
        return KXReuse::GetResString(kIdIcon);
    default:
        return KXReuse::GetResString(kIdUnknown);
    }
}

void CPictureProperty::DrawValue(HDC dc, const RECT& cell, bool native)
{
    QString text;
    GetValueText(text, native);
    DrawPropertyText(dc, cell, text);
}

} // namespace KXDesign::KXProperty
