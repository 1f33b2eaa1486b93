/*
 * Edits one event script in a modal dialog made of a toolbar, a plain text edit and a strip of
 * buttons. EditEventScript builds the dialog through Create and runs it; OnInitDialog fills the
 * edit, OnCommand serves toolbar and buttons alike, and OK copies the text and its modified flag
 * out of the edit. The accepted text goes back to the caller and is not stored in the object here.
 * Open dialogs are kept in a shared list, which FindOpenEditor searches by object and event.
 */
#include "dialogs/event_script_dlg.h"

#include "dialogs/browse_script_dlg.h"
#include "dialogs/event_script_access.h"
#include "platform/win/message_box.h"
#include "toolkit/resource_strings.h"

#include <QAction>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QSvgRenderer>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolBar>

#include <algorithm>
#include <vector>

namespace KXDesign {

using namespace KXPlatform;

namespace {

constexpr int kToolImageSize = 16;
constexpr int kButtonStripHeight = 36;
constexpr int kMargin = 8;
constexpr int kButtonGap = 4;
// Four spaces, matching the limit in OutdentWidth; change both together, or outdenting no longer
// takes back one indent.
const QString kIndent = QStringLiteral("    ");

// The editors open now, innermost last.
std::vector<const CEventScriptDlg*>& OpenEditors()
{
    // The pointers are borrowed: the dialog's constructor adds its own and the destructor removes
    // it.
    static std::vector<const CEventScriptDlg*> editors;
    return editors;
}

QIcon ToolImage(int bitmap)
{
    QSvgRenderer renderer(QStringLiteral(":/kx/images/bitmap_%1.svg").arg(bitmap));
    QPixmap pixmap(kToolImageSize, kToolImageSize);
    // A new pixmap has undefined content, so it is cleared before the image is drawn over it.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    // Painting has to end before the pixmap is copied into the icon.
    painter.end();
    return QIcon(pixmap);
}

// The characters a line loses when it is outdented: up to four leading
// spaces, or the spaces before a tab among the first four and the tab.
int OutdentWidth(const QString& line)
{
    // Six spaces give 4, two spaces before a letter give 2, two spaces and a tab give 3, and an
    // empty line gives 0.
    const int limit = std::min<int>(4, static_cast<int>(line.size()));
    int spaces = 0;
    for (int i = 0; i < limit; ++i) {
        if (line[i] == u'\t')
            return i + 1;
        if (line[i] != u' ')
            break;
        ++spaces;
    }
    return spaces;
}

} // namespace

// Lines are addressed by block number, because each insertion or removal shifts the character
// positions behind it while the number of lines stays the same. Without a selection the caret's
// line is changed.
void IndentScriptLines(QPlainTextEdit* edit, bool indent)
{
    if (edit == nullptr)
        return;
    QTextDocument* document = edit->document();
    const QTextCursor selection = edit->textCursor();
    const int start = selection.selectionStart();
    const int end = selection.selectionEnd();
    const QTextBlock first = document->findBlock(start);
    // With ab, cd and ef on three lines, a selection from 0 to 6 ends where ef starts, so last
    // moves back to cd.
    QTextBlock last = document->findBlock(end);
    // A selection over several lines that ends at the start of a line leaves that line out.
    if (end > start && last.position() == end && last != first)
        last = last.previous();
    const int firstNumber = first.blockNumber();
    const int lastNumber = last.blockNumber();

    QTextCursor cursor(document);
    // The edit block joins the changes to all lines into one undo step.
    cursor.beginEditBlock();
    for (int number = firstNumber; number <= lastNumber; ++number) {
        const QTextBlock block = document->findBlockByNumber(number);
        const QString text = block.text();
        if (indent) {
            // Empty lines are skipped, so that indenting leaves no lines made of spaces alone.
            if (text.isEmpty())
                continue;
            cursor.setPosition(block.position());
            cursor.insertText(kIndent);
        } else {
            const int width = OutdentWidth(text);
            if (width == 0)
                continue;
            cursor.setPosition(block.position());
            // The anchor stays at the line start while the position moves on, which selects
            // exactly the characters to remove.
            cursor.setPosition(block.position() + width, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        }
    }
    cursor.endEditBlock();

    // The changed lines are selected in full, so that a repeated command acts on the same lines. A
    // block's length includes its separator, hence the 1 subtracted.
    if (end > start) {
        const QTextBlock from = document->findBlockByNumber(firstNumber);
        const QTextBlock to = document->findBlockByNumber(lastNumber);
        QTextCursor covered(document);
        covered.setPosition(from.position());
        covered.setPosition(to.position() + to.length() - 1, QTextCursor::KeepAnchor);
        edit->setTextCursor(covered);
    }
}

// Checks that the template loads and holds the edit and the three buttons before anything is
// constructed. On failure the result is null and the reason goes to error, which may be null.
std::unique_ptr<CEventScriptDlg> CEventScriptDlg::Create(CDSObject* object, const QString& eventName,
                                                         const QString& script, QWidget* parent, QString* error)
{
    DialogTemplate tmpl;
    QString reason;
    if (!LoadDialogTemplate(kEventScriptTemplateId, &tmpl, &reason)) {
        if (error)
            *error = reason;
        return nullptr;
    }
    for (int id : {kScriptEditId, kBrowseAllScriptsId, IDOK, IDCANCEL})
        if (tmpl.Item(id) == nullptr) {
            if (error)
                *error = QStringLiteral("dialog %1 has no item %2").arg(kEventScriptTemplateId).arg(id);
            return nullptr;
        }
    return std::unique_ptr<CEventScriptDlg>(new CEventScriptDlg(tmpl, object, eventName, script, parent));
}

// m_startText is the base that BrowseScripts compares the stored script with, while m_script is
// what OK replaces.
CEventScriptDlg::CEventScriptDlg(const DialogTemplate& tmpl, CDSObject* object, const QString& eventName,
                                 const QString& script, QWidget* parent)
    : CTemplateDialog(tmpl, parent), m_object(object), m_eventName(eventName), m_startText(script),
      m_script(script)
{
    OpenEditors().push_back(this);
}

CEventScriptDlg::~CEventScriptDlg()
{
    auto& editors = OpenEditors();
    editors.erase(std::remove(editors.begin(), editors.end(), this), editors.end());
}

QPlainTextEdit* CEventScriptDlg::GetEdit() const { return Item<QPlainTextEdit>(kScriptEditId); }

QString CEventScriptDlg::GetCurrentText() const
{
    QPlainTextEdit* edit = GetEdit();
    return edit ? edit->toPlainText() : QString();
}

const CEventScriptDlg* CEventScriptDlg::FindOpenEditor(const CDSObject* object, const QString& eventName)
{
    if (object == nullptr || eventName.isEmpty())
        return nullptr;
    const auto& editors = OpenEditors();
    // Searched from the back, so that the innermost editor of a pair is found first.
    for (auto it = editors.rbegin(); it != editors.rend(); ++it)
        if ((*it)->m_object == object && (*it)->m_eventName == eventName)
            return *it;
    return nullptr;
}

void CEventScriptDlg::BuildToolBar()
{
    m_toolBar = new QToolBar(this);
    // Found by its control id like the template's items.
    m_toolBar->setProperty("kx_dlg_id", kScriptToolBarId);
    m_toolBar->setIconSize(QSize(kToolImageSize, kToolImageSize));
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Images 0 to 3 are bitmaps 577, 578, 580 and 579.
    const struct {
        int command;
        int bitmap;
    } buttons[] = {
        {kInsertReportWordCommand, 577},
        {kInsertSenderWordCommand, 578},
        {0, 0},
        {kOutdentCommand, 580},
        {kIndentCommand, 579},
    };
    for (const auto& button : buttons) {
        // Command 0 marks the place of the separator.
        if (button.command == 0) {
            m_toolBar->addSeparator();
            continue;
        }
        // The command number is also the id of its tooltip string.
        const QString tip = KXReuse::GetResString(static_cast<UINT>(button.command));
        QAction* action = m_toolBar->addAction(ToolImage(button.bitmap), tip);
        action->setToolTip(tip);
        action->setData(button.command);
        // The lambda outlives this loop and its table, so it takes a copy of the number. It sends
        // BN_CLICKED because OnCommand ignores other codes.
        const int command = button.command;
        connect(action, &QAction::triggered, this, [this, command] { Command(command, BN_CLICKED); });
    }
}

bool CEventScriptDlg::OnInitDialog()
{
    // The toolbar has to exist before Layout runs, which starts the edit below it.
    BuildToolBar();
    setWindowTitle(KXReuse::GetResString(28019));
    SetDlgItemText(IDOK, KXReuse::GetResString(28004));
    SetDlgItemText(IDCANCEL, KXReuse::GetResString(28005));
    SetDlgItemText(kBrowseAllScriptsId, KXReuse::GetResString(28231));
    if (QPlainTextEdit* edit = GetEdit()) {
        edit->setPlainText(m_script);
        // The initial text is no change by the user; on OK this flag is what counts as modified.
        edit->document()->setModified(false);
        edit->installEventFilter(this);
    }
    CenterWindow(this, parentWidget());
    Layout();
    return true;
}

void CEventScriptDlg::resizeEvent(QResizeEvent* event)
{
    CTemplateDialog::resizeEvent(event);
    Layout();
}

void CEventScriptDlg::Layout()
{
    QPlainTextEdit* edit = GetEdit();
    if (edit == nullptr)
        return;
    const int width = this->width();
    const int height = this->height();
    int top = 0;
    if (m_toolBar) {
        const int barHeight = m_toolBar->sizeHint().height();
        m_toolBar->setGeometry(0, 0, width, barHeight);
        top = barHeight;
    }
    // In a window 400 high with a bar of 30, the edit ends at 364 and is 334 high, and the buttons
    // start at 372. The lower bound of 0 serves windows too low for bar and strip.
    const int editBottom = height - kButtonStripHeight;
    edit->setGeometry(0, top, width, std::max(0, editBottom - top));
    const int buttonTop = editBottom + kMargin;
    if (QWidget* browse = GetDlgItem(kBrowseAllScriptsId))
        browse->move(kMargin, buttonTop);
    QWidget* ok = GetDlgItem(IDOK);
    QWidget* cancel = GetDlgItem(IDCANCEL);
    if (cancel)
        cancel->move(width - kMargin - cancel->width(), buttonTop);
    if (ok) {
        // OK is placed by Cancel's width: at a width of 500 with both buttons 80 wide, Cancel
        // starts at 412 and OK at 328, which leaves the gap of 4.
        const int buttonWidth = cancel ? cancel->width() : ok->width();
        ok->move(width - 2 * buttonWidth - kMargin - kButtonGap, buttonTop);
    }
}

bool CEventScriptDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == GetEdit() && event->type() == QEvent::KeyPress)
        return HandleEditKey(static_cast<QKeyEvent*>(event));
    return CTemplateDialog::eventFilter(watched, event);
}

// True means that the key is used up and the edit does not see it. Plain Tab gives four spaces,
// Ctrl+Tab moves the focus and Shift+Tab types a tab character.
bool CEventScriptDlg::HandleEditKey(QKeyEvent* key)
{
    if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab)
        return false;
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (key->key() == Qt::Key_Tab && modifiers == Qt::NoModifier) {
        // Inserting replaces a selection; indenting the selected lines is the toolbar command's
        // task.
        GetEdit()->textCursor().insertText(kIndent);
        return true;
    }
    if (key->key() == Qt::Key_Tab && modifiers == Qt::ControlModifier) {
        focusNextChild();
        return true;
    }
    // Any other Tab is the edit's own: a multi-line edit types it as a tab
    // character instead of handing it to the dialog.
    if (!(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        GetEdit()->textCursor().insertText(QStringLiteral("\t"));
        return true;
    }
    return false;
}

void CEventScriptDlg::InsertWord(const QString& word)
{
    QPlainTextEdit* edit = GetEdit();
    if (edit == nullptr)
        return;
    QTextCursor cursor = edit->textCursor();
    // Dropping the selection keeps the selected text, which insertText would otherwise replace,
    // and puts the word at the caret.
    cursor.clearSelection();
    cursor.insertText(word);
    // textCursor returned a copy, so it is set back to move the visible caret behind the word.
    edit->setTextCursor(cursor);
}

void CEventScriptDlg::BrowseScripts()
{
    CDSReport* report = m_object ? m_object->GetReport() : nullptr;
    if (report == nullptr)
        return;
    BrowseReportScripts(report);
    // The browser stores what it edits at once; when it changed this script,
    // the edit takes the stored text, which already holds this editor's
    // pending change (the browser's editor started from it).
    QString stored;
    // A stored text equal to m_startText means that the browser left this script alone, so text
    // typed here stays as it is.
    if (!GetEventScript(m_object, m_eventName, &stored) || stored == m_startText)
        return;
    QPlainTextEdit* edit = GetEdit();
    if (edit == nullptr)
        return;
    // Replacing the text through a cursor keeps the undo history, which setPlainText would clear.
    QTextCursor cursor(edit->document());
    cursor.select(QTextCursor::Document);
    cursor.insertText(stored);
    // The text is already stored, so OK reports a change only if the user edits again. The new
    // m_startText is the base for the next visit to the browser.
    edit->document()->setModified(false);
    m_startText = stored;
}

bool CEventScriptDlg::OnCommand(int id, int code)
{
    if (code != BN_CLICKED)
        return false;
    switch (id) {
    case kInsertReportWordCommand: InsertWord(QStringLiteral("Report")); return true;
    case kInsertSenderWordCommand: InsertWord(QStringLiteral("Sender")); return true;
    case kIndentCommand: IndentScriptLines(GetEdit(), true); return true;
    case kOutdentCommand: IndentScriptLines(GetEdit(), false); return true;
    case kBrowseAllScriptsId: BrowseScripts(); return true;
    case IDOK:
        // Both values are taken before the dialog ends, as EditEventScript uses them after DoModal
        // returns.
        if (QPlainTextEdit* edit = GetEdit()) {
            m_modified = edit->document()->isModified();
            m_script = edit->toPlainText();
        }
        EndDialog(IDOK);
        return true;
    // Cancel ends up here too, with m_script and m_modified left as they were.
    default: return false;
    }
}

// An empty result is ambiguous: it comes from a failed creation, from Cancel, from OK without an
// edit and from a script the user cleared. Only in the last case is changed true, so callers have
// to test it before they store the text.
QString EditEventScript(CDSObject* object, const QString& eventName, const QString& script, bool* changed)
{
    if (changed)
        *changed = false;
    QString error;
    std::unique_ptr<CEventScriptDlg> dialog = CEventScriptDlg::Create(object, eventName, script, GetActiveWindow(),
                                                                      &error);
    if (!dialog) {
        qWarning("event script editor: %s", qPrintable(error));
        return QString();
    }
    if (dialog->DoModal() != IDOK || !dialog->IsModified())
        return QString();
    if (changed)
        *changed = true;
    return dialog->GetScript();
}

} // namespace KXDesign
