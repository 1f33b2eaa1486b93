/*
 * Implements the cell that fills a group section and draws its name, type, selection and path
 * index from that section. Colour and font start from the detail grid: the colour is copied at
 * construction, while the font is looked up on each call. Loading and saving use the engine object
 * of the section.
 */
#include "model/group_section_cell.h"

#include "model/detail_grid.h"
#include "model/group_section.h"
#include "toolkit/text_layout.h"

namespace KXDesign {

namespace {
// A free function taking the section, because it runs before the cell's base class is constructed,
// when members cannot be used yet.
OLE_COLOR GridBackColor(const CDSGroupSection* section)
{
    const CDSDetailGrid* grid = section ? section->GetGrid() : nullptr;
    return grid ? grid->GetBackColor() : OLE_COLOR(0x80000005);
}
} // namespace

CDSGroupSectionCell::CDSGroupSectionCell(CDSGroupSection* section, IDesignHost* designer)
    : CDSBandCell(section, designer, GridBackColor(section))
{
}

CDSGroupSection* CDSGroupSectionCell::GetSection() const { return static_cast<CDSGroupSection*>(GetOwner()); }

QString CDSGroupSectionCell::GetName() const { return GetSection() ? GetSection()->GetName() : QString(); }

QString CDSGroupSectionCell::GetTypeDisplayName() const
{
    return GetSection() ? GetSection()->GetTypeDisplayName() : QString();
}

void CDSGroupSectionCell::Select(bool addToSelection)
{
    if (CDSGroupSection* section = GetSection())
        section->Select(addToSelection);
}

IFont* CDSGroupSectionCell::GetDefaultFont() const
{
    const CDSGroupSection* section = GetSection();
    const CDSDetailGrid* grid = section ? section->GetGrid() : nullptr;
    // Asked of the grid each time, so a font changed there reaches cells without their own.
    return grid ? grid->GetFont() : nullptr;
}

int32_t CDSGroupSectionCell::GetPathIndex() const { return GetSection() ? GetSection()->GetGroupIndex() : -1; }

bool CDSGroupSectionCell::CanHoldControlType(int16_t, int, int) const { return true; }

void CDSGroupSectionCell::LoadFromEngine(KXEngine::IEngineObject* engine, bool full)
{
    // No Tag of its own: the section's engine object is shared.
    m_font.Reset();
    // With the old font dropped first, a read that gives none leaves m_font null instead of
    // keeping a stale font.
    engine->GetFont(u"Font", m_font.GetAddressOf());
    engine->GetColor(u"BackColor", &m_backColor);
    // A partial load leaves out the controls only for a free cell; otherwise they are loaded too.
    if (!full && IsFreeCell())
        return;
    ComPtr<KXEngine::IEngineCollection> controls;
    if (SUCCEEDED(engine->GetCollection(u"Controls", controls.GetAddressOf())) && controls)
        LoadControls(controls.Get());
}

void CDSGroupSectionCell::SaveToEngine(KXEngine::IEngineObject* engine, bool full)
{
    // A font equal to the grid's is left out so that the cell follows the grid's.
    if (m_font && !KXReuse::IsSameFont(m_font.Get(), GetDefaultFont()))
        engine->PutFont(u"Font", m_font.Get());
    engine->PutColor(u"BackColor", m_backColor);
    // A partial save ends after font and colour, and controls are not written.
    if (!full)
        return;
    ComPtr<KXEngine::IEngineCollection> controls;
    if (SUCCEEDED(engine->GetCollection(u"Controls", controls.GetAddressOf())) && controls)
        SaveControls(controls.Get());
}

} // namespace KXDesign
