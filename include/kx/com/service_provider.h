#pragma once
// Services a host site may offer the control: the browser that shows the page
// hosting it, or that page's window. The control asks for them to resolve
// relative addresses against the hosting page.
#include "bstr.h"
#include "unknown.h"

// Answered by the control's site when it offers services.
struct IServiceProvider : IUnknown {
    KX_DECLARE_IID(0x6D5140C1, 0x7436, 0x11CE, 0x80, 0x34, 0x00, 0xAA, 0x00, 0x60, 0x09, 0xFA);
    virtual HRESULT QueryService(REFGUID service, REFIID riid, void** out) = 0;

protected:
    ~IServiceProvider() = default;
};

// The browser application, reduced to the address of the page it shows.
struct IWebBrowser2 : IUnknown {
    KX_DECLARE_IID(0xD30C1661, 0xCDAF, 0x11D0, 0x8A, 0x3E, 0x00, 0xC0, 0x4F, 0xC9, 0xE2, 0x6E);
    virtual HRESULT get_LocationURL(BSTR* url) = 0;

protected:
    ~IWebBrowser2() = default;
};

// The page's window, reduced to the text of its location.
struct IHTMLWindow2 : IUnknown {
    KX_DECLARE_IID(0x332C4427, 0x26CB, 0x11D0, 0xB4, 0x83, 0x00, 0xC0, 0x4F, 0xD9, 0x01, 0x19);
    virtual HRESULT get_location(BSTR* location) = 0;

protected:
    ~IHTMLWindow2() = default;
};

// The service ids under which the two are offered.
inline constexpr GUID SID_SWebBrowserApp{0x0002DF05, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr GUID SID_SHTMLWindow{0x3050F625, 0x98B5, 0x11CF, {0xBB, 0x82, 0x00, 0xAA, 0x00, 0xBD, 0xCE, 0x0B}};
