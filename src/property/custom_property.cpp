/*
 * Builds the cell text of a callback row from a string resource put in parentheses; both language
 * modes give the same text, and drawing reuses it.
 */
#include "property/custom_property.h"

#include "toolkit/resource_strings.h"

namespace KXDesign::KXProperty {

void CCustomProperty::GetValueText(QString& text, bool)
{
    text = QLatin1Char('(') + KXReuse::GetResString(static_cast<UINT>(m_displayId)) + QLatin1Char(')');
}

void CCustomProperty::DrawValue(HDC dc, const RECT& cell, bool native)
{
    QString text;
    GetValueText(text, native);
    DrawPropertyText(dc, cell, text);
}

} // namespace KXDesign::KXProperty
