/*
 * Lets the user pick a data field from a list laid over a field box or content cell. BeginEdit
 * creates the combo box on the object's section window, fills it from the detail grid's recordset
 * and remembers the starting selection. EndEdit closes it and applies a changed choice; Enter and
 * loss of focus commit, Escape cancels. The derived classes supply the current field name, the
 * undoable change and the redraw.
 */
#include "workspace/field_attachee_quick_editor.h"

#include "editing/structure_actions.h"
#include "model/band_cell.h"
#include "model/column_content_cell.h"
#include "model/detail_grid.h"
#include "model/field.h"
#include "model/field_box.h"
#include "model/recordset.h"
#include "model/report.h"
#include "workspace/kx_designer.h"

#include <QKeyEvent>

namespace KXDesign {

CFieldAttacheeQuickEditor::CFieldAttacheeQuickEditor(CDSObject* object) : m_object(object) {}

CFieldAttacheeQuickEditor::~CFieldAttacheeQuickEditor() = default;

void CFieldAttacheeQuickEditor::Copy()
{
    if (IsWindow())
        copy();
}

void CFieldAttacheeQuickEditor::Cut()
{
    if (IsWindow())
        cut();
}

void CFieldAttacheeQuickEditor::Paste()
{
    if (IsWindow())
        paste();
}

QWidget* CFieldAttacheeQuickEditor::GetEditWindow() const
{
    return IsWindow() ? const_cast<CFieldAttacheeQuickEditor*>(this) : nullptr;
}

void CFieldAttacheeQuickEditor::BeginEdit(CDSObject* object, const RECT& rect)
{
    m_object = object;
    QWidget* section = nullptr;
    // A control reaches its section window through the cell that holds it, while a band cell has
    // one itself. Without a section the editor does not open.
    if (auto* control = dynamic_cast<CDSControl*>(object))
        section = control->GetCell() ? control->GetCell()->GetSectionWindow() : nullptr;
    else if (auto* cell = dynamic_cast<CDSBandCell*>(object))
        section = cell->GetSectionWindow();
    if (section == nullptr || IsWindow() || !Create(section, kReadOnly))
        return;
    // The height is fixed, so the bottom of the rectangle is not used.
    setGeometry(rect.left, rect.top, rect.right - rect.left, kFieldQuickEditHeight);
    setFont(KXReuse::UIFontAsQFont());
    show();
    IDesignHost* designer = object->GetDesigner();
    const CDSReport* report = designer ? designer->GetReport() : nullptr;
    // A missing designer, report or grid ends up as null here and leaves the list empty.
    if (auto* grid = dynamic_cast<CDSDetailGrid*>(report ? report->DetailGrid() : nullptr)) {
        if (const CDSRecordset* recordset = grid->GetRecordset())
            for (const auto& field : recordset->Fields())
                AddString(field->GetName());
    }
    SetCurSel(FindStringExact(GetText()));
    setFocus(Qt::OtherFocusReason);
    // Read after the preset, so that EndEdit compares against what the list really shows at the
    // start.
    m_initialSel = GetCurSel();
}

void CFieldAttacheeQuickEditor::EndEdit(bool commit)
{
    if (!IsWindow())
        return;
    // The choice and the container are read before the window is destroyed, as they depend on it.
    const int selected = GetCurSel();
    const QString chosen = selected >= 0 ? GetLBText(selected) : QString();
    QWidget* container = parentWidget() ? parentWidget()->parentWidget() : nullptr;
    // If the list opened on index 2 and closes on 2, nothing is applied and no undo step arises,
    // even on commit.
    const bool changed = selected != m_initialSel;
    // The window goes first, so that the focus change below ends nothing twice.
    m_initialSel = selected;
    DestroyWindow();
    if (commit && changed && selected >= 0)
        ApplyText(chosen);
    // Runs after a cancel too, since the area under the list must be redrawn either way.
    AfterEdit();
    if (container)
        container->setFocus(Qt::OtherFocusReason);
}

void CFieldAttacheeQuickEditor::OnKillFocusHook()
{
    // The open list holds the focus while the user chooses.
    if (!IsDroppedDown())
        EndEdit(true);
}

void CFieldAttacheeQuickEditor::OnEnter() { EndEdit(true); }

void CFieldAttacheeQuickEditor::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        // The window is gone after this call, so the key must not reach the base class.
        EndEdit(false);
        return;
    }
    CKXComboBox::keyPressEvent(event);
}

CFieldBoxQuickEditor::CFieldBoxQuickEditor(CDSFieldBox* box) : CFieldAttacheeQuickEditor(box) {}

// The cast is unchecked: BeginEdit replaces m_object, so it must be given a field box here.
QString CFieldBoxQuickEditor::GetText() const { return static_cast<CDSFieldBox*>(m_object)->GetDataFieldName(); }

void CFieldBoxQuickEditor::ApplyText(const QString& text)
{
    KXUndoRedo::SetFieldBoxDataFieldWithUndo(static_cast<CDSFieldBox*>(m_object), text);
}

void CFieldBoxQuickEditor::AfterEdit() { static_cast<CDSFieldBox*>(m_object)->Invalidate(); }

CContentCellQuickEditor::CContentCellQuickEditor(CDSColumnContentCell* cell) : CFieldAttacheeQuickEditor(cell) {}

QString CContentCellQuickEditor::GetText() const
{
    return static_cast<CDSColumnContentCell*>(m_object)->GetDataField();
}

void CContentCellQuickEditor::ApplyText(const QString& text)
{
    KXUndoRedo::SetContentCellDataFieldWithUndo(static_cast<CDSColumnContentCell*>(m_object), text);
}

void CContentCellQuickEditor::AfterEdit() { static_cast<CDSColumnContentCell*>(m_object)->InvalidateCell(); }

} // namespace KXDesign
