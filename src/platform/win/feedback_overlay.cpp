/*
 * Keeps a list of temporary shapes for each window and paints them by inverting what is already
 * there. Toggle adds or removes a shape and asks for a repaint; the shapes appear when the
 * window's painting calls PaintOver after its own content, which hands the list to PaintShapes.
 * Because inverting twice restores a pixel, the helpers take care to touch each pixel of a
 * straight line or frame once.
 */
#include "feedback_overlay.h"

#include <QColor>
#include <QObject>
#include <QPainter>
#include <QPen>
#include <QWidget>

namespace KXPlatform {

namespace {

// FeedbackList declares no meta-object of its own, so findChild recognises it by this name alone;
// no other direct child of a window may use it.
const char kListName[] = "kx_feedback_overlay";

// The list lives in a child object, so that it goes with its window.
class FeedbackList : public QObject {
public:
    explicit FeedbackList(QWidget* window) : QObject(window) { setObjectName(QLatin1String(kListName)); }
    QList<FeedbackShape> shapes;
};

FeedbackList* ListOf(const QWidget* window, bool create)
{
    if (!window)
        return nullptr;
    // Direct children only, so a list belonging to a child widget is not mistaken for this
    // window's.
    auto* list = window->findChild<FeedbackList*>(QLatin1String(kListName), Qt::FindDirectChildrenOnly);
    if (!list && create)
        list = new FeedbackList(const_cast<QWidget*>(window));
    return list;
}

// COLORREF keeps red in the low byte: 0x00FF8000 is red 0, green 128, blue 255.
QColor ColorOf(COLORREF c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// RECT excludes its right and bottom edges while QRect's corner points are inclusive, hence the
// -1: {0, 0, 10, 5} becomes 10 by 5 pixels.
QRect FromRect(const RECT& r) { return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1)); }

void PaintLine(QPainter& painter, const FeedbackShape& s)
{
    const QColor color = ColorOf(s.color);
    const int w = std::max(1, s.penWidth);
    const int half = w / 2;
    if (s.from.y() == s.to.y()) {
        // Axis-aligned lines are filled exactly, so every pixel is inverted once.
        if (s.from.x() == s.to.x())
            return;
        // The start pixel is drawn and the end pixel is not, in either direction: x from 2 to 6
        // fills 2 to 5, and from 6 to 2 fills 3 to 6.
        const int left = s.from.x() < s.to.x() ? s.from.x() : s.to.x() + 1;
        const int right = s.from.x() < s.to.x() ? s.to.x() - 1 : s.from.x();
        painter.fillRect(QRect(left, s.from.y() - half, right - left + 1, w), color);
    } else if (s.from.x() == s.to.x()) {
        const int top = s.from.y() < s.to.y() ? s.from.y() : s.to.y() + 1;
        const int bottom = s.from.y() < s.to.y() ? s.to.y() - 1 : s.from.y();
        painter.fillRect(QRect(s.from.x() - half, top, w, bottom - top + 1), color);
    } else {
        QPen pen(color);
        pen.setWidth(w);
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        painter.drawLine(s.from, s.to);
    }
}

void PaintFrame(QPainter& painter, const QRect& r, int w, const QColor& color)
{
    if (r.isEmpty())
        return;
    w = std::max(1, w);
    // Opposite strips would meet or overlap, and overlapping pixels would be inverted back, so the
    // whole rectangle is filled once.
    if (2 * w >= r.width() || 2 * w >= r.height()) {
        painter.fillRect(r, color);
        return;
    }
    painter.fillRect(QRect(r.left(), r.top(), r.width(), w), color);
    painter.fillRect(QRect(r.left(), r.bottom() - w + 1, r.width(), w), color);
    // The sides leave out the corners already covered by the top and bottom strips.
    painter.fillRect(QRect(r.left(), r.top() + w, w, r.height() - 2 * w), color);
    painter.fillRect(QRect(r.right() - w + 1, r.top() + w, w, r.height() - 2 * w), color);
}

void PaintFocus(QPainter& painter, const QRect& r)
{
    if (r.isEmpty())
        return;
    // Black under not-xor inverts: every other pixel of the outline, each once.
    const QColor black(0, 0, 0);
    auto dot = [&](int x, int y) {
        // Parity comes from the absolute position, so the dots don't restart at each rectangle's
        // corner.
        if (((x + y) & 1) == 0)
            painter.fillRect(QRect(x, y, 1, 1), black);
    };
    for (int x = r.left(); x <= r.right(); ++x) {
        dot(x, r.top());
        // In a one-row rectangle both edges coincide, and a second dot would cancel the first.
        if (r.bottom() != r.top())
            dot(x, r.bottom());
    }
    for (int y = r.top() + 1; y < r.bottom(); ++y) {
        dot(r.left(), y);
        if (r.right() != r.left())
            dot(r.right(), y);
    }
}

} // namespace

FeedbackShape FeedbackShape::MakeLine(QPoint from, QPoint to, COLORREF color, int penWidth)
{
    FeedbackShape s;
    s.kind = Line;
    s.from = from;
    s.to = to;
    s.color = color;
    s.penWidth = penWidth;
    return s;
}

FeedbackShape FeedbackShape::MakeRectangle(const RECT& r, COLORREF color, int penWidth)
{
    FeedbackShape s;
    s.kind = Rectangle;
    s.rect = FromRect(r);
    s.color = color;
    s.penWidth = penWidth;
    return s;
}

FeedbackShape FeedbackShape::MakeFocusRect(const RECT& r)
{
    FeedbackShape s;
    s.kind = FocusRect;
    s.rect = FromRect(r);
    return s;
}

FeedbackShape FeedbackShape::MakeFilledRect(const RECT& r, COLORREF color)
{
    FeedbackShape s;
    s.kind = FilledRect;
    s.rect = FromRect(r);
    s.color = color;
    return s;
}

FeedbackShape FeedbackShape::Translated(QPoint offset) const
{
    FeedbackShape s = *this;
    s.from += offset;
    s.to += offset;
    s.rect.translate(offset);
    return s;
}

bool FeedbackOverlay::Toggle(QWidget* window, const FeedbackShape& shape)
{
    FeedbackList* list = ListOf(window, true);
    if (!list)
        return false;
    // Removal needs a shape that compares equal to the one added.
    const qsizetype at = list->shapes.indexOf(shape);
    const bool shown = at < 0;
    if (shown)
        list->shapes.append(shape);
    else
        list->shapes.removeAt(at);
    window->update();
    return shown;
}

QList<FeedbackShape> FeedbackOverlay::Shapes(const QWidget* window)
{
    const FeedbackList* list = ListOf(window, false);
    return list ? list->shapes : QList<FeedbackShape>();
}

bool FeedbackOverlay::Contains(const QWidget* window, const FeedbackShape& shape)
{
    return Shapes(window).contains(shape);
}

void FeedbackOverlay::Clear(QWidget* window)
{
    FeedbackList* list = ListOf(window, false);
    // A null window also ends here, since ListOf returns null for it.
    if (!list || list->shapes.isEmpty())
        return;
    list->shapes.clear();
    window->update();
}

void FeedbackOverlay::PaintOver(QWidget* window, QPainter& painter)
{
    const FeedbackList* list = ListOf(window, false);
    if (list && !list->shapes.isEmpty())
        PaintShapes(painter, list->shapes);
}

void FeedbackOverlay::PaintShapes(QPainter& painter, const QList<FeedbackShape>& shapes)
{
    painter.save();
    // Drops the caller's scaling and offset; restore brings them back. The caller's clipping stays
    // in force.
    painter.resetTransform();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    // Black inverts the pixel below and white leaves it unchanged.
    painter.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    for (const FeedbackShape& s : shapes) {
        switch (s.kind) {
        case FeedbackShape::Line: PaintLine(painter, s); break;
        case FeedbackShape::Rectangle: PaintFrame(painter, s.rect, s.penWidth, ColorOf(s.color)); break;
        case FeedbackShape::FocusRect: PaintFocus(painter, s.rect); break;
        case FeedbackShape::FilledRect: painter.fillRect(s.rect, ColorOf(s.color)); break;
        }
    }
    painter.restore();
}

} // namespace KXPlatform
