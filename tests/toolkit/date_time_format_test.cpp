/*
 * Checks how patterns for dates and booleans become text. CDateTimeFormat translates a pattern
 * into a code string in the style of strftime, and FormatValue then applies that to a DATE; one
 * table checks the codes, another the final text. The separators come from the module state shared
 * by the whole process, so the fixture saves them, sets its own and restores them. CBooleanFormat
 * splits its pattern at the first colon and takes the resource texts when the pattern is empty.
 */
#include "toolkit/boolean_format.h"
#include "toolkit/date_time_format.h"

#include "kx/com/variant.h"
#include "toolkit/module_state.h"
#include "toolkit/resource_strings.h"

#include <cmath>
#include <limits>

#include <locale.h>

#include <gtest/gtest.h>

using namespace KXReuse;

namespace {

class DateTimeFormatTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Saving has to come before UseSeparators, or TearDown would put back the test's own
        // separators.
        m_saved = CModuleState::Instance().Separators();
        UseSeparators(QStringLiteral("-"), QStringLiteral(":"));
    }
    void TearDown() override { CModuleState::Instance().SetSeparators(m_saved); }

    static void UseSeparators(const QString& date, const QString& time)
    {
        // Starting from the current set keeps the fields other than date and time as they are.
        LocaleSeparators s = CModuleState::Instance().Separators();
        s.date = date;
        s.time = time;
        CModuleState::Instance().SetSeparators(s);
    }

    static DATE Date(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
    {
        DATE value = 0;
        // An ASSERT cannot be used in a function that returns a value, so a failed conversion is
        // reported and the test goes on with value as it then stands.
        EXPECT_TRUE(PartsToVariantTime(year, month, day, hour, minute, second, &value));
        return value;
    }

    static QString Formatted(const QString& pattern, DATE value)
    {
        CDateTimeFormat format;
        format.SetPattern(pattern);
        // The preset text tells an output that was cleared from one that was not written.
        QString text = QStringLiteral("untouched");
        format.FormatValue(&text, value);
        return text;
    }

private:
    LocaleSeparators m_saved;
};

TEST_F(DateTimeFormatTest, TranslatesPatternsTable)
{
    struct Case {
        const char16_t* pattern;
        const char16_t* code;
        bool monthNames;
    };
    // Lower-case m means minutes in runs of one or two and month names in the longer runs here:
    // mm:ss gives %M:%S, while d-mmm-yyyy gives %#d-%b-%Y and sets the flag. Upper-case M gives
    // the same names without the flag. The # form drops leading zeros, and the slashes of yy/M/d
    // come out as the fixture's '-'.
    const Case cases[] = {
        {u"", u"%c", false},
        {u"yyyy-MM-dd", u"%Y-%m-%d", false},
        {u"yy/M/d h:mm tt", u"%y-%#m-%#d %#I:%M %p", false},
        {u"d-mmm-yyyy", u"%#d-%b-%Y", true},
        {u"mmmmm", u"%B", true},
        {u"mm:ss", u"%M:%S", false},
        // Every letter by run length.
        {u"d dd ddd dddd ddddd", u"%#d %d %a %A %A", false},
        {u"M MM MMM MMMM", u"%#m %m %b %B", false},
        {u"y yy yyy yyyy yyyyyy", u"%#y %y %#Y %Y %Y", false},
        {u"h hh H HH", u"%#I %I %#H %H", false},
        {u"m s ss", u"%#M %#S %S", false},
        {u"hhh|HHHH|sss", u"||", false},
        {u"t tt ttttt", u"%p %p %p", false},
        // Runtime codes written directly, and the three shorthands.
        {u"%d %t %g", u"%x %X %c", false},
        {u"%j", u"%j", false},
        {u"%%d", u"%%x", false},
        {u"at %", u"a%p %", false},
        {u"%", u"%", false},
        // Other characters stay; dropped runs alone leave the default.
        {u"[Q] 年", u"[Q] 年", false},
        {u"hhh", u"%c", false},
    };
    for (const Case& c : cases) {
        CDateTimeFormat format;
        format.SetPattern(c.pattern);
        EXPECT_EQ(format.Code(), QString::fromUtf16(c.code)) << qPrintable(QString::fromUtf16(c.pattern));
        EXPECT_EQ(format.MonthNamesInCLocale(), c.monthNames) << qPrintable(QString::fromUtf16(c.pattern));
        EXPECT_EQ(format.Pattern(), QString::fromUtf16(c.pattern));
    }

    // The separators are the module's.
    UseSeparators(QStringLiteral("."), QStringLiteral("h"));
    CDateTimeFormat format;
    format.SetPattern(u"dd/MM HH:mm");
    // The slash becomes "." and the colon "h". The inserted h stays a plain letter and is not
    // translated again as an hour.
    EXPECT_EQ(format.Code(), QStringLiteral("%d.%m %Hh%M"));
    // A null pattern acts like an empty one: the code falls back to %c and Pattern() is empty.
    format.SetPattern(static_cast<const OLECHAR*>(nullptr));
    EXPECT_EQ(format.Code(), QStringLiteral("%c"));
    EXPECT_TRUE(format.Pattern().isEmpty());
    EXPECT_EQ(CDateTimeFormat().Code(), QStringLiteral("%c"));
}

TEST_F(DateTimeFormatTest, FormatsValuesTable)
{
    // Tuesday 5 March 2024, 14:07:09, the 65th day of the year.
    const DATE value = Date(2024, 3, 5, 14, 7, 9);
    struct Case {
        const char16_t* pattern;
        const char16_t* text;
    };
    // Hour 14 and the one-digit month, day, minute and second make short and padded forms differ:
    // h:m:s tt gives 2:7:9 PM, hh:mm t gives 02:07 PM. A percent sign that starts no known code is
    // printed as it stands, as in 50% and %q%.
    const Case cases[] = {
        {u"yyyy-MM-dd HH:mm:ss", u"2024-03-05 14:07:09"},
        {u"yy/M/d h:m:s tt", u"24-3-5 2:7:9 PM"},
        {u"hh:mm t", u"02:07 PM"},
        {u"yyy", u"2024"},
        {u"ddd dddd", u"Tue Tuesday"},
        {u"MMM MMMM", u"Mar March"},
        {u"d-mmm-yyyy", u"5-Mar-2024"},
        {u"%j", u"065"},
        {u"%#j", u"65"},
        {u"%d", u"03/05/24"},
        {u"%t", u"14:07:09"},
        {u"50%", u"50%"},
        {u"%#x", u"Tuesday, March 5, 2024"},
        {u"yyyy年M月d日 \U0001F600", u"2024年3月5日 \U0001F600"},
        {u"%q%", u"%q%"},
        // "%#" then "%#d": the alternate form of "%%" consumes the second '%'.
        {u"%#d", u"%#d"},
    };
    for (const Case& c : cases) {
        const QString pattern = QString::fromUtf16(c.pattern);
        EXPECT_EQ(Formatted(pattern, value), QString::fromUtf16(c.text)) << qPrintable(pattern);
    }
    // Midnight on the 12-hour clock, a year below 10 without leading zeros.
    EXPECT_EQ(Formatted(QStringLiteral("h:mm tt y"), Date(2005, 1, 1)), QStringLiteral("12:00 AM 5"));
    // The time of a date before 1899 counts from the start of its day.
    EXPECT_EQ(Formatted(QStringLiteral("yyyy-MM-dd HH:mm"), -1.25), QStringLiteral("1899-12-29 06:00"));
}

TEST_F(DateTimeFormatTest, ValuesWithoutCalendarFields)
{
    CDateTimeFormat format;
    format.SetPattern(u"yyyy");
    QString text = QStringLiteral("untouched");
    // The zero date is no date, not 30 December 1899.
    format.FormatValue(&text, 0);
    EXPECT_TRUE(text.isEmpty());
    text = QStringLiteral("untouched");
    format.FormatValue(&text, std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(text.isEmpty());
    text = QStringLiteral("untouched");
    // 45000 is a valid date, so the empty text comes from the status alone.
    format.FormatValue(&text, 45000, DateTimeStatus::Null);
    EXPECT_TRUE(text.isEmpty());

    // A DATE covers the years 100 to 9999, about -657434 to 2958465 days; the first two values lie
    // just outside. Unlike NaN above, infinity gives the error text.
    for (double bad : {3e6, -7e5, std::numeric_limits<double>::infinity()}) {
        format.FormatValue(&text, bad);
        EXPECT_EQ(text, QStringLiteral("Invalid DateTime")) << bad;
    }
    format.FormatValue(&text, 45000, DateTimeStatus::Invalid);
    EXPECT_EQ(text, QStringLiteral("Invalid DateTime"));

    // A result longer than the buffer gives no text.
    format.SetPattern(QString(300, u'x'));
    format.FormatValue(&text, 45000);
    EXPECT_TRUE(text.isEmpty());
    // 255 characters still come through whole, so the limit lies between this length and the 300
    // above.
    format.SetPattern(QString(255, u'x'));
    format.FormatValue(&text, 45000);
    EXPECT_EQ(text, QString(255, u'x'));
}

TEST_F(DateTimeFormatTest, MonthNamesOfMinutesLettersFollowTheLocaleInForce)
{
    // Only the C locales are installed here: both runs must give the C names
    // and leave the thread's locale as it was.
    const locale_t before = uselocale(locale_t(nullptr));
    // The lower-case run sets the month-name flag, the pattern on the next line does not, so both
    // ways of naming months are run.
    EXPECT_EQ(Formatted(QStringLiteral("mmmm MMMM"), Date(2024, 12, 1)), QStringLiteral("December December"));
    EXPECT_EQ(Formatted(QStringLiteral("MMMM"), Date(2024, 12, 1)), QStringLiteral("December"));
    EXPECT_EQ(uselocale(locale_t(nullptr)), before);
}

TEST(BooleanFormat, PatternsTable)
{
    struct Case {
        const char16_t* pattern;
        const char16_t* trueText;
        const char16_t* falseText;
    };
    // Only the first colon splits, so Y:N:X leaves "N:X" for false. Without a colon the false text
    // is empty. The default texts need a wholly empty pattern: a lone colon gives two empty texts.
    const Case cases[] = {
        {u"Yes:No", u"Yes", u"No"},
        {u"Y:N:X", u"Y", u"N:X"},
        {u":", u"", u""},
        {u"On", u"On", u""},
        {u":Off", u"", u"Off"},
        {u"", u"是", u"否"},
    };
    for (const Case& c : cases) {
        CBooleanFormat format;
        format.SetPattern(c.pattern);
        EXPECT_EQ(format.Pattern(), QString::fromUtf16(c.pattern));
        EXPECT_EQ(format.TrueText(), QString::fromUtf16(c.trueText)) << qPrintable(format.Pattern());
        EXPECT_EQ(format.FalseText(), QString::fromUtf16(c.falseText)) << qPrintable(format.Pattern());
    }
    CBooleanFormat format;
    format.SetPattern(nullptr);
    EXPECT_EQ(format.TrueText(), GetYesText());
    EXPECT_EQ(format.FalseText(), GetNoText());
}

TEST(BooleanFormat, DefaultTextsAreKeptOnceLoaded)
{
    EXPECT_EQ(GetYesText(), GetResString(kYesTextId));
    EXPECT_EQ(GetNoText(), GetResString(kNoTextId));
    // The same texts must come back on a second call, after the first has loaded them.
    EXPECT_EQ(GetYesText(), QStringLiteral("是"));
    EXPECT_EQ(GetNoText(), QStringLiteral("否"));
}

} // namespace
