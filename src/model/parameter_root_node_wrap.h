#pragma once
// CDSParameterRootNodeWrap: the explorer folder "Parameters" of the report. It
// lists the report's parameters; selecting it selects the report. It is
// neither loaded nor saved.
#include "model/object.h"

namespace KXDesign {

class CDSReport;

class CDSParameterRootNodeWrap : public CDSObject {
public:
    CDSParameterRootNodeWrap(CDSReport* report, IDesignHost* designer);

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
