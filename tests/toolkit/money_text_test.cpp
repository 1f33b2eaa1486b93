/*
 * Checks the spelling of amounts in Chinese capital numerals and the drawing of a ruled grid in
 * which each digit has its own column. Columns are counted from the right, so column 0 holds the
 * fen. Spelling and column geometry are compared with tables. The drawing tests render into images
 * in memory, then probe single pixels or compare the whole image with one put together from
 * simpler calls. The combined forms are built from the line, digit and header functions, so a
 * fault in one of those shows first in its own test.
 */
#include "toolkit/money_text.h"

#include "platform/com/ole_font.h"
#include "platform/gdi/gdi.h"
#include "toolkit/dc_device.h"
#include "toolkit/text_layout.h"

#include <QImage>

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

using namespace KXReuse;
using namespace KXPlatform;

namespace {

TEST(MoneyText, AmountsTable)
{
    struct Case {
        double amount;
        const char16_t* text;
    };
    // A run of zeros inside the number is spelled as a single 零: 10005 becomes 壹万零伍元整. 整 closes an
    // amount without fen, so 1.5 has it and 1.05 does not. Below one yuan the 元 part is left out,
    // and a negative amount that rounds to zero loses its sign. Twelve integer digits are the most
    // that are spelled; from 1e12 on, the result is plain digits with two decimals.
    const Case cases[] = {
        {0, u"零元整"},
        {10005, u"壹万零伍元整"},
        {100000, u"壹拾万元整"},
        {100010000, u"壹亿零壹万元整"},
        {1.05, u"壹元零伍分"},
        {1.5, u"壹元伍角整"},
        {0.05, u"伍分"},
        {-12.34, u"负壹拾贰元叁角肆分"},
        // Near zero, either sign.
        {0.004, u"零元整"},
        {-0.004, u"零元整"},
        // Zeros inside and at the ends of the groups of four.
        {100000001, u"壹亿零壹元整"},
        {10000, u"壹万元整"},
        {1000, u"壹仟元整"},
        {101, u"壹佰零壹元整"},
        {1010, u"壹仟零壹拾元整"},
        {100100, u"壹拾万零壹佰元整"},
        {1001000, u"壹佰万零壹仟元整"},
        {110000000, u"壹亿壹仟万元整"},
        {100000000, u"壹亿元整"},
        {20.05, u"贰拾元零伍分"},
        {0.5, u"伍角整"},
        {-0.5, u"负伍角整"},
        {999999999999.0, u"玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元整"},
        // Rounding to fen.
        {1.996, u"贰元整"},
        {12.3456, u"壹拾贰元叁角伍分"},
        {0.006, u"壹分"},
        // Beyond the unit table: the number itself.
        {1e12, u"1000000000000.00"},
        {-1e12, u"-1000000000000.00"},
        {1234567890123.45, u"1234567890123.45"},
        {1e15, u"1000000000000000.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MoneyText(c.amount), QString::fromUtf16(c.text)) << c.amount;
    EXPECT_EQ(MoneyText(std::numeric_limits<double>::infinity()), QStringLiteral("inf"));
    EXPECT_EQ(MoneyText(std::nan("")), QStringLiteral("nan"));
}

TEST(MoneyGrid, DefaultsColumnsAndUnits)
{
    int count = 0;
    int width = 0;
    // A zero on input asks for the default, and any other value is kept. The width default depends
    // on the count after that is settled: a count of 12 with width 0 gives twelve times the digit
    // width plus 4.
    GetMoneyGridDefaults(&count, &width);
    const WCHAR eight = u'8';
    EXPECT_EQ(count, 20);
    EXPECT_EQ(width, (MeasureTextExtent(&eight, 1).cx + 4) * 20);
    // If the digit measured as zero wide, the width would be exactly 4 * 20 = 80, and the equality
    // above would still hold.
    EXPECT_GT(width, 80);
    count = 12;
    width = 0;
    GetMoneyGridDefaults(&count, &width);
    EXPECT_EQ(width, (MeasureTextExtent(&eight, 1).cx + 4) * 12);
    count = 7;
    width = 33;
    GetMoneyGridDefaults(&count, &width);
    EXPECT_EQ(count, 7);
    EXPECT_EQ(width, 33);

    // Integer division of the products: 3 columns over 10 pixels.
    const RECT box{0, 0, 100, 20};
    // The left edge of column k is right - (k + 1) * width / count: 10 / 3 = 3, 20 / 3 = 6 and 30
    // / 3 = 10 give 97, 94 and 90. Multiplying first makes the columns 3, 3 and 4 pixels wide, so
    // they fill the box with no gap. Each column ends where its right-hand neighbour begins.
    EXPECT_EQ(MoneyColumnRect(box, 3, 10, 0), (RECT{97, 0, 100, 20}));
    EXPECT_EQ(MoneyColumnRect(box, 3, 10, 1), (RECT{94, 0, 97, 20}));
    EXPECT_EQ(MoneyColumnRect(box, 3, 10, 2), (RECT{90, 0, 94, 20}));

    // From 元 at index 2 a larger unit comes every four columns: 万 at 6, 亿 at 10, then 万 at both 14
    // and 18.
    const char16_t* expected[] = {u"分", u"角", u"元", u"十", u"百", u"千", u"万", u"十", u"百", u"千", u"亿",
                                  u"十", u"百", u"千", u"万", u"十", u"百", u"千", u"万", u"十", u"百"};
    for (int k = 0; k < 21; ++k)
        EXPECT_EQ(MoneyHeaderUnit(k), QString::fromUtf16(expected[k])) << k;
}

class MoneyGridImage : public ::testing::Test {
protected:
    // One image with a device context, a selected font and the device under test. The context
    // draws into the image member, which outlives it because members are destroyed after the
    // destructor body has run.
    struct Canvas {
        QImage image{240, 60, QImage::Format_RGB32};
        HDC dc = nullptr;
        HFONT font = nullptr;
        HFONT previous = nullptr;
        CDCDevice device;
        explicit Canvas(IFont* f)
        {
            // A new QImage has undefined pixels. White is also what InkIn takes as empty.
            image.fill(Qt::white);
            dc = CreateImageDC(&image);
            font = CreateFontFromIFont(f);
            previous = SelectObject(dc, font);
            // With an opaque background the text would paint over the column lines behind it.
            SetBkMode(dc, TRANSPARENT);
            device.SetDC(dc);
        }
        ~Canvas()
        {
            // Each canvas checks at its end that the device stacks are empty, so a drawing
            // function that pushes a font or pen without popping it fails its test.
            EXPECT_EQ(device.FontDepth(), 0u);
            EXPECT_EQ(device.SmallerFontDepth(), 0u);
            EXPECT_EQ(device.PenDepth(), 0u);
            // The old font goes back first, because a GDI font must not be deleted while it is
            // selected into a context.
            SelectObject(dc, previous);
            DeleteObject(font);
            DeleteDC(dc);
        }
        COLORREF At(int x, int y) const
        {
            // QRgb keeps red in the high colour byte and COLORREF keeps it in the low one, so the
            // channels are taken apart and packed again.
            const QRgb p = image.pixel(x, y);
            return RGB(BYTE(qRed(p)), BYTE(qGreen(p)), BYTE(qBlue(p)));
        }
        bool InkIn(const RECT& r) const
        {
            // The rectangle is clipped to the image, so a caller may pass one that reaches beyond
            // it.
            for (int y = std::max<int>(r.top, 0); y < std::min<int>(r.bottom, image.height()); ++y)
                for (int x = std::max<int>(r.left, 0); x < std::min<int>(r.right, image.width()); ++x)
                    if (image.pixel(x, y) != qRgb(255, 255, 255))
                        return true;
            return false;
        }
        void DrawIn(const RECT& r, QChar c)
        {
            const WCHAR ch = c.unicode();
            device.DrawAlignedText(&ch, 1, &r, kAlignMiddleCenter, false, false, false);
        }
    };

    ComPtr<IFont> m_font = KXPlatform::CreateFont(QStringLiteral("WenQuanYi Micro Hei"), 10);
};

constexpr COLORREF kLine = 0x00A000;
// COLORREF has red in its low byte, so this is a red, easily told from the green of kLine.
constexpr COLORREF kSeparator = 0x0000C0;

TEST_F(MoneyGridImage, ColumnLinesWeightsColoursAndNarrowBoxes)
{
    Canvas canvas(m_font.Get());
    // 10 columns of 10 pixels, box from 10 to 110.
    const RECT box{10, 5, 110, 25};
    DrawMoneyColumnLines(&canvas.device, &box, 10, 100, kLine, kSeparator);
    // The line of column k lies one pixel left of that column: 110 - 10 - 1 = 99 for k = 0. The
    // line at k = 1, x = 89, divides yuan from jiao and takes the separator colour. Rows 5 and 24
    // are the first and last inside the box, as its bottom is exclusive.
    for (int k = 0; k <= 8; ++k) {
        const int x = 110 - (k + 1) * 10 - 1;
        EXPECT_EQ(canvas.At(x, 5), k == 1 ? kSeparator : kLine) << k;
        EXPECT_EQ(canvas.At(x, 24), k == 1 ? kSeparator : kLine) << k;
        EXPECT_EQ(canvas.At(x + 1, 15), 0xFFFFFFu) << k;
    }
    EXPECT_EQ(canvas.At(9, 15), 0xFFFFFFu);  // k = 9 would lie left of the box
    EXPECT_EQ(canvas.At(89, 4), 0xFFFFFFu);
    EXPECT_EQ(canvas.At(89, 25), 0xFFFFFFu);

    // A 20-column grid of 400 pixels in a box of 100: only the columns inside.
    Canvas narrow(m_font.Get());
    const RECT small{0, 0, 100, 20};
    DrawMoneyColumnLines(&narrow.device, &small, 20, 400, kLine, kSeparator);
    int lines = 0;
    // The scan covers the full image width, so a stray line outside the box would also be counted.
    for (int x = 0; x < 240; ++x)
        if (narrow.At(x, 10) != 0xFFFFFFu)
            ++lines;
    EXPECT_EQ(lines, 4);  // x = 79, 59, 39, 19; -1 lies left of the box
    EXPECT_EQ(narrow.At(79, 10), kLine);
    EXPECT_EQ(narrow.At(59, 10), kSeparator);
    EXPECT_EQ(narrow.At(39, 10), kLine);
    EXPECT_EQ(narrow.At(19, 10), kLine);
    EXPECT_FALSE(narrow.InkIn(RECT{100, 0, 240, 60}));
}

TEST_F(MoneyGridImage, DigitsTakeOneColumnEach)
{
    struct Case {
        const char* text;
        const char* columns;  // from column 0 leftwards
    };
    // Commas and the point take no column, but a sign or currency mark does. Missing decimals are
    // filled with zeros: "12" is drawn as 1200 and "7.5" as 750. In the last case the ten columns
    // hold 5678901234, and the leading 1234 is dropped.
    const Case cases[] = {
        {"1,234.56", "654321"},
        {"-5.00", "005-"},
        {"12", "0021"},
        {"7.5", "057"},
        {"$8.10", "018$"},
        // Only count characters are looked at, the '.' included.
        {"123456789012.34", "4321098765"},
    };
    const RECT box{0, 10, 200, 40};
    for (const Case& c : cases) {
        Canvas drawn(m_font.Get());
        DrawMoneyDigits(&drawn.device, &box, 10, 200, QString::fromLatin1(c.text));
        Canvas expected(m_font.Get());
        const QString columns = QString::fromLatin1(c.columns);
        for (int k = 0; k < columns.size(); ++k) {
            expected.DrawIn(MoneyColumnRect(box, 10, 200, k), columns[k]);
        }
        EXPECT_EQ(drawn.image, expected.image) << c.text;
        // Equal images alone would also pass if neither side drew anything, so each filled column
        // must show ink and each remaining one must be blank.
        for (int k = 0; k < 10; ++k)
            EXPECT_EQ(drawn.InkIn(MoneyColumnRect(box, 10, 200, k)), k < columns.size()) << c.text << " " << k;
    }
}

TEST_F(MoneyGridImage, HeaderUnitsInTheSmallerFont)
{
    const RECT box{0, 0, 240, 30};
    Canvas drawn(m_font.Get());
    DrawMoneyUnitHeader(&drawn.device, &box, 12, 240);
    Canvas expected(m_font.Get());
    // The smaller font has to be popped again before the canvas ends, or the depth check in its
    // destructor fails.
    expected.device.PushSmallerFont();
    for (int k = 0; k < 12; ++k)
        expected.DrawIn(MoneyColumnRect(box, 12, 240, k), MoneyHeaderUnit(k)[0]);
    expected.device.PopSmallerFont();
    EXPECT_EQ(drawn.image, expected.image);
    for (int k = 0; k < 12; ++k)
        EXPECT_TRUE(drawn.InkIn(MoneyColumnRect(box, 12, 240, k))) << k;
}

TEST_F(MoneyGridImage, CombinedForms)
{
    const RECT box{0, 0, 200, 40};
    // The middle of a box 40 high. Row 20 belongs to the horizontal rule, so the upper half ends
    // before it and the lower half starts at 21.
    const int mid = 20;
    const RECT upper{0, 0, 200, mid};
    const RECT lower{0, mid + 1, 200, 40};
    const QString text = QStringLiteral("12.30");

    Canvas line(m_font.Get());
    DrawMoneyLineText(&line.device, &box, 10, 200, kLine, kSeparator, text);
    Canvas lineExpected(m_font.Get());
    // Lines come before digits here, because where a glyph touches a line the later drawing
    // decides the pixel.
    DrawMoneyColumnLines(&lineExpected.device, &box, 10, 200, kLine, kSeparator);
    DrawMoneyDigits(&lineExpected.device, &box, 10, 200, text);
    EXPECT_EQ(line.image, lineExpected.image);
    // Columns are 200 / 10 = 20 pixels wide, so the separator is at 200 - 40 - 1 = 159.
    EXPECT_EQ(line.At(159, 0), kSeparator);

    Canvas label(m_font.Get());
    DrawMoneyLabelText(&label.device, &box, 10, 200, kLine, kSeparator, text);
    Canvas labelExpected(m_font.Get());
    // In this form the text is one centred string in the upper half, not split into columns. The
    // lines and unit header take the lower half.
    labelExpected.device.DrawAlignedText(reinterpret_cast<const WCHAR*>(text.utf16()), int32_t(text.size()), &upper,
                                         kAlignMiddleCenter, false, false, false);
    labelExpected.device.DrawHorzLine(mid, 0, 200, 1.0f, kLine);
    DrawMoneyColumnLines(&labelExpected.device, &lower, 10, 200, kLine, kSeparator);
    DrawMoneyUnitHeader(&labelExpected.device, &lower, 10, 200);
    EXPECT_EQ(label.image, labelExpected.image);
    EXPECT_EQ(label.At(5, mid), kLine);
    EXPECT_EQ(label.At(159, mid - 1), 0xFFFFFFu);  // no column lines above the middle
    EXPECT_EQ(label.At(159, mid + 1), kSeparator);

    // An empty text: lines and header over the whole box, no middle line.
    Canvas empty(m_font.Get());
    DrawMoneyLabelText(&empty.device, &box, 10, 200, kLine, kSeparator, QString());
    Canvas emptyExpected(m_font.Get());
    DrawMoneyColumnLines(&emptyExpected.device, &box, 10, 200, kLine, kSeparator);
    DrawMoneyUnitHeader(&emptyExpected.device, &box, 10, 200);
    EXPECT_EQ(empty.image, emptyExpected.image);
    EXPECT_EQ(empty.At(159, 2), kSeparator);

    Canvas both(m_font.Get());
    // Here both halves are ruled: the unit header goes above the middle line and the digits below
    // it, each unit over its own digit because the halves share the same columns.
    DrawMoneyLabelLineText(&both.device, &box, 10, 200, kLine, kSeparator, text);
    Canvas bothExpected(m_font.Get());
    DrawMoneyColumnLines(&bothExpected.device, &upper, 10, 200, kLine, kSeparator);
    DrawMoneyUnitHeader(&bothExpected.device, &upper, 10, 200);
    bothExpected.device.DrawHorzLine(mid, 0, 200, 1.0f, kLine);
    DrawMoneyColumnLines(&bothExpected.device, &lower, 10, 200, kLine, kSeparator);
    DrawMoneyDigits(&bothExpected.device, &lower, 10, 200, text);
    EXPECT_EQ(both.image, bothExpected.image);
    EXPECT_EQ(both.At(159, 2), kSeparator);
    EXPECT_EQ(both.At(159, 30), kSeparator);
    EXPECT_EQ(both.At(100, mid), kLine);
}

} // namespace
