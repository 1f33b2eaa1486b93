/*
 * Checks connection strings, provider names and statement splitting as pure text functions, then
 * drives live databases through the data access classes. The database tests follow one chain: a
 * CDataSource is initialized from a string, a CSession is opened on it, a CCommand runs text in
 * the session, and a CRowset or CMultipleResults delivers what came back. The SQLite tests work on
 * a small database written anew for each test. The PostgreSQL test talks to a private server and
 * is skipped where none can be started. Failures are checked by their HRESULT and, in many cases,
 * by the error text kept on the object that failed.
 */
#include "db_fixture.h"
#include "postgres_server.h"

#include "platform/db/connection_string.h"
#include "platform/db/data_source.h"

#include "kx/com/task_memory.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>

#include <pwd.h>
#include <unistd.h>

using namespace KXPlatform::Db;

namespace {

TEST(ConnectionString, ParsesItemsQuotesAndEmptyItems)
{
    CConnectionString items;
    // Blanks around keys and unquoted values are trimmed, and the empty item between the two
    // semicolons is dropped, which leaves three items. Inside quotes a semicolon is plain text and
    // a doubled quote stands for one, so the second value reads a;b "c".
    ASSERT_TRUE(items.Parse(QStringLiteral(" Provider = SQLite ;;Data Source=\"a;b \"\"c\"\"\";Password='it''s';")));
    ASSERT_EQ(items.Items().size(), 3u);
    EXPECT_EQ(items.Items()[0].key, QStringLiteral("Provider"));
    EXPECT_EQ(items.Items()[0].value, QStringLiteral("SQLite"));
    // Lookups ignore the case of the key, while Items() keeps the key as it was written.
    EXPECT_EQ(items.Value(QStringLiteral("data source")), QStringLiteral("a;b \"c\""));
    EXPECT_EQ(items.Value(QStringLiteral("PASSWORD")), QStringLiteral("it's"));
    EXPECT_TRUE(items.Has(QStringLiteral("provider")));
    EXPECT_FALSE(items.Has(QStringLiteral("User ID")));
}

TEST(ConnectionString, RefusesMalformedText)
{
    struct Case {
        const char* text;
        // A fragment of the message that Parse reports. Rewording those messages means changing
        // these rows too.
        const char* reason;
    };
    const Case cases[] = {
        {"Provider=SQLite;Data Source=\"open", "closing quote"},
        {"=value", "no key"},
        {"Provider", "no value"},
        {"Data Source='a'b", "after its closing quote"},
    };
    for (const Case& c : cases) {
        CConnectionString items;
        ASSERT_TRUE(items.Parse(QStringLiteral("Provider=SQLite")));
        QString error;
        EXPECT_FALSE(items.Parse(QString::fromUtf8(c.text), &error)) << c.text;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.reason))) << qPrintable(error);
        // A failed parse keeps what was there.
        EXPECT_EQ(items.Value(QStringLiteral("Provider")), QStringLiteral("SQLite"));
    }
}

TEST(ConnectionString, WritesValuesSoThatTheyCannotAddItems)
{
    CConnectionString items;
    items.Set(QStringLiteral("Provider"), QStringLiteral("PostgreSQL"));
    // Written without quotes, this value would be read back as a password of x followed by a
    // second Provider item.
    items.Set(QStringLiteral("Password"), QStringLiteral("x;Provider=ODBC"));
    items.Set(QStringLiteral("User ID"), QStringLiteral(" a\"b "));
    const QString text = items.ToString();
    // Values are quoted only where they need it: PostgreSQL stays bare, while a semicolon, an
    // outer blank or a quote brings on double quotes, with inner ones doubled.
    EXPECT_EQ(text, QStringLiteral("Provider=PostgreSQL;Password=\"x;Provider=ODBC\";User ID=\" a\"\"b \";"));
    CConnectionString back;
    ASSERT_TRUE(back.Parse(text));
    ASSERT_EQ(back.Items().size(), 3u);
    EXPECT_EQ(back.Value(QStringLiteral("Provider")), QStringLiteral("PostgreSQL"));
    EXPECT_EQ(back.Value(QStringLiteral("Password")), QStringLiteral("x;Provider=ODBC"));
    EXPECT_EQ(back.Value(QStringLiteral("User ID")), QStringLiteral(" a\"b "));
    // Set replaces every item of the key at the place of the first.
    back.Set(QStringLiteral("provider"), QStringLiteral("SQLite"));
    // The key given to Set differs in case from the stored one, so this also shows that Set finds
    // items without regard to case, as Remove does below.
    EXPECT_EQ(back.Items()[0].value, QStringLiteral("SQLite"));
    back.Remove(QStringLiteral("PASSWORD"));
    EXPECT_FALSE(back.Has(QStringLiteral("Password")));
}

TEST(ProviderNames, NamesWithVersionsAndUnknownOnes)
{
    EXPECT_EQ(ProviderFromName(QStringLiteral("sqlite")), Provider::SQLite);
    // A version suffix after the dot does not change which provider is found.
    EXPECT_EQ(ProviderFromName(QStringLiteral("SQLite.1")), Provider::SQLite);
    EXPECT_EQ(ProviderFromName(QStringLiteral("PostgreSQL")), Provider::PostgreSQL);
    // MSDASQL is the OLE DB provider that wraps ODBC drivers, so it maps to ODBC.
    EXPECT_EQ(ProviderFromName(QStringLiteral("MSDASQL")), Provider::ODBC);
    EXPECT_EQ(ProviderFromName(QStringLiteral("Jet")), Provider::None);
}

TEST(ProviderNames, OdbcValuesCannotAddAttributes)
{
    EXPECT_EQ(OdbcAttributeValue(QStringLiteral("bob")), QStringLiteral("bob"));
    // The value is wrapped in braces and each closing brace inside is doubled, while opening ones
    // stay single. The one closing brace here becomes two, and the wrapping brace makes three at
    // the end.
    EXPECT_EQ(OdbcAttributeValue(QStringLiteral("x;DRIVER={evil}")), QStringLiteral("{x;DRIVER={evil}}}"));
    EXPECT_EQ(OdbcAttributeValue(QStringLiteral(" a=b")), QStringLiteral("{ a=b}"));
    EXPECT_EQ(OdbcAttributeValue(QString()), QString());
}

TEST(Statements, SplitOutsideQuotesAndComments)
{
    // Semicolons inside single quotes, double quotes, square brackets and both kinds of comment do
    // not split. Pieces are trimmed and blank ones are dropped, so the run of semicolons before
    // the last SELECT adds nothing. A comment stays with the statement it stands next to.
    const std::vector<QString> parts = SplitStatements(QStringLiteral(
        "UPDATE t SET a = 'x;y' ; -- note; here\n SELECT \"c;d\", [e;f] FROM t /* ; */ ;;  ; SELECT 'it''s;'"));
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0], QStringLiteral("UPDATE t SET a = 'x;y'"));
    EXPECT_EQ(parts[1], QStringLiteral("-- note; here\n SELECT \"c;d\", [e;f] FROM t /* ; */"));
    EXPECT_EQ(parts[2], QStringLiteral("SELECT 'it''s;'"));
    // A piece that holds only a comment does not count as a statement.
    EXPECT_TRUE(SplitStatements(QStringLiteral("  ; -- only a comment")).empty());
}

// Each test gets its own fixture object, and with it its own folder and database. The folder is
// removed when the fixture is destroyed, after the sources local to a test body have gone.
class SqliteSource : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The inserts fill only i and s, so the other columns are NULL in both rows. Their types
        // can be told only from the declarations, which is what the column test relies on. The
        // type GEOMETRY is there as one with no special binding.
        path = KXTest::MakeSqliteDatabase(
            dir, QStringLiteral("types.db"),
            {QStringLiteral("CREATE TABLE t (i INTEGER, s VARCHAR(20), r REAL, n9 NUMERIC(9,0), n10 NUMERIC(10,0), "
                            "n52 DECIMAL(5,2), d DATE, ts DATETIME, tm TIME, b BOOLEAN, bl BLOB, m MONEY, "
                            "big BIGINT, memo MEMO, img IMAGE, odd GEOMETRY)"),
             QStringLiteral("INSERT INTO t (i, s) VALUES (1, 'one')"), QStringLiteral("INSERT INTO t (i, s) VALUES (2, 'two')")});
    }

    QTemporaryDir dir;
    QString path;
};

TEST_F(SqliteSource, OpensAndKeepsNoConnectionAfterward)
{
    // Qt keeps its connection names in one list for the whole process, so the test compares with a
    // snapshot instead of expecting an empty list.
    const QStringList before = QSqlDatabase::connectionNames();
    {
        // The inner scope ends the life of the source before the list is compared again. Its
        // connection must leave the list on destruction, without an explicit close.
        CDataSource source;
        ASSERT_EQ(source.InitializeFromString(KXTest::SqliteConnection(path) + QStringLiteral("Password=p;")), S_OK);
        EXPECT_TRUE(source.IsInitialized());
        EXPECT_EQ(source.GetProvider(), Provider::SQLite);
        // The argument decides whether the password is part of the text. Pass false for text that
        // is shown or logged.
        EXPECT_EQ(source.GetInitializationString(true),
                  QStringLiteral("Provider=SQLite;Data Source=") + path + QStringLiteral(";Password=p;"));
        EXPECT_FALSE(source.GetInitializationString(false).contains(QStringLiteral("Password")));
        EXPECT_EQ(QSqlDatabase::connectionNames().size(), before.size() + 1);
    }
    EXPECT_EQ(QSqlDatabase::connectionNames(), before);
}

TEST_F(SqliteSource, RefusesBadStringsMissingFilesAndUnknownProviders)
{
    struct Case {
        QString text;
        HRESULT result;
        const char* reason;
    };
    // The first three rows fail on the text or the provider, before a database matters, and give
    // E_INVALIDARG. The last two name a known provider but no existing file and give E_FAIL.
    // SQLite creates a missing file on open by default, so the source has to look for the file
    // first.
    const Case cases[] = {
        {QStringLiteral("Provider=SQLite;Data Source=\"x"), E_INVALIDARG, "malformed"},
        {QStringLiteral("Provider=Jet;Data Source=") + path, E_INVALIDARG, "provider"},
        {QStringLiteral("Data Source=") + path, E_INVALIDARG, "provider"},
        {KXTest::SqliteConnection(dir.filePath(QStringLiteral("missing.db"))), E_FAIL, "does not exist"},
        {QStringLiteral("Provider=SQLite"), E_FAIL, "does not exist"},
    };
    for (const Case& c : cases) {
        // A new source for each row keeps the error text of one case from satisfying the next.
        CDataSource source;
        EXPECT_EQ(source.InitializeFromString(c.text), c.result) << qPrintable(c.text);
        EXPECT_FALSE(source.IsInitialized());
        EXPECT_TRUE(source.ErrorText().contains(QString::fromUtf8(c.reason))) << qPrintable(source.ErrorText());
    }
    // No database file was made on the way.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("missing.db"))));
    CSession session;
    // This source is left uninitialized on purpose, and opening a session on it must be refused.
    CDataSource closed;
    EXPECT_EQ(session.Open(closed), DB_E_NOTINITIALIZED);
}

TEST_F(SqliteSource, ColumnsAreBoundByTheirDeclaredTypes)
{
    CDataSource source;
    ASSERT_EQ(source.InitializeFromString(KXTest::SqliteConnection(path)), S_OK);
    CSession session;
    ASSERT_EQ(session.Open(source), S_OK);
    CCommand command;
    CRowset rowset;
    // The two extra expressions have no declared column type in SQLite. One has an empty alias and
    // the other none, so its own text becomes the name.
    ASSERT_EQ(command.Execute(session, QStringLiteral("SELECT *, i + 1 AS \"\", 'x' FROM t"), {}, &rowset), S_OK);
    ASSERT_TRUE(rowset.IsOpen());
    struct Expect {
        const char* name;
        DBTYPE type;
        // Set only for columns bound as an object: memo and img have the type DBTYPE_IUNKNOWN, and
        // this keeps whether the content is text or bytes. It is 0 for the rest.
        DBTYPE declared;
        int precision;
        int scale;
    };
    const Expect expected[] = {
        {"i", DBTYPE_I4, 0, 0, 0},         {"s", DBTYPE_WSTR, 0, 0, 0},
        {"r", DBTYPE_R8, 0, 0, 0},         {"n9", DBTYPE_NUMERIC, 0, 9, 0},
        {"n10", DBTYPE_NUMERIC, 0, 10, 0}, {"n52", DBTYPE_DECIMAL, 0, 5, 2},
        {"d", DBTYPE_DBDATE, 0, 0, 0},     {"ts", DBTYPE_DBTIMESTAMP, 0, 0, 0},
        {"tm", DBTYPE_DBTIME, 0, 0, 0},    {"b", DBTYPE_BOOL, 0, 0, 0},
        {"bl", DBTYPE_BYTES, 0, 0, 0},     {"m", DBTYPE_CY, 0, 0, 0},
        {"big", DBTYPE_I8, 0, 0, 0},       {"memo", DBTYPE_IUNKNOWN, DBTYPE_WSTR, 0, 0},
        {"img", DBTYPE_IUNKNOWN, DBTYPE_BYTES, 0, 0}, {"odd", DBTYPE_WSTR, 0, 0, 0},
        {"", DBTYPE_I4, 0, 0, 0},          {"'x'", DBTYPE_WSTR, 0, 0, 0},
    };
    const std::vector<ColumnInfo>& columns = rowset.Columns();
    ASSERT_EQ(columns.size(), std::size(expected));
    for (size_t i = 0; i < columns.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(columns[i].ordinal, int(i) + 1);
        // An empty alias still counts as a name, so hasName and an empty name are separate facts.
        EXPECT_TRUE(columns[i].hasName);
        EXPECT_EQ(columns[i].name, QString::fromUtf8(expected[i].name));
        EXPECT_EQ(columns[i].type, expected[i].type);
        EXPECT_EQ(columns[i].declaredType, expected[i].declared);
        // A precision of 0 in the table means that neither precision nor scale is checked for that
        // row.
        if (expected[i].precision) {
            EXPECT_EQ(columns[i].precision, expected[i].precision);
            EXPECT_EQ(columns[i].scale, expected[i].scale);
        }
    }
    // The rows are there too.
    ASSERT_TRUE(rowset.MoveNext());
    EXPECT_EQ(rowset.Value(2).toString(), QStringLiteral("one"));

    // GetColumnBindings allocates the array and the caller releases it with FreeColumnBindings,
    // passing the same count.
    ColumnBinding* bindings = nullptr;
    ULONG count = 0;
    ASSERT_EQ(rowset.GetColumnBindings(&bindings, &count), S_OK);
    ASSERT_EQ(count, ULONG(columns.size()));
    EXPECT_EQ(bindings[3].ordinal, 4u);
    EXPECT_EQ(bindings[3].type, DBTYPE_NUMERIC);
    // The bindings describe columns only. Their value stays empty even though the rowset stands on
    // a row.
    EXPECT_EQ(bindings[3].value.vt, VT_EMPTY);
    FreeColumnBindings(bindings, count);
    EXPECT_EQ(rowset.GetColumnBindings(nullptr, &count), E_POINTER);
}

TEST_F(SqliteSource, CommandsRunTheFirstStatementAndBatchesStepThroughResults)
{
    CDataSource source;
    ASSERT_EQ(source.InitializeFromString(KXTest::SqliteConnection(path)), S_OK);
    CSession session;
    ASSERT_EQ(session.Open(source), S_OK);
    CCommand command;
    CRowset rowset;
    long long affected = 0;
    // Execute runs only the first of these statements. That is the UPDATE, so the rowset stays
    // closed and one row is reported as affected.
    const QString batch = QStringLiteral("UPDATE t SET s = 'x' WHERE i = 1; SELECT s AS first FROM t; SELECT i FROM t");
    ASSERT_EQ(command.Execute(session, batch, {}, &rowset, &affected), S_OK);
    EXPECT_FALSE(rowset.IsOpen());
    EXPECT_EQ(affected, 1);

    CMultipleResults results;
    // Each GetResult call moves on by one statement, in the order of the text. The UPDATE takes up
    // a step of its own and gives no rowset, so a caller must test IsOpen before reading columns.
    ASSERT_EQ(command.ExecuteMultiple(session, batch, {}, &results), S_OK);
    ASSERT_EQ(results.GetResult(&rowset, &affected), S_OK);
    EXPECT_FALSE(rowset.IsOpen());
    ASSERT_EQ(results.GetResult(&rowset), S_OK);
    ASSERT_TRUE(rowset.IsOpen());
    EXPECT_EQ(rowset.Columns().at(0).name, QStringLiteral("first"));
    ASSERT_EQ(results.GetResult(&rowset), S_OK);
    EXPECT_EQ(rowset.Columns().at(0).name, QStringLiteral("i"));
    // DB_S_NORESULT is a success code, so a loop over the results has to compare with S_OK,
    // because SUCCEEDED would not end it. The rowset from the previous step is closed as well.
    EXPECT_EQ(results.GetResult(&rowset), DB_S_NORESULT);
    EXPECT_FALSE(rowset.IsOpen());

    EXPECT_EQ(command.Execute(session, QStringLiteral("SELECT nope FROM t"), {}, &rowset), DB_E_ERRORSINCOMMAND);
    EXPECT_FALSE(command.ErrorText().isEmpty());
    EXPECT_EQ(command.Execute(session, QStringLiteral(" ; "), {}, &rowset), DB_E_NOCOMMAND);
    // ExecuteMultiple succeeds although the second statement is wrong. The error appears at the
    // GetResult call that reaches that statement, and its text is on the results object, not on
    // the command.
    ASSERT_EQ(command.ExecuteMultiple(session, QStringLiteral("SELECT 1; SELECT nope FROM t"), {}, &results), S_OK);
    EXPECT_EQ(results.GetResult(&rowset), S_OK);
    EXPECT_EQ(results.GetResult(&rowset), DB_E_ERRORSINCOMMAND);
    EXPECT_FALSE(results.ErrorText().isEmpty());
}

TEST_F(SqliteSource, ProviderTypesQuoteDatesWithApostrophes)
{
    CDataSource source;
    ASSERT_EQ(source.InitializeFromString(KXTest::SqliteConnection(path)), S_OK);
    CSession session;
    ASSERT_EQ(session.Open(source), S_OK);
    std::vector<ProviderTypeRow> rows;
    ASSERT_EQ(session.GetProviderTypes(&rows), S_OK);
    // Without this count the test would also pass on a list that has no date types in it.
    int dateRows = 0;
    for (const ProviderTypeRow& row : rows) {
        if (row.dataType == DBTYPE_DBDATE || row.dataType == DBTYPE_DBTIMESTAMP) {
            ++dateRows;
            EXPECT_EQ(row.literalPrefix, QStringLiteral("'"));
        }
    }
    EXPECT_EQ(dateRows, 2);
    EXPECT_EQ(session.GetProviderTypes(nullptr), E_POINTER);
}

// ---- PostgreSQL: a server of our own on a loopback port, when the machine has one.

using PostgresServer = KXTest::PostgresServerFixture;

TEST_F(PostgresServer, NumericColumnsCarryPrecisionAndScale)
{
    CDataSource source;
    ASSERT_EQ(source.InitializeFromString(Connection()), S_OK) << qPrintable(source.ErrorText());
    CSession session;
    ASSERT_EQ(session.Open(source), S_OK);
    CCommand command;
    CRowset rowset;
    // The casts give the result columns their numeric precision and scale without a table. The
    // unbounded text column is bound as an object with DBTYPE_WSTR as its declared type, like MEMO
    // in SQLite.
    ASSERT_EQ(command.Execute(session,
                              QStringLiteral("SELECT 1::numeric(9,0) AS a, 1::numeric(10,0) AS b, 1::numeric(5,2) AS c, "
                                             "now()::date AS d, 'x'::text AS t, true AS f"),
                              {}, &rowset),
              S_OK)
        << qPrintable(command.ErrorText());
    const std::vector<ColumnInfo>& columns = rowset.Columns();
    ASSERT_EQ(columns.size(), 6u);
    EXPECT_EQ(columns[0].type, DBTYPE_NUMERIC);
    EXPECT_EQ(columns[0].precision, 9);
    EXPECT_EQ(columns[0].scale, 0);
    EXPECT_EQ(columns[1].precision, 10);
    EXPECT_EQ(columns[2].precision, 5);
    EXPECT_EQ(columns[2].scale, 2);
    EXPECT_EQ(columns[3].type, DBTYPE_DBDATE);
    EXPECT_EQ(columns[4].type, DBTYPE_IUNKNOWN);
    EXPECT_EQ(columns[4].declaredType, DBTYPE_WSTR);
    EXPECT_EQ(columns[5].type, DBTYPE_BOOL);

    std::vector<ProviderTypeRow> rows;
    ASSERT_EQ(session.GetProviderTypes(&rows), S_OK);
    const auto date = std::find_if(rows.begin(), rows.end(), [](const ProviderTypeRow& r) { return r.dataType == DBTYPE_DBDATE; });
    // Stops the test before an end iterator would be dereferenced below.
    ASSERT_NE(date, rows.end());
    EXPECT_EQ(date->literalPrefix, QStringLiteral("'"));

    CDataSource refused;
    // The text now holds two Initial Catalog items, and the expected failure relies on the later
    // one being used.
    EXPECT_EQ(refused.InitializeFromString(Connection() + QStringLiteral("Initial Catalog=nothere;")), E_FAIL);
    EXPECT_FALSE(refused.ErrorText().isEmpty());
}

} // namespace
