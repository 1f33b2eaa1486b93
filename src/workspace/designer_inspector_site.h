#pragma once
// The designer's side of its property inspectors: the settings, selection,
// object list, context menu and event they ask for, and the observer that
// hands them the design controller's notifications.
#include "property/property_inspector_site.h"
#include "workspace/design_controller.h"

#include <vector>

namespace KXDesign {

class CKXDesigner;

class CDesignerInspectorSite final : public KXProperty::CPropertyInspectorSite {
public:
    explicit CDesignerInspectorSite(CKXDesigner* designer) : m_designer(designer) {}
    ~CDesignerInspectorSite() override;

    bool IsNativeUI() const override;
    bool IsOnlyLayout() const override;
    uint32_t GetPublished() const override;
    void MarkEdited() override;
    KXProperty::InspectedObjects GetSelectedObjects() const override;
    CDSObject* GetLastChangedObject() const override;
    void FillObjectList(KXProperty::CPropertyInspector* inspector) override;
    void ShowContextMenu(int x, int y) override;
    void FireInspectorContextMenu() override;
    void Observe(KXProperty::CPropertyInspector* inspector, bool observe) override;

private:
    // Hands the controller's notifications to one inspector.
    class Observer final : public CObserverBase {
    public:
        explicit Observer(KXProperty::CPropertyInspector* inspector) : m_inspector(inspector) {}
        KXProperty::CPropertyInspector* Inspector() const { return m_inspector; }
        void OnSelectionChanged() override;
        void OnPropertyValuesChanged() override;
        void OnPropertyListChanged() override;
        void OnReportLayoutRebuilt() override;
        void OnChildObjectsChanged() override;
        void OnObjectNameChanged() override;

    private:
        KXProperty::CPropertyInspector* m_inspector;
    };

    CKXDesigner* m_designer;
    std::vector<std::unique_ptr<Observer>> m_observers;
};

} // namespace KXDesign
