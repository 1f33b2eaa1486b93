#pragma once
// The clipboard with formats registered by name; the data of a registered
// format is stored on QClipboard as a MIME type made from its name, so that
// other processes that register the same name read it.
#include "kx/com/types.h"

#include <QByteArray>
#include <QString>

class QWidget;

namespace KXPlatform {

constexpr UINT CF_TEXT = 1;
constexpr UINT CF_UNICODETEXT = 13;
constexpr UINT kFirstRegisteredFormat = 0xC000;

// The same name (case-insensitive) gives the same id, from 0xC000 on; 0 for an
// empty name.
UINT RegisterClipboardFormat(const QString& name);
// The name of a registered format, empty for an unknown id.
QString GetClipboardFormatName(UINT format);
// The MIME type that carries the format on QClipboard; empty for an unknown id.
QString ClipboardMimeType(UINT format);

// One opening at a time, closed by CloseClipboard; FALSE when already open or
// when the clipboard is made unavailable.
BOOL OpenClipboard(QWidget* owner);
BOOL CloseClipboard();
bool IsClipboardOpen();
// Needs the clipboard open.
BOOL EmptyClipboard();
// Needs the clipboard open. CF_TEXT data is ANSI (code page 936) text and
// CF_UNICODETEXT data UTF-16 text, each with or without its terminating NUL.
BOOL SetClipboardData(UINT format, const QByteArray& data);
// Needs the clipboard open. Text formats come with the terminating NUL.
BOOL GetClipboardData(UINT format, QByteArray* data);
BOOL IsClipboardFormatAvailable(UINT format);

// Text helpers that open and close the clipboard themselves.
bool SetClipboardText(const QString& text);
bool GetClipboardText(QString* text);

// Tests: when false, OpenClipboard fails, as when another window holds it.
void SetClipboardAvailable(bool available);

} // namespace KXPlatform
