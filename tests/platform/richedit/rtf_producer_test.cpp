// RTF as word processors, converters and highlighters write it: one small
// fixture per construct under tests/data/rich_text, each also a seed of the
// RTF reader's fuzz corpus.
#include "platform/richedit/rtf_reader.h"
#include "platform/richedit/rtf_writer.h"

#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <functional>
#include <memory>

using namespace KXPlatform;

namespace {

QString Text(const QTextDocument& doc)
{
    QStringList blocks;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        blocks << b.text();
    return blocks.join(u'\n');
}

QByteArray Fixture(const QString& name)
{
    QFile file(KXTest::DataDir() + QStringLiteral("/rich_text/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// Format of the first character of the first occurrence of what.
QTextCharFormat FormatOf(const QTextDocument& doc, const QString& what)
{
    const int at = Text(doc).indexOf(what);
    EXPECT_GE(at, 0) << what.toStdString();
    QTextCursor cursor(const_cast<QTextDocument*>(&doc));
    cursor.setPosition(std::max(at, 0) + 1);
    return cursor.charFormat();
}

QString Family(const QTextCharFormat& f) { return f.fontFamilies().toStringList().value(0); }

bool Bold(const QTextCharFormat& f) { return f.fontWeight() > QFont::Medium; }

// The font table of written RTF.
QByteArray FontTable(const QByteArray& rtf)
{
    const qsizetype from = rtf.indexOf("{\\fonttbl");
    return from < 0 ? QByteArray() : rtf.mid(from, rtf.indexOf("}}", from) + 2 - from);
}

struct ProducerCase {
    const char* name;
    const char* file;
    QString text;
    // Checks the document read and the RTF written from it.
    std::function<void(const QTextDocument& doc, const QByteArray& written)> check;
};

class RtfProducerTable : public ::testing::TestWithParam<ProducerCase> {};

TEST_P(RtfProducerTable, ReadsAndWritesBack)
{
    const ProducerCase& c = GetParam();
    const QByteArray rtf = Fixture(QString::fromLatin1(c.file));
    ASSERT_FALSE(rtf.isEmpty()) << c.file;
    QTextDocument doc;
    ASSERT_TRUE(ReadRtf(rtf, doc));
    EXPECT_EQ(Text(doc), c.text);
    const QByteArray written = WriteRtf(doc);
    c.check(doc, written);
    // What is written reads back to the same text, and writes the same again.
    QTextDocument again;
    ASSERT_TRUE(ReadRtf(written, again));
    EXPECT_EQ(Text(again), c.text);
    EXPECT_EQ(WriteRtf(again), written);
}

INSTANTIATE_TEST_SUITE_P(
    Rtf, RtfProducerTable,
    ::testing::Values(
        // A hyperlink's shown text is the field's result, marked ignorable; unknown
        // ignorable destinations are still skipped.
        ProducerCase{"fieldResult", "field_result.rtf", "See the manual for details.",
                     [](const QTextDocument& doc, const QByteArray&) {
                         const QTextCharFormat link = FormatOf(doc, "the manual");
                         EXPECT_TRUE(link.fontUnderline());
                         EXPECT_EQ(link.foreground().color(), QColor(0, 0, 255));
                         EXPECT_FALSE(FormatOf(doc, " for").fontUnderline());
                     }},
        // A paragraph per row, cells apart by tabs set at the cell boundaries;
        // a paragraph inside a cell is a line break; the text after the table
        // is a paragraph of its own.
        ProducerCase{"table", "table.rtf",
                     QString::fromUtf16(u"Before\nName\tQty\tPrice\nApple\t3\t1.20\nPear\u2028green\t\t0.90\nAfter"),
                     [](const QTextDocument& doc, const QByteArray& written) {
                         ASSERT_EQ(doc.blockCount(), 5);
                         for (int row = 1; row <= 3; ++row) {
                             const QList<QTextOption::Tab> tabs = doc.findBlockByNumber(row).blockFormat().tabPositions();
                             ASSERT_EQ(tabs.size(), 2) << row;
                             EXPECT_DOUBLE_EQ(tabs[0].position, 100); // 1500 twips
                             EXPECT_DOUBLE_EQ(tabs[1].position, 200);
                         }
                         EXPECT_TRUE(doc.findBlockByNumber(4).blockFormat().tabPositions().isEmpty());
                         EXPECT_TRUE(written.contains("\\tx1500\\tx3000"));
                     }},
        // \up and \dn raise and lower the text by half-points without
        // shrinking it; the writer gives them groups of their own.
        ProducerCase{"raisedText", "raised.rtf", "E = mc2 and H2O, x back",
                     [](const QTextDocument& doc, const QByteArray& written) {
                         const QTextCharFormat up = FormatOf(doc, "2 and");
                         EXPECT_DOUBLE_EQ(up.baselineOffset(), 37.5); // 3 points of 8
                         EXPECT_DOUBLE_EQ(up.fontPointSize(), 8);
                         EXPECT_EQ(up.verticalAlignment(), QTextCharFormat::AlignNormal);
                         EXPECT_DOUBLE_EQ(FormatOf(doc, "2O").baselineOffset(), -25);
                         EXPECT_DOUBLE_EQ(FormatOf(doc, "x back").baselineOffset(), 37.5); // \up alone is 6
                         EXPECT_FALSE(FormatOf(doc, " back").hasProperty(QTextFormat::TextBaselineOffset));
                         EXPECT_TRUE(written.contains("{\\up6 2}"));
                         EXPECT_TRUE(written.contains("{\\dn4 2}"));
                     }},
        // Character shading shows as the background; a highlight wins over it.
        ProducerCase{"shading", "shading.rtf", "Plain shaded markedagain",
                     [](const QTextDocument& doc, const QByteArray&) {
                         EXPECT_FALSE(FormatOf(doc, "Plain").hasProperty(QTextFormat::BackgroundBrush));
                         EXPECT_EQ(FormatOf(doc, "shaded").background().color(), QColor(255, 255, 0));
                         EXPECT_EQ(FormatOf(doc, "marked").background().color(), QColor(0, 128, 0));
                         EXPECT_EQ(FormatOf(doc, "again").background().color(), QColor(255, 255, 0));
                     }},
        // Chinese text takes the font, size and bold given after \dbch; Latin
        // text keeps the regular ones, and \ab after \rtlch is not its bold.
        ProducerCase{"associatedProperties", "associated.rtf", QString::fromUtf8("Report 中文 Latin 报表"),
                     [](const QTextDocument& doc, const QByteArray&) {
                         const QTextCharFormat latin = FormatOf(doc, "Report");
                         EXPECT_EQ(Family(latin), "Arial");
                         EXPECT_DOUBLE_EQ(latin.fontPointSize(), 10);
                         EXPECT_FALSE(Bold(latin));
                         const QTextCharFormat chinese = FormatOf(doc, QString::fromUtf8("中文"));
                         EXPECT_EQ(Family(chinese), QString::fromUtf8("宋体"));
                         EXPECT_DOUBLE_EQ(chinese.fontPointSize(), 16);
                         EXPECT_TRUE(Bold(chinese));
                         const QTextCharFormat second = FormatOf(doc, "Latin");
                         EXPECT_EQ(Family(second), "Arial");
                         EXPECT_DOUBLE_EQ(second.fontPointSize(), 10);
                         EXPECT_FALSE(Bold(second));
                         const QTextCharFormat report = FormatOf(doc, QString::fromUtf8("报表"));
                         EXPECT_EQ(Family(report), QString::fromUtf8("宋体"));
                         EXPECT_FALSE(Bold(report));
                     }},
        // The footnote mark is the footnote's number; the notes themselves are not shown.
        ProducerCase{"footnoteMark", "footnote.rtf", "Text1 and more2.",
                     [](const QTextDocument& doc, const QByteArray&) {
                         EXPECT_EQ(FormatOf(doc, "1").verticalAlignment(), QTextCharFormat::AlignSuperScript);
                         EXPECT_EQ(FormatOf(doc, "2").verticalAlignment(), QTextCharFormat::AlignSuperScript);
                     }},
        // Labels as written; empty or missing ones from the level's number text.
        ProducerCase{"listLabels", "list_labels.rtf",
                     QString::fromUtf16(u"1.\tFirst\n2.\tSecond\na)\tSub\n3.\tThird\n\u00B7\tOld style\n\u2022\tBullet\nAfter"),
                     [](const QTextDocument& doc, const QByteArray&) {
                         EXPECT_EQ(Family(FormatOf(doc, "2.")), "Arial");
                         EXPECT_EQ(Family(FormatOf(doc, QString(QChar(0x2022)))), "Symbol");
                     }},
        // Superscripts and subscripts are groups: "\super 2\plain" loses the
        // rest of the paragraph in some readers.
        ProducerCase{"writerSuperscriptGroups", "writer_super.rtf", "x2 after the poweri and raised text\nnext paragraph",
                     [](const QTextDocument&, const QByteArray& written) {
                         EXPECT_TRUE(written.contains("{\\super 2}")) << written.constData();
                         EXPECT_TRUE(written.contains("{\\sub i}"));
                         EXPECT_TRUE(written.contains("{\\up6 raised}"));
                         // No run outside a group is raised or lowered.
                         QByteArray outside = written;
                         for (const QByteArray& group : {"{\\super 2}", "{\\sub i}", "{\\up6 raised}"})
                             outside.replace(group, "");
                         for (const char* word : {"\\super", "\\sub", "\\up", "\\dn"})
                             EXPECT_FALSE(outside.contains(word)) << word;
                     }},
        // Text that names no font is written with the document's default font,
        // never with Qt's own default family.
        ProducerCase{"writerDefaultFont", "no_font_table.rtf", "Text that names no font",
                     [](const QTextDocument& doc, const QByteArray& written) {
                         const QByteArray table = FontTable(written);
                         EXPECT_TRUE(table.contains("\\fcharset134 \\'cb\\'ce\\'cc\\'e5;")) << table.constData();
                         EXPECT_FALSE(table.contains(QGuiApplication::font().family().toUtf8())) << table.constData();
                         EXPECT_FALSE(table.contains(QFont().family().toUtf8())) << table.constData();
                         std::unique_ptr<QTextDocument> named(doc.clone());
                         named->setDefaultFont(QFont(QStringLiteral("Courier New")));
                         EXPECT_TRUE(FontTable(WriteRtf(*named)).contains("Courier New;"));
                     }}),
    [](const ::testing::TestParamInfo<ProducerCase>& info) { return std::string(info.param.name); });

// A list of one level in a number format, items with empty labels: the label
// of the last item.
QString LastLabel(int format, int items, int start)
{
    QByteArray rtf = "{\\rtf1{\\*\\listtable{\\list{\\listlevel\\levelnfc" + QByteArray::number(format) +
                     "\\levelstartat" + QByteArray::number(start) +
                     "\\levelfollow1{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}}\\listid7}}"
                     "{\\*\\listoverridetable{\\listoverride\\listid7\\ls3}}\\pard\\ls3 ";
    for (int i = 0; i < items; ++i)
        rtf += "{\\listtext\\tab}item\\par ";
    rtf += "}";
    QTextDocument doc;
    ReadRtf(rtf, doc);
    const QString last = doc.findBlockByNumber(items - 1).text();
    return last.left(last.indexOf(QStringLiteral(" item")));
}

TEST(RtfListNumbers, FormatsOfTheListTable)
{
    const struct {
        int format, items, start;
        const char16_t* label;
    } cases[] = {
        {0, 12, 1, u"12."},   {1, 9, 1, u"IX."},    {2, 4, 1, u"iv."},       {3, 28, 1, u"BB."},
        {4, 2, 1, u"b."},     {22, 3, 1, u"03."},   {37, 11, 1, u"十一."},   {39, 20, 1, u"二十."},
        {37, 105, 1, u"一百零五."}, {0, 2, 5, u"6."}, {255, 1, 1, u"."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LastLabel(c.format, c.items, c.start), QString::fromUtf16(c.label)) << c.format << " " << c.items;
}

TEST(RtfListNumbers, LevelsCountApartAndRestart)
{
    // "1." / "1.1" / "1.2" / "2." / "2.1": a deeper level restarts under each item above it.
    const QByteArray rtf =
        "{\\rtf1{\\*\\listtable{\\list{\\listlevel{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}}"
        "{\\listlevel{\\leveltext\\'03\\'00.\\'01;}{\\levelnumbers\\'01\\'03;}}\\listid9}}"
        "{\\*\\listoverridetable{\\listoverride\\listid9\\ls1}}"
        "\\pard\\ls1\\ilvl0 a\\par\\pard\\ls1\\ilvl1 b\\par c\\par\\pard\\ls1\\ilvl0 d\\par\\pard\\ls1\\ilvl1 e\\par}";
    QTextDocument doc;
    ASSERT_TRUE(ReadRtf(rtf, doc));
    EXPECT_EQ(Text(doc), "1.\ta\n1.1\tb\n1.2\tc\n2.\td\n2.1\te");
}

TEST(RtfProducerFixtures, AreSeedsOfTheFuzzCorpus)
{
    const QString corpus = qEnvironmentVariable("KX_SOURCE_DIR") + QStringLiteral("/fuzz/corpus/rtf_reader/");
    for (const char* name : {"field_result.rtf", "table.rtf", "raised.rtf", "shading.rtf", "associated.rtf",
                             "footnote.rtf", "list_labels.rtf", "writer_super.rtf", "no_font_table.rtf"}) {
        QFile seed(corpus + QString::fromLatin1(name));
        ASSERT_TRUE(seed.open(QIODevice::ReadOnly)) << name;
        EXPECT_EQ(seed.readAll(), Fixture(QString::fromLatin1(name))) << name;
    }
}

} // namespace
