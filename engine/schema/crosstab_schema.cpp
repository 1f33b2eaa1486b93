// The detail grid's cross-tab setting. The field, column and parameter
// references are names; lists are joined with ";".
#include "engine/schema/schema_tables.h"

namespace KXEngine::Schema {
namespace {

constexpr auto kCrossTabRows = JoinRows(kTagRows, std::to_array<SchemaRow>({
    {u"PercentFormat", VT_BSTR, u"0.##%"},
    {u"HTotalAtFirst", VT_BOOL, u"False"},
    {u"HResort", VT_BOOL, u"True"},
    {u"HSortAsc", VT_BOOL, u"True"},
    {u"VSortAsc", VT_BOOL, u"True"},
    {u"GroupAutoSum", VT_BOOL, u"True"},
    {u"ListCols", VT_I2, u"1"},
    {u"TotalCols", VT_I2, u"0"},
    {u"SubtotalCols", VT_I2, u"0"},
    {u"HCrossPeriodType", VT_I4, u"0"},
    {u"HCrossFields", VT_BSTR, u""},
    {u"VCrossFields", VT_BSTR, u""},
    {u"HPercentColumns", VT_BSTR, u""},
    {u"VPercentColumns", VT_BSTR, u""},
    {u"TotalHPercentColumns", VT_BSTR, u""},
    {u"TotalVPercentColumns", VT_BSTR, u""},
    {u"BeginDateParameter", VT_BSTR, u""},
    {u"EndDateParameter", VT_BSTR, u""},
}));

} // namespace

constinit const SchemaClass kCrossTabClass{u"CrossTab", kCrossTabRows, {}, {}};

} // namespace KXEngine::Schema
