// Feeds arbitrary bytes to the dialog template reader; a template it accepts
// is built into a dialog whose items are all found by their ids.
#include "fuzz_support.h"
#include "platform/win/template_dialog.h"

#include <QSet>

#include <cstddef>
#include <cstdint>

using namespace KXPlatform;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    KXFuzz::EnsureWidgetsApplication();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    DialogTemplate tmpl;
    tmpl.caption = QStringLiteral("untouched");
    QString error;
    if (!ReadDialogTemplate(bytes, &tmpl, &error)) {
        KXFuzz::Check(error.startsWith(QStringLiteral("line ")), "the error names the line");
        KXFuzz::Check(tmpl.caption == QStringLiteral("untouched") && tmpl.items.empty(), "a refused template leaves out untouched");
        return 0;
    }
    KXFuzz::Check(tmpl.width > 0 && tmpl.height > 0, "the dialog size is positive");
    QSet<int> ids;
    for (const DialogItemTemplate& item : tmpl.items) {
        KXFuzz::Check(item.rect.width() >= 0 && item.rect.height() >= 0, "item sizes are not negative");
        KXFuzz::Check(IsDialogControlClass(item.className), "item classes are known");
        if (item.id == IDC_STATIC)
            continue;
        KXFuzz::Check(item.id >= 0 && item.id <= 0xFFFF, "item ids in range");
        KXFuzz::Check(!ids.contains(item.id), "item ids are unique");
        ids.insert(item.id);
        KXFuzz::Check(tmpl.Item(item.id) == &item, "Item finds each id");
    }
    // Building is far slower than reading; the small templates cover it.
    if (tmpl.items.size() > 32)
        return 0;
    CTemplateDialog dialog(tmpl);
    for (const DialogItemTemplate& item : tmpl.items) {
        if (item.id == IDC_STATIC)
            continue;
        QWidget* widget = dialog.GetDlgItem(item.id);
        KXFuzz::Check(widget && dialog.GetDlgCtrlID(widget) == item.id, "every item is built and found by id");
    }
    return 0;
}
