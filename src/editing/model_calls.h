#pragma once
// The records' calls into model classes. Band cells, controls, sections and
// text boxes are called directly. Recordsets, detail grids, columns and column
// cells are built separately from the records: each of their calls binds to
// the class's operation when the class is present in the build and answers
// false otherwise, so that the record does nothing rather than reach an
// object it cannot handle.
#include "model/band_cell.h"
#include "model/control.h"
#include "model/object.h"
#include "model/report.h"
#include "model/section.h"
#include "model/text_box.h"

#if __has_include("model/recordset.h")
#include "model/recordset.h"
#endif
#if __has_include("model/detail_grid.h")
#include "model/detail_grid.h"
#endif
#if __has_include("model/column.h")
#include "model/column.h"
#endif
#if __has_include("model/column_cell_base.h")
#include "model/column_cell_base.h"
#endif

#include <cstdint>

namespace KXDesign {
class CDSRecordset;
class CDSDetailGrid;
class CDSColumn;
class CDSColumnCellBase;
} // namespace KXDesign

namespace KXDesign::KXUndoRedo::ModelCalls {

// The control's z-order within its band cell.
inline bool MoveControl(CDSObject* object, int index)
{
    auto* control = dynamic_cast<CDSControl*>(object);
    CDSBandCell* cell = control != nullptr ? control->GetCell() : nullptr;
    if (cell == nullptr || cell->IndexOfControl(control) < 0)
        return false;
    cell->MoveControl(control, index);
    return true;
}

template <class Recordset = CDSRecordset>
bool MoveField(CDSObject* field, int index)
{
    if constexpr (requires(Recordset* set, CDSObject* f, int i) { set->MoveField(f, i); }) {
        if (auto* recordset = dynamic_cast<Recordset*>(field->GetOwner())) {
            recordset->MoveField(field, index);
            return true;
        }
    }
    return false;
}

template <class Grid = CDSDetailGrid>
bool MoveGroup(CDSObject* group, int index)
{
    if constexpr (requires(Grid* grid, CDSObject* g, int i) { grid->MoveGroup(g, i); }) {
        if (auto* grid = dynamic_cast<Grid*>(group->GetOwner())) {
            grid->MoveGroup(group, index);
            return true;
        }
    }
    return false;
}

inline bool GetSectionHeight(CDSObject* object, int32_t& height)
{
    auto* section = dynamic_cast<CDSSection*>(object);
    if (section == nullptr)
        return false;
    height = section->GetHeightInPixels();
    return true;
}

inline bool SetSectionHeight(CDSObject* object, int32_t height)
{
    auto* section = dynamic_cast<CDSSection*>(object);
    if (section == nullptr)
        return false;
    section->SetHeightInPixels(height);
    return true;
}

template <class Column = CDSColumn>
bool GetColumnWidth(CDSObject* object, int32_t& width)
{
    if constexpr (requires(Column* c) { int32_t(c->GetWidthPixels()); }) {
        if (auto* column = dynamic_cast<Column*>(object)) {
            width = int32_t(column->GetWidthPixels());
            return true;
        }
    }
    return false;
}

template <class Column = CDSColumn>
bool SetColumnWidth(CDSObject* object, int32_t width)
{
    if constexpr (requires(Column* c, int32_t w) { c->SetWidthPixels(w); }) {
        if (auto* column = dynamic_cast<Column*>(object)) {
            column->SetWidthPixels(width);
            return true;
        }
    }
    return false;
}

inline bool GetControlTextAlign(CDSObject* object, int32_t& align)
{
    auto* box = dynamic_cast<CDSTextBox*>(object);
    if (box == nullptr)
        return false;
    align = box->TextAlign();
    return true;
}

inline bool SetControlTextAlign(CDSObject* object, int32_t align)
{
    auto* box = dynamic_cast<CDSTextBox*>(object);
    if (box == nullptr)
        return false;
    box->SetTextAlign(align);
    return true;
}

template <class Cell = CDSColumnCellBase>
bool GetCellTextAlign(CDSObject* object, int32_t& align)
{
    if constexpr (requires(Cell* c) { int32_t(c->GetTextAlign()); }) {
        if (auto* cell = dynamic_cast<Cell*>(object)) {
            align = int32_t(cell->GetTextAlign());
            return true;
        }
    }
    return false;
}

// The first control of a column cell.
template <class Cell = CDSColumnCellBase>
CDSObject* FirstControlOfCell(CDSObject* object)
{
    if constexpr (requires(Cell* c) { static_cast<CDSObject*>(c->GetControl(0)); }) {
        if (auto* cell = dynamic_cast<Cell*>(object))
            return cell->GetControl(0);
    }
    return nullptr;
}

template <class Report = CDSReport>
constexpr bool CanInsertDetailGrid()
{
    return requires(Report& r) { static_cast<CDSObject*>(r.InsertDetailGrid()); };
}

// A new empty detail grid inside a layout change; null when the report
// cannot hold one.
template <class Report = CDSReport>
CDSObject* InsertDetailGrid(Report& report)
{
    if constexpr (CanInsertDetailGrid<Report>())
        return report.InsertDetailGrid();
    else
        return nullptr;
}

} // namespace KXDesign::KXUndoRedo::ModelCalls
