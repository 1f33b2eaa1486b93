/*
 * Checks that RTF is read into a QTextDocument, written back without loss, and streamed, measured,
 * drawn and edited through the classes built on it. Most tests feed a short RTF string to the
 * reader and compare the block texts and formats that result, using the Text and FormatAt helpers.
 * The writer tests go round in a circle, from document to RTF to a second document, so they rely
 * on the reader being right. The last tests look at heights, at pixels drawn into an image and at
 * the control's modified mark.
 */
#include "platform/richedit/code_page.h"
#include "platform/richedit/rich_edit.h"
#include "platform/richedit/rich_edit_control.h"
#include "platform/richedit/rtf_reader.h"
#include "platform/richedit/rtf_writer.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

#include <vector>

using namespace KXPlatform;

namespace {

// Block texts joined by LF, keeping line separators and no-break spaces as they are.
QString Text(const QTextDocument& doc)
{
    // QTextDocument::toPlainText is not used because it turns U+2028 into LF and no-break spaces
    // into plain spaces, which would hide the differences these tests look for.
    QStringList blocks;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        blocks << b.text();
    return blocks.join(u'\n');
}

// The caller owns the document returned. The reader's result is dropped, so a failed read shows up
// only as wrong text or formats.
QTextDocument* Read(const QByteArray& rtf)
{
    auto* doc = new QTextDocument;
    ReadRtf(rtf, *doc);
    return doc;
}

// Format of the character at a text position.
QTextCharFormat FormatAt(const QTextDocument& doc, int position)
{
    // QTextCursor takes a non-const document; the cursor here only reads, so the cast changes
    // nothing.
    QTextCursor cursor(const_cast<QTextDocument*>(&doc));
    // charFormat describes the character before the cursor, hence the step past it: for position 0
    // the cursor stands at 1. Positions run through the whole document, and each paragraph break
    // counts as one.
    cursor.setPosition(position + 1);
    return cursor.charFormat();
}

// One input with the text it must give and the format expected at one character. An empty family
// is not checked at all, but an invalid colour is: it means that the colour must not be set.
struct ReadCase {
    const char* name;
    QByteArray rtf;
    QString text;
    int position; // character whose format is checked
    bool bold, italic, underline, strike;
    // RTF gives sizes in half-points, so \fs21 is 10.5. Rows without \fs expect 12, the size for
    // \fs24.
    double points;
    QString family;
    QColor foreground;
    QColor background;
};

// Holds no state of its own; it only ties the rows below to the test body, and each row runs as a
// test named after its first field.
class RtfReadTable : public ::testing::TestWithParam<ReadCase> {};

TEST_P(RtfReadTable, TextAndCharacterFormat)
{
    const ReadCase& c = GetParam();
    std::unique_ptr<QTextDocument> doc(Read(c.rtf));
    EXPECT_EQ(Text(*doc), c.text);
    const QTextCharFormat f = FormatAt(*doc, c.position);
    // Anything heavier than Medium counts as bold, so the check does not depend on the exact
    // weight the reader picks.
    EXPECT_EQ(f.fontWeight() > QFont::Medium, c.bold);
    EXPECT_EQ(f.fontItalic(), c.italic);
    EXPECT_EQ(f.fontUnderline(), c.underline);
    EXPECT_EQ(f.fontStrikeOut(), c.strike);
    EXPECT_DOUBLE_EQ(f.fontPointSize(), c.points);
    if (!c.family.isEmpty()) {
        EXPECT_EQ(f.fontFamilies().toStringList().value(0), c.family);
    }
    if (c.foreground.isValid()) {
        EXPECT_EQ(f.foreground().color(), c.foreground);
    } else {
        // Looks for the property and not the colour, because an unset brush reports black and
        // would pass for text explicitly made black.
        EXPECT_FALSE(f.hasProperty(QTextFormat::ForegroundBrush));
    }
    if (c.background.isValid()) {
        EXPECT_EQ(f.background().color(), c.background);
    } else {
        EXPECT_FALSE(f.hasProperty(QTextFormat::BackgroundBrush));
    }
}

// Font 0 has a Western charset and font 1 charset 134, whose name is given as escaped bytes; the
// fontNameInGbk row expects them decoded by the font's own charset.
const QByteArray kFonts = "{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}";
// The lone semicolon at the start is entry 0, the automatic colour, so \cf1 is red, \cf2 is blue
// and \cf9 lies outside the table.
const QByteArray kColors = "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}";

INSTANTIATE_TEST_SUITE_P(
    Rtf, RtfReadTable,
    ::testing::Values(
        ReadCase{"plain", "{\\rtf1 Hello}", "Hello", 0, false, false, false, false, 12, {}, {}, {}},
        ReadCase{"bold", "{\\rtf1 a\\b bc\\b0 d}", "abcd", 1, true, false, false, false, 12, {}, {}, {}},
        ReadCase{"boldOff", "{\\rtf1 a\\b bc\\b0 d}", "abcd", 3, false, false, false, false, 12, {}, {}, {}},
        ReadCase{"italicGroup", "{\\rtf1 a{\\i b}c}", "abc", 1, false, true, false, false, 12, {}, {}, {}},
        ReadCase{"groupRestores", "{\\rtf1 a{\\i b}c}", "abc", 2, false, false, false, false, 12, {}, {}, {}},
        ReadCase{"underline", "{\\rtf1 \\ul x\\ulnone y}", "xy", 0, false, false, true, false, 12, {}, {}, {}},
        ReadCase{"ulnone", "{\\rtf1 \\ul x\\ulnone y}", "xy", 1, false, false, false, false, 12, {}, {}, {}},
        ReadCase{"ulDouble", "{\\rtf1 \\uldb x\\ul0 y}", "xy", 0, false, false, true, false, 12, {}, {}, {}},
        ReadCase{"strike", "{\\rtf1 \\strike x\\strike0 y}", "xy", 0, false, false, false, true, 12, {}, {}, {}},
        ReadCase{"size", "{\\rtf1 \\fs21 x}", "x", 0, false, false, false, false, 10.5, {}, {}, {}},
        ReadCase{"plainResets", "{\\rtf1 \\b\\i\\fs40 x\\plain y}", "xy", 1, false, false, false, false, 12, {}, {}, {}},
        ReadCase{"fontTable", "{\\rtf1\\deff0" + kFonts + "\\f0 A\\f1 B}", "AB", 0, false, false, false, false, 12,
                 "Arial", {}, {}},
        ReadCase{"fontNameInGbk", "{\\rtf1" + kFonts + "\\f1 B}", "B", 0, false, false, false, false, 12,
                 QString::fromUtf8("宋体"), {}, {}},
        ReadCase{"colour", "{\\rtf1" + kColors + "\\cf1 r\\cf2 b\\cf0 a}", "rba", 0, false, false, false, false, 12,
                 {}, QColor(255, 0, 0), {}},
        ReadCase{"colourAuto", "{\\rtf1" + kColors + "\\cf1 r\\cf2 b\\cf0 a}", "rba", 2, false, false, false, false,
                 12, {}, {}, {}},
        ReadCase{"highlight", "{\\rtf1" + kColors + "\\highlight2 h}", "h", 0, false, false, false, false, 12, {}, {},
                 QColor(0, 0, 255)},
        ReadCase{"cb", "{\\rtf1" + kColors + "\\cb1 h}", "h", 0, false, false, false, false, 12, {}, {},
                 QColor(255, 0, 0)},
        ReadCase{"colourOutOfTable", "{\\rtf1" + kColors + "\\cf9 x}", "x", 0, false, false, false, false, 12, {},
                 {}, {}},
        ReadCase{"escapes", "{\\rtf1 \\{a\\}\\\\b}", "{a}\\b", 0, false, false, false, false, 12, {}, {}, {}},
        ReadCase{"specials", "{\\rtf1 a\\~b\\-c\\_d\\tab e\\line f}",
                 QString::fromUtf16(u"a\u00A0b\u00ADc\u2011d\te\u2028f"), 0, false, false, false, false, 12, {}, {},
                 {}},
        ReadCase{"paragraphs", "{\\rtf1 one\\par two\\par}", "one\ntwo", 0, false, false, false, false, 12, {}, {},
                 {}},
        ReadCase{"emptyParagraphKept", "{\\rtf1 one\\par\\par}", "one\n", 0, false, false, false, false, 12, {}, {},
                 {}},
        ReadCase{"unicode", "{\\rtf1 \\u20013?\\u25991?}", QString::fromUtf8("中文"), 0, false, false, false, false,
                 12, {}, {}, {}},
        ReadCase{"unicodeNegative", "{\\rtf1 \\u-3?x}", QString::fromUtf16(u"\uFFFDx"), 0, false, false, false,
                 false, 12, {}, {}, {}},
        ReadCase{"unicodeFallbackBytes", "{\\rtf1\\uc2 \\u20013\\'d6\\'d0x}", QString::fromUtf8("中x"), 0, false,
                 false, false, false, 12, {}, {}, {}},
        ReadCase{"unicodeFallbackZero", "{\\rtf1\\uc0 \\u20013 x}", QString::fromUtf8("中x"), 0, false, false, false,
                 false, 12, {}, {}, {}},
        ReadCase{"unicodeFallbackControlWord", "{\\rtf1 \\u20013\\bullet x}", QString::fromUtf8("中x"), 0, false,
                 false, false, false, 12, {}, {}, {}},
        ReadCase{"starDestination", "{\\rtf1 a{\\*\\unknown {nested} text}b}", "ab", 0, false, false, false, false,
                 12, {}, {}, {}},
        ReadCase{"ignorableDestinations",
                 "{\\rtf1{\\info{\\title T}}{\\stylesheet{\\s0 Normal;}}{\\header H}a{\\pict\\wmetafile8 0102}b}",
                 "ab", 0, false, false, false, false, 12, {}, {}, {}},
        ReadCase{"binSkipped", "{\\rtf1 a{\\*\\x\\bin3 }}}}b}", "ab", 0, false, false, false, false, 12, {}, {}, {}},
        ReadCase{"unknownWordIgnored", "{\\rtf1 a\\foo12 b}", "ab", 0, false, false, false, false, 12, {}, {}, {}},
        ReadCase{"fieldResultKept", "{\\rtf1 {\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt link}}}", "link", 0, false,
                 false, false, false, 12, {}, {}, {}},
        ReadCase{"textAfterClose", "{\\rtf1 a}trailing", "a", 0, false, false, false, false, 12, {}, {}, {}}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST(RtfReader, GbkBytesDecodeInDocumentCodePage)
{
    // "中文报表" in GBK, under the default code page and an explicit one.
    const QString expected = QString::fromUtf8("中文报表");
    // The first input names no code page, which fixes the default as GBK. The third also selects a
    // font whose charset leads to the same code page.
    for (const QByteArray& rtf : {QByteArray("{\\rtf1 \\'d6\\'d0\\'ce\\'c4\\'b1\\'a8\\'b1\\'ed}"),
                                  QByteArray("{\\rtf1\\ansi\\ansicpg936 \\'d6\\'d0\\'ce\\'c4\\'b1\\'a8\\'b1\\'ed}"),
                                  QByteArray("{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0\\fnil\\fcharset134 SimSun;}}\\f0 "
                                             "\\'d6\\'d0\\'ce\\'c4\\'b1\\'a8\\'b1\\'ed}")}) {
        QTextDocument doc;
        ASSERT_TRUE(ReadRtf(rtf, doc));
        EXPECT_EQ(Text(doc), expected) << rtf.constData();
    }
}

TEST(RtfReader, CharsetChoosesCodePage)
{
    // The same bytes under a Western font, a Big5 font and a Western code page.
    QTextDocument doc;
    // The font's charset wins over the document's code page: the single byte e9 is é under charset
    // 0, though under 936 it would start a two-byte character.
    ReadRtf("{\\rtf1\\ansicpg936{\\fonttbl{\\f0\\fcharset0 Arial;}{\\f1\\fcharset136 MingLiU;}}"
            "\\f0 caf\\'e9 \\f1 \\'a4\\'a4}",
            doc);
    EXPECT_EQ(Text(doc), QString::fromUtf8("café 中"));
    // The document is used again, and the text expected below is the new one alone, so a read
    // replaces what was there.
    ReadRtf("{\\rtf1\\ansi\\ansicpg1252 \\'e9}", doc);
    EXPECT_EQ(Text(doc), QString::fromUtf8("é"));
    EXPECT_STREQ(CodePageCodecName(936), "GBK");
    EXPECT_EQ(CharsetCodePage(134), 936);
    EXPECT_EQ(CharsetCodePage(136), 950);
    EXPECT_EQ(CharsetCodePage(128), 932);
    EXPECT_EQ(CharsetCodePage(129), 949);
    EXPECT_EQ(CharsetCodePage(0), 1252);
    // Charset 1 is the default charset, which names no code page of its own, so the answer is 0.
    EXPECT_EQ(CharsetCodePage(1), 0);
}

TEST(RtfReader, ParagraphFormats)
{
    QTextDocument doc;
    // Lengths are in twips, 1440 to the inch, and come out as pixels at 96 to the inch, so they
    // are divided by 15: 720 gives 48, -240 gives -16 and 1440 gives 96.
    ReadRtf("{\\rtf1\\pard\\qc\\li720\\ri360\\fi-240\\sb120\\sa60\\sl-300\\slmult0\\tx1440\\tqr\\tx2880 a\\par"
            "\\pard\\qr b\\par\\pard\\qj\\sl360\\slmult1 c\\par\\pard d}",
            doc);
    // Three \par marks end a, b and c, and the text left after the last one makes the fourth
    // block.
    ASSERT_EQ(doc.blockCount(), 4);
    const QTextBlockFormat a = doc.findBlockByNumber(0).blockFormat();
    EXPECT_EQ(a.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_DOUBLE_EQ(a.leftMargin(), 48);
    EXPECT_DOUBLE_EQ(a.rightMargin(), 24);
    EXPECT_DOUBLE_EQ(a.textIndent(), -16);
    EXPECT_DOUBLE_EQ(a.topMargin(), 8);
    EXPECT_DOUBLE_EQ(a.bottomMargin(), 4);
    // A negative \sl is an exact height whatever its sign suggests: -300 twips become 20 pixels.
    EXPECT_EQ(a.lineHeightType(), QTextBlockFormat::FixedHeight);
    EXPECT_DOUBLE_EQ(a.lineHeight(), 20);
    ASSERT_EQ(a.tabPositions().size(), 2);
    EXPECT_DOUBLE_EQ(a.tabPositions()[0].position, 96);
    // \tqr applies to the next \tx only, so the second tab is right-aligned while the first keeps
    // the default kind.
    EXPECT_EQ(a.tabPositions()[1].type, QTextOption::RightTab);
    EXPECT_EQ(doc.findBlockByNumber(1).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    const QTextBlockFormat c = doc.findBlockByNumber(2).blockFormat();
    EXPECT_EQ(c.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
    EXPECT_EQ(c.lineHeightType(), QTextBlockFormat::ProportionalHeight);
    // With \slmult1 the value counts in 240ths of a line: 360 / 240 is 1.5, or 150 per cent.
    EXPECT_DOUBLE_EQ(c.lineHeight(), 150);
    // \pard drops everything.
    const QTextBlockFormat d = doc.findBlockByNumber(3).blockFormat();
    EXPECT_EQ(d.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_DOUBLE_EQ(d.leftMargin(), 0);
    EXPECT_TRUE(d.tabPositions().isEmpty());
}

TEST(RtfReader, BadInputGivesWhatCouldBeRead)
{
    QTextDocument doc;
    // Not RTF.
    EXPECT_FALSE(ReadRtf("plain words", doc));
    EXPECT_TRUE(doc.isEmpty());
    // Truncated in the middle of a group, a word, a hex escape and a \u.
    for (const QByteArray& rtf : {QByteArray("{\\rtf1 abc{\\b de"), QByteArray("{\\rtf1 abc\\"),
                                  QByteArray("{\\rtf1 abc\\'d"), QByteArray("{\\rtf1 abc\\u2"),
                                  QByteArray("{\\rtf1 abc{\\fonttbl{\\f0 Ari"), QByteArray("{\\rtf1 abc\\bin999999")}) {
        // Input that starts as RTF but breaks off still counts as read. Only the start of the text
        // is compared, since the first input also yields letters after the "abc".
        ASSERT_TRUE(ReadRtf(rtf, doc));
        EXPECT_TRUE(Text(doc).startsWith("abc")) << rtf.constData();
    }
    // A stray closing brace ends the document; extra opening ones do not hurt.
    ReadRtf("{\\rtf1 a}}}b", doc);
    // The first closing brace matches the opening one and ends the document, so the further braces
    // and the b are left out.
    EXPECT_EQ(Text(doc), "a");
}

TEST(RtfReader, DepthBombIsBounded)
{
    // 100000 nested groups: text beyond the depth limit is dropped, the rest kept.
    QByteArray rtf = "{\\rtf1 start";
    // The " end" after the closing braces shows that groups are still counted while their text is
    // dropped; a reader that lost count would not find its way back to the outer group.
    rtf += QByteArray(100000, '{') + "deep" + QByteArray(100000, '}') + " end}";
    QTextDocument doc;
    ASSERT_TRUE(ReadRtf(rtf, doc));
    EXPECT_EQ(Text(doc), "start end");
    // Just inside the limit the text is kept.
    QByteArray fits = "{\\rtf1 " + QByteArray(RtfReadLimits::kMaxDepth - 1, '{') + "in" +
                      QByteArray(RtfReadLimits::kMaxDepth - 1, '}') + "}";
    // The group of the document itself counts as one level, so kMaxDepth - 1 groups inside it
    // reach the limit exactly.
    ReadRtf(fits, doc);
    EXPECT_EQ(Text(doc), "in");
}

TEST(RtfReader, TextLengthIsBounded)
{
    QByteArray rtf = "{\\rtf1 " + QByteArray(RtfReadLimits::kMaxText + 1000, 'x') + "}";
    QTextDocument doc;
    ASSERT_TRUE(ReadRtf(rtf, doc));
    // characterCount includes the final paragraph separator, which is why one more than the text
    // limit is allowed.
    EXPECT_LE(doc.characterCount(), RtfReadLimits::kMaxText + 1);
    // The lower bound catches a reader that meets the limit by throwing away all or most of the
    // text.
    EXPECT_GT(doc.characterCount(), RtfReadLimits::kMaxText / 2);
}

// --- writer ---------------------------------------------------------------------

void ExpectSameDocument(const QTextDocument& a, const QTextDocument& b)
{
    // These two checks are fatal because the loop below relies on them: it steps through both
    // documents together and tests only the first for its end. A fatal failure leaves this helper,
    // not the test that called it.
    ASSERT_EQ(Text(a), Text(b));
    ASSERT_EQ(a.blockCount(), b.blockCount());
    for (QTextBlock x = a.begin(), y = b.begin(); x.isValid(); x = x.next(), y = y.next()) {
        const QTextBlockFormat fx = x.blockFormat(), fy = y.blockFormat();
        EXPECT_EQ(fx.alignment() & Qt::AlignHorizontal_Mask, fy.alignment() & Qt::AlignHorizontal_Mask);
        EXPECT_DOUBLE_EQ(fx.leftMargin(), fy.leftMargin());
        EXPECT_DOUBLE_EQ(fx.rightMargin(), fy.rightMargin());
        EXPECT_DOUBLE_EQ(fx.textIndent(), fy.textIndent());
        EXPECT_DOUBLE_EQ(fx.topMargin(), fy.topMargin());
        EXPECT_DOUBLE_EQ(fx.bottomMargin(), fy.bottomMargin());
        EXPECT_EQ(fx.lineHeightType(), fy.lineHeightType());
        EXPECT_DOUBLE_EQ(fx.lineHeight(), fy.lineHeight());
        EXPECT_EQ(fx.tabPositions(), fy.tabPositions());
        // A block's length includes its separator, so the last position is left out; an empty
        // block has length 1 and is not entered.
        for (int i = 0; i < x.length() - 1; ++i) {
            const QTextCharFormat cx = FormatAt(a, x.position() + i), cy = FormatAt(b, y.position() + i);
            EXPECT_EQ(cx.fontFamilies(), cy.fontFamilies());
            EXPECT_EQ(cx.fontStyleHint(), cy.fontStyleHint());
            EXPECT_DOUBLE_EQ(cx.fontPointSize(), cy.fontPointSize());
            EXPECT_EQ(cx.fontWeight(), cy.fontWeight());
            EXPECT_EQ(cx.fontItalic(), cy.fontItalic());
            EXPECT_EQ(cx.fontUnderline(), cy.fontUnderline());
            EXPECT_EQ(cx.fontStrikeOut(), cy.fontStrikeOut());
            EXPECT_EQ(cx.verticalAlignment(), cy.verticalAlignment());
            EXPECT_DOUBLE_EQ(cx.baselineOffset(), cy.baselineOffset());
            // Set or not set is compared apart from the colour, since an unset brush and a black
            // one both report black.
            EXPECT_EQ(cx.hasProperty(QTextFormat::ForegroundBrush), cy.hasProperty(QTextFormat::ForegroundBrush));
            EXPECT_EQ(cx.foreground().color(), cy.foreground().color());
            EXPECT_EQ(cx.hasProperty(QTextFormat::BackgroundBrush), cy.hasProperty(QTextFormat::BackgroundBrush));
            EXPECT_EQ(cx.background().color(), cy.background().color());
        }
    }
}

TEST(RtfWriter, RoundTripKeepsTextAndFormats)
{
    // Touches each kind of format compared in ExpectSameDocument, along with escapes, special
    // characters and an empty paragraph, so that a property lost by the writer shows as a
    // difference.
    const QByteArray source =
        "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
        "{\\f1\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}{\\f2\\froman Times;}}" + kColors +
        "\\pard\\qc\\li720\\ri360\\fi-240\\sb120\\sa60\\sl-300\\slmult0\\tx1440\\tqc\\tx2880\\tqdec\\tx4000 "
        "\\f0\\fs20 plain \\b bold\\b0 \\i it\\i0 \\ul ul\\ulnone \\strike st\\strike0 \\cf1 red\\cf0 "
        "\\highlight2 hi\\highlight0 \\super sup\\nosupersub{\\up4 up}{\\dn2 dn}\\tab x\\line y\\par"
        "\\pard\\qj\\sl360\\slmult1 \\f1\\fs28 \\u20013?\\u25991? {\\f2 \\{br\\}\\\\ \\u-3?}\\~\\-\\_\\par"
        "\\pard\\qr\\sl240\\slmult0 \\par"
        "\\pard\\sb0 last}";
    QTextDocument original;
    ASSERT_TRUE(ReadRtf(source, original));
    ASSERT_EQ(original.blockCount(), 4);
    const QByteArray written = WriteRtf(original);
    EXPECT_TRUE(written.startsWith("{\\rtf1\\ansi\\ansicpg936"));
    EXPECT_TRUE(written.contains("{\\fonttbl"));
    EXPECT_TRUE(written.contains("{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"));
    EXPECT_TRUE(written.contains("\\u20013?\\u25991?"));
    EXPECT_TRUE(written.contains("\\'cb\\'ce\\'cc\\'e5")); // the font name in GBK
    // The output must be pure 7-bit text. The cast matters where char is signed: a byte such as
    // 0xCB would be negative there and would pass the comparison.
    for (char c : written)
        EXPECT_LT(uchar(c), 0x80);
    QTextDocument copy;
    ASSERT_TRUE(ReadRtf(written, copy));
    ExpectSameDocument(original, copy);
    // Writing again gives the same bytes.
    EXPECT_EQ(WriteRtf(copy), written);
}

TEST(RtfWriter, DocumentsBuiltInCode)
{
    // An empty document, a single empty trailing paragraph and text outside GBK.
    for (const QString& text : {QString(), QString("a\n"), QString::fromUtf8("x😀y"), QString("\n\n")}) {
        QTextDocument doc;
        // Built from plain text, these documents have empty last paragraphs, as in "a\n" with its
        // two blocks. The reader opens no new block for a final \par, so the writer has to mark
        // such a paragraph in a way that survives. The emoji takes two UTF-16 units, which must
        // both come back.
        ReadPlainText(text, doc);
        QTextDocument copy;
        ASSERT_TRUE(ReadRtf(WriteRtf(doc), copy));
        EXPECT_EQ(Text(copy), Text(doc));
        EXPECT_EQ(copy.blockCount(), doc.blockCount());
    }
}

// --- streaming, measuring, rendering ------------------------------------------------

TEST(RichEdit, StreamInChoosesRtfOrText)
{
    QTextDocument doc;
    // The two rows with the same SF_TEXT flag differ only in their bytes: the GBK ones are not
    // valid UTF-8, so the encoding has to be told from the data. The UTF-16 row begins with a byte
    // order mark, which must not end up in the text. A lone CR starts a paragraph, and a vertical
    // tab becomes a line separator inside one.
    struct Case {
        QByteArray data;
        int format;
        QString text;
    } cases[] = {
        {"{\\rtf1 \\b x}", SF_RTF, "x"},
        {"plain\r\nnext", SF_RTF, "plain\nnext"},       // not RTF: streamed as text
        {"{\\rtf1 x}", SF_TEXT | SF_UNICODE, "{\\rtf1 x}"}, // text forced
        {QByteArray("\xe4\xb8\xad\xe6\x96\x87"), SF_TEXT, QString::fromUtf8("中文")}, // UTF-8
        {QByteArray("\xd6\xd0\xce\xc4"), SF_TEXT, QString::fromUtf8("中文")},         // GBK
        {QByteArray("\xff\xfe\x2d\x4e\x87\x65", 6), SF_TEXT | SF_UNICODE, QString::fromUtf8("中文")},
        {"a\rb\vc", SF_TEXT, QString::fromUtf16(u"a\nb\u2028c")},
    };
    for (const Case& c : cases) {
        // One document serves all rows, so each load must also remove what the row before left.
        StreamIn(doc, c.data, c.format);
        EXPECT_EQ(Text(doc), c.text) << c.data.constData();
    }
    ReadPlainText(QString::fromUtf8("中\n文"), doc);
    // A paragraph break goes out as CR LF, though it came in as a single LF.
    EXPECT_EQ(StreamOut(doc, SF_TEXT), QByteArray("\xd6\xd0\r\n\xce\xc4"));
    // Low byte first and without a byte order mark: four units of two bytes make 8. The length is
    // given because the zero bytes would end a C string.
    EXPECT_EQ(StreamOut(doc, SF_TEXT | SF_UNICODE), QByteArray("\x2d\x4e\r\0\n\0\x87\x65", 8));
    EXPECT_TRUE(StreamOut(doc, SF_RTF).startsWith("{\\rtf1"));
}

TEST(RichEdit, HeightGrowsWithTextAtFixedWidth)
{
    QTextDocument doc;
    PrepareRichTextDocument(doc);
    // Starting at 0 makes the first round check that even a single word has a height; the later
    // ones need more lines at the same width of 200.
    int previous = 0;
    for (int words : {1, 20, 80}) {
        QStringList list;
        for (int i = 0; i < words; ++i)
            list << "word";
        ReadRtf("{\\rtf1 " + list.join(' ').toLatin1() + "}", doc);
        const int height = MeasureHeight(doc, 200);
        EXPECT_GT(height, previous) << words;
        previous = height;
    }
    // A scale of 2 doubles the height for twice the width.
    const int one = MeasureHeight(doc, 200, 1.0);
    const int two = MeasureHeight(doc, 400, 2.0);
    // Width and scale double together, so lines break at the same words and only the size changes.
    // The tolerance of 2 leaves room for rounding to whole pixels.
    EXPECT_NEAR(two, 2 * one, 2);
    // No width means no layout, and the height is 0 instead of one line per word or letter.
    EXPECT_EQ(MeasureHeight(doc, 0), 0);
    // Bigger type is taller.
    ReadRtf("{\\rtf1 \\fs20 x}", doc);
    const int small = MeasureHeight(doc, 200);
    ReadRtf("{\\rtf1 \\fs60 x}", doc);
    EXPECT_GT(MeasureHeight(doc, 200), small);
}

// Bounding box of pixels that are not white.
QRect InkBox(const QImage& image)
{
    // Starts as a null rectangle, which a union ignores, so the first inked pixel sets the box. An
    // image that is all white gives an empty box.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                box |= QRect(x, y, 1, 1);
    return box;
}

TEST(RichEdit, RendersIntoRectangleWithColoursAndClip)
{
    RichTextRenderer renderer;
    // Three lines at 20 points are much taller than the 30-pixel rectangle used below, so without
    // clipping the ink would run out of it.
    renderer.Load("{\\rtf1{\\colortbl ;\\red255\\green0\\blue0;}\\fs40 \\cf1 MMMM\\par MMMM\\par MMMM}");
    QImage image(300, 200, QImage::Format_RGB32);
    // A new QImage has undefined pixels, and InkBox takes anything that is not white for ink.
    image.fill(Qt::white);
    {
        // The inner scope ends the painter before the pixels are read.
        QPainter painter(&image);
        renderer.Render(painter, QRect(50, 40, 200, 30));
    }
    const QRect ink = InkBox(image);
    // Fatal, because with no ink the position and colour checks below would say nothing.
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_TRUE(QRect(50, 40, 200, 30).contains(ink)) << ink.x() << "," << ink.y() << " " << ink.width() << "x"
                                                      << ink.height();
    bool red = false;
    // One strongly red pixel is enough, since smoothed edges blend towards white. White itself has
    // a green of 255 and fails the second half of the test.
    for (int y = ink.top(); y <= ink.bottom(); ++y)
        for (int x = ink.left(); x <= ink.right(); ++x)
            red = red || (qRed(image.pixel(x, y)) > 200 && qGreen(image.pixel(x, y)) < 60);
    EXPECT_TRUE(red);

    // At scale 2 the ink is twice as wide.
    renderer.Load("{\\rtf1 \\fs20 MMMM}");
    QImage one(400, 100, QImage::Format_RGB32), two(400, 100, QImage::Format_RGB32);
    one.fill(Qt::white);
    two.fill(Qt::white);
    {
        QPainter p1(&one), p2(&two);
        renderer.Render(p1, QRect(0, 0, 400, 100), 1.0);
        renderer.Render(p2, QRect(0, 0, 400, 100), 2.0);
    }
    // Glyph edges are rounded and smoothed differently at each scale, so the widths may differ by
    // up to 6 pixels.
    EXPECT_NEAR(InkBox(two).width(), 2 * InkBox(one).width(), 6);
    EXPECT_GT(renderer.Height(400, 2.0), renderer.Height(400, 1.0));

    // Plain text load even without the flag when the data does not begin with '{'.
    renderer.Load("no braces here");
    EXPECT_EQ(Text(renderer.Document()), "no braces here");
    // The second argument forces plain text, so even data that starts like RTF is shown as it
    // stands.
    renderer.Load("{\\rtf1 x}", true);
    EXPECT_EQ(Text(renderer.Document()), "{\\rtf1 x}");
}

TEST(RichEditControl, StreamsAndKeepsModifiedMark)
{
    RichEditControl edit;
    edit.StreamIn("{\\rtf1 \\b Hello}");
    EXPECT_EQ(edit.toPlainText(), "Hello");
    // Loading is not an edit, so the mark stays off; the insertion through the cursor below turns
    // it on.
    EXPECT_FALSE(edit.GetModify());
    edit.textCursor().insertText("!");
    EXPECT_TRUE(edit.GetModify());
    edit.SetModify(false);
    EXPECT_FALSE(edit.GetModify());
    QTextDocument copy;
    ASSERT_TRUE(ReadRtf(edit.StreamOut(), copy));
    EXPECT_EQ(Text(copy), edit.toPlainText());
    edit.ClearAll();
    EXPECT_TRUE(edit.toPlainText().isEmpty());
    // The mark was cleared above, so ClearAll must have set it: emptying the control counts as an
    // edit.
    EXPECT_TRUE(edit.GetModify());
    // Empty text streams nothing in and empties the control.
    edit.StreamIn("x");
    edit.StreamIn(QByteArray());
    EXPECT_TRUE(edit.toPlainText().isEmpty());
    // An empty load also empties the control but leaves it unmodified, unlike ClearAll.
    EXPECT_FALSE(edit.GetModify());
}

} // namespace
