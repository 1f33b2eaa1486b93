// kxhost: the demo host of the report designer.
//   kxhost [REPORT.kxf] [--screenshot FILE.png]
//   kxhost --check-image FILE.png   (exit 0 when the picture is not one flat colour)
#include "host_window.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QPixmap>
#include <QTimer>

#include <cstdio>

namespace {

// The sample report: where the build tree writes it beside the host's folder,
// else where an installation puts it, relative to the installed host.
QString DefaultReport()
{
    const QDir here(QCoreApplication::applicationDirPath());
    for (const QString& relative : {QStringLiteral("../samples/sample.kxf"),
                                    QStringLiteral(KX_INSTALLED_SAMPLES "/sample.kxf")}) {
        const QString candidate = here.filePath(relative);
        if (QFileInfo::exists(candidate))
            return QFileInfo(candidate).canonicalFilePath();
    }
    return here.filePath(QStringLiteral(KX_INSTALLED_SAMPLES "/sample.kxf"));
}

int CheckImage(const QString& fileName)
{
    const QImage image(fileName);
    if (image.isNull())
        return 2;
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != first)
                return 0;
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("report"), QStringLiteral("The report file to design."));
    const QCommandLineOption screenshot(QStringLiteral("screenshot"),
                                        QStringLiteral("Write a picture of the window to FILE and exit."),
                                        QStringLiteral("FILE"));
    const QCommandLineOption checkImage(QStringLiteral("check-image"),
                                        QStringLiteral("Exit 0 when FILE is a picture that is not blank."),
                                        QStringLiteral("FILE"));
    parser.addOption(screenshot);
    parser.addOption(checkImage);
    parser.process(app);
    if (parser.isSet(checkImage))
        return CheckImage(parser.value(checkImage));

    CHostWindow window(QLocale::system());
    if (!window.StartDesigner()) {
        std::fprintf(stderr, "kxhost: the designer could not be started\n");
        return 1;
    }
    window.SetSampleReport(DefaultReport());
    const QStringList positional = parser.positionalArguments();
    const QString report = positional.isEmpty() ? DefaultReport() : positional.first();
    if (!window.OpenReport(report))
        std::fprintf(stderr, "kxhost: cannot open %s\n", qPrintable(report));
    window.show();
    if (parser.isSet(screenshot)) {
        const QString target = parser.value(screenshot);
        int rc = 0;
        // After the report is shown: once the event loop has laid out and painted.
        QTimer::singleShot(0, &window, [&] {
            QApplication::processEvents();
            const QPixmap picture = window.grab();
            if (!picture.save(target, "PNG")) {
                std::fprintf(stderr, "kxhost: cannot write %s\n", qPrintable(target));
                rc = 1;
            }
            QApplication::exit(rc);
        });
        app.exec();
        return rc;
    }
    return app.exec();
}
