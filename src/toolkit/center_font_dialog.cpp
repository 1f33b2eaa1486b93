/*
 * Runs the font dialog on a LOGFONTW: DoModal turns it into FontValues, shows the dialog under a
 * hook that centres it and disables the colour items, and converts the choice back on OK. Cancel
 * leaves m_lf as it was.
 */
#include "center_font_dialog.h"

#include "center_dialog_hook.h"
#include "kx_window_base.h"
#include "platform/win/message_box.h"
#include "platform/win/template_dialog.h"

#include <cmath>

namespace KXReuse {

using namespace KXPlatform;

namespace {

FontValues ValuesFromLogFont(const LOGFONTW& lf)
{
    FontValues values;
    values.name = FaceNameOf(lf);
    // A negative lfHeight is a character height, so only its size counts. At 96 dpi, 16 pixels
    // give 16 * 72 / 96 = 12 points, rounded to hundredths; a height of 0 keeps the default size
    // of FontValues.
    const int height = lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight;
    if (height > 0)
        values.points = std::round(height * 72.0 / ScreenDpi() * 100.0) / 100.0;
    values.weight = lf.lfWeight;
    values.charset = lf.lfCharSet;
    values.italic = lf.lfItalic != 0;
    values.underline = lf.lfUnderline != 0;
    values.strike = lf.lfStrikeOut != 0;
    return values;
}

} // namespace

CCenterFontDialog::CCenterFontDialog(const LOGFONTW* font, DWORD flags, QWidget* parent)
{
    if (font)
        m_lf = *font;
    m_cf.hwndOwner = parent;
    m_cf.Flags = flags | CF_ENABLEHOOK | (font ? CF_INITTOLOGFONTSTRUCT : 0);
}

int CCenterFontDialog::DoModal(QWidget* parent)
{
    if (parent)
        m_cf.hwndOwner = parent;
    if (!m_cf.hwndOwner)
        m_cf.hwndOwner = GetActiveWindow();
    m_cf.Flags |= CF_ENABLEHOOK;
    // Without this flag m_cf.font goes to the dialog as it stands.
    if (m_cf.Flags & CF_INITTOLOGFONTSTRUCT)
        m_cf.font = ValuesFromLogFont(m_lf);
    CCenterDialogHook hook([this](QWidget* dialog) { HookProc(dialog, WM_INITDIALOG, 0, 0); });
    if (!ChooseFont(&m_cf))
        return IDCANCEL;
    m_lf = LogFontFromValues(m_cf.font);
    return IDOK;
}

INT_PTR CCenterFontDialog::HookProc(QWidget* dialog, UINT message, WPARAM, LPARAM)
{
    if (message != WM_INITDIALOG || !dialog)
        return 0;
    CenterWindow(dialog, m_cf.hwndOwner ? m_cf.hwndOwner : dialog->parentWidget());
    if (auto* templ = dynamic_cast<CTemplateDialog*>(dialog)) {
        templ->EnableWindow(kFontDialogColorLabel, false);
        templ->EnableWindow(kFontDialogColorBox, false);
    }
    // The platform's hook answers the initialisation: the default focus stays.
    return TRUE;
}

} // namespace KXReuse
