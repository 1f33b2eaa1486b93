#pragma once
// The designer's side of its property inspectors beyond the design host:
// the design controller's context menu and the host's event.
#include "property/property_inspector_site.h"

namespace KXDesign {

class CKXDesigner;

class CDesignerInspectorSite final : public KXProperty::CPropertyInspectorSite {
public:
    explicit CDesignerInspectorSite(CKXDesigner* designer) : m_designer(designer) {}

    void ShowContextMenu(int x, int y) override;
    void FireInspectorContextMenu() override;

private:
    CKXDesigner* m_designer;
};

} // namespace KXDesign
