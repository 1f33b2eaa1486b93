// A designer created by ProgID and activated in a window, over a report with
// a report header, a detail grid and a parameter, driven with real mouse and
// key events: rows that cannot be deleted, options that show and hide the
// windows, auto-scroll, the explorer's expansion across re-layouts, recorded
// widths and heights, context-menu enabling and the report's folders.
#include "editing/undo_manager.h"
#include "model/band_cell.h"
#include "model/column.h"
#include "model/column_content.h"
#include "model/column_content_cell.h"
#include "model/column_title.h"
#include "model/control.h"
#include "model/detail_grid.h"
#include "model/field.h"
#include "model/recordset.h"
#include "model/report.h"
#include "model/section.h"
#include "model/selection_set.h"
#include "platform/win/feedback_overlay.h"
#include "platform/win/message_box.h"
#include "platform/win/popup_menu.h"
#include "tests/support/designer_window.h"
#include "tests/support/test_environment.h"
#include "tests/workspace/designer_fixture.h"
#include "toolkit/resource_strings.h"
#include "workspace/band_container_wnd.h"
#include "workspace/detail_column_ruler_wnd.h"
#include "workspace/detail_grid_tool_bar.h"
#include "workspace/explorer_wnd.h"
#include "workspace/horz_ruler_wnd.h"
#include "workspace/kx_designer.h"
#include "workspace/layout_frame_wnd.h"
#include "workspace/layout_panel_wnd.h"
#include "workspace/vert_ruler_wnd.h"

#include "kx/designer.h"
#include "kx/designer_enums.h"
#include "kx/engine/engine.h"

#include <QApplication>
#include <QTest>
#include <QTreeWidget>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

using namespace KXDesign;

namespace {

// A report header, a grid of three columns over one field, and a parameter,
// made in a design and saved into an engine report.
ComPtr<KXEngine::IEngineReport> BuildReport()
{
    // The draft designer lives only inside this function. What outlasts it is the second engine
    // report, which receives the whole design through Save just before the return.
    CKXDesigner draft;
    ComPtr<KXEngine::IEngineReport> blank;
    KXEngine::CreateEngineReport(blank.GetAddressOf());
    draft.LoadDesign(blank.Get());
    CDSReport* report = draft.GetReport();
    auto* header = static_cast<CDSSection*>(report->AddReportHeader());
    // A height of 120 leaves room for both controls, whose boxes end at 80 and 50, and a free
    // strip along the bottom edge for the resize press.
    header->SetHeightInPixels(120);
    header->UpdateLayout();
    // Creation order matters: DragFeedbackIsTheControlsOwnFrame fetches these by index. Kind 10
    // comes first and is expected to drag as a line, kind 1 comes second and is expected to drag
    // as a rectangle.
    header->GetCell(0)->CreateControl(10, true)->SetBoundsRect(RECT{40, 20, 240, 80});
    header->GetCell(0)->CreateControl(1, true)->SetBoundsRect(RECT{300, 20, 400, 50});
    auto* grid = static_cast<CDSDetailGrid*>(report->InsertDetailGrid());
    for (int i = 0; i < 3; ++i)
        grid->AddColumn(true);
    grid->GetRecordset()->AddField()->SetName(QStringLiteral("Amount"));
    report->AddParameter()->SetNameBstr(QStringLiteral("Year"));
    ComPtr<KXEngine::IEngineReport> engine;
    KXEngine::CreateEngineReport(engine.GetAddressOf());
    report->Save(engine.Get(), true);
    return engine;
}

// Opens the designer on the built report and keeps plain pointers to the frame, container, grid
// and header for the tests. The pointers are borrowed, so they are good only while the window and
// its design live.
class ActivatedDesignerTest : public KXTest::DesignerFixture {
protected:
    void SetUp() override
    {
        KXTest::ResetScriptableServices();
        engine = BuildReport();
        // A fatal failure inside a helper returns from that helper only. The wrapper stops SetUp
        // as well, so the lines below never run on a designer that failed to open.
        ASSERT_NO_FATAL_FAILURE(OpenDesigner(engine.Get()));
        frame = KXTest::FindDesignerWindow<CLayoutFrameWnd>(window);
        ASSERT_NE(frame, nullptr);
        container = frame->GetBandContainer();
        ASSERT_NE(container, nullptr);
        grid = dynamic_cast<CDSDetailGrid*>(Report()->DetailGrid());
        ASSERT_NE(grid, nullptr);
        // The header is the one BuildReport added. front() needs a non-empty list, so the built
        // report has to keep at least one report header.
        header = dynamic_cast<CDSSection*>(Report()->ReportHeaders().front().get());
        ASSERT_NE(header, nullptr);
        // Opening may leave records or a dirty flag behind. Clearing both lets the tests compare
        // the undo count with 0 or 1 outright.
        Undo()->Clear();
        designer->put_Dirty(VARIANT_FALSE);
    }
    void TearDown() override
    {
        DesignerFixture::TearDown();
        KXTest::ResetScriptableServices();
    }

    CDSReport* Report() const { return impl->GetReport(); }
    KXUndoRedo::CUndoManager* Undo() const { return impl->GetController()->GetUndoManager(); }
    CSelectionSet* Selection() const { return impl->GetController()->GetSelectionSet(); }
    bool Dirty() const
    {
        // Starts as false, so a call that fails without writing its result reads as not dirty.
        // Enabled does the same for actions.
        VARIANT_BOOL dirty = VARIANT_FALSE;
        designer->get_Dirty(&dirty);
        return dirty != VARIANT_FALSE;
    }
    bool Enabled(LONG action) const
    {
        VARIANT_BOOL enabled = VARIANT_FALSE;
        designer->IsActionEnabled(action, &enabled);
        return enabled != VARIANT_FALSE;
    }

    // Mouse events go to the top window, not to the widget, so each point is mapped from widget to
    // host coordinates first. Points outside the widget are allowed, and the auto-scroll test
    // depends on that.
    QPoint InTop(QWidget* widget, QPoint at) const { return widget->mapTo(&host, at); }
    void Press(QWidget* w, QPoint at) { QTest::mousePress(Top(), Qt::LeftButton, Qt::NoModifier, InTop(w, at)); }
    void MoveTo(QWidget* w, QPoint at) { QTest::mouseMove(Top(), InTop(w, at)); }
    void Release(QWidget* w, QPoint at) { QTest::mouseRelease(Top(), Qt::LeftButton, Qt::NoModifier, InTop(w, at)); }
    // Sends two moves, one halfway and one at the target. A drag of 30 pixels to the right
    // therefore reports 15 and then 30 before the button comes up.
    void Drag(QWidget* w, QPoint from, QPoint to)
    {
        Press(w, from);
        MoveTo(w, (from + to) / 2);
        MoveTo(w, to);
        Release(w, to);
    }
    void Click(QWidget* w, QPoint at)
    {
        Press(w, at);
        Release(w, at);
    }

    CLayoutFrameWnd* frame = nullptr;
    CBandContainerWnd* container = nullptr;
    CDSDetailGrid* grid = nullptr;
    CDSSection* header = nullptr;
};

TEST_F(ActivatedDesignerTest, GridRowsHaveNoDeleteTarget)
{
    // The content row and the title row go through the same checks, and the trace names the row
    // that failed.
    CDSSection* rows[] = {grid->GetContent(), grid->GetTitle()};
    for (CDSSection* row : rows) {
        SCOPED_TRACE(row->GetTypeNameEnglish().toStdString());
        EXPECT_EQ(row->GetDeleteTarget(), nullptr);
        // The row is picked; Delete, pressed in its window, is off and changes nothing.
        Click(row, QPoint(2, row->height() / 2));
        // Whatever the click picked, this leaves the row as the selection, and the next check
        // insists that nothing else is in it.
        row->Select(false);
        ASSERT_EQ(Selection()->Objects(), std::vector<CDSObject*>{row});
        EXPECT_FALSE(Selection()->CanDelete());
        EXPECT_FALSE(Enabled(kxdaEditDelete));
        // Cleared again after the click and the selection, so the zero count and clean flag below
        // speak for the Delete key alone.
        Undo()->Clear();
        designer->put_Dirty(VARIANT_FALSE);
        QTest::keyClick(Top(), Qt::Key_Delete);
        EXPECT_EQ(Undo()->GetCount(), 0);
        EXPECT_FALSE(Dirty());
        EXPECT_EQ(grid->GetContent()->GetCellCount(), 3);
        // The delete command itself says why.
        const int shown = int(KXTest::MessageBoxes().Shown().size());
        // Called directly, so the disabled action does not stop it. The number of boxes is
        // compared with the count taken just before, since the first row's message may still be
        // listed when the second row runs.
        DeleteDesignObject(row);
        ASSERT_EQ(int(KXTest::MessageBoxes().Shown().size()), shown + 1);
        EXPECT_EQ(KXTest::MessageBoxes().Last()->text, KXReuse::GetResString(26053));
        // Masked, so other bits in the flags, such as the choice of buttons, do not affect the
        // check.
        EXPECT_EQ(KXTest::MessageBoxes().Last()->flags & KXPlatform::MB_ICONINFORMATION,
                  UINT(KXPlatform::MB_ICONINFORMATION));
        EXPECT_EQ(Undo()->GetCount(), 0);
        EXPECT_EQ(Report()->DetailGrid(), grid);
    }
}

TEST_F(ActivatedDesignerTest, OptionsShowAndHideTheWindowsAtOnce)
{
    ASSERT_EQ(designer->EnableAllOptions(), S_OK);
    ASSERT_NE(impl->GetExplorer(), nullptr);
    ASSERT_NE(impl->GetMainSplitter(), nullptr);
    EXPECT_TRUE(frame->GetHorzRuler()->isVisible());
    ASSERT_NE(container->GetDetailGridToolbar(), nullptr);
    EXPECT_TRUE(container->GetDetailGridToolbar()->isVisible());

    // Every window the options name goes with them.
    ASSERT_EQ(designer->DisableAllOptions(), S_OK);
    // The explorer and splitter getters return null once their options are off. The rulers
    // continue to exist and are merely hidden, which is why they can still be asked for their
    // visibility.
    EXPECT_EQ(impl->GetExplorer(), nullptr);
    EXPECT_EQ(impl->GetMainSplitter(), nullptr);
    EXPECT_FALSE(frame->GetHorzRuler()->isVisible());
    EXPECT_FALSE(frame->GetVertRuler()->isVisible());
    // With both rulers hidden, the panel has to take over their strips and fill the frame from its
    // top left corner.
    EXPECT_EQ(frame->GetLayoutPanel()->geometry(), QRect(QPoint(0, 0), frame->size()));
    // Passes whether the toolbar is gone or only hidden.
    EXPECT_FALSE(container->GetDetailGridToolbar() && container->GetDetailGridToolbar()->isVisible());

    ASSERT_EQ(designer->EnableAllOptions(), S_OK);
    // Fetched afresh, because the explorer seen before DisableAllOptions was dropped.
    EXPECT_NE(impl->GetExplorer(), nullptr);
    EXPECT_TRUE(frame->GetHorzRuler()->isVisible());
    EXPECT_TRUE(container->GetDetailGridToolbar()->isVisible());

    // The ruler bit alone, without any resize.
    const QSize size = frame->size();
    // The frame keeps its size throughout, so no resize can do the layout. Setting the option has
    // to move the panel by itself.
    ASSERT_EQ(designer->SetOptionValue(kxdoShowRuler, VARIANT_FALSE), S_OK);
    EXPECT_EQ(frame->size(), size);
    EXPECT_FALSE(frame->GetHorzRuler()->isVisible());
    EXPECT_FALSE(frame->GetVertRuler()->isVisible());
    EXPECT_EQ(frame->GetLayoutPanel()->geometry(), QRect(QPoint(0, 0), size));
    ASSERT_EQ(designer->SetOptionValue(kxdoShowRuler, VARIANT_TRUE), S_OK);
    EXPECT_TRUE(frame->GetHorzRuler()->isVisible());
    // The horizontal ruler spans the full width, corner included, while the panel is pushed in by
    // one ruler thickness on both axes.
    EXPECT_EQ(frame->GetHorzRuler()->geometry(), QRect(0, 0, size.width(), kRulerThickness));
    EXPECT_EQ(frame->GetLayoutPanel()->geometry().topLeft(), QPoint(kRulerThickness, kRulerThickness));
}

TEST_F(ActivatedDesignerTest, AutoScrollPeriodIsNeverBelowTenMilliseconds)
{
    CLayoutPanelWnd* panel = frame->GetLayoutPanel();
    const QRect client = panel->GetClientRect();
    // One pixel above the header's lower edge, at half its width, so the press takes hold of the
    // band's border. The check after it makes sure that a resize is under way.
    const QPoint edge(header->width() / 2, header->height() - 1);
    Press(header, edge);
    ASSERT_EQ(container->GetResizingBand(), header);
    // In panel pixels below the client area: 1000 / 50 = 20 ms; 1000 / 400 would be 2.
    const auto below = [&](int distance) {
        // The point is fixed in the panel and mapped to the header on each call. Scrolling moves
        // the header under the panel, so a header point worked out once would drift from the
        // intended distance.
        return header->mapFrom(panel, QPoint(edge.x(), client.bottom() + distance));
    };
    const struct {
        int distance;
        int period;
    } cases[] = {{50, 20}, {100, 10}, {400, 10}, {3000, 10}};
    // A distance of 100 lands exactly on the limit, 1000 / 100 = 10. At 400 the quotient is 2 and
    // at 3000 it is below 1, and both must be raised to 10.
    for (const auto& c : cases) {
        MoveTo(header, below(c.distance));
        EXPECT_TRUE(container->IsAutoScrolling()) << c.distance;
        EXPECT_EQ(container->GetAutoScrollInterval(), c.period) << c.distance;
    }
    // The button comes up far outside the panel, and scrolling must still stop.
    Release(header, below(3000));
    EXPECT_FALSE(container->IsAutoScrolling());
}

TEST_F(ActivatedDesignerTest, RelayoutKeepsTheExplorersExpansion)
{
    ASSERT_EQ(designer->SetOptionValue(kxdoShowExplorer, VARIANT_TRUE), S_OK);
    CExplorerWnd* explorer = impl->GetExplorer();
    ASSERT_NE(explorer, nullptr);
    QTreeWidget* tree = explorer->GetTree();
    // Starts from a fully collapsed tree, so each expanded item below was opened by this test.
    tree->collapseAll();
    QTreeWidgetItem* gridItem = explorer->FindItem(grid);
    ASSERT_NE(gridItem, nullptr);
    // Opens the grid's item and its whole chain of parents.
    for (QTreeWidgetItem* item = gridItem; item; item = item->parent())
        item->setExpanded(true);
    // The parameter folder stays closed as the counterpart to the open grid item. A re-layout that
    // opened everything or closed everything would fail one of the two.
    QTreeWidgetItem* folder = explorer->FindItem(Report()->ParameterFolder());
    ASSERT_NE(folder, nullptr);
    ASSERT_FALSE(folder->isExpanded());

    // Re-layouts that keep the explorer: another window layout, the toolbar option.
    LONG layout = 0;
    designer->get_WindowLayout(&layout);
    // Picks a layout that differs from the current one, so the call is a real change: left becomes
    // right, and anything else becomes left.
    ASSERT_EQ(designer->put_WindowLayout(layout == kxdwlLayoutAtLeft ? kxdwlLayoutAtRight : kxdwlLayoutAtLeft), S_OK);
    ASSERT_EQ(designer->SetOptionValue(kxdoShowToolbar, VARIANT_FALSE), S_OK);
    // Stops here if the explorer was replaced, because the item pointers taken earlier would then
    // belong to a destroyed tree.
    ASSERT_EQ(impl->GetExplorer(), explorer);
    EXPECT_EQ(explorer->FindItem(grid), gridItem);
    EXPECT_TRUE(gridItem->isExpanded());
    EXPECT_FALSE(folder->isExpanded());

    // A new explorer fills itself.
    ASSERT_EQ(designer->SetOptionValue(kxdoShowExplorer, VARIANT_FALSE), S_OK);
    // From here on the old explorer, tree and item pointers must not be used. The model objects
    // live on and serve as keys for the new tree.
    ASSERT_EQ(impl->GetExplorer(), nullptr);
    ASSERT_EQ(designer->SetOptionValue(kxdoShowExplorer, VARIANT_TRUE), S_OK);
    ASSERT_NE(impl->GetExplorer(), nullptr);
    EXPECT_NE(impl->GetExplorer()->FindItem(grid), nullptr);
    EXPECT_NE(impl->GetExplorer()->FindItem(Report()->Parameters().front().get()), nullptr);
}

TEST_F(ActivatedDesignerTest, ColumnWidthsRecordOnlyChanges)
{
    // With snapping off, the border follows the pointer to the pixel, which the exact width check
    // on the ruler needs.
    Report()->SetAlignToGrid(false);
    CDSColumnContent* content = grid->GetContent();
    CDSColumnContentCell* cell = content->GetContentCell(0);
    CDSColumn* column = cell->GetColumn();
    const int before = column->GetWidthPixels();
    const int y = (cell->GetRect().top + cell->GetRect().bottom) / 2;
    const int border = cell->GetRect().right;
    // Confirms that the point is on the border. Otherwise the drag would act on something else in
    // the row.
    ASSERT_NE(content->HitTestColumnBorder(border, y), nullptr);
    // A drag of the border in the content row: one record.
    Drag(content, QPoint(border, y), QPoint(border + 30, y));
    const int widened = column->GetWidthPixels();
    EXPECT_GT(widened, before);
    EXPECT_EQ(Undo()->GetCount(), 1);
    // A press and release on the border where it now is changes nothing and records nothing.
    const int moved = border + 30;
    // Finding a border at the new place also shows that it followed the pointer by the 30 pixels.
    ASSERT_NE(content->HitTestColumnBorder(moved, y), nullptr);
    Click(content, QPoint(moved, y));
    EXPECT_EQ(column->GetWidthPixels(), widened);
    // An extra empty record would be the one taken back by the Undo below, and the width would
    // then stay at the widened value.
    EXPECT_EQ(Undo()->GetCount(), 1);
    Undo()->Undo();
    EXPECT_EQ(column->GetWidthPixels(), before);

    // The same on the column ruler.
    ASSERT_EQ(designer->SetOptionValue(kxdoShowDetailGridColumnRuler, VARIANT_TRUE), S_OK);
    auto* ruler = dynamic_cast<CDetailColumnRulerWnd*>(grid->GetColumnRuler());
    ASSERT_NE(ruler, nullptr);
    ASSERT_TRUE(ruler->isVisible());
    Undo()->Clear();
    // A copy, so its edges remain those from before the drag. A box from 100 to 180 dragged by 25
    // must give a width of 180 + 25 - 100 = 105.
    const auto box = ruler->Boxes()[1];
    const int rulerY = ruler->height() / 2;
    Drag(ruler, QPoint(box.right, rulerY), QPoint(box.right + 25, rulerY));
    const int width = box.column->GetWidthPixels();
    EXPECT_EQ(width, box.right + 25 - box.left);
    EXPECT_EQ(Undo()->GetCount(), 1);
    Click(ruler, QPoint(box.right + 25, rulerY));
    EXPECT_EQ(box.column->GetWidthPixels(), width);
    EXPECT_EQ(Undo()->GetCount(), 1);
}

TEST_F(ActivatedDesignerTest, ContextMenuEnablingOnlyGreys)
{
    header->Select(false);
    // Delete is available for the selected header, so the grey on the first menu item can come
    // only from its own flag.
    ASSERT_TRUE(Enabled(kxdaEditDelete));
    KXPlatform::PopupMenu menu;
    menu.AppendMenu(KXPlatform::MF_STRING | KXPlatform::MF_GRAYED, kxdaEditDelete, QStringLiteral("Delete"));
    // Appended without grey, so its disabled state below is the work of EnableMenuItems, given the
    // undo list that SetUp emptied.
    menu.AppendMenu(KXPlatform::MF_STRING, kxdaEditUndo, QStringLiteral("Undo"));
    menu.AppendMenu(KXPlatform::MF_STRING, kxdaEditSelectAll, QStringLiteral("Select all"));
    impl->GetController()->EnableMenuItems(menu);
    // Unavailable commands stay in the menu, so the count and the item positions do not change.
    ASSERT_EQ(menu.GetMenuItemCount(), 3);
    EXPECT_FALSE(menu.Items()[0].enabled); // the menu's own grey stays
    EXPECT_FALSE(menu.Items()[1].enabled); // nothing to undo
    EXPECT_TRUE(menu.Items()[2].enabled);
}

TEST_F(ActivatedDesignerTest, ReportFoldersInTheExplorer)
{
    ASSERT_EQ(designer->SetOptionValue(kxdoShowExplorer, VARIANT_TRUE), S_OK);
    CExplorerWnd* explorer = impl->GetExplorer();
    ASSERT_NE(explorer, nullptr);
    QTreeWidget* tree = explorer->GetTree();
    tree->expandAll();
    CDSParameterRootNodeWrap* parameters = Report()->ParameterFolder();
    CDSFloatControlsRootNodeWrap* floats = Report()->FloatControlsFolder();
    const struct {
        CDSObject* folder;
        const char16_t* english;
        const char16_t* chinese;
    } folders[] = {{parameters, u"Parameters", u"参数集合"}, {floats, u"FloatControls", u"浮动部件框"}};
    for (const auto& f : folders) {
        EXPECT_EQ(f.folder->GetTypeId(), TypeCode::Object);
        EXPECT_EQ(f.folder->GetTypeNameEnglish(), QString::fromUtf16(f.english));
        EXPECT_EQ(f.folder->GetTypeNameLocal(), QString::fromUtf16(f.chinese));
        EXPECT_EQ(f.folder->GetTreeImageIndex(), kImageFolder);
        // The displayed name follows this switch at once, while the English and local names
        // checked above are asked for directly.
        designer->put_AsNativeUI(VARIANT_TRUE);
        EXPECT_EQ(f.folder->GetTypeDisplayName(), QString::fromUtf16(f.chinese));
        designer->put_AsNativeUI(VARIANT_FALSE);
        EXPECT_EQ(f.folder->GetTypeDisplayName(), QString::fromUtf16(f.english));
        // A click on the folder selects the report.
        grid->Select(false);
        // Expanded again and looked up anew in each round, because an item under a collapsed
        // parent has no visible rectangle to click.
        tree->expandAll();
        QTreeWidgetItem* item = explorer->FindItem(f.folder);
        ASSERT_NE(item, nullptr);
        // Must come before the click: visualItemRect is in viewport coordinates, and an item
        // scrolled out of view would put the click outside the viewport.
        tree->scrollToItem(item);
        Click(tree->viewport(), tree->visualItemRect(item).center());
        EXPECT_TRUE(Selection()->IsReportAlone());
    }
    QTreeWidgetItem* item = explorer->FindItem(parameters);
    // The single child is the one parameter that BuildReport added.
    ASSERT_EQ(item->childCount(), 1);
    EXPECT_EQ(explorer->FindItem(Report()->Parameters().front().get())->parent(), item);
}

TEST_F(ActivatedDesignerTest, DragFeedbackIsTheControlsOwnFrame)
{
    CDSBandCell* cell = header->GetCell(0);
    // The two controls made in BuildReport, in creation order.
    ASSERT_EQ(cell->GetControlCount(), 2);
    using KXPlatform::FeedbackOverlay;
    using KXPlatform::FeedbackShape;
    const struct {
        CDSControl* control;
        FeedbackShape::Kind kind;
    } cases[] = {{cell->GetControl(0), FeedbackShape::Line}, {cell->GetControl(1), FeedbackShape::Rectangle}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control->GetControlKind());
        // Taken before the drag, so the expected feedback is this resting box plus the pointer's
        // total offset.
        const RECT r = c.control->GetSectionRect();
        // The line runs through its box's middle; a point on it picks it.
        const QPoint start = c.control->GetControlKind() == 10 ? QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2)
                                                               : QPoint(r.left + 5, r.top + 5);
        // Selects the control first, so the press that follows starts on a control that is already
        // current.
        Click(header, start);
        ASSERT_EQ(Selection()->GetCurrent(), c.control);
        // Removes shapes left by the click, so the single shape counted below comes from the drag.
        FeedbackOverlay::Clear(header);
        Press(header, start);
        MoveTo(header, start + QPoint(10, 4));
        // A second move must replace the first shape, not add another. The offset counts from the
        // press, so it is (20, 8), not the sum (30, 12).
        MoveTo(header, start + QPoint(20, 8));
        const QList<FeedbackShape> shapes = FeedbackOverlay::Shapes(header);
        ASSERT_EQ(shapes.size(), 1);
        EXPECT_EQ(shapes[0].kind, c.kind);
        if (c.kind == FeedbackShape::Line) {
            // From corner to corner of its box, moved with the pointer.
            EXPECT_EQ(shapes[0].from, QPoint(r.left + 20, r.top + 8));
            EXPECT_EQ(shapes[0].to, QPoint(r.right + 20, r.bottom + 8));
        }
        // Letting go ends the feedback. Even if the first control now sits 20 pixels further
        // right, its box ends near 260 and stays clear of the second one, which starts at 300.
        Release(header, start + QPoint(20, 8));
        EXPECT_TRUE(FeedbackOverlay::Shapes(header).isEmpty());
    }
}

} // namespace
