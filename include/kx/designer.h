#pragma once
// What a host includes to embed the designer control: its interfaces, events,
// identifiers, the host-site interface the host implements, and the module's
// entry points.
#include "kx/kxcom.h"
#include "kx/com/persist.h"
#include "kx/designer_enums.h"

class QWidget;

// Identifiers of the control, its interfaces, its type library and its property page.
inline constexpr CLSID CLSID_KXDesigner{0x3C8A5D10, 0x7E21, 0x4B6F, {0x8D, 0x42, 0x5A, 0x19, 0xC3, 0x70, 0x2E, 0x01}};
inline constexpr CLSID CLSID_DesignerProps{0x3C8A5D11, 0x7E21, 0x4B6F, {0x8D, 0x42, 0x5A, 0x19, 0xC3, 0x70, 0x2E, 0x02}};
inline constexpr GUID LIBID_kxdesLib{0x3C8A5D12, 0x7E21, 0x4B6F, {0x8D, 0x42, 0x5A, 0x19, 0xC3, 0x70, 0x2E, 0x03}};
inline constexpr OLECHAR kKXDesignerProgId[] = u"kxpro.KXDesigner.50";
inline constexpr OLECHAR kKXDesignerVersionIndependentProgId[] = u"kxpro.KXDesigner";
inline constexpr OLECHAR kDesignerPropsProgId[] = u"kxdes.DesignerProps.50";
inline constexpr OLECHAR kDesignerPropsVersionIndependentProgId[] = u"kxdes.DesignerProps";

// DISPIDs of IKXDesigner.
namespace KXDesignerDispId {
inline constexpr DISPID Report = 0x1;
inline constexpr DISPID Dirty = 0x2;
inline constexpr DISPID DesignGridColor = 0x3;
inline constexpr DISPID DesignEdgeColor = 0x4;
inline constexpr DISPID AsFormUI = 0x5;
inline constexpr DISPID ViewFloatSection = 0x6;
inline constexpr DISPID DefaultAction = 0x7;
inline constexpr DISPID IsBlank = 0x8;
inline constexpr DISPID IsInsertingControl = 0x9;
inline constexpr DISPID ShowToolbar = 0x26;
inline constexpr DISPID ShowExplorer = 0x1E;
inline constexpr DISPID ShowInspector = 0x1F;
inline constexpr DISPID OnlyLayout = 0x20;
inline constexpr DISPID EnableQuickEdit = 0x28;
inline constexpr DISPID AsNativeUI = 0x21;
inline constexpr DISPID Options = 0x23;
inline constexpr DISPID Published = 0x24;
inline constexpr DISPID WindowLayout = 0x25;
inline constexpr DISPID ViewMode = 0x2C;
inline constexpr DISPID ViewStyle = 0x2D;
inline constexpr DISPID Post = 0x33;
inline constexpr DISPID Reload = 0x34;
inline constexpr DISPID PrepareInsertControl = 0x35;
inline constexpr DISPID CancelInsertControl = 0x36;
inline constexpr DISPID DoAction = 0x37;
inline constexpr DISPID IsActionEnabled = 0x38;
inline constexpr DISPID IsInsertControlEnabled = 0x39;
inline constexpr DISPID UpdateLanguage = 0x3A;
inline constexpr DISPID GetOptionValue = 0x46;
inline constexpr DISPID SetOptionValue = 0x47;
inline constexpr DISPID EnableAllOptions = 0x48;
inline constexpr DISPID DisableAllOptions = 0x49;
inline constexpr DISPID GetPublishedValue = 0x4A;
inline constexpr DISPID SetPublishedValue = 0x4B;
inline constexpr DISPID EnableAllPublished = 0x4C;
inline constexpr DISPID DisableAllPublished = 0x4D;
inline constexpr DISPID ShowClassProperty = 0x4E;
inline constexpr DISPID ShowOneProperty = 0x4F;
inline constexpr DISPID GetObjectFontName = 0x50;
inline constexpr DISPID SetObjectFontName = 0x51;
inline constexpr DISPID GetObjectFontPoint = 0x52;
inline constexpr DISPID SetObjectFontPoint = 0x53;
inline constexpr DISPID GetObjectFontBold = 0x54;
inline constexpr DISPID GetObjectFontItalic = 0x5F;
inline constexpr DISPID GetObjectFontUnderline = 0x60;
inline constexpr DISPID GetObjectFontStrikethrough = 0x61;
inline constexpr DISPID IsSetObjectFontEnabled = 0x58;
inline constexpr DISPID SetObjectForeColor = 0x5A;
inline constexpr DISPID SetObjectBackColor = 0x5B;
inline constexpr DISPID IsSetObjectForeColorEnabled = 0x5C;
inline constexpr DISPID IsSetObjectBackColorEnabled = 0x5D;
inline constexpr DISPID GetObjectTextAlign = 0x65;
inline constexpr DISPID GetObjectTextOrientation = 0x69;
inline constexpr DISPID GetObjectCount = 0x6A;
inline constexpr DISPID GetObjectType = 0x6B;
inline constexpr DISPID GetObjectName = 0x6C;
} // namespace KXDesignerDispId

// The ambient property the control reads from its site.
inline constexpr DISPID DISPID_AMBIENT_USERMODE = -709;

// DISPIDs of the events of _IKXDesignerEvents; each is a method without arguments.
namespace KXDesignerEventId {
inline constexpr DISPID LayoutPanelContextMenu = 1;
inline constexpr DISPID InspectorContextMenu = 2;
inline constexpr DISPID ExplorerContextMenu = 3;
inline constexpr DISPID InspectorChange = 4;
inline constexpr DISPID DataChange = 5;
inline constexpr DISPID OpenReport = 6;
inline constexpr DISPID SaveReport = 7;
// Declared only: the designer never fires it.
inline constexpr DISPID BeforeDoAction = 8;
} // namespace KXDesignerEventId

namespace KXEngine {
struct IEngineReport;
}

// The dual interface, members in type-library order.
struct IKXDesigner : IDispatch {
    KX_DECLARE_IID(0x3C8A5D13, 0x7E21, 0x4B6F, 0x8D, 0x42, 0x5A, 0x19, 0xC3, 0x70, 0x2E, 0x04);
    // Any object answering the engine report interface.
    virtual HRESULT get_Report(IUnknown** report) = 0;
    virtual HRESULT put_Report(IUnknown* report) = 0;
    virtual HRESULT get_Dirty(VARIANT_BOOL* dirty) = 0;
    virtual HRESULT put_Dirty(VARIANT_BOOL dirty) = 0;
    virtual HRESULT get_DesignGridColor(OLE_COLOR* color) = 0;
    virtual HRESULT put_DesignGridColor(OLE_COLOR color) = 0;
    virtual HRESULT get_DesignEdgeColor(OLE_COLOR* color) = 0;
    virtual HRESULT put_DesignEdgeColor(OLE_COLOR color) = 0;
    virtual HRESULT get_AsFormUI(VARIANT_BOOL* value) = 0;
    virtual HRESULT put_AsFormUI(VARIANT_BOOL value) = 0;
    virtual HRESULT get_ViewFloatSection(VARIANT_BOOL* value) = 0;
    virtual HRESULT put_ViewFloatSection(VARIANT_BOOL value) = 0;
    virtual HRESULT put_DefaultAction(VARIANT_BOOL value) = 0;
    virtual HRESULT get_IsBlank(VARIANT_BOOL* blank) = 0;
    virtual HRESULT get_IsInsertingControl(VARIANT_BOOL* inserting) = 0;
    virtual HRESULT get_ShowToolbar(VARIANT_BOOL* value) = 0;
    virtual HRESULT put_ShowToolbar(VARIANT_BOOL value) = 0;
    virtual HRESULT get_ShowExplorer(VARIANT_BOOL* value) = 0;
    virtual HRESULT put_ShowExplorer(VARIANT_BOOL value) = 0;
    virtual HRESULT get_ShowInspector(VARIANT_BOOL* value) = 0;
    virtual HRESULT put_ShowInspector(VARIANT_BOOL value) = 0;
    virtual HRESULT get_OnlyLayout(VARIANT_BOOL* value) = 0;
    virtual HRESULT put_OnlyLayout(VARIANT_BOOL value) = 0;
    virtual HRESULT get_EnableQuickEdit(VARIANT_BOOL* value) = 0;
    virtual HRESULT put_EnableQuickEdit(VARIANT_BOOL value) = 0;
    virtual HRESULT get_AsNativeUI(VARIANT_BOOL* value) = 0;
    virtual HRESULT put_AsNativeUI(VARIANT_BOOL value) = 0;
    virtual HRESULT get_Options(ULONG* options) = 0;
    virtual HRESULT put_Options(ULONG options) = 0;
    virtual HRESULT get_Published(ULONG* published) = 0;
    virtual HRESULT put_Published(ULONG published) = 0;
    virtual HRESULT get_WindowLayout(LONG* layout) = 0;
    virtual HRESULT put_WindowLayout(LONG layout) = 0;
    virtual HRESULT get_ViewMode(LONG* mode) = 0;
    virtual HRESULT put_ViewMode(LONG mode) = 0;
    virtual HRESULT get_ViewStyle(LONG* style) = 0;
    virtual HRESULT put_ViewStyle(LONG style) = 0;
    virtual HRESULT Post() = 0;
    virtual HRESULT Reload() = 0;
    virtual HRESULT PrepareInsertControl(SHORT controlType) = 0;
    virtual HRESULT CancelInsertControl() = 0;
    virtual HRESULT DoAction(LONG action) = 0;
    virtual HRESULT IsActionEnabled(LONG action, VARIANT_BOOL* enabled) = 0;
    virtual HRESULT IsInsertControlEnabled(VARIANT_BOOL* enabled) = 0;
    virtual HRESULT UpdateLanguage() = 0;
    virtual HRESULT GetOptionValue(ULONG option, VARIANT_BOOL* value) = 0;
    virtual HRESULT SetOptionValue(ULONG option, VARIANT_BOOL value) = 0;
    virtual HRESULT EnableAllOptions() = 0;
    virtual HRESULT DisableAllOptions() = 0;
    virtual HRESULT GetPublishedValue(ULONG category, VARIANT_BOOL* value) = 0;
    virtual HRESULT SetPublishedValue(ULONG category, VARIANT_BOOL value) = 0;
    virtual HRESULT EnableAllPublished() = 0;
    virtual HRESULT DisableAllPublished() = 0;
    virtual HRESULT ShowClassProperty(BSTR className, VARIANT_BOOL show) = 0;
    virtual HRESULT ShowOneProperty(BSTR className, BSTR propertyName, VARIANT_BOOL show) = 0;
    virtual HRESULT GetObjectFontName(BSTR* name) = 0;
    virtual HRESULT SetObjectFontName(BSTR name) = 0;
    virtual HRESULT GetObjectFontPoint(FLOAT* points) = 0;
    virtual HRESULT SetObjectFontPoint(FLOAT points) = 0;
    virtual HRESULT GetObjectFontBold(VARIANT_BOOL* bold) = 0;
    virtual HRESULT GetObjectFontItalic(VARIANT_BOOL* italic) = 0;
    virtual HRESULT GetObjectFontUnderline(VARIANT_BOOL* underline) = 0;
    virtual HRESULT GetObjectFontStrikethrough(VARIANT_BOOL* strikethrough) = 0;
    virtual HRESULT IsSetObjectFontEnabled(VARIANT_BOOL* enabled) = 0;
    virtual HRESULT SetObjectForeColor(OLE_COLOR color) = 0;
    virtual HRESULT SetObjectBackColor(OLE_COLOR color) = 0;
    virtual HRESULT IsSetObjectForeColorEnabled(VARIANT_BOOL* enabled) = 0;
    virtual HRESULT IsSetObjectBackColorEnabled(VARIANT_BOOL* enabled) = 0;
    virtual HRESULT GetObjectTextAlign(LONG* align) = 0;
    virtual HRESULT GetObjectTextOrientation(LONG* orientation) = 0;
    virtual HRESULT GetObjectCount(LONG* count) = 0;
    virtual HRESULT GetObjectType(KXSelectionObjectType* kind) = 0;
    virtual HRESULT GetObjectName(LONG index, BSTR* name) = 0;

protected:
    ~IKXDesigner() = default;
};

// The event interface: sinks advised on the control's connection point
// answer it (or IDispatch) and receive each event through Invoke.
inline constexpr IID DIID__IKXDesignerEvents{0x3C8A5D14, 0x7E21, 0x4B6F, {0x8D, 0x42, 0x5A, 0x19, 0xC3, 0x70, 0x2E, 0x05}};

// What the host that places the control implements (the control's site).
struct IKXDesignerSite : IUnknown {
    KX_DECLARE_IID(0x3C8A5D15, 0x7E21, 0x4B6F, 0x8D, 0x42, 0x5A, 0x19, 0xC3, 0x70, 0x2E, 0x06);
    // May the property change? S_OK allows it, S_FALSE refuses.
    virtual HRESULT OnRequestEdit(DISPID dispId) = 0;
    // The property changed.
    virtual HRESULT OnChanged(DISPID dispId) = 0;
    // The host's ambient UserMode: VARIANT_FALSE while the host designs its own form.
    virtual HRESULT GetAmbientUserMode(VARIANT_BOOL* userMode) = 0;
    // The control's picture changed: repaint.
    virtual HRESULT OnViewChange() = 0;
    // The control's data changed (data advise sinks).
    virtual HRESULT OnDataChange() = 0;

protected:
    ~IKXDesignerSite() = default;
};

// The control's side of embedding: site, frozen events, in-place
// activation into a host widget, keyboard pre-translation.
struct IKXControl : IUnknown {
    KX_DECLARE_IID(0x3C8A5D16, 0x7E21, 0x4B6F, 0x8D, 0x42, 0x5A, 0x19, 0xC3, 0x70, 0x2E, 0x07);
    virtual HRESULT SetClientSite(IKXDesignerSite* site) = 0;
    virtual HRESULT GetClientSite(IKXDesignerSite** site) = 0;
    // Counted: events stay frozen until as many unfreezes as freezes.
    virtual HRESULT FreezeEvents(BOOL freeze) = 0;
    // Creates the control window as a child of parent (windowed only: a null parent is refused).
    virtual HRESULT Activate(QWidget* parent) = 0;
    virtual HRESULT Deactivate() = 0;
    // The control window; null while not active.
    virtual HRESULT GetWindow(QWidget** window) = 0;
    // Qt key code of a key-down the host is about to handle itself: S_OK when
    // the control takes it, S_FALSE otherwise.
    virtual HRESULT TranslateAccelerator(int qtKey) = 0;
    // The host's ambient properties changed (UserMode).
    virtual HRESULT OnAmbientPropertyChange(DISPID dispId) = 0;

protected:
    ~IKXControl() = default;
};

// The designer's property page (CLSID_DesignerProps), shown by a host in its
// property sheet: it edits the persisted settings of the designer objects it
// is given and applies them to every one.
struct IKXPropertyPage : IUnknown {
    KX_DECLARE_IID(0x3C8A5D17, 0x7E21, 0x4B6F, 0x8D, 0x42, 0x5A, 0x19, 0xC3, 0x70, 0x2E, 0x08);
    // Each object is asked for IKXDesigner when the page reads or applies.
    virtual HRESULT SetObjects(ULONG count, IUnknown** objects) = 0;
    // Shows the page as a child of parent, set from the first object.
    virtual HRESULT Activate(QWidget* parent) = 0;
    virtual HRESULT Deactivate() = 0;
    // S_OK when a box changed since it was set or applied, else S_FALSE.
    virtual HRESULT IsPageDirty() = 0;
    virtual HRESULT Apply() = 0;

protected:
    ~IKXPropertyPage() = default;
};

// The module's entry points.
extern "C" {
HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** out);
HRESULT DllCanUnloadNow();
HRESULT DllRegisterServer();
HRESULT DllUnregisterServer();
}
