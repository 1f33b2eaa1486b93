// Property rows whose "..." is a designer action ask the designer of the
// inspected object for it, through the runner the module installs.
#include "editing/undo_manager.h"
#include "model/detail_grid.h"
#include "model/report.h"
#include "property/custom_property.h"
#include "property/property_catalog.h"
#include "tests/model/test_design_host.h"

#include "kx/designer_enums.h"

#include <gtest/gtest.h>

using namespace KXDesign;
using namespace KXDesign::KXProperty;

TEST(RowActions, TitleLayoutRowAsksTheObjectsDesignerForTheColumnTitleLayoutAction)
{
    KXTest::CTestDesignHost designer;
    designer.LoadDesign(nullptr);
    CDSObject* grid = designer.GetReport()->InsertDetailGrid();
    ASSERT_NE(grid, nullptr);
    CPropertyCatalog catalog;
    BuildPropertyCatalog(catalog);
    CCustomProperty* row = nullptr;
    for (CPropertyEntry& entry : catalog.Entries())
        if (entry.classKey == TypeCode::DetailGrid &&
            QString::fromUtf16(entry.property->GetEnglishName()) == QStringLiteral("TitleLayout"))
            row = dynamic_cast<CCustomProperty*>(entry.property.get());
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->GetCustomFn(), nullptr);
    designer.GetUndoManager()->Clear();
    row->GetCustomFn()(grid);
    EXPECT_EQ(designer.ActionsRun(), std::vector<long>{kxdaReportColumnTitleLayout});
    // The action records what it changes; the row itself records nothing.
    EXPECT_EQ(designer.GetUndoManager()->GetCount(), 0);
}
