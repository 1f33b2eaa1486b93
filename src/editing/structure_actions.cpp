/*
 * Edits the report's structure and contents for menu actions, drags and dialogs, and files undo
 * records for the changes. A record travels through Push to the undo manager that the changed
 * object's controller supplies. Order matters throughout: a record that captures present state is
 * made before the change, while inserts and reorders are recorded afterwards, when the object
 * stands at its new place. Deletions record first, then deselect, then remove.
 * RegisterStructureActions ties the action ids to these functions, each with a test that tells
 * whether the action is offered.
 */
#include "editing/structure_actions.h"

#include "editing/add_memento.h"
#include "editing/column_width_memento.h"
#include "editing/copy_cut_paste_manager.h"
#include "editing/detail_grid_memento.h"
#include "editing/order_memento.h"
#include "editing/section_height_memento.h"
#include "editing/undo_manager.h"
#include "model/column.h"
#include "model/column_content.h"
#include "model/column_content_cell.h"
#include "model/column_title.h"
#include "model/column_title_cell.h"
#include "model/control.h"
#include "model/control_factory.h"
#include "model/detail_grid.h"
#include "model/field.h"
#include "model/field_box.h"
#include "model/group.h"
#include "model/memo_box.h"
#include "model/picture_box.h"
#include "model/recordset.h"
#include "model/report.h"
#include "model/rich_text_box.h"
#include "model/section.h"
#include "model/selection_set.h"
#include "model/static_box.h"
#include "model/text_box.h"
#include "model/design_host.h"

#include "kx/designer_enums.h"

#include <QString>

#include <algorithm>
#include <memory>

namespace KXDesign::KXUndoRedo {

namespace {

// Accepts null and yields null when the object has no controller, so callers need only one check.
CUndoManager* UndoOf(const CDSObject* object)
{
    IDesignHost* controller = object ? object->GetController() : nullptr;
    return controller ? controller->GetUndoManager() : nullptr;
}

// Takes ownership of the record. Without an undo manager the record is destroyed here and the
// caller's change still goes ahead, only unrecorded.
void Push(const CDSObject* object, std::unique_ptr<CMemento> record)
{
    if (CUndoManager* undo = UndoOf(object))
        undo->Push(std::move(record));
}

CDSReport* ReportOf(const IDesignHost& controller)
{
    return controller.GetReport();
}

// Null covers three cases alike: no report, no detail grid in it, or an object there that is not a
// CDSDetailGrid.
CDSDetailGrid* GridOf(const IDesignHost& controller)
{
    CDSReport* report = ReportOf(controller);
    return report ? dynamic_cast<CDSDetailGrid*>(report->DetailGrid()) : nullptr;
}

// The object must not be null. The preview mark goes with the dirty mark, so a changed design also
// counts its preview as out of date.
void MarkDirty(CDSObject* object)
{
    if (IDesignHost* designer = object->GetDesigner()) {
        designer->SetDirty(true);
        designer->SetPreviewStale(true);
    }
}

// The close of every quick-edit commit.
void AfterCommit(CDSObject* object)
{
    if (IDesignHost* controller = object->GetController())
        controller->NotifyChange(kChangePropertyValues, nullptr);
    MarkDirty(object);
}

// Records and selects a new object alone.
CDSObject* Added(CDSObject* object)
{
    if (object == nullptr)
        return nullptr;
    // The record is built from the finished object, so this has to follow the model call that
    // inserted it. A null object returns above, leaving both history and selection untouched.
    Push(object, std::make_unique<CAddObjectMemento>(object));
    object->Select(false);
    return object;
}

// The selected report header or footer and its list; -1 when neither.
struct SectionPlace {
    CDSReport* report = nullptr;
    CDSObject* section = nullptr;
    bool header = true;
    // Callers test this field alone: the early returns in FindSectionPlace leave it at -1 even
    // when report is already set.
    int index = -1;
    int count = 0;
};

SectionPlace FindSectionPlace(const IDesignHost& controller)
{
    SectionPlace place;
    const CSelectionSet* selection = controller.GetSelectionSet();
    place.report = ReportOf(controller);
    if (selection == nullptr || place.report == nullptr || selection->GetCurrent() == nullptr)
        return place;
    const KXSelectionObjectType kind = selection->GetSelectionKind();
    if (kind != kxdssReportHeader && kind != kxdssReportFooter)
        return place;
    place.header = kind == kxdssReportHeader;
    place.section = selection->GetCurrent();
    // The lookup uses the list that matches the selection kind, and the count below comes from the
    // same list, so index and count can be compared.
    place.index = place.header ? place.report->IndexOfReportHeader(place.section)
                               : place.report->IndexOfReportFooter(place.section);
    place.count = int(place.header ? place.report->ReportHeaders().size() : place.report->ReportFooters().size());
    return place;
}

void MoveSection(IDesignHost& controller, int step)
{
    const SectionPlace place = FindSectionPlace(controller);
    if (place.index < 0)
        return;
    // With three headers, index 2 and step -1 give target 1, which is allowed; index 0 gives -1
    // and index 2 with step +1 gives 3, and both stop at the check below.
    const int target = place.index + step;
    if (target < 0 || target >= place.count)
        return;
    if (place.header) {
        // Moved before it is recorded: the record's constructor takes the path from the section,
        // which must already stand at the target. Moving from 2 to 1 leaves a path to 1 and an old
        // index of 2.
        place.report->MoveReportHeader(place.section, target);
        Push(place.section, std::make_unique<CReportHeaderOrderMemento>(place.section, place.index));
    } else {
        place.report->MoveReportFooter(place.section, target);
        Push(place.section, std::make_unique<CReportFooterOrderMemento>(place.section, place.index));
    }
    MarkDirty(place.section);
}

// Runs a grid-wide change; its record is kept only when the change reports success.
template <typename Change> bool WithGridRecord(CDSDetailGrid* grid, Change change)
{
    if (grid == nullptr)
        return false;
    // Captured before the change runs, because the record must hold the grid as it was. It is
    // pushed only afterwards; when the change reports failure, the early return frees it and the
    // history gains nothing.
    auto record = std::make_unique<CDetailGridMemento>(grid);
    if (!change())
        return false;
    Push(grid, std::move(record));
    MarkDirty(grid);
    return true;
}

// Delete operations call this before the model removes the object, so that the selection does not
// go on listing something no longer in the design.
void Deselect(CDSObject* object)
{
    if (IDesignHost* controller = object->GetController())
        if (CSelectionSet* selection = controller->GetSelectionSet())
            selection->Deselect(object);
}

} // namespace

// Auto size.

bool CanAutoSizeControl(const IDesignHost& controller)
{
    const CSelectionSet* selection = controller.GetSelectionSet();
    if (selection == nullptr || selection->GetSelectionKind() != kxdssControlSingle)
        return false;
    // The selection kind already says there is a single control, so the first entry is the one to
    // test. Only static boxes, memo boxes and kinds derived from them qualify.
    const auto* control = dynamic_cast<const CDSControl*>(selection->GetAt(0));
    return control && (IsKindOf(control->GetTypeId(), TypeCode::StaticBox) ||
                       IsKindOf(control->GetTypeId(), TypeCode::MemoBox));
}

void DoAutoSizeControl(IDesignHost& controller)
{
    // The test is repeated here, so a direct call with an unsuitable selection does nothing
    // instead of relying on the menu state.
    if (!CanAutoSizeControl(controller))
        return;
    auto* box = dynamic_cast<CDSTextBox*>(controller.GetSelectionSet()->GetAt(0));
    if (box == nullptr)
        return;
    // Recorded before AutoSize, since a property record holds the state from before the change.
    box->RecordPropertyChange(kRefreshLayout);
    box->AutoSize();
    MarkDirty(box);
}

// Columns and fields.

bool GenerateColumnsWithUndo(CDSDetailGrid* grid)
{
    // A result of zero counts as failure, so a run that generates no columns adds no undo step.
    return WithGridRecord(grid, [grid] { return grid->GenerateColumnsFromFields() != 0; });
}

bool FetchFieldsWithUndo(CDSDetailGrid* grid)
{
    // A grid without a recordset takes the same path as a failed fetch: the result is false and
    // the captured record is dropped.
    return WithGridRecord(grid, [grid] { return grid->GetRecordset() && grid->GetRecordset()->FetchFieldsFromDatabase(); });
}

// Report header and footer moves.

bool CanMoveSectionUp(const IDesignHost& controller)
{
    const SectionPlace place = FindSectionPlace(controller);
    // The first section has nothing above it: of three, those at index 1 and 2 can move up. A
    // place that was not found has index -1 and fails the first test.
    return place.index >= 0 && place.count >= 2 && place.index > 0;
}

bool CanMoveSectionDown(const IDesignHost& controller)
{
    const SectionPlace place = FindSectionPlace(controller);
    // The last section cannot move down: with a count of 3, index 2 fails and indexes 0 and 1
    // pass.
    return place.index >= 0 && place.count >= 2 && place.index < place.count - 1;
}

void MoveSectionUpWithUndo(IDesignHost& controller) { MoveSection(controller, -1); }

void MoveSectionDownWithUndo(IDesignHost& controller) { MoveSection(controller, +1); }

// Select all of the cell kinds.

void DoEditSelectAll(IDesignHost& controller)
{
    CSelectionSet* selection = controller.GetSelectionSet();
    if (selection == nullptr || selection->IsEmpty())
        return;
    CDSSection* row = nullptr;
    // The switch picks both the row and the selection method that suits its cells, so one loop
    // below serves content and title cells.
    void (CSelectionSet::*join)(CDSObject*, bool) = nullptr;
    switch (selection->GetSelectionKind()) {
    case kxdssColumnContentCell:
        // A selected cell stands for its whole row. Only the first selected cell is asked, so the
        // result is that cell's row even if others are selected too.
        if (auto* cell = dynamic_cast<CDSColumnContentCell*>(selection->GetAt(0)))
            row = cell->GetRow();
        join = &CSelectionSet::SelectContentCell;
        break;
    case kxdssColumnTitleCell:
        if (auto* cell = dynamic_cast<CDSColumnTitleCell*>(selection->GetAt(0)))
            row = cell->GetRow();
        join = &CSelectionSet::SelectTitleCell;
        break;
    case kxdssColumnContent:
        row = dynamic_cast<CDSColumnContent*>(selection->GetAt(0));
        join = &CSelectionSet::SelectContentCell;
        break;
    case kxdssColumnTitle:
        row = dynamic_cast<CDSColumnTitle*>(selection->GetAt(0));
        join = &CSelectionSet::SelectTitleCell;
        break;
    default: controller.SelectAll(); return;
    }
    // Also catches a failed cast above. The selection stays as it was, because nothing has been
    // changed yet.
    if (row == nullptr || row->GetCellCount() == 0)
        return;
    // Brackets the whole loop as one update. The loop has no early exit, so EndUpdate follows on
    // the normal path; a return added in between would leave the update open.
    selection->BeginUpdate();
    for (int i = 0; i < row->GetCellCount(); ++i)
        if (CDSObject* cell = row->GetCell(i))
            (selection->*join)(cell, true);
    selection->EndUpdate();
}

// Copy of the design objects: offered whatever the selection; a kind the
// clipboard does not take copies nothing.
void DoEditCopy(IDesignHost& controller)
{
    if (KXCopyCutPaste::CCopyCutPasteManager* manager = controller.GetCopyCutPasteManager())
        if (manager->CanCopy())
            manager->Copy();
}

// Inserts.

CDSObject* InsertReportHeaderWithUndo(IDesignHost& controller)
{
    CDSReport* report = ReportOf(controller);
    // Null comes back both when there is no report and when the model declines to add a header;
    // Added handles the second case. The other report inserts follow the same pattern.
    return report ? Added(report->AddReportHeader()) : nullptr;
}

CDSObject* InsertReportFooterWithUndo(IDesignHost& controller)
{
    CDSReport* report = ReportOf(controller);
    return report ? Added(report->AddReportFooter()) : nullptr;
}

CDSObject* InsertPageHeaderWithUndo(IDesignHost& controller)
{
    CDSReport* report = ReportOf(controller);
    return report ? Added(report->InsertPageHeader()) : nullptr;
}

CDSObject* InsertPageFooterWithUndo(IDesignHost& controller)
{
    CDSReport* report = ReportOf(controller);
    return report ? Added(report->InsertPageFooter()) : nullptr;
}

CDSObject* InsertDetailGridWithUndo(IDesignHost& controller)
{
    CDSReport* report = ReportOf(controller);
    return report ? Added(report->InsertDetailGrid()) : nullptr;
}

// Works on the grid it is given rather than the controller's current one; a null grid yields null,
// which lets callers pass a failed lookup straight in.
CDSObject* InsertGroupWithUndo(CDSDetailGrid* grid) { return grid ? Added(grid->AddGroup()) : nullptr; }

CDSObject* InsertFieldWithUndo(CDSRecordset* recordset) { return recordset ? Added(recordset->AddField()) : nullptr; }

CDSObject* InsertParameterWithUndo(IDesignHost& controller)
{
    CDSReport* report = ReportOf(controller);
    return report ? Added(report->AddParameter()) : nullptr;
}

// Undo-recorded setters.

void SetSectionHeightWithUndo(CDSSection* section, int32_t pixels)
{
    // An unchanged height leaves the history alone.
    if (section == nullptr || pixels == section->GetHeightInPixels())
        return;
    // Must precede the setter, because the record reads the height from the section itself. Going
    // from 40 to 60 pixels, it has to see 40.
    Push(section, std::make_unique<CSectionHeightMemento>(section));
    section->SetHeightInPixels(pixels);
}

void SetColumnWidthWithUndo(CDSColumn* column, int32_t pixels)
{
    if (column == nullptr || pixels == column->GetWidthPixels())
        return;
    // This record is given a path and a width instead of the object, so both are read here while
    // the column still has its old width.
    ObjectPath path{};
    column->GetObjectPath(path);
    Push(column, std::make_unique<CColumnWidthMemento>(path, column->GetWidthPixels()));
    column->SetWidthPixels(pixels);
}

void SetGroupOrderWithUndo(CDSGroup* group, int index)
{
    CDSDetailGrid* grid = group ? group->GetGrid() : nullptr;
    if (grid == nullptr)
        return;
    // Read before the move, since afterwards the old position can no longer be asked for. A
    // negative value means the grid does not hold the group, and nothing is moved or recorded.
    const int old = grid->IndexOfGroup(group);
    if (old < 0)
        return;
    grid->MoveGroup(group, index);
    Push(group, std::make_unique<CGroupOrderMemento>(group, old));
}

void SetFieldOrderWithUndo(CDSField* field, int index)
{
    CDSRecordset* recordset = field ? field->Recordset() : nullptr;
    if (recordset == nullptr)
        return;
    const int old = recordset->IndexOfField(field);
    if (old < 0)
        return;
    recordset->MoveField(field, index);
    // Built after the move so that the record's path names the field's new position, while old
    // keeps the one to return to.
    Push(field, std::make_unique<CFieldOrderMemento>(field, old));
}

void SetParameterOrderWithUndo(CDSObject* parameter, int index)
{
    CDSReport* report = parameter ? parameter->GetReport() : nullptr;
    if (report == nullptr)
        return;
    // The argument is a plain CDSObject, so this lookup is also the check that the report really
    // lists it as a parameter.
    const int old = report->IndexOfParameter(parameter);
    if (old < 0)
        return;
    report->MoveParameter(parameter, index);
    Push(parameter, std::make_unique<CParameterOrderMemento>(parameter, old));
}

CDSColumnTitleCell* InsertColumnTitleCellWithUndo(CDSDetailGrid* grid)
{
    if (grid == nullptr || grid->GetTitle() == nullptr)
        return nullptr;
    // Captures the whole grid before the cell is added. Unlike WithGridRecord, the record is
    // pushed at once, without waiting for the outcome.
    Push(grid, std::make_unique<CDetailGridMemento>(grid));
    CDSColumnTitleCell* cell = grid->GetTitle()->AddTitleGroupCell();
    // Placed at once: a loaded grid lays its cells out, and the whole-grid
    // records must find the cell as a load would leave it.
    grid->RelayoutTitle();
    return cell;
}

void DeleteColumnWithUndo(CDSColumn* column)
{
    CDSDetailGrid* grid = column ? column->GetGrid() : nullptr;
    if (grid == nullptr)
        return;
    // The whole grid is captured while the column is still part of it; capturing after
    // DeleteColumn would leave undo with nothing to bring back.
    Push(grid, std::make_unique<CDetailGridMemento>(grid));
    Deselect(column);
    grid->DeleteColumn(column, true);
    grid->SetCurrentColumn(grid->GetCurrentColumn());
}

void DeleteColumnTitleCellWithUndo(CDSColumnTitleCell* cell)
{
    // The grid is reached from cell to row to grid, and a gap anywhere in that chain ends the call
    // before anything is recorded or deselected.
    CDSColumnTitle* row = cell ? cell->GetRow() : nullptr;
    CDSDetailGrid* grid = row ? row->GetGrid() : nullptr;
    if (grid == nullptr)
        return;
    Push(grid, std::make_unique<CDetailGridMemento>(grid));
    Deselect(cell);
    row->DeleteTitleCell(cell, true);
}

void DeleteParameterWithUndo(CDSObject* parameter)
{
    CDSReport* report = parameter ? parameter->GetReport() : nullptr;
    // Membership is checked before RecordDelete, so an object the report does not list leaves no
    // delete record behind.
    if (report == nullptr || report->IndexOfParameter(parameter) < 0)
        return;
    parameter->RecordDelete();
    Deselect(parameter);
    report->DeleteParameter(parameter);
}

void DeleteGroupWithUndo(CDSGroup* group)
{
    CDSDetailGrid* grid = group ? group->GetGrid() : nullptr;
    if (grid == nullptr || grid->IndexOfGroup(group) < 0)
        return;
    // The record is taken while the group still stands in the grid. The pointer is not used again
    // after DeleteGroup.
    group->RecordDelete();
    Deselect(group);
    grid->DeleteGroup(group);
}

void DeleteFieldWithUndo(CDSField* field)
{
    CDSRecordset* recordset = field ? field->Recordset() : nullptr;
    if (recordset == nullptr || recordset->IndexOfField(field) < 0)
        return;
    // Same order as for groups and parameters: record, deselect, remove.
    field->RecordDelete();
    Deselect(field);
    recordset->DeleteField(field);
}

// Quick-edit commits.

void SetStaticBoxTextWithUndo(CDSStaticBox* box, const QString& text)
{
    if (box == nullptr)
        return;
    box->RecordPropertyChange(kRefreshLayout);
    box->SetText(text);
    AfterCommit(box);
}

void SetMemoBoxTextWithUndo(CDSMemoBox* box, const QString& text)
{
    if (box == nullptr)
        return;
    box->RecordPropertyChange(kRefreshLayout);
    // Only the assignment is skipped for equal text; the property record, the notification and the
    // dirty marks still happen.
    if (box->GetText() != text)
        box->SetText(text);
    AfterCommit(box);
}

void SetFieldBoxDataFieldWithUndo(CDSFieldBox* box, const QString& name)
{
    if (box == nullptr)
        return;
    box->RecordPropertyChange(kRefreshLayout);
    box->AttachDataField(name);
    AfterCommit(box);
}

void SetPictureBoxPictureWithUndo(CDSPictureBox* box, IPicture* picture)
{
    if (box == nullptr)
        return;
    box->RecordPropertyChange(kRefreshLayout);
    box->SetPicture(picture);
    AfterCommit(box);
}

void SetRichTextBoxRTFWithUndo(CDSRichTextBox* box, const QString& rtf)
{
    if (box == nullptr)
        return;
    box->RecordPropertyChange(kRefreshLayout);
    // As with the memo box, equal content skips the setter but not the record or the closing
    // steps.
    if (box->GetRTF() != rtf)
        box->SetRTF(rtf);
    AfterCommit(box);
}

void SetContentCellDataFieldWithUndo(CDSColumnContentCell* cell, const QString& name)
{
    if (cell == nullptr)
        return;
    cell->RecordPropertyChange(kRefreshLayout);
    cell->SetDataField(name);
    AfterCommit(cell);
}

void SetTitleCellTextWithUndo(CDSColumnTitleCell* cell, const QString& text)
{
    // The text lives in the cell's inner text box, while the record, the notification and the
    // dirty marks go through the cell. A cell without such a box is left alone and unrecorded.
    CDSTextBox* box = cell ? cell->GetInnerTextBox() : nullptr;
    if (box == nullptr)
        return;
    cell->RecordPropertyChange(kRefreshLayout);
    box->SetText(text);
    AfterCommit(cell);
}

// Registration.

void RegisterStructureActions()
{
    // Until a registrar is set there is nothing to bind to and the call does nothing, so it has to
    // run after the registrar is in place.
    const ActionRegistrar& registrar = GetActionRegistrar();
    if (!registrar)
        return;
    // Actions with this test are offered in any state, so their functions must cope themselves
    // with a missing report or selection.
    const auto always = [](const IDesignHost&) { return true; };
    // Serves only to offer the action. The handlers look the grid up again when they run instead
    // of keeping a pointer from the time of the test.
    const auto hasGrid = [](const IDesignHost& c) { return GridOf(c) != nullptr; };
    registrar(kxdaEditCopy, {always, DoEditCopy});
    registrar(kxdaEditSelectAll, {always, DoEditSelectAll});
    registrar(kxdaAutoSizeControl, {CanAutoSizeControl, DoAutoSizeControl});
    registrar(kxdaAutoGenColumn, {hasGrid, [](IDesignHost& c) { GenerateColumnsWithUndo(GridOf(c)); }});
    registrar(kxdaAutoGenField, {hasGrid, [](IDesignHost& c) { FetchFieldsWithUndo(GridOf(c)); }});
    registrar(kxdaSectionMoveUp, {CanMoveSectionUp, MoveSectionUpWithUndo});
    registrar(kxdaSectionMoveDown, {CanMoveSectionDown, MoveSectionDownWithUndo});
    registrar(kxdaInsertReportHeader, {always, [](IDesignHost& c) { InsertReportHeaderWithUndo(c); }});
    registrar(kxdaInsertReportFooter, {always, [](IDesignHost& c) { InsertReportFooterWithUndo(c); }});
    registrar(kxdaInsertPageHeader, {always, [](IDesignHost& c) { InsertPageHeaderWithUndo(c); }});
    registrar(kxdaInsertPageFooter, {always, [](IDesignHost& c) { InsertPageFooterWithUndo(c); }});
    registrar(kxdaInsertDetailGrid, {always, [](IDesignHost& c) { InsertDetailGridWithUndo(c); }});
    registrar(kxdaInsertGroup, {hasGrid, [](IDesignHost& c) { InsertGroupWithUndo(GridOf(c)); }});
    // The test guarantees a grid when it runs, not a recordset. A null recordset is passed on, and
    // InsertFieldWithUndo answers it by inserting nothing.
    registrar(kxdaInsertField, {hasGrid, [](IDesignHost& c) {
        CDSDetailGrid* grid = GridOf(c);
        InsertFieldWithUndo(grid ? grid->GetRecordset() : nullptr);
    }});
    registrar(kxdaInsertColumn, {hasGrid, [](IDesignHost& c) { InsertColumnWithUndo(GridOf(c)); }});
    registrar(kxdaInsertParameter, {always, [](IDesignHost& c) { InsertParameterWithUndo(c); }});
}

} // namespace KXDesign::KXUndoRedo
