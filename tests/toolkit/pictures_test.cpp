/*
 * Draws pictures and bitmaps into a small image and checks where each part lands, what shows
 * around it and which errors the loaders report. Quadrants makes a test picture whose corners
 * differ in colour, an Expectation says which part of it belongs where, and CheckDrawing compares
 * the whole canvas with that. Further tests cover clipping, transparent copies and loading from
 * streams, memory and files. The last ones follow a holder from its raw bytes to the loaded
 * picture and through the draw device's hooks. GDI contexts draw straight into the test's images,
 * so an image has to outlive its context.
 */
#include "toolkit/pictures.h"

#include "platform/com/ole_picture.h"
#include "platform/gdi/gdi.h"
#include "toolkit/dc_device.h"
#include "toolkit/draw_device_hooks.h"
#include "toolkit/rich_text.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

using namespace KXReuse;
using namespace KXPlatform;

namespace {

// All six colours have full alpha, as pixels read from an RGB32 image do, so they can be compared
// directly.
constexpr QRgb kCanvas = 0xFF808080;
// Passed to the drawing calls as RGB(255, 0, 255). Red and blue are equal, so the different byte
// orders of COLORREF and QRgb do not matter here.
constexpr QRgb kBack = 0xFFFF00FF;
constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kGreen = 0xFF00FF00;
constexpr QRgb kBlue = 0xFF0000FF;
constexpr QRgb kYellow = 0xFFFFFF00;

// A picture of four coloured quadrants: red top-left, green top-right, blue
// bottom-left, yellow bottom-right.
QImage Quadrants(int w, int h)
{
    // Four different corners reveal a mirrored, turned or shifted picture, which a plain one would
    // hide.
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, y < h / 2 ? (x < w / 2 ? kRed : kGreen) : (x < w / 2 ? kBlue : kYellow));
    return image;
}

QByteArray PngOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer writes through to bytes and must be open before the image is saved into it. PNG
    // loses nothing, so the colours come back exactly.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Allows for small rounding when a picture is scaled. Each of the three colours has to be within
// the tolerance by itself; alpha is not compared.
bool Near(QRgb a, QRgb b, int tolerance = 8)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
           && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// For failure messages. The mask drops alpha, and leading zeros are not written: green appears as
// "ff00".
std::string Hex(QRgb c) { return QString::number(c & 0xFFFFFF, 16).toStdString(); }

// One drawing: the rectangle, where the picture must land (dest) and which
// part of it, in picture pixels, it must show there (source).
struct Expectation {
    const char* name;
    // Has to match the size of the picture drawn, since the colour borders are worked out from it.
    int w, h;  // picture pixels
    int alignment, sizeMode;
    // Right and bottom are exclusive, as GDI has them: {10, 20, 50, 40} is 40 wide and 20 high.
    RECT dest;
    // Unlike dest this is left, top, width, height: {60, 0, 40, 40} is the 40 x 40 part that
    // starts at x = 60.
    QRectF source;
};

// Checks every pixel of the canvas: inside dest the picture's part (away from
// the colour edges, where smoothing blends), in the rest of rect the
// background, outside rect the untouched canvas.
void CheckDrawing(const QImage& canvas, const QImage& picture, const RECT& rect, const Expectation& e, QRgb background)
{
    // QRect takes its second corner as a pixel inside, hence the -1. For {0, 0, 0, 0} this gives
    // width 0 and a rectangle that contains no pixel.
    const QRect dest(QPoint(e.dest.left, e.dest.top), QPoint(e.dest.right - 1, e.dest.bottom - 1));
    const QRect area(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1));
    // An empty destination has no picture pixels, so its scale does not matter.
    const double fx = dest.width() > 0 ? e.source.width() / dest.width() : 0.0;
    // Both factors are picture pixels per canvas pixel. A picture 100 wide in a destination 40
    // wide gives fx = 2.5.
    const double fy = dest.height() > 0 ? e.source.height() / dest.height() : 0.0;
    // One picture pixel plus one canvas step on either side of a colour edge. With fx = 2.5 that
    // is 3.5, so columns whose picture x lies between 46.5 and 53.5 are left out.
    const double marginX = 1.0 + fx, marginY = 1.0 + fy;
    int checked = 0;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            const QRgb got = canvas.pixel(x, y);
            QRgb want;
            if (dest.contains(x, y)) {
                // The half pixel takes the middle of the canvas pixel: the first column at fx =
                // 2.5 stands for picture x = 1.25, not 0.
                const double sx = e.source.left() + (x - dest.left() + 0.5) * fx;
                const double sy = e.source.top() + (y - dest.top() + 0.5) * fy;
                const double edgeX = e.w / 2.0, edgeY = e.h / 2.0;
                // The edges are those of the whole picture, also when only a part is shown,
                // because sx and sy are measured in the whole picture.
                if (std::abs(sx - edgeX) < marginX || std::abs(sy - edgeY) < marginY)
                    continue;
                // The clamp keeps rounding at the border from reading outside the picture. An
                // empty destination never gets here, so a null picture is fine in that case.
                want = picture.pixel(std::clamp(int(sx), 0, e.w - 1), std::clamp(int(sy), 0, e.h - 1));
            } else {
                want = area.contains(x, y) ? background : kCanvas;
            }
            ++checked;
            // A failed ASSERT leaves this function only: a wrong drawing gives one message instead
            // of thousands, and the caller goes on to its next case.
            ASSERT_TRUE(Near(got, want)) << e.name << " at " << x << "," << y << ": got " << Hex(got) << " want "
                                         << Hex(want);
        }
    }
    // Guards against a pass in which the margins skipped every pixel.
    EXPECT_GT(checked, 0) << e.name;
}

class Pictures : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Leaves a border of 10 pixels around kRect on each side, where drawing outside the
        // rectangle becomes visible.
        m_canvas = QImage(60, 60, QImage::Format_RGB32);
        m_canvas.fill(kCanvas);
        m_dc = CreateImageDC(&m_canvas);
    }
    // Deletes the context while m_canvas, which it draws into, still exists.
    void TearDown() override { DeleteDC(m_dc); }

    QImage m_canvas;
    HDC m_dc = nullptr;
};

const RECT kRect{10, 10, 50, 50};

// A 100 x 50 and a 20 x 10 picture in a 40 x 40 rectangle at (10, 10).
const Expectation kPictureCases[] = {
    {"zoom top-left", 100, 50, kPictureAlignTopLeft, kPictureSizeZoom, {10, 10, 50, 30}, {0, 0, 100, 50}},
    {"zoom top-right", 100, 50, kPictureAlignTopRight, kPictureSizeZoom, {10, 10, 50, 30}, {0, 0, 100, 50}},
    {"zoom centre", 100, 50, kPictureAlignCenter, kPictureSizeZoom, {10, 20, 50, 40}, {0, 0, 100, 50}},
    {"zoom bottom-left", 100, 50, kPictureAlignBottomLeft, kPictureSizeZoom, {10, 30, 50, 50}, {0, 0, 100, 50}},
    {"zoom bottom-right", 100, 50, kPictureAlignBottomRight, kPictureSizeZoom, {10, 30, 50, 50}, {0, 0, 100, 50}},
    {"zoom, unknown alignment as bottom-right", 100, 50, 9, kPictureSizeZoom, {10, 30, 50, 50}, {0, 0, 100, 50}},
    {"unknown size mode as zoom", 100, 50, kPictureAlignTopLeft, 0, {10, 10, 50, 30}, {0, 0, 100, 50}},
    {"full view too big as zoom", 100, 50, kPictureAlignCenter, kPictureSizeEnsureFullView, {10, 20, 50, 40},
     {0, 0, 100, 50}},
    {"stretch", 100, 50, kPictureAlignCenter, kPictureSizeStretch, {10, 10, 50, 50}, {0, 0, 100, 50}},
    {"clip top-left", 100, 50, kPictureAlignTopLeft, kPictureSizeClip, {10, 10, 50, 50}, {0, 0, 40, 40}},
    {"clip top-right", 100, 50, kPictureAlignTopRight, kPictureSizeClip, {10, 10, 50, 50}, {60, 0, 40, 40}},
    {"clip centre", 100, 50, kPictureAlignCenter, kPictureSizeClip, {10, 10, 50, 50}, {30, 5, 40, 40}},
    {"clip bottom-left", 100, 50, kPictureAlignBottomLeft, kPictureSizeClip, {10, 10, 50, 50}, {0, 10, 40, 40}},
    {"clip bottom-right", 100, 50, kPictureAlignBottomRight, kPictureSizeClip, {10, 10, 50, 50}, {60, 10, 40, 40}},
    {"small full view centre", 20, 10, kPictureAlignCenter, kPictureSizeEnsureFullView, {20, 25, 40, 35},
     {0, 0, 20, 10}},
    {"small full view top-right", 20, 10, kPictureAlignTopRight, kPictureSizeEnsureFullView, {30, 10, 50, 20},
     {0, 0, 20, 10}},
    {"small clip bottom-left", 20, 10, kPictureAlignBottomLeft, kPictureSizeClip, {10, 40, 30, 50}, {0, 0, 20, 10}},
    {"small zoom centre", 20, 10, kPictureAlignCenter, kPictureSizeZoom, {10, 20, 50, 40}, {0, 0, 20, 10}},
    {"small stretch", 20, 10, kPictureAlignBottomRight, kPictureSizeStretch, {10, 10, 50, 50}, {0, 0, 20, 10}},
};

TEST_F(Pictures, EverySizeModeAndAlignmentWithAndWithoutBackground)
{
    // Zoom scales 100 x 50 by 0.4 to 40 x 20, so centred it starts at y = 10 + (40 - 20) / 2 = 20.
    // Clip keeps the scale at 1 and cuts instead: centred, the visible part starts at (100 - 40) /
    // 2 = 30 and (50 - 40) / 2 = 5. The full view mode enlarges nothing; it shrinks a picture that
    // is too big and leaves a small one at its own size.
    for (const Expectation& e : kPictureCases) {
        const QImage image = Quadrants(e.w, e.h);
        ComPtr<IPicture> picture = CreatePictureFromImage(image);
        // Without the opaque style the rest of the rectangle has to keep the canvas colour; with
        // it, the rest must be filled and the picture must still be on top.
        for (int backStyle : {0, kPictureBackOpaque}) {
            m_canvas.fill(kCanvas);
            DrawPictureInRect(picture.Get(), e.alignment, e.sizeMode, m_dc, &kRect, RGB(255, 0, 255), backStyle,
                              false, nullptr);
            CheckDrawing(m_canvas, image, kRect, e, backStyle == kPictureBackOpaque ? kBack : kCanvas);
        }
    }
}

TEST_F(Pictures, PictureSizeFollowsTheMeasuringResolution)
{
    // There are 2540 HIMETRIC units to the inch, so pixels = units * dpi / 2540: 2646 * 96 / 2540
    // = 100.006, which rounds to 100.
    EXPECT_EQ(HimetricToDevicePixels(2646, 96), 100);
    EXPECT_EQ(HimetricToDevicePixels(2540, 96), 96);
    EXPECT_EQ(HimetricToDevicePixels(13, 96), 0);   // 0.4913 rounds down
    EXPECT_EQ(HimetricToDevicePixels(14, 96), 1);   // 0.529 rounds up
    EXPECT_EQ(HimetricToDevicePixels(2540, 600), 600);
}

TEST_F(Pictures, MetafileBoundsFillTheWholeRectangleUnderThePicture)
{
    const QImage image = Quadrants(20, 10);
    ComPtr<IPicture> picture = CreatePictureFromImage(image);
    // Covers the whole canvas and so reaches beyond kRect; the background must still end at kRect.
    const RECT bounds{0, 0, 60, 60};
    DrawPictureInRect(picture.Get(), kPictureAlignCenter, kPictureSizeEnsureFullView, m_dc, &kRect,
                      RGB(255, 0, 255), kPictureBackOpaque, false, &bounds);
    // Number 14 is the row "small full view centre". Two later tests use it as well, so a row
    // added before it would shift all three.
    CheckDrawing(m_canvas, image, kRect, kPictureCases[14], kBack);
}

TEST_F(Pictures, BackgroundKeepsTheContextClipRegion)
{
    const QImage image = Quadrants(20, 10);
    ComPtr<IPicture> picture = CreatePictureFromImage(image);
    // The clip ends at x = 30, through the middle of both the rectangle and the picture, so each
    // of them has a visible and a hidden half to test.
    IntersectClipRect(m_dc, 0, 0, 30, 60);
    DrawPictureInRect(picture.Get(), kPictureAlignCenter, kPictureSizeEnsureFullView, m_dc, &kRect,
                      RGB(255, 0, 255), kPictureBackOpaque, false, nullptr);
    EXPECT_EQ(m_canvas.pixel(12, 12), kBack);
    // The picture lies at (20, 25)-(40, 35), so (25, 27) is in its red quarter.
    EXPECT_EQ(m_canvas.pixel(25, 27), kRed);
    EXPECT_EQ(m_canvas.pixel(35, 12), kCanvas);  // clipped away
    EXPECT_EQ(m_canvas.pixel(35, 27), kCanvas);
    // The context's clip is the same afterwards.
    RECT box;
    // A clip left changed by the background painting would restrict whatever the caller draws
    // next.
    GetClipBox(m_dc, &box);
    // The extra parentheses keep the macro from splitting the braces at their commas.
    EXPECT_EQ(box, (RECT{0, 0, 30, 60}));
}

TEST_F(Pictures, MissingPictureOnlyPaintsTheBackground)
{
    // With no picture and no opaque style there is nothing to paint, so the canvas stays as it
    // was.
    DrawPictureInRect(nullptr, kPictureAlignCenter, kPictureSizeZoom, m_dc, &kRect, RGB(255, 0, 255), 0, false,
                      nullptr);
    EXPECT_EQ(m_canvas.pixel(30, 30), kCanvas);
    DrawPictureInRect(nullptr, kPictureAlignCenter, kPictureSizeZoom, m_dc, &kRect, RGB(255, 0, 255),
                      kPictureBackOpaque, false, nullptr);
    // An empty destination makes CheckDrawing expect background in all of kRect. The size of 1 x 1
    // is a filler, since no picture pixel is looked up.
    const Expectation none{"none", 1, 1, 0, 0, {0, 0, 0, 0}, {0, 0, 1, 1}};
    CheckDrawing(m_canvas, QImage(), kRect, none, kBack);
    // An empty picture object has no size: background only, no division by zero.
    m_canvas.fill(kCanvas);
    ComPtr<IPicture> empty(new COlePicture());
    DrawPictureInRect(empty.Get(), kPictureAlignCenter, kPictureSizeZoom, m_dc, &kRect, RGB(255, 0, 255),
                      kPictureBackOpaque, false, nullptr);
    CheckDrawing(m_canvas, QImage(), kRect, none, kBack);
    // No context or rectangle: nothing at all.
    DrawPictureInRect(nullptr, 1, 1, nullptr, &kRect, 0, 1, false, nullptr);
    // Nothing is compared after these two calls; the test only needs them to return.
    DrawPictureInRect(nullptr, 1, 1, m_dc, nullptr, 0, 1, false, nullptr);
}

TEST_F(Pictures, OffscreenDrawingLetsWhitePartsShowTheBackground)
{
    // The off-screen way combines picture and canvas with a bitwise AND, so the canvas needs a
    // colour that leaves different results for white and blue.
    m_canvas.fill(kYellow);
    // Needs an alpha channel, because the lower right quarter is fully transparent.
    QImage image(20, 20, QImage::Format_ARGB32);
    image.fill(Qt::white);
    for (int y = 0; y < 20; ++y)
        for (int x = 10; x < 20; ++x)
            image.setPixel(x, y, y < 10 ? kBlue : 0x00000000);  // right half: blue over transparent
    ComPtr<IPicture> picture = CreatePictureFromImage(image);
    const RECT r{10, 10, 30, 30};
    // The picture is exactly as big as the rectangle, so nothing is scaled and the pixels can be
    // compared exactly.
    DrawPictureInRect(picture.Get(), kPictureAlignTopLeft, kPictureSizeClip, m_dc, &r, 0, 0, true, nullptr);
    // White has all bits set, so the AND leaves the canvas colour alone.
    EXPECT_EQ(m_canvas.pixel(14, 14), kYellow);  // white AND yellow
    // Blue 0000FF and yellow FFFF00 have no bit in common, which gives black.
    EXPECT_EQ(m_canvas.pixel(25, 14), 0xFF000000u);  // blue AND yellow
    // Transparent pixels act like white here, although their stored colour is black.
    EXPECT_EQ(m_canvas.pixel(25, 25), kYellow);  // transparent part of the picture
    EXPECT_EQ(m_canvas.pixel(5, 5), kYellow);
}

// --- bitmaps -----------------------------------------------------------------

TEST_F(Pictures, BitmapsByEverySizeModeAndAlignment)
{
    const QImage image = Quadrants(100, 50);
    // The test owns this handle and deletes it at the end; the drawing calls only borrow it.
    HBITMAP bitmap = CreateBitmapFromImage(image);
    // Clip keeps the top-left part whatever the alignment; the rest places like pictures.
    const Expectation cases[] = {
        {"clip top-left", 100, 50, kPictureAlignTopLeft, kPictureSizeClip, {10, 10, 50, 50}, {0, 0, 40, 40}},
        {"clip bottom-right", 100, 50, kPictureAlignBottomRight, kPictureSizeClip, {10, 10, 50, 50}, {0, 0, 40, 40}},
        {"zoom centre", 100, 50, kPictureAlignCenter, kPictureSizeZoom, {10, 20, 50, 40}, {0, 0, 100, 50}},
        {"zoom top-right", 100, 50, kPictureAlignTopRight, kPictureSizeZoom, {10, 10, 50, 30}, {0, 0, 100, 50}},
        {"stretch", 100, 50, kPictureAlignTopLeft, kPictureSizeStretch, {10, 10, 50, 50}, {0, 0, 100, 50}},
        {"full view as zoom, bottom-left", 100, 50, kPictureAlignBottomLeft, kPictureSizeEnsureFullView,
         {10, 30, 50, 50}, {0, 0, 100, 50}},
    };
    for (const Expectation& e : cases) {
        for (int backStyle : {0, kPictureBackOpaque}) {
            m_canvas.fill(kCanvas);
            DrawBitmapInRect(bitmap, e.alignment, e.sizeMode, m_dc, &kRect, RGB(255, 0, 255), backStyle, false);
            // The last argument is off, so the bitmap is copied whole, without leaving out a key
            // colour.
            CheckDrawing(m_canvas, image, kRect, e, backStyle == kPictureBackOpaque ? kBack : kCanvas);
        }
    }
    // A small bitmap at its own size, centred, background around it.
    const QImage small = Quadrants(20, 10);
    // Needs a handle of its own, because the size of the bitmap decides whether the full view mode
    // shrinks it.
    HBITMAP smallBitmap = CreateBitmapFromImage(small);
    m_canvas.fill(kCanvas);
    DrawBitmapInRect(smallBitmap, kPictureAlignCenter, kPictureSizeEnsureFullView, m_dc, &kRect, RGB(255, 0, 255),
                     kPictureBackOpaque, false);
    CheckDrawing(m_canvas, small, kRect, kPictureCases[14], kBack);
    // No bitmap: the background only.
    m_canvas.fill(kCanvas);
    DrawBitmapInRect(nullptr, kPictureAlignCenter, kPictureSizeZoom, m_dc, &kRect, RGB(255, 0, 255),
                     kPictureBackOpaque, false);
    CheckDrawing(m_canvas, QImage(), kRect, {"none", 1, 1, 0, 0, {0, 0, 0, 0}, {0, 0, 1, 1}}, kBack);
    DeleteObject(smallBitmap);
    DeleteObject(bitmap);
}

// 20 x 10 magenta with a red block at (5, 2)-(15, 8); magenta is the key.
QImage KeyedImage()
{
    // The block is not in the middle of a quarter and touches no border, so both a wrong offset
    // and a wrong scale move its edges.
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(kBack);
    for (int y = 2; y < 8; ++y)
        for (int x = 5; x < 15; ++x)
            image.setPixel(x, y, kRed);
    return image;
}

TEST_F(Pictures, TransparentBitmapsLeaveTheKeyColourOut)
{
    HBITMAP bitmap = CreateBitmapFromImage(KeyedImage());
    // Stretched to 40 x 20 in the middle: the block doubles, the key never shows.
    DrawBitmapInRect(bitmap, kPictureAlignCenter, kPictureSizeZoom, m_dc, &kRect, 0, 0, true);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x) {
            // Zoom doubles the bitmap to 40 x 20 at (10, 20). The block's x range 5 to 15 becomes
            // 10 + 10 = 20 to 40, and its y range 2 to 8 becomes 20 + 4 = 24 to 36.
            const bool block = x >= 20 && x < 40 && y >= 24 && y < 36;
            // Compared exactly: a blend of red and magenta along the block's edge would be neither
            // the key nor red, and would leave a coloured rim.
            ASSERT_EQ(m_canvas.pixel(x, y), block ? kRed : kCanvas) << x << "," << y;
        }
    // Clip cuts the bitmap to its top-left part instead of squeezing it.
    m_canvas.fill(kCanvas);
    // Only 10 x 5 pixels, smaller than the bitmap. The part of the block that fits is x 5 to 10
    // and y 2 to 5, which lands at (15, 12)-(20, 15).
    const RECT narrow{10, 10, 20, 15};
    DrawBitmapInRect(bitmap, kPictureAlignCenter, kPictureSizeClip, m_dc, &narrow, 0, 0, true);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) {
            const bool block = x >= 15 && x < 20 && y >= 12 && y < 15;
            ASSERT_EQ(m_canvas.pixel(x, y), block ? kRed : kCanvas) << x << "," << y;
        }
    // The whole bitmap with TransparentBlitBitmap, at its own size.
    m_canvas.fill(kCanvas);
    EXPECT_TRUE(TransparentBlitBitmap(m_dc, 0, 0, 20, 10, bitmap));
    EXPECT_EQ(m_canvas.pixel(0, 0), kCanvas);
    EXPECT_EQ(m_canvas.pixel(5, 2), kRed);
    // The block ends before x = 15, so this is the first key pixel to its right.
    EXPECT_EQ(m_canvas.pixel(15, 2), kCanvas);
    // A missing bitmap is reported by the return value and not drawn.
    EXPECT_FALSE(TransparentBlitBitmap(m_dc, 0, 0, 20, 10, nullptr));
    DeleteObject(bitmap);
}

TEST_F(Pictures, TransparentBlitThroughTheMask)
{
    QImage sourceImage = KeyedImage();
    // One more pixel that is not the key, in the bottom left corner. It shows up in the wrong
    // place if the mask or the picture is turned upside down.
    sourceImage.setPixel(0, 9, kBlue);
    HDC source = CreateImageDC(&sourceImage);
    // Two unusual colours, so that the checks after the blit can tell that the call has changed
    // them.
    SetBkColor(m_dc, RGB(1, 2, 3));
    SetTextColor(m_dc, RGB(4, 5, 6));
    struct Case {
        const char* name;
        int width, height;
    };
    for (const Case c : {Case{"same size", 20, 10}, Case{"stretched", 40, 20}}) {
        m_canvas.fill(kCanvas);
        // Here the caller names the key colour, unlike in the bitmap calls above.
        ASSERT_TRUE(TransparentBlit(m_dc, 5, 5, c.width, c.height, source, 0, 0, 20, 10, RGB(255, 0, 255)));
        // Whole factors, 1 and then 2, so each canvas pixel belongs to exactly one source pixel.
        const int fx = c.width / 20, fy = c.height / 10;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 60; ++x) {
                QRgb want = kCanvas;
                // Can be outside the source for pixels beyond the target; the range test below
                // comes first in its condition, so no such pixel is read.
                const int sx = (x - 5) / fx, sy = (y - 5) / fy;
                if (x >= 5 && y >= 5 && x < 5 + c.width && y < 5 + c.height && sourceImage.pixel(sx, sy) != kBack)
                    want = sourceImage.pixel(sx, sy);
                ASSERT_EQ(m_canvas.pixel(x, y), want) << c.name << " " << x << "," << y;
            }
        // The blit leaves white and black behind instead of the colours set before. A caller that
        // needs its own text or background colour has to set it again.
        EXPECT_EQ(GetBkColor(m_dc), RGB(255, 255, 255));
        EXPECT_EQ(GetTextColor(m_dc), RGB(0, 0, 0));
    }
    // An empty target and a missing source are both refused with false.
    EXPECT_FALSE(TransparentBlit(m_dc, 0, 0, 0, 10, source, 0, 0, 20, 10, 0));
    EXPECT_FALSE(TransparentBlit(m_dc, 0, 0, 10, 10, nullptr, 0, 0, 20, 10, 0));
    // Frees the context before sourceImage goes out of scope.
    DeleteDC(source);
}

// --- loading -----------------------------------------------------------------

TEST(PictureLoading, FromStreamAndMemory)
{
    ComPtr<IPicture> picture;
    // No stream is a success without a picture, so S_OK alone does not mean there is one. A
    // missing place for the result, in contrast, is an error.
    EXPECT_EQ(LoadPictureFromStream(picture.ReleaseAndGetAddressOf(), nullptr), S_OK);
    EXPECT_FALSE(picture);
    EXPECT_EQ(LoadPictureFromStream(nullptr, nullptr), E_POINTER);

    const QByteArray png = PngOf(Quadrants(100, 50));
    ComPtr<IStream> stream;
    ASSERT_EQ(CreateStreamOnHGlobal(png, stream.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_EQ(LoadPictureFromStream(picture.ReleaseAndGetAddressOf(), stream.Get()), S_OK);
    ASSERT_TRUE(picture);
    LONG width = 0, height = 0;
    picture->get_Width(&width);
    picture->get_Height(&height);
    // Picture sizes are in HIMETRIC, so the pixel sizes have to be converted before they are
    // compared.
    EXPECT_EQ(width, PixelsToHimetric(100));
    EXPECT_EQ(height, PixelsToHimetric(50));

    ASSERT_EQ(LoadPictureFromMemory(picture.ReleaseAndGetAddressOf(), png.constData(), size_t(png.size())), S_OK);
    ASSERT_TRUE(picture);
    // Bad data: a failure code and no picture.
    const struct {
        const char* name;
        // The first 40 bytes of a PNG hold the 8 byte signature and the 25 byte header chunk, and
        // break off in the next chunk. The file therefore looks valid until the image data is
        // needed.
        QByteArray bytes;
    } bad[] = {{"text", "this is no picture"}, {"empty", QByteArray()}, {"cut PNG", png.left(40)}};
    for (const auto& b : bad) {
        // ReleaseAndGetAddressOf drops the picture of the round before, so the check that follows
        // can only find one which this call has stored.
        EXPECT_TRUE(FAILED(LoadPictureFromMemory(picture.ReleaseAndGetAddressOf(), b.bytes.constData(),
                                                 size_t(b.bytes.size()))))
            << b.name;
        EXPECT_FALSE(picture) << b.name;
    }
    EXPECT_EQ(LoadPictureFromMemory(picture.ReleaseAndGetAddressOf(), nullptr, 10), E_POINTER);
    EXPECT_EQ(LoadPictureFromMemory(nullptr, png.constData(), size_t(png.size())), E_POINTER);
}

TEST(PictureLoading, FromFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Returns the full path. The file is closed when the lambda ends, so its bytes are on disk
    // before a loader opens it.
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    const QString good = write(QStringLiteral("good.png"), PngOf(Quadrants(20, 10)));
    ComPtr<IPicture> picture;
    ASSERT_TRUE(LoadPictureFromFile(picture.ReleaseAndGetAddressOf(), good));
    ASSERT_TRUE(picture);
    LONG width = 0;
    picture->get_Width(&width);
    EXPECT_EQ(width, PixelsToHimetric(20));

    // A picture followed by more than the cap allows (a sparse file) is not read.
    const QString huge = write(QStringLiteral("huge.png"), PngOf(Quadrants(20, 10)));
    // One byte over the limit, the smallest size that must fail. The file still starts with a
    // whole PNG, so the refusal comes from its size and not from its content.
    QFile(huge).resize(kMaxPictureFileBytes + 1);

    const struct {
        const char* name;
        QString path;
    } failing[] = {
        {"missing", dir.filePath(QStringLiteral("missing.png"))},
        {"over the size cap", huge},
        {"empty", write(QStringLiteral("empty.png"), QByteArray())},
        {"not a picture", write(QStringLiteral("text.png"), "plain text, not a picture")},
        {"a folder", dir.path()},
        {"no name", QString()},
    };
    // Each way to fail has to look the same to the caller: false, and no picture stored. On the
    // first round picture still holds the one loaded from good.png, which is let go before the
    // call.
    for (const auto& f : failing) {
        EXPECT_FALSE(LoadPictureFromFile(picture.ReleaseAndGetAddressOf(), f.path)) << f.name;
        EXPECT_FALSE(picture) << f.name;
    }
    EXPECT_FALSE(LoadPictureFromFile(nullptr, good));
}

TEST(PictureLoading, HolderLoadsOnFirstUse)
{
    // Neither a missing holder nor one without picture and data is an error; both just give null.
    EXPECT_EQ(GetHolderPicture(nullptr), nullptr);
    PictureHolder empty;
    EXPECT_EQ(GetHolderPicture(&empty), nullptr);

    PictureHolder holder;
    holder.data = PngOf(Quadrants(20, 10));
    // The pointer returned is the one the holder keeps in its own picture member, so it is good
    // for as long as the holder keeps that picture.
    IPicture* first = GetHolderPicture(&holder);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(holder.picture.Get(), first);
    EXPECT_EQ(GetHolderPicture(&holder), first);  // loaded once

    PictureHolder bad;
    // Bytes that cannot be read give null and leave the holder's picture empty.
    bad.data = QByteArray("garbage bytes");
    EXPECT_EQ(GetHolderPicture(&bad), nullptr);
    EXPECT_FALSE(bad.picture);

    PictureHolder given;
    // A picture already in the holder wins, and the data is not looked at, not even when it could
    // not be loaded.
    given.picture = CreatePictureFromImage(Quadrants(4, 4));
    given.data = QByteArray("ignored while a picture is there");
    EXPECT_EQ(GetHolderPicture(&given), given.picture.Get());
}

TEST(PictureHooks, TheDrawDeviceDrawsHolderPictures)
{
    // The draw device reaches these functions through a table of pointers. They have to be in it
    // already, since this test does not put them there.
    const PictureDrawHooks& hooks = DrawDeviceHooks();
    EXPECT_EQ(hooks.getHolderPicture, &GetHolderPicture);
    EXPECT_EQ(hooks.drawPictureInRect, &DrawPictureInRect);
    EXPECT_EQ(hooks.renderRichText, &RenderRichText);

    QImage canvas(60, 60, QImage::Format_RGB32);
    canvas.fill(kCanvas);
    HDC dc = CreateImageDC(&canvas);
    CDCDevice device;
    device.SetDC(dc);
    // The origin is subtracted from the coordinates: 5 - (-5) = 10, so the rectangle below lands
    // exactly on kRect.
    device.SetOrigin(-5, -5);
    PictureHolder holder;
    holder.data = PngOf(Quadrants(20, 10));
    const RECT r{5, 5, 45, 45};  // (10, 10)-(50, 50) after the origin offset
    // The holder has only raw bytes at this point, so this one call goes through both hooks: it
    // loads the picture and then draws it.
    device.DrawPicture(&holder, kPictureAlignCenter, kPictureSizeEnsureFullView, &r, RGB(255, 0, 255),
                       kPictureBackOpaque, false, nullptr);
    CheckDrawing(canvas, Quadrants(20, 10), kRect, kPictureCases[14], kBack);
    // Takes the context away from the device before it is deleted, so the device is not left with
    // a dead handle.
    device.SetDC(nullptr);
    DeleteDC(dc);
}

} // namespace
