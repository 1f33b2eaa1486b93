/*
 * Tests the column title layout dialog against a live design, comparing its tree widget with the
 * grid's title cells after button clicks, drags and pop-up menu choices. Both sides are written in
 * one short text notation, so a test arranges the grid from a string, runs a script inside the
 * open dialog and compares strings. Changes reach the design while the dialog is still open, so
 * scripts check the model and the undo history as they go. Dialog scripts and menu answers have to
 * be queued before the click that uses them. The undo count, the dirty flag and byte snapshots of
 * the saved report show whether a step changed the design.
 */
#include "dialogs/column_title_layout_dlg.h"

#include "dialogs/coll_prop_inspector_dlg.h"
#include "editing/detail_grid_memento.h"
#include "model/column.h"
#include "model/column_content.h"
#include "model/selection_set.h"
#include "model/column_title.h"
#include "model/column_title_cell.h"
#include "model/kept_object.h"
#include "platform/win/cursors.h"
#include "platform/win/message_beep.h"
#include "platform/win/popup_menu.h"
#include "property/property_inspector.h"
#include "tests/dialogs/designer_fixture.h"
#include "tests/dialogs/dialog_driver.h"
#include "toolkit/resource_strings.h"
#include "workspace/band_container_wnd.h"
#include "workspace/detail_grid_tool_bar.h"

#include <QLabel>
#include <QTreeWidget>

using namespace KXDesign;
using KXPlatform::IDCANCEL;
using KXPlatform::IDOK;

namespace {

// "A,B,G(C,D)": leaves are columns, a name with parentheses a grouping cell.
struct Spec {
    QString name;
    // Set by the opening parenthesis and not by the children found, so "G()" is a grouping cell
    // without children and "G" is a column.
    bool group = false;
    std::vector<Spec> children;
};

// Recursive descent over the text with one shared position. A call stops at the end of the text or
// at a ')' it leaves unread, and the caller that read the matching '(' steps over it. For
// "A,G(B,C),D" the outer call reads A and G, the inner one B and C, and the outer one goes on at
// ",D".
std::vector<Spec> ParseList(const QString& text, int& at)
{
    std::vector<Spec> list;
    while (at < text.size() && text[at] != u')') {
        Spec spec;
        while (at < text.size() && text[at] != u',' && text[at] != u'(' && text[at] != u')')
            spec.name += text[at++];
        if (at < text.size() && text[at] == u'(') {
            spec.group = true;
            ++at;
            // The position moves by reference, so after this call it stands on the ')' that closes
            // this group.
            spec.children = ParseList(text, at);
            ++at; // ')'
        }
        list.push_back(spec);
        if (at < text.size() && text[at] == u',')
            ++at;
    }
    return list;
}

// Writes the cell in the notation ParseList reads, so an arranged text comes back unchanged. The
// parentheses depend on IsGroup(), which keeps an emptied group visible as "G()".
QString CellText(const CDSColumnTitleCell* cell)
{
    QString text = cell->GetName();
    if (cell->IsGroup()) {
        QStringList children;
        for (const CDSColumnTitleCell* child : cell->Children())
            children.append(CellText(child));
        text += u'(' + children.join(u',') + u')';
    }
    return text;
}

// The counterpart of CellText for the widget. The name and the children come from the tree items
// and only the kind of node from the cell, so a node that is missing, misplaced or still shows an
// old name makes the text differ from ModelText().
QString NodeText(const QTreeWidgetItem* node)
{
    QString text = node->text(0);
    const CDSColumnTitleCell* cell = CColumnTitleLayoutDlg::CellOf(node);
    if (cell && cell->IsGroup()) {
        QStringList children;
        for (int i = 0; i < node->childCount(); ++i)
            children.append(NodeText(node->child(i)));
        text += u'(' + children.join(u',') + u')';
    }
    return text;
}

QString TreeText(const QTreeWidget* tree)
{
    QStringList top;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        top.append(NodeText(tree->topLevelItem(i)));
    return top.join(u',');
}

// Searches all levels and returns the first exact match, or null when there is none. The arranged
// names therefore have to be unique within a test.
QTreeWidgetItem* FindNode(QTreeWidget* tree, const QString& name)
{
    const QList<QTreeWidgetItem*> found = tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.front();
}

class ColumnTitleLayoutTest : public KXTest::DialogDesignerTest {
protected:
    // Asks the report each time instead of keeping a pointer, so it follows a rebuilt or reloaded
    // design. The result is null when the report has no such grid.
    CDSDetailGrid* Grid() const { return dynamic_cast<CDSDetailGrid*>(Report()->DetailGrid()); }
    QString ModelText() const
    {
        QStringList top;
        for (const CDSColumnTitleCell* cell : Grid()->GetTitle()->TopCells())
            top.append(CellText(cell));
        return top.join(u',');
    }
    // Saves the report into a fresh engine report and returns its content as bytes. Two equal
    // snapshots mean equal saved designs, which covers more than the names and nesting in
    // ModelText().
    QByteArray Snapshot() const
    {
        ComPtr<KXEngine::IEngineReport> saved;
        KXEngine::CreateEngineReport(saved.GetAddressOf());
        Report()->Save(saved.Get(), true);
        return CaptureEngineObject(saved.Get());
    }

    // The grid's title tree made from the text, saved and loaded once as undo
    // does, with a clean history.
    void Arrange(const QString& text)
    {
        int at = 0;
        const std::vector<Spec> specs = ParseList(text, at);
        CDSDetailGrid* grid = Grid();
        CDSColumnTitle* title = grid->GetTitle();
        // Columns are handed out in reading order across all levels: for "A,G(C,H(D)),B,E" A gets
        // column 0, C column 1, D column 2, B column 3 and E column 4.
        int leaf = 0;
        // A std::function, because the lambda calls itself for the children and captures itself by
        // reference to do so.
        std::function<CDSColumnTitleCell*(const Spec&, CDSColumnTitleCell*)> make =
            [&](const Spec& spec, CDSColumnTitleCell* parent) -> CDSColumnTitleCell* {
            CDSColumnTitleCell* cell = nullptr;
            if (spec.group) {
                cell = title->AddTitleGroupCell();
                cell->SetName(spec.name);
                // Cleared so that the group holds just the cells of the spec, whatever it starts
                // out with.
                cell->Children().clear();
                for (const Spec& child : spec.children)
                    cell->Children().push_back(make(child, cell));
            } else {
                // Columns the grid already has are renamed and used again. One is added only when
                // the text has more leaves than the grid has columns, so repeated calls with the
                // same text don't add any.
                if (leaf >= grid->GetColumnCount())
                    grid->AddColumn(true);
                CDSColumn* column = grid->GetColumn(leaf++);
                column->SetName(spec.name);
                cell = column->GetTitleCell();
            }
            // Written for top-level cells too, as null: a column cell used again may still point
            // to the group it was in before.
            cell->SetParentCell(parent);
            return cell;
        };
        std::vector<CDSColumnTitleCell*> top;
        for (const Spec& spec : specs)
            top.push_back(make(spec, nullptr));
        // The parent pointers and child lists are complete by now. The new top row has to be in
        // place before the relayout, which works on the title tree.
        title->TopCells() = top;
        grid->RelayoutTitle();
        // The local grid and title pointers are not used past this call; ModelText() below fetches
        // the grid again.
        impl->RebuildDesign();
        // History and dirty flag are reset after the rebuild, so that tests can count records from
        // zero and take a set dirty flag as the dialog's doing.
        Undo()->Clear();
        designer->put_Dirty(VARIANT_FALSE);
        // A failed ASSERT leaves only this function, and the calling test goes on. The same holds
        // for the ASSERTs in ClickNode.
        ASSERT_EQ(ModelText(), text);
    }

    // The cast to a reference throws std::bad_cast if another dialog is shown, so a wrong dialog
    // can't go unnoticed.
    static CColumnTitleLayoutDlg& Dlg(QDialog& shown) { return dynamic_cast<CColumnTitleLayoutDlg&>(shown); }
    static QTreeWidget* Tree(QDialog& shown) { return Dlg(shown).GetTree(); }

    static QPoint LabelOf(QTreeWidget* tree, QTreeWidgetItem* node)
    {
        return tree->visualItemRect(node).center();
    }
    // A point 4 pixels left of the item's rectangle, at its middle height. It lies in the node's
    // row but off its label, which the dialog takes as "after this node" and not "into this node".
    static QPoint IndentOf(QTreeWidget* tree, QTreeWidgetItem* node)
    {
        const QRect rect = tree->visualItemRect(node);
        return QPoint(rect.left() - 4, rect.center().y());
    }
    // Sends the event straight to the widget, and it has been handled when this returns. Since no
    // hit test takes place, points outside the widget arrive as well, as they do while a pressed
    // button holds the mouse. The button is the one that changed, so a move passes Qt::NoButton,
    // while held is the state after the event.
    static void Mouse(QWidget* to, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint at)
    {
        QMouseEvent event(type, QPointF(at), QPointF(to->mapToGlobal(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(to, &event);
    }
    // Press on the node's label, move past the drag rectangle, to the point, release.
    static void Drag(QTreeWidget* tree, QTreeWidgetItem* node, QPoint to, Qt::MouseButton button = Qt::LeftButton)
    {
        QWidget* viewport = tree->viewport();
        const QPoint from = LabelOf(tree, node);
        Mouse(viewport, QEvent::MouseButtonPress, button, button, from);
        // The first move, 6 pixels down, is there to start the drag; the next one goes to the drop
        // point in one jump. The caller works out that point before the press, with the nodes
        // still in their old places.
        Mouse(viewport, QEvent::MouseMove, Qt::NoButton, button, from + QPoint(0, 6));
        Mouse(viewport, QEvent::MouseMove, Qt::NoButton, button, to);
        Mouse(viewport, QEvent::MouseButtonRelease, button, Qt::NoButton, to);
    }
    static void ClickNode(QDialog& shown, const QString& name)
    {
        QTreeWidget* tree = Tree(shown);
        QTreeWidgetItem* node = FindNode(tree, name);
        ASSERT_NE(node, nullptr) << name.toStdString();
        // The label's position is taken from the visible rectangle, so the node has to be scrolled
        // into view before the click.
        tree->scrollToItem(node);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, LabelOf(tree, node));
        ASSERT_EQ(tree->currentItem(), node);
    }
    // Opens the dialog through the designer's action and runs the script in it.
    void RunDialog(std::function<void(CColumnTitleLayoutDlg&)> script, int endWith = IDOK)
    {
        Run(kxdaReportColumnTitleLayout, kColumnTitleLayoutDlgId, [script, endWith](QDialog& shown) {
            CColumnTitleLayoutDlg& d = Dlg(shown);
            // Nodes under a collapsed parent have no rectangle to click or drag to, so the tree is
            // opened fully before the script runs.
            d.GetTree()->expandAll();
            script(d);
            return endWith;
        });
    }
};

TEST_F(ColumnTitleLayoutTest, OpensOnTheTitleTreeWithTheFirstNodeInspected)
{
    Arrange(QStringLiteral("A,G(B,H(C)),D"));
    ASSERT_TRUE(Enabled(kxdaReportColumnTitleLayout));
    RunDialog([&](CColumnTitleLayoutDlg& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("列标题布局"));
        EXPECT_EQ(d.GetDlgItemText(kIdcTitleNodesLabel), QStringLiteral("节点:"));
        EXPECT_EQ(d.GetDlgItemText(kIdcTitleToParent), QStringLiteral("上级"));
        EXPECT_EQ(d.GetDlgItemText(kIdcTitleToChild), QStringLiteral("下级"));
        EXPECT_EQ(d.GetDlgItemText(kIdcTitleColumns), QStringLiteral("列集合(&C)..."));
        EXPECT_EQ(d.GetDlgItemText(IDOK), QStringLiteral("确定"));
        EXPECT_EQ(d.GetDlgItemText(kIdcTitleHint), KXReuse::GetResString(28076));
        EXPECT_EQ(TreeText(d.GetTree()), QStringLiteral("A,G(B,H(C)),D"));
        // No click has been made yet, so the checks up to the next click describe the state the
        // dialog opens in.
        QTreeWidgetItem* first = d.GetTree()->topLevelItem(0);
        EXPECT_EQ(d.GetTree()->currentItem(), first);
        EXPECT_EQ(d.GetInspector()->GetObjects(), KXProperty::InspectedObjects{CColumnTitleLayoutDlg::CellOf(first)});
        EXPECT_EQ(d.GetInspector()->GetCatalog(), impl->GetPropertyCatalog());
        // Grouping cells and column cells carry different images.
        const QImage group = FindNode(d.GetTree(), QStringLiteral("G"))->icon(0).pixmap(16).toImage();
        const QImage column = first->icon(0).pixmap(16).toImage();
        EXPECT_NE(group, column);
        EXPECT_EQ(FindNode(d.GetTree(), QStringLiteral("H"))->icon(0).pixmap(16).toImage(), group);
        // The inspector: right of label 255, from the tree's top to 4 pixels above the hint.
        const QRect inspector = d.GetInspector()->geometry();
        EXPECT_EQ(inspector.left(), d.GetDlgItem(kIdcTitlePropertiesLabel)->geometry().left());
        // QRect::right() is left + width - 1, hence the + 1 here and for bottom() below. The right
        // margin has to equal the tree's left one: with the tree starting at 7, the inspector ends
        // 7 pixels before the dialog's right edge.
        EXPECT_EQ(inspector.right() + 1, d.width() - d.GetTree()->geometry().left());
        EXPECT_EQ(inspector.top(), d.GetTree()->geometry().top());
        EXPECT_EQ(inspector.bottom() + 1, d.GetDlgItem(kIdcTitleHint)->geometry().top() - 4);
        // A click on a node inspects its cell through the design's selection.
        ClickNode(d, QStringLiteral("C"));
        CDSColumnTitleCell* c = CColumnTitleLayoutDlg::CellOf(d.GetTree()->currentItem());
        EXPECT_EQ(impl->GetController()->GetSelectionSet()->GetAt(0), c);
        EXPECT_EQ(d.GetInspector()->GetObjects(), KXProperty::InspectedObjects{c});
    });
    // Opening the dialog, selecting nodes and confirming with OK must leave no record and no dirty
    // flag.
    EXPECT_FALSE(Undo()->CanUndo());
    EXPECT_FALSE(Dirty());
}

// Each button on the selected node, in sequence on one dialog: the tree and
// the grid's title cells after it, and one grid record or a beep.
TEST_F(ColumnTitleLayoutTest, MoveButtonsTable)
{
    Arrange(QStringLiteral("A,B,C,G(D),E"));
    struct Step {
        const char* select;
        int button;
        const char* after;
        bool beeps;
    };
    // Each row starts from the result of the row before, so inserting, removing or reordering rows
    // changes what the later ones have to expect. Of the 13 rows 5 beep, which leaves 8 undo
    // records at the end.
    const Step steps[] = {
        // Up moves the previous sibling after the selected node, which stays selected.
        {"C", kIdcTitleUp, "A,C,B,G(D),E", false},
        {"C", kIdcTitleUp, "C,A,B,G(D),E", false},
        {"C", kIdcTitleUp, "C,A,B,G(D),E", true},
        {"A", kIdcTitleDown, "C,B,A,G(D),E", false},
        {"A", kIdcTitleDown, "C,B,G(D),A,E", false},
        {"E", kIdcTitleDown, "C,B,G(D),A,E", true},
        // To child: the nearest previous grouping sibling takes it last.
        {"A", kIdcTitleToChild, "C,B,G(D,A),E", false},
        {"E", kIdcTitleToChild, "C,B,G(D,A,E)", false},
        {"B", kIdcTitleToChild, "C,B,G(D,A,E)", true},
        // Up on the first child of a group beeps; To parent puts it after the group.
        {"D", kIdcTitleUp, "C,B,G(D,A,E)", true},
        {"A", kIdcTitleToParent, "C,B,G(D,E),A", false},
        {"C", kIdcTitleToParent, "C,B,G(D,E),A", true},
        {"E", kIdcTitleUp, "C,B,G(E,D),A", false},
    };
    int records = 0;
    RunDialog([&](CColumnTitleLayoutDlg& d) {
        for (const Step& step : steps) {
            SCOPED_TRACE(std::string(step.select) + " " + std::to_string(step.button));
            ClickNode(d, QString::fromLatin1(step.select));
            QTreeWidgetItem* selected = d.GetTree()->currentItem();
            // The beep counter runs on over the whole process, so only the difference across the
            // click counts.
            const int beeps = KXPlatform::MessageBeepCount();
            KXTest::Click(d, step.button);
            const QString expected = QString::fromLatin1(step.after);
            EXPECT_EQ(TreeText(d.GetTree()), expected);
            EXPECT_EQ(ModelText(), expected);
            EXPECT_EQ(KXPlatform::MessageBeepCount() - beeps, step.beeps ? 1 : 0);
            // A refused move must add no record, so the expected total grows only on rows without
            // a beep.
            if (!step.beeps)
                ++records;
            EXPECT_EQ(Undo()->GetCount(), records);
            // The first row has to be a move that succeeds: with records still at 0 the index
            // would be -1. On rows that beep, this looks at the record of the last successful move
            // again.
            EXPECT_NE(dynamic_cast<KXUndoRedo::CDetailGridMemento*>(Undo()->GetAt(records - 1)), nullptr);
            // The node keeps the selection, and the tree the focus.
            EXPECT_EQ(CColumnTitleLayoutDlg::CellOf(d.GetTree()->currentItem())->GetName(),
                      QString::fromLatin1(step.select));
            EXPECT_EQ(d.focusWidget(), d.GetTree());
            // Only Up is held to the same tree item; for the other buttons the check by name above
            // is enough, which allows the item to be replaced by a new one.
            if (step.button == kIdcTitleUp && !step.beeps) {
                EXPECT_EQ(d.GetTree()->currentItem(), selected);
            }
            // The new parent has to be open, or the node just moved would be selected but hidden.
            // A successful move to child puts the node under a group, so parent() is not null
            // here.
            if (step.button == kIdcTitleToChild && !step.beeps) {
                EXPECT_TRUE(d.GetTree()->currentItem()->parent()->isExpanded());
            }
        }
    });
    EXPECT_TRUE(Dirty());
}

// Up keeps the selected group where it is: its node, expansion and children
// stay; the sibling is the one copied.
TEST_F(ColumnTitleLayoutTest, UpMovesThePreviousSiblingNotTheSelectedNode)
{
    Arrange(QStringLiteral("A,B,G(C,D)"));
    RunDialog([&](CColumnTitleLayoutDlg& d) {
        ClickNode(d, QStringLiteral("G"));
        // The pointer is kept across both clicks and used again below, which works only as long as
        // Up leaves this item alive and moves its neighbour instead.
        QTreeWidgetItem* group = d.GetTree()->currentItem();
        ASSERT_TRUE(group->isExpanded());
        KXTest::Click(d, kIdcTitleUp);
        EXPECT_EQ(TreeText(d.GetTree()), QStringLiteral("A,G(C,D),B"));
        KXTest::Click(d, kIdcTitleUp);
        EXPECT_EQ(TreeText(d.GetTree()), QStringLiteral("G(C,D),A,B"));
        EXPECT_EQ(d.GetTree()->currentItem(), group);
        EXPECT_TRUE(group->isExpanded());
        EXPECT_EQ(ModelText(), QStringLiteral("G(C,D),A,B"));
    });
    EXPECT_EQ(Undo()->GetCount(), 2);
}

// Drops classified by where the button is released.
TEST_F(ColumnTitleLayoutTest, DragAndDropTable)
{
    // kLabel and kIndent are points in the target's row. kAbove and kBelow lie 6 pixels outside
    // the viewport, and kNowhere is inside it, just above the bottom edge and below the last row.
    // kRightOfTree is beside the viewport and uses the target only for its height.
    enum Where { kLabel, kIndent, kAbove, kBelow, kNowhere, kRightOfTree };
    struct Case {
        const char* dragged;
        Where where;
        const char* target;
        const char* after;  // null: refused
        // The mode follows from the place alone, so refused rows carry one too: A on the label of
        // column B counts as last child and is then turned down. For kRightOfTree the value is a
        // filler that is not compared.
        TitleDropMode mode;
    };
    // Every row starts again from "A,G(C,H(D)),B,E". Dropping after a node puts the dragged one
    // among that node's siblings: A in the indent of D ends up inside H, and H in the indent of A
    // leaves G for the top level and takes D along.
    const Case cases[] = {
        {"A", kLabel, "G", "G(C,H(D),A),B,E", kTitleDropLastChild},
        {"A", kLabel, "H", "G(C,H(D,A)),B,E", kTitleDropLastChild},
        {"A", kIndent, "B", "G(C,H(D)),B,A,E", kTitleDropAfter},
        {"A", kIndent, "D", "G(C,H(D,A)),B,E", kTitleDropAfter},
        {"E", kAbove, nullptr, "E,A,G(C,H(D)),B", kTitleDropFirst},
        {"A", kBelow, nullptr, "G(C,H(D)),B,E,A", kTitleDropLast},
        {"A", kNowhere, nullptr, "G(C,H(D)),B,E,A", kTitleDropLast},
        {"H", kIndent, "A", "A,H(D),G(C),B,E", kTitleDropAfter},
        // Refused: a column cell's label, the node itself, its own descendant, beside the tree.
        {"A", kLabel, "B", nullptr, kTitleDropLastChild},
        {"A", kLabel, "A", nullptr, kTitleDropLastChild},
        {"G", kLabel, "H", nullptr, kTitleDropLastChild},
        {"G", kIndent, "D", nullptr, kTitleDropAfter},
        {"A", kRightOfTree, "B", nullptr, kTitleDropLast},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.dragged) + " onto " + (c.target ? c.target : "-") + " " + std::to_string(c.where));
        // Arranging anew also empties the history, so the record count after the dialog is 0 or 1
        // for this row alone.
        Arrange(QStringLiteral("A,G(C,H(D)),B,E"));
        const QByteArray before = Snapshot();
        const int beeps = KXPlatform::MessageBeepCount();
        RunDialog([&](CColumnTitleLayoutDlg& d) {
            QTreeWidget* tree = d.GetTree();
            QTreeWidgetItem* dragged = FindNode(tree, QString::fromLatin1(c.dragged));
            QTreeWidgetItem* target = c.target ? FindNode(tree, QString::fromLatin1(c.target)) : nullptr;
            ASSERT_NE(dragged, nullptr);
            const QRect area = tree->viewport()->rect();
            QPoint to;
            switch (c.where) {
            case kLabel: to = LabelOf(tree, target); break;
            case kIndent: to = IndentOf(tree, target); break;
            case kAbove: to = QPoint(20, -6); break;
            case kBelow: to = QPoint(20, area.bottom() + 6); break;
            // Relies on the tree being taller than its seven rows; otherwise this point would hit
            // a node.
            case kNowhere: to = QPoint(20, area.bottom() - 2); break;
            case kRightOfTree: to = QPoint(area.right() + 6, LabelOf(tree, target).y()); break;
            }
            // While the button is held: the mode, the drop target shown and the cursor.
            QWidget* viewport = tree->viewport();
            const QPoint from = LabelOf(tree, dragged);
            Mouse(viewport, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, from);
            Mouse(viewport, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, from + QPoint(0, 6));
            ASSERT_TRUE(d.IsDragging());
            ASSERT_NE(d.GetDragImage(), nullptr);
            EXPECT_TRUE(d.GetDragImage()->isVisible());
            Mouse(viewport, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, to);
            EXPECT_EQ(d.IsDropValid(), c.after != nullptr);
            if (c.where != kRightOfTree) {
                EXPECT_EQ(d.GetDropMode(), c.mode);
            }
            // The target is expected on refused rows too, so it tells where the mouse is, and
            // IsDropValid() and the cursor tell whether a drop is allowed. Outside the rows there
            // is none.
            EXPECT_EQ(d.GetDropTarget(), c.where == kLabel || c.where == kIndent ? target : nullptr);
            EXPECT_EQ(viewport->cursor().shape(), c.after ? Qt::ArrowCursor : Qt::ForbiddenCursor);
            Mouse(viewport, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, to);
            EXPECT_FALSE(d.IsDragging());
            EXPECT_EQ(d.GetDropTarget(), nullptr);
            // The drag image is hidden by the release and not destroyed, since it is still read
            // here.
            EXPECT_FALSE(d.GetDragImage()->isVisible());
            const QString expected = c.after ? QString::fromLatin1(c.after) : QStringLiteral("A,G(C,H(D)),B,E");
            EXPECT_EQ(TreeText(tree), expected);
            EXPECT_EQ(ModelText(), expected);
            // After a drop that was accepted, the dragged node is the selected one.
            if (c.after) {
                EXPECT_EQ(CColumnTitleLayoutDlg::CellOf(tree->currentItem())->GetName(),
                          QString::fromLatin1(c.dragged));
            }
        });
        // Counted over the whole run of the dialog: a refused drop beeps exactly once, and an
        // accepted one not at all.
        EXPECT_EQ(KXPlatform::MessageBeepCount() - beeps, c.after ? 0 : 1);
        EXPECT_EQ(Undo()->GetCount(), c.after ? 1 : 0);
        if (!c.after) {
            EXPECT_EQ(Snapshot(), before);
        }
    }
}

// The right button drags as well.
TEST_F(ColumnTitleLayoutTest, RightButtonDragMovesTheNode)
{
    Arrange(QStringLiteral("A,G(B),C"));
    RunDialog([&](CColumnTitleLayoutDlg& d) {
        QTreeWidget* tree = d.GetTree();
        // The label of G is looked up before Drag() sends its press, as part of the call's
        // arguments.
        Drag(tree, FindNode(tree, QStringLiteral("C")), LabelOf(tree, FindNode(tree, QStringLiteral("G"))),
             Qt::RightButton);
        EXPECT_EQ(TreeText(tree), QStringLiteral("A,G(B,C)"));
    });
    EXPECT_EQ(ModelText(), QStringLiteral("A,G(B,C)"));
}

// Add through the pop-up menu under the button; Remove of a grouping cell
// keeps its columns in its place, of a column cell deletes the column.
TEST_F(ColumnTitleLayoutTest, AddAndRemoveNodes)
{
    Arrange(QStringLiteral("A,G(B,H(C),D),E"));
    RunDialog([&](CColumnTitleLayoutDlg& d) {
        QTreeWidget* tree = d.GetTree();
        // The answer is queued first, because the click opens the menu and returns only after the
        // choice has been carried out.
        KXTest::PopupMenus().QueueAnswer(kIdmTitleAddColumn);
        KXTest::Click(d, kIdcTitleAdd);
        const KXPlatform::CScriptablePopupMenuService::Record* menu = KXTest::PopupMenus().Last();
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->menu.GetMenuItemCount(), 2);
        EXPECT_EQ(menu->menu.GetMenuString(kIdmTitleAddColumn, KXPlatform::MF_BYCOMMAND), QStringLiteral("列(&C)"));
        EXPECT_EQ(menu->menu.GetMenuString(kIdmTitleAddGroupCell, KXPlatform::MF_BYCOMMAND),
                  QStringLiteral("组标题格(&T)"));
        EXPECT_TRUE(menu->menu.FindCommand(kIdmTitleAddGroupCell)->isDefault);
        QWidget* add = d.GetDlgItem(kIdcTitleAdd);
        // The menu opens at the button's lower left corner, in screen coordinates.
        EXPECT_EQ(menu->point.x(), add->mapToGlobal(QPoint(0, 0)).x());
        EXPECT_EQ(menu->point.y(), add->mapToGlobal(QPoint(0, add->height())).y());
        ASSERT_EQ(Grid()->GetColumnCount(), 6);
        // The grid picks the new column's name, so it is read back and not written into the
        // expected texts. Index 5 is the sixth column, after the five made from A, B, C, D and E.
        const QString added = Grid()->GetColumn(5)->GetName();
        EXPECT_EQ(TreeText(tree), QStringLiteral("A,G(B,H(C),D),E,") + added);
        EXPECT_EQ(tree->currentItem()->text(0), added);
        EXPECT_EQ(d.GetInspector()->GetObjects(),
                  KXProperty::InspectedObjects{Grid()->GetColumn(5)->GetTitleCell()});
        EXPECT_EQ(Undo()->GetCount(), 1);

        KXTest::PopupMenus().QueueAnswer(kIdmTitleAddGroupCell);
        KXTest::Click(d, kIdcTitleAdd);
        CDSColumnTitleCell* group = CColumnTitleLayoutDlg::CellOf(tree->currentItem());
        ASSERT_NE(group, nullptr);
        EXPECT_TRUE(group->IsGroup());
        EXPECT_EQ(Grid()->GetTitle()->TopCells().back(), group);
        EXPECT_EQ(TreeText(tree), ModelText());
        EXPECT_EQ(Undo()->GetCount(), 2);
        // A dismissed menu adds nothing.
        KXTest::Click(d, kIdcTitleAdd);
        EXPECT_EQ(Undo()->GetCount(), 2);

        // Remove the new group, then G: H and the columns take G's place.
        KXTest::Click(d, kIdcTitleRemove);
        EXPECT_EQ(TreeText(tree), QStringLiteral("A,G(B,H(C),D),E,") + added);
        ClickNode(d, QStringLiteral("G"));
        KXTest::Click(d, kIdcTitleRemove);
        EXPECT_EQ(TreeText(tree), QStringLiteral("A,B,H(C),D,E,") + added);
        EXPECT_EQ(ModelText(), TreeText(tree));
        // Removing the two groups deleted no column: the five arranged ones and the added one are
        // still there.
        EXPECT_EQ(Grid()->GetColumnCount(), 6);
        // A group without previous sibling: its children go first under its parent.
        ClickNode(d, QStringLiteral("H"));
        KXTest::Click(d, kIdcTitleToParent); // beeps: H is top-level
        ClickNode(d, QStringLiteral("B"));
        KXTest::Click(d, kIdcTitleToChild); // beeps: no grouping sibling before B
        ClickNode(d, QStringLiteral("A"));
        KXTest::Click(d, kIdcTitleRemove);
        EXPECT_EQ(Grid()->GetColumnCount(), 5);
        EXPECT_EQ(Grid()->FindColumnByName(QStringLiteral("A")), nullptr);
        EXPECT_EQ(TreeText(tree), QStringLiteral("B,H(C),D,E,") + added);
        EXPECT_EQ(ModelText(), TreeText(tree));
        // The selection moves to a remaining node and the inspector with it.
        ASSERT_NE(tree->currentItem(), nullptr);
        EXPECT_EQ(d.GetInspector()->GetObjects(),
                  KXProperty::InspectedObjects{CColumnTitleLayoutDlg::CellOf(tree->currentItem())});
        // Two additions and three removals make five. The dismissed menu and the two refused moves
        // have left no record.
        EXPECT_EQ(Undo()->GetCount(), 5);
    });
    // Each change one record: undone one by one back to the start.
    while (Undo()->CanUndo())
        Undo()->Undo();
    // The undo loop ran after the dialog had closed, so the records have to work without it. The
    // added column is gone and A is back in its old place.
    EXPECT_EQ(ModelText(), QStringLiteral("A,G(B,H(C),D),E"));
}

// Removing every node leaves the inspector empty.
TEST_F(ColumnTitleLayoutTest, RemovingTheLastNodeEmptiesTheInspector)
{
    Arrange(QStringLiteral("G(A)"));
    RunDialog([&](CColumnTitleLayoutDlg& d) {
        // The dialog opens with G selected, and after its removal the selection passes to A, so
        // the second Remove needs no click in between.
        KXTest::Click(d, kIdcTitleRemove);
        EXPECT_EQ(TreeText(d.GetTree()), QStringLiteral("A"));
        KXTest::Click(d, kIdcTitleRemove);
        EXPECT_EQ(d.GetTree()->topLevelItemCount(), 0);
        EXPECT_TRUE(d.GetInspector()->GetObjects().empty());
        // With no node selected, each of the five buttons must do nothing but beep once.
        const int beeps = KXPlatform::MessageBeepCount();
        for (int button : {kIdcTitleRemove, kIdcTitleUp, kIdcTitleDown, kIdcTitleToParent, kIdcTitleToChild})
            KXTest::Click(d, button);
        EXPECT_EQ(KXPlatform::MessageBeepCount() - beeps, 5);
    });
    EXPECT_EQ(Grid()->GetColumnCount(), 0);
}

// A move confirmed with OK is taken back by one undo, to the same design text.
TEST_F(ColumnTitleLayoutTest, OkIsUndoneInOneStep)
{
    Arrange(QStringLiteral("A,B,G(C)"));
    const QByteArray before = Snapshot();
    RunDialog([&](CColumnTitleLayoutDlg& d) {
        QTreeWidget* tree = d.GetTree();
        // Dropping on the label of G appends, so A comes after C: "A,B,G(C)" turns into
        // "B,G(C,A)".
        Drag(tree, FindNode(tree, QStringLiteral("A")), LabelOf(tree, FindNode(tree, QStringLiteral("G"))));
        EXPECT_EQ(TreeText(tree), QStringLiteral("B,G(C,A)"));
    });
    // Kept to compare with the state after redo, which must give the same bytes again and not just
    // the same order of columns.
    const QByteArray after = Snapshot();
    EXPECT_NE(after, before);
    EXPECT_TRUE(Dirty());
    ASSERT_EQ(Undo()->GetCount(), 1);
    // Goes through the designer's action and not through the undo manager, so the command a user
    // would choose is tested too.
    ASSERT_EQ(designer->DoAction(kxdaEditUndo), S_OK);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(ModelText(), QStringLiteral("A,B,G(C)"));
    ASSERT_EQ(designer->DoAction(kxdaEditRedo), S_OK);
    EXPECT_EQ(Snapshot(), after);
}

// Closing with Escape after looking around leaves the design as it was.
TEST_F(ColumnTitleLayoutTest, CancelLeavesTheDesignAsItWas)
{
    Arrange(QStringLiteral("A,G(B,C),D"));
    const QByteArray before = Snapshot();
    RunDialog(
        [&](CColumnTitleLayoutDlg& d) {
            ClickNode(d, QStringLiteral("C"));
            ClickNode(d, QStringLiteral("G"));
            QTreeWidget* tree = d.GetTree();
            // A press and release without moving is no drag.
            const QPoint at = LabelOf(tree, FindNode(tree, QStringLiteral("D")));
            Mouse(tree->viewport(), QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at);
            Mouse(tree->viewport(), QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at);
            EXPECT_FALSE(d.IsDragging());
            // Escape closes the dialog from within the script, which is why the script returns 0
            // and no button id.
            QTest::keyClick(&d, Qt::Key_Escape);
            EXPECT_FALSE(d.IsRunning());
        },
        0);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_FALSE(Undo()->CanUndo());
    EXPECT_FALSE(Dirty());
}

// Columns opens the collection editor; the tree shows its changes afterwards.
TEST_F(ColumnTitleLayoutTest, ColumnsButtonOpensTheCollectionEditor)
{
    Arrange(QStringLiteral("A,G(B)"));
    RunDialog([&](CColumnTitleLayoutDlg& d) {
        // Queued before the click on Columns, since the collection editor opens and closes inside
        // that click. The script adds one column and confirms.
        KXTest::Dialogs().ScriptTemplate(kCollPropInspectorDlgId, [](QDialog& shown) {
            KXTest::Click(KXTest::AsTemplate(shown), kIdcCollectionAdd);
            return IDOK;
        });
        KXTest::Click(d, kIdcTitleColumns);
        // A script still pending here would mean that the editor never opened.
        EXPECT_EQ(KXTest::Dialogs().PendingScripts(), 0u);
        ASSERT_EQ(Grid()->GetColumnCount(), 3);
        EXPECT_EQ(TreeText(d.GetTree()), QStringLiteral("A,G(B),") + Grid()->GetColumn(2)->GetName());
        // After the refresh the first node is the selected one, not the new column.
        EXPECT_EQ(d.GetTree()->currentItem(), d.GetTree()->topLevelItem(0));
    });
}

// A grouping cell renamed while the dialog is open shows its new name.
TEST_F(ColumnTitleLayoutTest, RenamedCellShowsItsNewName)
{
    Arrange(QStringLiteral("A,G(B)"));
    RunDialog([&](CColumnTitleLayoutDlg& d) {
        QTreeWidgetItem* node = FindNode(d.GetTree(), QStringLiteral("G"));
        CDSColumnTitleCell* group = CColumnTitleLayoutDlg::CellOf(node);
        group->SetName(QStringLiteral("Heading"));
        // SetName() is followed by the change notice, on which the open dialog has to update the
        // text. The node pointer from before is read again below, so the item has to be changed in
        // place.
        impl->GetController()->NotifyChange(kChangeObjectName, group);
        EXPECT_EQ(node->text(0), QStringLiteral("Heading"));
    });
}

// The action is on the grid's context menu and toolbar; layout-only mode and
// a report without a grid disable it.
TEST_F(ColumnTitleLayoutTest, ReachedFromTheContextMenuAndTheToolbar)
{
    Arrange(QStringLiteral("A,B"));
    CDSDetailGrid* grid = Grid();
    grid->Select(false);
    auto* band = dynamic_cast<QWidget*>(grid->GetContent());
    ASSERT_NE(band, nullptr);
    // The menu answer and the dialog script are both queued before the right click, because the
    // click leads through the menu straight into the dialog.
    KXTest::PopupMenus().QueueAnswer(kxdaReportColumnTitleLayout);
    KXTest::Dialogs().ScriptTemplate(kColumnTitleLayoutDlgId, [](QDialog& shown) {
        EXPECT_EQ(TreeText(Tree(shown)), QStringLiteral("A,B"));
        return IDOK;
    });
    // The click goes to the host's window, so the band's centre is converted to host coordinates
    // and the event takes the normal route to the band.
    const QPoint at = band->mapTo(&host, QPoint(band->width() / 2, band->height() / 2));
    QTest::mouseClick(host.windowHandle(), Qt::RightButton, Qt::NoModifier, at);
    QApplication::processEvents();
    ASSERT_FALSE(KXTest::PopupMenus().Shown().empty());
    const KXPlatform::MenuItem* item = KXTest::PopupMenus().Last()->menu.FindCommand(kxdaReportColumnTitleLayout);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->enabled);
    EXPECT_EQ(KXTest::Dialogs().PendingScripts(), 0u);

    auto* container = dynamic_cast<CBandContainerWnd*>(impl->GetBandContainer());
    ASSERT_NE(container, nullptr);
    ASSERT_NE(container->GetDetailGridToolbar(), nullptr);
    QWidget* button = container->GetDetailGridToolbar()->GetButtonWidget(kCmdColumnTitleLayout);
    ASSERT_NE(button, nullptr);
    // A null script makes no checks inside the dialog; what counts is that the toolbar button
    // opens it and so uses up the script.
    KXTest::Dialogs().ScriptTemplate(kColumnTitleLayoutDlgId, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(KXTest::Dialogs().PendingScripts(), 0u);

    ASSERT_EQ(designer->put_OnlyLayout(VARIANT_TRUE), S_OK);
    EXPECT_FALSE(Enabled(kxdaReportColumnTitleLayout));
    const size_t runs = KXTest::Dialogs().Runs().size();
    // The disabled action still returns S_OK, so only the unchanged number of dialog runs shows
    // that nothing was opened.
    EXPECT_EQ(designer->DoAction(kxdaReportColumnTitleLayout), S_OK);
    EXPECT_EQ(KXTest::Dialogs().Runs().size(), runs);
    // Layout-only mode is switched off first, so that the missing grid is the only reason left for
    // the action to be disabled.
    ASSERT_EQ(designer->put_OnlyLayout(VARIANT_FALSE), S_OK);
    KXTest::ReportSetup noGrid;
    noGrid.grid = false;
    Load(noGrid);
    EXPECT_FALSE(Enabled(kxdaReportColumnTitleLayout));
}

} // namespace
