/*
 * Gives the page header its type names in two languages and passes selecting and deleting on to
 * the objects in charge, the host's selection set and the owning report.
 */
#include "model/page_header.h"

#include "model/report.h"
#include "model/selection_set.h"
#include "toolkit/resource_strings.h"
#include "model/design_host.h"

namespace KXDesign {

namespace {
constexpr UINT kEnglishName = 346;
constexpr UINT kChineseName = 23029;
} // namespace

QString CDSPageHeader::GetTypeDisplayName() const { return GetTypeDisplayText(kEnglishName, kChineseName); }
QString CDSPageHeader::GetTypeNameEnglish() const { return KXReuse::GetResString(kEnglishName); }
QString CDSPageHeader::GetTypeNameLocal() const { return KXReuse::GetResString(kChineseName); }

// The flag is ignored: the selection set gets the header alone. Without a host or a selection set
// nothing happens.
void CDSPageHeader::Select(bool)
{
    if (IDesignHost* controller = GetController())
        if (CSelectionSet* selection = controller->GetSelectionSet())
            selection->SelectPageHeader(this);
}

void CDSPageHeader::Delete()
{
    if (CDSReport* report = GetOwnerReport())
        report->DeletePageHeader();
}

} // namespace KXDesign
