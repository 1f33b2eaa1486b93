#pragma once
// CDSReportFooter: a report footer, printed once at the end of the report.
#include "model/report_section.h"

namespace KXDesign {

class CDSReportFooter : public CDSReportSection {
public:
    using CDSReportSection::CDSReportSection;

    // CDSObject
    ClassTypeCode GetTypeId() const override { return TypeCode::ReportFooter; }
    void GetObjectPath(ObjectPath& path) const override;
    QString GetTypeDisplayName() const override;
    QString GetTypeNameEnglish() const override;
    QString GetTypeNameLocal() const override;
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

    bool KeepTogether() const { return m_keepTogether != 0; }
    void SetKeepTogether(bool on) { m_keepTogether = on ? 1 : 0; }
    int32_t NewPage() const { return m_newPage; }
    void SetNewPage(int32_t value) { m_newPage = value; }
    bool PrintAtBottom() const { return m_printAtBottom != 0; }
    void SetPrintAtBottom(bool on) { m_printAtBottom = on ? 1 : 0; }
    bool RepeatOnPage() const { return m_repeatOnPage != 0; }
    void SetRepeatOnPage(bool on) { m_repeatOnPage = on ? 1 : 0; }

private:
    int16_t m_keepTogether = 1;
    int32_t m_newPage = 1;
    int16_t m_printAtBottom = 0;
    int16_t m_repeatOnPage = 0;
};

} // namespace KXDesign
