/*
 * Runs the page setup dialog on a loaded report and checks three things: what its controls show,
 * what reaches the report on OK, and what its preview paints. Most tests pass a script to Run,
 * which acts on the open dialog and returns the button that ends it; the report, the undo list and
 * the recorded message boxes are then examined from outside. A scripted printer adds papers to the
 * built-in ones where a test needs them. The last test calls the value conversion functions
 * without opening the dialog.
 */
#include "dialogs/paper_settings_dlg.h"

#include "platform/gdi/gdi.h"
#include "platform/print/printer_service.h"
#include "platform/win/message_box.h"
#include "tests/dialogs/designer_fixture.h"
#include "toolkit/numeric_edit.h"
#include "toolkit/resource_strings.h"

#include <QComboBox>
#include <QImage>

#include <cstdlib>

using namespace KXDesign;
using KXPlatform::IDCANCEL;
using KXPlatform::IDOK;

namespace {

class PaperSettingsTest : public KXTest::DialogDesignerTest {
protected:
    // A cast to a reference throws std::bad_cast if another dialog is shown, so a wrong dialog
    // stops the script at its first access.
    static CPaperSettingsDlg& Dlg(QDialog& shown) { return dynamic_cast<CPaperSettingsDlg&>(shown); }
    static QString Text(QDialog& shown, int id) { return Dlg(shown).GetDlgItemText(id); }
    static QComboBox* Combo(QDialog& shown) { return Dlg(shown).Item<QComboBox>(kIdcPaperCombo); }
    // A printer whose own papers come after the built-in ones.
    static void AddScriptedPrinter()
    {
        // Paper sizes are given in tenths of a millimetre: 2100 x 2970 is A4. Its kind 9 is
        // already among the built-in papers and must not be listed twice, while kinds 119 and 300
        // are new.
        KXPlatform::Print::PrinterDescription printer;
        printer.name = QStringLiteral("Office Laser");
        printer.port = QStringLiteral("usb://1");
        printer.papers = {{QStringLiteral("A4"), 9, 2100, 2970},
                          {QStringLiteral("Roll 80 x 200"), 119, 800, 2000},
                          {QStringLiteral("Label 50 x 30"), 300, 500, 300}};
        KXTest::Printers().AddPrinter(printer, true);
    }
    // Keeps the edits' texts, not numbers, so a comparison also covers how the values are written.
    // The order is top, bottom, left, right, in initializers too.
    struct Margins {
        QString top, bottom, left, right;
        bool operator==(const Margins&) const = default;
    };
    static Margins MarginTexts(QDialog& shown)
    {
        return {Text(shown, kIdcTopMargin), Text(shown, kIdcBottomMargin), Text(shown, kIdcLeftMargin),
                Text(shown, kIdcRightMargin)};
    }
};

TEST_F(PaperSettingsTest, ThePaperListAndTheSelectionBySize)
{
    AddScriptedPrinter();
    const size_t builtIn = BuiltInPaperKinds().size();
    const struct {
        // Width and length are in the report's own unit: centimetres for the default 1, inches for
        // 2. When a paper matches, the dialog shows the paper's size and not the report's: 29.75
        // is 0.5 mm away from A4 and is shown as 29.7000. 29.85 is 1.5 mm away, so it counts as
        // custom and is kept.
        double width, length;
        const char16_t* selected;
        const char* shownWidth;
        const char* shownLength;
        long unit = 1;
    } cases[] = {
        {21, 29.7, u"A4", "21.0000", "29.7000"},
        {21.59, 27.94, u"Letter", "21.5900", "27.9400"}, // Note has the same size and comes later
        {27.94, 43.18, u"Tabloid", "27.9400", "43.1800"}, // before 11x17
        {21, 29.75, u"A4", "21.0000", "29.7000"},         // within a millimetre
        {21, 29.85, u"(自定义)", "21.0000", "29.8500"},   // custom shows the report's size
        {8, 20, u"Roll 80 x 200", "8.0000", "20.0000"},   // the printer's own paper
        {8.5, 11, u"Letter", "8.5000", "11.0000", 2},     // a report in inches
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.selected).toStdString());
        KXTest::ReportSetup setup;
        setup.paperWidth = c.width;
        setup.paperLength = c.length;
        setup.unit = c.unit;
        Load(setup);
        Run(kxdaReportPaperSetting, kPaperSettingsTemplateId, [&](QDialog& shown) {
            // Three more than the built-in kinds: the two new printer papers and the custom item.
            // The printer's A4 would make it four. As indexes start at 0, the first printer paper
            // sits at index builtIn.
            QComboBox* combo = Combo(shown);
            // Built-in kinds, the printer's kinds above 118, then the custom item.
            EXPECT_EQ(size_t(combo->count()), builtIn + 3);
            EXPECT_EQ(combo->itemText(int(builtIn)), QStringLiteral("Roll 80 x 200"));
            EXPECT_EQ(combo->itemText(int(builtIn) + 1), QStringLiteral("Label 50 x 30"));
            EXPECT_EQ(combo->itemText(combo->count() - 1), QStringLiteral("(自定义)"));
            // The printer's 800 tenths of a millimetre are 80 mm, held in the table as 80000
            // micrometres.
            EXPECT_EQ(Dlg(shown).PaperTable()[builtIn].width, 80000);
            EXPECT_EQ(Dlg(shown).PaperTable()[builtIn].kind, 119);
            EXPECT_EQ(combo->currentText(), QString::fromUtf16(c.selected));
            EXPECT_EQ(Text(shown, kIdcPaperWidth), QString::fromLatin1(c.shownWidth));
            EXPECT_EQ(Text(shown, kIdcPaperLength), QString::fromLatin1(c.shownLength));
            // A listed paper fixes the size, so the width can be typed only while the custom item,
            // the last one, is selected.
            const bool custom = combo->currentIndex() == combo->count() - 1;
            EXPECT_EQ(Dlg(shown).Item<QLineEdit>(kIdcPaperWidth)->isReadOnly(), !custom);
            // Margins are written without trailing zeros, unlike the paper size with its four
            // fixed decimals.
            EXPECT_EQ(Text(shown, kIdcTopMargin), QStringLiteral("2.5"));
            EXPECT_EQ(Text(shown, kIdcRightMargin), QStringLiteral("1"));
            // Filling the controls and selecting the paper on opening must not count as a change
            // by the user.
            EXPECT_FALSE(Dlg(shown).IsModified());
            return int(IDCANCEL);
        });
    }
    // One opening of the printer for each dialog shown, however many papers are read from it.
    EXPECT_EQ(KXTest::Printers().OpenCount(), int(std::size(cases)));
}

TEST_F(PaperSettingsTest, WithoutAPrinterOnlyTheBuiltInKindsAndCustom)
{
    Run(kxdaReportPaperSetting, kPaperSettingsTemplateId, [](QDialog& shown) {
        QComboBox* combo = Combo(shown);
        EXPECT_EQ(size_t(combo->count()), BuiltInPaperKinds().size() + 1);
        EXPECT_EQ(combo->itemText(0), QStringLiteral("Letter"));
        EXPECT_EQ(combo->itemText(int(BuiltInPaperKinds().size()) - 1), QStringLiteral("PRC Envelope #10"));
        EXPECT_EQ(shown.windowTitle(), QStringLiteral("页面设置"));
        EXPECT_EQ(Text(shown, 206), QStringLiteral("预览"));
        return int(IDCANCEL);
    });
}

TEST_F(PaperSettingsTest, LandscapeAndBackRestoresTheMarginsAndOkStoresThePortraitSize)
{
    Run(kxdaReportPaperSetting, kPaperSettingsTemplateId, [](QDialog& shown) {
        CPaperSettingsDlg& dlg = Dlg(shown);
        const Margins before = MarginTexts(shown);
        EXPECT_EQ(before, (Margins{"2.5", "2", "1.5", "1"}));
        EXPECT_TRUE(dlg.ClickDlgButton(kIdcLandscape));
        EXPECT_FALSE(dlg.IsPortrait());
        EXPECT_EQ(Text(shown, kIdcPaperWidth), QStringLiteral("29.7000"));
        EXPECT_EQ(Text(shown, kIdcPaperLength), QStringLiteral("21.0000"));
        // Top takes the left margin, bottom the right, left the bottom, right the top.
        EXPECT_EQ(MarginTexts(shown), (Margins{"1.5", "1", "2", "2.5"}));
        // Turning back needs the inverse exchange. Applying the landscape exchange a second time
        // would give 2, 2.5, 1, 1.5 instead of the starting 2.5, 2, 1.5, 1.
        EXPECT_TRUE(dlg.ClickDlgButton(kIdcPortrait));
        EXPECT_EQ(MarginTexts(shown), before);
        EXPECT_EQ(Text(shown, kIdcPaperWidth), QStringLiteral("21.0000"));
        // Turned once more so that OK is pressed in landscape and the stored orientation differs
        // from the initial one.
        EXPECT_TRUE(dlg.ClickDlgButton(kIdcLandscape));
        EXPECT_TRUE(dlg.IsModified());
        return int(IDOK);
    });
    CDSReport* report = Report();
    EXPECT_EQ(report->Orientation(), 2);
    // The edits showed 29.7 x 21, but the report keeps the portrait size and notes the turn in
    // Orientation alone. Swapping the stored size as well would turn the page twice.
    EXPECT_DOUBLE_EQ(report->PaperWidth().units, 21.0);
    EXPECT_DOUBLE_EQ(report->PaperLength().units, 29.7);
    EXPECT_EQ(report->PaperKind(), 9);
    EXPECT_EQ(report->PaperName(), QStringLiteral("A4"));
    // The margins, unlike the paper size, are stored as shown after the turn.
    EXPECT_DOUBLE_EQ(report->TopMargin().units, 1.5);
    EXPECT_DOUBLE_EQ(report->BottomMargin().units, 1.0);
    EXPECT_DOUBLE_EQ(report->LeftMargin().units, 2.0);
    EXPECT_DOUBLE_EQ(report->RightMargin().units, 2.5);
    EXPECT_TRUE(Dirty());
    // The whole change is one undo step.
    ASSERT_EQ(Undo()->GetCount(), 1);
    ASSERT_EQ(designer->DoAction(kxdaEditUndo), S_OK);
    // The report is fetched again after the undo; the pointer taken before it is not relied on.
    report = Report();
    EXPECT_EQ(report->Orientation(), 1);
    EXPECT_DOUBLE_EQ(report->TopMargin().units, 2.5);
    EXPECT_DOUBLE_EQ(report->RightMargin().units, 1.0);
}

TEST_F(PaperSettingsTest, InvalidValuesAreRefusedAndNothingIsStored)
{
    const struct {
        // Each case names the edit to change, the text typed into it and the message expected on
        // OK. The offset of -7.5 shows that the limit holds for negative values too.
        int edit;
        const char* value;
        UINT message;
    } cases[] = {
        {kIdcTopMargin, "15", kMsgMarginsTooLarge}, // with bottom 15: 30 of 29.7
        {kIdcPrintOffsetX, "6", kMsgPrintOffsetTooLarge},
        {kIdcPrintOffsetY, "-7.5", kMsgPrintOffsetTooLarge},
        {kIdcPaperWidth, "0.4", kMsgPaperTooSmall},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Clears what the previous case recorded, so that the run and the message examined below
        // belong to this case.
        KXTest::ResetScriptableServices();
        Run(kxdaReportPaperSetting, kPaperSettingsTemplateId, [&](QDialog& shown) {
            CPaperSettingsDlg& dlg = Dlg(shown);
            // The top margin of 15 alone would fit: with the initial bottom margin of 2 it makes
            // 17 of 29.7. Only both together go beyond the paper's length.
            if (c.edit == kIdcTopMargin)
                KXTest::TypeInto(dlg.GetDlgItem(kIdcBottomMargin), QStringLiteral("15"));
            // The width edit is read-only while a listed paper is selected, so the custom item has
            // to be chosen before typing.
            if (c.edit == kIdcPaperWidth) {
                // The custom item is the last: End picks it as a user would.
                Combo(shown)->setFocus();
                QTest::keyClick(Combo(shown), Qt::Key_End);
                EXPECT_FALSE(dlg.Item<QLineEdit>(kIdcPaperWidth)->isReadOnly());
            }
            KXTest::TypeInto(dlg.GetDlgItem(c.edit), QString::fromLatin1(c.value));
            // The value stays as typed, neither corrected nor refused at this point. The check
            // comes with OK.
            EXPECT_EQ(dlg.GetDlgItemText(c.edit), QString::fromLatin1(c.value));
            EXPECT_TRUE(dlg.IsModified());
            return int(IDOK);
        });
        ASSERT_EQ(KXTest::Dialogs().Runs().size(), 1u);
        // OK was refused and the dialog remained open with the user's entries, instead of closing
        // with an error.
        EXPECT_TRUE(KXTest::Dialogs().Runs()[0].stayedOpen);
        ASSERT_FALSE(KXTest::MessageBoxes().Shown().isEmpty());
        EXPECT_EQ(KXTest::MessageBoxes().Last()->text, KXReuse::GetResString(c.message));
        // The mask picks the icon bits out of the message box flags, so the buttons don't matter
        // here.
        EXPECT_EQ(KXTest::MessageBoxes().Last()->flags & 0xF0, KXPlatform::MB_ICONINFORMATION);
        // These are the values the report had before, whichever edit the case changed: a refused
        // OK must not store some fields and skip others.
        EXPECT_DOUBLE_EQ(Report()->TopMargin().units, 2.5);
        EXPECT_DOUBLE_EQ(Report()->PrintOffsetX().units, 0.0);
        EXPECT_DOUBLE_EQ(Report()->PaperWidth().units, 21.0);
        EXPECT_EQ(Undo()->GetCount(), 0);
        EXPECT_FALSE(Dirty());
    }
}

TEST_F(PaperSettingsTest, WithoutCanChangeMarginTheMarginsAreReadOnly)
{
    // The option is set before the dialog opens, since the edits are looked at as they stand on
    // opening.
    ASSERT_EQ(designer->SetOptionValue(kxdoCanChangeMargin, VARIANT_FALSE), S_OK);
    Run(kxdaReportPaperSetting, kPaperSettingsTemplateId, [](QDialog& shown) {
        for (int id : {kIdcTopMargin, kIdcBottomMargin, kIdcLeftMargin, kIdcRightMargin})
            EXPECT_TRUE(Dlg(shown).Item<QLineEdit>(id)->isReadOnly()) << id;
        EXPECT_EQ(MarginTexts(shown), (Margins{"2.5", "2", "1.5", "1"}));
        // The option locks the margins only; the print offsets can still be edited.
        EXPECT_FALSE(Dlg(shown).Item<QLineEdit>(kIdcPrintOffsetX)->isReadOnly());
        return int(IDOK);
    });
    EXPECT_EQ(Undo()->GetCount(), 0); // nothing was changed: nothing recorded
}

TEST_F(PaperSettingsTest, ThePreviewIsThePageScaledIntoItsGroupWithCornerMarks)
{
    Run(kxdaReportPaperSetting, kPaperSettingsTemplateId, [](QDialog& shown) {
        CPaperSettingsDlg& dlg = Dlg(shown);
        RECT page{}, area{};
        EXPECT_TRUE(dlg.PreviewGeometry(&page, &area));
        // The page may fill the group box less 16 pixels on each side. The checks below use this
        // same rectangle.
        const QRect group = dlg.GetDlgItem(kIdcPreviewGroup)->geometry().adjusted(16, 16, -16, -16);
        const int pw = page.right - page.left;
        const int ph = page.bottom - page.top;
        // A4 portrait keeps its proportions: the box's height limits it here.
        EXPECT_GT(group.width() * 29700, group.height() * 21000);
        EXPECT_EQ(ph, group.height());
        EXPECT_EQ(pw, KXPlatform::MulDiv(21000, group.height(), 29700));
        // The spare width is split evenly on both sides, while the page takes the full height and
        // so starts at the top of the box.
        EXPECT_EQ(page.left, group.left() + (group.width() - pw) / 2);
        EXPECT_EQ(page.top, group.top());
        // Both distances use one scale, page pixels over the paper width of 21000: the left margin
        // of 1.5 cm counts as 1500, the top margin of 2.5 cm as 2500.
        EXPECT_EQ(area.left - page.left, KXPlatform::MulDiv(pw, 1500, 21000));
        EXPECT_EQ(area.top - page.top, KXPlatform::MulDiv(pw, 2500, 21000));
        const QImage image = dlg.grab().toImage().convertToFormat(QImage::Format_RGB32);
        // This colour has red in its lowest byte, while a QRgb has blue there. The helper below
        // therefore takes the parts out by shifting and doesn't compare the two numbers directly.
        const QRgb mark = KXPlatform::GetSysColor(22) & 0xFFFFFF;
        // The widget grab may shift a colour by a few steps.
        const auto near = [&](int x, int y, QRgb colorref) {
            const QRgb p = image.pixel(x, y);
            return std::abs(qRed(p) - int(colorref & 0xFF)) <= 4 && std::abs(qGreen(p) - int((colorref >> 8) & 0xFF)) <= 4 &&
                   std::abs(qBlue(p) - int((colorref >> 16) & 0xFF)) <= 4;
        };
        EXPECT_EQ(qGray(image.pixel(page.left, (page.top + page.bottom) / 2)), 0); // the page's frame
        // Points are probed 4 pixels outside the corners, halfway along the strokes, so that a
        // small shift of a stroke's end does not matter.
        EXPECT_TRUE(near(area.left, area.top - 4, mark));      // top-left mark, upward stroke
        EXPECT_TRUE(near(area.left - 4, area.top, mark));      // and leftward
        EXPECT_TRUE(near(area.right + 4, area.bottom, mark));  // bottom-right, rightward
        EXPECT_TRUE(near(area.right, area.bottom + 4, mark));  // and downward
        EXPECT_FALSE(near(area.left + 4, area.top + 4, mark)); // inside the printable area: blank
        EXPECT_FALSE(near(area.left, area.top - 10, mark));    // strokes are 8 pixels long

        // Landscape: the page lies in the box.
        EXPECT_TRUE(dlg.ClickDlgButton(kIdcLandscape));
        RECT turned{};
        // The printable area can be left out by passing nullptr.
        EXPECT_TRUE(dlg.PreviewGeometry(&turned, nullptr));
        EXPECT_GT(turned.right - turned.left, turned.bottom - turned.top);
        // No size: nothing drawn.
        KXTest::TypeInto(dlg.GetDlgItem(kIdcPaperWidth), QString());
        return int(IDCANCEL);
    });
}

TEST(PaperSettingsValues, NumericTextsAndUnits)
{
    KXReuse::CNumericEdit edit;
    const struct {
        // With flag 1 the text is padded to the given number of decimals, so 21 with 4 digits
        // gives "21.0000". With 0 the digits are only an upper limit and trailing zeros go: 2.5
        // stays "2.5". With no digits 3.4 becomes "3".
        int digits, flag;
        double value;
        const char* text;
    } cases[] = {{4, 1, 21, "21.0000"}, {4, 0, 21, "21"}, {4, 0, 2.5, "2.5"}, {4, 0, 0.125, "0.125"},
                 {0, 0, 3.4, "3"},      {4, 0, -1.25, "-1.25"}};
    for (const auto& c : cases) {
        edit.m_digits = c.digits;
        edit.m_flag = c.flag;
        CPaperSettingsDlg::SetNumericEditValue(&edit, c.value);
        EXPECT_EQ(edit.text(), QString::fromLatin1(c.text));
    }
    edit.setText(QString());
    // An empty edit reads as 0 and not as an error.
    EXPECT_EQ(CPaperSettingsDlg::GetNumericEditValue(&edit), 0.0);
    edit.setText(QStringLiteral("12.5"));
    EXPECT_EQ(CPaperSettingsDlg::GetNumericEditValue(&edit), 12.5);
    // The table keeps micrometres.
    const auto& kinds = BuiltInPaperKinds();
    EXPECT_EQ(kinds.size(), 79u);
    // Position and kind are different numbers: A4, kind 9, is the eighth entry. Code that has a
    // kind must search for it and not use it as an index.
    EXPECT_EQ(kinds[7].kind, 9);
}

} // namespace
