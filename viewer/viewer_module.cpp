// The viewer classes in the class registry, served as soon as the library is loaded.
#include "kx/engine/viewer.h"
#include "platform/com/class_factory_impl.h"
#include "platform/com/class_registry.h"
#include "viewer/display_viewer.h"
#include "viewer/print_viewer.h"

namespace KXEngine {

namespace {

// Keeps the first two dot-separated fields of the prog id as the version-independent one: "A.B.1"
// gives "A.B", and an id with no third field stays as it is.
KXPlatform::ClassRegistration Registration(const CLSID& clsid, const char16_t* progId, const char* description)
{
    KXPlatform::ClassRegistration entry;
    entry.clsid = clsid;
    entry.progId = QString::fromUtf16(progId);
    entry.versionIndependentProgId = entry.progId.section(u'.', 0, 1);
    entry.description = QString::fromLatin1(description);
    return entry;
}

// Initialising this constant is what runs the registration at load time, so removing it would
// leave the classes unregistered until someone calls RegisterViewerClasses.
const bool g_registered = SUCCEEDED(RegisterViewerClasses());

} // namespace

HRESULT RegisterViewerClasses()
{
    KXPlatform::ClassRegistry& registry = KXPlatform::ClassRegistry::Instance();
    registry.RegisterClassObject(Registration(CLSID_DisplayViewer, kDisplayViewerProgId, "Korvex display viewer"),
                                 KXPlatform::GetFactoryFor<CDisplayViewer>);
    registry.RegisterClassObject(Registration(CLSID_PrintViewer, kPrintViewerProgId, "Korvex print viewer"),
                                 KXPlatform::GetFactoryFor<CPrintViewer>);
    return S_OK;
}

// Revokes by the same two class ids that RegisterViewerClasses enters; a class added there needs
// its line here too.
void UnregisterViewerClasses()
{
    KXPlatform::ClassRegistry::Instance().RevokeClassObject(CLSID_DisplayViewer);
    KXPlatform::ClassRegistry::Instance().RevokeClassObject(CLSID_PrintViewer);
}

} // namespace KXEngine
