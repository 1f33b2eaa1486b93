#pragma once
// CDSReportFooter: a report footer, printed once at the end of the report.
#include "model/report_band_section.h"

namespace KXDesign {

class CDSReportFooter : public CDSReportBandSection {
public:
    using CDSReportBandSection::CDSReportBandSection;

    // CDSObject
    ClassTypeCode GetTypeId() const override { return TypeCode::ReportFooter; }
    void GetObjectPath(ObjectPath& path) const override;
    void Select(bool addToSelection) override;
    void Delete() override;
    void LoadFromEngine(KXEngine::IEngineObject* engine, bool full) override;
    void SaveToEngine(KXEngine::IEngineObject* engine, bool full) override;

    // CDSSection: in page view the footer sits on the bottom margin and grows upwards.
    bool IsResizedFromTop() const override { return IsPageView(); }

    // CDSReportSection
    int32_t GetControlPathKind() const override { return PathKind::ReportFooterControl; }
    int GetIndex() const override;
    const char16_t* EngineClass() const override { return u"ReportFooter"; }

    bool PrintAtBottom() const { return m_printAtBottom != 0; }
    void SetPrintAtBottom(bool on) { m_printAtBottom = on ? 1 : 0; }

protected:
    UINT EnglishNameId() const override { return 344; }
    UINT ChineseNameId() const override { return 23028; }

private:
    int16_t m_printAtBottom = 0;
};

} // namespace KXDesign
