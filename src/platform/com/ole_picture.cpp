/*
 * Decodes picture bytes into an object that paints itself and can write its bytes out again.
 * OleLoadPicture gathers the stream in memory and passes it to LoadPictureFromBytes, which tries
 * the installed metafile reader first and then Qt's image reader for a fixed list of formats. The
 * resulting COlePicture holds a QImage or an SVG renderer, its HIMETRIC size set at construction,
 * and the source bytes for SaveAsFile.
 */
#include "ole_picture.h"

#include "kx/com/stream.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <QtEndian>

#include <cmath>

namespace KXPlatform {

namespace {

MetafileReader& InstalledMetafileReader()
{
    // A static inside the function is built on first use, so a reader can be installed during
    // library load, whatever the order of static initialisation.
    static MetafileReader reader;
    return reader;
}

// Pictures larger than this many pixels are refused, so that a hostile header
// cannot make us allocate gigabytes.
constexpr qint64 kMaxPicturePixels = qint64(16384) * 16384;

// The system icon size: of an icon or cursor file with several entries, the
// picture shows the entry of this size.
constexpr int kSystemIconSize = 32;
constexpr qsizetype kIconDirectorySize = 6;
constexpr qsizetype kIconEntrySize = 16;

// The index of the directory entry of the system icon size (the deepest
// colours among several); -1 when the file has none.
int SystemSizeIconEntry(const QByteArray& bytes)
{
    if (bytes.size() < kIconDirectorySize)
        return -1;
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const int count = qFromLittleEndian<quint16>(data + 4);
    // Starting at -1 lets an entry that states 0 bits still be chosen. Among equal entries the
    // first one stays.
    int best = -1, bestBits = -1;
    for (int i = 0; i < count; ++i) {
        const qsizetype at = kIconDirectorySize + qsizetype(i) * kIconEntrySize;
        // A directory cut short ends the search, and the best entry found so far still counts.
        if (at + kIconEntrySize > bytes.size())
            break;
        // The size fields are single bytes, in which 0 means 256.
        const int width = data[at] ? data[at] : 256, height = data[at + 1] ? data[at + 1] : 256;
        const int bits = qFromLittleEndian<quint16>(data + at + 6);
        if (width == kSystemIconSize && height == kSystemIconSize && bits > bestBits) {
            best = i;
            bestBits = bits;
        }
    }
    return best;
}

} // namespace

// 32 pixels become 847 HIMETRIC and 847 turns back into 32. The other direction loses detail,
// since a pixel is about 26.5 units: 10 HIMETRIC round to 0 pixels.
LONG PixelsToHimetric(LONG pixels) { return static_cast<LONG>(std::lround(pixels * 2540.0 / 96.0)); }
LONG HimetricToPixels(LONG himetric) { return static_cast<LONG>(std::lround(himetric * 96.0 / 2540.0)); }

COlePicture::~COlePicture() = default;

COlePicture::COlePicture(QImage image, QByteArray source, SHORT type)
    : m_type(type), m_image(std::move(image)), m_source(std::move(source))
{
    // Read from the member, because the parameter has been moved from by now. A null image gives a
    // size of 0.
    m_width = PixelsToHimetric(m_image.width());
    m_height = PixelsToHimetric(m_image.height());
}

// The renderer is built from m_svgData, which works because the class declares m_svgData before
// m_svg; members are initialised in declaration order.
COlePicture::COlePicture(QByteArray svg, QByteArray source, SHORT type, LONG widthHimetric, LONG heightHimetric)
    : m_type(type), m_svgData(std::move(svg)), m_svg(std::make_unique<QSvgRenderer>(m_svgData)),
      m_source(std::move(source)), m_width(widthHimetric), m_height(heightHimetric)
{
}

HRESULT COlePicture::get_Handle(OLE_HANDLE* handle)
{
    if (!handle)
        return E_POINTER;
    // The handle is the address of the renderer or image inside this object, not a GDI handle. It
    // stays valid only while the picture lives.
    if (m_type == PICTYPE_METAFILE || m_type == PICTYPE_ENHMETAFILE)
        *handle = reinterpret_cast<OLE_HANDLE>(m_svg.get());
    else if (m_type == PICTYPE_NONE)
        *handle = 0;
    else
        *handle = reinterpret_cast<OLE_HANDLE>(&m_image);
    return S_OK;
}

HRESULT COlePicture::get_Type(SHORT* type)
{
    if (!type)
        return E_POINTER;
    *type = m_type;
    return S_OK;
}

HRESULT COlePicture::get_Width(OLE_XSIZE_HIMETRIC* width)
{
    if (!width)
        return E_POINTER;
    *width = m_width;
    return S_OK;
}

HRESULT COlePicture::get_Height(OLE_YSIZE_HIMETRIC* height)
{
    if (!height)
        return E_POINTER;
    *height = m_height;
    return S_OK;
}

HRESULT COlePicture::SaveAsFile(IStream* stream, BOOL, LONG* size)
{
    if (!stream)
        return E_POINTER;
    // A loaded picture is written byte for byte in its original format. PNG serves images that
    // came without source bytes, as from CreatePictureFromImage.
    QByteArray bytes = m_source;
    if (bytes.isEmpty() && !m_image.isNull()) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        m_image.save(&buffer, "PNG");
    }
    ULONG written = 0;
    const HRESULT hr = stream->Write(bytes.constData(), static_cast<ULONG>(bytes.size()), &written);
    if (size)
        *size = static_cast<LONG>(written);
    return hr;
}

void COlePicture::Paint(QPainter& painter, const QRectF& target) const
{
    // Both branches scale the whole picture to target. A picture with neither a valid SVG nor an
    // image draws nothing.
    if (m_svg && m_svg->isValid()) {
        m_svg->render(&painter, target);
    } else if (!m_image.isNull()) {
        painter.drawImage(target, m_image);
    }
}

void SetMetafileReader(MetafileReader reader) { InstalledMetafileReader() = std::move(reader); }

ComPtr<COlePicture> LoadPictureFromBytes(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return {};
    if (const auto& reader = InstalledMetafileReader()) {
        if (auto picture = reader(bytes))
            return picture;
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader imageReader(&buffer);
    imageReader.setDecideFormatFromContent(true);
    // The format comes from the content, as the bytes carry no file name. Anything outside the
    // list is refused even if an installed Qt plugin could read it.
    const QByteArray format = imageReader.format().toLower();
    static const QList<QByteArray> kAccepted = {"bmp", "jpeg", "jpg", "gif", "png", "ico", "cur", "tiff", "tif"};
    if (!kAccepted.contains(format))
        return {};
    const bool icon = format == "ico" || format == "cur";
    // As the platform's loader: the pixels as stored, whatever orientation
    // the file's EXIF data asks for; the size from the pixels at screen
    // resolution, whatever resolution the file gives.
    imageReader.setAutoTransform(false);
    if (icon) {
        // Without an entry of that size, the first one.
        if (const int entry = SystemSizeIconEntry(bytes); entry > 0)
            imageReader.jumpToImage(entry);
    }
    const QSize size = imageReader.size();
    // Checked before read() allocates the pixels. The product is taken in 64 bits, since 65536 by
    // 65536 would overflow an int.
    if (size.isValid() && qint64(size.width()) * size.height() > kMaxPicturePixels)
        return {};
    QImage image = imageReader.read();
    if (image.isNull())
        return {};
    const SHORT type = icon ? PICTYPE_ICON : PICTYPE_BITMAP;
    return ComPtr<COlePicture>(new COlePicture(std::move(image), bytes, type));
}

ComPtr<IPicture> CreatePictureFromImage(const QImage& image)
{
    return ComPtr<IPicture>(new COlePicture(image, QByteArray(), PICTYPE_BITMAP));
}

} // namespace KXPlatform

HRESULT OleLoadPicture(IStream* stream, LONG size, BOOL, REFIID riid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (!stream)
        return E_POINTER;
    QByteArray bytes;
    // A positive size is the most that is read, and a short read trims the buffer to what arrived.
    // Zero or less means reading until the stream gives no more.
    if (size > 0) {
        bytes.resize(size);
        ULONG got = 0;
        stream->Read(bytes.data(), static_cast<ULONG>(size), &got);
        bytes.resize(got);
    } else {
        char buf[8192];
        ULONG got = 0;
        while (SUCCEEDED(stream->Read(buf, sizeof buf, &got)) && got > 0)
            bytes.append(buf, got);
    }
    // An empty stream ends here too: no bytes make no picture.
    auto picture = KXPlatform::LoadPictureFromBytes(bytes);
    if (!picture)
        return CTL_E_INVALIDPICTURE;
    return picture->QueryInterface(riid, out);
}
