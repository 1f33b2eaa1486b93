/*
 * Puts an object back at an earlier position in its owner's list. Apply finds the object by its
 * path, has the subclass's ApplyOrder do the move for its kind of list, and then swaps the stored
 * positions, so that the next Apply reverses this one.
 */
#include "editing/order_memento.h"

#include "editing/memento_text.h"
#include "editing/model_calls.h"
#include "model/object.h"
#include "model/report.h"

#include <QDebug>

namespace KXDesign::KXUndoRedo {

namespace {
// Null when there is no owner or it is not a report; the report list moves below then refuse.
CDSReport* OwningReport(CDSObject* object) { return dynamic_cast<CDSReport*>(object->GetOwner()); }
} // namespace

CObjectOrderMemento::CObjectOrderMemento(CDSObject* object, int32_t oldIndex) : m_oldIndex(oldIndex)
{
    // The path holds the position at this moment, so the record must be made after the move.
    object->GetObjectPath(m_path);
}

CObjectOrderMemento::~CObjectOrderMemento() = default;

void CObjectOrderMemento::Apply(IDesignHost* designer)
{
    CDSObject* object = FindRecordObject(designer, m_path, "order record");
    if (object == nullptr)
        return;
    // Kept before the move as the target of the next Apply. For a move from 2 to 5 the path says 5
    // and m_oldIndex 2; afterwards the path says 2 and m_oldIndex 5.
    const int32_t current = m_path.index;
    // On refusal both stored positions stay as they were.
    if (!ApplyOrder(object, m_oldIndex)) {
        qDebug("order record: the object at kind %d cannot be moved by this record; nothing done", int(m_path.kind));
        return;
    }
    m_oldIndex = current;
    object->GetObjectPath(m_path);
    SelectRestored(object, true);
}

bool CControlOrderMemento::ApplyOrder(CDSObject* object, int32_t index) { return ModelCalls::MoveControl(object, index); }

bool CReportHeaderOrderMemento::ApplyOrder(CDSObject* object, int32_t index)
{
    // The list is searched first, so an object that is not a report header is never passed to the
    // move.
    CDSReport* report = OwningReport(object);
    if (report == nullptr || report->IndexOfReportHeader(object) < 0)
        return false;
    report->MoveReportHeader(object, index);
    return true;
}

bool CReportFooterOrderMemento::ApplyOrder(CDSObject* object, int32_t index)
{
    CDSReport* report = OwningReport(object);
    if (report == nullptr || report->IndexOfReportFooter(object) < 0)
        return false;
    report->MoveReportFooter(object, index);
    return true;
}

bool CParameterOrderMemento::ApplyOrder(CDSObject* object, int32_t index)
{
    CDSReport* report = OwningReport(object);
    if (report == nullptr || report->IndexOfParameter(object) < 0)
        return false;
    report->MoveParameter(object, index);
    return true;
}

bool CFieldOrderMemento::ApplyOrder(CDSObject* object, int32_t index) { return ModelCalls::MoveField(object, index); }

bool CGroupOrderMemento::ApplyOrder(CDSObject* object, int32_t index) { return ModelCalls::MoveGroup(object, index); }

} // namespace KXDesign::KXUndoRedo
