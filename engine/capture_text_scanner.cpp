/*
 * Reads a narrow form of XML from a byte range into a tree of XmlNode and returns false for input
 * outside that form. Scan checks the size and the optional declaration, then ScanElement goes down
 * the tree by recursion, taking names from ScanName and values from ScanText, which passes
 * non-ASCII bytes to ScanUtf8. All of them share the cursor m_at and move it past what they
 * accept. A failure can leave the cursor midway and the tree half filled, so a caller has to drop
 * the tree when Scan returns false.
 */
#include "engine/capture_text_scanner.h"

#include <QLatin1StringView>

#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

namespace KXEngine {

namespace {

// The declaration our writer puts first.
constexpr char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// Names are plain ASCII and a colon is not among them, so prefixed names are refused.
bool IsNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }
// A carriage return does not count as blank; ScanText refuses it as well.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// Element names repeat from text to text: each is made once per thread and
// then shared.
QString SharedName(const char* start, qsizetype size)
{
    struct Hash {
        using is_transparent = void;
        // Together with is_transparent this lets find take the string_view as it is, without
        // making a std::string for each lookup.
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
    };
    thread_local std::unordered_map<std::string, QString, Hash, std::equal_to<>> names;
    constexpr size_t kMaxNames = 4096;
    const std::string_view name(start, size_t(size));
    if (const auto it = names.find(name); it != names.end())
        return it->second;
    QString made = QString::fromLatin1(start, size);
    // Past the limit a name is still returned, just not kept, so input with endless new names
    // cannot grow the table further.
    if (names.size() < kMaxNames)
        names.emplace(std::string(name), made);
    return made;
}

bool IsBlankText(const QString& text)
{
    for (QChar c : text)
        if (!IsBlank(char(c.unicode())))
            return false;
    return true;
}

} // namespace

bool CaptureTextScanner::Scan(XmlNode* root)
{
    m_at = m_data;
    m_elements = 0;
    if (m_end - m_data > kMaxInputBytes)
        return false;
    const size_t declaration = sizeof(kDeclaration) - 1;
    // The declaration may be missing, but text that starts with <?xml has to match the writer's
    // line byte for byte.
    if (m_end - m_at >= 5 && std::memcmp(m_at, "<?xml", 5) == 0) {
        if (size_t(m_end - m_at) < declaration || std::memcmp(m_at, kDeclaration, declaration) != 0)
            return false;
        m_at += declaration;
    }
    SkipBlanks();
    // A comment, a doctype or another instruction fails here, before the caller's root is touched.
    if (m_end - m_at < 2 || *m_at != '<' || !IsNameStart(m_at[1]))
        return false;
    *root = XmlNode();
    if (!ScanElement(root, 0))
        return false;
    SkipBlanks();
    // Anything but blanks after the root element makes the scan fail.
    return m_at == m_end;
}

void CaptureTextScanner::SkipBlanks()
{
    while (m_at < m_end && IsBlank(*m_at))
        ++m_at;
}

bool CaptureTextScanner::ScanName(QString* name)
{
    const char* start = m_at;
    if (m_at >= m_end || !IsNameStart(*m_at))
        return false;
    while (m_at < m_end && IsNameChar(*m_at))
        ++m_at;
    *name = SharedName(start, m_at - start);
    return true;
}

// Appends decoded text up to the closing quote or the next '<' and leaves the cursor on that
// character for the caller. Reaching the end of the input first is a failure.
bool CaptureTextScanner::ScanText(QString* text, bool attribute)
{
    const char stop = attribute ? '"' : '<';
    while (m_at < m_end) {
        // Plain ASCII is gathered as a run and appended in one call; special characters end the
        // run.
        const char* run = m_at;
        while (m_at < m_end) {
            const char c = *m_at;
            if (c == stop || c == '&' || c == '<' || (c & 0x80))
                break;
            if (c == '\t' || c == '\n') {
                if (attribute)
                    return false;  // a reader turns these into blanks
            } else if (c < 0x20 || c > 0x7E) {
                return false;
            } else if (c == '>' && m_at - run >= 2 && m_at[-1] == ']' && m_at[-2] == ']') {
                return false;
            }
            ++m_at;
        }
        if (m_at > run)
            text->append(QLatin1StringView(run, m_at - run));
        // The size includes text appended by earlier calls, so an element's text split up by
        // children is limited as a whole.
        if (text->size() > kMaxTextLength || m_at >= m_end)
            return false;
        if (*m_at == stop)
            return true;
        // Reached only for attributes, since in content '<' is the stop character.
        if (*m_at == '<')
            return false;
        if (*m_at & 0x80) {
            if (!ScanUtf8(text))
                return false;
            continue;
        }
        // An entity: only the five named ones.
        static constexpr struct {
            const char* name;
            char16_t value;
        } kEntities[] = {{"&lt;", u'<'}, {"&gt;", u'>'}, {"&amp;", u'&'}, {"&quot;", u'"'}, {"&apos;", u'\''}};
        // Numeric references such as &#10; match no entry and are refused.
        bool known = false;
        for (const auto& entity : kEntities) {
            const size_t n = std::strlen(entity.name);
            if (size_t(m_end - m_at) >= n && std::memcmp(m_at, entity.name, n) == 0) {
                text->append(QChar(entity.value));
                m_at += n;
                known = true;
                break;
            }
        }
        if (!known)
            return false;
    }
    return false;
}

bool CaptureTextScanner::ScanUtf8(QString* text)
{
    // Past the end this gives 0, which lies outside the range for following bytes, so a cut-off
    // sequence fails without a check of its own.
    const auto byte = [&](qsizetype i) { return m_end - m_at > i ? uchar(m_at[i]) : uchar(0); };
    const uchar lead = byte(0);
    // Well-formed sequences only: no overlong forms, no surrogates.
    uchar low = 0x80, high = 0xBF;
    int length = 0;
    char32_t code = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
        // Only the second byte has narrower bounds, and they depend on the lead: E0 80 would
        // encode a value below 0x800, and ED A0 would start a surrogate.
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return false;
    }
    for (int i = 1; i < length; ++i) {
        const uchar next = byte(i);
        if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF))
            return false;
        // Each following byte adds six bits: E4 B8 AD starts as 0x4, becomes 0x138 and ends as
        // 0x4E2D.
        code = (code << 6) | (next & 0x3F);
    }
    // Leaves out what some readers refuse: C1 controls and non-characters.
    if (code < 0xA0 || (code >= 0xFDD0 && code <= 0xFDEF) || (code & 0xFFFE) == 0xFFFE)
        return false;
    m_at += length;
    if (code < 0x10000) {
        text->append(QChar(char16_t(code)));
    } else {
        // Values above 0xFFFF take two UTF-16 units: 0x1F600 becomes D83D DE00.
        const char16_t pair[2] = {QChar::highSurrogate(code), QChar::lowSurrogate(code)};
        text->append(QStringView(pair, 2));
    }
    return true;
}

// Expects the cursor on the '<' of a start tag, which both callers have checked, and leaves it
// after the element's end.
bool CaptureTextScanner::ScanElement(XmlNode* node, int depth)
{
    // The count runs over the whole document, while depth starts at 0 for the root; together they
    // bound memory and recursion.
    if (++m_elements > kMaxTotalElements || depth >= kMaxElementDepth)
        return false;
    ++m_at;  // '<'
    if (!ScanName(&node->name))
        return false;
    // Attributes, each after one blank.
    while (true) {
        if (m_at >= m_end)
            return false;
        if (*m_at == '>') {
            ++m_at;
            break;
        }
        if (*m_at == '/') {
            if (m_end - m_at < 2 || m_at[1] != '>')
                return false;
            m_at += 2;
            return true;
        }
        // Exactly one space comes before an attribute, and a name has to follow it, so a space
        // before '>' fails too.
        if (*m_at != ' ')
            return false;
        ++m_at;
        QString key;
        // Names starting with xml in any case are refused, which rules out xmlns declarations.
        if (!ScanName(&key) || key.startsWith(QLatin1StringView("xml"), Qt::CaseInsensitive))
            return false;
        if (m_end - m_at < 2 || m_at[0] != '=' || m_at[1] != '"')
            return false;
        m_at += 2;
        QString value;
        if (!ScanText(&value, true))
            return false;
        ++m_at;  // '"'
        if (node->Attribute(key))
            return false;
        node->attributes.emplace_back(std::move(key), std::move(value));
    }
    // Content up to the end tag.
    while (true) {
        if (!ScanText(&node->text, false))
            return false;
        if (m_end - m_at < 2)
            return false;
        if (m_at[1] == '/') {
            m_at += 2;
            const qsizetype n = node->name.size();
            // Names are ASCII, so the QString size equals the byte count; n + 1 covers the name
            // and the '>' that must follow at once.
            if (m_end - m_at < n + 1 || QLatin1StringView(m_at, n) != node->name || m_at[n] != '>')
                return false;
            m_at += n + 1;
            // Text around child elements gathers in node->text; a leaf keeps it, blanks included,
            // while an element with children ends with it cleared.
            if (!node->children.empty()) {
                if (!IsBlankText(node->text))
                    return false;
                node->text.clear();
            }
            return true;
        }
        // A comment or CDATA section starts with "<!" and fails here.
        if (!IsNameStart(m_at[1]) || qsizetype(node->children.size()) >= kMaxChildElements)
            return false;
        // Objects hold a handful of property elements: room for them at once.
        if (node->children.empty())
            node->children.reserve(16);
        node->children.emplace_back();
        // The child is filled in place. The pointer holds because the recursion grows only the
        // child's own list, not this one.
        if (!ScanElement(&node->children.back(), depth + 1))
            return false;
    }
}

} // namespace KXEngine
