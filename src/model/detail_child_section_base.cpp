/*
 * Places, paints and resizes the rows of the detail grid. MoveTo gives a section its rectangle
 * from the grid's page column width, OnPaint draws the grid's borders and lines over what
 * CDSSection painted, and the mouse handlers turn a press on a cell's right edge into a new column
 * width. A drag lives in m_draggedCell and m_dragX: button down sets them, mouse move shifts the
 * x, and button up clears them and hands the width to the undo manager. With no drag under way,
 * moves and releases go on to CDSSection.
 */
#include "model/detail_child_section_base.h"

#include "model/band_cell.h"
#include "model/column.h"
#include "model/column_cell_base.h"
#include "model/column_content.h"
#include "model/column_content_cell.h"
#include "model/column_title.h"
#include "editing/structure_actions.h"
#include "editing/undo_manager.h"
#include "platform/win/cursors.h"
#include "platform/win/feedback_overlay.h"
#include "model/design_host.h"
#include "model/detail_grid.h"
#include "model/report.h"
#include "platform/gdi/gdi.h"

#include <algorithm>

namespace KXDesign {

CDSDetailChildSectionBase::CDSDetailChildSectionBase(CDSDetailGrid* grid, IDesignHost* designer)
    : CDSSection(grid, designer, true), m_grid(grid)
{
}

CDSDetailChildSectionBase::CDSDetailChildSectionBase(CDSObject* owner, CDSDetailGrid* grid, IDesignHost* designer)
    : CDSSection(owner, designer, true), m_grid(grid)
{
}

bool CDSDetailChildSectionBase::IsExpanded() const
{
    // Page view shows the section whatever the expansion flags say; elsewhere a collapsed grid
    // hides its sections too.
    if (IsPageView())
        return true;
    return GetExpanded() && (m_grid == nullptr || m_grid->GetExpanded());
}

int CDSDetailChildSectionBase::GetTitleHeight() const
{
    // MoveTo adds this height to y, so a collapsed grid leaves no gap for its sections' titles.
    if (m_grid != nullptr && !m_grid->GetExpanded())
        return 0;
    return CDSSection::GetTitleHeight();
}

void CDSDetailChildSectionBase::MoveTo(int y)
{
    CDSReport* report = GetReport();
    int left = 0;
    int top = y + GetTitleHeight();
    // Page view starts at the report's left margin and at y itself. Otherwise the section sits at
    // x 0 below its title: y 100 with a title of 18 gives top 118.
    if (IsPageView()) {
        left = report ? report->LeftMargin().pixels : 0;
        top = y;
    }
    const int width = m_grid ? m_grid->GetPageColumnWidth() : 0;
    // Wide margins or page column spacing can make the grid's width negative, hence the clamps.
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
        // The left edge comes from the right one before that is widened. A cell ending at 100
        // gives 98 to 102, and as PtInRect leaves out the right edge, x 98 to 101 hits.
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
    // Goes negative once the grid is scrolled: a border of 1 with 80 pixels scrolled away gives
    // -79.
    metrics.left = m_grid->GetLeftBorderWidthPixels() - m_grid->GetScrollOffset();
    return metrics;
}

// ---- painting

namespace {

constexpr COLORREF kTrackingLineColor = 0x404040;
constexpr int kTrackingLineWidth = 2;
constexpr int kMinimumColumnDrag = 4;

COLORREF Translated(OLE_COLOR color)
{
    COLORREF rgb = 0;
    // An OLE colour may name a system colour instead of holding RGB, which GDI pens and brushes
    // need. If the call fails, the result stays black.
    KXPlatform::OleTranslateColor(color, nullptr, &rgb);
    return rgb;
}

// A solid pen of the width in the colour; a width of 0 draws the designer's
// guide line where nothing will print.
KXPlatform::HPEN LinePen(int32_t width, OLE_COLOR color, COLORREF guide)
{
    // The caller owns the pen and must delete it after selecting it out of the device context.
    return width > 0 ? KXPlatform::CreatePen(KXPlatform::PS_SOLID, width, Translated(color))
                     : KXPlatform::CreatePen(KXPlatform::PS_SOLID, 1, guide);
}

void Line(HDC__* dc, int x1, int y1, int x2, int y2)
{
    KXPlatform::MoveToEx(dc, x1, y1, nullptr);
    KXPlatform::LineTo(dc, x2, y2);
}

} // namespace

void CDSDetailChildSectionBase::OnPaint(HDC__* dc)
{
    CDSSection::OnPaint(dc);
    // Both painters below use m_grid without a test and rely on this one.
    if (m_grid == nullptr)
        return;
    PaintGridFrame(dc);
    PaintGridLines(dc);
}

void CDSDetailChildSectionBase::PaintGridFrame(HDC__* dc)
{
    const float borderWidth = m_grid->GetBorderWidth();
    // At least 1, because a border of 0.4 would truncate to 0.
    KXPlatform::HPEN pen = KXPlatform::CreatePen(KXPlatform::PS_SOLID, int(std::max(1.0f, borderWidth)),
                                                 Translated(m_grid->GetBorderColor()));
    KXPlatform::HPEN old = KXPlatform::SelectObject(dc, pen);
    const RECT client{0, 0, width(), height()};
    if ((m_grid->GetBorderStyles() & 1) && borderWidth > 0) {
        // The pen is centred on its coordinate, so half the width keeps the line inside the
        // window: a border of 4 draws at x 2.
        const int x = int(borderWidth * 0.5f);
        Line(dc, x, client.top, x, client.bottom);
    }
    const CDSColumnContent* content = m_grid->GetContent();
    const int cells = content ? content->GetCellCount() : 0;
    // Measured on the content row, not on this section's own cells, so that title, content and
    // group sections agree where the columns end. A last cell ending at 300 with a line of 1
    // starts the fill at 301; with no cells the whole width is filled.
    int x0 = GetGridMetrics().columnLine;
    if (cells > 0)
        x0 += content->GetCell(cells - 1)->GetRect().right;
    else
        x0 = 0;
    if (x0 < client.right) {
        const RECT rest{x0, client.top, client.right, client.bottom};
        KXPlatform::HBRUSH brush = KXPlatform::CreateSolidBrush(Translated(m_grid->GetBackColor()));
        KXPlatform::FillRect(dc, &rest, brush);
        KXPlatform::DeleteObject(brush);
    }
    // Drawn after the fill, which reaches the right edge and would cover it.
    if ((m_grid->GetBorderStyles() & 4) && borderWidth > 0) {
        const int x = client.right - int(borderWidth * 0.5f);
        Line(dc, x, client.top, x, client.bottom);
    }
    // GDI does not delete an object that is still selected, so the old pen goes back first.
    KXPlatform::SelectObject(dc, old);
    KXPlatform::DeleteObject(pen);
}

void CDSDetailChildSectionBase::PaintGridLines(HDC__* dc)
{
    const GridMetrics metrics = GetGridMetrics();
    const COLORREF guide = m_designer ? m_designer->DesignEdgeRgb() : 0;
    const bool content = dynamic_cast<const CDSColumnContent*>(this) != nullptr;
    const bool title = dynamic_cast<const CDSColumnTitle*>(this) != nullptr;
    if (!content && !title) {
        // A group header or footer: its one cell, and no guide lines.
        if (GetCellCount() == 0)
            return;
        const RECT r = GetCell(0)->GetRect();
        if (metrics.columnLine >= 1) {
            KXPlatform::HPEN pen = LinePen(metrics.columnLine, m_grid->GetColLineColor(), guide);
            KXPlatform::HPEN old = KXPlatform::SelectObject(dc, pen);
            // Half the line width centres the pen in the gap after the cell: right 100 and width 3
            // give x 101, covering 100 to 102.
            const int x = r.right + metrics.columnLine / 2;
            // Running on through the row line's height fills the corner where the two lines meet.
            Line(dc, x, r.top, x, r.bottom + metrics.rowLine);
            KXPlatform::SelectObject(dc, old);
            KXPlatform::DeleteObject(pen);
        }
        if (metrics.rowLine >= 1) {
            KXPlatform::HPEN pen = LinePen(metrics.rowLine, m_grid->GetRowLineColor(), guide);
            KXPlatform::HPEN old = KXPlatform::SelectObject(dc, pen);
            const int y = r.bottom + metrics.rowLine / 2;
            Line(dc, r.left, y, r.right + metrics.columnLine, y);
            KXPlatform::SelectObject(dc, old);
            KXPlatform::DeleteObject(pen);
        }
        return;
    }
    // Title column lines reach under the row line, to meet the lines under group headings.
    const int below = title ? metrics.rowLine : 0;
    KXPlatform::HPEN columnPen = LinePen(metrics.columnLine, m_grid->GetColLineColor(), guide);
    KXPlatform::HPEN old = KXPlatform::SelectObject(dc, columnPen);
    for (int i = 0; i < GetCellCount(); ++i) {
        const RECT r = GetCell(i)->GetRect();
        // With column lines hidden the guide takes the cell's own last pixel: right 100 draws at
        // 99. Shown with width 1, the line is at 100.
        const int x = r.right - (m_grid->GetShowColLine() ? 0 : 1) + metrics.columnLine / 2;
        Line(dc, x, r.top, x, r.bottom + below);
    }
    KXPlatform::HPEN rowPen = LinePen(metrics.rowLine, m_grid->GetRowLineColor(), guide);
    // This replaces columnPen, while old still holds the original pen; restoring that once frees
    // both for deletion.
    KXPlatform::SelectObject(dc, rowPen);
    for (int i = 0; i < GetCellCount(); ++i) {
        const RECT r = GetCell(i)->GetRect();
        const int y = r.bottom - (m_grid->GetShowRowLine() ? 0 : 1) + metrics.rowLine / 2;
        Line(dc, r.left, y, r.right + metrics.columnLine, y);
    }
    KXPlatform::SelectObject(dc, old);
    KXPlatform::DeleteObject(columnPen);
    KXPlatform::DeleteObject(rowPen);
}

// ---- the column border drag

namespace {

CDSColumn* ColumnOfCell(CDSBandCell* cell)
{
    // A null cell, or one of another kind, gives null.
    auto* columnCell = dynamic_cast<CDSColumnCellBase*>(cell);
    return columnCell ? columnCell->GetColumn() : nullptr;
}

int ContentLeftOf(CDSColumn* column)
{
    // The content cell's left is used even for a drag in the title row, so widths are measured
    // alike from both.
    CDSColumnContentCell* content = column ? column->GetContentCell() : nullptr;
    return content ? int(content->GetRect().left) : 0;
}

} // namespace

void CDSDetailChildSectionBase::ToggleTrackingLine()
{
    // Relies on the cell and m_dragX being unchanged since the line was drawn; otherwise the
    // second toggle would not erase it.
    if (m_draggedCell == nullptr)
        return;
    const RECT r = m_draggedCell->GetRect();
    KXPlatform::FeedbackOverlay::Toggle(
        this, KXPlatform::FeedbackShape::MakeLine(QPoint(m_dragX, r.top), QPoint(m_dragX, r.bottom),
                                                  kTrackingLineColor, kTrackingLineWidth));
}

void CDSDetailChildSectionBase::OnSetCursor(int x, int y)
{
    if (m_draggedCell != nullptr || HitTestColumnBorder(x, y) != nullptr) {
        KXPlatform::SetCursor(this, KXPlatform::IDC_SIZEWE);
        return;
    }
    CDSSection::OnSetCursor(x, y);
}

void CDSDetailChildSectionBase::OnButtonDown(int button, UINT keyFlags, int x, int y)
{
    if (button == KXReuse::kButtonLeft) {
        if (CDSBandCell* cell = HitTestColumnBorder(x, y)) {
            if (ColumnOfCell(cell) == nullptr)
                return; // an empty title group has no column to size
            // Must come before the toggle, which draws nothing without a dragged cell.
            SetDraggedCell(cell, x);
            // Capture keeps moves and the release coming here when the mouse leaves the window.
            SetCapture();
            ToggleTrackingLine();
            return;
        }
    }
    CDSSection::OnButtonDown(button, keyFlags, x, y);
}

void CDSDetailChildSectionBase::OnMouseMove(UINT keyFlags, int x, int y)
{
    if (m_draggedCell == nullptr) {
        CDSSection::OnMouseMove(keyFlags, x, y);
        return;
    }
    // A column whose content starts at 120 cannot be dragged left of 124.
    const int next = std::max(x, ContentLeftOf(ColumnOfCell(m_draggedCell)) + kMinimumColumnDrag);
    if (next == m_dragX)
        return;
    // Erases at the old x, then draws at the new one.
    ToggleTrackingLine();
    m_dragX = next;
    ToggleTrackingLine();
}

void CDSDetailChildSectionBase::OnButtonUp(int button, UINT keyFlags, int x, int y)
{
    if (m_draggedCell == nullptr) {
        CDSSection::OnButtonUp(button, keyFlags, x, y);
        return;
    }
    // Erased first, while the cell and x are still set.
    ToggleTrackingLine();
    CDSColumn* column = ColumnOfCell(m_draggedCell);
    CDSReport* report = GetReport();
    int at = m_dragX;
    if (report && report->AlignToGrid())
        at = report->SnapX(at);
    // Snapping follows the drag's minimum, so the width can come out smaller than that; a negative
    // one is dropped below. A left of 120 and a snapped x of 200 give 80.
    const int widthPixels = at - ContentLeftOf(column);
    SetDraggedCell(nullptr, 0);
    if (HasCapture())
        ReleaseCapture();
    if (column == nullptr || widthPixels < 0)
        return;
    // An unchanged width adds no undo step and leaves the report's dirty state alone.
    if (widthPixels == column->GetWidthPixels())
        return;
    KXUndoRedo::SetColumnWidthWithUndo(column, widthPixels);
    if (m_designer) {
        m_designer->SetDirty(true);
        m_designer->SetPreviewStale(true);
    }
}

} // namespace KXDesign
