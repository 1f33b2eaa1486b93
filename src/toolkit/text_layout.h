#pragma once
// Measuring and painting the texts of report objects on a device context:
// aligned text through DrawText, word-wrapped text with character and line
// spacing, vertical column layouts, text at an angle, the accounting mark, and
// the small font, unit and DPI helpers that go with them.
#include "kx/com/font.h"
#include "kx/com/types.h"
#include "platform/gdi/gdi.h"
#include "toolkit/resource_strings.h"

#include <QString>

#include <vector>

namespace KXReuse {

using KXPlatform::HDC;
using KXPlatform::HFONT;
using KXPlatform::LOGFONTW;

// Text-align codes: horizontal 1 left, 2 centre, 4 right; vertical 16 top, 32 middle, 64 bottom.
enum TextAlignCode : int16_t {
    kAlignTopLeft = 17,
    kAlignTopCenter = 18,
    kAlignTopRight = 20,
    kAlignMiddleLeft = 33,
    kAlignMiddleCenter = 34,
    kAlignMiddleRight = 36,
    kAlignBottomLeft = 65,
    kAlignBottomCenter = 66,
    kAlignBottomRight = 68,
};

// Text orientation codes of the memo box: characters run U2D / D2U, columns
// follow L2R / R2L, the last digit tells whether the font is rotated.
enum TextOrientationCode : int16_t {
    kOrientDefault = 0,
    kOrientU2DL2R0 = 5,
    kOrientD2UL2R1 = 22,
    kOrientU2DR2L0 = 9,
    kOrientU2DR2L1 = 25,
    kOrientInvert = 26,
};

// Horizontal and vertical parts of an align code; a code outside the nine is right-aligned and top-aligned.
enum class HorzAlign { Left, Center, Right };
enum class VertAlign { Top, Middle, Bottom };
HorzAlign HorzAlignOf(int align);
VertAlign VertAlignOf(int align);

// The bundle the spaced-text layout works on.
struct TextLayoutContext {
    HDC dc = nullptr;
    int (*measure)(HDC dc, WCHAR c) = nullptr;               // width of one character
    void (*draw)(HDC dc, WCHAR c, int x, int y) = nullptr;   // one character at x, y
    void (*mark)(HDC dc, const RECT& square) = nullptr;      // the accounting mark
    int lineHeight = 0;
    int averageCharWidth = 0;

    // A context with the character functions of the device context and its text metrics.
    static TextLayoutContext For(HDC dc);
};

// One laid-out line: start and length in the text, and the count of characters
// consumed up to its end (line breaks included).
struct TextLine {
    int start = 0;
    int length = 0;
    int consumed = 0;
};

UINT TextAlignToDrawTextFlags(int align, bool wrap, bool ellipsis);
SIZE MeasureTextBlock(HDC dc, const WCHAR* text, int length, bool wrap, bool externalLeading, int width);
// MeasureTextBlock on the shared measuring context, without wrap and width 0.
SIZE MeasureTextExtent(const WCHAR* text, int length);
void DrawAlignedText(HDC dc, const WCHAR* text, int length, const RECT* rect, int align, bool wrap, bool ellipsis,
                     bool externalLeading);

// Returns the characters of the lines drawn when not all lines fit, 0 when all were drawn.
int DrawWrappedText(HDC dc, const WCHAR* text, int length, const RECT* rect, int align, bool wrap,
                    int16_t charSpacing, int16_t lineSpacing);
// The same; allDrawn tells apart "all lines drawn" from "no line fitted", which both return 0.
int DrawWrappedText(HDC dc, const WCHAR* text, int length, const RECT* rect, int align, bool wrap,
                    int16_t charSpacing, int16_t lineSpacing, bool* allDrawn);
SIZE MeasureWrappedText(HDC dc, const WCHAR* text, int length, const RECT* rect, bool wrap, int16_t charSpacing,
                        int16_t lineSpacing);
// The lines of the wrapped layout with the rectangle's width as the maximum.
std::vector<TextLine> LayoutWrappedLines(const TextLayoutContext& context, const WCHAR* text, int length,
                                         int maxWidth, bool wrap, double spacing);

// The column layouts of the vertical orientations; width and height of the area used, each + 1.
SIZE DrawSpacedText(HDC dc, const WCHAR* text, int length, const RECT* rect, int orientation, bool wrap,
                    int16_t charSpacing, int16_t lineSpacing);
SIZE MeasureSpacedText(HDC dc, const WCHAR* text, int length, const RECT* rect, int orientation, bool wrap,
                       int16_t charSpacing, int16_t lineSpacing);

// angle in tenths of a degree, 1 to 3599.
void DrawTextAtAngle(HDC dc, const WCHAR* text, int length, const RECT* rect, int angle);

// The character count of the first line; n when the whole text fits.
int FindLineBreak(const TextLayoutContext& context, const WCHAR* text, int n, int maxWidth, double spacing,
                  bool wordBreak);
// spacing in pixels (the hundredths already divided).
int MeasureSpacedLine(const TextLayoutContext& context, const WCHAR* text, int n, double spacing);
void DrawSpacedLine(const TextLayoutContext& context, const WCHAR* text, int n, double x, int y, double spacing);

void DrawCrossedCircle(HDC dc, const RECT& square);
bool IsCapitalDigit(WCHAR c);
// A leading "*" before a capital digit stands for the accounting mark.
bool StartsWithAccountingMark(const WCHAR* text, int n);

LOGFONTW GetDCLogFont(HDC dc);
QString GetDCFaceName(HDC dc);
// An IFont equal to the shared user-interface font.
HRESULT CreateGuiIFont(IFont** out);
HFONT CreateRulerFont();
bool IsSameFont(IFont* a, IFont* b);
float GetFontPoints(IFont* font);
CY FontPointsToCY(float points);
float CYToFontPoints(CY size);
bool IsSameFontPoints(float a, float b);

// Report units: 1 centimetre, 2 inch.
constexpr int kUnitCentimetre = 1;
constexpr int kUnitInch = 2;
double ConvertUnit(double value, int from, int to);
void GetScreenDpi(int* x, int* y);
QString TrimBlanks(const QString& text);

// Look a value up in a property's item list by its English name or by its
// display text (the string of its display id); the items have the fields
// value, englishName and displayId.
template <class Item>
bool FindEnumValueByName(const QString& text, long* value, const std::vector<Item>& items)
{
    for (const Item& item : items) {
        if (item.englishName && text == QString::fromUtf16(item.englishName)) {
            if (value)
                *value = static_cast<long>(item.value);
            return true;
        }
    }
    return false;
}
template <class Item>
bool FindEnumValueByText(const QString& text, long* value, const std::vector<Item>& items)
{
    for (const Item& item : items) {
        if (text == GetResString(static_cast<UINT>(item.displayId))) {
            if (value)
                *value = static_cast<long>(item.value);
            return true;
        }
    }
    return false;
}

} // namespace KXReuse
