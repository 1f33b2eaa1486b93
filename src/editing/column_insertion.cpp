/*
 * Appends a column to the detail grid as an undoable step and brings it into view.
 */
#include "editing/column_insertion.h"

#include "editing/detail_grid_memento.h"
#include "editing/undo_manager.h"
#include "model/column.h"
#include "model/detail_grid.h"
#include "model/design_host.h"

#include <memory>

namespace KXDesign::KXUndoRedo {

CDSColumn* InsertColumnWithUndo(CDSDetailGrid* grid)
{
    if (grid == nullptr)
        return nullptr;
    // Pushed before the column exists, so the record holds the grid without it; with no controller
    // or undo manager the insertion goes unrecorded.
    if (IDesignHost* controller = grid->GetController())
        if (CUndoManager* undo = controller->GetUndoManager())
            undo->Push(std::make_unique<CDetailGridMemento>(grid));
    CDSColumn* column = grid->AddColumn(true);
    if (column == nullptr)
        return nullptr;
    column->Select(false);
    grid->EnsureCellColumnVisible(column);
    return column;
}

} // namespace KXDesign::KXUndoRedo
