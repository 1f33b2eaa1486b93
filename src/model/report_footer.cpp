/*
 * Finds a footer's place through its owning report and passes selection and deletion on to the
 * objects that manage them. The object path is built from the index the report gives, so it holds
 * only while the order of footers stays the same. Loading and saving add one print flag after the
 * base class has done its part.
 */
#include "model/report_footer.h"

#include "model/report.h"
#include "model/selection_set.h"
#include "model/design_host.h"

namespace KXDesign {

void CDSReportFooter::GetObjectPath(ObjectPath& path) const { path = MakePath(PathKind::ReportFooter, GetIndex()); }


int CDSReportFooter::GetIndex() const
{
    const CDSReport* report = GetOwnerReport();
    return report ? report->IndexOfReportFooter(this) : -1;
}

// The argument is ignored, so a request to add to the selection takes the same path as a plain
// select.
void CDSReportFooter::Select(bool)
{
    if (IDesignHost* controller = GetController())
        if (CSelectionSet* selection = controller->GetSelectionSet())
            selection->SelectReportFooter(this);
}

void CDSReportFooter::Delete()
{
    if (CDSReport* report = GetOwnerReport())
        report->DeleteReportFooter(this);
}

void CDSReportFooter::LoadFromEngine(KXEngine::IEngineObject* engine, bool full)
{
    CDSReportBandSection::LoadFromEngine(engine, full);
    VARIANT_BOOL flag = VARIANT_FALSE;
    if (SUCCEEDED(engine->GetBool(u"PrintAtBottom", &flag)))
        m_printAtBottom = flag != VARIANT_FALSE ? 1 : 0;
}

void CDSReportFooter::SaveToEngine(KXEngine::IEngineObject* engine, bool full)
{
    CDSReportBandSection::SaveToEngine(engine, full);
    engine->PutBool(u"PrintAtBottom", m_printAtBottom ? VARIANT_TRUE : VARIANT_FALSE);
}

} // namespace KXDesign
