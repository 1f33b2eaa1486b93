/*
 * Turns the key, mouse and focus events of an in-place edit into commits and edit ends on the
 * property grid. The window offers an event to its editor object first, and a true answer keeps
 * Qt's own handling from running. Enter commits, Esc ends the edit without a commit, and losing
 * the focus ends it with one unless the site's commit guard is set. The button editor adds a
 * pressed state for mouse and Enter, and runs its action on release. Destroy cuts the link between
 * window and editor before the window goes away, so late events find no editor.
 */
#include "property/property_edit.h"

#include "property/property_grid_site.h"
#include "platform/gdi/gdi.h"
#include "platform/win/message_box.h"
#include "toolkit/kx_exception.h"
#include "toolkit/kx_window_base.h"
#include "toolkit/message_box.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace KXDesign::KXProperty {

using namespace KXPlatform;

namespace {

bool IsEnterKey(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

} // namespace

// BF_ADJUST shrinks the rectangle to the inside of the edge, so the dots are centred in the face.
// While pushed, the text also moves one pixel right and down, which gives the sunk look.
void DrawEllipsisButton(HDC__* dc, const QRect& button, bool pushed)
{
    RECT rect{button.left(), button.top(), button.left() + button.width(), button.top() + button.height()};
    FillRect(dc, &rect, GetSysColorBrush(COLOR_BTNFACE));
    if (pushed) {
        DrawEdge(dc, &rect, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
        OffsetRect(&rect, 1, 1);
    } else {
        DrawEdge(dc, &rect, EDGE_RAISED, BF_RECT | BF_ADJUST);
    }
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColor = SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    DrawText(dc, QStringLiteral("..."), &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SetTextColor(dc, oldColor);
    SetBkMode(dc, oldMode);
}

// --- CPropertyEdit ----------------------------------------------------------

CPropertyEdit::~CPropertyEdit() { Destroy(); }

// Destroys an earlier window first, so an editor has one window at most. The grid pointer is
// stored before GetSite is called, because the site is found through it.
QLineEdit* CPropertyEdit::Create(QWidget* grid)
{
    Destroy();
    m_grid = grid;
    m_window = new CWindow(this, grid);
    Configure(m_window);
    m_window->show();
    if (CPropertyGridSite* site = GetSite())
        site->SetActiveEditWindow(m_window);
    return m_window;
}

// The order matters: m_window is cleared first so that a nested call finds nothing to do, and
// Detach comes before hide because hiding a focused window raises a focus loss that would end the
// edit again. m_grid is cleared last, since GetSite still needs it here.
void CPropertyEdit::Destroy()
{
    if (CWindow* window = m_window.data()) {
        m_window = nullptr;
        window->Detach();
        if (CPropertyGridSite* site = GetSite())
            site->ClearActiveEditWindow(window);
        window->hide();
        // The window may be destroyed from inside one of its own handlers.
        window->deleteLater();
    }
    m_grid = nullptr;
}

QLineEdit* CPropertyEdit::GetWindow() const { return m_window.data(); }

CPropertyGridSite* CPropertyEdit::GetSite() const { return CPropertyGridSite::From(m_grid); }

QString CPropertyEdit::GetText() const { return m_window ? m_window->text() : QString(); }

void CPropertyEdit::SetText(const QString& text)
{
    if (m_window)
        m_window->setText(text);
}

void CPropertyEdit::SelectAll()
{
    if (m_window)
        m_window->selectAll();
}

bool CPropertyEdit::GetModify() const { return m_window && m_window->isModified(); }

void CPropertyEdit::SetModify(bool modified)
{
    if (m_window)
        m_window->setModified(modified);
}

void CPropertyEdit::Configure(QLineEdit* window)
{
    window->setFrame(false);
    window->setTextMargins(2, 0, 1, 0);
}

// Without a site nothing is handled and the key goes on to the line edit. Enter and Esc are
// consumed even when the commit is refused.
bool CPropertyEdit::OnKeyDown(QKeyEvent* event)
{
    CPropertyGridSite* site = GetSite();
    if (!site)
        return false;
    if (IsEnterKey(event)) {
        // The editor stays open.
        GuardedCommitEdit(site);
        return true;
    }
    if (event->key() == Qt::Key_Escape) {
        site->EndEdit(false);
        return true;
    }
    return false;
}

bool CPropertyEdit::OnKeyUp(QKeyEvent*) { return false; }

void CPropertyEdit::OnKillFocus(QFocusEvent* event)
{
    // A context menu keeps the edit alive.
    if (event->reason() == Qt::PopupFocusReason)
        return;
    // With the guard set a commit or an edit end is already under way, for instance while its
    // error dialog takes the focus, and a second one must not start.
    CPropertyGridSite* site = GetSite();
    if (!site || site->IsCommitGuardSet())
        return;
    // Focus that moves to another child of the grid leaves the edit open.
    QWidget* focus = QApplication::focusWidget();
    // The grid itself is no child of the grid: a click on another row commits.
    if (focus && m_grid && focus != m_grid && m_grid->isAncestorOf(focus))
        return;
    site->EndEdit(true);
    site->RepaintCurrentRow();
}

bool CPropertyEdit::OnMouseDown(QMouseEvent*) { return false; }
bool CPropertyEdit::OnMouseUp(QMouseEvent*) { return false; }
void CPropertyEdit::OnPaint(QPainter&) {}
void CPropertyEdit::OnSize() {}

// --- CPropertyButtonEdit ----------------------------------------------------

void CPropertyButtonEdit::Configure(QLineEdit* window)
{
    window->setFrame(false);
    // The text ends before the button.
    window->setTextMargins(2, 0, HasButton() ? kButtonWidth + 2 : 1, 0);
    window->setReadOnly(m_readOnly);
    // The editor object outlives its windows, so press states left from the previous window are
    // reset here.
    m_pushed = false;
    m_enterPushed = false;
    m_capture = false;
}

// Both corners are inclusive: in a window 100 wide the button covers x 81 to 98, which is 18
// pixels, and column 99 stays free.
QRect CPropertyButtonEdit::GetButtonRect() const
{
    const QLineEdit* window = GetWindow();
    if (!window || !HasButton())
        return QRect();
    const int right = window->width();
    return QRect(QPoint(right - kButtonWidth - 1, 0), QPoint(right - 2, window->height() - 1));
}

void CPropertyButtonEdit::PushButton(bool pushed)
{
    m_pushed = pushed;
    if (QLineEdit* window = GetWindow())
        window->update(GetButtonRect());
}

// The running flag keeps OnKillFocus from ending the edit when the action's dialog takes the
// focus. A toolkit exception is shown as a message, so the flag is still reset after it.
void CPropertyButtonEdit::RunButtonAction()
{
    m_actionRunning = true;
    try {
        ButtonAction();
    } catch (const KXReuse::CKXException& error) {
        KXReuse::ShowMessageBox(error.GetMessage(), MB_OK | MB_ICONEXCLAMATION);
    }
    m_actionRunning = false;
}

void CPropertyButtonEdit::ButtonAction() {}

// With a button, Enter only sinks it here; commit and action wait for OnKeyUp. Auto-repeats are
// swallowed so that a held key counts as one press. Without a button the base commits on key down.
bool CPropertyButtonEdit::OnKeyDown(QKeyEvent* event)
{
    if (!HasButton())
        return CPropertyEdit::OnKeyDown(event);
    if (IsEnterKey(event)) {
        if (!event->isAutoRepeat()) {
            PushButton(true);
            m_enterPushed = true;
        }
        return true;
    }
    if (event->key() == Qt::Key_Escape) {
        if (CPropertyGridSite* site = GetSite())
            site->EndEdit(false);
        return true;
    }
    return false;
}

bool CPropertyButtonEdit::OnKeyUp(QKeyEvent* event)
{
    if (!HasButton())
        return CPropertyEdit::OnKeyUp(event);
    if (!IsEnterKey(event) || event->isAutoRepeat())
        return false;
    // The commit comes before the action, so the action starts from the stored value. An Enter
    // whose press did not reach this window still commits but runs no action, because
    // m_enterPushed is false.
    GuardedCommitEdit(GetSite());
    if (m_enterPushed) {
        m_enterPushed = false;
        PushButton(false);
        // A failed commit that was reverted closes the editor: no action then.
        if (IsWindow())
            RunButtonAction();
    }
    return true;
}

// Unlike the base, this ends the edit even when the focus goes to another child of the grid.
void CPropertyButtonEdit::OnKillFocus(QFocusEvent* event)
{
    if (event->reason() == Qt::PopupFocusReason || m_actionRunning)
        return;
    CPropertyGridSite* site = GetSite();
    if (!site || site->IsCommitGuardSet())
        return;
    site->EndEdit(true);
    site->RepaintCurrentRow();
}

bool CPropertyButtonEdit::OnMouseDown(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !GetButtonRect().contains(event->position().toPoint()))
        return false;
    PushButton(true);
    // The flag marks a press that began on the button; only such a press is completed in
    // OnMouseUp, wherever the release happens.
    m_capture = true;
    QLineEdit* window = GetWindow();
    if (window && KXReuse::CanGrabMouse(window))
        window->grabMouse();
    return true;
}

bool CPropertyButtonEdit::OnMouseUp(QMouseEvent* event)
{
    if (!m_capture)
        return false;
    m_capture = false;
    QLineEdit* window = GetWindow();
    if (window && QWidget::mouseGrabber() == window)
        window->releaseMouse();
    // The button is raised before the action runs, so it is not drawn sunk behind a modal dialog.
    // A release outside the button rectangle cancels the click.
    PushButton(false);
    if (event->button() == Qt::LeftButton && GetButtonRect().contains(event->position().toPoint()))
        RunButtonAction();
    return true;
}

void CPropertyButtonEdit::OnPaint(QPainter& painter)
{
    if (!HasButton())
        return;
    CPainterDC dc(painter);
    DrawEllipsisButton(dc, GetButtonRect(), m_pushed);
}

void CPropertyButtonEdit::OnSize()
{
    // The text rectangle: left 2, top 0, right width - 20, bottom height.
    if (QLineEdit* window = GetWindow())
        window->setTextMargins(2, 0, HasButton() ? kButtonWidth + 2 : 1, 0);
}

// --- the window -------------------------------------------------------------

void CPropertyEdit::CWindow::keyPressEvent(QKeyEvent* event)
{
    // m_editor is null once Destroy has detached the window, which lives on until its deferred
    // deletion; events in that time get the plain line edit behaviour.
    if (m_editor && m_editor->OnKeyDown(event)) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CPropertyEdit::CWindow::keyReleaseEvent(QKeyEvent* event)
{
    if (m_editor && m_editor->OnKeyUp(event)) {
        event->accept();
        return;
    }
    QLineEdit::keyReleaseEvent(event);
}

void CPropertyEdit::CWindow::focusOutEvent(QFocusEvent* event)
{
    // Qt's handling runs first because OnKillFocus can end the edit and detach this window.
    QLineEdit::focusOutEvent(event);
    if (m_editor)
        m_editor->OnKillFocus(event);
}

void CPropertyEdit::CWindow::mousePressEvent(QMouseEvent* event)
{
    if (m_editor && m_editor->OnMouseDown(event)) {
        event->accept();
        return;
    }
    QLineEdit::mousePressEvent(event);
}

void CPropertyEdit::CWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_editor && m_editor->OnMouseUp(event)) {
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void CPropertyEdit::CWindow::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A second click on the button is a click, not a word selection.
    if (m_editor && m_editor->OnMouseDown(event)) {
        event->accept();
        return;
    }
    QLineEdit::mouseDoubleClickEvent(event);
}

void CPropertyEdit::CWindow::paintEvent(QPaintEvent* event)
{
    QLineEdit::paintEvent(event);
    if (m_editor) {
        // The painter is opened after the default painting, so the button lies over the edit's own
        // background.
        QPainter painter(this);
        m_editor->OnPaint(painter);
    }
}

void CPropertyEdit::CWindow::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    if (m_editor)
        m_editor->OnSize();
}

} // namespace KXDesign::KXProperty
