#pragma once
// The text a value is printed with, by its field type and format pattern:
// numbers and currency through the number format, date-times through the
// date-time format, booleans through the boolean format's two texts.
#include <QString>
#include <QVariant>

namespace KXEngine {

class CValueText {
public:
    // type: the recordset field types (1 string ... 7 binary); 0 guesses from the value.
    static QString Format(const QVariant& value, long type, const QString& format, bool rtrim = false);
    static QString FormatNumber(double value, const QString& format);
    // The date-time pattern; an empty one prints the date, and the time when it is not midnight.
    static QString FormatDateTime(const QDateTime& value, const QString& format);
    // A value as a date-time (a QDateTime, a QDate or an ISO text); invalid when it is none.
    static QDateTime ToDateTime(const QVariant& value);
};

} // namespace KXEngine
