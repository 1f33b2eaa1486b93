/*
 * Implements COM strings on malloc, with the byte length stored in front of the text. The
 * allocation functions all end in AllocBytes, and the pointer they return is to the first
 * character, so freeing and measuring step back four bytes to reach the prefix. SysAllocStringQ
 * and BstrToQString carry text from and to Qt.
 */
#include "kx/com/bstr.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// Layout: 32-bit byte length, the UTF-16 units, a 16-bit terminator.
BSTR AllocBytes(const void* data, UINT byteLength)
{
    // The prefix and the terminator add 6 bytes, so this limit keeps the total within 32 bits.
    if (byteLength > std::numeric_limits<UINT>::max() - 8)
        return nullptr;
    auto* block = static_cast<char*>(std::malloc(sizeof(uint32_t) + byteLength + 2));
    if (!block)
        return nullptr;
    const uint32_t len = byteLength;
    std::memcpy(block, &len, sizeof len);
    char* text = block + sizeof(uint32_t);
    // A null source is no failure: the caller gets a zeroed buffer of the asked length to fill.
    if (data)
        std::memcpy(text, data, byteLength);
    else
        std::memset(text, 0, byteLength);
    text[byteLength] = 0;
    text[byteLength + 1] = 0;
    return reinterpret_cast<BSTR>(text);
}

} // namespace

BSTR SysAllocString(const OLECHAR* text)
{
    if (!text)
        return nullptr;
    UINT n = 0;
    while (text[n])
        ++n;
    return SysAllocStringLen(text, n);
}

BSTR SysAllocStringLen(const OLECHAR* text, UINT length)
{
    if (length > std::numeric_limits<UINT>::max() / 2 - 8)
        return nullptr;
    return AllocBytes(text, length * 2);
}

BSTR SysAllocStringByteLen(const char* bytes, UINT byteLength) { return AllocBytes(bytes, byteLength); }

int SysReAllocString(BSTR* target, const OLECHAR* text)
{
    if (!target)
        return FALSE;
    // The new string is made before the old one is freed, since text may point into *target.
    BSTR fresh = SysAllocString(text);
    if (text && !fresh)
        return FALSE;
    SysFreeString(*target);
    *target = fresh;
    return TRUE;
}

void SysFreeString(BSTR text)
{
    if (text)
        std::free(reinterpret_cast<char*>(text) - sizeof(uint32_t));
}

UINT SysStringByteLen(BSTR text)
{
    if (!text)
        return 0;
    uint32_t len = 0;
    std::memcpy(&len, reinterpret_cast<char*>(text) - sizeof(uint32_t), sizeof len);
    return len;
}

UINT SysStringLen(BSTR text) { return SysStringByteLen(text) / 2; }

BSTR SysAllocStringQ(const QString& text)
{
    return SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.utf16()), static_cast<UINT>(text.size()));
}

QString BstrToQString(BSTR text)
{
    if (!text)
        return QString();
    // Passing the stored length keeps zero units inside the text.
    return QString::fromUtf16(text, SysStringLen(text));
}

HRESULT CComBSTR::CopyTo(BSTR* out) const
{
    if (!out)
        return E_POINTER;
    *out = Copy();
    if (m_str && !*out)
        return E_OUTOFMEMORY;
    return S_OK;
}
