#pragma once
// Character classes of the text wrapping.
#include <QChar>

namespace KXReuse {

// 'a'-'z', 'A'-'Z', '0'-'9' and '_' only: no other letters.
constexpr bool IsIdentifierChar(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
}
inline bool IsIdentifierChar(QChar c) { return IsIdentifierChar(c.unicode()); }

constexpr bool IsBlankChar(char16_t c) { return c == u' ' || c == u'\t'; }
inline bool IsBlankChar(QChar c) { return IsBlankChar(c.unicode()); }

} // namespace KXReuse
