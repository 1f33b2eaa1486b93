#pragma once
// Numeric format patterns of fields, parameters, text boxes and chart axes:
// up to three sections (positive; negative; zero), compiled once and applied
// to double values with the locale separators of the module state.
#include "kx/com/types.h"

#include <QString>

namespace KXReuse {

struct LocaleSeparators;

// The separators of the C locale: "." before the decimals and none between
// thousands, for texts that are read back by the C library.
const LocaleSeparators& CLocaleSeparators();

// The ten pattern characters "0#.+-(),$%"; every other character is literal text.
bool IsFormatChar(char16_t c);
inline bool IsFormatChar(QChar c) { return IsFormatChar(c.unicode()); }

struct CNumberFormatSection {
    uint16_t maxDecimals = 9;
    uint16_t minDecimals = 0;
    uint16_t minIntegerDigits = 1;
    BOOL plusSign = FALSE;
    // Sign and currency stand before the digits.
    BOOL signLeading = TRUE;
    BOOL parentheses = FALSE;
    BOOL grouping = FALSE;
    BOOL currency = FALSE;
    BOOL percent = FALSE;
    // A blank between the number and its sign and currency.
    BOOL blank = FALSE;
    BOOL currencyBeforeSign = TRUE;
    BOOL exponent = FALSE;
    QString prefix;
    QString suffix;

    friend bool operator==(const CNumberFormatSection&, const CNumberFormatSection&) = default;
};

class CNumberFormat {
public:
    // Results are cut to this many characters (the output buffer holds one more).
    static constexpr int kMaxResultLength = 127;

    CNumberFormat() = default;

    void Reset();
    void Parse(const QString& pattern);
    // Null is an empty pattern.
    void SetPattern(const OLECHAR* text);

    // The formatted text; values that are not finite give the C runtime's
    // "inf", "-inf" or "nan".
    const QString& Format(double value);
    // The same with the given separators in place of the module's.
    const QString& Format(double value, const LocaleSeparators& separators);

    // The pattern text of the compiled state.
    void BuildFormatText(QString* text) const;

    BOOL MoneyTextMode() const { return m_moneyText; }
    BOOL CapitalDigitMode() const { return m_capitalDigits; }
    BOOL HasNegativeSection() const { return m_hasNegative; }
    BOOL HasZeroSection() const { return m_hasZero; }
    const CNumberFormatSection& PositiveSection() const { return m_positive; }
    const CNumberFormatSection& NegativeSection() const { return m_negative; }
    const CNumberFormatSection& ZeroSection() const { return m_zero; }
    // The number format dialog edits the compiled state directly.
    CNumberFormatSection& PositiveSection() { return m_positive; }
    CNumberFormatSection& ZeroSection() { return m_zero; }
    void SetMoneyTextMode(BOOL on) { m_moneyText = on; }
    void SetHasZeroSection(BOOL on) { m_hasZero = on; }

    static void ParseSection(const QString& text, CNumberFormatSection* section);
    static QString BuildSectionText(const CNumberFormatSection& section);
    // The section's text for value v (its sign included), not cut.
    static QString FormatSection(const CNumberFormatSection& section, double v);
    static QString FormatSection(const CNumberFormatSection& section, double v, const LocaleSeparators& separators);

private:
    BOOL m_moneyText = FALSE;
    BOOL m_capitalDigits = FALSE;
    BOOL m_hasNegative = FALSE;
    BOOL m_hasZero = FALSE;
    CNumberFormatSection m_positive;
    CNumberFormatSection m_negative;
    CNumberFormatSection m_zero;
    QString m_output;
};

} // namespace KXReuse
