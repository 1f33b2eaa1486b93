#pragma once
// CCollPropInspectorDlg: the collection editor. A numbered list of the
// members of a collection, Add, Remove, Up and Down, and an embedded property
// inspector over the selected members. The collection's callbacks do the
// model work and record their own undo; the dialog keeps its list in step.
#include "model/object.h"
#include "model/object_path.h"
#include "model/observer_base.h"
#include "platform/win/template_dialog.h"

#include <QString>

#include <memory>
#include <vector>

namespace KXDesign {

namespace KXProperty {
class CCollectionProperty;
class CPropertyInspector;
} // namespace KXProperty

inline constexpr int kCollPropInspectorDlgId = 220;
inline constexpr int kIdcCollectionList = 204;
inline constexpr int kIdcCollectionUp = 205;
inline constexpr int kIdcCollectionDown = 206;
inline constexpr int kIdcCollectionAdd = 207;
inline constexpr int kIdcCollectionRemove = 208;
inline constexpr int kIdcCollectionHelp = 211;
inline constexpr int kIdcCollectionMembersLabel = 254;
inline constexpr int kIdcCollectionPropertiesLabel = 255;

class CCollPropInspectorDlg final : public KXPlatform::CTemplateDialog, public CObserverBase {
public:
    CCollPropInspectorDlg(const QString& title, KXProperty::CCollectionProperty* property, CDSObject* owner,
                          QWidget* parent = nullptr);
    ~CCollPropInspectorDlg() override;

    KXProperty::CPropertyInspector* GetInspector() const { return m_inspector.get(); }
    const std::vector<CDSObject*>& GetMembers() const { return m_members; }
    CDSObject* GetOwner() const { return m_owner; }

    // CObserverBase
    void OnObjectNameChanged() override;
    void OnReportLayoutRebuilt() override;

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, int code) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    IDesignHost* Designer() const;
    void PlaceInspector();
    // The list's items from the member vector, with the rows of selected chosen.
    void FillList(const std::vector<int>& selected);
    void InsertItem(int index, CDSObject* member);
    void SelectOnly(int index);
    std::vector<int> SelectedIndexes() const;
    void UpdateButtons();
    void SetDirty();
    // Members of the owner read again, the owner found again by its path.
    void ReloadMembers();

    void Add();
    void Remove();
    void Move(int from, int to);
    void MoveSelected(int step);

    QString m_title;
    QWidget* m_up = nullptr;
    QWidget* m_down = nullptr;
    QWidget* m_list = nullptr;
    KXProperty::CCollectionProperty* m_property;
    CDSObject* m_owner;
    std::vector<CDSObject*> m_members;
    std::unique_ptr<KXProperty::CPropertyInspector> m_inspector;
    IDesignHost* m_designer = nullptr;
    ObjectPath m_ownerPath;
    bool m_observing = false;
    // Set by a rebuild of the design tree while a callback runs.
    bool m_reloaded = false;
};

// Runs the collection editor on the owner's collection, parented to the
// active window; every change is applied while it is open.
void OpenCollectionEditor(KXProperty::CCollectionProperty* property, CDSObject* owner);

} // namespace KXDesign
