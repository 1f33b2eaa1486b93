/*
 * Builds the message when the exception is constructed, so GetMessage returns a finished text.
 */
#include "kx_exception.h"

#include "resource_strings.h"

#include <vector>

namespace KXReuse {

CKXException::CKXException(UINT stringId) : m_message(GetResString(stringId)) {}

CKXException::CKXException(UINT stringId, std::initializer_list<FormatArg> args)
{
    const QString text = GetResString(stringId);
    const std::vector<FormatArg> list(args);
    // If formatting fails, the unformatted text becomes the message.
    if (!FormatResText(text, list, &m_message))
        m_message = text;
}

} // namespace KXReuse
