#pragma once
// CDSColumnTitleCell: a cell of the title row. A leaf is a column's heading;
// a group cell stands over its children (leaves or other groups) as a
// heading of several columns. Its inner control is a static box.
#include "model/column_cell_base.h"
#include "model/measure_pair.h"

#include <vector>

namespace KXDesign {

class CDSColumnTitle;

class CDSColumnTitleCell : public CDSColumnCellBase {
public:
    // For a leaf, stores itself as the column's title cell; the back colour
    // starts as the row's.
    CDSColumnTitleCell(CDSColumnTitle* row, CDSColumnTitleCell* parent, CDSColumn* column, bool group,
                       IDesignHost* designer);

    // CDSObject
    ClassTypeCode GetTypeId() const override { return TypeCode::ColumnTitleCell; }
    KXEngine::IEngineObject* CreateEngineObject() override;
    void GetObjectPath(ObjectPath& path) const override;
    QString GetName() const override;
    void SetName(const QString& name) override;
    QString GetTypeDisplayName() const override;
    QString GetTypeNameEnglish() const override;
    QString GetTypeNameLocal() const override;
    void AddChildrenToExplorer(QTreeWidgetItem* item) override;
    CDSObject* GetDeleteTarget() override;
    void Delete() override;
    void Select(bool addToSelection) override;
    void LoadFromEngine(KXEngine::IEngineObject* engine, bool full) override;
    void SaveToEngine(KXEngine::IEngineObject* engine, bool full) override;
    // A restored Height lays the title row out again.
    void OnMetricsChanged() override;

    // CDSBandCell
    int32_t GetControlPathKind() const override { return PathKind::TitleCellControl; }
    IFont* GetDefaultFont() const override;
    int32_t GetPathIndex() const override;
    bool CanHoldControlType(int16_t type, int x, int y) const override;
    void CreateInnerControl() override;

    // CDSColumnCellBase: the last leaf's column.
    CDSColumn* GetColumn() const override { return GetLastColumn(); }

    CDSColumnTitle* GetRow() const;
    bool IsGroup() const { return m_group; }
    // The leaf's own column (null for a group cell).
    CDSColumn* GetOwnColumn() const { return m_column; }
    // The column of the first or last leaf under the cell; null when a group
    // on the way has no children.
    CDSColumn* GetFirstColumn() const;
    CDSColumn* GetLastColumn() const;

    // The tree. The lists refer to cells the title row owns.
    CDSColumnTitleCell* GetParentCell() const { return m_parent; }
    void SetParentCell(CDSColumnTitleCell* parent) { m_parent = parent; }
    std::vector<CDSColumnTitleCell*>& Children() { return m_children; }
    const std::vector<CDSColumnTitleCell*>& Children() const { return m_children; }

    bool GetVisible() const { return m_visible != 0; }
    // A leaf gives its column the same value.
    void SetVisible(bool visible);
    // The height of a group's own level; 0 means automatic.
    const MeasurePair& Height() const { return m_height; }
    // Report units; the title row lays its cells out again.
    void SetHeight(double units);
    // The Height in report units converted between two units.
    void ConvertHeightUnits(int32_t from, int32_t to);

    // The inner static box's text.
    QString GetText() const;
    void SetText(const QString& text);

private:
    // The engine grid an engine title cell belongs to.
    static ComPtr<KXEngine::IEngineObject> EngineGridOf(KXEngine::IEngineObject* engineCell);
    void SaveChildren(KXEngine::IEngineObject* engine);
    void LoadChildren(KXEngine::IEngineObject* engine);

    int16_t m_visible = 1;
    MeasurePair m_height;
    bool m_group;
    CDSColumn* m_column;
    std::vector<CDSColumnTitleCell*> m_children;
    CDSColumnTitleCell* m_parent;
};

} // namespace KXDesign
