#pragma once
// The column insertion of the detail grid with its undo record, shared by the
// insert-column action, the collection editor, the column title layout dialog
// and a field dropped on the grid's column ruler.
namespace KXDesign {
class CDSColumn;
class CDSDetailGrid;
} // namespace KXDesign

namespace KXDesign::KXUndoRedo {

// Records the whole grid, appends a column (relayout), selects it alone and
// scrolls the grid so that it shows. Null without a grid.
CDSColumn* InsertColumnWithUndo(CDSDetailGrid* grid);

} // namespace KXDesign::KXUndoRedo
