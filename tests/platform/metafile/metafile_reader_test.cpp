#include "platform/com/metafile_reader.h"

#include "emf_fixture.h"
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QtEndian>

#include <cstdint>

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
