// Painting of values in the value cell, checked on images.
#include "property/color_property.h"
#include "property/named_colors.h"
#include "property/number_property.h"
#include "property/string_property.h"

#include "platform/gdi/gdi.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

using namespace KXDesign::KXProperty;
using namespace KXPlatform;

namespace {

// Leaves a 10-pixel margin on each side within the 160 by 40 image, so painting outside the cell
// shows up in whole-image comparisons.
constexpr RECT kCell{10, 10, 150, 30};

QImage Render(const std::function<void(HDC)>& paint)
{
    QImage image(160, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The device context lives only in this block, so it is finished with the image before the
        // image is returned and read.
        CImageDC dc(image);
        paint(dc);
    }
    return image;
}

// A COLORREF keeps red in its lowest byte while a QRgb keeps blue there, so the channels are
// repacked one by one.
QRgb Rgb(COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }

// The box around every pixel that differs from white.
QRect Ink(const QImage& image)
{
    // Starts as a null rectangle, which a union ignores; an entirely white image therefore gives
    // an empty result.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

TEST(DrawValue, TextIsInsetCentredAndInWindowTextColour)
{
    const QImage image = Render([](HDC dc) { DrawPropertyText(dc, kCell, QStringLiteral("Value")); });
    const QRect ink = Ink(image);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GE(ink.left(), kCell.left + 2);
    EXPECT_LE(ink.left(), kCell.left + 4);
    // The middle of the cell is (10 + 30) / 2 = 20, so the ink may be centred from 18 to 22.
    // QRect::bottom() is the last row inside the box, hence the + 1.
    EXPECT_LE(std::abs((ink.top() + ink.bottom() + 1) / 2 - (kCell.top + kCell.bottom) / 2), 2);
    // Smoothed glyph edges can have mixed colours, so one pixel of the exact text colour is
    // enough.
    bool windowText = false;
    for (int y = ink.top(); y <= ink.bottom(); ++y)
        for (int x = ink.left(); x <= ink.right(); ++x)
            windowText |= image.pixel(x, y) == Rgb(GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_TRUE(windowText);

    // A selected item is written in the highlight-text colour on its background.
    const QImage selected = Render([](HDC dc) {
        HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_HIGHLIGHT));
        FillRect(dc, &kCell, brush);
        DeleteObject(brush);
        DrawPropertyText(dc, kCell, QStringLiteral("Value"), true);
    });
    int highlightText = 0;
    for (int y = kCell.top; y < kCell.bottom; ++y)
        for (int x = kCell.left; x < kCell.right; ++x)
            highlightText += selected.pixel(x, y) == Rgb(GetSysColor(COLOR_HIGHLIGHTTEXT));
    EXPECT_GT(highlightText, 0);
}

TEST(DrawValue, ColorSwatchAndName)
{
    // A colour with a name shows that name. One without shows its value as hex with blue first:
    // RGB(196, 196, 255) gives ff, c4, c4. The high bit in 0x8000000D marks a system colour, here
    // index 13, the highlight colour.
    const struct {
        OLE_COLOR color;
        const char* text;
    } cases[] = {{RGB(192, 192, 192), "Silver"}, {RGB(196, 196, 255), "0x00ffc4c4"}, {0x8000000Du, "Highlight"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CColorProperty property;
        property.SetValue(c.color);
        const QImage image = Render([&](HDC dc) { property.DrawValue(dc, kCell, true); });

        // Expected: the cell less 2 pixels at top and bottom, a swatch 1.5
        // times as wide as high outlined in the default black pen, then the text.
        const int top = kCell.top + 2, bottom = kCell.bottom - 2;
        // For this cell top is 12, bottom 28 and left 12, so right is 12 + 16 * 3 / 2 = 36.
        const int left = kCell.left + 2, right = left + (bottom - top) * 3 / 2;
        QImage expected(image.size(), QImage::Format_RGB32);
        expected.fill(Qt::white);
        {
            QPainter painter(&expected);
            // Both corner points of this QRect are inclusive, unlike the right and bottom of a
            // RECT, hence the - 1. The second fill is one pixel smaller on each side and leaves
            // the black outline.
            painter.fillRect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), Qt::black);
            painter.fillRect(QRect(QPoint(left + 1, top + 1), QPoint(right - 2, bottom - 2)),
                             QColor(Rgb(ResolveColor(c.color))));
        }
        {
            CImageDC dc(expected);
            DrawPropertyText(dc, RECT{right, top, kCell.right, bottom}, QString::fromUtf8(c.text));
        }
        EXPECT_EQ(image, expected);
    }
}

TEST(DrawValue, SwatchWithGivenTextAndShrink)
{
    // As a list item: 1 pixel off top and bottom, a text of its own.
    const QString custom = QString::fromUtf8("自定义颜色...");
    const QImage image = Render([&](HDC dc) { DrawColorSwatchText(dc, kCell, RGB(0, 128, 0), 1, false, &custom); });
    const int top = kCell.top + 1, bottom = kCell.bottom - 1;
    // With top 11 and bottom 29 this is 12 + 18 * 3 / 2 = 39. The swatch covers columns 12 to 38,
    // and the pixels checked below lie just outside it, on its outline and just inside.
    const int right = kCell.left + 2 + (bottom - top) * 3 / 2;
    EXPECT_EQ(image.pixel(kCell.left + 1, top + 5), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(kCell.left + 2, top), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(right - 1, bottom - 1), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(right - 2, bottom - 2), qRgb(0, 128, 0));
    EXPECT_EQ(image.pixel(right, top + 5), qRgb(255, 255, 255));
    const QImage text = Render([&](HDC dc) { DrawPropertyText(dc, RECT{right, top, kCell.right, bottom}, custom); });
    // Only the columns from the swatch's right edge onward are compared, because the reference
    // image holds the text without a swatch.
    EXPECT_EQ(image.copy(right, 0, 160 - right, 40), text.copy(right, 0, 160 - right, 40));
}

TEST(DrawValue, PerTypeText)
{
    const QImage blank = Render([](HDC) {});
    CStringProperty empty;
    EXPECT_EQ(Render([&](HDC dc) { empty.DrawValue(dc, kCell, true); }), blank);
    CRichTextProperty rich;
    // Rich text paints nothing in the cell even when it holds a value, just like an empty string.
    rich.SetValue(CComBSTR(u"{\\rtf1 text}"));
    EXPECT_EQ(Render([&](HDC dc) { rich.DrawValue(dc, kCell, true); }), blank);

    CStringProperty text;
    text.SetValue(CComBSTR(u"12"));
    CIntegerProperty number;
    number.SetValue(12);
    const QImage expected = Render([](HDC dc) { DrawPropertyText(dc, kCell, QStringLiteral("12")); });
    // Without this check the two comparisons below would also pass if nothing were painted at all.
    EXPECT_NE(expected, blank);
    EXPECT_EQ(Render([&](HDC dc) { text.DrawValue(dc, kCell, true); }), expected);
    EXPECT_EQ(Render([&](HDC dc) { number.DrawValue(dc, kCell, false); }), expected);
}
