#pragma once
// The open and save dialog, centred on its owner once it is initialised.
#include "platform/win/common_dialogs.h"
#include "platform/win/win_types.h"

namespace KXReuse {

using KXPlatform::LRESULT;

// Notification codes of the file dialog (CDN_FIRST = -601).
constexpr UINT CDN_INITDONE = 0u - 601u;
constexpr UINT CDN_SELCHANGE = 0u - 602u;
constexpr UINT CDN_FOLDERCHANGE = 0u - 603u;
constexpr UINT CDN_SHAREVIOLATION = 0u - 604u;
constexpr UINT CDN_HELP = 0u - 605u;
constexpr UINT CDN_FILEOK = 0u - 606u;
constexpr UINT CDN_TYPECHANGE = 0u - 607u;
constexpr UINT CDN_INCLUDEITEM = 0u - 608u;

class CCenterFileDialog {
public:
    CCenterFileDialog(bool openFileDialog, const QString& defaultExtension = QString(),
                      const QString& fileName = QString(),
                      DWORD flags = KXPlatform::OFN_HIDEREADONLY | KXPlatform::OFN_OVERWRITEPROMPT,
                      const QString& filter = QString(), QWidget* parent = nullptr);
    virtual ~CCenterFileDialog() = default;

    // Runs the dialog (Explorer style, with the hook); IDOK or IDCANCEL.
    int DoModal(QWidget* parent = nullptr);

    // The dialog's notifications: initialised centres it, every item is
    // included (1), the others answer 0.
    virtual LRESULT OnNotify(QWidget* dialog, UINT code);
    virtual void OnInitDone(QWidget* dialog);

    QString GetPathName() const { return m_ofn.lpstrFile; }
    QString GetFileTitle() const { return m_ofn.lpstrFileTitle; }

    KXPlatform::OPENFILENAMEW m_ofn;
    bool m_openFileDialog;
};

} // namespace KXReuse
