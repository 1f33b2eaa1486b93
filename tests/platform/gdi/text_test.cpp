/*
 * Checks text measuring and drawing, the fonts behind it, and picture rendering. The fixture
 * selects a known font into a context over a white image and takes QFontMetrics from that same
 * font, so expected sizes are computed rather than fixed as pixel numbers. Drawing tests build the
 * expected picture with QPainter and compare whole images, or look at the box of non-white pixels
 * where exact glyphs do not matter. Since the image is shared within a test, it is filled white
 * again before a new drawing is compared. The last tests work without the fixture and cover COM
 * fonts and pictures.
 */
#include "gdi_test_support.h"
#include "platform/com/ole_font.h"
#include "platform/com/ole_picture.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QPainter>

using namespace KXPlatform;
using namespace KXGdiTest;

namespace {

// An image context with the known font selected.
class TextDC : public ::testing::Test {
protected:
    // The order matters: the context needs the image, and the metrics must be taken after the font
    // is selected, since GetDCFont reports the font the context currently holds.
    void SetUp() override
    {
        image = WhiteImage(200, 120);
        dc = CreateImageDC(&image);
        font = KnownFont(-16);
        old = SelectObject(dc, font);
        // With a transparent background only the glyphs themselves leave ink, as in the pictures
        // made by Expected.
        SetBkMode(dc, TRANSPARENT);
        fm = std::make_unique<QFontMetrics>(GetDCFont(dc));
    }
    // The old font goes back first, because an object still selected in a context is not deleted.
    // The image is a member and so outlives the context that draws on it.
    void TearDown() override
    {
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(font);
    }
    int W(const QString& s) const { return fm->horizontalAdvance(s); }
    // Leading between lines is left out; DrawText is expected to stack its lines at exactly this
    // distance.
    int LineHeight() const { return fm->ascent() + fm->descent(); }
    // The picture that DrawText must give: each run drawn at its x on the line's top.
    QImage Expected(const std::vector<std::pair<QString, int>>& runs, int top, const QRect& clip) const
    {
        // Takes the size of the fixture image, since images of different sizes never compare
        // equal.
        QImage out = WhiteImage(image.width(), image.height());
        QPainter p(&out);
        // DrawText clips to its rectangle, so the reference must cut off glyph edges at the same
        // place.
        p.setClipRect(clip);
        p.setFont(GetDCFont(dc));
        p.setPen(Qt::black);
        // QPainter places text by its baseline, so the ascent is added to the line's top.
        for (const auto& [text, x] : runs)
            p.drawText(QPoint(x, top + fm->ascent()), text);
        return out;
    }

    QImage image;
    HDC dc = nullptr;
    HFONT font = nullptr;
    HFONT old = nullptr;
    std::unique_ptr<QFontMetrics> fm;
};

TEST_F(TextDC, MetricsAndExtentsComeFromTheFont)
{
    TEXTMETRICW tm;
    ASSERT_TRUE(GetTextMetrics(dc, &tm));
    EXPECT_EQ(tm.tmAscent, fm->ascent());
    EXPECT_EQ(tm.tmDescent, fm->descent());
    EXPECT_EQ(tm.tmHeight, fm->ascent() + fm->descent());
    // A height of -16 asks for 16 pixels of character height without internal leading, so whatever
    // the cell has beyond 16 is the leading.
    EXPECT_EQ(tm.tmInternalLeading, tm.tmHeight - 16);
    EXPECT_EQ(tm.tmAveCharWidth, fm->averageCharWidth());
    EXPECT_EQ(tm.tmMaxCharWidth, fm->maxWidth());
    EXPECT_EQ(tm.tmWeight, FW_NORMAL);
    SIZE size;
    // The count is in UTF-16 units: five letters, a blank and two Chinese characters make 8.
    ASSERT_TRUE(GetTextExtentPoint32W(dc, u"Hello 报表", 8, &size));
    EXPECT_EQ(size.cx, W(QStringLiteral("Hello 报表")));
    EXPECT_EQ(size.cy, tm.tmHeight);
    SetTextCharacterExtra(dc, 2);
    GetTextExtentPoint32(dc, QStringLiteral("abc"), &size);
    // The extra space is added after each character, the last one included: 3 * 2 = 6.
    EXPECT_EQ(size.cx, W(QStringLiteral("abc")) + 6);
    SetTextCharacterExtra(dc, 0);
    WCHAR face[32];
    // The result counts the terminator: 19 characters plus one. With room for 5, four characters
    // and the terminator are stored.
    EXPECT_EQ(GetTextFaceW(dc, 32, face), 20);
    EXPECT_EQ(QString::fromUtf16(face), QStringLiteral("WenQuanYi Micro Hei"));
    EXPECT_EQ(GetTextFaceW(dc, 5, face), 5);
    EXPECT_EQ(QString::fromUtf16(face), QStringLiteral("WenQ"));
}

TEST_F(TextDC, CalcRectMeasuresLinesBreaksAndWrapping)
{
    struct Case {
        const char16_t* text;
        UINT format;
        LONG width;
        int lines;
        // The text of the widest line as drawn, with prefix marks already resolved; its width
        // gives the expected right edge.
        QString widest;
    };
    // One pixel too narrow for the whole text, which forces a break when wrapping is on.
    const int ab = W(QStringLiteral("ab cd")) - 1;
    // CR LF counts as one line end, and a lone CR or LF as one each, so the second text has four
    // lines. DT_SINGLELINE wins over DT_WORDBREAK. Empty text still has the height of one line,
    // but its width shrinks from 50 to 0.
    const Case cases[] = {
        {u"Hello", DT_SINGLELINE, 0, 1, QStringLiteral("Hello")},
        {u"a\r\nbb\rc\nd", 0, 0, 4, QStringLiteral("bb")},
        {u"ab cd", DT_WORDBREAK, ab, 2, QStringLiteral("ab")},
        {u"ab cd", 0, ab, 1, QStringLiteral("ab cd")},
        {u"ab cd", DT_WORDBREAK | DT_SINGLELINE, ab, 1, QStringLiteral("ab cd")},
        {u"a&&b", DT_SINGLELINE, 0, 1, QStringLiteral("a&b")},
        {u"a&&b", DT_SINGLELINE | DT_NOPREFIX, 0, 1, QStringLiteral("a&&b")},
        {u"&File", DT_SINGLELINE, 0, 1, QStringLiteral("File")},
        {u"", 0, 50, 1, QString()},
    };
    for (const Case& c : cases) {
        // The rectangle starts away from the origin and without height, to show that only right
        // and bottom are recomputed, relative to left and top.
        RECT r{10, 20, 10 + c.width, 20};
        const int h = DrawTextW(dc, c.text, -1, &r, c.format | DT_CALCRECT);
        EXPECT_EQ(h, c.lines * LineHeight()) << QString::fromUtf16(c.text).toStdString();
        EXPECT_EQ(r.bottom, 20 + h);
        EXPECT_EQ(r.right, 10 + W(c.widest)) << QString::fromUtf16(c.text).toStdString();
    }
    EXPECT_EQ(image, WhiteImage(200, 120)) << "measuring draws nothing";
}

TEST_F(TextDC, WordBreakRules)
{
    // A word longer than the line overflows, unless the edit-control rule splits it.
    RECT r{0, 0, W(QStringLiteral("abc")), 0};
    // The right edge grows past the width that was passed in, so a caller cannot rely on it as an
    // upper limit.
    DrawTextW(dc, u"abcdefgh", -1, &r, DT_WORDBREAK | DT_CALCRECT);
    EXPECT_EQ(r.right, W(QStringLiteral("abcdefgh")));
    EXPECT_EQ(r.bottom, LineHeight());
    r = RECT{0, 0, W(QStringLiteral("abc")), 0};
    // Now the width is a hard limit: the eight letters are split over three lines.
    DrawTextW(dc, u"abcdefgh", -1, &r, DT_WORDBREAK | DT_EDITCONTROL | DT_CALCRECT);
    EXPECT_EQ(r.bottom, 3 * LineHeight());
    EXPECT_LE(r.right, W(QStringLiteral("abc")));
    // Blanks at the break stay at the end of the line; Chinese text breaks between characters.
    r = RECT{0, 0, W(QStringLiteral("报表报")), 0};
    // Six characters at three to a line fill two lines exactly, without any blank to break at.
    DrawTextW(dc, u"报表报表报表", -1, &r, DT_WORDBREAK | DT_CALCRECT);
    EXPECT_EQ(r.bottom, 2 * LineHeight());
    EXPECT_EQ(r.right, W(QStringLiteral("报表报")));
    // No break before a closing punctuation mark.
    r = RECT{0, 0, W(QStringLiteral("报表")), 0};
    DrawTextW(dc, u"报表。报表", -1, &r, DT_WORDBREAK | DT_CALCRECT);
    EXPECT_EQ(r.bottom, 3 * LineHeight());
    // Tabs expand to eight average characters.
    r = RECT{0, 0, 0, 0};
    // The tab moves to a stop counted from the start of the line, so the width of "a" does not
    // appear in the sum.
    DrawTextW(dc, u"a\tb", -1, &r, DT_EXPANDTABS | DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(r.right, 8 * fm->averageCharWidth() + W(QStringLiteral("b")));
}

TEST_F(TextDC, AlignmentOfSingleLines)
{
    const QRect box(10, 10, 150, 40);
    struct Case {
        UINT format;
        int x;
        int top;
        int result;
    };
    const int w = W(QStringLiteral("Report"));
    const int lh = LineHeight();
    // The result is the distance from the rectangle's top to the bottom of the text, not just the
    // line height. With a line height of 19, DT_VCENTER leaves (40 - 19) / 2 = 10 above, so the
    // text starts at 20 and the result is 29; DT_BOTTOM gives the full 40.
    const Case cases[] = {
        {DT_LEFT | DT_TOP, 10, 10, lh},
        {DT_CENTER, 10 + (150 - w) / 2, 10, lh},
        {DT_RIGHT, 160 - w, 10, lh},
        {DT_RIGHT | DT_BOTTOM, 160 - w, 50 - lh, 40},
        {DT_CENTER | DT_VCENTER, 10 + (150 - w) / 2, 10 + (40 - lh) / 2, (40 - lh) / 2 + lh},
    };
    for (const Case& c : cases) {
        image.fill(Qt::white);
        // RECT edges are exclusive, while QRect::right() and bottom() are one less than left plus
        // width, so the edges are computed from the size.
        RECT r{box.left(), box.top(), box.left() + box.width(), box.top() + box.height()};
        EXPECT_EQ(DrawTextW(dc, u"Report", -1, &r, c.format | DT_SINGLELINE), c.result) << c.format;
        EXPECT_EQ(image, Expected({{QStringLiteral("Report"), c.x}}, c.top, box)) << c.format;
    }
    // DT_VCENTER is for single lines only.
    image.fill(Qt::white);
    RECT r{10, 10, 160, 50};
    // Without DT_SINGLELINE the flag has no effect and the text stays at the top.
    DrawTextW(dc, u"Report", -1, &r, DT_VCENTER);
    EXPECT_EQ(image, Expected({{QStringLiteral("Report"), 10}}, 10, box));
}

TEST_F(TextDC, EndEllipsisCutsTheTextThatDoesNotFit)
{
    // Room for four letters, the dots and one spare pixel, which is too little for the "e".
    const int width = W(QStringLiteral("abcd")) + W(QStringLiteral("...")) + 1;
    RECT r{0, 0, width, 40};
    DrawTextW(dc, u"abcdefghijk", -1, &r, DT_SINGLELINE | DT_END_ELLIPSIS);
    const QRect clip(0, 0, width, 40);
    // The dots are a run of their own, starting where the kept letters end.
    EXPECT_EQ(image, Expected({{QStringLiteral("abcd"), 0}, {QStringLiteral("..."), W(QStringLiteral("abcd"))}}, 0, clip));
    // Text that fits gets no ellipsis.
    image.fill(Qt::white);
    r = RECT{0, 0, 190, 40};
    DrawTextW(dc, u"abc", -1, &r, DT_SINGLELINE | DT_END_ELLIPSIS);
    EXPECT_EQ(image, Expected({{QStringLiteral("abc"), 0}}, 0, QRect(0, 0, 190, 40)));
}

TEST_F(TextDC, EditControlDropsPartlyVisibleLinesAndMarksTheCut)
{
    const int lh = LineHeight();
    const int width = W(QStringLiteral("aa bb")) + 2;
    // Two and a half lines high: "aa bb" and "cc dd" fit, while "ee" would show only in part.
    RECT r{0, 0, width, lh * 2 + lh / 2};
    DRAWTEXTPARAMS params;
    const int h = DrawTextExW(dc, const_cast<WCHAR*>(u"aa bb cc dd ee"), -1, &r,
                              DT_WORDBREAK | DT_EDITCONTROL, &params);
    EXPECT_EQ(h, 2 * lh);
    // "aa bb " and "cc dd " are 6 characters each, so the blanks at which the lines break are
    // counted as drawn.
    EXPECT_EQ(params.uiLengthDrawn, 12u) << "up to the blank after \"dd\"";
    // The bottom of a QRect is its last row inside, so this means no ink at all in the third line.
    EXPECT_EQ(InkBox(image).bottom() < 2 * lh, true);
    // With the end ellipsis the last shown line says that text was cut.
    image.fill(Qt::white);
    DrawTextW(dc, u"aa bb cc dd ee", -1, &r, DT_WORDBREAK | DT_EDITCONTROL | DT_END_ELLIPSIS);
    const QRect clip(0, 0, width, lh * 2 + lh / 2);
    const int room = width - W(QStringLiteral("..."));
    QString shown = QStringLiteral("cc dd");
    // Takes characters off the end until the rest and the dots fit together, which is the cut
    // DrawText is expected to make.
    while (!shown.isEmpty() && W(shown) > room)
        shown.chop(1);
    QImage expected = Expected({{QStringLiteral("aa bb"), 0}}, 0, clip);
    QImage second = Expected({{shown, 0}, {QStringLiteral("..."), W(shown)}}, lh, clip);
    // Expected paints one line per picture on a white ground, so the rows from the second line
    // down are copied over the first picture to join the two.
    QPainter(&expected).drawImage(QRect(0, lh, image.width(), image.height() - lh), second,
                                  QRect(0, lh, image.width(), image.height() - lh));
    EXPECT_EQ(image, expected);
}

TEST_F(TextDC, PrefixUnderlinesTheMarkedCharacter)
{
    RECT r{5, 5, 150, 40};
    DrawTextW(dc, u"&File", -1, &r, DT_SINGLELINE);
    QImage expected = Expected({{QStringLiteral("File"), 5}}, 5, QRect(5, 5, 145, 35));
    // The underline is one pixel high, lies one row below the baseline and is as wide as the
    // marked letter.
    QPainter(&expected).fillRect(QRect(5, 5 + fm->ascent() + 1, W(QStringLiteral("F")), 1), Qt::black);
    EXPECT_EQ(image, expected);
    image.fill(Qt::white);
    // The "&" is still removed from the text; only the line under the letter is left out.
    DrawTextW(dc, u"&File", -1, &r, DT_SINGLELINE | DT_HIDEPREFIX);
    EXPECT_EQ(image, Expected({{QStringLiteral("File"), 5}}, 5, QRect(5, 5, 145, 35)));
}

TEST_F(TextDC, TextOutAlignsAndRotatesWithTheFont)
{
    SetTextColor(dc, RGB(255, 0, 0));
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(0, 255, 0));
    TextOutW(dc, 20, 30, u"Hi", -1);
    EXPECT_EQ(At(image, 20, 30), RGB(0, 255, 0)) << "opaque background behind the text";
    // The opaque background fills the whole text cell, so the ink box is exactly the text's width
    // by the line height.
    EXPECT_EQ(InkBox(image), QRect(20, 30, W(QStringLiteral("Hi")), LineHeight()));
    image.fill(Qt::white);
    SetTextAlign(dc, TA_RIGHT | TA_BASELINE | TA_UPDATECP);
    MoveToEx(dc, 100, 50, nullptr);
    // With TA_UPDATECP the coordinates passed here are ignored and the current position (100, 50)
    // is used, as the right end of the baseline.
    TextOutW(dc, 0, 0, u"Hi", 2);
    EXPECT_EQ(InkBox(image), QRect(100 - W(QStringLiteral("Hi")), 50 - fm->ascent(), W(QStringLiteral("Hi")), LineHeight()));
    POINT cur;
    GetCurrentPositionEx(dc, &cur);
    // Right-aligned text moves the current position left by its width, to where the text began.
    EXPECT_EQ(cur.x, 100 - W(QStringLiteral("Hi")));
    // The context is used again below, so the alignment and background mode must go back to their
    // earlier values.
    SetTextAlign(dc, TA_LEFT | TA_TOP);
    SetBkMode(dc, TRANSPARENT);

    // An escapement of 900 turns the text upwards.
    image.fill(Qt::white);
    // Escapement is in tenths of a degree, so 900 is a quarter turn counterclockwise.
    HFONT up = KnownFont(-16, 900);
    HFONT previous = SelectObject(dc, up);
    TextOutW(dc, 40, 110, u"HHHHHH", -1);
    const QRect ink = InkBox(image);
    EXPECT_GT(ink.height(), ink.width() * 2);
    EXPECT_LE(ink.bottom(), 110);
    // The rotated font has to leave the context before it can be deleted.
    SelectObject(dc, previous);
    DeleteObject(up);

    // ExtTextOut clips to its rectangle.
    image.fill(Qt::white);
    const RECT clip{0, 0, 25, 120};
    ExtTextOutW(dc, 20, 30, ETO_CLIPPED, &clip, u"Hello", 5, nullptr);
    // The right edge of 25 is exclusive, so column 24 is the last that may have ink.
    EXPECT_LE(InkBox(image).right(), 24);
}

TEST(GdiFonts, LogicalFontsFromOleFonts)
{
    struct Case {
        double points;
        LONG height;
    };
    // Points become pixels at 96 per inch, rounded and negated: 10.5 * 96 / 72 = 14 gives -14, and
    // 11 * 96 / 72 = 14.67 gives -15.
    const Case cases[] = {{9, -12}, {10.5, -14}, {11, -15}, {7.5, -10}, {12, -16}, {72, -96}};
    for (const Case& c : cases) {
        ComPtr<IFont> font = CreateFont(QStringLiteral("WenQuanYi Micro Hei"), c.points, true, true);
        const LOGFONTW lf = LogFontFromIFont(font.Get());
        EXPECT_EQ(lf.lfHeight, c.height) << c.points;
        EXPECT_EQ(lf.lfWeight, FW_BOLD);
        EXPECT_EQ(lf.lfItalic, 1);
        EXPECT_EQ(FaceNameOf(lf), QStringLiteral("WenQuanYi Micro Hei"));
        const QFont q = QFontFromIFont(font.Get());
        EXPECT_EQ(q.pixelSize(), -c.height);
        EXPECT_EQ(q, QFontFromLogFont(lf)) << "the OLE font and its logical font agree";
    }
    // A positive height is the cell height.
    LOGFONTW cell;
    cell.lfHeight = 20;
    SetFaceName(cell, QStringLiteral("WenQuanYi Micro Hei"));
    const QFontMetrics m(QFontFromLogFont(cell));
    // Font sizes are whole pixels here, so the cell may miss the requested height by one.
    EXPECT_NEAR(m.ascent() + m.descent(), 20, 1);
}

TEST(GdiFonts, OleFontHandlesLiveUntilReleased)
{
    ComPtr<IFont> font = CreateFont(QStringLiteral("WenQuanYi Micro Hei"), 12);
    HFONT__* first = nullptr;
    ASSERT_EQ(font->get_hFont(&first), S_OK);
    HFONT__* again = nullptr;
    font->get_hFont(&again);
    // The font keeps its handle between calls as long as its properties do not change.
    EXPECT_EQ(first, again);
    LOGFONTW lf;
    GetObject(reinterpret_cast<HFONT>(first), sizeof lf, &lf);
    EXPECT_EQ(lf.lfHeight, -16);
    // Takes an extra hold on the handle, so that it survives the size change below.
    EXPECT_EQ(font->AddRefHfont(first), S_OK);
    // CY counts in ten-thousandths, so this is 24 points. The change makes the font drop its
    // handle and give out a new one on the next request.
    font->put_Size(CY{240000});
    HFONT__* second = nullptr;
    font->get_hFont(&second);
    EXPECT_NE(second, first);
    EXPECT_EQ(GetObjectType(ToGdiObj(reinterpret_cast<HFONT>(first))), DWORD(OBJ_FONT)) << "kept alive";
    // This gives back the last hold, so the handle dies at once; releasing it again gives S_FALSE.
    EXPECT_EQ(font->ReleaseHfont(first), S_OK);
    EXPECT_EQ(GetObjectType(ToGdiObj(reinterpret_cast<HFONT>(first))), 0u);
    EXPECT_EQ(font->ReleaseHfont(first), S_FALSE);
    ComPtr<IFont> clone;
    font->Clone(clone.GetAddressOf());
    HFONT__* cloned = nullptr;
    clone->get_hFont(&cloned);
    EXPECT_NE(cloned, second) << "a clone owns its own handle";
}

TEST(GdiPicture, RenderHonoursTheBottomUpSourceRectangle)
{
    // A 20 x 10 picture: red top half, blue bottom half.
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QPainter(&picture).fillRect(0, 0, 20, 5, Qt::red);
    ComPtr<IPicture> pic = CreatePictureFromImage(picture);
    LONG w = 0, h = 0;
    // Width and height come in the picture's own units, not pixels. Render takes its source
    // rectangle in these units, with y counted from the bottom, and its target in the units of the
    // context.
    pic->get_Width(&w);
    pic->get_Height(&h);
    QImage image = WhiteImage(60, 60);
    CImageDC dc(image);
    // Upright: from the top (ySrc = height) running down (negative cySrc).
    ASSERT_EQ(pic->Render(dc, 0, 0, 40, 20, 0, h, w, -h, nullptr), S_OK);
    // The target is 20 rows high, so the colours meet at row 10; the samples keep away from that
    // border, where scaling could mix them.
    EXPECT_EQ(At(image, 20, 2), RGB(255, 0, 0));
    EXPECT_EQ(At(image, 20, 17), RGB(0, 0, 255));
    // Just past the target's width of 40, the image must still be white.
    EXPECT_EQ(At(image, 41, 10), 0xFFFFFFu);
    // A positive source height turns it upside down.
    ASSERT_EQ(pic->Render(dc, 0, 30, 40, 20, 0, 0, w, h, nullptr), S_OK);
    EXPECT_EQ(At(image, 20, 32), RGB(0, 0, 255));
    EXPECT_EQ(At(image, 20, 47), RGB(255, 0, 0));
    // The bottom half only.
    image.fill(Qt::white);
    ASSERT_EQ(pic->Render(dc, 0, 0, 20, 20, 0, h / 2, w, -h / 2, nullptr), S_OK);
    // Both samples are blue because the source runs from the middle down to the bottom edge,
    // stretched over all 20 rows.
    EXPECT_EQ(At(image, 10, 2), RGB(0, 0, 255));
    EXPECT_EQ(At(image, 10, 18), RGB(0, 0, 255));
    EXPECT_EQ(pic->Render(nullptr, 0, 0, 20, 20, 0, h, w, -h, nullptr), E_INVALIDARG);
    // A source rectangle without width is refused, just like a missing context.
    EXPECT_EQ(pic->Render(dc, 0, 0, 20, 20, 0, h, 0, -h, nullptr), E_INVALIDARG);
}

} // namespace
