#pragma once
// The observers of design changes: the views that follow the design model
// register with the design controller for the notification codes they handle.
#include <cstdint>

namespace KXDesign {

// Notification codes, passed as a set (bit n for code n).
enum DesignChangeCode : int32_t {
    kChangeSelection = 0,       // the selection changed
    kChangePropertyValues = 1,  // property values restored or geometry changed
    kChangePropertyList = 2,    // the display of an object changed
    kChangeChildObjects = 3,    // children of the last changed object changed
    kChangeObjectName = 4,      // the name of the last changed object changed
    kChangeLayoutMetrics = 5,   // unit, scale, language or layout metrics
    kChangeLayoutRebuilt = 6,   // the whole design tree was replaced
};
using DesignChangeSet = uint32_t;
constexpr DesignChangeSet ChangeBit(int32_t code) { return DesignChangeSet(1) << code; }
inline constexpr DesignChangeSet kAllChanges = 0x7F;

class CObserverBase {
public:
    virtual ~CObserverBase() = default;
    virtual void OnSelectionChanged() {}
    virtual void OnPropertyValuesChanged() {}
    virtual void OnPropertyListChanged() {}
    virtual void OnLayoutMetricsChanged() {}
    virtual void OnReportLayoutRebuilt() {}
    virtual void OnChildObjectsChanged() {}
    virtual void OnObjectNameChanged() {}
};

} // namespace KXDesign
