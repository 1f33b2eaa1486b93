// Feeds arbitrary bytes to the picture loader (BMP, PNG, GIF, ICO, TIFF and
// JPEG readers, metafiles first) through OleLoadPicture, paints what loads,
// saves it and loads the saved bytes again to the same picture.
#include "fuzz_support.h"
#include "platform/com/memory_stream.h"
#include "platform/com/ole_picture.h"

#include <QImage>
#include <QPainter>

#include <cstddef>
#include <cstdint>

using KXPlatform::CMemoryStream;
using KXPlatform::COlePicture;

namespace {

// Loads the same bytes directly, through OleLoadPicture with their length, and again with length
// 0, and requires all three to agree on whether they form a picture. The direct object then
// supplies pixels and painting, and the COM interface supplies measurements and saving. Finally
// the saved bytes pass through Load once more, and the two sets of readings from Describe are
// compared.
ComPtr<IPicture> Load(const QByteArray& bytes, LONG size)
{
    ComPtr<CMemoryStream> stream(new CMemoryStream(bytes));
    IPicture* raw = nullptr;
    const HRESULT hr = OleLoadPicture(stream.Get(), size, FALSE, IPicture::kIID, reinterpret_cast<void**>(&raw));
    // Catches both mismatches: success without a picture, and failure that still hands one out.
    KXFuzz::Check(SUCCEEDED(hr) == (raw != nullptr), "OleLoadPicture result and picture agree");
    KXFuzz::Check(SUCCEEDED(hr) || hr == CTL_E_INVALIDPICTURE, "a refused picture is CTL_E_INVALIDPICTURE");
    ComPtr<IPicture> picture;
    // Attach takes over the reference OleLoadPicture returned without adding another, so the
    // picture is released once.
    picture.Attach(raw);
    return picture;
}

// The handle is only asked for, not returned, as its value plays no part in the comparison.
void Describe(IPicture* picture, SHORT* type, OLE_XSIZE_HIMETRIC* width, OLE_YSIZE_HIMETRIC* height)
{
    KXFuzz::Check(SUCCEEDED(picture->get_Type(type)), "get_Type");
    KXFuzz::Check(SUCCEEDED(picture->get_Width(width)), "get_Width");
    KXFuzz::Check(SUCCEEDED(picture->get_Height(height)), "get_Height");
    OLE_HANDLE handle = 0;
    KXFuzz::Check(SUCCEEDED(picture->get_Handle(&handle)), "get_Handle");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    KXFuzz::EnsureApplication();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const ComPtr<COlePicture> direct = KXPlatform::LoadPictureFromBytes(bytes);
    const ComPtr<IPicture> picture = Load(bytes, static_cast<LONG>(size));
    KXFuzz::Check(bool(direct) == bool(picture), "both loaders agree");
    // A stream of unknown length is read to its end.
    KXFuzz::Check(bool(Load(bytes, 0)) == bool(picture), "unknown-length stream loads the same");
    // The loaders agreed above, so direct is not null past this point either.
    if (!picture)
        return 0;

    SHORT type = 0;
    OLE_XSIZE_HIMETRIC width = 0;
    OLE_YSIZE_HIMETRIC height = 0;
    Describe(picture.Get(), &type, &width, &height);
    KXFuzz::Check(type == direct->Type(), "same type");
    // Other types, such as metafiles, are not measured against a pixel image.
    if (type == PICTYPE_BITMAP || type == PICTYPE_ICON) {
        KXFuzz::Check(!direct->Image().isNull(), "a bitmap picture has pixels");
        KXFuzz::Check(width == KXPlatform::PixelsToHimetric(direct->Image().width()), "width from the pixels");
        KXFuzz::Check(height == KXPlatform::PixelsToHimetric(direct->Image().height()), "height from the pixels");
    }

    QImage canvas(48, 48, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    {
        // The inner scope ends painting before the save. The target leaves a margin of 2 pixels on
        // each side of the 48-pixel canvas.
        QPainter painter(&canvas);
        direct->Paint(painter, QRectF(2, 2, 44, 44));
    }

    ComPtr<CMemoryStream> saved(new CMemoryStream());
    LONG written = 0;
    KXFuzz::Check(SUCCEEDED(picture->SaveAsFile(saved.Get(), TRUE, &written)), "SaveAsFile");
    KXFuzz::Check(written == saved->Data().size(), "SaveAsFile counts what it writes");
    // The comparison covers the whole input, so bytes after the end of the image data must be kept
    // too.
    KXFuzz::Check(saved->Data() == bytes, "a loaded picture saves the bytes it was loaded from");
    const ComPtr<IPicture> again = Load(saved->Data(), written);
    KXFuzz::Check(bool(again), "saved bytes load again");
    SHORT type2 = 0;
    OLE_XSIZE_HIMETRIC width2 = 0;
    OLE_YSIZE_HIMETRIC height2 = 0;
    Describe(again.Get(), &type2, &width2, &height2);
    KXFuzz::Check(type2 == type && width2 == width && height2 == height, "reloaded picture is the same");
    return 0;
}
