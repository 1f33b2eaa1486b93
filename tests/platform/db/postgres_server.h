/*
 * Gives a test a throwaway database server and a connection string for it. SetUp looks for the
 * tools, picks a free port, creates a cluster in a temporary folder and starts the server, and it
 * skips the test when the machine lacks something it needs. TearDown stops the server if it was
 * started. Both go through one helper that runs a program to its end, switching to the postgres
 * user when the tests run as root.
 */
#pragma once
// A PostgreSQL server of the test's own on a loopback port, started when the
// machine has pg_ctl, initdb and Qt's driver; the tests skip otherwise.
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QSqlDatabase>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

namespace KXTest {

// The fixture is built anew for each test, so a test pays for its own initdb and server start and
// shares no data with another.
class PostgresServerFixture : public ::testing::Test {
protected:
    static QString Tool(const QString& name)
    {
        QString found = QStandardPaths::findExecutable(name);
        if (found.isEmpty()) {
            // Some Linux distributions keep the server tools in a folder per version outside the
            // PATH. The first version that has the tool is used.
            const QDir versions(QStringLiteral("/usr/lib/postgresql"));
            for (const QString& version : versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
                if (found.isEmpty())
                    found = QStandardPaths::findExecutable(name, {versions.filePath(version + QStringLiteral("/bin"))});
        }
        return found;
    }

    // The server refuses to run as root: then it runs as the postgres user.
    static bool Run(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        if (geteuid() == 0)
            process.start(QStringLiteral("runuser"), QStringList{QStringLiteral("-u"), QStringLiteral("postgres"),
                                                                  QStringLiteral("--"), program} + arguments);
        else
            process.start(program, arguments);
        // False covers a program that could not start, ran longer than 60 seconds, crashed or
        // returned an error code.
        return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

    void SetUp() override
    {
        pgCtl = Tool(QStringLiteral("pg_ctl"));
        const QString initdb = Tool(QStringLiteral("initdb"));
        if (pgCtl.isEmpty() || initdb.isEmpty() || !QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
            GTEST_SKIP() << "PostgreSQL (pg_ctl, initdb, the Qt driver) is not installed";
        ASSERT_TRUE(dir.isValid());
        if (geteuid() == 0) {
            const passwd* user = getpwnam("postgres");
            if (user == nullptr || QStandardPaths::findExecutable(QStringLiteral("runuser")).isEmpty())
                GTEST_SKIP() << "running as root without a postgres user to start the server as";
            // The temporary folder belongs to root and is closed to others, so without this change
            // the postgres user could not create the cluster inside it.
            if (chown(QFile::encodeName(dir.path()).constData(), user->pw_uid, user->pw_gid) != 0)
                GTEST_SKIP() << "the server's folder cannot be given to the postgres user";
        }
        QTcpServer probe;
        // Listening without a port number lets the system choose a free one. The probe must be
        // closed before the server starts, or the port would still be taken.
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        port = probe.serverPort();
        probe.close();
        data = dir.filePath(QStringLiteral("data"));
        // Trust authentication lets the role kx in without a password, which is why Connection()
        // carries none.
        if (!Run(initdb, {QStringLiteral("-D"), data, QStringLiteral("-U"), QStringLiteral("kx"),
                          QStringLiteral("--auth=trust")}))
            GTEST_SKIP() << "initdb could not make a cluster here";
        // The socket folder is moved into the temporary folder because the server's default one
        // may not be writable for this user.
        const QString options = QStringLiteral("-k %1 -p %2 -h 127.0.0.1").arg(dir.path()).arg(port);
        // With -w, pg_ctl returns only once the server is ready or the start has failed, so a test
        // can connect right away.
        started = Run(pgCtl, {QStringLiteral("-D"), data, QStringLiteral("-o"), options, QStringLiteral("-w"),
                              QStringLiteral("-l"), dir.filePath(QStringLiteral("log")), QStringLiteral("start")});
        if (!started)
            GTEST_SKIP() << "the PostgreSQL server did not start";
    }

    void TearDown() override
    {
        // TearDown also runs after a skip in SetUp, so there may be nothing to stop. The fast mode
        // ends open sessions instead of waiting for them.
        if (started)
            Run(pgCtl, {QStringLiteral("-D"), data, QStringLiteral("-m"), QStringLiteral("fast"), QStringLiteral("stop")});
    }

    QString Connection() const
    {
        return QStringLiteral("Provider=PostgreSQL;Data Source=127.0.0.1;Port=%1;Initial Catalog=postgres;User ID=kx;")
            .arg(port);
    }

    QTemporaryDir dir;
    QString pgCtl;
    QString data;
    quint16 port = 0;
    bool started = false;
};

} // namespace KXTest
