// The print viewer over a report of 10,000 records read from a SQLite
// database, grouped by city: the time until the first page is drawn and until
// the page count is known, both from a stopped viewer; and the page count
// when every row's cells grow with their texts.
#include "kx/com/bstr.h"
#include "kx/com/class_factory.h"
#include "kx/com/comptr.h"
#include "kx/engine/engine.h"
#include "kx/engine/viewer.h"

#include <QApplication>
#include <QImage>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

using namespace KXEngine;

namespace {

// Also sets the spread of cities in WriteDatabase, so changing it changes the group sizes.
constexpr int kRecords = 10000;

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "bench_print_viewer: %s\n", what);
    std::abort();
}

// Adds an item of the given class to one of the owner's collections. The result is empty when the
// collection cannot be had; the owner itself must not be null.
ComPtr<IEngineObject> AddTo(IEngineObject* owner, const char16_t* collection, const char16_t* className)
{
    ComPtr<IEngineCollection> items;
    owner->GetCollection(collection, items.GetAddressOf());
    ComPtr<IEngineObject> item;
    if (items)
        items->AddOfClass(className, item.GetAddressOf());
    return item;
}

ComPtr<IEngineObject> Child(IEngineObject* owner, const char16_t* name)
{
    ComPtr<IEngineObject> child;
    owner->GetChild(name, child.GetAddressOf());
    return child;
}

// Writes the records into the given directory and returns the file's path. The file lasts as long
// as the directory object, so the caller must keep that alive while the report reads it.
QString WriteDatabase(const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("lines.db"));
    {
        // The inner scope destroys the query and the database handle before removeDatabase is
        // called; Qt warns that the connection is still in use if either is left.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
        db.setDatabaseName(path);
        if (!db.open())
            Fail("cannot write the database");
        QSqlQuery q(db);
        q.exec(QStringLiteral("CREATE TABLE lines (id INTEGER PRIMARY KEY, city TEXT, product TEXT, quantity INTEGER, price REAL)"));
        // One transaction for all rows; otherwise SQLite would commit each insert separately,
        // which is far slower.
        db.transaction();
        q.prepare(QStringLiteral("INSERT INTO lines VALUES (?, ?, ?, ?, ?)"));
        for (int i = 1; i <= kRecords; ++i) {
            q.addBindValue(i);
            // Integer division gives the city: records 1 to 499 get "City 00", 500 to 999 "City
            // 01", and record 10000 alone "City 20", so there are 21 groups. The zero padding
            // makes text order match number order.
            q.addBindValue(QStringLiteral("City %1").arg(i * 20 / kRecords, 2, 10, QChar(u'0')));
            q.addBindValue(QStringLiteral("Product %1").arg(i % 37));
            q.addBindValue(1 + i % 20);
            q.addBindValue(1.5 + (i % 100) / 4.0);
            if (!q.exec())
                Fail("cannot insert");
        }
        db.commit();
        db.close();
    }
    // Frees the connection name, so the second Fixture can add a connection called "bench" again.
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    return path;
}

// Builds the report from the outside in: page footer, grid with its query, one field and one
// column per query column, then the group with its footer. Both variants share all of this and
// differ in the growing cells alone.
ComPtr<IEngineReport> MakeReport(const QString& database, bool growingRows)
{
    ComPtr<IEngineReport> report;
    if (FAILED(CreateEngineReport(report.GetAddressOf())))
        Fail("no engine report");
    ComPtr<IEngineObject> pageFooter = AddTo(report.Get(), u"Sections", u"PageFooter");
    ComPtr<IEngineObject> pageNo = AddTo(pageFooter.Get(), u"Controls", u"SystemVarBox");
    pageNo->PutLong(u"SystemVar", 3);
    ComPtr<IEngineObject> grid = AddTo(report.Get(), u"DetailGrid", u"DetailGrid");
    ComPtr<IEngineObject> recordset = Child(grid.Get(), u"Recordset");
    const QString connection = QStringLiteral("Provider=SQLite;Data Source=%1;").arg(database);
    recordset->PutText(u"ConnectionString", reinterpret_cast<const char16_t*>(connection.utf16()));
    // The aliases match the names in the fields table below. Sorting by city keeps each group's
    // records together, and id fixes the order within a city.
    recordset->PutText(u"QuerySQL", u"SELECT city AS City, product AS Product, quantity AS Quantity, price AS Price "
                                    u"FROM lines ORDER BY city, id");
    const struct {
        const char16_t* name;
        LONG type;
    } fields[] = {{u"City", 1}, {u"Product", 1}, {u"Quantity", 2}, {u"Price", 3}};
    // One name ties the parts together: it names the field and the column, is the title's text,
    // and is the data field of the content box.
    for (const auto& f : fields) {
        ComPtr<IEngineObject> field = AddTo(recordset.Get(), u"Fields", u"Field");
        field->PutText(u"Name", f.name);
        field->PutLong(u"Type", f.type);
        ComPtr<IEngineObject> column = AddTo(grid.Get(), u"Columns", u"Column");
        column->PutText(u"Name", f.name);
        column->PutDouble(u"Width", 3.0);
        // The temporary pointer returned by Child lives until the end of the full expression, so
        // the raw pointer from Get() is valid throughout AddTo.
        ComPtr<IEngineObject> title = AddTo(Child(column.Get(), u"TitleCell").Get(), u"Controls", u"StaticBox");
        title->PutText(u"Text", f.name);
        ComPtr<IEngineObject> cell = Child(column.Get(), u"ContentCell");
        ComPtr<IEngineObject> box = AddTo(cell.Get(), u"Controls", u"FieldBox");
        box->PutText(u"DataField", f.name);
        // Growth takes both settings: the cell may get taller, and the box wraps its text so that
        // it can need more than one line.
        if (growingRows) {
            cell->PutBool(u"CanGrow", VARIANT_TRUE);
            box->PutBool(u"WordWrap", VARIANT_TRUE);
        }
    }
    ComPtr<IEngineObject> group = AddTo(grid.Get(), u"Groups", u"Group");
    group->PutText(u"ByFields", u"City");
    ComPtr<IEngineObject> sum = AddTo(Child(group.Get(), u"Footer").Get(), u"Controls", u"SummaryBox");
    // The data field here is an expression over two fields, not a single field name.
    sum->PutText(u"DataField", u"Quantity*Price");
    return report;
}

// The directory is declared first and so destroyed last, after the viewer and the report that use
// the database in it.
struct Fixture {
    QTemporaryDir dir;
    ComPtr<IEngineReport> report;
    ComPtr<IPrintViewer> viewer;

    explicit Fixture(bool growingRows)
    {
        report = MakeReport(WriteDatabase(dir), growingRows);
        CLSID clsid{};
        // Creates the viewer by class identifier, so main must have called RegisterViewerClasses
        // before the first Fixture is made.
        if (FAILED(CLSIDFromString(kPrintViewerClassId, &clsid))
            || FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IPrintViewer::kIID, viewer.ReleaseAndGetVoidAddress())))
            Fail("no print viewer");
        viewer->put_Report(report.Get());
    }
};

// Fixed rows, and rows whose cells grow with their texts (every text measured).
Fixture& Shared(bool growingRows = false)
{
    // The first call builds both fixtures, whichever is asked for, and does so before the caller's
    // timed loop. Later runs reuse them, and they are never deleted, so no viewer is destroyed
    // after the QApplication in main has gone.
    static Fixture* fixed = new Fixture(false);
    static Fixture* growing = new Fixture(true);
    return growingRows ? *growing : *fixed;
}

void BM_FirstPage(benchmark::State& state)
{
    Fixture& f = Shared();
    LONG width = 0, height = 0;
    for (auto _ : state) {
        // The viewer is shared and may still be running from the previous round or benchmark;
        // stopping it makes each round start afresh.
        f.viewer->StopView();
        f.viewer->StartView();
        // The image needs the page's size, so this comes first; creating the image is part of the
        // measured time.
        f.viewer->GetPageSize(&width, &height);
        QImage page(width, height, QImage::Format_RGB32);
        // Compared with S_OK itself, so other success codes such as S_FALSE count as failure too.
        if (f.viewer->RenderPage(1, &page) != S_OK)
            Fail("no first page");
        benchmark::DoNotOptimize(page.bits());
    }
}
BENCHMARK(BM_FirstPage)->Unit(benchmark::kMillisecond);

void BM_PageCount(benchmark::State& state)
{
    Fixture& f = Shared();
    LONG pages = 0;
    for (auto _ : state) {
        f.viewer->StopView();
        f.viewer->StartView();
        f.viewer->get_PageCount(&pages);
        benchmark::DoNotOptimize(pages);
    }
    // The count from the last round; every round views the same report.
    state.counters["pages"] = double(pages);
}
BENCHMARK(BM_PageCount)->Unit(benchmark::kMillisecond);

void BM_PageCountGrowingRows(benchmark::State& state)
{
    // Same steps as BM_PageCount on the growing report, so the difference between the two times is
    // the cost of growing rows.
    Fixture& f = Shared(true);
    LONG pages = 0;
    for (auto _ : state) {
        f.viewer->StopView();
        f.viewer->StartView();
        f.viewer->get_PageCount(&pages);
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = double(pages);
}
BENCHMARK(BM_PageCountGrowingRows)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Set before QApplication is constructed, and without replacing a value the user has already
    // chosen.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    // As a host that creates the viewers by class identifier only.
    RegisterViewerClasses();
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the flags it knows; anything left over is reported and ends the
    // program before a fixture is built.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
