/*
 * Edits an object's text in place through a plain field laid over its section window.
 * BeginEditControl creates the field and loads it from GetText; Return, Enter, Escape, focus loss
 * or a double click leads to EndEdit, which hands a changed text to ApplyText and so to a setter
 * with undo. Field and editor point at each other, and the editor clears its guarded pointer
 * before closing the field, so a second ending finds nothing to do. The subclasses supply the text
 * access for their object type and, where needed, the repaint and the fuller editing.
 */
#include "workspace/text_attachee_quick_editor.h"

#include "dialogs/text_load_dlg.h"
#include "editing/structure_actions.h"
#include "model/band_cell.h"
#include "model/column_title_cell.h"
#include "model/control.h"
#include "model/memo_box.h"
#include "model/static_box.h"
#include "toolkit/kx_combo_box.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTextDocument>

namespace KXDesign {

namespace {

// The window an object lies in: its cell's section window.
QWidget* SectionWindowOf(CDSObject* object)
{
    // A control reaches the window through its cell, so one without a cell yields null, and
    // BeginEditControl then opens no field.
    if (auto* control = dynamic_cast<CDSControl*>(object))
        return control->GetCell() ? control->GetCell()->GetSectionWindow() : nullptr;
    if (auto* cell = dynamic_cast<CDSBandCell*>(object))
        return cell->GetSectionWindow();
    return nullptr;
}

} // namespace

QWidget* BandContainerOf(CDSObject* object)
{
    QWidget* section = SectionWindowOf(object);
    return section ? section->parentWidget() : nullptr;
}

// ---- the edit field

CQuickEditField::CQuickEditField(CTextAttacheeQuickEditor* editor, QWidget* parent)
    : QPlainTextEdit(parent), m_editor(editor)
{
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Tab moves the focus on instead of typing a tab, so it ends the edit with a commit through
    // focusOutEvent.
    setTabChangesFocus(true);
    document()->setDocumentMargin(0);
    // With the document margin at 0 these margins alone set the text width: a field 100 pixels
    // wide leaves 100 - 2 - 1 = 97 for the text.
    setViewportMargins(kQuickEditLeftMargin, 0, kQuickEditRightMargin, 0);
    viewport()->setCursor(Qt::IBeamCursor);
}

void CQuickEditField::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // Modifiers are not looked at, so Shift+Enter commits too and typing cannot add a line break.
    // The field is still alive when EndEdit returns, because it is deleted later.
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
        event->accept();
        m_editor->EndEdit(key != Qt::Key_Escape);
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void CQuickEditField::mousePressEvent(QMouseEvent* event)
{
    m_pressed = true;
    QPlainTextEdit::mousePressEvent(event);
}

void CQuickEditField::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The field opened on the release of the pair's first click: the second
    // click is this field's first press, as for a window made in between.
    if (!m_pressed) {
        // The replayed press goes through mousePressEvent, which places the caret and sets
        // m_pressed, so the next double click counts as a real one.
        QMouseEvent press(QEvent::MouseButtonPress, event->position(), event->scenePosition(),
                          event->globalPosition(), event->button(), event->buttons(), event->modifiers(),
                          event->pointingDevice());
        mousePressEvent(&press);
        return;
    }
    event->accept();
    m_editor->OnDoubleClick();
}

void CQuickEditField::focusOutEvent(QFocusEvent* event)
{
    // Hiding the field in EndEdit can bring the focus loss back here; EndEdit then finds m_edit
    // empty and returns at once.
    QPlainTextEdit::focusOutEvent(event);
    // The field's own context menu takes the focus for a while only.
    if (event->reason() != Qt::PopupFocusReason)
        m_editor->EndEdit(true);
}

// ---- the text family

CTextAttacheeQuickEditor::CTextAttacheeQuickEditor(CDSObject* object) : m_object(object) {}

// Closes an open field without committing. The pointer is cleared before hide, since a focus loss
// at this point would otherwise reach EndEdit and call virtual functions whose subclass part is
// already destroyed.
CTextAttacheeQuickEditor::~CTextAttacheeQuickEditor()
{
    if (CQuickEditField* edit = m_edit.data()) {
        m_edit.clear();
        edit->hide();
        edit->deleteLater();
    }
}

// Works on the field's selection, not on the object, and does nothing while no field is open; Cut
// and Paste do the same.
void CTextAttacheeQuickEditor::Copy()
{
    if (m_edit)
        m_edit->copy();
}

void CTextAttacheeQuickEditor::Cut()
{
    if (m_edit)
        m_edit->cut();
}

void CTextAttacheeQuickEditor::Paste()
{
    if (m_edit)
        m_edit->paste();
}

void CTextAttacheeQuickEditor::BeginEditControl(CDSObject* object, const RECT& rect)
{
    m_object = object;
    QWidget* section = SectionWindowOf(object);
    if (section == nullptr || m_edit)
        return;
    auto* edit = new CQuickEditField(this, section);
    // The right and bottom edges are exclusive: left 10 and right 110 give a width of 100.
    edit->setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    edit->setFont(KXReuse::UIFontAsQFont());
    edit->setPlainText(GetText());
    // From here the flag stands for changes by the user. EndEdit applies nothing without it, so
    // opening and leaving a field makes no undo record.
    edit->document()->setModified(false);
    edit->moveCursor(QTextCursor::End);
    // Set before the field is shown and focused, so an ending set off by those calls finds the
    // field to close.
    m_edit = edit;
    edit->show();
    edit->raise();
    edit->setFocus(Qt::OtherFocusReason);
}

void CTextAttacheeQuickEditor::EndEdit(bool commit)
{
    CQuickEditField* edit = m_edit.data();
    if (edit == nullptr)
        return;
    // Gone before anything runs, so that the focus change below ends nothing twice.
    m_edit.clear();
    if (commit && edit->document()->isModified())
        ApplyText(edit->toPlainText());
    edit->document()->setModified(false);
    // The field's grandparent is the section window's parent, the same widget BandContainerOf
    // finds, but reached without asking the object.
    QWidget* container = edit->parentWidget() ? edit->parentWidget()->parentWidget() : nullptr;
    edit->hide();
    edit->deleteLater();
    // Runs after a discard as well as after a commit, so an override must not assume that the text
    // changed.
    AfterEdit();
    if (container)
        container->setFocus(Qt::OtherFocusReason);
}

void CTextAttacheeQuickEditor::OnDoubleClick()
{
    // The commit comes first so that the fuller editing starts from the text just typed:
    // EditTitleCellText, for one, reads the cell's text again.
    EndEdit(true);
    MoreEdit();
}

CStaticBoxQuickEditor::CStaticBoxQuickEditor(CDSStaticBox* box) : CTextAttacheeQuickEditor(box) {}

// The cast relies on m_object being a static box. The constructor ensures this, but
// BeginEditControl replaces m_object and must be given the same type; the other subclasses depend
// on the same rule.
QString CStaticBoxQuickEditor::GetText() const { return static_cast<CDSStaticBox*>(m_object)->GetText(); }

void CStaticBoxQuickEditor::ApplyText(const QString& text)
{
    KXUndoRedo::SetStaticBoxTextWithUndo(static_cast<CDSStaticBox*>(m_object), text);
}

CMemoBoxQuickEditor::CMemoBoxQuickEditor(CDSMemoBox* box) : CTextAttacheeQuickEditor(box) {}

QString CMemoBoxQuickEditor::GetText() const { return static_cast<CDSMemoBox*>(m_object)->GetText(); }

void CMemoBoxQuickEditor::ApplyText(const QString& text)
{
    KXUndoRedo::SetMemoBoxTextWithUndo(static_cast<CDSMemoBox*>(m_object), text);
}

void CMemoBoxQuickEditor::AfterEdit() { static_cast<CDSMemoBox*>(m_object)->Invalidate(); }

void CMemoBoxQuickEditor::MoreEdit() { static_cast<CDSMemoBox*>(m_object)->EditAction(); }

CTitleCellQuickEditor::CTitleCellQuickEditor(CDSColumnTitleCell* cell) : CTextAttacheeQuickEditor(cell) {}

QString CTitleCellQuickEditor::GetText() const { return static_cast<CDSColumnTitleCell*>(m_object)->GetText(); }

void CTitleCellQuickEditor::ApplyText(const QString& text)
{
    KXUndoRedo::SetTitleCellTextWithUndo(static_cast<CDSColumnTitleCell*>(m_object), text);
}

void CTitleCellQuickEditor::AfterEdit() { static_cast<CDSColumnTitleCell*>(m_object)->InvalidateCell(); }

void CTitleCellQuickEditor::MoreEdit() { EditTitleCellText(static_cast<CDSColumnTitleCell*>(m_object)); }

void EditTitleCellText(CDSColumnTitleCell* cell)
{
    // A null cell or a free cell opens no dialog and leaves the focus where it is; past this point
    // the focus returns to the band container even if the text did not change.
    if (cell == nullptr || cell->IsFreeCell())
        return;
    bool changed = false;
    const QString text = EditPlainText(cell->GetText(), &changed);
    if (changed)
        KXUndoRedo::SetTitleCellTextWithUndo(cell, text);
    if (QWidget* container = BandContainerOf(cell))
        container->setFocus(Qt::OtherFocusReason);
}

} // namespace KXDesign
