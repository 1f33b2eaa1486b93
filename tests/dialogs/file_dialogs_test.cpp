// The open-file dialogs through the scriptable file-dialog service: the
// filters, flags and initial names they ask with, and what they give back.
#include "dialogs/file_dialogs.h"

#include "platform/win/common_dialogs.h"
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

using namespace KXDesign;
using namespace KXPlatform;

namespace {

// Filter strings hold NUL characters between their parts, and a C string literal passed to
// fromUtf8 would end at the first one. The expected texts are therefore written with "|" and
// converted here: "a|b|" becomes a, NUL, b, NUL. An expected text can't contain a real "|".
QString Nul(const char* text) { return QString::fromUtf8(text).replace(u'|', QChar(0)); }

class FileDialogs : public ::testing::Test {
protected:
    void SetUp() override { KXTest::ResetScriptableServices(); }
    CScriptableCommonDialogService& Dialogs() { return KXTest::CommonDialogs(); }
};

TEST_F(FileDialogs, FilterOfOneTypeAndAllFiles)
{
    EXPECT_EQ(BuildFileFilter(QStringLiteral("RTF文件"), QStringLiteral("rtf")),
              Nul("RTF文件(*.rtf)|*.rtf|全部文件(*.*)|*.*|"));
    // A description that itself contains "%1" must come through literally. A filter built by
    // chained QString::arg calls would put the extension into it.
    EXPECT_EQ(BuildFileFilter(QStringLiteral("100%1"), QStringLiteral("kxf")),
              Nul("100%1(*.kxf)|*.kxf|全部文件(*.*)|*.*|"));
}

TEST_F(FileDialogs, InitialNameKeepsTheDirectoryAndTheValidCharacters)
{
    // Directory and name are trimmed separately and joined with "/", even where the input used a
    // backslash. If no valid character of the name is left, as with "<>|", the directory comes
    // back without a trailing slash; a file in the root keeps its single slash.
    const struct {
        const char* initial;
        const char* name;
    } cases[] = {
        {"/home/ann/<sales>.kxf", "/home/ann/sales.kxf"},
        {"  /home/ann /  report.kxf  ", "/home/ann/report.kxf"},
        {"/home/ann/<>|", "/home/ann"},
        {"/report.kxf", "/report.kxf"},
        {"report?.kxf", "report.kxf"},
        {"C:\\Reports\\a*b.kxf", "C:\\Reports/ab.kxf"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InitialOpenFileName(QString::fromUtf8(c.initial)), QString::fromUtf8(c.name)) << c.initial;
}

TEST_F(FileDialogs, OpenDialogAsksCentredWithTheFilterAndReturnsPathAndTitle)
{
    // Paths are not cut at 260 characters.
    const QString chosen = QStringLiteral("/data/") + QString(300, u'x') + QStringLiteral("/报表.rtf");
    // The answer is queued before the call that consumes it. This path has 6 + 300 + 7 = 313
    // characters.
    Dialogs().QueueFile(chosen);
    // Both outputs start with old text, so a call that left them untouched would show.
    QString path = QStringLiteral("old");
    QString title = QStringLiteral("old");
    ASSERT_TRUE(ShowOpenFileDialog(&path, QStringLiteral("RTF文件"), QStringLiteral("rtf"),
                                   QStringLiteral("/home/ann/<draft>.rtf"), &title));
    EXPECT_EQ(path, chosen);
    EXPECT_EQ(title, QStringLiteral("报表.rtf"));
    const auto* request = Dialogs().Last();
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->kind, CScriptableCommonDialogService::Kind::Open);
    EXPECT_EQ(request->file.lpstrFile, QStringLiteral("/home/ann/draft.rtf"));
    EXPECT_EQ(request->file.lpstrFilter, BuildFileFilter(QStringLiteral("RTF文件"), QStringLiteral("rtf")));
    EXPECT_TRUE(request->file.lpstrDefExt.isEmpty());
    EXPECT_EQ(request->file.Flags, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_EXPLORER
                                       | OFN_ENABLEHOOK);

    Dialogs().QueueFileCancel();
    // Cancel must clear both outputs, which still hold the file chosen above.
    EXPECT_FALSE(ShowOpenFileDialog(&path, QStringLiteral("RTF文件"), QStringLiteral("rtf"), QString(), &title));
    EXPECT_TRUE(path.isEmpty());
    EXPECT_TRUE(title.isEmpty());

    Dialogs().QueueFile(QStringLiteral("/tmp/a.kxf"));
    ASSERT_TRUE(PromptOpenFileName(&path, QStringLiteral("报表文件"), QStringLiteral("kxf"), QString()));
    EXPECT_EQ(path, QStringLiteral("/tmp/a.kxf"));
    Dialogs().QueueFile(QStringLiteral("/tmp/b.kxf"));
    ASSERT_TRUE(PromptOpenFileNameAndTitle(&path, QStringLiteral("报表文件"), QStringLiteral("kxf"),
                                           QStringLiteral("/tmp/a.kxf"), &title));
    EXPECT_EQ(path, QStringLiteral("/tmp/b.kxf"));
    EXPECT_EQ(title, QStringLiteral("b.kxf"));
    // An initial name with nothing to strip reaches the dialog unchanged.
    EXPECT_EQ(Dialogs().Last()->file.lpstrFile, QStringLiteral("/tmp/a.kxf"));
}

TEST_F(FileDialogs, PictureBrowserOffersThreeFilters)
{
    Dialogs().QueueFile(QStringLiteral("/pictures/back.png"));
    EXPECT_EQ(BrowsePictureFile(), QStringLiteral("/pictures/back.png"));
    const auto* request = Dialogs().Last();
    ASSERT_NE(request, nullptr);
    // Each filter is a pair: the shown text lists its extensions with commas, the pattern after it
    // separates them with semicolons.
    EXPECT_EQ(request->file.lpstrFilter,
              Nul("所有图像文件(*.bmp,*.jpg,*.jpeg,*.gif,*.ico,*.emf,*.wmf)|*.bmp;*.jpg;*.jpeg;*.gif;*.ico;*.emf;*.wmf|"
                  "BMP文件(*.bmp,*.jpg,*.jpeg,*.gif,*.ico)|*.bmp;*.jpg;*.jpeg;*.gif;*.ico|"
                  "图元文件(*.emf,*.wmf)|*.emf;*.wmf|"));
    // Unlike the open dialog above, this request has neither OFN_NOCHANGEDIR nor OFN_ENABLEHOOK.
    EXPECT_EQ(request->file.Flags, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_EXPLORER);
    EXPECT_TRUE(request->file.lpstrFile.isEmpty());
    EXPECT_TRUE(request->file.lpstrDefExt.isEmpty());

    Dialogs().QueueFileCancel();
    EXPECT_EQ(BrowsePictureFile(), QString());
}

} // namespace
