#pragma once
// CDSGroupHeader: the section printed before each group. In column-occupying
// mode (OccupyColumn set, the group no page group) it prints inside the
// detail rows within the columns it occupies, which it links by name.
#include "model/group_section.h"
#include "model/object_link.h"

namespace KXDesign {

class CDSColumn;

class CDSGroupHeader : public CDSGroupSection, public CObjectAttachee {
public:
    CDSGroupHeader(CDSGroup* group, CDSDetailGrid* grid, IDesignHost* designer);
    ~CDSGroupHeader() override;

    // CDSObject
    ClassTypeCode GetTypeId() const override { return TypeCode::GroupHeader; }
    KXEngine::IEngineObject* CreateEngineObject() override;
    void GetObjectPath(ObjectPath& path) const override;
    QString GetTypeDisplayName() const override;
    QString GetTypeNameEnglish() const override;
    QString GetTypeNameLocal() const override;
    void Select(bool addToSelection) override;
    void BeforeLoadLinks() override;
    void AfterLoadLinks() override;
    // CKXException 24012 for an occupied column name that names no column,
    // after everything else has loaded.
    void LoadFromEngine(KXEngine::IEngineObject* engine, bool full) override;
    void SaveToEngine(KXEngine::IEngineObject* engine, bool full) override;

    // CObjectAttachee: the occupied columns.
    void OnAttacherGone(CObjectAttacher* attacher) override;
    void AttachTo(CObjectAttacher* attacher, int32_t attacherKind) override;
    void ReattachAll() override;
    void DetachAll() override;

    // OccupyColumn set and the group no page group.
    bool IsOccupyingColumns() const;

    // Fields.
    int32_t GetVAlign() const { return m_vAlign; }
    void SetVAlign(int32_t value) { m_vAlign = value; }
    int32_t GetGroupKeepTogether() const { return m_groupKeepTogether; }
    void SetGroupKeepTogether(int32_t value) { m_groupKeepTogether = value; }
    bool GetRepeatOnPage() const { return m_repeatOnPage != 0; }
    void SetRepeatOnPage(bool on) { m_repeatOnPage = on ? 1 : 0; }
    bool GetIncludeFooter() const { return m_includeFooter != 0; }
    void SetIncludeFooter(bool on) { m_includeFooter = on ? 1 : 0; }
    int32_t GetNewPageColumn() const { return m_newPageColumn; }
    void SetNewPageColumn(int32_t value) { m_newPageColumn = value; }
    bool GetOccupyColumn() const { return m_occupyColumn != 0; }
    // When it differs: stores, notifies code 2 and repaints.
    void SetOccupyColumn(bool on);
    bool GetSameAsColumn() const { return m_sameAsColumn != 0; }
    // When it differs: stores and repaints.
    void SetSameAsColumn(bool on);
    // The occupied columns, in their order.
    const std::vector<CDSObject*>& GetOccupiedColumns() const { return m_occupied; }
    bool IsColumnOccupied(const CDSObject* column) const;
    // Names joined with ";".
    QString GetOccupiedColumnsText() const;
    // Names split at ";"; CKXException 24012 for a name that names no column,
    // the list unchanged. A different list is re-linked and repainted.
    void SetOccupiedColumnsText(const QString& text);

private:
    std::vector<CDSObject*> ResolveColumns(const QString& text) const;
    void Register();
    void Unregister();

    int32_t m_vAlign = 1;
    int32_t m_groupKeepTogether = 1;
    int16_t m_repeatOnPage = 0;
    int16_t m_includeFooter = 0;
    int32_t m_newPageColumn = 1;
    int16_t m_occupyColumn = 0;
    int16_t m_sameAsColumn = 1;
    std::vector<CDSObject*> m_occupied;
};

} // namespace KXDesign
