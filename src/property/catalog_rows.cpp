/*
 * Turns an object's font into a logical font for editing and builds a new font object from the
 * edited one on commit; FontRow binds that pair to a catalog row.
 */
#include "property/catalog_rows.h"

#include "model/object.h"

namespace KXDesign::KXProperty {

void GetObjectFontValue(CDSObject* object, KXPlatform::LOGFONTW* value)
{
    *value = KXPlatform::LogFontFromIFont(object->GetFont());
}

ComPtr<IFont> MakeFontObject(const KXPlatform::LOGFONTW& value)
{
    KXPlatform::FontValues font;
    font.name = KXPlatform::FaceNameOf(value);
    // Logical heights are pixels at 96 dots per inch.
    const LONG height = value.lfHeight < 0 ? -value.lfHeight : value.lfHeight;
    // A height of -16 becomes 16 pixels, and 16 * 72 / 96 = 12 points.
    font.points = double(height) * 72.0 / 96.0;
    font.weight = int(value.lfWeight);
    font.charset = value.lfCharSet;
    font.italic = value.lfItalic != 0;
    font.underline = value.lfUnderline != 0;
    font.strike = value.lfStrikeOut != 0;
    return KXPlatform::CreateFont(font);
}

void SetObjectFontValue(CPropertyBase* property, CDSObject* object, const KXPlatform::LOGFONTW* value)
{
    // An equal font ends here, so neither a change record nor a new font object is made.
    if (CFontProperty::ValueEquals(*value, KXPlatform::LogFontFromIFont(object->GetFont())))
        return;
    object->RecordPropertyChange(property->GetRefreshKind());
    object->SetFont(MakeFontObject(*value).Get());
}

void FontRow(CPropertyCatalog& catalog, const RowHeader& header)
{
    AddRow<CFontProperty>(catalog, header).SetAccessors(&SetObjectFontValue, &GetObjectFontValue);
}

} // namespace KXDesign::KXProperty
