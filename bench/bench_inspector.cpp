// The property inspector following the selection: one control inspected,
// and all 5,000 controls of a large report inspected, each time rebuilding
// the grid's rows (the class of the objects changes) and reloading the values.
#include "kx/engine/engine.h"
#include "model/band_cell.h"
#include "model/control.h"
#include "model/report.h"
#include "model/section.h"
#include "model/selection_set.h"
#include "property/property_inspector.h"
#include "workspace/kx_designer.h"

#include <QApplication>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

using namespace KXDesign;
using namespace KXEngine;

namespace {

// Prints to stderr and aborts, so a broken setup cannot yield a figure. Being noreturn, it lets
// callers go on as if the checked condition held.
[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "bench_inspector: %s\n", what);
    std::abort();
}

// Must be a multiple of kPerSection: 5000 / 1000 gives 5 sections, while a remainder would be
// dropped by the division and then fail the count check in InspectedDesigner.
constexpr int kControls = 5000;
constexpr int kPerSection = 1000;
// Static, field and memo boxes in turn.
constexpr SHORT kTypes[] = {1, 4, 8};

ComPtr<IEngineReport> BuildReport()
{
    ComPtr<IEngineReport> report;
    if (FAILED(CreateEngineReport(report.GetAddressOf())))
        Fail("cannot create an engine report");
    ComPtr<IEngineCollection> sections;
    report->GetCollection(u"Sections", sections.GetAddressOf());
    for (int s = 0; s < kControls / kPerSection; ++s) {
        ComPtr<IEngineObject> section;
        sections->AddOfClass(u"ReportHeader", section.GetAddressOf());
        if (!section)
            Fail("cannot add a section");
        // Tall enough for all rows: the last control, i = 999, is in row 99 with its top at 34.85
        // and its bottom at 35.15.
        section->PutDouble(u"Height", 40);
        ComPtr<IEngineCollection> controls;
        section->GetCollection(u"Controls", controls.GetAddressOf());
        for (int i = 0; i < kPerSection; ++i) {
            ComPtr<IEngineObject> control;
            // The type follows the index, so in each section control 0 is a static box and control
            // 1 a field box. BM_InspectOneControl relies on this.
            controls->AddControl(kTypes[i % std::size(kTypes)], control.GetAddressOf());
            if (!control)
                Fail("cannot add a control");
            const QString name = QStringLiteral("C%1_%2").arg(s).arg(i);
            // utf16() points into name's own buffer, so name has to stay alive and unchanged
            // during the call.
            control->PutText(u"Name", reinterpret_cast<LPCOLESTR>(name.utf16()));
            // Ten controls to a row: i = 23 is column 3, row 2, so left is 0.2 + 3 * 1.5 = 4.7 and
            // top is 0.2 + 2 * 0.35 = 0.9.
            control->PutDouble(u"Left", 0.2 + (i % 10) * 1.5);
            control->PutDouble(u"Top", 0.2 + (i / 10) * 0.35);
            control->PutDouble(u"Width", 1.4);
            control->PutDouble(u"Height", 0.3);
        }
    }
    return report;
}

struct InspectedDesigner {
    QWidget host;
    ComPtr<CKXDesigner> designer{new CKXDesigner()};
    // Plain pointers taken from the band cells, in section order and then control order; this
    // struct does not own them.
    std::vector<CDSObject*> controls;

    InspectedDesigner()
    {
        host.resize(1280, 900);
        host.show();
        if (FAILED(designer->Activate(&host)))
            Fail("cannot activate the designer");
        ComPtr<IEngineReport> report = BuildReport();
        if (FAILED(designer->put_Report(report.Get())) || !designer->GetInspector())
            Fail("no inspector");
        QApplication::processEvents();
        for (const auto& band : designer->GetReport()->ReportHeaders()) {
            auto* section = dynamic_cast<CDSSection*>(band.get());
            CDSBandCell* cell = section ? section->GetCell(0) : nullptr;
            for (int i = 0; cell && i < cell->GetControlCount(); ++i)
                controls.push_back(cell->GetControl(i));
        }
        // The benchmarks index this list unchecked and report kControls as their object count, so
        // a partly loaded report must stop here.
        if (int(controls.size()) != kControls)
            Fail("the report has not its controls");
    }
    // Runs before the members are destroyed, so both the designer and its host widget still exist.
    ~InspectedDesigner() { designer->Deactivate(); }
    KXProperty::CPropertyInspector& Inspector() const { return *designer->GetInspector(); }
};

// A static box, then a field box: the class changes every time.
void BM_InspectOneControl(benchmark::State& state)
{
    InspectedDesigner d;
    int which = 0;
    for (auto _ : state) {
        // Index 0 is a static box and index 1 a field box. Alternating them keeps two successive
        // calls from passing the same class.
        d.Inspector().SetObjects({d.controls[size_t(which)]});
        which = 1 - which;
    }
    if (d.Inspector().GetGrid().Rows().empty())
        Fail("no rows");
}
BENCHMARK(BM_InspectOneControl)->Unit(benchmark::kMicrosecond);

// All 5,000 controls (common class: text box), after one static box.
void BM_InspectAllControls(benchmark::State& state)
{
    InspectedDesigner d;
    for (auto _ : state) {
        state.PauseTiming();
        // Untimed reset to a single static box. Without it, each round after the first would set
        // the same 5,000 objects again, with no change of class to measure.
        d.Inspector().SetObjects({d.controls.front()});
        state.ResumeTiming();
        d.Inspector().SetObjects(d.controls);
    }
    if (d.Inspector().GetGrid().GetCachedClassCode() != TypeCode::TextBox)
        Fail("not the controls' common class");
    state.counters["objects"] = kControls;
}
BENCHMARK(BM_InspectAllControls)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Must come before QApplication, which picks its platform plugin when constructed. The 0 keeps
    // a value already set in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Qt is shown the program name alone, so the benchmark flags stay in argv for Initialize.
    // QApplication keeps a reference to this variable, which must therefore outlive app.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
