#pragma once
// The designer context that every design object holds: the report at the root
// of the design tree, the design controller, the designer's flags, and the
// windows the model refreshes (through the view host, absent without windows).
#include "kx/engine/engine_interfaces.h"

#include <memory>
#include <vector>

class QTreeWidget;

namespace KXDesign {

class CDSObject;
class CDSReport;
class CDesignController;

// The windows of the design view as the model drives them.
class IDesignViewHost {
public:
    virtual ~IDesignViewHost() = default;
    // Destroys every band window and the band list.
    virtual void DestroyBandWindows() = 0;
    // Rebuilds the band list, creates the band windows and lays them out.
    virtual void RebuildBandWindows() = 0;
    virtual void RepaintBandWindows() = 0;
    virtual void InvalidateBandContainer(bool erase) = 0;
};

// View modes.
inline constexpr long kViewModeDesign = 1;
inline constexpr long kViewModePage = 2;

class CKXDesigner {
public:
    CKXDesigner();
    ~CKXDesigner();
    CKXDesigner(const CKXDesigner&) = delete;
    CKXDesigner& operator=(const CKXDesigner&) = delete;

    CDSReport* GetReport() const { return m_report.get(); }
    CDesignController* GetController() const { return m_controller.get(); }

    // Builds a new design from the engine report (full load) in place of the
    // current one, then notifies codes 5 and 6.
    void LoadDesign(KXEngine::IEngineReport* engineReport);
    // Saves and reloads the design through the scratch engine report, keeping
    // the selection; Dirty and the undo history stay as they are.
    void RebuildDesign();
    int RebuildCount() const { return m_rebuildCount; }

    bool AsNativeUI() const { return m_asNativeUI; }
    void SetAsNativeUI(bool native) { m_asNativeUI = native; }
    bool OnlyLayout() const { return m_onlyLayout; }
    void SetOnlyLayout(bool only) { m_onlyLayout = only; }
    long ViewMode() const { return m_viewMode; }
    void SetViewMode(long mode) { m_viewMode = mode; }
    bool IsDirty() const { return m_dirty; }
    void SetDirty(bool dirty) { m_dirty = dirty; }
    bool IsPreviewStale() const { return m_previewStale; }
    void SetPreviewStale(bool stale) { m_previewStale = stale; }

    IDesignViewHost* ViewHost() const { return m_viewHost; }
    void SetViewHost(IDesignViewHost* host) { m_viewHost = host; }

    QTreeWidget* ExplorerTree() const { return m_explorerTree; }
    void SetExplorerTree(QTreeWidget* tree) { m_explorerTree = tree; }

    // The property inspector's object list.
    void AddInspectorPickerItem(CDSObject* object) { m_pickerItems.push_back(object); }
    const std::vector<CDSObject*>& InspectorPickerItems() const { return m_pickerItems; }
    void ClearInspectorPicker() { m_pickerItems.clear(); }

private:
    std::unique_ptr<CDesignController> m_controller;
    std::unique_ptr<CDSReport> m_report;
    IDesignViewHost* m_viewHost = nullptr;
    QTreeWidget* m_explorerTree = nullptr;
    std::vector<CDSObject*> m_pickerItems;
    bool m_asNativeUI = true;
    bool m_onlyLayout = false;
    long m_viewMode = kViewModeDesign;
    bool m_dirty = false;
    bool m_previewStale = false;
    int m_rebuildCount = 0;
};

} // namespace KXDesign
