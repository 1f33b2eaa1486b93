#include "editing/font_memento.h"

#include "editing/memento_text.h"
#include "model/object.h"
#include "model/design_host.h"

namespace KXDesign::KXUndoRedo {

namespace {
// A copy of its own, so that a font changed in place later cannot change the record.
ComPtr<IFont> Own(IFont* font)
{
    ComPtr<IFont> copy;
    if (font == nullptr || FAILED(font->Clone(copy.GetAddressOf())) || !copy)
        copy = font;
    return copy;
}
} // namespace

CObjectFontMemento::CObjectFontMemento(const ObjectPath& path, IFont* font) : m_font(Own(font)), m_path(path) {}

CObjectFontMemento::~CObjectFontMemento() = default;

void CObjectFontMemento::Apply(IDesignHost* designer)
{
    CDSObject* object = FindRecordObject(designer, m_path, "font record");
    if (object == nullptr)
        return;
    ComPtr<IFont> current = Own(object->GetFont());
    object->SetFont(m_font.Get());
    m_font = current;
    SelectRestored(object, true);
    if (IDesignHost* controller = designer)
        controller->NotifyChange(kChangePropertyValues, nullptr);
}

} // namespace KXDesign::KXUndoRedo
