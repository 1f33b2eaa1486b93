/*
 * Paints a group header's cell and decides whether it takes controls. Unless the header occupies
 * columns, painting is left to CDSBandCell. Otherwise Paint puts the shared device on the current
 * paint DC, fills the whole cell or each column's span, and then draws the controls on top,
 * clipped to the cell.
 */
#include "model/group_header_cell.h"

#include "model/column.h"
#include "model/column_content_cell.h"
#include "model/control.h"
#include "model/detail_grid.h"
#include "model/group_header.h"
#include "platform/gdi/gdi.h"
#include "toolkit/dc_device.h"
#include "model/design_host.h"

namespace KXDesign {

namespace {

// The shared device on the paint DC for one paint.
class DeviceScope {
public:
    explicit DeviceScope(HDC dc) : m_device(KXReuse::SharedDCDevice()), m_previous(m_device.DC())
    {
        m_device.SetDC(dc);
    }
    // Puts back the DC found at construction, so an outer user of the shared device can go on
    // painting after an early exit or nested paint.
    ~DeviceScope() { m_device.SetDC(m_previous); }
    // A copy would restore the DC a second time.
    DeviceScope(const DeviceScope&) = delete;
    DeviceScope& operator=(const DeviceScope&) = delete;
    KXReuse::CDCDevice& Device() { return m_device; }

private:
    // Declared before m_previous because members are initialised in this order and m_previous is
    // read through m_device.
    KXReuse::CDCDevice& m_device;
    HDC m_previous;
};

} // namespace

CDSGroupHeaderCell::CDSGroupHeaderCell(CDSGroupHeader* header, IDesignHost* designer)
    : CDSGroupSectionCell(header, designer)
{
}

CDSGroupHeader* CDSGroupHeaderCell::GetHeader() const { return static_cast<CDSGroupHeader*>(GetOwner()); }

bool CDSGroupHeaderCell::CanHoldControlType(int16_t, int, int) const
{
    // The occupied columns' content cells stand for the header.
    const CDSGroupHeader* header = GetHeader();
    // Both conditions are needed: in a page group the header occupies no columns, so controls are
    // allowed whatever SameAsColumn says.
    return !(header && header->IsOccupyingColumns() && header->GetSameAsColumn());
}

void CDSGroupHeaderCell::Paint()
{
    const CDSGroupHeader* header = GetHeader();
    if (header == nullptr || !header->IsOccupyingColumns()) {
        CDSBandCell::Paint();
        return;
    }
    HDC dc = m_designer ? m_designer->CurrentPaintDC() : nullptr;
    if (dc == nullptr)
        return;
    DeviceScope scope(dc);
    KXReuse::CDCDevice& device = scope.Device();
    const COLORREF grey = KXPlatform::GetSysColor(KXPlatform::COLOR_GRAYTEXT);
    if (header->GetSameAsColumn()) {
        device.FillRect(&m_rect, grey);
    } else {
        const CDSDetailGrid* grid = header->GetGrid();
        const int32_t columnLine = grid ? grid->GetColLineWidthPixels() : 0;
        const COLORREF back = KXPlatform::TranslateOleColor(m_backColor);
        for (int i = 0; grid && i < grid->GetColumnCount(); ++i) {
            const CDSColumn* column = grid->GetColumn(i);
            const CDSColumnContentCell* content = column->GetContentCell();
            if (content == nullptr)
                continue;
            const RECT& cell = content->GetRect();
            // Widened by the column line to cover the gap to the next column: a cell from 100 to
            // 179 with a line of 1 fills 100 to 180.
            const RECT span{cell.left, m_rect.top, cell.right + columnLine, m_rect.bottom};
            device.FillRect(&span, header->IsColumnOccupied(column) ? back : grey);
        }
        // Drawn after the fills, which would cover the dots.
        PaintGridDots();
    }
    device.PushClipRect(&m_rect);
    IFont* font = GetFont();
    if (font)
        device.PushFont(font);
    for (int i = 0; i < GetControlCount(); ++i)
        GetControl(i)->PaintInCell();
    // Popped in reverse order of pushing, and the font only if one was pushed.
    if (font)
        device.PopFont();
    device.PopClipRect();
}

} // namespace KXDesign
