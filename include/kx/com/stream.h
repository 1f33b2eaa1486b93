#pragma once
// IStream: a seekable byte stream (persistence, pictures).
#include "unknown.h"
#include <QByteArray>

constexpr DWORD STREAM_SEEK_SET = 0;
constexpr DWORD STREAM_SEEK_CUR = 1;
constexpr DWORD STREAM_SEEK_END = 2;

struct ISequentialStream : IUnknown {
    KX_DECLARE_IID(0x0C733A30, 0x2A1C, 0x11CE, 0xAD, 0xE5, 0x00, 0xAA, 0x00, 0x44, 0x77, 0x3D);
    virtual HRESULT Read(void* buffer, ULONG size, ULONG* read) = 0;
    virtual HRESULT Write(const void* buffer, ULONG size, ULONG* written) = 0;

protected:
    ~ISequentialStream() = default;
};

struct IStream : ISequentialStream {
    KX_DECLARE_IID(0x0000000C, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);
    virtual HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) = 0;
    virtual HRESULT SetSize(ULARGE_INTEGER size) = 0;
    virtual HRESULT Clone(IStream** out) = 0;
    // Size of the whole stream in bytes.
    virtual HRESULT GetSize(ULARGE_INTEGER* size) = 0;

protected:
    ~IStream() = default;
};

// A stream over memory, starting with a copy of data, positioned at 0.
HRESULT CreateStreamOnHGlobal(const QByteArray& data, IStream** out);
// The whole content of a memory stream made by CreateStreamOnHGlobal; any
// other stream is read from its start to its end.
QByteArray StreamContents(IStream* stream);
