#pragma once
// The Rich Edit library of the stand-in: loaded once per module, it keeps the
// hidden document that measures and renders rich text.
class QTextDocument;

namespace KXPlatform {

struct RichEditLibrary;

// A handle for the module's lifetime; the stand-in is built in, so a load
// only fails when the hidden document cannot be made.
RichEditLibrary* LoadRichEditLibrary();
void FreeRichEditLibrary(void* library);
// The hidden rendering document of a loaded library; null for a null handle.
QTextDocument* RichEditRenderDocument(void* library);

} // namespace KXPlatform
