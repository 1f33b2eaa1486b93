/*
 * Formats numbers by text patterns and compares the results with expected texts, then looks at the
 * parsed form of a pattern and at the pattern text built back from it. Formatted parses a pattern
 * into a fresh CNumberFormat and formats one value. Expected texts go through Local, which puts
 * the current separators in. Those separators live in the shared CModuleState, so a test that
 * needs others holds an OtherSeparators object, which puts the old ones back when its scope ends.
 * The module must be loaded before a test of the fixture runs.
 */
#include "toolkit/number_format.h"

#include "toolkit/module_state.h"
#include "toolkit/money_text.h"

#include <QLocale>

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

using namespace KXReuse;

namespace {

// The separators are the module's, read from the locale at start-up; the
// expected texts are written with "." and "," and read with them.
class NumberFormatTest : public ::testing::Test {
protected:
    // Compares the module's separators with a fresh read, so that a test which left its own
    // separators behind shows up here and not as a puzzling format failure.
    void SetUp() override
    {
        const CModuleState& module = CModuleState::Instance();
        ASSERT_TRUE(module.IsLoaded());
        const LocaleSeparators& s = module.Separators();
        // The system locale stands in for both the system and the user locale; the last argument
        // is optional and would receive whether the languages differ.
        const LocaleSeparators read =
            ReadLocaleSeparators(QLocale::system(), QLocale(), QLocale::system(), module.CurrentLanguage(), nullptr);
        EXPECT_EQ(s.decimal, read.decimal);
        EXPECT_EQ(s.thousands, read.thousands);
        EXPECT_EQ(s.currency, read.currency);
        // An empty separator has to stop the test: Local would turn "1,234.88" into "123488", and
        // the comparison would no longer show where the separators go.
        ASSERT_FALSE(s.decimal.isEmpty());
        ASSERT_FALSE(s.thousands.isEmpty());
    }

    // An expected text in the module's separators.
    static QString Local(const char16_t* text)
    {
        // The separators are looked up at each call, so the text fits whatever is set at that
        // moment. With "," for decimals and "." for thousands, "1,234.88" becomes "1.234,88".
        const LocaleSeparators& s = CModuleState::Instance().Separators();
        QString local;
        for (QChar c : QString::fromUtf16(text)) {
            if (c == u'.')
                local += s.decimal;
            else if (c == u',')
                local += s.thousands;
            else
                local += c;
        }
        return local;
    }

    // A new object for each call keeps the sections and modes of an earlier pattern out of the
    // result.
    static QString Formatted(const QString& pattern, double value)
    {
        CNumberFormat format;
        format.Parse(pattern);
        return format.Format(value);
    }
};

// Other separators than the machine's, for one test.
class OtherSeparators {
public:
    // Starts from a copy of the current separators, so the date and time separators stay as they
    // are. The member is filled before the body replaces anything.
    OtherSeparators(const QString& decimal, const QString& thousands, const QString& currency)
        : m_saved(CModuleState::Instance().Separators())
    {
        LocaleSeparators s = m_saved;
        s.decimal = decimal;
        s.thousands = thousands;
        s.currency = currency;
        CModuleState::Instance().SetSeparators(s);
    }
    // Runs at the end of the scope, also when a failed ASSERT leaves the test early, so later
    // tests see the machine's separators again.
    ~OtherSeparators() { CModuleState::Instance().SetSeparators(m_saved); }
    // A copy would put the separators back a second time, perhaps after another object has set its
    // own.
    OtherSeparators(const OtherSeparators&) = delete;
    OtherSeparators& operator=(const OtherSeparators&) = delete;

private:
    // Held by value, so the old separators outlive the call that replaces them.
    LocaleSeparators m_saved;
};

// The cases fill this struct by position, so the order pattern, value, text must stay.
struct FormatCase {
    const char16_t* pattern;
    double value;
    const char16_t* text;
};

TEST_F(NumberFormatTest, FormatsTable)
{
    // Up to three sections, split by ';', serve positive, negative and zero values. "0.00;(0.00)"
    // with -5 takes the second one and writes 5.00 inside its parentheses; where no negative
    // section exists, as in "#,##0.00", a minus is added. Percent scales before rounding: 0.256
    // becomes 25.6, then "26%". A '#' position may stay empty and a '0' position is filled, so 0
    // gives "" with "#.##" and "0.00" with "#,##0.00".
    const FormatCase cases[] = {
        // The worked examples.
        {u"#,##0.00", 1234.8765, u"1,234.88"},
        {u"#,##0.00", -1234.8765, u"-1,234.88"},
        {u"0.00;(0.00)", -5, u"(5.00)"},
        {u"0%", 0.256, u"26%"},
        {u"#.##", 0, u""},
        {u"#.##", 0.5, u"0.5"},
        {u"e0.0", 12345, u"1.2e+4"},
        {u"e0.0", -0.05, u"-5.0e-2"},
        {u"0,000", 5, u"0,005"},
        {u"0.00-", -3, u"3.00-"},
        {u"0.00+", 3, u"3.00+"},
        {u"0.00", 2.675, u"2.68"},
        // Grouping, added zeros and trimmed decimals.
        {u"#,##0", 1234567, u"1,234,567"},
        {u"#,##0", 1e15, u"1,000,000,000,000,000"},
        {u"#,##0.00", 0, u"0.00"},
        {u"000", 5, u"005"},
        {u"0.0##", 1.5, u"1.5"},
        {u"0.0##", 1.23456, u"1.235"},
        {u"0.00##", 0.0012, u"0.0012"},
        {u"#.###", 0.01, u"0.01"},
        {u"#", 0.4, u"0"},
        {u"#", 0, u""},
        // No pattern: nine decimals at most.
        {u"", 1.0 / 3, u"0.333333333"},
        {u"", -2, u"-2"},
        // Signs: leading plus, values that round to 0 show no sign.
        {u"+0", 5, u"+5"},
        {u"+0", -5, u"-5"},
        {u"+0", 0, u"+0"},
        {u"0.00", -0.001, u"0.00"},
        {u"#", -0.4, u"0"},
        {u"(0.00)", -0.001, u"0.00"},
        {u"0.00-", -0.001, u"0.00-"},
        {u"0.00(-)", -3, u"(3.00)"},
        {u"0.00+", -3, u"3.00-"},
        // Currency on either side of the sign, inside or outside parentheses.
        {u"$#,##0.00", 1234.5, u"¥1,234.50"},
        {u"-$0.00", -3, u"-¥3.00"},
        {u"$-0.00", -3, u"¥-3.00"},
        {u"0.00$", -3, u"3.00¥-"},
        {u"0.00-$", -3, u"3.00-¥"},
        {u"($0.00)", -3, u"(¥3.00)"},
        {u"$(0.00)", -3, u"¥(3.00)"},
        {u"(0.00)$", -3, u"(3.00)¥"},
        {u"(0.00$)", -3, u"(3.00¥)"},
        // Blanks, also from the prefix or suffix.
        {u"- 0.00", -3, u"- 3.00"},
        {u" 0.00", 3, u"  3.00"},
        {u"0.00 -", -3, u"3.00 -"},
        {u"0.00;0.00 元", -3, u"- 3.00 元"},
        {u"$ 0", 7, u"¥ 7"},
        // Prefix and suffix; literal text between the digits is dropped.
        {u"<0.00>", 5, u"<5.00>"},
        {u"0 and 0", 5, u"05"},
        {u"abc", 5, u"abc5"},
        {u"N/A", 0, u"N/A"},
        {u"0;-0;零", 0, u"零"},
        {u"0;-0;零", -2, u"-2"},
        // Percent.
        {u"0.0%", -0.1234, u"-12.3%"},
        {u"#,##0%", 123.456, u"12,346%"},
        // Exponent sections.
        {u"e0.00", 0, u"0.00e+0"},
        {u"e0.0", 9.96, u"10.0e+0"},
        {u"e+0.0", 12345, u"+1.2e+4"},
        {u"e0.0", 2.5e-7, u"2.5e-7"},
        // Sections.
        {u"0.00;", -3, u"-3.00"},
        {u"0.00;;0.0", -3, u"-3.00"},
        {u"0.00;;0.0", 0, u"0.0"},
        {u"0.00;(0.00);0.0", 0, u"0.0"},
        {u"0.00;(0.00);0.0", -0.0, u"0.0"},
        {u"0.00;(0.00);0.0", 4, u"4.00"},
        {u";;", -3, u"-3"},
        {u"0.0.0", 1.5, u"1.50"},
        // The nudge of decimal halves stored a little low, only below 11 decimals.
        {u"0.##########", 4.999e-11, u"0.0000000001"},
        {u"0.###########", 4.999e-12, u"0"},
        {u"0.00", 1.005, u"1.01"},
        // Chinese money text and capital digits.
        {u"$$", 0.004, u"零元整"},
        {u"$$", 12.5, u"壹拾贰元伍角整"},
        {u"$$$0.00", 12.5, u"壹贰伍零"},
        {u"$$$", 12.5, u"壹贰伍"},
        {u"$$$#,##0.00", -1234.5, u"壹贰叁肆伍零"},
        {u"0$$$.0", 3, u"叁零"},
        // Not finite.
        {u"0.00", std::numeric_limits<double>::infinity(), u"inf"},
        {u"0.00", -std::numeric_limits<double>::infinity(), u"-inf"},
        {u"e0.0", std::numeric_limits<double>::quiet_NaN(), u"nan"},
    };
    // The expected text decides, not the pattern: "$$" holds dollar signs too, but gives money
    // text without a currency symbol and can run with the machine's separators.
    const auto withCurrency = [](const FormatCase& c) { return QString::fromUtf16(c.text).contains(u'¥'); };
    for (const FormatCase& c : cases) {
        if (withCurrency(c))
            continue;
        const QString pattern = QString::fromUtf16(c.pattern);
        // This pass keeps the machine's own separators, so the expected text has to be translated
        // by Local.
        EXPECT_EQ(Formatted(pattern, c.value), Local(c.text)) << qPrintable(pattern) << " with " << c.value;
    }
    // The currency's place: with a symbol, whatever the machine's locale has.
    const OtherSeparators yuan(QStringLiteral("."), QStringLiteral(","), QStringLiteral("¥"));
    // Local is not needed in this pass, because the separators just set are the "." and "," of the
    // expected texts.
    for (const FormatCase& c : cases) {
        if (!withCurrency(c))
            continue;
        const QString pattern = QString::fromUtf16(c.pattern);
        EXPECT_EQ(Formatted(pattern, c.value), QString::fromUtf16(c.text)) << qPrintable(pattern) << " with " << c.value;
    }
}

TEST_F(NumberFormatTest, LocaleSeparatorsAndCurrency)
{
    {
        // The inner block ends before the next separators are set, so that object saves the
        // machine's separators and not these.
        const OtherSeparators german(QStringLiteral(","), QStringLiteral("."), QStringLiteral("EUR"));
        // The pattern keeps "." for decimals and "," for grouping in any locale; only the output
        // changes. 1234567.891 is rounded to two decimals, and the blank after the '$' stays.
        EXPECT_EQ(Formatted(QStringLiteral("$ #,##0.00"), 1234567.891), QStringLiteral("EUR 1.234.567,89"));
        EXPECT_EQ(Formatted(QStringLiteral("0.00"), -0.5), QStringLiteral("-0,50"));
    }
    // Separators of several characters.
    const OtherSeparators wide(QStringLiteral("."), QStringLiteral("\u00a0\u00a0"), QStringLiteral("$"));
    // Both no-break spaces go in at the one group border: "1", two spaces, "234".
    EXPECT_EQ(Formatted(QStringLiteral("#,##0"), 1234), QStringLiteral("1\u00a0\u00a0234"));
}

TEST_F(NumberFormatTest, ResultsAreCutTo127Characters)
{
    // The number has about 200 integer digits, so the limit cuts inside them and keeps the leading
    // ones.
    QString text = Formatted(QStringLiteral("0"), 1e200);
    EXPECT_EQ(text.size(), CNumberFormat::kMaxResultLength);
    // 1e200 is stored as 9999999999999999697...
    EXPECT_TRUE(text.startsWith(u"99999999999999996"));
    // The limit covers the prefix as well: "<" and 126 x's fill the 127 characters, and the digit
    // 1 no longer fits.
    text = Formatted(QStringLiteral("<") + QString(200, u'x'), 1);
    EXPECT_EQ(text, QStringLiteral("<") + QString(126, u'x'));
    // Many required decimals still give the first 127 characters.
    text = Formatted(QStringLiteral("0.") + QString(500, u'0'), 0.5);
    // "0.5" takes 3 characters when the decimal separator is a single one, which leaves 124 for
    // zeros.
    EXPECT_EQ(text, Local(u"0.5") + QString(124, u'0'));
    // The first digit other than 0 is about 300 decimals in, far beyond the cut. The zeros before
    // it are not trailing zeros, so they are kept: 2 + 125 = 127.
    text = Formatted(QStringLiteral("0.") + QString(400, u'#'), 1e-300);
    EXPECT_EQ(text, Local(u"0.") + QString(125, u'0'));
}

TEST_F(NumberFormatTest, ParseCompilesSectionsAndFlags)
{
    // The same object parses every pattern of this test, so a flag or section left from an earlier
    // pattern would show.
    CNumberFormat format;
    format.Parse(QStringLiteral("$#,##0.00 ;(0.0%);e+0"));
    EXPECT_FALSE(format.MoneyTextMode());
    EXPECT_FALSE(format.CapitalDigitMode());
    EXPECT_TRUE(format.HasNegativeSection());
    EXPECT_TRUE(format.HasZeroSection());

    // Starts from the default section and sets just what the pattern asks for. The one '0' before
    // the point gives one integer digit, the two after it give 2 as both the least and the most
    // decimals.
    CNumberFormatSection positive;
    positive.maxDecimals = 2;
    positive.minDecimals = 2;
    positive.minIntegerDigits = 1;
    positive.grouping = TRUE;
    positive.currency = TRUE;
    // The blank before the ';' counts twice: as a flag and as suffix text.
    positive.blank = TRUE;
    positive.suffix = QStringLiteral(" ");
    EXPECT_EQ(format.PositiveSection(), positive);

    CNumberFormatSection negative;
    negative.maxDecimals = 1;
    negative.minDecimals = 1;
    negative.parentheses = TRUE;
    negative.percent = TRUE;
    EXPECT_EQ(format.NegativeSection(), negative);

    CNumberFormatSection zero;
    // Has to be set, because the default section allows nine decimals: "$$$" parses to that
    // default and is written back below as "$$$0.#########".
    zero.maxDecimals = 0;
    zero.plusSign = TRUE;
    zero.exponent = TRUE;
    EXPECT_EQ(format.ZeroSection(), zero);

    // A pattern with nothing between its two ';' has no negative section.
    format.Parse(QStringLiteral("0;;0.0"));
    EXPECT_FALSE(format.HasNegativeSection());
    EXPECT_TRUE(format.HasZeroSection());
    // Plain text such as "x" is enough to make a negative section, while nothing after the last
    // ';' makes no zero section.
    format.Parse(QStringLiteral("0;x;"));
    EXPECT_TRUE(format.HasNegativeSection());
    EXPECT_FALSE(format.HasZeroSection());

    // Every text parses; parsing again starts from the defaults.
    format.Parse(QStringLiteral("$$"));
    EXPECT_TRUE(format.MoneyTextMode());
    // A null pattern is accepted and clears the money text mode that "$$" has just set.
    format.SetPattern(nullptr);
    EXPECT_FALSE(format.MoneyTextMode());
    EXPECT_EQ(format.PositiveSection(), CNumberFormatSection());
    // Three dollar signs only switch the mode; they do not set the section's currency flag.
    format.SetPattern(u"$$$");
    EXPECT_TRUE(format.CapitalDigitMode());
    EXPECT_EQ(format.PositiveSection(), CNumberFormatSection());
    format.Reset();
    EXPECT_FALSE(format.CapitalDigitMode());

    // Counts beyond 16 bits stop at the largest count.
    format.Parse(QString(70000, u'0'));
    // 65535 is the largest 16-bit count. Without the stop, 70000 would wrap round to 4464.
    EXPECT_EQ(format.PositiveSection().minIntegerDigits, 65535);
}

TEST_F(NumberFormatTest, BuildFormatTextTable)
{
    struct Case {
        const char16_t* pattern;
        const char16_t* text;
    };
    // The text is rebuilt from the parsed sections, so it can differ from the input while meaning
    // the same. A leading minus is dropped, since negative values get one anyway; "0.00;" loses
    // its empty section; "#,0000000" comes back as seven required digits with a ',' at each group
    // of three.
    const Case cases[] = {
        {u"#,##0.00;(#,##0.00)", u"#,##0.00;(#,##0.00)"},
        {u"0.00-", u"0.00-"},
        {u"0.00+", u"0.00+"},
        {u"+0.00", u"+0.00"},
        {u"-0.00", u"0.00"},
        {u"", u"0.#########"},
        {u"$$", u"$$"},
        {u"$$$", u"$$$0.#########"},
        {u"$$$0.00", u"$$$0.00"},
        {u"0.00;;0", u"0.00;;0"},
        {u"0.00;", u"0.00"},
        {u"0,000", u"0,000"},
        {u"00,000", u"00,000"},
        {u"0000000", u"0000000"},
        {u"#,0000000", u"0,000,000"},
        {u"#", u"#"},
        {u"$#,##0.00", u"$#,##0.00"},
        {u"-$0.00", u"$0.00"},
        {u"($0.00)", u"($0.00)"},
        {u"$(0.00)", u"$(0.00)"},
        {u"(0.00)$", u"(0.00)$"},
        {u"0.00$-", u"0.00$-"},
        {u"0.00-$", u"0.00-$"},
        {u"0.00 -", u"0.00 -"},
        {u"- 0.00", u" 0.00"},
        {u"e+0.0", u"e+0.0"},
        {u"0.0%", u"0.0%"},
        {u"<0.00>", u"<0.00>"},
        {u"0.0#;0.0#-;0", u"0.0#;0.0#-;0"},
    };
    for (const Case& c : cases) {
        CNumberFormat format;
        format.SetPattern(c.pattern);
        QString text;
        format.BuildFormatText(&text);
        // Compared without Local, because a pattern is written with "." and "," in every locale.
        EXPECT_EQ(text, QString::fromUtf16(c.text)) << qPrintable(QString::fromUtf16(c.pattern));
    }
}

// Needs no fixture, as the check depends on the character alone.
TEST(NumberFormatChars, TheTenPatternCharacters)
{
    const QString all = QStringLiteral("0#.+-(),$%");
    for (QChar c : all)
        EXPECT_TRUE(IsFormatChar(c)) << c.toLatin1();
    // 'e' and ';' are here on purpose: both have a meaning in a pattern, yet neither is one of the
    // ten characters. The same goes for digits other than 0.
    for (QChar c : QStringLiteral("1 9e;aZ元'\""))
        EXPECT_FALSE(IsFormatChar(c)) << int(c.unicode());
}

} // namespace
