#pragma once
// CUndoManager: the designer's undo history. Records enter it by Push (or
// collected into one group between BeginMacro and EndMacro); Undo and Redo
// apply them; the history is trimmed to a weight and a count limit.
#include "editing/macro_memento.h"
#include "editing/memento.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace KXDesign {
class IDesignHost;
}

namespace KXDesign::KXUndoRedo {

class IUndoHost;

class CUndoManager {
public:
    // Trimming starts above either limit and never goes below the kept records.
    static constexpr int32_t kWeightLimit = 0x200000;
    static constexpr int kCountLimit = 100;
    static constexpr int kKeptRecords = 5;

    explicit CUndoManager(IDesignHost* designer, IUndoHost* host = nullptr);
    ~CUndoManager();
    CUndoManager(const CUndoManager&) = delete;
    CUndoManager& operator=(const CUndoManager&) = delete;

    // The control that hears of changes; without one only the designer's
    // Dirty and preview-stale flags are set.
    void SetHost(IUndoHost* host) { m_host = host; }
    IUndoHost* GetHost() const { return m_host; }

    // Takes ownership. Into the open group when one is collecting, else onto
    // the history. Null records are ignored; so are records pushed while a
    // step is being applied, since the step itself is the history of that change.
    void Push(std::unique_ptr<CMemento> record);
    // Groups nest: only the outermost EndMacro closes the group.
    void BeginMacro();
    void EndMacro();
    // Closes the group without keeping it: what it collected is undone at
    // once and dropped, nothing enters the history and no event is fired.
    // Inside an outer group only the nesting level is closed.
    void AbandonMacro();
    bool IsCollecting() const { return m_openGroup != nullptr; }

    void Undo();
    void Redo();
    bool CanUndo() const;
    bool CanRedo() const;
    // Destroys the whole history; an open group is left collecting.
    void Clear();

    int GetCount() const { return int(m_records.size()); }
    // The record the next undo applies; -1 when there is nothing to undo.
    int GetCurrentIndex() const { return m_currentIndex; }
    // The record at the index, oldest first; null when out of range.
    CMemento* GetAt(int index) const;
    // The sum of the weights of the records held.
    int64_t GetTotalWeight() const { return m_totalWeight; }
    // The group being collected, null when none.
    const CMacroMemento* GetOpenGroup() const { return m_openGroup.get(); }

private:
    struct Entry {
        std::unique_ptr<CMemento> record;
        int32_t weight; // as the record reported it when last pushed or applied
    };

    void PushToList(std::unique_ptr<CMemento> record);
    void Trim();
    void DestroyFrom(size_t first);
    // Re-reads the weight of a record that was just applied.
    void UpdateWeight(Entry& entry);
    // DataChange, then InspectorChange and the toolbar update.
    void FireDataChange();
    void MarkDirty();

    int64_t m_totalWeight = 0;
    std::vector<Entry> m_records;
    int m_currentIndex = -1;
    std::unique_ptr<CMacroMemento> m_openGroup;
    int m_groupDepth = 0;
    bool m_applying = false;
    IDesignHost* m_designer;
    IUndoHost* m_host;
};

// Opens an undo group on construction and closes it on every way out; a null
// manager opens nothing.
class CUndoMacroScope {
public:
    explicit CUndoMacroScope(CUndoManager* undo) : m_undo(undo)
    {
        if (m_undo)
            m_undo->BeginMacro();
    }
    ~CUndoMacroScope()
    {
        if (m_undo)
            m_undo->EndMacro();
    }
    CUndoMacroScope(const CUndoMacroScope&) = delete;
    CUndoMacroScope& operator=(const CUndoMacroScope&) = delete;

private:
    CUndoManager* m_undo;
};

} // namespace KXDesign::KXUndoRedo
