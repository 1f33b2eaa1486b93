/*
 * Checks the tree of title cells above a column grid: how groups and leaf cells nest, how deep the
 * tree is, where each cell is laid out, and how it survives deletion, undo, saving and reloading.
 * The tests build the tree through GroupAt and Adopt, which leave depth and layout as they were. A
 * test therefore calls ComputeDepth or RelayoutTitle before it reads depth or rectangles. After a
 * reload or an undo of a deletion, cells are fetched again through Leaf or TopCells instead of
 * through pointers kept from before.
 */
#include "column_cells_fixture.h"

#include "editing/undo_manager.h"
#include "model/control.h"
#include "model/report.h"

#include <QTreeWidgetItem>

using namespace KXDesign;

namespace {

class TitleTreeTest : public ColumnCellsFixture {
protected:
    CDSColumnTitleCell* Leaf(int column) { return grid->GetColumn(column)->GetTitleCell(); }

    // A new group cell moved to a place among the top cells.
    CDSColumnTitleCell* GroupAt(size_t place)
    {
        // AddTitleGroupCell puts the new group last among the top cells, so pop_back takes out
        // just that group before it is inserted again. place may run from 0 to the number of other
        // top cells. With two leaves, GroupAt(1) gives leaf, group, leaf.
        CDSColumnTitleCell* group = title->AddTitleGroupCell();
        auto& top = title->TopCells();
        top.pop_back();
        top.insert(top.begin() + std::ptrdiff_t(place), group);
        return group;
    }

    // Edges are inclusive, so a cell 64 pixels wide that starts at 1 reads 1 to 64, and its
    // neighbour starts at 65.
    static QString Rect(const CDSBandCell* cell)
    {
        const RECT& r = cell->GetRect();
        return QStringLiteral("%1,%2,%3,%4").arg(r.left).arg(r.top).arg(r.right).arg(r.bottom);
    }
};

TEST_F(TitleTreeTest, DepthCountsTheLevelsOfTheTree)
{
    AddColumns(4);
    title->ComputeDepth();
    EXPECT_EQ(title->GetDepth(), 1);
    // An empty group still counts a level below itself.
    CDSColumnTitleCell* outer = GroupAt(0);
    title->ComputeDepth();
    EXPECT_EQ(title->GetDepth(), 2);
    Adopt(outer, Leaf(0));
    title->ComputeDepth();
    EXPECT_EQ(title->GetDepth(), 2);
    // The new group starts as a top cell and Adopt then moves it below outer, which makes inner
    // the third level although it has no children yet.
    CDSColumnTitleCell* inner = GroupAt(0);
    Adopt(outer, inner);
    title->ComputeDepth();
    EXPECT_EQ(title->GetDepth(), 3);
    Adopt(inner, Leaf(1));
    title->ComputeDepth();
    EXPECT_EQ(title->GetDepth(), 3);
    // The second argument is the level the count starts from: three levels counted from 1 give 4.
    EXPECT_EQ(CDSColumnTitle::ComputeDepth(title->TopCells(), 1), 4);
}

TEST_F(TitleTreeTest, GroupsSpanTheirChildrenAndLeavesReachTheBottom)
{
    AddColumns(3);
    CDSColumnTitleCell* group = GroupAt(0);
    Adopt(group, Leaf(0));
    Adopt(group, Leaf(1));
    title->ComputeDepth();
    ASSERT_EQ(title->GetDepth(), 2);
    // Two levels share 48 pixels, 24 each: the group takes rows 0 to 23 and its leaves 24 to 47.
    // Leaf 2 has no group above it, so it covers both levels, 0 to 47.
    title->SetHeightInPixels(48);
    title->LayoutCells(false);
    EXPECT_EQ(Rect(group), QStringLiteral("1,0,128,23"));
    EXPECT_EQ(Rect(Leaf(0)), QStringLiteral("1,24,64,47"));
    EXPECT_EQ(Rect(Leaf(1)), QStringLiteral("65,24,128,47"));
    EXPECT_EQ(Rect(Leaf(2)), QStringLiteral("129,0,192,47"));
    // The inner box follows its cell.
    const RECT box = group->GetControl(0)->GetBoundsRect();
    EXPECT_EQ(box.right - box.left, 127);

    // A group's own Height sets its level; the title row lays out at once.
    group->SetHeight(10 / report->PixelsPerUnitY());
    const int32_t own = group->Height().pixels;
    EXPECT_EQ(own, 10);
    EXPECT_EQ(Rect(group), QStringLiteral("1,0,128,9"));
    EXPECT_EQ(Rect(Leaf(1)), QStringLiteral("65,10,128,47"));

    // Undoing a Height change lays the row out again.
    group->RecordPropertyChange(kRefreshMetrics);
    group->SetHeight(20 / report->PixelsPerUnitY());
    EXPECT_EQ(Rect(Leaf(1)), QStringLiteral("65,20,128,47"));
    designer->GetController()->GetUndoManager()->Undo();
    EXPECT_EQ(group->Height().pixels, 10);
    EXPECT_EQ(Rect(Leaf(1)), QStringLiteral("65,10,128,47"));

    EXPECT_EQ(group->GetFirstColumn(), grid->GetColumn(0));
    EXPECT_EQ(group->GetLastColumn(), grid->GetColumn(1));
    // Of the columns a group spans, GetColumn answers with the last one.
    EXPECT_EQ(group->GetColumn(), grid->GetColumn(1));
    EXPECT_EQ(group->GetDeleteTarget(), group);
    EXPECT_EQ(Leaf(0)->GetParentCell(), group);
}

TEST_F(TitleTreeTest, EmptyGroupTakesNoWidth)
{
    AddColumns(2);
    CDSColumnTitleCell* empty = GroupAt(1);
    grid->RelayoutTitle();
    EXPECT_EQ(title->GetDepth(), 2);
    // With inclusive edges, a right edge one less than the left means zero width. The next leaf
    // starts at the same 65, so the empty group pushes nothing aside.
    EXPECT_EQ(empty->GetRect().left, 65);
    EXPECT_EQ(empty->GetRect().right, 64);
    EXPECT_EQ(Leaf(1)->GetRect().left, 65);
    EXPECT_EQ(empty->GetFirstColumn(), nullptr);
    EXPECT_EQ(empty->GetColumn(), nullptr);
}

TEST_F(TitleTreeTest, TitleRowHeightIsAMultipleOfTheDepth)
{
    AddColumns(2);
    CDSColumnTitleCell* outer = GroupAt(0);
    Adopt(outer, Leaf(0));
    title->ComputeDepth();
    title->SetHeightInPixels(50);
    // 50 divides evenly by a depth of 2 and is kept as it is.
    EXPECT_EQ(title->GetHeightInPixels(), 50);
    CDSColumnTitleCell* inner = GroupAt(0);
    Adopt(outer, inner);
    title->ComputeDepth();
    ASSERT_EQ(title->GetDepth(), 3);
    // The row still holds 50 from the earlier step, so 49 comes first to keep the next call from
    // asking for the height already set. At depth 3, 50 becomes 3 * 16 = 48 and not the nearer 51,
    // so the height is rounded down.
    title->SetHeightInPixels(49);
    title->SetHeightInPixels(50);
    EXPECT_EQ(title->GetHeightInPixels(), 48);
    // The height in units must follow the rounded pixels, not the 50 that was asked for.
    EXPECT_NEAR(title->Height().units, 48 / report->PixelsPerUnitY(), 1e-9);
}

TEST_F(TitleTreeTest, DeletedGroupsHandTheirChildrenToTheirPlace)
{
    AddColumns(4);
    // Top: leaf 1, group (leaves 2 and 3), leaf 4.
    CDSColumnTitleCell* group = GroupAt(3);
    Adopt(group, Leaf(1));
    Adopt(group, Leaf(2));
    grid->RelayoutTitle();
    ASSERT_EQ(Names(title->TopCells()), QStringLiteral("Column1,Column5,Column4"));
    title->DeleteTitleCell(group, true);
    EXPECT_EQ(Names(title->TopCells()), QStringLiteral("Column1,Column2,Column3,Column4"));
    // Children that move up to the top level must lose their parent link, or they would still
    // point to the deleted group.
    for (CDSColumnTitleCell* cell : title->TopCells())
        EXPECT_EQ(cell->GetParentCell(), nullptr);
    // Only the group's own cell is gone from the count; its leaves live on.
    EXPECT_EQ(title->GetCellCount(), 4);
    EXPECT_EQ(title->GetDepth(), 1);
    EXPECT_TRUE(designer->IsDirty());

    // Nested: the inner group's children move into the outer one at its place.
    CDSColumnTitleCell* outer = GroupAt(0);
    CDSColumnTitleCell* inner = GroupAt(0);
    Adopt(outer, Leaf(0));
    Adopt(outer, inner);
    Adopt(outer, Leaf(3));
    Adopt(inner, Leaf(1));
    Adopt(inner, Leaf(2));
    title->DeleteTitleCell(inner, false);
    EXPECT_EQ(Names(outer->Children()), QStringLiteral("Column1,Column2,Column3,Column4"));
    for (CDSColumnTitleCell* cell : outer->Children())
        EXPECT_EQ(cell->GetParentCell(), outer);
    // The number 5 is free again once the first group is deleted, so outer is given the name
    // Column5.
    EXPECT_EQ(Names(title->TopCells()), QStringLiteral("Column5"));
}

TEST_F(TitleTreeTest, RemoveFromTreeSearchesEveryLevel)
{
    AddColumns(3);
    CDSColumnTitleCell* group = GroupAt(0);
    Adopt(group, Leaf(1));
    // The leaf sits below a group, so a search of the top cells alone would miss it. The second
    // call finds nothing and says so by returning false.
    EXPECT_TRUE(CDSColumnTitle::RemoveTitleCellFromTree(title->TopCells(), Leaf(1)));
    EXPECT_TRUE(group->Children().empty());
    EXPECT_FALSE(CDSColumnTitle::RemoveTitleCellFromTree(title->TopCells(), Leaf(1)));
    EXPECT_EQ(Names(title->TopCells()), QStringLiteral("Column4,Column1,Column3"));
    // Removal only unlinks the cell. Three leaves and a group are still counted, so the count does
    // not come from walking the tree.
    EXPECT_EQ(title->GetCellCount(), 4);
}

TEST_F(TitleTreeTest, GroupCellsAreNamedLikeColumns)
{
    AddColumns(3);
    CDSColumnTitleCell* group = title->AddTitleGroupCell();
    EXPECT_EQ(group->GetName(), QStringLiteral("Column4"));
    EXPECT_EQ(group->GetText(), QStringLiteral("Column4"));
    EXPECT_TRUE(group->IsGroup());
    EXPECT_FALSE(group->IsFreeCell());
    EXPECT_EQ(group->GetOwnColumn(), nullptr);
    EXPECT_EQ(group->GetParentCell(), nullptr);
    EXPECT_EQ(title->TopCells().back(), group);
    EXPECT_TRUE(designer->IsDirty());
    EXPECT_TRUE(designer->IsPreviewStale());
    // Columns and groups draw on one number sequence: the group took 4, so the next column gets 5.
    CDSColumn* column = grid->AddColumn(false);
    EXPECT_EQ(column->GetName(), QStringLiteral("Column5"));
    // Only the exact prefix followed by digits counts.
    grid->GetColumn(0)->SetName(QStringLiteral("column9"));
    grid->GetColumn(1)->SetName(QStringLiteral("Column8x"));
    group->SetName(QStringLiteral("Heads"));
    EXPECT_EQ(group->GetName(), QStringLiteral("Heads"));
    // After the renames only Column3 and Column5 still match, so the next number is 6.
    EXPECT_EQ(title->NextColumnName(), QStringLiteral("Column6"));
    grid->GetColumn(2)->SetName(QStringLiteral("Column"));
    grid->GetColumn(3)->SetName(QStringLiteral("Column007"));
    // Column without digits is passed over, while 007 is read as the number 7, which gives 8.
    EXPECT_EQ(title->NextColumnName(), QStringLiteral("Column8"));
}

TEST_F(TitleTreeTest, DeletingAGroupRecordsTheGridForUndo)
{
    AddColumns(2);
    CDSColumnTitleCell* group = GroupAt(0);
    Adopt(group, Leaf(0));
    grid->RelayoutTitle();
    // A leaf's delete target is its column; its own Delete does nothing.
    Leaf(1)->Delete();
    // Two leaves and the group are all still there after the leaf's Delete.
    EXPECT_EQ(title->GetCellCount(), 3);
    group->Delete();
    EXPECT_EQ(Names(title->TopCells()), QStringLiteral("Column1,Column2"));
    KXUndoRedo::CUndoManager* undo = designer->GetController()->GetUndoManager();
    ASSERT_TRUE(undo->CanUndo());
    undo->Undo();
    // Bind has to run between the undo and the next use of title, and the group is then read from
    // TopCells, not through the old pointer.
    Bind();
    ASSERT_EQ(title->TopCells().size(), 2u);
    EXPECT_TRUE(title->TopCells().front()->IsGroup());
    EXPECT_EQ(Names(title->TopCells().front()->Children()), QStringLiteral("Column1"));
}

TEST_F(TitleTreeTest, GroupNamedLikeAColumnStaysAGroup)
{
    AddColumns(2);
    CDSColumnTitleCell* group = GroupAt(0);
    Adopt(group, Leaf(0));
    // The group now shares its name with the column of the other top cell. If loading told groups
    // from leaves by name alone, it would take this group for that column's leaf.
    group->SetNameBstr(QStringLiteral("Column2"));
    SaveAndReload();
    EXPECT_EQ(Names(title->TopCells()), QStringLiteral("Column2,Column2"));
    ASSERT_TRUE(title->TopCells().front()->IsGroup());
    EXPECT_EQ(Names(title->TopCells().front()->Children()), QStringLiteral("Column1"));
    EXPECT_EQ(title->TopCells().back(), Leaf(1));
}

TEST_F(TitleTreeTest, TreeRoundTripsThroughTheEngine)
{
    AddColumns(4);
    // Top: leaf 1, outer (inner (leaves 2, 3), leaf 4).
    CDSColumnTitleCell* inner = GroupAt(1);
    CDSColumnTitleCell* outer = GroupAt(1);
    Adopt(inner, Leaf(1));
    Adopt(inner, Leaf(2));
    Adopt(outer, inner);
    Adopt(outer, Leaf(3));
    inner->SetText(QStringLiteral("Inner"));
    outer->SetHeight(12 / report->PixelsPerUnitY());
    outer->SetBackColor(0x00FF00);
    Leaf(3)->SetText(QStringLiteral("Fourth"));
    grid->RelayoutTitle();
    ASSERT_EQ(title->GetDepth(), 3);

    const QByteArray text = SaveAndReload();
    // Four leaves and two groups make six cells.
    ASSERT_EQ(title->GetCellCount(), 6);
    EXPECT_EQ(title->GetDepth(), 3);
    EXPECT_EQ(Names(title->TopCells()), QStringLiteral("Column1,Column6"));
    CDSColumnTitleCell* outerAgain = title->TopCells()[1];
    ASSERT_TRUE(outerAgain->IsGroup());
    EXPECT_EQ(Names(outerAgain->Children()), QStringLiteral("Column5,Column4"));
    CDSColumnTitleCell* innerAgain = outerAgain->Children()[0];
    EXPECT_EQ(innerAgain->GetParentCell(), outerAgain);
    EXPECT_EQ(Names(innerAgain->Children()), QStringLiteral("Column2,Column3"));
    EXPECT_EQ(innerAgain->Children()[1]->GetParentCell(), innerAgain);
    EXPECT_EQ(innerAgain->GetText(), QStringLiteral("Inner"));
    EXPECT_EQ(outerAgain->Height().pixels, 12);
    EXPECT_EQ(outerAgain->BackColor(), OLE_COLOR(0x00FF00));
    EXPECT_EQ(Leaf(3)->GetText(), QStringLiteral("Fourth"));
    EXPECT_EQ(Leaf(3)->GetParentCell(), outerAgain);
    std::vector<CDSColumn*> expected;
    for (int i = 0; i < 4; ++i)
        expected.push_back(grid->GetColumn(i));
    // Walking the leaves from left to right must give the grid's own column order, however deeply
    // they are nested.
    EXPECT_EQ(title->LeafColumns(), expected);
    EXPECT_EQ(grid->GetColumn(0)->GetName(), QStringLiteral("Column1"));
    // Saving the reloaded design must give the same text, so nothing is lost or added on the way
    // through.
    EXPECT_EQ(KXDesign::CaptureEngineObject(SaveDesign().Get()), text);

    // Reloading the title row in place rebuilds the same tree.
    ComPtr<KXEngine::IEngineObject> engineRow;
    EngineDetailGridOf(saved.Get())->GetChild(u"ColumnTitle", engineRow.GetAddressOf());
    // The row already holds six cells here. Loading has to replace them, as adding to them would
    // double the count.
    title->LoadWithLinks(engineRow.Get(), true);
    ASSERT_EQ(title->GetCellCount(), 6);
    EXPECT_EQ(Names(title->TopCells()), QStringLiteral("Column1,Column6"));
    EXPECT_EQ(Leaf(3)->GetParentCell(), title->TopCells()[1]);
    EXPECT_EQ(title->IndexOfCell(Leaf(0)), 0);
    EXPECT_EQ(KXDesign::CaptureEngineObject(SaveDesign().Get()), text);

    // The explorer shows the subtrees under the title row.
    QTreeWidgetItem root;
    title->AddChildrenToExplorer(&root);
    ASSERT_EQ(root.childCount(), 2);
    ASSERT_EQ(root.child(1)->childCount(), 2);
    EXPECT_EQ(root.child(1)->child(0)->childCount(), 2);
    QTreeWidgetItem rows;
    content->AddChildrenToExplorer(&rows);
    // The content row lists its four cells flat, without the title's groups.
    EXPECT_EQ(rows.childCount(), 4);
}

} // namespace
