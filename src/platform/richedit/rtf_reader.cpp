#include "platform/richedit/rtf_reader.h"

#include "platform/richedit/code_page.h"

#include <QColor>
#include <QFont>
#include <QStringDecoder>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <vector>

namespace KXPlatform {

namespace {

constexpr double kTwipsPerPixel = 15.0; // 1440 twips per inch at 96 dpi
constexpr double kDefaultPointSize = 12.0;
constexpr int kMaxWordLength = 32;

enum class Destination { Text, Skip, FontTable, ColorTable };

struct CharState {
    int font = -1; // -1: the default font (\deff)
    int halfPoints = int(kDefaultPointSize * 2);
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int foreground = 0; // colour table index; 0 is "auto"
    int background = 0;
    int vertical = 0; // 1 superscript, -1 subscript
    friend bool operator==(const CharState&, const CharState&) = default;
};

struct TabStop {
    int twips = 0;
    QTextOption::TabType type = QTextOption::LeftTab;
};

struct ParaState {
    Qt::Alignment alignment = Qt::AlignLeft;
    int leftIndent = 0;
    int rightIndent = 0;
    int firstIndent = 0;
    int spaceBefore = 0;
    int spaceAfter = 0;
    int lineSpacing = 0;
    bool lineMultiple = false;
    std::vector<TabStop> tabs;
    QTextOption::TabType nextTabType = QTextOption::LeftTab;
};

struct GroupState {
    CharState chars;
    ParaState para;
    Destination destination = Destination::Text;
    int unicodeSkip = 1;
};

struct FontEntry {
    QString name;
    int charset = 1;
    QFont::StyleHint hint = QFont::AnyStyle;
    bool hasHint = false;
};

struct Run {
    CharState chars;
    QString text;
};

struct Paragraph {
    ParaState para;
    CharState mark;
    std::vector<Run> runs;
};

// Destinations whose content is not text of the document.
constexpr const char* kSkippedDestinations[] = {
    "info",      "stylesheet", "pict",       "header",      "headerl",     "headerr",   "headerf",
    "footer",    "footerl",    "footerr",    "footerf",     "footnote",    "annotation", "object",
    "fldinst",   "filetbl",    "listtable",  "listoverridetable", "revtbl", "rsidtbl",  "generator",
    "xmlnstbl",  "themedata",  "colorschememapping", "latentstyles", "datastore", "pgdsctbl",
    "bkmkstart", "bkmkend",    "nonshppict", "shppict",     "shp",         "shpinst",   "pn",
    "template",  "userprops",  "docvar",     "author",      "operator",    "title",     "subject",
    "keywords",  "comment",    "doccomm",    "company",     "buptim",      "creatim",   "printim",
    "revtim",    "private",    "atnid",      "atnauthor",   "atrfstart",   "atrfend",   "falt",
    "panose",    "fontemb",    "fontfile",   "mmathPr",     "xe",          "tc",        "txe",
    "blipuid",   "objdata",    "objclass",   "result",      "wgrffmtfilter", "ftnsep",  "ftnsepc",
    "ftncn",     "aftnsep",    "aftnsepc",   "aftncn",
};

bool IsSkippedDestination(const QByteArray& word)
{
    return std::any_of(std::begin(kSkippedDestinations), std::end(kSkippedDestinations),
                       [&](const char* name) { return word == name; });
}

bool IsUnderlineWord(const QByteArray& w)
{
    static const char* const kWords[] = {"ul",     "uld",      "uldash",   "uldashd",  "uldashdd",  "uldb",
                                         "ulhwave", "ulldash", "ulth",     "ulthd",    "ulthdash",  "ulthdashd",
                                         "ulthdashdd", "ulthldash", "ululdbwave", "ulw", "ulwave"};
    return std::any_of(std::begin(kWords), std::end(kWords), [&](const char* n) { return w == n; });
}

struct SpecialChar {
    const char* word;
    char16_t ch;
};

constexpr SpecialChar kSpecialChars[] = {
    {"emdash", 0x2014}, {"endash", 0x2013},    {"emspace", 0x2003},   {"enspace", 0x2002},
    {"qmspace", 0x2005}, {"bullet", 0x2022},   {"lquote", 0x2018},    {"rquote", 0x2019},
    {"ldblquote", 0x201C}, {"rdblquote", 0x201D}, {"zwj", 0x200D},   {"zwnj", 0x200C},
    {"ltrmark", 0x200E}, {"rtlmark", 0x200F},  {"line", 0x2028},      {"tab", u'\t'},
};

class RtfParser {
public:
    RtfParser(const QByteArray& data) : m_data(data.left(RtfReadLimits::kMaxInput)) {}

    void Parse();
    void Build(QTextDocument& document) const;

private:
    // Input.
    bool AtEnd() const { return m_pos >= m_data.size(); }
    char Peek() const { return m_data.at(m_pos); }
    void ControlWord();
    void ControlSymbol(char c);
    void GroupOpen();
    void GroupClose();
    void Character(unsigned char c);

    // Text.
    void AddByte(unsigned char b);
    void AddChar(QChar c);
    void AddString(QStringView s);
    void FlushBytes();
    int CurrentCodePage() const;
    bool ConsumeSkipped();

    // Structure.
    void EndParagraph();
    void EndFontEntry();
    void EndColorEntry();

    GroupState& State() { return m_stack.back(); }
    const GroupState& State() const { return m_stack.back(); }
    bool Skipping() const { return m_skipDepth > 0 || State().destination == Destination::Skip; }

    QTextCharFormat CharFormat(const CharState& c) const;
    QTextBlockFormat BlockFormat(const ParaState& p) const;

    QByteArray m_data;
    qsizetype m_pos = 0;
    std::vector<GroupState> m_stack{GroupState{}};
    int m_depth = 0;      // groups open, including skipped ones
    int m_skipDepth = 0;  // groups open beyond the depth limit
    bool m_stop = false;
    int m_codePage = kDefaultCodePage;
    int m_defaultFont = 0;
    int m_pendingSkip = 0;  // fallback characters still to drop after \uN
    QByteArray m_bytes;     // \'hh and 8-bit bytes not yet decoded
    qsizetype m_textLength = 0;

    std::map<int, FontEntry> m_fonts;
    int m_fontNumber = -1;  // entry being read in the font table
    FontEntry m_fontEntry;
    bool m_fontOpen = false;

    std::vector<QColor> m_colors;
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colorSet = false;

    std::vector<Paragraph> m_paragraphs;
    Paragraph m_current;
};

void RtfParser::Parse()
{
    while (!AtEnd() && !m_stop) {
        const char c = m_data.at(m_pos++);
        switch (c) {
        case '{':
            GroupOpen();
            break;
        case '}':
            GroupClose();
            break;
        case '\\':
            if (AtEnd())
                break;
            if (QChar::isLetter(uchar(Peek())) && uchar(Peek()) < 0x80)
                ControlWord();
            else
                ControlSymbol(m_data.at(m_pos++));
            break;
        case '\r':
        case '\n':
            break;
        default:
            Character(uchar(c));
            break;
        }
    }
    FlushBytes();
    if (m_fontOpen)
        EndFontEntry();
}

void RtfParser::GroupOpen()
{
    FlushBytes();
    m_pendingSkip = 0;
    ++m_depth;
    if (m_depth > RtfReadLimits::kMaxDepth || m_skipDepth > 0) {
        ++m_skipDepth;
        return;
    }
    m_stack.push_back(m_stack.back());
    // "{\*" starts a destination that may be ignored when unknown.
    if (m_pos + 1 < m_data.size() && m_data.at(m_pos) == '\\' && m_data.at(m_pos + 1) == '*') {
        m_pos += 2;
        State().destination = Destination::Skip;
    }
}

void RtfParser::GroupClose()
{
    FlushBytes();
    m_pendingSkip = 0;
    if (m_depth == 0)
        return; // a stray brace
    --m_depth;
    if (m_skipDepth > 0) {
        --m_skipDepth;
        return;
    }
    const Destination closing = State().destination;
    if (m_stack.size() > 1)
        m_stack.pop_back();
    if (closing == Destination::FontTable && State().destination != Destination::FontTable && m_fontOpen)
        EndFontEntry();
    else if (closing == Destination::FontTable && State().destination == Destination::FontTable && m_fontOpen)
        EndFontEntry(); // an entry given as its own group
    if (m_depth == 0)
        m_stop = true; // the document's group is closed
}

void RtfParser::Character(unsigned char c)
{
    if (ConsumeSkipped())
        return;
    if (c < 0x20 && c != '\t')
        return;
    if (Skipping())
        return;
    if (State().destination == Destination::ColorTable) {
        if (c == ';')
            EndColorEntry();
        return;
    }
    if (State().destination == Destination::FontTable) {
        if (c == ';') {
            FlushBytes();
            EndFontEntry();
        } else {
            AddByte(c);
        }
        return;
    }
    if (c == '\t')
        AddChar(QChar(u'\t'));
    else
        AddByte(c);
}

bool RtfParser::ConsumeSkipped()
{
    if (m_pendingSkip <= 0)
        return false;
    --m_pendingSkip;
    return true;
}

void RtfParser::ControlSymbol(char c)
{
    if (c == '\'') {
        // Two hex digits of a byte in the current code page.
        int value = 0;
        int digits = 0;
        while (digits < 2 && !AtEnd() && std::isxdigit(uchar(Peek()))) {
            const char h = m_data.at(m_pos++);
            value = value * 16 + (std::isdigit(uchar(h)) ? h - '0' : (std::tolower(uchar(h)) - 'a' + 10));
            ++digits;
        }
        if (digits == 0 || ConsumeSkipped() || Skipping())
            return;
        if (State().destination == Destination::ColorTable)
            return;
        AddByte(uchar(value));
        return;
    }
    FlushBytes();
    if (ConsumeSkipped())
        return;
    if (Skipping())
        return;
    switch (c) {
    case '\\':
    case '{':
    case '}':
        if (State().destination == Destination::FontTable || State().destination == Destination::Text)
            AddByte(uchar(c));
        break;
    case '~':
        AddChar(QChar(0x00A0));
        break;
    case '-':
        AddChar(QChar(0x00AD));
        break;
    case '_':
        AddChar(QChar(0x2011));
        break;
    case '\r':
    case '\n':
        if (State().destination == Destination::Text)
            EndParagraph();
        break;
    case '\t':
        AddChar(QChar(u'\t'));
        break;
    default:
        break; // \* outside a group start, \| \: and the like
    }
}

void RtfParser::ControlWord()
{
    const qsizetype start = m_pos;
    while (!AtEnd() && uchar(Peek()) < 0x80 && QChar::isLetter(uchar(Peek())))
        ++m_pos;
    const QByteArray word = m_data.mid(start, std::min<qsizetype>(m_pos - start, kMaxWordLength));
    bool hasParam = false;
    bool negative = false;
    qint64 param = 0;
    if (!AtEnd() && Peek() == '-' && m_pos + 1 < m_data.size() && std::isdigit(uchar(m_data.at(m_pos + 1)))) {
        negative = true;
        ++m_pos;
    }
    int digits = 0;
    while (!AtEnd() && std::isdigit(uchar(Peek()))) {
        if (digits < 10)
            param = param * 10 + (Peek() - '0');
        ++digits;
        ++m_pos;
        hasParam = true;
    }
    param = std::clamp<qint64>(negative ? -param : param, INT32_MIN, INT32_MAX);
    if (!AtEnd() && Peek() == ' ')
        ++m_pos; // the delimiter belongs to the word
    const int n = int(param);

    if (word == "bin") {
        // Binary data: skipped, never interpreted as text.
        FlushBytes();
        const qsizetype length = std::clamp<qint64>(param, 0, m_data.size() - m_pos);
        m_pos += length;
        return;
    }
    if (word == "u") {
        FlushBytes();
        if (ConsumeSkipped() || Skipping())
            return;
        const char16_t unit = char16_t(n < 0 ? n + 65536 : n);
        if (State().destination == Destination::Text || State().destination == Destination::FontTable)
            AddChar(QChar(unit));
        m_pendingSkip = std::max(0, State().unicodeSkip);
        return;
    }
    FlushBytes();
    if (ConsumeSkipped())
        return;
    if (Skipping())
        return;

    GroupState& s = State();
    CharState& ch = s.chars;
    ParaState& pa = s.para;
    const bool on = !hasParam || n != 0;

    if (IsSkippedDestination(word)) {
        s.destination = Destination::Skip;
        return;
    }
    if (word == "rtf") {
        return;
    }
    if (word == "fonttbl") {
        s.destination = Destination::FontTable;
        return;
    }
    if (word == "colortbl") {
        s.destination = Destination::ColorTable;
        m_colors.clear();
        m_colorSet = false;
        return;
    }
    if (s.destination == Destination::ColorTable) {
        if (word == "red") {
            m_red = std::clamp(n, 0, 255);
            m_colorSet = true;
        } else if (word == "green") {
            m_green = std::clamp(n, 0, 255);
            m_colorSet = true;
        } else if (word == "blue") {
            m_blue = std::clamp(n, 0, 255);
            m_colorSet = true;
        }
        return;
    }
    if (s.destination == Destination::FontTable) {
        if (word == "f") {
            if (m_fontOpen)
                EndFontEntry();
            m_fontNumber = n;
            m_fontEntry = FontEntry{};
            m_fontOpen = true;
        } else if (word == "fcharset") {
            m_fontEntry.charset = n;
        } else {
            static const struct {
                const char* word;
                QFont::StyleHint hint;
            } kFamilies[] = {{"froman", QFont::Serif},     {"fswiss", QFont::SansSerif},
                             {"fmodern", QFont::TypeWriter}, {"fscript", QFont::Cursive},
                             {"fdecor", QFont::Decorative}, {"ftech", QFont::System},
                             {"fbidi", QFont::AnyStyle},    {"fnil", QFont::AnyStyle}};
            for (const auto& f : kFamilies) {
                if (word == f.word) {
                    m_fontEntry.hint = f.hint;
                    m_fontEntry.hasHint = f.hint != QFont::AnyStyle;
                }
            }
        }
        return;
    }

    for (const auto& special : kSpecialChars) {
        if (word == special.word) {
            AddChar(QChar(special.ch));
            return;
        }
    }

    // Document.
    if (word == "ansicpg") {
        if (CodePageCodecName(n))
            m_codePage = n;
    } else if (word == "mac") {
        m_codePage = 10000;
    } else if (word == "pc") {
        m_codePage = 437;
    } else if (word == "pca") {
        m_codePage = 850;
    } else if (word == "deff") {
        m_defaultFont = n;
    } else if (word == "uc") {
        s.unicodeSkip = std::clamp(n, 0, 16);
    }
    // Paragraphs.
    else if (word == "par" || word == "sect" || word == "page") {
        EndParagraph();
    } else if (word == "pard") {
        pa = ParaState{};
    } else if (word == "ql") {
        pa.alignment = Qt::AlignLeft;
    } else if (word == "qc") {
        pa.alignment = Qt::AlignHCenter;
    } else if (word == "qr") {
        pa.alignment = Qt::AlignRight;
    } else if (word == "qj" || word == "qd") {
        pa.alignment = Qt::AlignJustify;
    } else if (word == "li") {
        pa.leftIndent = n;
    } else if (word == "ri") {
        pa.rightIndent = n;
    } else if (word == "fi") {
        pa.firstIndent = n;
    } else if (word == "sb") {
        pa.spaceBefore = n;
    } else if (word == "sa") {
        pa.spaceAfter = n;
    } else if (word == "sl") {
        pa.lineSpacing = n;
    } else if (word == "slmult") {
        pa.lineMultiple = n != 0;
    } else if (word == "tqr") {
        pa.nextTabType = QTextOption::RightTab;
    } else if (word == "tqc") {
        pa.nextTabType = QTextOption::CenterTab;
    } else if (word == "tqdec") {
        pa.nextTabType = QTextOption::DelimiterTab;
    } else if (word == "tx" || word == "tb") {
        if (pa.tabs.size() < 64)
            pa.tabs.push_back(TabStop{n, pa.nextTabType});
        pa.nextTabType = QTextOption::LeftTab;
    }
    // Characters.
    else if (word == "plain") {
        ch = CharState{};
    } else if (word == "f") {
        ch.font = n;
    } else if (word == "fs") {
        if (hasParam && n > 0)
            ch.halfPoints = std::min(n, 3276);
    } else if (word == "b") {
        ch.bold = on;
    } else if (word == "i") {
        ch.italic = on;
    } else if (IsUnderlineWord(word)) {
        ch.underline = on;
    } else if (word == "ulnone") {
        ch.underline = false;
    } else if (word == "strike" || word == "striked") {
        ch.strike = on;
    } else if (word == "cf") {
        ch.foreground = std::max(0, n);
    } else if (word == "highlight" || word == "cb") {
        ch.background = std::max(0, n);
    } else if (word == "super") {
        ch.vertical = on ? 1 : 0;
    } else if (word == "sub") {
        ch.vertical = on ? -1 : 0;
    } else if (word == "nosupersub") {
        ch.vertical = 0;
    }
}

int RtfParser::CurrentCodePage() const
{
    const GroupState& s = State();
    int charset = 1;
    if (s.destination == Destination::FontTable) {
        charset = m_fontEntry.charset;
    } else {
        const int font = s.chars.font < 0 ? m_defaultFont : s.chars.font;
        if (auto it = m_fonts.find(font); it != m_fonts.end())
            charset = it->second.charset;
    }
    const int codePage = CharsetCodePage(charset);
    return codePage ? codePage : m_codePage;
}

void RtfParser::AddByte(unsigned char b)
{
    if (b < 0x80 && m_bytes.isEmpty()) {
        AddChar(QChar(b));
        return;
    }
    m_bytes.append(char(b));
}

void RtfParser::FlushBytes()
{
    if (m_bytes.isEmpty())
        return;
    const QByteArray bytes = std::exchange(m_bytes, QByteArray());
    AddString(DecodeCodePage(bytes, CurrentCodePage()));
}

void RtfParser::AddChar(QChar c)
{
    FlushBytes();
    AddString(QStringView(&c, 1));
}

void RtfParser::AddString(QStringView s)
{
    if (s.isEmpty())
        return;
    GroupState& state = State();
    if (state.destination == Destination::FontTable) {
        if (m_fontEntry.name.size() < 256)
            m_fontEntry.name += s;
        return;
    }
    if (state.destination != Destination::Text)
        return;
    if (m_textLength + s.size() > RtfReadLimits::kMaxText) {
        m_stop = true;
        return;
    }
    m_textLength += s.size();
    if (m_current.runs.empty() || !(m_current.runs.back().chars == state.chars))
        m_current.runs.push_back(Run{state.chars, QString()});
    m_current.runs.back().text += s;
}

void RtfParser::EndParagraph()
{
    if (State().destination != Destination::Text)
        return;
    m_current.para = State().para;
    m_current.mark = State().chars;
    m_paragraphs.push_back(std::move(m_current));
    m_current = Paragraph{};
    if (++m_textLength > RtfReadLimits::kMaxText)
        m_stop = true;
}

void RtfParser::EndFontEntry()
{
    if (!m_fontOpen)
        return;
    FontEntry entry = m_fontEntry;
    entry.name = entry.name.trimmed();
    m_fonts[m_fontNumber] = entry;
    m_fontOpen = false;
    m_fontEntry = FontEntry{};
}

void RtfParser::EndColorEntry()
{
    m_colors.push_back(m_colorSet ? QColor(m_red, m_green, m_blue) : QColor());
    m_red = m_green = m_blue = 0;
    m_colorSet = false;
}

QTextCharFormat RtfParser::CharFormat(const CharState& c) const
{
    QTextCharFormat format;
    const int fontNumber = c.font < 0 ? m_defaultFont : c.font;
    if (auto it = m_fonts.find(fontNumber); it != m_fonts.end() && !it->second.name.isEmpty()) {
        format.setFontFamilies(QStringList{it->second.name});
        if (it->second.hasHint)
            format.setFontStyleHint(it->second.hint);
    }
    format.setFontPointSize(c.halfPoints / 2.0);
    format.setFontWeight(c.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(c.italic);
    format.setFontUnderline(c.underline);
    format.setFontStrikeOut(c.strike);
    if (c.foreground > 0 && c.foreground < int(m_colors.size()) && m_colors[c.foreground].isValid())
        format.setForeground(m_colors[c.foreground]);
    if (c.background > 0 && c.background < int(m_colors.size()) && m_colors[c.background].isValid())
        format.setBackground(m_colors[c.background]);
    if (c.vertical > 0)
        format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (c.vertical < 0)
        format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    return format;
}

QTextBlockFormat RtfParser::BlockFormat(const ParaState& p) const
{
    QTextBlockFormat format;
    format.setAlignment(p.alignment);
    format.setLeftMargin(p.leftIndent / kTwipsPerPixel);
    format.setRightMargin(p.rightIndent / kTwipsPerPixel);
    format.setTextIndent(p.firstIndent / kTwipsPerPixel);
    format.setTopMargin(p.spaceBefore / kTwipsPerPixel);
    format.setBottomMargin(p.spaceAfter / kTwipsPerPixel);
    if (p.lineSpacing != 0) {
        if (p.lineMultiple)
            format.setLineHeight(std::abs(p.lineSpacing) * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
        else if (p.lineSpacing > 0)
            format.setLineHeight(p.lineSpacing / kTwipsPerPixel, QTextBlockFormat::MinimumHeight);
        else
            format.setLineHeight(-p.lineSpacing / kTwipsPerPixel, QTextBlockFormat::FixedHeight);
    }
    if (!p.tabs.empty()) {
        QList<QTextOption::Tab> tabs;
        for (const TabStop& t : p.tabs)
            tabs.append(QTextOption::Tab(t.twips / kTwipsPerPixel, t.type,
                                         t.type == QTextOption::DelimiterTab ? QChar(u'.') : QChar()));
        format.setTabPositions(tabs);
    }
    return format;
}

void RtfParser::Build(QTextDocument& document) const
{
    std::vector<const Paragraph*> paragraphs;
    for (const Paragraph& p : m_paragraphs)
        paragraphs.push_back(&p);
    // The last \par closes the last paragraph; text after it makes one more.
    Paragraph tail = m_current;
    tail.para = State().para;
    tail.mark = State().chars;
    if (!tail.runs.empty() || paragraphs.empty())
        paragraphs.push_back(&tail);

    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    document.clear();
    QTextCursor cursor(&document);
    bool first = true;
    for (const Paragraph* p : paragraphs) {
        const QTextBlockFormat block = BlockFormat(p->para);
        const QTextCharFormat mark = CharFormat(p->mark);
        if (first) {
            cursor.setBlockFormat(block);
            cursor.setBlockCharFormat(mark);
            first = false;
        } else {
            cursor.insertBlock(block, mark);
        }
        for (const Run& run : p->runs) {
            QString text = run.text;
            // Paragraph separators inside a run would split the block.
            text.replace(QChar::ParagraphSeparator, QChar::LineSeparator);
            cursor.insertText(text, CharFormat(run.chars));
        }
    }
    document.setUndoRedoEnabled(undo);
}

} // namespace

bool IsRtf(const QByteArray& data)
{
    qsizetype i = 0;
    while (i < data.size() && (data.at(i) == ' ' || data.at(i) == '\r' || data.at(i) == '\n' || data.at(i) == '\t'))
        ++i;
    return data.mid(i, 5) == "{\\rtf";
}

bool ReadRtf(const QByteArray& rtf, QTextDocument& document)
{
    if (!IsRtf(rtf)) {
        document.clear();
        return false;
    }
    RtfParser parser(rtf.mid(rtf.indexOf('{')));
    parser.Parse();
    parser.Build(document);
    return true;
}

QString DecodePlainText(const QByteArray& bytes, int codePage)
{
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        return decoder.decode(bytes.mid(2));
    }
    QByteArray body = bytes;
    if (body.startsWith("\xEF\xBB\xBF"))
        body = body.mid(3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(body);
    if (!utf8.hasError())
        return text;
    return DecodeCodePage(body, codePage);
}

void ReadPlainText(const QString& text, QTextDocument& document)
{
    QString normal = text;
    normal.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normal.replace(QChar(u'\r'), QChar(u'\n'));
    normal.replace(QChar(u'\v'), QChar::LineSeparator);
    normal.replace(QChar::ParagraphSeparator, QChar(u'\n'));
    normal.remove(QChar(u'\0'));
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    document.setPlainText(normal);
    document.setUndoRedoEnabled(undo);
}

} // namespace KXPlatform
