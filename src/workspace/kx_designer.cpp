/*
 * Runs an embeddable report designer: it turns an engine report into an editable design, shows
 * that in child windows and writes it back on Post. Activate makes the window, after which
 * OnCreate lays out the panes and loads the design through ReloadCore and LoadDesign. Sub-reports
 * are edited on a private copy of the root, with a stack naming the level now open. Most persisted
 * setters go through ChangeProperty, which asks and tells the host site, and the persistence code
 * reuses those setters. Objects of a design die with it, so DropDesign must detach their users
 * first.
 */
#include "workspace/kx_designer.h"
#include "editing/format_actions.h"
#include "editing/undo_manager.h"
#include "model/object_path.h"
#include "model/report.h"
#include "model/selection_set.h"
#include "platform/com/class_factory_impl.h"
#include "platform/com/connection_point.h"
#include "platform/gdi/gdi.h"
#include "platform/win/posted_message.h"
#include "property/property_catalog.h"
#include "property/property_inspector.h"
#include "toolkit/module_state.h"
#include "toolkit/resource_strings.h"
#include "model/sub_report_design.h"

#include "kx/engine/engine.h"

#include <QApplication>
#include <QFontMetrics>
#include "workspace/band_container_wnd.h"
#include "workspace/base_object_quick_editor.h"
#include "workspace/designer_toolbar_wnd.h"
#include "workspace/designer_inspector_site.h"
#include "workspace/explorer_wnd.h"
#include "workspace/layout_frame_wnd.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include "workspace/korvex_report_event.h"
#include <QWidget>

namespace KXDesign {

namespace {

using KXEngine::IEngineObject;
using KXEngine::IEngineReport;

// VARIANT_TRUE is -1, not 1. A plain cast of a bool would give 1, which counts as true but fails a
// comparison with VARIANT_TRUE, so results for automation callers are made here.
inline VARIANT_BOOL ToVariantBool(bool value) { return value ? VARIANT_TRUE : VARIANT_FALSE; }

// The control window: its messages go to the designer.
class CDesignerWindow final : public QWidget {
public:
    CDesignerWindow(CKXDesigner* designer, QWidget* parent) : QWidget(parent), m_designer(designer)
    {
        setObjectName(QStringLiteral("KXDesignerWindow"));
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        // The base class handles the event first, then the designer fits its child windows to the
        // new size.
        m_designer->OnSize();
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        m_designer->PaintTabStrip(painter);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            m_designer->OnStripMousePress(event->position().toPoint());
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            m_designer->OnStripMouseRelease(event->position().toPoint());
    }

private:
    // Not owned. The designer deletes this window in Deactivate or in its destructor, after
    // OnDestroy has taken the child windows down, so the pointer stays valid for the events
    // handled above.
    CKXDesigner* m_designer;
};

// The text of a connection string read through the report's detail grid.
QString ConnectionStringOf(IEngineReport* report)
{
    // An empty string stands for each way of having no answer: no report, no detail grid, no
    // recordset or no text. The callers take empty as a sign to look further, so a failure here is
    // never reported as an error.
    if (!report)
        return {};
    ComPtr<IEngineObject> grid;
    if (FAILED(report->GetDetailGrid(grid.GetAddressOf())) || !grid)
        return {};
    ComPtr<IEngineObject> recordset;
    if (FAILED(grid->GetChild(u"Recordset", recordset.GetAddressOf())) || !recordset)
        return {};
    CComBSTR text;
    recordset->GetText(u"ConnectionString", &text);
    return text.ToQString();
}

ComPtr<IEngineReport> NewEngineReport()
{
    // The result code is not passed on, so a caller can learn of a failed creation only from the
    // pointer, as RebuildDesign does.
    ComPtr<IEngineReport> report;
    KXEngine::CreateEngineReport(report.GetAddressOf());
    return report;
}

// The persisted control properties, in their order.
struct PersistedProperty {
    const OLECHAR* name;
    DISPID dispId;
    // Used twice: as the type a property bag value is converted to, and as the tag written before
    // the value in the stream and checked on loading.
    VARTYPE type;
};
// The order is part of the stream format, because loading expects the tags in this sequence. It is
// also the order in which loaded values are applied. The four Show and Enable flags are bits of
// the same mask as Options, so Options overrides the two flags before it and the two after it
// override Options. Values saved together agree, so this matters only for a property bag that
// holds some of them or was edited.
constexpr PersistedProperty kPersisted[] = {
    {u"ShowExplorer", KXDesignerDispId::ShowExplorer, VT_BOOL},
    {u"ShowInspector", KXDesignerDispId::ShowInspector, VT_BOOL},
    {u"OnlyLayout", KXDesignerDispId::OnlyLayout, VT_BOOL},
    {u"AsNativeUI", KXDesignerDispId::AsNativeUI, VT_BOOL},
    {u"Options", KXDesignerDispId::Options, VT_UI4},
    {u"Published", KXDesignerDispId::Published, VT_UI4},
    {u"WindowLayout", KXDesignerDispId::WindowLayout, VT_I4},
    {u"ShowToolbar", KXDesignerDispId::ShowToolbar, VT_BOOL},
    {u"EnableQuickEdit", KXDesignerDispId::EnableQuickEdit, VT_BOOL},
    {u"ViewMode", KXDesignerDispId::ViewMode, VT_I4},
    {u"ViewStyle", KXDesignerDispId::ViewStyle, VT_I4},
};

// Stream form: a version word, then per property its VT code and its value.
constexpr uint32_t kStreamVersion = 0x00050000;

// A stream may report success and still deliver fewer bytes at its end, so the count is compared
// as well. Without that, a cut-off stream would load as zeros.
bool ReadExact(IStream* stream, void* buffer, ULONG size)
{
    ULONG read = 0;
    return SUCCEEDED(stream->Read(buffer, size, &read)) && read == size;
}

bool WriteExact(IStream* stream, const void* buffer, ULONG size)
{
    ULONG written = 0;
    return SUCCEEDED(stream->Write(buffer, size, &written)) && written == size;
}

} // namespace

// Members are built in the order the class declares them, whatever the order written here. The
// inspector takes the raw pointer of its site, so the site must be declared before it.
CKXDesigner::CKXDesigner()
    : m_controller(std::make_unique<CDesignController>(this)),
      m_inspectorSite(std::make_unique<CDesignerInspectorSite>(this)),
      m_inspector(new KXProperty::CPropertyInspector(this, m_inspectorSite.get(), nullptr))
{
    // Counts this designer as a user of the module for as long as it lives; the destructor takes
    // the count back as its last step.
    ++KXPlatform::ModuleLockCount();
    m_eventPoint = ComPtr<KXPlatform::CConnectionPoint>(
        new KXPlatform::CConnectionPoint(static_cast<IConnectionPointContainer*>(this), DIID__IKXDesignerEvents));
    m_controller->SetSite(&m_controllerSite);
    if (auto* undo = m_controller->GetUndoManager())
        undo->SetHost(this);
    if (auto* selection = m_controller->GetSelectionSet())
        selection->SetHost(this);
    InstallQuickEditorOpeners();
}

// The order matters. The window goes first, while everything its teardown touches still exists.
// DropDesign then needs both the controller and the inspector to let go of the design's objects,
// so these two are destroyed only afterwards.
CKXDesigner::~CKXDesigner()
{
    if (m_window) {
        OnDestroy();
        delete m_window.data();
    }
    DropDesign();
    // The sink and the preview report hold each other while advised.
    if (m_reportEvent) {
        m_reportEvent->Unadvise();
        m_reportEvent.Reset();
    }
    ReleaseViewers();
    m_previewReport.Reset();
    m_tabs.clear();
    m_subReportStack.clear();
    // A client may still hold its own reference to the connection point, which was given a pointer
    // to this designer when it was built, so the point is disconnected before the designer is
    // gone.
    if (m_eventPoint)
        m_eventPoint->Disconnect();
    m_controller.reset();
    delete m_inspector.data();
    m_report.reset();
    m_rootCopy.Reset();
    m_engineReport.Reset();
    m_site.Reset();
    --KXPlatform::ModuleLockCount();
}

// Supplies base interfaces that can be reached by more than one path. The inner cast picks the
// path, so that a request for the same interface always gets the same pointer. No reference is
// added here.
bool CKXDesigner::QueryExtraInterface(REFIID riid, void** out)
{
    if (riid == IID_IDispatch) {
        *out = static_cast<IDispatch*>(static_cast<IKXDesigner*>(this));
        return true;
    }
    if (riid == IPersist::kIID) {
        *out = static_cast<IPersist*>(static_cast<IPersistStreamInit*>(this));
        return true;
    }
    return false;
}

// Events and the host site.

void CKXDesigner::FireEvent(DISPID dispId)
{
    if (m_eventPoint)
        m_eventPoint->FireEvent(dispId);
}

void CKXDesigner::FireDataChange() { FireEvent(KXDesignerEventId::DataChange); }
void CKXDesigner::FireInspectorChange() { FireEvent(KXDesignerEventId::InspectorChange); }
void CKXDesigner::RefreshToolbarState()
{
    if (m_toolbar)
        m_toolbar->UpdateButtons();
}

void CKXDesigner::RefreshCommandState()
{
    FireInspectorChange();
    RefreshToolbarState();
}

void CKXDesigner::FireViewChange()
{
    // The designer's own window is repainted first, then the host site is told, so that a
    // container drawing its own picture of the control can refresh it.
    if (m_window)
        m_window->update();
    if (m_site)
        m_site->OnViewChange();
}

void CKXDesigner::FireSiteDataChange()
{
    if (m_site)
        m_site->OnDataChange();
}

// Asks the site, stores, then tells the site. S_OK with stored false means the value was already
// set, and S_FALSE means the site refused. Callers must therefore test stored, not the result,
// before they do follow-up work. While events are frozen the site is neither asked nor told, but
// the value is still stored and marked as needing a save.
HRESULT CKXDesigner::ChangeProperty(DISPID dispId, bool unchanged, const std::function<void()>& store, bool* stored)
{
    *stored = false;
    if (unchanged)
        return S_OK;
    if (!EventsFrozen() && m_site && m_site->OnRequestEdit(dispId) == S_FALSE)
        return S_FALSE;
    m_requiresSave = true;
    store();
    if (!EventsFrozen() && m_site)
        m_site->OnChanged(dispId);
    *stored = true;
    return S_OK;
}

// Simple properties.

HRESULT CKXDesigner::get_Report(IUnknown** report)
{
    if (!report)
        return E_POINTER;
    *report = nullptr;
    // Having no report is not an error: the caller gets S_OK with a null pointer. QueryInterface
    // adds the reference that the caller must release.
    if (m_engineReport)
        return m_engineReport->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(report));
    return S_OK;
}

HRESULT CKXDesigner::put_Report(IUnknown* report)
{
    if (!report)
        return E_INVALIDARG;
    ComPtr<IEngineReport> engine;
    if (FAILED(report->QueryInterface(IEngineReport::kIID, engine.ReleaseAndGetVoidAddress())) || !engine)
        return E_INVALIDARG;
    if (engine.Get() != m_engineReport.Get())
        m_engineReport = engine;
    // Without a window the report is only remembered, and OnCreate loads it on activation. With a
    // window the design is loaded anew even when the same report is set again, which replaces the
    // current design and its undo steps.
    if (m_window)
        ReloadCore();
    return S_OK;
}

HRESULT CKXDesigner::get_Dirty(VARIANT_BOOL* dirty)
{
    if (!dirty)
        return E_POINTER;
    *dirty = ToVariantBool(m_dirty);
    return S_OK;
}

// This flag is about design edits that Post has not yet written, not about the persisted control
// properties, which m_requiresSave tracks. Setting it also makes the preview stale. Clearing it
// leaves the preview flag alone, because the preview may still show an older state.
HRESULT CKXDesigner::put_Dirty(VARIANT_BOOL dirty)
{
    m_dirty = dirty != VARIANT_FALSE;
    if (m_dirty)
        m_previewDirty = true;
    return S_OK;
}

// An OLE colour may be an index into the system colours instead of an RGB value, so the translated
// form is kept beside the one the host set. It must be refreshed whenever either colour changes;
// OnCreate does so the first time.
void CKXDesigner::TranslateDesignColors()
{
    KXPlatform::OleTranslateColor(m_designGridColor, nullptr, &m_designGridRgb);
    KXPlatform::OleTranslateColor(m_designEdgeColor, nullptr, &m_designEdgeRgb);
}

HRESULT CKXDesigner::get_DesignGridColor(OLE_COLOR* color)
{
    if (!color)
        return E_POINTER;
    *color = m_designGridColor;
    return S_OK;
}

HRESULT CKXDesigner::put_DesignGridColor(OLE_COLOR color)
{
    m_designGridColor = color;
    TranslateDesignColors();
    return S_OK;
}

HRESULT CKXDesigner::get_DesignEdgeColor(OLE_COLOR* color)
{
    if (!color)
        return E_POINTER;
    *color = m_designEdgeColor;
    return S_OK;
}

HRESULT CKXDesigner::put_DesignEdgeColor(OLE_COLOR color)
{
    m_designEdgeColor = color;
    TranslateDesignColors();
    return S_OK;
}

void CKXDesigner::RelayoutBands()
{
    // Setters can be called before there is a view host or a design. Nothing is lost by returning
    // then, because LoadDesign builds the band windows itself.
    if (m_viewHost && m_report)
        m_viewHost->RebuildBandWindows();
}

HRESULT CKXDesigner::get_AsFormUI(VARIANT_BOOL* value)
{
    if (!value)
        return E_POINTER;
    *value = ToVariantBool(m_viewMode == kViewModePage);
    return S_OK;
}

HRESULT CKXDesigner::put_AsFormUI(VARIANT_BOOL value)
{
    if (value != VARIANT_FALSE) {
        m_viewMode = kViewModePage;
        RelayoutBands();
        return S_OK;
    }
    m_viewMode = kViewModeDesign;
    // Floating sections belong to the page view, so they are switched off along with it. That
    // setter lays out the bands itself, hence the return: the bands are rebuilt once, not twice.
    if (m_viewFloatSection != VARIANT_FALSE)
        return put_ViewFloatSection(VARIANT_FALSE);
    RelayoutBands();
    return S_OK;
}

HRESULT CKXDesigner::get_ViewFloatSection(VARIANT_BOOL* value)
{
    if (!value)
        return E_POINTER;
    *value = m_viewFloatSection;
    return S_OK;
}

HRESULT CKXDesigner::put_ViewFloatSection(VARIANT_BOOL value)
{
    // Callers may pass 1 or any other non-zero value for true. Brought to -1 first, a 1 compares
    // equal to a stored -1 and does not count as a change.
    const VARIANT_BOOL normalized = ToVariantBool(value != VARIANT_FALSE);
    if (normalized == m_viewFloatSection)
        return S_OK;
    m_viewFloatSection = normalized;
    // Turning floating sections on forces the page view. Turning them off leaves the view mode as
    // it is.
    if (normalized != VARIANT_FALSE)
        m_viewMode = kViewModePage;
    RelayoutBands();
    return S_OK;
}

HRESULT CKXDesigner::put_DefaultAction(VARIANT_BOOL value)
{
    m_defaultAction = value != VARIANT_FALSE;
    return S_OK;
}

HRESULT CKXDesigner::get_IsBlank(VARIANT_BOOL* blank)
{
    if (!blank)
        return E_POINTER;
    *blank = ToVariantBool(!m_report || m_report->IsBlank());
    return S_OK;
}

HRESULT CKXDesigner::get_IsInsertingControl(VARIANT_BOOL* inserting)
{
    if (!inserting)
        return E_POINTER;
    *inserting = ToVariantBool(m_controller->GetStateKind() == kStateCreating);
    return S_OK;
}

// Persisted properties.

HRESULT CKXDesigner::PutOptionBit(DISPID dispId, ULONG bit, VARIANT_BOOL value)
{
    // Clears or sets one bit and leaves the others: with options 5 and bit 4, false gives 1 and
    // true is no change. The site is asked about the single property, not about Options. Layout
    // and notices follow only when the bit was really stored.
    const bool on = value != VARIANT_FALSE;
    bool stored = false;
    const HRESULT hr = ChangeProperty(dispId, ((m_options & bit) != 0) == on,
                                      [&] { m_options = on ? (m_options | bit) : (m_options & ~bit); }, &stored);
    if (!stored)
        return hr;
    RecalcLayout();
    FireViewChange();
    FireSiteDataChange();
    return S_OK;
}

// Makes the getter and setter of one option bit. The name is pasted into both method names and
// also picks the dispatch id, so all of them must be spelled alike.
#define KX_GET_OPTION_BIT(name, bit)                    \
    HRESULT CKXDesigner::get_##name(VARIANT_BOOL* value) \
    {                                                   \
        if (!value)                                     \
            return E_POINTER;                           \
        *value = ToVariantBool((m_options & (bit)) != 0); \
        return S_OK;                                    \
    }                                                   \
    HRESULT CKXDesigner::put_##name(VARIANT_BOOL value) { return PutOptionBit(KXDesignerDispId::name, (bit), value); }

KX_GET_OPTION_BIT(ShowToolbar, kxdoShowToolbar)
KX_GET_OPTION_BIT(ShowExplorer, kxdoShowExplorer)
KX_GET_OPTION_BIT(ShowInspector, kxdoShowInspector)
KX_GET_OPTION_BIT(EnableQuickEdit, kxdoEnableQuickEdit)
#undef KX_GET_OPTION_BIT

HRESULT CKXDesigner::get_OnlyLayout(VARIANT_BOOL* value)
{
    if (!value)
        return E_POINTER;
    *value = m_onlyLayout;
    return S_OK;
}

HRESULT CKXDesigner::put_OnlyLayout(VARIANT_BOOL value)
{
    const VARIANT_BOOL normalized = ToVariantBool(value != VARIANT_FALSE);
    bool stored = false;
    const HRESULT hr = ChangeProperty(KXDesignerDispId::OnlyLayout, normalized == m_onlyLayout,
                                      [&] { m_onlyLayout = normalized; }, &stored);
    if (stored)
        FireSiteDataChange();
    return hr;
}

HRESULT CKXDesigner::get_AsNativeUI(VARIANT_BOOL* value)
{
    if (!value)
        return E_POINTER;
    *value = m_asNativeUI;
    return S_OK;
}

HRESULT CKXDesigner::put_AsNativeUI(VARIANT_BOOL value)
{
    const VARIANT_BOOL normalized = ToVariantBool(value != VARIANT_FALSE);
    bool stored = false;
    const HRESULT hr = ChangeProperty(KXDesignerDispId::AsNativeUI, normalized == m_asNativeUI,
                                      [&] { m_asNativeUI = normalized; }, &stored);
    if (!stored)
        return hr;
    FireSiteDataChange();
    // Names are shown in the other language.
    m_controller->NotifyChanges(kChangeLayoutMetrics, kChangeLayoutRebuilt);
    if (m_viewHost)
        m_viewHost->RepaintBandWindows();
    return S_OK;
}

HRESULT CKXDesigner::get_Options(ULONG* options)
{
    if (!options)
        return E_POINTER;
    *options = m_options;
    return S_OK;
}

HRESULT CKXDesigner::put_Options(ULONG options)
{
    // Kept before the store, because the comparison below needs the mask from before the change.
    const ULONG old = m_options;
    bool stored = false;
    const HRESULT hr = ChangeProperty(KXDesignerDispId::Options, options == old, [&] { m_options = options; }, &stored);
    if (!stored)
        return hr;
    // A bit is set here when it was switched in either direction: old 6 and new 3 give 5, since
    // bits 1 and 4 changed and bit 2 did not. The branches below choose the work by what changed,
    // not by what is now on.
    const ULONG changed = old ^ options;
    constexpr ULONG kBandBits = kxdoShowDetailGridToolbar | kxdoShowDetailGridColumnRuler;
    // A changed bit outside this set takes the full layout path. The band bits and the database
    // bit have cheaper paths of their own. The picker bit alone falls to the last branch, whose
    // RecalcLayout creates the inspector window again after it was destroyed here.
    constexpr ULONG kNarrowBits = kxdoShowInspectorObjectPicker | kBandBits | kxdoCanModifyDBSettings;
    // The inspector window is made again, with or without its picker, by the
    // next re-layout.
    if ((changed & kxdoShowInspectorObjectPicker) && m_inspector && m_inspector->IsWindow())
        m_inspector->DestroyWindow();
    if (changed & ~kNarrowBits) {
        // Any other bit may show or hide whole windows: a full re-layout,
        // which takes the bands along when their bits changed too.
        RecalcLayout();
        if (changed & kBandBits)
            RelayoutBands();
    } else if (changed & kBandBits)
        RelayoutBands();
    else if (changed & kxdoCanModifyDBSettings) {
        if (m_viewHost)
            m_viewHost->UpdateDBButton();
    }
    else
        RecalcLayout();
    FireViewChange();
    FireSiteDataChange();
    return S_OK;
}

HRESULT CKXDesigner::get_Published(ULONG* published)
{
    if (!published)
        return E_POINTER;
    *published = m_published;
    return S_OK;
}

HRESULT CKXDesigner::put_Published(ULONG published)
{
    bool stored = false;
    const HRESULT hr = ChangeProperty(KXDesignerDispId::Published, published == m_published,
                                      [&] { m_published = published; }, &stored);
    if (!stored)
        return hr;
    RecalcLayout();
    FireViewChange();
    FireSiteDataChange();
    return S_OK;
}

HRESULT CKXDesigner::get_WindowLayout(LONG* layout)
{
    if (!layout)
        return E_POINTER;
    *layout = m_windowLayout;
    return S_OK;
}

HRESULT CKXDesigner::put_WindowLayout(LONG layout)
{
    if (layout != kxdwlLayoutAtLeft && layout != kxdwlLayoutAtRight)
        return E_INVALIDARG;
    bool stored = false;
    const HRESULT hr = ChangeProperty(KXDesignerDispId::WindowLayout, layout == m_windowLayout,
                                      [&] { m_windowLayout = layout; }, &stored);
    if (!stored)
        return hr;
    FireSiteDataChange();
    // The layout frame moves to the other side of the bar, so the old position no longer fits: at
    // a width of 1000 it goes from 700 to 300 or back. The flag must be cleared before
    // RecalcLayout, which places the bar through PlaceSplittersOnce.
    m_mainSplitterPlaced = false;
    RecalcLayout();
    return S_OK;
}

HRESULT CKXDesigner::get_ViewMode(LONG* mode)
{
    if (!mode)
        return E_POINTER;
    *mode = m_viewMode;
    return S_OK;
}

HRESULT CKXDesigner::put_ViewMode(LONG mode)
{
    // Only one of the four views, and one that ViewStyle allows.
    if (mode != kViewModeDesign && mode != kViewModePage && mode != kViewModePrint && mode != kViewModeDisplay)
        return E_INVALIDARG;
    // Each view mode is also a bit of the view style mask, so this test asks whether the style
    // includes the view. The check above has already limited the mode to a single known view.
    if ((m_viewStyle & mode) == 0)
        return E_INVALIDARG;
    if (mode == m_viewMode)
        return S_OK;
    // The same order as in ChangeProperty, with SetViewMode doing the storing. The site is asked
    // before anything is touched, so after a refusal the mode and the floating sections are as
    // they were.
    if (!EventsFrozen() && m_site && m_site->OnRequestEdit(KXDesignerDispId::ViewMode) == S_FALSE)
        return S_FALSE;
    if (m_viewMode == kViewModeDesign)
        m_viewFloatSection = VARIANT_FALSE;
    SetViewMode(mode);
    m_requiresSave = true;
    if (!EventsFrozen() && m_site)
        m_site->OnChanged(KXDesignerDispId::ViewMode);
    FireViewChange();
    FireSiteDataChange();
    return S_OK;
}

HRESULT CKXDesigner::get_ViewStyle(LONG* style)
{
    if (!style)
        return E_POINTER;
    *style = m_viewStyle;
    return S_OK;
}

HRESULT CKXDesigner::put_ViewStyle(LONG style)
{
    // The view now shown is not switched, even when the new style leaves it out. The pair is
    // checked again in OnCreate when the window is next made.
    bool stored = false;
    const HRESULT hr = ChangeProperty(KXDesignerDispId::ViewStyle, style == m_viewStyle,
                                      [&] { m_viewStyle = style; }, &stored);
    if (!stored)
        return hr;
    FireViewChange();
    FireSiteDataChange();
    return S_OK;
}

// Methods.

HRESULT CKXDesigner::Reload()
{
    if (m_window)
        ReloadCore();
    return S_OK;
}

HRESULT CKXDesigner::PrepareInsertControl(SHORT controlType)
{
    if (controlType < 1 || controlType > 12)
        return E_INVALIDARG;
    m_controller->PrepareInsertControl(controlType);
    return S_OK;
}


HRESULT CKXDesigner::CancelInsertControl()
{
    m_controller->CancelInsertControl();
    return S_OK;
}

HRESULT CKXDesigner::DoAction(LONG action)
{
    // Actions edit the design, which only these two views show. In the print and display views the
    // request is ignored, and the caller still gets S_OK.
    if (m_viewMode != kViewModeDesign && m_viewMode != kViewModePage)
        return S_OK;
    m_controller->DoAction(action);
    return S_OK;
}

HRESULT CKXDesigner::IsActionEnabled(LONG action, VARIANT_BOOL* enabled)
{
    if (!enabled)
        return E_POINTER;
    *enabled = ToVariantBool(m_controller->IsActionEnabled(action));
    return S_OK;
}

HRESULT CKXDesigner::IsInsertControlEnabled(VARIANT_BOOL* enabled)
{
    if (!enabled)
        return E_POINTER;
    *enabled = ToVariantBool(!OnlyLayout() && m_report && m_report->HasControlContainer());
    return S_OK;
}

HRESULT CKXDesigner::UpdateLanguage()
{
    // With no report the module stays null and is passed on like that. ReloadCore calls this
    // before it loads, so a new design is built with the right language. The refresh below serves
    // a design that is already loaded, and runs only if the module really changed.
    HMODULE module = nullptr;
    if (m_engineReport)
        m_engineReport->GetLanguageModule(&module);
    bool changed = false;
    KXReuse::SetResourceModule(module, &changed);
    if (changed && m_report) {
        m_controller->NotifyChanges(kChangeLayoutMetrics, kChangeLayoutRebuilt);
        if (m_viewHost)
            m_viewHost->RepaintBandWindows();
        if (m_window)
            m_window->update();
    }
    return S_OK;
}

HRESULT CKXDesigner::GetOptionValue(ULONG option, VARIANT_BOOL* value)
{
    // With several bits in the option, one of them being set is enough for true: options 2 and a
    // query for 6 give true.
    if (!value)
        return E_POINTER;
    *value = ToVariantBool((m_options & option) != 0);
    return S_OK;
}

HRESULT CKXDesigner::SetOptionValue(ULONG option, VARIANT_BOOL value)
{
    // Goes through put_Options with the whole new mask, so asking the site, layout and notices
    // work as they do there, and the site hears of Options rather than of a single property.
    return put_Options(value != VARIANT_FALSE ? (m_options | option) : (m_options & ~option));
}

HRESULT CKXDesigner::EnableAllOptions() { return put_Options(0xFFFFFFFF); }
HRESULT CKXDesigner::DisableAllOptions() { return put_Options(0); }

HRESULT CKXDesigner::GetPublishedValue(ULONG category, VARIANT_BOOL* value)
{
    if (!value)
        return E_POINTER;
    *value = ToVariantBool((m_published & category) != 0);
    return S_OK;
}

HRESULT CKXDesigner::SetPublishedValue(ULONG category, VARIANT_BOOL value)
{
    return put_Published(value != VARIANT_FALSE ? (m_published | category) : (m_published & ~category));
}

HRESULT CKXDesigner::EnableAllPublished() { return put_Published(0xFFFFFFFF); }
HRESULT CKXDesigner::DisableAllPublished() { return put_Published(0); }

KXProperty::CPropertyInspector* CKXDesigner::GetInspector() const { return m_inspector.data(); }

KXProperty::CPropertyCatalog* CKXDesigner::GetPropertyCatalog() const
{
    return m_inspector ? m_inspector->GetCatalog() : nullptr;
}

void CKXDesigner::AddInspectorPickerItem(CDSObject* object)
{
    if (m_inspector)
        m_inspector->AddObjectToList(object);
}

HRESULT CKXDesigner::ShowClassProperty(BSTR className, VARIANT_BOOL show)
{
    // The catalog belongs to the inspector, so without an inspector the call fails. A null name is
    // taken as an empty one, as is usual for a BSTR. The same result code also reports that the
    // catalog turned the request down.
    if (!GetPropertyCatalog())
        return E_FAIL;
    return GetPropertyCatalog()->ShowClassProperty(QString::fromUtf16(className ? className : u""), show != VARIANT_FALSE)
               ? S_OK
               : E_FAIL;
}

HRESULT CKXDesigner::ShowOneProperty(BSTR className, BSTR propertyName, VARIANT_BOOL show)
{
    if (!GetPropertyCatalog())
        return E_FAIL;
    return GetPropertyCatalog()->ShowOneProperty(QString::fromUtf16(className ? className : u""),
                                      QString::fromUtf16(propertyName ? propertyName : u""), show != VARIANT_FALSE)
               ? S_OK
               : E_FAIL;
}

// Font, colour and text settings of the selection: the format actions.

HRESULT CKXDesigner::GetObjectFontName(BSTR* name)
{
    if (!name)
        return E_POINTER;
    *name = SysAllocStringQ(KXUndoRedo::GetSelectionFontName(*this));
    return S_OK;
}

HRESULT CKXDesigner::GetObjectFontPoint(FLOAT* points)
{
    if (!points)
        return E_POINTER;
    *points = KXUndoRedo::GetSelectionFontPoint(*this);
    return S_OK;
}

HRESULT CKXDesigner::SetObjectFontName(BSTR name)
{
    // A font without a name cannot be made.
    if (!name || SysStringLen(name) == 0)
        return E_INVALIDARG;
    // The length is passed because a BSTR carries its own length and need not end at the first
    // zero character.
    KXUndoRedo::SetSelectionFontName(*this, QString::fromUtf16(name, SysStringLen(name)));
    return S_OK;
}

HRESULT CKXDesigner::SetObjectFontPoint(FLOAT points)
{
    // Written as a negation so that NaN is refused too: every comparison with NaN is false, and a
    // test for zero or less would let it through.
    if (!(points > 0))
        return E_INVALIDARG;
    KXUndoRedo::SetSelectionFontPoint(*this, points);
    return S_OK;
}

HRESULT CKXDesigner::GetObjectFontBold(VARIANT_BOOL* bold)
{
    if (!bold)
        return E_POINTER;
    *bold = KXUndoRedo::GetSelectionFontBold(*this) ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT CKXDesigner::GetObjectFontItalic(VARIANT_BOOL* italic)
{
    if (!italic)
        return E_POINTER;
    *italic = KXUndoRedo::GetSelectionFontItalic(*this) ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT CKXDesigner::GetObjectFontUnderline(VARIANT_BOOL* underline)
{
    if (!underline)
        return E_POINTER;
    *underline = KXUndoRedo::GetSelectionFontUnderline(*this) ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT CKXDesigner::GetObjectFontStrikethrough(VARIANT_BOOL* strikethrough)
{
    if (!strikethrough)
        return E_POINTER;
    *strikethrough = KXUndoRedo::GetSelectionFontStrikethrough(*this) ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT CKXDesigner::IsSetObjectFontEnabled(VARIANT_BOOL* enabled)
{
    // The bold action stands in for all the font settings: if it can be applied to the selection,
    // the others are reported as available too.
    return IsActionEnabled(kxdaFormatFontBold, enabled);
}

HRESULT CKXDesigner::SetObjectForeColor(OLE_COLOR colour)
{
    KXUndoRedo::SetSelectionForeColor(*this, colour);
    return S_OK;
}

HRESULT CKXDesigner::SetObjectBackColor(OLE_COLOR colour)
{
    KXUndoRedo::SetSelectionBackColor(*this, colour);
    return S_OK;
}

HRESULT CKXDesigner::IsSetObjectForeColorEnabled(VARIANT_BOOL* enabled)
{
    if (!enabled)
        return E_POINTER;
    *enabled = KXUndoRedo::CanSetForeColor(*this) ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT CKXDesigner::IsSetObjectBackColorEnabled(VARIANT_BOOL* enabled)
{
    if (!enabled)
        return E_POINTER;
    *enabled = KXUndoRedo::CanSetBackColor(*this) ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT CKXDesigner::GetObjectTextAlign(LONG* align)
{
    if (!align)
        return E_POINTER;
    *align = KXUndoRedo::GetSelectionTextAlign(*this);
    return S_OK;
}

HRESULT CKXDesigner::GetObjectTextOrientation(LONG* orientation)
{
    if (!orientation)
        return E_POINTER;
    *orientation = KXUndoRedo::GetSelectionTextOrientation(*this);
    return S_OK;
}

HRESULT CKXDesigner::GetObjectCount(LONG* count)
{
    if (!count)
        return E_POINTER;
    *count = m_controller->GetSelectionSet()->GetCount();
    return S_OK;
}

HRESULT CKXDesigner::GetObjectType(KXSelectionObjectType* kind)
{
    if (!kind)
        return E_POINTER;
    *kind = m_controller->GetSelectionSet()->GetSelectionKind();
    return S_OK;
}

HRESULT CKXDesigner::GetObjectName(LONG index, BSTR* name)
{
    if (!name)
        return E_POINTER;
    *name = nullptr;
    CSelectionSet* selection = m_controller->GetSelectionSet();
    // The index counts from zero, so with three objects selected 0 to 2 are valid. The name was
    // set to null before this test, so the caller never reads an undefined pointer after a
    // refusal.
    if (index < 0 || index >= selection->GetCount())
        return E_INVALIDARG;
    *name = SysAllocStringQ(selection->GetAt(index)->GetName());
    return S_OK;
}

// Embedding.

HRESULT CKXDesigner::SetClientSite(IKXDesignerSite* site)
{
    m_site = site;
    // The ambient mode belongs to the site, so it is read again whenever the site changes. This
    // does not lay out the windows; RecalcLayout reads the mode afresh and acts on it.
    ReadAmbientUserMode();
    return S_OK;
}

HRESULT CKXDesigner::GetClientSite(IKXDesignerSite** site)
{
    if (!site)
        return E_POINTER;
    return m_site.CopyTo(site);
}

HRESULT CKXDesigner::FreezeEvents(BOOL freeze)
{
    // Calls nest: after two freezes and one thaw the count is still 1. A thaw too many is ignored
    // and cannot drive the count below zero, where a later freeze would have no effect.
    if (freeze)
        ++m_freezeCount;
    else if (m_freezeCount > 0)
        --m_freezeCount;
    return S_OK;
}

void CKXDesigner::ReadAmbientUserMode()
{
    // With no site, or one that does not answer, the control counts as running for a user.
    // Otherwise RecalcLayout would hide its children in a host that knows nothing of this setting.
    VARIANT_BOOL userMode = VARIANT_TRUE;
    if (m_site && SUCCEEDED(m_site->GetAmbientUserMode(&userMode)))
        m_hostUserMode = userMode != VARIANT_FALSE;
    else
        m_hostUserMode = true;
}

HRESULT CKXDesigner::OnAmbientPropertyChange(DISPID dispId)
{
    // DISPID_UNKNOWN means that the host does not say which property changed, so it has to be
    // treated as a possible mode change. RecalcLayout reads the new value itself.
    if (dispId == DISPID_AMBIENT_USERMODE || dispId == DISPID_UNKNOWN)
        RecalcLayout();
    return S_OK;
}

HRESULT CKXDesigner::Activate(QWidget* parent)
{
    // Windowless activation is refused.
    if (!parent)
        return E_INVALIDARG;
    // A second activation keeps the window and its design, and only moves it to the new parent. Qt
    // hides a widget when its parent is changed, so the show call is needed here.
    if (m_window) {
        if (m_window->parentWidget() != parent)
            m_window->setParent(parent);
        m_window->setGeometry(parent->rect());
        m_window->show();
        return S_OK;
    }
    m_window = new CDesignerWindow(this, parent);
    KXPlatform::SetMessageHandler(m_window.data(), [this](UINT message, KXPlatform::WPARAM wParam,
                                                          KXPlatform::LPARAM lParam) {
        return OnMessage(message, wParam, lParam);
    });
    // Sized before OnCreate, whose layout works from the window's rectangle. In a window that is
    // still tiny the splitters would not be placed yet.
    m_window->setGeometry(parent->rect());
    OnCreate();
    m_window->show();
    return S_OK;
}

HRESULT CKXDesigner::Deactivate()
{
    if (!m_window)
        return S_OK;
    // The children are taken down through OnDestroy while the window still exists. The handler,
    // which captured this designer, is removed next, and only then is the window deleted.
    OnDestroy();
    KXPlatform::SetMessageHandler(m_window.data(), {});
    delete m_window.data();
    m_window = nullptr;
    return S_OK;
}

HRESULT CKXDesigner::GetWindow(QWidget** window)
{
    if (!window)
        return E_POINTER;
    *window = m_window.data();
    return m_window ? S_OK : E_FAIL;
}

HRESULT CKXDesigner::TranslateAccelerator(int qtKey)
{
    // Only navigation keys are claimed. S_FALSE leaves any other key to the host, while S_OK tells
    // it that the key is used up, even when the focus lies outside this control and nothing was
    // sent.
    switch (qtKey) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        break;
    default:
        return S_FALSE;
    }
    // The key goes on to the focused child window.
    QWidget* focus = QApplication::focusWidget();
    if (m_window && focus && (focus == m_window || m_window->isAncestorOf(focus))) {
        QKeyEvent event(QEvent::KeyPress, qtKey, Qt::NoModifier);
        QApplication::sendEvent(focus, &event);
    }
    return S_OK;
}

KXPlatform::LRESULT CKXDesigner::OnMessage(UINT message, KXPlatform::WPARAM wParam, KXPlatform::LPARAM lParam)
{
    if (message != kMsgDesignSubReport)
        return 0;
    // A design rebuilt since the message was posted no longer holds the object.
    if (uint32_t(lParam) != m_designGeneration || !m_report)
        return 0;
    // The pointer may be used only after the generation test above, since it would dangle once its
    // design was gone. If the design is reloaded between posting and arrival, the number has moved
    // on and the message is dropped.
    auto* object = reinterpret_cast<CDSObject*>(wParam);
    if (auto* subReport = dynamic_cast<ISubReportDesign*>(object))
        subReport->OpenForDesign();
    return 0;
}

bool CKXDesigner::PostDesignSubReport(CDSObject* subReport)
{
    if (!m_window || !subReport)
        return false;
    // The current generation travels with the object pointer, so that OnMessage can tell whether
    // the object's design is still loaded when the message arrives.
    return KXPlatform::PostMessage(m_window.data(), kMsgDesignSubReport, reinterpret_cast<KXPlatform::WPARAM>(subReport),
                                   KXPlatform::LPARAM(m_designGeneration)) != FALSE;
}

HRESULT CKXDesigner::FindConnectionPoint(REFIID iid, IConnectionPoint** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (iid != DIID__IKXDesignerEvents)
        return CONNECT_E_NOCONNECTION;
    return m_eventPoint->QueryInterface(IConnectionPoint::kIID, reinterpret_cast<void**>(out));
}

// Persistence.

HRESULT CKXDesigner::GetClassID(CLSID* clsid)
{
    if (!clsid)
        return E_POINTER;
    *clsid = CLSID_KXDesigner;
    return S_OK;
}

HRESULT CKXDesigner::InitNew() { return S_OK; }

bool CKXDesigner::ReadPersisted(DISPID dispId, VARIANT* value)
{
    // Reads through the automation getter, so what is saved is exactly what a client would be
    // given for the same property.
    return SUCCEEDED(Invoke(dispId, DISPATCH_PROPERTYGET, nullptr, value));
}

HRESULT CKXDesigner::WritePersisted(DISPID dispId, const VARIANT& value)
{
    // A bitwise copy is enough, because the persisted types are flags and 32-bit numbers that own
    // no memory. Writing through the automation setter keeps its checks, layout and notices in
    // force while loading.
    VARIANT arg = value;
    DISPPARAMS params;
    params.rgvarg = &arg;
    params.cArgs = 1;
    return Invoke(dispId, DISPATCH_PROPERTYPUT, &params, nullptr);
}

HRESULT CKXDesigner::Load(IPropertyBag* bag, IErrorLog* log)
{
    if (!bag)
        return E_POINTER;
    // Every value is read and checked before any is applied.
    std::vector<std::pair<DISPID, CComVariant>> values;
    for (const PersistedProperty& property : kPersisted) {
        CComVariant raw;
        const HRESULT hr = bag->Read(property.name, &raw, log);
        if (hr == E_INVALIDARG)
            continue; // absent: the property keeps its value
        if (FAILED(hr))
            return hr;
        CComVariant typed;
        // A bag may give back another type than was written, often text. The text 1 becomes the
        // number 1 for a VT_I4 property, while text that cannot be converted ends the load with
        // nothing applied.
        if (FAILED(VariantChangeType(&typed, &raw, 0, property.type)))
            return DISP_E_TYPEMISMATCH;
        values.emplace_back(property.dispId, typed);
    }
    // Results are not looked at: a value that its setter refuses leaves that property as it was,
    // and the rest are still applied.
    for (const auto& [dispId, value] : values)
        WritePersisted(dispId, value);
    // The setters have just marked the control as needing a save. Values fresh from storage do
    // not, so the mark is cleared after they have run.
    m_requiresSave = false;
    return S_OK;
}

HRESULT CKXDesigner::Save(IPropertyBag* bag, BOOL clearDirty, BOOL)
{
    if (!bag)
        return E_POINTER;
    for (const PersistedProperty& property : kPersisted) {
        CComVariant value;
        if (!ReadPersisted(property.dispId, &value))
            return E_FAIL;
        if (HRESULT hr = bag->Write(property.name, &value); FAILED(hr))
            return hr;
    }
    // Reached only when every property was written. A failed save returns earlier and leaves the
    // mark, so the host can still see that a save is due.
    if (clearDirty)
        m_requiresSave = false;
    return S_OK;
}

// By COM convention S_OK means changed and S_FALSE means unchanged. This covers the persisted
// properties only; design edits are reported by get_Dirty.
HRESULT CKXDesigner::IsDirty() { return m_requiresSave ? S_OK : S_FALSE; }

HRESULT CKXDesigner::Load(IStream* stream)
{
    if (!stream)
        return E_POINTER;
    uint32_t version = 0;
    if (!ReadExact(stream, &version, sizeof version))
        return E_FAIL;
    if (version != kStreamVersion)
        return E_FAIL;
    std::vector<std::pair<DISPID, CComVariant>> values;
    for (const PersistedProperty& property : kPersisted) {
        VARTYPE type = VT_EMPTY;
        // The tag must match the table at the same place. A stream written with another set or
        // order of properties therefore fails here, before any value has been applied.
        if (!ReadExact(stream, &type, sizeof type) || type != property.type)
            return E_FAIL;
        CComVariant value;
        if (type == VT_BOOL) {
            int16_t flag = 0;
            if (!ReadExact(stream, &flag, sizeof flag))
                return E_FAIL;
            value.vt = VT_BOOL;
            // A non-zero flag becomes -1, so a 1 in the stream loads as a proper VARIANT_TRUE.
            value.boolVal = ToVariantBool(flag != 0);
        } else {
            uint32_t number = 0;
            if (!ReadExact(stream, &number, sizeof number))
                return E_FAIL;
            if (type == VT_UI4)
                value = CComVariant(ULONG(number));
            else
                value = CComVariant(LONG(number));
        }
        values.emplace_back(property.dispId, value);
    }
    for (const auto& [dispId, value] : values)
        WritePersisted(dispId, value);
    m_requiresSave = false;
    return S_OK;
}

HRESULT CKXDesigner::Save(IStream* stream, BOOL clearDirty)
{
    if (!stream)
        return E_POINTER;
    if (!WriteExact(stream, &kStreamVersion, sizeof kStreamVersion))
        return E_FAIL;
    for (const PersistedProperty& property : kPersisted) {
        CComVariant value;
        if (!ReadPersisted(property.dispId, &value))
            return E_FAIL;
        const VARTYPE type = property.type;
        if (!WriteExact(stream, &type, sizeof type))
            return E_FAIL;
        bool ok = false;
        if (type == VT_BOOL) {
            const int16_t flag = value.boolVal;
            ok = WriteExact(stream, &flag, sizeof flag);
        } else {
            // Signed and unsigned numbers share one 32-bit form. A -1 is written as 0xFFFFFFFF,
            // and Load turns it back by the property's type.
            const uint32_t number = type == VT_UI4 ? value.ulVal : uint32_t(value.lVal);
            ok = WriteExact(stream, &number, sizeof number);
        }
        if (!ok)
            return E_FAIL;
    }
    if (clearDirty)
        m_requiresSave = false;
    return S_OK;
}

HRESULT CKXDesigner::GetSizeMax(ULARGE_INTEGER* size)
{
    if (!size)
        return E_POINTER;
    // Must follow the layout that Save writes: 4 bytes of version, then a 2-byte tag and the value
    // for each property. Six flags at 4 bytes and five numbers at 6 make 58 in all.
    ULONGLONG bytes = sizeof kStreamVersion;
    for (const PersistedProperty& property : kPersisted)
        bytes += sizeof(VARTYPE) + (property.type == VT_BOOL ? 2 : 4);
    size->QuadPart = bytes;
    return S_OK;
}

// Window creation, layout and views.

void CKXDesigner::OnCreate()
{
    // A designer that was given no report starts on a new one, so there is something for Post to
    // save into.
    if (!m_engineReport)
        m_engineReport = NewEngineReport();
    // OnDestroy leaves the design in place, so it is dropped here when the window is made again,
    // and ReloadCore loads it afresh from the engine report. Edits not posted by then are not
    // carried over. The splitters are new too and need their first positions.
    if (m_createdBefore) {
        m_mainSplitterPlaced = false;
        m_sideSplitterPlaced = false;
        DropDesign();
    }
    // Style and mode can be set apart from each other while there is no window, so the pair is
    // checked here. If the style excludes the current view, the designer goes to the design view,
    // or to the page view if it was in design already. The selected tab must be changed along with
    // it.
    if ((m_viewStyle & m_viewMode) == 0) {
        if (m_viewMode != kViewModeDesign) {
            m_viewMode = kViewModeDesign;
            m_selectedTab = 0;
        } else {
            m_viewMode = kViewModePage;
            m_selectedTab = 1;
        }
    }
    // The strip's height is known before the first layout places the splitters.
    BuildTabs();
    RecalcLayout();
    ReloadCore();
    CreateViewers();
    if (!m_createdBefore) {
        TranslateDesignColors();
        m_createdBefore = true;
    }
}

void CKXDesigner::OnDestroy()
{
    DropLiveQuickEditor();
    if (m_toolbar) {
        // Forgotten first: what its children's destruction sets off must not update it.
        CDesignerToolbarWnd* toolbar = m_toolbar.data();
        m_toolbar.clear();
        toolbar->DestroyWindow();
        delete toolbar;
    }
    // Only the window is destroyed. The inspector object stays for the next activation and is
    // deleted in the destructor.
    if (m_inspector)
        m_inspector->DestroyWindow();
    DestroySideSplitter();
    if (m_explorer) {
        m_explorer->DestroyWindow();
        delete m_explorer.data();
    }
    if (m_layoutFrame) {
        m_layoutFrame->DestroyWindow();
        delete m_layoutFrame.data();
    }
    // Goes after the panes, because it is the parent of the layout frame and of the explorer or
    // the side splitter. Deleted first, it would take them along before their own teardown had
    // run. No reset follows these deletes: the code counts on the pointers reading null once the
    // widget is gone.
    if (m_mainSplitter) {
        m_mainSplitter->DestroyWindow();
        delete m_mainSplitter.data();
    }
    ReleaseViewers();
    if (m_reportEvent) {
        m_reportEvent->Unadvise();
        m_reportEvent.Reset();
    }
    m_previewReport.Reset();
}

QWidget* CKXDesigner::ControllerSite::GetClipboardTextTarget() const
{
    // The inspector's focused in-place edit first, then the live quick editor.
    if (QWidget* edit = m_designer->m_inspector ? m_designer->m_inspector->GetGrid().FocusedEditWindow() : nullptr)
        return edit;
    return m_designer->IsQuickEditing() ? m_designer->m_liveQuickEditor->GetEditWindow() : nullptr;
}

void CKXDesigner::ControllerSite::EndPendingEdits()
{
    // True commits what was typed, in the inspector and in the quick editor alike, so the
    // controller goes on with a design that includes it.
    if (m_designer->m_inspector)
        m_designer->m_inspector->EndEdit(true);
    m_designer->CloseInPlaceEditors();
}

QWidget* CKXDesigner::ControllerSite::GetLayoutFrameWindow() const { return m_designer->m_layoutFrame.data(); }

QWidget* CKXDesigner::ControllerSite::GetBandContainerWindow() const
{
    return m_designer->m_layoutFrame ? m_designer->m_layoutFrame->GetBandContainer() : nullptr;
}

CExplorerWnd* CKXDesigner::GetExplorer() const { return m_explorer.data(); }

CDesignerToolbarWnd* CKXDesigner::GetToolbar() const { return m_toolbar.data(); }

int CKXDesigner::ToolbarHeight() const { return m_toolbar ? m_toolbar->height() : 0; }

// Quick editors.

CBaseObjectQuickEditor* CKXDesigner::SetLiveQuickEditor(std::unique_ptr<CBaseObjectQuickEditor> editor)
{
    m_liveQuickEditor = std::move(editor);
    CBaseObjectQuickEditor* live = m_liveQuickEditor.get();
    // An editor that is a window goes with its section window: forget it then.
    if (auto* object = dynamic_cast<QObject*>(live)) {
        QObject::connect(object, &QObject::destroyed, [this, live] {
            // Release, not reset: the widget is already being destroyed, and a reset would delete
            // it a second time. The comparison leaves a newer editor alone. It also fails when the
            // designer itself resets the pointer, because unique_ptr is emptied before it deletes
            // the old object.
            if (m_liveQuickEditor.get() == live)
                (void)m_liveQuickEditor.release();
        });
    }
    return live;
}

bool CKXDesigner::IsQuickEditing() const { return m_liveQuickEditor && m_liveQuickEditor->IsEditing(); }

void CKXDesigner::CloseInPlaceEditors()
{
    if (!m_liveQuickEditor)
        return;
    // Committed before the editor is destroyed, unlike in DropLiveQuickEditor, because here the
    // design lives on and should keep the text.
    m_liveQuickEditor->EndEdit(true);
    m_liveQuickEditor.reset();
}

void CKXDesigner::DropLiveQuickEditor()
{
    // The design it edits is going: nothing is committed.
    if (!m_liveQuickEditor)
        return;
    m_liveQuickEditor->EndEdit(false);
    m_liveQuickEditor.reset();
}

QWidget* CKXDesigner::GetMainSplitter() const { return m_mainSplitter.data(); }

QWidget* CKXDesigner::GetSideSplitter() const { return m_sideSplitter.data(); }

// Brings the child windows in line with the options and can be run at any time: it creates what is
// missing, destroys what is switched off and leaves the rest. Without a window it does nothing, so
// setters may call it before activation, and OnCreate runs it later.
void CKXDesigner::RecalcLayout()
{
    if (!m_window)
        return;
    if (!m_layoutFrame) {
        m_layoutFrame = new CLayoutFrameWnd(this);
        m_layoutFrame->Create(m_window, m_window->rect());
    }
    const bool showToolbar = (m_options & kxdoShowToolbar) != 0;
    if (showToolbar && !m_toolbar) {
        m_toolbar = new CDesignerToolbarWnd(this);
        m_toolbar->Create(m_window, this);
    } else if (!showToolbar && m_toolbar) {
        // Forgotten first: what its children's destruction sets off must not update it.
        CDesignerToolbarWnd* toolbar = m_toolbar.data();
        m_toolbar.clear();
        toolbar->DestroyWindow();
        delete toolbar;
    }
    const bool showExplorer = (m_options & kxdoShowExplorer) != 0;
    bool explorerCreated = false;
    if (showExplorer && !m_explorer) {
        m_explorer = new CExplorerWnd(this);
        m_explorer->Create(m_window, QRect());
        explorerCreated = true;
    } else if (!showExplorer && m_explorer) {
        m_explorer->DestroyWindow();
        delete m_explorer.data();
    }
    const bool showInspector = (m_options & kxdoShowInspector) != 0 && m_inspector;
    bool inspectorCreated = false;
    // The inspector object always stays; only its window comes and goes. That is why IsWindow is
    // asked here, while the explorer is tested by its pointer.
    if (m_inspector && !showInspector) {
        m_inspector->DestroyWindow();
    } else if (showInspector && !m_inspector->IsWindow()) {
        m_inspector->SetOptions((m_options & kxdoShowInspectorObjectPicker) != 0, true, true);
        m_inspector->Create(m_window, QRect());
        inspectorCreated = true;
    }
    QWidget* explorer = m_explorer.data();
    QWidget* inspector = showInspector ? m_inspector.data() : nullptr;
    // Taken after the toolbar has been created or removed, as its height is cut from the top: a
    // window 600 high with a toolbar of 30 leaves 570 for the panes.
    const QRect area = m_window->rect().adjusted(0, ToolbarHeight(), 0, 0);
    if (explorer || inspector) {
        if (!m_mainSplitter) {
            m_mainSplitter = new KXReuse::CkxSplitterWindowT<1>();
            m_mainSplitter->Create(m_window, area);
        } else {
            m_mainSplitter->setGeometry(area);
            m_mainSplitter->show();
        }
        // With a single side window it sits directly beside the layout frame. With both, a second
        // splitter holds them and becomes the side pane instead.
        QWidget* sidePane = explorer ? explorer : inspector;
        if (explorer && inspector) {
            if (!m_sideSplitter) {
                m_sideSplitter = new KXReuse::CkxSplitterWindowT<0>();
                m_sideSplitter->Create(m_mainSplitter, QRect());
            }
            sidePane = m_sideSplitter;
        } else {
            DestroySideSplitter();
        }
        // At this point the side splitter exists only if both side windows are shown, so its
        // presence decides where they belong.
        QWidget* paneParent = m_sideSplitter ? static_cast<QWidget*>(m_sideSplitter.data()) : m_mainSplitter.data();
        const auto reparent = [](QWidget* pane, QWidget* parent) {
            // Qt hides a widget when it gets a new parent, so it has to be shown again. Panes that
            // are already in place are skipped and do not flicker.
            if (pane && pane->parentWidget() != parent) {
                pane->setParent(parent);
                pane->show();
            }
        };
        reparent(m_layoutFrame, m_mainSplitter);
        reparent(explorer, paneParent);
        reparent(inspector, paneParent);
        reparent(m_sideSplitter, m_mainSplitter);
        if (m_windowLayout == kxdwlLayoutAtLeft)
            m_mainSplitter->SetSplitterPanes(m_layoutFrame, sidePane);
        else
            m_mainSplitter->SetSplitterPanes(sidePane, m_layoutFrame);
        if (m_sideSplitter)
            m_sideSplitter->SetSplitterPanes(explorer, inspector);
        // Only a new explorer or inspector fills itself; an old explorer
        // keeps its expansion.
        if (m_report && (explorerCreated || inspectorCreated))
            m_controller->NotifyChanges(kChangeSelection, kChangeLayoutRebuilt);
    } else {
        // The frame must leave the main splitter before that is deleted below, since a Qt parent
        // deletes its children and the design view would go with it.
        if (m_layoutFrame->parentWidget() != m_window) {
            m_layoutFrame->setParent(m_window);
            m_layoutFrame->show();
        }
        DestroySideSplitter();
        if (m_mainSplitter) {
            m_mainSplitter->DestroyWindow();
            delete m_mainSplitter.data();
        }
        m_layoutFrame->setGeometry(area);
        m_layoutFrame->show();
    }
    PlaceSplittersOnce();
    m_layoutFrame->UpdateRulerVisibility();
    // Read again on every layout, because the host may have changed its mode since the site was
    // set. The result decides between fitting the children and hiding them all.
    ReadAmbientUserMode();
    if (m_hostUserMode) {
        OnSize();
    } else {
        // The host is designing its own form: the control shows no children.
        m_layoutFrame->hide();
        if (m_toolbar)
            m_toolbar->hide();
        if (m_explorer)
            m_explorer->hide();
        if (m_inspector && m_inspector->IsWindow())
            m_inspector->hide();
        if (m_sideSplitter)
            m_sideSplitter->hide();
        if (m_mainSplitter)
            m_mainSplitter->hide();
        if (m_displayHost)
            m_displayHost->hide();
        if (m_printHost)
            m_printHost->hide();
    }
}

void CKXDesigner::DestroySideSplitter()
{
    if (!m_sideSplitter)
        return;
    // Its panes live on: the inspector is the designer's own object.
    for (QWidget* pane : {static_cast<QWidget*>(m_inspector.data()), static_cast<QWidget*>(m_explorer.data())})
        if (pane && pane->parentWidget() == m_sideSplitter) {
            pane->hide();
            // Moved to the control window before the splitter is deleted, or Qt would delete the
            // pane as its child. RecalcLayout gives a pane that is still wanted its next parent.
            pane->setParent(m_window);
        }
    m_sideSplitter->DestroyWindow();
    delete m_sideSplitter.data();
    // The next side splitter is a new window without a position, so it must be placed again.
    m_sideSplitterPlaced = false;
}

void CKXDesigner::PlaceSplittersOnce()
{
    if (!m_window || !m_mainSplitter)
        return;
    const int w = m_window->width();
    const int h = m_window->height() - ToolbarHeight();
    // Too small for a useful split. The flags stay false, so a later call can still place the bars
    // once the window has its real size. After that the positions are left alone, which keeps the
    // place the user dragged them to.
    if (w < 51 || h < 51)
        return;
    if (!m_mainSplitterPlaced) {
        // The splitter may not have laid itself out yet.
        m_mainSplitter->setGeometry(LayoutArea());
        m_mainSplitter->SetSplitterRect();
        // The layout frame gets about 70 percent of the width on either side: at 1000 the bar
        // stands at 700 with the frame on the left, or at 300 with it on the right.
        m_mainSplitter->SetSplitterPos(m_windowLayout == kxdwlLayoutAtLeft ? w * 70 / 100 : w * 30 / 100);
        m_mainSplitterPlaced = true;
    }
    if (m_sideSplitter && !m_sideSplitterPlaced) {
        // The side splitter gets its size from the main one, so that layout is brought up to date
        // first. The explorer then takes 35 percent of the height: 570 gives 199, rounded down.
        m_mainSplitter->UpdateSplitterLayout();
        m_sideSplitter->SetSplitterRect();
        m_sideSplitter->SetSplitterPos(h * 35 / 100);
        m_sideSplitterPlaced = true;
    }
}

// Attach, reload and post.

KXEngine::IEngineReport* CKXDesigner::GetCurrentEngineReport() const
{
    // The innermost open sub-report, or the root copy when none is open. The result is null until
    // a sub-report has been entered for the first time, because the design is then loaded straight
    // from m_engineReport.
    if (!m_subReportStack.empty())
        return m_subReportStack.back().subReport.Get();
    return m_rootCopy.Get();
}

void CKXDesigner::ReloadCore()
{
    if (m_engineReport) {
        BYTE red = 0, green = 0, blue = 0;
        VARIANT_BOOL gradient = VARIANT_FALSE;
        m_engineReport->GetPanelColors(&red, &green, &blue, &gradient);
        // A COLORREF keeps red in the lowest byte: red 0x12, green 0x34 and blue 0x56 give
        // 0x563412.
        KXReuse::CModuleState::Instance().SetPanelScheme(COLORREF(red) | (COLORREF(green) << 8) | (COLORREF(blue) << 16),
                                                         gradient != VARIANT_FALSE);
    }
    UpdateLanguage();
    m_controller->GetUndoManager()->Clear();
    LoadDesign(m_engineReport.Get());
    m_dirty = false;
    m_previewDirty = true;
    // A reload always returns to the root report, so the working copy and the open levels are
    // given up. From here Post writes straight to m_engineReport again, until a sub-report is
    // entered.
    m_rootCopy.Reset();
    m_subReportStack.clear();
}

void CKXDesigner::LoadDesign(KXEngine::IEngineReport* engineReport)
{
    DropDesign();
    // Counted here as well as in DropDesign, which returns early when there was no design. The
    // number therefore moves on with every load, and posted messages for older objects no longer
    // match.
    ++m_designGeneration;
    m_report = std::make_unique<CDSReport>(this);
    // Without an engine report the design stays an empty one, so the code that follows still has
    // an object to work on.
    if (engineReport)
        m_report->LoadWithLinks(engineReport, true);
    if (m_viewHost)
        m_viewHost->RebuildBandWindows();
    m_controller->Reset();
    m_controller->NotifyChanges(kChangeLayoutMetrics, kChangeLayoutRebuilt);
}

// The quick editor, the controller, the band windows and the inspector may all point at objects of
// the design, so each lets go before m_report is destroyed. Code that replaces the design should
// come through here and not reset m_report itself.
void CKXDesigner::DropDesign()
{
    DropLiveQuickEditor();
    if (!m_report)
        return;
    m_controller->ClearState();
    if (m_viewHost)
        m_viewHost->DestroyBandWindows();
    // The inspector holds objects of the design that goes.
    if (m_inspector) {
        m_inspector->SetObjects({});
        m_inspector->ClearObjectList();
    }
    m_report.reset();
    ++m_designGeneration;
}

void CKXDesigner::SaveDesignTo(KXEngine::IEngineReport* engineReport)
{
    if (m_report && engineReport)
        m_report->Save(engineReport, true);
    // Steps from before a save cannot be undone after it. The list is emptied even when there was
    // nothing to save.
    m_controller->GetUndoManager()->Clear();
}

HRESULT CKXDesigner::Post()
{
    if (m_engineReport && m_dirty) {
        // Once a sub-report has been entered, the edits are in the working copy. The open level is
        // saved into its own report first, then the copy is assigned over the original. Saving the
        // open level straight to m_engineReport would replace the whole report by one sub-report.
        // Assigning also keeps the object that the host handed in, so the host sees the result
        // through its own pointer.
        if (m_rootCopy) {
            SaveDesignTo(GetCurrentEngineReport());
            m_engineReport->AssignFrom(m_rootCopy.Get());
        } else {
            SaveDesignTo(m_engineReport.Get());
        }
    }
    m_dirty = false;
    return S_OK;
}

void CKXDesigner::RebuildDesign()
{
    ++m_rebuildCount;
    if (!m_report)
        return;
    // LoadDesign destroys the selected objects, so their paths are kept instead of their pointers.
    // Each path is looked up in the new design, and one that leads to nothing there is passed
    // over.
    std::vector<ObjectPath> paths;
    for (CDSObject* object : m_controller->GetSelectionSet()->Objects()) {
        ObjectPath path;
        object->GetObjectPath(path);
        paths.push_back(path);
    }
    // A report of its own, not the scratch report: objects capture their
    // engine text through the scratch while they load.
    ComPtr<IEngineReport> copy = NewEngineReport();
    if (!copy)
        return;
    // Saves the design into the copy and loads it back, so every object is made anew with the
    // edits in it. The engine report, the dirty flag and the open sub-report level are left as
    // they are.
    m_report->Save(copy.Get(), true);
    LoadDesign(copy.Get());
    for (const ObjectPath& path : paths) {
        if (CDSObject* object = m_report->FindObjectByPath(path))
            object->Select(true);
    }
}

void CKXDesigner::EnterSubReportDesign(CDSObject* subReport)
{
    if (!subReport || !m_report)
        return;
    m_controller->GetUndoManager()->Clear();
    // On a deeper level only the open report is saved, and the object passed in stays valid. The
    // first time, the root is saved to a new copy and loaded from it. That load destroys the
    // object passed in, so its path is taken before and the matching object is looked up after.
    if (m_rootCopy) {
        SaveDesignTo(GetCurrentEngineReport());
    } else {
        ObjectPath path;
        subReport->GetObjectPath(path);
        m_rootCopy = NewEngineReport();
        SaveDesignTo(m_rootCopy.Get());
        LoadDesign(m_rootCopy.Get());
        subReport = m_report->FindObjectByPath(path);
    }
    auto* design = dynamic_cast<ISubReportDesign*>(subReport);
    ComPtr<IEngineReport> engine(design ? design->GetSubReportEngineReport() : nullptr);
    if (!engine) {
        // Nothing to design: stay on the level that is loaded now.
        return;
    }
    // The current report is read before the new level is on the stack, so it is recorded as the
    // parent. Entering A from root R and then B from A leaves R with A, then A with B, and B
    // becomes the current report.
    m_subReportStack.push_back({ComPtr<IEngineReport>(GetCurrentEngineReport()), engine});
    LoadDesign(engine.Get());
    if (m_window)
        m_window->update();
    m_previewDirty = true;
}

void CKXDesigner::ExitSubReportDesign()
{
    if (m_subReportStack.empty())
        return;
    m_controller->GetUndoManager()->Clear();
    // Saved before the level is taken off, because GetCurrentEngineReport reads the top of the
    // stack. After the removal the same call gives the parent, which is loaded next. The root copy
    // is kept even when the last level closes, so Post still goes through it.
    SaveDesignTo(GetCurrentEngineReport());
    m_subReportStack.pop_back();
    LoadDesign(GetCurrentEngineReport());
    put_ViewMode(kViewModeDesign);
    if (m_window)
        m_window->update();
    m_previewDirty = true;
}

QString CKXDesigner::GetEffectiveConnectionString() const
{
    // The design's own grid, as it stands now, through the scratch report.
    KXEngine::IEngineReport* scratch = m_controller->GetScratchReport();
    if (m_report && m_report->DetailGrid() && scratch) {
        // The connection may have been edited since the last save, so the design is written out to
        // be read. It goes to the scratch report through Save itself, not SaveDesignTo, which
        // would empty the undo list for a mere query. The scratch is cleared afterwards so that
        // nothing of this design stays in it.
        m_report->Save(scratch, true);
        const QString own = ConnectionStringOf(scratch);
        scratch->Clear();
        if (!own.isEmpty())
            return own;
    }
    return GetParentConnectionString();
}

QString CKXDesigner::GetParentConnectionString() const
{
    // Goes from the root inwards and takes the first text found. With B open inside A inside root
    // R, R is asked before A. B itself is not asked, since each level names only its parent here.
    for (const SubReportLevel& level : m_subReportStack) {
        const QString text = ConnectionStringOf(level.levelReport.Get());
        if (!text.isEmpty())
            return text;
    }
    return {};
}

} // namespace KXDesign
