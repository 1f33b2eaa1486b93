/*
 * Shows the design objects in a tree, keeps it in step with the controller's notifications and
 * turns user input on it into selection, deletion and drags. The tree's events come in through an
 * event filter: focus and keys from the tree itself, mouse events from its viewport. A drag runs
 * from OnTreeMouse through BeginDrag and DragTo to EndDrag, and the band container decides whether
 * the object may be dropped. While m_filling is above zero, changes of the current item select
 * nothing.
 */
#include "workspace/explorer_wnd.h"

#include "model/explorer_item.h"
#include "model/object.h"
#include "model/report.h"
#include "platform/win/cursors.h"
#include "platform/win/posted_message.h"
#include "platform/win/system_metrics.h"
#include "workspace/band_container_wnd.h"
#include "workspace/kx_designer.h"

#include "kx/designer_enums.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <cstdlib>

namespace KXDesign {

namespace {

constexpr int kImageSize = 16;
constexpr int kImageBitmaps[] = {201, 202, 203, 212, 213, 214};

QIcon RenderImage(int bitmap)
{
    QSvgRenderer renderer(QStringLiteral(":/kx/images/bitmap_%1.svg").arg(bitmap));
    QPixmap pixmap(kImageSize, kImageSize);
    // A new pixmap has undefined content, so it is cleared before the image is drawn over it.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    // The painter must let go of the pixmap before the icon takes it.
    painter.end();
    return QIcon(pixmap);
}

} // namespace

CExplorerWnd::CExplorerWnd(CKXDesigner* designer) : m_designer(designer) {}

CExplorerWnd::~CExplorerWnd()
{
    // Done here because an override in this class can no longer be reached once the base
    // destructor runs.
    if (IsWindow())
        DestroyWindow();
}

const QVector<QIcon>& CExplorerWnd::Images()
{
    // Rendered on the first call and then kept unchanged for the whole run, which lets ApplyImages
    // hand out pointers into the list.
    static const QVector<QIcon> images = [] {
        QVector<QIcon> list;
        for (int bitmap : kImageBitmaps)
            list.push_back(RenderImage(bitmap));
        return list;
    }();
    return images;
}

// Nodes know their object, while plain items carry it as a void pointer in a data role. That
// pointer must have been stored as a CDSObject*, because the cast back is unchecked. A plain item
// without the data gives null.
CDSObject* CExplorerWnd::ObjectOf(const QTreeWidgetItem* item)
{
    if (const CExplorerItem* node = CExplorerItem::Of(item))
        return node->Object();
    return item ? static_cast<CDSObject*>(item->data(0, kExplorerObjectRole).value<void*>()) : nullptr;
}

QTreeWidgetItem* CExplorerWnd::FindItem(const CDSObject* object) const
{
    // A null object is refused because it would match the first item that has no object.
    if (!m_tree || !object)
        return nullptr;
    // Pre-order: an item, then its children, then its following siblings.
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        if (ObjectOf(*it) == object)
            return *it;
    return nullptr;
}

void CExplorerWnd::ApplyImages(QTreeWidgetItem* root)
{
    if (!root)
        return;
    const QVector<QIcon>& images = Images();
    CExplorerItem* node = CExplorerItem::Of(root);
    // A plain item without the role reads as 0 and so gets the first image.
    const int index = node ? node->ImageIndex() : root->data(0, kExplorerImageRole).toInt();
    // With six images the indexes 0 to 5 are valid; for another value the item keeps its icon, and
    // its children are still visited.
    if (index >= 0 && index < images.size()) {
        // The nodes share the table's icons instead of holding copies.
        if (node)
            node->SetImage(&images[index]);
        else
            root->setIcon(0, images[index]);
    }
    for (int i = 0; i < root->childCount(); ++i)
        ApplyImages(root->child(i));
}

void CExplorerWnd::OnCreate()
{
    m_tree = new QTreeWidget(this);
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    m_tree->setRootIsDecorated(true);
    m_tree->setIconSize(QSize(kImageSize, kImageSize));
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    m_tree->setGeometry(rect());
    m_tree->show();
    m_tree->installEventFilter(this);
    // The viewport is a widget of its own and receives the mouse events, so it needs the filter as
    // well.
    m_tree->viewport()->installEventFilter(this);
    QObject::connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] { OnTreeSelectionChanged(); });
    // The signal reports the position in viewport coordinates, so it is the viewport that maps it
    // to the screen.
    QObject::connect(m_tree, &QTreeWidget::customContextMenuRequested, this,
                     [this](const QPoint& at) { OnTreeContextMenu(m_tree->viewport()->mapToGlobal(at)); });
    KXPlatform::SetMessageHandler(this, [this](UINT message, KXPlatform::WPARAM, KXPlatform::LPARAM) {
        if (message == kMessageExplorerRepaint) {
            if (m_tree)
                m_tree->viewport()->update();
            update();
        }
        return KXPlatform::LRESULT(0);
    });
    if (m_designer) {
        m_designer->SetExplorerTree(m_tree);
        // Registered last, so that the tree exists before a notification can come in.
        if (CDesignController* controller = m_designer->GetController())
            controller->AddObserver(this, kAllChanges);
    }
}

void CExplorerWnd::OnDestroy()
{
    // The drag ends while the tree still exists, because EndDrag resets the cursor on its
    // viewport.
    if (m_dragging)
        EndDrag(QPoint(), false);
    if (m_designer) {
        if (CDesignController* controller = m_designer->GetController())
            controller->RemoveObserver(this);
        // Cleared only if the designer still refers to this tree; another one set in the meantime
        // stays.
        if (m_designer->ExplorerTree() == m_tree)
            m_designer->SetExplorerTree(nullptr);
    }
    KXPlatform::SetMessageHandler(this, {});
    delete m_tree;
    m_tree = nullptr;
}

void CExplorerWnd::OnSize(UINT cx, UINT cy)
{
    if (m_tree)
        m_tree->setGeometry(0, 0, int(cx), int(cy));
    // Posted rather than done at once, so the repaint follows the resize through the handler set
    // in OnCreate.
    KXPlatform::PostMessage(this, kMessageExplorerRepaint, 0, 0);
}

// Notifications.

void CExplorerWnd::OnReportLayoutRebuilt()
{
    if (!m_tree)
        return;
    // A counter rather than a flag, so that nested fills keep the selection blocked until the
    // outermost one ends.
    ++m_filling;
    m_tree->clear();
    if (CDSReport* report = m_designer ? m_designer->GetReport() : nullptr) {
        report->BuildExplorerTree();
        for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
            ApplyImages(m_tree->topLevelItem(i));
    }
    --m_filling;
}

void CExplorerWnd::OnChildObjectsChanged()
{
    CDesignController* controller = m_designer ? m_designer->GetController() : nullptr;
    CDSObject* object = controller ? controller->GetLastChangedObject() : nullptr;
    // FindItem returns null for a null object, so once an item is found the object can be used
    // without a test of its own.
    QTreeWidgetItem* item = FindItem(object);
    if (!item)
        return;
    ++m_filling;
    // takeChildren only detaches the items and passes their ownership to the caller, so they are
    // deleted here. The item itself stays, and with it its place in the tree.
    qDeleteAll(item->takeChildren());
    object->AddChildrenToExplorer(item);
    ApplyImages(item);
    --m_filling;
}

void CExplorerWnd::OnObjectNameChanged()
{
    CDesignController* controller = m_designer ? m_designer->GetController() : nullptr;
    CDSObject* object = controller ? controller->GetLastChangedObject() : nullptr;
    if (QTreeWidgetItem* item = FindItem(object))
        item->setText(0, object->GetDisplayName());
}

// Selection, keys and the context menu.

void CExplorerWnd::OnTreeSelectionChanged()
{
    // The current item also changes while the tree is cleared and refilled, and those changes must
    // not alter the user's selection.
    if (m_filling == 0)
        SelectObjectOfItem(m_tree->currentItem());
}

void CExplorerWnd::SelectObjectOfItem(QTreeWidgetItem* item)
{
    if (CDSObject* object = ObjectOf(item))
        object->Select(false);
}

void CExplorerWnd::OnTreeContextMenu(const QPoint& global)
{
    if (!m_designer)
        return;
    // In layout-only mode the controller's menu is left out, but the event still fires.
    if (!m_designer->OnlyLayout())
        if (CDesignController* controller = m_designer->GetController())
            controller->ShowContextMenu(global.x(), global.y());
    m_designer->FireExplorerContextMenu();
}

// Returning true stops an event here, and false lets the tree handle it as usual. Only Delete and
// the mouse events of a running drag are stopped.
bool CExplorerWnd::eventFilter(QObject* watched, QEvent* event)
{
    if (m_tree && watched == m_tree) {
        switch (event->type()) {
        case QEvent::FocusIn:
            // Coming back to the tree does not change its current item, so no signal arrives and
            // the object is selected from here.
            if (m_filling == 0)
                SelectObjectOfItem(m_tree->currentItem());
            break;
        case QEvent::FocusOut:
            // A drag cannot go on once the focus is lost, so it is cancelled without a drop or a
            // beep.
            if (m_dragging)
                EndDrag(QPoint(), false);
            break;
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
                if (m_designer && m_designer->GetController())
                    m_designer->GetController()->DoAction(kxdaEditDelete);
                return true;
            }
            break;
        default: break;
        }
        return false;
    }
    if (m_tree && watched == m_tree->viewport())
        return OnTreeMouse(event);
    return false;
}

// Dragging onto the layout.

bool CExplorerWnd::OnTreeMouse(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton || mouse->button() == Qt::RightButton) {
            m_pressed = true;
            m_pressPoint = mouse->position().toPoint();
            // Null when the press hits empty space; BeginDrag then finds no object and starts
            // nothing. The press itself goes on to the tree, which still moves its current item.
            m_pressedItem = m_tree->itemAt(m_pressPoint);
        }
        return false;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (m_dragging) {
            DragTo(mouse->globalPosition().toPoint());
            return true;
        }
        if (m_pressed && (mouse->buttons() & (Qt::LeftButton | Qt::RightButton))) {
            // The drag starts once the cursor leaves the drag rectangle around the press.
            const QPoint delta = mouse->position().toPoint() - m_pressPoint;
            const int cx = KXPlatform::GetSystemMetrics(KXPlatform::SM_CXDRAG) / 2;
            const int cy = KXPlatform::GetSystemMetrics(KXPlatform::SM_CYDRAG) / 2;
            // With a drag width of 4 the half is 2, so a move of 2 pixels to either side is still
            // a click and 3 starts the drag.
            if (std::abs(delta.x()) > cx || std::abs(delta.y()) > cy) {
                // Cleared before the attempt, so an item that cannot be dragged is tried once per
                // press and not again on each move.
                m_pressed = false;
                BeginDrag(m_pressedItem);
                if (m_dragging) {
                    DragTo(mouse->globalPosition().toPoint());
                    return true;
                }
            }
        }
        return false;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        m_pressed = false;
        if (m_dragging && (mouse->button() == Qt::LeftButton || mouse->button() == Qt::RightButton)) {
            EndDrag(mouse->globalPosition().toPoint(), true);
            return true;
        }
        return false;
    }
    default: return false;
    }
}

void CExplorerWnd::BeginDrag(QTreeWidgetItem* item)
{
    if (!m_designer || m_designer->OnlyLayout())
        return;
    CDSObject* object = ObjectOf(item);
    // Objects without a drag kind stay put, and m_dragging remains false, which tells OnTreeMouse
    // to pass the move on.
    if (!object || object->GetDragKind() == kDragNone)
        return;
    m_dragged = object;
    m_dragging = true;
    m_dropAccepted = false;
    m_tree->viewport()->update();
}

namespace {

// Gives null if a link in the chain is missing or the site's window is of another type. The
// container is looked up for each call and not kept between moves.
CBandContainerWnd* BandContainerOf(CKXDesigner* designer)
{
    CDesignController* controller = designer ? designer->GetController() : nullptr;
    IDesignControllerSite* site = controller ? controller->GetSite() : nullptr;
    return site ? dynamic_cast<CBandContainerWnd*>(site->GetBandContainerWindow()) : nullptr;
}

} // namespace

void CExplorerWnd::DragTo(const QPoint& global)
{
    CBandContainerWnd* container = BandContainerOf(m_designer);
    // Called with true, the container only answers whether it would take the object here. EndDrag
    // relies on the answer to the last move and makes the same call with false to carry out the
    // drop.
    m_dropAccepted = container && container->DropExplorerObject(m_dragged, global.x(), global.y(), true);
    KXPlatform::SetCursor(m_tree->viewport(), m_dropAccepted ? KXPlatform::IDC_ARROW : KXPlatform::IDC_NO);
}

void CExplorerWnd::EndDrag(const QPoint& global, bool drop)
{
    // The drag state is copied and cleared before the drop, so that a focus loss or notification
    // caused by the drop finds no drag running and cannot end it a second time.
    CDSObject* object = m_dragged;
    const bool accepted = drop && m_dropAccepted;
    m_dragging = false;
    m_dropAccepted = false;
    m_dragged = nullptr;
    if (m_tree)
        KXPlatform::SetCursor(m_tree->viewport(), KXPlatform::IDC_ARROW);
    // A cancelled drag ends silently; the beep is for a release where the object was not accepted.
    if (!drop)
        return;
    if (accepted) {
        if (CBandContainerWnd* container = BandContainerOf(m_designer))
            container->DropExplorerObject(object, global.x(), global.y(), false);
    } else {
        QApplication::beep();
    }
}

} // namespace KXDesign
