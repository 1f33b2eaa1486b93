/*
 * Passes footer and designer on to CDSGroupSectionCell and adds no state.
 */
#include "model/group_footer_cell.h"

#include "model/group_footer.h"

namespace KXDesign {

CDSGroupFooterCell::CDSGroupFooterCell(CDSGroupFooter* footer, IDesignHost* designer)
    : CDSGroupSectionCell(footer, designer)
{
}

} // namespace KXDesign
