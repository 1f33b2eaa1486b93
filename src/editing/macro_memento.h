#pragma once
// CMacroMemento: one undo step made of several records, applied backwards on
// undo and forwards on redo. It owns its children.
#include "editing/memento.h"

#include <memory>
#include <vector>

namespace KXDesign::KXUndoRedo {

class CMacroMemento : public CMemento {
public:
    CMacroMemento() = default;
    ~CMacroMemento() override;

    int32_t GetWeight() const override;
    void Undo(IDesignHost* designer) override;
    void Redo(IDesignHost* designer) override;

    // Appends the record as the last child; a null record is ignored.
    void Add(std::unique_ptr<CMemento> record);
    // Removes the child at the index without destroying it; null when the
    // index is out of range.
    std::unique_ptr<CMemento> TakeChild(int index);

    int GetCount() const { return int(m_children.size()); }
    // The child at the index, null when out of range.
    CMemento* GetChild(int index) const;

private:
    std::vector<std::unique_ptr<CMemento>> m_children;
};

} // namespace KXDesign::KXUndoRedo
