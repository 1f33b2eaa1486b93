/*
 * Finds the column by its path and exchanges its width with the stored one, so one routine serves
 * both directions.
 */
#include "editing/column_width_memento.h"

#include "editing/memento_text.h"
#include "editing/model_calls.h"

#include <QDebug>

namespace KXDesign::KXUndoRedo {

CColumnWidthMemento::~CColumnWidthMemento() = default;

void CColumnWidthMemento::Apply(IDesignHost* designer)
{
    CDSObject* column = FindRecordObject(designer, m_path, "column width record");
    if (column == nullptr)
        return;
    int32_t current = 0;
    if (!ModelCalls::GetColumnWidth(column, current) || !ModelCalls::SetColumnWidth(column, m_width)) {
        qDebug("column width record: the object is no column; nothing done");
        return;
    }
    // With 80 stored and 120 current, undo sets 80 and keeps 120 for the redo.
    m_width = current;
    SelectRestored(column, true);
}

} // namespace KXDesign::KXUndoRedo
