/*
 * Exercises the detail grid through its public calls, from defaults and value ranges to pixel
 * layout, notifications, undo and saving. Each test starts with a new blank design holding an
 * empty grid and adds the columns, fields or groups it needs. Checks of stored state go through
 * SaveDesign and LoadDesign, after which the grid pointer means the loaded grid. Layout checks fix
 * the paper size first, because widths and scroll positions follow from it.
 */
#include "detail_grid_fixture.h"

#include "editing/detail_grid_memento.h"
#include "editing/undo_manager.h"
#include "kx/com/font.h"
#include "kx/com/task_memory.h"
#include "kx/designer_enums.h"
#include "model/field.h"
#include "model/group.h"
#include "model/selection_set.h"
#include "platform/com/ole_font.h"

#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <QWidget>

#include <cmath>

using namespace KXDesign;

namespace {

using DetailGridTest = DetailGridFixture;

QString Message(UINT id) { return KXReuse::GetResString(id); }

// A new grid as it comes from the report, before anything is set. Loading and saving rely on these
// values too, so a changed default can alter how existing designs look.
TEST_F(DetailGridTest, Defaults)
{
    EXPECT_EQ(grid->GetTypeId(), 0x12);
    ObjectPath path;
    grid->GetObjectPath(path);
    EXPECT_EQ(path, MakePath(PathKind::DetailGrid, -1, -1, -1));
    EXPECT_EQ(grid->GetTypeNameEnglish(), QStringLiteral("DetailGrid"));
    EXPECT_EQ(grid->GetTypeNameLocal(), QStringLiteral("明细网格"));
    // Colour and font are those of the report: the grid has no font of its own, and GetFont hands
    // out the report's instead of null.
    EXPECT_EQ(grid->GetBackColor(), report->BackColor());
    EXPECT_EQ(grid->GetOwnFont(), nullptr);
    EXPECT_EQ(grid->GetFont(), report->GetFont());
    EXPECT_TRUE(grid->HasFont());
    EXPECT_FALSE(grid->HasSectionWindow());
    EXPECT_EQ(grid->GetColLineColor(), 0u);
    EXPECT_EQ(grid->GetRowLineColor(), 0u);
    EXPECT_EQ(grid->GetBorderColor(), 0u);
    EXPECT_FLOAT_EQ(grid->GetBorderWidth(), 1.0f);
    EXPECT_EQ(grid->GetBorderStyles(), 15);
    EXPECT_EQ(grid->GetFixCols(), 0);
    EXPECT_TRUE(grid->GetCenterView());
    EXPECT_FALSE(grid->GetIsCrossTab());
    EXPECT_EQ(grid->GetPageColumnCount(), 1);
    EXPECT_EQ(grid->GetPageColumnDirection(), 1);
    EXPECT_EQ(grid->GetPageColumnSpacing(), 0.0);
    EXPECT_TRUE(grid->GetShowColLine());
    EXPECT_TRUE(grid->GetShowRowLine());
    EXPECT_FLOAT_EQ(grid->GetColLineWidth(), 1.0f);
    EXPECT_FLOAT_EQ(grid->GetRowLineWidth(), 1.0f);
    EXPECT_EQ(grid->GetPrintAdaptMethod(), 4);
    EXPECT_TRUE(grid->GetPrintAdaptRepeat());
    EXPECT_FALSE(grid->GetPrintAdaptFitText());
    EXPECT_EQ(grid->GetPrintAdaptRFCStep(), 1);
    EXPECT_EQ(grid->GetNewPage(), 1);
    EXPECT_FALSE(grid->GetAppendBlankRow());
    EXPECT_FALSE(grid->GetAppendBlankRowAtLast());
    EXPECT_FALSE(grid->GetAppendBlankCol());
    EXPECT_EQ(grid->GetAppendBlankColWidth(), 0.0);
    EXPECT_FALSE(grid->GetGrowToBottom());
    EXPECT_EQ(grid->GetColumnCount(), 0);
    EXPECT_EQ(grid->GetGroupCount(), 0);
    EXPECT_EQ(grid->GetCurrentColumn(), 0);
    ASSERT_NE(grid->GetContent(), nullptr);
    ASSERT_NE(grid->GetTitle(), nullptr);
    ASSERT_NE(grid->GetRecordset(), nullptr);
    ASSERT_NE(grid->GetCrossTab(), nullptr);
    EXPECT_EQ(grid->GetContent()->GetOwner(), grid);
    EXPECT_EQ(grid->GetRecordset()->GetOwner(), grid);
    EXPECT_EQ(grid->GetColumnFolder()->GetTypeId(), 0);
    EXPECT_EQ(grid->GetColumnFolder()->GetTypeNameEnglish(), QStringLiteral("Columns"));
    EXPECT_EQ(grid->GetGroupFolder()->GetTypeNameLocal(), QStringLiteral("分组集合"));
    EXPECT_EQ(grid->GetGroupFolder()->GetTreeImageIndex(), kImageFolder);
    // A path made without indexes equals the one with three times -1, and the report resolves it
    // to the grid.
    EXPECT_EQ(report->FindObjectByPath(MakePath(PathKind::DetailGrid)), grid);
}

// Column lines, row lines and the left border share one rule for turning a width into pixels, so
// the same cases run through all three.
TEST_F(DetailGridTest, LineAndBorderPixels)
{
    struct Case {
        bool shown;
        float width;
        int32_t pixels;
    };
    // A hidden line takes 0 pixels whatever its width, and so does a width of zero or less.
    // Otherwise the width is rounded but never below one pixel: 2.5 gives 3, 2.4 gives 2, and 0.2
    // gives 1 so that a thin line does not vanish.
    for (const Case& c : {Case{true, 1.0f, 1}, Case{false, 3.0f, 0}, Case{true, 0.0f, 0}, Case{true, -0.5f, 0},
                          Case{true, 0.2f, 1}, Case{true, 2.5f, 3}, Case{true, 2.4f, 2}}) {
        SCOPED_TRACE(c.width);
        grid->SetShowColLine(c.shown);
        grid->SetColLineWidth(c.width);
        EXPECT_EQ(grid->GetColLineWidthPixels(), c.pixels);
        grid->SetShowRowLine(c.shown);
        grid->SetRowLineWidth(c.width);
        EXPECT_EQ(grid->GetRowLineWidthPixels(), c.pixels);
        // A border has no show flag; its bit in the styles plays that part. The hidden case sets
        // the other three bits, so a check for any border at all would not pass.
        grid->SetBorderStyles(c.shown ? kBorderLeft : kBorderTop | kBorderRight | kBorderBottom);
        grid->SetBorderWidth(c.width);
        EXPECT_EQ(grid->GetLeftBorderWidthPixels(), c.pixels);
    }
}

TEST_F(DetailGridTest, PageColumnWidth)
{
    SetPaper(800, 50);
    // The paper less both margins: 800 - 2 * 50 = 700.
    EXPECT_EQ(grid->GetPageColumnWidth(), 700);
    grid->SetPageColumnCount(2);
    // The setter takes units, so the wanted 20 pixels are divided by the resolution first; the
    // next line checks that they come back as 20.
    grid->SetPageColumnSpacing(20 / report->PixelsPerUnitX());
    EXPECT_EQ(grid->PageColumnSpacing().pixels, 20);
    // Spacing lies only between the page columns: two columns have one gap, (700 - 20) / 2 = 340,
    // and three have two, (700 - 40) / 3 = 220.
    EXPECT_EQ(grid->GetPageColumnWidth(), 340);
    grid->SetPageColumnCount(3);
    EXPECT_EQ(grid->GetPageColumnWidth(), (800 - 40 - 100) / 3);
}

// The cases run in order on one grid, so a value that was accepted stays in place while later ones
// are refused.
TEST_F(DetailGridTest, ValidatingSetters)
{
    const QString refused = Message(kMsgGridValueRefused);
    const QString countRange = Message(kMsgPageColumnCountRange);
    // Compares the resource text with a literal once, so that the cases below do not merely
    // compare a wrong or missing text with itself.
    ASSERT_EQ(countRange, QStringLiteral("PageColumnCount属性值必须在1到50之间。"));
    struct Case {
        const char* what;
        std::function<void()> call;
        QString message;
    };
    // Each limit is tried on both sides: fixed columns up to 20, page columns 1 to 50, the step 1
    // to 10, spacing 0 to 5 cm. A line width of 20.9 still passes while 21 does not. An empty
    // message stands for an accepted value.
    const std::vector<Case> cases = {
        {"FixCols 21", [&] { grid->SetFixCols(21); }, refused},
        {"FixCols -1", [&] { grid->SetFixCols(-1); }, refused},
        {"FixCols 20", [&] { grid->SetFixCols(20); }, QString()},
        {"PageColumnCount 0", [&] { grid->SetPageColumnCount(0); }, countRange},
        {"PageColumnCount 51", [&] { grid->SetPageColumnCount(51); }, countRange},
        {"PageColumnCount 50", [&] { grid->SetPageColumnCount(50); }, QString()},
        {"RFCStep 0", [&] { grid->SetPrintAdaptRFCStep(0); }, refused},
        {"RFCStep 11", [&] { grid->SetPrintAdaptRFCStep(11); }, refused},
        {"RFCStep 10", [&] { grid->SetPrintAdaptRFCStep(10); }, QString()},
        {"BorderWidth 20.9", [&] { grid->SetBorderWidth(20.9f); }, QString()},
        {"BorderWidth 21", [&] { grid->SetBorderWidth(21.0f); }, refused},
        {"ColLineWidth 21.5", [&] { grid->SetColLineWidth(21.5f); }, refused},
        {"RowLineWidth 0.5", [&] { grid->SetRowLineWidth(0.5f); }, QString()},
        {"Spacing 5.01 cm", [&] { grid->SetPageColumnSpacing(5.01); }, refused},
        {"Spacing -0.1 cm", [&] { grid->SetPageColumnSpacing(-0.1); }, refused},
        {"Spacing 5 cm", [&] { grid->SetPageColumnSpacing(5.0); }, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(MessageOf(c.call), c.message);
    }
    // Refused values leave the stored ones.
    EXPECT_EQ(grid->GetFixCols(), 20);
    // Each of these is the last accepted value of its property, or the default where nothing was
    // accepted, as with the column line width.
    EXPECT_EQ(grid->GetPageColumnCount(), 50);
    EXPECT_EQ(grid->GetPrintAdaptRFCStep(), 10);
    EXPECT_FLOAT_EQ(grid->GetBorderWidth(), 20.9f);
    EXPECT_FLOAT_EQ(grid->GetColLineWidth(), 1.0f);
    EXPECT_DOUBLE_EQ(grid->GetPageColumnSpacing(), 5.0);

    // The spacing limit is tested in centimetres whatever the unit.
    report->SetUnit(kUnitInch);
    // 1.97 inches are 5.004 cm and just too wide; 1.96 inches are 4.978 cm and fit.
    EXPECT_EQ(MessageOf([&] { grid->SetPageColumnSpacing(1.97); }), refused);
    EXPECT_EQ(MessageOf([&] { grid->SetPageColumnSpacing(1.96); }), QString());
}

// The children shown for a grid depend on this flag, so a change has to be announced, but a load
// that brings the same value must stay quiet.
TEST_F(DetailGridTest, CrossTabFlagNotifiesChildren)
{
    grid->SetIsCrossTab(true);
    EXPECT_EQ(observer->Count(kChangeChildObjects, grid), 1);

    // A property load notifies only when the flag changes.
    ComPtr<KXEngine::IEngineReport> saved = SaveDesign();
    ComPtr<KXEngine::IEngineObject> engineGrid = EngineGrid(saved.Get());
    observer->events.clear();
    engineGrid->PutBool(u"IsCrossTab", VARIANT_TRUE);
    // The flag in the engine object equals the grid's, so no notification may come from this load.
    grid->LoadFromEngine(engineGrid.Get(), false);
    EXPECT_EQ(observer->Count(kChangeChildObjects, grid), 0);
    engineGrid->PutBool(u"IsCrossTab", VARIANT_FALSE);
    // Changed together with the flag to show that the load takes over the other properties as well
    // and still notifies just once.
    engineGrid->PutLong(u"FixCols", 3);
    grid->LoadFromEngine(engineGrid.Get(), false);
    EXPECT_EQ(observer->Count(kChangeChildObjects, grid), 1);
    EXPECT_FALSE(grid->GetIsCrossTab());
    EXPECT_EQ(grid->GetFixCols(), 3);
}

// Sets values that differ from the defaults, so that a property lost on the way would show up.
// Part of the content is then added directly to the engine report, and the text of the engine grid
// is compared before loading and after saving again.
TEST_F(DetailGridTest, RoundTripKeepsEverything)
{
    grid->SetBackColor(0x123456);
    grid->SetBorderStyles(kBorderLeft | kBorderBottom);
    grid->SetBorderWidth(2.5f);
    grid->SetFixCols(2);
    grid->SetPageColumnCount(2);
    grid->SetPageColumnSpacing(0.5);
    grid->SetPrintAdaptMethod(2);
    grid->SetNewPage(3);
    grid->SetAppendBlankCol(true);
    grid->SetAppendBlankColWidth(1.25);
    grid->SetGrowToBottom(true);
    grid->SetShowRowLine(false);
    grid->SetTag(QStringLiteral("tagged"));
    CDSColumn* first = grid->AddColumn(true);
    CDSColumn* second = grid->AddColumn(true);
    grid->AddColumn(true);
    first->SetWidth(2.0);
    second->SetVisible(false);
    second->SetNameBstr(QStringLiteral("Amount"));
    // Has to exist under this name before the design is saved, because the groups below refer to
    // it.
    CDSField* region = grid->GetRecordset()->AddField();
    region->SetNameBstr(QStringLiteral("Region"));
    region->SetDBFieldName(QStringLiteral("Region"));

    // Groups naming a field and two columns, and the cross-tab kept as text.
    ComPtr<KXEngine::IEngineReport> first_save = SaveDesign();
    ComPtr<KXEngine::IEngineObject> engineGrid = EngineGrid(first_save.Get());
    ASSERT_TRUE(engineGrid);
    EXPECT_EQ(CountOf(engineGrid.Get(), u"Columns"), 3);
    // Written into the engine object, not through the grid, so the loader has to build the groups
    // and find what they name. "Amount" is the new name of the second column.
    for (const char16_t* name : {u"Outer", u"Inner"}) {
        ComPtr<KXEngine::IEngineObject> group = Add(engineGrid.Get(), u"Groups");
        group->PutText(u"Name", name);
        group->PutText(u"ByFields", u"Region");
        ComPtr<KXEngine::IEngineObject> header;
        group->GetChild(u"Header", header.GetAddressOf());
        header->PutText(u"OccupiedColumns", u"Column1;Amount");
    }
    engineGrid->PutBool(u"IsCrossTab", VARIANT_TRUE);
    ComPtr<KXEngine::IEngineObject> crossTab;
    engineGrid->GetChild(u"CrossTab", crossTab.GetAddressOf());
    crossTab->PutText(u"PercentFormat", u"0.0%");
    // Taken after the edits above, so it holds the groups and the cross-tab too. The second save
    // has to reproduce it byte for byte.
    const QByteArray before = CaptureEngineObject(engineGrid.Get());

    LoadDesign(first_save.Get());
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->GetColumnCount(), 3);
    EXPECT_EQ(grid->GetColumn(1)->GetName(), QStringLiteral("Amount"));
    EXPECT_FALSE(grid->GetColumn(1)->GetVisible());
    EXPECT_DOUBLE_EQ(grid->GetColumn(0)->GetWidth(), 2.0);
    ASSERT_EQ(grid->GetGroupCount(), 2);
    EXPECT_EQ(grid->GetGroup(0)->GetName(), QStringLiteral("Outer"));
    EXPECT_TRUE(grid->GetIsCrossTab());
    EXPECT_EQ(grid->GetFixCols(), 2);
    EXPECT_EQ(grid->GetTag(), QStringLiteral("tagged"));
    // Paths count from zero, so index 1 is the second group and index 2 the last of the three
    // columns.
    EXPECT_EQ(report->FindObjectByPath(MakePath(PathKind::Group, 1)), grid->GetGroup(1));
    EXPECT_EQ(report->FindObjectByPath(MakePath(PathKind::Column, 2)), grid->GetColumn(2));
    EXPECT_EQ(report->FindObjectByPath(MakePath(PathKind::CrossTab)), grid->GetCrossTab());

    ComPtr<KXEngine::IEngineReport> second_save = SaveDesign();
    EXPECT_EQ(CaptureEngineObject(EngineGrid(second_save.Get()).Get()), before);

    // With the cross-tab off, its setting still survives a save.
    grid->SetIsCrossTab(false);
    ComPtr<KXEngine::IEngineReport> third = SaveDesign();
    ComPtr<KXEngine::IEngineObject> thirdGrid = EngineGrid(third.Get());
    // Starts with the opposite of the expected value, so a call that writes nothing would fail the
    // check.
    VARIANT_BOOL flag = VARIANT_TRUE;
    thirdGrid->GetBool(u"IsCrossTab", &flag);
    EXPECT_EQ(flag, VARIANT_FALSE);
    ComPtr<KXEngine::IEngineObject> keptCrossTab;
    thirdGrid->GetChild(u"CrossTab", keptCrossTab.GetAddressOf());
    CComBSTR format;
    keptCrossTab->GetText(u"PercentFormat", &format.m_str);
    EXPECT_EQ(format.ToQString(), QStringLiteral("0.0%"));
}

// Covers a grid without columns: the collection exists and is empty, the scroll offset is 0, and
// an asked index of 4 ends at 0 instead of staying out of range.
TEST_F(DetailGridTest, EmptyGridSavesNoColumn)
{
    ComPtr<KXEngine::IEngineReport> saved = SaveDesign();
    ComPtr<KXEngine::IEngineObject> engineGrid = EngineGrid(saved.Get());
    ASSERT_TRUE(engineGrid);
    EXPECT_EQ(CountOf(engineGrid.Get(), u"Columns"), 0);
    EXPECT_EQ(grid->GetScrollOffset(), 0);
    grid->SetCurrentColumn(4);
    EXPECT_EQ(grid->GetCurrentColumn(), 0);
}

// After the rename the columns are Column1, Column5, Column3 and Column4. With the first and last
// names emptied, 5 is the largest number left, so they become Column6 and Column7 in list order.
// The free numbers 1, 2 and 4 are not reused.
TEST_F(DetailGridTest, UnnamedColumnsCountOnFromTheTitleRow)
{
    for (int i = 0; i < 4; ++i)
        grid->AddColumn(true);
    grid->GetColumn(1)->SetNameBstr(QStringLiteral("Column5"));
    ComPtr<KXEngine::IEngineReport> saved = SaveDesign();
    ComPtr<KXEngine::IEngineObject> engineGrid = EngineGrid(saved.Get());
    Item(engineGrid.Get(), u"Columns", 1)->PutText(u"Name", u"");
    Item(engineGrid.Get(), u"Columns", 4)->PutText(u"Name", u"");
    LoadDesign(saved.Get());
    ASSERT_EQ(grid->GetColumnCount(), 4);
    EXPECT_EQ(grid->GetColumn(0)->GetName(), QStringLiteral("Column6"));
    EXPECT_EQ(grid->GetColumn(1)->GetName(), QStringLiteral("Column5"));
    EXPECT_EQ(grid->GetColumn(2)->GetName(), QStringLiteral("Column3"));
    EXPECT_EQ(grid->GetColumn(3)->GetName(), QStringLiteral("Column7"));
}

TEST_F(DetailGridTest, FontFollowsTheReportWhenEqual)
{
    report->SetFont(KXPlatform::CreateFont(QStringLiteral("Arial"), 9).Get());
    // Equal in name and size to the report's font but a separate object, so the comparison on
    // loading has to look at the content and not at the pointer.
    ComPtr<IFont> same = KXPlatform::CreateFont(QStringLiteral("Arial"), 9);
    grid->SetFont(same.Get());
    // In memory the grid keeps the font it was given, even an equal one. It is dropped in favour
    // of the report's only by the save and reload below.
    EXPECT_EQ(grid->GetOwnFont(), same.Get());
    EXPECT_EQ(grid->GetFont(), same.Get());
    // The temporary engine report lives until the end of the whole statement, so it is still there
    // while the design is loaded from it.
    LoadDesign(SaveDesign().Get());
    EXPECT_EQ(grid->GetOwnFont(), nullptr);
    EXPECT_EQ(grid->GetFont(), report->GetFont());

    ComPtr<IFont> other = KXPlatform::CreateFont(QStringLiteral("Arial"), 30);
    grid->SetFont(other.Get());
    LoadDesign(SaveDesign().Get());
    ASSERT_NE(grid->GetOwnFont(), nullptr);
    CY loaded{};
    grid->GetOwnFont()->get_Size(&loaded);
    // IFont gives sizes as currency values scaled by 10000, so 30 points read as 300000.
    EXPECT_EQ(loaded.int64, 300000);
}

// The scroll offset is the total width of the columns left of the current one: for index 2 it is
// 30 + 40 = 70. Indexes outside the list are moved to its nearest end, so 5 is stored as 2 and -3
// as 0.
TEST_F(DetailGridTest, CurrentColumnAndScrollOffset)
{
    for (int width : {30, 40, 50})
        grid->AddColumn(true)->SetWidthPixels(width);
    struct Case {
        int asked, stored, offset;
    };
    for (const Case& c : {Case{5, 2, 70}, Case{-3, 0, 0}, Case{1, 1, 30}, Case{2, 2, 70}}) {
        grid->SetCurrentColumn(c.asked);
        EXPECT_EQ(grid->GetCurrentColumn(), c.stored);
        EXPECT_EQ(grid->GetScrollOffset(), c.offset);
    }
}

// Ten columns of 100 pixels do not fit into a page column of 700, so reaching the ninth takes
// scrolling. The call answers the resulting current column.
TEST_F(DetailGridTest, EnsureCellColumnVisible)
{
    SetPaper(800, 50); // page column 700 pixels
    for (int i = 0; i < 10; ++i)
        grid->AddColumn(false)->SetWidthPixels(100);
    // Lays the columns out after the widths have changed; the cell rectangle read below is
    // meaningful only after that.
    grid->RelayoutTitle();
    grid->InvalidateAll();
    CDSColumn* ninth = grid->GetColumn(8);
    const RECT rect = ninth->GetContentCell()->GetRect();
    ASSERT_GT(rect.right, 700);
    // The part of the cell beyond the page column. It is measured from the rectangle instead of
    // being written down, so line widths are counted in.
    const int32_t overflow = rect.right - 700;
    int expected = 0;
    // Counts how many whole columns must leave on the left to cover the overflow. An overflow of
    // 200 takes 2 columns, one of 201 already takes 3. The limit of 9 is the index of the last
    // column.
    for (int32_t added = 0; added < overflow && expected < 9; ++expected)
        added += 100;
    EXPECT_EQ(grid->EnsureCellColumnVisible(ninth), expected);
    EXPECT_EQ(grid->GetCurrentColumn(), expected);
    // A cell scrolled out on the left becomes the current column.
    grid->InvalidateAll();
    EXPECT_EQ(grid->EnsureCellColumnVisible(grid->GetColumn(1)), 1);
    // A visible cell changes nothing.
    grid->InvalidateAll();
    EXPECT_EQ(grid->EnsureCellColumnVisible(grid->GetColumn(2)), 1);
}

// The ruler adds to the grid's height only when the option is on and the grid is expanded. The
// four combinations are tried, each followed by MoveTo, which places or hides the ruler window.
TEST_F(DetailGridTest, HeightAndColumnRuler)
{
    SetPaper(800, 50);
    QWidget parent;
    auto* ruler = new QWidget(&parent);
    // Hands the window over to the grid, which deletes it together with itself, although it also
    // has a parent widget.
    grid->SetColumnRuler(ruler);
    const int title = grid->GetTitleHeight();
    EXPECT_EQ(title, kDefaultGridTitleHeight);

    designer->SetOptionValue(kxdoShowDetailGridColumnRuler, VARIANT_FALSE);
    for (bool expanded : {true, false}) {
        grid->SetExpanded(expanded);
        EXPECT_EQ(grid->GetHeight(), title);
        grid->MoveTo(40);
        // The parent is never shown, so plain visibility would be false in each case. This asks
        // whether the ruler would be seen if the parent were.
        EXPECT_FALSE(ruler->isVisibleTo(&parent));
    }

    designer->SetOptionValue(kxdoShowDetailGridColumnRuler, VARIANT_TRUE);
    grid->SetExpanded(true);
    EXPECT_EQ(grid->GetHeight(), title + kColumnRulerHeight);
    grid->MoveTo(40);
    EXPECT_EQ(grid->GetTop(), 40);
    // The ruler sits right below the title row, at 40 plus the title height, and is as wide as the
    // page column: 800 - 2 * 50 = 700.
    EXPECT_EQ(ruler->geometry(), QRect(0, 40 + title, 700, kColumnRulerHeight));
    EXPECT_TRUE(ruler->isVisibleTo(&parent));
    grid->SetExpanded(false);
    EXPECT_EQ(grid->GetHeight(), title);
    grid->MoveTo(40);
    EXPECT_FALSE(ruler->isVisibleTo(&parent));

    // The grid owns the window.
    QPointer<QWidget> watch(ruler);
    // The parent widget is still alive here, so a cleared pointer proves that the grid destroyed
    // the window.
    report->DeleteDetailGrid();
    EXPECT_TRUE(watch.isNull());
}

// A new unit changes the numbers but not the size on screen: units are converted while pixels stay
// the same. Each value may be converted once only, however many owners pass the change on.
TEST_F(DetailGridTest, UnitChangeConvertsOnce)
{
    CDSColumn* column = grid->AddColumn(true);
    column->SetWidth(2.54);
    const int32_t pixels = column->GetWidthPixels();
    const double contentHeight = grid->GetContent()->Height().units;
    const double titleHeight = grid->GetTitle()->Height().units;
    grid->SetPageColumnSpacing(1.0);
    CDSColumnTitleCell* group = grid->GetTitle()->AddTitleGroupCell();
    group->SetHeight(1.0);
    const int32_t groupPixels = group->Height().pixels;
    report->SetUnit(kUnitInch);
    // 1 cm becomes about 0.394 inch. A cell reached twice, once through the title and once as a
    // group cell, would end at about 0.155.
    EXPECT_NEAR(group->Height().units, 1.0 / 2.54, 1e-12);
    EXPECT_EQ(group->Height().pixels, groupPixels);
    EXPECT_NEAR(column->GetWidth(), 1.0, 1e-12);
    EXPECT_EQ(column->GetWidthPixels(), pixels);
    EXPECT_NEAR(grid->GetContent()->Height().units, contentHeight / 2.54, 1e-12);
    EXPECT_NEAR(grid->GetTitle()->Height().units, titleHeight / 2.54, 1e-12);
    // The spacing is not among the converted values.
    EXPECT_DOUBLE_EQ(grid->GetPageColumnSpacing(), 1.0);
    report->SetUnit(kUnitCentimetre);
    // Converting back gives the starting width within rounding, so switching units to and fro does
    // not shift a design.
    EXPECT_NEAR(column->GetWidth(), 2.54, 1e-12);
}

TEST_F(DetailGridTest, ExplorerAndObjectList)
{
    grid->AddColumn(true);
    grid->AddColumn(true);
    // Builds a new tree on each call, so the result shows the grid as it is at that moment and
    // nothing is left from an earlier call.
    auto childTexts = [&] {
        QTreeWidget tree;
        auto* root = new QTreeWidgetItem(&tree);
        grid->AddChildrenToExplorer(root);
        QStringList texts;
        for (int i = 0; i < root->childCount(); ++i)
            texts << root->child(i)->text(0);
        EXPECT_TRUE(root->isExpanded());
        EXPECT_EQ(root->child(0)->childCount(), 2); // the columns, without children
        EXPECT_EQ(root->child(0)->child(1)->text(0), QStringLiteral("Column2"));
        return texts;
    };
    const QStringList plain = childTexts();
    ASSERT_EQ(plain.size(), 5);
    // Display names follow this setting, so it is switched back before the texts collected earlier
    // are compared with fresh ones.
    designer->SetAsNativeUI(false);
    EXPECT_EQ(grid->GetColumnFolder()->GetDisplayName(), QStringLiteral("Columns"));
    EXPECT_EQ(grid->GetGroupFolder()->GetDisplayName(), QStringLiteral("Groups"));
    designer->SetAsNativeUI(true);
    EXPECT_EQ(plain[0], QStringLiteral("列集合"));
    EXPECT_EQ(plain[1], grid->GetContent()->GetDisplayName());
    EXPECT_EQ(plain[2], grid->GetTitle()->GetDisplayName());
    EXPECT_EQ(plain[3], QStringLiteral("分组集合"));
    EXPECT_EQ(plain[4], grid->GetRecordset()->GetDisplayName());
    grid->SetIsCrossTab(true);
    const QStringList crossTab = childTexts();
    // The cross-tab is listed only while the flag is set, and it comes last, so the places of the
    // other five do not move.
    ASSERT_EQ(crossTab.size(), 6);
    EXPECT_EQ(crossTab[5], grid->GetCrossTab()->GetDisplayName());

    // Selecting a folder selects the grid.
    grid->GetColumnFolder()->Select(false);
    // A folder is just a node in the tree and not part of the design, so the grid stands in for it
    // in the selection.
    EXPECT_NE(grid->GetSelectionState(), kNotSelected);
}

TEST_F(DetailGridTest, AttachmentRecordsListColumnsThenFields)
{
    grid->AddColumn(true);
    grid->AddColumn(true);
    grid->GetRecordset()->AddField();
    // Starts with four blank entries on purpose: three records afterwards show that the call
    // replaces the content instead of adding to it.
    std::vector<AttachmentRecord> records(4);
    grid->CollectAttachmentRecords(records);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].attacher.kind, PathKind::Column);
    EXPECT_EQ(records[1].attacher, MakePath(PathKind::Column, 1));
    EXPECT_EQ(records[2].attacher.kind, PathKind::Field);
}

// The memento has to be pushed before the change it covers, because it keeps the grid as it is at
// that moment: one column. Undo goes back to that, and Redo returns to the two columns present
// when Undo was called.
TEST_F(DetailGridTest, DeleteAndUndoOfTheGrid)
{
    grid->AddColumn(true);
    auto* undo = designer->GetController()->GetUndoManager();
    undo->Push(std::make_unique<KXUndoRedo::CDetailGridMemento>(grid));
    grid->AddColumn(true);
    undo->Undo();
    // Asked from the report again after each step, so the test does not depend on undo keeping the
    // same grid object.
    auto* restored = dynamic_cast<CDSDetailGrid*>(report->DetailGrid());
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->GetColumnCount(), 1);
    undo->Redo();
    restored = dynamic_cast<CDSDetailGrid*>(report->DetailGrid());
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->GetColumnCount(), 2);

    restored->Delete();
    EXPECT_EQ(report->DetailGrid(), nullptr);
    // With the grid gone, its path can be used to create a new one.
    EXPECT_NE(CreateObjectAtPath(*report, MakePath(PathKind::DetailGrid)), nullptr);
}

} // namespace

namespace {

TEST_F(DetailGridFixture, SerializeTwiceGivesTheSameText)
{
    grid->AddColumn(true);
    grid->AddColumn(true);
    BYTE* first = nullptr;
    LONG firstSize = 0;
    // The call allocates the buffer and the caller frees it with CoTaskMemFree. The byte arrays
    // below copy both buffers, so freeing comes after the comparison.
    ASSERT_TRUE(grid->Serialize(true, &first, &firstSize));
    BYTE* second = nullptr;
    LONG secondSize = 0;
    ASSERT_TRUE(grid->Serialize(true, &second, &secondSize));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(first), firstSize),
              QByteArray(reinterpret_cast<const char*>(second), secondSize));
    CoTaskMemFree(first);
    CoTaskMemFree(second);
}

TEST_F(DetailGridFixture, ReportWalksTheGrid)
{
    grid->AddColumn(true);
    grid->AddColumn(true);
    EXPECT_EQ(report->MakeColumnName(), QStringLiteral("Column3"));
    // Column names are compared without regard to case, so "column1" clashes with Column1.
    EXPECT_FALSE(report->IsColumnNameUnique(QStringLiteral("column1")));
    EXPECT_TRUE(report->IsColumnNameUnique(QStringLiteral("Column3")));
    // Non-free cells hold no place for controls; a free one does.
    EXPECT_FALSE(report->HasControlContainer());
    grid->GetColumn(0)->GetContentCell()->SetFreeCell(true);
    EXPECT_TRUE(report->HasControlContainer());
    // Selecting with the add flag joins the grid to the selection.
    grid->Select(true);
    EXPECT_NE(grid->GetSelectionState(), kNotSelected);
}

} // namespace
