/*
 * Implements a seekable stream over a byte array, a factory for it, and a helper that collects a
 * stream's whole contents. Reads, writes and seeks share one position, which may lie past the end
 * of the data: a read there returns nothing, and a write fills the gap with zeros. Streams handed
 * out through an IStream pointer already carry one reference, which the receiver must release.
 */
#include "memory_stream.h"

#include <cstring>
#include <limits>

namespace KXPlatform {

namespace {
// Streams stay below 1 GiB; a seek or size past that fails.
constexpr qint64 kMaxStreamSize = qint64(1) << 30;
} // namespace

HRESULT CMemoryStream::Read(void* buffer, ULONG size, ULONG* read)
{
    if (!buffer && size)
        return STG_E_INVALIDPOINTER;
    // After a seek or a shrinking SetSize the position can exceed the size; this test keeps the
    // count from going negative.
    const qsizetype available = m_pos < m_data.size() ? m_data.size() - m_pos : 0;
    const qsizetype n = std::min<qsizetype>(available, size);
    if (n > 0)
        std::memcpy(buffer, m_data.constData() + m_pos, static_cast<size_t>(n));
    m_pos += n;
    if (read)
        *read = static_cast<ULONG>(n);
    // A short read still succeeds, but as S_FALSE: asking for 10 bytes with 4 left copies 4.
    return n == static_cast<qsizetype>(size) ? S_OK : S_FALSE;
}

HRESULT CMemoryStream::Write(const void* buffer, ULONG size, ULONG* written)
{
    if (!buffer && size)
        return STG_E_INVALIDPOINTER;
    if (m_pos + qint64(size) > kMaxStreamSize)
        return E_OUTOFMEMORY;
    // With 10 bytes held and the position at 15, writing 5 grows the array to 20 and zeroes bytes
    // 10 to 14.
    if (m_pos + qsizetype(size) > m_data.size())
        m_data.resize(m_pos + size, '\0');
    if (size)
        std::memcpy(m_data.data() + m_pos, buffer, size);
    m_pos += size;
    if (written)
        *written = size;
    return S_OK;
}

HRESULT CMemoryStream::Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition)
{
    qint64 base;
    switch (origin) {
    case STREAM_SEEK_SET: base = 0; break;
    case STREAM_SEEK_CUR: base = m_pos; break;
    case STREAM_SEEK_END: base = m_data.size(); break;
    default: return STG_E_INVALIDFUNCTION;
    }
    // Bounding the move first keeps the sum below from overflowing.
    if (move.QuadPart > kMaxStreamSize || move.QuadPart < -kMaxStreamSize)
        return STG_E_INVALIDFUNCTION;
    const qint64 target = base + move.QuadPart;
    if (target < 0 || target > kMaxStreamSize)
        return STG_E_INVALIDFUNCTION;
    m_pos = target;
    if (newPosition)
        newPosition->QuadPart = static_cast<uint64_t>(target);
    return S_OK;
}

HRESULT CMemoryStream::SetSize(ULARGE_INTEGER size)
{
    if (size.QuadPart > uint64_t(kMaxStreamSize))
        return E_OUTOFMEMORY;
    // The position stays where it was, even when it now lies past the end.
    m_data.resize(static_cast<qsizetype>(size.QuadPart), '\0');
    return S_OK;
}

HRESULT CMemoryStream::Clone(IStream** out)
{
    if (!out)
        return E_POINTER;
    auto* copy = new CMemoryStream(m_data);
    copy->m_pos = m_pos;
    copy->AddRef();
    *out = copy;
    return S_OK;
}

HRESULT CMemoryStream::GetSize(ULARGE_INTEGER* size)
{
    if (!size)
        return E_POINTER;
    size->QuadPart = static_cast<uint64_t>(m_data.size());
    return S_OK;
}

} // namespace KXPlatform

HRESULT CreateStreamOnHGlobal(const QByteArray& data, IStream** out)
{
    if (!out)
        return E_POINTER;
    auto* s = new KXPlatform::CMemoryStream(data);
    s->AddRef();
    *out = s;
    return S_OK;
}

QByteArray StreamContents(IStream* stream)
{
    if (!stream)
        return {};
    if (auto* mem = dynamic_cast<KXPlatform::CMemoryStream*>(stream))
        return mem->Data();
    QByteArray out;
    LARGE_INTEGER zero{0};
    ULARGE_INTEGER saved{0};
    // Other kinds of stream are read from the start in blocks, then sent back to the position
    // saved here.
    stream->Seek(zero, STREAM_SEEK_CUR, &saved);
    stream->Seek(zero, STREAM_SEEK_SET, nullptr);
    char buf[4096];
    ULONG got = 0;
    while (SUCCEEDED(stream->Read(buf, sizeof buf, &got)) && got > 0)
        out.append(buf, got);
    LARGE_INTEGER back{static_cast<int64_t>(saved.QuadPart)};
    stream->Seek(back, STREAM_SEEK_SET, nullptr);
    return out;
}
