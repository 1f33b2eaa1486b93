/*
 * Gives a report-level section its single cell and lets that cell do most of the work. Explorer
 * entries, object list entries, loading and saving are passed to the cell, which reads and writes
 * the same engine object as the section itself. The constructor adds the cell, so it is there
 * before the first load.
 */
#include "model/report_section.h"

#include "model/kept_object.h"
#include "model/report.h"
#include "model/design_host.h"

#include "model/band_cell.h"

namespace KXDesign {

CDSReportSection::CDSReportSection(CDSObject* owner, IDesignHost* designer) : CDSSection(owner, designer, false)
{
    AddCell(std::make_unique<CDSSectionCell>(this, designer));
    SetInitialHeightPixels(kReportSectionInitialHeight);
}

// Gives null when the owner is missing or is not a report, so callers test the result.
CDSReport* CDSReportSection::GetOwnerReport() const { return dynamic_cast<CDSReport*>(GetOwner()); }

// Adds a new section of this kind to the host's scratch report. The caller gets a borrowed pointer
// and must not release it; null means that a step failed.
KXEngine::IEngineObject* CDSReportSection::CreateEngineObject()
{
    IDesignHost* controller = GetController();
    KXEngine::IEngineReport* scratch = controller ? controller->GetScratchReport() : nullptr;
    if (scratch == nullptr)
        return nullptr;
    ComPtr<KXEngine::IEngineCollection> sections;
    if (FAILED(scratch->GetCollection(u"Sections", sections.GetAddressOf())) || !sections)
        return nullptr;
    ComPtr<KXEngine::IEngineObject> item;
    if (FAILED(sections->AddOfClass(EngineClass(), item.GetAddressOf())))
        return nullptr;
    // The collection keeps the section alive.
    return item.Get();
}

void CDSReportSection::AddChildrenToExplorer(QTreeWidgetItem* item)
{
    for (const auto& cell : m_cells)
        cell->AddChildrenToExplorer(item);
}

void CDSReportSection::AddChildrenToObjectList()
{
    for (const auto& cell : m_cells)
        cell->AddChildrenToObjectList();
}

QString CDSReportSection::GetDisplayName() const
{
    const QString type = GetTypeDisplayName();
    return m_name.IsEmpty() ? type : type + u':' + m_name.ToQString();
}

void CDSReportSection::LoadFromEngine(KXEngine::IEngineObject* engine, bool full)
{
    CDSSection::LoadFromEngine(engine, full);
    if (!m_cells.empty())
        m_cells.front()->LoadWithLinks(engine, full);
}

void CDSReportSection::SaveToEngine(KXEngine::IEngineObject* engine, bool full)
{
    CDSSection::SaveToEngine(engine, full);
    if (!m_cells.empty())
        m_cells.front()->Save(engine, full);
}

} // namespace KXDesign
