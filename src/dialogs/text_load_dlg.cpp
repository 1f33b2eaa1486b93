/*
 * Lets the user edit a plain text in a modal dialog: EditPlainText hands the text in, OnInitDialog
 * fills the edit and OK reads it back.
 */
#include "dialogs/text_load_dlg.h"

#include "dialogs/dialog_templates.h"
#include "toolkit/resource_strings.h"

namespace KXDesign {

using namespace KXPlatform;
using KXReuse::GetResString;

namespace {
constexpr int kEdit = 214;
} // namespace

CTextLoadDlg::CTextLoadDlg(QWidget* parent) : CTemplateDialog(DialogTemplateOf(kTextLoadDlgId), parent)
{
    m_edit = GetDlgItem(kEdit);
}

bool CTextLoadDlg::OnInitDialog()
{
    CenterWindow(this, parentWidget());
    setWindowTitle(GetResString(28070));
    SetDlgItemText(IDOK, GetResString(28004));
    SetDlgItemText(IDCANCEL, GetResString(28005));
    SetDlgItemText(kEdit, m_text);
    // Cleared after the fill, so that the flag OK reads stands for the user's own edits.
    Edit_SetModify(m_edit, false);
    m_modified = false;
    return true;
}

bool CTextLoadDlg::OnCommand(int id, int code)
{
    if (id != IDOK || code != BN_CLICKED)
        return false;
    m_modified = Edit_GetModify(m_edit);
    m_text = GetDlgItemText(kEdit);
    EndDialog(IDOK);
    return true;
}

QString EditPlainText(const QString& text, bool* changed)
{
    CTextLoadDlg dialog(GetActiveWindow());
    dialog.SetText(text);
    const bool edited = dialog.DoModal() == IDOK && dialog.IsModified();
    if (changed)
        *changed = edited;
    // An edit down to nothing also returns an empty text; changed tells it from Cancel.
    return edited ? dialog.GetText() : QString();
}

} // namespace KXDesign
