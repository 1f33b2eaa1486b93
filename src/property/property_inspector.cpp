/*
 * Builds and runs a property inspector window: creation makes the optional combo and labels, the
 * toolbar and the grid, resizing stacks them from top to bottom, and destruction removes them so
 * the window can be created again. The inspected objects are held in one list, filled from the
 * host's selection or by SetObjects, and Refresh carries that list into the grid and the combo. A
 * pick in the combo travels the other way, by selecting the object itself. Since the child
 * pointers are null outside the window's life and when an option is off, the methods test them
 * before use.
 */
#include "property/property_inspector.h"

#include "model/report.h"
#include "property/object_list_model.h"
#include "model/selection_set.h"
#include "platform/gdi/gdi.h"
#include "toolkit/kx_combo_box.h"
#include "toolkit/panel_painters.h"
#include "toolkit/resource_strings.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <QToolBar>

namespace KXDesign::KXProperty {

using namespace KXPlatform;

namespace {

constexpr int kToolbarBand = 24;
constexpr int kImageSize = 20;
constexpr int kComboItems = 20;
constexpr int kTitleWeight = 600;

// Renders a vector resource once into a square pixmap, so 493 loads ":/kx/images/bitmap_493.svg".
// The transparent fill comes first because a new QPixmap holds undefined pixels, and the painter
// ends before the pixmap is handed to the icon.
QIcon ToolbarImage(int bitmap)
{
    QSvgRenderer renderer(QStringLiteral(":/kx/images/bitmap_%1.svg").arg(bitmap));
    QPixmap pixmap(kImageSize, kImageSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    painter.end();
    return QIcon(pixmap);
}

QFont TitleFont()
{
    QFont font = KXReuse::UIFontAsQFont();
    font.setWeight(QFont::Weight(kTitleWeight));
    return font;
}

} // namespace

CPropertyInspector::CPropertyInspector(IDesignHost* host, CPropertyInspectorSite* site, CPropertyCatalog* catalog)
    : m_host(host), m_site(site), m_grid(this, catalog)
{
}

CPropertyInspector::~CPropertyInspector()
{
    // Once the base destructor runs, virtual calls no longer reach this class, so the window has
    // to go here, while OnDestroy and the members it uses still exist.
    if (IsWindow())
        DestroyWindow();
}

void CPropertyInspector::SetOptions(bool objectCombo, bool description, bool observe, bool clientEdge)
{
    // These flags are only stored; OnCreate acts on them. OnSize also reads the description flag,
    // so changing it while the window exists would move the grid's lower edge without adding or
    // removing the labels.
    m_showCombo = objectCombo;
    m_showDescription = description;
    m_observe = observe;
    m_clientEdge = clientEdge;
}

void CPropertyInspector::OnCreate()
{
    setFocusPolicy(Qt::NoFocus);
    if (m_showCombo) {
        m_combo = new QComboBox(this);
        m_objectList = new CObjectListModel(m_combo);
        m_combo->setModel(m_objectList);
        // The model is the context object, so the connection ends with it and the captured pointer
        // cannot outlive it. Unlike the activated handler below, this one also runs when code
        // changes the current row.
        QObject::connect(m_combo, &QComboBox::currentIndexChanged, m_objectList,
                         [list = m_objectList](int row) { list->KeepTextOf(row); });
        m_combo->setFont(KXReuse::UIFontAsQFont());
        m_combo->setProperty("kx_dlg_id", kInspectorComboId);
        m_combo->setMaxVisibleItems(kComboItems);
        m_combo->setFocusPolicy(Qt::StrongFocus);
        // Qt emits activated only for a user's choice, so the setCurrentIndex calls in this class
        // do not select design objects through it.
        QObject::connect(m_combo, &QComboBox::activated, this, [this](int index) { OnObjectComboChanged(index); });
        m_combo->show();
    }
    m_toolbar = new QToolBar(this);
    m_toolbar->setProperty("kx_dlg_id", kInspectorToolbarId);
    m_toolbar->setIconSize(QSize(kImageSize, kImageSize));
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    auto* group = new QActionGroup(m_toolbar);
    group->setExclusive(true);
    m_byCategory = m_toolbar->addAction(ToolbarImage(493), KXReuse::GetResString(kCmdSortByCategory));
    m_alphabetical = m_toolbar->addAction(ToolbarImage(494), KXReuse::GetResString(kCmdSortAlphabetical));
    for (QAction* action : {m_byCategory, m_alphabetical}) {
        action->setCheckable(true);
        group->addAction(action);
    }
    m_byCategory->setChecked(true);
    // QAction emits triggered on user activation but not from setChecked, which is why OnCommand
    // can set the check marks again without calling itself.
    QObject::connect(m_byCategory, &QAction::triggered, this, [this] { OnCommand(kCmdSortByCategory); });
    QObject::connect(m_alphabetical, &QAction::triggered, this, [this] { OnCommand(kCmdSortAlphabetical); });
    m_toolbar->show();
    // The rectangle is empty because OnSize places the grid together with the other children.
    m_grid.Create(this, QRect());
    if (m_showDescription) {
        m_title = new QLabel(this);
        m_title->setFont(TitleFont());
        m_title->setTextFormat(Qt::PlainText);
        m_description = new QLabel(this);
        m_description->setFont(KXReuse::UIFontAsQFont());
        m_description->setTextFormat(Qt::PlainText);
        m_description->setWordWrap(true);
        m_description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        m_title->show();
        m_description->show();
    }
    // Registration waits until the children exist, since a notification refreshes the grid and the
    // combo at once. m_observing records that it took place, so that OnDestroy removes only an
    // observer that was added.
    if (m_observe && m_host) {
        m_host->AddObserver(this, kAllChanges);
        m_observing = true;
    }
    ShowDescription(nullptr);
}

void CPropertyInspector::OnDestroy()
{
    // Notifications stop before anything is torn down; otherwise one could reach a grid or combo
    // that is already going away.
    if (m_observing && m_host)
        m_host->RemoveObserver(this);
    m_observing = false;
    m_grid.ClearCurrentRow();
    if (m_grid.IsWindow())
        m_grid.DestroyWindow();
    // A later creation makes them again with the options of that time.
    delete m_combo;
    delete m_toolbar;
    delete m_title;
    delete m_description;
    // The list model is a child of the combo and the two actions are children of the toolbar, so
    // they are already deleted and only their pointers need clearing. The nulls matter because the
    // inspector can outlive its window and its methods still be called.
    m_combo = nullptr;
    m_objectList = nullptr;
    m_toolbar = nullptr;
    m_byCategory = nullptr;
    m_alphabetical = nullptr;
    m_title = nullptr;
    m_description = nullptr;
}

void CPropertyInspector::OnSize(UINT cx, UINT cy)
{
    // With w 300, h 400, a combo hint of 22 and a title font height of 16, the combo spans 4 to
    // 26, the toolbar 26 to 50, and the grid 52 to 344. The title then starts at 352 and the
    // description at 368 with height 28. Without a combo the grid starts at 26.
    const int w = int(cx);
    const int h = int(cy);
    int top = 0;
    int toolbarHeight = kToolbarBand;
    if (m_combo) {
        m_combo->setGeometry(0, 4, w, m_combo->sizeHint().height());
        // QRect::bottom() is top plus height minus one, so one is added to get the first free row.
        top = m_combo->geometry().bottom() + 1;
        m_combo->update();
    }
    if (m_toolbar) {
        m_toolbar->setGeometry(0, top, w, toolbarHeight);
    }
    const int gridTop = top + toolbarHeight + 2;
    if (m_title && m_description) {
        const int titleHeight = QFontMetrics(TitleFont()).height() + 2;
        m_title->setGeometry(2, h - 48, std::max(0, w - 4), titleHeight);
        const int descriptionTop = h - 48 + titleHeight - 2;
        m_description->setGeometry(2, descriptionTop, std::max(0, w - 4), std::max(0, h - 4 - descriptionTop));
    }
    const int gridBottom = h - (m_showDescription ? kDescriptionPanelHeight : 0);
    // A window too short for all the bands gives the grid height zero instead of a negative one.
    m_grid.setGeometry(0, gridTop, w, std::max(0, gridBottom - gridTop));
}

void CPropertyInspector::OnPaint(HDC__* dc)
{
    const RECT client{0, 0, width(), height()};
    KXReuse::FillPanelColorRect(dc, client);
    if (m_grid.IsWindow()) {
        // The frame lies two pixels outside the grid, in the gap OnSize leaves under the toolbar.
        // Left plus width is used because a RECT excludes its right and bottom edges while
        // QRect::right() names the last pixel inside.
        const QRect g = m_grid.geometry();
        RECT frame{g.left() - 2, g.top() - 2, g.left() + g.width() + 2, g.top() + g.height() + 2};
        DrawEdge(dc, &frame, BDR_SUNKENOUTER, BF_RECT | BF_FLAT);
    }
    if (m_title) {
        // One frame encloses both labels: it starts at the title's corner but runs to the window's
        // edges, not the title's.
        const QRect t = m_title->geometry();
        RECT frame{t.left() - 1, t.top() - 1, width() - 1, height() - 2};
        DrawEdge(dc, &frame, BDR_SUNKENOUTER, BF_RECT | BF_FLAT);
    }
}

void CPropertyInspector::contextMenuEvent(QContextMenuEvent* event)
{
    // Accepting first keeps Qt from passing the event on to the parent widget, even when there is
    // no site.
    event->accept();
    if (!m_site)
        return;
    // A layout-only host suppresses the menu but not the event fired below. Without a host the
    // menu is shown.
    if (!m_host || !m_host->OnlyLayout())
        m_site->ShowContextMenu(event->globalPos().x(), event->globalPos().y());
    m_site->FireInspectorContextMenu();
}

// --- notifications ------------------------------------------------------------

void CPropertyInspector::OnSelectionChanged()
{
    CSelectionSet* selection = m_host ? m_host->GetSelectionSet() : nullptr;
    // Without a host or a selection set the list becomes empty, so the grid and combo do not keep
    // showing earlier objects.
    m_objects = selection ? selection->Objects() : InspectedObjects();
    Refresh();
}

void CPropertyInspector::OnPropertyValuesChanged() { m_grid.ReloadValues(false); }

void CPropertyInspector::OnPropertyListChanged() { Refresh(); }

void CPropertyInspector::OnReportLayoutRebuilt()
{
    // The combo is refilled before the selection is read again, so that the Refresh at the end can
    // find rows for the newly selected objects.
    FillObjectCombo();
    m_grid.ResetCachedClassCode();
    OnSelectionChanged();
}

void CPropertyInspector::OnChildObjectsChanged() { FillObjectCombo(); }

void CPropertyInspector::OnObjectNameChanged()
{
    CDSObject* object = m_host ? m_host->GetLastChangedObject() : nullptr;
    if (!m_combo || !object)
        return;
    const int index = FindComboItem(object);
    if (index < 0)
        return;
    // This has to be read before the removal, which changes the current index. The renamed object
    // is added again at the end: if row 2 of five was current, row 4 becomes current.
    const bool wasSelected = m_combo->currentIndex() == index;
    // The counter nests: AddObjectToList raises and lowers it again inside this block, and a plain
    // flag would already be cleared when setCurrentIndex runs.
    ++m_fillingCombo;
    m_combo->removeItem(index);
    AddObjectToList(object);
    if (wasSelected)
        m_combo->setCurrentIndex(m_combo->count() - 1);
    --m_fillingCombo;
}

void CPropertyInspector::Refresh()
{
    // Entries come before values, because the reload needs to know whether the rows were rebuilt.
    const bool rebuilt = m_grid.RefreshEntries();
    m_grid.ReloadValues(rebuilt);
    SelectComboItemOfObjects();
}

void CPropertyInspector::SetObjects(const InspectedObjects& objects)
{
    m_objects = objects;
    Refresh();
}

// --- object combo ---------------------------------------------------------------

void CPropertyInspector::AddObjectToList(CDSObject* object)
{
    if (!m_combo || !object)
        return;
    ++m_fillingCombo;
    m_objectList->Append(object);
    --m_fillingCombo;
}

void CPropertyInspector::ClearObjectList()
{
    if (!m_combo)
        return;
    ++m_fillingCombo;
    m_objectList->Clear();
    --m_fillingCombo;
}

int CPropertyInspector::FindComboItem(const CDSObject* object) const
{
    return m_objectList ? m_objectList->RowOf(object) : -1;
}

void CPropertyInspector::FillObjectCombo()
{
    if (!m_combo)
        return;
    ++m_fillingCombo;
    m_objectList->Clear();
    // The report adds itself and all its objects through the designer.
    if (CDSReport* report = m_host ? m_host->GetReport() : nullptr) {
        report->AddSelfToObjectList();
        report->AddChildrenToObjectList();
    }
    --m_fillingCombo;
    // Clearing the model loses the current row, so it is set again from m_objects once the items
    // are back.
    SelectComboItemOfObjects();
}

void CPropertyInspector::SelectComboItemOfObjects()
{
    if (!m_combo)
        return;
    ++m_fillingCombo;
    // An empty or multiple selection shows no current item, and so does a single object missing
    // from the list, for which FindComboItem returns -1.
    m_combo->setCurrentIndex(m_objects.size() == 1 ? FindComboItem(m_objects.front()) : -1);
    --m_fillingCombo;
}

void CPropertyInspector::OnObjectComboChanged(int index)
{
    // Changes made while the list is being filled must not select anything in the design.
    // m_objects is left alone here; only OnSelectionChanged and SetObjects replace it.
    if (m_fillingCombo || !m_combo || index < 0)
        return;
    if (CDSObject* object = m_objectList->ObjectAt(index))
        object->Select(false);
}

// --- commands, focus, description -------------------------------------------------

void CPropertyInspector::OnCommand(UINT id)
{
    if (id == kCmdSortByCategory)
        m_grid.SetSortMode(kSortByCategory);
    else if (id == kCmdSortAlphabetical)
        m_grid.SetSortMode(kSortAlphabetical);
    // The checks follow the mode the grid reports, not the id, so an unknown command leaves the
    // buttons matching the current order.
    if (m_byCategory)
        m_byCategory->setChecked(m_grid.GetSortMode() == kSortByCategory);
    if (m_alphabetical)
        m_alphabetical->setChecked(m_grid.GetSortMode() == kSortAlphabetical);
}

void CPropertyInspector::FocusFromGrid(bool shift)
{
    // Tab goes to the combo, or to the toolbar when there is no combo; Shift+Tab goes to the
    // toolbar.
    if (m_combo && !shift)
        m_combo->setFocus(Qt::TabFocusReason);
    else if (m_toolbar)
        m_toolbar->setFocus(Qt::TabFocusReason);
}

bool CPropertyInspector::EndEdit(bool commit)
{
    if (!IsWindow())
        return true;
    return m_grid.EndEdit(commit);
}

void CPropertyInspector::ShowDescription(CPropertyBase* property)
{
    if (!m_title || !m_description)
        return;
    // A property without a positive description id blanks the title too, not just the text below
    // it.
    if (!property || property->GetDescriptionId() <= 0) {
        m_title->clear();
        m_description->clear();
        return;
    }
    const bool native = IsNativeUI();
    const QString english = property->GetDisplayName(false);
    // In the native interface the English name follows in brackets: "Breite" and "Width" give
    // "Breite(Width)".
    m_title->setText(native ? property->GetDisplayName(true) + QLatin1Char('(') + english + QLatin1Char(')') : english);
    m_description->setText(KXReuse::GetResString(UINT(property->GetDescriptionId())));
}

} // namespace KXDesign::KXProperty
