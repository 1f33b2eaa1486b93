/*
 * Runs the designer's align, same-size, spacing, grid and order actions on real controls and
 * checks the resulting rectangles or child order together with the undo history. The fixture loads
 * a blank report into a designer; a test then adds controls, selects them in a deliberate order
 * and starts an action through the controller or by calling its function directly. Most geometry
 * checks go through one helper that runs the action, undoes it and redoes it, comparing rectangles
 * at each stage. Table-driven tests reuse one designer for all their cases, so each case must
 * first empty the cell and clear the undo list.
 */
#include "editing/layout_actions.h"
#include "editing/undo_manager.h"
#include "model/band_cell.h"
#include "model/control.h"
#include "model/control_factory.h"
#include "model/report.h"
#include "model/report_section.h"
#include "model/selection_set.h"
#include "workspace/design_controller.h"
#include "workspace/kx_designer.h"

#include "kx/designer_enums.h"
#include "kx/engine/engine.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace KXDesign;
using namespace KXDesign::KXUndoRedo;

namespace {

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

::testing::AssertionResult RectIs(const RECT& actual, const RECT& expected)
{
    // Returning an AssertionResult instead of a bool lets EXPECT_TRUE print both rectangles when
    // they differ.
    if (SameRect(actual, expected))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "{" << actual.left << "," << actual.top << "," << actual.right << ","
                                         << actual.bottom << "} is not {" << expected.left << "," << expected.top
                                         << "," << expected.right << "," << expected.bottom << "}";
}

// A designer with a blank report and one report header whose cell is laid
// out at a known place.
class LayoutActionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        designer = std::make_unique<CKXDesigner>();
        KXEngine::CreateEngineReport(blank.GetAddressOf());
        designer->LoadDesign(blank.Get());
        controller = designer->GetController();
        undo = controller->GetUndoManager();
        selection = controller->GetSelectionSet();
        report = designer->GetReport();
        auto* header = static_cast<CDSReportSection*>(report->AddReportHeader());
        cell = header->GetCell(0);
        cell->SetRect(RECT{0, 0, 600, 300}, false);
        // Drops whatever the setup recorded, so tests can compare the undo count with absolute
        // numbers such as 0.
        undo->Clear();
    }

    CDSControl* Add(RECT bounds, int16_t type = ControlType::StaticBox)
    {
        // Creating and placing a control must leave no undo record: tests add controls after Clear
        // and still expect a count of exactly 1 after one action.
        CDSControl* control = cell->CreateControl(type, true);
        control->SetBoundsRect(bounds);
        return control;
    }
    void Select(const std::vector<CDSControl*>& controls)
    {
        // The first control replaces the old selection and the later ones extend it, so the
        // vector's order becomes the selection order. An empty vector would leave the old
        // selection in place.
        for (size_t i = 0; i < controls.size(); ++i)
            selection->SelectControl(controls[i], i > 0);
    }
    std::vector<RECT> Rects(const std::vector<CDSControl*>& controls) const
    {
        std::vector<RECT> rects;
        for (const CDSControl* control : controls)
            rects.push_back(GetObjectRect(control));
        return rects;
    }
    void ExpectRects(const std::vector<CDSControl*>& controls, const std::vector<RECT>& expected)
    {
        const std::vector<RECT> rects = Rects(controls);
        // Guards the indexing below. A failed ASSERT only leaves this helper, which must return
        // void for it to compile; the calling test carries on.
        ASSERT_EQ(rects.size(), expected.size());
        for (size_t i = 0; i < rects.size(); ++i)
            EXPECT_TRUE(RectIs(rects[i], expected[i])) << "control " << i;
    }
    // The controls after the action, then one undo step back and forth.
    void ExpectOneStep(long action, const std::vector<CDSControl*>& controls, const std::vector<RECT>& expected)
    {
        // Taken before the action, because these are the rectangles that the undo must bring back.
        const std::vector<RECT> before = Rects(controls);
        const int current = undo->GetCurrentIndex();
        controller->DoAction(action);
        ExpectRects(controls, expected);
        // The index rises by one however many controls moved, which proves that the whole action
        // is a single step. It is compared relatively, so earlier steps may still be on the list.
        EXPECT_EQ(undo->GetCurrentIndex(), current + 1);
        // A new step has to discard steps undone earlier; the grid test comes here with one still
        // waiting to be redone.
        EXPECT_FALSE(undo->CanRedo());
        undo->Undo();
        ExpectRects(controls, before);
        undo->Redo();
        ExpectRects(controls, expected);
    }
    // Lists the cell's controls from back to front: index 0 is the backmost, the last index the
    // frontmost.
    std::vector<CDSControl*> Order() const
    {
        std::vector<CDSControl*> order;
        for (int i = 0; i < cell->GetControlCount(); ++i)
            order.push_back(cell->GetControl(i));
        return order;
    }

    // Declared before the designer and therefore released after it, since members are destroyed in
    // reverse order.
    ComPtr<KXEngine::IEngineReport> blank;
    std::unique_ptr<CKXDesigner> designer;
    // This and the pointers below are obtained from the designer in SetUp and are never deleted
    // here.
    CDesignController* controller = nullptr;
    CUndoManager* undo = nullptr;
    CSelectionSet* selection = nullptr;
    CDSReport* report = nullptr;
    CDSBandCell* cell = nullptr;
};

} // namespace

// The first selected control is the reference; the others keep their size
// (align) or their left and top (same size).
TEST_F(LayoutActionsTest, AlignAndSameSizeFollowTheReference)
{
    struct Case {
        long action;
        RECT reference;
        RECT other;
        RECT expected;
    };
    // The aligned edge comes from the reference and the size from the other control: for align
    // right, 110 - 30 gives a left of 80. Same width keeps the left and takes the reference's 100
    // pixels, so 50 becomes 50 to 150. Top and bottom alignment give equal results here because
    // both controls are 20 high.
    const Case cases[] = {
        {kxdaFormatAlignLeft, {10, 10, 110, 30}, {50, 60, 80, 80}, {10, 60, 40, 80}},
        {kxdaFormatAlignRight, {10, 10, 110, 30}, {50, 60, 80, 80}, {80, 60, 110, 80}},
        // (0 + 100 - 31) / 2 truncated.
        {kxdaFormatAlignCenter, {0, 0, 100, 20}, {50, 60, 81, 80}, {34, 60, 65, 80}},
        {kxdaFormatAlignTop, {10, 10, 110, 30}, {50, 60, 80, 80}, {50, 10, 80, 30}},
        // (5 + 30 - 20) / 2 truncated.
        {kxdaFormatAlignMiddle, {0, 5, 100, 30}, {50, 60, 80, 80}, {50, 7, 80, 27}},
        {kxdaFormatAlignBottom, {10, 10, 110, 30}, {50, 60, 80, 80}, {50, 10, 80, 30}},
        {kxdaFormatSizeSameWidth, {10, 10, 110, 30}, {50, 60, 80, 100}, {50, 60, 150, 100}},
        {kxdaFormatSizeSameHeight, {10, 10, 110, 30}, {50, 60, 80, 100}, {50, 60, 80, 80}},
        {kxdaFormatSizeSameBoth, {10, 10, 110, 30}, {50, 60, 80, 100}, {50, 60, 150, 80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        while (cell->GetControlCount() > 0)
            cell->DeleteControl(cell->GetControl(0));
        // The previous case left its step on the list; without this the count of 1 below would
        // fail from the second case on.
        undo->Clear();
        // Two others: the step is one group of both records.
        CDSControl* reference = Add(c.reference);
        CDSControl* first = Add(c.other);
        RECT shifted = c.other;
        shifted.top += 100;
        shifted.bottom += 100;
        CDSControl* second = Add(shifted);
        Select({reference, first, second});
        ASSERT_TRUE(controller->IsActionEnabled(c.action));
        RECT expectedSecond = c.expected;
        // The second control starts 100 pixels lower. Vertical alignment removes that offset, so
        // both controls land on the same rectangle; the other actions leave the top alone and the
        // offset stays.
        if (c.action != kxdaFormatAlignTop && c.action != kxdaFormatAlignMiddle && c.action != kxdaFormatAlignBottom) {
            expectedSecond.top += 100;
            expectedSecond.bottom += 100;
        }
        ExpectOneStep(c.action, {reference, first, second}, {c.reference, c.expected, expectedSecond});
        EXPECT_EQ(undo->GetCount(), 1);
        // Two controls changed, so the single entry has to be a macro holding both records.
        EXPECT_NE(dynamic_cast<CMacroMemento*>(undo->GetAt(0)), nullptr);
    }
}

TEST_F(LayoutActionsTest, AlignAndSameSizeNeedTheLayoutCategory)
{
    CDSControl* reference = Add({10, 10, 110, 30});
    CDSControl* other = Add({50, 60, 80, 80});
    Select({reference, other});
    // Publishes a category other than layout, which is enough to turn the align action off.
    designer->put_Published(kxpcAppearance);
    EXPECT_FALSE(controller->IsActionEnabled(kxdaFormatAlignLeft));
    // Called directly, the actions refuse as well and push nothing.
    AlignSelection(*designer, kxdaFormatAlignLeft);
    MakeSameSize(*designer, kxdaFormatSizeSameBoth);
    ExpectRects({reference, other}, {{10, 10, 110, 30}, {50, 60, 80, 80}});
    EXPECT_EQ(undo->GetCount(), 0);
    // A refused action must not leave an undo group open, or later changes would be gathered into
    // it.
    EXPECT_FALSE(undo->IsCollecting());
}

TEST_F(LayoutActionsTest, OneControlChangesNothingAndTwoPushOneRecord)
{
    CDSControl* only = Add({10, 10, 110, 30});
    Select({only});
    AlignSelection(*designer, kxdaFormatAlignRight);
    MakeSameSize(*designer, kxdaFormatSizeSameBoth);
    SpaceHorizontal(*designer, kxdaFormatSpaceRemoveHorizontal);
    SpaceVertical(*designer, kxdaFormatSpaceIncreaseVertical);
    ExpectRects({only}, {{10, 10, 110, 30}});
    EXPECT_EQ(undo->GetCount(), 0);
    EXPECT_FALSE(undo->IsCollecting());
    // A group of one record is pushed as that record.
    CDSControl* other = Add({50, 60, 80, 80});
    Select({only, other});
    controller->DoAction(kxdaFormatAlignLeft);
    ASSERT_EQ(undo->GetCount(), 1);
    EXPECT_EQ(dynamic_cast<CMacroMemento*>(undo->GetAt(0)), nullptr);
}

// Four controls 20 pixels wide with gaps of 2, 3 and 5 (10 in all), selected
// out of their order.
TEST_F(LayoutActionsTest, SpacingMovesAllButTheFirstByPosition)
{
    struct Case {
        long action;
        bool horizontal;
        // Expected starts in order of position, not of selection.
        int32_t starts[4];
    };
    const Case cases[] = {
        // MulDiv rounding: gaps 3, 4 and 3 add up to 10.
        {kxdaFormatSpaceEquallyHorizontal, true, {0, 23, 47, 70}},
        {kxdaFormatSpaceIncreaseHorizontal, true, {0, 30, 61, 94}},
        {kxdaFormatSpaceDecreaseHorizontal, true, {0, 14, 29, 46}},
        {kxdaFormatSpaceRemoveHorizontal, true, {0, 20, 40, 60}},
        {kxdaFormatSpaceEquallyVertical, false, {0, 23, 47, 70}},
        {kxdaFormatSpaceIncreaseVertical, false, {0, 30, 61, 94}},
        {kxdaFormatSpaceDecreaseVertical, false, {0, 14, 29, 46}},
        {kxdaFormatSpaceRemoveVertical, false, {0, 20, 40, 60}},
    };
    // Each control is 20 long, so these starts leave the gaps 22 - 20 = 2, 45 - 42 = 3 and 70 - 65
    // = 5. Increasing adds 8 to each gap: 10, 11 and 13 give 30, 61 and 94. Decreasing gives -6,
    // -5 and -3, so the controls may overlap.
    const int32_t starts[4] = {0, 22, 45, 70};
    // The table depends on these defaults: 37.795 / 5 is about 7.56, rounded to 8. The test stops
    // here if they change.
    ASSERT_EQ(report->PixelsPerUnitX(), 96 / 2.54);
    ASSERT_EQ(report->GridColsPerUnit(), 5); // a grid step of 8 pixels
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        while (cell->GetControlCount() > 0)
            cell->DeleteControl(cell->GetControl(0));
        undo->Clear();
        std::vector<CDSControl*> controls;
        // Builds a rectangle along the tested axis, so one set of numbers serves both directions.
        // The differing offsets across it show that spacing leaves the other axis untouched.
        const auto place = [&c](int32_t start, int32_t across) {
            return c.horizontal ? RECT{start, across, start + 20, across + 15}
                                : RECT{across, start, across + 15, start + 20};
        };
        for (int i = 0; i < 4; ++i)
            controls.push_back(Add(place(starts[i], 5 + 3 * i)));
        // The control at 45 is selected first and still moves, while the one at 0 stays: the
        // anchor is the lowest position, unlike in the align actions.
        Select({controls[2], controls[0], controls[3], controls[1]});
        std::vector<RECT> expected;
        for (int i = 0; i < 4; ++i)
            expected.push_back(place(c.starts[i], 5 + 3 * i));
        ExpectOneStep(c.action, controls, expected);
    }
}

TEST_F(LayoutActionsTest, SpacingEnablingCountsTheControls)
{
    CDSControl* a = Add({0, 0, 20, 20});
    CDSControl* b = Add({30, 0, 50, 20});
    CDSControl* c = Add({60, 0, 80, 20});
    Select({a, b});
    // Two controls have only one gap, so there is nothing to even out; removing that gap is still
    // possible.
    EXPECT_FALSE(controller->IsActionEnabled(kxdaFormatSpaceEquallyHorizontal));
    EXPECT_FALSE(controller->IsActionEnabled(kxdaFormatSpaceEquallyVertical));
    EXPECT_TRUE(controller->IsActionEnabled(kxdaFormatSpaceRemoveHorizontal));
    Select({a, b, c});
    EXPECT_TRUE(controller->IsActionEnabled(kxdaFormatSpaceEquallyHorizontal));
    EXPECT_TRUE(controller->IsActionEnabled(kxdaFormatSpaceEquallyVertical));
    // One control without the layout category: only the grid and order actions.
    Select({a});
    designer->put_Published(0);
    // Walks the numeric range of the action constants, so it relies on the layout actions lying
    // between these two values.
    for (long action = kxdaFormatAlignLeft; action <= kxdaFormatOrderSendToBack; ++action) {
        const bool offered = action == kxdaFormatAlignToGrid || action == kxdaFormatSizeToGrid ||
                             action == kxdaFormatOrderBringToFront || action == kxdaFormatOrderSendToBack;
        EXPECT_EQ(controller->IsActionEnabled(action), offered) << action;
    }
}

// The grid step is 37.795 / 5 pixels: 10 snaps to 8, 13 to 15, 33 to 30, 43 to 45.
TEST_F(LayoutActionsTest, GridActionsSnapThroughTheCell)
{
    CDSControl* control = Add({10, 13, 43, 33});
    Select({control});
    // Only the left and top snap; the size of 33 by 20 is kept, giving 8 + 33 = 41 and 15 + 20 =
    // 35.
    ExpectOneStep(kxdaFormatAlignToGrid, {control}, {{8, 15, 41, 35}});
    undo->Undo();
    // Here all four edges snap, so the size changes as well.
    ExpectOneStep(kxdaFormatSizeToGrid, {control}, {{8, 15, 45, 30}});
    // Several controls are one step.
    CDSControl* other = Add({33, 43, 50, 60});
    Select({control, other});
    // Takes back the size step, as adding and selecting recorded nothing. The control is 33 wide
    // again; from the snapped 37 the expected right edge of 41 would be wrong.
    undo->Undo();
    undo->Clear();
    ExpectOneStep(kxdaFormatAlignToGrid, {control, other}, {{8, 15, 41, 35}, {30, 45, 47, 62}});
    EXPECT_EQ(undo->GetCount(), 1);
}

TEST_F(LayoutActionsTest, OrderActionsMoveWithinTheCell)
{
    CDSControl* a = Add({0, 0, 20, 20});
    CDSControl* b = Add({10, 0, 30, 20});
    CDSControl* c = Add({20, 0, 40, 20});
    using Order = std::vector<CDSControl*>;
    Select({c});
    controller->DoAction(kxdaFormatOrderSendToBack);
    // The local alias Order hides the fixture's method of that name, hence the explicit this.
    EXPECT_EQ(this->Order(), (Order{c, a, b}));
    undo->Undo();
    EXPECT_EQ(this->Order(), (Order{a, b, c}));
    undo->Redo();
    EXPECT_EQ(this->Order(), (Order{c, a, b}));
    undo->Undo();
    // Several sent to the back end in reverse selection order; one undo step.
    Select({b, c});
    controller->DoAction(kxdaFormatOrderSendToBack);
    // Moving b to the back gives b, a, c; moving c next puts it behind b.
    EXPECT_EQ(this->Order(), (Order{c, b, a}));
    undo->Undo();
    EXPECT_EQ(this->Order(), (Order{a, b, c}));
    Select({a, b});
    controller->DoAction(kxdaFormatOrderBringToFront);
    // Moving a to the front gives b, c, a, and then b goes on top, so bringing to front keeps the
    // selection order.
    EXPECT_EQ(this->Order(), (Order{c, a, b}));
    undo->Undo();
    EXPECT_EQ(this->Order(), (Order{a, b, c}));
    undo->Redo();
    EXPECT_EQ(this->Order(), (Order{c, a, b}));
}

// Controls of different sections: geometry is relative to each control's own
// cell, and the order actions reorder each cell on its own.
TEST_F(LayoutActionsTest, ControlsOfSeveralSectionsKeepToTheirCells)
{
    auto* footer = static_cast<CDSReportSection*>(report->AddReportFooter());
    CDSBandCell* footerCell = footer->GetCell(0);
    footerCell->SetRect(RECT{0, 400, 600, 600}, false);
    CDSControl* a = Add({10, 10, 110, 30});
    CDSControl* b = Add({200, 10, 230, 30});
    CDSControl* c = footerCell->CreateControl(ControlType::StaticBox, true);
    c->SetBoundsRect(RECT{300, 5, 320, 25});
    CDSControl* d = footerCell->CreateControl(ControlType::StaticBox, true);
    d->SetBoundsRect(RECT{400, 5, 420, 25});
    Select({a, c});
    // The left of 10 is applied as a cell-relative value across sections, and c keeps its own top
    // of 5.
    ExpectOneStep(kxdaFormatAlignLeft, {a, c}, {{10, 10, 110, 30}, {10, 5, 30, 25}});
    Select({a, c});
    controller->DoAction(kxdaFormatOrderSendToBack);
    // Both were already at the back of their cells, so neither order changes.
    EXPECT_EQ(Order(), (std::vector<CDSControl*>{a, b}));
    EXPECT_EQ(footerCell->GetControl(0), c);
    EXPECT_EQ(footerCell->GetControl(1), d);
    Select({a, c});
    controller->DoAction(kxdaFormatOrderBringToFront);
    EXPECT_EQ(Order(), (std::vector<CDSControl*>{b, a}));
    EXPECT_EQ(footerCell->GetControl(1), c);
    // One undo restores both cells, so a reordering across sections is also a single step.
    undo->Undo();
    EXPECT_EQ(Order(), (std::vector<CDSControl*>{a, b}));
    EXPECT_EQ(footerCell->GetControl(0), c);
}
