/*
 * Tests the undo history and its groups without real design objects. Fake records and a fake host
 * write what happens to them into one shared journal, so a test can compare the exact order of
 * applications and notifications as a list of strings. The global UndoAddToSelection is part of
 * each entry: "replace" means it was false when the record ran, "add" that it was true. Besides
 * order, the tests follow the current index, the total weight and the number of destroyed records,
 * which together show when the history trims, drops or hands over a record.
 */
#include "editing/macro_memento.h"
#include "editing/undo_host.h"
#include "editing/undo_manager.h"
#include "workspace/kx_designer.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace KXDesign;
using namespace KXDesign::KXUndoRedo;

namespace {

// What the records and the host did, in order.
struct Journal {
    std::vector<std::string> entries;
    // Raised by the record destructor, which makes it visible when the manager gives up ownership.
    // Take() does not reset it.
    int destroyed = 0;
    void Add(const std::string& entry) { entries.push_back(entry); }
};

// A record that writes its applications into the journal, with the state of
// UndoAddToSelection each saw.
class TestMemento : public CMemento {
public:
    TestMemento(Journal& journal, std::string id, int32_t weight) : m_journal(journal), m_id(std::move(id)), m_weight(weight) {}
    ~TestMemento() override { ++m_journal.destroyed; }
    int32_t GetWeight() const override { return m_weight; }
    void Undo(IDesignHost*) override { Apply("undo"); }
    void Redo(IDesignHost*) override { Apply("redo"); }

    // Weight after the next application (records that capture text on undo grow).
    int32_t weightAfterApply = -1;
    // Makes the application fail after it has been written to the journal, so a test can still see
    // that it was tried.
    bool throwOnApply = false;
    // When set, each application pushes a new record into this manager, which is borrowed and must
    // be alive at that time.
    CUndoManager* pushInto = nullptr;

private:
    // The journal entry comes first and the throw last, so a failing record still leaves its
    // entry. Undoing record b alone gives "undo b replace".
    void Apply(const char* what)
    {
        m_journal.Add(std::string(what) + " " + m_id + (UndoAddToSelection ? " add" : " replace"));
        // The initial -1 means that the weight stays as built; 0 or more replaces it on each
        // application.
        if (weightAfterApply >= 0)
            m_weight = weightAfterApply;
        if (pushInto)
            pushInto->Push(std::make_unique<TestMemento>(m_journal, "inner", 4));
        if (throwOnApply)
            throw std::runtime_error("engine call failed");
    }

    Journal& m_journal;
    std::string m_id;
    int32_t m_weight;
};

// Keeps the flags it is given and logs each call, so tests can check both the values and the order
// in which they were set.
class TestHost : public IUndoHost {
public:
    explicit TestHost(Journal& journal) : m_journal(journal) {}
    void FireDataChange() override
    {
        // Sampled before anything else, because the order of the data event and the dirty flag is
        // what the tests want to see.
        dirtyAtDataChange = dirty;
        m_journal.Add("DataChange");
    }
    void FireInspectorChange() override { m_journal.Add("InspectorChange"); }
    void RefreshToolbarState() override { m_journal.Add("Toolbar"); }
    void SetDirty(bool value) override
    {
        dirty = value;
        m_journal.Add("Dirty");
    }
    void SetPreviewStale(bool value) override
    {
        previewStale = value;
        m_journal.Add("PreviewStale");
    }
    bool dirty = false;
    bool previewStale = false;
    bool dirtyAtDataChange = false;

private:
    Journal& m_journal;
};

// A push reports the change first and raises the two flags last. Undo and redo send the same three
// events but no flags, hence the second list.
const std::vector<std::string> kPushEffects = {"DataChange", "InspectorChange", "Toolbar", "Dirty", "PreviewStale"};
const std::vector<std::string> kApplyEffects = {"DataChange", "InspectorChange", "Toolbar"};

// The first list is taken by value and extended, so the shared constants passed as the second are
// left unchanged.
std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class UndoManagerTest : public ::testing::Test {
protected:
    std::unique_ptr<TestMemento> Make(const std::string& id, int32_t weight = 4)
    {
        return std::make_unique<TestMemento>(journal, id, weight);
    }
    void PushMany(int count, int32_t weight = 4)
    {
        for (int i = 0; i < count; ++i)
            manager.Push(Make("r" + std::to_string(i), weight));
    }
    // The journal since the last call.
    std::vector<std::string> Take()
    {
        // Swapping with an empty list both returns the entries and empties the journal, so each
        // check sees just what came after the previous one.
        std::vector<std::string> entries;
        entries.swap(journal.entries);
        return entries;
    }

    // The order of these members matters: they are destroyed from the bottom up, so the manager
    // frees its records while the journal their destructors write to still exists.
    Journal journal;
    TestHost host{journal};
    CUndoManager manager{nullptr, &host};
};

TEST_F(UndoManagerTest, FreshManagerHasNothingToApply)
{
    EXPECT_EQ(manager.GetCount(), 0);
    EXPECT_EQ(manager.GetCurrentIndex(), -1);
    EXPECT_EQ(manager.GetTotalWeight(), 0);
    EXPECT_FALSE(manager.CanUndo());
    EXPECT_FALSE(manager.CanRedo());
    EXPECT_FALSE(manager.IsCollecting());
    // True is the resting value of the global flag; the manager lowers it just for the first
    // record of a step.
    EXPECT_TRUE(UndoAddToSelection);
    manager.Undo();
    manager.Redo();
    // A null record is ignored without touching the count or telling the host, as are Undo and
    // Redo on an empty history.
    manager.Push(nullptr);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(manager.GetCount(), 0);
}

TEST_F(UndoManagerTest, PushUndoRedoWithHostEffectsInOrder)
{
    manager.Push(Make("a"));
    // A host reading Dirty inside DataChange of a push sees the value from before.
    EXPECT_EQ(Take(), kPushEffects);
    EXPECT_FALSE(host.dirtyAtDataChange);
    EXPECT_TRUE(host.dirty);
    EXPECT_TRUE(host.previewStale);
    manager.Push(Make("b", 10));
    Take();
    // The first push had already raised the flag, so the second one sees true during its data
    // event.
    EXPECT_TRUE(host.dirtyAtDataChange);
    EXPECT_EQ(manager.GetCount(), 2);
    EXPECT_EQ(manager.GetCurrentIndex(), 1);
    EXPECT_EQ(manager.GetTotalWeight(), 14);

    // Both flags are lowered so that the checks at the end can tell whether undo or redo raised
    // them again.
    host.dirty = false;
    host.previewStale = false;
    manager.Undo();
    EXPECT_EQ(Take(), Concat({"undo b replace"}, kApplyEffects));
    EXPECT_EQ(manager.GetCurrentIndex(), 0);
    EXPECT_TRUE(manager.CanUndo());
    EXPECT_TRUE(manager.CanRedo());
    manager.Undo();
    EXPECT_EQ(Take(), Concat({"undo a replace"}, kApplyEffects));
    EXPECT_EQ(manager.GetCurrentIndex(), -1);
    EXPECT_FALSE(manager.CanUndo());
    manager.Undo(); // nothing left: nothing applied, nothing fired
    EXPECT_TRUE(Take().empty());

    manager.Redo();
    EXPECT_EQ(Take(), Concat({"redo a replace"}, kApplyEffects));
    manager.Redo();
    EXPECT_EQ(Take(), Concat({"redo b replace"}, kApplyEffects));
    EXPECT_EQ(manager.GetCurrentIndex(), 1);
    EXPECT_FALSE(manager.CanRedo());
    manager.Redo();
    EXPECT_TRUE(Take().empty());
    // Undo and redo leave the flags alone.
    EXPECT_FALSE(host.dirty);
    EXPECT_FALSE(host.previewStale);
    EXPECT_TRUE(UndoAddToSelection);
    // Undo and redo only move the current index; the records stay owned by the history.
    EXPECT_EQ(journal.destroyed, 0);
}

TEST_F(UndoManagerTest, PushDropsRedoRecordsAndTheirWeight)
{
    manager.Push(Make("a", 10));
    manager.Push(Make("b", 20));
    manager.Push(Make("c", 30));
    manager.Undo();
    manager.Undo();
    // Records waiting for redo still count: 10 + 20 + 30 stays 60 although two of them are undone.
    EXPECT_EQ(manager.GetTotalWeight(), 60);
    // The push destroys the two redo records and takes off their weight: 60 - 20 - 30 + 5 = 15.
    manager.Push(Make("d", 5));
    EXPECT_EQ(journal.destroyed, 2);
    EXPECT_EQ(manager.GetCount(), 2);
    EXPECT_EQ(manager.GetCurrentIndex(), 1);
    EXPECT_EQ(manager.GetTotalWeight(), 15);
    EXPECT_FALSE(manager.CanRedo());
    Take();
    manager.Undo();
    manager.Undo();
    EXPECT_EQ(Take(), Concat(Concat({"undo d replace"}, kApplyEffects), Concat({"undo a replace"}, kApplyEffects)));
}

TEST_F(UndoManagerTest, DroppedRedoWeightNeverTrimsAShortHistory)
{
    PushMany(6);
    for (int i = 0; i < 3; ++i) {
        // Each round pushes a heavy record, undoes it and drops it with a light one. If its weight
        // stayed in the total, two rounds would add 0x200000 and trimming would start. What must
        // remain is 6 + 3 = 9 light records.
        manager.Push(Make("heavy", 0x100000));
        manager.Undo();
        manager.Push(Make("light"));
    }
    EXPECT_EQ(manager.GetCount(), 9);
    EXPECT_EQ(manager.GetTotalWeight(), 9 * 4);
    EXPECT_EQ(journal.destroyed, 3);
}

TEST_F(UndoManagerTest, WeightFollowsRecordsThatGrowWhenApplied)
{
    PushMany(2);
    auto grower = Make("add");
    // The record weighs 4 when pushed and 1004 once applied, so the manager has to read the weight
    // again after the application.
    grower->weightAfterApply = 1004;
    manager.Push(std::move(grower));
    EXPECT_EQ(manager.GetTotalWeight(), 12);
    manager.Undo();
    EXPECT_EQ(manager.GetTotalWeight(), 8 + 1004);
    // Dropping the grown record must subtract its present weight: 1012 - 1004 + 4 = 12.
    // Subtracting the 4 it had when pushed would leave 1012.
    manager.Push(Make("next"));
    EXPECT_EQ(manager.GetTotalWeight(), 12);
}

TEST_F(UndoManagerTest, LimitsTrimTheOldest)
{
    struct Case {
        const char* name;
        int smallRecords;
        int32_t lastWeight;
        int expectedCount;
        int64_t expectedWeight;
    };
    // Two limits are covered: at most 100 records, and a total of at most 0x200000 that gives way
    // once five or fewer records are left. In the fourth row 10 * 4 plus the last weight is
    // exactly 0x200000, so nothing goes. In the last row four records stay although they are
    // overweight.
    const Case cases[] = {
        {"count limit", 100, 4, 100, 400},
        {"at the count limit", 99, 4, 100, 400},
        {"heavy record keeps five", 10, 0x200001, 5, 4 * 4 + 0x200001},
        {"weight at the limit is kept", 10, 0x200000 - 40, 11, 0x200000},
        {"heavy record in a short history", 3, 0x300000, 4, 3 * 4 + 0x300000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the history, so it still exists when the history destroys its remaining
        // records.
        Journal local;
        CUndoManager history(nullptr, nullptr);
        for (int i = 0; i < c.smallRecords; ++i)
            history.Push(std::make_unique<TestMemento>(local, "r" + std::to_string(i), 4));
        // The raw pointer is kept to check identity; ownership passes to the history on the next
        // line.
        auto* last = new TestMemento(local, "last", c.lastWeight);
        history.Push(std::unique_ptr<CMemento>(last));
        EXPECT_EQ(history.GetCount(), c.expectedCount);
        EXPECT_EQ(history.GetCurrentIndex(), c.expectedCount - 1);
        EXPECT_EQ(history.GetTotalWeight(), c.expectedWeight);
        EXPECT_EQ(history.GetAt(history.GetCount() - 1), last);
        EXPECT_EQ(local.destroyed, c.smallRecords + 1 - c.expectedCount);
        // The oldest went: undoing everything reaches the first record kept.
        while (history.CanUndo())
            history.Undo();
        // With one record per index, the number destroyed is also the index of the first survivor.
        // For the heavy row that is 10 + 1 - 5 = 6, so the last entry must be "undo r6 replace".
        const int firstKept = c.smallRecords + 1 - c.expectedCount;
        const std::string expected =
            firstKept == c.smallRecords ? "undo last replace" : "undo r" + std::to_string(firstKept) + " replace";
        EXPECT_EQ(local.entries.back(), expected);
    }
}

TEST_F(UndoManagerTest, ClearEmptiesTheHistoryButKeepsTheOpenGroup)
{
    PushMany(3, 7);
    // Leaves one record on the redo side, so that Clear is seen to drop both sides: all 3 are
    // destroyed.
    manager.Undo();
    manager.BeginMacro();
    manager.Push(Make("g1"));
    Take();
    manager.Clear();
    EXPECT_EQ(journal.destroyed, 3);
    EXPECT_EQ(manager.GetCount(), 0);
    EXPECT_EQ(manager.GetCurrentIndex(), -1);
    EXPECT_EQ(manager.GetTotalWeight(), 0);
    EXPECT_FALSE(manager.CanUndo());
    EXPECT_FALSE(manager.CanRedo());
    EXPECT_TRUE(Take().empty());
    ASSERT_TRUE(manager.IsCollecting());
    // The group was opened before Clear and goes on collecting, so it closes with both records and
    // a weight of 4 + 4 = 8.
    manager.Push(Make("g2"));
    manager.EndMacro();
    EXPECT_EQ(manager.GetCount(), 1);
    EXPECT_EQ(manager.GetTotalWeight(), 8);
}

TEST_F(UndoManagerTest, GroupIsOneStepAppliedInReverseAndThenInOrder)
{
    manager.Push(Make("before"));
    Take();
    // The first push raised the flag; it is lowered so that the check below can show that
    // collecting does not raise it.
    host.dirty = false;
    manager.BeginMacro();
    EXPECT_TRUE(manager.IsCollecting());
    manager.Push(Make("a", 4));
    manager.Push(Make("b", 10));
    manager.Push(Make("c", 100));
    // Collecting: history, events and flags unchanged until EndMacro.
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(manager.GetCount(), 1);
    EXPECT_FALSE(host.dirty);
    ASSERT_NE(manager.GetOpenGroup(), nullptr);
    EXPECT_EQ(manager.GetOpenGroup()->GetCount(), 3);

    manager.EndMacro();
    EXPECT_FALSE(manager.IsCollecting());
    EXPECT_EQ(Take(), kPushEffects);
    EXPECT_EQ(manager.GetCount(), 2);
    // A group weighs as much as its children: 4 + 10 + 100 = 114, on top of the 4 of the earlier
    // record.
    EXPECT_EQ(manager.GetTotalWeight(), 4 + 114);
    auto* group = dynamic_cast<CMacroMemento*>(manager.GetAt(1));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetCount(), 3);
    EXPECT_EQ(group->GetWeight(), 114);

    // The first object restored replaces the selection, later ones join it.
    manager.Undo();
    EXPECT_EQ(Take(), Concat({"undo c replace", "undo b add", "undo a add"}, kApplyEffects));
    manager.Redo();
    EXPECT_EQ(Take(), Concat({"redo a replace", "redo b add", "redo c add"}, kApplyEffects));
    EXPECT_TRUE(UndoAddToSelection);
}

TEST_F(UndoManagerTest, GroupOfOneRecordPushesTheRecordItself)
{
    auto only = Make("only");
    // Remembered before the move, to prove that the history holds this very record and no group
    // around it.
    CMemento* record = only.get();
    manager.BeginMacro();
    manager.Push(std::move(only));
    manager.EndMacro();
    EXPECT_EQ(manager.GetCount(), 1);
    EXPECT_EQ(manager.GetAt(0), record);
    EXPECT_EQ(manager.GetTotalWeight(), 4);
    EXPECT_EQ(Take(), kPushEffects);
    manager.Undo();
    EXPECT_EQ(Take(), Concat({"undo only replace"}, kApplyEffects));
}

TEST_F(UndoManagerTest, EmptyGroupAndUnmatchedEndChangeNothing)
{
    // An end without a begin must do nothing; in particular it must not disturb the nesting of the
    // group opened next.
    manager.EndMacro();
    manager.BeginMacro();
    manager.EndMacro();
    EXPECT_FALSE(manager.IsCollecting());
    EXPECT_EQ(manager.GetCount(), 0);
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(host.dirty);
    EXPECT_FALSE(host.previewStale);
}

TEST_F(UndoManagerTest, NestedGroupsCloseWithTheOutermostEnd)
{
    manager.BeginMacro();
    manager.Push(Make("a"));
    manager.BeginMacro();
    manager.Push(Make("b"));
    // The inner end just reduces the nesting depth. The group stays open and nothing reaches the
    // history yet.
    manager.EndMacro();
    EXPECT_TRUE(manager.IsCollecting());
    EXPECT_EQ(manager.GetCount(), 0);
    EXPECT_TRUE(Take().empty());
    manager.Push(Make("c"));
    manager.EndMacro();
    EXPECT_FALSE(manager.IsCollecting());
    ASSERT_EQ(manager.GetCount(), 1);
    auto* group = dynamic_cast<CMacroMemento*>(manager.GetAt(0));
    ASSERT_NE(group, nullptr);
    // The inner record joins the outer group directly. A nested group would make the count 3 as
    // well only by being a child itself, so the absence of destroyed records is checked too.
    EXPECT_EQ(group->GetCount(), 3);
    EXPECT_EQ(Take(), kPushEffects);
    EXPECT_EQ(journal.destroyed, 0);
}

TEST_F(UndoManagerTest, FailingRecordLeavesTheFlagSetAndTheStepUnapplied)
{
    auto failing = Make("bad");
    failing->throwOnApply = true;
    manager.Push(std::move(failing));
    Take();
    EXPECT_THROW(manager.Undo(), std::runtime_error);
    // The flag is put back to true even though the exception left the manager in the middle of a
    // step; otherwise later selections would go wrong.
    EXPECT_TRUE(UndoAddToSelection);
    EXPECT_EQ(manager.GetCurrentIndex(), 0);
    // The exception comes before the host is told anything, so the journal holds the attempt and
    // none of the three events.
    EXPECT_EQ(Take(), std::vector<std::string>{"undo bad replace"});
    EXPECT_THROW(manager.Undo(), std::runtime_error); // still applicable, the manager is usable
}

TEST_F(UndoManagerTest, PushesMadeWhileApplyingAreDropped)
{
    auto record = Make("outer");
    // Both the undo and the redo below push a record. Accepting it during undo would cut off the
    // step being applied, so the manager destroys it at once.
    record->pushInto = &manager;
    manager.Push(std::move(record));
    manager.Undo();
    manager.Redo();
    EXPECT_EQ(manager.GetCount(), 1);
    EXPECT_EQ(manager.GetCurrentIndex(), 0);
    EXPECT_EQ(manager.GetTotalWeight(), 4);
    EXPECT_EQ(journal.destroyed, 2); // the two inner records
}

TEST_F(UndoManagerTest, WithoutHostPushMarksTheDesignerDirty)
{
    CKXDesigner designer;
    // Built without a host, the manager sets the flags on the designer itself. It is declared
    // after the designer and so is destroyed first.
    CUndoManager history(&designer);
    history.Push(Make("a"));
    EXPECT_TRUE(designer.IsDesignDirty());
    EXPECT_TRUE(designer.IsPreviewStale());
    designer.SetDirty(false);
    designer.SetPreviewStale(false);
    history.Undo();
    history.Redo();
    EXPECT_FALSE(designer.IsDesignDirty());
    EXPECT_FALSE(designer.IsPreviewStale());
}

TEST_F(UndoManagerTest, DestructorDestroysHistoryAndOpenGroup)
{
    {
        CUndoManager history(nullptr, nullptr);
        history.Push(Make("a"));
        history.Push(Make("b"));
        history.BeginMacro();
        history.Push(Make("c"));
    }
    // Two records from the history and one from the group that was never closed.
    EXPECT_EQ(journal.destroyed, 3);
}

TEST(MacroMementoTest, OwnsAndHandsOutChildren)
{
    Journal journal;
    {
        CMacroMemento group;
        EXPECT_EQ(group.GetWeight(), 0);
        group.Add(std::make_unique<TestMemento>(journal, "a", 4));
        // A null child is skipped, so the count is 3 and the weight 4 + 12 + 100 = 116.
        group.Add(nullptr);
        group.Add(std::make_unique<TestMemento>(journal, "b", 12));
        group.Add(std::make_unique<TestMemento>(journal, "c", 100));
        EXPECT_EQ(group.GetCount(), 3);
        EXPECT_EQ(group.GetWeight(), 116);
        EXPECT_EQ(group.GetChild(3), nullptr);
        EXPECT_EQ(group.GetChild(-1), nullptr);
        EXPECT_EQ(group.TakeChild(3), nullptr);
        EXPECT_EQ(group.TakeChild(-1), nullptr);

        // Taking a child hands over its ownership and closes the gap: 2 children with a weight of
        // 104 are left, and the taken one is freed by the test.
        std::unique_ptr<CMemento> taken = group.TakeChild(1);
        ASSERT_NE(taken, nullptr);
        EXPECT_EQ(taken->GetWeight(), 12);
        EXPECT_EQ(group.GetCount(), 2);
        EXPECT_EQ(group.GetWeight(), 104);
        taken.reset();
        EXPECT_EQ(journal.destroyed, 1);

        // Set by hand as the manager does before applying a step. The group raises it after its
        // first child, so the second one logs "add".
        UndoAddToSelection = false;
        group.Undo(nullptr);
        EXPECT_EQ(journal.entries, (std::vector<std::string>{"undo c replace", "undo a add"}));
        EXPECT_TRUE(UndoAddToSelection);
    }
    EXPECT_EQ(journal.destroyed, 3);
}

TEST(MacroMementoTest, WeightOfHugeChildrenDoesNotWrap)
{
    Journal journal;
    CMacroMemento group;
    // The sum would be 0xFFFFFFE0, beyond a signed 32-bit value, so the group has to stop at
    // 0x7FFFFFFF instead of turning negative.
    group.Add(std::make_unique<TestMemento>(journal, "a", 0x7FFFFFF0));
    group.Add(std::make_unique<TestMemento>(journal, "b", 0x7FFFFFF0));
    EXPECT_EQ(group.GetWeight(), 0x7FFFFFFF);
}

} // namespace
