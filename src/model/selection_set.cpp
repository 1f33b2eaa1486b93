/*
 * Keeps the selected objects in order, together with a kind that is stored separately from the
 * list. A typical Select call settles the kind through SetKind, which may run the interaction
 * handler, and then passes the object to AddObject, which updates list and selection states and
 * ends in NotifyChanged. SelectReport fills the list itself, because it must also work while there
 * is no report. Between BeginUpdate and EndUpdate notifications are merged into one. The set holds
 * plain pointers and doesn't own the objects, so an object has to be taken out, or the list
 * forgotten, before it is destroyed.
 */
#include "model/selection_set.h"

#include "editing/undo_host.h"
#include "model/object.h"
#include "model/report.h"
#include "model/design_host.h"

#include <algorithm>

namespace KXDesign {

CSelectionSet::CSelectionSet(IDesignHost* designer) : m_designer(designer) {}

// The objects may already be gone: the list is not walked.
CSelectionSet::~CSelectionSet() = default;

void CSelectionSet::SelectReport()
{
    CDSObject* report = m_designer ? m_designer->GetReport() : nullptr;
    // Selecting the report again returns early, so listeners aren't told of a change that didn't
    // happen.
    if (report != nullptr && m_objects.size() == 1 && m_objects.front() == report)
        return;
    // While the design is being replaced there is no report: an empty set of
    // kind 1 is then already the report's selection.
    if (report == nullptr && m_objects.empty() && m_selectionKind == kxdssReport)
        return;
    DeselectAll();
    if (report != nullptr) {
        report->SetSelectionState(kSelected);
        m_objects.push_back(report);
    }
    SetKind(kxdssReport);
    NotifyChanged();
}

void CSelectionSet::SelectControl(CDSObject* control, bool add)
{
    if (control == nullptr)
        return;
    // Moving between the single and multi kinds keeps the list; coming from another kind empties
    // it. With a column selected, adding a control therefore gives the single kind, and adding a
    // second control gives the multi kind.
    if (m_selectionKind != kxdssControlSingle && m_selectionKind != kxdssControlMulti)
        DeselectAll();
    SetKind(add && !m_objects.empty() ? kxdssControlMulti : kxdssControlSingle);
    AddObject(control, add);
}

void CSelectionSet::SelectColumn(CDSObject* column, bool add) { SelectHomogeneous(kxdssColumn, column, add); }
void CSelectionSet::SelectContentCell(CDSObject* cell, bool add) { SelectHomogeneous(kxdssColumnContentCell, cell, add); }
void CSelectionSet::SelectTitleCell(CDSObject* cell, bool add) { SelectHomogeneous(kxdssColumnTitleCell, cell, add); }
void CSelectionSet::SelectField(CDSObject* field, bool add) { SelectHomogeneous(kxdssField, field, add); }
void CSelectionSet::SelectParameter(CDSObject* parameter, bool add) { SelectHomogeneous(kxdssParameter, parameter, add); }

void CSelectionSet::SelectGroup(CDSObject* group, bool add)
{
    if (group == nullptr)
        return;
    // No other kind is dropped here, unlike in SelectHomogeneous: with add, objects of different
    // sorts can stand in the list under the group kind.
    SetKind(kxdssGroup);
    AddObject(group, add);
}

void CSelectionSet::SelectPageHeader(CDSObject* section) { SelectAlone(kxdssPageHeader, section); }
void CSelectionSet::SelectPageFooter(CDSObject* section) { SelectAlone(kxdssPageFooter, section); }
void CSelectionSet::SelectReportHeader(CDSObject* section) { SelectAlone(kxdssReportHeader, section); }
void CSelectionSet::SelectReportFooter(CDSObject* section) { SelectAlone(kxdssReportFooter, section); }
void CSelectionSet::SelectDetailGrid(CDSObject* grid) { SelectAlone(kxdssDetailGrid, grid); }
void CSelectionSet::SelectColumnContent(CDSObject* section) { SelectAlone(kxdssColumnContent, section); }
void CSelectionSet::SelectColumnTitle(CDSObject* section) { SelectAlone(kxdssColumnTitle, section); }
void CSelectionSet::SelectGroupHeader(CDSObject* section) { SelectAlone(kxdssGroupHeader, section); }
void CSelectionSet::SelectGroupFooter(CDSObject* section) { SelectAlone(kxdssGroupFooter, section); }
void CSelectionSet::SelectRecordset(CDSObject* recordset) { SelectAlone(kxdssRecordset, recordset); }
void CSelectionSet::SelectCrossTab(CDSObject* crossTab) { SelectAlone(kxdssCrossTab, crossTab); }

void CSelectionSet::SelectHomogeneous(KXSelectionObjectType kind, CDSObject* object, bool add)
{
    if (object == nullptr)
        return;
    // Dropping the old objects here matters when add is true, since AddObject would then keep them
    // beside the new one.
    if (m_selectionKind != kind) {
        DeselectAll();
        SetKind(kind);
    }
    AddObject(object, add);
}

void CSelectionSet::SelectAlone(KXSelectionObjectType kind, CDSObject* object)
{
    if (object == nullptr)
        return;
    SetKind(kind);
    AddObject(object, false);
}

void CSelectionSet::AddObject(CDSObject* object, bool add)
{
    if (object == nullptr)
        return;
    if (!add)
        DeselectAll();
    // An object already selected is taken out first, so the list holds no duplicates. With A, B, C
    // selected, adding A again leaves B, C, A: C falls back to kSelected and A becomes
    // kSelectedLast.
    if (object->GetSelectionState() != kNotSelected || Contains(object)) {
        auto it = std::find(m_objects.begin(), m_objects.end(), object);
        if (it != m_objects.end())
            m_objects.erase(it);
        object->SetSelectionState(kNotSelected);
    }
    // The former current object gives up its mark before the new one is appended, so that one
    // object at most is marked last.
    if (!m_objects.empty())
        m_objects.back()->SetSelectionState(kSelected);
    object->SetSelectionState(m_objects.empty() ? kSelected : kSelectedLast);
    m_objects.push_back(object);
    NotifyChanged();
}

void CSelectionSet::Deselect(CDSObject* object)
{
    auto it = std::find(m_objects.begin(), m_objects.end(), object);
    // An object that isn't listed changes nothing and causes no notification.
    if (it == m_objects.end())
        return;
    m_objects.erase(it);
    object->SetSelectionState(kNotSelected);
    // SelectReport does its own notifying, hence the early return. Deselecting the report when it
    // stands alone brings it straight back.
    if (m_objects.empty()) {
        SelectReport();
        return;
    }
    MarkLast();
    NotifyChanged();
}

void CSelectionSet::DeselectAll()
{
    // The list is emptied first, so that an object repainting itself sees
    // the selection it is leaving already gone.
    std::vector<CDSObject*> objects;
    objects.swap(m_objects);
    for (CDSObject* object : objects)
        object->SetSelectionState(kNotSelected);
}

// The kind stays as it was and nobody is notified.
void CSelectionSet::Forget() { m_objects.clear(); }

void CSelectionSet::SetKind(KXSelectionObjectType kind)
{
    // An unchanged kind doesn't run the handler again.
    if (kind == m_selectionKind)
        return;
    m_selectionKind = kind;
    UpdateInteractionState();
}

void CSelectionSet::UpdateInteractionState()
{
    // The handler is optional, and calling an empty std::function would throw.
    if (m_interactionHandler)
        m_interactionHandler(m_selectionKind == kxdssControlSingle || m_selectionKind == kxdssControlMulti);
}

// The lock is a flag and not a counter: the first EndUpdate releases it, however many BeginUpdate
// calls came before.
void CSelectionSet::BeginUpdate() { m_updateLock = true; }

void CSelectionSet::EndUpdate()
{
    // Released before notifying, otherwise NotifyChanged would merely record the change again.
    m_updateLock = false;
    if (m_changedWhileLocked)
        NotifyChanged();
}

void CSelectionSet::NotifyChanged()
{
    if (m_updateLock) {
        m_changedWhileLocked = true;
        return;
    }
    if (IDesignHost* controller = m_designer)
        controller->NotifyChange(kChangeSelection, nullptr);
    m_changedWhileLocked = false;
    if (m_host) {
        m_host->FireInspectorChange();
        m_host->RefreshToolbarState();
    }
}

CDSObject* CSelectionSet::GetAt(int index) const
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return m_objects[size_t(index)];
}

bool CSelectionSet::Contains(const CDSObject* object) const
{
    return std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end();
}

bool CSelectionSet::IsReportAlone() const
{
    if (m_objects.size() != 1)
        return false;
    const CDSObject* report = m_designer ? m_designer->GetReport() : nullptr;
    // The type check also recognises a report when the designer is null or has no current report.
    return m_objects.front() == report || m_objects.front()->GetTypeId() == TypeCode::Report;
}

bool CSelectionSet::CanDelete() const
{
    // Nothing selected: nothing to delete.
    if (m_objects.empty())
        return false;
    // Several objects count as deletable without being asked; a single one must name a delete
    // target.
    if (m_objects.size() != 1)
        return true;
    if (m_selectionKind == kxdssReport)
        return false;
    return m_objects.front()->GetDeleteTarget() != nullptr;
}

void CSelectionSet::MarkLast()
{
    if (m_objects.empty())
        return;
    m_objects.back()->SetSelectionState(m_objects.size() == 1 ? kSelected : kSelectedLast);
}

} // namespace KXDesign
