/*
 * Renders amounts in two independent ways: MoneyText spells a number in capital Chinese numerals,
 * and the drawing functions lay an already printed number into a grid. The grid is counted from
 * the right, with column 0 for fen, 1 for jiao and 2 for yuan, and MoneyColumnRect supplies the
 * geometry for lines, header and digits alike, which keeps them aligned. The three composite
 * functions first resolve count and width through GetMoneyGridDefaults, then pass the same values
 * to each part they draw.
 */
#include "toolkit/money_text.h"

#include "toolkit/text_layout.h"

#include <cmath>

namespace KXReuse {

namespace {

// Indexes the table directly, so digit must be '0' to '9'.
QChar Capital(QChar digit) { return QChar(kMoneyCapitalDigits[digit.unicode() - u'0']); }

bool IsAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

void DrawCentred(CDrawDevice* device, QChar c, const RECT& rect)
{
    const WCHAR ch = c.unicode();
    device->DrawAlignedText(&ch, 1, &rect, kAlignMiddleCenter, false, false, false);
}

} // namespace

QString MoneyText(double amount)
{
    if (!std::isfinite(amount))
        return QString::asprintf("%.2f", amount);
    // Catches what would print as "0.00" or "-0.00", so a tiny negative amount gets no negative
    // mark.
    if (amount > -0.005 && amount < 0.005)
        return QString::fromUtf16(kMoneyZeroAmount);
    const bool negative = amount <= -0.005;
    // Printing the magnitude keeps the sign out of the digits. Later tests use this rounded text,
    // so a carry into a new digit is already counted.
    const QString printed = QString::asprintf("%.2f", negative ? -amount : amount);
    const qsizetype dot = printed.indexOf(u'.');
    const QString digits = printed.left(dot);
    // The unit table ends at 10^11: a larger amount is shown as its number.
    if (digits.size() > kMoneyUnitCount)
        return QString::asprintf("%.2f", amount);

    // Digits are read from the right, k being the power of ten, and each piece is put in front of
    // the text. 10203.50 grows as 叁, 贰佰零叁, 壹万零贰佰零叁, and ends as 壹万零贰佰零叁元伍角整.
    QString text;
    bool zeroPending = false;
    bool groupPending = false;
    const int n = static_cast<int>(digits.size());
    for (int k = 0; k < n; ++k) {
        const QChar c = digits[n - 1 - k];
        // Powers 4 and 8 open the 万 and 亿 groups. The mark stays owed until a non-zero digit turns
        // up.
        if (k > 0 && k % 4 == 0)
            groupPending = true;
        if (c == u'0') {
            zeroPending = true;
            continue;
        }
        QString piece(Capital(c));
        if (k > 0)
            piece += QChar(kMoneyIntegerUnits[k]);
        // When the group's lowest digit was zero, the first non-zero digit above it carries the
        // mark: 100000 gives 壹拾万. At k = 4 or 8 the digit's own unit is already the mark.
        if (k % 4 != 0 && groupPending)
            piece += QChar(kMoneyIntegerUnits[4 * (k / 4)]);
        if (k > 0)
            groupPending = false;
        // A run of zeros collapses into one 零, and zeros at the low end are dropped because
        // nothing follows them yet.
        if (zeroPending && !text.isEmpty())
            piece += QChar(kMoneyCapitalDigits[0]);
        zeroPending = false;
        text.prepend(piece);
    }
    // Below one yuan the text is still empty and 元 is left out, so 0.50 reads 伍角整.
    if (!text.isEmpty())
        text += QChar(kMoneyIntegerUnits[0]);

    const QChar jiao = printed[dot + 1];
    const QChar fen = printed[dot + 2];
    if (jiao == u'0' && fen == u'0') {
        // Only an amount that rounds to nothing could end here without a digit.
        if (text.isEmpty())
            return QString::fromUtf16(kMoneyZeroAmount);
        text += QChar(kMoneyFractionMarks[0]);
    } else {
        // A zero jiao is spoken only between yuan and fen: 3.05 gives 叁元零伍分, but 0.05 gives just
        // 伍分.
        if (jiao != u'0')
            text += QString(Capital(jiao)) + QChar(kMoneyFractionMarks[1]);
        else if (!text.isEmpty())
            text += QChar(kMoneyCapitalDigits[0]);
        if (fen == u'0')
            text += QChar(kMoneyFractionMarks[0]);
        else
            text += QString(Capital(fen)) + QChar(kMoneyFractionMarks[2]);
    }
    if (negative)
        text.prepend(QChar(kMoneyNegativeMark[0]));
    return text;
}

// The count must be settled first, since the default width is multiplied by it. If either pointer
// is null, neither value is changed.
void GetMoneyGridDefaults(int* count, int* width)
{
    if (!count || !width)
        return;
    if (*count < 1)
        *count = kMoneyDefaultColumns;
    if (*width < 1) {
        const WCHAR eight = u'8';
        *width = (MeasureTextExtent(&eight, 1).cx + 4) * *count;
    }
}

RECT MoneyColumnRect(const RECT& rect, int count, int width, int k)
{
    RECT column = rect;
    if (count < 1)
        return column;
    // Each edge is divided from the full width, so rounding does not pile up and neighbours share
    // an edge. With right 100, width 100 and count 3, the columns are 67-100, 34-67 and 0-34. The
    // 64-bit product avoids overflow.
    const int64_t w = width;
    column.left = static_cast<LONG>(rect.right - ((k + 1) * w) / count);
    column.right = static_cast<LONG>(rect.right - (k * w) / count);
    return column;
}

QString MoneyHeaderUnit(int k)
{
    if (k < 0)
        return QString();
    if (k < kMoneyHeaderUnitCount)
        return QString(QChar(kMoneyHeaderUnits[k]));
    return QString(QChar(kMoneyHeaderRepeat[(k - kMoneyHeaderUnitCount) % 4]));
}

void DrawMoneyColumnLines(CDrawDevice* device, const RECT* rect, int count, int width, COLORREF lineColor,
                          COLORREF separatorColor)
{
    if (!device || !rect || count < 1)
        return;
    // Going past count fills a box somewhat wider than the grid; the test against the left edge
    // ends the loop earlier in a narrower one.
    for (int k = 0; k <= count + 1; ++k) {
        const LONG x = MoneyColumnRect(*rect, count, width, k).left - 1;
        if (x < rect->left)
            break;
        // Heavy lines fall at k = 1, 4, 7 and so on. The one at k = 1 lies between yuan and jiao
        // and stands for the decimal point, hence its own colour; the others mark groups of three
        // integer digits.
        const bool heavy = (k - 1) % 3 == 0;
        device->DrawVertLine(x, rect->top, rect->bottom, heavy ? 1.0f : 0.5f, k == 1 ? separatorColor : lineColor);
    }
}

void DrawMoneyUnitHeader(CDrawDevice* device, const RECT* rect, int count, int width)
{
    if (!device || !rect || count < 1)
        return;
    // Must be matched by PopSmallerFont, so the argument checks come before it and the loop leaves
    // by break, not return.
    device->PushSmallerFont();
    for (int k = 0; k <= count + 1; ++k) {
        const RECT column = MoneyColumnRect(*rect, count, width, k);
        if (column.left < rect->left)
            break;
        DrawCentred(device, MoneyHeaderUnit(k)[0], column);
    }
    device->PopSmallerFont();
}

void DrawMoneyDigits(CDrawDevice* device, const RECT* rect, int count, int width, const QString& text)
{
    if (!device || !rect || count < 1)
        return;
    // A column left of the box is not drawn, as the lines and the header stop there.
    auto drawIn = [&](int k, QChar c) {
        const RECT column = MoneyColumnRect(*rect, count, width, k);
        if (column.left < rect->left)
            return false;
        DrawCentred(device, c, column);
        return true;
    };
    const qsizetype length = text.size();
    const qsizetype dot = text.indexOf(u'.');
    // Missing decimals are drawn as zeros, so "12.5" shows 5 and 0, and an empty text still shows
    // two zeros.
    const QChar jiao = dot >= 0 && dot + 1 < length ? text[dot + 1] : QChar(u'0');
    const QChar fen = dot >= 0 && dot + 2 < length ? text[dot + 2] : QChar(u'0');
    drawIn(1, jiao);
    drawIn(0, fen);

    int column = 2;
    // Walks left from the point, or from the end without one. In "-1,234.5" the columns from 2 on
    // receive 4, 3, 2, 1 and the minus sign. The starting position and skipped characters also use
    // up the count limit.
    qsizetype i = dot >= 0 ? dot : length;
    for (int looked = 0; i >= 0 && looked < count; --i, ++looked) {
        if (i >= length)
            continue;
        const QChar c = text[i];
        // Group separators are passed over without taking a column. The first character is drawn
        // whatever it is, so a leading currency sign keeps its place.
        if (!IsAsciiDigit(c) && c != u'-' && i != 0)
            continue;
        if (!drawIn(column, c))
            break;
        ++column;
    }
}

void DrawMoneyLineText(CDrawDevice* device, const RECT* rect, int count, int width, COLORREF lineColor,
                       COLORREF separatorColor, const QString& text)
{
    if (!device || !rect)
        return;
    GetMoneyGridDefaults(&count, &width);
    DrawMoneyColumnLines(device, rect, count, width, lineColor, separatorColor);
    DrawMoneyDigits(device, rect, count, width, text);
}

void DrawMoneyLabelText(CDrawDevice* device, const RECT* rect, int count, int width, COLORREF lineColor,
                        COLORREF separatorColor, const QString& text)
{
    if (!device || !rect)
        return;
    GetMoneyGridDefaults(&count, &width);
    // Without a label the lines and header take the full height instead of the lower half.
    if (text.isEmpty()) {
        DrawMoneyColumnLines(device, rect, count, width, lineColor, separatorColor);
        DrawMoneyUnitHeader(device, rect, count, width);
        return;
    }
    // Row mid is kept for the dividing line: a box from 0 to 41 splits into 0-20 and 21-41, with
    // the line at 20.
    const LONG mid = (rect->top + rect->bottom) / 2;
    const RECT upper{rect->left, rect->top, rect->right, mid};
    const RECT lower{rect->left, mid + 1, rect->right, rect->bottom};
    device->DrawAlignedText(reinterpret_cast<const WCHAR*>(text.utf16()), static_cast<int32_t>(text.size()), &upper,
                            kAlignMiddleCenter, false, false, false);
    device->DrawHorzLine(mid, rect->left, rect->right, 1.0f, lineColor);
    DrawMoneyColumnLines(device, &lower, count, width, lineColor, separatorColor);
    DrawMoneyUnitHeader(device, &lower, count, width);
}

// Both halves share left, right, count and width, so each digit stands under its unit. The header
// half is drawn even when text is empty.
void DrawMoneyLabelLineText(CDrawDevice* device, const RECT* rect, int count, int width, COLORREF lineColor,
                            COLORREF separatorColor, const QString& text)
{
    if (!device || !rect)
        return;
    GetMoneyGridDefaults(&count, &width);
    const LONG mid = (rect->top + rect->bottom) / 2;
    const RECT upper{rect->left, rect->top, rect->right, mid};
    const RECT lower{rect->left, mid + 1, rect->right, rect->bottom};
    DrawMoneyColumnLines(device, &upper, count, width, lineColor, separatorColor);
    DrawMoneyUnitHeader(device, &upper, count, width);
    device->DrawHorzLine(mid, rect->left, rect->right, 1.0f, lineColor);
    DrawMoneyColumnLines(device, &lower, count, width, lineColor, separatorColor);
    DrawMoneyDigits(device, &lower, count, width, text);
}

} // namespace KXReuse
