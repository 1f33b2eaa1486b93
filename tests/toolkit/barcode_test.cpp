/*
 * Checks the barcode encoder first as text and then as pixels. Encode turns a text into a string
 * of module characters: 0 to 3 are spaces, 5 to 8 bars and A to D short bars, each one to four
 * narrow modules wide at ratio 2. The encoder tests compare that string with one built from width
 * digits or bit tables. The drawing tests expand it to a row of pixels with Expected and compare
 * this with what Draw left on a gray Canvas, where painted bars, painted spaces and untouched
 * pixels can be told apart.
 */
#include "toolkit/barcode_base_impl.h"

#include "kx/com/comptr.h"
#include "platform/com/ole_font.h"
#include "platform/gdi/gdi.h"
#include "toolkit/dc_device.h"
#include "toolkit/kx_exception.h"
#include "toolkit/text_layout.h"

#include <QImage>

#include <string>

#include <gtest/gtest.h>

using namespace KXReuse;
using namespace KXPlatform;

namespace {

// Width digits as module characters, the first a bar.
std::string Widths(const std::string& widths)
{
    std::string out;
    // Each literal joined in a call starts with a bar again, because every symbol but the last has
    // an even number of elements. For example, 211214 becomes 605153: bar 2, space 1, bar 1, space
    // 2, bar 1, space 4.
    bool bar = true;
    for (char w : widths) {
        out += static_cast<char>((bar ? '5' : '0') + (w - '1'));
        bar = !bar;
    }
    return out;
}

// Module bits of the published EAN/UPC tables (1 a bar module) as module characters.
std::string Bits(const std::string& bits)
{
    std::string widths;
    // Each pass takes one run of equal bits. 0001101 has the runs 3, 2, 1 and 1 and becomes 2605.
    // A run may be at most 4 long, as the next character, 4 or 9, stands for no module.
    for (size_t k = 0; k < bits.size();) {
        size_t end = k;
        while (end < bits.size() && bits[end] == bits[k])
            ++end;
        widths += static_cast<char>((bits[k] == '1' ? '5' : '0') + int(end - k) - 1);
        k = end;
    }
    return widths;
}

// The published left-hand odd-parity codes; right-hand codes are their
// complements, even-parity codes the right-hand ones reversed.
const char* const kOddBits[10] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                                  "0110001", "0101111", "0111011", "0110111", "0001011"};
std::string OddBits(char d) { return kOddBits[d - '0']; }
std::string RightBits(char d)
{
    // Swaps bars and spaces: 0 is 0001101 on the left and 1110010 on the right.
    std::string bits = OddBits(d);
    for (char& b : bits)
        b = b == '1' ? '0' : '1';
    return bits;
}
std::string EvenBits(char d)
{
    // Read backwards, the right-hand 1110010 of 0 becomes 0100111. Like the odd codes it starts
    // with a space and ends with a bar, so both parities can follow each other without a run
    // crossing from one digit into the next.
    std::string bits = RightBits(d);
    return std::string(bits.rbegin(), bits.rend());
}
// Digits can be turned into module characters one at a time because left-hand codes end with a bar
// and start with a space, and right-hand codes do the reverse. No run is split at a digit border
// or at a guard pattern.
std::string Odd(char d) { return Bits(OddBits(d)); }
std::string Even(char d) { return Bits(EvenBits(d)); }
std::string Right(char d) { return Bits(RightBits(d)); }

// The start and stop character of Code 39: nine elements, three of them wide, which makes 12
// modules at ratio 2. The table puts a narrow space, 0, between characters.
const std::string kStar39 = "515060605";

std::string Encoded(int symbology, const std::string& text, bool check = false, std::string* rewritten = nullptr)
{
    // A new object for each call, so no setting or text carries over from an earlier case.
    CBarcodeBaseImpl barcode;
    barcode.m_symbology = symbology;
    barcode.m_checkSum = check ? 1 : 0;
    barcode.m_text = text;
    const std::string pattern = barcode.Encode();
    // Encode may change m_text, for instance by adding leading zeros or a check digit, so the text
    // is read back only after the call.
    if (rewritten)
        *rewritten = barcode.m_text;
    return pattern;
}

// Each row fixes two results of Encode: the module pattern it returns and the text it leaves in
// m_text. The second matters because some symbologies pad or complete the text while others must
// leave it alone, even where characters were skipped.
TEST(BarcodeEncode, SymbologiesTable)
{
    struct Case {
        int symbology;
        const char* text;
        bool check;
        std::string pattern;
        const char* rewritten;
    };
    // In the PostNet row, A is a short bar and 5 a full one, both one module wide, and the 1 after
    // each is a space of two modules. The digit 1, 00011, is therefore A1A1A15151, between the
    // full bars that open and close the symbol.
    const Case cases[] = {
        // Code 39: A = 10, 1 = 1; the check row (10 + 1) mod 43 = 11 is B.
        {kCode39, "A1", false, kStar39 + "0" + "605051506" + "0" + "605150506" + "0" + kStar39, "A1"},
        {kCode39, "A1", true,
         kStar39 + "0" + "605051506" + "0" + "605150506" + "0" + "506051506" + "0" + kStar39, "A1"},
        // Lower case is outside the table and skipped.
        {kCode39, "a1", false, kStar39 + "0" + "605150506" + "0" + kStar39, "a1"},
        // Full ASCII: a is +A; the text is put back.
        {kCode39Extended, "a", false, kStar39 + "0" + "515051515" + "0" + "605051506" + "0" + kStar39, "a"},
        // Code 128 B: H = 40, i = 73; (104 + 40 + 2 x 73) mod 103 = 84.
        {kCode128B, "Hi", false, Widths("211214" "231113" "142112" "124112" "2331112"), "Hi"},
        // Code 128 A has no lower case: a counts as a blank (0); A = 33; (103 + 0 + 66) mod 103 = 66.
        {kCode128A, "aA", false, Widths("211412" "212222" "111323" "121421" "2331112"), "aA"},
        // Code 128 C: 123 becomes 01 23; (105 + 1 + 46) mod 103 = 49.
        {kCode128C, "123", false, Widths("211232" "222122" "312131" "211331" "2331112"), "0123"},
        // A pair that is not two digits counts as 00: (105 + 0 + 2 x 34) mod 103 = 70.
        {kCode128C, "x134", false, Widths("211232" "212222" "131123" "112412" "2331112"), "x134"},
        // EAN 128 C: 12 gets its check digit 3, then a leading 0; (105 + 102 + 2 + 69) mod 103 = 72.
        {kCodeEAN128C, "12", true, Widths("211232" "411131" "222122" "312131" "122411" "2331112"), "0123"},
        // EAN 128 B: FNC1 then 1 = 17 at weight 2: (104 + 102 + 34) mod 103 = 34.
        {kCodeEAN128B, "1", false, Widths("211214" "411131" "123221" "131123" "2331112"), "1"},
        // Code 93 of TEST93: check characters + and 6.
        {kCode93, "TEST93", false,
         Widths("111141" "211221" "221211" "211122" "211221" "141111" "111411" "113121" "121311" "1111411"),
         "TEST93"},
        // Code 93 full ASCII: a is (+)A; C = (10 + 2 x 46) mod 47 = 8, K = (2 x 10 + 3 x 46 + 8) mod 47 = 25 (P).
        {kCode93Extended, "a", false,
         Widths("111141" "122211" "211113" "131211" "131121" "1111411"), "a"},
        // MSI 1234: N = 24, digit sum of 48 is 12, plus 1 + 3: s = 16, check 4.
        {kCodeMSI, "1234", false,
         "60" "51515160" "51516051" "51516060" "51605151" "51605151" "515", "1234"},
        // PostNet: 1 is 00011, 2 is 00101.
        {kCodePostNet, "12", false, "51" "A1A1A15151" "A1A151A151" "5", "12"},
        // Codabar between A and B; x is skipped.
        {kCodeCodabar, "1x-", false, "5061515" "0" "5050615" "0" "5051605" "0" "5151506", "1x-"},
        // Interleaved 2 of 5: 1 (10001) in the bars, 2 (01001) in the spaces; an odd count gets a leading 0.
        {kCode25_Interleaved, " 1a2 ", false, "5050" "6051505061" "605", "12"},
        {kCode25_Interleaved, " 1a23 ", false, "5050" "5150606051" "5161505060" "605", "0123"},
        // MSI of an odd length: 1, 3 and 5 from the rightmost are doubled: 135 x 2 = 270, 9 + 2 + 4 = 15, check 5.
        {kCodeMSI, "12345", false,
         "60" "51515160" "51516051" "51516060" "51605151" "51605160" "51605160" "515", "12345"},
        {kCode25_Industrial, "1", false, "606050" "6050505060" "605060", "1"},
        {kCode25_Matrix, "1", false, "705050" "60506" "0" "70505", "1"},
        // EAN-13 of 12 digits with the check digit 1; parity ABAABB by the first digit 4.
        {kCodeEAN13, "400638133393", true,
         "505" + Odd('0') + Even('0') + Odd('6') + Odd('3') + Even('8') + Even('1') + "05050" + Right('3')
             + Right('3') + Right('3') + Right('9') + Right('3') + Right('1') + "505",
         "4006381333931"},
        // Thirteen characters are used unchanged, also with a wrong check digit.
        {kCodeEAN13, "4006381333932", true,
         "505" + Odd('0') + Even('0') + Odd('6') + Odd('3') + Even('8') + Even('1') + "05050" + Right('3')
             + Right('3') + Right('3') + Right('9') + Right('3') + Right('2') + "505",
         "4006381333932"},
        // Shorter texts get leading zeros.
        {kCodeEAN13, "5", false,
         "505" + Odd('0') + Odd('0') + Odd('0') + Odd('0') + Odd('0') + Odd('0') + "05050" + Right('0')
             + Right('0') + Right('0') + Right('0') + Right('0') + Right('5') + "505",
         "0000000000005"},
        {kCodeEAN8, "9638507", true,
         "505" + Odd('9') + Odd('6') + Odd('3') + Odd('8') + "05050" + Right('5') + Right('0') + Right('7')
             + Right('4') + "505",
         "96385074"},
        {kCodeUPC_A, "03600029145", true,
         "505" + Odd('0') + Odd('3') + Odd('6') + Odd('0') + Odd('0') + Odd('0') + "05050" + Right('2')
             + Right('9') + Right('1') + Right('4') + Right('5') + Right('2') + "505",
         "036000291452"},
        // UPC-E: 123456 stands for UPC-A 0 12345 0000 6, check 5; row 5 EooEEo, E even and o odd.
        // Six digits keep all six before their check digit.
        {kCodeUPC_E0, "123456", true,
         "505" + Even('1') + Odd('2') + Odd('3') + Even('4') + Even('5') + Odd('6') + "050505", "1234565"},
        {kCodeUPC_E0, "1234567", true,
         "505" + Even('1') + Odd('2') + Odd('3') + Even('4') + Even('5') + Odd('6') + "050505", "1234565"},
        // Without a check digit the seventh digit (2: EEooEo) chooses the parity.
        {kCodeUPC_E0, "12", false,
         "505" + Even('0') + Even('0') + Odd('0') + Odd('0') + Even('0') + Odd('1') + "050505", "0000012"},
        // E1: UPC-A 1 12345 0000 6 has the check digit 2; row 2 EEooEo, inverted.
        {kCodeUPC_E1, "123456", true,
         "505" + Odd('1') + Odd('2') + Even('3') + Even('4') + Odd('5') + Even('6') + "050505", "1234562"},
        // Five-digit supplement 52495: check 1, parity EoEoo.
        {kCodeUPC_Supp5, "52495", false,
         "506" + Even('5') + "05" + Odd('2') + "05" + Even('4') + "05" + Odd('9') + "05" + Odd('5'), "52495"},
        {kCodeUPC_Supp5, "52495", true,
         "506" + Even('5') + "05" + Odd('2') + "05" + Even('4') + "05" + Odd('9') + "05" + Odd('5'), "524951"},
        // Two-digit supplement 34: 34 mod 4 = 2, parity Eo.
        {kCodeUPC_Supp2, "34", false, "506" + Even('3') + "05" + Odd('4'), "34"},
        {kCodeUPC_Supp2, "7", false, "506" + Even('0') + "05" + Even('7'), "07"},
        // Outside 1 to 23: nothing.
        {0, "123", false, "", "123"},
        {24, "123", false, "", "123"},
    };
    // The same call gives both results, so a wrong text and a wrong pattern are reported
    // separately for one case.
    for (const Case& c : cases) {
        std::string rewritten;
        EXPECT_EQ(Encoded(c.symbology, c.text, c.check, &rewritten), c.pattern)
            << c.symbology << " " << c.text << " check " << c.check;
        EXPECT_EQ(rewritten, c.rewritten) << c.symbology << " " << c.text;
    }
}

TEST(BarcodeEncode, Code93RefusesCharactersOutsideItsTable)
{
    CBarcodeBaseImpl barcode;
    barcode.m_symbology = kCode93;
    barcode.m_text = "AB c";
    try {
        barcode.Encode();
        // Reached only when Encode returned normally. FAIL leaves the test at once, so the
        // comparison after the handler is then skipped.
        FAIL() << "no exception";
    } catch (const CKXException& e) {
        EXPECT_EQ(e.GetMessage(), QStringLiteral("Code93 bad Data"));
    }
    // Characters above ASCII are skipped by the full-ASCII form.
    EXPECT_EQ(Encoded(kCode93Extended, "\xb0" "A"), Encoded(kCode93, "A"));
}

TEST(BarcodeEncode, Helpers)
{
    for (int s = 0; s <= 24; ++s) {
        // The loop also covers 0 and 24, just outside the symbology numbers, and expects false for
        // both.
        const bool numeric = (s >= 1 && s <= 3) || s == 11 || s == 12 || (s >= 14 && s <= 20) || s == 23;
        EXPECT_EQ(CBarcodeBaseImpl::IsNumericOnlyType(s), numeric) << s;
    }
    EXPECT_EQ(CBarcodeBaseImpl::DigitSum(0), 0);
    // A negative number has the sum 0, not the sum of its digits without the sign.
    EXPECT_EQ(CBarcodeBaseImpl::DigitSum(-15), 0);
    EXPECT_EQ(CBarcodeBaseImpl::DigitSum(12345), 15);
    // The number does not fit in 32 bits, so this also shows that the argument is not cut down: 9
    // + 9 = 18.
    EXPECT_EQ(CBarcodeBaseImpl::DigitSum(90000000000009LL), 18);

    // Weights 3 and 1 alternate from the right end, starting with 3. Here the weighted sum is 89,
    // and 1 brings it to 90.
    EXPECT_EQ(CBarcodeBaseImpl::AppendEanCheckDigit("400638133393"), "4006381333931");
    EXPECT_EQ(CBarcodeBaseImpl::AppendEanCheckDigit("9638507"), "96385074");
    // With no digits the sum is 0, already a multiple of ten, so the check digit is 0.
    EXPECT_EQ(CBarcodeBaseImpl::AppendEanCheckDigit(""), "0");
    // A single digit stands rightmost and has weight 3: 3 + 7 = 10.
    EXPECT_EQ(CBarcodeBaseImpl::AppendEanCheckDigit("1"), "17");

    struct Ratio {
        int symbology;
        double ratio;
        double used;
    };
    // Code 39, Codabar and the supplement are brought into range, with 2 as the lower and 3 as the
    // upper limit where the rows reach them. Matrix 2 of 5 starts at 2.25. Code 128 B, EAN 128 C,
    // MSI and Interleaved 2 of 5 keep these values, even 0.5 and 5.
    const Ratio ratios[] = {
        {kCode39, 1.5, 2.0}, {kCode39, 3.5, 3.0},       {kCode39, 2.5, 2.5},  {kCode25_Matrix, 2.0, 2.25},
        {kCodeCodabar, 4, 3},  {kCodeUPC_Supp5, 1, 2},  {kCode128B, 1.5, 1.5}, {kCodeMSI, 5, 5},
        {kCodeEAN128C, 0.5, 0.5}, {kCode25_Interleaved, 2.2, 2.2},
    };
    for (const Ratio& r : ratios) {
        CBarcodeBaseImpl barcode;
        barcode.m_symbology = r.symbology;
        barcode.m_ratio = r.ratio;
        barcode.ClampRatio();
        EXPECT_DOUBLE_EQ(barcode.m_ratio, r.used) << r.symbology << " " << r.ratio;
        // The four widths follow from the ratio after clamping. At 2 they are 1, 2, 3 and 4; at
        // 2.25 they are 1, 2.25, 3.375 and 4.5.
        EXPECT_DOUBLE_EQ(barcode.m_moduleWidths[0], 1.0);
        EXPECT_DOUBLE_EQ(barcode.m_moduleWidths[1], r.used);
        EXPECT_DOUBLE_EQ(barcode.m_moduleWidths[2], 1.5 * r.used);
        EXPECT_DOUBLE_EQ(barcode.m_moduleWidths[3], 2 * r.used);
    }

    // The values of a new object. Drawing tests that leave a member unset count on them, above all
    // on Code 39, the caption below and ratio 2. In the pattern measured last, each group of four
    // characters adds 1 + 2 + 3 + 4 = 10.
    CBarcodeBaseImpl barcode;
    EXPECT_EQ(barcode.m_symbology, kCode39);
    EXPECT_EQ(barcode.m_alignment, kBarcodeAlignCenter);
    EXPECT_EQ(barcode.m_captionPosition, kCaptionBelow);
    EXPECT_EQ(barcode.m_direction, kBarcodeLeftToRight);
    EXPECT_DOUBLE_EQ(barcode.m_barWidth, 0);
    EXPECT_DOUBLE_EQ(barcode.m_ratio, 2.0);
    EXPECT_EQ(barcode.m_checkSum, 0);
    // Widths 1, 2, 3, 4 at the default ratio; other characters add nothing.
    EXPECT_DOUBLE_EQ(barcode.PatternWidth("0123" "5678" "ABCD" "49x"), 30);
}

// Draws on an image in memory and reads the pixels back. Black, white and the gray the image
// starts with are far enough apart to tell a bar, a painted space and an untouched spot from each
// other.
class BarcodeDraw : public ::testing::Test {
protected:
    static constexpr COLORREF kBack = RGB(255, 255, 255);
    static constexpr COLORREF kFore = RGB(0, 0, 0);

    // The DC is made on the address of image, so a Canvas has to stay in place while it is used.
    // The destructor deletes the DC while the image still exists.
    struct Canvas {
        QImage image;
        HDC dc = nullptr;
        CDCDevice device;
        Canvas(int width, int height) : image(width, height, QImage::Format_RGB32)
        {
            // This gray has a level of about 160, between the limits of Dark and Light, so an
            // untouched pixel reads as a question mark.
            image.fill(Qt::gray);
            dc = CreateImageDC(&image);
            // Keeps text from filling its background, so the gray stays visible between and around
            // the letters.
            SetBkMode(dc, TRANSPARENT);
            device.SetDC(dc);
        }
        ~Canvas()
        {
            // Checked for every canvas, also after a Draw that threw: pushed fonts must be popped
            // again and high precision switched off.
            EXPECT_EQ(device.FontDepth(), 0u);
            EXPECT_FALSE(device.IsHighPrecision());
            DeleteDC(dc);
        }
        bool Dark(int x, int y) const { return qGray(image.pixel(x, y)) < 64; }
        bool Light(int x, int y) const { return qGray(image.pixel(x, y)) > 192; }
        // Bar modules as 'b', spaces as 's', along a row or a column.
        std::string Row(int y, int from, int to) const
        {
            // The end is not included, so the string has to - from characters and can be compared
            // directly with Expected.
            std::string s;
            for (int x = from; x < to; ++x)
                s += Dark(x, y) ? 'b' : Light(x, y) ? 's' : '?';
            return s;
        }
        std::string Column(int x, int from, int to) const
        {
            std::string s;
            for (int y = from; y < to; ++y)
                s += Dark(x, y) ? 'b' : Light(x, y) ? 's' : '?';
            return s;
        }
        bool InkIn(const RECT& r) const
        {
            // Right and bottom are outside the rectangle, as usual for a RECT, so strips that
            // share an edge do not overlap.
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x)
                    if (Dark(x, y))
                        return true;
            return false;
        }
    };

    // The pixels a pattern gives at the given pixels per narrow module and ratio 2.
    static std::string Expected(const std::string& pattern, int pixels, bool beyondShortBars = false)
    {
        // One character for each pixel along the bars. 605 at 2 pixels gives bbbbssbb: a bar of 4,
        // a space of 2 and a bar of 2.
        std::string s;
        for (char c : pattern) {
            int index = 0;
            char kind = 'b';
            if (c >= '0' && c <= '3') {
                index = c - '0';
                kind = 's';
            } else if (c >= '5' && c <= '8') {
                index = c - '5';
            } else if (c >= 'A' && c <= 'D') {
                index = c - 'A';
                // Beyond their length short bars leave the canvas unpainted.
                if (beyondShortBars)
                    kind = '?';
            } else {
                // Other characters take no room, which agrees with PatternWidth.
                continue;
            }
            // Index + 1 is the true width only at ratio 2, so tests that use another ratio cannot
            // compare with this string.
            s += std::string(size_t(pixels * (index + 1)), kind);
        }
        return s;
    }

    ComPtr<IFont> m_font = KXPlatform::CreateFont(QStringLiteral("WenQuanYi Micro Hei"), 10);
};

TEST_F(BarcodeDraw, BarsInEveryDirection)
{
    const std::string pattern = Encoded(kCode39, "A1");
    // At one pixel per module the length of the string is the module count: four characters of 12
    // and three gaps make 51.
    const int length = static_cast<int>(Expected(pattern, 1).size());
    const std::string forward = Expected(pattern, 2);
    // Reversing the pixels is enough for the two opposite directions, since the symbol is the same
    // one read from its other end.
    const std::string backward(forward.rbegin(), forward.rend());
    struct Case {
        int direction;
        bool vertical;
        const std::string* expected;
    };
    const Case cases[] = {
        {kBarcodeLeftToRight, false, &forward},
        {kBarcodeRightToLeft, false, &backward},
        {kBarcodeTopToBottom, true, &forward},
        {kBarcodeBottomToTop, true, &backward},
    };
    for (const Case& c : cases) {
        const int extent = 2 * length;
        // The canvas is exactly as long as the symbol, 102 pixels, so the default centred
        // alignment has no room to move it and a comparison from pixel 0 is exact.
        Canvas canvas(c.vertical ? 30 : extent, c.vertical ? extent : 30);
        CBarcodeBaseImpl barcode;
        barcode.m_captionPosition = kCaptionNone;
        barcode.m_direction = c.direction;
        const RECT rect{0, 0, canvas.image.width(), canvas.image.height()};
        // 16 eighths: 2 pixels per narrow module.
        barcode.Draw(rect, &canvas.device, u"A1", 16, m_font.Get(), kBack, kFore);
        // Samples through the middle of the 30 pixels across the bars.
        const std::string drawn = c.vertical ? canvas.Column(15, 0, extent) : canvas.Row(15, 0, extent);
        EXPECT_EQ(drawn, *c.expected) << c.direction;
    }
}

TEST_F(BarcodeDraw, WithoutModuleWidthTheBarsFillTheRectangle)
{
    // Code 128 B of A is 46 modules: 92 pixels give 2 pixels a module.
    const std::string pattern = Encoded(kCode128B, "A");
    // Start, A and check character have 11 modules each and the stop has 13. If this failed, the
    // 92 pixels below would no longer be a whole multiple, so the test ends here.
    ASSERT_EQ(Expected(pattern, 1).size(), 46u);
    for (int direction : {kBarcodeLeftToRight, kBarcodeTopToBottom}) {
        const bool vertical = direction == kBarcodeTopToBottom;
        Canvas canvas(vertical ? 40 : 92, vertical ? 92 : 40);
        CBarcodeBaseImpl barcode;
        barcode.m_symbology = kCode128B;
        barcode.m_captionPosition = kCaptionNone;
        barcode.m_direction = direction;
        // The width argument 0 asks Draw to derive the module width from the rectangle: 92 / 46 =
        // 2 pixels.
        barcode.Draw(RECT{0, 0, canvas.image.width(), canvas.image.height()}, &canvas.device, u"A", 0,
                     m_font.Get(), kBack, kFore);
        const std::string drawn = vertical ? canvas.Column(20, 0, 92) : canvas.Row(20, 0, 92);
        // Only equal if the symbol starts at the first pixel and ends at the last.
        EXPECT_EQ(drawn, Expected(pattern, 2)) << direction;
        // Bars take the whole other extent.
        EXPECT_EQ(vertical ? canvas.Row(0, 0, 40) : canvas.Column(0, 0, 40), std::string(40, 'b'));
    }
}

TEST_F(BarcodeDraw, ShortBarsHangFromTheTopOrLieAgainstTheRight)
{
    const std::string pattern = Encoded(kCodePostNet, "12");
    // 12 bars of one module and 11 spaces of two make 34, and 8 eighths draw each module one pixel
    // wide.
    const int extent = static_cast<int>(Expected(pattern, 1).size());
    {
        Canvas canvas(extent, 50);
        CBarcodeBaseImpl barcode;
        barcode.m_symbology = kCodePostNet;
        barcode.m_captionPosition = kCaptionNone;
        barcode.Draw(RECT{0, 0, extent, 50}, &canvas.device, u"12", 8, m_font.Get(), kBack, kFore);
        // Short bars are 2/5 of 50 = 20 pixels long.
        EXPECT_EQ(canvas.Row(5, 0, extent), Expected(pattern, 1));
        // Row 19 is the last of the short bars' 20 and row 20 the first below them, so the pair
        // pins the length to the pixel. Spaces and full bars are still painted at row 49.
        EXPECT_EQ(canvas.Row(19, 0, extent), Expected(pattern, 1));
        EXPECT_EQ(canvas.Row(20, 0, extent), Expected(pattern, 1, true));
        EXPECT_EQ(canvas.Row(49, 0, extent), Expected(pattern, 1, true));
    }
    {
        Canvas canvas(50, extent);
        CBarcodeBaseImpl barcode;
        barcode.m_symbology = kCodePostNet;
        barcode.m_captionPosition = kCaptionNone;
        barcode.m_direction = kBarcodeTopToBottom;
        barcode.Draw(RECT{0, 0, 50, extent}, &canvas.device, u"12", 8, m_font.Get(), kBack, kFore);
        // The short bars take the rightmost 20 of 50 columns, 30 to 49; column 29 is the first
        // where they are missing.
        EXPECT_EQ(canvas.Column(49, 0, extent), Expected(pattern, 1));
        EXPECT_EQ(canvas.Column(30, 0, extent), Expected(pattern, 1));
        EXPECT_EQ(canvas.Column(29, 0, extent), Expected(pattern, 1, true));
        EXPECT_EQ(canvas.Column(0, 0, extent), Expected(pattern, 1, true));
    }
}

TEST_F(BarcodeDraw, CaptionTakesItsStrip)
{
    // Measures the text height apart from the code under test, so the strip expected below does
    // not depend on Draw. The earlier font is selected again before the deletion because GDI must
    // not delete a font that is still selected.
    HDC measure = CreateCompatibleDC(nullptr);
    HFONT font = CreateFontFromIFont(m_font.Get());
    HFONT previous = SelectObject(measure, font);
    SIZE size{};
    GetTextExtentPoint32(measure, QStringLiteral("A1"), &size);
    SelectObject(measure, previous);
    DeleteObject(font);
    DeleteDC(measure);
    const int ch = size.cy;
    // Without a real font height the strip would be almost empty and the checks below would say
    // nothing.
    ASSERT_GT(ch, 5);

    struct Case {
        int direction;
        int position;
    };
    const Case cases[] = {
        {kBarcodeLeftToRight, kCaptionBelow},
        {kBarcodeLeftToRight, kCaptionAbove},
        {kBarcodeTopToBottom, kCaptionBelow},
        {kBarcodeBottomToTop, kCaptionAbove},
    };
    for (const Case& c : cases) {
        // Counts on both vertical directions having numbers at or above kBarcodeTopToBottom and
        // both horizontal ones below it.
        const bool vertical = c.direction >= kBarcodeTopToBottom;
        const int w = vertical ? 80 : 200, h = vertical ? 200 : 80;
        Canvas canvas(w, h);
        CBarcodeBaseImpl barcode;
        barcode.m_direction = c.direction;
        barcode.m_captionPosition = c.position;
        const RECT rect{0, 0, w, h};
        barcode.Draw(rect, &canvas.device, u"A1", 0, m_font.Get(), kBack, kFore);

        // Both start as the whole rectangle and are cut at one shared edge. With ch 14 and a
        // horizontal symbol 80 high, a caption below gets rows 66 to 79 and the bars rows 0 to 65.
        // For vertical symbols, below means the left side and above the right side.
        RECT strip = rect, bars = rect;
        if (!vertical && c.position == kCaptionBelow) {
            strip.top = h - ch;
            bars.bottom = strip.top;
        } else if (!vertical) {
            strip.bottom = ch;
            bars.top = ch;
        } else if (c.position == kCaptionBelow) {
            strip.right = ch;
            bars.left = ch;
        } else {
            strip.left = w - ch;
            bars.right = strip.left;
        }
        EXPECT_TRUE(canvas.InkIn(strip)) << c.direction << " " << c.position;
        // The strip is not painted as bars: its gray shows around the caption.
        EXPECT_FALSE(canvas.Light(strip.left, strip.top)) << c.direction << " " << c.position;
        // The first bar lies right beside the strip and fills the rest across.
        const int first = c.direction == kBarcodeBottomToTop ? h - 1 : 0;
        const std::string across = vertical ? canvas.Row(first, bars.left, bars.right)
                                            : canvas.Column(first, bars.top, bars.bottom);
        // One gray or white pixel would break the string, so this catches bars that stop short of
        // the strip as well as a first bar that does not start at the edge.
        EXPECT_EQ(across, std::string(size_t(vertical ? bars.right - bars.left : bars.bottom - bars.top), 'b'))
            << c.direction << " " << c.position;
    }
}

TEST_F(BarcodeDraw, CaptionIsTheTextBeforeEncoding)
{
    // EAN-13 adds its check digit, but the caption shows the text as given.
    const int w = 240, h = 80;
    Canvas drawn(w, h);
    CBarcodeBaseImpl barcode;
    barcode.m_symbology = kCodeEAN13;
    barcode.m_checkSum = 1;
    barcode.m_alignment = kBarcodeAlignNear;
    barcode.Draw(RECT{0, 0, w, h}, &drawn.device, u"400638133393", 0, m_font.Get(), kBack, kFore);
    // Shows that the text really was changed by this Draw; otherwise the comparison below would
    // prove little.
    EXPECT_EQ(barcode.m_text, "4006381333931");

    Canvas own(w, h);
    // Draws the expected caption directly through the device, without a barcode. PopFont has to
    // follow, as the canvas checks for an empty font stack when it is destroyed.
    own.device.PushFont(m_font.Get());
    HDC measure = CreateCompatibleDC(nullptr);
    HFONT font = CreateFontFromIFont(m_font.Get());
    HFONT previous = SelectObject(measure, font);
    SIZE size{};
    GetTextExtentPoint32(measure, QStringLiteral("400638133393"), &size);
    SelectObject(measure, previous);
    DeleteObject(font);
    DeleteDC(measure);
    // The strip is as high as the measured text and lies at the bottom, because the barcode keeps
    // its default caption position. Left alignment here corresponds to kBarcodeAlignNear above.
    const RECT strip{0, h - size.cy, w, h};
    own.device.DrawWrappedText(u"400638133393", -1, &strip, kAlignMiddleLeft, false, 0, 0);
    own.device.PopFont();
    // Only the strip is compared, since the bars above it exist on one canvas alone. A thirteenth
    // digit in the caption would show up as extra ink.
    for (int y = strip.top; y < h; ++y)
        ASSERT_EQ(drawn.Row(y, 0, w), own.Row(y, 0, w)) << y;
}

TEST_F(BarcodeDraw, RatioIsClampedBeforeDrawing)
{
    Canvas canvas(400, 20);
    CBarcodeBaseImpl barcode;
    barcode.m_ratio = 1.5;
    barcode.m_captionPosition = kCaptionNone;
    barcode.Draw(RECT{0, 0, 400, 20}, &canvas.device, u"A", 8, m_font.Get(), kBack, kFore);
    // Draw writes the clamped ratio back to the object, so 1.5 has to be set again before the next
    // symbology is tried.
    EXPECT_DOUBLE_EQ(barcode.m_ratio, 2.0);
    barcode.m_symbology = kCode128B;
    barcode.m_ratio = 1.5;
    barcode.Draw(RECT{0, 0, 400, 20}, &canvas.device, u"A", 8, m_font.Get(), kBack, kFore);
    EXPECT_DOUBLE_EQ(barcode.m_ratio, 1.5);
    // The widest module is twice the ratio, 2 x 1.5, which shows that the widths were worked out
    // anew for the second Draw.
    EXPECT_DOUBLE_EQ(barcode.m_moduleWidths[3], 3.0);
}

TEST_F(BarcodeDraw, NothingForEmptyTextAndCode93ErrorsPass)
{
    Canvas canvas(100, 40);
    // A deep copy, because the DC goes on drawing into the original image.
    const QImage before = canvas.image.copy();
    CBarcodeBaseImpl barcode;
    // The caption is on by default, so an unchanged image means that neither bars nor a caption
    // were drawn, for an empty text and for a null one.
    barcode.Draw(RECT{0, 0, 100, 40}, &canvas.device, u"", 0, m_font.Get(), kBack, kFore);
    barcode.Draw(RECT{0, 0, 100, 40}, &canvas.device, nullptr, 0, m_font.Get(), kBack, kFore);
    EXPECT_EQ(canvas.image, before);

    barcode.m_symbology = kCode93;
    // Lower case is outside the plain Code 93 table. The unchanged image afterwards shows that the
    // text is encoded before anything is painted.
    EXPECT_THROW(barcode.Draw(RECT{0, 0, 100, 40}, &canvas.device, u"abc", 0, m_font.Get(), kBack, kFore),
                 CKXException);
    EXPECT_EQ(canvas.image, before);
}

TEST_F(BarcodeDraw, TextIsTakenInTheAnsiCodePage)
{
    Canvas canvas(300, 20);
    CBarcodeBaseImpl barcode;
    barcode.m_symbology = kCode128B;
    barcode.m_captionPosition = kCaptionNone;
    barcode.Draw(RECT{0, 0, 300, 20}, &canvas.device, u"中A", 0, m_font.Get(), kBack, kFore);
    // The Chinese character becomes two bytes, so m_text holds three. The literal is split because
    // a hexadecimal escape would otherwise take in the A as another digit.
    EXPECT_EQ(barcode.m_text, "\xd6\xd0" "A");
    // Both bytes lie outside set B and count as blanks.
    barcode.m_text = "\xd6\xd0" "A";
    EXPECT_EQ(barcode.Encode(), Encoded(kCode128B, "  A"));
}

TEST_F(BarcodeDraw, ExtremeWidthsAndRatiosAreDrawnWithoutOverflow)
{
    Canvas canvas(60, 20);
    CBarcodeBaseImpl barcode;
    barcode.m_captionPosition = kCaptionNone;
    barcode.m_symbology = kCode128B;
    // Twice this ratio is beyond the range of a double and becomes infinite, while 1.5 times it
    // still fits. Code 39 would be held to 3, so the symbology is one whose ratio is left alone.
    barcode.m_ratio = 1e308;
    // This call and the next only have to return. They cover the huge ratio with a huge module
    // width and with a width fitted to the rectangle; no pixels are checked.
    barcode.Draw(RECT{0, 0, 60, 20}, &canvas.device, u"A", 0x7fffffff, m_font.Get(), kBack, kFore);
    barcode.Draw(RECT{0, 0, 60, 20}, &canvas.device, u"A", 0, m_font.Get(), kBack, kFore);
    // The first bar starts at the left edge and covers everything to its right.
    barcode.m_ratio = 2;
    // 0x7fffffff eighths are about 268 million pixels for one narrow module, so the first bar
    // alone is far longer than the 60 pixels of the canvas.
    barcode.Draw(RECT{0, 0, 60, 20}, &canvas.device, u"A", 0x7fffffff, m_font.Get(), kBack, kFore);
    EXPECT_EQ(canvas.Row(10, 0, 60), std::string(60, 'b'));
}

} // namespace
