#pragma once
// CDSReportBandSection: what report headers and footers share, their name
// and the settings by which the report prints them.
#include "model/report_section.h"

namespace KXDesign {

class CDSReportBandSection : public CDSReportSection {
public:
    using CDSReportSection::CDSReportSection;

    // CDSObject
    QString GetTypeDisplayName() const override;
    QString GetTypeNameEnglish() const override;
    QString GetTypeNameLocal() const override;
    void LoadFromEngine(KXEngine::IEngineObject* engine, bool full) override;
    void SaveToEngine(KXEngine::IEngineObject* engine, bool full) override;

    bool KeepTogether() const { return m_keepTogether != 0; }
    void SetKeepTogether(bool on) { m_keepTogether = on ? 1 : 0; }
    int32_t NewPage() const { return m_newPage; }
    void SetNewPage(int32_t value) { m_newPage = value; }
    bool RepeatOnPage() const { return m_repeatOnPage != 0; }
    void SetRepeatOnPage(bool on) { m_repeatOnPage = on ? 1 : 0; }

protected:
    // The string ids of the kind's English and Chinese type names.
    virtual UINT EnglishNameId() const = 0;
    virtual UINT ChineseNameId() const = 0;

private:
    int16_t m_keepTogether = 1;
    int32_t m_newPage = 1;
    int16_t m_repeatOnPage = 0;
};

} // namespace KXDesign
