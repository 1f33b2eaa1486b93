/*
 * Gives a test process a private, repeatable setting and swaps the platform's user-facing services
 * for ones a test can script. PrepareEnvironment has to run before the QApplication is made and
 * before TempDir, which builds on its scratch folder. InstallScriptableServices hands each service
 * over to the platform and keeps plain pointers in one shared record; the accessors and
 * ResetScriptableServices read that record, so they need an installation first.
 */
#include "test_environment.h"

#include "platform/print/printer_service.h"
#include "platform/win/clipboard.h"
#include "platform/win/common_dialogs.h"
#include "platform/win/message_box.h"
#include "platform/win/popup_menu.h"
#include "platform/win/posted_message.h"
#include "platform/win/template_dialog.h"

#include <QClipboard>
#include <QGuiApplication>

#include <QDir>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

namespace KXTest {

namespace {
std::unique_ptr<QTemporaryDir>& Scratch()
{
    // Null until PrepareEnvironment fills it. Being static, it lasts until the program ends, when
    // QTemporaryDir deletes the folder with all its contents.
    static std::unique_ptr<QTemporaryDir> dir;
    return dir;
}

struct Services {
    KXPlatform::CScriptableMessageBoxService* messageBoxes = nullptr;
    KXPlatform::CScriptableCommonDialogService* commonDialogs = nullptr;
    KXPlatform::CScriptablePopupMenuService* popupMenus = nullptr;
    KXPlatform::CScriptableDialogRunnerService* dialogs = nullptr;
    KXPlatform::Print::CScriptablePrinterService* printers = nullptr;
};

Services& Installed()
{
    static Services services;
    return services;
}

template <class T>
T& Require(T* service)
{
    // Asking for a service before installation or after removal stops here with a message instead
    // of giving a null reference.
    if (!service)
        qFatal("the scriptable services are not installed");
    return *service;
}
} // namespace

void PrepareEnvironment()
{
    // Qt reads these while the application object starts, so setting them later would have no
    // effect.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_FONT_DPI", "96");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    // Only the fonts the build links for the tests, under our own rules.
    qputenv("FONTCONFIG_FILE", KX_TEST_FONTCONFIG_FILE);
    qunsetenv("FONTCONFIG_PATH");
    qunsetenv("FONTCONFIG_SYSROOT");
    Scratch() = std::make_unique<QTemporaryDir>();
    const QString root = Scratch()->path();
    QDir().mkpath(root + QStringLiteral("/config"));
    qputenv("XDG_CONFIG_HOME", (root + QStringLiteral("/config")).toLocal8Bit());
    qputenv("KX_REGISTRY_FILE", (root + QStringLiteral("/config/registry.ini")).toLocal8Bit());
}

void InstallScriptableServices()
{
    using namespace KXPlatform;
    Services& s = Installed();
    auto boxes = std::make_unique<CScriptableMessageBoxService>();
    // The plain pointer is taken before the move, which leaves boxes empty; the services below
    // follow the same order.
    s.messageBoxes = boxes.get();
    SetMessageBoxService(std::move(boxes));
    auto common = std::make_unique<CScriptableCommonDialogService>();
    s.commonDialogs = common.get();
    SetCommonDialogService(std::move(common));
    auto menus = std::make_unique<CScriptablePopupMenuService>();
    s.popupMenus = menus.get();
    SetPopupMenuService(std::move(menus));
    auto dialogs = std::make_unique<CScriptableDialogRunnerService>();
    s.dialogs = dialogs.get();
    SetDialogRunnerService(std::move(dialogs));
    auto printers = std::make_unique<Print::CScriptablePrinterService>();
    s.printers = printers.get();
    Print::SetPrinterService(std::move(printers));
    SetClipboardAvailable(true);
}

void RemoveScriptableServices()
{
    using namespace KXPlatform;
    SetMessageBoxService(nullptr);
    SetCommonDialogService(nullptr);
    SetPopupMenuService(nullptr);
    SetDialogRunnerService(nullptr);
    Print::SetPrinterService(nullptr);
    // Cleared too, so that a later accessor call ends in Require instead of returning a service
    // already given up.
    Installed() = Services{};
}

KXPlatform::CScriptableMessageBoxService& MessageBoxes() { return Require(Installed().messageBoxes); }
KXPlatform::CScriptableCommonDialogService& CommonDialogs() { return Require(Installed().commonDialogs); }
KXPlatform::CScriptablePopupMenuService& PopupMenus() { return Require(Installed().popupMenus); }
KXPlatform::CScriptableDialogRunnerService& Dialogs() { return Require(Installed().dialogs); }
KXPlatform::Print::CScriptablePrinterService& Printers() { return Require(Installed().printers); }

void ResetScriptableServices()
{
    // Delivered before the resets, so that whatever the handlers record or use up is dropped with
    // the rest.
    KXPlatform::ProcessPostedMessages();
    MessageBoxes().Reset();
    CommonDialogs().Reset();
    PopupMenus().Reset();
    Dialogs().Reset();
    Printers().Clear();
    if (KXPlatform::IsClipboardOpen())
        KXPlatform::CloseClipboard();
    KXPlatform::SetClipboardAvailable(true);
    if (QClipboard* board = QGuiApplication::clipboard())
        board->clear();
}

QString TempDir()
{
    // Counts for the whole process: folders are t1, t2 and so on, and no two calls share one.
    static int counter = 0;
    const QString path = Scratch()->path() + QStringLiteral("/t%1").arg(++counter);
    QDir().mkpath(path);
    return path;
}

QString DataDir()
{
    // Without the variable the path is relative and depends on the working directory.
    const QByteArray env = qgetenv("KX_TEST_DATA");
    return env.isEmpty() ? QStringLiteral("tests/data") : QString::fromLocal8Bit(env);
}

} // namespace KXTest
