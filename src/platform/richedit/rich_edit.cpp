/*
 * Loads, saves, measures and draws rich text held in a QTextDocument. StreamIn and StreamOut
 * choose between RTF and plain text by the format bits. Measuring and drawing lay out a private
 * copy of the document at the unscaled width, so the source stays untouched and both break lines
 * alike for the same width and scale. RichTextRenderer owns one document and forwards to these
 * functions.
 */
#include "platform/richedit/rich_edit.h"

#include "platform/richedit/code_page.h"
#include "platform/richedit/rtf_reader.h"
#include "platform/richedit/rtf_writer.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>

#include <cmath>

namespace KXPlatform {

namespace {

// Layout always measures at 96 dpi, whatever the screen says.
QPaintDevice* LayoutDevice()
{
    // 3780 dots per metre times 0.0254 is about 96 dots per inch. The image is static because
    // layouts keep the pointer to it.
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(3780);
        return image;
    }();
    return &device;
}

std::unique_ptr<QTextDocument> LayoutCopy(const QTextDocument& document, double width)
{
    std::unique_ptr<QTextDocument> copy(document.clone());
    // The paint device belongs to the layout, and the clone has a layout of its own, so it must be
    // prepared again.
    PrepareRichTextDocument(*copy);
    copy->setTextWidth(width);
    return copy;
}

QString PlainTextOf(const QTextDocument& document, const QString& paragraphEnd)
{
    QString out;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // The separator goes between blocks, not after the last: "a" and "b" give "a\r\nb" when
        // saved.
        if (block != document.begin())
            out += paragraphEnd;
        QString text = block.text();
        // Line breaks inside a paragraph become vertical tabs, and the U+FFFC placeholders of
        // embedded objects such as images are dropped.
        text.replace(QChar::LineSeparator, QChar(u'\v'));
        text.remove(QChar(0xFFFC));
        out += text;
    }
    return out;
}

} // namespace

void PrepareRichTextDocument(QTextDocument& document)
{
    // Qt's default margin would otherwise be added to the measured height and shift the drawn
    // text.
    document.setDocumentMargin(0);
    document.documentLayout()->setPaintDevice(LayoutDevice());
}

qsizetype StreamIn(QTextDocument& document, const QByteArray& data, int format, int codePage)
{
    // Data that ReadRtf rejects falls through and is loaded as plain text.
    if ((format & SF_RTF) && ReadRtf(data, document))
        return data.size();
    ReadPlainText(DecodePlainText(data, codePage), document);
    return data.size();
}

QByteArray StreamOut(const QTextDocument& document, int format, int codePage)
{
    if (format & SF_RTF)
        return WriteRtf(document);
    const QString text = PlainTextOf(document, QStringLiteral("\r\n"));
    // The RTF bit was tested first and wins over this one. The result is UTF-16 in the machine's
    // byte order without a terminator, so "ab" takes 4 bytes.
    if (format & SF_UNICODE)
        return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    return EncodeCodePage(text, codePage);
}

int MeasureHeight(const QTextDocument& document, int width, double scale)
{
    // Written as a negation so that a NaN scale is rejected too.
    if (!(scale > 0) || width <= 0)
        return 0;
    const auto copy = LayoutCopy(document, width / scale);
    // A width of 200 at scale 2 is laid out at 100; a height of 30.2 then gives 60.4, rounded up
    // to 61. The small subtraction keeps floating-point noise just above a whole number from
    // adding a pixel.
    return int(std::ceil(copy->size().height() * scale - 1e-6));
}

void RenderRichText(const QTextDocument& document, QPainter& painter, const QRect& rect, double scale)
{
    if (!(scale > 0) || rect.isEmpty())
        return;
    const auto copy = LayoutCopy(document, rect.width() / scale);
    painter.save();
    // Set before the translation and scaling, because rect is in the caller's coordinates. A clip
    // the caller already set is narrowed, not replaced.
    painter.setClipRect(rect, painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    // Translating before scaling keeps the corner at rect's own position; the other order would
    // multiply it by scale.
    painter.translate(rect.topLeft());
    painter.scale(scale, scale);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, Qt::black);
    // In document units, since the painter is already scaled here.
    context.clip = QRectF(0, 0, rect.width() / scale, rect.height() / scale);
    copy->documentLayout()->draw(&painter, context);
    painter.restore();
}

RichTextRenderer::RichTextRenderer() : m_document(std::make_unique<QTextDocument>())
{
    PrepareRichTextDocument(*m_document);
}

RichTextRenderer::~RichTextRenderer() = default;

void RichTextRenderer::Load(const QByteArray& bytes, bool plainText)
{
    // Only a brace as the very first byte selects RTF, so leading white space makes the data plain
    // text. StreamIn tests just the RTF bit and leaves the decoding of other data to
    // DecodePlainText.
    const bool rtf = !plainText && bytes.startsWith('{');
    StreamIn(*m_document, bytes, rtf ? SF_RTF : (SF_TEXT | SF_UNICODE));
}

int RichTextRenderer::Height(int width, double scale) const { return MeasureHeight(*m_document, width, scale); }

void RichTextRenderer::Render(QPainter& painter, const QRect& rect, double scale) const
{
    RenderRichText(*m_document, painter, rect, scale);
}

// Writes RTF even when the content was loaded as plain text.
QByteArray RichTextRenderer::Save() const { return StreamOut(*m_document, SF_RTF); }

} // namespace KXPlatform
