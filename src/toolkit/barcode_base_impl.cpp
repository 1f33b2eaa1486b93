#include "toolkit/barcode_base_impl.h"

#include "toolkit/char_classes.h"
#include "toolkit/kx_exception.h"
#include "toolkit/module_state.h"
#include "toolkit/text_layout.h"

#include "platform/gdi/gdi.h"
#include "platform/richedit/code_page.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace KXReuse {

using namespace KXPlatform;

namespace {

// Code 39: character, bars '5'/'6' (narrow/wide) and spaces '0'/'1', check value.
struct Code39Row {
    char c;
    const char* pattern;
    int value;
};
constexpr Code39Row kCode39Rows[44] = {
    {'0', "505160605", 0}, {'1', "605150506", 1}, {'2', "506150506", 2}, {'3', "606150505", 3},
    {'4', "505160506", 4}, {'5', "605160505", 5}, {'6', "506160505", 6}, {'7', "505150606", 7},
    {'8', "605150605", 8}, {'9', "506150605", 9}, {'A', "605051506", 10}, {'B', "506051506", 11},
    {'C', "606051505", 12}, {'D', "505061506", 13}, {'E', "605061505", 14}, {'F', "506061505", 15},
    {'G', "505051606", 16}, {'H', "605051605", 17}, {'I', "506051605", 18}, {'J', "505061605", 19},
    {'K', "605050516", 20}, {'L', "506050516", 21}, {'M', "606050515", 22}, {'N', "505060516", 23},
    {'O', "605060515", 24}, {'P', "506060515", 25}, {'Q', "505050616", 26}, {'R', "605050615", 27},
    {'S', "506050615", 28}, {'T', "505060615", 29}, {'U', "615050506", 30}, {'V', "516050506", 31},
    {'W', "616050505", 32}, {'X', "515060506", 33}, {'Y', "615060505", 34}, {'Z', "516060505", 35},
    {'-', "515050606", 36}, {'.', "615050605", 37}, {' ', "516050605", 38}, {'$', "515151505", 39},
    {'/', "515150515", 40}, {'+', "515051515", 41}, {'%', "505151515", 42}, {'*', "515060605", 0},
};
constexpr int kCode39Star = 43;

// Code 39 full ASCII: the sequence of each ASCII code.
constexpr const char* kCode39FullAscii[128] = {
    "%U", "$A", "$B", "$C", "$D", "$E", "$F", "$G",
    "$H", "$I", "$J", "$K", "$L", "$M", "$N", "$O",
    "$P", "$Q", "$R", "$S", "$T", "$U", "$V", "$W",
    "$X", "$Y", "$Z", "%A", "%B", "%C", "%D", "%E",
    " ", "/A", "/B", "/C", "/D", "/E", "/F", "/G",
    "/H", "/I", "/J", "/K", "/L", "/M", "/N", "/O",
    "0", "1", "2", "3", "4", "5", "6", "7",
    "8", "9", "/Z", "%F", "%G", "%H", "%I", "%J",
    "%V", "A", "B", "C", "D", "E", "F", "G",
    "H", "I", "J", "K", "L", "M", "N", "O",
    "P", "Q", "R", "S", "T", "U", "V", "W",
    "X", "Y", "Z", "%K", "%L", "%M", "%N", "%O",
    "%W", "+A", "+B", "+C", "+D", "+E", "+F", "+G",
    "+H", "+I", "+J", "+K", "+L", "+M", "+N", "+O",
    "+P", "+Q", "+R", "+S", "+T", "+U", "+V", "+W",
    "+X", "+Y", "+Z", "%P", "%Q", "%R", "%S", "%T",
};

// Code 128 by value: set A character, set B character, set C pair, widths.
constexpr int kNone = -1;
struct Code128Row {
    int a;
    int b;
    const char* pair;
    const char* widths;
};
constexpr Code128Row kCode128[103] = {
    {' ', ' ', "00", "212222"}, // 0
    {'!', '!', "01", "222122"}, // 1
    {'"', '"', "02", "222221"}, // 2
    {'#', '#', "03", "121223"}, // 3
    {'$', '$', "04", "121322"}, // 4
    {'%', '%', "05", "131222"}, // 5
    {'&', '&', "06", "122213"}, // 6
    {'\'', '\'', "07", "122312"}, // 7
    {'(', '(', "08", "132212"}, // 8
    {')', ')', "09", "221213"}, // 9
    {'*', '*', "10", "221312"}, // 10
    {'+', '+', "11", "231212"}, // 11
    {',', ',', "12", "112232"}, // 12
    {'-', '-', "13", "122132"}, // 13
    {'.', '.', "14", "122231"}, // 14
    {'/', '/', "15", "113222"}, // 15
    {'0', '0', "16", "123122"}, // 16
    {'1', '1', "17", "123221"}, // 17
    {'2', '2', "18", "223211"}, // 18
    {'3', '3', "19", "221132"}, // 19
    {'4', '4', "20", "221231"}, // 20
    {'5', '5', "21", "213212"}, // 21
    {'6', '6', "22", "223112"}, // 22
    {'7', '7', "23", "312131"}, // 23
    {'8', '8', "24", "311222"}, // 24
    {'9', '9', "25", "321122"}, // 25
    {':', ':', "26", "321221"}, // 26
    {';', ';', "27", "312212"}, // 27
    {'<', '<', "28", "322112"}, // 28
    {'=', '=', "29", "322211"}, // 29
    {'>', '>', "30", "212123"}, // 30
    {'?', '?', "31", "212321"}, // 31
    {'@', '@', "32", "232121"}, // 32
    {'A', 'A', "33", "111323"}, // 33
    {'B', 'B', "34", "131123"}, // 34
    {'C', 'C', "35", "131321"}, // 35
    {'D', 'D', "36", "112313"}, // 36
    {'E', 'E', "37", "132113"}, // 37
    {'F', 'F', "38", "132311"}, // 38
    {'G', 'G', "39", "211313"}, // 39
    {'H', 'H', "40", "231113"}, // 40
    {'I', 'I', "41", "231311"}, // 41
    {'J', 'J', "42", "112133"}, // 42
    {'K', 'K', "43", "112331"}, // 43
    {'L', 'L', "44", "132131"}, // 44
    {'M', 'M', "45", "113123"}, // 45
    {'N', 'N', "46", "113321"}, // 46
    {'O', 'O', "47", "133121"}, // 47
    {'P', 'P', "48", "313121"}, // 48
    {'Q', 'Q', "49", "211331"}, // 49
    {'R', 'R', "50", "231131"}, // 50
    {'S', 'S', "51", "213113"}, // 51
    {'T', 'T', "52", "213311"}, // 52
    {'U', 'U', "53", "213131"}, // 53
    {'V', 'V', "54", "311123"}, // 54
    {'W', 'W', "55", "311321"}, // 55
    {'X', 'X', "56", "331121"}, // 56
    {'Y', 'Y', "57", "312113"}, // 57
    {'Z', 'Z', "58", "312311"}, // 58
    {'[', '[', "59", "332111"}, // 59
    {'\\', '\\', "60", "314111"}, // 60
    {']', ']', "61", "221411"}, // 61
    {'^', '^', "62", "431111"}, // 62
    {'_', '_', "63", "111224"}, // 63
    {'\x00', '`', "64", "111422"}, // 64
    {'\x01', 'a', "65", "121124"}, // 65
    {'\x02', 'b', "66", "121421"}, // 66
    {'\x03', 'c', "67", "141122"}, // 67
    {'\x04', 'd', "68", "141221"}, // 68
    {'\x05', 'e', "69", "112214"}, // 69
    {'\x06', 'f', "70", "112412"}, // 70
    {'\x07', 'g', "71", "122114"}, // 71
    {'\x08', 'h', "72", "122411"}, // 72
    {'\x09', 'i', "73", "142112"}, // 73
    {'\x0a', 'j', "74", "142211"}, // 74
    {'\x0b', 'k', "75", "241211"}, // 75
    {'\x0c', 'l', "76", "221114"}, // 76
    {'\x0d', 'm', "77", "413111"}, // 77
    {'\x0e', 'n', "78", "241112"}, // 78
    {'\x0f', 'o', "79", "134111"}, // 79
    {'\x10', 'p', "80", "111242"}, // 80
    {'\x11', 'q', "81", "121142"}, // 81
    {'\x12', 'r', "82", "121241"}, // 82
    {'\x13', 's', "83", "114212"}, // 83
    {'\x14', 't', "84", "124112"}, // 84
    {'\x15', 'u', "85", "124211"}, // 85
    {'\x16', 'v', "86", "411212"}, // 86
    {'\x17', 'w', "87", "421112"}, // 87
    {'\x18', 'x', "88", "421211"}, // 88
    {'\x19', 'y', "89", "212141"}, // 89
    {'\x1a', 'z', "90", "214121"}, // 90
    {'\x1b', '{', "91", "412121"}, // 91
    {'\x1c', '|', "92", "111143"}, // 92
    {'\x1d', '}', "93", "111341"}, // 93
    {'\x1e', '~', "94", "131141"}, // 94
    {'\x1f', '\x7f', "95", "114113"}, // 95
    {kNone, kNone, "96", "114311"}, // 96
    {kNone, kNone, "97", "411113"}, // 97
    {kNone, kNone, "98", "411311"}, // 98
    {kNone, kNone, "99", "113141"}, // 99
    {kNone, kNone, "  ", "114131"}, // 100
    {kNone, kNone, "  ", "311141"}, // 101
    {kNone, kNone, "  ", "411131"}, // 102
};
constexpr const char* kCode128StartA = "211412";
constexpr const char* kCode128StartB = "211214";
constexpr const char* kCode128StartC = "211232";
constexpr int kCode128StartValueA = 103;
constexpr int kCode128StartValueB = 104;
constexpr int kCode128StartValueC = 105;
constexpr int kCode128Fnc1 = 102;
constexpr const char* kCode128Stop = "2331112";

// Code 93 by value; the shifts ($) (%) (/) (+) are written '[' ']' '{' '}'.
struct Code93Row {
    char c;
    const char* widths;
};
constexpr Code93Row kCode93Rows[47] = {
    {'0', "131112"}, {'1', "111213"}, {'2', "111312"}, {'3', "111411"}, {'4', "121113"}, {'5', "121212"},
    {'6', "121311"}, {'7', "111114"}, {'8', "131211"}, {'9', "141111"}, {'A', "211113"}, {'B', "211212"},
    {'C', "211311"}, {'D', "221112"}, {'E', "221211"}, {'F', "231111"}, {'G', "112113"}, {'H', "112212"},
    {'I', "112311"}, {'J', "122112"}, {'K', "132111"}, {'L', "111123"}, {'M', "111222"}, {'N', "111321"},
    {'O', "121122"}, {'P', "131121"}, {'Q', "212112"}, {'R', "212211"}, {'S', "211122"}, {'T', "211221"},
    {'U', "221121"}, {'V', "222111"}, {'W', "112122"}, {'X', "112221"}, {'Y', "122121"}, {'Z', "123111"},
    {'-', "121131"}, {'.', "311112"}, {' ', "311211"}, {'$', "321111"}, {'/', "112131"}, {'+', "113121"},
    {'%', "211131"}, {'[', "121221"}, {']', "312111"}, {'{', "311121"}, {'}', "122211"},
};
constexpr const char* kCode93Start = "111141";
constexpr const char* kCode93Stop = "1111411";

constexpr const char* kCode93FullAscii[128] = {
    "]U", "[A", "[B", "[C", "[D", "[E", "[F", "[G",
    "[H", "[I", "[J", "[K", "[L", "[M", "[N", "[O",
    "[P", "[Q", "[R", "[S", "[T", "[U", "[V", "[W",
    "[X", "[Y", "[Z", "]A", "]B", "]C", "]D", "]E",
    " ", "{A", "{B", "{C", "{D", "{E", "{F", "{G",
    "{H", "{I", "{J", "{K", "{L", "-", ".", "{O",
    "0", "1", "2", "3", "4", "5", "6", "7",
    "8", "9", "{Z", "]F", "]G", "]H", "]I", "]J",
    "]V", "A", "B", "C", "D", "E", "F", "G",
    "H", "I", "J", "K", "L", "M", "N", "O",
    "P", "Q", "R", "S", "T", "U", "V", "W",
    "X", "Y", "Z", "]K", "]L", "]M", "]N", "]O",
    "]W", "}A", "}B", "}C", "}D", "}E", "}F", "}G",
    "}H", "}I", "}J", "}K", "}L", "}M", "}N", "}O",
    "}P", "}Q", "}R", "}S", "}T", "}U", "}V", "}W",
    "}X", "}Y", "}Z", "]P", "]Q", "]R", "]S", "]T",
};

// Codabar: bars '5'/'6', spaces '0'/'1'.
struct CodabarRow {
    char c;
    const char* pattern;
};
constexpr CodabarRow kCodabar[20] = {
    {'0', "5050516"}, {'1', "5050615"}, {'2', "5051506"}, {'3', "6150505"}, {'4', "5060515"},
    {'5', "6050515"}, {'6', "5150506"}, {'7', "5150605"}, {'8', "5160505"}, {'9', "6051505"},
    {'-', "5051605"}, {'$', "5061505"}, {':', "6050606"}, {'/', "6060506"}, {'.', "6060605"},
    {'+', "5060606"}, {'A', "5061515"}, {'B', "5151506"}, {'C', "5051516"}, {'D', "5051615"},
};

// MSI: one bar-space pair per bit, "51" for 0 and "60" for 1.
constexpr const char* kMSI[10] = {
    "51515151", "51515160", "51516051", "51516060", "51605151",
    "51605160", "51606051", "51606060", "60515151", "60515160",
};

// PostNet: "51" a full bar, "A1" a short one.
constexpr const char* kPostNet[10] = {
    "5151A1A1A1", "A1A1A15151", "A1A151A151", "A1A15151A1", "A151A1A151",
    "A151A151A1", "A15151A1A1", "51A1A1A151", "51A1A151A1", "51A151A1A1",
};

// 2 of 5: '1' wide, '0' narrow.
constexpr const char* kTwoOfFive[10] = {
    "00110", "10001", "01001", "11000", "00101", "10100", "01100", "00011", "10010", "01010",
};

// EAN/UPC digit sets: A odd parity and B even parity (space, bar, space, bar),
// C right hand (bar, space, bar, space).
constexpr const char* kEanSetA[10] = {
    "2605", "1615", "1516", "0805", "0526", "0625", "0508", "0706", "0607", "2506",
};
constexpr const char* kEanSetB[10] = {
    "0517", "0616", "1606", "0535", "1705", "0715", "3505", "1525", "2515", "1507",
};
constexpr const char* kEanSetC[10] = {
    "7150", "6160", "6061", "5350", "5071", "5170", "5053", "5251", "5152", "7051",
};

// EAN-13 parity of the six left digits by the first digit.
constexpr const char* kEan13Parity[10] = {
    "AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB", "ABBAAB", "ABBBAA", "ABABAB", "ABABBA", "ABBABA",
};
// UPC-E parity by check digit: 'E' even, 'o' odd.
constexpr const char* kUpcEParity[10] = {
    "EEEooo", "EEoEoo", "EEooEo", "EEoooE", "EoEEoo", "EooEEo", "EoooEE", "EoEoEo", "EoEooE", "EooEoE",
};
// UPC 2-digit supplement parity by value mod 4.
constexpr const char* kSupp2Parity[4] = {"oo", "oE", "Eo", "EE"};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
int DigitOf(char c) { return IsDigit(c) ? c - '0' : 0; }

std::string PadTo(const std::string& text, size_t n)
{
    return text.size() < n ? std::string(n - text.size(), '0') + text : text;
}

std::string LastDigits(const std::string& text, size_t n)
{
    return text.size() > n ? text.substr(text.size() - n) : text;
}

// Width digits as alternating bars and spaces, the first a bar.
std::string WidthsToModules(const std::string& widths)
{
    std::string modules;
    modules.reserve(widths.size());
    bool bar = true;
    for (char w : widths) {
        const int index = std::clamp(w - '1', 0, 3);
        modules += static_cast<char>((bar ? '5' : '0') + index);
        bar = !bar;
    }
    return modules;
}

// The digit sum of 2 N for a decimal number N of any length.
int DigitSumOfDouble(const std::string& number)
{
    int sum = 0;
    int carry = 0;
    for (auto it = number.rbegin(); it != number.rend(); ++it) {
        const int doubled = 2 * DigitOf(*it) + carry;
        sum += doubled % 10;
        carry = doubled / 10;
    }
    return sum + carry;
}

const char* EanDigit(const char* const* set, char c) { return set[DigitOf(c)]; }

// The UPC-A number (number system, ten digits) that six UPC-E digits stand for;
// the last digit tells where the zeros were left out.
std::string ExpandUpcE(char numberSystem, const std::string& d)
{
    std::string a(1, numberSystem);
    switch (d[5]) {
    case '0': case '1': case '2': a += d.substr(0, 2) + d[5] + "0000" + d.substr(2, 3); break;
    case '3': a += d.substr(0, 3) + "00000" + d.substr(3, 2); break;
    case '4': a += d.substr(0, 4) + "00000" + d[4]; break;
    default: a += d.substr(0, 5) + "0000" + d[5]; break;
    }
    return a;
}

// Device coordinates in eighths of a pixel, kept where they cannot overflow.
LONG Eighths(double value)
{
    constexpr double kLimit = 1 << 30;
    if (std::isnan(value))
        return 0;
    return static_cast<LONG>(std::clamp(value, -kLimit, kLimit));
}

} // namespace

CBarcodeBaseImpl::CBarcodeBaseImpl() { ClampRatio(); }

CBarcodeBaseImpl::~CBarcodeBaseImpl()
{
    SysFreeString(m_text1);
    SysFreeString(m_text2);
}

bool CBarcodeBaseImpl::IsNumericOnlyType(int32_t symbology)
{
    return (symbology >= kCode25_Interleaved && symbology <= kCode25_Matrix) || symbology == kCodeMSI
           || symbology == kCodePostNet || (symbology >= kCodeEAN8 && symbology <= kCodeUPC_Supp5)
           || symbology == kCodeEAN128C;
}

void CBarcodeBaseImpl::ClampRatio()
{
    // A ratio that is not a number keeps the default.
    if (!std::isfinite(m_ratio))
        m_ratio = 2.0;
    switch (m_symbology) {
    case kCode25_Interleaved: case kCode25_Industrial: case kCode39: case kCode39Extended:
    case kCodeCodabar: case kCodeEAN8: case kCodeEAN13: case kCodeUPC_A: case kCodeUPC_E0:
    case kCodeUPC_E1: case kCodeUPC_Supp2: case kCodeUPC_Supp5:
        m_ratio = std::clamp(m_ratio, 2.0, 3.0);
        break;
    case kCode25_Matrix:
        m_ratio = std::clamp(m_ratio, 2.25, 3.0);
        break;
    default:
        break;
    }
    m_moduleWidths[0] = 1.0;
    m_moduleWidths[1] = m_ratio;
    m_moduleWidths[2] = 1.5 * m_ratio;
    m_moduleWidths[3] = 2 * m_ratio;
}

double CBarcodeBaseImpl::PatternWidth(const std::string& pattern) const
{
    double width = 0;
    for (char c : pattern) {
        if (c >= '0' && c <= '3')
            width += m_moduleWidths[c - '0'];
        else if (c >= '5' && c <= '8')
            width += m_moduleWidths[c - '5'];
        else if (c >= 'A' && c <= 'D')
            width += m_moduleWidths[c - 'A'];
    }
    return width;
}

int CBarcodeBaseImpl::DigitSum(long long n)
{
    int sum = 0;
    for (; n >= 1; n /= 10)
        sum += static_cast<int>(n % 10);
    return sum;
}

std::string CBarcodeBaseImpl::AppendEanCheckDigit(const std::string& digits)
{
    // Characters that are not digits count as 0.
    int sum = 0;
    int weight = 3;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        sum += weight * DigitOf(*it);
        weight = 4 - weight;
    }
    return digits + static_cast<char>('0' + (10 - sum % 10) % 10);
}

std::string CBarcodeBaseImpl::Encode()
{
    if (IsNumericOnlyType(m_symbology)) {
        size_t begin = 0, end = m_text.size();
        while (begin < end && IsBlankChar(char16_t(static_cast<unsigned char>(m_text[begin]))))
            ++begin;
        while (end > begin && IsBlankChar(char16_t(static_cast<unsigned char>(m_text[end - 1]))))
            --end;
        std::string digits;
        for (size_t k = begin; k < end; ++k) {
            if (IsDigit(m_text[k]))
                digits += m_text[k];
        }
        m_text = digits;
    }
    switch (m_symbology) {
    case kCode25_Interleaved: return EncodeCode25Interleaved();
    case kCode25_Industrial: return EncodeCode25Industrial();
    case kCode25_Matrix: return EncodeCode25Matrix();
    case kCode39: return EncodeCode39();
    case kCode39Extended: return EncodeCode39Extended();
    case kCode128A: case kCode128B: case kCode128C:
    case kCodeEAN128A: case kCodeEAN128B: case kCodeEAN128C:
        return EncodeCode128();
    case kCode93: return EncodeCode93();
    case kCode93Extended: return EncodeCode93Extended();
    case kCodeMSI: return EncodeMSI();
    case kCodePostNet: return EncodePostNet();
    case kCodeCodabar: return EncodeCodabar();
    case kCodeEAN8: return EncodeEAN8();
    case kCodeEAN13: return EncodeEAN13();
    case kCodeUPC_A: return EncodeUPCA();
    case kCodeUPC_E0: return EncodeUPCE(false);
    case kCodeUPC_E1: return EncodeUPCE(true);
    case kCodeUPC_Supp2: return EncodeSupp2();
    case kCodeUPC_Supp5: return EncodeSupp5();
    default: return std::string();
    }
}

std::string CBarcodeBaseImpl::EncodeCode25Interleaved()
{
    // Digits go in pairs: an odd count gets a leading zero rather than losing its last digit.
    if (m_text.size() % 2 == 1)
        m_text.insert(m_text.begin(), '0');
    std::string p = "5050";
    for (size_t k = 0; k + 1 < m_text.size(); k += 2) {
        const char* bars = kTwoOfFive[DigitOf(m_text[k])];
        const char* spaces = kTwoOfFive[DigitOf(m_text[k + 1])];
        for (int i = 0; i < 5; ++i) {
            p += bars[i] == '1' ? '6' : '5';
            p += spaces[i] == '1' ? '1' : '0';
        }
    }
    return p + "605";
}

std::string CBarcodeBaseImpl::EncodeCode25Industrial() const
{
    std::string p = "606050";
    for (char c : m_text) {
        for (const char* f = kTwoOfFive[DigitOf(c)]; *f; ++f)
            p += *f == '1' ? "60" : "50";
    }
    return p + "605060";
}

std::string CBarcodeBaseImpl::EncodeCode25Matrix() const
{
    std::string p = "705050";
    for (char c : m_text) {
        const char* flags = kTwoOfFive[DigitOf(c)];
        for (int i = 0; i < 5; ++i) {
            const bool wide = flags[i] == '1';
            p += i % 2 == 0 ? (wide ? '6' : '5') : (wide ? '1' : '0');
        }
        p += '0';
    }
    return p + "70505";
}

std::string CBarcodeBaseImpl::EncodeCode39() const
{
    std::string p = std::string(kCode39Rows[kCode39Star].pattern) + "0";
    int sum = 0;
    for (char c : m_text) {
        const auto row = std::find_if(std::begin(kCode39Rows), std::end(kCode39Rows),
                                      [c](const Code39Row& r) { return r.c == c; });
        if (row == std::end(kCode39Rows))
            continue;
        p += row->pattern;
        p += '0';
        sum += row->value;
    }
    if (m_checkSum) {
        p += kCode39Rows[sum % 43].pattern;
        p += '0';
    }
    return p + kCode39Rows[kCode39Star].pattern;
}

std::string CBarcodeBaseImpl::EncodeCode39Extended()
{
    const std::string original = m_text;
    std::string replaced;
    for (char c : original) {
        const unsigned char code = static_cast<unsigned char>(c);
        if (code < 128)
            replaced += kCode39FullAscii[code];
    }
    m_text = replaced;
    std::string p = EncodeCode39();
    m_text = original;
    return p;
}

std::string CBarcodeBaseImpl::EncodeCode128()
{
    const bool ean = m_symbology >= kCodeEAN128A;
    const bool setC = m_symbology == kCode128C || m_symbology == kCodeEAN128C;
    const bool setA = m_symbology == kCode128A || m_symbology == kCodeEAN128A;
    if (ean && m_checkSum)
        m_text = AppendEanCheckDigit(m_text);

    std::string widths;
    int checksum = 0;
    if (setC) {
        widths = kCode128StartC;
        checksum = kCode128StartValueC;
    } else if (setA) {
        widths = kCode128StartA;
        checksum = kCode128StartValueA;
    } else {
        widths = kCode128StartB;
        checksum = kCode128StartValueB;
    }
    int weight = 1;
    if (ean) {
        widths += kCode128[kCode128Fnc1].widths;
        checksum += kCode128Fnc1;
        weight = 2;
    }
    auto add = [&](int value) {
        widths += kCode128[value].widths;
        checksum += value * weight;
        ++weight;
    };
    if (setC) {
        if (m_text.size() % 2 != 0)
            m_text.insert(m_text.begin(), '0');
        for (size_t k = 0; k + 1 < m_text.size(); k += 2) {
            const char high = m_text[k], low = m_text[k + 1];
            add(IsDigit(high) && IsDigit(low) ? DigitOf(high) * 10 + DigitOf(low) : 0);
        }
    } else {
        for (char c : m_text) {
            const int code = static_cast<unsigned char>(c);
            int value = 0;  // a character outside the set counts as a blank
            for (int v = 0; v < 103; ++v) {
                if ((setA ? kCode128[v].a : kCode128[v].b) == code) {
                    value = v;
                    break;
                }
            }
            add(value);
        }
    }
    widths += kCode128[checksum % 103].widths;
    widths += kCode128Stop;
    return WidthsToModules(widths);
}

std::string CBarcodeBaseImpl::EncodeCode93() const
{
    std::vector<int> values;
    for (char c : m_text) {
        const auto row = std::find_if(std::begin(kCode93Rows), std::end(kCode93Rows),
                                      [c](const Code93Row& r) { return r.c == c; });
        if (row == std::end(kCode93Rows))
            throw CKXException(QString::fromUtf16(kCode93BadData));
        values.push_back(static_cast<int>(row - std::begin(kCode93Rows)));
    }
    int sumC = 0, sumK = 0;
    const size_t n = values.size();
    for (size_t i = 0; i < n; ++i) {
        const int value = values[n - 1 - i];
        sumC += value * static_cast<int>(i % 20 + 1);
        sumK += value * static_cast<int>((i + 1) % 15 + 1);
    }
    const int c = sumC % 47;
    const int k = (sumK + c) % 47;
    std::string widths = kCode93Start;
    for (int value : values)
        widths += kCode93Rows[value].widths;
    widths += kCode93Rows[c].widths;
    widths += kCode93Rows[k].widths;
    widths += kCode93Stop;
    return WidthsToModules(widths);
}

std::string CBarcodeBaseImpl::EncodeCode93Extended()
{
    const std::string original = m_text;
    std::string replaced;
    for (char c : original) {
        const unsigned char code = static_cast<unsigned char>(c);
        if (code < 128)
            replaced += kCode93FullAscii[code];
    }
    m_text = replaced;
    std::string p = EncodeCode93();
    m_text = original;
    return p;
}

std::string CBarcodeBaseImpl::EncodeMSI() const
{
    // Mod 10: the digits at every second place from the rightmost one form the
    // number that is doubled.
    std::string p = "60";
    std::string doubled;
    int otherSum = 0;
    const size_t n = m_text.size();
    for (size_t k = 0; k < n; ++k) {
        p += kMSI[DigitOf(m_text[k])];
        if ((n - 1 - k) % 2 == 0)
            doubled += m_text[k];
        else
            otherSum += DigitOf(m_text[k]);
    }
    const int s = DigitSumOfDouble(doubled) + otherSum;
    p += kMSI[(10 - s % 10) % 10];
    return p + "515";
}

std::string CBarcodeBaseImpl::EncodePostNet() const
{
    std::string p = "51";
    for (char c : m_text)
        p += kPostNet[DigitOf(c)];
    return p + "5";
}

std::string CBarcodeBaseImpl::EncodeCodabar() const
{
    auto patternOf = [](char c) -> const char* {
        for (const CodabarRow& row : kCodabar) {
            if (row.c == c)
                return row.pattern;
        }
        return nullptr;
    };
    std::string p = std::string(patternOf('A')) + "0";
    for (char c : m_text) {
        if (const char* pattern = patternOf(c)) {
            p += pattern;
            p += '0';
        }
    }
    return p + patternOf('B');
}

std::string CBarcodeBaseImpl::EncodeEAN8()
{
    // Digits beyond the symbol's length are not encoded.
    if (m_checkSum)
        m_text = AppendEanCheckDigit(PadTo(m_text, 7).substr(0, 7));
    else
        m_text = PadTo(m_text, 8).substr(0, 8);
    std::string p = "505";
    for (int k = 0; k < 4; ++k)
        p += EanDigit(kEanSetA, m_text[k]);
    p += "05050";
    for (int k = 4; k < 8; ++k)
        p += EanDigit(kEanSetC, m_text[k]);
    return p + "505";
}

std::string CBarcodeBaseImpl::EncodeEAN13()
{
    if (m_text.size() != 13) {
        m_text = PadTo(m_text, 13);
        if (m_checkSum)
            m_text = AppendEanCheckDigit(LastDigits(m_text, 12));
        m_text.resize(13);
    }
    const char* parity = kEan13Parity[DigitOf(m_text[0])];
    std::string p = "505";
    for (int k = 1; k <= 6; ++k)
        p += EanDigit(parity[k - 1] == 'A' ? kEanSetA : kEanSetB, m_text[k]);
    p += "05050";
    for (int k = 7; k <= 12; ++k)
        p += EanDigit(kEanSetC, m_text[k]);
    return p + "505";
}

std::string CBarcodeBaseImpl::EncodeUPCA()
{
    m_text = PadTo(m_text, 12);
    if (m_checkSum)
        m_text = AppendEanCheckDigit(LastDigits(m_text, 11));
    m_text.resize(12);
    std::string p = "505";
    for (int k = 0; k < 6; ++k)
        p += EanDigit(kEanSetA, m_text[k]);
    p += "05050";
    for (int k = 6; k < 12; ++k)
        p += EanDigit(kEanSetC, m_text[k]);
    return p + "505";
}

std::string CBarcodeBaseImpl::EncodeUPCE(bool inverted)
{
    // E0 takes its first six digits for the check digit: a text of six digits
    // is padded to six only, so that none of them is dropped.
    // The check digit is that of the expanded UPC-A number, number system 0 for
    // E0 and 1 for E1.
    const auto withCheckDigit = [inverted](const std::string& six) {
        const std::string upcA = AppendEanCheckDigit(ExpandUpcE(inverted ? '1' : '0', six));
        return six + upcA.back();
    };
    if (m_checkSum && !inverted)
        m_text = withCheckDigit(PadTo(m_text, 6).substr(0, 6));
    m_text = PadTo(m_text, 7);
    if (m_checkSum && inverted)
        m_text = withCheckDigit(LastDigits(m_text, 6));
    m_text.resize(7);
    const char* parity = kUpcEParity[DigitOf(m_text[6])];
    std::string p = "505";
    for (int k = 0; k < 6; ++k) {
        const bool even = parity[k] == 'E';
        p += EanDigit(even != inverted ? kEanSetB : kEanSetA, m_text[k]);
    }
    return p + "050505";
}

std::string CBarcodeBaseImpl::EncodeSupp5()
{
    m_text = PadTo(m_text, 5);
    m_text.resize(5);
    const int check = (3 * (DigitOf(m_text[0]) + DigitOf(m_text[2]) + DigitOf(m_text[4]))
                       + 9 * (DigitOf(m_text[1]) + DigitOf(m_text[3])))
                      % 10;
    const char* parity = kUpcEParity[check] + 1;
    std::string p = "506";
    for (int k = 0; k < 5; ++k) {
        if (k > 0)
            p += "05";
        p += EanDigit(parity[k] == 'E' ? kEanSetB : kEanSetA, m_text[k]);
    }
    if (m_checkSum)
        m_text += static_cast<char>('0' + check);
    return p;
}

std::string CBarcodeBaseImpl::EncodeSupp2()
{
    m_text = PadTo(m_text, 2);
    m_text.resize(2);
    const char* parity = kSupp2Parity[(DigitOf(m_text[0]) * 10 + DigitOf(m_text[1])) % 4];
    std::string p = "506";
    p += EanDigit(parity[0] == 'E' ? kEanSetB : kEanSetA, m_text[0]);
    p += "05";
    p += EanDigit(parity[1] == 'E' ? kEanSetB : kEanSetA, m_text[1]);
    return p;
}

void CBarcodeBaseImpl::DrawCaption(RECT* bars, CDrawDevice* device, const QString& caption, IFont* font)
{
    const bool vertical = m_direction == kBarcodeTopToBottom || m_direction == kBarcodeBottomToTop;
    const bool above = m_captionPosition == kCaptionAbove;
    device->PushFont(font);

    SIZE size{};
    HDC dc = CModuleState::Instance().MeasuringDC();
    HDC temporary = dc ? nullptr : CreateCompatibleDC(nullptr);
    if (!dc)
        dc = temporary;
    HFONT measuring = font ? CreateFontFromIFont(font) : nullptr;
    HFONT previous = measuring ? SelectObject(dc, measuring) : nullptr;
    GetTextExtentPoint32(dc, caption, &size);
    if (measuring) {
        SelectObject(dc, previous);
        DeleteObject(measuring);
    }
    if (temporary)
        DeleteDC(temporary);
    const LONG cw = size.cx, ch = size.cy;

    const WCHAR* text = reinterpret_cast<const WCHAR*>(caption.utf16());
    const int32_t length = static_cast<int32_t>(caption.size());
    if (!vertical) {
        RECT strip = *bars;
        if (above) {
            strip.bottom = strip.top + ch;
            bars->top = strip.bottom;
        } else {
            strip.top = strip.bottom - ch;
            bars->bottom = strip.top;
        }
        const int16_t align = m_alignment == kBarcodeAlignNear ? kAlignMiddleLeft
                              : m_alignment == kBarcodeAlignFar ? kAlignMiddleRight
                                                                : kAlignMiddleCenter;
        device->DrawWrappedText(text, length, &strip, align, false, 0, 0);
    } else {
        RECT strip = *bars;
        if (above) {
            strip.left = strip.right - ch;
            bars->right = strip.left;
        } else {
            strip.right = strip.left + ch;
            bars->left = strip.right;
        }
        LONG y = (strip.top + strip.bottom - cw) / 2;
        if (m_alignment == kBarcodeAlignNear)
            y = strip.top;
        else if (m_alignment == kBarcodeAlignFar)
            y = strip.bottom - cw;
        device->TextOutRotated(text, length, strip.right, y, 270);
    }
    device->PopFont();
}

void CBarcodeBaseImpl::Draw(const RECT& rect, CDrawDevice* device, const OLECHAR* text, int32_t moduleWidth,
                            IFont* font, COLORREF backColor, COLORREF foreColor)
{
    if (!device || !text || !*text)
        return;
    // The text in the ANSI code page of the current language; the caption is
    // that text as the encoders receive it.
    const int codePage = static_cast<int>(CModuleState::Instance().CurrentLanguage().codePage);
    const QByteArray ansi = EncodeCodePage(QString::fromUtf16(text), codePage);
    m_text = ansi.toStdString();
    if (m_text.empty())
        return;
    const QString caption = DecodeCodePage(ansi, codePage);

    const std::string pattern = Encode();
    ClampRatio();

    const bool vertical = m_direction == kBarcodeTopToBottom || m_direction == kBarcodeBottomToTop;
    double m = moduleWidth;
    if (moduleWidth < 1) {
        const double extent = vertical ? double(rect.bottom) - rect.top : double(rect.right) - rect.left;
        const double width = PatternWidth(pattern);
        m = width > 0 ? std::trunc(extent * 8 / width + 0.5) : 0;
    }

    RECT bars = rect;
    if (m_captionPosition != kCaptionNone)
        DrawCaption(&bars, device, caption, font);

    const double left = 8.0 * bars.left, top = 8.0 * bars.top, right = 8.0 * bars.right,
                 bottom = 8.0 * bars.bottom;
    const bool began = device->BeginHighPrecision();
    double x = m_direction == kBarcodeRightToLeft ? right : left;
    double y = m_direction == kBarcodeBottomToTop ? bottom : top;
    const double full = vertical ? right - left : bottom - top;
    for (char c : pattern) {
        int index = 0;
        bool bar = true, shortBar = false;
        if (c >= '0' && c <= '3') {
            index = c - '0';
            bar = false;
        } else if (c >= '5' && c <= '8') {
            index = c - '5';
        } else if (c >= 'A' && c <= 'D') {
            index = c - 'A';
            shortBar = true;
        } else {
            continue;
        }
        const double w = std::trunc(m * m_moduleWidths[index] + 0.5);
        const double l = shortBar ? std::trunc(full * 2 / 5) : full;
        RECT r;
        switch (m_direction) {
        case kBarcodeRightToLeft:
            r = {Eighths(x - w), Eighths(top), Eighths(x), Eighths(top + l)};
            x -= w;
            break;
        case kBarcodeTopToBottom:
            r = {Eighths(right - l), Eighths(y), Eighths(right), Eighths(y + w)};
            y += w;
            break;
        case kBarcodeBottomToTop:
            r = {Eighths(right - l), Eighths(y - w), Eighths(right), Eighths(y)};
            y -= w;
            break;
        default:
            r = {Eighths(x), Eighths(top), Eighths(x + w), Eighths(top + l)};
            x += w;
            break;
        }
        device->FillRect(&r, bar ? foreColor : backColor);
    }
    if (began)
        device->EndHighPrecision();
}

} // namespace KXReuse
