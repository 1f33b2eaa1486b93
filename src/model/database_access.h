#pragma once
// The designer's own data access: opening a data source from a recordset's
// connection string, building one with the data link dialog, filling the
// parameters of a query, testing it and listing its result columns with a
// field type each. Nothing stays open between calls.
#include "platform/db/data_source.h"

#include "kx/com/types.h"

#include <QChar>
#include <QString>

namespace KXDesign {

// Messages.
inline constexpr UINT kMsgDbTestPassed = 26060;
inline constexpr UINT kMsgDbNoConnectionOrQuery = 26061;
inline constexpr UINT kMsgDbCannotConnect = 26062;
inline constexpr UINT kMsgDbCannotOpenQuery = 26063;
inline constexpr UINT kMsgDbNoSuchParameter = 26064;
inline constexpr UINT kMsgDbQueryChangesData = 26072;

// The text that replaces a parameter reference; throws CKXException (26064)
// for an unknown parameter.
using ParameterValueCallback = QString (*)(const QString& name, void* context);
// One reported column: field type 1 to 7 and its name.
using QueryColumnCallback = void (*)(void* context, int32_t fieldType, const QString& columnName);

// The connection string with the values of its user and password items
// replaced by six asterisks, the way a failed connection is shown.
QString MaskConnectionString(const QString& connectionString);
// The connection string with only its password values replaced by six
// asterisks, the way it is shown for editing.
QString MaskConnectionPassword(const QString& connectionString);
// An edited form of the masked text back to a full string: a password value
// still shown as the six asterisks takes the value of full again.
QString RestoreConnectionPassword(const QString& edited, const QString& full);
// Whether running the text may change data or the database (anything but a
// plain query): a test asks before it runs such a text.
bool QueryMayChangeData(const QString& query);
// Initializes the data source; on failure shows 26062 with the masked string.
bool OpenDataSourceMasked(KXPlatform::Db::CDataSource& dataSource, const QString& connectionString);
// The data link dialog on a fresh data source; on OK the string it built,
// with its password, replaces the given one.
bool PromptConnectionString(QString& connectionString);
// Every ":name" reference outside quotes replaced by the callback's text; on
// an exception of the callback its message is shown, failed (when given) is
// set and the text returned as it was.
QString SubstituteSqlParameters(const QString& query, ParameterValueCallback callback, void* context,
                                bool* failed = nullptr);
// The two runs below abandon a text whose parameters could not be filled
// (E_ABORT, the substitution showed why): the provider would take a reference
// it does not know for a placeholder of its own.
HRESULT OpenQueryCommand(KXPlatform::Db::CCommand& command, KXPlatform::Db::CSession& session, const QString& query,
                         ParameterValueCallback callback, void* context, bool showErrors,
                         KXPlatform::Db::CRowset* rowset);
HRESULT OpenQueryCommandMultiple(KXPlatform::Db::CCommand& command, KXPlatform::Db::CSession& session,
                                 const QString& query, ParameterValueCallback callback, void* context, bool showErrors,
                                 KXPlatform::Db::CMultipleResults* results);
// Runs the query once inside a transaction that is rolled back where the
// driver has transactions; a text that may change data runs only when the
// user agrees to the question 26072.
bool TestConnectionAndQuery(const QString& connectionString, const QString& query, ParameterValueCallback callback,
                            void* context);
bool EnumQueryColumns(QueryColumnCallback columnCallback, void* columnContext, const QString& connectionString,
                      const QString& query, bool testOnly, ParameterValueCallback callback, void* context);
// Whether the provider writes date literals between "#".
bool ProviderUsesHashDateLiteral(const QString& connectionString);
// The name, or "Exp" and the ordinal in two digits when it is empty.
QString DefaultColumnName(const QString& name, int ordinal);
// The field type (1 to 7) a column is reported with, 0 when it is not reported.
int32_t FieldTypeOfColumn(const KXPlatform::Db::ColumnInfo& column);

inline bool IsSqlIdentChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_' || u >= 256;
}
inline bool IsSqlIdentStart(QChar c) { return IsSqlIdentChar(c) && !(c >= u'0' && c <= u'9'); }
inline bool IsDigitOrPoint(QChar c) { return (c >= u'0' && c <= u'9') || c == u'.'; }

} // namespace KXDesign
