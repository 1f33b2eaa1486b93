// Fuzzes the report file reader: any input either fails or gives a report
// whose saved bytes read back to the same bytes.
#include "engine/object_xml.h"
#include "fuzz_support.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    KXFuzz::EnsureApplication();
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QString error;
    ComPtr<KXEngine::EngineObject> report = KXEngine::ReadReportFile(input, &error);
    if (!report)
        return 0;
    const QByteArray saved = KXEngine::WriteReportFile(*report);
    ComPtr<KXEngine::EngineObject> again = KXEngine::ReadReportFile(saved, &error);
    if (!again || KXEngine::WriteReportFile(*again) != saved)
        std::abort();
    return 0;
}
