#include "model/detail_child_section_base.h"

#include "model/band_cell.h"
#include "model/detail_grid.h"
#include "model/report.h"
#include "platform/gdi/gdi.h"

#include <algorithm>

namespace KXDesign {

CDSDetailChildSectionBase::CDSDetailChildSectionBase(CDSDetailGrid* grid, CKXDesigner* designer)
    : CDSSection(grid, designer, true), m_grid(grid)
{
}

CDSDetailChildSectionBase::CDSDetailChildSectionBase(CDSObject* owner, CDSDetailGrid* grid, CKXDesigner* designer)
    : CDSSection(owner, designer, true), m_grid(grid)
{
}

bool CDSDetailChildSectionBase::IsExpanded() const
{
    if (IsPageView())
        return true;
    return GetExpanded() && (m_grid == nullptr || m_grid->GetExpanded());
}

int CDSDetailChildSectionBase::GetTitleHeight() const
{
    if (m_grid != nullptr && !m_grid->GetExpanded())
        return 0;
    return CDSSection::GetTitleHeight();
}

void CDSDetailChildSectionBase::MoveTo(int y)
{
    CDSReport* report = GetReport();
    int left = 0;
    int top = y + GetTitleHeight();
    if (IsPageView()) {
        left = report ? report->LeftMargin().pixels : 0;
        top = y;
    }
    const int width = m_grid ? m_grid->GetPageColumnWidth() : 0;
    setGeometry(left, top, std::max(0, width), std::max(0, int(m_height.pixels)));
    raise();
    setVisible(IsExpanded());
}

CDSBandCell* CDSDetailChildSectionBase::HitTestColumnBorder(int x, int y) const
{
    const POINT point{x, y};
    for (int i = 0; i < GetCellCount(); ++i) {
        CDSBandCell* cell = GetCell(i);
        RECT grip = cell->GetRect();
        grip.left = grip.right - kColumnBorderGrip;
        grip.right += kColumnBorderGrip;
        if (KXPlatform::PtInRect(&grip, point))
            return cell;
    }
    return nullptr;
}

CDSDetailChildSectionBase::GridMetrics CDSDetailChildSectionBase::GetGridMetrics() const
{
    GridMetrics metrics;
    if (m_grid == nullptr)
        return metrics;
    metrics.columnLine = m_grid->GetColLineWidthPixels();
    metrics.rowLine = m_grid->GetRowLineWidthPixels();
    metrics.left = m_grid->GetLeftBorderWidthPixels() - m_grid->GetScrollOffset();
    return metrics;
}

} // namespace KXDesign
