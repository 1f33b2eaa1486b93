#pragma once
// Writes a QTextDocument as RTF (\ansi\ansicpg936, font and colour tables of
// what the document uses, non-ASCII text as \uN? escapes) that ReadRtf reads
// back to the same text, character formats and paragraph formats.
#include <QByteArray>

class QTextDocument;

namespace KXPlatform {

QByteArray WriteRtf(const QTextDocument& document);

} // namespace KXPlatform
