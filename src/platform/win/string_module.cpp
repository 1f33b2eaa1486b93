/*
 * Loads string tables from tab-separated UTF-8 text and looks the strings up by numeric id.
 * LoadFolder feeds each .tsv file to AddTable, which parses lines of id, tab and escaped text into
 * the module's map. Loading is all or nothing, and an id may appear once across all the files.
 * LoadStringFromModule reaches the same lookup through a general module handle.
 */
#include "string_module.h"

#include <QDir>
#include <QFile>

namespace KXPlatform {

namespace {

bool Unescape(const QString& raw, QString* out)
{
    QString s;
    s.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw[i];
        if (c != u'\\') {
            s += c;
            continue;
        }
        // Stepping past the escaped character keeps it from being read again: two backslashes and
        // an n give one backslash and an n. A lone backslash at the end fails.
        if (++i >= raw.size())
            return false;
        switch (raw[i].unicode()) {
        case u't': s += u'\t'; break;
        case u'n': s += u'\n'; break;
        case u'\\': s += u'\\'; break;
        default: return false;
        }
    }
    *out = s;
    return true;
}

} // namespace

bool CStringModule::AddTable(const QByteArray& utf8, QString* error)
{
    const QString all = QString::fromUtf8(utf8);
    const QStringList lines = all.split(u'\n');
    // Entries gather here first, so a bad line leaves the strings already in the module untouched.
    QHash<UINT, QString> added;
    for (int n = 0; n < lines.size(); ++n) {
        QString line = lines[n];
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const qsizetype tab = line.indexOf(u'\t');
        bool ok = false;
        // The tab must follow at least one character; otherwise ok stays false and the line is
        // rejected. The text after the tab may be empty.
        const uint id = tab > 0 ? line.left(tab).toUInt(&ok) : 0;
        QString text;
        if (!ok || !Unescape(line.mid(tab + 1), &text) || added.contains(id) || m_strings.contains(id)) {
            if (error)
                *error = QStringLiteral("line %1: bad or repeated string entry").arg(n + 1);
            return false;
        }
        added.insert(id, text);
    }
    m_strings.insert(added);
    return true;
}

bool CStringModule::LoadFolder(const QString& folder, CStringModule* out, QString* error)
{
    const QDir dir(folder);
    const QStringList files = dir.entryList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name);
    if (files.isEmpty()) {
        if (error)
            *error = QStringLiteral("no string tables in %1").arg(folder);
        return false;
    }
    // Filled apart from out, which keeps its old content if any file fails.
    CStringModule module;
    for (const QString& name : files) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly)) {
            if (error)
                *error = QStringLiteral("cannot read %1").arg(name);
            return false;
        }
        QString lineError;
        if (!module.AddTable(f.readAll(), &lineError)) {
            if (error)
                *error = name + QStringLiteral(", ") + lineError;
            return false;
        }
    }
    *out = std::move(module);
    return true;
}

bool CStringModule::Find(UINT id, QString* text) const
{
    auto it = m_strings.constFind(id);
    if (it == m_strings.constEnd()) {
        // Clearing on a miss keeps the caller from using a stale string; a null text just tests
        // for the id.
        if (text)
            text->clear();
        return false;
    }
    if (text)
        *text = *it;
    return true;
}

bool LoadStringFromModule(HMODULE module, UINT id, QString* text)
{
    // A null handle or another kind of module gives null here and counts as not found.
    const auto* table = dynamic_cast<const CStringModule*>(module);
    if (!table) {
        if (text)
            text->clear();
        return false;
    }
    return table->Find(id, text);
}

} // namespace KXPlatform
