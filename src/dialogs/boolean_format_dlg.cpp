/*
 * Lets the user edit a boolean format, a true text and a false text joined by a colon, either as
 * one pattern, as two separate texts or by picking a preset. Each way in ends in m_format, from
 * which the samples are drawn. OnCommand carries a change from one side to the other, and m_guard
 * keeps it from coming back. The pattern has to be set before the dialog runs, because
 * OnInitDialog fills the edits from m_format.
 */
#include "dialogs/boolean_format_dlg.h"

#include "dialogs/dialog_templates.h"
#include "dialogs/guard_scope.h"
#include "toolkit/resource_strings.h"

namespace KXDesign {

using namespace KXPlatform;
using KXReuse::GetResString;

namespace {

enum : int {
    kFormatEdit = 228,
    kPresetList = 229,
    kTrueEdit = 208,
    kFalseEdit = 209,
    kTrueLabel = 251,
    kFalseLabel = 252,
    kSampleGroup = 253,
    kTrueSample = 210,
    kFalseSample = 237,
};

constexpr int kMaxPresetLength = 63;

} // namespace

CBooleanFormatDlg::CBooleanFormatDlg(QWidget* parent) : CTemplateDialog(DialogTemplateOf(kBooleanFormatDlgId), parent)
{
    m_trueEdit = GetDlgItem(kTrueEdit);
    m_falseEdit = GetDlgItem(kFalseEdit);
    m_presetList = GetDlgItem(kPresetList);
}

bool CBooleanFormatDlg::OnInitDialog()
{
    CenterWindow(this, parentWidget());
    // The edit's change notification parses the pattern and fills the two texts.
    // (sent here as well, for a text the edit already holds).
    SetDlgItemText(kFormatEdit, m_format.Pattern());
    Command(kFormatEdit, EN_CHANGE);
    FillPresetList();
    setWindowTitle(GetResString(28000));
    SetDlgItemText(kTrueLabel, GetResString(28001));
    SetDlgItemText(kFalseLabel, GetResString(28002));
    SetDlgItemText(kSampleGroup, GetResString(28003));
    SetDlgItemText(IDOK, GetResString(28004));
    SetDlgItemText(IDCANCEL, GetResString(28005));
    return true;
}

// Lists three pairs of words, two of them from the string resources, and then three short pairs.
// Each entry is a complete pattern that can go into the format edit as it stands.
void CBooleanFormatDlg::FillPresetList()
{
    ListBox_ResetContent(m_presetList);
    const QString pairs[3][2] = {{QStringLiteral("True"), QStringLiteral("False")},
                                 {GetResString(29064), GetResString(29063)},
                                 {GetResString(29056), GetResString(29057)}};
    for (const auto& pair : pairs)
        ListBox_AddString(m_presetList, (pair[0] + QLatin1Char(':') + pair[1]).left(kMaxPresetLength));
    for (const char* preset : {"1:0", "T:F", "Y:N"})
        ListBox_AddString(m_presetList, QString::fromLatin1(preset));
}

void CBooleanFormatDlg::UpdateSamples()
{
    SetDlgItemText(kTrueSample, m_format.TrueText());
    SetDlgItemText(kFalseSample, m_format.FalseText());
}

bool CBooleanFormatDlg::OnCommand(int id, int code)
{
    switch (id) {
    case kFormatEdit:
        if (code == EN_CHANGE) {
            // Parsing and the samples follow every change, guarded or not. Only the writing of the
            // two texts below depends on the guard, so typing in one of those edits does not
            // overwrite it.
            m_format.Parse(GetDlgItemText(kFormatEdit));
            UpdateSamples();
            if (!m_guard) {
                const CGuardScope guard(m_guard);
                SetDlgItemText(kTrueEdit, m_format.TrueText());
                SetDlgItemText(kFalseEdit, m_format.FalseText());
            }
        }
        return true;
    case kTrueEdit:
    case kFalseEdit:
        if (code == EN_CHANGE && !m_guard) {
            // Setting the pattern raises EN_CHANGE for the format edit, which enters this method
            // again. The guard must already be held then.
            const CGuardScope guard(m_guard);
            const QString pattern = GetDlgItemText(kTrueEdit) + QLatin1Char(':') + GetDlgItemText(kFalseEdit);
            SetDlgItemText(kFormatEdit, pattern);
            m_format.Parse(pattern);
            UpdateSamples();
        }
        return true;
    case kPresetList:
        if (code == LBN_SELCHANGE) {
            const int index = ListBox_GetCurSel(m_presetList);
            if (index >= 0) {
                const QString preset = ListBox_GetText(m_presetList, index);
                // The guard is not held here, so the change notification also fills the true and
                // false edits: "Y:N" puts Y into one and N into the other.
                SetDlgItemText(kFormatEdit, preset);
                m_format.Parse(preset);
                UpdateSamples();
            }
        }
        return true;
    default:
        return false;
    }
}

QString EditBooleanFormat(const QString& pattern, bool* changed)
{
    CBooleanFormatDlg dialog(GetActiveWindow());
    dialog.SetPattern(pattern);
    const bool ok = dialog.DoModal() == IDOK;
    if (changed)
        *changed = ok;
    // The pattern is copied into the result before the dialog, which owns it, is destroyed.
    return ok ? dialog.GetPattern() : QString();
}

} // namespace KXDesign
