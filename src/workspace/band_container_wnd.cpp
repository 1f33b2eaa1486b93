/*
 * Stacks a report's bands in one container widget and lets the user drag section edges and page
 * margins, with a toolbar and column ruler for the detail grid. BuildBandList collects raw band
 * pointers from the report into m_bands and makes the section windows; RelayoutBands then
 * positions everything, either as a plain stack or as a printed page. Painting, hit testing and
 * dropping read the positions it leaves behind, such as m_detailGridTop and m_columnRulerTop. A
 * drag runs from button down through mouse moves to button up, carried by m_resizingBand or
 * m_trackingMargin and the feedback line at m_trackLinePos, and the report changes only on
 * release. The band pointers are not owned here, so DestroyBandWindows has to drop them before the
 * report's bands go away.
 */
#include "workspace/band_container_wnd.h"
#include "workspace/detail_column_ruler_wnd.h"

#include "editing/column_insertion.h"
#include "editing/structure_actions.h"
#include "editing/undo_manager.h"
#include "model/band_cell.h"
#include "model/band_object.h"
#include "model/column.h"
#include "model/column_content.h"
#include "model/column_content_cell.h"
#include "model/column_title.h"
#include "model/column_title_cell.h"
#include "model/control.h"
#include "model/detail_grid.h"
#include "model/group.h"
#include "model/group_footer.h"
#include "model/group_header.h"
#include "model/report.h"
#include "model/section.h"
#include "platform/gdi/gdi.h"
#include "platform/win/cursors.h"
#include "platform/win/feedback_overlay.h"
#include "toolkit/module_state.h"
#include "toolkit/panel_painters.h"
#include "toolkit/pictures.h"
#include "workspace/design_controller.h"
#include "workspace/detail_grid_tool_bar.h"
#include "workspace/drag_tracker.h"
#include "workspace/kx_designer.h"
#include "workspace/layout_panel_wnd.h"

#include "kx/designer_enums.h"

#include <QLabel>

#include <algorithm>
#include <memory>

namespace KXDesign {

using namespace KXPlatform;

// The container registers itself as the view host in OnCreate and withdraws in OnDestroy, so the
// result is null outside that span, for a null designer, and when the host is of another type.
IBandContainer* FindBandContainer(const CKXDesigner* designer)
{
    return designer ? dynamic_cast<IBandContainer*>(designer->ViewHost()) : nullptr;
}

namespace {

// HasSectionWindow is asked before the cast, so a band that reports no section window gives null
// whatever its type. A null band is accepted, which lets the loops over m_bands use this as their
// filter.
CDSSection* AsSection(CDSBandObject* band)
{
    return band && band->HasSectionWindow() ? dynamic_cast<CDSSection*>(band) : nullptr;
}

// The walk starts at the object itself, so an object counts as owned by itself. RelayoutBands
// relies on this to include the grid's own band in the grid's extent.
bool IsOwnedBy(const CDSObject* object, const CDSObject* owner)
{
    for (const CDSObject* at = object; at; at = at->GetOwner())
        if (at == owner)
            return true;
    return false;
}

// Zones are kHitZoneWidth wide, centred on the edge.
bool InZone(int value, int edge) { return value >= edge - kHitZoneWidth / 2 && value < edge + kHitZoneWidth / 2; }

// The grid's top border in pixels: at least 1 while shown.
int32_t TopBorderPixels(const CDSDetailGrid& grid)
{
    if ((grid.GetBorderStyles() & kBorderTop) == 0)
        return 0;
    // Adding 0.5 and truncating rounds to the nearest pixel: 1.5 gives 2, while 0.3 gives 0 and is
    // raised to 1.
    return std::max(1, int(grid.GetBorderWidth() + 0.5f));
}

// Null when the entry is not a CDSGroup, so callers test the result before asking for a header or
// footer.
CDSGroup* GroupAt(const CDSDetailGrid& grid, int index) { return dynamic_cast<CDSGroup*>(grid.GetGroup(index)); }

} // namespace

// The tooltip and the toolbar are not made here but in OnCreate, so methods that can run earlier
// test those pointers for null.
CBandContainerWnd::CBandContainerWnd(CKXDesigner* designer, CLayoutPanelWnd* panel)
    : m_designer(designer), m_panel(panel)
{
    setFocusPolicy(Qt::StrongFocus);
    m_autoScrollTimer.setSingleShot(false);
    // Passing this as the context object makes Qt drop the connection when the container is
    // destroyed, so the lambda cannot run on a dead object.
    QObject::connect(&m_autoScrollTimer, &QTimer::timeout, this, [this] { OnAutoScrollTimer(); });
}

CBandContainerWnd::~CBandContainerWnd()
{
    // The host is cleared only if it is still this container; another one may have registered
    // since, and its entry must stay.
    if (m_designer && m_designer->ViewHost() == this)
        m_designer->SetViewHost(nullptr);
    m_autoScrollTimer.stop();
    delete m_tooltip;
    // Gone before this object: a typed column number is dropped, not applied.
    if (m_columnBox)
        m_columnBox->setModified(false);
    delete m_toolbar;
}

void CBandContainerWnd::OnCreate()
{
    // The tooltip has no parent widget, so Qt does not delete it with the container; the
    // destructor does.
    m_tooltip = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
    // Without this the tooltip would take the mouse events meant for the control beneath it.
    m_tooltip->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_tooltip->setMargin(2);
    CreateDetailGridToolbar();
    if (m_designer)
        m_designer->SetViewHost(this);
}

void CBandContainerWnd::CreateDetailGridToolbar()
{
    // The toolbar reports back through two callbacks: button commands go to OnToolbarCommand, a
    // column number entered in its box goes to GoToColumn. Both capture this, so the toolbar must
    // not outlive the container.
    m_toolbar = new CDetailGridToolBar(
        this, [this](UINT command) { OnToolbarCommand(command); }, [this](int index) { GoToColumn(index); });
    m_columnBox = m_toolbar->GetColumnBox();
    // It stays hidden until PlaceDetailGridToolbar has a position for it and finds it wanted.
    m_toolbar->hide();
    UpdateDBButton();
}

// Looked up afresh on each call, so a replaced report or grid is noticed. Null without a designer,
// a report or a detail grid, and callers have to check.
CDSDetailGrid* CBandContainerWnd::Grid() const
{
    CDSReport* report = Report();
    return report ? dynamic_cast<CDSDetailGrid*>(report->DetailGrid()) : nullptr;
}

void CBandContainerWnd::OnDestroy()
{
    // The drag is ended first, while the section that m_resizingBand points to and the panel are
    // still there.
    CancelTracking();
    CancelObjectTooltip();
    DestroyBandWindows();
    if (m_designer && m_designer->ViewHost() == this)
        m_designer->SetViewHost(nullptr);
}

bool CBandContainerWnd::IsPageView() const { return m_designer && m_designer->ViewMode() == kViewModePage; }

uint32_t CBandContainerWnd::Options() const { return m_designer ? m_designer->GetOptionBits() : 0; }

CDSReport* CBandContainerWnd::Report() const { return m_designer ? m_designer->GetReport() : nullptr; }

// ---- the band list

void CBandContainerWnd::BuildBandList()
{
    // The order of the list is the order from top to bottom in the plain view, and also the order
    // SelectNextBand steps through and hit tests search. The dynamic_cast in append skips a null
    // object, so optional parts need no check of their own.
    m_bands.clear();
    CDSReport* report = Report();
    if (report == nullptr)
        return;
    auto append = [this](CDSObject* object) {
        if (auto* band = dynamic_cast<CDSBandObject*>(object))
            m_bands.push_back(band);
    };
    append(report->PageHeader());
    for (const auto& header : report->ReportHeaders())
        append(header.get());
    if (CDSDetailGrid* grid = Grid()) {
        // The strip holds the toolbar.
        if (m_toolbar)
            grid->SetTitleHeight(m_toolbar->height() + kDetailGridTitleExtra);
        // The grid comes right before the parts it owns. RelayoutBands recognises this entry to
        // note where the grid starts.
        append(grid);
        append(grid->GetTitle());
        for (int i = 0; i < grid->GetGroupCount(); ++i)
            if (CDSGroup* group = GroupAt(*grid, i))
                append(group->GetHeader());
        append(grid->GetContent());
        // Footers run backwards so that groups nest around the content: two groups give header 0,
        // header 1, content, footer 1, footer 0.
        for (int i = grid->GetGroupCount() - 1; i >= 0; --i)
            if (CDSGroup* group = GroupAt(*grid, i))
                append(group->GetFooter());
    }
    for (const auto& footer : report->ReportFooters())
        append(footer.get());
    append(report->PageFooter());
    append(report->FloatSection());
    // Sections that already have a window keep it, so building the list again does not create a
    // second one.
    for (CDSBandObject* band : m_bands)
        if (CDSSection* section = AsSection(band); section && !section->IsWindow())
            section->CreateSectionWindow(this);
    // A second pass, so that each section has its window before the first layout is computed.
    for (CDSBandObject* band : m_bands)
        if (CDSSection* section = AsSection(band))
            section->UpdateLayout();
    CDetailColumnRulerWnd* ruler = nullptr;
    if (CDSDetailGrid* grid = Grid(); grid && IsWindow()) {
        // A ruler left on the grid by an earlier build is reused; a new one is made only when
        // there is none and the container has a window.
        ruler = dynamic_cast<CDetailColumnRulerWnd*>(grid->GetColumnRuler());
        if (!ruler) {
            ruler = new CDetailColumnRulerWnd(m_designer);
            ruler->Create(this, QRect());
            grid->SetColumnRuler(ruler);
        }
    }
    UpdateDBButton();
    // The relayout sets the container's width and m_columnRulerTop, which GetColumnRulerStrip
    // reads, so the ruler is recomputed only afterwards.
    RelayoutBands();
    if (ruler)
        ruler->Recompute();
}

void CBandContainerWnd::RebuildBandWindows()
{
    // Destroying first clears the grid's ruler pointer and the band list, so the build starts from
    // nothing.
    DestroyBandWindows();
    BuildBandList();
}

// Ends a running drag, then removes the ruler and the section windows and forgets the bands. The
// report's objects themselves are not deleted.
void CBandContainerWnd::DestroyBandWindows()
{
    CancelTracking();
    if (CDSDetailGrid* grid = Grid()) {
        if (auto* ruler = dynamic_cast<CDetailColumnRulerWnd*>(grid->GetColumnRuler()))
            ruler->DestroyWindow();
        // The grid must not keep a pointer to the destroyed ruler, or BuildBandList would take it
        // for a usable one.
        grid->SetColumnRuler(nullptr);
    }
    if (IsWindow())
        for (CDSBandObject* band : m_bands)
            if (CDSSection* section = AsSection(band))
                section->DestroySectionWindow();
    m_bands.clear();
    // The hovered object may belong to one of the bands just dropped, so it is forgotten with
    // them.
    m_hoveredObject = nullptr;
}

void CBandContainerWnd::InvalidateBands()
{
    update();
    // The sections are widgets of their own, so each is asked to repaint along with the container.
    for (CDSBandObject* band : m_bands)
        if (CDSSection* section = AsSection(band))
            section->update();
}

void CBandContainerWnd::RepaintBandWindows() { InvalidateBands(); }

// Places the bands as on a printed page: headers downwards from the top margin, then the grid's
// parts, and footers by the bottom margin. The incoming y is overwritten; on return it is the end
// of the bands that were stacked downwards.
void CBandContainerWnd::LayoutPageView(int32_t& y)
{
    CDSReport* report = Report();
    const int32_t top = report->TopMargin().pixels;
    const int32_t bottomLine = report->PageDivisionHeight() - report->BottomMargin().pixels;
    // The page header lies inside the top margin with its lower edge on the margin line: a margin
    // of 100 and a height of 40 put it at 60.
    if (auto* header = dynamic_cast<CDSBandObject*>(report->PageHeader()))
        header->MoveTo(top - header->GetHeight());
    y = top;
    for (const auto& object : report->ReportHeaders())
        if (auto* band = dynamic_cast<CDSBandObject*>(object.get())) {
            band->MoveTo(y);
            y += band->GetHeight();
        }
    m_detailGridTop = y;
    CDSDetailGrid* grid = Grid();
    if (grid) {
        auto place = [&y](CDSBandObject* band) {
            if (band == nullptr)
                return;
            band->MoveTo(y);
            y += band->GetHeight();
        };
        // Room for the top border that DrawGridBorders paints from m_detailGridTop; both round the
        // border width the same way, so the first band starts just below the line.
        y += TopBorderPixels(*grid);
        CDSColumnTitle* title = grid->GetTitle();
        // The title moves below the group header only with exactly one group and the
        // repeat-on-group-header style. In all other cases it comes before the headers.
        const bool titleAfterHeaders = grid->GetGroupCount() == 1 && title &&
                                       title->RepeatStyle() == kRepeatOnGroupHeader;
        if (!titleAfterHeaders)
            place(title);
        for (int i = 0; i < grid->GetGroupCount(); ++i)
            if (CDSGroup* group = GroupAt(*grid, i))
                place(group->GetHeader());
        if (titleAfterHeaders)
            place(title);
        place(grid->GetContent());
        for (int i = grid->GetGroupCount() - 1; i >= 0; --i)
            if (CDSGroup* group = GroupAt(*grid, i))
                place(group->GetFooter());
        const int x = report->LeftMargin().pixels + grid->GetLeftBorderWidthPixels();
        // This call also decides whether the toolbar is shown, so it must come before the ruler
        // position, which depends on that. With y at 300 and a toolbar 24 high the ruler starts at
        // 324, or at 300 if the toolbar is hidden.
        PlaceDetailGridToolbar(x, y);
        // The column ruler goes below the toolbar.
        m_columnRulerTop = y + (m_toolbar && !m_toolbar->isHidden() ? m_toolbar->height() : 0);
        grid->MoveTo(m_columnRulerTop);
    }
    // The page footer starts at the bottom margin line and extends into the margin.
    if (auto* footer = dynamic_cast<CDSBandObject*>(report->PageFooter()))
        footer->MoveTo(bottomLine);
    const auto& footers = report->ReportFooters();
    // Without a grid the report footers simply follow the headers.
    if (grid == nullptr) {
        for (const auto& object : footers)
            if (auto* band = dynamic_cast<CDSBandObject*>(object.get())) {
                band->MoveTo(y);
                y += band->GetHeight();
            }
        m_detailGridBottom = y;
    } else {
        // With a grid the footers are stacked upwards from the bottom margin, last one first. For
        // a line at 1000 and footers of 30 and 50 high, the second goes to 950 and the first to
        // 920, and 920 becomes the lower end of the grid's area.
        int32_t bottom = bottomLine;
        for (auto it = footers.rbegin(); it != footers.rend(); ++it)
            if (auto* band = dynamic_cast<CDSBandObject*>(it->get())) {
                bottom -= band->GetHeight();
                band->MoveTo(bottom);
            }
        m_detailGridBottom = bottom;
    }
}

// Moves the bands, decides which sections are visible, then sizes the container and has the panel
// refresh its scroll bars. Does nothing until the container has a window. A report implies a
// designer, so m_designer is used unchecked below.
void CBandContainerWnd::RelayoutBands()
{
    CDSReport* report = Report();
    if (report == nullptr || !IsWindow())
        return;
    const bool page = IsPageView();
    const bool floatShown = m_designer->GetViewFloatSection();
    CDSObject* floating = report->FloatSection();
    CDSDetailGrid* grid = Grid();
    int width = 0;
    int height = 0;
    if (!page) {
        int32_t y = 0;
        // Reset because the loop sets them only when there is a grid; without one both stay 0.
        m_detailGridTop = m_detailGridBottom = 0;
        for (CDSBandObject* band : m_bands) {
            if (band == grid)
                m_detailGridTop = y;
            band->MoveTo(y);
            y += band->GetHeight();
            // Each band the grid owns pushes the lower end further down, so the last of them
            // decides it. The grid's own entry counts too.
            if (grid && IsOwnedBy(band, grid))
                m_detailGridBottom = y;
        }
        width = report->PrintableWidth();
        // The extra strip below the last band is the one PaintContent fills with the dark panel
        // colour.
        height = y + kContainerBottomStrip;
        if (grid) {
            const int toolbarHeight = m_toolbar ? m_toolbar->height() : 0;
            // Centres the toolbar vertically in the grid's title strip: a strip of 32 and a
            // toolbar of 24 leave 4 pixels above it.
            PlaceDetailGridToolbar(kDetailGridToolbarX,
                                   m_detailGridTop + (grid->GetTitleHeight() - toolbarHeight) / 2);
            m_columnRulerTop = m_detailGridTop + grid->GetTitleHeight();
        }
    } else {
        // While the float section is viewed, the other sections are hidden and need no new
        // positions, so the page layout is skipped.
        if (floatShown) {
            if (auto* band = dynamic_cast<CDSBandObject*>(floating))
                band->MoveTo(0);
            if (grid)
                grid->MoveTo(m_columnRulerTop);
        } else {
            int32_t y = 0;
            LayoutPageView(y);
        }
        width = report->PaperWidthAlongPrint();
        height = report->PageDivisionHeight();
    }
    for (CDSBandObject* band : m_bands) {
        CDSSection* section = AsSection(band);
        if (section == nullptr)
            continue;
        // In page view the page shows through the sections.
        section->setAutoFillBackground(!page);
        // Either the float section alone is shown or all sections except it; the two are never
        // visible together.
        const bool wanted = floatShown ? band == floating : band != floating;
        section->setVisible(wanted && section->IsExpanded());
    }
    // The toolbar is not wanted in either case, so this call only hides it and the coordinates
    // have no effect.
    if (grid == nullptr || !IsDetailGridToolbarWanted())
        PlaceDetailGridToolbar(0, 0);
    if (QWidget* ruler = grid ? grid->GetColumnRuler() : nullptr; ruler && floatShown)
        ruler->hide();
    // Scrolling moves the whole container inside the panel: a vertical scroll position of 120 puts
    // its top at -120.
    const int x = m_panel ? -m_panel->GetScrollPos(KXReuse::SB_HORZ) : 0;
    const int y = m_panel ? -m_panel->GetScrollPos(KXReuse::SB_VERT) : 0;
    setGeometry(x, y, std::max(0, width), std::max(0, height));
    show();
    update();
    // Comes last because the scroll ranges depend on the size that has just been set.
    if (m_panel)
        m_panel->UpdateScrollBars();
}

// Moves the selection to the neighbouring band and wraps at both ends. Does nothing in page view,
// with no bands, or when no band is selected.
void CBandContainerWnd::SelectNextBand(bool backwards)
{
    if (IsPageView() || m_bands.empty())
        return;
    const auto first = std::find_if(m_bands.begin(), m_bands.end(),
                                    [](CDSBandObject* band) { return band->GetSelectionState() != kNotSelected; });
    if (first == m_bands.end())
        return;
    const size_t count = m_bands.size();
    const size_t index = size_t(first - m_bands.begin());
    // count is added before subtracting because the index is unsigned: with 4 bands, going back
    // from 0 gives (0 + 4 - 1) % 4 = 3.
    const size_t next = backwards ? (index + count - 1) % count : (index + 1) % count;
    m_bands[next]->Select(false);
}

// Offers the object to the sections in list order and to the column ruler last; the first that
// accepts ends the search. With testOnly set the caller only learns whether a drop would be
// accepted here.
bool CBandContainerWnd::DropExplorerObject(CDSObject* object, int screenX, int screenY, bool testOnly)
{
    CDSReport* report = Report();
    if (object == nullptr || report == nullptr)
        return false;
    const QPoint at = mapFromGlobal(QPoint(screenX, screenY));
    // A point over a part of the container that is scrolled out of the panel is refused.
    if (!VisibleRect().contains(at))
        return false;
    // The other sections and the ruler are hidden in this view, so only the float section may take
    // the drop.
    if (m_designer->GetViewFloatSection())
        return DropExplorerObjectOnSection(report->FloatSection(), object, at.x(), at.y(), testOnly);
    for (CDSBandObject* band : m_bands)
        if (AsSection(band) && band != report->FloatSection() &&
            DropExplorerObjectOnSection(band, object, at.x(), at.y(), testOnly))
            return true;
    return DropOnColumnRuler(object, at, testOnly);
}

// The area in container coordinates where a dropped field makes a new column. An empty rectangle
// means there is no such area now, and since it contains no point, callers need no separate check.
QRect CBandContainerWnd::GetColumnRulerStrip() const
{
    CDSDetailGrid* grid = Grid();
    CDSReport* report = Report();
    if (grid == nullptr || report == nullptr || (Options() & kxdoShowDetailGridColumnRuler) == 0)
        return {};
    if (IsPageView()) {
        if (m_designer->GetViewFloatSection())
            return {};
        const int left = report->LeftMargin().pixels;
        const int right = width() - report->RightMargin().pixels;
        // In page view the strip spans only the space between the side margins, and the width is
        // kept from going negative when the margins overlap. In the plain view it spans the whole
        // container.
        return QRect(left, m_columnRulerTop, std::max(0, right - left), kColumnRulerHeight);
    }
    if (!grid->GetExpanded())
        return {};
    return QRect(0, m_columnRulerTop, width(), kColumnRulerHeight);
}

// Accepts fields only. A real drop inserts a column, binds its content cell to the field and uses
// the field's name as the title.
bool CBandContainerWnd::DropOnColumnRuler(CDSObject* object, QPoint at, bool testOnly)
{
    CDSDetailGrid* grid = Grid();
    if (grid == nullptr || object->GetDragKind() != kDragField || !GetColumnRulerStrip().contains(at))
        return false;
    // Leaves before anything is changed, so a test while hovering has no effect on the report.
    if (testOnly)
        return true;
    const QString name = object->GetName();
    CDSColumn* column = KXUndoRedo::InsertColumnWithUndo(grid);
    if (column == nullptr)
        return false;
    // Either cell may be missing, so each is filled only when it exists; the column is kept in any
    // case.
    if (CDSColumnContentCell* content = column->GetContentCell())
        content->SetDataField(name);
    if (CDSColumnTitleCell* title = column->GetTitleCell())
        title->SetText(name);
    grid->InvalidateAll();
    if (CDesignController* controller = m_designer->GetController())
        controller->NotifyChange(kChangePropertyValues, column);
    m_designer->SetDirty(true);
    m_designer->SetPreviewStale(true);
    return true;
}

// ---- the detail-grid toolbar

bool CBandContainerWnd::IsDetailGridToolbarWanted() const
{
    // The float section view hides the detail grid, so its toolbar is not wanted there either,
    // whatever the option says.
    return m_toolbar && Grid() && (Options() & kxdoShowDetailGridToolbar) != 0 && m_designer &&
           !m_designer->GetViewFloatSection();
}

// Shows the toolbar at the given point, or hides it when it is not wanted. Layout code can
// therefore call this without checking first.
void CBandContainerWnd::PlaceDetailGridToolbar(int x, int y)
{
    if (m_toolbar == nullptr)
        return;
    if (!IsDetailGridToolbarWanted()) {
        m_toolbar->hide();
        return;
    }
    m_toolbar->move(x, y);
    // The section windows share the toolbar's parent and could otherwise cover it.
    m_toolbar->raise();
    m_toolbar->show();
    // While the box has the focus the user may be typing a number, which must not be overwritten
    // by a relayout.
    if (CDSDetailGrid* grid = Grid(); grid && m_columnBox && !m_columnBox->hasFocus())
        m_columnBox->ShowIndex(grid->GetCurrentColumn());
}

// Makes a column current and shows it in the toolbar's box. The index is passed to the grid
// without a range check; false means only that there is no grid.
bool CBandContainerWnd::GoToColumn(int index)
{
    CDSDetailGrid* grid = Grid();
    if (grid == nullptr)
        return false;
    if (index != grid->GetCurrentColumn())
        grid->SetCurrentColumn(index);
    // The box shows what the grid reports as current after the call, not the index that was asked
    // for.
    if (m_columnBox)
        m_columnBox->ShowIndex(grid->GetCurrentColumn());
    return true;
}

// Reads the option bits at the moment of the call; a build of the band list calls it again to pick
// up changed options.
void CBandContainerWnd::UpdateDBButton()
{
    if (m_toolbar == nullptr)
        return;
    if (QAction* button = m_toolbar->GetButton(kCmdDatabase))
        button->setEnabled((Options() & kxdoCanModifyDBSettings) != 0);
}

// Column navigation is done here and returns at once. The other commands are mapped to an action
// number for the designer, and an unknown command returns early, so action 0 is never sent.
void CBandContainerWnd::OnToolbarCommand(UINT command)
{
    CDSDetailGrid* grid = Grid();
    const int current = grid ? grid->GetCurrentColumn() : 0;
    long action = 0;
    switch (command) {
    case kCmdFirstColumn: GoToColumn(0); return;
    case kCmdPrevColumn: GoToColumn(current - 1); return;
    case kCmdNextColumn: GoToColumn(current + 1); return;
    case kCmdLastColumn: GoToColumn(kLastColumnIndex); return;
    case kCmdDatabase: action = kActionSetupDBQuery; break;
    case kCmdAutoGenFields: action = kActionAutoGenField; break;
    case kCmdAutoGenColumns: action = kActionAutoGenColumn; break;
    case kCmdFieldCollection: action = kActionFieldCollection; break;
    case kCmdColumnCollection: action = kActionColumnCollection; break;
    case kCmdGroupCollection: action = kActionGroupCollection; break;
    case kCmdColumnTitleLayout: action = kActionColumnTitleLayout; break;
    default: return;
    }
    if (m_designer)
        m_designer->DoAction(action);
}

// ---- invalidation, focus

void CBandContainerWnd::InvalidateContainerRect(const RECT& rect, bool)
{
    // The right and bottom of a RECT lie just outside it, so the plain differences are the width
    // and height.
    update(QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top));
}

void CBandContainerWnd::InvalidateContainer(bool) { update(); }

// Gives true in every case, also when there is no controller or site to end an edit; OnButtonDown
// would stop on false.
bool CBandContainerWnd::CommitPendingEdit()
{
    CDesignController* controller = m_designer ? m_designer->GetController() : nullptr;
    if (controller && controller->GetSite())
        controller->GetSite()->EndPendingEdits();
    return true;
}

void CBandContainerWnd::TakeFocus()
{
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
}

bool CBandContainerWnd::HasFocus() const { return hasFocus(); }

// ---- geometry of the drags

QRect CBandContainerWnd::VisibleRect() const
{
    QRect visible = rect();
    // Shifting the panel's client area by -pos() turns it into container coordinates: with the
    // container at y -120, the visible part starts at 120. This holds only while the panel is the
    // parent, because pos() is relative to the parent.
    if (m_panel && parentWidget() == m_panel)
        visible &= m_panel->GetClientRect().translated(-pos());
    return visible;
}

// Position of a margin line in container pixels. Right and bottom are measured from the far edge:
// a width of 800 and a right margin of 50 give 750.
int CBandContainerWnd::MarginPosition(MarginKind margin) const
{
    CDSReport* report = Report();
    if (report == nullptr)
        return 0;
    switch (margin) {
    case kMarginLeft: return report->LeftMargin().pixels;
    case kMarginRight: return width() - report->RightMargin().pixels;
    case kMarginTop: return report->TopMargin().pixels;
    case kMarginBottom: return height() - report->BottomMargin().pixels;
    default: return 0;
    }
}

// Margins can be grabbed only in page view and with the option set. Where zones cross, the order
// of the tests decides, so at the upper left corner the left margin wins over the top one.
MarginKind CBandContainerWnd::HitTestMargin(int x, int y) const
{
    if (!IsPageView() || (Options() & kxdoCanChangeMargin) == 0 || Report() == nullptr)
        return kMarginNone;
    if (InZone(x, MarginPosition(kMarginLeft)))
        return kMarginLeft;
    if (InZone(x, MarginPosition(kMarginRight)))
        return kMarginRight;
    if (InZone(y, MarginPosition(kMarginTop)))
        return kMarginTop;
    if (InZone(y, MarginPosition(kMarginBottom)))
        return kMarginBottom;
    return kMarginNone;
}

// Looks at the height only, so an edge can be grabbed across the full width of the container.
// Where two sections share an edge, the one earlier in m_bands is taken.
CDSSection* CBandContainerWnd::HitTestSectionEdge(int, int y) const
{
    if ((Options() & kxdoCanResizeSection) == 0 || m_designer == nullptr ||
        (m_designer->GetPublishedBits() & kxpcLayout) == 0)
        return nullptr;
    for (CDSBandObject* band : m_bands) {
        CDSSection* section = AsSection(band);
        if (section == nullptr || !section->isVisible() || !section->IsExpanded())
            continue;
        const QRect geometry = section->geometry();
        // A section resized from the top is grabbed at its upper edge, others at the lower one.
        // Adding the height is deliberate: QRect::bottom() would be one pixel less.
        const int edge = section->IsResizedFromTop() ? geometry.top() : geometry.top() + geometry.height();
        if (InZone(y, edge))
            return section;
    }
    return nullptr;
}

// Moves the feedback line of a drag to pos; a negative pos only erases it. The line itself is
// remembered by the overlay. After erasing, m_trackLinePos keeps its old value, so the methods
// that end a drag reset it themselves.
void CBandContainerWnd::ToggleTrackLine(int pos)
{
    // Erase the line where it was drawn, then draw it at pos.
    const QRect visible = VisibleRect();
    // The direction follows from m_trackingMargin, so callers set that first. A section drag has
    // kMarginNone and gets a horizontal line.
    const bool vertical = m_trackingMargin == kMarginLeft || m_trackingMargin == kMarginRight;
    if (m_trackLineShown) {
        // Works on a copy of the list, so toggling shapes off inside the loop does not disturb the
        // iteration.
        const QList<FeedbackShape> shapes = FeedbackOverlay::Shapes(this);
        for (const FeedbackShape& shape : shapes)
            if (shape.color == kTrackLineColor && shape.penWidth == kTrackLinePenWidth)
                FeedbackOverlay::Toggle(this, shape);
        m_trackLineShown = false;
    }
    if (pos < 0)
        return;
    const FeedbackShape line =
        vertical ? FeedbackShape::MakeLine(QPoint(pos, visible.top()), QPoint(pos, visible.bottom() + 1),
                                           kTrackLineColor, kTrackLinePenWidth)
                 : FeedbackShape::MakeLine(QPoint(visible.left(), pos), QPoint(visible.right() + 1, pos),
                                           kTrackLineColor, kTrackLinePenWidth);
    FeedbackOverlay::Toggle(this, line);
    m_trackLineShown = true;
    m_trackLinePos = pos;
}

// ---- mouse

void CBandContainerWnd::OnButtonDown(int button, UINT keyFlags, int x, int y)
{
    if (!CommitPendingEdit())
        return;
    // A click on the container itself gives up a pending control insertion.
    if (CDesignController* controller = m_designer ? m_designer->GetController() : nullptr)
        if (controller->GetStateKind() == kStateCreating)
            controller->CancelInsertControl();
    TakeFocus();
    OnContainerButtonDown(button, keyFlags, x, y);
}

void CBandContainerWnd::OnContainerButtonDown(int button, UINT, int x, int y)
{
    HideObjectTooltip();
    if (button == KXReuse::kButtonLeft) {
        // Section edges are tried before margins, so where both zones overlap the section is
        // resized.
        if (CDSSection* section = HitTestSectionEdge(x, y)) {
            SetCapture();
            if (m_panel)
                m_panel->SetExtraExtents(0, 0);
            m_resizingBand = section;
            m_trackingMargin = kMarginNone;
            const QRect geometry = section->geometry();
            // The line starts exactly on the current edge, so a release without a move yields the
            // old height and EndSectionDrag changes nothing.
            ToggleTrackLine(section->IsResizedFromTop() ? geometry.top() : geometry.top() + geometry.height());
            return;
        }
        if (const MarginKind margin = HitTestMargin(x, y); margin != kMarginNone) {
            SetCapture();
            m_trackingMargin = margin;
            ToggleTrackLine(MarginPosition(margin));
            return;
        }
    }
    // Reached for other buttons and for left clicks that hit neither an edge nor a margin. The
    // first band that handles the click ends the search.
    for (CDSBandObject* band : m_bands)
        if (band->HandleTitleClick(x, y))
            return;
}

void CBandContainerWnd::OnMouseMove(UINT, int x, int y)
{
    if (m_resizingBand)
        TrackSectionEdge(x, y);
    else if (m_trackingMargin != kMarginNone)
        TrackMargin(x, y);
}

void CBandContainerWnd::OnButtonUp(int button, UINT, int x, int y)
{
    if (button != KXReuse::kButtonLeft)
        return;
    if (m_resizingBand)
        EndSectionDrag();
    else if (m_trackingMargin != kMarginNone)
        EndMarginDrag(x, y);
}

void CBandContainerWnd::OnSetCursor(int x, int y)
{
    // During a drag the state decides and not the position, so the cursor keeps its shape when the
    // pointer runs ahead of the line.
    if (m_resizingBand || HitTestSectionEdge(x, y)) {
        SetCursor(this, IDC_SIZENS);
        return;
    }
    const MarginKind margin = m_trackingMargin != kMarginNone ? MarginKind(m_trackingMargin) : HitTestMargin(x, y);
    if (margin == kMarginLeft || margin == kMarginRight)
        SetCursor(this, IDC_SIZEWE);
    else if (margin == kMarginTop || margin == kMarginBottom)
        SetCursor(this, IDC_SIZENS);
    else
        CKXWindowBase::OnSetCursor(x, y);
}

void CBandContainerWnd::OnContainerSetCursor(int x, int y) { OnSetCursor(x, y); }

// Moves the line with the pointer but keeps a margin from crossing the opposite one: with a width
// of 800 and a right margin of 50, the left line stays within 0 to 750. The inner min and max keep
// the bounds in order, as std::clamp requires.
void CBandContainerWnd::TrackMargin(int x, int y)
{
    CDSReport* report = Report();
    if (report == nullptr)
        return;
    int pos = 0;
    switch (m_trackingMargin) {
    case kMarginLeft: pos = std::clamp(x, 0, std::max(0, width() - report->RightMargin().pixels)); break;
    case kMarginRight: pos = std::clamp(x, std::min(report->LeftMargin().pixels, width()), width()); break;
    case kMarginTop: pos = std::clamp(y, 0, std::max(0, height() - report->BottomMargin().pixels)); break;
    case kMarginBottom: pos = std::clamp(y, std::min(report->TopMargin().pixels, height()), height()); break;
    default: return;
    }
    if (pos != m_trackLinePos)
        ToggleTrackLine(pos);
}

// Takes the new margin from the last position of the line, which is already clamped, and not from
// the point of release.
void CBandContainerWnd::EndMarginDrag(int, int)
{
    CDSReport* report = Report();
    // Copied first because the drag state is cleared before the report is touched.
    const int margin = m_trackingMargin;
    const int pos = m_trackLinePos;
    ReleaseCapture();
    ToggleTrackLine(-1);
    m_trackingMargin = kMarginNone;
    m_trackLinePos = -1;
    if (report == nullptr || pos < 0)
        return;
    bool changed = false;
    // Stores only a real difference, so a click on a margin without moving it leaves the report
    // unmodified.
    auto store = [&](MeasurePair& pair, int32_t pixels, bool horizontal) {
        if (pair.pixels == pixels)
            return;
        if (horizontal)
            pair.SetPixelsX(pixels, *report);
        else
            pair.SetPixelsY(pixels, *report);
        changed = true;
    };
    switch (margin) {
    case kMarginLeft: store(report->LeftMargin(), pos, true); break;
    // The reverse of MarginPosition: with a width of 800, a line at 740 means a right margin of
    // 60.
    case kMarginRight: store(report->RightMargin(), width() - pos, true); break;
    case kMarginTop: store(report->TopMargin(), pos, false); break;
    case kMarginBottom: store(report->BottomMargin(), height() - pos, false); break;
    default: break;
    }
    if (!changed)
        return;
    // The sections take the new printable width.
    for (CDSBandObject* band : m_bands)
        if (CDSSection* section = AsSection(band))
            section->UpdateLayout();
    RelayoutBands();
    if (CDesignController* controller = m_designer->GetController())
        controller->NotifyObservers(ChangeBit(kChangeLayoutMetrics));
    m_designer->SetDirty(true);
    m_designer->SetPreviewStale(true);
}

// Moves the line with the pointer and starts or stops the automatic scrolling, depending on
// whether the pointer is outside the panel.
void CBandContainerWnd::TrackSectionEdge(int x, int y)
{
    (void)x;
    const QRect geometry = m_resizingBand->geometry();
    // The line cannot pass the opposite edge of the section, so the resulting height is never
    // negative.
    const int pos = m_resizingBand->IsResizedFromTop() ? std::min(y, geometry.top() + geometry.height())
                                                        : std::max(y, geometry.top());
    if (pos != m_trackLinePos)
        ToggleTrackLine(pos);
    if (m_panel == nullptr)
        return;
    const QRect client = m_panel->GetClientRect();
    // Converts to panel coordinates, because the panel's edge is what matters for scrolling: y 500
    // in a container at -120 is 380 in the panel.
    const int panelY = y + this->y();
    int distance = 0;
    if (panelY < client.top() && m_panel->GetScrollPos(KXReuse::SB_VERT) > 0) {
        distance = client.top() - panelY;
        // 1 scrolls towards the top, 0 towards the bottom.
        m_autoScrollDirection = 1;
    } else if (panelY > client.bottom()) {
        distance = panelY - client.bottom();
        m_autoScrollDirection = 0;
    }
    // The further out the pointer, the faster the scrolling: 5 pixels give a period of 200 ms, 20
    // pixels 50 ms, and 200 pixels would give 5 ms, which is raised to the minimum.
    if (distance > 0) {
        // Far beyond the edge the period stays at 10 ms, not faster.
        m_autoScrollTimer.start(std::max(kMinAutoScrollPeriod, 1000 / distance));
        m_autoScrollTimerId = kAutoScrollTimerId;
    } else {
        StopAutoScroll();
    }
}

void CBandContainerWnd::OnAutoScrollTimer()
{
    // The id is 0 once scrolling has been stopped, so such a tick does nothing.
    if (m_panel == nullptr || m_autoScrollTimerId == 0)
        return;
    const int pos = m_panel->GetScrollPos(KXReuse::SB_VERT);
    if (m_autoScrollDirection == 0) {
        // At the end of the scroll range the panel gets additional extent, so a section can be
        // enlarged beyond the present end of the container.
        if (pos >= m_panel->GetScrollLimit(KXReuse::SB_VERT))
            m_panel->SetExtraExtents(m_panel->GetExtraHorzExtent(), m_panel->GetExtraVertExtent() + kAutoScrollStep);
        m_panel->OnScroll(KXReuse::SB_VERT, KXReuse::SB_THUMBTRACK, pos + kAutoScrollStep);
    } else {
        // On the way back up the additional extent is given back step by step.
        if (m_panel->GetExtraVertExtent() > 0)
            m_panel->SetExtraExtents(m_panel->GetExtraHorzExtent(),
                                     std::max(0, m_panel->GetExtraVertExtent() - kAutoScrollStep));
        if (m_panel->GetScrollPos(KXReuse::SB_VERT) == 0) {
            StopAutoScroll();
            return;
        }
        // The position is read again here because reducing the extent may have changed it.
        m_panel->OnScroll(KXReuse::SB_VERT, KXReuse::SB_THUMBTRACK,
                          m_panel->GetScrollPos(KXReuse::SB_VERT) - kAutoScrollStep);
    }
}

void CBandContainerWnd::StopAutoScroll()
{
    m_autoScrollTimer.stop();
    m_autoScrollTimerId = 0;
}

// Turns the last line position into the new height. The drag state and the panel's additional
// extent are cleared first, before the section is changed.
void CBandContainerWnd::EndSectionDrag()
{
    CDSSection* section = m_resizingBand;
    const int pos = m_trackLinePos;
    StopAutoScroll();
    ReleaseCapture();
    if (m_panel)
        m_panel->SetExtraExtents(0, 0);
    ToggleTrackLine(-1);
    m_resizingBand = nullptr;
    m_trackLinePos = -1;
    if (section == nullptr || pos < 0)
        return;
    const QRect geometry = section->geometry();
    const int pixels = section->IsResizedFromTop() ? geometry.top() + geometry.height() - pos : pos - geometry.top();
    // A press without a move leaves the history alone.
    if (pixels == section->GetHeightInPixels())
        return;
    KXUndoRedo::SetSectionHeightWithUndo(section, pixels);
    if (CDesignController* controller = m_designer->GetController())
        controller->NotifyChange(kChangePropertyValues, section);
}

// Abandons a drag without changing the report. Harmless when none is running, so teardown and loss
// of focus call it without checking.
void CBandContainerWnd::CancelTracking()
{
    StopAutoScroll();
    if (m_trackLineShown)
        ToggleTrackLine(-1);
    if (m_resizingBand && m_panel)
        m_panel->SetExtraExtents(0, 0);
    m_resizingBand = nullptr;
    m_trackingMargin = kMarginNone;
    m_trackLinePos = -1;
    ReleaseCapture();
}

// ---- keys and messages

void CBandContainerWnd::OnKeyDown(UINT keyFlags, UINT virtualKey)
{
    HideObjectTooltip();
    bool handled = false;
    // The controller sees the key first; only a key it leaves unhandled scrolls the panel.
    if (CDesignController* controller = m_designer ? m_designer->GetController() : nullptr)
        controller->OnKeyDown(keyFlags, virtualKey, &handled);
    if (!handled)
        ScrollKey(keyFlags, virtualKey);
}

// For the page, Home and End keys Ctrl swaps the axis: Page Up scrolls vertically and with Ctrl
// horizontally, Home goes to the left end and with Ctrl to the top. Arrow keys keep their axis and
// move by a page instead of a line with Ctrl.
void CBandContainerWnd::ScrollKey(UINT keyFlags, UINT virtualKey)
{
    if (m_panel == nullptr)
        return;
    using namespace KXReuse;
    const bool ctrl = (keyFlags & kKeyFlagCtrl) != 0;
    switch (virtualKey) {
    case VK_PRIOR: m_panel->OnScroll(ctrl ? SB_HORZ : SB_VERT, SB_PAGEUP); break;
    case VK_NEXT: m_panel->OnScroll(ctrl ? SB_HORZ : SB_VERT, SB_PAGEDOWN); break;
    case VK_HOME: m_panel->OnScroll(ctrl ? SB_VERT : SB_HORZ, SB_TOP); break;
    case VK_END: m_panel->OnScroll(ctrl ? SB_VERT : SB_HORZ, SB_BOTTOM); break;
    case VK_UP: m_panel->OnScroll(SB_VERT, ctrl ? SB_PAGEUP : SB_LINEUP); break;
    case VK_DOWN: m_panel->OnScroll(SB_VERT, ctrl ? SB_PAGEDOWN : SB_LINEDOWN); break;
    case VK_LEFT: m_panel->OnScroll(SB_HORZ, ctrl ? SB_PAGELEFT : SB_LINELEFT); break;
    case VK_RIGHT: m_panel->OnScroll(SB_HORZ, ctrl ? SB_PAGERIGHT : SB_LINERIGHT); break;
    default: break;
    }
}

BOOL CBandContainerWnd::ProcessWindowMessage(QWidget* window, UINT message, KXReuse::WPARAM wParam,
                                             KXReuse::LPARAM lParam, KXReuse::LRESULT& result, DWORD messageMapId)
{
    switch (message) {
    case KXReuse::WM_KILLFOCUS:
        // Without the focus a drag could not be finished properly, so the container's own drag,
        // the controller's drag or pressed cell, and a pending insertion are all ended here.
        CancelTracking();
        if (CDesignController* controller = m_designer ? m_designer->GetController() : nullptr) {
            if (controller->IsDragging())
                CancelDrag(*controller);
            else if (controller->GetPressedBandCell())
                EndTrack(*controller);
            if (controller->GetStateKind() == kStateCreating)
                controller->CancelInsertControl();
        }
        HideObjectTooltip();
        result = 0;
        return TRUE;
    case KXReuse::WM_MOUSEWHEEL:
        // The scroll position belongs to the panel, so the wheel message is passed on and counts
        // as handled even without a panel.
        if (m_panel)
            m_panel->SendMessage(message, wParam, lParam);
        result = 0;
        return TRUE;
    default:
        break;
    }
    return CKXWindowBase::ProcessWindowMessage(window, message, wParam, lParam, result, messageMapId);
}

// ---- tooltip

bool CBandContainerWnd::IsTooltipShown() const { return m_tooltip && m_tooltip->isVisible(); }

QWidget* CBandContainerWnd::GetTooltipWindow() const { return m_tooltip; }

// Shows the design text just below the hovered object. Does nothing unless that object is a
// control inside a section.
void CBandContainerWnd::ShowObjectTooltip()
{
    auto* control = dynamic_cast<CDSControl*>(m_hoveredObject);
    if (control == nullptr || m_tooltip == nullptr)
        return;
    CDSSection* section = nullptr;
    // Stops at the nearest section up the owner chain; the control's rectangle is mapped to the
    // screen through that section's window.
    for (CDSObject* at = control->GetOwner(); at && section == nullptr; at = at->GetOwner())
        section = dynamic_cast<CDSSection*>(at);
    if (section == nullptr)
        return;
    const RECT bounds = control->GetSectionRect();
    m_tooltip->setText(control->GetDesignText());
    m_tooltip->adjustSize();
    m_tooltip->move(section->mapToGlobal(QPoint(bounds.left, bounds.bottom)));
    m_tooltip->show();
}

// Only hides the label; the hovered object is kept, unlike in CancelObjectTooltip.
void CBandContainerWnd::HideObjectTooltip()
{
    if (m_tooltip)
        m_tooltip->hide();
}

void CBandContainerWnd::CancelObjectTooltip()
{
    HideObjectTooltip();
    m_hoveredObject = nullptr;
}

// ---- painting

void CBandContainerWnd::OnPaint(HDC__* dc)
{
    // The background covers the whole client area, so it has to be painted before the lines and
    // title bars.
    EraseBackground(dc);
    PaintContent(dc);
}

void CBandContainerWnd::EraseBackground(HDC__* dc)
{
    CDSReport* report = Report();
    const RECT client{0, 0, width(), height()};
    if (report && IsPageView()) {
        // BackImage takes precedence over BackgroundPicture. Either one is stretched over the page
        // and replaces both the white paper and the watermark.
        IPicture* back = report->BackImage() ? report->BackImage() : report->BackgroundPicture();
        if (back) {
            KXReuse::DrawPictureInRect(back, KXReuse::kPictureAlignTopLeft, KXReuse::kPictureSizeStretch, dc,
                                       &client, 0xFFFFFF, 0, false, nullptr);
        } else {
            KXReuse::FillSolidColorRect(dc, client, 0xFFFFFF);
            if (IPicture* watermark = report->Watermark()) {
                // The watermark is confined to the area inside the four margins.
                const RECT inside{report->LeftMargin().pixels, report->TopMargin().pixels,
                                  width() - report->RightMargin().pixels, height() - report->BottomMargin().pixels};
                KXReuse::DrawPictureInRect(watermark, report->WatermarkAlignment(), report->WatermarkSizeMode(), dc,
                                           &inside, 0xFFFFFF, 0, false, nullptr);
            }
        }
    } else {
        KXReuse::FillSolidColorRect(dc, client, GetSysColor(COLOR_WINDOW));
    }
    // Paints the panel gradient under the toolbar, so the area matches the toolbar and not the
    // page or window colour.
    if (m_toolbar && !m_toolbar->isHidden()) {
        const QRect area = m_toolbar->geometry();
        KXReuse::FillPanelGradientRect(dc, RECT{area.left(), area.top(), area.left() + area.width(),
                                                area.top() + area.height()});
    }
}

// Draws the helper lines of the page view. PaintContent has checked that there is a report, which
// also implies a designer.
void CBandContainerWnd::DrawPageLines(HDC__* dc)
{
    CDSReport* report = Report();
    const int w = width();
    const int h = height();
    auto line = [dc](int x1, int y1, int x2, int y2) {
        MoveToEx(dc, x1, y1, nullptr);
        LineTo(dc, x2, y2);
    };
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    if (Options() & kxdoShowMarginLine) {
        HPEN pen = CreatePen(PS_DASHDOT, 1, GetSysColor(COLOR_BTNFACE));
        HPEN old = SelectObject(dc, pen);
        const int left = MarginPosition(kMarginLeft);
        const int right = MarginPosition(kMarginRight);
        const int top = MarginPosition(kMarginTop);
        const int bottom = MarginPosition(kMarginBottom);
        line(left, 0, left, h);
        line(right, 0, right, h);
        line(0, top, w, top);
        line(0, bottom, w, bottom);
        // The old pen goes back before the deletion, because GDI must not delete a pen that is
        // still selected.
        SelectObject(dc, old);
        DeleteObject(pen);
    }
    if (!m_designer->GetViewFloatSection() && (Options() & kxdoShowSectionLine)) {
        HPEN pen = CreatePen(PS_DOT, 1, kSectionLineColor);
        HPEN old = SelectObject(dc, pen);
        bool first = true;
        for (CDSBandObject* band : m_bands) {
            CDSSection* section = AsSection(band);
            if (section == nullptr || !section->isVisible())
                continue;
            const QRect geometry = section->geometry();
            // Only the first visible section gets a line along its top; for the following ones the
            // lower line of the section before serves.
            if (first)
                line(0, geometry.top(), w, geometry.top());
            first = false;
            const int bottom = geometry.top() + geometry.height();
            line(0, bottom, w, bottom);
        }
        // The page footer starts at the bottom margin and may have a gap above it, so its upper
        // edge needs a line of its own when there are no report footers.
        CDSObject* last = report->ReportFooters().empty() ? report->PageFooter() : report->ReportFooters().back().get();
        if (auto* section = dynamic_cast<CDSSection*>(last); section && section->isVisible())
            line(0, section->y(), w, section->y());
        SelectObject(dc, old);
        DeleteObject(pen);
    }
    if (!m_designer->GetViewFloatSection())
        DrawGridBorders(dc);
    SetBkMode(dc, oldMode);
}

void CBandContainerWnd::DrawGridBorders(HDC__* dc)
{
    CDSDetailGrid* grid = Grid();
    CDSReport* report = Report();
    // Written as a negated comparison so that a width that is not a number is rejected along with
    // zero and negative ones.
    if (grid == nullptr || report == nullptr || !(grid->GetBorderWidth() > 0.0f))
        return;
    const int32_t styles = grid->GetBorderStyles();
    const int penWidth = std::max(1, int(grid->GetBorderWidth() + 0.5f));
    // A thick pen is centred on its line, so each line is moved inwards by half the width: a pen
    // of 3 drawn at top + 1 covers top to top + 2.
    const int half = penWidth / 2;
    COLORREF color = 0;
    // A colour that cannot be translated falls back to black.
    if (FAILED(OleTranslateColor(grid->GetBorderColor(), nullptr, &color)))
        color = 0;
    const int left = report->LeftMargin().pixels;
    const int right = width() - report->RightMargin().pixels;
    const int top = m_detailGridTop;
    const int bottom = m_detailGridBottom;
    HPEN pen = CreatePen(PS_SOLID, penWidth, color);
    HPEN old = SelectObject(dc, pen);
    auto line = [dc](int x1, int y1, int x2, int y2) {
        MoveToEx(dc, x1, y1, nullptr);
        LineTo(dc, x2, y2);
    };
    if (styles & kBorderTop)
        line(left, top + half, right, top + half);
    if (styles & kBorderBottom)
        line(left, bottom - half, right, bottom - half);
    if (styles & kBorderLeft)
        line(left + half, top, left + half, bottom);
    if (styles & kBorderRight)
        line(right - half, top, right - half, bottom);
    SelectObject(dc, old);
    DeleteObject(pen);
}

// Paints the grid's container area in both views. Page view then adds only its lines, while the
// plain view draws the title bars and the bottom strip.
void CBandContainerWnd::PaintContent(HDC__* dc)
{
    CDSReport* report = Report();
    if (report == nullptr)
        return;
    if (CDSDetailGrid* grid = Grid())
        grid->PaintContainerArea(dc, width());
    if (IsPageView()) {
        DrawPageLines(dc);
        return;
    }
    HFONT font = static_cast<HFONT>(KXReuse::CModuleState::Instance().UIFont());
    // The previous font is kept only if a UI font was selected, and only then is it put back.
    HFONT oldFont = font ? SelectObject(dc, font) : nullptr;
    for (CDSBandObject* band : m_bands)
        band->DrawTitleBar(dc);
    if (font)
        SelectObject(dc, oldFont);
    KXReuse::FillPanelDarkRect(dc, RECT{0, height() - kContainerBottomStrip, width(), height()});
}

} // namespace KXDesign
