/*
 * Checks the enumeration lists that the filler functions build, and the table of named colours
 * with the functions that turn a colour into text or into a plain colour value. The vocabulary
 * test is driven by one static table: for each entry it runs the filler, compares sample items
 * with expected rows, then looks up the text of every item in the string resources. One set of ids
 * is shared by all entries, so a clash between two different lists is found as well. The colour
 * tests treat the order of the table as fixed and compare it with the callback enumeration, the
 * text conversion and the system colours.
 */
#include "property/named_colors.h"
#include "property/vocabularies.h"

#include "platform/gdi/gdi.h"
#include "toolkit/resource_strings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using namespace KXDesign::KXProperty;

namespace {

using Filler = void (*)(std::vector<CEnumItem>&);

// One expected item. The text is UTF-8 and is compared with the string resource that the id refers
// to, so a wrong id and a wrong string both fail.
struct Row {
    int32_t value;
    const char* name;
    int32_t id;
    const char* text;
};

// One filler with what it must append. The size covers the whole list, while the rows are only
// samples of it.
struct Vocabulary {
    const char* filler;
    Filler fill;
    size_t size;
    std::vector<Row> rows; // checked at their own index: first, inner, last
    // Runs parallel to rows: rows[i] is expected at zero-based position at[i] of the filled list.
    // Position, value and id are independent of each other. In ControlType, value 12 with id 21027
    // sits at position 4, and value 11 with id 21026 at position 5.
    std::vector<size_t> at;
};

QString Name(const CEnumItem& item) { return QString::fromUtf16(item.englishName); }

const std::vector<Vocabulary>& Vocabularies()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. A new entry also changes the two totals checked at the end of the first test.
    static const std::vector<Vocabulary> table = {
        {"Unit", FillUnitEnum, 2, {{1, "cm", 21000, "厘米"}, {2, "inch", 21001, "英寸"}}, {0, 1}},
        {"ScriptType", FillScriptTypeEnum, 2, {{2, "VBScript", 21003, "VBScript"}}, {1}},
        {"StorageFormat", FillStorageFormatEnum, 3, {{3, "BinBase64", 21006, "Base64编码"}}, {2}},
        {"TextEncode", FillTextEncodeEnum, 3, {{1, "ANSI", 21234, "ANSI"}, {3, "Unicode", 21236, "Unicode"}}, {0, 2}},
        {"BorderStyles", FillBorderStylesEnum, 4, {{4, "DrawRight", 21009, "画右"}, {8, "DrawBottom", 21010, "画下"}}, {2, 3}},
        {"PageColumnDirection", FillPageColumnDirectionEnum, 2, {{2, "AcrossDown", 21012, "先从左到右"}}, {1}},
        {"PenStyle", FillPenStyleEnum, 7, {{0, "Solid", 21015, "实线"}, {6, "InsideFrame", 21021, "凹框线"}}, {0, 6}},
        {"ControlType", FillControlTypeEnum, 12,
         {{1, "StaticBox", 21022, "静态框"}, {12, "Barcode", 21027, "条形码"}, {11, "Chart", 21026, "图表"},
          {9, "SubReport", 21033, "子报表"}},
         {0, 4, 5, 11}},
        {"BackStyle", FillBackStyleEnum, 2, {{2, "Transparent", 21035, "透明"}}, {1}},
        {"Anchor", FillAnchorEnum, 4, {{1, "Left", 21036, "左"}, {8, "Bottom", 21039, "下"}}, {0, 3}},
        {"AlignColumnSide", FillAlignColumnSideEnum, 3, {{3, "Both", 21042, "左右两端"}}, {2}},
        {"Center", FillCenterEnum, 4, {{0, "None", 21043, "不应用"}, {3, "Both", 21046, "水平垂直"}}, {0, 3}},
        {"Dock", FillDockEnum, 6, {{5, "Fill", 21052, "充满"}}, {5}},
        {"PrintType", FillPrintTypeEnum, 2, {{2, "Content", 21053, "内容"}, {1, "Form", 21054, "表单"}}, {0, 1}},
        {"TextAlign", FillTextAlignEnum, 9,
         {{17, "TopLeft", 21055, "左上"}, {65, "BottomLeft", 21058, "左下"}, {36, "MiddleRight", 21063, "右中"}},
         {0, 3, 8}},
        {"TextOrientation", FillTextOrientationEnum, 6,
         {{22, "D2UL2R1", 21066, "从下至上从左至右1"}, {26, "Invert", 21069, "倒影"}}, {2, 5}},
        {"SummaryFun", FillSummaryFunEnum, 17, {{1, "Sum", 21070, "合计"}, {17, "MaxN", 21086, "第N个最大值"}}, {0, 16}},
        {"SystemVar", FillSystemVarEnum, 9,
         {{8, "RowNo", 21090, "行号"}, {4, "RecordNo", 21091, "记录号"}, {9, "GroupOrderNo", 21237, "分组序号"}},
         {3, 4, 8}},
        {"ShapeType", FillShapeTypeEnum, 7, {{4, "RoundRect", 21098, "圆角矩形"}, {7, "Line", 21101, "线"}}, {3, 6}},
        {"ChartType", FillChartTypeEnum, 9, {{1, "BarChart", 21119, "柱状图"}, {9, "Bubble", 21127, "气泡图"}}, {0, 8}},
        {"BarcodeType", FillBarcodeTypeEnum, 23,
         {{1, "Code25_Interleaved", 21128, "Code25_Interleaved"}, {16, "CodeUPC_A", 21143, "CodeUPC_A"},
          {23, "CodeEAN128C", 21150, "CodeEAN128C"}},
         {0, 15, 22}},
        {"CaptionPosition", FillCaptionPositionEnum, 3, {{3, "Below", 21153, "下边"}}, {2}},
        {"BarcodeDirection", FillBarcodeDirectionEnum, 4, {{4, "dBottomToTop", 21157, "下到上"}}, {3}},
        {"BarcodeAlignment", FillBarcodeAlignmentEnum, 3, {{2, "Center", 21159, "居中"}}, {1}},
        {"PictureAlignment", FillPictureAlignmentEnum, 5, {{3, "Center", 21104, "居中"}, {5, "BottomRight", 21106, "右下"}}, {2, 4}},
        {"SizeMode", FillSizeModeEnum, 4, {{4, "EnsureFullView", 21110, "完整显示"}}, {3}},
        {"SectionKind", FillSectionKindEnum, 4, {{1, "PageHeader", 21161, "页眉"}, {4, "PageFooter", 21164, "页脚"}}, {0, 3}},
        {"NewPage", FillNewPageEnum, 4, {{4, "BeforeAfter", 21168, "节前与节后"}}, {3}},
        {"NewPageColumn", FillNewPageColumnEnum, 4, {{2, "Before", 21170, "页栏前"}}, {1}},
        {"GroupKeepTogether", FillGroupKeepTogetherEnum, 3, {{2, "FirstDetail", 21174, "第一个记录行"}}, {1}},
        {"RepeatStyle", FillRepeatStyleEnum, 5, {{4, "OnPageColumn", 21178, "新页栏"}, {10, "OnGroupHeaderPage", 21180, "新分组头新页"}}, {2, 4}},
        {"FieldType", FillFieldTypeEnum, 7, {{4, "Currency", 21183, "货币金额"}, {3, "Float", 21184, "浮点数"}}, {2, 3}},
        {"PeriodType", FillPeriodTypeEnum, 9, {{0, "None", 21188, "不应用"}, {3, "ThirdMonth", 21191, "旬"}, {8, "Year", 21196, "年"}}, {0, 3, 8}},
        {"VAlign", FillVAlignEnum, 3, {{3, "Middle", 21199, "居中"}}, {2}},
        {"PrintAdaptMethod", FillPrintAdaptMethodEnum, 8,
         {{5, "ToNewPage", 21202, "横向分页先纵向"}, {4, "ShrinkToFit", 21207, "按需缩小适应"}}, {2, 7}},
        {"ParameterDataType", FillParameterDataTypeEnum, 5, {{5, "DateTime", 21215, "日期时间"}}, {4}},
        {"SharePrintSetupOptions", FillSharePrintSetupOptionsEnum, 5, {{16, "SelectedPrinter", 21227, "打印机"}}, {4}},
        {"Cursor", FillCursorEnum, 6, {{0, "Default", 21228, "默认"}, {5, "Negative", 21233, "否定"}}, {0, 5}},
    };
    return table;
}

} // namespace

TEST(Vocabularies, SizesRowsAndTexts)
{
    // Declared outside the loop so that ids are compared across all vocabularies, not just within
    // one.
    std::set<int32_t> ids;
    for (const Vocabulary& vocabulary : Vocabularies()) {
        // The same checks run for every entry, so a failure needs the filler's name to show which
        // list it came from.
        SCOPED_TRACE(vocabulary.filler);
        // The marker item shows whether a filler clears or overwrites what the caller already had.
        std::vector<CEnumItem> items{{-99, u"Before", 1}};
        vocabulary.fill(items); // appends behind what is there
        // The extra one is the marker: Unit has 2 items, so 3 are expected. The assertion ends the
        // test on a wrong size, before positions are read from the list.
        ASSERT_EQ(items.size(), vocabulary.size + 1);
        EXPECT_EQ(items[0].value, -99);
        // With the marker gone, the positions in the table count from the filler's own first item.
        items.erase(items.begin());
        ASSERT_EQ(vocabulary.rows.size(), vocabulary.at.size());
        for (size_t i = 0; i < vocabulary.rows.size(); ++i) {
            const Row& row = vocabulary.rows[i];
            const CEnumItem& item = items.at(vocabulary.at[i]);
            EXPECT_EQ(item.value, row.value);
            EXPECT_EQ(Name(item), QString::fromUtf8(row.name));
            EXPECT_EQ(item.displayId, row.id);
            EXPECT_EQ(KXReuse::GetResString(static_cast<UINT>(item.displayId)), QString::fromUtf8(row.text));
        }
        for (const CEnumItem& item : items) {
            // Every native text is in the string table, and no two items share one id.
            EXPECT_FALSE(KXReuse::GetResString(static_cast<UINT>(item.displayId)).isEmpty()) << item.displayId;
            // The second member is false when the id is already in the set, which reports the
            // duplicate at the item that repeats it.
            EXPECT_TRUE(ids.insert(item.displayId).second) << item.displayId;
            // The pointer is tested before its first character is read, so a null name fails the
            // check without being dereferenced.
            EXPECT_TRUE(item.englishName && item.englishName[0]);
        }
    }
    // 38 vocabularies, 218 items, each with its own text.
    EXPECT_EQ(Vocabularies().size(), 38u);
    // This equals the sum of all the sizes only if no id occurs twice, because a set drops
    // repeats.
    EXPECT_EQ(ids.size(), 218u);
}

TEST(Vocabularies, ValueTextNativeEnglishAndMissing)
{
    std::vector<CEnumItem> cursor;
    FillCursorEnum(cursor);
    // The last argument selects the native text when true and the English name when false. A value
    // without an item, such as 7 below, gives an empty string in both cases.
    EXPECT_EQ(EnumItemText(cursor, 3, true), QString::fromUtf8("手指"));
    EXPECT_EQ(EnumItemText(cursor, 3, false), QStringLiteral("Finger"));
    EXPECT_TRUE(EnumItemText(cursor, 7, true).isEmpty());
    EXPECT_TRUE(EnumItemText(cursor, 7, false).isEmpty());
    // The first item of a value wins.
    std::vector<CEnumItem> twice{{1, u"One", 21000}, {1, u"Again", 21001}};
    EXPECT_EQ(EnumItemText(twice, 1, false), QStringLiteral("One"));
}

TEST(NamedColors, TableOrderAndUniqueness)
{
    // The order is part of the check: positions 0 to 24 hold the system colours by index, and the
    // 18 fixed colours follow, from Black at 25 to White at 42.
    const auto& colors = NamedColors();
    ASSERT_EQ(colors.size(), 43u);
    for (int i = 0; i < 25; ++i) {
        // System colour 8 is stored as 0x80000008. The item's value is signed, so it is cast back
        // to an unsigned colour before comparing.
        EXPECT_EQ(static_cast<OLE_COLOR>(colors[static_cast<size_t>(i)].value), kSystemColorFlag | OLE_COLOR(i));
        EXPECT_EQ(colors[static_cast<size_t>(i)].displayId, 0);
    }
    EXPECT_EQ(Name(colors[0]), QStringLiteral("ScrollBar"));
    EXPECT_EQ(Name(colors[21]), QStringLiteral("3DDkShadow"));
    EXPECT_EQ(Name(colors[24]), QStringLiteral("InfoBk"));
    EXPECT_EQ(Name(colors[25]), QStringLiteral("Black"));
    // Blue is in the high byte of the three, so 0x800000 is blue 128 with no green or red.
    EXPECT_EQ(static_cast<OLE_COLOR>(colors[29].value), 0x800000u);
    EXPECT_EQ(Name(colors[29]), QStringLiteral("Navy"));
    EXPECT_EQ(Name(colors[42]), QStringLiteral("White"));
    // Both sets keep all 43 entries only if no value and no name repeats. The way back from a name
    // to its colour relies on this.
    std::set<OLE_COLOR> values;
    std::set<QString> names;
    for (const CEnumItem& item : colors) {
        values.insert(static_cast<OLE_COLOR>(item.value));
        names.insert(Name(item));
    }
    EXPECT_EQ(values.size(), 43u);
    EXPECT_EQ(names.size(), 43u);

    // The enumeration visits the same items in the same order.
    std::vector<std::pair<OLE_COLOR, QString>> seen;
    // The lambda captures nothing so that it converts to a plain function pointer; the result
    // vector travels through the context argument instead.
    EnumNamedColors(
        [](void* context, OLE_COLOR color, const WCHAR* name) {
            static_cast<std::vector<std::pair<OLE_COLOR, QString>>*>(context)->emplace_back(color,
                                                                                          QString::fromUtf16(name));
        },
        &seen);
    // Stops here on a different count, since the loop below indexes the colour table by the
    // position in this vector.
    ASSERT_EQ(seen.size(), 43u);
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].first, static_cast<OLE_COLOR>(colors[i].value));
        EXPECT_EQ(seen[i].second, Name(colors[i]));
    }
}

TEST(NamedColors, TextAndBack)
{
    using KXPlatform::RGB;
    // Covers a system colour, fixed colours and colours without a name, which become 0x and eight
    // lower-case hex digits. Silver and LtGray differ by one step per channel, 192 against 193,
    // and must keep separate names.
    const struct {
        OLE_COLOR color;
        const char* text;
    } cases[] = {
        {0x80000008u, "WindowText"},
        {RGB(192, 192, 192), "Silver"},
        {RGB(193, 193, 193), "LtGray"},
        {RGB(0xA0, 0xA0, 0xA0), "Gray"},
        {RGB(255, 0, 0), "Red"},
        {RGB(0, 0, 255), "Blue"},
        {RGB(196, 196, 255), "0x00ffc4c4"},  // blue 255, green 196, red 196
        {0x80000019u, "0x80000019"},         // no system colour 25 in the table
        {0x00123456u, "0x00123456"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ColorToText(c.color), QString::fromUtf8(c.text)) << std::hex << c.color;
        // Unnamed colours are recognised by the leading 0 of 0x. Testing for any digit would not
        // do, as the name 3DDkShadow starts with 3.
        const bool named = c.text[0] != '0';
        EXPECT_EQ(FindColorName(c.color) != nullptr, named);
    }
    // Every name leads back to its colour.
    for (const CEnumItem& item : NamedColors()) {
        const QString text = ColorToText(static_cast<OLE_COLOR>(item.value));
        const auto& colors = NamedColors();
        const auto back = std::find_if(colors.begin(), colors.end(), [&](const CEnumItem& c) { return Name(c) == text; });
        // Must hold before the iterator is dereferenced, as a text that matches no name leaves it
        // at the end.
        ASSERT_NE(back, colors.end());
        EXPECT_EQ(back->value, item.value);
    }
}

TEST(NamedColors, ResolveColor)
{
    using namespace KXPlatform;
    // A flagged value is resolved through the system colour index in its low bits. The expected
    // value is read at run time, so the test does not depend on the colours in use. Values without
    // the flag come back unchanged.
    EXPECT_EQ(ResolveColor(kSystemColorFlag | COLOR_BTNFACE), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(ResolveColor(kSystemColorFlag | COLOR_WINDOWTEXT), GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(ResolveColor(RGB(255, 0, 0)), RGB(255, 0, 0));
    EXPECT_EQ(ResolveColor(0x00FFFFFFu), 0x00FFFFFFu);
}
