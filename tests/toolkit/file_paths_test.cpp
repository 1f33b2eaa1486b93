// Path operations, file-name characters, splitting and reading whole text
// files, by tables.
#include "toolkit/file_paths.h"

#include "platform/richedit/code_page.h"
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace KXDesign;

namespace {

// Returns the path it was given so that a call can stand inside the argument of a read. The file
// is closed and flushed when the local QFile is destroyed, so the bytes are in place before the
// caller reads them. A failed open is recorded but does not end the test.
QString Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
    return path;
}

TEST(FilePaths, DirectoryAndNameSplitAtEitherSeparator)
{
    // The split is at the last separator of either kind, and that separator goes into neither
    // part. "dir/sub\name" therefore gives "dir/sub" and "name". "/report.kxf" gives an empty
    // directory, the same result as a bare file name.
    const struct {
        const char* path;
        const char* directory;
        const char* name;
    } cases[] = {
        {"/home/ann/report.kxf", "/home/ann", "report.kxf"},
        {"report.kxf", "", "report.kxf"},
        {"/report.kxf", "", "report.kxf"},
        {"C:\\Reports\\2024\\sales.kxf", "C:\\Reports\\2024", "sales.kxf"},
        {"mixed\\dir/name.txt", "mixed\\dir", "name.txt"},
        {"dir/sub\\name", "dir/sub", "name"},
        {"folder/", "folder", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PathDirectory(QString::fromUtf8(c.path)), QString::fromUtf8(c.directory)) << c.path;
        EXPECT_EQ(PathFileName(QString::fromUtf8(c.path)), QString::fromUtf8(c.name)) << c.path;
    }
}

TEST(FilePaths, FileNameCharacters)
{
    // A QByteArray made from a literal leaves out the terminating NUL, so the loop sees just the
    // nine characters written here.
    for (const char c : QByteArray("/,;*?\"<>|")) {
        EXPECT_FALSE(IsFileNameChar(QLatin1Char(c))) << c;
        EXPECT_FALSE(IsValidFileNameChar(QLatin1Char(c))) << c;
    }
    // The backslash is the one character in this test on which the two functions differ.
    EXPECT_TRUE(IsFileNameChar(QLatin1Char('\\')));
    EXPECT_FALSE(IsValidFileNameChar(QLatin1Char('\\')));
    for (const QChar c : QStringLiteral("aZ09 .-_:()报")) {
        EXPECT_TRUE(IsFileNameChar(c)) << int(c.unicode());
        EXPECT_TRUE(IsValidFileNameChar(c)) << int(c.unicode());
    }
}

TEST(FilePaths, FileExtension)
{
    // A dot counts when it comes after the last separator and something follows it. "/a.b/report"
    // fails on the first condition and "report." on the second, while ".profile" passes with
    // nothing before its dot.
    const struct {
        const char* path;
        bool has;
    } cases[] = {
        {"report.kxf", true}, {"/a.b/report", false}, {"C:\\a.b\\report", false}, {"report.", false},
        {"archive.tar.gz", true}, {".profile", true}, {"", false}, {"dir/x.y", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HasFileExtension(QString::fromUtf8(c.path)), c.has) << c.path;
}

TEST(FilePaths, SplitTextDropsEmptyTokens)
{
    // Each character of the delimiter string splits by itself, so ",;" cuts "a,b;c" into three.
    // With no delimiters the whole text is one token.
    const struct {
        const char* text;
        const char* delimiters;
        QStringList tokens;
    } cases[] = {
        {"a,b;c", ",;", {"a", "b", "c"}},
        {",,a,,b,", ",", {"a", "b"}},
        {"one two", ",", {"one two"}},
        {"", ",", {}},
        {";;;", ";", {}},
        {"x", "", {"x"}},
    };
    for (const auto& c : cases) {
        // The list starts with an entry to show that SplitText appends and does not clear. For
        // ";;;" the result is that entry alone.
        QStringList tokens{QStringLiteral("kept")};
        SplitText(QString::fromUtf8(c.text), QString::fromUtf8(c.delimiters), &tokens);
        EXPECT_EQ(tokens, QStringList{QStringLiteral("kept")} + c.tokens) << c.text;
    }
}

TEST(FilePaths, ReadFileTextConvertsFromTheAnsiCodePage)
{
    const QString dir = KXTest::TempDir();
    const QByteArray gbk = KXPlatform::EncodeCodePage(QStringLiteral("报表 report"), 936);
    // The explicit length 12 (6 + 1 + 5) keeps the NUL and the text after it in the file, and the
    // expected text ends at the NUL.
    const struct {
        const char* name;
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"gbk.txt", gbk, QStringLiteral("报表 report")},
        {"nul.txt", QByteArray("before\0after", 12), QStringLiteral("before")},
        {"empty.txt", QByteArray(), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadFileText(Write(dir + u'/' + QLatin1String(c.name), c.bytes)), c.text) << c.name;
    // A missing file, a directory and an empty path give empty text. A null QString equals an
    // empty one, so these checks do not tell the two apart.
    EXPECT_EQ(ReadFileText(dir + QStringLiteral("/missing.txt")), QString());
    EXPECT_EQ(ReadFileText(dir), QString());
    EXPECT_EQ(ReadFileText(QString()), QString());

    // Larger than the cap: not read at all (the file is sparse).
    QFile huge(dir + QStringLiteral("/huge.txt"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    // One byte over the cap is the smallest size refused. The step is asserted because a file left
    // empty would also read as empty text and hide a failure.
    ASSERT_TRUE(huge.resize(kMaxWholeFileBytes + 1));
    huge.close();
    EXPECT_EQ(ReadFileText(huge.fileName()), QString());
}

TEST(FilePaths, LongPathsAndBackslashPathsAreRead)
{
    QString dir = KXTest::TempDir();
    // Six names of 50 characters with their separators add 306 characters, so the path passes 300
    // however short the temporary directory is.
    for (int i = 0; i < 6; ++i)
        dir += u'/' + QString(50, QChar(u'a' + i));
    ASSERT_TRUE(QDir().mkpath(dir));
    const QString path = Write(dir + u'/' + QString(40, u'n') + QStringLiteral(".txt"), "long");
    ASSERT_GT(path.size(), 300);
    EXPECT_EQ(ReadFileText(path), QStringLiteral("long"));

    // A path from a report written on Windows, with "\" between its parts.
    const QString windows = QString(path).replace(u'/', u'\\');
    EXPECT_EQ(LocalFilePath(windows), path);
    EXPECT_EQ(ReadFileText(windows), QStringLiteral("long"));
    // A file whose own name holds "\" is opened as it is.
    const QString literal = Write(KXTest::TempDir() + QStringLiteral("/back\\slash.txt"), "literal");
    // The path exists as written. Changing its backslash would lead to "slash.txt" in a directory
    // "back", which this test does not create.
    EXPECT_EQ(LocalFilePath(literal), literal);
    EXPECT_EQ(ReadFileText(literal), QStringLiteral("literal"));
}

} // namespace
