/*
 * Checks the report design model from its small value types up to whole designs, using GoogleTest.
 * The first tests exercise type codes, object paths and the pairing of units with pixels without a
 * report. The later ones share a fixture that builds a test design host, loads a default design
 * and keeps a plain pointer to its report; a test that loads another design has to fetch that
 * pointer again. Changes go in through setters, paths or an engine report, and are checked through
 * return values, observer callbacks, exception messages or a saved copy.
 */
#include "model/kept_object.h"
#include "model/parameter.h"
#include "model/measure_pair.h"
#include "model/object_link.h"
#include "model/object_path.h"
#include "model/report.h"
#include "test_design_host.h"
#include "toolkit/kx_exception.h"
#include "toolkit/resource_strings.h"

#include "kx/engine/engine.h"

#include <gtest/gtest.h>

#include <functional>

using namespace KXDesign;

namespace {

// A type key puts the new digit directly above the highest used hex digit of the base code. So 1
// on 0x24 gives 0x124, 1 on 0x422 gives 0x1422, and 4 on an empty base gives just 4. The 0x10 case
// shows that a zero low digit still counts as a used place, giving 0x110.
TEST(ClassTypeCode, MakeTypeKeyAndKinds)
{
    EXPECT_EQ(MakeTypeKey(1, 0x24), 0x124);
    EXPECT_EQ(MakeTypeKey(1, 0x2), 0x12);
    EXPECT_EQ(MakeTypeKey(4, 0), 4);
    EXPECT_EQ(MakeTypeKey(1, 0x422), 0x1422);
    EXPECT_EQ(MakeTypeKey(1, 0x10), 0x110);

    // The kind test asks whether the hex digits of b are the lowest digits of a. 0x124 is a kind
    // of 0x24 and of 0x4, but not of 0x14. It works in one direction only: 0x22 is not a kind of
    // 0x122, because the base lacks the extra digit.
    struct Case {
        ClassTypeCode a, b;
        bool kind;
    };
    const Case cases[] = {
        {0x124, 0x4, true},   {0x124, 0x24, true},  {0x124, 0x14, false}, {0x1422, 0x422, true},
        {0x12, 0x2, true},    {0x133, 0x3, true},   {0x233, 0x33, true},  {0x1122, 0x22, true},
        {0x22, 0x122, false}, {0x5, 0x4, false},    {0x7, 0x7, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsKindOf(c.a, c.b), c.kind) << std::hex << c.a << " " << c.b;
    // Zero has no digits to match, so it acts as the root that any code belongs to, including zero
    // itself.
    for (ClassTypeCode x : {0x0, 0x1, 0x124, 0x2422, 0xc})
        EXPECT_TRUE(IsKindOf(x, 0));
}

TEST(ClassTypeCode, Table)
{
    // The values are pinned because their digits carry the inheritance. ReportHeader 0x1122 ends
    // in ReportSection 0x122, which ends in Section 0x22. Renumbering a base without its
    // descendants would break the kind test between them.
    const std::pair<ClassTypeCode, int> table[] = {
        {TypeCode::DetailGrid, 0x12},     {TypeCode::Section, 0x22},       {TypeCode::ReportSection, 0x122},
        {TypeCode::ReportHeader, 0x1122}, {TypeCode::ReportFooter, 0x2122}, {TypeCode::PageHeader, 0x3122},
        {TypeCode::PageFooter, 0x4122},   {TypeCode::FloatSection, 0x522},  {TypeCode::ColumnContent, 0x222},
        {TypeCode::ColumnTitle, 0x322},   {TypeCode::GroupSection, 0x422},  {TypeCode::GroupHeader, 0x1422},
        {TypeCode::GroupFooter, 0x2422},  {TypeCode::ColumnCellBase, 0x33}, {TypeCode::ColumnContentCell, 0x133},
        {TypeCode::ColumnTitleCell, 0x233}, {TypeCode::ShapeBox, 0x14},     {TypeCode::TextBox, 0x24},
        {TypeCode::StaticBox, 0x124},     {TypeCode::SystemVarBox, 0x224}, {TypeCode::FieldBox, 0x324},
        {TypeCode::SummaryBox, 0x424},    {TypeCode::MemoBox, 0x524},      {TypeCode::PictureBox, 0x34},
        {TypeCode::RichTextBox, 0x44},    {TypeCode::Line, 0x54},          {TypeCode::SubReport, 0x64},
        {TypeCode::Chart, 0x74},          {TypeCode::Barcode, 0x84},       {TypeCode::CrossTab, 0xc},
    };
    for (const auto& [code, expected] : table)
        EXPECT_EQ(code, expected);
}

TEST(ObjectPath, PackUnpack)
{
    // The samples mix paths with one, two and four parts, so omitted parts have to survive the
    // round trip as well. 32767 is the largest signed 16-bit value and checks the upper end of the
    // third part.
    const ObjectPath paths[] = {MakePath(1), MakePath(22, 3, 2, 8), MakePath(26, 0, 32767, 12), MakePath(30)};
    for (const ObjectPath& path : paths) {
        BYTE bytes[12];
        PackObjectPath(path, bytes);
        EXPECT_EQ(UnpackObjectPath(bytes), path);
    }
    BYTE bytes[12];
    PackObjectPath(MakePath(5, 2), bytes);
    // Fixes the byte layout itself, which a round trip alone would not do, since packing and
    // unpacking could change together. Kind 5 and index 2 each take four bytes, lowest byte first,
    // and the two omitted parts fill the last four bytes with 0xff.
    const BYTE expected[12] = {5, 0, 0, 0, 2, 0, 0, 0, 0xff, 0xff, 0xff, 0xff};
    EXPECT_EQ(0, memcmp(bytes, expected, 12));
}

TEST(MeasurePair, Rounding)
{
    struct Case {
        double units;
        double scale;
        int pixels;
    };
    // Halves round upwards, not away from zero: 2.5 * 37.8 = 94.5 gives 95, while -0.5 gives 0 and
    // -1.5 gives -1. Below a half the result drops, as in 0.0052 * 96 = 0.4992, which gives 0. A
    // product too large for the pixel type stops at INT32_MAX instead of overflowing.
    const Case cases[] = {
        {2.4, 37.8, 91}, {1.25, 37.8, 47}, {2.5, 37.8, 95}, {-0.5 / 37.8, 37.8, 0}, {-1.5 / 37.8, 37.8, -1},
        {1.0, 96.0, 96}, {0.0052, 96.0, 0},  {1e300, 96.0, INT32_MAX},
    };
    for (const Case& c : cases) {
        MeasurePair pair;
        pair.SetUnits(c.units, c.scale);
        EXPECT_EQ(pair.pixels, c.pixels) << c.units;
    }
    MeasurePair pair;
    pair.SetUnits(2.4, 37.8);
    // Recomputing the units here would give 91 / 37.8, about 2.407, and lose the 2.4 that was
    // entered. Leaving them alone when the pixels match keeps the exact value.
    pair.SetPixels(91, 37.8);
    EXPECT_EQ(pair.units, 2.4); // equal pixels: nothing changes
    pair.SetPixels(92, 37.8);
    EXPECT_DOUBLE_EQ(pair.units, 92 / 37.8);
    // Writing the field directly puts the pair out of step on purpose. If the next call recomputed
    // the pixels they would return to 92, so a remaining 5 proves that equal units end the call
    // early.
    pair.pixels = 5;
    pair.SetUnits(92 / 37.8, 37.8);
    EXPECT_EQ(pair.pixels, 5); // equal units: pixels untouched

    EXPECT_DOUBLE_EQ(ConvertUnit(5.08, kUnitCentimetre, kUnitInch), 2.0);
    EXPECT_DOUBLE_EQ(ConvertUnit(2.0, kUnitInch, kUnitCentimetre), 5.08);
    const double value = 1.2345678901234;
    // Exact equality is intended: converting to the same unit must return the value untouched,
    // without a multiply and divide that could alter its last digits.
    EXPECT_EQ(ConvertUnit(value, kUnitCentimetre, kUnitCentimetre), value);
}

class ModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The host has to exist and have a design loaded before the report can be fetched. Loading
        // a null engine report yields the default design that the tests start from.
        designer = std::make_unique<KXTest::CTestDesignHost>();
        designer->LoadDesign(nullptr);
        report = designer->GetReport();
    }
    ComPtr<KXEngine::IEngineReport> NewEngineReport()
    {
        ComPtr<KXEngine::IEngineReport> engine;
        KXEngine::CreateEngineReport(engine.GetAddressOf());
        return engine;
    }
    std::unique_ptr<KXTest::CTestDesignHost> designer;
    // Not owned by the fixture. It refers to the report of the current design, so tests that call
    // LoadDesign again assign it anew before using it.
    CDSReport* report = nullptr;
};

// Turns a thrown CKXException into its message so that limits can be compared as text. A call that
// does not throw returns a marker string instead, which makes a missing exception show up as a
// mismatch. Exceptions of other types are not caught and fail the test.
QString MessageOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const KXReuse::CKXException& e) {
        return e.GetMessage();
    }
    return QStringLiteral("<no exception>");
}

TEST_F(ModelTest, ObjectNamesAndDisplay)
{
    EXPECT_EQ(report->GetTypeId(), TypeCode::Report);
    // The display name follows the native UI setting at the time of the call, while the English
    // name stays the same even when the native UI is on.
    designer->SetAsNativeUI(true);
    EXPECT_EQ(report->GetDisplayName(), QStringLiteral("报表主对象"));
    EXPECT_EQ(report->GetDisplayNameEnglish(), QStringLiteral("Report"));
    designer->SetAsNativeUI(false);
    EXPECT_EQ(report->GetDisplayName(), QStringLiteral("Report"));
    EXPECT_EQ(report->GetFullName(), QStringLiteral("Report"));

    CDSObject* header = report->AddReportHeader();
    EXPECT_EQ(header->GetName(), QStringLiteral("ReportHeader1"));
    EXPECT_EQ(header->GetFullName(), QStringLiteral("Report.ReportHeader1"));

    struct Counter : CObserverBase {
        int names = 0;
        void OnObjectNameChanged() override { ++names; }
    } counter;
    designer->AddObserver(&counter, kAllChanges);
    header->SetName(header->GetName()); // equal text still notifies
    EXPECT_EQ(counter.names, 1);
    EXPECT_EQ(designer->GetLastChangedObject(), header);
    // The observer is a local variable and the host outlives the test body, so it must be
    // unregistered before it goes out of scope.
    designer->RemoveObserver(&counter);
}

TEST_F(ModelTest, RefreshKinds)
{
    std::vector<int> order;
    // Each callback appends its own number, so the vector records the order of notifications and
    // not just their count. The out pointer must be set before the observer is registered, because
    // the callbacks use it without a check.
    struct Recorder : CObserverBase {
        std::vector<int>* out;
        void OnPropertyValuesChanged() override { out->push_back(1); }
        void OnPropertyListChanged() override { out->push_back(2); }
        void OnObjectNameChanged() override { out->push_back(4); }
        void OnLayoutMetricsChanged() override { out->push_back(5); }
    } recorder;
    recorder.out = &order;
    designer->AddObserver(&recorder, kAllChanges);
    report->RestoreAfterPropertyUndo(kRefreshName);
    // The specific notification comes first and the general change of property values follows.
    // Observers can rely on this order, so the comparison covers the whole sequence.
    EXPECT_EQ(order, (std::vector<int>{4, 1}));
    order.clear();
    report->RestoreAfterPropertyUndo(kRefreshAppearance);
    EXPECT_EQ(order, (std::vector<int>{2, 1}));
    // The baseline is read after the name and appearance refreshes, so the difference checked
    // below belongs to the last restore alone.
    const int rebuilds = designer->RebuildCount();
    designer->RemoveObserver(&recorder);
    designer->GetReport()->RestoreAfterPropertyUndo(7);
    EXPECT_EQ(designer->RebuildCount(), rebuilds + 1);
}

// Setters refuse values outside their range by throwing, and a refused call leaves the old value
// in place, as the checks for 5, 1 and 12 show. The bounds themselves are allowed: 50 columns, 20
// page divisions, a spacing of 5.0 and a width of 10.0 are accepted, while the next step beyond is
// refused.
TEST_F(ModelTest, SettingLimits)
{
    const QString range = KXReuse::GetResString(kMsgUnreasonableValue);
    EXPECT_EQ(MessageOf([&] { report->SetGridColsPerUnit(0); }), KXReuse::GetResString(24016));
    EXPECT_EQ(MessageOf([&] { report->SetGridColsPerUnit(51); }), KXReuse::GetResString(24016));
    EXPECT_EQ(MessageOf([&] { report->SetGridRowsPerUnit(0); }), KXReuse::GetResString(24017));
    EXPECT_EQ(MessageOf([&] { report->SetPageDivideCount(0); }), range);
    EXPECT_EQ(MessageOf([&] { report->SetPageDivideCount(21); }), range);
    EXPECT_EQ(MessageOf([&] { report->SetShowMoneyDigit(21); }), range);
    EXPECT_EQ(MessageOf([&] { report->SetShowMoneyDigit(4); }), range);
    EXPECT_EQ(MessageOf([&] { report->SetPageDivideSpacing(-0.1); }), range);
    EXPECT_EQ(MessageOf([&] { report->SetPageDivideSpacing(5.01); }), range);
    EXPECT_EQ(MessageOf([&] { report->SetShowMoneyWidth(10.01); }), range);
    // Without this check, a missing resource text could make both sides of the comparisons above
    // empty and let them pass.
    EXPECT_FALSE(KXReuse::GetResString(24016).isEmpty());
    EXPECT_EQ(report->GridColsPerUnit(), 5);
    EXPECT_EQ(report->PageDivideCount(), 1);
    EXPECT_EQ(report->ShowMoneyDigit(), 12);
    report->SetShowMoneyDigit(12); // equal: nothing at all
    report->SetGridColsPerUnit(50);
    report->SetPageDivideCount(20);
    report->SetPageDivideSpacing(5.0);
    report->SetShowMoneyWidth(10.0);
    EXPECT_EQ(report->GridColsPerUnit(), 50);
    EXPECT_EQ(report->PageDivideCount(), 20);
    report->SetUnit(kUnitInch);
    // The width limit is 10 centimetres whatever the current unit, so the value is converted
    // before it is checked. 4.0 inches are 10.16 cm and are refused, while 3.9 inches are 9.906 cm
    // and are accepted. The stored value stays in inches.
    EXPECT_EQ(MessageOf([&] { report->SetShowMoneyWidth(4.0); }), range); // 10.16 cm
    report->SetShowMoneyWidth(3.9);
    EXPECT_EQ(report->ShowMoneyWidth(), 3.9);
}

TEST_F(ModelTest, Snapping)
{
    // With 96 pixels per inch and 5 columns per centimetre, one grid step is 96 / 2.54 / 5, about
    // 7.559 pixels. 20 is 2.65 steps, which rounds to 3 steps or 22.68 pixels, and so to 23.
    EXPECT_EQ(report->SnapX(20), 23);
    EXPECT_EQ(report->SnapX(0), 0);
    // Snapping is not symmetric around zero. Adding a half and cutting toward zero, first for the
    // step and then for the pixel, reproduces the result: -2.65 becomes -2 steps, which is -15.12
    // pixels, and that becomes -14.
    EXPECT_EQ(report->SnapX(-20), -14);
    EXPECT_EQ(report->SnapY(20), 23);
    EXPECT_DOUBLE_EQ(report->GetGridStepX(), 96 / 2.54 / 5);
    const RECT r{20, 20, 60, 60};
    const RECT snapped = report->SnapRect(r);
    EXPECT_EQ(snapped.left, 23);
    EXPECT_EQ(snapped.right, report->SnapX(60));
    // With alignment off the grid step becomes one pixel, so points, rectangles and tracked
    // rectangles come back unchanged.
    report->SetAlignToGrid(false);
    EXPECT_EQ(report->SnapX(20), 20);
    EXPECT_EQ(report->SnapRect(r), r);
    EXPECT_EQ(report->SnapTrackRect(RECT{27, 23, 67, 63}, r), (RECT{27, 23, 67, 63}));
    EXPECT_EQ(report->GetGridStepX(), 1.0);
    EXPECT_EQ(report->GetGridStepY(), 1.0);
}

TEST_F(ModelTest, UnitChange)
{
    // 21 cm is 793.7 pixels at 96 per inch, rounded to 794. A change of unit converts the stored
    // units to 21 / 2.54 but must leave the pixels alone, so that nothing moves on screen.
    report->PaperWidth().SetUnitsX(21.0, *report);
    const int pixels = report->PaperWidth().pixels;
    report->SetUnit(kUnitInch);
    // The grid density follows the unit so that the spacing stays close to what it was: 5 columns
    // per centimetre correspond to 12.7 per inch, and 13 is the nearest whole number.
    EXPECT_EQ(report->GridColsPerUnit(), 13);
    EXPECT_EQ(report->RulerSubdivisions(), 10);
    EXPECT_DOUBLE_EQ(report->PixelsPerUnitX(), 96.0);
    EXPECT_DOUBLE_EQ(report->PaperWidth().units, 21.0 / 2.54);
    EXPECT_EQ(report->PaperWidth().pixels, pixels);
    EXPECT_EQ(report->PreviousUnit(), kUnitCentimetre);
    report->SetUnit(kUnitCentimetre);
    EXPECT_EQ(report->GridColsPerUnit(), 5);
    EXPECT_EQ(report->RulerSubdivisions(), 5);
}

TEST_F(ModelTest, PathsFindAndCreate)
{
    EXPECT_EQ(report->FindObjectByPath(MakePath(1)), report);
    // Looking up an unknown kind, or a known kind whose object does not exist, returns null and
    // creates nothing. Creation goes through CreateObjectAtPath instead.
    for (int kind : {0, 19, 29, 31, -1})
        EXPECT_EQ(report->FindObjectByPath(MakePath(kind)), nullptr) << kind;
    EXPECT_EQ(report->FindObjectByPath(MakePath(5, 0)), nullptr);
    EXPECT_EQ(report->FindObjectByPath(MakePath(22, 0, 0, 1)), nullptr);

    CDSObject* h0 = CreateObjectAtPath(*report, MakePath(5, 0));
    CDSObject* h1 = CreateObjectAtPath(*report, MakePath(5, 1));
    // Creating at an occupied index inserts and does not replace. The order becomes h2, h0, h1, so
    // the path of h1 moves from index 1 to index 2. Paths are therefore only valid until the next
    // insertion or deletion in front of the object.
    CDSObject* h2 = CreateObjectAtPath(*report, MakePath(5, 0)); // inserted in front
    ASSERT_TRUE(h0 && h1 && h2);
    EXPECT_EQ(report->IndexOfReportHeader(h2), 0);
    EXPECT_EQ(report->IndexOfReportHeader(h0), 1);
    ObjectPath path;
    h1->GetObjectPath(path);
    EXPECT_EQ(path, MakePath(5, 2));
    EXPECT_EQ(report->FindObjectByPath(path), h1);
    // The default name counts on from the existing names and ignores the position, so the header
    // at index 0 is the third by name.
    EXPECT_EQ(h2->GetName(), QStringLiteral("ReportHeader3"));

    CDSObject* ph = CreateObjectAtPath(*report, MakePath(3));
    ASSERT_NE(ph, nullptr);
    EXPECT_EQ(ph->GetTypeId(), TypeCode::PageHeader);
    CDSObject* p = CreateObjectAtPath(*report, MakePath(18, 0));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetName(), QStringLiteral("Parameter1"));
    p->GetObjectPath(path);
    EXPECT_EQ(path, MakePath(18, 0));
    EXPECT_FALSE(report->IsBlank());
    EXPECT_TRUE(report->HasControlContainer());
    // Layout-only mode hides the control containers from this query although the sections created
    // above are still there.
    designer->SetOnlyLayout(true);
    EXPECT_FALSE(report->HasControlContainer());
}

// A minimal object that can refer to a parameter, used to drive the attachment code without a real
// control. It holds one link and forwards the attachment callbacks to it. Its path is that of the
// report, so records that mention it name path 1.
struct TestReferrer : CDSObject, CObjectAttachee {
    TestReferrer(CDSReport* report, IDesignHost* designer)
        : CDSObject(report, designer), CObjectAttachee(kReferrerControl, this), link(this)
    {
    }
    // Must run while the link is still alive, because the attacher keeps a registration of this
    // object that would otherwise outlast it.
    ~TestReferrer() override { DetachAll(); }
    void OnAttacherGone(CObjectAttacher* attacher) override { link.ClearIf(attacher); }
    void AttachTo(CObjectAttacher* attacher, int32_t kind) override
    {
        // Accepts parameters only, and only while the link is free, so a second attach call cannot
        // replace an existing target.
        if (kind == PathKind::Parameter && !link.IsSet())
            link.Set(attacher->AttacherObject());
    }
    void ReattachAll() override { link.Reattach(); }
    void DetachAll() override { link.Detach(); }
    void GetObjectPath(ObjectPath& path) const override { path = MakePath(1); }
    CSingleLink link;
};

TEST_F(ModelTest, LinksAttachDetachRestore)
{
    CDSObject* p = report->AddParameter();
    auto* parameter = dynamic_cast<CDSParameter*>(p);
    ASSERT_NE(parameter, nullptr);
    // The report stands in as the referrer's path target.
    TestReferrer referrer(report, designer.get());
    EXPECT_TRUE(referrer.link.Set(p));
    EXPECT_FALSE(referrer.link.Set(p)); // same target: nothing
    ASSERT_EQ(parameter->Referrers().size(), 1u);

    // A record names both sides by path, not by pointer, which lets it outlive the deletion and
    // rebuilding of the objects it describes.
    std::vector<AttachmentRecord> records;
    p->CollectAttachmentRecords(records);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].attacher, MakePath(18, 0));
    EXPECT_EQ(records[0].referrers, std::vector<ObjectPath>{MakePath(1)});

    // Deleting the target tells its referrers first, and the referrer clears its link in
    // OnAttacherGone. Otherwise the link would still point to the deleted parameter.
    report->DeleteParameter(p);
    EXPECT_FALSE(referrer.link.IsSet());

    // The rebuilt parameter takes its referrer back through the record.
    CDSObject* again = CreateObjectAtPath(*report, MakePath(18, 0));
    ASSERT_NE(again, nullptr);
    records[0].referrers = {};
    CObjectAttacher* attacher = AttacherOf(again);
    ASSERT_NE(attacher, nullptr);
    // The deletion left the link empty, so the guard in AttachTo lets the new parameter in. Both
    // directions are checked: the link points to the target and the target has the referrer
    // registered.
    referrer.AttachTo(attacher, PathKind::Parameter);
    EXPECT_EQ(referrer.link.Target(), again);
    EXPECT_TRUE(attacher->IsRegistered(&referrer));
    referrer.DetachAll();
    EXPECT_TRUE(attacher->Referrers().empty());

    std::vector<AttachmentRecord> restore{AttachmentRecord{MakePath(18, 0), {MakePath(1)}}};
    RestoreAttachments(*report, restore); // the report is no referrer: nothing happens
    // Restoring consumes the records, even those that lead to no attachment.
    EXPECT_TRUE(restore.empty());
    EXPECT_TRUE(attacher->Referrers().empty());
}

TEST_F(ModelTest, UnknownNamesThrow)
{
    TestReferrer referrer(report, designer.get());
    CFieldListLink byFields(report, &referrer, false);
    // The default design has no fields, so both names are unknown, and the message names the first
    // one, Region. The expected text is made by throwing the same exception, which avoids
    // repeating the wording here.
    EXPECT_EQ(MessageOf([&] { byFields.SetByNames(QStringLiteral("Region;Unknown")); }),
              MessageOf([] { throw KXReuse::CKXException(kMsgNoSuchField, {QStringLiteral("Region")}); }));
    // Loading is lenient where setting is strict: unknown names are skipped without an exception
    // and leave the list empty.
    byFields.LoadByNames(QStringLiteral("Region;Unknown"));
    EXPECT_TRUE(byFields.Targets().empty());
    CColumnListLink columns(report, &referrer);
    EXPECT_NE(MessageOf([&] { columns.SetByNames(QStringLiteral("A")); }).indexOf(u'A'), -1);
    CDataFieldLink dataField(&referrer);
    EXPECT_NE(MessageOf([&] { dataField.AttachByName(report, QStringLiteral("Amount"), true); }),
              QStringLiteral("<no exception>"));
    // The last argument chooses how an unknown field is reported: true throws, false just returns
    // false.
    EXPECT_FALSE(dataField.AttachByName(report, QStringLiteral("Amount"), false));
}

// Fills an engine report with values that differ from the defaults, loads it into the model, saves
// the model into a fresh engine report and compares the captured bytes of both. A property that
// the model reads but does not write back, or writes differently, shows up as a difference.
TEST_F(ModelTest, SaveLoadKeepsEverything)
{
    ComPtr<KXEngine::IEngineReport> source = NewEngineReport();
    source->PutText(u"Title", u"Sales");
    source->PutLong(u"Unit", 2);
    source->PutLong(u"GridColsPerUnit", 8);
    source->PutText(u"Tag", u"t");
    source->PutText(u"PageEndScript", u"x = 1;");
    source->PutDouble(u"PaperWidth", 8.5);
    ComPtr<KXEngine::IEngineObject> offsets;
    source->GetChild(u"PrintOffset", offsets.GetAddressOf());
    offsets->PutDouble(u"X", 0.25);
    ComPtr<KXEngine::IEngineCollection> sections;
    source->GetCollection(u"Sections", sections.GetAddressOf());
    ComPtr<KXEngine::IEngineObject> header;
    sections->AddOfClass(u"ReportHeader", header.GetAddressOf());
    header->PutText(u"Name", u"Head");
    header->PutDouble(u"Height", 2.0);
    ComPtr<KXEngine::IEngineCollection> controls;
    header->GetCollection(u"Controls", controls.GetAddressOf());
    ComPtr<KXEngine::IEngineObject> control;
    controls->AddControl(1, control.GetAddressOf());
    control->PutText(u"Name", u"Label");
    ComPtr<KXEngine::IEngineCollection> floats;
    source->GetCollection(u"FloatControls", floats.GetAddressOf());
    ComPtr<KXEngine::IEngineObject> floating;
    floats->AddControl(1, floating.GetAddressOf());
    floating->PutText(u"Name", u"Float1");

    designer->LoadDesign(source.Get());
    report = designer->GetReport();
    EXPECT_EQ(report->Title(), QStringLiteral("Sales"));
    EXPECT_EQ(report->Unit(), kUnitInch);
    EXPECT_EQ(report->GridColsPerUnit(), 8);
    EXPECT_DOUBLE_EQ(report->PrintOffsetX().units, 0.25);
    // 8.5 inches at 96 pixels per inch. The pixels are derived during loading with the loaded
    // unit, so a width read as centimetres would give a much smaller number.
    EXPECT_EQ(report->PaperWidth().pixels, 816);
    ASSERT_EQ(report->ReportHeaders().size(), 1u);
    EXPECT_EQ(report->ReportHeaders()[0]->GetName(), QStringLiteral("Head"));
    EXPECT_FALSE(report->IsFloatSectionEmpty());

    ComPtr<KXEngine::IEngineReport> target = NewEngineReport();
    report->Save(target.Get(), true);
    const QByteArray before = CaptureEngineObject(source.Get());
    // Two empty captures would be equal, so the source must be shown to contain something before
    // the comparison means anything.
    ASSERT_FALSE(before.isEmpty());
    EXPECT_EQ(CaptureEngineObject(target.Get()), before);
}

// Loading corrects bad values where the setters would throw, so that a damaged design can still be
// opened. Counts below 1 become 1, 99 money digits become 20, and an unknown unit becomes
// centimetres. The lower bound matters because the grid step divides by the column count.
TEST_F(ModelTest, LoadClampsDivisors)
{
    ComPtr<KXEngine::IEngineReport> source = NewEngineReport();
    source->PutLong(u"PageDivideCount", 0);
    source->PutLong(u"GridColsPerUnit", 0);
    source->PutLong(u"GridRowsPerUnit", -3);
    source->PutLong(u"ShowMoneyDigit", 99);
    source->PutLong(u"Unit", 7);
    designer->LoadDesign(source.Get());
    report = designer->GetReport();
    EXPECT_EQ(report->PageDivideCount(), 1);
    EXPECT_EQ(report->GridColsPerUnit(), 1);
    EXPECT_EQ(report->GridRowsPerUnit(), 1);
    EXPECT_EQ(report->ShowMoneyDigit(), 20);
    EXPECT_EQ(report->Unit(), kUnitCentimetre);
    EXPECT_GE(report->PageDivisionHeight(), 0);
    EXPECT_EQ(report->SnapX(20), report->SnapX(20));
    EXPECT_TRUE(report->IsBlank());
}

} // namespace

TEST_F(ModelTest, DefaultNamesCountOnFromTheLargestNumber)
{
    // Numbering continues from the largest number in use and does not fill gaps, so after 7 comes
    // 8, although 1 to 6 are free.
    report->AddReportHeader()->SetNameBstr(QStringLiteral("ReportHeader7"));
    EXPECT_EQ(report->AddReportHeader()->GetName(), QStringLiteral("ReportHeader8"));
    // Every object counts, not only headers; names that are not prefix plus
    // digits, or have the prefix in another letter case, do not.
    report->AddReportFooter()->SetNameBstr(QStringLiteral("ReportHeader9"));
    report->AddReportFooter()->SetNameBstr(QStringLiteral("reportheader40"));
    report->AddReportFooter()->SetNameBstr(QStringLiteral("ReportHeader41a"));
    // The footer named ReportHeader9 raises the next number to 10. ReportHeader41a and
    // reportheader40 are passed over, otherwise the result would be 41 or 42.
    EXPECT_EQ(report->MakeSectionName(kSectionReportHeader), QStringLiteral("ReportHeader10"));
    EXPECT_EQ(report->MakeSectionName(kSectionPageFooter), QStringLiteral("PageFooter1"));
    EXPECT_EQ(report->MakeSectionName(9), QStringLiteral("1")); // no vocabulary name: a bare number
    EXPECT_EQ(report->MakeGroupName(), QStringLiteral("Group1"));
    EXPECT_EQ(report->MakeControlName(1), QStringLiteral("StaticBox1"));

    // Parameters count only among themselves.
    report->AddParameter()->SetNameBstr(QStringLiteral("Parameter5"));
    EXPECT_EQ(report->AddParameter()->GetName(), QStringLiteral("Parameter6"));
    // General object names and parameter names are separate sets. Parameter5 and Parameter6 do not
    // affect MakeUniqueName, and Parameter6 still counts as free for other objects. Within the
    // parameters, uniqueness ignores letter case, unlike the prefix match used for numbering.
    EXPECT_EQ(report->MakeUniqueName(QStringLiteral("Parameter")), QStringLiteral("Parameter1"));
    EXPECT_FALSE(report->IsParameterNameUnique(QStringLiteral("PARAMETER6")));
    EXPECT_TRUE(report->IsNameUnique(QStringLiteral("Parameter6")));
}
