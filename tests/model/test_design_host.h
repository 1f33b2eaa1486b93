#pragma once
// CTestDesignHost: the designer context of the model tests that need no
// designer control: a selection set, an undo history, the observers and a
// scratch engine report, with the designer's settings as plain fields and no
// windows, tracker or interaction states.
#include "model/design_host.h"

#include "kx/com/comptr.h"

#include <memory>
#include <vector>

namespace KXDesign::KXTest {

class CTestDesignHost final : public IDesignHost {
public:
    CTestDesignHost();
    ~CTestDesignHost() override;
    CTestDesignHost(const CTestDesignHost&) = delete;
    CTestDesignHost& operator=(const CTestDesignHost&) = delete;

    void SetAsNativeUI(bool native) { m_asNativeUI = native; }
    void SetOnlyLayout(bool only) { m_onlyLayout = only; }
    void SetViewMode(long mode) { m_viewMode = mode; }
    int RebuildCount() const { return m_rebuildCount; }
    bool IsDesignDirty() const { return m_dirty; }
    bool IsPreviewStale() const { return m_previewStale; }
    const std::vector<CDSObject*>& InspectorPickerItems() const { return m_pickerItems; }

    CDSReport* GetReport() const override { return m_report.get(); }
    KXProperty::CPropertyCatalog* GetPropertyCatalog() const override { return nullptr; }
    CSelectionSet* GetSelectionSet() const override { return m_selection.get(); }
    KXUndoRedo::CUndoManager* GetUndoManager() const override { return m_undoManager.get(); }
    KXCopyCutPaste::CCopyCutPasteManager* GetCopyCutPasteManager() const override { return nullptr; }
    KXEngine::IEngineReport* GetScratchReport() const override { return m_scratchReport.Get(); }

    void AddObserver(CObserverBase* observer, DesignChangeSet mask) override;
    void RemoveObserver(CObserverBase* observer) override;
    void NotifyObservers(DesignChangeSet codes) override;
    void NotifyChange(int32_t code, CDSObject* object) override;
    void NotifyChanges(int32_t codeA, int32_t codeB) override;
    CDSObject* GetLastChangedObject() const override { return m_lastChangedObject; }
    // Every code is heard at once here, as outside a batch.
    void BeginChangeBatch() override {}
    void EndChangeBatch() override {}
    void ForgetObject(const CDSObject* object) override;
    void SetDirty(bool dirty) override { m_dirty = dirty; }
    void SetPreviewStale(bool stale) override { m_previewStale = stale; }

    bool AsNativeUI() const override { return m_asNativeUI; }
    bool OnlyLayout() const override { return m_onlyLayout; }
    long ViewMode() const override { return m_viewMode; }
    long GetViewMode() const override { return m_viewMode; }
    uint32_t GetOptionBits() const override { return 0xFFFFFFFFu; }
    uint32_t GetOptions() const override { return 0xFFFFFFFFu; }
    uint32_t GetPublished() const override { return 0xFFFFFFFFu; }
    bool GetViewFloatSection() const override { return false; }
    COLORREF DesignGridRgb() const override { return m_gridRgb; }
    COLORREF DesignEdgeRgb() const override { return m_edgeRgb; }

    // No design controller: no action is offered; the actions asked for are
    // kept in order.
    bool IsActionEnabled(long) const override { return false; }
    void RunAction(long action) override { m_actionsRun.push_back(action); }
    const std::vector<long>& ActionsRun() const { return m_actionsRun; }
    void SelectAll() override {}

    HDC__* CurrentPaintDC() const override { return m_paintDC; }
    void SetCurrentPaintDC(HDC__* dc) override { m_paintDC = dc; }
    IDesignViewHost* ViewHost() const override { return nullptr; }
    IBandContainer* GetBandContainer() const override { return nullptr; }
    QTreeWidget* ExplorerTree() const override { return nullptr; }
    void AddInspectorPickerItem(CDSObject* object) override { m_pickerItems.push_back(object); }

    // No section windows: nothing is ever tracked.
    bool IsDragging() const override { return false; }
    POINT GetPressPoint() const override { return POINT{0, 0}; }
    POINT GetCurrentPoint() const override { return POINT{0, 0}; }
    CDSObject* GetPressedBandCell() const override { return nullptr; }
    void BeginTrack(CDSObject*, int, int) override {}
    bool IsBeyondDragThreshold(const CDSObject*, int, int) const override { return false; }
    void StartDrag(KXReuse::CKXWindowBase*) override {}
    void TrackTo(int, int) override {}
    void EndDrag(CDSObject*, int, int) override {}
    void EndTrack() override {}
    void CancelDrag() override {}
    KXReuse::CKXWindowBase* GetTrackCaptureWindow() const override { return nullptr; }
    void StateButtonDown(CDSObject*, UINT, int, int) override {}
    void StateButtonUp(CDSObject*, UINT, int, int) override {}
    void StateDblClick(CDSObject*, UINT, int, int) override {}
    void StateSetCursor(CDSObject*, int, int) override {}

    // Builds a new report that loads itself from the engine report (none: an
    // empty design), selects it and notifies codes 5 and 6.
    void LoadDesign(KXEngine::IEngineReport* engineReport) override;
    // Saves the design into a new engine report and loads it again, keeping the selection.
    void RebuildDesign() override;
    KXEngine::IEngineReport* GetEngineReport() const override { return nullptr; }
    KXEngine::IEngineReport* GetCurrentEngineReport() const override { return nullptr; }
    void EnterSubReportDesign(CDSObject*) override {}
    bool PostDesignSubReport(CDSObject*) override { return false; }
    QString GetParentConnectionString() const override { return {}; }
    IUnknown* GetDownloadSite() override { return nullptr; }

private:
    struct ObserverEntry {
        CObserverBase* observer;
        DesignChangeSet mask;
    };

    bool m_asNativeUI = true;
    bool m_onlyLayout = false;
    long m_viewMode = kViewModeDesign;
    bool m_dirty = false;
    bool m_previewStale = false;
    int m_rebuildCount = 0;
    // The designer's default design colours (system colours 16 and 15).
    COLORREF m_gridRgb = 0;
    COLORREF m_edgeRgb = 0;
    HDC__* m_paintDC = nullptr;
    CDSObject* m_lastChangedObject = nullptr;
    std::vector<ObserverEntry> m_observers;
    std::vector<CDSObject*> m_pickerItems;
    std::vector<long> m_actionsRun;
    ComPtr<KXEngine::IEngineReport> m_scratchReport;
    std::unique_ptr<KXUndoRedo::CUndoManager> m_undoManager;
    std::unique_ptr<CSelectionSet> m_selection;
    // Last: the design objects leave the selection as they go.
    std::unique_ptr<CDSReport> m_report;
};

} // namespace KXDesign::KXTest
