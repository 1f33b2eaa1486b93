#pragma once
// CPropertyErrorMessageDlg: the dialog the property grid shows when a value
// was refused: the message, OK to correct the typed text, Cancel to revert.
#include "platform/win/template_dialog.h"

#include <QString>

namespace KXDesign::KXProperty {

inline constexpr int kPropertyErrorDialogId = 207;
inline constexpr int kPropertyErrorIconId = 201;
inline constexpr int kPropertyErrorTitleId = 202;
inline constexpr int kPropertyErrorMessageId = 203;
inline constexpr UINT kIdPropertyErrorCaption = 28017;
inline constexpr UINT kIdPropertyErrorTitle = 28018;
inline constexpr UINT kIdOk = 28004;
inline constexpr UINT kIdCancel = 28005;

class CPropertyErrorMessageDlg : public KXPlatform::CTemplateDialog {
public:
    CPropertyErrorMessageDlg(const KXPlatform::DialogTemplate& tmpl, QString message, QWidget* parent);

protected:
    bool OnInitDialog() override;

private:
    QString m_message;
};

// Shows the dialog over the active window; IDOK or IDCANCEL (IDCANCEL when
// the dialog's template cannot be read).
int ShowPropertyError(const QString& message);

} // namespace KXDesign::KXProperty
