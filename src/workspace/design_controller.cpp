#include "workspace/design_controller.h"

#include "model/object.h"

#include "kx/engine/engine.h"

#if __has_include("editing/undo_manager.h")
#include "editing/undo_manager.h"
#define KX_HAS_UNDO_MANAGER 1
#endif
#if __has_include("model/selection_set.h")
#include "model/selection_set.h"
#define KX_HAS_SELECTION_SET 1
#endif

#include <algorithm>

namespace KXDesign {


CDesignController::CDesignController(CKXDesigner* designer) : m_designer(designer)
{
#ifdef KX_HAS_UNDO_MANAGER
    m_undoManager.reset(new KXUndoRedo::CUndoManager(designer));
#endif
#ifdef KX_HAS_SELECTION_SET
    m_selectionSet.reset(new CSelectionSet(designer));
#endif
    ComPtr<KXEngine::IEngineReport> temporary;
    if (SUCCEEDED(KXEngine::CreateEngineReport(temporary.GetAddressOf())) && temporary)
        temporary->CreateWorkingReport(m_scratchReport.GetAddressOf());
}

void CDesignController::UndoManagerDeleter::operator()(KXUndoRedo::CUndoManager* manager) const
{
#ifdef KX_HAS_UNDO_MANAGER
    delete manager;
#else
    (void)manager;
#endif
}

void CDesignController::SelectionSetDeleter::operator()(CSelectionSet* selection) const
{
#ifdef KX_HAS_SELECTION_SET
    delete selection;
#else
    (void)selection;
#endif
}

CDesignController::~CDesignController()
{
    if (m_scratchReport)
        m_scratchReport->CloseWorkingReport();
    m_scratchReport.Reset();
    m_observers.clear();
    m_selectionSet.reset();
    m_undoManager.reset();
}

void CDesignController::AddObserver(CObserverBase* observer, DesignChangeSet mask)
{
    m_observers.push_back({observer, mask});
}

void CDesignController::RemoveObserver(CObserverBase* observer)
{
    auto it = std::find_if(m_observers.begin(), m_observers.end(),
                           [observer](const ObserverEntry& entry) { return entry.observer == observer; });
    if (it != m_observers.end())
        m_observers.erase(it);
}

void CDesignController::NotifyObservers(DesignChangeSet codes)
{
    static constexpr int32_t kOrder[] = {kChangeSelection, kChangePropertyValues, kChangePropertyList,
                                         kChangeLayoutMetrics, kChangeLayoutRebuilt, kChangeChildObjects,
                                         kChangeObjectName};
    // An observer may remove itself while notified: walk a copy.
    const std::vector<ObserverEntry> entries = m_observers;
    for (const ObserverEntry& entry : entries) {
        const DesignChangeSet mine = codes & entry.mask;
        if (mine == 0)
            continue;
        for (int32_t code : kOrder) {
            if ((mine & ChangeBit(code)) == 0)
                continue;
            switch (code) {
            case kChangeSelection: entry.observer->OnSelectionChanged(); break;
            case kChangePropertyValues: entry.observer->OnPropertyValuesChanged(); break;
            case kChangePropertyList: entry.observer->OnPropertyListChanged(); break;
            case kChangeLayoutMetrics: entry.observer->OnLayoutMetricsChanged(); break;
            case kChangeLayoutRebuilt: entry.observer->OnReportLayoutRebuilt(); break;
            case kChangeChildObjects: entry.observer->OnChildObjectsChanged(); break;
            case kChangeObjectName: entry.observer->OnObjectNameChanged(); break;
            default: break;
            }
        }
    }
}

void CDesignController::NotifyChange(int32_t code, CDSObject* object)
{
    m_lastChangedObject = object;
    NotifyObservers(ChangeBit(code));
}

void CDesignController::NotifyChanges(int32_t codeA, int32_t codeB)
{
    NotifyObservers(ChangeBit(codeA) | ChangeBit(codeB));
}

void CDesignController::ForgetObject(const CDSObject* object)
{
    if (m_lastChangedObject == object)
        m_lastChangedObject = nullptr;
}

} // namespace KXDesign
