#include "numeric_edit.h"

#include <QKeyEvent>

namespace KXReuse {

CNumericEdit::CNumericEdit(QWidget* parent) : QLineEdit(parent) {}

bool CNumericEdit::IsAcceptedChar(char16_t ch)
{
    return (ch >= u'0' && ch <= u'9') || ch == u'.' || ch == u'+' || ch == u'-' || ch == u'\b' || ch == u'\t'
           || ch == u'\r';
}

void CNumericEdit::keyPressEvent(QKeyEvent* event)
{
    // A key that types characters passes only when all of them are accepted;
    // keys without characters (arrows, Delete) keep their editing.
    const QString typed = event->text();
    for (const QChar ch : typed) {
        if (!IsAcceptedChar(ch.unicode())) {
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace KXReuse
