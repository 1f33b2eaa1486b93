// Group properties: a bit set and a pair of doubles, edited as a whole and
// through their child rows, applied part by part to each object's own value.
#include "../model/control_fixture.h"
#include "property_test_grid.h"

#include "editing/undo_manager.h"
#include "property/bitset_property.h"
#include "property/float_pair_property.h"
#include "property/vocabularies.h"
#include "tests/support/test_environment.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <map>

using namespace KXDesign;
using namespace KXDesign::KXProperty;

namespace {

// Test values live in maps keyed by object, outside the objects themselves, and the two group
// properties reach them through the getters and setters below. A test seeds a map, loads the
// property from three controls, then types into the editor of the group or of one child row and
// presses Enter. The grid commits through the parent property, whose setter runs object by object;
// the maps, the undo count and the recorded errors show the outcome. The maps and g_refused
// outlive a test, so SetUp resets them.
std::map<CDSObject*, CFloatPair>& Pairs()
{
    static std::map<CDSObject*, CFloatPair> store;
    return store;
}
std::map<CDSObject*, int32_t>& Bits()
{
    static std::map<CDSObject*, int32_t> store;
    return store;
}
CDSObject* g_refused = nullptr;

// An object without an entry gets a value-initialised pair, because operator[] inserts one on
// reading.
void GetPair(CDSObject* object, CFloatPair* value) { *value = Pairs()[object]; }
void SetPair(CPropertyBase* property, CDSObject* object, const CFloatPair* value)
{
    // The refusal comes first, so a refused object has neither a recorded change nor a new value.
    if (object == g_refused)
        throw KXReuse::CKXException(QStringLiteral("refused"));
    // An equal value returns before anything is recorded, so it adds nothing to undo.
    if (CFloatPairProperty::ValueEquals(Pairs()[object], *value))
        return;
    object->RecordPropertyChange(property->GetRefreshKind());
    Pairs()[object] = *value;
}
void GetBits(CDSObject* object, int32_t* value) { *value = Bits()[object]; }
void SetBits(CPropertyBase* property, CDSObject* object, const int32_t* value)
{
    if (Bits()[object] == *value)
        return;
    object->RecordPropertyChange(property->GetRefreshKind());
    Bits()[object] = *value;
}

class GroupPropertyTest : public ControlFixture {
protected:
    void SetUp() override
    {
        ControlFixture::SetUp();
        KXTest::ResetScriptableServices();
        a = Add(1, RECT{10, 10, 60, 30});
        b = Add(1, RECT{70, 10, 120, 30});
        c = Add(1, RECT{130, 10, 180, 30});
        grid = std::make_unique<CTestPropertyGrid>();
        grid->resize(300, 100);
        grid->objects = {a, b, c};
        grid->show();
        grid->activateWindow();
        undo = designer->GetController()->GetUndoManager();
        // Cleared after the controls are added, so that the counts in the tests start at zero
        // whatever the setup recorded.
        undo->Clear();
        g_refused = nullptr;
        Pairs().clear();
        Bits().clear();
        // The setter comes first here but the getter comes first in InitBitsetProperty below. The
        // two have different signatures, so a swap does not compile.
        location.SetAccessors(&SetPair, &GetPair);
        location.SetEnglishName(u"Location");
        anchor.InitBitsetProperty(u"Anchor", 22001, &GetBits, &SetBits, &FillAnchorEnum);
        // The tests type and compare English flag names unless they switch this back on.
        anchor.SetNativeUI(false);
    }
    void TearDown() override
    {
        // The grid holds raw pointers to the controls, so it goes before the base fixture is torn
        // down.
        grid.reset();
        ControlFixture::TearDown();
    }

    // Types text into the editor of row (a group or a child) and presses Enter.
    void TypeAndEnter(CPropertyBase& row, const QString& text)
    {
        auto* edit = qobject_cast<QLineEdit*>(grid->Open(&row));
        // A failed ASSERT leaves only this helper; the calling test carries on with its next line.
        ASSERT_NE(edit, nullptr);
        edit->selectAll();
        QTest::keyClicks(edit, text);
        // Callers close the editor themselves afterwards. After a refused commit the grid leaves
        // it open, because correctErrors is true by default.
        QTest::keyClick(edit, Qt::Key_Return);
    }
    // For groups only: the list pointer is dereferenced unchecked, and a property without children
    // may return null. An index past the end throws from at().
    CPropertyBase& Child(CPropertyBase& group, size_t i) { return *group.GetChildren()->at(i).child; }
    // Tells whether a child edit is still marked as pending in the group's own list of rows.
    bool AnyChanged(CPropertyBase& group)
    {
        for (const GroupChildEntry& entry : *group.GetChildren())
            if (entry.changed)
                return true;
        return false;
    }

    CDSControl* a = nullptr;
    CDSControl* b = nullptr;
    CDSControl* c = nullptr;
    std::unique_ptr<CTestPropertyGrid> grid;
    KXUndoRedo::CUndoManager* undo = nullptr;
    // Child 0 takes the first name and the first id, child 1 the second of each.
    CFloatPairProperty location{u"Left", u"Top", 22010, 22011};
    CBitsetProperty anchor;
};

} // namespace

TEST_F(GroupPropertyTest, PairChildEditMovesOnlyThatPartOfEachObject)
{
    ASSERT_EQ(location.GetChildren()->size(), 2u);
    EXPECT_EQ(Child(location, 0).GetParent(), &location);
    EXPECT_EQ(Child(location, 1).GetDisplayName(false), QStringLiteral("Top"));
    EXPECT_EQ(Child(location, 0).GetDisplayId(), 22010);

    Pairs()[a] = {1, 10};
    Pairs()[b] = {2, 20};
    Pairs()[c] = {3, 30};
    location.LoadFromObjects(grid->objects);
    EXPECT_FALSE(location.IsValueValid());
    EXPECT_FALSE(Child(location, 0).IsValueValid()); // mixed: the child rows are blank

    // The child is the current row, but the commit goes to its parent, which writes whole pairs:
    // for a, {1, 10} becomes {2.5, 10}.
    TypeAndEnter(Child(location, 0), QStringLiteral("2.5"));
    EXPECT_TRUE(grid->errors.empty());
    // The second member is the part that must survive. It differs per object, so writing one
    // shared pair to all three would fail here.
    for (const auto& [object, top] : {std::pair<CDSObject*, double>{a, 10}, {b, 20}, {c, 30}}) {
        EXPECT_DOUBLE_EQ(Pairs()[object].first, 2.5);
        EXPECT_DOUBLE_EQ(Pairs()[object].second, top);
    }
    // Three objects changed, yet the user gets a single undo step.
    EXPECT_EQ(undo->GetCount(), 1);
    EXPECT_FALSE(AnyChanged(location));
    EXPECT_FALSE(location.GetModifiedFlag());
    EXPECT_FALSE(Child(location, 0).GetModifiedFlag());
    Child(location, 0).CloseEditor();

    // Equal values: the children show their parts.
    location.LoadFromObjects({a});
    EXPECT_TRUE(Child(location, 1).IsValueValid());
    QString text;
    Child(location, 1).GetValueText(text, false);
    EXPECT_EQ(text, QStringLiteral("10.00"));
}

TEST_F(GroupPropertyTest, PairTextSetsBothPartsOrRaisesItsMessage)
{
    Pairs()[a] = {1, 10};
    Pairs()[b] = {2, 20};
    Pairs()[c] = {3, 30};
    location.LoadFromObjects(grid->objects);
    TypeAndEnter(location, QStringLiteral(" 1,2 "));
    for (CDSObject* object : grid->objects) {
        EXPECT_DOUBLE_EQ(Pairs()[object].first, 1.0);
        EXPECT_DOUBLE_EQ(Pairs()[object].second, 2.0);
    }
    EXPECT_EQ(undo->GetCount(), 1);
    QString text;
    // Each part is formatted with two decimals, so the typed "1,2" reads back longer than it was
    // entered.
    location.GetValueText(text, true);
    EXPECT_EQ(text, QStringLiteral("1.00,2.00"));
    location.CloseEditor();

    // No comma: message 24020 with the trimmed text; nothing is applied.
    TypeAndEnter(location, QStringLiteral(" 5;6 "));
    // ASSERT, because the next line indexes the error list.
    ASSERT_EQ(grid->errors.size(), 1u);
    EXPECT_EQ(grid->errors[0], QString::fromUtf8("'5;6' 不是一个有效的数字对属性值。"));
    // Still the 1 from the commit above, since parsing fails before a setter runs.
    EXPECT_DOUBLE_EQ(Pairs()[b].first, 1.0);
    EXPECT_EQ(undo->GetCount(), 1);
    location.CloseEditor();

    // A part that is missing or not a number counts as 0, a third part is ignored, and blanks
    // around a part do no harm. So "x,7.5" gives {0, 7.5} and "-1.25," gives {-1.25, 0}.
    const struct {
        const char* text;
        double first;
        double second;
    } cases[] = {{"x,7.5", 0.0, 7.5}, {"-1.25,", -1.25, 0.0}, {"1,2,3", 1.0, 2.0}, {" 3 , 4 ", 3.0, 4.0}};
    for (const auto& pair : cases) {
        SCOPED_TRACE(pair.text);
        const CFloatPair parsed = location.ParseGroupText(QString::fromLatin1(pair.text).trimmed());
        EXPECT_DOUBLE_EQ(parsed.first, pair.first);
        EXPECT_DOUBLE_EQ(parsed.second, pair.second);
    }
    // 1e30 alone needs 31 digits before its decimal point, so the whole text would be 39
    // characters. It is cut to 31, which loses the comma and the second part.
    location.SetValue({1e30, 2});
    location.GetValueText(text, false);
    EXPECT_EQ(text.size(), 31);
}

TEST_F(GroupPropertyTest, PairSetterErrorKeepsEarlierObjectsAndTheChangedFlags)
{
    Pairs()[a] = {1, 10};
    Pairs()[b] = {2, 20};
    Pairs()[c] = {3, 30};
    // The middle object refuses, which separates the object already written from the one not yet
    // reached.
    g_refused = b;
    location.LoadFromObjects(grid->objects);
    TypeAndEnter(Child(location, 1), QStringLiteral("7"));
    ASSERT_EQ(grid->errors.size(), 1u);
    // a was written before the exception and keeps 7; b threw before its write, and c was not
    // reached.
    EXPECT_DOUBLE_EQ(Pairs()[a].second, 7.0);
    EXPECT_DOUBLE_EQ(Pairs()[b].second, 20.0);
    EXPECT_DOUBLE_EQ(Pairs()[c].second, 30.0);
    // A successful commit clears these flags; after a failure they stay set.
    EXPECT_TRUE(AnyChanged(location));
    // The undo group must be closed on the exception path too, or later changes would still be
    // collected into it.
    EXPECT_FALSE(undo->IsCollecting());
    // The next load forgets them.
    location.LoadFromObjects(grid->objects);
    EXPECT_FALSE(AnyChanged(location));
    Child(location, 1).CloseEditor();
}

TEST_F(GroupPropertyTest, BitsetTextSetsExactlyTheListedFlags)
{
    ASSERT_EQ(anchor.GetChildren()->size(), 4u);
    // One bit per item in vocabulary order: Left 1, Top 2, Right 4, Bottom 8.
    const int32_t masks[] = {1, 2, 4, 8};
    for (size_t i = 0; i < 4; ++i) {
        // The cast is unchecked and fits only the rows of a bit set; it is needed to reach
        // GetMask.
        auto& child = static_cast<CBitsetProperty::CChildProperty&>(Child(anchor, i));
        EXPECT_EQ(child.GetMask(), masks[i]);
        EXPECT_EQ(child.GetParent(), &anchor);
        EXPECT_EQ(child.GetDisplayId(), anchor.Items()[i].displayId);
    }
    EXPECT_EQ(Child(anchor, 3).GetDisplayName(false), QStringLiteral("Bottom"));
    EXPECT_EQ(anchor.GetDisplayName(false), QStringLiteral("Anchor"));

    // Bits outside the vocabulary stay; the empty piece is skipped.
    Bits()[a] = 0x10 | 4;
    Bits()[b] = 0;
    Bits()[c] = 8;
    anchor.LoadFromObjects(grid->objects);
    TypeAndEnter(anchor, QStringLiteral("Left,,Top"));
    EXPECT_TRUE(grid->errors.empty());
    // a held 0x14. The text sets Left and Top (3), clears Right (4) and keeps 0x10, which has no
    // name: 0x13. For c, Bottom (8) is cleared in the same way.
    EXPECT_EQ(Bits()[a], 0x13);
    EXPECT_EQ(Bits()[b], 0x3);
    EXPECT_EQ(Bits()[c], 0x3);
    EXPECT_EQ(undo->GetCount(), 1);
    EXPECT_FALSE(AnyChanged(anchor));
    anchor.CloseEditor();

    // A name outside the vocabulary: message 24019 with the whole text.
    TypeAndEnter(anchor, QStringLiteral(" Left,Middle "));
    ASSERT_EQ(grid->errors.size(), 1u);
    EXPECT_EQ(grid->errors[0], QString::fromUtf8("'Left,Middle' 不是一个有效的集合项属性值。"));
    // Left alone would have turned 3 into 1, so this shows that the valid name before the bad one
    // was not applied either.
    EXPECT_EQ(Bits()[b], 0x3);
    EXPECT_EQ(undo->GetCount(), 1);
    anchor.CloseEditor();
}

TEST_F(GroupPropertyTest, BitsetTextsInBothInterfaces)
{
    // Names come in vocabulary order, and a bit without a name adds no text, so 0x10 reads the
    // same as 0.
    const struct {
        int32_t value;
        bool native;
        const char* text;
    } shown[] = {{0x10, false, ""}, {0, true, ""}, {3, false, "Left,Top"}, {3, true, "左,上"}, {0xF, false, "Left,Top,Right,Bottom"}};
    for (const auto& s : shown) {
        anchor.SetValue(s.value);
        QString text;
        anchor.GetValueText(text, s.native);
        EXPECT_EQ(text, QString::fromUtf8(s.text)) << s.value;
    }
    // Display strings and English names are accepted in either interface.
    const struct {
        const char* text;
        int32_t value;
    } parsed[] = {{"左,Top", 3}, {"Bottom", 8}, {"下,右", 12}, {"", 0}, {",", 0}};
    // The order of names is free and empty pieces are skipped: "下,右" is 8 + 4 = 12, and "," is 0.
    for (const auto& p : parsed)
        EXPECT_EQ(anchor.ParseGroupText(QString::fromUtf8(p.text)), p.value) << p.text;
    // Names match by exact case, and pieces are not trimmed one by one, so " Top" after the comma
    // is unknown. The pair property is more lenient about such blanks.
    EXPECT_THROW(anchor.ParseGroupText(QStringLiteral("left")), KXReuse::CKXException);
    EXPECT_THROW(anchor.ParseGroupText(QStringLiteral("Left, Top")), KXReuse::CKXException);

    // The editor shows the text of the interface it was opened for.
    Bits()[a] = 5;
    anchor.LoadFromObjects({a});
    // Set before opening, because the editor takes its text when it is opened. The value 5 is Left
    // (1) plus Right (4).
    anchor.SetNativeUI(true);
    auto* edit = qobject_cast<QLineEdit*>(grid->Open(&anchor));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), QString::fromUtf8("左,右"));
    EXPECT_EQ(edit->selectedText(), edit->text());
    anchor.CloseEditor();
}

TEST_F(GroupPropertyTest, BitsetChildRowSetsOneFlagOfEachObject)
{
    Bits()[a] = 1;
    Bits()[b] = 4 | 0x10;
    Bits()[c] = 2;
    anchor.LoadFromObjects(grid->objects);
    CPropertyBase& top = Child(anchor, 1);
    // The row has its own interface flag, which decides whether its list reads "True" or the
    // native word.
    top.SetNativeUI(false);
    auto* combo = static_cast<CPropertyComboBox*>(grid->Open(&top));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->GetCount(), 2);
    EXPECT_TRUE(combo->text().isEmpty()); // mixed group: blank child
    QTest::keyClick(combo, Qt::Key_Down); // "True"
    EXPECT_EQ(combo->text(), QStringLiteral("True"));
    QTest::keyClick(combo, Qt::Key_Return);
    // Only bit 2 is set in each value: 1 becomes 3 and 0x14 becomes 0x16. c already had it, so its
    // setter returns early.
    EXPECT_EQ(Bits()[a], 3);
    EXPECT_EQ(Bits()[b], 0x16);
    EXPECT_EQ(Bits()[c], 2);
    EXPECT_EQ(undo->GetCount(), 1);
    top.CloseEditor();

    // Equal values: the child shows its flag; clearing it clears only that bit.
    Bits()[a] = 3;
    Bits()[b] = 3;
    Bits()[c] = 3;
    anchor.LoadFromObjects(grid->objects);
    EXPECT_TRUE(anchor.IsValueValid());
    CPropertyBase& left = Child(anchor, 0);
    left.SetNativeUI(false);
    combo = static_cast<CPropertyComboBox*>(grid->Open(&left));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->text(), QStringLiteral("True"));
    // Moves from "True" to "False"; the commit then takes bit 1 out of 3 and leaves 2.
    QTest::keyClick(combo, Qt::Key_Down);
    QTest::keyClick(combo, Qt::Key_Return);
    for (CDSObject* object : grid->objects)
        EXPECT_EQ(Bits()[object], 2);
    EXPECT_EQ(undo->GetCount(), 2);
    left.CloseEditor();
}
