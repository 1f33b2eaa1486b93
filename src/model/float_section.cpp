/*
 * Runs the float section as a layer over the container's whole window, with a single float cell
 * stretched across it. Listing, loading and saving pass straight through to that cell, while
 * selecting the section selects the report.
 */
#include "model/float_section.h"

#include "model/kept_object.h"
#include "model/report.h"
#include "toolkit/resource_strings.h"
#include "model/band_container.h"
#include "model/design_host.h"

#include <QWidget>

#include "model/band_cell.h"

namespace KXDesign {

namespace {
constexpr UINT kEnglishName = 532;
constexpr UINT kChineseName = 23038;
} // namespace

CDSFloatSection::CDSFloatSection(CDSObject* owner, IDesignHost* designer) : CDSSection(owner, designer, false)
{
    // LayoutCells and ControlCount cast the first cell to CDSBandCell without a check; that holds
    // because the cell added here is a CDSFloatCell.
    AddCell(std::make_unique<CDSFloatCell>(this, designer));
    SetInitialHeightPixels(0);
}

QString CDSFloatSection::GetDisplayName() const { return KXReuse::GetResString(kEnglishName); }
QString CDSFloatSection::GetTypeDisplayName() const { return GetTypeDisplayText(kEnglishName, kChineseName); }
QString CDSFloatSection::GetTypeNameEnglish() const { return KXReuse::GetResString(kEnglishName); }
QString CDSFloatSection::GetTypeNameLocal() const { return KXReuse::GetResString(kChineseName); }

// The section adds no item of its own, so what the cell lists goes directly under the given item.
void CDSFloatSection::AddChildrenToExplorer(QTreeWidgetItem* item)
{
    for (const auto& cell : m_cells)
        cell->AddChildrenToExplorer(item);
}

void CDSFloatSection::AddChildrenToObjectList()
{
    for (const auto& cell : m_cells)
        cell->AddChildrenToObjectList();
}

void CDSFloatSection::Select(bool addToSelection)
{
    if (CDSReport* report = GetReport())
        report->Select(addToSelection);
}

// The position is ignored: in a window of 800 by 600 the section takes 0, 0, 800, 600. With the
// float view off, the call returns before it touches geometry or visibility.
void CDSFloatSection::MoveTo(int)
{
    if (m_designer == nullptr || !m_designer->GetViewFloatSection())
        return;
    IBandContainer* container = GetContainer();
    QWidget* window = container ? container->GetContainerWindow() : nullptr;
    if (window == nullptr)
        return;
    setGeometry(window->rect());
    setVisible(IsExpanded());
}

void CDSFloatSection::LayoutCells(bool keepRelative)
{
    // The rectangle starts at 0, 0, so its right and bottom edges equal the section's width and
    // height.
    if (!m_cells.empty())
        static_cast<CDSBandCell*>(m_cells.front().get())->SetRect(RECT{0, 0, width(), height()}, keepRelative);
}

size_t CDSFloatSection::ControlCount() const
{
    return m_cells.empty() ? 0 : size_t(static_cast<CDSBandCell*>(m_cells.front().get())->GetControlCount());
}

void CDSFloatSection::LoadFromEngine(KXEngine::IEngineObject* engine, bool full)
{
    // The engine report is the report object's: the section has no fields of its own there.
    if (!m_cells.empty())
        m_cells.front()->LoadWithLinks(engine, full);
}

void CDSFloatSection::SaveToEngine(KXEngine::IEngineObject* engine, bool full)
{
    if (!m_cells.empty())
        m_cells.front()->Save(engine, full);
}

} // namespace KXDesign
