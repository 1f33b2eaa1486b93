// Pastes arbitrary bytes, as a clipboard block of the designer's format, into
// a designer holding the sample report: the block's type list is read and its
// objects restored into the section, control or report chosen by the first
// byte. A paste that changes the design is one undo step: undoing it gives
// the design back as it was.
#include "editing/copy_cut_paste_manager.h"
#include "fuzz_support.h"
#include "model/kept_object.h"
#include "model/report.h"
#include "platform/win/clipboard.h"
#include "workspace/design_controller.h"
#include "workspace/kx_designer.h"

#include "engine/object_xml.h"
#include "kx/designer.h"
#include "kx/designer_enums.h"
#include "kx/engine/engine.h"

#include <QFile>

#include <cstddef>
#include <cstdint>

namespace {

const QByteArray& SampleReport()
{
    static const QByteArray bytes = [] {
        QFile file(QStringLiteral(KX_SAMPLE_REPORT));
        KXFuzz::Check(file.open(QIODevice::ReadOnly), "the sample report is readable");
        return file.readAll();
    }();
    return bytes;
}

QByteArray Snapshot(KXDesign::CKXDesigner* designer)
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
    if (size == 0)
        return 0;

    ComPtr<IKXDesigner> control;
    KXFuzz::Check(CoCreateInstance(CLSID_KXDesigner, nullptr, CLSCTX_ALL, IKXDesigner::kIID,
                                   control.ReleaseAndGetVoidAddress()) == S_OK,
                  "the designer is created");
    auto* designer = static_cast<CKXDesigner*>(control.Get());
    QString error;
    ComPtr<KXEngine::EngineObject> sample = KXEngine::ReadReportFile(SampleReport(), &error);
    KXFuzz::Check(bool(sample), "the sample report reads");
    designer->LoadDesign(sample.Get());
    CDesignController* controller = designer->GetController();
    CDSReport* report = designer->GetReport();

    switch (data[0] % 4) {
    case 0: break;
    case 1:
        if (!report->ReportHeaders().empty())
            report->ReportHeaders().front()->Select(false);
        break;
    case 2: controller->DoAction(kxdaEditSelectAll); break;
    default: report->Select(false); break;
    }

    const QByteArray block(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    KXCopyCutPaste::CCopyCutPasteManager* manager = controller->GetCopyCutPasteManager();
    KXFuzz::Check(KXPlatform::OpenClipboard(nullptr), "the clipboard opens");
    KXPlatform::EmptyClipboard();
    KXPlatform::SetClipboardData(manager->GetFormat(), block);
    KXPlatform::CloseClipboard();

    const QByteArray before = Snapshot(designer);
    if (!controller->IsActionEnabled(kxdaEditPaste))
        return 0;
    controller->DoAction(kxdaEditPaste);
    const QByteArray after = Snapshot(designer);
    if (after != before && controller->IsActionEnabled(kxdaEditUndo)) {
        controller->DoAction(kxdaEditUndo);
        KXFuzz::Check(Snapshot(designer) == before, "undoing a paste gives the design back");
    }
    return 0;
}
