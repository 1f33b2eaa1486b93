#pragma once
// The demo host's own texts, in English and in Chinese, and the tables its
// menus are built from.
#include "kx/com/types.h"

#include <QLocale>
#include <QString>

#include <span>

struct HostText {
    const char* english;
    const char* chinese;
    QString In(bool native) const;
};

// An Insert item: an engine control type and its name.
struct HostInsertItem {
    SHORT type;
    HostText name;
};

// A menu item that runs a designer action; action 0 is a separator.
struct HostActionItem {
    LONG action;
    HostText text;
};

// The twelve engine control types in type-code order, 1 to 12.
std::span<const HostInsertItem> HostInsertItems();
std::span<const HostActionItem> HostEditItems();
// Layout, order and font items of the Format menu.
std::span<const HostActionItem> HostFormatItems();
// The nine text alignments, top row first.
std::span<const HostActionItem> HostTextAlignItems();

// Chinese user-interface texts for a Chinese locale, English otherwise.
bool NativeUIForLocale(const QLocale& locale);

namespace HostTexts {
inline constexpr HostText kAppTitle{"Report designer host", "报表设计器宿主"};
inline constexpr HostText kUntitled{"Untitled", "未命名"};
inline constexpr HostText kFileMenu{"&File", "文件(&F)"};
inline constexpr HostText kEditMenu{"&Edit", "编辑(&E)"};
inline constexpr HostText kInsertMenu{"&Insert", "插入(&I)"};
inline constexpr HostText kFormatMenu{"F&ormat", "格式(&O)"};
inline constexpr HostText kTextAlignMenu{"Te&xt alignment", "文本对齐"};
inline constexpr HostText kViewMenu{"&View", "视图(&V)"};
inline constexpr HostText kNew{"&New", "新建"};
inline constexpr HostText kOpen{"&Open...", "打开..."};
inline constexpr HostText kSave{"&Save", "保存"};
inline constexpr HostText kSaveAs{"Save &as...", "另存为..."};
inline constexpr HostText kPost{"&Post", "提交"};
inline constexpr HostText kExit{"E&xit", "退出"};
inline constexpr HostText kToolbar{"&Toolbar", "工具栏"};
inline constexpr HostText kExplorer{"&Explorer", "对象浏览器"};
inline constexpr HostText kInspector{"&Inspector", "属性检查器"};
inline constexpr HostText kOnlyLayout{"&Only layout", "仅布局"};
inline constexpr HostText kNormalDesign{"&Normal design", "普通视图"};
inline constexpr HostText kPageDesign{"&Page design", "页面视图"};
inline constexpr HostText kPrintPreview{"P&rint preview", "预览视图"};
inline constexpr HostText kDataView{"&Data view", "查询视图"};
inline constexpr HostText kChineseUI{"&Chinese interface", "中文界面"};
inline constexpr HostText kEventLog{"Event log", "事件日志"};
inline constexpr HostText kReportFilter{"Reports (*.kxf)", "报表文件 (*.kxf)"};
inline constexpr HostText kAllFilter{"All files (*)", "所有文件 (*)"};
inline constexpr HostText kAskSave{"Save the changes to \"%1\"?", "是否保存对“%1”的修改？"};
inline constexpr HostText kSampleReadOnly{"\"%1\" is the sample report that the build writes. Save it under another name.",
                                          "“%1”是构建生成的示例报表，请以其他名称保存。"};
inline constexpr HostText kCannotOpen{"Cannot open \"%1\"; the current report stays.",
                                      "无法打开“%1”，当前报表保持不变。"};
inline constexpr HostText kCannotSave{"Cannot save \"%1\".", "无法保存“%1”。"};
} // namespace HostTexts
