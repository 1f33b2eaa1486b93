#pragma once
// The exception that carries one user-visible message.
#include "message_format.h"

#include "kx/com/types.h"

#include <QString>

#include <initializer_list>

namespace KXReuse {

class CKXException {
public:
    // The message is the text of the string id in the current string module,
    // formatted with the arguments when it has placeholders for them.
    explicit CKXException(UINT stringId);
    CKXException(UINT stringId, std::initializer_list<FormatArg> args);
    // A message given by the thrower itself.
    explicit CKXException(QString message) : m_message(std::move(message)) {}

    const QString& GetMessage() const { return m_message; }

private:
    QString m_message;
};

} // namespace KXReuse
