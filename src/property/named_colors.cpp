/*
 * Gives colour values their names and turns system colour values into concrete ones. One constant
 * table feeds a list built on first use; the name lookup, the text form and the enumeration go
 * through that list, so a row added to the table reaches all three. ResolveColor works from the
 * flag bit alone and doesn't consult the table.
 */
#include "property/named_colors.h"

#include "platform/gdi/gdi.h"

#include <array>

namespace KXDesign::KXProperty {

namespace {

struct NamedColor {
    OLE_COLOR value;
    const WCHAR* name;
};

// The flag keeps system indexes apart from RGB values: without it Sys(0) would equal Black,
// 0x000000.
constexpr OLE_COLOR Sys(int index) { return kSystemColorFlag | static_cast<OLE_COLOR>(index); }

// RGB colours are 0x00BBGGRR.
constexpr auto kNamedColors = std::to_array<NamedColor>({
    {Sys(0), u"ScrollBar"},
    {Sys(1), u"Background"},
    {Sys(2), u"ActiveCaption"},
    {Sys(3), u"InactiveCaption"},
    {Sys(4), u"Menu"},
    {Sys(5), u"Window"},
    {Sys(6), u"WindowFrame"},
    {Sys(7), u"MenuText"},
    {Sys(8), u"WindowText"},
    {Sys(9), u"CaptionText"},
    {Sys(10), u"ActiveBorder"},
    {Sys(11), u"InactiveBorder"},
    {Sys(12), u"AppWorkSpace"},
    {Sys(13), u"Highlight"},
    {Sys(14), u"HighlightText"},
    {Sys(15), u"BtnFace"},
    {Sys(16), u"BtnShadow"},
    {Sys(17), u"GrayText"},
    {Sys(18), u"BtnText"},
    {Sys(19), u"InactiveCaptionText"},
    {Sys(20), u"BtnHighlight"},
    {Sys(21), u"3DDkShadow"},
    {Sys(22), u"3DLight"},
    {Sys(23), u"InfoText"},
    {Sys(24), u"InfoBk"},
    {0x000000, u"Black"},
    {0x000080, u"Maroon"},
    {0x008000, u"Green"},
    {0x008080, u"Olive"},
    {0x800000, u"Navy"},
    {0x800080, u"Purple"},
    {0x808000, u"Teal"},
    {0xA0A0A0, u"Gray"},
    {0xC0C0C0, u"Silver"},
    {0x0000FF, u"Red"},
    {0x00FF00, u"Lime"},
    {0x00FFFF, u"Yellow"},
    {0xFF0000, u"Blue"},
    {0xFF00FF, u"Fuchsia"},
    {0xFFFF00, u"Aqua"},
    {0xC1C1C1, u"LtGray"},
    {0x808080, u"DkGray"},
    {0xFFFFFF, u"White"},
});

} // namespace

const std::vector<CEnumItem>& NamedColors()
{
    // Filled once, on the first call, and kept afterwards, so callers can hold the returned
    // reference.
    static const std::vector<CEnumItem> items = [] {
        std::vector<CEnumItem> filled;
        filled.reserve(kNamedColors.size());
        for (const NamedColor& color : kNamedColors)
            filled.push_back(CEnumItem{static_cast<int32_t>(color.value), color.name, 0});
        return filled;
    }();
    return items;
}

const WCHAR* FindColorName(OLE_COLOR color)
{
    // The colour gets the same cast as the stored values, so both sides compare as int32_t.
    const CEnumItem* item = FindEnumItem(NamedColors(), static_cast<int32_t>(color));
    return item ? item->englishName : nullptr;
}

QString ColorToText(OLE_COLOR color)
{
    if (const WCHAR* name = FindColorName(color))
        return QString::fromUtf16(name);
    // An unnamed colour is padded to eight hex digits: 0x123456 becomes "0x00123456".
    return QString::asprintf("0x%.8x", static_cast<unsigned>(color));
}

void EnumNamedColors(NamedColorCallback callback, void* context)
{
    if (!callback)
        return;
    // Callbacks run in table order, system colours first.
    for (const CEnumItem& item : NamedColors())
        callback(context, static_cast<OLE_COLOR>(item.value), item.englishName);
}

COLORREF ResolveColor(OLE_COLOR color)
{
    if (!(color & kSystemColorFlag))
        return color;
    // The mask drops the flag and leaves the index: Sys(5) asks for system colour 5.
    return KXPlatform::GetSysColor(static_cast<int>(color & 0xFF));
}

} // namespace KXDesign::KXProperty
