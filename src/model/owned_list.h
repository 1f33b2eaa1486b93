#pragma once
// Helpers for the lists of owned children (vectors of unique_ptr) that the
// report and the detail grid keep in order.
#include <algorithm>
#include <cstddef>

namespace KXDesign {

// The index of the object in the list, -1 when it is not there.
template <class List, class Object>
int IndexInOwnedList(const List& list, const Object* object)
{
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == object)
            return int(i);
    return -1;
}

// Moves the item at from to index (counted in the list without it, clamped);
// false when from is -1.
template <class List>
bool MoveInOwnedList(List& list, int from, int index)
{
    if (from < 0 || from >= int(list.size()))
        return false;
    auto item = std::move(list[size_t(from)]);
    list.erase(list.begin() + from);
    index = std::clamp(index, 0, int(list.size()));
    list.insert(list.begin() + index, std::move(item));
    return true;
}

} // namespace KXDesign
