/*
 * Copies the name and print settings shared by report headers and footers to and from an engine
 * section, and builds type names from the two string ids the concrete class supplies. Loading and
 * saving run the base class first, so the section and its cell are handled before these values.
 */
#include "model/report_band_section.h"

#include "toolkit/resource_strings.h"

namespace KXDesign {

QString CDSReportBandSection::GetTypeDisplayName() const { return GetTypeDisplayText(EnglishNameId(), ChineseNameId()); }
QString CDSReportBandSection::GetTypeNameEnglish() const { return KXReuse::GetResString(EnglishNameId()); }
QString CDSReportBandSection::GetTypeNameLocal() const { return KXReuse::GetResString(ChineseNameId()); }

void CDSReportBandSection::LoadFromEngine(KXEngine::IEngineObject* engine, bool full)
{
    CDSReportSection::LoadFromEngine(engine, full);
    // The call below writes straight into the raw string pointer, so the old string must be freed
    // first or it would leak.
    m_name.Empty();
    engine->GetText(u"Name", &m_name.m_str);
    VARIANT_BOOL flag = VARIANT_TRUE;
    // A failed read keeps the member's present value, which is 1 on a new section.
    if (SUCCEEDED(engine->GetBool(u"KeepTogether", &flag)))
        m_keepTogether = flag != VARIANT_FALSE ? 1 : 0;
    LONG value = 1;
    if (SUCCEEDED(engine->GetLong(u"NewPage", &value)))
        m_newPage = value;
    flag = VARIANT_FALSE;
    if (SUCCEEDED(engine->GetBool(u"RepeatOnPage", &flag)))
        m_repeatOnPage = flag != VARIANT_FALSE ? 1 : 0;
}

void CDSReportBandSection::SaveToEngine(KXEngine::IEngineObject* engine, bool full)
{
    CDSReportSection::SaveToEngine(engine, full);
    engine->PutText(u"Name", m_name.m_str ? m_name.m_str : u"");
    engine->PutBool(u"KeepTogether", m_keepTogether ? VARIANT_TRUE : VARIANT_FALSE);
    engine->PutLong(u"NewPage", m_newPage);
    engine->PutBool(u"RepeatOnPage", m_repeatOnPage ? VARIANT_TRUE : VARIANT_FALSE);
}

} // namespace KXDesign
