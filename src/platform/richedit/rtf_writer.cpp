/*
 * Turns a QTextDocument into RTF bytes in two walks over its blocks. The first gathers fonts and
 * colours into two tables; the second writes the paragraphs and their runs, naming fonts and
 * colours by their place in those tables. The body is built before the tables are written out, so
 * an entry added while writing a run still reaches the header in front of it. Formatting is reset
 * at each paragraph and run, so an absent property needs no word to switch it off. Lengths are
 * taken as pixels and go out as twips, font sizes as half-points.
 */
#include "platform/richedit/rtf_writer.h"

#include "platform/richedit/code_page.h"

#include <QColor>
#include <QFont>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextFragment>

#include <cmath>
#include <vector>

namespace KXPlatform {

namespace {

// 1440 twips to the inch over 96 pixels to the inch.
constexpr double kTwipsPerPixel = 15.0;
constexpr double kDefaultPointSize = 12.0;
// The face a Rich Edit control gives text that names none: the system's
// default GUI font of a Chinese system.
const QString kDefaultFace = QStringLiteral("宋体");

// One entry of the font table. The same name with another style hint is a separate entry, since
// the family word (\froman, \fswiss and so on) belongs to the entry.
struct FontKey {
    QString name;
    QFont::StyleHint hint = QFont::AnyStyle;
    bool operator==(const FontKey&) const = default;
};

// Rounds to the nearest twip: 10.5 pixels give 157.5, so 158. A tiny length can become 0, which
// the margin and indent code then leaves out.
int Twips(double pixels) { return int(std::lround(pixels * kTwipsPerPixel)); }

class RtfWriter {
public:
    explicit RtfWriter(const QTextDocument& document) : m_document(document) {}
    QByteArray Write();

private:
    QString DefaultFamily() const;
    FontKey FontOf(const QTextCharFormat& format) const;
    int FontIndex(const FontKey& key);
    int ColorIndex(const QColor& color);
    void CollectTables();
    void WriteFontTable(QByteArray& out) const;
    void WriteColorTable(QByteArray& out) const;
    void WriteParagraphFormat(QByteArray& out, const QTextBlockFormat& format);
    void WriteCharFormat(QByteArray& out, const QTextCharFormat& format);
    static QByteArray RaisedWords(const QTextCharFormat& format, double points);
    double PointsOf(const QTextCharFormat& format) const;
    static void WriteText(QByteArray& out, const QString& text);

    // Held by reference, so the document must outlive the writer.
    const QTextDocument& m_document;
    // The position is the number after \f. Entries are only appended, so a number already written
    // into the body stays right.
    std::vector<FontKey> m_fonts;
    std::vector<QColor> m_colors; // index 0 is "auto"
};

// The document's default font when it was given one; Qt's own default family
// ("Sans Serif") names no face another program could find.
QString RtfWriter::DefaultFamily() const
{
    const QFont font = m_document.defaultFont();
    // family() gives a name even when none was set, so the resolve mask is asked first.
    if ((font.resolveMask() & (QFont::FamilyResolved | QFont::FamiliesResolved)) && !font.family().isEmpty())
        return font.family();
    return kDefaultFace;
}

FontKey RtfWriter::FontOf(const QTextCharFormat& format) const
{
    FontKey key;
    // Only the first family is used; an unset property gives an empty list and so the default
    // face.
    const QStringList families = format.fontFamilies().toStringList();
    key.name = families.isEmpty() || families.first().isEmpty() ? DefaultFamily() : families.first();
    if (format.hasProperty(QTextFormat::FontStyleHint))
        key.hint = format.fontStyleHint();
    return key;
}

// Finds the font or appends it, so the result is always a valid index.
int RtfWriter::FontIndex(const FontKey& key)
{
    for (size_t i = 0; i < m_fonts.size(); ++i) {
        if (m_fonts[i] == key)
            return int(i);
    }
    m_fonts.push_back(key);
    return int(m_fonts.size() - 1);
}

int RtfWriter::ColorIndex(const QColor& color)
{
    const QRgb rgb = color.rgb();
    // Slot 0 is skipped because an invalid QColor also reads as black: real black would match it
    // and go out as "auto". rgb() leaves out alpha, so colours that differ only in transparency
    // share an entry.
    for (size_t i = 1; i < m_colors.size(); ++i) {
        if (m_colors[i].rgb() == rgb)
            return int(i);
    }
    m_colors.push_back(color);
    return int(m_colors.size() - 1);
}

// Runs come before the paragraph mark of their block, so the first run's font becomes \f0, the one
// that \deff0 names. Colours need slot 0 in place before the first ColorIndex call.
void RtfWriter::CollectTables()
{
    m_colors.assign(1, QColor());
    auto collect = [this](const QTextCharFormat& format) {
        FontIndex(FontOf(format));
        if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush)
            ColorIndex(format.foreground().color());
        if (format.hasProperty(QTextFormat::BackgroundBrush) && format.background().style() != Qt::NoBrush)
            ColorIndex(format.background().color());
    };
    for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it)
            collect(it.fragment().charFormat());
        collect(block.charFormat());
    }
    // Reached only when there is no block at all; \deff0 still needs an entry to name.
    if (m_fonts.empty())
        FontIndex(FontKey{DefaultFamily(), QFont::AnyStyle});
}

void RtfWriter::WriteFontTable(QByteArray& out) const
{
    out += "{\\fonttbl";
    for (size_t i = 0; i < m_fonts.size(); ++i) {
        const FontKey& font = m_fonts[i];
        out += "{\\f" + QByteArray::number(qulonglong(i));
        switch (font.hint) {
        case QFont::Serif:
            out += "\\froman";
            break;
        case QFont::SansSerif:
            out += "\\fswiss";
            break;
        case QFont::TypeWriter:
            out += "\\fmodern";
            break;
        case QFont::Cursive:
            out += "\\fscript";
            break;
        case QFont::Decorative:
            out += "\\fdecor";
            break;
        case QFont::System:
            out += "\\ftech";
            break;
        default:
            out += "\\fnil";
            break;
        }
        bool ascii = true;
        for (QChar c : font.name)
            ascii = ascii && c.unicode() < 0x80;
        // A name in GBK is what other readers of \ansicpg936 expect; a name
        // GBK cannot hold goes as Unicode escapes.
        const QByteArray gbk = ascii ? QByteArray() : EncodeCodePage(font.name, kDefaultCodePage);
        // The name counts as GBK only if it survives encoding and decoding unchanged; otherwise a
        // character was lost on the way.
        const bool inGbk = !ascii && DecodeCodePage(gbk, kDefaultCodePage) == font.name;
        // Charset 0 is ANSI, 134 is GB2312 and 1 is the default charset, used with Unicode
        // escapes.
        out += "\\fcharset" + QByteArray::number(ascii ? 0 : (inGbk ? 134 : 1)) + ' ';
        if (inGbk) {
            for (char b : gbk) {
                // The second byte of a GBK character can be 0x5C, 0x7B or 0x7D, the codes of the
                // backslash and braces, so low bytes go through WriteText to be escaped. High
                // bytes become hex: 宋 is CB CE, written \'cb\'ce.
                if (uchar(b) < 0x80) {
                    WriteText(out, QString(QChar(uchar(b))));
                } else {
                    out += "\\'" + QByteArray::number(uchar(b), 16).rightJustified(2, '0');
                }
            }
        } else {
            WriteText(out, font.name);
        }
        out += ";}";
    }
    out += "}\r\n";
}

void RtfWriter::WriteColorTable(QByteArray& out) const
{
    if (m_colors.size() <= 1)
        return;
    // The bare semicolon is the empty entry 0, "auto"; it keeps the numbers in step with
    // ColorIndex.
    out += "{\\colortbl ;";
    for (size_t i = 1; i < m_colors.size(); ++i) {
        const QColor& c = m_colors[i];
        out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) + "\\blue" +
               QByteArray::number(c.blue()) + ';';
    }
    out += "}\r\n";
}

void RtfWriter::WriteParagraphFormat(QByteArray& out, const QTextBlockFormat& f)
{
    // Clears what the previous paragraph set; left alignment and zero lengths can then go
    // unwritten.
    out += "\\pard";
    const Qt::Alignment h = f.alignment() & Qt::AlignHorizontal_Mask;
    if (h & Qt::AlignHCenter)
        out += "\\qc";
    else if (h & Qt::AlignJustify)
        out += "\\qj";
    else if (h & (Qt::AlignRight))
        out += "\\qr";
    if (const int li = Twips(f.leftMargin()))
        out += "\\li" + QByteArray::number(li);
    if (const int ri = Twips(f.rightMargin()))
        out += "\\ri" + QByteArray::number(ri);
    // A hanging indent is negative and keeps its sign: -20 pixels give \fi-300.
    if (const int fi = Twips(f.textIndent()))
        out += "\\fi" + QByteArray::number(fi);
    if (const int sb = Twips(f.topMargin()))
        out += "\\sb" + QByteArray::number(sb);
    if (const int sa = Twips(f.bottomMargin()))
        out += "\\sa" + QByteArray::number(sa);
    switch (f.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
        // With \slmult1 the unit is 1/240 of a line, so 150 percent gives \sl360. 100 percent is
        // the default and needs no word.
        if (f.lineHeight() != 100.0 && f.lineHeight() > 0)
            out += "\\sl" + QByteArray::number(int(std::lround(f.lineHeight() * 240.0 / 100.0))) + "\\slmult1";
        break;
    case QTextBlockFormat::MinimumHeight:
        out += "\\sl" + QByteArray::number(Twips(f.lineHeight())) + "\\slmult0";
        break;
    case QTextBlockFormat::FixedHeight:
        // The sign carries the meaning: \sl-300 is exactly 20 pixels, while \sl300 above is at
        // least that much.
        out += "\\sl-" + QByteArray::number(Twips(f.lineHeight())) + "\\slmult0";
        break;
    default:
        break;
    }
    // The kind of a tab must stand before its \tx; a left tab has no word.
    for (const QTextOption::Tab& tab : f.tabPositions()) {
        if (tab.type == QTextOption::RightTab)
            out += "\\tqr";
        else if (tab.type == QTextOption::CenterTab)
            out += "\\tqc";
        else if (tab.type == QTextOption::DelimiterTab)
            out += "\\tqdec";
        out += "\\tx" + QByteArray::number(Twips(tab.position));
    }
}

double RtfWriter::PointsOf(const QTextCharFormat& f) const
{
    double points = f.fontPointSize();
    // An unset size reads as 0, and a default font sized in pixels reports -1, so both steps test
    // for a positive value.
    if (points <= 0)
        points = m_document.defaultFont().pointSizeF();
    if (points <= 0)
        points = kDefaultPointSize;
    return points;
}

// Superscript, subscript and raised or lowered text, for a group of their own:
// readers that take "\super ... \plain" badly drop the rest of the paragraph.
QByteArray RtfWriter::RaisedWords(const QTextCharFormat& f, double points)
{
    QByteArray words;
    if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        words += "\\super";
    else if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
        words += "\\sub";
    if (f.hasProperty(QTextFormat::TextBaselineOffset)) {
        const long halfPoints = std::lround(f.baselineOffset() * points * 2 / 100.0);
        if (halfPoints > 0)
            words += "\\up" + QByteArray::number(qlonglong(halfPoints));
        else if (halfPoints < 0)
            words += "\\dn" + QByteArray::number(qlonglong(-halfPoints));
    }
    return words;
}

void RtfWriter::WriteCharFormat(QByteArray& out, const QTextCharFormat& f)
{
    // \plain drops the formatting of the run before, so bold or colour cannot leak into this one.
    out += "\\plain\\f" + QByteArray::number(FontIndex(FontOf(f)));
    // Half-points keep sizes such as 10.5, written \fs21.
    out += "\\fs" + QByteArray::number(int(std::lround(PointsOf(f) * 2)));
    // RTF bold is on or off, so every weight above Medium becomes bold.
    if (f.fontWeight() > QFont::Medium)
        out += "\\b";
    if (f.fontItalic())
        out += "\\i";
    if (f.fontUnderline())
        out += "\\ul";
    if (f.fontStrikeOut())
        out += "\\strike";
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
        out += "\\cf" + QByteArray::number(ColorIndex(f.foreground().color()));
    if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
        out += "\\highlight" + QByteArray::number(ColorIndex(f.background().color()));
    // The space ends the last control word and is not text. Without it, \fs24 followed by the text
    // "12" would read as \fs2412.
    out += ' ';
}

// Works on UTF-16 units and escapes what RTF would take as syntax. Control characters without a
// case of their own are dropped.
void RtfWriter::WriteText(QByteArray& out, const QString& text)
{
    for (QChar c : text) {
        const char16_t u = c.unicode();
        switch (u) {
        case u'\\':
            out += "\\\\";
            continue;
        case u'{':
            out += "\\{";
            continue;
        case u'}':
            out += "\\}";
            continue;
        case u'\t':
            out += "\\tab ";
            continue;
        case 0x2028:
        case u'\n':
            out += "\\line ";
            continue;
        case 0x00A0:
            out += "\\~";
            continue;
        case 0x00AD:
            out += "\\-";
            continue;
        case 0x2011:
            out += "\\_";
            continue;
        case 0xFFFC:
            continue; // an object that has no RTF here
        default:
            break;
        }
        if (u < 0x20)
            continue;
        if (u < 0x80) {
            out += char(u);
        } else {
            out += "\\u" + QByteArray::number(u > 0x7FFF ? int(u) - 65536 : int(u)) + '?';
        }
    }
}

QByteArray RtfWriter::Write()
{
    CollectTables();
    QByteArray body;
    for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next()) {
        WriteParagraphFormat(body, block.blockFormat());
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid() || fragment.text().isEmpty())
                continue;
            const QTextCharFormat format = fragment.charFormat();
            WriteCharFormat(body, format);
            const QByteArray raised = RaisedWords(format, PointsOf(format));
            if (raised.isEmpty()) {
                WriteText(body, fragment.text());
            } else {
                // The closing brace ends the raised state; the font and size set before the group
                // stay in force.
                body += '{' + raised + ' ';
                WriteText(body, fragment.text());
                body += '}';
            }
        }
        // The paragraph mark keeps its own format (the height of an empty line).
        WriteCharFormat(body, block.charFormat());
        body += "\\par\r\n";
    }
    // Put together last, since writing the body may still ask for table entries. The code page
    // named here is the one for the \' bytes in font names.
    QByteArray out = "{\\rtf1\\ansi\\ansicpg936\\deff0";
    WriteFontTable(out);
    WriteColorTable(out);
    out += "\\viewkind4\\uc1 ";
    out += body;
    out += "}\r\n";
    return out;
}

} // namespace

QByteArray WriteRtf(const QTextDocument& document) { return RtfWriter(document).Write(); }

} // namespace KXPlatform
