#pragma once
// CMemento: one undo record. A record names its objects by path, never by
// pointer, so that it survives the rebuilding of the design tree; applying it
// puts the design into the state before (Undo) or after (Redo) its change.
#include <cstdint>

namespace KXDesign {
class IDesignHost;
}

namespace KXDesign::KXUndoRedo {

// Read by the records when they select the object they restored: clear for the
// first record of an undo or redo step, so that it replaces the selection, set
// for every later one, so that they join it. Set outside undo and redo.
extern bool UndoAddToSelection;

class CMemento {
public:
    CMemento() = default;
    CMemento(const CMemento&) = delete;
    CMemento& operator=(const CMemento&) = delete;

    // Virtual operations, in slot order.
    virtual ~CMemento();
    // The memory the record stands for: 4 for a fixed-size record, the byte
    // length of a held engine text plus 4, the sum of the children for a group.
    virtual int32_t GetWeight() const = 0;
    virtual void Undo(IDesignHost* designer) = 0;
    virtual void Redo(IDesignHost* designer) = 0;
};

// The weight of a record that holds nothing of variable size.
inline constexpr int32_t kFixedMementoWeight = 4;

} // namespace KXDesign::KXUndoRedo
