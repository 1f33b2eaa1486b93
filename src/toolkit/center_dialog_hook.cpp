/*
 * Filters the application's events from construction to destruction and hands the first top-level
 * QDialog that gets a Show event to the callback, once.
 */
#include "center_dialog_hook.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>

namespace KXReuse {

CCenterDialogHook::CCenterDialogHook(std::function<void(QWidget*)> onFirstShow)
    : m_onFirstShow(std::move(onFirstShow))
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

CCenterDialogHook::~CCenterDialogHook()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool CCenterDialogHook::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_seen && event->type() == QEvent::Show) {
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (dialog && dialog->isWindow()) {
            // Set before the callback, so a dialog that it shows in turn cannot call it again.
            m_seen = true;
            m_onFirstShow(dialog);
        }
    }
    return false;
}

} // namespace KXReuse
