/*
 * Holds a cell's controls in one owning vector whose order is the z-order: painting walks it
 * forwards, hit-testing backwards, and control paths store positions in it. Control bounds are
 * relative to the cell, while m_rect and the grid points are in section window coordinates. A new
 * rectangle passes from SetRect to OnResized, which arranges the controls and then recomputes the
 * grid. Changes to the list are announced to the designer for free cells, and an explorer drop
 * builds a finished control before handing its undo record to the history.
 */
#include "model/band_cell.h"

#include "model/control.h"
#include "model/control_factory.h"
#include "model/kept_control.h"
#include "model/object_link.h"
#include "model/report.h"
#include "model/section.h"
#include "model/selection_set.h"
#include "platform/gdi/gdi.h"
#include "toolkit/dc_device.h"
#include "model/band_container.h"
#include "model/design_host.h"

#include "editing/add_memento.h"
#include "editing/undo_manager.h"

#include "model/field_box.h"
#include "model/memo_box.h"
#include "model/static_box.h"

#include <QTreeWidgetItem>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <cmath>

namespace KXDesign {

using namespace KXPlatform;

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr int kDropWidth = 100;
constexpr int kDropHeight = 20;

// Cuts the fraction off towards zero. The callers that add 0.5 first thereby round non-negative
// values to the nearest integer: 12.6 becomes 13.1 and then 13.
int32_t TruncateToInt(double value) { return int32_t(std::trunc(value)); }

RECT Grown(const RECT& rect, int by) { return RECT{rect.left - by, rect.top - by, rect.right + by, rect.bottom + by}; }

bool Overlaps(const RECT& a, const RECT& b)
{
    // Right and bottom edges are exclusive, so rectangles that merely touch do not overlap: one
    // ending at x 10 and one starting at x 10 give false.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

CDSBandCell* FirstCellOf(CDSObject* section)
{
    // The cast of a null pointer is null, so a missing section and an object of another class both
    // end as a null cell.
    auto* holder = dynamic_cast<CDSSection*>(section);
    return holder ? holder->GetCell(0) : nullptr;
}

template <class List>
CDSObject* At(const List& list, int index)
{
    // The sign is tested before the conversion to size_t, which would turn -1 into a huge index.
    // The null for a bad index is accepted by FirstCellOf.
    return index >= 0 && size_t(index) < list.size() ? list[size_t(index)].get() : nullptr;
}

// The report-level holders of control paths; the group and column cells register theirs.
struct ControlPathRegistration {
    ControlPathRegistration()
    {
        RegisterControlPathKind(PathKind::PageHeaderControl, [](CDSReport& report, const ObjectPath&) -> CDSObject* {
            return FirstCellOf(report.PageHeader());
        });
        RegisterControlPathKind(PathKind::PageFooterControl, [](CDSReport& report, const ObjectPath&) -> CDSObject* {
            return FirstCellOf(report.PageFooter());
        });
        RegisterControlPathKind(PathKind::ReportHeaderControl,
                                [](CDSReport& report, const ObjectPath& path) -> CDSObject* {
                                    return FirstCellOf(At(report.ReportHeaders(), path.ownerIndex));
                                });
        RegisterControlPathKind(PathKind::ReportFooterControl,
                                [](CDSReport& report, const ObjectPath& path) -> CDSObject* {
                                    return FirstCellOf(At(report.ReportFooters(), path.ownerIndex));
                                });
        RegisterControlPathKind(PathKind::FloatControl, [](CDSReport& report, const ObjectPath&) -> CDSObject* {
            return FirstCellOf(report.FloatSection());
        });
        // The first handler finds a control by its path, the second makes it again. The new
        // control is created without a generated name and then moved to the recorded index, which
        // MoveControl clamps to the list.
        RegisterControlPathHandlers(
            [](CDSObject& cell, const ObjectPath& path) -> CDSObject* {
                auto* band = dynamic_cast<CDSBandCell*>(&cell);
                return band ? band->GetControl(path.index) : nullptr;
            },
            [](CDSObject& cell, const ObjectPath& path) {
                auto* band = dynamic_cast<CDSBandCell*>(&cell);
                if (band == nullptr)
                    return;
                CDSControl* control = band->CreateControl(path.controlKind, false);
                band->MoveControl(control, path.index);
            });
    }
};
// Its constructor does the registration during static initialisation, so no set-up call is needed
// in this file.
const ControlPathRegistration kControlPathRegistration;

// Draws through the shared device on a paint context for one scope.
class PaintScope {
public:
    // The device is shared, so the context it had before is remembered and put back at the end of
    // the scope; nested paints thus return to the outer context.
    explicit PaintScope(HDC dc) : m_device(KXReuse::SharedDCDevice()), m_previous(m_device.DC())
    {
        m_device.SetDC(dc);
    }
    ~PaintScope() { m_device.SetDC(m_previous); }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;
    KXReuse::CDCDevice& Device() { return m_device; }

private:
    KXReuse::CDCDevice& m_device;
    HDC m_previous;
};

} // namespace

CDSBandCell::CDSBandCell(CDSObject* owner, IDesignHost* designer, OLE_COLOR backColor)
    : CDSObject(owner, designer), m_backColor(backColor)
{
}

CDSBandCell::~CDSBandCell() { DestroyControls(); }

void CDSBandCell::DestroyControls()
{
    // Links between the controls (flow links) are dropped first, so that no
    // control outlives the one it refers to.
    for (const auto& control : m_controls)
        control->DetachAll();
    // Popping from the end fixes the order of destruction, topmost control first.
    while (!m_controls.empty())
        m_controls.pop_back();
}

// ---- CDSObject

void CDSBandCell::AddChildrenToExplorer(QTreeWidgetItem* item)
{
    // The inner control of a cell that is not free stays out of the explorer tree; the object list
    // below follows the same rule.
    if (!IsFreeCell())
        return;
    for (const auto& control : m_controls)
        control->AddToExplorer(item);
}

void CDSBandCell::AddChildrenToObjectList()
{
    if (!IsFreeCell())
        return;
    for (const auto& control : m_controls) {
        control->AddSelfToObjectList();
        control->AddChildrenToObjectList();
    }
}

IFont* CDSBandCell::GetFont() const { return m_font ? m_font.Get() : GetDefaultFont(); }

void CDSBandCell::SetFont(IFont* font)
{
    m_font = font;
    InvalidateCell();
}

void CDSBandCell::SetBackColor(OLE_COLOR color)
{
    m_backColor = color;
    InvalidateCell();
}

void CDSBandCell::SetFreeCell(bool free)
{
    // Reduced to 0 or 1 so that the comparison detects a real change. The flag must be stored
    // before RebuildContents, which reads it to choose which contents to remove or create.
    const int16_t value = free ? 1 : 0;
    if (value == m_freeCell)
        return;
    m_freeCell = value;
    RebuildContents();
}

// ---- controls

CDSControl* CDSBandCell::GetControl(int index) const
{
    return index >= 0 && index < GetControlCount() ? m_controls[size_t(index)].get() : nullptr;
}

int CDSBandCell::IndexOfControl(const CDSControl* control) const
{
    for (size_t i = 0; i < m_controls.size(); ++i)
        if (m_controls[i].get() == control)
            return int(i);
    return -1;
}

CDSControl* CDSBandCell::AppendControl(std::unique_ptr<CDSControl> control)
{
    // The returned pointer survives later growth and reordering of the vector, since those move
    // the unique_ptr and not the control itself. It ends with DeleteControl or DestroyControls.
    m_controls.push_back(std::move(control));
    return m_controls.back().get();
}

CDSControl* CDSBandCell::CreateControl(int16_t type, bool named)
{
    // The caller gets a borrowed pointer; ownership lies with the cell's list. A name is generated
    // when it is asked for and the cell has a report, because the report is what MakeControlName
    // works from.
    CDSControl* control = CreateControlOfType(this, type);
    if (named) {
        if (CDSReport* report = GetReport())
            control->SetNewObjectName(MakeControlName(*report, type));
    }
    if (IsFreeCell())
        NotifyChildrenChanged();
    MarkDirty();
    return control;
}

void CDSBandCell::DeleteControl(CDSControl* control)
{
    const int index = IndexOfControl(control);
    if (index < 0)
        return;
    // Done while the control is still in the list and has its place, so that the area it covered
    // can be repainted.
    control->InvalidateArea();
    // Referrers of the control (flow links) drop it before it goes.
    if (CObjectAttacher* attacher = AttacherOf(control))
        attacher->NotifyGone();
    // The control leaves the list before it is destroyed, so a lookup made during its destruction
    // no longer finds it. The notification comes last and lets observers see the final list.
    std::unique_ptr<CDSControl> owned = std::move(m_controls[size_t(index)]);
    m_controls.erase(m_controls.begin() + index);
    owned.reset();
    if (IsFreeCell())
        NotifyChildrenChanged();
}

void CDSBandCell::MoveControl(CDSControl* control, int index)
{
    const int from = IndexOfControl(control);
    if (from < 0)
        return;
    std::unique_ptr<CDSControl> owned = std::move(m_controls[size_t(from)]);
    m_controls.erase(m_controls.begin() + from);
    // The target counts positions after the removal. Moving A to 2 in A B C D leaves B C D and
    // then gives B C A D; an index of 99 is clamped to 3, the top.
    const int to = std::clamp(index, 0, GetControlCount());
    m_controls.insert(m_controls.begin() + to, std::move(owned));
    if (IsFreeCell())
        NotifyChildrenChanged();
    InvalidateCell();
    MarkDirty();
}

CDSControl* CDSBandCell::HitTestControl(int x, int y, const CDSControl* skip) const
{
    if (!IsFreeCell())
        return nullptr;
    // The last control is painted on top and is therefore asked first. Passing a control as skip
    // lets the caller find what lies beneath it.
    for (auto it = m_controls.rbegin(); it != m_controls.rend(); ++it) {
        CDSControl* control = it->get();
        if (control != skip && control->HitTest(x, y))
            return control;
    }
    return nullptr;
}

void CDSBandCell::RebuildContents()
{
    if (IsFreeCell()) {
        // Going back to a free cell removes the inner control at index 0. It is deselected first
        // so that the selection does not refer to a control about to be destroyed.
        if (CDSControl* inner = GetControl(0)) {
            if (IDesignHost* controller = GetController()) {
                if (CSelectionSet* selection = controller->GetSelectionSet())
                    selection->Deselect(inner);
            }
            DeleteControl(inner);
        }
    } else {
        // Deleting from the end leaves the bottom-most control, if there is one, in place when
        // CreateInnerControl runs. The loop ends because each DeleteControl call shortens the
        // list.
        while (GetControlCount() > 1)
            DeleteControl(GetControl(GetControlCount() - 1));
        CreateInnerControl();
    }
    // DeleteControl sends no child notice for a cell that is not free, so the change is announced
    // here for both directions, once the contents are final.
    if (IDesignHost* controller = GetController()) {
        controller->NotifyChange(kChangeChildObjects, this);
        controller->NotifyChange(kChangePropertyList, this);
    }
}

namespace {
ControlLoadFinisher& FlowResolver()
{
    // A function-local static can be set by an installer at any time, including the static
    // initialisation of another file. It stays null until then, and callers test for that.
    static ControlLoadFinisher resolver = nullptr;
    return resolver;
}
DropLinkAttacher& DropAttacher()
{
    static DropLinkAttacher attacher = nullptr;
    return attacher;
}
} // namespace

void SetMemoFlowResolver(ControlLoadFinisher resolver) { FlowResolver() = resolver; }
void SetDropLinkAttacher(DropLinkAttacher attacher) { DropAttacher() = attacher; }

void CDSBandCell::LoadControls(KXEngine::IEngineCollection* controls)
{
    // Loading replaces the contents, so a null collection leaves the cell empty.
    DestroyControls();
    if (controls == nullptr)
        return;
    CDSReport* report = GetReport();
    LONG count = 0;
    controls->get_Count(&count);
    // Engine collections count from 1. If get_Count fails without writing a value, count is still
    // 0 and nothing is loaded; an item that cannot be fetched is skipped and the rest still load.
    for (LONG i = 1; i <= count; ++i) {
        CComVariant index(i);
        ComPtr<KXEngine::IEngineObject> item;
        if (FAILED(controls->Item(&index, item.GetAddressOf())) || !item)
            continue;
        CComBSTR className;
        item->get_ClassName(&className);
        CDSControl* control = CreateControlOfType(this, ControlTypeOfEngineClass(className.ToQString()));
        control->LoadWithLinks(item.Get(), true);
        // Tested after loading, so a stored name is kept and one is generated just for a control
        // of a free cell that came without any.
        if (control->GetName().isEmpty() && IsFreeCell() && report)
            control->SetNewObjectName(MakeControlName(*report, control->GetControlKind()));
    }
    // Flow links may name memo boxes loaded after their source.
    if (!IsFreeCell())
        return;
    for (const auto& control : m_controls) {
        if (control->GetControlKind() != ControlType::MemoBox)
            continue;
        // The kind alone does not tell the class: a real CDSMemoBox resolves its own link, while
        // another object of that kind goes to the installed resolver, if there is one.
        if (auto* memo = dynamic_cast<CDSMemoBox*>(control.get())) {
            memo->ResolveFlowTo();
            continue;
        }
        if (FlowResolver())
            FlowResolver()(control.get());
    }
}

void CDSBandCell::SaveControls(KXEngine::IEngineCollection* controls)
{
    if (controls == nullptr)
        return;
    for (const auto& control : m_controls) {
        ComPtr<KXEngine::IEngineObject> item;
        // Saving from the bottom up keeps the z-order, because LoadControls takes the items in
        // collection order. A control for which no engine object can be added is skipped.
        if (SUCCEEDED(controls->AddControl(NormalizeControlType(control->GetControlKind()), item.GetAddressOf())) &&
            item)
            control->Save(item.Get(), true);
    }
}

int32_t CDSBandCell::SnapX(int32_t x) const
{
    const CDSReport* report = GetReport();
    if (report == nullptr || report->GridColsPerUnit() <= 0)
        return x;
    const double n = report->GridColsPerUnit();
    const double p = report->PixelsPerUnitX();
    // Rounds to the nearest grid column and converts back to pixels. With 8 columns per unit and
    // 96 pixels per unit the step is 12: x 20 gives 1.67, rounds to column 2 and returns 24, while
    // x 17 gives 1.42 and returns 12.
    return TruncateToInt(std::trunc(x / p * n + 0.5) / n * p + 0.5);
}

int32_t CDSBandCell::SnapY(int32_t y) const
{
    const CDSReport* report = GetReport();
    if (report == nullptr || report->GridRowsPerUnit() <= 0)
        return y;
    const double n = report->GridRowsPerUnit();
    const double p = report->PixelsPerUnitY();
    return TruncateToInt(std::trunc(y / p * n + 0.5) / n * p + 0.5);
}

void CDSBandCell::AlignControlToGrid(CDSControl* control)
{
    const RECT bounds = control->GetBoundsRect();
    const int32_t left = SnapX(bounds.left);
    const int32_t top = SnapY(bounds.top);
    // Just the top left corner is snapped; width and height are carried over. On a 12 pixel grid,
    // left 20 and right 70 become 24 and 74.
    control->SetBoundsRect(RECT{left, top, left + (bounds.right - bounds.left), top + (bounds.bottom - bounds.top)});
}

void CDSBandCell::SizeControlToGrid(CDSControl* control)
{
    const RECT bounds = control->GetBoundsRect();
    // Here the four edges are snapped separately, so the size can change: on a 12 pixel grid, left
    // 20 and right 50 become 24 and 48, and the width goes from 30 to 24.
    control->SetBoundsRect(RECT{SnapX(bounds.left), SnapY(bounds.top), SnapX(bounds.right), SnapY(bounds.bottom)});
}

// ---- painting

bool CDSBandCell::IsPageView() const
{
    // The controller's view mode takes precedence; the designer's own is used when there is no
    // controller.
    if (const IDesignHost* controller = GetController())
        return controller->GetViewMode() == kViewModePage;
    return m_designer && m_designer->ViewMode() == kViewModePage;
}

void CDSBandCell::Paint()
{
    HDC dc = m_designer ? m_designer->CurrentPaintDC() : nullptr;
    if (dc == nullptr)
        return;
    PaintScope scope(dc);
    KXReuse::CDCDevice& device = scope.Device();
    // In page view a white cell leaves the page image visible.
    const COLORREF back = TranslateOleColor(m_backColor);
    if (!(back == kWhite && IsPageView()))
        device.FillRect(&m_rect, back);
    PaintGridDots();
    // Only the controls that reach into the part being painted draw; a
    // control paints within its area grown by the room of its handles.
    RECT box{};
    // When the clip box cannot be read, box is meaningless and the test in the loop is bypassed,
    // so the controls are painted without culling.
    const bool clipped = GetClipBox(dc, &box) != ERROR;
    // Keeps controls and overlay from drawing outside the cell. The font is pushed inside the clip
    // and popped before it, and its pop depends on the same condition as its push.
    device.PushClipRect(&m_rect);
    IFont* font = GetFont();
    if (font)
        device.PushFont(font);
    for (size_t i = 0; i < m_controls.size(); ++i) {
        CDSControl* control = m_controls[i].get();
        if (clipped && !Overlaps(Grown(control->GetSectionRect(), kHandleMargin), box))
            continue;
        control->PaintInCell();
    }
    // Runs after the controls so that the overlay lies above them, still under the cell's clip and
    // font.
    DrawOverlay();
    if (font)
        device.PopFont();
    device.PopClipRect();
}

void CDSBandCell::PaintGridDots()
{
    HDC dc = m_designer ? m_designer->CurrentPaintDC() : nullptr;
    const CDSReport* report = GetReport();
    // A non-null dc also proves that m_designer is set, which the colour lookup below relies on.
    if (dc == nullptr || report == nullptr || !report->IsGridVisible())
        return;
    const COLORREF color = m_designer->DesignGridRgb();
    // The dots of the part being painted; the lists are in ascending order.
    RECT box{};
    // Without a usable clip box the range is opened fully, so that the whole grid is drawn instead
    // of none of it.
    if (GetClipBox(dc, &box) == ERROR)
        box = RECT{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
    // The left limit is inclusive and the right one exclusive: with dots at 12, 24, 36 and 48 and
    // a box from 20 to 48, the dots at 24 and 36 are drawn. The binary search needs ascending
    // lists, as ComputeGridPoints builds them.
    const auto firstX = std::lower_bound(m_gridX.begin(), m_gridX.end(), box.left);
    const auto lastX = std::lower_bound(firstX, m_gridX.end(), box.right);
    const auto firstY = std::lower_bound(m_gridY.begin(), m_gridY.end(), box.top);
    const auto lastY = std::lower_bound(firstY, m_gridY.end(), box.bottom);
    for (auto x = firstX; x != lastX; ++x)
        for (auto y = firstY; y != lastY; ++y)
            SetPixel(dc, *x, *y, color);
}

void CDSBandCell::ComputeGridPoints()
{
    // Cleared before the first early return, so a hidden grid or a missing report leaves no stale
    // points behind.
    m_gridX.clear();
    m_gridY.clear();
    const CDSReport* report = GetReport();
    if (report == nullptr || !report->ShowGrid())
        return;
    const double cols = report->GridColsPerUnit();
    const int32_t countX = TruncateToInt(WidthInUnits() * cols);
    // This also keeps the division by cols below from running with zero or a negative value, since
    // the count is then below 1. The row list stays empty too in that case.
    if (countX < 1)
        return;
    m_gridX.reserve(size_t(countX));
    // Counting from 1 puts no dot on the left edge. A cell 192 pixels wide at 96 pixels per unit
    // and 8 columns per unit gets 16 points, at 12, 24 and so on up to 192, shifted by the cell's
    // left edge.
    for (int32_t k = 1; k <= countX; ++k)
        m_gridX.push_back(TruncateToInt(k / cols * report->PixelsPerUnitX() + 0.5) + m_rect.left);
    const double rows = report->GridRowsPerUnit();
    const int32_t countY = TruncateToInt(HeightInUnits() * rows);
    if (countY < 1)
        return;
    m_gridY.reserve(size_t(countY));
    for (int32_t k = 1; k <= countY; ++k)
        m_gridY.push_back(TruncateToInt(k / rows * report->PixelsPerUnitY() + 0.5) + m_rect.top);
    InvalidateCell();
}

// ---- layout

void CDSBandCell::RearrangeControls(int dx, int dy)
{
    // Controls are placed relative to the cell, so the area starts at 0, 0 wherever the cell lies
    // in its section.
    RECT area{0, 0, m_rect.right - m_rect.left, m_rect.bottom - m_rect.top};
    for (size_t i = 0; i < m_controls.size(); ++i) {
        CDSControl* control = m_controls[i].get();
        // Raised so that the control neither repaints piecemeal nor re-enters the arrangement.
        control->SuspendUpdates();
        control->ArrangeInContainer(area, dx, dy);
        control->ResumeUpdates();
    }
    InvalidateCell();
}

void CDSBandCell::ConvertUnits(int32_t from, int32_t to)
{
    for (const auto& control : m_controls)
        control->ConvertUnits(from, to);
    // The grid points derive from the report's pixels and grid lines per unit, so they are worked
    // out again after a change of units.
    ComputeGridPoints();
}

void CDSBandCell::SetRect(const RECT& rect, bool keepRelative)
{
    int dx = 0, dy = 0;
    // The growth must be taken before m_rect is overwritten: a width going from 200 to 260 gives
    // dx 60. An empty old rectangle offers no size to compare with, so the deltas stay 0.
    if (keepRelative && !IsRectEmpty(&m_rect)) {
        dx = (rect.right - rect.left) - (m_rect.right - m_rect.left);
        dy = (rect.bottom - rect.top) - (m_rect.bottom - m_rect.top);
    }
    if (EqualRect(&rect, &m_rect))
        return;
    m_rect = rect;
    // A pure move comes here too, with zero deltas, because the stored grid points contain the
    // cell's left and top and would otherwise stay at the old place.
    OnResized(dx, dy);
}

void CDSBandCell::OnResized(int dx, int dy)
{
    RearrangeControls(dx, dy);
    ComputeGridPoints();
}

QWidget* CDSBandCell::GetSectionWindow() const
{
    // The search starts at the owner and climbs until an object that is also a widget is found;
    // rectangles in section coordinates are relative to that window.
    for (CDSObject* owner = GetOwner(); owner != nullptr; owner = owner->GetOwner())
        if (auto* window = dynamic_cast<QWidget*>(owner))
            return window;
    return nullptr;
}

void CDSBandCell::InvalidateCell() { InvalidateCellRect(m_rect); }

void CDSBandCell::InvalidateCellRect(const RECT& rect)
{
    QWidget* window = GetSectionWindow();
    if (window == nullptr)
        return;
    // In page view the container repaints the area, so the rectangle is carried over through
    // global coordinates with its size kept. For a section at 50, 100 in the container, a corner
    // at 10, 10 becomes 60, 110. Without a container window the section window is updated instead.
    if (IsPageView()) {
        auto* section = dynamic_cast<CDSSection*>(window);
        IBandContainer* container = section ? section->GetContainer() : nullptr;
        QWidget* containerWindow = container ? container->GetContainerWindow() : nullptr;
        if (containerWindow) {
            const QPoint at = containerWindow->mapFromGlobal(window->mapToGlobal(QPoint(rect.left, rect.top)));
            const RECT moved{at.x(), at.y(), at.x() + (rect.right - rect.left), at.y() + (rect.bottom - rect.top)};
            container->InvalidateContainerRect(moved, true);
            return;
        }
    }
    window->update(QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top));
}

RECT CDSBandCell::CellToSectionRect(const RECT& rect) const
{
    // For a cell whose left edge is at 30, a cell x of 5 is a section x of 35; SectionToCellPoint
    // is the inverse for points.
    return RECT{rect.left + m_rect.left, rect.top + m_rect.top, rect.right + m_rect.left, rect.bottom + m_rect.top};
}

POINT CDSBandCell::CellToSectionPoint(POINT point) const { return POINT{point.x + m_rect.left, point.y + m_rect.top}; }
POINT CDSBandCell::SectionToCellPoint(POINT point) const { return POINT{point.x - m_rect.left, point.y - m_rect.top}; }

double CDSBandCell::WidthInUnits() const
{
    const CDSReport* report = GetReport();
    // A cell without a report has no scale and counts as 0 units wide, which makes
    // ComputeGridPoints produce no points.
    return report ? (m_rect.right - m_rect.left) / report->PixelsPerUnitX() : 0.0;
}

double CDSBandCell::HeightInUnits() const
{
    const CDSReport* report = GetReport();
    return report ? (m_rect.bottom - m_rect.top) / report->PixelsPerUnitY() : 0.0;
}

void CDSBandCell::GetControlPath(const CDSControl* control, ObjectPath& path) const
{
    path.kind = GetControlPathKind();
    // A control that does not belong to this cell gives index -1.
    path.index = IndexOfControl(control);
    // Owner index in the low half, control kind in the high half.
    const uint32_t packed = uint32_t(GetPathIndex());
    // A path index of 0x00030002 gives owner index 2 and control kind 3. Unpacking through
    // unsigned types keeps the bits of a negative value, so -1 gives -1 in both fields.
    path.ownerIndex = int16_t(uint16_t(packed & 0xFFFFu));
    path.controlKind = int16_t(uint16_t(packed >> 16));
}

void CDSBandCell::NotifyChildrenChanged()
{
    // The node reported is the one the derived cell names, which need not be the cell itself.
    if (IDesignHost* controller = GetController())
        controller->NotifyChange(kChangeChildObjects, GetControlsNode());
}

void CDSBandCell::MarkDirty()
{
    if (m_designer) {
        m_designer->SetDirty(true);
        m_designer->SetPreviewStale(true);
    }
}

// ---- explorer drops

bool DropExplorerObjectOnSection(CDSObject* sectionObject, CDSObject* object, int x, int y, bool testOnly)
{
    auto* section = dynamic_cast<CDSSection*>(sectionObject);
    if (section == nullptr || object == nullptr)
        return false;
    IBandContainer* container = section->GetContainer();
    QWidget* containerWindow = container ? container->GetContainerWindow() : nullptr;
    // The point arrives in the container's coordinates and is converted to the section's; without
    // a container window it is taken to be in section coordinates already.
    const QPoint at = containerWindow ? section->mapFromGlobal(containerWindow->mapToGlobal(QPoint(x, y))) : QPoint(x, y);
    if (!section->rect().contains(at))
        return false;
    CDSBandCell* cell = section->CellFromPoint(at.x(), at.y());
    if (cell == nullptr)
        return false;
    // Whatever is not dragged as a field is treated as a parameter and gets a static box.
    const int16_t type = object->GetDragKind() == kDragField ? ControlType::FieldBox : ControlType::StaticBox;
    const POINT inCell = cell->SectionToCellPoint(POINT{at.x(), at.y()});
    if (!cell->CanHoldControlType(type, inCell.x, inCell.y))
        return false;
    // The test ends after the last acceptance check and before the first change, so a trial run
    // and the real drop give the same answer.
    if (testOnly)
        return true;
    CDSReport* report = cell->GetReport();
    CDSControl* control = cell->CreateControl(type, true);
    // The drop point becomes the top left corner: a drop at 40, 30 gives 40, 30, 140, 50 before
    // the report snaps it.
    RECT rect{inCell.x, inCell.y, inCell.x + kDropWidth, inCell.y + kDropHeight};
    if (report)
        rect = report->SnapRect(rect);
    control->SetBoundsRect(rect);
    // An installed attacher takes over the linking entirely; the casts below are tried when none
    // has been installed.
    if (DropAttacher()) {
        DropAttacher()(control, object);
    } else if (auto* fieldBox = dynamic_cast<CDSFieldBox*>(control)) {
        fieldBox->AttachDataField(object->GetName());
    } else if (auto* staticBox = dynamic_cast<CDSStaticBox*>(control)) {
        staticBox->AttachParameter(object->GetName());
    } else if (auto* kept = dynamic_cast<CDSKeptControl*>(control)) {
        // Without the text box classes the link is kept by name.
        kept->SetKeptValue(type == ControlType::FieldBox ? QStringLiteral("DataField") : QStringLiteral("Parameter"),
                           CComVariant(object->GetName()));
    }
    control->Select(false);
    // The undo record is made last, from a control that already has its name, bounds and link.
    // Without an undo manager the drop still succeeds but cannot be undone through the history.
    if (IDesignHost* controller = cell->GetController()) {
        if (KXUndoRedo::CUndoManager* undo = controller->GetUndoManager())
            undo->Push(std::make_unique<KXUndoRedo::CAddObjectMemento>(control));
    }
    return true;
}

} // namespace KXDesign
