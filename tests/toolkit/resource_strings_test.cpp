/*
 * Looks up resource strings by id, expands the tabs and placeholders in their texts, and checks
 * that exceptions carry the result. The module that answers the ids is state shared by all
 * callers, so a test that selects another one has to select the designer's again before it ends.
 * The formatting and exception tests build on the same lookup. One test scans the source tree
 * instead and needs the KX_SOURCE_DIR environment variable.
 */
#include "toolkit/char_classes.h"
#include "toolkit/kx_exception.h"
#include "toolkit/message_format.h"
#include "toolkit/resource_strings.h"

#include "platform/win/string_module.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace KXReuse;

namespace {

TEST(ResourceStrings, DesignerTablesAnswerTheirIds)
{
    EXPECT_EQ(GetResString(29024), u"消息");
    EXPECT_EQ(GetResString(23001), u"静态框");
    EXPECT_EQ(GetResString(267), u"CF_KORVEXREPORT");
    // Trailing blanks are part of the text.
    EXPECT_EQ(GetResString(28031), u"数字格式 ");
}

TEST(ResourceStrings, MissingIdGivesEmptyTextAndFalse)
{
    // The old text tells a cleared output from an untouched one: a failed lookup empties the
    // string as well as returning false.
    QString text = QStringLiteral("stale");
    EXPECT_FALSE(LoadResString(20999, &text));
    EXPECT_TRUE(text.isEmpty());
    EXPECT_TRUE(GetResString(20999).isEmpty());
    EXPECT_TRUE(LoadResString(29024, &text));
}

TEST(ResourceStrings, SwitchingModulesReportsChangeAndFallsBackToNothing)
{
    KXPlatform::CStringModule language;
    // Each table line is a decimal id, a tab and the text. The doubled backslash in the second
    // text reaches the reader as the two characters \t, which it turns into a real tab.
    ASSERT_TRUE(language.AddTable(QByteArrayLiteral("29024\tMessage\n23001\tStatic\\tBox\n")));
    bool changed = false;
    SetResourceModule(&language, &changed);
    EXPECT_TRUE(changed);
    EXPECT_EQ(GetResString(29024), u"Message");
    EXPECT_EQ(GetResString(23001), u"Static\tBox");
    // The other module lacks the id: no fallback to the designer's table.
    EXPECT_TRUE(GetResString(23002).isEmpty());
    // Selecting the module already in force counts as no change, and the flag is written even
    // then: it was true before this call.
    SetResourceModule(&language, &changed);
    EXPECT_FALSE(changed);
    // Null selects the designer's module again. This must happen before the end of the test, as
    // the other module is a local object.
    SetResourceModule(nullptr, &changed);
    EXPECT_TRUE(changed);
    EXPECT_EQ(GetResString(29024), u"消息");
}

TEST(ResourceStrings, TableReaderRefusesBadLinesWhole)
{
    // The first two tables start with a good line, so a count of 0 shows that lines read before
    // the bad one are dropped too.
    const QByteArray bad[] = {
        "1\tok\nx\tnot a number\n",
        "1\tok\n1\trepeated\n",
        "1\tbad escape \\q\n",
        "notab\n",
        "1\ttrailing backslash \\",
    };
    for (const auto& table : bad) {
        KXPlatform::CStringModule m;
        EXPECT_FALSE(m.AddTable(table)) << table.constData();
        EXPECT_EQ(m.Count(), 0) << "a refused table adds nothing";
    }
    KXPlatform::CStringModule m;
    // Comment and empty lines are skipped and the \r before the line end is dropped. The escapes
    // leave a, a backslash, b, a line feed and c.
    EXPECT_TRUE(m.AddTable("# comment\n\n7\ta\\\\b\\nc\r\n"));
    QString text;
    ASSERT_TRUE(m.Find(7, &text));
    EXPECT_EQ(text, u"a\\b\nc");
}

TEST(ResourceStrings, ConvertFilterTabsMakesNulSeparatedList)
{
    QString filter = QStringLiteral("报表文件(*.kxf)\t*.kxf\t\t");
    ConvertFilterTabs(filter);
    // Each tab becomes one NUL in place, so three tabs give three NULs. The last two close the
    // final pattern and then the list; QString compares by length, so they count.
    EXPECT_EQ(filter, QStringLiteral("报表文件(*.kxf)") + QChar(0) + QStringLiteral("*.kxf") + QChar(0) + QChar(0));
}

// Every string id that the code asks for by number must be in the designer's tables.
TEST(ResourceStrings, EveryIdTheCodeAsksForExists)
{
    const QString root = qEnvironmentVariable("KX_SOURCE_DIR");
    // With an empty root the scan would go to /src at the top of the file system.
    ASSERT_FALSE(root.isEmpty());
    // Only calls with a decimal literal as first argument match; an id passed through a name or an
    // expression is not checked.
    static const QRegularExpression call(
        QStringLiteral("\\b(?:GetResString|LoadResString|CKXException|ShowMessageBoxRes|AskOkCancelRes|"
                       "AskYesNoCancelRes|ShowErrorMessageRes|SetWindowTextRes)\\s*\\(\\s*(\\d+)"));
    // The id is the third argument here. The two [^,]+ runs step over the first two, which must
    // hold no comma of their own.
    static const QRegularExpression dlgCall(QStringLiteral("\\bSetDlgItemTextRes\\s*\\([^,]+,[^,]+,\\s*(\\d+)"));
    int checked = 0;
    QStringList missing;
    QDirIterator it(root + QStringLiteral("/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString source = QString::fromUtf8(f.readAll());
        for (const auto* re : {&call, &dlgCall}) {
            auto matches = re->globalMatch(source);
            while (matches.hasNext()) {
                const uint id = matches.next().captured(1).toUInt();
                ++checked;
                QString text;
                // Asks the designer's module directly, so the result does not depend on which
                // module is selected.
                if (!KXPlatform::LoadStringFromModule(DesignerModule(), id, &text))
                    missing << QStringLiteral("%1 in %2").arg(id).arg(path.mid(root.size()));
            }
        }
    }
    // A wrong directory or a pattern that matches nothing would also leave the missing list empty.
    EXPECT_GT(checked, 0);
    EXPECT_TRUE(missing.isEmpty()) << missing.join(u'\n').toStdString();
}

// Where ok is false, expected is null and is not read.
struct FormatCase {
    const char16_t* pattern;
    std::vector<FormatArg> args;
    bool ok;
    const char16_t* expected;
};

TEST(MessageFormat, FillsOnlyPlaceholdersTheArgumentsCover)
{
    // An argument is either a number or a text, and its kind must suit the placeholder: %d and %x
    // take numbers, %s and %ls texts. Width and flags work as in printf, so %5d pads 42 to three
    // blanks and 42.
    const FormatCase cases[] = {
        {u"不存在 '%s' 列", {QStringLiteral("单价")}, true, u"不存在 '单价' 列"},
        {u"%d of %d", {1LL, 2LL}, true, u"1 of 2"},
        {u"100%% done", {}, true, u"100% done"},
        {u"[%5d][%-4s][%03d]", {42LL, QStringLiteral("ab"), 7LL}, true, u"[   42][ab  ][007]"},
        {u"%ls and %x", {QStringLiteral("w"), 255LL}, true, u"w and ff"},
        {u"%s %s %s", {QStringLiteral("a"), QStringLiteral("b")}, false, nullptr},   // reads past the arguments
        {u"%d", {QStringLiteral("text")}, false, nullptr},                         // wrong kind
        {u"%s", {5LL}, false, nullptr},
        {u"%n", {5LL}, false, nullptr},                                            // never writes memory
        {u"dangling %", {}, false, nullptr},
    };
    for (const auto& c : cases) {
        QString out = QStringLiteral("untouched");
        EXPECT_EQ(FormatResText(QString::fromUtf16(c.pattern), c.args, &out), c.ok)
            << QString::fromUtf16(c.pattern).toStdString();
        if (c.ok)
            EXPECT_EQ(out, QString::fromUtf16(c.expected));
        else
            EXPECT_EQ(out, u"untouched");
    }
}

TEST(KXException, CarriesTheTextOfItsIdFormattedWithItsArguments)
{
    EXPECT_EQ(CKXException(24012, {QStringLiteral("金额")}).GetMessage(), u"不存在 '金额' 列");
    // Without arguments a placeholder text stays as it is.
    EXPECT_EQ(CKXException(24012).GetMessage(), u"不存在 '%s' 列");
    EXPECT_EQ(CKXException(QStringLiteral("Code93 bad Data")).GetMessage(), u"Code93 bad Data");
    try {
        throw CKXException(24214);
    } catch (const CKXException& e) {
        EXPECT_EQ(e.GetMessage(), GetResString(24214));
        // Needed beside the comparison: if the id were missing, both sides would be empty and
        // equal.
        EXPECT_FALSE(e.GetMessage().isEmpty());
    }
}

TEST(CharClasses, IdentifierAndBlankCharacters)
{
    for (char16_t c : {u'a', u'z', u'A', u'Z', u'0', u'9', u'_'})
        EXPECT_TRUE(IsIdentifierChar(c)) << char(c);
    // Letters outside ASCII are refused as well, among them the full-width A at the end.
    for (char16_t c : {u'-', u' ', u'.', u'é', u'中', u'Ａ'})
        EXPECT_FALSE(IsIdentifierChar(c));
    EXPECT_TRUE(IsBlankChar(u' '));
    EXPECT_TRUE(IsBlankChar(u'\t'));
    EXPECT_FALSE(IsBlankChar(u'\n'));
    EXPECT_FALSE(IsBlankChar(u'\u3000'));
}

} // namespace
