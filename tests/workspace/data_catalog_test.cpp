// The catalog rows of the recordset, its fields, the parameters and the
// cross-tab setting in a designer made from its ProgID: every row set through
// the inspector's property object survives a save and a load into a new
// designer; the limits and link names with their messages; the state rules;
// the database rows' and the field collection's "..." through the inspector.
#include "dialogs/boolean_format_dlg.h"
#include "dialogs/coll_prop_inspector_dlg.h"
#include "dialogs/date_time_format_dlg.h"
#include "dialogs/numeric_format_dlg.h"
#include "dialogs/setup_db_query_dlg.h"
#include "model/column.h"
#include "model/cross_tab.h"
#include "model/detail_grid.h"
#include "model/field.h"
#include "model/parameter.h"
#include "model/recordset.h"
#include "property/collection_property.h"
#include "property/data_catalog.h"
#include "property/property_grid.h"
#include "property/property_states.h"
#include "tests/support/test_environment.h"
#include "tests/workspace/catalog_row_values.h"
#include "tests/workspace/inspector_rows.h"
#include "toolkit/resource_strings.h"

#include "kx/designer_enums.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

using namespace KXDesign;
using namespace KXDesign::KXProperty;
using KXTest::Commit;

namespace {

// Names an object by its role instead of by pointer, so the constexpr tables below can refer to it
// and the same row can be resolved in the first designer and again in one loaded from it.
enum class Target { Recordset, Field, OtherField, Parameter, CrossTab };

// Adds typed access to a design whose report has a detail grid. The casts are unchecked and
// nothing tests for null, so the grid must exist before Recordset() or Object() is called.
struct DataDesign : KXTest::Design {
    CDSDetailGrid* Grid() const { return static_cast<CDSDetailGrid*>(Report()->DetailGrid()); }
    CDSRecordset* Recordset() const { return Grid()->GetRecordset(); }
    // Looks the object up on each call and caches nothing, so it returns what the design holds
    // now. With the fields and parameters made in SetUp, Field is the second field (Region),
    // OtherField the first (Amount) and Parameter the first parameter (Start). Both lists must be
    // long enough, as no index is checked here.
    CDSObject* Object(Target target) const
    {
        switch (target) {
        case Target::Recordset: return Recordset();
        case Target::Field: return Recordset()->FieldAt(1);
        case Target::OtherField: return Recordset()->FieldAt(0);
        case Target::Parameter: return Report()->Parameters().front().get();
        case Target::CrossTab: return Grid()->GetCrossTab();
        }
        return nullptr;
    }
};

// Gives each test a blank report with a cross-tab grid, two columns, two fields and two
// parameters, plus helpers that drive the inspector with real mouse clicks.
class DataCatalogTest : public ::testing::Test {
protected:
    // The names set here are the ones the link rows look up later: columns Qty and Price, fields
    // Amount and Region, parameters Start and Stop. Their order matters too, since the tests
    // address fields and parameters by index.
    void SetUp() override
    {
        KXTest::ResetScriptableServices();
        first.OpenBlank();
        CDSReport* report = first.Report();
        ASSERT_NE(report, nullptr);
        auto* grid = static_cast<CDSDetailGrid*>(report->InsertDetailGrid());
        ASSERT_NE(grid, nullptr);
        // Tops the grid up to two columns whatever number it starts with, so that GetColumn(0) and
        // GetColumn(1) below both exist.
        while (grid->GetColumnCount() < 2)
            grid->AddColumn(true);
        grid->GetColumn(0)->SetName(QStringLiteral("Qty"));
        grid->GetColumn(1)->SetName(QStringLiteral("Price"));
        for (const char* name : {"Amount", "Region"})
            grid->GetRecordset()->AddField()->SetName(QString::fromLatin1(name));
        for (const char* name : {"Start", "Stop"})
            report->AddParameter()->SetName(QString::fromLatin1(name));
        // Object(Target::CrossTab) gets its object from GetCrossTab(), so the grid is turned into
        // a cross-tab before any test asks for it.
        grid->SetIsCrossTab(true);
        // Saved and loaded once, as undo does: the new fields then name
        // their database columns and the design text stays as it is.
        first.impl->RebuildDesign();
        // The tests compare the undo count with exact numbers such as 0 and 1, so nothing from the
        // setup may stay in the list.
        first.Undo()->Clear();
        KXTest::Dialogs().Reset();
    }
    // Resets the services after the test as well as before it, so that a script left over by a
    // failed test does not reach the next one.
    void TearDown() override { KXTest::ResetScriptableServices(); }

    CPropertyInspector& Inspector() const { return *first.impl->GetInspector(); }
    CPropertyGrid& Grid() const { return Inspector().GetGrid(); }
    QWindow* Top() const { return first.host->windowHandle(); }
    // Selects the object so that the inspector shows its rows.
    void Inspect(CDSObject* object)
    {
        object->Select(false);
        // Lets pending events run before the check below, which needs the inspector to have taken
        // over the new selection.
        QApplication::processEvents();
        // A failed ASSERT leaves only this helper, not the calling test. The test then goes on
        // with the wrong rows, and its later failures follow from this one.
        ASSERT_EQ(Inspector().GetObjects(), InspectedObjects{object});
    }
    // Clicks the row's value cell; the row, or -1 when the inspector has none.
    int ClickValue(const char* english)
    {
        const int row = Grid().FindRow(QString::fromLatin1(english));
        if (row < 0)
            return row;
        // The click goes to a position in the window, so the row has to be scrolled into view
        // before its cell rectangle is taken.
        KXTest::WheelRowIntoView(Grid(), row);
        // Sent to the top-level window with the cell's centre mapped into host coordinates, so the
        // event has to find its way to the grid as a user's click does.
        QTest::mouseClick(Top(), Qt::LeftButton, Qt::NoModifier,
                          Grid().mapTo(first.host.get(), Grid().ValueCellRect(row).center()));
        return row;
    }
    // Clicks the "..." button of the row's open editor; false without one.
    template <class TProperty>
    bool ClickEllipsis(const char* english)
    {
        // The click on the value cell comes first because it makes the row current, and the
        // property and its editor are then taken from the current row. True means only that the
        // button was clicked, not that a dialog opened; callers check that through the scripted
        // dialogs.
        if (ClickValue(english) < 0)
            return false;
        auto* property = dynamic_cast<TProperty*>(Grid().GetCurrentProperty());
        // Fails both for a row whose property is not a TProperty and for a row that opened no
        // editor. The database test relies on this for its disabled rows.
        if (!property || !property->GetEditorWindow())
            return false;
        // An empty rectangle means that the editor shows no button, and there is then nothing to
        // click.
        const QRect button = property->GetEditor().GetButtonRect();
        if (button.isEmpty())
            return false;
        // The button's rectangle is relative to the editor window, so it is mapped from there to
        // the host and not from the grid.
        QWidget* window = property->GetEditorWindow();
        QTest::mouseClick(Top(), Qt::LeftButton, Qt::NoModifier, window->mapTo(first.host.get(), button.center()));
        return true;
    }

    // The designer the tests edit. Tests that check a load open a second design on this one's
    // engine.
    DataDesign first;
};

using RowCase = KXTest::RowCase<Target>;

constexpr ClassTypeCode kRecordset = TypeCode::Recordset;
constexpr ClassTypeCode kField = TypeCode::Field;
constexpr ClassTypeCode kParameter = TypeCode::Parameter;
constexpr ClassTypeCode kCrossTab = TypeCode::CrossTab;

// Renames first: the link rows after them name the new names.
constexpr RowCase kRows[] = {
    {Target::Parameter, kParameter, u"Name", 0, u"Opening"},
    {Target::Parameter, kParameter, u"DataType", 5},
    {Target::Parameter, kParameter, u"Value", 0, u"2024-01-31"},
    {Target::Parameter, kParameter, u"Format", 0, u"yyyy-mm-dd"},
    {Target::Field, kField, u"Name", 0, u"Area"},
    {Target::Field, kField, u"DBFieldName", 0, u"region_code"},
    {Target::Field, kField, u"Length", 40},
    {Target::Field, kField, u"Type", 2},
    {Target::Field, kField, u"Format", 0, u"#,##0"},
    {Target::Field, kField, u"RTrimBlankChars", 1},
    {Target::Field, kField, u"GetDisplayTextScript", 0, u"t = 1"},
    {Target::Recordset, kRecordset, u"ConnectionString", 0, u"Provider=SQLite;Database=sales.db"},
    {Target::Recordset, kRecordset, u"QuerySQL", 0, u"select * from sales"},
    {Target::Recordset, kRecordset, u"SkipQuery", 1},
    {Target::Recordset, kRecordset, u"SortFields", 0, u"Amount;Area"},
    {Target::Recordset, kRecordset, u"SortAsc", 0},
    {Target::Recordset, kRecordset, u"SortCaseSensitive", 1},
    {Target::Recordset, kRecordset, u"Editable", 0},
    {Target::Recordset, kRecordset, u"FetchRecordScript", 0, u"f = 1"},
    {Target::Recordset, kRecordset, u"BeforePostRecordScript", 0, u"f = 2"},
    {Target::Recordset, kRecordset, u"ProcessRecordScript", 0, u"f = 3"},
    {Target::Recordset, kRecordset, u"PageProcessRecordScript", 0, u"f = 4"},
    {Target::CrossTab, kCrossTab, u"PercentFormat", 0, u"0.0%"},
    {Target::CrossTab, kCrossTab, u"HTotalAtFirst", 1},
    {Target::CrossTab, kCrossTab, u"HResort", 0},
    {Target::CrossTab, kCrossTab, u"HSortAsc", 0},
    {Target::CrossTab, kCrossTab, u"VSortAsc", 0},
    {Target::CrossTab, kCrossTab, u"GroupAutoSum", 0},
    {Target::CrossTab, kCrossTab, u"HCrossFields", 0, u"Area"},
    {Target::CrossTab, kCrossTab, u"VCrossFields", 0, u"Amount"},
    {Target::CrossTab, kCrossTab, u"ListCols", 2},
    {Target::CrossTab, kCrossTab, u"TotalCols", 1},
    {Target::CrossTab, kCrossTab, u"SubtotalCols", 3},
    {Target::CrossTab, kCrossTab, u"HPercentColumns", 0, u"Qty"},
    {Target::CrossTab, kCrossTab, u"VPercentColumns", 0, u"Price"},
    {Target::CrossTab, kCrossTab, u"TotalHPercentColumns", 0, u"Qty;Price"},
    {Target::CrossTab, kCrossTab, u"TotalVPercentColumns", 0, u"Price"},
    {Target::CrossTab, kCrossTab, u"HCrossPeriodType", 5},
    {Target::CrossTab, kCrossTab, u"BeginDateParameter", 0, u"Stop"},
    {Target::CrossTab, kCrossTab, u"EndDateParameter", 0, u"Opening"},
};

// Turns a UTF-16 row name into a std::string, which gtest can print in a failure message.
std::string Label(const char16_t* name) { return QString::fromUtf16(name).toStdString(); }

} // namespace

// Commits the rows in table order and remembers the text each one shows, then posts, opens a
// second designer on the same engine and compares the texts there. Table order matters: SortFields
// is set to "Amount;Area", which resolves only because an earlier row renamed Region to Area.
TEST_F(DataCatalogTest, EveryRowSurvivesSaveAndLoadIntoANewDesigner)
{
    // Holds one text per row of kRows in the same order, so the second loop can use the same index
    // for both.
    std::vector<QString> expected;
    for (const RowCase& row : kRows) {
        CPropertyEntry* entry = first.Entry(row.key, row.name);
        ASSERT_NE(entry, nullptr) << Label(row.name);
        CDSObject* object = first.Object(row.target);
        // Commit returns the message of a refusal; an empty string means that the value was
        // accepted.
        const QString refused = Commit(entry->property.get(), object, row.value, row.text);
        EXPECT_TRUE(refused.isEmpty()) << Label(row.name) << " " << refused.toStdString();
        // Reads the value back from the object, so that the text below shows what was stored and
        // not what the property still held from the commit.
        entry->property->ReadFrom(object);
        QString text;
        entry->property->GetValueText(text, false);
        // Rows without a text are set by number. What they display is not predicted here, only
        // recorded and compared after the load.
        if (row.text) {
            EXPECT_EQ(text, QString::fromUtf16(row.text)) << Label(row.name);
        }
        expected.push_back(text);
        // A value equal to the default would look right in the new designer even if the save had
        // left it out, so each row has to hold something else.
        EXPECT_FALSE(entry->property->IsDefault(object)) << Label(row.name);
    }
    // The second designer opens from this one's engine, so the edits must be posted before it is
    // created.
    ASSERT_EQ(first.designer->Post(), S_OK);

    DataDesign second;
    second.Open(first.engine.Get());
    ASSERT_NE(second.Grid(), nullptr);
    // The cross-tab rows below need the object from GetCrossTab(), so the test stops here if the
    // setting was not loaded.
    ASSERT_TRUE(second.Grid()->GetIsCrossTab());
    for (size_t i = 0; i < std::size(kRows); ++i) {
        const RowCase& row = kRows[i];
        CPropertyEntry* entry = second.Entry(row.key, row.name);
        ASSERT_NE(entry, nullptr);
        // Both the entry and the object come from the second design, so no value can leak in from
        // the first.
        entry->property->ReadFrom(second.Object(row.target));
        QString text;
        entry->property->GetValueText(text, false);
        EXPECT_EQ(text, expected[i]) << Label(row.name);
    }
    // The links point at the loaded objects, not only at their names.
    CDSCrossTab* crossTab = second.Grid()->GetCrossTab();
    // The table linked the begin date to "Stop", the second parameter, and the end date to
    // "Opening", the new name of the first. The expected indexes are therefore 1 and 0, against
    // the order of the list.
    EXPECT_EQ(crossTab->BeginDateParameter(), second.Report()->Parameters()[1].get());
    EXPECT_EQ(crossTab->EndDateParameter(), second.Report()->Parameters()[0].get());
    EXPECT_EQ(second.Recordset()->SortFields().size(), 2u);
}

// Checks how the rows are registered without committing a value. A null state in the table means
// that the entry has no state function at all, and the pointers are compared directly.
TEST_F(DataCatalogTest, EachRowHasTheCategoryRefreshKindAndKindOfItsClass)
{
    const struct {
        ClassTypeCode key;
        const char16_t* name;
        uint32_t category;
        PropertyRefreshKind refresh;
        PropertyStateFn state;
    } cases[] = {
        {kRecordset, u"ConnectionString", kCategoryData, kRefreshLayout, &StateDatabaseSettings},
        {kRecordset, u"QuerySQL", kCategoryData, kRefreshLayout, &StateDatabaseSettings},
        {kRecordset, u"Fields", kCategoryData, kRefreshLayout, nullptr},
        {kRecordset, u"SortFields", kCategoryAction, kRefreshLayout, nullptr},
        {kRecordset, u"PageProcessRecordScript", kCategoryEvent, kRefreshLayout, nullptr},
        {kField, u"Name", kCategoryDesign, kRefreshName, nullptr},
        {kField, u"DBFieldName", kCategoryDesign, kRefreshLayout, nullptr},
        {kField, u"Type", kCategoryAction, kRefreshAppearance, nullptr},
        {kField, u"Format", kCategoryAppearance, kRefreshLayout, &StateFieldFormat},
        {kField, u"Length", kCategoryAction, kRefreshLayout, &StateStringField},
        {kField, u"GetDisplayTextScript", kCategoryEvent, kRefreshLayout, nullptr},
        {kParameter, u"DataType", kCategoryData, kRefreshAppearance, nullptr},
        {kParameter, u"Value", kCategoryData, kRefreshLayout, nullptr},
        {kParameter, u"Format", kCategoryAppearance, kRefreshLayout, nullptr},
        {kCrossTab, u"PercentFormat", kCategoryAppearance, kRefreshLayout, nullptr},
        {kCrossTab, u"HCrossPeriodType", kCategoryAction, kRefreshLayout, nullptr},
        {kCrossTab, u"BeginDateParameter", kCategoryAction, kRefreshLayout, &StatePeriodTypeSet},
        {kCrossTab, u"EndDateParameter", kCategoryAction, kRefreshLayout, &StatePeriodTypeSet},
    };
    for (const auto& c : cases) {
        CPropertyEntry* entry = first.Entry(c.key, c.name);
        ASSERT_NE(entry, nullptr) << Label(c.name);
        EXPECT_EQ(entry->category, c.category) << Label(c.name);
        EXPECT_EQ(entry->property->GetRefreshKind(), c.refresh) << Label(c.name);
        EXPECT_EQ(entry->stateFn, c.state) << Label(c.name);
    }
    // Fields is the collection the collection dialog edits.
    auto* fields = dynamic_cast<CCollectionProperty*>(first.Entry(kRecordset, u"Fields")->property.get());
    // Stops before the calls below if the row is not a collection property, since the cast then
    // gives null.
    ASSERT_NE(fields, nullptr);
    EXPECT_NE(fields->GetAddFn(), nullptr);
    EXPECT_NE(fields->GetRemoveFn(), nullptr);
    EXPECT_NE(fields->GetMoveFn(), nullptr);
    // The classes' defaults, including the cross-tab's percent format.
    EXPECT_TRUE(first.Entry(kCrossTab, u"PercentFormat")->property->IsDefault(first.Object(Target::CrossTab)));
    // SetUp added two fields, so the collection is not at its default here. The test of the Fields
    // row covers the empty case.
    EXPECT_FALSE(first.Entry(kRecordset, u"Fields")->property->IsDefault(first.Recordset()));
    // Makes sure that each of the four classes has at least one entry in the catalog.
    for (ClassTypeCode key : {kRecordset, kField, kParameter, kCrossTab}) {
        EXPECT_TRUE(std::any_of(first.Catalog()->Entries().begin(), first.Catalog()->Entries().end(),
                                [key](const CPropertyEntry& entry) { return entry.classKey == key; }));
    }
}

// The cases run in order on one design, and an accepted value stays for those after it. Field 1 is
// renamed to "Start", for example, which is why VCrossFields can later accept "Start" as a field
// name. Moving a case can change the result of another.
TEST_F(DataCatalogTest, LimitsAndLinkNamesRefuseWithTheirMessages)
{
    // Length accepts 0 to 9999999: -1 and 10000000 are refused, while both ends pass. Names are
    // compared without regard to case, so "amount" clashes with Amount and "stop" finds Stop, and
    // a message quotes the name as it was typed. One unknown name refuses a whole list, as
    // "Amount;Nope" shows.
    const struct {
        Target target;
        ClassTypeCode key;
        const char16_t* name;
        double value;
        const char16_t* text;
        const char* message; // null: accepted
    } cases[] = {
        {Target::Field, kField, u"Length", -1, nullptr, "设定了不合理的属性值，属性不能保存"},
        {Target::Field, kField, u"Length", 0, nullptr, nullptr},
        {Target::Field, kField, u"Length", 9999999, nullptr, nullptr},
        {Target::Field, kField, u"Length", 10000000, nullptr, "设定了不合理的属性值，属性不能保存"},
        {Target::Field, kField, u"Length", 9999998, nullptr, nullptr},
        {Target::Field, kField, u"Name", 0, u"  ", "Name属性值不能为空"},
        {Target::Field, kField, u"Name", 0, u"amount", "'amount' Name属性值重名。"},
        // Fields and parameters are names of different families.
        {Target::Field, kField, u"Name", 0, u"Start", nullptr},
        {Target::Parameter, kParameter, u"Name", 0, u"STOP", "'STOP' Name属性值重名。"},
        {Target::Parameter, kParameter, u"Name", 0, u"Amount", nullptr},
        {Target::Recordset, kRecordset, u"SortFields", 0, u"Amount;Nope", "不存在 'Nope' 字段"},
        {Target::Recordset, kRecordset, u"SortFields", 0, u"Amount", nullptr},
        {Target::CrossTab, kCrossTab, u"HCrossFields", 0, u"Nope", "不存在 'Nope' 字段"},
        {Target::CrossTab, kCrossTab, u"VCrossFields", 0, u"Start", nullptr},
        {Target::CrossTab, kCrossTab, u"HPercentColumns", 0, u"Qty;Nope", "不存在 'Nope' 列"},
        {Target::CrossTab, kCrossTab, u"TotalVPercentColumns", 0, u"Qty", nullptr},
        {Target::CrossTab, kCrossTab, u"BeginDateParameter", 0, u"Nope", "不存在 'Nope' 参数"},
        {Target::CrossTab, kCrossTab, u"BeginDateParameter", 0, u"stop", nullptr},
        {Target::CrossTab, kCrossTab, u"EndDateParameter", 0, u"Nope", "不存在 'Nope' 参数"},
    };
    for (const auto& c : cases) {
        CPropertyEntry* entry = first.Entry(c.key, c.name);
        ASSERT_NE(entry, nullptr);
        const std::string label = Label(c.name) + " " + std::to_string(c.value) + (c.text ? " " + Label(c.text) : "");
        // Taken for each case, since accepted cases before it have changed the design. A refused
        // value must leave the snapshot identical, with no part of a list applied.
        const QByteArray before = first.Snapshot();
        const QString message = Commit(entry->property.get(), first.Object(c.target), c.value, c.text);
        if (c.message) {
            EXPECT_EQ(message, QString::fromUtf8(c.message)) << label;
            EXPECT_EQ(first.Snapshot(), before) << label;
        } else {
            EXPECT_TRUE(message.isEmpty()) << label << " " << message.toStdString();
        }
    }
    auto* crossTab = static_cast<CDSCrossTab*>(first.Object(Target::CrossTab));
    // "Nope" was refused and "stop" accepted after it, so the link is the second parameter, Stop.
    EXPECT_EQ(crossTab->BeginDateParameter(), first.Report()->Parameters()[1].get());
    // An empty name unlinks without a message.
    EXPECT_TRUE(Commit(first.Entry(kCrossTab, u"BeginDateParameter")->property.get(), crossTab, 0, u"").isEmpty());
    // The link itself has to be gone, not just the text of the row.
    EXPECT_EQ(crossTab->BeginDateParameter(), nullptr);
}

// Calls UpdateState directly with lists of fields, so the state rules are tested for several
// objects without selecting anything.
TEST_F(DataCatalogTest, FieldTypeRowsDecideFormatAndLength)
{
    CDSRecordset* recordset = first.Recordset();
    // The longest case below uses four fields, while SetUp makes only two.
    while (recordset->FieldCount() < 4)
        recordset->AddField();
    CPropertyEntry* format = first.Entry(kField, u"Format");
    CPropertyEntry* length = first.Entry(kField, u"Length");
    // Format is editable when all fields share one type and that type is neither string nor
    // binary. Integer with float is disabled although both are numbers. Length is editable only
    // when all fields are strings. The last case differs in its fourth field alone, so a rule that
    // compared just the first few would fail.
    const struct {
        std::vector<int32_t> types;
        PropertyState format;
        PropertyState length;
    } cases[] = {
        {{kFieldTypeString}, kPropertyDisabled, kPropertyEditable},
        {{kFieldTypeString, kFieldTypeString}, kPropertyDisabled, kPropertyEditable},
        {{kFieldTypeString, kFieldTypeInteger}, kPropertyDisabled, kPropertyDisabled},
        {{kFieldTypeInteger, kFieldTypeInteger}, kPropertyEditable, kPropertyDisabled},
        {{kFieldTypeInteger, kFieldTypeFloat}, kPropertyDisabled, kPropertyDisabled},
        {{kFieldTypeFloat}, kPropertyEditable, kPropertyDisabled},
        {{kFieldTypeCurrency, kFieldTypeCurrency, kFieldTypeCurrency}, kPropertyEditable, kPropertyDisabled},
        {{kFieldTypeBoolean}, kPropertyEditable, kPropertyDisabled},
        {{kFieldTypeDateTime}, kPropertyEditable, kPropertyDisabled},
        {{kFieldTypeBinary}, kPropertyDisabled, kPropertyDisabled},
        {{kFieldTypeDateTime, kFieldTypeDateTime, kFieldTypeDateTime, kFieldTypeString}, kPropertyDisabled,
         kPropertyDisabled},
    };
    // Each case sets the types of the fields it uses, starting from field 0. Fields beyond them
    // keep types from earlier cases, but they are not in the list and so do not count.
    for (const auto& c : cases) {
        InspectedObjects objects;
        for (size_t i = 0; i < c.types.size(); ++i) {
            recordset->FieldAt(int(i))->SetType(c.types[i]);
            objects.push_back(recordset->FieldAt(int(i)));
        }
        format->UpdateState(objects);
        length->UpdateState(objects);
        EXPECT_EQ(format->property->GetState(), c.format) << c.types.size() << " " << c.types.front();
        EXPECT_EQ(length->property->GetState(), c.length) << c.types.size() << " " << c.types.front();
        // Name needs a single field.
        CPropertyEntry* name = first.Entry(kField, u"Name");
        name->UpdateState(objects);
        EXPECT_EQ(name->property->GetState(), objects.size() == 1 ? kPropertyEditable : kPropertyDisabled);
    }
}

// Uses the states the inspector sets for its selection, in contrast to the test above, which asks
// for them itself.
TEST_F(DataCatalogTest, ChangingTheTypeRefreshesTheInspectedRowsAndIsOneStep)
{
    CDSField* field = first.Recordset()->FieldAt(0);
    // The states expected below hold for a string field, so the test depends on this being the
    // type of a new field.
    ASSERT_EQ(field->Type(), kFieldTypeString);
    Inspect(field);
    CPropertyEntry* length = first.Entry(kField, u"Length");
    CPropertyEntry* format = first.Entry(kField, u"Format");
    EXPECT_EQ(length->property->GetState(), kPropertyEditable);
    EXPECT_EQ(format->property->GetState(), kPropertyDisabled);
    const QByteArray before = first.Snapshot();
    ASSERT_TRUE(Commit(first.Entry(kField, u"Type")->property.get(), field, kFieldTypeDateTime).isEmpty());
    // The states are checked only after pending events have run, which gives the inspector its
    // chance to refresh.
    QApplication::processEvents();
    // The inspector re-read the states of the rows it shows.
    EXPECT_EQ(length->property->GetState(), kPropertyDisabled);
    EXPECT_EQ(format->property->GetState(), kPropertyEditable);
    EXPECT_EQ(first.Undo()->GetCount(), 1);
    const QByteArray after = first.Snapshot();
    // If the two snapshots were equal, the undo and redo comparisons below would pass without
    // proving anything.
    ASSERT_NE(before, after);
    // The second round shows that a redo leaves the step in a state from which it can be undone
    // again.
    for (int round = 0; round < 2; ++round) {
        first.Undo()->Undo();
        QApplication::processEvents();
        EXPECT_EQ(first.Snapshot(), before) << round;
        first.Undo()->Redo();
        QApplication::processEvents();
        EXPECT_EQ(first.Snapshot(), after) << round;
    }
}

// Both date rows depend on the period type: disabled while it is kPeriodNone, editable once it is
// set to a month.
TEST_F(DataCatalogTest, ThePeriodTypeOpensTheDateParameterRows)
{
    auto* crossTab = static_cast<CDSCrossTab*>(first.Object(Target::CrossTab));
    ASSERT_EQ(crossTab->GetHCrossPeriodType(), kPeriodNone);
    Inspect(crossTab);
    CPropertyEntry* begin = first.Entry(kCrossTab, u"BeginDateParameter");
    CPropertyEntry* end = first.Entry(kCrossTab, u"EndDateParameter");
    EXPECT_EQ(begin->property->GetState(), kPropertyDisabled);
    EXPECT_EQ(end->property->GetState(), kPropertyDisabled);
    ASSERT_TRUE(Commit(first.Entry(kCrossTab, u"HCrossPeriodType")->property.get(), crossTab, kPeriodMonth).isEmpty());
    QApplication::processEvents();
    EXPECT_EQ(begin->property->GetState(), kPropertyEditable);
    EXPECT_EQ(end->property->GetState(), kPropertyEditable);
    EXPECT_EQ(first.Undo()->GetCount(), 1);
    first.Undo()->Undo();
    QApplication::processEvents();
    EXPECT_EQ(crossTab->GetHCrossPeriodType(), kPeriodNone);
    // Asks for the state directly after the undo, so this check does not depend on the inspector
    // having refreshed its rows.
    begin->UpdateState({crossTab});
    EXPECT_EQ(begin->property->GetState(), kPropertyDisabled);
}

// Compares the description id in the catalog and then the text the panel shows. Clicking the value
// makes a row current, and the panel follows the current row.
TEST_F(DataCatalogTest, TheFieldTypeRowDescribesTheFieldsType)
{
    CPropertyEntry* type = first.Entry(kField, u"Type");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->property->GetDescriptionId(), kIdFieldTypeDescription);
    EXPECT_NE(type->property->GetDescriptionId(), 24001);
    // The inspector's description panel under the current row.
    Inspect(first.Recordset()->FieldAt(0));
    ASSERT_GE(ClickValue("Type"), 0);
    ASSERT_NE(Inspector().GetDescriptionStatic(), nullptr);
    EXPECT_EQ(Inspector().GetDescriptionStatic()->text(), QStringLiteral("指定字段的数据类型"));
    // The parameter's data type keeps its own text.
    Inspect(first.Report()->Parameters().front().get());
    ASSERT_GE(ClickValue("DataType"), 0);
    EXPECT_EQ(Inspector().GetDescriptionStatic()->text(), QStringLiteral("指示参数的数据类型"));
}

// Takes each of the two rows through a closed and an open phase. Both rows open the same dialog,
// which sets the connection string and the query together, so both values are checked whichever
// row was clicked.
TEST_F(DataCatalogTest, DatabaseRowsRunTheQueryDialogWhileTheActionIsAllowed)
{
    CDSRecordset* recordset = first.Recordset();
    const struct {
        const char* row;
        const char16_t* key;
    } rows[] = {{"ConnectionString", u"ConnectionString"}, {"QuerySQL", u"QuerySQL"}};
    for (const auto& [row, key] : rows) {
        SCOPED_TRACE(row);
        // Without the option the rows are grey and their "..." never opens.
        ULONG options = 0;
        ASSERT_EQ(first.designer->get_Options(&options), S_OK);
        // Clears this one bit and keeps the other options; the second put_Options below sets it
        // again from the same saved value.
        ASSERT_EQ(first.designer->put_Options(options & ~ULONG(kxdoCanModifyDBSettings)), S_OK);
        Inspect(recordset);
        CPropertyEntry* entry = first.Entry(kRecordset, key);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->property->GetState(), kPropertyDisabled);
        // This script is bait: it must still be pending after the click, which proves that no
        // dialog used it up.
        KXTest::Dialogs().ScriptTemplate(kSetupDBQueryTemplateId, {}, KXPlatform::IDCANCEL);
        EXPECT_FALSE(ClickEllipsis<CCommandStringProperty>(row));
        EXPECT_EQ(KXTest::Dialogs().PendingScripts(), 1u);
        // Drops the unused script, which would otherwise wait in front of the one for the second
        // phase.
        KXTest::Dialogs().Reset();

        ASSERT_EQ(first.designer->put_Options(options | ULONG(kxdoCanModifyDBSettings)), S_OK);
        Grid().ClearCurrentRow();
        // Selecting the report in between makes the next selection of the recordset a real change,
        // so that the row states are worked out again under the new option.
        Inspect(first.Report());
        Inspect(recordset);
        EXPECT_EQ(entry->property->GetState(), kPropertyEditable);
        first.Undo()->Clear();
        const QByteArray before = first.Snapshot();
        // The query contains the row's name, so a value left over from the other row could not
        // pass for this one.
        const QString query = QStringLiteral("select * from ") + QString::fromLatin1(row);
        // The function runs while the dialog is shown and its result closes the dialog. The cast
        // is to a reference, so a dialog of another class throws instead of being passed over.
        KXTest::Dialogs().ScriptTemplate(kSetupDBQueryTemplateId, [&](QDialog& shown) {
            auto& dialog = dynamic_cast<CSetupDBQueryDlg&>(shown);
            dialog.SetDlgItemText(kIdcConnectionString, QStringLiteral("Provider=SQLite;Database=data.db"));
            dialog.SetDlgItemText(kIdcQuerySQL, query);
            return KXPlatform::IDOK;
        });
        ASSERT_TRUE(ClickEllipsis<CCommandStringProperty>(row));
        EXPECT_EQ(KXTest::Dialogs().PendingScripts(), 0u) << "the dialog did not open";
        EXPECT_EQ(recordset->ConnectionString(), QStringLiteral("Provider=SQLite;Database=data.db"));
        EXPECT_EQ(recordset->QuerySQL(), query);
        // The dialog's own record, and nothing more from the row.
        EXPECT_EQ(first.Undo()->GetCount(), 1);
        // One undo has to take back both values, since the dialog wrote them as a single record.
        first.Undo()->Undo();
        EXPECT_EQ(first.Snapshot(), before);
        Grid().ClearCurrentRow();
        KXTest::Dialogs().Reset();
        // Empties both values through the setters, so the second row starts from the same state as
        // the first.
        recordset->SetConnectionString(QString());
        recordset->SetQuerySQL(QString());
    }
}

// Starts from an empty collection, adds one field through the dialog, then follows it through
// undo, redo, and a save and load.
TEST_F(DataCatalogTest, FieldsRowOpensTheCollectionDialogWhoseAddIsOneStep)
{
    CPropertyBase* fields = first.Entry(kRecordset, u"Fields")->property.get();
    while (first.Recordset()->FieldCount() > 0)
        first.Recordset()->DeleteField(first.Recordset()->FieldAt(0));
    // Removing the fields is only preparation and must not count as a step when the test later
    // expects exactly one.
    first.Undo()->Clear();
    EXPECT_TRUE(fields->IsDefault(first.Recordset()));
    Inspect(first.Recordset());
    const QByteArray before = first.Snapshot();
    KXTest::Dialogs().ScriptTemplate(kCollPropInspectorDlgId, [](QDialog& shown) {
        EXPECT_EQ(shown.windowTitle(), QStringLiteral("字段集合"));
        EXPECT_TRUE(dynamic_cast<KXPlatform::CTemplateDialog&>(shown).ClickDlgButton(kIdcCollectionAdd));
        return KXPlatform::IDOK;
    });
    ASSERT_TRUE(ClickEllipsis<CCollectionProperty>("Fields"));
    EXPECT_EQ(KXTest::Dialogs().PendingScripts(), 0u) << "the dialog did not open";
    ASSERT_EQ(first.Recordset()->FieldCount(), 1);
    // The name is kept because a redo and a load must bring back this field and not a new one with
    // another name.
    const QString added = first.Recordset()->FieldAt(0)->GetName();
    EXPECT_FALSE(fields->IsDefault(first.Recordset()));
    EXPECT_EQ(first.Undo()->GetCount(), 1);
    for (int round = 0; round < 2; ++round) {
        first.Undo()->Undo();
        EXPECT_EQ(first.Snapshot(), before) << round;
        EXPECT_TRUE(fields->IsDefault(first.Recordset()));
        first.Undo()->Redo();
        ASSERT_EQ(first.Recordset()->FieldCount(), 1) << round;
        EXPECT_EQ(first.Recordset()->FieldAt(0)->GetName(), added) << round;
    }
    Grid().ClearCurrentRow();
    ASSERT_EQ(first.designer->Post(), S_OK);
    DataDesign second;
    second.Open(first.engine.Get());
    ASSERT_EQ(second.Recordset()->FieldCount(), 1);
    EXPECT_EQ(second.Recordset()->FieldAt(0)->GetName(), added);
    EXPECT_FALSE(second.Entry(kRecordset, u"Fields")->property->IsDefault(second.Recordset()));
}

// Covers the types for which the button can be clicked. String fields are left out because their
// Format row is disabled, whereas a string parameter still has the button but opens no dialog.
TEST_F(DataCatalogTest, FormatRowsOpenTheDialogOfTheirType)
{
    auto* parameter = static_cast<CDSParameter*>(first.Object(Target::Parameter));
    auto* field = static_cast<CDSField*>(first.Object(Target::Field));
    // A marker value on both objects: if a cancelled dialog wrote anything back, the text would no
    // longer be "held".
    parameter->SetFormat(QStringLiteral("held"));
    field->SetFormat(QStringLiteral("held"));
    const struct {
        CDSObject* object;
        int32_t type;
        int dialog; // 0: none opens
    } cases[] = {
        {parameter, kParamTypeString, 0},
        {parameter, kParamTypeInteger, kNumericFormatDlgId},
        {parameter, kParamTypeFloat, kNumericFormatDlgId},
        {parameter, kParamTypeBoolean, kBooleanFormatDlgId},
        {parameter, kParamTypeDateTime, kDateTimeFormatDlgId},
        {field, kFieldTypeInteger, kNumericFormatDlgId},
        {field, kFieldTypeCurrency, kNumericFormatDlgId},
        {field, kFieldTypeBoolean, kBooleanFormatDlgId},
        {field, kFieldTypeDateTime, kDateTimeFormatDlgId},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.object == field ? "field " : "parameter ") << c.type);
        if (c.object == field)
            field->SetType(c.type);
        else
            parameter->SetDataType(c.type);
        // Done after the type is set, so that the row's state and editor fit the new type.
        Inspect(c.object);
        // Also clears the recorded runs, so the count below covers this case alone.
        KXTest::Dialogs().Reset();
        if (c.dialog)
            KXTest::Dialogs().ScriptTemplate(c.dialog, {}, KXPlatform::IDCANCEL);
        // Has to succeed for the string parameter too: the click arrives, and the run count then
        // shows that no dialog followed.
        ASSERT_TRUE(ClickEllipsis<CCommandStringProperty>("Format"));
        ASSERT_EQ(KXTest::Dialogs().Runs().size(), c.dialog ? 1u : 0u);
        if (c.dialog) {
            EXPECT_EQ(KXTest::Dialogs().Runs().front().templateId, c.dialog);
        }
        // Cancelled or not opened: the value stays and nothing is recorded.
        EXPECT_EQ(parameter->Format(), QStringLiteral("held"));
        EXPECT_EQ(field->Format(), QStringLiteral("held"));
        // Zero also means that the direct calls to SetType, SetDataType and SetFormat above leave
        // no undo record.
        EXPECT_EQ(first.Undo()->GetCount(), 0);
        Grid().ClearCurrentRow();
        // Moves the selection away, so that the next case, often on the same object, selects it
        // anew and its rows are read again.
        Inspect(first.Report());
    }
}
