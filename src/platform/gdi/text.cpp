// Text output, extents, metrics and DrawText's layout on Qt font metrics.
#include "gdi_internal.h"

#include <QFontMetrics>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

using namespace KXPlatform;
using namespace KXPlatform::Gdi;

namespace {

// A negative length asks for a count up to the terminating null; a length of zero or more is taken
// as given, so the text then needs no terminator. Null text counts as empty whatever the length.
int Length(LPCWSTR text, int length)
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

// The size is passed explicitly, so nulls inside a counted text survive as characters.
QString ToQString(LPCWSTR text, int length) { return QString::fromUtf16(text, Length(text, length)); }

// Character extra in whole device pixels. The scale's sign is dropped so that a mirrored axis
// still spreads the characters apart: an extra of 2 at scale 1.5 or -1.5 gives 3.
int DeviceExtra(HDC dc) { return int(std::lround(dc->st.charExtra * std::abs(dc->ScaleX()))); }

// Shaping a text for its advance is the dearest step of laying text out, and
// each paint lays the same texts out again: the advances are kept per font
// and text, a bounded number of them.
class AdvanceCache {
public:
    // Finds the font's table by a linear search, then the text in it, and measures only on a miss.
    // fm must be the metrics of font, since the stored advance is filed under font alone.
    int Get(const QFont& font, const QFontMetrics& fm, QStringView text)
    {
        QHash<QString, int>* advances = nullptr;
        for (auto& [key, table] : m_fonts)
            if (key == font) {
                advances = &table;
                break;
            }
        if (advances == nullptr || m_size >= kMaxEntries) {
            // Reaching either limit drops all tables at once. With 32 fonts stored, a new font
            // starts afresh; with 20000 texts stored, so does the next lookup of any text, known
            // or not.
            if (m_size >= kMaxEntries || m_fonts.size() >= kMaxFonts) {
                m_fonts.clear();
                m_size = 0;
            }
            m_fonts.emplace_back(font, QHash<QString, int>());
            // Taken after emplace_back, because both the clear and a growing vector invalidate
            // pointers into m_fonts.
            advances = &m_fonts.back().second;
        }
        const QString key = text.toString();
        if (auto it = advances->constFind(key); it != advances->constEnd())
            return it.value();
        const int advance = fm.horizontalAdvance(key);
        advances->insert(key, advance);
        ++m_size;
        return advance;
    }

private:
    static constexpr int kMaxEntries = 20000;
    static constexpr size_t kMaxFonts = 32;
    std::vector<std::pair<QFont, QHash<QString, int>>> m_fonts;
    // Number of texts over all font tables together, so it has to be reset whenever m_fonts is
    // cleared.
    int m_size = 0;
};

// Advance of the text in device pixels, with the character extra. fm is the
// metrics of the context's font.
int Advance(HDC dc, const QFontMetrics& fm, QStringView text)
{
    if (text.isEmpty())
        return 0;
    // One cache serves all contexts. The character extra is added outside it, so contexts with the
    // same font but different extras share entries.
    static AdvanceCache cache;
    return cache.Get(dc->Font(), fm, text) + DeviceExtra(dc) * int(text.size());
}

// Converts distances, not positions: no origin is applied and the sign of the distance is kept. 15
// pixels at scale 1.5 become 10 logical units.
LONG ToLogicalX(HDC dc, int device) { return LONG(std::lround(device / std::abs(dc->ScaleX()))); }
LONG ToLogicalY(HDC dc, int device) { return LONG(std::lround(device / std::abs(dc->ScaleY()))); }

// All values are device pixels; callers that report to the outside convert them with ToLogicalX
// and ToLogicalY.
struct DeviceMetrics {
    int ascent = 0;
    int descent = 0;
    int height = 0;
    int internalLeading = 0;
    int externalLeading = 0;
    int average = 0;
    int maximum = 0;
};

DeviceMetrics MetricsOf(HDC dc, const QFontMetrics& fm)
{
    DeviceMetrics m;
    m.ascent = fm.ascent();
    m.descent = fm.descent();
    m.height = m.ascent + m.descent;
    // The part of the cell beyond the font's pixel size: ascent 15 and descent 4 with a size of 16
    // leave 3. Clamped at zero for fonts whose cell is smaller than that.
    m.internalLeading = std::max(0, m.height - dc->Font().pixelSize());
    m.externalLeading = std::max(0, fm.leading());
    // At least 1, because Layout multiplies it into the tab width and divides by that.
    m.average = std::max(1, fm.averageCharWidth());
    m.maximum = fm.maxWidth();
    return m;
}

// lfEscapement counts tenths of a degree, so 900 gives 90.0. A context without a font draws
// unrotated.
double Escapement(HDC dc) { return dc->st.font ? dc->st.font->logFont.lfEscapement / 10.0 : 0.0; }

// Draws one run of text with its top-left corner at the device point (before rotation by the
// font's escapement about origin). opaque fills the run's cell with the background colour.
void DrawRun(HDC dc, QPainter& p, const QFont& font, const QFontMetrics& fm, QPointF origin, QPointF offset,
             const QString& text, const INT* dx, bool opaque)
{
    p.save();
    // Moving to the reference point before rotating makes it the pivot; the alignment offset is
    // applied afterwards and so turns with the text.
    p.translate(origin);
    const double angle = Escapement(dc);
    // Escapement runs counter-clockwise while QPainter turns clockwise for positive angles, hence
    // the minus. If exactly one axis is mirrored, the direction reverses.
    if (angle != 0.0)
        p.rotate(((dc->ScaleX() < 0) != (dc->ScaleY() < 0)) ? angle : -angle);
    p.setFont(font);
    const int height = fm.ascent() + fm.descent();
    const int extra = DeviceExtra(dc);
    int width = 0;
    std::vector<double> xs;
    // Explicit spacing needs one dx entry per UTF-16 unit. Positions add up as doubles and only
    // the total is rounded, so errors do not build up: {10, 10, 10} at scale 1.5 places characters
    // at 0, 15 and 30 with a width of 45.
    if (dx) {
        double x = 0;
        for (int i = 0; i < text.size(); ++i) {
            xs.push_back(x);
            x += dx[i] * std::abs(dc->ScaleX());
        }
        width = int(std::lround(x));
    } else if (extra != 0) {
        // With a character extra each character is measured on its own and placed separately, so
        // no kerning applies between neighbours.
        int x = 0;
        for (int i = 0; i < text.size(); ++i) {
            xs.push_back(x);
            x += fm.horizontalAdvance(text.at(i)) + extra;
        }
        width = x;
    } else {
        width = fm.horizontalAdvance(text);
    }
    // The background goes first, or it would cover the glyphs.
    if (opaque)
        p.fillRect(QRectF(offset.x(), offset.y(), width, height), ToQColor(dc->st.bkColor));
    p.setPen(ToQColor(dc->st.textColor));
    p.setBrush(Qt::NoBrush);
    const double baseline = offset.y() + fm.ascent();
    // No stored positions means ordinary spacing: the text is drawn in one call, which lets Qt
    // shape and kern it as a whole.
    if (xs.empty()) {
        p.drawText(QPointF(offset.x(), baseline), text);
    } else {
        for (int i = 0; i < text.size(); ++i)
            p.drawText(QPointF(offset.x() + xs[size_t(i)], baseline), QString(text.at(i)));
    }
    p.restore();
}

// Shared end of the TextOut family: measures the text, resolves the alignment to a pixel offset
// from the reference point, lets DrawRun paint and finally moves the current position if
// TA_UPDATECP asks for it. x, y, rect and dx are logical.
BOOL TextOutImpl(HDC dc, int x, int y, UINT options, const RECT* rect, const QString& text, const INT* dx)
{
    if (!dc)
        return FALSE;
    const QFont& font = dc->Font();
    const QFontMetrics fm(font);
    int width = 0;
    if (dx) {
        int sum = 0;
        for (int i = 0; i < text.size(); ++i)
            sum += dx[i];
        width = int(std::lround(sum * std::abs(dc->ScaleX())));
    } else {
        width = Advance(dc, fm, text);
    }
    const UINT align = dc->st.textAlign;
    POINT reference{x, y};
    // With TA_UPDATECP the x and y arguments are ignored in favour of the current position.
    if (align & TA_UPDATECP)
        reference = dc->st.current;
    // Without a surface nothing is painted but the call succeeds, and left- or right-aligned text
    // still moves the current position, so later output continues from the right place.
    if (!dc->HasSurface()) {
        if (align & TA_UPDATECP)
            dc->st.current.x += ToLogicalX(dc, width) * ((align & TA_CENTER) == TA_RIGHT ? -1 : 1);
        return TRUE;
    }
    QPainter* p = dc->Painter();
    if (!p)
        return FALSE;
    if (rect) {
        const QRect r = dc->ToDeviceRect(*rect);
        // ETO_OPAQUE fills the rectangle whatever the background mode; that mode only governs the
        // text's own cell in DrawRun.
        if (options & ETO_OPAQUE)
            p->fillRect(r, ToQColor(dc->st.bkColor));
        // An existing clip is narrowed, not replaced, so the text cannot escape the area already
        // set.
        if (options & ETO_CLIPPED)
            p->setClipRect(r, p->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    }
    double ox = 0;
    // TA_CENTER contains the TA_RIGHT bit, so the masked value is compared as a whole; testing
    // single bits would take centred text for right-aligned.
    switch (align & TA_CENTER) {
    case TA_RIGHT: ox = -width; break;
    case TA_CENTER: ox = -width / 2; break;
    default: break;
    }
    double oy = 0;
    // TA_BASELINE likewise contains TA_BOTTOM and serves as the mask. For baseline alignment the
    // cell starts one ascent above the reference, and DrawRun adds the ascent back, which puts the
    // baseline exactly on the point.
    switch (align & TA_BASELINE) {
    case TA_BASELINE: oy = -fm.ascent(); break;
    case TA_BOTTOM: oy = -(fm.ascent() + fm.descent()); break;
    default: break;
    }
    const QPointF origin = dc->ToDeviceF(reference.x, reference.y);
    DrawRun(dc, *p, font, fm, origin, QPointF(ox, oy), text, dx, dc->st.bkMode == OPAQUE);
    if (align & TA_UPDATECP) {
        const LONG advance = ToLogicalX(dc, width);
        // Left-aligned text moves the position to its right end, right-aligned text to its left
        // end; centred text leaves it alone, and y does not change.
        if ((align & TA_CENTER) == TA_LEFT)
            dc->st.current.x = reference.x + advance;
        else if ((align & TA_CENTER) == TA_RIGHT)
            dc->st.current.x = reference.x - advance;
    }
    return TRUE;
}

// --- DrawText layout ------------------------------------------------------------

bool IsCJK(char16_t c)
{
    // Tests single UTF-16 units, so characters written as surrogate pairs do not count as CJK
    // here.
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF);
}
bool NoBreakBefore(char16_t c)
{
    // Closing marks that may not begin a line. BreakAllowed consults the set only next to a CJK
    // character; a break at a space ignores it.
    static const QString set = QStringLiteral("、。，．：；？！）］｝〕〉》」』】〗’”…‥·ー々ゝゞヽヾ,.;:?!)]}%");
    return set.contains(QChar(c));
}
bool NoBreakAfter(char16_t c)
{
    static const QString set = QStringLiteral("（［｛〔〈《「『【〖‘“([{");
    return set.contains(QChar(c));
}
bool IsSpace(char16_t c) { return c == u' ' || c == u'\t'; }

// Offsets index the processed text, after prefix characters are removed, not the caller's source
// string.
struct Line {
    int start = 0;
    int end = 0;            // excluded
    int consumed = 0;       // processed characters up to the end of the line, breaks included
    bool overflow = false;  // a word wider than the rectangle
    int shown = -1;         // characters shown before an ellipsis; -1 without one
};

// Splits the processed text into lines and measures them, all in device pixels. Lines cuts at hard
// breaks, Paragraph wraps each piece, and both rest on Width. It keeps a reference to the text,
// which must outlive it and stay unchanged.
class Layout {
public:
    Layout(HDC dc, const QString& text, UINT format, int tabChars)
        : m_dc(dc), m_text(text), m_format(format), m_fm(dc->Font())
    {
        const DeviceMetrics m = MetricsOf(dc, m_fm);
        m_average = m.average;
        // Distance between tab stops, never below one pixel: 8 characters of average width 7 give
        // stops every 56 pixels.
        m_tab = std::max(1, tabChars) * m.average;
    }

    // Tab stops count from start, so start has to be the beginning of a line for the result to
    // match what is drawn.
    int Width(int start, int end) const
    {
        if (end <= start)
            return 0;
        // Without DT_EXPANDTABS, DrawTextExW has already turned tabs into spaces, so there are
        // none to look for.
        if (!(m_format & DT_EXPANDTABS))
            return Advance(m_dc, m_fm, QStringView(m_text).mid(start, end - start));
        int x = 0;
        int segment = start;
        for (int i = start; i <= end; ++i) {
            // The end is tested first, which closes the last run and keeps at() from reading past
            // the text.
            if (i == end || m_text.at(i) == u'\t') {
                x += Advance(m_dc, m_fm, QStringView(m_text).mid(segment, i - segment));
                // Moves on to the next stop, even from exactly on one: with stops every 56 pixels,
                // 14 goes to 56 and 56 goes to 112.
                if (i < end)
                    x = (x / m_tab + 1) * m_tab;
                segment = i + 1;
            }
        }
        return x;
    }
    int EllipsisWidth() const { return Advance(m_dc, m_fm, u"..."); }

    // Tells whether a new line may begin at character i. It looks at the characters on both sides,
    // so i must be above 0 and below the text's length.
    bool BreakAllowed(int i) const
    {
        const char16_t a = m_text.at(i - 1).unicode(), b = m_text.at(i).unicode();
        if (IsSpace(b) || IsSpace(a))
            return true;
        // This flag leaves spaces and tabs as the only places to break.
        if (m_format & DT_NOFULLWIDTHCHARBREAK)
            return false;
        return (IsCJK(a) || IsCJK(b)) && !NoBreakBefore(b) && !NoBreakAfter(a);
    }

    // The most characters from start that fit into width.
    int Fit(int start, int end, int width) const
    {
        int lo = 0, hi = end - start;
        while (lo < hi) {
            // Binary search, relying on the width not shrinking as characters are added. Rounding
            // up is needed: with lo 3 and hi 4, rounding down would give 3 again and never end.
            const int mid = (lo + hi + 1) / 2;
            if (Width(start, start + mid) <= width)
                lo = mid;
            else
                hi = mid - 1;
        }
        return lo;
    }

    // Appends the lines of one paragraph. breakAfter is the length of the hard break behind it,
    // which the last line counts as consumed.
    void Paragraph(int start, int end, int width, bool wrap, int breakAfter, std::vector<Line>& lines) const
    {
        int pos = start;
        bool first = true;
        while (true) {
            if (pos >= end) {
                // An empty paragraph still yields an empty line, so blank lines keep their height.
                if (first)
                    lines.push_back(Line{pos, pos, end + breakAfter});
                break;
            }
            first = false;
            if (!wrap || Width(pos, end) <= width) {
                lines.push_back(Line{pos, end, end + breakAfter, !wrap && Width(pos, end) > width});
                break;
            }
            const int k = Fit(pos, end, width);
            int b = -1;
            // Searches backwards for the last permitted break among the characters that fit. In
            // "hello world" with 7 fitting, 7 lies inside the word and 6 follows the space, so the
            // next line starts at 6 and this one is trimmed to "hello".
            for (int i = std::min(pos + k, end - 1); i > pos; --i) {
                if (BreakAllowed(i)) {
                    b = i;
                    break;
                }
            }
            Line line;
            if (b > pos) {
                int lineEnd = b;
                // Trailing spaces are left out of the line so that they do not shift centred or
                // right-aligned text.
                while (lineEnd > pos && IsSpace(m_text.at(lineEnd - 1).unicode()))
                    --lineEnd;
                line = Line{pos, lineEnd};
                pos = b;
            } else if (m_format & DT_EDITCONTROL) {
                // Edit-control layout splits a word that is too long. Taking at least one
                // character guarantees progress when not even one fits.
                const int c = std::max(1, k);
                line = Line{pos, pos + c};
                pos += c;
            } else {
                // Otherwise the word stays whole and runs past the width up to the next permitted
                // break.
                int next = pos + std::max(1, k);
                while (next < end && !BreakAllowed(next))
                    ++next;
                int lineEnd = next;
                while (lineEnd > pos && IsSpace(m_text.at(lineEnd - 1).unicode()))
                    --lineEnd;
                line = Line{pos, lineEnd, 0, true};
                pos = next;
            }
            // Spaces at the break belong to neither line, though they count as consumed by the one
            // just ended.
            while (pos < end && IsSpace(m_text.at(pos).unicode()))
                ++pos;
            line.consumed = pos >= end ? end + breakAfter : pos;
            lines.push_back(line);
            if (pos >= end)
                break;
        }
    }

    // The result has at least one line, even for empty text.
    std::vector<Line> Lines(int width) const
    {
        std::vector<Line> lines;
        const int n = int(m_text.size());
        if (m_format & DT_SINGLELINE) {
            lines.push_back(Line{0, n, n, Width(0, n) > width});
            return lines;
        }
        const bool wrap = (m_format & DT_WORDBREAK) != 0;
        int start = 0;
        // Runs to n inclusive so that text without a final break is closed as a paragraph too.
        for (int i = 0; i <= n; ++i) {
            if (i == n) {
                Paragraph(start, n, width, wrap, 0, lines);
                break;
            }
            const char16_t c = m_text.at(i).unicode();
            if (c == u'\r' || c == u'\n') {
                // A carriage return followed by a line feed is one break of two characters; either
                // one alone is a break of one.
                const int breakLength = (c == u'\r' && i + 1 < n && m_text.at(i + 1) == u'\n') ? 2 : 1;
                Paragraph(start, i, width, wrap, breakLength, lines);
                i += breakLength - 1;
                start = i + 1;
                if (start == n)
                    break;  // a final break adds no empty line
            }
        }
        return lines;
    }

    // Cuts the line so that it and the ellipsis fit into width.
    void AddEllipsis(Line& line, int width) const
    {
        // For a width of 100 and an ellipsis of 12, the text gets 88. When nothing is left for it,
        // no characters are shown and the ellipsis stands alone.
        const int room = width - EllipsisWidth();
        line.shown = room <= 0 ? 0 : Fit(line.start, line.end, room);
    }

    const QFontMetrics& Metrics() const { return m_fm; }
    const QString& Text() const { return m_text; }
    int Tab() const { return m_tab; }

private:
    HDC m_dc;
    const QString& m_text;
    UINT m_format;
    QFontMetrics m_fm;
    int m_average = 1;
    int m_tab = 8;
};

} // namespace

namespace KXPlatform {

// Null text is accepted only with a length of 0; a negative length means null-terminated text.
BOOL TextOutW(HDC dc, int x, int y, LPCWSTR text, int length)
{
    if (!dc || (!text && length != 0))
        return FALSE;
    return TextOutImpl(dc, x, y, 0, nullptr, ToQString(text, length), nullptr);
}

BOOL TextOut(HDC dc, int x, int y, const QString& text) { return TextOutImpl(dc, x, y, 0, nullptr, text, nullptr); }

BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT length, const INT* dx)
{
    if (!dc || (!text && length != 0))
        return FALSE;
    return TextOutImpl(dc, x, y, options, rect, ToQString(text, int(length)), dx);
}

BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, const QString& text, const INT* dx)
{
    return TextOutImpl(dc, x, y, options, rect, text, dx);
}

// Measures in device pixels and converts at the end. The width includes the character extra after
// the last character; the height is that of one line, even for empty text.
BOOL GetTextExtentPoint32(HDC dc, const QString& text, SIZE* size)
{
    if (!dc || !size)
        return FALSE;
    const QFontMetrics fm(dc->Font());
    const DeviceMetrics m = MetricsOf(dc, fm);
    size->cx = ToLogicalX(dc, Advance(dc, fm, text));
    size->cy = ToLogicalY(dc, m.height);
    return TRUE;
}

// Unlike TextOutW, this takes no negative length.
BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int length, SIZE* size)
{
    if (!dc || !size || length < 0 || (!text && length > 0))
        return FALSE;
    return GetTextExtentPoint32(dc, ToQString(text, length), size);
}

BOOL GetTextExtentExPointW(HDC dc, LPCWSTR text, int length, int maxExtent, INT* fit, INT* extents, SIZE* size)
{
    if (!dc || length < 0 || (!text && length > 0))
        return FALSE;
    const QString s = ToQString(text, length);
    const QFontMetrics fm(dc->Font());
    int fitted = 0;
    // Measures each prefix as a whole, so shaping across characters is included. Prefix widths 8,
    // 15 and 24 with a limit of 20 give a fit of 2. extents is filled for the full text, not just
    // the part that fits, and needs room for length entries.
    for (int i = 1; i <= s.size(); ++i) {
        const LONG w = ToLogicalX(dc, Advance(dc, fm, QStringView(s).left(i)));
        if (extents)
            extents[i - 1] = w;
        if (w <= maxExtent)
            fitted = i;
    }
    if (fit)
        *fit = fitted;
    if (size)
        return GetTextExtentPoint32(dc, s, size);
    return TRUE;
}

BOOL GetTextMetricsW(HDC dc, TEXTMETRICW* tm)
{
    if (!dc || !tm)
        return FALSE;
    const QFont& font = dc->Font();
    const QFontMetrics fm(font);
    const DeviceMetrics m = MetricsOf(dc, fm);
    const LOGFONTW& lf = dc->st.font->logFont;
    *tm = TEXTMETRICW{};
    tm->tmHeight = ToLogicalY(dc, m.height);
    tm->tmAscent = ToLogicalY(dc, m.ascent);
    // Derived by subtraction so that ascent and descent add up to the height after rounding. At
    // scale 1.5, ascent 10 and descent 4 would round to 7 and 3, but the height 14 rounds to 9, so
    // the descent becomes 2.
    tm->tmDescent = tm->tmHeight - tm->tmAscent;
    tm->tmInternalLeading = ToLogicalY(dc, m.internalLeading);
    tm->tmExternalLeading = ToLogicalY(dc, m.externalLeading);
    tm->tmAveCharWidth = ToLogicalX(dc, m.average);
    tm->tmMaxCharWidth = ToLogicalX(dc, m.maximum);
    tm->tmWeight = lf.lfWeight == 0 ? FW_NORMAL : lf.lfWeight;
    tm->tmDigitizedAspectX = dc->dpiX;
    tm->tmDigitizedAspectY = dc->dpiY;
    tm->tmFirstChar = 0x20;
    tm->tmLastChar = 0xFFFC;
    tm->tmDefaultChar = 0x1F;
    tm->tmBreakChar = 0x20;
    tm->tmItalic = lf.lfItalic ? 0xFF : 0;
    tm->tmUnderlined = lf.lfUnderline ? 0xFF : 0;
    tm->tmStruckOut = lf.lfStrikeOut ? 0xFF : 0;
    const bool fixed = QFontInfo(font).fixedPitch();
    // Despite its name, TMPF_FIXED_PITCH is set for fonts of variable pitch. The upper four bits
    // carry the family over from the logical font.
    tm->tmPitchAndFamily = BYTE((lf.lfPitchAndFamily & 0xF0) | TMPF_VECTOR | TMPF_TRUETYPE | (fixed ? 0 : TMPF_FIXED_PITCH));
    tm->tmCharSet = lf.lfCharSet;
    return TRUE;
}

int GetTextFaceW(HDC dc, int count, LPWSTR name)
{
    if (!dc)
        return 0;
    const QString face = FaceNameOf(dc->st.font->logFont);
    // Without a buffer the result is the size needed, terminator included.
    if (!name)
        return int(face.size()) + 1;
    if (count <= 0)
        return 0;
    // Keeps one place for the terminator: a name of 5 characters with a count of 4 is cut to 3,
    // and 4 is returned.
    const int n = std::min<int>(int(face.size()), count - 1);
    for (int i = 0; i < n; ++i)
        name[i] = face.at(i).unicode();
    name[n] = 0;
    return n + 1;
}

QString GetTextFace(HDC dc) { return dc ? FaceNameOf(dc->st.font->logFont) : QString(); }

QFont GetDCFont(HDC dc) { return dc ? dc->Font() : QFont(); }

// Works in stages: strip prefixes into a processed text, lay it out in device pixels, then either
// report the size for DT_CALCRECT or trim, place and paint the lines. Returns the height in
// logical units, or 0 on failure.
int DrawTextExW(HDC dc, LPCWSTR source, int length, RECT* rect, UINT format, DRAWTEXTPARAMS* params)
{
    if (!dc || !rect || (!source && length != 0) || (params && params->cbSize != sizeof(DRAWTEXTPARAMS)))
        return 0;
    const int n = Length(source, length);
    int tabChars = 8;
    if (format & DT_TABSTOP) {
        // The tab length takes the bits of the flags in the second byte.
        tabChars = int((format >> 8) & 0xFF);
        // Cleared so that the length is not read as flags later: a tab length of 4 sits at 0x400,
        // which is DT_CALCRECT.
        format &= ~0xFF00u;
    }
    if (params && params->iTabLength > 0)
        tabChars = params->iTabLength;

    // Prefix characters: "&x" underlines x, "&&" is one "&".
    QString text;
    // underline and sourceIndex run parallel to text, one entry per kept character. sourceIndex
    // holds how many source characters are used up to and including it: "&File" becomes "File"
    // with 2, 3, 4, 5.
    std::vector<bool> underline;
    std::vector<int> sourceIndex;
    text.reserve(n);
    const bool prefixes = !(format & DT_NOPREFIX);
    for (int i = 0; i < n; ++i) {
        char16_t c = source[i];
        bool mark = false;
        if (prefixes && c == u'&') {
            // A lone "&" at the very end is dropped.
            if (i + 1 >= n)
                continue;
            ++i;
            c = source[i];
            mark = c != u'&' && !(format & DT_HIDEPREFIX);
        }
        if (c == u'\t' && !(format & DT_EXPANDTABS))
            c = u' ';
        if ((format & DT_SINGLELINE) && (c == u'\r' || c == u'\n'))
            continue;
        text.append(QChar(c));
        underline.push_back(mark);
        sourceIndex.push_back(i + 1);
    }

    const int leftMargin = params ? params->iLeftMargin : 0;
    const int rightMargin = params ? params->iRightMargin : 0;
    RECT area = *rect;
    area.left += leftMargin;
    area.right -= rightMargin;
    // The corners, margins already taken off, are converted to pixels here, because all of the
    // layout compares pixel widths.
    const QPoint devTopLeft = dc->ToDevice(area.left, area.top);
    const QPoint devBottomRight = dc->ToDevice(area.right, area.bottom);
    const int width = devBottomRight.x() - devTopLeft.x();
    const int height = devBottomRight.y() - devTopLeft.y();

    Layout layout(dc, text, format, tabChars);
    const QFontMetrics& fm = layout.Metrics();
    const DeviceMetrics m = MetricsOf(dc, fm);
    const int lineHeight = m.height + ((format & DT_EXTERNALLEADING) ? m.externalLeading : 0);
    std::vector<Line> lines = layout.Lines(width);

    const double sy = dc->ScaleY();
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const Line& line : lines)
            widest = std::max(widest, layout.Width(line.start, line.end));
        const int total = lineHeight * int(lines.size());
        // Only right and bottom change. With left 10, margins 4 and 6, and a widest line of 60
        // pixels at scale 1.5, right becomes 10 + 4 + 40 + 6 = 60.
        rect->right = area.left + LONG(std::lround(widest / dc->ScaleX())) + rightMargin;
        rect->bottom = rect->top + LONG(std::lround(total / sy));
        if (params)
            params->uiLengthDrawn = UINT(n);
        return ToLogicalY(dc, total);
    }

    // Edit-control layout shows no partly visible line below the first.
    bool cut = false;
    if ((format & DT_EDITCONTROL) && !(format & DT_SINGLELINE)) {
        size_t visible = lines.size();
        // Lines of 20 pixels in a height of 50 leave two; the first stays even if it does not fit.
        while (visible > 1 && int(visible) * lineHeight > height)
            --visible;
        if (visible < lines.size()) {
            lines.resize(visible);
            cut = true;
        }
    }
    if (format & DT_END_ELLIPSIS) {
        for (size_t i = 0; i < lines.size(); ++i) {
            Line& line = lines[i];
            const bool last = i + 1 == lines.size();
            const bool tooWide = layout.Width(line.start, line.end) > width;
            // A word too wide inside a wrapped text is only cut; the end of the text gets the ellipsis.
            const bool wrapped = (format & DT_WORDBREAK) && !(format & DT_SINGLELINE);
            // In wrapped text, consumed tells the true end of the text from a last line that is
            // only last because of the cut; the latter gets its ellipsis even if it is narrow
            // enough.
            if ((tooWide && (!wrapped || (last && line.consumed >= int(text.size())))) || (last && cut))
                layout.AddEllipsis(line, width);
        }
    }

    int top = devTopLeft.y();
    // Vertical alignment applies to single-line text only; a line of 20 centred in 50 starts 15
    // below the top.
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            top = devTopLeft.y() + (height - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            top = devBottomRight.y() - lineHeight;
    }

    // Without a surface the painting is skipped, but the drawn length and height below are still
    // reported.
    if (dc->HasSurface() && !text.isEmpty()) {
        QPainter* p = dc->Painter();
        if (!p)
            return 0;
        if (!(format & DT_NOCLIP)) {
            // Clips to the full rectangle, not to the area inside the margins.
            const QRect clip = dc->ToDeviceRect(*rect);
            if (p->hasClipping())
                p->setClipRect(clip, Qt::IntersectClip);
            else
                p->setClipRect(clip);
        }
        const QFont& font = dc->Font();
        p->setFont(font);
        const bool opaque = dc->st.bkMode == OPAQUE;
        const QColor textColor = ToQColor(dc->st.textColor);
        int y = top;
        for (const Line& line : lines) {
            const int shownEnd = line.shown >= 0 ? line.start + line.shown : line.end;
            int lineWidth = layout.Width(line.start, shownEnd);
            // The ellipsis counts in the alignment, so centred and right-aligned lines stay within
            // the area with it.
            if (line.shown >= 0)
                lineWidth += layout.EllipsisWidth();
            int x = devTopLeft.x();
            if (format & DT_CENTER)
                x = devTopLeft.x() + (width - lineWidth) / 2;
            else if (format & DT_RIGHT)
                x = devBottomRight.x() - lineWidth;
            // Fills behind the line's own width only, not across the whole rectangle.
            if (opaque && lineWidth > 0)
                p->fillRect(QRect(x, y, lineWidth, lineHeight), ToQColor(dc->st.bkColor));
            p->setPen(textColor);
            const int baseline = y + fm.ascent();
            // Runs between tabs, then the ellipsis.
            int segment = line.start;
            for (int i = line.start; i <= shownEnd; ++i) {
                if (i == shownEnd || text.at(i) == u'\t') {
                    // Each run is placed by the width from the line's start, which lands it on the
                    // same tab stop that the layout measured. DT_PREFIXONLY suppresses the text
                    // and leaves the underlines.
                    if (i > segment && !(format & DT_PREFIXONLY))
                        p->drawText(QPoint(x + layout.Width(line.start, segment), baseline), text.mid(segment, i - segment));
                    segment = i + 1;
                }
            }
            if (line.shown >= 0 && !(format & DT_PREFIXONLY))
                p->drawText(QPoint(x + layout.Width(line.start, shownEnd), baseline), QStringLiteral("..."));
            for (int i = line.start; i < shownEnd; ++i) {
                if (!underline[size_t(i)])
                    continue;
                // The underline spans the difference of two prefix widths: 10 before the character
                // and 18 after it give 8 pixels.
                const int x0 = x + layout.Width(line.start, i);
                const int x1 = x + layout.Width(line.start, i + 1);
                p->fillRect(QRect(x0, baseline + 1, std::max(1, x1 - x0), 1), textColor);
            }
            y += lineHeight;
        }
    }
    if (params) {
        const int consumed = lines.empty() ? 0 : lines.back().consumed;
        // Translates the consumed count back to source characters: 2 of "&File" gives 3. Once all
        // of the processed text is consumed the full source length is reported, which includes
        // dropped characters at the end.
        params->uiLengthDrawn = UINT(consumed <= 0 ? 0 : (consumed >= int(text.size()) ? n : sourceIndex[size_t(consumed - 1)]));
    }
    const int linesHeight = lineHeight * int(std::max<size_t>(1, lines.size()));
    // Here the height runs from the rectangle's top to the bottom of the text: 15 + 20 = 35 for a
    // line of 20 centred in 50.
    if (format & DT_SINGLELINE && (format & (DT_VCENTER | DT_BOTTOM)))
        return ToLogicalY(dc, top - devTopLeft.y() + lineHeight);
    return ToLogicalY(dc, linesHeight);
}

int DrawTextW(HDC dc, LPCWSTR text, int length, RECT* rect, UINT format)
{
    return DrawTextExW(dc, text, length, rect, format, nullptr);
}

int DrawText(HDC dc, const QString& text, RECT* rect, UINT format)
{
    // The length is explicit, so an empty string stays empty and embedded nulls do not end the
    // text.
    return DrawTextExW(dc, reinterpret_cast<LPCWSTR>(text.utf16()), int(text.size()), rect, format, nullptr);
}

} // namespace KXPlatform
