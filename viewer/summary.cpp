/*
 * Reduces a run of variants to one aggregate chosen by number. Compute first counts blank and
 * non-blank values and copies whatever reads as a number into its own list, then walks that list
 * for the deviations from the mean. The switch builds its result from these totals, going back to
 * the original values just for the distinct count.
 */
#include "viewer/summary.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace KXEngine {

namespace {

// A text of spaces is blank, while the number 0 and the value false are not.
bool IsBlank(const QVariant& v)
{
    return !v.isValid() || v.isNull() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty());
}

bool NumberOf(const QVariant& v, double* out)
{
    // QVariant would convert true to 1, so booleans are turned away before they can enter a sum.
    if (IsBlank(v) || v.typeId() == QMetaType::Bool)
        return false;
    bool ok = false;
    *out = v.typeId() == QMetaType::QString ? v.toString().trimmed().toDouble(&ok) : v.toDouble(&ok);
    return ok;
}

} // namespace

QVariant CSummary::Compute(long function, long rank, const std::vector<QVariant>& values)
{
    std::vector<double> numbers;
    numbers.reserve(values.size());
    long blanks = 0;
    long nonBlank = 0;
    for (const QVariant& v : values) {
        double d = 0;
        if (IsBlank(v))
            ++blanks;
        else
            ++nonBlank;
        if (NumberOf(v, &d))
            numbers.push_back(d);
    }
    const double n = double(numbers.size());
    double sum = 0;
    for (double d : numbers)
        sum += d;
    const double mean = numbers.empty() ? 0 : sum / n;
    double devSq = 0, absDev = 0;
    for (double d : numbers) {
        // For 2, 4 and 9 the mean is 5, devSq is 9 + 1 + 16 = 26 and absDev is 3 + 1 + 4 = 8.
        devSq += (d - mean) * (d - mean);
        absDev += std::fabs(d - mean);
    }
    switch (function) {
    case 1: return sum;
    case 2: return numbers.empty() ? QVariant() : QVariant(mean);
    case 3: return qlonglong(numbers.size());
    case 4: return numbers.empty() ? QVariant() : QVariant(*std::min_element(numbers.begin(), numbers.end()));
    case 5: return numbers.empty() ? QVariant() : QVariant(*std::max_element(numbers.begin(), numbers.end()));
    // Dividing by n - 1 needs at least two numbers; 26 from three numbers gives 13 here and about
    // 8.67 in case 7.
    case 6: return numbers.size() < 2 ? QVariant() : QVariant(devSq / (n - 1));
    case 7: return numbers.empty() ? QVariant() : QVariant(devSq / n);
    case 8: return numbers.size() < 2 ? QVariant() : QVariant(std::sqrt(devSq / (n - 1)));
    case 9: return numbers.empty() ? QVariant() : QVariant(std::sqrt(devSq / n));
    case 10: return numbers.empty() ? QVariant() : QVariant(absDev / n);
    case 11: return devSq;
    case 12: return qlonglong(blanks);
    case 13: return qlonglong(nonBlank);
    case 14: {
        // Values are compared as untrimmed text, so the number 1 and the text "1" count once.
        QSet<QString> distinct;
        for (const QVariant& v : values) {
            if (!IsBlank(v))
                distinct.insert(v.toString());
        }
        return qlonglong(distinct.size());
    }
    case 15: {
        // Texts and other non-numbers count as 0 among the non-blank values.
        if (nonBlank == 0)
            return {};
        // For 4, "abc" and 8 this gives 12 / 3 = 4, where case 2 gives 6.
        return sum / double(nonBlank);
    }
    case 16:
    case 17: {
        if (rank < 1 || size_t(rank) > numbers.size())
            return {};
        std::sort(numbers.begin(), numbers.end());
        // Duplicates keep their own ranks: in 5, 5, 8 rank 2 is 5 from either end.
        return function == 16 ? numbers[size_t(rank - 1)] : numbers[numbers.size() - size_t(rank)];
    }
    default: return {};
    }
}

} // namespace KXEngine
