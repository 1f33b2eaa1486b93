// Feeds arbitrary text to the file-filter reader of the open and save
// dialogs ("|" stands for the NUL separator as well, so that the corpus stays
// readable). A parsed list has a description and patterns in every entry and
// gives one Qt name filter per entry.
#include "fuzz_support.h"
#include "platform/win/common_dialogs.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QString filter = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    filter.replace(u'|', QChar(u'\0'));
    QList<KXPlatform::FileFilterEntry> entries;
    if (!KXPlatform::ParseFileFilter(filter, &entries))
        return 0;
    QString written;
    for (const KXPlatform::FileFilterEntry& entry : entries) {
        KXFuzz::Check(!entry.description.isEmpty() && !entry.patterns.isEmpty(), "every entry has both parts");
        for (const QString& pattern : entry.patterns)
            KXFuzz::Check(!pattern.isEmpty() && pattern == pattern.trimmed(), "patterns are trimmed, not blank");
        written += entry.description + QChar(u'\0') + entry.patterns.join(u';') + QChar(u'\0');
    }
    QList<KXPlatform::FileFilterEntry> again;
    KXFuzz::Check(KXPlatform::ParseFileFilter(written, &again) && again.size() == entries.size(),
                  "a written list reads back");
    for (qsizetype i = 0; i < entries.size(); ++i)
        KXFuzz::Check(again[i].description == entries[i].description && again[i].patterns == entries[i].patterns,
                      "entries read back as written");
    const QStringList names = KXPlatform::QtNameFilters(entries);
    KXFuzz::Check(names.size() == entries.size(), "one Qt name filter per entry");
    return 0;
}
