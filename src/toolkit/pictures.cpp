#include "toolkit/pictures.h"

#include "platform/gdi/gdi.h"
#include "toolkit/draw_device_hooks.h"
#include "toolkit/module_state.h"
#include "toolkit/rich_text.h"

#include <QFile>

#include <algorithm>
#include <cstdint>

namespace KXReuse {

using namespace KXPlatform;

namespace {

// Resolution of the measuring context, or of the screen before the module loads.
int MeasuringDpi(int index)
{
    const int dpi = GetDeviceCaps(CModuleState::Instance().MeasuringDC(), index);
    return dpi > 0 ? dpi : ScreenDpi();
}

// Where a picture lands in the rectangle and which part of it is drawn. The
// source part is in the picture's own units (HIMETRIC for pictures, pixels for
// bitmaps), counted from its top-left corner.
struct Placement {
    RECT dest{};
    LONG srcX = 0;
    LONG srcY = 0;
    LONG srcWidth = 0;
    LONG srcHeight = 0;
};

// w x h is the picture's pixel size, fullWidth x fullHeight its extent in source
// units. Bitmaps keep their top-left part in Clip whatever the alignment.
Placement PlacePicture(int alignment, int sizeMode, const RECT& r, int w, int h, LONG fullWidth, LONG fullHeight,
                       bool clipFromTopLeft)
{
    const int W = r.right - r.left;
    const int H = r.bottom - r.top;
    Placement p;
    p.srcWidth = fullWidth;
    p.srcHeight = fullHeight;
    int dw = W;
    int dh = H;
    if (sizeMode == kPictureSizeEnsureFullView && W >= w && H >= h) {
        dw = w;
        dh = h;
    } else if (sizeMode == kPictureSizeClip) {
        dw = std::min(w, W);
        dh = std::min(h, H);
        if (w > W)
            p.srcWidth = clipFromTopLeft ? W : MulDiv(fullWidth, W, w);
        if (h > H)
            p.srcHeight = clipFromTopLeft ? H : MulDiv(fullHeight, H, h);
    } else if (sizeMode != kPictureSizeStretch) {
        // Zoom, and EnsureFullView when the picture does not fit.
        if (int64_t(W) * h < int64_t(H) * w) {
            dw = W;
            dh = MulDiv(h, W, w);
        } else {
            dw = MulDiv(w, H, h);
            dh = H;
        }
    }
    const LONG cutX = fullWidth - p.srcWidth;
    const LONG cutY = fullHeight - p.srcHeight;
    LONG x = r.right - dw;
    LONG y = r.bottom - dh;
    switch (alignment) {
    case kPictureAlignTopLeft:
        x = r.left;
        y = r.top;
        break;
    case kPictureAlignTopRight:
        y = r.top;
        p.srcX = cutX;
        break;
    case kPictureAlignCenter:
        x = (r.left + r.right - dw) / 2;
        y = (r.top + r.bottom - dh) / 2;
        p.srcX = cutX / 2;
        p.srcY = cutY / 2;
        break;
    case kPictureAlignBottomLeft:
        x = r.left;
        p.srcY = cutY;
        break;
    default:
        p.srcX = cutX;
        p.srcY = cutY;
        break;
    }
    if (clipFromTopLeft) {
        p.srcX = 0;
        p.srcY = 0;
    }
    p.dest = RECT{x, y, x + dw, y + dh};
    return p;
}

bool Covers(const RECT& dest, const RECT& r)
{
    return dest.left <= r.left && dest.top <= r.top && dest.right >= r.right && dest.bottom >= r.bottom;
}

void FillWithColor(HDC dc, const RECT& r, COLORREF color)
{
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

// A device-coordinate region of a logical rectangle.
HRGN DeviceRegion(HDC dc, const RECT& r)
{
    POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
    LPtoDP(dc, corners, 2);
    return CreateRectRgn(std::min(corners[0].x, corners[1].x), std::min(corners[0].y, corners[1].y),
                         std::max(corners[0].x, corners[1].x), std::max(corners[0].y, corners[1].y));
}

// Paints r with the colour outside dest only; the context's own clip region
// still applies, and is selected again afterwards.
void FillAround(HDC dc, const RECT& r, const RECT& dest, COLORREF color)
{
    HRGN saved = CreateRectRgn(0, 0, 0, 0);
    const int hadClip = GetClipRgn(dc, saved);
    HRGN around = DeviceRegion(dc, r);
    HRGN covered = DeviceRegion(dc, dest);
    CombineRgn(around, around, covered, RGN_DIFF);
    ExtSelectClipRgn(dc, around, hadClip == 1 ? RGN_AND : RGN_COPY);
    FillWithColor(dc, r, color);
    SelectClipRgn(dc, hadClip == 1 ? saved : nullptr);
    DeleteObject(covered);
    DeleteObject(around);
    DeleteObject(saved);
}

// The masked copy of a part of a bitmap, keyed on its top-left pixel.
BOOL TransparentBlitBitmapPart(HDC dc, int x, int y, int width, int height, HBITMAP bitmap, int xSrc, int ySrc,
                               int widthSrc, int heightSrc)
{
    if (!dc || !bitmap)
        return FALSE;
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ previous = SelectObject(memory, ToGdiObj(bitmap));
    BOOL done = FALSE;
    if (previous) {
        const COLORREF key = GetPixel(memory, 0, 0);
        if (key != CLR_INVALID)
            done = TransparentBlit(dc, x, y, width, height, memory, xSrc, ySrc, widthSrc, heightSrc, key);
        SelectObject(memory, previous);
    }
    DeleteDC(memory);
    return done;
}

// Renders the source part into a white memory bitmap of the destination size
// and ANDs it onto the context.
void RenderOffscreen(IPicture* picture, HDC dc, const Placement& p, LONG pictureHeight, const RECT* bounds)
{
    const int dw = p.dest.right - p.dest.left;
    const int dh = p.dest.bottom - p.dest.top;
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, dw, dh);
    if (memory && bitmap) {
        HBITMAP previous = SelectObject(memory, bitmap);
        PatBlt(memory, 0, 0, dw, dh, WHITENESS);
        picture->Render(memory, 0, 0, dw, dh, p.srcX, pictureHeight - p.srcY, p.srcWidth, -p.srcHeight, bounds);
        BitBlt(dc, p.dest.left, p.dest.top, dw, dh, memory, 0, 0, SRCAND);
        SelectObject(memory, previous);
    }
    if (bitmap)
        DeleteObject(bitmap);
    if (memory)
        DeleteDC(memory);
}

} // namespace

LONG HimetricToDevicePixels(LONG himetric, int dpi)
{
    return static_cast<LONG>(double(dpi) * himetric / 2540.0 + 0.5);
}

HRESULT LoadPictureFromStream(IPicture** picture, IStream* stream)
{
    if (!picture)
        return E_POINTER;
    *picture = nullptr;
    if (!stream)
        return S_OK;
    return OleLoadPicture(stream, 0, FALSE, IID_IPicture, reinterpret_cast<void**>(picture));
}

HRESULT LoadPictureFromMemory(IPicture** picture, const void* data, size_t size)
{
    if (!picture)
        return E_POINTER;
    *picture = nullptr;
    if (!data && size)
        return E_POINTER;
    if (size > size_t(INT32_MAX))
        return E_INVALIDARG;
    ComPtr<IStream> stream;
    const QByteArray block =
        data ? QByteArray::fromRawData(static_cast<const char*>(data), static_cast<qsizetype>(size)) : QByteArray();
    const HRESULT made = CreateStreamOnHGlobal(block, stream.ReleaseAndGetAddressOf());
    if (FAILED(made))
        return made;
    return LoadPictureFromStream(picture, stream.Get());
}

bool LoadPictureFromFile(IPicture** picture, const QString& fileName)
{
    if (!picture)
        return false;
    *picture = nullptr;
    QFile file(fileName);
    if (fileName.isEmpty() || !file.open(QIODevice::ReadOnly) || file.size() > kMaxPictureFileBytes)
        return false;
    const QByteArray bytes = file.read(kMaxPictureFileBytes + 1);
    if (file.error() != QFileDevice::NoError || bytes.isEmpty() || bytes.size() > kMaxPictureFileBytes)
        return false;
    ComPtr<IPicture> loaded;
    if (FAILED(LoadPictureFromMemory(loaded.ReleaseAndGetAddressOf(), bytes.constData(), size_t(bytes.size())))
        || !loaded)
        return false;
    *picture = loaded.Detach();
    return true;
}

IPicture* GetHolderPicture(PictureHolder* holder)
{
    if (!holder)
        return nullptr;
    if (!holder->picture && !holder->data.isNull())
        LoadPictureFromMemory(holder->picture.ReleaseAndGetAddressOf(), holder->data.constData(),
                              size_t(holder->data.size()));
    return holder->picture.Get();
}

void DrawPictureInRect(IPicture* picture, int alignment, int sizeMode, HDC dc, const RECT* rect, COLORREF backColor,
                       int backStyle, bool offscreen, const RECT* bounds)
{
    if (!dc || !rect)
        return;
    const RECT r = *rect;
    LONG himWidth = 0, himHeight = 0;
    if (picture) {
        picture->get_Width(&himWidth);
        picture->get_Height(&himHeight);
    }
    const int w = HimetricToDevicePixels(himWidth, MeasuringDpi(LOGPIXELSX));
    const int h = HimetricToDevicePixels(himHeight, MeasuringDpi(LOGPIXELSY));
    // A picture of no size has nothing to draw and would divide by zero below.
    if (!picture || w <= 0 || h <= 0 || himWidth <= 0 || himHeight <= 0) {
        if (backStyle == kPictureBackOpaque)
            FillWithColor(dc, r, backColor);
        return;
    }
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    const Placement p = PlacePicture(alignment, sizeMode, r, w, h, himWidth, himHeight, false);
    if (backStyle == kPictureBackOpaque && !Covers(p.dest, r)) {
        if (bounds)
            FillWithColor(dc, r, backColor);
        else
            FillAround(dc, r, p.dest, backColor);
    }
    const int dw = p.dest.right - p.dest.left;
    const int dh = p.dest.bottom - p.dest.top;
    if (dw <= 0 || dh <= 0 || p.srcWidth <= 0 || p.srcHeight <= 0)
        return;
    // The source y counts from the picture's bottom edge; Render is exact to the
    // HIMETRIC unit, so the top of the kept part is exactly height - y.
    if (offscreen)
        RenderOffscreen(picture, dc, p, himHeight, bounds);
    else
        picture->Render(dc, p.dest.left, p.dest.top, dw, dh, p.srcX, himHeight - p.srcY, p.srcWidth,
                        -p.srcHeight, bounds);
}

void DrawBitmapInRect(HBITMAP bitmap, int alignment, int sizeMode, HDC dc, const RECT* rect, COLORREF backColor,
                      int backStyle, bool transparent)
{
    if (!dc || !rect)
        return;
    const RECT r = *rect;
    BITMAP info;
    const bool valid = bitmap && GetObject(bitmap, sizeof info, &info) > 0 && info.bmWidth > 0 && info.bmHeight != 0;
    if (!valid) {
        if (backStyle == kPictureBackOpaque)
            FillWithColor(dc, r, backColor);
        return;
    }
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    const int w = info.bmWidth;
    const int h = info.bmHeight < 0 ? -info.bmHeight : info.bmHeight;
    const Placement p = PlacePicture(alignment, sizeMode, r, w, h, w, h, true);
    if (backStyle == kPictureBackOpaque && !Covers(p.dest, r))
        FillWithColor(dc, r, backColor);
    const int dw = p.dest.right - p.dest.left;
    const int dh = p.dest.bottom - p.dest.top;
    if (dw <= 0 || dh <= 0)
        return;
    if (transparent) {
        // The kept part only, so that Clip cuts the bitmap instead of squeezing it.
        TransparentBlitBitmapPart(dc, p.dest.left, p.dest.top, dw, dh, bitmap, p.srcX, p.srcY, p.srcWidth,
                                  p.srcHeight);
        return;
    }
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ previous = SelectObject(memory, ToGdiObj(bitmap));
    if (previous) {
        StretchBlt(dc, p.dest.left, p.dest.top, dw, dh, memory, p.srcX, p.srcY, p.srcWidth, p.srcHeight, SRCCOPY);
        SelectObject(memory, previous);
    }
    DeleteDC(memory);
}

BOOL TransparentBlitBitmap(HDC dc, int x, int y, int width, int height, HBITMAP bitmap)
{
    BITMAP info;
    if (!dc || !bitmap || GetObject(bitmap, sizeof info, &info) <= 0)
        return FALSE;
    const int h = info.bmHeight < 0 ? -info.bmHeight : info.bmHeight;
    return TransparentBlitBitmapPart(dc, x, y, width, height, bitmap, 0, 0, info.bmWidth, h);
}

BOOL TransparentBlit(HDC dc, int x, int y, int width, int height, HDC source, int xSrc, int ySrc, int widthSrc,
                     int heightSrc, COLORREF transparent)
{
    if (!dc || !source || width <= 0 || height <= 0 || widthSrc <= 0 || heightSrc <= 0)
        return FALSE;
    constexpr COLORREF kWhite = RGB(255, 255, 255);
    constexpr COLORREF kBlack = RGB(0, 0, 0);
    // 1. A colour bitmap and a monochrome mask of the destination size.
    HDC colorDC = CreateCompatibleDC(dc);
    HDC maskDC = CreateCompatibleDC(dc);
    HBITMAP colorBitmap = CreateCompatibleBitmap(dc, width, height);
    HBITMAP maskBitmap = CreateBitmap(width, height, 1, 1, nullptr);
    BOOL done = FALSE;
    if (colorDC && maskDC && colorBitmap && maskBitmap) {
        HBITMAP previousColor = SelectObject(colorDC, colorBitmap);
        HBITMAP previousMask = SelectObject(maskDC, maskBitmap);
        // 2. The source part at the destination size.
        if (width == widthSrc && height == heightSrc)
            BitBlt(colorDC, 0, 0, width, height, source, xSrc, ySrc, SRCCOPY);
        else
            StretchBlt(colorDC, 0, 0, width, height, source, xSrc, ySrc, widthSrc, heightSrc, SRCCOPY);
        // 3. Transparent pixels become 1 in the mask, the others 0.
        SetBkColor(colorDC, transparent);
        BitBlt(maskDC, 0, 0, width, height, colorDC, 0, 0, SRCCOPY);
        // 4. Transparent pixels of the colour bitmap become black.
        SetBkColor(colorDC, kBlack);
        SetTextColor(colorDC, kWhite);
        BitBlt(colorDC, 0, 0, width, height, maskDC, 0, 0, SRCAND);
        // 5. Opaque pixels of the destination become black, then take the colours.
        SetBkColor(dc, kWhite);
        SetTextColor(dc, kBlack);
        done = BitBlt(dc, x, y, width, height, maskDC, 0, 0, SRCAND)
               && BitBlt(dc, x, y, width, height, colorDC, 0, 0, SRCPAINT);
        SelectObject(maskDC, previousMask);
        SelectObject(colorDC, previousColor);
    }
    // 6. Free what was made.
    if (maskBitmap)
        DeleteObject(maskBitmap);
    if (colorBitmap)
        DeleteObject(colorBitmap);
    if (maskDC)
        DeleteDC(maskDC);
    if (colorDC)
        DeleteDC(colorDC);
    return done;
}

void InstallPictureDrawHooks()
{
    PictureDrawHooks& hooks = DrawDeviceHooks();
    hooks.getHolderPicture = &GetHolderPicture;
    hooks.drawPictureInRect = &DrawPictureInRect;
    hooks.renderRichText = &RenderRichText;
}

namespace {
// The module fills the draw device's entries as it starts.
[[maybe_unused]] const bool kHooksInstalled = (InstallPictureDrawHooks(), true);
} // namespace

} // namespace KXReuse
