/*
 * Reverses and repeats the adding of a design object: the constructor keeps its path, Undo stores
 * its text and deletes it, and Redo needs that text, so it must follow an Undo.
 */
#include "editing/add_memento.h"

#include "model/object.h"
#include "model/report.h"

#include <QDebug>

namespace KXDesign::KXUndoRedo {

CAddObjectMemento::CAddObjectMemento(CDSObject* object) { object->GetObjectPath(m_path); }

CAddObjectMemento::~CAddObjectMemento() = default;

void CAddObjectMemento::Undo(IDesignHost* designer)
{
    CDSObject* object = FindRecordObject(designer, m_path, "add record");
    if (object == nullptr)
        return;
    CDSObject* target = object->GetDeleteTarget();
    if (target == nullptr) {
        qDebug("add record: the object cannot be deleted; nothing done");
        return;
    }
    // Captured before the removal, since the next call destroys the target.
    m_text.Capture(target, true);
    target->RemoveAndDestroy();
}

void CAddObjectMemento::Redo(IDesignHost* designer)
{
    CDSReport* report = ReportOf(designer);
    CDSObject* object = report ? CreateObjectAtPath(*report, m_path) : nullptr;
    if (object == nullptr) {
        qDebug("add record: no object can be made at path kind %d index %d; nothing done", int(m_path.kind),
               int(m_path.index));
        return;
    }
    RestoreObjectFromText(designer, object, m_text, true);
    object->Select(UndoAddToSelection);
    object->Refresh();
    // The object lives again, so the text is dropped; the next Undo captures it afresh.
    m_text.Free();
}

} // namespace KXDesign::KXUndoRedo
