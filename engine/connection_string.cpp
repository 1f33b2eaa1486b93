// Relative data sources of connection strings, resolved against the report file.
#include "kx/engine/engine.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace KXEngine {

QString ResolveConnectionString(const QString& connectionString, const QString& reportFile)
{
    // A name with a NUL character is no file name, and Qt's path functions misread it.
    if (reportFile.isEmpty() || reportFile.contains(QChar(0)))
        return connectionString;
    QStringList parts = connectionString.split(u';');
    bool changed = false;
    for (QString& part : parts) {
        const qsizetype eq = part.indexOf(u'=');
        if (eq < 0 || part.left(eq).trimmed().compare(u"Data Source", Qt::CaseInsensitive) != 0)
            continue;
        QString value = part.mid(eq + 1).trimmed();
        QString quote;
        if (value.size() >= 2 && (value.startsWith(u'"') || value.startsWith(u'\'')) && value.endsWith(value[0])) {
            quote = value.left(1);
            value = value.mid(1, value.size() - 2);
        }
        // Empty, absolute and in-memory sources stay as they are.
        if (value.isEmpty() || QDir::isAbsolutePath(value) || value.startsWith(u':') || value.contains(QChar(0)))
            continue;
        const QString folder = QFileInfo(reportFile).absolutePath();
        const QString absolute = QDir::cleanPath(QDir(folder).filePath(value));
        part = part.left(eq + 1) + quote + absolute + quote;
        changed = true;
    }
    return changed ? parts.join(u';') : connectionString;
}

} // namespace KXEngine
