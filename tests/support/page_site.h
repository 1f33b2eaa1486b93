#pragma once
// A host site that tells the control the address of the page hosting it.
#include "kx/com/bstr.h"
#include "kx/com/comptr.h"
#include "kx/com/service_provider.h"
#include "kx/designer.h"

#include <QString>

namespace KXTest {

// A host site that offers the page address through the browser service, or
// only through the page window service.
class PageSite final : public ComObjectImpl<IKXDesignerSite, IServiceProvider> {
public:
    class Location final : public ComObjectImpl<IWebBrowser2, IHTMLWindow2> {
    public:
        explicit Location(QString address) : m_address(std::move(address)) {}
        HRESULT get_LocationURL(BSTR* url) override { return CComBSTR(m_address).CopyTo(url); }
        HRESULT get_location(BSTR* location) override { return CComBSTR(m_address).CopyTo(location); }

    private:
        QString m_address;
    };

    PageSite(QString address, bool browser) : m_address(std::move(address)), m_browser(browser) {}

    HRESULT OnRequestEdit(DISPID) override { return S_OK; }
    HRESULT OnChanged(DISPID) override { return S_OK; }
    HRESULT GetAmbientUserMode(VARIANT_BOOL* mode) override
    {
        *mode = VARIANT_TRUE;
        return S_OK;
    }
    HRESULT OnViewChange() override { return S_OK; }
    HRESULT OnDataChange() override { return S_OK; }
    HRESULT QueryService(REFGUID service, REFIID riid, void** out) override
    {
        *out = nullptr;
        const bool offered = m_browser ? service == SID_SWebBrowserApp : service == SID_SHTMLWindow;
        if (!offered)
            return E_NOINTERFACE;
        ComPtr<Location> location(new Location(m_address));
        return location->QueryInterface(riid, out);
    }

private:
    QString m_address;
    bool m_browser;
};

} // namespace KXTest
