#pragma once
// CPropertyGrid: the two-column list inside the property inspector. For the
// inspected objects it lists the applicable catalog entries under category
// rows or by name, with group rows that expand into child rows; it paints
// names and values, places the in-place editor of the current row, commits
// edits for every inspected object at once and reports refused values in the
// commit-error dialog. The grid of the designer's main inspector builds the
// property catalog and owns it.
#include "property/property_catalog.h"
#include "property/property_grid_site.h"
#include "toolkit/kx_window_base.h"

#include <QPointer>
#include <QString>
#include <QTimer>

#include <memory>
#include <vector>

class QScrollBar;

namespace KXDesign::KXProperty {

class CPropertyInspector;

// Row kinds.
enum PropertyRowKind : int32_t {
    kRowCategory = 0,
    kRowGroup = 1,    // a property with child rows
    kRowPlain = 2,
    kRowChild = 3,    // a child of the group row above it
};

// Where a point lies (HitTest).
enum GridHitCode : int32_t {
    kHitNone = 0,       // below the rows
    kHitGutter = 1,
    kHitExpandBox = 2,
    kHitName = 3,
    kHitValue = 4,
};

struct PropertyCategoryRow {
    uint32_t bit;
    const char16_t* englishName;
    UINT displayId;
    bool expanded = true;
};

struct PropertyGridRow {
    PropertyRowKind kind;
    void* pointer;  // PropertyCategoryRow for kind 0, else CPropertyBase
    PropertyCategoryRow* Category() const
    {
        return kind == kRowCategory ? static_cast<PropertyCategoryRow*>(pointer) : nullptr;
    }
    CPropertyBase* Property() const { return kind == kRowCategory ? nullptr : static_cast<CPropertyBase*>(pointer); }
};

// Sort modes.
inline constexpr int32_t kSortAlphabetical = 0;
inline constexpr int32_t kSortByCategory = 1;

inline constexpr int kGridGutter = 20;
inline constexpr int kSplitterMinX = 44;
inline constexpr int kSplitterRightMargin = 24;
inline constexpr int kChildNameIndent = 34;

// The common class code of the objects: the deepest class they all are of;
// 0 for none.
ClassTypeCode GetCommonClassCode(const InspectedObjects& objects);

class CPropertyGrid final : public KXReuse::CKXWindowBase, public CPropertyGridSite {
public:
    // catalog: the designer's shared catalog; null for the main inspector's
    // grid, which builds its own and owns it.
    CPropertyGrid(CPropertyInspector* inspector, CPropertyCatalog* catalog);
    ~CPropertyGrid() override;

    CPropertyCatalog* GetCatalog() const { return m_catalog; }
    CPropertyInspector* GetInspector() const { return m_inspector; }

    // Recomputes the visible entries for the inspected objects and their
    // states; true when the rows were rebuilt.
    bool RefreshEntries();
    void ReloadValues(bool erase);
    void RebuildRows(bool collapse);
    void ToggleExpand(int row);
    void SelectRow(int index);
    void ShowEditor();
    // Ends any edit with commit; no current row, no description.
    void ClearCurrentRow();
    void SetSortMode(int32_t mode);
    int32_t GetSortMode() const { return m_sortMode; }
    void ResetCachedClassCode() { m_cachedClassCode = 0; }
    ClassTypeCode GetCachedClassCode() const { return m_cachedClassCode; }

    GridHitCode HitTest(int x, int y, int* row) const;
    const std::vector<PropertyGridRow>& Rows() const { return m_rows; }
    const std::vector<CPropertyEntry*>& VisibleEntries() const { return m_visible; }
    int GetCurrentRow() const { return m_currentRow; }
    // The current row's property (a child row's own), null for none.
    CPropertyBase* GetCurrentProperty() const;
    int GetRowHeight() const { return m_rowHeight; }
    int GetSplitterPos() const { return m_splitter; }
    int GetSplitterPercent() const { return m_splitterPercent; }
    int GetFirstVisibleRow() const { return m_firstRow; }
    // Client rectangle of a row, and of its name and value cells.
    QRect RowRect(int row) const;
    QRect NameCellRect(int row) const;
    QRect ValueCellRect(int row) const;
    int ClientWidth() const;
    // The index of the row whose property has the English name; -1 when none.
    int FindRow(const QString& englishName) const;
    // The text the tooltip would show, empty when none.
    const QString& TooltipText() const { return m_tooltipText; }
    // The open in-place editor window while it has the focus, else null:
    // the edit commands address it.
    QWidget* FocusedEditWindow() const;

    // CPropertyGridSite
    bool EndEdit(bool commit) override;
    bool CommitEdit() override;
    const InspectedObjects& GetInspectedObjects() const override;
    void RepaintCurrentRow() override;
    void RepaintGrid() override { update(); }

    // KXReuse::CKXWindowBase
    void OnCreate() override;
    void OnSize(UINT cx, UINT cy) override;
    void OnMouseMove(UINT keyFlags, int x, int y) override;
    void OnSetCursor(int x, int y) override;
    void OnKeyDown(UINT keyFlags, UINT virtualKey) override;
    void OnPaint(HDC__* dc) override;
    void OnButtonDown(int button, UINT keyFlags, int x, int y) override;
    void OnButtonUp(int button, UINT keyFlags, int x, int y) override;
    // The grid's class takes no double clicks: a second click is a press.
    void OnButtonDblClk(int button, UINT keyFlags, int x, int y) override { OnButtonDown(button, keyFlags, x, y); }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void SortEntries();
    void UpdateScrollRange();
    void ScrollTo(int firstRow);
    void EnsureVisible(int row);
    void PlaceEditor();
    void RepaintNameCell(int row);
    void DragSplitter(int x);
    void HideTooltip();
    void ShowTooltip();
    bool IsNative() const;
    bool HasFocusWithin() const;
    void PaintRow(HDC__* dc, int row, bool focused);

    int m_splitter = 0;
    int m_splitterPercent = 50;
    int m_rowHeight = 0;
    bool m_dragging = false;
    int m_currentRow = -1;
    int32_t m_sortMode = kSortByCategory;
    ClassTypeCode m_cachedClassCode = 0;
    CPropertyInspector* m_inspector;
    std::vector<PropertyGridRow> m_rows;
    std::vector<CPropertyEntry*> m_visible;
    CPropertyCatalog* m_catalog;
    std::unique_ptr<CPropertyCatalog> m_ownedCatalog;
    std::vector<PropertyCategoryRow> m_categoryRows;
    int m_tooltipRow = -1;
    bool m_tooltipOnName = false;
    QString m_tooltipText;
    QRect m_tooltipCell;
    QTimer m_hoverTimer;
    QScrollBar* m_scrollBar = nullptr;
    int m_firstRow = 0;
};

} // namespace KXDesign::KXProperty
