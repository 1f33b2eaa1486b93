/*
 * Supplies the two words for a boolean, from resource strings in native form and fixed English
 * otherwise, and uses them to fill the editor's list.
 */
#include "property/boolean_property.h"

#include "toolkit/resource_strings.h"

namespace KXDesign::KXProperty {

QString CBooleanProperty::Text(bool value, bool native)
{
    if (native)
        return KXReuse::GetResString(value ? kIdTrue : kIdFalse);
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

void CBooleanProperty::DrawValue(HDC dc, const RECT& cell, bool native)
{
    QString text;
    GetValueText(text, native);
    DrawPropertyText(dc, cell, text);
}

void CBooleanProperty::FillList()
{
    // True is added first, so it takes the earlier place.
    m_editor.AddString(Text(true, m_nativeUI));
    m_editor.AddString(Text(false, m_nativeUI));
}

} // namespace KXDesign::KXProperty
