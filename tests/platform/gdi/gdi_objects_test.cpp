/*
 * Checks the GDI layer apart from text: integer scaling, colour translation, object handles,
 * regions, rectangle helpers and the screen context. Rule-heavy calls run through tables whose
 * inputs sit on both sides of a limit, with expected values worked out by hand. Object tests
 * follow a handle through its life: create, select into a context over a white image, read back
 * with GetObject, swap out, delete. The screen test also changes a process-wide environment
 * variable and has to clear it at the end.
 */
#include "gdi_test_support.h"

#include <gtest/gtest.h>

#include <QRegion>

#include <climits>

using namespace KXPlatform;
using namespace KXGdiTest;

namespace {

// The quotient is what must fit an int, not the product. A zero divisor or a quotient out of range
// gives -1, which a caller cannot tell from a true -1 such as the rounded result of -1 * 1 / 2.
TEST(GdiMulDiv, RoundsHalfAwayFromZeroWithA64BitProduct)
{
    struct Case {
        int a, b, c, expected;
    };
    // Worked values: 10 * 96 / 72 = 13.33 gives 13, 11 * 96 / 72 = 14.67 gives 15, and 7 / -2 =
    // -3.5 gives -4. INT_MAX * INT_MAX / INT_MAX fits again after the division, while INT_MIN / -1
    // is one above INT_MAX and so gives -1.
    const Case cases[] = {
        {1, 1, 2, 1},          {-1, 1, 2, -1},        {3, 1, 2, 2},
        {-3, 1, 2, -2},        {7, 1, -2, -4},        {-7, -1, 2, 4},
        {1, 1, 3, 0},          {2, 1, 3, 1},          {9, 96, 72, 12},
        {10, 96, 72, 13},      {11, 96, 72, 15},      {90000, 96, 720000, 12},
        {5, 3, 0, -1},         {INT_MAX, 2, 1, -1},   {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
        {INT_MIN, 1, 1, INT_MIN}, {INT_MIN, -1, 1, -1}, {0, 5, 7, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << " " << c.b << " " << c.c;
}

TEST(GdiColors, OleTranslateColorNamesSystemColoursByTheHighBit)
{
    struct Case {
        OLE_COLOR in;
        HRESULT hr;
        COLORREF out;
    };
    // With the high bit set, the low bits are a system colour index: 0x1E is the last one
    // accepted, 0x1F is refused, and so is an index with stray bits above it (0x80010005). Without
    // it, a top byte of 0x00 or 0x02 is dropped and the RGB part is returned; top bytes 0x01 and
    // 0x40 are refused here, where no palette is passed.
    const Case cases[] = {
        {0x80000008, S_OK, RGB(0, 0, 0)},
        {0x8000000F, S_OK, RGB(212, 208, 200)},
        {0x80000005, S_OK, RGB(255, 255, 255)},
        {0x8000001E, S_OK, RGB(212, 208, 200)},
        {0x80000018, S_OK, RGB(255, 255, 225)},
        {0x8000001F, E_INVALIDARG, 0xDEAD},
        {0x80010005, E_INVALIDARG, 0xDEAD},
        {0x00123456, S_OK, 0x123456},
        {0x02123456, S_OK, 0x123456},
        {0x01000005, E_INVALIDARG, 0xDEAD},
        {0x40000000, E_INVALIDARG, 0xDEAD},
        {0xFFFFFFFF, E_INVALIDARG, 0xDEAD},
    };
    for (const Case& c : cases) {
        // Set again for each case, so that a refused colour can be seen to leave the output
        // untouched.
        COLORREF out = 0xDEAD;
        EXPECT_EQ(OleTranslateColor(c.in, nullptr, &out), c.hr) << std::hex << c.in;
        EXPECT_EQ(out, c.out) << std::hex << c.in;
    }
    // The output pointer is optional; a null one only asks whether the colour is valid.
    EXPECT_EQ(OleTranslateColor(0x80000001, nullptr, nullptr), S_OK);
    // The second argument is the fallback, returned when the colour cannot be translated, as with
    // index 0x40 here.
    EXPECT_EQ(TranslateOleColor(0x80000040, 0x111111), 0x111111u);
}

TEST(GdiColors, FixedSystemTableAndBrushes)
{
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(212, 208, 200));
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), RGB(10, 36, 106));
    EXPECT_EQ(GetSysColor(COLOR_3DDKSHADOW), RGB(64, 64, 64));
    EXPECT_EQ(GetSysColor(COLOR_GRAYTEXT), RGB(128, 128, 128));
    // Indexes past either end of the table give 0, which is also the value of black, so the result
    // alone does not show a bad index.
    EXPECT_EQ(GetSysColor(31), 0u);
    EXPECT_EQ(GetSysColor(-1), 0u);
    HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
    ASSERT_NE(face, nullptr);
    LOGBRUSH lb;
    // GetObject returns the number of bytes it filled in, hence the comparison with the structure
    // size.
    ASSERT_EQ(GetObject(face, sizeof lb, &lb), int(sizeof lb));
    EXPECT_EQ(lb.lbColor, GetSysColor(COLOR_BTNFACE));
    // The call reports success although nothing is destroyed; the type query on the next line
    // proves the handle still works.
    EXPECT_TRUE(DeleteObject(face));  // system brushes stay
    EXPECT_EQ(GetObjectType(ToGdiObj(face)), DWORD(OBJ_BRUSH));
    EXPECT_EQ(GetSysColorBrush(kSysColorCount), nullptr);
    EXPECT_EQ(GetRValue(RGB(1, 2, 3)), 1);
    EXPECT_EQ(GetGValue(RGB(1, 2, 3)), 2);
    EXPECT_EQ(GetBValue(RGB(1, 2, 3)), 3);
}

TEST(GdiObjects, SelectObjectReturnsThePreviousObjectAndGuardsDeletion)
{
    QImage image = WhiteImage();
    HDC dc = CreateImageDC(&image);
    ASSERT_NE(dc, nullptr);
    HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HPEN blue = CreatePen(PS_DASH, 1, RGB(0, 0, 255));
    HPEN first = SelectObject(dc, red);
    // A new context starts with the stock black pen selected, and the first selection hands it
    // back. Keep that handle: it is needed later to free the last pen.
    EXPECT_EQ(ToGdiObj(first), GetStockObject(BLACK_PEN));
    EXPECT_EQ(SelectObject(dc, blue), red);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), ToGdiObj(blue));
    EXPECT_FALSE(DeleteObject(blue)) << "a selected pen is not deleted";
    // Red can go now because selecting blue took it out of the context.
    EXPECT_TRUE(DeleteObject(red));
    EXPECT_FALSE(DeleteObject(red)) << "a deleted handle is no longer valid";
    EXPECT_EQ(GetObjectType(ToGdiObj(red)), 0u);
    HFONT font = KnownFont(-12);
    HFONT systemFont = SelectObject(dc, font);
    EXPECT_EQ(ToGdiObj(systemFont), GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(SelectObject(dc, systemFont), font);
    // Restoring the first pen releases blue, so the deletion refused above succeeds on the next
    // line.
    EXPECT_EQ(SelectObject(dc, first), blue);
    EXPECT_TRUE(DeleteObject(blue));
    EXPECT_TRUE(DeleteObject(font));
    // Stock objects act like system brushes here: deleting one reports success.
    EXPECT_TRUE(DeleteObject(GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(SelectObject(dc, static_cast<HGDIOBJ>(nullptr)), nullptr);
    DeleteDC(dc);
}

TEST(GdiObjects, DescriptionsThroughGetObject)
{
    HPEN wide = CreatePen(PS_DOT, 3, RGB(1, 2, 3));
    LOGPEN lp;
    ASSERT_EQ(GetObject(wide, sizeof lp, &lp), int(sizeof lp));
    EXPECT_EQ(lp.lopnStyle, PS_SOLID) << "wide cosmetic styles become solid";
    EXPECT_EQ(lp.lopnWidth.x, 3);
    EXPECT_EQ(lp.lopnColor, RGB(1, 2, 3));
    DeleteObject(wide);
    EXPECT_EQ(CreatePen(42, 1, 0), nullptr);

    LOGBRUSH brush{BS_SOLID, RGB(9, 9, 9), 3};
    // The number is PS_GEOMETRIC (0x10000), PS_JOIN_MITER (0x2000) and PS_ENDCAP_FLAT (0x200)
    // added together, as the check of elpPenStyle below spells out.
    HPEN geometric = ExtCreatePen(PS_SOLID | 0x12200, 4, &brush, 0, nullptr);
    ASSERT_NE(geometric, nullptr);
    EXPECT_EQ(GetObjectType(ToGdiObj(geometric)), DWORD(OBJ_EXTPEN));
    EXTLOGPEN elp;
    GetObject(geometric, sizeof elp, &elp);
    EXPECT_EQ(elp.elpPenStyle, PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_JOIN_MITER);
    EXPECT_EQ(elp.elpWidth, 4u);
    DeleteObject(geometric);
    EXPECT_EQ(ExtCreatePen(PS_COSMETIC, 3, &brush, 0, nullptr), nullptr) << "cosmetic pens are one pixel";

    LOGFONTW lf;
    lf.lfHeight = -16;
    lf.lfWeight = FW_BOLD;
    SetFaceName(lf, QStringLiteral("A face name longer than thirty-one characters"));
    HFONT font = CreateFontIndirect(&lf);
    LOGFONTW back;
    ASSERT_EQ(GetObject(font, sizeof back, &back), int(sizeof back));
    EXPECT_EQ(back.lfHeight, -16);
    // The face name field holds 32 characters including the terminator, so a longer name is cut to
    // 31.
    EXPECT_EQ(FaceNameOf(back).size(), 31);
    // A null buffer asks for the size needed instead of copying anything.
    EXPECT_EQ(GetObject(font, 0, nullptr), int(sizeof(LOGFONTW)));
    DeleteObject(font);

    HBITMAP bitmap = CreateBitmap(10, 4, 1, 1, nullptr);
    BITMAP bm;
    GetObject(bitmap, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 10);
    EXPECT_EQ(bm.bmHeight, 4);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    // Rows are padded to 16 bits: 10 pixels at 1 bit each need 10 bits, which round up to 2 bytes.
    EXPECT_EQ(bm.bmWidthBytes, 2);
    DeleteObject(bitmap);
    EXPECT_EQ(CreateBitmap(0, 4, 1, 32, nullptr), nullptr);
    EXPECT_EQ(CreateBitmap(4, 4, 2, 32, nullptr), nullptr);
}

TEST(GdiRegions, CombineAndQuery)
{
    HRGN a = CreateRectRgn(0, 0, 10, 10);
    HRGN b = CreateRectRgn(5, 5, 15, 15);
    // CombineRgn writes into an existing region, so the destination has to be created first, even
    // if empty.
    HRGN out = CreateRectRgn(0, 0, 0, 0);
    struct Case {
        int mode;
        int type;
        int area;
    };
    // Each square covers 100 and they share 5 x 5 = 25. That gives 100 + 100 - 25 = 175 for OR,
    // 175 - 25 = 150 for XOR and 100 - 25 = 75 for DIFF; COPY takes only the first region.
    const Case cases[] = {{RGN_AND, SIMPLEREGION, 25},  {RGN_OR, COMPLEXREGION, 175},
                          {RGN_XOR, COMPLEXREGION, 150}, {RGN_DIFF, COMPLEXREGION, 75},
                          {RGN_COPY, SIMPLEREGION, 100}};
    for (const Case& c : cases) {
        EXPECT_EQ(CombineRgn(out, a, b, c.mode), c.type) << c.mode;
        int area = 0;
        // The rectangles of a QRegion do not overlap, so their areas can simply be added.
        for (const QRect& r : GetRegion(out))
            area += r.width() * r.height();
        EXPECT_EQ(area, c.area) << c.mode;
    }
    EXPECT_EQ(CombineRgn(out, a, nullptr, RGN_AND), ERROR);
    EXPECT_EQ(CombineRgn(out, a, b, 9), ERROR);
    RECT box;
    // This moves the region in place, so it has to come after the combinations that rely on its
    // first position.
    EXPECT_EQ(OffsetRgn(a, 3, 4), SIMPLEREGION);
    EXPECT_EQ(GetRgnBox(a, &box), SIMPLEREGION);
    EXPECT_EQ(box, (RECT{3, 4, 13, 14}));
    EXPECT_TRUE(PtInRegion(a, 3, 4));
    EXPECT_FALSE(PtInRegion(a, 13, 4)) << "the right edge is outside";
    SetRectRgn(out, 0, 0, 0, 0);
    EXPECT_EQ(GetRgnBox(out, &box), NULLREGION);
    for (HRGN r : {a, b, out})
        DeleteObject(r);
}

TEST(GdiRects, Helpers)
{
    RECT r;
    const RECT a{0, 0, 10, 10}, b{5, 5, 20, 20}, far{30, 30, 40, 40};
    EXPECT_TRUE(IntersectRect(&r, &a, &b));
    EXPECT_EQ(r, (RECT{5, 5, 10, 10}));
    // Without an overlap the result is also cleared to zeros, not left as it was.
    EXPECT_FALSE(IntersectRect(&r, &a, &far));
    EXPECT_EQ(r, RECT{});
    // The union is the bounding box, so it includes the gap between the two rectangles.
    EXPECT_TRUE(UnionRect(&r, &a, &far));
    EXPECT_EQ(r, (RECT{0, 0, 40, 40}));
    const RECT left{0, 0, 4, 10};
    // The piece removed spans the full height, so what remains is still one rectangle.
    EXPECT_TRUE(SubtractRect(&r, &a, &left));
    EXPECT_EQ(r, (RECT{4, 0, 10, 10}));
    EXPECT_TRUE(SubtractRect(&r, &a, &b)) << "a partial overlap leaves the rectangle";
    EXPECT_EQ(r, a);
    EXPECT_TRUE(PtInRect(&a, POINT{0, 0}));
    EXPECT_FALSE(PtInRect(&a, POINT{10, 5}));
    RECT g = a;
    // Each side moves outwards, so the width grows by 4 and the height by 6.
    InflateRect(&g, 2, 3);
    EXPECT_EQ(g, (RECT{-2, -3, 12, 13}));
}

TEST(GdiScreen, NinetySixDotsPerInchUnlessTheSettingSaysOtherwise)
{
    HDC screen = GetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), 96);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 96);
    EXPECT_EQ(GetDeviceCaps(screen, TECHNOLOGY), DT_RASDISPLAY);
    EXPECT_EQ(Rectangle(screen, 0, 0, 10, 10), TRUE) << "drawing on the screen context does nothing";
    ReleaseDC(nullptr, screen);
    // A value that is not a number, or is as large as 5000, falls back to 96.
    for (const auto& [setting, dpi] : {std::pair{"120", 120}, {"abc", 96}, {"5000", 96}}) {
        // Set before GetDC, because the new context has to pick up the current value. A context
        // was already made with 96 above, so 120 shows that the first answer is not kept.
        qputenv("KX_SCREEN_DPI", setting);
        HDC dc = GetDC(nullptr);
        EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), dpi) << setting;
        ReleaseDC(nullptr, dc);
    }
    // The environment belongs to the whole process; without this the last setting would stay for
    // tests that run later.
    qunsetenv("KX_SCREEN_DPI");
}

} // namespace
