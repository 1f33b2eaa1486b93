/*
 * Swaps a section's height with the held one, finding the section by its path at each apply.
 */
#include "editing/section_height_memento.h"

#include "editing/memento_text.h"
#include "editing/model_calls.h"

#include <QDebug>

namespace KXDesign::KXUndoRedo {

CSectionHeightMemento::CSectionHeightMemento(CDSObject* section)
{
    section->GetObjectPath(m_path);
    ModelCalls::GetSectionHeight(section, m_height);
}

CSectionHeightMemento::~CSectionHeightMemento() = default;

void CSectionHeightMemento::Apply(IDesignHost* designer)
{
    CDSObject* section = FindRecordObject(designer, m_path, "section height record");
    if (section == nullptr)
        return;
    int32_t current = 0;
    // The old height is read before the new one is set. With 40 held and 60 current, this sets 40
    // and then holds 60.
    if (!ModelCalls::GetSectionHeight(section, current) || !ModelCalls::SetSectionHeight(section, m_height)) {
        qDebug("section height record: the object is no section; nothing done");
        return;
    }
    m_height = current;
    SelectRestored(section, true);
}

} // namespace KXDesign::KXUndoRedo
