#pragma once
// The event scripts of the design objects by event name: which objects have
// which events, and reading and storing one script through the object's own
// setter. The script editor and the script browser both go through here, so
// that they agree on what script an (object, event) pair means.
#include "model/object.h"

#include <QString>

namespace KXDesign {

// False when the object has no event of that name (the text is then empty).
bool GetEventScript(const CDSObject* object, const QString& eventName, QString* text);
// False when the object has no event of that name; nothing is recorded here.
bool SetEventScript(CDSObject* object, const QString& eventName, const QString& text);

} // namespace KXDesign
