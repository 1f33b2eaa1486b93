#pragma once
// CDSGroup: a group of the detail grid. It breaks the detail rows into runs
// of records sharing the values of its ByFields and owns the header printed
// before each run and the footer printed after it.
#include "model/object.h"
#include "model/object_link.h"

#include "kx/com/bstr.h"

#include <memory>

namespace KXDesign {

class CDSDetailGrid;
class CDSGroupHeader;
class CDSGroupFooter;

class CDSGroup : public CDSObject, public CObjectAttachee {
public:
    // owner: the detail grid. Creates the header and the footer.
    CDSGroup(CDSDetailGrid* grid, IDesignHost* designer);
    ~CDSGroup() override;

    // CDSObject
    ClassTypeCode GetTypeId() const override { return TypeCode::Group; }
    KXEngine::IEngineObject* CreateEngineObject() override;
    void AddChildrenToExplorer(QTreeWidgetItem* item) override;
    void AddChildrenToObjectList() override;
    void GetObjectPath(ObjectPath& path) const override;
    void SetName(const QString& name) override;
    int GetTreeImageIndex() const override { return kImageFolder; }
    QString GetTypeDisplayName() const override;
    QString GetTypeNameEnglish() const override;
    QString GetTypeNameLocal() const override;
    CDSObject* GetDeleteTarget() override { return this; }
    void Select(bool addToSelection) override;
    void LoadFromEngine(KXEngine::IEngineObject* engine, bool full) override;
    void SaveToEngine(KXEngine::IEngineObject* engine, bool full) override;
    void BeforeLoadLinks() override;
    void AfterLoadLinks() override;
    void Delete() override;

    // CObjectAttachee: the ByFields links.
    void OnAttacherGone(CObjectAttacher* attacher) override;
    void AttachTo(CObjectAttacher* attacher, int32_t attacherKind) override;
    void ReattachAll() override;
    void DetachAll() override;

    CDSDetailGrid* GetGrid() const;
    CDSGroupHeader* GetHeader() const { return m_header.get(); }
    CDSGroupFooter* GetFooter() const { return m_footer.get(); }
    // The position in the grid's group list, -1 when not listed.
    int GetIndex() const;

    // Fields.
    bool GetPageGroup() const { return m_pageGroup != 0; }
    // When it differs: stores, repaints the header (erasing) and notifies code 2.
    void SetPageGroup(bool on);
    QString GetGroupBeginScript() const { return m_groupBeginScript.ToQString(); }
    void SetGroupBeginScript(const QString& text) { AssignText(m_groupBeginScript, text); }
    QString GetGroupEndScript() const { return m_groupEndScript.ToQString(); }
    void SetGroupEndScript(const QString& text) { AssignText(m_groupEndScript, text); }
    // The linked fields' names joined with ";".
    QString GetByFields() const { return m_byFields.GetNames(); }
    // CKXException 24014 for a name that names no field; the list stays.
    void SetByFields(const QString& text) { m_byFields.SetByNames(text); }
    const std::vector<CDSObject*>& ByFieldTargets() const { return m_byFields.Targets(); }

private:
    int16_t m_pageGroup = 0;
    CComBSTR m_groupBeginScript;
    CComBSTR m_groupEndScript;
    CFieldListLink m_byFields;
    std::unique_ptr<CDSGroupHeader> m_header;
    std::unique_ptr<CDSGroupFooter> m_footer;
};

} // namespace KXDesign
