/*
 * Checks the database helpers from three sides: pure text work on connection strings and SQL, the
 * mapping of column types to field codes, and real queries against a small SQLite file. The
 * DatabaseText tests need no database, while the DatabaseAccess tests get a new one from SetUp.
 * AngleValue supplies parameter values and Collect receives columns, both through plain callbacks
 * with an untyped context. Failures surface as return values and as boxes recorded by the
 * scriptable message box service, so the order of calls within a test matters wherever the last
 * box or the number of boxes is compared.
 */
#include "model/database_access.h"

#include "platform/db/connection_string.h"
#include "platform/db/data_link_dialog.h"
#include "platform/win/message_box.h"
#include "platform/win/template_dialog.h"
#include "tests/platform/db/db_fixture.h"
#include "tests/support/test_environment.h"
#include "toolkit/kx_exception.h"

#include <QComboBox>
#include <QLineEdit>

#include <utility>
#include <vector>

using namespace KXDesign;
using namespace KXPlatform::Db;

namespace {

// "<name>" for every parameter; "bad" names none.
QString AngleValue(const QString& name, void*)
{
    // The exception carries a message id and the name as its argument. SubstituteSqlParameters
    // turns it into the box whose text the tests compare, with the name between the quotation
    // marks.
    if (name == u"bad")
        throw KXReuse::CKXException(kMsgDbNoSuchParameter, {name});
    return u'<' + name + u'>';
}

// One reported column. The defaulted comparison covers type and name, so whole vectors can be
// compared with a single EXPECT_EQ.
struct Column {
    int32_t type;
    QString name;
    friend bool operator==(const Column&, const Column&) = default;
};

// The context must point to a std::vector<Column>, as the cast is unchecked. Entries are appended
// in the order reported, so a test that reuses its vector has to clear it between successful
// listings.
void Collect(void* context, int32_t fieldType, const QString& name)
{
    static_cast<std::vector<Column>*>(context)->push_back({fieldType, name});
}

// Googletest builds a new fixture object for each test, so changes one test makes to the table,
// such as the UPDATE batches below, do not reach another.
class DatabaseAccess : public ::testing::Test {
protected:
    void SetUp() override
    {
        KXTest::ResetScriptableServices();
        // A failed assertion here ends SetUp, and googletest then skips the test body, so no test
        // runs with an empty path.
        ASSERT_TRUE(dir.isValid());
        // The declared types are chosen to reach different field codes, and the column listing
        // test expects ten columns in exactly this order. Adding or moving a column changes that
        // list and also the number in Exp11.
        path = KXTest::MakeSqliteDatabase(
            dir, QStringLiteral("orders.db"),
            {QStringLiteral("CREATE TABLE orders (id INTEGER, customer VARCHAR(40), amount MONEY, placed DATETIME, "
                            "paid BOOLEAN, total NUMERIC(9,0), note MEMO, scan BLOB, weight REAL, shape GEOMETRY)"),
             QStringLiteral("INSERT INTO orders (id, customer) VALUES (1, 'Ann')")});
        connection = KXTest::SqliteConnection(path);
    }

    KXPlatform::CScriptableMessageBoxService& Boxes() { return KXTest::MessageBoxes(); }

    // QTemporaryDir deletes the directory when it is destroyed, so the database behind path and
    // connection exists only as long as the fixture.
    QTemporaryDir dir;
    QString path;
    QString connection;
};

// Each pair holds the input and its masked form. The mask is six asterisks whatever the length, so
// "p" and "secret" look alike, but an empty value stays empty. Key names match in either case, and
// UID and PWD count as well. A quoted value is replaced together with its quotes, so the semicolon
// in "p;q" does not end it early.
TEST(DatabaseText, MaskingHidesUserAndPasswordValuesOnly)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Provider=PostgreSQL;User ID=bob;Password=secret;Data Source=h",
         "Provider=PostgreSQL;User ID=******;Password=******;Data Source=h"},
        {"Provider=X;Password=pw", "Provider=X;Password=******"},
        {"User ID=;Password=p;", "User ID=;Password=******;"},
        {"Password=abc;user id=longname;x=1", "Password=******;user id=******;x=1"},
        {"User ID=a;Password=\"p;q\";Data Source=d", "User ID=******;Password=******;Data Source=d"},
        {"Provider=ODBC;UID=u;PWD=x", "Provider=ODBC;UID=******;PWD=******"},
        {"Provider=SQLite;Data Source=a.db", "Provider=SQLite;Data Source=a.db"},
    };
    for (const auto& [text, masked] : cases)
        EXPECT_EQ(MaskConnectionString(QString::fromUtf8(text)), QString::fromUtf8(masked)) << text;
}

// Outside quotes, a colon begins a parameter only if a character that can start a name follows.
// That leaves :1, :.5 and a colon at the very end as they are. A name stops at the first character
// that cannot belong to it, so :first:second yields two parameters side by side.
TEST(DatabaseText, ParametersOutsideQuotesAreReplaced)
{
    KXTest::ResetScriptableServices();
    // In the row with mixed quotes, the stretch opened by the single quote ends at the double
    // quote, so :inside is replaced. The next single quote opens another stretch that runs to the
    // end of the text, so :out is kept.
    const std::pair<const char*, const char*> cases[] = {
        {"SELECT * FROM t WHERE a = :p AND b = ':q'", "SELECT * FROM t WHERE a = <p> AND b = ':q'"},
        {"SELECT 1 WHERE t > '10:30' AND x = :1 AND y = :.5", "SELECT 1 WHERE t > '10:30' AND x = :1 AND y = :.5"},
        {"WHERE a IN (:first:second)", "WHERE a IN (<first><second>)"},
        {"WHERE a = :last", "WHERE a = <last>"},
        {"ends with:", "ends with:"},
        {"\"col:x\" = :v", "\"col:x\" = <v>"},
        // Either kind of quote closes a quoted stretch.
        {"'it\" :inside' + :out", "'it\" <inside>' + :out"},
        {"no colon here", "no colon here"},
        {":名字 = 1", "<名字> = 1"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(SubstituteSqlParameters(QString::fromUtf8(text), AngleValue, nullptr), QString::fromUtf8(expected))
            << text;
    // A colon that starts no parameter is ordinary text and must not raise a message.
    EXPECT_TRUE(KXTest::MessageBoxes().Shown().isEmpty());
}

TEST(DatabaseText, AnUnknownParameterShowsItsMessageAndKeepsTheText)
{
    KXTest::ResetScriptableServices();
    const QString query = QStringLiteral("SELECT :ok, :bad");
    bool failed = false;
    // The original query comes back whole, not half replaced: :ok is met before :bad and would
    // otherwise appear as <ok>.
    EXPECT_EQ(SubstituteSqlParameters(query, AngleValue, nullptr, &failed), query);
    EXPECT_TRUE(failed);
    // The flag is written on success too. It is still true from the call above, so this shows that
    // callers need not reset it.
    SubstituteSqlParameters(QStringLiteral(":ok"), AngleValue, nullptr, &failed);
    EXPECT_FALSE(failed);
    const auto* box = KXTest::MessageBoxes().Last();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text, QStringLiteral("没有定义参数‘bad’，打开查询SQL失败。"));
    EXPECT_EQ(box->flags, KXPlatform::MB_ICONERROR);
    // Any other failure of the callback is swallowed the same way.
    auto failing = [](const QString&, void*) -> QString { throw 1; };
    // The callback throws an int, which carries no message to show. The query is returned
    // unchanged, and the count below stays at the one box from :bad.
    EXPECT_EQ(SubstituteSqlParameters(query, failing, nullptr), query);
    EXPECT_EQ(KXTest::MessageBoxes().Shown().size(), 1);
}

TEST(DatabaseText, ColumnNamesTypesAndCharacters)
{
    EXPECT_EQ(DefaultColumnName(QStringLiteral("name"), 3), QStringLiteral("name"));
    // A column without a name gets Exp and its number, padded to two digits at least: 3 gives
    // Exp03, while 123 keeps all its digits.
    EXPECT_EQ(DefaultColumnName(QString(), 3), QStringLiteral("Exp03"));
    EXPECT_EQ(DefaultColumnName(QString(), 7), QStringLiteral("Exp07"));
    EXPECT_EQ(DefaultColumnName(QString(), 42), QStringLiteral("Exp42"));
    EXPECT_EQ(DefaultColumnName(QString(), 123), QStringLiteral("Exp123"));

    // One row of the mapping table: what the provider reports about a column, and the field code
    // expected for it.
    struct Case {
        DBTYPE type;
        int precision;
        int scale;
        DBTYPE declared;
        int32_t field;
    };
    // Precision and scale matter for the exact numeric types: nine digits without decimals give 2,
    // but ten digits, or five with two decimals, give 3. For DBTYPE_IUNKNOWN the declared type
    // decides, so 128 gives 7, 129 and 130 give 1, and 5 gives 0. DBTYPE_GUID and DBTYPE_VARIANT
    // give 0 as well.
    const Case cases[] = {
        {DBTYPE_I2, 0, 0, 0, 2},        {DBTYPE_I4, 0, 0, 0, 2},         {DBTYPE_I1, 0, 0, 0, 2},
        {DBTYPE_UI1, 0, 0, 0, 2},       {DBTYPE_UI2, 0, 0, 0, 2},        {DBTYPE_UI4, 0, 0, 0, 2},
        {DBTYPE_R4, 0, 0, 0, 3},        {DBTYPE_R8, 0, 0, 0, 3},         {DBTYPE_I8, 0, 0, 0, 3},
        {DBTYPE_UI8, 0, 0, 0, 3},       {DBTYPE_VARNUMERIC, 0, 0, 0, 3}, {DBTYPE_CY, 0, 0, 0, 4},
        {DBTYPE_BOOL, 0, 0, 0, 5},      {DBTYPE_DATE, 0, 0, 0, 6},       {DBTYPE_DBDATE, 0, 0, 0, 6},
        {DBTYPE_DBTIME, 0, 0, 0, 6},    {DBTYPE_DBTIMESTAMP, 0, 0, 0, 6}, {DBTYPE_BSTR, 0, 0, 0, 1},
        {DBTYPE_STR, 0, 0, 0, 1},       {DBTYPE_WSTR, 0, 0, 0, 1},       {0x4081, 0, 0, 0, 1},
        {0x4082, 0, 0, 0, 1},           {DBTYPE_BYTES, 0, 0, 0, 7},      {0x4080, 0, 0, 0, 7},
        {DBTYPE_NUMERIC, 9, 0, 0, 2},   {DBTYPE_NUMERIC, 10, 0, 0, 3},   {DBTYPE_NUMERIC, 5, 2, 0, 3},
        {DBTYPE_DECIMAL, 4, 0, 0, 2},   {DBTYPE_IUNKNOWN, 0, 0, 128, 7}, {DBTYPE_IUNKNOWN, 0, 0, 129, 1},
        {DBTYPE_IUNKNOWN, 0, 0, 130, 1}, {DBTYPE_IUNKNOWN, 0, 0, 5, 0},  {DBTYPE_GUID, 0, 0, 0, 0},
        {DBTYPE_VARIANT, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        ColumnInfo column;
        column.type = c.type;
        column.precision = c.precision;
        column.scale = c.scale;
        column.declaredType = c.declared;
        EXPECT_EQ(FieldTypeOfColumn(column), c.field) << "type " << c.type << " precision " << c.precision;
    }

    // Besides ASCII letters, digits and the underscore, the characters tested from 0x100 upwards
    // count as part of a name, which lets :名字 be read as a parameter. The accented letter 0xE9
    // lies below that and does not count.
    EXPECT_TRUE(IsSqlIdentChar(u'a') && IsSqlIdentChar(u'Z') && IsSqlIdentChar(u'5') && IsSqlIdentChar(u'_'));
    EXPECT_TRUE(IsSqlIdentChar(QChar(0x100)) && IsSqlIdentChar(u'名'));
    EXPECT_FALSE(IsSqlIdentChar(u'-') || IsSqlIdentChar(QChar(0xE9)) || IsSqlIdentChar(u' '));
    // A digit may continue a name but not start one, which is why :1 survives substitution.
    EXPECT_TRUE(IsSqlIdentStart(u'x') && !IsSqlIdentStart(u'1'));
    EXPECT_TRUE(IsDigitOrPoint(u'0') && IsDigitOrPoint(u'9') && IsDigitOrPoint(u'.') && !IsDigitOrPoint(u'a'));
}

TEST_F(DatabaseAccess, FailedConnectionsAreShownMasked)
{
    CDataSource source;
    // The extra items are appended directly, which relies on SqliteConnection ending its text with
    // a separator. The file was never created, so opening it must fail.
    const QString text = KXTest::SqliteConnection(dir.filePath(QStringLiteral("none.db"))) +
                         QStringLiteral("User ID=bob;Password=pw");
    EXPECT_FALSE(OpenDataSourceMasked(source, text));
    const auto* box = Boxes().Last();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->flags, KXPlatform::MB_ICONINFORMATION);
    EXPECT_EQ(box->text, QStringLiteral("未能用指定的连接串 '%1' 连接到数据源，连接串中的用户名与密码已隐藏。 ")
                             .arg(KXTest::SqliteConnection(dir.filePath(QStringLiteral("none.db"))) +
                                  QStringLiteral("User ID=******;Password=******")));
    // The same source object can be opened after a failed attempt. Success is silent, so the count
    // stays at one.
    EXPECT_TRUE(OpenDataSourceMasked(source, connection));
    EXPECT_EQ(Boxes().Shown().size(), 1);
}

// Success is reported in a box too, unlike with OpenDataSourceMasked and EnumQueryColumns, which
// stay silent when they succeed.
TEST_F(DatabaseAccess, TestingReportsEachOutcome)
{
    EXPECT_FALSE(TestConnectionAndQuery(QString(), QStringLiteral("SELECT 1"), AngleValue, nullptr));
    EXPECT_EQ(Boxes().Last()->text, QStringLiteral("没有定义数据库连接串或查询 SQL 语句。"));
    EXPECT_EQ(Boxes().Last()->flags, KXPlatform::MB_ICONINFORMATION);
    // An empty query is refused just like an empty connection string, and each refusal adds a box
    // of its own.
    EXPECT_FALSE(TestConnectionAndQuery(connection, QString(), AngleValue, nullptr));
    EXPECT_EQ(Boxes().Shown().size(), 2);

    // The box quotes the SQL after substitution, so :id appears as <id> and parameter values
    // become visible in the message.
    EXPECT_FALSE(TestConnectionAndQuery(connection, QStringLiteral("SELECT nope FROM orders WHERE id = :id"),
                                        AngleValue, nullptr));
    EXPECT_EQ(Boxes().Last()->text,
              QStringLiteral("未能用指定的查询 SQL 语句 'SELECT nope FROM orders WHERE id = <id>' 打开数据。 "));
    EXPECT_EQ(Boxes().Last()->flags, KXPlatform::MB_ICONERROR);

    // An unknown parameter abandons the run: only its own message is shown.
    const auto before = Boxes().Shown().size();
    EXPECT_FALSE(TestConnectionAndQuery(connection, QStringLiteral("SELECT * FROM orders WHERE id = :bad"), AngleValue,
                                        nullptr));
    ASSERT_EQ(Boxes().Shown().size(), before + 1);
    EXPECT_EQ(Boxes().Last()->text, QStringLiteral("没有定义参数‘bad’，打开查询SQL失败。"));

    EXPECT_TRUE(TestConnectionAndQuery(connection, QStringLiteral("SELECT * FROM orders"), AngleValue, nullptr));
    EXPECT_EQ(Boxes().Last()->text, QStringLiteral("数据库连接串与查询SQL语句测试通过。"));
    EXPECT_EQ(Boxes().Last()->flags, KXPlatform::MB_ICONINFORMATION);
}

TEST_F(DatabaseAccess, ColumnsAreListedWithTheirFieldTypes)
{
    std::vector<Column> columns;
    // The asterisk expands to the ten table columns, so the unnamed expression is the eleventh and
    // becomes Exp11.
    ASSERT_TRUE(EnumQueryColumns(Collect, &columns, connection, QStringLiteral("SELECT *, id * 2 AS \"\" FROM orders"),
                                 false, AngleValue, nullptr));
    // total is declared NUMERIC(9,0), just within the nine digit limit, and therefore gets 2
    // instead of 3.
    const std::vector<Column> expected = {
        {2, QStringLiteral("id")},    {1, QStringLiteral("customer")}, {4, QStringLiteral("amount")},
        {6, QStringLiteral("placed")}, {5, QStringLiteral("paid")},    {2, QStringLiteral("total")},
        {1, QStringLiteral("note")},  {7, QStringLiteral("scan")},     {3, QStringLiteral("weight")},
        {1, QStringLiteral("shape")}, {2, QStringLiteral("Exp11")},
    };
    EXPECT_EQ(columns, expected);
    EXPECT_TRUE(Boxes().Shown().isEmpty());

    columns.clear();
    // The number is the position among all columns, starting at one. The only unnamed column here
    // is second, so it becomes Exp02 and not Exp01.
    ASSERT_TRUE(EnumQueryColumns(Collect, &columns, connection, QStringLiteral("SELECT id, 1 + 1 AS \"\", customer FROM orders"),
                                 false, AngleValue, nullptr));
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_EQ(columns[1], (Column{2, QStringLiteral("Exp02")}));

    // A batch whose first result is a row count reports the next rowset's columns.
    columns.clear();
    ASSERT_TRUE(EnumQueryColumns(Collect, &columns, connection,
                                 QStringLiteral("UPDATE orders SET paid = 1; SELECT customer AS who FROM orders"), false,
                                 AngleValue, nullptr));
    EXPECT_EQ(columns, (std::vector<Column>{{1, QStringLiteral("who")}}));

    // Test only: no columns are reported.
    columns.clear();
    EXPECT_TRUE(EnumQueryColumns(Collect, &columns, connection, QStringLiteral("SELECT id FROM orders"), true,
                                 AngleValue, nullptr));
    EXPECT_TRUE(columns.empty());
}

TEST_F(DatabaseAccess, ColumnListingFailures)
{
    std::vector<Column> columns;
    EXPECT_FALSE(EnumQueryColumns(Collect, &columns, QString(), QStringLiteral("SELECT 1"), false, AngleValue, nullptr));
    EXPECT_EQ(Boxes().Last()->text, QStringLiteral("没有定义数据库连接串或查询 SQL 语句。"));
    EXPECT_FALSE(EnumQueryColumns(Collect, &columns, connection, QStringLiteral("SELECT nope"), false, AngleValue, nullptr));
    EXPECT_EQ(Boxes().Last()->flags, KXPlatform::MB_ICONERROR);
    // A batch without any rowset.
    const auto shown = Boxes().Shown().size();
    // Both statements run, but neither yields columns. The result is false without a box, so a
    // caller that wants the user to know has to say so itself.
    EXPECT_FALSE(EnumQueryColumns(Collect, &columns, connection,
                                  QStringLiteral("UPDATE orders SET paid = 0; DELETE FROM orders WHERE id = 9"), false,
                                  AngleValue, nullptr));
    EXPECT_EQ(Boxes().Shown().size(), shown);
    // The vector is not cleared in this test, so this covers all three failures at once.
    EXPECT_TRUE(columns.empty());
}

TEST_F(DatabaseAccess, DateLiteralStyleOfTheProvider)
{
    EXPECT_FALSE(ProviderUsesHashDateLiteral(connection));
    EXPECT_TRUE(Boxes().Shown().isEmpty());
    // A failed connection also gives false, so the result alone does not tell a provider's date
    // style from an error. The failure shows one box, with the password masked.
    EXPECT_FALSE(ProviderUsesHashDateLiteral(QStringLiteral("Provider=Jet;Password=x")));
    ASSERT_EQ(Boxes().Shown().size(), 1);
    EXPECT_TRUE(Boxes().Last()->text.contains(QStringLiteral("Password=******")));
}

TEST_F(DatabaseAccess, TheDataLinkDialogBuildsAQuotedString)
{
    QString text = QStringLiteral("unchanged");
    // The script is queued before the call because the prompt is modal and returns only after the
    // dialog has closed. Cancelling must leave the caller's text untouched.
    KXTest::Dialogs().ScriptCaption(QStringLiteral("Data Link Properties"), nullptr, KXPlatform::IDCANCEL);
    EXPECT_FALSE(PromptConnectionString(text));
    EXPECT_EQ(text, QStringLiteral("unchanged"));

    // The lambda captures this local copy by value, since a member such as path cannot be captured
    // by its own name.
    const QString file = path;
    KXTest::Dialogs().ScriptCaption(QStringLiteral("Data Link Properties"), [file](QDialog& shown) {
        auto& dialog = dynamic_cast<CDataLinkDialog&>(shown);
        dialog.ProviderBox()->setCurrentText(QStringLiteral("SQLite"));
        dialog.DataSourceEdit()->setText(file);
        // The password contains a semicolon and something that reads like a second Provider item.
        // Without quoting in the built string, parsing would split it and the provider would no
        // longer be certain to be SQLite.
        dialog.PasswordEdit()->setText(QStringLiteral("a;Provider=ODBC"));
        EXPECT_TRUE(dialog.TestConnection());
        EXPECT_FALSE(dialog.TestResultText().isEmpty());
        return int(KXPlatform::IDOK);
    });
    EXPECT_TRUE(PromptConnectionString(text));
    CConnectionString items;
    ASSERT_TRUE(items.Parse(text));
    EXPECT_EQ(items.Value(QStringLiteral("Provider")), QStringLiteral("SQLite"));
    EXPECT_EQ(items.Value(QStringLiteral("Data Source")), path);
    EXPECT_EQ(items.Value(QStringLiteral("Password")), QStringLiteral("a;Provider=ODBC"));
    // Provider, Data Source and Password make three. The user name was left blank and adds no
    // item.
    EXPECT_EQ(items.Items().size(), 3u);

    // The built string must also load back into a new dialog, while a quote that is never closed
    // makes the text unacceptable.
    CDataLinkDialog dialog;
    ASSERT_TRUE(dialog.SetConnectionString(text));
    EXPECT_EQ(dialog.DataSourceEdit()->text(), path);
    EXPECT_FALSE(dialog.SetConnectionString(QStringLiteral("Provider='x")));
}

} // namespace

namespace {

// MaskConnectionPassword leaves the user name readable, unlike MaskConnectionString. The asterisks
// then serve as the marker for restoring: where they still stand, the password of the full text
// returns with its quotes, so p;w remains one value.
TEST(DatabaseText, PasswordMaskedForEditingAndRestoredFromTheFullText)
{
    const QString full = QStringLiteral("Provider=PostgreSQL;User ID=bob;Password=\"p;w\";Data Source=h");
    const QString masked = MaskConnectionPassword(full);
    EXPECT_EQ(masked, QStringLiteral("Provider=PostgreSQL;User ID=bob;Password=******;Data Source=h"));
    const struct {
        const char* edited;
        const char* restored;
    } cases[] = {
        // Unchanged, and edited elsewhere: the password comes back.
        {"Provider=PostgreSQL;User ID=bob;Password=******;Data Source=h",
         "Provider=PostgreSQL;User ID=bob;Password=\"p;w\";Data Source=h"},
        {"Provider=PostgreSQL;User ID=ann;Password=******;Data Source=k;Port=5",
         "Provider=PostgreSQL;User ID=ann;Password=\"p;w\";Data Source=k;Port=5"},
        // A password typed anew, or removed, is taken as typed.
        {"Provider=PostgreSQL;User ID=bob;Password=new;Data Source=h",
         "Provider=PostgreSQL;User ID=bob;Password=new;Data Source=h"},
        {"Provider=PostgreSQL;Data Source=h", "Provider=PostgreSQL;Data Source=h"},
    };
    // The comparison sits inside EXPECT_TRUE, so a failure prints the edited text but neither of
    // the two compared strings.
    for (const auto& c : cases)
        EXPECT_TRUE(RestoreConnectionPassword(QString::fromUtf8(c.edited), full) == QString::fromUtf8(c.restored))
            << c.edited;
    // Without a password there is nothing to mask.
    const QString plain = QStringLiteral("Provider=SQLite;Data Source=a.db");
    EXPECT_EQ(MaskConnectionPassword(plain), plain);
    EXPECT_EQ(MaskConnectionPassword(QStringLiteral("Provider=ODBC;PWD=x")), QStringLiteral("Provider=ODBC;PWD=******"));
}

} // namespace
