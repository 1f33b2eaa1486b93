/*
 * Drives a designer's selection set and checks the list of selected objects, the state stored on
 * them, the selection kind and what was announced. The fixture supplies four plain objects owned
 * by the report and one listener that is both observer and host, so a full notification shows in
 * its journal as three entries in a fixed order. TakeNotifications counts and clears that journal:
 * a test calls it before a step to drop earlier entries and after it to count the new ones.
 * ExpectList compares the list and the states together.
 */
#include "model/selection_set.h"

#include "editing/undo_host.h"
#include "model/column_content.h"
#include "model/column_title.h"
#include "model/detail_grid.h"
#include "model/object.h"
#include "model/report.h"
#include "test_design_host.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace KXDesign;

namespace {

// A design object whose delete target can be taken away (as the column
// content and title rows have none) and that counts its repaints.
class TestObject : public CDSObject {
public:
    TestObject(CDSObject* owner, IDesignHost* designer, bool deletable = true)
        : CDSObject(owner, designer), m_deletable(deletable)
    {
    }
    CDSObject* GetDeleteTarget() override { return m_deletable ? this : nullptr; }
    void Invalidate() override { ++repaints; }
    int repaints = 0;

private:
    bool m_deletable;
};

// Observer and host write into one journal, so that their order shows.
class Listener : public CObserverBase, public KXUndoRedo::IUndoHost {
public:
    void OnSelectionChanged() override { entries.push_back("selection"); }
    void FireDataChange() override { entries.push_back("DataChange"); }
    void FireInspectorChange() override { entries.push_back("InspectorChange"); }
    void RefreshToolbarState() override { entries.push_back("Toolbar"); }
    void SetDirty(bool) override { entries.push_back("Dirty"); }
    void SetPreviewStale(bool) override { entries.push_back("PreviewStale"); }
    // Full notifications since the last call.
    int TakeNotifications()
    {
        int count = 0;
        // A notification is three entries, so the loop takes whole triples: with 7 entries it
        // counts two and stops at i = 6, because 8 < 7 fails. The left-over entry is caught by the
        // remainder check below. A DataChange, Dirty or PreviewStale entry fails one of these
        // checks too, so a selection step that marks the design as changed does not pass.
        for (size_t i = 0; i + 2 < entries.size(); i += 3) {
            EXPECT_EQ(entries[i], "selection");
            EXPECT_EQ(entries[i + 1], "InspectorChange");
            EXPECT_EQ(entries[i + 2], "Toolbar");
            ++count;
        }
        EXPECT_EQ(entries.size() % 3, 0u);
        entries.clear();
        return count;
    }
    std::vector<std::string> entries;
};

class SelectionSetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        designer = std::make_unique<KXTest::CTestDesignHost>();
        designer->LoadDesign(nullptr);
        report = designer->GetReport();
        selection = designer->GetSelectionSet();
        ASSERT_NE(selection, nullptr);
        // The mask holds just the selection bit, so the host's layout codes do not reach the
        // listener. Registering after LoadDesign keeps the selection made by the load out of the
        // journal.
        designer->AddObserver(&listener, ChangeBit(kChangeSelection));
        selection->SetHost(&listener);
        selection->SetInteractionStateHandler([this](bool selected) { states.push_back(selected); });
        for (int i = 0; i < 4; ++i)
            objects.push_back(std::make_unique<TestObject>(report, designer.get()));
        a = objects[0].get();
        b = objects[1].get();
        c = objects[2].get();
        d = objects[3].get();
    }
    // The order matters. An object that dies while selected is taken out of the selection, which
    // may notify the listener and the state handler, so the objects go while the designer, the set
    // and both receivers still exist. The receivers are detached before the designer goes, because
    // the handler captures this fixture.
    void TearDown() override
    {
        objects.clear();
        designer->RemoveObserver(&listener);
        selection->SetHost(nullptr);
        selection->SetInteractionStateHandler(nullptr);
        designer.reset();
    }
    // The last of two or more objects carries kSelectedLast and the others kSelected; a single
    // object is plain kSelected. So {a, b} expects kSelected for a and kSelectedLast for b, and
    // {a} expects kSelected. The order of the list therefore counts as much as its members.
    void ExpectList(const std::vector<CDSObject*>& expected)
    {
        ASSERT_EQ(selection->Objects(), expected);
        for (size_t i = 0; i < expected.size(); ++i) {
            const int32_t state = expected.size() >= 2 && i + 1 == expected.size() ? kSelectedLast : kSelected;
            EXPECT_EQ(expected[i]->GetSelectionState(), state) << "object " << i;
        }
    }

    std::unique_ptr<KXTest::CTestDesignHost> designer;
    CDSReport* report = nullptr;
    CSelectionSet* selection = nullptr;
    Listener listener;
    std::vector<bool> states;
    std::vector<std::unique_ptr<TestObject>> objects;
    TestObject* a = nullptr;
    TestObject* b = nullptr;
    TestObject* c = nullptr;
    TestObject* d = nullptr;
};

TEST_F(SelectionSetTest, StartsEmptyOfKindReportAndSelectsTheReportOnce)
{
    CSelectionSet fresh(designer.get());
    EXPECT_EQ(fresh.GetSelectionKind(), kxdssReport);
    EXPECT_TRUE(fresh.IsEmpty());
    // The kind alone does not decide this: an empty set already has the kind report, yet
    // IsReportAlone stays false until the report is in the list.
    EXPECT_FALSE(fresh.IsReportAlone());
    EXPECT_FALSE(fresh.CanDelete());
    EXPECT_EQ(fresh.GetAt(0), nullptr);
    EXPECT_EQ(fresh.GetCurrent(), nullptr);
    fresh.SelectReport();
    EXPECT_EQ(fresh.Objects(), std::vector<CDSObject*>{report});
    EXPECT_TRUE(fresh.IsReportAlone());
    EXPECT_TRUE(fresh.IsSingle());

    // Loading the design selected the report in the designer's own set:
    // selecting it again notifies nobody.
    ExpectList({report});
    // Cleared by hand because TakeNotifications would demand complete triples, and the fresh set
    // was given no host to write the second and third entries.
    listener.entries.clear();  // what the fresh set told the controller
    selection->SelectReport();
    EXPECT_EQ(listener.TakeNotifications(), 0);
    EXPECT_TRUE(states.empty()); // the kind never left 1
}

TEST_F(SelectionSetTest, ControlsSingleThenMultiAndReorderOnCtrlClick)
{
    selection->SelectReport();
    listener.TakeNotifications();
    selection->SelectControl(a, false);
    EXPECT_EQ(selection->GetSelectionKind(), kxdssControlSingle);
    EXPECT_EQ(report->GetSelectionState(), kNotSelected);
    ExpectList({a});
    selection->SelectControl(b, true);
    EXPECT_EQ(selection->GetSelectionKind(), kxdssControlMulti);
    ExpectList({a, b});
    // Selecting an object that is already in the list with Ctrl neither removes it nor adds it
    // twice. It moves to the end, so {a, b} becomes {b, a} and a is the current object.
    selection->SelectControl(a, true);
    ExpectList({b, a});
    EXPECT_EQ(selection->GetCurrent(), a);
    EXPECT_EQ(listener.TakeNotifications(), 3);
    // The handler hears changes of kind, not of the list: report to single gives true, single to
    // multi gives true again, and the reordering stays within multi and adds nothing.
    EXPECT_EQ(states, (std::vector<bool>{true, true}));

    // A click without Ctrl makes one control the whole selection again.
    selection->SelectControl(c, false);
    EXPECT_EQ(selection->GetSelectionKind(), kxdssControlSingle);
    ExpectList({c});
    EXPECT_EQ(a->GetSelectionState(), kNotSelected);
    EXPECT_EQ(b->GetSelectionState(), kNotSelected);
    EXPECT_GT(a->repaints, 0);
}

// These kinds hold objects of one kind at a time. Ctrl extends the selection while the kind stays
// the same, but the first object of another kind replaces what was there, even with Ctrl held.
TEST_F(SelectionSetTest, HomogeneousKindsDropAnotherKindFirst)
{
    using Select = void (CSelectionSet::*)(CDSObject*, bool);
    struct Case {
        const char* name;
        Select select;
        KXSelectionObjectType kind;
    };
    const Case cases[] = {
        {"column", &CSelectionSet::SelectColumn, kxdssColumn},
        {"content cell", &CSelectionSet::SelectContentCell, kxdssColumnContentCell},
        {"title cell", &CSelectionSet::SelectTitleCell, kxdssColumnTitleCell},
        {"field", &CSelectionSet::SelectField, kxdssField},
        {"parameter", &CSelectionSet::SelectParameter, kxdssParameter},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Two controls are selected anew in each round, so that the step under test starts from a
        // different kind with more than one object to drop.
        selection->SelectControl(a, false);
        selection->SelectControl(b, true);
        states.clear();
        (selection->*k.select)(c, true);
        EXPECT_EQ(selection->GetSelectionKind(), k.kind);
        ExpectList({c});
        EXPECT_EQ(a->GetSelectionState(), kNotSelected);
        EXPECT_EQ(b->GetSelectionState(), kNotSelected);
        // Leaving the control kinds calls the handler once with false, however many controls were
        // dropped.
        EXPECT_EQ(states, std::vector<bool>{false});
        (selection->*k.select)(d, true);
        ExpectList({c, d});
        (selection->*k.select)(c, true);
        ExpectList({d, c});
        (selection->*k.select)(a, false);
        ExpectList({a});
        EXPECT_EQ(selection->GetSelectionKind(), k.kind);
    }
}

// These methods take no Ctrl flag, so a call replaces the selection whatever it held, including an
// object of the same kind. They accept a plain CDSObject, which lets the test objects stand for
// page headers, grids and the rest.
TEST_F(SelectionSetTest, SingleObjectKindsReplaceTheSelection)
{
    using Select = void (CSelectionSet::*)(CDSObject*);
    struct Case {
        const char* name;
        Select select;
        KXSelectionObjectType kind;
    };
    const Case cases[] = {
        {"page header", &CSelectionSet::SelectPageHeader, kxdssPageHeader},
        {"page footer", &CSelectionSet::SelectPageFooter, kxdssPageFooter},
        {"report header", &CSelectionSet::SelectReportHeader, kxdssReportHeader},
        {"report footer", &CSelectionSet::SelectReportFooter, kxdssReportFooter},
        {"detail grid", &CSelectionSet::SelectDetailGrid, kxdssDetailGrid},
        {"column content", &CSelectionSet::SelectColumnContent, kxdssColumnContent},
        {"column title", &CSelectionSet::SelectColumnTitle, kxdssColumnTitle},
        {"group header", &CSelectionSet::SelectGroupHeader, kxdssGroupHeader},
        {"group footer", &CSelectionSet::SelectGroupFooter, kxdssGroupFooter},
        {"recordset", &CSelectionSet::SelectRecordset, kxdssRecordset},
        {"cross-tab", &CSelectionSet::SelectCrossTab, kxdssCrossTab},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        selection->SelectControl(a, false);
        selection->SelectControl(b, true);
        listener.TakeNotifications();
        (selection->*k.select)(c);
        EXPECT_EQ(selection->GetSelectionKind(), k.kind);
        ExpectList({c});
        EXPECT_EQ(a->GetSelectionState(), kNotSelected);
        // Two controls leave and one object enters, but the whole replacement is announced once.
        EXPECT_EQ(listener.TakeNotifications(), 1);
        (selection->*k.select)(d);
        ExpectList({d});
        EXPECT_EQ(c->GetSelectionState(), kNotSelected);
    }
}

// Groups differ from the column and cell kinds: adding one with Ctrl keeps objects of another
// kind. The control a stays in front of group b while the kind becomes group, and without Ctrl the
// list is replaced as usual.
TEST_F(SelectionSetTest, GroupKeepsEarlierObjectsWhenAdding)
{
    selection->SelectControl(a, false);
    selection->SelectGroup(b, true);
    EXPECT_EQ(selection->GetSelectionKind(), kxdssGroup);
    ExpectList({a, b});
    selection->SelectGroup(c, true);
    ExpectList({a, b, c});
    selection->SelectGroup(d, false);
    ExpectList({d});
    EXPECT_EQ(a->GetSelectionState(), kNotSelected);
}

TEST_F(SelectionSetTest, DeselectKeepsTheLastCurrentAndEndsInTheReport)
{
    selection->SelectControl(a, false);
    selection->SelectControl(b, true);
    selection->SelectControl(c, true);
    listener.TakeNotifications();

    // Removing the current object hands its role to the one before it, so b becomes kSelectedLast.
    // Removing a next leaves b alone, and its state must drop back to kSelected.
    selection->Deselect(c);
    ExpectList({a, b});
    EXPECT_EQ(c->GetSelectionState(), kNotSelected);
    selection->Deselect(a);
    ExpectList({b});
    EXPECT_EQ(selection->GetSelectionKind(), kxdssControlMulti); // 7 stays with one object
    EXPECT_EQ(listener.TakeNotifications(), 2);

    selection->Deselect(d); // not selected: nothing changes
    ExpectList({b});
    EXPECT_EQ(listener.TakeNotifications(), 0);

    // The set does not stay empty after the last Deselect: it falls back to the report by itself.
    // Removal and fallback together make one notification.
    selection->Deselect(b);
    ExpectList({report});
    EXPECT_EQ(selection->GetSelectionKind(), kxdssReport);
    EXPECT_EQ(listener.TakeNotifications(), 1);
    EXPECT_EQ(states.back(), false);
}

TEST_F(SelectionSetTest, DestroyedObjectLeavesTheSelection)
{
    selection->SelectControl(a, false);
    selection->SelectControl(b, true);
    // Erasing from the vector destroys the object, and the set must let go of it without being
    // asked. Object b goes first, so that begin() is still a for the second erase; after that both
    // raw pointers are dead and must not be used.
    objects.erase(objects.begin() + 1);
    ExpectList({a});
    objects.erase(objects.begin());
    ExpectList({report});
}

// DeselectAll and Forget both empty the list but treat the objects differently: DeselectAll resets
// their states, while Forget leaves them as they are and tells nobody. Forget therefore suits
// objects that are about to be destroyed, as when the host loads a new design.
TEST_F(SelectionSetTest, DeselectAllAndForgetLeaveKindAndNotification)
{
    selection->SelectColumn(a, false);
    selection->SelectColumn(b, true);
    listener.TakeNotifications();
    selection->DeselectAll();
    EXPECT_TRUE(selection->IsEmpty());
    EXPECT_EQ(a->GetSelectionState(), kNotSelected);
    EXPECT_EQ(b->GetSelectionState(), kNotSelected);
    EXPECT_EQ(selection->GetSelectionKind(), kxdssColumn);

    selection->SelectColumn(a, false);
    selection->SelectColumn(b, true);
    listener.TakeNotifications();
    selection->Forget();
    EXPECT_TRUE(selection->IsEmpty());
    EXPECT_EQ(a->GetSelectionState(), kSelected);
    EXPECT_EQ(b->GetSelectionState(), kSelectedLast);
    EXPECT_EQ(listener.TakeNotifications(), 0);
    // A forgotten object selected again is not held twice.
    selection->SelectColumn(b, true);
    ExpectList({b});
}

// Changes inside BeginUpdate and EndUpdate take effect at once but are announced once at the end,
// and only if something changed. An empty pair is silent, also after a pair that did notify, so
// the pending change does not linger.
TEST_F(SelectionSetTest, UpdateLockSendsOneNotificationAtTheEnd)
{
    selection->SelectReport();
    listener.TakeNotifications();
    selection->BeginUpdate();
    selection->EndUpdate();
    EXPECT_EQ(listener.TakeNotifications(), 0);

    selection->BeginUpdate();
    EXPECT_TRUE(selection->IsUpdateLocked());
    std::vector<std::unique_ptr<TestObject>> controls;
    for (int i = 0; i < 10; ++i) {
        controls.push_back(std::make_unique<TestObject>(report, designer.get()));
        selection->SelectControl(controls.back().get(), true);
    }
    EXPECT_EQ(listener.TakeNotifications(), 0);
    selection->EndUpdate();
    EXPECT_FALSE(selection->IsUpdateLocked());
    EXPECT_EQ(listener.TakeNotifications(), 1);
    EXPECT_EQ(selection->GetCount(), 10);
    EXPECT_EQ(selection->GetSelectionKind(), kxdssControlMulti);
    EXPECT_EQ(controls.front()->GetSelectionState(), kSelected);
    EXPECT_EQ(controls.back()->GetSelectionState(), kSelectedLast);
    selection->BeginUpdate();
    selection->EndUpdate();
    EXPECT_EQ(listener.TakeNotifications(), 0);
    // The local controls die when the test body ends. Selecting the report first takes them out of
    // the selection together, instead of one by one as they are destroyed.
    selection->SelectReport();
    listener.TakeNotifications();
}

// The report alone and the two grid rows cannot be deleted, while a header or a whole grid can.
// One object without a delete target does not block a selection that also holds a deletable one.
TEST_F(SelectionSetTest, CanDeleteFollowsKindAndDeleteTarget)
{
    TestObject undeletable(report, designer.get(), false);
    auto* grid = static_cast<CDSDetailGrid*>(report->InsertDetailGrid());
    ASSERT_NE(grid, nullptr);
    CDSObject* contentRow = grid->GetContent();
    CDSObject* titleRow = grid->GetTitle();
    struct Case {
        const char* name;
        std::function<void()> select;
        bool canDelete;
    };
    const Case cases[] = {
        {"report alone", [&] { selection->SelectReport(); }, false},
        {"report header", [&] { selection->SelectReportHeader(a); }, true},
        {"column content row", [&] { selection->SelectColumnContent(contentRow); }, false},
        {"column title row", [&] { selection->SelectColumnTitle(titleRow); }, false},
        {"detail grid", [&] { selection->SelectDetailGrid(grid); }, true},
        {"two controls", [&] { selection->SelectControl(a, false); selection->SelectControl(b, true); }, true},
        {"two with an undeletable one", [&] { selection->SelectContentCell(&undeletable, false); selection->SelectContentCell(a, true); }, true},
        {"one control", [&] { selection->SelectControl(c, false); }, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        k.select();
        EXPECT_EQ(selection->CanDelete(), k.canDelete);
    }
    // The undeletable object and the grid rows must not stay selected past this point, since the
    // object lives on this function's stack.
    selection->SelectReport();
}

TEST_F(SelectionSetTest, ControlKindsDriveTheInteractionState)
{
    selection->SelectControl(a, false);
    selection->SelectControl(b, true);
    selection->SelectColumn(c, false);
    selection->SelectControl(a, false);
    selection->SelectReport();
    // One entry per change of kind: control, second control, column, control, report. Setting the
    // kind it already has adds no sixth entry.
    EXPECT_EQ(states, (std::vector<bool>{true, true, false, true, false}));
    selection->SetKind(kxdssReport);
    EXPECT_EQ(states.size(), 5u);
    selection->UpdateInteractionState();
    EXPECT_EQ(states.back(), false);
}

// A null object must be turned away before the old selection is dropped. The calls without Ctrl
// would otherwise leave the set empty instead of keeping the report.
TEST_F(SelectionSetTest, NullObjectsAreIgnored)
{
    selection->SelectReport();
    listener.TakeNotifications();
    selection->SelectControl(nullptr, true);
    selection->SelectColumn(nullptr, false);
    selection->SelectGroup(nullptr, false);
    selection->SelectDetailGrid(nullptr);
    selection->AddObject(nullptr, false);
    selection->Deselect(nullptr);
    ExpectList({report});
    EXPECT_EQ(listener.TakeNotifications(), 0);
}

} // namespace
