/*
 * Keeps a pair of doubles and its two child rows in step. The children ignore the inspected
 * object: they read and write the parent's held pair, and a flag picks the member. The parent
 * formats and parses the joined text, and FoldChild puts a child's value back into a pair.
 */
#include "property/float_pair_property.h"

#include "toolkit/kx_exception.h"

namespace KXDesign::KXProperty {

namespace {

constexpr int kPairTextMax = 31;

} // namespace

void CFloatPairProperty::CChildProperty::ReadFrom(CDSObject*)
{
    // A child without a parent keeps its old value.
    if (CFloatPairProperty* pair = Pair())
        m_value = m_second ? pair->GetValue().second : pair->GetValue().first;
}

void CFloatPairProperty::CChildProperty::ApplyTo(CDSObject*)
{
    if (CFloatPairProperty* pair = Pair())
        (m_second ? pair->Value().second : pair->Value().first) = m_value;
}

bool CFloatPairProperty::CChildProperty::Equals(CDSObject*)
{
    CFloatPairProperty* pair = Pair();
    return pair && (m_second ? pair->GetValue().second : pair->GetValue().first) == m_value;
}

CFloatPairProperty::CFloatPairProperty(const WCHAR* firstName, const WCHAR* secondName, int32_t firstDisplayId,
                                       int32_t secondDisplayId)
{
    auto first = std::make_unique<CChildProperty>(false);
    first->SetEnglishName(firstName);
    first->SetDisplayId(firstDisplayId);
    AddChild(std::move(first));
    auto second = std::make_unique<CChildProperty>(true);
    second->SetEnglishName(secondName);
    second->SetDisplayId(secondDisplayId);
    AddChild(std::move(second));
}

void CFloatPairProperty::GetValueText(QString& text, bool)
{
    // Rounds for display alone: 1.239 and 2 show as 1.24,2.00.
    text = QString::asprintf("%.2f,%.2f", m_value.first, m_value.second).left(kPairTextMax);
}

CFloatPair CFloatPairProperty::ParseGroupText(const QString& trimmed) const
{
    const qsizetype comma = trimmed.indexOf(QLatin1Char(','));
    if (comma < 0)
        throw KXReuse::CKXException(kIdBadPairText, {trimmed});
    // Splits at the first comma, so 1.5,2 gives 1.5 and 2; a second comma stays in the second
    // part.
    return CFloatPair{ParseFloatText(trimmed.left(comma)), ParseFloatText(trimmed.mid(comma + 1))};
}

void CFloatPairProperty::FoldChild(const GroupChildEntry& entry, CFloatPair& value) const
{
    // The cast relies on the constructor adding children of this type.
    const auto* child = static_cast<const CChildProperty*>(entry.child.get());
    (child->IsSecond() ? value.second : value.first) = child->GetValue();
}

} // namespace KXDesign::KXProperty
