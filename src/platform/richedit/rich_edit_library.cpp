#include "rich_edit_library.h"

#include "platform/richedit/rich_edit.h"

#include <QTextDocument>

#include <memory>

namespace KXPlatform {

struct RichEditLibrary {
    std::unique_ptr<QTextDocument> document = std::make_unique<QTextDocument>();
};

RichEditLibrary* LoadRichEditLibrary()
{
    auto* library = new RichEditLibrary();
    // Lays out like the control: no margin, 96 dpi.
    PrepareRichTextDocument(*library->document);
    return library;
}

void FreeRichEditLibrary(void* library) { delete static_cast<RichEditLibrary*>(library); }

QTextDocument* RichEditRenderDocument(void* library)
{
    return library ? static_cast<RichEditLibrary*>(library)->document.get() : nullptr;
}

} // namespace KXPlatform
