// The layout view with large reports: opening a report file of 1,000, 5,000
// and 20,000 controls (engine file, design model, first full paint of the
// layout view of an activated designer), one repaint of the layout view,
// moving 500 selected controls by one grid step with its undo record, and
// undoing and redoing that move.
#include "editing/undo_manager.h"
#include "engine/schema/schema_row.h"
#include "kx/designer.h"
#include "bench/active_designer.h"
#include "bench/large_report.h"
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
using namespace KXBench;

namespace {


// A designer activated in a shown offscreen window.
struct ActiveDesigner : DesignerWindow {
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
