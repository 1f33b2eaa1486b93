// Feeds arbitrary patterns and argument lists to the printf-style formatter of
// string-table texts. The first byte gives the argument count (low three
// bits), each argument then takes one kind byte (odd: text) and, for a number,
// eight value bytes, for a text a length byte and that many bytes; the rest
// is the pattern in UTF-8. A pattern never reads past its arguments, and a
// refused one leaves the output untouched.
#include "fuzz_support.h"
#include "toolkit/message_format.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

using KXReuse::FormatArg;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    size_t at = 0;
    auto take = [&](size_t n) -> const uint8_t* {
        if (size - at < n)
            return nullptr;
        const uint8_t* p = data + at;
        at += n;
        return p;
    };
    const uint8_t* head = take(1);
    if (!head)
        return 0;
    std::vector<FormatArg> args;
    for (int k = 0; k < (*head & 7); ++k) {
        const uint8_t* kind = take(1);
        if (!kind)
            return 0;
        if (*kind & 1) {
            const uint8_t* length = take(1);
            const uint8_t* text = length ? take(*length) : nullptr;
            if (!text)
                return 0;
            args.emplace_back(QString::fromUtf8(reinterpret_cast<const char*>(text), *length));
        } else {
            const uint8_t* value = take(8);
            if (!value)
                return 0;
            long long n = 0;
            std::memcpy(&n, value, sizeof n);
            args.emplace_back(n);
        }
    }
    const QString pattern = QString::fromUtf8(reinterpret_cast<const char*>(data + at), qsizetype(size - at));

    const QString sentinel = QStringLiteral("untouched");
    QString out = sentinel;
    const bool formatted = KXReuse::FormatResText(pattern, args, &out);
    if (!formatted)
        KXFuzz::Check(out == sentinel, "a refused pattern leaves the output untouched");

    // Without placeholders the text needs no arguments and only %% changes.
    if (!KXReuse::HasPlaceholders(pattern)) {
        QString plain;
        KXFuzz::Check(KXReuse::FormatResText(pattern, {}, &plain), "a text without placeholders formats");
        QString expected = pattern;
        expected.replace(QStringLiteral("%%"), QStringLiteral("%"));
        KXFuzz::Check(plain == expected, "only %% changes in a text without placeholders");
        KXFuzz::Check(formatted && out == plain, "arguments beyond the placeholders are ignored");
    } else {
        QString none = sentinel;
        KXFuzz::Check(!KXReuse::FormatResText(pattern, {}, &none) && none == sentinel,
                      "a placeholder without an argument is refused");
    }
    return 0;
}
