/*
 * Patches SVG as plain bytes without parsing XML, so it relies on double-quoted attributes with a
 * space or tab before each name. The passes over polylines and paths share one loop: find a tag,
 * bound it with TagEnd, look inside with FindAttribute, edit a copy, then search on from behind
 * the tag name. SVG with nothing to repair comes back with the same content.
 */
#include "platform/com/metafile_svg.h"

namespace KXPlatform {

namespace {

// The end of the element that starts at start (the '>' that closes its tag), or -1.
qsizetype TagEnd(const QByteArray& svg, qsizetype start)
{
    // A '>' may stand inside an attribute value, so one between double quotes does not end the
    // tag.
    bool quoted = false;
    for (qsizetype i = start; i < svg.size(); ++i) {
        const char c = svg.at(i);
        if (c == '"')
            quoted = !quoted;
        else if (c == '>' && !quoted)
            return i;
    }
    return -1;
}

// The value of attribute name inside the tag [start, end): its first character and length.
bool FindAttribute(const QByteArray& svg, qsizetype start, qsizetype end, const QByteArray& name, qsizetype* valueAt,
                   qsizetype* length)
{
    // The leading blank keeps a short name from matching the tail of a longer one, as d would in
    // id. Both keys have the same length, so key.size() below fits whichever matched.
    const QByteArray key = ' ' + name + "=\"";
    const QByteArray keyAfterBreak = '\t' + name + "=\"";
    qsizetype at = svg.indexOf(key, start);
    const qsizetype other = svg.indexOf(keyAfterBreak, start);
    if (at < 0 || at >= end || (other >= 0 && other < at))
        at = other;
    if (at < 0 || at >= end)
        return false;
    const qsizetype first = at + key.size();
    const qsizetype close = svg.indexOf('"', first);
    if (close < 0 || close > end)
        return false;
    *valueAt = first;
    *length = close - first;
    return true;
}

} // namespace

QByteArray SvgCharacterData(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // Surrogate halves pass one at a time, and toUtf8 joins them again.
        const char16_t u = c.unicode();
        if (u == '&')
            out += QLatin1String("&amp;");
        else if (u == '<')
            out += QLatin1String("&lt;");
        else if (u == '>')
            out += QLatin1String("&gt;");
        else if ((u < 0x20 && u != '\t' && u != '\n' && u != '\r') || u == 0xFFFE || u == 0xFFFF)
            continue;
        else
            out += c;
    }
    return out.toUtf8();
}

QByteArray WithUnfilledPolylines(const QByteArray& svg)
{
    static const QByteArray kTag = "<polyline";
    QByteArray out = svg;
    qsizetype at = 0;
    while ((at = out.indexOf(kTag, at)) >= 0) {
        const qsizetype end = TagEnd(out, at);
        if (end < 0)
            break;
        qsizetype value = 0, length = 0;
        if (FindAttribute(out, at, end, "style", &value, &length)) {
            // The last declaration wins, whatever the style said before.
            const bool empty = out.mid(value, length).trimmed().isEmpty();
            // Appending inside the quotes turns stroke:red into stroke:red; fill:none. A second
            // style attribute would make the XML malformed.
            out.insert(value + length, empty ? QByteArray("fill:none") : QByteArray("; fill:none"));
        } else {
            out.insert(at + kTag.size(), " style=\"fill:none\"");
        }
        at += kTag.size();
    }
    return out;
}

QByteArray WithOpenStrokedPaths(const QByteArray& svg)
{
    static const QByteArray kTag = "<path";
    // What libemf2svg writes at the end of a path bracket that was not filled.
    static const QByteArray kUnfilledEnd = "fill=\"none\" /";
    QByteArray out = svg;
    qsizetype at = 0;
    while ((at = out.indexOf(kTag, at)) >= 0) {
        const qsizetype end = TagEnd(out, at);
        if (end < 0)
            break;
        const QByteArray tag = out.mid(at, end - at);
        qsizetype value = 0, length = 0;
        // Only the final "Z " goes: "M 0,0 L 9,0 Z Z " keeps the metafile's own Z, while "M 0,0 L
        // 9,0 Z " becomes open.
        if (tag.endsWith(kUnfilledEnd) && !tag.contains("stroke=\"none\"") &&
            FindAttribute(out, at, end, "d", &value, &length) && length >= 2 &&
            out.mid(value + length - 2, 2) == "Z ") {
            out.remove(value + length - 2, 2);
        }
        at += kTag.size();
    }
    return out;
}

QByteArray WithXlinkNamespace(const QByteArray& svg)
{
    const qsizetype start = svg.indexOf("<svg");
    if (start < 0 || !svg.contains("xlink:"))
        return svg;
    const qsizetype end = TagEnd(svg, start);
    if (end < 0 || svg.mid(start, end - start).contains("xmlns:xlink"))
        return svg;
    QByteArray out = svg;
    // The offset 4 is the length of "<svg", so the declaration becomes the first attribute of the
    // root.
    out.insert(start + 4, " xmlns:xlink=\"http://www.w3.org/1999/xlink\"");
    return out;
}

} // namespace KXPlatform
