#pragma once
// CDetailColumnRulerWnd: the ruler above the detail grid. It shows a box per
// column; dragging a box's right edge sets the column's width and dragging
// the box moves the column in the title layout, each with its undo record.
#include "workspace/ruler_base_wnd.h"

#include <vector>

namespace KXDesign {

class CDSColumn;
class CDSDetailGrid;

class CDetailColumnRulerWnd final : public CRulerBaseWnd {
public:
    enum DragMode { kDragResize = 0, kDragMove = 1, kDragNone = 2 };
    struct ColumnBox {
        CDSColumn* column;
        int left;
        int right;
    };

    explicit CDetailColumnRulerWnd(CKXDesigner* designer);

    const std::vector<ColumnBox>& Boxes() const { return m_boxes; }
    // What a press at the point would do, and to which column.
    DragMode HitTest(int x, int y, CDSColumn** column, QPoint* grab) const;
    DragMode GetDragMode() const { return m_dragMode; }

    // CRulerBaseWnd
    void Recompute() override;
    void OnReportLayoutRebuilt() override { Recompute(); }
    void OnChildObjectsChanged() override { Recompute(); }
    void OnPropertyValuesChanged() override { Recompute(); }
    void OnButtonDown(int button, UINT keyFlags, int x, int y) override;
    void OnMouseMove(UINT keyFlags, int x, int y) override;
    void OnButtonUp(int button, UINT keyFlags, int x, int y) override;
    void OnSetCursor(int x, int y) override;
    BOOL ProcessWindowMessage(QWidget* window, UINT message, KXReuse::WPARAM wParam, KXReuse::LPARAM lParam,
                              KXReuse::LRESULT& result, DWORD messageMapId = 0) override;

protected:
    void PaintScale(HDC__* dc) override;

private:
    CDSDetailGrid* Grid() const;
    const ColumnBox* BoxOf(const CDSColumn* column) const;
    // The feedback of the drag at the point (a line or an outline), toggled.
    void ToggleFeedback(QPoint at);
    void EndDrag();
    void MoveColumnBefore(CDSColumn* column, CDSColumn* before);

    std::vector<ColumnBox> m_boxes;
    DragMode m_dragMode = kDragNone;
    CDSColumn* m_dragged = nullptr;
    QPoint m_dragPos;
    QPoint m_grab;
    bool m_feedbackShown = false;
};

} // namespace KXDesign
