#pragma once
// The compiled-in dialog templates the dialogs of this folder are built from.
#include "platform/win/dialog_template.h"

namespace KXDesign {

// The template of the resource id; an unreadable one gives an empty template
// (and a warning), so the dialog still opens and can be cancelled.
KXPlatform::DialogTemplate DialogTemplateOf(int resourceId);

} // namespace KXDesign
