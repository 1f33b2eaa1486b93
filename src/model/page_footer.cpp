/*
 * Gives the page footer its type names in two languages and passes selecting and deleting on to
 * the objects in charge, the host's selection set and the owning report.
 */
#include "model/page_footer.h"

#include "model/report.h"
#include "model/selection_set.h"
#include "toolkit/resource_strings.h"
#include "model/design_host.h"

namespace KXDesign {

namespace {
constexpr UINT kEnglishName = 348;
constexpr UINT kChineseName = 23030;
} // namespace

QString CDSPageFooter::GetTypeDisplayName() const { return GetTypeDisplayText(kEnglishName, kChineseName); }
QString CDSPageFooter::GetTypeNameEnglish() const { return KXReuse::GetResString(kEnglishName); }
QString CDSPageFooter::GetTypeNameLocal() const { return KXReuse::GetResString(kChineseName); }

// The flag is ignored: the selection set gets the footer alone. Without a host or a selection set
// nothing happens.
void CDSPageFooter::Select(bool)
{
    if (IDesignHost* controller = GetController())
        if (CSelectionSet* selection = controller->GetSelectionSet())
            selection->SelectPageFooter(this);
}

void CDSPageFooter::Delete()
{
    if (CDSReport* report = GetOwnerReport())
        report->DeletePageFooter();
}

} // namespace KXDesign
