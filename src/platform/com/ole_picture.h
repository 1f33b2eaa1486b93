#pragma once
// The OLE picture object: a bitmap (QImage) or a vector picture (SVG made of a
// metafile), with its size in HIMETRIC and the bytes it was loaded from.
#include "kx/com/comptr.h"
#include "kx/com/picture.h"

#include <QByteArray>
#include <QImage>

#include <functional>
#include <memory>

class QSvgRenderer;
class QPainter;
class QRectF;

namespace KXPlatform {

class COlePicture final : public ComObjectImpl<IPicture> {
public:
    COlePicture() = default;
    ~COlePicture() override;
    // A bitmap picture; size from the pixels at 96 dpi unless given.
    COlePicture(QImage image, QByteArray source, SHORT type = PICTYPE_BITMAP);
    // A vector picture: the SVG made of a metafile, its size from the metafile header.
    COlePicture(QByteArray svg, QByteArray source, SHORT type, LONG widthHimetric, LONG heightHimetric);

    HRESULT get_Handle(OLE_HANDLE* handle) override;
    HRESULT get_Type(SHORT* type) override;
    HRESULT get_Width(OLE_XSIZE_HIMETRIC* width) override;
    HRESULT get_Height(OLE_YSIZE_HIMETRIC* height) override;
    HRESULT Render(HDC dc, LONG x, LONG y, LONG cx, LONG cy, OLE_XPOS_HIMETRIC xSrc, OLE_YPOS_HIMETRIC ySrc,
                   OLE_XSIZE_HIMETRIC cxSrc, OLE_YSIZE_HIMETRIC cySrc, const RECT* bounds) override;
    HRESULT SaveAsFile(IStream* stream, BOOL saveMemCopy, LONG* size) override;

    SHORT Type() const { return m_type; }
    const QImage& Image() const { return m_image; }
    QSvgRenderer* Svg() const { return m_svg.get(); }
    const QByteArray& SvgData() const { return m_svgData; }
    const QByteArray& Source() const { return m_source; }
    LONG WidthHimetric() const { return m_width; }
    LONG HeightHimetric() const { return m_height; }

    // Paints the whole picture into target on painter.
    void Paint(QPainter& painter, const QRectF& target) const;

private:
    SHORT m_type = PICTYPE_NONE;
    QImage m_image;
    QByteArray m_svgData;
    std::unique_ptr<QSvgRenderer> m_svg;
    QByteArray m_source;
    LONG m_width = 0;
    LONG m_height = 0;
};

// Pixels at 96 dpi to HIMETRIC (0.01 mm) and back.
LONG PixelsToHimetric(LONG pixels);
LONG HimetricToPixels(LONG himetric);

// Metafile readers: given the bytes, make a picture or return null. Installed
// by the metafile stand-in; OleLoadPicture tries them before the image readers.
using MetafileReader = std::function<ComPtr<COlePicture>(const QByteArray&)>;
void SetMetafileReader(MetafileReader reader);

// Loads a picture from bytes; null when no reader understands them.
ComPtr<COlePicture> LoadPictureFromBytes(const QByteArray& bytes);
ComPtr<IPicture> CreatePictureFromImage(const QImage& image);

} // namespace KXPlatform
