/*
 * Keeps a list of owned records with a cursor on the last one still in effect: undo moves the
 * cursor down, redo moves it up, and a new record first destroys whatever lies beyond it. Records
 * come in singly or through one open group, which enters the list when its outermost level closes.
 * While a record is being applied, m_applying turns Push, Undo and Redo into no-ops, so a step
 * cannot record its own effects. A running weight total follows insertions, removals and
 * re-weighing, and decides when the oldest records are dropped.
 */
#include "editing/undo_manager.h"

#include "editing/undo_host.h"
#include "model/design_host.h"

#include <QDebug>

#include <utility>

namespace KXDesign::KXUndoRedo {

namespace {

// Leaves UndoAddToSelection set and the applying mark cleared however the
// record's Undo or Redo ends. The observers hear the step once, when it is
// done, not once for every record of a large group.
class ApplyScope {
public:
    ApplyScope(bool& applying, IDesignHost* designer) : m_applying(applying), m_designer(designer)
    {
        m_applying = true;
        UndoAddToSelection = false;
        if (m_designer)
            m_designer->BeginChangeBatch();
    }
    ~ApplyScope()
    {
        UndoAddToSelection = true;
        m_applying = false;
        // Only when a record threw: the step is left as the record left it,
        // and a second exception must not escape while the first unwinds.
        try {
            Finish();
        } catch (...) {
            qDebug("undo step: an observer failed while the step was unwinding");
        }
    }
    ApplyScope(const ApplyScope&) = delete;
    ApplyScope& operator=(const ApplyScope&) = delete;

    // Sends what the observers were held from; an observer's exception passes.
    void Finish()
    {
        // The pointer is emptied before the call, so the destructor's own Finish finds null and
        // the batch is not ended twice, even when EndChangeBatch throws.
        IDesignHost* designer = std::exchange(m_designer, nullptr);
        if (designer)
            designer->EndChangeBatch();
    }

private:
    bool& m_applying;
    IDesignHost* m_designer;
};

} // namespace

CUndoManager::CUndoManager(IDesignHost* designer, IUndoHost* host) : m_designer(designer), m_host(host) {}

CUndoManager::~CUndoManager()
{
    Clear();
    m_openGroup.reset();
}

void CUndoManager::Push(std::unique_ptr<CMemento> record)
{
    if (!record || m_applying)
        return;
    if (m_openGroup) {
        m_openGroup->Add(std::move(record));
        return;
    }
    PushToList(std::move(record));
}

void CUndoManager::BeginMacro()
{
    if (m_openGroup) {
        ++m_groupDepth;
        return;
    }
    m_openGroup = std::make_unique<CMacroMemento>();
    m_groupDepth = 1;
}

void CUndoManager::EndMacro()
{
    if (!m_openGroup)
        return;
    // Two BeginMacro calls give depth 2; the first EndMacro lowers it to 1 and returns, the second
    // reaches 0 and closes the group.
    if (--m_groupDepth > 0)
        return;
    std::unique_ptr<CMacroMemento> group = std::move(m_openGroup);
    m_groupDepth = 0;
    // A group of one is unwrapped, so the history holds the plain record; an empty group is
    // dropped without an event or a history entry.
    if (group->GetCount() >= 2)
        PushToList(std::move(group));
    else if (group->GetCount() == 1)
        PushToList(group->TakeChild(0));
}

void CUndoManager::AbandonMacro()
{
    if (!m_openGroup)
        return;
    if (--m_groupDepth > 0)
        return;
    // The group is detached before its undo runs, so IsCollecting is already false for code that
    // the undo calls.
    std::unique_ptr<CMacroMemento> group = std::move(m_openGroup);
    m_groupDepth = 0;
    if (group->GetCount() > 0) {
        ApplyScope scope(m_applying, m_designer);
        group->Undo(m_designer);
        scope.Finish();
    }
}

bool CUndoManager::CanUndo() const { return m_currentIndex >= 0; }

// With three records, index -1 lets redo apply record 0, and index 2 leaves nothing to redo.
bool CUndoManager::CanRedo() const { return m_currentIndex >= -1 && m_currentIndex < GetCount() - 1; }

void CUndoManager::Undo()
{
    if (!CanUndo() || m_applying)
        return;
    Entry& entry = m_records[size_t(m_currentIndex)];
    {
        ApplyScope scope(m_applying, m_designer);
        entry.record->Undo(m_designer);
        scope.Finish();
    }
    // Reached when the record and the observers finished without throwing; otherwise the exception
    // leaves before the index moves.
    UpdateWeight(entry);
    --m_currentIndex;
    FireDataChange();
}

void CUndoManager::Redo()
{
    if (!CanRedo() || m_applying)
        return;
    Entry& entry = m_records[size_t(m_currentIndex + 1)];
    {
        ApplyScope scope(m_applying, m_designer);
        entry.record->Redo(m_designer);
        scope.Finish();
    }
    UpdateWeight(entry);
    ++m_currentIndex;
    FireDataChange();
}

void CUndoManager::Clear()
{
    DestroyFrom(0);
    m_currentIndex = -1;
    m_totalWeight = 0;
}

CMemento* CUndoManager::GetAt(int index) const
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return m_records[size_t(index)].record.get();
}

void CUndoManager::PushToList(std::unique_ptr<CMemento> record)
{
    // Drops the redo branch: with five records and index 2, records 3 and 4 are destroyed before
    // the new one becomes record 3.
    DestroyFrom(size_t(m_currentIndex + 1));
    // Read before the move, which leaves the pointer empty.
    const int32_t weight = record->GetWeight();
    m_records.push_back({std::move(record), weight});
    ++m_currentIndex;
    m_totalWeight += weight;
    Trim();
    FireDataChange();
    MarkDirty();
}

void CUndoManager::Trim()
{
    while (m_totalWeight > kWeightLimit || GetCount() > kCountLimit) {
        if (GetCount() <= kKeptRecords)
            return;
        m_totalWeight -= m_records.front().weight;
        // Erasing the front shifts the rest down by one, so the index follows to stay on the same
        // record: 101 light records at index 100 become 100 at index 99.
        if (m_currentIndex > -1)
            --m_currentIndex;
        m_records.erase(m_records.begin());
    }
}

void CUndoManager::DestroyFrom(size_t first)
{
    // Newest first, so that no record outlives one made after it.
    while (m_records.size() > first) {
        m_totalWeight -= m_records.back().weight;
        m_records.pop_back();
    }
}

void CUndoManager::UpdateWeight(Entry& entry)
{
    const int32_t weight = entry.record->GetWeight();
    // Widened to 64 bits before subtracting, so the difference of two weights cannot overflow. A
    // record going from 300 to 500 adds 200 to the total.
    m_totalWeight += int64_t(weight) - entry.weight;
    entry.weight = weight;
}

void CUndoManager::FireDataChange()
{
    if (!m_host)
        return;
    m_host->FireDataChange();
    m_host->FireInspectorChange();
    m_host->RefreshToolbarState();
}

void CUndoManager::MarkDirty()
{
    if (m_host) {
        m_host->SetDirty(true);
        m_host->SetPreviewStale(true);
    } else if (m_designer) {
        m_designer->SetDirty(true);
        m_designer->SetPreviewStale(true);
    }
}

} // namespace KXDesign::KXUndoRedo
