#pragma once
// CDSFloatSection: the section whose controls float over the page. Its one
// float cell loads from and saves into the engine report itself.
#include "model/section.h"

#include <QByteArray>

#include <utility>
#include <vector>

namespace KXDesign {

class CDSFloatSection : public CDSSection {
public:
    CDSFloatSection(CDSObject* owner, IDesignHost* designer);

    // CDSObject
    ClassTypeCode GetTypeId() const override { return TypeCode::FloatSection; }
    void GetObjectPath(ObjectPath& path) const override { path = ObjectPath{}; }
    void AddChildrenToExplorer(QTreeWidgetItem* item) override;
    void AddChildrenToObjectList() override;
    QString GetDisplayName() const override;
    QString GetTypeDisplayName() const override;
    QString GetTypeNameEnglish() const override;
    QString GetTypeNameLocal() const override;
    void Select(bool addToSelection) override;
    void Delete() override {}
    void LoadFromEngine(KXEngine::IEngineObject* engine, bool full) override;
    void SaveToEngine(KXEngine::IEngineObject* engine, bool full) override;

    // CDSBandObject
    int GetHeight() const override { return 0; }
    void MoveTo(int y) override;

    // CDSSection
    void LayoutCells(bool keepRelative) override;

    int32_t GetControlPathKind() const { return PathKind::FloatControl; }
    int GetIndex() const { return -1; }
    bool CanHoldControlType(int16_t) const { return true; }
    // The controls of the float cell.
    size_t ControlCount() const;

protected:
    bool LaysOutCellsOnSize() const override { return true; }

private:
    // Without a band cell class in the build the float controls are kept as
    // engine texts (class, text).
    std::vector<std::pair<QString, QByteArray>> m_keptControls;
};

} // namespace KXDesign
