#pragma once
// CDSGroupSectionCell: the single cell of a group header or footer. It lives
// in the engine section itself (font, back colour and controls) and stands
// for its section in names, selection and the explorer.
#include "model/band_cell.h"

namespace KXDesign {

class CDSGroupSection;

class CDSGroupSectionCell : public CDSBandCell {
public:
    // The back colour starts as the grid's.
    CDSGroupSectionCell(CDSGroupSection* section, IDesignHost* designer);

    // CDSObject
    QString GetName() const override;
    QString GetTypeDisplayName() const override;
    void Select(bool addToSelection) override;
    void LoadFromEngine(KXEngine::IEngineObject* engine, bool full) override;
    void SaveToEngine(KXEngine::IEngineObject* engine, bool full) override;

    // CDSBandCell
    CDSObject* GetControlsNode() override { return GetOwner(); }
    IFont* GetDefaultFont() const override;
    int32_t GetPathIndex() const override;
    bool CanHoldControlType(int16_t type, int x, int y) const override;

    CDSGroupSection* GetSection() const;
};

} // namespace KXDesign
