/*
 * Turns RTF or plain text into the content of a QTextDocument. ReadRtf checks the signature, then
 * uses RtfParser in two steps: Parse walks the bytes once and collects fonts, colours, lists and
 * paragraphs made of runs, and Build writes the paragraphs into the document. Formatting lives in
 * a stack of group states, copied when a brace opens and dropped when it closes, and the
 * destination in the top state decides where characters go. Undecoded bytes wait in m_bytes and
 * have to be flushed before the font, group or destination they belong to changes.
 */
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
// Longer words are cut to this length but read past whole, so their tail does not end up in the
// text.
constexpr int kMaxWordLength = 32;

// Bounds both the cell edges kept for a row and the tabs that can wait for text.
constexpr int kMaxCells = 64;
constexpr int kListLevels = 9;
constexpr int kMaxListNumber = 32767; // as far as word processors count

// Where the characters of the open group go. Text builds runs, FontTable collects a font name,
// LevelText and LevelNumbers fill the current list level. In ColorTable only the semicolon counts,
// and the others take no characters.
enum class Destination {
    Text,
    Skip,
    FontTable,
    ColorTable,
    ListTable,
    ListOverrideTable,
    LevelText,
    LevelNumbers,
};

// Which characters the text after \loch, \hich or \dbch is.
enum class CharKind { Low, High, Double };

// Character properties that apply to one kind of character only (\af, \afs,
// \ab, \ai after \hich or \dbch); unset members leave the regular ones.
struct AssociatedProps {
    int font = -1;
    int halfPoints = 0;
    int bold = -1;
    int italic = -1;
    friend bool operator==(const AssociatedProps&, const AssociatedProps&) = default;
};

// The character formatting in force in a group. The default comparison lets AddString extend the
// last run while nothing has changed.
struct CharState {
    int font = -1; // -1: the default font (\deff)
    // 24 half-points, that is 12 points.
    int halfPoints = int(kDefaultPointSize * 2);
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int foreground = 0; // colour table index; 0 is "auto"
    int background = 0; // \highlight, \cb
    int shading = 0;    // \chcbpat, shown where there is no highlight
    int vertical = 0;   // 1 superscript, -1 subscript
    int raise = 0;      // \upN (positive) or \dnN (negative), half-points
    CharKind kind = CharKind::Low;
    AssociatedProps high;
    AssociatedProps wide;
    friend bool operator==(const CharState&, const CharState&) = default;
};

struct TabStop {
    int twips = 0;
    QTextOption::TabType type = QTextOption::LeftTab;
};

// Paragraph formatting in force, with lengths in twips. EndParagraph copies it, so a word given
// late in a paragraph still applies to the whole of it.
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
    // The type the next tab stop takes; it goes back to left after each stop.
    QTextOption::TabType nextTabType = QTextOption::LeftTab;
    bool inTable = false;
    int list = 0;  // \lsN: the list override; 0 none
    int level = 0; // \ilvlN
};

// What an opening brace saves and a closing one restores. Tables, lists, counters and pending
// cells are members of the parser instead, because they outlive the group that sets them.
struct GroupState {
    CharState chars;
    ParaState para;
    Destination destination = Destination::Text;
    int unicodeSkip = 1;
    bool label = false; // inside \listtext or \pntext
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

// A finished paragraph, or the one being filled. EndParagraph sets its properties and mark; the
// label members carry what CloseLabel found over to AddLabel.
struct Paragraph {
    ParaState para;
    CharState mark;
    std::vector<Run> runs;
    bool labelWritten = false; // a \listtext or \pntext with text of its own
    bool labelEmpty = false;   // one that holds no text but white space
    size_t labelRun = 0;       // where the label goes
    CharState labelChars;
};

// One level of a list table entry.
struct ListLevel {
    int format = 0; // \levelnfc
    int start = 1;
    int follow = 0; // 0 tab, 1 space, 2 nothing
    int font = -1;
    QString text;    // \leveltext: a length, then text and level placeholders
    QString numbers; // \levelnumbers: 1-based offsets of the placeholders
};

struct ListDefinition {
    int id = 0;
    std::vector<ListLevel> levels;
};

// The counters of one \ls number. A level that is not started takes its start value next, and an
// item at a level clears the started marks below it.
struct ListCounter {
    int value[kListLevels] = {};
    bool started[kListLevels] = {};
};

// Destinations whose content is not text of the document.
constexpr const char* kSkippedDestinations[] = {
    "info",      "stylesheet", "pict",       "header",      "headerl",     "headerr",   "headerf",
    "footer",    "footerl",    "footerr",    "footerf",     "footnote",    "annotation", "object",
    "fldinst",   "filetbl",    "listname",   "revtbl",      "rsidtbl",     "generator",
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

// Destinations read here that producers may mark ignorable with "\*"; any
// other "{\*\word" group is skipped whole.
constexpr const char* kStarredDestinations[] = {
    "fldrslt", "fonttbl", "colortbl", "listtable", "listoverridetable", "listtext", "pntext",
};

bool IsStarredDestination(const QByteArray& word)
{
    return std::any_of(std::begin(kStarredDestinations), std::end(kStarredDestinations),
                       [&](const char* name) { return word == name; });
}

// The kind of a character for \hich and \dbch properties: ideographs, kana,
// Hangul and full-width forms are double-byte text.
CharKind KindOf(char16_t c)
{
    if (c < 0x80)
        return CharKind::Low;
    // Surrogate halves are among these ranges, so both halves of a pair have the same kind and
    // AddString does not split them.
    if ((c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
        (c >= 0xD800 && c <= 0xDFFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
        (c >= 0xFF00 && c <= 0xFFEF))
        return CharKind::Double;
    return CharKind::High;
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

// Words that stand for one character. \line maps to the line separator, so it breaks the line
// without ending the paragraph.
constexpr SpecialChar kSpecialChars[] = {
    {"emdash", 0x2014}, {"endash", 0x2013},    {"emspace", 0x2003},   {"enspace", 0x2002},
    {"qmspace", 0x2005}, {"bullet", 0x2022},   {"lquote", 0x2018},    {"rquote", 0x2019},
    {"ldblquote", 0x201C}, {"rdblquote", 0x201D}, {"zwj", 0x200D},   {"zwnj", 0x200C},
    {"ltrmark", 0x200E}, {"rtlmark", 0x200F},  {"line", 0x2028},      {"tab", u'\t'},
};

// One instance reads one input: Parse first, then Build. The stack is never empty, because its
// first state lies below the outermost group and GroupClose leaves it in place.
class RtfParser {
public:
    // Input beyond kMaxInput is cut off, and Parse copes with groups left open by the cut.
    RtfParser(const QByteArray& data) : m_data(data.left(RtfReadLimits::kMaxInput)) {}

    void Parse();
    void Build(QTextDocument& document) const;

private:
    // Input.
    bool AtEnd() const { return m_pos >= m_data.size(); }
    // The caller must have checked AtEnd first.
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

    bool ResolveStar(const QByteArray& word);

    // Structure.
    void EndParagraph(bool row = false);
    void EndFontEntry();
    void EndColorEntry();
    bool ListWord(const QByteArray& word, int n, bool hasParam);
    ListLevel* CurrentLevel();
    const ListDefinition* ListOf(int list) const;
    const ListLevel* LevelOf(const ParaState& para) const;
    void OpenLabel();
    void CloseLabel(const CharState& chars);
    void AddLabel(Paragraph& paragraph);
    QString NumberText(int list, int level);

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
    // Set when the outermost group closes or the text limit is reached; the loop in Parse then
    // ends at its next test.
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
    // The paragraph being filled, moved to m_paragraphs when it ends.
    Paragraph m_current;

    // Tables: the cell boundaries of the row and the cells ended since the
    // last text.
    std::vector<int> m_cellRight;
    int m_pendingCells = 0;

    int m_footnotes = 0; // footnotes met so far, for \chftn

    bool m_star = false; // "{\*" read; the next word says whether to skip
    // Lists.
    std::vector<ListDefinition> m_lists;
    std::map<int, int> m_overrides; // \ls number -> list id
    // The \listid of the override being read, waiting for its \ls.
    int m_overrideList = 0;
    // Keyed by \ls number and not by list id, so two overrides of one list count apart.
    std::map<int, ListCounter> m_counters;
    size_t m_labelRuns = 0; // runs and text of the paragraph when the label opened
    qsizetype m_labelTail = 0;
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
            // The ASCII test is needed because QChar::isLetter also accepts Latin-1 letters such
            // as 0xE9, which cannot be part of a control word.
            if (QChar::isLetter(uchar(Peek())) && uchar(Peek()) < 0x80)
                ControlWord();
            else
                ControlSymbol(m_data.at(m_pos++));
            break;
        // Raw line breaks only lay out the RTF source. They are dropped before Character sees
        // them, so they do not use up a fallback character either.
        case '\r':
        case '\n':
            break;
        default:
            Character(uchar(c));
            break;
        }
    }
    // Input that ends early can leave bytes and a font entry open. The bytes go first, since they
    // may be the end of that font's name.
    FlushBytes();
    if (m_fontOpen)
        EndFontEntry();
}

void RtfParser::GroupOpen()
{
    // The waiting bytes belong to the outer group, so they are decoded before its state is copied.
    FlushBytes();
    m_pendingSkip = 0;
    ResolveStar(QByteArray());
    ++m_depth;
    // Past the depth limit no state is pushed and the braces are only counted, so that closing
    // ones are matched correctly. With a limit of N, opening N + 2 groups leaves m_depth at N + 2,
    // m_skipDepth at 2 and N states above the first.
    if (m_depth > RtfReadLimits::kMaxDepth || m_skipDepth > 0) {
        ++m_skipDepth;
        return;
    }
    m_stack.push_back(m_stack.back());
    m_stack.back().label = false;
    // "{\*" starts a destination that is skipped when unknown.
    if (m_pos + 1 < m_data.size() && m_data.at(m_pos) == '\\' && m_data.at(m_pos + 1) == '*') {
        m_pos += 2;
        m_star = true;
    }
}

// Settles a pending "{\*" with the next thing read. A word from the starred list, such as
// \listtext, is read on as usual; another word, or an empty one for a brace, symbol or character,
// turns the group to Skip. The result is true only in that second case.
bool RtfParser::ResolveStar(const QByteArray& word)
{
    if (!m_star)
        return false;
    m_star = false;
    if (!word.isEmpty() && IsStarredDestination(word))
        return false;
    State().destination = Destination::Skip;
    return true;
}

void RtfParser::GroupClose()
{
    // Decoded while the closing group is still on top, because its font picks the code page and
    // its destination receives the text.
    FlushBytes();
    m_pendingSkip = 0;
    ResolveStar(QByteArray());
    if (m_depth == 0)
        return; // a stray brace
    --m_depth;
    if (m_skipDepth > 0) {
        --m_skipDepth;
        return;
    }
    // Taken before the pop, so that the tests below can compare the group that closed with the one
    // it returns to.
    const Destination closing = State().destination;
    const bool label = State().label;
    const CharState labelChars = State().chars;
    if (m_stack.size() > 1)
        m_stack.pop_back();
    // An entry whose name lacked its semicolon is still open here and is stored now.
    if (closing == Destination::FontTable && State().destination != Destination::FontTable && m_fontOpen)
        EndFontEntry();
    else if (closing == Destination::FontTable && State().destination == Destination::FontTable && m_fontOpen)
        EndFontEntry(); // an entry given as its own group
    if (label && !State().label)
        CloseLabel(labelChars);
    if (m_depth == 0)
        m_stop = true; // the document's group is closed
}

void RtfParser::Character(unsigned char c)
{
    if (c >= 0x20)
        ResolveStar(QByteArray());
    // Tested before the control-byte and destination checks, so that a fallback character is used
    // up whatever it is and wherever it stands.
    if (ConsumeSkipped())
        return;
    if (c < 0x20 && c != '\t')
        return;
    if (Skipping())
        return;
    // Red, green and blue arrive as control words, so of the characters only the semicolon that
    // ends an entry matters.
    if (State().destination == Destination::ColorTable) {
        if (c == ';')
            EndColorEntry();
        return;
    }
    if (State().destination == Destination::FontTable) {
        if (c == ';') {
            // The name has to be complete before EndFontEntry stores and resets the entry, and the
            // entry's charset is still needed to decode it.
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
    ResolveStar(QByteArray());
    if (c == '\'') {
        // Two hex digits of a byte in the current code page.
        int value = 0;
        int digits = 0;
        // \'e9 gives 14 * 16 + 9 = 233. Nothing is flushed on this path, so the bytes of \'d6\'d0
        // stay together and are decoded as one double-byte character in code page 936.
        while (digits < 2 && !AtEnd() && std::isxdigit(uchar(Peek()))) {
            const char h = m_data.at(m_pos++);
            value = value * 16 + (std::isdigit(uchar(h)) ? h - '0' : (std::tolower(uchar(h)) - 'a' + 10));
            ++digits;
        }
        // Without any digit the symbol is ignored and uses up no fallback; otherwise the whole
        // \'hh counts as one fallback character.
        if (digits == 0 || ConsumeSkipped() || Skipping())
            return;
        if (State().destination == Destination::ColorTable || State().destination == Destination::ListTable ||
            State().destination == Destination::ListOverrideTable)
            return;
        AddByte(uchar(value));
        return;
    }
    // Any other symbol ends a row of \'hh bytes, so the collected ones go in ahead of it.
    FlushBytes();
    if (ConsumeSkipped())
        return;
    if (Skipping())
        return;
    switch (c) {
    case '\\':
    case '{':
    case '}':
        if (State().destination == Destination::FontTable || State().destination == Destination::Text ||
            State().destination == Destination::LevelText)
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
        if (State().destination == Destination::Text && State().para.inTable)
            AddChar(QChar::LineSeparator); // a paragraph inside a cell
        else if (State().destination == Destination::Text)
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
    // A minus belongs to the number only when a digit follows; otherwise it stays in the input as
    // text.
    if (!AtEnd() && Peek() == '-' && m_pos + 1 < m_data.size() && std::isdigit(uchar(m_data.at(m_pos + 1)))) {
        negative = true;
        ++m_pos;
    }
    int digits = 0;
    while (!AtEnd() && std::isdigit(uchar(Peek()))) {
        // At most ten digits are added up, so the sum stays within 9999999999 and fits in 64 bits
        // until the clamp brings it into int range. Further digits are read past.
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
    if (m_skipDepth == 0)
        ResolveStar(word);

    if (word == "bin") {
        // Binary data: skipped, never interpreted as text.
        FlushBytes();
        // The data may hold braces and backslashes, so it is jumped over inside skipped groups as
        // well. A length beyond the input is cut to what is left, a negative one to 0.
        const qsizetype length = std::clamp<qint64>(param, 0, m_data.size() - m_pos);
        m_pos += length;
        return;
    }
    if (word == "u") {
        FlushBytes();
        if (ConsumeSkipped() || Skipping())
            return;
        const char16_t unit = char16_t(n < 0 ? n + 65536 : n);
        if (State().destination == Destination::Text || State().destination == Destination::FontTable ||
            State().destination == Destination::LevelText)
            AddChar(QChar(unit));
        m_pendingSkip = std::max(0, State().unicodeSkip);
        return;
    }
    // Decoded before the word acts, since \f, \hich or a new destination would change the code
    // page or the target of bytes already read.
    FlushBytes();
    // A whole control word with its parameter counts as one fallback character.
    if (ConsumeSkipped())
        return;
    if (Skipping())
        return;

    GroupState& s = State();
    CharState& ch = s.chars;
    ParaState& pa = s.para;
    // \b and \b1 turn a property on, \b0 turns it off.
    const bool on = !hasParam || n != 0;

    // Tested ahead of the list, colour and font tables, so a group such as \listname or \falt
    // inside a table is kept out of it too.
    if (IsSkippedDestination(word)) {
        if (word == "footnote")
            ++m_footnotes;
        s.destination = Destination::Skip;
        return;
    }
    // Inside the list tables ListWord uses up whatever word comes, so \li or \f there does not
    // reach the formatting below.
    if (ListWord(word, n, hasParam))
        return;
    if (word == "rtf") {
        return;
    }
    if (word == "fonttbl") {
        s.destination = Destination::FontTable;
        return;
    }
    if (word == "colortbl") {
        s.destination = Destination::ColorTable;
        // Indexes count from the start of this table, so the entries of an earlier one have to go.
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
            // The next font number also ends an entry that had no semicolon.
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
        // A page that CodePageCodecName has no name for is ignored, and the code page set before
        // stays in force.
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
        // Part of the group state, so a count set in an inner group ends with that group.
        s.unicodeSkip = std::clamp(n, 0, 16);
    }
    // Paragraphs.
    else if (word == "par" && pa.inTable) {
        // Tested before the general \par below: a row is a single block, so the paragraphs in its
        // cells can only be lines of it.
        AddChar(QChar::LineSeparator); // a paragraph inside a cell
    } else if (word == "par" || word == "sect" || word == "page") {
        EndParagraph();
    } else if (word == "pard") {
        // Clears the table mark, list and tab stops as well, so \intbl and \ls have to be given
        // again after it.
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
        // Stops beyond 64 are dropped, but they still use up the pending type.
        if (pa.tabs.size() < 64)
            pa.tabs.push_back(TabStop{n, pa.nextTabType});
        pa.nextTabType = QTextOption::LeftTab;
    }
    // Tables: a paragraph per row, cells apart by tabs at their boundaries.
    else if (word == "intbl") {
        pa.inTable = true;
    } else if (word == "itap") {
        pa.inTable = n > 0;
    } else if (word == "trowd") {
        // The edges last until the next \trowd, so a row without its own definition reuses those
        // of the row before.
        m_cellRight.clear();
    } else if (word == "cellx") {
        // Only growing edges are kept, which leaves the tab positions made from them in ascending
        // order.
        if (int(m_cellRight.size()) < kMaxCells && (m_cellRight.empty() || n > m_cellRight.back()))
            m_cellRight.push_back(n);
    } else if (word == "cell" || word == "nestcell") {
        // Ending a cell only counts it; the tabs are written when more text comes. A\cell\cell
        // C\cell\row becomes A, two tabs and C, and the last \cell leaves no tab behind.
        if (s.destination == Destination::Text)
            m_pendingCells = std::min(m_pendingCells + 1, kMaxCells);
    } else if (word == "row") {
        EndParagraph(true);
    } else if (word == "nestrow") {
        // A nested row becomes a line of the outer cell, and its trailing cells leave no tabs.
        m_pendingCells = 0;
        AddChar(QChar::LineSeparator);
    }
    // Lists.
    else if (word == "ls") {
        pa.list = std::max(0, n);
    } else if (word == "ilvl") {
        pa.level = std::clamp(n, 0, kListLevels - 1);
    } else if (word == "listtext" || word == "pntext") {
        // A second label word in the same group must not move the starting point that OpenLabel
        // noted.
        if (s.destination == Destination::Text && !s.label) {
            s.label = true;
            OpenLabel();
        }
    } else if (word == "chftn") {
        // The count goes up when a \footnote group is met, so the mark ahead of the first one
        // prints 0 + 1 = 1.
        AddString(QString::number(m_footnotes + 1));
    }
    // Characters.
    else if (word == "plain") {
        ch = CharState{};
    } else if (word == "f") {
        ch.font = n;
        // The font also goes into the current kind's own set; otherwise an earlier \af for that
        // kind would win over it in Resolve.
        if (ch.kind == CharKind::High)
            ch.high.font = n;
        else if (ch.kind == CharKind::Double)
            ch.wide.font = n;
    } else if (word == "loch") {
        ch.kind = CharKind::Low;
    } else if (word == "hich") {
        ch.kind = CharKind::High;
    } else if (word == "dbch") {
        ch.kind = CharKind::Double;
    } else if (word == "af" || word == "afs" || word == "ab" || word == "ai") {
        // After \loch (or none) these belong to right-to-left text, which is not shaped apart here.
        if (AssociatedProps* a = ch.kind == CharKind::High ? &ch.high
                                 : ch.kind == CharKind::Double ? &ch.wide
                                                               : nullptr) {
            if (word == "af")
                a->font = n;
            else if (word == "afs" && hasParam && n > 0)
                a->halfPoints = std::min(n, 3276);
            else if (word == "ab")
                a->bold = on ? 1 : 0;
            else if (word == "ai")
                a->italic = on ? 1 : 0;
        }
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
    } else if (word == "chcbpat") {
        ch.shading = std::max(0, n);
    } else if (word == "up") {
        ch.raise = std::clamp(hasParam ? n : 6, -3276, 3276);
    } else if (word == "dn") {
        ch.raise = -std::clamp(hasParam ? n : 6, -3276, 3276);
    } else if (word == "super") {
        ch.vertical = on ? 1 : 0;
    } else if (word == "sub") {
        ch.vertical = on ? -1 : 0;
    } else if (word == "nosupersub") {
        ch.vertical = 0;
    }
}

// Goes from font number to charset to code page. A font missing from the table leaves charset 1,
// and a charset for which CharsetCodePage gives 0 falls back to the document's own page.
int RtfParser::CurrentCodePage() const
{
    const GroupState& s = State();
    int charset = 1;
    if (s.destination == Destination::FontTable) {
        // A font's name is decoded by the charset of its own entry, so \fcharset has to come
        // before the name.
        charset = m_fontEntry.charset;
    } else {
        int font = s.chars.font < 0 ? m_defaultFont : s.chars.font;
        // Bytes after \dbch or \hich are in the code page of that kind's font.
        if (s.chars.kind == CharKind::Double && s.chars.wide.font >= 0)
            font = s.chars.wide.font;
        else if (s.chars.kind == CharKind::High && s.chars.high.font >= 0)
            font = s.chars.high.font;
        if (auto it = m_fonts.find(font); it != m_fonts.end())
            charset = it->second.charset;
    }
    const int codePage = CharsetCodePage(charset);
    return codePage ? codePage : m_codePage;
}

void RtfParser::AddByte(unsigned char b)
{
    // An ASCII byte goes straight in only when nothing waits. After a waiting byte it may be the
    // second half of a double-byte character: in code page 936, 0x81 0x40 is one character and not
    // a byte followed by an at sign.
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
    // Keeps the order of the text: bytes read before this character are decoded and added first.
    FlushBytes();
    AddString(QStringView(&c, 1));
}

// The properties one kind of character shows: the regular ones, with what
// \hich or \dbch gave for that kind in their place.
CharState Resolve(const CharState& chars, CharKind kind)
{
    CharState r = chars;
    const AssociatedProps* a = kind == CharKind::High ? &chars.high : (kind == CharKind::Double ? &chars.wide : nullptr);
    if (a) {
        if (a->font >= 0)
            r.font = a->font;
        if (a->halfPoints > 0)
            r.halfPoints = a->halfPoints;
        if (a->bold >= 0)
            r.bold = a->bold != 0;
        if (a->italic >= 0)
            r.italic = a->italic != 0;
    }
    // The kind and both associated sets are reset, so that two runs that look alike compare equal
    // and are joined by AddString.
    r.kind = CharKind::Low;
    r.high = AssociatedProps{};
    r.wide = AssociatedProps{};
    return r;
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
    if (state.destination == Destination::LevelText || state.destination == Destination::LevelNumbers) {
        if (ListLevel* level = CurrentLevel()) {
            QString& target = state.destination == Destination::LevelText ? level->text : level->numbers;
            if (target.size() < 256)
                target += s;
        }
        return;
    }
    if (state.destination != Destination::Text)
        return;
    // Pending tabs count as text. A piece that would pass the limit is dropped whole and parsing
    // stops, so Build works with what was read before it.
    if (m_textLength + s.size() + m_pendingCells > RtfReadLimits::kMaxText) {
        m_stop = true;
        return;
    }
    m_textLength += s.size() + m_pendingCells;
    auto append = [this](const CharState& chars, QStringView text) {
        if (m_current.runs.empty() || !(m_current.runs.back().chars == chars))
            m_current.runs.push_back(Run{chars, QString()});
        m_current.runs.back().text += text;
    };
    // The cells ended since the last text, one tab each.
    if (m_pendingCells > 0)
        append(Resolve(state.chars, CharKind::Low), QString(std::exchange(m_pendingCells, 0), QChar(u'\t')));
    qsizetype from = 0;
    // Splits the text wherever the kind changes, because \hich and \dbch may give each kind its
    // own font. Letters followed by ideographs make two runs if the resolved formats differ, and
    // one run if they are the same.
    while (from < s.size()) {
        const CharKind kind = KindOf(s.at(from).unicode());
        qsizetype to = from + 1;
        while (to < s.size() && KindOf(s.at(to).unicode()) == kind)
            ++to;
        append(Resolve(state.chars, kind), s.mid(from, to - from));
        from = to;
    }
}

void RtfParser::EndParagraph(bool row)
{
    if (State().destination != Destination::Text)
        return;
    m_pendingCells = 0;
    m_current.para = State().para;
    m_current.mark = Resolve(State().chars, CharKind::Low);
    // Edges at 1000, 2000 and 3000 give tabs at 1000 and 2000; the last edge is only the right
    // side of the row. Tab stops set by \tx take precedence.
    if (row && m_current.para.tabs.empty()) {
        // Each cell after the first starts at the right boundary of the one before.
        for (size_t i = 0; i + 1 < m_cellRight.size(); ++i)
            m_current.para.tabs.push_back(TabStop{m_cellRight[i], QTextOption::LeftTab});
    }
    // Has to come after the properties and the mark are set, since AddLabel reads both.
    if (m_current.para.list > 0)
        AddLabel(m_current);
    m_paragraphs.push_back(std::move(m_current));
    // A moved-from paragraph keeps its label flags and has unspecified runs, so the next one
    // starts from a new object.
    m_current = Paragraph{};
    // Each paragraph counts as one character, so a long row of empty \par words also meets the
    // limit.
    if (++m_textLength > RtfReadLimits::kMaxText)
        m_stop = true;
}

// Notes where the label begins. The number of runs is not enough, because label text in the same
// format is joined to the last run; its length is kept as well.
void RtfParser::OpenLabel()
{
    FlushBytes();
    m_labelRuns = m_current.runs.size();
    m_labelTail = m_current.runs.empty() ? 0 : m_current.runs.back().text.size();
    m_current.labelRun = m_labelRuns;
}

void RtfParser::CloseLabel(const CharState& chars)
{
    std::vector<Run>& runs = m_current.runs;
    // A paragraph that ended inside the label took its runs along, so the noted position no longer
    // fits.
    if (m_labelRuns > runs.size())
        return;
    QString written;
    // Starts at the run that was last when the label opened and takes only what was added to it.
    // With one run "ab", m_labelRuns is 1 and m_labelTail 2; a blank from the label makes it "ab
    // ", of which mid(2) gives just the blank.
    for (size_t i = m_labelRuns == 0 ? 0 : m_labelRuns - 1; i < runs.size(); ++i)
        written += i + 1 == m_labelRuns ? runs[i].text.mid(m_labelTail) : runs[i].text;
    for (QChar c : written) {
        if (c != u' ' && c != u'\t' && c != QChar(0x00A0)) {
            m_current.labelWritten = true;
            return;
        }
    }
    // Only white space: the list table gives the label at the paragraph's end.
    runs.resize(m_labelRuns);
    // The run before the label may have grown, so it is cut back to its old length.
    if (m_labelRuns > 0)
        runs.back().text.truncate(m_labelTail);
    m_current.labelEmpty = true;
    m_current.labelChars = chars;
}

void RtfParser::AddLabel(Paragraph& paragraph)
{
    // Every item counts, so that a later empty label gets the right number.
    const QString number = NumberText(paragraph.para.list, paragraph.para.level);
    if (paragraph.labelWritten || number.isEmpty())
        return;
    // An emptied label lends the number its format; without one the first run does, and in an
    // empty paragraph the mark.
    CharState chars = paragraph.labelEmpty ? Resolve(paragraph.labelChars, CharKind::Low)
                                           : (paragraph.runs.empty() ? paragraph.mark : paragraph.runs.front().chars);
    if (const ListLevel* level = LevelOf(paragraph.para); level && level->font >= 0)
        chars.font = level->font;
    // A superscript, raised or underlined first word must not pass that on to the number.
    chars.vertical = 0;
    chars.raise = 0;
    chars.underline = false;
    // labelRun stays 0 when no label group was met, which puts the number in front of all runs.
    const size_t at = std::min(paragraph.labelRun, paragraph.runs.size());
    paragraph.runs.insert(paragraph.runs.begin() + qsizetype(at), Run{chars, number});
}

// Reads the list tables and returns true when the word is used up. \list and \listlevel add
// entries, and the other words apply to the entry added last, so the order in the input decides
// what belongs together.
bool RtfParser::ListWord(const QByteArray& word, int n, bool hasParam)
{
    GroupState& s = State();
    if (word == "listtable") {
        s.destination = Destination::ListTable;
        return true;
    }
    if (word == "listoverridetable") {
        s.destination = Destination::ListOverrideTable;
        return true;
    }
    if (s.destination == Destination::ListOverrideTable) {
        // Clears the id, so that an override without \listid does not take over the one before.
        // Each \ls then maps its number to the id read so far; past 4096 numbers, only known ones
        // can be changed.
        if (word == "listoverride")
            m_overrideList = 0;
        else if (word == "listid")
            m_overrideList = n;
        else if (word == "ls" && (m_overrides.size() < 4096 || m_overrides.count(n)))
            m_overrides[n] = m_overrideList;
        return true;
    }
    if (s.destination != Destination::ListTable && s.destination != Destination::LevelText &&
        s.destination != Destination::LevelNumbers)
        return false;
    // Null before the first \listlevel; the words that need a level then do nothing.
    ListLevel* level = CurrentLevel();
    if (word == "list") {
        if (m_lists.size() < 1024)
            m_lists.emplace_back();
    } else if (word == "listlevel") {
        if (!m_lists.empty() && m_lists.back().levels.size() < size_t(kListLevels))
            m_lists.back().levels.emplace_back();
    } else if (word == "listid") {
        if (!m_lists.empty())
            m_lists.back().id = n;
    } else if (word == "leveltext") {
        s.destination = Destination::LevelText;
    } else if (word == "levelnumbers") {
        s.destination = Destination::LevelNumbers;
    } else if (level && (word == "levelnfc" || word == "levelnfcn")) {
        level->format = n;
    } else if (level && word == "levelstartat") {
        level->start = hasParam ? std::clamp(n, 0, kMaxListNumber) : 1;
    } else if (level && word == "levelfollow") {
        level->follow = n;
    } else if (level && word == "f") {
        level->font = n;
        s.chars.font = n; // the code page of the level's text
    }
    return true;
}

// The level added last to the list added last. The pointer holds only until another list or level
// is added, since the vectors may then move their elements.
ListLevel* RtfParser::CurrentLevel()
{
    if (m_lists.empty() || m_lists.back().levels.empty())
        return nullptr;
    return &m_lists.back().levels.back();
}

// Goes from the \ls number through the override to a list id, then to the first definition with
// that id. Null when either step finds nothing.
const ListDefinition* RtfParser::ListOf(int list) const
{
    const auto override = m_overrides.find(list);
    if (override == m_overrides.end())
        return nullptr;
    for (const ListDefinition& definition : m_lists) {
        if (definition.id == override->second)
            return &definition;
    }
    return nullptr;
}

// Null also when the list defines fewer levels than the paragraph asks for.
const ListLevel* RtfParser::LevelOf(const ParaState& para) const
{
    const ListDefinition* list = ListOf(para.list);
    return list && para.level < int(list->levels.size()) ? &list->levels[size_t(para.level)] : nullptr;
}

// Subtracts the largest value that fits until nothing is left. Pairs such as 900 and 4 in the
// descending table avoid four equal letters: 1994 gives m, cm, xc and iv.
QString RomanNumber(int value, bool upper)
{
    static const struct {
        int value;
        const char* text;
    } kDigits[] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
                   {40, "xl"},  {10, "x"},   {9, "ix"},  {5, "v"},    {4, "iv"},  {1, "i"}};
    QString out;
    for (const auto& d : kDigits) {
        for (; value >= d.value; value -= d.value)
            out += QLatin1String(d.text);
    }
    return upper ? out.toUpper() : out;
}

// Writes each digit with its unit, from ten thousands down, for values from 1 to 99999. 15 gives
// 十五, and 115 gives 一百一十五.
QString ChineseNumber(int value)
{
    static const char16_t kDigits[] = u"零一二三四五六七八九";
    static const char16_t kUnits[] = u"万千百十";
    QString out;
    bool zero = false;
    const int units[] = {10000, 1000, 100, 10, 1};
    for (int i = 0; i < 5; ++i) {
        const int digit = value / units[i] % 10;
        if (digit == 0) {
            // A zero is remembered and written only before a later digit, so several in a row give
            // one 零 and trailing ones none: 10005 is 一万零五, 2000 is 二千.
            zero = zero || !out.isEmpty();
            continue;
        }
        if (zero)
            out += QChar(kDigits[0]);
        zero = false;
        if (!(units[i] == 10 && digit == 1 && out.isEmpty())) // 10 to 19 are written without the "one"
            out += QChar(kDigits[digit]);
        if (i < 4)
            out += QChar(kUnits[i]);
    }
    return out;
}

// A list number in a level's number format (\levelnfc).
QString FormatListNumber(int value, int format)
{
    switch (format) {
    case 1:
    case 2:
        // Values outside 1 to 3999 leave the switch and are written in plain digits.
        if (value > 0 && value < 4000)
            return RomanNumber(value, format == 1);
        break;
    case 3:
    case 4:
        // The letter repeats once more with each round of 26: for 27 the count is 26 / 26 + 1 = 2
        // and the letter 26 % 26 = 0, so AA. The limit of 1664 keeps a label to 64 letters.
        if (value > 0 && value <= 26 * 64)
            return QString((value - 1) / 26 + 1, QChar(char16_t((format == 3 ? u'A' : u'a') + (value - 1) % 26)));
        break;
    case 22:
        // Pads to two digits: 7 becomes 07, while 12 and 123 stay as they are.
        return QString::number(value).rightJustified(2, u'0');
    case 23:
    case 255:
        // These formats show no number, so only the literal characters of the level text appear.
        return QString();
    case 37:
    case 39:
        if (value > 0 && value < 100000)
            return ChineseNumber(value);
        break;
    default:
        break;
    }
    return QString::number(value);
}

// Bullets of the symbol fonts, given as their private-use code points.
QChar ListSymbol(QChar c)
{
    switch (c.unicode()) {
    case 0xF0B7:
        return QChar(0x2022);
    case 0xF0A7:
        return QChar(0x25AA);
    case 0xF0D8:
        return QChar(0x27A2);
    case 0xF0FC:
        return QChar(0x2713);
    case 0xF06E:
        return QChar(0x25A0);
    default:
        return c;
    }
}

// Counts one item and builds its label. The call itself advances the counter, so it has to be made
// exactly once for each list paragraph, in document order.
QString RtfParser::NumberText(int list, int level)
{
    const ListDefinition* definition = ListOf(list);
    if (!definition || level >= int(definition->levels.size()))
        return QString();
    const ListLevel* own = &definition->levels[size_t(level)];
    ListCounter& counter = m_counters[list];
    // The first item takes the level's start value and later ones add 1, stopping at 32767.
    counter.value[level] = counter.started[level] ? std::min(counter.value[level] + 1, kMaxListNumber) : own->start;
    counter.started[level] = true;
    // An item here restarts the deeper levels: with start values of 1, the sub-item after 1.1, 1.2
    // and 2 is 2.1 and not 2.3.
    for (int k = level + 1; k < kListLevels; ++k)
        counter.started[k] = false;

    const QString& text = own->text;
    if (text.isEmpty())
        return QString();
    // The first character gives the length of the label text, cut to what is there. What follows
    // that length, such as a closing semicolon, is left out.
    const int length = std::min<int>(text.at(0).unicode(), int(text.size()) - 1);
    std::vector<bool> placeholder(size_t(length) + 1, false);
    if (!own->numbers.isEmpty()) {
        // For level 0, a dot and level 1 the length is 3 and the offsets are 1 and 3. With the
        // counters at 2 and 5, the label becomes 2.5.
        for (QChar offset : own->numbers) {
            if (offset != u';' && offset.unicode() >= 1 && offset.unicode() <= length)
                placeholder[offset.unicode()] = true;
        }
    } else {
        // Without offsets, characters below 9 are taken for level numbers; a tab, which is 9,
        // stays text.
        for (int i = 1; i <= length; ++i)
            placeholder[size_t(i)] = text.at(i).unicode() < kListLevels;
    }
    QString label;
    for (int i = 1; i <= length; ++i) {
        const QChar c = text.at(i);
        if (!placeholder[size_t(i)]) {
            label += ListSymbol(c);
            continue;
        }
        const int k = c.unicode();
        // A placeholder for a level the list does not define adds nothing.
        if (k >= int(definition->levels.size()))
            continue;
        const ListLevel& shown = definition->levels[size_t(k)];
        // An upper level that has had no item yet shows its start value, without being counted as
        // started.
        label += FormatListNumber(counter.started[k] ? counter.value[k] : shown.start, shown.format);
    }
    // No tab or space is added to an empty label, so that AddLabel sees it as empty and inserts
    // nothing.
    if (label.isEmpty())
        return QString();
    if (own->follow == 0)
        label += u'\t';
    else if (own->follow == 1)
        label += u' ';
    return label;
}

void RtfParser::EndFontEntry()
{
    if (!m_fontOpen)
        return;
    FontEntry entry = m_fontEntry;
    entry.name = entry.name.trimmed();
    // A font number given twice keeps the later entry.
    m_fonts[m_fontNumber] = entry;
    m_fontOpen = false;
    m_fontEntry = FontEntry{};
}

// An entry without components, such as the empty first one of many tables, becomes an invalid
// colour. It holds its place so that later indexes stay right, and CharFormat sets no colour for
// it.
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
    // A font that is missing from the table or has no name sets no family, so the document's
    // default font applies.
    if (auto it = m_fonts.find(fontNumber); it != m_fonts.end() && !it->second.name.isEmpty()) {
        format.setFontFamilies(QStringList{it->second.name});
        if (it->second.hasHint)
            format.setFontStyleHint(it->second.hint);
    }
    // Half-points to points: 21 gives 10.5.
    format.setFontPointSize(c.halfPoints / 2.0);
    format.setFontWeight(c.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(c.italic);
    format.setFontUnderline(c.underline);
    format.setFontStrikeOut(c.strike);
    if (c.foreground > 0 && c.foreground < int(m_colors.size()) && m_colors[c.foreground].isValid())
        format.setForeground(m_colors[c.foreground]);
    const auto colour = [this](int index) {
        return index > 0 && index < int(m_colors.size()) ? m_colors[size_t(index)] : QColor();
    };
    // The highlight wins over the shading. An index that is 0, out of range or without a colour
    // counts as absent and lets the shading through.
    if (const QColor highlight = colour(c.background); highlight.isValid())
        format.setBackground(highlight);
    else if (const QColor shading = colour(c.shading); shading.isValid())
        format.setBackground(shading);
    // Raised or lowered by half-points, kept as a share of the size.
    if (c.raise != 0)
        format.setBaselineOffset(100.0 * c.raise / c.halfPoints);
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
    // Twips to pixels: an indent of 720 becomes 48.
    format.setLeftMargin(p.leftIndent / kTwipsPerPixel);
    format.setRightMargin(p.rightIndent / kTwipsPerPixel);
    format.setTextIndent(p.firstIndent / kTwipsPerPixel);
    format.setTopMargin(p.spaceBefore / kTwipsPerPixel);
    format.setBottomMargin(p.spaceAfter / kTwipsPerPixel);
    if (p.lineSpacing != 0) {
        // A spacing of 360 as a multiple is 360 * 100 / 240 = 150 per cent. Otherwise 300 means at
        // least 20 pixels and -300 exactly 20.
        if (p.lineMultiple)
            format.setLineHeight(std::abs(p.lineSpacing) * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
        else if (p.lineSpacing > 0)
            format.setLineHeight(p.lineSpacing / kTwipsPerPixel, QTextBlockFormat::MinimumHeight);
        else
            format.setLineHeight(-p.lineSpacing / kTwipsPerPixel, QTextBlockFormat::FixedHeight);
    }
    if (!p.tabs.empty()) {
        QList<QTextOption::Tab> tabs;
        // Decimal tabs line up on a full stop; the other types need no delimiter.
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
    // Input without any text still gives one paragraph, so the list is never empty.
    if (!tail.runs.empty() || paragraphs.empty())
        paragraphs.push_back(&tail);

    const bool undo = document.isUndoRedoEnabled();
    // Keeps the load out of the undo history; in Qt this also empties the stack. The earlier
    // setting comes back at the end.
    document.setUndoRedoEnabled(false);
    document.clear();
    QTextCursor cursor(&document);
    bool first = true;
    for (const Paragraph* p : paragraphs) {
        const QTextBlockFormat block = BlockFormat(p->para);
        const QTextCharFormat mark = CharFormat(p->mark);
        if (first) {
            // A cleared QTextDocument already has one empty block. The first paragraph formats
            // that one, as inserting a block would leave an empty line at the top.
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
    // Leading blanks and line breaks are accepted. Data too short for the signature just compares
    // unequal.
    qsizetype i = 0;
    while (i < data.size() && (data.at(i) == ' ' || data.at(i) == '\r' || data.at(i) == '\n' || data.at(i) == '\t'))
        ++i;
    return data.mid(i, 5) == "{\\rtf";
}

bool ReadRtf(const QByteArray& rtf, QTextDocument& document)
{
    if (!IsRtf(rtf)) {
        // On failure the document is left empty and not as it was, so a caller that needs the old
        // content has to read into a separate document.
        document.clear();
        return false;
    }
    // IsRtf has shown that only blanks come before the first brace, so the parser starts right at
    // the outermost group.
    RtfParser parser(rtf.mid(rtf.indexOf('{')));
    parser.Parse();
    parser.Build(document);
    return true;
}

QString DecodePlainText(const QByteArray& bytes, int codePage)
{
    // The bytes 0xFF and 0xFE do not occur in UTF-8, so testing for these marks first cannot take
    // valid UTF-8 for UTF-16.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        return decoder.decode(bytes.mid(2));
    }
    QByteArray body = bytes;
    if (body.startsWith("\xEF\xBB\xBF"))
        body = body.mid(3);
    // Stateless makes a sequence cut off at the end an error instead of a wait for more input. The
    // conversion runs when the result becomes a QString, so hasError has to be asked after that.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(body);
    if (!utf8.hasError())
        return text;
    return DecodeCodePage(body, codePage);
}

void ReadPlainText(const QString& text, QTextDocument& document)
{
    QString normal = text;
    // The pair has to go first; replacing single returns before it would turn one CR LF into two
    // paragraph ends.
    normal.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normal.replace(QChar(u'\r'), QChar(u'\n'));
    // A vertical tab breaks the line within a paragraph, so it must not become a new block.
    normal.replace(QChar(u'\v'), QChar::LineSeparator);
    normal.replace(QChar::ParagraphSeparator, QChar(u'\n'));
    normal.remove(QChar(u'\0'));
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    document.setPlainText(normal);
    document.setUndoRedoEnabled(undo);
}

} // namespace KXPlatform
