#pragma once
// CExplorerWnd: the object explorer, a tree of the design objects. Selecting
// a node selects its object; fields and parameters are dragged from it onto
// the layout. The tree follows the design through the controller's
// notifications; the objects list their own children.
#include "toolkit/kx_window_base.h"
#include "workspace/design_controller.h"

#include <QIcon>
#include <QPointer>
#include <QVector>

class QTreeWidget;
class QTreeWidgetItem;

namespace KXDesign {

class CKXDesigner;
class CDSObject;

inline constexpr UINT kMessageExplorerRepaint = 2024;

class CExplorerWnd final : public KXReuse::CKXWindowBase, public CObserverBase {
public:
    explicit CExplorerWnd(CKXDesigner* designer);
    ~CExplorerWnd() override;

    QTreeWidget* GetTree() const { return m_tree; }
    // The six node images in order, 16 by 16 pixels; a design object's tree
    // image index picks one.
    static const QVector<QIcon>& Images();
    // The item that carries the object, searched depth first; null when none.
    QTreeWidgetItem* FindItem(const CDSObject* object) const;
    static CDSObject* ObjectOf(const QTreeWidgetItem* item);
    bool IsDragging() const { return m_dragging; }
    CDSObject* DraggedObject() const { return m_dragged; }

    // KXReuse::CKXWindowBase
    void OnCreate() override;
    void OnDestroy() override;
    void OnSize(UINT cx, UINT cy) override;

    // CObserverBase
    void OnReportLayoutRebuilt() override;
    void OnChildObjectsChanged() override;
    void OnObjectNameChanged() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnTreeSelectionChanged();
    void SelectObjectOfItem(QTreeWidgetItem* item);
    void OnTreeContextMenu(const QPoint& global);
    bool OnTreeMouse(QEvent* event);
    void BeginDrag(QTreeWidgetItem* item);
    void DragTo(const QPoint& global);
    void EndDrag(const QPoint& global, bool drop);
    // Gives every item below (and with) the root its object's image.
    static void ApplyImages(QTreeWidgetItem* root);

    CKXDesigner* m_designer;
    QTreeWidget* m_tree = nullptr;
    bool m_dragging = false;
    bool m_dropAccepted = false;
    CDSObject* m_dragged = nullptr;
    QTreeWidgetItem* m_pressedItem = nullptr;
    QPoint m_pressPoint;
    bool m_pressed = false;
    // Set while the tree is filled, so that its own selection changes select nothing.
    int m_filling = 0;
};

} // namespace KXDesign
