#pragma once
// Exclusive-or feedback: rubber bands, tracking frames and ruler marks that
// drawing twice erases. Each window keeps its list of shapes; drawing a shape
// that is in the list removes it, drawing one that is not adds it, and the
// window paints the list with the not-xor mix mode at the end of its paint.
#include "kx/com/types.h"

#include <QList>
#include <QPoint>
#include <QRect>

class QPainter;
class QWidget;

namespace KXPlatform {

struct FeedbackShape {
    enum Kind {
        Line,        // from .. to, the end point excluded, pen width wide
        Rectangle,   // outline inside rect, pen width wide
        FocusRect,   // dotted outline inside rect: every other pixel inverted
        FilledRect,  // the whole rect
    };
    Kind kind = Line;
    QPoint from;
    QPoint to;
    QRect rect;
    COLORREF color = 0;  // 0x00BBGGRR; black inverts
    int penWidth = 1;

    static FeedbackShape MakeLine(QPoint from, QPoint to, COLORREF color = 0, int penWidth = 1);
    // rect from a RECT-style left, top, right, bottom (right and bottom excluded).
    static FeedbackShape MakeRectangle(const RECT& r, COLORREF color = 0, int penWidth = 1);
    static FeedbackShape MakeFocusRect(const RECT& r);
    static FeedbackShape MakeFilledRect(const RECT& r, COLORREF color = 0);

    FeedbackShape Translated(QPoint offset) const;
    friend bool operator==(const FeedbackShape&, const FeedbackShape&) = default;
};

class FeedbackOverlay {
public:
    // Adds the shape when it is not in the window's list, else removes it;
    // the window repaints. Returns true when the shape is now shown.
    static bool Toggle(QWidget* window, const FeedbackShape& shape);
    static QList<FeedbackShape> Shapes(const QWidget* window);
    static bool Contains(const QWidget* window, const FeedbackShape& shape);
    // Drops every shape of the window (it repaints).
    static void Clear(QWidget* window);

    // The window's paint event calls this last.
    static void PaintOver(QWidget* window, QPainter& painter);
    // Paints shapes with the not-xor mix mode onto any raster painter.
    static void PaintShapes(QPainter& painter, const QList<FeedbackShape>& shapes);
};

} // namespace KXPlatform
