// Fuzzes the capture text reader through the working report: restoring any
// text and taking its objects ends, and never breaks the report.
#include "engine/object_xml.h"
#include "fuzz_support.h"
#include "kx/engine/engine.h"

#include <cstdlib>

using namespace KXEngine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    KXFuzz::EnsureApplication();
    ComPtr<IEngineReport> host;
    CreateEngineReport(host.GetAddressOf());
    ComPtr<IEngineReport> working;
    host->CreateWorkingReport(working.GetAddressOf());
    working->RestoreText(data, LONG(size));
    // Every take advances: more takes than objects would mean a hang.
    ComPtr<IEngineCollection> params;
    working->GetCollection(u"Parameters", params.GetAddressOf());
    for (int step = 0;; ++step) {
        VARIANT_BOOL atEnd = VARIANT_TRUE;
        working->IsRestoreAtEnd(&atEnd);
        if (atEnd)
            break;
        if (step > int(kMaxCapturedObjects))
            std::abort();
        if (step % 2 == 0) {
            working->TakeRestoredText();
        } else {
            ComPtr<IEngineObject> target;
            params->Add(target.GetAddressOf());
            target->TakeRestoredText();
        }
    }
    working->EndRestore();
    host->CloseWorkingReport();
    return 0;
}
