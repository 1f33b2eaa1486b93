// Blits between contexts: BitBlt, StretchBlt, PatBlt, TransparentBlt, AlphaBlend.
#include "gdi_internal.h"

#include <cmath>

using namespace KXPlatform;
using namespace KXPlatform::Gdi;

namespace {

// Copies, stretches, fills and blends pixel areas between device contexts. Each public call maps
// its logical rectangle to device pixels with Place. Calls that read another context then let
// SourceImage produce a 32-bit image of exactly the destination size. BitBlt and PatBlt go through
// StretchBlt, which leaves the raster operation to Combine; TransparentBlt, AlphaBlend and
// DrawImage draw through the destination's painter. A destination without a surface counts as
// success with nothing drawn, so the surface check comes before painting.
bool IsMono(HDC dc) { return dc->kind == DCKind::Memory && dc->st.bitmap && dc->st.bitmap->mono; }

// The device rectangle of a logical one, with the directions of its width and height.
struct Placed {
    // Normalised, so its size is never negative; the original direction survives only in the two
    // flags.
    QRect rect;
    bool flipX = false;
    bool flipY = false;
};

// Both corners are mapped and then sorted. In a one-to-one mapping, x = 10 with w = -4 gives
// corners 10 and 6, so the rectangle starts at 6, is 4 wide and has flipX set. An axis that the
// mapping turns round sets the flag in the same way.
Placed Place(HDC dc, int x, int y, int w, int h)
{
    const QPoint a = dc->ToDevice(x, y), b = dc->ToDevice(x + w, y + h);
    Placed p;
    p.flipX = b.x() < a.x();
    p.flipY = b.y() < a.y();
    p.rect = QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                   QSize(std::abs(b.x() - a.x()), std::abs(b.y() - a.y())));
    return p;
}

// The source pixels of the logical rectangle, mirrored and scaled to the destination,
// converted between monochrome and colour as the two contexts need.
bool SourceImage(HDC dest, const Placed& to, HDC src, int xs, int ys, int ws, int hs, QImage* out)
{
    // Pixels() fills this with the shift from the context's device units to image pixels, so it
    // must be added before copying.
    QPoint offset;
    const QImage* pixels = src->Pixels(&offset);
    if (!pixels)
        return false;
    const Placed from = Place(src, xs, ys, ws, hs);
    if (from.rect.isEmpty())
        return false;
    // The copy is detached from the source, so source and destination may be the same context and
    // overlap. Parts of the rectangle outside the image come out as zero pixels. The 32-bit
    // formats let the loops below treat a scan line as an array of QRgb.
    QImage part = pixels->copy(from.rect.translated(offset)).convertToFormat(
        pixels->hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    // Two flips on the same axis cancel out: a negative width on both sides copies without
    // mirroring.
    const bool mirrorX = from.flipX != to.flipX, mirrorY = from.flipY != to.flipY;
    if (mirrorX || mirrorY)
        part = part.mirrored(mirrorX, mirrorY);
    // Scaling comes before the mono conversion, so with HALFTONE the conversion sees blended
    // pixels; the result still has two colours.
    if (part.size() != to.rect.size()) {
        const bool smooth = dest->st.stretchMode == HALFTONE;
        part = part.scaled(to.rect.size(), Qt::IgnoreAspectRatio, smooth ? Qt::SmoothTransformation : Qt::FastTransformation);
    }
    const bool srcMono = IsMono(src), destMono = IsMono(dest);
    // The destination's colours are used: zero pixels take its text colour and others its
    // background colour.
    if (srcMono && !destMono) {
        const QRgb fg = ToQColor(dest->st.textColor).rgb(), bg = ToQColor(dest->st.bkColor).rgb();
        for (int y = 0; y < part.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(part.scanLine(y));
            for (int x = 0; x < part.width(); ++x)
                line[x] = (line[x] & 0xFFFFFF) ? bg : fg;
        }
    } else if (!srcMono && destMono) {
        // Here the source's background colour decides: pixels equal to it become white and the
        // rest black. The mask removes alpha from the comparison.
        const QRgb key = ToQColor(src->st.bkColor).rgb() & 0xFFFFFF;
        part = part.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < part.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(part.scanLine(y));
            for (int x = 0; x < part.width(); ++x)
                line[x] = (line[x] & 0xFFFFFF) == key ? 0xFFFFFFFF : 0xFF000000;
        }
    }
    *out = std::move(part);
    return true;
}

// The brush's pixels over the destination area (for operations that read the pattern).
QImage PatternImage(HDC dc, const QRect& area)
{
    // A null brush leaves the image black, so the raster operation reads a pattern of 0.
    QImage image(area.size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    QBrush brush = dc->QtBrush();
    if (brush.style() != Qt::NoBrush) {
        QPainter p(&image);
        // Shifting by the area's corner keeps the brush tiles aligned with the destination's
        // origin, not with the corner of this image.
        p.translate(-area.topLeft());
        p.fillRect(area, brush);
    }
    // A mono destination needs pure black or white pattern pixels, so the grey level is cut at
    // 128: 127 turns black, 128 white.
    if (IsMono(dc)) {
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                line[x] = qGray(line[x]) >= 128 ? 0xFFFFFFFF : 0xFF000000;
        }
    }
    return image;
}

// Covers operations of source and destination alone. For other codes it returns false and leaves
// mode unset, so the result must be checked first.
bool CompositionOfRop3(DWORD rop, QPainter::CompositionMode* mode)
{
    switch (rop) {
    case SRCCOPY: *mode = QPainter::CompositionMode_Source; return true;
    case SRCPAINT: *mode = QPainter::RasterOp_SourceOrDestination; return true;
    case SRCAND: *mode = QPainter::RasterOp_SourceAndDestination; return true;
    case SRCINVERT: *mode = QPainter::RasterOp_SourceXorDestination; return true;
    case SRCERASE: *mode = QPainter::RasterOp_SourceAndNotDestination; return true;
    case NOTSRCCOPY: *mode = QPainter::RasterOp_NotSource; return true;
    case NOTSRCERASE: *mode = QPainter::RasterOp_NotSourceAndNotDestination; return true;
    case MERGEPAINT: *mode = QPainter::RasterOp_NotSourceOrDestination; return true;
    default: return false;
    }
}

// Combines source and pattern with the destination area by the raster operation.
BOOL Combine(HDC dest, const QRect& area, const QImage* source, DWORD rop)
{
    if (area.isEmpty())
        return TRUE;
    const bool usesPattern = Rop3UsesPattern(rop);
    const bool usesSource = Rop3UsesSource(rop);
    if (usesSource && !source)
        return FALSE;
    // Plain copies skip the per-pixel path. CompositionMode_Source replaces the destination
    // instead of blending over it, and the mode is put back afterwards.
    if (rop == SRCCOPY && !IsMono(dest)) {
        QPainter* p = dest->Painter();
        if (!p)
            return FALSE;
        p->setCompositionMode(QPainter::CompositionMode_Source);
        p->drawImage(area.topLeft(), *source);
        p->setCompositionMode(QPainter::CompositionMode_SourceOver);
        return TRUE;
    }
    if (rop == PATCOPY && !IsMono(dest)) {
        QPainter* p = dest->Painter();
        if (!p)
            return FALSE;
        p->fillRect(area, dest->QtBrush());
        return TRUE;
    }
    QPoint offset;
    // With readable pixels, any operation can be computed pixel by pixel from pattern, source and
    // old value.
    if (dest->Pixels(&offset)) {
        const QImage pattern = usesPattern ? PatternImage(dest, area) : QImage();
        // The context's own painter is closed before the pixels are changed directly; the next
        // Painter() call opens a new one.
        dest->EndPainter();
        dest->ApplyPixels(area, [&](int x, int y, QRgb old) -> QRgb {
            // Source and pattern images start at 0,0, so the area's corner is subtracted. With
            // area.left() = 30, x = 32 reads column 2. Both images must therefore be at least as
            // large as the area.
            const int lx = x - area.left(), ly = y - area.top();
            const QRgb s = usesSource ? reinterpret_cast<const QRgb*>(source->constScanLine(ly))[lx] : 0;
            const QRgb pat = usesPattern ? reinterpret_cast<const QRgb*>(pattern.constScanLine(ly))[lx] : 0;
            return Rop3(rop, pat, s, old);
        });
        return TRUE;
    }
    // A painter over a device whose pixels cannot be read: Qt's raster operations.
    QPainter* p = dest->Painter();
    if (!p)
        return FALSE;
    QPainter::CompositionMode mode;
    if (source && CompositionOfRop3(rop, &mode)) {
        p->setCompositionMode(mode);
        p->drawImage(area.topLeft(), *source);
    } else if (rop == BLACKNESS || rop == WHITENESS) {
        p->fillRect(area, rop == BLACKNESS ? Qt::black : Qt::white);
    } else if (rop == DSTINVERT) {
        // This mode ignores the drawn colour; the white fill only marks which pixels to invert.
        p->setCompositionMode(QPainter::RasterOp_NotDestination);
        p->fillRect(area, Qt::white);
    } else if (rop == PATINVERT) {
        p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p->fillRect(area, dest->QtBrush());
    } else {
        // Operations mixing pattern and source cannot be expressed here and fail.
        return FALSE;
    }
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    return TRUE;
}

} // namespace

namespace KXPlatform {

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int widthSrc,
                int heightSrc, DWORD rop)
{
    if (!dest)
        return FALSE;
    // Even without a surface, an operation that needs a source fails when none is given.
    if (!dest->HasSurface())
        return src || !Rop3UsesSource(rop) ? TRUE : FALSE;
    const Placed to = Place(dest, x, y, width, height);
    if (to.rect.isEmpty())
        return TRUE;
    if (!Rop3UsesSource(rop))
        return Combine(dest, to.rect, nullptr, rop);
    if (!src)
        return FALSE;
    // A memory context still holding the stock bitmap has nothing to copy; the call succeeds and
    // the destination stays unchanged.
    if (src->kind == DCKind::Memory && src->st.bitmap == StockBitmap())
        return TRUE;
    QImage source;
    if (!SourceImage(dest, to, src, xSrc, ySrc, widthSrc, heightSrc, &source))
        return FALSE;
    return Combine(dest, to.rect, &source, rop);
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop)
{
    if (!dest)
        return FALSE;
    // The source extent is the destination's in device units, taken back to the source's logical units.
    int ws = width, hs = height;
    if (src) {
        // If the destination doubles its units and the source maps one to one, a width of 10
        // covers 20 device pixels, so ws becomes 20 and no scaling takes place.
        const QRect d = dest->ToDeviceRect(RECT{x, y, x + width, y + height});
        const QPoint s0 = src->ToDevice(xSrc, ySrc);
        const QPoint s1 = src->ToLogical(s0.x() + d.width(), s0.y() + d.height());
        ws = s1.x() - xSrc;
        hs = s1.y() - ySrc;
        // The device size is positive, so a negative width must pass its sign on to the source
        // extent.
        if (width < 0)
            ws = -ws;
        if (height < 0)
            hs = -hs;
    }
    return StretchBlt(dest, x, y, width, height, src, xSrc, ySrc, ws, hs, rop);
}

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop)
{
    // Operations that read a source are refused, which is why passing a null source on is enough.
    if (!dc || Rop3UsesSource(rop))
        return FALSE;
    return StretchBlt(dc, x, y, width, height, nullptr, 0, 0, 0, 0, rop);
}

BOOL TransparentBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int widthSrc,
                    int heightSrc, UINT transparent)
{
    if (!dest || !src || width < 0 || height < 0 || widthSrc < 0 || heightSrc < 0)
        return FALSE;
    if (!dest->HasSurface())
        return TRUE;
    const Placed to = Place(dest, x, y, width, height);
    if (to.rect.isEmpty())
        return TRUE;
    QImage source;
    if (!SourceImage(dest, to, src, xSrc, ySrc, widthSrc, heightSrc, &source))
        return FALSE;
    // The comparison runs on the scaled and converted pixels, so colours that HALFTONE blends with
    // the key no longer match and stay visible.
    const QRgb key = ToQColor(transparent).rgb() & 0xFFFFFF;
    QImage layer = source.convertToFormat(QImage::Format_ARGB32);
    for (int yy = 0; yy < layer.height(); ++yy) {
        auto* line = reinterpret_cast<QRgb*>(layer.scanLine(yy));
        // Matching pixels become fully transparent and others fully opaque, so alpha from the
        // source has no effect.
        for (int xx = 0; xx < layer.width(); ++xx)
            line[xx] = (line[xx] & 0xFFFFFF) == key ? 0u : (line[xx] | 0xFF000000);
    }
    QPainter* p = dest->Painter();
    if (!p)
        return FALSE;
    p->drawImage(to.rect.topLeft(), layer);
    return TRUE;
}

BOOL AlphaBlend(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int widthSrc,
                int heightSrc, BLENDFUNCTION blend)
{
    if (!dest || !src || blend.BlendOp != AC_SRC_OVER || width < 0 || height < 0 || widthSrc < 0 || heightSrc < 0)
        return FALSE;
    if (!dest->HasSurface())
        return TRUE;
    const Placed to = Place(dest, x, y, width, height);
    if (to.rect.isEmpty())
        return TRUE;
    QImage source;
    if (!SourceImage(dest, to, src, xSrc, ySrc, widthSrc, heightSrc, &source))
        return FALSE;
    // Without the flag, per-pixel alpha is dropped and only the constant alpha below applies.
    if (!(blend.AlphaFormat & AC_SRC_ALPHA))
        source = source.convertToFormat(QImage::Format_RGB32);
    QPainter* p = dest->Painter();
    if (!p)
        return FALSE;
    // A constant of 255 gives full opacity, 128 about half and 0 draws nothing visible.
    p->setOpacity(blend.SourceConstantAlpha / 255.0);
    p->drawImage(to.rect.topLeft(), source);
    p->setOpacity(1.0);
    return TRUE;
}

BOOL DrawImage(HDC dc, int x, int y, int width, int height, const QImage& image)
{
    if (!dc || image.isNull())
        return FALSE;
    if (!dc->HasSurface())
        return TRUE;
    const Placed to = Place(dc, x, y, width, height);
    if (to.rect.isEmpty())
        return TRUE;
    QPainter* p = dc->Painter();
    if (!p)
        return FALSE;
    const QImage shown = (to.flipX || to.flipY) ? image.mirrored(to.flipX, to.flipY) : image;
    // Smoothing is needed only when the image is scaled; at equal size pixels are drawn
    // unfiltered.
    p->setRenderHint(QPainter::SmoothPixmapTransform, shown.size() != to.rect.size());
    p->drawImage(QRectF(to.rect), shown);
    p->setRenderHint(QPainter::SmoothPixmapTransform, false);
    return TRUE;
}

} // namespace KXPlatform
