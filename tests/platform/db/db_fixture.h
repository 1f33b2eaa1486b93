#pragma once
// SQLite databases written into a temporary folder for the data access tests.
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace KXTest {

// Writes a database file with the given statements; returns its path.
inline QString MakeSqliteDatabase(const QTemporaryDir& dir, const QString& name, const QStringList& statements)
{
    const QString path = dir.filePath(name);
    const QString connection = QStringLiteral("kxtest-make-") + name;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        EXPECT_TRUE(db.open());
        QSqlQuery query(db);
        for (const QString& statement : statements)
            EXPECT_TRUE(query.exec(statement)) << qPrintable(statement) << ": " << qPrintable(query.lastError().text());
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return path;
}

inline QString SqliteConnection(const QString& path) { return QStringLiteral("Provider=SQLite;Data Source=") + path + u';'; }

} // namespace KXTest
