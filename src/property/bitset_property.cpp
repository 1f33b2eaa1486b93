/*
 * Keeps a set of flags in one integer and converts it to and from a comma-separated text and one
 * boolean child per flag. InitBitsetProperty fills the item list that the text conversions search
 * and the children are made from. The children work on the parent's held value and ignore the
 * object passed to them.
 */
#include "property/bitset_property.h"

#include "toolkit/kx_exception.h"
#include "toolkit/text_layout.h"

#include <QStringList>

namespace KXDesign::KXProperty {

void CBitsetProperty::CChildProperty::ReadFrom(CDSObject*)
{
    if (CBitsetProperty* bitset = Bitset())
        m_value = (bitset->GetValue() & m_mask) != 0 ? 1 : 0;
}

void CBitsetProperty::CChildProperty::ApplyTo(CDSObject*)
{
    CBitsetProperty* bitset = Bitset();
    if (!bitset)
        return;
    // With mask 6, a held 9 becomes 15 when set and 9 again when cleared; bits outside the mask
    // stay.
    if (m_value)
        bitset->Value() |= m_mask;
    else
        bitset->Value() &= ~m_mask;
}

bool CBitsetProperty::CChildProperty::Equals(CDSObject*)
{
    CBitsetProperty* bitset = Bitset();
    return bitset && ((bitset->GetValue() & m_mask) != 0) == (m_value != 0);
}

void CBitsetProperty::InitBitsetProperty(const WCHAR* englishName, int32_t displayId, Getter getter, Setter setter,
                                         EnumFiller filler)
{
    SetEnglishName(englishName);
    SetDisplayId(displayId);
    SetAccessors(setter, getter);
    // Cleared first so that a repeated call replaces the old rows instead of adding to them.
    m_items.clear();
    m_children.clear();
    if (filler)
        filler(m_items);
    for (const CEnumItem& item : m_items) {
        auto child = std::make_unique<CChildProperty>(item.value);
        child->SetEnglishName(item.englishName);
        child->SetDisplayId(item.displayId);
        AddChild(std::move(child));
    }
}

void CBitsetProperty::GetValueText(QString& text, bool native)
{
    QStringList names;
    // One shared bit is enough: a value of 1 lists an item of mask 3, while an item of value 0
    // never appears.
    for (const CEnumItem& item : m_items)
        if ((m_value & item.value) != 0)
            names.append(EnumItemText(item, native));
    text = names.join(QLatin1Char(','));
}

int32_t CBitsetProperty::ParseGroupText(const QString& trimmed) const
{
    // A text that is empty or only commas leaves this at 0, the empty set.
    int32_t value = 0;
    for (const QString& piece : trimmed.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        long mask = 0;
        if (!KXReuse::FindEnumValueByText(piece, &mask, m_items) &&
            !KXReuse::FindEnumValueByName(piece, &mask, m_items))
            throw KXReuse::CKXException(kIdBadSetText, {trimmed});
        value |= static_cast<int32_t>(mask);
    }
    return value;
}

void CBitsetProperty::FoldChild(const GroupChildEntry& entry, int32_t& value) const
{
    const auto* child = static_cast<const CChildProperty*>(entry.child.get());
    // Only this child's bits change; where masks overlap, the child folded later decides.
    if (child->GetValue())
        value |= child->GetMask();
    else
        value &= ~child->GetMask();
}

} // namespace KXDesign::KXProperty
