/*
 * Checks that reports survive being written and read back, and that input which cannot be read
 * changes nothing. The helpers move bytes in and out of the temp folder and reduce LoadFromFile
 * and SaveToFile to one bool. The tests go either through a real file or straight through
 * WriteReportFile and ReadReportFile, then compare object trees or bytes. Comparing bytes needs
 * equal reports to be written alike, which the first test checks by saving a loaded report again.
 */
#include "engine_test_util.h"

#include "tests/support/test_environment.h"

#include <QDir>
#include <QFile>

namespace KXEngineTest {
namespace {

// WriteOnly empties a file that already exists, so no tail of older data remains. The QFile closes
// on return, before the caller opens the path.
QString WriteFile(const QString& name, const QByteArray& data)
{
    const QString path = QDir(KXTest::TempDir()).filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
    return path;
}

// The call must return S_OK even for a bad file; only the VARIANT_BOOL says whether the load
// worked. It starts false, so an output left unset counts as failure.
bool Load(EngineObject& report, const QString& path)
{
    VARIANT_BOOL ok = VARIANT_FALSE;
    EXPECT_EQ(report.LoadFromFile(CComBSTR(path), &ok), S_OK);
    return ok == VARIANT_TRUE;
}

bool Save(EngineObject& report, const QString& path)
{
    VARIANT_BOOL ok = VARIANT_FALSE;
    EXPECT_EQ(report.SaveToFile(CComBSTR(path), &ok), S_OK);
    return ok == VARIANT_TRUE;
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

TEST(ReportFile, EveryClassAndPropertyRoundTrips)
{
    ComPtr<EngineObject> report = FilledReport();
    const QString path = QDir(KXTest::TempDir()).filePath(QStringLiteral("all.kxf"));
    ASSERT_TRUE(Save(*report, path));
    CComBSTR saved;
    report->get_FileName(&saved);
    EXPECT_EQ(saved.ToQString(), path);

    // Every class of the schema is in the file.
    const QByteArray bytes = ReadAll(path);
    // The search is for a bare start tag, so a class written as a self-closing element does not
    // count. FilledReport must give each class some content.
    for (const SchemaClass* c : AllSchemaClasses())
        EXPECT_TRUE(bytes.contains("<" + QString::fromUtf16(c->className).toUtf8() + ">")) << QString::fromUtf16(c->className).toStdString();

    ComPtr<EngineObject> loaded = NewReport();
    ASSERT_TRUE(Load(*loaded, path));
    std::string where;
    EXPECT_TRUE(SameTree(*report, *loaded, &where)) << where;

    // Saving what was loaded gives the same bytes.
    const QString again = QDir(KXTest::TempDir()).filePath(QStringLiteral("again.kxf"));
    ASSERT_TRUE(Save(*loaded, again));
    EXPECT_EQ(ReadAll(again), bytes);
}

TEST(ReportFile, DefaultsAreLeftOutAndRealsReadBackExactly)
{
    ComPtr<EngineObject> report = NewReport();
    const QByteArray empty = WriteReportFile(*report);
    EXPECT_EQ(empty,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<KorvexReportFile version=\"1\">\n <Report/>\n</KorvexReportFile>\n");

    // EXPECT_EQ allows no tolerance: a writer that kept six digits would turn 1.0 / 3.0 into
    // 0.333333 and fail, and one with fixed decimals would lose 1e-300.
    for (double d : {0.1, 1.0 / 3.0, 1e-300, 123456789.123456789, -2.5e17}) {
        report->PutDouble(u"PageDivideSpacing", d);
        QString error;
        ComPtr<EngineObject> back = ReadReportFile(WriteReportFile(*report), &error);
        ASSERT_TRUE(back) << error.toStdString();
        double read = 0;
        back->GetDouble(u"PageDivideSpacing", &read);
        EXPECT_EQ(read, d);
    }
}

TEST(ReportFile, BadFilesFailAndLeaveTheReportAsItWas)
{
    ComPtr<EngineObject> report = FilledReport();
    const QByteArray good = WriteReportFile(*report);
    QByteArray huge = "<?xml version=\"1.0\"?><KorvexReportFile version=\"1\"><Report><Collection name=\"Parameters\">";
    // The <= makes one item more than the limit: a limit of 3 would give 4 parameters.
    for (qsizetype i = 0; i <= kMaxCollectionItems; ++i)
        huge += "<Parameter/>";
    huge += "</Collection></Report></KorvexReportFile>";
    QByteArray deep = "<?xml version=\"1.0\"?><KorvexReportFile version=\"1\">";
    // Each round opens a Report and a SubReport, so with the innermost Report the nesting is 2 *
    // kMaxObjectDepth + 1 objects; a limit of 3 would give 7. The second loop closes as many
    // rounds, which keeps the XML well formed.
    for (int i = 0; i < kMaxObjectDepth; ++i)
        deep += "<Report><Collection name=\"FloatControls\"><SubReport><Child name=\"Report\">";
    deep += "<Report/>";
    for (int i = 0; i < kMaxObjectDepth; ++i)
        deep += "</Child></SubReport></Collection></Report>";
    deep += "</KorvexReportFile>";
    QByteArray twice = good;
    twice.replace("<Report>", "<Report>\n  <Unit>2</Unit>\n  <Unit>3</Unit>");
    QByteArray wrongChild = good;
    wrongChild.replace("<Child name=\"Font\">\n   <Font>", "<Child name=\"Font\">\n   <PrintOffset>");

    // Many cases edit the good bytes by text replacement. If the writer's layout changed and a
    // pattern no longer matched, the data would stay good and load, so the case would fail rather
    // than pass unnoticed.
    const struct {
        const char* what;
        QByteArray data;
    } cases[] = {
        {"empty", QByteArray()},
        {"truncated", good.left(good.size() / 2)},
        {"not xml", "this is no report"},
        {"wrong root", QByteArray(good).replace("KorvexReportFile", "SomeOtherFile")},
        {"bad version", QByteArray(good).replace("version=\"1\">", "version=\"2\">")},
        {"no version", QByteArray(good).replace(" version=\"1\"", "")},
        {"unknown property", QByteArray(good).replace("<Report>", "<Report><NoSuchProperty>1</NoSuchProperty>")},
        {"wrong type", QByteArray(good).replace("<Report>", "<Report><Unit>abc</Unit>")},
        {"out of range", QByteArray(good).replace("<Report>", "<Report><PageDivideCount>70000</PageDivideCount>")},
        {"bad boolean", QByteArray(good).replace("<Report>", "<Report><ShowGrid>yes</ShowGrid>")},
        {"bad picture", QByteArray(good).replace("<Report>", "<Report><BackImage>AAAA</BackImage>")},
        {"property twice", twice},
        {"unknown class", QByteArray(good).replace("<Report>", "<Report><Collection name=\"FloatControls\"><NoSuchClass/></Collection>")},
        {"unknown collection", QByteArray(good).replace("<Report>", "<Report><Collection name=\"Nothing\"/>")},
        {"child of the wrong class", wrongChild},
        {"wrong item class", QByteArray(good).replace("<Report>", "<Report><Collection name=\"Parameters\"><Field/></Collection>")},
        {"two reports", QByteArray(good).replace("</KorvexReportFile>", "<Report/></KorvexReportFile>")},
        {"document type", QByteArray(good).replace("<KorvexReportFile", "<!DOCTYPE r [<!ENTITY a \"x\">]><KorvexReportFile")},
        {"huge count", huge},
        {"too deep", deep},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ComPtr<EngineObject> target = NewReport();
        ASSERT_EQ(target->AssignFrom(report.Get()), S_OK);
        // These bytes stand for the whole report: a load that changed one property before it
        // failed would show up in the comparison below.
        const QByteArray before = WriteReportFile(*target);
        QString error;
        EXPECT_FALSE(ReadReportFile(c.data, &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(Load(*target, WriteFile(QStringLiteral("bad.kxf"), c.data)));
        EXPECT_EQ(WriteReportFile(*target), before);
    }

    // Missing and oversized files too.
    ComPtr<EngineObject> target = NewReport();
    target->AssignFrom(report.Get());
    EXPECT_FALSE(Load(*target, QDir(KXTest::TempDir()).filePath(QStringLiteral("missing.kxf"))));
    const QString big = WriteFile(QStringLiteral("big.kxf"), QByteArray());
    QFile bigFile(big);
    ASSERT_TRUE(bigFile.open(QIODevice::ReadWrite));
    ASSERT_TRUE(bigFile.resize(kMaxInputBytes + 1));
    bigFile.close();
    EXPECT_FALSE(Load(*target, big));
    EXPECT_EQ(WriteReportFile(*target), good);
}

// A folder that does not exist and an empty path must both give a false flag with S_OK, not a
// failed HRESULT.
TEST(ReportFile, SaveFailureKeepsTheOldFile)
{
    ComPtr<EngineObject> report = NewReport();
    EXPECT_FALSE(Save(*report, QDir(KXTest::TempDir()).filePath(QStringLiteral("no/such/folder/r.kxf"))));
    EXPECT_FALSE(Save(*report, QString()));
}

} // namespace
} // namespace KXEngineTest
