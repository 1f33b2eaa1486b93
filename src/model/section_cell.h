#pragma once
// CDSSectionCell: the one free cell of a report header, report footer, page
// header or page footer. It lives in the engine section itself: the section
// holds the cell's font, back colour and controls.
#include "model/band_cell.h"

namespace KXDesign {

class CDSReportSection;

class CDSSectionCell : public CDSBandCell {
public:
    // The back colour starts as the report's.
    CDSSectionCell(CDSObject* section, IDesignHost* designer);

    // CDSObject
    QString GetName() const override;
    QString GetTypeDisplayName() const override;
    void Select(bool addToSelection) override;
    void LoadFromEngine(KXEngine::IEngineObject* engine, bool full) override;
    void SaveToEngine(KXEngine::IEngineObject* engine, bool full) override;

    // CDSBandCell
    CDSObject* GetControlsNode() override { return GetOwner(); }
    int32_t GetControlPathKind() const override;
    IFont* GetDefaultFont() const override;
    int32_t GetPathIndex() const override;
    bool CanHoldControlType(int16_t type, int x, int y) const override;

private:
    CDSReportSection* Section() const;
};

} // namespace KXDesign
