// Saving and loading a report like the sample one, with a few hundred
// controls, through the engine report's file operations; and reading the
// same bytes from memory to tell parsing from file input and output.
#include "engine/object_xml.h"
#include "kx/engine/engine.h"
#include "platform/com/ole_font.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

using namespace KXEngine;

namespace {

// A collection that could not be had and an item that could not be made both end as a null item,
// which aborts the program, so callers use the result without a check.
ComPtr<IEngineObject> AddTo(IEngineObject* owner, const char16_t* collection, const char16_t* className)
{
    ComPtr<IEngineCollection> items;
    owner->GetCollection(collection, items.GetAddressOf());
    ComPtr<IEngineObject> item;
    if (items)
        items->AddOfClass(className, item.GetAddressOf());
    if (!item) {
        std::fprintf(stderr, "bench_report_file: cannot add a %s\n",
                     qPrintable(QString::fromUtf16(className)));
        std::abort();
    }
    return item;
}

// Unlike AddTo this does not check its result: a name that yields no child gives back a null
// pointer.
ComPtr<IEngineObject> Child(IEngineObject* owner, const char16_t* name)
{
    ComPtr<IEngineObject> child;
    owner->GetChild(name, child.GetAddressOf());
    return child;
}

// The text pointer handed to PutText is the string's own UTF-16 buffer, so name has to stay alive
// during that call.
void Place(IEngineObject* control, const QString& name, double left, double top, double width, double height)
{
    control->PutText(u"Name", reinterpret_cast<LPCOLESTR>(name.utf16()));
    control->PutDouble(u"Left", left);
    control->PutDouble(u"Top", top);
    control->PutDouble(u"Width", width);
    control->PutDouble(u"Height", height);
}

// Text, shape, system variable, field, summary, memo and line controls, in turn.
constexpr int kControlTypes[] = {1, 2, 3, 4, 5, 8, 10};

void FillSection(IEngineObject* section, const QString& prefix, int count)
{
    for (int i = 0; i < count; ++i) {
        // The type cycles through seven entries while the position cycles through eight columns,
        // so a column holds mixed types. For i = 9 the type is kControlTypes[2] = 3, left is 0.5 +
        // 1 * 2.2 = 2.7 and top is 0.3 + 1 * 0.6 = 0.9.
        const int type = kControlTypes[i % std::size(kControlTypes)];
        ComPtr<IEngineObject> control = AddTo(section, u"Controls", ControlClassForType(type));
        // Line controls are left without a name and box; the switch below sets only their X2.
        if (type != 10)
            Place(control.Get(), QStringLiteral("%1%2").arg(prefix).arg(i), 0.5 + (i % 8) * 2.2, 0.3 + (i / 8) * 0.6,
                  2.0, 0.5);
        switch (type) {
        case 1:
            control->PutText(u"Text", u"订单明细表——客户与产品汇总");
            control->PutLong(u"TextAlign", 34);
            break;
        case 2: control->PutLong(u"ShapeType", 1); break;
        case 3: control->PutLong(u"SystemVar", 1 + i % 3); break;
        case 4: control->PutText(u"DataField", u"Customer"); break;
        case 5:
            control->PutText(u"DataField", u"Quantity");
            control->PutText(u"Format", u"#,##0.00");
            break;
        case 8:
            control->PutText(u"Text", u"多行备注文本，长文本自动换行，并且可以设置字符间距和行间距。");
            control->PutLong(u"CharSpacing", 20);
            break;
        case 10: control->PutDouble(u"X2", 18.0); break;
        }
    }
}

// About 330 controls: 80 in each of four sections, and two per detail column.
ComPtr<IEngineReport> BuildReport()
{
    ComPtr<IEngineReport> report;
    // Without a report nothing can be measured, so a failed creation ends the program, as a failed
    // AddTo does.
    if (FAILED(CreateEngineReport(report.GetAddressOf())))
        std::abort();
    report->PutText(u"Title", u"订单明细");
    report->PutFont(u"Font", KXPlatform::CreateFont(QStringLiteral("宋体"), 10.5).Get());
    const char16_t* const sections[] = {u"ReportHeader", u"PageHeader", u"PageFooter", u"ReportFooter"};
    for (const char16_t* sectionClass : sections) {
        ComPtr<IEngineObject> section = AddTo(report.Get(), u"Sections", sectionClass);
        FillSection(section.Get(), QString::fromUtf16(sectionClass), 80);
    }
    ComPtr<IEngineObject> grid = AddTo(report.Get(), u"DetailGrid", u"DetailGrid");
    // The recordset comes with the grid as a child object, so it is fetched by name instead of
    // being added to a collection.
    ComPtr<IEngineObject> recordset = Child(grid.Get(), u"Recordset");
    recordset->PutText(u"ConnectionString", u"Provider=SQLite;Data Source=orders.db;");
    recordset->PutText(u"QuerySQL", u"SELECT * FROM order_lines");
    for (int i = 0; i < 12; ++i) {
        const QString name = QStringLiteral("Field%1").arg(i);
        // This points into name's buffer and is used to the end of the loop body; name is const
        // and lives as long, which keeps the pointer valid.
        const auto* utf16 = reinterpret_cast<LPCOLESTR>(name.utf16());
        ComPtr<IEngineObject> field = AddTo(recordset.Get(), u"Fields", u"Field");
        field->PutText(u"Name", utf16);
        field->PutText(u"DBFieldName", utf16);
        field->PutLong(u"Type", 1 + i % 3);
        ComPtr<IEngineObject> column = AddTo(grid.Get(), u"Columns", u"Column");
        column->PutText(u"Name", utf16);
        column->PutDouble(u"Width", 1.5);
        // The temporary ComPtr from Child lives until the end of the whole statement, so the cell
        // stays referenced while AddTo works on the raw pointer.
        ComPtr<IEngineObject> title = AddTo(Child(column.Get(), u"TitleCell").Get(), u"Controls", ControlClassForType(1));
        title->PutText(u"Text", u"栏目标题");
        ComPtr<IEngineObject> content = AddTo(Child(column.Get(), u"ContentCell").Get(), u"Controls", ControlClassForType(4));
        content->PutText(u"DataField", utf16);
    }
    ComPtr<IEngineObject> group = AddTo(grid.Get(), u"Groups", u"Group");
    group->PutText(u"Name", u"CityGroup");
    // Refers by name to the first field made in the loop above, so the two have to change
    // together.
    group->PutText(u"ByFields", u"Field0");
    return report;
}

// Gives a benchmark a built report and a saved copy of it before timing starts. The member order
// matters: path is made from folder, and folder, declared first, is destroyed last and removes the
// directory with the file in it.
struct Fixture {
    QTemporaryDir folder;
    QString path;
    ComPtr<IEngineReport> report;

    Fixture() : path(folder.filePath(QStringLiteral("bench.kxf"))), report(BuildReport())
    {
        VARIANT_BOOL ok = VARIANT_FALSE;
        // Success needs both a good HRESULT and ok set to VARIANT_TRUE; an invalid folder is
        // caught first, so no save is tried there.
        if (!folder.isValid() || FAILED(report->SaveToFile(CComBSTR(path), &ok)) || ok != VARIANT_TRUE) {
            std::fprintf(stderr, "bench_report_file: cannot save %s\n", qPrintable(path));
            std::abort();
        }
    }
};

void BM_SaveToFile(benchmark::State& state)
{
    Fixture fixture;
    // Converted once, ahead of the loop, so that making the BSTR is not part of the timing.
    const CComBSTR path(fixture.path);
    for (auto _ : state) {
        VARIANT_BOOL ok = VARIANT_FALSE;
        // Each pass writes over the file that the fixture saved under the same path.
        fixture.report->SaveToFile(path, &ok);
        if (ok != VARIANT_TRUE)
            state.SkipWithError("SaveToFile failed");
    }
    // The size is asked for after the loop, when the file is the one the last pass wrote; passes
    // times file size gives the bytes per second.
    state.SetBytesProcessed(state.iterations() * QFile(fixture.path).size());
}
BENCHMARK(BM_SaveToFile)->Unit(benchmark::kMillisecond);

void BM_LoadFromFile(benchmark::State& state)
{
    Fixture fixture;
    const CComBSTR path(fixture.path);
    ComPtr<IEngineReport> loaded;
    // One report object takes every load, so its creation is not timed, and from the second pass
    // on it already holds the contents of the load before.
    CreateEngineReport(loaded.GetAddressOf());
    for (auto _ : state) {
        VARIANT_BOOL ok = VARIANT_FALSE;
        loaded->LoadFromFile(path, &ok);
        if (ok != VARIANT_TRUE)
            state.SkipWithError("LoadFromFile failed");
    }
    state.SetBytesProcessed(state.iterations() * QFile(fixture.path).size());
}
BENCHMARK(BM_LoadFromFile)->Unit(benchmark::kMillisecond);

void BM_ReadReportBytes(benchmark::State& state)
{
    Fixture fixture;
    QFile file(fixture.path);
    file.open(QIODevice::ReadOnly);
    // The whole file is in memory before the loop starts, so the passes time only the parsing and
    // the making and releasing of the objects. The gap to BM_LoadFromFile shows what goes beyond
    // that.
    const QByteArray bytes = file.readAll();
    for (auto _ : state) {
        QString error;
        ComPtr<EngineObject> report = ReadReportFile(bytes, &error);
        if (!report)
            state.SkipWithError(qPrintable(error));
        benchmark::DoNotOptimize(report.Get());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_ReadReportBytes)->Unit(benchmark::kMillisecond);

void BM_BuildReport(benchmark::State& state)
{
    for (auto _ : state) {
        // The report is released at the end of the pass, so the time covers tearing down the
        // objects as well as building them.
        ComPtr<IEngineReport> report = BuildReport();
        benchmark::DoNotOptimize(report.Get());
    }
}
BENCHMARK(BM_BuildReport)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The last argument 0 keeps a platform already chosen in the environment; offscreen is only
    // the default, which lets the program run without a display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Qt gets a count of its own, 1, so it sees just the program name and leaves the benchmark
    // flags in argc and argv alone. QGuiApplication keeps a reference to this variable, so it has
    // to outlive app.
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    // Initialize has already taken out the flags it knows; whatever is left over is reported and
    // ends the run.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
