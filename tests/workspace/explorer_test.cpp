// The object explorer inside an activated designer: its tree of the design,
// selection by click, the Delete key, the context menu and dragging a
// parameter onto a band, with real mouse and key events.
#include "editing/undo_manager.h"
#include "model/band_cell.h"
#include "model/control.h"
#include "model/report.h"
#include "model/section.h"
#include "model/selection_set.h"
#include "model/static_box.h"
#include "platform/win/popup_menu.h"
#include "tests/support/designer_window.h"
#include "tests/support/test_environment.h"
#include "tests/workspace/logged_designer_test.h"
#include "workspace/band_container_wnd.h"
#include "workspace/explorer_wnd.h"
#include "workspace/kx_designer.h"

#include "kx/com/connection_point.h"
#include "kx/designer.h"
#include "kx/designer_enums.h"
#include "kx/engine/engine.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QTest>
#include <QTreeWidget>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace KXDesign;

namespace {

// Builds the small report that the fixture relies on: one ReportHeader section 5 units high with
// the control "Title" in it, and one parameter "Year". SetUp finds these objects by position, so
// another header, control or parameter added in front of them would silently change what the tests
// click on.
ComPtr<KXEngine::IEngineReport> BuildReport()
{
    ComPtr<KXEngine::IEngineReport> engine;
    EXPECT_EQ(KXEngine::CreateEngineReport(engine.GetAddressOf()), S_OK);
    ComPtr<KXEngine::IEngineCollection> sections;
    engine->GetCollection(u"Sections", sections.GetAddressOf());
    ComPtr<KXEngine::IEngineObject> header;
    sections->AddOfClass(u"ReportHeader", header.GetAddressOf());
    header->PutText(u"Name", u"ReportHeader1");
    header->PutDouble(u"Height", 5);
    ComPtr<KXEngine::IEngineCollection> controls;
    header->GetCollection(u"Controls", controls.GetAddressOf());
    ComPtr<KXEngine::IEngineObject> title;
    controls->AddControl(1, title.GetAddressOf());
    title->PutText(u"Name", u"Title");
    title->PutDouble(u"Left", 1);
    title->PutDouble(u"Top", 0.5);
    title->PutDouble(u"Width", 4);
    title->PutDouble(u"Height", 1);
    ComPtr<KXEngine::IEngineCollection> parameters;
    engine->GetCollection(u"Parameters", parameters.GetAddressOf());
    ComPtr<KXEngine::IEngineObject> parameter;
    parameters->Add(parameter.GetAddressOf());
    parameter->PutText(u"Name", u"Year");
    return engine;
}

class ExplorerTest : public KXTest::LoggedDesignerTest {
protected:
    void SetUp() override
    {
        // The layout-only test expects the list of shown popup menus to be empty, so nothing
        // recorded by an earlier test may carry over.
        KXTest::ResetScriptableServices();
        // A fatal assertion inside Open leaves only Open itself. The wrapper makes it end SetUp
        // too, before impl is used.
        ASSERT_NO_FATAL_FAILURE(Open(BuildReport(), false));
        explorer = impl->GetExplorer();
        ASSERT_NE(explorer, nullptr);
        tree = explorer->GetTree();
        // An item under a collapsed parent has no visible rectangle, so ItemPoint could not give a
        // place to click. Expanding first makes all items reachable.
        tree->expandAll();
        QApplication::processEvents();
        header = dynamic_cast<CDSSection*>(Report()->ReportHeaders().front().get());
        title = header->GetCell(0)->GetControl(0);
        parameter = Report()->Parameters().front().get();
    }
    // Returns the centre of the object's tree item in host coordinates. When the object has no
    // item it records a failure and returns the origin, so the caller goes on without using a null
    // item.
    QPoint ItemPoint(const CDSObject* object) const
    {
        QTreeWidgetItem* item = explorer->FindItem(object);
        EXPECT_NE(item, nullptr);
        if (!item)
            return {};
        // Scrolling comes before the rectangle is read, because visualItemRect is relative to the
        // viewport and changes with the scroll position.
        tree->scrollToItem(item);
        return tree->viewport()->mapTo(&host, tree->visualItemRect(item).center());
    }

    CExplorerWnd* explorer = nullptr;
    QTreeWidget* tree = nullptr;
    CDSSection* header = nullptr;
    CDSControl* title = nullptr;
    CDSObject* parameter = nullptr;
};

TEST_F(ExplorerTest, TreeListsTheDesignWithImagesAndFollowsNames)
{
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(CExplorerWnd::ObjectOf(tree->topLevelItem(0)), Report());
    EXPECT_EQ(CExplorerWnd::Images().size(), 6);
    // The objects made by BuildReport with the report itself as the root; each must have an item
    // with its display name and an icon.
    const std::vector<const CDSObject*> listed{Report(), header, title, parameter};
    for (const CDSObject* object : listed) {
        QTreeWidgetItem* item = explorer->FindItem(object);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(0), object->GetDisplayName());
        EXPECT_FALSE(item->icon(0).isNull());
    }
    // The explorer sits beside the layout, the layout on the left.
    EXPECT_GT(explorer->mapTo(&host, QPoint()).x(), 600);

    // The name is set on the model and the tree is not touched, so the new text can come only from
    // the explorer following the change.
    title->SetName(QStringLiteral("Heading"));
    EXPECT_EQ(explorer->FindItem(title)->text(0), QStringLiteral("Heading"));

    // A new control re-lists its band's controls only.
    tree->collapseAll();
    // With everything else collapsed, the root's expansion is the mark to watch: a newly made tree
    // item starts collapsed, so a full re-listing would normally lose it.
    tree->expandItem(explorer->FindItem(Report()));
    header->GetCell(0)->CreateControl(1, true);
    EXPECT_TRUE(explorer->FindItem(Report())->isExpanded());
}

TEST_F(ExplorerTest, ClickSelectsAndDeleteKeyDeletes)
{
    // The click goes to Top() at a host point and not straight to the tree, so finding the widget
    // under the mouse is tested as well.
    QTest::mouseClick(Top(), Qt::LeftButton, Qt::NoModifier, ItemPoint(title));
    ASSERT_EQ(Selection()->GetCount(), 1);
    EXPECT_EQ(Selection()->GetAt(0), title);
    QTest::mouseClick(Top(), Qt::LeftButton, Qt::NoModifier, ItemPoint(header));
    EXPECT_EQ(Selection()->GetAt(0), header);

    // The header is selected at this point. This click selects the title again and leaves the
    // keyboard focus in the tree, which the Delete key needs.
    QTest::mouseClick(Top(), Qt::LeftButton, Qt::NoModifier, ItemPoint(title));
    ASSERT_EQ(QApplication::focusWidget(), tree);
    QTest::keyClick(Top(), Qt::Key_Delete);
    EXPECT_EQ(header->GetCell(0)->GetControlCount(), 0);
    // The control has been deleted, so title serves here just as a key for the lookup and is not
    // dereferenced.
    EXPECT_EQ(explorer->FindItem(title), nullptr);
}

TEST_F(ExplorerTest, DraggingAParameterOntoABandMakesABoxThatUndoRemoves)
{
    CBandContainerWnd* container = dynamic_cast<CBandContainerWnd*>(
        impl->GetController()->GetSite()->GetBandContainerWindow());
    ASSERT_NE(container, nullptr);
    const QPoint start = ItemPoint(parameter);
    QTest::mousePress(Top(), Qt::LeftButton, Qt::NoModifier, start);
    QTest::mouseMove(Top(), start + QPoint(1, 1)); // inside the drag rectangle
    EXPECT_FALSE(explorer->IsDragging());
    // One pixel each way did not start a drag; 12 pixels from the press point does.
    QTest::mouseMove(Top(), start + QPoint(12, 0));
    ASSERT_TRUE(explorer->IsDragging());
    EXPECT_EQ(explorer->DraggedObject(), parameter);

    const QPoint target = header->mapTo(&host, QPoint(300, 100));
    QTest::mouseMove(Top(), target);
    EXPECT_EQ(tree->viewport()->cursor().shape(), Qt::ArrowCursor);
    QTest::mouseRelease(Top(), Qt::LeftButton, Qt::NoModifier, target);
    EXPECT_FALSE(explorer->IsDragging());
    // The title is control 0, so the dropped box must be control 1. A single undo then brings the
    // count from 2 back to 1, which shows that the drop is one step.
    ASSERT_EQ(header->GetCell(0)->GetControlCount(), 2);
    auto* box = dynamic_cast<CDSStaticBox*>(header->GetCell(0)->GetControl(1));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Selection()->GetAt(0), box);
    impl->DoAction(kxdaEditUndo);
    EXPECT_EQ(header->GetCell(0)->GetControlCount(), 1);

    // Dropped over the explorer itself: refused, nothing made.
    QTest::mousePress(Top(), Qt::LeftButton, Qt::NoModifier, start);
    // Moving down instead of sideways keeps the mouse over the explorer, where the cursor must
    // show that a drop is refused.
    QTest::mouseMove(Top(), start + QPoint(0, 12));
    ASSERT_TRUE(explorer->IsDragging());
    EXPECT_EQ(tree->viewport()->cursor().shape(), Qt::ForbiddenCursor);
    QTest::mouseRelease(Top(), Qt::LeftButton, Qt::NoModifier, start + QPoint(0, 12));
    EXPECT_FALSE(explorer->IsDragging());
    EXPECT_EQ(header->GetCell(0)->GetControlCount(), 1);
}

TEST_F(ExplorerTest, ControlsAndLayoutOnlyModeDoNotDrag)
{
    const QPoint at = ItemPoint(title);
    QTest::mousePress(Top(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseMove(Top(), at + QPoint(12, 0));
    EXPECT_FALSE(explorer->IsDragging());
    // The release is sent although no drag began, so that the button is not still held when the
    // next press comes.
    QTest::mouseRelease(Top(), Qt::LeftButton, Qt::NoModifier, at + QPoint(12, 0));

    ASSERT_EQ(designer->put_OnlyLayout(VARIANT_TRUE), S_OK);
    // The point is worked out again after the mode change, since the tree may be laid out
    // differently.
    const QPoint from = ItemPoint(parameter);
    QTest::mousePress(Top(), Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(Top(), from + QPoint(12, 0));
    EXPECT_FALSE(explorer->IsDragging());
    QTest::mouseRelease(Top(), Qt::LeftButton, Qt::NoModifier, from + QPoint(12, 0));

    // No menu in layout-only mode, but the host still hears of the request.
    log->ids.clear();
    // A context menu event carries the position in the receiving widget's coordinates, here the
    // viewport's, together with the screen position.
    const QPoint local = tree->viewport()->mapFrom(&host, from);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, local, tree->viewport()->mapToGlobal(local));
    QApplication::sendEvent(tree->viewport(), &menu);
    EXPECT_TRUE(KXTest::PopupMenus().Shown().empty());
    EXPECT_NE(std::find(log->ids.begin(), log->ids.end(), KXDesignerEventId::ExplorerContextMenu), log->ids.end());
}

TEST_F(ExplorerTest, HidingTheExplorerGivesTheLayoutTheWholeWindow)
{
    // With the inspector shown the layout keeps its splitter beside it.
    ASSERT_EQ(designer->put_ShowExplorer(VARIANT_FALSE), S_OK);
    // Once hidden, the explorer is gone from impl, so the fixture's explorer and tree pointers are
    // not used from here on; the end of the test asks impl for the explorer again.
    EXPECT_EQ(impl->GetExplorer(), nullptr);
    EXPECT_NE(impl->GetMainSplitter(), nullptr);
    EXPECT_EQ(impl->GetSideSplitter(), nullptr);
    ASSERT_EQ(designer->put_ShowInspector(VARIANT_FALSE), S_OK);
    EXPECT_EQ(impl->GetMainSplitter(), nullptr);
    CBandContainerWnd* container = dynamic_cast<CBandContainerWnd*>(
        impl->GetController()->GetSite()->GetBandContainerWindow());
    ASSERT_NE(container, nullptr);
    EXPECT_GT(container->width(), 700); // beside the explorer it had less than 630
    ASSERT_EQ(designer->put_ShowExplorer(VARIANT_TRUE), S_OK);
    ASSERT_NE(impl->GetExplorer(), nullptr);
    EXPECT_NE(impl->GetExplorer()->FindItem(Report()), nullptr); // filled again at once
}

} // namespace
