/*
 * Looks up texts by id in the selected string module, held in one function-local slot. While the
 * slot is empty the designer module stands in, its tables loaded from the Qt resources on first
 * request. The getters and title setters all go through LoadResString, so a change of module
 * affects later lookups, not titles already set.
 */
#include "resource_strings.h"

#include "platform/win/string_module.h"

#include <QWidget>

namespace KXReuse {

namespace {

HMODULE& CurrentModuleSlot()
{
    static HMODULE current = nullptr;
    return current;
}

} // namespace

HMODULE DesignerModule()
{
    static KXPlatform::CStringModule* module = [] {
        auto* m = new KXPlatform::CStringModule();
        QString error;
        // A failed load is only logged: the module object is returned all the same, so callers do
        // not get null.
        if (!KXPlatform::CStringModule::LoadFolder(QStringLiteral(":/kx/strings"), m, &error))
            qWarning("designer string tables: %s", qPrintable(error));
        return m;
    }();
    return module;
}

HMODULE CurrentResourceModule()
{
    HMODULE current = CurrentModuleSlot();
    return current ? current : DesignerModule();
}

void SetResourceModule(HMODULE module, bool* changed)
{
    HMODULE wanted = module ? module : DesignerModule();
    // Compared before the slot is written, since CurrentResourceModule reads that slot.
    const bool differs = wanted != CurrentResourceModule();
    CurrentModuleSlot() = wanted;
    if (changed)
        *changed = differs;
}

bool LoadResString(UINT id, QString* text)
{
    QString found;
    const bool ok = KXPlatform::LoadStringFromModule(CurrentResourceModule(), id, &found);
    if (text)
        *text = found;
    return ok;
}

QString GetResString(UINT id)
{
    QString text;
    LoadResString(id, &text);
    return text;
}

void SetWindowTextRes(QWidget* window, UINT id)
{
    if (window)
        window->setWindowTitle(GetResString(id));
}

void SetDlgItemTextRes(QWidget* dialog, int itemId, UINT stringId)
{
    if (dialog) {
        if (QWidget* item = dialog->findChild<QWidget*>(QString::number(itemId)))
            item->setWindowTitle(GetResString(stringId));
    }
}

void ConvertFilterTabs(QString& text)
{
    for (auto& c : text) {
        if (c == u'\t')
            c = QChar(0);
    }
}

} // namespace KXReuse
