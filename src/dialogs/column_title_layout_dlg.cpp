/*
 * Edits the title cells of a detail grid through a tree in which each node carries the pointer of
 * its cell. A move, by button or by drop, changes the tree first and then rebuilds the grid's cell
 * hierarchy from it, so the tree is the master while a move is applied. Adding and deleting run
 * the other way: the undoable model action comes first and the tree is adjusted to match. Nodes
 * that move are copied and deleted, so node pointers do not outlive a move. While nodes are being
 * replaced, m_filling silences the tree's selection signal, and the selection is then settled by
 * an explicit call.
 */
#include "dialogs/column_title_layout_dlg.h"

#include "dialogs/dialog_actions.h"
#include "dialogs/dialog_templates.h"
#include "dialogs/embedded_inspector.h"
#include "editing/detail_grid_memento.h"
#include "editing/structure_actions.h"
#include "editing/undo_manager.h"
#include "model/column.h"
#include "model/column_title.h"
#include "model/column_title_cell.h"
#include "model/design_host.h"
#include "model/detail_grid.h"
#include "platform/win/cursors.h"
#include "platform/win/message_beep.h"
#include "platform/win/message_box.h"
#include "platform/win/popup_menu.h"
#include "platform/win/system_metrics.h"
#include "property/property_inspector.h"
#include "toolkit/resource_strings.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <QTreeWidget>

#include <algorithm>
#include <cstdlib>

namespace KXDesign {

using namespace KXPlatform;
using KXReuse::GetResString;

namespace {

constexpr int kImageSize = 16;
// The inspector ends this far above the hint.
constexpr int kInspectorGap = 4;
// The item data role, in column 0, under which a node keeps its cell pointer.
constexpr int kCellRole = Qt::UserRole;

// Draws the SVG resource onto a transparent pixmap of kImageSize pixels square. The painter is
// ended before the icon takes the pixmap, so the drawing is finished by then.
QIcon TreeImage(int bitmap)
{
    QSvgRenderer renderer(QStringLiteral(":/kx/images/bitmap_%1.svg").arg(bitmap));
    QPixmap pixmap(kImageSize, kImageSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    painter.end();
    return QIcon(pixmap);
}

// The icons are drawn once, on the first call, because pixmaps need a running GUI application and
// cannot be built during static initialization. An index other than kTitleImageGroup gives the
// column image.
const QIcon& TitleImage(int index)
{
    // Image 0 the grouping cell, image 1 the column cell.
    static const QIcon images[2] = {TreeImage(218), TreeImage(217)};
    return images[index == kTitleImageGroup ? 0 : 1];
}

// Menu 222, the Add pop-up.
struct AddMenuEntry {
    UINT id;
    const char16_t* text;
};
constexpr AddMenuEntry kAddMenu[] = {
    {kIdmTitleAddColumn, u"列(&C)"},
    {kIdmTitleAddGroupCell, u"组标题格(&T)"},
};

} // namespace

CColumnTitleLayoutDlg::CColumnTitleLayoutDlg(CDSDetailGrid* grid, QWidget* parent)
    : CTemplateDialog(DialogTemplateOf(kColumnTitleLayoutDlgId), parent), m_grid(grid)
{
    // A null grid leaves the designer null too, and later methods test both before use.
    m_designer = grid ? grid->GetDesigner() : nullptr;
    m_tree = Item<QTreeWidget>(kIdcTitleTree);
    if (m_tree) {
        m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
        m_tree->setDragDropMode(QAbstractItemView::NoDragDrop);
        m_tree->setIconSize(QSize(kImageSize, kImageSize));
        m_tree->setExpandsOnDoubleClick(true);
        // The tree's own drag is replaced by the one below.
        m_tree->viewport()->installEventFilter(this);
        // Clearing the tree or deleting a node makes Qt change the current item on its own. The
        // m_filling test keeps those passing changes from selecting cells.
        connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
            if (!m_filling)
                OnNodeSelected(current);
        });
    }
    // The inspector object exists from here on, but its window is created only in OnInitDialog.
    // PlaceInspector therefore checks IsWindow, as a resize may arrive in between.
    m_inspector = MakeEmbeddedInspector(m_designer);
}

CColumnTitleLayoutDlg::~CColumnTitleLayoutDlg()
{
    // Only a registration that was really made is withdrawn; a dialog that never reached
    // OnInitDialog has none.
    if (m_observing && m_designer)
        m_designer->RemoveObserver(this);
    m_observing = false;
    if (m_tree)
        m_tree->viewport()->removeEventFilter(this);
    // The inspector goes while the dialog it was parented to is still whole, before the base class
    // tears down the child widgets.
    m_inspector.reset();
}

CDSColumnTitleCell* CColumnTitleLayoutDlg::CellOf(const QTreeWidgetItem* node)
{
    // A null node gives a null cell. The pointer was stored as a void pointer made from
    // CDSColumnTitleCell, and must be cast back to exactly that type; storing a base class pointer
    // instead could yield a different address.
    return node ? static_cast<CDSColumnTitleCell*>(node->data(0, kCellRole).value<void*>()) : nullptr;
}

bool CColumnTitleLayoutDlg::OnInitDialog()
{
    CenterWindow(this, parentWidget());
    setWindowTitle(GetResString(28071));
    SetDlgItemText(kIdcTitleNodesLabel, GetResString(28072));
    SetDlgItemText(kIdcTitleAdd, GetResString(28011));
    SetDlgItemText(kIdcTitleRemove, GetResString(28012));
    SetDlgItemText(kIdcTitleUp, GetResString(28009));
    SetDlgItemText(kIdcTitleDown, GetResString(28010));
    SetDlgItemText(kIdcTitleToParent, GetResString(28073));
    SetDlgItemText(kIdcTitleToChild, GetResString(28074));
    SetDlgItemText(kIdcTitleColumns, GetResString(28075));
    SetDlgItemText(IDOK, GetResString(28004));
    SetDlgItemText(kIdcTitlePropertiesLabel, GetResString(28008));
    SetDlgItemText(kIdcTitleHint, GetResString(28076));

    // The window must exist before it can be placed, and both come before FillTree, which already
    // selects the first node and so reaches the inspector. Observing starts last, and only for
    // name changes.
    m_inspector->Create(this, QRect());
    PlaceInspector();
    FillTree();
    if (m_designer) {
        m_designer->AddObserver(this, ChangeBit(kChangeObjectName));
        m_observing = true;
    }
    return true;
}

void CColumnTitleLayoutDlg::PlaceInspector()
{
    if (!m_inspector || !m_inspector->IsWindow() || !m_tree)
        return;
    QWidget* label = GetDlgItem(kIdcTitlePropertiesLabel);
    QWidget* hint = GetDlgItem(kIdcTitleHint);
    if (!label || !hint)
        return;
    const int left = label->geometry().left();
    // The right margin repeats the tree's left margin. With a dialog 600 wide, the tree at 10 and
    // the label at 300, the inspector runs from 300 to 590 and is 290 wide. The clamps to 0 below
    // keep a very small dialog from asking for a negative size.
    const int right = width() - m_tree->geometry().left();
    const int top = m_tree->geometry().top();
    const int bottom = hint->geometry().top() - kInspectorGap;
    m_inspector->setGeometry(QRect(left, top, std::max(0, right - left), std::max(0, bottom - top)));
}

void CColumnTitleLayoutDlg::resizeEvent(QResizeEvent* event)
{
    CTemplateDialog::resizeEvent(event);
    PlaceInspector();
}

void CColumnTitleLayoutDlg::changeEvent(QEvent* event)
{
    FocusInspectorOnDeactivation(*this, *event, m_inspector.get());
    CTemplateDialog::changeEvent(event);
}

// ---- the tree

QTreeWidgetItem* CColumnTitleLayoutDlg::MakeNode(CDSColumnTitleCell* cell) const
{
    // The new node belongs to no tree, so the caller must insert it or delete it. A null cell
    // gives an empty text and the column image.
    auto* node = new QTreeWidgetItem();
    node->setData(0, kCellRole, QVariant::fromValue(static_cast<void*>(cell)));
    node->setText(0, cell ? cell->GetName() : QString());
    node->setIcon(0, TitleImage(cell && cell->IsGroup() ? kTitleImageGroup : kTitleImageColumn));
    return node;
}

QTreeWidgetItem* CColumnTitleLayoutDlg::CopySubtree(const QTreeWidgetItem* node) const
{
    // The copy refers to the same cells as the original, so until one of the two is deleted each
    // cell has two nodes. Only what MakeNode sets is carried over, so a copied group starts
    // collapsed.
    QTreeWidgetItem* copy = MakeNode(CellOf(node));
    for (int i = 0; i < node->childCount(); ++i)
        copy->addChild(CopySubtree(node->child(i)));
    return copy;
}

void CColumnTitleLayoutDlg::AddSubtree(QTreeWidgetItem* parent, CDSColumnTitleCell* cell)
{
    QTreeWidgetItem* node = MakeNode(cell);
    if (parent)
        parent->addChild(node);
    else
        m_tree->addTopLevelItem(node);
    // Only grouping cells are descended into; their children follow in model order, which makes
    // the child index in the tree equal the index in the model.
    if (cell->IsGroup())
        for (CDSColumnTitleCell* child : cell->Children())
            AddSubtree(node, child);
}

void CColumnTitleLayoutDlg::FillTree()
{
    if (!m_tree)
        return;
    m_filling = true;
    // Clearing deletes all nodes, so node pointers kept from before the call are dead afterwards.
    m_tree->clear();
    if (CDSColumnTitle* title = m_grid ? m_grid->GetTitle() : nullptr)
        for (CDSColumnTitleCell* cell : title->TopCells())
            AddSubtree(nullptr, cell);
    m_filling = false;
    // The signal was muted during the fill, so the first node is selected by hand. With no cells
    // at all the inspector is emptied instead.
    if (QTreeWidgetItem* first = m_tree->topLevelItem(0))
        SelectNode(first);
    else
        SelectionGone();
}

QTreeWidgetItem* CColumnTitleLayoutDlg::FindNode(const CDSObject* object) const
{
    if (!m_tree || !object)
        return nullptr;
    // Walks the whole tree and compares addresses. An object that is not one of the shown title
    // cells simply finds nothing.
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        if (CellOf(*it) == object)
            return *it;
    return nullptr;
}

void CColumnTitleLayoutDlg::InsertNode(QTreeWidgetItem* parent, int index, QTreeWidgetItem* node)
{
    if (parent)
        parent->insertChild(index, node);
    else
        m_tree->insertTopLevelItem(index, node);
}

int CColumnTitleLayoutDlg::IndexInParent(const QTreeWidget* tree, const QTreeWidgetItem* node)
{
    if (!node)
        return -1;
    // The index is counted among the parent's children, or among the top-level nodes when there is
    // no parent. The casts are needed because Qt's index functions take non-const pointers.
    if (QTreeWidgetItem* parent = node->parent())
        return parent->indexOfChild(const_cast<QTreeWidgetItem*>(node));
    return tree->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(node));
}

QTreeWidgetItem* CColumnTitleLayoutDlg::Sibling(const QTreeWidgetItem* node, int step) const
{
    // A null node yields -1 here and returns before its parent is read, so callers may pass the
    // current item unchecked. For the first child and a step of -1, the position is -1 and the
    // result is null.
    const int index = IndexInParent(m_tree, node);
    if (index < 0)
        return nullptr;
    const int at = index + step;
    if (QTreeWidgetItem* parent = node->parent())
        return at >= 0 && at < parent->childCount() ? parent->child(at) : nullptr;
    return at >= 0 && at < m_tree->topLevelItemCount() ? m_tree->topLevelItem(at) : nullptr;
}

bool CColumnTitleLayoutDlg::IsInSubtree(const QTreeWidgetItem* node, const QTreeWidgetItem* root) const
{
    // Climbs from the node towards the top. The root counts as part of its own subtree, so a node
    // is found to be inside itself.
    for (const QTreeWidgetItem* at = node; at; at = at->parent())
        if (at == root)
            return true;
    return false;
}

QTreeWidgetItem* CColumnTitleLayoutDlg::MoveTitleNode(QTreeWidgetItem* node, QTreeWidgetItem* reference,
                                                      TitleDropMode mode)
{
    if (!node || !m_tree)
        return nullptr;
    // Three of the modes are placed relative to a reference and cannot work without one. The
    // reference must also lie outside the moved subtree, because that subtree is deleted below.
    if ((mode == kTitleDropFirstChild || mode == kTitleDropLastChild || mode == kTitleDropAfter) && !reference)
        return nullptr;
    QTreeWidgetItem* copy = CopySubtree(node);
    // The old node goes without selecting another cell on the way.
    m_filling = true;
    switch (mode) {
    case kTitleDropFirst: m_tree->insertTopLevelItem(0, copy); break;
    case kTitleDropLast: m_tree->addTopLevelItem(copy); break;
    case kTitleDropFirstChild: reference->insertChild(0, copy); break;
    case kTitleDropLastChild: reference->addChild(copy); break;
    // The old node is still in place when the index is taken, so no correction is needed. Moving A
    // after B in A, B, C inserts the copy at index 2, giving A, B, A, C, and deleting the first A
    // leaves B, A, C.
    case kTitleDropAfter: InsertNode(reference->parent(), IndexInParent(m_tree, reference) + 1, copy); break;
    }
    // Deleting an item also takes it and its children out of the tree. The caller's pointer is
    // dead from here on; the returned copy replaces it.
    delete node;
    m_filling = false;
    // This has to follow the deletion, otherwise the moved cells would be met twice and entered
    // twice in the model.
    ApplyTitleTree();
    SelectNode(copy);
    return copy;
}

void CColumnTitleLayoutDlg::SetCellsOf(QTreeWidgetItem* parent, CDSColumnTitleCell* group)
{
    // The old child list is dropped and rebuilt from the nodes, level by level. Cells without
    // child nodes are visited too, and end up with an empty list.
    group->Children().clear();
    for (int i = 0; i < parent->childCount(); ++i) {
        CDSColumnTitleCell* cell = CellOf(parent->child(i));
        cell->SetParentCell(group);
        group->Children().push_back(cell);
        SetCellsOf(parent->child(i), cell);
    }
}

void CColumnTitleLayoutDlg::ApplyTitleTree()
{
    CDSColumnTitle* title = m_grid ? m_grid->GetTitle() : nullptr;
    if (!title)
        return;
    // The memento is taken before anything is changed, so that it holds the arrangement to return
    // to. One move thus gives one undo record, however many cells change their parent.
    if (KXUndoRedo::CUndoManager* undo = m_designer ? m_designer->GetUndoManager() : nullptr)
        undo->Push(std::make_unique<KXUndoRedo::CDetailGridMemento>(m_grid));
    title->TopCells().clear();
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        CDSColumnTitleCell* cell = CellOf(m_tree->topLevelItem(i));
        // A top-level cell has no parent cell; without this reset, a cell moved out of a group
        // would still point to that group.
        cell->SetParentCell(nullptr);
        title->TopCells().push_back(cell);
        SetCellsOf(m_tree->topLevelItem(i), cell);
    }
    // Observers are notified after the relayout, not in the middle of the rebuild.
    m_grid->RelayoutTitle();
    if (m_designer)
        m_designer->NotifyChange(kChangeChildObjects, title);
}

void CColumnTitleLayoutDlg::SelectNode(QTreeWidgetItem* node)
{
    if (!node)
        return;
    // Qt sends no currentItemChanged for a node that is already current. That happens when the
    // node became current while m_filling was set, so the handler is called directly here.
    if (m_tree->currentItem() == node) {
        node->setSelected(true);
        OnNodeSelected(node);
    } else {
        m_tree->setCurrentItem(node);
    }
    m_tree->scrollToItem(node);
}

void CColumnTitleLayoutDlg::OnNodeSelected(QTreeWidgetItem* node)
{
    // An open edit is ended before the selection moves on, while the inspector still shows the
    // objects it belongs to.
    if (m_inspector)
        m_inspector->EndEdit(true);
    if (CDSColumnTitleCell* cell = CellOf(node)) {
        // Only the cell is selected here; the inspector is not given the object directly. It is
        // emptied below when the node carries no cell.
        cell->Select(false);
        return;
    }
    if (m_inspector)
        m_inspector->SetObjects({});
}

void CColumnTitleLayoutDlg::SelectionGone()
{
    if (!m_inspector)
        return;
    m_inspector->EndEdit(true);
    m_inspector->SetObjects({});
}

void CColumnTitleLayoutDlg::OnObjectNameChanged()
{
    // The notification names no object, so the host is asked which one changed last. Objects
    // without a node in this tree are ignored.
    CDSObject* object = m_designer ? m_designer->GetLastChangedObject() : nullptr;
    if (QTreeWidgetItem* node = FindNode(object))
        node->setText(0, object->GetName());
}

// ---- drag and drop

bool CColumnTitleLayoutDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_tree || watched != m_tree->viewport())
        return CTemplateDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // While a drag is running, a further button press is swallowed so that the tree does not
        // change its selection.
        if (m_drag.dragging)
            return true;
        if (mouse->button() == Qt::LeftButton || mouse->button() == Qt::RightButton) {
            m_drag.button = mouse->button();
            m_drag.pressAt = mouse->position().toPoint();
            // This is null over empty space, and then no drag can start. The press itself is
            // passed on, so the tree still selects the node in its usual way.
            m_drag.pressed = m_tree->itemAt(m_drag.pressAt);
        }
        return false;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint at = mouse->position().toPoint();
        if (m_drag.dragging) {
            DragTo(at);
            return true;
        }
        if (!m_drag.pressed || !(mouse->buttons() & m_drag.button))
            return false;
        // The tree's begin-drag: the button held beyond the drag rectangle.
        const int dx = GetSystemMetrics(SM_CXDRAG) / 2;
        // Half the system's drag size is allowed on either side of the press. With a size of 4 the
        // limit is 2, so the drag starts once the pointer is 3 pixels away.
        const int dy = GetSystemMetrics(SM_CYDRAG) / 2;
        if (std::abs(at.x() - m_drag.pressAt.x()) > dx || std::abs(at.y() - m_drag.pressAt.y()) > dy) {
            BeginDrag(m_drag.pressed, at);
            // The first position is classified at once, so mode, validity and cursor are set even
            // if the button is released without another move.
            DragTo(at);
        }
        // Moves below the limit are swallowed as well, which keeps the tree from changing the
        // selection as the pointer passes over other rows.
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (m_drag.dragging) {
            if (mouse->button() == Qt::LeftButton || mouse->button() == Qt::RightButton)
                EndDrag(mouse->position().toPoint());
            return true;
        }
        m_drag.pressed = nullptr;
        m_drag.button = Qt::NoButton;
        return false;
    }
    default: return CTemplateDialog::eventFilter(watched, event);
    }
}

void CColumnTitleLayoutDlg::BeginDrag(QTreeWidgetItem* node, QPoint at)
{
    m_drag.dragging = true;
    m_drag.valid = false;
    m_drag.dragged = node;
    m_drag.target = nullptr;
    m_drag.pressed = nullptr;
    // The drag image: the node's icon and text as the tree draws them.
    QRect item = m_tree->visualItemRect(node);
    // In a tree scrolled sideways the row may begin left of the viewport, say at -20. Moving the
    // left edge to 0 keeps the right edge and limits the picture to the visible part.
    item.setLeft(std::max(0, item.left()));
    if (!m_drag.image) {
        // The label is created on the first drag, reused afterwards and owned by the dialog as its
        // child. It lets mouse events through, since it lies under the pointer.
        m_drag.image = new QLabel(this);
        m_drag.image->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    m_drag.image->setPixmap(m_tree->viewport()->grab(item));
    m_drag.image->resize(item.size());
    m_drag.image->move(m_tree->viewport()->mapTo(this, at));
    m_drag.image->show();
    m_drag.image->raise();
    // The press keeps the mouse on the viewport until the release.
}

void CColumnTitleLayoutDlg::ClassifyDrop(QPoint at)
{
    // The height is tested first, so a point above or below the viewport is a valid drop even when
    // it is also off to the side. Over a row whose rectangle starts at 40, x = 30 means after that
    // node and x = 45 means last child of it, which only a grouping cell accepts.
    const QRect area = m_tree->viewport()->rect();
    QTreeWidgetItem* item = nullptr;
    bool valid = true;
    TitleDropMode mode = kTitleDropLast;
    if (at.y() < area.top()) {
        mode = kTitleDropFirst;
    } else if (at.y() > area.bottom()) {
        mode = kTitleDropLast;
    } else if (at.x() < area.left() || at.x() > area.right()) {
        valid = false;
    } else if ((item = m_tree->itemAt(at)) == nullptr) {
        mode = kTitleDropLast;
    } else {
        // Left of the item's icon lie its indent and expand button.
        mode = at.x() < m_tree->visualItemRect(item).left() ? kTitleDropAfter : kTitleDropLastChild;
        // A node cannot be dropped on itself or on its descendants, because the target would be
        // deleted together with the old node.
        if (IsInSubtree(item, m_drag.dragged))
            valid = false;
        else if (mode == kTitleDropLastChild && !(CellOf(item) && CellOf(item)->IsGroup()))
            valid = false;
    }
    m_drag.mode = mode;
    m_drag.valid = valid;
    // The row under the pointer is marked even when the drop is refused; the cursor tells the two
    // apart.
    ShowDropTarget(item);
}

void CColumnTitleLayoutDlg::ShowDropTarget(QTreeWidgetItem* target)
{
    if (m_drag.target == target)
        return;
    if (m_drag.target) {
        // Empty values remove the node's own colours, so the tree's normal drawing returns.
        m_drag.target->setData(0, Qt::BackgroundRole, QVariant());
        m_drag.target->setData(0, Qt::ForegroundRole, QVariant());
    }
    m_drag.target = target;
    if (target) {
        target->setBackground(0, m_tree->palette().brush(QPalette::Highlight));
        target->setForeground(0, m_tree->palette().brush(QPalette::HighlightedText));
    }
}

void CColumnTitleLayoutDlg::DragTo(QPoint at)
{
    ClassifyDrop(at);
    SetCursor(m_tree->viewport(), m_drag.valid ? IDC_ARROW : IDC_NO);
    if (m_drag.image)
        m_drag.image->move(m_tree->viewport()->mapTo(this, at));
}

void CColumnTitleLayoutDlg::EndDrag(QPoint at)
{
    // The release point is classified afresh, since it may differ from the last move.
    ClassifyDrop(at);
    if (m_drag.image)
        m_drag.image->hide();
    // The state is copied out first: ShowDropTarget clears the target, and the move deletes the
    // dragged node. The drag is then fully closed before the tree changes.
    QTreeWidgetItem* dragged = m_drag.dragged;
    QTreeWidgetItem* target = m_drag.target;
    const bool valid = m_drag.valid;
    const TitleDropMode mode = m_drag.mode;
    m_drag.dragging = false;
    m_drag.dragged = nullptr;
    m_drag.button = Qt::NoButton;
    ShowDropTarget(nullptr);
    SetCursor(m_tree->viewport(), IDC_ARROW);
    if (valid)
        MoveTitleNode(dragged, target, mode);
    else
        MessageBeep();
}

// ---- buttons

void CColumnTitleLayoutDlg::MoveUp()
{
    // The previous sibling goes after the selected node, which stays selected.
    QTreeWidgetItem* node = m_tree->currentItem();
    QTreeWidgetItem* previous = Sibling(node, -1);
    if (!previous) {
        MessageBeep();
        return;
    }
    // With A, B, C and C selected, B is moved after C, giving A, C, B. Only B is replaced by a
    // copy, so the pointer to C stays good.
    MoveTitleNode(previous, node, kTitleDropAfter);
    // MoveTitleNode has just selected the sibling it moved, so the selection is put back.
    SelectNode(node);
}

void CColumnTitleLayoutDlg::MoveDown()
{
    QTreeWidgetItem* node = m_tree->currentItem();
    QTreeWidgetItem* next = Sibling(node, 1);
    if (!next) {
        MessageBeep();
        return;
    }
    // Here the selected node is the one that moves, and MoveTitleNode already selects its copy.
    MoveTitleNode(node, next, kTitleDropAfter);
}

void CColumnTitleLayoutDlg::MoveToParent()
{
    QTreeWidgetItem* node = m_tree->currentItem();
    QTreeWidgetItem* parent = node ? node->parent() : nullptr;
    if (!parent) {
        MessageBeep();
        return;
    }
    // The node leaves its group and lands right behind it, one level up.
    MoveTitleNode(node, parent, kTitleDropAfter);
}

void CColumnTitleLayoutDlg::MoveToChild()
{
    QTreeWidgetItem* node = m_tree->currentItem();
    QTreeWidgetItem* group = nullptr;
    // Searches backwards for the nearest sibling that is a group and passes over plain columns.
    // With G, A, B and B selected, A is skipped and B becomes the last child of G. Groups further
    // down are not considered.
    for (QTreeWidgetItem* at = Sibling(node, -1); at && !group; at = Sibling(at, -1))
        if (CellOf(at) && CellOf(at)->IsGroup())
            group = at;
    if (!group) {
        MessageBeep();
        return;
    }
    // The old node is deleted by the move, so the returned one is used for scrolling. The group is
    // opened so that it can be seen.
    QTreeWidgetItem* moved = MoveTitleNode(node, group, kTitleDropLastChild);
    group->setExpanded(true);
    m_tree->scrollToItem(moved);
}

void CColumnTitleLayoutDlg::ShowAddMenu()
{
    QWidget* button = GetDlgItem(kIdcTitleAdd);
    if (!button)
        return;
    PopupMenu menu;
    for (const AddMenuEntry& entry : kAddMenu)
        menu.AppendMenu(MF_STRING, entry.id, QString::fromUtf16(entry.text));
    menu.SetMenuDefaultItem(kIdmTitleAddGroupCell, false);
    const QPoint at = button->mapToGlobal(button->rect().bottomLeft() + QPoint(0, 1));
    // With TPM_RETURNCMD the chosen id is returned, and 0 means the menu was dismissed. The id
    // goes through Command with BN_CLICKED, as OnCommand turns down other codes.
    const UINT id = TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD, at.x(), at.y(), this);
    if (id != 0)
        Command(int(id), BN_CLICKED);
}

void CColumnTitleLayoutDlg::AddColumn()
{
    CDSColumn* column = KXUndoRedo::InsertColumnWithUndo(m_grid);
    CDSColumnTitleCell* cell = column ? column->GetTitleCell() : nullptr;
    if (!cell) {
        MessageBeep();
        return;
    }
    QTreeWidgetItem* node = MakeNode(cell);
    // The model already holds the new cell, so only a node is added and ApplyTitleTree is not run.
    // The node's place at the end of the top level has to match where the insertion put the cell.
    m_tree->addTopLevelItem(node);
    SelectNode(node);
}

void CColumnTitleLayoutDlg::AddGroupCell()
{
    CDSColumnTitleCell* cell = KXUndoRedo::InsertColumnTitleCellWithUndo(m_grid);
    if (!cell) {
        MessageBeep();
        return;
    }
    QTreeWidgetItem* node = MakeNode(cell);
    m_tree->addTopLevelItem(node);
    SelectNode(node);
}

void CColumnTitleLayoutDlg::RemoveNode()
{
    QTreeWidgetItem* node = m_tree->currentItem();
    CDSColumnTitleCell* cell = CellOf(node);
    if (!cell) {
        MessageBeep();
        return;
    }
    // The edit is ended while the cell still exists.
    if (m_inspector)
        m_inspector->EndEdit(true);
    m_filling = true;
    if (cell->IsGroup()) {
        KXUndoRedo::DeleteColumnTitleCellWithUndo(cell);
        // Its children take its place, in their order.
        while (node->childCount() > 0) {
            // Each child goes directly in front of the group. With A, G(x, y), B, x lands behind A
            // and y behind x, giving A, x, y, G, B before G is deleted. Children left in the node
            // would be deleted with it.
            QTreeWidgetItem* child = node->takeChild(0);
            if (QTreeWidgetItem* previous = Sibling(node, -1))
                InsertNode(previous->parent(), IndexInParent(m_tree, previous) + 1, child);
            else
                InsertNode(node->parent(), 0, child);
        }
    } else {
        // A column's cell is removed by deleting the column it belongs to.
        KXUndoRedo::DeleteColumnWithUndo(cell->GetOwnColumn());
    }
    delete node;
    m_filling = false;
    // Qt has chosen a new current node during the deletion, but its signal was muted, so the node
    // is selected again by hand.
    if (QTreeWidgetItem* current = m_tree->currentItem())
        SelectNode(current);
    else
        SelectionGone();
}

void CColumnTitleLayoutDlg::EditColumns()
{
    if (m_designer)
        DoReportColumnCollection(*m_designer);
    // The column editor may have changed any column, so the tree is built anew from the model, and
    // the selection returns to the first node.
    FillTree();
    if (m_inspector)
        m_inspector->EndEdit(true);
    if (QTreeWidgetItem* current = m_tree->currentItem())
        m_tree->scrollToItem(current);
}

void CColumnTitleLayoutDlg::Close(int id)
{
    if (m_inspector)
        m_inspector->EndEdit(true);
    // A grouping cell added since the last move may have deepened the tree.
    if (CDSColumnTitle* title = m_grid ? m_grid->GetTitle() : nullptr)
        if (CDSColumnTitle::ComputeDepth(title->TopCells(), 0) != title->GetDepth())
            m_grid->RelayoutTitle();
    EndDialog(id);
}

bool CColumnTitleLayoutDlg::OnCommand(int id, int code)
{
    if (code != BN_CLICKED)
        return false;
    const auto refocus = [this] {
        if (m_tree)
            m_tree->setFocus(Qt::OtherFocusReason);
    };
    switch (id) {
    case kIdcTitleUp: MoveUp(); break;
    case kIdcTitleDown: MoveDown(); break;
    case kIdcTitleToParent: MoveToParent(); break;
    case kIdcTitleToChild: MoveToChild(); break;
    case kIdcTitleAdd: ShowAddMenu(); break;
    case kIdmTitleAddColumn: AddColumn(); break;
    case kIdmTitleAddGroupCell: AddGroupCell(); break;
    case kIdcTitleRemove: RemoveNode(); break;
    case kIdcTitleColumns: EditColumns(); break;
    case kIdcTitleHelp: return true;
    case IDOK:
    // Both buttons close in the same way. Changes were applied as they were made, so Cancel takes
    // nothing back; undo does that.
    case IDCANCEL: Close(id); return true;
    default: return false;
    }
    // Focus returns to the tree after a button command, so the keyboard keeps acting on the
    // selected node.
    refocus();
    return true;
}

void EditColumnTitleLayout(CDSDetailGrid* grid)
{
    if (!grid)
        return;
    CColumnTitleLayoutDlg dialog(grid, GetActiveWindow());
    dialog.DoModal();
}

} // namespace KXDesign
