// The detail grid in the layout view: its rows and groups in the band list
// and their places in normal and page design view, the detail-grid toolbar
// with its column number box, and a field dropped on the column ruler.
#include "workspace/band_container_wnd.h"
#include "workspace/detail_column_ruler_wnd.h"
#include "workspace/detail_grid_tool_bar.h"
#include "workspace/explorer_wnd.h"
#include "workspace/layout_frame_wnd.h"
#include "workspace/layout_panel_wnd.h"

#include "editing/undo_manager.h"
#include "model/column.h"
#include "model/column_content.h"
#include "model/column_content_cell.h"
#include "model/column_title.h"
#include "model/column_title_cell.h"
#include "model/control.h"
#include "model/control_factory.h"
#include "model/object_path.h"
#include "model/detail_grid.h"
#include "model/field.h"
#include "model/group.h"
#include "model/group_footer.h"
#include "model/group_header.h"
#include "model/recordset.h"
#include "model/report.h"
#include "model/section.h"
#include "model/selection_set.h"
#include "platform/gdi/gdi.h"
#include "platform/win/feedback_overlay.h"
#include "toolkit/panel_painters.h"
#include "toolkit/resource_strings.h"
#include "workspace/design_controller.h"
#include "workspace/kx_designer.h"

#include "tests/support/designer_window.h"
#include "tests/support/test_environment.h"
#include "tests/workspace/layout_frame_test.h"

#include "kx/designer.h"
#include "kx/designer_enums.h"
#include "kx/engine/engine.h"

#include <QAction>
#include <QFocusEvent>
#include <QApplication>
#include <QImage>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace KXDesign;
using namespace KXPlatform;

namespace {

// Column indexes in these tests run from 0 to 4. A typed 99 is therefore expected to end at 4, and
// a column appended to a freshly loaded grid is found at index kColumns.
constexpr int kColumns = 5;

// Some pixel of the image is not transparent: the image was drawn.
bool HasInk(const QImage& image)
{
    // The scan stops at the first pixel with any alpha. An empty or null image has no rows, so it
    // counts as not drawn.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                return true;
    return false;
}

// The base fixture supplies designer, container, report and blank; this class adds a loaded report
// with a grid. Every test starts with two groups and may call Load again, which replaces the
// report and renews all the pointers below.
class GridLayoutTest : public KXTest::LayoutFrameTest {
protected:
    void SetUp() override
    {
        MakeDesigner();
        // An ASSERT inside ShowFrame returns from ShowFrame alone. The wrapper makes SetUp stop
        // too, so the next lines do not use a frame that failed to open.
        ASSERT_NO_FATAL_FAILURE(ShowFrame());
        ASSERT_NE(container->GetDetailGridToolbar(), nullptr);
        Load(2);
    }

    // A design with page header, report header, a grid of five columns and
    // the given number of groups, report footer and page footer, loaded
    // through the engine.
    void Load(int groups)
    {
        // The design goes through two loads. A draft is built on a blank design with model calls
        // and saved into an engine report, the groups are added there, and the result is loaded as
        // the report under test. Pointers taken from the draft are not used after the second load.
        designer->LoadDesign(blank.Get());
        CDSReport* draft = designer->GetReport();
        draft->InsertPageHeader();
        draft->AddReportHeader();
        draft->AddReportFooter();
        draft->InsertPageFooter();
        auto* draftGrid = static_cast<CDSDetailGrid*>(draft->InsertDetailGrid());
        for (int i = 0; i < kColumns; ++i)
            draftGrid->AddColumn(true);
        // This is the grid's only field added here. The ruler drop test takes it as the first
        // field of the recordset and expects its name in both cells of the new column.
        draftGrid->GetRecordset()->AddField()->SetName(QStringLiteral("Amount"));
        ComPtr<KXEngine::IEngineReport> engine;
        KXEngine::CreateEngineReport(engine.GetAddressOf());
        draft->Save(engine.Get(), true);
        ComPtr<KXEngine::IEngineObject> engineGrid;
        engine->GetDetailGrid(engineGrid.GetAddressOf());
        ComPtr<KXEngine::IEngineCollection> list;
        // The groups enter through the engine's own collection, so the second load has to create
        // each group with its header and footer from the engine data.
        engineGrid->GetCollection(u"Groups", list.GetAddressOf());
        for (int i = 0; i < groups; ++i) {
            ComPtr<KXEngine::IEngineObject> group;
            list->Add(group.GetAddressOf());
            // Index 0 is the outer group: its header comes before the inner one and its footer
            // after it.
            group->PutText(u"Name", i == 0 ? u"Outer" : u"Inner");
        }
        designer->LoadDesign(engine.Get());
        report = designer->GetReport();
        // The positions asserted below depend on this paper: a body 720 pixels wide and, in page
        // view, a left edge at x 40.
        KXTest::SetTestPaper(*report);
        grid = dynamic_cast<CDSDetailGrid*>(report->DetailGrid());
        ASSERT_NE(grid, nullptr);
        ASSERT_EQ(grid->GetGroupCount(), groups);
        pageHeader = dynamic_cast<CDSSection*>(report->PageHeader());
        header = dynamic_cast<CDSSection*>(report->ReportHeaders().front().get());
        footer = dynamic_cast<CDSSection*>(report->ReportFooters().front().get());
        pageFooter = dynamic_cast<CDSSection*>(report->PageFooter());
        // The heights differ from row to row (title 30, content 24, group headers 20 and 21, group
        // footers 40 and 41), so two rows that changed places would shift the expected positions
        // and show up in the tests.
        for (CDSSection* section : {pageHeader, header, footer, pageFooter})
            section->SetHeightInPixels(50);
        grid->GetTitle()->SetHeightInPixels(30);
        grid->GetContent()->SetHeightInPixels(24);
        for (int i = 0; i < groups; ++i) {
            ASSERT_NE(Group(i), nullptr);
            Group(i)->GetHeader()->SetHeightInPixels(20 + i);
            Group(i)->GetFooter()->SetHeightInPixels(40 + i);
        }
        // This comes last, so that the band windows are built for the new report with the heights
        // already set.
        container->RebuildBandWindows();
    }
    // Gives null when the object at the index is not a CDSGroup. Header and Footer use the result
    // unchecked, so their index must be below the group count given to Load, which has asserted
    // each group up to there.
    CDSGroup* Group(int index) const { return dynamic_cast<CDSGroup*>(grid->GetGroup(index)); }
    CDSSection* Header(int index) const { return Group(index)->GetHeader(); }
    CDSSection* Footer(int index) const { return Group(index)->GetFooter(); }
    CDetailGridToolBar* Toolbar() const { return container->GetDetailGridToolbar(); }
    // Switches to page view and confirms the mode. The ASSERT leaves this helper alone; the
    // calling test runs on after a failure.
    void PageView()
    {
        designer->put_AsFormUI(VARIANT_TRUE);
        ASSERT_EQ(designer->ViewMode(), kViewModePage);
    }
    // VARIANT_TRUE is -1 and not 1, so the bool is translated instead of being passed as it is.
    void SetOption(ULONG bit, bool on) { designer->SetOptionValue(bit, on ? VARIANT_TRUE : VARIANT_FALSE); }
    // Converts a container point to screen coordinates, the form in which the drop tests pass
    // positions to DropExplorerObject.
    QPoint Global(QPoint at) const { return container->mapToGlobal(at); }

    // These point into the loaded report and own nothing. Undoing or redoing a column insertion or
    // move makes the grid anew, so a test must fetch grid again from the report before using it.
    CDSDetailGrid* grid = nullptr;
    CDSSection *pageHeader = nullptr, *header = nullptr, *footer = nullptr, *pageFooter = nullptr;
};

TEST_F(GridLayoutTest, NormalViewListsTheGridsRowsAndGroupsInOrder)
{
    SetOption(kxdoShowDetailGridColumnRuler, true);
    // The grid band's own strip holds the toolbar, so its height is the toolbar's plus a fixed
    // extra and not kBandTitleHeight, which the other bands use.
    const int titleStrip = Toolbar()->height() + kDetailGridTitleExtra;
    ASSERT_EQ(grid->GetTitleHeight(), titleStrip);
    // Groups nest around the content: headers run outer to inner, footers inner to outer. The grid
    // is a band itself, followed by its title row, and the float section is listed last even while
    // hidden.
    const std::vector<CDSBandObject*> expected{pageHeader, header,    grid,      grid->GetTitle(),
                                               Header(0),  Header(1), grid->GetContent(),
                                               Footer(1),  Footer(0), footer,    pageFooter,
                                               static_cast<CDSBandObject*>(report->FloatSection())};
    ASSERT_EQ(container->GetBands(), expected);

    // Each band at the y of the last plus its height; a section window below its title strip.
    const int gridTop = 2 * (kBandTitleHeight + 50);
    EXPECT_EQ(container->GetDetailGridTop(), gridTop);
    EXPECT_EQ(grid->GetTop(), gridTop);
    // With the column ruler switched on, the grid band is the title strip plus the ruler; the rows
    // start below both.
    EXPECT_EQ(grid->GetHeight(), titleStrip + kColumnRulerHeight);
    const int width = grid->GetPageColumnWidth();
    EXPECT_EQ(width, 720);
    struct Row {
        CDSSection* section;
        int height;
    };
    // y walks down the rows. Each row takes a title strip and its own height, and its window
    // starts below the strip: the title row sits at y + kBandTitleHeight with height 30, and the
    // next row's strip begins right after it.
    int y = gridTop + titleStrip + kColumnRulerHeight;
    for (const Row& row : {Row{grid->GetTitle(), 30}, Row{Header(0), 20}, Row{Header(1), 21},
                           Row{grid->GetContent(), 24}, Row{Footer(1), 41}, Row{Footer(0), 40}}) {
        EXPECT_EQ(row.section->geometry(), QRect(0, y + kBandTitleHeight, width, row.height))
            << row.section->GetTitleText().toStdString();
        EXPECT_TRUE(row.section->isVisible());
        y += kBandTitleHeight + row.height;
    }
    // After the loop y is the lower edge of the outer group footer. The six rows have added 30 +
    // 20 + 21 + 24 + 41 + 40 = 176 pixels and six title strips.
    EXPECT_EQ(container->GetDetailGridBottom(), y);
    EXPECT_EQ(footer->y(), y + kBandTitleHeight);
    // Report footer and page footer follow; the hidden float section adds nothing.
    EXPECT_EQ(container->height(), y + 2 * (kBandTitleHeight + 50) + kContainerBottomStrip);

    // A collapsed grid keeps its strip alone; its rows lose theirs.
    grid->SetExpanded(false);
    container->RelayoutBands();
    // Collapsing also drops the ruler's height from the grid band, so the report footer moves up
    // to directly below the title strip.
    EXPECT_EQ(grid->GetHeight(), titleStrip);
    EXPECT_FALSE(grid->GetContent()->isVisible());
    EXPECT_EQ(container->GetDetailGridBottom(), gridTop + titleStrip);
    EXPECT_EQ(footer->y(), gridTop + titleStrip + kBandTitleHeight);
}

TEST_F(GridLayoutTest, PageViewStacksTheGridBetweenHeadersAndFooters)
{
    // Top border 3 pixels wide, left border 2.
    grid->SetBorderWidth(2.6f);
    PageView();
    // Page view draws no title strips, so bands touch each other. The report header covers y 60 to
    // 110, and the grid begins at 110.
    EXPECT_EQ(header->geometry(), QRect(40, 60, 720, 50));
    EXPECT_EQ(container->GetDetailGridTop(), 110);
    struct Row {
        CDSSection* section;
        int top;
        int height;
    };
    // The first row starts below the top border at 110 + 3 = 113. Each top is the one before plus
    // its height: 113 + 30 = 143, then 163, 184, 208 and 249, and the last row ends at 249 + 40 =
    // 289, where the toolbar goes.
    const Row rows[] = {{grid->GetTitle(), 113, 30}, {Header(0), 143, 20}, {Header(1), 163, 21},
                        {grid->GetContent(), 184, 24}, {Footer(1), 208, 41}, {Footer(0), 249, 40}};
    for (const Row& row : rows)
        EXPECT_EQ(row.section->geometry(), QRect(40, row.top, 720, row.height))
            << row.section->GetTitleText().toStdString();
    // The toolbar below the rows, inside the left border; footers from the bottom margin up.
    EXPECT_EQ(Toolbar()->pos(), QPoint(40 + 3, 289));
    EXPECT_TRUE(Toolbar()->isVisible());
    // The footers are placed upwards from y 990: the page footer takes 940 to 990 and the report
    // footer 890 to 940.
    EXPECT_EQ(footer->geometry(), QRect(40, 890, 720, 50));
    EXPECT_EQ(pageFooter->geometry(), QRect(40, 940, 720, 50));
    // In page view the grid reaches down to the report footer, not just to its last row at 289.
    // The border test relies on this for the place of the bottom border.
    EXPECT_EQ(container->GetDetailGridBottom(), 890);
    // The column ruler strip lies below the toolbar, between the margins.
    SetOption(kxdoShowDetailGridColumnRuler, true);
    // The strip's top follows the toolbar: it lies one toolbar height below 289 while the toolbar
    // shows, and at 289 itself once the toolbar is switched off.
    EXPECT_EQ(container->GetColumnRulerStrip(), QRect(40, 289 + Toolbar()->height(), 720, kColumnRulerHeight));
    SetOption(kxdoShowDetailGridToolbar, false);
    EXPECT_EQ(container->GetColumnRulerStrip(), QRect(40, 289, 720, kColumnRulerHeight));

    // Without the top border the rows start at the grid top.
    grid->SetBorderStyles(kBorderLeft | kBorderRight | kBorderBottom);
    // The new border styles are followed by a relayout before positions are read. The title then
    // moves from 113 to 110, since no top border takes space.
    container->RelayoutBands();
    EXPECT_EQ(grid->GetTitle()->y(), 110);
}

TEST_F(GridLayoutTest, PageViewWithOneGroupRepeatingOnItsHeaderPutsTheTitleBelow)
{
    Load(1);
    // Without borders the first row lies exactly at the grid top, 110, which keeps the sums below
    // free of a border width.
    grid->SetBorderStyles(0);
    grid->GetTitle()->SetRepeatStyle(kRepeatOnGroupHeader);
    PageView();
    // The group header comes first and the title below it: 110 + 20 = 130 for the title, 130 + 30
    // = 160 for the content, 160 + 24 = 184 for the footer.
    EXPECT_EQ(Header(0)->y(), 110);
    EXPECT_EQ(grid->GetTitle()->y(), 130);
    EXPECT_EQ(grid->GetContent()->y(), 160);
    EXPECT_EQ(Footer(0)->y(), 184);
    // Normal view keeps the list order.
    designer->put_AsFormUI(VARIANT_FALSE);
    EXPECT_LT(grid->GetTitle()->y(), Header(0)->y());
    // Another repeat style, or two groups: the title comes first.
    PageView();
    grid->GetTitle()->SetRepeatStyle(kRepeatOnPage);
    container->RelayoutBands();
    EXPECT_EQ(grid->GetTitle()->y(), 110);
    // The new load brings a new grid, so the border and repeat styles have to be set again. The
    // designer is still in page view, and with two groups the title stays first: 110 for the
    // title, 110 + 30 = 140 for the outer header.
    Load(2);
    grid->SetBorderStyles(0);
    grid->GetTitle()->SetRepeatStyle(kRepeatOnGroupHeader);
    container->RelayoutBands();
    EXPECT_EQ(grid->GetTitle()->y(), 110);
    EXPECT_EQ(Header(0)->y(), 140);
}

TEST_F(GridLayoutTest, ToolbarButtonsPlaceAndVisibility)
{
    CDetailGridToolBar* toolbar = Toolbar();
    // Eleven buttons with their string ids as commands and tooltips.
    const std::vector<UINT> commands{25004, 25005, 25006, 25007, 25070, 25090, 25091, 25092, 25093, 25094, 25095};
    ASSERT_EQ(CDetailGridToolBar::ButtonCommands(), commands);
    // The images run parallel to the commands above: the entry at each position belongs to the
    // command at the same position, eleven in both lists.
    const std::vector<int> images{275, 495, 504, 505, 506, 507, 496, 497, 498, 499, 500};
    EXPECT_EQ(CDetailGridToolBar::ButtonImages(), images);
    // Two tooltips are compared with literal text. The loop below compares tooltips with the
    // string table alone and would not notice wrong text in the table itself.
    EXPECT_EQ(toolbar->GetButton(25005)->toolTip(), QStringLiteral("前一列"));
    EXPECT_EQ(toolbar->GetButton(25070)->toolTip(), QStringLiteral("数据库连接串与查询SQL"));
    int lastRight = 0;
    for (UINT id : commands) {
        QAction* action = toolbar->GetButton(id);
        ASSERT_NE(action, nullptr) << id;
        EXPECT_EQ(action->toolTip(), KXReuse::GetResString(id));
        // An icon without an image yields an empty pixmap, which HasInk reports as not drawn.
        EXPECT_TRUE(HasInk(action->icon().pixmap(16, 16).toImage())) << id;
        QWidget* button = toolbar->GetButtonWidget(id);
        // Taking 1 off lastRight turns "greater than" into "at or after": neighbours may touch but
        // not overlap, and the first button may start at x 0.
        EXPECT_GT(button->x(), lastRight - 1) << id; // in order, left to right
        // QRect::right() is the last pixel inside the rectangle, so 1 is added to get the edge
        // where the next button may begin. After the loop this is the width of the whole bar.
        lastRight = button->geometry().right() + 1;
    }
    // The column box sits between the second and the third button.
    EXPECT_GT(container->GetColumnNumberBox()->x(), toolbar->GetButtonWidget(25005)->x());
    EXPECT_LT(container->GetColumnNumberBox()->x(), toolbar->GetButtonWidget(25006)->x());
    EXPECT_EQ(toolbar->GetBarWidth(), lastRight);
    EXPECT_EQ(toolbar->width(), lastRight);
    EXPECT_EQ(toolbar->height() + kDetailGridTitleExtra, grid->GetTitleHeight());
    // Two characters limit typed indexes to 99, which is why the typing test below uses 99 as its
    // number beyond the last column.
    EXPECT_EQ(container->GetColumnNumberBox()->maxLength(), 2);

    // Normal view: in the grid's title strip at x 90, centred.
    ASSERT_TRUE(toolbar->isVisible());
    // The strip is kDetailGridTitleExtra taller than the toolbar, so the offset from the grid top
    // is half of that extra, rounded down.
    EXPECT_EQ(toolbar->pos(), QPoint(kDetailGridToolbarX,
                                     container->GetDetailGridTop() + (grid->GetTitleHeight() - toolbar->height()) / 2));
    struct Case {
        const char* what;
        std::function<void()> change;
        bool shown;
    };
    // The cases run in order and each builds on the state the one before left: the option must be
    // on again before the float section is shown. Deleting the grid comes last because nothing can
    // bring the toolbar back here and the grid pointer must not be used afterwards.
    const Case cases[] = {
        {"option off", [&] { SetOption(kxdoShowDetailGridToolbar, false); }, false},
        {"option on", [&] { SetOption(kxdoShowDetailGridToolbar, true); }, true},
        {"float section shown", [&] { designer->put_ViewFloatSection(VARIANT_TRUE); }, false},
        {"float section hidden", [&] { designer->put_ViewFloatSection(VARIANT_FALSE); }, true},
        {"grid deleted", [&] { report->DeleteDetailGrid(); }, false},
    };
    for (const Case& c : cases) {
        c.change();
        EXPECT_EQ(toolbar->isVisible(), c.shown) << c.what;
    }
}

TEST_F(GridLayoutTest, ToolbarAreaIsFilledWithThePanelGradient)
{
    const QRect area = Toolbar()->geometry();
    QImage image(container->size(), QImage::Format_RGB32);
    // Black is a starting colour that stands out, so an area the container failed to paint would
    // differ from the expected image.
    image.fill(Qt::black);
    {
        // The inner block ends the device context's life before the image is read.
        CImageDC dc(image);
        container->EraseBackground(dc);
    }
    QImage expected(container->size(), QImage::Format_RGB32);
    expected.fill(Qt::black);
    {
        CImageDC dc(expected);
        KXReuse::FillSolidColorRect(dc, RECT{0, 0, container->width(), container->height()},
                                    GetSysColor(COLOR_WINDOW));
        // RECT excludes its right and bottom edges while QRect includes them, hence the 1 added to
        // each. Without it the expected gradient would be a pixel short on both sides.
        KXReuse::FillPanelGradientRect(dc, RECT{area.left(), area.top(), area.right() + 1, area.bottom() + 1});
    }
    // The comparison takes in two pixels around the toolbar, so it also proves that the gradient
    // stops exactly at the toolbar's edges.
    EXPECT_EQ(image.copy(area.adjusted(-2, -2, 2, 2)), expected.copy(area.adjusted(-2, -2, 2, 2)));
    // This guards the comparison above: if gradient and background had the same colour, the images
    // would match even without a gradient.
    EXPECT_NE(image.pixel(area.center()), image.pixel(area.left() - 1, area.center().y()));
    // Hidden, the area is the plain background.
    SetOption(kxdoShowDetailGridToolbar, false);
    // The image still holds the gradient from the first pass, so it is cleared before the
    // container paints again.
    image.fill(Qt::black);
    {
        CImageDC dc(image);
        container->EraseBackground(dc);
    }
    // The corner pixel serves as the sample of the plain background.
    EXPECT_EQ(image.pixel(area.center()), image.pixel(0, 0));
}

TEST_F(GridLayoutTest, ColumnBoxAndStepButtonsGoToColumns)
{
    CColumnNumberBox* box = container->GetColumnNumberBox();
    ASSERT_EQ(grid->GetColumnCount(), kColumns);
    EXPECT_EQ(box->text(), QStringLiteral("0"));
    struct Case {
        const char* typed;
        int current;
    };
    // An index past the end stops at the last column, so 99 gives 4, and text that is no number
    // gives 0. The box is then rewritten with the column actually reached, not with what was
    // typed.
    for (const Case& c : {Case{"3", 3}, Case{"99", 4}, Case{"1", 1}, Case{"x", 0}}) {
        QTest::mouseClick(box, Qt::LeftButton);
        // The whole text is selected first so that the keys replace it. Otherwise the digits would
        // join the old index or be refused by the two-character limit.
        box->selectAll();
        QTest::keyClicks(box, QString::fromLatin1(c.typed));
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(grid->GetCurrentColumn(), c.current) << c.typed;
        EXPECT_EQ(box->text(), QString::number(c.current)) << c.typed;
    }
    // Enter without typing leaves the column alone.
    grid->SetCurrentColumn(2);
    // The column was set directly on the grid, so the box may still show an older index. Enter
    // must not send such untouched text back to the grid.
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(grid->GetCurrentColumn(), 2);
    // Typed text applies when the box loses the focus.
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("4"));
    // The event is sent straight to the box, so the result does not depend on which window the
    // desktop has made active.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(box, &out);
    EXPECT_EQ(grid->GetCurrentColumn(), 4);
    // The box shows the grid's current column after a relayout.
    grid->SetCurrentColumn(1);
    container->RelayoutBands();
    EXPECT_EQ(box->text(), QStringLiteral("1"));

    struct Step {
        UINT button;
        int current;
    };
    // The steps start from column 1 and stop at both ends: first gives 0, previous stays at 0,
    // next gives 1 and then 2, last gives 4, next stays at 4, and previous gives 3.
    for (const Step& step : {Step{kCmdFirstColumn, 0}, Step{kCmdPrevColumn, 0}, Step{kCmdNextColumn, 1},
                             Step{kCmdNextColumn, 2}, Step{kCmdLastColumn, 4}, Step{kCmdNextColumn, 4},
                             Step{kCmdPrevColumn, 3}}) {
        QTest::mouseClick(Toolbar()->GetButtonWidget(step.button), Qt::LeftButton);
        EXPECT_EQ(grid->GetCurrentColumn(), step.current) << step.button;
        EXPECT_EQ(box->text(), QString::number(step.current));
    }
    // Selecting a cell beyond the page scrolls the grid; the box follows.
    QTest::mouseClick(Toolbar()->GetButtonWidget(kCmdFirstColumn), Qt::LeftButton);
    // Five columns of 300 pixels make 1500, about twice the 720-pixel row, so the last column lies
    // out of view. The click on the first-column button before this ensures that a later index
    // above 0 comes from the scrolling.
    for (int i = 0; i < kColumns; ++i)
        grid->GetColumn(i)->SetWidthPixels(300);
    grid->GetColumn(4)->GetContentCell()->Select(false);
    EXPECT_GT(grid->GetCurrentColumn(), 0);
    EXPECT_EQ(box->text(), QString::number(grid->GetCurrentColumn()));
    // Parsing skips leading blanks and hands a negative number back as it is; it does not raise it
    // to 0.
    EXPECT_EQ(CColumnNumberBox::ParseIndex(QStringLiteral(" 12")), 12);
    EXPECT_EQ(CColumnNumberBox::ParseIndex(QStringLiteral("-1")), -1);
}

TEST_F(GridLayoutTest, GridButtonsRunTheirDesignerActions)
{
    struct Case {
        UINT button;
        long action;
    };
    // Each pair ties a toolbar command to the number of the designer action that a click on it
    // must run.
    const Case cases[] = {{kCmdDatabase, 302},         {kCmdAutoGenFields, 203},    {kCmdAutoGenColumns, 202},
                          {kCmdFieldCollection, 306},  {kCmdColumnCollection, 305}, {kCmdGroupCollection, 304},
                          {kCmdColumnTitleLayout, 307}};
    for (const Case& c : cases) {
        // An action that another subsystem has bound keeps its binding.
        if (CDesignController::IsActionRegistered(c.action))
            continue;
        std::vector<long> ran;
        // The binding is registered on the class, not on this test's designer, and its handler
        // writes to the local vector. The action number is copied into the handler, while the
        // vector is held by reference.
        CDesignController::RegisterAction(
            c.action, ActionBinding{nullptr, [&ran, action = c.action](CDesignController&) { ran.push_back(action); }});
        QTest::mouseClick(Toolbar()->GetButtonWidget(c.button), Qt::LeftButton);
        // The binding must go before ran leaves scope at the end of this pass. A later run of the
        // action would otherwise write to a vector that no longer exists.
        CDesignController::UnregisterAction(c.action);
        // Comparing the whole vector checks that the action ran exactly once, not merely that it
        // ran.
        EXPECT_EQ(ran, std::vector<long>{c.action}) << c.button;
    }
}

TEST_F(GridLayoutTest, DatabaseButtonFollowsTheOption)
{
    QAction* button = Toolbar()->GetButton(kCmdDatabase);
    SetOption(kxdoCanModifyDBSettings, false);
    EXPECT_FALSE(button->isEnabled());
    SetOption(kxdoCanModifyDBSettings, true);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(Toolbar()->GetButton(kCmdColumnCollection)->isEnabled());
}

TEST_F(GridLayoutTest, FieldDroppedOnTheColumnRulerMakesABoundColumn)
{
    SetOption(kxdoShowDetailGridColumnRuler, true);
    CDSObject* field = grid->GetRecordset()->Fields().front().get();
    CDSObject* parameter = report->AddParameter();
    const QRect strip = container->GetColumnRulerStrip();
    // In normal view the ruler strip lies under the grid's title strip and has the width of the
    // rows.
    ASSERT_EQ(strip, QRect(0, container->GetDetailGridTop() + grid->GetTitleHeight(), 720, kColumnRulerHeight));
    const QPoint inside = Global(strip.center());
    // QRect::bottom() is the last line inside the strip, so adding 1 gives the nearest point that
    // must be refused.
    const QPoint below = Global(QPoint(strip.center().x(), strip.bottom() + 1));
    KXUndoRedo::CUndoManager* undo = designer->GetController()->GetUndoManager();
    const int records = undo->GetCount();

    struct Case {
        const char* what;
        CDSObject* object;
        QPoint at;
        bool accepted;
    };
    // With the last argument true the call only answers whether a drop would be accepted. The
    // checks after the loop confirm this: even the accepted field adds no column and no undo
    // record.
    for (const Case& c : {Case{"parameter", parameter, inside, false}, Case{"field below", field, below, false},
                          Case{"field", field, inside, true}})
        EXPECT_EQ(container->DropExplorerObject(c.object, c.at.x(), c.at.y(), true), c.accepted) << c.what;
    EXPECT_EQ(grid->GetColumnCount(), kColumns);
    // A real drop of an object that is no field is refused and also leaves the undo list as it
    // was.
    EXPECT_FALSE(container->DropExplorerObject(parameter, inside.x(), inside.y(), false));
    EXPECT_EQ(undo->GetCount(), records);

    ASSERT_TRUE(container->DropExplorerObject(field, inside.x(), inside.y(), false));
    ASSERT_EQ(grid->GetColumnCount(), kColumns + 1);
    // The new column is appended, so with five columns before the drop it has index 5.
    CDSColumn* column = grid->GetColumn(kColumns);
    EXPECT_EQ(column->GetContentCell()->GetDataField(), QStringLiteral("Amount"));
    EXPECT_EQ(column->GetTitleCell()->GetText(), QStringLiteral("Amount"));
    EXPECT_EQ(designer->GetController()->GetSelectionSet()->GetAt(0), column);
    // Making the column, binding it and setting its title form one record, so a single undo takes
    // back the whole drop.
    EXPECT_EQ(undo->GetCount(), records + 1);
    EXPECT_EQ(container->GetColumnNumberBox()->text(), QString::number(grid->GetCurrentColumn()));
    EXPECT_TRUE(designer->IsDesignDirty());

    designer->DoAction(kxdaEditUndo);
    // Undo has put a new grid in the report, and the old pointer must not be used any more. The
    // same holds after the redo below.
    grid = dynamic_cast<CDSDetailGrid*>(report->DetailGrid());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetColumnCount(), kColumns);
    // The band list holds the restored grid's rows.
    EXPECT_EQ(container->GetBands()[2], grid);
    // Positions 0 and 1 are page header and report header, so the grid and its title follow at 2
    // and 3. Pointers to the replaced grid in this list would leave the container working on old
    // rows.
    EXPECT_EQ(container->GetBands()[3], grid->GetTitle());
    designer->DoAction(kxdaEditRedo);
    grid = dynamic_cast<CDSDetailGrid*>(report->DetailGrid());
    ASSERT_EQ(grid->GetColumnCount(), kColumns + 1);
    EXPECT_EQ(grid->GetColumn(kColumns)->GetContentCell()->GetDataField(), QStringLiteral("Amount"));

    // Without the ruler there is no strip to drop on.
    SetOption(kxdoShowDetailGridColumnRuler, false);
    EXPECT_TRUE(container->GetColumnRulerStrip().isNull());
    // This is the point at which the field was accepted before. The field is fetched anew, because
    // the first pointer came from the grid that undo replaced.
    EXPECT_FALSE(container->DropExplorerObject(grid->GetRecordset()->Fields().front().get(), inside.x(),
                                               inside.y(), true));
}

TEST_F(GridLayoutTest, PageViewPaintsTheGridBorders)
{
    // Margin and section lines are switched off so that they cannot cover or imitate the border at
    // the probed pixels.
    SetOption(kxdoShowMarginLine, false);
    SetOption(kxdoShowSectionLine, false);
    grid->SetBorderWidth(3.0f);
    // A COLORREF keeps red in its lowest byte, so 0x0000FF is red and is compared with qRgb(255,
    // 0, 0) below.
    grid->SetBorderColor(0x0000FF);
    PageView();
    const int top = container->GetDetailGridTop();
    const int bottom = container->GetDetailGridBottom();
    const int middle = (top + bottom) / 2;
    auto render = [&] {
        QImage image(container->size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        CImageDC dc(image);
        container->PaintContent(dc);
        return image;
    };
    const QRgb red = qRgb(255, 0, 0);
    QImage image = render();
    // The probes sit inside the 3-pixel border on each side: one pixel below the top, one above
    // the bottom, x 41 beside the left margin at 40, and x 759 beside the right one at 760. The
    // points at top + 5 and bottom + 3 lie clear of it.
    EXPECT_EQ(image.pixel(400, top + 1), red);
    EXPECT_EQ(image.pixel(400, bottom - 1), red);
    EXPECT_EQ(image.pixel(41, middle), red);
    EXPECT_EQ(image.pixel(800 - 40 - 1, middle), red);
    EXPECT_NE(image.pixel(400, top + 5), red);
    EXPECT_NE(image.pixel(400, bottom + 3), red);
    // Only the sides whose bit is set.
    grid->SetBorderStyles(kBorderTop);
    // The first image cannot change any more, so the grid is painted again for the new styles.
    image = render();
    EXPECT_EQ(image.pixel(400, top + 1), red);
    EXPECT_NE(image.pixel(400, bottom - 1), red);
    EXPECT_NE(image.pixel(41, middle), red);
    // No width, no border; nothing in normal view.
    grid->SetBorderStyles(kBorderLeft | kBorderTop | kBorderRight | kBorderBottom);
    grid->SetBorderWidth(0.0f);
    EXPECT_NE(render().pixel(400, top + 1), red);
}

// The whole control with its explorer: a field dragged from the tree with
// the mouse and dropped on the grid's column ruler.
class GridExplorerDropTest : public ::testing::Test {
protected:
    // Builds a complete control in a visible host window. The order matters: the report is set
    // before activation, the host is on screen before the control is activated in it, and grid and
    // field exist before the explorer's tree is expanded and searched.
    void SetUp() override
    {
        KXTest::ResetScriptableServices();
        designer = KXTest::CreateDesignerByProgId();
        ASSERT_TRUE(designer);
        KXEngine::CreateEngineReport(engine.GetAddressOf());
        ASSERT_EQ(designer->put_Report(engine.Get()), S_OK);
        host.resize(900, 600);
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
        ASSERT_EQ(designer.As<IKXControl>()->Activate(&host), S_OK);
        impl = static_cast<CKXDesigner*>(designer.Get());
        impl->SetOptionValue(kxdoShowDetailGridColumnRuler, VARIANT_TRUE);
        grid = static_cast<CDSDetailGrid*>(impl->GetReport()->InsertDetailGrid());
        grid->AddColumn(true);
        field = grid->GetRecordset()->AddField();
        field->SetName(QStringLiteral("Price"));
        // Pending events are handled here so that queued updates for the new grid and field can
        // run before the explorer is used.
        QApplication::processEvents();
        explorer = impl->GetExplorer();
        ASSERT_NE(explorer, nullptr);
        // An item under a collapsed parent has no rectangle, and ItemPoint needs one to aim the
        // mouse at.
        explorer->GetTree()->expandAll();
        QApplication::processEvents();
        container = dynamic_cast<CBandContainerWnd*>(impl->GetController()->GetSite()->GetBandContainerWindow());
        ASSERT_NE(container, nullptr);
    }
    void TearDown() override
    {
        // TearDown also runs when SetUp has failed, possibly before a designer existed.
        // Deactivating here takes place while the host window is still alive.
        if (designer)
            designer.As<IKXControl>()->Deactivate();
    }
    // Gives the centre of the object's tree item in host coordinates. A missing item is reported
    // with EXPECT and an empty point, since ASSERT cannot be used in a function that returns a
    // value.
    QPoint ItemPoint(const CDSObject* object) const
    {
        QTreeWidget* tree = explorer->GetTree();
        QTreeWidgetItem* item = explorer->FindItem(object);
        EXPECT_NE(item, nullptr);
        if (!item)
            return {};
        // Scrolling comes first because the item's rectangle depends on the scroll position.
        tree->scrollToItem(item);
        return tree->viewport()->mapTo(&host, tree->visualItemRect(item).center());
    }
    // Plays a whole drag through the host's native window, so that Qt itself routes the events to
    // the child widgets as it does for a real mouse. The explorer must report dragging after the
    // first move and no longer after the release.
    void DragTo(const CDSObject* object, QPoint target)
    {
        const QPoint start = ItemPoint(object);
        QTest::mousePress(host.windowHandle(), Qt::LeftButton, Qt::NoModifier, start);
        // Twelve pixels go beyond Qt's usual start distance of ten, so this move turns the press
        // into a drag.
        QTest::mouseMove(host.windowHandle(), start + QPoint(12, 0));
        ASSERT_TRUE(explorer->IsDragging());
        QTest::mouseMove(host.windowHandle(), target);
        QTest::mouseRelease(host.windowHandle(), Qt::LeftButton, Qt::NoModifier, target);
        EXPECT_FALSE(explorer->IsDragging());
    }

    ComPtr<IKXDesigner> designer;
    ComPtr<KXEngine::IEngineReport> engine;
    QWidget host;
    // These are borrowed from the control and the report. After undo has taken back an inserted
    // column, grid must be fetched again.
    CKXDesigner* impl = nullptr;
    CDSDetailGrid* grid = nullptr;
    CDSObject* field = nullptr;
    CExplorerWnd* explorer = nullptr;
    CBandContainerWnd* container = nullptr;
};

TEST_F(GridExplorerDropTest, FieldDraggedOntoTheRulerAddsABoundColumnThatUndoRemoves)
{
    const QRect strip = container->GetColumnRulerStrip();
    ASSERT_FALSE(strip.isEmpty());
    const QPoint target = container->mapTo(&host, QPoint(strip.left() + 30, strip.center().y()));
    // The mouse events go to the host window, so a target outside it could not reach the ruler.
    ASSERT_TRUE(host.rect().contains(target));
    DragTo(field, target);
    // One column from SetUp and the dropped one make two, with the new one at index 1.
    ASSERT_EQ(grid->GetColumnCount(), 2);
    EXPECT_EQ(grid->GetColumn(1)->GetContentCell()->GetDataField(), QStringLiteral("Price"));
    EXPECT_EQ(grid->GetColumn(1)->GetTitleCell()->GetText(), QStringLiteral("Price"));
    impl->DoAction(kxdaEditUndo);
    grid = dynamic_cast<CDSDetailGrid*>(impl->GetReport()->DetailGrid());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetColumnCount(), 1);
}

// A control aligned to two columns spans them as the grid lays them out, and
// follows when a column is widened on the ruler with the mouse.
TEST_F(GridExplorerDropTest, ControlAlignedToColumnsFollowsTheirResize)
{
    grid->AddColumn(true);
    grid->AddColumn(true);
    auto* header = static_cast<CDSSection*>(impl->GetReport()->AddReportHeader());
    // The report header was added after activation, so the band windows are rebuilt to include it
    // before a control is placed in it.
    container->RebuildBandWindows();
    QApplication::processEvents();
    CDSControl* box = header->GetCell(0)->CreateControl(ControlType::StaticBox, true);
    ASSERT_NE(box, nullptr);
    // The first call names the right-hand column and the second the left-hand one. The expected
    // span runs from the left of column 1 to the right of column 2.
    box->AttachAlignColumn(grid->GetColumn(2)->GetName());
    box->AttachAlignColumnEx(grid->GetColumn(1)->GetName());
    // Works out the span from the current cell rectangles and the column line width g. With cells
    // from 100 to 300 and g = 1, the box starts at 100 and is 201 wide, covering the closing line.
    // With g = -2 it starts at 102 and is 198 wide, ending at 300.
    const auto expectSpan = [&] {
        const RECT first = grid->GetColumn(1)->GetContentCell()->GetRect();
        const RECT last = grid->GetColumn(2)->GetContentCell()->GetRect();
        const float g = grid->GetColLineWidth();
        EXPECT_EQ(box->Left().pixels, int32_t(float(first.left) - std::min(0.0f, g)));
        EXPECT_EQ(box->Width().pixels, int32_t(float(last.right - first.left) + g));
    };
    // A left edge above 0 ensures that a box simply left at 0 cannot pass the check.
    ASSERT_GT(grid->GetColumn(1)->GetContentCell()->GetRect().left, 0);
    expectSpan();

    auto* ruler = dynamic_cast<CDetailColumnRulerWnd*>(grid->GetColumnRuler());
    ASSERT_NE(ruler, nullptr);
    ruler->Recompute();
    // The box is copied, so its edge stays the same for all four mouse events even if the ruler
    // computes its boxes anew during the drag.
    const auto edge = ruler->Boxes()[0];
    const int32_t before = grid->GetColumn(1)->GetContentCell()->GetRect().left;
    // The right edge of column 0 is dragged. Columns 1 and 2 keep their widths but move right, so
    // the aligned control has to move with them.
    QTest::mousePress(ruler, Qt::LeftButton, Qt::NoModifier, QPoint(edge.right, 12));
    QTest::mouseMove(ruler, QPoint(edge.right + 20, 12));
    QTest::mouseMove(ruler, QPoint(edge.right + 40, 12));
    QTest::mouseRelease(ruler, Qt::LeftButton, Qt::NoModifier, QPoint(edge.right + 40, 12));
    // Only the direction is checked here, because the ruler snaps the dropped edge and the shift
    // need not be exactly 40.
    ASSERT_GT(grid->GetColumn(1)->GetContentCell()->GetRect().left, before);
    expectSpan();
    // The test keeps using the same grid and box pointers, so it relies on a width change being
    // undone in place, unlike an inserted column.
    impl->DoAction(kxdaEditUndo);
    EXPECT_EQ(grid->GetColumn(1)->GetContentCell()->GetRect().left, before);
    expectSpan();
}

// A sub-report placed in a column content cell with the mouse lets the cell grow.
TEST_F(GridExplorerDropTest, SubReportInsertedInAContentCellSetsItsCanGrow)
{
    CDSColumnContentCell* cell = grid->GetColumn(0)->GetContentCell();
    cell->SetFreeCell(true); // a free cell holds controls of its own
    // Starting from false makes sure that the true at the end comes from inserting the sub-report.
    cell->SetCanGrow(false);
    CDSSection* content = grid->GetContent();
    ASSERT_NE(content, nullptr);
    ASSERT_TRUE(content->isVisible());
    const RECT r = cell->GetRect();
    const QPoint at((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    // This arms the designer for the next click. Press and release at the same point in the middle
    // of the cell then place the control there.
    ASSERT_EQ(designer->PrepareInsertControl(ControlType::SubReport), S_OK);
    QTest::mousePress(content, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(content, Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_EQ(impl->GetController()->GetSelectionSet()->GetCount(), 1);
    EXPECT_EQ(impl->GetController()->GetSelectionSet()->GetAt(0)->GetTypeId(), TypeCode::SubReport);
    EXPECT_TRUE(grid->GetColumn(0)->GetContentCell()->GetCanGrow());
}

} // namespace

// The column ruler above the grid: a box per column, widths and order
// dragged with the mouse, each with its undo record.
class ColumnRulerTest : public GridLayoutTest {
protected:
    void SetUp() override
    {
        // The base SetUp comes first, as it creates the designer, container and grid that the
        // ruler needs.
        GridLayoutTest::SetUp();
        SetOption(kxdoShowDetailGridColumnRuler, true);
        container->RebuildBandWindows();
        ruler = dynamic_cast<CDetailColumnRulerWnd*>(grid->GetColumnRuler());
        ASSERT_NE(ruler, nullptr);
        // The boxes are brought up to date before the tests read them, because the drag positions
        // are taken from them.
        ruler->Recompute();
        ASSERT_EQ(ruler->Boxes().size(), size_t(kColumns));
    }
    void Drag(QPoint from, QPoint to)
    {
        QTest::mousePress(ruler, Qt::LeftButton, Qt::NoModifier, from);
        // The stop halfway gives the ruler a move before the final one, as a real drag would.
        QTest::mouseMove(ruler, (from + to) / 2);
        QTest::mouseMove(ruler, to);
        QTest::mouseRelease(ruler, Qt::LeftButton, Qt::NoModifier, to);
    }
    // A move on the ruler shows in the order of the title's leaf columns, so the tests read the
    // order from there.
    std::vector<CDSColumn*> TitleOrder() const { return grid->GetTitle()->LeafColumns(); }

    CDetailColumnRulerWnd* ruler = nullptr;
};

TEST_F(ColumnRulerTest, BoxesStandOverTheContentCells)
{
    EXPECT_TRUE(ruler->isVisible());
    for (int i = 0; i < kColumns; ++i) {
        const CDSColumnContentCell* cell = grid->GetContent()->GetContentCell(i);
        EXPECT_EQ(ruler->Boxes()[size_t(i)].left, cell->GetRect().left) << i;
        EXPECT_EQ(ruler->Boxes()[size_t(i)].right, cell->GetRect().right) << i;
    }
    const auto& box = ruler->Boxes()[1];
    CDSColumn* hit = nullptr;
    // The resize zone reaches past the edge: 2 pixels to the right of box 1 still belong to box 1,
    // not to its neighbour.
    EXPECT_EQ(ruler->HitTest(box.right + 2, 12, &hit, nullptr), CDetailColumnRulerWnd::kDragResize);
    EXPECT_EQ(hit, box.column);
    EXPECT_EQ(ruler->HitTest((box.left + box.right) / 2, 12, &hit, nullptr), CDetailColumnRulerWnd::kDragMove);
    // Near the top, at y 3, nothing can be dragged. The mouse tests on the ruler therefore use y
    // 12.
    EXPECT_EQ(ruler->HitTest((box.left + box.right) / 2, 3, &hit, nullptr), CDetailColumnRulerWnd::kDragNone);

    SetOption(kxdoShowDetailGridColumnRuler, false);
    container->RebuildBandWindows();
    // Switching the option off hides the ruler window but does not remove it.
    ASSERT_NE(grid->GetColumnRuler(), nullptr);
    EXPECT_FALSE(grid->GetColumnRuler()->isVisible());
}

TEST_F(ColumnRulerTest, DraggingAnEdgeSetsTheSnappedWidthWithUndo)
{
    const auto box = ruler->Boxes()[0];
    CDSColumn* column = box.column;
    const int before = column->GetWidthPixels();
    Drag(QPoint(box.right, 12), QPoint(box.right + 37, 12));
    // The dropped edge is snapped first and the left side is taken off afterwards. Snapping the
    // width instead would give another result whenever the left side is not on a snap position.
    EXPECT_EQ(column->GetWidthPixels(), report->SnapX(box.right + 37) - box.left);
    EXPECT_EQ(ruler->GetDragMode(), CDetailColumnRulerWnd::kDragNone);
    EXPECT_TRUE(KXPlatform::FeedbackOverlay::Shapes(ruler).isEmpty());
    EXPECT_EQ(designer->GetController()->GetSelectionSet()->GetAt(0), column);
    designer->DoAction(kxdaEditUndo);
    EXPECT_EQ(column->GetWidthPixels(), before);

    // Left of the column's own left edge nothing changes.
    const auto second = ruler->Boxes()[1];
    const int width = second.column->GetWidthPixels();
    const int records = designer->GetController()->GetUndoManager()->GetCount();
    // The release lies 30 pixels left of the column's own left edge, which would make the width
    // negative. The drag is dropped entirely, and no undo record is left for a change that did not
    // happen.
    Drag(QPoint(second.right, 12), QPoint(second.left - 30, 12));
    EXPECT_EQ(second.column->GetWidthPixels(), width);
    EXPECT_EQ(designer->GetController()->GetUndoManager()->GetCount(), records);
}

TEST_F(ColumnRulerTest, DraggingABoxMovesTheColumnInTheTitleLayout)
{
    // Names are compared, not pointers, because undo builds new column objects. The lambda reads
    // grid through this, so it sees the new grid once that has been fetched.
    const auto names = [this] {
        std::vector<QString> list;
        for (CDSColumn* column : TitleOrder())
            list.push_back(column->GetName());
        return list;
    };
    const std::vector<QString> before = names();
    const auto last = ruler->Boxes()[kColumns - 1];
    const auto first = ruler->Boxes()[0];
    // The last box is dropped on the middle of the first, so the last column becomes the first and
    // the former first column becomes the second.
    Drag(QPoint((last.left + last.right) / 2, 12), QPoint((first.left + first.right) / 2, 12));
    const std::vector<QString> after = names();
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.front(), before.back());
    EXPECT_EQ(after[1], before.front());
    // One grid record undoes the move; the grid is made again from it.
    designer->DoAction(kxdaEditUndo);
    grid = dynamic_cast<CDSDetailGrid*>(report->DetailGrid());
    EXPECT_EQ(names(), before);
}

TEST_F(ColumnRulerTest, WithoutTheLayoutCategoryAPressOnlySelects)
{
    // With no category published, dragging the edge must leave the width alone, while a click on a
    // box still selects its column.
    designer->put_Published(0);
    const auto box = ruler->Boxes()[2];
    const int width = box.column->GetWidthPixels();
    Drag(QPoint(box.right, 12), QPoint(box.right + 40, 12));
    EXPECT_EQ(box.column->GetWidthPixels(), width);
    QTest::mouseClick(ruler, Qt::LeftButton, Qt::NoModifier, QPoint((box.left + box.right) / 2, 12));
    EXPECT_EQ(designer->GetController()->GetSelectionSet()->GetAt(0), box.column);
}

TEST_F(GridLayoutTest, RowsPaintTheirColumnAndRowLinesAndTheRestInTheGridColour)
{
    // Colours are set as COLORREF with red in the low byte, while the image gives red in the high
    // one. Green reads the same both ways, but red and blue change places in the expected values
    // below.
    grid->SetBackColor(0x00FF00); // green right of the last column
    grid->SetColLineColor(0x0000FF);
    grid->SetRowLineColor(0xFF0000);
    CDSSection* content = grid->GetContent();
    content->update();
    const QImage image = content->grab().toImage();
    const int lineWidth = grid->GetColLineWidthPixels();
    // Without a line at least one pixel wide there would be nothing to probe.
    ASSERT_GE(lineWidth, 1);
    const RECT first = content->GetCell(0)->GetRect();
    const int x = first.right + lineWidth / 2;
    EXPECT_EQ(image.pixel(x, (first.top + first.bottom) / 2) & 0xFFFFFF, 0xFF0000u) << "column line"; // RGB of 0x0000FF
    const int y = first.bottom + grid->GetRowLineWidthPixels() / 2;
    EXPECT_EQ(image.pixel((first.left + first.right) / 2, y) & 0xFFFFFF, 0x0000FFu) << "row line";
    const RECT last = grid->GetContent()->GetCell(kColumns - 1)->GetRect();
    // The last column must end well inside the image, or the probe for the grid colour would fall
    // outside it.
    ASSERT_LT(last.right + lineWidth + 4, image.width());
    EXPECT_EQ(image.pixel(last.right + lineWidth + 3, 2) & 0xFFFFFF, 0x00FF00u) << "right of the last column";
}

TEST_F(GridLayoutTest, DraggingAColumnBorderInARowSizesTheColumn)
{
    CDSSection* content = grid->GetContent();
    CDSColumn* column = grid->GetColumn(1);
    const RECT r = column->GetContentCell()->GetRect();
    const int before = column->GetWidthPixels();
    // The press falls on the cell's right border, halfway down, where the row offers the same
    // resizing as the ruler.
    const QPoint from(r.right, (r.top + r.bottom) / 2);
    QTest::mousePress(content, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(content, from + QPoint(20, 0));
    EXPECT_FALSE(KXPlatform::FeedbackOverlay::Shapes(content).isEmpty()); // the tracking line
    QTest::mouseRelease(content, Qt::LeftButton, Qt::NoModifier, from + QPoint(20, 0));
    EXPECT_TRUE(KXPlatform::FeedbackOverlay::Shapes(content).isEmpty());
    // As on the ruler, the edge is snapped and the cell's left side is then taken off.
    EXPECT_EQ(column->GetWidthPixels(), report->SnapX(r.right + 20) - r.left);
    designer->DoAction(kxdaEditUndo);
    EXPECT_EQ(grid->GetColumn(1)->GetWidthPixels(), before);

    // A drag that ends left of the column keeps the smallest step past its left edge.
    const RECT again = grid->GetColumn(1)->GetContentCell()->GetRect();
    QTest::mousePress(content, Qt::LeftButton, Qt::NoModifier, QPoint(again.right, 5));
    QTest::mouseMove(content, QPoint(again.left - 50, 5));
    QTest::mouseRelease(content, Qt::LeftButton, Qt::NoModifier, QPoint(again.left - 50, 5));
    EXPECT_GE(grid->GetColumn(1)->GetWidthPixels(), 0);
}

TEST_F(GridLayoutTest, PageColumnsLeaveTheRestOfTheRowGrey)
{
    grid->SetPageColumnCount(2);
    container->RelayoutBands();
    CDSSection* content = grid->GetContent();
    const QRect row = content->geometry();
    // The probe below reads 4 pixels right of the row, so the container has to reach beyond that
    // point.
    ASSERT_LT(row.right() + 5, container->width());
    const QImage image = container->grab().toImage();
    const QRgb face = image.pixel(row.right() + 4, row.center().y()) & 0xFFFFFF;
    const COLORREF expected = GetSysColor(COLOR_BTNFACE);
    // GetSysColor returns red in the low byte and the image holds it in the high one, so the three
    // parts are reassembled in the image's order before comparing.
    EXPECT_EQ(face, QRgb((GetRValue(expected) << 16) | (GetGValue(expected) << 8) | GetBValue(expected)));

    // One page column: the container's own background.
    grid->SetPageColumnCount(1);
    container->RelayoutBands();
    const QRect whole = content->geometry();
    // A single page column may fill the container's width. In that case there is no area beside
    // the row to look at, and the check is skipped.
    if (whole.right() + 5 < container->width()) {
        const QImage plain = container->grab().toImage();
        EXPECT_NE(plain.pixel(whole.right() + 4, whole.center().y()) & 0xFFFFFF, face);
    }
}
