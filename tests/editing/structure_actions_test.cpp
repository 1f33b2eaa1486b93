/*
 * Drives the designer's structure edits on a blank report and checks that one user action makes
 * one undo step. Tests reach the edits by two routes: action codes sent to the controller, which
 * can also be asked whether an action is enabled, and direct calls to the free functions that
 * change and record. The undo history is cleared after preparation, so a single Undo that leaves
 * CanUndo false proves that one record was made. Undo may replace model objects, so several checks
 * read the grid or section again through the report. Message box answers are queued before the
 * action that asks for them.
 */
#include "editing/structure_actions.h"
#include "editing/undo_manager.h"
#include "model/band_cell.h"
#include "model/column.h"
#include "model/column_content.h"
#include "model/column_content_cell.h"
#include "model/column_title_cell.h"
#include "model/text_box.h"
#include "model/control.h"
#include "model/control_factory.h"
#include "model/detail_grid.h"
#include "model/field.h"
#include "model/group.h"
#include "model/recordset.h"
#include "model/report.h"
#include "model/report_section.h"
#include "model/section.h"
#include "model/selection_set.h"
#include "model/static_box.h"
#include "platform/win/message_box.h"
#include "workspace/design_controller.h"
#include "workspace/kx_designer.h"

#include "kx/designer_enums.h"
#include "kx/engine/engine.h"
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace KXDesign;
using namespace KXDesign::KXUndoRedo;

namespace {

class StructureActionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The designer must have its design loaded before the controller is asked for the undo
        // manager and the selection. The three raw pointers are borrowed and are of no use once
        // the designer is gone.
        designer = std::make_unique<CKXDesigner>();
        KXEngine::CreateEngineReport(blank.GetAddressOf());
        designer->LoadDesign(blank.Get());
        controller = designer->GetController();
        undo = controller->GetUndoManager();
        selection = controller->GetSelectionSet();
        // Drops whatever the setup may have recorded, since the tests read CanUndo as proof that
        // their own action made a record.
        undo->Clear();
    }
    // The static_cast does no check, so the argument must be a report section, as the results of
    // AddReportHeader are.
    CDSBandCell* HeaderCell(CDSObject* header) { return static_cast<CDSReportSection*>(header)->GetCell(0); }
    // Gives null while the report has no grid, because a dynamic_cast of null is null. Tests call
    // it again after an undo instead of trusting a pointer taken before.
    CDSDetailGrid* Grid() { return dynamic_cast<CDSDetailGrid*>(designer->GetReport()->DetailGrid()); }
    CDSDetailGrid* MakeGrid()
    {
        // Inserting is skipped when a grid exists, so the helper can be called in every row of a
        // table without failing or adding anything.
        if (!Grid())
            designer->GetReport()->InsertDetailGrid();
        // The grid is preparation, not the step under test, so its insertion must not remain as
        // something to undo.
        undo->Clear();
        return Grid();
    }

    // Declared before the designer, so it is destroyed after it: the engine report outlives the
    // designer that was loaded from it.
    ComPtr<KXEngine::IEngineReport> blank;
    std::unique_ptr<CKXDesigner> designer;
    CDesignController* controller = nullptr;
    CUndoManager* undo = nullptr;
    CSelectionSet* selection = nullptr;
};

TEST_F(StructureActionsTest, InsertActionsAddRecordSelectAndUndoAsOneStep)
{
    // The counter is a plain function pointer taking the report, so it looks the collection up
    // afresh on each call and stays valid when undo or redo swaps objects underneath.
    struct Case {
        long action;
        bool needsGrid;
        int (*count)(CDSReport&);
    };
    // The rows share one report and run in order. Each row ends with a redo, so what it inserted
    // stays; the detail grid row therefore comes before the rows whose counters cast DetailGrid()
    // without a null check.
    const Case cases[] = {
        {kxdaInsertReportHeader, false, [](CDSReport& r) { return int(r.ReportHeaders().size()); }},
        {kxdaInsertReportFooter, false, [](CDSReport& r) { return int(r.ReportFooters().size()); }},
        {kxdaInsertPageHeader, false, [](CDSReport& r) { return r.PageHeader() ? 1 : 0; }},
        {kxdaInsertPageFooter, false, [](CDSReport& r) { return r.PageFooter() ? 1 : 0; }},
        {kxdaInsertDetailGrid, false, [](CDSReport& r) { return r.DetailGrid() ? 1 : 0; }},
        {kxdaInsertParameter, false, [](CDSReport& r) { return int(r.Parameters().size()); }},
        {kxdaInsertGroup, true, [](CDSReport& r) { return static_cast<CDSDetailGrid*>(r.DetailGrid())->GetGroupCount(); }},
        {kxdaInsertField, true,
         [](CDSReport& r) { return static_cast<CDSDetailGrid*>(r.DetailGrid())->GetRecordset()->FieldCount(); }},
        {kxdaInsertColumn, true, [](CDSReport& r) { return static_cast<CDSDetailGrid*>(r.DetailGrid())->GetColumnCount(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        if (c.needsGrid)
            MakeGrid();
        // Clearing again per row keeps the redone step of the previous row out of the CanUndo
        // checks below.
        undo->Clear();
        ASSERT_TRUE(controller->IsActionEnabled(c.action));
        // The count is taken relative to the current state. For the page header it runs 0, 1 after
        // the action, 0 after undo and 1 after redo.
        const int before = c.count(*designer->GetReport());
        controller->DoAction(c.action);
        EXPECT_EQ(c.count(*designer->GetReport()), before + 1);
        EXPECT_EQ(selection->GetCount(), 1);
        EXPECT_TRUE(undo->CanUndo());
        undo->Undo();
        EXPECT_EQ(c.count(*designer->GetReport()), before);
        // One Undo used up the history, so the action and the selection change that came with it
        // were recorded as one step.
        EXPECT_FALSE(undo->CanUndo());
        undo->Redo();
        EXPECT_EQ(c.count(*designer->GetReport()), before + 1);
    }
}

TEST_F(StructureActionsTest, GridActionsNeedAGridAndOnlyOnePageHeader)
{
    // The blank report has no detail grid, so each action that works inside one must be off,
    // including the two generating ones.
    for (long action : {kxdaInsertGroup, kxdaInsertField, kxdaInsertColumn, kxdaAutoGenColumn, kxdaAutoGenField})
        EXPECT_FALSE(controller->IsActionEnabled(action)) << action;
    // A report holds one page header, so the first insertion turns its own action off. The detail
    // grid follows the same rule further down.
    controller->DoAction(kxdaInsertPageHeader);
    EXPECT_FALSE(controller->IsActionEnabled(kxdaInsertPageHeader));
    MakeGrid();
    EXPECT_FALSE(controller->IsActionEnabled(kxdaInsertDetailGrid));
    for (long action : {kxdaInsertGroup, kxdaInsertField, kxdaInsertColumn})
        EXPECT_TRUE(controller->IsActionEnabled(action)) << action;
}

TEST_F(StructureActionsTest, OnlyLayoutDisablesStructureChanges)
{
    // The grid is made first, so that the disabled state seen below comes from the layout mode and
    // not from the lack of a grid.
    MakeGrid();
    designer->SetOnlyLayout(true);
    for (long action : {kxdaInsertReportHeader, kxdaInsertParameter, kxdaInsertGroup, kxdaInsertColumn,
                        kxdaAutoGenColumn, kxdaAutoGenField, kxdaEditDelete}) {
        EXPECT_FALSE(controller->IsActionEnabled(action)) << action;
        // The action is sent although it is reported as disabled. DoAction has to refuse by
        // itself, which the empty history and empty header list confirm afterwards.
        controller->DoAction(action);
    }
    EXPECT_FALSE(undo->CanUndo());
    EXPECT_TRUE(designer->GetReport()->ReportHeaders().empty());
}

TEST_F(StructureActionsTest, SectionMovesKeepToTheListAndUndo)
{
    // The three headers are added straight on the report and land at indexes 0, 1 and 2. The
    // history is cleared afterwards in case the additions left records.
    CDSObject* a = designer->GetReport()->AddReportHeader();
    CDSObject* b = designer->GetReport()->AddReportHeader();
    CDSObject* c = designer->GetReport()->AddReportHeader();
    undo->Clear();
    struct Case {
        CDSObject* selected;
        bool up, down;
    };
    // The first header cannot go up, the last cannot go down, and the middle one can do both.
    for (const Case& k : {Case{a, false, true}, Case{b, true, true}, Case{c, true, false}}) {
        selection->SelectReportHeader(k.selected);
        EXPECT_EQ(controller->IsActionEnabled(kxdaSectionMoveUp), k.up);
        EXPECT_EQ(controller->IsActionEnabled(kxdaSectionMoveDown), k.down);
    }
    // The first header up: nothing moves and nothing is recorded.
    selection->SelectReportHeader(a);
    // Called directly, so the enabled check of the controller is not in the way and the function's
    // own bound at index 0 is tested.
    MoveSectionUpWithUndo(*designer);
    EXPECT_EQ(designer->GetReport()->IndexOfReportHeader(a), 0);
    EXPECT_FALSE(undo->CanUndo());

    // The first header is still selected, so it goes from index 0 to 1 and the second header
    // slides to 0.
    controller->DoAction(kxdaSectionMoveDown);
    EXPECT_EQ(designer->GetReport()->IndexOfReportHeader(a), 1);
    EXPECT_EQ(designer->GetReport()->IndexOfReportHeader(b), 0);
    undo->Undo();
    EXPECT_EQ(designer->GetReport()->IndexOfReportHeader(designer->GetReport()->ReportHeaders()[0].get()), 0);
    // Comparing pointers requires undo to move the existing section back; deleting and recreating
    // it would fail here.
    EXPECT_EQ(designer->GetReport()->ReportHeaders()[0].get(), a);
    EXPECT_FALSE(undo->CanUndo());
    undo->Redo();
    EXPECT_EQ(designer->GetReport()->ReportHeaders()[1].get(), a);

    // A lone footer moves neither way.
    CDSObject* footer = designer->GetReport()->AddReportFooter();
    selection->SelectReportFooter(footer);
    // A single footer is first and last at once, so both directions are refused.
    EXPECT_FALSE(CanMoveSectionUp(*designer));
    EXPECT_FALSE(CanMoveSectionDown(*designer));
}

TEST_F(StructureActionsTest, AutoSizeOnlyForOneStaticOrMemoBox)
{
    CDSBandCell* cell = HeaderCell(designer->GetReport()->AddReportHeader());
    cell->SetRect(RECT{0, 0, 600, 300}, false);
    CDSControl* text = cell->CreateControl(ControlType::StaticBox, true);
    CDSControl* memo = cell->CreateControl(ControlType::MemoBox, true);
    CDSControl* line = cell->CreateControl(ControlType::Line, true);
    undo->Clear();
    struct Case {
        std::vector<CDSControl*> selected;
        bool enabled;
    };
    // Two boxes that would each qualify alone still disable the action: the selection must hold
    // exactly one.
    for (const Case& c : {Case{{text}, true}, Case{{memo}, true}, Case{{line}, false}, Case{{text, memo}, false}}) {
        // The second argument is false for the first control, which replaces the old selection,
        // and true for the others, which join it.
        for (size_t i = 0; i < c.selected.size(); ++i)
            selection->SelectControl(c.selected[i], i > 0);
        EXPECT_EQ(controller->IsActionEnabled(kxdaAutoSizeControl), c.enabled);
    }
    static_cast<CDSStaticBox*>(text)->SetText(QStringLiteral("A rather long text for the box"));
    // A box 5 wide is far too narrow for this text, so a working auto size must make it wider, and
    // the 5 is easy to recognise after undo.
    text->SetBoundsRect(RECT{0, 0, 5, 5});
    selection->SelectControl(text, false);
    controller->DoAction(kxdaAutoSizeControl);
    const RECT sized = text->GetBoundsRect();
    EXPECT_GT(sized.right - sized.left, 5);
    undo->Undo();
    EXPECT_EQ(text->GetBoundsRect().right, 5);
    // Also shows that setting the text and bounds directly pushed no record; only the action did.
    EXPECT_FALSE(undo->CanUndo());
}

TEST_F(StructureActionsTest, GeneratedColumnsAreOneStepAndFailuresLeaveNoRecord)
{
    CDSDetailGrid* grid = MakeGrid();
    // No fields: a message and no record.
    KXTest::MessageBoxes().Reset();
    controller->DoAction(kxdaAutoGenColumn);
    EXPECT_FALSE(undo->CanUndo());
    EXPECT_EQ(KXTest::MessageBoxes().Shown().size(), 1);
    // Two fields give the generator something to make columns from, so the same action gets past
    // the message seen above.
    grid->GetRecordset()->AddField();
    grid->GetRecordset()->AddField();
    undo->Clear();
    const int columns = grid->GetColumnCount();
    // The clear question cancelled: nothing and no record.
    if (columns > 0) {
        // The answer must be queued before the action, because the question is asked while
        // DoAction runs.
        KXTest::MessageBoxes().QueueAnswer(KXPlatform::IDCANCEL);
        controller->DoAction(kxdaAutoGenColumn);
        EXPECT_EQ(grid->GetColumnCount(), columns);
        EXPECT_FALSE(undo->CanUndo());
        // The next run asks the same question again and needs its own answer, this time to go on.
        KXTest::MessageBoxes().QueueAnswer(KXPlatform::IDYES);
    }
    controller->DoAction(kxdaAutoGenColumn);
    EXPECT_NE(grid->GetColumnCount(), columns);
    EXPECT_TRUE(undo->CanUndo());
    undo->Undo();
    // The grid is read again through the report, as undoing the generation may have replaced the
    // object behind the old pointer.
    EXPECT_EQ(Grid()->GetColumnCount(), columns);
    EXPECT_FALSE(undo->CanUndo());
}

TEST_F(StructureActionsTest, CancelledFieldFetchLeavesUndoAsItWas)
{
    CDSDetailGrid* grid = MakeGrid();
    // The one field is a marker: a cancelled fetch must leave the count at 1, neither cleared nor
    // extended.
    grid->GetRecordset()->AddField();
    undo->Clear();
    KXTest::MessageBoxes().QueueAnswer(KXPlatform::IDCANCEL);
    controller->DoAction(kxdaAutoGenField);
    EXPECT_FALSE(undo->CanUndo());
    EXPECT_EQ(Grid()->GetRecordset()->FieldCount(), 1);
}

TEST_F(StructureActionsTest, SelectAllOfAContentCellTakesItsRow)
{
    CDSDetailGrid* grid = MakeGrid();
    while (grid->GetColumnCount() < 3)
        grid->AddColumn(true);
    CDSColumnContent* row = grid->GetContent();
    ASSERT_GE(row->GetCellCount(), 3);
    // Only the second cell is selected at the start, so a count equal to the whole row can come
    // from nothing but the select-all action.
    selection->SelectContentCell(row->GetCell(1), false);
    controller->DoAction(kxdaEditSelectAll);
    EXPECT_EQ(selection->GetCount(), row->GetCellCount());
    EXPECT_EQ(selection->GetSelectionKind(), kxdssColumnContentCell);
    // Other kinds stay the controller's: one control takes its section's controls.
    CDSBandCell* cell = HeaderCell(designer->GetReport()->AddReportHeader());
    CDSControl* a = cell->CreateControl(ControlType::StaticBox, true);
    cell->CreateControl(ControlType::StaticBox, true);
    selection->SelectControl(a, false);
    controller->DoAction(kxdaEditSelectAll);
    EXPECT_EQ(selection->GetCount(), 2);
}

// Each block changes one thing through a recording function and then undoes it, so the next block
// starts from the earlier state.
TEST_F(StructureActionsTest, RecordedSettersUndoAndRedo)
{
    CDSDetailGrid* grid = MakeGrid();
    while (grid->GetColumnCount() < 2)
        grid->AddColumn(true);
    CDSColumn* column = grid->GetColumn(0);
    const int32_t width = column->GetWidthPixels();
    SetColumnWidthWithUndo(column, width + 30);
    EXPECT_EQ(column->GetWidthPixels(), width + 30);
    undo->Undo();
    // The width is read through a fresh lookup of grid and column, while the section below is
    // checked through its old pointer and so must survive its undo.
    EXPECT_EQ(Grid()->GetColumn(0)->GetWidthPixels(), width);

    auto* header = static_cast<CDSSection*>(designer->GetReport()->AddReportHeader());
    undo->Clear();
    const int32_t height = header->GetHeightInPixels();
    SetSectionHeightWithUndo(header, height + 17);
    EXPECT_EQ(header->GetHeightInPixels(), height + 17);
    undo->Undo();
    EXPECT_EQ(header->GetHeightInPixels(), height);

    CDSObject* p0 = designer->GetReport()->AddParameter();
    CDSObject* p1 = designer->GetReport()->AddParameter();
    undo->Clear();
    // The second parameter goes from index 1 to 0, which pushes the first to 1. Undo has to bring
    // the first back to 0.
    SetParameterOrderWithUndo(p1, 0);
    EXPECT_EQ(designer->GetReport()->IndexOfParameter(p1), 0);
    undo->Undo();
    EXPECT_EQ(designer->GetReport()->IndexOfParameter(p0), 0);

    // The pointer is still usable here because the order undo above moved the parameter without
    // recreating it.
    DeleteParameterWithUndo(p0);
    EXPECT_EQ(designer->GetReport()->Parameters().size(), 1u);
    undo->Undo();
    EXPECT_EQ(designer->GetReport()->Parameters().size(), 2u);

    const int columns = Grid()->GetColumnCount();
    DeleteColumnWithUndo(Grid()->GetColumn(columns - 1));
    EXPECT_EQ(Grid()->GetColumnCount(), columns - 1);
    // The current column must not point past the end after a deletion. With 2 columns, deleting
    // index 1 leaves index 0 as the highest allowed, which is columns - 2.
    EXPECT_LE(Grid()->GetCurrentColumn(), columns - 2);
    undo->Undo();
    EXPECT_EQ(Grid()->GetColumnCount(), columns);
}

TEST_F(StructureActionsTest, QuickEditCommitsRecordNotifyAndMarkDirty)
{
    CDSBandCell* cell = HeaderCell(designer->GetReport()->AddReportHeader());
    auto* box = static_cast<CDSStaticBox*>(cell->CreateControl(ControlType::StaticBox, true));
    box->SetText(QStringLiteral("old"));
    undo->Clear();
    // Lowered by hand, so that the dirty flag checked below can only have been raised by the text
    // commit.
    designer->SetDirty(false);
    SetStaticBoxTextWithUndo(box, QStringLiteral("new"));
    EXPECT_EQ(box->GetText(), QStringLiteral("new"));
    EXPECT_TRUE(designer->IsDesignDirty());
    EXPECT_TRUE(designer->IsPreviewStale());
    undo->Undo();
    // The box is found again from the report down, since undo may have rebuilt the section and its
    // controls.
    auto* restored = static_cast<CDSStaticBox*>(HeaderCell(designer->GetReport()->ReportHeaders()[0].get())->GetControl(0));
    EXPECT_EQ(restored->GetText(), QStringLiteral("old"));
}

TEST_F(StructureActionsTest, TitleCellTextCommitUndoes)
{
    CDSDetailGrid* grid = MakeGrid();
    if (grid->GetColumnCount() == 0)
        grid->AddColumn(true);
    undo->Clear();
    CDSColumnTitleCell* cell = grid->GetColumn(0)->GetTitleCell();
    ASSERT_NE(cell, nullptr);
    ASSERT_NE(cell->GetInnerTextBox(), nullptr);
    // The text is copied as a value, so it stays comparable after the cell it came from has been
    // changed or replaced.
    const QString old = cell->GetInnerTextBox()->GetText();
    SetTitleCellTextWithUndo(cell, QStringLiteral("Amount"));
    EXPECT_EQ(cell->GetInnerTextBox()->GetText(), QStringLiteral("Amount"));
    undo->Undo();
    EXPECT_EQ(Grid()->GetColumn(0)->GetTitleCell()->GetInnerTextBox()->GetText(), old);
    undo->Redo();
    EXPECT_EQ(Grid()->GetColumn(0)->GetTitleCell()->GetInnerTextBox()->GetText(), QStringLiteral("Amount"));
}

} // namespace
