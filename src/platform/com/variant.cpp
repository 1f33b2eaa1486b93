/*
 * Converts, copies, compares and frees VARIANT values, and turns DATE numbers into calendar parts
 * and back. VariantChangeType is the centre: it builds the converted value in a local VARIANT with
 * the help of the unnamed-namespace functions, then clears the destination and stores the value
 * there, so a failed conversion leaves the destination as it was. Integers travel as __int128
 * where the source allows it, other numbers as double. The conversion methods of CComVariant swap
 * a failure for the caller's fallback. A destination must hold a valid VARIANT before a call,
 * because its old content is released.
 */
#include "kx/com/variant.h"

#include "kx/com/dispatch.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

#include <cfenv>
#include <cmath>
#include <limits>

namespace {

// Currency is a 64-bit count of ten-thousandths: 1.25 is stored as 12500.
constexpr double kCyScale = 10000.0;
constexpr double kMinDate = -657434.0;           // 1 January 100
constexpr double kMaxDate = 2958465.99999999;    // 31 December 9999, end of day
// Day zero of a DATE; 1.0 is 31 December 1899 and -1.0 is 29 December 1899.
const QDate kDateBase(1899, 12, 30);

bool IsIntegerType(VARTYPE vt)
{
    switch (vt) {
    case VT_I1: case VT_I2: case VT_I4: case VT_I8: case VT_INT:
    case VT_UI1: case VT_UI2: case VT_UI4: case VT_UI8: case VT_UINT:
        return true;
    default:
        return false;
    }
}

// The targets that the numeric branch of VariantChangeType accepts; dates, booleans and error
// codes count as numbers there.
bool IsNumericType(VARTYPE vt)
{
    return IsIntegerType(vt) || vt == VT_R4 || vt == VT_R8 || vt == VT_CY || vt == VT_DATE || vt == VT_BOOL
        || vt == VT_ERROR;
}

// Gives the inclusive limits as doubles. The 64-bit upper limits have no exact double and round up
// to 2^63 and 2^64, which is why StoreInteger tests for them again before it casts.
void IntegerRange(VARTYPE vt, double* lo, double* hi)
{
    switch (vt) {
    case VT_I1: *lo = -128; *hi = 127; break;
    case VT_I2: *lo = -32768; *hi = 32767; break;
    case VT_I4: case VT_INT: *lo = -2147483648.0; *hi = 2147483647.0; break;
    case VT_I8: *lo = -9223372036854775808.0; *hi = 9223372036854775807.0; break;
    case VT_UI1: *lo = 0; *hi = 255; break;
    case VT_UI2: *lo = 0; *hi = 65535; break;
    case VT_UI4: case VT_UINT: *lo = 0; *hi = 4294967295.0; break;
    case VT_UI8: *lo = 0; *hi = 18446744073709551615.0; break;
    default: *lo = 0; *hi = 0; break;
    }
}

// Reals round half to even, the platform's rule for integer conversion.
double RoundHalfEven(double v)
{
    // The rounding mode is part of the thread's floating-point state, so the caller's mode is put
    // back afterwards. 2.5 gives 2 and 3.5 gives 4.
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(v);
    std::fesetround(saved);
    return r;
}

// The numeric value of a numeric variant as a double; exact for integers up to 2^53.
bool NumericValue(const VARIANT& v, double* out)
{
    switch (v.vt) {
    // An empty variant counts as zero; VT_NULL, text and objects reach the default and fail.
    case VT_EMPTY: *out = 0; return true;
    case VT_I1: *out = v.cVal; return true;
    case VT_I2: *out = v.iVal; return true;
    case VT_I4: *out = v.lVal; return true;
    case VT_INT: *out = v.intVal; return true;
    case VT_I8: *out = static_cast<double>(v.llVal); return true;
    case VT_UI1: *out = v.bVal; return true;
    case VT_UI2: *out = v.uiVal; return true;
    case VT_UI4: *out = v.ulVal; return true;
    case VT_UINT: *out = v.uintVal; return true;
    case VT_UI8: *out = static_cast<double>(v.ullVal); return true;
    case VT_R4: *out = v.fltVal; return true;
    case VT_R8: *out = v.dblVal; return true;
    case VT_DATE: *out = v.date; return true;
    case VT_CY: *out = static_cast<double>(v.cyVal.int64) / kCyScale; return true;
    case VT_BOOL: *out = v.boolVal ? -1 : 0; return true;
    case VT_ERROR: *out = v.scode; return true;
    default: return false;
    }
}

// Reads a number in C locale form, so the decimal sign is a point whatever the user's locale is.
// Blank text, infinity and NaN are refused, and *out is written on success alone.
bool ParseNumber(const QString& text, double* out)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    bool ok = false;
    const double d = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(d))
        return false;
    *out = d;
    return true;
}

// Writes up to the given count of significant digits. ToText passes 7 for a float, so 0.1f, which
// is slightly more than 0.1 as a double, still prints as 0.1. A large value such as 1e20 prints as
// 1E+20.
QString RealText(double d, int digits)
{
    // Negative zero also compares equal to 0 and loses its sign here.
    if (d == 0)
        return QStringLiteral("0");
    QString s = QString::number(d, 'g', digits);
    s.replace(u'e', u'E');
    return s;
}

// Works on the integer count, so no digit is lost to a double. -12500 splits into 1 and 2500, the
// end zeros go, and the text is -1.25.
QString CurrencyText(int64_t units)
{
    const bool negative = units < 0;
    // Negating in unsigned arithmetic also works for the smallest int64_t, whose magnitude does
    // not fit the signed type.
    const uint64_t mag = negative ? uint64_t(0) - static_cast<uint64_t>(units) : static_cast<uint64_t>(units);
    QString s = QString::number(mag / 10000);
    uint64_t frac = mag % 10000;
    if (frac) {
        // The padding keeps zeros after the point: 10050 leaves 50, which becomes 0050 and then
        // 005, giving 1.005.
        QString f = QString::number(frac).rightJustified(4, u'0');
        while (f.endsWith(u'0'))
            f.chop(1);
        s += u'.' + f;
    }
    return negative ? u'-' + s : s;
}

// Tries the date formats first, then the bare times, and takes the first that matches the whole
// trimmed text. The formats are fixed and do not follow the user's locale. False means that no
// format matched or that PartsToVariantTime refused the parts, such as a year before 100.
bool DateFromText(const QString& text, double* out)
{
    const QString t = text.trimmed();
    static const char* const kFormats[] = {
        "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd H:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd",
        "yyyy/M/d H:mm:ss",    "yyyy/M/d H:mm",      "yyyy/M/d",         "yyyy-M-d",
        "yyyy-MM-ddTHH:mm:ss",
    };
    for (const char* f : kFormats) {
        const QDateTime dt = QDateTime::fromString(t, QString::fromLatin1(f));
        if (dt.isValid()) {
            const QTime tm = dt.time();
            return PartsToVariantTime(dt.date().year(), dt.date().month(), dt.date().day(), tm.hour(), tm.minute(),
                                      tm.second(), out);
        }
    }
    static const char* const kTimeFormats[] = {"HH:mm:ss", "H:mm:ss", "HH:mm", "H:mm"};
    for (const char* f : kTimeFormats) {
        const QTime tm = QTime::fromString(t, QString::fromLatin1(f));
        // A bare time is placed on day zero, so the result is the fraction alone: 06:00 gives
        // 0.25.
        if (tm.isValid())
            return PartsToVariantTime(1899, 12, 30, tm.hour(), tm.minute(), tm.second(), out);
    }
    return false;
}

// Leaves out a part that says nothing: 0.25 gives 06:00:00, 2.0 gives 1900-01-01, and 2.25 gives
// both. Day zero without a time still prints as 1899-12-30, so the text is not empty.
QString DateText(double date)
{
    int y, mo, d, h, mi, s;
    if (!VariantTimeToParts(date, &y, &mo, &d, &h, &mi, &s))
        return QString();
    const QString time = QStringLiteral("%1:%2:%3")
                             .arg(h, 2, 10, QChar(u'0'))
                             .arg(mi, 2, 10, QChar(u'0'))
                             .arg(s, 2, 10, QChar(u'0'));
    const bool hasTime = h || mi || s;
    if (y == 1899 && mo == 12 && d == 30 && hasTime)
        return time;
    const QString day = QStringLiteral("%1-%2-%3")
                            .arg(y, 4, 10, QChar(u'0'))
                            .arg(mo, 2, 10, QChar(u'0'))
                            .arg(d, 2, 10, QChar(u'0'));
    return hasTime ? day + u' ' + time : day;
}

// Rounds before the range test, so 255.5 becomes 256 and overflows a VT_UI1, while 254.5 becomes
// 254 and fits. On overflow dest is untouched.
HRESULT StoreInteger(VARIANT* dest, VARTYPE vt, double value)
{
    const double r = RoundHalfEven(value);
    double lo, hi;
    IntegerRange(vt, &lo, &hi);
    // Written as a negated test so that NaN, for which both comparisons are false, ends as
    // overflow and does not reach a cast.
    if (!(r >= lo && r <= hi))
        return DISP_E_OVERFLOW;
    // Clears all eight bytes of the value, since the narrower fields below write just some of
    // them.
    dest->llVal = 0;
    switch (vt) {
    case VT_I1: dest->cVal = static_cast<CHAR>(r); break;
    case VT_I2: dest->iVal = static_cast<SHORT>(r); break;
    case VT_I4: dest->lVal = static_cast<LONG>(r); break;
    case VT_INT: dest->intVal = static_cast<INT>(r); break;
    // A double at the limit is 2^63, one more than the type holds. Casting it would be undefined,
    // so it becomes the largest value.
    case VT_I8: dest->llVal = r >= 9223372036854775807.0 ? std::numeric_limits<int64_t>::max() : static_cast<LONGLONG>(r); break;
    case VT_UI1: dest->bVal = static_cast<BYTE>(r); break;
    case VT_UI2: dest->uiVal = static_cast<USHORT>(r); break;
    case VT_UI4: dest->ulVal = static_cast<ULONG>(r); break;
    case VT_UINT: dest->uintVal = static_cast<UINT>(r); break;
    case VT_UI8: dest->ullVal = r >= 18446744073709551615.0 ? std::numeric_limits<uint64_t>::max() : static_cast<ULONGLONG>(r); break;
    default: return DISP_E_BADVARTYPE;
    }
    dest->vt = vt;
    return S_OK;
}

// Integer-to-integer conversion without passing through a double (64-bit exactness).
bool ExactInteger(const VARIANT& v, __int128* out)
{
    // Reals, dates, currency and text are left out, so that VariantChangeType takes the rounding
    // path for them. __int128 holds the signed and the unsigned 64-bit range at once.
    switch (v.vt) {
    case VT_I1: *out = v.cVal; return true;
    case VT_I2: *out = v.iVal; return true;
    case VT_I4: *out = v.lVal; return true;
    case VT_INT: *out = v.intVal; return true;
    case VT_I8: *out = v.llVal; return true;
    case VT_UI1: *out = v.bVal; return true;
    case VT_UI2: *out = v.uiVal; return true;
    case VT_UI4: *out = v.ulVal; return true;
    case VT_UINT: *out = v.uintVal; return true;
    case VT_UI8: *out = v.ullVal; return true;
    case VT_BOOL: *out = v.boolVal ? -1 : 0; return true;
    case VT_EMPTY: *out = 0; return true;
    default: return false;
    }
}

// Checks 64-bit targets as integers. Narrower targets can go through a double: a value in their
// range is exact there, and one outside cannot round back into it.
HRESULT StoreExactInteger(VARIANT* dest, VARTYPE vt, __int128 value)
{
    __int128 lo, hi;
    switch (vt) {
    case VT_I8: lo = std::numeric_limits<int64_t>::min(); hi = std::numeric_limits<int64_t>::max(); break;
    case VT_UI8: lo = 0; hi = std::numeric_limits<uint64_t>::max(); break;
    default: return StoreInteger(dest, vt, static_cast<double>(value));
    }
    if (value < lo || value > hi)
        return DISP_E_OVERFLOW;
    dest->llVal = 0;
    if (vt == VT_I8)
        dest->llVal = static_cast<int64_t>(value);
    else
        dest->ullVal = static_cast<uint64_t>(value);
    dest->vt = vt;
    return S_OK;
}

// The text form behind both the VT_BSTR conversion and CComVariant::ToString. A type with no text,
// such as VT_NULL or an object, gives DISP_E_TYPEMISMATCH.
HRESULT ToText(const VARIANT& src, WORD flags, QString* out)
{
    switch (src.vt) {
    case VT_EMPTY: *out = QString(); return S_OK;
    case VT_BSTR: *out = BstrToQString(src.bstrVal); return S_OK;
    case VT_BOOL:
        // Without either flag a boolean prints as its number.
        if (flags & (VARIANT_ALPHABOOL | VARIANT_LOCALBOOL))
            *out = src.boolVal ? QStringLiteral("True") : QStringLiteral("False");
        else
            *out = src.boolVal ? QStringLiteral("-1") : QStringLiteral("0");
        return S_OK;
    case VT_R4: *out = RealText(src.fltVal, 7); return S_OK;
    case VT_R8: *out = RealText(src.dblVal, 15); return S_OK;
    case VT_CY: *out = CurrencyText(src.cyVal.int64); return S_OK;
    case VT_DATE:
        // The negated test also refuses NaN. It comes first because DateText shows a bad date just
        // as an empty string.
        if (!(src.date >= kMinDate && src.date <= kMaxDate))
            return DISP_E_OVERFLOW;
        *out = DateText(src.date);
        return S_OK;
    default: {
        __int128 n;
        if (ExactInteger(src, &n)) {
            // The sign is split off in 128 bits, so the smallest int64_t can be negated without
            // overflow.
            if (n < 0)
                *out = u'-' + QString::number(static_cast<unsigned long long>(-n));
            else
                *out = QString::number(static_cast<unsigned long long>(n));
            return S_OK;
        }
        return DISP_E_TYPEMISMATCH;
    }
    }
}

} // namespace

// Overwrites the variant without releasing anything, so use it on fresh memory or on content that
// is already freed.
void VariantInit(VARIANT* v)
{
    if (!v)
        return;
    v->vt = VT_EMPTY;
    v->wReserved1 = v->wReserved2 = v->wReserved3 = 0;
    v->llVal = 0;
}

// Releases what the variant owns and leaves it VT_EMPTY, so a second call has nothing more to
// free. The switch matches the exact type, so a value with VT_BYREF set is dropped without freeing
// what it points to.
HRESULT VariantClear(VARIANT* v)
{
    if (!v)
        return E_POINTER;
    switch (v->vt) {
    case VT_BSTR: SysFreeString(v->bstrVal); break;
    case VT_UNKNOWN: if (v->punkVal) v->punkVal->Release(); break;
    case VT_DISPATCH: if (v->pdispVal) v->pdispVal->Release(); break;
    default: break;
    }
    VariantInit(v);
    return S_OK;
}

HRESULT VariantCopy(VARIANT* dest, const VARIANT* src)
{
    if (!dest || !src)
        return E_POINTER;
    if (dest == src)
        return S_OK;
    // The copy is finished before the destination is cleared. A failed allocation thus leaves dest
    // as it was, and an object that both variants point to keeps a reference throughout.
    VARIANT copy = *src;
    if (src->vt == VT_BSTR && src->bstrVal) {
        // Copying by the stored length keeps null characters inside the text.
        copy.bstrVal = SysAllocStringLen(src->bstrVal, SysStringLen(src->bstrVal));
        if (!copy.bstrVal)
            return E_OUTOFMEMORY;
    } else if (src->vt == VT_UNKNOWN && src->punkVal) {
        src->punkVal->AddRef();
    } else if (src->vt == VT_DISPATCH && src->pdispVal) {
        src->pdispVal->AddRef();
    }
    VariantClear(dest);
    *dest = copy;
    return S_OK;
}

// Converts by target type and changes dest on success alone. src and dest may be the same variant,
// because the result is complete before dest is cleared. The order of the branches matters: equal
// types are copied first, VT_EMPTY and VT_NULL take whatever source gets that far, and a VT_NULL
// source is refused before the text and number branches see it.
HRESULT VariantChangeType(VARIANT* dest, const VARIANT* src, WORD flags, VARTYPE vt)
{
    if (!dest || !src)
        return E_POINTER;
    if (src->vt & VT_BYREF)
        return DISP_E_BADVARTYPE;
    VARIANT result;
    VariantInit(&result);
    if (src->vt == vt) {
        HRESULT hr = VariantCopy(&result, src);
        if (FAILED(hr))
            return hr;
    } else if (vt == VT_EMPTY) {
        // cleared below
    } else if (vt == VT_NULL) {
        result.vt = VT_NULL;
    } else if (src->vt == VT_NULL) {
        return DISP_E_TYPEMISMATCH;
    } else if (vt == VT_BSTR) {
        QString text;
        HRESULT hr = ToText(*src, flags, &text);
        if (FAILED(hr))
            return hr;
        result.vt = VT_BSTR;
        result.bstrVal = SysAllocStringQ(text);
    } else if (vt == VT_UNKNOWN || vt == VT_DISPATCH) {
        IUnknown* unk = src->vt == VT_UNKNOWN ? src->punkVal
                      : src->vt == VT_DISPATCH ? static_cast<IUnknown*>(src->pdispVal)
                                               : nullptr;
        // An empty source is allowed and gives a null interface pointer.
        if (src->vt != VT_UNKNOWN && src->vt != VT_DISPATCH && src->vt != VT_EMPTY)
            return DISP_E_TYPEMISMATCH;
        if (vt == VT_UNKNOWN) {
            if (unk)
                unk->AddRef();
            result.vt = VT_UNKNOWN;
            result.punkVal = unk;
        } else {
            // QueryInterface hands over a reference of its own, so unlike the VT_UNKNOWN case
            // there is no AddRef here.
            IDispatch* disp = nullptr;
            if (unk && FAILED(unk->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&disp))))
                return DISP_E_TYPEMISMATCH;
            result.vt = VT_DISPATCH;
            result.pdispVal = disp;
        }
    } else if (IsNumericType(vt)) {
        if (src->vt == VT_UNKNOWN || src->vt == VT_DISPATCH)
            return DISP_E_TYPEMISMATCH;
        double value = 0;
        if (src->vt == VT_BSTR) {
            const QString text = BstrToQString(src->bstrVal);
            if (vt == VT_BOOL) {
                const QString t = text.trimmed();
                if (t.compare(u"True", Qt::CaseInsensitive) == 0) {
                    value = -1;
                } else if (t.compare(u"False", Qt::CaseInsensitive) == 0) {
                    value = 0;
                } else if (!ParseNumber(t, &value)) {
                    return DISP_E_TYPEMISMATCH;
                }
            } else if (vt == VT_DATE) {
                // Calendar text is tried first; a plain number such as 1.5 is then taken as a day
                // count.
                if (!DateFromText(text, &value) && !ParseNumber(text, &value))
                    return DISP_E_TYPEMISMATCH;
            } else if (vt == VT_CY) {
                if (!ParseNumber(text, &value))
                    return DISP_E_TYPEMISMATCH;
            } else if (IsIntegerType(vt)) {
                bool ok = false;
                // Whole numbers skip the double: 9007199254740993 stays exact in a VT_I8, where a
                // double would give 9007199254740992. Text such as 2.5, or a number beyond the
                // 64-bit signed range, goes on to ParseNumber.
                const qlonglong n = QLocale::c().toLongLong(text.trimmed(), &ok);
                if (ok) {
                    HRESULT hr = StoreExactInteger(&result, vt, n);
                    if (FAILED(hr))
                        return hr;
                    // value is still 0 on this path, so the result is delivered here and must not
                    // reach the switch below.
                    VariantClear(dest);
                    *dest = result;
                    return S_OK;
                }
                if (!ParseNumber(text, &value))
                    return DISP_E_TYPEMISMATCH;
            } else if (!ParseNumber(text, &value)) {
                return DISP_E_TYPEMISMATCH;
            }
        } else if (!NumericValue(*src, &value)) {
            return DISP_E_TYPEMISMATCH;
        }
        __int128 exact;
        switch (vt) {
        case VT_BOOL:
            result.vt = VT_BOOL;
            result.boolVal = value != 0 ? VARIANT_TRUE : VARIANT_FALSE;
            break;
        case VT_R4:
            // Checked before the cast, because a double beyond the float range has no defined
            // conversion.
            if (std::fabs(value) > std::numeric_limits<float>::max())
                return DISP_E_OVERFLOW;
            result.vt = VT_R4;
            result.fltVal = static_cast<float>(value);
            break;
        case VT_R8:
            result.vt = VT_R8;
            result.dblVal = value;
            break;
        case VT_DATE:
            if (!(value >= kMinDate && value <= kMaxDate))
                return DISP_E_OVERFLOW;
            result.vt = VT_DATE;
            result.date = value;
            break;
        case VT_CY: {
            // Scaling before rounding keeps four decimals: 1.23456 becomes 12345.6 and then 12346
            // units.
            const double scaled = RoundHalfEven(value * kCyScale);
            // The upper limit is 2^63 itself and is excluded, so the cast cannot overflow.
            if (!(scaled >= -9.2233720368547758e18 && scaled < 9.2233720368547758e18))
                return DISP_E_OVERFLOW;
            result.vt = VT_CY;
            result.cyVal.int64 = static_cast<int64_t>(scaled);
            break;
        }
        case VT_ERROR: {
            // An error code is a 32-bit number, so it borrows the range check and storage of VT_I4
            // and then changes the type tag.
            HRESULT hr = StoreInteger(&result, VT_I4, value);
            if (FAILED(hr))
                return hr;
            result.vt = VT_ERROR;
            break;
        }
        default: {
            // Integer, boolean and empty sources keep their exact value; the other sources use the
            // double and round half to even.
            HRESULT hr = ExactInteger(*src, &exact) ? StoreExactInteger(&result, vt, exact)
                                                    : StoreInteger(&result, vt, value);
            if (FAILED(hr))
                return hr;
            break;
        }
        }
    } else {
        return DISP_E_BADVARTYPE;
    }
    VariantClear(dest);
    *dest = result;
    return S_OK;
}

// Compares by character code and not by the rules of a language; the locale argument has no
// effect. NORM_IGNORECASE is the one flag that is looked at.
HRESULT VarBstrCmp(BSTR left, BSTR right, LCID, ULONG flags)
{
    const QString a = BstrToQString(left);
    const QString b = BstrToQString(right);
    const int c = a.compare(b, (flags & NORM_IGNORECASE) ? Qt::CaseInsensitive : Qt::CaseSensitive);
    return c < 0 ? VARCMP_LT : c > 0 ? VARCMP_GT : VARCMP_EQ;
}

// Splits a DATE into its parts. -1.25 has the whole part -1 and the fraction 0.25, which is 29
// December 1899, 06:00. The outputs are written on success alone.
bool VariantTimeToParts(DATE date, int* year, int* month, int* day, int* hour, int* minute, int* second)
{
    if (!(date >= kMinDate && date <= kMaxDate + 1e-9))
        return false;
    // The day is the integer part; the time is the fraction's magnitude, also for negative dates.
    double whole = std::trunc(date);
    double fraction = std::fabs(date - whole);
    // Rounding to the nearest second hides the binary error of the fraction; cutting it off could
    // turn 13:00:00 into 12:59:59.
    long long seconds = std::llround(fraction * 86400.0);
    if (seconds >= 86400) {
        seconds -= 86400;
        whole += date < 0 ? -1 : 1;
    }
    const QDate d = kDateBase.addDays(static_cast<qint64>(whole));
    if (!d.isValid())
        return false;
    *year = d.year();
    *month = d.month();
    *day = d.day();
    *hour = static_cast<int>(seconds / 3600);
    *minute = static_cast<int>(seconds / 60 % 60);
    *second = static_cast<int>(seconds % 60);
    return true;
}

// The time moves a date away from zero, so 29 December 1899, 06:00 is -1 minus 0.25, or -1.25.
// QDate refuses days that do not exist, such as 30 February, and the year must lie between 100 and
// 9999.
bool PartsToVariantTime(int year, int month, int day, int hour, int minute, int second, DATE* out)
{
    const QDate d(year, month, day);
    if (!d.isValid() || year < 100 || year > 9999 || hour < 0 || hour > 23 || minute < 0 || minute > 59
        || second < 0 || second > 59)
        return false;
    const double days = static_cast<double>(kDateBase.daysTo(d));
    const double fraction = (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
    *out = days >= 0 ? days + fraction : days - fraction;
    return true;
}

// Keeps the number as VT_I4 when the wanted type cannot hold it: 300 as VT_UI1 overflows and stays
// 300 in a VT_I4.
CComVariant::CComVariant(int value, VARTYPE type)
{
    // VariantChangeType clears its destination, so this variant must be valid before the call.
    VariantInit(this);
    CComVariant source(static_cast<LONG>(value));
    if (FAILED(VariantChangeType(this, &source, 0, type))) {
        vt = VT_I4;
        lVal = value;
    }
}

// Adds a reference of its own, so the caller still has to release the one it came with.
CComVariant::CComVariant(IUnknown* unknown)
{
    vt = VT_UNKNOWN;
    punkVal = unknown;
    if (unknown)
        unknown->AddRef();
}

CComVariant::CComVariant(IDispatch* dispatch)
{
    vt = VT_DISPATCH;
    pdispVal = dispatch;
    if (dispatch)
        dispatch->AddRef();
}

// Booleans come out as True or False. An empty variant converts to empty text, so the fallback
// serves for failures such as VT_NULL or an object.
QString CComVariant::ToString(const QString& fallback) const
{
    QString text;
    return SUCCEEDED(ToText(*this, VARIANT_ALPHABOOL, &text)) ? text : fallback;
}

LONG CComVariant::ToLong(LONG fallback) const
{
    // A VT_I4 owns nothing, so v needs no clearing. An empty variant gives 0 and not the fallback.
    VARIANT v;
    VariantInit(&v);
    if (FAILED(VariantChangeType(&v, this, 0, VT_I4)))
        return fallback;
    return v.lVal;
}

double CComVariant::ToDouble(double fallback) const
{
    VARIANT v;
    VariantInit(&v);
    if (FAILED(VariantChangeType(&v, this, 0, VT_R8)))
        return fallback;
    return v.dblVal;
}

// The words true and false, in any letter case, and numeric text convert; other text gives the
// fallback.
bool CComVariant::ToBool(bool fallback) const
{
    VARIANT v;
    VariantInit(&v);
    if (FAILED(VariantChangeType(&v, this, 0, VT_BOOL)))
        return fallback;
    return v.boolVal != VARIANT_FALSE;
}

// Compares without conversion, so 1 as VT_I4 differs from 1 as VT_I8. Objects are equal when their
// pointers are equal.
bool CComVariant::operator==(const CComVariant& other) const
{
    if (vt != other.vt)
        return false;
    switch (vt) {
    case VT_EMPTY: case VT_NULL: return true;
    case VT_BSTR: return BstrToQString(bstrVal) == BstrToQString(other.bstrVal);
    case VT_UNKNOWN: return punkVal == other.punkVal;
    case VT_DISPATCH: return pdispVal == other.pdispVal;
    case VT_R4: return fltVal == other.fltVal;
    case VT_R8: return dblVal == other.dblVal;
    case VT_DATE: return date == other.date;
    // Two true values can have different bits, so the truth is compared and not the number.
    case VT_BOOL: return (boolVal != 0) == (other.boolVal != 0);
    case VT_I1: return cVal == other.cVal;
    case VT_UI1: return bVal == other.bVal;
    case VT_I2: return iVal == other.iVal;
    case VT_UI2: return uiVal == other.uiVal;
    case VT_I4: case VT_ERROR: return lVal == other.lVal;
    case VT_INT: return intVal == other.intVal;
    case VT_UI4: return ulVal == other.ulVal;
    case VT_UINT: return uintVal == other.uintVal;
    // Types with no case of their own, such as 64-bit integers and currency, compare all eight
    // bytes.
    default: return llVal == other.llVal;
    }
}
