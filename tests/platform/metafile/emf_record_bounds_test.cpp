/*
 * Checks that EmfRecordIsInside accepts a record only when the data its offsets and counts
 * describe lies within the record's own bytes. Each table row builds a synthetic record with
 * MakeRecord, Inside passes it to the check, and the loop compares the answer with the row's
 * expected value. Many rows come in pairs, one whose data ends exactly at the record's end and one
 * that asks for slightly more.
 */
#include "platform/com/emf_record_bounds.h"

#include <QByteArray>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace KXPlatform;

namespace {

// A record of the given type and size with 32-bit fields set at their offsets.
struct Field {
    // Byte offset from the start of the record, so the type and size words count as the first 8
    // bytes.
    quint32 at;
    // Written as four bytes even over 16-bit fields: {94, 1} sets a bitmap's bit count at 94 to 1
    // and the two bytes at 96 to zero.
    quint32 value;
};

// Needs a size of at least 8 and every field to end within it, since the writes are not range
// checked. Fields are written last, so one at offset 0 or 4 would replace the type or size.
QByteArray MakeRecord(quint32 type, quint32 size, std::initializer_list<Field> fields)
{
    // Zero filling lets a row list just the fields that matter to it; all others read as 0.
    QByteArray r(qsizetype(size), '\0');
    qToLittleEndian<quint32>(type, r.data());
    qToLittleEndian<quint32>(size, r.data() + 4);
    for (const Field& f : fields)
        qToLittleEndian<quint32>(f.value, r.data() + f.at);
    return r;
}

bool Inside(const QByteArray& r)
{
    // The type is read back from the record's first word, while the limit is the array's real
    // length, which MakeRecord also stores at offset 4.
    return EmfRecordIsInside(reinterpret_cast<const uchar*>(r.constData()), qFromLittleEndian<quint32>(r.constData()),
                             quint32(r.size()));
}

// Sizes are written as sums of their parts. A polyline has 28 fixed bytes and 8 per point, so 28 +
// 16 holds two points but not three; the 16-bit form takes 4 per point. The huge counts guard
// against wrapping: 0x20000000 points of 8 bytes make 2^32, which is 0 in 32 bits and would seem
// to fit. In stretchDIBits a 2 x 2 bitmap of 1 bit needs a 40-byte header, two 4-byte colours and
// two rows padded to 4 bytes; a third row overruns.
TEST(EmfRecordBounds, OffsetsAndCountsStayInsideTheirRecord)
{
    struct Case {
        const char* name;
        QByteArray record;
        // The expected answer; true also covers a type such as 200 that carries nothing to check.
        bool inside;
    } cases[] = {
        // Header: the description (length 0 with an offset is still read), the pixel format.
        {"headerPlain", MakeRecord(1, 108, {}), true},
        {"headerDescription", MakeRecord(1, 116, {{60, 4}, {64, 108}}), true},
        {"headerDescriptionAtEnd", MakeRecord(1, 108, {{60, 0}, {64, 108}}), true},
        {"headerDescriptionPastEnd", MakeRecord(1, 108, {{60, 0}, {64, 216}}), false},
        {"headerDescriptionOverruns", MakeRecord(1, 116, {{60, 5}, {64, 108}}), false},
        {"headerDescriptionInFixedFields", MakeRecord(1, 116, {{60, 2}, {64, 40}}), false},
        {"headerDescriptionHugeLength", MakeRecord(1, 116, {{60, 0x80000000u}, {64, 108}}), false},
        {"headerLengthWithoutOffset", MakeRecord(1, 108, {{60, 3}}), false},
        {"headerPixelFormat", MakeRecord(1, 148, {{88, 40}, {92, 108}}), true},
        {"headerPixelFormatOverruns", MakeRecord(1, 108, {{88, 40}, {92, 100}}), false},
        {"headerTooShort", MakeRecord(1, 84, {}), false},
        // End record: the palette before the closing size.
        {"eof", MakeRecord(14, 20, {}), true},
        {"eofPalette", MakeRecord(14, 28, {{8, 2}, {12, 16}}), true},
        {"eofPaletteOverruns", MakeRecord(14, 28, {{8, 3}, {12, 16}}), false},
        {"eofPaletteOffsetPastEnd", MakeRecord(14, 20, {{8, 1}, {12, 0xFFFFFFF0u}}), false},
        // Points of polylines, poly-polygons and poly-draws.
        {"polyline", MakeRecord(4, 28 + 16, {{24, 2}}), true},
        {"polylineOverruns", MakeRecord(4, 28 + 16, {{24, 3}}), false},
        {"polylineHugeCount", MakeRecord(4, 28, {{24, 0x20000000u}}), false},
        {"polyline16", MakeRecord(87, 28 + 8, {{24, 2}}), true},
        {"polyline16Overruns", MakeRecord(87, 28 + 8, {{24, 3}}), false},
        {"polyPolygon", MakeRecord(8, 32 + 4 + 24, {{24, 1}, {28, 3}}), true},
        {"polyPolygonOverruns", MakeRecord(8, 32 + 4 + 24, {{24, 1}, {28, 4}}), false},
        {"polyPolygonCountsOverrun", MakeRecord(8, 32, {{24, 1}}), false},
        {"polyDraw16Overruns", MakeRecord(92, 28 + 8, {{24, 2}}), false},
        // Text: the string and the spacing array.
        {"textW", MakeRecord(84, 76 + 4 + 8, {{44, 2}, {48, 76}, {72, 80}}), true},
        {"textWStringOverruns", MakeRecord(84, 76 + 4, {{44, 3}, {48, 76}}), false},
        {"textWStringInFixedFields", MakeRecord(84, 80, {{44, 2}, {48, 20}}), false},
        {"textWSpacingOverruns", MakeRecord(84, 76 + 4 + 4, {{44, 2}, {48, 76}, {72, 80}}), false},
        {"textA", MakeRecord(83, 80, {{44, 4}, {48, 76}}), true},
        {"smallText", MakeRecord(108, 36 + 16 + 4, {{16, 2}}), true},
        {"smallTextOverruns", MakeRecord(108, 36 + 16 + 4, {{16, 3}}), false},
        {"smallTextSmallCharsNoRect", MakeRecord(108, 36 + 4, {{16, 4}, {20, 0x300}}), true},
        // Bitmaps: header, colour table and rows.
        {"stretchDIBits", MakeRecord(81, 80 + 40 + 8 + 8, {{48, 80}, {52, 48}, {56, 128}, {60, 8},
                                                         {80, 40}, {84, 2}, {88, 2}, {94, 1}}),
         true},
        {"stretchDIBitsRowsOverrun", MakeRecord(81, 80 + 40 + 8 + 8, {{48, 80}, {52, 48}, {56, 128}, {60, 8},
                                                                    {80, 40}, {84, 2}, {88, 3}, {94, 1}}),
         false},
        {"stretchDIBitsNoColourTable", MakeRecord(81, 80 + 40 + 8, {{48, 80}, {52, 40}, {56, 120}, {60, 8},
                                                                   {80, 40}, {84, 2}, {88, 2}, {94, 1}}),
         false},
        {"stretchDIBitsBitsPastEnd", MakeRecord(81, 80 + 40, {{48, 80}, {52, 40}, {56, 120}, {60, 0x10}}), false},
        {"stretchDIBitsShortHeader", MakeRecord(81, 80 + 20, {{48, 80}, {52, 20}}), false},
        {"bitBltWithoutSource", MakeRecord(76, 100, {}), true},
        {"extCreatePenStyles", MakeRecord(95, 52 + 8, {{48, 2}}), true},
        {"extCreatePenStylesOverrun", MakeRecord(95, 52 + 8, {{48, 3}}), false},
        // Regions, palettes, comments, gradients.
        {"clipRegion", MakeRecord(75, 16 + 32 + 16, {{8, 48}, {16 + 8, 1}}), true},
        {"clipRegionRectsOverrun", MakeRecord(75, 16 + 32 + 16, {{8, 48}, {16 + 8, 2}}), false},
        {"clipRegionDataOverruns", MakeRecord(75, 16 + 32, {{8, 48}}), false},
        {"createPaletteOverruns", MakeRecord(49, 16 + 4, {{12, 0x00020300}}), false},
        {"comment", MakeRecord(70, 12 + 4, {{8, 4}}), true},
        {"commentOverruns", MakeRecord(70, 12 + 4, {{8, 5}}), false},
        {"gradientOverruns", MakeRecord(118, 36 + 32 + 8, {{24, 2}, {28, 2}}), false},
        {"gradient", MakeRecord(118, 36 + 32 + 16, {{24, 2}, {28, 2}}), true},
        // Fixed fields.
        {"rectangleShort", MakeRecord(43, 20, {}), false},
        {"fontShort", MakeRecord(82, 100, {}), false},
        {"unknownType", MakeRecord(200, 8, {}), true},
    };
    // EXPECT_EQ does not stop the loop, so one run reports every failing row by name.
    for (const Case& c : cases)
        EXPECT_EQ(Inside(c.record), c.inside) << c.name;
}

} // namespace
