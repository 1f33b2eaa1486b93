// Opening a large report file into an activated designer, against the
// machine's own limits, in one run:
// - BM_OpenMemory: the resident memory the open adds per control (engine
//   objects, design objects and band cells together, after the first paint),
//   measured in a fresh process of this program so that nothing freed
//   earlier is reused; `bytes_per_control` against the 1,000-byte aim
//   (`ratio`). The heap in use tells where it goes: `engine_heap` after the
//   file is read, `designer_heap` for the design model, its band cells and
//   the designer's lists of objects (explorer tree, object list) after the
//   first paint.
// - BM_OpenTime: the file to the first paint, against a bare
//   QXmlStreamReader pass over the same file's elements and texts in the same
//   iteration; `ratio` = open time / bare pass time.
#include "engine/schema/schema_row.h"
#include "kx/designer.h"
#include "bench/active_designer.h"
#include "bench/large_report.h"
#include "kx/engine/engine.h"
#include "workspace/kx_designer.h"
#include "workspace/layout_frame_wnd.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>
#include <QXmlStreamReader>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>

using namespace KXEngine;
using namespace KXDesign;
using namespace KXBench;

namespace {

constexpr int kControls = 50000;
constexpr double kAimBytesPerControl = 1000;
constexpr const char* kMemoryChildOption = "--open-memory-child=";

// The bare pass: the file's bytes, then every element name and text.
qsizetype BareXmlPass(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        Fail("cannot read the report file");
    const QByteArray bytes = file.readAll();
    QXmlStreamReader reader(bytes);
    qsizetype seen = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: seen += reader.name().size() + reader.attributes().size(); break;
        case QXmlStreamReader::Characters: seen += reader.text().size(); break;
        default: break;
        }
    }
    if (reader.hasError())
        Fail("the report file is not well-formed");
    return seen;
}

// A designer activated in a shown offscreen window.
struct ActiveDesigner : DesignerWindow {
    // A synchronous paint of the whole layout view.
    void Repaint() const
    {
        for (QWidget* child : window->findChildren<QWidget*>())
            if (auto* frame = dynamic_cast<CLayoutFrameWnd*>(child)) {
                frame->repaint();
                return;
            }
        Fail("no layout frame");
    }
};

long HeapInUse() { return long(mallinfo2().uordblks); }

long ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    if (!(statm >> pages >> resident))
        Fail("cannot read /proc/self/statm");
    return resident * sysconf(_SC_PAGESIZE);
}

// In the fresh process: an activated designer with a small report opened and
// painted first, so that fonts, caches and the window count in neither side;
// then the large report opened and painted. Prints the resident bytes it
// added, the engine's heap and the designer's heap.
int MeasureOpenMemory(const QString& path, const QString& warmUpPath)
{
    ActiveDesigner active;
    active.Open(LoadReportFile(warmUpPath).Get());
    active.Repaint();
    const long before = ResidentBytes();
    const long heap0 = HeapInUse();
    ComPtr<IEngineReport> report = LoadReportFile(path);
    const long heap1 = HeapInUse();
    active.Open(report.Get());
    active.Repaint();
    QApplication::processEvents();
    const long heap2 = HeapInUse();
    const long after = ResidentBytes();
    std::printf("%ld %ld %ld\n", after - before, heap1 - heap0, heap2 - heap1);
    return 0;
}

void BM_OpenMemory(benchmark::State& state)
{
    const int count = int(state.range(0));
    const QString path = ReportFile(count);
    const QString warmUp = ReportFile(100);
    double bytes = 0, engine = 0, designer = 0;
    for (auto _ : state) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QString::fromLatin1(kMemoryChildOption) + path + u',' + warmUp});
        if (!child.waitForFinished(600000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
            Fail("the measuring process failed");
        const QList<QByteArray> sizes = child.readAllStandardOutput().trimmed().split(' ');
        bool ok[3] = {};
        if (sizes.size() == 3) {
            bytes = sizes[0].toDouble(&ok[0]);
            engine = sizes[1].toDouble(&ok[1]);
            designer = sizes[2].toDouble(&ok[2]);
        }
        if (!ok[0] || !ok[1] || !ok[2])
            Fail("the measuring process printed no sizes");
        state.SetIterationTime(1.0);
    }
    state.counters["controls"] = count;
    state.counters["bytes_per_control"] = bytes / count;
    state.counters["engine_heap"] = engine / count;
    state.counters["designer_heap"] = designer / count;
    state.counters["ratio"] = bytes / count / kAimBytesPerControl;
}
BENCHMARK(BM_OpenMemory)->Arg(kControls)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_OpenTime(benchmark::State& state)
{
    const int count = int(state.range(0));
    const QString path = ReportFile(count);
    using Clock = std::chrono::steady_clock;
    double bare = 0, file = 0, model = 0, paint = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto active = std::make_unique<ActiveDesigner>();
        state.ResumeTiming();
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(BareXmlPass(path));
        const auto t1 = Clock::now();
        ComPtr<IEngineReport> report = LoadReportFile(path);
        const auto t2 = Clock::now();
        active->Open(report.Get());
        const auto t3 = Clock::now();
        active->Repaint();
        const auto t4 = Clock::now();
        const auto ms = [](auto from, auto to) { return std::chrono::duration<double, std::milli>(to - from).count(); };
        bare += ms(t0, t1);
        file += ms(t1, t2);
        model += ms(t2, t3);
        paint += ms(t3, t4);
        state.PauseTiming();
        active.reset();
        report.Reset();
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["controls"] = count;
    state.counters["bare_ms"] = bare / n;
    state.counters["file_ms"] = file / n;
    state.counters["model_ms"] = model / n;
    state.counters["paint_ms"] = paint / n;
    state.counters["ratio"] = (file + model + paint) / bare;
}
BENCHMARK(BM_OpenTime)->Arg(kControls)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    if (argc == 2 && std::strncmp(argv[1], kMemoryChildOption, std::strlen(kMemoryChildOption)) == 0) {
        const QStringList paths = QString::fromLocal8Bit(argv[1] + std::strlen(kMemoryChildOption)).split(u',');
        if (paths.size() != 2)
            return 2;
        return MeasureOpenMemory(paths[0], paths[1]);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
