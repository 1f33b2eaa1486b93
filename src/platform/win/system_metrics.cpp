/*
 * Answers metric and settings queries from fixed numbers, except for the screen sizes and the work
 * area, which are read from Qt's primary screen at each call. Nothing is cached, so a changed
 * resolution shows up in the next answer. Both query functions go through ScreenRect, which picks
 * either the whole screen or the part that panels and task bars leave free.
 */
#include "system_metrics.h"

#include <QGuiApplication>
#include <QScreen>

namespace KXPlatform {

namespace {
QRect ScreenRect(bool available)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen, as before the QGuiApplication exists, callers still get a usable non-empty
    // size.
    if (!screen)
        return QRect(0, 0, 1024, 768);
    return available ? screen->availableGeometry() : screen->geometry();
}

constexpr int kCaptionHeight = 23;
} // namespace

int GetSystemMetrics(int index)
{
    switch (index) {
    case SM_CXSCREEN: return ScreenRect(false).width();
    case SM_CYSCREEN: return ScreenRect(false).height();
    // The virtual screen is answered with the primary screen alone; further monitors do not widen
    // it.
    case SM_CXVIRTUALSCREEN: return ScreenRect(false).width();
    case SM_CYVIRTUALSCREEN: return ScreenRect(false).height();
    case SM_CXFULLSCREEN: return ScreenRect(true).width();
    // The client height of a maximized window: with the 768-pixel fallback this is 768 - 23 = 745.
    case SM_CYFULLSCREEN: return ScreenRect(true).height() - kCaptionHeight;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB: return 17;
    case SM_CYCAPTION: return kCaptionHeight;
    case SM_CXBORDER:
    case SM_CYBORDER:
    case SM_CXFOCUSBORDER:
    case SM_CYFOCUSBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME:
    case SM_CYFRAME: return 4;
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    case SM_CYMENU: return 20;
    case SM_CXMIN: return 136;
    case SM_CYMIN: return 39;
    case SM_CXSIZE:
    case SM_CYSIZE: return 22;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
    case SM_CXDRAG:
    case SM_CYDRAG: return 4;
    case SM_CMOUSEBUTTONS: return 3;
    case SM_MOUSEWHEELPRESENT: return 1;
    default: return 0;
    }
}

BOOL SystemParametersInfo(UINT action, UINT, void* pvParam, UINT)
{
    if (!pvParam)
        return FALSE;
    switch (action) {
    case SPI_GETWHEELSCROLLLINES:
    case SPI_GETWHEELSCROLLCHARS:
        *static_cast<UINT*>(pvParam) = kWheelScrollLines;
        return TRUE;
    case SPI_GETDRAGFULLWINDOWS:
    case SPI_GETGRADIENTCAPTIONS:
        *static_cast<BOOL*>(pvParam) = TRUE;
        return TRUE;
    case SPI_GETWORKAREA: {
        // RECT edges are exclusive while QRect::right() is left + width - 1, hence the sums.
        const QRect r = ScreenRect(true);
        *static_cast<RECT*>(pvParam) = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
        return TRUE;
    }
    default:
        return FALSE;
    }
}

UINT GetCaretBlinkTime() { return 530; }

UINT GetDoubleClickTime() { return 500; }

} // namespace KXPlatform
