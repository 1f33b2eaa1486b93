// VariantChangeType across the conversion table the designer uses: every
// source kind to every target kind, one benchmark per source kind.
#include "kx/com/variant.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// The numbers are positions in kSourceNames: a new kind needs its case here and its name there at
// the same place, as the registered range is taken from the names.
CComVariant Source(int kind)
{
    switch (kind) {
    case 0: return CComVariant(SHORT(-1234));
    case 1: return CComVariant(LONG(123456789));
    case 2: return CComVariant(2.5f);
    case 3: return CComVariant(3.14159265358979);
    case 4: {
        CY cy;
        cy.int64 = 12345678;  // 1234.5678
        return CComVariant(cy);
    }
    case 5: {
        CComVariant date;
        // A date is stored as a double counting days, with the time as the fraction (.75 is 18
        // hours), so the type is set by hand to tell it from a plain VT_R8.
        date.vt = VT_DATE;
        date.date = 45413.75;  // 2024-05-01 18:00
        return date;
    }
    case 6: return CComVariant(true);
    case 7: return CComVariant(u"  -42.125 ");
    case 8: return CComVariant(u"2024-05-01 08:30:00");
    case 9: return CComVariant(u"True");
    default: return CComVariant();
    }
}

const char* const kSourceNames[] = {"I2", "I4", "R4", "R8", "CY", "DATE", "BOOL", "BSTR_number", "BSTR_date", "BSTR_bool"};

const VARTYPE kTargets[] = {VT_I2, VT_I4, VT_R4, VT_R8, VT_CY, VT_DATE, VT_BSTR, VT_BOOL, VT_UI1, VT_I8};

void BM_VariantChangeType(benchmark::State& state)
{
    const CComVariant source = Source(int(state.range(0)));
    state.SetLabel(kSourceNames[state.range(0)]);
    int64_t failed = 0;
    for (auto _ : state) {
        for (const VARTYPE target : kTargets) {
            // A fresh target for each conversion, so no result is left over from the type before;
            // clearing it is timed too.
            CComVariant dest;
            if (FAILED(VariantChangeType(&dest, &source, 0, target)))
                ++failed;
            benchmark::DoNotOptimize(dest.llVal);
        }
    }
    state.SetItemsProcessed(state.iterations() * int64_t(std::size(kTargets)));
    // Failures are averaged over the passes: if 2 of the 10 targets refuse the source, this reads
    // 2 however many iterations ran.
    state.counters["failed_per_row"] = double(failed) / double(state.iterations());
}
BENCHMARK(BM_VariantChangeType)->DenseRange(0, int(std::size(kSourceNames)) - 1);

// In-place conversion, as property code does with CComVariant::ChangeType.
void BM_ChangeTypeInPlace(benchmark::State& state)
{
    for (auto _ : state) {
        // Made anew in each pass so that the chain always starts from a LONG: 987654 becomes text,
        // then a double, then a LONG again.
        CComVariant value(LONG(987654));
        value.ChangeType(VT_BSTR);
        value.ChangeType(VT_R8);
        value.ChangeType(VT_I4);
        benchmark::DoNotOptimize(value.lVal);
    }
}
BENCHMARK(BM_ChangeTypeInPlace);

} // namespace

BENCHMARK_MAIN();
