/*
 * Converts GUIDs to and from their braced text through QUuid, and builds the COM-style string
 * functions on the same two helpers, so that both sets follow one set of rules.
 */
#include "kx/com/guid.h"

#include <QUuid>

bool GuidFromString(const QString& text, GUID* out)
{
    QString t = text.trimmed();
    if (!t.startsWith(u'{'))
        t = u'{' + t + u'}';
    // 36 characters plus two braces; text given without braces has gained both by now.
    if (t.size() != 38)
        return false;
    const QUuid id = QUuid::fromString(t);
    // A failed parse also yields the null id, so a null result counts only when the text itself
    // spells it.
    if (id.isNull() && t.compare(QStringLiteral("{00000000-0000-0000-0000-000000000000}")) != 0)
        return false;
    if (out) {
        out->Data1 = id.data1;
        out->Data2 = id.data2;
        out->Data3 = id.data3;
        for (int i = 0; i < 8; ++i)
            out->Data4[i] = id.data4[i];
    }
    return true;
}

QString GuidToString(const GUID& g)
{
    const QUuid id(g.Data1, g.Data2, g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4],
                   g.Data4[5], g.Data4[6], g.Data4[7]);
    return id.toString(QUuid::WithBraces).toUpper();
}

HRESULT CLSIDFromString(LPCOLESTR text, CLSID* out)
{
    if (!text || !out)
        return E_POINTER;
    return GuidFromString(QString::fromUtf16(text), out) ? S_OK : CO_E_CLASSSTRING;
}

int StringFromGUID2(REFGUID guid, LPOLESTR buffer, int cchMax)
{
    const QString s = GuidToString(guid);
    // The buffer needs room for 38 characters and the terminator; the count returned, 39, includes
    // both.
    if (!buffer || cchMax < s.size() + 1)
        return 0;
    for (int i = 0; i < s.size(); ++i)
        buffer[i] = s[i].unicode();
    buffer[s.size()] = 0;
    return static_cast<int>(s.size()) + 1;
}

bool IsEqualGUID(REFGUID a, REFGUID b) { return a == b; }
