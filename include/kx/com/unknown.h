#pragma once
// IUnknown with reference counting, and a helper base that implements it.
#include "guid.h"
#include <atomic>

#define KX_DECLARE_IID(d1, d2, d3, b0, b1, b2, b3, b4, b5, b6, b7) \
    static constexpr IID kIID{d1, d2, d3, {b0, b1, b2, b3, b4, b5, b6, b7}}

struct IUnknown {
    KX_DECLARE_IID(0x00000000, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);
    virtual HRESULT QueryInterface(REFIID riid, void** out) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    ~IUnknown() = default;
};

constexpr IID IID_IUnknown = IUnknown::kIID;

template <class T>
constexpr const IID& UuidOf()
{
    return T::kIID;
}

// Implements IUnknown for an object exposing the listed interfaces. The first
// interface answers IID_IUnknown. The object deletes itself at the last release.
template <class First, class... Rest>
class ComObjectImpl : public First, public Rest... {
public:
    HRESULT QueryInterface(REFIID riid, void** out) override
    {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        if (riid == IID_IUnknown) {
            *out = static_cast<IUnknown*>(static_cast<First*>(this));
        } else if (!FindInterface<First, Rest...>(riid, out)) {
            if (!QueryExtraInterface(riid, out))
                return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override
    {
        const ULONG left = --m_refs;
        if (left == 0)
            delete this;
        return left;
    }
    ULONG RefCount() const { return m_refs; }

protected:
    ComObjectImpl() = default;
    // A copy is a new object: it starts without references.
    ComObjectImpl(const ComObjectImpl&) : m_refs(0) {}
    ComObjectImpl& operator=(const ComObjectImpl&) { return *this; }
    virtual ~ComObjectImpl() = default;
    // Further interfaces answered besides the listed ones (base interfaces, say).
    virtual bool QueryExtraInterface(REFIID, void**) { return false; }

private:
    template <class I, class... More>
    bool FindInterface(REFIID riid, void** out)
    {
        if (riid == I::kIID) {
            *out = static_cast<I*>(this);
            return true;
        }
        if constexpr (sizeof...(More) > 0)
            return FindInterface<More...>(riid, out);
        else
            return false;
    }
    std::atomic<ULONG> m_refs{0};
};
