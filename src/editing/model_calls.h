#pragma once
// The records' calls into model classes (band cells, controls, sections, text
// boxes, the detail grid, its columns and cells, the recordset). Each answers
// false for an object of another kind, so that the record does nothing rather
// than reach an object it cannot handle.
#include "model/band_cell.h"
#include "model/column.h"
#include "model/column_cell_base.h"
#include "model/control.h"
#include "model/detail_grid.h"
#include "model/object.h"
#include "model/recordset.h"
#include "model/report.h"
#include "model/section.h"
#include "model/text_box.h"

#include <cstdint>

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

inline bool MoveField(CDSObject* field, int index)
{
    auto* listed = dynamic_cast<CDSField*>(field);
    auto* recordset = listed ? listed->Recordset() : nullptr;
    if (recordset == nullptr || recordset->IndexOfField(listed) < 0)
        return false;
    recordset->MoveField(listed, index);
    return true;
}

inline bool MoveGroup(CDSObject* group, int index)
{
    auto* grid = dynamic_cast<CDSDetailGrid*>(group->GetOwner());
    if (grid == nullptr || grid->IndexOfGroup(group) < 0)
        return false;
    grid->MoveGroup(group, index);
    return true;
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

inline bool GetColumnWidth(CDSObject* object, int32_t& width)
{
    auto* column = dynamic_cast<CDSColumn*>(object);
    if (column == nullptr)
        return false;
    width = column->GetWidthPixels();
    return true;
}

inline bool SetColumnWidth(CDSObject* object, int32_t width)
{
    auto* column = dynamic_cast<CDSColumn*>(object);
    if (column == nullptr)
        return false;
    column->SetWidthPixels(width);
    return true;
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

inline bool GetCellTextAlign(CDSObject* object, int32_t& align)
{
    auto* cell = dynamic_cast<CDSColumnCellBase*>(object);
    if (cell == nullptr)
        return false;
    align = cell->GetTextAlign();
    return true;
}

// The first control of a column cell.
inline CDSObject* FirstControlOfCell(CDSObject* object)
{
    auto* cell = dynamic_cast<CDSColumnCellBase*>(object);
    return cell != nullptr ? cell->GetControl(0) : nullptr;
}

// A new empty detail grid inside a layout change.
inline CDSObject* InsertDetailGrid(CDSReport& report) { return report.InsertDetailGrid(); }

} // namespace KXDesign::KXUndoRedo::ModelCalls
