/*
 * Expands printf-style patterns without C varargs: FormatResText copies plain characters, has
 * ParsePlaceholder decode what follows a percent sign, checks the next argument's variant type
 * against the conversion, and lets Pad bring the piece to its width. A placeholder that cannot be
 * met ends the whole call with false. HasPlaceholders is a cheaper scan that lets a caller skip
 * formatting.
 */
#include "message_format.h"

namespace KXReuse {

namespace {

struct Placeholder {
    QChar conversion;     // s d i u x X c
    bool leftAlign = false;
    bool zeroPad = false;
    bool plus = false;
    int width = -1;
    int precision = -1;
};

// Reads one placeholder after the '%' at pattern[i]; i ends past it.
bool ParsePlaceholder(const QString& p, qsizetype& i, Placeholder* ph)
{
    // Flags may come in any order and repeat. A zero here is a flag, so "%08d" gives zeroPad and
    // then width 8.
    while (i < p.size()) {
        const QChar c = p[i];
        if (c == u'-') ph->leftAlign = true;
        else if (c == u'0') ph->zeroPad = true;
        else if (c == u'+') ph->plus = true;
        else if (c == u' ' || c == u'#') {}
        else break;
        ++i;
    }
    // Leaves *out alone when no digit is found, so -1 keeps meaning "not given". Clamping at each
    // step stops overflow and huge fills: "99999" runs 9, 99, 999, 4096, 4096.
    auto number = [&](int* out) {
        int v = 0;
        bool any = false;
        while (i < p.size() && p[i].isDigit() && p[i].unicode() < 128) {
            v = std::min(v * 10 + (p[i].unicode() - u'0'), 4096);
            any = true;
            ++i;
        }
        if (any)
            *out = v;
        return any;
    };
    number(&ph->width);
    if (i < p.size() && p[i] == u'.') {
        ++i;
        // A point without digits means precision 0, so "%.s" yields an empty text.
        if (!number(&ph->precision))
            ph->precision = 0;
    }
    // Size prefixes are skipped without effect, because the variant already fixes the argument's
    // type.
    while (i < p.size() && (p[i] == u'l' || p[i] == u'h' || p[i] == u'w' || p[i] == u'I'))
        ++i;
    if (i >= p.size())
        return false;
    const QChar conv = p[i++];
    if (!QStringLiteral("sdiuxXcS").contains(conv))
        return false;
    ph->conversion = conv == u'S' ? QChar(u's') : conv;
    return true;
}

// Widens s to ph.width and never cuts it. Left alignment wins over zero fill, and a given
// precision turns zero fill off. Zeros go behind the sign: "-5" under "%04d" becomes "-005".
QString Pad(QString s, const Placeholder& ph, bool numeric)
{
    if (ph.width > s.size()) {
        const qsizetype fill = ph.width - s.size();
        if (ph.leftAlign)
            s += QString(fill, u' ');
        else if (ph.zeroPad && numeric && ph.precision < 0) {
            const bool sign = s.startsWith(u'-') || s.startsWith(u'+');
            s.insert(sign ? 1 : 0, QString(fill, u'0'));
        } else
            s.prepend(QString(fill, u' '));
    }
    return s;
}

} // namespace

bool HasPlaceholders(const QString& pattern)
{
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != u'%')
            continue;
        // Steps over both signs of "%%", so the second one is not taken for the start of a
        // placeholder.
        if (i + 1 < pattern.size() && pattern[i + 1] == u'%') {
            ++i;
            continue;
        }
        return true;
    }
    return false;
}

// Text is gathered in a local result and stored only on success. Arguments left over at the end
// are ignored, which lets callers pass a fixed number of them.
bool FormatResText(const QString& pattern, std::span<const FormatArg> args, QString* out)
{
    QString result;
    size_t next = 0;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        if (c != u'%') {
            result += c;
            ++i;
            continue;
        }
        ++i;
        if (i < pattern.size() && pattern[i] == u'%') {
            result += u'%';
            ++i;
            continue;
        }
        Placeholder ph;
        if (!ParsePlaceholder(pattern, i, &ph) || next >= args.size())
            return false;
        const FormatArg& arg = args[next++];
        if (ph.conversion == u's') {
            const QString* text = std::get_if<QString>(&arg);
            if (!text)
                return false;
            // For text, precision is a maximum length: "%.3s" of "abcdef" gives "abc".
            QString s = ph.precision >= 0 ? text->left(ph.precision) : *text;
            result += Pad(s, ph, false);
        } else {
            const long long* n = std::get_if<long long>(&arg);
            if (!n)
                return false;
            QString s;
            switch (ph.conversion.unicode()) {
            case u'd': case u'i':
                s = QString::number(*n);
                if (ph.plus && *n >= 0)
                    s.prepend(u'+');
                break;
            // Unsigned and hex conversions keep the low 32 bits, so -1 prints as 4294967295 or
            // ffffffff, while %d prints the full 64-bit value.
            case u'u': s = QString::number(static_cast<unsigned long long>(static_cast<unsigned>(*n))); break;
            case u'x': s = QString::number(static_cast<unsigned>(*n), 16); break;
            case u'X': s = QString::number(static_cast<unsigned>(*n), 16).toUpper(); break;
            case u'c': s = QChar(static_cast<char16_t>(*n)); break;
            default: return false;
            }
            // For numbers, precision is a minimum digit count. The minus sign is set aside first,
            // so -5 under "%.3d" becomes "-005".
            if (ph.precision > 0 && ph.conversion != u'c') {
                const bool neg = s.startsWith(u'-');
                QString digits = neg ? s.mid(1) : s;
                if (digits.size() < ph.precision)
                    digits.prepend(QString(ph.precision - digits.size(), u'0'));
                s = neg ? u'-' + digits : digits;
            }
            result += Pad(s, ph, true);
        }
    }
    *out = result;
    return true;
}

} // namespace KXReuse
