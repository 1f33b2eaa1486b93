// Feeds arbitrary numeric format patterns and values to the number format.
// The first eight bytes are the value (a double as stored in memory), the
// rest is the pattern in UTF-8. Every pattern compiles, every result fits the
// output buffer, and the pattern text built back compiles to the same digits.
#include "fuzz_support.h"
#include "toolkit/number_format.h"

#include <cstddef>
#include <cstdint>
#include <cmath>
#include <cstring>

using KXReuse::CNumberFormat;
using KXReuse::CNumberFormatSection;

namespace {

bool SameDigits(const CNumberFormatSection& a, const CNumberFormatSection& b)
{
    return a.maxDecimals == b.maxDecimals && a.minDecimals == b.minDecimals
           && a.minIntegerDigits == b.minIntegerDigits && a.grouping == b.grouping && a.percent == b.percent
           && a.parentheses == b.parentheses && a.currency == b.currency && a.exponent == b.exponent;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < sizeof(double))
        return 0;
    double value = 0;
    std::memcpy(&value, data, sizeof value);
    const QString pattern = QString::fromUtf8(reinterpret_cast<const char*>(data + sizeof value),
                                              qsizetype(size - sizeof value));

    CNumberFormat format;
    format.Parse(pattern);
    const QString text = format.Format(value);
    KXFuzz::Check(text.size() <= CNumberFormat::kMaxResultLength, "results fit the output buffer");
    if (format.CapitalDigitMode() && !format.MoneyTextMode() && std::isfinite(value)) {
        for (QChar c : text)
            KXFuzz::Check(QStringView(u"零壹贰叁肆伍陆柒捌玖").contains(c), "capital digits only");
    }

    QString built;
    format.BuildFormatText(&built);
    CNumberFormat again;
    again.Parse(built);
    KXFuzz::Check(again.MoneyTextMode() == format.MoneyTextMode(), "money text mode survives");
    KXFuzz::Check(again.CapitalDigitMode() == format.CapitalDigitMode(), "capital digit mode survives");
    KXFuzz::Check(again.HasNegativeSection() == format.HasNegativeSection(), "negative section survives");
    KXFuzz::Check(again.HasZeroSection() == format.HasZeroSection(), "zero section survives");
    KXFuzz::Check(SameDigits(again.PositiveSection(), format.PositiveSection()), "positive digits survive");
    if (format.HasNegativeSection())
        KXFuzz::Check(SameDigits(again.NegativeSection(), format.NegativeSection()), "negative digits survive");
    if (format.HasZeroSection())
        KXFuzz::Check(SameDigits(again.ZeroSection(), format.ZeroSection()), "zero digits survive");
    return 0;
}
