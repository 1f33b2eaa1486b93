// Lines, shapes, paths, fills, gradients, edges and pixels.
#include "gdi_internal.h"

#include <algorithm>
#include <cmath>

using namespace KXPlatform;
using namespace KXPlatform::Gdi;

namespace KXPlatform::Gdi {

// mode - 1 serves as a four-bit truth table: bit 3 is the result for pen 1 and destination 1, bit
// 2 for pen 1 and destination 0, bit 1 for pen 0 and destination 1, bit 0 for both 0. Each set
// entry contributes the bit positions that match it, so a whole pixel is combined at once.
// R2_XORPEN is 7, which gives table 6 (binary 0110) and so (~pen & dest) | (pen & ~dest).
uint32_t Rop2(int mode, uint32_t pen, uint32_t dest)
{
    const unsigned table = unsigned(mode - 1) & 0xF;
    uint32_t result = 0;
    for (unsigned i = 0; i < 4; ++i) {
        if (!(table & (1u << i)))
            continue;
        const uint32_t p = (i & 2) ? pen : ~pen;
        const uint32_t d = (i & 1) ? dest : ~dest;
        result |= p & d;
    }
    return result;
}

// Works like Rop2 with a third operand: bits 16 to 23 of the code are an eight-entry truth table
// indexed by pattern * 4 + source * 2 + destination. SRCCOPY has 0xCC there, so entries 2, 3, 6
// and 7 are set; those are the ones with the source bit on, and the result is the source.
uint32_t Rop3(DWORD rop, uint32_t pattern, uint32_t source, uint32_t dest)
{
    const unsigned table = (rop >> 16) & 0xFF;
    uint32_t result = 0;
    for (unsigned i = 0; i < 8; ++i) {
        if (!(table & (1u << i)))
            continue;
        const uint32_t p = (i & 4) ? pattern : ~pattern;
        const uint32_t s = (i & 2) ? source : ~source;
        const uint32_t d = (i & 1) ? dest : ~dest;
        result |= p & s & d;
    }
    return result;
}

// The upper four table entries have the pattern bit on and the lower four have it off. If both
// halves agree, the pattern cannot change the result: 0xCC gives C and C, so false, while
// PATCOPY's 0xF0 gives F and 0, so true.
bool Rop3UsesPattern(DWORD rop)
{
    const unsigned t = (rop >> 16) & 0xFF;
    return ((t >> 4) & 0xF) != (t & 0xF);
}

// Shifting by two lines up the entries with the source bit on (2, 3, 6, 7) with their partners
// that have it off (0, 1, 4, 5), and 0x33 keeps those four positions. For 0xCC this compares 0x33
// with 0, so the source matters; for 0xF0 both sides are 0x30, so it does not.
bool Rop3UsesSource(DWORD rop)
{
    const unsigned t = (rop >> 16) & 0xFF;
    return ((t >> 2) & 0x33) != (t & 0x33);
}

} // namespace KXPlatform::Gdi

// Runs fn over the clipped pixels of area and stores what it returns. fn receives device
// coordinates, not image coordinates, plus the old pixel. A false result means there is no image
// to work on, and InvertRect, InvertRgn and others then fall back to a QPainter; true does not
// promise that a pixel changed.
bool HDC__::ApplyPixels(const QRect& area, const std::function<QRgb(int, int, QRgb)>& fn)
{
    QPoint offset;
    QImage* target = Pixels(&offset);
    if (!target || target->isNull())
        return false;
    // With the stock bitmap selected, drawing succeeds without touching the image. Returning false
    // here would send callers on to their painter fallback.
    if (kind == KXPlatform::Gdi::DCKind::Memory && st.bitmap == StockBitmap())
        return true;
    const QRegion region = EffectiveClip().intersected(area);
    // These formats hold one QRgb per pixel, so scan lines can be read and written directly; other
    // formats go through pixel() and setPixel().
    const bool fast = target->format() == QImage::Format_RGB32 || target->format() == QImage::Format_ARGB32 ||
                      target->format() == QImage::Format_ARGB32_Premultiplied;
    const bool mono = kind == KXPlatform::Gdi::DCKind::Memory && st.bitmap && st.bitmap->mono;
    const QRect imageRect = target->rect();
    for (const QRect& r : region) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            // The clip is in device coordinates and may reach past the image, so both converted
            // coordinates are checked before the raw line is indexed.
            const int iy = y + offset.y();
            if (iy < 0 || iy >= imageRect.height())
                continue;
            QRgb* line = fast ? reinterpret_cast<QRgb*>(target->scanLine(iy)) : nullptr;
            for (int x = r.left(); x <= r.right(); ++x) {
                const int ix = x + offset.x();
                if (ix < 0 || ix >= imageRect.width())
                    continue;
                const QRgb old = fast ? line[ix] : target->pixel(ix, iy);
                // The old alpha byte is kept and only the colour bits come from fn. Callers can
                // therefore return ~old or a raster operation result without caring what happens
                // to alpha.
                QRgb value = (old & 0xFF000000) | (fn(x, y, old) & 0x00FFFFFF);
                // A monochrome bitmap must hold nothing but black and white, so a result with a
                // nonzero colour bit becomes white.
                if (mono)
                    value = (value & 0xFFFFFF) ? 0xFFFFFFFF : 0xFF000000;
                if (fast)
                    line[ix] = value;
                else
                    target->setPixel(ix, iy, value);
            }
        }
    }
    return true;
}

// Common exit for the pen and brush shapes. paint draws in device coordinates and may be handed
// either the surface's painter or one on a temporary layer, so it must use the painter it is
// given. bounds has to enclose everything paint draws: copy mode ignores it, but the layer used
// for other modes cuts off whatever lies outside.
BOOL HDC__::DrawWithRop2(const QRect& bounds, const std::function<void(QPainter&)>& paint)
{
    // Without a surface the call counts as drawn. R2_NOP below is treated the same way, since it
    // leaves the destination as it is.
    if (!HasSurface())
        return TRUE;
    const int mode = st.rop2;
    if (mode == R2_NOP)
        return TRUE;
    if (mode == R2_COPYPEN) {
        QPainter* p = Painter();
        if (!p)
            return FALSE;
        paint(*p);
        return TRUE;
    }
    // Limiting the layer to the clip's bounding box keeps it small. ApplyPixels still applies the
    // exact clip when the layer is combined.
    const QRect area = bounds.intersected(EffectiveClip().boundingRect());
    if (area.isEmpty())
        return TRUE;
    QPoint offset;
    if (Pixels(&offset)) {
        // Draw the shape into a layer, then combine its pixels with the surface.
        QImage layer(area.size(), QImage::Format_ARGB32_Premultiplied);
        // The layer must start fully transparent, because alpha is what later tells drawn pixels
        // from untouched ones.
        layer.fill(0);
        {
            // The inner scope ends this painter before the layer's scan lines are read.
            QPainter lp(&layer);
            lp.setRenderHint(QPainter::Antialiasing, false);
            lp.translate(-area.topLeft());
            paint(lp);
        }
        EndPainter();
        ApplyPixels(area, [&](int x, int y, QRgb old) -> QRgb {
            const QRgb src = reinterpret_cast<const QRgb*>(layer.constScanLine(y - area.top()))[x - area.left()];
            // Coverage is all or nothing: from alpha 128 up the pixel goes through Rop2, below
            // that the destination stays. Blending partly covered pixels would make no sense for a
            // bitwise operation.
            if (qAlpha(src) < 128)
                return old;
            return Rop2(mode, src, old);
        });
        return TRUE;
    }
    QPainter* p = Painter();
    if (!p)
        return FALSE;
    QPainter::CompositionMode composition;
    // If the mode has no matching composition mode, the painter's current one stays and the shape
    // is drawn with that.
    if (CompositionOfRop2(mode, &composition))
        p->setCompositionMode(composition);
    paint(*p);
    // Source-over is put back so the raster mode does not leak into later drawing with the same
    // painter.
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    return TRUE;
}

namespace {

QRect Inflated(const QRect& r, int by) { return r.adjusted(-by, -by, by, by); }

QRect BoundsOf(const QPolygon& points, int penWidth)
{
    // Growing by the full pen width plus two pixels leaves room for the half of the stroke outside
    // the points and for rounding.
    return Inflated(points.boundingRect(), penWidth + 2);
}

// The pixels of a one-pixel line from a to b, b left out, as GDI steps them.
void LinePixels(QPoint a, QPoint b, std::vector<QPoint>& out)
{
    // Steps along the longer axis and uses err to decide when to move on the shorter one. From
    // (0,0) to (4,2), err starts at 2 and the output is (0,0), (1,0), (2,1), (3,1). Equal points
    // produce nothing. Because the end is left out, a vertex shared by two segments is emitted
    // once, as the start of the second.
    int x = a.x(), y = a.y();
    const int dx = std::abs(b.x() - x), dy = std::abs(b.y() - y);
    const int sx = x < b.x() ? 1 : -1, sy = y < b.y() ? 1 : -1;
    if (dx >= dy) {
        int err = dx / 2;
        for (int i = 0; i < dx; ++i) {
            out.emplace_back(x, y);
            x += sx;
            err -= dy;
            if (err < 0) {
                y += sy;
                err += dx;
            }
        }
    } else {
        int err = dy / 2;
        for (int i = 0; i < dy; ++i) {
            out.emplace_back(x, y);
            y += sy;
            err -= dx;
            if (err < 0) {
                x += sx;
                err += dy;
            }
        }
    }
}

// The on/off runs of a cosmetic pen style; empty for solid pens.
std::vector<int> CosmeticDashes(const PenObject* pen)
{
    // Run lengths are in pixels and begin with an "on" run. StrokePolyline takes even indices as
    // on and odd ones as off, so a list must have an even number of entries.
    switch (pen->style & PS_STYLE_MASK) {
    case PS_DASH: return {18, 6};
    case PS_DOT: return {3, 3};
    case PS_DASHDOT: return {9, 6, 3, 6};
    case PS_DASHDOTDOT: return {9, 3, 3, 3, 3, 3};
    case PS_ALTERNATE: return {1, 1};
    case PS_USERSTYLE: {
        std::vector<int> runs;
        // A run of at least 1 is required: StrokePolyline counts down and tests for exactly 0, so
        // a run starting at 0 would step to -1 and never end.
        for (DWORD d : pen->userStyle)
            runs.push_back(std::max(1, int(d)));
        // With an odd count, wrapping from the last run to the first would join two "on" runs.
        // Repeating the last entry restores the alternation: {5, 2, 3} becomes {5, 2, 3, 3}.
        if (runs.size() % 2)
            runs.push_back(runs.back());
        return runs;
    }
    default: return {};
    }
}

// A geometric pen never counts as thin, even at one pixel wide, so it is stroked by Qt rather than
// by LinePixels.
bool ThinPen(HDC dc) { return dc->PenDeviceWidth() <= 1 && (dc->st.pen->style & PS_TYPE_MASK) != PS_GEOMETRIC; }

// Strokes a device polyline with the selected pen (not closed unless the points close it).
void StrokePolyline(HDC dc, QPainter& p, const QPolygon& points)
{
    // Thin pens are stepped pixel by pixel, so the final point of an open polyline stays undrawn;
    // wider pens are left to Qt. Callers that want a closed outline must repeat the first point at
    // the end.
    if (dc->PenIsNull() || points.size() < 2)
        return;
    if (ThinPen(dc)) {
        std::vector<QPoint> pixels;
        // The pixels of the whole polyline go into one list before dashing, so the dash pattern
        // runs on around corners instead of restarting at each segment.
        for (int i = 1; i < points.size(); ++i)
            LinePixels(points[i - 1], points[i], pixels);
        const std::vector<int> runs = CosmeticDashes(dc->st.pen);
        QPolygon on, off;
        if (runs.empty()) {
            on = QPolygon(int(pixels.size()));
            for (size_t i = 0; i < pixels.size(); ++i)
                on[int(i)] = pixels[i];
        } else {
            size_t run = 0;
            int left = runs[0];
            // With runs {3, 3}, pixels 0 to 2 go to on, 3 to 5 to off, and pixel 6 begins the
            // pattern again.
            for (const QPoint& px : pixels) {
                (run % 2 == 0 ? on : off).append(px);
                if (--left == 0) {
                    run = (run + 1) % runs.size();
                    left = runs[run];
                }
            }
        }
        p.save();
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(dc->PenColor(), 1));
        p.drawPoints(on);
        // The gaps of a dashed line take the background colour in OPAQUE mode; in transparent mode
        // they leave the surface alone.
        if (!off.isEmpty() && dc->st.bkMode == OPAQUE) {
            p.setPen(QPen(ToQColor(dc->st.bkColor), 1));
            p.drawPoints(off);
        }
        p.restore();
        return;
    }
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(dc->QtPen());
    p.drawPolyline(points);
    p.restore();
}

// Expects a path in device coordinates. For a thin pen the curves are flattened to polygons and
// rounded to whole pixels, so they get the same stepping as straight lines. Each subpath is a
// separate StrokePolyline call, which restarts the dash pattern.
void StrokeQtPath(HDC dc, QPainter& p, const QPainterPath& path)
{
    if (dc->PenIsNull())
        return;
    if (ThinPen(dc)) {
        for (const QPolygonF& poly : path.toSubpathPolygons())
            StrokePolyline(dc, p, poly.toPolygon());
        return;
    }
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(dc->QtPen());
    p.drawPath(path);
    p.restore();
}

// The path is taken by value because the fill rule is set on it; the caller's copy, often stroked
// afterwards, stays unchanged. The rule is read from the DC when the fill happens, not when the
// path was built.
void FillQtPath(HDC dc, QPainter& p, QPainterPath path)
{
    if (dc->BrushIsNull())
        return;
    path.setFillRule(dc->st.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    p.fillPath(path, dc->QtBrush());
}

QPolygon DevicePolygon(HDC dc, const POINT* points, int count)
{
    QPolygon poly(count);
    for (int i = 0; i < count; ++i)
        poly[i] = dc->ToDevice(points[i].x, points[i].y);
    return poly;
}

QRect DeviceBox(HDC dc, int l, int t, int r, int b) { return dc->ToDeviceRect(RECT{l, t, r, b}); }

// Parametric angle (degrees) of the radial point on the ellipse in the box.
double RadialAngle(const QRectF& box, QPointF point)
{
    // Offsets are divided by the half axes, so the result is the angle QPainterPath::arcTo
    // expects, not the angle seen on screen. In a 100 by 50 box centred at (50,25), the point
    // (100,0) gives 1 and 1, hence 45 degrees. y is negated because device y grows downwards while
    // angles grow counterclockwise. The 0.5 minimum avoids dividing by zero for flat boxes.
    const QPointF c = box.center();
    const double rx = std::max(0.5, box.width() / 2), ry = std::max(0.5, box.height() / 2);
    return std::atan2(-(point.y() - c.y()) / ry, (point.x() - c.x()) / rx) * 180.0 / M_PI;
}

// Mirroring one axis reverses the sense of rotation; mirroring both is a half turn and keeps it.
bool Flipped(HDC dc) { return (dc->ScaleX() < 0) != (dc->ScaleY() < 0); }

// Start angle and sweep of an arc from radial points, in device space.
void ArcAngles(HDC dc, const QRectF& box, QPointF start, QPointF end, double* a0, double* sweep)
{
    *a0 = RadialAngle(box, start);
    // The sweep's size ends up above 0 and at most 360, and its sign gives the direction, positive
    // being counterclockwise. From 0 to 90 degrees counterclockwise gives 90; clockwise, 0 - 90 =
    // -90 is raised to 270 and returned as -270.
    const double a1 = RadialAngle(box, end);
    bool counter = dc->st.arcDirection == AD_COUNTERCLOCKWISE;
    if (Flipped(dc))
        counter = !counter;
    double s = counter ? a1 - *a0 : *a0 - a1;
    while (s <= 0)
        s += 360.0;
    while (s > 360.0)
        s -= 360.0;
    // Equal start and end angles mean the full ellipse. The tolerance is needed because a tiny
    // rounding difference would otherwise leave a sweep close to zero and the arc would vanish.
    if (std::abs(a1 - *a0) < 1e-9)
        s = 360.0;
    *sweep = counter ? s : -s;
}

// The reverse of RadialAngle: turns a parametric angle back into a point on the ellipse, with y
// subtracted for the downward device axis.
QPointF ArcPoint(const QRectF& box, double angle)
{
    const double rad = angle * M_PI / 180.0;
    return QPointF(box.center().x() + std::cos(rad) * box.width() / 2,
                   box.center().y() - std::sin(rad) * box.height() / 2);
}

enum class ArcKind { Arc, Pie, Chord };

// Shared body of Arc, ArcTo, Pie and Chord. The two radial points need not lie on the ellipse,
// since just their angles are used. With fromCurrent set, a line joins the current position to the
// arc and the current position moves to the arc's end.
BOOL ArcShape(HDC dc, ArcKind kind, int l, int t, int r, int b, int xs, int ys, int xe, int ye, bool fromCurrent)
{
    if (!dc)
        return FALSE;
    const QRect dev = DeviceBox(dc, l, t, r, b);
    // The right and bottom edges of the box are outside the shape, so the ellipse spans one pixel
    // less than the device width and height. A 10-pixel box starting at 0 runs from 0 to 9.
    const QRectF box(dev.left(), dev.top(), std::max(0, dev.width() - 1), std::max(0, dev.height() - 1));
    double a0 = 0, sweep = 0;
    ArcAngles(dc, box, dc->ToDeviceF(xs, ys), dc->ToDeviceF(xe, ye), &a0, &sweep);
    QPainterPath path;
    // Must be read before st.current is replaced further down, or the connecting line would start
    // at the arc's own end.
    const QPoint cur = dc->ToDevice(dc->st.current.x, dc->st.current.y);
    if (kind == ArcKind::Pie) {
        // Starting at the centre makes arcTo add the first radius by itself; closing the subpath
        // adds the second.
        path.moveTo(box.center());
        path.arcTo(box, a0, sweep);
        path.closeSubpath();
    } else {
        if (fromCurrent) {
            path.moveTo(cur);
            path.lineTo(ArcPoint(box, a0));
        } else {
            path.arcMoveTo(box, a0);
        }
        path.arcTo(box, a0, sweep);
        if (kind == ArcKind::Chord)
            path.closeSubpath();
    }
    if (fromCurrent) {
        // The new position is the computed end on the ellipse, not the radial point passed in, and
        // it is converted back because st.current holds logical coordinates.
        const QPoint endPoint = dc->ToLogical(int(std::lround(ArcPoint(box, a0 + sweep).x())),
                                              int(std::lround(ArcPoint(box, a0 + sweep).y())));
        dc->st.current = POINT{endPoint.x(), endPoint.y()};
    }
    // While a path is being recorded, the shape is added to it and nothing is drawn. The other
    // line and shape calls branch the same way.
    if (dc->pathOpen) {
        dc->path.addPath(path);
        return TRUE;
    }
    const bool filled = kind != ArcKind::Arc;
    return dc->DrawWithRop2(Inflated(dev, dc->PenDeviceWidth() + 2), [&](QPainter& p) {
        if (filled) {
            QPainterPath fill = path;
            FillQtPath(dc, p, fill);
        }
        StrokeQtPath(dc, p, path);
    });
}

} // namespace

namespace KXPlatform {

// --- lines --------------------------------------------------------------------

BOOL MoveToEx(HDC dc, int x, int y, POINT* previous)
{
    if (!dc)
        return FALSE;
    // The old position must be copied out before it is overwritten.
    if (previous)
        *previous = dc->st.current;
    // The position is kept in logical units and converted when used, so a later change of mapping
    // also affects where the next line starts.
    dc->st.current = POINT{x, y};
    if (dc->pathOpen)
        dc->path.moveTo(dc->ToDevice(x, y));
    return TRUE;
}

BOOL GetCurrentPositionEx(HDC dc, POINT* point)
{
    if (!dc || !point)
        return FALSE;
    *point = dc->st.current;
    return TRUE;
}

BOOL LineTo(HDC dc, int x, int y)
{
    if (!dc)
        return FALSE;
    const QPoint a = dc->ToDevice(dc->st.current.x, dc->st.current.y);
    const QPoint b = dc->ToDevice(x, y);
    // The position moves on whether the line is then drawn or recorded, and a must already have
    // been computed from the old one.
    dc->st.current = POINT{x, y};
    if (dc->pathOpen) {
        // Qt starts an empty path at (0,0), so without this move the line would come from the
        // origin.
        if (dc->path.elementCount() == 0)
            dc->path.moveTo(a);
        dc->path.lineTo(b);
        return TRUE;
    }
    const QPolygon line({a, b});
    return dc->DrawWithRop2(BoundsOf(line, dc->PenDeviceWidth()), [&](QPainter& p) { StrokePolyline(dc, p, line); });
}

// Neither uses nor moves the current position. In an open path it begins a new figure with its own
// move, unlike PolylineTo, which carries on from the last point.
BOOL Polyline(HDC dc, const POINT* points, int count)
{
    if (!dc || !points || count < 2)
        return FALSE;
    const QPolygon poly = DevicePolygon(dc, points, count);
    if (dc->pathOpen) {
        dc->path.moveTo(poly[0]);
        for (int i = 1; i < count; ++i)
            dc->path.lineTo(poly[i]);
        return TRUE;
    }
    return dc->DrawWithRop2(BoundsOf(poly, dc->PenDeviceWidth()), [&](QPainter& p) { StrokePolyline(dc, p, poly); });
}

BOOL PolylineTo(HDC dc, const POINT* points, DWORD count)
{
    if (!dc || !points || count == 0)
        return FALSE;
    std::vector<POINT> all;
    // The current position becomes the first vertex and has to be saved here, before the next
    // statements replace it with the last point.
    all.push_back(dc->st.current);
    all.insert(all.end(), points, points + count);
    dc->st.current = points[count - 1];
    if (dc->pathOpen) {
        if (dc->path.elementCount() == 0)
            dc->path.moveTo(dc->ToDevice(all[0].x, all[0].y));
        for (DWORD i = 0; i < count; ++i)
            dc->path.lineTo(dc->ToDevice(points[i].x, points[i].y));
        return TRUE;
    }
    const QPolygon poly = DevicePolygon(dc, all.data(), int(all.size()));
    return dc->DrawWithRop2(BoundsOf(poly, dc->PenDeviceWidth()), [&](QPainter& p) { StrokePolyline(dc, p, poly); });
}

// Builds a curve path from a start point plus groups of three: two control points and an end
// point. Testing i + 2 < count ignores an incomplete group and avoids the unsigned wraparound that
// count - 2 would give for tiny counts.
static QPainterPath BezierPath(HDC dc, const POINT* start, const POINT* points, DWORD count)
{
    QPainterPath path;
    path.moveTo(dc->ToDeviceF(start->x, start->y));
    for (DWORD i = 0; i + 2 < count; i += 3)
        path.cubicTo(dc->ToDeviceF(points[i].x, points[i].y), dc->ToDeviceF(points[i + 1].x, points[i + 1].y),
                     dc->ToDeviceF(points[i + 2].x, points[i + 2].y));
    return path;
}

BOOL PolyBezier(HDC dc, const POINT* points, DWORD count)
{
    // One start point plus three per curve, so valid counts are 4, 7, 10 and so on. PolyBezierTo
    // starts at the current position instead and takes 3, 6, 9.
    if (!dc || !points || count < 4 || (count - 1) % 3 != 0)
        return FALSE;
    const QPainterPath path = BezierPath(dc, points, points + 1, count - 1);
    if (dc->pathOpen) {
        dc->path.addPath(path);
        return TRUE;
    }
    return dc->DrawWithRop2(Inflated(path.boundingRect().toAlignedRect(), dc->PenDeviceWidth() + 2),
                            [&](QPainter& p) { StrokeQtPath(dc, p, path); });
}

BOOL PolyBezierTo(HDC dc, const POINT* points, DWORD count)
{
    if (!dc || !points || count < 3 || count % 3 != 0)
        return FALSE;
    // A copy, because st.current is overwritten before start is used again in the path branch.
    const POINT start = dc->st.current;
    const QPainterPath path = BezierPath(dc, &start, points, count);
    dc->st.current = points[count - 1];
    if (dc->pathOpen) {
        if (dc->path.elementCount() == 0)
            dc->path.moveTo(dc->ToDeviceF(start.x, start.y));
        // connectPath joins the curves to the figure being built; addPath would start a separate
        // one.
        dc->path.connectPath(path);
        return TRUE;
    }
    return dc->DrawWithRop2(Inflated(path.boundingRect().toAlignedRect(), dc->PenDeviceWidth() + 2),
                            [&](QPainter& p) { StrokeQtPath(dc, p, path); });
}

// --- shapes -------------------------------------------------------------------

BOOL Polygon(HDC dc, const POINT* points, int count)
{
    if (!dc || !points || count < 2)
        return FALSE;
    QPolygon poly = DevicePolygon(dc, points, count);
    if (dc->pathOpen) {
        dc->path.addPolygon(QPolygonF(poly));
        dc->path.closeSubpath();
        return TRUE;
    }
    // StrokePolyline does not close outlines, so the first vertex is repeated. A thin pen still
    // draws that corner once, because LinePixels leaves out the end of the last segment.
    QPolygon closed = poly;
    closed.append(poly[0]);
    return dc->DrawWithRop2(BoundsOf(poly, dc->PenDeviceWidth()), [&](QPainter& p) {
        QPainterPath fill;
        fill.addPolygon(QPolygonF(poly));
        fill.closeSubpath();
        // The fill goes first so that the outline stays visible on top of it.
        FillQtPath(dc, p, fill);
        StrokePolyline(dc, p, closed);
    });
}

BOOL PolyPolygon(HDC dc, const POINT* points, const INT* counts, int polygons)
{
    if (!dc || !points || !counts || polygons < 1)
        return FALSE;
    // The polygons share one path, so the fill mode applies across them: under the odd-even rule,
    // a polygon lying inside another leaves a hole. Outlines are kept apart and stroked one by
    // one.
    QPainterPath fill;
    std::vector<QPolygon> outlines;
    const POINT* next = points;
    for (int i = 0; i < polygons; ++i) {
        // Drawing and recording happen after this loop, so a bad count anywhere makes the call
        // fail with nothing drawn.
        if (counts[i] < 2)
            return FALSE;
        QPolygon poly = DevicePolygon(dc, next, counts[i]);
        next += counts[i];
        fill.addPolygon(QPolygonF(poly));
        fill.closeSubpath();
        poly.append(poly[0]);
        outlines.push_back(poly);
    }
    if (dc->pathOpen) {
        dc->path.addPath(fill);
        return TRUE;
    }
    return dc->DrawWithRop2(Inflated(fill.boundingRect().toAlignedRect(), dc->PenDeviceWidth() + 2),
                            [&](QPainter& p) {
                                FillQtPath(dc, p, fill);
                                for (const auto& o : outlines)
                                    StrokePolyline(dc, p, o);
                            });
}

// For a 10 by 10 device box at (0,0), a thin pen's frame covers pixels 0 and 9 on each axis and
// the brush fills 1 to 8. With a null pen the brush fills 0 to 8.
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom)
{
    if (!dc)
        return FALSE;
    const QRect r = DeviceBox(dc, left, top, right, bottom);
    if (dc->pathOpen) {
        dc->path.addRect(QRectF(r.left(), r.top(), r.width() - 1, r.height() - 1));
        return TRUE;
    }
    if (r.width() < 1 || r.height() < 1)
        return TRUE;
    return dc->DrawWithRop2(Inflated(r, dc->PenDeviceWidth() + 2), [&](QPainter& p) {
        const bool pen = !dc->PenIsNull();
        if (!dc->BrushIsNull()) {
            // Without a pen the filled area is one pixel smaller on the right and bottom.
            const QRect inner = pen ? r.adjusted(1, 1, -1, -1) : r.adjusted(0, 0, -1, -1);
            if (!inner.isEmpty())
                p.fillRect(inner, dc->QtBrush());
        }
        if (pen) {
            const QPoint tl = r.topLeft(), br(r.left() + r.width() - 1, r.top() + r.height() - 1);
            if (ThinPen(dc)) {
                const QPolygon frame({tl, QPoint(br.x(), tl.y()), br, QPoint(tl.x(), br.y()), tl});
                // A box one pixel wide or high has no interior to frame. For a 1 by 1 box the four
                // segments would have equal ends and LinePixels would yield nothing, so the box is
                // filled with the pen colour.
                if (r.width() == 1 || r.height() == 1)
                    p.fillRect(r, dc->PenColor());
                else
                    StrokePolyline(dc, p, frame);
            } else {
                QPainterPath path;
                path.addRect(QRectF(tl, br));
                StrokeQtPath(dc, p, path);
            }
        }
    });
}

BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height)
{
    if (!dc)
        return FALSE;
    const QRect r = DeviceBox(dc, left, top, right, bottom);
    // width and height describe the whole corner ellipse, so they are halved into radii after
    // scaling. The absolute value covers mirrored axes and negative sizes.
    const double rx = std::abs(width * dc->ScaleX()) / 2.0, ry = std::abs(height * dc->ScaleY()) / 2.0;
    QPainterPath outline;
    outline.addRoundedRect(QRectF(r.left(), r.top(), r.width() - 1, r.height() - 1), rx, ry);
    if (dc->pathOpen) {
        dc->path.addPath(outline);
        return TRUE;
    }
    return dc->DrawWithRop2(Inflated(r, dc->PenDeviceWidth() + 2), [&](QPainter& p) {
        QPainterPath fill;
        // The fill covers the full box, while the outline is one pixel smaller so that its right
        // and bottom pixels still fall inside. Ellipse pairs its two paths in the same way.
        fill.addRoundedRect(QRectF(r), rx, ry);
        FillQtPath(dc, p, fill);
        StrokeQtPath(dc, p, outline);
    });
}

BOOL Ellipse(HDC dc, int left, int top, int right, int bottom)
{
    if (!dc)
        return FALSE;
    const QRect r = DeviceBox(dc, left, top, right, bottom);
    QPainterPath outline;
    outline.addEllipse(QRectF(r.left(), r.top(), std::max(0, r.width() - 1), std::max(0, r.height() - 1)));
    if (dc->pathOpen) {
        dc->path.addPath(outline);
        return TRUE;
    }
    return dc->DrawWithRop2(Inflated(r, dc->PenDeviceWidth() + 2), [&](QPainter& p) {
        QPainterPath fill;
        fill.addEllipse(QRectF(r));
        FillQtPath(dc, p, fill);
        StrokeQtPath(dc, p, outline);
    });
}

BOOL Arc(HDC dc, int l, int t, int r, int b, int xs, int ys, int xe, int ye)
{
    return ArcShape(dc, ArcKind::Arc, l, t, r, b, xs, ys, xe, ye, false);
}
// The one wrapper that passes fromCurrent as true, so it is the one that reads and moves the
// current position.
BOOL ArcTo(HDC dc, int l, int t, int r, int b, int xs, int ys, int xe, int ye)
{
    return ArcShape(dc, ArcKind::Arc, l, t, r, b, xs, ys, xe, ye, true);
}
BOOL Pie(HDC dc, int l, int t, int r, int b, int xs, int ys, int xe, int ye)
{
    return ArcShape(dc, ArcKind::Pie, l, t, r, b, xs, ys, xe, ye, false);
}
BOOL Chord(HDC dc, int l, int t, int r, int b, int xs, int ys, int xe, int ye)
{
    return ArcShape(dc, ArcKind::Chord, l, t, r, b, xs, ys, xe, ye, false);
}

// Draws a line from the current position to the start of a circular arc, then the arc. Angles are
// in degrees, counterclockwise from the positive x axis. With centre (100,100), radius 50, start 0
// and sweep 90, the arc runs from (150,100) to (100,50), and the latter becomes the current
// position.
BOOL AngleArc(HDC dc, int x, int y, DWORD radius, FLOAT startAngle, FLOAT sweepAngle)
{
    if (!dc || radius > 0x7FFFFFFF)
        return FALSE;
    const double r = double(radius);
    const double a0 = startAngle * M_PI / 180.0, a1 = (startAngle + sweepAngle) * M_PI / 180.0;
    const QPointF cur = dc->ToDeviceF(dc->st.current.x, dc->st.current.y);
    const QPointF start = dc->ToDeviceF(x + r * std::cos(a0), y - r * std::sin(a0));
    const QPointF endLogical(x + r * std::cos(a1), y - r * std::sin(a1));
    const QPointF tl = dc->ToDeviceF(x - r, y - r), br = dc->ToDeviceF(x + r, y + r);
    // Mirrored axes swap the box's corners, so it is normalized before use.
    const QRectF box = QRectF(tl, br).normalized();
    const double deviceStart = RadialAngle(box, start);
    // The start angle is measured from a point already mapped to the device and so includes
    // mirroring. The sweep is a plain number and needs its sign changed by hand.
    const double deviceSweep = Flipped(dc) ? -sweepAngle : sweepAngle;
    QPainterPath path;
    path.moveTo(cur);
    path.lineTo(start);
    path.arcTo(box, deviceStart, deviceSweep);
    dc->st.current = POINT{LONG(std::lround(endLogical.x())), LONG(std::lround(endLogical.y()))};
    if (dc->pathOpen) {
        if (dc->path.elementCount() == 0)
            dc->path.moveTo(cur);
        // The pieces are replayed onto the DC's path rather than added with addPath, so the figure
        // continues from its last point instead of starting anew at cur.
        dc->path.lineTo(start);
        dc->path.arcTo(box, deviceStart, deviceSweep);
        return TRUE;
    }
    return dc->DrawWithRop2(Inflated(path.boundingRect().toAlignedRect(), dc->PenDeviceWidth() + 2),
                            [&](QPainter& p) { StrokeQtPath(dc, p, path); });
}

// Paints one device pixel whatever the scale, and ignores the raster mode because it does not go
// through DrawWithRop2. The return value is the requested colour, not one read back from the
// surface.
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color)
{
    if (!dc || !dc->HasSurface())
        return CLR_INVALID;
    const QPoint d = dc->ToDevice(x, y);
    if (!dc->ClipContains(d))
        return CLR_INVALID;
    QPainter* p = dc->Painter();
    if (!p)
        return CLR_INVALID;
    p->fillRect(QRect(d, QSize(1, 1)), ToQColor(color));
    return color & 0xFFFFFF;
}

// The comparison is unambiguous: SetPixel masks a successful result to 24 bits, and CLR_INVALID
// has higher bits set.
BOOL SetPixelV(HDC dc, int x, int y, COLORREF color) { return SetPixel(dc, x, y, color) != CLR_INVALID; }

// Needs direct image access, so it reports CLR_INVALID when Pixels returns no image, as it does
// for points outside the clip or the image.
COLORREF GetPixel(HDC dc, int x, int y)
{
    if (!dc)
        return CLR_INVALID;
    QPoint offset;
    QImage* image = dc->Pixels(&offset);
    const QPoint d = dc->ToDevice(x, y);
    if (!image || !dc->EffectiveClip().contains(d))
        return CLR_INVALID;
    const QPoint at = d + offset;
    if (!image->rect().contains(at))
        return CLR_INVALID;
    return FromQRgb(image->pixel(at));
}

// --- paths --------------------------------------------------------------------

BOOL BeginPath(HDC dc)
{
    if (!dc)
        return FALSE;
    dc->pathOpen = true;
    dc->pathClosed = false;
    dc->path = QPainterPath();
    dc->path.moveTo(dc->ToDevice(dc->st.current.x, dc->st.current.y));
    return TRUE;
}

// Turns the open path into a finished one. StrokePath, FillPath, GetPath and PathToRegion refuse
// to work before this step.
BOOL EndPath(HDC dc)
{
    if (!dc || !dc->pathOpen)
        return FALSE;
    dc->pathOpen = false;
    dc->pathClosed = true;
    return TRUE;
}

BOOL AbortPath(HDC dc)
{
    if (!dc)
        return FALSE;
    dc->pathOpen = dc->pathClosed = false;
    dc->path = QPainterPath();
    return TRUE;
}

BOOL CloseFigure(HDC dc)
{
    if (!dc || !dc->pathOpen)
        return FALSE;
    dc->path.closeSubpath();
    return TRUE;
}

namespace {
// Strokes, fills or does both with the finished path, and uses it up: a second call fails until
// another path has been recorded.
BOOL UsePath(HDC dc, bool stroke, bool fill)
{
    if (!dc || !dc->pathClosed)
        return FALSE;
    // Copied before the reset below, since the paint callback still needs the elements. Clearing
    // pathClosed first also means the path is gone even if drawing fails.
    const QPainterPath path = dc->path;
    dc->pathClosed = false;
    dc->path = QPainterPath();
    return dc->DrawWithRop2(Inflated(path.boundingRect().toAlignedRect(), dc->PenDeviceWidth() + 2),
                            [&](QPainter& p) {
                                if (fill)
                                    FillQtPath(dc, p, path);
                                if (stroke) {
                                    QPainterPath closed = path;
                                    // Stroking together with filling closes the last figure, so
                                    // the outline follows the filled edge. Stroking alone leaves
                                    // it open.
                                    if (fill)
                                        closed.closeSubpath();
                                    StrokeQtPath(dc, p, closed);
                                }
                            });
}
} // namespace

BOOL StrokePath(HDC dc) { return UsePath(dc, true, false); }
BOOL FillPath(HDC dc) { return UsePath(dc, false, true); }
BOOL StrokeAndFillPath(HDC dc) { return UsePath(dc, true, true); }

// Copies out the finished path in logical coordinates without consuming it. A count of 0 just
// returns the number of points, so a caller can size its arrays first. If count is too small the
// result is -1, but entries that fitted have already been written.
int GetPath(HDC dc, POINT* points, BYTE* kinds, int count)
{
    if (!dc || !dc->pathClosed)
        return -1;
    const QPainterPath& path = dc->path;
    int n = 0;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element& e = path.elementAt(i);
        // A lone move at the end (the start of a path left empty) is no point of a figure.
        if (e.isMoveTo() && (i + 1 == path.elementCount() || path.elementAt(i + 1).isMoveTo()))
            continue;
        if (count > 0) {
            if (n >= count || !points || !kinds)
                return -1;
            const QPoint logical = dc->ToLogical(qRound(e.x), qRound(e.y));
            points[n] = POINT{logical.x(), logical.y()};
            // Qt stores a curve as three consecutive elements, none of them a move or a line, so
            // each becomes PT_BEZIERTO, giving three points per curve.
            kinds[n] = e.isMoveTo() ? PT_MOVETO : e.isLineTo() ? PT_LINETO : PT_BEZIERTO;
        }
        ++n;
    }
    return n;
}

// Consumes the finished path, as filling does. The path's points are already device coordinates
// and go into the new region without conversion. The current fill mode decides which overlapping
// parts belong to it.
HRGN PathToRegion(HDC dc)
{
    if (!dc || !dc->pathClosed)
        return nullptr;
    QPainterPath path = dc->path;
    path.setFillRule(dc->st.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    dc->pathClosed = false;
    dc->path = QPainterPath();
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    AsRegion(region)->region = QRegion(path.toFillPolygon().toPolygon(),
                                       path.fillRule());
    return region;
}

// --- fills --------------------------------------------------------------------

namespace {
// A brush handle, or a system colour index + 1 given in its place.
QBrush BrushArgument(HDC dc, HBRUSH brush, bool* ok)
{
    // Small values must be recognised before the handle lookup, because they are numbers and not
    // pointers. COLOR_WINDOW is 5, so it arrives as 6 and is looked up as index 5. ok separates a
    // bad handle from a valid brush that paints nothing.
    const auto value = reinterpret_cast<uintptr_t>(brush);
    *ok = true;
    if (value > 0 && value <= uintptr_t(kSysColorCount))
        return QBrush(ToQColor(GetSysColor(int(value) - 1)));
    auto* b = AsBrush(brush);
    if (!b) {
        *ok = false;
        return QBrush();
    }
    return dc->QtBrushOf(b);
}

QRegion DeviceRegion(HDC dc, const QRegion& logical)
{
    QRegion out;
    // QRect's right() is inclusive while a RECT's right edge is exclusive, hence left + width:
    // left 2 and width 3 give 5, not 4. Uniting the rectangles also merges overlaps caused by
    // scaling, so InvertRgn does not flip a pixel twice.
    for (const QRect& r : logical)
        out += dc->ToDeviceRect(RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()});
    return out;
}
} // namespace

// Paints with the given brush, leaving the DC's pen, selected brush and raster mode aside. The
// brush is checked before the surface, so a bad one fails even where nothing could be drawn.
int FillRect(HDC dc, const RECT* rect, HBRUSH brush)
{
    if (!dc || !rect)
        return FALSE;
    bool ok = false;
    const QBrush b = BrushArgument(dc, brush, &ok);
    if (!ok)
        return FALSE;
    if (!dc->HasSurface())
        return TRUE;
    const QRect r = dc->ToDeviceRect(*rect);
    if (r.isEmpty() || b.style() == Qt::NoBrush)
        return TRUE;
    QPainter* p = dc->Painter();
    if (!p)
        return FALSE;
    p->fillRect(r, b);
    return TRUE;
}

int FrameRect(HDC dc, const RECT* rect, HBRUSH brush)
{
    if (!dc || !rect)
        return FALSE;
    if (rect->right <= rect->left || rect->bottom <= rect->top)
        return TRUE;
    const RECT& r = *rect;
    // The frame is one logical unit thick and built from four strips. The vertical strips start
    // below the top one and stop above the bottom one, so the corners belong to the horizontal
    // strips.
    const RECT sides[4] = {{r.left, r.top, r.right, r.top + 1},
                           {r.left, r.bottom - 1, r.right, r.bottom},
                           {r.left, r.top + 1, r.left + 1, r.bottom - 1},
                           {r.right - 1, r.top + 1, r.right, r.bottom - 1}};
    for (const RECT& side : sides)
        if (!FillRect(dc, &side, brush))
            return FALSE;
    return TRUE;
}

// Flips the colour bits, so a second call with the same rectangle restores the picture. The
// painter branch serves surfaces that ApplyPixels cannot reach, and a DC with no surface at all
// counts as success.
BOOL InvertRect(HDC dc, const RECT* rect)
{
    if (!dc || !rect)
        return FALSE;
    const QRect r = dc->ToDeviceRect(*rect);
    if (dc->ApplyPixels(r, [](int, int, QRgb old) { return ~old; }))
        return TRUE;
    QPainter* p = dc->Painter();
    if (!p)
        return dc->HasSurface() ? FALSE : TRUE;
    p->setCompositionMode(QPainter::RasterOp_NotDestination);
    p->fillRect(r, Qt::white);
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    return TRUE;
}

BOOL DrawFocusRect(HDC dc, const RECT* rect)
{
    if (!dc || !rect)
        return FALSE;
    const QRect r = dc->ToDeviceRect(*rect);
    if (r.isEmpty())
        return TRUE;
    // Every other pixel of the one-pixel frame is inverted, so that drawing it twice erases it.
    QRegion frame(r);
    frame -= QRegion(r.adjusted(1, 1, -1, -1));
    // The dots depend on device coordinates, not on the rectangle's corner, so the same rectangle
    // always hits the same pixels.
    auto dotted = [](int x, int y) { return ((x + y) & 1) == 0; };
    QPoint offset;
    if (dc->Pixels(&offset)) {
        // The rectangles of a QRegion do not overlap, so no frame pixel is inverted twice, which
        // would cancel it.
        for (const QRect& part : frame)
            dc->ApplyPixels(part, [&](int x, int y, QRgb old) { return dotted(x, y) ? ~old : old; });
        return TRUE;
    }
    QPainter* p = dc->Painter();
    if (!p)
        return dc->HasSurface() ? FALSE : TRUE;
    QPolygon points;
    for (const QRect& part : frame)
        for (int y = part.top(); y <= part.bottom(); ++y)
            for (int x = part.left(); x <= part.right(); ++x)
                if (dotted(x, y))
                    points.append(QPoint(x, y));
    // Exclusive-or with white flips the colour bits just as ~old does, so this branch can also be
    // erased by drawing again.
    p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p->setPen(QPen(Qt::white, 1));
    p->drawPoints(points);
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    return TRUE;
}

BOOL FillRgn(HDC dc, HRGN region, HBRUSH brush)
{
    auto* r = AsRegion(region);
    if (!dc || !r)
        return FALSE;
    bool ok = false;
    const QBrush b = BrushArgument(dc, brush, &ok);
    if (!ok)
        return FALSE;
    QPainter* p = dc->Painter();
    if (!p)
        return dc->HasSurface() ? FALSE : TRUE;
    for (const QRect& part : DeviceRegion(dc, r->region))
        p->fillRect(part, b);
    return TRUE;
}

BOOL PaintRgn(HDC dc, HRGN region)
{
    if (!dc)
        return FALSE;
    // The static_cast goes to the base class first, because reinterpret_cast alone would not
    // adjust the address if the base lay at an offset.
    return FillRgn(dc, region, reinterpret_cast<HBRUSH>(static_cast<HGDIOBJ__*>(dc->st.brush)));
}

BOOL FrameRgn(HDC dc, HRGN region, HBRUSH brush, int width, int height)
{
    auto* r = AsRegion(region);
    if (!dc || !r || width < 1 || height < 1)
        return FALSE;
    bool ok = false;
    const QBrush b = BrushArgument(dc, brush, &ok);
    if (!ok)
        return FALSE;
    const QRegion area = DeviceRegion(dc, r->region);
    // The thickness is given in logical units and kept to at least one pixel, so a frame does not
    // vanish when scaled down.
    const int w = std::max(1, int(std::lround(width * std::abs(dc->ScaleX()))));
    const int h = std::max(1, int(std::lround(height * std::abs(dc->ScaleY()))));
    // The inner part is the region shrunk by the frame on each side.
    QRegion inner = area;
    // A pixel stays in the inner part if the points w to its left and right and h above and below
    // it are also in the region. A 10 by 10 square with w = h = 2 keeps pixels 2 to 7 on each
    // axis, leaving a frame of 100 - 36 = 64 pixels.
    inner &= area.translated(w, 0);
    inner &= area.translated(-w, 0);
    inner &= area.translated(0, h);
    inner &= area.translated(0, -h);
    QPainter* p = dc->Painter();
    if (!p)
        return dc->HasSurface() ? FALSE : TRUE;
    for (const QRect& part : area.subtracted(inner))
        p->fillRect(part, b);
    return TRUE;
}

BOOL InvertRgn(HDC dc, HRGN region)
{
    auto* r = AsRegion(region);
    if (!dc || !r)
        return FALSE;
    for (const QRect& part : DeviceRegion(dc, r->region)) {
        if (!dc->ApplyPixels(part, [](int, int, QRgb old) { return ~old; })) {
            QPainter* p = dc->Painter();
            if (!p)
                return dc->HasSurface() ? FALSE : TRUE;
            p->setCompositionMode(QPainter::RasterOp_NotDestination);
            p->fillRect(part, Qt::white);
            p->setCompositionMode(QPainter::CompositionMode_SourceOver);
        }
    }
    return TRUE;
}

// --- gradients ----------------------------------------------------------------

namespace {
// Gradient colours have 16 bits per channel; the high byte is the 8-bit value, so 0xFF00 gives
// 255.
int Channel(COLOR16 v) { return v >> 8; }
// Gives a at i = 0 and b at i = n. The n <= 0 case avoids a division by zero when a gradient is a
// single pixel long.
int Mix(int a, int b, int i, int n) { return n <= 0 ? a : a + (b - a) * i / n; }
} // namespace

BOOL GradientFill(HDC dc, const TRIVERTEX* vertices, ULONG vertexCount, const void* mesh, ULONG meshCount,
                  ULONG mode)
{
    if (!dc || !vertices || !mesh || mode > GRADIENT_FILL_TRIANGLE)
        return FALSE;
    if (!dc->HasSurface())
        return TRUE;
    QPainter* p = dc->Painter();
    if (!p)
        return FALSE;
    if (mode != GRADIENT_FILL_TRIANGLE) {
        const auto* rects = static_cast<const GRADIENT_RECT*>(mesh);
        for (ULONG m = 0; m < meshCount; ++m) {
            // Indices are checked as each mesh entry is reached, so a bad one returns FALSE with
            // the earlier entries already painted.
            if (rects[m].UpperLeft >= vertexCount || rects[m].LowerRight >= vertexCount)
                return FALSE;
            TRIVERTEX a = vertices[rects[m].UpperLeft], b = vertices[rects[m].LowerRight];
            QPoint da = dc->ToDevice(a.x, a.y), db = dc->ToDevice(b.x, b.y);
            const bool horizontal = mode == GRADIENT_FILL_RECT_H;
            // The colours follow the vertices: swap them with the corners when they are reversed.
            if ((horizontal && da.x() > db.x()) || (!horizontal && da.y() > db.y())) {
                std::swap(a, b);
                std::swap(da, db);
            }
            // The swap above orders the corners along the gradient direction only; min and abs
            // take care of the other axis. The lower and right edges are excluded.
            const QRect area(QPoint(std::min(da.x(), db.x()), std::min(da.y(), db.y())),
                             QSize(std::abs(db.x() - da.x()), std::abs(db.y() - da.y())));
            if (area.isEmpty())
                continue;
            // One less than the number of strips, so the last strip gets exactly the second
            // colour. For a width of 4, steps is 3 and a channel going from 0 to 255 takes the
            // values 0, 85, 170 and 255.
            const int steps = (horizontal ? area.width() : area.height()) - 1;
            for (int i = 0; i <= steps; ++i) {
                const QColor c(Mix(Channel(a.Red), Channel(b.Red), i, steps),
                               Mix(Channel(a.Green), Channel(b.Green), i, steps),
                               Mix(Channel(a.Blue), Channel(b.Blue), i, steps));
                if (horizontal)
                    p->fillRect(QRect(area.left() + i, area.top(), 1, area.height()), c);
                else
                    p->fillRect(QRect(area.left(), area.top() + i, area.width(), 1), c);
            }
        }
        return TRUE;
    }
    const auto* triangles = static_cast<const GRADIENT_TRIANGLE*>(mesh);
    for (ULONG m = 0; m < meshCount; ++m) {
        const ULONG idx[3] = {triangles[m].Vertex1, triangles[m].Vertex2, triangles[m].Vertex3};
        if (idx[0] >= vertexCount || idx[1] >= vertexCount || idx[2] >= vertexCount)
            return FALSE;
        QPointF pt[3];
        for (int k = 0; k < 3; ++k)
            pt[k] = dc->ToDeviceF(vertices[idx[k]].x, vertices[idx[k]].y);
        const QRect box = QPolygonF({pt[0], pt[1], pt[2]}).boundingRect().toAlignedRect();
        // den is twice the signed area of the triangle and the divisor of the weights below. Near
        // zero the corners lie on one line, so there is nothing to fill. Its sign cancels out in
        // the weights, so the vertices may come in either order.
        const double den = (pt[1].y() - pt[2].y()) * (pt[0].x() - pt[2].x()) +
                           (pt[2].x() - pt[1].x()) * (pt[0].y() - pt[2].y());
        if (box.isEmpty() || std::abs(den) < 1e-9)
            continue;
        QImage layer(box.size(), QImage::Format_ARGB32_Premultiplied);
        layer.fill(0);
        for (int y = 0; y < box.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(layer.scanLine(y));
            for (int x = 0; x < box.width(); ++x) {
                // Weights are taken at the pixel's centre and add up to 1. For corners (0,0),
                // (4,0) and (0,4), den is 16 and the first pixel, at (0.5,0.5), gets 0.75, 0.125
                // and 0.125.
                const double px = box.left() + x + 0.5, py = box.top() + y + 0.5;
                const double w0 = ((pt[1].y() - pt[2].y()) * (px - pt[2].x()) + (pt[2].x() - pt[1].x()) * (py - pt[2].y())) / den;
                const double w1 = ((pt[2].y() - pt[0].y()) * (px - pt[2].x()) + (pt[0].x() - pt[2].x()) * (py - pt[2].y())) / den;
                const double w2 = 1.0 - w0 - w1;
                // A negative weight puts the pixel outside the triangle. It stays transparent in
                // the layer, so drawImage leaves the surface unchanged there.
                if (w0 < 0 || w1 < 0 || w2 < 0)
                    continue;
                auto ch = [&](COLOR16 TRIVERTEX::*field) {
                    const double v = w0 * (vertices[idx[0]].*field) + w1 * (vertices[idx[1]].*field) +
                                     w2 * (vertices[idx[2]].*field);
                    // Blending uses the full 16-bit channels and drops to 8 bits at the end; the
                    // clamp absorbs rounding in the weights.
                    return std::clamp(int(v) >> 8, 0, 255);
                };
                line[x] = qRgb(ch(&TRIVERTEX::Red), ch(&TRIVERTEX::Green), ch(&TRIVERTEX::Blue));
            }
        }
        p->drawImage(box.topLeft(), layer);
    }
    return TRUE;
}

// --- edges --------------------------------------------------------------------

BOOL DrawEdge(HDC dc, RECT* rect, UINT edge, UINT flags)
{
    if (!dc || !rect)
        return FALSE;
    // Works on a copy that shrinks as borders are drawn; the caller's rectangle changes only if
    // BF_ADJUST is given.
    RECT r = *rect;
    auto line = [&](int l, int t, int rr, int b, int color) {
        const RECT part{l, t, rr, b};
        FillRect(dc, &part, GetSysColorBrush(color));
    };
    // Colours of the outer and inner borders: {top-left, bottom-right}.
    struct Pair {
        int topLeft;
        int bottomRight;
    };
    // Picks the two colours for one border, or nothing if edge does not ask for that border.
    // BF_MONO wins over BF_FLAT, and raised wins over sunken when both bits are set.
    auto colours = [&](bool outer) -> std::optional<Pair> {
        const UINT raised = outer ? BDR_RAISEDOUTER : BDR_RAISEDINNER;
        const UINT sunken = outer ? BDR_SUNKENOUTER : BDR_SUNKENINNER;
        if (flags & BF_MONO) {
            if (!(edge & (raised | sunken)))
                return std::nullopt;
            return outer ? Pair{COLOR_WINDOWFRAME, COLOR_WINDOWFRAME} : Pair{COLOR_WINDOW, COLOR_WINDOW};
        }
        if (flags & BF_FLAT) {
            if (!(edge & (raised | sunken)))
                return std::nullopt;
            return outer ? Pair{COLOR_BTNSHADOW, COLOR_BTNSHADOW} : Pair{COLOR_BTNFACE, COLOR_BTNFACE};
        }
        const bool soft = (flags & BF_SOFT) != 0;
        if (edge & raised)
            return outer ? Pair{soft ? COLOR_BTNHIGHLIGHT : COLOR_3DLIGHT, COLOR_3DDKSHADOW}
                         : Pair{soft ? COLOR_3DLIGHT : COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW};
        if (edge & sunken)
            return outer ? Pair{soft ? COLOR_3DDKSHADOW : COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT}
                         : Pair{soft ? COLOR_BTNSHADOW : COLOR_3DDKSHADOW, COLOR_3DLIGHT};
        return std::nullopt;
    };
    // The outer border must come first, because the inner one is drawn in what is left of r. For a
    // 0,0,10,10 rectangle with EDGE_RAISED and four sides, r becomes 1,1,9,9 and then 2,2,8,8,
    // which is what BF_MIDDLE fills and BF_ADJUST returns.
    for (bool outer : {true, false}) {
        const auto pair = colours(outer);
        if (!pair)
            continue;
        // The bottom-right colour owns the bottom-left and top-right corners.
        if (flags & BF_LEFT)
            line(r.left, r.top, r.left + 1, r.bottom - 1, pair->topLeft);
        if (flags & BF_TOP)
            line(r.left, r.top, r.right - 1, r.top + 1, pair->topLeft);
        if (flags & BF_RIGHT)
            line(r.right - 1, r.top, r.right, r.bottom, pair->bottomRight);
        if (flags & BF_BOTTOM)
            line(r.left, r.bottom - 1, r.right, r.bottom, pair->bottomRight);
        // Sides that were not requested do not shrink, so the interior reaches the original edge
        // there.
        if (flags & BF_LEFT)
            ++r.left;
        if (flags & BF_TOP)
            ++r.top;
        if (flags & BF_RIGHT)
            --r.right;
        if (flags & BF_BOTTOM)
            --r.bottom;
    }
    if ((flags & BF_MIDDLE) && r.right > r.left && r.bottom > r.top)
        FillRect(dc, &r, GetSysColorBrush(flags & BF_MONO ? COLOR_WINDOW : COLOR_BTNFACE));
    if (flags & BF_ADJUST)
        *rect = r;
    return TRUE;
}

} // namespace KXPlatform
