#include "platform/com/metafile_reader.h"

#include "emf_fixture.h"
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QtEndian>

#include <algorithm>
#include <cstdint>
#include <functional>

using namespace KXPlatform;

namespace {

QByteArray Emf(int frameW, int frameH, int l, int t, int r, int b, unsigned color)
{
    const std::string bytes = KXTestFixture::WriteEmfRectangle((KXTest::TempDir() + "/fixture.emf").toStdString(),
                                                               frameW, frameH, l, t, r, b, color);
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

QImage Draw(const COlePicture& picture, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    picture.Paint(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

bool IsColor(const QImage& image, int x, int y, QRgb color, int tolerance = 40)
{
    const QRgb p = image.pixel(x, y);
    return std::abs(qRed(p) - qRed(color)) <= tolerance && std::abs(qGreen(p) - qGreen(color)) <= tolerance &&
           std::abs(qBlue(p) - qBlue(color)) <= tolerance;
}

// A little-endian writer for hand-made metafiles.
struct Words {
    QByteArray bytes;
    void U16(quint16 v) { bytes.append(char(v & 0xFF)).append(char(v >> 8)); }
    void U32(quint32 v)
    {
        U16(quint16(v & 0xFFFF));
        U16(quint16(v >> 16));
    }
    void RecordBytes(quint16 function, const QByteArray& params)
    {
        U32(quint32(3 + (params.size() + 1) / 2));
        U16(function);
        bytes.append(params);
        if (params.size() % 2)
            bytes.append(char(0));
    }
    void Record(quint16 function, std::initializer_list<quint16> params)
    {
        U32(quint32(3 + params.size()));
        U16(function);
        for (quint16 p : params)
            U16(p);
    }
};

// A placeable WMF of 1000 x 500 units at 1000 units per inch with one lime
// rectangle from (100,100) to (500,400) and no outline.
QByteArray PlaceableWmf(bool placeable = true)
{
    Words w;
    if (placeable) {
        w.U32(0x9AC6CDD7);
        w.U16(0);
        for (quint16 v : {0, 0, 1000, 500})
            w.U16(v);
        w.U16(1000);
        w.U32(0);
        quint16 sum = 0;
        for (int i = 0; i < 10; ++i)
            sum ^= qFromLittleEndian<quint16>(w.bytes.constData() + 2 * i);
        w.U16(sum);
    }
    const qsizetype header = w.bytes.size();
    w.U16(1);
    w.U16(9);
    w.U16(0x0300);
    w.U32(0); // size, filled in below
    w.U16(2);
    w.U32(8);
    w.U16(0);
    w.Record(0x020B, {0, 0});                   // SetWindowOrg
    w.Record(0x020C, {500, 1000});              // SetWindowExt (y, x)
    w.Record(0x02FC, {0, 0xFF00, 0x0000, 0});   // CreateBrushIndirect: solid, RGB(0,255,0)
    w.Record(0x012D, {0});                      // SelectObject brush
    w.Record(0x02FA, {5, 0, 0, 0, 0});          // CreatePenIndirect: PS_NULL
    w.Record(0x012D, {1});                      // SelectObject pen
    w.Record(0x041B, {400, 500, 100, 100});     // Rectangle (bottom, right, top, left)
    w.Record(0x0000, {});                       // EOF
    qToLittleEndian<quint32>(quint32((w.bytes.size() - header) / 2), w.bytes.data() + header + 6);
    return w.bytes;
}


// A placeable WMF of 1000 x 500 units at 1000 units per inch (so that a
// 200 x 100 image has 0.2 pixels per unit) with the given records.
QByteArray Wmf(const std::function<void(Words&)>& records)
{
    Words w;
    w.U32(0x9AC6CDD7);
    w.U16(0);
    for (quint16 v : {0, 0, 1000, 500})
        w.U16(v);
    w.U16(1000);
    w.U32(0);
    quint16 sum = 0;
    for (int i = 0; i < 10; ++i)
        sum ^= qFromLittleEndian<quint16>(w.bytes.constData() + 2 * i);
    w.U16(sum);
    const qsizetype header = w.bytes.size();
    w.U16(1);
    w.U16(9);
    w.U16(0x0300);
    w.U32(0); // size, filled in below
    w.U16(4);
    w.U32(0); // largest record, filled in below
    w.U16(0);
    w.Record(0x020B, {0, 0});      // SetWindowOrg
    w.Record(0x020C, {500, 1000}); // SetWindowExt (y, x)
    records(w);
    w.Record(0x0000, {});
    quint32 largest = 0;
    for (qsizetype at = header + 18; at < w.bytes.size();) {
        const quint32 words = qFromLittleEndian<quint32>(w.bytes.constData() + at);
        largest = std::max(largest, words);
        at += qsizetype(words) * 2;
    }
    qToLittleEndian<quint32>(quint32((w.bytes.size() - header) / 2), w.bytes.data() + header + 6);
    qToLittleEndian<quint32>(largest, w.bytes.data() + header + 12);
    return w.bytes;
}


// A hand-made enhanced metafile: a 20 x 10 mm frame on a reference device of
// 4 pixels per mm (80 x 40 device units), the given records, no window extents.
struct EmfWriter {
    QByteArray bytes;
    int records = 0;
    void U32(quint32 v)
    {
        char b[4];
        qToLittleEndian<quint32>(v, b);
        bytes.append(b, 4);
    }
    void Record(quint32 type, std::initializer_list<qint32> params)
    {
        U32(type);
        U32(quint32(8 + 4 * params.size()));
        for (qint32 p : params)
            U32(quint32(p));
        ++records;
    }
};

QByteArray HandEmf(const std::function<void(EmfWriter&)>& body)
{
    EmfWriter e;
    e.Record(1, {0, 0, 79, 39,            // bounds in device units
                 0, 0, 2000, 1000,        // frame in 0.01 mm
                 0x464D4520, 0x10000, 0, 0, // signature, version, bytes and records (below)
                 4, 0, 0, 0,             // handles (and reserved), description length and offset
                 1000, 1000, 250, 250, // palette entries; device in pixels and mm
                 0, 0, 0, 250000, 250000}); // pixel format, OpenGL, device in micrometres
    body(e);
    e.Record(14, {0, 16, 20});
    qToLittleEndian<quint32>(quint32(e.bytes.size()), e.bytes.data() + 48);
    qToLittleEndian<quint32>(quint32(e.records), e.bytes.data() + 52);
    return e.bytes;
}

// Counts the pixels of image inside area that match test.
int Count(const QImage& image, QRect area, const std::function<bool(QRgb)>& test)
{
    int n = 0;
    area &= image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            n += test(image.pixel(x, y)) ? 1 : 0;
    }
    return n;
}

bool Reddish(QRgb p) { return qRed(p) > 150 && qGreen(p) < 110 && qBlue(p) < 110; }

// CreateFontIndirect with a height of -200 units in the given character set.
QByteArray FontRecordParams(quint8 charset, const QByteArray& face)
{
    Words f;
    for (quint16 v : {quint16(-200), quint16(0), quint16(0), quint16(0), quint16(400)})
        f.U16(v);
    for (quint8 b : {quint8(0), quint8(0), quint8(0), charset, quint8(0), quint8(0), quint8(0), quint8(0)})
        f.bytes.append(char(b));
    f.bytes.append(face).append(char(0));
    return f.bytes;
}

// Red text at (100, 100) in a font of the given character set.
QByteArray TextWmf(quint8 charset, const QByteArray& text)
{
    return Wmf([&](Words& w) {
        w.RecordBytes(0x02FB, FontRecordParams(charset, "SimSun")); // CreateFontIndirect
        w.Record(0x012D, {0});                                       // SelectObject font
        w.Record(0x0209, {0x00FF, 0x0000});                          // SetTextColor red
        w.Record(0x0102, {1});                                       // SetBkMode transparent
        Words t;                                                     // TextOut at (100, 100)
        t.U16(quint16(text.size()));
        t.bytes.append(text);
        if (t.bytes.size() % 2)
            t.bytes.append(char(0));
        t.U16(100);
        t.U16(100);
        w.RecordBytes(0x0521, t.bytes);
    });
}

TEST(MetafileReader, WindowsMetafileTextIsConvertedFromItsCharacterSet)
{
    struct Case {
        const char* name;
        quint8 charset;
        QByteArray text;     // as the metafile holds it
        QString expected;    // as the SVG holds it
    } cases[] = {
        {"gb2312", 134, QByteArray("\xD6\xD0\xCE\xC4"), QString::fromUtf8("中文")},
        // DEFAULT_CHARSET: the ANSI code page, 936.
        {"default", 1, QByteArray("\xBA\xBA\xD7\xD6"), QString::fromUtf8("汉字")},
        {"ansi", 0, QByteArray("Caf\xE9"), QString::fromUtf8("Café")},
        {"markup", 0, QByteArray("a<b&c"), QStringLiteral("a&lt;b&amp;c")},
    };
    for (const Case& c : cases) {
        const QByteArray wmf = TextWmf(c.charset, c.text);
        auto picture = LoadPictureFromBytes(wmf);
        ASSERT_TRUE(picture) << c.name;
        EXPECT_TRUE(picture->SvgData().contains(c.expected.toUtf8())) << c.name;
        // Text 200 units high from (100, 100): in 200 x 100 pixels, from (20, 20) about 40 high.
        const QImage image = Draw(*picture, QSize(200, 100));
        EXPECT_GT(Count(image, QRect(18, 18, 155, 45), Reddish), 30) << c.name;
        EXPECT_EQ(Count(image, QRect(0, 0, 200, 14), Reddish), 0) << c.name;
        EXPECT_EQ(Count(image, QRect(0, 72, 200, 28), Reddish), 0) << c.name;
        EXPECT_EQ(Count(image, QRect(0, 0, 16, 100), Reddish), 0) << c.name;
        EXPECT_EQ(Count(image, QRect(180, 0, 20, 100), Reddish), 0) << c.name;
    }
}

// A 4 x 4 DIB of 24 bits: red top left, lime top right, blue bottom left, yellow bottom right.
QByteArray QuarteredDib()
{
    Words d;
    d.U32(40);
    d.U32(4);
    d.U32(4);
    d.U16(1);
    d.U16(24);
    for (int i = 0; i < 6; ++i)
        d.U32(0);
    // Rows bottom-up, pixels as blue, green, red.
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            const bool top = row >= 2, left = col < 2;
            const QRgb c = top ? (left ? qRgb(255, 0, 0) : qRgb(0, 255, 0)) : (left ? qRgb(0, 0, 255) : qRgb(255, 255, 0));
            d.bytes.append(char(qBlue(c))).append(char(qGreen(c))).append(char(qRed(c)));
        }
    }
    return d.bytes;
}

// The quartered bitmap stretched unevenly to (100, 100, 400 x 300) and
// mirrored left to right into (600, 100, 300 x 300).
QByteArray BitmapWmf()
{
    const QByteArray dib = QuarteredDib();
    auto stretchDib = [&](Words& w, qint16 x, qint16 y, qint16 width, qint16 height) {
        Words p;
        p.U32(0x00CC0020); // SRCCOPY
        for (qint16 v : {qint16(0), qint16(4), qint16(4), qint16(0), qint16(0), height, width, y, x})
            p.U16(quint16(v));
        p.bytes.append(dib);
        w.RecordBytes(0x0F43, p.bytes); // StretchDIB
    };
    return Wmf([&](Words& w) {
        stretchDib(w, 100, 100, 400, 300);
        stretchDib(w, 900, 100, -300, 300);
    });
}

TEST(MetafileReader, WindowsMetafileBitmapsFillTheirDestinationRectangles)
{
    const QByteArray wmf = BitmapWmf();
    auto picture = LoadPictureFromBytes(wmf);
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->SvgData().contains("<image"));
    // In 200 x 100 pixels: the first from (20, 20) to (100, 80), the second from (120, 20) to (180, 80).
    const QImage image = Draw(*picture, QSize(200, 100));
    const QRgb red = qRgb(255, 0, 0), lime = qRgb(0, 255, 0), blue = qRgb(0, 0, 255), yellow = qRgb(255, 255, 0);
    const QRgb white = qRgb(255, 255, 255);
    const struct {
        QPoint at;
        QRgb color;
    } expected[] = {
        {{30, 30}, red},    {{90, 30}, lime},   {{30, 70}, blue},   {{90, 70}, yellow}, {{130, 30}, lime},
        {{170, 30}, red},   {{130, 70}, yellow}, {{170, 70}, blue}, {{10, 50}, white},  {{110, 50}, white},
        {{60, 10}, white},  {{60, 90}, white},  {{190, 50}, white}, {{150, 90}, white},
    };
    for (const auto& e : expected)
        EXPECT_TRUE(IsColor(image, e.at.x(), e.at.y(), e.color)) << e.at.x() << "," << e.at.y();
}

// A blue open U drawn as a polyline with a red brush selected, and a rectangle.
QByteArray PolylineWmf()
{
    return Wmf([](Words& w) {
        w.Record(0x02FC, {0, 0x00FF, 0x0000, 0});         // CreateBrushIndirect: solid red
        w.Record(0x012D, {0});
        w.Record(0x02FA, {0, 20, 0, 0x0000, 0x00FF});     // CreatePenIndirect: solid, 20 wide, blue
        w.Record(0x012D, {1});
        w.Record(0x0325, {4, 100, 100, 100, 400, 500, 400, 500, 100}); // Polyline: an open U
        w.Record(0x041B, {400, 900, 100, 600});           // Rectangle: filled by the brush
    });
}

TEST(MetafileReader, WindowsMetafilePolylinesAreNeverFilled)
{
    const QByteArray wmf = PolylineWmf();
    auto picture = LoadPictureFromBytes(wmf);
    ASSERT_TRUE(picture);
    const QImage image = Draw(*picture, QSize(200, 100));
    const QRgb blue = qRgb(0, 0, 255), red = qRgb(255, 0, 0), white = qRgb(255, 255, 255);
    for (QPoint p : {QPoint(20, 50), QPoint(60, 80), QPoint(100, 50)})
        EXPECT_TRUE(IsColor(image, p.x(), p.y(), blue)) << p.x() << "," << p.y();
    for (QPoint p : {QPoint(60, 50), QPoint(40, 30), QPoint(80, 70), QPoint(60, 20)})
        EXPECT_TRUE(IsColor(image, p.x(), p.y(), white)) << p.x() << "," << p.y();
    EXPECT_TRUE(IsColor(image, 150, 50, red));
}

// An anisotropic EMF without window or viewport extents: a red rectangle, an
// open and a closed figure, both only stroked in blue.
QByteArray NoExtentsEmf()
{
    return HandEmf([](EmfWriter& e) {
        e.Record(17, {8});                 // SetMapMode MM_ANISOTROPIC, and no extents
        e.Record(39, {1, 0, 0x0000FF, 0}); // CreateBrushIndirect: solid red
        e.Record(37, {1});
        e.Record(38, {2, 0, 1, 0, 0xFF0000}); // CreatePen: solid blue
        e.Record(37, {2});
        e.Record(43, {4, 4, 24, 36});      // Rectangle
        // An open figure, only stroked.
        e.Record(59, {});
        e.Record(27, {30, 4});
        for (auto [x, y] : {std::pair{30, 36}, {50, 36}, {50, 4}})
            e.Record(54, {x, y});
        e.Record(60, {});
        e.Record(64, {0, 0, 79, 39});      // StrokePath
        // A closed figure, only stroked.
        e.Record(59, {});
        e.Record(27, {56, 4});
        for (auto [x, y] : {std::pair{56, 36}, {76, 36}, {76, 4}})
            e.Record(54, {x, y});
        e.Record(61, {});                  // CloseFigure
        e.Record(60, {});
        e.Record(64, {0, 0, 79, 39});
    });
}

TEST(MetafileReader, EnhancedMetafileWithoutExtentsDrawsInItsFrame)
{
    const QByteArray emf = NoExtentsEmf();
    auto picture = LoadPictureFromBytes(emf);
    ASSERT_TRUE(picture);
    EXPECT_FALSE(picture->SvgData().contains("nan"));
    EXPECT_EQ(picture->WidthHimetric(), 2000);
    EXPECT_EQ(picture->HeightHimetric(), 1000);
    // Drawn into 320 x 160: 4 pixels per device unit.
    const QImage image = Draw(*picture, QSize(320, 160));
    const QRgb red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255), white = qRgb(255, 255, 255);
    const struct {
        QPoint at;
        QRgb color;
    } expected[] = {
        {{56, 80}, red},      // inside the rectangle
        {{120, 80}, blue},    // the open figure's sides
        {{160, 144}, blue},
        {{200, 80}, blue},
        {{160, 80}, white},   // not filled
        {{160, 16}, white},   // and not closed
        {{264, 16}, blue},    // the closed figure's closing side
        {{264, 80}, white},   // not filled
        {{304, 80}, blue},
        {{100, 80}, white},
    };
    for (const auto& e : expected)
        EXPECT_TRUE(IsColor(image, e.at.x(), e.at.y(), e.color)) << e.at.x() << "," << e.at.y();
}

TEST(MetafileReader, EnhancedMetafileLoadsAndDraws)
{
    // A 20 x 10 mm frame; libEMF's reference device has 3.2 pixels per mm, so
    // the frame is 64 x 32 device units and the rectangle covers 10..50 x 10..30.
    const QByteArray emf = Emf(2000, 1000, 10, 10, 50, 30, 0x000000FF);
    ASSERT_FALSE(emf.isEmpty());
    const auto info = ParseEnhancedMetafile(emf);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->widthHimetric, 2000);
    EXPECT_EQ(info->heightHimetric, 1000);

    auto picture = LoadPictureFromBytes(emf); // through the installed reader
    ASSERT_TRUE(picture);
    SHORT type = 0;
    picture->get_Type(&type);
    EXPECT_EQ(type, PICTYPE_ENHMETAFILE);
    OLE_XSIZE_HIMETRIC w = 0;
    OLE_YSIZE_HIMETRIC h = 0;
    picture->get_Width(&w);
    picture->get_Height(&h);
    EXPECT_EQ(w, 2000);
    EXPECT_EQ(h, 1000);
    EXPECT_TRUE(picture->SvgData().contains("viewBox"));
    EXPECT_EQ(picture->Source(), emf);

    // Drawn into 320 x 160 (5 pixels per device unit): the rectangle is 50..250 x 50..150.
    const QImage image = Draw(*picture, QSize(320, 160));
    const QRgb red = qRgb(255, 0, 0);
    for (QPoint p : {QPoint(60, 60), QPoint(150, 100), QPoint(240, 140)})
        EXPECT_TRUE(IsColor(image, p.x(), p.y(), red)) << p.x() << "," << p.y();
    for (QPoint p : {QPoint(40, 100), QPoint(260, 100), QPoint(150, 40), QPoint(150, 155), QPoint(300, 20)})
        EXPECT_TRUE(IsColor(image, p.x(), p.y(), qRgb(255, 255, 255))) << p.x() << "," << p.y();
}

TEST(MetafileReader, AnUnterminatedDescriptionIsNotReadPastItsLength)
{
    // The description fills the rest of the header with no terminating zero; the
    // converter would look for one in the records after it.
    QByteArray emf = Emf(2000, 1000, 10, 10, 50, 30, 0x000000FF);
    ASSERT_FALSE(emf.isEmpty());
    const quint32 headerSize = qFromLittleEndian<quint32>(emf.constData() + 4);
    const quint32 offset = 108;
    ASSERT_GT(headerSize, offset);
    for (quint32 k = offset; k < headerSize; ++k)
        emf[k] = 'A';
    qToLittleEndian<quint32>((headerSize - offset) / 2, emf.data() + 60);
    qToLittleEndian<quint32>(offset, emf.data() + 64);
    auto picture = LoadPictureFromBytes(emf);
    ASSERT_TRUE(picture);
    const QImage image = Draw(*picture, QSize(320, 160));
    EXPECT_TRUE(IsColor(image, 150, 100, qRgb(255, 0, 0)));
}

TEST(MetafileReader, PlaceableWindowsMetafileLoadsAndDraws)
{
    const QByteArray wmf = PlaceableWmf();
    const auto info = ParseWindowsMetafile(wmf);
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->placeable);
    EXPECT_EQ(info->widthHimetric, 2540);
    EXPECT_EQ(info->heightHimetric, 1270);
    auto picture = ReadMetafilePicture(wmf);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Type(), PICTYPE_METAFILE);
    EXPECT_EQ(picture->WidthHimetric(), 2540);
    EXPECT_EQ(picture->HeightHimetric(), 1270);

    // Drawn into 200 x 100: the rectangle is 20..100 x 20..80.
    const QImage image = Draw(*picture, QSize(200, 100));
    const QRgb lime = qRgb(0, 255, 0);
    for (QPoint p : {QPoint(25, 25), QPoint(60, 50), QPoint(95, 75)})
        EXPECT_TRUE(IsColor(image, p.x(), p.y(), lime)) << p.x() << "," << p.y();
    for (QPoint p : {QPoint(10, 50), QPoint(110, 50), QPoint(60, 10), QPoint(60, 90), QPoint(180, 50)})
        EXPECT_TRUE(IsColor(image, p.x(), p.y(), qRgb(255, 255, 255))) << p.x() << "," << p.y();
}

TEST(MetafileReader, NonPlaceableWindowsMetafileTakesItsSizeFromTheRecords)
{
    const QByteArray wmf = PlaceableWmf(false);
    const auto info = ParseWindowsMetafile(wmf);
    ASSERT_TRUE(info);
    EXPECT_FALSE(info->placeable);
    // The window extent 1000 x 500 in twips.
    EXPECT_EQ(info->widthHimetric, 1764);
    EXPECT_EQ(info->heightHimetric, 882);
    auto picture = ReadMetafilePicture(wmf);
    ASSERT_TRUE(picture);
    const QImage image = Draw(*picture, QSize(100, 100));
    EXPECT_TRUE(IsColor(image, 50, 50, qRgb(0, 255, 0)));
}

TEST(MetafileReader, BadMetafilesGiveNoPicture)
{
    const QByteArray emf = Emf(2000, 1000, 10, 10, 50, 30, 0x000000FF);
    const QByteArray wmf = PlaceableWmf();
    ASSERT_FALSE(emf.isEmpty());
    auto patched = [](QByteArray b, qsizetype at, quint32 v) {
        qToLittleEndian<quint32>(v, b.data() + at);
        return b;
    };
    // The record after the header.
    const qsizetype second = qFromLittleEndian<quint32>(emf.constData() + 4);
    struct Case {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"emfTruncated", emf.left(emf.size() - 20)},
        {"emfHeaderOnly", emf.left(60)},
        {"emfBadSignature", patched(emf, 40, 0x12345678)},
        {"emfHugeTotal", patched(emf, 48, 0x7FFFFFFF)},
        {"emfHeaderSizeTooBig", patched(emf, 4, quint32(emf.size() + 4))},
        {"emfRecordOverruns", patched(emf, second + 4, 0x10000)},
        {"emfZeroRecord", patched(emf, second + 4, 0)},
        // A description of length 0 whose offset is the end of the data.
        {"emfDescriptionOffsetPastEnd", patched(patched(emf, 60, 0), 64, quint32(emf.size()))},
        {"emfDescriptionOverruns", patched(emf, 60, 0x40000000)},
        {"emfPaletteOverruns", patched(emf, emf.size() - 20 + 8, 1)},
        {"emfNoFrame", patched(patched(patched(patched(emf, 8, 0), 16, 0), 24, 0), 32, 0)},
        {"wmfTruncated", wmf.left(wmf.size() - 6)},
        {"wmfZeroInch", patched(wmf, 14, 0)},
        {"wmfBadHeader", patched(wmf, 22, 0x00070005)},
        {"wmfRecordOverruns", patched(wmf, 40, 0x00FFFFFF)},
        {"wmfZeroRecord", patched(wmf, 40, 0)},
        {"wmfHeaderOnly", wmf.left(40)},
        {"text", QByteArray("not a picture at all, just some words")},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(ReadMetafilePicture(c.bytes)) << c.name;
        EXPECT_FALSE(LoadPictureFromBytes(c.bytes)) << c.name;
    }
}

} // namespace

