/*
 * Declares the BSTR allocation functions, the QString conversions and an owner that pairs each
 * allocation with one free. CComBSTR holds a single pointer: copying duplicates the text, moving
 * transfers it and leaves the source null. Attach takes over a BSTR and Detach hands one out,
 * without copying.
 */
#pragma once
// BSTR: length-prefixed UTF-16 text. A null BSTR is the empty text.
#include "hresult.h"
#include <QString>
#include <memory>
#include <utility>

using BSTR = OLECHAR*;

BSTR SysAllocString(const OLECHAR* text);
BSTR SysAllocStringLen(const OLECHAR* text, UINT length);
BSTR SysAllocStringByteLen(const char* bytes, UINT byteLength);
int SysReAllocString(BSTR* target, const OLECHAR* text);
void SysFreeString(BSTR text);
UINT SysStringLen(BSTR text);
UINT SysStringByteLen(BSTR text);

// Conversions between BSTR and QString.
BSTR SysAllocStringQ(const QString& text);
QString BstrToQString(BSTR text);

// Owning BSTR: frees its text when it goes out of scope.
class CComBSTR {
public:
    CComBSTR() = default;
    CComBSTR(const OLECHAR* text) : m_str(text ? SysAllocString(text) : nullptr) {}
    CComBSTR(const QString& text) : m_str(SysAllocStringQ(text)) {}
    // Takes an explicit length, so the text may contain null characters; the pointer-only
    // constructor stops at the first one.
    CComBSTR(const char16_t* text, UINT length) : m_str(SysAllocStringLen(text, length)) {}
    CComBSTR(const CComBSTR& other) : m_str(other.Copy()) {}
    CComBSTR(CComBSTR&& other) noexcept : m_str(std::exchange(other.m_str, nullptr)) {}
    ~CComBSTR() { SysFreeString(m_str); }

    CComBSTR& operator=(const CComBSTR& other)
    {
        // Without this test, self-assignment would free the text and then copy from the freed
        // memory.
        if (this != std::addressof(other)) {
            SysFreeString(m_str);
            m_str = other.Copy();
        }
        return *this;
    }
    CComBSTR& operator=(CComBSTR&& other) noexcept
    {
        // std::addressof is needed because the class overloads operator&: writing &other here
        // would free the very text about to be moved.
        if (this != std::addressof(other)) {
            SysFreeString(m_str);
            m_str = std::exchange(other.m_str, nullptr);
        }
        return *this;
    }
    CComBSTR& operator=(const QString& text)
    {
        SysFreeString(m_str);
        m_str = SysAllocStringQ(text);
        return *this;
    }

    operator BSTR() const { return m_str; }
    // Frees the current text: the address is for an out parameter.
    BSTR* operator&()
    {
        Empty();
        return &m_str;
    }
    BSTR m_str = nullptr;

    UINT Length() const { return SysStringLen(m_str); }
    bool IsEmpty() const { return Length() == 0; }
    void Empty()
    {
        SysFreeString(m_str);
        m_str = nullptr;
    }
    // Copies by stored length, so embedded nulls survive; a null BSTR stays null instead of
    // becoming an allocated empty text.
    BSTR Copy() const { return m_str ? SysAllocStringLen(m_str, SysStringLen(m_str)) : nullptr; }
    BSTR Detach() { return std::exchange(m_str, nullptr); }
    // Ownership passes to this object, so the caller must not free text afterwards, nor pass the
    // BSTR already held here, which is freed first.
    void Attach(BSTR text)
    {
        SysFreeString(m_str);
        m_str = text;
    }
    HRESULT CopyTo(BSTR* out) const;
    QString ToQString() const { return BstrToQString(m_str); }
};
