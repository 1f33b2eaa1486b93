#pragma once
// What a property inspector needs of its designer: the designer's settings,
// the selection, the notifications it observes, the object list of its
// combo, the context menu and the host's event. The designer implements it.
#include "property/property_base.h"

#include <cstdint>

namespace KXDesign::KXProperty {

class CPropertyInspector;

class CPropertyInspectorSite {
public:
    virtual ~CPropertyInspectorSite() = default;

    virtual bool IsNativeUI() const = 0;
    virtual bool IsOnlyLayout() const = 0;
    // The designer's Published categories.
    virtual uint32_t GetPublished() const = 0;
    // After a committed edit: the design is dirty and the preview stale.
    virtual void MarkEdited() = 0;
    // The objects of the selection set, in order.
    virtual InspectedObjects GetSelectedObjects() const = 0;
    // The object of the notification being heard (renamed, changed).
    virtual CDSObject* GetLastChangedObject() const = 0;
    // Lets the report add itself and all its objects to the inspector's
    // object list again.
    virtual void FillObjectList(CPropertyInspector* inspector) = 0;
    // The design controller's context menu at a screen point.
    virtual void ShowContextMenu(int x, int y) = 0;
    virtual void FireInspectorContextMenu() = 0;
    // Registers the inspector for every notification, or removes it.
    virtual void Observe(CPropertyInspector* inspector, bool observe) = 0;
};

} // namespace KXDesign::KXProperty
