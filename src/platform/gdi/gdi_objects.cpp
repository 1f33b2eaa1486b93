// GDI objects: the handle table, stock objects, pens, brushes, fonts, bitmaps,
// regions, rectangles, system colours and MulDiv.
#include "gdi_internal.h"

#include <QFontMetricsF>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <unordered_set>

namespace KXPlatform {
namespace Gdi {

namespace {
// The set of addresses of the live GDI objects. Register adds one when an object is built,
// DeleteObject removes it, and IsLive asks it before a handle is dereferenced. The set is
// allocated once and not destroyed, so handles can still be checked while other statics are torn
// down at exit.
std::unordered_set<const HGDIOBJ__*>& LiveObjects()
{
    static auto* live = new std::unordered_set<const HGDIOBJ__*>();
    return *live;
}

// Marks the object as stock before registering it. DeleteObject reports success for stock objects
// but leaves them alive, so callers may delete what they got without knowing whether it was
// shared.
template <class T>
T* MakeStock(T* object)
{
    object->stock = true;
    Register(object);
    return object;
}
} // namespace

// Looks the pointer up by value and does not read through it, so a handle whose object is already
// deleted can be tested. Null is not in the set and answers false.
bool IsLive(const HGDIOBJ__* object) { return LiveObjects().count(object) != 0; }
void Register(HGDIOBJ__* object) { LiveObjects().insert(object); }
// Counts one more selection of the object. While the count is above zero DeleteObject refuses the
// object, so each AddUse needs a matching DropUse.
void AddUse(HGDIOBJ__* object)
{
    if (object)
        ++object->uses;
}
// Null is ignored and the count stops at zero, so an extra call cannot make it negative.
void DropUse(HGDIOBJ__* object)
{
    if (object && object->uses > 0)
        --object->uses;
}

QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
COLORREF FromQRgb(QRgb rgb) { return RGB(BYTE(qRed(rgb)), BYTE(qGreen(rgb)), BYTE(qBlue(rgb))); }

// A monochrome 1 by 1 black bitmap, built on the first call and shared afterwards. As a stock
// object it survives DeleteObject.
BitmapObject* StockBitmap()
{
    static BitmapObject* bitmap = [] {
        auto* b = new BitmapObject();
        b->image = QImage(1, 1, QImage::Format_RGB32);
        b->image.fill(Qt::black);
        b->mono = true;
        return MakeStock(b);
    }();
    return bitmap;
}

// In these modes Qt's source is the pen and its destination is the surface: R2_MASKPENNOT, for
// instance, is pen AND NOT destination. When the result is false, mode is left unwritten, so
// callers must test the result first.
bool CompositionOfRop2(int rop2, QPainter::CompositionMode* mode)
{
    switch (rop2) {
    case R2_BLACK: *mode = QPainter::RasterOp_ClearDestination; return true;
    case R2_NOTMERGEPEN: *mode = QPainter::RasterOp_NotSourceAndNotDestination; return true;
    case R2_MASKNOTPEN: *mode = QPainter::RasterOp_NotSourceAndDestination; return true;
    case R2_NOTCOPYPEN: *mode = QPainter::RasterOp_NotSource; return true;
    case R2_MASKPENNOT: *mode = QPainter::RasterOp_SourceAndNotDestination; return true;
    case R2_NOT: *mode = QPainter::RasterOp_NotDestination; return true;
    case R2_XORPEN: *mode = QPainter::RasterOp_SourceXorDestination; return true;
    case R2_NOTMASKPEN: *mode = QPainter::RasterOp_NotSourceOrNotDestination; return true;
    case R2_MASKPEN: *mode = QPainter::RasterOp_SourceAndDestination; return true;
    case R2_NOTXORPEN: *mode = QPainter::RasterOp_NotSourceXorDestination; return true;
    case R2_MERGENOTPEN: *mode = QPainter::RasterOp_NotSourceOrDestination; return true;
    case R2_MERGEPENNOT: *mode = QPainter::RasterOp_SourceOrNotDestination; return true;
    case R2_MERGEPEN: *mode = QPainter::RasterOp_SourceOrDestination; return true;
    case R2_WHITE: *mode = QPainter::RasterOp_SetDestination; return true;
    // Copying uses SourceOver and not a raster operation, so antialiased edges and translucent
    // colours blend with what is already there.
    case R2_COPYPEN: *mode = QPainter::CompositionMode_SourceOver; return true;
    // Values outside the known modes end here too and are treated like R2_NOP.
    default: return false;  // R2_NOP
    }
}

// Builds the font for a scale on first request and keeps it. The cache is not refreshed when
// logFont changes, so logFont must be final before the first call. References stay valid while
// other scales are added, because std::map does not move its nodes.
const QFont& FontObject::QtFont(double scale)
{
    auto it = cache.find(scale);
    if (it == cache.end())
        it = cache.emplace(scale, QFontFromLogFont(logFont, scale)).first;
    return it->second;
}

} // namespace Gdi

using namespace Gdi;

// --- colours ------------------------------------------------------------------

namespace {
// The classic Windows scheme.
constexpr COLORREF kSysColors[kSysColorCount] = {
    RGB(212, 208, 200),  // 0 scroll bar
    RGB(58, 110, 165),   // 1 desktop
    RGB(10, 36, 106),    // 2 active caption
    RGB(128, 128, 128),  // 3 inactive caption
    RGB(212, 208, 200),  // 4 menu
    RGB(255, 255, 255),  // 5 window
    RGB(0, 0, 0),        // 6 window frame
    RGB(0, 0, 0),        // 7 menu text
    RGB(0, 0, 0),        // 8 window text
    RGB(255, 255, 255),  // 9 caption text
    RGB(212, 208, 200),  // 10 active border
    RGB(212, 208, 200),  // 11 inactive border
    RGB(128, 128, 128),  // 12 application workspace
    RGB(10, 36, 106),    // 13 highlight
    RGB(255, 255, 255),  // 14 highlight text
    RGB(212, 208, 200),  // 15 button face
    RGB(128, 128, 128),  // 16 button shadow
    RGB(128, 128, 128),  // 17 grey text
    RGB(0, 0, 0),        // 18 button text
    RGB(212, 208, 200),  // 19 inactive caption text
    RGB(255, 255, 255),  // 20 button highlight
    RGB(64, 64, 64),     // 21 3-D dark shadow
    RGB(212, 208, 200),  // 22 3-D light
    RGB(0, 0, 0),        // 23 tooltip text
    RGB(255, 255, 225),  // 24 tooltip background
    RGB(181, 181, 181),  // 25 alternate button face
    RGB(0, 0, 128),      // 26 hot-tracked item
    RGB(166, 202, 240),  // 27 active caption gradient
    RGB(192, 192, 192),  // 28 inactive caption gradient
    RGB(10, 36, 106),    // 29 menu highlight
    RGB(212, 208, 200),  // 30 menu bar
};
} // namespace

// An index outside the table gives 0, which is also a valid colour (black), so the result alone
// does not reveal a bad index.
COLORREF GetSysColor(int index) { return index >= 0 && index < kSysColorCount ? kSysColors[index] : 0; }

// Creates the brushes for the whole table on the first call and hands out the same handle for an
// index from then on. They are stock objects, so a caller's DeleteObject does no harm to other
// users.
HBRUSH GetSysColorBrush(int index)
{
    static BrushObject** brushes = [] {
        auto** table = new BrushObject*[kSysColorCount];
        for (int i = 0; i < kSysColorCount; ++i) {
            table[i] = new BrushObject();
            table[i]->color = kSysColors[i];
            MakeStock(table[i]);
        }
        return table;
    }();
    if (index < 0 || index >= kSysColorCount)
        return nullptr;
    // The cast goes through HGDIOBJ__ first because As reads a handle back as a pointer to that
    // base. The other functions that return new handles convert in the same way.
    return reinterpret_cast<HBRUSH>(static_cast<HGDIOBJ__*>(brushes[index]));
}

// The top byte selects how the rest is read: 0x00 is a plain colour, 0x02 a colour whose marker is
// stripped (0x02123456 gives 0x00123456), and 0x80 a system colour index (0x80000005 gives entry
// 5, white). On failure out is not written.
HRESULT OleTranslateColor(OLE_COLOR color, HPALETTE palette, COLORREF* out)
{
    COLORREF result = 0;
    switch (color >> 24) {
    case 0x00:
        result = color;
        break;
    case 0x01:  // palette index: no palettes exist here
        (void)palette;
        return E_INVALIDARG;
    case 0x02:
        result = color & 0x00FFFFFF;
        break;
    case 0x80: {
        const DWORD index = color & 0x00FFFFFF;
        if (index >= DWORD(kSysColorCount))
            return E_INVALIDARG;
        result = kSysColors[index];
        break;
    }
    default:
        return E_INVALIDARG;
    }
    // With a null out the call only tells whether the colour can be translated.
    if (out)
        *out = result;
    return S_OK;
}

COLORREF TranslateOleColor(OLE_COLOR color, COLORREF fallback)
{
    COLORREF c = fallback;
    return SUCCEEDED(OleTranslateColor(color, nullptr, &c)) ? c : fallback;
}

// Computes a * b / c rounded to nearest, with halves going away from zero: 5 * 1 / 2 gives 3 and
// -5 * 1 / 2 gives -3. Division by zero and results that do not fit return -1, which is also a
// possible ordinary result.
int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    // The product of two 32-bit values fits in 64 bits, so nothing is lost before the division.
    const int64_t p = int64_t(a) * int64_t(b);
    const bool negative = (p < 0) != (c < 0);
    // Works on magnitudes and puts the sign back at the end. Adding half the divisor then rounds
    // both signs alike; on signed values the truncating division would round negative results
    // differently.
    const uint64_t ap = p < 0 ? uint64_t(-p) : uint64_t(p);
    const uint64_t ac = c < 0 ? uint64_t(-int64_t(c)) : uint64_t(c);
    const uint64_t q = (ap + ac / 2) / ac;
    if (negative) {
        // The negative side reaches one further than the positive: a magnitude of 2147483648 is
        // still valid as INT_MIN.
        if (q > uint64_t(INT_MAX) + 1)
            return -1;
        return int(-int64_t(q));
    }
    if (q > uint64_t(INT_MAX))
        return -1;
    return int(q);
}

// --- stock objects ------------------------------------------------------------

namespace {
// Builds all stock objects on the first call and returns the same pointers afterwards, so a stock
// handle can be compared for equality.
HGDIOBJ__* StockTable(int index)
{
    static HGDIOBJ__** table = [] {
        // The parentheses zero the array, so an index without a stock object returns null instead
        // of a stray pointer.
        auto** t = new HGDIOBJ__*[20]();
        auto brush = [](COLORREF c, UINT style = BS_SOLID) {
            auto* b = new BrushObject();
            b->color = c;
            b->style = style;
            return MakeStock(b);
        };
        auto pen = [](COLORREF c, UINT style = PS_SOLID) {
            auto* p = new PenObject();
            p->color = c;
            p->style = style;
            return MakeStock(p);
        };
        auto font = [](int height, int weight, const char16_t* face, BYTE pitch, BYTE charset) {
            auto* f = new FontObject();
            f->logFont.lfHeight = height;
            f->logFont.lfWeight = weight;
            f->logFont.lfPitchAndFamily = pitch;
            f->logFont.lfCharSet = charset;
            SetFaceName(f->logFont, QString::fromUtf16(face));
            return MakeStock(f);
        };
        t[WHITE_BRUSH] = brush(RGB(255, 255, 255));
        t[LTGRAY_BRUSH] = brush(RGB(192, 192, 192));
        t[GRAY_BRUSH] = brush(RGB(128, 128, 128));
        t[DKGRAY_BRUSH] = brush(RGB(64, 64, 64));
        t[BLACK_BRUSH] = brush(RGB(0, 0, 0));
        t[NULL_BRUSH] = brush(0, BS_NULL);
        t[WHITE_PEN] = pen(RGB(255, 255, 255));
        t[BLACK_PEN] = pen(RGB(0, 0, 0));
        t[NULL_PEN] = pen(0, PS_NULL);
        // Positive heights are cell heights, which QFontFromLogFont converts through the font's
        // metrics. The negative height of DEFAULT_GUI_FONT below is taken directly as the pixel
        // size.
        t[OEM_FIXED_FONT] = font(12, FW_NORMAL, u"Terminal", FIXED_PITCH | FF_MODERN, 255);
        t[ANSI_FIXED_FONT] = font(12, FW_NORMAL, u"Courier", FIXED_PITCH | FF_MODERN, ANSI_CHARSET);
        t[ANSI_VAR_FONT] = font(12, FW_NORMAL, u"MS Sans Serif", VARIABLE_PITCH | FF_SWISS, ANSI_CHARSET);
        t[SYSTEM_FONT] = font(16, FW_BOLD, u"System", VARIABLE_PITCH | FF_SWISS, GB2312_CHARSET);
        t[DEVICE_DEFAULT_FONT] = font(16, FW_BOLD, u"System", VARIABLE_PITCH | FF_SWISS, GB2312_CHARSET);
        t[SYSTEM_FIXED_FONT] = font(16, FW_NORMAL, u"Fixedsys", FIXED_PITCH | FF_MODERN, GB2312_CHARSET);
        t[DEFAULT_GUI_FONT] = font(-12, FW_NORMAL, u"宋体", VARIABLE_PITCH | FF_SWISS, GB2312_CHARSET);
        auto* dcBrush = new BrushObject();
        dcBrush->dcBrush = true;
        t[DC_BRUSH] = MakeStock(dcBrush);
        auto* dcPen = new PenObject();
        // The flag, not the colour stored here, marks this pen as the one that follows the
        // context's pen colour.
        dcPen->dcPen = true;
        t[DC_PEN] = MakeStock(dcPen);
        return t;
    }();
    if (index < 0 || index >= 20)
        return nullptr;
    return table[index];
}
} // namespace

HGDIOBJ GetStockObject(int index) { return StockTable(index); }

// Deletes an object that is live, not stock and not selected anywhere. On FALSE the object is
// untouched and the handle stays valid, so the caller can deselect it and try again.
BOOL DeleteObject(HGDIOBJ object)
{
    if (!object || !IsLive(object))
        return FALSE;
    if (object->stock)
        return TRUE;
    if (object->uses > 0)
        return FALSE;
    // A bitmap also records the context it is selected in, and that link blocks deletion
    // independently of the use count.
    if (object->objectType == OBJ_BITMAP && static_cast<BitmapObject*>(object)->selectedIn)
        return FALSE;
    // The address leaves the live set before the memory is released, so from here on the handle
    // fails validation. The virtual destructor lets the delete through the base pointer free the
    // derived members.
    LiveObjects().erase(object);
    delete object;
    return TRUE;
}

// Pens from CreatePen report OBJ_PEN and pens from ExtCreatePen OBJ_EXTPEN, although both are
// PenObject. A null or dead handle gives 0.
DWORD GetObjectType(HGDIOBJ object)
{
    if (!object || !IsLive(object))
        return 0;
    return DWORD(object->objectType);
}

// Fills a local structure from the object and copies it out through the lambda below. Dead handles
// and types without a case here, such as regions, return 0.
int GetObject(HGDIOBJ object, int size, void* out)
{
    if (!object || !IsLive(object))
        return 0;
    // With a null out it returns the size needed, whatever size says. Otherwise it copies at most
    // size bytes, so a short buffer receives the leading part of the structure, and it returns the
    // number of bytes written.
    auto copy = [&](const auto& value) -> int {
        const int need = int(sizeof(value));
        if (!out)
            return need;
        const int n = std::min(need, size);
        if (n <= 0)
            return 0;
        std::memcpy(out, &value, size_t(n));
        return n;
    };
    switch (object->objectType) {
    case OBJ_PEN: {
        auto* p = static_cast<PenObject*>(object);
        LOGPEN lp;
        // Only the line style is reported; type, cap and join bits are masked off. The OBJ_EXTPEN
        // case returns the full style.
        lp.lopnStyle = p->style & PS_STYLE_MASK;
        lp.lopnWidth.x = p->width;
        lp.lopnColor = p->color;
        return copy(lp);
    }
    case OBJ_EXTPEN: {
        auto* p = static_cast<PenObject*>(object);
        EXTLOGPEN lp;
        lp.elpPenStyle = p->style;
        lp.elpWidth = DWORD(p->width);
        lp.elpColor = p->color;
        lp.elpNumEntries = DWORD(p->userStyle.size());
        return copy(lp);
    }
    case OBJ_BRUSH: {
        auto* b = static_cast<BrushObject*>(object);
        LOGBRUSH lb;
        lb.lbStyle = b->style;
        lb.lbColor = b->color;
        lb.lbHatch = uintptr_t(b->hatch);
        return copy(lb);
    }
    case OBJ_FONT:
        return copy(static_cast<FontObject*>(object)->logFont);
    case OBJ_BITMAP: {
        auto* b = static_cast<BitmapObject*>(object);
        BITMAP bm;
        bm.bmWidth = b->image.width();
        bm.bmHeight = b->image.height();
        bm.bmBitsPixel = b->mono ? 1 : 32;
        // Monochrome rows are reported packed and padded to 16 bits, so 17 pixels take 4 bytes.
        // This is the layout CreateBitmap reads, not that of the QImage, which stores 32 bits per
        // pixel even for monochrome bitmaps.
        bm.bmWidthBytes = b->mono ? ((bm.bmWidth + 15) / 16) * 2 : bm.bmWidth * 4;
        return copy(bm);
    }
    default:
        return 0;
    }
}

// --- pens and brushes ---------------------------------------------------------

HPEN CreatePen(int style, int width, COLORREF color)
{
    if (style < 0 || style > int(PS_INSIDEFRAME))
        return nullptr;
    auto* p = new PenObject();
    // Wide pens are solid unless they are inside-frame pens.
    if (width > 1 && style != int(PS_NULL) && style != int(PS_INSIDEFRAME))
        style = int(PS_SOLID);
    p->style = UINT(style);
    // Negative widths become 0, which stands for a line one pixel wide.
    p->width = std::max(0, width);
    p->color = color;
    Register(p);
    return reinterpret_cast<HPEN>(static_cast<HGDIOBJ__*>(p));
}

HPEN CreatePenIndirect(const LOGPEN* pen)
{
    if (!pen)
        return nullptr;
    return CreatePen(int(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor);
}

// Checks the whole combination before allocating, so a rejected call leaves nothing behind. The
// result is a PenObject whose type is changed to OBJ_EXTPEN; As accepts it wherever an OBJ_PEN is
// asked for.
HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD styleCount, const DWORD* styles)
{
    if (!brush)
        return nullptr;
    const UINT kind = style & PS_STYLE_MASK;
    if (kind > PS_ALTERNATE)
        return nullptr;
    const bool geometric = (style & PS_TYPE_MASK) == PS_GEOMETRIC;
    // A pen that is not geometric must be one unit wide and solid; other widths and brush styles
    // need PS_GEOMETRIC.
    if (!geometric && (width != 1 || brush->lbStyle != BS_SOLID))
        return nullptr;
    // A user style needs between 1 and 16 entries, and the next check rejects entries for other
    // styles, so userStyle is filled only for PS_USERSTYLE.
    if (kind == PS_USERSTYLE && (styleCount == 0 || styleCount > 16 || !styles))
        return nullptr;
    if (kind != PS_USERSTYLE && styleCount != 0)
        return nullptr;
    // The width arrives unsigned but is stored as int; a larger value would turn negative.
    if (int64_t(width) > INT_MAX)
        return nullptr;
    auto* p = new PenObject();
    p->objectType = OBJ_EXTPEN;
    p->style = style;
    p->width = int(width);
    p->color = brush->lbStyle == BS_NULL ? 0 : brush->lbColor;
    // A null brush makes a null pen: only the line style is replaced, while the type, cap and join
    // bits stay as given.
    if (brush->lbStyle == BS_NULL)
        p->style = (style & ~PS_STYLE_MASK) | PS_NULL;
    if (kind == PS_USERSTYLE)
        p->userStyle.assign(styles, styles + styleCount);
    Register(p);
    return reinterpret_cast<HPEN>(static_cast<HGDIOBJ__*>(p));
}

HBRUSH CreateSolidBrush(COLORREF color)
{
    auto* b = new BrushObject();
    // Drops the top byte, so the stored colour holds nothing but its three channels.
    b->color = color & 0x00FFFFFF;
    Register(b);
    return reinterpret_cast<HBRUSH>(static_cast<HGDIOBJ__*>(b));
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color)
{
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS)
        return nullptr;
    auto* b = new BrushObject();
    b->style = BS_HATCHED;
    b->hatch = hatch;
    b->color = color & 0x00FFFFFF;
    Register(b);
    return reinterpret_cast<HBRUSH>(static_cast<HGDIOBJ__*>(b));
}

HBRUSH CreatePatternBrush(HBITMAP bitmap)
{
    auto* bm = AsBitmap(bitmap);
    if (!bm)
        return nullptr;
    auto* b = new BrushObject();
    b->style = BS_PATTERN;
    // The brush takes its own copy of the pixels. Later drawing on the bitmap does not change the
    // brush, and the bitmap may be deleted while the brush lives.
    b->pattern = bm->image.copy();
    b->patternMono = bm->mono;
    Register(b);
    return reinterpret_cast<HBRUSH>(static_cast<HGDIOBJ__*>(b));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush)
{
    if (!brush)
        return nullptr;
    switch (brush->lbStyle) {
    case BS_SOLID:
        return CreateSolidBrush(brush->lbColor);
    case BS_NULL:
        // Returns the shared stock brush instead of a new object. The caller may still pass it to
        // DeleteObject, which leaves it in place.
        return reinterpret_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    case BS_HATCHED:
        return CreateHatchBrush(int(brush->lbHatch), brush->lbColor);
    case BS_PATTERN:
        // For a pattern, lbHatch carries the bitmap handle. AsBitmap validates it, so a dead
        // handle gives null.
        return CreatePatternBrush(reinterpret_cast<HBITMAP>(brush->lbHatch));
    default:
        return nullptr;
    }
}

// --- fonts --------------------------------------------------------------------

QString FaceNameOf(const LOGFONTW& font)
{
    int n = 0;
    while (n < LF_FACESIZE && font.lfFaceName[n])
        ++n;
    return QString::fromUtf16(font.lfFaceName, n);
}

void SetFaceName(LOGFONTW& font, const QString& name)
{
    // Clears the whole array first, so no characters of a longer earlier name remain. The copy
    // leaves at least the last cell zero, and longer names are cut.
    std::fill(std::begin(font.lfFaceName), std::end(font.lfFaceName), u'\0');
    const int n = std::min<int>(int(name.size()), LF_FACESIZE - 1);
    for (int i = 0; i < n; ++i)
        font.lfFaceName[i] = name.at(i).unicode();
}

HFONT CreateFontIndirect(const LOGFONTW* font)
{
    if (!font)
        return nullptr;
    auto* f = new FontObject();
    f->logFont = *font;
    // The caller's structure may lack a terminator, so the last cell is forced to zero.
    f->logFont.lfFaceName[LF_FACESIZE - 1] = 0;
    Register(f);
    return reinterpret_cast<HFONT>(static_cast<HGDIOBJ__*>(f));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                 DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                 DWORD quality, DWORD pitchAndFamily, LPCWSTR face)
{
    LOGFONTW lf;
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    // Compares with zero before narrowing: a flag of 256 would become 0 if it were merely cast to
    // BYTE.
    lf.lfItalic = BYTE(italic != 0);
    lf.lfUnderline = BYTE(underline != 0);
    lf.lfStrikeOut = BYTE(strikeOut != 0);
    lf.lfCharSet = BYTE(charSet);
    lf.lfOutPrecision = BYTE(outPrecision);
    lf.lfClipPrecision = BYTE(clipPrecision);
    lf.lfQuality = BYTE(quality);
    lf.lfPitchAndFamily = BYTE(pitchAndFamily);
    SetFaceName(lf, face ? QString::fromUtf16(face) : QString());
    return CreateFontIndirect(&lf);
}

// Translates the description into a Qt font sized in pixels. Scale is the number of device pixels
// per logical unit; its sign is ignored, as a mirrored mapping does not change the font size.
QFont QFontFromLogFont(const LOGFONTW& lf, double scale)
{
    QFont f;
    const QString face = FaceNameOf(lf);
    if (!face.isEmpty())
        f.setFamily(face);
    switch (lf.lfPitchAndFamily & 0xF0) {
    case FF_ROMAN: f.setStyleHint(QFont::Serif); break;
    case FF_SWISS: f.setStyleHint(QFont::SansSerif); break;
    case FF_MODERN: f.setStyleHint(QFont::Monospace); break;
    default: break;
    }
    if ((lf.lfPitchAndFamily & 0x0F) == FIXED_PITCH)
        f.setFixedPitch(true);
    // Weight 0 means unspecified and becomes 400, the normal weight; other values are held within
    // 100 to 900.
    f.setWeight(static_cast<QFont::Weight>(std::clamp<int>(lf.lfWeight == 0 ? 400 : lf.lfWeight, 100, 900)));
    f.setItalic(lf.lfItalic != 0);
    f.setUnderline(lf.lfUnderline != 0);
    f.setStrikeOut(lf.lfStrikeOut != 0);
    f.setStyleStrategy(lf.lfQuality == 3 ? QFont::NoAntialias : QFont::PreferDefault);
    scale = std::abs(scale);
    // Written as a negation so that NaN falls back to 1 along with zero.
    if (!(scale > 0))
        scale = 1.0;
    // Used when the height is 0; this default is not multiplied by the scale.
    int pixels = 12;
    if (lf.lfHeight < 0) {
        // A negative height is the character size itself: -12 at scale 1.5 gives 18 pixels.
        pixels = int(std::lround(-double(lf.lfHeight) * scale));
    } else if (lf.lfHeight > 0) {
        // A positive height is the cell height: ascent plus descent.
        QFont probe = f;
        // Measuring at a large size keeps rounding in the metrics small. If ascent plus descent
        // come to 1200 at 1000 pixels, a cell height of 16 gives 16 * 1000 / 1200, rounded to 13
        // pixels.
        probe.setPixelSize(1000);
        const QFontMetricsF m(probe);
        const double cell = m.ascent() + m.descent();
        pixels = int(std::lround(double(lf.lfHeight) * scale * (cell > 0 ? 1000.0 / cell : 1.0)));
    }
    f.setPixelSize(std::clamp(pixels, 1, 32767));
    if (lf.lfWidth > 0) {
        // Must follow setPixelSize, since the natural width depends on the size. Stretch is a
        // percentage: a requested width of 8 against a natural average of 6.4 gives 125.
        const QFontMetricsF m(f);
        const double natural = m.averageCharWidth();
        if (natural > 0)
            f.setStretch(std::clamp(int(std::lround(100.0 * lf.lfWidth * scale / natural)), 1, 4000));
    }
    return f;
}

LOGFONTW LogFontFromValues(const FontValues& values)
{
    LOGFONTW lf;
    // Points are scaled to whole ten-thousandths so that MulDiv can do the rounding. 9 points
    // become 90000, and 90000 * 96 / 720000 is 12, stored as -12 to mean character size. Negative
    // sizes are clamped to 0, which later selects the default size.
    const int64_t cy = std::llround(values.points * 10000.0);
    const int size = int(std::clamp<int64_t>(cy, 0, INT_MAX));
    lf.lfHeight = -MulDiv(size, 96, 720000);
    lf.lfWeight = values.weight;
    lf.lfItalic = values.italic ? 1 : 0;
    lf.lfUnderline = values.underline ? 1 : 0;
    lf.lfStrikeOut = values.strike ? 1 : 0;
    lf.lfCharSet = BYTE(values.charset);
    SetFaceName(lf, values.name);
    return lf;
}

LOGFONTW LogFontFromIFont(IFont* font) { return LogFontFromValues(GetFontValues(font)); }

HFONT CreateFontFromIFont(IFont* font)
{
    if (!font)
        return nullptr;
    const LOGFONTW lf = LogFontFromIFont(font);
    return CreateFontIndirect(&lf);
}

// --- bitmaps ------------------------------------------------------------------

namespace {
HBITMAP NewBitmap(int width, int height, bool mono)
{
    // The product is taken in 64 bits because two large int values would overflow before the
    // comparison. The limit is on the area, so a long narrow bitmap can pass.
    if (width <= 0 || height <= 0 || int64_t(width) * height > int64_t(16384) * 16384)
        return nullptr;
    auto* b = new BitmapObject();
    b->image = QImage(width, height, QImage::Format_RGB32);
    // QImage reports a failed allocation by being null. The object is not registered yet, so it
    // can simply be deleted.
    if (b->image.isNull()) {
        delete b;
        return nullptr;
    }
    b->image.fill(mono ? Qt::black : Qt::black);
    b->mono = mono;
    Register(b);
    return reinterpret_cast<HBITMAP>(static_cast<HGDIOBJ__*>(b));
}
} // namespace

// Accepts one plane with 1, 24 or 32 bits per pixel and converts the rows, top row first, to the
// 32-bit image. Without bits the bitmap stays as NewBitmap filled it.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
{
    if (planes != 1 || (bitsPerPixel != 1 && bitsPerPixel != 24 && bitsPerPixel != 32))
        return nullptr;
    HBITMAP h = NewBitmap(width, height, bitsPerPixel == 1);
    if (!h || !bits)
        return h;
    auto* b = AsBitmap(h);
    const auto* src = static_cast<const uchar*>(bits);
    // Rows are padded to 16 bits, as device-dependent bitmaps are.
    const int stride = bitsPerPixel == 1 ? ((width + 15) / 16) * 2 : ((width * int(bitsPerPixel) / 8 + 1) / 2) * 2;
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(b->image.scanLine(y));
        const uchar* row = src + size_t(y) * size_t(stride);
        for (int x = 0; x < width; ++x) {
            if (bitsPerPixel == 1) {
                // The leftmost pixel is the highest bit of its byte. Set bits become white and
                // clear bits black.
                line[x] = (row[x / 8] & (0x80 >> (x % 8))) ? 0xFFFFFFFF : 0xFF000000;
            } else {
                const uchar* p = row + x * int(bitsPerPixel / 8);
                // Source bytes are in blue, green, red order. The fourth byte of 32-bit pixels is
                // skipped and qRgb makes the pixel opaque.
                line[x] = qRgb(p[2], p[1], p[0]);
            }
        }
    }
    return h;
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height)
{
    if (!dc)
        return nullptr;
    // A memory context holding a monochrome bitmap yields another monochrome one, so colour
    // bitmaps need a context whose selected bitmap is in colour.
    const bool mono = dc->kind == DCKind::Memory && dc->st.bitmap && dc->st.bitmap->mono;
    return NewBitmap(width, height, mono);
}

HBITMAP CreateBitmapFromImage(const QImage& image)
{
    if (image.isNull())
        return nullptr;
    auto* b = new BitmapObject();
    // Images with alpha keep it in premultiplied form; others get the same opaque format as
    // NewBitmap.
    b->image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                             : QImage::Format_RGB32);
    Register(b);
    return reinterpret_cast<HBITMAP>(static_cast<HGDIOBJ__*>(b));
}

// The pointer refers to the image inside the object: writes through it change the bitmap, and it
// dangles once the bitmap is deleted.
QImage* GetBitmapImage(HBITMAP bitmap)
{
    auto* b = AsBitmap(bitmap);
    return b ? &b->image : nullptr;
}

// --- regions ------------------------------------------------------------------

namespace {
HRGN NewRegion(const QRegion& region)
{
    auto* r = new RegionObject();
    r->region = region;
    Register(r);
    return reinterpret_cast<HRGN>(static_cast<HGDIOBJ__*>(r));
}
// Puts the edges in order and excludes right and bottom: left 10 and right 5 give a rectangle from
// 5 that is 5 wide, covering pixels 5 to 9.
QRect NormalRect(int l, int t, int r, int b)
{
    if (r < l)
        std::swap(l, r);
    if (b < t)
        std::swap(t, b);
    return QRect(l, t, r - l, b - t);
}
int RegionType(const QRegion& region)
{
    if (region.isEmpty())
        return NULLREGION;
    return region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}
} // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom) { return NewRegion(QRegion(NormalRect(left, top, right, bottom))); }
HRGN CreateRectRgnIndirect(const RECT* rect)
{
    return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}
HRGN CreateEllipticRgn(int left, int top, int right, int bottom)
{
    return NewRegion(QRegion(NormalRect(left, top, right, bottom), QRegion::Ellipse));
}
HRGN CreateEllipticRgnIndirect(const RECT* rect)
{
    return rect ? CreateEllipticRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}
HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int w, int h)
{
    QPainterPath path;
    // w and h are the full width and height of the corner ellipse, while Qt wants radii, hence the
    // halves.
    path.addRoundedRect(QRectF(NormalRect(left, top, right, bottom)), std::abs(w) / 2.0, std::abs(h) / 2.0);
    return NewRegion(QRegion(path.toFillPolygon().toPolygon()));
}
// Replaces the contents of an existing region, so its handle stays valid.
BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom)
{
    auto* r = AsRegion(region);
    if (!r)
        return FALSE;
    r->region = QRegion(NormalRect(left, top, right, bottom));
    return TRUE;
}
// Stores the result in dest, which must already be a live region and may also be one of the
// sources. On ERROR dest keeps its old contents.
int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode)
{
    auto* d = AsRegion(dest);
    auto* a = AsRegion(src1);
    if (!d || !a)
        return ERROR;
    // Handled before src2 is looked at, because a copy needs only the first source.
    if (mode == RGN_COPY) {
        d->region = a->region;
        return RegionType(d->region);
    }
    auto* b = AsRegion(src2);
    if (!b)
        return ERROR;
    switch (mode) {
    case RGN_AND: d->region = a->region.intersected(b->region); break;
    case RGN_OR: d->region = a->region.united(b->region); break;
    case RGN_XOR: d->region = a->region.xored(b->region); break;
    case RGN_DIFF: d->region = a->region.subtracted(b->region); break;
    default: return ERROR;
    }
    return RegionType(d->region);
}
int OffsetRgn(HRGN region, int dx, int dy)
{
    auto* r = AsRegion(region);
    if (!r)
        return ERROR;
    r->region.translate(dx, dy);
    return RegionType(r->region);
}
int GetRgnBox(HRGN region, RECT* box)
{
    auto* r = AsRegion(region);
    if (!r || !box)
        return ERROR;
    const QRect b = r->region.boundingRect();
    if (r->region.isEmpty())
        *box = RECT{};
    else
        *box = RECT{b.left(), b.top(), b.left() + b.width(), b.top() + b.height()};
    return RegionType(r->region);
}
BOOL PtInRegion(HRGN region, int x, int y)
{
    auto* r = AsRegion(region);
    return r && r->region.contains(QPoint(x, y)) ? TRUE : FALSE;
}
BOOL RectInRegion(HRGN region, const RECT* rect)
{
    auto* r = AsRegion(region);
    if (!r || !rect)
        return FALSE;
    return r->region.intersects(NormalRect(rect->left, rect->top, rect->right, rect->bottom)) ? TRUE : FALSE;
}
BOOL EqualRgn(HRGN a, HRGN b)
{
    auto* ra = AsRegion(a);
    auto* rb = AsRegion(b);
    if (!ra || !rb)
        return FALSE;
    return ra->region == rb->region ? TRUE : FALSE;
}
// An invalid handle gives an empty region, which callers cannot tell from a region that really is
// empty.
QRegion GetRegion(HRGN region)
{
    auto* r = AsRegion(region);
    return r ? r->region : QRegion();
}

// --- rectangles ---------------------------------------------------------------

BOOL SetRect(RECT* rect, int left, int top, int right, int bottom)
{
    if (!rect)
        return FALSE;
    *rect = RECT{left, top, right, bottom};
    return TRUE;
}
BOOL SetRectEmpty(RECT* rect) { return SetRect(rect, 0, 0, 0, 0); }
BOOL CopyRect(RECT* dest, const RECT* src)
{
    if (!dest || !src)
        return FALSE;
    *dest = *src;
    return TRUE;
}
// A null pointer counts as empty, as do rectangles whose edges are reversed.
BOOL IsRectEmpty(const RECT* rect) { return !rect || rect->right <= rect->left || rect->bottom <= rect->top; }
// Each side moves, so the width changes by twice dx. Negative values shrink, and a large one can
// push the edges past each other, after which IsRectEmpty reports the rectangle as empty.
BOOL InflateRect(RECT* rect, int dx, int dy)
{
    if (!rect)
        return FALSE;
    rect->left -= dx;
    rect->right += dx;
    rect->top -= dy;
    rect->bottom += dy;
    return TRUE;
}
BOOL OffsetRect(RECT* rect, int dx, int dy)
{
    if (!rect)
        return FALSE;
    rect->left += dx;
    rect->right += dx;
    rect->top += dy;
    rect->bottom += dy;
    return TRUE;
}
BOOL IntersectRect(RECT* dest, const RECT* a, const RECT* b)
{
    if (!dest || !a || !b)
        return FALSE;
    // Built in a local, so dest may be the same rectangle as a or b. Rectangles that only touch,
    // such as 0 to 10 and 10 to 20, give zero width and count as not intersecting.
    RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
           std::min(a->bottom, b->bottom)};
    if (IsRectEmpty(&r) || IsRectEmpty(a) || IsRectEmpty(b)) {
        *dest = RECT{};
        return FALSE;
    }
    *dest = r;
    return TRUE;
}
BOOL UnionRect(RECT* dest, const RECT* a, const RECT* b)
{
    if (!dest || !a || !b)
        return FALSE;
    const bool ea = IsRectEmpty(a), eb = IsRectEmpty(b);
    if (ea && eb) {
        *dest = RECT{};
        return FALSE;
    }
    // An empty input is ignored instead of stretching the result to its position: an empty
    // rectangle at 0,0 joined with 5,5,10,10 gives 5,5,10,10.
    if (ea) {
        *dest = *b;
    } else if (eb) {
        *dest = *a;
    } else {
        *dest = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                     std::max(a->bottom, b->bottom)};
    }
    return TRUE;
}
// Trims a only when what remains is still a rectangle, that is, when b spans its full height or
// width and reaches an edge. Taking 6,0,20,10 from 0,0,10,10 leaves 0,0,6,10; a hole or a corner
// cut leaves a unchanged.
BOOL SubtractRect(RECT* dest, const RECT* a, const RECT* b)
{
    if (!dest || !a || !b)
        return FALSE;
    RECT r = *a;
    RECT i;
    if (IntersectRect(&i, a, b)) {
        if (i.top == a->top && i.bottom == a->bottom) {
            if (i.left == a->left)
                r.left = i.right;
            else if (i.right == a->right)
                r.right = i.left;
        } else if (i.left == a->left && i.right == a->right) {
            if (i.top == a->top)
                r.top = i.bottom;
            else if (i.bottom == a->bottom)
                r.bottom = i.top;
        }
    }
    // Full coverage arrives here too: the overlap equals a, so left was moved to the right edge
    // and the width is zero.
    if (IsRectEmpty(&r)) {
        *dest = RECT{};
        return FALSE;
    }
    *dest = r;
    return TRUE;
}
BOOL EqualRect(const RECT* a, const RECT* b) { return a && b && *a == *b ? TRUE : FALSE; }
BOOL PtInRect(const RECT* rect, POINT p)
{
    // Left and top belong to the rectangle, right and bottom do not: 0,0,10,10 contains 9,9 but
    // not 10,10.
    return rect && p.x >= rect->left && p.x < rect->right && p.y >= rect->top && p.y < rect->bottom ? TRUE : FALSE;
}

} // namespace KXPlatform
