// Feeds arbitrary texts to the barcode encoders. The first byte chooses the
// symbology (0 to 24, outside 1 to 23 included), the second the check flag
// (low bit), the rest is the text in the ANSI code page. Patterns hold only
// module characters, only Code 93 refuses a text, and the numeric-only
// symbologies leave digits alone in the text.
#include "fuzz_support.h"
#include "toolkit/barcode_base_impl.h"
#include "toolkit/kx_exception.h"

#include <cstddef>
#include <cstdint>
#include <string>

using KXReuse::CBarcodeBaseImpl;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    CBarcodeBaseImpl barcode;
    barcode.m_symbology = data[0] % 25;
    barcode.m_checkSum = data[1] & 1;
    barcode.m_text.assign(reinterpret_cast<const char*>(data + 2), size - 2);
    std::string pattern;
    try {
        pattern = barcode.Encode();
    } catch (const KXReuse::CKXException&) {
        KXFuzz::Check(barcode.m_symbology == KXReuse::kCode93, "only Code 93 refuses a text");
        return 0;
    }
    for (char c : pattern) {
        const bool module = (c >= '0' && c <= '3') || (c >= '5' && c <= '8') || (c >= 'A' && c <= 'D');
        KXFuzz::Check(module, "patterns hold module characters only");
    }
    const bool known = barcode.m_symbology >= 1 && barcode.m_symbology <= 23;
    KXFuzz::Check(known == !pattern.empty(), "every symbology gives a pattern, others none");
    if (CBarcodeBaseImpl::IsNumericOnlyType(barcode.m_symbology)) {
        for (char c : barcode.m_text)
            KXFuzz::Check(c >= '0' && c <= '9', "numeric symbologies keep digits only");
    }
    barcode.ClampRatio();
    KXFuzz::Check(barcode.PatternWidth(pattern) >= 0, "pattern widths are not negative");
    return 0;
}
