/*
 * Keeps one number format in m_format and shows it as text, as option controls and as three
 * formatted samples. A chosen pattern or typed text is parsed into m_format, while the decimals
 * edit and the check boxes change its positive or zero section directly; the other controls are
 * then refreshed from it. OnInitDialog and OnCommand hold m_guard meanwhile, so the notifications
 * from these refreshes do not start another round. The control the user is typing in is left
 * alone, which is why each path refreshes a different set.
 */
#include "dialogs/numeric_format_dlg.h"

#include "dialogs/dialog_templates.h"
#include "dialogs/format_dialog.h"
#include "dialogs/guard_scope.h"
#include "toolkit/resource_strings.h"

#include <QStringList>

#include <algorithm>

namespace KXDesign {

using namespace KXPlatform;
using KXReuse::GetResString;

namespace {

enum : int {
    kTypeLabel = 256,
    kTypeList = 204,
    kPatternList = 229,
    kFormatEdit = 228,
    kDecimalsLabel = 241,
    kDecimalsEdit = 246,
    kPadZeros = 240,
    kGrouping = 230,
    kParentheses = 231,
    kPlusSign = 232,
    kHideZero = 242,
    kMoneyText = 236,
    kScientific = 243,
    kSampleGroup = 253,
    kSamplePositive = 234,
    kSampleNegative = 235,
    kSampleZero = 233,
};

// The upper end of the clamp in OnCommand; it also keeps the count well within the uint16_t fields
// that store it.
constexpr int kMaxDecimals = 100;

// The text an untouched format builds, against which GetResultText compares to recognise the
// default.
QString DefaultFormatText()
{
    QString text;
    KXReuse::CNumberFormat().BuildFormatText(&text);
    return text;
}

// The type is the index in the type list, so the cases must stay in the order in which
// OnInitDialog fills that list. No selection, -1, gives an empty pattern list.
QStringList PatternsOfType(int type)
{
    switch (type) {
    case 0:
        return {QStringLiteral("0"), QStringLiteral("0.00"), QStringLiteral("#,##0"), QStringLiteral("#,##0.00"),
                QStringLiteral("(0)"), QStringLiteral("(0.00)"), QStringLiteral("(#,##0)"),
                QStringLiteral("(#,##0.00)"), QStringLiteral("000,000.000##")};
    case 1:
        return {QStringLiteral("$#,##0.00"), QStringLiteral("($#,##0.00)"), QStringLiteral("$(#,##0.00)"),
                QStringLiteral("#,##0.00$"), QStringLiteral("(#,##0.00$)"), QStringLiteral("(#,##0.00)$"),
                QStringLiteral("$$"), QStringLiteral("$$$0.00")};
    case 2:
        return {QStringLiteral("0%"), QStringLiteral("0.00%"), QStringLiteral("0.##%")};
    case 3: {
        const QString page = GetResString(29050);
        return {QStringLiteral("0"), GetResString(29051) + QStringLiteral("0") + page,
                GetResString(29052) + QStringLiteral("0") + page, QStringLiteral("Page 0"), QStringLiteral("Of 0")};
    }
    default:
        return {};
    }
}

} // namespace

CNumericFormatDlg::CNumericFormatDlg(QWidget* parent) : CTemplateDialog(DialogTemplateOf(kNumericFormatDlgId), parent)
{
    m_typeList = GetDlgItem(kTypeList);
    m_patternList = GetDlgItem(kPatternList);
}

// The default format is reported as an empty text, so a caller sees "no format" instead of a
// spelled-out default, and the format edit stays blank for it.
QString CNumericFormatDlg::GetResultText() const
{
    QString text;
    m_format.BuildFormatText(&text);
    return text == DefaultFormatText() ? QString() : text;
}

bool CNumericFormatDlg::OnInitDialog()
{
    // Held for the whole set-up, because filling the edits sends change notifications that would
    // otherwise be parsed back into m_format.
    const CGuardScope guard(m_guard);
    setWindowTitle(GetResString(28031));
    const struct {
        int id;
        UINT text;
    } texts[] = {{kTypeLabel, 28016},   {kDecimalsLabel, 28032}, {kPadZeros, 28033},  {kGrouping, 28034},
                 {kParentheses, 28035}, {kPlusSign, 28036},      {kHideZero, 28037},  {kMoneyText, 28038},
                 {kScientific, 28099},  {kSampleGroup, 28003},   {IDOK, 28004},       {IDCANCEL, 28005}};
    for (const auto& t : texts)
        SetDlgItemText(t.id, GetResString(t.text));
    CenterWindow(this, parentWidget());
    ListBox_ResetContent(m_typeList);
    // This order gives the type indexes 0 to 3 that PatternsOfType expects.
    for (UINT id : {28218u, 28215u, 28220u, 28219u})
        ListBox_AddString(m_typeList, GetResString(id));
    // Must come before FillPatternList, which reads the selected type.
    ListBox_SetCurSel(m_typeList, 0);
    ShowResultText();
    UpdateSamples();
    FillPatternList();
    UpdateOptionControls();
    return true;
}

void CNumericFormatDlg::FillPatternList() { ShowPatternsOfChosenType(m_typeList, m_patternList, &PatternsOfType); }

void CNumericFormatDlg::ShowResultText() { SetDlgItemText(kFormatEdit, GetResultText()); }

void CNumericFormatDlg::UpdateSamples()
{
    // The money text mode disables the seven controls listed below. Its own check box is not among
    // them, so the mode can be switched off again.
    const bool money = m_format.MoneyTextMode() != FALSE;
    for (int id : {kDecimalsEdit, kDecimalsLabel, kPadZeros, kGrouping, kParentheses, kPlusSign, kHideZero})
        EnableWindow(id, !money);
    // The order has to match kSampleValues, as value i is written to control i.
    const int statics[3] = {kSamplePositive, kSampleNegative, kSampleZero};
    for (int i = 0; i < 3; ++i)
        SetDlgItemText(statics[i], m_format.Format(kSampleValues[i]));
}

// The option controls are derived from the positive section, apart from the zero and money text
// boxes. Passing false for decimalsEdit leaves the number edit untouched.
void CNumericFormatDlg::UpdateOptionControls(bool decimalsEdit)
{
    const KXReuse::CNumberFormatSection& positive = m_format.PositiveSection();
    if (decimalsEdit)
        SetDlgItemInt(kDecimalsEdit, positive.maxDecimals);
    // Padding has no flag of its own: it is on when the minimum equals the maximum. 2 and 2 check
    // the box, 0 and 2 clear it, and with no decimals at all 0 equals 0 and checks it.
    CheckDlgButton(kPadZeros, positive.minDecimals == positive.maxDecimals ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kGrouping, positive.grouping ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kParentheses, positive.parentheses ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kPlusSign, positive.plusSign ? BST_CHECKED : BST_UNCHECKED);
    // Recognised by the zero section being exactly "#", the same text that OnOptionClicked stores
    // for this option.
    const bool hideZero = KXReuse::CNumberFormat::BuildSectionText(m_format.ZeroSection()) == QLatin1String("#");
    CheckDlgButton(kHideZero, hideZero ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kMoneyText, m_format.MoneyTextMode() ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kScientific, positive.exponent ? BST_CHECKED : BST_UNCHECKED);
}

void CNumericFormatDlg::OnOptionClicked(int id)
{
    KXReuse::CNumberFormatSection& positive = m_format.PositiveSection();
    // Only the padding and zero options use the box's new state; the others flip their value in
    // m_format, so the boxes must have matched m_format before the click.
    const bool checked = IsDlgButtonChecked(id) == BST_CHECKED;
    switch (id) {
    case kPadZeros:
        // With a maximum of 2, checking sets the minimum to 2 and clearing sets it to 0; the
        // maximum stays.
        positive.minDecimals = checked ? positive.maxDecimals : 0;
        break;
    case kGrouping:
        positive.grouping = !positive.grouping;
        break;
    case kParentheses:
        positive.parentheses = !positive.parentheses;
        break;
    case kPlusSign:
        positive.plusSign = !positive.plusSign;
        break;
    case kMoneyText:
        m_format.SetMoneyTextMode(!m_format.MoneyTextMode());
        break;
    case kScientific:
        positive.exponent = !positive.exponent;
        break;
    case kHideZero:
        // The zero section is switched on before "#" is parsed into it; clearing the box switches
        // it off again.
        m_format.SetHasZeroSection(checked);
        if (checked)
            KXReuse::CNumberFormat::ParseSection(QStringLiteral("#"), &m_format.ZeroSection());
        break;
    default:
        return;
    }
    ShowResultText();
    UpdateSamples();
}

bool CNumericFormatDlg::OnCommand(int id, int code)
{
    // Tested ahead of the guard, so OK and Cancel go to the base dialog instead of being swallowed
    // as handled.
    if (id == IDOK || id == IDCANCEL)
        return false;
    // A notification caused by the dialog's own refresh is reported as handled and changes
    // nothing.
    if (m_guard)
        return true;
    const CGuardScope guard(m_guard);
    switch (id) {
    case kTypeList:
        if (code == LBN_SELCHANGE)
            FillPatternList();
        return true;
    case kPatternList:
        if (code == LBN_SELCHANGE) {
            const int index = ListBox_GetCurSel(m_patternList);
            if (index >= 0) {
                // A pattern replaces the whole format, including options set earlier, so the text,
                // the samples and the options are all shown anew.
                m_format.Parse(ListBox_GetText(m_patternList, index));
                ShowResultText();
                UpdateSamples();
                UpdateOptionControls();
            }
        }
        return true;
    case kFormatEdit:
        if (code == EN_CHANGE) {
            // The text is parsed but not written back, since rewriting it at each keystroke would
            // disturb the typing.
            m_format.Parse(GetDlgItemText(kFormatEdit));
            UpdateSamples();
            UpdateOptionControls();
        }
        return true;
    case kDecimalsEdit:
        if (code == EN_CHANGE) {
            KXReuse::CNumberFormatSection& positive = m_format.PositiveSection();
            // Read as a signed number and then limited: "-3" becomes 0 and "250" becomes 100.
            const int decimals = std::clamp(GetDlgItemInt(kDecimalsEdit, nullptr, true), 0, kMaxDecimals);
            positive.maxDecimals = uint16_t(decimals);
            // Keeps the minimum from exceeding the maximum: 2 and 2 lowered to 1 become 1 and 1.
            // Raised to 4 they become 2 and 4, which clears the padding box.
            positive.minDecimals = std::min<uint16_t>(positive.minDecimals, uint16_t(decimals));
            ShowResultText();
            UpdateSamples();
            // The edit being typed into keeps its text ("-" on the way to "-3").
            UpdateOptionControls(false);
        }
        return true;
    case kPadZeros:
    case kGrouping:
    case kParentheses:
    case kPlusSign:
    case kHideZero:
    case kMoneyText:
    case kScientific:
        if (code == BN_CLICKED)
            OnOptionClicked(id);
        return true;
    default:
        return false;
    }
}

QString EditNumericFormat(const QString& text, bool* changed)
{
    // changed is true after any OK, even with the same format; an empty text then means the
    // default format was accepted.
    return RunFormatDialog(text, &CNumericFormatDlg::SetFormatText, &CNumericFormatDlg::GetResultText, changed);
}

} // namespace KXDesign
