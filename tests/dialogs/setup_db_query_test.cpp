/*
 * Drives the dialog that edits a recordset's connection string and query, and compares what it
 * shows with what the report stores. A test loads a report with a given connection and query, then
 * runs the dialog with a script that acts inside it and returns its end code; the recordset, the
 * undo count and the dirty flag are looked at afterwards. Message boxes, the popup menu and the
 * nested data link dialog are scripted as well, so their answers must be queued before the click
 * that opens them. Statements that change data run on a temporary copy of the sample database. The
 * last test calls the connection test directly on a PostgreSQL server, without the dialog.
 */
#include "dialogs/setup_db_query_dlg.h"

#include "model/database_access.h"
#include "model/column_content.h"
#include "model/sub_report.h"
#include "platform/db/connection_string.h"
#include "platform/db/data_link_dialog.h"
#include "platform/win/message_box.h"
#include "platform/win/popup_menu.h"
#include "platform/win/posted_message.h"
#include "tests/dialogs/designer_fixture.h"
#include "tests/platform/db/postgres_server.h"
#include "toolkit/resource_strings.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace KXDesign;
using KXPlatform::IDCANCEL;
using KXPlatform::IDNO;
using KXPlatform::IDOK;
using KXPlatform::IDYES;

namespace {

// Never printed: the tests compare it only with == inside EXPECT_TRUE.
const QString kSecret = QStringLiteral("s3cr;et");

// The path is fixed at build time. Without the macro it is empty, and SetUp then skips the tests.
QString SampleDatabase()
{
#ifdef KX_SAMPLE_DATABASE
    return QStringLiteral(KX_SAMPLE_DATABASE);
#else
    return {};
#endif
}

// Returns -1 if the database does not open or the query fails, so a failure cannot be taken for an
// empty table. The table name goes into the SQL unquoted and has to be a plain identifier.
int CountRows(const QString& path, const QString& table)
{
    int count = -1;
    {
        // The inner block destroys the database handle and the query before removeDatabase is
        // called. Qt warns that the connection is still in use if either of them is alive then.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("kxtest-count"));
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(QStringLiteral("SELECT COUNT(*) FROM ") + table) && query.next())
                count = query.value(0).toInt();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("kxtest-count"));
    return count;
}

class SetupDBQueryTest : public KXTest::DialogDesignerTest {
protected:
    void SetUp() override
    {
        KXTest::DialogDesignerTest::SetUp();
        // GTEST_SKIP returns from SetUp, so copy and sampleConnection stay empty, and the test
        // body does not run.
        if (SampleDatabase().isEmpty() || !QFile::exists(SampleDatabase()))
            GTEST_SKIP() << "the sample database is not built";
        ASSERT_TRUE(dir.isValid());
        // The statements that change data run on a copy only.
        copy = dir.filePath(QStringLiteral("orders.db"));
        // QFile::copy does not overwrite an existing file; the directory is new for each test, so
        // the name is free.
        ASSERT_TRUE(QFile::copy(SampleDatabase(), copy));
        // The closing semicolon lets a test append another part, such as "Password=", directly.
        sampleConnection = QStringLiteral("Provider=SQLite;Data Source=") + SampleDatabase() + u';';
    }
    // A cast to a reference throws std::bad_cast if the dialog shown is of another class, so the
    // test fails at once instead of reading wrong controls.
    static CSetupDBQueryDlg& Dlg(QDialog& shown) { return dynamic_cast<CSetupDBQueryDlg&>(shown); }
    static QString Text(QDialog& shown, int id) { return Dlg(shown).GetDlgItemText(id); }
    void LoadWith(const QString& connection, const QString& query)
    {
        KXTest::ReportSetup setup;
        setup.connection = connection;
        setup.query = query;
        Load(setup);
    }
    // Clicks Test and returns the id of the message it ended with.
    static QString ClickTest(QDialog& shown)
    {
        // The count before the click tells a new message from one left by an earlier step. If the
        // click brings up several boxes, the text of the last one is returned.
        const qsizetype before = KXTest::MessageBoxes().Shown().size();
        Dlg(shown).ClickDlgButton(kIdcTestQuery);
        if (KXTest::MessageBoxes().Shown().size() == before)
            return QStringLiteral("no message");
        return KXTest::MessageBoxes().Last()->text;
    }
    static QString Message(UINT id) { return KXReuse::GetResString(id); }

    QTemporaryDir dir;
    QString copy;
    QString sampleConnection;
};

TEST_F(SetupDBQueryTest, OpensWithTheRecordsetsTextsAndThePasswordMasked)
{
    // The password holds a semicolon, which would end the value early, hence the quotes around it.
    const QString connection = QStringLiteral("Provider=SQLite;Data Source=") + SampleDatabase() +
                               QStringLiteral(";User ID=ann;Password=\"") + kSecret + QStringLiteral("\"");
    LoadWith(connection, QStringLiteral("SELECT * FROM customers"));
    Run(kxdaSetupDBQuery, kSetupDBQueryTemplateId, [&](QDialog& shown) {
        EXPECT_EQ(shown.windowTitle(), QStringLiteral("设置数据库连接串与查询SQL"));
        EXPECT_EQ(Text(shown, 277), QStringLiteral("数据库连接串："));
        EXPECT_EQ(Text(shown, kIdcBuildConnection), QStringLiteral("创建数据库连接串..."));
        EXPECT_EQ(Text(shown, kIdcTestQuery), QStringLiteral("测试"));
        const QString shownText = Text(shown, kIdcConnectionString);
        EXPECT_FALSE(shownText.contains(kSecret));
        // The mask is six stars without quotes, while the password has seven characters, so not
        // even its length can be read from it.
        EXPECT_TRUE(shownText.endsWith(QStringLiteral(";User ID=ann;Password=******")));
        EXPECT_EQ(Text(shown, kIdcQuerySQL), QStringLiteral("SELECT * FROM customers"));
        // No sub-report: no choice of the main report's string.
        EXPECT_FALSE(Dlg(shown).GetDlgItem(kIdcUseParentConnection)->isVisibleTo(&shown));
        EXPECT_TRUE(Dlg(shown).GetDlgItem(kIdcConnectionString)->isEnabled());
        // The test connects with the full password.
        EXPECT_EQ(ClickTest(shown), Message(kMsgDbTestPassed));
        return int(IDOK);
    });
    // OK without changes records nothing.
    EXPECT_TRUE(Recordset()->ConnectionString() == connection);
    // The masked text differs from the stored string, so this also shows that masking alone does
    // not count as an edit.
    EXPECT_EQ(Undo()->GetCount(), 0);
    EXPECT_FALSE(Dirty());
}

TEST_F(SetupDBQueryTest, OkStoresTrimmedTextsKeepsThePasswordAndIsOneUndoStep)
{
    // The first two characters of the password contain no semicolon and need no quotes.
    const QString connection = sampleConnection + QStringLiteral("Password=") + kSecret.left(2);
    LoadWith(connection, QStringLiteral("SELECT 1"));
    Run(kxdaSetupDBQuery, kSetupDBQueryTemplateId, [&](QDialog& shown) {
        CSetupDBQueryDlg& dlg = Dlg(shown);
        // A blank typed before the masked text, and a new query between blanks.
        QWidget* edit = dlg.GetDlgItem(kIdcConnectionString);
        edit->setFocus();
        // Home puts the caret before the first character, so the blanks go in front and the mask
        // at the end stays whole. On OK the blanks are trimmed and the stars turn back into the
        // real password, which leaves the stored string equal to the original.
        QTest::keyClick(edit, Qt::Key_Home);
        QTest::keyClicks(edit, QStringLiteral("  "));
        auto* query = dlg.Item<QPlainTextEdit>(kIdcQuerySQL);
        query->setFocus();
        // With everything selected, the typed query replaces "SELECT 1" instead of being added to
        // it.
        query->selectAll();
        QTest::keyClicks(query, QStringLiteral("  SELECT name FROM customers  "));
        return int(IDOK);
    });
    EXPECT_EQ(Recordset()->QuerySQL(), QStringLiteral("SELECT name FROM customers"));
    EXPECT_TRUE(Recordset()->ConnectionString() == connection);
    EXPECT_TRUE(Dirty());
    ASSERT_EQ(Undo()->GetCount(), 1);
    ASSERT_EQ(designer->DoAction(kxdaEditUndo), S_OK);
    EXPECT_EQ(Recordset()->QuerySQL(), QStringLiteral("SELECT 1"));
}

TEST_F(SetupDBQueryTest, TestMessagesAndPasswordsNeverShown)
{
    // A missing query and a missing connection give the same message. The last row points into a
    // directory that does not exist: SQLite can create a missing file but not a missing directory,
    // so the connection fails before any query is tried.
    const struct {
        QString connection;
        QString query;
        UINT message;
    } cases[] = {
        {sampleConnection, QString(), kMsgDbNoConnectionOrQuery},
        {QString(), QStringLiteral("SELECT 1"), kMsgDbNoConnectionOrQuery},
        {sampleConnection, QStringLiteral("SELECT * FROM orders"), kMsgDbTestPassed},
        {sampleConnection, QStringLiteral("SELECT * FROM no_such_table"), kMsgDbCannotOpenQuery},
        {QStringLiteral("Provider=SQLite;Data Source=/no/such.db;User ID=ann;Password=") + kSecret.left(2),
         QStringLiteral("SELECT 1"), kMsgDbCannotConnect},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // The reset in each round leaves only this round's boxes and runs in the records read
        // below.
        KXTest::ResetScriptableServices();
        LoadWith(c.connection, c.query);
        Run(kxdaSetupDBQuery, kSetupDBQueryTemplateId, [&](QDialog& shown) {
            const QString text = ClickTest(shown);
            const QString format = Message(c.message);
            // Only the part of the format before its first '%' is compared, as the rest is filled
            // in at run time. A format without '%' is compared whole.
            EXPECT_TRUE(text.startsWith(format.left(format.indexOf(u'%') < 0 ? format.size() : format.indexOf(u'%'))));
            // The '=' in front keeps the check from failing on the same two characters elsewhere
            // in the message.
            EXPECT_FALSE(text.contains(u'=' + kSecret.left(2)));
            return int(IDCANCEL);
        });
        // The dialog stayed open for the next try: Cancel ended it.
        EXPECT_EQ(KXTest::Dialogs().Runs().back().result, IDCANCEL);
    }
}

TEST_F(SetupDBQueryTest, AStatementThatChangesDataRunsOnlyWhenAllowedAndIsRolledBack)
{
    const int before = CountRows(copy, QStringLiteral("customers"));
    // With no rows at the start, a DELETE that was really kept would go unnoticed. This also
    // catches the -1 of a failed count.
    ASSERT_GT(before, 0);
    LoadWith(QStringLiteral("Provider=SQLite;Data Source=") + copy, QStringLiteral("DELETE FROM customers"));
    const struct {
        int answer;
        QString result;
    } cases[] = {{IDNO, QStringLiteral("no message")}, {IDYES, Message(kMsgDbTestPassed)}};
    for (const auto& c : cases) {
        KXTest::ResetScriptableServices();
        // Queued after the reset, which would otherwise discard the answer.
        KXTest::MessageBoxes().QueueAnswer(c.answer);
        Run(kxdaSetupDBQuery, kSetupDBQueryTemplateId, [&](QDialog& shown) {
            Dlg(shown).ClickDlgButton(kIdcTestQuery);
            const auto& boxes = KXTest::MessageBoxes().Shown();
            // An ASSERT macro returns without a value and does not compile in a lambda that
            // returns int. So this is an EXPECT, and the if below guards the access to boxes[0].
            EXPECT_GE(boxes.size(), 1);
            if (!boxes.isEmpty()) {
                EXPECT_EQ(boxes[0].text, Message(kMsgDbQueryChangesData));
                // MB_DEFBUTTON2 makes No the default, so pressing Enter without reading does not
                // run the statement.
                EXPECT_EQ(boxes[0].flags, KXPlatform::MB_YESNO | KXPlatform::MB_ICONQUESTION | KXPlatform::MB_DEFBUTTON2);
            }
            // After No the question is the only box; after Yes the second box reports that the
            // test passed.
            EXPECT_EQ(boxes.size() > 1 ? boxes[1].text : QStringLiteral("no message"), c.result);
            return int(IDCANCEL);
        });
        // The count is unchanged in both rounds: after No the DELETE never ran, after Yes it ran
        // and was rolled back.
        EXPECT_EQ(CountRows(copy, QStringLiteral("customers")), before);
    }
    // Plain queries are not asked about; anything else is.
    const std::pair<const char*, bool> texts[] = {
        {"SELECT * FROM orders", false},
        {"  with t as (select 1) select * from t", false},
        {"SELECT 'DELETE' AS word, \"update\" FROM orders -- drop", false},
        {"SELECT * INTO copy FROM orders", true},
        {"SELECT 1; DROP TABLE orders", true},
        {"UPDATE orders SET id = 1", true},
        {"PRAGMA user_version = 3", true},
        {"", true},
    };
    // Words inside quotes or after "--" do not count, so 'DELETE', "update" and drop in the third
    // row still make a plain query. INTO turns a SELECT into a changing one, and so does a second
    // statement after a semicolon. An empty text counts as changing.
    for (const auto& [text, changes] : texts)
        EXPECT_EQ(QueryMayChangeData(QString::fromUtf8(text)), changes) << text;
}

TEST_F(SetupDBQueryTest, TheDataLinkButtonFillsTheConnectionShownMasked)
{
    LoadWith(QString(), QStringLiteral("SELECT * FROM products"));
    const QString sample = SampleDatabase();
    // Found by its caption and registered ahead of Run, because the dialog opens inside the click
    // on the build button.
    KXTest::Dialogs().ScriptCaption(QStringLiteral("Data Link Properties"), [&](QDialog& shown) {
        auto& link = dynamic_cast<KXPlatform::Db::CDataLinkDialog&>(shown);
        EXPECT_TRUE(link.DataSourceEdit()->text().isEmpty()); // a fresh data source
        link.ProviderBox()->setCurrentText(QStringLiteral("SQLite"));
        KXTest::TypeInto(link.DataSourceEdit(), sample);
        KXTest::TypeInto(link.PasswordEdit(), kSecret);
        return int(IDOK);
    });
    Run(kxdaSetupDBQuery, kSetupDBQueryTemplateId, [&](QDialog& shown) {
        Dlg(shown).ClickDlgButton(kIdcBuildConnection);
        const QString text = Text(shown, kIdcConnectionString);
        EXPECT_FALSE(text.contains(kSecret));
        EXPECT_TRUE(text.contains(QStringLiteral("Password=******")));
        EXPECT_EQ(ClickTest(shown), Message(kMsgDbTestPassed));
        return int(IDOK);
    });
    // The stored string is parsed rather than compared as text, so the order of its parts and
    // their quoting do not matter. The password must come back whole, with its semicolon.
    KXPlatform::Db::CConnectionString stored;
    ASSERT_TRUE(stored.Parse(Recordset()->ConnectionString()));
    EXPECT_TRUE(stored.Value(QStringLiteral("Password")) == kSecret);
    EXPECT_EQ(stored.Value(QStringLiteral("Data Source")), sample);
}

TEST_F(SetupDBQueryTest, InASubReportTheMainReportsConnectionCanBeUsed)
{
    LoadWith(sampleConnection, QStringLiteral("SELECT 1"));
    auto* header = static_cast<CDSSection*>(Report()->ReportHeaders().front().get());
    CDSControl* control = header->GetCell(0)->CreateControl(9, true);
    auto* sub = dynamic_cast<CDSSubReport*>(control);
    // Confirms that CreateControl really made a sub-report before it is opened.
    ASSERT_NE(sub, nullptr);
    sub->OpenForDesign();
    // Handles what OpenForDesign may have posted, before the next lines rely on the sub-report
    // being the one in design.
    KXPlatform::ProcessPostedMessages();
    ASSERT_TRUE(impl->GetParentConnectionString() == sampleConnection);
    ASSERT_EQ(designer->DoAction(kxdaInsertDetailGrid), S_OK);
    ASSERT_NE(Recordset(), nullptr);
    // The sub-report's own connection cannot be opened, so the test inside the dialog can pass
    // only through the main report's connection.
    Recordset()->SetConnectionString(QStringLiteral("Provider=SQLite;Data Source=/no/such.db"));
    Recordset()->SetQuerySQL(QStringLiteral("SELECT name FROM customers"));
    // Inserting the grid may have left undo steps; from here on the count covers the dialog alone.
    Undo()->Clear();
    Run(kxdaSetupDBQuery, kSetupDBQueryTemplateId, [&](QDialog& shown) {
        CSetupDBQueryDlg& dlg = Dlg(shown);
        EXPECT_TRUE(dlg.GetDlgItem(kIdcUseParentConnection)->isVisible());
        EXPECT_EQ(dlg.IsDlgButtonChecked(kIdcUseParentConnection), KXPlatform::BST_UNCHECKED);
        dlg.ClickDlgButton(kIdcUseParentConnection);
        EXPECT_FALSE(dlg.GetDlgItem(kIdcConnectionString)->isEnabled());
        EXPECT_FALSE(dlg.GetDlgItem(kIdcBuildConnection)->isEnabled());
        // The test runs on the main report's connection.
        EXPECT_EQ(ClickTest(shown), Message(kMsgDbTestPassed));
        return int(IDOK);
    });
    // An empty connection string is how the recordset records that it uses the main report's
    // connection.
    EXPECT_TRUE(Recordset()->ConnectionString().isEmpty());
    EXPECT_EQ(Undo()->GetCount(), 1);
}

TEST_F(SetupDBQueryTest, ResizingKeepsTheEdgesAndTheButtonRow)
{
    Run(kxdaSetupDBQuery, kSetupDBQueryTemplateId, [](QDialog& shown) {
        CSetupDBQueryDlg& dlg = Dlg(shown);
        QWidget* connection = dlg.GetDlgItem(kIdcConnectionString);
        QWidget* query = dlg.GetDlgItem(kIdcQuerySQL);
        QWidget* ok = dlg.GetDlgItem(IDOK);
        QWidget* cancel = dlg.GetDlgItem(IDCANCEL);
        QWidget* test = dlg.GetDlgItem(kIdcTestQuery);
        // The left margin of the connection box serves as the margin for the right and bottom
        // edges too.
        const int m = connection->x();
        const int gap = ok->y() - (query->y() + query->height());
        const int okToCancel = cancel->x() - (ok->x() + ok->width());
        const QRect testBefore = test->geometry();
        shown.resize(shown.width() + 120, shown.height() + 80);
        // Lets pending layout and resize events run, so that the positions read next are the new
        // ones.
        QApplication::processEvents();
        EXPECT_EQ(connection->x() + connection->width(), shown.width() - m);
        EXPECT_EQ(cancel->x() + cancel->width(), shown.width() - m);
        EXPECT_EQ(cancel->y(), shown.height() - ok->height() - m);
        EXPECT_EQ(ok->y(), cancel->y());
        EXPECT_EQ(cancel->x() - (ok->x() + ok->width()), okToCancel);
        // The test button keeps its place at the left and its width and moves down only, while OK
        // and Cancel follow the right edge.
        EXPECT_EQ(test->x(), testBefore.x());
        EXPECT_EQ(test->width(), testBefore.width());
        EXPECT_EQ(test->y(), cancel->y());
        EXPECT_EQ(query->x() + query->width(), connection->x() + connection->width());
        // The lower edge of the query box moves with the button row, so the gap between them is
        // the same as before the resize.
        EXPECT_EQ(ok->y() - (query->y() + query->height()), gap);
        return int(IDCANCEL);
    });
}

TEST_F(SetupDBQueryTest, ReachedFromTheContextMenuAndEnabledByTheOptions)
{
    auto* grid = dynamic_cast<CDSDetailGrid*>(Report()->DetailGrid());
    ASSERT_NE(grid, nullptr);
    grid->Select(false);
    ASSERT_TRUE(Enabled(kxdaSetupDBQuery));
    ASSERT_TRUE(Enabled(kxdaReportPaperSetting));
    // A right click on the grid's band asks for the context menu; its data part holds the dialog.
    auto* band = dynamic_cast<QWidget*>(grid->GetContent());
    ASSERT_NE(band, nullptr);
    ASSERT_TRUE(band->isVisible());
    KXTest::PopupMenus().QueueAnswer(kxdaSetupDBQuery);
    // The menu's answer and the dialog's end are both set before the click, since both open while
    // the click is being handled. Without a script function the dialog simply ends with IDCANCEL.
    KXTest::Dialogs().ScriptTemplate(kSetupDBQueryTemplateId, nullptr, IDCANCEL);
    // The click goes to the host's native window, so the middle of the band has to be given in
    // host coordinates.
    const QPoint at = band->mapTo(&host, QPoint(band->width() / 2, band->height() / 2));
    QTest::mouseClick(host.windowHandle(), Qt::RightButton, Qt::NoModifier, at);
    QApplication::processEvents();
    ASSERT_FALSE(KXTest::PopupMenus().Shown().empty());
    const KXPlatform::MenuItem* item = KXTest::PopupMenus().Last()->menu.FindCommand(kxdaSetupDBQuery);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->enabled);
    // No script left over and exactly one run mean that the menu command opened this dialog once
    // and nothing else.
    EXPECT_EQ(KXTest::Dialogs().PendingScripts(), 0u);
    ASSERT_EQ(KXTest::Dialogs().Runs().size(), 1u);
    EXPECT_EQ(KXTest::Dialogs().Runs()[0].templateId, kSetupDBQueryTemplateId);

    ASSERT_EQ(designer->SetOptionValue(kxdoCanModifyDBSettings, VARIANT_FALSE), S_OK);
    EXPECT_FALSE(Enabled(kxdaSetupDBQuery));
    // The option is switched back before OnlyLayout is set, so that each condition is seen to
    // disable the command by itself.
    ASSERT_EQ(designer->SetOptionValue(kxdoCanModifyDBSettings, VARIANT_TRUE), S_OK);
    ASSERT_EQ(designer->put_OnlyLayout(VARIANT_TRUE), S_OK);
    EXPECT_FALSE(Enabled(kxdaSetupDBQuery));
    EXPECT_FALSE(Enabled(kxdaReportPaperSetting));
    ASSERT_EQ(designer->put_OnlyLayout(VARIANT_FALSE), S_OK);
    KXTest::ReportSetup noGrid;
    // Without a detail grid the query command is disabled, while the paper settings, which do not
    // depend on it, stay enabled.
    noGrid.grid = false;
    Load(noGrid);
    EXPECT_FALSE(Enabled(kxdaSetupDBQuery));
    EXPECT_TRUE(Enabled(kxdaReportPaperSetting));
}

using PostgresDialog = KXTest::PostgresServerFixture;

// The first query only reads and brings up one box, the result. The CREATE TABLE also brings up
// the question first, hence two boxes, and Yes must be queued for it.
TEST_F(PostgresDialog, TheTestRunsInARolledBackTransaction)
{
    KXTest::ResetScriptableServices();
    const QString connection = Connection();
    const struct {
        QString query;
        bool asked;
    } cases[] = {{QStringLiteral("SELECT CAST(1 AS numeric(9,0)) AS a"), false},
                 {QStringLiteral("CREATE TABLE kx_made (id integer)"), true}};
    for (const auto& c : cases) {
        KXTest::ResetScriptableServices();
        if (c.asked)
            KXTest::MessageBoxes().QueueAnswer(IDYES);
        EXPECT_TRUE(TestConnectionAndQuery(connection, c.query, CDSParameter::SubstituteParameterSample, nullptr));
        EXPECT_EQ(KXTest::MessageBoxes().Shown().size(), c.asked ? 2 : 1);
        EXPECT_EQ(KXTest::MessageBoxes().Last()->text, KXReuse::GetResString(kMsgDbTestPassed));
    }
    // The table made inside the test's transaction is gone.
    KXTest::ResetScriptableServices();
    // A table kept by the earlier round would make this query succeed, so its failure proves the
    // rollback.
    EXPECT_FALSE(TestConnectionAndQuery(connection, QStringLiteral("SELECT * FROM kx_made"),
                                        CDSParameter::SubstituteParameterSample, nullptr));
    // The mask 0xF0 keeps the icon bits of the flags and drops the button bits.
    EXPECT_EQ(KXTest::MessageBoxes().Last()->flags & 0xF0, KXPlatform::MB_ICONERROR);
}

} // namespace
