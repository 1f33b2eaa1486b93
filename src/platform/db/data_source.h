#pragma once
// The data access stand-in over Qt SQL: a data source initialized from a
// connection string, sessions on it, commands executed on a session, the
// rowsets they produce with their column information, multiple results and
// the provider types table.
//
// Connection string keys: Provider (SQLite, PostgreSQL or ODBC; required),
// Data Source (SQLite file, PostgreSQL host, ODBC connection text or DSN),
// Initial Catalog or Database, User ID, Password, Port, and for PostgreSQL and
// ODBC any further driver options under "Extended Properties".
#include "kx/com/hresult.h"
#include "kx/com/variant.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class QSqlQuery;

namespace KXPlatform::Db {

// Type codes of the column bindings.
using DBTYPE = uint16_t;
inline constexpr DBTYPE DBTYPE_EMPTY = 0;
inline constexpr DBTYPE DBTYPE_I2 = 2;
inline constexpr DBTYPE DBTYPE_I4 = 3;
inline constexpr DBTYPE DBTYPE_R4 = 4;
inline constexpr DBTYPE DBTYPE_R8 = 5;
inline constexpr DBTYPE DBTYPE_CY = 6;
inline constexpr DBTYPE DBTYPE_DATE = 7;
inline constexpr DBTYPE DBTYPE_BSTR = 8;
inline constexpr DBTYPE DBTYPE_BOOL = 11;
inline constexpr DBTYPE DBTYPE_VARIANT = 12;
inline constexpr DBTYPE DBTYPE_IUNKNOWN = 13;
inline constexpr DBTYPE DBTYPE_DECIMAL = 14;
inline constexpr DBTYPE DBTYPE_I1 = 16;
inline constexpr DBTYPE DBTYPE_UI1 = 17;
inline constexpr DBTYPE DBTYPE_UI2 = 18;
inline constexpr DBTYPE DBTYPE_UI4 = 19;
inline constexpr DBTYPE DBTYPE_I8 = 20;
inline constexpr DBTYPE DBTYPE_UI8 = 21;
inline constexpr DBTYPE DBTYPE_GUID = 72;
inline constexpr DBTYPE DBTYPE_BYTES = 128;
inline constexpr DBTYPE DBTYPE_STR = 129;
inline constexpr DBTYPE DBTYPE_WSTR = 130;
inline constexpr DBTYPE DBTYPE_NUMERIC = 131;
inline constexpr DBTYPE DBTYPE_DBDATE = 133;
inline constexpr DBTYPE DBTYPE_DBTIME = 134;
inline constexpr DBTYPE DBTYPE_DBTIMESTAMP = 135;
inline constexpr DBTYPE DBTYPE_VARNUMERIC = 139;
inline constexpr DBTYPE DBTYPE_BYREF = 0x4000;

// Result codes of the data access layer.
inline constexpr HRESULT DB_S_NORESULT = MakeHResult(0x00040ec9u);
inline constexpr HRESULT DB_E_NOTABLE = MakeHResult(0x80040e37u);
inline constexpr HRESULT DB_E_ERRORSINCOMMAND = MakeHResult(0x80040e14u);
inline constexpr HRESULT DB_E_NOCOMMAND = MakeHResult(0x80040e0cu);
inline constexpr HRESULT DB_E_NOTINITIALIZED = MakeHResult(0x80040e4au);
inline constexpr HRESULT DB_SEC_E_AUTH_FAILED = MakeHResult(0x80040e4du);

// A rowset property asked of a command (an id of the rowset property set).
// The stand-in's rowsets are read-only and forward-only; the properties are
// accepted and not acted on.
struct RowsetProperty {
    uint32_t id = 0;
    bool required = true;
    bool value = true;
};

// The providers.
enum class Provider { None, SQLite, PostgreSQL, ODBC };

// One column of a rowset.
struct ColumnInfo {
    int ordinal = 0;         // from 1
    bool hasName = true;     // false: the provider gave no name at all
    QString name;
    DBTYPE type = DBTYPE_EMPTY; // the type the column is bound with
    DBTYPE declaredType = DBTYPE_EMPTY; // for long columns bound as a stream
    int precision = 0;
    int scale = 0;
    QString declaredTypeName; // as the provider names it
};

// One row of the provider types table.
struct ProviderTypeRow {
    QString typeName;
    DBTYPE dataType = DBTYPE_EMPTY;
    QString literalPrefix;
    QString literalSuffix;
};

// One entry of a binding array handed out by a rowset (task memory).
struct ColumnBinding {
    ULONG ordinal;
    DBTYPE type;
    VARIANT value; // cleared by FreeColumnBindings
};

class CDataSource {
public:
    CDataSource();
    ~CDataSource();
    CDataSource(const CDataSource&) = delete;
    CDataSource& operator=(const CDataSource&) = delete;

    // Initializes from a connection string without prompting. Fails with
    // E_INVALIDARG on a malformed string or unknown provider, E_FAIL when the
    // database does not open; ErrorText says why.
    HRESULT InitializeFromString(const QString& connectionString);
    // The connection string in force, with or without its password.
    QString GetInitializationString(bool includePassword) const;
    void Uninitialize();
    bool IsInitialized() const { return m_initialized; }
    Provider GetProvider() const { return m_provider; }
    QString ErrorText() const { return m_error; }

    // The Qt connection name (empty before initialization).
    QString ConnectionName() const { return m_connectionName; }

private:
    QString m_connectionName;
    QString m_connectionString;
    QString m_error;
    Provider m_provider = Provider::None;
    bool m_initialized = false;
};

class CRowset;
class CMultipleResults;

class CSession {
public:
    CSession() = default;
    ~CSession() { Close(); }
    CSession(const CSession&) = delete;
    CSession& operator=(const CSession&) = delete;

    HRESULT Open(CDataSource& dataSource);
    void Close() { m_dataSource = nullptr; }
    bool IsOpen() const { return m_dataSource != nullptr; }
    CDataSource* DataSource() const { return m_dataSource; }

    // Local transactions, where the driver has them: E_NOTIMPL without.
    bool SupportsTransactions() const;
    HRESULT StartTransaction();
    // Rolls the transaction back.
    HRESULT Abort();

    // The provider types schema rowset (no restrictions).
    HRESULT GetProviderTypes(std::vector<ProviderTypeRow>* rows) const;

private:
    CDataSource* m_dataSource = nullptr;
};

// A rowset: the columns of one result (its rows are not read by the designer).
class CRowset {
public:
    CRowset();
    ~CRowset();
    CRowset(const CRowset&) = delete;
    CRowset& operator=(const CRowset&) = delete;

    bool IsOpen() const { return m_open; }
    void Close();
    const std::vector<ColumnInfo>& Columns() const { return m_columns; }
    // A binding array for the columns (task memory, freed by FreeColumnBindings).
    HRESULT GetColumnBindings(ColumnBinding** bindings, ULONG* count) const;

    // Opens on an executed query of the provider (the command's part).
    void Take(std::unique_ptr<QSqlQuery> query, Provider provider);

    // The data rows, for tests and viewers: moves to the next row.
    bool MoveNext();
    // The value of column ordinal (from 1) of the current row.
    QVariant Value(int ordinal) const;

private:
    std::unique_ptr<QSqlQuery> m_query;
    std::vector<ColumnInfo> m_columns;
    bool m_open = false;
};

// Releases a binding array: clears each entry's value and frees the array.
void FreeColumnBindings(ColumnBinding* bindings, ULONG count);

// The results of a statement batch, one statement after the other.
class CMultipleResults {
public:
    CMultipleResults();
    ~CMultipleResults();
    CMultipleResults(const CMultipleResults&) = delete;
    CMultipleResults& operator=(const CMultipleResults&) = delete;

    bool IsOpen() const { return m_session != nullptr; }
    void Close();
    // Runs the next statement: S_OK with the rowset open when it produced
    // rows, S_OK with the rowset closed and the row count for any other
    // statement, DB_S_NORESULT when none is left, a failure when it failed.
    HRESULT GetResult(CRowset* rowset, long long* rowsAffected = nullptr);
    QString ErrorText() const { return m_error; }

private:
    friend class CCommand;
    CSession* m_session = nullptr;
    std::vector<QString> m_statements;
    size_t m_next = 0;
    QString m_error;
};

class CCommand {
public:
    // Executes the text: with a single result, only its first statement runs
    // and the rowset is opened when it produced rows.
    HRESULT Execute(CSession& session, const QString& text, const std::vector<RowsetProperty>& properties,
                    CRowset* rowset, long long* rowsAffected = nullptr);
    // Prepares the batch for stepping through its results.
    HRESULT ExecuteMultiple(CSession& session, const QString& text, const std::vector<RowsetProperty>& properties,
                            CMultipleResults* results);
    QString ErrorText() const { return m_error; }

private:
    QString m_error;
};

// The statements of a batch: split at ";" outside quotes, identifiers in
// quotes or brackets and comments; blank statements are dropped.
std::vector<QString> SplitStatements(const QString& text);
// An ODBC attribute value as the driver manager reads it: in braces (a
// closing brace doubled) when it holds a separator, a brace or outer blanks.
QString OdbcAttributeValue(const QString& value);
// The provider named by a connection string's Provider value.
Provider ProviderFromName(const QString& name);

} // namespace KXPlatform::Db
