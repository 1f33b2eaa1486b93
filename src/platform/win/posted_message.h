#pragma once
// Window messages posted to a window: a queued call to the handler the window
// registered, dropped when the window is gone before the queue reaches it.
#include "win_types.h"

#include <functional>

class QObject;

namespace KXPlatform {

using MessageHandler = std::function<LRESULT(UINT message, WPARAM wParam, LPARAM lParam)>;

// Registers (or with an empty handler removes) the window's handler; it goes
// with the window.
void SetMessageHandler(QObject* window, MessageHandler handler);
bool HasMessageHandler(const QObject* window);

// Queues the message; FALSE when the window is null or has no handler.
BOOL PostMessage(QObject* window, UINT message, WPARAM wParam, LPARAM lParam);
// Calls the handler at once; 0 when there is none.
LRESULT SendMessage(QObject* window, UINT message, WPARAM wParam, LPARAM lParam);

// Delivers the messages posted so far (tests, and code that must flush).
void ProcessPostedMessages();

} // namespace KXPlatform
