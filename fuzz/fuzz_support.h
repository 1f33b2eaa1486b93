#pragma once
// Shared set-up of the fuzz targets: an application on the offscreen
// platform, as pictures and fonts need one and dialogs need widgets.
#include <QApplication>
#include <QGuiApplication>

#include <cstdio>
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

inline void EnsureWidgetsApplication()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static QApplication app(argc, argv);
    }
}

// Aborts with a message when an invariant of a reader does not hold.
[[noreturn]] inline void Fail(const char* what)
{
    fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

inline void Check(bool condition, const char* what)
{
    if (!condition)
        Fail(what);
}

} // namespace KXFuzz
