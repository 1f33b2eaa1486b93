// Loads an arbitrary report file that the engine accepts into the design
// model (every object's load from the engine), paints the activated designer
// once into an image, saves the design and loads what was saved. The design
// saved a second time is the one saved the first time.
#include "fuzz_support.h"
#include "model/kept_object.h"
#include "workspace/kx_designer.h"

#include "engine/object_xml.h"
#include "kx/designer.h"
#include "kx/engine/engine.h"

#include <QImage>
#include <QWidget>

#include <cstddef>
#include <cstdint>

namespace {

QByteArray SavedDesign(KXDesign::CKXDesigner* designer)
{
    ComPtr<KXEngine::IEngineReport> engine;
    KXEngine::CreateEngineReport(engine.GetAddressOf());
    designer->SaveDesignTo(engine.Get());
    return KXDesign::CaptureEngineObject(engine.Get());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace KXDesign;
    KXFuzz::EnsureWidgetsApplication();
    KXFuzz::EnsureScriptedServices();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QString error;
    ComPtr<KXEngine::EngineObject> report = KXEngine::ReadReportFile(bytes, &error);
    if (!report)
        return 0;

    ComPtr<IKXDesigner> control;
    KXFuzz::Check(CoCreateInstance(CLSID_KXDesigner, nullptr, CLSCTX_ALL, IKXDesigner::kIID,
                                   control.ReleaseAndGetVoidAddress()) == S_OK,
                  "the designer is created");
    auto* designer = static_cast<CKXDesigner*>(control.Get());
    QWidget host;
    host.resize(480, 360);
    ComPtr<IKXControl> activation = control.As<IKXControl>();
    KXFuzz::Check(activation->Activate(&host) == S_OK, "the designer activates");
    KXFuzz::Check(control->put_Report(static_cast<KXEngine::IEngineReport*>(report.Get())) == S_OK,
                  "an accepted report attaches");
    QWidget* window = nullptr;
    activation->GetWindow(&window);
    KXFuzz::Check(window != nullptr, "the designer has a window");
    QImage image(window->size(), QImage::Format_RGB32);
    window->render(&image);

    const QByteArray first = SavedDesign(designer);
    ComPtr<KXEngine::IEngineReport> saved;
    KXEngine::CreateEngineReport(saved.GetAddressOf());
    designer->SaveDesignTo(saved.Get());
    designer->LoadDesign(saved.Get());
    KXFuzz::Check(SavedDesign(designer) == first, "a saved design loads back to the same design");
    activation->Deactivate();
    return 0;
}
