// kxregsvr: writes the designer module's entries into the registry file, or
// removes them again, through the module's own registration.
//   kxregsvr [-u]
#include "kx/designer.h"

#include "platform/com/class_registry.h"

#include <cstdio>
#include <cstring>

// Checks the arguments, runs the module's DllRegisterServer or, with -u, DllUnregisterServer, and
// reports the outcome. An unknown argument returns 2 before either entry point is called, so a
// mistyped option changes nothing. A failed HRESULT goes to stderr with the registry file's path
// and returns 1; success prints to stdout and returns 0.
int main(int argc, char** argv)
{
    bool unregister = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-u") == 0) {
            unregister = true;
        } else {
            std::fprintf(stderr, "usage: kxregsvr [-u]\n");
            return 2;
        }
    }
    const HRESULT hr = unregister ? DllUnregisterServer() : DllRegisterServer();
    const QByteArray file = KXPlatform::RegistryFile::Path().toLocal8Bit();
    if (FAILED(hr)) {
        std::fprintf(stderr, "kxregsvr: %s failed in %s (0x%08x)\n",
                     unregister ? "unregistration" : "registration", file.constData(), static_cast<unsigned>(hr));
        return 1;
    }
    if (unregister) {
        std::printf("kxregsvr: unregistered from %s\n", file.constData());
    } else {
        // Read back from the registry file after the write; without an entry a "?" is printed and
        // the exit code stays 0.
        const auto entry = KXPlatform::RegistryFile::FindClass(CLSID_KXDesigner);
        std::printf("kxregsvr: registered %s in %s\n",
                    entry ? entry->modulePath.toLocal8Bit().constData() : "?", file.constData());
    }
    return 0;
}
