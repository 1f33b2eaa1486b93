/*
 * Provides what design objects share: name and tag, loading and saving, selection state, undo
 * records, deletion and explorer items, with empty or neutral defaults for derived classes to
 * override. An edit first calls RecordPropertyChange, and after an undo RestoreAfterPropertyUndo
 * runs the refresh whose kind was kept in the record. A deletion starts in DeleteDesignObject,
 * which records the object before removing it. The designer pointer doubles as the controller and
 * may be null; notifications, undo and report access are then skipped.
 */
#include "model/object.h"

#include "model/explorer_item.h"
#include "model/report.h"
#include "platform/win/message_box.h"
#include "toolkit/resource_strings.h"
#include "model/design_host.h"

#include "editing/delete_memento.h"
#include "editing/property_memento.h"
#include "editing/undo_manager.h"
#include "model/selection_set.h"

#include <QTreeWidget>

namespace KXDesign {

namespace {
constexpr UINT kMsgCannotDeleteDirectly = 26053;
constexpr UINT kMsgCaption = 29024;
constexpr const OLECHAR* kTagKey = u"Tag";
} // namespace

CDSObject::CDSObject(CDSObject* owner, IDesignHost* designer) : m_owner(owner), m_designer(designer) {}

CDSObject::~CDSObject()
{
    // The derived parts are already destroyed here, so virtual calls such as Invalidate reach the
    // empty base versions. The selection and the controller must drop their pointers before the
    // memory goes.
    if (IDesignHost* controller = GetController()) {
        if (CSelectionSet* selection = controller->GetSelectionSet())
            selection->Deselect(this);
        controller->ForgetObject(this);
    }
    m_tag.Empty();
    m_name.Empty();
}

ClassTypeCode CDSObject::GetTypeId() const { return TypeCode::Object; }
void CDSObject::CollectAttachmentRecords(std::vector<AttachmentRecord>&) {}
KXEngine::IEngineObject* CDSObject::CreateEngineObject() { return nullptr; }
void CDSObject::AddChildrenToExplorer(QTreeWidgetItem*) {}
void CDSObject::AddChildrenToObjectList() {}
void CDSObject::GetObjectPath(ObjectPath&) const {}
QString CDSObject::GetName() const { return m_name.ToQString(); }

void CDSObject::SetName(const QString& name)
{
    SetNameBstr(name);
    // Also for an equal text, so that every view of the name refreshes.
    if (IDesignHost* controller = GetController())
        controller->NotifyChange(kChangeObjectName, this);
}

int CDSObject::GetTreeImageIndex() const { return kImageOther; }

QString CDSObject::GetDisplayName() const
{
    return m_name.IsEmpty() ? GetTypeDisplayName() : m_name.ToQString();
}

QString CDSObject::GetTypeDisplayName() const { return {}; }
QString CDSObject::GetTypeNameEnglish() const { return {}; }
QString CDSObject::GetTypeNameLocal() const { return {}; }

QString CDSObject::GetDisplayNameEnglish() const
{
    return m_name.IsEmpty() ? GetTypeNameEnglish() : m_name.ToQString();
}

// An override can pass the deletion on to another object, or return null to refuse it, which
// DeleteDesignObject answers with a message.
CDSObject* CDSObject::GetDeleteTarget() { return this; }

bool CDSObject::IsNameUnique(const QString& name) const
{
    const CDSReport* report = GetReport();
    // Without a report there is nothing to compare with, and any name counts as unique.
    return report == nullptr || report->IsNameUnique(name);
}

int CDSObject::GetDragKind() const { return kDragNone; }
void CDSObject::Select(bool) {}

// The default is the heaviest refresh: the rebuild can destroy this object, so callers must not
// use it afterwards.
void CDSObject::Refresh()
{
    if (m_designer)
        m_designer->RebuildDesign();
}

bool CDSObject::HasFont() const { return false; }
IFont* CDSObject::GetFont() const { return nullptr; }
void CDSObject::SetFont(IFont*) {}

void CDSObject::LoadFromEngine(KXEngine::IEngineObject* engine, bool)
{
    // GetText writes straight into the raw string pointer, so the old text has to be freed first
    // or it would leak.
    m_tag.Empty();
    engine->GetText(kTagKey, &m_tag.m_str);
    // Most objects have no tag: keep no text for it rather than an empty one.
    if (m_tag.IsEmpty())
        m_tag.Empty();
}

void CDSObject::SaveToEngine(KXEngine::IEngineObject* engine, bool)
{
    engine->PutText(kTagKey, m_tag.m_str ? m_tag.m_str : u"");
}

void CDSObject::InitNewObject() {}
void CDSObject::AfterLoadLinks() {}
void CDSObject::BeforeLoadLinks() {}
void CDSObject::Delete() {}
void CDSObject::OnLayoutChanged() {}
void CDSObject::OnMetricsChanged() {}

void CDSObject::NotifyAppearanceChanged()
{
    if (IDesignHost* controller = GetController())
        controller->NotifyChange(kChangePropertyList, nullptr);
}

// Setting the same name changes no text but still sends the name notification, which is what
// refreshes the views after an undo.
void CDSObject::ReapplyName() { SetName(GetName()); }
void CDSObject::Invalidate() {}

CDSReport* CDSObject::GetReport() const { return m_designer ? m_designer->GetReport() : nullptr; }

void CDSObject::SetSelectionState(int32_t state)
{
    if (state == m_selectionState)
        return;
    m_selectionState = state;
    Invalidate();
}

// The order matters: AfterLoadLinks resolves names that LoadFromEngine has just read, as a memo
// box does with its flow target.
void CDSObject::LoadWithLinks(KXEngine::IEngineObject* engine, bool full)
{
    BeforeLoadLinks();
    LoadFromEngine(engine, full);
    AfterLoadLinks();
}

void CDSObject::Save(KXEngine::IEngineObject* engine, bool full) { SaveToEngine(engine, full); }

// Copies the object into a fresh engine object, adds that to a new capture in the scratch report
// and reads the text back. Both outputs are cleared first, so the early failure returns null and
// 0.
bool CDSObject::Serialize(bool full, BYTE** buffer, LONG* byteSize)
{
    *buffer = nullptr;
    *byteSize = 0;
    IDesignHost* controller = GetController();
    KXEngine::IEngineReport* scratch = controller ? controller->GetScratchReport() : nullptr;
    KXEngine::IEngineObject* engine = CreateEngineObject();
    if (scratch == nullptr || engine == nullptr)
        return false;
    Save(engine, full);
    scratch->BeginCapture();
    engine->AddToCapture();
    return SUCCEEDED(scratch->GetCapturedText(buffer, byteSize));
}

// Call this before changing the property, because the record is built from the object's present
// state. Without an undo manager it does nothing and the edit cannot be undone.
void CDSObject::RecordPropertyChange(PropertyRefreshKind kind)
{
    IDesignHost* controller = GetController();
    if (controller == nullptr || controller->GetUndoManager() == nullptr)
        return;
    // The record is made before anything changes: a failure leaves the property as it was.
    auto memento = std::make_unique<KXUndoRedo::CObjectPropertyMemento>(this, kind);
    controller->GetUndoManager()->Push(std::move(memento));
}

void CDSObject::RestoreAfterPropertyUndo(PropertyRefreshKind kind)
{
    // A rebuild destroys this object: take what the notification needs first.
    IDesignHost* controller = GetController();
    switch (kind) {
    case kRefreshLayout:
        OnLayoutChanged();
        break;
    case kRefreshMetrics:
        OnMetricsChanged();
        break;
    case kRefreshAppearance:
        NotifyAppearanceChanged();
        break;
    case kRefreshName:
        ReapplyName();
        break;
    default:
        if (m_designer)
            m_designer->RebuildDesign();
        break;
    }
    // Only the local pointer is used from here on, since a rebuild may have destroyed the members.
    if (controller)
        controller->NotifyChange(kChangePropertyValues, nullptr);
}

// Has to run before RemoveAndDestroy, while the object is still whole and in its place.
void CDSObject::RecordDelete()
{
    IDesignHost* controller = GetController();
    if (controller == nullptr || controller->GetUndoManager() == nullptr)
        return;
    controller->GetUndoManager()->Push(std::make_unique<KXUndoRedo::CDeleteObjectMemento>(this));
}

void CDSObject::RemoveAndDestroy()
{
    if (IDesignHost* controller = GetController()) {
        // Deselecting comes first because Delete may destroy the object. The base Delete is empty,
        // so the actual removal is the override's work.
        if (CSelectionSet* selection = controller->GetSelectionSet())
            selection->Deselect(this);
    }
    Delete();
}

// Joins the names from the root down with dots: owner path "Report1.Section1" and own name "Text1"
// give "Report1.Section1.Text1". An empty part adds no dot, and an unnamed object contributes its
// English type name whatever the designer's language.
QString CDSObject::GetFullName() const
{
    const QString own = GetDisplayNameEnglish();
    if (m_owner == nullptr)
        return own; // the report: its owner is the designer
    const QString ownerName = m_owner->GetFullName();
    if (own.isEmpty())
        return ownerName;
    return ownerName.isEmpty() ? own : ownerName + u'.' + own;
}

QString CDSObject::GetTypeDisplayText(UINT englishId, UINT chineseId) const
{
    const bool native = m_designer && m_designer->AsNativeUI();
    return KXReuse::GetResString(native ? chineseId : englishId);
}

void CDSObject::SetNewObjectName(const QString& name)
{
    // The name must be in place before InitNewObject, which may use it, as a memo box does for its
    // first text.
    SetNameBstr(name);
    InitNewObject();
}

QTreeWidgetItem* CDSObject::AddToExplorer(QTreeWidgetItem* parent)
{
    // The item is placed before its children are added, so they have a parent to go under.
    QTreeWidgetItem* item = InsertExplorerItem(parent);
    AddChildrenToExplorer(item);
    return item;
}

QTreeWidgetItem* CDSObject::InsertExplorerItem(QTreeWidgetItem* parent)
{
    auto* item = new CExplorerItem(this, GetTreeImageIndex());
    item->setText(0, GetDisplayName());
    if (parent != nullptr)
        parent->addChild(item);
    else if (m_designer && m_designer->ExplorerTree())
        m_designer->ExplorerTree()->addTopLevelItem(item);
    return item;
}

void CDSObject::AddSelfToObjectList()
{
    if (m_designer)
        m_designer->AddInspectorPickerItem(this);
}

bool CDSObject::AssignText(CComBSTR& member, const QString& text)
{
    // Texts that the locale ranks as equal count as unchanged even if their characters differ; the
    // old text then stays and callers skip their repaint.
    if (member.ToQString().localeAwareCompare(text) == 0)
        return false;
    member = text;
    return true;
}

void DeleteDesignObject(CDSObject* object)
{
    CDSObject* target = object->GetDeleteTarget();
    if (target == nullptr) {
        KXPlatform::MessageBoxW(nullptr, KXReuse::GetResString(kMsgCannotDeleteDirectly),
                                KXReuse::GetResString(kMsgCaption), KXPlatform::MB_ICONINFORMATION);
        return;
    }
    ObjectPath path;
    // The path is read while the target still exists, and the undo record likewise has to precede
    // the removal.
    target->GetObjectPath(path);
    // Columns and title cells record their own deletion.
    if (path.kind != PathKind::Column && path.kind != PathKind::ColumnTitleCell)
        target->RecordDelete();
    target->RemoveAndDestroy();
}

} // namespace KXDesign
