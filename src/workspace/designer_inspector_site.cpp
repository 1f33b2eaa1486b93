/*
 * Relays a property inspector's menu and event requests to the designer that owns the controller.
 */
#include "workspace/designer_inspector_site.h"

#include "workspace/design_controller.h"
#include "workspace/kx_designer.h"

namespace KXDesign {

// The point must already be in screen coordinates, because it reaches the controller unconverted.
void CDesignerInspectorSite::ShowContextMenu(int x, int y) { m_designer->GetController()->ShowContextMenu(x, y); }

void CDesignerInspectorSite::FireInspectorContextMenu() { m_designer->FireInspectorContextMenu(); }

} // namespace KXDesign
