#include "toolkit/rich_text.h"

#include "kx/com/stream.h"
#include "kx/com/task_memory.h"
#include "platform/gdi/gdi.h"
#include "platform/richedit/rich_edit.h"
#include "platform/richedit/rich_edit_control.h"
#include "platform/richedit/rich_edit_library.h"
#include "toolkit/module_state.h"

#include <QByteArray>
#include <QPainter>
#include <QTextDocument>

#include <algorithm>
#include <cstring>

namespace KXReuse {

using namespace KXPlatform;

namespace {

// What the read callback of EM_STREAMIN walks: the bytes not yet handed over.
struct StreamInCookie {
    const BYTE* next = nullptr;
    size_t remaining = 0;
};

// Copies at most the requested count from the remaining bytes.
DWORD ReadCallback(StreamInCookie& cookie, BYTE* buffer, DWORD requested)
{
    const size_t n = std::min<size_t>(requested, cookie.remaining);
    if (n)
        std::memcpy(buffer, cookie.next, n);
    cookie.next += n;
    cookie.remaining -= n;
    return static_cast<DWORD>(n);
}

// The whole block as the control reads it, through the callback in chunks.
QByteArray ReadThroughCallback(const void* bytes, size_t size)
{
    StreamInCookie cookie{static_cast<const BYTE*>(bytes), bytes ? size : 0};
    QByteArray data;
    data.reserve(static_cast<qsizetype>(cookie.remaining));
    BYTE chunk[4096];
    while (DWORD got = ReadCallback(cookie, chunk, sizeof chunk))
        data.append(reinterpret_cast<const char*>(chunk), got);
    return data;
}

int StreamInFormat(const QByteArray& data, bool plainText)
{
    if (plainText || !data.startsWith('{'))
        return SF_TEXT | SF_UNICODE;
    return SF_RTF;
}

UINT CodePage() { return CModuleState::Instance().CurrentLanguage().codePage; }

// Writes the RTF into a growing memory stream in chunks, counting the bytes
// written, then copies them into a task-memory block.
LONG StreamOutDocument(const QTextDocument& document, BYTE** buffer)
{
    const QByteArray rtf = StreamOut(document, SF_RTF, static_cast<int>(CodePage()));
    ComPtr<IStream> stream;
    if (FAILED(CreateStreamOnHGlobal(QByteArray(), stream.ReleaseAndGetAddressOf())))
        return 0;
    LONG counted = 0;
    constexpr qsizetype kChunk = 4096;
    for (qsizetype at = 0; at < rtf.size(); at += kChunk) {
        const ULONG n = static_cast<ULONG>(std::min(kChunk, rtf.size() - at));
        ULONG written = 0;
        if (FAILED(stream->Write(rtf.constData() + at, n, &written)))
            return 0;
        counted += static_cast<LONG>(written);
    }
    const QByteArray written = StreamContents(stream.Get());
    auto* block = static_cast<BYTE*>(CoTaskMemAlloc(static_cast<size_t>(counted) + 1));
    if (!block)
        return 0;
    if (counted)
        std::memcpy(block, written.constData(), static_cast<size_t>(counted));
    block[counted] = 0;
    *buffer = block;
    return counted;
}

} // namespace

void* LoadRichEditLibrary() { return KXPlatform::LoadRichEditLibrary(); }

void FreeRichEditLibrary(void* library) { KXPlatform::FreeRichEditLibrary(library); }

QTextDocument* EnsureRichTextWindow() { return RichEditRenderDocument(CModuleState::Instance().RichEditLibrary()); }

bool LoadRichTextRenderer(const void* bytes, size_t size, bool plainText)
{
    QTextDocument* window = EnsureRichTextWindow();
    if (!window)
        return false;
    RichEditStreamIn(window, bytes, size, plainText);
    return true;
}

qsizetype RichEditStreamIn(QTextDocument* window, const void* bytes, size_t size, bool plainText)
{
    if (!window)
        return -1;
    const QByteArray data = ReadThroughCallback(bytes, size);
    return StreamIn(*window, data, StreamInFormat(data, plainText), static_cast<int>(CodePage()));
}

qsizetype RichEditStreamIn(RichEditControl* window, const void* bytes, size_t size, bool plainText)
{
    if (!window)
        return -1;
    const QByteArray data = ReadThroughCallback(bytes, size);
    window->StreamIn(data, StreamInFormat(data, plainText));
    return data.size();
}

LONG RichEditStreamOut(QTextDocument* window, BYTE** buffer)
{
    if (!buffer)
        return 0;
    *buffer = nullptr;
    if (!window)
        return 0;
    return StreamOutDocument(*window, buffer);
}

LONG RichEditStreamOut(RichEditControl* window, BYTE** buffer)
{
    return RichEditStreamOut(window ? window->document() : nullptr, buffer);
}

void RenderRichText(HDC dc, const RECT* rect)
{
    // 1. The hidden window; nothing to render without it.
    QTextDocument* window = EnsureRichTextWindow();
    if (!window || !dc || !rect)
        return;
    RECT r = *rect;
    // 2. A metafile renders in MM_TEXT: its rectangle is taken through the extents.
    const bool metafile = GetDeviceCaps(dc, TECHNOLOGY) == DT_METAFILE;
    int previousMapMode = 0;
    SIZE windowExt{1, 1}, viewportExt{1, 1};
    if (metafile) {
        GetWindowExtEx(dc, &windowExt);
        GetViewportExtEx(dc, &viewportExt);
        if (windowExt.cx && windowExt.cy) {
            r.left = MulDiv(r.left, viewportExt.cx, windowExt.cx);
            r.right = MulDiv(r.right, viewportExt.cx, windowExt.cx);
            r.top = MulDiv(r.top, viewportExt.cy, windowExt.cy);
            r.bottom = MulDiv(r.bottom, viewportExt.cy, windowExt.cy);
        }
        previousMapMode = SetMapMode(dc, MM_TEXT);
    }
    // 3. Twips of the context's resolution; a metafile gets some room below.
    const int dpiX = GetDeviceCaps(dc, LOGPIXELSX);
    const int dpiY = GetDeviceCaps(dc, LOGPIXELSY);
    const HGDIOBJ previousFont = GetCurrentObject(dc, OBJ_FONT);
    if (dpiX > 0 && dpiY > 0) {
        RECT twips{MulDiv(r.left, 1440, dpiX), MulDiv(r.top, 1440, dpiY), MulDiv(r.right, 1440, dpiX),
                   MulDiv(r.bottom, 1440, dpiY)};
        if (metafile)
            twips.bottom += dpiY;
        // 4. The band in the context's units, drawn at its resolution.
        POINT corners[2] = {{MulDiv(twips.left, dpiX, 1440), MulDiv(twips.top, dpiY, 1440)},
                            {MulDiv(twips.right, dpiX, 1440), MulDiv(twips.bottom, dpiY, 1440)}};
        LPtoDP(dc, corners, 2);
        const QRect band(QPoint(std::min(corners[0].x, corners[1].x), std::min(corners[0].y, corners[1].y)),
                         QPoint(std::max(corners[0].x, corners[1].x) - 1, std::max(corners[0].y, corners[1].y) - 1));
        if (QPainter* painter = GetDCPainter(dc))
            KXPlatform::RenderRichText(*window, *painter, band, dpiX / 96.0);
    }
    // 5. The font and, for a metafile, the mapping as they were.
    if (previousFont)
        SelectObject(dc, previousFont);
    if (metafile && previousMapMode) {
        SetMapMode(dc, previousMapMode);
        // Changing the map mode resets the extents: put them back too.
        if (previousMapMode == MM_ANISOTROPIC || previousMapMode == MM_ISOTROPIC) {
            SetWindowExtEx(dc, windowExt.cx, windowExt.cy, nullptr);
            SetViewportExtEx(dc, viewportExt.cx, viewportExt.cy, nullptr);
        }
    }
}

} // namespace KXReuse
