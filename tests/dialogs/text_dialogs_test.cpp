// The plain text, memo text and multi-object selection dialogs through the
// dialog service: their modified flags, the references the memo text dialog
// writes at the caret, and the order of the chosen names.
#include "dialogs/expression_build_dlg.h"
#include "dialogs/memo_load_dlg.h"
#include "dialogs/obj_multi_sel_dlg.h"
#include "dialogs/select_exp_field_dlg.h"
#include "dialogs/text_load_dlg.h"
#include "model/detail_grid.h"
#include "model/field.h"
#include "model/recordset.h"
#include "model/report.h"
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

// The report in the designer has a detail grid whose recordset holds four fields. The dialogs that
// offer fields take their choices from these.
class TextDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetScriptableServices();
        designer = std::make_unique<CKXDesigner>();
        KXEngine::CreateEngineReport(blank.GetAddressOf());
        designer->LoadDesign(blank.Get());
        report = designer->GetReport();
        auto* grid = static_cast<CDSDetailGrid*>(report->InsertDetailGrid());
        // The order matters: tests pick a field by its index, where 1 is Amount, and expect the
        // lists in this order. "Unit Price" covers a name with a blank in it.
        for (const char* name : {"Price", "Amount", "Unit Price", "Qty"}) {
            CDSField* field = grid->GetRecordset()->AddField();
            field->SetName(QString::fromUtf8(name));
            // Plain pointers that serve as the candidates of the multi-object selection; the
            // vector owns none of them.
            fields.push_back(field);
        }
    }

    // Runs the memo dialog on text with the caret keyed to position; the
    // script then works on the dialog.
    QString RunMemo(const QString& text, int caret, const std::function<void(CTemplateDialog&)>& work, bool* changed)
    {
        // The script runs while EditMemoText is on the stack, so capturing the arguments by
        // reference is fine. It ends with OK in every case; a test of Cancel has to register its
        // own script.
        Dialogs().ScriptTemplate(kMemoLoadDlgId, [&](QDialog& dialog) {
            CTemplateDialog& d = AsTemplate(dialog);
            CaretTo(d, 214, caret);
            work(d);
            return IDOK;
        });
        return EditMemoText(report, text, changed);
    }

    ComPtr<KXEngine::IEngineReport> blank;
    std::unique_ptr<CKXDesigner> designer;
    CDSReport* report = nullptr;
    std::vector<CDSObject*> fields;
};

TEST_F(TextDialogs, PlainTextReportsAChangeOnlyAfterAnEditAndOk)
{
    const QString text = QStringLiteral("第一行\n第二行");
    // A null typed leaves the text alone, while "" deletes all of it. Both return an empty string,
    // so the changed flag is the only thing that tells a cleared text from an untouched one.
    const struct {
        const char* typed; // null: nothing typed
        int end;
        bool changed;
        const char* result;
    } cases[] = {
        {nullptr, IDOK, false, ""},
        {"Total\nSum", IDOK, true, "Total\nSum"},
        {"", IDOK, true, ""},
        {"Total", IDCANCEL, false, ""},
    };
    for (const auto& c : cases) {
        Dialogs().ScriptTemplate(kTextLoadDlgId, [&](QDialog& dialog) {
            CTemplateDialog& d = AsTemplate(dialog);
            EXPECT_EQ(d.windowTitle(), QStringLiteral("编辑文本"));
            EXPECT_EQ(d.GetDlgItemText(IDOK), QStringLiteral("确定"));
            EXPECT_EQ(d.GetDlgItemText(214), text);
            if (c.typed) {
                QWidget* edit = d.GetDlgItem(214);
                QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClick(edit, Qt::Key_Delete);
                // A line break is typed as the Return key. The "started" property is still unset
                // for the first line and set from then on, so "Total\nSum" becomes Total, Return,
                // Sum, and a single line gets no Return.
                for (const QString& line : QString::fromUtf8(c.typed).split(u'\n')) {
                    if (line.data() != QString::fromUtf8(c.typed).data() && edit->property("started").toBool())
                        QTest::keyClick(edit, Qt::Key_Return);
                    edit->setProperty("started", true);
                    TypeText(edit, line);
                }
            }
            // The click on OK or Cancel ends the dialog, so the script itself returns 0 and not an
            // end code.
            Click(d, c.end);
            return 0;
        });
        // Starts as the opposite of the expected value, so the check fails if EditPlainText does
        // not write the flag.
        bool changed = !c.changed;
        EXPECT_EQ(EditPlainText(text, &changed), QString::fromUtf8(c.result)) << c.typed;
        EXPECT_EQ(changed, c.changed) << c.typed;
    }
}

TEST(MemoReferences, TheCaretIsInsideAReferenceOnlyBetweenItsMarks)
{
    const QString text = QStringLiteral("A[#Price#] and [#Qty*2#]!");
    //                                   0123456789012345678901234
    const struct {
        // s and e are the two ends of the selection, equal for a bare caret. start is the index of
        // "[#" and end that of "#]". A position counts as inside when it is greater than start and
        // at most end: for Price, with marks at 1 and 8, that is 2 to 8, while 1 and 9 are
        // outside.
        int s, e;
        bool inside;
        int start, end;
    } cases[] = {
        {0, 0, false, 0, 0},   {1, 1, false, 0, 0},  {2, 2, true, 1, 8},  {3, 3, true, 1, 8},
        {5, 7, true, 1, 8},    {8, 8, true, 1, 8},   {9, 9, false, 0, 0}, {10, 10, false, 0, 0},
        {12, 12, false, 0, 0}, {17, 17, true, 15, 22}, {23, 23, false, 0, 0}, {25, 25, false, 0, 0},
        {-4, -1, false, 0, 0},
    };
    for (const auto& c : cases) {
        int start = -1;
        int end = -1;
        EXPECT_EQ(FindReferenceAtCaret(text, c.s, c.e, &start, &end), c.inside) << c.s << ".." << c.e;
        if (c.inside) {
            EXPECT_EQ(start, c.start) << c.s;
            EXPECT_EQ(end, c.end) << c.s;
            // Skips the two characters of the opening mark: for start 1 and end 8 this is mid(3,
            // 5), "Price".
            EXPECT_EQ(text.mid(start + 2, end - start - 2), c.s < 12 ? QStringLiteral("Price") : QStringLiteral("Qty*2"));
        }
    }
    // An unclosed reference and one whose close comes after the next opening.
    EXPECT_FALSE(FindReferenceAtCaret(QStringLiteral("[#Price"), 4, 4, nullptr, nullptr));
    // From the caret at 3, the next "[#" is at 4 and the first "#]" at 7. The opening comes first,
    // so the reference at 0 counts as unclosed.
    EXPECT_FALSE(FindReferenceAtCaret(QStringLiteral("[#a [#b#]"), 3, 3, nullptr, nullptr));
    // The marks do not overlap: "[#]" is no reference, "[##]" an empty one.
    EXPECT_FALSE(FindReferenceAtCaret(QStringLiteral("[#]"), 1, 1, nullptr, nullptr));
    int start = -1;
    int end = -1;
    // The marks sit at 0 and 2, so a caret at 2, between them, is inside although there is no
    // expression.
    EXPECT_TRUE(FindReferenceAtCaret(QStringLiteral("[##]"), 2, 2, &start, &end));
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 2);
}

TEST_F(TextDialogs, MemoInsertFieldWritesTheReferenceByWhereTheCaretIs)
{
    const QString text = QStringLiteral("Sum [#Price#] and [#Qty#] end");
    //                                   0123456789012345678901234567
    const struct {
        int caret;
        const char* result;
    } cases[] = {
        {8, "Sum [#PrAmountice#] and [#Qty#] end"},          // inside: the name alone
        {15, "Sum [#Price#] a[#Amount#]nd [#Qty#] end"},     // between two references
        {0, "[#Amount#]Sum [#Price#] and [#Qty#] end"},      // before every reference
        {29, "Sum [#Price#] and [#Qty#] end[#Amount#]"},     // after the last one
    };
    for (const auto& c : cases) {
        bool changed = false;
        const QString result = RunMemo(
            text, c.caret,
            [](CTemplateDialog& d) {
                EXPECT_EQ(d.windowTitle(), QStringLiteral("综合文字框文本"));
                EXPECT_EQ(d.GetDlgItemText(216), QStringLiteral("表达式..."));
                // The picker opens inside the click on 215, so its script is registered first,
                // within the memo dialog's own script.
                Dialogs().ScriptTemplate(kSelectExpFieldDlgId, [](QDialog& picker) {
                    CTemplateDialog& p = AsTemplate(picker);
                    // The memo dialog's picker offers the summary functions.
                    EXPECT_EQ(ListTexts(p, 234).size(), 5);
                    // Index 1 is Amount, the second field added in SetUp.
                    ChooseComboItem(p, 235, 1);
                    return IDOK;
                });
                Click(d, 215);
            },
            &changed);
        EXPECT_TRUE(changed) << c.caret;
        EXPECT_EQ(result, QString::fromUtf8(c.result)) << c.caret;
    }
    // A cancelled picker leaves the text and the modified mark alone.
    bool changed = true;
    // The caret at 3 is outside a reference. The flag starts as true, so the dialog must write
    // false to pass.
    RunMemo(text, 3,
            [](CTemplateDialog& d) {
                Dialogs().ScriptTemplate(kSelectExpFieldDlgId, nullptr, IDCANCEL);
                Click(d, 215);
                EXPECT_EQ(d.GetDlgItemText(214), QStringLiteral("Sum [#Price#] and [#Qty#] end"));
            },
            &changed);
    EXPECT_FALSE(changed);
}

TEST_F(TextDialogs, MemoExpressionRewritesTheWholeReferenceAtTheCaret)
{
    const QString text = QStringLiteral("Sum [#Price#] and [#Qty#] end");
    // With the caret in a reference, the builder opens with its expression and OK replaces the
    // whole reference. At 14, between the two, it opens empty and the result is inserted as a new
    // reference.
    const struct {
        int caret;
        const char* opened; // the builder's expression on opening
        const char* result;
    } cases[] = {
        {8, "Price", "Sum [#Price*2#] and [#Qty#] end"},
        {21, "Qty", "Sum [#Price#] and [#Qty*2#] end"},
        {14, "", "Sum [#Price#] [#*2#]and [#Qty#] end"},
    };
    for (const auto& c : cases) {
        bool changed = false;
        const QString result = RunMemo(
            text, c.caret,
            [&](CTemplateDialog& d) {
                Dialogs().ScriptTemplate(kExpressionBuildDlgId, [&](QDialog& builder) {
                    CTemplateDialog& b = AsTemplate(builder);
                    EXPECT_EQ(b.GetDlgItemText(240), QString::fromUtf8(c.opened));
                    // The format part is there for memo texts.
                    EXPECT_TRUE(b.IsWindowEnabled(241));
                    // The caret goes behind the expression, so what the two clicks insert is added
                    // at the end: Price becomes Price*2, and an empty expression just *2.
                    CaretTo(b, 240, int(QString::fromUtf8(c.opened).size()));
                    Click(b, 229);
                    Click(b, 219);
                    return IDOK;
                });
                Click(d, 216);
            },
            &changed);
        EXPECT_TRUE(changed);
        EXPECT_EQ(result, QString::fromUtf8(c.result)) << c.caret;
    }
    // With a format, the reference keeps it after ":".
    bool changed = false;
    // The text between the marks is split at the colon: Price goes to the expression box and 0.00
    // to the format box. The new format itself begins with '#', yet the reference is put together
    // correctly, as it ends at "#]".
    const QString result = RunMemo(
        QStringLiteral("[#Price:0.00#]"), 4,
        [](CTemplateDialog& d) {
            Dialogs().ScriptTemplate(kExpressionBuildDlgId, [](QDialog& builder) {
                CTemplateDialog& b = AsTemplate(builder);
                EXPECT_EQ(b.GetDlgItemText(240), QStringLiteral("Price"));
                EXPECT_EQ(b.GetDlgItemText(241), QStringLiteral("0.00"));
                TypeInto(b, 241, QStringLiteral("#,##0"));
                return IDOK;
            });
            Click(d, 216);
        },
        &changed);
    EXPECT_EQ(result, QStringLiteral("[#Price:#,##0#]"));
    EXPECT_TRUE(changed);
}

TEST_F(TextDialogs, MemoOkWithoutAnEditAndCancelGiveNoChange)
{
    bool changed = true;
    // Moving the caret is no edit, so OK gives an empty string and no change. Callers must look at
    // the flag before they use the text.
    EXPECT_EQ(RunMemo(QStringLiteral("[#Price#]"), 3, [](CTemplateDialog&) {}, &changed), QString());
    EXPECT_FALSE(changed);
    // Here the text really is edited; Cancel discards it and gives the same result as no edit.
    Dialogs().ScriptTemplate(kMemoLoadDlgId, [](QDialog& dialog) {
        TypeInto(AsTemplate(dialog), 214, QStringLiteral("new"));
        return IDCANCEL;
    });
    EXPECT_EQ(EditMemoText(report, QStringLiteral("[#Price#]"), &changed), QString());
    EXPECT_FALSE(changed);
}

TEST_F(TextDialogs, MultiSelectionFillsBothListsAndOrdersTheChosenNames)
{
    // An empty list: every candidate is available; OK without a change is no change.
    Dialogs().ScriptTemplate(kObjMultiSelDlgId, [](QDialog& dialog) {
        CTemplateDialog& d = AsTemplate(dialog);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("选择对象"));
        EXPECT_EQ(d.GetDlgItemText(260), QStringLiteral("待选对象"));
        EXPECT_EQ(d.GetDlgItemText(205), QStringLiteral("上移"));
        // List 209 holds the available names and list 250 the chosen ones.
        EXPECT_EQ(ListTexts(d, 209), (QStringList{QStringLiteral("Price"), QStringLiteral("Amount"),
                                                  QStringLiteral("Unit Price"), QStringLiteral("Qty")}));
        EXPECT_TRUE(ListTexts(d, 250).isEmpty());
        Click(d, 210); // nothing selected: nothing moves
        return IDOK;
    });
    QString list;
    EXPECT_FALSE(SelectMultipleObjects(fields, &list));
    EXPECT_EQ(list, QString());

    // Names of the list are chosen, in their order, also one no candidate has.
    Dialogs().ScriptTemplate(kObjMultiSelDlgId, [](QDialog& dialog) {
        CTemplateDialog& d = AsTemplate(dialog);
        // The available names keep the order of the candidates, while the chosen ones follow the
        // order of the string.
        EXPECT_EQ(ListTexts(d, 209), (QStringList{QStringLiteral("Amount"), QStringLiteral("Unit Price")}));
        EXPECT_EQ(ListTexts(d, 250),
                  (QStringList{QStringLiteral("Qty"), QStringLiteral("Gone"), QStringLiteral("Price")}));
        // Button 210 and a double click both move a name to the end of the chosen list: first Unit
        // Price from row 1, then Amount, which is left alone in row 0.
        ClickListItem(d, 209, 1);
        Click(d, 210);
        DoubleClickListItem(d, 209, 0);
        EXPECT_TRUE(ListTexts(d, 209).isEmpty());
        EXPECT_EQ(ListTexts(d, 250), (QStringList{QStringLiteral("Qty"), QStringLiteral("Gone"), QStringLiteral("Price"),
                                                  QStringLiteral("Unit Price"), QStringLiteral("Amount")}));
        // Button 249 and a double click in the chosen list move a name back. It is added at the
        // end of the available names, so Qty comes after Gone and does not return to its first
        // place.
        ClickListItem(d, 250, 1);
        Click(d, 249);
        EXPECT_EQ(ListTexts(d, 209), QStringList{QStringLiteral("Gone")});
        DoubleClickListItem(d, 250, 0);
        EXPECT_EQ(ListTexts(d, 209), (QStringList{QStringLiteral("Gone"), QStringLiteral("Qty")}));
        // Price, Unit Price, Amount: Amount up twice, then Price down once.
        ClickListItem(d, 250, 2);
        Click(d, 205);
        Click(d, 205);
        // The selection stays with the name that moves. After two Ups the order is Amount, Price,
        // Unit Price with row 0 selected; Down then takes Amount to row 1, which gives the final
        // Price, Amount, Unit Price.
        EXPECT_EQ(ListBox_GetCurSel(d.GetDlgItem(250)), 0);
        Click(d, 206);
        EXPECT_EQ(ListBox_GetCurSel(d.GetDlgItem(250)), 1);
        return IDOK;
    });
    // The string is both input and output, with the names separated by semicolons. Gone is missing
    // from the result because the script moved it back.
    list = QStringLiteral("Qty;Gone;Price");
    EXPECT_TRUE(SelectMultipleObjects(fields, &list));
    EXPECT_EQ(list, QStringLiteral("Price;Amount;Unit Price"));
}

TEST_F(TextDialogs, MultiSelectionUpOnTheFirstAndDownOnTheLastChangeNothing)
{
    // Row 0 with Up (205) and row 2 of three with Down (206) are the two ends where a move has
    // nowhere to go. OK then reports no change, since the order is the same as on opening.
    const struct {
        int row;
        int button;
    } cases[] = {{0, 205}, {2, 206}};
    for (const auto& c : cases) {
        Dialogs().ScriptTemplate(kObjMultiSelDlgId, [&](QDialog& dialog) {
            CTemplateDialog& d = AsTemplate(dialog);
            ClickListItem(d, 250, c.row);
            Click(d, c.button);
            EXPECT_EQ(ListTexts(d, 250),
                      (QStringList{QStringLiteral("Qty"), QStringLiteral("Amount"), QStringLiteral("Price")}));
            EXPECT_EQ(ListBox_GetCurSel(d.GetDlgItem(250)), c.row);
            return IDOK;
        });
        QString list = QStringLiteral("Qty;Amount;Price");
        EXPECT_FALSE(SelectMultipleObjects(fields, &list)) << c.button;
        EXPECT_EQ(list, QStringLiteral("Qty;Amount;Price"));
    }
    // A change cancelled is no change either.
    Dialogs().ScriptTemplate(kObjMultiSelDlgId, [](QDialog& dialog) {
        CTemplateDialog& d = AsTemplate(dialog);
        // Amount really moves up to row 0 here, so the unchanged string below is due to the Cancel
        // and not to a click without effect.
        ClickListItem(d, 250, 1);
        Click(d, 205);
        return IDCANCEL;
    });
    QString list = QStringLiteral("Qty;Amount;Price");
    EXPECT_FALSE(SelectMultipleObjects(fields, &list));
    EXPECT_EQ(list, QStringLiteral("Qty;Amount;Price"));
}

} // namespace
