// The designer module: its class objects, served in process as soon as the
// library is loaded, and its registration in the registry file.
#include "workspace/designer_props_page.h"
#include "workspace/kx_designer.h"

#include "workspace/design_controller.h"

#include "dialogs/dialog_actions.h"
#include "dialogs/dialog_runners.h"
#include "dialogs/script_chart_dialogs.h"
#include "editing/editing_action.h"
#include "editing/format_actions.h"
#include "editing/layout_actions.h"
#include "editing/structure_actions.h"
#include "model/column.h"
#include "model/control.h"
#include "model/text_box.h"

#include "platform/com/class_factory_impl.h"
#include "platform/com/class_registry.h"

#include "toolkit/module_state.h"

#include <QCoreApplication>
#include <QString>

#include <utility>

#include <dlfcn.h>

namespace KXDesign {

namespace {

// The shared drawing state lives while the module is loaded in a running
// application: created when the application starts (or at once, when the
// module is loaded into one that runs already), freed when it ends.
void UnloadModuleState() { KXReuse::CModuleState::Instance().Unload(); }

void LoadModuleState()
{
    if (KXReuse::CModuleState::Instance().IsLoaded())
        return;
    KXReuse::CModuleState::Instance().Load();
    qAddPostRoutine(UnloadModuleState);
}

HRESULT GetDesignerClassObject(REFIID riid, void** out)
{
    ComPtr<KXPlatform::CComClassFactory> factory(new KXPlatform::CComClassFactory(
        [] { return static_cast<IUnknown*>(static_cast<IKXDesigner*>(new CKXDesigner())); }));
    return factory->QueryInterface(riid, out);
}

HRESULT GetDesignerPropsClassObject(REFIID riid, void** out)
{
    ComPtr<KXPlatform::CComClassFactory> factory(new KXPlatform::CComClassFactory(
        [] { return static_cast<IUnknown*>(static_cast<IKXPropertyPage*>(new CDesignerPropsPage())); }));
    return factory->QueryInterface(riid, out);
}

// The path of the library this code is in.
QString ModulePath()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&GetDesignerClassObject), &info) == 0 || !info.dli_fname)
        return {};
    return QString::fromLocal8Bit(info.dli_fname);
}

KXPlatform::ClassRegistration DesignerRegistration()
{
    KXPlatform::ClassRegistration entry;
    entry.clsid = CLSID_KXDesigner;
    entry.progId = QString::fromUtf16(kKXDesignerProgId);
    entry.versionIndependentProgId = QString::fromUtf16(kKXDesignerVersionIndependentProgId);
    entry.modulePath = ModulePath();
    entry.description = QStringLiteral("KorvexReport Designer 5.0");
    return entry;
}

KXPlatform::ClassRegistration DesignerPropsRegistration()
{
    KXPlatform::ClassRegistration entry;
    entry.clsid = CLSID_DesignerProps;
    entry.progId = QString::fromUtf16(kDesignerPropsProgId);
    entry.versionIndependentProgId = QString::fromUtf16(kDesignerPropsVersionIndependentProgId);
    entry.modulePath = ModulePath();
    entry.description = QStringLiteral("DesignerProps 5.0 Class");
    return entry;
}

// The editing services' actions, bound to the design controller: each works on
// the designer context of the controller that dispatches it.
void RegisterEditingAction(long action, KXUndoRedo::EditingAction work)
{
    ActionBinding binding;
    if (work.enabled)
        binding.enabled = [enabled = std::move(work.enabled)](const CDesignController& controller) {
            return controller.GetDesigner() != nullptr && enabled(*controller.GetDesigner());
        };
    if (work.handler)
        binding.handler = [handler = std::move(work.handler)](CDesignController& controller) {
            if (controller.GetDesigner() != nullptr)
                handler(*controller.GetDesigner());
        };
    CDesignController::RegisterAction(action, std::move(binding));
}

// After a text dialog the keyboard goes back to the layout view.
void FocusLayoutView(CDSTextBox* box)
{
    auto* designer = box ? dynamic_cast<CKXDesigner*>(box->GetController()) : nullptr;
    CDesignController* controller = designer ? designer->GetController() : nullptr;
    IDesignControllerSite* site = controller ? controller->GetSite() : nullptr;
    if (!site)
        return;
    QWidget* view = site->GetBandContainerWindow();
    if (!view)
        view = site->GetLayoutFrameWindow();
    if (view)
        view->setFocus(Qt::OtherFocusReason);
}

// The text dialogs behind the text boxes' edit action and the property
// editors' "..." buttons.
void InstallEditHooks()
{
    InstallDialogRunners();
    TextBoxEditHooks hooks = GetTextBoxEditHooks();
    hooks.focusLayoutView = &FocusLayoutView;
    SetTextBoxEditHooks(hooks);
}

const bool g_registered = [] {
    KXPlatform::ClassRegistry::Instance().RegisterClassObject(DesignerRegistration(), GetDesignerClassObject);
    KXPlatform::ClassRegistry::Instance().RegisterClassObject(DesignerPropsRegistration(),
                                                              GetDesignerPropsClassObject);
    KXUndoRedo::SetActionRegistrar(RegisterEditingAction);
    KXUndoRedo::RegisterLayoutActions();
    KXUndoRedo::RegisterFormatActions();
    KXUndoRedo::RegisterStructureActions();
    RegisterDialogActions();
    SetColumnAlignHooks(DetailGridColumnAlignHooks());
    InstallEditHooks();
    InstallScriptAndChartDialogs();
    qAddPreRoutine(LoadModuleState);
    return true;
}();

} // namespace

} // namespace KXDesign

extern "C" {

HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (clsid == CLSID_KXDesigner)
        return KXDesign::GetDesignerClassObject(riid, out);
    if (clsid == CLSID_DesignerProps)
        return KXDesign::GetDesignerPropsClassObject(riid, out);
    return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT DllCanUnloadNow() { return KXPlatform::ModuleLockCount() == 0 ? S_OK : S_FALSE; }

HRESULT DllRegisterServer()
{
    const KXPlatform::ClassRegistration entry = KXDesign::DesignerRegistration();
    if (!KXPlatform::RegistryFile::WriteClass(entry))
        return SELFREG_E_CLASS;
    if (!KXPlatform::RegistryFile::WriteClass(KXDesign::DesignerPropsRegistration()))
        return SELFREG_E_CLASS;
    if (!KXPlatform::RegistryFile::WriteTypeLibrary(LIBID_kxdesLib, QStringLiteral("5.0"), entry.modulePath))
        return SELFREG_E_CLASS;
    return S_OK;
}

HRESULT DllUnregisterServer()
{
    const bool classRemoved = KXPlatform::RegistryFile::RemoveClass(CLSID_KXDesigner);
    const bool pageRemoved = KXPlatform::RegistryFile::RemoveClass(CLSID_DesignerProps);
    const bool libraryRemoved = KXPlatform::RegistryFile::RemoveTypeLibrary(LIBID_kxdesLib);
    return classRemoved && pageRemoved && libraryRemoved ? S_OK : SELFREG_E_CLASS;
}

} // extern "C"
