/*
 * Places a section's window in its container, keeps its height in units and pixels, and routes
 * mouse and paint messages to its cells. A button press or cursor request is tested against the
 * resize strips first and goes to the container there; elsewhere it is converted to the
 * coordinates of the cell under it and handed to the design host, which runs tracking and
 * dragging. A height change lays out the cells and then has the container place its bands again.
 * The section owns its cells while the host may still point to them, so the destructor clears
 * those references first.
 */
#include "model/section.h"

#include "model/band_cell.h"
#include "model/control.h"
#include "model/report.h"
#include "platform/gdi/gdi.h"
#include "platform/win/cursors.h"
#include "toolkit/kx_exception.h"
#include "model/band_container.h"
#include "model/design_host.h"

#include <cmath>

namespace KXDesign {

using namespace KXPlatform;

namespace {

int32_t RoundedPixels(double value)
{
    // Adding one half and truncating rounds 10.5 to 11, and -10.7 to -10.
    const double pixels = std::trunc(value + 0.5);
    // Written as a negated comparison so that NaN ends here too. Both range tests are needed
    // because converting an out-of-range double to int32_t is undefined.
    if (!(pixels > -2147483648.0))
        return INT32_MIN;
    if (pixels >= 2147483648.0)
        return INT32_MAX;
    return int32_t(pixels);
}

// The cell operations the section uses; the cells are kept as design objects.
CDSBandCell* AsBandCell(CDSObject* cell) { return static_cast<CDSBandCell*>(cell); }
CDSObject* AsObject(const CDSBandCell* cell) { return const_cast<CDSBandCell*>(cell); }
RECT CellRect(CDSObject* cell) { return AsBandCell(cell)->GetRect(); }
void CellSetRect(CDSObject* cell, const RECT& rect, bool keepRelative) { AsBandCell(cell)->SetRect(rect, keepRelative); }
void CellPaint(CDSObject* cell) { AsBandCell(cell)->Paint(); }
void CellConvertUnits(CDSObject* cell, int32_t from, int32_t to) { AsBandCell(cell)->ConvertUnits(from, to); }
// The hover candidate of the cell when its text overflows its box.
CDSObject* OverflowingCandidate(CDSObject* object, int x, int y)
{
    CDSBandCell* cell = AsBandCell(object);
    CDSControl* candidate = nullptr;
    // A cell that is not free offers its first control wherever the pointer is in the cell; a free
    // cell is searched at the point, given in cell coordinates.
    if (!cell->IsFreeCell())
        candidate = cell->GetControlCount() > 0 ? cell->GetControl(0) : nullptr;
    else
        candidate = cell->ControlFromPoint(x, y);
    return candidate != nullptr && candidate->IsTextOverflowing() ? candidate : nullptr;
}

} // namespace

CDSSection::CDSSection(CDSObject* owner, IDesignHost* designer, bool nested)
    : CDSBandObject(owner, designer, nested)
{
    // A single shot gives one hover message per rest of the pointer. It is sent to this same
    // window, so the tooltip is shown from ProcessWindowMessage.
    m_hoverTimer.setSingleShot(true);
    m_hoverTimer.setInterval(kHoverTimeMs);
    QObject::connect(&m_hoverTimer, &QTimer::timeout, this, [this] { SendMessage(WM_MOUSEHOVER, 0, 0); });
}

CDSSection::~CDSSection()
{
    if (IDesignHost* controller = GetController()) {
        // A press that began on one of these cells is ended before the host forgets them, and both
        // happen before ClearCells destroys them; otherwise the host would keep pointers to freed
        // cells.
        for (const auto& cell : m_cells)
            if (controller->GetPressedBandCell() == cell.get())
                controller->EndTrack();
        for (const auto& cell : m_cells)
            controller->ForgetObject(cell.get());
    }
    ClearCells();
}

void CDSSection::ClearCells()
{
    while (!m_cells.empty())
        m_cells.pop_back();
}

// ---- state of the view

bool CDSSection::IsPageView() const
{
    // The controller decides when there is one; the designer's view mode is only the fallback.
    if (const IDesignHost* controller = GetController())
        return controller->GetViewMode() == kViewModePage;
    return m_designer && m_designer->ViewMode() == kViewModePage;
}

int32_t CDSSection::PrintableWidth() const
{
    const CDSReport* report = GetReport();
    return report ? report->PrintableWidth() : 0;
}

// Page view ignores the stored expanded state, so a collapsed section shows its body there and is
// collapsed again on return.
bool CDSSection::IsExpanded() const { return IsPageView() || GetExpanded(); }

int CDSSection::GetTitleHeight() const { return IsPageView() ? 0 : kBandTitleHeight; }

// The window covers only the body, with the title above it. After MoveTo(100) outside page view
// the window starts at 100 plus the title height, and this gives 100 again.
int CDSSection::GetTop() const { return pos().y() - GetTitleHeight(); }

int CDSSection::GetHeight() const { return GetTitleHeight() + (IsExpanded() ? m_height.pixels : 0); }

void CDSSection::MoveTo(int y)
{
    CDSReport* report = GetReport();
    if (report == nullptr)
        return;
    int left = 0;
    int top = y + GetTitleHeight();
    // In page view there is no title to leave room for, and the body starts at the report's left
    // margin instead of 0.
    if (IsPageView()) {
        left = report->LeftMargin().pixels;
        top = y;
    }
    const int right = left + report->PrintableWidth();
    const int bottom = top + m_height.pixels;
    setGeometry(left, top, std::max(0, right - left), std::max(0, bottom - top));
    // A collapsed section is hidden but keeps its full height in the geometry, so expanding it
    // needs no new size.
    setVisible(IsExpanded());
}

// ---- layout

void CDSSection::UpdateLayout() { LayoutCells(false); }

void CDSSection::OnHeightChanged()
{
    // The cells take the new height before the container moves the bands, which depend on
    // GetHeight.
    LayoutCells(true);
    if (IBandContainer* container = GetBandContainer())
        container->RelayoutBands();
}

void CDSSection::LayoutCells(bool keepRelative)
{
    // The report-level sections have one cell over the whole body.
    if (m_cells.empty())
        return;
    // The rectangle is in section coordinates, so it starts at 0,0 in both views; the margin is
    // already in the window's position.
    const RECT rect{0, 0, PrintableWidth(), m_height.pixels};
    CellSetRect(m_cells.front().get(), rect, keepRelative);
}

void CDSSection::OnLayoutChanged() { update(); }

void CDSSection::OnMetricsChanged() { OnHeightChanged(); }

void CDSSection::OnSize(UINT, UINT)
{
    if (LaysOutCellsOnSize())
        LayoutCells(true);
}

// ---- font

IFont* CDSSection::GetFont() const { return m_cells.empty() ? nullptr : m_cells.front()->GetFont(); }

void CDSSection::SetFont(IFont* font)
{
    if (!m_cells.empty())
        m_cells.front()->SetFont(font);
}

// ---- window

bool CDSSection::CreateSectionWindow(IBandContainer* container)
{
    if (container == nullptr || container->GetContainerWindow() == nullptr)
        return false;
    m_container = container;
    return Create(container->GetContainerWindow(), QRect(), true);
}

void CDSSection::DestroySectionWindow()
{
    // The timer and a drag captured by this window are stopped while the window still exists. The
    // container is cleared last, and handlers treat a null container as detached.
    m_hoverTimer.stop();
    if (IDesignHost* controller = GetController())
        if (controller->GetTrackCaptureWindow() == this)
            controller->CancelDrag();
    DestroyWindow();
    m_container = nullptr;
}

// ---- cells

CDSBandCell* CDSSection::GetCell(int index) const
{
    return index >= 0 && index < GetCellCount() ? AsBandCell(m_cells[size_t(index)].get()) : nullptr;
}

// Takes ownership. A null cell is dropped, which lets the loops over m_cells use each entry
// without a test.
void CDSSection::AddCell(std::unique_ptr<CDSBandCell> cell)
{
    if (cell)
        m_cells.push_back(std::unique_ptr<CDSObject>(cell.release()));
}

bool CDSSection::DeleteCellAt(int index)
{
    if (index < 0 || index >= GetCellCount())
        return false;
    // Destroys the cell and moves later cells down by one index; the remaining cells are not laid
    // out again.
    m_cells.erase(m_cells.begin() + index);
    return true;
}

void CDSSection::DeleteCell(CDSBandCell* cell) { DeleteCellAt(IndexOfCell(cell)); }

// A null or foreign cell gives -1, which DeleteCellAt refuses, so DeleteCell does nothing for it.
int CDSSection::IndexOfCell(const CDSBandCell* cell) const
{
    for (size_t i = 0; i < m_cells.size(); ++i)
        if (cell != nullptr && m_cells[i].get() == AsObject(cell))
            return int(i);
    return -1;
}

CDSObject* CDSSection::CellObjectFromPoint(int x, int y) const
{
    const POINT point{x, y};
    for (const auto& cell : m_cells) {
        const RECT rect = CellRect(cell.get());
        // PtInRect leaves out the right and bottom edges, so a point on the border between two
        // adjoining cells belongs to the second. If cells overlap, the first in the list wins.
        if (PtInRect(&rect, point))
            return cell.get();
    }
    return nullptr;
}

CDSBandCell* CDSSection::CellFromPoint(int x, int y) const { return AsBandCell(CellObjectFromPoint(x, y)); }

POINT CDSSection::ToCell(CDSObject* cell, int x, int y) const
{
    // For a cell whose corner is at 40,0, the section point 55,12 becomes 15,12.
    const RECT rect = CellRect(cell);
    return POINT{x - rect.left, y - rect.top};
}

// ---- height

void CDSSection::SetInitialHeightPixels(int32_t pixels)
{
    // Stores the height without a layout or a dirty mark, as the constructor of a report section
    // needs. Without a report the scale is 96 pixels to 2.54 units, about 37.8 pixels per unit.
    if (const CDSReport* report = GetReport())
        m_height.SetPixelsY(pixels, *report);
    else
        m_height.SetPixels(pixels, 96 / 2.54);
}

void CDSSection::CheckHeight(double units) const
{
    const CDSReport* report = GetReport();
    const double scale = report ? report->PixelsPerUnitY() : 96 / 2.54;
    const int32_t limit = report ? 2 * report->PageDivisionHeight() : 0;
    // The negated test refuses NaN as well as negative heights. With a division height of 1000 and
    // 37.8 pixels per unit, 50 units give 1890 and pass, while 60 give 2268 and exceed 2000.
    // Without a report the limit is 0, so only heights that round to no pixels pass.
    if (!(units >= 0.0) || RoundedPixels(units * scale) > limit)
        throw KXReuse::CKXException(kMsgSectionHeightRefused);
}

void CDSSection::SetHeight(double units)
{
    if (units == m_height.units)
        return;
    // Throws before anything is stored, so a refused height leaves the old value and layout in
    // place.
    CheckHeight(units);
    if (const CDSReport* report = GetReport())
        m_height.SetUnitsY(units, *report);
    else
        m_height.SetUnits(units, 96 / 2.54);
    OnHeightChanged();
}

// Returns whether the height changed. Unlike SetHeight, it also marks the design dirty and the
// preview stale, but only after a real change.
bool CDSSection::SetHeightInPixels(int32_t pixels)
{
    if (pixels == m_height.pixels)
        return false;
    if (const CDSReport* report = GetReport())
        m_height.SetPixelsY(pixels, *report);
    else
        m_height.SetPixels(pixels, 96 / 2.54);
    OnHeightChanged();
    if (m_designer) {
        m_designer->SetDirty(true);
        m_designer->SetPreviewStale(true);
    }
    return true;
}

void CDSSection::ConvertUnits(int32_t from, int32_t to)
{
    // The cells must change units together with the height, or their stored sizes would be read in
    // the wrong unit.
    m_height.ConvertUnits(from, to);
    for (const auto& cell : m_cells)
        CellConvertUnits(cell.get(), from, to);
}

// ---- load and save

void CDSSection::LoadFromEngine(KXEngine::IEngineObject* engine, bool full)
{
    CDSBandObject::LoadFromEngine(engine, full);
    VARIANT_BOOL flag = VARIANT_FALSE;
    if (SUCCEEDED(engine->GetBool(u"CanGrow", &flag)))
        m_canGrow = flag != VARIANT_FALSE ? 1 : 0;
    flag = VARIANT_FALSE;
    if (SUCCEEDED(engine->GetBool(u"CanShrink", &flag)))
        m_canShrink = flag != VARIANT_FALSE ? 1 : 0;
    double height = 0.0;
    if (SUCCEEDED(engine->GetDouble(u"Height", &height))) {
        // Set directly rather than through SetHeight, so loading does not throw on a large height
        // and starts no layout.
        if (const CDSReport* report = GetReport())
            m_height.SetUnitsY(height, *report);
        else
            m_height.SetUnits(height, 96 / 2.54);
    }
    flag = VARIANT_TRUE;
    if (SUCCEEDED(engine->GetBool(u"Visible", &flag)))
        m_visible = flag != VARIANT_FALSE ? 1 : 0;
    // The strings are freed before the engine writes into their raw pointers, and a failed read
    // therefore leaves them empty.
    m_bookmarkText.Empty();
    engine->GetText(u"BookmarkText", &m_bookmarkText.m_str);
    m_formatScript.Empty();
    engine->GetText(u"FormatScript", &m_formatScript.m_str);
}

void CDSSection::SaveToEngine(KXEngine::IEngineObject* engine, bool full)
{
    CDSBandObject::SaveToEngine(engine, full);
    engine->PutBool(u"CanGrow", m_canGrow ? VARIANT_TRUE : VARIANT_FALSE);
    engine->PutBool(u"CanShrink", m_canShrink ? VARIANT_TRUE : VARIANT_FALSE);
    engine->PutDouble(u"Height", m_height.units);
    engine->PutBool(u"Visible", m_visible ? VARIANT_TRUE : VARIANT_FALSE);
    // An empty string is held as a null pointer, so a literal empty text is passed in its place.
    engine->PutText(u"BookmarkText", m_bookmarkText.m_str ? m_bookmarkText.m_str : u"");
    engine->PutText(u"FormatScript", m_formatScript.m_str ? m_formatScript.m_str : u"");
}

// ---- messages

BOOL CDSSection::ProcessWindowMessage(QWidget* window, UINT message, KXReuse::WPARAM wParam, KXReuse::LPARAM lParam,
                                      KXReuse::LRESULT& result, DWORD messageMapId)
{
    switch (message) {
    case WM_ERASEBKGND:
        // Reporting the background as erased stops further erasing, so painting does not flicker.
        result = 1;
        return TRUE;
    case KXReuse::WM_SETFOCUS:
        // Keyboard focus belongs to the container; OnButtonUp ignores releases while the container
        // lacks it.
        if (m_container)
            m_container->TakeFocus();
        result = 0;
        return TRUE;
    case WM_CTLCOLORSTATIC:
        result = reinterpret_cast<KXReuse::LRESULT>(GetSysColorBrush(COLOR_WINDOW));
        return TRUE;
    case WM_MOUSEHOVER:
        if (m_container)
            m_container->ShowObjectTooltip();
        result = 0;
        return TRUE;
    case KXReuse::WM_MOUSELEAVE:
        // Stops a pending tooltip, then breaks instead of returning so that the base class also
        // gets the message.
        m_hoverTimer.stop();
        break;
    case KXReuse::WM_CAPTURECHANGED:
        // The capture went elsewhere while this window dragged.
        if (IDesignHost* controller = GetController())
            if (controller->IsDragging() && controller->GetTrackCaptureWindow() == this)
                controller->CancelDrag();
        break;
    default:
        break;
    }
    return CKXWindowBase::ProcessWindowMessage(window, message, wParam, lParam, result, messageMapId);
}

bool CDSSection::HitTestResizeStrip(int x, int y) const
{
    const int height = this->height();
    // With a strip height of 4 and a section 100 pixels high, y from 0 to 3 and from 96 to 99 hit
    // a strip.
    return x >= 0 && x < width() && y >= 0 && y < height && (y < kResizeStripHeight || y >= height - kResizeStripHeight);
}

POINT CDSSection::SectionToContainerPoint(POINT point) const
{
    QWidget* container = m_container ? m_container->GetContainerWindow() : nullptr;
    if (container == nullptr)
        return point;
    // Going through screen coordinates works whatever windows lie between the section and the
    // container.
    const QPoint screen = mapToGlobal(QPoint(point.x, point.y));
    const QPoint client = container->mapFromGlobal(screen);
    return POINT{client.x(), client.y()};
}

void CDSSection::OnPaint(HDC__* dc)
{
    SetBkMode(dc, TRANSPARENT);
    // Controls such as the rich text box fetch the DC from the host while they draw. It is cleared
    // afterwards because it is valid only during this paint.
    if (m_designer)
        m_designer->SetCurrentPaintDC(dc);
    for (const auto& cell : m_cells)
        CellPaint(cell.get());
    if (m_designer)
        m_designer->SetCurrentPaintDC(nullptr);
}

void CDSSection::OnButtonDown(int button, UINT keyFlags, int x, int y)
{
    if (m_container) {
        // If the pending edit cannot be committed the press is dropped, so the selection and the
        // edit stay as they are.
        if (!m_container->CommitPendingEdit())
            return;
        m_container->HideObjectTooltip();
        m_container->TakeFocus();
    }
    // Tested before the cells, because a cell over the whole body would otherwise take presses on
    // the edges and the section could not be resized.
    if (HitTestResizeStrip(x, y)) {
        if (m_container) {
            const POINT at = SectionToContainerPoint(POINT{x, y});
            m_container->OnContainerButtonDown(button, keyFlags, at.x, at.y);
        }
        return;
    }
    CDSObject* cell = CellObjectFromPoint(x, y);
    if (cell == nullptr) {
        Select(false);
        return;
    }
    const POINT at = ToCell(cell, x, y);
    IDesignHost* controller = GetController();
    if (controller == nullptr)
        return;
    // Only the left button can start a drag, so only it begins tracking; the current state hears
    // of presses from other buttons too.
    if (button == KXReuse::kButtonLeft)
        controller->BeginTrack(cell, at.x, at.y);
    controller->StateButtonDown(cell, keyFlags, at.x, at.y);
}

void CDSSection::OnMouseMove(UINT, int x, int y)
{
    IDesignHost* controller = GetController();
    if (controller == nullptr)
        return;
    CDSObject* cell = CellObjectFromPoint(x, y);
    // Before a drag, the move is checked against the threshold; passing it starts the drag and
    // applies this same move, so the first step is not lost.
    if (!controller->IsDragging() && cell != nullptr) {
        const POINT at = ToCell(cell, x, y);
        if (controller->IsBeyondDragThreshold(cell, at.x, at.y)) {
            controller->StartDrag(this);
            controller->TrackTo(at.x, at.y);
        }
    } else if (controller->IsDragging()) {
        if (CDSObject* tracked = controller->GetPressedBandCell()) {
            // Coordinates stay relative to the pressed cell even when the pointer has left it, so
            // they can be negative or exceed its size.
            const POINT at = ToCell(tracked, x, y);
            controller->TrackTo(at.x, at.y);
        }
    }
    // The dragging state is asked again because the code above may just have started a drag,
    // during which no tooltip is wanted.
    if (!controller->IsDragging() && cell != nullptr) {
        const POINT at = ToCell(cell, x, y);
        UpdateHover(cell, at.x, at.y);
    } else if (!controller->IsDragging() && m_container) {
        m_hoverTimer.stop();
        m_container->CancelObjectTooltip();
    }
}

void CDSSection::UpdateHover(CDSObject* cell, int cellX, int cellY)
{
    if (m_container == nullptr)
        return;
    if (CDSObject* candidate = OverflowingCandidate(cell, cellX, cellY)) {
        // Moving within the same control does not restart the timer, so small movements do not put
        // off its tooltip.
        if (m_container->GetHoveredObject() == candidate)
            return;
        m_container->SetHoveredObject(candidate);
        RequestHoverTracking();
        return;
    }
    m_hoverTimer.stop();
    m_container->CancelObjectTooltip();
}

void CDSSection::RequestHoverTracking()
{
    ++m_hoverRequests;
    // Starting a running timer begins its interval anew, so the wait counts from the newest
    // candidate.
    m_hoverTimer.start();
}

void CDSSection::OnButtonUp(int button, UINT keyFlags, int x, int y)
{
    if (button != KXReuse::kButtonLeft || m_container == nullptr || !m_container->HasFocus())
        return;
    IDesignHost* controller = GetController();
    if (controller == nullptr)
        return;
    // The release goes to the cell that was pressed, not the one under the pointer. With no
    // pressed cell the section's own coordinates are passed.
    CDSObject* cell = controller->GetPressedBandCell();
    POINT at{x, y};
    if (cell != nullptr)
        at = ToCell(cell, x, y);
    if (!controller->IsDragging()) {
        // Without a drag this was a click: the state handles it before tracking ends. A drag is
        // closed by EndDrag instead.
        controller->StateButtonUp(cell, keyFlags, at.x, at.y);
        controller->EndTrack();
    } else {
        controller->EndDrag(cell, at.x, at.y);
    }
}

void CDSSection::OnButtonDblClk(int button, UINT keyFlags, int x, int y)
{
    if (button != KXReuse::kButtonLeft)
        return;
    CDSObject* cell = CellObjectFromPoint(x, y);
    IDesignHost* controller = GetController();
    if (cell == nullptr || controller == nullptr)
        return;
    const POINT at = ToCell(cell, x, y);
    controller->StateDblClick(cell, keyFlags, at.x, at.y);
}

void CDSSection::OnSetCursor(int x, int y)
{
    // Uses the same order as OnButtonDown, so the cursor shown matches what a press at that point
    // would do.
    if (HitTestResizeStrip(x, y)) {
        if (m_container) {
            const POINT at = SectionToContainerPoint(POINT{x, y});
            m_container->OnContainerSetCursor(at.x, at.y);
        }
        return;
    }
    CDSObject* cell = CellObjectFromPoint(x, y);
    IDesignHost* controller = GetController();
    if (cell == nullptr || controller == nullptr)
        return;
    const POINT at = ToCell(cell, x, y);
    controller->StateSetCursor(cell, at.x, at.y);
}

} // namespace KXDesign
