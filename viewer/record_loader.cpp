/*
 * Fills a CRecordTable in two stages: first the field list, then rows laid out in the order of
 * that list. Load picks the source of the rows. RunQuery resolves the connection, puts parameter
 * literals into the SQL and matches result columns to fields, while ReadHeldRecords asks the
 * engine for one value at a time. The fields must be in place before rows are read, because row[i]
 * belongs to fields[i]. The helpers at the top turn a null owner into null, empty or 0, so calls
 * can be chained without checks.
 */
#include "viewer/record_loader.h"

#include "kx/com/bstr.h"
#include "kx/com/comptr.h"
#include "kx/engine/engine.h"
#include "platform/db/data_source.h"
#include "viewer/viewer_texts.h"

#include <QDateTime>

namespace KXEngine {

namespace {

ComPtr<IEngineObject> Child(IEngineObject* owner, const char16_t* name)
{
    ComPtr<IEngineObject> child;
    if (owner)
        owner->GetChild(name, child.GetAddressOf());
    return child;
}

ComPtr<IEngineCollection> Collection(IEngineObject* owner, const char16_t* name)
{
    ComPtr<IEngineCollection> items;
    if (owner)
        owner->GetCollection(name, items.GetAddressOf());
    return items;
}

// Engine collections count from 1, so loops over them run from 1 to Count inclusive.
ComPtr<IEngineObject> Item(IEngineCollection* items, LONG index)
{
    ComPtr<IEngineObject> item;
    const CComVariant at(index);
    if (items)
        items->Item(&at, item.GetAddressOf());
    return item;
}

// Stays 0 for a null collection, so a loop bounded by it does not run at all.
LONG Count(IEngineCollection* items)
{
    LONG count = 0;
    if (items)
        items->get_Count(&count);
    return count;
}

QString Text(IEngineObject* object, const char16_t* name)
{
    CComBSTR text;
    if (object)
        object->GetText(name, &text);
    return text.ToQString();
}

// Characters with codes 128 to 255 end a name, while those from 256 up, such as Chinese
// characters, belong to it.
bool IsIdentChar(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_'
        || c.unicode() >= 256;
}

// Tested on the character right after a colon, so that 12:30 in a query is not taken for a
// parameter named 30.
bool IsDigitOrPoint(QChar c) { return (c >= u'0' && c <= u'9') || c == u'.'; }

// The SQL literal of a parameter's value by its data type (1 string, 2
// integer, 3 float, 4 boolean, 5 date-time).
QString ParameterLiteral(IEngineObject* parameter)
{
    LONG type = 1;
    parameter->GetLong(u"DataType", &type);
    const QString value = Text(parameter, u"Value");
    // Doubling the quotes keeps the value inside its literal: O'Brien becomes 'O''Brien'. The text
    // is taken by value because replace changes it in place.
    const auto quoted = [](QString text) { return QStringLiteral("'") + text.replace(u'\'', QStringLiteral("''")) + u'\''; };
    switch (type) {
    case 2:
    case 3: {
        // The number is parsed only to test it; the trimmed text itself goes into the query, so "
        // 12.50 " gives 12.50 with its digits as typed. Empty text and text like abc fail the test
        // and give NULL.
        bool ok = false;
        value.trimmed().toDouble(&ok);
        return ok ? value.trimmed() : QStringLiteral("NULL");
    }
    case 4: {
        const QString v = value.trimmed().toLower();
        // -1 counts as true because VARIANT_TRUE has that value as a number.
        return v == u"true" || v == u"1" || v == u"-1" ? QStringLiteral("1") : QStringLiteral("0");
    }
    // Strings, date-times and unknown types all end up as quoted text.
    default: return quoted(value);
    }
}

// Fields that cannot be fetched are skipped, so a field's index in the table can be lower than its
// place in the engine's collection.
void LoadFields(IEngineObject* recordset, CRecordTable* table)
{
    ComPtr<IEngineCollection> fields = Collection(recordset, u"Fields");
    for (LONG i = 1; i <= Count(fields.Get()); ++i) {
        ComPtr<IEngineObject> field = Item(fields.Get(), i);
        if (!field)
            continue;
        RecordField f;
        f.name = Text(field.Get(), u"Name");
        f.dbName = Text(field.Get(), u"DBFieldName");
        f.format = Text(field.Get(), u"Format");
        LONG type = 1;
        field->GetLong(u"Type", &type);
        f.type = type;
        VARIANT_BOOL rtrim = VARIANT_FALSE;
        field->GetBool(u"RTrimBlankChars", &rtrim);
        f.rtrim = rtrim == VARIANT_TRUE;
        table->fields.push_back(f);
    }
}

// The field type of a result column's binding.
long FieldTypeOf(const KXPlatform::Db::ColumnInfo& column)
{
    using namespace KXPlatform::Db;
    // DBTYPE_BYREF is a flag on top of the base type and would match none of the cases if left in.
    switch (column.type & ~DBTYPE_BYREF) {
    case DBTYPE_I2: case DBTYPE_I4: case DBTYPE_I1: case DBTYPE_UI1: case DBTYPE_UI2: case DBTYPE_UI4: return 2;
    case DBTYPE_R4: case DBTYPE_R8: case DBTYPE_I8: case DBTYPE_UI8: case DBTYPE_VARNUMERIC: return 3;
    // Nine digits without decimals, at most 999999999, fit a 32-bit integer; ten digits may not,
    // so precision 10 and up is read as float.
    case DBTYPE_DECIMAL: case DBTYPE_NUMERIC: return column.scale == 0 && column.precision < 10 ? 2 : 3;
    case DBTYPE_CY: return 4;
    case DBTYPE_BOOL: return 5;
    case DBTYPE_DATE: case DBTYPE_DBDATE: case DBTYPE_DBTIME: case DBTYPE_DBTIMESTAMP: return 6;
    case DBTYPE_BYTES: return 7;
    default: return 1;
    }
}

// Each failure sets table->error and returns with the rows still empty; the fields loaded before
// stay in the table.
void RunQuery(IEngineReport* report, IEngineObject* recordset, const QString& inherited, CRecordTable* table)
{
    using namespace KXPlatform::Db;
    CComBSTR file;
    report->get_FileName(&file);
    QString own = Text(recordset, u"ConnectionString");
    if (own.trimmed().isEmpty())
        own = inherited;
    const QString connection = ResolveConnectionString(own, file.ToQString());
    if (connection.trimmed().isEmpty()) {
        table->error = QString::fromUtf16(ViewerTexts::kNoConnection);
        return;
    }
    QString sql;
    // Runs before the connection is opened, so a missing parameter is reported without reaching
    // the data source.
    if (!CRecordLoader::SubstituteParameters(report, Text(recordset, u"QuerySQL"), &sql, &table->error))
        return;
    CDataSource source;
    if (FAILED(source.InitializeFromString(connection))) {
        table->error = QString::fromUtf16(ViewerTexts::kConnectFailed).arg(source.ErrorText());
        return;
    }
    // Session, command and rowset are declared after the source they depend on, so an early return
    // destroys them in the reverse order, the same order as the explicit closing at the end.
    CSession session;
    CCommand command;
    CRowset rowset;
    HRESULT hr = session.Open(source);
    if (SUCCEEDED(hr))
        hr = command.Execute(session, sql, {}, &rowset);
    // A statement that succeeds but opens no rowset is reported as a failed query too, since there
    // is nothing to show.
    if (FAILED(hr) || !rowset.IsOpen()) {
        table->error = QString::fromUtf16(ViewerTexts::kQueryFailed).arg(sql, command.ErrorText());
        return;
    }
    const std::vector<ColumnInfo>& columns = rowset.Columns();
    // Without fields of its own the recordset shows the result's columns.
    if (table->fields.empty()) {
        for (const ColumnInfo& column : columns) {
            RecordField f;
            f.name = column.name;
            f.dbName = column.name;
            f.type = FieldTypeOf(column);
            table->fields.push_back(f);
        }
    }
    // Each field reads the result column named by its DBFieldName (or name).
    std::vector<int> ordinals;
    for (const RecordField& f : table->fields) {
        const QString key = f.dbName.isEmpty() ? f.name : f.dbName;
        // 0 means that no column matched; the loop below then leaves the field's value invalid.
        // When several columns share a name, the first one wins.
        int ordinal = 0;
        for (const ColumnInfo& column : columns) {
            if (column.name.compare(key, Qt::CaseInsensitive) == 0) {
                ordinal = column.ordinal;
                break;
            }
        }
        ordinals.push_back(ordinal);
    }
    while (rowset.MoveNext()) {
        std::vector<QVariant> row(ordinals.size());
        for (size_t i = 0; i < ordinals.size(); ++i) {
            if (ordinals[i] > 0) {
                QVariant v = rowset.Value(ordinals[i]);
                // A null QVariant can still carry a type and count as valid, but the table marks
                // empty values by an invalid one.
                if (v.isNull())
                    v = QVariant();
                row[i] = v;
            }
        }
        table->rows.push_back(std::move(row));
    }
    rowset.Close();
    session.Close();
    source.Uninitialize();
}

// Values are looked up by the field's name, not its dbName. A value that cannot be read stays
// invalid, and the row is added all the same, so the row count matches the engine's record count.
void ReadHeldRecords(IEngineObject* recordset, CRecordTable* table)
{
    LONG count = 0;
    recordset->get_RecordCount(&count);
    table->rows.reserve(size_t(count));
    for (LONG r = 1; r <= count; ++r) {
        std::vector<QVariant> row(table->fields.size());
        for (size_t i = 0; i < table->fields.size(); ++i) {
            CComVariant value;
            const CComBSTR name(table->fields[i].name);
            if (recordset->GetRecordValue(r, name, &value) == S_OK)
                row[i] = CRecordLoader::ToQVariant(value);
        }
        table->rows.push_back(std::move(row));
    }
}

} // namespace

QVariant CRecordLoader::ToQVariant(const VARIANT& value)
{
    switch (value.vt) {
    case VT_EMPTY:
    case VT_NULL: return {};
    case VT_I2: return int(value.iVal);
    case VT_I4: return int(value.lVal);
    case VT_INT: return int(value.lVal);
    case VT_I1: return int(value.cVal);
    case VT_UI1: return int(value.bVal);
    case VT_UI2: return int(value.uiVal);
    // Unsigned 32-bit values go up to 4294967295, beyond the range of int, hence the wider type.
    case VT_UI4: return qlonglong(value.ulVal);
    case VT_I8: return qlonglong(value.llVal);
    case VT_UI8: return qulonglong(value.ullVal);
    case VT_R4: return double(value.fltVal);
    case VT_R8: return value.dblVal;
    // VT_CY holds an integer scaled by 10000: 12345600 stands for 1234.56.
    case VT_CY: return double(value.cyVal.int64) / 10000.0;
    case VT_BOOL: return value.boolVal != VARIANT_FALSE;
    case VT_BSTR: return BstrToQString(value.bstrVal);
    case VT_DATE: {
        int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
        if (VariantTimeToParts(value.date, &y, &mo, &d, &h, &mi, &s))
            return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
        return {};
    }
    default: {
        // Other types go through their text form; those without one become invalid.
        CComVariant text;
        if (SUCCEEDED(VariantChangeType(&text, &value, 0, VT_BSTR)))
            return BstrToQString(text.bstrVal);
        return {};
    }
    }
}

// Walks the query once, copying characters and swapping references for literals. *out is written
// only on success, so a caller sees no half-replaced query.
bool CRecordLoader::SubstituteParameters(IEngineReport* report, const QString& sql, QString* out, QString* error)
{
    ComPtr<IEngineCollection> parameters = Collection(report, u"Parameters");
    const auto literalOf = [&](const QString& name, QString* literal) {
        for (LONG i = 1; i <= Count(parameters.Get()); ++i) {
            ComPtr<IEngineObject> parameter = Item(parameters.Get(), i);
            if (parameter && Text(parameter.Get(), u"Name").compare(name, Qt::CaseInsensitive) == 0) {
                *literal = ParameterLiteral(parameter.Get());
                return true;
            }
        }
        return false;
    };
    QString result;
    // A null QChar means the scan is outside quotes; otherwise it holds the quote character that
    // ends the quoted part.
    QChar quote;
    for (qsizetype i = 0; i < sql.size();) {
        const QChar c = sql[i];
        if (!quote.isNull()) {
            result += c;
            // A doubled quote needs no special case: in 'it''s :x' the first of the pair closes
            // the quoted part and the second opens it again, so :x stays text.
            if (c == quote)
                quote = QChar();
            ++i;
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
            result += c;
            ++i;
            continue;
        }
        // A colon before a digit or point, or at the end, stays text.
        if (c == u':' && i + 1 < sql.size() && !IsDigitOrPoint(sql[i + 1]) && IsIdentChar(sql[i + 1])) {
            // Takes the longest run of name characters, so :id2 asks for id2 even if a parameter
            // id exists.
            qsizetype end = i + 1;
            while (end < sql.size() && IsIdentChar(sql[end]))
                ++end;
            const QString name = sql.mid(i + 1, end - i - 1);
            QString literal;
            if (!literalOf(name, &literal)) {
                if (error)
                    *error = QString::fromUtf16(ViewerTexts::kMissingParameter).arg(name);
                return false;
            }
            // The scan goes on behind the reference in the source text, so a colon inside the
            // inserted value is not read as another reference.
            result += literal;
            i = end;
            continue;
        }
        result += c;
        ++i;
    }
    *out = result;
    return true;
}

CRecordTable CRecordLoader::Load(IEngineReport* report, const QString& inherited)
{
    CRecordTable table;
    ComPtr<IEngineObject> grid;
    if (!report || report->GetDetailGrid(grid.GetAddressOf()) != S_OK || !grid)
        return table;
    ComPtr<IEngineObject> recordset = Child(grid.Get(), u"Recordset");
    if (!recordset)
        return table;
    // Must come before the rows: both row readers size their rows by table.fields, and RunQuery
    // fills the list itself if it is empty here.
    LoadFields(recordset.Get(), &table);
    VARIANT_BOOL skip = VARIANT_FALSE;
    recordset->GetBool(u"SkipQuery", &skip);
    const QString query = Text(recordset.Get(), u"QuerySQL");
    if (skip != VARIANT_TRUE && !query.trimmed().isEmpty())
        RunQuery(report, recordset.Get(), inherited, &table);
    else
        ReadHeldRecords(recordset.Get(), &table);
    return table;
}

} // namespace KXEngine
