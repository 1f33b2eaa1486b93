#pragma once
// CDSPageHeader: the page header, printed at the top of every page.
#include "model/report_section.h"

namespace KXDesign {

class CDSPageHeader : public CDSReportSection {
public:
    using CDSReportSection::CDSReportSection;

    // CDSObject
    ClassTypeCode GetTypeId() const override { return TypeCode::PageHeader; }
    void GetObjectPath(ObjectPath& path) const override { path = MakePath(PathKind::PageHeader); }
    QString GetTypeDisplayName() const override;
    QString GetTypeNameEnglish() const override;
    QString GetTypeNameLocal() const override;
    void Select(bool addToSelection) override;
    void Delete() override;

    // CDSSection: in page view the header fills the top margin and grows upwards.
    bool IsResizedFromTop() const override { return IsPageView(); }

    // CDSReportSection: a sub-report cannot sit in a page header.
    int32_t GetControlPathKind() const override { return PathKind::PageHeaderControl; }
    bool CanHoldControlType(int16_t type) const override { return type != kSubReportControlType; }
    const char16_t* EngineClass() const override { return u"PageHeader"; }

    static constexpr int16_t kSubReportControlType = 9;
};

} // namespace KXDesign
