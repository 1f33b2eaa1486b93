#pragma once
// What the numeric and date-time format dialogs share: the pattern list that
// shows the patterns of the type chosen in the type list, and the modal run
// that hands back the result on OK only.
#include "platform/win/template_dialog.h"

#include <QString>
#include <QStringList>

namespace KXDesign {

inline void ShowPatternsOfChosenType(QWidget* typeList, QWidget* patternList, QStringList (*patternsOfType)(int))
{
    KXPlatform::ListBox_ResetContent(patternList);
    for (const QString& pattern : patternsOfType(KXPlatform::ListBox_GetCurSel(typeList)))
        KXPlatform::ListBox_AddString(patternList, pattern);
}

// Runs Dialog on input; on OK changed is true and the dialog's result is
// returned, on Cancel changed is false and the text is empty.
template <class Dialog, class Result>
QString RunFormatDialog(const QString& input, void (Dialog::*load)(const QString&), Result (Dialog::*result)() const,
                        bool* changed)
{
    Dialog dialog(KXPlatform::GetActiveWindow());
    (dialog.*load)(input);
    const bool ok = dialog.DoModal() == KXPlatform::IDOK;
    if (changed)
        *changed = ok;
    return ok ? QString((dialog.*result)()) : QString();
}

} // namespace KXDesign
