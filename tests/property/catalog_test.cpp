// The property catalog: its build with the Tag and Name rows, the hidden
// class lists, the Name and Tag setters on real objects, the limits with
// their messages, the state rules and the "..." commands' availability.
#include "../model/control_fixture.h"

#include "editing/undo_manager.h"
#include "model/band_cell.h"
#include "property/base_properties.h"
#include "property/property_catalog.h"
#include "property/property_commands.h"
#include "property/property_dialog_runners.h"
#include "property/property_limits.h"
#include "property/property_states.h"
#include "toolkit/kx_exception.h"
#include "toolkit/resource_strings.h"

#include <gtest/gtest.h>

#include <memory>

using namespace KXDesign;
using namespace KXDesign::KXProperty;

namespace {

// Rows are looked up by their English name, because the display name checked below is Chinese
// text.
QString English(const CPropertyEntry& entry) { return QString::fromUtf16(entry.property->GetEnglishName()); }

// Gives each test a newly built catalog next to the fixture's objects. Tests change rows in place,
// such as stateFn or hiddenCodes, and gtest constructs a new fixture per test, so those changes do
// not carry over.
class CatalogTest : public ControlFixture {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, since the designer used below belongs to the base
        // fixture.
        ControlFixture::SetUp();
        BuildPropertyCatalog(catalog);
        undo = designer->GetController()->GetUndoManager();
    }
    // Compares the class key exactly and does not climb to base classes, so a row registered for
    // Control is not found under a derived class. The result points into the catalog and is null
    // when no row matches.
    const CPropertyEntry* Find(ClassTypeCode key, const char* name) const
    {
        for (const auto& entry : catalog.Entries())
            if (entry.classKey == key && English(entry) == QLatin1String(name))
                return &entry;
        return nullptr;
    }
    // The name the setter leaves, or the message it throws.
    QString Rename(CDSObject* object, const QString& typed)
    {
        const CComBSTR value(typed);
        try {
            // Every object goes through the Name row of Control. std::addressof is used because
            // CComBSTR in ATL overloads the & operator to give the inner string pointer, not the
            // address of the object.
            SetNameValue(Find(TypeCode::Control, "Name")->property.get(), object, std::addressof(value));
        } catch (const KXReuse::CKXException& error) {
            // The prefix keeps a refusal distinct from a name that was accepted, so one string can
            // be compared for both outcomes.
            return QStringLiteral("error: ") + error.GetMessage();
        }
        return object->GetName();
    }

    CPropertyCatalog catalog;
    // Borrowed from the designer's controller, so it is not deleted here.
    KXUndoRedo::CUndoManager* undo = nullptr;
};

} // namespace

TEST_F(CatalogTest, BuildGivesTagForEveryObjectAndNameForTheNamedClasses)
{
    // Counts every row of the build, so adding or removing a property means changing this number.
    // The assertion also stops the test before front() could be called on an empty catalog.
    ASSERT_EQ(catalog.Size(), 313u);
    // Tag has to be the first row, since the other tests also fetch it with front().
    const CPropertyEntry& tag = catalog.Entries().front();
    EXPECT_EQ(English(tag), QStringLiteral("Tag"));
    EXPECT_EQ(tag.classKey, TypeCode::Object);
    EXPECT_EQ(tag.category, kCategoryMisc);
    EXPECT_EQ(tag.singleObject, 0u);
    EXPECT_EQ(tag.property->GetDisplayName(true), QStringLiteral("标识"));
    EXPECT_EQ(tag.property->GetDescriptionId(), 24021);
    EXPECT_FALSE(tag.property->IsDefault(nullptr));
    for (ClassTypeCode key : {TypeCode::Control, TypeCode::Column, TypeCode::ColumnTitleCell, TypeCode::Group,
                              TypeCode::ReportHeader, TypeCode::ReportFooter, TypeCode::Parameter, TypeCode::Field}) {
        const CPropertyEntry* name = Find(key, "Name");
        // A missing row has to end the test here, because the next lines dereference the pointer.
        ASSERT_NE(name, nullptr) << std::hex << key;
        EXPECT_EQ(name->category, kCategoryDesign);
        EXPECT_EQ(name->singleObject, 1u);
        EXPECT_EQ(name->property->GetRefreshKind(), kRefreshName);
        EXPECT_EQ(name->property->GetDisplayName(true), QStringLiteral("名称"));
        EXPECT_EQ(name->property->GetDescriptionId(), 24006);
    }
    EXPECT_EQ(Find(TypeCode::Report, "Name"), nullptr);

    CPropertyEntry entry;
    // These fields are given non-default values so that Reset has something to clear. The default
    // category is 2048, not 0.
    entry.classKey = 5;
    entry.singleObject = 1;
    entry.hiddenCodes = {1};
    entry.Reset();
    EXPECT_EQ(entry.classKey, 0);
    EXPECT_EQ(entry.singleObject, 0u);
    EXPECT_EQ(entry.category, 2048u);
    EXPECT_EQ(entry.stateFn, nullptr);
    EXPECT_EQ(entry.property, nullptr);
    EXPECT_TRUE(entry.hiddenCodes.empty());
}

TEST_F(CatalogTest, RowStateOfSingleObjectRows)
{
    CDSControl* a = Add(1, RECT{10, 10, 60, 30});
    CDSControl* b = Add(1, RECT{70, 10, 120, 30});
    // Find returns a const pointer, but UpdateState changes the row. The catalog member itself is
    // not const, so casting the const away is legal.
    CPropertyEntry& name = const_cast<CPropertyEntry&>(*Find(TypeCode::Control, "Name"));
    name.UpdateState({a});
    EXPECT_EQ(name.property->GetState(), kPropertyEditable);
    // A row with singleObject set is editable for exactly one object; two objects disable it, and
    // so does an empty selection.
    name.UpdateState({a, b});
    EXPECT_EQ(name.property->GetState(), kPropertyDisabled);
    name.UpdateState({});
    EXPECT_EQ(name.property->GetState(), kPropertyDisabled);
    CPropertyEntry& tag = catalog.Entries().front();
    // The Tag row has singleObject 0, so here the rule comes from the state function instead, with
    // the same result for two objects and for one.
    tag.stateFn = &StateSingleObject;
    tag.UpdateState({a, b});
    EXPECT_EQ(tag.property->GetState(), kPropertyDisabled);
    tag.UpdateState({a});
    EXPECT_EQ(tag.property->GetState(), kPropertyEditable);
}

TEST_F(CatalogTest, HidingAClassHidesItsRowsForItAndItsBases)
{
    ASSERT_TRUE(catalog.ShowClassProperty(QStringLiteral("StaticBox"), false));
    const CPropertyEntry& tag = catalog.Entries().front();
    const CPropertyEntry* controlName = Find(TypeCode::Control, "Name");
    // Hiding StaticBox records its code on the Object row and on the Control row, while the Field
    // row stays untouched.
    EXPECT_EQ(tag.hiddenCodes, (std::vector<ClassTypeCode>{TypeCode::StaticBox}));
    EXPECT_EQ(controlName->hiddenCodes, (std::vector<ClassTypeCode>{TypeCode::StaticBox}));
    EXPECT_TRUE(Find(TypeCode::Field, "Name")->hiddenCodes.empty());
    // One hidden code also hides the row when the selection's class is TextBox, Control or Object.
    // MemoBox and FieldBox still show it.
    const struct {
        ClassTypeCode selection;
        bool shown;
    } cases[] = {
        {TypeCode::StaticBox, false}, {TypeCode::TextBox, false}, {TypeCode::Control, false},
        {TypeCode::Object, false},    {TypeCode::MemoBox, true},  {TypeCode::FieldBox, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(controlName->IsShownFor(c.selection), c.shown) << std::hex << c.selection;
    // Hiding the same class again must not store its code twice, so the size stays 1 and a single
    // show call empties the list.
    ASSERT_TRUE(catalog.ShowClassProperty(QStringLiteral("StaticBox"), false));
    EXPECT_EQ(tag.hiddenCodes.size(), 1u);
    ASSERT_TRUE(catalog.ShowClassProperty(QStringLiteral("StaticBox"), true));
    EXPECT_TRUE(tag.hiddenCodes.empty());
    EXPECT_TRUE(controlName->hiddenCodes.empty());
    // Class names are case-sensitive: "StaticBox" was accepted above and "staticbox" is refused
    // through the return value.
    EXPECT_FALSE(catalog.ShowClassProperty(QStringLiteral("staticbox"), false));
    EXPECT_FALSE(catalog.ShowOneProperty(QStringLiteral("StaticBox"), QStringLiteral("Left"), false));
}

TEST_F(CatalogTest, NameSetterRules)
{
    CDSControl* box = Add(1, RECT{10, 10, 60, 30});
    CDSControl* other = Add(1, RECT{70, 10, 120, 30});
    box->SetNameBstr(QStringLiteral("Box"));
    other->SetNameBstr(QStringLiteral("Other"));
    undo->Clear();
    // The last column is the number of undo records. "  Box  " is trimmed to the present name, so
    // nothing is recorded. "BOX" differs from the object's own name only in case and counts as a
    // real change. "OTHER" is refused because the comparison with other objects' names ignores
    // case and finds "Other". Blank input is treated as empty after trimming.
    const struct {
        const char* typed;
        const char* result;
        int records;
    } cases[] = {
        {"  Box  ", "Box", 0},
        {"BOX", "BOX", 1},
        {"", "error: Name属性值不能为空", 0},
        {"   ", "error: Name属性值不能为空", 0},
        {"OTHER", "error: 'OTHER' Name属性值重名。", 0},
        {" Fresh ", "Fresh", 1},
    };
    for (const auto& c : cases) {
        // Earlier cases may have renamed the box, so each one starts again from "Box". The undo
        // list is cleared after that, so only what the setter records is counted.
        box->SetNameBstr(QStringLiteral("Box"));
        undo->Clear();
        EXPECT_EQ(Rename(box, QString::fromUtf8(c.typed)), QString::fromUtf8(c.result)) << c.typed;
        EXPECT_EQ(undo->GetCount(), c.records) << c.typed;
    }
}

TEST_F(CatalogTest, TagSetterRecordsOnlyAChange)
{
    CDSControl* box = Add(1, RECT{10, 10, 60, 30});
    undo->Clear();
    CPropertyBase* tag = catalog.Entries().front().property.get();
    CComBSTR value(u"note");
    SetTagValue(tag, box, std::addressof(value));
    EXPECT_EQ(box->GetTag(), QStringLiteral("note"));
    EXPECT_EQ(undo->GetCount(), 1);
    // Setting the same text again must leave the single record alone; one Undo then brings back
    // the empty tag.
    SetTagValue(tag, box, std::addressof(value));
    EXPECT_EQ(undo->GetCount(), 1);
    CComBSTR read;
    GetTagValue(box, std::addressof(read));
    EXPECT_EQ(read.ToQString(), QStringLiteral("note"));
    undo->Undo();
    EXPECT_TRUE(box->GetTag().isEmpty());
}

TEST(PropertyLimits, AcceptAndRefuseWithTheirMessages)
{
    // Most rows sit next to a limit. TextAngle accepts 3599 and refuses 3600, and Length accepts
    // 9999999 but not 10000000. The cut for BorderWidth lies between 20.4 and 20.6. For
    // PageColumnSpacing the limit depends on the unit: 2.0 is refused in inches, while 5.0 passes
    // when the flag is false.
    const struct {
        ClassTypeCode code;
        const char* property;
        double value;
        bool inches;
        UINT refusedWith; // 0: accepted
    } cases[] = {
        {TypeCode::MemoBox, "TextAngle", 3599, false, 0},
        {TypeCode::MemoBox, "TextAngle", 3600, false, 24188},
        {TypeCode::MemoBox, "CharSpacing", -5, false, 0},
        {TypeCode::MemoBox, "CharSpacing", 20001, false, 24214},
        {TypeCode::DetailGrid, "PageColumnSpacing", 1.9, true, 0},
        {TypeCode::DetailGrid, "PageColumnSpacing", 2.0, true, 24214},
        {TypeCode::DetailGrid, "PageColumnSpacing", 5.0, false, 0},
        {TypeCode::DetailGrid, "PageColumnCount", 0, false, 24015},
        {TypeCode::Field, "Length", -1, false, 24214},
        {TypeCode::Field, "Length", 9999999, false, 0},
        {TypeCode::Field, "Length", 10000000, false, 24214},
        {TypeCode::StaticBox, "BorderWidth", 20.4, false, 0},
        {TypeCode::StaticBox, "BorderWidth", 20.6, false, 24214},
        {TypeCode::Line, "PenWidth", 51, false, 24214},
        {TypeCode::Report, "GridColsPerUnit", 51, false, 24016},
        {TypeCode::Report, "GridRowsPerUnit", 0, false, 24017},
        {TypeCode::Chart, "LineWeight", 0, false, 24166},
        {TypeCode::StaticBox, "TextAngle", 9000, false, 0}, // not a memo box's row
    };
    for (const auto& c : cases) {
        // Declared inside the loop so that it is empty for each case; it stays empty when the
        // check returns without throwing.
        QString message;
        try {
            CheckPropertyLimit(c.code, QString::fromLatin1(c.property), c.value, c.inches);
        } catch (const KXReuse::CKXException& error) {
            message = error.GetMessage();
        }
        // The expected text is loaded by its resource id, so rewording a message does not break
        // the test.
        EXPECT_EQ(message, c.refusedWith ? KXReuse::GetResString(c.refusedWith) : QString())
            << c.property << " " << c.value;
    }
}

TEST_F(CatalogTest, StateRulesOfControls)
{
    CDSControl* text = Add(1, RECT{10, 10, 60, 30});
    CDSControl* shape = Add(2, RECT{70, 10, 120, 30});
    EXPECT_EQ(StateBoxAppearance({text}), kPropertyEditable);
    // One unsuitable object is enough to disable the property for the whole selection, although
    // the same pair passes the sub-report rule below.
    EXPECT_EQ(StateBoxAppearance({text, shape}), kPropertyDisabled);
    EXPECT_EQ(StateNotSubReport({text, shape}), kPropertyEditable);
    EXPECT_EQ(StateNotColumnAligned({text}), kPropertyEditable);
    // The fixture's controls lie in a report header.
    EXPECT_EQ(StateInReportOrGroupSection({text, shape}), kPropertyEditable);
    EXPECT_EQ(StateSingleObject({text, shape}), kPropertyDisabled);
    EXPECT_EQ(StateSingleObject({text}), kPropertyEditable);
    // No summary box among them: every summary box has a rank function.
    EXPECT_EQ(StateRankFunction({text}), kPropertyEditable);
    EXPECT_EQ(StateFieldFormat({text}), kPropertyDisabled);
}

TEST(PropertyCommands, AvailableOnlyWithTheirDialogs)
{
    PropertyDialogRunners& runners = GetPropertyDialogRunners();
    // The runners are reached through a shared reference, so the original is put back below;
    // otherwise the scripted editor would remain for later tests.
    const auto saved = runners.editPlainText;
    runners.editPlainText = nullptr;
    EXPECT_FALSE(IsPropertyCommandAvailable(&EditTextCommand));
    QString text = QStringLiteral("held");
    // Starts as true to prove that the command itself writes false when no dialog is set, and does
    // not merely leave the flag alone.
    bool changed = true;
    EditTextCommand(&text, nullptr, {}, &changed);
    EXPECT_EQ(text, QStringLiteral("held"));
    EXPECT_FALSE(changed);

    // A scripted editor: the text comes back changed.
    runners.editPlainText = [](const QString& held, bool* edited) {
        *edited = true;
        return held + QStringLiteral(" and more");
    };
    EXPECT_TRUE(IsPropertyCommandAvailable(&EditTextCommand));
    // The edited text comes back as the return value, and the flag reports that the editor changed
    // it.
    EXPECT_EQ(EditTextCommand(&text, nullptr, {}, &changed), QStringLiteral("held and more"));
    EXPECT_TRUE(changed);
    runners.editPlainText = saved;

    // Without a parameter there is nothing to format.
    EXPECT_EQ(EditParameterFormatCommand(&text, nullptr, {}, &changed), QString());
    EXPECT_FALSE(changed);
}
