/*
 * Fills the drop-down lists of the string properties through optional provider functions; without
 * a provider no choices are added.
 */
#include "property/string_property.h"

#include "toolkit/resource_strings.h"

namespace KXDesign::KXProperty {

void CListStringProperty::FillList()
{
    if (m_provider)
        m_provider(&m_editor);
}

void CListStringExProperty::FillList()
{
    if (m_provider)
        m_provider(&m_editor);
}

std::vector<CDSObject*> CMultiObjRelProperty::ProvidedObjects()
{
    std::vector<CDSObject*> objects;
    if (m_provider)
        m_provider(&m_editor, &objects);
    return objects;
}

void CMultiObjRelProperty::FillList()
{
    // Added before the provider is asked, so it is present even when there are no objects.
    m_editor.AddString(KXReuse::GetResString(kIdMultiSelect));
    for (CDSObject* object : ProvidedObjects())
        if (object)
            m_editor.AddString(object->GetName());
}

} // namespace KXDesign::KXProperty
