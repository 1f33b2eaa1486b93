/*
 * Exercises the report designer's text controls through a live design: the texts they display,
 * measuring and auto-sizing, edit commands, font inheritance, and loading from and saving to
 * engine objects. The fixture loads an engine report into a designer, adds a report header and
 * keeps its first cell, and tests then create controls in that cell through the control factory.
 * Tests that save or load also build engine sections and controls by hand, so the property values
 * on the engine side can be checked directly. The edit hooks are shared by the whole process, so
 * the test that installs them clears them again before it ends.
 */
#include "model/band_cell.h"
#include "model/control_factory.h"
#include "model/field_box.h"
#include "model/kept_object.h"
#include "model/memo_box.h"
#include "model/report.h"
#include "model/section.h"
#include "model/static_box.h"
#include "model/summary_box.h"
#include "model/system_var_box.h"
#include "model/text_box.h"
#include "platform/com/ole_font.h"
#include "platform/gdi/gdi.h"
#include "toolkit/module_state.h"
#include "toolkit/text_layout.h"
#include "workspace/kx_designer.h"

#include "kx/engine/engine.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace KXDesign;
using namespace KXPlatform;

namespace {

// Used both for measuring and as a face that differs from the report font set in the font test.
const QString kFace = QStringLiteral("WenQuanYi Micro Hei");

class TextBoxTest : public ::testing::Test {
protected:
    // A fatal assertion in here makes the test framework skip the test body, so the tests can use
    // cell without checking it again.
    void SetUp() override
    {
        designer = std::make_unique<CKXDesigner>();
        // A real engine report, so that the report carries its font.
        KXEngine::CreateEngineReport(engine.GetAddressOf());
        // Loading comes before GetReport, since the pointer kept below must be to the report that
        // this load leaves in the designer.
        designer->LoadDesign(engine.Get());
        report = designer->GetReport();
        auto* header = dynamic_cast<CDSSection*>(report->AddReportHeader());
        ASSERT_NE(header, nullptr);
        ASSERT_GT(header->GetCellCount(), 0);
        cell = header->GetCell(0);
    }
    // Gives null when the factory's result is not a Box, as well as when it is null, so a test on
    // the pointer checks the class made for that type number. Callers assert on it before use and
    // don't delete it.
    template <class Box>
    Box* Make(int16_t type)
    {
        return dynamic_cast<Box*>(CreateControlOfType(cell, type));
    }
    ComPtr<KXEngine::IEngineReport> engine;
    // Declared after engine, so it is destroyed first and the engine report is still referenced
    // while the designer shuts down.
    std::unique_ptr<CKXDesigner> designer;
    // This and cell are plain pointers into the loaded design. Another LoadDesign call means
    // report has to be fetched again.
    CDSReport* report = nullptr;
    CDSBandCell* cell = nullptr;
};

TEST_F(TextBoxTest, FactoryMakesEachKind)
{
    EXPECT_NE(Make<CDSStaticBox>(ControlType::StaticBox), nullptr);
    EXPECT_NE(Make<CDSSystemVarBox>(ControlType::SystemVarBox), nullptr);
    EXPECT_NE(Make<CDSFieldBox>(ControlType::FieldBox), nullptr);
    EXPECT_NE(Make<CDSSummaryBox>(ControlType::SummaryBox), nullptr);
    EXPECT_NE(Make<CDSMemoBox>(ControlType::MemoBox), nullptr);
}

TEST_F(TextBoxTest, DisplayTexts)
{
    auto* st = Make<CDSStaticBox>(ControlType::StaticBox);
    ASSERT_NE(st, nullptr);
    // The name has to be set before InitNewObject, because the initial text is expected to equal
    // it.
    st->SetNewObjectName(QStringLiteral("StaticBox1"));
    st->InitNewObject();
    EXPECT_EQ(st->GetDisplayText(), QStringLiteral("StaticBox1"));
    // An emptied text stays empty on display; it doesn't fall back to the object name.
    st->SetText(QString());
    EXPECT_EQ(st->GetDisplayText(), QString());
    st->SetText(QStringLiteral("Hello"));
    EXPECT_EQ(st->GetDesignText(), QStringLiteral("Hello"));

    auto* sv = Make<CDSSystemVarBox>(ControlType::SystemVarBox);
    ASSERT_NE(sv, nullptr);
    // Each number is paired with the caption expected between # marks. 42 has no caption, so only
    // the two marks remain: "##".
    const std::pair<int32_t, const char16_t*> vars[] = {
        {3, u"#页号#"}, {1, u"#当前日期时间#"}, {8, u"#行号#"}, {9, u"#分组序号#"}, {42, u"##"}};
    for (const auto& [value, text] : vars) {
        sv->SetSystemVar(value);
        EXPECT_EQ(sv->GetDisplayText(), QString::fromUtf16(text)) << value;
    }

    auto* sum = Make<CDSSummaryBox>(ControlType::SummaryBox);
    ASSERT_NE(sum, nullptr);
    // With no data field attached the parentheses are empty, without the # marks that surround a
    // field name.
    EXPECT_EQ(sum->GetDisplayText(), QStringLiteral("合计()"));
    sum->AttachDataField(QStringLiteral("Amount"));  // no such field: held as text
    EXPECT_EQ(sum->GetDataFieldName(), QStringLiteral("Amount"));
    // Function number, rank and expected text. The rank shows up only for some functions: 17 with
    // rank 3 ends in ",3)", while 14 with rank 5 leaves the 5 out.
    const std::tuple<int32_t, int16_t, const char16_t*> sums[] = {
        {1, 1, u"合计(#Amount#)"}, {17, 3, u"第N个最大值(#Amount#,3)"}, {16, 2, u"第N个最小值(#Amount#,2)"},
        {14, 5, u"非重复值个数(#Amount#)"}};
    // One box serves all the rows, so both function and rank are set before each reading;
    // otherwise a rank from the previous row would carry over.
    for (const auto& [fun, rank, text] : sums) {
        sum->SetSummaryFun(fun);
        sum->SetRankNo(rank);
        EXPECT_EQ(sum->GetDisplayText(), QString::fromUtf16(text)) << fun;
    }

    auto* field = Make<CDSFieldBox>(ControlType::FieldBox);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetDisplayText(), QString());

    auto* memo = Make<CDSMemoBox>(ControlType::MemoBox);
    ASSERT_NE(memo, nullptr);
    memo->SetNewObjectName(QStringLiteral("MemoBox1"));
    memo->InitNewObject();
    EXPECT_EQ(memo->GetDisplayText(), QStringLiteral("MemoBox1"));
}

// Computes the expected size independently with the same font and text, then compares the box's
// own result with it. The box is 100 pixels wide with left and right borders of width 1.
TEST_F(TextBoxTest, MeasuringMargins)
{
    auto* st = Make<CDSStaticBox>(ControlType::StaticBox);
    ASSERT_NE(st, nullptr);
    ComPtr<IFont> font = KXPlatform::CreateFont(kFace, 10);
    st->SetFont(font.Get());
    st->SetText(QStringLiteral("Some text here"));
    st->SetWidthPixels(100);
    st->SetHeightPixels(20);
    st->SetBorderStyles(kBorderDrawLeft | kBorderDrawRight);
    st->SetBorderWidth(1.0f);

    HDC dc = KXReuse::CModuleState::Instance().MeasuringDC();
    // The shared measuring DC may be absent; a memory DC then stands in. Only that temporary one
    // is deleted below, as the shared DC belongs to the module state.
    HDC temporary = dc ? nullptr : CreateCompatibleDC(nullptr);
    HDC measure = dc ? dc : temporary;
    HFONT hfont = CreateFontFromIFont(font.Get());
    HFONT previous = SelectObject(measure, hfont);
    // Held in a local because utf16() returns a pointer into the string, which must outlive the
    // measuring call.
    const QString text = st->GetDisplayText();
    // The text gets 95 of the 100 pixels: the box keeps 5 for itself across its width, and these
    // are added back to cx below, along with 2 to cy.
    const SIZE expected = KXReuse::MeasureTextBlock(measure, reinterpret_cast<const WCHAR*>(text.utf16()),
                                                    int(text.size()), false, false, 95);
    // The old font goes back in first, since a GDI font must not be deleted while it is selected
    // into a DC.
    SelectObject(measure, previous);
    DeleteObject(hfont);
    if (temporary)
        DeleteDC(temporary);

    const SIZE size = st->CalcTextBoxSize(100);
    EXPECT_EQ(size.cx, expected.cx + 5);
    EXPECT_EQ(size.cy, expected.cy + 2);
    // Exceeding either dimension counts as overflow, and the comparison is strict: a text exactly
    // 100 by 20 still fits.
    EXPECT_EQ(st->IsTextOverflowing(), size.cx > 100 || size.cy > 20);

    // Takes over the size calculated for width 100, so the box then matches its text exactly and
    // no longer overflows.
    st->AutoSize();
    EXPECT_EQ(st->Width().pixels, size.cx);
    EXPECT_EQ(st->Height().pixels, size.cy);
    EXPECT_FALSE(st->IsTextOverflowing());
    EXPECT_TRUE(designer->IsDirty());
}

TEST_F(TextBoxTest, EditCommandsDisabledWithoutTheirDialogs)
{
    auto* st = Make<CDSStaticBox>(ControlType::StaticBox);
    auto* memo = Make<CDSMemoBox>(ControlType::MemoBox);
    auto* field = Make<CDSFieldBox>(ControlType::FieldBox);
    ASSERT_TRUE(st && memo && field);
    // Empty hooks stand for a program without the edit dialogs. The commands must then report
    // themselves unavailable, and EditAction must leave the text "x" alone.
    SetTextBoxEditHooks({});
    EXPECT_FALSE(st->CanEditText());
    EXPECT_FALSE(memo->CanBeginQuickEdit());
    EXPECT_FALSE(field->CanBeginQuickEdit());
    st->SetText(QStringLiteral("x"));
    st->EditAction();
    EXPECT_EQ(st->GetText(), QStringLiteral("x"));

    // Static so that the lambdas below can reach it without capturing anything.
    static QString seen;
    TextBoxEditHooks hooks;
    hooks.editText = [](CDSTextBox*, QString* text) {
        *text = QStringLiteral("edited");
        return true;
    };
    // EditAction passes the text from editText on to this hook, which has to store it in the box
    // itself. Checking both seen and GetText shows that the change went through here.
    hooks.setTextWithUndo = [](CDSTextBox* box, const QString& text) {
        seen = text;
        box->SetText(text);
    };
    SetTextBoxEditHooks(hooks);
    EXPECT_TRUE(st->CanEditText());
    st->EditAction();
    EXPECT_EQ(seen, QStringLiteral("edited"));
    EXPECT_EQ(st->GetText(), QStringLiteral("edited"));
    // Without this, later tests in the same process would run with these hooks still installed.
    SetTextBoxEditHooks({});
}

TEST_F(TextBoxTest, FontEqualToTheContainerIsNotWritten)
{
    // A new report has no font of its own (it may be null): give it one.
    report->SetFont(KXPlatform::CreateFont(QStringLiteral("宋体"), 9).Get());
    auto* st = Make<CDSStaticBox>(ControlType::StaticBox);
    ASSERT_NE(st, nullptr);
    IFont* container = st->GetContainerFont();
    ASSERT_NE(container, nullptr);
    ComPtr<IFont> same;
    // A clone is a separate font object with equal properties, so the check below depends on
    // comparing fonts by value, not by pointer.
    container->Clone(same.GetAddressOf());
    st->SetFont(same.Get());

    ComPtr<KXEngine::IEngineReport> engine;
    KXEngine::CreateEngineReport(engine.GetAddressOf());
    ComPtr<KXEngine::IEngineCollection> controls;
    ComPtr<KXEngine::IEngineCollection> sections;
    engine->GetCollection(u"Sections", sections.GetAddressOf());
    ComPtr<KXEngine::IEngineObject> section;
    sections->AddOfClass(u"ReportHeader", section.GetAddressOf());
    section->GetCollection(u"Controls", controls.GetAddressOf());
    ComPtr<KXEngine::IEngineObject> control;
    controls->AddControl(1, control.GetAddressOf());
    // The font equals the container's, so saving leaves the engine control's Font null and the
    // control goes on inheriting.
    st->SaveToEngine(control.Get(), true);
    ComPtr<IFont> written;
    control->GetFont(u"Font", written.GetAddressOf());
    EXPECT_EQ(written.Get(), nullptr);

    ComPtr<IFont> other = KXPlatform::CreateFont(kFace, 23, true);
    st->SetFont(other.Get());
    // Saves to the same engine control again, now with a differing font. It must be written this
    // time, which shows that the null above came from the comparison and not from fonts never
    // being saved.
    st->SaveToEngine(control.Get(), true);
    // written is reused, so any pointer it holds is released before the new one is stored.
    control->GetFont(u"Font", written.ReleaseAndGetAddressOf());
    ASSERT_NE(written.Get(), nullptr);
    EXPECT_TRUE(KXReuse::IsSameFont(written.Get(), other.Get()));
}

// Fills an engine report by hand, loads it into the designer, saves it into a fresh engine report
// and compares captures of the two, so a property lost or altered on the way makes the test fail.
TEST_F(TextBoxTest, RoundTripsThroughTheEngine)
{
    ComPtr<KXEngine::IEngineReport> engine;
    KXEngine::CreateEngineReport(engine.GetAddressOf());
    ComPtr<KXEngine::IEngineCollection> sections;
    engine->GetCollection(u"Sections", sections.GetAddressOf());
    ComPtr<KXEngine::IEngineObject> section;
    sections->AddOfClass(u"ReportHeader", section.GetAddressOf());
    ComPtr<KXEngine::IEngineCollection> controls;
    section->GetCollection(u"Controls", controls.GetAddressOf());
    struct Row {
        LONG type;
        std::vector<std::pair<const char16_t*, const char16_t*>> texts;
        std::vector<std::pair<const char16_t*, LONG>> longs;
    };
    // One control per row, in the order in which they are looked up by index later. The first type
    // 8 row flows to "M2", which is added only after it, so the link has to work for a name that
    // comes later.
    const Row rows[] = {
        {1, {{u"Name", u"S1"}, {u"Text", u"Hello"}, {u"GetDisplayTextScript", u"x"}}, {{u"TextAlign", 66}}},
        {3, {{u"Name", u"V1"}, {u"Format", u"0.00"}}, {{u"SystemVar", 2}}},
        {4, {{u"Name", u"F1"}, {u"DataField", u"Missing"}}, {{u"TextAlign", 17}}},
        {5, {{u"Name", u"U1"}, {u"Format", u"#"}, {u"ExtraText", u"keep"}, {u"DataField", u"Amount"}},
         {{u"SummaryFun", 17}, {u"RankNo", 4}}},
        {8, {{u"Name", u"M1"}, {u"Text", u"memo"}, {u"FlowTo", u"M2"}},
         {{u"TextOrientation", 22}, {u"TextAngle", 450}, {u"CharSpacing", 3}, {u"LnSpacing", 5}}},
        {8, {{u"Name", u"M2"}, {u"Text", u"second"}}, {}},
    };
    for (const Row& row : rows) {
        ComPtr<KXEngine::IEngineObject> control;
        controls->AddControl(row.type, control.GetAddressOf());
        for (const auto& [name, value] : row.texts)
            control->PutText(name, value);
        for (const auto& [name, value] : row.longs)
            control->PutLong(name, value);
        control->PutBool(u"WordWrap", VARIANT_TRUE);
        control->PutBool(u"ShowMoneyLine", VARIANT_TRUE);
    }
    designer->LoadDesign(engine.Get());
    // The load replaced the design made in SetUp, so the report is fetched anew and the controls
    // are reached through it, not through the fixture's cell.
    report = designer->GetReport();
    ASSERT_EQ(report->ReportHeaders().size(), 1u);
    auto* header = dynamic_cast<CDSSection*>(report->ReportHeaders()[0].get());
    ASSERT_NE(header, nullptr);
    CDSBandCell* loaded = header->GetCell(0);
    ASSERT_EQ(loaded->GetControlCount(), 6);
    auto* field = dynamic_cast<CDSFieldBox*>(loaded->GetControl(2));
    ASSERT_NE(field, nullptr);
    // No field called "Missing" exists, yet its name is kept and displayed between # marks; it
    // also has to survive the save.
    EXPECT_EQ(field->GetDisplayText(), QStringLiteral("#Missing#"));
    auto* memo = dynamic_cast<CDSMemoBox*>(loaded->GetControl(4));
    ASSERT_NE(memo, nullptr);
    // The name "M2" has been resolved to the control object at index 5, not just stored as text.
    EXPECT_EQ(memo->FlowTo(), loaded->GetControl(5));

    ComPtr<KXEngine::IEngineReport> target;
    KXEngine::CreateEngineReport(target.GetAddressOf());
    // Saving into an empty report means that whatever the comparison finds there was written by
    // the designer and not left over from the source.
    report->Save(target.Get(), true);
    EXPECT_EQ(CaptureEngineObject(target.Get()), CaptureEngineObject(engine.Get()));
}

} // namespace
