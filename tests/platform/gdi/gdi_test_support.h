#pragma once
// Shared helpers of the GDI tests: white images and colour checks.
#include "platform/gdi/gdi.h"

#include <QImage>

namespace KXGdiTest {

inline QImage WhiteImage(int w = 100, int h = 100)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

inline COLORREF At(const QImage& image, int x, int y)
{
    const QRgb p = image.pixel(x, y);
    return KXPlatform::RGB(BYTE(qRed(p)), BYTE(qGreen(p)), BYTE(qBlue(p)));
}

// The bounding box of the pixels that differ from white.
inline QRect InkBox(const QImage& image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                box |= QRect(x, y, 1, 1);
    return box;
}

inline KXPlatform::HFONT KnownFont(int height, int escapement = 0)
{
    KXPlatform::LOGFONTW lf;
    lf.lfHeight = height;
    lf.lfEscapement = escapement;
    lf.lfOrientation = escapement;
    KXPlatform::SetFaceName(lf, QStringLiteral("WenQuanYi Micro Hei"));
    return KXPlatform::CreateFontIndirect(&lf);
}

} // namespace KXGdiTest
