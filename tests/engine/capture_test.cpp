/*
 * Checks that report objects can be written to a capture text and read back into other objects
 * unchanged. A capture opens with BeginCapture on the report, takes objects through their own
 * AddToCapture and closes with GetCapturedText, which hands over the bytes. A restore runs the
 * other way: RestoreText loads the bytes, TakeRestoredText consumes the next element into the
 * object it is called on, and EndRestore finishes. The position in the text belongs to the report,
 * so the order of the takes decides which object gets which element. The last test stands apart
 * and compares how ValueFromText and QLocale read decimals.
 */
#include "engine_test_util.h"

#include "kx/com/task_memory.h"

#include <QLocale>

#include <cmath>
#include <cstring>

namespace KXEngineTest {
namespace {

// Owns the buffer that GetCapturedText hands out and frees it at scope end, also when an ASSERT
// leaves the test early. CoTaskMemFree accepts null, so an unfilled Text is fine. Keep one Text
// per buffer, since a copy would free the same pointer again.
struct Text {
    BYTE* data = nullptr;
    LONG size = 0;
    ~Text() { CoTaskMemFree(data); }
    QByteArray Bytes() const { return QByteArray(reinterpret_cast<const char*>(data), size); }
};

// The local interface pointer lets go on return, so the result is wrapped in a ComPtr of its own
// before that happens.
ComPtr<EngineObject> Working(EngineObject& report)
{
    ComPtr<IEngineReport> working;
    EXPECT_EQ(report.CreateWorkingReport(working.GetAddressOf()), S_OK);
    return ComPtr<EngineObject>(EngineObject::FromInterface(working.Get()));
}

// A fresh object of the class inside the working report, as the designer
// makes its scratch objects: added to a collection that takes the class.
EngineObject* ScratchObject(EngineObject& working, const SchemaClass& schema)
{
    // Schemas are compared by address. The working report stands in for its own class instead of
    // looking for a collection that takes it.
    if (&schema == &working.Schema())
        return &working;
    for (size_t i = 0; i < working.Schema().collections.size(); ++i) {
        EngineCollection* collection = working.Collection(int(i));
        if (collection->Accepts(schema)) {
            ComPtr<IEngineObject> item;
            EXPECT_EQ(collection->AddOfClass(schema.className, item.GetAddressOf()), S_OK);
            // The caller gets a plain pointer while item releases its reference here, so the
            // object lives on through the collection that holds it.
            return EngineObject::FromInterface(item.Get());
        }
    }
    // No collection takes the class; the caller's ASSERT_TRUE turns this null into a test failure.
    return nullptr;
}

TEST(Capture, EveryClassRoundTripsThroughACaptureText)
{
    ComPtr<EngineObject> host = NewReport();
    ComPtr<EngineObject> working = Working(*host);
    ComPtr<IEngineReport> same;
    // Asking again while a working report is open must give the same object, not a second one.
    host->CreateWorkingReport(same.GetAddressOf());
    EXPECT_EQ(EngineObject::FromInterface(same.Get()), working.Get());

    for (const SchemaClass* schema : AllSchemaClasses()) {
        SCOPED_TRACE(QString::fromUtf16(schema->className).toStdString());
        ComPtr<EngineObject> original = EngineObject::Create(schema);
        Fill(*original, 2);
        ComPtr<EngineObject> scratch(ScratchObject(*working, *schema));
        ASSERT_TRUE(scratch);
        // SwapContent exchanges contents, so a clone is swapped in and the original keeps its
        // values for the comparison at the end.
        ComPtr<EngineObject> copy = original->Clone();
        scratch->SwapContent(*copy);
        Text text;
        ASSERT_EQ(working->BeginCapture(), S_OK);
        ASSERT_EQ(scratch->AddToCapture(), S_OK);
        ASSERT_EQ(working->GetCapturedText(&text.data, &text.size), S_OK);
        ASSERT_GT(text.size, 0);
        // The capture ends with an empty working report.
        EXPECT_TRUE(working->IsDefault());

        // The capture has emptied the working report, so a new object is needed to restore into.
        // For the report's own class this is the working report again.
        ComPtr<EngineObject> target(ScratchObject(*working, *schema));
        ASSERT_EQ(working->RestoreText(text.data, text.size), S_OK);
        // Preset to the opposite of the expected answer, so a call that writes nothing is noticed.
        VARIANT_BOOL atEnd = VARIANT_TRUE;
        working->IsRestoreAtEnd(&atEnd);
        EXPECT_EQ(atEnd, VARIANT_FALSE);
        ASSERT_EQ(target->TakeRestoredText(), S_OK);
        working->IsRestoreAtEnd(&atEnd);
        EXPECT_EQ(atEnd, VARIANT_TRUE);
        std::string where;
        EXPECT_TRUE(SameTree(*original, *target, &where)) << where;
        // The working report must be empty again here, because the next class in the loop reuses
        // it.
        EXPECT_EQ(working->EndRestore(), S_OK);
        EXPECT_TRUE(working->IsDefault());
    }
    EXPECT_EQ(host->CloseWorkingReport(), S_OK);
}

// Captures two parameters and a control under one BeginCapture, then takes them back in the order
// in which they were added.
TEST(Capture, SeveralObjectsRestoreOneByOne)
{
    ComPtr<EngineObject> host = NewReport();
    ComPtr<EngineObject> working = Working(*host);
    ComPtr<IEngineCollection> params, floats;
    working->GetCollection(u"Parameters", params.GetAddressOf());
    working->GetCollection(u"FloatControls", floats.GetAddressOf());
    ComPtr<IEngineObject> p1, p2, box;
    params->Add(p1.GetAddressOf());
    params->Add(p2.GetAddressOf());
    floats->AddControl(1, box.GetAddressOf());
    p1->PutText(u"Name", u"first");
    p2->PutText(u"Name", u"second");
    box->PutText(u"Name", u"box");
    working->BeginCapture();
    for (IEngineObject* o : {p1.Get(), p2.Get(), box.Get()})
        ASSERT_EQ(o->AddToCapture(), S_OK);
    Text text;
    ASSERT_EQ(working->GetCapturedText(&text.data, &text.size), S_OK);

    // The targets are made by the same calls as the sources, so each element meets an object of
    // the class it was written from. The collection pointers fetched before the capture are still
    // used after it emptied the report.
    ComPtr<IEngineObject> t1, t2, t3;
    params->Add(t1.GetAddressOf());
    params->Add(t2.GetAddressOf());
    floats->AddControl(1, t3.GetAddressOf());
    ASSERT_EQ(working->RestoreText(text.data, text.size), S_OK);
    const std::pair<IEngineObject*, QString> expected[] = {{t1.Get(), "first"}, {t2.Get(), "second"}, {t3.Get(), "box"}};
    for (size_t i = 0; i < std::size(expected); ++i) {
        VARIANT_BOOL atEnd = VARIANT_TRUE;
        working->IsRestoreAtEnd(&atEnd);
        EXPECT_EQ(atEnd, VARIANT_FALSE) << i;
        ASSERT_EQ(expected[i].first->TakeRestoredText(), S_OK);
        // Declared inside the loop, so a name read from the previous target cannot satisfy this
        // comparison.
        CComBSTR name;
        expected[i].first->GetText(u"Name", &name);
        EXPECT_EQ(name.ToQString(), expected[i].second);
    }
    VARIANT_BOOL atEnd = VARIANT_FALSE;
    working->IsRestoreAtEnd(&atEnd);
    EXPECT_EQ(atEnd, VARIANT_TRUE);
    // Exhausted: the next take fails and changes nothing.
    EXPECT_TRUE(FAILED(t1->TakeRestoredText()));
    working->EndRestore();
}

// A take that fails must leave its target as it was and still move past the bad element, so that
// one bad object does not block those behind it.
TEST(Capture, BadObjectsFailAndAdvance)
{
    ComPtr<EngineObject> host = NewReport();
    ComPtr<EngineObject> working = Working(*host);
    const QByteArray text =
        "<?xml version=\"1.0\"?><KorvexCapture version=\"1\">"
        "<Parameter><NoSuchProperty>1</NoSuchProperty></Parameter>"
        "<Parameter><Name>ok</Name></Parameter>"
        "<Field><Name>wrong class</Name></Field>"
        "<Parameter><Name>last</Name></Parameter>"
        "</KorvexCapture>";
    ComPtr<IEngineCollection> params;
    working->GetCollection(u"Parameters", params.GetAddressOf());
    ComPtr<IEngineObject> target;
    params->Add(target.GetAddressOf());
    target->PutText(u"Name", u"kept");
    auto name = [&] {
        CComBSTR n;
        target->GetText(u"Name", &n);
        return n.ToQString();
    };
    ASSERT_EQ(working->RestoreText(reinterpret_cast<const BYTE*>(text.constData()), LONG(text.size())), S_OK);
    // One row per element, all taken into the same target. The unknown property fails and the name
    // stays "kept"; the second element sets "ok"; the Field does not fit a Parameter, so "ok"
    // stays; the fourth sets "last".
    const struct {
        bool ok;
        const char* name;
    } steps[] = {{false, "kept"}, {true, "ok"}, {false, "ok"}, {true, "last"}};
    for (const auto& step : steps) {
        EXPECT_EQ(SUCCEEDED(target->TakeRestoredText()), step.ok);
        EXPECT_EQ(name(), QString::fromLatin1(step.name));
    }
    VARIANT_BOOL atEnd = VARIANT_FALSE;
    working->IsRestoreAtEnd(&atEnd);
    EXPECT_EQ(atEnd, VARIANT_TRUE);
    // A fifth take finds no element left, and the name from the fourth must survive it.
    EXPECT_TRUE(FAILED(target->TakeRestoredText()));
    EXPECT_EQ(name(), QStringLiteral("last"));
    working->EndRestore();
}

// A text is refused as a whole when its XML breaks off, its version is 9 instead of 1 or its root
// element is a different one, even if the objects inside could be read.
TEST(Capture, UnreadableTextsRestoreNothing)
{
    ComPtr<EngineObject> host = NewReport();
    ComPtr<EngineObject> working = Working(*host);
    const QByteArray texts[] = {
        "",
        "<KorvexCapture version=\"1\"><Parameter>",
        "<KorvexCapture version=\"9\"><Parameter/></KorvexCapture>",
        "<KorvexReportFile version=\"1\"><Report/></KorvexReportFile>",
        "\xff\xfe garbage",
    };
    for (const QByteArray& text : texts) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_TRUE(FAILED(working->RestoreText(reinterpret_cast<const BYTE*>(text.constData()), LONG(text.size()))));
        VARIANT_BOOL atEnd = VARIANT_FALSE;
        // After a refused text the restore counts as finished: nothing is left to take, and the
        // working report stays at its defaults.
        working->IsRestoreAtEnd(&atEnd);
        EXPECT_EQ(atEnd, VARIANT_TRUE);
        EXPECT_TRUE(FAILED(working->TakeRestoredText()));
        EXPECT_TRUE(working->IsDefault());
        // EndRestore is called after a failed RestoreText too, before the next text is tried.
        working->EndRestore();
    }
    // Bad arguments have their own exact code, for a null pointer with a length as well as for a
    // negative length; unreadable content above only has to fail.
    EXPECT_EQ(working->RestoreText(nullptr, 4), E_INVALIDARG);
    EXPECT_EQ(working->RestoreText(nullptr, -1), E_INVALIDARG);
    working->EndRestore();
}

// Runs on an ordinary report, which offers the same calls as a working one. Without an open
// capture or a loaded text they return E_UNEXPECTED.
TEST(Capture, CallsOutOfOrderAreRefused)
{
    ComPtr<EngineObject> report = NewReport();
    Text text;
    EXPECT_EQ(report->GetCapturedText(&text.data, &text.size), E_UNEXPECTED);
    EXPECT_EQ(report->AddToCapture(), E_UNEXPECTED);
    EXPECT_EQ(report->TakeRestoredText(), E_UNEXPECTED);
    // A detached object belongs to no report.
    ComPtr<EngineObject> loose = EngineObject::Create(QStringLiteral("Parameter"));
    // The capture is opened first, so the refusal of the loose object comes from its lack of a
    // report and not from a missing BeginCapture.
    report->BeginCapture();
    EXPECT_EQ(loose->AddToCapture(), E_UNEXPECTED);
    // A capture of nothing is still a valid, empty text; the host report keeps its content.
    report->PutText(u"Title", u"host");
    ASSERT_EQ(report->GetCapturedText(&text.data, &text.size), S_OK);
    CComBSTR title;
    report->GetText(u"Title", &title);
    EXPECT_EQ(title.ToQString(), QStringLiteral("host"));
    // The empty capture loads with S_OK and is at its end at once, unlike an unreadable text,
    // which fails to load.
    ASSERT_EQ(report->RestoreText(text.data, text.size), S_OK);
    VARIANT_BOOL atEnd = VARIANT_FALSE;
    report->IsRestoreAtEnd(&atEnd);
    EXPECT_EQ(atEnd, VARIANT_TRUE);
    report->EndRestore();
}

} // namespace
} // namespace KXEngineTest

namespace KXEngineTest {
namespace {

// Decimals are read to the very double the locale's reader gives.
TEST(Capture, DecimalTextsReadAsTheLocaleReadsThem)
{
    // Covers 17-digit values such as 0.30000000000000004, the smallest positive double, more
    // digits than a double can hold, and malformed forms such as "1.2.3" and "- 1".
    const char* texts[] = {"0", "-0", "2.6", "15.800000000000002", "36.800000000000004", "-123.456", "0.1",
                           "1e-05", "1.5e+20", "007", "-.5", "5.", "1.2.3", "- 1", " 1", "1 ", "+1", "-",
                           "123456789012345678901234567890.5", "0.30000000000000004", "4.9406564584124654e-324"};
    for (const char* t : texts) {
        SCOPED_TRACE(t);
        const QString text = QString::fromLatin1(t);
        bool ok = false;
        const double expected = QLocale::c().toDouble(text, &ok);
        // Outer spaces are refused whatever the locale reader makes of them, so " 1" and "1 " must
        // fail, and so must a result that is not finite.
        const bool accepted = ok && std::isfinite(expected) && text.trimmed() == text;
        ValueText in;
        in.text = text;
        CComVariant value;
        const HRESULT hr = ValueFromText(in, VT_R8, &value);
        EXPECT_EQ(SUCCEEDED(hr), accepted);
        if (accepted && SUCCEEDED(hr)) {
            // Compares the bytes because == is too lax here: 0.0 == -0.0 holds, yet "-0" must keep
            // its sign bit.
            EXPECT_EQ(std::memcmp(&value.dblVal, &expected, sizeof expected), 0);
        }
    }
}

} // namespace
} // namespace KXEngineTest
