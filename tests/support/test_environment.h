#pragma once
// Set-up shared by every test executable.
#include <QString>

namespace KXPlatform {
class CScriptableMessageBoxService;
class CScriptableCommonDialogService;
class CScriptablePopupMenuService;
class CScriptableDialogRunnerService;
namespace Print {
class CScriptablePrinterService;
}
} // namespace KXPlatform

namespace KXTest {

// Offscreen platform, 96 dpi, the tests' own fonts, a private registry file
// and configuration folder.
void PrepareEnvironment();
// Replaces the message box, dialog, menu, printer and clipboard services with scriptable ones.
void InstallScriptableServices();
void RemoveScriptableServices();
// The installed scriptable services (valid between install and removal).
KXPlatform::CScriptableMessageBoxService& MessageBoxes();
KXPlatform::CScriptableCommonDialogService& CommonDialogs();
KXPlatform::CScriptablePopupMenuService& PopupMenus();
KXPlatform::CScriptableDialogRunnerService& Dialogs();
// The printer list the tests see: none until a test adds printers.
KXPlatform::Print::CScriptablePrinterService& Printers();
// Drops queued answers, scripts and records, empties the clipboard and makes
// it available again; posted messages still queued are delivered first.
void ResetScriptableServices();
// A fresh empty folder for the running test, removed at exit.
QString TempDir();
// The committed test data folder.
QString DataDir();

} // namespace KXTest
