/*
 * Edits one picture in a modal dialog and hands it back to the caller. EditPicture seeds the
 * dialog with the caller's picture, runs it, and copies the held picture out only when OK closed
 * it and something changed. Load and Clear replace the held picture, set the modified flag and ask
 * for a repaint, which paintEvent answers by drawing the preview over the dialog's own background.
 */
#include "dialogs/picture_load_dlg.h"

#include "dialogs/dialog_templates.h"
#include "dialogs/file_dialogs.h"
#include "platform/gdi/gdi.h"
#include "platform/win/message_box.h"
#include "toolkit/pictures.h"
#include "toolkit/resource_strings.h"
#include "toolkit/url_download.h"

#include <QPainter>

namespace KXDesign {

using namespace KXPlatform;
using KXReuse::GetResString;

namespace {
constexpr int kLoad = 1003;
constexpr int kClear = 1004;
constexpr int kPreview = 1005;
} // namespace

// Opens a painter on the dialog itself, so it has to be called from that dialog's paintEvent.
// Without a picture, backStyle 1 fills the inside white and other values leave just the edge.
void PaintPicturePreview(CTemplateDialog& dialog, int markerId, IPicture* picture, int backStyle)
{
    QWidget* marker = dialog.GetDlgItem(markerId);
    if (!marker)
        return;
    const QRect g = marker->geometry();
    // Built from width and height because QRect::right() is one less than the RECT edge: left 10
    // and width 100 need 110, not 109.
    RECT r{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
    QPainter painter(&dialog);
    CPainterDC dc(painter);
    DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT);
    // The sunken edge is two pixels thick, so the content starts inside it.
    InflateRect(&r, -2, -2);
    if (backStyle == 1 && picture == nullptr) {
        HBRUSH white = CreateSolidBrush(0xFFFFFF);
        FillRect(dc, &r, white);
        DeleteObject(white);
        return;
    }
    if (picture)
        KXReuse::DrawPictureInRect(picture, 3, 4, dc, &r, 0xFFFFFF, backStyle, false, nullptr);
}

CPictureLoadDlg::CPictureLoadDlg(QWidget* parent) : CTemplateDialog(DialogTemplateOf(kPictureLoadDlgId), parent) {}

bool CPictureLoadDlg::OnInitDialog()
{
    setWindowTitle(GetResString(28059));
    SetDlgItemText(kLoad, GetResString(28060));
    SetDlgItemText(kClear, GetResString(28061));
    SetDlgItemText(IDOK, GetResString(28004));
    SetDlgItemText(IDCANCEL, GetResString(28005));
    CenterWindow(this, parentWidget());
    return true;
}

bool CPictureLoadDlg::OnCommand(int id, int code)
{
    if (code != BN_CLICKED)
        return false;
    if (id == kLoad)
        Load();
    else if (id == kClear)
        Clear();
    else
        return false;
    return true;
}

void CPictureLoadDlg::Load()
{
    const QString path = BrowsePictureFile();
    if (path.isEmpty())
        return;
    // A file that cannot be loaded keeps the picture held, and nothing changes.
    ComPtr<IPicture> loaded;
    if (FAILED(LoadPictureFromFileOrUrl(loaded.ReleaseAndGetAddressOf(), path, nullptr)) || !loaded)
        return;
    m_picture = loaded;
    m_modified = 1;
    update();
}

void CPictureLoadDlg::Clear()
{
    // Clearing an empty dialog is no change, so OK then still reports nothing modified.
    if (!m_picture)
        return;
    m_picture.Reset();
    update();
    m_modified = 1;
}

void CPictureLoadDlg::paintEvent(QPaintEvent* event)
{
    CTemplateDialog::paintEvent(event);
    PaintPicturePreview(*this, kPreview, m_picture.Get(), 1);
}

bool EditPicture(QWidget* parent, ComPtr<IPicture>* picture)
{
    CPictureLoadDlg dialog(parent);
    dialog.SetPicture(picture->Get());
    if (dialog.DoModal() != IDOK || !dialog.IsModified())
        return false;
    *picture = dialog.GetPicture();
    return true;
}

} // namespace KXDesign
