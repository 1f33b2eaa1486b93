#pragma once
// Shared set-up of the engine fuzz targets: a GUI application on the
// offscreen platform, as pictures need one.
#include <QGuiApplication>

#include <cstdlib>

namespace KXFuzz {

inline void EnsureApplication()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static QGuiApplication app(argc, argv);
    }
}

} // namespace KXFuzz
