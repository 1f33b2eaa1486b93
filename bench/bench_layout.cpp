// The layout view with large reports: opening a report file of 1,000, 5,000
// and 20,000 controls (engine file, design model, first full paint of the
// layout view of an activated designer), one repaint of the layout view,
// moving 500 selected controls by one grid step with its undo record, and
// undoing and redoing that move.
#include "editing/undo_manager.h"
#include "engine/schema/schema_row.h"
#include "kx/designer.h"
#include "kx/engine/engine.h"
#include "model/band_cell.h"
#include "model/control.h"
#include "model/report.h"
#include "model/section.h"
#include "model/selection_set.h"
#include "workspace/design_controller.h"
#include "workspace/kx_designer.h"
#include "workspace/layout_frame_wnd.h"
#include "workspace/layout_state_base.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>

using namespace KXEngine;
using namespace KXDesign;

namespace {

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "bench_layout: %s\n", what);
    std::abort();
}

ComPtr<IEngineObject> AddTo(IEngineObject* owner, const char16_t* collection, const char16_t* className)
{
    ComPtr<IEngineCollection> items;
    owner->GetCollection(collection, items.GetAddressOf());
    ComPtr<IEngineObject> item;
    if (items)
        items->AddOfClass(className, item.GetAddressOf());
    if (!item)
        Fail("cannot add an engine object");
    return item;
}

// Static, field, memo, shape and line controls in turn.
constexpr int kControlTypes[] = {1, 4, 8, 2, 10};
// A section holds at most this many controls, 8 to a row, rows wrapping after 70.
constexpr int kControlsPerSection = 1000;
constexpr int kColumnsPerRow = 8;
constexpr int kRowsPerSection = 70;
constexpr double kRowPitch = 0.6;

void FillSection(IEngineObject* section, const QString& prefix, int count)
{
    section->PutDouble(u"Height", kRowsPerSection * kRowPitch + 1.0);
    for (int i = 0; i < count; ++i) {
        const int type = kControlTypes[i % std::size(kControlTypes)];
        ComPtr<IEngineObject> control = AddTo(section, u"Controls", ControlClassForType(type));
        const QString name = QStringLiteral("%1_%2").arg(prefix).arg(i);
        control->PutText(u"Name", reinterpret_cast<LPCOLESTR>(name.utf16()));
        const double left = 0.4 + (i % kColumnsPerRow) * 2.2;
        const double top = 0.2 + ((i / kColumnsPerRow) % kRowsPerSection) * kRowPitch;
        control->PutDouble(u"Left", left);
        control->PutDouble(u"Top", top);
        control->PutDouble(u"Width", 2.0);
        control->PutDouble(u"Height", 0.5);
        switch (type) {
        case 1: control->PutText(u"Text", u"销售额合计 Total"); break;
        case 4: control->PutText(u"DataField", u"Customer"); break;
        case 8: control->PutText(u"Text", u"多行备注文本，长文本自动换行。A memo that wraps over its lines."); break;
        case 2: control->PutLong(u"ShapeType", 1 + i % 3); break;
        case 10:
            control->PutDouble(u"X2", left + 2.0);
            control->PutDouble(u"Y2", top);
            break;
        }
    }
}

// count controls over a page header, report headers, report footers and a
// page footer, at most kControlsPerSection in each.
ComPtr<IEngineReport> BuildReport(int count)
{
    ComPtr<IEngineReport> report;
    if (FAILED(CreateEngineReport(report.GetAddressOf())))
        Fail("cannot create an engine report");
    const int sections = std::max(4, (count + kControlsPerSection - 1) / kControlsPerSection);
    const int per = count / sections;
    int left = count;
    for (int s = 0; s < sections; ++s) {
        const char16_t* kind = s == 0              ? u"PageHeader"
                               : s == sections - 1 ? u"PageFooter"
                               : s % 2 == 1        ? u"ReportHeader"
                                                   : u"ReportFooter";
        ComPtr<IEngineObject> section = AddTo(report.Get(), u"Sections", kind);
        const int n = s == sections - 1 ? left : per;
        FillSection(section.Get(), QStringLiteral("S%1").arg(s), n);
        left -= n;
    }
    return report;
}

// The report file of each size, written once.
QString ReportFile(int count)
{
    static QTemporaryDir folder;
    static std::map<int, QString> files;
    if (auto it = files.find(count); it != files.end())
        return it->second;
    const QString path = folder.filePath(QStringLiteral("layout%1.kxf").arg(count));
    VARIANT_BOOL ok = VARIANT_FALSE;
    if (!folder.isValid() || FAILED(BuildReport(count)->SaveToFile(CComBSTR(path), &ok)) || ok != VARIANT_TRUE)
        Fail("cannot save a report file");
    files[count] = path;
    return path;
}

ComPtr<IEngineReport> LoadReportFile(const QString& path)
{
    ComPtr<IEngineReport> report;
    CreateEngineReport(report.GetAddressOf());
    VARIANT_BOOL ok = VARIANT_FALSE;
    if (FAILED(report->LoadFromFile(CComBSTR(path), &ok)) || ok != VARIANT_TRUE)
        Fail("cannot load a report file");
    return report;
}

template <class T>
T* FindWindow(QWidget* parent)
{
    for (QWidget* child : parent->findChildren<QWidget*>())
        if (auto* found = dynamic_cast<T*>(child))
            return found;
    return nullptr;
}

// A designer activated in a shown offscreen window.
struct ActiveDesigner {
    QWidget host;
    ComPtr<CKXDesigner> designer{new CKXDesigner()};
    QWidget* window = nullptr;

    ActiveDesigner()
    {
        host.resize(1280, 900);
        host.show();
        if (FAILED(designer->Activate(&host)) || FAILED(designer->GetWindow(&window)) || !window)
            Fail("cannot activate the designer");
        QApplication::processEvents();
    }
    ~ActiveDesigner() { designer->Deactivate(); }

    void Open(IEngineReport* report)
    {
        if (FAILED(designer->put_Report(report)))
            Fail("put_Report failed");
    }
    CLayoutFrameWnd* Frame() const { return FindWindow<CLayoutFrameWnd>(window); }
    // A synchronous paint of the whole layout view.
    void Repaint() const
    {
        CLayoutFrameWnd* frame = Frame();
        if (!frame)
            Fail("no layout frame");
        frame->repaint();
    }
};

void BM_OpenReportFile(benchmark::State& state)
{
    const int count = int(state.range(0));
    const QString path = ReportFile(count);
    ActiveDesigner active;
    for (auto _ : state) {
        ComPtr<IEngineReport> report = LoadReportFile(path);
        active.Open(report.Get());
        active.Repaint();
    }
    state.counters["controls"] = count;
}
BENCHMARK(BM_OpenReportFile)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

// The parts of opening, timed one by one.
void BM_OpenReportFileSteps(benchmark::State& state)
{
    const int count = int(state.range(0));
    const QString path = ReportFile(count);
    ActiveDesigner active;
    using Clock = std::chrono::steady_clock;
    double file = 0, model = 0, paint = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        ComPtr<IEngineReport> report = LoadReportFile(path);
        const auto t1 = Clock::now();
        active.Open(report.Get());
        const auto t2 = Clock::now();
        active.Repaint();
        const auto t3 = Clock::now();
        file += std::chrono::duration<double, std::milli>(t1 - t0).count();
        model += std::chrono::duration<double, std::milli>(t2 - t1).count();
        paint += std::chrono::duration<double, std::milli>(t3 - t2).count();
    }
    const double n = double(state.iterations());
    state.counters["file_ms"] = file / n;
    state.counters["model_ms"] = model / n;
    state.counters["paint_ms"] = paint / n;
}
BENCHMARK(BM_OpenReportFileSteps)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RepaintLayoutView(benchmark::State& state)
{
    ActiveDesigner active;
    active.Open(LoadReportFile(ReportFile(int(state.range(0)))).Get());
    active.Repaint();
    for (auto _ : state)
        active.Repaint();
}
BENCHMARK(BM_RepaintLayoutView)->Arg(5000)->Unit(benchmark::kMillisecond);

// 500 controls of the first report header, selected.
struct MoveFixture {
    ActiveDesigner active;
    CDesignController* controller = nullptr;

    MoveFixture()
    {
        active.Open(LoadReportFile(ReportFile(5000)).Get());
        active.Repaint();
        CDSReport* report = active.designer->GetReport();
        controller = active.designer->GetController();
        if (!report || report->ReportHeaders().empty())
            Fail("no report header");
        auto* section = static_cast<CDSSection*>(report->ReportHeaders().front().get());
        CDSBandCell* cell = section->GetCell(0);
        if (!cell || cell->GetControlCount() < 500)
            Fail("too few controls in the report header");
        for (int i = 0; i < 500; ++i)
            cell->GetControl(i)->Select(i > 0);
        if (controller->GetStateKind() != kStateSelected || controller->GetSelectionSet()->GetCount() != 500)
            Fail("the controls are not selected");
    }
    // One grid step with the arrow key of the selected state. The history
    // keeps a bounded number of records, so the move is told by the control.
    void Move(UINT key)
    {
        CDSControl* first = static_cast<CDSControl*>(controller->GetSelectionSet()->GetAt(0));
        const LONG before = first->GetBoundsRect().left;
        bool handled = false;
        controller->GetCurrentState()->KeyDown(0, key, &handled);
        if (!handled || first->GetBoundsRect().left == before || !controller->GetUndoManager()->CanUndo())
            Fail("the move did not happen");
    }
};

void BM_MoveSelectedControls(benchmark::State& state)
{
    MoveFixture fixture;
    bool right = true;
    for (auto _ : state) {
        fixture.Move(right ? KXReuse::VK_RIGHT : KXReuse::VK_LEFT);
        right = !right;
    }
    state.counters["controls"] = 500;
}
BENCHMARK(BM_MoveSelectedControls)->Unit(benchmark::kMillisecond);

// Each round moves the selection one grid step, undoes the move and redoes
// it; the ratios set the undo and the redo against the move of the same run.
void BM_UndoRedoMove(benchmark::State& state)
{
    MoveFixture fixture;
    KXUndoRedo::CUndoManager* undo = fixture.controller->GetUndoManager();
    using Clock = std::chrono::steady_clock;
    double moveMs = 0, undoMs = 0, redoMs = 0;
    bool right = true;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        fixture.Move(right ? KXReuse::VK_RIGHT : KXReuse::VK_LEFT);
        const auto t1 = Clock::now();
        undo->Undo();
        const auto t2 = Clock::now();
        undo->Redo();
        const auto t3 = Clock::now();
        right = !right;
        moveMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
        undoMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
        redoMs += std::chrono::duration<double, std::milli>(t3 - t2).count();
    }
    const double n = double(state.iterations());
    state.counters["move_ms"] = moveMs / n;
    state.counters["undo_ms"] = undoMs / n;
    state.counters["redo_ms"] = redoMs / n;
    state.counters["undo_ratio"] = moveMs > 0 ? undoMs / moveMs : 0;
    state.counters["redo_ratio"] = moveMs > 0 ? redoMs / moveMs : 0;
}
BENCHMARK(BM_UndoRedoMove)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
