/*
 * Splits one text into an expression and a display format, lets buttons and typing change the two
 * parts, and joins them again on OK. BuildExpression hands over the report, the mode and the text
 * before DoModal, because OnInitDialog reads the text and the mode while it fills the controls.
 * The operator, digit and field buttons all end in InsertText, while the format buttons replace
 * the whole format text. Changes made by buttons are noted in m_modified and typing in the edits'
 * own modify marks; OnOK needs both to decide whether the text is rebuilt.
 */
#include "dialogs/expression_build_dlg.h"

#include "dialogs/date_time_format_dlg.h"
#include "dialogs/dialog_templates.h"
#include "dialogs/numeric_format_dlg.h"
#include "dialogs/reference_text.h"
#include "dialogs/select_exp_field_dlg.h"
#include "toolkit/resource_strings.h"

namespace KXDesign {

using namespace KXPlatform;
using KXReuse::GetResString;

namespace {

enum : int {
    kExpressionLabel = 257,
    kExpressionEdit = 240,
    kFormatLabel = 248,
    kFormatEdit = 241,
    kInsertField = 215,
    kNumberFormat = 216,
    kDateTimeFormat = 234,
    // OnCommand computes the digit from the distance to this id, so the ten ids 217 to 226 must
    // stay consecutive and in the order 0 to 9.
    kFirstDigit = 217,
    kLastDigit = 226,
};

// The operator buttons and the character each inserts.
constexpr struct {
    // These ids do not follow one another in a useful order (233 is "%", 231 is "("), so OnCommand
    // looks the character up here instead of computing it.
    int id;
    char16_t character;
} kOperators[] = {{227, u'+'}, {228, u'-'}, {229, u'*'}, {230, u'/'}, {233, u'%'}, {231, u'('}, {232, u')'}};

} // namespace

CExpressionBuildDlg::CExpressionBuildDlg(QWidget* parent)
    : CTemplateDialog(DialogTemplateOf(kExpressionBuildDlgId), parent)
{
    m_expressionEdit = GetDlgItem(kExpressionEdit);
    m_formatEdit = GetDlgItem(kFormatEdit);
}

bool CExpressionBuildDlg::OnInitDialog()
{
    setWindowTitle(GetResString(28020));
    const struct {
        int id;
        UINT text;
    } texts[] = {{kExpressionLabel, 28021}, {kFormatLabel, 28022},   {kInsertField, 28025}, {kNumberFormat, 28023},
                 {kDateTimeFormat, 28024},  {IDOK, 28004},           {IDCANCEL, 28005}};
    for (const auto& t : texts)
        SetDlgItemText(t.id, GetResString(t.text));
    CenterWindow(this, parentWidget());
    QString expression;
    QString format;
    SplitExpressionText(m_text, &expression, &format);
    SetDlgItemText(kExpressionEdit, expression);
    SetDlgItemText(kFormatEdit, format);
    m_modified = false;
    // The format edit is only disabled, not emptied: a format that came with the text is still
    // joined back in OnOK.
    if (m_expressionOnly)
        for (int id : {kFormatLabel, kFormatEdit, kNumberFormat, kDateTimeFormat})
            EnableWindow(id, false);
    return true;
}

void CExpressionBuildDlg::InsertText(const QString& text)
{
    Edit_ReplaceSel(m_expressionEdit, text);
    m_modified = true;
}

void CExpressionBuildDlg::OnOK()
{
    m_modified = m_modified || Edit_GetModify(m_expressionEdit) || Edit_GetModify(m_formatEdit);
    // Without a change m_text stays exactly as it was given, so splitting and joining cannot alter
    // its spelling.
    if (m_modified)
        m_text = JoinExpressionText(GetDlgItemText(kExpressionEdit), GetDlgItemText(kFormatEdit));
    EndDialog(IDOK);
}

bool CExpressionBuildDlg::OnCommand(int id, int code)
{
    if (code != BN_CLICKED)
        return false;
    for (const auto& op : kOperators)
        if (op.id == id) {
            InsertText(QString(QChar(op.character)));
            return true;
        }
    if (id >= kFirstDigit && id <= kLastDigit) {
        // For example id 222 gives 222 - 217 = 5 and inserts "5".
        InsertText(QString(QChar(u'0' + (id - kFirstDigit))));
        return true;
    }
    switch (id) {
    case kInsertField: {
        QString reference;
        if (PickDataReference(m_report, m_expressionOnly, &reference))
            InsertText(reference);
        return true;
    }
    case kNumberFormat:
    case kDateTimeFormat: {
        bool changed = false;
        const QString current = GetDlgItemText(kFormatEdit);
        // An empty result can mean Cancel or, from EditNumericFormat, an accepted default format,
        // so changed and not the text decides whether the edit is overwritten.
        const QString result = id == kNumberFormat ? EditNumericFormat(current, &changed)
                                                   : EditDateTimeFormat(current, &changed);
        if (changed) {
            m_modified = true;
            SetDlgItemText(kFormatEdit, result);
        }
        return true;
    }
    case IDOK:
        OnOK();
        return true;
    default:
        return false;
    }
}

bool BuildExpression(CDSReport* report, bool expressionOnly, QString* text)
{
    CExpressionBuildDlg dialog(GetActiveWindow());
    dialog.SetReport(report);
    dialog.SetExpressionOnly(expressionOnly);
    // A null text starts the builder empty; the return value then still tells OK from Cancel.
    dialog.SetText(text ? *text : QString());
    if (dialog.DoModal() != IDOK)
        return false;
    if (text)
        *text = dialog.GetText();
    return true;
}

} // namespace KXDesign
