// Device contexts: creation, selected objects, modes, saved states, mapping and clipping.
#include "gdi_internal.h"

#include <QGuiApplication>
#include <QPaintDevice>
#include <QScreen>

#include <algorithm>
#include <cmath>

using namespace KXPlatform;
using namespace KXPlatform::Gdi;

namespace {
// Keeps the state of a device context and turns it into what the drawing code needs: mapped
// coordinates, a clip region, Qt pens and brushes, and a prepared QPainter. The settings live in
// st, which SaveDC copies onto a stack and RestoreDC puts back. Objects in the current and saved
// states are counted as in use, so each change of st must keep these counts in balance. Drawing
// code gets its painter from Painter(), which resets it on each call, and must close it with
// EndPainter before the target bitmap changes.
LONG Round(double v) { return LONG(std::lround(v)); }
HGDIOBJ__* Stock(int index) { return GetStockObject(index); }
} // namespace

// Starts with stock objects so that the pen, brush and font slots are filled. A memory context
// also starts with the stock bitmap, which HasSurface does not count as a drawing target. UseState
// must follow the assignments, because it counts the objects found in st.
HDC__::HDC__(DCKind k) : kind(k)
{
    st.pen = static_cast<PenObject*>(Stock(BLACK_PEN));
    st.brush = static_cast<BrushObject*>(Stock(WHITE_BRUSH));
    st.font = static_cast<FontObject*>(Stock(SYSTEM_FONT));
    if (kind == DCKind::Memory)
        st.bitmap = StockBitmap();
    UseState(st);
    dpiX = dpiY = ScreenDpi();
}

// The own painter is closed while its image is still selected. The restore matches the save in
// CreatePainterDC, so an external painter must outlive its context. Every saved state holds its
// own uses and is released too.
HDC__::~HDC__()
{
    EndPainter();
    if (external)
        external->restore();
    ReleaseState(st);
    for (auto& s : saved)
        ReleaseState(s);
}

void HDC__::UseState(const DCState& s)
{
    AddUse(s.pen);
    AddUse(s.brush);
    AddUse(s.font);
    AddUse(s.bitmap);
}

// Takes back the uses of one state but leaves its pointers in place, so the caller must discard or
// overwrite the state afterwards. A bitmap becomes free for another context only when no current
// or saved state uses it.
void HDC__::ReleaseState(DCState& s)
{
    DropUse(s.pen);
    DropUse(s.brush);
    DropUse(s.font);
    if (s.bitmap) {
        DropUse(s.bitmap);
        if (s.bitmap->uses == 0)
            s.bitmap->selectedIn = nullptr;
    }
}

// The new object is counted before the old one is dropped, so selecting the same object again
// never brings its count to 0 in between. The cast is unchecked: the caller must have tested
// objectType.
template <class T>
static void Reselect(T*& slot, HGDIOBJ__* object)
{
    AddUse(object);
    DropUse(slot);
    slot = static_cast<T*>(object);
}

// Rounds to the nearest pixel, with halves going away from zero: 2.5 becomes 3 and -2.5 becomes
// -3.
QPoint HDC__::ToDevice(int x, int y) const
{
    const QPointF p = ToDeviceF(x, y);
    return QPoint(Round(p.x()), Round(p.y()));
}

// Subtracts the window origin, scales, then adds the viewport origin. With window origin 10, scale
// 2 and viewport origin 5, x = 15 gives (15 - 10) * 2 + 5 = 15.
QPointF HDC__::ToDeviceF(double x, double y) const
{
    return QPointF((x - st.windowOrg.x) * ScaleX() + st.viewportOrg.x,
                   (y - st.windowOrg.y) * ScaleY() + st.viewportOrg.y);
}

// Inverse of ToDevice, but rounding can lose detail. At scale 0.5 with zero origins, logical 3
// maps to device 2, which comes back as 4. The division needs scales other than 0, which SetExtent
// and FixIsotropic preserve.
QPoint HDC__::ToLogical(int x, int y) const
{
    return QPoint(Round((x - st.viewportOrg.x) / ScaleX() + st.windowOrg.x),
                  Round((y - st.viewportOrg.y) / ScaleY() + st.windowOrg.y));
}

// Maps two corners and sorts them, so the result has no negative size even when an axis runs the
// other way. The right and bottom edges stay exclusive: 0 to 10 in MM_TEXT is 10 pixels wide.
QRect HDC__::ToDeviceRect(const RECT& r) const
{
    const QPoint a = ToDevice(r.left, r.top);
    const QPoint b = ToDevice(r.right, r.bottom);
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QSize(std::abs(b.x() - a.x()), std::abs(b.y() - a.y())));
}

// The formula of ToDeviceF multiplied out, without rounding. For the same scale 2 and origins 10
// and 5 the shift is 5 - 10 * 2 = -15, and 15 * 2 - 15 is again 15.
QTransform HDC__::LogicalToDevice() const
{
    const double sx = ScaleX(), sy = ScaleY();
    return QTransform(sx, 0, 0, sy, st.viewportOrg.x - st.windowOrg.x * sx, st.viewportOrg.y - st.windowOrg.y * sy);
}

// Tells whether drawing can reach any pixels. Screen contexts serve measuring only, and a memory
// context needs a bitmap other than the stock one.
bool HDC__::HasSurface() const
{
    switch (kind) {
    case DCKind::Screen: return false;
    case DCKind::Memory: return st.bitmap && st.bitmap != StockBitmap();
    case DCKind::Image: return image && !image->isNull();
    case DCKind::Painter: return external && external->isActive();
    }
    return false;
}

QRect HDC__::Bounds() const
{
    switch (kind) {
    case DCKind::Screen: {
        const QScreen* screen = QGuiApplication::primaryScreen();
        // The fixed size stands in when Qt reports no primary screen.
        return screen ? QRect(QPoint(0, 0), screen->size()) : QRect(0, 0, 1024, 768);
    }
    case DCKind::Memory: return st.bitmap ? st.bitmap->image.rect() : QRect();
    case DCKind::Image: return image ? image->rect() : QRect();
    case DCKind::Painter: {
        QPaintDevice* device = external ? external->device() : nullptr;
        if (!device)
            return QRect();
        bool invertible = false;
        // Painter() draws on top of base, so the device rectangle must be taken back through it to
        // be in the context's units. If base only shifts by 20 to the right, the bounds start at x
        // = -20. A transform without an inverse leaves the device rectangle as it is.
        const QTransform inverse = base.inverted(&invertible);
        const QRect r(0, 0, device->width(), device->height());
        return invertible ? inverse.mapRect(r) : r;
    }
    }
    return QRect();
}

// Intersects the bounds with every limit that is set: the painter's original clip, the update
// rectangle and the selected clip. All are in the context's device units, so no mapping is needed.
QRegion HDC__::EffectiveClip() const
{
    QRegion region(Bounds());
    if (baseClip)
        region &= *baseClip;
    if (updateRect)
        region &= *updateRect;
    if (st.clip)
        region &= *st.clip;
    return region;
}

bool HDC__::ClipContains(const QPoint& point) const
{
    // A region is built only if a region clip exists; otherwise intersecting two rectangles gives
    // the same answer more cheaply.
    if (baseClip || st.clip)
        return EffectiveClip().contains(point);
    QRect area = Bounds();
    if (updateRect)
        area &= *updateRect;
    return area.contains(point);
}

// Gives direct access to the image behind the context, or null if there is none. Adding offset to
// a device point gives its pixel in the image. The stock bitmap is returned as well, so callers
// that need a real surface must check HasSurface.
QImage* HDC__::Pixels(QPoint* offset) const
{
    *offset = QPoint(0, 0);
    switch (kind) {
    case DCKind::Memory: return st.bitmap ? &st.bitmap->image : nullptr;
    case DCKind::Image: return image;
    case DCKind::Painter: {
        // Only a painter on a QImage has pixels that can be read here.
        if (!external || !external->device() || external->device()->devType() != QInternal::Image)
            return nullptr;
        // With scaling or rotation no single offset links device units to pixels, so only a pure
        // shift is accepted.
        if (base.type() > QTransform::TxTranslate)
            return nullptr;
        *offset = QPoint(Round(base.dx()), Round(base.dy()));
        return static_cast<QImage*>(external->device());
    }
    default: return nullptr;
    }
}

// Returns a painter working in device units, or null if there is nothing to draw on. Modes, hints,
// opacity and clip are set afresh on each call, so settings from an earlier drawing call do not
// carry over; pen, brush and font are left to the caller.
QPainter* HDC__::Painter()
{
    QPainter* p = nullptr;
    if (kind == DCKind::Painter) {
        if (!external || !external->isActive())
            return nullptr;
        p = external;
        // Keeps the shift or scale that the painter had when the context was created; logical
        // mapping is applied by the callers.
        p->setTransform(base);
    } else {
        QImage* target = kind == DCKind::Image ? image : (st.bitmap && st.bitmap != StockBitmap() ? &st.bitmap->image : nullptr);
        if (!target || target->isNull())
            return nullptr;
        // The painter is kept between calls and reopened only when the target image is another
        // one.
        if (!own || own->device() != target) {
            EndPainter();
            own = std::make_unique<QPainter>(target);
        }
        p = own.get();
        p->resetTransform();
    }
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    p->setRenderHint(QPainter::Antialiasing, false);
    p->setRenderHint(QPainter::TextAntialiasing, true);
    p->setRenderHint(QPainter::SmoothPixmapTransform, false);
    p->setOpacity(1.0);
    // An update rectangle alone does not turn clipping on; it takes part once one of the two
    // region clips is set.
    if (baseClip || st.clip)
        p->setClipRegion(EffectiveClip());
    else
        p->setClipping(false);
    return p;
}

// Closes only the context's own painter; an external one belongs to its creator and stays active.
void HDC__::EndPainter()
{
    if (own) {
        if (own->isActive())
            own->end();
        own.reset();
    }
}

bool HDC__::PenIsNull() const { return !st.pen || (st.pen->style & PS_STYLE_MASK) == PS_NULL; }

QColor HDC__::PenColor() const
{
    // A DC pen takes its colour from the context, so SetDCPenColor affects it while it is
    // selected. Without a pen the colour is 0, which is black.
    return ToQColor(st.pen && st.pen->dcPen ? st.dcPenColor : (st.pen ? st.pen->color : 0));
}

int HDC__::PenDeviceWidth() const
{
    // Widths 0 and 1 are one device pixel at any scale. Wider pens follow the horizontal scale but
    // stay at least 1: width 3 at scale 0.1 rounds to 0 and is raised to 1.
    if (!st.pen || st.pen->width <= 1)
        return 1;
    return std::max(1, int(std::lround(st.pen->width * std::abs(ScaleX()))));
}

QPen HDC__::QtPen() const
{
    if (PenIsNull())
        return QPen(Qt::NoPen);
    QPen pen(PenColor());
    const int w = PenDeviceWidth();
    pen.setWidth(w);
    const UINT cap = st.pen->style & PS_ENDCAP_MASK;
    const UINT join = st.pen->style & PS_JOIN_MASK;
    // A pen wider than 1 is treated as geometric even without the style bit, so its cap and join
    // bits apply.
    const bool geometric = (st.pen->style & PS_TYPE_MASK) == PS_GEOMETRIC || st.pen->width > 1;
    if (geometric) {
        pen.setCapStyle(cap == PS_ENDCAP_FLAT ? Qt::FlatCap : cap == PS_ENDCAP_SQUARE ? Qt::SquareCap : Qt::RoundCap);
        pen.setJoinStyle(join == PS_JOIN_MITER ? Qt::MiterJoin : join == PS_JOIN_BEVEL ? Qt::BevelJoin : Qt::RoundJoin);
    } else {
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
    }
    // Qt measures dashes in pen widths. The long lists for thin pens are thus pixel lengths, while
    // a geometric {3, 1} at 4 pixels wide draws 12 and leaves 4.
    QList<qreal> dashes;
    switch (st.pen->style & PS_STYLE_MASK) {
    case PS_DASH: dashes = geometric ? QList<qreal>{3, 1} : QList<qreal>{18, 6}; break;
    case PS_DOT: dashes = geometric ? QList<qreal>{1, 1} : QList<qreal>{3, 3}; break;
    case PS_DASHDOT: dashes = geometric ? QList<qreal>{3, 1, 1, 1} : QList<qreal>{9, 6, 3, 6}; break;
    case PS_DASHDOTDOT: dashes = geometric ? QList<qreal>{3, 1, 1, 1, 1, 1} : QList<qreal>{9, 3, 3, 3, 3, 3}; break;
    case PS_ALTERNATE: dashes = {1, 1}; break;
    case PS_USERSTYLE:
        // User lengths are divided by the logical width because Qt multiplies by the pen's width:
        // an entry of 8 on a pen of width 4 becomes 2. The lower limit keeps a zero entry from
        // giving a zero length.
        for (DWORD d : st.pen->userStyle)
            dashes.append(std::max<qreal>(0.01, double(d) * (geometric ? 1.0 / std::max(1.0, double(st.pen->width)) : 1.0)));
        // Qt expects pairs of dash and gap, so an odd list repeats its last entry: 5, 3, 2 becomes
        // 5, 3, 2, 2.
        if (dashes.size() % 2)
            dashes.append(dashes.last());
        break;
    default: break;
    }
    if (!dashes.isEmpty())
        pen.setDashPattern(dashes);
    return pen;
}

bool HDC__::BrushIsNull() const { return !st.brush || st.brush->style == BS_NULL; }

namespace {
// Draws one 8 by 8 tile that repeats without a seam. Straight lines lie on the last row or column,
// so a cross has one line of each per tile. An unknown hatch gives only the background.
QImage HatchTile(int hatch, QRgb fg, QRgb bg)
{
    QImage tile(8, 8, QImage::Format_ARGB32_Premultiplied);
    tile.fill(bg);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            bool on = false;
            switch (hatch) {
            case HS_HORIZONTAL: on = y == 7; break;
            case HS_VERTICAL: on = x == 7; break;
            case HS_FDIAGONAL: on = x == y; break;
            case HS_BDIAGONAL: on = x + y == 7; break;
            case HS_CROSS: on = x == 7 || y == 7; break;
            case HS_DIAGCROSS: on = x == y || x + y == 7; break;
            default: break;
            }
            if (on)
                tile.setPixel(x, y, fg);
        }
    }
    return tile;
}
} // namespace

// Builds the Qt brush from the object and the context's present colours, so it must be built again
// after a change to text colour, background or brush origin.
QBrush HDC__::QtBrushOf(const BrushObject* b) const
{
    if (!b || b->style == BS_NULL)
        return QBrush(Qt::NoBrush);
    QBrush brush;
    if (b->style == BS_HATCHED) {
        const QRgb fg = ToQColor(b->color).rgb();
        // In transparent mode the gaps get alpha 0, and what lies under the hatch shows through.
        const QRgb bg = st.bkMode == OPAQUE ? ToQColor(st.bkColor).rgb() : 0u;
        brush = QBrush(HatchTile(b->hatch, fg, bg));
    } else if (b->style == BS_PATTERN) {
        if (b->patternMono) {
            // Monochrome patterns take the text colour for 0 bits and the background colour for 1 bits.
            QImage tile = b->pattern.convertToFormat(QImage::Format_RGB32);
            const QRgb fg = ToQColor(st.textColor).rgb(), bg = ToQColor(st.bkColor).rgb();
            for (int y = 0; y < tile.height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(tile.scanLine(y));
                for (int x = 0; x < tile.width(); ++x)
                    line[x] = (line[x] & 0xFFFFFF) ? bg : fg;
            }
            brush = QBrush(tile);
        } else {
            brush = QBrush(b->pattern);
        }
    } else {
        brush = QBrush(ToQColor(b->dcBrush ? st.dcBrushColor : b->color));
    }
    // Hatches and patterns are both textures and start at the brush origin; a solid colour has no
    // position to shift.
    if (brush.style() == Qt::TexturePattern) {
        brush.setTransform(QTransform::fromTranslate(st.brushOrg.x, st.brushOrg.y));
    }
    return brush;
}

QBrush HDC__::QtBrush() const { return QtBrushOf(st.brush); }

const QFont& HDC__::Font() { return st.font->QtFont(FontScale()); }

namespace KXPlatform {

// --- creation -----------------------------------------------------------------

int ScreenDpi()
{
    bool ok = false;
    const int dpi = qEnvironmentVariableIntValue("KX_SCREEN_DPI", &ok);
    // The environment value counts only if it is a number from 24 to 960; otherwise 96 is used.
    return ok && dpi >= 24 && dpi <= 960 ? dpi : 96;
}

HDC GetDC(HWND window)
{
    // Only the screen context is offered here; windows paint through painter contexts.
    if (window)
        return nullptr;
    // The caller owns the context and must give it back with ReleaseDC, since DeleteDC refuses
    // screen contexts.
    return new HDC__(DCKind::Screen);
}

int ReleaseDC(HWND window, HDC dc)
{
    if (window || !dc || dc->kind != DCKind::Screen)
        return 0;
    delete dc;
    return 1;
}

HDC CreateCompatibleDC(HDC dc)
{
    auto* m = new HDC__(DCKind::Memory);
    // A painter context may carry a printer's resolution, so it is not taken over and the screen
    // value from the constructor stays.
    if (dc && dc->kind != DCKind::Painter) {
        m->dpiX = dc->dpiX;
        m->dpiY = dc->dpiY;
    }
    return m;
}

HDC CreateImageDC(QImage* image)
{
    if (!image || image->isNull())
        return nullptr;
    auto* dc = new HDC__(DCKind::Image);
    // The image is borrowed, not copied: it must outlive the context, and drawing changes it
    // directly.
    dc->image = image;
    return dc;
}

HDC CreatePainterDC(QPainter* painter, const QRect& updateRect)
{
    HDC dc = CreatePainterDC(painter);
    // An invalid rectangle is ignored, leaving the context without an update limit.
    if (dc && updateRect.isValid())
        dc->updateRect = updateRect;
    return dc;
}

HDC CreatePainterDC(QPainter* painter)
{
    if (!painter || !painter->isActive())
        return nullptr;
    auto* dc = new HDC__(DCKind::Painter);
    dc->external = painter;
    // Saved so that the destructor can undo what drawing changes. The transform and clip read next
    // become the fixed base on which Painter() builds.
    painter->save();
    dc->base = painter->transform();
    if (painter->hasClipping())
        dc->baseClip = painter->clipRegion();
    QPaintDevice* device = painter->device();
    switch (device->devType()) {
    case QInternal::Printer:
        dc->technology = DT_RASPRINTER;
        // A printer replaces the screen resolution, which changes the metric map modes and the
        // sizes from GetDeviceCaps.
        dc->dpiX = device->logicalDpiX();
        dc->dpiY = device->logicalDpiY();
        break;
    case QInternal::Picture:
        dc->technology = DT_METAFILE;
        break;
    default:
        break;
    }
    return dc;
}

BOOL DeleteDC(HDC dc)
{
    if (!dc || dc->kind == DCKind::Screen)
        return FALSE;
    delete dc;
    return TRUE;
}

int GetDeviceCaps(HDC dc, int index)
{
    if (!dc)
        return 0;
    const QRect bounds = dc->Bounds();
    const bool mono = dc->kind == DCKind::Memory && dc->st.bitmap && dc->st.bitmap->mono;
    switch (index) {
    case DRIVERVERSION: return 0x4000;
    case TECHNOLOGY: return dc->technology;
    case LOGPIXELSX: return dc->dpiX;
    case LOGPIXELSY: return dc->dpiY;
    case HORZRES: return bounds.width();
    case VERTRES: return bounds.height();
    // Converts pixels to millimetres at 25.4 per inch, with both factors times ten to stay in
    // integers: 960 pixels at 96 dpi give 960 * 254 / 960 = 254.
    case HORZSIZE: return MulDiv(bounds.width(), 254, dc->dpiX * 10);
    case VERTSIZE: return MulDiv(bounds.height(), 254, dc->dpiY * 10);
    case BITSPIXEL: return mono ? 1 : 32;
    case PLANES: return 1;
    case NUMCOLORS: return mono ? 2 : -1;
    case SIZEPALETTE: return 0;
    case RASTERCAPS: return RC_BITBLT | RC_STRETCHBLT;
    case PHYSICALWIDTH: return dc->technology == DT_RASPRINTER ? bounds.width() : 0;
    case PHYSICALHEIGHT: return dc->technology == DT_RASPRINTER ? bounds.height() : 0;
    case PHYSICALOFFSETX:
    case PHYSICALOFFSETY: return 0;
    default: return 0;
    }
}

// --- objects ------------------------------------------------------------------

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object)
{
    // The liveness test must come before objectType is read, because the handle may belong to a
    // deleted object.
    if (!dc || !object || !Gdi::IsLive(object))
        return nullptr;
    auto& s = dc->st;
    HGDIOBJ__* previous = nullptr;
    switch (object->objectType) {
    case OBJ_PEN:
    case OBJ_EXTPEN:
        previous = s.pen;
        Reselect(s.pen, object);
        return previous;
    case OBJ_BRUSH:
        previous = s.brush;
        Reselect(s.brush, object);
        return previous;
    case OBJ_FONT:
        previous = s.font;
        Reselect(s.font, object);
        return previous;
    case OBJ_BITMAP: {
        if (dc->kind != DCKind::Memory)
            return nullptr;
        auto* bitmap = static_cast<BitmapObject*>(object);
        // A bitmap lives in one memory context at a time.
        if (bitmap != StockBitmap() && bitmap->selectedIn && bitmap->selectedIn != dc)
            return nullptr;
        BitmapObject* old = s.bitmap;
        previous = old;
        // The own painter may be open on the old bitmap's image, so it is closed before the slot
        // changes.
        dc->EndPainter();
        Reselect(s.bitmap, object);
        // A saved state may still use the old bitmap; then it stays tied to this context.
        if (old && old->uses == 0)
            old->selectedIn = nullptr;
        if (bitmap != StockBitmap())
            bitmap->selectedIn = dc;
        return previous;
    }
    case OBJ_REGION: {
        // For a region the result is the region type cast to a handle, not a previous object, so
        // it must not be selected back.
        const int type = SelectClipRgn(dc, reinterpret_cast<HRGN>(object));
        return reinterpret_cast<HGDIOBJ>(intptr_t(type));
    }
    default:
        return nullptr;
    }
}

int SelectObject(HDC dc, HRGN region) { return SelectClipRgn(dc, region); }

// The object is returned without an added use, so it remains owned by whoever created it.
HGDIOBJ GetCurrentObject(HDC dc, UINT type)
{
    if (!dc)
        return nullptr;
    switch (type) {
    case OBJ_PEN:
    case OBJ_EXTPEN: return dc->st.pen;
    case OBJ_BRUSH: return dc->st.brush;
    case OBJ_FONT: return dc->st.font;
    case OBJ_BITMAP: return dc->st.bitmap;
    default: return nullptr;
    }
}

// --- colours and modes --------------------------------------------------------

#define KX_DC_SETTER(Name, Type, field, invalid)   \
    Type Name(HDC dc, Type value)                  \
    {                                              \
        if (!dc)                                   \
            return invalid;                        \
        const Type previous = dc->st.field;        \
        dc->st.field = value;                      \
        return previous;                           \
    }
#define KX_DC_GETTER(Name, Type, field, invalid) \
    Type Name(HDC dc) { return dc ? dc->st.field : invalid; }

// These setters store the value unchecked and return the former one. The invalid value is returned
// only for a null context; modes with a limited range use SetChecked below.
KX_DC_SETTER(SetTextColor, COLORREF, textColor, CLR_INVALID)
KX_DC_GETTER(GetTextColor, COLORREF, textColor, CLR_INVALID)
KX_DC_SETTER(SetBkColor, COLORREF, bkColor, CLR_INVALID)
KX_DC_GETTER(GetBkColor, COLORREF, bkColor, CLR_INVALID)
KX_DC_SETTER(SetDCBrushColor, COLORREF, dcBrushColor, CLR_INVALID)
KX_DC_SETTER(SetDCPenColor, COLORREF, dcPenColor, CLR_INVALID)
KX_DC_GETTER(GetDCBrushColor, COLORREF, dcBrushColor, CLR_INVALID)
KX_DC_GETTER(GetDCPenColor, COLORREF, dcPenColor, CLR_INVALID)
KX_DC_GETTER(GetBkMode, int, bkMode, 0)
KX_DC_GETTER(GetROP2, int, rop2, 0)
KX_DC_GETTER(GetPolyFillMode, int, polyFillMode, 0)
KX_DC_GETTER(GetStretchBltMode, int, stretchMode, 0)
KX_DC_GETTER(GetArcDirection, int, arcDirection, 0)
KX_DC_GETTER(GetTextAlign, UINT, textAlign, UINT(-1))
KX_DC_GETTER(GetTextCharacterExtra, int, charExtra, int(0x80000000))
KX_DC_GETTER(GetMapMode, int, mapMode, 0)
#undef KX_DC_SETTER
#undef KX_DC_GETTER

namespace {
// Stores the value only if the caller found it valid. A result of 0 means failure and the old mode
// stays; this works because the modes set this way start at 1.
template <class T>
T SetChecked(HDC dc, T HDC__::DCState::*field, T value, bool valid)
{
    if (!dc || !valid)
        return T(0);
    const T previous = dc->st.*field;
    dc->st.*field = value;
    return previous;
}
} // namespace

int SetBkMode(HDC dc, int mode) { return SetChecked(dc, &DCState::bkMode, mode, mode == TRANSPARENT || mode == OPAQUE); }
int SetROP2(HDC dc, int mode) { return SetChecked(dc, &DCState::rop2, mode, mode >= R2_BLACK && mode <= R2_WHITE); }
int SetPolyFillMode(HDC dc, int mode)
{
    return SetChecked(dc, &DCState::polyFillMode, mode, mode == ALTERNATE || mode == WINDING);
}
int SetStretchBltMode(HDC dc, int mode)
{
    return SetChecked(dc, &DCState::stretchMode, mode, mode >= BLACKONWHITE && mode <= HALFTONE);
}
int SetArcDirection(HDC dc, int direction)
{
    return SetChecked(dc, &DCState::arcDirection, direction,
                      direction == AD_COUNTERCLOCKWISE || direction == AD_CLOCKWISE);
}
UINT SetTextAlign(HDC dc, UINT align)
{
    // 0 is a valid alignment, so failure needs another value.
    if (!dc)
        return UINT(-1);
    const UINT previous = dc->st.textAlign;
    dc->st.textAlign = align;
    return previous;
}
int SetTextCharacterExtra(HDC dc, int extra)
{
    // 0 is the normal spacing, so the smallest int marks the error, as in GetTextCharacterExtra.
    if (!dc)
        return int(0x80000000);
    const int previous = dc->st.charExtra;
    dc->st.charExtra = extra;
    return previous;
}
BOOL SetBrushOrgEx(HDC dc, int x, int y, POINT* previous)
{
    if (!dc)
        return FALSE;
    if (previous)
        *previous = dc->st.brushOrg;
    // Given in device units; QtBrushOf moves textures by it when the next brush is built.
    dc->st.brushOrg = POINT{x, y};
    return TRUE;
}
BOOL GetBrushOrgEx(HDC dc, POINT* origin)
{
    if (!dc || !origin)
        return FALSE;
    *origin = dc->st.brushOrg;
    return TRUE;
}

// --- saved states -------------------------------------------------------------

int SaveDC(HDC dc)
{
    if (!dc)
        return 0;
    // The copy needs its own uses, otherwise an object deselected later could look unused while a
    // saved state still points to it. The returned level counts from 1.
    dc->saved.push_back(dc->st);
    dc->UseState(dc->st);
    return int(dc->saved.size());
}

BOOL RestoreDC(HDC dc, int level)
{
    if (!dc)
        return FALSE;
    const int count = int(dc->saved.size());
    // Negative levels count back from the newest: with 3 saved states, -1 means level 3 and -3
    // means level 1. Level 0 and anything outside 1 to count are refused before a state is
    // touched.
    const int target = level < 0 ? count + level + 1 : level;
    if (level == 0 || target < 1 || target > count)
        return FALSE;
    // Drop the states above the target, then make the target current.
    while (int(dc->saved.size()) > target) {
        dc->ReleaseState(dc->saved.back());
        dc->saved.pop_back();
    }
    // The target leaves the stack as well: restoring level 2 of 3 leaves one saved state. Its uses
    // remain counted, so releasing the current state cannot bring a shared object to 0.
    DCState restored = dc->saved.back();
    dc->saved.pop_back();
    BitmapObject* oldBitmap = dc->st.bitmap;
    // The painter is tied to the image of the bitmap being replaced; with the same bitmap it can
    // stay open.
    if (oldBitmap != restored.bitmap)
        dc->EndPainter();
    dc->ReleaseState(dc->st);
    dc->st = restored;  // the saved state's uses move over to the current one
    if (oldBitmap && oldBitmap->uses == 0)
        oldBitmap->selectedIn = nullptr;
    if (dc->st.bitmap && dc->st.bitmap != StockBitmap())
        dc->st.bitmap->selectedIn = dc;
    return TRUE;
}

// --- mapping ------------------------------------------------------------------

namespace {
bool Scalable(int mode) { return mode == MM_ISOTROPIC || mode == MM_ANISOTROPIC; }

// Isotropic mapping keeps one unit the same length on both axes by shrinking a viewport extent.
void FixIsotropic(HDC dc)
{
    auto& s = dc->st;
    if (s.mapMode != MM_ISOTROPIC)
        return;
    // Compares device units per logical unit on each axis and reduces the larger. Window 100 by
    // 100 with viewport 200 by 50 gives 2 and 0.5, so the viewport becomes 50 by 50. Signs are
    // kept, so axis directions do not change.
    const double sx = std::abs(double(s.viewportExt.cx) / s.windowExt.cx);
    const double sy = std::abs(double(s.viewportExt.cy) / s.windowExt.cy);
    if (sx < sy)
        s.viewportExt.cy = LONG(std::lround(sx * std::abs(s.windowExt.cy))) * (s.viewportExt.cy < 0 ? -1 : 1);
    else if (sy < sx)
        s.viewportExt.cx = LONG(std::lround(sy * std::abs(s.windowExt.cx))) * (s.viewportExt.cx < 0 ? -1 : 1);
    // Rounding may give 0, which would make the scale 0 and break the division in ToLogical.
    if (s.viewportExt.cx == 0)
        s.viewportExt.cx = 1;
    if (s.viewportExt.cy == 0)
        s.viewportExt.cy = 1;
}
} // namespace

int SetMapMode(HDC dc, int mode)
{
    if (!dc || mode < MM_TEXT || mode > MM_ANISOTROPIC)
        return 0;
    auto& s = dc->st;
    const int previous = s.mapMode;
    s.mapMode = mode;
    const LONG dx = dc->dpiX, dy = dc->dpiY;
    // One inch of logical units covers one inch of device pixels. With 254 units at 96 dpi, x =
    // 254 maps to 96. The negative vertical extent makes y grow upwards.
    auto fixed = [&](LONG unitsPerInch) {
        s.windowExt = SIZE{unitsPerInch, unitsPerInch};
        s.viewportExt = SIZE{dx, -dy};
    };
    switch (mode) {
    case MM_TEXT: s.windowExt = s.viewportExt = SIZE{1, 1}; break;
    case MM_LOMETRIC: fixed(254); break;
    case MM_HIMETRIC: fixed(2540); break;
    case MM_LOENGLISH: fixed(100); break;
    case MM_HIENGLISH: fixed(1000); break;
    case MM_TWIPS: fixed(1440); break;
    case MM_ISOTROPIC:
        // Coming from another scalable mode, the extents are kept and only evened out below.
        if (!Scalable(previous)) {
            s.windowExt = SIZE{10, 10};
            s.viewportExt = SIZE{1, 1};
            if (previous != MM_TEXT)
                fixed(254);
        }
        FixIsotropic(dc);
        break;
    default: break;  // anisotropic keeps the extents in force
    }
    return previous;
}

namespace {

// Window and viewport extents: kept only in the scalable map modes, never 0.
BOOL SetExtent(HDC dc, SIZE& extent, int x, int y, SIZE* previous)
{
    // The old extent is reported even when the call then changes nothing or fails.
    if (previous)
        *previous = extent;
    // In the fixed modes the request is ignored but still counts as success.
    if (!Scalable(dc->st.mapMode))
        return TRUE;
    if (x == 0 || y == 0)
        return FALSE;
    extent = SIZE{x, y};
    // Isotropic mode may shrink the viewport after either extent is set. The shrunken value is
    // stored, so a window extent set later starts from it, not from the viewport first asked for.
    FixIsotropic(dc);
    return TRUE;
}

} // namespace

BOOL SetWindowExtEx(HDC dc, int x, int y, SIZE* previous)
{
    return dc ? SetExtent(dc, dc->st.windowExt, x, y, previous) : FALSE;
}

BOOL SetViewportExtEx(HDC dc, int x, int y, SIZE* previous)
{
    return dc ? SetExtent(dc, dc->st.viewportExt, x, y, previous) : FALSE;
}

BOOL SetWindowOrgEx(HDC dc, int x, int y, POINT* previous)
{
    if (!dc)
        return FALSE;
    if (previous)
        *previous = dc->st.windowOrg;
    // Origins, unlike extents, can be changed in every map mode.
    dc->st.windowOrg = POINT{x, y};
    return TRUE;
}

BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* previous)
{
    if (!dc)
        return FALSE;
    if (previous)
        *previous = dc->st.viewportOrg;
    dc->st.viewportOrg = POINT{x, y};
    return TRUE;
}

BOOL OffsetWindowOrgEx(HDC dc, int dx, int dy, POINT* previous)
{
    if (!dc)
        return FALSE;
    return SetWindowOrgEx(dc, dc->st.windowOrg.x + dx, dc->st.windowOrg.y + dy, previous);
}

BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, POINT* previous)
{
    if (!dc)
        return FALSE;
    return SetViewportOrgEx(dc, dc->st.viewportOrg.x + dx, dc->st.viewportOrg.y + dy, previous);
}

BOOL ScaleWindowExtEx(HDC dc, int xNum, int xDenom, int yNum, int yDenom, SIZE* previous)
{
    if (!dc || xDenom == 0 || yDenom == 0)
        return FALSE;
    // MulDiv rounds, so a small extent can become 0: 1 * 1 / 4 gives 0, which SetExtent refuses in
    // the scalable modes.
    return SetWindowExtEx(dc, MulDiv(dc->st.windowExt.cx, xNum, xDenom), MulDiv(dc->st.windowExt.cy, yNum, yDenom),
                          previous);
}

BOOL ScaleViewportExtEx(HDC dc, int xNum, int xDenom, int yNum, int yDenom, SIZE* previous)
{
    if (!dc || xDenom == 0 || yDenom == 0)
        return FALSE;
    return SetViewportExtEx(dc, MulDiv(dc->st.viewportExt.cx, xNum, xDenom),
                            MulDiv(dc->st.viewportExt.cy, yNum, yDenom), previous);
}

BOOL GetWindowExtEx(HDC dc, SIZE* size)
{
    if (!dc || !size)
        return FALSE;
    *size = dc->st.windowExt;
    return TRUE;
}
BOOL GetViewportExtEx(HDC dc, SIZE* size)
{
    if (!dc || !size)
        return FALSE;
    *size = dc->st.viewportExt;
    return TRUE;
}
BOOL GetWindowOrgEx(HDC dc, POINT* point)
{
    if (!dc || !point)
        return FALSE;
    *point = dc->st.windowOrg;
    return TRUE;
}
BOOL GetViewportOrgEx(HDC dc, POINT* point)
{
    if (!dc || !point)
        return FALSE;
    *point = dc->st.viewportOrg;
    return TRUE;
}

BOOL LPtoDP(HDC dc, POINT* points, int count)
{
    // A null array is accepted only with a count of 0. Points are converted in place.
    if (!dc || (!points && count > 0) || count < 0)
        return FALSE;
    for (int i = 0; i < count; ++i) {
        const QPoint p = dc->ToDevice(points[i].x, points[i].y);
        points[i] = POINT{p.x(), p.y()};
    }
    return TRUE;
}

BOOL DPtoLP(HDC dc, POINT* points, int count)
{
    if (!dc || (!points && count > 0) || count < 0)
        return FALSE;
    for (int i = 0; i < count; ++i) {
        const QPoint p = dc->ToLogical(points[i].x, points[i].y);
        points[i] = POINT{p.x(), p.y()};
    }
    return TRUE;
}

// Covers only the logical mapping. The painter from GetDCPainter already carries the base
// transform, so this one is to be combined with it, not put in its place.
QTransform GetDCTransform(HDC dc) { return dc ? dc->LogicalToDevice() : QTransform(); }

// --- clipping -----------------------------------------------------------------

namespace {
int TypeOf(const QRegion& region)
{
    // Also used for results: the type describes the effective clip after a change, not just the
    // region passed in.
    if (region.isEmpty())
        return NULLREGION;
    return region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}
int ClipResult(HDC dc) { return TypeOf(dc->EffectiveClip()); }
} // namespace

int SelectClipRgn(HDC dc, HRGN region)
{
    if (!dc)
        return ERROR;
    if (!region) {
        // Removes only the selected clip; the painter's original clip and the update rectangle
        // remain in force.
        dc->st.clip.reset();
        return SIMPLEREGION;
    }
    auto* r = Gdi::AsRegion(region);
    if (!r)
        return ERROR;
    // The region is copied and taken as device units, so later changes to the handle or the
    // mapping do not move the clip.
    dc->st.clip = r->region;
    return ClipResult(dc);
}

int ExtSelectClipRgn(HDC dc, HRGN region, int mode)
{
    if (!dc)
        return ERROR;
    if (mode == RGN_COPY)
        return SelectClipRgn(dc, region);
    auto* r = Gdi::AsRegion(region);
    if (!r)
        return ERROR;
    // Without a selected clip the whole surface is the starting point, so RGN_DIFF cuts a hole in
    // the bounds.
    const QRegion current = dc->st.clip ? *dc->st.clip : QRegion(dc->Bounds());
    switch (mode) {
    case RGN_AND: dc->st.clip = current.intersected(r->region); break;
    case RGN_OR: dc->st.clip = current.united(r->region); break;
    case RGN_XOR: dc->st.clip = current.xored(r->region); break;
    case RGN_DIFF: dc->st.clip = current.subtracted(r->region); break;
    // An unknown mode leaves the clip as it was.
    default: return ERROR;
    }
    return ClipResult(dc);
}

int GetClipRgn(HDC dc, HRGN region)
{
    auto* r = Gdi::AsRegion(region);
    if (!dc || !r)
        return -1;
    // 0 means that no clip is selected, and region is then left unchanged. Limits from the painter
    // are not reported.
    if (!dc->st.clip)
        return 0;
    r->region = *dc->st.clip;
    return 1;
}

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom)
{
    if (!dc)
        return ERROR;
    const QRegion rect(dc->ToDeviceRect(RECT{left, top, right, bottom}));
    // The logical rectangle is mapped now and stored in device units. A first clip is limited to
    // the bounds.
    dc->st.clip = dc->st.clip ? dc->st.clip->intersected(rect) : rect.intersected(dc->Bounds());
    return ClipResult(dc);
}

int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom)
{
    if (!dc)
        return ERROR;
    const QRegion rect(dc->ToDeviceRect(RECT{left, top, right, bottom}));
    const QRegion current = dc->st.clip ? *dc->st.clip : QRegion(dc->Bounds());
    dc->st.clip = current.subtracted(rect);
    return ClipResult(dc);
}

int OffsetClipRgn(HDC dc, int dx, int dy)
{
    if (!dc)
        return ERROR;
    if (dc->st.clip) {
        // The distance is logical, so two mapped points are subtracted to cancel the origins: at
        // scale 2, dx = 5 moves the clip by 10 pixels.
        const QPoint a = dc->ToDevice(0, 0), b = dc->ToDevice(dx, dy);
        dc->st.clip->translate(b - a);
    }
    return ClipResult(dc);
}

int GetClipBox(HDC dc, RECT* rect)
{
    if (!dc || !rect)
        return ERROR;
    const QRegion clip = dc->EffectiveClip();
    if (clip.isEmpty()) {
        *rect = RECT{};
        return NULLREGION;
    }
    const QRect b = clip.boundingRect();
    const QPoint a = dc->ToLogical(b.left(), b.top());
    // QRect::right() is one less than left plus width, so the exclusive edge is computed from the
    // width. The sorting that follows handles axes that run backwards, as in the metric modes.
    const QPoint c = dc->ToLogical(b.left() + b.width(), b.top() + b.height());
    *rect = RECT{std::min(a.x(), c.x()), std::min(a.y(), c.y()), std::max(a.x(), c.x()), std::max(a.y(), c.y())};
    return TypeOf(clip);
}

BOOL PtVisible(HDC dc, int x, int y)
{
    if (!dc)
        return FALSE;
    // The point is logical, the clip is in device units; the same holds for RectVisible.
    return dc->EffectiveClip().contains(dc->ToDevice(x, y)) ? TRUE : FALSE;
}

BOOL RectVisible(HDC dc, const RECT* rect)
{
    if (!dc || !rect)
        return FALSE;
    return dc->EffectiveClip().intersects(dc->ToDeviceRect(*rect)) ? TRUE : FALSE;
}

// Each call resets the painter's modes and clip, so settings made on it last only until the next
// call that asks for the painter.
QPainter* GetDCPainter(HDC dc) { return dc ? dc->Painter() : nullptr; }

} // namespace KXPlatform
