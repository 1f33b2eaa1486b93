/*
 * Checks CDCDevice by drawing on an in-memory image and comparing it, often pixel for pixel, with
 * direct GDI calls on a second image. The DeviceOnImage fixture owns the image, its context and
 * the device; Expected builds the twin with the same font. The device adds the negated origin to
 * its coordinates, so after SetOrigin(-10, -20) the direct calls use values 10 and 20 larger.
 * Pushed fonts, colours, pens, brushes and clips have to be popped or cleared by the end of a
 * test, because TearDown requires empty stacks.
 */
#include "toolkit/dc_device.h"

#include "platform/com/ole_font.h"
#include "platform/gdi/gdi.h"
#include "toolkit/draw_device_hooks.h"
#include "toolkit/text_layout.h"

#include <QImage>

#include <cmath>

#include <gtest/gtest.h>

using namespace KXReuse;
using namespace KXPlatform;

namespace {

const QString kFace = QStringLiteral("WenQuanYi Micro Hei");
// A COLORREF holds red in its lowest byte and blue in its third, the reverse of the usual RRGGBB
// reading.
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kBlue = 0xFF0000;

class DeviceOnImage : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_image = NewImage();
        // The context draws into m_image through this pointer, so tests clear the image with fill
        // instead of assigning a new one.
        m_dc = CreateImageDC(&m_image);
        m_device.SetDC(m_dc);
        m_font = KXPlatform::CreateFont(kFace, 12);
        m_baseFont = CreateFontFromIFont(m_font.Get());
        m_previousFont = SelectObject(m_dc, m_baseFont);
        // Text then leaves the pixels between its strokes alone. Expected sets the same mode,
        // without which the images could differ.
        SetBkMode(m_dc, TRANSPARENT);
    }
    void TearDown() override
    {
        // Every test leaves the stacks empty again.
        EXPECT_EQ(m_device.FontDepth(), 0u);
        EXPECT_EQ(m_device.TextColorDepth(), 0u);
        EXPECT_EQ(m_device.PenDepth(), 0u);
        EXPECT_EQ(m_device.BrushDepth(), 0u);
        EXPECT_EQ(m_device.ClipDepth(), 0u);
        EXPECT_EQ(m_device.SmallerFontDepth(), 0u);
        // GDI objects must not be deleted while selected, so the earlier font goes back in before
        // the base font is deleted, and the context goes last.
        SelectObject(m_dc, m_previousFont);
        DeleteObject(m_baseFont);
        DeleteDC(m_dc);
    }
    static QImage NewImage()
    {
        QImage image(120, 80, QImage::Format_RGB32);
        image.fill(Qt::white);
        return image;
    }
    COLORREF At(int x, int y) const
    {
        // QRgb has red in the third byte and COLORREF in the first, so the channels are taken
        // apart and put together again.
        const QRgb p = m_image.pixel(x, y);
        return RGB(BYTE(qRed(p)), BYTE(qGreen(p)), BYTE(qBlue(p)));
    }
    static bool HasInk(const QImage& image)
    {
        // An RGB32 image reads back with full alpha, just as qRgb builds its value, so the
        // comparison is exact and even 0xFFFFFE counts as ink.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != qRgb(255, 255, 255))
                    return true;
        return false;
    }
    LOGFONTW SelectedFont() const
    {
        LOGFONTW lf;
        GetObject(reinterpret_cast<HFONT>(GetCurrentObject(m_dc, OBJ_FONT)), sizeof(lf), &lf);
        return lf;
    }
    // An image with a context of the same font, for the expected drawing.
    struct Expected {
        QImage image = NewImage();
        HDC dc = nullptr;
        HFONT font = nullptr;
        HFONT previous = nullptr;
        // The image member is initialised before this body runs, so the context gets a finished
        // white image. Font and background mode repeat the fixture's set-up.
        explicit Expected(IFont* f)
        {
            dc = CreateImageDC(&image);
            font = CreateFontFromIFont(f);
            previous = SelectObject(dc, font);
            SetBkMode(dc, TRANSPARENT);
        }
        ~Expected()
        {
            SelectObject(dc, previous);
            DeleteObject(font);
            DeleteDC(dc);
        }
    };

    QImage m_image;
    HDC m_dc = nullptr;
    CDCDevice m_device;
    ComPtr<IFont> m_font;
    HFONT m_baseFont = nullptr;
    HFONT m_previousFont = nullptr;
};

TEST_F(DeviceOnImage, FillsHonourWhiteAndTheOrigin)
{
    const RECT r{10, 10, 20, 20};
    m_device.FillBackground(&r, 0xFFFFFF);
    EXPECT_FALSE(HasInk(m_image));
    // One step away from white is an ordinary colour and has to be painted.
    m_device.FillBackground(&r, 0xFFFFFE);
    EXPECT_EQ(At(10, 10), 0xFFFFFEu);
    EXPECT_EQ(At(19, 19), 0xFFFFFEu);
    EXPECT_EQ(At(20, 20), 0xFFFFFFu);  // right and bottom edges left out

    m_image.fill(Qt::white);
    // The point (10, 10) becomes the top left corner, so the rectangle from 10 to 20 lands on 0 to
    // 10.
    m_device.SetOrigin(10, 10);
    EXPECT_EQ(m_device.OriginOffset(), (POINT{-10, -10}));
    m_device.FillRect(&r, kRed);
    EXPECT_EQ(At(0, 0), kRed);
    EXPECT_EQ(At(9, 9), kRed);
    EXPECT_EQ(At(10, 10), 0xFFFFFFu);
    m_device.MoveOrigin(-5, 3);
    // The move is added to the origin: (10, 10) becomes (5, 13), and the offset is its negative.
    EXPECT_EQ(m_device.OriginOffset(), (POINT{-5, -13}));
    // The caller's rectangle is never changed.
    EXPECT_EQ(r, (RECT{10, 10, 20, 20}));
    m_device.SetOrigin(0, 0);
}

TEST_F(DeviceOnImage, ShapesMatchTheirGdiTwins)
{
    // Each device call uses local coordinates and its twin the shifted ones: DrawRectangle(5, 5,
    // 50, 40) matches Rectangle(15, 25, 60, 60).
    struct Case {
        const char* what;
        void (*device)(CDrawDevice&);
        void (*direct)(HDC);
    } cases[] = {
        {"rectangle", [](CDrawDevice& d) { d.DrawRectangle(5, 5, 50, 40); },
         [](HDC dc) { Rectangle(dc, 15, 25, 60, 60); }},
        {"frame rectangle", [](CDrawDevice& d) { d.FrameRectangle(5, 5, 50, 40); },
         [](HDC dc) {
             // A frame is the same shape drawn with the hollow stock brush: the outline is kept
             // and the inside is left alone.
             HGDIOBJ old = SelectObject(dc, GetStockObject(NULL_BRUSH));
             Rectangle(dc, 15, 25, 60, 60);
             SelectObject(dc, old);
         }},
        {"round rect", [](CDrawDevice& d) { d.DrawRoundRect(5, 5, 50, 40, 10, 8); },
         [](HDC dc) { RoundRect(dc, 15, 25, 60, 60, 10, 8); }},
        {"ellipse frame", [](CDrawDevice& d) { d.FrameEllipse(5, 5, 50, 40); },
         [](HDC dc) {
             HGDIOBJ old = SelectObject(dc, GetStockObject(NULL_BRUSH));
             Ellipse(dc, 15, 25, 60, 60);
             SelectObject(dc, old);
         }},
        {"pie", [](CDrawDevice& d) { d.DrawPie(30, 25, 20, 30, 120); },
         [](HDC dc) {
             BeginPath(dc);
             MoveToEx(dc, 40, 45, nullptr);
             // The device takes a start and an end angle, AngleArc a start and a sweep, so 30 to
             // 120 becomes a sweep of 90. AngleArc first draws a line from the current position,
             // the centre, to the arc, which gives the first edge of the pie; the LineTo below
             // gives the second.
             AngleArc(dc, 40, 45, 20, 30.0f, 90.0f);
             LineTo(dc, 40, 45);
             EndPath(dc);
             StrokeAndFillPath(dc);
         }},
        {"arc", [](CDrawDevice& d) { d.DrawArc(30, 25, 20, 30, 120); },
         [](HDC dc) {
             // AngleArc joins the current position to the start of the arc, so the pen has to be
             // there already or a stray line would appear. The x is 40 + int(17.3) = 57.
             MoveToEx(dc, 40 + int(20 * std::cos(30 * 3.141592654 / 180)), 45 - int(20 * std::sin(30 * 3.141592654 / 180)),
                      nullptr);
             AngleArc(dc, 40, 45, 20, 30.0f, 90.0f);
         }},
        {"elliptic arc", [](CDrawDevice& d) { d.DrawEllipticArc(5, 5, 60, 30, 0, 90); },
         [](HDC dc) {
             const double a = 90 * 0.017453292522222223;
             // The last two arguments of DrawEllipticArc are width and height, so the box is 15 to
             // 75 by 25 to 55 with its centre at (45, 40). Arc uses only the direction of the two
             // end points from that centre, which is why they may lie outside the ellipse: the end
             // point for 90 degrees is (45, -20).
             Arc(dc, 15, 25, 75, 55, 45 + 60, 40, 45 + int(60 * std::cos(a)), 40 - int(60 * std::sin(a)));
         }},
        {"elliptic pie frame", [](CDrawDevice& d) { d.FrameEllipticPie(5, 5, 60, 30, 0, 90); },
         [](HDC dc) {
             BeginPath(dc);
             MoveToEx(dc, 45, 40, nullptr);
             const double a = 90 * 0.017453292522222223;
             // Unlike Arc, ArcTo draws a line from the current position to the start of the arc,
             // here the first edge of the pie. The path is then only stroked, as this is a frame.
             ArcTo(dc, 15, 25, 75, 55, 105, 40, 45 + int(60 * std::cos(a)), 40 - int(60 * std::sin(a)));
             LineTo(dc, 45, 40);
             EndPath(dc);
             StrokePath(dc);
         }},
        {"line", [](CDrawDevice& d) { d.MoveTo(0, 0); d.LineTo(40, 30); },
         [](HDC dc) { MoveToEx(dc, 10, 20, nullptr); LineTo(dc, 50, 50); }},
    };
    for (const Case& c : cases) {
        m_image.fill(Qt::white);
        m_device.SetOrigin(-10, -20);
        m_device.PushPen(2.0f, kBlue, PS_SOLID);
        m_device.PushBrush(kRed);
        c.device(m_device);
        m_device.PopBrush();
        m_device.PopPen();
        // Resetting the origin here leaves the next case and TearDown with an unshifted device.
        m_device.SetOrigin(0, 0);

        Expected e(m_font.Get());
        // The pen comes from the same helper with the same width, so the comparison is about the
        // shapes and not about how pens are rounded.
        HPEN pen = CreateGeometricPen(2.0f, kBlue, PS_SOLID);
        HBRUSH brush = CreateSolidBrush(kRed);
        HPEN oldPen = SelectObject(e.dc, pen);
        HBRUSH oldBrush = SelectObject(e.dc, brush);
        c.direct(e.dc);
        SelectObject(e.dc, oldPen);
        SelectObject(e.dc, oldBrush);
        DeleteObject(pen);
        DeleteObject(brush);
        // Two blank images would be equal as well, so the drawing must be shown to exist before
        // the comparison means anything.
        EXPECT_TRUE(HasInk(m_image)) << c.what;
        EXPECT_EQ(m_image, e.image) << c.what;
    }
}

TEST_F(DeviceOnImage, FrameOperationsKeepTheBrush)
{
    m_device.PushBrush(kRed);
    HGDIOBJ brush = GetCurrentObject(m_dc, OBJ_BRUSH);
    m_device.FrameRectangle(10, 10, 40, 40);
    m_device.FramePie(60, 40, 15, 0, 180);
    // The handle itself must be the same, not merely a brush of the same colour.
    EXPECT_EQ(GetCurrentObject(m_dc, OBJ_BRUSH), brush);
    EXPECT_EQ(At(25, 25), 0xFFFFFFu);  // not filled
    // The same rectangle drawn unframed fills its middle, which shows that the pushed brush was
    // still in use.
    m_device.DrawRectangle(10, 10, 40, 40);
    EXPECT_EQ(At(25, 25), kRed);
    m_device.PopBrush();
}

TEST_F(DeviceOnImage, PensBrushesAndTextColoursPairUp)
{
    HGDIOBJ pen = GetCurrentObject(m_dc, OBJ_PEN);
    HGDIOBJ brush = GetCurrentObject(m_dc, OBJ_BRUSH);
    // A known colour other than black and red, so that each restore below can be told from the
    // others.
    SetTextColor(m_dc, kBlue);

    m_device.PushPen(2.6f, kRed, PS_DASH);
    EXTLOGPEN ext;
    ASSERT_GT(GetObject(GetCurrentObject(m_dc, OBJ_PEN), sizeof(ext), &ext), 0);
    // The flags beside PS_DASH are the geometric, flat-cap and mitre-join set that the
    // GeometricPen test spells out by name. The width 2.6 is rounded to 3.
    EXPECT_EQ(ext.elpPenStyle, PS_DASH | 0x12200u);
    EXPECT_EQ(ext.elpWidth, 3u);
    EXPECT_EQ(ext.elpColor, kRed);
    m_device.PushBrush(kRed);
    LOGBRUSH lb;
    ASSERT_GT(GetObject(GetCurrentObject(m_dc, OBJ_BRUSH), sizeof(lb), &lb), 0);
    EXPECT_EQ(lb.lbColor, kRed);
    m_device.PopBrush();
    m_device.PopPen();
    EXPECT_EQ(GetCurrentObject(m_dc, OBJ_PEN), pen);
    EXPECT_EQ(GetCurrentObject(m_dc, OBJ_BRUSH), brush);

    // Black changes nothing, and its pop restores nothing.
    m_device.PushTextColor(0);
    EXPECT_EQ(GetTextColor(m_dc), kBlue);
    m_device.PushTextColor(kRed);
    EXPECT_EQ(GetTextColor(m_dc), kRed);
    m_device.PopTextColor();
    EXPECT_EQ(GetTextColor(m_dc), kBlue);
    // Set behind the device's back: if the pop of the black entry restored a colour, green would
    // turn back to blue.
    SetTextColor(m_dc, 0x00FF00);
    m_device.PopTextColor();
    EXPECT_EQ(GetTextColor(m_dc), 0x00FF00u);

    // Popping empty stacks changes nothing.
    m_device.PopPen();
    m_device.PopBrush();
    m_device.PopTextColor();
    m_device.PopFont();
    m_device.PopClipRect();
    m_device.PopSmallerFont();
    EXPECT_EQ(GetCurrentObject(m_dc, OBJ_PEN), pen);
}

TEST(GeometricPen, WidthIsRoundedAndAtLeastOne)
{
    struct Case {
        float width;
        DWORD pixels;
    } cases[] = {{0.0f, 1}, {0.4f, 1}, {0.5f, 1}, {1.5f, 2}, {2.4f, 2}, {2.5f, 3}, {7.0f, 7}};
    for (const Case& c : cases) {
        HPEN pen = CreateGeometricPen(c.width, 0x123456, PS_DOT);
        EXTLOGPEN ext;
        ASSERT_GT(GetObject(pen, sizeof(ext), &ext), 0);
        EXPECT_EQ(ext.elpWidth, c.pixels) << c.width;
        EXPECT_EQ(ext.elpPenStyle, PS_DOT | PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_JOIN_MITER);
        EXPECT_EQ(ext.elpBrushStyle, BS_SOLID);
        EXPECT_EQ(ext.elpColor, 0x123456u);
        DeleteObject(pen);
    }
}

TEST_F(DeviceOnImage, FontStackSelectsAndRestores)
{
    const LOGFONTW base = SelectedFont();
    ComPtr<IFont> big = KXPlatform::CreateFont(kFace, 18, true);
    m_device.PushFont(big.Get());
    // A negative height is a character height in pixels at 96 dpi: 18 x 96 / 72 = 24, so -24. The
    // 12-point base font gives -16 in the same way.
    EXPECT_EQ(SelectedFont().lfHeight, -MulDiv(18, 96, 72));
    EXPECT_EQ(SelectedFont().lfWeight, FW_BOLD);
    // A null font pushes an entry that selects nothing.
    m_device.PushFont(nullptr);
    EXPECT_EQ(m_device.FontDepth(), 2u);
    // The depth grew to 2 while the 18-point font stayed selected, so each push needs its own pop
    // even when it selected nothing.
    EXPECT_EQ(SelectedFont().lfHeight, -MulDiv(18, 96, 72));
    m_device.PopFont();
    m_device.PopFont();
    EXPECT_EQ(SelectedFont().lfHeight, base.lfHeight);
    EXPECT_EQ(GetCurrentObject(m_dc, OBJ_FONT), ToGdiObj(m_baseFont));
}

TEST_F(DeviceOnImage, SmallerFontsAreFiveSixthsOfTheFontBelow)
{
    m_device.PushFont(m_font.Get());  // 12 points
    m_device.PushSmallerFont();        // 10 points
    // Sizes are ten-thousandths of a point, hence the divisor 72 x 10000. 100000 x 96 / 720000 =
    // 13.3, so the height is -13.
    EXPECT_EQ(SelectedFont().lfHeight, -MulDiv(100000, 96, 720000));
    m_device.PushFont(nullptr);        // an entry without IFont is skipped
    m_device.PushSmallerFont();        // 100000 x 5 / 6 = 83333
    // The null entry on top is passed over and the 10-point font below it is scaled: 83333 x 96 /
    // 720000 = 11.1, so the height is -11.
    EXPECT_EQ(SelectedFont().lfHeight, -MulDiv(83333, 96, 720000));
    m_device.PushFontSize(90000);      // 9 points
    EXPECT_EQ(SelectedFont().lfHeight, -12);
    m_device.PopFontSize();
    m_device.PopSmallerFont();
    m_device.PopFont();
    // The pops ran in reverse order down to the first smaller font, which is therefore selected
    // again.
    EXPECT_EQ(SelectedFont().lfHeight, -MulDiv(100000, 96, 720000));
    m_device.PopSmallerFont();
    EXPECT_EQ(SelectedFont().lfHeight, -16);
    m_device.PopFont();
    // The caller's font keeps its size: the device changed clones.
    EXPECT_FLOAT_EQ(GetFontPoints(m_font.Get()), 12.0f);

    // Without IFont entries on the stack, a null font is pushed.
    m_device.PushFont(nullptr);
    m_device.PushSmallerFont();
    EXPECT_EQ(m_device.FontDepth(), 2u);
    EXPECT_EQ(GetCurrentObject(m_dc, OBJ_FONT), ToGdiObj(m_baseFont));
    m_device.PopSmallerFont();
    m_device.PopFont();
}

TEST_F(DeviceOnImage, SmallerFontOnAnEmptyStackUsesTheContextFont)
{
    TEXTMETRICW tm;
    GetTextMetricsW(m_dc, &tm);
    m_device.PushSmallerFont();
    EXPECT_EQ(m_device.FontDepth(), 0u);
    // With no IFont to scale, the cell height of the selected font is used, so the value is
    // positive here and not negative as above. The division drops the remainder: a cell height of
    // 20 gives 100 / 6 = 16.
    EXPECT_EQ(SelectedFont().lfHeight, tm.tmHeight * 5 / 6);
    EXPECT_EQ(FaceNameOf(SelectedFont()), kFace);
    // Nested: each keeps the font it replaced.
    TEXTMETRICW smaller;
    GetTextMetricsW(m_dc, &smaller);
    m_device.PushFontSize(90000);  // the size is not used here
    // The reduction starts from the font that is already smaller, so the factor of 5 / 6 applies
    // twice.
    EXPECT_EQ(SelectedFont().lfHeight, smaller.tmHeight * 5 / 6);
    m_device.PopFontSize();
    EXPECT_EQ(SelectedFont().lfHeight, tm.tmHeight * 5 / 6);
    m_device.PopSmallerFont();
    EXPECT_EQ(GetCurrentObject(m_dc, OBJ_FONT), ToGdiObj(m_baseFont));
}

TEST_F(DeviceOnImage, ClipRectanglesIntersectAndPop)
{
    const RECT all{0, 0, 120, 80};
    const RECT a{0, 0, 50, 50};
    const RECT b{25, 25, 100, 100};
    m_device.PushClipRect(&a);
    m_device.PushClipRect(&b);
    RECT top;
    ASSERT_TRUE(m_device.TopClipRect(&top));
    // The stored rectangle is the intersection of both clips and not b itself, so the top entry
    // gives the whole clip in force.
    EXPECT_EQ(top, (RECT{25, 25, 50, 50}));
    m_device.FillRect(&all, kRed);
    EXPECT_EQ(At(25, 25), kRed);
    EXPECT_EQ(At(49, 49), kRed);
    // This point lies inside a but outside b, the next one inside b but outside a; neither may be
    // painted.
    EXPECT_EQ(At(24, 30), 0xFFFFFFu);
    EXPECT_EQ(At(50, 30), 0xFFFFFFu);
    m_device.PopClipRect();
    m_device.FillRect(&all, kBlue);
    // The point is in a only, so painting it shows that popping b brought back the wider clip.
    EXPECT_EQ(At(10, 10), kBlue);
    EXPECT_EQ(At(60, 10), 0xFFFFFFu);
    // The origin offset does not apply to clip rectangles.
    m_device.SetOrigin(20, 0);
    const RECT c{0, 0, 40, 40};
    m_device.PushClipRect(&c);
    ASSERT_TRUE(m_device.TopClipRect(&top));
    // With the offset applied the rectangle would run from -20 to 20.
    EXPECT_EQ(top, (RECT{0, 0, 40, 40}));
    m_device.SetOrigin(0, 0);
    // Removes both entries still on the stack, a and c, at once, in place of two pops.
    m_device.ClearClipRects();
    EXPECT_FALSE(m_device.TopClipRect(&top));
    m_device.FillRect(&all, kRed);
    // The point is outside both earlier clips, so the context is unclipped again and not just the
    // stack empty.
    EXPECT_EQ(At(110, 70), kRed);
}

TEST_F(DeviceOnImage, HighPrecisionScalesByEight)
{
    m_device.SetOrigin(13, -6);
    ASSERT_TRUE(m_device.BeginHighPrecision());
    EXPECT_TRUE(m_device.IsHighPrecision());
    EXPECT_EQ(GetMapMode(m_dc), MM_ANISOTROPIC);
    // Entering the mode multiplies the existing offset as well: (-13, 6) becomes (-104, 48), which
    // keeps the drawing at the same place in the finer units.
    EXPECT_EQ(m_device.OriginOffset(), (POINT{-104, 48}));
    // A second begin changes nothing.
    EXPECT_FALSE(m_device.BeginHighPrecision());
    EXPECT_EQ(m_device.OriginOffset(), (POINT{-104, 48}));
    // Coordinates are eighths of a pixel: (13, -6) + 1 pixel lands on (0, 0) + 1 pixel.
    m_device.SetOrigin(0, 0);
    // Divided by eight, this is the rectangle from 10 to 20 in pixels, with its right and bottom
    // edges left out.
    const RECT r{80, 80, 160, 160};
    m_device.FillRect(&r, kRed);
    EXPECT_EQ(At(10, 10), kRed);
    EXPECT_EQ(At(19, 19), kRed);
    EXPECT_EQ(At(9, 9), 0xFFFFFFu);
    EXPECT_EQ(At(20, 20), 0xFFFFFFu);
    // Clip rectangles are stored in device pixels.
    m_device.PushClipRect(&r);
    RECT top;
    ASSERT_TRUE(m_device.TopClipRect(&top));
    EXPECT_EQ(top, (RECT{10, 10, 20, 20}));
    // While the mode is on, the origin is given in eighths of a pixel, so this is (13, -6) in
    // pixels. Ending the mode divides it by eight again.
    m_device.SetOrigin(13 * 8, -6 * 8);
    m_device.EndHighPrecision();
    EXPECT_FALSE(m_device.IsHighPrecision());
    EXPECT_EQ(GetMapMode(m_dc), MM_TEXT);
    EXPECT_EQ(m_device.OriginOffset(), (POINT{-13, 6}));
    // Kept in pixels, the clip needs no conversion when the mode ends and must read the same.
    ASSERT_TRUE(m_device.TopClipRect(&top));
    EXPECT_EQ(top, (RECT{10, 10, 20, 20}));
    m_device.PopClipRect();
    // Ending when not on changes nothing.
    m_device.EndHighPrecision();
    EXPECT_EQ(m_device.OriginOffset(), (POINT{-13, 6}));
    m_device.SetOrigin(0, 0);
}

TEST_F(DeviceOnImage, BordersAndLinesByWidth)
{
    const RECT r{10, 10, 50, 40};
    m_device.DrawBorders(&r, 2.7f, kRed, kBorderLeft | kBorderBottom);
    EXPECT_EQ(At(10, 20), kRed);
    EXPECT_EQ(At(11, 20), kRed);
    EXPECT_EQ(At(12, 20), 0xFFFFFFu);  // 2 pixels: trunc(10 + 2.7)
    EXPECT_EQ(At(30, 37), kRed);       // bottom strip from trunc(40 - 2.7) = 37
    EXPECT_EQ(At(30, 36), 0xFFFFFFu);
    m_image.fill(Qt::white);
    // The first call names no side and the second has no width; neither may paint.
    m_device.DrawBorders(&r, 2.0f, kRed, 0);
    m_device.DrawBorders(&r, 0.0f, kRed, 15);
    EXPECT_FALSE(HasInk(m_image));
    m_device.DrawBorders(&r, 1.0f, kRed, kBorderTop | kBorderRight);
    EXPECT_EQ(At(30, 10), kRed);
    EXPECT_EQ(At(30, 11), 0xFFFFFFu);
    // The right border is laid inside the rectangle: 50 - 1 = 49 is its only column.
    EXPECT_EQ(At(49, 20), kRed);
    EXPECT_EQ(At(48, 20), 0xFFFFFFu);

    struct Case {
        float width;
        int rows;  // rows painted from y = 60
    } cases[] = {{0.0f, 0}, {-1.0f, 0}, {0.5f, 1}, {1.0f, 1}, {3.6f, 3}};
    for (const Case& c : cases) {
        m_image.fill(Qt::white);
        m_device.DrawHorzLine(60, 10, 50, c.width, kBlue);
        m_device.DrawVertLine(100, 10, 50, c.width, kBlue);
        // Five rows go beyond the widest case of three, so a line that is too thick shows up too.
        // Lines grow downwards and to the right from the given position.
        for (int k = 0; k < 5; ++k) {
            EXPECT_EQ(At(30, 60 + k) == kBlue, k < c.rows) << c.width << " row " << k;
            EXPECT_EQ(At(100 + k, 30) == kBlue, k < c.rows) << c.width << " column " << k;
        }
        if (c.rows) {
            EXPECT_EQ(At(10, 60), kBlue);
            // The end coordinate is left out: a line from 10 to 50 paints 10 to 49.
            EXPECT_EQ(At(50, 60), 0xFFFFFFu);
            EXPECT_EQ(At(100, 49), kBlue);
            EXPECT_EQ(At(100, 50), 0xFFFFFFu);
        }
    }
    EXPECT_EQ(m_device.PenDepth(), 0u);
}

TEST_F(DeviceOnImage, TextOutAndRotatedTextOut)
{
    m_device.SetOrigin(-5, -5);
    // With a length of -1 the text ends at its first null, so only "Ab" is drawn and the c behind
    // it is not.
    m_device.TextOut(u"Ab\0c", -1, 10, 10);
    m_device.TextOutRotated(u"Ab", 2, 60, 70, 450);
    m_device.TextOutRotated(u"Cd", 2, 80, 10, 0);
    m_device.SetOrigin(0, 0);
    Expected e(m_font.Get());
    TextOutW(e.dc, 15, 15, u"Ab", 2);
    LOGFONTW lf = GetDCLogFont(e.dc);
    // LOGFONT counts in tenths of a degree, hence 900 for a quarter turn.
    lf.lfEscapement = lf.lfOrientation = 900;  // 450 mod 360 = 90 degrees
    HFONT rotated = CreateFontIndirect(&lf);
    HFONT old = SelectObject(e.dc, rotated);
    TextOutW(e.dc, 65, 75, u"Ab", 2);
    SelectObject(e.dc, old);
    DeleteObject(rotated);
    TextOutW(e.dc, 85, 15, u"Cd", 2);
    EXPECT_TRUE(HasInk(m_image));
    EXPECT_EQ(m_image, e.image);
    // The rotated font is gone from the context again, with the very handle selected before put
    // back.
    EXPECT_EQ(GetCurrentObject(m_dc, OBJ_FONT), ToGdiObj(m_baseFont));
}

TEST_F(DeviceOnImage, TextLayoutsShiftTheRectangle)
{
    const RECT r{0, 0, 100, 60};
    // The rectangle r shifted by (7, 9), the negative of the origin set below.
    const RECT moved{7, 9, 107, 69};
    m_device.SetOrigin(-7, -9);
    m_device.DrawAlignedText(u"Ab", 2, &r, 34, false, false, false);
    m_device.SetOrigin(0, 0);
    Expected e(m_font.Get());
    KXReuse::DrawAlignedText(e.dc, u"Ab", 2, &moved, 34, false, false, false);
    EXPECT_EQ(m_image, e.image);

    m_image.fill(Qt::white);
    e.image.fill(Qt::white);
    m_device.SetOrigin(-7, -9);
    const SIZE spaced = m_device.DrawSpacedText(u"Ab", 2, &r, 5, false, 0, 0);
    m_device.DrawTextAtAngle(u"Cd", 2, &r, 300);
    m_device.SetOrigin(0, 0);
    // The measured size is compared as well as the pixels, and this call also draws the text on
    // the expected image.
    EXPECT_EQ(spaced, KXReuse::DrawSpacedText(e.dc, u"Ab", 2, &moved, 5, false, 0, 0));
    KXReuse::DrawTextAtAngle(e.dc, u"Cd", 2, &moved, 300);
    EXPECT_TRUE(HasInk(m_image));
    EXPECT_EQ(m_image, e.image);
}

TEST_F(DeviceOnImage, WrappedTextRestartsAtTheClipTop)
{
    TEXTMETRICW tm;
    GetTextMetricsW(m_dc, &tm);
    const int lh = tm.tmHeight;
    const RECT r{0, 0, 120, 80};
    const std::u16string text = u"ab\ncd\nef";
    // The clip starts inside the second line: the second line restarts at the clip top.
    const RECT clip{0, lh + 3, 120, lh + 3 + 2 * lh};
    m_device.PushClipRect(&clip);
    const int32_t n = m_device.DrawWrappedText(text.c_str(), -1, &r, 17, true, 0, 0);
    m_device.PopClipRect();
    // Zero is the result when no text was cut off at the bottom, in contrast to the count in the
    // last case.
    EXPECT_EQ(n, 0);

    Expected e(m_font.Get());
    HRGN region = CreateRectRgn(clip.left, clip.top, clip.right, clip.bottom);
    SelectClipRgn(e.dc, region);
    // SelectClipRgn works with a copy of the region, so the handle can be deleted straight away.
    DeleteObject(region);
    const RECT visible{0, clip.top, 120, clip.bottom};
    // Only the text from the second line on is drawn, beginning at the clip top and so 3 pixels
    // lower than its natural place.
    KXReuse::DrawWrappedText(e.dc, u"cd\nef", -1, &visible, 17, true, 0, 0);
    SelectClipRgn(e.dc, nullptr);
    EXPECT_TRUE(HasInk(m_image));
    EXPECT_EQ(m_image, e.image);

    // Text that lies wholly above the clip is not drawn again below it.
    m_image.fill(Qt::white);
    const RECT low{0, 3 * lh + 5, 120, 80};
    m_device.PushClipRect(&low);
    EXPECT_EQ(m_device.DrawWrappedText(u"ab", 2, &r, 17, true, 0, 0), 0);
    m_device.PopClipRect();
    EXPECT_FALSE(HasInk(m_image));

    // The clip bottom cuts the rectangle: the count tells what was drawn.
    const RECT two{0, 0, 120, 2 * lh};
    m_device.PushClipRect(&two);
    // Two lines fit, "ab" and "cd", and their line breaks count too: 3 + 3 = 6 characters. "ef"
    // would need a third line.
    EXPECT_EQ(m_device.DrawWrappedText(text.c_str(), -1, &r, 17, true, 0, 0), 6);
    m_device.PopClipRect();
}

// Records what the picture and rich-text hooks were called with.
struct HookLog {
    int pictures = 0;
    int richTexts = 0;
    RECT rect{};
    RECT bounds{};
    bool hadBounds = false;
    int alignment = 0;
    COLORREF textColorInside = 0;
};
// The hooks are plain functions without an object of their own, so they report through this
// global, which the test has to reset first.
HookLog g_hooks;
// FakeDrawPicture does not look at the picture, so null is enough; the draw hook is called with it
// all the same.
IPicture* FakeHolderPicture(PictureHolder*) { return nullptr; }
void FakeDrawPicture(IPicture*, int alignment, int, HDC__*, const RECT* rect, COLORREF, int, bool, const RECT* bounds)
{
    ++g_hooks.pictures;
    g_hooks.alignment = alignment;
    // The rectangles are copied by value so that the test can compare them after the call has
    // returned.
    g_hooks.rect = *rect;
    g_hooks.hadBounds = bounds != nullptr;
    if (bounds)
        g_hooks.bounds = *bounds;
}
void FakeRenderRichText(HDC__* dc, const RECT* rect)
{
    ++g_hooks.richTexts;
    g_hooks.rect = *rect;
    SetTextColor(dc, kRed);  // the device's saved state undoes this
    g_hooks.textColorInside = GetTextColor(dc);
}

TEST_F(DeviceOnImage, PicturesAndRichTextGoThroughTheHooks)
{
    // The hooks are shared by all devices, so they are put back at the end. The checks in between
    // are EXPECTs, which do not leave the test early and skip that.
    PictureDrawHooks saved = DrawDeviceHooks();
    DrawDeviceHooks() = PictureDrawHooks{FakeHolderPicture, FakeDrawPicture, FakeRenderRichText};
    g_hooks = HookLog{};
    const RECT r{1, 2, 30, 40};
    const RECT bounds{0, 0, 10, 10};
    m_device.SetOrigin(-10, -20);
    // Without a holder there is nothing to ask for a picture, and the draw hook is not reached.
    m_device.DrawPicture(nullptr, 3, 3, &r, 0, 1, false, nullptr);
    EXPECT_EQ(g_hooks.pictures, 0);
    // Any address other than null will do as a holder, because FakeHolderPicture ignores its
    // argument.
    auto* holder = reinterpret_cast<PictureHolder*>(&g_hooks);
    m_device.DrawPicture(holder, 3, 3, &r, 0, 1, false, &bounds);
    EXPECT_EQ(g_hooks.pictures, 1);
    EXPECT_EQ(g_hooks.alignment, 3);
    // The hook gets coordinates with the offset already applied: (1, 2, 30, 40) plus (10, 20) on
    // each corner. The bounds are shifted in the same way.
    EXPECT_EQ(g_hooks.rect, (RECT{11, 22, 40, 60}));
    EXPECT_TRUE(g_hooks.hadBounds);
    EXPECT_EQ(g_hooks.bounds, (RECT{10, 20, 20, 30}));
    m_device.DrawPicture(holder, 1, 1, &r, 0, 1, false, nullptr);
    EXPECT_FALSE(g_hooks.hadBounds);

    SetTextColor(m_dc, kBlue);
    m_device.DrawRichText(&r);
    EXPECT_EQ(g_hooks.richTexts, 1);
    EXPECT_EQ(g_hooks.textColorInside, kRed);
    // The hook left the context red, so blue here means that the device restored the state around
    // the call.
    EXPECT_EQ(GetTextColor(m_dc), kBlue);
    EXPECT_EQ(g_hooks.rect, (RECT{11, 22, 40, 60}));
    m_device.ReservedOperation(1, 2, 3, 4, 5, 6, 7);
    m_device.SetOrigin(0, 0);
    DrawDeviceHooks() = saved;
}

TEST_F(DeviceOnImage, ShapesOfTheShapeBox)
{
    // Kinds 1, 5 and 9 use a centred square: the box is 100 by 40, so the side is 40 and x runs
    // from 10 + (100 - 40) / 2 = 40 to 80. Kinds 2, 3 and 4 use the whole box. Kind 7 draws a line
    // whose place depends on direction: 0 and 1 are the diagonals, 3 and 6 the middle lines at y =
    // 30 and x = 60, and 8 the right edge.
    struct Case {
        int kind;
        int fill;
        int direction;
        void (*direct)(HDC);
    } cases[] = {
        {1, 1, 0, [](HDC dc) { Ellipse(dc, 40, 10, 80, 50); }},  // 100 x 40: a 40 x 40 circle in the middle
        {2, 1, 0, [](HDC dc) { Ellipse(dc, 10, 10, 110, 50); }},
        {3, 0, 0,
         [](HDC dc) {
             HGDIOBJ old = SelectObject(dc, GetStockObject(NULL_BRUSH));
             Rectangle(dc, 10, 10, 110, 50);
             SelectObject(dc, old);
         }},
        {4, 1, 0, [](HDC dc) { RoundRect(dc, 10, 10, 110, 50, 12, 10); }},
        {5, 1, 0, [](HDC dc) { RoundRect(dc, 40, 10, 80, 50, 12, 10); }},
        {9, 1, 0, [](HDC dc) { Rectangle(dc, 40, 10, 80, 50); }},
        {7, 0, 0, [](HDC dc) { MoveToEx(dc, 10, 10, nullptr); LineTo(dc, 110, 50); }},
        {7, 0, 1, [](HDC dc) { MoveToEx(dc, 10, 50, nullptr); LineTo(dc, 110, 10); }},
        {7, 0, 3, [](HDC dc) { MoveToEx(dc, 10, 30, nullptr); LineTo(dc, 110, 30); }},
        {7, 0, 6, [](HDC dc) { MoveToEx(dc, 60, 10, nullptr); LineTo(dc, 60, 50); }},
        {7, 0, 8, [](HDC dc) { MoveToEx(dc, 110, 10, nullptr); LineTo(dc, 110, 50); }},
    };
    const RECT box{10, 10, 110, 50};
    for (const Case& c : cases) {
        m_image.fill(Qt::white);
        DrawShape(&m_device, c.kind, &box, kBlue, PS_SOLID, 2.0f, kRed, c.fill, c.direction, 12, 10);
        Expected e(m_font.Get());
        HPEN pen = CreateGeometricPen(2.0f, kBlue, PS_SOLID);
        HBRUSH brush = CreateSolidBrush(kRed);
        HPEN oldPen = SelectObject(e.dc, pen);
        HBRUSH oldBrush = SelectObject(e.dc, brush);
        c.direct(e.dc);
        SelectObject(e.dc, oldPen);
        SelectObject(e.dc, oldBrush);
        DeleteObject(pen);
        DeleteObject(brush);
        EXPECT_EQ(m_image, e.image) << "kind " << c.kind << " direction " << c.direction;
    }
    // A wide line grows the rectangle by trunc(width / 2 - 1).
    EXPECT_EQ(MakeSquare(RECT{0, 0, 10, 30}), (RECT{0, 10, 10, 20}));
    m_image.fill(Qt::white);
    // The growth is 6 / 2 - 1 = 2, so the top edge moves from y = 10 to 8.
    DrawShape(&m_device, 7, &box, kBlue, PS_SOLID, 6.0f, kRed, 0, 2, 0, 0);
    EXPECT_EQ(At(60, 8), kBlue);   // the top line moved up by 2
    // This row tells the two positions apart: a 6-pixel line centred on y = 10 would reach it, one
    // centred on 8 ends above it.
    EXPECT_EQ(At(60, 12), 0xFFFFFFu);
}

// All callers get this one object, so whatever one of them pushes stays in force for the next
// until it is popped.
TEST(SharedDevice, OneInstance)
{
    CDCDevice& a = SharedDCDevice();
    CDCDevice& b = SharedDCDevice();
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(a.FontDepth(), 0u);
    EXPECT_FALSE(a.IsHighPrecision());
}

} // namespace
