// Feeds arbitrary date-time and boolean patterns to their formats. The first
// eight bytes are the date value (a double as stored in memory), the rest is
// the pattern in UTF-8. A translation is never empty, the month-name flag
// follows the minute runs of three or more letters, formatting stays within
// its buffer, and a boolean pattern splits into texts that rebuild it.
#include "fuzz_support.h"
#include "toolkit/boolean_format.h"
#include "toolkit/date_time_format.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

using KXReuse::CBooleanFormat;
using KXReuse::CDateTimeFormat;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < sizeof(double))
        return 0;
    double value = 0;
    std::memcpy(&value, data, sizeof value);
    const QString pattern = QString::fromUtf8(reinterpret_cast<const char*>(data + sizeof value),
                                              qsizetype(size - sizeof value));

    CDateTimeFormat format;
    format.SetPattern(pattern);
    KXFuzz::Check(!format.Code().isEmpty(), "a translation is never empty");
    KXFuzz::Check(format.Pattern() == pattern, "the pattern is kept unchanged");
    KXFuzz::Check(format.MonthNamesInCLocale() == pattern.contains(u"mmm"), "the month-name flag follows mmm");
    QString text;
    format.FormatValue(&text, value);
    KXFuzz::Check(text.size() < CDateTimeFormat::kBufferLength * 2, "formatting stays within its buffer");

    CBooleanFormat boolean;
    boolean.Parse(pattern);
    if (!pattern.isEmpty()) {
        const QString rebuilt = pattern.contains(u':') ? boolean.TrueText() + u':' + boolean.FalseText()
                                                       : boolean.TrueText();
        KXFuzz::Check(rebuilt == pattern, "the two texts rebuild the pattern");
        KXFuzz::Check(!boolean.TrueText().contains(u':'), "the true text ends at the first colon");
    }
    return 0;
}
