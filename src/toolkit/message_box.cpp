/*
 * The resource-id helpers turn an id into text and funnel into ShowMessageBox, which makes the
 * platform call and hands back its result as the user's answer. Error texts are first run through
 * FormatResText.
 */
#include "message_box.h"

#include "resource_strings.h"

#include "platform/win/message_box.h"

namespace KXReuse {

int ShowMessageBox(const QString& text, UINT flags)
{
    return KXPlatform::MessageBoxW(KXPlatform::GetActiveWindow(), text, GetResString(29024), flags);
}

int ShowMessageBoxRes(UINT stringId, UINT flags) { return ShowMessageBox(GetResString(stringId), flags); }

int AskOkCancelRes(UINT stringId)
{
    return ShowMessageBoxRes(stringId, KXPlatform::MB_OKCANCEL | KXPlatform::MB_ICONQUESTION);
}

int AskYesNoCancelRes(UINT stringId)
{
    return ShowMessageBoxRes(stringId, KXPlatform::MB_YESNOCANCEL | KXPlatform::MB_ICONQUESTION);
}

int ShowErrorMessageRes(UINT stringId, const FormatArg& argument1, const FormatArg& argument2)
{
    const QString pattern = GetResString(stringId);
    QString text = pattern;
    if (HasPlaceholders(pattern)) {
        const FormatArg args[] = {argument1, argument2};
        // A text asking for a third argument, or for a number where a string was given, appears
        // with its raw placeholders.
        if (!FormatResText(pattern, args, &text))
            text = pattern;
    }
    return ShowMessageBox(text, KXPlatform::MB_ICONERROR);
}

} // namespace KXReuse
