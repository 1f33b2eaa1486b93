/*
 * Holds the choice lists of the enum and bitset properties as constant tables, each handed out by
 * one Fill function that appends it to the caller's vector. The tables are private to this code,
 * so the Fill functions are the only way to reach them. An item's number is its value and does not
 * depend on its position; several tables are deliberately not in numeric order. Some tables hold
 * single bits that can be combined, others plain alternatives, so check which kind a table is
 * before adding an entry.
 */
#include "property/vocabularies.h"

#include <array>

namespace KXDesign::KXProperty {

namespace {

// Value, English name, string id of the native text (the text in the comment).

constexpr auto kUnitItems = std::to_array<CEnumItem>({
    {1, u"cm", 21000}, // 厘米
    {2, u"inch", 21001}, // 英寸
});

// The report's ScriptType row names 1 as its default, so JScript must keep that value.
constexpr auto kScriptTypeItems = std::to_array<CEnumItem>({
    {1, u"JScript", 21002}, // JScript
    {2, u"VBScript", 21003}, // VBScript
});

constexpr auto kStorageFormatItems = std::to_array<CEnumItem>({
    {1, u"Text", 21004}, // 文本
    {2, u"Binary", 21005}, // 二进制
    {3, u"BinBase64", 21006}, // Base64编码
});

// UTF-8, value 2, is the default of the report's TextEncode row, not the first entry.
constexpr auto kTextEncodeItems = std::to_array<CEnumItem>({
    {1, u"ANSI", 21234}, // ANSI
    {2, u"UTF-8", 21235}, // UTF-8
    {3, u"Unicode", 21236}, // Unicode
});

// One bit for each side, so a set of borders is a sum: left and right together are 1 + 4 = 5, and
// all four sides are 15. A new entry would need the next free bit, 16.
constexpr auto kBorderStylesItems = std::to_array<CEnumItem>({
    {1, u"DrawLeft", 21007}, // 画左
    {2, u"DrawTop", 21008}, // 画上
    {4, u"DrawRight", 21009}, // 画右
    {8, u"DrawBottom", 21010}, // 画下
});

constexpr auto kPageColumnDirectionItems = std::to_array<CEnumItem>({
    {1, u"DownAcross", 21011}, // 先从上到下
    {2, u"AcrossDown", 21012}, // 先从左到右
});

// The numbers match the GDI pen styles from PS_SOLID, 0, to PS_INSIDEFRAME, 6. Clear is 5, the
// same as PS_NULL, which draws nothing.
constexpr auto kPenStyleItems = std::to_array<CEnumItem>({
    {0, u"Solid", 21015}, // 实线
    {1, u"Dash", 21016}, // 段线
    {2, u"Dot", 21017}, // 虚线
    {3, u"DashDot", 21018}, // 点划线
    {4, u"DashDotDot", 21019}, // 双点划线
    {5, u"Clear", 21020}, // 不应用画笔
    {6, u"InsideFrame", 21021}, // 凹框线
});

// Listed in an order of its own: MemoBox with value 8 comes second and SubReport with value 9
// comes last. A position in this list must not be used as a control type.
constexpr auto kControlTypeItems = std::to_array<CEnumItem>({
    {1, u"StaticBox", 21022}, // 静态框
    {8, u"MemoBox", 21023}, // 文字框
    {2, u"ShapeBox", 21024}, // 图形框
    {10, u"Line", 21025}, // 线段
    {12, u"Barcode", 21027}, // 条形码
    {11, u"Chart", 21026}, // 图表
    {7, u"PictureBox", 21028}, // 图像框
    {6, u"RichTextBox", 21029}, // RTF文本框
    {3, u"SystemVarBox", 21030}, // 系统变量框
    {4, u"FieldBox", 21031}, // 字段框
    {5, u"SummaryBox", 21032}, // 统计框
    {9, u"SubReport", 21033}, // 子报表
});

constexpr auto kBackStyleItems = std::to_array<CEnumItem>({
    {1, u"Normal", 21034}, // 填充
    {2, u"Transparent", 21035}, // 透明
});

// Bits like those of the border styles: anchoring to left and right is 1 + 4 = 5. The dock list
// uses similar names with different numbers, so the two cannot be exchanged.
constexpr auto kAnchorItems = std::to_array<CEnumItem>({
    {1, u"Left", 21036}, // 左
    {2, u"Top", 21037}, // 上
    {4, u"Right", 21038}, // 右
    {8, u"Bottom", 21039}, // 下
});

constexpr auto kAlignColumnSideItems = std::to_array<CEnumItem>({
    {1, u"Left", 21040}, // 左端
    {2, u"Right", 21041}, // 右端
    {3, u"Both", 21042}, // 左右两端
});

// Both is 3, the sum of Horizontal, 1, and Vertical, 2, and None is 0.
constexpr auto kCenterItems = std::to_array<CEnumItem>({
    {0, u"None", 21043}, // 不应用
    {1, u"Horizontal", 21044}, // 水平
    {2, u"Vertical", 21045}, // 垂直
    {3, u"Both", 21046}, // 水平垂直
});

// Plain alternatives and not bits: Right is 3 here but 4 in the anchor list, and Left and Top
// cannot be added to get a corner.
constexpr auto kDockItems = std::to_array<CEnumItem>({
    {0, u"None", 21047}, // 不应用
    {1, u"Left", 21048}, // 左端
    {2, u"Top", 21049}, // 上端
    {3, u"Right", 21050}, // 右端
    {4, u"Bottom", 21051}, // 下端
    {5, u"Fill", 21052}, // 充满
});

// Content comes first although its value is 2.
constexpr auto kPrintTypeItems = std::to_array<CEnumItem>({
    {2, u"Content", 21053}, // 内容
    {1, u"Form", 21054}, // 表单
});

// Each value joins a horizontal part, 1 left, 2 centre or 4 right, with a vertical part, 16 top,
// 32 middle or 64 bottom. MiddleCenter is 32 + 2 = 34 and BottomRight is 64 + 4 = 68. The bottom
// row is listed before the middle one, so the values do not rise steadily.
constexpr auto kTextAlignItems = std::to_array<CEnumItem>({
    {17, u"TopLeft", 21055}, // 左上
    {18, u"TopCenter", 21056}, // 中上
    {20, u"TopRight", 21057}, // 右上
    {65, u"BottomLeft", 21058}, // 左下
    {66, u"BottomCenter", 21059}, // 中下
    {68, u"BottomRight", 21060}, // 右下
    {33, u"MiddleLeft", 21061}, // 左中
    {34, u"MiddleCenter", 21062}, // 中中
    {36, u"MiddleRight", 21063}, // 右中
});

// The values combine bits that the names spell out: 1 for U2D, 2 for D2U, 4 for L2R, 8 for R2L and
// 16 for the final 1. U2DL2R0 is 1 + 4 = 5 and D2UL2R1 is 2 + 4 + 16 = 22. Invert is 2 + 8 + 16 =
// 26. Only the listed combinations are offered.
constexpr auto kTextOrientationItems = std::to_array<CEnumItem>({
    {0, u"Default", 21064}, // 默认
    {5, u"U2DL2R0", 21065}, // 从上至下从左至右0
    {22, u"D2UL2R1", 21066}, // 从下至上从左至右1
    {9, u"U2DR2L0", 21067}, // 从上至下从右至左0
    {25, u"U2DR2L1", 21068}, // 从上至下从右至左1
    {26, u"Invert", 21069}, // 倒影
});

constexpr auto kShapeTypeItems = std::to_array<CEnumItem>({
    {1, u"Circle", 21095}, // 圆
    {2, u"Ellipse", 21096}, // 椭圆
    {3, u"Rectangle", 21097}, // 矩形
    {4, u"RoundRect", 21098}, // 圆角矩形
    {5, u"RoundSquare", 21099}, // 圆角正方形
    {6, u"Square", 21100}, // 正方形
    {7, u"Line", 21101}, // 线
});

constexpr auto kChartTypeItems = std::to_array<CEnumItem>({
    {1, u"BarChart", 21119}, // 柱状图
    {2, u"PieChart", 21120}, // 饼图
    {3, u"LineChart", 21121}, // 连线图
    {4, u"StepBarChart", 21122}, // 叠加柱状图
    {5, u"XYScatterChart", 21123}, // 散列点图
    {6, u"XYLineChart", 21124}, // 散列连线图
    {7, u"CurveLineChart", 21125}, // 曲线图
    {8, u"XYCurveLineChart", 21126}, // 散列曲线图
    {9, u"Bubble", 21127}, // 气泡图
});

// Variants of one symbology are separate types: Code128 takes 6 to 8 for its A, B and C sets, and
// the EAN128 forms take 21 to 23.
constexpr auto kBarcodeTypeItems = std::to_array<CEnumItem>({
    {1, u"Code25_Interleaved", 21128}, // Code25_Interleaved
    {2, u"Code25_Industrial", 21129}, // Code25_Industrial
    {3, u"Code25_Matrix", 21130}, // Code25_Matrix
    {4, u"Code39", 21131}, // Code39
    {5, u"Code39Extended", 21132}, // Code39Extended
    {6, u"Code128A", 21133}, // Code128A
    {7, u"Code128B", 21134}, // Code128B
    {8, u"Code128C", 21135}, // Code128C
    {9, u"Code93", 21136}, // Code93
    {10, u"Code93Extended", 21137}, // Code93Extended
    {11, u"CodeMSI", 21138}, // CodeMSI
    {12, u"CodePostNet", 21139}, // CodePostNet
    {13, u"CodeCodabar", 21140}, // CodeCodabar
    {14, u"CodeEAN8", 21141}, // CodeEAN8
    {15, u"CodeEAN13", 21142}, // CodeEAN13
    {16, u"CodeUPC_A", 21143}, // CodeUPC_A
    {17, u"CodeUPC_E0", 21144}, // CodeUPC_E0
    {18, u"CodeUPC_E1", 21145}, // CodeUPC_E1
    {19, u"CodeUPC_Supp2", 21146}, // CodeUPC_Supp2
    {20, u"CodeUPC_Supp5", 21147}, // CodeUPC_Supp5
    {21, u"CodeEAN128A", 21148}, // CodeEAN128A
    {22, u"CodeEAN128B", 21149}, // CodeEAN128B
    {23, u"CodeEAN128C", 21150}, // CodeEAN128C
});

// None is 1 in this list, not 0, so a zero value matches no entry.
constexpr auto kCaptionPositionItems = std::to_array<CEnumItem>({
    {1, u"None", 21151}, // 无
    {2, u"Above", 21152}, // 上边
    {3, u"Below", 21153}, // 下边
});

constexpr auto kBarcodeDirectionItems = std::to_array<CEnumItem>({
    {1, u"LeftToRight", 21154}, // 左到右
    {2, u"RightToLeft", 21155}, // 右到左
    {3, u"TopToBottom", 21156}, // 上到下
    {4, u"dBottomToTop", 21157}, // 下到上
});

constexpr auto kBarcodeAlignmentItems = std::to_array<CEnumItem>({
    {1, u"Near", 21158}, // 近端
    {2, u"Center", 21159}, // 居中
    {3, u"Far", 21160}, // 远端
});

// Center is 3, in the middle of the list, and is the default of the report's WatermarkAlignment
// row. These numbers are unrelated to the text alignment values, where the centre is 34.
constexpr auto kPictureAlignmentItems = std::to_array<CEnumItem>({
    {1, u"TopLeft", 21102}, // 左上
    {2, u"TopRight", 21103}, // 右上
    {3, u"Center", 21104}, // 居中
    {4, u"BottomLeft", 21105}, // 左下
    {5, u"BottomRight", 21106}, // 右下
});

// Clip, 1, is the default of the report's WatermarkSizeMode row.
constexpr auto kSizeModeItems = std::to_array<CEnumItem>({
    {1, u"Clip", 21107}, // 修剪
    {2, u"Stretch", 21108}, // 铺满
    {3, u"Zoom", 21109}, // 缩放
    {4, u"EnsureFullView", 21110}, // 完整显示
});

constexpr auto kSectionKindItems = std::to_array<CEnumItem>({
    {1, u"PageHeader", 21161}, // 页眉
    {2, u"ReportHeader", 21162}, // 报表头
    {3, u"ReportFooter", 21163}, // 报表尾
    {4, u"PageFooter", 21164}, // 页脚
});

// Plain alternatives: BeforeAfter has its own value 4 and is not a sum of Before, 2, and After, 3.
// Code that asks for a break before the section has to accept both 2 and 4.
constexpr auto kNewPageItems = std::to_array<CEnumItem>({
    {1, u"None", 21165}, // 不应用
    {2, u"Before", 21166}, // 节前
    {3, u"After", 21167}, // 节后
    {4, u"BeforeAfter", 21168}, // 节前与节后
});

// Same values and English names as the list above, but separate string ids, because the native
// texts speak of page columns instead of sections.
constexpr auto kNewPageColumnItems = std::to_array<CEnumItem>({
    {1, u"None", 21169}, // 不应用
    {2, u"Before", 21170}, // 页栏前
    {3, u"After", 21171}, // 页栏后
    {4, u"BeforeAfter", 21172}, // 页栏前与页栏后
});

constexpr auto kGroupKeepTogetherItems = std::to_array<CEnumItem>({
    {1, u"None", 21173}, // 不应用
    {2, u"FirstDetail", 21174}, // 第一个记录行
    {3, u"All", 21175}, // 整个
});

// OnGroupHeaderPage is 10, which is OnGroupHeader, 8, plus OnPage, 2. None is 1 and not 0, so it
// occupies a bit of its own.
constexpr auto kRepeatStyleItems = std::to_array<CEnumItem>({
    {1, u"None", 21176}, // 不应用
    {2, u"OnPage", 21177}, // 新页
    {4, u"OnPageColumn", 21178}, // 新页栏
    {8, u"OnGroupHeader", 21179}, // 新分组头
    {10, u"OnGroupHeaderPage", 21180}, // 新分组头新页
});

// Currency, 4, is listed before Float, 3. These are the types of fields; the parameter list
// further down numbers its types differently.
constexpr auto kFieldTypeItems = std::to_array<CEnumItem>({
    {1, u"String", 21181}, // 字符串
    {2, u"Integer", 21182}, // 整数
    {4, u"Currency", 21183}, // 货币金额
    {3, u"Float", 21184}, // 浮点数
    {5, u"Boolean", 21185}, // 布尔
    {6, u"DateTime", 21186}, // 日期时间
    {7, u"Binary", 21187}, // 二进制
});

// Apart from None, the values rise with the length of the period, from Day, 1, to Year, 8.
constexpr auto kPeriodTypeItems = std::to_array<CEnumItem>({
    {0, u"None", 21188}, // 不应用
    {1, u"Day", 21189}, // 日
    {2, u"Week", 21190}, // 星期
    {3, u"ThirdMonth", 21191}, // 旬
    {4, u"HalfMonth", 21192}, // 半月
    {5, u"Month", 21193}, // 月
    {6, u"Quarter", 21194}, // 季度
    {7, u"HalfYear", 21195}, // 半年
    {8, u"Year", 21196}, // 年
});

// Middle is 3 and comes after Bottom, 2, so the numbers do not follow the positions from top to
// bottom.
constexpr auto kVAlignItems = std::to_array<CEnumItem>({
    {1, u"Top", 21197}, // 上端
    {2, u"Bottom", 21198}, // 下端
    {3, u"Middle", 21199}, // 居中
});

// The four ToNewPage forms, 5 to 8, are grouped ahead of the two scaling choices, 3 and 4, so the
// list order differs from the numeric order.
constexpr auto kPrintAdaptMethodItems = std::to_array<CEnumItem>({
    {1, u"Discard", 21200}, // 丢弃
    {2, u"Wrap", 21201}, // 绕行
    {5, u"ToNewPage", 21202}, // 横向分页先纵向
    {6, u"ToNewPageEx", 21203}, // 横向分页先横向
    {7, u"ToNewPageRFC", 21204}, // 横向分页并重复固定列先纵向
    {8, u"ToNewPageRFCEx", 21205}, // 横向分页并重复固定列先横向
    {3, u"ResizeToFit", 21206}, // 缩放适应
    {4, u"ShrinkToFit", 21207}, // 按需缩小适应
});

// Not interchangeable with the field types: Boolean is 4 here but 5 there, and 4 there means
// Currency. Convert by meaning and never by number when passing a type between the two.
constexpr auto kParameterDataTypeItems = std::to_array<CEnumItem>({
    {1, u"String", 21211}, // 字符串
    {2, u"Integer", 21212}, // 整数
    {3, u"Float", 21213}, // 浮点数
    {4, u"Boolean", 21214}, // 布尔
    {5, u"DateTime", 21215}, // 日期时间
});

// One bit for each option, for the report's SharePrintSetupOptions row, whose default of 0 selects
// none. All five together give 1 + 2 + 4 + 8 + 16 = 31.
constexpr auto kSharePrintSetupOptionsItems = std::to_array<CEnumItem>({
    {1, u"PaperMargin", 21223}, // 纸张边距
    {2, u"PaperKind", 21224}, // 纸张类型
    {4, u"PaperOrientation", 21225}, // 纸张方向
    {8, u"PaperSource", 21226}, // 纸张来源
    {16, u"SelectedPrinter", 21227}, // 打印机
});

constexpr auto kCursorItems = std::to_array<CEnumItem>({
    {0, u"Default", 21228}, // 默认
    {1, u"Arrow", 21229}, // 箭头
    {2, u"Magnify", 21230}, // 放大
    {3, u"Finger", 21231}, // 手指
    {4, u"Affirm", 21232}, // 肯定
    {5, u"Negative", 21233}, // 否定
});

// N is deduced from the table, so adding an entry needs no size to be changed elsewhere. The items
// are copied to the end and what the vector already holds is kept; filling the same vector twice
// would list each choice twice.
template <size_t N>
void Append(std::vector<CEnumItem>& items, const std::array<CEnumItem, N>& table)
{
    items.insert(items.end(), table.begin(), table.end());
}

} // namespace

// These functions share one signature, so a catalog row can take any of them as its list source by
// function pointer. They do not clear the vector first.
void FillUnitEnum(std::vector<CEnumItem>& items) { Append(items, kUnitItems); }
void FillScriptTypeEnum(std::vector<CEnumItem>& items) { Append(items, kScriptTypeItems); }
void FillStorageFormatEnum(std::vector<CEnumItem>& items) { Append(items, kStorageFormatItems); }
void FillTextEncodeEnum(std::vector<CEnumItem>& items) { Append(items, kTextEncodeItems); }
void FillBorderStylesEnum(std::vector<CEnumItem>& items) { Append(items, kBorderStylesItems); }
void FillPageColumnDirectionEnum(std::vector<CEnumItem>& items) { Append(items, kPageColumnDirectionItems); }
void FillPenStyleEnum(std::vector<CEnumItem>& items) { Append(items, kPenStyleItems); }
void FillControlTypeEnum(std::vector<CEnumItem>& items) { Append(items, kControlTypeItems); }
void FillBackStyleEnum(std::vector<CEnumItem>& items) { Append(items, kBackStyleItems); }
void FillAnchorEnum(std::vector<CEnumItem>& items) { Append(items, kAnchorItems); }
void FillAlignColumnSideEnum(std::vector<CEnumItem>& items) { Append(items, kAlignColumnSideItems); }
void FillCenterEnum(std::vector<CEnumItem>& items) { Append(items, kCenterItems); }
void FillDockEnum(std::vector<CEnumItem>& items) { Append(items, kDockItems); }
void FillPrintTypeEnum(std::vector<CEnumItem>& items) { Append(items, kPrintTypeItems); }
void FillTextAlignEnum(std::vector<CEnumItem>& items) { Append(items, kTextAlignItems); }
void FillTextOrientationEnum(std::vector<CEnumItem>& items) { Append(items, kTextOrientationItems); }
void FillShapeTypeEnum(std::vector<CEnumItem>& items) { Append(items, kShapeTypeItems); }
void FillChartTypeEnum(std::vector<CEnumItem>& items) { Append(items, kChartTypeItems); }
void FillBarcodeTypeEnum(std::vector<CEnumItem>& items) { Append(items, kBarcodeTypeItems); }
void FillCaptionPositionEnum(std::vector<CEnumItem>& items) { Append(items, kCaptionPositionItems); }
void FillBarcodeDirectionEnum(std::vector<CEnumItem>& items) { Append(items, kBarcodeDirectionItems); }
void FillBarcodeAlignmentEnum(std::vector<CEnumItem>& items) { Append(items, kBarcodeAlignmentItems); }
void FillPictureAlignmentEnum(std::vector<CEnumItem>& items) { Append(items, kPictureAlignmentItems); }
void FillSizeModeEnum(std::vector<CEnumItem>& items) { Append(items, kSizeModeItems); }
void FillSectionKindEnum(std::vector<CEnumItem>& items) { Append(items, kSectionKindItems); }
void FillNewPageEnum(std::vector<CEnumItem>& items) { Append(items, kNewPageItems); }
void FillNewPageColumnEnum(std::vector<CEnumItem>& items) { Append(items, kNewPageColumnItems); }
void FillGroupKeepTogetherEnum(std::vector<CEnumItem>& items) { Append(items, kGroupKeepTogetherItems); }
void FillRepeatStyleEnum(std::vector<CEnumItem>& items) { Append(items, kRepeatStyleItems); }
void FillFieldTypeEnum(std::vector<CEnumItem>& items) { Append(items, kFieldTypeItems); }
void FillPeriodTypeEnum(std::vector<CEnumItem>& items) { Append(items, kPeriodTypeItems); }
void FillVAlignEnum(std::vector<CEnumItem>& items) { Append(items, kVAlignItems); }
void FillPrintAdaptMethodEnum(std::vector<CEnumItem>& items) { Append(items, kPrintAdaptMethodItems); }
void FillParameterDataTypeEnum(std::vector<CEnumItem>& items) { Append(items, kParameterDataTypeItems); }
// Supplies the flags for a bitset row rather than the choices of a single-value enum row.
void FillSharePrintSetupOptionsEnum(std::vector<CEnumItem>& items) { Append(items, kSharePrintSetupOptionsItems); }
void FillCursorEnum(std::vector<CEnumItem>& items) { Append(items, kCursorItems); }

} // namespace KXDesign::KXProperty
