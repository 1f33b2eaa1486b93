/*
 * Creates and focuses the property inspector of an editor dialog.
 */
#include "dialogs/embedded_inspector.h"

#include "model/design_host.h"
#include "property/property_inspector.h"

#include <QEvent>
#include <QWidget>

namespace KXDesign {

std::unique_ptr<KXProperty::CPropertyInspector> MakeEmbeddedInspector(IDesignHost* designer)
{
    // Without a designer the inspector gets no catalog either.
    auto inspector = std::make_unique<KXProperty::CPropertyInspector>(
        designer, nullptr, designer ? designer->GetPropertyCatalog() : nullptr);
    inspector->SetOptions(false, false, true, true);
    return inspector;
}

void FocusInspectorOnDeactivation(const QWidget& dialog, const QEvent& event,
                                  KXProperty::CPropertyInspector* inspector)
{
    // ActivationChange comes on gaining activation as well as on losing it, so isActiveWindow
    // tells the two apart.
    if (event.type() == QEvent::ActivationChange && !dialog.isActiveWindow() && inspector && inspector->IsWindow())
        inspector->setFocus(Qt::OtherFocusReason);
}

} // namespace KXDesign
