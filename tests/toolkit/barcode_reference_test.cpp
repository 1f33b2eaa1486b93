// The check digits and symbols of the encoder against zint, an independent
// encoder, for the symbologies whose check digits scanners verify.
#include "toolkit/barcode_base_impl.h"

#include <zint.h>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace KXReuse;

namespace {

// Run lengths of alternating bars and spaces, the first a bar.
using Runs = std::vector<int>;

// Our module pattern at ratio 2: width index k is k + 1 modules.
Runs OurRuns(const std::string& pattern)
{
    Runs runs;
    for (char c : pattern) {
        int width = 0;
        if (c >= '0' && c <= '3')
            width = c - '0' + 1;
        else if (c >= '5' && c <= '8')
            width = c - '5' + 1;
        const bool bar = c >= '5';
        if (width == 0)
            continue;
        // A zero-width neighbour never occurs in these symbologies, so runs alternate.
        EXPECT_EQ(bar, runs.size() % 2 == 0) << pattern;
        runs.push_back(width);
    }
    return runs;
}

struct ZintResult {
    Runs runs;
    std::string text;
    std::string error;
};

// zint's first row as run lengths; wide elements of two-width symbologies
// (zint draws them 3 modules wide for 2 of 5) count as 2.
ZintResult Zint(int symbology, int option2, const std::string& data, bool twoWidths)
{
    std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> symbol(ZBarcode_Create(), ZBarcode_Delete);
    symbol->symbology = symbology;
    symbol->option_2 = option2;
    ZintResult result;
    const int rc = ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(data.data()),
                                   static_cast<int>(data.size()));
    if (rc >= ZINT_ERROR) {
        result.error = symbol->errtxt;
        return result;
    }
    bool current = true;
    int run = 0;
    for (int x = 0; x < symbol->width; ++x) {
        const bool bar = (symbol->encoded_data[0][x >> 3] >> (x & 7)) & 1;
        if (bar != current && run > 0) {
            result.runs.push_back(twoWidths ? std::min(run, 2) : run);
            run = 0;
        }
        current = bar;
        ++run;
    }
    if (run > 0)
        result.runs.push_back(twoWidths ? std::min(run, 2) : run);
    result.text = reinterpret_cast<const char*>(symbol->text);
    return result;
}

std::string Encode(int symbology, const std::string& text, bool check, std::string* rewritten)
{
    CBarcodeBaseImpl barcode;
    barcode.m_symbology = symbology;
    barcode.m_checkSum = check ? 1 : 0;
    barcode.m_text = text;
    std::string pattern = barcode.Encode();
    *rewritten = barcode.m_text;
    return pattern;
}

TEST(BarcodeReference, MsiMod10MatchesZint)
{
    // Every length from 1 to 9, odd and even, and a few digit mixes.
    const char* const texts[] = {"0", "7", "12", "123", "1234", "12345", "234567", "8052629",
                                 "99999999", "123456789", "4", "80523", "000000001"};
    for (const char* text : texts) {
        std::string rewritten;
        const Runs ours = OurRuns(Encode(kCodeMSI, text, false, &rewritten));
        const ZintResult zint = Zint(BARCODE_MSI_PLESSEY, 1, text, true);
        ASSERT_TRUE(zint.error.empty()) << text << ": " << zint.error;
        EXPECT_EQ(ours, zint.runs) << "MSI " << text;
    }
}

TEST(BarcodeReference, UpcECheckDigitIsThatOfTheExpandedUpcA)
{
    // One six-digit text for each last digit (each way of leaving out zeros).
    const char* const texts[] = {"123450", "654321", "100902", "123453", "123414",
                                 "123455", "425261", "012347", "999998", "123459"};
    for (const char* text : texts) {
        for (const bool e1 : {false, true}) {
            std::string rewritten;
            const Runs ours = OurRuns(Encode(e1 ? kCodeUPC_E1 : kCodeUPC_E0, text, true, &rewritten));
            const std::string numbered = std::string(e1 ? "1" : "0") + text;
            const ZintResult zint = Zint(BARCODE_UPCE, 0, numbered, false);
            ASSERT_TRUE(zint.error.empty()) << numbered << ": " << zint.error;
            EXPECT_EQ(ours, zint.runs) << "UPC-E " << numbered;
            // zint's text is number system, six digits, check digit.
            ASSERT_EQ(zint.text.size(), 8u) << zint.text;
            EXPECT_EQ(rewritten, zint.text.substr(1)) << "UPC-E " << numbered;
        }
    }
}

TEST(BarcodeReference, InterleavedTwoOfFiveMatchesZint)
{
    const char* const texts[] = {"1", "12", "123", "1234", "12345", "0", "98765432", "555555555"};
    for (const char* text : texts) {
        std::string rewritten;
        const Runs ours = OurRuns(Encode(kCode25_Interleaved, text, false, &rewritten));
        const ZintResult zint = Zint(BARCODE_C25INTER, 0, text, true);
        ASSERT_TRUE(zint.error.empty()) << text << ": " << zint.error;
        EXPECT_EQ(ours, zint.runs) << "Interleaved 2 of 5 " << text;
        EXPECT_EQ(rewritten, zint.text) << text;
    }
}

} // namespace
