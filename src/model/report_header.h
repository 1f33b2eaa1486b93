#pragma once
// CDSReportHeader: a report header, printed once at the start of the report.
#include "model/report_section.h"

namespace KXDesign {

class CDSReportHeader : public CDSReportSection {
public:
    using CDSReportSection::CDSReportSection;

    // CDSObject
    ClassTypeCode GetTypeId() const override { return TypeCode::ReportHeader; }
    void GetObjectPath(ObjectPath& path) const override;
    QString GetTypeDisplayName() const override;
    QString GetTypeNameEnglish() const override;
    QString GetTypeNameLocal() const override;
    void Select(bool addToSelection) override;
    void Delete() override;
    void LoadFromEngine(KXEngine::IEngineObject* engine, bool full) override;
    void SaveToEngine(KXEngine::IEngineObject* engine, bool full) override;

    // CDSReportSection
    int32_t GetControlPathKind() const override { return PathKind::ReportHeaderControl; }
    int GetIndex() const override;
    const char16_t* EngineClass() const override { return u"ReportHeader"; }

    bool KeepTogether() const { return m_keepTogether != 0; }
    void SetKeepTogether(bool on) { m_keepTogether = on ? 1 : 0; }
    int32_t NewPage() const { return m_newPage; }
    void SetNewPage(int32_t value) { m_newPage = value; }
    bool RepeatOnPage() const { return m_repeatOnPage != 0; }
    void SetRepeatOnPage(bool on) { m_repeatOnPage = on ? 1 : 0; }

private:
    int16_t m_keepTogether = 1;
    int32_t m_newPage = 1;
    int16_t m_repeatOnPage = 0;
};

} // namespace KXDesign
