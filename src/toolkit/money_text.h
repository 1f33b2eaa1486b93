#pragma once
// Amounts the way Chinese financial forms show them: the capital money text of
// cheques and invoices, and the money grid of accounting forms (a column per
// decimal place, unit header, one digit per column).
#include "kx/com/types.h"
#include "toolkit/draw_device.h"

#include <QString>

namespace KXReuse {

// The module-wide texts of the money text and the grid header.
inline constexpr char16_t kMoneyCapitalDigits[] = u"零壹贰叁肆伍陆柒捌玖";
inline constexpr char16_t kMoneyIntegerUnits[] = u"元拾佰仟万拾佰仟亿拾佰仟";
inline constexpr char16_t kMoneyFractionMarks[] = u"整角分";
inline constexpr char16_t kMoneyNegativeMark[] = u"负";
inline constexpr char16_t kMoneyZeroAmount[] = u"零元整";
inline constexpr char16_t kMoneyHeaderUnits[] = u"分角元十百千万十百千亿十百千万";
// Header units of column 15 on, repeating.
inline constexpr char16_t kMoneyHeaderRepeat[] = u"十百千万";

inline constexpr int kMoneyUnitCount = 12;        // powers 0 to 11
inline constexpr int kMoneyHeaderUnitCount = 15;  // columns 0 to 14
inline constexpr int kMoneyDefaultColumns = 20;

// The capital money text of an amount. Amounts whose integer part needs a
// power of ten beyond the unit table (10^12 and more), and values that are not
// finite, come back as the plain number with two decimals.
QString MoneyText(double amount);

// Column count 20 when below 1; grid width (the width of "8" on the measuring
// context + 4) x count when below 1.
void GetMoneyGridDefaults(int* count, int* width);

// The columns of a grid, k = 0 the rightmost.
RECT MoneyColumnRect(const RECT& rect, int count, int width, int k);
// The header unit of column k.
QString MoneyHeaderUnit(int k);

void DrawMoneyColumnLines(CDrawDevice* device, const RECT* rect, int count, int width, COLORREF lineColor,
                          COLORREF separatorColor);
void DrawMoneyUnitHeader(CDrawDevice* device, const RECT* rect, int count, int width);
void DrawMoneyDigits(CDrawDevice* device, const RECT* rect, int count, int width, const QString& text);

// Lines and digits.
void DrawMoneyLineText(CDrawDevice* device, const RECT* rect, int count, int width, COLORREF lineColor,
                       COLORREF separatorColor, const QString& text);
// The text above the unit header.
void DrawMoneyLabelText(CDrawDevice* device, const RECT* rect, int count, int width, COLORREF lineColor,
                        COLORREF separatorColor, const QString& text);
// The unit header above the digits in their columns.
void DrawMoneyLabelLineText(CDrawDevice* device, const RECT* rect, int count, int width, COLORREF lineColor,
                            COLORREF separatorColor, const QString& text);

} // namespace KXReuse
