// The designer module: its class objects, served in process as soon as the
// library is loaded, and its registration in the registry file.
#include "kx/engine/viewer.h"
#include "workspace/designer_props_page.h"
#include "workspace/kx_designer.h"

#include "workspace/design_controller.h"
#include "workspace/designer_registration.h"

#include "dialogs/dialog_actions.h"
#include "dialogs/dialog_runners.h"
#include "dialogs/script_chart_dialogs.h"
#include "editing/editing_action.h"
#include "editing/format_actions.h"
#include "editing/layout_actions.h"
#include "editing/structure_actions.h"
#include "model/column.h"
#include "model/control.h"
#include "model/picture_box.h"
#include "model/rich_text_box.h"
#include "model/text_box.h"

#include "platform/com/class_factory_impl.h"
#include "platform/com/class_registry.h"

#include "toolkit/module_state.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QString>

#include <utility>

#include <dlfcn.h>

namespace KXDesign {

namespace {

// The shared drawing state lives while the module is loaded in a running
// application: created when the application starts (or at once, when the
// module is loaded into one that runs already), freed when it ends.
void UnloadModuleState() { KXReuse::CModuleState::Instance().Unload(); }

// The answer of the module's entry points after its start-up failed, as a
// library whose initialisation refused to load answers.
constexpr HRESULT kStartupFailed = HRESULT_FROM_WIN32(ERROR_DLL_INIT_FAILED);
bool g_startupFailed = false;

void LoadModuleState()
{
    if (KXReuse::CModuleState::Instance().IsLoaded())
        return;
    g_startupFailed = !KXReuse::CModuleState::Instance().Load();
    if (g_startupFailed) {
        qWarning("kxdes50: the module's start-up failed; its classes are not available");
        return;
    }
    qAddPostRoutine(UnloadModuleState);
}

HRESULT GetDesignerClassObject(REFIID riid, void** out)
{
    if (g_startupFailed)
        return kStartupFailed;
    ComPtr<KXPlatform::CComClassFactory> factory(new KXPlatform::CComClassFactory(
        [] { return static_cast<IUnknown*>(static_cast<IKXDesigner*>(new CKXDesigner())); }));
    return factory->QueryInterface(riid, out);
}

HRESULT GetDesignerPropsClassObject(REFIID riid, void** out)
{
    if (g_startupFailed)
        return kStartupFailed;
    ComPtr<KXPlatform::CComClassFactory> factory(new KXPlatform::CComClassFactory(
        [] { return static_cast<IUnknown*>(static_cast<IKXPropertyPage*>(new CDesignerPropsPage())); }));
    return factory->QueryInterface(riid, out);
}

// The path of the library this code is in, absolute and without "..": the
// dynamic linker names it as it found it ("<prefix>/bin/../lib/..." through a
// host's run path). The versioned name stays, so that it outlives updates.
QString ModulePath()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&GetDesignerClassObject), &info) == 0 || !info.dli_fname)
        return {};
    return QDir::cleanPath(QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteFilePath());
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

// After a text, picture or rich text dialog the keyboard goes back to the layout view.
void FocusLayoutView(CDSControl* box)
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
    hooks.focusLayoutView = [](CDSTextBox* box) { FocusLayoutView(box); };
    SetTextBoxEditHooks(hooks);
    PictureBoxEditHooks pictureHooks = GetPictureBoxEditHooks();
    pictureHooks.focusLayoutView = [](CDSPictureBox* box) { FocusLayoutView(box); };
    SetPictureBoxEditHooks(pictureHooks);
    RichTextBoxEditHooks richTextHooks = GetRichTextBoxEditHooks();
    richTextHooks.focusLayoutView = [](CDSRichTextBox* box) { FocusLayoutView(box); };
    SetRichTextBoxEditHooks(richTextHooks);
}

} // namespace

// The registration runs under the system's default locale, as the
// registration scripts are written for it.
class SystemLocaleScope {
public:
    SystemLocaleScope() : m_saved(QLocale()) { QLocale::setDefault(QLocale::system()); }
    ~SystemLocaleScope() { QLocale::setDefault(m_saved); }
    SystemLocaleScope(const SystemLocaleScope&) = delete;
    SystemLocaleScope& operator=(const SystemLocaleScope&) = delete;

private:
    QLocale m_saved;
};

namespace {

const bool g_registered = [] {
    KXPlatform::ClassRegistry::Instance().RegisterClassObject(DesignerRegistration(), GetDesignerClassObject);
    KXPlatform::ClassRegistry::Instance().RegisterClassObject(DesignerPropsRegistration(),
                                                              GetDesignerPropsClassObject);
    KXUndoRedo::SetActionRegistrar(RegisterEditingAction);
    KXUndoRedo::RegisterLayoutActions();
    KXUndoRedo::RegisterFormatActions();
    KXUndoRedo::RegisterStructureActions();
    RegisterDialogActions();
    // The preview views create the engine's viewers by class identifier.
    KXEngine::RegisterViewerClasses();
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
    if (KXDesign::g_startupFailed)
        return KXDesign::kStartupFailed;
    if (clsid == CLSID_KXDesigner)
        return KXDesign::GetDesignerClassObject(riid, out);
    if (clsid == CLSID_DesignerProps)
        return KXDesign::GetDesignerPropsClassObject(riid, out);
    return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT DllCanUnloadNow() { return KXPlatform::ModuleLockCount() == 0 ? S_OK : S_FALSE; }

HRESULT DllRegisterServer()
{
    using KXPlatform::RegistryFile;
    if (KXDesign::g_startupFailed)
        return KXDesign::kStartupFailed;
    const KXDesign::SystemLocaleScope locale;
    const KXPlatform::ClassRegistration entry = KXDesign::DesignerRegistration();
    const QString module = entry.modulePath;
    if (!RegistryFile::WriteValues(KXDesign::ApplicationRegistryValues(module)))
        return SELFREG_E_CLASS;
    if (!RegistryFile::WriteClass(entry) || !RegistryFile::WriteClass(KXDesign::DesignerPropsRegistration())
        || !RegistryFile::WriteValues(KXDesign::ClassRegistryValues(module)))
        return SELFREG_E_CLASS;
    if (!RegistryFile::WriteTypeLibrary(LIBID_kxdesLib, QStringLiteral("5.0"), module)
        || !RegistryFile::WriteValues(KXDesign::TypeLibraryRegistryValues()))
        return SELFREG_E_TYPELIB;
    return S_OK;
}

HRESULT DllUnregisterServer()
{
    using KXPlatform::RegistryFile;
    if (KXDesign::g_startupFailed)
        return KXDesign::kStartupFailed;
    const KXDesign::SystemLocaleScope locale;
    const QString module = KXDesign::DesignerRegistration().modulePath;
    HRESULT first = S_OK;
    auto note = [&first](bool ok, HRESULT failure) {
        if (!ok && SUCCEEDED(first))
            first = failure;
    };
    note(RegistryFile::RemoveValues(KXDesign::ClassRegistryValues(module)), SELFREG_E_CLASS);
    note(RegistryFile::RemoveClass(CLSID_KXDesigner), SELFREG_E_CLASS);
    note(RegistryFile::RemoveClass(CLSID_DesignerProps), SELFREG_E_CLASS);
    note(RegistryFile::RemoveValues(KXDesign::TypeLibraryRegistryValues()), SELFREG_E_TYPELIB);
    note(RegistryFile::RemoveTypeLibrary(LIBID_kxdesLib), SELFREG_E_TYPELIB);
    note(RegistryFile::RemoveValues(KXDesign::ApplicationRegistryValues(module)), SELFREG_E_CLASS);
    return first;
}

} // extern "C"
