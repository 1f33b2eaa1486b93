#pragma once
// Reads RTF into a QTextDocument: fonts, sizes, bold, italic, underline,
// strike, colours, shading, raised text, paragraph alignment, indents, spacing
// and tabs, Unicode escapes and code pages, the properties of Chinese text
// after \dbch, field results, footnote marks, list labels (from the list table
// where a producer leaves them empty) and tables as a paragraph per row with
// tab-separated cells. Bad input gives what could be read, never a failure.
#include <QByteArray>
#include <QString>

class QTextDocument;

namespace KXPlatform {

struct RtfReadLimits {
    // Bytes read from the input; the rest is ignored.
    static constexpr qsizetype kMaxInput = qsizetype(32) * 1024 * 1024;
    // Characters of text kept; reading stops there.
    static constexpr qsizetype kMaxText = qsizetype(8) * 1024 * 1024;
    // Groups nested deeper than this are skipped.
    static constexpr int kMaxDepth = 256;
};

// True when the data is RTF ("{\rtf" after optional white space).
bool IsRtf(const QByteArray& data);

// Replaces the document's content with the RTF. Returns false when the data
// is not RTF; the document then holds nothing.
bool ReadRtf(const QByteArray& rtf, QTextDocument& document);

// Plain text: UTF-16 with a byte-order mark, else UTF-8 when valid, else the
// code page. Line ends (CR LF, CR, LF) end paragraphs; VT is a line break.
QString DecodePlainText(const QByteArray& bytes, int codePage);
// Replaces the document's content with plain text.
void ReadPlainText(const QString& text, QTextDocument& document);

} // namespace KXPlatform
