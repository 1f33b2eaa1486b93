#pragma once
// Loading pictures and drawing pictures and bitmaps into a rectangle by the
// picture box's size mode and alignment, with the masked blits they use.
#include "kx/com/comptr.h"
#include "kx/com/picture.h"
#include "kx/com/stream.h"
#include "kx/com/types.h"

#include <QByteArray>
#include <QString>

#include <cstddef>

struct HDC__;
struct HBITMAP__;

namespace KXReuse {

// The picture box's Alignment; any other value is drawn as BottomRight.
constexpr int kPictureAlignTopLeft = 1;
constexpr int kPictureAlignTopRight = 2;
constexpr int kPictureAlignCenter = 3;
constexpr int kPictureAlignBottomLeft = 4;
constexpr int kPictureAlignBottomRight = 5;

// The picture box's SizeMode; any other value is drawn as Zoom.
constexpr int kPictureSizeClip = 1;
constexpr int kPictureSizeStretch = 2;
constexpr int kPictureSizeZoom = 3;
constexpr int kPictureSizeEnsureFullView = 4;

// Back style 1 paints the background where the picture does not cover it.
constexpr int kPictureBackOpaque = 1;

// A picture with the file bytes it is loaded from on first use.
struct PictureHolder {
    ComPtr<IPicture> picture;  // may be null
    QByteArray data;           // the file bytes; null when there are none
};

// The whole stream as a picture (a new reference in *picture). A null stream
// gives S_OK and no picture; data that is no picture gives the loader's error.
HRESULT LoadPictureFromStream(IPicture** picture, IStream* stream);
// size bytes at data as a picture; the memory stays the caller's.
HRESULT LoadPictureFromMemory(IPicture** picture, const void* data, size_t size);
// A picture file larger than this is not read.
constexpr qint64 kMaxPictureFileBytes = 64LL * 1024 * 1024;

// The whole file as a picture; false for a missing, empty or too large file
// and for data that is no picture, leaving *picture null.
bool LoadPictureFromFile(IPicture** picture, const QString& fileName);
// The holder's picture, loaded from its data when it has none yet; the holder
// keeps the reference. Null when there is no picture.
IPicture* GetHolderPicture(PictureHolder* holder);

// Picture pixels of a HIMETRIC extent at dpi: trunc(dpi x himetric / 2540 + 0.5).
LONG HimetricToDevicePixels(LONG himetric, int dpi);

// Draws the picture into rect of dc by size mode and alignment. With back
// style 1 the part of rect that the picture leaves free gets backColor (the
// whole rect when bounds are given, as the picture then paints over it).
// offscreen renders into a white memory bitmap first and ANDs it onto dc, so
// that white parts of the picture let the background show through.
void DrawPictureInRect(IPicture* picture, int alignment, int sizeMode, HDC__* dc, const RECT* rect,
                       COLORREF backColor, int backStyle, bool offscreen, const RECT* bounds);
// Draws the bitmap into rect of dc by size mode and alignment, the whole rect
// filled with backColor first for back style 1; transparent leaves out the
// pixels of the colour of the bitmap's top-left pixel.
void DrawBitmapInRect(HBITMAP__* bitmap, int alignment, int sizeMode, HDC__* dc, const RECT* rect,
                      COLORREF backColor, int backStyle, bool transparent);

// The whole bitmap stretched into the destination, the colour of its top-left
// pixel transparent.
BOOL TransparentBlitBitmap(HDC__* dc, int x, int y, int width, int height, HBITMAP__* bitmap);
// The source part copied stretched into the destination, leaving out the
// pixels of the transparent colour, through a monochrome mask. The destination
// keeps background white and text colour black afterwards.
BOOL TransparentBlit(HDC__* dc, int x, int y, int width, int height, HDC__* source, int xSrc, int ySrc,
                     int widthSrc, int heightSrc, COLORREF transparent);

// Fills the draw device's picture and rich-text entries (done when the module starts).
void InstallPictureDrawHooks();

} // namespace KXReuse
