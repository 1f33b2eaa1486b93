/*
 * Turns a connection string and a query text into short OLE DB runs, and prepares connection
 * strings for display. A run opens the data source, then a session on it, then a command and its
 * rowset; these are locals of the function that needs them and are passed by reference to the
 * helpers. Query text goes through SubstituteSqlParameters before it is executed, and a failure
 * there stops the run. Result columns are matched with the rowset's bindings and reduced to small
 * field type numbers for the caller's callback. The masking functions share one scanner,
 * FindMaskedValue, which yields offsets into the untouched text, so replacements are made from
 * right to left.
 */
#include "model/database_access.h"

#include "platform/db/data_link_dialog.h"
#include "platform/win/message_box.h"
#include "toolkit/kx_exception.h"
#include "toolkit/message_box.h"
#include "toolkit/message_format.h"
#include "toolkit/resource_strings.h"

#include <algorithm>
#include <vector>

namespace KXDesign {

using namespace KXPlatform::Db;

namespace {

// The rowset properties a design-time query run asks for, each required and true.
const std::vector<RowsetProperty> kQueryRowsetProperties = {
    {0x89, true, true}, {0x8B, true, true}, {0x12, true, true}, {0x15, true, true}};

// Where the value of the first item whose key contains word starts and how
// long it is; a quoted value is taken up to its closing quote.
bool FindMaskedValue(const QString& text, const QString& upper, const QString& word, qsizetype* start,
                     qsizetype* length)
{
    // The search runs on the upper-case copy, which makes it case-insensitive, while the offsets
    // are applied to the text itself. The word may be just part of the key: in "User ID=sa;" USER
    // is found at 0, the equals sign at 7, and the value starts at 8 with length 2.
    const qsizetype at = upper.indexOf(word);
    if (at < 0)
        return false;
    const qsizetype eq = upper.indexOf(u'=', at + word.size());
    if (eq < 0)
        return false;
    const qsizetype from = eq + 1;
    qsizetype i = from;
    while (i < text.size() && text[i] == u' ')
        ++i;
    // The returned start stays right behind the equals sign, so leading spaces and the quotes
    // count as part of the value and are masked or restored with it.
    if (i < text.size() && (text[i] == u'"' || text[i] == u'\'')) {
        // A semicolon inside the quotes belongs to the value.
        const QChar quote = text[i++];
        while (i < text.size()) {
            if (text[i] == quote) {
                // A doubled quote stands for one quote character inside the value and does not end
                // it.
                if (i + 1 < text.size() && text[i + 1] == quote) {
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
            ++i;
        }
    }
    // The search resumes behind the closing quote. With an unclosed quote i is already at the end
    // of the text, no semicolon is found, and the value runs to the end.
    const qsizetype semicolon = text.indexOf(u';', i);
    const qsizetype end = semicolon < 0 ? text.size() : semicolon;
    *start = from;
    *length = end - from;
    // An empty value, as in "Pwd=;", also counts as found, with length 0; the callers test the
    // length so that no mask appears where there was no value.
    return true;
}

// A piece of a connection string as offset and length. It is valid only for the text it was found
// in, and behind a replaced place the offsets no longer fit.
struct MaskSpan {
    qsizetype start;
    qsizetype length;
};

// Runs of a batch's results until one is a rowset.
bool FindRowsetResult(CMultipleResults& results, CRowset& rowset)
{
    for (;;) {
        // DB_S_NORESULT marks the end of the batch but is a success code, so FAILED alone would
        // not stop the loop. A result without a rowset, such as a row count, leaves the rowset
        // closed and the loop goes on.
        const HRESULT hr = results.GetResult(&rowset);
        if (hr == DB_S_NORESULT || FAILED(hr))
            return false;
        if (rowset.IsOpen())
            return true;
    }
}

void ReportColumns(const CRowset& rowset, QueryColumnCallback callback, void* context)
{
    ColumnBinding* bindings = nullptr;
    ULONG count = 0;
    if (FAILED(rowset.GetColumnBindings(&bindings, &count)))
        return;
    const std::vector<ColumnInfo>& columns = rowset.Columns();
    for (ULONG i = 0; i < count; ++i) {
        // Bindings and column descriptions are separate lists, so they are paired by ordinal and
        // not by position. A binding without a description, or whose column has no name, is not
        // reported.
        const auto column = std::find_if(columns.begin(), columns.end(),
                                          [&](const ColumnInfo& c) { return ULONG(c.ordinal) == bindings[i].ordinal; });
        if (column == columns.end() || !column->hasName)
            continue;
        // The field type is taken from the type the column is bound as, while precision, scale and
        // declared type still come from the description. FieldTypeOfColumn needs that declared
        // type when a long value is bound as DBTYPE_IUNKNOWN.
        ColumnInfo bound = *column;
        bound.type = bindings[i].type;
        const int32_t fieldType = FieldTypeOfColumn(bound);
        if (fieldType != 0 && callback)
            callback(context, fieldType, DefaultColumnName(column->name, column->ordinal));
    }
    // The array came from GetColumnBindings and is released here, so the loop above must not
    // return early.
    FreeColumnBindings(bindings, count);
}

// The spans of the password values (of either key name) in the text.
std::vector<MaskSpan> PasswordSpans(const QString& text)
{
    std::vector<MaskSpan> spans;
    const QString upper = text.toUpper();
    qsizetype start = 0;
    qsizetype length = 0;
    for (const char16_t* word : {u"PASSWORD", u"PWD"}) {
        if (FindMaskedValue(text, upper, QString::fromUtf16(word), &start, &length) && length > 0)
            spans.push_back({start, length});
    }
    // Descending starts let the callers replace from the right, and they make the last element the
    // leftmost password. RestoreConnectionPassword relies on that when it takes back().
    std::sort(spans.begin(), spans.end(), [](const MaskSpan& a, const MaskSpan& b) { return a.start > b.start; });
    // Overlapping spans (a key named inside another's value) count once.
    std::vector<MaskSpan> kept;
    qsizetype limit = text.size() + 1;
    for (const MaskSpan& span : spans) {
        if (span.start + span.length <= limit) {
            kept.push_back(span);
            limit = span.start;
        }
    }
    return kept; // from the right
}

const QString kMask = QStringLiteral("******");

} // namespace

QString MaskConnectionPassword(const QString& connectionString)
{
    QString masked = connectionString;
    // With "Password=a;Pwd=b" the spans are 15 and 9, each of length 1. Replacing the one at 15
    // first leaves offset 9 correct, although the mask is longer than the value.
    for (const MaskSpan& span : PasswordSpans(connectionString))
        masked.replace(span.start, span.length, kMask);
    return masked;
}

QString RestoreConnectionPassword(const QString& edited, const QString& full)
{
    const std::vector<MaskSpan> fullSpans = PasswordSpans(full);
    if (fullSpans.empty())
        return edited;
    // The first password value of the full text is the one to restore.
    const MaskSpan original = fullSpans.back();
    QString restored = edited;
    // The spans are measured in edited but applied to restored. This works because they come from
    // the right, so the part of restored before the current span still equals edited.
    for (const MaskSpan& span : PasswordSpans(edited)) {
        // Only a value that is still exactly the mask is filled in again, so a newly typed
        // password stays. The text copied from full includes its quotes, if it had them.
        if (QStringView(edited).mid(span.start, span.length).trimmed() == kMask)
            restored.replace(span.start, span.length, full.mid(original.start, original.length));
    }
    return restored;
}

bool QueryMayChangeData(const QString& query)
{
    static const QStringList readers = {QStringLiteral("SELECT"), QStringLiteral("WITH"), QStringLiteral("VALUES"),
                                        QStringLiteral("TABLE"), QStringLiteral("SHOW"), QStringLiteral("EXPLAIN")};
    static const QStringList writers = {
        QStringLiteral("INSERT"), QStringLiteral("UPDATE"),   QStringLiteral("DELETE"),   QStringLiteral("MERGE"),
        QStringLiteral("UPSERT"), QStringLiteral("REPLACE"),  QStringLiteral("CREATE"),   QStringLiteral("DROP"),
        QStringLiteral("ALTER"),  QStringLiteral("TRUNCATE"), QStringLiteral("GRANT"),    QStringLiteral("REVOKE"),
        QStringLiteral("INTO"),   QStringLiteral("EXEC"),     QStringLiteral("EXECUTE"),  QStringLiteral("CALL"),
        QStringLiteral("COPY"),   QStringLiteral("LOCK"),     QStringLiteral("ATTACH"),   QStringLiteral("DETACH"),
        QStringLiteral("VACUUM"), QStringLiteral("REINDEX"),  QStringLiteral("ANALYZE"),  QStringLiteral("COMMENT"),
        QStringLiteral("SET"),    QStringLiteral("NEXTVAL"),  QStringLiteral("SETVAL"),   QStringLiteral("PRAGMA"),
        QStringLiteral("COMMIT"), QStringLiteral("ROLLBACK"), QStringLiteral("BEGIN"),    QStringLiteral("SAVEPOINT"),
        QStringLiteral("RELEASE"), QStringLiteral("REFRESH"), QStringLiteral("CLUSTER"),  QStringLiteral("NOTIFY")};
    // The words outside quotes and comments, statement by statement.
    bool statementStart = true;
    bool anyWord = false;
    const qsizetype n = query.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = query[i];
        // Quoted text and bracketed names are skipped, so a column named [Update] does not count
        // as a writer. A doubled quote inside a literal simply reads as two quoted runs next to
        // each other.
        if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            ++i;
            while (i < n && query[i] != close)
                ++i;
            // Steps over the closing character. If there is none, i ends up at n + 1, which the
            // loop condition i < n still handles.
            ++i;
            continue;
        }
        if (c == u'-' && i + 1 < n && query[i + 1] == u'-') {
            while (i < n && query[i] != u'\n')
                ++i;
            continue;
        }
        if (c == u'/' && i + 1 < n && query[i + 1] == u'*') {
            const qsizetype end = query.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? n : end + 2;
            continue;
        }
        // The next word is judged as the first of a statement again: in "SELECT a FROM t; DROP
        // TABLE t" DROP is not a reader, and the answer is true.
        if (c == u';') {
            statementStart = true;
            ++i;
            continue;
        }
        if (IsSqlIdentStart(c)) {
            qsizetype j = i;
            while (j < n && IsSqlIdentChar(query[j]))
                ++j;
            // Whole words are compared, so updated_at does not match UPDATE.
            const QString word = query.mid(i, j - i).toUpper();
            if (statementStart && !readers.contains(word))
                return true;
            // Catches statements that begin with a reader but write later on, such as "SELECT *
            // INTO b FROM a" or a WITH clause followed by DELETE.
            if (writers.contains(word))
                return true;
            statementStart = false;
            anyWord = true;
            i = j;
            continue;
        }
        // An opening parenthesis may precede a SELECT, so it leaves statementStart set. Another
        // symbol or a digit in this place, such as the brace of an ODBC call escape, is not a
        // known reading statement.
        if (statementStart && !c.isSpace() && c != u'(')
            return true;
        ++i;
    }
    // A text without a single word outside quotes and comments cannot be recognized as a plain
    // query, so it is treated as one that may change data.
    return !anyWord;
}

QString MaskConnectionString(const QString& connectionString)
{
    const QString upper = connectionString.toUpper();
    std::vector<MaskSpan> spans;
    qsizetype start = 0;
    qsizetype length = 0;
    // Beside the user and password items, their short ODBC names.
    for (const char16_t* word : {u"USER", u"PASSWORD", u"UID", u"PWD"}) {
        if (FindMaskedValue(connectionString, upper, QString::fromUtf16(word), &start, &length) && length > 0)
            spans.push_back({start, length});
    }
    // From the right, so that earlier places stay valid; an overlapped span is masked once.
    std::sort(spans.begin(), spans.end(), [](const MaskSpan& a, const MaskSpan& b) { return a.start > b.start; });
    QString masked = connectionString;
    qsizetype limit = masked.size();
    for (const MaskSpan& span : spans) {
        // Clips a span that reaches into one already masked. In Pwd="password=x" the inner value
        // at 14 is masked first; the outer one, from 4 to 16, is then cut to end at 14, so nothing
        // between them stays readable.
        const qsizetype end = std::min(span.start + span.length, limit);
        // Two words can find the same value, and the second span is then clipped to nothing and
        // would insert a second mask.
        if (end <= span.start)
            continue;
        masked.replace(span.start, end - span.start, QStringLiteral("******"));
        limit = span.start;
    }
    return masked;
}

bool OpenDataSourceMasked(CDataSource& dataSource, const QString& connectionString)
{
    if (SUCCEEDED(dataSource.InitializeFromString(connectionString)))
        return true;
    QString text;
    // Only the masked form goes into the message, so user name and password do not appear on the
    // screen. If the formatting fails, the bare resource text is shown instead.
    const KXReuse::FormatArg args[] = {MaskConnectionString(connectionString)};
    if (!KXReuse::FormatResText(KXReuse::GetResString(kMsgDbCannotConnect), args, &text))
        text = KXReuse::GetResString(kMsgDbCannotConnect);
    KXReuse::ShowMessageBox(text, KXPlatform::MB_ICONINFORMATION);
    return false;
}

bool PromptConnectionString(QString& connectionString)
{
    // The dialog writes into a local string, so a cancelled dialog leaves the caller's connection
    // string as it was.
    QString built;
    if (!RunDataLinkDialog(KXPlatform::GetActiveWindow(), &built))
        return false;
    connectionString = built;
    return true;
}

QString SubstituteSqlParameters(const QString& query, ParameterValueCallback callback, void* context, bool* failed)
{
    if (failed)
        *failed = false;
    auto isQuote = [](QChar c) { return c == u'\'' || c == u'"'; };
    // Nothing to do without a colon outside quotes.
    bool quoted = false;
    bool colon = false;
    for (QChar c : query) {
        if (isQuote(c))
            quoted = !quoted;
        else if (c == u':' && !quoted)
            colon = true;
    }
    // Without a colon the callback is not called at all, and the query is returned unchanged.
    if (!colon)
        return query;

    try {
        QString result;
        // s marks the start of the piece not yet handled: plain text outside a reference, the name
        // inside one. For "a=:id;" the text "a=" is copied at the colon, "id" goes to the callback
        // at the semicolon, and ";" is copied after the loop.
        qsizetype s = 0;
        bool inQuote = false;
        bool inParameter = false;
        const qsizetype n = query.size();
        for (qsizetype i = 0; i < n; ++i) {
            const QChar c = query[i];
            if (inParameter) {
                if (IsSqlIdentChar(c))
                    continue;
                // The callback's text is inserted as it is, without added quotes, and it is not
                // scanned again because the loop runs over query and not over result.
                result += callback(query.mid(s, i - s), context);
                // A colon that ends one name starts the next at once, so no plain text lies
                // between the two.
                if (c == u':') {
                    s = i + 1;
                    continue;
                }
                // The character that ended the name belongs to the plain text again. It goes on to
                // the tests below, since it may be a quote that has to switch inQuote.
                inParameter = false;
                s = i;
            }
            // A colon followed by a digit or a point, as in 12:30, or at the very end of the text,
            // is no reference and is copied as plain text.
            if (isQuote(c)) {
                inQuote = !inQuote;
            } else if (!inQuote && c == u':' && i + 1 < n && !IsDigitOrPoint(query[i + 1])) {
                result += query.mid(s, i - s);
                inParameter = true;
                s = i + 1;
            }
        }
        // A name that reaches the end of the text has no character behind it to close it in the
        // loop, so it is resolved here.
        if (inParameter)
            result += callback(query.mid(s), context);
        else
            result += query.mid(s);
        return result;
    } catch (const KXReuse::CKXException& error) {
        KXReuse::ShowMessageBox(error.GetMessage(), KXPlatform::MB_ICONERROR);
    } catch (...) {
    }
    // Both handlers arrive here, and the partly built result is dropped. The flag is the only way
    // for a caller to tell this from a query that needed no change, since the returned text is the
    // same.
    if (failed)
        *failed = true;
    return query;
}

namespace {
void ShowQueryFailure(const QString& text) { KXReuse::ShowErrorMessageRes(kMsgDbCannotOpenQuery, text); }
} // namespace

HRESULT OpenQueryCommand(CCommand& command, CSession& session, const QString& query, ParameterValueCallback callback,
                         void* context, bool showErrors, CRowset* rowset)
{
    bool failed = false;
    const QString text = SubstituteSqlParameters(query, callback, context, &failed);
    if (failed)
        return E_ABORT;
    const HRESULT hr = command.Execute(session, text, kQueryRowsetProperties, rowset);
    // The message shows the text after substitution, which is what the provider was given, not the
    // query with its references.
    if (FAILED(hr) && showErrors)
        ShowQueryFailure(text);
    return hr;
}

HRESULT OpenQueryCommandMultiple(CCommand& command, CSession& session, const QString& query,
                                 ParameterValueCallback callback, void* context, bool showErrors,
                                 CMultipleResults* results)
{
    bool failed = false;
    const QString text = SubstituteSqlParameters(query, callback, context, &failed);
    if (failed)
        return E_ABORT;
    // Differs from OpenQueryCommand in that it hands back the sequence of results, which
    // FindRowsetResult then walks, instead of a single rowset.
    const HRESULT hr = command.ExecuteMultiple(session, text, kQueryRowsetProperties, results);
    if (FAILED(hr) && showErrors)
        ShowQueryFailure(text);
    return hr;
}

bool TestConnectionAndQuery(const QString& connectionString, const QString& query, ParameterValueCallback callback,
                            void* context)
{
    if (connectionString.isEmpty() || query.isEmpty()) {
        KXReuse::ShowMessageBoxRes(kMsgDbNoConnectionOrQuery, KXPlatform::MB_ICONINFORMATION);
        return false;
    }
    CDataSource dataSource;
    if (!OpenDataSourceMasked(dataSource, connectionString))
        return false;
    CSession session;
    if (FAILED(session.Open(dataSource)))
        return false;
    // Asked only once the connection has worked, so nobody confirms a run that could not start. No
    // is the default button, and an answer other than Yes ends the test before the query is sent.
    if (QueryMayChangeData(query) &&
        KXReuse::ShowMessageBoxRes(kMsgDbQueryChangesData,
                                   KXPlatform::MB_YESNO | KXPlatform::MB_ICONQUESTION | KXPlatform::MB_DEFBUTTON2) !=
            KXPlatform::IDYES)
        return false;
    // Whatever the text does is undone where the driver can.
    const bool transaction = SUCCEEDED(session.StartTransaction());
    CCommand command;
    CRowset rowset;
    const HRESULT hr = OpenQueryCommand(command, session, query, callback, context, true, &rowset);
    // The order matters: the rowset is closed before the transaction is aborted, and the session
    // goes last. All of this happens before hr is judged, so a failed query is cleaned up the same
    // way.
    rowset.Close();
    if (transaction)
        session.Abort();
    session.Close();
    // No message is needed here, because OpenQueryCommand was called with showErrors set or the
    // substitution has reported its own error.
    if (FAILED(hr))
        return false;
    KXReuse::ShowMessageBoxRes(kMsgDbTestPassed, KXPlatform::MB_ICONINFORMATION);
    return true;
}

bool EnumQueryColumns(QueryColumnCallback columnCallback, void* columnContext, const QString& connectionString,
                      const QString& query, bool testOnly, ParameterValueCallback callback, void* context)
{
    if (connectionString.isEmpty() || query.isEmpty()) {
        KXReuse::ShowMessageBoxRes(kMsgDbNoConnectionOrQuery, KXPlatform::MB_ICONINFORMATION);
        return false;
    }
    CDataSource dataSource;
    if (!OpenDataSourceMasked(dataSource, connectionString))
        return false;
    CSession session;
    if (FAILED(session.Open(dataSource)))
        return false;
    CCommand command;
    CRowset rowset;
    if (FAILED(OpenQueryCommand(command, session, query, callback, context, true, &rowset)))
        return false;
    // A run can succeed without a rowset, for instance when the first statement of a batch returns
    // no rows. The text is then executed again as a batch and its results are searched; the
    // parameter callback is called anew for this second run.
    if (!rowset.IsOpen()) {
        rowset.Close();
        CMultipleResults results;
        if (FAILED(OpenQueryCommandMultiple(command, session, query, callback, context, true, &results)) ||
            !FindRowsetResult(results, rowset))
            return false;
    }
    // With testOnly the result only says whether the query yields a rowset, and the column
    // callback is not called.
    if (!testOnly)
        ReportColumns(rowset, columnCallback, columnContext);
    return true;
}

bool ProviderUsesHashDateLiteral(const QString& connectionString)
{
    CDataSource dataSource;
    if (!OpenDataSourceMasked(dataSource, connectionString))
        return false;
    CSession session;
    std::vector<ProviderTypeRow> rows;
    // A failed connection or type query also gives false, so the caller cannot tell it from a
    // provider that writes its dates differently.
    if (FAILED(session.Open(dataSource)) || FAILED(session.GetProviderTypes(&rows)))
        return false;
    // One date or timestamp type with this prefix is enough; other types do not count, whatever
    // their prefix.
    return std::any_of(rows.begin(), rows.end(), [](const ProviderTypeRow& row) {
        return (row.dataType == DBTYPE_DATE || row.dataType == DBTYPE_DBDATE || row.dataType == DBTYPE_DBTIMESTAMP) &&
               row.literalPrefix == u"#";
    });
}

// Ordinal 7 gives "Exp07", 42 gives "Exp42" and 100 gives "Exp100". Negative ordinals also take
// the second path and keep their sign.
QString DefaultColumnName(const QString& name, int ordinal)
{
    if (!name.isEmpty())
        return name;
    // Two digits below 100; the ordinal as it is from there on.
    if (ordinal >= 0 && ordinal < 100)
        return QStringLiteral("Exp") + QChar(u'0' + ordinal / 10) + QChar(u'0' + ordinal % 10);
    return QStringLiteral("Exp") + QString::number(ordinal);
}

int32_t FieldTypeOfColumn(const ColumnInfo& column)
{
    // 64-bit integers are grouped with the floating-point types under 3, and only integers of up
    // to 32 bits give 2.
    switch (column.type) {
    case DBTYPE_I2:
    case DBTYPE_I4:
    case DBTYPE_I1:
    case DBTYPE_UI1:
    case DBTYPE_UI2:
    case DBTYPE_UI4:
        return 2;
    case DBTYPE_R4:
    case DBTYPE_R8:
    case DBTYPE_I8:
    case DBTYPE_UI8:
    case DBTYPE_VARNUMERIC:
        return 3;
    case DBTYPE_CY:
        return 4;
    case DBTYPE_BOOL:
        return 5;
    case DBTYPE_DATE:
    case DBTYPE_DBDATE:
    case DBTYPE_DBTIME:
    case DBTYPE_DBTIMESTAMP:
        return 6;
    case DBTYPE_BSTR:
    case DBTYPE_STR:
    case DBTYPE_WSTR:
    case DBTYPE_BYREF | DBTYPE_STR:
    case DBTYPE_BYREF | DBTYPE_WSTR:
        return 1;
    case DBTYPE_BYTES:
    case DBTYPE_BYREF | DBTYPE_BYTES:
        return 7;
    case DBTYPE_DECIMAL:
    case DBTYPE_NUMERIC:
        // Whole numbers of up to nine digits, at most 999,999,999, fit a 32-bit integer, while ten
        // digits may not. So precision 9 with scale 0 gives 2, but precision 10, or 9 with scale
        // 2, gives 3.
        return column.scale == 0 && column.precision < 10 ? 2 : 3;
    // A column bound as an interface does not show what it holds, so the declared type decides
    // between binary and text.
    case DBTYPE_IUNKNOWN:
        if (column.declaredType == DBTYPE_BYTES)
            return 7;
        if (column.declaredType == DBTYPE_STR || column.declaredType == DBTYPE_WSTR)
            return 1;
        return 0;
    // Types not listed give 0, which makes ReportColumns leave the column out.
    default:
        return 0;
    }
}

} // namespace KXDesign
