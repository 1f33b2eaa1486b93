#include "posted_message.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

namespace KXPlatform {

namespace {

const char kTargetName[] = "kx_message_target";

const QEvent::Type kPostedMessageEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

class PostedMessage : public QEvent {
public:
    PostedMessage(UINT m, WPARAM w, LPARAM l) : QEvent(kPostedMessageEvent), message(m), wParam(w), lParam(l) {}
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// A child of the window: Qt drops the events posted to it when the window,
// and with it the target, is destroyed.
class MessageTarget : public QObject {
public:
    explicit MessageTarget(QObject* window) : QObject(window) { setObjectName(QLatin1String(kTargetName)); }

    bool event(QEvent* e) override
    {
        if (e->type() != kPostedMessageEvent)
            return QObject::event(e);
        const auto* m = static_cast<PostedMessage*>(e);
        // A copy: the handler may destroy its window, and with it this target.
        const MessageHandler call = handler;
        if (call)
            call(m->message, m->wParam, m->lParam);
        return true;
    }

    MessageHandler handler;
};

MessageTarget* TargetOf(const QObject* window)
{
    return window ? window->findChild<MessageTarget*>(QLatin1String(kTargetName), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

} // namespace

void SetMessageHandler(QObject* window, MessageHandler handler)
{
    if (!window)
        return;
    MessageTarget* target = TargetOf(window);
    if (!handler) {
        delete target;
        return;
    }
    if (!target)
        target = new MessageTarget(window);
    target->handler = std::move(handler);
}

bool HasMessageHandler(const QObject* window) { return TargetOf(window) != nullptr; }

BOOL PostMessage(QObject* window, UINT message, WPARAM wParam, LPARAM lParam)
{
    MessageTarget* target = TargetOf(window);
    if (!target)
        return FALSE;
    QCoreApplication::postEvent(target, new PostedMessage(message, wParam, lParam));
    return TRUE;
}

LRESULT SendMessage(QObject* window, UINT message, WPARAM wParam, LPARAM lParam)
{
    MessageTarget* target = TargetOf(window);
    if (!target || !target->handler)
        return 0;
    // A copy, so that a handler that replaces itself keeps running safely.
    const MessageHandler handler = target->handler;
    return handler(message, wParam, lParam);
}

void ProcessPostedMessages() { QCoreApplication::sendPostedEvents(nullptr, kPostedMessageEvent); }

} // namespace KXPlatform
