#pragma once
// The picture and rich-text drawing that the draw device forwards to: the
// picture and rich-text module fills this table when it starts, so that the
// device does not depend on it. Empty entries draw nothing.
#include "kx/com/picture.h"
#include "kx/com/types.h"

struct HDC__;

namespace KXReuse {

// A picture with the file bytes it is loaded from on first use.
struct PictureHolder;

struct PictureDrawHooks {
    // The holder's picture (loaded from its data when it has none yet); the holder keeps the reference.
    IPicture* (*getHolderPicture)(PictureHolder* holder) = nullptr;
    void (*drawPictureInRect)(IPicture* picture, int alignment, int sizeMode, HDC__* dc, const RECT* rect,
                              COLORREF backColor, int backStyle, bool offscreen, const RECT* bounds) = nullptr;
    // Renders the hidden rich edit window's content into the rectangle.
    void (*renderRichText)(HDC__* dc, const RECT* rect) = nullptr;
};

PictureDrawHooks& DrawDeviceHooks();

} // namespace KXReuse
