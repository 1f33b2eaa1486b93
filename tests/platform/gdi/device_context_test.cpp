/*
 * Draws into small images through the GDI calls and reads single pixels back, so that edges,
 * mapping, clipping and raster operations are fixed to the pixel. Most tests wrap a white QImage
 * in a CImageDC, draw through the context and look at the image itself. Others put a context over
 * a QPainter, or copy between memory contexts with bitmaps selected into them. The tests put the
 * old objects back into a context before they delete their own, because DeleteObject refuses an
 * object that a context still holds.
 */
#include "gdi_test_support.h"

#include <gtest/gtest.h>

#include <QPainter>

using namespace KXPlatform;
using namespace KXGdiTest;

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;

TEST(GdiDC, SaveAndRestoreBringBackObjectsModesAndMapping)
{
    QImage image = WhiteImage();
    CImageDC dc(image);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    SetTextColor(dc, RGB(1, 2, 3));
    // SaveDC returns the depth of the saved stack, counted from 1. This level is taken before the
    // red brush is selected, and the assertions at the end depend on that.
    const int level = SaveDC(dc);
    EXPECT_EQ(level, 1);
    HBRUSH old = SelectObject(dc, red);
    SetTextColor(dc, RGB(9, 9, 9));
    SetROP2(dc, R2_XORPEN);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 2, 2, nullptr);
    IntersectClipRect(dc, 0, 0, 5, 5);
    EXPECT_EQ(SaveDC(dc), 2);
    SetBkMode(dc, TRANSPARENT);
    // A negative number counts back from the newest saved state and a positive one names a level.
    // Here -1 takes off level 2, so only the background mode goes back and the red brush stays
    // selected.
    EXPECT_TRUE(RestoreDC(dc, -1));
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    EXPECT_FALSE(DeleteObject(red)) << "the current state still holds the brush";
    // Level 1 remembers the old brush, so restoring it lets go of the red one, and the
    // DeleteObject at the end can succeed.
    EXPECT_TRUE(RestoreDC(dc, level));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), ToGdiObj(old));
    EXPECT_EQ(GetTextColor(dc), RGB(1, 2, 3));
    EXPECT_EQ(GetROP2(dc), R2_COPYPEN);
    EXPECT_EQ(GetMapMode(dc), MM_TEXT);
    RECT clip;
    // The clip was narrowed after level 1 was saved, so the box is the whole surface again.
    EXPECT_EQ(GetClipBox(dc, &clip), SIMPLEREGION);
    EXPECT_EQ(clip, (RECT{0, 0, 100, 100}));
    EXPECT_FALSE(RestoreDC(dc, -1)) << "nothing is saved any more";
    EXPECT_FALSE(RestoreDC(dc, 0));
    EXPECT_TRUE(DeleteObject(red));
}

TEST(GdiDC, FillRectLeavesRightAndBottomOutAndRectangleFollowsItsPen)
{
    QImage image = WhiteImage(40, 40);
    CImageDC dc(image);
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    const RECT r{2, 3, 10, 8};
    FillRect(dc, &r, blue);
    // The rectangle 2,3 to 10,8 covers columns 2 to 9 and rows 3 to 7.
    EXPECT_EQ(At(image, 2, 3), RGB(0, 0, 255));
    EXPECT_EQ(At(image, 9, 7), RGB(0, 0, 255));
    EXPECT_EQ(At(image, 10, 7), kWhite);
    EXPECT_EQ(At(image, 9, 8), kWhite);
    // A system colour index + 1 stands for its brush.
    const RECT s{30, 30, 32, 32};
    FillRect(dc, &s, reinterpret_cast<HBRUSH>(uintptr_t(COLOR_HIGHLIGHT + 1)));
    EXPECT_EQ(At(image, 30, 30), GetSysColor(COLOR_HIGHLIGHT));

    HBRUSH oldBrush = SelectObject(dc, blue);
    // With a pen the outline lies on columns 12 and 19 and rows 12 and 17, and the brush fills
    // what is inside it.
    Rectangle(dc, 12, 12, 20, 18);
    EXPECT_EQ(At(image, 12, 12), 0u);           // black pen outline
    EXPECT_EQ(At(image, 19, 17), 0u);
    EXPECT_EQ(At(image, 20, 17), kWhite);
    EXPECT_EQ(At(image, 13, 13), RGB(0, 0, 255));
    // Without a pen the fill is one pixel smaller on the right and bottom.
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    // An outline would have reached column 27. Without one the fill ends at 26.
    Rectangle(dc, 22, 22, 28, 28);
    EXPECT_EQ(At(image, 22, 22), RGB(0, 0, 255));
    EXPECT_EQ(At(image, 26, 26), RGB(0, 0, 255));
    EXPECT_EQ(At(image, 27, 27), kWhite);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(blue);
}

TEST(GdiDC, LinesLeaveTheirLastPixelOutAndFollowTheCurrentPosition)
{
    QImage image = WhiteImage(20, 20);
    CImageDC dc(image);
    POINT previous{-1, -1};
    MoveToEx(dc, 2, 5, &previous);
    EXPECT_EQ(previous, (POINT{0, 0}));
    LineTo(dc, 8, 5);
    for (int x = 2; x < 8; ++x)
        EXPECT_EQ(At(image, x, 5), 0u) << x;
    EXPECT_EQ(At(image, 8, 5), kWhite);
    POINT cur;
    GetCurrentPositionEx(dc, &cur);
    // The position moves to the end point although that pixel was left out. The next LineTo starts
    // by drawing it, so joined lines touch a shared corner once, which matters in the xor modes.
    EXPECT_EQ(cur, (POINT{8, 5}));
}

TEST(GdiDC, NotXorDrawingTwiceRestoresThePixels)
{
    QImage image = WhiteImage(60, 60);
    {
        // The painter lives only in this block, so it has let go of the image before the context
        // draws on it.
        QPainter p(&image);
        p.fillRect(10, 10, 30, 30, QColor(200, 40, 90));
    }
    const QImage before = image.copy();
    CImageDC dc(image);
    // This mode writes the inverse of pen xor destination. Over white, 0x40 xor 0xFF is 0xBF, and
    // its inverse is 0x40, the pen colour. Applying it a second time gives the old value back.
    SetROP2(dc, R2_NOTXORPEN);
    HPEN pen = CreatePen(PS_SOLID, 2, RGB(64, 64, 64));
    HPEN oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    // The fifth point repeats the first to close the frame. The vertical line crosses the frame
    // and changes those pixels twice in one pass, but the second pass repeats the same calls, so
    // the total stays even.
    const POINT frame[5] = {{5, 5}, {50, 5}, {50, 45}, {5, 45}, {5, 5}};
    Polyline(dc, frame, 5);
    MoveToEx(dc, 20, 0, nullptr);
    LineTo(dc, 20, 59);
    // Makes sure that something was drawn, since the comparison after the second pass would also
    // hold if nothing had been.
    EXPECT_NE(image, before);
    // Not-xor with a grey pen over white gives the pen colour.
    EXPECT_EQ(At(image, 20, 2), RGB(64, 64, 64));
    Polyline(dc, frame, 5);
    MoveToEx(dc, 20, 0, nullptr);
    LineTo(dc, 20, 59);
    EXPECT_EQ(image, before);

    SelectObject(dc, GetStockObject(BLACK_PEN));
    // R2_NOT inverts the destination whatever the pen colour is. The null brush is still selected,
    // so only the outline is touched.
    SetROP2(dc, R2_NOT);
    Rectangle(dc, 0, 0, 30, 30);
    Rectangle(dc, 0, 0, 30, 30);
    EXPECT_EQ(image, before);
    SetROP2(dc, R2_XORPEN);
    Ellipse(dc, 3, 3, 50, 40);
    Ellipse(dc, 3, 3, 50, 40);
    EXPECT_EQ(image, before);
    // R2_NOP leaves the destination alone, so a single call is enough here.
    SetROP2(dc, R2_NOP);
    Rectangle(dc, 0, 0, 60, 60);
    EXPECT_EQ(image, before);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}

TEST(GdiDC, FocusRectAndInvertRectEraseThemselves)
{
    QImage image = WhiteImage(30, 30);
    const QImage before = image.copy();
    CImageDC dc(image);
    const RECT r{2, 2, 20, 12};
    // The border is drawn by xor, so the same call with the same rectangle removes it again.
    DrawFocusRect(dc, &r);
    EXPECT_EQ(At(image, 2, 2), 0u);
    EXPECT_EQ(At(image, 3, 2), kWhite) << "every other pixel";
    EXPECT_EQ(At(image, 5, 5), kWhite) << "the inside stays";
    DrawFocusRect(dc, &r);
    EXPECT_EQ(image, before);
    InvertRect(dc, &r);
    EXPECT_EQ(At(image, 10, 10), 0u);
    InvertRect(dc, &r);
    EXPECT_EQ(image, before);
}

TEST(GdiDC, AnisotropicMappingScalesAndMovesDrawing)
{
    QImage image = WhiteImage(100, 100);
    CImageDC dc(image);
    EXPECT_EQ(SetMapMode(dc, MM_ANISOTROPIC), MM_TEXT);
    SetWindowExtEx(dc, 800, 800, nullptr);
    SetViewportExtEx(dc, 100, 100, nullptr);
    SetWindowOrgEx(dc, 80, 0, nullptr);
    SetViewportOrgEx(dc, 5, 5, nullptr);
    // Device x is (x - 80) * 100 / 800 + 5, so 160 becomes 15. For y the window origin is 0, so
    // 400 becomes 400 / 8 + 5 = 55.
    POINT pts[2] = {{80, 0}, {160, 400}};
    LPtoDP(dc, pts, 2);
    EXPECT_EQ(pts[0], (POINT{5, 5}));
    EXPECT_EQ(pts[1], (POINT{15, 55}));
    DPtoLP(dc, pts, 2);
    EXPECT_EQ(pts[1], (POINT{160, 400}));
    HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    const RECT r{160, 80, 240, 160};  // device 15,15 to 25,25
    FillRect(dc, &r, green);
    EXPECT_EQ(At(image, 15, 15), RGB(0, 255, 0));
    EXPECT_EQ(At(image, 24, 24), RGB(0, 255, 0));
    EXPECT_EQ(At(image, 25, 25), kWhite);
    EXPECT_EQ(At(image, 14, 15), kWhite);
    EXPECT_EQ(GetDCTransform(dc).map(QPointF(160, 80)), QPointF(15, 15));
    // Zero extents are refused; other modes ignore the extents.
    EXPECT_FALSE(SetWindowExtEx(dc, 0, 5, nullptr));
    SetMapMode(dc, MM_TEXT);
    // In MM_TEXT the call reports success but changes nothing, and the extents stay at 1 by 1.
    EXPECT_TRUE(SetWindowExtEx(dc, 3, 3, nullptr));
    SIZE ext;
    GetWindowExtEx(dc, &ext);
    EXPECT_EQ(ext, (SIZE{1, 1}));
    // Isotropic mapping keeps the units square.
    SetMapMode(dc, MM_ISOTROPIC);
    SetWindowExtEx(dc, 100, 100, nullptr);
    // The window extents are set first because the viewport is fitted to them. The window is
    // square, so a viewport of 50 by 200 is cut down to 50 by 50.
    SetViewportExtEx(dc, 50, 200, nullptr);
    GetViewportExtEx(dc, &ext);
    EXPECT_EQ(ext, (SIZE{50, 50}));
    DeleteObject(green);
}

TEST(GdiDC, ClippingByRectanglesAndRegions)
{
    QImage image = WhiteImage(50, 50);
    CImageDC dc(image);
    HBRUSH black = reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    EXPECT_EQ(IntersectClipRect(dc, 10, 10, 30, 30), SIMPLEREGION);
    // Taking a hole out of the rectangle leaves more than one rectangle, hence COMPLEXREGION.
    // GetClipBox still gives the outer bounds, with the hole inside them.
    EXPECT_EQ(ExcludeClipRect(dc, 15, 15, 20, 20), COMPLEXREGION);
    RECT box;
    EXPECT_EQ(GetClipBox(dc, &box), COMPLEXREGION);
    EXPECT_EQ(box, (RECT{10, 10, 30, 30}));
    const RECT all{0, 0, 50, 50};
    FillRect(dc, &all, black);
    EXPECT_EQ(At(image, 9, 9), kWhite);
    EXPECT_EQ(At(image, 10, 10), 0u);
    EXPECT_EQ(At(image, 17, 17), kWhite);
    EXPECT_EQ(At(image, 29, 29), 0u);
    EXPECT_EQ(At(image, 30, 29), kWhite);
    EXPECT_FALSE(PtVisible(dc, 17, 17));
    EXPECT_TRUE(PtVisible(dc, 11, 11));
    // GetClipRgn fills a region that already exists, so an empty one is made first. It returns 1
    // when a clip is set and 0 when there is none.
    HRGN saved = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetClipRgn(dc, saved), 1);
    SelectClipRgn(dc, nullptr);
    EXPECT_EQ(GetClipRgn(dc, saved), 0);
    HRGN region = CreateRectRgn(40, 40, 45, 45);
    SelectClipRgn(dc, region);
    DeleteObject(region);  // the context keeps a copy
    FillRect(dc, &all, reinterpret_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    EXPECT_EQ(At(image, 42, 42), RGB(128, 128, 128));
    // This black comes from the first fill. The second covered the same rectangle but was held to
    // the new clip.
    EXPECT_EQ(At(image, 11, 11), 0u);
    EXPECT_EQ(GetPixel(dc, 42, 42), RGB(128, 128, 128));
    EXPECT_EQ(GetPixel(dc, 11, 11), CLR_INVALID) << "clipped away";
    EXPECT_EQ(SetPixel(dc, 41, 41, RGB(1, 2, 3)), RGB(1, 2, 3));
    EXPECT_EQ(SetPixel(dc, 1, 1, RGB(1, 2, 3)), CLR_INVALID);
    // Many pixels at once keep to the same clip.
    const POINT dots[] = {{40, 44}, {44, 40}, {45, 44}, {1, 1}, {43, 39}};
    // The return value counts the pixels drawn. The region covers 40 to 44 both ways, so the first
    // two points lie inside, while 45 is past its right edge, 39 is above it, and 1,1 is far
    // outside.
    EXPECT_EQ(SetPixels(dc, dots, int(std::size(dots)), RGB(4, 5, 6)), 2);
    EXPECT_EQ(At(image, 40, 44), RGB(4, 5, 6));
    EXPECT_EQ(At(image, 44, 40), RGB(4, 5, 6));
    EXPECT_EQ(At(image, 45, 44), kWhite);
    EXPECT_EQ(At(image, 43, 39), kWhite);
    EXPECT_EQ(At(image, 1, 1), kWhite);
    DeleteObject(saved);
}

TEST(GdiDC, PainterContextDrawsInThePaintersCoordinatesAndRestoresIt)
{
    QImage image = WhiteImage(40, 40);
    QPainter painter(&image);
    painter.translate(10, 10);
    // The clip is given after the translation, so it covers device pixels 10 to 19 in both
    // directions.
    painter.setClipRect(0, 0, 10, 10);
    {
        // The context borrows the painter and must be gone before the painter is used directly
        // again. The block ends its life before the transform is checked.
        CPainterDC dc(painter);
        SetTextColor(dc, RGB(1, 1, 1));
        const RECT r{0, 0, 40, 40};
        FillRect(dc, &r, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        RECT box;
        GetClipBox(dc, &box);
        EXPECT_EQ(box, (RECT{0, 0, 10, 10}));
        // Reading follows the painter's coordinates as well: 5,5 is the image pixel 15,15.
        EXPECT_EQ(GetPixel(dc, 5, 5), 0u);
    }
    EXPECT_EQ(painter.transform().dx(), 10);
    painter.end();
    EXPECT_EQ(At(image, 10, 10), 0u);
    EXPECT_EQ(At(image, 19, 19), 0u);
    EXPECT_EQ(At(image, 20, 20), kWhite);
    EXPECT_EQ(At(image, 9, 9), kWhite);
}

TEST(GdiDC, GradientFillReachesTheCornerColours)
{
    QImage image = WhiteImage(64, 32);
    CImageDC dc(image);
    TRIVERTEX v[2];
    // The channels of a TRIVERTEX have 16 bits with the 8-bit value in the high byte, so 0xFF00 is
    // 255.
    v[0] = TRIVERTEX{0, 0, 0xFF00, 0x0000, 0x0000, 0};
    v[1] = TRIVERTEX{64, 32, 0x0000, 0x0000, 0xFF00, 0};
    // The mesh holds indices into v, not coordinates. The index 2 used further down lies past its
    // two entries and must be refused.
    GRADIENT_RECT mesh{0, 1};
    ASSERT_TRUE(GradientFill(dc, v, 2, &mesh, 1, GRADIENT_FILL_RECT_H));
    EXPECT_EQ(At(image, 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(At(image, 0, 31), RGB(255, 0, 0));
    EXPECT_EQ(At(image, 63, 31), RGB(0, 0, 255));
    const COLORREF middle = At(image, 32, 10);
    // The tolerance leaves room for the rounding of the steps between the two colours.
    EXPECT_NEAR(GetRValue(middle), 127, 5);
    EXPECT_NEAR(GetBValue(middle), 127, 5);
    ASSERT_TRUE(GradientFill(dc, v, 2, &mesh, 1, GRADIENT_FILL_RECT_V));
    // In the vertical mode the colour depends on the row alone, so the right end of the top row is
    // still red.
    EXPECT_EQ(At(image, 63, 0), RGB(255, 0, 0));
    EXPECT_EQ(At(image, 0, 31), RGB(0, 0, 255));
    GRADIENT_RECT bad{0, 2};
    EXPECT_FALSE(GradientFill(dc, v, 2, &bad, 1, GRADIENT_FILL_RECT_H));
}

TEST(GdiDC, DrawEdgeUsesTheSystemColours)
{
    QImage image = WhiteImage(20, 20);
    CImageDC dc(image);
    RECT r{0, 0, 10, 10};
    // The raised edge is two rings of one pixel, each light at the top and left and dark at the
    // bottom and right. BF_MIDDLE fills the inside, and BF_ADJUST shrinks r past both rings, from
    // 0..10 to 2..8.
    DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_ADJUST);
    EXPECT_EQ(At(image, 0, 0), GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(At(image, 9, 9), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(At(image, 0, 9), GetSysColor(COLOR_3DDKSHADOW)) << "bottom-left belongs to the bottom edge";
    EXPECT_EQ(At(image, 1, 1), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(At(image, 8, 8), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(At(image, 5, 5), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(r, (RECT{2, 2, 8, 8}));
}

TEST(GdiBlit, MaskedCopyThroughMonochromeBitmaps)
{
    // Source: red square with a magenta (transparent) frame.
    QImage source(8, 8, QImage::Format_RGB32);
    source.fill(QColor(255, 0, 255));
    // The temporary painter ends with this statement, so the picture is finished before the bitmap
    // is made from it.
    QPainter(&source).fillRect(2, 2, 4, 4, Qt::red);
    HBITMAP colour = CreateBitmapFromImage(source);
    HDC src = CreateCompatibleDC(nullptr);
    HBITMAP oldSrc = SelectObject(src, colour);

    // Mask: transparent pixels become white.
    HBITMAP mask = CreateBitmap(8, 8, 1, 1, nullptr);
    HDC maskDC = CreateCompatibleDC(nullptr);
    HBITMAP oldMask = SelectObject(maskDC, mask);
    EXPECT_EQ(GetDeviceCaps(maskDC, BITSPIXEL), 1);
    // When a colour source is copied to a monochrome bitmap, pixels in the source's background
    // colour become white and others black. So the key colour is set on src and not on the mask's
    // context.
    SetBkColor(src, RGB(255, 0, 255));
    ASSERT_TRUE(BitBlt(maskDC, 0, 0, 8, 8, src, 0, 0, SRCCOPY));
    EXPECT_EQ(GetPixel(maskDC, 0, 0), kWhite);
    EXPECT_EQ(GetPixel(maskDC, 3, 3), 0u);
    // A bitmap compatible with a monochrome memory context is monochrome too.
    HBITMAP compatible = CreateCompatibleBitmap(maskDC, 2, 2);
    BITMAP bm;
    GetObject(compatible, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    DeleteObject(compatible);

    // Transparent pixels of the colour bitmap become black.
    SetBkColor(src, 0);
    SetTextColor(src, kWhite);
    BitBlt(src, 0, 0, 8, 8, maskDC, 0, 0, SRCAND);
    EXPECT_EQ(GetPixel(src, 0, 0), 0u);
    EXPECT_EQ(GetPixel(src, 3, 3), RGB(255, 0, 0));

    // Destination: green; opaque pixels black out, then the colour is ORed in.
    QImage destImage = WhiteImage(20, 20);
    destImage.fill(Qt::green);
    CImageDC dest(destImage);
    // The two colours are now the other way round, so the AND keeps the green under transparent
    // pixels and blackens the place of opaque ones. The OR then adds the colour there and nothing
    // elsewhere, because the source was cleared to black outside the red square.
    SetBkColor(dest, kWhite);
    SetTextColor(dest, 0);
    BitBlt(dest, 4, 4, 8, 8, maskDC, 0, 0, SRCAND);
    BitBlt(dest, 4, 4, 8, 8, src, 0, 0, SRCPAINT);
    EXPECT_EQ(At(destImage, 4, 4), RGB(0, 255, 0));
    EXPECT_EQ(At(destImage, 7, 7), RGB(255, 0, 0));
    EXPECT_EQ(At(destImage, 10, 10), RGB(0, 255, 0));

    EXPECT_FALSE(DeleteObject(colour)) << "selected into a memory context";
    HDC other = CreateCompatibleDC(nullptr);
    EXPECT_EQ(SelectObject(other, colour), nullptr) << "a bitmap lives in one context";
    DeleteDC(other);
    // The bitmaps are released from their contexts first, so that both DeleteObject calls below
    // succeed.
    SelectObject(maskDC, oldMask);
    SelectObject(src, oldSrc);
    DeleteDC(maskDC);
    DeleteDC(src);
    EXPECT_TRUE(DeleteObject(mask));
    EXPECT_TRUE(DeleteObject(colour));
}

TEST(GdiBlit, TransparentBltSkipsTheKeyColourAndStretchBltMirrors)
{
    QImage source(4, 2, QImage::Format_RGB32);
    source.fill(Qt::blue);
    source.setPixel(0, 0, qRgb(255, 0, 255));
    source.setPixel(3, 1, qRgb(255, 255, 0));
    HBITMAP bitmap = CreateBitmapFromImage(source);
    HDC src = CreateCompatibleDC(nullptr);
    HBITMAP old = SelectObject(src, bitmap);
    QImage image = WhiteImage(20, 20);
    CImageDC dc(image);
    // The picture is doubled in size. Source pixel 0,0 covers 0 to 1 both ways and is left out as
    // the key colour, and source pixel 3,1 covers columns 6 to 7 and rows 2 to 3.
    ASSERT_TRUE(TransparentBlt(dc, 0, 0, 8, 4, src, 0, 0, 4, 2, RGB(255, 0, 255)));
    EXPECT_EQ(At(image, 0, 0), kWhite);
    EXPECT_EQ(At(image, 1, 1), kWhite);
    EXPECT_EQ(At(image, 2, 0), RGB(0, 0, 255));
    EXPECT_EQ(At(image, 7, 3), RGB(255, 255, 0));
    // Unlike StretchBlt below, TransparentBlt does not mirror and refuses a negative width.
    EXPECT_FALSE(TransparentBlt(dc, 0, 0, -8, 4, src, 0, 0, 4, 2, 0));
    // A negative destination width mirrors the picture.
    ASSERT_TRUE(StretchBlt(dc, 14, 10, -4, 2, src, 0, 0, 4, 2, SRCCOPY));
    // Starting at 14 with a width of -4 covers columns 10 to 13, so source column 0 lands on 13
    // and column 3 on 10.
    EXPECT_EQ(At(image, 13, 10), RGB(255, 0, 255));
    EXPECT_EQ(At(image, 10, 11), RGB(255, 255, 0));
    ASSERT_TRUE(PatBlt(dc, 0, 15, 20, 5, BLACKNESS));
    EXPECT_EQ(At(image, 5, 16), 0u);
    // DSTINVERT needs only the destination, so PatBlt takes it and turns the black band white.
    ASSERT_TRUE(PatBlt(dc, 0, 15, 20, 5, DSTINVERT));
    EXPECT_EQ(At(image, 5, 16), kWhite);
    EXPECT_FALSE(PatBlt(dc, 0, 0, 5, 5, SRCCOPY)) << "a pattern blit has no source";
    SelectObject(src, old);
    DeleteDC(src);
    DeleteObject(bitmap);
}

} // namespace

TEST(GdiDC, GetPathGivesTheFiguresInLogicalCoordinates)
{
    // No bitmap is selected, because what is drawn between BeginPath and EndPath is recorded and
    // not painted.
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(GetPath(dc, nullptr, nullptr, 0), -1); // no path yet
    // With the origin moved, device x is 10 less than logical x. If the path came back in device
    // units, the first point would have an x of 0 instead of 10.
    SetWindowOrgEx(dc, 10, 0, nullptr);
    BeginPath(dc);
    const POINT box[5] = {{10, 10}, {50, 10}, {50, 30}, {10, 30}, {10, 10}};
    Polyline(dc, box, 5);
    MoveToEx(dc, 60, 5, nullptr);
    LineTo(dc, 90, 25);
    EXPECT_EQ(GetPath(dc, nullptr, nullptr, 0), -1); // still open
    EndPath(dc);
    // A size of 0 asks only for the number of points. The box gives one move and four lines, and
    // the separate line gives one of each, which makes 7.
    ASSERT_EQ(GetPath(dc, nullptr, nullptr, 0), 7);
    POINT points[7];
    BYTE kinds[7];
    // A buffer that is too small gives -1 and not a shortened path, so callers ask for the number
    // first.
    EXPECT_EQ(GetPath(dc, points, kinds, 3), -1); // too small
    ASSERT_EQ(GetPath(dc, points, kinds, 7), 7);
    // The box ends where it began, but its last point is a plain PT_LINETO. Nothing closed the
    // figure explicitly, so PT_CLOSEFIGURE is not set.
    const BYTE expectedKinds[7] = {PT_MOVETO, PT_LINETO, PT_LINETO, PT_LINETO, PT_LINETO, PT_MOVETO, PT_LINETO};
    const POINT expected[7] = {{10, 10}, {50, 10}, {50, 30}, {10, 30}, {10, 10}, {60, 5}, {90, 25}};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(kinds[i], expectedKinds[i]) << i;
        EXPECT_EQ(points[i].x, expected[i].x) << i;
        EXPECT_EQ(points[i].y, expected[i].y) << i;
    }
    DeleteDC(dc);
}
