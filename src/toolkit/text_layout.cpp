/*
 * Measures and draws text on a GDI context as DrawText blocks aligned in a rectangle, as lines
 * spaced character by character, as columns for vertical or inverted text, and as one line at an
 * angle, and converts fonts and font sizes. Spaced lines go through LayOut, which splits the text
 * with LayoutWrappedLines and FindLineBreak, so that measuring and drawing see the same breaks;
 * columns share LayOutColumns for the same reason. Line height and average width are read once
 * from the font selected at that moment, so a derived font must be selected through ScopedFont
 * before the layout context is made.
 */
#include "toolkit/text_layout.h"

#include "kx/com/variant.h"
#include "toolkit/char_classes.h"
#include "toolkit/module_state.h"

#include <algorithm>
#include <cmath>

namespace KXReuse {

using namespace KXPlatform;

namespace {

constexpr LCID kLocaleUserDefault = 0x0400;
constexpr double kPi = 3.141592654;

// Resolves the length convention of the public functions: a negative length means NUL-terminated
// text, any other is taken as given without looking for a NUL, and null text counts as empty
// whatever the length says.
int TextLength(const WCHAR* text, int length)
{
    if (!text)
        return 0;
    if (length >= 0)
        return length;
    int n = 0;
    while (text[n])
        ++n;
    return n;
}

// Each character is measured alone, so a line's width is the plain sum of its characters, which
// the break search and the drawing rely on to agree. A failed measurement counts as width 0.
int CharWidth(HDC dc, WCHAR c)
{
    SIZE size;
    if (!GetTextExtentPoint32W(dc, &c, 1, &size))
        return 0;
    return size.cx;
}

void DrawChar(HDC dc, WCHAR c, int x, int y) { TextOutW(dc, x, y, &c, 1); }

void MarkSquare(HDC dc, const RECT& square) { DrawCrossedCircle(dc, square); }

bool IsBreakChar(WCHAR c) { return c == u'\r' || c == u'\n'; }

// Length of the break at text[i] (CR LF is one break of two characters).
int BreakLength(const WCHAR* text, int n, int i)
{
    if (i >= n || !IsBreakChar(text[i]))
        return 0;
    // CR LF counts 2, a lone CR or LF 1; LF CR is therefore two breaks with an empty line between
    // them.
    return (text[i] == u'\r' && i + 1 < n && text[i + 1] == u'\n') ? 2 : 1;
}

// A font from the context's current font, rotated and (when width is not 0) narrowed.
HFONT CreateDerivedFont(HDC dc, int escapement, int width)
{
    LOGFONTW lf = GetDCLogFont(dc);
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    // Kept equal to the escapement, because in GDI's compatible graphics mode the two must match
    // for the characters to turn with their baseline.
    lf.lfOrientation = escapement;
    return CreateFontIndirect(&lf);
}

// Selects a font for one scope and deletes it afterwards.
class ScopedFont {
public:
    // A null font leaves the context untouched, so callers can pass null when no derived font is
    // needed. Otherwise the object owns the font and must not outlive the context.
    ScopedFont(HDC dc, HFONT font) : m_dc(dc), m_font(font), m_previous(font ? SelectObject(dc, font) : nullptr) {}
    ~ScopedFont()
    {
        if (m_font) {
            // The old font goes back first: a font must not be deleted while it is selected into a
            // context.
            SelectObject(m_dc, m_previous);
            DeleteObject(m_font);
        }
    }
    ScopedFont(const ScopedFont&) = delete;
    ScopedFont& operator=(const ScopedFont&) = delete;

private:
    HDC m_dc;
    HFONT m_font;
    HFONT m_previous;
};

// The result of one layout pass. The text itself is not kept; the lines hold offsets into the
// caller's buffer, which must stay unchanged until they are drawn.
struct WrappedLayout {
    TextLayoutContext context;
    std::vector<TextLine> lines;
    double spacing = 0;       // pixels between characters
    double lineSpacing = 0;   // pixels between lines
    double pitch = 0;
    double totalHeight = 0;
};

WrappedLayout LayOut(HDC dc, const WCHAR* text, int n, const RECT& rect, bool wrap, double spacing,
                     int16_t lineSpacing)
{
    WrappedLayout layout;
    layout.context = TextLayoutContext::For(dc);
    layout.spacing = spacing;
    layout.lineSpacing = lineSpacing / 100.0;
    layout.lines = LayoutWrappedLines(layout.context, text, n, rect.right - rect.left, wrap, spacing);
    layout.pitch = layout.context.lineHeight + layout.lineSpacing;
    // There is one gap fewer than there are lines. With 3 lines of height 16 and lineSpacing 200
    // the gap is 2, the pitch 18 and the total 3 x 18 - 2 = 52.
    layout.totalHeight = static_cast<double>(layout.lines.size()) * layout.pitch - layout.lineSpacing;
    return layout;
}

// Decodes a negative character spacing: (c / 1000) x 10 hundredths (at least 1) and a
// character width of font height x (c mod 1000) / 200.
struct SpacingCode {
    double spacing;
    int narrowWidth;  // 0: the font stays as it is
};
// Non-negative values are plain hundredths of a pixel. For -3060, c is 3060: the spacing becomes
// 30 hundredths, or 0.3, and with a font height of 20 the width becomes 20 x 60 / 200 = 6. A
// multiple of 1000 gives width 0 and so no narrowed font. The spacing returned is never negative,
// which keeps FindLineBreak on its single-pass path for the callers here.
SpacingCode DecodeSpacing(HDC dc, int16_t charSpacing)
{
    if (charSpacing >= 0)
        return {charSpacing / 100.0, 0};
    const int c = -static_cast<int>(charSpacing);
    const int hundredths = std::max(1, (c / 1000) * 10);
    TEXTMETRICW tm;
    GetTextMetricsW(dc, &tm);
    return {hundredths / 100.0, tm.tmHeight * (c % 1000) / 200};
}

} // namespace

HorzAlign HorzAlignOf(int align)
{
    switch (align) {
    case kAlignTopLeft:
    case kAlignMiddleLeft:
    case kAlignBottomLeft:
        return HorzAlign::Left;
    case kAlignTopCenter:
    case kAlignMiddleCenter:
    case kAlignBottomCenter:
        return HorzAlign::Center;
    // The right-hand codes and any unknown value end up here.
    default:
        return HorzAlign::Right;
    }
}

VertAlign VertAlignOf(int align)
{
    switch (align) {
    case kAlignMiddleLeft:
    case kAlignMiddleCenter:
    case kAlignMiddleRight:
        return VertAlign::Middle;
    case kAlignBottomLeft:
    case kAlignBottomCenter:
    case kAlignBottomRight:
        return VertAlign::Bottom;
    // The top codes and any unknown value end up here, so an unknown value is drawn at the top
    // right.
    default:
        return VertAlign::Top;
    }
}

// Binds the GDI functions and takes a snapshot of the metrics. Selecting another font afterwards
// changes what measure returns but not lineHeight, so the context has to be made anew after a font
// change. If the metrics cannot be read, both sizes keep their initial values.
TextLayoutContext TextLayoutContext::For(HDC dc)
{
    TextLayoutContext context;
    context.dc = dc;
    context.measure = CharWidth;
    context.draw = DrawChar;
    context.mark = MarkSquare;
    TEXTMETRICW tm;
    if (GetTextMetricsW(dc, &tm)) {
        context.lineHeight = tm.tmHeight;
        context.averageCharWidth = tm.tmAveCharWidth;
    }
    return context;
}

UINT TextAlignToDrawTextFlags(int align, bool wrap, bool ellipsis)
{
    // Without this flag DrawText would swallow each '&' and underline the character after it.
    // Vertical alignment has no flag here, since DrawText honours it for single lines only;
    // DrawAlignedText moves the rectangle instead.
    UINT flags = DT_NOPREFIX;
    switch (HorzAlignOf(align)) {
    case HorzAlign::Left:
        flags |= DT_LEFT;
        break;
    case HorzAlign::Center:
        flags |= DT_CENTER;
        break;
    case HorzAlign::Right:
        flags |= DT_RIGHT;
        break;
    }
    if (wrap)
        flags |= DT_WORDBREAK | DT_EDITCONTROL;
    if (ellipsis)
        flags |= DT_END_ELLIPSIS;
    return flags;
}

SIZE MeasureTextBlock(HDC dc, const WCHAR* text, int length, bool wrap, bool externalLeading, int width)
{
    RECT rect{0, 0, width, 0};
    // DT_CALCRECT draws nothing and only resizes the rectangle: with word breaks the height grows
    // for the given width, without them the width grows too. The alignment has no influence on the
    // size, so top left serves for all.
    UINT flags = DT_CALCRECT | TextAlignToDrawTextFlags(kAlignTopLeft, wrap, false);
    if (externalLeading)
        flags |= DT_EXTERNALLEADING;
    static const WCHAR empty[1] = {0};
    DrawTextW(dc, text ? text : empty, text ? length : 0, &rect, flags);
    return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

SIZE MeasureTextExtent(const WCHAR* text, int length)
{
    // The module's shared context is preferred, and its selected font decides the result. The
    // fallback context is freshly made and carries GDI's default font, so sizes can differ between
    // the two paths.
    HDC dc = CModuleState::Instance().MeasuringDC();
    if (dc)
        return MeasureTextBlock(dc, text, length, false, false, 0);
    HDC temporary = CreateCompatibleDC(nullptr);
    const SIZE size = MeasureTextBlock(temporary, text, length, false, false, 0);
    DeleteDC(temporary);
    return size;
}

void DrawAlignedText(HDC dc, const WCHAR* text, int length, const RECT* rect, int align, bool wrap, bool ellipsis,
                     bool externalLeading)
{
    if (!rect)
        return;
    const int n = TextLength(text, length);
    static const WCHAR empty[1] = {0};
    const WCHAR* chars = text ? text : empty;
    RECT r = *rect;
    const VertAlign vertical = VertAlignOf(align);
    if (!(align == kAlignTopLeft || align == kAlignTopCenter || align == kAlignTopRight)) {
        const int textHeight = MeasureTextBlock(dc, chars, n, wrap, externalLeading, r.right - r.left).cy;
        if (vertical == VertAlign::Middle) {
            const int bottom = r.bottom;
            // Text taller than the box may rise at most 2 pixels above it. In a box from 0 to 40,
            // text 16 high gets top 12 and bottom 29; text 60 high would get -10, is held at -2,
            // and its bottom is held at 42.
            r.top += std::max(-2, (r.bottom - r.top - textHeight) / 2);
            r.bottom = std::min(bottom + 2, r.top + textHeight + 1);
        } else if (vertical == VertAlign::Bottom) {
            // Text taller than the box is pinned to the top edge, so its beginning stays visible
            // and its end is cut off.
            r.top = std::max(r.top, r.bottom - textHeight);
        }
    }
    UINT flags = TextAlignToDrawTextFlags(align, wrap, ellipsis);
    if (externalLeading)
        flags |= DT_EXTERNALLEADING;
    TEXTMETRICW tm;
    const bool italic = GetTextMetricsW(dc, &tm) && tm.tmItalic;
    if (italic && (align & 4)) {
        // The slanted last glyph overhangs the right edge: keep it inside.
        DRAWTEXTPARAMS params;
        params.iTabLength = 0;
        params.iLeftMargin = 0;
        params.iRightMargin = tm.tmExternalLeading;
        DrawTextExW(dc, chars, n, &r, flags, &params);
    } else {
        DrawTextW(dc, chars, n, &r, flags);
    }
}

namespace {

// The largest count whose MeasureSpacedLine is within maxWidth, for a
// spacing that never makes a longer prefix narrower. Sums in the same order
// as MeasureSpacedLine, so both agree to the pixel.
int LongestFittingPrefix(const TextLayoutContext& context, const WCHAR* text, int n, int maxWidth, double spacing)
{
    // With a mark the asterisk takes a full line height instead of its own width. A prefix of one
    // character is still measured as a plain asterisk, as MeasureSpacedLine does for n = 1, so the
    // sum is restarted at index 1.
    const bool mark = StartsWithAccountingMark(text, n);
    double width = 0;
    int fit = 0;
    for (int i = 0; i < n; ++i) {
        double next;
        if (i == 1 && mark)
            next = (context.lineHeight + spacing) + (context.measure(context.dc, text[1]) + spacing);
        else
            next = (i == 0 ? 0.0 : width) + (context.measure(context.dc, text[i]) + spacing);
        // The spacing after the last character does not count, and one pixel is added before
        // truncating. Three characters of 8 pixels at spacing 0.5 give 25.5 - 0.5 + 1 = 26, so
        // they fit a width of 26 but not 25.
        if (static_cast<int>(next - spacing + 1) > maxWidth)
            break;
        width = next;
        fit = i + 1;
    }
    return fit;
}

} // namespace

// Splits at CR and LF first, then breaks each paragraph to the width. Empty paragraphs give a line
// of length 0, so empty text yields one line and a trailing break adds an empty last one. A
// non-empty paragraph adds no line at all when FindLineBreak returns 0 for it, so the result can
// be empty.
std::vector<TextLine> LayoutWrappedLines(const TextLayoutContext& context, const WCHAR* text, int length,
                                         int maxWidth, bool wrap, double spacing)
{
    std::vector<TextLine> lines;
    const int n = TextLength(text, length);
    int pos = 0;
    for (;;) {
        int end = pos;
        while (end < n && !IsBreakChar(text[end]))
            ++end;
        const int paragraphEnd = end + BreakLength(text, n, end);
        if (end == pos) {
            lines.push_back({pos, 0, paragraphEnd});
        } else {
            int start = pos;
            while (start < end) {
                const int k = FindLineBreak(context, text + start, end - start, maxWidth, spacing, wrap);
                if (k == 0)
                    break;
                const bool last = !wrap || start + k >= end;
                // The third value is the offset at which reading resumes after this line. For a
                // paragraph's last line it lies past the break; without wrap it does so even when
                // characters were cut off, which drops the rest of the paragraph.
                lines.push_back({start, k, last ? paragraphEnd : start + k});
                if (last)
                    break;
                start += k;
            }
        }
        // Tested before moving on: a paragraph that ended at a break leaves end below n, so the
        // loop runs once more and records the line after the break, even an empty one.
        if (end >= n)
            break;
        pos = paragraphEnd;
    }
    return lines;
}

// Returns how many characters go on the next line. 0 means there is no text, or the text does not
// fit and the width is below one average character; the caller then gives up the paragraph.
// Otherwise the result is at least 1, which guarantees that the caller's loop advances.
int FindLineBreak(const TextLayoutContext& context, const WCHAR* text, int n, int maxWidth, double spacing,
                  bool wordBreak)
{
    if (n <= 0)
        return 0;
    const int average = std::max(1, context.averageCharWidth);
    // An estimate from the average width. It decides whether the line is too narrow for anything,
    // and is the starting point of the search when the spacing is negative; otherwise the measured
    // prefix replaces it.
    int k = std::min(n, std::max(0, maxWidth) / average);
    if (spacing >= 0) {
        // Widths only grow with the count, so one pass finds the longest
        // prefix that fits without measuring the rest of the paragraph.
        const int fit = LongestFittingPrefix(context, text, n, maxWidth, spacing);
        if (fit == n)
            return n;
        if (k == 0)
            return 0;
        k = fit;
    } else {
        // With negative spacing a longer prefix can be narrower than a shorter one, so the whole
        // text is tested first and the search then walks up or down from the estimate, measuring
        // each prefix afresh.
        if (MeasureSpacedLine(context, text, n, spacing) <= maxWidth)
            return n;
        if (k == 0)
            return 0;
        if (MeasureSpacedLine(context, text, k, spacing) <= maxWidth) {
            while (k < n && MeasureSpacedLine(context, text, k + 1, spacing) <= maxWidth)
                ++k;
        } else {
            while (k > 0 && MeasureSpacedLine(context, text, k, spacing) > maxWidth)
                --k;
        }
    }
    if (wordBreak) {
        // A break between two identifier characters lies inside a word and moves back to the
        // word's start. If "ab cdef" fits 5 characters, the break falls between d and e and moves
        // back to 3, leaving "ab " on the line.
        if (k > 0 && k < n && IsIdentifierChar(text[k - 1]) && IsIdentifierChar(text[k])) {
            int wordStart = k;
            while (wordStart > 0 && IsIdentifierChar(text[wordStart - 1]))
                --wordStart;
            // A word that reaches back to the start of the text is split.
            if (wordStart > 0)
                k = wordStart;
        }
        // Blanks at the break stay with this line even if they pass the width, so that the next
        // line does not begin with them. A line's measured width can therefore exceed maxWidth.
        while (k < n && IsBlankChar(text[k]))
            ++k;
    }
    // At least one character is taken even when none fits.
    return std::max(k, 1);
}

bool IsCapitalDigit(WCHAR c)
{
    static const char16_t digits[] = u"零壹贰叁肆伍陆柒捌玖";
    // The bound of 10 leaves out the literal's terminating NUL, so a NUL character is not taken
    // for a digit.
    for (int i = 0; i < 10; ++i) {
        if (digits[i] == c)
            return true;
    }
    return false;
}

// An asterisk directly before a Chinese capital digit stands for the crossed circle placed before
// amounts in words. Measuring, breaking and drawing all ask this function, so that they agree on
// the mark's width of one line height.
bool StartsWithAccountingMark(const WCHAR* text, int n)
{
    return text && n >= 2 && text[0] == u'*' && IsCapitalDigit(text[1]);
}

// The width rule that the break search has to match: the sum of widths and spacings, less the last
// spacing, plus 1, truncated. A change here must be made in LongestFittingPrefix as well.
int MeasureSpacedLine(const TextLayoutContext& context, const WCHAR* text, int n, double spacing)
{
    if (n < 1 || !text)
        return 0;
    double width = 0;
    int i = 0;
    if (StartsWithAccountingMark(text, n)) {
        width = context.lineHeight + spacing;
        i = 1;
    }
    for (; i < n; ++i)
        width += context.measure(context.dc, text[i]) + spacing;
    return static_cast<int>(width - spacing + 1);
}

void DrawSpacedLine(const TextLayoutContext& context, const WCHAR* text, int n, double x, int y, double spacing)
{
    if (n < 1 || !text)
        return;
    int i = 0;
    if (StartsWithAccountingMark(text, n)) {
        const int left = static_cast<int>(x);
        context.mark(context.dc, RECT{left, y, left + context.lineHeight, y + context.lineHeight});
        x += context.lineHeight + spacing;
        i = 1;
    }
    for (; i < n; ++i) {
        // The position is kept as a fraction and truncated only for drawing, so small spacings add
        // up instead of being lost. With widths of 8 and spacing 0.3, characters start at 0, 8,
        // 16, 24 and then 33.
        context.draw(context.dc, text[i], static_cast<int>(x), y);
        x += context.measure(context.dc, text[i]) + spacing;
    }
}

// Draws whole lines until one no longer fits. Returns 0 when all were drawn, otherwise the offset
// at which the undrawn text begins, so a caller can continue from there in another rectangle. When
// not even the first line fits the result is 0 too, and only allDrawn tells the cases apart. A
// null rect draws nothing and leaves allDrawn true.
int DrawWrappedText(HDC dc, const WCHAR* text, int length, const RECT* rect, int align, bool wrap,
                    int16_t charSpacing, int16_t lineSpacing, bool* allDrawn)
{
    if (allDrawn)
        *allDrawn = true;
    if (!rect)
        return 0;
    const int n = TextLength(text, length);
    const SpacingCode code = DecodeSpacing(dc, charSpacing);
    // Selected before LayOut, so that metrics and breaks come from the narrowed font, and kept to
    // the end of the function for the drawing.
    ScopedFont narrow(dc, code.narrowWidth > 0 ? CreateDerivedFont(dc, 0, code.narrowWidth) : nullptr);
    const WrappedLayout layout = LayOut(dc, text, n, *rect, wrap, code.spacing, lineSpacing);
    const int lineHeight = layout.context.lineHeight;

    double top = rect->top;
    switch (VertAlignOf(align)) {
    case VertAlign::Top:
        break;
    case VertAlign::Middle:
        // Text higher than the rectangle starts at its top edge, for middle as for bottom
        // alignment, so it is the end that gets cut.
        top = std::max<double>(rect->top, (rect->top + rect->bottom - layout.totalHeight - 1) / 2);
        break;
    case VertAlign::Bottom:
        top = std::max<double>(rect->top, rect->bottom - layout.totalHeight);
        break;
    }
    const HorzAlign horizontal = HorzAlignOf(align);
    int consumed = 0;
    for (const TextLine& line : layout.lines) {
        // A line's last pixel row may lie on rect->bottom itself. With lines of height 16, no gap
        // and a rectangle from 0 to 40, tops 0 and 16 pass, while 32 + 15 = 47 stops the loop.
        if (top + lineHeight - 1 > rect->bottom) {
            if (allDrawn)
                *allDrawn = false;
            return consumed;
        }
        const WCHAR* chars = text + line.start;
        const int width = MeasureSpacedLine(layout.context, chars, line.length, layout.spacing);
        int x = rect->left;
        if (horizontal == HorzAlign::Center)
            x = (rect->left + rect->right - width) / 2;
        else if (horizontal == HorzAlign::Right)
            x = rect->right - width;
        DrawSpacedLine(layout.context, chars, line.length, x, static_cast<int>(top), layout.spacing);
        consumed = line.consumed;
        top += layout.pitch;
    }
    return 0;
}

int DrawWrappedText(HDC dc, const WCHAR* text, int length, const RECT* rect, int align, bool wrap,
                    int16_t charSpacing, int16_t lineSpacing)
{
    return DrawWrappedText(dc, text, length, rect, align, wrap, charSpacing, lineSpacing, nullptr);
}

// Runs the same layout as DrawWrappedText without drawing. With wrap the width is that of the
// rectangle; without it, that of the first line, already cut to the rectangle's width. The height
// covers all lines plus 1, even where it exceeds the rectangle.
SIZE MeasureWrappedText(HDC dc, const WCHAR* text, int length, const RECT* rect, bool wrap, int16_t charSpacing,
                        int16_t lineSpacing)
{
    if (!rect)
        return SIZE{};
    const int n = TextLength(text, length);
    const SpacingCode code = DecodeSpacing(dc, charSpacing);
    ScopedFont narrow(dc, code.narrowWidth > 0 ? CreateDerivedFont(dc, 0, code.narrowWidth) : nullptr);
    const WrappedLayout layout = LayOut(dc, text, n, *rect, wrap, code.spacing, lineSpacing);
    SIZE size;
    if (wrap) {
        size.cx = rect->right - rect->left;
    } else if (!layout.lines.empty()) {
        const TextLine& first = layout.lines.front();
        size.cx = MeasureSpacedLine(layout.context, text + first.start, first.length, layout.spacing);
    }
    size.cy = static_cast<int>(layout.totalHeight) + 1;
    return size;
}

namespace {

// The geometry of one vertical orientation: where runs start and which way
// characters and columns advance.
struct ColumnGeometry {
    bool horizontalRun = false;  // runs along x (code 26), else along y
    int runDirection = 1;        // +1 down (or right), -1 up (or left)
    double runStart = 0;
    double runMin = 0;
    double runMax = 0;
    double columnStart = 0;
    int columnDirection = 1;
    bool cellBeforeColumn = false;  // the cell lies before the column coordinate (left or above)
    double acrossMin = 0;
    double acrossMax = 0;
    int escapement = 0;
    bool rotated = false;
};

// Fills in the geometry for one orientation code and returns false for an unknown one. lineHeight
// affects only the upright right-to-left case, whose column coordinate is the left edge of the
// cell and so starts one line height inside the right edge.
bool GeometryOf(int orientation, const RECT& r, int lineHeight, ColumnGeometry* g)
{
    g->runMin = r.top;
    g->runMax = r.bottom;
    g->acrossMin = r.left;
    g->acrossMax = r.right;
    switch (orientation) {
    case kOrientU2DL2R0:
        g->runStart = r.top;
        g->columnStart = r.left;
        break;
    case kOrientU2DR2L0:
        g->runStart = r.top;
        g->columnStart = r.right - lineHeight;
        g->columnDirection = -1;
        break;
    case kOrientD2UL2R1:
        g->runDirection = -1;
        g->runStart = r.bottom - 1;
        g->columnStart = r.left;
        // Tenths of a degree, counter-clockwise: the text reads upwards and its cell extends to
        // the right of the column coordinate. At 2700 and 1800 the cell extends to the left and
        // upwards instead, hence cellBeforeColumn there.
        g->escapement = 900;
        g->rotated = true;
        break;
    case kOrientU2DR2L1:
        g->runStart = r.top;
        g->columnStart = r.right;
        g->columnDirection = -1;
        g->cellBeforeColumn = true;
        g->escapement = 2700;
        g->rotated = true;
        break;
    case kOrientInvert:
        g->horizontalRun = true;
        g->runDirection = -1;
        g->runStart = r.right - 1;
        g->runMin = r.left;
        g->runMax = r.right;
        g->columnStart = r.bottom - 1;
        g->columnDirection = -1;
        g->cellBeforeColumn = true;
        g->acrossMin = r.top;
        g->acrossMax = r.bottom;
        g->escapement = 1800;
        g->rotated = true;
        break;
    default:
        return false;
    }
    return true;
}

// Places characters one by one along a run and starts a new column at a break or, with wrap, when
// the run is full. Drawing and measuring differ in two ways: only drawing stops at the rectangle's
// far side, and only drawing cuts off overlong runs without wrap. A null rect or unknown
// orientation gives 1 x 1.
SIZE LayOutColumns(HDC dc, const WCHAR* text, int length, const RECT* rect, int orientation, bool wrap,
                   int16_t charSpacing, int16_t lineSpacing, bool draw)
{
    if (!rect)
        return SIZE{1, 1};
    ColumnGeometry g;
    // The first call only checks the orientation and finds the rotation. The line height is known
    // once the rotated font is selected, so the geometry is computed a second time below.
    if (!GeometryOf(orientation, *rect, 0, &g))
        return SIZE{1, 1};
    ScopedFont rotated(dc, g.rotated ? CreateDerivedFont(dc, g.escapement, 0) : nullptr);
    const TextLayoutContext context = TextLayoutContext::For(dc);
    GeometryOf(orientation, *rect, context.lineHeight, &g);

    const int n = TextLength(text, length);
    const double spacing = charSpacing / 100.0;
    const double pitch = context.lineHeight + lineSpacing / 100.0;

    int columns = 1;
    double column = g.columnStart;
    double position = g.runStart;
    int inColumn = 0;          // characters placed in the current column
    double columnLength = 0;   // extent of the characters of the current column
    double longest = 0;
    bool skipping = false;     // without wrap the rest of an overlong run is dropped

    // Moves to the next column; false when drawing and the column would leave the rectangle.
    auto nextColumn = [&]() {
        // With line height 16, pitch 18 and the 2700 orientation in a rectangle from 0 to 50, the
        // cells are 34 to 50 and 16 to 32; the next would be -2 to 14 and is refused when drawing.
        // The first column is not tested.
        const double next = column + g.columnDirection * pitch;
        const double low = g.cellBeforeColumn ? next - context.lineHeight : next;
        const double high = low + context.lineHeight;
        if (draw && (low < g.acrossMin || high > g.acrossMax))
            return false;
        column = next;
        ++columns;
        position = g.runStart;
        inColumn = 0;
        columnLength = 0;
        return true;
    };

    for (int i = 0; i < n; ++i) {
        const WCHAR c = text[i];
        if (IsBreakChar(c)) {
            // Skips the LF of a CR LF pair; the loop's own increment steps over the other
            // character.
            i += BreakLength(text, n, i) - 1;
            skipping = false;
            if (!nextColumn())
                break;
            continue;
        }
        if (skipping)
            continue;
        const int width = context.measure(dc, c);
        const bool passes = g.runDirection > 0 ? position + width > g.runMax : position - width < g.runMin;
        // A column's first character is placed even if it passes the end, otherwise a rectangle
        // shorter than one character would open new columns without placing anything. When
        // measuring without wrap the run simply continues, so its full length is reported.
        if (passes && inColumn > 0) {
            if (wrap) {
                if (!nextColumn())
                    break;
            } else if (draw) {
                skipping = true;
                continue;
            }
        }
        if (draw) {
            const int along = static_cast<int>(position);
            const int across = static_cast<int>(column);
            if (g.horizontalRun)
                context.draw(dc, c, along, across);
            else
                context.draw(dc, c, across, along);
        }
        columnLength += (inColumn > 0 ? spacing : 0) + width;
        ++inColumn;
        longest = std::max(longest, columnLength);
        position += g.runDirection * (width + spacing);
    }

    // Three columns with pitch 18 and line height 16 take 2 x 18 + 16 = 52, reported as 53. If
    // drawing stopped early, only the columns actually begun are counted.
    const double acrossUsed = n > 0 ? (columns - 1) * pitch + context.lineHeight : 0;
    double alongUsed = longest;
    // A wrapped run claims the full extent of the rectangle, however short the text is.
    if (wrap)
        alongUsed = g.runMax - g.runMin;
    const int across = static_cast<int>(acrossUsed) + 1;
    const int along = static_cast<int>(alongUsed) + 1;
    return g.horizontalRun ? SIZE{along, across} : SIZE{across, along};
}

} // namespace

SIZE DrawSpacedText(HDC dc, const WCHAR* text, int length, const RECT* rect, int orientation, bool wrap,
                    int16_t charSpacing, int16_t lineSpacing)
{
    return LayOutColumns(dc, text, length, rect, orientation, wrap, charSpacing, lineSpacing, true);
}

SIZE MeasureSpacedText(HDC dc, const WCHAR* text, int length, const RECT* rect, int orientation, bool wrap,
                       int16_t charSpacing, int16_t lineSpacing)
{
    return LayOutColumns(dc, text, length, rect, orientation, wrap, charSpacing, lineSpacing, false);
}

// Draws one line turned by angle tenths of a degree, counter-clockwise, clipped to rect. The
// starting point depends on the quadrant, so that the turned line begins in the corner from which
// it runs into the rectangle.
void DrawTextAtAngle(HDC dc, const WCHAR* text, int length, const RECT* rect, int angle)
{
    if (!rect)
        return;
    const int n = TextLength(text, length);
    // Whole turns are the same angle; 0 is plain text at the top-left.
    angle %= 3600;
    // The remainder keeps the sign of the dividend, so -900 stays -900 and becomes 2700 here.
    if (angle < 0)
        angle += 3600;
    LOGFONTW lf = GetDCLogFont(dc);
    lf.lfEscapement = angle;
    lf.lfOrientation = angle;
    ScopedFont rotated(dc, CreateFontIndirect(&lf));
    const double h = lf.lfHeight;
    const double radians = (angle / 10.0) * kPi / 180.0;
    int x = rect->left;
    int y = rect->top;
    // GDI places the top-left of the text cell at the given point, so each quadrant shifts it by
    // the projected font height. At 300 with height 20 the cell reaches 20 x cos 30 = 17 pixels
    // below the point, hence y = bottom - 17. In the last two quadrants the cosine or sine is
    // negative, so the subtraction moves the point into the rectangle.
    if (angle >= 1 && angle <= 900) {
        x = rect->left;
        y = rect->bottom - static_cast<int>(std::cos(radians) * h);
    } else if (angle > 900 && angle <= 1800) {
        x = rect->right - static_cast<int>(std::sin(radians) * h);
        y = rect->bottom;
    } else if (angle > 1800 && angle <= 2700) {
        x = rect->right;
        y = rect->top - static_cast<int>(std::cos(radians) * h);
    } else if (angle > 2700) {
        x = rect->left - static_cast<int>(std::sin(radians) * h);
        y = rect->top;
    }
    static const WCHAR empty[1] = {0};
    ExtTextOutW(dc, x, y, ETO_CLIPPED, rect, text ? text : empty, static_cast<UINT>(n), nullptr);
}

void DrawCrossedCircle(HDC dc, const RECT& square)
{
    LOGBRUSH brush;
    brush.lbStyle = BS_SOLID;
    brush.lbColor = 0;
    brush.lbHatch = 3;
    HPEN pen = ExtCreatePen(PS_SOLID | PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_JOIN_MITER, 2, &brush, 0, nullptr);
    HPEN previousPen = SelectObject(dc, pen);
    // The mark is drawn over the text's background, not filled.
    HGDIOBJ previousBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Ellipse(dc, square.left, square.top, square.right, square.bottom);
    // Three tenths from each side keep the cross inside the circle: in a square of 20 the inset is
    // 6 and the strokes run between 6 and 14.
    const int inset = ((square.right - square.left) * 3) / 10;
    MoveToEx(dc, square.left + inset, square.top + inset, nullptr);
    LineTo(dc, square.right - inset, square.bottom - inset);
    MoveToEx(dc, square.left + inset, square.bottom - inset, nullptr);
    LineTo(dc, square.right - inset, square.top + inset);
    // Both objects are put back before the pen is deleted, as a selected pen must not be deleted.
    // The brush is a stock object and needs no deletion.
    SelectObject(dc, previousBrush);
    SelectObject(dc, previousPen);
    DeleteObject(pen);
}

// Rebuilds a font description from the metrics of the selected font. The height is the positive
// cell height, which the font mapper reads as such, so a font made from it keeps the size. Width
// and angles are reset for the caller to set.
LOGFONTW GetDCLogFont(HDC dc)
{
    LOGFONTW lf;
    TEXTMETRICW tm;
    if (GetTextMetricsW(dc, &tm)) {
        lf.lfHeight = tm.tmHeight;
        lf.lfWeight = tm.tmWeight;
        lf.lfItalic = tm.tmItalic;
        lf.lfUnderline = tm.tmUnderlined;
        lf.lfStrikeOut = tm.tmStruckOut;
        lf.lfCharSet = tm.tmCharSet;
        // The metric's pitch bit is set for variable pitch: turn it back into a pitch request.
        const BYTE pitch = (tm.tmPitchAndFamily & TMPF_FIXED_PITCH) ? VARIABLE_PITCH : FIXED_PITCH;
        lf.lfPitchAndFamily = static_cast<BYTE>((tm.tmPitchAndFamily & 0xF0) | pitch);
    }
    lf.lfWidth = 0;
    lf.lfEscapement = 0;
    lf.lfOrientation = 0;
    lf.lfOutPrecision = 0;
    lf.lfClipPrecision = 0;
    lf.lfQuality = 0;
    GetTextFaceW(dc, LF_FACESIZE, lf.lfFaceName);
    lf.lfFaceName[LF_FACESIZE - 1] = 0;
    return lf;
}

QString GetDCFaceName(HDC dc) { return GetTextFace(dc); }

// Describes the module's interface font, or the stock GUI font, as a new font object whose
// reference goes to the caller. The GDI font is only borrowed and is not deleted.
HRESULT CreateGuiIFont(IFont** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    CModuleState& state = CModuleState::Instance();
    HFONT font = static_cast<HFONT>(state.UIFont());
    if (!font)
        font = reinterpret_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    HDC dc = state.MeasuringDC();
    HDC temporary = nullptr;
    if (!dc)
        dc = temporary = CreateCompatibleDC(nullptr);
    HFONT previous = SelectObject(dc, font);
    TEXTMETRICW tm;
    GetTextMetricsW(dc, &tm);
    const QString face = GetDCFaceName(dc);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    // The measuring context is shared, so its font must be restored before leaving.
    SelectObject(dc, previous);
    if (temporary)
        DeleteDC(temporary);

    CComBSTR name(face);
    FONTDESC desc;
    desc.lpstrName = name.m_str;
    // Sizes are in ten-thousandths of a point, and 1.5 points are added to the converted cell
    // height. A height of 13 at 96 dpi gives 13 x 720000 / 96 = 97500, plus 15000 = 112500, or
    // 11.25 points.
    desc.cySize.int64 = static_cast<int64_t>(MulDiv(tm.tmHeight, 720000, dpi > 0 ? dpi : 96)) + 15000;
    desc.sWeight = static_cast<SHORT>(tm.tmWeight);
    desc.sCharset = tm.tmCharSet;
    desc.fItalic = tm.tmItalic ? TRUE : FALSE;
    desc.fUnderline = tm.tmUnderlined ? TRUE : FALSE;
    desc.fStrikethrough = tm.tmStruckOut ? TRUE : FALSE;
    return OleCreateFontIndirect(&desc, IID_IFont, reinterpret_cast<void**>(out));
}

// The negative height asks for a character height of 9 units, without internal leading. The caller
// owns the font and deletes it.
HFONT CreateRulerFont() { return CreateFont(-9, 0, 0, 0, 500, 0, 0, 0, 0, 0, 0, 0, 0, u"Arial"); }

// The same object, or two nulls, count as equal; one null does not. Otherwise size, style, weight
// and charset must all match before the names are compared.
bool IsSameFont(IFont* a, IFont* b)
{
    if (a == b)
        return true;
    if (!a || !b)
        return false;
    CY sizeA, sizeB;
    BOOL boldA = FALSE, boldB = FALSE, italicA = FALSE, italicB = FALSE;
    BOOL underlineA = FALSE, underlineB = FALSE, strikeA = FALSE, strikeB = FALSE;
    SHORT weightA = 0, weightB = 0, charsetA = 0, charsetB = 0;
    a->get_Size(&sizeA);
    b->get_Size(&sizeB);
    a->get_Bold(&boldA);
    b->get_Bold(&boldB);
    a->get_Italic(&italicA);
    b->get_Italic(&italicB);
    a->get_Underline(&underlineA);
    b->get_Underline(&underlineB);
    a->get_Strikethrough(&strikeA);
    b->get_Strikethrough(&strikeB);
    a->get_Weight(&weightA);
    b->get_Weight(&weightB);
    a->get_Charset(&charsetA);
    b->get_Charset(&charsetB);
    // The negations reduce each flag to true or false, since two set flags may hold different
    // non-zero values.
    if (sizeA.int64 != sizeB.int64 || !boldA != !boldB || !italicA != !italicB || !underlineA != !underlineB ||
        !strikeA != !strikeB || weightA != weightB || charsetA != charsetB)
        return false;
    CComBSTR nameA, nameB;
    a->get_Name(&nameA);
    b->get_Name(&nameB);
    return VarBstrCmp(nameA, nameB, kLocaleUserDefault, 0) == VARCMP_EQ;
}

float GetFontPoints(IFont* font)
{
    CY size;
    if (!font || FAILED(font->get_Size(&size)))
        return 0.0f;
    return static_cast<float>(static_cast<double>(size.int64) / 10000.0);
}

// Cuts to ten-thousandths, so 9.75 becomes 97500. The upper half of the result stays zero,
// matching CYToFontPoints, which reads the lower 32 bits only. The scaled value must fit a signed
// 32-bit integer, that is, stay below about 214748 points.
CY FontPointsToCY(float points)
{
    CY size;
    size.int64 = static_cast<uint32_t>(static_cast<int32_t>(static_cast<double>(points) * 10000.0));
    return size;
}

float CYToFontPoints(CY size)
{
    return static_cast<float>(static_cast<double>(static_cast<uint32_t>(size.int64 & 0xFFFFFFFF)) / 10000.0);
}

// Compares after rounding to hundredths of a point: 9.001 and 9.004 both give 900 and are equal,
// while 9.004 and 9.006 give 900 and 901 and differ.
bool IsSameFontPoints(float a, float b)
{
    return static_cast<int64_t>(a * 100.0 + 0.5) == static_cast<int64_t>(b * 100.0 + 0.5);
}

double ConvertUnit(double value, int from, int to)
{
    if (from == to)
        return value;
    // Any unit other than centimetres is taken as inches: 5.08 centimetres give 2, and 2 inches
    // give 5.08.
    return from == kUnitCentimetre ? value / 2.54 : value * 2.54;
}

void GetScreenDpi(int* x, int* y)
{
    HDC screen = GetDC(nullptr);
    if (x)
        *x = GetDeviceCaps(screen, LOGPIXELSX);
    if (y)
        *y = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
}

// Removes only U+0020 at both ends; tabs and full-width spaces stay. For text made up of blanks
// the first loop meets end, and the result is empty.
QString TrimBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == u' ')
        ++begin;
    while (end > begin && text.at(end - 1) == u' ')
        --end;
    return text.mid(begin, end - begin);
}

} // namespace KXReuse
