/*
 * Turns a date pattern such as yyyy-MM-dd into percent codes once, when the pattern is set, and
 * applies those codes to a date on each FormatValue call. Parse feeds the stored pattern and the
 * module's separators to Translate, which fills m_code and the flag for month names. FormatValue
 * splits the date into calendar fields, lets RuntimeFormat rewrite m_code for this platform, and
 * runs wcsftime under the user's locale or the one in force, as the flag says.
 */
#include "toolkit/date_time_format.h"

#include "kx/com/variant.h"
#include "toolkit/module_state.h"

#include <QDate>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <ctime>
#include <cwchar>
#include <locale.h>
#include <string>

namespace KXReuse {

namespace {

// The codes of a run of one letter by its length 1, 2, 3 and 4 or more; null
// drops the run.
struct RunCodes {
    char16_t letter;
    const char16_t* codes[4];
};
// Upper and lower case are separate rows: MM gives the month as %m, mm the minutes as %M.
constexpr RunCodes kRunCodes[] = {
    {u'd', {u"%#d", u"%d", u"%a", u"%A"}},
    {u'M', {u"%#m", u"%m", u"%b", u"%B"}},
    {u'y', {u"%#y", u"%y", u"%#Y", u"%Y"}},
    {u'h', {u"%#I", u"%I", nullptr, nullptr}},
    {u'H', {u"%#H", u"%H", nullptr, nullptr}},
    {u'm', {u"%#M", u"%M", u"%b", u"%B"}},
    {u's', {u"%#S", u"%S", nullptr, nullptr}},
    {u't', {u"%p", u"%p", u"%p", u"%p"}},
};

const RunCodes* FindRunCodes(QChar c)
{
    for (const RunCodes& row : kRunCodes) {
        if (row.letter == c.unicode())
            return &row;
    }
    return nullptr;
}

// The test against 0x80 comes first so that the cast to char cannot turn another character into
// one of the 23 in the list.
bool IsRuntimeConversion(char16_t c)
{
    return c < 0x80 && std::char_traits<char>::find("aAbBcdHIjmMpSUwWxXyYzZ%", 23, static_cast<char>(c));
}

// The C runtime's codes in the form this platform's wcsftime reads: "%#"
// drops leading zeros of numbers and asks for the long date forms; other
// characters after '%' are written as they stand.
QString RuntimeFormat(const QString& code)
{
    QString out;
    const qsizetype n = code.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = code[i];
        if (c != u'%') {
            out += c;
            continue;
        }
        const bool alternate = i + 1 < n && code[i + 1] == u'#';
        const qsizetype at = alternate ? i + 2 : i + 1;
        // Only the percent sign is consumed here, so what follows is copied as text: "%q" becomes
        // "%%q" and prints as "%q". A percent sign at the very end takes the same path.
        if (at >= n || !IsRuntimeConversion(code[at].unicode())) {
            out += u"%%";
            continue;
        }
        const char16_t conversion = code[at].unicode();
        i = at;
        if (!alternate) {
            out += u'%';
            out += QChar(conversion);
            continue;
        }
        switch (conversion) {
        case u'c': out += u"%A, %B %-d, %Y %H:%M:%S"; break;
        case u'x': out += u"%A, %B %-d, %Y"; break;
        case u'd': case u'H': case u'I': case u'j': case u'm': case u'M':
        case u'S': case u'U': case u'w': case u'W': case u'y': case u'Y':
            // The minus flag drops the padding: "%#d" becomes "%-d", which prints 5 rather than
            // 05.
            out += u"%-";
            out += QChar(conversion);
            break;
        // Names and the like have no leading zeros, so the '#' is simply dropped.
        default:
            out += u'%';
            out += QChar(conversion);
            break;
        }
    }
    return out;
}

// The user's default locale, made once from the empty name.
locale_t UserDefaultLocale()
{
    // Made on first use and kept for the life of the process. If the user's locale cannot be made,
    // the "C" locale stands in.
    static const locale_t user = [] {
        locale_t made = newlocale(LC_ALL_MASK, "", locale_t(nullptr));
        return made ? made : newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    }();
    return user;
}

} // namespace

// Parsing the empty pattern gives m_code its default, "%c", so FormatValue works before any
// SetPattern.
CDateTimeFormat::CDateTimeFormat() { Parse(); }

void CDateTimeFormat::SetPattern(const OLECHAR* text)
{
    SetPattern(text ? QString::fromUtf16(text) : QString());
}

void CDateTimeFormat::SetPattern(const QString& text)
{
    m_pattern = text;
    Parse();
}

void CDateTimeFormat::Parse()
{
    // The separators are written into m_code here, so a later change to them shows only after
    // another Parse.
    const LocaleSeparators& separators = CModuleState::Instance().Separators();
    m_code = Translate(m_pattern, separators.date, separators.time, &m_monthNamesInCLocale);
}

// Scans left to right, taking a run of one pattern letter as a unit. With "-" as date separator,
// "yyyy/MM/dd" gives "%Y-%m-%d".
QString CDateTimeFormat::Translate(const QString& pattern, const QString& dateSeparator,
                                   const QString& timeSeparator, bool* monthNamesInCLocale)
{
    *monthNamesInCLocale = false;
    QString code;
    const qsizetype n = pattern.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = pattern[i];
        if (const RunCodes* row = FindRunCodes(c)) {
            qsizetype end = i + 1;
            while (end < n && pattern[end] == c)
                ++end;
            // Runs longer than four share the last column: ddddd has length 5, is cut to 4 and
            // reads column 3, the full day name.
            const qsizetype column = std::min<qsizetype>(end - i, 4) - 1;
            // Minutes written with three or more letters are month names.
            if (c == u'm' && column >= 2)
                *monthNamesInCLocale = true;
            if (const char16_t* run = row->codes[column])
                code += QString::fromUtf16(run);
            i = end;
        } else if (c == u'%') {
            const QChar next = i + 1 < n ? pattern[i + 1] : QChar();
            // The pairs %d, %t and %g stand for the whole date, the time and both. They must be
            // taken together here, or the d and t would be read as runs of their own.
            if (next == u'd' || next == u't' || next == u'g') {
                code += next == u'd' ? u"%x" : next == u't' ? u"%X" : u"%c";
                i += 2;
            } else {
                code += c;
                ++i;
            }
        } else {
            if (c == u'/')
                code += dateSeparator;
            else if (c == u':')
                code += timeSeparator;
            else
                code += c;
            ++i;
        }
    }
    // Reached for an empty pattern and also when each run was dropped, as with "hhh".
    if (code.isEmpty())
        code = QStringLiteral("%c");
    return code;
}

void CDateTimeFormat::FormatValue(QString* text, DATE value, DateTimeStatus status) const
{
    text->clear();
    // This test precedes the one for Invalid, so a zero value gives empty text even with that
    // status.
    if (value == 0 || std::isnan(value) || status == DateTimeStatus::Null)
        return;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (status == DateTimeStatus::Invalid
        || !VariantTimeToParts(value, &year, &month, &day, &hour, &minute, &second)) {
        *text = QString::fromUtf16(kInvalidDateTimeText);
        return;
    }
    const QDate date(year, month, day);
    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    // QDate counts Monday as 1 to Sunday as 7, while tm_wday wants Sunday as 0; the remainder maps
    // 7 to 0.
    fields.tm_wday = date.dayOfWeek() % 7;
    fields.tm_yday = date.dayOfYear() - 1;
    fields.tm_isdst = -1;

    const std::wstring format = RuntimeFormat(m_code).toStdWString();
    wchar_t buffer[kBufferLength];
    // Month names of mmm and mmmm come from the locale in force; everything
    // else follows the user's settings for the time of the call.
    const locale_t previous = m_monthNamesInCLocale ? locale_t(nullptr) : uselocale(UserDefaultLocale());
    // wcsftime returns 0 when the result and its terminator do not fit the buffer, which leaves
    // the text empty.
    const size_t length = std::wcsftime(buffer, kBufferLength, format.c_str(), &fields);
    // uselocale changes the calling thread's locale, so it is put back. It is null when no switch
    // was made.
    if (previous)
        uselocale(previous);
    *text = QString::fromWCharArray(buffer, static_cast<qsizetype>(length));
}

} // namespace KXReuse
