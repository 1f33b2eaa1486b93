#include "editing/property_memento.h"

#include "model/report.h"

#include <QDebug>

namespace KXDesign::KXUndoRedo {

CObjectPropertyMemento::CObjectPropertyMemento(CDSObject* object, PropertyRefreshKind refreshKind)
    : m_refreshKind(refreshKind)
{
    m_text.Capture(object, false);
    object->GetObjectPath(m_path);
}

CObjectPropertyMemento::~CObjectPropertyMemento() = default;

void CObjectPropertyMemento::Apply(IDesignHost* designer)
{
    CDSObject* object = FindRecordObject(designer, m_path, "property record");
    if (object == nullptr)
        return;
    CMementoText current;
    current.Capture(object, false);
    bool restored = false;
    try {
        restored = RestoreObjectFromText(designer, object, m_text, false);
    } catch (...) {
        // A half-done load is put back from the state before, so that the
        // object and the record both stay as they were.
        qDebug("property record: the object refused the stored state; put back as it was");
        try {
            RestoreObjectFromText(designer, object, current, false);
        } catch (...) {
        }
        return;
    }
    if (!restored)
        return;
    m_text.Swap(current);
    current.Free();
    object->RestoreAfterPropertyUndo(m_refreshKind);
    // A rebuild replaces the object: select the one that now stands at the path.
    if (CDSReport* report = ReportOf(designer))
        SelectRestored(report->FindObjectByPath(m_path), true);
}

} // namespace KXDesign::KXUndoRedo
