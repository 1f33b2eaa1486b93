#pragma once
// CDSFloatControlsRootNodeWrap: the explorer folder "FloatControls" of the
// report. It lists the controls of the float section's cell; selecting it
// selects the report. It is neither loaded nor saved.
#include "model/object.h"

namespace KXDesign {

class CDSReport;

class CDSFloatControlsRootNodeWrap : public CDSObject {
public:
    CDSFloatControlsRootNodeWrap(CDSReport* report, IDesignHost* designer);

    // CDSObject
    ClassTypeCode GetTypeId() const override { return TypeCode::Object; }
    void AddChildrenToExplorer(QTreeWidgetItem* item) override;
    int GetTreeImageIndex() const override { return kImageFolder; }
    QString GetTypeDisplayName() const override;
    QString GetTypeNameEnglish() const override;
    QString GetTypeNameLocal() const override;
    void Select(bool addToSelection) override;
    void Delete() override {}

    CDSReport* GetReport() const;
};

} // namespace KXDesign
