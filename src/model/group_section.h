#pragma once
// CDSGroupSection: the header or footer section of a group of the detail
// grid. Its one cell spans the grid's columns; the section's BackColor and
// Font are that cell's. It also holds the read-only rules of the sections'
// printing options.
#include "model/detail_child_section_base.h"

#include <vector>

namespace KXDesign {

class CDSGroup;
class CDSGroupSectionCell;

inline constexpr int32_t kGroupSectionInitialHeight = 24;

// Property states of the group sections' printing options for the selected
// objects: 2 read-only, else 0.
// Read-only when a selected group section's group is a page group.
int32_t StateNotPageGroup(const std::vector<CDSObject*>& selected);
// Read-only as above or when a selected header does not occupy columns.
int32_t StateOccupyColumn(const std::vector<CDSObject*>& selected);
// Read-only as the first or when a selected header occupies columns.
int32_t StateNotOccupyColumn(const std::vector<CDSObject*>& selected);

class CDSGroupSection : public CDSDetailChildSectionBase {
public:
    // owner: the group; grid: the group's grid.
    CDSGroupSection(CDSGroup* group, CDSDetailGrid* grid, IDesignHost* designer);
    ~CDSGroupSection() override;

    // CDSObject
    ClassTypeCode GetTypeId() const override { return TypeCode::GroupSection; }
    QString GetName() const override;
    // Always the type name.
    QString GetDisplayName() const override { return GetTypeDisplayName(); }
    CDSObject* GetDeleteTarget() override;
    void AddChildrenToExplorer(QTreeWidgetItem* item) override;
    void AddChildrenToObjectList() override;
    void Delete() override {}
    void LoadFromEngine(KXEngine::IEngineObject* engine, bool full) override;
    void SaveToEngine(KXEngine::IEngineObject* engine, bool full) override;

    // CDSSection
    void LayoutCells(bool keepRelative) override;

    // CDSDetailChildSectionBase: a group section has no column borders.
    CDSBandCell* HitTestColumnBorder(int, int) const override { return nullptr; }

    CDSGroup* GetGroup() const;
    CDSGroupSectionCell* GetSectionCell() const;
    // The group's position in the grid, -1 when not listed.
    int GetGroupIndex() const;

    // Fields.
    bool GetKeepTogether() const { return m_keepTogether != 0; }
    void SetKeepTogether(bool on) { m_keepTogether = on ? 1 : 0; }
    int32_t GetNewPage() const { return m_newPage; }
    void SetNewPage(int32_t value) { m_newPage = value; }
    bool GetPrintGridBorder() const { return m_printGridBorder != 0; }
    void SetPrintGridBorder(bool on) { m_printGridBorder = on ? 1 : 0; }
    // The cell's.
    OLE_COLOR GetBackColor() const;
    void SetBackColor(OLE_COLOR color);

protected:
    // The engine group's header or footer: the added group's child.
    KXEngine::IEngineObject* CreateGroupChildEngineObject(const OLECHAR* child);
    // Selection kinds 15 and 16.
    void SelectAs(bool header);

    int16_t m_keepTogether = 1;
    int32_t m_newPage = 1;
    int16_t m_printGridBorder = 1;
};

} // namespace KXDesign
