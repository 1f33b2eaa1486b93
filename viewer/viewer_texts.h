/*
 * Holds the viewers' user-visible wording as UTF-16 constants, which need a conversion such as
 * QString::fromUtf16 before use. Those with %1 or %2 are templates whose markers must be filled
 * before display.
 */
#pragma once
// The texts the viewers show.
namespace KXEngine::ViewerTexts {

inline constexpr const char16_t* kNoConnection = u"没有定义数据库连接串，无法执行查询 SQL 语句。";
inline constexpr const char16_t* kConnectFailed = u"未能连接到数据源：%1";
// Fill both markers in one arg(sql, error) call: with chained calls, a "%1" or "%2" inside the SQL
// itself would be taken for a marker.
inline constexpr const char16_t* kQueryFailed = u"未能用指定的查询 SQL 语句 '%1' 打开数据：%2";
inline constexpr const char16_t* kMissingParameter = u"没有定义参数‘%1’，打开查询SQL失败。";
inline constexpr const char16_t* kRecordCount = u"记录数：%1";
inline constexpr const char16_t* kRefresh = u"刷新";
inline constexpr const char16_t* kFirstPage = u"首页";
inline constexpr const char16_t* kPreviousPage = u"上一页";
inline constexpr const char16_t* kNextPage = u"下一页";
inline constexpr const char16_t* kLastPage = u"末页";
inline constexpr const char16_t* kPageOf = u"/ %1";
inline constexpr const char16_t* kWholePage = u"整页";
inline constexpr const char16_t* kPageWidth = u"页宽";
inline constexpr const char16_t* kPrint = u"打印";
inline constexpr const char16_t* kNoReport = u"没有报表。";
// Booleans without texts of their own, when no string module gives them.
inline constexpr const char16_t* kTrue = u"是";
inline constexpr const char16_t* kFalse = u"否";

} // namespace KXEngine::ViewerTexts
