#pragma once
// Connection strings: "key=value;" items. A value may be quoted with " or '
// (the quote written twice inside it); keys compare ignoring case.
#include <QString>

#include <vector>

namespace KXPlatform::Db {

struct ConnectionItem {
    QString key;
    QString value;
};

class CConnectionString {
public:
    // Parses the text; false (and a reason) when a quoted value is not closed
    // or an item has no key. Empty items are skipped.
    bool Parse(const QString& text, QString* error = nullptr);
    // The items written back; values that would change the meaning of the
    // text (";", quotes, "=" or outer blanks) are quoted.
    QString ToString() const;

    const std::vector<ConnectionItem>& Items() const { return m_items; }
    // The value of the last item of the key (the one that counts), else empty.
    QString Value(const QString& key) const;
    bool Has(const QString& key) const;
    // Replaces every item of the key by one at the place of the first, or appends it.
    void Set(const QString& key, const QString& value);
    void Remove(const QString& key);

    // A value as written into a connection string.
    static QString QuoteValue(const QString& value);

private:
    std::vector<ConnectionItem> m_items;
};

} // namespace KXPlatform::Db
