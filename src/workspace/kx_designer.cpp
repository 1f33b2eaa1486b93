#include "workspace/kx_designer.h"

#include "model/report.h"
#include "workspace/design_controller.h"

namespace KXDesign {

CKXDesigner::CKXDesigner() : m_controller(std::make_unique<CDesignController>(this)) {}

CKXDesigner::~CKXDesigner()
{
    // The design goes before the controller its objects speak to.
    m_report.reset();
    m_controller.reset();
}

void CKXDesigner::LoadDesign(KXEngine::IEngineReport* engineReport)
{
    m_report.reset();
    auto report = std::make_unique<CDSReport>(this);
    m_report = std::move(report);
    if (engineReport)
        m_report->LoadWithLinks(engineReport, true);
    m_controller->NotifyChanges(kChangeLayoutMetrics, kChangeLayoutRebuilt);
}

void CKXDesigner::RebuildDesign()
{
    ++m_rebuildCount;
    KXEngine::IEngineReport* scratch = m_controller->GetScratchReport();
    if (!m_report || scratch == nullptr)
        return;
    m_report->Save(scratch, true);
    LoadDesign(scratch);
    scratch->Clear();
}

} // namespace KXDesign
