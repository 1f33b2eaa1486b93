#pragma once
// The design controller's part that the design model speaks to: the change
// notifications with their observers, the undo manager, the selection set
// and the scratch engine report.
#include "kx/com/comptr.h"
#include "kx/engine/engine_interfaces.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace KXDesign {

class CDSObject;
class CKXDesigner;
class CSelectionSet;
namespace KXUndoRedo {
class CUndoManager;
}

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

class CDesignController {
public:
    explicit CDesignController(CKXDesigner* designer);
    ~CDesignController();
    CDesignController(const CDesignController&) = delete;
    CDesignController& operator=(const CDesignController&) = delete;

    CKXDesigner* GetDesigner() const { return m_designer; }
    KXUndoRedo::CUndoManager* GetUndoManager() const { return m_undoManager.get(); }
    CSelectionSet* GetSelectionSet() const { return m_selectionSet.get(); }
    // The scratch engine report in which design objects make their engine texts.
    KXEngine::IEngineReport* GetScratchReport() const { return m_scratchReport.Get(); }

    void AddObserver(CObserverBase* observer, DesignChangeSet mask);
    void RemoveObserver(CObserverBase* observer);
    // Each observer gets the codes of the set that its mask holds, in the
    // order 0, 1, 2, 5, 6, 3, 4.
    void NotifyObservers(DesignChangeSet codes);
    // Stores the object as the last changed object, then notifies the one code.
    void NotifyChange(int32_t code, CDSObject* object);
    void NotifyChanges(int32_t codeA, int32_t codeB);
    CDSObject* GetLastChangedObject() const { return m_lastChangedObject; }
    // Forgets the last changed object when it goes.
    void ForgetObject(const CDSObject* object);

private:
    struct ObserverEntry {
        CObserverBase* observer;
        DesignChangeSet mask;
    };

    CDSObject* m_lastChangedObject = nullptr;
    CKXDesigner* m_designer;
    // Deleted where their classes are complete.
    struct UndoManagerDeleter {
        void operator()(KXUndoRedo::CUndoManager* manager) const;
    };
    struct SelectionSetDeleter {
        void operator()(CSelectionSet* selection) const;
    };
    std::unique_ptr<KXUndoRedo::CUndoManager, UndoManagerDeleter> m_undoManager;
    std::unique_ptr<CSelectionSet, SelectionSetDeleter> m_selectionSet;
    std::vector<ObserverEntry> m_observers;
    ComPtr<KXEngine::IEngineReport> m_scratchReport;
};

} // namespace KXDesign
