/*
 * Drives the collection editor, a member list beside an embedded property inspector, over a
 * report's parameters, groups, columns and fields. The fixture starts with three members in each
 * collection, rebuilds the design once and then clears the undo history and the dirty flag. An
 * action number, a context menu or a property row opens the editor, and the test works on it in a
 * callback while it is shown. There the members of the live design are compared with the list's
 * texts, the pointers in its items and the inspector's objects. Undo is checked by comparing the
 * saved design before and after.
 */
#include "dialogs/coll_prop_inspector_dlg.h"

#include "model/column.h"
#include "model/column_content.h"
#include "model/field.h"
#include "model/group.h"
#include "model/kept_object.h"
#include "property/collection_members.h"
#include "property/collection_property.h"
#include "property/property_dialog_runners.h"
#include "platform/win/popup_menu.h"
#include "property/property_inspector.h"
#include "tests/dialogs/designer_fixture.h"
#include "tests/dialogs/dialog_driver.h"
#include "toolkit/resource_strings.h"

#include <QLineEdit>
#include <QListWidget>

using namespace KXDesign;
using KXPlatform::IDOK;

namespace {

// The collection of each action, read from the live design.
std::vector<CDSObject*> MembersOf(CDSReport* report, long action)
{
    // The result holds borrowed pointers in the collection's order. They are good until the design
    // is rebuilt, which undo does too, so the tests ask again after such a step. The group, column
    // and field cases need a report with a detail grid; the parameters do not.
    std::vector<CDSObject*> members;
    auto* grid = dynamic_cast<CDSDetailGrid*>(report->DetailGrid());
    const auto add = [&members](const auto& owned) {
        for (const auto& member : owned)
            members.push_back(member.get());
    };
    switch (action) {
    case kxdaReportParameterCollection: add(report->Parameters()); break;
    case kxdaReportGroupCollection: add(grid->Groups()); break;
    case kxdaReportColumnCollection: add(grid->Columns()); break;
    case kxdaReportFieldCollection: add(grid->GetRecordset()->Fields()); break;
    default: break;
    }
    return members;
}

QStringList NamesOf(const std::vector<CDSObject*>& members)
{
    QStringList names;
    for (CDSObject* member : members)
        names.append(member->GetName());
    return names;
}

// Clicks the value cell of the Name row in the embedded inspector's grid;
// the row's line edit, or null.
QLineEdit* OpenNameEdit(KXProperty::CPropertyGrid& grid)
{
    // A missing row is reported and ends the function, so no click goes to a cell that does not
    // exist. Callers have to test the result for null before typing.
    const int row = grid.FindRow(QStringLiteral("Name"));
    EXPECT_GE(row, 0);
    if (row < 0)
        return nullptr;
    // The click makes the row current and opens its in-place editor; the cast gives null when that
    // is not a line edit.
    QTest::mouseClick(&grid, Qt::LeftButton, Qt::NoModifier, grid.ValueCellRect(row).center());
    auto* edit = grid.GetCurrentProperty() ? qobject_cast<QLineEdit*>(grid.GetCurrentProperty()->GetEditorWindow())
                                           : nullptr;
    EXPECT_NE(edit, nullptr);
    return edit;
}

class CollectionEditorTest : public KXTest::DialogDesignerTest {
protected:
    void SetUp() override
    {
        DialogDesignerTest::SetUp();
        // Three of each: the designer's own insert actions.
        for (long insert : {kxdaInsertColumn, kxdaInsertColumn, kxdaInsertGroup, kxdaInsertGroup, kxdaInsertGroup,
                            kxdaInsertField, kxdaInsertField, kxdaInsertField, kxdaInsertParameter,
                            kxdaInsertParameter})
            ASSERT_EQ(designer->DoAction(insert), S_OK);
        // Columns and parameters are inserted twice and still count three, so the loaded report
        // brings one of each. The tests index rows 0 to 2, so a wrong count stops here.
        for (long action : kCollections)
            ASSERT_EQ(MembersOf(Report(), action).size(), 3u) << action;
        // Saved and loaded once, as undo does: new fields then name their
        // database columns, and the design text stays the same from here on.
        impl->RebuildDesign();
        Undo()->Clear();
        designer->put_Dirty(VARIANT_FALSE);
    }

    // The cast by reference throws if another dialog is shown, so a mix-up fails at once instead
    // of working on the wrong object.
    static CCollPropInspectorDlg& Dlg(QDialog& shown) { return dynamic_cast<CCollPropInspectorDlg&>(shown); }
    static QListWidget* List(QDialog& shown) { return Dlg(shown).Item<QListWidget>(kIdcCollectionList); }
    static std::vector<int> Selected(QDialog& shown)
    {
        std::vector<int> rows;
        for (int i = 0; i < List(shown)->count(); ++i)
            if (List(shown)->item(i)->isSelected())
                rows.push_back(i);
        return rows;
    }
    // Each list item carries the pointer of its member. Comparing these with the live design finds
    // an item that still points to a replaced object, which equal names would hide.
    static std::vector<CDSObject*> ItemData(QDialog& shown)
    {
        std::vector<CDSObject*> data;
        for (int i = 0; i < List(shown)->count(); ++i)
            data.push_back(reinterpret_cast<CDSObject*>(KXPlatform::ListBox_GetItemData(List(shown), i)));
        return data;
    }
    // Toggles the row and leaves the other rows as they are. visualItemRect is in viewport
    // coordinates, so the click goes to the viewport.
    static void CtrlClick(QDialog& shown, int row)
    {
        QListWidget* list = List(shown);
        const QPoint at = list->visualItemRect(list->item(row)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, at);
    }
    // Saves the design into a fresh engine report and captures that. Equal snapshots say more than
    // equal names or counts, and they can be compared across a rebuild, where object pointers
    // cannot.
    QByteArray Snapshot() const
    {
        ComPtr<KXEngine::IEngineReport> saved;
        KXEngine::CreateEngineReport(saved.GetAddressOf());
        Report()->Save(saved.Get(), true);
        return CaptureEngineObject(saved.Get());
    }

    static constexpr long kCollections[] = {kxdaReportParameterCollection, kxdaReportGroupCollection,
                                            kxdaReportColumnCollection, kxdaReportFieldCollection};
};

// The title, the members in order, the first one selected and inspected,
// and Up and Down only where the collection moves its members.
TEST_F(CollectionEditorTest, OpensOnTheMembersOfEachCollection)
{
    const struct {
        long action;
        int title;
        bool moves;
    } cases[] = {{kxdaReportParameterCollection, 22013, true},
                 {kxdaReportGroupCollection, 22012, true},
                 {kxdaReportColumnCollection, 22010, false},
                 {kxdaReportFieldCollection, 22011, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        EXPECT_TRUE(Enabled(c.action));
        // Read before the editor opens: equal item data then also shows that opening it does not
        // replace the members.
        const std::vector<CDSObject*> members = MembersOf(Report(), c.action);
        Run(c.action, kCollPropInspectorDlgId, [&](QDialog& shown) {
            CCollPropInspectorDlg& d = Dlg(shown);
            EXPECT_EQ(d.windowTitle(), KXReuse::GetResString(UINT(c.title)));
            EXPECT_EQ(KXTest::ListTexts(d, kIdcCollectionList), NamesOf(members));
            EXPECT_EQ(ItemData(shown), members);
            EXPECT_EQ(Selected(shown), std::vector<int>{0});
            EXPECT_EQ(d.GetInspector()->GetObjects(), KXProperty::InspectedObjects{members[0]});
            EXPECT_EQ(d.GetInspector()->GetCatalog(), impl->GetPropertyCatalog());
            EXPECT_EQ(d.IsWindowEnabled(kIdcCollectionUp), c.moves);
            EXPECT_EQ(d.IsWindowEnabled(kIdcCollectionDown), c.moves);
            EXPECT_EQ(d.GetDlgItemText(kIdcCollectionAdd), QStringLiteral("增加(&A)"));
            EXPECT_EQ(d.GetDlgItemText(IDOK), QStringLiteral("关闭(&C)"));
            // The inspector sits right of the list, inside the dialog.
            EXPECT_TRUE(d.rect().contains(d.GetInspector()->geometry()));
            EXPECT_GE(d.GetInspector()->geometry().left(), List(shown)->geometry().right());
            return IDOK;
        });
        EXPECT_FALSE(Dirty());
    }
}

// Each change is one undo step that brings the whole design back.
TEST_F(CollectionEditorTest, AddRemoveUpDownAreEachUndoneInOneStep)
{
    enum Op { kAdd, kRemove, kRemoveLast, kUp, kDown, kUpFirst, kDownLast };
    // kUp on row 1 gives {1, 0, 2}: the second member now stands first, and the selection moves
    // with it to row 0. Removing row 0 selects row 0 again; removing row 2, the last, falls back
    // to row 1. The last two cases press a button where there is no room to move.
    const struct {
        Op op;
        int select;
        // The members afterwards as indexes into the old list (-1 the new one).
        std::vector<int> order;
        std::vector<int> selected;
        bool changes;
    } ops[] = {
        {kAdd, 0, {0, 1, 2, -1}, {3}, true},     {kRemove, 0, {1, 2}, {0}, true},
        {kRemoveLast, 2, {0, 1}, {1}, true},     {kUp, 1, {1, 0, 2}, {0}, true},
        {kDown, 1, {0, 2, 1}, {2}, true},        {kUpFirst, 0, {0, 1, 2}, {0}, false},
        {kDownLast, 2, {0, 1, 2}, {2}, false},
    };
    for (long action : kCollections) {
        for (const auto& o : ops) {
            const bool moves = action != kxdaReportColumnCollection;
            if (!moves && (o.op == kUp || o.op == kDown || o.op == kUpFirst || o.op == kDownLast))
                continue;
            SCOPED_TRACE(testing::Message() << action << " op " << int(o.op));
            // Cleared for each case, so that one undo followed by CanUndo() being false proves a
            // single step. The snapshot and the old members are taken after this, since the undo
            // of the previous case may have replaced the objects.
            Undo()->Clear();
            designer->put_Dirty(VARIANT_FALSE);
            const QByteArray before = Snapshot();
            const std::vector<CDSObject*> old = MembersOf(Report(), action);
            Run(action, kCollPropInspectorDlgId, [&](QDialog& shown) {
                CCollPropInspectorDlg& d = Dlg(shown);
                KXTest::ClickListItem(d, kIdcCollectionList, o.select);
                const int button = o.op == kAdd ? kIdcCollectionAdd
                                   : (o.op == kRemove || o.op == kRemoveLast) ? kIdcCollectionRemove
                                   : (o.op == kUp || o.op == kUpFirst)        ? kIdcCollectionUp
                                                                              : kIdcCollectionDown;
                KXTest::Click(d, button);
                const std::vector<CDSObject*> now = MembersOf(Report(), action);
                EXPECT_EQ(d.GetMembers(), now);
                EXPECT_EQ(ItemData(shown), now);
                EXPECT_EQ(KXTest::ListTexts(d, kIdcCollectionList), NamesOf(now));
                EXPECT_EQ(now.size(), o.order.size());
                // Both sizes limit the loop, so a wrong count is reported above without reading
                // past either list. The comparison is by pointer: moving and removing keep the
                // surviving objects. The new member, -1, has no old one to compare with.
                for (size_t i = 0; i < o.order.size() && i < now.size(); ++i) {
                    if (o.order[i] >= 0) {
                        EXPECT_EQ(now[i], old[size_t(o.order[i])]) << i;
                    }
                }
                EXPECT_EQ(Selected(shown), o.selected);
                KXProperty::InspectedObjects inspected;
                for (int row : o.selected)
                    inspected.push_back(now[size_t(row)]);
                EXPECT_EQ(d.GetInspector()->GetObjects(), inspected);
                return IDOK;
            });
            EXPECT_EQ(Dirty(), o.changes);
            // Up on the first member and Down on the last record no step and leave the design as
            // it was, so there is nothing to undo and the case ends here.
            if (!o.changes) {
                EXPECT_FALSE(Undo()->CanUndo());
                EXPECT_EQ(Snapshot(), before);
                continue;
            }
            EXPECT_NE(Snapshot(), before);
            ASSERT_TRUE(Undo()->CanUndo());
            Undo()->Undo();
            EXPECT_EQ(Snapshot(), before);
            EXPECT_FALSE(Undo()->CanUndo());
        }
    }
}

// Two selected members: no moving, both inspected; Remove takes both and
// selects what then stands at the first index; removing the rest empties
// the list and the inspector.
TEST_F(CollectionEditorTest, SeveralSelectedAndRemovingAll)
{
    Run(kxdaReportGroupCollection, kCollPropInspectorDlgId, [&](QDialog& shown) {
        CCollPropInspectorDlg& d = Dlg(shown);
        const std::vector<CDSObject*> old = d.GetMembers();
        CtrlClick(shown, 1);
        EXPECT_EQ(Selected(shown), (std::vector<int>{0, 1}));
        EXPECT_FALSE(d.IsWindowEnabled(kIdcCollectionUp));
        EXPECT_FALSE(d.IsWindowEnabled(kIdcCollectionDown));
        EXPECT_EQ(d.GetInspector()->GetObjects(), (KXProperty::InspectedObjects{old[0], old[1]}));
        KXTest::Click(d, kIdcCollectionRemove);
        // Rows 0 and 1 are gone and the old third member stands at row 0, already selected. The
        // next Remove therefore takes it without another click, and the one after that finds no
        // selection.
        EXPECT_EQ(d.GetMembers(), std::vector<CDSObject*>{old[2]});
        EXPECT_EQ(Selected(shown), std::vector<int>{0});
        KXTest::Click(d, kIdcCollectionRemove);
        EXPECT_EQ(List(shown)->count(), 0);
        EXPECT_TRUE(d.GetInspector()->GetObjects().empty());
        // Nothing selected: nothing removed.
        KXTest::Click(d, kIdcCollectionRemove);
        EXPECT_EQ(List(shown)->count(), 0);
        return IDOK;
    });
    EXPECT_TRUE(Dirty());
    auto* grid = dynamic_cast<CDSDetailGrid*>(Report()->DetailGrid());
    EXPECT_EQ(grid->GetGroupCount(), 0);
}

// A rename in the embedded inspector is one undo step and shows in the list
// at once.
TEST_F(CollectionEditorTest, TheEmbeddedInspectorRenamesAMember)
{
    const QByteArray before = Snapshot();
    Run(kxdaReportFieldCollection, kCollPropInspectorDlgId, [&](QDialog& shown) {
        CCollPropInspectorDlg& d = Dlg(shown);
        KXTest::ClickListItem(d, kIdcCollectionList, 1);
        KXProperty::CPropertyGrid& grid = d.GetInspector()->GetGrid();
        QLineEdit* edit = OpenNameEdit(grid);
        if (!edit)
            return IDOK;
        // Everything is selected first, so that the typing replaces the old name instead of adding
        // to it; Return commits.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, QStringLiteral("Amount"));
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(d.GetMembers()[1]->GetName(), QStringLiteral("Amount"));
        EXPECT_EQ(KXTest::ListTexts(d, kIdcCollectionList)[1], QStringLiteral("Amount"));
        EXPECT_EQ(Selected(shown), std::vector<int>{1});
        return IDOK;
    });
    // Read from the report after the dialog has closed, so the rename is in the design and not
    // just in the list. Without a detail grid the empty name fails the check.
    EXPECT_EQ(Report()->DetailGrid() ? Recordset()->FieldAt(1)->GetName() : QString(), QStringLiteral("Amount"));
    ASSERT_TRUE(Undo()->CanUndo());
    Undo()->Undo();
    EXPECT_EQ(Snapshot(), before);
}

// Losing activation ends a half-typed edit of the inspector with commit.
TEST_F(CollectionEditorTest, DeactivationCommitsThePendingEdit)
{
    Run(kxdaReportParameterCollection, kCollPropInspectorDlgId, [&](QDialog& shown) {
        CCollPropInspectorDlg& d = Dlg(shown);
        // The dialog has to be active first, or there would be no deactivation to react to.
        d.activateWindow();
        QApplication::processEvents();
        KXProperty::CPropertyGrid& grid = d.GetInspector()->GetGrid();
        QLineEdit* edit = OpenNameEdit(grid);
        if (!edit)
            return IDOK;
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, QStringLiteral("Month"));
        // The typing has not reached the member yet; the edit is still pending. That gives the
        // same check after the switch its meaning.
        EXPECT_NE(d.GetMembers()[0]->GetName(), QStringLiteral("Month"));
        QWidget other;
        other.resize(100, 100);
        other.show();
        other.activateWindow();
        // Tells Qt directly that the other window is active instead of relying on the window
        // system; the events processed after it let the dialog react.
        QApplication::setActiveWindow(&other);
        QApplication::processEvents();
        EXPECT_FALSE(d.isActiveWindow());
        EXPECT_EQ(d.GetMembers()[0]->GetName(), QStringLiteral("Month"));
        EXPECT_EQ(KXTest::ListTexts(d, kIdcCollectionList)[0], QStringLiteral("Month"));
        return IDOK;
    });
    EXPECT_EQ(Report()->Parameters()[0]->GetName(), QStringLiteral("Month"));
}

// A rebuild of the design tree while the editor is open replaces the owner
// and its members: the editor reads them again and goes on with the new ones.
TEST_F(CollectionEditorTest, ReadsItsMembersAgainAfterARebuild)
{
    for (long action : kCollections) {
        SCOPED_TRACE(action);
        Undo()->Clear();
        const QByteArray before = Snapshot();
        Run(action, kCollPropInspectorDlgId, [&](QDialog& shown) {
            CCollPropInspectorDlg& d = Dlg(shown);
            KXTest::ClickListItem(d, kIdcCollectionList, 1);
            // The rebuild replaces the objects behind the list while the dialog is open, so now
            // has to be read after it. The selection survives by row: row 1 is still selected, but
            // with a new object behind it.
            impl->RebuildDesign();
            const std::vector<CDSObject*> now = MembersOf(Report(), action);
            EXPECT_EQ(d.GetMembers(), now);
            EXPECT_EQ(ItemData(shown), now);
            EXPECT_EQ(Selected(shown), std::vector<int>{1});
            KXTest::ClickListItem(d, kIdcCollectionList, 2);
            EXPECT_EQ(d.GetInspector()->GetObjects(), KXProperty::InspectedObjects{now[2]});
            KXTest::ClickListItem(d, kIdcCollectionList, 1);
            EXPECT_EQ(d.GetInspector()->GetObjects(), KXProperty::InspectedObjects{now[1]});
            // Changes have to work on the new owner too: Remove takes row 1 and leaves the first
            // and third members, Add brings the count back to 3.
            KXTest::Click(d, kIdcCollectionRemove);
            const std::vector<CDSObject*> after = MembersOf(Report(), action);
            EXPECT_EQ(after, (std::vector<CDSObject*>{now[0], now[2]}));
            EXPECT_EQ(ItemData(shown), after);
            KXTest::Click(d, kIdcCollectionAdd);
            EXPECT_EQ(ItemData(shown), MembersOf(Report(), action));
            EXPECT_EQ(List(shown)->count(), 3);
            return IDOK;
        });
        // Remove and Add are separate steps, so the undo runs until the history is empty. It was
        // cleared at the start of the round, so this leads back to the state of the first
        // snapshot.
        while (Undo()->CanUndo())
            Undo()->Undo();
        EXPECT_EQ(Snapshot(), before);
    }
}

// The grid's context menu holds the grid's collections; layout-only mode
// disables all four, and without a grid only the parameters remain.
TEST_F(CollectionEditorTest, ReachedFromTheContextMenuAndEnabled)
{
    auto* grid = dynamic_cast<CDSDetailGrid*>(Report()->DetailGrid());
    ASSERT_NE(grid, nullptr);
    grid->Select(false);
    auto* band = dynamic_cast<QWidget*>(grid->GetContent());
    ASSERT_NE(band, nullptr);
    for (long action : {kxdaReportGroupCollection, kxdaReportColumnCollection, kxdaReportFieldCollection}) {
        SCOPED_TRACE(action);
        // The menu's answer and the editor's script are queued before the right click, because the
        // click opens the menu, picks the action and runs the editor.
        KXTest::PopupMenus().QueueAnswer(action);
        const std::vector<CDSObject*> members = MembersOf(Report(), action);
        KXTest::Dialogs().ScriptTemplate(kCollPropInspectorDlgId, [&](QDialog& shown) {
            EXPECT_EQ(ItemData(shown), members);
            return IDOK;
        });
        // The click is sent to the host's window, so the middle of the band is first mapped to the
        // host's coordinates.
        const QPoint at = band->mapTo(&host, QPoint(band->width() / 2, band->height() / 2));
        QTest::mouseClick(host.windowHandle(), Qt::RightButton, Qt::NoModifier, at);
        QApplication::processEvents();
        ASSERT_FALSE(KXTest::PopupMenus().Shown().empty());
        const KXPlatform::MenuItem* item = KXTest::PopupMenus().Last()->menu.FindCommand(action);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->enabled);
        EXPECT_EQ(KXTest::Dialogs().PendingScripts(), 0u);
    }
    ASSERT_EQ(designer->put_OnlyLayout(VARIANT_TRUE), S_OK);
    for (long action : kCollections)
        EXPECT_FALSE(Enabled(action)) << action;
    // Turned off again so that the disabled actions below come from the missing grid and not from
    // the layout mode. The load that follows replaces the design; grid and band from above are not
    // used after it.
    ASSERT_EQ(designer->put_OnlyLayout(VARIANT_FALSE), S_OK);
    KXTest::ReportSetup withoutGrid;
    withoutGrid.grid = false;
    Load(withoutGrid);
    EXPECT_TRUE(Enabled(kxdaReportParameterCollection));
    for (long action : {kxdaReportGroupCollection, kxdaReportColumnCollection, kxdaReportFieldCollection})
        EXPECT_FALSE(Enabled(action)) << action;
}

// The "..." of a collection row opens the editor the module installed.
TEST_F(CollectionEditorTest, TheCollectionPropertyOpensTheInstalledEditor)
{
    const auto& open = KXProperty::GetPropertyDialogRunners().openCollectionEditor;
    ASSERT_TRUE(bool(open));
    KXProperty::CCollectionProperty property;
    KXProperty::InitParametersCollection(property);
    KXTest::Dialogs().ScriptTemplate(kCollPropInspectorDlgId, [&](QDialog& shown) {
        EXPECT_EQ(KXTest::ListTexts(KXTest::AsTemplate(shown), kIdcCollectionList), NamesOf(MembersOf(Report(), 303)));
        KXTest::Click(KXTest::AsTemplate(shown), kIdcCollectionAdd);
        return IDOK;
    });
    // The runner is called directly with the report as the object and returns after the dialog has
    // closed. Three parameters and the one added make 4.
    open(&property, Report());
    EXPECT_EQ(KXTest::Dialogs().PendingScripts(), 0u);
    EXPECT_EQ(Report()->Parameters().size(), 4u);
    EXPECT_TRUE(Dirty());
}

} // namespace
