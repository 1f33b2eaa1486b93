#pragma once
// CDSColumnRootNodeWrap: the explorer folder "Columns" of the detail grid. It
// lists the grid's columns; selecting it selects the grid. It is neither
// loaded nor saved.
#include "model/object.h"

namespace KXDesign {

class CDSDetailGrid;

class CDSColumnRootNodeWrap : public CDSObject {
public:
    CDSColumnRootNodeWrap(CDSDetailGrid* grid, IDesignHost* designer);

    // CDSObject
    ClassTypeCode GetTypeId() const override { return TypeCode::Object; }
    void AddChildrenToExplorer(QTreeWidgetItem* item) override;
    void AddChildrenToObjectList() override;
    int GetTreeImageIndex() const override { return kImageFolder; }
    QString GetTypeDisplayName() const override;
    QString GetTypeNameEnglish() const override;
    QString GetTypeNameLocal() const override;
    void Select(bool addToSelection) override;
    void Delete() override {}

    CDSDetailGrid* GetGrid() const;
};

} // namespace KXDesign
