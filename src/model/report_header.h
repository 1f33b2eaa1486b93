#pragma once
// CDSReportHeader: a report header, printed once at the start of the report.
#include "model/report_band_section.h"

namespace KXDesign {

class CDSReportHeader : public CDSReportBandSection {
public:
    using CDSReportBandSection::CDSReportBandSection;

    // CDSObject
    ClassTypeCode GetTypeId() const override { return TypeCode::ReportHeader; }
    void GetObjectPath(ObjectPath& path) const override;
    void Select(bool addToSelection) override;
    void Delete() override;

    // CDSReportSection
    int32_t GetControlPathKind() const override { return PathKind::ReportHeaderControl; }
    int GetIndex() const override;
    const char16_t* EngineClass() const override { return u"ReportHeader"; }

protected:
    UINT EnglishNameId() const override { return 342; }
    UINT ChineseNameId() const override { return 23027; }
};

} // namespace KXDesign
