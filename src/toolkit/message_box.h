#pragma once
// Message boxes parented to the active window, with caption text 29024.
#include "message_format.h"

#include "kx/com/types.h"

#include <QString>

namespace KXReuse {

int ShowMessageBox(const QString& text, UINT flags);
int ShowMessageBoxRes(UINT stringId, UINT flags);
// OK and Cancel with the question icon (flags 33).
int AskOkCancelRes(UINT stringId);
// Yes, No and Cancel with the question icon (flags 35).
int AskYesNoCancelRes(UINT stringId);
// The text of the id formatted with the two arguments where it has
// placeholders they cover (else shown unformatted), with the error icon (16).
int ShowErrorMessageRes(UINT stringId, const FormatArg& argument1 = QString(), const FormatArg& argument2 = QString());

} // namespace KXReuse
