/*
 * Turns a QVariant into the text shown for it. The type number, or the variant's own kind when
 * that number is 0, picks the numeric, boolean, date-time or plain text branch. A value that will
 * not convert to a number or a date-time falls back to its own string. The functions keep no state
 * of their own between calls, but number formatting depends on the module's locale state being
 * loaded first.
 */
#include "viewer/value_text.h"

#include "kx/com/variant.h"
#include "toolkit/boolean_format.h"
#include "toolkit/date_time_format.h"
#include "toolkit/module_state.h"
#include "toolkit/number_format.h"
#include "viewer/viewer_texts.h"

#include <QDateTime>

namespace KXEngine {

namespace {

// Leading spaces stay: "  ab  " becomes "  ab", and a text of spaces only becomes empty.
QString TrimRight(QString text)
{
    qsizetype n = text.size();
    while (n > 0 && text[n - 1].isSpace())
        --n;
    text.truncate(n);
    return text;
}

} // namespace

QString CValueText::FormatNumber(double value, const QString& format)
{
    // The separators come from the module's locale state.
    KXReuse::CModuleState::Instance().Load();
    KXReuse::CNumberFormat number;
    number.Parse(format);
    return number.Format(value);
}

// Text is tried as an ISO date-time, then with a space between date and time, then as a bare date,
// which gets midnight. Variants of other kinds, numbers included, give an invalid result.
QDateTime CValueText::ToDateTime(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QDateTime: return value.toDateTime();
    case QMetaType::QDate: return QDateTime(value.toDate(), QTime(0, 0));
    case QMetaType::QString: {
        const QString text = value.toString().trimmed();
        QDateTime parsed = QDateTime::fromString(text, Qt::ISODate);
        if (!parsed.isValid())
            parsed = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!parsed.isValid()) {
            const QDate date = QDate::fromString(text, Qt::ISODate);
            if (date.isValid())
                parsed = QDateTime(date, QTime(0, 0));
        }
        return parsed;
    }
    default: return {};
    }
}

QString CValueText::FormatDateTime(const QDateTime& value, const QString& format)
{
    if (!value.isValid())
        return {};
    if (format.isEmpty()) {
        // The comparison includes milliseconds, so 00:00:00.500 is not midnight and prints with
        // 00:00:00 after the date.
        const bool midnight = value.time() == QTime(0, 0);
        return value.toString(midnight ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    DATE date = 0;
    const QDate d = value.date();
    const QTime t = value.time();
    // Only whole seconds are passed on, so milliseconds do not reach the pattern.
    if (!PartsToVariantTime(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), &date))
        return {};
    KXReuse::CDateTimeFormat pattern;
    pattern.SetPattern(format);
    QString text;
    pattern.FormatValue(&text, date);
    return text;
}

QString CValueText::Format(const QVariant& value, long type, const QString& format, bool rtrim)
{
    if (!value.isValid() || value.isNull())
        return {};
    if (type == 0) {
        switch (value.typeId()) {
        case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong: type = 2; break;
        case QMetaType::Double: case QMetaType::Float: type = 3; break;
        case QMetaType::Bool: type = 5; break;
        case QMetaType::QDateTime: case QMetaType::QDate: type = 6; break;
        default: type = 1; break;
        }
    }
    switch (type) {
    case 2:
    case 3:
    case 4: {
        bool ok = false;
        const double number = value.toDouble(&ok);
        // Text that is no number is shown unchanged, whatever the pattern: "n/a" stays "n/a".
        if (!ok)
            return value.toString();
        // The cast cuts toward zero, so 2.9 prints as 2 and -2.9 as -2. Types 3 and 4 go through
        // the number format even without a pattern.
        if (format.isEmpty() && type == 2)
            return QString::number(qlonglong(number));
        return FormatNumber(number, format);
    }
    case 5: {
        bool on = value.toBool();
        // Strings are judged after trimming and lowering: " 0 ", "False" and blanks are false,
        // while any other text, even "no", is true.
        if (value.typeId() == QMetaType::QString) {
            const QString t = value.toString().trimmed().toLower();
            on = !(t.isEmpty() || t == u"0" || t == u"false");
        }
        KXReuse::CBooleanFormat pattern;
        pattern.Parse(format);
        const QString text = on ? pattern.TrueText() : pattern.FalseText();
        // With a pattern given, an empty text is a valid result and is kept; the built-in words
        // serve only when there is no pattern.
        if (!text.isEmpty() || !format.isEmpty())
            return text;
        return QString::fromUtf16(on ? ViewerTexts::kTrue : ViewerTexts::kFalse);
    }
    case 6: {
        const QDateTime when = ToDateTime(value);
        return when.isValid() ? FormatDateTime(when, format) : value.toString();
    }
    case 7: return {};
    default: return rtrim ? TrimRight(value.toString()) : value.toString();
    }
}

} // namespace KXEngine
