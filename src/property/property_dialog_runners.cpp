/*
 * Holds the one runner table, built empty on the first call.
 */
#include "property/property_dialog_runners.h"

namespace KXDesign::KXProperty {

PropertyDialogRunners& GetPropertyDialogRunners()
{
    static PropertyDialogRunners runners;
    return runners;
}

} // namespace KXDesign::KXProperty
