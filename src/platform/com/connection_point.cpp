/*
 * Keeps the event sinks of one outgoing interface and calls them when an event fires. Advise
 * stores a sink under a new cookie, FireEvent calls the stored sinks through IDispatch, and
 * Unadvise or Disconnect lets them go. AtlAdvise and AtlUnadvise reach the same steps from
 * outside, by asking an object for its connection point container and that container for the
 * interface's point.
 */
#include "connection_point.h"

#include <algorithm>

namespace KXPlatform {

HRESULT CConnectionPoint::GetConnectionInterface(IID* iid)
{
    if (!iid)
        return E_POINTER;
    *iid = m_iid;
    return S_OK;
}

HRESULT CConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** out)
{
    if (!out)
        return E_POINTER;
    *out = m_container;
    if (m_container)
        m_container->AddRef();
    return m_container ? S_OK : E_FAIL;
}

HRESULT CConnectionPoint::Advise(IUnknown* sink, DWORD* cookie)
{
    if (!cookie)
        return E_POINTER;
    *cookie = 0;
    if (!sink)
        return E_POINTER;
    // The sink must speak the outgoing interface or at least IDispatch.
    ComPtr<IUnknown> probe;
    // The probe is just a test and is dropped on return; what gets stored is the sink pointer as
    // passed in.
    if (FAILED(sink->QueryInterface(m_iid, probe.ReleaseAndGetVoidAddress()))
        && FAILED(sink->QueryInterface(IID_IDispatch, probe.ReleaseAndGetVoidAddress())))
        return CONNECT_E_CANNOTCONNECT;
    // Cookies start at 1, so the 0 set above tells the caller that nothing was connected.
    const DWORD id = m_nextCookie++;
    m_sinks.emplace(id, ComPtr<IUnknown>(sink));
    *cookie = id;
    return S_OK;
}

HRESULT CConnectionPoint::Unadvise(DWORD cookie)
{
    auto it = m_sinks.find(cookie);
    if (it == m_sinks.end())
        return CONNECT_E_NOCONNECTION;
    // Release after erasing: the sink's destructor may call back into us.
    ComPtr<IUnknown> sink = std::move(it->second);
    m_sinks.erase(it);
    return S_OK;
}

std::vector<ComPtr<IUnknown>> CConnectionPoint::Sinks() const
{
    std::vector<ComPtr<IUnknown>> out;
    out.reserve(m_sinks.size());
    for (const auto& [cookie, sink] : m_sinks)
        out.push_back(sink);
    return out;
}

void CConnectionPoint::FireEvent(DISPID dispId, const std::vector<VARIANT>& args)
{
    // The copies hold references, so a sink that is unadvised during the loop stays alive, and is
    // still called if its turn is yet to come.
    const auto sinks = Sinks();
    // IDispatch takes its arguments last first: (a, b, c) goes out as c, b, a.
    std::vector<VARIANT> reversed(args.rbegin(), args.rend());
    for (const auto& sink : sinks) {
        ComPtr<IDispatch> disp;
        if (FAILED(sink->QueryInterface(IID_IDispatch, disp.ReleaseAndGetVoidAddress())) || !disp)
            continue;
        DISPPARAMS params;
        params.rgvarg = reversed.empty() ? nullptr : reversed.data();
        params.cArgs = static_cast<UINT>(reversed.size());
        VARIANT result;
        VariantInit(&result);
        // The return code is not looked at, so a failing sink doesn't keep the later ones from
        // being called.
        disp->Invoke(dispId, DISPATCH_METHOD, &params, &result);
        VariantClear(&result);
    }
}

void CConnectionPoint::Disconnect()
{
    // The sinks are released when the local map ends, by which time m_sinks is already empty for a
    // sink that calls back.
    auto sinks = std::move(m_sinks);
    m_sinks.clear();
}

} // namespace KXPlatform

HRESULT AtlAdvise(IUnknown* container, IUnknown* sink, REFIID iid, DWORD* cookie)
{
    if (!container || !cookie)
        return E_POINTER;
    ComPtr<IConnectionPointContainer> cpc;
    HRESULT hr = container->QueryInterface(IConnectionPointContainer::kIID, cpc.ReleaseAndGetVoidAddress());
    if (FAILED(hr))
        return hr;
    ComPtr<IConnectionPoint> cp;
    hr = cpc->FindConnectionPoint(iid, cp.ReleaseAndGetAddressOf());
    if (FAILED(hr))
        return hr;
    return cp->Advise(sink, cookie);
}

HRESULT AtlUnadvise(IUnknown* container, REFIID iid, DWORD cookie)
{
    if (!container)
        return E_POINTER;
    ComPtr<IConnectionPointContainer> cpc;
    HRESULT hr = container->QueryInterface(IConnectionPointContainer::kIID, cpc.ReleaseAndGetVoidAddress());
    if (FAILED(hr))
        return hr;
    ComPtr<IConnectionPoint> cp;
    hr = cpc->FindConnectionPoint(iid, cp.ReleaseAndGetAddressOf());
    if (FAILED(hr))
        return hr;
    return cp->Unadvise(cookie);
}
