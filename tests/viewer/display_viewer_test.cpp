/*
 * Runs a display viewer in a host widget over a sample report and compares three things: what its
 * COM interface returns, what its Qt widgets show and what the database gives for the same query.
 * Setting the report comes first; StartView or the refresh button then reads the records, and
 * StopView empties the table. A failed query is reported through the error text and a label, not
 * through the result of StartView. The widgets are looked up by object name, so renaming one
 * breaks these tests.
 */
#include "viewer_fixture.h"

#include "kx/com/connection_point.h"
#include "kx/com/dispatch.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QWidget>

namespace KXViewerTest {
namespace {

// Holds one viewer, its window and a fresh sample report for each test. The window is a borrowed
// pointer that the viewer hands out, and host is declared first so that it outlives the viewer
// placed in it.
class DisplayViewerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.resize(900, 600);
        viewer = CreateViewer<IDisplayViewer>(kDisplayViewerClassId);
        ASSERT_TRUE(viewer);
        ASSERT_EQ(viewer->CreateViewerWindow(&host), S_OK);
        ASSERT_EQ(viewer->GetViewerWindow(&window), S_OK);
        ASSERT_NE(window, nullptr);
        window->setGeometry(0, 0, 900, 600);
        // The visibility checks depend on this: Qt reports a child as not visible while its parent
        // is hidden.
        host.show();
        report = SampleReport();
        ASSERT_EQ(viewer->put_Report(report.Get()), S_OK);
    }

    // Rows and columns count from zero. EXPECT is used because ASSERT can't be used in a function
    // that returns a value.
    QString Cell(LONG row, LONG column)
    {
        CComBSTR text;
        EXPECT_EQ(viewer->GetCellText(row, column, &text), S_OK);
        return text.ToQString();
    }
    // Empty when the last view had no error.
    QString Error()
    {
        CComBSTR text;
        viewer->get_ErrorText(&text);
        return text.ToQString();
    }

    QWidget host;
    ComPtr<IDisplayViewer> viewer;
    QWidget* window = nullptr;
    ComPtr<IEngineReport> report;
};

TEST_F(DisplayViewerTest, QueryViewListsTheRowsOfTheSampleQuery)
{
    ASSERT_EQ(viewer->StartView(), S_OK);
    EXPECT_EQ(Error(), QString());
    // The expected rows come from running the recordset's own SQL directly against the database,
    // so the test needs no fixed data.
    const auto rows = QueryDatabase(Text(Recordset(report.Get()).Get(), u"QuerySQL"));
    // Guards rows[0] and rows.size() - 1 below.
    ASSERT_FALSE(rows.empty());
    LONG count = 0, columns = 0;
    viewer->get_RowCount(&count);
    viewer->get_ColumnCount(&columns);
    EXPECT_EQ(count, LONG(rows.size()));
    // The fields are the columns, in the recordset's order.
    const QStringList fields = {QStringLiteral("City"), QStringLiteral("OrderId"), QStringLiteral("Customer"),
                                QStringLiteral("Product"), QStringLiteral("Quantity"), QStringLiteral("Price")};
    ASSERT_EQ(columns, LONG(fields.size()));
    for (LONG c = 0; c < columns; ++c) {
        CComBSTR name;
        viewer->GetColumnName(c, &name);
        EXPECT_EQ(name.ToQString(), fields[c]);
    }
    // The query's columns are OrderId, Customer, City, Product, Quantity, Price.
    const int fromField[] = {2, 0, 1, 3, 4, 5};
    // The first, middle and last rows are sampled, enough to notice rows that are shifted or cut
    // off.
    for (size_t r : {size_t(0), rows.size() / 2, rows.size() - 1}) {
        for (LONG c = 0; c < columns; ++c) {
            const QVariant expected = rows[r][size_t(fromField[c])];
            // Price is compared as a number, since the same value may be written differently as
            // text.
            if (c == 5)
                EXPECT_DOUBLE_EQ(Cell(LONG(r), c).toDouble(), expected.toDouble());
            else
                EXPECT_EQ(Cell(LONG(r), c), expected.toString()) << r << "," << c;
        }
    }
    // The window's table shows the same.
    auto* table = window->findChild<QTableView*>(QStringLiteral("records"));
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->isVisible());
    EXPECT_EQ(table->model()->rowCount(), int(rows.size()));
    EXPECT_EQ(table->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Customer"));
    EXPECT_EQ(table->model()->index(0, 2).data().toString(), rows[0][1].toString());

    EXPECT_EQ(viewer->StopView(), S_OK);
    viewer->get_RowCount(&count);
    EXPECT_EQ(count, 0);
    // The table widget found earlier stays in use after StopView; only its rows are gone.
    EXPECT_EQ(table->model()->rowCount(), 0);
}

TEST_F(DisplayViewerTest, QueryErrorsAreShownInTheViewer)
{
    ComPtr<IEngineObject> recordset = Recordset(report.Get());
    auto* label = window->findChild<QLabel*>(QStringLiteral("errorText"));
    auto* table = window->findChild<QTableView*>(QStringLiteral("records"));
    ASSERT_NE(label, nullptr);
    // A null connection keeps the report's original string, while u"" really sets an empty one.
    // The last column is a piece of text the error must contain, such as the name of the missing
    // table or parameter.
    const struct {
        const char16_t* connection;
        const char16_t* query;
        const char* contains;
    } cases[] = {
        {nullptr, u"SELECT * FROM no_such_table", "no_such_table"},
        {u"", u"SELECT 1", "没有定义数据库连接串"},
        {u"Provider=Nothing;", u"SELECT 1", "未能连接到数据源"},
        {nullptr, u"SELECT * FROM orders WHERE id = :Missing", "Missing"},
    };
    // Kept for the whole test, because the casts below pass a pointer into this string.
    const QString original = Text(recordset.Get(), u"ConnectionString");
    for (const auto& c : cases) {
        recordset->PutText(u"ConnectionString", c.connection ? c.connection : reinterpret_cast<const char16_t*>(original.utf16()));
        recordset->PutText(u"QuerySQL", c.query);
        // S_OK even though the query fails; callers have to look at the error text.
        EXPECT_EQ(viewer->StartView(), S_OK);
        EXPECT_TRUE(Error().contains(QString::fromUtf8(c.contains))) << qPrintable(Error());
        EXPECT_TRUE(label->isVisible());
        EXPECT_EQ(label->text(), Error());
        EXPECT_FALSE(table->isVisible());
        // Starts at -1 so that the 0 below shows the call wrote the count.
        LONG count = -1;
        viewer->get_RowCount(&count);
        EXPECT_EQ(count, 0);
    }
    // A good query clears the error again.
    recordset->PutText(u"ConnectionString", reinterpret_cast<const char16_t*>(original.utf16()));
    // The query needs a parameter named Top, added below with the text value "3". The condition id
    // <= 3 then gives the three rows expected.
    recordset->PutText(u"QuerySQL", u"SELECT name AS Customer FROM customers WHERE id <= :Top");
    ComPtr<IEngineCollection> parameters;
    report->GetCollection(u"Parameters", parameters.GetAddressOf());
    ComPtr<IEngineObject> top;
    parameters->Add(top.GetAddressOf());
    top->PutText(u"Name", u"Top");
    top->PutLong(u"DataType", 2);
    top->PutText(u"Value", u"3");
    EXPECT_EQ(viewer->StartView(), S_OK);
    EXPECT_EQ(Error(), QString());
    EXPECT_FALSE(label->isVisible());
    LONG count = 0;
    viewer->get_RowCount(&count);
    EXPECT_EQ(count, 3);
}

// Records the "records wanted" event and fills the report as a host would.
class FillingSink final : public ComObjectImpl<IDispatch> {
public:
    explicit FillingSink(IEngineObject* recordset) : m_recordset(recordset) {}
    // Ignores which event arrived and adds five records on every call, so a second event would
    // give ten. Record i has the city "City i" and the quantity i * 10; the other fields are left
    // unset. Each record is added, filled and then posted, in that order.
    HRESULT Invoke(DISPID id, WORD, DISPPARAMS*, VARIANT*) override
    {
        calls.push_back(id);
        for (LONG i = 1; i <= 5; ++i) {
            m_recordset->AddNewRecord();
            const CComVariant city(QStringLiteral("City %1").arg(i));
            const CComVariant quantity(i * 10);
            m_recordset->PutRecordValue(u"City", &city);
            m_recordset->PutRecordValue(u"Quantity", &quantity);
            m_recordset->PostRecord();
        }
        return S_OK;
    }
    std::vector<DISPID> calls;

private:
    // Not counted, so the recordset must outlive the sink's use. The test declares its recordset
    // pointer before the sink.
    IEngineObject* m_recordset;
};

TEST_F(DisplayViewerTest, LockedColumnsStayWhileTheTableScrolls)
{
    ComPtr<IEngineObject> grid;
    report->GetDetailGrid(grid.GetAddressOf());
    grid->PutLong(u"FixCols", 2);
    // Without centring the table takes the window's full width, and 300 pixels are too few for all
    // columns, so there is something to scroll.
    viewer->put_CenterView(VARIANT_FALSE);
    window->resize(300, 400);
    ASSERT_EQ(viewer->StartView(), S_OK);
    // Lets the resize and layout finish before positions and widths are measured.
    QApplication::processEvents();
    auto* table = window->findChild<QTableView*>(QStringLiteral("records"));
    auto* fixed = window->findChild<QTableView*>(QStringLiteral("fixedColumns"));
    ASSERT_TRUE(table && fixed);
    EXPECT_TRUE(fixed->isVisible());
    // The locked view shows columns 0 and 1 and hides the rest, so its width must equal those two
    // columns of the main table.
    EXPECT_FALSE(fixed->isColumnHidden(1));
    EXPECT_TRUE(fixed->isColumnHidden(2));
    EXPECT_EQ(fixed->width(), table->columnWidth(0) + table->columnWidth(1));
    const int x = fixed->x();
    // Scrolling moves the table's columns, not the locked ones, and the rows of both.
    table->horizontalScrollBar()->setValue(table->horizontalScrollBar()->maximum());
    table->verticalScrollBar()->setValue(40);
    QApplication::processEvents();
    // Proves that the table really scrolled sideways; otherwise the unchanged position of the
    // locked view would mean nothing.
    EXPECT_GT(table->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(fixed->x(), x);
    EXPECT_EQ(fixed->verticalScrollBar()->value(), 40);
    EXPECT_EQ(fixed->indexAt(QPoint(2, 2)).column(), 0);
    // The top row must be the same in both views. The main table is probed just past its first
    // column's width, at the same height.
    EXPECT_EQ(fixed->indexAt(QPoint(2, 2)).row(), table->indexAt(QPoint(table->columnWidth(0) + 2, 2)).row());
    // No locked columns: the second view is not shown.
    grid->PutLong(u"FixCols", 0);
    ASSERT_EQ(viewer->StartView(), S_OK);
    EXPECT_FALSE(fixed->isVisible());
}

TEST_F(DisplayViewerTest, SkippedQueryShowsTheRecordsTheReportHolds)
{
    ComPtr<IEngineObject> recordset = Recordset(report.Get());
    recordset->PutBool(u"SkipQuery", VARIANT_TRUE);
    ComPtr<FillingSink> sink(new FillingSink(recordset.Get()));
    DWORD cookie = 0;
    // The cookie identifies this connection and is needed to end it at the close of the test.
    ASSERT_EQ(AtlAdvise(report.Get(), static_cast<IDispatch*>(sink.Get()), DIID__IKorvexReportEvents, &cookie), S_OK);
    ASSERT_EQ(viewer->StartView(), S_OK);
    // Exactly one event, with the id that asks for records, in a view that found the report empty.
    EXPECT_EQ(sink->calls, std::vector<DISPID>{DISPID_KORVEX_RECORDS_WANTED});
    LONG count = 0;
    viewer->get_RowCount(&count);
    EXPECT_EQ(count, 5);
    // Row 2 is the third record, so i = 3 gives "City 3" and 3 * 10 = 30. Column 2, Customer, was
    // never filled and reads as empty text.
    EXPECT_EQ(Cell(2, 0), QStringLiteral("City 3"));
    EXPECT_EQ(Cell(2, 4), QStringLiteral("30"));
    EXPECT_EQ(Cell(2, 2), QString());
    // Records there: the report is not asked again.
    ASSERT_EQ(viewer->StartView(), S_OK);
    EXPECT_EQ(sink->calls.size(), 1u);
    AtlUnadvise(report.Get(), DIID__IKorvexReportEvents, cookie);
}

TEST_F(DisplayViewerTest, SettingsAndCentring)
{
    ASSERT_EQ(viewer->StartView(), S_OK);
    auto* table = window->findChild<QTableView*>(QStringLiteral("records"));
    auto* refresh = window->findChild<QPushButton*>(QStringLiteral("refresh"));
    auto* count = window->findChild<QLabel*>(QStringLiteral("recordCount"));
    ASSERT_TRUE(table && refresh && count);
    // Row numbers and the toolbar are off until their settings are turned on.
    EXPECT_FALSE(table->verticalHeader()->isVisible());
    EXPECT_FALSE(refresh->isVisible());
    EXPECT_EQ(viewer->put_Setting(kViewerSettingRowNumbers, VARIANT_TRUE), S_OK);
    EXPECT_EQ(viewer->put_Setting(kViewerSettingToolbar, VARIANT_TRUE), S_OK);
    // An unknown setting number is refused with E_INVALIDARG.
    EXPECT_EQ(viewer->put_Setting(2, VARIANT_TRUE), E_INVALIDARG);
    VARIANT_BOOL on = VARIANT_FALSE;
    EXPECT_EQ(viewer->get_Setting(kViewerSettingRowNumbers, &on), S_OK);
    EXPECT_EQ(on, VARIANT_TRUE);
    EXPECT_TRUE(table->verticalHeader()->isVisible());
    // Row numbers start at one, so the header of row 4 shows 5.
    EXPECT_EQ(table->model()->headerData(4, Qt::Vertical).toInt(), 5);
    EXPECT_TRUE(refresh->isVisible());
    LONG rows = 0;
    viewer->get_RowCount(&rows);
    EXPECT_EQ(count->text(), QStringLiteral("记录数：%1").arg(rows));

    // Centred, the table is no wider than its columns and sits in the middle.
    QApplication::processEvents();
    EXPECT_LT(table->width(), window->width());
    // A tolerance of 2 pixels allows for the rounding of centres to whole pixels.
    EXPECT_NEAR(table->geometry().center().x(), window->rect().center().x(), 2);
    viewer->put_CenterView(VARIANT_FALSE);
    QApplication::processEvents();
    EXPECT_EQ(table->width(), window->width());

    // Refresh reads the records again: a new record in the database shows.
    ComPtr<IEngineObject> recordset = Recordset(report.Get());
    recordset->PutText(u"QuerySQL", u"SELECT city AS City FROM customers");
    // Clicks the button that the toolbar setting made visible. The query was replaced just above,
    // so a new row count without a StartView call shows that the click read the records again.
    QTest::mouseClick(refresh, Qt::LeftButton);
    viewer->get_RowCount(&rows);
    EXPECT_EQ(rows, LONG(QueryDatabase(QStringLiteral("SELECT city FROM customers")).size()));
}

} // namespace
} // namespace KXViewerTest
