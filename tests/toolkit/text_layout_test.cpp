/*
 * Checks text layout in two ways. The line-breaking rules run against a context with made-up
 * widths whose callbacks record into shared vectors, so the expected numbers can be worked out by
 * hand. The drawing functions run on a real context over a QImage, and the tests draw the expected
 * picture on a second image with plain GDI calls, then compare the two pixel for pixel. Both
 * pictures have to start from the same white image, font and background mode, which the fixture
 * provides. Font helpers, unit conversion and lookups follow as plain value checks.
 */
#include "toolkit/text_layout.h"

#include "platform/com/ole_font.h"
#include "platform/gdi/gdi.h"
#include "toolkit/module_state.h"

#include <QFontMetrics>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace KXReuse;
using namespace KXPlatform;

namespace {

// Expected pictures are drawn at run time with the same face as the tested ones, so the
// comparisons need no stored reference images.
const QString kFace = QStringLiteral("WenQuanYi Micro Hei");

// --- a context with fixed widths: 10 pixels a character, 30 for 'W' --------------------

struct DrawnChar {
    WCHAR c;
    int x;
    int y;
};
// The fake callbacks are free functions and leave their results here. Entries pile up across
// calls, so a test that counts them clears both vectors first.
std::vector<DrawnChar> g_drawn;
std::vector<RECT> g_marks;

// The device context is ignored, so the tests on the fake context need no real one.
int FakeMeasure(HDC, WCHAR c) { return c == u'W' ? 30 : 10; }
void FakeDraw(HDC, WCHAR c, int x, int y) { g_drawn.push_back({c, x, y}); }
void FakeMark(HDC, const RECT& square) { g_marks.push_back(square); }

// The line height doubles as the side of the accounting mark's square. The average width of 10 is
// well below the 30 of 'W', so a limit such as 25 counts as wide enough for a line although a 'W'
// does not fit in it.
TextLayoutContext FakeContext()
{
    TextLayoutContext context;
    context.measure = FakeMeasure;
    context.draw = FakeDraw;
    context.mark = FakeMark;
    context.lineHeight = 20;
    context.averageCharWidth = 10;
    return context;
}

// The pointer goes into the string's own buffer, so the string has to outlive the call that
// receives it.
const WCHAR* W(const std::u16string& s) { return s.c_str(); }

// The low part of the code (1, 2, 4) picks left, center or right; the part above it (16, 32, 64)
// is the vertical code and leaves the flags unchanged. Codes 0 and 1 have no vertical part and
// come out as right, so the low part alone does not decide "left".
TEST(TextAlignFlags, EachCodeMapsToItsDrawTextFlags)
{
    struct Case {
        int align;
        bool wrap;
        bool ellipsis;
        UINT flags;
    } cases[] = {
        {17, false, false, DT_LEFT | DT_NOPREFIX},
        {33, false, false, DT_LEFT | DT_NOPREFIX},
        {65, false, false, DT_LEFT | DT_NOPREFIX},
        {18, false, false, DT_CENTER | DT_NOPREFIX},
        {34, false, false, DT_CENTER | DT_NOPREFIX},
        {66, false, false, DT_CENTER | DT_NOPREFIX},
        {20, false, false, DT_RIGHT | DT_NOPREFIX},
        {36, false, false, DT_RIGHT | DT_NOPREFIX},
        {68, false, false, DT_RIGHT | DT_NOPREFIX},
        {0, false, false, DT_RIGHT | DT_NOPREFIX},
        {1, false, false, DT_RIGHT | DT_NOPREFIX},
        {17, true, false, DT_LEFT | DT_NOPREFIX | DT_WORDBREAK | DT_EDITCONTROL},
        {18, false, true, DT_CENTER | DT_NOPREFIX | DT_END_ELLIPSIS},
        {20, true, true, DT_RIGHT | DT_NOPREFIX | DT_WORDBREAK | DT_EDITCONTROL | DT_END_ELLIPSIS},
    };
    for (const Case& c : cases) {
        const UINT flags = TextAlignToDrawTextFlags(c.align, c.wrap, c.ellipsis);
        EXPECT_EQ(flags, c.flags) << "align " << c.align;
        // GDI honours its vertical flags only for single-line text. Without DT_SINGLELINE the text
        // may have several lines, and vertical placement is done by moving the rectangle instead,
        // as the aligned text test below shows.
        EXPECT_EQ(flags & DT_SINGLELINE, 0u);
    }
}

// The result is the number of characters the first line takes, with its trailing blanks. With no
// spacing, n narrow characters measure 10n + 1, so a limit of 41 holds four of "ab cd". That break
// falls inside "cd" and moves back to 3, just after the blank. In "abcd" at 31 there is no earlier
// place to go back to, so the word is cut where the width ends.
TEST(LineBreak, FindsTheBreakByWidthWordsAndBlanks)
{
    const TextLayoutContext context = FakeContext();
    struct Case {
        std::u16string text;
        int max;
        double spacing;
        bool wordBreak;
        int expected;
    } cases[] = {
        {u"abc", 100, 0, true, 3},      // fits whole
        {u"ab cd", 41, 0, true, 3},     // one character too narrow: the blank goes with "ab"
        {u"ab cd", 41, 0, false, 4},    // without word break the word is split
        {u"abcd", 31, 0, true, 3},      // a word from the start is split
        {u"ab  cd", 21, 0, true, 4},    // blanks after the break join the line
        {u"ab\tcd", 21, 0, true, 3},
        {u"a-b", 21, 0, true, 2},       // '-' is no identifier character
        {u"abc", 9, 0, true, 0},        // narrower than the average character
        {u"WW", 25, 0, true, 1},        // every line takes one character
        {u"abcd", 48, 2.5, true, 4},    // 4 x 12.5 - 2.5 + 1 = 48.5 -> 48
        {u"abcd", 47, 2.5, true, 3},
        {u"x_1 yy", 31, 0, true, 4},    // '_' and digits are part of the word; blank taken
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindLineBreak(context, W(c.text), int(c.text.size()), c.max, c.spacing, c.wordBreak), c.expected)
            << std::string(QString::fromStdU16String(c.text).toUtf8()) << " max " << c.max;
    }
}

// Ties FindLineBreak to MeasureSpacedLine: if the two counted width differently, a line could be
// broken at one place and then measured as too wide for its limit.
TEST(LineBreak, BreakIsTheLongestMeasuredPrefix)
{
    // Without word breaking the break is where the measured prefix stops
    // fitting, whatever the spacing and with the accounting mark's own width.
    const TextLayoutContext context = FakeContext();
    // The second text begins with the mark. There "*" alone measures as a character (11), but
    // together with the digit it becomes a 20 pixel square, so adding the second character also
    // changes the width of the first.
    const std::u16string texts[] = {u"abWcdWWefghWij", u"*\u58f9W\u8d30abcWd"};
    for (const std::u16string& text : texts) {
        const int n = int(text.size());
        // At -3 a narrow character still advances by 7, so a longer prefix stays wider than a
        // shorter one and the search below may stop at the first prefix that does not fit.
        for (double spacing : {0.0, 1.5, -3.0}) {
            // The range runs past the widest case: the first text at spacing 1.5 measures 4 x 30 +
            // 10 x 10 + 13 x 1.5 + 1 = 240.5, cut to 240, so the "fits whole" outcome is reached
            // too.
            for (int max = 0; max <= 260; ++max) {
                int longest = 0;
                while (longest < n && MeasureSpacedLine(context, W(text), longest + 1, spacing) <= max)
                    ++longest;
                // The order of the tests matters. A text that fits whole wins; then a limit below
                // the average width gives 0; otherwise a line takes at least one character. At max
                // 9 the result is 0, while at max 10 it is 1, although a single narrow character
                // measures 11.
                const int expected = longest == n ? n : max / context.averageCharWidth == 0 ? 0 : std::max(longest, 1);
                ASSERT_EQ(FindLineBreak(context, W(text), n, max, spacing, false), expected)
                    << "spacing " << spacing << " max " << max;
            }
        }
    }
}

// The width is the sum of the advances with spacing, less the spacing after the last character,
// plus 1, with the fraction cut off: 18.5 becomes 18. An empty text stays 0 and does not get the
// extra 1.
TEST(LineBreak, SpacedLineWidthAndAccountingMark)
{
    const TextLayoutContext context = FakeContext();
    struct Case {
        std::u16string text;
        double spacing;
        int width;
    } cases[] = {
        {u"", 1, 0},
        {u"a", 0, 11},
        {u"ab", 1, 22},          // 2 x 11 - 1 + 1
        {u"*壹贰", 1, 43},       // square 20 + 1, then 11 + 11 - 1 + 1
        {u"*a", 1, 22},          // "*" before a Latin letter is a character
        {u"*", 0, 11},           // one character alone is no mark
        {u"ab", -2.5, 18},       // 2 x 7.5 + 2.5 + 1 = 18.5
    };
    for (const Case& c : cases) {
        const int n = int(c.text.size());
        EXPECT_EQ(MeasureSpacedLine(context, W(c.text), n, c.spacing), c.width)
            << std::string(QString::fromStdU16String(c.text).toUtf8());
    }
    EXPECT_TRUE(StartsWithAccountingMark(u"*零", 2));
    EXPECT_FALSE(StartsWithAccountingMark(u"*0", 2));
    EXPECT_FALSE(StartsWithAccountingMark(u"壹*", 2));
}

TEST(LineBreak, SpacedLineDrawsCharactersAndMark)
{
    const TextLayoutContext context = FakeContext();
    g_drawn.clear();
    g_marks.clear();
    DrawSpacedLine(context, u"*壹a", 3, 5.6, 7, 1.5);
    ASSERT_EQ(g_marks.size(), 1u);
    EXPECT_EQ(g_marks[0], (RECT{5, 7, 25, 27}));
    ASSERT_EQ(g_drawn.size(), 2u);
    EXPECT_EQ(g_drawn[0].c, u'壹');
    EXPECT_EQ(g_drawn[0].x, int(5.6 + 20 + 1.5));
    EXPECT_EQ(g_drawn[1].x, int(5.6 + 20 + 1.5 + 11.5));
    EXPECT_EQ(g_drawn[1].y, 7);
}

// A paragraph can end in CR, LF or CR LF, the last counting as one break. A break at the very end
// opens one more empty line, and an empty text still gives one line of length 0.
TEST(LineBreak, ParagraphsAndConsumedCounts)
{
    const TextLayoutContext context = FakeContext();
    struct Line {
        // "consumed" is an offset in the whole text, not a count for the line: it points behind
        // the line and its paragraph break, where the next line starts. In "ab\r\ncd\nef" the
        // first line has length 2 and consumed 4, and the second starts at 4.
        int start, length, consumed;
    };
    struct Case {
        std::u16string text;
        int max;
        bool wrap;
        std::vector<Line> lines;
    } cases[] = {
        {u"ab\r\ncd\nef", 100, true, {{0, 2, 4}, {4, 2, 7}, {7, 2, 9}}},
        {u"ab\rcd", 100, true, {{0, 2, 3}, {3, 2, 5}}},
        {u"", 100, true, {{0, 0, 0}}},
        {u"a\n\nb", 100, true, {{0, 1, 2}, {2, 0, 3}, {3, 1, 4}}},
        {u"ab\n", 100, true, {{0, 2, 3}, {3, 0, 3}}},
        {u"ab cd ef", 41, true, {{0, 3, 3}, {3, 3, 6}, {6, 2, 8}}},
        {u"abcdef\nxy", 31, false, {{0, 3, 7}, {7, 2, 9}}},   // the rest of a paragraph is dropped
        {u"abc\nde", 5, true, {}},                            // narrower than a character: no lines
    };
    for (const Case& c : cases) {
        const auto lines = LayoutWrappedLines(context, W(c.text), int(c.text.size()), c.max, c.wrap, 0);
        // ASSERT rather than EXPECT, because the loop below indexes the expected lines with the
        // actual count.
        ASSERT_EQ(lines.size(), c.lines.size()) << std::string(QString::fromStdU16String(c.text).toUtf8());
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].start, c.lines[i].start) << i;
            EXPECT_EQ(lines[i].length, c.lines[i].length) << i;
            EXPECT_EQ(lines[i].consumed, c.lines[i].consumed) << i;
        }
    }
}

// Ordinary numerals such as 一 and the unit 拾 stay out, and so does the ASCII 0, which likewise
// makes no mark after "*".
TEST(CapitalDigits, OnlyTheTenCapitals)
{
    for (WCHAR c : std::u16string(u"零壹贰叁肆伍陆柒捌玖"))
        EXPECT_TRUE(IsCapitalDigit(c));
    for (WCHAR c : std::u16string(u"0一二拾元*a"))
        EXPECT_FALSE(IsCapitalDigit(c));
}

// --- on a real context with a known font ------------------------------------------------

class TextOnImage : public ::testing::Test {
protected:
    // The order counts. Prepare creates its font from m_font, and it recognises the fixture's own
    // context by comparing with m_dc, so both have to be set before the call. m_qfont comes from
    // the same font description, which lets QFontMetrics supply the expected widths.
    void SetUp() override
    {
        m_font = KXPlatform::CreateFont(kFace, 12);
        m_image = NewImage();
        m_dc = CreateImageDC(&m_image);
        Prepare(m_dc);
        const LOGFONTW lf = LogFontFromIFont(m_font.Get());
        m_qfont = QFontFromLogFont(lf);
    }
    void TearDown() override
    {
        // GDI does not delete a font while it is selected, so the context first gets its original
        // font back. The fonts of the expected contexts are freed here too; those contexts are
        // already gone, as the tests delete them.
        SelectObject(m_dc, m_previous);
        DeleteDC(m_dc);
        for (HFONT f : m_fonts)
            DeleteObject(f);
    }
    // QImage equality also compares size and format, so both sides of a comparison have to be made
    // here.
    static QImage NewImage()
    {
        QImage image(260, 140, QImage::Format_RGB32);
        image.fill(Qt::white);
        return image;
    }
    // The known font, black text, transparent background.
    void Prepare(HDC dc)
    {
        // Every prepared context gets a font handle of its own. The handle is kept in m_fonts
        // until TearDown, since it stays selected for as long as the context lives.
        HFONT font = CreateFontFromIFont(m_font.Get());
        m_fonts.push_back(font);
        HFONT previous = SelectObject(dc, font);
        if (dc == m_dc)
            m_previous = previous;
        // With an opaque background each character would fill its cell first and could cut into
        // the one drawn before it.
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, 0);
    }
    int CharWidth(QChar c) const { return QFontMetrics(m_qfont).horizontalAdvance(c); }
    // Leading is left out, so lines placed with this height touch unless a line spacing is added.
    int LineHeight() const
    {
        const QFontMetrics fm(m_qfont);
        return fm.ascent() + fm.descent();
    }
    // A second image with its context prepared like the first, for the expected drawing.
    struct Expected {
        QImage image = NewImage();
        HDC dc = nullptr;
    };
    // The context draws into e.image through a pointer, so an Expected must stay where it is once
    // opened. It has no destructor to release the context; the test calls DeleteDC itself.
    void Open(Expected& e)
    {
        e.dc = CreateImageDC(&e.image);
        Prepare(e.dc);
    }
    // Two blank images are equal, so a comparison alone would pass if both drawings failed. A
    // single pixel that is not pure white counts, which includes the pale edge of a smoothed
    // glyph.
    static bool HasInk(const QImage& image)
    {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != qRgb(255, 255, 255))
                    return true;
        return false;
    }

    ComPtr<IFont> m_font;
    QFont m_qfont;
    QImage m_image;
    HDC m_dc = nullptr;
    HFONT m_previous = nullptr;
    std::vector<HFONT> m_fonts;
};

// The later tests compute positions from CharWidth and LineHeight. This one shows that these agree
// with what the layout context measures; if it fails, the picture comparisons below fail for the
// same reason.
TEST_F(TextOnImage, MetricsComeFromTheKnownFont)
{
    TextLayoutContext context = TextLayoutContext::For(m_dc);
    EXPECT_EQ(context.lineHeight, LineHeight());
    EXPECT_EQ(context.measure(m_dc, u'a'), CharWidth(u'a'));
    EXPECT_EQ(context.measure(m_dc, u'中'), CharWidth(u'中'));
    const LOGFONTW lf = GetDCLogFont(m_dc);
    // A positive height means the full cell height, ascent plus descent, where a negative one
    // would mean the character height without internal leading.
    EXPECT_EQ(lf.lfHeight, LineHeight());
    EXPECT_EQ(lf.lfWeight, FW_NORMAL);
    EXPECT_EQ(FaceNameOf(lf), kFace);
    EXPECT_EQ(GetDCFaceName(m_dc), kFace);
    EXPECT_EQ(lf.lfEscapement, 0);
}

TEST_F(TextOnImage, MeasureTextBlockAndExtent)
{
    const SIZE one = MeasureTextBlock(m_dc, u"abc", 3, false, false, 0);
    EXPECT_EQ(one.cx, QFontMetrics(m_qfont).horizontalAdvance(QStringLiteral("abc")));
    EXPECT_EQ(one.cy, LineHeight());
    // A length of -1 means the text runs up to its terminating zero.
    const SIZE two = MeasureTextBlock(m_dc, u"ab\ncd", -1, false, false, 0);
    EXPECT_EQ(two.cy, 2 * LineHeight());
    // Wrapping at a width narrower than the two words gives two lines.
    const int width = CharWidth(u'a') * 4;
    // The limit is four characters wide: the first word needs three, the whole text seven, so the
    // break falls at the blank.
    const SIZE wrapped = MeasureTextBlock(m_dc, u"aaa aaa", 7, true, false, width);
    EXPECT_EQ(wrapped.cy, 2 * LineHeight());
}

TEST_F(TextOnImage, AlignedTextMovesTheRectangleByItsVerticalCode)
{
    const int th = LineHeight();
    struct Case {
        int align;
        RECT rect;
    } cases[] = {
        {17, {10, 10, 200, 90}}, {18, {10, 10, 200, 90}}, {20, {10, 10, 200, 90}},
        {33, {10, 10, 200, 90}}, {34, {10, 10, 200, 90}}, {36, {10, 10, 200, 90}},
        {65, {10, 10, 200, 90}}, {66, {10, 10, 200, 90}}, {68, {10, 10, 200, 90}},
        {33, {10, 40, 200, 50}},   // lower than the text: up by 2 at most
        {65, {10, 40, 200, 50}},   // bottom code never moves above the top
    };
    for (const Case& c : cases) {
        // The image is shared by the cases, so what the previous one drew has to be wiped first.
        m_image.fill(Qt::white);
        DrawAlignedText(m_dc, u"Text", 4, &c.rect, c.align, false, false, false);
        RECT r = c.rect;
        if (VertAlignOf(c.align) == VertAlign::Middle) {
            // Take a text height of 16. In the rectangle from 10 to 90 the top moves by (80 - 16)
            // / 2 = 32 to 42, and the bottom becomes 42 + 16 + 1 = 59. In the one from 40 to 50
            // the shift would be -3 but is held at -2, giving top 38, and the bottom is held at 50
            // + 2 = 52.
            const int bottom = r.bottom;
            r.top += std::max(-2, (r.bottom - r.top - th) / 2);
            r.bottom = std::min(bottom + 2, int(r.top) + th + 1);
        } else if (VertAlignOf(c.align) == VertAlign::Bottom) {
            // With a text height of 16 the rectangle from 10 to 90 starts at 74. The one from 40
            // to 50 would start at 34 and therefore keeps its top of 40, so the text runs out
            // below.
            r.top = std::max(int(r.top), int(r.bottom) - th);
        }
        Expected e;
        Open(e);
        DrawTextW(e.dc, u"Text", 4, &r, TextAlignToDrawTextFlags(c.align, false, false));
        DeleteDC(e.dc);
        EXPECT_TRUE(HasInk(m_image));
        EXPECT_EQ(m_image, e.image) << "align " << c.align;
    }
}

TEST_F(TextOnImage, AlignedTextEllipsisAndWrapGoThroughDrawText)
{
    // Six characters wide: one word of four fits, two do not, so both wrapping and the ellipsis
    // have an effect. Code 17 is top aligned, which keeps the rectangle where it is.
    const RECT rect{5, 5, 5 + CharWidth(u'a') * 6, 80};
    const std::u16string text = u"aaaa aaaa aaaa";
    for (bool wrap : {false, true}) {
        for (bool ellipsis : {false, true}) {
            m_image.fill(Qt::white);
            DrawAlignedText(m_dc, W(text), -1, &rect, 17, wrap, ellipsis, false);
            Expected e;
            Open(e);
            RECT r = rect;
            DrawTextW(e.dc, W(text), int(text.size()), &r, TextAlignToDrawTextFlags(17, wrap, ellipsis));
            DeleteDC(e.dc);
            EXPECT_EQ(m_image, e.image) << wrap << ellipsis;
        }
    }
}

// For codes with the right bit (4) the expected drawing passes the font's external leading as
// right margin; 17 is the counterexample and goes through plain DrawTextW.
TEST_F(TextOnImage, ItalicRightAlignedTextKeepsTheExternalLeadingMargin)
{
    ComPtr<IFont> italic = KXPlatform::CreateFont(kFace, 12, false, true);
    HFONT font = CreateFontFromIFont(italic.Get());
    HFONT previous = SelectObject(m_dc, font);
    const RECT rect{10, 10, 200, 60};
    for (int align : {20, 36, 17}) {
        m_image.fill(Qt::white);
        DrawAlignedText(m_dc, u"Text", 4, &rect, align, false, false, false);
        Expected e;
        Open(e);
        HFONT expectedFont = CreateFontFromIFont(italic.Get());
        HFONT old = SelectObject(e.dc, expectedFont);
        TEXTMETRICW tm;
        GetTextMetricsW(e.dc, &tm);
        RECT r = rect;
        if (align == 36) {
            // Measured in the context that holds the italic font; LineHeight() describes the
            // upright one.
            const int th = MeasureTextBlock(e.dc, u"Text", 4, false, false, r.right - r.left).cy;
            const int bottom = r.bottom;
            r.top += std::max(-2, (r.bottom - r.top - th) / 2);
            r.bottom = std::min(bottom + 2, int(r.top) + th + 1);
        }
        if (align & 4) {
            DRAWTEXTPARAMS params;
            params.iRightMargin = tm.tmExternalLeading;
            DrawTextExW(e.dc, u"Text", 4, &r, TextAlignToDrawTextFlags(align, false, false), &params);
        } else {
            DrawTextW(e.dc, u"Text", 4, &r, TextAlignToDrawTextFlags(align, false, false));
        }
        // The upright font goes back in before the italic one is deleted. The upright handle
        // itself belongs to m_fonts and is not freed here.
        SelectObject(e.dc, old);
        DeleteObject(expectedFont);
        DeleteDC(e.dc);
        EXPECT_TRUE(HasInk(m_image));
        EXPECT_EQ(m_image, e.image) << "align " << align;
    }
    SelectObject(m_dc, previous);
    DeleteObject(font);
    // The shared measuring context measures too.
    const SIZE one = MeasureTextExtent(u"ab", 2);
    // CR LF has to count as one break, otherwise the height would be three lines. The width is
    // that of the widest line, here the same as for "ab" alone.
    const SIZE two = MeasureTextExtent(u"ab\r\nab", -1);
    EXPECT_GT(one.cx, 0);
    EXPECT_EQ(two.cx, one.cx);
    EXPECT_EQ(two.cy, 2 * one.cy);
}

// Spacing is given in hundredths of a pixel, so 300 adds 3 pixels between lines and -50 pulls them
// half a pixel together. The return value 0 says that the whole text was drawn.
TEST_F(TextOnImage, WrappedTextPlacesLinesByAlignAndSpacing)
{
    const int lh = LineHeight();
    const std::u16string text = u"ab\ncd";
    const int wab = CharWidth(u'a') + CharWidth(u'b') + 1;
    const int wcd = CharWidth(u'c') + CharWidth(u'd') + 1;
    const RECT rect{10, 10, 210, 130};
    struct Case {
        int align;
        int16_t lineSpacing;
    } cases[] = {{17, 0}, {18, 0}, {20, 0}, {33, 0}, {34, 300}, {36, -50}, {65, 0}, {66, 150}, {68, 0}, {0, 0}};
    for (const Case& c : cases) {
        m_image.fill(Qt::white);
        EXPECT_EQ(DrawWrappedText(m_dc, W(text), -1, &rect, c.align, true, 0, c.lineSpacing), 0);
        const double ls = c.lineSpacing / 100.0;
        // No spacing follows the last line. With a line height of 16 and spacing 3 the total is 2
        // x 19 - 3 = 35, and the middle code starts at (10 + 130 - 35 - 1) / 2 = 52. The limit at
        // rect.top keeps a text that is too tall from starting above the rectangle.
        const double total = 2 * (lh + ls) - ls;
        double top = rect.top;
        if (VertAlignOf(c.align) == VertAlign::Middle)
            top = std::max<double>(rect.top, (rect.top + rect.bottom - total - 1) / 2);
        else if (VertAlignOf(c.align) == VertAlign::Bottom)
            top = std::max<double>(rect.top, rect.bottom - total);
        Expected e;
        Open(e);
        const std::u16string lines[2] = {u"ab", u"cd"};
        const int widths[2] = {wab, wcd};
        for (int i = 0; i < 2; ++i) {
            int x = rect.left;
            if (HorzAlignOf(c.align) == HorzAlign::Center)
                x = (rect.left + rect.right - widths[i]) / 2;
            else if (HorzAlignOf(c.align) == HorzAlign::Right)
                x = rect.right - widths[i];
            // Computed from the start for each line and cut once, so fractions do not add up from
            // line to line.
            const int y = int(top + i * (lh + ls));
            // Drawn one character at a time because the layout does the same: the second character
            // starts at the full advance of the first, whatever a combined TextOutW would make of
            // the pair.
            TextOutW(e.dc, x, y, W(lines[i]), 1);
            TextOutW(e.dc, x + CharWidth(lines[i][0]), y, W(lines[i]) + 1, 1);
        }
        DeleteDC(e.dc);
        EXPECT_TRUE(HasInk(m_image));
        EXPECT_EQ(m_image, e.image) << "align " << c.align << " spacing " << c.lineSpacing;
    }
}

// The return value is the offset where the remaining text starts, as needed to continue it
// elsewhere: two lines of "ab\r\ncd\r\nef" consume 2 + 2 + 2 + 2 = 8. Since 0 stands both for "all
// drawn" and for "nothing drawn", the optional flag is what tells the two apart.
TEST_F(TextOnImage, WrappedTextCountsWhatFitsAndMeasures)
{
    const int lh = LineHeight();
    const std::u16string text = u"ab\r\ncd\r\nef";
    // Room for two lines: the count is what the second line consumed.
    RECT two{0, 0, 200, 2 * lh};
    EXPECT_EQ(DrawWrappedText(m_dc, W(text), -1, &two, 17, true, 0, 0), 8);
    RECT all{0, 0, 200, 3 * lh};
    EXPECT_EQ(DrawWrappedText(m_dc, W(text), -1, &all, 17, true, 0, 0), 0);
    // Lower than one line: nothing drawn, 0.
    m_image.fill(Qt::white);
    RECT low{0, 0, 200, lh - 2};
    bool allDrawn = true;
    EXPECT_EQ(DrawWrappedText(m_dc, W(text), -1, &low, 17, true, 0, 0, &allDrawn), 0);
    EXPECT_FALSE(allDrawn);
    EXPECT_FALSE(HasInk(m_image));

    const RECT box{0, 0, 150, 100};
    SIZE size = MeasureWrappedText(m_dc, W(text), -1, &box, false, 0, 0);
    EXPECT_EQ(size.cx, CharWidth(u'a') + CharWidth(u'b') + 1);
    EXPECT_EQ(size.cy, 3 * lh + 1);
    size = MeasureWrappedText(m_dc, W(text), -1, &box, true, 0, -50);
    // With wrapping the width reported is that of the rectangle, not that of the widest line.
    EXPECT_EQ(size.cx, 150);
    // Three pitches less the spacing after the last line, plus 1: with a line height of 16 that is
    // 3 x 15.5 + 0.5 + 1 = 48.
    EXPECT_EQ(size.cy, int(3 * (lh - 0.5) + 0.5) + 1);
    size = MeasureWrappedText(m_dc, W(text), -1, &box, false, 250, 0);
    EXPECT_EQ(size.cx, int(CharWidth(u'a') + 2.5 + CharWidth(u'b') + 1));
}

// A negative value does not simply pull characters together. It measures with a temporary font of
// another width and puts a small positive gap between the characters, here 0.2 pixels, twice for
// three characters.
TEST_F(TextOnImage, NegativeCharacterSpacingNarrowsTheFont)
{
    const TEXTMETRICW before = [&] {
        TEXTMETRICW tm;
        GetTextMetricsW(m_dc, &tm);
        return tm;
    }();
    // c = 2500: spacing 2 x 10 hundredths, width = height x 500 / 200.
    LOGFONTW lf = GetDCLogFont(m_dc);
    // Has to match the integer arithmetic of the layout: a height of 16 gives 16 x 500 / 200 = 40.
    lf.lfWidth = before.tmHeight * 500 / 200;
    const QFontMetrics narrow(QFontFromLogFont(lf));
    const RECT box{0, 0, 250, 100};
    const SIZE size = MeasureWrappedText(m_dc, u"abc", 3, &box, false, -2500, 0);
    const double expected =
        narrow.horizontalAdvance(u'a') + narrow.horizontalAdvance(u'b') + narrow.horizontalAdvance(u'c') + 2 * 0.2 + 1;
    EXPECT_EQ(size.cx, int(expected));
    EXPECT_NE(size.cx, MeasureWrappedText(m_dc, u"abc", 3, &box, false, 0, 0).cx);
    // The temporary font is gone again.
    EXPECT_EQ(GetDCLogFont(m_dc).lfWidth, 0);
    EXPECT_EQ(GetDCLogFont(m_dc).lfHeight, before.tmHeight);
}

// Codes 5 and 9 keep upright characters and run downwards, with columns advancing to the right and
// to the left. Code 22 runs upwards, 25 downwards and 26 to the left, each with a font turned to
// match. Along a run the step is the character's width plus spacing, even where upright characters
// are stacked; across runs it is the line height plus line spacing.
TEST_F(TextOnImage, SpacedTextColumnsByOrientation)
{
    const int lh = LineHeight();
    const int wa = CharWidth(u'a');
    const int wb = CharWidth(u'b');
    const RECT rect{20, 10, 220, 130};
    struct Case {
        int orientation;
        int escapement;
    } cases[] = {{5, 0}, {9, 0}, {22, 900}, {25, 2700}, {26, 1800}};
    for (const Case& c : cases) {
        m_image.fill(Qt::white);
        const SIZE size = DrawSpacedText(m_dc, u"ab\r\na", -1, &rect, c.orientation, false, 150, 200);
        const double sp = 1.5;
        const double pitch = lh + 2.0;
        Expected e;
        Open(e);
        HFONT rotated = nullptr;
        HFONT previous = nullptr;
        if (c.escapement) {
            LOGFONTW lf = GetDCLogFont(e.dc);
            // Escapement turns the line and orientation the characters, in tenths of a degree
            // counterclockwise. GDI's default graphics mode expects both to be equal.
            lf.lfEscapement = lf.lfOrientation = c.escapement;
            rotated = CreateFontIndirect(&lf);
            previous = SelectObject(e.dc, rotated);
        }
        auto put = [&](int x, int y, const char16_t* ch) { TextOutW(e.dc, x, y, ch, 1); };
        switch (c.orientation) {
        case 5:
            put(20, 10, u"a");
            put(20, int(10 + wa + sp), u"b");
            put(int(20 + pitch), 10, u"a");
            break;
        case 9:
            put(220 - lh, 10, u"a");
            put(220 - lh, int(10 + wa + sp), u"b");
            put(int(220 - lh - pitch), 10, u"a");
            break;
        case 22:
            // Runs that start at the bottom or right edge begin one pixel inside, 129 for a bottom
            // of 130, as the edge itself is outside the rectangle. Code 25 instead starts at the
            // right edge, since its turned characters extend to the left of their origin.
            put(20, 129, u"a");
            put(20, int(129 - wa - sp), u"b");
            put(int(20 + pitch), 129, u"a");
            break;
        case 25:
            put(220, 10, u"a");
            put(220, int(10 + wa + sp), u"b");
            put(int(220 - pitch), 10, u"a");
            break;
        case 26:
            put(219, 129, u"a");
            put(int(219 - wa - sp), 129, u"b");
            put(219, int(129 - pitch), u"a");
            break;
        }
        if (rotated) {
            SelectObject(e.dc, previous);
            DeleteObject(rotated);
        }
        DeleteDC(e.dc);
        EXPECT_TRUE(HasInk(m_image));
        EXPECT_EQ(m_image, e.image) << "orientation " << c.orientation;
        // Two columns and the longer run, each + 1.
        const int across = int(pitch + lh) + 1;
        // "ab" is the longer run, and no spacing follows its last character. For code 26 the runs
        // are horizontal, so along becomes the width and the two values swap.
        const int along = int(wa + sp + wb) + 1;
        if (c.orientation == 26)
            EXPECT_EQ(size, (SIZE{along, across}));
        else
            EXPECT_EQ(size, (SIZE{across, along}));
        // The context keeps its own font.
        EXPECT_EQ(GetDCLogFont(m_dc).lfEscapement, 0);
    }
}

// The returned size covers what was laid out, so it depends on the mode: measuring without
// wrapping follows the run to its end, whereas drawing counts just what fits in the rectangle.
TEST_F(TextOnImage, SpacedTextWrapsStopsAndMeasures)
{
    const int lh = LineHeight();
    const int wa = CharWidth(u'a');
    // Room for two characters a column.
    const RECT rect{0, 0, 3 * lh, 2 * wa + 1};
    // With wrap the third character starts the second column, the along extent is the rectangle's.
    EXPECT_EQ(MeasureSpacedText(m_dc, u"aaaa", 4, &rect, 5, true, 0, 0), (SIZE{lh + lh + 1, 2 * wa + 1 + 1}));
    // Without wrap measuring goes on along the run.
    EXPECT_EQ(MeasureSpacedText(m_dc, u"aaaa", 4, &rect, 5, false, 0, 0), (SIZE{lh + 1, 4 * wa + 1}));
    // Drawing without wrap drops the rest of the run.
    EXPECT_EQ(DrawSpacedText(m_dc, u"aaaa", 4, &rect, 5, false, 0, 0), (SIZE{lh + 1, 2 * wa + 1}));
    // Drawing stops at a column that would leave the rectangle.
    const RECT narrow{0, 0, lh + 5, 2 * wa + 1};
    // Six characters need three columns of two, but the second column would already end at twice
    // the line height, beyond lh + 5. The size therefore covers a single column.
    EXPECT_EQ(DrawSpacedText(m_dc, u"aaaaaa", 6, &narrow, 5, true, 0, 0), (SIZE{lh + 1, 2 * wa + 1 + 1}));
    // Any other orientation draws nothing and measures (1, 1).
    m_image.fill(Qt::white);
    EXPECT_EQ(DrawSpacedText(m_dc, u"aa", 2, &rect, 0, true, 0, 0), (SIZE{1, 1}));
    EXPECT_EQ(MeasureSpacedText(m_dc, u"aa", 2, &rect, 7, true, 0, 0), (SIZE{1, 1}));
    EXPECT_FALSE(HasInk(m_image));
}

// The start point is the text's top left corner before turning. It is shifted so that the turned
// line's height stays inside the corner it starts from. With a height of 16, angle 1350 moves it
// 11 pixels left of the right edge; at 2250 the cosine is negative, so subtracting it moves the
// start 11 pixels below the top. The limits 900, 1800 and 2700 belong to the quadrant before them.
TEST_F(TextOnImage, TextAtAngleStartsByQuadrant)
{
    const RECT rect{60, 30, 200, 110};
    for (int angle : {300, 900, 1350, 1800, 2250, 2700, 3150}) {
        m_image.fill(Qt::white);
        DrawTextAtAngle(m_dc, u"Ab", 2, &rect, angle);
        Expected e;
        Open(e);
        LOGFONTW lf = GetDCLogFont(e.dc);
        const double h = lf.lfHeight;
        const double a = angle / 10.0 * 3.141592654 / 180.0;
        POINT start;
        if (angle <= 900)
            start = {rect.left, rect.bottom - int(std::cos(a) * h)};
        else if (angle <= 1800)
            start = {rect.right - int(std::sin(a) * h), rect.bottom};
        else if (angle <= 2700)
            start = {rect.right, rect.top - int(std::cos(a) * h)};
        else
            start = {rect.left - int(std::sin(a) * h), rect.top};
        lf.lfEscapement = lf.lfOrientation = angle;
        HFONT font = CreateFontIndirect(&lf);
        HFONT previous = SelectObject(e.dc, font);
        // Clipped to the rectangle, so a turned text that is too long is cut at the edge in both
        // pictures.
        ExtTextOutW(e.dc, start.x, start.y, ETO_CLIPPED, &rect, u"Ab", 2, nullptr);
        SelectObject(e.dc, previous);
        DeleteObject(font);
        DeleteDC(e.dc);
        EXPECT_TRUE(HasInk(m_image)) << angle;
        EXPECT_EQ(m_image, e.image) << "angle " << angle;
        EXPECT_EQ(GetDCLogFont(m_dc).lfEscapement, 0);
    }
}

TEST_F(TextOnImage, CrossedCircleAndTheMarkedAmount)
{
    const RECT square{20, 20, 60, 60};
    DrawCrossedCircle(m_dc, square);
    const QRgb black = qRgb(0, 0, 0);
    const QRgb white = qRgb(255, 255, 255);
    EXPECT_EQ(m_image.pixel(40, 40), black);        // the diagonals cross in the middle
    EXPECT_EQ(m_image.pixel(33, 33), black);        // on a diagonal, inside the inset
    bool circle = false;                            // the circle's top
    // The outline may land a little above or below the square's edge, so a black pixel within two
    // of it is enough.
    for (int y = 18; y <= 22; ++y)
        circle = circle || m_image.pixel(40, y) == black;
    EXPECT_TRUE(circle);
    EXPECT_EQ(m_image.pixel(40, 28), white);        // no fill
    EXPECT_EQ(m_image.pixel(24, 24), white);        // diagonals stop 12 pixels in

    // "*" before capital digits draws the mark in a square of the line height.
    m_image.fill(Qt::white);
    const int lh = LineHeight();
    const RECT rect{10, 10, 250, 130};
    // The digits follow straight after the square, at 10 + lh, and no "*" appears as a character.
    DrawWrappedText(m_dc, u"*壹贰", 3, &rect, 17, false, 0, 0);
    Expected e;
    Open(e);
    DrawCrossedCircle(e.dc, RECT{10, 10, 10 + lh, 10 + lh});
    TextOutW(e.dc, 10 + lh, 10, u"壹", 1);
    TextOutW(e.dc, 10 + lh + CharWidth(u'壹'), 10, u"贰", 1);
    DeleteDC(e.dc);
    EXPECT_EQ(m_image, e.image);
}

// Two separate objects with equal values are the same font, and so are two nulls, while a null
// never equals a real font. A size one ten-thousandth of a point off already counts as different.
TEST(FontHelpers, SameFontComparesEveryValue)
{
    ComPtr<IFont> a = KXPlatform::CreateFont(kFace, 12);
    ComPtr<IFont> b = KXPlatform::CreateFont(kFace, 12);
    EXPECT_TRUE(IsSameFont(a.Get(), a.Get()));
    EXPECT_TRUE(IsSameFont(a.Get(), b.Get()));
    EXPECT_TRUE(IsSameFont(nullptr, nullptr));
    EXPECT_FALSE(IsSameFont(a.Get(), nullptr));
    EXPECT_FALSE(IsSameFont(nullptr, b.Get()));
    struct Change {
        const char* what;
        void (*apply)(IFont*);
    } changes[] = {
        {"size", [](IFont* f) { f->put_Size(CY{120001}); }},
        {"bold", [](IFont* f) { f->put_Bold(TRUE); }},
        {"italic", [](IFont* f) { f->put_Italic(TRUE); }},
        {"underline", [](IFont* f) { f->put_Underline(TRUE); }},
        {"strike", [](IFont* f) { f->put_Strikethrough(TRUE); }},
        {"charset", [](IFont* f) { f->put_Charset(ANSI_CHARSET); }},
        {"name", [](IFont* f) { CComBSTR name(u"Arial"); f->put_Name(name); }},
    };
    for (const Change& change : changes) {
        // A fresh font for each change, so a single differing value has to be enough.
        ComPtr<IFont> c = KXPlatform::CreateFont(kFace, 12);
        change.apply(c.Get());
        EXPECT_FALSE(IsSameFont(a.Get(), c.Get())) << change.what;
    }
}

// A currency value counts ten-thousandths, so 9 points are 90000, and digits beyond the fourth are
// lost: 10.33333 gives 103333. Comparing points is looser than comparing fonts: a difference of
// 0.004 passes, one of 0.006 does not.
TEST(FontHelpers, PointsAndCurrency)
{
    ComPtr<IFont> f = KXPlatform::CreateFont(kFace, 10.5);
    EXPECT_FLOAT_EQ(GetFontPoints(f.Get()), 10.5f);
    EXPECT_FLOAT_EQ(GetFontPoints(nullptr), 0.0f);
    EXPECT_EQ(FontPointsToCY(9.0f).int64, 90000);
    EXPECT_EQ(FontPointsToCY(10.33333f).int64, 103333);
    EXPECT_FLOAT_EQ(CYToFontPoints(CY{120000}), 12.0f);
    // Only the low word counts, unsigned.
    EXPECT_FLOAT_EQ(CYToFontPoints(CY{(int64_t(5) << 32) | 90000}), 9.0f);
    EXPECT_TRUE(IsSameFontPoints(9.004f, 9.0f));
    EXPECT_FALSE(IsSameFontPoints(9.006f, 9.0f));
}

TEST(FontHelpers, RulerAndInterfaceFonts)
{
    HFONT ruler = CreateRulerFont();
    LOGFONTW lf;
    ASSERT_GT(GetObject(ruler, sizeof(lf), &lf), 0);
    // Negative, so 9 is the character height and not the cell height.
    EXPECT_EQ(lf.lfHeight, -9);
    EXPECT_EQ(lf.lfWeight, 500);
    EXPECT_EQ(FaceNameOf(lf), QStringLiteral("Arial"));
    EXPECT_EQ(lf.lfItalic, 0);
    DeleteObject(ruler);

    ComPtr<IFont> gui;
    ASSERT_EQ(CreateGuiIFont(gui.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_TRUE(gui);
    EXPECT_EQ(CreateGuiIFont(nullptr), E_POINTER);
    // Size = MulDiv(text-metric height, 720000, dpi) + 15000 of the interface font.
    HDC dc = CreateCompatibleDC(nullptr);
    void* moduleFont = CModuleState::Instance().UIFont();
    // The module's own interface font comes first; the stock font stands in when there is none.
    // Neither is created here, so neither is deleted.
    HGDIOBJ ui = moduleFont ? static_cast<HGDIOBJ>(moduleFont) : GetStockObject(DEFAULT_GUI_FONT);
    HGDIOBJ previous = SelectObject(dc, ui);
    TEXTMETRICW tm;
    GetTextMetricsW(dc, &tm);
    // Has to be read while the interface font is still selected.
    const QString face = GetTextFace(dc);
    SelectObject(dc, previous);
    DeleteDC(dc);
    CY size;
    gui->get_Size(&size);
    CComBSTR name;
    gui->get_Name(&name);
    // 720000 is 72 points an inch in currency units. A height of 16 at 96 dpi gives 120000, that
    // is 12 points, and the added 15000 makes it 13.5.
    EXPECT_EQ(size.int64, MulDiv(tm.tmHeight, 720000, 96) + 15000);
    EXPECT_EQ(name.ToQString(), face);
}

// Unit 1 to unit 2 divides by 2.54 and the way back multiplies; equal units leave the value alone,
// and target 7 gives the same result here as target 2 would. Trimming removes blanks only: a tab
// at the end stays and also protects the blank before it.
TEST(UnitsAndTexts, ConvertTrimDpiAndEnumLookups)
{
    struct Case {
        double value;
        int from, to;
        double expected;
    } cases[] = {{2.54, 1, 2, 1.0}, {1.0, 2, 1, 2.54}, {3.0, 1, 1, 3.0}, {3.0, 2, 2, 3.0}, {5.08, 1, 7, 2.0}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ConvertUnit(c.value, c.from, c.to), c.expected);

    EXPECT_EQ(TrimBlanks(QStringLiteral("  a b  ")), QStringLiteral("a b"));
    EXPECT_EQ(TrimBlanks(QStringLiteral("\ta \t")), QStringLiteral("\ta \t"));
    EXPECT_EQ(TrimBlanks(QStringLiteral("   ")), QString());

    int x = 0, y = 0;
    GetScreenDpi(&x, &y);
    EXPECT_EQ(x, 96);
    EXPECT_EQ(y, 96);

    struct Item {
        int value;
        const char16_t* englishName;
        int displayId;
    };
    // Both items have display id 0, so the search by displayed text finds nothing even though the
    // English name matches. The search by name is case sensitive.
    const std::vector<Item> items = {{1, u"Left", 0}, {4, u"Right", 0}};
    long value = 0;
    EXPECT_TRUE(FindEnumValueByName(QStringLiteral("Right"), &value, items));
    EXPECT_EQ(value, 4);
    EXPECT_FALSE(FindEnumValueByName(QStringLiteral("right"), &value, items));
    EXPECT_FALSE(FindEnumValueByText(QStringLiteral("Right"), &value, items));
}

} // namespace
