#pragma once
// CDSObject: the base of every object of the design model. It holds what all
// design objects share (name, tag, selection state, owner, designer) and the
// virtual operations through which the designer treats any of them alike.
#include "model/design_host.h"
#include "model/object_path.h"

#include "kx/com/bstr.h"
#include "kx/com/font.h"
#include "kx/engine/engine_interfaces.h"

#include <QString>
#include <Qt>

#include <vector>

class QTreeWidgetItem;

namespace KXDesign {

class IDesignHost;
class CDSReport;
struct AttachmentRecord;

// Kept by each property and passed through its undo record: what the object
// does after the record restored it (see RestoreAfterPropertyUndo).
using PropertyRefreshKind = int32_t;
inline constexpr PropertyRefreshKind kRefreshLayout = 0;     // OnLayoutChanged
inline constexpr PropertyRefreshKind kRefreshMetrics = 1;    // OnMetricsChanged
inline constexpr PropertyRefreshKind kRefreshAppearance = 2; // NotifyAppearanceChanged
inline constexpr PropertyRefreshKind kRefreshName = 3;       // ReapplyName
inline constexpr PropertyRefreshKind kRefreshRebuild = 4;    // any other kind: rebuild the design

// SelectionState values.
inline constexpr int32_t kNotSelected = 0;
inline constexpr int32_t kSelected = 1;
inline constexpr int32_t kSelectedLast = 2;

// Drag kinds of explorer items.
inline constexpr int kDragNone = 0;
inline constexpr int kDragField = 1;
inline constexpr int kDragParameter = 2;

class CDSObject {
public:
    // owner: the design object that holds this one (the report's is null: its
    // owner is the designer itself).
    CDSObject(CDSObject* owner, IDesignHost* designer);
    CDSObject(const CDSObject&) = delete;
    CDSObject& operator=(const CDSObject&) = delete;

    // Virtual operations, in slot order.
    virtual ~CDSObject();
    virtual ClassTypeCode GetTypeId() const;
    virtual void CollectAttachmentRecords(std::vector<AttachmentRecord>& records);
    // A fresh engine object of this kind in the scratch engine report; the
    // caller does not release it. Null when the object has no engine object.
    virtual KXEngine::IEngineObject* CreateEngineObject();
    virtual void AddChildrenToExplorer(QTreeWidgetItem* item);
    virtual void AddChildrenToObjectList();
    virtual void GetObjectPath(ObjectPath& path) const;
    virtual QString GetName() const;
    virtual void SetName(const QString& name);
    virtual int GetTreeImageIndex() const;
    virtual QString GetDisplayName() const;
    virtual QString GetTypeDisplayName() const;
    virtual QString GetTypeNameEnglish() const;
    virtual QString GetTypeNameLocal() const;
    virtual QString GetDisplayNameEnglish() const;
    virtual CDSObject* GetDeleteTarget();
    virtual bool IsNameUnique(const QString& name) const;
    virtual int GetDragKind() const;
    virtual void Select(bool addToSelection);
    virtual void Refresh();
    virtual bool HasFont() const;
    // The effective font, not add-referenced; null when none.
    virtual IFont* GetFont() const;
    virtual void SetFont(IFont* font);
    virtual void LoadFromEngine(KXEngine::IEngineObject* engine, bool full);
    virtual void SaveToEngine(KXEngine::IEngineObject* engine, bool full);
    virtual void InitNewObject();
    virtual void AfterLoadLinks();
    virtual void BeforeLoadLinks();
    virtual void Delete();
    virtual void OnLayoutChanged();
    virtual void OnMetricsChanged();
    virtual void NotifyAppearanceChanged();
    virtual void ReapplyName();
    virtual void Invalidate();

    // Shared state.
    CDSObject* GetOwner() const { return m_owner; }
    // The designer context (null for an object made outside a designer).
    IDesignHost* GetDesigner() const { return m_designer; }
    // The root of the tree, through the designer context.
    CDSReport* GetReport() const;
    // The design controller's services come through the same context.
    IDesignHost* GetController() const { return m_designer; }

    int32_t GetSelectionState() const { return m_selectionState; }
    // Called only by the selection set; repaints when the state changed.
    void SetSelectionState(int32_t state);

    // BeforeLoadLinks, LoadFromEngine, AfterLoadLinks: every load goes through it.
    void LoadWithLinks(KXEngine::IEngineObject* engine, bool full);
    void Save(KXEngine::IEngineObject* engine, bool full);
    // The engine text of the object (task memory, owned by the caller); false
    // and no buffer when the object has no engine object.
    bool Serialize(bool full, BYTE** buffer, LONG* byteSize);
    bool SerializeForDelete(BYTE** buffer, LONG* byteSize) { return Serialize(true, buffer, byteSize); }

    // Records the object's state for undo before one of its properties changes.
    void RecordPropertyChange(PropertyRefreshKind kind);
    // What the object does after a property record restored it.
    void RestoreAfterPropertyUndo(PropertyRefreshKind kind);
    void RecordDelete();
    void RemoveAndDestroy();

    QString GetFullName() const;
    // The Chinese text when the designer shows its native texts, else the English one.
    QString GetTypeDisplayText(UINT englishId, UINT chineseId) const;
    // The first name of a created object: no uniqueness test, no notification.
    void SetNewObjectName(const QString& name);

    QTreeWidgetItem* AddToExplorer(QTreeWidgetItem* parent);
    QTreeWidgetItem* InsertExplorerItem(QTreeWidgetItem* parent);
    void AddSelfToObjectList();

    BSTR GetNameBstr() const { return m_name.Copy(); }
    // Replaces Name only when the texts differ; no notification.
    void SetNameBstr(const QString& name) { AssignText(m_name, name); }
    QString GetTag() const { return m_tag.ToQString(); }
    void SetTag(const QString& tag) { AssignText(m_tag, tag); }

    // The one rule of every text member: replaced only when the new text
    // compares unequal (case-sensitive, user's locale). True when replaced.
    static bool AssignText(CComBSTR& member, const QString& text);

protected:
    CComBSTR m_name;
    CComBSTR m_tag;
    int32_t m_selectionState = kNotSelected;
    CDSObject* m_owner;
    IDesignHost* m_designer;
};

// The delete command on one object (delete action and cut).
void DeleteDesignObject(CDSObject* object);

// Explorer images.
inline constexpr int kImageReport = 0;
inline constexpr int kImageSection = 1;
inline constexpr int kImageControl = 2;
inline constexpr int kImageField = 3;
inline constexpr int kImageFolder = 4;
inline constexpr int kImageOther = 5;

// Data roles of an explorer item: its image index and its design object.
inline constexpr int kExplorerImageRole = Qt::UserRole + 1;
inline constexpr int kExplorerObjectRole = Qt::UserRole + 2;

} // namespace KXDesign
