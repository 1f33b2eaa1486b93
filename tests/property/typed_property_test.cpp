// The typed properties over real design objects: loading a selection, the
// editors, text conversions, list operations, committing in one undo group.
#include "../model/control_fixture.h"

#include "editing/undo_manager.h"
#include "property/base_properties.h"
#include "property/boolean_property.h"
#include "property/collection_property.h"
#include "property/color_property.h"
#include "property/custom_property.h"
#include "property/enum_property.h"
#include "property/font_property.h"
#include "property/named_colors.h"
#include "property/number_property.h"
#include "property/picture_property.h"
#include "property/string_property.h"
#include "property/vocabularies.h"
#include "platform/com/ole_picture.h"
#include "toolkit/kx_exception.h"
#include "toolkit/resource_strings.h"

#include <QLineEdit>
#include <QTest>

#include <map>

using namespace KXDesign;
using namespace KXDesign::KXProperty;

namespace {

// Each property class keeps its test values per object.
template <class P>
std::map<CDSObject*, typename P::ValueType>& Store()
{
    // The tests seed a per-class map with a value for each object, load a property from two
    // controls, edit it through its own editor, and call Commit directly. Commit runs the setter
    // for the objects in order inside one undo group, and the tests then read the map and the undo
    // manager. No grid takes part, so exceptions from a setter reach the test itself. The maps are
    // static and are not emptied between tests, so a test has to seed the entries it relies on.
    static std::map<CDSObject*, typename P::ValueType> store;
    return store;
}

// Shared by the getters of all property classes. It serves to prove that a load did not read at
// all.
int g_getterCalls = 0;

template <class P>
void Get(CDSObject* object, typename P::ValueType* value)
{
    ++g_getterCalls;
    *value = Store<P>()[object];
}

// Setter for any property class. It uses the class's own ValueEquals, so what counts as unchanged
// here is what the property itself treats as equal.
template <class P>
void Set(CPropertyBase* property, CDSObject* object, const typename P::ValueType* value)
{
    // A reference into a std::map stays valid when other entries are inserted, so it can be held
    // across the call that records the change.
    auto& held = Store<P>()[object];
    // Leaving here keeps an unchanged object out of the undo group.
    if (P::ValueEquals(held, *value))
        return;
    object->RecordPropertyChange(property->GetRefreshKind());
    held = *value;
}

// Refuses values above 100 once the first object is set.
void SetLimited(CPropertyBase* property, CDSObject* object, const int32_t* value)
{
    // Checked for each object before anything is recorded or stored, so a refused value leaves no
    // trace in the map.
    if (*value > 100)
        throw KXReuse::CKXException(QStringLiteral("too big"));
    Set<CIntegerProperty>(property, object, value);
}

// Both accessors use the store of class P, so two properties of the same class share their values.
template <class P>
void Bind(P& property)
{
    property.SetAccessors(&Set<P>, &Get<P>);
}

KXPlatform::LOGFONTW MakeFont(const char16_t* face, LONG height, LONG weight, bool italic = false,
                              bool underline = false, bool strike = false)
{
    KXPlatform::LOGFONTW font;
    // Copies at most LF_FACESIZE - 1 characters and leaves the last element alone, which keeps
    // room for the terminator.
    for (int i = 0; face[i] && i < KXPlatform::LF_FACESIZE - 1; ++i)
        font.lfFaceName[i] = face[i];
    font.lfHeight = height;
    font.lfWeight = weight;
    font.lfItalic = italic ? 1 : 0;
    font.lfUnderline = underline ? 1 : 0;
    font.lfStrikeOut = strike ? 1 : 0;
    return font;
}

// The editors get a plain widget as parent instead of a property grid, so nothing commits by
// itself: a test decides when, and for which objects.
class TypedPropertyTest : public ControlFixture {
protected:
    void SetUp() override
    {
        ControlFixture::SetUp();
        a = Add(1, RECT{10, 10, 60, 30});
        b = Add(1, RECT{70, 10, 120, 30});
        // The order matters: setters run for a first, and the rollback test depends on b being
        // second.
        objects = {a, b};
        grid = std::make_unique<QWidget>();
        grid->resize(300, 100);
        grid->show();
        undo = designer->GetController()->GetUndoManager();
        // Drops whatever adding the controls recorded, so that undo counts start at zero.
        undo->Clear();
        g_getterCalls = 0;
    }
    void TearDown() override
    {
        // Editors are children of this widget and go with it, while the controls still exist.
        grid.reset();
        ControlFixture::TearDown();
    }

    // Opens the editor, types text into it as the user does.
    template <class P>
    QLineEdit* TypeInto(P& property, const QString& text)
    {
        auto* edit = qobject_cast<QLineEdit*>(property.OpenEditor(grid.get()));
        // EXPECT with an explicit return, because ASSERT cannot be used in a function that returns
        // a value.
        EXPECT_NE(edit, nullptr);
        if (!edit)
            return nullptr;
        edit->selectAll();
        // Key events, unlike setText, mark a QLineEdit as modified, and the commit looks for that
        // mark. Enter is not pressed; the caller commits.
        QTest::keyClicks(edit, text);
        return edit;
    }

    CDSControl* a = nullptr;
    CDSControl* b = nullptr;
    InspectedObjects objects;
    std::unique_ptr<QWidget> grid;
    KXUndoRedo::CUndoManager* undo = nullptr;
};

} // namespace

TEST_F(TypedPropertyTest, LoadingEqualMixedAndDisabledSelections)
{
    CIntegerProperty property;
    Bind(property);
    Store<CIntegerProperty>()[a] = 5;
    Store<CIntegerProperty>()[b] = 5;
    // Set beforehand, so that the check below proves the load clears it.
    property.SetModifiedFlag(true);
    property.LoadFromObjects(objects);
    EXPECT_TRUE(property.IsValueValid());
    EXPECT_FALSE(property.GetModifiedFlag());
    EXPECT_EQ(property.GetValue(), 5);
    auto* edit = qobject_cast<QLineEdit*>(property.OpenEditor(grid.get()));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), QStringLiteral("5"));
    EXPECT_EQ(edit->selectedText(), QStringLiteral("5"));
    EXPECT_EQ(edit->property("kx_dlg_id").toInt(), kPropertyEditorId);
    EXPECT_EQ(edit->font(), KXReuse::UIFontAsQFont());
    EXPECT_EQ(edit->parentWidget(), grid.get());
    // The property remembers its open editor until CloseEditor, after which the pointer must be
    // null.
    EXPECT_EQ(property.GetEditorWindow(), edit);
    property.CloseEditor();
    EXPECT_EQ(property.GetEditorWindow(), nullptr);

    // Disagreeing objects: a mixed value opens an empty editor.
    Store<CIntegerProperty>()[b] = 6;
    property.LoadFromObjects(objects);
    EXPECT_FALSE(property.IsValueValid());
    edit = qobject_cast<QLineEdit*>(property.OpenEditor(grid.get()));
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->text().isEmpty());
    property.CloseEditor();

    // State 2: neither read nor compared; the held value stays.
    property.SetState(kPropertyDisabled);
    // Restarted here, so that only the load of the disabled property is counted.
    g_getterCalls = 0;
    Store<CIntegerProperty>()[a] = 9;
    property.LoadFromObjects(objects);
    EXPECT_EQ(g_getterCalls, 0);
    // The held value is still the 5 of the first load; the 9 now in the store was not picked up.
    EXPECT_EQ(property.GetValue(), 5);
}

TEST_F(TypedPropertyTest, CommitAppliesToEveryObjectInOneUndoGroup)
{
    CIntegerProperty property;
    Bind(property);
    Store<CIntegerProperty>()[a] = 1;
    Store<CIntegerProperty>()[b] = 2;
    int hooks = 0;
    // The hooks are lambdas without captures, so they reach the local counter through a static
    // pointer.
    static int* s_hooks = nullptr;
    s_hooks = &hooks;
    // The two hooks add different weights so that one number tells both apart. With two objects
    // the first adds 2 and the second 20, so 22 means that each ran once.
    property.SetApplyHooks([](const InspectedObjects& list) { *s_hooks += int(list.size()); },
                           [](const InspectedObjects& list) { *s_hooks += 10 * int(list.size()); });
    property.LoadFromObjects(objects);

    // Nothing edited: nothing applied, nothing recorded.
    property.OpenEditor(grid.get());
    // An opened but untouched editor carries no mark, so neither setters nor hooks run.
    EXPECT_FALSE(property.Commit(objects));
    EXPECT_EQ(undo->GetCount(), 0);
    EXPECT_EQ(hooks, 0);
    property.CloseEditor();

    // The blanks are trimmed before the number is parsed.
    TypeInto(property, QStringLiteral(" 42 "));
    EXPECT_TRUE(property.Commit(objects));
    EXPECT_EQ(Store<CIntegerProperty>()[a], 42);
    EXPECT_EQ(Store<CIntegerProperty>()[b], 42);
    EXPECT_EQ(hooks, 22);
    EXPECT_FALSE(property.GetModifiedFlag());
    EXPECT_FALSE(undo->IsCollecting());
    ASSERT_EQ(undo->GetCount(), 1);
    // The single entry is a macro that groups the changes of both objects, so one undo covers them
    // together.
    EXPECT_NE(dynamic_cast<KXUndoRedo::CMacroMemento*>(undo->GetAt(0)), nullptr);
    // The editor's mark was taken: a second commit applies nothing.
    EXPECT_FALSE(property.Commit(objects));
    EXPECT_EQ(undo->GetCount(), 1);
    property.CloseEditor();

    // A typed value stands for a mixed selection once it is parsed.
    Store<CIntegerProperty>()[b] = 3;
    property.LoadFromObjects(objects);
    ASSERT_FALSE(property.IsValueValid());
    TypeInto(property, QStringLiteral("7"));
    EXPECT_TRUE(property.Commit(objects));
    // Parsing the typed text gives the property one value, so it is no longer mixed although the
    // objects differed (42 and 3) before the commit.
    EXPECT_TRUE(property.IsValueValid());
    EXPECT_EQ(Store<CIntegerProperty>()[b], 7);
    EXPECT_EQ(undo->GetCount(), 2);
    property.CloseEditor();
}

TEST_F(TypedPropertyTest, SetterErrorPassesThroughAndRollsTheGroupBack)
{
    CIntegerProperty property;
    property.SetAccessors(&SetLimited, &Get<CIntegerProperty>);
    Store<CIntegerProperty>()[a] = 1;
    Store<CIntegerProperty>()[b] = 1;
    property.LoadFromObjects(objects);
    // 500 is over the limit for the first object already, so neither object is written.
    TypeInto(property, QStringLiteral("500"));
    try {
        property.Commit(objects);
        // FAIL returns from the test and throws nothing, so the handler below cannot hide it.
        FAIL() << "no exception";
    } catch (const KXReuse::CKXException& error) {
        EXPECT_EQ(error.GetMessage(), QStringLiteral("too big"));
    }
    EXPECT_FALSE(undo->IsCollecting());
    EXPECT_EQ(undo->GetCount(), 0);
    EXPECT_EQ(Store<CIntegerProperty>()[a], 1);
    // The edit is still pending after a failure; a successful commit would have cleared the flag.
    EXPECT_TRUE(property.GetModifiedFlag());

    property.CloseEditor();

    // A value the second object refuses: the first object is restored and
    // nothing is recorded, so that the objects never disagree after a refusal.
    a->SetTag(QStringLiteral("old a"));
    b->SetTag(QStringLiteral("old b"));
    // Static, so that the setter lambda can use it without a capture.
    static CDSObject* s_first = nullptr;
    s_first = a;
    CStringProperty tag;
    tag.SetAccessors(
        [](CPropertyBase* p, CDSObject* object, const CComBSTR* value) {
            // a passes and gets the new tag, then b throws, which leaves the group half applied at
            // that moment.
            if (object != s_first)
                throw KXReuse::CKXException(QStringLiteral("second"));
            SetTagValue(p, object, value);
        },
        &GetTagValue);
    tag.LoadFromObjects(objects);
    TypeInto(tag, QStringLiteral("new"));
    EXPECT_THROW(tag.Commit(objects), KXReuse::CKXException);
    // a did receive "new" before b refused, so the old text can only come from the rollback.
    EXPECT_EQ(a->GetTag(), QStringLiteral("old a"));
    EXPECT_EQ(b->GetTag(), QStringLiteral("old b"));
    EXPECT_FALSE(undo->IsCollecting());
    EXPECT_EQ(undo->GetCount(), 0);
    tag.CloseEditor();
}

TEST_F(TypedPropertyTest, MissingCallbacksAreTolerated)
{
    CStringProperty property;
    property.SetValue(CComBSTR(u"held"));
    // Without a getter, reading leaves the held value alone and Equals is false; without a setter,
    // applying does nothing; without a default test, IsDefault is false.
    property.ReadFrom(a);
    EXPECT_EQ(property.GetValue().ToQString(), QStringLiteral("held"));
    EXPECT_FALSE(property.Equals(a));
    property.ApplyTo(a);
    EXPECT_FALSE(property.IsDefault(a));
    a->SetNewObjectName(QStringLiteral("Plain"));
    // Once a function is set, its answer decides, and it is asked about the object passed in: only
    // a bears the name.
    property.SetIsDefaultFn([](CDSObject* object) { return object->GetName() == QStringLiteral("Plain"); });
    EXPECT_TRUE(property.IsDefault(a));
    EXPECT_FALSE(property.IsDefault(b));
    // A property that is no group returns null here, not an empty list, so callers must test the
    // pointer.
    EXPECT_EQ(property.GetChildren(), nullptr);

    property.SetEnglishName(u"Caption");
    property.SetDisplayId(21000);
    EXPECT_EQ(property.GetDisplayName(false), QStringLiteral("Caption"));
    // The native name is looked up from the display id, while the English name is the string given
    // above.
    EXPECT_EQ(property.GetDisplayName(true), QString::fromUtf8("厘米"));
}

TEST_F(TypedPropertyTest, NumberTexts)
{
    // Parsing takes the leading number and ignores the rest; without one the result is 0. The
    // short keeps the low 16 bits: 70000 - 65536 = 4464, and 2147483647 ends in sixteen one bits,
    // which is -1. Integers stop at the decimal point, so "1.75x" gives 1.
    const struct {
        const char* text;
        int16_t shortValue;
        int32_t intValue;
        double floatValue;
    } cases[] = {
        {"70000", 4464, 70000, 70000.0},
        {"12abc", 12, 12, 12.0},
        {"abc", 0, 0, 0.0},
        {"", 0, 0, 0.0},
        {"  -7  ", -7, -7, -7.0},
        {"+3", 3, 3, 3.0},
        {"1.75x", 1, 1, 1.75},
        {"-0.5", 0, 0, -0.5},
        {"2147483647", -1, 2147483647, 2147483647.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        // FromText gets text that is already trimmed; through the editor the property does this
        // itself.
        EXPECT_EQ(CShortProperty::FromText(text.trimmed()), c.shortValue);
        EXPECT_EQ(CIntegerProperty::FromText(text.trimmed()), c.intValue);
        EXPECT_DOUBLE_EQ(CFloatProperty::FromText(text.trimmed()), c.floatValue);
    }

    // Through the editor: trimmed, parsed, applied.
    CShortProperty shortProperty;
    Bind(shortProperty);
    shortProperty.LoadFromObjects(objects);
    TypeInto(shortProperty, QStringLiteral(" 70000 "));
    EXPECT_TRUE(shortProperty.Commit(objects));
    EXPECT_EQ(Store<CShortProperty>()[b], 4464);
    shortProperty.CloseEditor();

    // Floats show exactly two decimals, rounded: 1234.567 becomes "1234.57".
    const struct {
        double value;
        const char* text;
    } floats[] = {{2.5, "2.50"}, {3.14159, "3.14"}, {-1.0, "-1.00"}, {0.0, "0.00"}, {1234.567, "1234.57"}};
    CFloatProperty floatProperty;
    for (const auto& f : floats) {
        floatProperty.SetValue(f.value);
        QString text;
        floatProperty.GetValueText(text, true);
        EXPECT_EQ(text, QString::fromLatin1(f.text));
    }
    CIntegerProperty intProperty;
    intProperty.SetValue(-12);
    QString text;
    intProperty.GetValueText(text, false);
    EXPECT_EQ(text, QStringLiteral("-12"));
}

TEST_F(TypedPropertyTest, StringFamilyHoldCompareAndParse)
{
    // A null string and an empty one count as the same value; otherwise length and case both
    // matter.
    EXPECT_TRUE(CStringProperty::ValueEquals(CComBSTR(), CComBSTR(u"")));
    EXPECT_TRUE(CStringProperty::ValueEquals(CComBSTR(u"ab"), CComBSTR(u"ab")));
    EXPECT_FALSE(CStringProperty::ValueEquals(CComBSTR(u"ab"), CComBSTR(u"aB")));
    EXPECT_FALSE(CStringProperty::ValueEquals(CComBSTR(u"ab"), CComBSTR(u"abc")));

    // Plain strings keep the typed text as it is.
    CStringProperty plain;
    Bind(plain);
    plain.LoadFromObjects(objects); // both null: equal
    EXPECT_TRUE(plain.IsValueValid());
    // The outer blanks must survive, unlike in the number and list properties, which trim.
    TypeInto(plain, QStringLiteral("  a b  "));
    EXPECT_TRUE(plain.Commit(objects));
    EXPECT_EQ(Store<CStringProperty>()[a].ToQString(), QStringLiteral("  a b  "));
    plain.CloseEditor();

    CCommandStringProperty command;
    Bind(command);
    command.LoadFromObjects(objects);
    TypeInto(command, QStringLiteral(" =x "));
    EXPECT_TRUE(command.Commit(objects));
    EXPECT_EQ(Store<CCommandStringProperty>()[b].ToQString(), QStringLiteral(" =x "));
    command.CloseEditor();

    // List strings trim; the list comes from the provider.
    CListStringProperty list;
    Bind(list);
    // The items are added in reverse order on purpose: an index refers to the sorted list, not to
    // the order of the provider.
    list.SetListProvider([](CPropertyComboBox* editor) {
        editor->AddString(QStringLiteral("Beta"));
        editor->AddString(QStringLiteral("Alpha"));
    });
    Store<CListStringProperty>()[a] = CComBSTR(u"Beta");
    Store<CListStringProperty>()[b] = CComBSTR(u"Beta");
    list.LoadFromObjects(objects);
    auto* combo = static_cast<CPropertyComboBox*>(list.OpenEditor(grid.get()));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->GetCount(), 2);
    EXPECT_EQ(combo->GetLBText(0), QStringLiteral("Alpha")); // sorted
    // "Beta" was added first but sorts second, and opening the editor stores that position.
    EXPECT_EQ(list.GetCachedIndex(), 1);
    EXPECT_EQ(combo->text(), QStringLiteral("Beta"));
    // Filling in the initial text is not an edit; only what the user does afterwards is.
    EXPECT_FALSE(list.IsModified());
    combo->selectAll();
    QTest::keyClicks(combo, QStringLiteral("  Gamma "));
    EXPECT_TRUE(list.IsModified());
    EXPECT_TRUE(list.Commit(objects));
    EXPECT_EQ(Store<CListStringProperty>()[a].ToQString(), QStringLiteral("Gamma"));
    // A list choice alone counts as an edit.
    list.SetModified(true);
    combo->SetCurSel(0);
    EXPECT_TRUE(list.Commit(objects));
    EXPECT_EQ(Store<CListStringProperty>()[b].ToQString(), QStringLiteral("Alpha"));
    list.CloseEditor();

    // Text of the held value; the rich text shows none.
    CRichTextProperty rich;
    rich.SetValue(CComBSTR(u"{\\rtf1 x}"));
    // Filled beforehand, so that the check shows the text is emptied and not just left alone.
    QString text = QStringLiteral("stale");
    rich.GetValueText(text, true);
    EXPECT_TRUE(text.isEmpty());
    EXPECT_TRUE(CRichTextProperty::ValueEquals(rich.GetValue(), CComBSTR(u"{\\rtf1 x}")));
}

TEST_F(TypedPropertyTest, MultiObjectRelationList)
{
    a->SetNewObjectName(QStringLiteral("Zeta"));
    b->SetNewObjectName(QStringLiteral("Eta"));
    // Static, so that the provider lambda can hand it out without a capture.
    static std::vector<CDSObject*> s_offer;
    s_offer = {a, b};
    CMultiObjRelProperty property;
    Bind(property);
    property.SetObjectProvider([](CPropertyComboBox*, std::vector<CDSObject*>* out) { *out = s_offer; });
    EXPECT_EQ(property.ProvidedObjects().size(), 2u);
    property.LoadFromObjects(objects);
    auto* combo = static_cast<CPropertyComboBox*>(property.OpenEditor(grid.get()));
    ASSERT_NE(combo, nullptr);
    // Two offered objects plus the item for choosing several.
    ASSERT_EQ(combo->GetCount(), 3);
    // Only the presence of the items is checked, not their positions.
    EXPECT_GE(combo->FindStringExact(KXReuse::GetResString(CMultiObjRelProperty::kIdMultiSelect)), 0);
    EXPECT_GE(combo->FindStringExact(QStringLiteral("Zeta")), 0);
    EXPECT_GE(combo->FindStringExact(QStringLiteral("Eta")), 0);
    combo->selectAll();
    QTest::keyClicks(combo, QStringLiteral(" Zeta;Eta "));
    EXPECT_TRUE(property.Commit(objects));
    // Several names are kept as one string joined by semicolons, trimmed at the outer ends.
    EXPECT_EQ(Store<CMultiObjRelProperty>()[a].ToQString(), QStringLiteral("Zeta;Eta"));
    property.CloseEditor();
}

TEST_F(TypedPropertyTest, BooleanList)
{
    const struct {
        bool native;
        const char* first;
        const char* second;
    } cases[] = {{false, "True", "False"}, {true, "是", "否"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.native);
        CBooleanProperty property;
        Bind(property);
        property.SetNativeUI(c.native);
        Store<CBooleanProperty>()[a] = 1;
        Store<CBooleanProperty>()[b] = 1;
        property.LoadFromObjects(objects);
        QString text;
        property.GetValueText(text, c.native);
        EXPECT_EQ(text, QString::fromUtf8(c.first));
        auto* combo = static_cast<CPropertyComboBox*>(property.OpenEditor(grid.get()));
        ASSERT_NE(combo, nullptr);
        ASSERT_EQ(combo->GetCount(), 2);
        EXPECT_EQ(combo->GetLBText(0), QString::fromUtf8(c.first));
        EXPECT_EQ(combo->GetLBText(1), QString::fromUtf8(c.second));
        // The list runs opposite to the values: index 0 is true (1) and index 1 is false (0).
        EXPECT_EQ(combo->GetCurSel(), 0);
        EXPECT_FALSE(property.IsModified());
        combo->SetCurSel(1); // the second item
        // Here the changed selection alone counts as an edit, without the mark being set by hand.
        EXPECT_TRUE(property.IsModified());
        EXPECT_TRUE(property.Commit(objects));
        EXPECT_EQ(Store<CBooleanProperty>()[a], 0);
        EXPECT_EQ(Store<CBooleanProperty>()[b], 0);
        // The commit moves the remembered index along with the value, so the same selection no
        // longer differs from it.
        EXPECT_EQ(property.GetCachedIndex(), 1);
        property.CloseEditor();
        property.SetValue(0);
        property.GetValueText(text, c.native);
        EXPECT_EQ(text, QString::fromUtf8(c.second));
    }
    CBooleanProperty property;
    // Works without an editor or accessors, since the index is turned into a value directly.
    property.SelectIndex(0);
    EXPECT_EQ(property.GetValue(), 1);
    EXPECT_EQ(property.FindCurrentIndex(), 0);
    property.SetValue(-1); // any non-zero value is true
    EXPECT_EQ(property.FindCurrentIndex(), 0);
    property.SelectIndex(1);
    EXPECT_EQ(property.FindCurrentIndex(), 1);
}

TEST_F(TypedPropertyTest, EnumerationList)
{
    CEnumProperty property;
    Bind(property);
    // The items must be there before texts or indexes are asked for, since both are found by
    // searching them.
    FillCursorEnum(property.Items());
    property.SetNativeUI(false);
    Store<CEnumProperty>()[a] = 3;
    Store<CEnumProperty>()[b] = 3;
    property.LoadFromObjects(objects);
    // The interface changes the text but not the index. The value 7 has no item, which gives an
    // empty text and -1.
    const struct {
        int32_t value;
        bool native;
        const char* text;
        int index;
    } cases[] = {{3, false, "Finger", 3}, {3, true, "手指", 3}, {0, false, "Default", 0}, {7, true, "", -1}};
    for (const auto& c : cases) {
        property.SetValue(c.value);
        QString text;
        property.GetValueText(text, c.native);
        EXPECT_EQ(text, QString::fromUtf8(c.text));
        EXPECT_EQ(property.FindCurrentIndex(), c.index);
    }

    // A value without an item: the drop-down selects nothing and an
    // untouched list is not modified.
    property.SetValue(7);
    auto* combo = static_cast<CPropertyComboBox*>(property.OpenEditor(grid.get()));
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->GetCount(), 6);
    EXPECT_EQ(combo->GetLBText(5), QStringLiteral("Negative"));
    EXPECT_EQ(combo->GetCurSel(), -1);
    EXPECT_FALSE(property.IsModified());
    EXPECT_FALSE(property.Commit(objects));
    // The commit stores the value of the chosen item; item 4 of this vocabulary has the value 4.
    combo->SetCurSel(4);
    EXPECT_TRUE(property.Commit(objects));
    EXPECT_EQ(Store<CEnumProperty>()[a], 4);
    property.CloseEditor();

    // A mixed value: an untouched drop-down applies nothing.
    Store<CEnumProperty>()[b] = 1;
    property.LoadFromObjects(objects);
    EXPECT_FALSE(property.IsValueValid());
    combo = static_cast<CPropertyComboBox*>(property.OpenEditor(grid.get()));
    ASSERT_NE(combo, nullptr);
    // The objects hold 4 and 1 here. If an untouched list applied its selection, it would
    // overwrite both.
    EXPECT_FALSE(property.Commit(objects));
    property.CloseEditor();
}

TEST_F(TypedPropertyTest, ColorList)
{
    using KXPlatform::RGB;
    CColorProperty property;
    Bind(property);
    // A colour that the list has no name for, so that it must fall under the custom item.
    const OLE_COLOR odd = RGB(196, 196, 255);
    Store<CColorProperty>()[a] = odd;
    Store<CColorProperty>()[b] = odd;
    property.LoadFromObjects(objects);
    auto* combo = static_cast<CPropertyComboBox*>(property.OpenEditor(grid.get()));
    ASSERT_NE(combo, nullptr);
    // The custom item at 0 is followed by 43 named colours, so each named colour sits one place
    // later than in a list of names alone.
    ASSERT_EQ(combo->GetCount(), 44);
    EXPECT_EQ(combo->GetLBText(0), QString::fromUtf8("自定义颜色..."));
    // The custom item carries the held colour as its data, so choosing it keeps that colour.
    EXPECT_EQ(static_cast<OLE_COLOR>(combo->GetItemData(0)), odd);
    EXPECT_EQ(combo->GetLBText(1), QStringLiteral("ScrollBar"));
    EXPECT_EQ(combo->GetLBText(43), QStringLiteral("White"));
    EXPECT_EQ(static_cast<OLE_COLOR>(combo->GetItemData(34)), RGB(192, 192, 192));
    // Not a named colour: the custom item.
    EXPECT_EQ(property.GetCachedIndex(), 0);
    EXPECT_EQ(combo->GetCurSel(), 0);
    combo->SetCurSel(34);
    EXPECT_TRUE(property.Commit(objects));
    // The value comes from the data of item 34, not from its text.
    EXPECT_EQ(Store<CColorProperty>()[a], RGB(192, 192, 192));
    property.CloseEditor();

    property.SetValue(0x80000008u);
    property.OpenEditor(grid.get());
    // The high bit of an OLE_COLOR marks a system colour and the low part is its index. Index 8
    // lands on item 9, because the custom item takes place 0.
    EXPECT_EQ(property.GetCachedIndex(), 9);
    property.CloseEditor();
    // Too short a list finds the custom item.
    EXPECT_EQ(property.FindCurrentIndex(), 0);
    QString text = QStringLiteral("x");
    property.GetValueText(text, true);
    EXPECT_TRUE(text.isEmpty());
}

TEST_F(TypedPropertyTest, FontTextAndEquality)
{
    // The size in points is -height * 72 / 96, rounded: 12 gives 9, 11 gives 8.25 and so 8, and a
    // positive height of 16 gives -12. Weight 600 is not yet bold, 700 is. Strikeout comes before
    // underline. The 30-letter face name leaves room for just the bracket, as the text is cut to
    // 31 characters.
    const struct {
        KXPlatform::LOGFONTW font;
        bool native;
        const char* text;
    } cases[] = {
        {MakeFont(u"Arial", -12, 700, true), false, "Arial(9),Bold,Italic"},
        {MakeFont(u"Arial", -12, 600), false, "Arial(9)"},
        {MakeFont(u"宋体", -16, 700, true, true, true), true, "宋体(12),粗体,斜体,删除线,下划线"},
        {MakeFont(u"Tahoma", -11, 400, false, true, true), false, "Tahoma(8),StrikeOut,Underline"},
        {MakeFont(u"Tahoma", -13, 400), false, "Tahoma(10)"}, // 9.75 rounds up
        {MakeFont(u"Tahoma", 16, 400), false, "Tahoma(-12)"},
        {MakeFont(u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcd", -12, 400), false, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcd("},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatPropertyFontText(c.font, c.native), QString::fromUtf8(c.text));
        CFontProperty property;
        property.SetValue(c.font);
        QString text;
        property.GetValueText(text, c.native);
        EXPECT_EQ(text, QString::fromUtf8(c.text));
    }

    const KXPlatform::LOGFONTW base = MakeFont(u"Arial", -12, 400);
    using Change = void (*)(KXPlatform::LOGFONTW&);
    // Each entry changes one field of a fresh copy, so a field missing from the comparison shows
    // up by itself. The first one shows that the case of the face name counts.
    const Change changes[] = {
        [](KXPlatform::LOGFONTW& f) { f.lfFaceName[0] = u'a'; },
        [](KXPlatform::LOGFONTW& f) { f.lfCharSet = 134; },
        [](KXPlatform::LOGFONTW& f) { f.lfHeight = -13; },
        [](KXPlatform::LOGFONTW& f) { f.lfItalic = 1; },
        [](KXPlatform::LOGFONTW& f) { f.lfStrikeOut = 1; },
        [](KXPlatform::LOGFONTW& f) { f.lfUnderline = 1; },
        [](KXPlatform::LOGFONTW& f) { f.lfWeight = 700; },
    };
    EXPECT_TRUE(CFontProperty::ValueEquals(base, base));
    KXPlatform::LOGFONTW width = base;
    width.lfWidth = 5; // not compared
    EXPECT_TRUE(CFontProperty::ValueEquals(base, width));
    for (Change change : changes) {
        KXPlatform::LOGFONTW other = base;
        change(other);
        EXPECT_FALSE(CFontProperty::ValueEquals(base, other));
    }

    // The button edit shows the text; typing is no edit.
    CFontProperty property;
    Bind(property);
    Store<CFontProperty>()[a] = base;
    Store<CFontProperty>()[b] = base;
    property.SetNativeUI(false);
    property.LoadFromObjects(objects);
    EXPECT_TRUE(property.IsValueValid());
    auto* edit = qobject_cast<QLineEdit*>(property.OpenEditor(grid.get()));
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_EQ(edit->text(), QStringLiteral("Arial(9)"));
    // Even a mark forced onto the read-only edit is ignored; for this property only the flag set
    // below leads to a commit.
    edit->setModified(true);
    EXPECT_FALSE(property.Commit(objects));
    // A "..." action sets the value and the modified flag itself.
    property.SetValue(MakeFont(u"Arial", -12, 700));
    property.SetModifiedFlag(true);
    EXPECT_TRUE(property.Commit(objects));
    EXPECT_EQ(Store<CFontProperty>()[b].lfWeight, 700);
    property.CloseEditor();
}

TEST_F(TypedPropertyTest, PictureCustomAndCollectionTexts)
{
    CPictureProperty picture;
    Bind(picture);
    QString text = QStringLiteral("x");
    // No picture is set yet, and a null picture has an empty text.
    picture.GetValueText(text, true);
    EXPECT_TRUE(text.isEmpty());
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    // Both metafile kinds share one word, and a picture of type none gets the word for unknown,
    // unlike a null picture.
    const struct {
        SHORT type;
        const char* text;
    } kinds[] = {{PICTYPE_BITMAP, "位图"}, {PICTYPE_METAFILE, "图元"}, {PICTYPE_ENHMETAFILE, "图元"},
                 {PICTYPE_ICON, "图标"}, {PICTYPE_NONE, "未知"}};
    for (const auto& k : kinds) {
        ComPtr<IPicture> held(new KXPlatform::COlePicture(image, QByteArray(), k.type));
        EXPECT_EQ(CPictureProperty::KindText(held.Get()), QString::fromUtf8(k.text));
    }
    // Two separate picture objects are made from one image, to tell equal identity from equal
    // content.
    ComPtr<IPicture> one = KXPlatform::CreatePictureFromImage(image);
    ComPtr<IPicture> two = KXPlatform::CreatePictureFromImage(image);
    Store<CPictureProperty>()[a] = one;
    Store<CPictureProperty>()[b] = one;
    picture.LoadFromObjects(objects);
    EXPECT_TRUE(picture.IsValueValid());
    picture.GetValueText(text, true);
    EXPECT_EQ(text, QString::fromUtf8("位图"));
    Store<CPictureProperty>()[b] = two; // an equal image, another object
    picture.LoadFromObjects(objects);
    // Pictures are compared by object, so the same pixels in two objects still make the selection
    // mixed.
    EXPECT_FALSE(picture.IsValueValid());
    // The store is static and would otherwise hold its picture references until the program ends.
    Store<CPictureProperty>().clear();

    CCustomProperty custom;
    custom.SetDisplayId(21000);
    custom.SetEnglishName(u"Unit");
    custom.GetValueText(text, false);
    // The custom property shows its display string even when English is asked for, while the
    // collection below follows the flag.
    EXPECT_EQ(text, QString::fromUtf8("(厘米)"));

    CCollectionProperty collection;
    collection.SetDisplayId(21000);
    collection.SetEnglishName(u"Columns");
    collection.GetValueText(text, false);
    EXPECT_EQ(text, QStringLiteral("(Columns)"));
    collection.GetValueText(text, true);
    EXPECT_EQ(text, QString::fromUtf8("(厘米)"));
    // Null until a function is set, so a caller has to test it before use.
    EXPECT_EQ(collection.GetMoveFn(), nullptr);
}
