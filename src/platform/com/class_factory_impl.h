#pragma once
// A class factory that makes objects of one C++ class, and the module's lock count.
#include "kx/com/class_factory.h"
#include "kx/com/comptr.h"

#include <atomic>
#include <functional>

namespace KXPlatform {

// Locks held by LockServer and by live objects that count themselves.
std::atomic<long>& ModuleLockCount();

class CComClassFactory final : public ComObjectImpl<IClassFactory> {
public:
    // create makes a new object with no reference taken yet.
    explicit CComClassFactory(std::function<IUnknown*()> create) : m_create(std::move(create)) {}

    HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** out) override
    {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        IUnknown* object = m_create();
        if (!object)
            return E_OUTOFMEMORY;
        object->AddRef();
        const HRESULT hr = object->QueryInterface(riid, out);
        object->Release();
        return hr;
    }
    HRESULT LockServer(BOOL lock) override
    {
        if (lock)
            ++ModuleLockCount();
        else
            --ModuleLockCount();
        return S_OK;
    }

private:
    std::function<IUnknown*()> m_create;
};

template <class T>
HRESULT GetFactoryFor(REFIID riid, void** out)
{
    ComPtr<CComClassFactory> factory(new CComClassFactory([] { return static_cast<IUnknown*>(new T()); }));
    return factory->QueryInterface(riid, out);
}

} // namespace KXPlatform
