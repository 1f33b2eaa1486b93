/*
 * Undoes and redoes the deletion of one design object from its path, its captured text and its
 * attachment records. Undo uses up the text, so Redo captures the object afresh before destroying
 * it again.
 */
#include "editing/delete_memento.h"

#include "model/object.h"
#include "model/report.h"

#include <QDebug>

namespace KXDesign::KXUndoRedo {

CDeleteObjectMemento::CDeleteObjectMemento(CDSObject* object) { Capture(object); }

CDeleteObjectMemento::~CDeleteObjectMemento() = default;

void CDeleteObjectMemento::Capture(CDSObject* object)
{
    object->GetObjectPath(m_path);
    m_text.Capture(object, true);
    // Capture runs again on each Redo, so records from the earlier round are dropped first.
    m_links.clear();
    object->CollectAttachmentRecords(m_links);
}

void CDeleteObjectMemento::Undo(IDesignHost* designer)
{
    CDSReport* report = ReportOf(designer);
    CDSObject* object = report ? CreateObjectAtPath(*report, m_path) : nullptr;
    if (object == nullptr) {
        qDebug("delete record: no object can be made at path kind %d index %d; nothing done", int(m_path.kind),
               int(m_path.index));
        return;
    }
    RestoreObjectFromText(designer, object, m_text, true);
    // Attachments follow the text, once the object has its content back.
    RestoreAttachments(*report, m_links);
    object->Refresh();
    // The refresh may have rebuilt the tree: select what now stands at the path.
    if (CDSObject* restored = FindRecordObject(designer, m_path, "delete record"))
        restored->Select(UndoAddToSelection);
    m_text.Free();
}

void CDeleteObjectMemento::Redo(IDesignHost* designer)
{
    CDSObject* object = FindRecordObject(designer, m_path, "delete record");
    if (object == nullptr)
        return;
    // Must precede the removal, which ends the object's life; the next Undo depends on this
    // capture.
    Capture(object);
    object->RemoveAndDestroy();
}

} // namespace KXDesign::KXUndoRedo
