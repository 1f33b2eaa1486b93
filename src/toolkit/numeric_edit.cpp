#include "numeric_edit.h"

#include "platform/win/template_dialog.h"

#include <QKeyEvent>

namespace KXReuse {

namespace {

// Dialog templates name the edit by this class; its changes arrive as EN_CHANGE.
const bool g_dialogClassRegistered = [] {
    KXPlatform::RegisterDialogControlClass(
        QStringLiteral("KXNumericEdit"), [](const KXPlatform::DialogItemTemplate& item, QWidget* parent) -> QWidget* {
            auto* edit = new CNumericEdit(parent);
            edit->setText(item.text);
            edit->setReadOnly(item.style & KXPlatform::ES_READONLY);
            if (auto* dialog = dynamic_cast<KXPlatform::CTemplateDialog*>(parent)) {
                const int id = item.id;
                QObject::connect(edit, &QLineEdit::textChanged, dialog,
                                 [dialog, id] { dialog->Command(id, KXPlatform::EN_CHANGE); });
            }
            return edit;
        });
    return true;
}();

} // namespace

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
