/*
 * Edits an RTF text in a modal dialog. The text enters through m_rtf, is encoded to bytes and
 * streamed into the edit's document; on OK the document is streamed out and decoded back into
 * m_rtf. The edit's modify flag gathers typing, loading and clearing, and OK turns it into the
 * result that EditRichText checks before it touches the caller's string.
 */
#include "dialogs/rich_text_load_dlg.h"

#include "dialogs/dialog_templates.h"
#include "dialogs/file_dialogs.h"
#include "platform/richedit/code_page.h"
#include "toolkit/module_state.h"
#include "toolkit/resource_strings.h"
#include "toolkit/rich_text.h"
#include "toolkit/url_download.h"

#include "kx/com/task_memory.h"

#include <QTextEdit>

namespace KXDesign {

using namespace KXPlatform;
using KXReuse::GetResString;

namespace {
constexpr int kHint = 275;
constexpr int kEdit = 1010;
constexpr int kLoad = 1011;
constexpr int kClear = 1012;

// Encoding on the way in and decoding on the way out both use this page, so characters outside
// ASCII survive the round trip only while the two agree.
int CurrentCodePage() { return int(KXReuse::CModuleState::Instance().CurrentLanguage().codePage); }
} // namespace

CRichTextLoadDlg::CRichTextLoadDlg(QWidget* parent) : CTemplateDialog(DialogTemplateOf(kRichTextLoadDlgId), parent)
{
    // Null when the item is absent or is not a QTextEdit, which is why StreamIn, Clear and
    // resizeEvent test it first.
    m_edit = qobject_cast<QTextEdit*>(GetDlgItem(kEdit));
}

bool CRichTextLoadDlg::OnInitDialog()
{
    setWindowTitle(GetResString(28062));
    SetDlgItemText(kHint, GetResString(28063));
    SetDlgItemText(kLoad, GetResString(28060));
    SetDlgItemText(kClear, GetResString(28061));
    SetDlgItemText(IDOK, GetResString(28004));
    SetDlgItemText(IDCANCEL, GetResString(28005));
    CenterWindow(this, parentWidget());
    StreamIn();
    // Has to follow StreamIn: filling the document is not a user's edit, and the flag must start
    // out false for OK to report real changes only.
    Edit_SetModify(m_edit, false);
    return true;
}

void CRichTextLoadDlg::StreamIn()
{
    if (!m_edit)
        return;
    const QByteArray bytes = EncodeCodePage(m_rtf, CurrentCodePage());
    KXReuse::RichEditStreamIn(m_edit->document(), bytes.constData(), size_t(bytes.size()), false);
}

bool CRichTextLoadDlg::OnCommand(int id, int code)
{
    if (code != BN_CLICKED)
        return false;
    switch (id) {
    case kLoad: Load(); return true;
    case kClear: Clear(); return true;
    case IDOK: Ok(); return true;
    default: return false;
    }
}

void CRichTextLoadDlg::Load()
{
    QString path;
    if (!PromptOpenFileName(&path, GetResString(27010), QStringLiteral("rtf"), QString()) || path.isEmpty())
        return;
    // A file that yields no text keeps the text shown, and nothing changes.
    const QString loaded = LoadTextFromFileOrUrl(path, nullptr);
    if (loaded.isEmpty())
        return;
    m_rtf = loaded;
    StreamIn();
    // Set by hand, since the new content arrives by streaming and not by typing.
    Edit_SetModify(m_edit, true);
}

void CRichTextLoadDlg::Clear()
{
    if (!m_edit)
        return;
    m_edit->selectAll();
    // textCursor() returns a copy, but removing through it still edits the document. m_rtf keeps
    // the old text until Ok reads the document again.
    m_edit->textCursor().removeSelectedText();
    Edit_SetModify(m_edit, true);
}

void CRichTextLoadDlg::Ok()
{
    m_modified = Edit_GetModify(m_edit) ? 1 : 0;
    BYTE* buffer = nullptr;
    const LONG count = m_edit ? KXReuse::RichEditStreamOut(m_edit->document(), &buffer) : 0;
    // The length comes from count, not from a terminator. No buffer gives an empty text.
    m_rtf = buffer ? DecodeCodePage(QByteArray(reinterpret_cast<const char*>(buffer), count), CurrentCodePage())
                   : QString();
    // The buffer is ours to free, and only after the decoding above has read it. CoTaskMemFree
    // accepts null.
    CoTaskMemFree(buffer);
    EndDialog(IDOK);
}

// The button row keeps to the bottom edge, OK and Cancel to the right one, and
// the text takes the rest; the margin is the Load button's left edge.
void CRichTextLoadDlg::resizeEvent(QResizeEvent* event)
{
    CTemplateDialog::resizeEvent(event);
    QWidget* load = GetDlgItem(kLoad);
    QWidget* clear = GetDlgItem(kClear);
    QWidget* ok = GetDlgItem(IDOK);
    QWidget* cancel = GetDlgItem(IDCANCEL);
    if (!load || !clear || !ok || !cancel || !m_edit)
        return;
    const QRect loadR = load->geometry();
    const QRect clearR = clear->geometry();
    const QRect okR = ok->geometry();
    const QRect cancelR = cancel->geometry();
    const QRect editR = m_edit->geometry();
    const int m = loadR.left();
    const int bottom = height() - m;
    const int top = bottom - okR.height();
    // Both gaps are read from the present layout before anything moves, so the spacing of the
    // template carries over from one resize to the next.
    const int okCancelGap = cancelR.left() - (okR.left() + okR.width());
    const int editGap = okR.top() - (editR.top() + editR.height());
    load->setGeometry(loadR.left(), top, loadR.width(), bottom - top);
    clear->setGeometry(clearR.left(), top, clearR.width(), bottom - top);
    const int cancelRight = width() - m;
    cancel->setGeometry(cancelRight - cancelR.width(), top, cancelR.width(), bottom - top);
    const int okRight = cancelRight - cancelR.width() - okCancelGap;
    ok->setGeometry(okRight - okR.width(), top, okR.width(), bottom - top);
    // With the button row at 265, a gap of 8 and the edit's top at 30, the height is 227 and the
    // edit ends at 257.
    m_edit->setGeometry(editR.left(), editR.top(), cancelRight - editR.left(), top - editGap - editR.top());
}

bool EditRichText(QWidget* parent, QString* rtf)
{
    CRichTextLoadDlg dialog(parent);
    dialog.SetRTF(*rtf);
    if (dialog.DoModal() != IDOK || !dialog.IsModified())
        return false;
    *rtf = dialog.GetRTF();
    return true;
}

} // namespace KXDesign
