#pragma once
// Shared set-up of the fuzz targets: an application on the offscreen
// platform, as pictures and fonts need one and dialogs need widgets. The
// application lives until the process ends: destroyed among the other
// statics at exit it would outlive the font caches it tears down.
#include "platform/win/clipboard.h"
#include "platform/win/common_dialogs.h"
#include "platform/win/message_box.h"
#include "platform/win/popup_menu.h"
#include "platform/win/template_dialog.h"

#include <QApplication>
#include <QGuiApplication>

#include <memory>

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
        static QGuiApplication* app = new QGuiApplication(argc, argv);
        (void)app;
    }
}

inline void EnsureWidgetsApplication()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static QApplication* app = new QApplication(argc, argv);
        (void)app;
    }
}

// Message boxes, dialogs and menus answer by themselves, the way the tests
// script them; the shown boxes are forgotten on every call.
inline void EnsureScriptedServices()
{
    using namespace KXPlatform;
    static CScriptableMessageBoxService* boxes = [] {
        auto service = std::make_unique<CScriptableMessageBoxService>();
        CScriptableMessageBoxService* raw = service.get();
        SetMessageBoxService(std::move(service));
        SetCommonDialogService(std::make_unique<CScriptableCommonDialogService>());
        SetPopupMenuService(std::make_unique<CScriptablePopupMenuService>());
        SetDialogRunnerService(std::make_unique<CScriptableDialogRunnerService>());
        SetClipboardAvailable(true);
        return raw;
    }();
    boxes->Reset();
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
