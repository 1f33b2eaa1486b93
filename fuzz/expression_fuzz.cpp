// Feeds arbitrary texts to the viewers' readers of report texts: the
// expressions of summary boxes and memo references, and the parameter
// references of a recordset's query. Every text evaluates or fails cleanly;
// a failed evaluation gives no value; a query without a colon stays as it is.
#include "fuzz_support.h"
#include "kx/com/comptr.h"
#include "kx/engine/engine.h"
#include "viewer/expression.h"
#include "viewer/record_loader.h"

#include <cstddef>
#include <cstdint>

using namespace KXEngine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto lookup = [](const QString& name, QVariant* value) {
        if (name.compare(QStringLiteral("Quantity"), Qt::CaseInsensitive) == 0) {
            *value = 3;
            return true;
        }
        if (name == u"Name") {
            *value = QStringLiteral("pen");
            return true;
        }
        return false;
    };
    QVariant value;
    if (!CExpression::Evaluate(text, lookup, &value))
        KXFuzz::Check(!value.isValid(), "a failed expression gives no value");

    static ComPtr<IEngineReport> report = [] {
        ComPtr<IEngineReport> r;
        CreateEngineReport(r.GetAddressOf());
        ComPtr<IEngineCollection> parameters;
        r->GetCollection(u"Parameters", parameters.GetAddressOf());
        ComPtr<IEngineObject> p;
        parameters->Add(p.GetAddressOf());
        p->PutText(u"Name", u"City");
        p->PutText(u"Value", u"a'b");
        return r;
    }();
    QString sql, error;
    const bool substituted = CRecordLoader::SubstituteParameters(report.Get(), text, &sql, &error);
    if (!text.contains(u':'))
        KXFuzz::Check(substituted && sql == text, "a query without parameters stays as it is");
    if (!substituted)
        KXFuzz::Check(!error.isEmpty(), "a missing parameter is named");
    return 0;
}
