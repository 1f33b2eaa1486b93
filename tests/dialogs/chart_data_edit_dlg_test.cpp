// The chart data editor: the text it writes for a chart's labels and values,
// what it reads back from edited text, and the dialog itself driven through
// the dialog service with real key presses in its edit, also over a chart of
// a designer with its undo record.
#include "dialogs/chart_data_edit_dlg.h"

#include "editing/undo_manager.h"
#include "model/band_cell.h"
#include "model/chart.h"
#include "model/control_factory.h"
#include "model/report.h"
#include "model/report_section.h"
#include "platform/win/template_dialog.h"
#include "property/script_chart_commands.h"
#include "workspace/design_controller.h"
#include "workspace/kx_designer.h"

#include "kx/designer_enums.h"
#include "kx/engine/engine.h"
#include "tests/support/test_environment.h"
#include "toolkit/chart_base_impl.h"
#include "toolkit/module_state.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace KXDesign;
using namespace KXPlatform;
using KXReuse::CChartBaseImpl;

namespace {

// The chart stands alone here, without a designer, so these tests look at the chart itself and not
// at undo records. With 3 groups and 2 series its text has four lines: group labels, series
// labels, then one line of three values for each series.
class ChartDataEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        KXTest::ResetScriptableServices();
        chart.m_groupCount = 3;
        chart.m_seriesCount = 2;
    }
    void TearDown() override { KXTest::ResetScriptableServices(); }

    // Runs the editor with the script working on its edit and ending with the button.
    bool Run(std::function<void(CTemplateDialog&, QPlainTextEdit*)> script, int endWith)
    {
        // The result tells whether the editor opened. The caller has to assert it, since the
        // expectations inside script do not run if no dialog comes up. EditChartData returns after
        // the dialog has closed, so the captures by reference hold.
        bool ran = false;
        KXTest::Dialogs().ScriptTemplate(
            kChartDataTemplateId,
            [&](QDialog& dialog) {
                auto& templ = static_cast<CTemplateDialog&>(dialog);
                ran = true;
                if (script)
                    script(templ, templ.Item<QPlainTextEdit>(kChartDataEditId));
                return endWith;
            },
            endWith);
        EditChartData(nullptr, &chart);
        return ran;
    }

    CChartBaseImpl chart;
};

TEST_F(ChartDataEditTest, AllLabelsEmptyWritesPlaceholders)
{
    // Placeholders are written while the group labels and the series labels are all empty. One
    // label ends that: with "北区" on series 1 the groups become ";;", three empty fields, and the
    // series ";北区". With no groups and no series two empty lines remain.
    EXPECT_EQ(WriteChartDataText(chart), QStringLiteral("~组标签0;~组标签1;~组标签2\r\n~序列标签0;~序列标签1\r\n"
                                                        "0;0;0\r\n0;0;0\r\n"));
    // One label given: every other empty label is written empty.
    chart.SetSeriesLabel(1, QStringLiteral("北区"));
    EXPECT_EQ(WriteChartDataText(chart), QStringLiteral(";;\r\n;北区\r\n0;0;0\r\n0;0;0\r\n"));
    chart.m_groupCount = 0;
    chart.m_seriesCount = 0;
    EXPECT_EQ(WriteChartDataText(chart), QStringLiteral("\r\n\r\n"));
}

TEST_F(ChartDataEditTest, ValuesAreWrittenWithTheCLocalesDecimalPoint)
{
    // The separators are shared module state, so they are saved and put back before the first
    // check. A decimal comma is the hard case: written that way, 1.5 would become "1,5" and read
    // back as 1.
    const KXReuse::LocaleSeparators saved = KXReuse::CModuleState::Instance().Separators();
    KXReuse::LocaleSeparators comma = saved;
    comma.decimal = QStringLiteral(",");
    comma.thousands = QStringLiteral(".");
    KXReuse::CModuleState::Instance().SetSeparators(comma);
    chart.m_groupCount = 4;
    chart.m_seriesCount = 1;
    chart.SetGroupLabel(0, QStringLiteral("Q1"));
    chart.SetSampleValue(0, 0, 1.5);
    chart.SetSampleValue(0, 1, -2);
    chart.SetSampleValue(0, 2, 1234567.125);
    // As a double this sum is slightly more than 0.3. It is written as "0.3", so the copy gets 0.3
    // and not the sum, while 1234567.125 still keeps its ten digits.
    chart.SetSampleValue(0, 3, 0.1 + 0.2);
    const QString text = WriteChartDataText(chart);
    KXReuse::CModuleState::Instance().SetSeparators(saved);
    EXPECT_EQ(text, QStringLiteral("Q1;;;\r\n\r\n1.5;-2;1234567.125;0.3\r\n"));
    // And what is written reads back as the same values.
    CChartBaseImpl copy;
    // Reading takes the number of groups and series from the chart, not from the text, so they
    // have to be set first.
    copy.m_groupCount = 4;
    copy.m_seriesCount = 1;
    ReadChartDataText(text, &copy);
    EXPECT_EQ(copy.GetSampleValue(0, 0), 1.5);
    EXPECT_EQ(copy.GetSampleValue(0, 2), 1234567.125);
    EXPECT_EQ(copy.GetSampleValue(0, 3), 0.3);
}

TEST_F(ChartDataEditTest, FieldsAreReadOneAfterAnother)
{
    // Lines end at LF, CR and CR LF alike; blanks around fields go, extra fields are ignored.
    ReadChartDataText(QStringLiteral(" 一月 ;\t二月;三月;四月\n甲\r1;;2.5;8\r\n 3 ; x\n"), &chart);
    EXPECT_EQ(chart.GetGroupLabel(0), QStringLiteral("一月"));
    EXPECT_EQ(chart.GetGroupLabel(1), QStringLiteral("二月"));
    EXPECT_EQ(chart.GetGroupLabel(2), QStringLiteral("三月"));
    EXPECT_EQ(chart.GetGroupLabel(3), QString());
    EXPECT_EQ(chart.GetSeriesLabel(0), QStringLiteral("甲"));
    EXPECT_EQ(chart.GetSeriesLabel(1), QString());
    // The third line, "1;;2.5;8", gives 1, 0 for the empty field and 2.5; the 8 has no group and
    // is dropped. The fourth, " 3 ; x", gives 3, 0 for text that is no number and 0 for the
    // missing field.
    const double expected[2][3] = {{1.0, 0.0, 2.5}, {3.0, 0.0, 0.0}};
    for (int s = 0; s < 2; ++s)
        for (int g = 0; g < 3; ++g)
            EXPECT_EQ(chart.GetSampleValue(s, g), expected[s][g]) << s << "," << g;
}

TEST_F(ChartDataEditTest, ValueFieldsReadLikeTheCLibrary)
{
    // A value is the longest leading part that reads as a number: "1,5" stops at the comma,
    // "12abc" at the letter. Hexadecimal counts, so "0x10" is 16. The full-width digit is not an
    // ASCII digit and gives 0, as does an empty field.
    const struct {
        const char* field;
        double value;
    } cases[] = {
        {"", 0.0},     {"1,5", 1.0},   {"abc", 0.0},  {"2.75", 2.75}, {"-3e2", -300.0},
        {"+4", 4.0},   {"12abc", 12.0}, {".5", 0.5},   {"0x10", 16.0}, {"１", 0.0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadChartValue(QString::fromUtf8(c.field)), c.value) << c.field;
}

TEST_F(ChartDataEditTest, MissingLinesGiveEmptyLabelsAndZeros)
{
    // Old contents are planted first to show that reading replaces them: the text ends after the
    // group labels, yet the value 5 becomes 0 and is not kept.
    chart.SetGroupLabel(0, QStringLiteral("old"));
    chart.SetSampleValue(1, 2, 5);
    ReadChartDataText(QStringLiteral("a;b;c"), &chart);
    EXPECT_EQ(chart.GetGroupLabel(2), QStringLiteral("c"));
    EXPECT_EQ(chart.GetSeriesLabel(0), QString());
    EXPECT_EQ(chart.GetSampleValue(1, 2), 0.0);
    EXPECT_TRUE(chart.HasSampleValues()); // every value is stored again, as 0
}

TEST_F(ChartDataEditTest, DialogShowsTheTextAndOkWithoutEditingChangesNothing)
{
    ASSERT_TRUE(Run(
        [](CTemplateDialog& dialog, QPlainTextEdit* edit) {
            ASSERT_NE(edit, nullptr);
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("编辑图表数据"));
            EXPECT_EQ(dialog.GetDlgItemText(IDOK), QStringLiteral("确定"));
            EXPECT_EQ(dialog.GetDlgItemText(IDCANCEL), QStringLiteral("取消"));
            EXPECT_EQ(edit->toPlainText(), QStringLiteral("~组标签0;~组标签1;~组标签2\n~序列标签0;~序列标签1\n"
                                                          "0;0;0\n0;0;0\n"));
            EXPECT_FALSE(edit->document()->isModified());
        },
        IDOK));
    // The placeholders were shown but must not be stored: without a modification OK leaves the
    // labels empty and the chart without values.
    EXPECT_EQ(chart.GetGroupLabel(0), QString());
    EXPECT_FALSE(chart.HasSampleValues());
}

TEST_F(ChartDataEditTest, EditingOneValueStoresEveryLabelAndValueFromTheText)
{
    ASSERT_TRUE(Run(
        [](CTemplateDialog&, QPlainTextEdit* edit) {
            // The first value of the second series: line 4, column 0.
            edit->setFocus();
            // Block 3 is the fourth line, after the two label lines and the first series. The
            // cursor starts at the beginning of the block, so Delete removes the "0" and the
            // typing leaves "42.5;0;0".
            QTextCursor cursor(edit->document()->findBlockByNumber(3));
            edit->setTextCursor(cursor);
            QTest::keyClick(edit, Qt::Key_Delete);
            QTest::keyClicks(edit, QStringLiteral("42.5"));
            EXPECT_TRUE(edit->document()->isModified());
        },
        IDOK));
    // One edit makes the whole text count, so the placeholders, untouched by the typing, are now
    // stored as real labels.
    EXPECT_EQ(chart.GetGroupLabel(1), QStringLiteral("~组标签1"));
    EXPECT_EQ(chart.GetSeriesLabel(0), QStringLiteral("~序列标签0"));
    EXPECT_EQ(chart.GetSampleValue(1, 0), 42.5);
    EXPECT_EQ(chart.GetSampleValue(0, 0), 0.0);
    EXPECT_TRUE(chart.HasSampleValues());
}

TEST_F(ChartDataEditTest, CancelAfterEditingChangesNothing)
{
    ASSERT_TRUE(Run([](CTemplateDialog&, QPlainTextEdit* edit) { QTest::keyClicks(edit, QStringLiteral("1")); },
                    IDCANCEL));
    EXPECT_EQ(chart.GetGroupLabel(0), QString());
    EXPECT_FALSE(chart.HasSampleValues());
}

TEST_F(ChartDataEditTest, AValuesLineWithFewerFieldsSetsTheRestToZero)
{
    chart.SetGroupLabel(0, QStringLiteral("A"));
    for (int g = 0; g < 3; ++g)
        chart.SetSampleValue(0, g, g + 1);
    ASSERT_TRUE(Run(
        [](CTemplateDialog& dialog, QPlainTextEdit* edit) {
            EXPECT_EQ(edit->toPlainText(), QStringLiteral("A;;\n;\n1;2;3\n0;0;0\n"));
            QTextCursor cursor(edit->document()->findBlockByNumber(2));
            cursor.movePosition(QTextCursor::EndOfBlock);
            edit->setTextCursor(cursor);
            // Two Backspaces turn "1;2;3" into "1;2", which leaves the line one field short.
            QTest::keyClick(edit, Qt::Key_Backspace);
            QTest::keyClick(edit, Qt::Key_Backspace);
            // The dialog is ended by its own OK button here, which is why Run is given 0 and not a
            // button id.
            EXPECT_TRUE(dialog.ClickDlgButton(IDOK));
        },
        0));
    EXPECT_EQ(chart.GetSampleValue(0, 0), 1.0);
    EXPECT_EQ(chart.GetSampleValue(0, 1), 2.0);
    EXPECT_EQ(chart.GetSampleValue(0, 2), 0.0);
}

// The chart data editor over a chart of a designer, reached through the
// chart row's custom action as the module installs it.
class ChartDataDesignTest : public ::testing::Test {
protected:
    // The chart is created and sized before the history is cleared, so an undo count of 1 later
    // means the edit alone. A failed ASSERT_NE in SetUp keeps the test body from running with a
    // null chart.
    void SetUp() override
    {
        KXTest::ResetScriptableServices();
        designer = std::make_unique<CKXDesigner>();
        KXEngine::CreateEngineReport(blank.GetAddressOf());
        designer->LoadDesign(blank.Get());
        header = static_cast<CDSReportSection*>(designer->GetReport()->AddReportHeader());
        header->GetCell(0)->SetRect(RECT{0, 0, 400, 200}, false);
        chart = dynamic_cast<CDSChart*>(header->GetCell(0)->CreateControl(ControlType::Chart, true));
        ASSERT_NE(chart, nullptr);
        chart->SetBoundsRect(RECT{10, 10, 210, 110});
        undo()->Clear();
        designer->put_Dirty(VARIANT_FALSE);
    }
    void TearDown() override { KXTest::ResetScriptableServices(); }

    KXUndoRedo::CUndoManager* undo() const { return designer->GetController()->GetUndoManager(); }
    bool Dirty() const
    {
        VARIANT_BOOL dirty = VARIANT_FALSE;
        designer->get_Dirty(&dirty);
        return dirty != VARIANT_FALSE;
    }
    // Looks the control up again on each call, because undo and redo may put another object in the
    // cell; chart is the one that SetUp created.
    CDSChart* Chart() const { return dynamic_cast<CDSChart*>(header->GetCell(0)->GetControl(0)); }
    // The next chart data editor types text at the start of line and ends with the button.
    void ExpectEditor(int line, const QString& typed, int endWith)
    {
        KXTest::Dialogs().ScriptTemplate(
            kChartDataTemplateId,
            [line, typed, endWith](QDialog& dialog) {
                auto* edit = static_cast<CTemplateDialog&>(dialog).Item<QPlainTextEdit>(kChartDataEditId);
                // The caret goes to the start of the line, so the typed text stands before its
                // first field. Lines count from 0: 0 and 1 are the labels, 2 is the first series.
                edit->setTextCursor(QTextCursor(edit->document()->findBlockByNumber(line)));
                if (!typed.isEmpty())
                    QTest::keyClicks(edit, typed);
                return endWith;
            },
            endWith);
    }

    ComPtr<KXEngine::IEngineReport> blank;
    std::unique_ptr<CKXDesigner> designer;
    CDSReportSection* header = nullptr;
    CDSChart* chart = nullptr;
};

TEST_F(ChartDataDesignTest, OkAfterAnEditIsOneUndoStepAndMarksTheDesignDirty)
{
    const int groups = chart->m_groupCount;
    // The last check reads the label at groups - 1, so there has to be at least one group.
    ASSERT_GT(groups, 0);
    ExpectEditor(2, QStringLiteral("7"), IDOK); // the first value of the first series: "0" becomes "70"
    KXProperty::EditChartDataAction(chart);
    EXPECT_EQ(KXTest::Dialogs().Runs().size(), 1u);
    EXPECT_EQ(Chart()->GetSampleValue(0, 0), 70.0);
    EXPECT_EQ(Chart()->GetGroupLabel(0), QStringLiteral("~组标签0"));
    EXPECT_EQ(Chart()->GetSeriesLabel(1), QStringLiteral("~序列标签1"));
    EXPECT_EQ(undo()->GetCount(), 1);
    EXPECT_TRUE(Dirty());
    // One undo step takes labels and values back to none.
    designer->DoAction(kxdaEditUndo);
    ASSERT_NE(Chart(), nullptr);
    EXPECT_FALSE(Chart()->HasSampleValues());
    EXPECT_EQ(Chart()->GetGroupLabel(0), QString());
    designer->DoAction(kxdaEditRedo);
    EXPECT_EQ(Chart()->GetSampleValue(0, 0), 70.0);
    EXPECT_EQ(Chart()->GetGroupLabel(groups - 1), QStringLiteral("~组标签%1").arg(groups - 1));
}

TEST_F(ChartDataDesignTest, OkWithoutAnEditOrCancelRecordsNothing)
{
    // The first editor ends with OK without typing, the second with Cancel after typing; two runs
    // show that both opened. The undo and dirty checks stand before the static box is created, so
    // its creation cannot affect them.
    ExpectEditor(0, QString(), IDOK);
    ExpectEditor(2, QStringLiteral("5"), IDCANCEL);
    KXProperty::EditChartDataAction(chart);
    KXProperty::EditChartDataAction(chart);
    EXPECT_EQ(KXTest::Dialogs().Runs().size(), 2u);
    EXPECT_FALSE(Chart()->HasSampleValues());
    EXPECT_EQ(Chart()->GetGroupLabel(0), QString());
    EXPECT_EQ(undo()->GetCount(), 0);
    EXPECT_FALSE(Dirty());
    // Another kind of control has no chart data: no editor opens.
    KXProperty::EditChartDataAction(header->GetCell(0)->CreateControl(ControlType::StaticBox, true));
    EXPECT_EQ(KXTest::Dialogs().Runs().size(), 2u);
}

} // namespace
