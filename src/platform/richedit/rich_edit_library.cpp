/*
 * Keeps a QTextDocument behind an opaque handle. Loading goes through the installed service, which
 * starts as the built-in one and can be swapped; the render document is then fetched from the
 * handle, and FreeRichEditLibrary ends both together.
 */
#include "rich_edit_library.h"

#include "platform/richedit/rich_edit.h"

#include <QTextDocument>

#include <memory>
#include <new>

namespace KXPlatform {

struct RichEditLibrary {
    std::unique_ptr<QTextDocument> document = std::make_unique<QTextDocument>();
};

namespace {

std::unique_ptr<IRichEditLibraryService>& Installed()
{
    static std::unique_ptr<IRichEditLibraryService> service = std::make_unique<CRichEditLibraryService>();
    return service;
}

} // namespace

RichEditLibrary* CRichEditLibraryService::Load()
{
    auto* library = new (std::nothrow) RichEditLibrary();
    if (!library)
        return nullptr;
    // Lays out like the control: no margin, 96 dpi.
    PrepareRichTextDocument(*library->document);
    return library;
}

IRichEditLibraryService& RichEditLibraryService() { return *Installed(); }

std::unique_ptr<IRichEditLibraryService> SetRichEditLibraryService(std::unique_ptr<IRichEditLibraryService> service)
{
    std::unique_ptr<IRichEditLibraryService> previous = std::move(Installed());
    // The old service has moved out to the caller, so the slot must be refilled even for a null
    // argument, because RichEditLibraryService dereferences it without a test.
    Installed() = service ? std::move(service) : std::make_unique<CRichEditLibraryService>();
    return previous;
}

RichEditLibrary* LoadRichEditLibrary() { return RichEditLibraryService().Load(); }

// Every library there is came from the built-in load.
void FreeRichEditLibrary(void* library) { delete static_cast<RichEditLibrary*>(library); }

QTextDocument* RichEditRenderDocument(void* library)
{
    return library ? static_cast<RichEditLibrary*>(library)->document.get() : nullptr;
}

} // namespace KXPlatform
