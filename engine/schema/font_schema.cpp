// The font wrapper: one engine object per font, whose values are those of an
// OLE font. An empty Name means that no font is set: the wrapper then gives
// no OLE font and the object falls back on its container's font.
#include "engine/schema/schema_tables.h"

namespace KXEngine::Schema {
namespace {

constexpr auto kFontRows = std::to_array<SchemaRow>({
    {u"Name", VT_BSTR, u""},
    {u"Size", VT_CY, u"0"},
    {u"Bold", VT_BOOL, u"False"},
    {u"Italic", VT_BOOL, u"False"},
    {u"Underline", VT_BOOL, u"False"},
    {u"Strikethrough", VT_BOOL, u"False"},
    {u"Weight", VT_I2, u"400"},
    {u"Charset", VT_I2, u"0"},
});

} // namespace

constinit const SchemaClass kFontClass{u"Font", kFontRows, {}, {}};

} // namespace KXEngine::Schema
