/*
 * Edits a memo text and finds out whether the caret stands inside a "[#...#]" reference, which
 * decides what the two buttons write. InsertField adds a bare reference inside one and a marked
 * one elsewhere; BuildExpressionAtCaret runs the builder on the reference's content and replaces
 * it together with its marks. Both rely on the bounds from FindReferenceAtCaret, and whether the
 * memo changed is read from the edit's modify mark on OK.
 */
#include "dialogs/memo_load_dlg.h"

#include "dialogs/dialog_templates.h"
#include "dialogs/expression_build_dlg.h"
#include "dialogs/select_exp_field_dlg.h"
#include "toolkit/resource_strings.h"

#include <algorithm>

namespace KXDesign {

using namespace KXPlatform;
using KXReuse::GetResString;

namespace {

enum : int { kEdit = 214, kInsertField = 215, kExpression = 216 };

// Both marks are two characters long, and the offsets of 2 in the search and in
// BuildExpressionAtCaret depend on that.
const QString kOpen = QStringLiteral("[#");
const QString kClose = QStringLiteral("#]");

// The last occurrence of what starting at or before from; -1 when none.
qsizetype LastAtOrBefore(const QString& text, const QString& what, qsizetype from)
{
    // A negative start would make lastIndexOf count from the end of the text, so a caret at 0 has
    // to be answered here.
    return from < 0 ? -1 : text.lastIndexOf(what, from);
}

} // namespace

// In "a[#b#]c" a caret at 3 finds the opening mark at 1 and the closing one at 4, so start is 1
// and end is 4. A caret at 1, before the "[", or at 5, past the closing "#", is outside.
bool FindReferenceAtCaret(const QString& text, int selStart, int selEnd, int* start, int* end)
{
    const qsizetype s = std::max(selStart, 0);
    const qsizetype e = std::max(selEnd, 0);
    const qsizetype i = LastAtOrBefore(text, kOpen, s - 1);
    const qsizetype j = LastAtOrBefore(text, kClose, s - 1);
    // The nearest mark to the left must be an opening one; a closing mark after it means that
    // reference has already ended.
    if (i < 0 || (j >= 0 && i <= j))
        return false;
    // The closing mark never shares the "#" of the opening one ("[#]").
    const qsizetype k = text.indexOf(kClose, std::max(e, i + 2));
    const qsizetype nextOpen = text.indexOf(kOpen, e);
    // Another opening mark before the next closing one means the reference on the left is not
    // closed, so it does not count.
    if (k < 0 || (nextOpen >= 0 && nextOpen < k))
        return false;
    if (start)
        *start = int(i);
    if (end)
        *end = int(k);
    return true;
}

CMemoLoadDlg::CMemoLoadDlg(QWidget* parent) : CTemplateDialog(DialogTemplateOf(kMemoLoadDlgId), parent)
{
    m_edit = GetDlgItem(kEdit);
}

bool CMemoLoadDlg::OnInitDialog()
{
    CenterWindow(this, parentWidget());
    setWindowTitle(GetResString(28029));
    SetDlgItemText(kInsertField, GetResString(28025));
    SetDlgItemText(kExpression, GetResString(28030));
    SetDlgItemText(IDOK, GetResString(28004));
    SetDlgItemText(IDCANCEL, GetResString(28005));
    SetDlgItemText(kEdit, m_text);
    // Cleared after the text is set, so that filling the edit does not count as an edit by the
    // user.
    Edit_SetModify(m_edit, false);
    m_modified = false;
    return true;
}

bool CMemoLoadDlg::ReferenceAtCaret(int* start, int* end) const
{
    int s = 0;
    int e = 0;
    Edit_GetSel(m_edit, &s, &e);
    return FindReferenceAtCaret(GetDlgItemText(kEdit), s, e, start, end);
}

void CMemoLoadDlg::InsertField()
{
    QString reference;
    if (!PickDataReference(m_report, false, &reference))
        return;
    // Inside a reference the marks are already there, and a second pair would nest and break the
    // search for the bounds.
    const bool inside = ReferenceAtCaret(nullptr, nullptr);
    Edit_ReplaceSel(m_edit, inside ? reference : kOpen + reference + kClose);
}

void CMemoLoadDlg::BuildExpressionAtCaret()
{
    int start = 0;
    int end = 0;
    const bool inside = ReferenceAtCaret(&start, &end);
    // The content lies between the marks: start 1 and end 4 give mid(3, 1), the "b" of "a[#b#]c".
    QString text = inside ? GetDlgItemText(kEdit).mid(start + 2, end - start - 2) : QString();
    if (!BuildExpression(m_report, false, &text))
        return;
    // Selects the old reference with both its marks, so the replacement below, which brings its
    // own marks, does not double them. Outside a reference the user's selection is replaced
    // instead.
    if (inside)
        Edit_SetSel(m_edit, start, end + 2);
    Edit_ReplaceSel(m_edit, kOpen + text + kClose);
}

bool CMemoLoadDlg::OnCommand(int id, int code)
{
    if (code != BN_CLICKED)
        return false;
    switch (id) {
    case kInsertField:
        InsertField();
        return true;
    case kExpression:
        BuildExpressionAtCaret();
        return true;
    case IDOK:
        m_modified = Edit_GetModify(m_edit);
        m_text = GetDlgItemText(kEdit);
        EndDialog(IDOK);
        return true;
    default:
        return false;
    }
}

QString EditMemoText(CDSReport* report, const QString& text, bool* changed)
{
    CMemoLoadDlg dialog(GetActiveWindow());
    dialog.SetReport(report);
    dialog.SetText(text);
    const bool edited = dialog.DoModal() == IDOK && dialog.IsModified();
    // A memo emptied by the user and a cancelled dialog both return an empty text; only changed
    // tells them apart.
    if (changed)
        *changed = edited;
    return edited ? dialog.GetText() : QString();
}

} // namespace KXDesign
