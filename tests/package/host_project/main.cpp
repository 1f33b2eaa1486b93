// Creates the designer by ProgID, opens a report in it and writes a picture
// of its window:  app REPORT.kxf PICTURE.png
#include "kx/designer.h"
#include "kx/engine/engine.h"

#include <QApplication>
#include <QPixmap>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Exit codes: 2 for wrong arguments, 1 for any later failure, 0 once the picture is written.
    if (argc != 3) {
        std::fprintf(stderr, "usage: app REPORT.kxf PICTURE.png\n");
        return 2;
    }
    CLSID clsid{};
    ComPtr<IKXDesigner> designer;
    // The order matters: the object is created only if the ProgID gave a class id.
    if (FAILED(CLSIDFromProgID(u"kxpro.KXDesigner", &clsid))
        || FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IKXDesigner::kIID, designer.ReleaseAndGetVoidAddress()))) {
        std::fprintf(stderr, "app: the designer is not registered\n");
        return 1;
    }
    ComPtr<KXEngine::IEngineReport> report;
    VARIANT_BOOL loaded = VARIANT_FALSE;
    // Loading can fail in two ways, by its HRESULT or by leaving loaded false, so both are checked
    // before the report is handed to the designer.
    if (FAILED(KXEngine::CreateEngineReport(report.GetAddressOf()))
        || FAILED(report->LoadFromFile(CComBSTR(QString::fromLocal8Bit(argv[1])), &loaded)) || loaded == VARIANT_FALSE
        || FAILED(designer->put_Report(report.Get()))) {
        std::fprintf(stderr, "app: cannot open %s\n", argv[1]);
        return 1;
    }
    QWidget window;
    window.resize(1000, 700);
    ComPtr<IKXControl> control;
    QWidget* view = nullptr;
    if (FAILED(designer->QueryInterface(IKXControl::kIID, control.ReleaseAndGetVoidAddress()))
        || FAILED(control->Activate(&window)) || FAILED(control->GetWindow(&view)) || !view) {
        std::fprintf(stderr, "app: the designer could not be activated\n");
        return 1;
    }
    (new QVBoxLayout(&window))->addWidget(view);
    window.show();
    // Handles the pending layout and paint events, so that the grab shows the view in its place.
    QApplication::processEvents();
    const bool saved = window.grab().save(QString::fromLocal8Bit(argv[2]), "PNG");
    // Deactivation comes while window, the parent of the view, still exists.
    control->Deactivate();
    return saved ? 0 : 1;
}
