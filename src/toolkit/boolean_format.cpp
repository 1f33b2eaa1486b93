/*
 * Splits a pattern at its first colon into the texts for true and false; an empty pattern takes
 * both from the string resources instead.
 */
#include "toolkit/boolean_format.h"

#include "toolkit/resource_strings.h"

namespace KXReuse {

namespace {

QString KeptText(QString& kept, UINT id)
{
    if (kept.isEmpty())
        LoadResString(id, &kept);
    return kept;
}

} // namespace

QString GetYesText()
{
    static QString yes;
    return KeptText(yes, kYesTextId);
}

QString GetNoText()
{
    static QString no;
    return KeptText(no, kNoTextId);
}

void CBooleanFormat::SetPattern(const OLECHAR* text)
{
    Parse(text ? QString::fromUtf16(text) : QString());
}

void CBooleanFormat::Parse(const QString& pattern)
{
    m_pattern = pattern;
    if (pattern.isEmpty()) {
        m_trueText = GetYesText();
        m_falseText = GetNoText();
        return;
    }
    // Only the first colon splits: "a:b:c" gives "a" and "b:c", and without a colon the false text
    // is empty.
    const qsizetype colon = pattern.indexOf(u':');
    m_trueText = colon < 0 ? pattern : pattern.left(colon);
    m_falseText = colon < 0 ? QString() : pattern.mid(colon + 1);
}

} // namespace KXReuse
