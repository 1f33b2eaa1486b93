/*
 * Compiles a textual number pattern into section records, prints doubles through them, and can
 * write the records back as a pattern. Parse handles the money markers and the ';' splits, and
 * ParseSection fills one record per section. Format picks a record by the value's sign, and
 * FormatSection builds the text from the digits that FixedDigits delivers. The result stays in
 * m_output, which the returned reference points to, so the next Format on the same object
 * overwrites it. BuildSectionText goes the other way and has to produce text that ParseSection can
 * read.
 */
#include "toolkit/number_format.h"

#include "toolkit/module_state.h"
#include "toolkit/money_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace KXReuse {

namespace {

// The conversion keeps no more decimals than the C runtime's buffer does; any
// result that needs more is longer than the output buffer anyway.
constexpr int kMaxConvertedDecimals = 350;
// Lifts a value that binary storage left just under a rounding tie: 2.675 is stored slightly low
// and would print as 2.67 with two decimals, but prints as 2.68 with the nudge.
constexpr double kRoundingNudge = 1e-11;

// Clamps instead of wrapping, so 65536 zeros in a pattern ask for 65535 digits and not for 0.
uint16_t Saturated(qsizetype count)
{
    return static_cast<uint16_t>(std::min<qsizetype>(count, std::numeric_limits<uint16_t>::max()));
}

// The fixed-point conversion of a magnitude: the digits without leading zeros
// and the position of the decimal point in them (0 or negative when the value
// is below 1; a value that rounds to 0 gives no digits).
std::string FixedDigits(double magnitude, int decimals, int* decpt)
{
    decimals = std::min(decimals, kMaxConvertedDecimals);
    // The largest double has 309 integer digits, so 330 extra bytes leave room for the radix
    // character and the terminator, and n stays below the buffer size.
    std::vector<char> buffer(static_cast<size_t>(decimals) + 330);
    const int n = std::snprintf(buffer.data(), buffer.size(), "%.*f", decimals, magnitude);
    std::string digits;
    int point = -1;
    // The C locale's radix character may be another than '.'.
    for (int i = 0; i < n; ++i) {
        if (buffer[i] >= '0' && buffer[i] <= '9')
            digits += buffer[i];
        else if (point < 0)
            point = static_cast<int>(digits.size());
    }
    *decpt = point < 0 ? static_cast<int>(digits.size()) : point;
    // Each zero dropped moves the point left by one: 0.05 with two decimals gives "005" with the
    // point at 1, then "5" with the point at -1.
    size_t lead = 0;
    while (lead < digits.size() && digits[lead] == '0')
        ++lead;
    *decpt -= static_cast<int>(lead);
    digits.erase(0, lead);
    return digits;
}

QString NonFiniteText(double value)
{
    // NaN compares false with 0 and would come out as "inf" without this test.
    if (std::isnan(value))
        return QStringLiteral("nan");
    return value < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
}

} // namespace

bool IsFormatChar(char16_t c)
{
    switch (c) {
    case u'0': case u'#': case u'.': case u'+': case u'-':
    case u'(': case u')': case u',': case u'$': case u'%':
        return true;
    default:
        return false;
    }
}

// Restores the state of an empty pattern, whose default positive section prints up to nine
// decimals. m_output keeps its text.
void CNumberFormat::Reset()
{
    m_moneyText = FALSE;
    m_capitalDigits = FALSE;
    m_hasNegative = FALSE;
    m_hasZero = FALSE;
    m_positive = CNumberFormatSection();
    m_negative = CNumberFormatSection();
    m_zero = CNumberFormatSection();
}

void CNumberFormat::SetPattern(const OLECHAR* text)
{
    Parse(text ? QString::fromUtf16(text) : QString());
}

void CNumberFormat::Parse(const QString& pattern)
{
    Reset();
    if (pattern.isEmpty())
        return;
    // Matches the whole pattern only; in "$$0" the dollars just switch on the currency.
    if (pattern == u"$$") {
        m_moneyText = TRUE;
        return;
    }
    QString rest = pattern;
    const qsizetype capital = rest.indexOf(u"$$$");
    if (capital >= 0) {
        m_capitalDigits = TRUE;
        // The marker may stand anywhere and just its first occurrence goes, so "$$$$0" leaves
        // "$0", a section with currency. A bare "$$$" keeps the default positive section.
        rest.remove(capital, 3);
        if (rest.isEmpty())
            return;
    }

    const qsizetype first = rest.indexOf(u';');
    if (first < 0) {
        ParseSection(rest, &m_positive);
        return;
    }
    ParseSection(rest.left(first), &m_positive);
    const QString tail = rest.mid(first + 1);
    // An empty negative or zero section counts as absent: "0;;x" leaves m_hasNegative off, so
    // negative values use the positive section. A third ';' would belong to the zero section's
    // text.
    const qsizetype second = tail.indexOf(u';');
    const QString negative = second < 0 ? tail : tail.left(second);
    if (second >= 0) {
        const QString zero = tail.mid(second + 1);
        m_hasZero = !zero.isEmpty();
        if (m_hasZero)
            ParseSection(zero, &m_zero);
    }
    m_hasNegative = !negative.isEmpty();
    if (m_hasNegative)
        ParseSection(negative, &m_negative);
}

void CNumberFormat::ParseSection(const QString& s, CNumberFormatSection* section)
{
    *section = CNumberFormatSection();
    if (s.isEmpty())
        return;
    const qsizetype n = s.size();
    // The exponent mark counts only as the first character. Prefix and suffix then stay empty,
    // since the 'e' would otherwise be taken for literal text.
    section->exponent = s[0] == u'e';
    if (!section->exponent) {
        qsizetype head = 0;
        while (head < n && !IsFormatChar(s[head]))
            ++head;
        section->prefix = s.left(head);
        // A section of literal text only is all prefix, so it prints once.
        qsizetype tail = n;
        while (tail > head && !IsFormatChar(s[tail - 1]))
            --tail;
        section->suffix = s.mid(tail);
    }

    const qsizetype dot = s.indexOf(u'.');
    // Without a '.' the whole section is integer part, and a sign anywhere in it counts as
    // leading; "0.00-" has its sign behind the point and is trailing.
    const qsizetype p = dot < 0 ? n : dot;

    const qsizetype plus = s.indexOf(u'+');
    const qsizetype minus = s.indexOf(u'-');
    const qsizetype dollar = s.indexOf(u'$');
    // The anchor decides the side for sign and currency together: '+' wins over '-', and '$'
    // decides when neither is present.
    qsizetype anchor = -1;
    if (plus >= 0) {
        anchor = plus;
        section->plusSign = TRUE;
    } else if (minus >= 0) {
        anchor = minus;
    } else {
        anchor = dollar;
    }
    section->signLeading = anchor < 0 || anchor < p;

    const qsizetype open = s.indexOf(u'(');
    const qsizetype close = s.indexOf(u')');
    section->parentheses = open >= 0;
    section->grouping = s.contains(u',');
    section->percent = s.contains(u'%');
    section->blank = s.contains(u' ');
    section->currency = dollar >= 0;
    // The '$' is compared with the parenthesis on its own side, so "$(0.00)" puts the currency
    // outside and "($0.00)" inside. Without parentheses a lone '$' is its own anchor and counts as
    // before the sign.
    if (section->currency) {
        if (section->parentheses) {
            const qsizetype mark = section->signLeading ? open : close;
            section->currencyBeforeSign = mark >= 0 && dollar < mark;
        } else {
            section->currencyBeforeSign = !(anchor < dollar);
        }
    }

    qsizetype integerZeros = 0, fractionZeros = 0, fractionDigits = 0;
    // "#,##0.0#" gives one integer digit at least, one decimal at least and two at most. A '#'
    // left of the point adds nothing, and minDecimals cannot exceed maxDecimals here.
    for (qsizetype k = 0; k < n; ++k) {
        if (k < p) {
            integerZeros += s[k] == u'0';
        } else {
            fractionZeros += s[k] == u'0';
            fractionDigits += s[k] == u'0' || s[k] == u'#';
        }
    }
    section->minIntegerDigits = Saturated(integerZeros);
    section->minDecimals = Saturated(fractionZeros);
    section->maxDecimals = Saturated(fractionDigits);
}

QString CNumberFormat::FormatSection(const CNumberFormatSection& section, double v)
{
    return FormatSection(section, v, CModuleState::Instance().Separators());
}

QString CNumberFormat::FormatSection(const CNumberFormatSection& section, double v, const LocaleSeparators& locale)
{
    if (!std::isfinite(v))
        return NonFiniteText(v);

    // Scales the magnitude into 1 to 10 and formats that with the exponent flag off: 12345 under
    // "e0.00" becomes 1.2345 with e = 4, then "1.23e+4". Infinity must be gone by now, as dividing
    // it would never end the loop; zero skips the scaling and gets "e+0".
    if (section.exponent) {
        double m = std::fabs(v);
        int e = 0;
        if (m != 0) {
            while (m >= 10) {
                m /= 10;
                ++e;
            }
            while (m < 1) {
                m *= 10;
                --e;
            }
        }
        CNumberFormatSection plain = section;
        plain.exponent = FALSE;
        QString text = FormatSection(plain, v < 0 ? -m : m, locale);
        text += u'e';
        text += e < 0 ? u'-' : u'+';
        text += QString::number(std::abs(e));
        return text;
    }

    if (section.percent)
        v *= 100;
    // From 11 decimals on the nudge would itself show up in the printed digits. Zero is left exact
    // because later steps test for it.
    if (section.maxDecimals < 11) {
        if (v > 0)
            v += kRoundingNudge;
        else if (v < 0)
            v -= kRoundingNudge;
    }
    const bool negative = v < 0;
    int decpt = 0;
    std::string digits = FixedDigits(std::fabs(v), section.maxDecimals, &decpt);
    // Drops optional zeros down to minDecimals: 1.5 under "0.0##" goes from "1500" to "15". The
    // comparison with decpt protects the zeros of 100 and keeps the integer loop's index in range.
    while (!digits.empty() && digits.back() == '0' && static_cast<int>(digits.size()) > decpt
           && static_cast<int>(digits.size()) - decpt > section.minDecimals)
        digits.pop_back();

    QString out = section.prefix;
    bool openWritten = false;
    if (section.signLeading) {
        if (section.currency && section.currencyBeforeSign)
            out += locale.currency;
        // No digits means the value rounded to 0, so -0.001 under "0.00" prints "0.00" without a
        // minus.
        if (negative && !digits.empty()) {
            out += section.parentheses ? u'(' : u'-';
            openWritten = section.parentheses;
        } else if (section.plusSign) {
            out += u'+';
        }
        if (section.currency && !section.currencyBeforeSign)
            out += locale.currency;
        if (section.blank && !out.isEmpty())
            out += u' ';
    } else if (negative && section.parentheses) {
        out += u'(';
    }

    const int integerCount = std::max(decpt, 0);
    int minInteger = section.minIntegerDigits;
    // A nonzero value shows at least one integer digit, so 0.5 under "#.##" prints "0.5", while an
    // exact 0 under that pattern prints no digits.
    if (v != 0)
        minInteger = std::max(minInteger, 1);
    const int zeros = std::max(0, minInteger - integerCount);
    const int total = zeros + integerCount;
    for (int i = 0; i < total; ++i) {
        out += i < zeros ? QChar(u'0') : QChar(digits[static_cast<size_t>(i - zeros)]);
        // Counts digits from the right, this one included; a separator follows positions 4, 7 and
        // so on. Padding zeros are grouped too: 5 under "0,000" gives "0,005".
        const int position = total - i;
        if (section.grouping && position >= 4 && (position - 4) % 3 == 0)
            out += locale.thousands;
    }

    if (static_cast<int>(digits.size()) > integerCount) {
        out += locale.decimal;
        // Puts back the zeros between point and first digit that FixedDigits stripped, one for
        // 0.05.
        if (decpt < 0)
            out += QString(-decpt, u'0');
        out += QString::fromLatin1(digits.data() + integerCount,
                                   static_cast<qsizetype>(digits.size()) - integerCount);
    } else if (section.minDecimals > 0) {
        // Reached with decimals required when the value rounded to 0, since FixedDigits then
        // returned no digits to print.
        out += locale.decimal;
        out += QString(section.minDecimals, u'0');
    }

    if (!section.signLeading) {
        if (section.blank)
            out += u' ';
        if (section.currency && section.currencyBeforeSign)
            out += locale.currency;
        if (negative)
            out += section.parentheses ? u')' : u'-';
        else if (section.plusSign)
            out += u'+';
        if (section.currency && !section.currencyBeforeSign)
            out += locale.currency;
    } else if (openWritten) {
        // Only a written '(' is closed, so that a value rounding to 0 shows no lone ')'.
        out += u')';
    }
    if (section.percent)
        out += u'%';
    out += section.suffix;
    return out;
}

const QString& CNumberFormat::Format(double value)
{
    return Format(value, CModuleState::Instance().Separators());
}

const LocaleSeparators& CLocaleSeparators()
{
    static const LocaleSeparators separators{QStringLiteral("."), QString(), QString(), QStringLiteral("/"),
                                             QStringLiteral(":")};
    return separators;
}

// Money text bypasses sections and separators. The length cut at the end applies to every mode.
const QString& CNumberFormat::Format(double value, const LocaleSeparators& separators)
{
    if (m_moneyText) {
        m_output = MoneyText(value);
    } else if (!std::isfinite(value)) {
        m_output = NonFiniteText(value);
    } else {
        // The choice uses the value before rounding, so -0.001 takes the negative section even if
        // it prints as zero.
        const CNumberFormatSection* section = &m_positive;
        if (value < 0 && m_hasNegative)
            section = &m_negative;
        else if (value == 0 && m_hasZero)
            section = &m_zero;
        m_output = FormatSection(*section, value, separators);
        // Keeps just the digits, each replaced from the table; sign, separators, decimal point and
        // literal letters drop out.
        if (m_capitalDigits) {
            QString capital;
            for (QChar c : std::as_const(m_output)) {
                if (c >= u'0' && c <= u'9')
                    capital += QChar(kMoneyCapitalDigits[c.unicode() - u'0']);
            }
            m_output = capital;
        }
    }
    if (m_output.size() > kMaxResultLength)
        m_output.truncate(kMaxResultLength);
    return m_output;
}

QString CNumberFormat::BuildSectionText(const CNumberFormatSection& section)
{
    // The limits can be edited from outside, so maxDecimals may be below minDecimals; the clamp
    // avoids a negative count.
    const QString fraction = QString(section.minDecimals, u'0')
                             + QString(std::max(0, section.maxDecimals - section.minDecimals), u'#');
    int w = std::max<int>(1, section.minIntegerDigits);
    // Grouping needs four digit places to show a comma, then one more place per comma: 4 becomes 5
    // for "#,##0", and 7 becomes 9.
    if (section.grouping) {
        w = std::max(w, 4);
        w += (w - 1) / 3;
    }
    QString integer(w, u'#');
    int digitPlaces = 0;
    for (int place = 1; place <= w; ++place) {
        QChar& c = integer[w - place];
        if (section.grouping && place % 4 == 0) {
            c = u',';
        } else {
            ++digitPlaces;
            c = digitPlaces <= section.minIntegerDigits ? u'0' : u'#';
        }
    }
    QString digits = integer;
    if (!fraction.isEmpty())
        digits += u'.' + fraction;
    if (section.percent)
        digits += u'%';

    QString before, after;
    if (section.parentheses) {
        before = QStringLiteral("(");
        after = QStringLiteral(")");
    } else if (section.signLeading) {
        if (section.plusSign)
            before = QStringLiteral("+");
    } else {
        // A trailing minus must be written out, because ParseSection takes a section without a
        // sign as leading.
        after = section.plusSign ? QStringLiteral("+") : QStringLiteral("-");
    }
    if (section.currency) {
        QString& side = section.signLeading ? before : after;
        side = section.currencyBeforeSign ? u'$' + side : side + u'$';
    }
    if (section.blank) {
        if (section.signLeading)
            before += u' ';
        else
            after.prepend(u' ');
    }
    // ParseSection tests index 0 for the 'e' and leaves the prefix empty in that case, so the mark
    // lands first again.
    if (section.exponent)
        before.prepend(u'e');
    return section.prefix + before + digits + after + section.suffix;
}

void CNumberFormat::BuildFormatText(QString* text) const
{
    if (m_moneyText) {
        *text = QStringLiteral("$$");
        return;
    }
    QString sections = BuildSectionText(m_positive);
    // A zero section without a negative one still needs both semicolons, as in "0;;0.0", or it
    // would be read back as the negative section.
    if (m_hasNegative || m_hasZero) {
        sections += u';';
        if (m_hasNegative)
            sections += BuildSectionText(m_negative);
    }
    if (m_hasZero)
        sections += u';' + BuildSectionText(m_zero);
    *text = m_capitalDigits ? QStringLiteral("$$$") + sections : sections;
}

} // namespace KXReuse
