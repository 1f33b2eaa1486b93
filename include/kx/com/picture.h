#pragma once
// The OLE picture object: a bitmap or vector picture with its size in HIMETRIC.
#include "stream.h"

struct HDC__;
using HDC = HDC__*;

constexpr SHORT PICTYPE_UNINITIALIZED = -1;
constexpr SHORT PICTYPE_NONE = 0;
constexpr SHORT PICTYPE_BITMAP = 1;
constexpr SHORT PICTYPE_METAFILE = 2;
constexpr SHORT PICTYPE_ICON = 3;
constexpr SHORT PICTYPE_ENHMETAFILE = 4;

struct IPicture : IUnknown {
    KX_DECLARE_IID(0x7BF80980, 0xBF32, 0x101A, 0x8B, 0xBB, 0x00, 0xAA, 0x00, 0x30, 0x0C, 0xAB);
    // For bitmaps and icons the handle is a QImage*; for metafiles a QSvgRenderer*.
    virtual HRESULT get_Handle(OLE_HANDLE* handle) = 0;
    virtual HRESULT get_Type(SHORT* type) = 0;
    virtual HRESULT get_Width(OLE_XSIZE_HIMETRIC* width) = 0;
    virtual HRESULT get_Height(OLE_YSIZE_HIMETRIC* height) = 0;
    // Draws the source rectangle (HIMETRIC, origin bottom-left as the platform
    // gives it) into the destination rectangle of the device context.
    virtual HRESULT Render(HDC dc, LONG x, LONG y, LONG cx, LONG cy, OLE_XPOS_HIMETRIC xSrc,
                           OLE_YPOS_HIMETRIC ySrc, OLE_XSIZE_HIMETRIC cxSrc, OLE_YSIZE_HIMETRIC cySrc,
                           const RECT* bounds) = 0;
    // Writes the original bytes the picture was loaded from (or a PNG of it).
    virtual HRESULT SaveAsFile(IStream* stream, BOOL saveMemCopy, LONG* size) = 0;

protected:
    ~IPicture() = default;
};
constexpr IID IID_IPicture = IPicture::kIID;

// Loads BMP, JPEG, GIF, PNG, ICO, TIFF (and metafiles where a reader is
// installed) from size bytes of the stream (0: to its end).
HRESULT OleLoadPicture(IStream* stream, LONG size, BOOL runMode, REFIID riid, void** out);
