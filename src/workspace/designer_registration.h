#pragma once
// The module's entries in the registry file: the application (AppID), the
// designer control with its keys, the property page and the type library.
#include "platform/com/class_registry.h"

#include <vector>

namespace KXDesign {

// The control's miscellaneous status: recompose on resize, no link inside,
// inside-out, active when visible, client site first.
inline constexpr unsigned long kDesignerOleMisc = 0x1 | 0x10 | 0x80 | 0x100 | 0x20000;

// The application's values (AppID key and the module's AppID entry).
std::vector<KXPlatform::RegistryFile::Value> ApplicationRegistryValues(const QString& modulePath);
// The control's and the property page's values beyond their classes' entries.
std::vector<KXPlatform::RegistryFile::Value> ClassRegistryValues(const QString& modulePath);
// The type library's values beyond its entry.
std::vector<KXPlatform::RegistryFile::Value> TypeLibraryRegistryValues();

} // namespace KXDesign
