#pragma once
// The records' calls into model classes that are built separately from the
// records (band cells, recordsets, detail grids, sections, columns, text
// boxes, column cells). Each call binds to the class's operation when the
// class is present in the build and answers false otherwise, so that the
// record does nothing rather than reach an object it cannot handle.
#include "model/object.h"
#include "model/report.h"

#if __has_include("model/band_cell.h")
#include "model/band_cell.h"
#endif
#if __has_include("model/recordset.h")
#include "model/recordset.h"
#endif
#if __has_include("model/detail_grid.h")
#include "model/detail_grid.h"
#endif
#if __has_include("model/section.h")
#include "model/section.h"
#endif
#if __has_include("model/column.h")
#include "model/column.h"
#endif
#if __has_include("model/text_box.h")
#include "model/text_box.h"
#endif
#if __has_include("model/column_cell_base.h")
#include "model/column_cell_base.h"
#endif

#include <cstdint>

namespace KXDesign {
class CDSBandCell;
class CDSRecordset;
class CDSDetailGrid;
class CDSSection;
class CDSColumn;
class CDSTextBox;
class CDSColumnCellBase;
} // namespace KXDesign

namespace KXDesign::KXUndoRedo::ModelCalls {

template <class Cell = CDSBandCell>
bool MoveControl(CDSObject* control, int index)
{
    if constexpr (requires(Cell* cell, CDSObject* c, int i) { cell->MoveControl(c, i); }) {
        if (auto* cell = dynamic_cast<Cell*>(control->GetOwner())) {
            cell->MoveControl(control, index);
            return true;
        }
    }
    return false;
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

template <class Section = CDSSection>
bool GetSectionHeight(CDSObject* object, int32_t& height)
{
    if constexpr (requires(Section* s) { int32_t(s->GetHeightInPixels()); }) {
        if (auto* section = dynamic_cast<Section*>(object)) {
            height = int32_t(section->GetHeightInPixels());
            return true;
        }
    }
    return false;
}

template <class Section = CDSSection>
bool SetSectionHeight(CDSObject* object, int32_t height)
{
    if constexpr (requires(Section* s, int32_t h) { s->SetHeightInPixels(h); }) {
        if (auto* section = dynamic_cast<Section*>(object)) {
            section->SetHeightInPixels(height);
            return true;
        }
    }
    return false;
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

template <class TextBox = CDSTextBox>
bool GetControlTextAlign(CDSObject* object, int32_t& align)
{
    if constexpr (requires(TextBox* t) { int32_t(t->GetTextAlign()); }) {
        if (auto* box = dynamic_cast<TextBox*>(object)) {
            align = int32_t(box->GetTextAlign());
            return true;
        }
    }
    return false;
}

template <class TextBox = CDSTextBox>
bool SetControlTextAlign(CDSObject* object, int32_t align)
{
    if constexpr (requires(TextBox* t, int32_t a) { t->SetTextAlign(a); }) {
        if (auto* box = dynamic_cast<TextBox*>(object)) {
            box->SetTextAlign(align);
            return true;
        }
    }
    return false;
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
