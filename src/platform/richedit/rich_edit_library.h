#pragma once
// The Rich Edit library of the stand-in: loaded once per module, it keeps the
// hidden document that measures and renders rich text. Loading goes through a
// replaceable service, as a library load that can fail.
class QTextDocument;

#include <memory>

namespace KXPlatform {

struct RichEditLibrary;

class IRichEditLibraryService {
public:
    virtual ~IRichEditLibraryService() = default;
    // Null when the library cannot be loaded.
    virtual RichEditLibrary* Load() = 0;
};

// The built-in library: a load only fails when the hidden document cannot be made.
class CRichEditLibraryService final : public IRichEditLibraryService {
public:
    RichEditLibrary* Load() override;
};

IRichEditLibraryService& RichEditLibraryService();
// Installs a service (the built-in one for null) and returns the previous one.
std::unique_ptr<IRichEditLibraryService> SetRichEditLibraryService(std::unique_ptr<IRichEditLibraryService> service);

// A handle for the module's lifetime, through the service; null when the load failed.
RichEditLibrary* LoadRichEditLibrary();
void FreeRichEditLibrary(void* library);
// The hidden rendering document of a loaded library; null for a null handle.
QTextDocument* RichEditRenderDocument(void* library);

} // namespace KXPlatform
