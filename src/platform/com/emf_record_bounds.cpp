/*
 * Checks that the variable parts of an enhanced metafile record, which the record places by its
 * own offsets and counts, lie within its stated size. EmfRecordIsInside first demands the minimum
 * size of the type, which makes the fixed fields readable, and then picks the test for the type's
 * arrays, bitmaps, regions or text. Record does the reading and the range arithmetic. The caller
 * must make sure that size bytes can be read at the record pointer.
 */
#include "platform/com/emf_record_bounds.h"

#include <QtEndian>

namespace KXPlatform {

namespace {

// Neighbouring types with the same layout are reached as an offset from the first: kPolyBezier + 1
// to + 3 stand for types 3 to 5.
enum : quint32 {
    kHeader = 1, kPolyBezier = 2, kPolyLineTo = 6, kPolyPolyline = 7, kPolyPolygon = 8,
    kEof = 14, kCreatePalette = 49, kSetPaletteEntries = 50, kPolyDraw = 56, kGdiComment = 70,
    kFillRgn = 71, kFrameRgn = 72, kInvertRgn = 73, kPaintRgn = 74, kExtSelectClipRgn = 75,
    kBitBlt = 76, kStretchBlt = 77, kMaskBlt = 78, kPlgBlt = 79, kSetDIBitsToDevice = 80,
    kStretchDIBits = 81, kExtCreateFontIndirectW = 82, kExtTextOutA = 83, kExtTextOutW = 84,
    kPolyBezier16 = 85, kPolyLineTo16 = 89, kPolyPolyline16 = 90, kPolyPolygon16 = 91,
    kPolyDraw16 = 92, kCreateMonoBrush = 93, kCreateDIBPatternBrushPt = 94, kExtCreatePen = 95,
    kSmallTextOut = 108, kAlphaBlend = 114, kTransparentBlt = 116, kGradientFill = 118,
};

constexpr quint32 kEtoNoRect = 0x100;
constexpr quint32 kEtoSmallChars = 0x200;
constexpr quint32 kEtoPdy = 0x2000;
constexpr quint32 kGradientFillTriangle = 2;
constexpr quint32 kBiRgb = 0;
constexpr quint32 kBiBitfields = 3;
constexpr quint64 kBitmapInfoHeader = 40;
constexpr quint64 kRgnDataHeader = 32;

// The smallest size of each record type up to 122 with fixed fields; 0 for
// the types that need no more than the 8 bytes of type and size.
quint32 MinimumSize(quint32 type)
{
    static constexpr quint32 kMin[123] = {
        0,   88,  28,  28,  28,  28,  28,  32,  32,  16,  // 0-9
        16,  16,  16,  16,  20,  20,  12,  12,  12,  12,  // 10-19
        12,  12,  12,  32,  12,  12,  16,  16,  8,   24,  // 20-29
        24,  24,  24,  8,   12,  32,  36,  12,  28,  24,  // 30-39
        12,  28,  24,  24,  32,  40,  40,  40,  12,  16,  // 40-49
        20,  16,  8,   24,  16,  40,  28,  12,  12,  8,   // 50-59
        8,   8,   24,  24,  24,  8,   8,   12,  8,   0,   // 60-69
        12,  32,  40,  28,  28,  16,  100, 108, 128, 140, // 70-79
        76,  80,  104, 76,  76,  28,  28,  28,  28,  28,  // 80-89
        32,  32,  28,  32,  32,  52,  0,   0,   12,  0,   // 90-99
        0,   0,   0,   0,   0,   0,   0,   0,   36,  0,   // 100-109
        0,   0,   0,   0,   108, 12,  108, 0,   36,  0,   // 110-119
        0,   0,   0,                                      // 120-122
    };
    // Types from 123 up get 0, which leaves them with just the caller's test for 8 bytes.
    return type < 123 ? kMin[type] : 0;
}

// A view of one record that doesn't own the bytes. U32, S32 and U16 do no range check, so an
// offset passed to them must lie below the size already established for the record.
class Record {
public:
    Record(const uchar* data, quint32 size) : m_data(data), m_size(size) {}
    quint32 U32(quint32 at) const { return qFromLittleEndian<quint32>(m_data + at); }
    qint32 S32(quint32 at) const { return qFromLittleEndian<qint32>(m_data + at); }
    quint16 U16(quint32 at) const { return qFromLittleEndian<quint16>(m_data + at); }
    quint32 Size() const { return m_size; }

    // length bytes from offset lie in the record, past its fixed fields.
    bool Holds(quint64 offset, quint64 length, quint32 fixed) const
    {
        // An empty part passes whatever its offset says, as there is nothing to read there.
        if (length == 0)
            return true;
        // Subtracting after the offset test avoids a sum of offset and length. A part that starts
        // inside the fixed fields is refused.
        return offset >= fixed && offset <= m_size && length <= m_size - offset;
    }

    // count elements of elementSize bytes from offset (the fields' own end).
    bool HoldsArray(quint64 offset, quint64 count, quint64 elementSize) const
    {
        // Dividing the room left, rather than multiplying the count, keeps a huge count from
        // overflowing.
        return offset <= m_size && count <= (m_size - offset) / elementSize;
    }

    // A device-independent bitmap: its header, colour table and pixel rows.
    bool HoldsBitmap(quint32 offBmiAt, quint32 fixed) const
    {
        const quint32 offBmi = U32(offBmiAt), cbBmi = U32(offBmiAt + 4);
        const quint32 offBits = U32(offBmiAt + 8), cbBits = U32(offBmiAt + 12);
        if (!Holds(offBmi, cbBmi, fixed) || !Holds(offBits, cbBits, fixed))
            return false;
        // A record may come without a bitmap, but then it may not announce pixel bytes either.
        if (cbBmi == 0)
            return cbBits == 0;
        if (cbBmi < kBitmapInfoHeader)
            return false;
        const uchar* bmi = m_data + offBmi;
        const qint64 width = qFromLittleEndian<qint32>(bmi + 4);
        const qint64 height = qFromLittleEndian<qint32>(bmi + 8);
        const quint32 bitCount = qFromLittleEndian<quint16>(bmi + 14);
        const quint32 compression = qFromLittleEndian<quint32>(bmi + 16);
        const quint64 colorsUsed = qFromLittleEndian<quint32>(bmi + 32);
        if (width < 0 || bitCount > 32)
            return false;
        // A colour count of 0 means the full table for up to 8 bits a pixel: 8 bits give 256
        // entries. Deeper bitmaps then have none.
        const quint64 tableColors = colorsUsed != 0 ? colorsUsed : bitCount <= 8 ? (1u << bitCount) : 0;
        const quint64 masks = compression == kBiBitfields ? 3 : 0;
        // Table entries and bit masks take 4 bytes each after the header, so a full 8-bit bitmap
        // needs 40 + 1024 = 1064 header bytes.
        if (tableColors + masks > (cbBmi - kBitmapInfoHeader) / 4)
            return false;
        // For compressed pixels the byte count doesn't follow from width and height, so the range
        // test on cbBits above has to do.
        if (compression != kBiRgb && compression != kBiBitfields)
            return true;
        // Rows are padded to 4 bytes: 3 pixels of 24 bits are 72 bits, which round up to 12 bytes.
        // A negative height marks a top-down bitmap and counts by its absolute value, so -10 needs
        // 120 bytes.
        const quint64 stride = ((quint64(width) * bitCount + 31) / 32) * 4;
        const quint64 rows = quint64(height < 0 ? -height : height);
        return stride == 0 || rows <= quint64(cbBits) / stride;
    }

    // Region data: its header and rectangles.
    bool HoldsRegion(quint32 cbAt, quint32 dataAt) const
    {
        const quint32 cb = U32(cbAt);
        if (!Holds(dataAt, cb, dataAt))
            return false;
        if (cb == 0)
            return true;
        if (cb < kRgnDataHeader)
            return false;
        // The rectangle count sits at byte 8 of the region header, and each rectangle takes 16
        // bytes: with cb = 64 at most 2 fit.
        const quint64 count = qFromLittleEndian<quint32>(m_data + dataAt + 8);
        return count <= (cb - kRgnDataHeader) / 16;
    }

private:
    const uchar* m_data;
    quint32 m_size;
};

bool TextOutIsInside(const Record& r, bool wide)
{
    // The text record starts at 36: reference point, count, offsets, options, rectangle, spacing.
    const quint32 chars = r.U32(44);
    const quint32 options = r.U32(52);
    const quint64 charBytes = wide ? 2 : 1;
    if (!r.Holds(r.U32(48), quint64(chars) * charBytes, 76))
        return false;
    const quint32 offDx = r.U32(72);
    const quint64 dxBytes = quint64(chars) * ((options & kEtoPdy) ? 8 : 4);
    // An offset of 0 means no spacing array. With kEtoPdy there are two 4-byte distances for a
    // character instead of one.
    return offDx == 0 || r.Holds(offDx, dxBytes, 76);
}

bool SmallTextOutIsInside(const Record& r)
{
    const quint32 chars = r.U32(16);
    const quint32 options = r.U32(20);
    // The characters follow the fields directly: at 36 when the rectangle is left out, else at 52
    // after its 16 bytes.
    const quint64 at = 36 + ((options & kEtoNoRect) ? 0 : 16);
    return r.HoldsArray(at, chars, (options & kEtoSmallChars) ? 1 : 2);
}

} // namespace

bool EmfRecordIsInside(const uchar* record, quint32 type, quint32 size)
{
    // This must come before the switch, whose cases read fixed fields without further checks.
    if (size < 8 || size < MinimumSize(type))
        return false;
    const Record r(record, size);
    switch (type) {
    case kHeader: {
        const quint32 descLength = r.U32(60), descOffset = r.U32(64);
        // The converter reads the description whenever its offset is set, also for a length of 0.
        if (descOffset != 0 || descLength != 0) {
            // The length counts two-byte characters. An offset of 0 with a non-zero length fails
            // here too, being below 88.
            if (descOffset < 88 || !r.HoldsArray(descOffset, descLength, 2))
                return false;
        }
        // The pixel format fields belong to the longer header, so a record of 88 to 99 bytes is
        // not asked for them.
        if (size >= 100) {
            const quint32 cbPixelFormat = r.U32(88), offPixelFormat = r.U32(92);
            if (!r.Holds(offPixelFormat, cbPixelFormat, 88))
                return false;
        }
        return true;
    }
    case kEof: {
        const quint32 entries = r.U32(8), offset = r.U32(12);
        // The palette lies before the closing size field.
        return entries == 0 || (offset >= 16 && offset <= size - 4 && entries <= (size - 4 - offset) / 4);
    }
    // The point count is at 24 and the points follow at 28, with 8 bytes a point here and 4 in the
    // 16-bit forms below.
    case kPolyBezier: case kPolyBezier + 1: case kPolyBezier + 2: case kPolyBezier + 3: case kPolyLineTo:
        return r.HoldsArray(28, r.U32(24), 8);
    case kPolyBezier16: case kPolyBezier16 + 1: case kPolyBezier16 + 2: case kPolyBezier16 + 3: case kPolyLineTo16:
        return r.HoldsArray(28, r.U32(24), 4);
    case kPolyPolyline: case kPolyPolygon: case kPolyPolyline16: case kPolyPolygon16: {
        const quint32 polys = r.U32(24);
        if (!r.HoldsArray(32, polys, 4))
            return false;
        const quint64 pointSize = type >= kPolyPolyline16 ? 4 : 8;
        // The points start behind the per-polygon counts: with 2 polygons that is 32 + 8 = 40.
        return r.HoldsArray(32 + quint64(polys) * 4, r.U32(28), pointSize);
    }
    case kPolyDraw:
        // Nine bytes for each point: 8 for its coordinates and 1 for its entry in the type array
        // behind the points. The 16-bit form needs 4 + 1.
        return r.HoldsArray(28, r.U32(24), 9);
    case kPolyDraw16:
        return r.HoldsArray(28, r.U32(24), 5);
    case kCreatePalette:
        return r.HoldsArray(16, r.U16(14), 4);
    case kSetPaletteEntries:
        return r.HoldsArray(20, r.U32(16), 4);
    case kGdiComment:
        return r.HoldsArray(12, r.U32(8), 1);
    case kFillRgn: return r.HoldsRegion(24, 32);
    case kFrameRgn: return r.HoldsRegion(24, 40);
    case kInvertRgn: case kPaintRgn: return r.HoldsRegion(24, 28);
    case kExtSelectClipRgn: return r.HoldsRegion(8, 16);
    case kBitBlt: return r.HoldsBitmap(84, 100);
    case kStretchBlt: case kAlphaBlend: case kTransparentBlt: return r.HoldsBitmap(84, 108);
    // Two bitmaps are described here, the source and the mask, and both must fit.
    case kMaskBlt: return r.HoldsBitmap(84, 128) && r.HoldsBitmap(112, 128);
    case kPlgBlt: return r.HoldsBitmap(96, 140) && r.HoldsBitmap(124, 140);
    case kSetDIBitsToDevice: return r.HoldsBitmap(48, 76);
    case kStretchDIBits: return r.HoldsBitmap(48, 80);
    case kCreateMonoBrush: case kCreateDIBPatternBrushPt: return r.HoldsBitmap(16, 32);
    case kExtCreatePen: return r.HoldsBitmap(12, 52) && r.HoldsArray(52, r.U32(48), 4);
    case kExtCreateFontIndirectW: return true;
    case kExtTextOutA: return TextOutIsInside(r, false);
    case kExtTextOutW: return TextOutIsInside(r, true);
    case kSmallTextOut: return SmallTextOutIsInside(r);
    case kGradientFill: {
        const quint32 vertices = r.U32(24), shapes = r.U32(28);
        if (!r.HoldsArray(36, vertices, 16))
            return false;
        const quint64 shapeSize = r.U32(32) == kGradientFillTriangle ? 12 : 8;
        // The index list follows the vertices: 4 vertices put it at 36 + 64 = 100. A triangle
        // takes three 4-byte indices and a rectangle two.
        return r.HoldsArray(36 + quint64(vertices) * 16, shapes, shapeSize);
    }
    // Other types pass on their minimum size alone.
    default:
        return true;
    }
}

} // namespace KXPlatform
