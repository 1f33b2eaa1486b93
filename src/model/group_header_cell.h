#pragma once
// CDSGroupHeaderCell: the cell of a group header. In column-occupying mode
// it paints the occupied columns' spans, and with SameAsColumn it holds no
// controls, the occupied columns' content cells standing for it.
#include "model/group_section_cell.h"

namespace KXDesign {

class CDSGroupHeader;

class CDSGroupHeaderCell : public CDSGroupSectionCell {
public:
    CDSGroupHeaderCell(CDSGroupHeader* header, IDesignHost* designer);

    // CDSBandCell
    void Paint() override;
    int32_t GetControlPathKind() const override { return PathKind::GroupHeaderControl; }
    bool CanHoldControlType(int16_t type, int x, int y) const override;

    CDSGroupHeader* GetHeader() const;
};

} // namespace KXDesign
