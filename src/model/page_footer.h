#pragma once
// CDSPageFooter: the page footer, printed at the bottom of every page.
#include "model/report_section.h"

namespace KXDesign {

class CDSPageFooter : public CDSReportSection {
public:
    using CDSReportSection::CDSReportSection;

    // CDSObject
    ClassTypeCode GetTypeId() const override { return TypeCode::PageFooter; }
    void GetObjectPath(ObjectPath& path) const override { path = MakePath(PathKind::PageFooter); }
    QString GetTypeDisplayName() const override;
    QString GetTypeNameEnglish() const override;
    QString GetTypeNameLocal() const override;
    void Select(bool addToSelection) override;
    void Delete() override;

    // CDSReportSection: a sub-report cannot sit in a page footer.
    int32_t GetControlPathKind() const override { return PathKind::PageFooterControl; }
    bool CanHoldControlType(int16_t type) const override { return type != kSubReportControlType; }
    const char16_t* EngineClass() const override { return u"PageFooter"; }

    static constexpr int16_t kSubReportControlType = 9;
};

} // namespace KXDesign
