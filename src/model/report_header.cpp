/*
 * Finds a header's place through its owning report and passes selection and deletion on to the
 * selection set and the report. Loading and saving are inherited unchanged from the band section.
 */
#include "model/report_header.h"

#include "model/report.h"
#include "model/selection_set.h"
#include "model/design_host.h"

namespace KXDesign {

void CDSReportHeader::GetObjectPath(ObjectPath& path) const { path = MakePath(PathKind::ReportHeader, GetIndex()); }


int CDSReportHeader::GetIndex() const
{
    const CDSReport* report = GetOwnerReport();
    // Without an owning report the index is -1, and GetObjectPath puts that into the path as it
    // is.
    return report ? report->IndexOfReportHeader(this) : -1;
}

void CDSReportHeader::Select(bool)
{
    if (IDesignHost* controller = GetController())
        if (CSelectionSet* selection = controller->GetSelectionSet())
            selection->SelectReportHeader(this);
}

void CDSReportHeader::Delete()
{
    if (CDSReport* report = GetOwnerReport())
        report->DeleteReportHeader(this);
}

} // namespace KXDesign
