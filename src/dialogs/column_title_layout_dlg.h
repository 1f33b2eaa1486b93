#pragma once
// CColumnTitleLayoutDlg: the detail grid's title cells as a tree, rearranged
// by drag and drop or with the Up, Down, To-parent and To-child buttons,
// with columns and grouping cells added and deleted, and an embedded
// inspector over the selected cell. Every change is applied to the grid at
// once, as one undo record of the whole grid.
#include "model/observer_base.h"
#include "platform/win/template_dialog.h"

#include <QPoint>
#include <QPointer>

#include <memory>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace KXDesign {

class CDSColumnTitleCell;
class CDSObject;
class CDSDetailGrid;
class IDesignHost;
namespace KXProperty {
class CPropertyInspector;
}

inline constexpr int kColumnTitleLayoutDlgId = 221;
inline constexpr int kIdcTitleHint = 201;
inline constexpr int kIdcTitleUp = 202;
inline constexpr int kIdcTitleDown = 203;
inline constexpr int kIdcTitleColumns = 204;
inline constexpr int kIdcTitleHelp = 205;
inline constexpr int kIdcTitleAdd = 207;
inline constexpr int kIdcTitleRemove = 208;
inline constexpr int kIdcTitleToParent = 209;
inline constexpr int kIdcTitleToChild = 210;
inline constexpr int kIdcTitleTree = 213;
inline constexpr int kIdcTitlePropertiesLabel = 255;
inline constexpr int kIdcTitleNodesLabel = 279;
// The Add pop-up (menu 222).
inline constexpr int kIdmTitleAddColumn = 223;
inline constexpr int kIdmTitleAddGroupCell = 224;
// The tree's images (bitmaps 218 and 217).
inline constexpr int kTitleImageGroup = 0;
inline constexpr int kTitleImageColumn = 1;

// Where a moved node goes, relative to the reference node.
enum TitleDropMode : int {
    kTitleDropFirst = 0,       // first among the top-level nodes
    kTitleDropLast = 1,        // last among the top-level nodes
    kTitleDropFirstChild = 2,  // first child of the reference
    kTitleDropLastChild = 3,   // last child of the reference
    kTitleDropAfter = 4,       // right after the reference, under its parent
};

class CColumnTitleLayoutDlg final : public KXPlatform::CTemplateDialog, public CObserverBase {
public:
    explicit CColumnTitleLayoutDlg(CDSDetailGrid* grid, QWidget* parent = nullptr);
    ~CColumnTitleLayoutDlg() override;

    CDSDetailGrid* GetGrid() const { return m_grid; }
    QTreeWidget* GetTree() const { return m_tree; }
    KXProperty::CPropertyInspector* GetInspector() const { return m_inspector.get(); }
    static CDSColumnTitleCell* CellOf(const QTreeWidgetItem* node);

    // The drag state.
    bool IsDragging() const { return m_drag.dragging; }
    bool IsDropValid() const { return m_drag.valid; }
    TitleDropMode GetDropMode() const { return m_drag.mode; }
    QTreeWidgetItem* GetDropTarget() const { return m_drag.target; }
    QLabel* GetDragImage() const { return m_drag.image; }

    // Copies the node with its subtree to the position, deletes it at the old
    // place, applies the tree to the grid and selects the moved node.
    QTreeWidgetItem* MoveTitleNode(QTreeWidgetItem* node, QTreeWidgetItem* reference, TitleDropMode mode);

    // CObserverBase
    void OnObjectNameChanged() override;

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, int code) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct DragState {
        bool dragging = false;
        bool valid = false;
        TitleDropMode mode = kTitleDropLast;
        QTreeWidgetItem* dragged = nullptr;
        QTreeWidgetItem* target = nullptr;
        QLabel* image = nullptr;
        // The press that may start a drag.
        Qt::MouseButton button = Qt::NoButton;
        QPoint pressAt;
        QTreeWidgetItem* pressed = nullptr;
    };

    void PlaceInspector();
    void FillTree();
    QTreeWidgetItem* MakeNode(CDSColumnTitleCell* cell) const;
    // A copy of the node and its subtree, not yet in the tree.
    QTreeWidgetItem* CopySubtree(const QTreeWidgetItem* node) const;
    void AddSubtree(QTreeWidgetItem* parent, CDSColumnTitleCell* cell);
    QTreeWidgetItem* FindNode(const CDSObject* object) const;
    // Inserts the node among the children of parent (the top level when null).
    void InsertNode(QTreeWidgetItem* parent, int index, QTreeWidgetItem* node);
    static int IndexInParent(const QTreeWidget* tree, const QTreeWidgetItem* node);
    QTreeWidgetItem* Sibling(const QTreeWidgetItem* node, int step) const;
    void ApplyTitleTree();
    void SetCellsOf(QTreeWidgetItem* parent, CDSColumnTitleCell* group);
    void OnNodeSelected(QTreeWidgetItem* node);
    void SelectNode(QTreeWidgetItem* node);
    void SelectionGone();

    // Drag and drop.
    void BeginDrag(QTreeWidgetItem* node, QPoint at);
    void DragTo(QPoint at);
    void EndDrag(QPoint at);
    void ClassifyDrop(QPoint at);
    void ShowDropTarget(QTreeWidgetItem* target);
    bool IsInSubtree(const QTreeWidgetItem* node, const QTreeWidgetItem* root) const;

    // Buttons.
    void MoveUp();
    void MoveDown();
    void MoveToParent();
    void MoveToChild();
    void ShowAddMenu();
    void AddColumn();
    void AddGroupCell();
    void RemoveNode();
    void EditColumns();
    void Close(int id);

    QTreeWidget* m_tree = nullptr;
    CDSDetailGrid* m_grid;
    IDesignHost* m_designer = nullptr;
    std::unique_ptr<KXProperty::CPropertyInspector> m_inspector;
    bool m_filling = false;
    DragState m_drag;
    bool m_observing = false;
};

// Runs the dialog on the grid, parented to the active window; every change
// is applied and recorded while it is open.
void EditColumnTitleLayout(CDSDetailGrid* grid);

} // namespace KXDesign
