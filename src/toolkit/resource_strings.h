#pragma once
// Texts of the string table, read from the current string module.
#include "kx/com/types.h"

#include <QString>

class QWidget;

namespace KXReuse {

// The designer module itself: its compiled-in string tables.
HMODULE DesignerModule();
HMODULE CurrentResourceModule();

// Selects the module whose strings are read; null selects the designer module.
// changed tells whether the selection differs from the previous one.
void SetResourceModule(HMODULE module, bool* changed);
// The text of id in the current module; false and an empty text when absent.
bool LoadResString(UINT id, QString* text);
// The text of id, empty when absent.
QString GetResString(UINT id);
void SetWindowTextRes(QWidget* window, UINT id);
void SetDlgItemTextRes(QWidget* dialog, int itemId, UINT stringId);
// Turns the tabs of a file filter kept in the string table into NULs, giving
// the double-NUL-terminated list of the file dialogs.
void ConvertFilterTabs(QString& text);

} // namespace KXReuse
