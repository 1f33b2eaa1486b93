// The text boxes painted through their band cell into images, held against
// images drawn directly with the text layout and money grid functions, and a
// real section window holding one box of each kind.
#include "model/band_cell.h"
#include "model/control_factory.h"
#include "model/field_box.h"
#include "model/memo_box.h"
#include "model/report.h"
#include "model/report_header.h"
#include "model/section.h"
#include "model/static_box.h"
#include "model/summary_box.h"
#include "model/system_var_box.h"
#include "model/text_box.h"
#include "platform/com/ole_font.h"
#include "platform/gdi/gdi.h"
#include "toolkit/dc_device.h"
#include "toolkit/money_text.h"
#include "toolkit/text_layout.h"
#include "workspace/band_container_wnd.h"
#include "workspace/kx_designer.h"

#include "kx/engine/engine.h"

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

using namespace KXDesign;
using namespace KXPlatform;

namespace {

const QString kFace = QStringLiteral("WenQuanYi Micro Hei");
constexpr OLE_COLOR kInk = 0x0000C0; // dark red
constexpr int kW = 400;
constexpr int kH = 240;

// The pointer belongs to the string and is valid while that string lives unchanged, so callers
// pass a named QString and not a temporary.
const WCHAR* Chars(const QString& text) { return reinterpret_cast<const WCHAR*>(text.utf16()); }

// COLORREF keeps red in its low byte and QRgb in its third, so the channels are taken apart and
// reassembled: 0x0000C0 becomes qRgb(192, 0, 0).
QRgb Rgb(COLORREF color) { return qRgb(GetRValue(color), GetGValue(color), GetBValue(color)); }

// The bounding box of the pixels that differ from the base image.
QRect InkBox(const QImage& image, const QImage& base, const QRect& within = QRect(0, 0, kW, kH))
{
    // Starts as a null rectangle, which uniting ignores, so the first differing pixel sets the
    // box. Identical images give an empty result, and the callers test for that. The loop bounds
    // are inclusive because QRect's right() and bottom() name the last pixel.
    QRect box;
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            if (image.pixel(x, y) != base.pixel(x, y))
                box |= QRect(x, y, 1, 1);
    return box;
}

// Loads a field name into a box from an engine control, the way a report load does.
void LoadDataFieldName(CDSTextBox* box, const char16_t* name)
{
    // The load overwrites the box from the engine control, so bounds, font and colour are
    // remembered here and put back at the end. Saving first gives the control the box's other
    // settings, and just the DataField text is then changed.
    const RECT bounds = box->GetBoundsRect();
    ComPtr<KXEngine::IEngineReport> engine;
    KXEngine::CreateEngineReport(engine.GetAddressOf());
    ComPtr<KXEngine::IEngineCollection> sections;
    engine->GetCollection(u"Sections", sections.GetAddressOf());
    ComPtr<KXEngine::IEngineObject> section;
    sections->AddOfClass(u"ReportHeader", section.GetAddressOf());
    ComPtr<KXEngine::IEngineCollection> controls;
    section->GetCollection(u"Controls", controls.GetAddressOf());
    ComPtr<KXEngine::IEngineObject> control;
    controls->AddControl(box->GetControlKind(), control.GetAddressOf());
    // Holds a reference of its own, so the font survives the load even if the box lets go of it.
    ComPtr<IFont> font(box->OwnFont());
    const OLE_COLOR fore = box->ForeColor();
    box->SaveToEngine(control.Get(), true);
    control->PutText(u"DataField", name);
    box->LoadFromEngine(control.Get(), true);
    box->SetBoundsRect(bounds);
    box->SetFont(font.Get());
    box->SetForeColor(fore);
}

// RECT's right and bottom lie one past the last pixel, while QRect's are the last pixel itself. A
// RECT from 30 to 330 becomes a width of 300 with right() at 329.
QRect ToQRect(const RECT& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

class TextBoxPaintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        designer = std::make_unique<CKXDesigner>();
        KXEngine::CreateEngineReport(blank.GetAddressOf());
        designer->LoadDesign(blank.Get());
        report = designer->GetReport();
        header = static_cast<CDSReportSection*>(report->AddReportHeader());
        cell = header->GetCell(0);
        // The cell starts at the origin and has the size of the test images, so box coordinates
        // can be used as pixel positions without an offset.
        cell->SetRect(RECT{0, 0, kW, kH}, false);
        font = KXPlatform::CreateFont(kFace, 12);
    }

    template <class Box>
    Box* Add(int16_t type, const RECT& bounds)
    {
        auto* box = dynamic_cast<Box*>(cell->CreateControl(type, true));
        // EXPECT and an explicit return, because the ASSERT macros return without a value and
        // cannot be used in a function that returns a pointer.
        EXPECT_NE(box, nullptr);
        if (!box)
            return nullptr;
        box->SetBoundsRect(bounds);
        box->SetFont(font.Get());
        box->SetForeColor(kInk);
        return box;
    }

    // The cell painted the way its section window paints it.
    QImage Paint()
    {
        QImage image(kW, kH, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            // The inner scope ends the device context before the image is returned. The designer's
            // paint context is set just around the call, so it does not keep pointing at a context
            // that is gone.
            CImageDC dc(image);
            SetBkMode(dc, TRANSPARENT);
            designer->SetCurrentPaintDC(dc);
            cell->Paint();
            designer->SetCurrentPaintDC(nullptr);
        }
        return image;
    }

    // The base image with something drawn on it in the box's font and colour.
    QImage Draw(const QImage& base, const std::function<void(HDC)>& draw)
    {
        // Works on a copy, so one base image can serve many expected images. Drawing on top of the
        // painted base makes the comparison exact for everything around the text as well.
        QImage image = base.copy();
        CImageDC dc(image);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, TranslateOleColor(kInk));
        HFONT hfont = CreateFontFromIFont(font.Get());
        HFONT previous = SelectObject(dc, hfont);
        draw(dc);
        // A font must not be deleted while it is selected in a context, so the previous one goes
        // back first.
        SelectObject(dc, previous);
        DeleteObject(hfont);
        return image;
    }

    // Measures with the box's font on a scratch context.
    template <class F>
    auto Measure(F measure)
    {
        // One pixel is enough, since the context is used for font metrics and nothing drawn on it
        // is kept.
        QImage scratch(1, 1, QImage::Format_RGB32);
        CImageDC dc(scratch);
        HFONT hfont = CreateFontFromIFont(font.Get());
        HFONT previous = SelectObject(dc, hfont);
        auto result = measure(static_cast<HDC>(dc));
        SelectObject(dc, previous);
        DeleteObject(hfont);
        return result;
    }

    // The text rectangle of a box without borders: its bounds less the text margins.
    static RECT TextRect(const RECT& b) { return RECT{b.left + 2, b.top + 1, b.right - 1, b.bottom - 1}; }

    ComPtr<KXEngine::IEngineReport> blank;
    std::unique_ptr<CKXDesigner> designer;
    CDSReport* report = nullptr;
    CDSReportSection* header = nullptr;
    CDSBandCell* cell = nullptr;
    ComPtr<IFont> font;
};

// In the table below the value is a sum of one horizontal and one vertical bit: 1, 2, 4 for left,
// centre, right and 16, 32, 64 for top, middle, bottom. So 34 is 32 + 2, centred both ways, and 68
// is 64 + 4, the bottom right corner.
struct AlignCase {
    int32_t align;
    KXReuse::HorzAlign horz;
    KXReuse::VertAlign vert;
};
const AlignCase kAligns[] = {
    {17, KXReuse::HorzAlign::Left, KXReuse::VertAlign::Top},
    {18, KXReuse::HorzAlign::Center, KXReuse::VertAlign::Top},
    {20, KXReuse::HorzAlign::Right, KXReuse::VertAlign::Top},
    {33, KXReuse::HorzAlign::Left, KXReuse::VertAlign::Middle},
    {34, KXReuse::HorzAlign::Center, KXReuse::VertAlign::Middle},
    {36, KXReuse::HorzAlign::Right, KXReuse::VertAlign::Middle},
    {65, KXReuse::HorzAlign::Left, KXReuse::VertAlign::Bottom},
    {66, KXReuse::HorzAlign::Center, KXReuse::VertAlign::Bottom},
    {68, KXReuse::HorzAlign::Right, KXReuse::VertAlign::Bottom},
};

// The ink of a block lies at the side of the area its alignment names.
void ExpectPlaced(const QRect& ink, const QRect& area, const AlignCase& c, int slack, const char* what)
{
    SCOPED_TRACE(testing::Message() << what << " align " << c.align);
    // Leaves this helper early when nothing was drawn, since the edges of an empty rectangle would
    // make the distances below meaningless.
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_TRUE(area.adjusted(-1, -1, 1, 1).contains(ink)) << "ink outside the area";
    switch (c.horz) {
    case KXReuse::HorzAlign::Left:
        EXPECT_LE(ink.left() - area.left(), slack);
        break;
    case KXReuse::HorzAlign::Center:
        // Adding both edges gives twice the centre, which avoids halves, and so the slack is
        // doubled too. For an area from 32 to 328 the sum is 360; ink from 150 to 212 gives 362, a
        // difference of 2 against the 6 allowed for slack 3.
        EXPECT_LE(std::abs((ink.left() + ink.right()) - (area.left() + area.right())), 2 * slack);
        break;
    case KXReuse::HorzAlign::Right:
        EXPECT_LE(area.right() - ink.right(), slack);
        break;
    }
    // The vertical limits are wider because a line of text has room above and below its glyphs.
    // With slack 3 the ink may start 7 pixels below the top, end 9 above the bottom, or differ by
    // 14 in the doubled centre.
    switch (c.vert) {
    case KXReuse::VertAlign::Top:
        EXPECT_LE(ink.top() - area.top(), slack + 4);
        break;
    case KXReuse::VertAlign::Middle:
        EXPECT_LE(std::abs((ink.top() + ink.bottom()) - (area.top() + area.bottom())), 2 * slack + 8);
        break;
    case KXReuse::VertAlign::Bottom:
        EXPECT_LE(area.bottom() - ink.bottom(), slack + 6);
        break;
    }
}

TEST_F(TextBoxPaintTest, NineAlignmentsMatchTheTextLayout)
{
    const RECT bounds{30, 20, 330, 140};
    auto* box = Add<CDSStaticBox>(ControlType::StaticBox, bounds);
    ASSERT_NE(box, nullptr);
    // Painting the box with an empty text first gives a base that differs from the later images by
    // the text alone.
    box->SetText(QString());
    const QImage base = Paint();
    const QString text = QStringLiteral("Ab报表");
    box->SetText(text);
    for (const AlignCase& c : kAligns) {
        box->SetTextAlign(c.align);
        const QImage image = Paint();
        const RECT rect = TextRect(bounds);
        const QImage expected = Draw(base, [&](HDC dc) {
            KXReuse::DrawAlignedText(dc, Chars(text), int(text.size()), &rect, c.align, false, false, false);
        });
        // The exact comparison shows that the box hands the right rectangle and alignment to the
        // layout. The placement check after it does not use the layout function, so it also
        // notices when that function itself puts text on the wrong side.
        EXPECT_EQ(image, expected) << "align " << c.align;
        const QRect ink = InkBox(image, base);
        ExpectPlaced(ink, ToQRect(rect), c, 3, "static box");
        // Ink is the box's fore colour somewhere.
        bool solid = false;
        // Smoothed glyph edges blend with the background, so the search is satisfied by one pixel
        // of the pure colour and then stops.
        for (int y = ink.top(); y <= ink.bottom() && !solid; ++y)
            for (int x = ink.left(); x <= ink.right() && !solid; ++x)
                solid = image.pixel(x, y) == Rgb(TranslateOleColor(kInk));
        EXPECT_TRUE(solid) << "align " << c.align;
    }

    // Borders take their width off the content before the text margins.
    box->SetTextAlign(17);
    box->SetBorderStyles(kBorderDrawLeft | kBorderDrawTop);
    box->SetBorderWidth(3.0f);
    box->SetBorderColor(0x00FF00);
    const QImage framed = Paint();
    // Only the left and top borders are on, so just those sides move: left is 30 + 3 + 2 = 35 and
    // top is 20 + 3 + 1 = 24, while right and bottom keep the plain text margin of 1.
    const RECT inner{bounds.left + 3 + 2, bounds.top + 3 + 1, bounds.right - 1, bounds.bottom - 1};
    box->SetText(QString());
    // The base must contain the frame as well, so it is painted again with the borders on and the
    // text removed.
    const QImage framedBase = Paint();
    const QImage expected = Draw(framedBase, [&](HDC dc) {
        KXReuse::DrawAlignedText(dc, Chars(text), int(text.size()), &inner, 17, false, false, false);
    });
    EXPECT_EQ(framed, expected);
}

TEST_F(TextBoxPaintTest, WrapAndEllipsisReachTheLayout)
{
    const RECT bounds{20, 20, 140, 120};
    auto* box = Add<CDSMemoBox>(ControlType::MemoBox, bounds);
    ASSERT_NE(box, nullptr);
    box->SetText(QString());
    const QImage base = Paint();
    const QString text = QStringLiteral("one two three four five six seven");
    box->SetText(text);
    box->SetTextAlign(17);
    const RECT rect = TextRect(bounds);
    const QImage oneLine = Paint();
    box->SetWordWrap(true);
    const QImage wrapped = Paint();
    // More than twice the height of one line means that the text broke into several lines, not
    // merely that it moved.
    EXPECT_GT(InkBox(wrapped, base).height(), InkBox(oneLine, base).height() * 2);
    EXPECT_EQ(wrapped, Draw(base, [&](HDC dc) {
                  KXReuse::DrawAlignedText(dc, Chars(text), int(text.size()), &rect, 17, true, false, false);
              }));
    box->SetWordWrap(false);
    // Wrapping is switched off first so that the ellipsis is tested on a single line. In the
    // expected calls the three flags after the alignment are wrap, ellipsis and external leading.
    box->SetEndEllipsis(true);
    EXPECT_EQ(Paint(), Draw(base, [&](HDC dc) {
                  KXReuse::DrawAlignedText(dc, Chars(text), int(text.size()), &rect, 17, false, true, false);
              }));
    // The text never leaves the box.
    EXPECT_TRUE(ToQRect(bounds).contains(InkBox(oneLine, base)));

    // An underlined font is drawn underlined, with the external leading asked of the layout.
    box->SetEndEllipsis(false);
    box->SetWordWrap(true);
    box->SetTextAlign(65);
    // Replaces the fixture's font and not just the box's, because Draw takes its font from that
    // member and the expected text must be underlined too.
    font = KXPlatform::CreateFont(kFace, 12, false, false, true);
    box->SetFont(font.Get());
    ASSERT_TRUE(box->IsFontUnderlined());
    EXPECT_EQ(Paint(), Draw(base, [&](HDC dc) {
                  KXReuse::DrawAlignedText(dc, Chars(text), int(text.size()), &rect, 65, true, false, true);
              }));
}

TEST_F(TextBoxPaintTest, OrientationsPlaceTheirBlockByTheAlignment)
{
    const RECT bounds{20, 10, 380, 230};
    auto* memo = Add<CDSMemoBox>(ControlType::MemoBox, bounds);
    ASSERT_NE(memo, nullptr);
    memo->SetText(QString());
    const QImage base = Paint();
    const QString text = QStringLiteral("报表设计");
    memo->SetText(text);
    const RECT rect = TextRect(bounds);
    const int orientations[] = {5, 22, 9, 25, 26};
    for (int orientation : orientations) {
        memo->SetTextOrientation(orientation);
        // The layout measures the turned block for this orientation, and the test then computes
        // its position itself for the nine alignments.
        const SIZE size = Measure([&](HDC dc) {
            return KXReuse::MeasureSpacedText(dc, Chars(text), int(text.size()), &rect, orientation, false, 0, 0);
        });
        ASSERT_GT(size.cx, 0);
        ASSERT_GT(size.cy, 0);
        for (const AlignCase& c : kAligns) {
            memo->SetTextAlign(c.align);
            const QImage image = Paint();
            // Where the block goes, worked out here from the alignment.
            const int w = size.cx, h = size.cy;
            // The text rectangle runs from 22 to 379, so a block 57 wide is centred at 22 + (357 -
            // 57) / 2 = 172, starts at 22 on the left and at 379 - 57 = 322 on the right. The
            // vertical position follows the same pattern.
            const int x = c.horz == KXReuse::HorzAlign::Left     ? rect.left
                          : c.horz == KXReuse::HorzAlign::Center ? rect.left + (rect.right - rect.left - w) / 2
                                                                 : rect.right - w;
            const int y = c.vert == KXReuse::VertAlign::Top      ? rect.top
                          : c.vert == KXReuse::VertAlign::Middle ? rect.top + (rect.bottom - rect.top - h) / 2
                                                                 : rect.bottom - h;
            const RECT block{x, y, x + w, y + h};
            const QImage expected = Draw(base, [&](HDC dc) {
                KXReuse::DrawSpacedText(dc, Chars(text), int(text.size()), &block, orientation, false, 0, 0);
            });
            EXPECT_EQ(image, expected) << "orientation " << orientation << " align " << c.align;
            const QRect ink = InkBox(image, base);
            SCOPED_TRACE(testing::Message() << "orientation " << orientation);
            // Glyphs may reach slightly past their measured cell, so two pixels are allowed around
            // the block.
            EXPECT_TRUE(ToQRect(block).adjusted(-2, -2, 2, 2).contains(ink))
                << "align " << c.align << " ink " << ink.x() << "," << ink.y() << " " << ink.width() << "x"
                << ink.height();
            // Ink can sit well inside its measured block, so the slack grows with the block: one
            // of 16 by 64 pixels allows 64 / 4 + 4 = 20.
            ExpectPlaced(ink, ToQRect(rect), c, std::max(w, h) / 4 + 4, "memo box");
        }
        // The vertical orientations are taller than wide; Invert stays one line.
        if (orientation == 26) {
            EXPECT_GT(size.cx, size.cy);
        } else {
            EXPECT_GT(size.cy, size.cx);
        }
    }
}

TEST_F(TextBoxPaintTest, OrientedBlockNeverLeavesTheBox)
{
    // The box is 50 pixels square, while ten characters of 12 points need about 160 pixels in one
    // column at 96 dpi. Middle and bottom alignment could push such a block out at the top as
    // well, so the ink is checked for the nine alignments.
    const RECT bounds{40, 40, 90, 90};
    auto* memo = Add<CDSMemoBox>(ControlType::MemoBox, bounds);
    ASSERT_NE(memo, nullptr);
    memo->SetText(QString());
    const QImage base = Paint();
    memo->SetText(QStringLiteral("报表设计器的竖排文字"));
    memo->SetTextOrientation(5);
    for (const AlignCase& c : kAligns) {
        memo->SetTextAlign(c.align);
        const QRect ink = InkBox(Paint(), base);
        EXPECT_TRUE(ToQRect(bounds).contains(ink)) << "align " << c.align;
    }
}

TEST_F(TextBoxPaintTest, SpacedTextMatchesTheWrappedLayout)
{
    const RECT bounds{20, 20, 380, 120};
    auto* memo = Add<CDSMemoBox>(ControlType::MemoBox, bounds);
    ASSERT_NE(memo, nullptr);
    memo->SetText(QString());
    const QImage base = Paint();
    const QString text = QStringLiteral("ABCD报表");
    memo->SetText(text);
    memo->SetTextAlign(17);
    const QImage plain = Paint();
    const RECT rect = TextRect(bounds);
    struct Case {
        int16_t charSpacing, lnSpacing;
        int32_t align;
    };
    // Character spacing alone, line spacing alone, both together with centring, and a smaller
    // character spacing in the bottom right corner. Either spacing being nonzero is enough for the
    // box to match DrawWrappedText.
    const Case cases[] = {{800, 0, 17}, {0, 500, 17}, {800, 300, 34}, {400, 0, 68}};
    for (const Case& c : cases) {
        memo->SetCharSpacing(c.charSpacing);
        memo->SetLnSpacing(c.lnSpacing);
        memo->SetTextAlign(c.align);
        const QImage image = Paint();
        EXPECT_EQ(image, Draw(base, [&](HDC dc) {
                      KXReuse::DrawWrappedText(dc, Chars(text), int(text.size()), &rect, c.align, false,
                                               c.charSpacing, c.lnSpacing);
                  })) << c.charSpacing << "/" << c.lnSpacing;
    }
    // 8 pixels after each character widen the line by 5 x 8 or more.
    memo->SetCharSpacing(800);
    memo->SetLnSpacing(0);
    memo->SetTextAlign(17);
    // The six characters have five gaps between them. The space after the last one leaves no ink,
    // so it is not counted in the expected gain of 40 pixels.
    EXPECT_GE(InkBox(Paint(), base).width(), InkBox(plain, base).width() + 5 * 8);
}

TEST_F(TextBoxPaintTest, RotatedTextMatchesTheAngleLayout)
{
    const RECT bounds{60, 10, 300, 230};
    auto* memo = Add<CDSMemoBox>(ControlType::MemoBox, bounds);
    ASSERT_NE(memo, nullptr);
    memo->SetText(QString());
    const QImage base = Paint();
    const QString text = QStringLiteral("Rotated报表");
    memo->SetText(text);
    const RECT rect = TextRect(bounds);
    const QRect flat = InkBox(Paint(), base);
    ASSERT_GT(flat.width(), flat.height());
    // Angles are in tenths of a degree: 900 is a quarter turn, 1800 a half turn and 450 a slanted
    // line.
    const int16_t angles[] = {900, 450, 1800, 2700, 3150};
    for (int16_t angle : angles) {
        memo->SetTextAngle(angle);
        const QImage image = Paint();
        EXPECT_EQ(image, Draw(base, [&](HDC dc) {
                      KXReuse::DrawTextAtAngle(dc, Chars(text), int(text.size()), &rect, angle);
                  })) << angle;
        const QRect ink = InkBox(image, base);
        ASSERT_FALSE(ink.isEmpty()) << angle;
        EXPECT_TRUE(ToQRect(rect).adjusted(-1, -1, 1, 1).contains(ink)) << angle;
        if (angle == 900 || angle == 2700) {
            // A quarter turn: the line runs vertically, as long as it was wide.
            EXPECT_GT(ink.height(), ink.width()) << angle;
            // Turning a line by a quarter swaps its extents, so the height of the ink must equal
            // the width of the flat line. Three pixels are allowed for the rasterising of turned
            // glyphs.
            EXPECT_NEAR(ink.height(), flat.width(), 3) << angle;
        }
        if (angle == 1800) {
            EXPECT_NEAR(ink.width(), flat.width(), 3);
        }
    }
    // A rotated box measures the bounding box of its turned line.
    memo->SetTextAngle(900);
    const SIZE turned = memo->CalcTextBoxSize(memo->Width().pixels);
    memo->SetTextAngle(0);
    const SIZE upright = memo->CalcTextBoxSize(memo->Width().pixels);
    // The margins do not turn with the text: 3 pixels across and 2 down are taken off before the
    // sides are swapped. A line of 100 by 18 measures 103 by 20 upright and 21 by 102 when turned.
    EXPECT_EQ(turned.cx - 3, upright.cy - 2);
    EXPECT_EQ(turned.cy - 2, upright.cx - 3);
}

using MoneyGridPaintTest = TextBoxPaintTest;

TEST_F(MoneyGridPaintTest, LinesAndDigitsInTheirColumns)
{
    const RECT bounds{10, 20, 390, 80};
    auto* box = Add<CDSStaticBox>(ControlType::StaticBox, bounds);
    ASSERT_NE(box, nullptr);
    box->SetText(QString());
    const QImage noGrid = Paint();
    box->SetShowMoneyLine(true);
    report->SetShowMoneyDigit(12);
    // One column of 0.7 cm.
    report->SetShowMoneyWidth(0.7);
    // The column is rounded to whole pixels before it is multiplied, so the divisions by count
    // below are exact. At 37.8 pixels per unit, 0.7 gives 26.46 and so 26, and twelve columns take
    // 312 of the 380 pixels.
    const int column = int(0.7 * report->PixelsPerUnitX() + 0.5);
    const int count = 12;
    const int grid = column * count;
    ASSERT_LT(grid, bounds.right - bounds.left);
    const QImage empty = Paint();
    const QString text = QStringLiteral("1,234.56");
    box->SetText(text);
    const QImage image = Paint();

    const COLORREF line = TranslateOleColor(0x808000);
    const COLORREF separator = TranslateOleColor(0x800080);
    // The lines span the whole content rectangle, not the text rectangle.
    for (int k = 0; k <= count; ++k) {
        // Lines are counted from the right edge. With columns of 26 the line for k = 0 is at 390 -
        // 26 - 1 = 363 and for k = 1 at 337. That second line has the two fraction columns on its
        // right and takes the separator colour.
        const int x = bounds.right - ((k + 1) * grid) / count - 1;
        const COLORREF expected = k == 1 ? separator : line;
        EXPECT_EQ(empty.pixel(x, bounds.top + 1), Rgb(expected)) << k;
        EXPECT_EQ(empty.pixel(x, bounds.bottom - 2), Rgb(expected)) << k;
        EXPECT_EQ(empty.pixel(x, (bounds.top + bounds.bottom) / 2), Rgb(expected)) << k;
    }
    // Lines up to k = count + 1 while they lie in the box, none further left.
    const int leftmost = bounds.right - ((count + 2) * grid) / count - 1;
    ASSERT_GT(leftmost, bounds.left);
    EXPECT_EQ(empty.pixel(leftmost, bounds.top + 1), Rgb(line));
    for (int x = bounds.left + 1; x < leftmost; ++x)
        EXPECT_EQ(empty.pixel(x, (bounds.top + bounds.bottom) / 2), noGrid.pixel(x, (bounds.top + bounds.bottom) / 2))
            << x;
    // Serves as the base for finding digits: compared with it, the grid lines vanish and just the
    // characters count as ink.
    const QImage linesOnly = Draw(noGrid, [&](HDC dc) {
        KXReuse::CDCDevice device;
        device.SetDC(dc);
        KXReuse::DrawMoneyColumnLines(&device, &bounds, count, grid, line, separator);
    });
    // Without a text the two fraction columns show 0.
    for (int k = 0; k < 2; ++k) {
        const int left = bounds.right - ((k + 1) * grid) / count;
        EXPECT_FALSE(InkBox(empty, linesOnly, QRect(left, bounds.top + 1, grid / count - 1, 30)).isEmpty()) << k;
    }

    // One digit in each of columns 0 to 5 (the comma takes none), nothing further left.
    const char16_t digits[] = u"654321";
    for (int k = 0; k < count; ++k) {
        // The width is one less than the column, which leaves out the grid line at its right. With
        // columns of 26, column 1 covers the pixels 338 to 362 and the line stands at 363.
        const QRect columnRect(bounds.right - ((k + 1) * grid) / count, bounds.top + 1,
                               (bounds.right - (k * grid) / count) - (bounds.right - ((k + 1) * grid) / count) - 1,
                               bounds.bottom - bounds.top - 2);
        const QRect ink = InkBox(image, linesOnly, columnRect);
        if (k < 6) {
            ASSERT_FALSE(ink.isEmpty()) << k;
            // The digit is the one drawn centred in that column.
            const RECT cr{columnRect.left(), bounds.top, columnRect.right() + 2, bounds.bottom};
            const QImage alone = Draw(linesOnly, [&](HDC dc) {
                const WCHAR ch = digits[k];
                KXReuse::DrawAlignedText(dc, &ch, 1, &cr, 34, false, false, false);
            });
            // Just this column is compared, since the expected image holds a single digit and the
            // painted one holds six.
            EXPECT_EQ(image.copy(columnRect), alone.copy(columnRect)) << k;
        } else {
            EXPECT_TRUE(ink.isEmpty()) << k;
        }
    }

    // The whole picture is the toolkit's money-line drawing over the content rectangle.
    EXPECT_NE(empty, noGrid);
    const QImage direct = Draw(noGrid, [&](HDC dc) {
        KXReuse::CDCDevice device;
        device.SetDC(dc);
        KXReuse::DrawMoneyLineText(&device, &bounds, count, grid, line, separator, text);
    });
    EXPECT_EQ(image, direct);
}

TEST_F(MoneyGridPaintTest, LabelAndLabelLineLayouts)
{
    const RECT bounds{10, 20, 390, 100};
    auto* box = Add<CDSStaticBox>(ControlType::StaticBox, bounds);
    ASSERT_NE(box, nullptr);
    box->SetText(QString());
    report->SetShowMoneyDigit(10);
    report->SetShowMoneyWidth(0.8);
    const int count = 10;
    // One column is rounded first and then multiplied, as the box does, so the total stays a
    // multiple of ten.
    const int grid = int(0.8 * report->PixelsPerUnitX() + 0.5) * count;
    const QImage noGrid = Paint();
    const QString text = QStringLiteral("-5.00");
    box->SetText(text);
    const COLORREF line = TranslateOleColor(0x808000);
    const COLORREF separator = TranslateOleColor(0x800080);
    const int mid = (bounds.top + bounds.bottom) / 2;
    struct Case {
        bool label, lines;
        // A pointer to the toolkit function that should produce the same picture, so both layouts
        // run through one loop.
        void (*draw)(KXReuse::CDrawDevice*, const RECT*, int, int, COLORREF, COLORREF, const QString&);
    };
    const Case cases[] = {{true, false, &KXReuse::DrawMoneyLabelText}, {true, true, &KXReuse::DrawMoneyLabelLineText}};
    for (const Case& c : cases) {
        // Both switches are set in each round, so nothing carries over from the case before.
        box->SetShowMoneyLabel(c.label);
        box->SetShowMoneyLine(c.lines);
        const QImage image = Paint();
        EXPECT_EQ(image, Draw(noGrid, [&](HDC dc) {
                      KXReuse::CDCDevice device;
                      device.SetDC(dc);
                      c.draw(&device, &bounds, count, grid, line, separator, text);
                  })) << c.lines;
        // The heavy line between the two halves.
        EXPECT_EQ(image.pixel(bounds.left + 3, mid), Rgb(line)) << c.lines;
        EXPECT_EQ(image.pixel(bounds.right - 3, mid), Rgb(line)) << c.lines;
        // Both halves must hold something of their own: the upper region ends above the middle
        // line and the lower one starts below it.
        EXPECT_FALSE(InkBox(image, noGrid, QRect(bounds.left, bounds.top, 380, mid - bounds.top)).isEmpty());
        EXPECT_FALSE(InkBox(image, noGrid, QRect(bounds.left, mid + 1, 380, bounds.bottom - mid - 1)).isEmpty());
    }
}

TEST_F(MoneyGridPaintTest, DefaultWidthWhenTheReportGivesNone)
{
    const RECT bounds{10, 20, 390, 70};
    auto* box = Add<CDSStaticBox>(ControlType::StaticBox, bounds);
    ASSERT_NE(box, nullptr);
    box->SetText(QString());
    report->SetShowMoneyDigit(5);
    report->SetShowMoneyWidth(0.0);
    const QImage noGrid = Paint();
    box->SetShowMoneyLine(true);
    box->SetText(QStringLiteral("7.25"));
    // The count goes in as 5 and the width as 0, and the toolkit fills in the width. It is the
    // width of the whole grid, as the drawing call below takes it, not that of one column.
    int count = 5, width = 0;
    KXReuse::GetMoneyGridDefaults(&count, &width);
    EXPECT_EQ(Paint(), Draw(noGrid, [&](HDC dc) {
                  KXReuse::CDCDevice device;
                  device.SetDC(dc);
                  KXReuse::DrawMoneyLineText(&device, &bounds, 5, width, TranslateOleColor(0x808000),
                                             TranslateOleColor(0x800080), QStringLiteral("7.25"));
              }));
}

TEST_F(TextBoxPaintTest, EachKindPaintsItsDisplayText)
{
    const RECT bounds{20, 30, 380, 80};
    auto* base = Add<CDSStaticBox>(ControlType::StaticBox, bounds);
    ASSERT_NE(base, nullptr);
    base->SetText(QString());
    const QImage empty = Paint();
    // The empty box was needed for the base image alone. It is deleted so that the cell holds one
    // box at a time in the loop below.
    cell->DeleteControl(base);


    struct Case {
        int16_t type;
        std::function<void(CDSTextBox*)> setUp;
        QString text;
    };
    const Case cases[] = {
        {ControlType::StaticBox, [](CDSTextBox* b) { b->SetText(QStringLiteral("静态Text")); }, QStringLiteral("静态Text")},
        {ControlType::SystemVarBox, [](CDSTextBox* b) { static_cast<CDSSystemVarBox*>(b)->SetSystemVar(3); },
         QStringLiteral("#页号#")},
        {ControlType::SummaryBox,
         [](CDSTextBox* b) {
             // The expected text shows how these settings combine: the function's caption, the
             // field name between # signs and then the rank 3 as a second argument.
             auto* s = static_cast<CDSSummaryBox*>(b);
             s->AttachDataField(QStringLiteral("Amount"));
             s->SetSummaryFun(17);
             s->SetRankNo(3);
         },
         QStringLiteral("第N个最大值(#Amount#,3)")},
        {ControlType::MemoBox, [](CDSTextBox* b) { b->SetText(QStringLiteral("备注 memo")); }, QStringLiteral("备注 memo")},
        {ControlType::FieldBox, [](CDSTextBox* b) { LoadDataFieldName(b, u"Amount"); },
         QStringLiteral("#Amount#")},
    };
    for (const Case& c : cases) {
        auto* box = Add<CDSTextBox>(c.type, bounds);
        ASSERT_NE(box, nullptr);
        c.setUp(box);
        // Checked before painting, so that a wrong text is reported as such and not as a
        // difference between images. The expected drawing uses alignment 33, left and middle,
        // which the boxes have without being told.
        ASSERT_EQ(box->GetDisplayText(), c.text);
        const RECT rect = TextRect(bounds);
        EXPECT_EQ(Paint(), Draw(empty, [&](HDC dc) {
                      KXReuse::DrawAlignedText(dc, Chars(c.text), int(c.text.size()), &rect, 33, false, false,
                                               false);
                  })) << c.type;
        cell->DeleteControl(box);
    }
}

TEST_F(TextBoxPaintTest, OwnFontIsRestoredAfterTheBox)
{
    // A box without a font of its own paints in the cell's font, even after a box with its own.
    const RECT first{10, 10, 200, 60};
    const RECT second{10, 100, 200, 150};
    auto* own = Add<CDSStaticBox>(ControlType::StaticBox, first);
    ComPtr<IFont> large = KXPlatform::CreateFont(kFace, 24, true);
    own->SetFont(large.Get());
    own->SetText(QStringLiteral("Big"));
    // Created directly and not through Add, which would give the box a font and a colour of its
    // own and so remove the case under test.
    auto* plain = dynamic_cast<CDSStaticBox*>(cell->CreateControl(ControlType::StaticBox, true));
    ASSERT_NE(plain, nullptr);
    plain->SetBoundsRect(second);
    plain->SetText(QStringLiteral("small"));
    const QImage both = Paint();
    own->SetText(QString());
    const QImage secondOnly = Paint();
    const QRect area(second.left, second.top, second.right - second.left, second.bottom - second.top);
    // The second box must look the same whether or not large text was drawn before it. If the
    // first box left its font selected, the small text would come out at 24 points in one image.
    EXPECT_EQ(both.copy(area), secondOnly.copy(area));
    plain->SetText(QString());
    const QImage none = Paint();
    const QRect small = InkBox(secondOnly, none, area);
    // Comparing the two images within the first box isolates the large text, because its text is
    // what was taken away between them. The area is the first rectangle again, 190 by 50 pixels.
    const QRect big = InkBox(both, secondOnly, QRect(first.left, first.top, 190, 50));
    ASSERT_FALSE(small.isEmpty());
    ASSERT_FALSE(big.isEmpty());
    EXPECT_GT(big.height(), small.height());
}

// The band container as a section window sees it.
class Container : public QWidget, public IDesignViewHost, public IBandContainer {
public:
    void DestroyBandWindows() override {}
    void RebuildBandWindows() override {}
    void RepaintBandWindows() override {}
    void InvalidateBandContainer(bool) override {}
    // The container is itself the widget, and the const method must return it as a changeable one,
    // hence the cast.
    QWidget* GetContainerWindow() const override { return const_cast<Container*>(this); }
    void RelayoutBands() override {}
    void InvalidateContainerRect(const RECT&, bool) override {}
    void InvalidateContainer(bool) override {}
    // There is no editor here, so no edit can refuse to be committed.
    bool CommitPendingEdit() override { return true; }
    void TakeFocus() override {}
    bool HasFocus() const override { return false; }
    void OnContainerButtonDown(int, UINT, int, int) override {}
    void OnContainerSetCursor(int, int) override {}
    CDSObject* GetHoveredObject() const override { return nullptr; }
    void SetHoveredObject(CDSObject*) override {}
    void ShowObjectTooltip() override {}
    void HideObjectTooltip() override {}
    void CancelObjectTooltip() override {}
};

TEST(TextBoxSectionWindow, ShowsEachKindWhereItsBoundsAre)
{
    // Declared before the designer so that it is destroyed after it. The section window becomes a
    // child of this widget, and the designer keeps a pointer to it until the view host is taken
    // away.
    Container container;
    auto designer = std::make_unique<CKXDesigner>();
    ComPtr<KXEngine::IEngineReport> blank;
    KXEngine::CreateEngineReport(blank.GetAddressOf());
    designer->LoadDesign(blank.Get());
    CDSReport* report = designer->GetReport();
    designer->SetViewHost(&container);
    designer->SetAsNativeUI(false);
    container.resize(900, 400);
    // A child widget counts as visible once its parents are shown, so the container is shown
    // before the section window is created, and the events are processed before visibility is
    // checked.
    container.show();
    auto* header = static_cast<CDSReportHeader*>(report->AddReportHeader());
    header->SetHeight(3.0 * 1.0); // report units
    ASSERT_TRUE(header->CreateSectionWindow(&container));
    header->MoveTo(0);
    QApplication::processEvents();
    ASSERT_TRUE(header->isVisible());
    CDSBandCell* cell = header->GetCell(0);
    ASSERT_NE(cell, nullptr);
    const RECT cellRect = cell->GetRect();
    ASSERT_GT(cellRect.right - cellRect.left, 500);
    ASSERT_GT(cellRect.bottom - cellRect.top, 60);

    ComPtr<IFont> font = KXPlatform::CreateFont(kFace, 12);
    const int16_t kinds[] = {ControlType::StaticBox, ControlType::SystemVarBox, ControlType::FieldBox,
                             ControlType::SummaryBox, ControlType::MemoBox};
    // Five different colours let the pixels of one screenshot be traced back to the box that drew
    // them.
    const OLE_COLOR colors[] = {0x0000FF, 0x00A000, 0xFF0000, 0x00A0A0, 0xA000A0};
    std::vector<CDSTextBox*> boxes;
    for (int i = 0; i < 5; ++i) {
        auto* box = dynamic_cast<CDSTextBox*>(cell->CreateControl(kinds[i], true));
        ASSERT_NE(box, nullptr);
        // The boxes stand 110 pixels apart and are 100 wide: the first runs from 10 to 110 and the
        // last from 450 to 550. The gap of 10 keeps the areas counted below from touching.
        box->SetBoundsRect(RECT{10 + 110 * i, 10, 10 + 110 * i + 100, 50});
        box->SetFont(font.Get());
        box->SetForeColor(colors[i]);
        boxes.push_back(box);
    }
    boxes[0]->SetText(QStringLiteral("Static"));
    static_cast<CDSSystemVarBox*>(boxes[1])->SetSystemVar(2);
    // Done after font and colour were set, which is possible because the helper restores both
    // after loading.
    LoadDataFieldName(boxes[2], u"Price");
    static_cast<CDSSummaryBox*>(boxes[3])->AttachDataField(QStringLiteral("Qty"));
    boxes[4]->SetText(QStringLiteral("Memo"));
    for (CDSTextBox* box : boxes)
        ASSERT_FALSE(box->GetDisplayText().isEmpty());

    const QImage shot = header->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // A screenshot taken at another scale would have a different width, and the rectangles below
    // could no longer be read as pixel positions.
    ASSERT_EQ(shot.width(), header->width());
    for (int i = 0; i < 5; ++i) {
        // Box bounds are relative to the cell, but the screenshot shows the whole section window,
        // so the rectangle in section coordinates is needed.
        const RECT r = boxes[i]->GetSectionRect();
        const QRgb ink = Rgb(TranslateOleColor(colors[i]));
        // Counts exact matches of the pure colour, so blended glyph edges are left out. The area
        // is cut to the image, since reading a pixel outside it is not allowed.
        auto count = [&](const QRect& area) {
            int n = 0;
            for (int y = std::max(0, area.top()); y <= std::min(shot.height() - 1, area.bottom()); ++y)
                for (int x = std::max(0, area.left()); x <= std::min(shot.width() - 1, area.right()); ++x)
                    n += shot.pixel(x, y) == ink;
            return n;
        };
        EXPECT_GT(count(ToQRect(r)), 10) << "kind " << kinds[i];
        // None of the box's colour anywhere else.
        EXPECT_EQ(count(QRect(0, 0, shot.width(), shot.height())), count(ToQRect(r))) << "kind " << kinds[i];
    }
    // The section window goes while its parent still exists, and the designer then forgets the
    // container before either of them is destroyed.
    header->DestroySectionWindow();
    designer->SetViewHost(nullptr);
}

} // namespace
