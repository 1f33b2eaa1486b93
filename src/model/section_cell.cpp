/*
 * Answers for a cell mostly by asking the section that owns it: name, selection, path numbers and
 * the control types it may hold come from there. Font and back colour are the cell's own, and its
 * controls pass through the engine's Controls collection. When the owner is missing or of another
 * type, the queries fall back to neutral answers such as an empty name or index -1.
 */
#include "model/section_cell.h"

#include "model/report.h"
#include "model/report_section.h"
#include "toolkit/text_layout.h"

namespace KXDesign {

namespace {
// A free function, since its result feeds the base-class constructor, before the cell itself can
// be used.
OLE_COLOR ReportBackColor(CDSObject* section, IDesignHost* designer)
{
    auto* report = section ? dynamic_cast<CDSReport*>(section->GetOwner()) : nullptr;
    if (report == nullptr && designer != nullptr)
        report = section ? section->GetReport() : nullptr;
    return report ? report->BackColor() : OLE_COLOR(0x80000005);
}
} // namespace

CDSSectionCell::CDSSectionCell(CDSObject* section, IDesignHost* designer)
    : CDSBandCell(section, designer, ReportBackColor(section, designer))
{
}

CDSReportSection* CDSSectionCell::Section() const { return dynamic_cast<CDSReportSection*>(GetOwner()); }

QString CDSSectionCell::GetName() const { return GetOwner() ? GetOwner()->GetName() : QString(); }
QString CDSSectionCell::GetTypeDisplayName() const { return GetOwner() ? GetOwner()->GetTypeDisplayName() : QString(); }

void CDSSectionCell::Select(bool addToSelection)
{
    if (GetOwner())
        GetOwner()->Select(addToSelection);
}

int32_t CDSSectionCell::GetControlPathKind() const
{
    const CDSReportSection* section = Section();
    return section ? section->GetControlPathKind() : 0;
}

IFont* CDSSectionCell::GetDefaultFont() const
{
    const CDSReport* report = GetReport();
    return report ? report->GetFont() : nullptr;
}

int32_t CDSSectionCell::GetPathIndex() const
{
    const CDSReportSection* section = Section();
    return section ? section->GetIndex() : -1;
}

// The position plays no part; an owner that is no report section sets no limit on the type.
bool CDSSectionCell::CanHoldControlType(int16_t type, int, int) const
{
    const CDSReportSection* section = Section();
    return section == nullptr || section->CanHoldControlType(type);
}

void CDSSectionCell::LoadFromEngine(KXEngine::IEngineObject* engine, bool full)
{
    // Cleared first, so that a font from an earlier load doesn't linger when the engine supplies
    // none.
    m_font.Reset();
    engine->GetFont(u"Font", m_font.GetAddressOf());
    engine->GetColor(u"BackColor", &m_backColor);
    // A light load refreshes a free cell's font and colour and leaves its present controls alone.
    if (!full && IsFreeCell())
        return;
    ComPtr<KXEngine::IEngineCollection> controls;
    if (SUCCEEDED(engine->GetCollection(u"Controls", controls.GetAddressOf())) && controls)
        LoadControls(controls.Get());
}

void CDSSectionCell::SaveToEngine(KXEngine::IEngineObject* engine, bool full)
{
    // A font equal to the report's is left out so that the cell follows the report's.
    if (m_font && !KXReuse::IsSameFont(m_font.Get(), GetDefaultFont()))
        engine->PutFont(u"Font", m_font.Get());
    engine->PutColor(u"BackColor", m_backColor);
    if (!full)
        return;
    ComPtr<KXEngine::IEngineCollection> controls;
    if (SUCCEEDED(engine->GetCollection(u"Controls", controls.GetAddressOf())) && controls)
        SaveControls(controls.Get());
}

} // namespace KXDesign
