// The section, band cell font and report section catalog rows in a designer
// made from its ProgID: each row survives a save and a load into a new
// designer; the section height rule with its record and the resizing option;
// the report section rows that act on the first band cell.
#include "model/band_cell.h"
#include "model/report.h"
#include "model/report_footer.h"
#include "model/report_header.h"
#include "property/property_states.h"
#include "property/report_catalog.h"
#include "tests/support/test_environment.h"
#include "tests/workspace/catalog_row_values.h"
#include "toolkit/resource_strings.h"

#include "kx/designer_enums.h"

#include <gtest/gtest.h>

using namespace KXDesign;
using namespace KXDesign::KXProperty;
using KXTest::Commit;

namespace {

enum class Target { Header, HeaderCell, Footer, FooterCell, Report };

struct ReportDesign : KXTest::Design {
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
        return nullptr;
    }
};

class ReportCatalogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        KXTest::ResetScriptableServices();
        ComPtr<KXEngine::IEngineReport> blank;
        KXEngine::CreateEngineReport(blank.GetAddressOf());
        first.Open(blank.Get());
        ASSERT_NE(first.Report(), nullptr);
        first.Report()->AddReportHeader();
        first.Report()->AddReportFooter();
        first.Undo()->Clear();
    }

    ReportDesign first;
};

struct RowCase {
    Target target;
    ClassTypeCode key;
    const char16_t* name;
    double value;
    const char16_t* text = nullptr;
};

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
};

} // namespace

TEST_F(ReportCatalogTest, EveryRowSurvivesSaveAndLoadIntoANewDesigner)
{
    std::vector<QString> expected;
    for (const RowCase& row : kRows) {
        const std::string label = QString::fromUtf16(row.name).toStdString();
        CPropertyEntry* entry = first.Entry(row.key, row.name);
        ASSERT_NE(entry, nullptr) << label;
        CDSObject* object = first.Object(row.target);
        EXPECT_TRUE(Commit(entry->property.get(), object, row.value, row.text).isEmpty()) << label;
        entry->property->ReadFrom(object);
        QString text;
        entry->property->GetValueText(text, false);
        expected.push_back(text);
        EXPECT_FALSE(entry->property->IsDefault(object)) << label;
    }
    ASSERT_EQ(first.designer->Post(), S_OK);

    ReportDesign second;
    second.Open(first.engine.Get());
    for (size_t i = 0; i < std::size(kRows); ++i) {
        const RowCase& row = kRows[i];
        CPropertyBase* property = second.Entry(row.key, row.name)->property.get();
        property->ReadFrom(second.Object(row.target));
        QString text;
        property->GetValueText(text, false);
        EXPECT_EQ(text, expected[i]) << QString::fromUtf16(row.name).toStdString();
    }
}

TEST_F(ReportCatalogTest, ReportSectionColourAndFontLiveInTheFirstBandCell)
{
    auto* cell = static_cast<CDSBandCell*>(first.Object(Target::HeaderCell));
    CPropertyEntry* color = first.Entry(kReportSection, u"BackColor");
    CPropertyEntry* font = first.Entry(kReportSection, u"Font");
    CDSObject* header = first.Object(Target::Header);
    EXPECT_TRUE(color->property->IsDefault(header));
    ASSERT_TRUE(Commit(color->property.get(), header, 0x0000FF).isEmpty());
    EXPECT_EQ(cell->BackColor(), OLE_COLOR(0x0000FF));
    EXPECT_FALSE(color->property->IsDefault(header));
    ASSERT_TRUE(Commit(font->property.get(), header, 24).isEmpty());
    EXPECT_EQ(KXPlatform::GetFontValues(cell->GetFont()).points, 18.0);
    EXPECT_EQ(first.Undo()->GetCount(), 2);
    first.Undo()->Undo();
    first.Undo()->Undo();
    EXPECT_TRUE(color->property->IsDefault(header));
}

TEST_F(ReportCatalogTest, SectionHeightHasItsOwnRecordAndNeedsTheResizeOption)
{
    CPropertyEntry* height = first.Entry(kSection, u"Height");
    CDSObject* header = first.Object(Target::Header);
    for (ULONG options : {ULONG(0), ULONG(kxdoCanResizeSection)}) {
        ASSERT_EQ(first.designer->put_Options(options), S_OK);
        height->UpdateState({header});
        EXPECT_EQ(height->property->GetState(), options ? kPropertyEditable : kPropertyReadOnly);
    }
    const QByteArray before = first.Snapshot();
    // The record holds pixels: one inch is a height it gives back exactly.
    ASSERT_TRUE(Commit(height->property.get(), header, 2.54).isEmpty());
    EXPECT_EQ(first.Undo()->GetCount(), 1);
    const QByteArray after = first.Snapshot();
    ASSERT_NE(before, after);
    for (int round = 0; round < 2; ++round) {
        first.Undo()->Undo();
        EXPECT_EQ(first.Snapshot(), before) << round;
        first.Undo()->Redo();
        EXPECT_EQ(first.Snapshot(), after) << round;
    }
    // Refused: one more record, whose undo changes nothing.
    EXPECT_EQ(Commit(height->property.get(), header, -1), KXReuse::GetResString(24214));
    EXPECT_EQ(first.Snapshot(), after);
}

TEST_F(ReportCatalogTest, UnitRescalesTheDesignInOneStep)
{
    CPropertyEntry* unit = first.Entry(kReport, u"Unit");
    auto* header = static_cast<CDSSection*>(first.Object(Target::Header));
    const QByteArray before = first.Snapshot();
    const int32_t pixels = header->GetHeightInPixels();
    ASSERT_TRUE(Commit(unit->property.get(), first.Report(), 2).isEmpty());
    EXPECT_EQ(first.Report()->Unit(), 2);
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
    EXPECT_EQ(Commit(first.Entry(kReport, u"GridColsPerUnit")->property.get(), first.Report(), 51),
              KXReuse::GetResString(24016));
    EXPECT_TRUE(Commit(first.Entry(kReport, u"GridColsPerUnit")->property.get(), first.Report(), 50).isEmpty());
}
