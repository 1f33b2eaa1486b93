/*
 * Declares an IStream whose bytes live in a QByteArray, with a single position beside them for
 * reading and writing.
 */
#pragma once
// A seekable stream over memory.
#include "kx/com/stream.h"

namespace KXPlatform {

class CMemoryStream final : public ComObjectImpl<IStream> {
public:
    explicit CMemoryStream(QByteArray data = {}) : m_data(std::move(data)) {}

    HRESULT Read(void* buffer, ULONG size, ULONG* read) override;
    HRESULT Write(const void* buffer, ULONG size, ULONG* written) override;
    HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override;
    HRESULT SetSize(ULARGE_INTEGER size) override;
    HRESULT Clone(IStream** out) override;
    HRESULT GetSize(ULARGE_INTEGER* size) override;

    const QByteArray& Data() const { return m_data; }
    qsizetype Position() const { return m_pos; }

protected:
    // Answers for ISequentialStream alone; for other ids the out pointer is left untouched.
    bool QueryExtraInterface(REFIID riid, void** out) override
    {
        if (riid != ISequentialStream::kIID)
            return false;
        *out = static_cast<ISequentialStream*>(this);
        return true;
    }

private:
    QByteArray m_data;
    // Never negative, but may exceed m_data.size(): Seek allows that, and SetSize does not move
    // it.
    qsizetype m_pos = 0;
};

} // namespace KXPlatform
