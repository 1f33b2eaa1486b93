// Writes the sample orders database and the sample report that queries it
// into the folder given on the command line. The data are pseudo-random from
// a fixed seed, so every run writes the same rows.
#include "engine/engine_object.h"
#include "kx/engine/engine.h"
#include "platform/com/ole_font.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <cstdio>

using namespace KXEngine;

namespace {

// A small linear congruential generator: the same numbers on every machine.
class Random {
public:
    // The seed becomes the first state and is never handed out itself, because Next advances the
    // state before it reads it.
    explicit Random(uint32_t seed) : m_state(seed) {}
    uint32_t Next(uint32_t bound)
    {
        // Unsigned arithmetic wraps modulo 2 to the 32nd, which the generator relies on; a signed
        // state would overflow.
        m_state = m_state * 1103515245u + 12345u;
        // The low bits of such a generator repeat after short periods, so the upper 16 are used.
        // The result runs from 0 to bound - 1: a bound of 8 gives 0 to 7. The bound must not be 0,
        // and above 65536 the higher values would not come up.
        return (m_state >> 16) % bound;
    }

private:
    uint32_t m_state;
};

// Prints the driver's message on failure and returns false, so that calls can be chained with &&
// and stop at the first statement that fails.
bool Exec(QSqlQuery& query, const QString& sql)
{
    if (query.exec(sql))
        return true;
    std::fprintf(stderr, "make_sample: %s\n", qPrintable(query.lastError().text()));
    return false;
}

// Returns true only when the four tables were created and each insert succeeded. The result is 40
// customers, 10 products, 150 orders and, with one to four lines an order, between 150 and 600
// order lines.
bool WriteDatabase(const QString& path)
{
    // A file left by an earlier run already holds the tables, and CREATE TABLE would fail on them.
    QFile::remove(path);
    bool ok = true;
    {
        // The connection and the query live in this inner block so that both are destroyed before
        // removeDatabase below; Qt warns when a connection is removed while it is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("sample"));
        db.setDatabaseName(path);
        if (!db.open()) {
            std::fprintf(stderr, "make_sample: cannot open %s\n", qPrintable(path));
            return false;
        }
        QSqlQuery q(db);
        ok = Exec(q, "CREATE TABLE customers (id INTEGER PRIMARY KEY, name TEXT NOT NULL, city TEXT NOT NULL)")
            && Exec(q, "CREATE TABLE products (id INTEGER PRIMARY KEY, name TEXT NOT NULL, price REAL NOT NULL)")
            && Exec(q, "CREATE TABLE orders (id INTEGER PRIMARY KEY, customer_id INTEGER NOT NULL REFERENCES customers(id), "
                       "order_date TEXT NOT NULL)")
            && Exec(q, "CREATE TABLE order_lines (id INTEGER PRIMARY KEY, order_id INTEGER NOT NULL REFERENCES orders(id), "
                       "product_id INTEGER NOT NULL REFERENCES products(id), quantity INTEGER NOT NULL)");
        if (!ok)
            return false;
        // One transaction holds all the inserts. Without it SQLite commits each row by itself,
        // which is far slower on a disk.
        db.transaction();
        // All the random values come from this one generator in a fixed order, so adding, removing
        // or moving one draw changes every row drawn after it.
        Random random(20240501u);
        const char* const cities[] = {"北京", "上海", "广州", "深圳", "杭州", "成都"};
        // The bounds 8 and 6 passed to Next below are the lengths of surnames and cities. They
        // must change with the lists, or the index runs past the end or leaves entries out.
        const char* const surnames[] = {"王", "李", "张", "刘", "陈", "杨", "赵", "黄"};
        const char* const goods[] = {"铅笔", "钢笔", "笔记本", "订书机", "文件夹", "计算器", "台灯", "墨水", "胶带", "剪刀"};
        q.prepare("INSERT INTO customers (id, name, city) VALUES (?, ?, ?)");
        for (int i = 1; i <= 40; ++i) {
            // addBindValue fills the question marks from left to right, so the order of these
            // calls must follow the column list of the prepared statement. After exec the binding
            // starts again at the first one.
            q.addBindValue(i);
            q.addBindValue(QString::fromUtf8(surnames[random.Next(8)]) + QStringLiteral("客户%1").arg(i));
            q.addBindValue(QString::fromUtf8(cities[random.Next(6)]));
            // After a failure ok stays false, so no later insert is executed and the function
            // returns false at the end.
            ok = ok && q.exec();
        }
        q.prepare("INSERT INTO products (id, name, price) VALUES (?, ?, ?)");
        for (int i = 1; i <= 10; ++i) {
            q.addBindValue(i);
            // Product ids start at 1 and the array at 0. The loop's upper limit is the number of
            // entries in goods.
            q.addBindValue(QString::fromUtf8(goods[i - 1]));
            // The price is drawn in hundredths, from 100 to 9999, and so lies between 1.00 and
            // 99.99. A draw of 1234 gives 1334 hundredths, or 13.34.
            q.addBindValue(double(100 + random.Next(9900)) / 100.0);
            ok = ok && q.exec();
        }
        q.prepare("INSERT INTO orders (id, customer_id, order_date) VALUES (?, ?, ?)");
        for (int i = 1; i <= 150; ++i) {
            q.addBindValue(i);
            // Gives 1 to 40, the ids inserted above, so that each order finds its customer in the
            // report's join.
            q.addBindValue(int(1 + random.Next(40)));
            // Month and day are padded to two digits, so a month of 3 and a day of 5 give
            // 2024-03-05 and the texts sort by date. Days stop at 28 because every month has that
            // many.
            q.addBindValue(QStringLiteral("2024-%1-%2").arg(1 + random.Next(12), 2, 10, QChar(u'0')).arg(1 + random.Next(28), 2, 10, QChar(u'0')));
            ok = ok && q.exec();
        }
        q.prepare("INSERT INTO order_lines (id, order_id, product_id, quantity) VALUES (?, ?, ?, ?)");
        // Counts on across the orders and is not reset for each, because it is the primary key of
        // order_lines.
        int line = 0;
        for (int order = 1; order <= 150; ++order) {
            // At least one line, since the report's inner join would drop an order that has none.
            const int lines = 1 + int(random.Next(4));
            for (int k = 0; k < lines; ++k) {
                q.addBindValue(++line);
                q.addBindValue(order);
                q.addBindValue(int(1 + random.Next(10)));
                q.addBindValue(int(1 + random.Next(20)));
                ok = ok && q.exec();
            }
        }
        db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("sample"));
    return ok;
}

// Adds a new object of the given class to one of the owner's collections and returns it. When the
// owner gives no collection of that name, nothing is added and the returned pointer is empty.
ComPtr<IEngineObject> AddTo(IEngineObject* owner, const char16_t* collection, const char16_t* className)
{
    ComPtr<IEngineCollection> items;
    owner->GetCollection(collection, items.GetAddressOf());
    ComPtr<IEngineObject> item;
    if (items)
        items->AddOfClass(className, item.GetAddressOf());
    return item;
}

// Asks the owner for a part by its name, such as a grid's Recordset or a column's TitleCell, where
// AddTo puts a new item into a collection.
ComPtr<IEngineObject> Child(IEngineObject* owner, const char16_t* name)
{
    ComPtr<IEngineObject> child;
    owner->GetChild(name, child.GetAddressOf());
    return child;
}

// Names a control and sets its rectangle. The boxes put into the grid's title and content cells
// below get no rectangle.
void Place(IEngineObject* control, const char16_t* name, double left, double top, double width, double height)
{
    control->PutText(u"Name", name);
    control->PutDouble(u"Left", left);
    control->PutDouble(u"Top", top);
    control->PutDouble(u"Width", width);
    control->PutDouble(u"Height", height);
}

// Builds the report as a tree of objects in memory, each owner before its parts, and writes it out
// in one call at the end. Properties are set by name, so a misspelt name is not caught by the
// compiler.
bool WriteReport(const QString& path)
{
    ComPtr<IEngineReport> report;
    if (FAILED(CreateEngineReport(report.GetAddressOf())))
        return false;
    report->PutText(u"Title", u"订单明细");
    report->PutFont(u"Font", KXPlatform::CreateFont(QStringLiteral("宋体"), 10.5).Get());

    ComPtr<IEngineObject> title = AddTo(report.Get(), u"Sections", u"ReportHeader");
    // ControlClassForType turns a control type number into the class name that AddOfClass takes.
    // The properties set below show how the numbers differ: type 1 takes a Text, 3 a SystemVar,
    // and 4 and 5 a DataField.
    ComPtr<IEngineObject> caption = AddTo(title.Get(), u"Controls", ControlClassForType(1));
    Place(caption.Get(), u"Caption", 5, 0.3, 8, 0.8);
    caption->PutText(u"Text", u"订单明细表");
    caption->PutFont(u"Font", KXPlatform::CreateFont(QStringLiteral("黑体"), 18, true).Get());

    ComPtr<IEngineObject> code = AddTo(title.Get(), u"Controls", ControlClassForType(12));
    Place(code.Get(), u"ReportCode", 13.8, 0.1, 4, 1.1);
    code->PutLong(u"BarcodeType", 7); // Code128B
    code->PutText(u"Text", u"KX-ORDERS-01");

    ComPtr<IEngineObject> pageHeader = AddTo(report.Get(), u"Sections", u"PageHeader");
    ComPtr<IEngineObject> rule = AddTo(pageHeader.Get(), u"Controls", ControlClassForType(10));
    rule->PutText(u"Name", u"HeaderLine");
    ComPtr<IEngineObject> printed = AddTo(pageHeader.Get(), u"Controls", ControlClassForType(3));
    Place(printed.Get(), u"PrintDate", 14, 0.2, 4, 0.5);
    printed->PutLong(u"SystemVar", 1); // CurrentDateTime

    ComPtr<IEngineObject> pageFooter = AddTo(report.Get(), u"Sections", u"PageFooter");
    ComPtr<IEngineObject> pageNo = AddTo(pageFooter.Get(), u"Controls", ControlClassForType(3));
    Place(pageNo.Get(), u"PageNumber", 8, 0.2, 4, 0.5);
    pageNo->PutLong(u"SystemVar", 3); // PageNumber
    ComPtr<IEngineObject> frame = AddTo(pageFooter.Get(), u"Controls", ControlClassForType(2));
    Place(frame.Get(), u"FooterFrame", 0.5, 0.1, 1, 0.6);

    ComPtr<IEngineObject> grid = AddTo(report.Get(), u"DetailGrid", u"DetailGrid");
    ComPtr<IEngineObject> recordset = Child(grid.Get(), u"Recordset");
    // The data source carries no folder. Its file name must stay the one that main passes to
    // WriteDatabase, which puts the database beside the report.
    recordset->PutText(u"ConnectionString", u"Provider=SQLite;Data Source=orders.db;");
    // The aliases after AS are the names the fields below refer to, so the two must be changed
    // together. Sorting by city first keeps each city's records in one run for the group on City;
    // the order and line ids then make the sequence within a city definite.
    recordset->PutText(u"QuerySQL",
                       u"SELECT o.id AS OrderId, c.name AS Customer, c.city AS City, p.name AS Product, "
                       u"l.quantity AS Quantity, p.price AS Price FROM order_lines l "
                       u"JOIN orders o ON o.id = l.order_id JOIN customers c ON c.id = o.customer_id "
                       u"JOIN products p ON p.id = l.product_id ORDER BY c.city, o.id, l.id");
    // Each entry yields a recordset field, a grid column, its title box and its content box. The
    // entries set the order of the columns, which differs from that of the query because fields
    // are matched by name.
    const struct {
        const char16_t* name;
        const char16_t* title;
        LONG type;  // 1 text, 2 integer, 3 float
        double width;
    } fields[] = {
        {u"City", u"城市", 1, 2.0},     {u"OrderId", u"订单号", 2, 2.0}, {u"Customer", u"客户", 1, 3.5},
        {u"Product", u"产品", 1, 3.0}, {u"Quantity", u"数量", 2, 2.0}, {u"Price", u"单价", 3, 2.5},
    };
    for (const auto& f : fields) {
        ComPtr<IEngineObject> field = AddTo(recordset.Get(), u"Fields", u"Field");
        // The same name serves as field name, database column, grid column name and, further down,
        // the DataField of the content box.
        field->PutText(u"Name", f.name);
        field->PutText(u"DBFieldName", f.name);
        field->PutLong(u"Type", f.type);
        ComPtr<IEngineObject> column = AddTo(grid.Get(), u"Columns", u"Column");
        column->PutText(u"Name", f.name);
        column->PutDouble(u"Width", f.width);
        ComPtr<IEngineObject> titleCell = Child(column.Get(), u"TitleCell");
        ComPtr<IEngineObject> titleBox = AddTo(titleCell.Get(), u"Controls", ControlClassForType(1));
        titleBox->PutText(u"Text", f.title);
        ComPtr<IEngineObject> contentCell = Child(column.Get(), u"ContentCell");
        ComPtr<IEngineObject> fieldBox = AddTo(contentCell.Get(), u"Controls", ControlClassForType(4));
        fieldBox->PutText(u"DataField", f.name);
    }
    ComPtr<IEngineObject> group = AddTo(grid.Get(), u"Groups", u"Group");
    group->PutText(u"Name", u"CityGroup");
    group->PutText(u"ByFields", u"City");
    // Each city's run opens with its name and closes with its quantity.
    ComPtr<IEngineObject> groupHeader = Child(group.Get(), u"Header");
    ComPtr<IEngineObject> cityName = AddTo(groupHeader.Get(), u"Controls", ControlClassForType(4));
    Place(cityName.Get(), u"GroupCity", 0.2, 0.05, 4, 0.5);
    cityName->PutText(u"DataField", u"City");
    ComPtr<IEngineObject> groupFooter = Child(group.Get(), u"Footer");
    ComPtr<IEngineObject> subtotalLabel = AddTo(groupFooter.Get(), u"Controls", ControlClassForType(1));
    // The label ends at 10.5 + 2 = 12.5, where the sum beside it begins.
    Place(subtotalLabel.Get(), u"SubtotalLabel", 10.5, 0.05, 2, 0.5);
    subtotalLabel->PutText(u"Text", u"小计");
    ComPtr<IEngineObject> subtotal = AddTo(groupFooter.Get(), u"Controls", ControlClassForType(5));
    Place(subtotal.Get(), u"CityQuantity", 12.5, 0.05, 2, 0.5);
    // Has the same control type and field as TotalQuantity in the report footer; standing in the
    // group's footer makes it the sum of one city.
    subtotal->PutText(u"DataField", u"Quantity");

    // The page footer reads 第n页 共n页; the print date shows the day.
    printed->PutText(u"Format", u"yyyy-MM-dd");
    // The 0 in the pattern is the place of the number, so page 3 reads 第3页.
    pageNo->PutText(u"Format", u"第0页");
    pageNo->PutLong(u"TextAlign", 36);
    ComPtr<IEngineObject> pageCount = AddTo(pageFooter.Get(), u"Controls", ControlClassForType(3));
    Place(pageCount.Get(), u"PageCount", 12.2, 0.2, 3, 0.5);
    pageCount->PutLong(u"SystemVar", 2);
    pageCount->PutText(u"Format", u"共0页");

    // The report ends with the totals of quantity and amount.
    ComPtr<IEngineObject> totals = AddTo(report.Get(), u"Sections", u"ReportFooter");
    // Leaves room for the chart below, which reaches down to 0.1 + 3.8 = 3.9.
    totals->PutDouble(u"Height", 4.0);
    ComPtr<IEngineObject> totalLabel = AddTo(totals.Get(), u"Controls", ControlClassForType(1));
    Place(totalLabel.Get(), u"TotalLabel", 10.5, 0.2, 2, 0.5);
    totalLabel->PutText(u"Text", u"合计");
    ComPtr<IEngineObject> totalQuantity = AddTo(totals.Get(), u"Controls", ControlClassForType(5));
    Place(totalQuantity.Get(), u"TotalQuantity", 12.5, 0.2, 2, 0.5);
    totalQuantity->PutText(u"DataField", u"Quantity");
    ComPtr<IEngineObject> totalAmount = AddTo(totals.Get(), u"Controls", ControlClassForType(5));
    Place(totalAmount.Get(), u"TotalAmount", 14.5, 0.2, 3.5, 0.5);
    // An expression is given here instead of a field name: quantity times price for each record,
    // so 2 pieces at 3.50 add 7.00 to the total.
    totalAmount->PutText(u"DataField", u"Quantity*Price");
    totalAmount->PutText(u"Format", u"#,##0.00");
    // Beside the totals, a chart of the cities' amounts of last year and this year.
    ComPtr<IEngineObject> chart = AddTo(totals.Get(), u"Controls", ControlClassForType(11));
    Place(chart.Get(), u"CitySales", 0.5, 0.1, 9.5, 3.8);
    chart->PutText(u"Title", u"各城市订单金额");
    // The two counts must agree with the labels and values added below: six cities, two years and
    // 6 * 2 = 12 values.
    chart->PutLong(u"GroupCount", 6);
    chart->PutLong(u"SeriesCount", 2);
    chart->PutBool(u"CoordLineVisible", VARIANT_TRUE);
    const char16_t* const cities[] = {u"北京", u"上海", u"广州", u"深圳", u"杭州", u"成都"};
    for (const char16_t* city : cities)
        AddTo(chart.Get(), u"GroupLabels", u"ChartLabel")->PutText(u"Text", city);
    for (const char16_t* year : {u"上年", u"本年"})
        AddTo(chart.Get(), u"SeriesLabels", u"ChartLabel")->PutText(u"Text", year);
    // Fixed figures, not computed from the database, in the order of the city labels.
    const double amounts[2][6] = {{820, 760, 540, 610, 380, 450}, {910, 840, 620, 700, 430, 520}};
    for (const auto& series : amounts)
        for (double amount : series)
            AddTo(chart.Get(), u"Values", u"ChartValue")->PutDouble(u"Value", amount);

    VARIANT_BOOL ok = VARIANT_FALSE;
    // The outcome is read from ok, which starts as false, so a call that fails without setting it
    // counts as a failure too.
    report->SaveToFile(CComBSTR(path), &ok);
    return ok == VARIANT_TRUE;
}

} // namespace

// Writes orders.db and sample.kxf into the folder of the first argument, or the current folder
// without one. The exit code is 0 when both were written and 1 otherwise; if the database fails,
// the report is not attempted.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    // Creates missing parent folders as well and accepts an existing one. SQLite creates the
    // database file but not its folder.
    QDir().mkpath(folder);
    if (!WriteDatabase(QDir(folder).filePath(QStringLiteral("orders.db"))))
        return 1;
    if (!WriteReport(QDir(folder).filePath(QStringLiteral("sample.kxf")))) {
        std::fprintf(stderr, "make_sample: cannot write the report\n");
        return 1;
    }
    return 0;
}
