#pragma once
// What a property inspector asks of its designer beyond the design host:
// the design controller's context menu and the host's event for it. The
// designer implements it.
namespace KXDesign::KXProperty {

class CPropertyInspectorSite {
public:
    virtual ~CPropertyInspectorSite() = default;
    // The design controller's context menu at a screen point.
    virtual void ShowContextMenu(int x, int y) = 0;
    virtual void FireInspectorContextMenu() = 0;
};

} // namespace KXDesign::KXProperty
