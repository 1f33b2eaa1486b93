// Feeds arbitrary text to the typed properties' text-to-value conversions:
// whole and decimal numbers, flag sets and number pairs. A flag set holds only
// its items' masks and reads back from its own text; a pair reads back from
// its own text to the same two-decimal text; bad texts raise the property's
// own error.
#include "fuzz_support.h"
#include "property/bitset_property.h"
#include "property/float_pair_property.h"
#include "property/number_property.h"
#include "property/vocabularies.h"
#include "toolkit/kx_exception.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

using namespace KXDesign::KXProperty;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    KXFuzz::EnsureWidgetsApplication();
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString trimmed = text.trimmed();

    (void)CShortProperty::FromText(trimmed);
    (void)CIntegerProperty::FromText(trimmed);
    const double number = CFloatProperty::FromText(trimmed);
    KXFuzz::Check(!std::isnan(number) || trimmed.contains(u'n', Qt::CaseInsensitive), "NaN only from its own text");

    static CBitsetProperty& borders = [] () -> CBitsetProperty& {
        static CBitsetProperty p;
        p.InitBitsetProperty(u"BorderStyles", 0, nullptr, nullptr, &FillBorderStylesEnum);
        return p;
    }();
    try {
        const int32_t value = borders.ParseGroupText(trimmed);
        int32_t all = 0;
        for (const auto& item : borders.Items())
            all |= static_cast<int32_t>(item.value);
        KXFuzz::Check((value & ~all) == 0, "a flag set holds only its items' masks");
        borders.SetValue(value);
        QString written;
        borders.GetValueText(written, false);
        KXFuzz::Check(borders.ParseGroupText(written) == value, "a flag set reads back from its text");
    } catch (const KXReuse::CKXException& error) {
        KXFuzz::Check(error.GetMessage().contains(trimmed) || trimmed.isEmpty(), "the error names the text");
    }

    static CFloatPairProperty pair(u"Left", u"Top", 0, 0);
    QString written;
    try {
        pair.SetValue(pair.ParseGroupText(trimmed));
        pair.GetValueText(written, false);
    } catch (const KXReuse::CKXException&) {
        KXFuzz::Check(!trimmed.contains(u','), "only a text without a comma is refused");
        return 0;
    }
    // Texts are cut to the property's 31 characters; a shorter one reads back.
    if (written.size() < 31) {
        pair.SetValue(pair.ParseGroupText(written));
        QString again;
        pair.GetValueText(again, false);
        KXFuzz::Check(again == written, "a pair reads back from its text");
    }
    return 0;
}
