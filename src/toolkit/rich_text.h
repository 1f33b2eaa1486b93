#pragma once
// Rich text through the Rich Edit stand-in: the module's hidden rendering
// window (the library's document), streaming bytes in and out of it and of
// the rich edit controls of the dialogs, and rendering it into a context.
#include "kx/com/types.h"

#include <QtGlobal>

#include <cstddef>

struct HDC__;
class QTextDocument;

namespace KXPlatform {
class RichEditControl;
}

namespace KXReuse {

// The Rich Edit library handle, held by the module state from load to unload;
// null when it cannot be loaded.
void* LoadRichEditLibrary();
void FreeRichEditLibrary(void* library);

// The hidden "RichEdit20W" rendering window of the loaded library, made when it
// does not exist yet and never shown; null without the library.
QTextDocument* EnsureRichTextWindow();

// Replaces the hidden window's content with the bytes; false without the window.
bool LoadRichTextRenderer(const void* bytes, size_t size, bool plainText);

// Replaces the window's content with size bytes: RTF, or Unicode text when
// plainText is set or the data does not begin with '{' (empty data empties the
// window). Returns the bytes taken, -1 for a null window.
qsizetype RichEditStreamIn(QTextDocument* window, const void* bytes, size_t size, bool plainText);
// The same for a rich edit control, whose modified mark is cleared.
qsizetype RichEditStreamIn(KXPlatform::RichEditControl* window, const void* bytes, size_t size, bool plainText);

// The window's content as RTF in a new task-memory block (*buffer, freed by the
// caller with CoTaskMemFree); returns the byte count, 0 with a null buffer for
// a null window.
LONG RichEditStreamOut(QTextDocument* window, BYTE** buffer);
LONG RichEditStreamOut(KXPlatform::RichEditControl* window, BYTE** buffer);

// Renders the hidden window's content into the logical rectangle of the
// context, scaled by the context's resolution; nothing without the library.
void RenderRichText(HDC__* dc, const RECT* rect);

} // namespace KXReuse
