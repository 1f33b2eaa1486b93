/*
 * Holds the selection flag the undo records share, initially set.
 */
#include "editing/memento.h"

namespace KXDesign::KXUndoRedo {

bool UndoAddToSelection = true;

CMemento::~CMemento() = default;

} // namespace KXDesign::KXUndoRedo
