/*
 * Wraps a QTextEdit around KXPlatform::StreamIn and StreamOut and lets paste and copy carry RTF
 * through ReadRtf and WriteRtf. A load works on the editor's own document, then resets the undo
 * history, the cursor and the modified mark. Pasting and copying each go through a temporary
 * document.
 */
#include "platform/richedit/rich_edit_control.h"

#include "platform/richedit/rtf_reader.h"
#include "platform/richedit/rtf_writer.h"

#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

namespace KXPlatform {

namespace {
const QString kRtfMime = QStringLiteral("text/rtf");
const QString kRtfMimeAlt = QStringLiteral("application/rtf");
} // namespace

RichEditControl::RichEditControl(QWidget* parent) : QTextEdit(parent)
{
    setAcceptRichText(true);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    PrepareRichTextDocument(*document());
}

void RichEditControl::StreamIn(const QByteArray& data, int format)
{
    KXPlatform::StreamIn(*document(), data, format);
    document()->clearUndoRedoStacks();
    moveCursor(QTextCursor::Start);
    // Has to follow the load, since replacing the content can itself set the modified mark.
    document()->setModified(false);
}

QByteArray RichEditControl::StreamOut(int format) const { return KXPlatform::StreamOut(*document(), format); }

bool RichEditControl::GetModify() const { return document()->isModified(); }

void RichEditControl::SetModify(bool modified) { document()->setModified(modified); }

void RichEditControl::ClearAll()
{
    QTextCursor cursor(document());
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    setTextCursor(cursor);
    // Set by hand, so that clearing an already empty document also counts as a change.
    document()->setModified(true);
}

bool RichEditControl::canInsertFromMimeData(const QMimeData* source) const
{
    return source && (source->hasFormat(kRtfMime) || source->hasFormat(kRtfMimeAlt) ||
                      QTextEdit::canInsertFromMimeData(source));
}

void RichEditControl::insertFromMimeData(const QMimeData* source)
{
    if (!source || isReadOnly())
        return;
    const QString format = source->hasFormat(kRtfMime) ? kRtfMime : (source->hasFormat(kRtfMimeAlt) ? kRtfMimeAlt : QString());
    if (!format.isEmpty()) {
        // Parsed apart from the editor: data that ReadRtf refuses leaves the content alone and
        // falls through to the QTextEdit handling.
        QTextDocument pasted;
        if (ReadRtf(source->data(format), pasted)) {
            textCursor().insertFragment(QTextDocumentFragment(&pasted));
            ensureCursorVisible();
            return;
        }
    }
    QTextEdit::insertFromMimeData(source);
}

QMimeData* RichEditControl::createMimeDataFromSelection() const
{
    QMimeData* data = QTextEdit::createMimeDataFromSelection();
    const QTextCursor cursor = textCursor();
    if (data && cursor.hasSelection()) {
        QTextDocument selection;
        QTextCursor(&selection).insertFragment(cursor.selection());
        // WriteRtf takes a whole document, so the selection was first copied into one.
        data->setData(kRtfMime, WriteRtf(selection));
    }
    return data;
}

} // namespace KXPlatform
