/*
 * Drives copy, cut and paste through a real designer and its controller, then checks the results
 * in the report model, the selection, the undo history and the raw clipboard block. The fixture
 * loads a blank engine report; a test adds objects, selects them, runs the edit actions and looks
 * at what changed. A copied block stays on the clipboard between actions, so a test can parse it,
 * paste it twice or put a block of its own in its place. Snapshots of the saved report, taken
 * before a paste and after its undo, show whether everything was put back. The block format itself
 * is tested without a designer.
 */
#include "editing/copy_cut_paste_manager.h"
#include "editing/cp_clipboard_block.h"
#include "editing/undo_manager.h"
#include "model/band_cell.h"
#include "model/column.h"
#include "model/column_content_cell.h"
#include "model/column_title_cell.h"
#include "model/detail_grid.h"
#include "model/field.h"
#include "model/group.h"
#include "model/recordset.h"
#include "model/control.h"
#include "model/kept_object.h"
#include "model/report.h"
#include "model/section.h"
#include "model/selection_set.h"
#include "platform/win/clipboard.h"
#include "platform/win/message_box.h"
#include "tests/support/test_environment.h"
#include "workspace/design_controller.h"
#include "workspace/kx_designer.h"

#include "kx/designer_enums.h"
#include "kx/engine/engine.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <memory>
#include <new>

using namespace KXDesign;
using namespace KXDesign::KXCopyCutPaste;

namespace {

// The controller and manager pointers are borrowed from the designer, so they are good only
// between SetUp and TearDown.
class ClipboardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Runs before the designer exists, because tests that count the message boxes shown or
        // expect an empty clipboard rely on a fresh start.
        KXTest::ResetScriptableServices();
        designer = std::make_unique<CKXDesigner>();
        KXEngine::CreateEngineReport(engine.GetAddressOf());
        designer->LoadDesign(engine.Get()); // an A4 page, so that sections have a width
        controller = designer->GetController();
        manager = controller->GetCopyCutPasteManager();
        // A fatal failure in SetUp keeps the test body from running, so the tests use the manager
        // without checking it again.
        ASSERT_NE(manager, nullptr);
    }
    void TearDown() override
    {
        // The designer goes before the services are reset, so whatever it does while closing still
        // meets the services it ran with.
        designer.reset();
        KXTest::ResetScriptableServices();
    }
    CDSReport* Report() const { return designer->GetReport(); }
    CSelectionSet* Selection() const { return controller->GetSelectionSet(); }

    // Adds report headers until the wanted index exists, then returns that header's first cell: on
    // an empty report, index 1 adds two headers. Headers already there are reused, so the same
    // index leads to the same section again.
    CDSBandCell* HeaderCell(int index = 0)
    {
        while (int(Report()->ReportHeaders().size()) <= index)
            Report()->AddReportHeader();
        auto* section = dynamic_cast<CDSSection*>(Report()->ReportHeaders()[size_t(index)].get());
        section->UpdateLayout(); // no band window lays it out here
        return section->GetCell(0);
    }
    // The type is the raw number that GetControlKind answers and that the copied block lists, so a
    // test can compare them directly.
    CDSControl* AddControl(CDSBandCell* cell, int16_t type, RECT r)
    {
        CDSControl* control = cell->CreateControl(type, true);
        control->SetBoundsRect(r);
        return control;
    }
    // An empty result can mean that the clipboard did not open or that it holds no block in the
    // manager's format. Parsing an empty result fails, since it is shorter than the 12-byte
    // header.
    QByteArray ClipboardBlock() const
    {
        QByteArray data;
        if (!KXPlatform::OpenClipboard(nullptr))
            return data;
        KXPlatform::GetClipboardData(manager->GetFormat(), &data);
        KXPlatform::CloseClipboard();
        return data;
    }
    // The assertion leaves just this helper when it fails; the calling test goes on. The clipboard
    // is emptied first, so the block from an earlier copy cannot remain beside the new one.
    void PutBlock(const QByteArray& data) const
    {
        ASSERT_TRUE(KXPlatform::OpenClipboard(nullptr));
        KXPlatform::EmptyClipboard();
        KXPlatform::SetClipboardData(manager->GetFormat(), data);
        KXPlatform::CloseClipboard();
    }
    // Turns the saved form of the report into bytes, so that two states can be compared as a whole
    // instead of property by property.
    QByteArray Snapshot() const
    {
        // Hides the fixture's member of the same name on purpose of scope: the save goes into a
        // fresh engine report and leaves the one loaded in SetUp alone.
        ComPtr<KXEngine::IEngineReport> engine;
        KXEngine::CreateEngineReport(engine.GetAddressOf());
        Report()->Save(engine.Get(), true);
        return CaptureEngineObject(engine.Get());
    }

    // Declared before the designer, so it is released after it.
    ComPtr<KXEngine::IEngineReport> engine;
    std::unique_ptr<CKXDesigner> designer;
    CDesignController* controller = nullptr;
    CCopyCutPasteManager* manager = nullptr;
};

// The layout is three little-endian 32-bit numbers (selection kind, length of the designer data,
// length of the engine text) followed by the two parts without padding: 12 + 4 + 7 = 23 bytes
// here.
TEST(ClipboardBlock, PacksAndRefusesDamagedBlocks)
{
    CCPClipboardBlock block;
    block.selectionKind = 6;
    // The explicit length matters: built from the literal alone, the array would end at the first
    // zero byte and hold one byte instead of four.
    block.designerData = QByteArray("\x01\0\0\0", 4);
    block.engineText = "<text/>";
    const QByteArray packed = block.Pack();
    ASSERT_EQ(packed.size(), 12 + 4 + 7);
    CCPClipboardBlock read;
    ASSERT_TRUE(CCPClipboardBlock::Parse(packed + "tail", &read)); // a larger block is fine
    EXPECT_EQ(read.selectionKind, 6);
    EXPECT_EQ(read.designerData, block.designerData);
    // The text must come back without the tail, which shows that Parse goes by the stored lengths
    // and not by the size of the input.
    EXPECT_EQ(read.engineText, block.engineText);

    // Builds the 12 header bytes alone, so a case can promise one length and deliver another.
    const auto header = [](int32_t kind, int32_t d, int32_t e) {
        QByteArray out(12, '\0');
        qToLittleEndian<int32_t>(kind, out.data());
        qToLittleEndian<int32_t>(d, out.data() + 4);
        qToLittleEndian<int32_t>(e, out.data() + 8);
        return out;
    };
    // The second case promises 4 + 7 = 11 bytes and brings 10. In the last, the two lengths wrap
    // to -2 in 32 bits; with the header that makes 10, less than the 12 bytes present, so a size
    // check done in 32 bits would let it through.
    const QByteArray damaged[] = {
        QByteArray(11, '\0'),                         // shorter than the header
        header(6, 4, 7) + QByteArray(10, 'x'),        // shorter than its lengths
        header(6, -4, 0) + QByteArray(4, 'x'),        // negative length
        header(6, 0x7fffffff, 0x7fffffff),            // lengths that overflow 32 bits together
    };
    for (const QByteArray& data : damaged) {
        // Starts from a good block, so the check after the failed Parse can tell whether the
        // output was written to before the input was refused.
        CCPClipboardBlock untouched = read;
        EXPECT_FALSE(CCPClipboardBlock::Parse(data, &untouched));
        EXPECT_EQ(untouched.engineText, read.engineText);
    }
}

// The controls are created as field box, static box, line but selected as line, field box, static
// box, so the type list shows which of the two orders copy follows.
TEST_F(ClipboardTest, CopyOfControlsHoldsTheirTypesInSelectionOrder)
{
    CDSBandCell* cell = HeaderCell();
    CDSControl* a = AddControl(cell, 4, {0, 0, 50, 20});   // field box
    CDSControl* b = AddControl(cell, 1, {60, 0, 110, 20}); // static box
    CDSControl* c = AddControl(cell, 10, {0, 30, 90, 31}); // line
    // Select(false) starts a new selection and Select(true) adds to the present one.
    c->Select(false);
    a->Select(true);
    b->Select(true);
    // Building the controls may have marked the design, so the mark is cleared here; otherwise the
    // last check would say nothing about copy.
    designer->SetDirty(false);
    ASSERT_TRUE(controller->IsActionEnabled(kxdaEditCopy));
    controller->DoAction(kxdaEditCopy);
    const QByteArray data = ClipboardBlock();
    CCPClipboardBlock block;
    ASSERT_TRUE(CCPClipboardBlock::Parse(data, &block));
    EXPECT_EQ(block.selectionKind, kxdssControlMulti);
    // Three controls at four bytes a type number.
    ASSERT_EQ(block.designerData.size(), 12);
    EXPECT_EQ(data.size(), 12 + 12 + block.engineText.size());
    const int32_t* types = reinterpret_cast<const int32_t*>(block.designerData.constData());
    EXPECT_EQ(qFromLittleEndian(types[0]), 10);
    EXPECT_EQ(qFromLittleEndian(types[1]), 4);
    EXPECT_EQ(qFromLittleEndian(types[2]), 1);
    EXPECT_FALSE(block.engineText.isEmpty());
    EXPECT_FALSE(designer->IsDesignDirty()); // copy changes nothing
}

TEST_F(ClipboardTest, PastedCopiesStepOffAndGetUniqueNames)
{
    CDSBandCell* cell = HeaderCell();
    CDSControl* original = AddControl(cell, 1, {10, 10, 60, 30});
    // A name unlike the default ones leaves StaticBox1 free, so the pasted copies can be expected
    // to count from 1.
    original->SetName(QStringLiteral("Label"));
    original->Select(false);
    controller->DoAction(kxdaEditCopy);
    // Taken after the copy and the renaming, so it is exactly the state that two undos must return
    // to.
    const QByteArray before = Snapshot();

    for (int round = 1; round <= 2; ++round) {
        ASSERT_TRUE(controller->IsActionEnabled(kxdaEditPaste));
        controller->DoAction(kxdaEditPaste);
        ASSERT_EQ(cell->GetControlCount(), 1 + round);
        // The second paste starts with the first copy selected, not the original, and still has to
        // land in the same cell.
        CDSControl* pasted = cell->GetControl(round);
        // The step grows with repeated pastes of one block: left and top go from 10 to 18 and then
        // to 26, while the size stays 50 by 20.
        const LONG step = 8 * round;
        EXPECT_EQ(pasted->GetBoundsRect(), (RECT{10 + step, 10 + step, 60 + step, 30 + step})) << round;
        EXPECT_EQ(pasted->GetName(), QStringLiteral("StaticBox%1").arg(round));
        EXPECT_EQ(Selection()->GetAt(0), pasted);
        EXPECT_EQ(Selection()->GetCount(), 1);
    }
    EXPECT_TRUE(designer->IsDesignDirty());
    controller->DoAction(kxdaEditUndo);
    controller->DoAction(kxdaEditUndo);
    EXPECT_EQ(Snapshot(), before); // each paste is one undo step
}

// Two placement rules: controls that fit move by one common step and keep their distance, while
// one that would lie outside the target cell gives up its position but keeps its size.
TEST_F(ClipboardTest, SeveralControlsShiftTogetherAndOutsidersGoToTheOrigin)
{
    CDSBandCell* cell = HeaderCell();
    CDSControl* a = AddControl(cell, 1, {0, 0, 40, 20});
    CDSControl* b = AddControl(cell, 1, {50, 0, 90, 20});
    a->Select(false);
    b->Select(true);
    controller->DoAction(kxdaEditCopy);
    controller->DoAction(kxdaEditPaste);
    ASSERT_EQ(cell->GetControlCount(), 4);
    // The copies are appended in their copied order. Both move by 8, so the gap of 10 between them
    // remains: 48 to 58, as 40 to 50 before.
    EXPECT_EQ(cell->GetControl(2)->GetBoundsRect(), (RECT{8, 8, 48, 28}));
    EXPECT_EQ(cell->GetControl(3)->GetBoundsRect(), (RECT{58, 8, 98, 28}));
    EXPECT_EQ(Selection()->GetCount(), 2);

    // Into a section where the control lies wholly outside the cell.
    CDSControl* far = AddControl(cell, 1, {900, 900, 950, 920});
    far->Select(false);
    controller->DoAction(kxdaEditCopy);
    // Index 1 adds a second report header, whose empty cell becomes the target once its section is
    // selected.
    CDSBandCell* other = HeaderCell(1);
    other->GetOwner()->Select(false);
    controller->DoAction(kxdaEditPaste);
    ASSERT_EQ(other->GetControlCount(), 1);
    // The size is 950 - 900 by 920 - 900, so at the origin the rectangle becomes {0, 0, 50, 20}.
    EXPECT_EQ(other->GetControl(0)->GetBoundsRect(), (RECT{0, 0, 50, 20}));
}

// A page header takes the static box (type 1) but not the sub-report (type 9). One refused control
// does not stop the paste; the others still arrive and the user is told.
TEST_F(ClipboardTest, RefusedTypesAreSkippedWithAMessage)
{
    CDSBandCell* cell = HeaderCell();
    CDSControl* text = AddControl(cell, 1, {0, 0, 40, 20});
    CDSControl* sub = AddControl(cell, 9, {0, 30, 100, 60});
    text->Select(false);
    sub->Select(true);
    controller->DoAction(kxdaEditCopy);
    Report()->InsertPageHeader()->Select(false);
    auto* pageHeader = dynamic_cast<CDSSection*>(Report()->PageHeader());
    controller->DoAction(kxdaEditPaste);
    ASSERT_EQ(pageHeader->GetCell(0)->GetControlCount(), 1);
    EXPECT_EQ(pageHeader->GetCell(0)->GetControl(0)->GetControlKind(), 1);
    ASSERT_NE(KXTest::MessageBoxes().Last(), nullptr);
    EXPECT_EQ(KXTest::MessageBoxes().Last()->flags, KXPlatform::MB_ICONINFORMATION);
    EXPECT_TRUE(KXTest::MessageBoxes().Last()->text.startsWith(QStringLiteral("因为粘贴位置")));

    // A sub-report pasted into a report header makes its section grow.
    auto* header = dynamic_cast<CDSSection*>(cell->GetOwner());
    // Growing is switched off first, so the final check passes only if the paste switches it on.
    header->SetCanGrow(false);
    sub->Select(false);
    controller->DoAction(kxdaEditCopy);
    controller->DoAction(kxdaEditPaste);
    EXPECT_TRUE(header->CanGrow());
}

// A message box that cannot be shown for want of memory.
class FailingMessageBoxService final : public KXPlatform::IMessageBoxService {
public:
    // Throwing instead of answering carries the failure out of the middle of the paste, after
    // controls have already been added.
    int Show(QWidget*, const QString&, const QString&, UINT) override { throw std::bad_alloc(); }
};

// The static box is selected before the sub-report, so it is already in the page header when the
// refusal brings up the message. The paste is then half done, and its undo group must still be
// closed.
TEST_F(ClipboardTest, PasteClosesItsUndoGroupOnAnyFailure)
{
    CDSBandCell* cell = HeaderCell();
    AddControl(cell, 1, {0, 0, 40, 20})->Select(false);
    AddControl(cell, 9, {0, 30, 100, 60})->Select(true);
    controller->DoAction(kxdaEditCopy);
    Report()->InsertPageHeader()->Select(false);
    auto* pageHeader = dynamic_cast<CDSSection*>(Report()->PageHeader());
    KXUndoRedo::CUndoManager* undo = controller->GetUndoManager();
    // Emptied so that the single step counted below can come from the paste alone.
    undo->Clear();
    // The refused sub-report's message fails after the static box was pasted.
    std::unique_ptr<KXPlatform::IMessageBoxService> scripted =
        KXPlatform::SetMessageBoxService(std::make_unique<FailingMessageBoxService>());
    // Called on the manager and not through the controller, so the exception reaches the test
    // straight from Paste.
    EXPECT_THROW(manager->Paste(), std::bad_alloc);
    // EXPECT_THROW does not leave the test when it fails, so the earlier service is put back in
    // either case.
    KXPlatform::SetMessageBoxService(std::move(scripted));
    EXPECT_FALSE(undo->IsCollecting());
    ASSERT_EQ(pageHeader->GetCell(0)->GetControlCount(), 1);
    ASSERT_EQ(undo->GetCount(), 1);
    // What was pasted is one step of the history.
    undo->Undo();
    EXPECT_EQ(pageHeader->GetCell(0)->GetControlCount(), 0);
}

TEST_F(ClipboardTest, WhenPasteIsRefused)
{
    CDSBandCell* cell = HeaderCell();
    AddControl(cell, 1, {0, 0, 40, 20})->Select(false);
    controller->DoAction(kxdaEditCopy);
    // The starting point: block, target and designer mode all allow a paste. The checks below then
    // take away one condition at a time.
    ASSERT_TRUE(manager->CanPaste());

    designer->put_OnlyLayout(VARIANT_TRUE);
    EXPECT_FALSE(manager->CanPaste());
    designer->put_OnlyLayout(VARIANT_FALSE);

    // Controls go only where a cell takes them.
    Report()->Select(false);
    EXPECT_FALSE(manager->CanPaste());

    // A genuine block is reused with just its kind changed, so the refusal can be put down to the
    // kind and not to damaged contents.
    CCPClipboardBlock block;
    ASSERT_TRUE(CCPClipboardBlock::Parse(ClipboardBlock(), &block));
    cell->GetOwner()->Select(false);
    for (int32_t kind : {0, 21}) {
        block.selectionKind = kind;
        PutBlock(block.Pack());
        EXPECT_FALSE(manager->CanPaste()) << kind;
    }
    // A damaged control list pastes nothing but closes its undo group.
    block.selectionKind = kxdssControlSingle;
    // Type numbers take four bytes apiece, so three bytes do not make up even one entry.
    block.designerData = QByteArray(3, '\1');
    PutBlock(block.Pack());
    const int before = cell->GetControlCount();
    controller->DoAction(kxdaEditPaste);
    EXPECT_EQ(cell->GetControlCount(), before);
}

// Without the option, cut must neither delete nor leave a block behind; with it, both happen.
TEST_F(ClipboardTest, CutNeedsTheDeleteOption)
{
    CDSBandCell* cell = HeaderCell();
    CDSControl* control = AddControl(cell, 1, {0, 0, 40, 20});
    control->Select(false);
    ULONG options = 0;
    designer->get_Options(&options);
    // Clears one bit and leaves the other options as they were read.
    designer->put_Options(options & ~ULONG(kxdoCanDeleteObject));
    EXPECT_FALSE(controller->IsActionEnabled(kxdaEditCut));
    // Goes past the action's enabled state, so the manager itself has to refuse.
    manager->Cut();
    EXPECT_TRUE(ClipboardBlock().isEmpty());
    EXPECT_EQ(cell->GetControlCount(), 1);

    designer->put_Options(options | kxdoCanDeleteObject);
    ASSERT_TRUE(controller->IsActionEnabled(kxdaEditCut));
    controller->DoAction(kxdaEditCut);
    EXPECT_FALSE(ClipboardBlock().isEmpty());
    EXPECT_EQ(cell->GetControlCount(), 0);
}

// The header is copied while it holds one control and gets a second one afterwards, so the
// contents show which header is in place: the copied one has "Copied" alone, the present one
// "Later" as well.
TEST_F(ClipboardTest, PageHeaderPasteAsksBeforeReplacing)
{
    auto* header = dynamic_cast<CDSSection*>(Report()->InsertPageHeader());
    AddControl(header->GetCell(0), 1, {0, 0, 40, 20})->SetName(QStringLiteral("Copied"));
    header->Select(false);
    controller->DoAction(kxdaEditCopy);
    AddControl(header->GetCell(0), 1, {50, 0, 90, 20})->SetName(QStringLiteral("Later"));
    header->Select(false);
    const QByteArray before = Snapshot();

    // The answer is queued first because the box is shown inside the action.
    KXTest::MessageBoxes().QueueAnswer(KXPlatform::IDCANCEL);
    controller->DoAction(kxdaEditPaste);
    EXPECT_EQ(Report()->PageHeader(), header);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(designer->IsDesignDirty()); // marked even when declined

    KXTest::MessageBoxes().QueueAnswer(KXPlatform::IDOK);
    Report()->PageHeader()->Select(false);
    controller->DoAction(kxdaEditPaste);
    // Fetched from the report again, since the accepted paste has replaced the earlier header.
    auto* pasted = dynamic_cast<CDSSection*>(Report()->PageHeader());
    ASSERT_NE(pasted, nullptr);
    ASSERT_EQ(pasted->GetCell(0)->GetControlCount(), 1);
    EXPECT_EQ(pasted->GetCell(0)->GetControl(0)->GetName(), QStringLiteral("Copied"));
    EXPECT_EQ(KXTest::MessageBoxes().Shown().size(), 2);

    // A single undo must bring back the replaced header together with the control that was added
    // after the copy.
    controller->DoAction(kxdaEditUndo);
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(ClipboardTest, ReportHeaderKeepsAFreeName)
{
    CDSObject* header = Report()->AddReportHeader();
    header->Select(false);
    controller->DoAction(kxdaEditCopy);
    // Deleting the original frees its name, so the first paste can keep ReportHeader1; the second
    // finds it taken and moves on to ReportHeader2.
    Report()->DeleteReportHeader(header);
    Report()->Select(false);
    controller->DoAction(kxdaEditPaste);
    ASSERT_EQ(Report()->ReportHeaders().size(), 1u);
    EXPECT_EQ(Report()->ReportHeaders()[0]->GetName(), QStringLiteral("ReportHeader1"));
    controller->DoAction(kxdaEditPaste);
    ASSERT_EQ(Report()->ReportHeaders().size(), 2u);
    EXPECT_EQ(Report()->ReportHeaders()[1]->GetName(), QStringLiteral("ReportHeader2"));
}

// The originals stay in place, so the copies take the next numbers, 3 and 4. All pasted parameters
// end up selected, unlike fields, where the last one alone is.
TEST_F(ClipboardTest, PastedParametersJoinTheSelection)
{
    CDSObject* p1 = Report()->AddParameter();
    CDSObject* p2 = Report()->AddParameter();
    p1->Select(false);
    p2->Select(true);
    controller->DoAction(kxdaEditCopy);
    // Two selected parameters have the same selection kind as one would; there is no separate kind
    // for several, as there is for controls.
    ASSERT_EQ(Selection()->GetSelectionKind(), kxdssParameter);
    CCPClipboardBlock block;
    ASSERT_TRUE(CCPClipboardBlock::Parse(ClipboardBlock(), &block));
    EXPECT_EQ(block.selectionKind, kxdssParameter);
    EXPECT_TRUE(block.designerData.isEmpty()); // only controls carry designer data
    Report()->Select(false);
    controller->DoAction(kxdaEditPaste);
    ASSERT_EQ(Report()->Parameters().size(), 4u);
    EXPECT_EQ(Report()->Parameters()[2]->GetName(), QStringLiteral("Parameter3"));
    EXPECT_EQ(Report()->Parameters()[3]->GetName(), QStringLiteral("Parameter4"));
    EXPECT_TRUE(Selection()->Contains(Report()->Parameters()[2].get()));
    EXPECT_TRUE(Selection()->Contains(Report()->Parameters()[3].get()));
}

TEST_F(ClipboardTest, ColumnsPasteAsOneGridStepWithFreeNames)
{
    auto* grid = dynamic_cast<CDSDetailGrid*>(Report()->InsertDetailGrid());
    ASSERT_NE(grid, nullptr);
    CDSColumn* first = grid->AddColumn(true);
    grid->AddColumn(true);
    first->SetName(QStringLiteral("Amount"));
    first->Select(false);
    ASSERT_TRUE(controller->IsActionEnabled(kxdaEditCopy));
    controller->DoAction(kxdaEditCopy);
    CCPClipboardBlock block;
    ASSERT_TRUE(CCPClipboardBlock::Parse(ClipboardBlock(), &block));
    EXPECT_EQ(block.selectionKind, kxdssColumn);
    EXPECT_TRUE(block.designerData.isEmpty());

    const QByteArray before = Snapshot();
    ASSERT_TRUE(manager->CanPaste());
    controller->DoAction(kxdaEditPaste);
    ASSERT_EQ(grid->GetColumnCount(), 3);
    // Compared without regard to case, so a new name that differs from "Amount" in case alone
    // would not count as free.
    EXPECT_NE(grid->GetColumn(2)->GetName().compare(QStringLiteral("Amount"), Qt::CaseInsensitive), 0);
    // A pasted column is selected through its content cell, not as the column object.
    EXPECT_EQ(Selection()->GetAt(0), grid->GetColumn(2)->GetContentCell());
    controller->DoAction(kxdaEditUndo);
    EXPECT_EQ(Snapshot(), before); // the grid record undoes the whole paste

    // Without a grid, columns have nowhere to go.
    Report()->DeleteDetailGrid();
    Report()->Select(false);
    // The column block is still on the clipboard, so the refusal comes from the missing grid.
    EXPECT_FALSE(manager->CanPaste());
}

TEST_F(ClipboardTest, FieldsKeepFreeNamesAndTheLastIsSelected)
{
    auto* grid = dynamic_cast<CDSDetailGrid*>(Report()->InsertDetailGrid());
    CDSRecordset* recordset = grid->GetRecordset();
    CDSField* a = recordset->AddField();
    CDSField* b = recordset->AddField();
    a->SetName(QStringLiteral("Price"));
    b->SetName(QStringLiteral("Count"));
    a->Select(false);
    b->Select(true);
    controller->DoAction(kxdaEditCopy);
    CCPClipboardBlock block;
    ASSERT_TRUE(CCPClipboardBlock::Parse(ClipboardBlock(), &block));
    EXPECT_EQ(block.selectionKind, kxdssField);
    EXPECT_TRUE(block.designerData.isEmpty()); // the engine text follows the header directly
    EXPECT_EQ(ClipboardBlock().size(), 12 + block.engineText.size());

    // Frees "Price" while "Count" stays taken. One field is left, so the two pasted ones land at
    // index 1 and 2.
    recordset->DeleteField(a);
    controller->DoAction(kxdaEditPaste);
    ASSERT_EQ(recordset->FieldCount(), 3);
    EXPECT_EQ(recordset->FieldAt(1)->GetName(), QStringLiteral("Price")); // free again: kept
    EXPECT_NE(recordset->FieldAt(2)->GetName(), QStringLiteral("Count")); // taken: renamed
    EXPECT_EQ(Selection()->GetCount(), 1);
    EXPECT_EQ(Selection()->GetAt(0), recordset->FieldAt(2));
    controller->DoAction(kxdaEditUndo);
    // One undo removes both pasted fields and leaves the earlier deletion as it is: 3 - 2 = 1.
    EXPECT_EQ(recordset->FieldCount(), 1);
}

TEST_F(ClipboardTest, DetailGridPasteAsksBeforeReplacing)
{
    auto* grid = dynamic_cast<CDSDetailGrid*>(Report()->InsertDetailGrid());
    grid->AddColumn(true)->SetName(QStringLiteral("Copied"));
    grid->Select(false);
    controller->DoAction(kxdaEditCopy);
    // Added after the copy, so the grids differ by their column count: one in the block, two in
    // the report.
    grid->AddColumn(true);
    const QByteArray before = Snapshot();

    KXTest::MessageBoxes().QueueAnswer(KXPlatform::IDCANCEL);
    controller->DoAction(kxdaEditPaste);
    EXPECT_EQ(Snapshot(), before);
    ASSERT_NE(KXTest::MessageBoxes().Last(), nullptr);
    EXPECT_TRUE(KXTest::MessageBoxes().Last()->text.startsWith(QStringLiteral("明细网格已经定义")));

    KXTest::MessageBoxes().QueueAnswer(KXPlatform::IDOK);
    // The grid is taken from the report again instead of through the pointer kept since the start.
    Report()->DetailGrid()->Select(false);
    controller->DoAction(kxdaEditPaste);
    auto* pasted = dynamic_cast<CDSDetailGrid*>(Report()->DetailGrid());
    ASSERT_NE(pasted, nullptr);
    ASSERT_EQ(pasted->GetColumnCount(), 1);
    EXPECT_EQ(pasted->GetColumn(0)->GetName(), QStringLiteral("Copied"));
    controller->DoAction(kxdaEditUndo);
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(ClipboardTest, GroupPasteRenamesATakenName)
{
    auto* grid = dynamic_cast<CDSDetailGrid*>(Report()->InsertDetailGrid());
    CDSGroup* group = grid->AddGroup();
    ASSERT_NE(group, nullptr);
    // Kept by value, so it can still be compared after the paste. The original group stays, which
    // makes its name taken.
    const QString name = group->GetName();
    group->Select(false);
    controller->DoAction(kxdaEditCopy);
    CCPClipboardBlock block;
    ASSERT_TRUE(CCPClipboardBlock::Parse(ClipboardBlock(), &block));
    EXPECT_EQ(block.selectionKind, kxdssGroup);
    const QByteArray before = Snapshot();
    controller->DoAction(kxdaEditPaste);
    ASSERT_EQ(grid->GetGroupCount(), 2);
    EXPECT_NE(grid->GetGroup(1)->GetName(), name);
    EXPECT_EQ(Selection()->GetAt(0), grid->GetGroup(1));
    controller->DoAction(kxdaEditUndo);
    EXPECT_EQ(Snapshot(), before);
}

} // namespace
