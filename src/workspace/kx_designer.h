#pragma once
// CKXDesigner: the designer control a host embeds. It owns the engine report,
// the design model, the design controller, the control window and the
// sub-report stack; it answers IKXDesigner, fires the host's events and
// persists its control properties. The design objects reach it as their
// shared designer context.
#include "kx/designer.h"
#include "kx/engine/engine_interfaces.h"
#include "kx/engine/viewer.h"

#include "editing/undo_host.h"
#include "model/design_host.h"
#include "platform/win/win_types.h"
#include "toolkit/kx_splitter_window_t.h"
#include "workspace/design_controller.h"

#include <QPointer>
#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QPainter;
class QPoint;
class QRect;
class QTreeWidget;
struct HDC__;
class QWidget;

namespace KXPlatform {
class CConnectionPoint;
}

namespace KXDesign {

class CDSObject;
class CDSReport;
class CLayoutFrameWnd;
class CExplorerWnd;
class CDesignerToolbarWnd;
class CBaseObjectQuickEditor;
class CDesignerInspectorSite;
class CKorvexReportEvent;
namespace KXProperty {
class CPropertyCatalog;
class CPropertyInspector;
}

// The private message a sub-report posts to the control window: design it.
inline constexpr UINT kMsgDesignSubReport = 2025;

// Tabs of the view-tab strip, in order, with their string ids.
struct ViewTab {
    RECT rect{};
    UINT stringId;
    long viewModeBit;
};

class CKXDesigner final : public ComObjectImpl<IKXDesigner, IKXControl, IConnectionPointContainer,
                                               IPersistPropertyBag, IPersistStreamInit>,
                          public KXUndoRedo::IUndoHost,
                          public IDesignHost {
public:
    CKXDesigner();
    ~CKXDesigner() override;
    CKXDesigner(const CKXDesigner&) = delete;
    CKXDesigner& operator=(const CKXDesigner&) = delete;

    // IDispatch: every property and method of IKXDesigner by its DISPID.
    HRESULT Invoke(DISPID dispId, WORD flags, DISPPARAMS* params, VARIANT* result) override;

    // IKXDesigner
    HRESULT get_Report(IUnknown** report) override;
    HRESULT put_Report(IUnknown* report) override;
    HRESULT get_Dirty(VARIANT_BOOL* dirty) override;
    HRESULT put_Dirty(VARIANT_BOOL dirty) override;
    HRESULT get_DesignGridColor(OLE_COLOR* color) override;
    HRESULT put_DesignGridColor(OLE_COLOR color) override;
    HRESULT get_DesignEdgeColor(OLE_COLOR* color) override;
    HRESULT put_DesignEdgeColor(OLE_COLOR color) override;
    HRESULT get_AsFormUI(VARIANT_BOOL* value) override;
    HRESULT put_AsFormUI(VARIANT_BOOL value) override;
    HRESULT get_ViewFloatSection(VARIANT_BOOL* value) override;
    HRESULT put_ViewFloatSection(VARIANT_BOOL value) override;
    HRESULT put_DefaultAction(VARIANT_BOOL value) override;
    HRESULT get_IsBlank(VARIANT_BOOL* blank) override;
    HRESULT get_IsInsertingControl(VARIANT_BOOL* inserting) override;
    HRESULT get_ShowToolbar(VARIANT_BOOL* value) override;
    HRESULT put_ShowToolbar(VARIANT_BOOL value) override;
    HRESULT get_ShowExplorer(VARIANT_BOOL* value) override;
    HRESULT put_ShowExplorer(VARIANT_BOOL value) override;
    HRESULT get_ShowInspector(VARIANT_BOOL* value) override;
    HRESULT put_ShowInspector(VARIANT_BOOL value) override;
    HRESULT get_OnlyLayout(VARIANT_BOOL* value) override;
    HRESULT put_OnlyLayout(VARIANT_BOOL value) override;
    HRESULT get_EnableQuickEdit(VARIANT_BOOL* value) override;
    HRESULT put_EnableQuickEdit(VARIANT_BOOL value) override;
    HRESULT get_AsNativeUI(VARIANT_BOOL* value) override;
    HRESULT put_AsNativeUI(VARIANT_BOOL value) override;
    HRESULT get_Options(ULONG* options) override;
    HRESULT put_Options(ULONG options) override;
    HRESULT get_Published(ULONG* published) override;
    HRESULT put_Published(ULONG published) override;
    HRESULT get_WindowLayout(LONG* layout) override;
    HRESULT put_WindowLayout(LONG layout) override;
    HRESULT get_ViewMode(LONG* mode) override;
    HRESULT put_ViewMode(LONG mode) override;
    HRESULT get_ViewStyle(LONG* style) override;
    HRESULT put_ViewStyle(LONG style) override;
    HRESULT Post() override;
    HRESULT Reload() override;
    HRESULT PrepareInsertControl(SHORT controlType) override;
    HRESULT CancelInsertControl() override;
    HRESULT DoAction(LONG action) override;
    HRESULT IsActionEnabled(LONG action, VARIANT_BOOL* enabled) override;
    HRESULT IsInsertControlEnabled(VARIANT_BOOL* enabled) override;
    HRESULT UpdateLanguage() override;
    HRESULT GetOptionValue(ULONG option, VARIANT_BOOL* value) override;
    HRESULT SetOptionValue(ULONG option, VARIANT_BOOL value) override;
    HRESULT EnableAllOptions() override;
    HRESULT DisableAllOptions() override;
    HRESULT GetPublishedValue(ULONG category, VARIANT_BOOL* value) override;
    HRESULT SetPublishedValue(ULONG category, VARIANT_BOOL value) override;
    HRESULT EnableAllPublished() override;
    HRESULT DisableAllPublished() override;
    HRESULT ShowClassProperty(BSTR className, VARIANT_BOOL show) override;
    HRESULT ShowOneProperty(BSTR className, BSTR propertyName, VARIANT_BOOL show) override;
    HRESULT GetObjectFontName(BSTR* name) override;
    HRESULT SetObjectFontName(BSTR name) override;
    HRESULT GetObjectFontPoint(FLOAT* points) override;
    HRESULT SetObjectFontPoint(FLOAT points) override;
    HRESULT GetObjectFontBold(VARIANT_BOOL* bold) override;
    HRESULT GetObjectFontItalic(VARIANT_BOOL* italic) override;
    HRESULT GetObjectFontUnderline(VARIANT_BOOL* underline) override;
    HRESULT GetObjectFontStrikethrough(VARIANT_BOOL* strikethrough) override;
    HRESULT IsSetObjectFontEnabled(VARIANT_BOOL* enabled) override;
    HRESULT SetObjectForeColor(OLE_COLOR color) override;
    HRESULT SetObjectBackColor(OLE_COLOR color) override;
    HRESULT IsSetObjectForeColorEnabled(VARIANT_BOOL* enabled) override;
    HRESULT IsSetObjectBackColorEnabled(VARIANT_BOOL* enabled) override;
    HRESULT GetObjectTextAlign(LONG* align) override;
    HRESULT GetObjectTextOrientation(LONG* orientation) override;
    HRESULT GetObjectCount(LONG* count) override;
    HRESULT GetObjectType(KXSelectionObjectType* kind) override;
    HRESULT GetObjectName(LONG index, BSTR* name) override;

    // IKXControl
    HRESULT SetClientSite(IKXDesignerSite* site) override;
    HRESULT GetClientSite(IKXDesignerSite** site) override;
    HRESULT FreezeEvents(BOOL freeze) override;
    HRESULT Activate(QWidget* parent) override;
    HRESULT Deactivate() override;
    HRESULT GetWindow(QWidget** window) override;
    HRESULT TranslateAccelerator(int qtKey) override;
    HRESULT OnAmbientPropertyChange(DISPID dispId) override;

    // IConnectionPointContainer
    HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** out) override;

    // IPersistPropertyBag and IPersistStreamInit
    HRESULT GetClassID(CLSID* clsid) override;
    HRESULT InitNew() override;
    HRESULT Load(IPropertyBag* bag, IErrorLog* log) override;
    HRESULT Save(IPropertyBag* bag, BOOL clearDirty, BOOL saveAllProperties) override;
    HRESULT IsDirty() override;
    HRESULT Load(IStream* stream) override;
    HRESULT Save(IStream* stream, BOOL clearDirty) override;
    HRESULT GetSizeMax(ULARGE_INTEGER* size) override;

    // IUndoHost
    void FireDataChange() override;
    void FireInspectorChange() override;
    void RefreshToolbarState() override;
    void SetDirty(bool dirty) override { m_dirty = dirty; }
    void SetPreviewStale(bool stale) override { m_previewDirty = stale; }

    // IDesignHost: the design controller's services, forwarded.
    CSelectionSet* GetSelectionSet() const override;
    KXUndoRedo::CUndoManager* GetUndoManager() const override;
    KXCopyCutPaste::CCopyCutPasteManager* GetCopyCutPasteManager() const override;
    KXEngine::IEngineReport* GetScratchReport() const override;
    void AddObserver(CObserverBase* observer, DesignChangeSet mask) override;
    void RemoveObserver(CObserverBase* observer) override;
    void NotifyObservers(DesignChangeSet codes) override;
    void NotifyChange(int32_t code, CDSObject* object) override;
    void NotifyChanges(int32_t codeA, int32_t codeB) override;
    CDSObject* GetLastChangedObject() const override;
    void BeginChangeBatch() override;
    void EndChangeBatch() override;
    void ForgetObject(const CDSObject* object) override;
    long GetViewMode() const override;
    uint32_t GetOptions() const override;
    uint32_t GetPublished() const override;
    bool IsActionEnabled(long action) const override;
    void RunAction(long action) override;
    void SelectAll() override;
    IBandContainer* GetBandContainer() const override;
    bool IsDragging() const override;
    POINT GetPressPoint() const override;
    POINT GetCurrentPoint() const override;
    CDSObject* GetPressedBandCell() const override;
    void BeginTrack(CDSObject* bandCell, int x, int y) override;
    bool IsBeyondDragThreshold(const CDSObject* bandCell, int x, int y) const override;
    void StartDrag(KXReuse::CKXWindowBase* captureWindow) override;
    void TrackTo(int x, int y) override;
    void EndDrag(CDSObject* bandCell, int x, int y) override;
    void EndTrack() override;
    void CancelDrag() override;
    KXReuse::CKXWindowBase* GetTrackCaptureWindow() const override;
    void StateButtonDown(CDSObject* bandCell, UINT flags, int x, int y) override;
    void StateButtonUp(CDSObject* bandCell, UINT flags, int x, int y) override;
    void StateDblClick(CDSObject* bandCell, UINT flags, int x, int y) override;
    void StateSetCursor(CDSObject* bandCell, int x, int y) override;

    // What the design controller reads of the control.
    uint32_t GetOptionBits() const override { return m_options; }
    uint32_t GetPublishedBits() const { return m_published; }
    bool GetViewFloatSection() const override { return m_viewFloatSection != VARIANT_FALSE; }
    bool IsSubReportStackEmpty() const { return m_subReportStack.empty(); }

    // The designer context of the design objects.
    CDSReport* GetReport() const override { return m_report.get(); }
    CDesignController* GetController() const { return m_controller.get(); }
    // Built by the main inspector's grid with the designer; shared by every inspector.
    KXProperty::CPropertyCatalog* GetPropertyCatalog() const override;
    // Null only when the host destroyed the control window with it.
    KXProperty::CPropertyInspector* GetInspector() const;
    bool AsNativeUI() const override { return m_asNativeUI != VARIANT_FALSE; }
    void SetAsNativeUI(bool native) { m_asNativeUI = native ? VARIANT_TRUE : VARIANT_FALSE; }
    bool OnlyLayout() const override { return m_onlyLayout != VARIANT_FALSE; }
    void SetOnlyLayout(bool only) { m_onlyLayout = only ? VARIANT_TRUE : VARIANT_FALSE; }
    long ViewMode() const override { return m_viewMode; }
    // The design's own dirty mark (IsDirty is the persistence member).
    bool IsDesignDirty() const { return m_dirty; }
    bool IsPreviewStale() const { return m_previewDirty; }
    bool DefaultActionEnabled() const { return m_defaultAction; }
    COLORREF DesignGridRgb() const override { return m_designGridRgb; }
    COLORREF DesignEdgeRgb() const override { return m_designEdgeRgb; }
    bool HostUserMode() const { return m_hostUserMode; }
    int SelectedTab() const { return m_selectedTab; }
    const std::vector<ViewTab>& Tabs() const { return m_tabs; }
    int StripHeight() const { return m_stripHeight; }
    // More than one view allowed: the tab strip is at the bottom.
    bool StripExists() const { return m_viewStyle != 1 && m_viewStyle != 2; }
    // Empty when no sub-report is designed.
    RECT ExitButtonRect() const;
    KXEngine::IDisplayViewer* GetDisplayViewer() const { return m_displayViewer.Get(); }
    KXEngine::IPrintViewer* GetPrintViewer() const { return m_printViewer.Get(); }
    QWidget* GetDisplayViewerHost() const { return m_displayHost.data(); }
    QWidget* GetPrintViewerHost() const { return m_printHost.data(); }
    // How often the design was saved into the preview report.
    int PreviewSaveCount() const { return m_previewSaveCount; }

    IDesignViewHost* ViewHost() const override { return m_viewHost; }
    void SetViewHost(IDesignViewHost* host) { m_viewHost = host; }
    // The section window's device context while it paints; null otherwise.
    HDC__* CurrentPaintDC() const override { return m_currentPaintDC; }
    void SetCurrentPaintDC(HDC__* dc) override { m_currentPaintDC = dc; }

    QTreeWidget* ExplorerTree() const override { return m_explorerTree; }
    void SetExplorerTree(QTreeWidget* tree) { m_explorerTree = tree; }
    // The property inspector's object list.
    void AddInspectorPickerItem(CDSObject* object) override;

    // Attach, reload and post.
    KXEngine::IEngineReport* GetEngineReport() const override { return m_engineReport.Get(); }
    KXEngine::IEngineReport* GetRootCopy() const { return m_rootCopy.Get(); }
    KXEngine::IEngineReport* GetCurrentEngineReport() const override;
    KXEngine::IEngineReport* GetPreviewReport() const { return m_previewReport.Get(); }
    size_t SubReportDepth() const { return m_subReportStack.size(); }
    void ReloadCore();
    // Builds a new design from the engine report (full load) in place of the
    // current one, then notifies codes 5 and 6.
    void LoadDesign(KXEngine::IEngineReport* engineReport) override;
    void DropDesign();
    void SaveDesignTo(KXEngine::IEngineReport* engineReport);
    // Saves and reloads the design through the scratch engine report, keeping
    // the selection; Dirty and the undo history stay as they are.
    void RebuildDesign() override;
    int RebuildCount() const { return m_rebuildCount; }
    void EnterSubReportDesign(CDSObject* subReport) override;
    void ExitSubReportDesign();
    QString GetEffectiveConnectionString() const;
    QString GetParentConnectionString() const override;
    IUnknown* GetDownloadSite() override { return static_cast<IKXControl*>(this); }
    // Posts the private message that designs the sub-report once the current
    // input is handled; dropped when the design is rebuilt meanwhile.
    bool PostDesignSubReport(CDSObject* subReport) override;

    // Views.
    void SetViewMode(long mode);
    // The layout frame's context menu event.
    void FireLayoutPanelContextMenu() { FireEvent(KXDesignerEventId::LayoutPanelContextMenu); }
    void FireExplorerContextMenu() { FireEvent(KXDesignerEventId::ExplorerContextMenu); }
    // The toolbar's open and save buttons, before their built-in work.
    void FireOpenReport() { FireEvent(KXDesignerEventId::OpenReport); }
    void FireSaveReport() { FireEvent(KXDesignerEventId::SaveReport); }
    // The designer toolbar while Options shows it; null otherwise.
    CDesignerToolbarWnd* GetToolbar() const;

    // Quick editors: at most one is live, and the designer owns it.
    CBaseObjectQuickEditor* GetLiveQuickEditor() const { return m_liveQuickEditor.get(); }
    // Deletes the live editor and makes this one live; returns it.
    CBaseObjectQuickEditor* SetLiveQuickEditor(std::unique_ptr<CBaseObjectQuickEditor> editor);
    // A live editor with its window open.
    bool IsQuickEditing() const;
    // The live editor ends with commit and is deleted.
    void CloseInPlaceEditors();
    void FireInspectorContextMenu() { FireEvent(KXDesignerEventId::InspectorContextMenu); }
    void RecalcLayout();
    // Places the child windows in the control's client area (window size).
    void OnSize();
    // The main splitter's bar goes to its first place once per layout.
    void PlaceSplittersOnce();
    // The explorer above the inspector goes; both windows stay.
    void DestroySideSplitter();
    // The object explorer while Options shows it; null otherwise.
    CExplorerWnd* GetExplorer() const;
    QWidget* GetMainSplitter() const;
    QWidget* GetSideSplitter() const;
    void RefreshCommandState();
    void PreparePreviewReport();
    void CreateViewers();
    void PaintTabStrip(QPainter& painter);
    void OnStripMousePress(QPoint point);
    void OnStripMouseRelease(QPoint point);

    // The control window's own messages.
    KXPlatform::LRESULT OnMessage(UINT message, KXPlatform::WPARAM wParam, KXPlatform::LPARAM lParam);

protected:
    bool QueryExtraInterface(REFIID riid, void** out) override;

private:
    // The controller's view of the control.
    class ControllerSite final : public IDesignControllerSite {
    public:
        explicit ControllerSite(CKXDesigner* designer) : m_designer(designer) {}
        uint32_t GetOptions() const override { return m_designer->m_options; }
        uint32_t GetPublished() const override { return m_designer->m_published; }
        bool GetOnlyLayout() const override { return m_designer->OnlyLayout(); }
        long GetViewMode() const override { return m_designer->m_viewMode; }
        bool GetViewFloatSection() const override { return m_designer->GetViewFloatSection(); }
        void PutViewFloatSection(bool show) override
        {
            m_designer->put_ViewFloatSection(show ? VARIANT_TRUE : VARIANT_FALSE);
        }
        HRESULT PrepareInsertControl(SHORT controlType) override { return m_designer->PrepareInsertControl(controlType); }
        bool IsSubReportStackEmpty() const override { return m_designer->m_subReportStack.empty(); }
        QWidget* GetLayoutFrameWindow() const override;
        QWidget* GetBandContainerWindow() const override;
        QWidget* GetClipboardTextTarget() const override;
        void EndPendingEdits() override;

    private:
        CKXDesigner* m_designer;
    };

    struct SubReportLevel {
        ComPtr<KXEngine::IEngineReport> levelReport;
        ComPtr<KXEngine::IEngineReport> subReport;
    };

    bool EventsFrozen() const { return m_freezeCount > 0; }
    // Steps 1 to 3 of the property-change protocol; S_OK when the value was
    // stored, S_FALSE when unchanged or refused (refused sets *refused).
    HRESULT ChangeProperty(DISPID dispId, bool unchanged, const std::function<void()>& store, bool* stored);
    void FireViewChange();
    void FireSiteDataChange();
    void FireEvent(DISPID dispId);
    HRESULT PutOptionBit(DISPID dispId, ULONG bit, VARIANT_BOOL value);
    void RelayoutBands();
    void TranslateDesignColors();
    void OnCreate();
    void OnDestroy();
    int ToolbarHeight() const;
    void DropLiveQuickEditor();
    void BuildTabs();
    void ReleaseViewers();
    // The client area less the strip: where the design windows go.
    QRect LayoutArea() const;
    void ReadAmbientUserMode();
    bool ReadPersisted(DISPID dispId, VARIANT* value);
    HRESULT WritePersisted(DISPID dispId, const VARIANT& value);

    // Fields in their order.
    bool m_createdBefore = false;
    bool m_hostUserMode = true;
    bool m_dirty = false;
    bool m_defaultAction = true;
    bool m_mainSplitterPlaced = false;
    bool m_sideSplitterPlaced = false;
    VARIANT_BOOL m_onlyLayout = VARIANT_FALSE;
    VARIANT_BOOL m_asNativeUI = VARIANT_TRUE;
    VARIANT_BOOL m_viewFloatSection = VARIANT_FALSE;
    LONG m_windowLayout = kxdwlLayoutAtLeft;
    LONG m_viewMode = kxvmInNormalDesign;
    LONG m_viewStyle = kxvsNomalPagePrintDisplay;
    ULONG m_options = 0xFFFFFFFF;
    ULONG m_published = 0xFFFFFFFF;
    OLE_COLOR m_designGridColor = 0x80000010;
    OLE_COLOR m_designEdgeColor = 0x8000000F;
    COLORREF m_designGridRgb = 0;
    COLORREF m_designEdgeRgb = 0;
    ComPtr<KXEngine::IEngineReport> m_engineReport;
    ComPtr<KXEngine::IEngineReport> m_rootCopy;
    std::unique_ptr<CDSReport> m_report;
    std::unique_ptr<CDesignController> m_controller;
    std::deque<SubReportLevel> m_subReportStack;
    int m_stripHeight = 0;
    int m_selectedTab = 0;
    int m_exitTextWidth = 0;
    bool m_exitPressed = false;
    std::vector<ViewTab> m_tabs;
    bool m_previewDirty = false;
    ComPtr<KXEngine::IEngineReport> m_previewReport;
    ComPtr<KXEngine::IDisplayViewer> m_displayViewer;
    ComPtr<KXEngine::IPrintViewer> m_printViewer;
    QPointer<QWidget> m_displayHost;
    QPointer<QWidget> m_printHost;
    ComPtr<CKorvexReportEvent> m_reportEvent;
    int m_previewSaveCount = 0;

    // Embedding.
    ControllerSite m_controllerSite{this};
    ComPtr<IKXDesignerSite> m_site;
    int m_freezeCount = 0;
    bool m_requiresSave = false;
    QPointer<QWidget> m_window;
    // The layout view: frame with rulers' room, layout panel and band container.
    // A child of the control window: it goes with that window.
    QPointer<CLayoutFrameWnd> m_layoutFrame;
    QPointer<CExplorerWnd> m_explorer;
    QPointer<CDesignerToolbarWnd> m_toolbar;
    std::unique_ptr<CBaseObjectQuickEditor> m_liveQuickEditor;
    QPointer<KXReuse::CkxSplitterWindowT<1>> m_mainSplitter;
    QPointer<KXReuse::CkxSplitterWindowT<0>> m_sideSplitter;
    ComPtr<KXPlatform::CConnectionPoint> m_eventPoint;
    std::unique_ptr<CDesignerInspectorSite> m_inspectorSite;
    // Owned; a window that the host destroys together with its parent takes it along.
    QPointer<KXProperty::CPropertyInspector> m_inspector;
    // Counts the designs built, so that a message posted for an older design is dropped.
    uint32_t m_designGeneration = 0;

    IDesignViewHost* m_viewHost = nullptr;
    QTreeWidget* m_explorerTree = nullptr;
    HDC__* m_currentPaintDC = nullptr;
    int m_rebuildCount = 0;
};

} // namespace KXDesign
