/*
 * Writes and reads the text form of data references. Wrapping encloses a name in brackets unless
 * it is plain, and the separator search skips such brackets and quoted strings, so a colon inside
 * either is not taken for the start of a format. Splitting relies on that search, and joining is
 * its counterpart.
 */
#include "dialogs/reference_text.h"

namespace KXDesign {

namespace {

bool IsNameStart(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || u == u'_' || u >= 256;
}

bool IsNameChar(QChar c) { return IsNameStart(c) || (c.unicode() >= u'0' && c.unicode() <= u'9'); }

bool IsPlainName(const QString& name)
{
    if (name.isEmpty() || !IsNameStart(name.front()))
        return false;
    for (QChar c : name)
        if (!IsNameChar(c))
            return false;
    return true;
}

} // namespace

QString WrapReferenceName(const QString& name)
{
    if (IsPlainName(name))
        return name;
    QString escaped = name;
    // The name a]b becomes [a]]b], and an empty name becomes [].
    escaped.replace(QLatin1Char(']'), QLatin1String("]]"));
    return QLatin1Char('[') + escaped + QLatin1Char(']');
}

qsizetype FindFormatSeparator(const QString& text)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        // In [a:b]:0.00 the colon at index 2 is skipped and 5 is returned. A bracket or quote that
        // is not closed runs to the end of the text, which gives -1.
        if (c == u'[') {
            // To the "]" that is not doubled; "]]" stands for one "]" of the name.
            for (++i; i < n; ++i) {
                if (text[i] == u']') {
                    if (i + 1 < n && text[i + 1] == u']')
                        ++i;
                    else
                        break;
                }
            }
        } else if (c == u'"' || c == u'\'') {
            // A doubled quote inside the string closes and reopens it.
            for (++i; i < n && text[i] != c; ++i) {
            }
        } else if (c == u':') {
            return i;
        }
    }
    return -1;
}

void SplitExpressionText(const QString& text, QString* expression, QString* format)
{
    const qsizetype colon = FindFormatSeparator(text);
    if (expression)
        *expression = colon < 0 ? text : text.left(colon);
    if (format)
        *format = colon < 0 ? QString() : text.mid(colon + 1);
}

QString JoinExpressionText(const QString& expression, const QString& format)
{
    // An empty format drops the colon, so "a:" split and joined again comes back as "a".
    return format.isEmpty() ? expression : expression + QLatin1Char(':') + format;
}

} // namespace KXDesign
