#pragma once
// CDSFloatCell: the free cell of the float section, whose controls float over
// the page. Its controls are the engine report's float controls.
#include "model/band_cell.h"

namespace KXDesign {

inline constexpr OLE_COLOR kFloatCellBackColor = 0xFFFFFF;

class CDSFloatCell : public CDSBandCell {
public:
    CDSFloatCell(CDSObject* section, IDesignHost* designer);

    // CDSObject
    QString GetName() const override;
    QString GetTypeDisplayName() const override;
    void Select(bool addToSelection) override;
    void LoadFromEngine(KXEngine::IEngineObject* engine, bool full) override;
    void SaveToEngine(KXEngine::IEngineObject* engine, bool full) override;

    // CDSBandCell
    CDSObject* GetControlsNode() override;
    int32_t GetControlPathKind() const override { return PathKind::FloatControl; }
    IFont* GetDefaultFont() const override;
    int32_t GetPathIndex() const override { return -1; }
    bool CanHoldControlType(int16_t, int, int) const override { return true; }
};

} // namespace KXDesign
