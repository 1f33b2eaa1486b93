#pragma once
// Set-up shared by every test executable.
#include <QString>

namespace KXTest {

// Offscreen platform, 96 dpi, a private registry file and configuration folder.
void PrepareEnvironment();
// Replaces the message box, dialog, menu and clipboard services with scriptable ones.
void InstallScriptableServices();
void RemoveScriptableServices();
// A fresh empty folder for the running test, removed at exit.
QString TempDir();
// The committed test data folder.
QString DataDir();

} // namespace KXTest
