/*
 * Fills the drop-down with colours kept as item data and reads the choice back from that data, so
 * the shown names play no part in the value.
 */
#include "property/color_property.h"

#include "property/named_colors.h"
#include "toolkit/resource_strings.h"

namespace KXDesign::KXProperty {

namespace {

KXPlatform::LPARAM ColorData(OLE_COLOR color) { return static_cast<KXPlatform::LPARAM>(color); }
OLE_COLOR DataColor(KXPlatform::LPARAM data) { return static_cast<OLE_COLOR>(static_cast<uintptr_t>(data)); }

} // namespace

void CColorProperty::DrawValue(HDC dc, const RECT& cell, bool)
{
    DrawColorSwatchText(dc, cell, m_value, 2);
}

void CColorProperty::FillList()
{
    const int custom = m_editor.AddString(KXReuse::GetResString(kIdCustomColor));
    m_editor.SetItemData(custom, ColorData(m_value));
    EnumNamedColors(
        [](void* context, OLE_COLOR color, const WCHAR* name) {
            auto* editor = static_cast<CPropertyComboBox*>(context);
            const int index = editor->AddString(QString::fromUtf16(name));
            editor->SetItemData(index, ColorData(color));
        },
        static_cast<CPropertyComboBox*>(&m_editor));
}

int CColorProperty::FindCurrentIndex()
{
    // The search starts at 1 because FillList gave item 0 the current colour, which would match at
    // once; 0 is the result when no named colour matches.
    const int count = m_editor.GetCount();
    for (int i = 1; i < count; ++i)
        if (DataColor(m_editor.GetItemData(i)) == m_value)
            return i;
    return 0;
}

void CColorProperty::SelectIndex(int index)
{
    // An index of -1 or past the end leaves the colour unchanged.
    if (index >= 0 && index < m_editor.GetCount())
        m_value = DataColor(m_editor.GetItemData(index));
}

} // namespace KXDesign::KXProperty
