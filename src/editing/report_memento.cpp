/*
 * Swaps the whole design with a held engine text, for undo and redo alike. The current report is
 * captured, the held text goes through the controller's scratch report into a separate copy, and
 * the copy is loaded. The two texts trade places only after that, so an early return leaves the
 * record as it was.
 */
#include "editing/report_memento.h"

#include "model/object.h"
#include "model/report.h"
#include "model/design_host.h"

#include "kx/engine/engine.h"

#include <QDebug>

namespace KXDesign::KXUndoRedo {

CReportMemento::CReportMemento(CDSObject* report) { m_text.Capture(report, true); }

CReportMemento::~CReportMemento() = default;

void CReportMemento::Apply(IDesignHost* designer)
{
    CDSReport* report = ReportOf(designer);
    IDesignHost* controller = designer;
    KXEngine::IEngineReport* scratch = controller ? controller->GetScratchReport() : nullptr;
    if (report == nullptr || scratch == nullptr || m_text.IsEmpty()) {
        qDebug("report record: no report or no text to restore; nothing done");
        return;
    }
    // The design is loaded from a copy: objects that capture themselves while
    // they load would empty the scratch report under the load.
    ComPtr<KXEngine::IEngineReport> copy;
    if (FAILED(KXEngine::CreateEngineReport(copy.GetAddressOf())) || !copy) {
        qDebug("report record: no engine report to load from; nothing done");
        return;
    }
    CMementoText text;
    text.Capture(report, true);
    scratch->RestoreText(m_text.Data(), LONG(m_text.Length()));
    const bool taken = SUCCEEDED(scratch->TakeRestoredText()) && SUCCEEDED(copy->AssignFrom(scratch));
    // Runs whether or not the engine took the text, so a refused restore does not stay open on the
    // scratch report.
    scratch->EndRestore();
    if (!taken) {
        qDebug("report record: the engine refused the stored report; nothing done");
        return;
    }
    designer->LoadDesign(copy.Get());
    m_text.Swap(text);
    // Looked up again, because the load may have put another report object in place of the one
    // captured above.
    if (CDSReport* loaded = ReportOf(designer))
        loaded->Select(UndoAddToSelection);
}

} // namespace KXDesign::KXUndoRedo
