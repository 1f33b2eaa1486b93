// PLACEHOLDER: replaced by the device context work.
#include "platform/com/ole_picture.h"

namespace KXPlatform {
HRESULT COlePicture::Render(HDC, LONG, LONG, LONG, LONG, OLE_XPOS_HIMETRIC, OLE_YPOS_HIMETRIC, OLE_XSIZE_HIMETRIC,
                            OLE_YSIZE_HIMETRIC, const RECT*)
{
    return E_NOTIMPL;
}
} // namespace KXPlatform
