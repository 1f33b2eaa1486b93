#pragma once
// The font dialog, centred on its owner, without the colour choice.
#include "platform/gdi/gdi.h"
#include "platform/win/common_dialogs.h"
#include "platform/win/win_types.h"

namespace KXReuse {

// Items of the font dialog: the colour label and the colour box.
constexpr int kFontDialogColorLabel = 1091;
constexpr int kFontDialogColorBox = 1139;

class CCenterFontDialog {
public:
    explicit CCenterFontDialog(const KXPlatform::LOGFONTW* font = nullptr,
                               DWORD flags = KXPlatform::CF_EFFECTS | KXPlatform::CF_SCREENFONTS,
                               QWidget* parent = nullptr);
    virtual ~CCenterFontDialog() = default;

    // Runs the dialog with the hook; IDOK or IDCANCEL. On OK m_lf holds the choice.
    int DoModal(QWidget* parent = nullptr);

    // WM_INITDIALOG centres the dialog on its owner and disables the colour
    // label and box, then the platform's hook continues.
    virtual KXPlatform::INT_PTR HookProc(QWidget* dialog, UINT message, KXPlatform::WPARAM wParam,
                                         KXPlatform::LPARAM lParam);

    KXPlatform::LOGFONTW m_lf;
    KXPlatform::CHOOSEFONTW m_cf;
};

} // namespace KXReuse
