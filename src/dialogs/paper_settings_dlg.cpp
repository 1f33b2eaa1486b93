/*
 * Loads a report's page values into edit fields, checks them and writes them back on OK.
 * OnInitDialog builds the combo rows with m_paperTable, selects the row that fits the report's
 * size and fills the fields; PaperChosen and OrientationClicked rewrite them afterwards. The field
 * texts are the working state that Validate, the preview and Apply read. They show the sheet as
 * turned by m_portrait, in the report's unit, while the table holds unturned micrometres and the
 * report an unturned size, so width and length are swapped on the way in and out when the page is
 * landscape. Apply runs only if m_modified is set and Validate has passed.
 */
#include "dialogs/paper_settings_dlg.h"

#include "model/design_host.h"
#include "model/measure_pair.h"
#include "model/report.h"
#include "platform/gdi/gdi.h"
#include "platform/print/printer_service.h"
#include "toolkit/message_box.h"
#include "toolkit/numeric_edit.h"
#include "toolkit/resource_strings.h"

#include "kx/designer_enums.h"

#include <QComboBox>
#include <QPainter>

#include <cmath>
#include <utility>

namespace KXDesign {

using namespace KXPlatform;

namespace {

constexpr UINT kStrCaption = 28042;
constexpr UINT kStrCustom = 29059;
// The printer's own paper kinds start above the standard ones.
constexpr int kLastStandardPaperKind = 118;
constexpr int kPreviewInset = 16;
constexpr int kMarkLength = 8;
constexpr int kMarkColour = 22;

// Item ids with the resource strings that OnInitDialog puts on them.
const std::pair<int, UINT> kItemTexts[] = {
    {262, 28043}, {263, 28044}, {264, 28045}, {265, 28046}, {266, 28047}, {267, 28048}, {268, 28049},
    {269, 28050}, {270, 28051}, {271, 28052}, {219, 28053}, {220, 28054}, {206, 28055}, {272, 28056},
    {273, 28057}, {274, 28058}, {IDOK, 28004}, {IDCANCEL, 28005},
};
const int kMarginEdits[] = {kIdcTopMargin, kIdcBottomMargin, kIdcLeftMargin, kIdcRightMargin};
// Serves twice: to set up the number format of the fields and to recognise their change
// notifications in OnCommand.
const int kAllEdits[] = {kIdcPaperWidth, kIdcPaperLength, kIdcTopMargin,    kIdcBottomMargin,
                         kIdcLeftMargin, kIdcRightMargin, kIdcPrintOffsetX, kIdcPrintOffsetY};

// Rounds to the nearest, so that 215.9 mm gives 215900 even when the floating-point product falls
// just short of it.
int32_t MillimetresToMicrometres(double mm) { return int32_t(std::lround(mm * 1000.0)); }

} // namespace

// The row order matters, because OnInitDialog takes the first size that fits: kinds 1 and 18 are
// both 215.9 by 279.4, and such a report is shown as kind 1. The table is built on the first call
// and shared afterwards.
const std::vector<BuiltInPaperKind>& BuiltInPaperKinds()
{
    static const std::vector<BuiltInPaperKind> kinds = {
        {1, 215.9, 279.4, u"Letter"},
        {3, 279.4, 431.8, u"Tabloid"},
        {4, 431.8, 279.4, u"Ledger"},
        {5, 215.9, 355.6, u"Legal"},
        {6, 139.7, 215.9, u"Statement"},
        {7, 184.1, 266.7, u"Executive"},
        {8, 297, 420, u"A3"},
        {9, 210, 297, u"A4"},
        {11, 148, 210, u"A5"},
        {12, 257, 364, u"B4 (JIS)"},
        {13, 182, 257, u"B5 (JIS)"},
        {14, 215.9, 330.2, u"Folio"},
        {15, 215, 275, u"Quarto"},
        {16, 254, 355.6, u"10x14"},
        {17, 279.4, 431.8, u"11x17"},
        {18, 215.9, 279.4, u"Note"},
        {19, 98.4, 225.4, u"Envelope #9"},
        {20, 104.7, 241.3, u"Envelope #10"},
        {21, 114.3, 263.5, u"Envelope #11"},
        {22, 120.6, 279.4, u"Envelope #12"},
        {23, 127, 292.1, u"Envelope #14"},
        {24, 431.8, 558.8, u"C size sheet"},
        {25, 558.8, 863.6, u"D size sheet"},
        {26, 863.6, 1117.6, u"E size sheet"},
        {27, 110, 220, u"Envelope DL"},
        {28, 162, 229, u"Envelope C5"},
        {29, 324, 458, u"Envelope C3"},
        {30, 229, 324, u"Envelope C4"},
        {31, 114, 162, u"Envelope C6"},
        {32, 114, 229, u"Envelope C65"},
        {33, 250, 353, u"Envelope B4"},
        {34, 176, 250, u"Envelope B5"},
        {35, 176, 125, u"Envelope B6"},
        {36, 110, 230, u"Envelope"},
        {37, 98.4, 190.5, u"Envelope Monarch"},
        {38, 92, 165.1, u"6 3/4 Envelope"},
        {39, 377.8, 279.4, u"US Std Fanfold"},
        {40, 215.9, 304.8, u"German Std Fanfold"},
        {41, 215.9, 330.2, u"German Legal Fanfold"},
        {42, 250, 353, u"B4 (ISO)"},
        {43, 100, 148, u"Japanese Postcard"},
        {44, 228.6, 279.4, u"9x11"},
        {45, 254, 279.4, u"10x11"},
        {46, 381, 279.4, u"15x11"},
        {47, 220, 220, u"Envelope Invite"},
        {50, 241.3, 304.8, u"Letter Extra"},
        {51, 241.3, 381, u"Legal Extra"},
        {53, 235.4, 322.3, u"A4 Extra"},
        {57, 227, 356, u"Super A"},
        {58, 305, 487, u"Super B"},
        {59, 215.9, 322.3, u"Letter Plus"},
        {60, 210, 330, u"A4 Plus"},
        {61, 148, 210, u"A5 Transverse"},
        {63, 322, 445, u"A3 Extra"},
        {64, 174, 235, u"A5 Extra"},
        {65, 201, 276, u"B5 (ISO) Extra"},
        {66, 420, 594, u"A2"},
        {69, 200, 148, u"Japanese Double Postcard"},
        {70, 105, 148, u"A6"},
        {71, 240, 332, u"Japanese Envelope Kaku #2"},
        {72, 216, 277, u"Japanese Envelope Kaku #3"},
        {73, 120, 235, u"Japanese Envelope Chou #3"},
        {74, 90, 205, u"Japanese Envelope Chou #4"},
        {88, 128, 182, u"B6 (JIS)"},
        {89, 182, 128, u"B6 (JIS) Rotated"},
        {90, 304.9, 279.5, u"12x11"},
        {91, 105, 235, u"Japan Envelope You #4"},
        {93, 146, 215, u"PRC 16K"},
        {94, 97, 151, u"PRC 32K"},
        {96, 102, 165, u"PRC Envelope #1"},
        {97, 102, 176, u"PRC Envelope #2"},
        {98, 125, 176, u"PRC Envelope #3"},
        {99, 110, 208, u"PRC Envelope #4"},
        {100, 110, 220, u"PRC Envelope #5"},
        {101, 120, 230, u"PRC Envelope #6"},
        {102, 160, 230, u"PRC Envelope #7"},
        {103, 120, 309, u"PRC Envelope #8"},
        {104, 229, 324, u"PRC Envelope #9"},
        {105, 324, 458, u"PRC Envelope #10"},
    };
    return kinds;
}

// The template is loaded before the object is built, so a failure can be reported as null with its
// reason instead of leaving a dialog without items. The caller owns the result; error may be null.
std::unique_ptr<CPaperSettingsDlg> CPaperSettingsDlg::Create(CDSReport* report, QWidget* parent, QString* error)
{
    DialogTemplate tmpl;
    QString reason;
    if (!LoadDialogTemplate(kPaperSettingsTemplateId, &tmpl, &reason)) {
        if (error)
            *error = reason;
        return nullptr;
    }
    return std::unique_ptr<CPaperSettingsDlg>(new CPaperSettingsDlg(tmpl, report, parent));
}

CPaperSettingsDlg::CPaperSettingsDlg(const DialogTemplate& tmpl, CDSReport* report, QWidget* parent)
    : CTemplateDialog(tmpl, parent), m_report(report)
{
}

// Null when the item is missing or is not a numeric edit, which the value helpers below accept.
KXReuse::CNumericEdit* CPaperSettingsDlg::Edit(int id) const { return dynamic_cast<KXReuse::CNumericEdit*>(GetDlgItem(id)); }

// Reads at most the first 31 characters. A missing field, an empty text and a text that is no
// number all count as 0.
double CPaperSettingsDlg::GetNumericEditValue(const KXReuse::CNumericEdit* edit)
{
    if (edit == nullptr)
        return 0.0;
    const QString text = edit->text().left(31);
    return text.isEmpty() ? 0.0 : text.toDouble();
}

void CPaperSettingsDlg::SetNumericEditValue(KXReuse::CNumericEdit* edit, double value)
{
    if (edit == nullptr)
        return;
    QString text = QString::number(value, 'f', std::max(edit->m_digits, 0));
    // Trailing zeros go only when there is a decimal part; without that test "100" would shrink to
    // "1". With four digits and flag 0, 2.5 is formatted as "2.5000" and shown as "2.5", and 3
    // passes through "3." to "3". A non-zero flag keeps the zeros, as in "21.0000".
    if (edit->m_digits > 0 && edit->m_flag == 0) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    edit->setText(text);
}

// Goes through millimetres and centimetres to the report's unit: 210000 becomes 210 mm, then 21
// cm. Without a report the result stays in centimetres.
double CPaperSettingsDlg::MicrometresToUnits(int32_t value) const
{
    return ConvertUnit(value / 1000.0 / 10.0, kUnitCentimetre, m_report ? m_report->Unit() : kUnitCentimetre);
}

int32_t CPaperSettingsDlg::UnitsToMicrometres(double value) const
{
    const double cm = ConvertUnit(value, m_report ? m_report->Unit() : kUnitCentimetre, kUnitCentimetre);
    // The cast cuts off the fraction, so the added half rounds a positive size to the nearest
    // micrometre: 21 cm gives 210000.5 and then 210000.
    return int32_t(cm * 10.0 * 1000.0 + 0.5);
}

void CPaperSettingsDlg::BuildPaperList()
{
    QWidget* combo = GetDlgItem(kIdcPaperCombo);
    m_paperTable.clear();
    ComboBox_ResetContent(combo);
    for (const BuiltInPaperKind& kind : BuiltInPaperKinds()) {
        const int index = ComboBox_AddString(combo, QString::fromUtf16(kind.name));
        // The row carries its index in m_paperTable as item data, and the size lookups go through
        // it. The size is taken before push_back, when it equals the index of the entry about to
        // be added.
        ComboBox_SetItemData(combo, index, LPARAM(m_paperTable.size()));
        m_paperTable.push_back({MillimetresToMicrometres(kind.width), MillimetresToMicrometres(kind.length), kind.kind});
    }
    Print::CDefaultPrinter printer;
    if (printer.IsOpen()) {
        for (const Print::PrinterPaper& paper : printer.Description().papers) {
            // Standard kinds come from the built-in table, so taking them from the printer as well
            // would list them twice.
            if (paper.kind <= kLastStandardPaperKind)
                continue;
            const int index = ComboBox_AddString(combo, paper.name.left(64));
            ComboBox_SetItemData(combo, index, LPARAM(m_paperTable.size()));
            // The printer gives sizes in tenths of a millimetre: 2100 times 100 is 210000
            // micrometres.
            m_paperTable.push_back({paper.width * 100, paper.length * 100, int16_t(paper.kind)});
        }
        printer.Close();
    }
    // The custom row has to be added last, since IsCustomSelected knows it by position. Its item
    // data is -1, which is no table index, so code must test for the custom row before it looks up
    // an entry.
    const int custom = ComboBox_AddString(combo, u'(' + KXReuse::GetResString(kStrCustom) + u')');
    ComboBox_SetItemData(combo, custom, -1);
    m_paperTable.push_back({0, 0, 0});
}

bool CPaperSettingsDlg::IsCustomSelected() const
{
    QWidget* combo = GetDlgItem(kIdcPaperCombo);
    return ComboBox_GetCurSel(combo) == ComboBox_GetCount(combo) - 1;
}

bool CPaperSettingsDlg::OnInitDialog()
{
    // Filling the fields can raise EN_CHANGE; while this flag is set, OnCommand does not take that
    // for an edit by the user.
    m_initializing = true;
    setWindowTitle(KXReuse::GetResString(kStrCaption));
    for (const auto& [id, stringId] : kItemTexts)
        SetDlgItemText(id, KXReuse::GetResString(stringId));
    for (int id : kAllEdits) {
        if (KXReuse::CNumericEdit* edit = Edit(id)) {
            edit->m_digits = 4;
            // The flag makes SetNumericEditValue keep the trailing zeros of the two paper sizes,
            // while margins and offsets are shown trimmed.
            edit->m_flag = id == kIdcPaperWidth || id == kIdcPaperLength ? 1 : 0;
        }
    }
    const IDesignHost* designer = m_report ? m_report->GetDesigner() : nullptr;
    // Margins are locked only when a designer exists and its option bit is off; a report without a
    // designer leaves them editable.
    const bool canChangeMargin = designer == nullptr || (designer->GetOptionBits() & kxdoCanChangeMargin) != 0;
    for (int id : kMarginEdits)
        if (KXReuse::CNumericEdit* edit = Edit(id))
            edit->setReadOnly(!canChangeMargin);

    BuildPaperList();
    // Has to be known before PaperChosen runs, which turns the size by it.
    m_portrait = m_report == nullptr || m_report->Orientation() == 1;
    QWidget* combo = GetDlgItem(kIdcPaperCombo);
    // Starts on the custom row, which remains selected when no known paper fits; the loop below
    // stops short of it because its item data is no index.
    int selected = ComboBox_GetCount(combo) - 1;
    if (m_report) {
        for (int i = 0; i + 1 < ComboBox_GetCount(combo); ++i) {
            const PaperTableEntry& entry = m_paperTable[size_t(ComboBox_GetItemData(combo, i))];
            // The difference is taken in the report's unit and then converted, and a paper fits
            // when both sides are less than 1 mm off. In centimetres, a width of 21.05 against 21
            // gives 500 micrometres and passes. No swap is needed for landscape, as both sizes are
            // unturned.
            const int32_t dw = UnitsToMicrometres(m_report->PaperWidth().units - MicrometresToUnits(entry.width));
            const int32_t dl = UnitsToMicrometres(m_report->PaperLength().units - MicrometresToUnits(entry.length));
            if (std::abs(dw) < 1000 && std::abs(dl) < 1000) {
                selected = i;
                break;
            }
        }
    }
    ComboBox_SetCurSel(combo, selected);
    // Called directly to fill the size fields and set their read-only state for the selected row.
    PaperChosen();
    if (m_report) {
        SetNumericEditValue(Edit(kIdcTopMargin), m_report->TopMargin().units);
        SetNumericEditValue(Edit(kIdcBottomMargin), m_report->BottomMargin().units);
        SetNumericEditValue(Edit(kIdcLeftMargin), m_report->LeftMargin().units);
        SetNumericEditValue(Edit(kIdcRightMargin), m_report->RightMargin().units);
        SetNumericEditValue(Edit(kIdcPrintOffsetX), m_report->PrintOffsetX().units);
        SetNumericEditValue(Edit(kIdcPrintOffsetY), m_report->PrintOffsetY().units);
        if (m_report->Orientation() == 1)
            CheckRadioButton(kIdcPortrait, kIdcLandscape, kIdcPortrait);
        else if (m_report->Orientation() == 2)
            CheckRadioButton(kIdcPortrait, kIdcLandscape, kIdcLandscape);
    }
    // Cleared after all the fields are filled, so that only what the user does from here on counts
    // as a change.
    m_modified = false;
    m_initializing = false;
    return true;
}

// Shows the size of the selected row and lets it be typed only for the custom one. Picking the
// custom row brings back the report's stored size, not the size shown before; without a report it
// shows zeros.
void CPaperSettingsDlg::PaperChosen()
{
    const bool custom = IsCustomSelected();
    Edit(kIdcPaperWidth)->setReadOnly(!custom);
    Edit(kIdcPaperLength)->setReadOnly(!custom);
    double width = 0.0;
    double length = 0.0;
    if (custom) {
        if (m_report) {
            width = m_report->PaperWidth().units;
            length = m_report->PaperLength().units;
        }
    } else {
        QWidget* combo = GetDlgItem(kIdcPaperCombo);
        const PaperTableEntry& entry = m_paperTable[size_t(ComboBox_GetItemData(combo, ComboBox_GetCurSel(combo)))];
        width = MicrometresToUnits(entry.width);
        length = MicrometresToUnits(entry.length);
    }
    // The size is unturned up to here, so A4 in landscape reads 29.7 by 21 in centimetres.
    if (!m_portrait)
        std::swap(width, length);
    SetNumericEditValue(Edit(kIdcPaperWidth), width);
    SetNumericEditValue(Edit(kIdcPaperLength), length);
    update();
}

void CPaperSettingsDlg::OrientationClicked()
{
    m_modified = true;
    const bool portrait = IsDlgButtonChecked(kIdcPortrait) == BST_CHECKED;
    // A click on the orientation already in force must not swap anything, or the fields would no
    // longer agree with m_portrait.
    if (portrait != m_portrait) {
        m_portrait = portrait;
        // The texts are exchanged rather than parsed values, so what the user typed comes through
        // without reformatting.
        const QString width = Edit(kIdcPaperWidth)->text();
        Edit(kIdcPaperWidth)->setText(Edit(kIdcPaperLength)->text());
        Edit(kIdcPaperLength)->setText(width);
        // The page turns a quarter one way and back the other, so that a
        // return to the first orientation gives every margin its old place.
        const QString top = Edit(kIdcTopMargin)->text();
        // All four margins are read before the first is written, because every write below
        // overwrites the source of another.
        const QString bottom = Edit(kIdcBottomMargin)->text();
        const QString left = Edit(kIdcLeftMargin)->text();
        const QString right = Edit(kIdcRightMargin)->text();
        // Top 1, right 2, bottom 3, left 4 become top 4, right 1, bottom 2, left 3 in landscape;
        // the other branch turns these into 1, 2, 3, 4 again.
        if (!portrait) {
            Edit(kIdcTopMargin)->setText(left);
            Edit(kIdcBottomMargin)->setText(right);
            Edit(kIdcLeftMargin)->setText(bottom);
            Edit(kIdcRightMargin)->setText(top);
        } else {
            Edit(kIdcTopMargin)->setText(right);
            Edit(kIdcBottomMargin)->setText(left);
            Edit(kIdcLeftMargin)->setText(top);
            Edit(kIdcRightMargin)->setText(bottom);
        }
    }
    update();
}

bool CPaperSettingsDlg::OnCommand(int id, int code)
{
    switch (id) {
    case kIdcPaperCombo:
        if (code == CBN_SELCHANGE) {
            m_modified = true;
            PaperChosen();
        }
        return true;
    case kIdcPortrait:
    case kIdcLandscape:
        if (code == BN_CLICKED)
            OrientationClicked();
        return true;
    case IDOK:
        if (code != BN_CLICKED)
            return true;
        // An untouched dialog closes without being checked or written, so a report whose values
        // would fail Validate can still be confirmed unchanged. When the check fails, the dialog
        // stays open and the report is not touched.
        if (m_modified) {
            if (!Validate())
                return true;
            Apply();
        }
        EndDialog(IDOK);
        return true;
    case IDCANCEL:
        if (code == BN_CLICKED)
            EndDialog(IDCANCEL);
        return true;
    default: break;
    }
    // Field ids are not cases of the switch, so their notifications arrive here. The print offsets
    // play no part in the preview and need no repaint.
    if (code == EN_CHANGE) {
        for (int edit : kAllEdits) {
            if (edit == id) {
                if (!m_initializing)
                    m_modified = true;
                if (id != kIdcPrintOffsetX && id != kIdcPrintOffsetY)
                    update();
                return true;
            }
        }
    }
    return false;
}

// Works on the fields as displayed, in the report's unit, and stops at the first rule broken, so
// one message appears at a time. The size is tested first because the later limits depend on it.
bool CPaperSettingsDlg::Validate() const
{
    const double width = Value(kIdcPaperWidth);
    const double length = Value(kIdcPaperLength);
    if (width < 0.5 || length < 0.5) {
        KXReuse::ShowMessageBoxRes(kMsgPaperTooSmall, MB_ICONINFORMATION);
        return false;
    }
    // Margins that add up to exactly the sheet are refused too, since nothing printable would
    // remain: length 20 with 12 and 8 fails.
    if (length <= Value(kIdcTopMargin) + Value(kIdcBottomMargin) ||
        width <= Value(kIdcLeftMargin) + Value(kIdcRightMargin)) {
        KXReuse::ShowMessageBoxRes(kMsgMarginsTooLarge, MB_ICONINFORMATION);
        return false;
    }
    // Offsets may be negative, hence the absolute value. The limit is a quarter of the matching
    // side: a width of 21 allows up to 5.25 either way.
    if (std::fabs(Value(kIdcPrintOffsetX)) > width * 0.25 || std::fabs(Value(kIdcPrintOffsetY)) > length * 0.25) {
        KXReuse::ShowMessageBoxRes(kMsgPrintOffsetTooLarge, MB_ICONINFORMATION);
        return false;
    }
    return true;
}

// Writes the fields to the report, calling a setter only where the value differs. The change is
// recorded once, ahead of the first setter. Without a report it does nothing.
void CPaperSettingsDlg::Apply()
{
    if (m_report == nullptr)
        return;
    CDSReport& report = *m_report;
    report.RecordPropertyChange(kRefreshRebuild);
    QWidget* combo = GetDlgItem(kIdcPaperCombo);
    const int selection = ComboBox_GetCurSel(combo);
    const QString name = ComboBox_GetLBText(combo, selection);
    if (name != report.PaperName())
        report.SetPaperName(name);
    int16_t kind = kPaperKindUser;
    double width = 0.0;
    double length = 0.0;
    if (IsCustomSelected()) {
        width = Value(kIdcPaperWidth);
        length = Value(kIdcPaperLength);
        // Undoes the turn made for display: a custom landscape sheet shown as 29.7 by 21 is stored
        // as 21 by 29.7.
        if (!m_portrait)
            std::swap(width, length);
    } else {
        // A listed paper takes its exact size from the table, not from the rounded field texts. A
        // report that matched within the 1 mm tolerance therefore gets the table size as soon as
        // any change is applied.
        const PaperTableEntry& entry = m_paperTable[size_t(ComboBox_GetItemData(combo, selection))];
        kind = entry.kind;
        width = MicrometresToUnits(entry.width);
        length = MicrometresToUnits(entry.length);
    }
    if (report.PaperKind() != kind)
        report.SetPaperKind(kind);
    // Horizontal measures go through SetUnitsX and vertical ones through SetUnitsY, so a new
    // measure has to use the helper of its own axis.
    const auto storeX = [&report](MeasurePair& pair, double value) {
        if (pair.units != value)
            pair.SetUnitsX(value, report);
    };
    const auto storeY = [&report](MeasurePair& pair, double value) {
        if (pair.units != value)
            pair.SetUnitsY(value, report);
    };
    storeX(report.PaperWidth(), width);
    storeY(report.PaperLength(), length);
    // Unlike the paper size, margins and offsets are stored as shown, for the page in its chosen
    // orientation.
    storeY(report.TopMargin(), Value(kIdcTopMargin));
    storeY(report.BottomMargin(), Value(kIdcBottomMargin));
    storeX(report.LeftMargin(), Value(kIdcLeftMargin));
    storeX(report.RightMargin(), Value(kIdcRightMargin));
    storeX(report.PrintOffsetX(), Value(kIdcPrintOffsetX));
    storeY(report.PrintOffsetY(), Value(kIdcPrintOffsetY));
    const int32_t orientation = IsDlgButtonChecked(kIdcPortrait) == BST_CHECKED ? 1 : 2;
    if (report.Orientation() != orientation)
        report.SetOrientation(orientation);
}

// Fits the page into the group box, inset on all sides and centred, keeping its proportions.
// Either output may be null.
bool CPaperSettingsDlg::PreviewGeometry(RECT* page, RECT* printable) const
{
    const QWidget* group = GetDlgItem(kIdcPreviewGroup);
    if (group == nullptr)
        return false;
    const QRect g = group->geometry().adjusted(kPreviewInset, kPreviewInset, -kPreviewInset, -kPreviewInset);
    // Right and bottom are built from width and height because QRect::right() and bottom() lie one
    // pixel inside the edge a RECT expects.
    const RECT b{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
    // Scaling by 1000 keeps three decimals in integer arithmetic; the unit itself drops out, as
    // only ratios are used. The test below keeps a zero size from becoming a divisor.
    const int W = int(Value(kIdcPaperWidth) * 1000.0);
    const int H = int(Value(kIdcPaperLength) * 1000.0);
    if (W < 1 || H < 1)
        return false;
    const int bw = b.right - b.left;
    const int bh = b.bottom - b.top;
    int pw = 0;
    int ph = 0;
    // Compares the two aspect ratios by cross-multiplying, in double because the products can
    // exceed an int. In a 200 by 100 area, a page of 21000 by 29700 gives 5940000 against 2100000,
    // so height is the limit: ph is 100 and pw is 71.
    if (double(bw) * H > double(bh) * W) {
        ph = bh;
        pw = MulDiv(W, bh, H);
    } else {
        pw = bw;
        ph = MulDiv(H, bw, W);
    }
    const int left = b.left + (bw - pw) / 2;
    const int top = b.top + (bh - ph) / 2;
    const RECT p{left, top, left + pw, top + ph};
    if (page)
        *page = p;
    if (printable) {
        // One scale, pw to W, serves both axes because the page is drawn in proportion. With pw 71
        // and W 21000, a margin of 2 units becomes 7 pixels.
        const auto margin = [&](int id) { return MulDiv(pw, int(Value(id) * 1000.0), W); };
        *printable = RECT{p.left + margin(kIdcLeftMargin), p.top + margin(kIdcTopMargin),
                          p.right - margin(kIdcRightMargin), p.bottom - margin(kIdcBottomMargin)};
    }
    return true;
}

void CPaperSettingsDlg::paintEvent(QPaintEvent* event)
{
    CTemplateDialog::paintEvent(event);
    RECT page{};
    RECT area{};
    if (!PreviewGeometry(&page, &area))
        return;
    QPainter painter(this);
    CPainterDC dc(painter);
    Rectangle(dc, page.left, page.top, page.right, page.bottom);
    // Set after the page frame is drawn, so that the corner marks stay inside its border; with a
    // narrow margin they are cut off there.
    IntersectClipRect(dc, page.left + 1, page.top + 1, page.right - 1, page.bottom - 1);
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(kMarkColour));
    HPEN oldPen = SelectObject(dc, pen);
    const struct {
        int x, y, dx, dy;
    } corners[] = {{area.left, area.top, -1, -1},
                   {area.right, area.top, 1, -1},
                   {area.left, area.bottom, -1, 1},
                   {area.right, area.bottom, 1, 1}};
    for (const auto& c : corners) {
        // One stroke runs from outside towards the corner and out along the other side: for the
        // top left corner at 10, 10 it goes from 10, 2 to 10, 10 and on to 2, 10.
        MoveToEx(dc, c.x, c.y + c.dy * kMarkLength, nullptr);
        LineTo(dc, c.x, c.y);
        LineTo(dc, c.x + c.dx * kMarkLength, c.y);
    }
    // The old pen goes back first, because GDI must not delete a pen that is still selected into a
    // device context.
    SelectObject(dc, oldPen);
    DeleteObject(pen);
    SelectClipRgn(dc, nullptr);
}

// False covers a missing report, a template that cannot be loaded, Cancel, and OK without a
// change; in these cases the band windows and the designer's flags are left alone. The dialog has
// already written to the report when DoModal returns IDOK, so the view is rebuilt from the new
// values.
bool EditPaperSettings(IDesignHost& designer)
{
    CDSReport* report = designer.GetReport();
    if (report == nullptr)
        return false;
    std::unique_ptr<CPaperSettingsDlg> dialog = CPaperSettingsDlg::Create(report, GetActiveWindow());
    if (!dialog)
        return false;
    if (dialog->DoModal() != IDOK || !dialog->IsModified())
        return false;
    if (IDesignViewHost* view = designer.ViewHost())
        view->RebuildBandWindows();
    designer.SetDirty(true);
    designer.SetPreviewStale(true);
    return true;
}

} // namespace KXDesign
