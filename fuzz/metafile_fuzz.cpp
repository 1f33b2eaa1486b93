// Feeds arbitrary bytes to the metafile reader (header checks, libemf2svg,
// libwmf and the SVG renderer) and paints what loads.
#include "platform/com/metafile_reader.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int argc = 1;
    static char name[] = "metafile_fuzz";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (auto picture = KXPlatform::ReadMetafilePicture(bytes)) {
        QImage image(64, 64, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        picture->Paint(painter, QRectF(0, 0, 64, 64));
    }
    return 0;
}
