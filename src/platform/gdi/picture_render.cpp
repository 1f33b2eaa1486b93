// Drawing an OLE picture into a device context.
#include "gdi_internal.h"
#include "platform/com/ole_picture.h"

#include <QSvgRenderer>

#include <cmath>

namespace KXPlatform {

// The source rectangle is in HIMETRIC with the origin at the picture's bottom-left:
// (xSrc, ySrc) is a corner and (cxSrc, cySrc) runs from it, so a negative cySrc
// runs down the picture and draws it upright, a positive one draws it upside down.
HRESULT COlePicture::Render(HDC dc, LONG x, LONG y, LONG cx, LONG cy, OLE_XPOS_HIMETRIC xSrc, OLE_YPOS_HIMETRIC ySrc,
                            OLE_XSIZE_HIMETRIC cxSrc, OLE_YSIZE_HIMETRIC cySrc, const RECT* bounds)
{
    (void)bounds;  // the position inside a metafile: the painter context already carries it
    if (!dc)
        return E_INVALIDARG;
    if (cx == 0 || cy == 0 || cxSrc == 0 || cySrc == 0)
        return E_INVALIDARG;
    if (m_type == PICTYPE_NONE || m_type == PICTYPE_UNINITIALIZED)
        return S_OK;
    if (m_width <= 0 || m_height <= 0)
        return E_FAIL;
    if (!dc->HasSurface())
        return S_OK;

    // Source rectangle in top-down HIMETRIC, remembering the directions.
    const double sx0 = xSrc, sx1 = double(xSrc) + cxSrc;
    const double sy0 = double(m_height) - ySrc, sy1 = double(m_height) - (double(ySrc) + cySrc);
    const bool flipX = sx1 < sx0, flipY = sy1 < sy0;
    const QRectF source = QRectF(QPointF(std::min(sx0, sx1), std::min(sy0, sy1)),
                                 QPointF(std::max(sx0, sx1), std::max(sy0, sy1)));

    // Destination in device coordinates, with its own directions.
    const QPointF d0 = dc->ToDeviceF(x, y), d1 = dc->ToDeviceF(double(x) + cx, double(y) + cy);
    const bool mirrorX = (d1.x() < d0.x()) != flipX, mirrorY = (d1.y() < d0.y()) != flipY;
    const QRectF target(QPointF(std::min(d0.x(), d1.x()), std::min(d0.y(), d1.y())),
                        QPointF(std::max(d0.x(), d1.x()), std::max(d0.y(), d1.y())));
    QPainter* p = dc->Painter();
    if (!p)
        return E_FAIL;
    p->save();
    p->setRenderHint(QPainter::SmoothPixmapTransform, true);
    p->setRenderHint(QPainter::Antialiasing, true);
    // Map the unit square of the source part onto the target, mirrored as asked.
    QTransform t;
    t.translate(mirrorX ? target.right() : target.left(), mirrorY ? target.bottom() : target.top());
    t.scale(mirrorX ? -target.width() : target.width(), mirrorY ? -target.height() : target.height());
    p->setClipRect(target.toAlignedRect(), p->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    p->setTransform(t, true);
    const double fx = 1.0 / source.width(), fy = 1.0 / source.height();
    // The whole picture in unit-square coordinates of the source part.
    const QRectF whole(-source.left() * fx, -source.top() * fy, m_width * fx, m_height * fy);
    if (m_svg && m_svg->isValid()) {
        m_svg->render(p, whole);
    } else if (!m_image.isNull()) {
        const double px = m_image.width() / double(m_width), py = m_image.height() / double(m_height);
        const QRectF pixels(source.left() * px, source.top() * py, source.width() * px, source.height() * py);
        p->drawImage(QRectF(0, 0, 1, 1), m_image, pixels);
    }
    p->restore();
    return S_OK;
}

} // namespace KXPlatform
