// The layout and format actions as a host reaches them: through the designer's
// IsActionEnabled and DoAction, with the bindings the module makes at load.
#include "editing/format_actions.h"
#include "editing/layout_actions.h"
#include "editing/undo_manager.h"
#include "model/band_cell.h"
#include "model/control.h"
#include "model/control_factory.h"
#include "model/report.h"
#include "model/report_section.h"
#include "model/selection_set.h"
#include "model/text_box.h"
#include "workspace/design_controller.h"
#include "workspace/kx_designer.h"

#include "kx/designer.h"
#include "kx/engine/engine.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using namespace KXDesign;

namespace {

// Each test gets a fresh designer over a blank engine report, with one report header cell of 600
// by 300 to put controls in. The calls under test go through the `designer` interface, while
// `impl` reaches the same object's model to set up controls and read results.
class LayoutFormatActionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The assertion ends SetUp here when creation fails, because the lines below use the
        // pointer unchecked.
        ASSERT_EQ(CoCreateInstance(CLSID_KXDesigner, nullptr, CLSCTX_ALL, IKXDesigner::kIID,
                                   designer.ReleaseAndGetVoidAddress()),
                  S_OK);
        // The cast holds only while the class behind this id is CKXDesigner. It adds no reference,
        // so `designer` must live as long as `impl` is used.
        impl = static_cast<CKXDesigner*>(designer.Get());
        KXEngine::CreateEngineReport(blank.GetAddressOf());
        impl->LoadDesign(blank.Get());
        report = impl->GetReport();
        auto* header = static_cast<CDSReportSection*>(report->AddReportHeader());
        cell = header->GetCell(0);
        cell->SetRect(RECT{0, 0, 600, 300}, false);
        selection = impl->GetController()->GetSelectionSet();
    }

    CDSControl* Add(int16_t type, RECT bounds)
    {
        CDSControl* control = cell->CreateControl(type, true);
        control->SetBoundsRect(bounds);
        return control;
    }
    // The first control replaces the earlier selection and the rest are added to it, so a case
    // does not inherit the controls of the one before. The first is also the reference that
    // alignment works from. An empty list leaves the selection as it was.
    void Select(const std::vector<CDSControl*>& controls)
    {
        for (size_t i = 0; i < controls.size(); ++i)
            selection->SelectControl(controls[i], i > 0);
    }
    // Asks about each code from first to last, both included. S_OK is required for disabled codes
    // too: the out value tells the state, not the result code.
    std::set<long> EnabledOf(long first, long last)
    {
        std::set<long> enabled;
        for (long action = first; action <= last; ++action) {
            VARIANT_BOOL on = VARIANT_FALSE;
            EXPECT_EQ(designer->IsActionEnabled(action, &on), S_OK);
            if (on == VARIANT_TRUE)
                enabled.insert(action);
        }
        return enabled;
    }

    ComPtr<IKXDesigner> designer;
    // The raw pointers here and below are borrowed from the design behind `designer` and own
    // nothing.
    CKXDesigner* impl = nullptr;
    ComPtr<KXEngine::IEngineReport> blank;
    CDSReport* report = nullptr;
    CDSBandCell* cell = nullptr;
    CSelectionSet* selection = nullptr;
};

// Both ends count, so Range(501, 511) gives eleven codes.
std::set<long> Range(long first, long last)
{
    std::set<long> codes;
    for (long code = first; code <= last; ++code)
        codes.insert(code);
    return codes;
}

std::set<long> Union(std::initializer_list<std::set<long>> sets)
{
    std::set<long> all;
    for (const auto& set : sets)
        all.insert(set.begin(), set.end());
    return all;
}

} // namespace

TEST_F(LayoutFormatActionsTest, TheModuleBindsEveryLayoutAndFormatAction)
{
    // The loop walks the enum by value, so a number between the two ends that has no binding
    // fails, with that number printed.
    for (long action = kxdaFormatAlignLeft; action <= kxdaFormatOrderSendToBack; ++action)
        EXPECT_TRUE(CDesignController::IsActionRegistered(action)) << action;
    for (long action = kxdaFormatFontStrikethrough; action <= kxdaFormatTextOrientationInvert; ++action)
        EXPECT_TRUE(CDesignController::IsActionRegistered(action)) << action;
}

// Actions 501 to 521 and 600 to 618 by what is selected and published.
TEST_F(LayoutFormatActionsTest, EnablingBySelectionAndCategories)
{
    CDSControl* s1 = Add(ControlType::StaticBox, {0, 0, 50, 20});
    CDSControl* s2 = Add(ControlType::StaticBox, {60, 0, 110, 20});
    CDSControl* s3 = Add(ControlType::StaticBox, {120, 0, 170, 20});
    CDSControl* m1 = Add(ControlType::MemoBox, {0, 30, 50, 50});
    CDSControl* m2 = Add(ControlType::MemoBox, {60, 30, 110, 50});
    CDSControl* shape = Add(ControlType::ShapeBox, {0, 60, 50, 80});
    // Codes 512 and 515 are left out because two controls are not enough for them; the cases with
    // three boxes expect the full 501 to 521.
    const std::set<long> multiLayout = Union({Range(501, 511), {513, 514}, Range(516, 521)});
    struct Case {
        const char* name;
        std::vector<CDSControl*> controls;
        ULONG published;
        VARIANT_BOOL onlyLayout;
        std::set<long> enabled;
    };
    // A single box gets only 507, 511, 520 and 521 of the layout codes, and keeps them with
    // nothing published. Codes 613 to 618 come on for two memo boxes, but a static box in the
    // selection takes them away. Publishing appearance alone drops all layout codes for three
    // boxes, and the layout only mode changes nothing for them.
    const std::vector<Case> cases = {
        {"one static box", {s1}, 0xFFFFFFFF, VARIANT_FALSE, Union({{507, 511, 520, 521}, Range(600, 612)})},
        {"one static box, nothing published", {s1}, 0, VARIANT_FALSE, {507, 511, 520, 521}},
        {"two static boxes", {s1, s2}, 0xFFFFFFFF, VARIANT_FALSE, Union({multiLayout, Range(600, 612)})},
        {"three static boxes", {s1, s2, s3}, 0xFFFFFFFF, VARIANT_FALSE, Union({Range(501, 521), Range(600, 612)})},
        {"three static boxes, layout only mode", {s1, s2, s3}, 0xFFFFFFFF, VARIANT_TRUE,
         Union({Range(501, 521), Range(600, 612)})},
        {"three static boxes, appearance only", {s1, s2, s3}, kxpcAppearance, VARIANT_FALSE, Range(600, 612)},
        {"two memo boxes", {m1, m2}, 0xFFFFFFFF, VARIANT_FALSE, Union({multiLayout, Range(600, 618)})},
        {"a memo box and a static box", {m1, s1}, 0xFFFFFFFF, VARIANT_FALSE, Union({multiLayout, Range(600, 612)})},
        {"a static box and a shape", {s1, shape}, kxpcLayout, VARIANT_FALSE, multiLayout},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both settings are written for each case, so none depends on what the previous one left.
        designer->put_Published(c.published);
        designer->put_OnlyLayout(c.onlyLayout);
        Select(c.controls);
        EXPECT_EQ(Union({EnabledOf(501, 521), EnabledOf(600, 618)}), c.enabled);
    }
    // The report and a section take only the font styles.
    designer->put_Published(0xFFFFFFFF);
    designer->put_OnlyLayout(VARIANT_FALSE);
    selection->SelectReport();
    EXPECT_EQ(Union({EnabledOf(501, 521), EnabledOf(600, 618)}), Range(600, 603));
}

// Tries the same alignment with its category unpublished and then published, and afterwards undoes
// the work step by step.
TEST_F(LayoutFormatActionsTest, DoActionRunsTheWorkOnlyWhenEnabled)
{
    CDSControl* reference = Add(ControlType::StaticBox, {10, 10, 110, 30});
    CDSControl* other = Add(ControlType::StaticBox, {50, 60, 80, 80});
    auto* undo = impl->GetController()->GetUndoManager();
    // The counts below start from an empty list, whatever adding the controls recorded.
    undo->Clear();
    Select({reference, other});
    designer->put_Published(kxpcAppearance);
    // A disabled action still returns S_OK, so only the unmoved box and the empty undo list show
    // that nothing ran.
    EXPECT_EQ(designer->DoAction(kxdaFormatAlignRight), S_OK);
    EXPECT_EQ(other->GetBoundsRect().left, 50);
    EXPECT_EQ(undo->GetCount(), 0);
    designer->put_Published(0xFFFFFFFF);
    EXPECT_EQ(designer->DoAction(kxdaFormatAlignRight), S_OK);
    // The reference's right edge is 110 and this box is 30 wide, so its left edge becomes 110 - 30
    // = 80.
    EXPECT_EQ(other->GetBoundsRect().left, 80);
    EXPECT_EQ(designer->DoAction(kxdaFormatTextAlignBottomCenter), S_OK);
    EXPECT_EQ(dynamic_cast<CDSTextBox*>(other)->TextAlign(), 66);
    LONG align = 0;
    designer->GetObjectTextAlign(&align);
    EXPECT_EQ(align, 66);
    // One record for each action that ran; the disabled call left none.
    EXPECT_EQ(undo->GetCount(), 2);
    EXPECT_EQ(designer->DoAction(kxdaEditUndo), S_OK);
    // The newest record is undone first: the text alignment returns to 33 here, and the second
    // undo takes the left edge from 80 back to 50.
    EXPECT_EQ(dynamic_cast<CDSTextBox*>(other)->TextAlign(), 33);
    EXPECT_EQ(designer->DoAction(kxdaEditUndo), S_OK);
    EXPECT_EQ(other->GetBoundsRect().left, 50);
}
