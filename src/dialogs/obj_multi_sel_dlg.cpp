/*
 * Splits object names between an available and a chosen list box and turns the chosen rows, in
 * their order, back into one ";"-joined string. SelectMultipleObjects hands over the candidates
 * and the old string before DoModal, OnInitDialog fills both boxes from them, and OnCommand routes
 * buttons and double clicks to the two move methods. While the dialog runs, the boxes hold the
 * state: m_list is rebuilt from the chosen box only on OK, so a cancelled run leaves it as it was.
 */
#include "dialogs/obj_multi_sel_dlg.h"

#include "dialogs/dialog_templates.h"
#include "model/object.h"
#include "toolkit/resource_strings.h"

#include <QStringList>

namespace KXDesign {

using namespace KXPlatform;
using KXReuse::GetResString;

namespace {

enum : int {
    kChosenList = 250,
    kAvailableList = 209,
    kUp = 205,
    kDown = 206,
    kAdd = 210,
    kRemove = 249,
    kAvailableLabel = 260,
    kChosenLabel = 261,
};

} // namespace

CObjMultiSelDlg::CObjMultiSelDlg(QWidget* parent) : CTemplateDialog(DialogTemplateOf(kObjMultiSelDlgId), parent)
{
    m_chosen = GetDlgItem(kChosenList);
    m_available = GetDlgItem(kAvailableList);
}

bool CObjMultiSelDlg::OnInitDialog()
{
    setWindowTitle(GetResString(28039));
    SetDlgItemText(kAvailableLabel, GetResString(28040));
    SetDlgItemText(kChosenLabel, GetResString(28041));
    SetDlgItemText(kUp, GetResString(28009));
    SetDlgItemText(kDown, GetResString(28010));
    SetDlgItemText(IDOK, GetResString(28004));
    SetDlgItemText(IDCANCEL, GetResString(28005));
    CenterWindow(this, parentWidget());
    const QStringList names = m_list.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    ListBox_ResetContent(m_available);
    ListBox_ResetContent(m_chosen);
    // Null candidates are skipped, and a name already chosen is left out so that it does not stand
    // in both boxes.
    for (CDSObject* candidate : m_candidates) {
        const QString name = candidate ? candidate->GetName() : QString();
        if (candidate && !names.contains(name))
            ListBox_AddString(m_available, name);
    }
    // Names that match no candidate are listed too, so OK keeps them unless the user removes them.
    for (const QString& name : names)
        ListBox_AddString(m_chosen, name);
    m_modified = false;
    return true;
}

void CObjMultiSelDlg::MoveSelected(QWidget* from, QWidget* to)
{
    const int index = ListBox_GetCurSel(from);
    if (index < 0)
        return;
    // The text is read before the delete, after which the index no longer points at this row.
    const QString name = ListBox_GetText(from, index);
    ListBox_DeleteString(from, index);
    ListBox_AddString(to, name);
    m_modified = true;
}

void CObjMultiSelDlg::MoveChosen(int step)
{
    const int index = ListBox_GetCurSel(m_chosen);
    const int target = index + step;
    // The index needs its own test: with no selection it is -1, and a step of 1 would give the
    // valid-looking target 0.
    if (index < 0 || target < 0 || target >= ListBox_GetCount(m_chosen))
        return;
    const QString name = ListBox_GetText(m_chosen, index);
    ListBox_DeleteString(m_chosen, index);
    // Once the row is out, target is already its final place: moving B down in A, B, C leaves A,
    // C, and inserting at 2 gives A, C, B.
    ListBox_InsertString(m_chosen, target, name);
    ListBox_SetCurSel(m_chosen, target);
    m_modified = true;
}

bool CObjMultiSelDlg::OnCommand(int id, int code)
{
    switch (id) {
    case kAdd:
        if (code == BN_CLICKED)
            MoveSelected(m_available, m_chosen);
        return true;
    case kAvailableList:
        if (code == LBN_DBLCLK)
            MoveSelected(m_available, m_chosen);
        return true;
    case kRemove:
        if (code == BN_CLICKED)
            MoveSelected(m_chosen, m_available);
        return true;
    case kChosenList:
        if (code == LBN_DBLCLK)
            MoveSelected(m_chosen, m_available);
        return true;
    case kUp:
    case kDown:
        if (code == BN_CLICKED)
            MoveChosen(id == kUp ? -1 : 1);
        return true;
    case IDOK: {
        if (code != BN_CLICKED)
            return false;
        QStringList names;
        for (int i = 0; i < ListBox_GetCount(m_chosen); ++i)
            names.append(ListBox_GetText(m_chosen, i));
        m_list = names.join(QLatin1Char(';'));
        EndDialog(IDOK);
        return true;
    }
    default:
        return false;
    }
}

// The flag records that a move took place, not a net difference, so moving a name away and back
// still counts as a change. On false *list is left untouched; a null list starts the dialog with
// nothing chosen.
bool SelectMultipleObjects(const std::vector<CDSObject*>& candidates, QString* list)
{
    CObjMultiSelDlg dialog(GetActiveWindow());
    dialog.SetCandidates(candidates);
    dialog.SetNameList(list ? *list : QString());
    if (dialog.DoModal() != IDOK || !dialog.IsModified())
        return false;
    if (list)
        *list = dialog.GetNameList();
    return true;
}

} // namespace KXDesign
