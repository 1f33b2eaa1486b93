/*
 * Implements the callbacks that let one collection editor work on four kinds of collection. Each
 * Init function gives a property its name and ids and then its list, add, remove and move
 * functions. The callbacks receive plain CDSObject pointers, cast them to the class they need and
 * do nothing when the cast fails. Changes go through the KXUndoRedo operations, so the model is
 * not modified here directly.
 */
#include "property/collection_members.h"

#include "editing/structure_actions.h"
#include "model/column.h"
#include "model/detail_grid.h"
#include "model/field.h"
#include "model/group.h"
#include "model/parameter.h"
#include "model/recordset.h"
#include "model/report.h"

namespace KXDesign::KXProperty {

namespace {

template <class T>
void ListOwned(const std::vector<std::unique_ptr<T>>& owned, std::vector<CDSObject*>* members)
{
    // The list borrows raw pointers from the owner's unique_ptrs, so it goes stale once a member
    // is deleted and has to be filled again after a change.
    members->clear();
    for (const auto& member : owned)
        members->push_back(member.get());
}

void ListColumns(CDSObject* owner, std::vector<CDSObject*>* members)
{
    // Cleared before the cast, so an owner of another class gives an empty list and not the
    // previous members.
    members->clear();
    if (auto* grid = dynamic_cast<CDSDetailGrid*>(owner))
        ListOwned(grid->Columns(), members);
}

CDSObject* AddColumn(CDSObject* owner)
{
    auto* grid = dynamic_cast<CDSDetailGrid*>(owner);
    // An owner of the wrong class gives null, which the caller reads as nothing added.
    return grid ? KXUndoRedo::InsertColumnWithUndo(grid) : nullptr;
}

void RemoveColumn(CDSObject*, CDSObject* member)
{
    // The owner argument is unused because the member alone is enough for the operation.
    if (auto* column = dynamic_cast<CDSColumn*>(member))
        KXUndoRedo::DeleteColumnWithUndo(column);
}

void ListGroups(CDSObject* owner, std::vector<CDSObject*>* members)
{
    members->clear();
    if (auto* grid = dynamic_cast<CDSDetailGrid*>(owner))
        ListOwned(grid->Groups(), members);
}

CDSObject* AddGroup(CDSObject* owner)
{
    auto* grid = dynamic_cast<CDSDetailGrid*>(owner);
    return grid ? KXUndoRedo::InsertGroupWithUndo(grid) : nullptr;
}

void RemoveGroup(CDSObject*, CDSObject* member)
{
    if (auto* group = dynamic_cast<CDSGroup*>(member))
        KXUndoRedo::DeleteGroupWithUndo(group);
}

void MoveGroup(CDSObject* member, int index)
{
    if (auto* group = dynamic_cast<CDSGroup*>(member))
        KXUndoRedo::SetGroupOrderWithUndo(group, index);
}

void ListFields(CDSObject* owner, std::vector<CDSObject*>* members)
{
    members->clear();
    if (auto* recordset = dynamic_cast<CDSRecordset*>(owner))
        ListOwned(recordset->Fields(), members);
}

CDSObject* AddField(CDSObject* owner)
{
    auto* recordset = dynamic_cast<CDSRecordset*>(owner);
    return recordset ? KXUndoRedo::InsertFieldWithUndo(recordset) : nullptr;
}

void RemoveField(CDSObject*, CDSObject* member)
{
    if (auto* field = dynamic_cast<CDSField*>(member))
        KXUndoRedo::DeleteFieldWithUndo(field);
}

void MoveField(CDSObject* member, int index)
{
    if (auto* field = dynamic_cast<CDSField*>(member))
        KXUndoRedo::SetFieldOrderWithUndo(field, index);
}

void ListParameters(CDSObject* owner, std::vector<CDSObject*>* members)
{
    members->clear();
    if (auto* report = dynamic_cast<CDSReport*>(owner))
        ListOwned(report->Parameters(), members);
}

CDSObject* AddParameter(CDSObject* owner)
{
    auto* report = dynamic_cast<CDSReport*>(owner);
    // Parameters are inserted through the design host, not the report, so a report without a
    // designer adds nothing and returns null.
    IDesignHost* designer = report ? report->GetDesigner() : nullptr;
    return designer ? KXUndoRedo::InsertParameterWithUndo(*designer) : nullptr;
}

void RemoveParameter(CDSObject*, CDSObject* member)
{
    // The cast serves as a type test; the operation itself takes the base pointer.
    if (dynamic_cast<CDSParameter*>(member))
        KXUndoRedo::DeleteParameterWithUndo(member);
}

void MoveParameter(CDSObject* member, int index)
{
    if (dynamic_cast<CDSParameter*>(member))
        KXUndoRedo::SetParameterOrderWithUndo(member, index);
}

void Name(CCollectionProperty& property, const WCHAR* name, int32_t display, int32_t description)
{
    property.SetEnglishName(name);
    property.SetDisplayId(display);
    property.SetDescriptionId(description);
}

} // namespace

void InitColumnsCollection(CCollectionProperty& property)
{
    Name(property, u"Columns", kIdColumnsDisplay, kIdColumnsDescription);
    // The order of columns is not changed here.
    property.SetCollectionFns(&ListColumns, &AddColumn, &RemoveColumn, nullptr);
}

void InitGroupsCollection(CCollectionProperty& property)
{
    Name(property, u"Groups", kIdGroupsDisplay, kIdGroupsDescription);
    // The four function types differ, so a swapped argument does not compile, but a callback that
    // belongs to another collection would.
    property.SetCollectionFns(&ListGroups, &AddGroup, &RemoveGroup, &MoveGroup);
}

void InitFieldsCollection(CCollectionProperty& property)
{
    Name(property, u"Fields", kIdFieldsDisplay, kIdFieldsDescription);
    property.SetCollectionFns(&ListFields, &AddField, &RemoveField, &MoveField);
}

void InitParametersCollection(CCollectionProperty& property)
{
    Name(property, u"Parameters", kIdParametersDisplay, kIdParametersDescription);
    property.SetCollectionFns(&ListParameters, &AddParameter, &RemoveParameter, &MoveParameter);
}

} // namespace KXDesign::KXProperty
