// Feeds arbitrary text to the connection string resolver: the input is a
// connection string, then after the first newline the report file it belongs
// to. Resolving changes nothing but Data Source values, and once resolved a
// text stays as it is.
#include "fuzz_support.h"
#include "kx/engine/engine.h"

#include <QDir>
#include <QStringList>

#include <cstddef>
#include <cstdint>

namespace {

bool IsDataSource(const QString& part)
{
    const qsizetype eq = part.indexOf(u'=');
    return eq >= 0 && part.left(eq).trimmed().compare(u"Data Source", Qt::CaseInsensitive) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString input = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype newline = input.indexOf(u'\n');
    const QString connection = newline < 0 ? input : input.left(newline);
    const QString reportFile = newline < 0 ? QString() : input.mid(newline + 1);

    const QString resolved = KXEngine::ResolveConnectionString(connection, reportFile);
    if (reportFile.isEmpty()) {
        KXFuzz::Check(resolved == connection, "no report file leaves the text as it was");
        return 0;
    }
    if (resolved == connection)
        return 0;
    KXFuzz::Check(KXEngine::ResolveConnectionString(resolved, reportFile) == resolved, "resolving twice changes nothing");
    // The pair check below splits naively: a folder with ";" in its name comes back quoted.
    if (reportFile.contains(u';') || QDir::currentPath().contains(u';') || connection.contains(u'"')
        || connection.contains(u'\''))
        return 0;
    const QStringList before = connection.split(u';');
    const QStringList after = resolved.split(u';');
    KXFuzz::Check(before.size() == after.size(), "the pairs stay the same in number");
    for (qsizetype i = 0; i < before.size(); ++i) {
        if (before[i] == after[i])
            continue;
        KXFuzz::Check(IsDataSource(before[i]) && IsDataSource(after[i]), "only Data Source values change");
        const QString value = after[i].mid(after[i].indexOf(u'=') + 1);
        const QString unquoted = value.size() >= 2 && (value[0] == u'"' || value[0] == u'\'') && value.endsWith(value[0])
                                     ? value.mid(1, value.size() - 2)
                                     : value;
        KXFuzz::Check(QDir::isAbsolutePath(unquoted), "a changed Data Source is absolute");
    }
    return 0;
}
