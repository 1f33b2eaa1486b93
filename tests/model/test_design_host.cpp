/*
 * Carries a report through loading and rebuilding for the model tests, announcing changes straight
 * to the registered observers. A load replaces the report, selects the new one and sends the
 * layout codes; a rebuild saves into a fresh engine report, loads that and finds the selected
 * objects again by path. GetReport gives null until the first LoadDesign. The selection set and
 * undo manager must outlive the report, whose objects reach them through this host.
 */
#include "test_design_host.h"

#include "editing/undo_manager.h"
#include "model/object_path.h"
#include "model/report.h"
#include "model/selection_set.h"
#include "platform/gdi/gdi.h"

#include "kx/engine/engine.h"

namespace KXDesign::KXTest {

CTestDesignHost::CTestDesignHost()
{
    // The high byte 0x80 marks a system colour and the low byte is its index, so 0x10 is number 16
    // and 0x0F is number 15.
    KXPlatform::OleTranslateColor(0x80000010, nullptr, &m_gridRgb);
    KXPlatform::OleTranslateColor(0x8000000F, nullptr, &m_edgeRgb);
    ComPtr<KXEngine::IEngineReport> temporary;
    if (SUCCEEDED(KXEngine::CreateEngineReport(temporary.GetAddressOf())) && temporary)
        temporary->CreateWorkingReport(m_scratchReport.GetAddressOf());
    m_undoManager = std::make_unique<KXUndoRedo::CUndoManager>(this);
    m_selection = std::make_unique<CSelectionSet>(this);
}

CTestDesignHost::~CTestDesignHost()
{
    // The report goes first because its objects still leave the selection while they are
    // destroyed. The order is written out here and does not rely on the order of the members.
    m_report.reset();
    m_undoManager.reset();
    m_selection.reset();
    if (m_scratchReport)
        m_scratchReport->CloseWorkingReport();
}

void CTestDesignHost::AddObserver(CObserverBase* observer, DesignChangeSet mask)
{
    m_observers.push_back({observer, mask});
}

void CTestDesignHost::RemoveObserver(CObserverBase* observer)
{
    for (auto it = m_observers.begin(); it != m_observers.end(); ++it) {
        if (it->observer == observer) {
            m_observers.erase(it);
            return;
        }
    }
}

void CTestDesignHost::NotifyObservers(DesignChangeSet codes)
{
    // The design controller's order of the codes.
    static constexpr int32_t kOrder[] = {kChangeSelection,     kChangePropertyValues, kChangePropertyList,
                                         kChangeLayoutMetrics, kChangeLayoutRebuilt,  kChangeChildObjects,
                                         kChangeObjectName};
    // The loop runs over a copy, so an observer may add or remove entries while it is being
    // called. An observer removed during the round can still be called from the copy and must stay
    // alive until the round ends.
    const std::vector<ObserverEntry> entries = m_observers;
    for (const ObserverEntry& entry : entries) {
        const DesignChangeSet heard = codes & entry.mask;
        for (int32_t code : kOrder) {
            if ((heard & ChangeBit(code)) == 0)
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

void CTestDesignHost::NotifyChange(int32_t code, CDSObject* object)
{
    // Set before the observers run, so that they can ask for the changed object. NotifyChanges
    // leaves the previous one in place.
    m_lastChangedObject = object;
    NotifyObservers(ChangeBit(code));
}

void CTestDesignHost::NotifyChanges(int32_t codeA, int32_t codeB) { NotifyObservers(ChangeBit(codeA) | ChangeBit(codeB)); }

void CTestDesignHost::ForgetObject(const CDSObject* object)
{
    if (m_lastChangedObject == object)
        m_lastChangedObject = nullptr;
}

void CTestDesignHost::LoadDesign(KXEngine::IEngineReport* engineReport)
{
    if (m_report) {
        // Forget empties the list without touching the old objects. Left selected, they would be
        // removed one by one and the selection would fall back to a report that is itself being
        // destroyed.
        m_selection->Forget();
        m_report.reset();
    }
    m_pickerItems.clear();
    m_report = std::make_unique<CDSReport>(this);
    if (engineReport)
        m_report->LoadWithLinks(engineReport, true);
    m_selection->SelectReport();
    NotifyChanges(kChangeLayoutMetrics, kChangeLayoutRebuilt);
}

void CTestDesignHost::RebuildDesign()
{
    ++m_rebuildCount;
    if (!m_report)
        return;
    // Loading destroys the selected objects, so their paths are taken first. They are selected
    // again in the same order, which makes the last one current again; a path that finds nothing
    // is skipped.
    std::vector<ObjectPath> paths;
    for (CDSObject* object : m_selection->Objects()) {
        ObjectPath path;
        object->GetObjectPath(path);
        paths.push_back(path);
    }
    ComPtr<KXEngine::IEngineReport> copy;
    KXEngine::CreateEngineReport(copy.GetAddressOf());
    // Without an engine report the old design and its selection stay as they were, although the
    // rebuild has been counted.
    if (!copy)
        return;
    m_report->Save(copy.Get(), true);
    LoadDesign(copy.Get());
    for (const ObjectPath& path : paths) {
        if (CDSObject* object = m_report->FindObjectByPath(path))
            object->Select(true);
    }
}

} // namespace KXDesign::KXTest
