/*
 * Keeps a control's geometry, look and column links, and moves them between the designer, its cell
 * and the engine. Each length is a pair of report units and pixels; units are what gets saved,
 * pixels are what gets laid out. A geometry change ends in one of three ways: the control is
 * aligned to its linked columns, the cell lays its controls out again, or the area is repainted.
 * Nested updates are held back by the m_updateSuspend counter, so a group of changes leads to one
 * reaction. Painting borrows a shared device for the length of a scope and needs the designer's
 * current paint context.
 */
#include "model/control.h"

#include "model/band_cell.h"
#include "model/control_factory.h"
#include "model/report.h"
#include "model/selection_set.h"
#include "platform/gdi/gdi.h"
#include "platform/win/cursors.h"
#include "toolkit/dc_device.h"
#include "toolkit/kx_exception.h"
#include "model/design_host.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace KXDesign {

using namespace KXPlatform;

// The four flags after the cursor tell which edges follow the pointer: left, top, right, bottom.
// The index is the handle number, so the order must match the kColumn and kRow tables in
// HandleRect.
const ResizeHandleEntry ResizeHandleTable[kHandleCount] = {
    {IDC_SIZENWSE, true, true, false, false},  // 0 top-left
    {IDC_SIZENS, false, true, false, false},   // 1 top-middle
    {IDC_SIZENESW, false, true, true, false},  // 2 top-right
    {IDC_SIZEWE, true, false, false, false},   // 3 middle-left
    {IDC_SIZEWE, false, false, true, false},   // 4 middle-right
    {IDC_SIZENESW, true, false, false, true},  // 5 bottom-left
    {IDC_SIZENS, false, false, false, true},   // 6 bottom-middle
    {IDC_SIZENWSE, false, false, true, true},  // 7 bottom-right
};

// Each moving edge stops at the opposite one, so a drag past it gives an empty rectangle and not
// an inverted one. With bounds 10,10,50,30, handle 7, dx -60 and dy 5, right becomes max(10, -10)
// = 10 and bottom becomes 35. An unknown handle returns the bounds unchanged.
RECT AdjustRectByHandle(const RECT& bounds, int handle, int dx, int dy)
{
    RECT rect = bounds;
    if (handle < 0 || handle >= kHandleCount)
        return rect;
    const ResizeHandleEntry& entry = ResizeHandleTable[handle];
    if (entry.left)
        rect.left = std::min(rect.right, rect.left + dx);
    if (entry.top)
        rect.top = std::min(rect.bottom, rect.top + dy);
    if (entry.right)
        rect.right = std::max(rect.left, rect.right + dx);
    if (entry.bottom)
        rect.bottom = std::max(rect.top, rect.bottom + dy);
    return rect;
}

namespace {

// A function-local static is built on first use, so hooks can be registered during start-up
// regardless of the order in which globals are initialised.
ColumnAlignHooks& AlignHooks()
{
    static ColumnAlignHooks hooks;
    return hooks;
}

// Pixels per unit when there is no report: 96 pixels per inch over 2.54 centimetres per inch,
// about 37.8. A new control of 2.4 units is then about 90.7 pixels wide before conversion to whole
// pixels.
constexpr double kDefaultScale = 96 / 2.54;
constexpr double kNewControlWidth = 2.4;
constexpr double kNewControlHeight = 0.5;

// Drops the fraction towards zero: 3.9 gives 3 and -3.9 gives -3. Callers that want rounding add
// 0.5 first.
int32_t Truncate(float value) { return int32_t(std::trunc(value)); }

RECT Grown(RECT rect, int by)
{
    InflateRect(&rect, by, by);
    return rect;
}

// Draws through the shared device on the designer's paint context for one scope.
class PaintScope {
public:
    explicit PaintScope(HDC dc) : m_device(KXReuse::SharedDCDevice()), m_previous(m_device.DC())
    {
        m_device.SetDC(dc);
    }
    // Puts the earlier context back, so a scope opened inside another one leaves the outer one
    // drawing where it did before.
    ~PaintScope() { m_device.SetDC(m_previous); }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;
    KXReuse::CDCDevice& Device() { return m_device; }

private:
    // Must stay declared before m_previous: members are initialised in declaration order, and
    // m_previous reads the context through this reference.
    KXReuse::CDCDevice& m_device;
    HDC m_previous;
};

} // namespace

// Replaces the whole set of hooks. Until columnSpan is set, AlignToColumns does nothing.
void SetColumnAlignHooks(const ColumnAlignHooks& hooks) { AlignHooks() = hooks; }
const ColumnAlignHooks& GetColumnAlignHooks() { return AlignHooks(); }

// The cell is dereferenced in the initialiser list, so it must not be null. The start size is
// given in units, which makes the pixel size follow the report's scale.
CDSControl::CDSControl(CDSBandCell* cell, int16_t controlKind)
    : CDSObject(cell, cell->GetDesigner()), CObjectAttachee(kReferrerControl, this), m_cell(cell),
      m_backColor(cell->BackColor()), m_controlKind(controlKind)
{
    m_width.SetUnits(kNewControlWidth, ScaleX());
    m_height.SetUnits(kNewControlHeight, ScaleY());
}

// The qualified call runs this class's version without virtual dispatch, and the links are
// detached while the extras that hold them still exist.
CDSControl::~CDSControl()
{
    CDSControl::DetachAll();
}

// Created on first need, so a control with neither a script nor column links can do without them.
// Code that only reads or clears should test m_extras instead of calling this.
CDSControl::Extras& CDSControl::MakeExtras()
{
    if (!m_extras)
        m_extras = std::make_unique<Extras>(this);
    return *m_extras;
}

void CDSControl::SetCustomDrawScript(const QString& text)
{
    // Without extras the script is empty: the same comparison as AssignText's.
    if (!m_extras && QString().localeAwareCompare(text) == 0)
        return;
    AssignText(MakeExtras().customDrawScript, text);
}

CDSReport* CDSControl::Report() const { return GetReport(); }

// Horizontal pixels per report unit. It is asked for at each conversion, not cached, so a changed
// report scale takes effect with the next one.
double CDSControl::ScaleX() const
{
    const CDSReport* report = Report();
    return report ? report->PixelsPerUnitX() : kDefaultScale;
}

double CDSControl::ScaleY() const
{
    const CDSReport* report = Report();
    return report ? report->PixelsPerUnitY() : kDefaultScale;
}

// ---- CDSObject

KXEngine::IEngineObject* CDSControl::CreateEngineObject()
{
    // The object is made inside the controller's scratch report; without a controller or such a
    // report the result is null, as it is when a later step fails.
    IDesignHost* controller = GetController();
    KXEngine::IEngineReport* scratch = controller ? controller->GetScratchReport() : nullptr;
    if (scratch == nullptr)
        return nullptr;
    ComPtr<KXEngine::IEngineCollection> sections;
    if (FAILED(scratch->GetCollection(u"Sections", sections.GetAddressOf())) || !sections)
        return nullptr;
    // Starts at 0, so if the count cannot be read the code takes the branch that adds a section.
    LONG count = 0;
    sections->get_Count(&count);
    ComPtr<KXEngine::IEngineObject> section;
    // Items are counted from 1. An existing section is reused, so repeated calls do not add a
    // section each time.
    if (count > 0) {
        CComVariant first(LONG(1));
        sections->Item(&first, section.GetAddressOf());
    } else {
        sections->AddOfClass(u"ReportHeader", section.GetAddressOf());
    }
    if (!section)
        return nullptr;
    ComPtr<KXEngine::IEngineCollection> controls;
    if (FAILED(section->GetCollection(u"Controls", controls.GetAddressOf())) || !controls)
        return nullptr;
    ComPtr<KXEngine::IEngineObject> control;
    if (FAILED(controls->AddControl(NormalizeControlType(m_controlKind), control.GetAddressOf())))
        return nullptr;
    // The scratch report keeps the control alive until the capture ends.
    return control.Get();
}

void CDSControl::GetObjectPath(ObjectPath& path) const
{
    // The cell fills in the path first; the kind is written afterwards so that the control's own
    // value stands.
    m_cell->GetControlPath(this, path);
    path.controlKind = m_controlKind;
}

void CDSControl::Select(bool addToSelection)
{
    if (IDesignHost* controller = GetController()) {
        if (CSelectionSet* selection = controller->GetSelectionSet())
            selection->SelectControl(this, addToSelection);
    }
}

void CDSControl::Refresh()
{
    // The repaint is skipped while updates are suspended, but the notification below is sent
    // regardless.
    InvalidateArea();
    if (IDesignHost* controller = GetController())
        controller->NotifyChange(kChangeChildObjects, m_cell->GetControlsNode());
}

void CDSControl::LoadFromEngine(KXEngine::IEngineObject* engine, bool full)
{
    CDSObject::LoadFromEngine(engine, full);
    // Frees the old string first, because the call below writes straight into m_str and would
    // otherwise leak it.
    m_name.Empty();
    engine->GetText(u"Name", &m_name.m_str);

    CDSReport* report = Report();
    // Reads units and derives the pixels from the scale of the matching axis. The current value is
    // passed in, so a read that writes nothing keeps it. The same holds for the other load
    // helpers.
    auto loadPair = [&](const OLECHAR* key, MeasurePair& pair, bool horizontal) {
        double value = pair.units;
        engine->GetDouble(key, &value);
        if (report)
            horizontal ? pair.SetUnitsX(value, *report) : pair.SetUnitsY(value, *report);
        else
            pair.SetUnits(value, kDefaultScale);
    };
    loadPair(u"Left", m_left, true);
    loadPair(u"Top", m_top, false);
    loadPair(u"Width", m_width, true);
    loadPair(u"Height", m_height, false);

    auto loadLong = [&](const OLECHAR* key, int32_t& member) {
        LONG value = member;
        engine->GetLong(key, &value);
        member = int32_t(value);
    };
    auto loadColor = [&](const OLECHAR* key, OLE_COLOR& member) { engine->GetColor(key, &member); };
    // Translates between the engine's VARIANT_BOOL, where true is -1, and the 0 or 1 kept in the
    // members.
    auto loadBool = [&](const OLECHAR* key, int16_t& member) {
        VARIANT_BOOL value = member ? VARIANT_TRUE : VARIANT_FALSE;
        engine->GetBool(key, &value);
        member = value != VARIANT_FALSE ? 1 : 0;
    };
    // The members are written directly and not through their setters, so no layout or repaint
    // starts while the control is half loaded.
    loadLong(u"BackStyle", m_backStyle);
    loadColor(u"BackColor", m_backColor);
    loadColor(u"ForeColor", m_foreColor);
    loadColor(u"BorderColor", m_borderColor);
    double borderWidth = m_borderWidth;
    engine->GetDouble(u"BorderWidth", &borderWidth);
    m_borderWidth = float(borderWidth);
    loadLong(u"BorderStyles", m_borderStyles);
    loadLong(u"Anchor", m_anchor);
    loadLong(u"AlignColumnSide", m_alignColumnSide);
    loadLong(u"Center", m_center);
    loadLong(u"Dock", m_dock);
    loadLong(u"Cursor", m_cursor);
    loadLong(u"PrintType", m_printType);
    loadBool(u"Visible", m_visible);
    loadBool(u"CustomDraw", m_customDraw);
    CComBSTR script;
    engine->GetText(u"CustomDrawScript", &script.m_str);
    // Hands the string over without copying it. An empty script clears an existing one but does
    // not create extras just to hold nothing.
    if (!script.IsEmpty())
        MakeExtras().customDrawScript.Attach(script.Detach());
    else if (m_extras)
        m_extras->customDrawScript.Empty();

    // Unknown names leave no link; AfterLoadLinks registers the links found.
    auto loadColumn = [&](const OLECHAR* key, CSingleLink Extras::*link) {
        // Names are looked up only when the report has a detail grid. A null result is still
        // stored if extras exist, so that loading over an earlier state removes the old link;
        // without extras there is nothing to remove.
        CComBSTR name;
        engine->GetText(key, &name.m_str);
        CDSObject* column = nullptr;
        if (!name.IsEmpty() && report && report->DetailGrid())
            column = report->FindColumnByName(name.ToQString());
        if (column || m_extras)
            (MakeExtras().*link).SetDirect(column);
    };
    loadColumn(u"AlignColumn", &Extras::alignColumn);
    loadColumn(u"AlignColumnEx", &Extras::alignColumnEx);
}

// Can change the control itself: if the width is 0 pixels but 0.01 units, both the member and the
// saved value become 0.0.
void CDSControl::SaveToEngine(KXEngine::IEngineObject* engine, bool full)
{
    CDSObject::SaveToEngine(engine, full);
    // A control squeezed to nothing in the layout is saved with exactly 0.
    if (m_width.pixels == 0)
        m_width.units = 0.0;
    if (m_height.pixels == 0)
        m_height.units = 0.0;
    // A null string is written as an empty one, here and for the script below.
    engine->PutText(u"Name", m_name.m_str ? m_name.m_str : u"");
    engine->PutDouble(u"Left", m_left.units);
    engine->PutDouble(u"Top", m_top.units);
    engine->PutDouble(u"Width", m_width.units);
    engine->PutDouble(u"Height", m_height.units);
    engine->PutLong(u"BackStyle", m_backStyle);
    engine->PutColor(u"BackColor", m_backColor);
    engine->PutColor(u"ForeColor", m_foreColor);
    engine->PutColor(u"BorderColor", m_borderColor);
    engine->PutDouble(u"BorderWidth", double(m_borderWidth));
    engine->PutLong(u"BorderStyles", m_borderStyles);
    engine->PutLong(u"Anchor", m_anchor);
    engine->PutLong(u"AlignColumnSide", m_alignColumnSide);
    engine->PutLong(u"Center", m_center);
    engine->PutLong(u"Dock", m_dock);
    engine->PutLong(u"Cursor", m_cursor);
    engine->PutLong(u"PrintType", m_printType);
    engine->PutBool(u"Visible", m_visible ? VARIANT_TRUE : VARIANT_FALSE);
    engine->PutBool(u"CustomDraw", m_customDraw ? VARIANT_TRUE : VARIANT_FALSE);
    const BSTR script = m_extras ? m_extras->customDrawScript.m_str : nullptr;
    engine->PutText(u"CustomDrawScript", script ? script : u"");
    const std::u16string first = GetAlignColumnName().toStdU16String();
    engine->PutText(u"AlignColumn", first.c_str());
    // The second link is saved only if it names another column than the first. With both on the
    // same column, the second name is written empty, and AlignToColumns gets the same span from
    // the first link alone.
    const bool distinct = AlignColumnEx() && AlignColumnEx() != AlignColumn();
    const std::u16string second = distinct ? GetAlignColumnExName().toStdU16String() : std::u16string();
    engine->PutText(u"AlignColumnEx", second.c_str());
}

void CDSControl::Delete() { m_cell->DeleteControl(this); }

// ---- CObjectAttachee

void CDSControl::OnAttacherGone(CObjectAttacher* attacher)
{
    // Both links are checked because both may refer to the same column.
    if (m_extras) {
        m_extras->alignColumn.ClearIf(attacher);
        m_extras->alignColumnEx.ClearIf(attacher);
    }
}

// Fills the first free link: one column goes to alignColumn, the next to alignColumnEx, and a
// third is ignored. Attachers of a kind other than a column are turned away before extras are
// created.
void CDSControl::AttachTo(CObjectAttacher* attacher, int32_t attacherKind)
{
    if (attacher == nullptr || attacherKind != PathKind::Column)
        return;
    Extras& extras = MakeExtras();
    if (!extras.alignColumn.IsSet())
        extras.alignColumn.Set(attacher->AttacherObject());
    else if (!extras.alignColumnEx.IsSet())
        extras.alignColumnEx.Set(attacher->AttacherObject());
}

void CDSControl::ReattachAll()
{
    if (m_extras) {
        m_extras->alignColumn.Reattach();
        m_extras->alignColumnEx.Reattach();
    }
}

void CDSControl::DetachAll()
{
    if (m_extras) {
        m_extras->alignColumn.Detach();
        m_extras->alignColumnEx.Detach();
    }
}

// The name is resolved before the link is touched, so a refused name throws with the old link
// still in place. An empty name sets the link to null. If Set reports false, neither alignment nor
// notification follows.
void CDSControl::AttachColumnLink(CSingleLink& link, const QString& name)
{
    CDSObject* target = nullptr;
    if (!name.isEmpty()) {
        CDSReport* report = Report();
        if (report && report->DetailGrid())
            target = report->FindColumnByName(name);
        // A name that finds no column is refused, also without a detail grid.
        if (target == nullptr)
            throw KXReuse::CKXException(kMsgNoSuchColumn, {name});
    }
    if (!link.Set(target))
        return;
    if (IsColumnAligned())
        AlignToColumns();
    if (IDesignHost* controller = GetController())
        controller->NotifyChange(kChangePropertyList, this);
}

void CDSControl::AttachAlignColumn(const QString& name) { AttachColumnLink(MakeExtras().alignColumn, name); }
void CDSControl::AttachAlignColumnEx(const QString& name) { AttachColumnLink(MakeExtras().alignColumnEx, name); }

// ---- handles and hit tests

int CDSControl::HandleCursorId(int handle)
{
    // An index outside the table gives the plain arrow, so callers need not check it first.
    return handle >= 0 && handle < kHandleCount ? ResizeHandleTable[handle].cursor : IDC_ARROW;
}

// Computes where the control would be if the drag ended now, without changing it. The offset is
// the whole way from the press point, not the last step: press at 100,50 and pointer at 110,45
// with handle 7 gives right +10 and bottom -5.
RECT CDSControl::DragRect(int handle)
{
    const IDesignHost* controller = GetController();
    if (controller == nullptr)
        return GetBoundsRect();
    const POINT press = controller->GetPressPoint();
    const POINT now = controller->GetCurrentPoint();
    return AdjustRectByHandle(GetBoundsRect(), handle, now.x - press.x, now.y - press.y);
}

// Traces the outline with the pen selected in the context; the first point is repeated to close
// it. The lines run on right and bottom themselves, one pixel outside what a fill of the same
// rectangle covers.
void CDSControl::DrawFrame(HDC__* dc, bool, int, const RECT& rect)
{
    const POINT points[5] = {{rect.left, rect.top},
                             {rect.right, rect.top},
                             {rect.right, rect.bottom},
                             {rect.left, rect.bottom},
                             {rect.left, rect.top}};
    Polyline(dc, points, 5);
}

// Places the handles on a three by three grid whose centre is unused. Handle 4 has column 2 and
// row 1, so it sits at rightX and midY. The result is in cell coordinates; DrawHandles converts it
// for painting.
RECT CDSControl::HandleRect(int handle) const
{
    const RECT b = GetBoundsRect();
    const int midX = (b.left + b.right - kHandleSize) / 2;
    const int midY = (b.top + b.bottom - kHandleSize) / 2;
    const int leftX = b.left - 4, rightX = b.right - 3, topY = b.top - 4, bottomY = b.bottom - 3;
    static constexpr int kColumn[kHandleCount] = {0, 1, 2, 0, 2, 0, 1, 2};
    static constexpr int kRow[kHandleCount] = {0, 0, 0, 1, 1, 2, 2, 2};
    if (handle < 0 || handle >= kHandleCount)
        return RECT{0, 0, 0, 0};
    const int xs[3] = {leftX, midX, rightX};
    const int ys[3] = {topY, midY, bottomY};
    const int x = xs[kColumn[handle]];
    const int y = ys[kRow[handle]];
    return RECT{x, y, x + kHandleSize, y + kHandleSize};
}

bool CDSControl::HitTest(int x, int y) const
{
    RECT b = GetBoundsRect();
    // Thin controls are widened to the size of a handle around their middle.
    if (b.right - b.left < kHandleSize) {
        // The right edge is set from the left one already moved. If the handle size were 7, a
        // control 1 pixel wide at 10 would be hit from 7 up to, but not including, 14.
        b.left -= (kHandleSize - (b.right - b.left)) / 2;
        b.right = b.left + kHandleSize;
    }
    if (b.bottom - b.top < kHandleSize) {
        b.top -= (kHandleSize - (b.bottom - b.top)) / 2;
        b.bottom = b.top + kHandleSize;
    }
    // Right and bottom are exclusive, so of two controls of ordinary size that touch, only one
    // claims a point on the shared edge.
    return x >= b.left && x < b.right && y >= b.top && y < b.bottom;
}

void CDSControl::SetHandleCursor(int handle)
{
    if (QWidget* window = m_cell->GetSectionWindow())
        KXPlatform::SetCursor(window, HandleCursorId(handle));
}

// ---- painting

void CDSControl::Draw(const RECT& rect)
{
    // Without a current paint context nothing is drawn. Past this check m_designer is known to be
    // non-null, which the code below relies on.
    HDC dc = m_designer ? m_designer->CurrentPaintDC() : nullptr;
    if (dc == nullptr)
        return;
    PaintScope scope(dc);
    KXReuse::CDCDevice& device = scope.Device();
    // Layers go from back to front: background, design edges, content, then borders. Changing the
    // order would let one cover another.
    if (m_backStyle != kBackStyleTransparent)
        device.FillRect(&rect, TranslateOleColor(m_backColor));
    // In a free cell a one-pixel edge marks the control's extent even if it has no border; a real
    // border is drawn over it later.
    if (m_cell->IsFreeCell()) {
        const COLORREF edge = m_designer->DesignEdgeRgb();
        const RECT edges[4] = {{rect.left, rect.top, rect.left + 1, rect.bottom},
                               {rect.left, rect.top, rect.right, rect.top + 1},
                               {rect.right - 1, rect.top, rect.right, rect.bottom},
                               {rect.left, rect.bottom - 1, rect.right, rect.bottom}};
        for (const RECT& line : edges)
            device.FillRect(&line, edge);
    }
    // The content is inset by the fractional border width and then truncated. With left 10, right
    // 50 and a width of 1.5, it runs from 11 to 48. GetContentRect does the same sum and must be
    // kept in step.
    RECT content = rect;
    if (m_borderWidth > 0) {
        if (m_borderStyles & kBorderDrawLeft)
            content.left = Truncate(float(rect.left) + m_borderWidth);
        if (m_borderStyles & kBorderDrawTop)
            content.top = Truncate(float(rect.top) + m_borderWidth);
        if (m_borderStyles & kBorderDrawRight)
            content.right = Truncate(float(rect.right) - m_borderWidth);
        if (m_borderStyles & kBorderDrawBottom)
            content.bottom = Truncate(float(rect.bottom) - m_borderWidth);
    }
    device.PushTextColor(TranslateOleColor(m_foreColor));
    DrawContent(content);
    device.PopTextColor();

    // Any positive width gives at least one line: 0.3 gives 1, 1.5 gives 2, and 0 draws nothing.
    const int32_t width = m_borderWidth > 0 ? std::max(1, Truncate(m_borderWidth + 0.5f)) : 0;
    if (m_borderStyles == 0 || width < 1)
        return;
    device.PushPen(1.0f, TranslateOleColor(m_borderColor), PS_SOLID);
    // A thick border is made of one-pixel lines, each one pixel further in, so it stays inside the
    // rectangle. On the right and bottom they start at -1 because those edges are exclusive.
    for (int32_t i = 0; i < width; ++i) {
        if (m_borderStyles & kBorderDrawLeft) {
            device.MoveTo(rect.left + i, rect.top);
            device.LineTo(rect.left + i, rect.bottom);
        }
        if (m_borderStyles & kBorderDrawTop) {
            device.MoveTo(rect.left, rect.top + i);
            device.LineTo(rect.right, rect.top + i);
        }
        if (m_borderStyles & kBorderDrawRight) {
            device.MoveTo(rect.right - 1 - i, rect.top);
            device.LineTo(rect.right - 1 - i, rect.bottom);
        }
        if (m_borderStyles & kBorderDrawBottom) {
            device.MoveTo(rect.left, rect.bottom - 1 - i);
            device.LineTo(rect.right, rect.bottom - 1 - i);
        }
    }
    device.PopPen();
}

void CDSControl::DrawHandles()
{
    HDC dc = m_designer ? m_designer->CurrentPaintDC() : nullptr;
    if (dc == nullptr)
        return;
    PaintScope scope(dc);
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    const COLORREF highlightText = GetSysColor(COLOR_HIGHLIGHTTEXT);
    // The first selected object shows light handles, the others dark ones.
    const bool first = m_selectionState == kSelected;
    const COLORREF fill = first ? highlightText : highlight;
    const COLORREF frame = first ? highlight : highlightText;
    const int count = HandleCount();
    for (int h = 0; h < count; ++h) {
        const RECT rect = m_cell->CellToSectionRect(HandleRect(h));
        // Filling the whole handle and then a rectangle one pixel smaller on each side leaves a
        // one-pixel frame.
        scope.Device().FillRect(&rect, frame);
        RECT inner = rect;
        InflateRect(&inner, -1, -1);
        scope.Device().FillRect(&inner, fill);
    }
}

void CDSControl::PaintInCell()
{
    // The control is painted first so that its handles lie on top of it.
    Draw(GetSectionRect());
    if (m_selectionState != kNotSelected)
        DrawHandles();
}

void CDSControl::InvalidateArea()
{
    if (m_updateSuspend != 0)
        return;
    // The area is grown because the handles stick out beyond the bounds, by 4 pixels at the left
    // and top.
    m_cell->InvalidateCellRect(Grown(GetSectionRect(), kHandleMargin));
}

// ---- geometry

namespace {

// Stores one side of a length and says whether it changed.
bool StorePixels(MeasurePair& pair, int32_t value, double scale)
{
    // An equal pixel value leaves the units alone. If 2.4 units show as 91 pixels at 37.8 per
    // unit, storing 91 again keeps 2.4, where deriving it from the pixels would give about 2.41.
    // SetBounds depends on this, as it passes all four values each time.
    if (pair.pixels == value)
        return false;
    pair.SetPixels(value, scale);
    return true;
}

bool StoreUnits(MeasurePair& pair, double value, double scale)
{
    // Compared exactly, so a change too small to move a pixel is still stored and reported.
    if (pair.units == value)
        return false;
    pair.SetUnits(value, scale);
    return true;
}

} // namespace

// This and the seven setters after it work alike: store the value with its axis's scale and react
// only if it changed. While updates are suspended the value is stored and the reaction is left to
// whoever suspended them.
void CDSControl::SetLeftPixels(int32_t value)
{
    if (StorePixels(m_left, value, ScaleX()))
        OnGeometryChanged();
}

void CDSControl::SetTopPixels(int32_t value)
{
    if (StorePixels(m_top, value, ScaleY()))
        OnGeometryChanged();
}

void CDSControl::SetWidthPixels(int32_t value)
{
    if (StorePixels(m_width, value, ScaleX()))
        OnGeometryChanged();
}

void CDSControl::SetHeightPixels(int32_t value)
{
    if (StorePixels(m_height, value, ScaleY()))
        OnGeometryChanged();
}

void CDSControl::SetLeftUnits(double value)
{
    if (StoreUnits(m_left, value, ScaleX()))
        OnGeometryChanged();
}

void CDSControl::SetTopUnits(double value)
{
    if (StoreUnits(m_top, value, ScaleY()))
        OnGeometryChanged();
}

void CDSControl::SetWidthUnits(double value)
{
    if (StoreUnits(m_width, value, ScaleX()))
        OnGeometryChanged();
}

void CDSControl::SetHeightUnits(double value)
{
    if (StoreUnits(m_height, value, ScaleY()))
        OnGeometryChanged();
}

// The width of the result can differ from m_width.pixels by a pixel. At 10 pixels per unit with
// rounding to nearest, a left and width of 1.04 are 10 pixels each, yet the right edge at 2.08 is
// 21.
RECT CDSControl::GetBoundsRect() const
{
    // Right and bottom come from the unit sums so that rounding does not add up.
    return RECT{m_left.pixels, m_top.pixels, UnitsToPixels(m_left.units + m_width.units, ScaleX()),
                UnitsToPixels(m_top.units + m_height.units, ScaleY())};
}

void CDSControl::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height)
{
    // Holds back the reaction of the four setters so that FinishGeometryChange runs once for all
    // of them. It is a counter, not a flag, so calls can nest; inside an outer suspension the
    // final step does nothing either.
    ++m_updateSuspend;
    const RECT before = GetBoundsRect();
    SetLeftPixels(left);
    SetTopPixels(top);
    SetWidthPixels(width);
    SetHeightPixels(height);
    --m_updateSuspend;
    FinishGeometryChange(before);
}

void CDSControl::SetBoundsRect(const RECT& rect)
{
    SetBounds(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

void CDSControl::FinishGeometryChange(const RECT& before)
{
    if (m_updateSuspend != 0)
        return;
    // Column alignment comes first: it sets the horizontal position again, whatever the caller
    // asked for, and does its own repaint.
    if (IsColumnAligned()) {
        AlignToColumns();
        return;
    }
    if (!IsArranged()) {
        // Both the old and the new place are repainted, or the control would leave a trace where
        // it stood.
        m_cell->InvalidateCellRect(Grown(m_cell->CellToSectionRect(before), kHandleMargin));
        m_cell->InvalidateCellRect(Grown(GetSectionRect(), kHandleMargin));
        return;
    }
    // These are the bounds as requested. If the layout changes them, for instance by pulling a
    // docked control back to its edge, displayed property values are out of date and a
    // notification goes out.
    const RECT arranged = GetBoundsRect();
    m_cell->RearrangeControls(0, 0);
    const RECT after = GetBoundsRect();
    if (!EqualRect(&arranged, &after)) {
        if (IDesignHost* controller = GetController())
            controller->NotifyChange(kChangePropertyValues, nullptr);
    }
}

// The reaction to a single changed value. It follows the same three ways as FinishGeometryChange,
// but the old bounds are not known here, so the whole cell is repainted.
void CDSControl::OnGeometryChanged()
{
    if (m_updateSuspend != 0)
        return;
    if (IsColumnAligned()) {
        AlignToColumns();
        return;
    }
    if (!IsArranged()) {
        m_cell->InvalidateCell();
        return;
    }
    const RECT before = GetBoundsRect();
    m_cell->RearrangeControls(0, 0);
    const RECT after = GetBoundsRect();
    if (!EqualRect(&before, &after)) {
        if (IDesignHost* controller = GetController())
            controller->NotifyChange(kChangePropertyValues, nullptr);
    }
}

void CDSControl::ConvertUnits(int32_t from, int32_t to)
{
    m_left.ConvertUnits(from, to);
    m_top.ConvertUnits(from, to);
    m_width.ConvertUnits(from, to);
    m_height.ConvertUnits(from, to);
}

RECT CDSControl::GetSectionRect() const { return m_cell->CellToSectionRect(GetBoundsRect()); }

// The area inside the borders in section coordinates, for use outside Draw.
RECT CDSControl::GetContentRect() const
{
    RECT rect = GetSectionRect();
    if (m_borderWidth > 0) {
        if (m_borderStyles & kBorderDrawLeft)
            rect.left = Truncate(float(rect.left) + m_borderWidth);
        if (m_borderStyles & kBorderDrawTop)
            rect.top = Truncate(float(rect.top) + m_borderWidth);
        if (m_borderStyles & kBorderDrawRight)
            rect.right = Truncate(float(rect.right) - m_borderWidth);
        if (m_borderStyles & kBorderDrawBottom)
            rect.bottom = Truncate(float(rect.bottom) - m_borderWidth);
    }
    return rect;
}

// The drawn thickness of one side in whole pixels, rounded as in Draw, or 0 if that side has no
// border.
int32_t CDSControl::BorderPixels(int32_t side) const
{
    if ((m_borderStyles & side) == 0 || !(m_borderWidth > 0))
        return 0;
    return std::max(1, Truncate(m_borderWidth + 0.5f));
}

// Anchoring to left and top alone does not count, because such a control stays put when the cell
// grows.
bool CDSControl::IsArranged() const
{
    return (m_anchor != 0 && m_anchor != (kAnchorLeft | kAnchorTop)) || m_center != kCenterNone || m_dock != kDockNone;
}

// ---- arrangement

void CDSControl::ArrangeInContainer(RECT& area, int dx, int dy)
{
    // A column-aligned control keeps its place and takes nothing from the area.
    if (IsColumnAligned())
        return;
    // Built from the stored pixel sizes and not from GetBoundsRect, whose rounding could change
    // the size by a pixel on each layout.
    RECT r{m_left.pixels, m_top.pixels, m_left.pixels + m_width.pixels, m_top.pixels + m_height.pixels};
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    // Docking takes a strip off the area, and the caller's rectangle shrinks for the next control.
    // With an area from 0 to 100, a left-docked width of 30 takes 0 to 30 and leaves 30 to 100. If
    // just 80 to 100 is left, the control is cut to 20.
    switch (m_dock) {
    case kDockLeft:
        r.top = area.top;
        r.bottom = area.bottom;
        r.left = area.left;
        r.right = std::min<LONG>(area.right, area.left + width);
        area.left = r.right;
        break;
    case kDockTop:
        r.left = area.left;
        r.right = area.right;
        r.top = area.top;
        r.bottom = std::min<LONG>(area.bottom, area.top + height);
        area.top = r.bottom;
        break;
    case kDockRight:
        r.top = area.top;
        r.bottom = area.bottom;
        r.right = area.right;
        r.left = std::max<LONG>(area.left, area.right - width);
        area.right = r.left;
        break;
    case kDockBottom:
        r.left = area.left;
        r.right = area.right;
        r.bottom = area.bottom;
        r.top = std::max<LONG>(area.top, area.bottom - height);
        area.bottom = r.top;
        break;
    // Takes all that remains and leaves an empty area, so controls docked afterwards get no room.
    // Anchors and centring are skipped for it.
    case kDockFill:
        r = area;
        area.left = area.right;
        area.top = area.bottom;
        break;
    default:
        break;
    }
    if (m_dock != kDockFill) {
        // Anchors made of left and top alone do not pass this test and need no work, as the
        // rectangle already keeps its distance to those edges.
        if (m_anchor > (kAnchorLeft | kAnchorTop)) {
            const bool left = m_anchor & kAnchorLeft, right = m_anchor & kAnchorRight;
            const bool top = m_anchor & kAnchorTop, bottom = m_anchor & kAnchorBottom;
            if ((left || right) && m_dock != kDockTop && m_dock != kDockBottom) {
                // Opposite anchors stretch, a right anchor alone moves. With dx 20, a control from
                // 10 to 40 becomes 10 to 60 or 30 to 60. Docked left, its left edge stays fixed,
                // so it stretches as well.
                if (left && right) {
                    r.right += dx;
                } else if (right) {
                    if (m_dock != kDockLeft)
                        r.left += dx;
                    r.right += dx;
                }
            }
            if ((top || bottom) && m_dock != kDockLeft && m_dock != kDockRight) {
                if (top && bottom) {
                    r.bottom += dy;
                } else if (bottom) {
                    if (m_dock != kDockTop)
                        r.top += dy;
                    r.bottom += dy;
                }
            }
        }
        // Centring replaces the anchored position and uses the whole cell, not the remaining area.
        // A control 30 wide in a cell 100 wide gets left 35; one wider than the cell gets a
        // negative left.
        if (m_center != kCenterNone && m_dock == kDockNone) {
            const RECT& cell = m_cell->GetRect();
            if (m_center & kCenterHorizontal) {
                const int w = r.right - r.left;
                r.left = (cell.right - cell.left - w) / 2;
                r.right = r.left + w;
            }
            if (m_center & kCenterVertical) {
                const int h = r.bottom - r.top;
                r.top = (cell.bottom - cell.top - h) / 2;
                r.bottom = r.top + h;
            }
        }
    }
    SetBoundsRect(r);
}

void CDSControl::MoveToLastInCell()
{
    // Controls take docking space in turn, so a new order can change the layout, which is why it
    // is run again.
    m_cell->MoveControl(this, m_cell->GetControlCount() - 1);
    m_cell->RearrangeControls(0, 0);
}

// The cell's own font wins over its default. The pointer is passed on without adding a reference
// here.
IFont* CDSControl::GetContainerFont() const
{
    IFont* own = m_cell->OwnFont();
    return own ? own : m_cell->GetDefaultFont();
}

void CDSControl::AlignToColumns()
{
    const ColumnAlignHooks& hooks = GetColumnAlignHooks();
    CDSReport* report = Report();
    if (!IsColumnAligned() || hooks.columnSpan == nullptr || report == nullptr)
        return;
    struct Span {
        int32_t left = 0, width = 0;
        bool valid = false;
    };
    // A missing column, or one the hook refuses, gives an invalid span.
    auto spanOf = [&](CDSObject* column) {
        Span span;
        span.valid = column && hooks.columnSpan(column, &span.left, &span.width);
        return span;
    };
    Span first = spanOf(AlignColumn());
    Span last = spanOf(AlignColumnEx());
    // One valid column serves as both ends. With two, they are swapped if needed so that first is
    // the left one, whichever link names it.
    if (!first.valid)
        first = last;
    else if (!last.valid)
        last = first;
    else if (last.left < first.left)
        std::swap(first, last);
    if (!first.valid)
        return;
    const float g = hooks.gridLineWidth ? hooks.gridLineWidth(*report) : 0.0f;
    const float lb = float(GetBorderPixelsLeft());
    const float rb = float(GetBorderPixelsRight());
    // The left border is laid over the grid line and the right side reaches the next one. With
    // columns at 100 (width 50) and 200 (width 80), a grid line of 1, a left border of 2 and no
    // right border, x is 99 and the width 280 - 99 + 1 = 182.
    int32_t x = Truncate(float(first.left) - std::min(lb, g));
    const int32_t width = Truncate(float(last.left + last.width - x) + std::max(0.0f, g - rb));
    // Keeps the control's own width and lines up its right edge: in that example a width of 50
    // gives x = 99 + 132 = 231, which ends at 281 too.
    if (m_alignColumnSide == kAlignSideRight)
        x += width - m_width.pixels;
    // Without the suspension, the setters would call OnGeometryChanged, which leads back here. The
    // repaint they would have caused is done at the end.
    ++m_updateSuspend;
    SetLeftPixels(x);
    if (m_alignColumnSide == kAlignSideBoth)
        SetWidthPixels(width);
    --m_updateSuspend;
    m_cell->InvalidateCell();
}

// ---- properties

void CDSControl::SetBackStyle(int32_t value)
{
    // This setter and those up to SetBorderStyles store the value and repaint, with no layout:
    // borders are drawn inside the bounds, so the bounds stay as they are.
    m_backStyle = value;
    InvalidateArea();
}

void CDSControl::SetBackColor(OLE_COLOR value)
{
    m_backColor = value;
    InvalidateArea();
}

void CDSControl::SetForeColor(OLE_COLOR value)
{
    m_foreColor = value;
    InvalidateArea();
}

void CDSControl::SetBorderWidth(float value)
{
    m_borderWidth = value;
    InvalidateArea();
}

void CDSControl::SetBorderColor(OLE_COLOR value)
{
    m_borderColor = value;
    InvalidateArea();
}

void CDSControl::SetBorderStyles(int32_t value)
{
    m_borderStyles = value;
    InvalidateArea();
}

void CDSControl::SetAlignColumnSide(int32_t value)
{
    // Stored even if no column is linked; it then takes effect when the control is next aligned.
    m_alignColumnSide = value;
    if (IsColumnAligned())
        AlignToColumns();
}

void CDSControl::SetAnchor(int32_t value)
{
    m_anchor = value;
    // Goes through the geometry path because the new value can turn IsArranged on or off.
    OnGeometryChanged();
}

void CDSControl::SetCenter(int32_t value)
{
    m_center = value;
    OnGeometryChanged();
}

void CDSControl::SetDock(int32_t value)
{
    // Docking stores its result as the control's bounds. Going back to kDockNone therefore leaves
    // the control where docking put it; the earlier size is not kept.
    m_dock = value;
    OnGeometryChanged();
}

} // namespace KXDesign
