// Feeds arbitrary text to the connection string readers: the input is a
// connection string, then after the first newline the report file it belongs
// to. The data access parser reads back what it writes, item for item; the
// message mask never fails; resolving changes nothing but Data Source values,
// and once resolved a text stays as it is.
#include "model/database_access.h"
#include "fuzz_support.h"
#include "platform/db/connection_string.h"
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

void CheckParser(const QString& connection)
{
    KXPlatform::Db::CConnectionString items;
    if (!items.Parse(connection))
        return;
    const QString written = items.ToString();
    KXPlatform::Db::CConnectionString back;
    KXFuzz::Check(back.Parse(written), "a written string parses");
    KXFuzz::Check(back.Items().size() == items.Items().size(), "the items stay the same in number");
    for (size_t i = 0; i < items.Items().size() && i < back.Items().size(); ++i) {
        KXFuzz::Check(back.Items()[i].key == items.Items()[i].key, "keys read back as written");
        KXFuzz::Check(back.Items()[i].value == items.Items()[i].value, "values read back as written");
    }
    KXFuzz::Check(back.ToString() == written, "writing twice gives the same text");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString input = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype newline = input.indexOf(u'\n');
    const QString connection = newline < 0 ? input : input.left(newline);
    const QString reportFile = newline < 0 ? QString() : input.mid(newline + 1);

    CheckParser(connection);
    const QString masked = KXDesign::MaskConnectionString(connection);
    KXFuzz::Check(masked.size() <= connection.size() + 4 * 6, "masking adds at most four masks");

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
