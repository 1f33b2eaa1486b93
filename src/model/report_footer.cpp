#include "model/report_footer.h"

#include "model/report.h"
#include "model/selection_set.h"
#include "toolkit/resource_strings.h"
#include "workspace/design_controller.h"

namespace KXDesign {

namespace {
constexpr UINT kEnglishName = 344;
constexpr UINT kChineseName = 23028;
} // namespace

void CDSReportFooter::GetObjectPath(ObjectPath& path) const { path = MakePath(PathKind::ReportFooter, GetIndex()); }

QString CDSReportFooter::GetTypeDisplayName() const { return GetTypeDisplayText(kEnglishName, kChineseName); }
QString CDSReportFooter::GetTypeNameEnglish() const { return KXReuse::GetResString(kEnglishName); }
QString CDSReportFooter::GetTypeNameLocal() const { return KXReuse::GetResString(kChineseName); }

int CDSReportFooter::GetIndex() const
{
    const CDSReport* report = GetOwnerReport();
    return report ? report->IndexOfReportFooter(this) : -1;
}

void CDSReportFooter::Select(bool)
{
    if (CDesignController* controller = GetController())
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
    CDSReportSection::LoadFromEngine(engine, full);
    m_name.Empty();
    engine->GetText(u"Name", &m_name.m_str);
    VARIANT_BOOL flag = VARIANT_TRUE;
    if (SUCCEEDED(engine->GetBool(u"KeepTogether", &flag)))
        m_keepTogether = flag != VARIANT_FALSE ? 1 : 0;
    LONG value = 1;
    if (SUCCEEDED(engine->GetLong(u"NewPage", &value)))
        m_newPage = value;
    flag = VARIANT_FALSE;
    if (SUCCEEDED(engine->GetBool(u"PrintAtBottom", &flag)))
        m_printAtBottom = flag != VARIANT_FALSE ? 1 : 0;
    flag = VARIANT_FALSE;
    if (SUCCEEDED(engine->GetBool(u"RepeatOnPage", &flag)))
        m_repeatOnPage = flag != VARIANT_FALSE ? 1 : 0;
}

void CDSReportFooter::SaveToEngine(KXEngine::IEngineObject* engine, bool full)
{
    CDSReportSection::SaveToEngine(engine, full);
    engine->PutText(u"Name", m_name.m_str ? m_name.m_str : u"");
    engine->PutBool(u"KeepTogether", m_keepTogether ? VARIANT_TRUE : VARIANT_FALSE);
    engine->PutLong(u"NewPage", m_newPage);
    engine->PutBool(u"PrintAtBottom", m_printAtBottom ? VARIANT_TRUE : VARIANT_FALSE);
    engine->PutBool(u"RepeatOnPage", m_repeatOnPage ? VARIANT_TRUE : VARIANT_FALSE);
}

} // namespace KXDesign
