/*
 * Runs the open or save dialog on one OPENFILENAMEW that carries the owner, flags and file name.
 * DoModal settles the owner, then keeps a hook alive during the call, which routes the first shown
 * dialog through OnNotify to OnInitDone for centring.
 */
#include "center_file_dialog.h"

#include "center_dialog_hook.h"
#include "platform/win/message_box.h"
#include "platform/win/template_dialog.h"

namespace KXReuse {

using namespace KXPlatform;

CCenterFileDialog::CCenterFileDialog(bool openFileDialog, const QString& defaultExtension, const QString& fileName,
                                     DWORD flags, const QString& filter, QWidget* parent)
    : m_openFileDialog(openFileDialog)
{
    m_ofn.hwndOwner = parent;
    m_ofn.lpstrDefExt = defaultExtension;
    m_ofn.lpstrFile = fileName;
    m_ofn.lpstrFilter = filter;
    m_ofn.Flags = flags | OFN_EXPLORER | OFN_ENABLEHOOK;
}

int CCenterFileDialog::DoModal(QWidget* parent)
{
    if (parent)
        m_ofn.hwndOwner = parent;
    // The owner is taken in this order: the argument, the constructor's parent, the active window.
    if (!m_ofn.hwndOwner)
        m_ofn.hwndOwner = GetActiveWindow();
    m_ofn.Flags |= OFN_EXPLORER | OFN_ENABLEHOOK;
    // Lives on the stack around the modal call, so the filter is gone when DoModal returns.
    CCenterDialogHook hook([this](QWidget* dialog) { OnNotify(dialog, CDN_INITDONE); });
    const BOOL ok = m_openFileDialog ? GetOpenFileName(&m_ofn) : GetSaveFileName(&m_ofn);
    return ok ? IDOK : IDCANCEL;
}

LRESULT CCenterFileDialog::OnNotify(QWidget* dialog, UINT code)
{
    switch (code) {
    case CDN_INITDONE:
        OnInitDone(dialog);
        return 0;
    case CDN_INCLUDEITEM:
        return 1;
    default:
        return 0;
    }
}

void CCenterFileDialog::OnInitDone(QWidget* dialog)
{
    CenterWindow(dialog, m_ofn.hwndOwner ? m_ofn.hwndOwner : dialog->parentWidget());
}

} // namespace KXReuse
