#pragma once
// A connection point that a source object embeds for one outgoing interface.
#include "kx/com/connection_point.h"

#include <map>
#include <vector>

namespace KXPlatform {

class CConnectionPoint final : public ComObjectImpl<IConnectionPoint> {
public:
    // container is the owner (not referenced, it outlives its points).
    CConnectionPoint(IConnectionPointContainer* container, REFIID iid) : m_container(container), m_iid(iid) {}

    HRESULT GetConnectionInterface(IID* iid) override;
    HRESULT GetConnectionPointContainer(IConnectionPointContainer** out) override;
    HRESULT Advise(IUnknown* sink, DWORD* cookie) override;
    HRESULT Unadvise(DWORD cookie) override;

    const IID& Iid() const { return m_iid; }
    size_t SinkCount() const { return m_sinks.size(); }
    // The sinks in advise order, each with a reference held by the caller's copy.
    std::vector<ComPtr<IUnknown>> Sinks() const;
    // Calls Invoke(dispId) on every advised sink that answers IDispatch, over a
    // snapshot of the list so that a sink may unadvise while it is called.
    // args are in natural order (first argument first).
    void FireEvent(DISPID dispId, const std::vector<VARIANT>& args = {});
    // The owner is going away: drops every sink.
    void Disconnect();

private:
    IConnectionPointContainer* m_container;
    IID m_iid;
    DWORD m_nextCookie = 1;
    std::map<DWORD, ComPtr<IUnknown>> m_sinks;
};

} // namespace KXPlatform
