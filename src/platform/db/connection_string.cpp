/*
 * Splits a connection string into an ordered list of key and value items, and writes the list
 * back. Parse walks the text once, item by item, and fills a local list that replaces m_items at
 * the end, so a failed parse keeps the old items. Look-ups ignore case, and Value lets the last
 * item of a key win. ToString quotes through QuoteValue, whose doubled quotes Parse undoes.
 */
#include "platform/db/connection_string.h"

namespace KXPlatform::Db {

bool CConnectionString::Parse(const QString& text, QString* error)
{
    std::vector<ConnectionItem> items;
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype start = i;
        while (i < n && text[i] != u'=' && text[i] != u';')
            ++i;
        const QString key = text.mid(start, i - start).trimmed();
        if (i >= n || text[i] == u';') {
            if (!key.isEmpty())
                return fail(QStringLiteral("the item \"%1\" has no value").arg(key));
            ++i; // an empty item
            continue;
        }
        if (key.isEmpty())
            return fail(QStringLiteral("an item has no key"));
        ++i; // past '='
        while (i < n && text[i].isSpace() && text[i] != u';')
            ++i;
        QString value;
        // Inside quotes a semicolon is plain text, and a doubled quote stands for one: "a""b;c"
        // gives a"b;c.
        if (i < n && (text[i] == u'"' || text[i] == u'\'')) {
            const QChar quote = text[i++];
            bool closed = false;
            while (i < n) {
                if (text[i] == quote) {
                    if (i + 1 < n && text[i + 1] == quote) {
                        value += quote;
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                value += text[i++];
            }
            if (!closed)
                return fail(QStringLiteral("the value of \"%1\" has no closing quote").arg(key));
            while (i < n && text[i].isSpace())
                ++i;
            if (i < n && text[i] != u';')
                return fail(QStringLiteral("the value of \"%1\" goes on after its closing quote").arg(key));
        } else {
            const qsizetype valueStart = i;
            // An unquoted value runs to the semicolon, so it may hold an equals sign: a=b=c gives
            // the key a and the value b=c.
            while (i < n && text[i] != u';')
                ++i;
            value = text.mid(valueStart, i - valueStart).trimmed();
        }
        items.push_back({key, value});
        ++i; // past ';'
    }
    m_items = std::move(items);
    return true;
}

// Double quotes are used even if the value holds single ones: x;"y becomes "x;""y".
QString CConnectionString::QuoteValue(const QString& value)
{
    const bool plain = !value.contains(u';') && !value.contains(u'"') && !value.contains(u'\'') &&
                       !value.contains(u'=') && value.trimmed() == value;
    if (plain)
        return value;
    QString escaped = value;
    escaped.replace(u'"', QStringLiteral("\"\""));
    return u'"' + escaped + u'"';
}

QString CConnectionString::ToString() const
{
    QString out;
    for (const ConnectionItem& item : m_items) {
        // A key keeps its text but never its own separators.
        QString key = item.key;
        // Without this, a separator in the key would start a different item when the text is
        // parsed again.
        key.remove(u';');
        key.remove(u'=');
        out += key.trimmed() + u'=' + QuoteValue(item.value) + u';';
    }
    return out;
}

QString CConnectionString::Value(const QString& key) const
{
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it)
        if (it->key.compare(key, Qt::CaseInsensitive) == 0)
            return it->value;
    return {};
}

// Tells a key with an empty value from a missing key, which Value cannot.
bool CConnectionString::Has(const QString& key) const
{
    for (const ConnectionItem& item : m_items)
        if (item.key.compare(key, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void CConnectionString::Set(const QString& key, const QString& value)
{
    bool placed = false;
    // The first match keeps its place and the spelling of its key. With a=1;b=2;A=3, setting a to
    // 9 leaves a=9;b=2. erase returns the next item, so that branch does not advance the iterator.
    for (auto it = m_items.begin(); it != m_items.end();) {
        if (it->key.compare(key, Qt::CaseInsensitive) != 0) {
            ++it;
        } else if (!placed) {
            it->value = value;
            placed = true;
            ++it;
        } else {
            it = m_items.erase(it);
        }
    }
    if (!placed)
        m_items.push_back({key, value});
}

void CConnectionString::Remove(const QString& key)
{
    std::erase_if(m_items, [&key](const ConnectionItem& item) { return item.key.compare(key, Qt::CaseInsensitive) == 0; });
}

} // namespace KXPlatform::Db
