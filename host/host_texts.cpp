/*
 * Holds the rows of the host's menus and hands them out as read-only spans, and turns a bilingual
 * text into a QString. A menu is built by walking a span from front to back, so the order of the
 * rows is the order on screen. The arrays are constants with static storage, so the address of a
 * row's text stays good for the whole run; the host window keeps such addresses to change language
 * later.
 */
#include "host_texts.h"

#include "kx/designer_enums.h"

#include <array>

// Both literals are read as UTF-8. A null pointer, as in the separator rows, gives a null string.
QString HostText::In(bool native) const { return QString::fromUtf8(native ? chinese : english); }

namespace {

// The number in a row is what PrepareInsertControl receives, for example 10 for the line; the
// place in the table only orders the menu.
constexpr auto kInsertItems = std::to_array<HostInsertItem>({
    {1, {"S&tatic box", "静态框"}},
    {2, {"S&hape box", "图形框"}},
    {3, {"S&ystem variable box", "系统变量框"}},
    {4, {"&Field box", "字段框"}},
    {5, {"Su&mmary box", "统计框"}},
    {6, {"&Rich text box", "RTF文本框"}},
    {7, {"&Picture box", "图像框"}},
    {8, {"M&emo box", "综合文字框"}},
    {9, {"Su&b-report", "子报表"}},
    {10, {"&Line", "线段"}},
    {11, {"&Chart", "图表"}},
    {12, {"B&arcode", "条形码"}},
});

// Each English access letter occurs once in this menu (U, R, T, C, P, D, A), so one key picks one
// item.
constexpr auto kEditItems = std::to_array<HostActionItem>({
    {kxdaEditUndo, {"&Undo", "撤消"}},
    {kxdaEditRedo, {"&Redo", "重做"}},
    {kxdaEditCut, {"Cu&t", "剪切"}},
    {kxdaEditCopy, {"&Copy", "复制"}},
    {kxdaEditPaste, {"&Paste", "粘贴"}},
    {kxdaEditDelete, {"&Delete", "删除"}},
    {kxdaEditSelectAll, {"Select &all", "全选"}},
});

// Separator rows have no texts, so the code must be tested before the text is used.
constexpr auto kFormatItems = std::to_array<HostActionItem>({
    {kxdaFormatAlignLeft, {"Align &left", "左对齐"}},
    {kxdaFormatAlignCenter, {"Align &centres", "居中对齐"}},
    {kxdaFormatAlignRight, {"Align &right", "右对齐"}},
    {0, {}},
    {kxdaFormatAlignTop, {"Align &top", "顶部对齐"}},
    {kxdaFormatAlignMiddle, {"Align &middles", "中间对齐"}},
    {kxdaFormatAlignBottom, {"Align &bottom", "底部对齐"}},
    {0, {}},
    {kxdaFormatSizeSameWidth, {"Same &width", "使宽度相同"}},
    {kxdaFormatSizeSameHeight, {"Same &height", "使高度相同"}},
    {kxdaFormatSizeSameBoth, {"Same &size", "使大小相同"}},
    {0, {}},
    {kxdaFormatSpaceEquallyHorizontal, {"Equal hori&zontal spacing", "使水平间距相等"}},
    {kxdaFormatSpaceEquallyVertical, {"Equal &vertical spacing", "使垂直间距相等"}},
    {0, {}},
    {kxdaFormatOrderBringToFront, {"Bring to &front", "置于顶层"}},
    {kxdaFormatOrderSendToBack, {"Send to bac&k", "置于底层"}},
    {0, {}},
    {kxdaFormatFontBold, {"B&old", "粗体"}},
    {kxdaFormatFontItalic, {"&Italic", "斜体"}},
    {kxdaFormatFontUnderline, {"&Underline", "下划线"}},
});

constexpr auto kTextAlignItems = std::to_array<HostActionItem>({
    {kxdaFormatTextAlignTopLeft, {"Top left", "左上"}},
    {kxdaFormatTextAlignTopCenter, {"Top centre", "中上"}},
    {kxdaFormatTextAlignTopRight, {"Top right", "右上"}},
    {kxdaFormatTextAlignMiddleLeft, {"Middle left", "左中"}},
    {kxdaFormatTextAlignMiddleCenter, {"Middle centre", "中中"}},
    {kxdaFormatTextAlignMiddleRight, {"Middle right", "右中"}},
    {kxdaFormatTextAlignBottomLeft, {"Bottom left", "左下"}},
    {kxdaFormatTextAlignBottomCenter, {"Bottom centre", "中下"}},
    {kxdaFormatTextAlignBottomRight, {"Bottom right", "右下"}},
});

} // namespace

std::span<const HostInsertItem> HostInsertItems() { return kInsertItems; }
std::span<const HostActionItem> HostEditItems() { return kEditItems; }
std::span<const HostActionItem> HostFormatItems() { return kFormatItems; }
std::span<const HostActionItem> HostTextAlignItems() { return kTextAlignItems; }

// Only the language counts, not script or country: zh_CN and zh_TW both give true.
bool NativeUIForLocale(const QLocale& locale) { return locale.language() == QLocale::Chinese; }
