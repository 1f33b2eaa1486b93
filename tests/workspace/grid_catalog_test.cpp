// The detail grid family's catalog rows in a designer made from its ProgID:
// every row set through the inspector's property object survives a save and
// a load into a new designer; the limits, the state rules, and the FreeCell
// and row BackColor setters with undo and redo.
#include "editing/structure_actions.h"
#include "editing/undo_manager.h"
#include "model/column.h"
#include "model/column_content.h"
#include "model/column_content_cell.h"
#include "model/column_title.h"
#include "model/column_title_cell.h"
#include "model/detail_grid.h"
#include "model/group.h"
#include "model/group_footer.h"
#include "model/group_header.h"
#include "model/kept_object.h"
#include "model/report.h"
#include "dialogs/coll_prop_inspector_dlg.h"
#include "property/bitset_property.h"
#include "property/collection_property.h"
#include "property/custom_property.h"
#include "property/property_grid.h"
#include "property/boolean_property.h"
#include "property/color_property.h"
#include "property/enum_property.h"
#include "property/font_property.h"
#include "property/number_property.h"
#include "property/property_catalog.h"
#include "property/property_inspector.h"
#include "property/property_states.h"
#include "tests/workspace/catalog_row_values.h"
#include "property/string_property.h"
#include "model/field.h"
#include "model/recordset.h"
#include "tests/dialogs/dialog_driver.h"
#include "tests/support/designer_window.h"
#include "tests/support/test_environment.h"
#include "tests/workspace/inspector_rows.h"
#include "toolkit/kx_exception.h"
#include "toolkit/resource_strings.h"
#include "workspace/design_controller.h"
#include "workspace/kx_designer.h"

#include "kx/designer_enums.h"
#include "kx/engine/engine.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace KXDesign;
using namespace KXDesign::KXProperty;
using KXTest::Commit;

namespace {

// Names an object of the grid without holding a pointer to it. That lets the row table be a
// compile-time constant and lets the same row be tried on two designers. ContentCell belongs to
// column 0 and TextCell to column 1: the FreeCell row turns the first into a free cell, for which
// text rows are disabled, so the text rows need a cell of their own.
enum class Target { Grid, Column, Content, Title, Header, Footer, ContentCell, TextCell, TitleCell, GroupTitle, Group };

// The detail grid's objects the rows are tried on.
struct GridDesign : KXTest::Design {
    CDSDetailGrid* Grid() const { return static_cast<CDSDetailGrid*>(Report()->DetailGrid()); }
    // Resolves a target in the current grid at each call and caches nothing, so it can be used
    // again after an undo or redo of a whole-grid step. It expects a grid with two columns and a
    // group, as the fixture's SetUp makes.
    CDSObject* Object(Target target) const
    {
        CDSDetailGrid* grid = Grid();
        switch (target) {
        case Target::Grid: return grid;
        case Target::Column: return grid->GetColumn(0);
        case Target::Content: return grid->GetContent();
        case Target::Title: return grid->GetTitle();
        case Target::Header: return grid->GetGroup(0)->GetHeader();
        case Target::Footer: return grid->GetGroup(0)->GetFooter();
        case Target::ContentCell: return grid->GetColumn(0)->GetContentCell();
        case Target::TextCell: return grid->GetColumn(1)->GetContentCell();
        case Target::TitleCell: return grid->GetColumn(1)->GetTitleCell();
        case Target::GroupTitle:
            // Takes the first grouping cell at the top level of the title. The result is null
            // until the title has one, so a test that uses this target adds the cell beforehand.
            for (CDSColumnTitleCell* cell : grid->GetTitle()->TopCells())
                if (cell->IsGroup())
                    return cell;
            return nullptr;
        case Target::Group: return grid->GetGroup(0);
        }
        // The switch returns for each enumerator; this line covers a value outside the
        // enumeration.
        return nullptr;
    }
};

// Gives each test a blank design with a detail grid of at least two columns and one group, and an
// empty undo list.
class GridCatalogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        KXTest::ResetScriptableServices();
        first.OpenBlank();
        CDSReport* report = first.Report();
        ASSERT_NE(report, nullptr);
        auto* grid = static_cast<CDSDetailGrid*>(report->InsertDetailGrid());
        ASSERT_NE(grid, nullptr);
        // The loop fills up to two columns whatever number the inserted grid starts with. Column 1
        // is needed by the TextCell and TitleCell targets.
        while (grid->GetColumnCount() < 2)
            grid->AddColumn(true);
        grid->AddGroup();
        // Tests compare the undo count with 1, so the steps recorded while building the grid must
        // not be counted.
        first.Undo()->Clear();
    }

    GridDesign first;
};

using RowCase = KXTest::RowCase<Target>;

constexpr ClassTypeCode kGrid = TypeCode::DetailGrid;
constexpr ClassTypeCode kContent = TypeCode::ColumnContent;
constexpr ClassTypeCode kTitle = TypeCode::ColumnTitle;
// The rows under this key are tried on both the header and the footer of a group, while kHeader
// below keys rows that are tried on the header alone.
constexpr ClassTypeCode kSection = TypeCode::GroupSection;
constexpr ClassTypeCode kContentCell = TypeCode::ColumnContentCell;
constexpr ClassTypeCode kTitleCell = TypeCode::ColumnTitleCell;
constexpr ClassTypeCode kHeader = TypeCode::GroupHeader;

// Each row gives the object, the catalog key and name of the property, and the value to commit; a
// fifth entry is the text for properties that take text, whose number is then 0. The rows are
// committed in this order on one grid and all stay set. PageGroup comes last because it greys
// other group rows. DataField and ByFields name the field "Amount", which the test must have
// created. Choose values that differ from a new grid's, since the test rejects defaults.
constexpr RowCase kRows[] = {
    {Target::Grid, kGrid, u"BackColor", 0xC0FFEE},
    {Target::Grid, kGrid, u"BorderWidth", 3},
    {Target::Grid, kGrid, u"BorderColor", 0x0000FF},
    {Target::Grid, kGrid, u"BorderStyles", 5},
    {Target::Grid, kGrid, u"Font", 16},
    {Target::Grid, kGrid, u"ColLineColor", 0x00FF00},
    {Target::Grid, kGrid, u"RowLineColor", 0xFF0000},
    {Target::Grid, kGrid, u"ShowColLine", 0},
    {Target::Grid, kGrid, u"ShowRowLine", 0},
    {Target::Grid, kGrid, u"ColLineWidth", 2},
    {Target::Grid, kGrid, u"RowLineWidth", 4},
    {Target::Grid, kGrid, u"PageColumnCount", 3},
    {Target::Grid, kGrid, u"PageColumnDirection", 2},
    {Target::Grid, kGrid, u"PageColumnSpacing", 1.5},
    {Target::Grid, kGrid, u"PrintAdaptMethod", 2},
    {Target::Grid, kGrid, u"PrintAdaptRepeat", 0},
    {Target::Grid, kGrid, u"PrintAdaptFitText", 1},
    {Target::Grid, kGrid, u"PrintAdaptRFCStep", 4},
    {Target::Grid, kGrid, u"NewPage", 2},
    {Target::Grid, kGrid, u"AppendBlankRow", 1},
    {Target::Grid, kGrid, u"AppendBlankRowAtLast", 1},
    {Target::Grid, kGrid, u"AppendBlankCol", 1},
    {Target::Grid, kGrid, u"AppendBlankColWidth", 2.5},
    {Target::Grid, kGrid, u"GrowToBottom", 1},
    {Target::Grid, kGrid, u"IsCrossTab", 1},
    {Target::Grid, kGrid, u"FixCols", 1},
    {Target::Grid, kGrid, u"CenterView", 0},
    {Target::Column, TypeCode::Column, u"Width", 3.25},
    {Target::Column, TypeCode::Column, u"Visible", 0},
    {Target::Content, kContent, u"AlternatingBackColor", 0xEEEEEE},
    {Target::Content, kContent, u"BackColor", 0x00FFFF},
    {Target::Content, kContent, u"Font", 20},
    {Target::Content, kContent, u"AdjustRowHeight", 0},
    {Target::Content, kContent, u"GrowToNextRow", 1},
    {Target::Content, kContent, u"KeepTogether", 0},
    {Target::Content, kContent, u"RowsPerPage", 30},
    {Target::Content, kContent, u"Cursor", 2},
    {Target::Title, kTitle, u"BackColor", 0x808080},
    {Target::Title, kTitle, u"Font", 20},
    {Target::Title, kTitle, u"KeepTogether", 0},
    {Target::Title, kTitle, u"RepeatStyle", 2},
    {Target::Header, kSection, u"CanGrow", 1},
    {Target::Footer, kSection, u"CanShrink", 1},
    {Target::Header, kSection, u"BackColor", 0x123456},
    {Target::Footer, kSection, u"Font", 16},
    {Target::Header, kSection, u"KeepTogether", 0},
    {Target::Footer, kSection, u"NewPage", 3},
    {Target::Header, kSection, u"PrintGridBorder", 0},
    {Target::ContentCell, TypeCode::ColumnCellBase, u"FreeCell", 1},
    {Target::TextCell, kContentCell, u"CanGrow", 1},
    {Target::TextCell, kContentCell, u"CanShrink", 1},
    {Target::TextCell, kContentCell, u"ShrinkFontToFit", 1},
    {Target::TextCell, kContentCell, u"BackColor", 0x00FF00},
    {Target::TextCell, kContentCell, u"ForeColor", 0x0000FF},
    {Target::TextCell, kContentCell, u"WordWrap", 1},
    {Target::TextCell, kContentCell, u"EndEllipsis", 1},
    {Target::TextCell, kContentCell, u"TextAlign", 20},
    {Target::TextCell, kContentCell, u"ShowMoneyLabel", 1},
    {Target::TextCell, kContentCell, u"ShowMoneyLine", 1},
    {Target::TextCell, kContentCell, u"DataField", 0, u"Amount"},
    {Target::TextCell, kContentCell, u"PrintType", 1},
    {Target::TextCell, kContentCell, u"Cursor", 2},
    {Target::GroupTitle, kTitleCell, u"Name", 0, u"Band"},
    {Target::GroupTitle, kTitleCell, u"Height", 1.5},
    {Target::TitleCell, kTitleCell, u"BackColor", 0x00FF00},
    {Target::TitleCell, kTitleCell, u"ForeColor", 0x0000FF},
    {Target::TitleCell, kTitleCell, u"WordWrap", 1},
    {Target::TitleCell, kTitleCell, u"EndEllipsis", 1},
    {Target::TitleCell, kTitleCell, u"Text", 0, u"Amount title"},
    {Target::TitleCell, kTitleCell, u"TextAlign", 18},
    {Target::TitleCell, kTitleCell, u"ShowMoneyLabel", 1},
    {Target::TitleCell, kTitleCell, u"ShowMoneyLine", 1},
    {Target::TitleCell, kTitleCell, u"ShrinkFontToFit", 1},
    {Target::TitleCell, kTitleCell, u"PrintType", 1},
    {Target::TitleCell, kTitleCell, u"Visible", 0},
    {Target::Group, TypeCode::Group, u"Name", 0, u"ByRegion"},
    {Target::Group, TypeCode::Group, u"ByFields", 0, u"Amount"},
    {Target::Group, TypeCode::Group, u"GroupBeginScript", 0, u"a = 1"},
    {Target::Group, TypeCode::Group, u"GroupEndScript", 0, u"a = 2"},
    {Target::Header, kHeader, u"VAlign", 2},
    {Target::Header, kHeader, u"OccupyColumn", 1},
    {Target::Header, kHeader, u"SameAsColumn", 0},
    {Target::Header, kHeader, u"IncludeFooter", 1},
    {Target::Header, kHeader, u"GroupKeepTogether", 2},
    {Target::Header, kHeader, u"NewPageColumn", 3},
    {Target::Header, kHeader, u"RepeatOnPage", 1},
    {Target::Footer, TypeCode::GroupFooter, u"PrintAtBottom", 1},
    {Target::Group, TypeCode::Group, u"PageGroup", 1},
};

} // namespace

// Commits all rows on the first design, keeps the text each property then shows, and compares
// those texts with what a second designer reads from the same engine report. The first loop
// finishes before anything is saved, so a row that upset an earlier one would also show up as a
// difference.
TEST_F(GridCatalogTest, EveryRowSurvivesSaveAndLoadIntoANewDesigner)
{
    // Both objects must exist before the loop: without the grouping cell the GroupTitle target is
    // null, and without the field the name "Amount" would be refused.
    first.Grid()->GetTitle()->AddTitleGroupCell();
    first.Grid()->GetRecordset()->AddField()->SetName(QStringLiteral("Amount"));
    // Filled in the order of kRows; the second loop pairs texts with rows by index.
    std::vector<QString> expected;
    for (const RowCase& row : kRows) {
        CPropertyEntry* entry = first.Entry(row.key, row.name);
        ASSERT_NE(entry, nullptr) << QString::fromUtf16(row.name).toStdString();
        CDSObject* object = first.Object(row.target);
        ASSERT_NE(object, nullptr);
        // Commit returns the refusal message, and an empty string means that the value was
        // accepted.
        const QString refused = Commit(entry->property.get(), object, row.value, row.text);
        EXPECT_TRUE(refused.isEmpty()) << refused.toStdString();
        // The property is read back from the object, so the text kept for comparison reflects what
        // the model stored and not what was typed.
        entry->property->ReadFrom(object);
        QString text;
        entry->property->GetValueText(text, false);
        expected.push_back(text);
        // Text rows must come back letter for letter. Numeric rows are shown in the property's own
        // format, so their text is just kept for the second designer.
        if (row.text) {
            EXPECT_EQ(text, QString::fromUtf16(row.text));
        }
        // The value differs from the one a new grid has.
        EXPECT_FALSE(entry->property->IsDefault(object)) << QString::fromUtf16(row.name).toStdString();
    }
    // The second design opens the engine report of the first, so the edits have to be posted to
    // that report before it is opened.
    ASSERT_EQ(first.designer->Post(), S_OK);

    GridDesign second;
    second.Open(first.engine.Get());
    ASSERT_NE(second.Grid(), nullptr);
    for (size_t i = 0; i < std::size(kRows); ++i) {
        const RowCase& row = kRows[i];
        CPropertyEntry* entry = second.Entry(row.key, row.name);
        ASSERT_NE(entry, nullptr);
        CPropertyBase* property = entry->property.get();
        // A property shows the value it read last, so it must read from the second design's object
        // before its text is asked for.
        property->ReadFrom(second.Object(row.target));
        QString text;
        property->GetValueText(text, false);
        EXPECT_EQ(text, expected[i]) << QString::fromUtf16(row.name).toStdString();
        // Equal texts would not reveal a colour that was already wrong in the first designer, so
        // colour rows are also checked against the number in the table, for example 0xC0FFEE for
        // the grid's BackColor.
        if (auto* color = dynamic_cast<CColorProperty*>(property)) {
            EXPECT_EQ(color->GetValue(), OLE_COLOR(row.value)) << QString::fromUtf16(row.name).toStdString();
        }
        // The table's number for a font is its character height, which a LOGFONT stores as a
        // negative lfHeight: 16 comes back as -16. The face name and the bold weight 700 are the
        // same for all font rows and are therefore not in the table.
        if (auto* font = dynamic_cast<CFontProperty*>(property)) {
            EXPECT_EQ(KXPlatform::FaceNameOf(font->GetValue()), QStringLiteral("Courier New"));
            EXPECT_EQ(font->GetValue().lfHeight, -LONG(row.value));
            EXPECT_EQ(font->GetValue().lfWeight, 700);
        }
    }
}

// Tries values on both sides of each limit: BorderWidth takes 20 and refuses 21, PrintAdaptRFCStep
// takes 10 and refuses 0 and 11. A refusal must give the expected message and leave the design
// unchanged.
TEST_F(GridCatalogTest, LimitsRefuseAndAcceptTheirNeighbours)
{
    const struct {
        Target target;
        ClassTypeCode key;
        const char16_t* name;
        double value;
        // A resource string id, so the expected message is looked up and not spelled out in the
        // table.
        UINT message; // 0: accepted
    } cases[] = {
        {Target::Grid, kGrid, u"BorderWidth", 20, 0},       {Target::Grid, kGrid, u"BorderWidth", 21, 24214},
        {Target::Grid, kGrid, u"ColLineWidth", 0, 0},       {Target::Grid, kGrid, u"ColLineWidth", 21, 24214},
        {Target::Grid, kGrid, u"RowLineWidth", 20, 0},      {Target::Grid, kGrid, u"RowLineWidth", -1, 24214},
        {Target::Grid, kGrid, u"PageColumnCount", 1, 0},    {Target::Grid, kGrid, u"PageColumnCount", 50, 0},
        {Target::Grid, kGrid, u"PageColumnCount", 51, 24015},    {Target::Grid, kGrid, u"PrintAdaptRFCStep", 10, 0},
        {Target::Grid, kGrid, u"PrintAdaptRFCStep", 11, 24214},  {Target::Grid, kGrid, u"PrintAdaptRFCStep", 0, 24214},
        {Target::Grid, kGrid, u"FixCols", 20, 0},           {Target::Grid, kGrid, u"FixCols", 21, 24214},
        {Target::Grid, kGrid, u"FixCols", -1, 24214},            {Target::Grid, kGrid, u"PageColumnSpacing", 5, 0},
        {Target::Grid, kGrid, u"PageColumnSpacing", 5.1, 24214}, {Target::Content, kContent, u"RowsPerPage", 200, 0},
        {Target::Content, kContent, u"RowsPerPage", 201, 24214}, {Target::Content, kContent, u"RowsPerPage", -1, 24214},
        {Target::Column, TypeCode::Column, u"Width", 0, 0}, {Target::Column, TypeCode::Column, u"Width", -1, 24214},
    };
    for (const auto& c : cases) {
        CPropertyEntry* entry = first.Entry(c.key, c.name);
        ASSERT_NE(entry, nullptr);
        CDSObject* object = first.Object(c.target);
        // Taken anew for each case, because accepted values stay in the design and change what the
        // next refusal has to preserve.
        const QByteArray before = first.Snapshot();
        const QString message = Commit(entry->property.get(), object, c.value);
        // Several cases share a property name, so the value is added to tell them apart in a
        // failure.
        const std::string label = QString::fromUtf16(c.name).toStdString() + " " + std::to_string(c.value);
        if (c.message) {
            EXPECT_EQ(message, KXReuse::GetResString(c.message)) << label;
            EXPECT_EQ(first.Snapshot(), before) << label;
        } else {
            EXPECT_TRUE(message.isEmpty()) << label;
        }
    }
    // The one limit with a message of its own.
    EXPECT_EQ(Commit(first.Entry(kGrid, u"PageColumnCount")->property.get(), first.Grid(), 0),
              QStringLiteral("PageColumnCount属性值必须在1到50之间。"));
}

// Turns PageGroup off and on and checks that KeepTogether and NewPage follow it for both the
// header and the footer. CanGrow is the counterexample that must stay editable.
TEST_F(GridCatalogTest, PageGroupGreysTheSectionRowsThatItDoesNotUse)
{
    CDSGroup* group = first.Grid()->GetGroup(0);
    for (const char16_t* name : {u"KeepTogether", u"NewPage"}) {
        CPropertyEntry* entry = first.Entry(kSection, name);
        for (bool pageGroup : {false, true}) {
            group->SetPageGroup(pageGroup);
            for (Target target : {Target::Header, Target::Footer}) {
                // The state is worked out for the objects passed in, so it has to be updated again
                // after the flag or the target changes.
                entry->UpdateState({first.Object(target)});
                EXPECT_EQ(entry->property->GetState(), pageGroup ? kPropertyDisabled : kPropertyEditable);
            }
        }
    }
    group->SetPageGroup(false);
    CPropertyEntry* canGrow = first.Entry(kSection, u"CanGrow");
    group->SetPageGroup(true);
    canGrow->UpdateState({first.Object(Target::Header)});
    EXPECT_EQ(canGrow->property->GetState(), kPropertyEditable);
}

// The rule allows editing when the selection is not empty and consists of grouping cells alone.
// One leaf cell is enough to disable the row, wherever it stands in the selection.
TEST_F(GridCatalogTest, GroupTitleCellRuleChecksEverySelectedCell)
{
    CDSColumnTitle* title = first.Grid()->GetTitle();
    CDSColumnTitleCell* groupCell = title->AddTitleGroupCell();
    CDSColumnTitleCell* otherGroup = title->AddTitleGroupCell();
    CDSColumnTitleCell* leaf = first.Grid()->GetColumn(0)->GetTitleCell();
    ASSERT_TRUE(groupCell && otherGroup && leaf);
    ASSERT_FALSE(leaf->IsGroup());
    // An entry made by hand with just the rule under test; the float property is there to receive
    // the state.
    CPropertyEntry entry;
    entry.property = std::make_unique<CFloatProperty>();
    entry.stateFn = &StateGroupTitleCell;
    // The mixed selection appears in both orders, because a rule that looked at just the first or
    // just the last cell would pass one of them.
    const struct {
        InspectedObjects objects;
        PropertyState state;
    } cases[] = {
        {{groupCell}, kPropertyEditable},
        {{groupCell, otherGroup}, kPropertyEditable},
        {{leaf}, kPropertyDisabled},
        {{groupCell, leaf}, kPropertyDisabled},
        {{leaf, groupCell}, kPropertyDisabled},
        {{}, kPropertyDisabled},
    };
    for (const auto& c : cases) {
        entry.UpdateState(c.objects);
        EXPECT_EQ(entry.property->GetState(), c.state) << c.objects.size();
    }
}

// Turning a cell into a free cell must be recorded as one step that restores the whole grid,
// compared through full snapshots and not just through the flag.
TEST_F(GridCatalogTest, FreeCellIsOneWholeGridStepUndoneAndRedone)
{
    CPropertyEntry* entry = first.Entry(TypeCode::ColumnCellBase, u"FreeCell");
    // This pointer is used for the first commit. After that the cell is looked up again each time,
    // since a step that covers the whole grid may put other cell objects in its place.
    auto* cell = static_cast<CDSColumnContentCell*>(first.Object(Target::ContentCell));
    const QByteArray before = first.Snapshot();
    ASSERT_TRUE(Commit(entry->property.get(), cell, 1).isEmpty());
    EXPECT_EQ(first.Undo()->GetCount(), 1);
    const QByteArray after = first.Snapshot();
    // If the commit had changed nothing, the comparisons after undo and redo would hold without
    // proving anything.
    ASSERT_NE(before, after);
    // Setting the same value again records nothing.
    Commit(entry->property.get(), first.Object(Target::ContentCell), 1);
    EXPECT_EQ(first.Undo()->GetCount(), 1);
    // The second round shows that a record which has been undone and redone once can still be used
    // again.
    for (int round = 0; round < 2; ++round) {
        first.Undo()->Undo();
        EXPECT_EQ(first.Snapshot(), before) << round;
        EXPECT_FALSE(first.Grid()->GetContent()->GetContentCell(0)->IsFreeCell());
        first.Undo()->Redo();
        EXPECT_EQ(first.Snapshot(), after) << round;
        EXPECT_TRUE(first.Grid()->GetContent()->GetContentCell(0)->IsFreeCell());
    }
}

// A new row colour is passed on to cells that had the row's old colour, while cells with a colour
// of their own keep it. With a white row, a white cell 0 and a blue cell 1, setting the row to
// yellow gives a yellow cell 0 and leaves cell 1 blue. The content row and the title row are both
// tested.
TEST_F(GridCatalogTest, RowBackColorRecoloursTheCellsOfTheOldColour)
{
    // An OLE_COLOR holds blue in the high byte and red in the low one, so 0x00FFFF is yellow and
    // 0xFF0000 is blue.
    constexpr OLE_COLOR kWhite = 0xFFFFFF;
    constexpr OLE_COLOR kYellow = 0x00FFFF;
    constexpr OLE_COLOR kBlue = 0xFF0000;
    for (ClassTypeCode key : {kContent, kTitle}) {
        const Target target = key == kContent ? Target::Content : Target::Title;
        CPropertyEntry* entry = first.Entry(key, u"BackColor");
        // Looks the cell up by column at each call. The casts bring content and title cells to
        // their common base, which the conditional expression needs.
        auto cellOf = [&](int i) -> CDSBandCell* {
            CDSColumn* column = first.Grid()->GetColumn(i);
            return key == kContent ? static_cast<CDSBandCell*>(column->GetContentCell())
                                   : static_cast<CDSBandCell*>(column->GetTitleCell());
        };
        // The row gets its starting colour before the cells get theirs, because setting the row
        // can itself recolour cells.
        ASSERT_TRUE(Commit(entry->property.get(), first.Object(target), kWhite).isEmpty());
        cellOf(0)->SetBackColor(kWhite);
        cellOf(1)->SetBackColor(kBlue);
        first.Undo()->Clear();
        const QByteArray before = first.Snapshot();
        ASSERT_TRUE(Commit(entry->property.get(), first.Object(target), kYellow).isEmpty());
        EXPECT_EQ(cellOf(0)->BackColor(), kYellow);
        EXPECT_EQ(cellOf(1)->BackColor(), kBlue);
        // The row and the cell that followed it share one step, so a single undo must restore
        // both.
        EXPECT_EQ(first.Undo()->GetCount(), 1);
        const QByteArray after = first.Snapshot();
        for (int round = 0; round < 2; ++round) {
            first.Undo()->Undo();
            EXPECT_EQ(first.Snapshot(), before) << round;
            first.Undo()->Redo();
            EXPECT_EQ(first.Snapshot(), after) << round;
        }
    }
}

// PageGroup and OccupyColumn together decide which header rows can be edited. All four
// combinations are tried, and a page group disables all the rows listed here.
TEST_F(GridCatalogTest, OccupyColumnDecidesTheHeaderRows)
{
    auto* header = static_cast<CDSGroupHeader*>(first.Object(Target::Header));
    CDSGroup* group = first.Grid()->GetGroup(0);
    // Three expected states per combination, one for each set of rows that behave alike. Without a
    // page group, turning OccupyColumn on makes VAlign editable and disables NewPageColumn, and
    // turning it off does the reverse.
    const struct {
        bool pageGroup;
        bool occupy;
        PropertyState occupying; // VAlign, SameAsColumn, OccupiedColumns, IncludeFooter
        PropertyState plain;     // NewPageColumn
        PropertyState always;    // OccupyColumn, GroupKeepTogether, RepeatOnPage
    } cases[] = {
        {false, false, kPropertyDisabled, kPropertyEditable, kPropertyEditable},
        {false, true, kPropertyEditable, kPropertyDisabled, kPropertyEditable},
        {true, false, kPropertyDisabled, kPropertyDisabled, kPropertyDisabled},
        {true, true, kPropertyDisabled, kPropertyDisabled, kPropertyDisabled},
    };
    // The number picks the expected state from the case: 0 is occupying, 1 is plain, 2 is always.
    // NewPageColumn has 1, so the case {false, true} expects it to be disabled.
    const struct {
        const char16_t* name;
        int column;
    } rows[] = {
        {u"VAlign", 0},       {u"SameAsColumn", 0},      {u"OccupiedColumns", 0}, {u"IncludeFooter", 0},
        {u"NewPageColumn", 1}, {u"OccupyColumn", 2},     {u"GroupKeepTogether", 2}, {u"RepeatOnPage", 2},
    };
    // A row of the group itself: it depends on PageGroup and must not react to OccupyColumn.
    CPropertyEntry* byFields = first.Entry(TypeCode::Group, u"ByFields");
    for (const auto& c : cases) {
        group->SetPageGroup(c.pageGroup);
        // Both flags are set in each case, so no case depends on what the one before it left
        // behind.
        header->SetOccupyColumn(c.occupy);
        for (const auto& row : rows) {
            CPropertyEntry* entry = first.Entry(kHeader, row.name);
            ASSERT_NE(entry, nullptr);
            entry->UpdateState({header});
            const PropertyState expected = row.column == 0 ? c.occupying : row.column == 1 ? c.plain : c.always;
            EXPECT_EQ(entry->property->GetState(), expected)
                << QString::fromUtf16(row.name).toStdString() << c.pageGroup << c.occupy;
        }
        byFields->UpdateState({group});
        EXPECT_EQ(byFields->property->GetState(), c.pageGroup ? kPropertyDisabled : kPropertyEditable);
    }
}

// Checks two rules of cells: DataField accepts the name of an existing field or an empty text, and
// the rows about a cell's text are greyed once the cell is free.
TEST_F(GridCatalogTest, CellTextRowsAreGreyForFreeCellsAndDataFieldNamesAField)
{
    // The field is needed for the accepted name; "Missing" stands for a name that the recordset
    // does not have.
    first.Grid()->GetRecordset()->AddField()->SetName(QStringLiteral("Amount"));
    CPropertyEntry* field = first.Entry(kContentCell, u"DataField");
    CDSObject* cell = first.Object(Target::TextCell);
    EXPECT_EQ(Commit(field->property.get(), cell, 0, u"Missing"), QStringLiteral("不存在 'Missing' 字段"));
    EXPECT_TRUE(Commit(field->property.get(), cell, 0, u"Amount").isEmpty());
    // An empty name is accepted although no field has it, so a cell can be left without a field.
    EXPECT_TRUE(Commit(field->property.get(), cell, 0, u"").isEmpty());
    for (bool free : {false, true}) {
        static_cast<CDSBandCell*>(cell)->SetFreeCell(free);
        for (ClassTypeCode key : {kContentCell, kTitleCell})
            for (const char16_t* name : {u"ForeColor", u"WordWrap", u"TextAlign", u"PrintType"}) {
                CPropertyEntry* entry = first.Entry(key, name);
                // The content rows are tried on the content cell and the title rows on the title
                // cell, so that each key gets an object of its own kind.
                CDSObject* object = key == kContentCell ? cell : first.Object(Target::TitleCell);
                // The title cell has a flag of its own, which setting the content cell does not
                // cover, so the flag is set on the object under test.
                static_cast<CDSBandCell*>(object)->SetFreeCell(free);
                entry->UpdateState({object});
                EXPECT_EQ(entry->property->GetState(), free ? kPropertyDisabled : kPropertyEditable);
            }
    }
}

// The whole-grid record brings back the grid it captured whatever the grid
// holds: grouping title cells without children (added as the title layout
// dialog adds them) and recordset fields whose column name follows their name.
TEST_F(GridCatalogTest, FreeCellUndoAndRedoGiveTheSameCaptureWhateverTheGridHolds)
{
    // Each case adds a number of empty grouping cells and fields to an otherwise plain grid. They
    // are tried singly, in pairs and together, so that a failure points to what the whole-grid
    // record missed.
    const struct {
        const char* name;
        int emptyGroupCells;
        int fields;
    } cases[] = {
        {"plain grid", 0, 0},          {"one empty grouping cell", 1, 0}, {"two empty grouping cells", 2, 0},
        {"one field", 0, 1},           {"two fields", 0, 2},              {"grouping cell and field", 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds its own design, so grouping cells and fields from one case do not pile
        // up in the next.
        GridDesign design;
        design.OpenBlank();
        // The grid, columns and fields are made through the designer's actions, not by calling the
        // model as SetUp does, so they are built the way a user's command builds them.
        ASSERT_EQ(design.designer->DoAction(kxdaInsertDetailGrid), S_OK);
        CDSDetailGrid* grid = design.Grid();
        ASSERT_NE(grid, nullptr);
        while (grid->GetColumnCount() < 2)
            ASSERT_EQ(design.designer->DoAction(kxdaInsertColumn), S_OK);
        for (int i = 0; i < c.emptyGroupCells; ++i)
            ASSERT_NE(KXUndoRedo::InsertColumnTitleCellWithUndo(grid), nullptr);
        for (int i = 0; i < c.fields; ++i)
            ASSERT_EQ(design.designer->DoAction(kxdaInsertField), S_OK);
        // Confirms that the actions really added the fields; otherwise a case could pass while
        // testing just the plain grid.
        ASSERT_EQ(int(grid->GetRecordset()->Fields().size()), c.fields);
        // Building the grid recorded steps as well. They are dropped, so that the count of 1 below
        // belongs to the FreeCell commit.
        design.Undo()->Clear();
        CPropertyEntry* entry = design.Entry(TypeCode::ColumnCellBase, u"FreeCell");
        // Converted to std::string so that a mismatch is printed as readable text.
        const std::string before = design.Snapshot().toStdString();
        ASSERT_TRUE(Commit(entry->property.get(), design.Object(Target::ContentCell), 1).isEmpty());
        ASSERT_EQ(design.Undo()->GetCount(), 1);
        const std::string after = design.Snapshot().toStdString();
        ASSERT_NE(before, after);
        for (int round = 0; round < 2; ++round) {
            design.Undo()->Undo();
            EXPECT_EQ(design.Snapshot().toStdString(), before) << round;
            design.Undo()->Redo();
            EXPECT_EQ(design.Snapshot().toStdString(), after) << round;
        }
    }
}

namespace {

// The inspector of a design with its detail grid selected, driven with the mouse.
struct GridInspector {
    // Held by reference, so the design must outlive this helper.
    GridDesign& design;

    // The inspector is fetched from the designer at each call and not stored, so the helper still
    // works if the designer replaces it.
    CPropertyGrid& Grid() const { return design.impl->GetInspector()->GetGrid(); }
    QWidget* Host() const { return design.host.get(); }
    // The row of the property, scrolled into the grid's window; -1 when not shown.
    int ShowRow(const char16_t* name) const
    {
        CPropertyGrid& grid = Grid();
        const int row = grid.FindRow(QString::fromUtf16(name));
        // The wheel brings the row into view, because a mouse click can reach only a row that is
        // visible.
        if (row >= 0)
            KXTest::WheelRowIntoView(grid, row);
        return row;
    }
    // Clicks the row's value cell, which opens its editor.
    QWidget* OpenEditor(const char16_t* name) const
    {
        const int row = ShowRow(name);
        // A function that returns a value cannot use ASSERT, so it records the failure and returns
        // null; callers check the result before going on.
        EXPECT_GE(row, 0);
        if (row < 0)
            return nullptr;
        // The click goes through the window of the host, so the centre of the cell is mapped from
        // the grid to the host first.
        QTest::mouseClick(Host()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          Grid().mapTo(Host(), Grid().ValueCellRect(row).center()));
        // The click makes the row current, and the editor belongs to the current property. Callers
        // that need a certain row also check that this is the property they asked for.
        CPropertyBase* current = Grid().GetCurrentProperty();
        EXPECT_NE(current, nullptr);
        return current ? current->GetEditorWindow() : nullptr;
    }
    // Clicks the "..." button of an open button editor.
    template <class TProperty>
    void ClickButton(TProperty* property) const
    {
        // The row's editor must already be open, normally through OpenEditor, since the button's
        // place is known from the editor. The caller passes the concrete property type because it
        // gives access to GetEditor.
        QWidget* edit = property->GetEditorWindow();
        ASSERT_NE(edit, nullptr);
        const QRect button = property->GetEditor().GetButtonRect();
        ASSERT_FALSE(button.isEmpty());
        QTest::mouseClick(Host()->windowHandle(), Qt::LeftButton, Qt::NoModifier, edit->mapTo(Host(), button.center()));
    }
};

// Compared with the template ids of the dialogs that a command has shown.
constexpr int kTitleLayoutDlgId = 221;

} // namespace

// The grid's collection and title layout rows: their texts, category,
// state and default, shown for the detail grid.
TEST_F(GridCatalogTest, CollectionAndTitleLayoutRows)
{
    // The table holds the resource ids of the display name and description, the text in the value
    // cell, and two flags: whether the row is a collection, and whether its members can be moved.
    // Groups can be moved, while Columns has no move function.
    const struct {
        const char16_t* name;
        int display;
        int description;
        const char* text;
        bool collection;
        bool moves;
    } rows[] = {
        {u"Columns", 22010, 24109, "(列集合)", true, false},
        {u"Groups", 22012, 24111, "(分组集合)", true, true},
        {u"TitleLayout", 22233, 24114, "(列标题布局)", false, false},
    };
    // The inspector shows the rows of the selected object, so the grid has to be selected before
    // ShowRow can find them.
    first.Grid()->Select(false);
    GridInspector inspector{first};
    for (const auto& r : rows) {
        SCOPED_TRACE(QString::fromUtf16(r.name).toStdString());
        CPropertyEntry* entry = first.Entry(kGrid, r.name);
        ASSERT_NE(entry, nullptr);
        CPropertyBase* property = entry->property.get();
        EXPECT_EQ(entry->category, kCategoryMisc);
        EXPECT_EQ(entry->singleObject, 0u);
        EXPECT_EQ(entry->stateFn, nullptr);
        EXPECT_EQ(property->GetRefreshKind(), kRefreshLayout);
        EXPECT_EQ(property->GetDisplayId(), r.display);
        EXPECT_EQ(property->GetDescriptionId(), r.description);
        EXPECT_EQ(property->GetDisplayName(true), KXReuse::GetResString(r.display));
        QString text;
        property->GetValueText(text, true);
        EXPECT_EQ(text, QString::fromUtf8(r.text));
        entry->UpdateState({first.Grid()});
        EXPECT_EQ(property->GetState(), kPropertyEditable);
        EXPECT_GE(inspector.ShowRow(r.name), 0);
        // The actual type picks the branch, and the table's flag is then checked inside it, so a
        // row of the wrong kind fails in either direction.
        if (auto* collection = dynamic_cast<CCollectionProperty*>(property)) {
            ASSERT_TRUE(r.collection);
            EXPECT_NE(collection->GetListFn(), nullptr);
            EXPECT_NE(collection->GetAddFn(), nullptr);
            EXPECT_NE(collection->GetRemoveFn(), nullptr);
            // The move function is the optional one; list, add and remove must be there for both
            // collections.
            EXPECT_EQ(collection->GetMoveFn() != nullptr, r.moves);
            EXPECT_TRUE(collection->GetEditor().HasButton());
            // Default only while the grid has none.
            EXPECT_FALSE(property->IsDefault(first.Grid()));
        } else {
            auto* custom = dynamic_cast<CCustomProperty*>(property);
            ASSERT_NE(custom, nullptr);
            EXPECT_FALSE(r.collection);
            EXPECT_NE(custom->GetCustomFn(), nullptr);
            EXPECT_TRUE(custom->GetEditor().HasButton());
            EXPECT_FALSE(property->IsDefault(first.Grid()));
        }
    }
    // The grid's own rows are not shown for a column.
    first.Grid()->GetColumn(0)->Select(false);
    // FindRow gives a negative index for a row that is not shown.
    for (const auto& r : rows)
        EXPECT_LT(inspector.Grid().FindRow(QString::fromUtf16(r.name)), 0);

    // Emptied collections are default.
    CDSDetailGrid* grid = first.Grid();
    // Deletes the first group until none is left; counting up by index would skip members as the
    // list shrinks.
    while (grid->GetGroupCount() > 0)
        grid->DeleteGroup(grid->GetGroup(0));
    EXPECT_TRUE(first.Entry(kGrid, u"Groups")->property->IsDefault(grid));
    // The groups are gone but the columns are still there, so the two rows must judge their own
    // collection and not the grid as a whole.
    EXPECT_FALSE(first.Entry(kGrid, u"Columns")->property->IsDefault(grid));
    while (grid->GetColumnCount() > 0)
        grid->DeleteColumn(grid->GetColumn(0), true);
    EXPECT_TRUE(first.Entry(kGrid, u"Columns")->property->IsDefault(grid));
    // Unlike the collections, the title layout row is not default even for a grid without columns
    // or groups.
    EXPECT_FALSE(first.Entry(kGrid, u"TitleLayout")->property->IsDefault(grid));
}

// The "..." of a collection row opens the collection editor on the grid; its
// Add is one undo step, undone and redone with the same capture.
TEST_F(GridCatalogTest, CollectionRowsOpenTheCollectionEditorOnTheGrid)
{
    // The flag says whether the editor's Up and Down buttons should be enabled, which depends on
    // the collection having a move function.
    const struct {
        const char16_t* name;
        bool moves;
    } rows[] = {{u"Columns", false}, {u"Groups", true}};
    GridInspector inspector{first};
    for (const auto& r : rows) {
        SCOPED_TRACE(QString::fromUtf16(r.name).toStdString());
        // Compared as a string view, because comparing two character pointers would compare
        // addresses and not the names.
        const bool columns = r.name == std::u16string_view(u"Columns");
        CDSDetailGrid* grid = first.Grid();
        // Reads the names afresh from the current grid at each call, so that the list before the
        // dialog can be compared with the one after it.
        auto members = [&] {
            QStringList names;
            if (columns)
                for (const auto& column : first.Grid()->Columns())
                    names << column->GetName();
            else
                for (const auto& group : first.Grid()->Groups())
                    names << group->GetName();
            return names;
        };
        const QStringList names = members();
        grid->Select(false);
        // Cleared after selecting and before the snapshot, so that what follows is measured from
        // this state alone.
        first.Undo()->Clear();
        const std::string before = first.Snapshot().toStdString();
        auto* property = dynamic_cast<CCollectionProperty*>(first.Entry(kGrid, r.name)->property.get());
        ASSERT_NE(property, nullptr);
        ASSERT_NE(inspector.OpenEditor(r.name), nullptr);
        ASSERT_EQ(inspector.Grid().GetCurrentProperty(), property);
        bool shown = false;
        // The script is registered before the button is clicked, because the dialog opens during
        // that click and the script has to be there to drive it. It checks the title, the members
        // and the buttons, adds one member and closes with OK.
        KXTest::Dialogs().ScriptTemplate(kCollPropInspectorDlgId, [&](QDialog& dialog) {
            shown = true;
            KXPlatform::CTemplateDialog& d = KXTest::AsTemplate(dialog);
            EXPECT_EQ(dialog.windowTitle(), property->GetDisplayName(true));
            EXPECT_EQ(KXTest::ListTexts(d, kIdcCollectionList), names);
            EXPECT_EQ(d.Item<QPushButton>(kIdcCollectionUp)->isEnabled(), r.moves);
            EXPECT_EQ(d.Item<QPushButton>(kIdcCollectionDown)->isEnabled(), r.moves);
            KXTest::Click(d, kIdcCollectionAdd);
            // The list must show the new member at once, while the dialog is still open.
            EXPECT_EQ(KXTest::ListTexts(d, kIdcCollectionList).size(), names.size() + 1);
            return int(KXPlatform::IDOK);
        });
        inspector.ClickButton(property);
        // The checks inside the script run only if the dialog opens. Without this flag and the
        // count of pending scripts, a button that did nothing would skip them unnoticed.
        EXPECT_TRUE(shown);
        EXPECT_EQ(KXTest::Dialogs().PendingScripts(), 0u);
        EXPECT_EQ(members().size(), names.size() + 1);
        // The old members keep their names and order, so the new one was added at the end.
        EXPECT_EQ(members().mid(0, names.size()), names);
        EXPECT_EQ(first.Undo()->GetCount(), 1);
        const std::string after = first.Snapshot().toStdString();
        ASSERT_NE(before, after);
        // Each round ends with a redo, so the column added in the first pass is still there when
        // the groups are tried.
        for (int round = 0; round < 2; ++round) {
            first.Undo()->Undo();
            EXPECT_EQ(first.Snapshot().toStdString(), before) << round;
            first.Undo()->Redo();
            EXPECT_EQ(first.Snapshot().toStdString(), after) << round;
        }
    }
}

// The "..." of the title layout row does what the designer's column title
// layout action does, in design and in layout-only mode: the same edit of the
// inspector ended or left open, the same dialogs shown.
TEST_F(GridCatalogTest, TitleLayoutRowDoesWhatTheColumnTitleLayoutActionDoes)
{
    CDSDetailGrid* grid = first.Grid();
    auto* titleLayout = dynamic_cast<CCustomProperty*>(first.Entry(kGrid, u"TitleLayout")->property.get());
    ASSERT_NE(titleLayout, nullptr);
    GridInspector inspector{first};
    // What can be observed after a command: the Tag text, the number of undo steps, whether the
    // editor is still open, and the dialogs shown in order. The defaulted comparison covers all
    // four, so the row and the action must agree in each of them.
    struct Outcome {
        QString tag;
        int records = 0;
        bool editing = false;
        std::vector<int> dialogs;
        bool operator==(const Outcome&) const = default;
    };
    // Types into the grid's Tag row (in design mode: the layout-only inspector
    // edits no Tag), runs the command, and reads what followed.
    auto run = [&](const std::function<void()>& command, bool typing) {
        Outcome outcome;
        // The starting text is set before the undo list is cleared, so that this change does not
        // count as a record of the command.
        grid->SetTag(QStringLiteral("before"));
        grid->Select(false);
        first.Undo()->Clear();
        // Clears the dialogs recorded so far, so that the outcome lists just those shown by this
        // command.
        KXTest::ResetScriptableServices();
        QLineEdit* edit = nullptr;
        // What the closing of an earlier dialog left queued arrives before the next click.
        QApplication::processEvents();
        if (typing) {
            edit = qobject_cast<QLineEdit*>(inspector.OpenEditor(u"Tag"));
            EXPECT_NE(edit, nullptr);
            if (!edit)
                return outcome;
            // Selects the old text so that the keys replace it: the result is "typed" and not
            // "beforetyped".
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(edit, QStringLiteral("typed"));
        }
        command();
        // The tag is read while the editor is in the state the command left it in. The Escape
        // further down would cancel an open edit, so it must come after all readings.
        outcome.tag = grid->GetTag();
        outcome.records = first.Undo()->GetCount();
        CPropertyBase* current = inspector.Grid().GetCurrentProperty();
        // The edit counts as open when the current property still has the very same widget. Just
        // the addresses are compared, because a command that ended the edit may have destroyed the
        // widget; the Escape key is sent to it only after this test succeeds.
        outcome.editing = edit && current && current->GetEditorWindow() == edit;
        for (const auto& shown : KXTest::Dialogs().Runs())
            outcome.dialogs.push_back(shown.templateId);
        if (outcome.editing)
            QTest::keyClick(edit, Qt::Key_Escape);
        return outcome;
    };
    for (bool onlyLayout : {false, true}) {
        SCOPED_TRACE(onlyLayout ? "layout only" : "design");
        ASSERT_EQ(first.designer->put_OnlyLayout(onlyLayout ? VARIANT_TRUE : VARIANT_FALSE), S_OK);
        // The test asks whether the action is enabled and derives what to expect from the answer.
        // In layout-only mode it must be disabled.
        VARIANT_BOOL on = VARIANT_FALSE;
        ASSERT_EQ(first.designer->IsActionEnabled(kxdaReportColumnTitleLayout, &on), S_OK);
        const bool enabled = on != VARIANT_FALSE;
        const bool typing = !onlyLayout;
        // Calls the row's function directly, without the mouse, so that both ways start from the
        // same state. run restores the tag and clears the undo list before each of them.
        const Outcome byRow = run([&] { titleLayout->GetCustomFn()(grid); }, typing);
        const Outcome byAction = run([&] { first.designer->DoAction(kxdaReportColumnTitleLayout); }, typing);
        EXPECT_TRUE(byRow == byAction);
        // An enabled action ends the edit first (committing it), a disabled one does nothing.
        EXPECT_EQ(byRow.tag, typing && enabled ? QStringLiteral("typed") : QStringLiteral("before"));
        // In design mode an enabled action gives the tag "typed", one record, a closed editor and
        // the title layout dialog. A disabled one would leave "before", no record, the editor open
        // and no dialog. In layout-only mode nothing is typed, so the tag stays "before" and no
        // editor was open to begin with.
        EXPECT_EQ(byRow.records, typing && enabled ? 1 : 0);
        EXPECT_EQ(byRow.editing, typing && !enabled);
        EXPECT_EQ(byRow.dialogs, enabled ? std::vector<int>{kTitleLayoutDlgId} : std::vector<int>{});
        if (onlyLayout) {
            EXPECT_FALSE(enabled);
        }
    }
    // The click below is made in design mode, so the layout-only setting of the last pass is taken
    // back.
    ASSERT_EQ(first.designer->put_OnlyLayout(VARIANT_FALSE), S_OK);

    // A real click on the row's "..." runs the same command: the dialog the
    // action shows, if the action is live, and nothing else.
    VARIANT_BOOL enabled = VARIANT_FALSE;
    ASSERT_EQ(first.designer->IsActionEnabled(kxdaReportColumnTitleLayout, &enabled), S_OK);
    grid->Select(false);
    // The earlier runs have shown dialogs too. Clearing them makes the count below stand for this
    // click alone.
    KXTest::ResetScriptableServices();
    ASSERT_NE(inspector.OpenEditor(u"TitleLayout"), nullptr);
    // Makes sure that the click opened the intended row, since the button is pressed through
    // titleLayout's own editor.
    ASSERT_EQ(inspector.Grid().GetCurrentProperty(), titleLayout);
    inspector.ClickButton(titleLayout);
    EXPECT_EQ(KXTest::Dialogs().Runs().size(), enabled ? 1u : 0u);
    EXPECT_TRUE(KXTest::MessageBoxes().Shown().isEmpty());
}
