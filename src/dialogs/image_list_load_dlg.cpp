/*
 * Edits a private vector of picture references beside a list box whose items are only numbers.
 * Item i always stands for m_pictures[i], so adding and removing must change both, whereas moving
 * changes the vector alone. Each change ends in UpdateSizeText, which refreshes the size text and
 * schedules the repaint that draws the preview. EditImageList fills the dialog before DoModal and
 * writes the vector back to the report only after OK with a change.
 */
#include "dialogs/image_list_load_dlg.h"

#include "dialogs/dialog_templates.h"
#include "dialogs/file_dialogs.h"
#include "dialogs/picture_load_dlg.h"
#include "model/design_host.h"
#include "model/image_list.h"
#include "model/report.h"
#include "platform/win/message_box.h"
#include "toolkit/pictures.h"
#include "toolkit/resource_strings.h"
#include "toolkit/url_download.h"

#include <QListWidget>

#include <utility>

namespace KXDesign {

using namespace KXPlatform;
using KXReuse::GetResString;

namespace {
constexpr int kNumberLabel = 258;
constexpr int kSizeLabel = 259;
constexpr int kList = 204;
constexpr int kUp = 205;
constexpr int kDown = 206;
constexpr int kAdd = 207;
constexpr int kRemove = 208;
constexpr int kSize = 213;
constexpr int kPreview = 1005;
} // namespace

CImageListLoadDlg::CImageListLoadDlg(QWidget* parent)
    : CTemplateDialog(DialogTemplateOf(kImageListLoadDlgId), parent)
{
    m_list = GetDlgItem(kList);
}

bool CImageListLoadDlg::OnInitDialog()
{
    setWindowTitle(GetResString(28026));
    SetDlgItemText(kNumberLabel, GetResString(28027));
    SetDlgItemText(kSizeLabel, GetResString(28028));
    SetDlgItemText(kUp, GetResString(28009));
    SetDlgItemText(kDown, GetResString(28010));
    SetDlgItemText(kAdd, GetResString(28011));
    SetDlgItemText(kRemove, GetResString(28012));
    SetDlgItemText(IDOK, GetResString(28004));
    SetDlgItemText(IDCANCEL, GetResString(28005));
    CenterWindow(this, parentWidget());
    // The pictures must have been set before the dialog is initialised, since this loop makes one
    // item for each of them.
    for (size_t i = 0; i < m_pictures.size(); ++i)
        AddItem();
    ListBox_SetCurSel(m_list, m_pictures.empty() ? -1 : 0);
    UpdateSizeText();
    return true;
}

// An item numbered by its position; the numbers are drawn centred.
int CImageListLoadDlg::AddItem()
{
    // The number is taken from the count before the item is added: with three items present the
    // new one is labelled "4".
    const int index = ListBox_AddString(m_list, QString::number(ListBox_GetCount(m_list) + 1));
    if (auto* list = qobject_cast<QListWidget*>(m_list); list && list->item(index))
        list->item(index)->setTextAlignment(Qt::AlignCenter);
    return index;
}

void CImageListLoadDlg::UpdateSizeText()
{
    // Requested before the early returns below, so the preview is redrawn also when nothing is
    // selected or the size is unknown.
    update();
    const int sel = ListBox_GetCurSel(m_list);
    if (sel < 0 || sel >= int(m_pictures.size())) {
        SetDlgItemText(kSize, QString());
        return;
    }
    IPicture* picture = m_pictures[size_t(sel)].Get();
    OLE_XSIZE_HIMETRIC width = 0;
    OLE_YSIZE_HIMETRIC height = 0;
    // A null entry is possible in the vector and is shown as "Unknown", as is a picture that does
    // not report its size.
    if (!picture || FAILED(picture->get_Width(&width)) || FAILED(picture->get_Height(&height))) {
        SetDlgItemText(kSize, QStringLiteral("Unknown"));
        return;
    }
    // A HIMETRIC unit is 0.01 mm, 2540 to the inch, so at 96 dpi a picture of 2540 by 1270 units
    // reads "96 * 48". Width and height use their own resolution.
    SetDlgItemText(kSize, QStringLiteral("%1 * %2")
                              .arg(KXReuse::HimetricToDevicePixels(LONG(width), logicalDpiX()))
                              .arg(KXReuse::HimetricToDevicePixels(LONG(height), logicalDpiY())));
}

bool CImageListLoadDlg::OnCommand(int id, int code)
{
    // The list is handled before the click test because its selection change carries a different
    // code and would be turned away there.
    if (id == kList) {
        if (code == LBN_SELCHANGE)
            UpdateSizeText();
        return code == LBN_SELCHANGE;
    }
    if (code != BN_CLICKED)
        return false;
    switch (id) {
    case kAdd: Add(); return true;
    case kRemove: Remove(); return true;
    case kUp: Move(-1); return true;
    case kDown: Move(1); return true;
    // OK and Cancel are not handled here; returning false leaves them to the base dialog.
    default: return false;
    }
}

void CImageListLoadDlg::Add()
{
    const QString path = BrowsePictureFile();
    if (path.isEmpty())
        return;
    ComPtr<IPicture> picture;
    // A file that cannot be loaded adds nothing, without a message.
    if (FAILED(LoadPictureFromFileOrUrl(picture.ReleaseAndGetAddressOf(), path, nullptr)) || !picture)
        return;
    // Set only once the picture has loaded, so a cancelled or failed choice does not make the list
    // count as changed.
    m_modified = 1;
    AddItem();
    m_pictures.push_back(picture);
    // The item and its picture must both exist by now, because UpdateSizeText looks the picture up
    // by the selected index.
    ListBox_SetCurSel(m_list, ListBox_GetCount(m_list) - 1);
    UpdateSizeText();
}

void CImageListLoadDlg::Remove()
{
    const int sel = ListBox_GetCurSel(m_list);
    if (sel < 0 || sel >= int(m_pictures.size()))
        return;
    m_modified = 1;
    m_pictures.erase(m_pictures.begin() + sel);
    // The numbers are positions: the last one goes.
    const int count = ListBox_DeleteString(m_list, ListBox_GetCount(m_list) - 1);
    // The selection stays at the same position and so shows the picture that moved up. With three
    // pictures, removing index 2 leaves count 2 and selects index 1; removing the only picture
    // gives -1, no selection.
    if (sel >= count)
        ListBox_SetCurSel(m_list, count - 1);
    else
        ListBox_SetCurSel(m_list, sel);
    UpdateSizeText();
}

void CImageListLoadDlg::Move(int step)
{
    const int sel = ListBox_GetCurSel(m_list);
    const int other = sel + step;
    // Stops the first picture from moving up and the last from moving down, and does nothing
    // without a selection.
    if (sel < 0 || other < 0 || other >= ListBox_GetCount(m_list) || other >= int(m_pictures.size()))
        return;
    m_modified = 1;
    // Only the pictures change places. The item labels are positions and stay right, and the
    // selection follows the moved picture.
    std::swap(m_pictures[size_t(sel)], m_pictures[size_t(other)]);
    ListBox_SetCurSel(m_list, other);
    UpdateSizeText();
}

void CImageListLoadDlg::paintEvent(QPaintEvent* event)
{
    // The base class paints first, so that the preview drawn afterwards lies on top of it.
    CTemplateDialog::paintEvent(event);
    const int sel = ListBox_GetCurSel(m_list);
    IPicture* picture = sel >= 0 && sel < int(m_pictures.size()) ? m_pictures[size_t(sel)].Get() : nullptr;
    PaintPicturePreview(*this, kPreview, picture, 2);
}

bool EditImageList(CDSReport* report)
{
    // A null report, a report without an image list and a list of another class all end here with
    // false.
    auto* list = report ? dynamic_cast<CDSImageList*>(report->ImageList()) : nullptr;
    if (!list)
        return false;
    CImageListLoadDlg dialog(GetActiveWindow());
    // The dialog works on its own vector, so Cancel leaves the report's list as it was.
    dialog.SetPictures(list->Pictures());
    if (dialog.DoModal() != IDOK || !dialog.IsModified())
        return false;
    // Recorded before the pictures are replaced, since an undo record needs the state from before
    // the change.
    list->RecordPropertyChange(kRefreshLayout);
    list->SetPictures(dialog.GetPictures());
    if (IDesignHost* designer = list->GetDesigner()) {
        designer->SetDirty(true);
        designer->SetPreviewStale(true);
    }
    return true;
}

} // namespace KXDesign
