#pragma once
// The Rich Edit stand-in: streaming RTF or text in and out of a QTextDocument,
// measuring the height of a document for a width, and rendering it into a
// rectangle of a painter at a scale.
#include <QByteArray>
#include <QRect>

#include <memory>

class QPainter;
class QTextDocument;

namespace KXPlatform {

// Stream formats as EM_STREAMIN and EM_STREAMOUT take them.
constexpr int SF_TEXT = 0x0001;
constexpr int SF_RTF = 0x0002;
constexpr int SF_UNICODE = 0x0010;

// Makes a document lay out like a Rich Edit control: no margin, 96 dots per inch.
void PrepareRichTextDocument(QTextDocument& document);

// Replaces the document's content. SF_RTF reads RTF, and data that is not RTF
// (not beginning with "{\rtf") as text; SF_TEXT reads text, UTF-16 when it
// begins with a byte-order mark, else UTF-8 when valid, else in the code page.
// Returns the number of bytes taken.
qsizetype StreamIn(QTextDocument& document, const QByteArray& data, int format, int codePage = 936);

// The content as RTF (SF_RTF), as text in the code page (SF_TEXT) or as UTF-16
// (SF_TEXT | SF_UNICODE); paragraphs end with CR LF in text.
QByteArray StreamOut(const QTextDocument& document, int format, int codePage = 936);

// Height in device units of the document laid out at width device units, where
// scale device units make one 96-dpi pixel (scale = device dpi / 96).
int MeasureHeight(const QTextDocument& document, int width, double scale = 1.0);

// Draws the document into rect of the painter (device units at scale), cut to
// the rectangle, on a transparent background; text without a colour is black.
void RenderRichText(const QTextDocument& document, QPainter& painter, const QRect& rect, double scale = 1.0);

// The hidden rendering control: one document that every load replaces.
class RichTextRenderer {
public:
    RichTextRenderer();
    ~RichTextRenderer();
    RichTextRenderer(const RichTextRenderer&) = delete;
    RichTextRenderer& operator=(const RichTextRenderer&) = delete;

    // Streams bytes in: text when plainText is set or the data does not begin
    // with '{', else RTF.
    void Load(const QByteArray& bytes, bool plainText = false);
    int Height(int width, double scale = 1.0) const;
    void Render(QPainter& painter, const QRect& rect, double scale = 1.0) const;
    QByteArray Save() const;
    QTextDocument& Document() { return *m_document; }
    const QTextDocument& Document() const { return *m_document; }

private:
    std::unique_ptr<QTextDocument> m_document;
};

} // namespace KXPlatform
