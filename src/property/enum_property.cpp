/*
 * Maps between a row's held value and its position in the item list, on which the drop-down works.
 */
#include "property/enum_property.h"

namespace KXDesign::KXProperty {

void CEnumProperty::DrawValue(HDC dc, const RECT& cell, bool native)
{
    QString text;
    GetValueText(text, native);
    DrawPropertyText(dc, cell, text);
}

void CEnumProperty::FillList()
{
    // The drop-down must keep the order of m_items, since FindCurrentIndex and SelectIndex work
    // with item positions.
    for (const CEnumItem& item : m_items)
        m_editor.AddString(EnumItemText(item, m_nativeUI));
}

int CEnumProperty::FindCurrentIndex()
{
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].value == m_value)
            return static_cast<int>(i);
    return -1;
}

void CEnumProperty::SelectIndex(int index)
{
    // An index of -1, for no selection, leaves the value unchanged.
    if (index >= 0 && static_cast<size_t>(index) < m_items.size())
        m_value = m_items[static_cast<size_t>(index)].value;
}

} // namespace KXDesign::KXProperty
