#pragma once
// Date-time patterns of fields and text boxes (yyyy, MM, dd, HH, mm, ss, ...)
// translated into the C runtime's time formatting codes ("%Y", "%m", ...).
#include "kx/com/types.h"

#include <QString>

namespace KXReuse {

// The status a date value carries beside its number.
enum class DateTimeStatus { Valid, Invalid, Null };

class CDateTimeFormat {
public:
    // The text of a date that has no calendar fields.
    static constexpr const char16_t* kInvalidDateTimeText = u"Invalid DateTime";
    static constexpr int kBufferLength = 256;

    CDateTimeFormat();

    // Null is an empty pattern; the pattern is translated at once.
    void SetPattern(const OLECHAR* text);
    void SetPattern(const QString& text);
    // Translates the stored pattern into the formatting code.
    void Parse();

    // value is an automation date (days since 30 December 1899).
    void FormatValue(QString* text, DATE value, DateTimeStatus status = DateTimeStatus::Valid) const;

    // Set when the pattern used mmm or mmmm: those month names follow the
    // locale in force rather than the user's.
    bool MonthNamesInCLocale() const { return m_monthNamesInCLocale; }
    const QString& Pattern() const { return m_pattern; }
    const QString& Code() const { return m_code; }

    // The code of a pattern with the given date and time separators.
    static QString Translate(const QString& pattern, const QString& dateSeparator, const QString& timeSeparator,
                             bool* monthNamesInCLocale);

private:
    bool m_monthNamesInCLocale = false;
    QString m_pattern;
    QString m_code;
};

} // namespace KXReuse
