#pragma once
// CDSColumnTitle: the detail grid's title row. It owns every title cell, leaf
// and group, and keeps the title tree: the ordered top-level cells, each
// group listing its children. The leaves in depth-first order are the order
// in which the columns are shown.
#include "model/detail_child_section_base.h"

#include "kx/com/comptr.h"

#include <vector>

namespace KXDesign {

class CDSColumn;
class CDSColumnTitleCell;

// RepeatStyle.
inline constexpr int32_t kRepeatNone = 1;
inline constexpr int32_t kRepeatOnPage = 2;
inline constexpr int32_t kRepeatOnPageColumn = 4;
inline constexpr int32_t kRepeatOnGroupHeader = 8;
inline constexpr int32_t kRepeatOnGroupHeaderPage = 10;

class CDSColumnTitle : public CDSDetailChildSectionBase {
public:
    using CellList = std::vector<CDSColumnTitleCell*>;

    // The back colour starts as the grid's.
    CDSColumnTitle(CDSDetailGrid* grid, IDesignHost* designer);
    ~CDSColumnTitle() override;

    // CDSObject
    ClassTypeCode GetTypeId() const override { return TypeCode::ColumnTitle; }
    KXEngine::IEngineObject* CreateEngineObject() override;
    void GetObjectPath(ObjectPath& path) const override;
    QString GetTypeDisplayName() const override;
    QString GetTypeNameEnglish() const override;
    QString GetTypeNameLocal() const override;
    void AddChildrenToExplorer(QTreeWidgetItem* item) override;
    void AddChildrenToObjectList() override;
    void Select(bool addToSelection) override;
    // The row goes only with its grid.
    CDSObject* GetDeleteTarget() override { return nullptr; }
    void Delete() override {}
    IFont* GetFont() const override;
    void SetFont(IFont* font) override;
    void OnMetricsChanged() override;
    void LoadFromEngine(KXEngine::IEngineObject* engine, bool full) override;
    void SaveToEngine(KXEngine::IEngineObject* engine, bool full) override;

    // CDSSection
    void OnHeightChanged() override;
    void LayoutCells(bool keepRelative) override;

    // Cells (owned, in creation order).
    CDSColumnTitleCell* GetTitleCell(int index) const;
    // Appends a new cell (free until made otherwise) to the row's cells; the
    // caller puts it into the tree.
    CDSColumnTitleCell* AddTitleCell(CDSColumnTitleCell* parent, CDSColumn* column, bool group);
    // Removes a cell from the row's cells and destroys it; the tree must no
    // longer hold it.
    void DestroyTitleCell(CDSColumnTitleCell* cell);

    // The tree.
    CellList& TopCells() { return m_topCells; }
    const CellList& TopCells() const { return m_topCells; }
    int32_t GetDepth() const { return m_depth; }
    void ComputeDepth();
    static int32_t ComputeDepth(const CellList& list, int32_t level);
    // Lays one cell and its subtree out; answers nothing, the rectangles are the cells'.
    void LayoutTitleCell(CDSColumnTitleCell* cell, int32_t height, int32_t x, int32_t top, bool keepRelative);
    // Depth-first search from the list; the cell is erased from the list that
    // holds it (not destroyed). True when found.
    static bool RemoveTitleCellFromTree(CellList& list, CDSColumnTitleCell* cell);
    // A new group cell at the end of the top cells, named and titled by the
    // column naming rule.
    CDSColumnTitleCell* AddTitleGroupCell();
    // Takes a cell out of the tree, its children taking its place, and
    // destroys it; with relayout the grid lays its title out again.
    void DeleteTitleCell(CDSColumnTitleCell* cell, bool relayout);
    // Every leaf column in depth-first order.
    std::vector<CDSColumn*> LeafColumns() const;
    // "Column" and one more than the largest number after that prefix among
    // the names of the cells (a leaf answering with its column's name).
    QString NextColumnName() const;

    // Fields.
    OLE_COLOR BackColor() const { return m_backColor; }
    // Spreads the change to every cell that had the old row colour.
    void SetBackColor(OLE_COLOR color);
    bool KeepTogether() const { return m_keepTogether != 0; }
    void SetKeepTogether(bool on) { m_keepTogether = on ? 1 : 0; }
    int32_t RepeatStyle() const { return m_repeatStyle; }
    void SetRepeatStyle(int32_t style);
    IFont* OwnFont() const { return m_font.Get(); }

    // The repeat style before its last change.
    static int32_t PreviousRepeatStyle();

private:
    void SpreadBackColor(OLE_COLOR from);
    // The top cell (or group child) made of an engine tree item; null when
    // the item names a column the grid does not have.
    CDSColumnTitleCell* MakeCellFromEngine(KXEngine::IEngineObject* item, KXEngine::IEngineObject* engineGrid,
                                           CDSColumnTitleCell* parent, ComPtr<KXEngine::IEngineObject>& source);
    // Puts one tree cell into an engine tree list (the title row's top level
    // or a group's children) and saves it there.
    static void SaveTreeCell(CDSColumnTitleCell* cell, KXEngine::IEngineCollection* list,
                             KXEngine::IEngineObject* engineGrid);
    void AddSubtreeToObjectList(CDSColumnTitleCell* cell);
    void LayoutTitleCells(bool keepRelative);
    friend class CDSColumnTitleCell;

    OLE_COLOR m_backColor;
    int16_t m_keepTogether = 1;
    int32_t m_repeatStyle = kRepeatNone;
    int32_t m_depth = 1;
    CellList m_topCells;
    ComPtr<IFont> m_font;
};

} // namespace KXDesign
