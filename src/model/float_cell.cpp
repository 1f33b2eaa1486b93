/*
 * Lets one free cell speak for its section and report: name and selection come from the owning
 * section, the default font and the controls' explorer folder from the report. Its controls are
 * read from and written to the "FloatControls" collection of the engine object passed in.
 */
#include "model/float_cell.h"

#include "model/report.h"

namespace KXDesign {

CDSFloatCell::CDSFloatCell(CDSObject* section, IDesignHost* designer)
    : CDSBandCell(section, designer, kFloatCellBackColor)
{
}

QString CDSFloatCell::GetName() const { return GetOwner() ? GetOwner()->GetName() : QString(); }
QString CDSFloatCell::GetTypeDisplayName() const { return GetOwner() ? GetOwner()->GetTypeDisplayName() : QString(); }

void CDSFloatCell::Select(bool addToSelection)
{
    if (GetOwner())
        GetOwner()->Select(addToSelection);
}

CDSObject* CDSFloatCell::GetControlsNode()
{
    CDSReport* report = GetReport();
    return report ? report->FloatControlsFolder() : nullptr;
}

IFont* CDSFloatCell::GetDefaultFont() const
{
    const CDSReport* report = GetReport();
    return report ? report->GetFont() : nullptr;
}

void CDSFloatCell::LoadFromEngine(KXEngine::IEngineObject* engine, bool full)
{
    // Without full the controls already in the cell stay as they are.
    if (!full)
        return;
    ComPtr<KXEngine::IEngineCollection> controls;
    if (SUCCEEDED(engine->GetCollection(u"FloatControls", controls.GetAddressOf())) && controls)
        LoadControls(controls.Get());
}

void CDSFloatCell::SaveToEngine(KXEngine::IEngineObject* engine, bool full)
{
    // Without full the engine's collection is left untouched.
    if (!full)
        return;
    ComPtr<KXEngine::IEngineCollection> controls;
    if (SUCCEEDED(engine->GetCollection(u"FloatControls", controls.GetAddressOf())) && controls)
        SaveControls(controls.Get());
}

} // namespace KXDesign
