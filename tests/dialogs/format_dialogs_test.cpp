// The number, date-time and boolean format dialogs through the dialog
// service: their lists, option boxes and samples against the format engines,
// and what their runners give back on OK and Cancel.
#include "dialogs/boolean_format_dlg.h"
#include "dialogs/date_time_format_dlg.h"
#include "dialogs/numeric_format_dlg.h"
#include "tests/dialogs/dialog_driver.h"
#include "tests/support/test_environment.h"
#include "toolkit/boolean_format.h"
#include "toolkit/date_time_format.h"
#include "toolkit/module_state.h"
#include "toolkit/number_format.h"

#include <gtest/gtest.h>

using namespace KXDesign;
using namespace KXPlatform;
using namespace KXTest;

namespace {

// Fixed separators, so that the samples show them; the previous ones back afterwards.
class FormatDialogs : public ::testing::Test {
protected:
    // The separators live in the shared CModuleState instance, so they are saved before being
    // replaced. The new set starts as a copy of the saved one, which keeps the fields that are not
    // assigned here.
    void SetUp() override
    {
        ResetScriptableServices();
        m_saved = KXReuse::CModuleState::Instance().Separators();
        KXReuse::LocaleSeparators s = m_saved;
        s.decimal = QStringLiteral(".");
        s.thousands = QStringLiteral(",");
        s.currency = QStringLiteral("¥");
        KXReuse::CModuleState::Instance().SetSeparators(s);
    }
    // Without this, the fixed separators would stay in the shared instance for whatever test runs
    // next in the same process.
    void TearDown() override { KXReuse::CModuleState::Instance().SetSeparators(m_saved); }

private:
    KXReuse::LocaleSeparators m_saved;
};

// Gives the expected samples by running the number engine directly over the dialog's own sample
// values, in their order. The tests thus check that the dialog agrees with the engine, whatever
// the values are.
QStringList EngineSamples(const QString& pattern)
{
    KXReuse::CNumberFormat format;
    format.Parse(pattern);
    QStringList samples;
    for (double v : CNumericFormatDlg::kSampleValues)
        samples.append(format.Format(v));
    return samples;
}

// The controls are read in the order of kSampleValues, which is not the order of their ids: 234
// shows the positive sample, 235 the negative one and 233 zero.
QStringList ShownSamples(CTemplateDialog& d)
{
    return {d.GetDlgItemText(234), d.GetDlgItemText(235), d.GetDlgItemText(233)};
}

// Parses a pattern and has the engine write it out again. After a list pick or an option click the
// dialog shows this rebuilt text, so the expected pattern has to take the same way instead of
// being compared as written.
QString PatternText(const QString& pattern)
{
    KXReuse::CNumberFormat format;
    format.Parse(pattern);
    QString text;
    format.BuildFormatText(&text);
    return text;
}

TEST_F(FormatDialogs, NumericDialogShowsItsTextsListsAndEngineSamples)
{
    // The script is only registered here. It runs while EditNumericFormat below has the dialog
    // open, and the IDOK it returns closes the dialog as accepted.
    Dialogs().ScriptTemplate(kNumericFormatDlgId, [](QDialog& dialog) {
        CTemplateDialog& d = AsTemplate(dialog);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("数字格式 "));
        EXPECT_EQ(d.GetDlgItemText(256), QStringLiteral("类型："));
        EXPECT_EQ(d.GetDlgItemText(243), QStringLiteral("科学计数法"));
        EXPECT_EQ(d.GetDlgItemText(253), QStringLiteral("示例"));
        EXPECT_EQ(ListTexts(d, 204), (QStringList{QStringLiteral("数字"), QStringLiteral("金额"),
                                                  QStringLiteral("百分比"), QStringLiteral("页码")}));
        EXPECT_EQ(ListBox_GetCurSel(d.GetDlgItem(204)), 0);
        EXPECT_EQ(ListTexts(d, 229).value(3), QStringLiteral("#,##0.00"));
        EXPECT_EQ(ListTexts(d, 229).size(), 9);
        // The text it opened on and its samples.
        EXPECT_EQ(d.GetDlgItemText(228), QStringLiteral("0.00"));
        EXPECT_EQ(ShownSamples(d), EngineSamples(QStringLiteral("0.00")));
        // Both follow from the opening pattern "0.00": two decimals in the edit, and box 240
        // checked because they are written as "0". The option test below shows that clearing this
        // box turns them into "#".
        EXPECT_EQ(d.GetDlgItemText(246), QStringLiteral("2"));
        EXPECT_EQ(d.IsDlgButtonChecked(240), BST_CHECKED);

        // "#,##0.00" from the list: grouping and two decimals, as the engine formats them.
        ClickListItem(d, 229, 3);
        EXPECT_EQ(d.GetDlgItemText(228), PatternText(QStringLiteral("#,##0.00")));
        EXPECT_EQ(ShownSamples(d), EngineSamples(QStringLiteral("#,##0.00")));
        // A literal text beside the engine comparison: if the dialog and the engine both ignored
        // the fixture's separators, the line above would still pass.
        EXPECT_EQ(d.GetDlgItemText(234), QStringLiteral("1,234.88"));
        EXPECT_EQ(d.IsDlgButtonChecked(230), BST_CHECKED);

        // The other types' patterns.
        ClickListItem(d, 204, 3);
        // Picking a type in list 204 refills list 229, so row numbers used for 229 afterwards
        // count within the new type's patterns.
        EXPECT_EQ(ListTexts(d, 229), (QStringList{QStringLiteral("0"), QStringLiteral("第0页"), QStringLiteral("共0页"),
                                                  QStringLiteral("Page 0"), QStringLiteral("Of 0")}));
        ClickListItem(d, 204, 2);
        EXPECT_EQ(ListTexts(d, 229),
                  (QStringList{QStringLiteral("0%"), QStringLiteral("0.00%"), QStringLiteral("0.##%")}));
        ClickListItem(d, 229, 1);
        EXPECT_EQ(ShownSamples(d), EngineSamples(QStringLiteral("0.00%")));

        // A typed text is compiled as it stands, and the edit keeps it.
        TypeInto(d, 228, QStringLiteral("0.0;(0.0);-"));
        EXPECT_EQ(d.GetDlgItemText(228), QStringLiteral("0.0;(0.0);-"));
        EXPECT_EQ(ShownSamples(d), EngineSamples(QStringLiteral("0.0;(0.0);-")));
        // The decimals are those of the typed pattern "0.0;(0.0);-", one place, so the option
        // controls follow typed text as well as list picks.
        EXPECT_EQ(d.GetDlgItemText(246), QStringLiteral("1"));
        return IDOK;
    });
    bool changed = false;
    // The edit kept the typed text, but the runner returns the form rebuilt by the engine.
    EXPECT_EQ(EditNumericFormat(QStringLiteral("0.00"), &changed), PatternText(QStringLiteral("0.0;(0.0);-")));
    EXPECT_TRUE(changed);
    // Shows that the script was consumed. Had the dialog not opened, the expectations inside the
    // script would never have run.
    EXPECT_EQ(Dialogs().PendingScripts(), 0u);
}

TEST_F(FormatDialogs, NumericOptionBoxesEditTheWorkingFormat)
{
    Dialogs().ScriptTemplate(kNumericFormatDlgId, [](QDialog& dialog) {
        CTemplateDialog& d = AsTemplate(dialog);
        ClickListItem(d, 229, 1); // 0.00
        // Each click edits the state; its text and samples follow. The plus
        // sign under parentheses is kept but has no pattern of its own.
        const struct {
            // The steps build on each other and can't be reordered. For example, 231 sets
            // parentheses, 232 then adds a plus sign that the text can't show, and when 231 is
            // clicked again the hidden plus appears as "+#,##0.00". Box 242 adds the zero section
            // ";;#" and takes it away again.
            int box;
            const char* pattern;
            bool samplesOfText;
        } steps[] = {
            {230, "#,##0.00", true},    {231, "(#,##0.00)", true},  {232, "(#,##0.00)", false},
            {243, "e(#,##0.00)", false}, {243, "(#,##0.00)", false}, {231, "+#,##0.00", true},
            {232, "#,##0.00", true},    {240, "#,##0.##", true},    {242, "#,##0.##;;#", true},
            {242, "#,##0.##", true},    {240, "#,##0.00", true},
        };
        for (const auto& step : steps) {
            Click(d, step.box);
            EXPECT_EQ(d.GetDlgItemText(228), PatternText(QString::fromUtf8(step.pattern))) << step.box;
            // Where the state holds more than its text can say, parsing the shown text would not
            // give the state's samples. Those steps check the text alone.
            if (step.samplesOfText) {
                EXPECT_EQ(ShownSamples(d), EngineSamples(d.GetDlgItemText(228))) << step.box;
            }
        }
        // The last step brought the state back to "#,##0.00", so the negative sample has its
        // grouping and a plain minus sign again.
        EXPECT_EQ(d.GetDlgItemText(235), QStringLiteral("-1,234.88"));
        // The zero section "#" hides 0.
        Click(d, 242);
        // Control 233 shows the sample for zero, and "#" prints no digit for it. The next click
        // removes the section so that the following steps start from "#,##0.00".
        EXPECT_EQ(d.GetDlgItemText(233), QString());
        Click(d, 242);

        // Chinese capital money: the decimal and sign options are disabled, and back.
        Click(d, 236);
        // Switching on box 236 replaces the whole pattern with "$$", so grouping, sign and
        // decimals have no place in the text until it is switched off.
        EXPECT_EQ(d.GetDlgItemText(228), QStringLiteral("$$"));
        EXPECT_EQ(ShownSamples(d), EngineSamples(QStringLiteral("$$")));
        for (int id : {246, 241, 240, 230, 231, 232, 242})
            EXPECT_FALSE(d.IsWindowEnabled(id)) << id;
        EXPECT_TRUE(d.IsWindowEnabled(243));
        Click(d, 236);
        for (int id : {246, 241, 240, 230, 231, 232, 242})
            EXPECT_TRUE(d.IsWindowEnabled(id)) << id;
        // The options set before box 236 was clicked have survived: the second click brings the
        // earlier pattern back, not a default one.
        EXPECT_EQ(d.GetDlgItemText(228), PatternText(QStringLiteral("#,##0.00")));

        // Decimals: 150 stores 100, -3 stores 0; the minimum follows down
        // (to 1 on the way through "1").
        TypeInto(d, 246, QStringLiteral("150"));
        // 100 places in all: one "0" for the minimum of 1 and 99 "#" for the rest. The minimum was
        // 2 before; typing the first digit lowered it to 1, and the later digits did not raise it
        // again.
        EXPECT_EQ(d.GetDlgItemText(228), PatternText(QStringLiteral("#,##0.0") + QString(99, u'#')));
        TypeInto(d, 246, QStringLiteral("-3"));
        EXPECT_EQ(d.GetDlgItemText(228), PatternText(QStringLiteral("#,##0")));
        TypeInto(d, 246, QStringLiteral("3"));
        // Raising the decimals to 3 leaves the minimum at the 0 it reached under "-3", so all
        // three places are "#".
        EXPECT_EQ(d.GetDlgItemText(228), PatternText(QStringLiteral("#,##0.###")));
        EXPECT_EQ(ShownSamples(d), EngineSamples(QStringLiteral("#,##0.###")));
        return IDOK;
    });
    bool changed = false;
    EXPECT_EQ(EditNumericFormat(QString(), &changed), PatternText(QStringLiteral("#,##0.###")));
    EXPECT_TRUE(changed);
}

TEST_F(FormatDialogs, NumericGeneralFormatGivesAnEmptyTextAndCancelNoChange)
{
    Dialogs().ScriptTemplate(kNumericFormatDlgId, [](QDialog& dialog) {
        CTemplateDialog& d = AsTemplate(dialog);
        EXPECT_EQ(d.GetDlgItemText(228), QString());
        EXPECT_EQ(ShownSamples(d), EngineSamples(QString()));
        return IDOK;
    });
    bool changed = false;
    // Accepting the general format gives an empty text with changed set to true. The cancelled run
    // below gives an empty text too, so a caller must look at the flag, not at the text, to tell
    // them apart.
    EXPECT_EQ(EditNumericFormat(QString(), &changed), QString());
    EXPECT_TRUE(changed);

    Dialogs().ScriptTemplate(kNumericFormatDlgId, [](QDialog& dialog) {
        CTemplateDialog& d = AsTemplate(dialog);
        ClickListItem(d, 229, 2);
        Click(d, IDCANCEL);
        // The click on Cancel has already ended the dialog. The recorded result checked below is
        // IDCANCEL, not this 0.
        return 0;
    });
    // The text is empty on Cancel, not the pattern passed in; a caller that stored it without
    // checking the flag would lose its format.
    EXPECT_EQ(EditNumericFormat(QStringLiteral("0.00"), &changed), QString());
    EXPECT_FALSE(changed);
    ASSERT_EQ(Dialogs().Runs().size(), 2u);
    EXPECT_EQ(Dialogs().Runs().back().result, IDCANCEL);
}

// The sample of the current time: what the engine gives for the same pattern
// just before or just after the dialog read the clock.
void ExpectTimeSample(CTemplateDialog& d, const QString& pattern, const QString& before)
{
    // The second reading of the clock is taken here, after the dialog has made its sample. If the
    // minute turns in between, the sample equals one of the two readings, so the test doesn't
    // depend on when it runs.
    KXReuse::CDateTimeFormat format;
    format.SetPattern(pattern);
    QString after;
    format.FormatValue(&after, CurrentOleDate());
    const QString shown = d.GetDlgItemText(236);
    EXPECT_TRUE(shown == before || shown == after) << qPrintable(shown) << " / " << qPrintable(after);
    // Without this, a dialog showing nothing would pass if the engine gave nothing either.
    EXPECT_FALSE(shown.isEmpty());
}

// Must be called directly before the action that makes the dialog refresh its sample, since it
// marks the start of the time span that ExpectTimeSample accepts.
QString TimeSampleNow(const QString& pattern)
{
    KXReuse::CDateTimeFormat format;
    format.SetPattern(pattern);
    QString text;
    format.FormatValue(&text, CurrentOleDate());
    return text;
}

TEST_F(FormatDialogs, DateTimeDialogListsPatternsAndSamplesTheCurrentTime)
{
    Dialogs().ScriptTemplate(kDateTimeFormatDlgId, [](QDialog& dialog) {
        CTemplateDialog& d = AsTemplate(dialog);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("日期时间格式"));
        // English type words in the Chinese interface too.
        EXPECT_EQ(ListTexts(d, 204),
                  (QStringList{QStringLiteral("Date"), QStringLiteral("Time"), QStringLiteral("DateTime")}));
        const QStringList dates = ListTexts(d, 229);
        EXPECT_EQ(dates.size(), 14);
        EXPECT_EQ(dates.front(), QStringLiteral("%d"));
        EXPECT_EQ(dates.value(11), QStringLiteral("yyyy年MM月dd日"));
        EXPECT_EQ(dates.value(13), QStringLiteral("yyyy年MM月dd日, dddd"));
        // Filling the lists on opening must not replace the pattern the dialog was given.
        EXPECT_EQ(d.GetDlgItemText(228), QStringLiteral("yy/MM/dd"));

        ClickListItem(d, 204, 1);
        EXPECT_EQ(ListTexts(d, 229).size(), 7);
        ClickListItem(d, 204, 2);
        const QStringList both = ListTexts(d, 229);
        EXPECT_EQ(both.size(), 16);
        EXPECT_EQ(both.value(15), QStringLiteral("yyyy年MM月dd日 dddd HH:mm:ss"));

        QString before = TimeSampleNow(QStringLiteral("yyyy/MM/dd HH:mm"));
        ClickListItem(d, 229, 9); // yy/MM/dd HH:mm
        EXPECT_EQ(d.GetDlgItemText(228), QStringLiteral("yy/MM/dd HH:mm"));
        // The first click was for the pattern text. The clock is now read with that same pattern,
        // and the row is clicked again so that the sample is made after this reading.
        before = TimeSampleNow(QStringLiteral("yy/MM/dd HH:mm"));
        ClickListItem(d, 229, 9);
        ExpectTimeSample(d, QStringLiteral("yy/MM/dd HH:mm"), before);

        before = TimeSampleNow(QStringLiteral("yyyy年M月"));
        // A pattern that is not in the list, with literal characters between its fields. The
        // runner returns it exactly as typed.
        TypeInto(d, 228, QStringLiteral("yyyy年M月"));
        ExpectTimeSample(d, QStringLiteral("yyyy年M月"), before);
        return IDOK;
    });
    bool changed = false;
    EXPECT_EQ(EditDateTimeFormat(QStringLiteral("yy/MM/dd"), &changed), QStringLiteral("yyyy年M月"));
    EXPECT_TRUE(changed);

    Dialogs().ScriptTemplate(kDateTimeFormatDlgId, [](QDialog& dialog) {
        TypeInto(AsTemplate(dialog), 228, QStringLiteral("HH"));
        return IDCANCEL;
    });
    // The flag is still true from the first run, so this also shows that the runner writes false
    // on Cancel instead of leaving the variable alone.
    EXPECT_EQ(EditDateTimeFormat(QStringLiteral("yy/MM/dd"), &changed), QString());
    EXPECT_FALSE(changed);
}

TEST_F(FormatDialogs, BooleanDialogKeepsThePatternAndTheTwoTextsTogether)
{
    Dialogs().ScriptTemplate(kBooleanFormatDlgId, [](QDialog& dialog) {
        CTemplateDialog& d = AsTemplate(dialog);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("布尔数据格式"));
        EXPECT_EQ(d.GetDlgItemText(252), QStringLiteral("假值显示文字:"));
        EXPECT_EQ(ListTexts(d, 229), (QStringList{QStringLiteral("True:False"), QStringLiteral("是:否"),
                                                  QStringLiteral("真:假"), QStringLiteral("1:0"),
                                                  QStringLiteral("T:F"), QStringLiteral("Y:N")}));
        // "有:无" is not among the listed patterns, yet it is kept and split into the edits for the
        // true text (208) and the false text (209).
        EXPECT_EQ(d.GetDlgItemText(228), QStringLiteral("有:无"));
        EXPECT_EQ(d.GetDlgItemText(208), QStringLiteral("有"));
        EXPECT_EQ(d.GetDlgItemText(209), QStringLiteral("无"));

        ClickListItem(d, 229, 5);
        EXPECT_EQ(d.GetDlgItemText(228), QStringLiteral("Y:N"));
        EXPECT_EQ(d.GetDlgItemText(208), QStringLiteral("Y"));
        EXPECT_EQ(d.GetDlgItemText(209), QStringLiteral("N"));
        // Controls 210 and 237 are the samples for true and false; they change together with the
        // edits.
        EXPECT_EQ(d.GetDlgItemText(210), QStringLiteral("Y"));
        EXPECT_EQ(d.GetDlgItemText(237), QStringLiteral("N"));

        TypeInto(d, 209, QStringLiteral("No"));
        // Editing one text rebuilds the pattern as true text, ":", false text. The other edit must
        // stay as it was.
        EXPECT_EQ(d.GetDlgItemText(228), QStringLiteral("Y:No"));
        EXPECT_EQ(d.GetDlgItemText(237), QStringLiteral("No"));
        EXPECT_EQ(d.GetDlgItemText(208), QStringLiteral("Y"));

        // A typed pattern splits at its first ":" into the two edits and samples.
        TypeInto(d, 228, QStringLiteral("开:关:闭"));
        KXReuse::CBooleanFormat engine;
        engine.Parse(QStringLiteral("开:关:闭"));
        EXPECT_EQ(d.GetDlgItemText(208), engine.TrueText());
        EXPECT_EQ(d.GetDlgItemText(209), engine.FalseText());
        EXPECT_EQ(d.GetDlgItemText(210), engine.TrueText());
        EXPECT_EQ(d.GetDlgItemText(237), engine.FalseText());
        // The typed pattern fills the two edits, and those edits also write the pattern when they
        // change. The text being typed must not be rewritten by that return path.
        EXPECT_EQ(d.GetDlgItemText(228), QStringLiteral("开:关:闭"));
        return IDOK;
    });
    bool changed = false;
    EXPECT_EQ(EditBooleanFormat(QStringLiteral("有:无"), &changed), QStringLiteral("开:关:闭"));
    EXPECT_TRUE(changed);

    // An empty pattern shows the default texts; Cancel gives no change.
    Dialogs().ScriptTemplate(kBooleanFormatDlgId, [](QDialog& dialog) {
        CTemplateDialog& d = AsTemplate(dialog);
        EXPECT_EQ(d.GetDlgItemText(208), KXReuse::GetYesText());
        EXPECT_EQ(d.GetDlgItemText(209), KXReuse::GetNoText());
        // This pick changes the dialog's pattern to "1:0", and Cancel must drop it.
        ClickListItem(d, 229, 3);
        return IDCANCEL;
    });
    EXPECT_EQ(EditBooleanFormat(QString(), &changed), QString());
    EXPECT_FALSE(changed);
}

} // namespace
