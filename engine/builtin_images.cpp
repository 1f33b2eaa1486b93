/*
 * Draws five small 16 by 16 marks and hands them out as bitmaps by negative index. A request is
 * checked against the range and turned into a slot; an empty slot is painted with QPainter,
 * converted to a bitmap and kept, so later requests get the same handle. The slots sit in a
 * function-local static whose destructor deletes the bitmaps, so callers must not delete them.
 */
#include "engine/builtin_images.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <array>

namespace KXEngine {
namespace {

constexpr int kSide = 16;

QImage DrawImage(int which)
{
    QImage image(kSide, kSide, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Only the round marks are smoothed; the boxes and strokes keep hard pixel edges.
    painter.setRenderHint(QPainter::Antialiasing, which >= 3 && which <= 4);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    switch (which) {
    case 1: // ticked check box
    case 2: // empty check box
        // With a one pixel pen a 13 wide rectangle at 1 covers pixels 1 to 14, leaving a white
        // margin of one pixel on each side.
        painter.drawRect(1, 1, kSide - 3, kSide - 3);
        if (which == 1) {
            painter.setPen(QPen(Qt::black, 2));
            painter.drawPolyline(std::array<QPoint, 3>{QPoint(4, 8), QPoint(7, 11), QPoint(12, 4)}.data(), 3);
        }
        break;
    case 3: // set option button
    case 4: // clear option button
        painter.drawEllipse(QRectF(1.5, 1.5, kSide - 3, kSide - 3));
        if (which == 3) {
            painter.setBrush(Qt::black);
            // The dot spans 5 to 11, which centres it on 8 like the ring around it.
            painter.drawEllipse(QRectF(5, 5, kSide - 10, kSide - 10));
        }
        break;
    case 5: // crossed box
        painter.drawRect(1, 1, kSide - 3, kSide - 3);
        painter.setPen(QPen(Qt::black, 2));
        painter.drawLine(4, 4, kSide - 5, kSide - 5);
        painter.drawLine(kSide - 5, 4, 4, kSide - 5);
        break;
    default:
        break;
    }
    return image;
}

// The bitmaps live until the process ends.
struct BuiltInBitmaps {
    std::array<KXPlatform::HBITMAP, kBuiltInImageCount> bitmaps{};
    ~BuiltInBitmaps()
    {
        // Slots that were not asked for are still null and are skipped.
        for (KXPlatform::HBITMAP bitmap : bitmaps)
            if (bitmap)
                KXPlatform::DeleteObject(KXPlatform::ToGdiObj(bitmap));
    }
};

} // namespace

KXPlatform::HBITMAP BuiltInImage(long index)
{
    // Checked before the sign is turned, so -index below is always between 1 and 5.
    if (index > -1 || index < -kBuiltInImageCount)
        return nullptr;
    static BuiltInBitmaps images;
    // Index -3 uses slot 2 and drawing 3. The slot is taken by reference so that the new bitmap is
    // stored in it.
    KXPlatform::HBITMAP& bitmap = images.bitmaps[size_t(-index - 1)];
    if (bitmap == nullptr)
        bitmap = KXPlatform::CreateBitmapFromImage(DrawImage(int(-index)));
    return bitmap;
}

} // namespace KXEngine
