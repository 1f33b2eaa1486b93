/*
 * Gives callers a template by value, so that they need no error path.
 */
#include "dialogs/dialog_templates.h"

#include <QtGlobal>

namespace KXDesign {

KXPlatform::DialogTemplate DialogTemplateOf(int resourceId)
{
    KXPlatform::DialogTemplate tmpl;
    QString error;
    if (!KXPlatform::LoadDialogTemplate(resourceId, &tmpl, &error)) {
        qWarning("dialog template %d: %s", resourceId, qPrintable(error));
        // Starts again from a blank template, which also clears the id, so that is set afterwards.
        tmpl = KXPlatform::DialogTemplate();
        tmpl.resourceId = resourceId;
    }
    return tmpl;
}

} // namespace KXDesign
