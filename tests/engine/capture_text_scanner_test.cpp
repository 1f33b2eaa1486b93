/*
 * Holds CaptureTextScanner, a reader for plain capture texts, to the results of the general
 * ParseXml. Each text goes through both readers, and whenever the scanner takes it, ParseXml must
 * accept it as well and build an equal tree. Declining is a legitimate answer, so the tests also
 * fix which texts are taken and which are left to the general reader. The texts come from real
 * captures, from a table of small samples and from documents built to exceed the size limits.
 */
#include "engine_test_util.h"

#include "engine/capture_text_scanner.h"

#include "kx/com/task_memory.h"

namespace KXEngineTest {
namespace {

// Compares depth first and stops at the first difference, which it describes in where; equal trees
// leave where untouched. The message shows names and texts only, so a difference in attributes or
// child count can print two identical halves.
bool SameNode(const XmlNode& a, const XmlNode& b, std::string* where)
{
    if (a.name != b.name || a.attributes != b.attributes || a.text != b.text || a.children.size() != b.children.size()) {
        *where = a.name.toStdString() + " / " + b.name.toStdString() + " (text \"" + a.text.toStdString() + "\" / \""
               + b.text.toStdString() + "\")";
        return false;
    }
    // The child counts were found equal above, so the index is valid in both lists.
    for (size_t i = 0; i < a.children.size(); ++i)
        if (!SameNode(a.children[i], b.children[i], where))
            return false;
    return true;
}

// What the scanner takes, the general reader takes too, into the same tree.
// Returns whether the scanner took the text.
bool ScannedAsParsed(const QByteArray& text)
{
    XmlNode scanned;
    const bool took = CaptureTextScanner(text).Scan(&scanned);
    XmlNode parsed;
    QString error;
    const bool parses = ParseXml(text, &parsed, &error);
    // If the scanner declines, the outcome of ParseXml is ignored: the text may be good XML, as
    // with <A x='1'/>, or broken.
    if (took) {
        EXPECT_TRUE(parses) << error.toStdString();
        std::string where;
        // Skips the comparison when ParseXml failed, as that is already reported and parsed need
        // not hold a whole tree.
        EXPECT_TRUE(!parses || SameNode(scanned, parsed, &where)) << where;
    }
    return took;
}

// Relies on CreateWorkingReport returning the working report that is already open, so object must
// belong to that one. The capture empties it, and callers have to build new content before the
// next call.
QByteArray Capture(EngineObject& report, EngineObject& object)
{
    ComPtr<IEngineReport> working;
    EXPECT_EQ(report.CreateWorkingReport(working.GetAddressOf()), S_OK);
    EXPECT_EQ(working->BeginCapture(), S_OK);
    EXPECT_EQ(object.AddToCapture(), S_OK);
    BYTE* data = nullptr;
    LONG size = 0;
    EXPECT_EQ(working->GetCapturedText(&data, &size), S_OK);
    // QByteArray copies the bytes here, so the buffer can be freed before the text is returned.
    QByteArray text(reinterpret_cast<const char*>(data), size);
    CoTaskMemFree(data);
    return text;
}

TEST(CaptureTextScanner, TakesOurOwnPlainCapturesAsTheGeneralReaderDoes)
{
    ComPtr<EngineObject> host = NewReport();
    ComPtr<IEngineReport> workingReport;
    host->CreateWorkingReport(workingReport.GetAddressOf());
    // A borrowed pointer, kept valid by workingReport for the rest of the test.
    EngineObject* working = EngineObject::FromInterface(workingReport.Get());
    ComPtr<IEngineCollection> sections;
    ASSERT_EQ(working->GetCollection(u"Sections", sections.GetAddressOf()), S_OK);
    ComPtr<IEngineObject> section;
    ASSERT_EQ(sections->AddOfClass(u"ReportHeader", section.GetAddressOf()), S_OK);
    ComPtr<IEngineCollection> controls;
    ASSERT_EQ(section->GetCollection(u"Controls", controls.GetAddressOf()), S_OK);
    ComPtr<IEngineObject> label;
    ASSERT_EQ(controls->AddOfClass(u"StaticBox", label.GetAddressOf()), S_OK);
    // Mixes markup characters, both quotes, a tab, a line break and characters beyond ASCII, one
    // of which needs a surrogate pair in UTF-16, so escaping and decoding are both exercised.
    EXPECT_EQ(label->PutText(u"Text", u"a <b> & \"c\" 'd' ]] > e\tf\ng 文字 \U0001F600"), S_OK);
    EXPECT_EQ(label->PutDouble(u"Left", 12.5), S_OK);
    EXPECT_EQ(label->PutBool(u"CanGrow", VARIANT_TRUE), S_OK);
    ComPtr<IEngineObject> font;
    ASSERT_EQ(label->GetChild(u"Font", font.GetAddressOf()), S_OK);
    EXPECT_EQ(font->PutText(u"Name", u"Sans"), S_OK);
    EXPECT_TRUE(ScannedAsParsed(Capture(*host, *EngineObject::FromInterface(label.Get()))));

    // A whole section with its controls, and an object with children.
    ASSERT_EQ(sections->AddOfClass(u"ReportHeader", section.ReleaseAndGetAddressOf()), S_OK);
    // The capture of the label emptied the working report, so section, controls and labels are all
    // made anew.
    ASSERT_EQ(section->GetCollection(u"Controls", controls.ReleaseAndGetAddressOf()), S_OK);
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(controls->AddOfClass(u"StaticBox", label.ReleaseAndGetAddressOf()), S_OK);
        EXPECT_EQ(label->PutLong(u"Top", 10 * i), S_OK);
    }
    EXPECT_TRUE(ScannedAsParsed(Capture(*host, *EngineObject::FromInterface(section.Get()))));
    // The section's capture has emptied the report once more, so this one covers the report object
    // itself without content.
    EXPECT_TRUE(ScannedAsParsed(Capture(*host, *working)));
    host->CloseWorkingReport();
}

TEST(CaptureTextScanner, DeclinesWhatIsNotPlainAndNeverDiffers)
{
    // Much of what is declined is valid XML that needs more than plain copying. XML turns a CR LF
    // pair into one line feed and a tab inside an attribute into a space, so taking those bytes as
    // they stand would give another tree. Spaces and line feeds between elements are accepted,
    // while text beside a child element, as in <A>x<B/></A>, is not.
    const struct {
        const char* text;
        bool taken;
    } cases[] = {
        {"<A/>", true},
        {"<A></A>", true},
        {"  <A>\n <B x=\"1\" y=\"&lt;&amp;&gt;&quot;&apos;\">t &amp; u</B>\n <C/>\n</A>\n", true},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<A version=\"1\"><B> </B></A>", true},
        {"<A><B>\t\n</B></A>", true},
        {"<A>x</B>", false},
        {"<A>x", false},
        {"", false},
        {"<A/><B/>", false},
        {"<A/>x", false},
        {"<A>x<B/></A>", false},
        {"<A>\r\n</A>", false},
        {"<A x=\"\xC3\xA4\">\xC3\xA4 \xE6\x96\x87\xE5\xAD\x97 \xF0\x9F\x98\x80 \xEF\xBF\xBD</A>", true},
        {"<A>\xC0\x80</A>", false},
        {"<A>\xED\xA0\x80</A>", false},
        {"<A>\xEF\xBF\xBE</A>", false},
        {"<A>\xC2\x85</A>", false},
        {"<A>\xE6\x96</A>", false},
        {"<A>\xF4\x90\x80\x80</A>", false},
        {"<A>\x80</A>", false},
        {"<A>\x01</A>", false},
        {"<A>]]></A>", false},
        {"<A>&#65;</A>", false},
        {"<A>&nbsp;</A>", false},
        {"<A><!-- c --></A>", false},
        {"<!DOCTYPE A><A/>", false},
        {"<A><![CDATA[x]]></A>", false},
        {"<A><?p x?></A>", false},
        {"<?xml version=\"1.0\"?><A/>", false},
        {" <?xml version=\"1.0\" encoding=\"UTF-8\"?><A/>", false},
        {"<A x=\"1\" x=\"2\"/>", false},
        {"<A x='1'/>", false},
        {"<A x=\"a\tb\"/>", false},
        {"<A x=\"a<b\"/>", false},
        {"<A xmlns=\"u\"/>", false},
        {"<p:A/>", false},
        {"<A  x=\"1\"/>", false},
        {"<A x = \"1\"/>", false},
        {"<A></A >", false},
        {"<1A/>", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Rows that are taken also have their tree compared inside the helper. The sample is built
        // from a C string, so a row cannot contain a NUL byte.
        EXPECT_EQ(ScannedAsParsed(QByteArray(c.text)), c.taken);
    }
}

// Goes one past each limit: with a limit of n, n + 1 nested elements in the first text and n + 1
// children of one element in the second. The scanner has to decline both, which leaves the verdict
// to ParseXml.
TEST(CaptureTextScanner, LeavesTheLimitsToTheGeneralReader)
{
    QByteArray deep;
    for (int i = 0; i < kMaxElementDepth + 1; ++i)
        deep += "<A>";
    for (int i = 0; i < kMaxElementDepth + 1; ++i)
        deep += "</A>";
    EXPECT_FALSE(ScannedAsParsed(deep));
    QByteArray wide = "<A>";
    for (qsizetype i = 0; i < kMaxChildElements + 1; ++i)
        wide += "<B/>";
    wide += "</A>";
    EXPECT_FALSE(ScannedAsParsed(wide));
}

} // namespace
} // namespace KXEngineTest
