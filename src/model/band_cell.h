#pragma once
// CDSBandCell: a rectangular area of a section window that holds report
// controls. It paints them over its back colour and design grid, hit-tests
// them topmost first, keeps their z-order, creates them through the control
// factory and loads and saves them from and to an engine control collection.
#include "model/object.h"

#include "kx/com/comptr.h"
#include "kx/com/types.h"

#include <memory>
#include <vector>

class QWidget;

namespace KXDesign {

class CDSControl;

class CDSBandCell : public CDSObject {
public:
    CDSBandCell(CDSObject* owner, IDesignHost* designer, OLE_COLOR backColor);
    ~CDSBandCell() override;

    // CDSObject
    ClassTypeCode GetTypeId() const override { return TypeCode::BandCell; }
    int GetTreeImageIndex() const override { return kImageSection; }
    void AddChildrenToExplorer(QTreeWidgetItem* item) override;
    void AddChildrenToObjectList() override;
    bool HasFont() const override { return true; }
    IFont* GetFont() const override;
    void SetFont(IFont* font) override;
    void OnLayoutChanged() override { InvalidateCell(); }
    void Invalidate() override { InvalidateCell(); }

    // Virtual operations added by the cell, in slot order.
    virtual CDSObject* GetControlsNode() = 0;
    virtual void Paint();
    virtual int32_t GetControlPathKind() const = 0;
    virtual IFont* GetDefaultFont() const = 0;
    virtual int32_t GetPathIndex() const = 0;
    virtual bool CanHoldControlType(int16_t type, int x, int y) const = 0;
    virtual void CreateInnerControl() {}
    virtual void DrawOverlay() {}
    virtual void OnResized(int dx, int dy);

    // Fields.
    OLE_COLOR BackColor() const { return m_backColor; }
    void SetBackColor(OLE_COLOR color);
    IFont* OwnFont() const { return m_font.Get(); }
    bool IsFreeCell() const { return m_freeCell != 0; }
    // Stores the flag and rebuilds the contents when it changed.
    void SetFreeCell(bool free);
    const RECT& GetRect() const { return m_rect; }
    int32_t GridCountX() const { return int32_t(m_gridX.size()); }
    int32_t GridCountY() const { return int32_t(m_gridY.size()); }
    const std::vector<int32_t>& GridX() const { return m_gridX; }
    const std::vector<int32_t>& GridY() const { return m_gridY; }

    // Controls, bottom-most first.
    int GetControlCount() const { return int(m_controls.size()); }
    CDSControl* GetControl(int index) const;
    int IndexOfControl(const CDSControl* control) const;
    CDSControl* CreateControl(int16_t type, bool named);
    void DeleteControl(CDSControl* control);
    void MoveControl(CDSControl* control, int index);
    CDSControl* ControlFromPoint(int x, int y) const { return HitTestControl(x, y, nullptr); }
    CDSControl* HitTestControl(int x, int y, const CDSControl* skip) const;
    void RebuildContents();
    void LoadControls(KXEngine::IEngineCollection* controls);
    void SaveControls(KXEngine::IEngineCollection* controls);
    void AlignControlToGrid(CDSControl* control);
    void SizeControlToGrid(CDSControl* control);
    int32_t SnapX(int32_t x) const;
    int32_t SnapY(int32_t y) const;

    // Layout.
    void ComputeGridPoints();
    void PaintGridDots();
    void RearrangeControls(int dx, int dy);
    void ConvertUnits(int32_t from, int32_t to);
    void SetRect(const RECT& rect, bool keepRelative);
    void InvalidateCell();
    void InvalidateCellRect(const RECT& rect);
    RECT CellToSectionRect(const RECT& rect) const;
    POINT CellToSectionPoint(POINT point) const;
    POINT SectionToCellPoint(POINT point) const;
    double WidthInUnits() const;
    double HeightInUnits() const;

    // The window the cell lies in (its section's), null when none.
    QWidget* GetSectionWindow() const;
    // The path of one of the cell's controls, without its control kind.
    void GetControlPath(const CDSControl* control, ObjectPath& path) const;
    // Appends a control the factory made for this cell.
    CDSControl* AppendControl(std::unique_ptr<CDSControl> control);

protected:
    bool IsPageView() const;
    void DestroyControls();
    void NotifyChildrenChanged();
    void MarkDirty();

    OLE_COLOR m_backColor;
    ComPtr<IFont> m_font;
    int16_t m_freeCell = 1;
    RECT m_rect{0, 0, 0, 0};
    std::vector<int32_t> m_gridX;
    std::vector<int32_t> m_gridY;
    std::vector<std::unique_ptr<CDSControl>> m_controls;
};

// Resolves a memo box's flow link once its whole cell is loaded; installed by
// the memo box.
using ControlLoadFinisher = void (*)(CDSControl* memoBox);
void SetMemoFlowResolver(ControlLoadFinisher resolver);
// Links a control made by an explorer drop to the dropped field or parameter;
// installed by the text boxes.
using DropLinkAttacher = void (*)(CDSControl* control, CDSObject* dropped);
void SetDropLinkAttacher(DropLinkAttacher attacher);

// An explorer object dropped on a section: the first cell holding the point
// (band-container client coordinates) creates a field box for a field or a
// static box for a parameter. The result is whether the drop is accepted.
bool DropExplorerObjectOnSection(CDSObject* section, CDSObject* object, int x, int y, bool testOnly);

} // namespace KXDesign

// The cells of the report-level sections come with the base.
#include "model/float_cell.h"
#include "model/section_cell.h"
