/*
 * Climbs the owner chain to find an object's report.
 */
#include "model/engine_values.h"

#include "model/report.h"

namespace KXDesign {

CDSReport* RootReportOf(CDSObject* object)
{
    // Starts with the object itself; null yields null.
    for (CDSObject* at = object; at != nullptr; at = at->GetOwner())
        if (auto* report = dynamic_cast<CDSReport*>(at))
            return report;
    return nullptr;
}

} // namespace KXDesign
