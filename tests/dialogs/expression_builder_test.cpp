// The expression builder and the data-field picker through the dialog
// service, over a report with fields and parameters: the references the
// picker writes, its refusal of an incomplete choice, and the builder's
// expression and format parts.
#include "dialogs/expression_build_dlg.h"
#include "dialogs/numeric_format_dlg.h"
#include "dialogs/reference_text.h"
#include "dialogs/select_exp_field_dlg.h"
#include "model/detail_grid.h"
#include "model/field.h"
#include "model/recordset.h"
#include "model/report.h"
#include "platform/win/message_beep.h"
#include "model/summary_fun_enum.h"
#include "model/system_var_enum.h"
#include "tests/dialogs/dialog_driver.h"
#include "tests/support/test_environment.h"
#include "workspace/kx_designer.h"

#include "kx/engine/engine.h"

#include <gtest/gtest.h>

#include <memory>

using namespace KXDesign;
using namespace KXPlatform;
using namespace KXTest;

namespace {

// Fixture with a designer over a blank report that has a detail grid, four fields and two
// parameters. Tests queue a script for a dialog's template id and then call PickDataReference or
// BuildExpression, which opens the dialog and runs the script on its controls. The names cover a
// plain word, a space, non-ASCII letters and a closing bracket, the cases that decide how a
// reference is written.
class ExpressionDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetScriptableServices();
        designer = std::make_unique<CKXDesigner>();
        KXEngine::CreateEngineReport(blank.GetAddressOf());
        designer->LoadDesign(blank.Get());
        report = designer->GetReport();
        auto* grid = static_cast<CDSDetailGrid*>(report->InsertDetailGrid());
        // The order counts: the picker lists the fields in this order, and tests choose "Unit
        // Price" as item 1.
        for (const char* name : {"Price", "Unit Price", "数量", "a]b"})
            grid->GetRecordset()->AddField()->SetName(QString::fromUtf8(name));
        for (const char* name : {"P1", "Start Date"})
            report->AddParameter()->SetName(QString::fromUtf8(name));
    }

    // Declared before designer and so destroyed after it, as members go in reverse order.
    ComPtr<KXEngine::IEngineReport> blank;
    std::unique_ptr<CKXDesigner> designer;
    // Not owned: it comes from the designer and is used only while that lives.
    CDSReport* report = nullptr;
};

// The first match wins. Function names are passed with their opening bracket, as in "Sum(", so
// that a longer name with the same start doesn't match.
int IndexStartingWith(CTemplateDialog& d, int id, const QString& prefix)
{
    const QStringList texts = ListTexts(d, id);
    for (int i = 0; i < texts.size(); ++i)
        if (texts[i].startsWith(prefix))
            return i;
    ADD_FAILURE() << "no item " << prefix.toStdString();
    // The test has already failed here; 0 merely lets the script go on and close the dialog.
    return 0;
}

TEST(ReferenceText, NamesAreWrappedAndTheFormatStartsOutsideNamesAndStrings)
{
    // A name stays bare if it starts with a letter or underscore and goes on with letters, digits
    // or underscores; Chinese characters count as letters. Others are put in brackets with each
    // closing bracket doubled, so "a]b" becomes "[a]]b]".
    const struct {
        const char* name;
        const char* written;
    } names[] = {{"Price", "Price"}, {"_x1", "_x1"}, {"数量", "数量"}, {"Unit Price", "[Unit Price]"},
                 {"1st", "[1st]"},   {"a-b", "[a-b]"}, {"a]b", "[a]]b]"}, {"", "[]"}};
    for (const auto& n : names)
        EXPECT_EQ(WrapReferenceName(QString::fromUtf8(n.name)), QString::fromUtf8(n.written)) << n.name;

    // The first colon outside brackets and quotes splits the text, and later ones belong to the
    // format: "[Time:Start]+1:HH:mm" splits after the 1 and gives "HH:mm". A doubled closing
    // bracket does not end a name, so in "[a]]:b]:0" only the second colon splits.
    const struct {
        const char* text;
        const char* expression;
        const char* format;
    } texts[] = {
        {"Price*2", "Price*2", ""},
        {"Price*2:0.00", "Price*2", "0.00"},
        {"[Time:Start]+1:HH:mm", "[Time:Start]+1", "HH:mm"},
        {"[a]]:b]:0", "[a]]:b]", "0"},
        {"\"12:30\"+[x]", "\"12:30\"+[x]", ""},
        {"'a:b':#", "'a:b'", "#"},
        {":0.00", "", "0.00"},
    };
    for (const auto& t : texts) {
        QString expression;
        QString format;
        SplitExpressionText(QString::fromUtf8(t.text), &expression, &format);
        EXPECT_EQ(expression, QString::fromUtf8(t.expression)) << t.text;
        EXPECT_EQ(format, QString::fromUtf8(t.format)) << t.text;
    }
    // An empty format drops the colon, so splitting and joining "Price*2:" would lose it. The
    // builder test for OK without a change checks that such a text still comes back whole.
    EXPECT_EQ(JoinExpressionText(QStringLiteral("a"), QString()), QStringLiteral("a"));
    EXPECT_EQ(JoinExpressionText(QStringLiteral("a"), QStringLiteral("0")), QStringLiteral("a:0"));
}

TEST_F(ExpressionDialogs, PickerWritesEachKindOfReference)
{
    // Read from the enum so that the expected text follows the table; it pairs with item 0 of the
    // picker's list.
    const QString firstSystemVar = QString::fromUtf16(KXProperty::SystemVarEnum().front().englishName);
    // A null entry skips its step in the script, except that a null first for the system variables
    // chooses item 0. The rank may be negative.
    const struct {
        int kind;        // index in the kind list
        const char* first;  // prefix of the item in list 235 (or the text of edit 239)
        const char* second; // field of the summary function
        const char* rank;
        QString result;
    } cases[] = {
        {0, "Price", nullptr, nullptr, QStringLiteral("Price")},
        {0, "Unit Price", nullptr, nullptr, QStringLiteral("[Unit Price]")},
        {0, "数量", nullptr, nullptr, QStringLiteral("数量")},
        {0, "a]b", nullptr, nullptr, QStringLiteral("[a]]b]")},
        {1, "Start Date", nullptr, nullptr, QStringLiteral("[Start Date]")},
        {1, "P1", nullptr, nullptr, QStringLiteral("P1")},
        {2, "StaticBox1", nullptr, nullptr, QStringLiteral("StaticBox1")},
        {2, "1st box", nullptr, nullptr, QStringLiteral("[1st box]")},
        {3, "Count(", nullptr, nullptr, QStringLiteral("Count()")},
        {3, "Sum(", "Unit Price", nullptr, QStringLiteral("Sum([Unit Price])")},
        {3, "MaxN(", "Price", "3", QStringLiteral("MaxN(Price,3)")},
        {3, "MinN(", "数量", "-2", QStringLiteral("MinN(数量,-2)")},
        {4, nullptr, nullptr, nullptr, QStringLiteral("SystemVar(%1)").arg(firstSystemVar)},
    };
    for (const auto& c : cases) {
        Dialogs().ScriptTemplate(kSelectExpFieldDlgId, [&](QDialog& dialog) {
            CTemplateDialog& d = AsTemplate(dialog);
            // The kind has to come first, because it refills list 235 and decides which controls
            // show. The function comes before its field and rank for the same reason.
            ChooseComboItem(d, 234, c.kind);
            if (c.kind == 2) {
                // Text box names are typed, not chosen from a list, and the fixture adds no boxes:
                // the picker only wraps the name it is given.
                TypeInto(d, 239, QString::fromUtf8(c.first));
            } else {
                ChooseComboItem(d, 235, c.first ? IndexStartingWith(d, 235, QString::fromUtf8(c.first)) : 0);
            }
            if (c.second)
                ChooseComboItem(d, 238, IndexStartingWith(d, 238, QString::fromUtf8(c.second)));
            if (c.rank)
                TypeInto(d, 242, QString::fromUtf8(c.rank));
            // The click itself must end the dialog, so the script returns 0 and not an end code of
            // its own.
            Click(d, IDOK);
            return 0;
        });
        QString result;
        EXPECT_TRUE(PickDataReference(report, false, &result)) << c.result.toStdString();
        EXPECT_EQ(result, c.result);
    }
}

TEST_F(ExpressionDialogs, PickerViewsFollowTheKindAndTheFunction)
{
    Dialogs().ScriptTemplate(kSelectExpFieldDlgId, [&](QDialog& dialog) {
        CTemplateDialog& d = AsTemplate(dialog);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("选择数据域"));
        EXPECT_EQ(d.GetDlgItemText(276), QStringLiteral("引用类型:"));
        EXPECT_EQ(ListTexts(d, 234), (QStringList{QStringLiteral("字段"), QStringLiteral("参数"),
                                                  QStringLiteral("文字框"), QStringLiteral("统计函数"),
                                                  QStringLiteral("系统变量")}));
        EXPECT_EQ(d.GetDlgItemText(236), QStringLiteral("字段:"));
        EXPECT_EQ(ListTexts(d, 235), (QStringList{QStringLiteral("Price"), QStringLiteral("Unit Price"),
                                                  QStringLiteral("数量"), QStringLiteral("a]b")}));
        // isVisible is true only while the dialog itself is shown, so these checks have to run
        // inside the script.
        EXPECT_FALSE(d.GetDlgItem(239)->isVisible());
        EXPECT_FALSE(d.GetDlgItem(238)->isVisible());

        ChooseComboItem(d, 234, 1);
        EXPECT_EQ(d.GetDlgItemText(236), QStringLiteral("参数:"));
        EXPECT_EQ(ListTexts(d, 235), (QStringList{QStringLiteral("P1"), QStringLiteral("Start Date")}));

        ChooseComboItem(d, 234, 2);
        EXPECT_EQ(d.GetDlgItemText(236), QStringLiteral("文字框名称"));
        EXPECT_FALSE(d.GetDlgItem(235)->isVisible());
        EXPECT_TRUE(d.GetDlgItem(239)->isVisible());

        ChooseComboItem(d, 234, 3);
        EXPECT_EQ(d.GetDlgItemText(236), QStringLiteral("统计函数:"));
        EXPECT_EQ(d.GetDlgItemText(237), QStringLiteral("统计字段:"));
        EXPECT_EQ(d.GetDlgItemText(240), QStringLiteral("第几名"));
        EXPECT_EQ(ListTexts(d, 235).size(), int(KXProperty::SummaryFunEnum().size()));
        // One entry for each of the fixture's four fields.
        EXPECT_EQ(ListTexts(d, 238).size(), 4);
        ChooseComboItem(d, 235, IndexStartingWith(d, 235, QStringLiteral("Count(")));
        // Count takes no field, so the field list and its label are disabled but not hidden; the
        // rank edit is hidden.
        EXPECT_FALSE(d.IsWindowEnabled(238));
        EXPECT_FALSE(d.IsWindowEnabled(237));
        EXPECT_FALSE(d.GetDlgItem(242)->isVisible());
        ChooseComboItem(d, 235, IndexStartingWith(d, 235, QStringLiteral("MaxN(")));
        EXPECT_TRUE(d.IsWindowEnabled(238));
        // MaxN needs a rank besides its field, which brings up edit 242 and its label.
        EXPECT_TRUE(d.GetDlgItem(242)->isVisible());
        EXPECT_TRUE(d.GetDlgItem(240)->isVisible());
        ChooseComboItem(d, 235, IndexStartingWith(d, 235, QStringLiteral("Sum(")));
        EXPECT_FALSE(d.GetDlgItem(242)->isVisible());

        // Leaves the field list disabled on purpose, so that the return to this view further down
        // can show it being enabled again.
        ChooseComboItem(d, 235, IndexStartingWith(d, 235, QStringLiteral("Count(")));
        EXPECT_FALSE(d.IsWindowEnabled(238));

        ChooseComboItem(d, 234, 4);
        EXPECT_EQ(d.GetDlgItemText(236), QStringLiteral("系统变量:"));
        EXPECT_FALSE(d.GetDlgItem(238)->isVisible());
        // Back to the summary view: no function chosen, the field list open.
        ChooseComboItem(d, 234, 3);
        EXPECT_TRUE(d.IsWindowEnabled(238));
        // CB_ERR means no selection: the Count chosen earlier is not remembered.
        EXPECT_EQ(ComboBox_GetCurSel(d.GetDlgItem(235)), CB_ERR);
        return IDCANCEL;
    });
    // A marker text: Cancel must leave the caller's string alone, not clear it.
    QString result = QStringLiteral("kept");
    EXPECT_FALSE(PickDataReference(report, false, &result));
    EXPECT_EQ(result, QStringLiteral("kept"));
}

TEST_F(ExpressionDialogs, PickerBeepsAtAnIncompleteChoiceAndStaysOpen)
{
    // A null function leaves the second step undone for that kind. "Sum(" is chosen without its
    // field, which is incomplete as well; Count would be complete and is not listed.
    const struct {
        int kind;
        const char* function;
    } cases[] = {{0, nullptr}, {1, nullptr}, {2, nullptr}, {3, nullptr}, {3, "Sum("}, {4, nullptr}};
    for (const auto& c : cases) {
        Dialogs().ScriptTemplate(kSelectExpFieldDlgId, [&](QDialog& dialog) {
            CTemplateDialog& d = AsTemplate(dialog);
            ChooseComboItem(d, 234, c.kind);
            if (c.function)
                ChooseComboItem(d, 235, IndexStartingWith(d, 235, QString::fromUtf8(c.function)));
            // The count runs on from case to case, so only the difference is checked.
            const int beeps = MessageBeepCount();
            Click(d, IDOK);
            EXPECT_EQ(MessageBeepCount(), beeps + 1) << c.kind;
            // The refused OK must leave the dialog running; the script's IDCANCEL then closes it.
            EXPECT_TRUE(d.IsRunning()) << c.kind;
            return IDCANCEL;
        });
        QString result;
        EXPECT_FALSE(PickDataReference(report, false, &result)) << c.kind;
    }
    // Without a detail grid the field list is empty.
    report->DeleteDetailGrid();
    Dialogs().ScriptTemplate(kSelectExpFieldDlgId, [&](QDialog& dialog) {
        // Fields come from the detail grid, so the list is empty but the picker still opens.
        EXPECT_TRUE(ListTexts(AsTemplate(dialog), 235).isEmpty());
        return IDCANCEL;
    });
    EXPECT_FALSE(PickDataReference(report, false, nullptr));
}

// The builder's script queues further scripts for the dialogs its buttons open. Each must be
// queued before the click that opens its dialog, because the click returns only after that inner
// dialog has ended.
TEST_F(ExpressionDialogs, BuilderSplitsItsTextAndInsertsButtonsReferencesAndFormats)
{
    Dialogs().ScriptTemplate(kExpressionBuildDlgId, [&](QDialog& dialog) {
        CTemplateDialog& d = AsTemplate(dialog);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("运算表达式"));
        EXPECT_EQ(d.GetDlgItemText(215), QStringLiteral("插入域..."));
        EXPECT_EQ(d.GetDlgItemText(234), QStringLiteral("日期时间格式串..."));
        // The ":" inside the bracketed name is part of the expression.
        EXPECT_EQ(d.GetDlgItemText(240), QStringLiteral("[Time:Start]*2"));
        EXPECT_EQ(d.GetDlgItemText(241), QStringLiteral("0.0"));
        EXPECT_TRUE(d.IsWindowEnabled(241));
        // "[Time:Start]" has 12 characters and "*2" adds two, so 14 is the end of the text.
        CaretTo(d, 240, 14);
        // In click order these write + ( 1 0 * % ) / - 9, each at the caret, which moves on behind
        // it.
        for (int id : {227, 231, 218, 217, 229, 233, 232, 230, 228, 226})
            Click(d, id);
        EXPECT_EQ(d.GetDlgItemText(240), QStringLiteral("[Time:Start]*2+(10*%)/-9"));

        // Insert field: the picker's reference replaces the selection.
        Dialogs().ScriptTemplate(kSelectExpFieldDlgId, [&](QDialog& picker) {
            // Ids belong to their own dialog: 234 is the kind list here but the date-time button
            // in the builder.
            CTemplateDialog& p = AsTemplate(picker);
            EXPECT_EQ(ListTexts(p, 234).size(), 5);
            ChooseComboItem(p, 235, 1);
            return IDOK;
        });
        // Selects exactly the 12 characters of the bracketed name, so the reference replaces it
        // and the rest stays.
        Edit_SetSel(d.GetDlgItem(240), 0, 12);
        Click(d, 215);
        EXPECT_EQ(d.GetDlgItemText(240), QStringLiteral("[Unit Price]*2+(10*%)/-9"));

        // The number format dialog rewrites the format part.
        Dialogs().ScriptTemplate(kNumericFormatDlgId, [&](QDialog& numeric) {
            CTemplateDialog& n = AsTemplate(numeric);
            // The number dialog has to open with the builder's current format, not with a default.
            EXPECT_EQ(n.GetDlgItemText(228), QStringLiteral("0.0"));
            ClickListItem(n, 229, 3);
            return IDOK;
        });
        Click(d, 216);
        EXPECT_EQ(d.GetDlgItemText(241), QStringLiteral("#,##0.00"));
        // A cancelled date-time dialog changes nothing.
        Dialogs().ScriptTemplate(110, nullptr, IDCANCEL);
        Click(d, 234);
        EXPECT_EQ(d.GetDlgItemText(241), QStringLiteral("#,##0.00"));
        return IDOK;
    });
    QString text = QStringLiteral("[Time:Start]*2:0.0");
    EXPECT_TRUE(BuildExpression(report, false, &text));
    EXPECT_EQ(text, QStringLiteral("[Unit Price]*2+(10*%)/-9:#,##0.00"));
    // Shows that every queued dialog really opened. A button that opened nothing would leave its
    // script behind.
    EXPECT_EQ(Dialogs().PendingScripts(), 0u);
}

TEST_F(ExpressionDialogs, BuilderOkWithoutChangeKeepsTheTextAndCancelGivesNothing)
{
    // A null typed leaves the format alone, while "" clears it. Without a change even the bare
    // colon of "Price*2:" comes back; with the format cleared "Price*2:0.00" loses its colon.
    const struct {
        const char* text;
        const char* expression;
        const char* typed; // typed into the format edit, or null for no change
        const char* result;
    } cases[] = {
        {"Price*2", "Price*2", nullptr, "Price*2"},
        {"Price*2:", "Price*2", nullptr, "Price*2:"},
        {"Price*2:0.00", "Price*2", "", "Price*2"},
        {"Price", "Price", "#", "Price:#"},
    };
    for (const auto& c : cases) {
        Dialogs().ScriptTemplate(kExpressionBuildDlgId, [&](QDialog& dialog) {
            CTemplateDialog& d = AsTemplate(dialog);
            EXPECT_EQ(d.GetDlgItemText(240), QString::fromUtf8(c.expression));
            if (c.typed)
                TypeInto(d, 241, QString::fromUtf8(c.typed));
            return IDOK;
        });
        QString text = QString::fromUtf8(c.text);
        EXPECT_TRUE(BuildExpression(report, false, &text));
        EXPECT_EQ(text, QString::fromUtf8(c.result)) << c.text;
    }
    Dialogs().ScriptTemplate(kExpressionBuildDlgId, [&](QDialog& dialog) {
        // Changes the expression before the cancel, so the unchanged text below proves that the
        // edit was dropped.
        Click(AsTemplate(dialog), 227);
        return IDCANCEL;
    });
    QString text = QStringLiteral("Price");
    EXPECT_FALSE(BuildExpression(report, false, &text));
    EXPECT_EQ(text, QStringLiteral("Price"));
}

TEST_F(ExpressionDialogs, ExpressionOnlyBuilderHasNoFormatPartAndNoSummaries)
{
    Dialogs().ScriptTemplate(kExpressionBuildDlgId, [&](QDialog& dialog) {
        CTemplateDialog& d = AsTemplate(dialog);
        // The format controls are disabled, not removed, when only an expression is asked for.
        for (int id : {248, 241, 216, 234})
            EXPECT_FALSE(d.IsWindowEnabled(id)) << id;
        Dialogs().ScriptTemplate(kSelectExpFieldDlgId, [&](QDialog& picker) {
            CTemplateDialog& p = AsTemplate(picker);
            EXPECT_EQ(ListTexts(p, 234), (QStringList{QStringLiteral("字段"), QStringLiteral("参数"),
                                                      QStringLiteral("文字框"), QStringLiteral("系统变量")}));
            // Without the summary functions the system variables move up from index 4 to 3.
            ChooseComboItem(p, 234, 3);
            // A new view starts without a selection, and OK would be refused, so even the first
            // item has to be chosen.
            ChooseComboItem(p, 235, 0);
            return IDOK;
        });
        // Behind the five letters of "Price", so the plus and then the picked reference are
        // appended in that order.
        CaretTo(d, 240, 5);
        Click(d, 227);
        Click(d, 215);
        return IDOK;
    });
    QString text = QStringLiteral("Price");
    EXPECT_TRUE(BuildExpression(report, true, &text));
    EXPECT_EQ(text, QStringLiteral("Price+SystemVar(%1)")
                        .arg(QString::fromUtf16(KXProperty::SystemVarEnum().front().englishName)));
}

} // namespace
