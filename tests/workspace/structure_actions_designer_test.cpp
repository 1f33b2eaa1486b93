/*
 * Runs structure edits through the designer's public actions and checks how they are enabled,
 * undone and redone. The fixture loads an empty engine report into a designer without opening a
 * window, then clears the undo history so that a test's own steps are the only ones recorded.
 */
#include "editing/structure_actions.h"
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

using namespace KXDesign;

namespace {

class StructureDesignerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        designer = std::make_unique<CKXDesigner>();
        KXEngine::CreateEngineReport(blank.GetAddressOf());
        designer->LoadDesign(blank.Get());
        designer->GetController()->GetUndoManager()->Clear();
    }
    // Compares with VARIANT_FALSE because a true VARIANT_BOOL is -1, not 1.
    bool Enabled(long action)
    {
        VARIANT_BOOL enabled = VARIANT_FALSE;
        EXPECT_EQ(designer->IsActionEnabled(action, &enabled), S_OK);
        return enabled != VARIANT_FALSE;
    }

    ComPtr<KXEngine::IEngineReport> blank;
    // Declared after the report, so it is destroyed first.
    std::unique_ptr<CKXDesigner> designer;
};

TEST_F(StructureDesignerTest, InsertThroughTheDesignerIsOneUndoStep)
{
    ASSERT_TRUE(Enabled(kxdaInsertReportFooter));
    EXPECT_EQ(designer->DoAction(kxdaInsertReportFooter), S_OK);
    ASSERT_EQ(designer->GetReport()->ReportFooters().size(), 1u);
    // The new footer also becomes the selection.
    EXPECT_EQ(designer->GetController()->GetSelectionSet()->GetSelectionKind(), kxdssReportFooter);
    EXPECT_TRUE(Enabled(kxdaEditUndo));
    designer->DoAction(kxdaEditUndo);
    EXPECT_TRUE(designer->GetReport()->ReportFooters().empty());
    designer->DoAction(kxdaEditRedo);
    EXPECT_EQ(designer->GetReport()->ReportFooters().size(), 1u);
}

TEST_F(StructureDesignerTest, DeletingThreeControlsIsUndoneByOneUndo)
{
    auto* header = static_cast<CDSReportSection*>(designer->GetReport()->AddReportHeader());
    CDSBandCell* cell = header->GetCell(0);
    cell->SetRect(RECT{0, 0, 600, 300}, false);
    for (int i = 0; i < 3; ++i)
        cell->CreateControl(ControlType::StaticBox, true)->SetBoundsRect(RECT{10 * i, 0, 10 * i + 8, 8});
    // Drops the steps of the setup. Only then does the disabled undo at the end prove that the
    // deletion was a single step.
    designer->GetController()->GetUndoManager()->Clear();
    CSelectionSet* selection = designer->GetController()->GetSelectionSet();
    // The first control replaces the selection, the next two are added to it.
    for (int i = 0; i < 3; ++i)
        selection->SelectControl(cell->GetControl(i), i > 0);
    ASSERT_TRUE(Enabled(kxdaEditDelete));
    designer->DoAction(kxdaEditDelete);
    EXPECT_EQ(cell->GetControlCount(), 0);
    designer->DoAction(kxdaEditUndo);
    // Fetched again from the report, so the check does not rely on header and cell still being the
    // live objects after the undo.
    auto* restored = static_cast<CDSReportSection*>(designer->GetReport()->ReportHeaders()[0].get());
    EXPECT_EQ(restored->GetCell(0)->GetControlCount(), 3);
    EXPECT_FALSE(Enabled(kxdaEditUndo));
}

TEST_F(StructureDesignerTest, CopyIsEnabledWithAnEmptySelection)
{
    // Leaves nothing selected, not even the report; copy must be offered all the same.
    designer->GetController()->GetSelectionSet()->Forget();
    EXPECT_TRUE(Enabled(kxdaEditCopy));
}

} // namespace
