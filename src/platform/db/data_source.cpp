/*
 * Opens databases through Qt's SQL drivers and offers them as data source, session, command and
 * rowset. CDataSource turns a connection string into a named Qt connection; a session points to
 * the data source, and commands look the connection up by that name for each statement. Rows go
 * into a CRowset, which owns the query and describes each column with a DBTYPE chosen per
 * provider. The data source must outlive its sessions, and a session must outlive the
 * CMultipleResults that uses it, because both are held as plain pointers.
 */
#include "platform/db/data_source.h"

#include "platform/db/connection_string.h"

#include "kx/com/task_memory.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QVariant>

#include <dlfcn.h>

#include <atomic>
#include <initializer_list>

namespace KXPlatform::Db {

namespace {

// The value of the last present key of a family of synonyms.
QString ValueOf(const CConnectionString& items, std::initializer_list<const char16_t*> keys)
{
    // Walks the items in text order, so the last one wins whichever synonym it uses:
    // Server=a;Host=b gives b. The order of the keys in the list does not matter.
    QString value;
    for (const ConnectionItem& item : items.Items())
        for (const char16_t* key : keys)
            if (item.key.compare(QStringView(key), Qt::CaseInsensitive) == 0)
                value = item.value;
    return value;
}

// GetInitializationString relies on this test to leave the password out, so it has to know the
// same spellings that InitializeFromString reads.
bool IsPasswordKey(const QString& key)
{
    return key.compare(u"Password", Qt::CaseInsensitive) == 0 || key.compare(u"PWD", Qt::CaseInsensitive) == 0;
}

// Provider::None gives an empty name; InitializeFromString refuses that provider before it asks.
QString DriverOf(Provider provider)
{
    switch (provider) {
    case Provider::SQLite: return QStringLiteral("QSQLITE");
    case Provider::PostgreSQL: return QStringLiteral("QPSQL");
    case Provider::ODBC: return QStringLiteral("QODBC");
    default: return {};
    }
}

// ---- column types

// The declared type of a SQLite result column, through the SQLite library
// the Qt driver runs on.
QString SqliteDeclaredType(const QSqlQuery& query, int column)
{
    using DeclType = const char* (*)(void*, int);
    // Runs once and keeps the function for the life of the process; the library stays open because
    // the pointer refers into it. RTLD_NOLOAD asks first for a copy that is already in the
    // process, and a fresh load is the second choice.
    static DeclType declType = [] {
        void* library = dlopen("libsqlite3.so.0", RTLD_NOW | RTLD_NOLOAD);
        if (library == nullptr)
            library = dlopen("libsqlite3.so.0", RTLD_NOW);
        return library ? reinterpret_cast<DeclType>(dlsym(library, "sqlite3_column_decltype")) : nullptr;
    }();
    const QVariant handle = query.result() ? query.result()->handle() : QVariant();
    // The type name check guards the cast below, which would read a handle of another kind as a
    // statement pointer. An empty result makes BindSqliteColumn fall back on the type that Qt
    // reports.
    if (declType == nullptr || !handle.isValid() || qstrcmp(handle.typeName(), "sqlite3_stmt*") != 0)
        return {};
    void* statement = *static_cast<void* const*>(handle.constData());
    if (statement == nullptr)
        return {};
    // SQLite knows a declared type for plain table columns; for an expression such as count(*) it
    // returns null.
    const char* text = declType(statement, column);
    return text ? QString::fromUtf8(text) : QString();
}

// "NUMERIC(9, 2)" gives 9 and 2; no figures leave the defaults.
void ReadPrecisionScale(const QString& declared, int* precision, int* scale)
{
    // Without both brackets, or with a first part that is not a number, the caller's values stay.
    // NUMERIC(9) gives precision 9 and scale 0.
    const qsizetype open = declared.indexOf(u'(');
    const qsizetype close = declared.indexOf(u')', open + 1);
    if (open < 0 || close < 0)
        return;
    const QStringList parts = declared.mid(open + 1, close - open - 1).split(u',');
    bool ok = false;
    const int p = parts.value(0).trimmed().toInt(&ok);
    if (!ok)
        return;
    *precision = p;
    *scale = parts.size() > 1 ? parts[1].trimmed().toInt() : 0;
}

// The binding of a SQLite column from its declared type (SQLite's affinity
// rules, with the usual type names read more closely).
void BindSqliteColumn(ColumnInfo& column, const QString& declared, QMetaType fallback)
{
    const QString upper = declared.toUpper();
    // The name is compared without its size: VARCHAR(20) gives VARCHAR. With no bracket indexOf
    // returns -1, and left then returns the whole text.
    const QString base = upper.left(upper.indexOf(u'(')).trimmed();
    if (declared.isEmpty()) {
        switch (fallback.id()) {
        case QMetaType::Int:
        case QMetaType::LongLong: column.type = DBTYPE_I4; break;
        case QMetaType::Double: column.type = DBTYPE_R8; break;
        case QMetaType::QByteArray: column.type = DBTYPE_BYTES; break;
        case QMetaType::Bool: column.type = DBTYPE_BOOL; break;
        default: column.type = DBTYPE_WSTR; break;
        }
        return;
    }
    // Exact names come before the substring tests, since BIGINT, SMALLINT and TINYINT also contain
    // INT and would end as DBTYPE_I4.
    if (base == u"BIGINT" || base == u"INT8" || base == u"UNSIGNED BIG INT")
        column.type = DBTYPE_I8;
    else if (base == u"SMALLINT" || base == u"INT2")
        column.type = DBTYPE_I2;
    else if (base == u"TINYINT")
        column.type = DBTYPE_UI1;
    else if (base == u"BOOLEAN" || base == u"BOOL" || base == u"BIT")
        column.type = DBTYPE_BOOL;
    else if (base == u"DATE")
        column.type = DBTYPE_DBDATE;
    else if (base == u"TIME")
        column.type = DBTYPE_DBTIME;
    else if (base == u"DATETIME" || base == u"TIMESTAMP")
        column.type = DBTYPE_DBTIMESTAMP;
    else if (base == u"MONEY" || base == u"CURRENCY" || base == u"SMALLMONEY")
        column.type = DBTYPE_CY;
    else if (base == u"NUMERIC" || base == u"DECIMAL") {
        column.type = base == u"NUMERIC" ? DBTYPE_NUMERIC : DBTYPE_DECIMAL;
        // These figures hold for a bare NUMERIC or DECIMAL.
        column.precision = 18;
        column.scale = 0;
        ReadPrecisionScale(upper, &column.precision, &column.scale);
    } else if (base == u"MEMO" || base == u"LONGTEXT" || base == u"CLOB" || base == u"NTEXT" ||
               base == u"LONGVARCHAR") {
        // Long columns are bound as an object, and declaredType tells whether the content is text
        // or bytes. This must come before the substring tests, which would bind CLOB and LONGTEXT
        // as plain text.
        column.type = DBTYPE_IUNKNOWN;
        column.declaredType = DBTYPE_WSTR;
    } else if (base == u"IMAGE" || base == u"LONGBLOB" || base == u"LONGVARBINARY") {
        column.type = DBTYPE_IUNKNOWN;
        column.declaredType = DBTYPE_BYTES;
    } else if (upper.contains(u"INT"))
        column.type = DBTYPE_I4;
    else if (upper.contains(u"CHAR") || upper.contains(u"CLOB") || upper.contains(u"TEXT"))
        column.type = DBTYPE_WSTR;
    else if (upper.contains(u"BLOB") || upper.contains(u"BINARY"))
        column.type = DBTYPE_BYTES;
    else if (upper.contains(u"REAL") || upper.contains(u"FLOA") || upper.contains(u"DOUB"))
        column.type = DBTYPE_R8;
    else
        column.type = DBTYPE_WSTR;
}

// PostgreSQL type ids.
void BindPostgresColumn(ColumnInfo& column, const QSqlField& field)
{
    // An id without a case is bound as text, so an unusual type can still be read.
    switch (field.typeID()) {
    case 16: column.type = DBTYPE_BOOL; break;
    case 17: column.type = DBTYPE_BYTES; break;
    case 20: column.type = DBTYPE_I8; break;
    case 21: column.type = DBTYPE_I2; break;
    case 23:
    case 26: column.type = DBTYPE_I4; break;
    case 700: column.type = DBTYPE_R4; break;
    case 701: column.type = DBTYPE_R8; break;
    case 790: column.type = DBTYPE_CY; break;
    case 1082: column.type = DBTYPE_DBDATE; break;
    case 1083:
    case 1266: column.type = DBTYPE_DBTIME; break;
    case 1114:
    case 1184: column.type = DBTYPE_DBTIMESTAMP; break;
    case 1700:
        column.type = DBTYPE_NUMERIC;
        // The driver gives the precision as the length and the scale as the precision.
        column.precision = field.length() > 0 ? int(field.length()) : 38;
        // Without a length both figures become 38. max keeps the scale from going negative, since
        // Qt uses -1 for an unknown precision.
        column.scale = field.length() > 0 ? std::max(0, int(field.precision())) : 38;
        break;
    case 25:
        column.type = DBTYPE_IUNKNOWN;
        column.declaredType = DBTYPE_WSTR;
        break;
    case 2950: column.type = DBTYPE_GUID; break;
    default: column.type = DBTYPE_WSTR; break;
    }
}

// Serves ODBC columns, where the type that Qt reports decides alone. Types without a case are
// bound as text.
void BindGenericColumn(ColumnInfo& column, const QSqlField& field)
{
    switch (field.metaType().id()) {
    case QMetaType::Bool: column.type = DBTYPE_BOOL; break;
    case QMetaType::Short: column.type = DBTYPE_I2; break;
    case QMetaType::UShort: column.type = DBTYPE_UI2; break;
    case QMetaType::Int: column.type = DBTYPE_I4; break;
    case QMetaType::UInt: column.type = DBTYPE_UI4; break;
    case QMetaType::LongLong: column.type = DBTYPE_I8; break;
    case QMetaType::ULongLong: column.type = DBTYPE_UI8; break;
    case QMetaType::Float: column.type = DBTYPE_R4; break;
    case QMetaType::Double: column.type = DBTYPE_R8; break;
    case QMetaType::QDate: column.type = DBTYPE_DBDATE; break;
    case QMetaType::QTime: column.type = DBTYPE_DBTIME; break;
    case QMetaType::QDateTime: column.type = DBTYPE_DBTIMESTAMP; break;
    case QMetaType::QByteArray: column.type = DBTYPE_BYTES; break;
    default: column.type = DBTYPE_WSTR; break;
    }
}

// ---- the provider types table

const ProviderTypeRow kSqliteTypes[] = {
    {QStringLiteral("INTEGER"), DBTYPE_I8, {}, {}},
    {QStringLiteral("REAL"), DBTYPE_R8, {}, {}},
    {QStringLiteral("NUMERIC"), DBTYPE_NUMERIC, {}, {}},
    {QStringLiteral("TEXT"), DBTYPE_WSTR, QStringLiteral("'"), QStringLiteral("'")},
    {QStringLiteral("BLOB"), DBTYPE_BYTES, QStringLiteral("X'"), QStringLiteral("'")},
    {QStringLiteral("DATE"), DBTYPE_DBDATE, QStringLiteral("'"), QStringLiteral("'")},
    {QStringLiteral("TIME"), DBTYPE_DBTIME, QStringLiteral("'"), QStringLiteral("'")},
    {QStringLiteral("DATETIME"), DBTYPE_DBTIMESTAMP, QStringLiteral("'"), QStringLiteral("'")},
};

// Asks an ODBC driver for its types (SQLGetTypeInfo) through the driver manager
// the Qt driver runs on.
bool OdbcProviderTypes(const QSqlDatabase& db, std::vector<ProviderTypeRow>* rows)
{
    using AllocHandle = int16_t (*)(int16_t, void*, void**);
    using FreeHandle = int16_t (*)(int16_t, void*);
    using GetTypeInfo = int16_t (*)(void*, int16_t);
    using Fetch = int16_t (*)(void*);
    using GetData = int16_t (*)(void*, uint16_t, int16_t, void*, long, long*);
    // dlopen counts its users, so each path from here on has to close the library once.
    void* library = dlopen("libodbc.so.2", RTLD_NOW);
    if (library == nullptr)
        return false;
    auto alloc = reinterpret_cast<AllocHandle>(dlsym(library, "SQLAllocHandle"));
    auto release = reinterpret_cast<FreeHandle>(dlsym(library, "SQLFreeHandle"));
    auto typeInfo = reinterpret_cast<GetTypeInfo>(dlsym(library, "SQLGetTypeInfoW"));
    auto fetch = reinterpret_cast<Fetch>(dlsym(library, "SQLFetch"));
    auto getData = reinterpret_cast<GetData>(dlsym(library, "SQLGetData"));
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    // All functions must be found before the first is called, as a missing one is a null pointer.
    if (!alloc || !release || !typeInfo || !fetch || !getData || !handle.isValid()) {
        dlclose(library);
        return false;
    }
    // The variant holds the connection handle by value, so its data is the address of the handle.
    void* connection = *static_cast<void* const*>(handle.constData());
    void* statement = nullptr;
    constexpr int16_t kHandleStatement = 3;
    bool ok = false;
    // ODBC reports errors as negative codes. The order of the tests keeps typeInfo from running
    // when no statement could be allocated.
    if (connection && alloc(kHandleStatement, connection, &statement) >= 0 && typeInfo(statement, 0) >= 0) {
        ok = true;
        // SQL_SUCCESS or SQL_SUCCESS_WITH_INFO; SQL_NO_DATA (100) ends the rows.
        auto fetched = [&] {
            const int16_t result = fetch(statement);
            return result == 0 || result == 1;
        };
        // The limit of 1000 rows ends the loop even if a driver keeps delivering rows.
        while (rows->size() < 1000 && fetched()) {
            char name[256] = {};
            char prefix[64] = {};
            int16_t sqlType = 0;
            long length = 0;
            constexpr int16_t kChar = 1, kShort = 5;
            // Columns are read in ascending order, which ODBC drivers may demand. The buffers
            // start as zeros and are passed one byte short, so the text stays null-terminated.
            getData(statement, 1, kChar, name, sizeof name - 1, &length);
            getData(statement, 2, kShort, &sqlType, sizeof sqlType, &length);
            // A negative length marks a null prefix, and the prefix then becomes empty text.
            if (getData(statement, 4, kChar, prefix, sizeof prefix - 1, &length) < 0 || length < 0)
                prefix[0] = 0;
            DBTYPE type = DBTYPE_EMPTY;
            // Two codes lead to each date or time type; the other types stay DBTYPE_EMPTY.
            switch (sqlType) {
            case 9:
            case 91: type = DBTYPE_DBDATE; break;
            case 10:
            case 92: type = DBTYPE_DBTIME; break;
            case 11:
            case 93: type = DBTYPE_DBTIMESTAMP; break;
            default: break;
            }
            rows->push_back({QString::fromUtf8(name), type, QString::fromUtf8(prefix), {}});
        }
    }
    // The statement is freed before the library is closed, because release points into it.
    if (statement)
        release(kHandleStatement, statement);
    dlclose(library);
    return ok;
}

// Numbers the Qt connection names. It is atomic so that data sources opened on different threads
// at once get different names; addDatabase with a name in use would replace that connection.
std::atomic<int> g_connectionCounter{0};

} // namespace

QString OdbcAttributeValue(const QString& value)
{
    // A value with a separator, a brace or outer blanks goes into braces, with closing braces
    // doubled: a;b}c becomes {a;b}}c}.
    const bool plain = !value.contains(u';') && !value.contains(u'=') && !value.contains(u'{') &&
                       !value.contains(u'}') && value.trimmed() == value;
    if (plain)
        return value;
    QString escaped = value;
    escaped.replace(u'}', QStringLiteral("}}"));
    return u'{' + escaped + u'}';
}

Provider ProviderFromName(const QString& name)
{
    // "SQLite" or "SQLite.1": a version may follow the name.
    const QString base = name.trimmed().section(u'.', 0, 0);
    if (base.compare(u"SQLite", Qt::CaseInsensitive) == 0)
        return Provider::SQLite;
    if (base.compare(u"PostgreSQL", Qt::CaseInsensitive) == 0)
        return Provider::PostgreSQL;
    // MSDASQL is the OLE DB provider name for ODBC, so both names lead to the same driver.
    if (base.compare(u"ODBC", Qt::CaseInsensitive) == 0 || base.compare(u"MSDASQL", Qt::CaseInsensitive) == 0)
        return Provider::ODBC;
    return Provider::None;
}

// ---- data source

CDataSource::CDataSource() = default;
// Removes the Qt connection, so sessions and rowsets on this source must be done with it by now.
CDataSource::~CDataSource() { Uninitialize(); }

// Checks the string, the provider and the driver before it adds a Qt connection. The members that
// describe the connection are set at the end, so after a failure the source is uninitialized and
// m_error tells why.
HRESULT CDataSource::InitializeFromString(const QString& connectionString)
{
    // The old connection goes first, even if the new string then proves malformed.
    Uninitialize();
    m_error.clear();
    CConnectionString items;
    QString why;
    if (!items.Parse(connectionString, &why)) {
        m_error = QStringLiteral("The connection string is malformed: %1.").arg(why);
        return E_INVALIDARG;
    }
    const Provider provider = ProviderFromName(items.Value(QStringLiteral("Provider")));
    if (provider == Provider::None) {
        m_error = QStringLiteral("No known provider is named (SQLite, PostgreSQL or ODBC).");
        return E_INVALIDARG;
    }
    const QString driver = DriverOf(provider);
    if (!QSqlDatabase::isDriverAvailable(driver)) {
        m_error = QStringLiteral("The driver %1 is not installed.").arg(driver);
        return E_FAIL;
    }
    const QString source = ValueOf(items, {u"Data Source", u"Server", u"Host", u"DSN"});
    const QString catalog = ValueOf(items, {u"Initial Catalog", u"Database"});
    const QString user = ValueOf(items, {u"User ID", u"UID", u"User", u"User Name"});
    const QString password = ValueOf(items, {u"Password", u"PWD"});
    const QString port = ValueOf(items, {u"Port"});
    const QString extended = ValueOf(items, {u"Extended Properties"});
    if (provider == Provider::SQLite) {
        // A missing file is no database: the driver would create an empty one.
        if (source.isEmpty() || (source != u":memory:" && !QFileInfo(source).isFile())) {
            m_error = QStringLiteral("The database file \"%1\" does not exist.").arg(source);
            return E_FAIL;
        }
    }

    const QString name = QStringLiteral("kxdb-%1").arg(++g_connectionCounter);
    bool opened = false;
    {
        // The block ends the local QSqlDatabase before removeDatabase below, since Qt wants no
        // copies left when a connection is removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(driver, name);
        switch (provider) {
        // SQLite needs just the file name; user, password and port play no part.
        case Provider::SQLite:
            db.setDatabaseName(source);
            break;
        case Provider::PostgreSQL:
            db.setHostName(source);
            db.setDatabaseName(catalog);
            if (!port.isEmpty())
                db.setPort(port.toInt());
            break;
        default:
            db.setDatabaseName(source);
            break;
        }
        if (provider == Provider::ODBC) {
            // The driver appends these as "UID=...;PWD=...": braces keep a
            // value's separators from starting items of their own.
            db.setUserName(OdbcAttributeValue(user));
            db.setPassword(OdbcAttributeValue(password));
            if (!extended.isEmpty())
                db.setConnectOptions(extended);
        } else if (provider == Provider::PostgreSQL) {
            db.setUserName(user);
            db.setPassword(password);
            if (!extended.isEmpty())
                db.setConnectOptions(extended);
        }
        opened = db.open();
        if (!opened) {
            // A driver may quote its connection text back: the password never shows.
            m_error = db.lastError().text();
            if (!password.isEmpty())
                m_error.replace(password, QStringLiteral("******"));
        }
    }
    if (!opened) {
        QSqlDatabase::removeDatabase(name);
        return E_FAIL;
    }
    // Uninitialize takes a non-empty name as the sign of a live connection, so the name is stored
    // after the open has succeeded.
    m_connectionName = name;
    // Keeps all items, the password too; GetInitializationString filters on the way out.
    m_connectionString = items.ToString();
    m_provider = provider;
    m_initialized = true;
    return S_OK;
}

// Parses the stored text again and works on that copy, so the source keeps its password. A source
// without a connection gives an empty string.
QString CDataSource::GetInitializationString(bool includePassword) const
{
    CConnectionString items;
    items.Parse(m_connectionString);
    if (!includePassword) {
        // The keys are copied first because Remove changes the list that the loop walks.
        std::vector<QString> keys;
        for (const ConnectionItem& item : items.Items())
            if (IsPasswordKey(item.key))
                keys.push_back(item.key);
        for (const QString& key : keys)
            items.Remove(key);
    }
    return items.ToString();
}

void CDataSource::Uninitialize()
{
    // With no connection there is nothing to do, so the call may be repeated and the destructor
    // may follow it.
    if (m_connectionName.isEmpty())
        return;
    {
        // Passing false keeps database() from opening the connection just to close it. The local
        // copy ends with the block, before the removal.
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
    m_connectionName.clear();
    m_connectionString.clear();
    m_provider = Provider::None;
    m_initialized = false;
}

// ---- session

HRESULT CSession::Open(CDataSource& dataSource)
{
    // The session stores a pointer and not a copy, so dataSource has to stay alive while the
    // session is in use.
    if (!dataSource.IsInitialized())
        return DB_E_NOTINITIALIZED;
    m_dataSource = &dataSource;
    return S_OK;
}

bool CSession::SupportsTransactions() const
{
    if (m_dataSource == nullptr)
        return false;
    // The driver is asked on each call, so a connection that has been closed since then reports no
    // support.
    const QSqlDatabase db = QSqlDatabase::database(m_dataSource->ConnectionName(), false);
    return db.isOpen() && db.driver() && db.driver()->hasFeature(QSqlDriver::Transactions);
}

HRESULT CSession::StartTransaction()
{
    // Also covers a session without a data source, so m_dataSource is not null past this test.
    if (!SupportsTransactions())
        return E_NOTIMPL;
    QSqlDatabase db = QSqlDatabase::database(m_dataSource->ConnectionName(), false);
    return db.transaction() ? S_OK : E_FAIL;
}

HRESULT CSession::Abort()
{
    if (!SupportsTransactions())
        return E_NOTIMPL;
    QSqlDatabase db = QSqlDatabase::database(m_dataSource->ConnectionName(), false);
    return db.rollback() ? S_OK : E_FAIL;
}

HRESULT CSession::GetProviderTypes(std::vector<ProviderTypeRow>* rows) const
{
    if (rows == nullptr)
        return E_POINTER;
    // Emptied before the other checks, so a failed call does not leave old rows behind.
    rows->clear();
    if (m_dataSource == nullptr)
        return E_UNEXPECTED;
    switch (m_dataSource->GetProvider()) {
    case Provider::SQLite:
        rows->assign(std::begin(kSqliteTypes), std::end(kSqliteTypes));
        return S_OK;
    case Provider::PostgreSQL: {
        QSqlQuery query(QSqlDatabase::database(m_dataSource->ConnectionName(), false));
        // Every base type; the date and time types take quoted literals.
        if (!query.exec(QStringLiteral("SELECT typname, oid FROM pg_type WHERE typtype = 'b' ORDER BY oid")))
            return E_FAIL;
        while (query.next()) {
            const int oid = query.value(1).toInt();
            DBTYPE type = DBTYPE_EMPTY;
            if (oid == 1082)
                type = DBTYPE_DBDATE;
            else if (oid == 1083 || oid == 1266)
                type = DBTYPE_DBTIME;
            else if (oid == 1114 || oid == 1184)
                type = DBTYPE_DBTIMESTAMP;
            // Date and time types and the three listed ids take a quote on both sides of a
            // literal. The rest get none, and types other than dates and times keep DBTYPE_EMPTY.
            const bool quoted = type != DBTYPE_EMPTY || oid == 25 || oid == 1043 || oid == 1042;
            rows->push_back({query.value(0).toString(), type, quoted ? QStringLiteral("'") : QString(),
                             quoted ? QStringLiteral("'") : QString()});
        }
        return S_OK;
    }
    case Provider::ODBC:
        return OdbcProviderTypes(QSqlDatabase::database(m_dataSource->ConnectionName(), false), rows) ? S_OK : E_FAIL;
    default:
        return E_UNEXPECTED;
    }
}

// ---- rowset

CRowset::CRowset() = default;
CRowset::~CRowset() = default;

void CRowset::Close()
{
    // Destroying the query also gives up the driver's result set.
    m_query.reset();
    m_columns.clear();
    m_open = false;
}

// Takes over a query that has already run; it must not be null, since its record supplies the
// columns. The columns are described before the query moves into the member, and m_open is set
// last.
void CRowset::Take(std::unique_ptr<QSqlQuery> query, Provider provider)
{
    Close();
    const QSqlRecord record = query->record();
    for (int i = 0; i < record.count(); ++i) {
        const QSqlField field = record.field(i);
        ColumnInfo column;
        // Ordinals start at 1 while Qt's field indexes start at 0; Value takes the one off again.
        column.ordinal = i + 1;
        column.name = field.name();
        switch (provider) {
        case Provider::SQLite:
            column.declaredTypeName = SqliteDeclaredType(*query, i);
            BindSqliteColumn(column, column.declaredTypeName, field.metaType());
            break;
        case Provider::PostgreSQL:
            BindPostgresColumn(column, field);
            break;
        default:
            BindGenericColumn(column, field);
            break;
        }
        m_columns.push_back(column);
    }
    m_query = std::move(query);
    m_open = true;
}

// Hands the caller an array to free with FreeColumnBindings. The outputs stay null and 0 on a
// later failure, and also for an open rowset without columns, which returns S_OK.
HRESULT CRowset::GetColumnBindings(ColumnBinding** bindings, ULONG* count) const
{
    if (bindings == nullptr || count == nullptr)
        return E_POINTER;
    *bindings = nullptr;
    *count = 0;
    if (!m_open)
        return E_UNEXPECTED;
    if (m_columns.empty())
        return S_OK;
    auto* array = static_cast<ColumnBinding*>(CoTaskMemAlloc(sizeof(ColumnBinding) * m_columns.size()));
    if (array == nullptr)
        return E_OUTOFMEMORY;
    for (size_t i = 0; i < m_columns.size(); ++i) {
        // The memory is raw, so each element is constructed in place, and its value becomes an
        // empty variant that VariantClear can take.
        new (&array[i]) ColumnBinding{ULONG(m_columns[i].ordinal), m_columns[i].type, VARIANT()};
        VariantInit(&array[i].value);
    }
    *bindings = array;
    *count = ULONG(m_columns.size());
    return S_OK;
}

// The query starts before its first row, so one call is needed before Value gives data.
bool CRowset::MoveNext() { return m_query && m_query->next(); }

QVariant CRowset::Value(int ordinal) const { return m_query ? m_query->value(ordinal - 1) : QVariant(); }

// count must be the one that GetColumnBindings returned. The values are cleared first, since they
// may own text or objects by then, and the array goes last.
void FreeColumnBindings(ColumnBinding* bindings, ULONG count)
{
    if (bindings == nullptr)
        return;
    for (ULONG i = 0; i < count; ++i)
        VariantClear(&bindings[i].value);
    CoTaskMemFree(bindings);
}

// ---- statements

std::vector<QString> SplitStatements(const QString& text)
{
    // Cuts the text at semicolons outside quotes, brackets and comments. Comments stay in the text
    // but do not count as content, so a piece made of blanks and comments alone gives no
    // statement: a';'b;--x yields the single statement a';'b.
    std::vector<QString> statements;
    QString current;
    bool content = false;
    const qsizetype n = text.size();
    auto finish = [&] {
        if (content)
            statements.push_back(current.trimmed());
        current.clear();
        content = false;
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        // A square bracket closes with its partner, the other marks with the same character.
        if (c == u'\'' || c == u'"' || c == u'[' || c == u'`') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            qsizetype j = i + 1;
            while (j < n) {
                if (text[j] == close) {
                    // A doubled quote is part of the text and does not close it, so 'it''s;' stays
                    // whole. The first closing square bracket ends a bracketed name.
                    if (close != u']' && j + 1 < n && text[j + 1] == close) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // An unclosed quote leaves j at n; min then keeps the cut inside the text, and the
            // rest joins the statement.
            current += text.mid(i, std::min(j, n - 1) - i + 1);
            content = true;
            // j stands on the closing character, and the loop's own step moves past it.
            i = j;
            continue;
        }
        if (c == u'-' && i + 1 < n && text[i + 1] == u'-') {
            const qsizetype end = text.indexOf(u'\n', i);
            // The line break is not part of the comment. It is read next as a blank, so it still
            // separates the comment from the code after it.
            const qsizetype stop = end < 0 ? n : end;
            current += text.mid(i, stop - i);
            i = stop - 1;
            continue;
        }
        if (c == u'/' && i + 1 < n && text[i + 1] == u'*') {
            const qsizetype end = text.indexOf(QStringLiteral("*/"), i + 2);
            // The first end mark closes the comment, so comments do not nest; an unclosed one runs
            // to the end of the text.
            const qsizetype stop = end < 0 ? n : end + 2;
            current += text.mid(i, stop - i);
            i = stop - 1;
            continue;
        }
        if (c == u';') {
            finish();
            continue;
        }
        current += c;
        if (!c.isSpace())
            content = true;
    }
    // The last statement needs no semicolon.
    finish();
    return statements;
}

namespace {

// Runs one statement; the rowset opens when it produced rows.
HRESULT RunStatement(CSession& session, const QString& statement, CRowset* rowset, long long* rowsAffected,
                     QString* error)
{
    CDataSource* source = session.DataSource();
    if (source == nullptr)
        return E_UNEXPECTED;
    auto query = std::make_unique<QSqlQuery>(QSqlDatabase::database(source->ConnectionName(), false));
    // Tells the driver that rows are read once, in order, so it need not keep earlier ones. Qt
    // wants this set before exec.
    query->setForwardOnly(true);
    if (!query->exec(statement)) {
        *error = query->lastError().text();
        return DB_E_ERRORSINCOMMAND;
    }
    // Asked before the move, since query is null afterwards. Without a rowset the rows are
    // dropped, and -1 says that there is no count of changed rows.
    if (query->isSelect()) {
        if (rowset)
            rowset->Take(std::move(query), source->GetProvider());
        if (rowsAffected)
            *rowsAffected = -1;
    } else {
        if (rowset)
            rowset->Close();
        if (rowsAffected)
            *rowsAffected = query->numRowsAffected();
    }
    return S_OK;
}

} // namespace

// ---- command

HRESULT CCommand::Execute(CSession& session, const QString& text, const std::vector<RowsetProperty>&, CRowset* rowset,
                          long long* rowsAffected)
{
    m_error.clear();
    if (!session.IsOpen())
        return E_UNEXPECTED;
    // Closed before the command runs, so a failure leaves no old rows to be taken for new ones.
    if (rowset)
        rowset->Close();
    // The first statement alone is run here; ExecuteMultiple is the way to run the whole text.
    const std::vector<QString> statements = SplitStatements(text);
    if (statements.empty()) {
        m_error = QStringLiteral("The command text is empty.");
        return DB_E_NOCOMMAND;
    }
    return RunStatement(session, statements.front(), rowset, rowsAffected, &m_error);
}

HRESULT CCommand::ExecuteMultiple(CSession& session, const QString& text, const std::vector<RowsetProperty>&,
                                  CMultipleResults* results)
{
    m_error.clear();
    if (results == nullptr)
        return E_POINTER;
    results->Close();
    if (!session.IsOpen())
        return E_UNEXPECTED;
    // Nothing runs yet, since GetResult runs one statement per call. An SQL error therefore shows
    // up there and not here.
    results->m_statements = SplitStatements(text);
    if (results->m_statements.empty()) {
        m_error = QStringLiteral("The command text is empty.");
        return DB_E_NOCOMMAND;
    }
    // Set after the checks: while the session is null, GetResult reports that there is no result.
    results->m_session = &session;
    results->m_next = 0;
    return S_OK;
}

CMultipleResults::CMultipleResults() = default;
CMultipleResults::~CMultipleResults() = default;

void CMultipleResults::Close()
{
    m_session = nullptr;
    m_statements.clear();
    m_next = 0;
    m_error.clear();
}

// Runs the next statement and gives DB_S_NORESULT when none is left, so a caller loops until it
// sees that value.
HRESULT CMultipleResults::GetResult(CRowset* rowset, long long* rowsAffected)
{
    if (rowset)
        rowset->Close();
    if (m_session == nullptr || m_next >= m_statements.size())
        return DB_S_NORESULT;
    m_error.clear();
    // m_next moves on before the outcome is known, so after a failed statement the next call goes
    // on with the one after it.
    return RunStatement(*m_session, m_statements[m_next++], rowset, rowsAffected, &m_error);
}

} // namespace KXPlatform::Db
