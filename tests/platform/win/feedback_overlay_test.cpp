/*
 * Checks how feedback shapes are stored per widget and drawn over it, pixel by pixel. Toggle adds
 * a shape to a widget's list or takes an equal one out; PaintOver draws that list during the
 * widget's paint event, and PaintShapes draws a given list with a given painter. Rendered images
 * are compared with hand-computed pixels on a background half white and half black, which shows
 * both extremes of the inversion. The drawing tests end by undoing the shapes and expecting the
 * starting image back.
 */
#include "platform/win/feedback_overlay.h"

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>

using namespace KXPlatform;

namespace {

// Left half white, right half black, then the feedback over it.
class Canvas : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(0, 0, width() / 2, height(), Qt::white);
        p.fillRect(width() / 2, 0, width() - width() / 2, height(), Qt::black);
        FeedbackOverlay::PaintOver(this, p);
    }
};

// Red is a colour the canvas does not paint, so a pixel missed by paintEvent would show up in the
// comparison.
QImage Render(QWidget& w)
{
    QImage image(w.size(), QImage::Format_RGB32);
    image.fill(Qt::red);
    w.render(&image);
    return image;
}

QImage Background(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(0, 0, size.width() / 2, size.height(), Qt::white);
    p.fillRect(size.width() / 2, 0, size.width() - size.width() / 2, size.height(), Qt::black);
    return image;
}

// NOT XOR on each channel. For pen 0x40 on white, 0xFF ^ 0x40 is 0xBF and 255 - 0xBF gives 0x40.
// Applying it twice gives the background back.
QRgb Inverted(QRgb bg, QRgb pen) { return qRgb(255 - (qRed(bg) ^ qRed(pen)), 255 - (qGreen(bg) ^ qGreen(pen)), 255 - (qBlue(bg) ^ qBlue(pen))); }

} // namespace

TEST(FeedbackOverlay, DrawingAShapeTwiceRemovesIt)
{
    QWidget w;
    const FeedbackShape line = FeedbackShape::MakeLine({10, 5}, {10, 40}, 0x404040, 2);
    const FeedbackShape frame = FeedbackShape::MakeRectangle(RECT{1, 2, 30, 20});
    EXPECT_TRUE(FeedbackOverlay::Toggle(&w, line));
    EXPECT_TRUE(FeedbackOverlay::Toggle(&w, frame));
    EXPECT_EQ(FeedbackOverlay::Shapes(&w), (QList<FeedbackShape>{line, frame}));
    // The same line with another pen is another shape.
    const FeedbackShape thin = FeedbackShape::MakeLine({10, 5}, {10, 40}, 0x404040, 1);
    EXPECT_FALSE(FeedbackOverlay::Contains(&w, thin));
    // Toggle reports whether the shape is in the list afterwards, so a removal gives false, as
    // does the null widget below.
    EXPECT_FALSE(FeedbackOverlay::Toggle(&w, line));
    EXPECT_EQ(FeedbackOverlay::Shapes(&w), QList<FeedbackShape>{frame});
    FeedbackOverlay::Clear(&w);
    EXPECT_TRUE(FeedbackOverlay::Shapes(&w).isEmpty());
    EXPECT_TRUE(FeedbackOverlay::Shapes(nullptr).isEmpty());
    EXPECT_FALSE(FeedbackOverlay::Toggle(nullptr, line));
}

TEST(FeedbackOverlay, PaintsNotXorOverTheContentAndTwiceRestoresIt)
{
    Canvas w;
    w.resize(40, 30);
    const QImage original = Render(w);
    ASSERT_EQ(original, Background(w.size()));

    // A filled rect across both halves, a 2-pixel line and a frame.
    const FeedbackShape fill = FeedbackShape::MakeFilledRect(RECT{10, 2, 30, 6}, 0x404040);
    // The pen 0x0000FF is a COLORREF with red in its low byte, hence qRgb(0xFF, 0, 0) in the
    // expected image.
    const FeedbackShape line = FeedbackShape::MakeLine({0, 10}, {40, 10}, 0x0000FF, 2);
    const FeedbackShape frame = FeedbackShape::MakeRectangle(RECT{5, 15, 35, 28}, 0, 1);
    for (const FeedbackShape& s : {fill, line, frame})
        FeedbackOverlay::Toggle(&w, s);
    const QImage drawn = Render(w);

    QImage expected = Background(w.size());
    auto invert = [&](int x, int y, QRgb pen) { expected.setPixel(x, y, Inverted(expected.pixel(x, y), pen)); };
    for (int y = 2; y < 6; ++y)
        for (int x = 10; x < 30; ++x)
            invert(x, y, qRgb(0x40, 0x40, 0x40));
    for (int y = 9; y < 11; ++y)   // width 2 centred: rows 9 and 10
        for (int x = 0; x < 40; ++x)  // the end point (40) is excluded
            invert(x, y, qRgb(0xFF, 0, 0));
    // RECT leaves out its right and bottom edges, so the frame ends at column 34 and row 27. The
    // sides run from row 16 to 26 only, since inverting a corner twice would cancel it.
    for (int x = 5; x < 35; ++x) {
        invert(x, 15, 0);
        invert(x, 27, 0);
    }
    for (int y = 16; y < 27; ++y) {
        invert(5, y, 0);
        invert(34, y, 0);
    }
    EXPECT_EQ(drawn, expected);
    // Pen 0x404040 on white shows 0x404040, on black its inverse 0xBFBFBF.
    EXPECT_EQ(drawn.pixel(12, 3), qRgb(0x40, 0x40, 0x40));
    EXPECT_EQ(drawn.pixel(25, 3), qRgb(0xBF, 0xBF, 0xBF));
    // A black pen inverts.
    EXPECT_EQ(drawn.pixel(5, 20), qRgb(0, 0, 0));
    EXPECT_EQ(drawn.pixel(34, 20), qRgb(255, 255, 255));

    for (const FeedbackShape& s : {fill, line, frame})
        FeedbackOverlay::Toggle(&w, s);
    EXPECT_EQ(Render(w), original);
}

TEST(FeedbackOverlay, FocusRectInvertsEveryOtherPixelAndUndoesOnItsOwnImage)
{
    QImage image = Background(QSize(20, 10));
    const QImage original = image;
    const FeedbackShape focus = FeedbackShape::MakeFocusRect(RECT{2, 2, 18, 8});
    {
        // The painter has its own block so that it has ended before the pixels are read and before
        // a second painter opens on the image.
        QPainter p(&image);
        FeedbackOverlay::PaintShapes(p, {focus});
    }
    EXPECT_EQ(image.pixel(2, 2), qRgb(0, 0, 0));        // (x + y) even: inverted white
    EXPECT_EQ(image.pixel(3, 2), qRgb(255, 255, 255));  // odd: left alone
    EXPECT_EQ(image.pixel(5, 5), qRgb(255, 255, 255));  // inside untouched
    EXPECT_EQ(image.pixel(17, 3), qRgb(255, 255, 255)); // black half, inverted
    {
        QPainter p(&image);
        FeedbackOverlay::PaintShapes(p, {focus});
    }
    EXPECT_EQ(image, original);
}

TEST(FeedbackOverlay, TranslatedMovesEveryCoordinate)
{
    const FeedbackShape s = FeedbackShape::MakeRectangle(RECT{1, 2, 5, 6}).Translated({10, 20});
    // RECT 1,2,5,6 covers pixels 1..4 by 2..5, and QRect names its last pixel, so the offset 10,20
    // gives 11..14 by 22..25.
    EXPECT_EQ(s.rect, QRect(QPoint(11, 22), QPoint(14, 25)));
    const FeedbackShape l = FeedbackShape::MakeLine({1, 1}, {4, 1}).Translated({-1, 2});
    EXPECT_EQ(l.from, QPoint(0, 3));
    EXPECT_EQ(l.to, QPoint(3, 3));
}
