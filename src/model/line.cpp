/*
 * Models a line as the box its end points span plus one direction flag per axis, so that the box
 * code of the base class works for it unchanged. m_left, m_top, m_width and m_height hold the box,
 * and m_xFlag and m_yFlag tell which corner the first point sits on. End points are never stored:
 * the getters derive them, and each change of one goes through RebuildAxis, which renews box and
 * flag together. Dragging previews the move from the press and current points, and DragEndPoint
 * stores it. Painting and dragging convert cell points to section points just before drawing.
 */
#include "model/line.h"

#include "model/band_cell.h"
#include "model/control_factory.h"
#include "model/report.h"
#include "platform/gdi/gdi.h"
#include "platform/win/cursors.h"
#include "toolkit/dc_device.h"
#include "toolkit/resource_strings.h"
#include "model/design_host.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace KXDesign {

using namespace KXPlatform;

namespace {

constexpr UINT kEnglishName = 371;
constexpr UINT kChineseName = 23033;
// How far from the line a point still hits it, in pixels.
constexpr double kHitDistance = 4.0;

std::unique_ptr<CDSControl> CreateLine(CDSBandCell* cell, int16_t) { return std::make_unique<CDSLine>(cell); }

// Runs during static initialization, so the creator is registered without anyone calling this
// file. The comma expression only gives the constant a value.
const bool kCreatorRegistered = (RegisterControlCreator(ControlType::Line, &CreateLine), true);

MeasurePair Sum(const MeasurePair& a, const MeasurePair& b)
{
    return MeasurePair{a.pixels + b.pixels, a.units + b.units};
}

} // namespace

CDSLine::CDSLine(CDSBandCell* cell) : CDSControl(cell, ControlType::Line) {}

CDSLine::~CDSLine() = default;

QString CDSLine::GetTypeDisplayName() const { return GetTypeDisplayText(kEnglishName, kChineseName); }
QString CDSLine::GetTypeNameEnglish() const { return KXReuse::GetResString(kEnglishName); }
QString CDSLine::GetTypeNameLocal() const { return KXReuse::GetResString(kChineseName); }

// ---- load and save

void CDSLine::LoadFromEngine(KXEngine::IEngineObject* engine, bool full)
{
    CDSControl::LoadFromEngine(engine, full);
    if (!engine)
        return;
    engine->GetColor(u"PenColor", &m_penColor);
    // Starts from the current value, so a failed read keeps it. The width and the end points below
    // are read the same way.
    LONG style = m_penStyle;
    engine->GetLong(u"PenStyle", &style);
    m_penStyle = int32_t(style);
    double width = m_penWidth;
    engine->GetDouble(u"PenWidth", &width);
    m_penWidth = float(width);

    // The end points are the line; the box is the one they span.
    auto read = [&](const OLECHAR* key, double fallback) {
        double value = fallback;
        engine->GetDouble(key, &value);
        return value;
    };
    // Taken before the box is rewritten, as the getters derive them from the very fields that load
    // changes.
    const MeasurePair x1 = GetX1(), x2 = GetX2(), y1 = GetY1(), y2 = GetY2();
    const double ux1 = read(u"X1", x1.units), ux2 = read(u"X2", x2.units);
    const double uy1 = read(u"Y1", y1.units), uy2 = read(u"Y2", y2.units);
    auto load = [](double first, double second, double scale, MeasurePair& origin, MeasurePair& length) {
        // Sorts the ends and keeps their order as the flag. X1 = 50 and X2 = 20 give left 20,
        // width 30 and flag 0, from which GetX1 returns 50 again.
        const bool forward = second >= first;
        const double low = forward ? first : second;
        const double high = forward ? second : first;
        origin.SetUnits(low, scale);
        length.units = high - low;
        // The pixel length is the difference of the two converted ends and not the converted
        // length, so the far end isn't shifted by rounding. Ends at pixels 10 and 25 give 15.
        length.pixels = UnitsToPixels(high, scale) - origin.pixels;
        return int16_t(forward ? 1 : 0);
    };
    m_xFlag = load(ux1, ux2, ScaleX(), m_left, m_width);
    m_yFlag = load(uy1, uy2, ScaleY(), m_top, m_height);
}

void CDSLine::SaveToEngine(KXEngine::IEngineObject* engine, bool full)
{
    CDSControl::SaveToEngine(engine, full);
    if (!engine)
        return;
    engine->PutColor(u"PenColor", m_penColor);
    engine->PutLong(u"PenStyle", m_penStyle);
    engine->PutDouble(u"PenWidth", double(m_penWidth));
    // The ends are written in their original order and not as a sorted box, so the direction
    // survives the next load.
    engine->PutDouble(u"X1", GetX1().units);
    engine->PutDouble(u"X2", GetX2().units);
    engine->PutDouble(u"Y1", GetY1().units);
    engine->PutDouble(u"Y2", GetY2().units);
}

void CDSLine::AfterLoadLinks()
{
    CDSControl::AfterLoadLinks();
    // Both points are taken before either flag is set, since EndPoint reads the flags. An axis
    // whose ends share a pixel comes out as forward, whatever its flag was.
    const POINT first = EndPoint(0);
    const POINT second = EndPoint(1);
    m_xFlag = first.x <= second.x ? 1 : 0;
    m_yFlag = first.y <= second.y ? 1 : 0;
}

// ---- end points

MeasurePair CDSLine::GetX1() const { return m_xFlag ? m_left : Sum(m_left, m_width); }
// With left 20, width 30 and m_xFlag 0, X1 is 50 and X2 is 20; with the flag set they change
// places. The y getters work alike on top and height.
MeasurePair CDSLine::GetX2() const { return m_xFlag ? Sum(m_left, m_width) : m_left; }
MeasurePair CDSLine::GetY1() const { return m_yFlag ? m_top : Sum(m_top, m_height); }
MeasurePair CDSLine::GetY2() const { return m_yFlag ? Sum(m_top, m_height) : m_top; }

void CDSLine::GetLineX1Y1(double* x, double* y) const
{
    if (x)
        *x = GetX1().units;
    if (y)
        *y = GetY1().units;
}

void CDSLine::GetLineX2Y2(double* x, double* y) const
{
    if (x)
        *x = GetX2().units;
    if (y)
        *y = GetY2().units;
}

POINT CDSLine::EndPoint(int endPoint) const
{
    // Index 0 is the first point, and any other value means the second.
    return endPoint == 0 ? POINT{GetX1().pixels, GetY1().pixels} : POINT{GetX2().pixels, GetY2().pixels};
}

void CDSLine::RebuildAxis(Axis axis, MeasurePair first, MeasurePair second)
{
    // Direction is judged in pixels, and pixels and units are swapped as one pair so they stay in
    // step. The length is therefore never negative in pixels.
    const bool forward = first.pixels <= second.pixels;
    if (!forward)
        std::swap(first, second);
    MeasurePair& origin = axis == Axis::X ? m_left : m_top;
    MeasurePair& length = axis == Axis::X ? m_width : m_height;
    origin = first;
    length = MeasurePair{second.pixels - first.pixels, second.units - first.units};
    (axis == Axis::X ? m_xFlag : m_yFlag) = forward ? 1 : 0;
}

void CDSLine::SetCoordinate(Axis axis, bool first, const MeasurePair& value)
{
    // The opposite end is read before RebuildAxis overwrites the box, so it stays fixed. With X1 =
    // 10 and X2 = 40, setting X1 to 60 gives left 40, width 20 and flag 0: the line has turned
    // round but X2 is still 40.
    const MeasurePair other = axis == Axis::X ? (first ? GetX2() : GetX1()) : (first ? GetY2() : GetY1());
    if (first)
        RebuildAxis(axis, value, other);
    else
        RebuildAxis(axis, other, value);
    OnGeometryChanged();
}

void CDSLine::SetCoordinateUnits(Axis axis, bool first, double value)
{
    MeasurePair pair = axis == Axis::X ? (first ? GetX1() : GetX2()) : (first ? GetY1() : GetY2());
    // An unchanged value returns before any conversion, so the pixels aren't recomputed and
    // OnGeometryChanged isn't called.
    if (pair.units == value)
        return;
    pair.SetUnits(value, axis == Axis::X ? ScaleX() : ScaleY());
    SetCoordinate(axis, first, pair);
}

void CDSLine::SetCoordinatePixels(Axis axis, bool first, int32_t value)
{
    MeasurePair pair = axis == Axis::X ? (first ? GetX1() : GetX2()) : (first ? GetY1() : GetY2());
    if (pair.pixels == value)
        return;
    // Setting the pixels goes through the axis scale so the units follow; X and Y each have their
    // own scale.
    pair.SetPixels(value, axis == Axis::X ? ScaleX() : ScaleY());
    SetCoordinate(axis, first, pair);
}

void CDSLine::SetX1Units(double value) { SetCoordinateUnits(Axis::X, true, value); }
void CDSLine::SetX2Units(double value) { SetCoordinateUnits(Axis::X, false, value); }
void CDSLine::SetY1Units(double value) { SetCoordinateUnits(Axis::Y, true, value); }
void CDSLine::SetY2Units(double value) { SetCoordinateUnits(Axis::Y, false, value); }
void CDSLine::SetX1Pixels(int32_t value) { SetCoordinatePixels(Axis::X, true, value); }
void CDSLine::SetX2Pixels(int32_t value) { SetCoordinatePixels(Axis::X, false, value); }
void CDSLine::SetY1Pixels(int32_t value) { SetCoordinatePixels(Axis::Y, true, value); }
void CDSLine::SetY2Pixels(int32_t value) { SetCoordinatePixels(Axis::Y, false, value); }

// The whole way from the press point to the current point, in pixels, and not the step since the
// last mouse move. Without a controller it is zero, so nothing moves.
POINT CDSLine::DragOffset() const
{
    const IDesignHost* controller = GetController();
    if (controller == nullptr)
        return POINT{0, 0};
    const POINT press = controller->GetPressPoint();
    const POINT now = controller->GetCurrentPoint();
    return POINT{now.x - press.x, now.y - press.y};
}

void CDSLine::DragEndPoint(int endPoint)
{
    RecordPropertyChange(kRefreshLayout);
    // The offset is added to the stored end, so a drag is to be stored once: a second call with
    // the same two points would move the end again. The preview in DragRect and DrawFrame stores
    // nothing.
    const POINT offset = DragOffset();
    const POINT point = EndPoint(endPoint);
    int32_t x = point.x + offset.x;
    int32_t y = point.y + offset.y;
    if (const CDSReport* report = Report()) {
        // The resulting position is snapped and not the offset, so an end that was off the grid
        // lands on it.
        x = report->SnapX(x);
        y = report->SnapY(y);
    }
    if (endPoint == 0) {
        SetX1Pixels(x);
        SetY1Pixels(y);
    } else {
        SetX2Pixels(x);
        SetY2Pixels(y);
    }
}

// ---- handles and hit test

RECT CDSLine::HandleRect(int handle) const
{
    if (handle < 0 || handle > 1)
        return RECT{0, 0, 0, 0};
    const POINT p = EndPoint(handle);
    // A RECT excludes its right and bottom edge, so this is 7 by 7 pixels centred on the end. At x
    // = 10 it covers 7 to 13.
    return RECT{p.x - 3, p.y - 3, p.x + 4, p.y + 4};
}

void CDSLine::SetHandleCursor(int)
{
    if (QWidget* window = m_cell->GetSectionWindow())
        KXPlatform::SetCursor(window, IDC_CROSS);
}

bool CDSLine::HitTest(int x, int y) const
{
    // The distances below are measured to the endless line through both ends and don't stop at
    // them, so this test has to come first.
    if (!CDSControl::HitTest(x, y))
        return false;
    const POINT p1 = EndPoint(0);
    const POINT p2 = EndPoint(1);
    // Vertical and horizontal lines are handled apart because the slope below would divide by zero
    // for them.
    if (p1.x == p2.x)
        return std::abs(x - p1.x) <= kHitDistance;
    if (p1.y == p2.y)
        return std::abs(y - p1.y) <= kHitDistance;
    // Here a is the horizontal and b the vertical distance to the line. They are the legs of a
    // right triangle whose height is the true distance, a * b / sqrt(a * a + b * b). For a line
    // from (0, 0) to (40, 30) and the point (20, 12), a = 4 and b = 3 give 12 / 5 = 2.4, a hit.
    const double k = double(p1.x - p2.x) / double(p1.y - p2.y);
    const double a = std::fabs(x - (p1.x + (y - p1.y) * k));
    const double b = std::fabs(y - ((x - p1.x) / k + p1.y));
    // With both zero the formula would be 0 / 0, and the comparison with NaN would report a miss.
    if (a == 0.0 || b == 0.0)
        return true; // on the line
    return a * b / std::sqrt(a * a + b * b) <= kHitDistance;
}

RECT CDSLine::DragRect(int handle)
{
    const POINT offset = DragOffset();
    POINT p1 = EndPoint(0);
    POINT p2 = EndPoint(1);
    // Any handle but 0 and 1 binds to p1 too, but the test below then leaves it unmoved. The
    // result is sorted, so dragging one end past the other still gives a proper rectangle.
    POINT& moved = handle == 1 ? p2 : p1;
    if (handle == 0 || handle == 1) {
        moved.x += offset.x;
        moved.y += offset.y;
    }
    return RECT{std::min(p1.x, p2.x), std::min(p1.y, p2.y), std::max(p1.x, p2.x), std::max(p1.y, p2.y)};
}

POINT CDSLine::ToSection(POINT point) const { return m_cell->CellToSectionPoint(point); }

void CDSLine::DrawFrame(HDC__* dc, bool resizing, int handle, const RECT&)
{
    if (dc == nullptr)
        return;
    const POINT offset = DragOffset();
    POINT p1 = EndPoint(0);
    POINT p2 = EndPoint(1);
    // Moving the whole line shifts both ends and ignores the handle; resizing shifts only the end
    // whose handle is held.
    const bool moveFirst = !resizing || handle == 0;
    const bool moveSecond = !resizing || handle == 1;
    if (moveFirst) {
        p1.x += offset.x;
        p1.y += offset.y;
    }
    if (moveSecond) {
        p2.x += offset.x;
        p2.y += offset.y;
    }
    p1 = ToSection(p1);
    p2 = ToSection(p2);
    // Draws with the pen and drawing mode already selected in the DC, so the caller decides how
    // the frame looks.
    MoveToEx(dc, p1.x, p1.y, nullptr);
    LineTo(dc, p2.x, p2.y);
}

// ---- painting

void CDSLine::Draw(const RECT& rect)
{
    HDC dc = m_designer ? m_designer->CurrentPaintDC() : nullptr;
    if (dc == nullptr)
        return;
    KXReuse::CDCDevice& device = KXReuse::SharedDCDevice();
    // The device is shared, so its former DC is put back afterwards; otherwise other users would
    // go on drawing into this one.
    const HDC previous = device.DC();
    device.SetDC(dc);
    DrawContent(rect);
    device.SetDC(previous);
}

void CDSLine::DrawContent(const RECT&)
{
    // Sets up the device again so that it also works when called without Draw. Inside Draw, the DC
    // saved and put back is the same one.
    HDC dc = m_designer ? m_designer->CurrentPaintDC() : nullptr;
    if (dc == nullptr)
        return;
    KXReuse::CDCDevice& device = KXReuse::SharedDCDevice();
    const HDC previous = device.DC();
    device.SetDC(dc);
    // A pen of no width would leave the line invisible in the layout.
    if (m_penWidth > 0)
        device.PushPen(m_penWidth, TranslateOleColor(m_penColor), UINT(m_penStyle));
    else
        device.PushPen(1.0f, m_designer->DesignEdgeRgb(), PS_SOLID);
    const POINT p1 = ToSection(EndPoint(0));
    const POINT p2 = ToSection(EndPoint(1));
    device.MoveTo(p1.x, p1.y);
    device.LineTo(p2.x, p2.y);
    // The pen is popped while the device still points to the DC it was pushed on, and only then is
    // the DC switched back.
    device.PopPen();
    device.SetDC(previous);
}

// ---- properties

void CDSLine::SetPenColor(OLE_COLOR value)
{
    // An equal value returns without a repaint; the style and width setters do the same.
    if (m_penColor == value)
        return;
    m_penColor = value;
    InvalidateArea();
}

void CDSLine::SetPenStyle(int32_t value)
{
    if (m_penStyle == value)
        return;
    m_penStyle = value;
    InvalidateArea();
}

void CDSLine::SetPenWidth(float value)
{
    if (m_penWidth == value)
        return;
    // Zero is kept and saved as it is; only DrawContent swaps in a visible pen.
    m_penWidth = value;
    InvalidateArea();
}

} // namespace KXDesign
