#pragma once
// CDSGroupFooterCell: the cell of a group footer.
#include "model/group_section_cell.h"

namespace KXDesign {

class CDSGroupFooter;

class CDSGroupFooterCell : public CDSGroupSectionCell {
public:
    CDSGroupFooterCell(CDSGroupFooter* footer, IDesignHost* designer);

    // CDSBandCell
    int32_t GetControlPathKind() const override { return PathKind::GroupFooterControl; }
};

} // namespace KXDesign
