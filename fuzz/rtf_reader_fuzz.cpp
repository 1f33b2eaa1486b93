// Feeds arbitrary bytes to the RTF reader, then writes the document back and
// reads that again: neither may crash, hang or leak.
#include "platform/richedit/rich_edit.h"
#include "platform/richedit/rtf_reader.h"
#include "platform/richedit/rtf_writer.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int argc = 1;
    static char name[] = "rtf_reader_fuzz";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QTextDocument document;
    KXPlatform::StreamIn(document, bytes, KXPlatform::SF_RTF);
    const QByteArray written = KXPlatform::WriteRtf(document);
    QTextDocument again;
    KXPlatform::ReadRtf(written, again);
    return 0;
}
