#pragma once
// CDSDetailChildSectionBase: the kind of section the detail grid owns (its
// title and content rows and the group headers and footers). It takes its
// placement, width and visibility from the grid and finds the column border
// under the mouse.
#include "model/section.h"

namespace KXDesign {

class CDSBandCell;
class CDSDetailGrid;

// A column border grips this many pixels on each side of a cell's right edge.
inline constexpr int kColumnBorderGrip = 2;

class CDSDetailChildSectionBase : public CDSSection {
public:
    CDSDetailChildSectionBase(CDSDetailGrid* grid, IDesignHost* designer);
    // A section owned by another object of the grid (a group's sections).
    CDSDetailChildSectionBase(CDSObject* owner, CDSDetailGrid* grid, IDesignHost* designer);

    // CDSBandObject
    int GetTitleHeight() const override;
    void MoveTo(int y) override;

    // CDSSection
    bool IsExpanded() const override;

    // Window handlers: the table's frame and lines over the section's paint,
    // and the column border drag.
    void OnPaint(HDC__* dc) override;
    void OnSetCursor(int x, int y) override;
    void OnButtonDown(int button, UINT keyFlags, int x, int y) override;
    void OnMouseMove(UINT keyFlags, int x, int y) override;
    void OnButtonUp(int button, UINT keyFlags, int x, int y) override;

    // Virtual operation added by the grid's sections.
    // Section-window coordinates: the first cell whose right border lies
    // within the grip of the point; null when none.
    virtual CDSBandCell* HitTestColumnBorder(int x, int y) const;

    CDSDetailGrid* GetGrid() const { return m_grid; }

    // The column border drag.
    CDSBandCell* GetDraggedCell() const { return m_draggedCell; }
    int GetDragX() const { return m_dragX; }
    void SetDraggedCell(CDSBandCell* cell, int x)
    {
        m_draggedCell = cell;
        m_dragX = x;
    }

protected:
    // The grid's column line, row line and left border widths in pixels, and
    // its scroll offset: the inputs of the rows' cell layouts.
    struct GridMetrics {
        int32_t columnLine = 0;
        int32_t rowLine = 0;
        int32_t left = 0; // left border width less the scroll offset
    };
    GridMetrics GetGridMetrics() const;

    // The grid's outer left and right border and the area right of the last column.
    void PaintGridFrame(HDC__* dc);
    // The column and row lines of the section's cells.
    void PaintGridLines(HDC__* dc);
    // The drag's tracking line at the drag x, drawn twice to erase.
    void ToggleTrackingLine();

    CDSDetailGrid* m_grid;
    CDSBandCell* m_draggedCell = nullptr;
    int m_dragX = 0;
};

} // namespace KXDesign
