// Feeds arbitrary bytes to the string table reader as a table file: a table
// either adds every one of its entries or none, and a module never takes the
// same id twice.
#include "fuzz_support.h"
#include "platform/win/string_module.h"

#include <cstddef>
#include <cstdint>

using KXPlatform::CStringModule;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    CStringModule module;
    QString error;
    const bool read = module.AddTable(bytes, &error);
    KXFuzz::Check(read == error.isEmpty(), "an error text exactly when the table is refused");
    if (!read) {
        KXFuzz::Check(module.Count() == 0, "a refused table adds nothing");
        KXFuzz::Check(error.startsWith(QStringLiteral("line ")), "the error names the line");
        return 0;
    }
    for (const UINT id : module.Ids()) {
        QString text;
        KXFuzz::Check(module.Find(id, &text), "every id read is found");
        QString loaded;
        KXFuzz::Check(KXPlatform::LoadStringFromModule(&module, id, &loaded) && loaded == text, "LoadString agrees");
    }
    // The same table again repeats its ids, so a non-empty one is refused whole.
    const int count = module.Count();
    QString again;
    KXFuzz::Check(module.AddTable(bytes, &again) == (count == 0), "a second copy is refused unless empty");
    KXFuzz::Check(module.Count() == count, "a refused second copy leaves the module as it was");
    return 0;
}
