// The data definition: the detail grid's recordset with its fields, and the
// report's parameters. Records are run-time data of the recordset, not
// properties, and are never saved.
#include "engine/schema/schema_tables.h"

namespace KXEngine::Schema {
namespace {

// `SortFields` holds field names joined with ";".
constexpr auto kRecordsetRows = JoinRows(kTagRows, std::to_array<SchemaRow>({
    {u"ConnectionString", VT_BSTR, u""},
    {u"QuerySQL", VT_BSTR, u""},
    {u"SkipQuery", VT_BOOL, u"False"},
    {u"SortFields", VT_BSTR, u""},
    {u"SortAsc", VT_BOOL, u"True"},
    {u"SortCaseSensitive", VT_BOOL, u"False"},
    {u"Editable", VT_BOOL, u"True"},
    {u"FetchRecordScript", VT_BSTR, u""},
    {u"BeforePostRecordScript", VT_BSTR, u""},
    {u"ProcessRecordScript", VT_BSTR, u""},
    {u"PageProcessRecordScript", VT_BSTR, u""},
}));

constexpr auto kRecordsetCollections = std::to_array<CollectionRow>({
    {u"Fields", u"Field"},
});

constexpr auto kFieldRows = JoinRows(kTagRows, std::to_array<SchemaRow>({
    {u"Name", VT_BSTR, u""},
    {u"DBFieldName", VT_BSTR, u""},
    {u"Type", VT_I4, u"1"},
    {u"Format", VT_BSTR, u""},
    {u"Length", VT_I4, u"0"},
    {u"RTrimBlankChars", VT_BOOL, u"False"},
    {u"GetDisplayTextScript", VT_BSTR, u""},
}));

// `Value` is kept as text: a typed value put by the designer (by DataType)
// converts to its text and reads back as that text.
constexpr auto kParameterRows = JoinRows(kTagRows, std::to_array<SchemaRow>({
    {u"Name", VT_BSTR, u""},
    {u"Format", VT_BSTR, u""},
    {u"DataType", VT_I4, u"1"},
    {u"Value", VT_BSTR, u""},
}));

} // namespace

constinit const SchemaClass kRecordsetClass{u"Recordset", kRecordsetRows, {}, kRecordsetCollections};
constinit const SchemaClass kFieldClass{u"Field", kFieldRows, {}, {}};
constinit const SchemaClass kParameterClass{u"Parameter", kParameterRows, {}, {}};

} // namespace KXEngine::Schema
