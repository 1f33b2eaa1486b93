/*
 * Lets a group of records act as a single one by passing weight, undo and redo on to its children.
 * While it applies them it sets the shared selection flag after each child, so that the objects of
 * later children join the selection.
 */
#include "editing/macro_memento.h"

#include <limits>

namespace KXDesign::KXUndoRedo {

CMacroMemento::~CMacroMemento() = default;

int32_t CMacroMemento::GetWeight() const
{
    // A group of many large texts must not wrap around to a small weight.
    int64_t sum = 0;
    // Summed in 64 bits and then clamped: two children of 2000000000 each give 2147483647, not a
    // negative number.
    for (const auto& child : m_children)
        sum += child->GetWeight();
    if (sum > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return int32_t(sum);
}

void CMacroMemento::Undo(IDesignHost* designer)
{
    // Backwards, because a later record was made on the state the earlier ones left.
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it) {
        (*it)->Undo(designer);
        UndoAddToSelection = true;
    }
}

void CMacroMemento::Redo(IDesignHost* designer)
{
    for (const auto& child : m_children) {
        child->Redo(designer);
        UndoAddToSelection = true;
    }
}

void CMacroMemento::Add(std::unique_ptr<CMemento> record)
{
    if (record)
        m_children.push_back(std::move(record));
}

std::unique_ptr<CMemento> CMacroMemento::TakeChild(int index)
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    std::unique_ptr<CMemento> child = std::move(m_children[size_t(index)]);
    // Drops the emptied slot, so later children move down by one index.
    m_children.erase(m_children.begin() + index);
    return child;
}

CMemento* CMacroMemento::GetChild(int index) const
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return m_children[size_t(index)].get();
}

} // namespace KXDesign::KXUndoRedo
