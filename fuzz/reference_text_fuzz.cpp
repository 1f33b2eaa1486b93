// Feeds arbitrary texts to the reference syntax of memo texts and
// expressions. The text splits into an expression and a format that join
// and split back to the same parts; a name wrapped as a reference holds no
// ":" that would start a format; a reference found at a caret lies inside
// the text, between its "[#" and "#]".
#include "fuzz_support.h"
#include "dialogs/memo_load_dlg.h"
#include "dialogs/reference_text.h"

#include <cstddef>
#include <cstdint>

using namespace KXDesign;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));

    QString expression;
    QString format;
    SplitExpressionText(text, &expression, &format);
    KXFuzz::Check(FindFormatSeparator(expression) < 0, "the expression holds no format separator");
    if (!format.isEmpty()) {
        QString again;
        QString againFormat;
        SplitExpressionText(JoinExpressionText(expression, format), &again, &againFormat);
        KXFuzz::Check(again == expression && againFormat == format, "expression and format survive a join");
    }

    const QString wrapped = WrapReferenceName(text);
    KXFuzz::Check(FindFormatSeparator(wrapped) < 0, "a wrapped name starts no format");
    KXFuzz::Check(FindFormatSeparator(wrapped + QStringLiteral(":0")) == wrapped.size(),
                  "the format starts after the wrapped name");

    const int n = int(text.size());
    const int carets[] = {0, n / 3, n / 2, n, -1};
    for (int s : carets) {
        for (int e : carets) {
            int start = -1;
            int end = -1;
            if (!FindReferenceAtCaret(text, s, e < s ? s : e, &start, &end))
                continue;
            KXFuzz::Check(start >= 0 && start + 2 <= end && end + 2 <= n, "the reference lies in the text");
            KXFuzz::Check(text.mid(start, 2) == QLatin1String("[#") && text.mid(end, 2) == QLatin1String("#]"),
                          "the reference runs from its opening to its closing mark");
        }
    }
    return 0;
}
