#pragma once
// CSelectionSet: the designer's current selection, an ordered list of design
// objects and the kind that says what sort of objects they are. The last
// object of a selection of several is the current one. The set writes each
// object's selection state, so that the object paints itself selected.
#include "kx/designer_enums.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace KXDesign {

class CDSObject;
class IDesignHost;
namespace KXUndoRedo {
class IUndoHost;
}

// The kinds of a selection: KXSelectionObjectType of the type library.
using ::KXSelectionObjectType;
using enum ::KXSelectionObjectType;

class CSelectionSet {
public:
    // Told whether the selected state (controls selected) or the usual state
    // is to be current.
    using InteractionStateHandler = std::function<void(bool controlsSelected)>;

    explicit CSelectionSet(IDesignHost* designer);
    ~CSelectionSet();
    CSelectionSet(const CSelectionSet&) = delete;
    CSelectionSet& operator=(const CSelectionSet&) = delete;

    // The control that hears of selection changes (InspectorChange, toolbar).
    void SetHost(KXUndoRedo::IUndoHost* host) { m_host = host; }
    void SetInteractionStateHandler(InteractionStateHandler handler) { m_interactionHandler = std::move(handler); }

    // The report alone, unless it already is the whole selection.
    void SelectReport();
    // Kinds 6 and 7; a control added to a non-empty set makes the kind 7.
    void SelectControl(CDSObject* control, bool add);
    // Homogeneous kinds: a selection of another kind is dropped first.
    void SelectColumn(CDSObject* column, bool add);
    void SelectContentCell(CDSObject* cell, bool add);
    void SelectTitleCell(CDSObject* cell, bool add);
    void SelectField(CDSObject* field, bool add);
    void SelectParameter(CDSObject* parameter, bool add);
    // Kind 14, keeping what was selected before when adding.
    void SelectGroup(CDSObject* group, bool add);
    // Single-object kinds: the object becomes the whole selection.
    void SelectPageHeader(CDSObject* section);
    void SelectPageFooter(CDSObject* section);
    void SelectReportHeader(CDSObject* section);
    void SelectReportFooter(CDSObject* section);
    void SelectDetailGrid(CDSObject* grid);
    void SelectColumnContent(CDSObject* section);
    void SelectColumnTitle(CDSObject* section);
    void SelectGroupHeader(CDSObject* section);
    void SelectGroupFooter(CDSObject* section);
    void SelectRecordset(CDSObject* recordset);
    void SelectCrossTab(CDSObject* crossTab);

    // Appends the object as the current one (moving it to the end when it is
    // already selected); without add it replaces the selection.
    void AddObject(CDSObject* object, bool add);
    // Takes the object out; the report is selected when nothing remains.
    void Deselect(CDSObject* object);
    // Clears every object's state and the list; kind and notification are the caller's.
    void DeselectAll();
    // Empties the list without touching the objects, which are about to go.
    void Forget();

    void SetKind(KXSelectionObjectType kind);
    KXSelectionObjectType GetSelectionKind() const { return m_selectionKind; }
    void UpdateInteractionState();

    // Holds notifications back until EndUpdate, which sends one when any was due.
    void BeginUpdate();
    void EndUpdate();
    bool IsUpdateLocked() const { return m_updateLock; }
    void NotifyChanged();

    int GetCount() const { return int(m_objects.size()); }
    bool IsEmpty() const { return m_objects.empty(); }
    bool IsSingle() const { return m_objects.size() == 1; }
    // Null when out of range.
    CDSObject* GetAt(int index) const;
    // The current object: the last one, null when empty.
    CDSObject* GetCurrent() const { return m_objects.empty() ? nullptr : m_objects.back(); }
    bool Contains(const CDSObject* object) const;
    const std::vector<CDSObject*>& Objects() const { return m_objects; }
    bool IsReportAlone() const;
    bool CanDelete() const;

private:
    void SelectHomogeneous(KXSelectionObjectType kind, CDSObject* object, bool add);
    void SelectAlone(KXSelectionObjectType kind, CDSObject* object);
    // Gives the last object state 1 when alone, else 2.
    void MarkLast();

    bool m_updateLock = false;
    bool m_changedWhileLocked = false;
    KXSelectionObjectType m_selectionKind = kxdssReport;
    std::vector<CDSObject*> m_objects;
    IDesignHost* m_designer;
    KXUndoRedo::IUndoHost* m_host = nullptr;
    InteractionStateHandler m_interactionHandler;
};

} // namespace KXDesign
