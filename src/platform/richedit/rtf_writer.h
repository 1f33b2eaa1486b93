#pragma once
// Writes a QTextDocument as RTF (\ansi\ansicpg936, font and colour tables of
// what the document uses, non-ASCII text as \uN? escapes, raised and lowered
// text in groups of its own) that ReadRtf reads back to the same text,
// character formats and paragraph formats. Text that names no font is written
// with the document's default font, or the Rich Edit default face without one.
#include <QByteArray>

class QTextDocument;

namespace KXPlatform {

QByteArray WriteRtf(const QTextDocument& document);

} // namespace KXPlatform
