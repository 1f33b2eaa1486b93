// The section, band cell font, report and report section catalog rows in a
// designer made from its ProgID: each row survives a save and a load into a
// new designer; the report's limits, states and defaults; the section height
// rule with its record and the resizing option; the report section rows that
// act on the first band cell; every "..." of the report opening its dialog,
// its result one undo step.
#include "dialogs/browse_script_dlg.h"
#include "dialogs/coll_prop_inspector_dlg.h"
#include "dialogs/event_script_dlg.h"
#include "dialogs/image_list_load_dlg.h"
#include "dialogs/paper_settings_dlg.h"
#include "model/band_cell.h"
#include "model/image_list.h"
#include "model/report.h"
#include "model/report_footer.h"
#include "model/report_header.h"
#include "platform/win/common_dialogs.h"
#include "platform/win/template_dialog.h"
#include "property/collection_property.h"
#include "property/custom_property.h"
#include "property/picture_property.h"
#include "property/property_commands.h"
#include "property/property_edit.h"
#include "property/property_grid.h"
#include "property/property_states.h"
#include "property/report_catalog.h"
#include "tests/support/test_environment.h"
#include "tests/workspace/catalog_row_values.h"
#include "tests/workspace/inspector_rows.h"
#include "toolkit/resource_strings.h"

#include "kx/designer_enums.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QWheelEvent>

#include <functional>
#include <string_view>

#include <gtest/gtest.h>

using namespace KXDesign;
using namespace KXDesign::KXProperty;
using KXTest::Commit;

namespace {

// Names an object by its place in the design and not by pointer, so one row table can be applied
// to the edited design and again to the one that is loaded from it. The cell targets are cell 0 of
// the section.
enum class Target { Header, HeaderCell, Footer, FooterCell, Report };

// Adds to the shared test design a lookup from a target to the live object. The pointers belong to
// the report model, and nothing is cached, so a call after a load finds the new objects.
struct ReportDesign : KXTest::Design {
    // Takes the front of both section lists before it looks at the target, so even Target::Report
    // needs a report that has at least one header and one footer. SetUp adds them to the first
    // design; a second design gets them from the saved report.
    CDSObject* Object(Target target) const
    {
        auto* header = static_cast<CDSSection*>(Report()->ReportHeaders().front().get());
        auto* footer = static_cast<CDSSection*>(Report()->ReportFooters().front().get());
        switch (target) {
        case Target::Header: return header;
        case Target::HeaderCell: return header->GetCell(0);
        case Target::Footer: return footer;
        case Target::FooterCell: return footer->GetCell(0);
        case Target::Report: return Report();
        }
        // Reached only by a value outside the enumeration; each named target returns in the
        // switch.
        return nullptr;
    }
};

class ReportCatalogTest : public ::testing::Test {
protected:
    // Runs before each test and gives it a blank report with one report header and one report
    // footer, the sections that ReportDesign::Object relies on.
    void SetUp() override
    {
        // Comes first so that dialog answers or files queued by an earlier test cannot be consumed
        // by this one.
        KXTest::ResetScriptableServices();
        first.OpenBlank();
        ASSERT_NE(first.Report(), nullptr);
        first.Report()->AddReportHeader();
        first.Report()->AddReportFooter();
        // The tests compare absolute record counts, such as 1 after one commit, so whatever adding
        // the two sections recorded must be gone before they start.
        first.Undo()->Clear();
    }

    // The design that the tests edit. A fixture is constructed anew for each test, so no edit
    // carries over from one test to the next.
    ReportDesign first;
};

using RowCase = KXTest::RowCase<Target>;

// A row is found by class key and name together, because the name alone is ambiguous: Font appears
// under the band cell, the report section and the report. The target is a separate choice, and the
// same header is edited through its section, report section and report header rows.
constexpr ClassTypeCode kSection = TypeCode::Section;
constexpr ClassTypeCode kReportSection = TypeCode::ReportSection;
constexpr ClassTypeCode kReport = TypeCode::Report;

// Unit first: it rescales the lengths set after it.
constexpr RowCase kRows[] = {
    {Target::Report, kReport, u"Unit", 2},
    {Target::Header, kSection, u"Height", 2.5},
    {Target::Header, kSection, u"Visible", 0},
    {Target::Header, kSection, u"BookmarkText", 0, u"Chapter"},
    {Target::Footer, kSection, u"FormatScript", 0, u"b = 1"},
    {Target::FooterCell, TypeCode::BandCell, u"Font", 16},
    {Target::Header, kReportSection, u"CanGrow", 1},
    {Target::Footer, kReportSection, u"CanShrink", 1},
    {Target::Header, kReportSection, u"BackColor", 0x00FFFF},
    {Target::Header, kReportSection, u"Font", 20},
    {Target::Header, TypeCode::ReportHeader, u"Name", 0, u"Cover"},
    {Target::Header, TypeCode::ReportHeader, u"KeepTogether", 0},
    {Target::Header, TypeCode::ReportHeader, u"NewPage", 2},
    {Target::Header, TypeCode::ReportHeader, u"RepeatOnPage", 1},
    {Target::Footer, TypeCode::ReportFooter, u"Name", 0, u"Closing"},
    {Target::Footer, TypeCode::ReportFooter, u"KeepTogether", 0},
    {Target::Footer, TypeCode::ReportFooter, u"NewPage", 3},
    {Target::Footer, TypeCode::ReportFooter, u"PrintAtBottom", 1},
    {Target::Footer, TypeCode::ReportFooter, u"RepeatOnPage", 1},
    {Target::Report, kReport, u"BackColor", 0x00FFFF},
    {Target::Report, kReport, u"BackImagePreview", 1},
    {Target::Report, kReport, u"WatermarkAlignment", 1},
    {Target::Report, kReport, u"WatermarkSizeMode", 2},
    {Target::Report, kReport, u"AlignToGrid", 0},
    {Target::Report, kReport, u"GridColsPerUnit", 10},
    {Target::Report, kReport, u"GridRowsPerUnit", 8},
    {Target::Report, kReport, u"ShowGrid", 0},
    {Target::Report, kReport, u"Title", 0, u"Sales"},
    {Target::Report, kReport, u"ScriptType", 2},
    {Target::Report, kReport, u"StorageFormat", 2},
    {Target::Report, kReport, u"TextEncode", 1},
    {Target::Report, kReport, u"PageDivideCount", 2},
    {Target::Report, kReport, u"PageDivideSpacing", 1.5},
    {Target::Report, kReport, u"PageDivideLine", 1},
    {Target::Report, kReport, u"PrintAsDesignPaper", 1},
    {Target::Report, kReport, u"PrintToStretch", 1},
    {Target::Report, kReport, u"MonoPrint", 1},
    {Target::Report, kReport, u"ContinuePrint", 1},
    {Target::Report, kReport, u"ShowMoneyDigit", 15},
    {Target::Report, kReport, u"ShowMoneyWidth", 2},
    {Target::Report, kReport, u"ShowMoneyLineColor", 0x0000FF},
    {Target::Report, kReport, u"ShowMoneySepLineColor", 0x00FF00},
    {Target::Report, kReport, u"Font", 16},
    {Target::Report, kReport, u"BackImageFile", 0, u"back.png"},
    {Target::Report, kReport, u"SharePrintSetupOptions", 1 | 4 | 16},
    {Target::Report, kReport, u"InitializeScript", 0, u"a = 1"},
    {Target::Report, kReport, u"ProcessBeginScript", 0, u"a = 2"},
    {Target::Report, kReport, u"ProcessEndScript", 0, u"a = 3"},
    {Target::Report, kReport, u"PageStartScript", 0, u"a = 4"},
    {Target::Report, kReport, u"PageEndScript", 0, u"a = 5"},
    {Target::Report, kReport, u"BeforeSortScript", 0, u"a = 6"},
    {Target::Report, kReport, u"ExportBeginScript", 0, u"a = 7"},
    {Target::Report, kReport, u"ShowPreviewWndScript", 0, u"a = 8"},
};

} // namespace

// Works in two passes over the same table. The first commits each row and notes the text that the
// object then gives back; the second loads the saved design and expects the same text. Since the
// comparison comes after all the commits, it also catches a later row that disturbs the value of
// an earlier one.
TEST_F(ReportCatalogTest, EveryRowSurvivesSaveAndLoadIntoANewDesigner)
{
    // Runs parallel to kRows: the loop either adds one text for a row or leaves the test at the
    // assertion, so index i means the same row in both passes.
    std::vector<QString> expected;
    for (const RowCase& row : kRows) {
        const std::string label = QString::fromUtf16(row.name).toStdString();
        CPropertyEntry* entry = first.Entry(row.key, row.name);
        ASSERT_NE(entry, nullptr) << label;
        CDSObject* object = first.Object(row.target);
        EXPECT_TRUE(Commit(entry->property.get(), object, row.value, row.text).isEmpty()) << label;
        // Reads the object again so that the expected text is what the object kept, with any
        // rounding, and not what was typed.
        entry->property->ReadFrom(object);
        QString text;
        entry->property->GetValueText(text, false);
        expected.push_back(text);
        // A value equal to the default would look right after the load even if it had never been
        // saved, so the table must use other values. For rows without an is-default test, such as
        // the scripts, this holds on a fresh report too.
        EXPECT_FALSE(entry->property->IsDefault(object)) << label;
    }
    // The second design opens the same engine, so the edits have to be posted to it first. Without
    // that step the comparison below would be against the design as it was before the edits.
    ASSERT_EQ(first.designer->Post(), S_OK);

    ReportDesign second;
    second.Open(first.engine.Get());
    for (size_t i = 0; i < std::size(kRows); ++i) {
        const RowCase& row = kRows[i];
        CPropertyBase* property = second.Entry(row.key, row.name)->property.get();
        // The property belongs to the second designer's catalog and must be read from that
        // designer's object; the target, not a pointer from the first pass, finds it.
        property->ReadFrom(second.Object(row.target));
        QString text;
        property->GetValueText(text, false);
        EXPECT_EQ(text, expected[i]) << QString::fromUtf16(row.name).toStdString();
    }
}

// Commits through the header but checks the cell directly, which shows that the two report section
// rows have no storage of their own. Anything else that changes the first cell's colour or font
// therefore changes what these rows show.
TEST_F(ReportCatalogTest, ReportSectionColourAndFontLiveInTheFirstBandCell)
{
    auto* cell = static_cast<CDSBandCell*>(first.Object(Target::HeaderCell));
    CPropertyEntry* color = first.Entry(kReportSection, u"BackColor");
    CPropertyEntry* font = first.Entry(kReportSection, u"Font");
    CDSObject* header = first.Object(Target::Header);
    EXPECT_TRUE(color->property->IsDefault(header));
    // An OLE colour keeps red in its low byte, so 0x0000FF is red.
    ASSERT_TRUE(Commit(color->property.get(), header, 0x0000FF).isEmpty());
    EXPECT_EQ(cell->BackColor(), OLE_COLOR(0x0000FF));
    EXPECT_FALSE(color->property->IsDefault(header));
    ASSERT_TRUE(Commit(font->property.get(), header, 24).isEmpty());
    // The committed 24 arrives in the cell as 18 points: 24 * 72 / 96 = 18, the ratio of points to
    // pixels at 96 dots per inch.
    EXPECT_EQ(KXPlatform::GetFontValues(cell->GetFont()).points, 18.0);
    // One record for the colour and one for the font, although both commits end in the same cell.
    EXPECT_EQ(first.Undo()->GetCount(), 2);
    // Records come back in reverse order: the first call takes back the font and the second the
    // colour, so the colour is at its default only after both.
    first.Undo()->Undo();
    first.Undo()->Undo();
    EXPECT_TRUE(color->property->IsDefault(header));
}

TEST_F(ReportCatalogTest, SectionHeightHasItsOwnRecordAndNeedsTheResizeOption)
{
    CPropertyEntry* height = first.Entry(kSection, u"Height");
    CDSObject* header = first.Object(Target::Header);
    // The order of the options matters beyond this loop: the last pass leaves section resizing
    // switched on for the height commits that follow.
    for (ULONG options : {ULONG(0), ULONG(kxdoCanResizeSection)}) {
        ASSERT_EQ(first.designer->put_Options(options), S_OK);
        // The state is computed from the options at the time of the call, so it must be refreshed
        // after each put_Options and before GetState.
        height->UpdateState({header});
        EXPECT_EQ(height->property->GetState(), options ? kPropertyEditable : kPropertyReadOnly);
    }
    // Taken after the options are set, so that the two snapshots differ by the height alone.
    const QByteArray before = first.Snapshot();
    // The record holds pixels: one inch is a height it gives back exactly.
    ASSERT_TRUE(Commit(height->property.get(), header, 2.54).isEmpty());
    EXPECT_EQ(first.Undo()->GetCount(), 1);
    // On a fresh report the length unit is 1, in which 2.54 makes one inch, a whole number of
    // pixels. A height such as 2.5 would fall between two pixels, and the restored design could
    // then differ slightly from this snapshot.
    const QByteArray after = first.Snapshot();
    ASSERT_NE(before, after);
    // The second round uses a record that has already been undone and redone once, which shows
    // that each direction leaves in it what the other one needs.
    for (int round = 0; round < 2; ++round) {
        first.Undo()->Undo();
        EXPECT_EQ(first.Snapshot(), before) << round;
        first.Undo()->Redo();
        EXPECT_EQ(first.Snapshot(), after) << round;
    }
    // Refused: one more record, whose undo changes nothing.
    EXPECT_EQ(Commit(height->property.get(), header, -1), KXReuse::GetResString(24214));
    // The negative height was answered with a message, and the design must still be the one with
    // the accepted height, byte for byte.
    EXPECT_EQ(first.Snapshot(), after);
}

// Changing the unit must convert the stored lengths and not the sizes on screen. The header's
// pixel height is the witness: it stays equal while the snapshot changes.
TEST_F(ReportCatalogTest, UnitRescalesTheDesignInOneStep)
{
    CPropertyEntry* unit = first.Entry(kReport, u"Unit");
    auto* header = static_cast<CDSSection*>(first.Object(Target::Header));
    const QByteArray before = first.Snapshot();
    // Measured in pixels because the height in report units is expected to change with the unit,
    // which would make it useless for this comparison.
    const int32_t pixels = header->GetHeightInPixels();
    ASSERT_TRUE(Commit(unit->property.get(), first.Report(), 2).isEmpty());
    EXPECT_EQ(first.Report()->Unit(), 2);
    // However many lengths are converted, the user gets a single step to take back.
    EXPECT_EQ(first.Undo()->GetCount(), 1);
    EXPECT_EQ(header->GetHeightInPixels(), pixels);
    const QByteArray after = first.Snapshot();
    ASSERT_NE(before, after);
    for (int round = 0; round < 2; ++round) {
        first.Undo()->Undo();
        EXPECT_EQ(first.Report()->Unit(), 1) << round;
        first.Undo()->Redo();
        EXPECT_EQ(first.Report()->Unit(), 2) << round;
    }
    // The grid limit is a plain count and is not converted with the unit: in unit 2 it still
    // refuses 51 and accepts 50, as it does in unit 1.
    EXPECT_EQ(Commit(first.Entry(kReport, u"GridColsPerUnit")->property.get(), first.Report(), 51),
              KXReuse::GetResString(24016));
    EXPECT_TRUE(Commit(first.Entry(kReport, u"GridColsPerUnit")->property.get(), first.Report(), 50).isEmpty());
}

namespace {

// The report rows without a state rule are editable; the ones with an
// is-default test are default on a fresh report.
TEST_F(ReportCatalogTest, ReportRowsAreEditableAndDefaultOnAFreshReport)
{
    // False in isDefault does not mean that a fresh report has a changed value, only that
    // IsDefault answers no for that row.
    const struct {
        const char16_t* name;
        bool isDefault;
    } rows[] = {
        {u"Font", true},
        {u"BackImage", false},
        {u"BackImageFile", false},
        {u"Watermark", false},
        {u"SharePrintSetupOptions", true},
        {u"Page Settings", false},
        {u"ImageList", true},
        {u"BrowseScript", false},
        {u"Parameters", true},
        {u"InitializeScript", false},
        {u"ShowPreviewWndScript", false},
    };
    CDSReport* report = first.Report();
    for (const auto& row : rows) {
        const std::string label = QString::fromUtf16(row.name).toStdString();
        CPropertyEntry* entry = first.Entry(kReport, row.name);
        ASSERT_NE(entry, nullptr) << label;
        // A row without a state function must come out editable from UpdateState. A rule added to
        // one of these rows makes this check fail first and so explains the state check after it.
        EXPECT_EQ(entry->stateFn, nullptr) << label;
        entry->UpdateState({report});
        EXPECT_EQ(entry->property->GetState(), kPropertyEditable) << label;
        EXPECT_EQ(entry->property->IsDefault(report), row.isDefault) << label;
    }
    // The custom rows show their display string in parentheses.
    for (const char16_t* name : {u"Page Settings", u"ImageList", u"BrowseScript", u"Parameters"}) {
        CPropertyBase* property = first.Entry(kReport, name)->property.get();
        property->ReadFrom(report);
        QString text;
        property->GetValueText(text, true);
        EXPECT_EQ(text, u'(' + KXReuse::GetResString(UINT(property->GetDisplayId())) + u')')
            << QString::fromUtf16(name).toStdString();
    }
}

// Tries values on both sides of each limit. All cases run on one report, so a refused value leaves
// the one accepted before it: after 50 is taken for GridColsPerUnit, 51 is refused and 50 stays.
TEST_F(ReportCatalogTest, ReportLimitsRefuseAndAcceptTheirNeighbours)
{
    // A message of 0 marks an accepted value; otherwise it is the resource id of the expected
    // refusal. The length limits follow the unit: ShowMoneyWidth takes 10 in unit 1, and 10 / 2.54
    // = 3.94 lies between the 3.9 accepted and the 4 refused in unit 2. PageDivideSpacing does the
    // same with 5 / 2.54 = 1.97, between 1.9 and 2.
    const struct {
        const char16_t* name;
        int32_t unit;
        double value;
        UINT message;
    } cases[] = {
        {u"GridColsPerUnit", 1, 0, 24016},   {u"GridColsPerUnit", 1, 1, 0},    {u"GridColsPerUnit", 1, 50, 0},
        {u"GridColsPerUnit", 1, 51, 24016},  {u"GridRowsPerUnit", 1, 0, 24017}, {u"GridRowsPerUnit", 1, 50, 0},
        {u"GridRowsPerUnit", 1, 51, 24017},  {u"ShowMoneyDigit", 1, 4, 24214}, {u"ShowMoneyDigit", 1, 5, 0},
        {u"ShowMoneyDigit", 1, 20, 0},       {u"ShowMoneyDigit", 1, 21, 24214}, {u"ShowMoneyWidth", 1, 10, 0},
        {u"ShowMoneyWidth", 1, 10.5, 24214}, {u"ShowMoneyWidth", 2, 4, 24214}, {u"ShowMoneyWidth", 2, 3.9, 0},
        {u"PageDivideCount", 1, 0, 24214},   {u"PageDivideCount", 1, 1, 0},    {u"PageDivideCount", 1, 20, 0},
        {u"PageDivideCount", 1, 21, 24214},  {u"PageDivideSpacing", 1, 5, 0},  {u"PageDivideSpacing", 2, 2, 24214},
        {u"PageDivideSpacing", 2, 1.9, 0},
    };
    CDSReport* report = first.Report();
    for (const auto& c : cases) {
        const std::string label = QString::fromUtf16(c.name).toStdString() + " " + std::to_string(c.value);
        // Must come before the commit, because the upper limit of the two length rows is judged in
        // the report's current unit.
        report->SetUnit(c.unit);
        CPropertyBase* property = first.Entry(kReport, c.name)->property.get();
        const QString message = Commit(property, report, c.value);
        EXPECT_EQ(message, c.message ? KXReuse::GetResString(c.message) : QString()) << label;
        // Replaces whatever the property holds from the commit by the report's own value, so that
        // a refused input left in the property cannot be taken for a stored one.
        property->ReadFrom(report);
        QString text;
        property->GetValueText(text, false);
        // After a refusal only the absence of the refused value is checked, since what remains
        // depends on the cases before it. An accepted value must come back exactly.
        if (c.message)
            EXPECT_NE(text.toDouble(), c.value) << label;
        else
            EXPECT_DOUBLE_EQ(text.toDouble(), c.value) << label;
    }
}

} // namespace

namespace {

using KXPlatform::CTemplateDialog;
using KXPlatform::IDCANCEL;
using KXPlatform::IDOK;

// Selects the report, opens the row's editor with a click on its value and
// clicks the editor's "..." button.
void ClickEllipsis(ReportDesign& design, const char16_t* english)
{
    design.Report()->Select(false);
    // Delivers the events still queued after the selection, so that the inspector can show the
    // report's rows before one of them is looked for.
    QApplication::processEvents();
    // ASSERT_TRUE needs a function that returns void, and on failure it leaves only this helper.
    // The calling test goes on to its own checks.
    ASSERT_TRUE(KXTest::ClickRowEllipsis(*design.host, design.impl->GetInspector()->GetGrid(), QString::fromUtf16(english)));
}

// Makes a one-colour picture file in the test's temporary folder and returns its path. Callers
// give each file its own size, because the size is what later tells the pictures apart. The save
// is checked with EXPECT_TRUE, as an ASSERT would not compile in a function that returns a value.
QString WriteBitmap(const char* name, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // A new QImage holds uninitialized pixels, so it is filled before it is saved.
    image.fill(Qt::darkCyan);
    const QString path = KXTest::TempDir() + u'/' + QString::fromUtf8(name);
    EXPECT_TRUE(image.save(path, "BMP"));
    return path;
}

// The event script editor types the text and takes it.
void ScriptEventEditor(const QString& text)
{
    // Only queues the answer; the lambda runs later, when the editor opens. It therefore captures
    // the text by value, as the reference parameter may be gone by then.
    KXTest::Dialogs().ScriptTemplate(kEventScriptTemplateId, [text](QDialog& dialog) {
        QPlainTextEdit* edit = static_cast<CEventScriptDlg&>(dialog).GetEdit();
        // Makes the typing replace the old script. When the script browser reopens the initialize
        // script, "a = 1;" must become "b = 1;" and not a mix of both.
        edit->selectAll();
        QTest::keyClicks(edit, text);
        return IDOK;
    });
}

// Queues two answers that are used together: the file for the file dialog, and a script that
// clicks the picture dialog's button and then accepts. Both must be in place before the row's
// button is clicked.
void ScriptPictureDialog(const QString& file)
{
    KXTest::CommonDialogs().QueueFile(file);
    KXTest::Dialogs().ScriptTemplate(101, [](QDialog& dialog) {
        EXPECT_TRUE(static_cast<CTemplateDialog&>(dialog).ClickDlgButton(1003));
        return IDOK;
    });
}

// Stands in for a picture's identity: after a load the picture is a different object, so pointers
// cannot be compared, but its size in HIMETRIC units (0.01 mm) can. The defaulted equality also
// supplies the != that EXPECT_NE needs.
struct PictureSize {
    OLE_XSIZE_HIMETRIC width = 0;
    OLE_YSIZE_HIMETRIC height = 0;
    bool operator==(const PictureSize&) const = default;
};

// Gives 0 by 0 for a null picture, so two missing pictures compare equal. A caller that needs a
// picture to be there has to check that separately.
PictureSize SizeOf(IPicture* picture)
{
    PictureSize size;
    if (picture) {
        picture->get_Width(&size.width);
        picture->get_Height(&size.height);
    }
    return size;
}

// One row's command: script queues the answers before the click, and check looks at the result.
// The check takes the design as a parameter because it runs on the edited design after the
// command, again after the redo, and for nearly all cases on the reloaded design.
struct CommandCase {
    const char16_t* row;
    std::function<void()> script;
    std::function<void(ReportDesign&)> check;
};

} // namespace

// Each "..." opens its dialog (scripted through the dialog and file dialog
// services); the result is one undo step that undo and redo take back and
// forth; what the dialogs left survives a save and a load into a new designer.
TEST_F(ReportCatalogTest, EveryReportCommandOpensItsDialogAndIsOneUndoStep)
{
    // The three sizes differ on purpose: 32 by 16, 8 by 24 and 12 by 12, so that a background
    // stored as a watermark, or the reverse, shows up.
    const QString back = WriteBitmap("back.bmp", 32, 16);
    const QString mark = WriteBitmap("mark.bmp", 8, 24);
    const QString listed = WriteBitmap("listed.bmp", 12, 12);
    // The order counts. Each case ends with its redo, so its result stays in the design for the
    // cases after it and for the final save. The lambdas capture the file paths by reference,
    // which works because they run only inside this test.
    const CommandCase cases[] = {
        {u"BackImage", [&] { ScriptPictureDialog(back); },
         [](ReportDesign& d) { EXPECT_NE(d.Report()->BackImage(), nullptr); }},
        {u"Watermark", [&] { ScriptPictureDialog(mark); },
         [](ReportDesign& d) { EXPECT_NE(d.Report()->Watermark(), nullptr); }},
        {u"BackImageFile", [&] { KXTest::CommonDialogs().QueueFile(back); },
         [&](ReportDesign& d) { EXPECT_EQ(d.Report()->BackImageFile(), back); }},
        {u"Page Settings",
         [] {
             KXTest::Dialogs().ScriptTemplate(kPaperSettingsTemplateId, [](QDialog& dialog) {
                 EXPECT_TRUE(static_cast<CTemplateDialog&>(dialog).ClickDlgButton(kIdcLandscape));
                 return IDOK;
             });
         },
         [](ReportDesign& d) { EXPECT_EQ(d.Report()->Orientation(), 2); }},
        {u"ImageList",
         [&] {
             KXTest::CommonDialogs().QueueFile(listed);
             KXTest::Dialogs().ScriptTemplate(kImageListLoadDlgId, [](QDialog& dialog) {
                 EXPECT_TRUE(static_cast<CTemplateDialog&>(dialog).ClickDlgButton(207));
                 return IDOK;
             });
         },
         [](ReportDesign& d) { EXPECT_EQ(static_cast<CDSImageList*>(d.Report()->ImageList())->Count(), 1); }},
        {u"Parameters",
         [] {
             KXTest::Dialogs().ScriptTemplate(kCollPropInspectorDlgId, [](QDialog& dialog) {
                 EXPECT_TRUE(static_cast<CTemplateDialog&>(dialog).ClickDlgButton(kIdcCollectionAdd));
                 return IDOK;
             });
         },
         [](ReportDesign& d) { EXPECT_EQ(d.Report()->Parameters().size(), 1u); }},
        {u"InitializeScript", [] { ScriptEventEditor(QStringLiteral("a = 1;")); },
         [](ReportDesign& d) { EXPECT_EQ(d.Report()->GetScript(CDSReport::InitializeScript), u"a = 1;"); }},
        {u"ProcessBeginScript", [] { ScriptEventEditor(QStringLiteral("a = 2;")); },
         [](ReportDesign& d) { EXPECT_EQ(d.Report()->GetScript(CDSReport::ProcessBeginScript), u"a = 2;"); }},
        {u"ProcessEndScript", [] { ScriptEventEditor(QStringLiteral("a = 3;")); },
         [](ReportDesign& d) { EXPECT_EQ(d.Report()->GetScript(CDSReport::ProcessEndScript), u"a = 3;"); }},
        {u"PageStartScript", [] { ScriptEventEditor(QStringLiteral("a = 4;")); },
         [](ReportDesign& d) { EXPECT_EQ(d.Report()->GetScript(CDSReport::PageStartScript), u"a = 4;"); }},
        {u"PageEndScript", [] { ScriptEventEditor(QStringLiteral("a = 5;")); },
         [](ReportDesign& d) { EXPECT_EQ(d.Report()->GetScript(CDSReport::PageEndScript), u"a = 5;"); }},
        {u"BeforeSortScript", [] { ScriptEventEditor(QStringLiteral("a = 6;")); },
         [](ReportDesign& d) { EXPECT_EQ(d.Report()->GetScript(CDSReport::BeforeSortScript), u"a = 6;"); }},
        {u"ExportBeginScript", [] { ScriptEventEditor(QStringLiteral("a = 7;")); },
         [](ReportDesign& d) { EXPECT_EQ(d.Report()->GetScript(CDSReport::ExportBeginScript), u"a = 7;"); }},
        {u"ShowPreviewWndScript", [] { ScriptEventEditor(QStringLiteral("a = 8;")); },
         [](ReportDesign& d) { EXPECT_EQ(d.Report()->GetScript(CDSReport::ShowPreviewWndScript), u"a = 8;"); }},
        // The browser lists the scripts set above; its first one is edited.
        {u"BrowseScript",
         [] {
             // The edit button opens the script editor from within the browser, so the editor's
             // answer is queued as well before the click. The browser then closes with IDCANCEL,
             // and the check shows that the script accepted in the editor is kept all the same.
             KXTest::Dialogs().ScriptTemplate(kBrowseScriptTemplateId, [](QDialog& dialog) {
                 EXPECT_TRUE(static_cast<CTemplateDialog&>(dialog).ClickDlgButton(kEditScriptId));
                 return IDCANCEL;
             });
             ScriptEventEditor(QStringLiteral("b = 1;"));
         },
         [](ReportDesign& d) { EXPECT_EQ(d.Report()->GetScript(CDSReport::InitializeScript), u"b = 1;"); }},
    };
    for (const CommandCase& c : cases) {
        const std::string label = QString::fromUtf16(c.row).toStdString();
        // Snapshot and count are taken anew for each case, as the design already holds the results
        // of the earlier ones.
        const QByteArray before = first.Snapshot();
        const int records = first.Undo()->GetCount();
        // Must run before the click: the dialogs open during ClickEllipsis, and their answers have
        // to be waiting by then.
        c.script();
        ClickEllipsis(first, c.row);
        // An answer left in the queue means that its dialog never opened. BackImageFile queues
        // only a file, so for that row it is the path in its check that shows the file dialog was
        // used.
        EXPECT_EQ(KXTest::Dialogs().PendingScripts(), 0u) << label;
        EXPECT_EQ(first.Undo()->GetCount(), records + 1) << label;
        c.check(first);
        const QByteArray after = first.Snapshot();
        EXPECT_NE(after, before) << label;
        // Undo and redo go through the designer's public actions here, where other tests call the
        // undo object directly, so the path that a host uses is covered too.
        ASSERT_EQ(first.designer->DoAction(kxdaEditUndo), S_OK);
        EXPECT_EQ(first.Snapshot(), before) << label;
        ASSERT_EQ(first.designer->DoAction(kxdaEditRedo), S_OK);
        EXPECT_EQ(first.Snapshot(), after) << label;
        // The snapshot shows that the design is the same as after the command; this shows that the
        // live objects hold the result again.
        c.check(first);
    }

    ASSERT_EQ(first.designer->Post(), S_OK);
    ReportDesign second;
    second.Open(first.engine.Get());
    // The browser's edit replaced the initialize script.
    for (const CommandCase& c : cases)
        if (QString::fromUtf16(c.row) != u"InitializeScript")
            c.check(second);
    // Compares with the first design, which still holds both pictures because each case ended with
    // a redo.
    EXPECT_EQ(SizeOf(second.Report()->BackImage()), SizeOf(first.Report()->BackImage()));
    EXPECT_EQ(SizeOf(second.Report()->Watermark()), SizeOf(first.Report()->Watermark()));
    // Guards the two comparisons above: they would also pass if all the pictures were missing, as
    // 0 by 0 equals 0 by 0, but then this one fails.
    EXPECT_NE(SizeOf(second.Report()->BackImage()), SizeOf(second.Report()->Watermark()));
    for (const char16_t* name : {u"BackImage", u"Watermark"}) {
        CPropertyBase* property = second.Entry(kReport, name)->property.get();
        property->ReadFrom(second.Report());
        QString text;
        property->GetValueText(text, true);
        // The row's text names the kind of picture, so this shows that both files, written as BMP,
        // are still bitmaps after the save and the load.
        EXPECT_EQ(text, KXReuse::GetResString(CPictureProperty::kIdBitmap)) << QString::fromUtf16(name).toStdString();
    }
}

// The report's rows in the order of its table, each with its ids, category,
// refresh kind and typed property.
TEST_F(ReportCatalogTest, ReportRowsCarryTheirIdsCategoriesAndKinds)
{
    // The expected sequence of all the report's rows. Adding, removing or moving a report row in
    // the catalog requires the same change here.
    const char16_t* order[] = {
        u"BackColor",          u"Font",           u"BackImage",          u"BackImageFile",
        u"BackImagePreview",   u"Watermark",      u"WatermarkAlignment", u"WatermarkSizeMode",
        u"AlignToGrid",        u"GridColsPerUnit", u"GridRowsPerUnit",   u"Unit",
        u"ShowGrid",           u"Title",          u"ScriptType",         u"StorageFormat",
        u"TextEncode",         u"PageDivideCount", u"PageDivideSpacing", u"PageDivideLine",
        u"PrintAsDesignPaper", u"PrintToStretch", u"MonoPrint",          u"SharePrintSetupOptions",
        u"ContinuePrint",      u"Page Settings",  u"ImageList",          u"BrowseScript",
        u"Parameters",         u"ShowMoneyDigit", u"ShowMoneyWidth",     u"ShowMoneyLineColor",
        u"ShowMoneySepLineColor", u"InitializeScript", u"ProcessBeginScript", u"ProcessEndScript",
        u"PageStartScript",    u"PageEndScript",  u"BeforeSortScript",   u"ExportBeginScript",
        u"ShowPreviewWndScript",
    };
    // Collects the report's rows in catalog order; rows of other classes are skipped, so their
    // position does not matter.
    std::vector<QString> built;
    for (const CPropertyEntry& entry : first.Catalog()->Entries())
        if (entry.classKey == kReport)
            built.push_back(QString::fromUtf16(entry.property->GetEnglishName()));
    // Stops the test when the counts differ, because the loop below uses the index of one list in
    // the other.
    ASSERT_EQ(built.size(), std::size(order));
    for (size_t i = 0; i < built.size(); ++i)
        EXPECT_EQ(built[i], QString::fromUtf16(order[i])) << i;

    enum Kind { Font, Picture, Command, Bitset, Custom, Collection };
    // Details are checked only for the rows listed here; the remaining ones are covered by the
    // order above. The refresh kind separates Font, BackImage and BackImageFile, which refresh the
    // metrics, from the others, Watermark included, which refresh the layout.
    const struct {
        const char16_t* name;
        int32_t display;
        int32_t description;
        uint32_t category;
        PropertyRefreshKind refresh;
        Kind kind;
    } rows[] = {
        {u"Font", 22002, 24112, kCategoryAppearance, kRefreshMetrics, Font},
        {u"BackImage", 22037, 24122, kCategoryAppearance, kRefreshMetrics, Picture},
        {u"BackImageFile", 22038, 24133, kCategoryAppearance, kRefreshMetrics, Command},
        {u"Watermark", 22040, 24134, kCategoryAppearance, kRefreshLayout, Picture},
        {u"SharePrintSetupOptions", 22035, 24121, kCategoryAction, kRefreshLayout, Bitset},
        {u"Page Settings", 22234, 24115, kCategoryMisc, kRefreshLayout, Custom},
        {u"ImageList", 22235, 24179, kCategoryMisc, kRefreshLayout, Custom},
        {u"BrowseScript", 22243, 24272, kCategoryMisc, kRefreshLayout, Custom},
        {u"Parameters", 22013, 24110, kCategoryMisc, kRefreshLayout, Collection},
        {u"InitializeScript", 22047, 24191, kCategoryEvent, kRefreshLayout, Command},
        {u"ProcessBeginScript", 22048, 24192, kCategoryEvent, kRefreshLayout, Command},
        {u"ProcessEndScript", 22049, 24193, kCategoryEvent, kRefreshLayout, Command},
        {u"PageStartScript", 22050, 24194, kCategoryEvent, kRefreshLayout, Command},
        {u"PageEndScript", 22051, 24195, kCategoryEvent, kRefreshLayout, Command},
        {u"BeforeSortScript", 22052, 24196, kCategoryEvent, kRefreshLayout, Command},
        {u"ExportBeginScript", 22053, 24253, kCategoryEvent, kRefreshLayout, Command},
        {u"ShowPreviewWndScript", 22054, 24254, kCategoryEvent, kRefreshLayout, Command},
    };
    for (const auto& row : rows) {
        const std::string label = QString::fromUtf16(row.name).toStdString();
        const CPropertyEntry* entry = first.Entry(kReport, row.name);
        ASSERT_NE(entry, nullptr) << label;
        // A borrowed pointer: the catalog entry owns the property.
        CPropertyBase* property = entry->property.get();
        EXPECT_EQ(property->GetDisplayId(), row.display) << label;
        EXPECT_EQ(property->GetDescriptionId(), row.description) << label;
        EXPECT_EQ(entry->category, row.category) << label;
        EXPECT_EQ(property->GetRefreshKind(), row.refresh) << label;
        EXPECT_EQ(entry->singleObject, 0u) << label;
        // A dynamic_cast gives null when the row was built with another property class. The cases
        // that go on to use the result therefore assert it first, which ends the test instead of
        // dereferencing null.
        switch (row.kind) {
        case Font: EXPECT_NE(dynamic_cast<CFontProperty*>(property), nullptr) << label; break;
        case Picture: EXPECT_NE(dynamic_cast<CPictureProperty*>(property), nullptr) << label; break;
        case Command: {
            auto* command = dynamic_cast<CCommandStringProperty*>(property);
            ASSERT_NE(command, nullptr) << label;
            // Both sides are compared as text: the string_view makes == look at the characters,
            // where two plain pointers would compare addresses. BackImageFile must browse for a
            // file, and each of the other command rows must open the script editor.
            EXPECT_EQ(command->GetCommandFn(),
                      row.name == std::u16string_view(u"BackImageFile") ? &BrowseBackImageFileCommand : &EditScriptCommand)
                << label;
            break;
        }
        case Bitset: {
            auto* bits = dynamic_cast<CBitsetProperty*>(property);
            ASSERT_NE(bits, nullptr) << label;
            // Five options can be combined in one number. The save and load test uses three bits
            // of it, 1 | 4 | 16 = 21.
            EXPECT_EQ(bits->Items().size(), 5u) << label;
            break;
        }
        case Custom: {
            auto* custom = dynamic_cast<CCustomProperty*>(property);
            ASSERT_NE(custom, nullptr) << label;
            // Only the presence of a function is checked here; what it opens is covered by the
            // test that clicks each row's button.
            EXPECT_NE(custom->GetCustomFn(), nullptr) << label;
            break;
        }
        case Collection: EXPECT_NE(dynamic_cast<CCollectionProperty*>(property), nullptr) << label; break;
        }
    }
}
