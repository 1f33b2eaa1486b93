/*
 * Commits a site's edit under its guard and fetches its first inspected object, both accepting a
 * null site.
 */
#include "property/property_grid_site.h"

namespace KXDesign::KXProperty {

bool GuardedCommitEdit(CPropertyGridSite* site)
{
    if (!site)
        return false;
    // Remembered so that a nested call leaves an outer caller's guard set.
    const bool wasSet = site->IsCommitGuardSet();
    site->SetCommitGuard(true);
    const bool ok = site->CommitEdit();
    site->SetCommitGuard(wasSet);
    return ok;
}

CDSObject* FirstInspectedObject(CPropertyGridSite* site)
{
    // front() needs a non-empty list.
    if (!site || site->GetInspectedObjects().empty())
        return nullptr;
    return site->GetInspectedObjects().front();
}

} // namespace KXDesign::KXProperty
