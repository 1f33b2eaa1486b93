/*
 * Asks the user whether to correct or drop a refused value. ShowPropertyError loads the dialog
 * template and runs the dialog modally, and OnInitDialog fills in the texts and the icon before
 * the choice is returned.
 */
#include "property/property_error_message_dlg.h"

#include "platform/win/message_box.h"
#include "toolkit/resource_strings.h"

#include <QApplication>
#include <QLabel>
#include <QStyle>

namespace KXDesign::KXProperty {

using namespace KXPlatform;

CPropertyErrorMessageDlg::CPropertyErrorMessageDlg(const DialogTemplate& tmpl, QString message, QWidget* parent)
    : CTemplateDialog(tmpl, parent), m_message(std::move(message))
{
}

bool CPropertyErrorMessageDlg::OnInitDialog()
{
    setWindowTitle(KXReuse::GetResString(kIdPropertyErrorCaption));
    SetDlgItemText(kPropertyErrorTitleId, KXReuse::GetResString(kIdPropertyErrorTitle));
    SetDlgItemText(IDOK, KXReuse::GetResString(kIdOk));
    SetDlgItemText(IDCANCEL, KXReuse::GetResString(kIdCancel));
    SetDlgItemText(kPropertyErrorMessageId, m_message);
    if (auto* icon = Item<QLabel>(kPropertyErrorIconId)) {
        // The shorter side is used so that the square icon fits a label of 40 by 32 as 32 by 32.
        const int size = icon->width() < icon->height() ? icon->width() : icon->height();
        icon->setPixmap(QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(size, size));
    }
    CenterWindow(this, parentWidget());
    return true;
}

int ShowPropertyError(const QString& message)
{
    DialogTemplate tmpl;
    QString reason;
    if (!LoadDialogTemplate(kPropertyErrorDialogId, &tmpl, &reason))
        return IDCANCEL;
    CPropertyErrorMessageDlg dialog(tmpl, message, GetActiveWindow());
    // A result other than IDOK counts as Cancel, which makes the grid's CommitEdit reload the
    // stored value.
    return dialog.DoModal() == IDOK ? IDOK : IDCANCEL;
}

} // namespace KXDesign::KXProperty
