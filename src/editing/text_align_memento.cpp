/*
 * Swaps the held text alignment with that of the control or cell found at the path, then selects
 * the object and announces the change.
 */
#include "editing/text_align_memento.h"

#include "editing/memento_text.h"
#include "editing/model_calls.h"
#include "model/design_host.h"

#include <QDebug>

namespace KXDesign::KXUndoRedo {

CObjectTextAlignMemento::~CObjectTextAlignMemento() = default;

void CObjectTextAlignMemento::Apply(IDesignHost* designer)
{
    CDSObject* object = FindRecordObject(designer, m_path, "text align record");
    if (object == nullptr)
        return;
    int32_t current = 0;
    bool applied = false;
    if (IsControlPathKind(m_path.kind)) {
        applied = ModelCalls::GetControlTextAlign(object, current) && ModelCalls::SetControlTextAlign(object, m_textAlign);
    } else if (ModelCalls::GetCellTextAlign(object, current)) {
        // A cell's alignment is read through the cell but written to its first control, so a cell
        // without controls counts as not applied.
        CDSObject* control = ModelCalls::FirstControlOfCell(object);
        applied = control != nullptr && ModelCalls::SetControlTextAlign(control, m_textAlign);
    }
    if (!applied) {
        qDebug("text align record: the object has no text alignment; nothing done");
        return;
    }
    // Reached only after a successful write, so a failed apply keeps the held value.
    m_textAlign = current;
    SelectRestored(object, true);
    if (IDesignHost* controller = designer)
        controller->NotifyChange(kChangePropertyValues, nullptr);
}

} // namespace KXDesign::KXUndoRedo
