/*
 * Keeps one box per column as a snapshot of the content row's cell edges, paints the boxes and
 * turns mouse presses on them into column resizes or moves. Recompute fills the snapshot, and hit
 * testing, painting and the drop all read it, so it has to be rebuilt after each layout change. A
 * drag runs from OnButtonDown through OnMouseMove to OnButtonUp. The model changes only on
 * release, while the drag itself just toggles an outline. EndDrag is the shared way out, for a
 * finished drag as well as for one broken off by lost focus or capture.
 */
#include "workspace/detail_column_ruler_wnd.h"

#include "editing/structure_actions.h"
#include "editing/detail_grid_memento.h"
#include "editing/undo_manager.h"
#include "model/column.h"
#include "model/column_content.h"
#include "model/column_content_cell.h"
#include "model/column_title.h"
#include "model/column_title_cell.h"
#include "model/detail_grid.h"
#include "model/object_path.h"
#include "model/report.h"
#include "platform/gdi/gdi.h"
#include "platform/win/cursors.h"
#include "platform/win/feedback_overlay.h"
#include "workspace/kx_designer.h"

#include "kx/designer_enums.h"

#include <algorithm>

namespace KXDesign {

using KXPlatform::FeedbackOverlay;
using KXPlatform::FeedbackShape;

namespace {

// Pixels on either side of a right edge that still grab it: an edge at 50 answers from 48 to 52.
constexpr int kEdgeReach = 2;
constexpr COLORREF kOutlineColor = 0x404040;

} // namespace

CDetailColumnRulerWnd::CDetailColumnRulerWnd(CKXDesigner* designer) : CRulerBaseWnd(designer) {}

// Null without a report, and also when the report's grid is of another type, so callers test the
// result.
CDSDetailGrid* CDetailColumnRulerWnd::Grid() const
{
    CDSReport* report = Report();
    return report ? dynamic_cast<CDSDetailGrid*>(report->DetailGrid()) : nullptr;
}

// Without a grid or content row the list stays empty and the ruler shows no boxes. Pointers from
// BoxOf end here, because the vector is refilled.
void CDetailColumnRulerWnd::Recompute()
{
    m_boxes.clear();
    CDSDetailGrid* grid = Grid();
    CDSColumnContent* content = grid ? grid->GetContent() : nullptr;
    if (content) {
        // The boxes stand over the content row's cells, which the row lays out.
        content->LayoutCells(true);
        for (int i = 0; i < content->GetCellCount(); ++i) {
            CDSColumnContentCell* cell = content->GetContentCell(i);
            if (cell && cell->GetColumn())
                m_boxes.push_back({cell->GetColumn(), int(cell->GetRect().left), int(cell->GetRect().right)});
        }
    }
    update();
}

// The result points into m_boxes and is good only until the next Recompute. Null means the column
// has no box at present.
const CDetailColumnRulerWnd::ColumnBox* CDetailColumnRulerWnd::BoxOf(const CDSColumn* column) const
{
    for (const ColumnBox& box : m_boxes)
        if (box.column == column)
            return &box;
    return nullptr;
}

void CDetailColumnRulerWnd::PaintScale(HDC__* dc)
{
    for (const ColumnBox& box : m_boxes) {
        RECT r{box.left, kRulerBandTop, box.right, kRulerBandBottom};
        KXPlatform::DrawEdge(dc, &r, KXPlatform::EDGE_RAISED, KXPlatform::BF_LEFT | KXPlatform::BF_TOP | KXPlatform::BF_RIGHT | KXPlatform::BF_BOTTOM);
    }
    CDSDetailGrid* grid = Grid();
    if (!grid || grid->GetBorderWidth() <= 0)
        return;
    // The grid's left and right border lines run through the ruler.
    const int width = std::max(1, int(grid->GetBorderWidth() + 0.5f));
    KXPlatform::HPEN pen = KXPlatform::CreatePen(KXPlatform::PS_SOLID, width, grid->GetBorderColor());
    KXPlatform::HPEN old = KXPlatform::SelectObject(dc, pen);
    // A wide pen is centred on its path, so the line is moved inward by half its width. With width
    // 3, half is 1 and the left line covers pixels 0 to 2 instead of being cut off at the window
    // edge.
    const int half = width / 2;
    if (grid->GetBorderStyles() & 1) {
        KXPlatform::MoveToEx(dc, half, 0, nullptr);
        KXPlatform::LineTo(dc, half, height());
    }
    if (grid->GetBorderStyles() & 4) {
        KXPlatform::MoveToEx(dc, this->width() - 1 - half, 0, nullptr);
        KXPlatform::LineTo(dc, this->width() - 1 - half, height());
    }
    // The pen must be out of the device context before it is deleted, since GDI does not delete a
    // selected object.
    KXPlatform::SelectObject(dc, old);
    KXPlatform::DeleteObject(pen);
}

// Both out parameters may be null. The column is cleared first, so a miss hands back null; grab is
// written only for a move.
CDetailColumnRulerWnd::DragMode CDetailColumnRulerWnd::HitTest(int x, int y, CDSColumn** column,
                                                                 QPoint* grab) const
{
    if (column)
        *column = nullptr;
    CDSDetailGrid* grid = Grid();
    CKXDesigner* designer = GetDesigner();
    if (!grid || !designer || (designer->GetPublishedBits() & kxpcLayout) == 0)
        return kDragNone;
    if (y < kRulerBandTop || y > kRulerBandBottom)
        return kDragNone;
    // Running from the last box back lets a column of zero width be widened again. With boxes
    // 0-50, 50-50 and 50-100, a press at 50 misses the third box and takes the edge of the second;
    // a forward walk would stop at the first.
    for (auto it = m_boxes.rbegin(); it != m_boxes.rend(); ++it) {
        if (std::abs(x - it->right) <= kEdgeReach) {
            if (column)
                *column = it->column;
            return kDragResize;
        }
        // The edge test above wins where the zones meet: box 0-50 moves from 2 to 47 and resizes
        // from 48 to 52. A box less than 5 pixels wide can only be resized.
        if (x >= it->left + kEdgeReach && x <= it->right - kEdgeReach) {
            if (column)
                *column = it->column;
            if (grab)
                *grab = QPoint(x - it->left, y - kRulerBandTop);
            return kDragMove;
        }
    }
    return kDragNone;
}

void CDetailColumnRulerWnd::OnSetCursor(int x, int y)
{
    switch (HitTest(x, y, nullptr, nullptr)) {
    case kDragResize: KXPlatform::SetCursor(this, KXPlatform::IDC_SIZEWE); break;
    case kDragMove: KXPlatform::SetCursor(this, KXPlatform::IDC_HAND); break;
    default: KXPlatform::SetCursor(this, KXPlatform::IDC_ARROW); break;
    }
}

// Drawing and erasing are the same call, so the shape must depend only on the point and the drag
// state. Mode, column and grab offset therefore have to be set before the first toggle and kept
// until the last.
void CDetailColumnRulerWnd::ToggleFeedback(QPoint at)
{
    if (m_dragMode == kDragResize && m_dragged) {
        const ColumnBox* box = BoxOf(m_dragged);
        // The line stops at the column's left edge, where the width would be zero. It follows the
        // raw mouse position; snapping happens on release.
        const int x = box ? std::max(at.x(), box->left) : at.x();
        FeedbackOverlay::Toggle(this, FeedbackShape::MakeLine(QPoint(x, kRulerBandTop), QPoint(x, kRulerBandBottom),
                                                              0, 2));
    } else if (m_dragMode == kDragMove && m_dragged) {
        const ColumnBox* box = BoxOf(m_dragged);
        const int w = box ? box->right - box->left : 0;
        const int left = at.x() - m_grab.x();
        FeedbackOverlay::Toggle(this, FeedbackShape::MakeRectangle(
                                          RECT{left, kRulerBandTop, left + w, kRulerBandBottom}, kOutlineColor, 1));
    }
}

void CDetailColumnRulerWnd::OnButtonDown(int button, UINT, int x, int y)
{
    CDSColumn* column = nullptr;
    QPoint grab;
    const DragMode mode = HitTest(x, y, &column, &grab);
    if (!column) {
        // Without the layout category a press still selects the column under it.
        for (const ColumnBox& box : m_boxes)
            if (x >= box.left && x < box.right && y >= kRulerBandTop && y <= kRulerBandBottom)
                column = box.column;
    }
    // Selection comes before the button test, so any mouse button selects, while only the left one
    // goes on to start a drag.
    if (column)
        column->Select(false);
    if (button != KXReuse::kButtonLeft || mode == kDragNone || !column)
        return;
    m_dragMode = mode;
    m_dragged = column;
    m_grab = grab;
    m_dragPos = QPoint(x, y);
    // Capture keeps moves and the release coming here when the mouse leaves the ruler.
    SetCapture();
    ToggleFeedback(m_dragPos);
    m_feedbackShown = true;
}

void CDetailColumnRulerWnd::OnMouseMove(UINT, int x, int y)
{
    if (m_dragMode == kDragNone)
        return;
    // The old outline goes first, at the stored position, since toggling at the new one would
    // leave it on screen.
    if (m_feedbackShown)
        ToggleFeedback(m_dragPos);
    m_dragPos = QPoint(x, y);
    ToggleFeedback(m_dragPos);
    m_feedbackShown = true;
}

void CDetailColumnRulerWnd::OnButtonUp(int button, UINT, int x, int y)
{
    if (button != KXReuse::kButtonLeft || m_dragMode == kDragNone)
        return;
    // EndDrag resets the drag fields, so their values are copied before it runs.
    const DragMode mode = m_dragMode;
    CDSColumn* column = m_dragged;
    const QPoint grab = m_grab;
    EndDrag();
    CDSDetailGrid* grid = Grid();
    CDSReport* report = Report();
    CKXDesigner* designer = GetDesigner();
    const ColumnBox* box = BoxOf(column);
    if (!grid || !report || !designer || !box)
        return;
    if (mode == kDragResize) {
        // The width is measured from the left edge of the box to the snapped mouse position: a box
        // starting at 50 with a snapped x of 130 gives 80. Zero is accepted, negative widths are
        // dropped, and an unchanged width leaves no undo record.
        const int width = report->SnapX(x) - box->left;
        if (width >= 0 && width != column->GetWidthPixels()) {
            KXUndoRedo::SetColumnWidthWithUndo(column, width);
            designer->SetDirty(true);
            designer->SetPreviewStale(true);
        }
    } else if (mode == kDragMove && rect().contains(QPoint(x, y))) {
        // The outline's left edge picks the target, not the mouse. A box grabbed 10 pixels in and
        // released at x 45 gives 35, so it goes before the box spanning 0-50. Past the last box
        // there is no target and nothing moves.
        const int at = x - grab.x();
        for (const ColumnBox& target : m_boxes)
            if (at >= target.left && at < target.right) {
                if (target.column != column)
                    MoveColumnBefore(column, target.column);
                // Leaving the loop at once matters, because the move sends a change notice that
                // can rebuild m_boxes.
                break;
            }
    }
    Recompute();
}

// The moved cell joins the target's own list, so dropping on a nested title also changes its
// parent; a null parent means the top level.
void CDetailColumnRulerWnd::MoveColumnBefore(CDSColumn* column, CDSColumn* before)
{
    CDSDetailGrid* grid = Grid();
    CDSColumnTitle* title = grid ? grid->GetTitle() : nullptr;
    CDSColumnTitleCell* moving = column->GetTitleCell();
    CDSColumnTitleCell* target = before->GetTitleCell();
    if (!title || !moving || !target || moving == target)
        return;
    CKXDesigner* designer = GetDesigner();
    // The memento takes the grid before the title tree is touched, so that undo returns to the old
    // order.
    designer->GetController()->GetUndoManager()->Push(std::make_unique<KXUndoRedo::CDetailGridMemento>(grid));
    CDSColumnTitle::RemoveTitleCellFromTree(title->TopCells(), moving);
    CDSColumnTitleCell* parent = target->GetParentCell();
    CDSColumnTitle::CellList& list = parent ? parent->Children() : title->TopCells();
    // The place is looked up after the removal, which may have shifted this very list.
    const auto place = std::find(list.begin(), list.end(), target);
    list.insert(place, moving);
    moving->SetParentCell(parent);
    title->ComputeDepth();
    grid->RelayoutTitle();
    designer->SetDirty(true);
    designer->SetPreviewStale(true);
    designer->GetController()->NotifyChange(kChangeChildObjects, title);
}

void CDetailColumnRulerWnd::EndDrag()
{
    if (m_dragMode == kDragNone)
        return;
    // Erasing needs the mode and column that are reset just below.
    if (m_feedbackShown)
        ToggleFeedback(m_dragPos);
    m_feedbackShown = false;
    m_dragMode = kDragNone;
    m_dragged = nullptr;
    // The mode is already kDragNone here, so a capture or focus message caused by these calls does
    // not enter EndDrag a second time.
    if (HasCapture())
        ReleaseCapture();
    if (CKXDesigner* designer = GetDesigner())
        if (CDesignController* controller = designer->GetController())
            if (IDesignControllerSite* site = controller->GetSite())
                if (QWidget* container = site->GetBandContainerWindow())
                    container->setFocus(Qt::OtherFocusReason);
}

BOOL CDetailColumnRulerWnd::ProcessWindowMessage(QWidget* window, UINT message, KXReuse::WPARAM wParam,
                                                 KXReuse::LPARAM lParam, KXReuse::LRESULT& result, DWORD messageMapId)
{
    // Losing focus or capture abandons the drag with the model unchanged. The base class still
    // receives the message.
    if ((message == KXReuse::WM_KILLFOCUS || message == KXReuse::WM_CAPTURECHANGED) && m_dragMode != kDragNone)
        EndDrag();
    return CRulerBaseWnd::ProcessWindowMessage(window, message, wParam, lParam, result, messageMapId);
}

} // namespace KXDesign
