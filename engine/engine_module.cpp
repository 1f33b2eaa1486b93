// Registration of the engine report class and the library's entry points.
#include "engine/engine_object.h"
#include "kx/engine/engine.h"
#include "platform/com/class_factory_impl.h"
#include "platform/com/class_registry.h"

namespace KXEngine {

namespace {

// Each CreateInstance call makes a new report, and LockServer raises or lowers a count kept by the
// module, so the factory holds no state of its own.
class EngineReportFactory final : public ComObjectImpl<IClassFactory> {
public:
    HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** out) override
    {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        ComPtr<IEngineReport> report;
        const HRESULT hr = CreateEngineReport(report.GetAddressOf());
        if (FAILED(hr))
            return hr;
        // The local pointer holds the creation reference and drops it on return. After a failed
        // query the new report is therefore freed; after a good one the caller's reference keeps
        // it alive.
        return report->QueryInterface(riid, out);
    }
    HRESULT LockServer(BOOL lock) override
    {
        if (lock)
            ++KXPlatform::ModuleLockCount();
        else
            --KXPlatform::ModuleLockCount();
        return S_OK;
    }
};

// The class is served as soon as the library is loaded.
const bool g_registered = SUCCEEDED(RegisterEngineClasses());

} // namespace

HRESULT RegisterEngineClasses()
{
    KXPlatform::ClassRegistration entry;
    entry.clsid = CLSID_KorvexReport;
    entry.progId = QString::fromUtf16(kKorvexReportProgId);
    entry.versionIndependentProgId = QString::fromUtf16(kKorvexReportVersionIndependentProgId);
    entry.description = QStringLiteral("Korvex report");
    KXPlatform::ClassRegistry::Instance().RegisterClassObject(entry, [](REFIID riid, void** out) {
        // A factory is made for each request, and the reference handed out by the query outlives
        // the local one.
        ComPtr<EngineReportFactory> factory(new EngineReportFactory());
        return factory->QueryInterface(riid, out);
    });
    return S_OK;
}

void UnregisterEngineClasses() { KXPlatform::ClassRegistry::Instance().RevokeClassObject(CLSID_KorvexReport); }

HRESULT CreateEngineReport(IEngineReport** report)
{
    if (!report)
        return E_POINTER;
    *report = nullptr;
    // An empty pointer also covers a class name that the schema lookup does not find.
    ComPtr<EngineObject> object = EngineObject::Create(QString::fromUtf16(kReportClassName));
    if (!object)
        return E_OUTOFMEMORY;
    *report = object.Detach();
    return S_OK;
}

} // namespace KXEngine
