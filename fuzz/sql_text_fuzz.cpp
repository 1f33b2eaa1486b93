// Feeds arbitrary text to the SQL readers: the parameter substitution and the
// statement splitter. Names handed to the value callback are whole
// identifiers; putting each reference back as it was gives the text again; an
// unknown parameter leaves the text untouched and shows one message; every
// statement is trimmed, not blank, and splits into itself.
#include "dialogs/database_access.h"
#include "fuzz_support.h"
#include "platform/db/data_source.h"
#include "toolkit/kx_exception.h"

#include <cstddef>
#include <cstdint>

namespace {

struct Context {
    bool refuse = false;
    int calls = 0;
};

QString Reference(const QString& name, void* context)
{
    auto* c = static_cast<Context*>(context);
    ++c->calls;
    for (QChar ch : name)
        KXFuzz::Check(ch != u':' && ch != u'\'' && ch != u'"', "a parameter name holds no colon or quote");
    if (c->refuse && name.startsWith(u'x'))
        throw KXReuse::CKXException(KXDesign::kMsgDbNoSuchParameter, {name});
    return QLatin1Char(':') + name;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    KXFuzz::EnsureWidgetsApplication();
    KXFuzz::EnsureScriptedServices();
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));

    Context identity;
    bool failed = true;
    KXFuzz::Check(KXDesign::SubstituteSqlParameters(text, &Reference, &identity, &failed) == text,
                  "references put back give the text again");
    KXFuzz::Check(!failed, "known parameters never fail");

    Context refusing{true};
    const QString refused = KXDesign::SubstituteSqlParameters(text, &Reference, &refusing, &failed);
    if (failed)
        KXFuzz::Check(refused == text, "a failed substitution returns the text as it was");

    for (const QString& statement : KXPlatform::Db::SplitStatements(text)) {
        KXFuzz::Check(!statement.isEmpty() && statement == statement.trimmed(), "statements are trimmed, not blank");
        const std::vector<QString> again = KXPlatform::Db::SplitStatements(statement);
        KXFuzz::Check(again.size() == 1 && again.front() == statement, "a statement splits into itself");
    }
    return 0;
}
