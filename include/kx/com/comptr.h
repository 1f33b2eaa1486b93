/*
 * Holds one COM reference per non-null pointer and gives it back on destruction. Construction from
 * a raw pointer adds a reference, while Attach adopts one the caller already owns. The assignments
 * from a pointer or another ComPtr build a temporary and swap, so the old reference is released
 * when that temporary dies. Out parameters go through ReleaseAndGetAddressOf, which empties the
 * slot first.
 */
#pragma once
// Reference-counting smart pointer for COM interfaces.
#include "unknown.h"
#include <utility>

template <class T>
class ComPtr {
public:
    ComPtr() = default;
    ComPtr(std::nullptr_t) {}
    ComPtr(T* p) : m_p(p)
    {
        if (m_p)
            m_p->AddRef();
    }
    ComPtr(const ComPtr& other) : ComPtr(other.m_p) {}
    ComPtr(ComPtr&& other) noexcept : m_p(std::exchange(other.m_p, nullptr)) {}
    // The static_cast compiles for related types such as derived to base; to reach an unrelated
    // interface use As, which asks the object through QueryInterface.
    template <class U>
    ComPtr(const ComPtr<U>& other) : ComPtr(static_cast<T*>(other.Get()))
    {
    }
    ~ComPtr() { Reset(); }

    ComPtr& operator=(const ComPtr& other)
    {
        // The new reference is added before the old one is released, so assigning a pointer to
        // itself cannot drop the count to zero midway.
        ComPtr(other).Swap(*this);
        return *this;
    }
    ComPtr& operator=(ComPtr&& other) noexcept
    {
        ComPtr(std::move(other)).Swap(*this);
        return *this;
    }
    ComPtr& operator=(T* p)
    {
        ComPtr(p).Swap(*this);
        return *this;
    }
    ComPtr& operator=(std::nullptr_t)
    {
        Reset();
        return *this;
    }

    T* Get() const { return m_p; }
    T* operator->() const { return m_p; }
    T& operator*() const { return *m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    bool operator==(const ComPtr& other) const { return m_p == other.m_p; }
    bool operator==(std::nullptr_t) const { return m_p == nullptr; }

    void Reset()
    {
        // The member is cleared before Release runs, so a destructor that reaches back to this
        // pointer sees null and cannot release it twice.
        if (T* p = std::exchange(m_p, nullptr))
            p->Release();
    }
    // Releases the current pointer and gives the slot for an out parameter.
    T** ReleaseAndGetAddressOf()
    {
        Reset();
        return &m_p;
    }
    // Releases nothing: if a callee overwrites a non-null slot through this address, the old
    // reference leaks.
    T** GetAddressOf() { return &m_p; }
    void** ReleaseAndGetVoidAddress() { return reinterpret_cast<void**>(ReleaseAndGetAddressOf()); }
    // Takes over a reference without adding one.
    void Attach(T* p)
    {
        Reset();
        m_p = p;
    }
    T* Detach() { return std::exchange(m_p, nullptr); }
    void Swap(ComPtr& other) noexcept { std::swap(m_p, other.m_p); }
    HRESULT CopyTo(T** out) const
    {
        if (!out)
            return E_POINTER;
        *out = m_p;
        if (m_p)
            m_p->AddRef();
        return S_OK;
    }
    template <class U>
    HRESULT As(ComPtr<U>* out) const
    {
        if (!out)
            return E_POINTER;
        if (!m_p) {
            out->Reset();
            return E_POINTER;
        }
        return m_p->QueryInterface(UuidOf<U>(), out->ReleaseAndGetVoidAddress());
    }
    template <class U>
    ComPtr<U> As() const
    {
        // The HRESULT is dropped, so callers test the returned pointer for null.
        ComPtr<U> out;
        As(&out);
        return out;
    }

private:
    T* m_p = nullptr;
};

// Creates a new COM object of class C and returns the interface I to it.
template <class C, class... Args>
ComPtr<C> MakeComObject(Args&&... args)
{
    // The one reference comes from the ComPtr constructor, so a class whose count starts at zero
    // ends up with exactly one.
    return ComPtr<C>(new C(std::forward<Args>(args)...));
}
