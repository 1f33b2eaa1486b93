// The data objects: recordset, fields, parameters and the image list.
#include "detail_grid_fixture.h"

#include "model/field.h"
#include "model/image_list.h"
#include "model/parameter.h"
#include "model/selection_set.h"
#include "platform/com/ole_picture.h"
#include "tests/platform/db/db_fixture.h"

#include <QBuffer>
#include <QDate>
#include <QImage>
#include <QTreeWidgetItem>

using namespace KXDesign;

namespace {

// Extends the grid fixture with the grid's own recordset and a small SQLite database on disk.
// Tests that only touch the model ignore the database; those that fetch fields or test date
// literals pass the connection string to the recordset themselves, so no test starts out
// connected.
class DataObjects : public DetailGridFixture {
protected:
    // The base SetUp has to run first, because the grid that hands out the recordset is made
    // there. A failed assertion on the directory is fatal, so the test body is then skipped
    // instead of running without a database.
    void SetUp() override
    {
        DetailGridFixture::SetUp();
        recordset = grid->GetRecordset();
        ASSERT_TRUE(dir.isValid());
        // The column types are spread so that a fetch has to tell them apart: the fetching test
        // expects field types 2, 1, 4, 6 and 2 for these five columns, NUMERIC(9,0) counting as
        // the same type as INTEGER.
        database = KXTest::MakeSqliteDatabase(
            dir, QStringLiteral("shop.db"),
            {QStringLiteral("CREATE TABLE sales (id INTEGER, item VARCHAR(30), price MONEY, sold DATETIME, qty NUMERIC(9,0))"),
             QStringLiteral("INSERT INTO sales VALUES (1, 'pen', 2.5, '2026-01-02', 3)")});
        connection = KXTest::SqliteConnection(database);
    }

    // The new parameter stays in the report's own list, so callers get a pointer to use but not to
    // delete. The cast is unchecked and relies on the report creating CDSParameter objects.
    CDSParameter* AddParameter(const QString& name, int32_t type, const QString& format = QString())
    {
        auto* parameter = static_cast<CDSParameter*>(report->AddParameter());
        parameter->SetNameBstr(name);
        parameter->SetDataType(type);
        parameter->SetFormat(format);
        return parameter;
    }

    // Gives one text per field as name/column/type, for example "Field5/a/2", in list order.
    // Comparing the whole list therefore checks names, column names, types, order and count in one
    // step.
    QStringList FieldNames() const
    {
        QStringList names;
        for (const auto& field : recordset->Fields())
            names << field->GetName() + u'/' + field->DBFieldName() + u'/' + QString::number(field->Type());
        return names;
    }

    // Builds the picture by writing a 4 by 3 image as PNG into memory and loading those bytes
    // again, so no image file is needed. The byte array must outlive the buffer, which writes
    // straight into it.
    static ComPtr<IPicture> MakePicture(QColor color)
    {
        QImage image(4, 3, QImage::Format_RGB32);
        image.fill(color);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return ComPtr<IPicture>(KXPlatform::LoadPictureFromBytes(bytes));
    }

    KXPlatform::CScriptableMessageBoxService& Boxes() { return KXTest::MessageBoxes(); }

    // Points into the current grid and is not owned. After LoadDesign it has to be fetched again
    // from the new grid, as the engine test does.
    CDSRecordset* recordset = nullptr;
    // Removes its directory when destroyed, so the database file lasts exactly as long as the
    // fixture object of one test.
    QTemporaryDir dir;
    QString database;
    QString connection;
};

// Pins down the state of freshly made objects and the type codes, icons, drag kinds and names they
// report. Changing a default in the model has to be matched here.
TEST_F(DataObjects, DefaultsNamesAndKinds)
{
    EXPECT_EQ(recordset->GetTypeId(), TypeCode::Recordset);
    EXPECT_TRUE(recordset->ConnectionString().isEmpty());
    EXPECT_FALSE(recordset->SkipQuery());
    EXPECT_TRUE(recordset->SortAsc());
    EXPECT_FALSE(recordset->SortCaseSensitive());
    EXPECT_TRUE(recordset->Editable());
    // The delimiter starts as untested because it depends on the database; it is settled when a
    // date sample is first needed, as the sample literal test shows.
    EXPECT_EQ(recordset->DateLiteralDelimiter(), kDateLiteralUntested);
    EXPECT_EQ(recordset->GetTreeImageIndex(), kImageFolder);
    EXPECT_EQ(recordset->GetDragKind(), kDragNone);
    // The recordset names nothing to delete, whereas a field further down answers with itself.
    EXPECT_EQ(recordset->GetDeleteTarget(), nullptr);
    EXPECT_EQ(recordset->GetTypeNameEnglish(), QStringLiteral("Recordset"));
    EXPECT_EQ(recordset->GetTypeNameLocal(), QStringLiteral("记录集"));

    CDSField* field = recordset->AddField();
    EXPECT_EQ(field->GetTypeId(), TypeCode::Field);
    EXPECT_EQ(field->Type(), kFieldTypeString);
    EXPECT_EQ(field->Length(), 0);
    EXPECT_FALSE(field->RTrimBlankChars());
    EXPECT_EQ(field->GetTreeImageIndex(), kImageField);
    EXPECT_EQ(field->GetDragKind(), kDragField);
    EXPECT_EQ(field->GetDeleteTarget(), field);
    EXPECT_EQ(field->GetTypeNameEnglish(), QStringLiteral("Field"));
    EXPECT_EQ(field->GetTypeNameLocal(), QStringLiteral("字段"));

    CDSParameter* parameter = AddParameter(QStringLiteral("P"), kParamTypeString);
    EXPECT_EQ(parameter->GetTypeId(), TypeCode::Parameter);
    EXPECT_EQ(parameter->GetTreeImageIndex(), kImageOther);
    EXPECT_EQ(parameter->GetDragKind(), kDragParameter);
    EXPECT_EQ(parameter->GetTypeNameEnglish(), QStringLiteral("Parameter"));
    EXPECT_EQ(parameter->GetTypeNameLocal(), QStringLiteral("参数"));

    auto* images = dynamic_cast<CDSImageList*>(report->ImageList());
    ASSERT_NE(images, nullptr);
    EXPECT_EQ(images->GetTypeId(), TypeCode::ImageList);
    EXPECT_EQ(images->GetTreeImageIndex(), kImageOther);
    EXPECT_TRUE(images->GetTypeDisplayName().isEmpty());
    EXPECT_EQ(images->Count(), 0);

    // Each makes its engine object in the scratch report.
    for (CDSObject* object : std::initializer_list<CDSObject*>{recordset, field, parameter, images}) {
        // Called through the base class, so this also proves that each of the four types makes its
        // own kind of engine object and not a common one.
        KXEngine::IEngineObject* engine = object->CreateEngineObject();
        ASSERT_NE(engine, nullptr);
        // Declared inside the loop so that each pass starts with an empty string. The getter
        // writes straight into the raw pointer, and a string left from the pass before would leak.
        CComBSTR name;
        engine->get_ClassName(&name.m_str);
        const char* expected = object == recordset ? "Recordset" : object == field ? "Field"
                               : object == parameter                  ? "Parameter"
                                                                      : "ImageList";
        EXPECT_EQ(name.ToQString(), QString::fromLatin1(expected));
    }
}

// Follows one list through adding, renaming, searching, moving and deleting. The steps build on
// each other, so the indexes expected later depend on the order left by the earlier moves.
TEST_F(DataObjects, FieldListOperations)
{
    CDSField* a = recordset->AddField();
    CDSField* b = recordset->AddField();
    CDSField* c = recordset->AddField();
    EXPECT_EQ(a->GetName(), QStringLiteral("Field1"));
    EXPECT_EQ(c->GetName(), QStringLiteral("Field3"));
    EXPECT_TRUE(designer->IsDesignDirty());
    EXPECT_TRUE(designer->IsPreviewStale());
    // One notification for each of the three added fields, with the recordset as the changed
    // object and not the field.
    EXPECT_EQ(observer->Count(kChangeChildObjects, recordset), 3);

    b->SetNameBstr(QStringLiteral("Field9"));
    // The next name counts on from the largest number in use, not from the number of fields: with
    // Field1, Field9 and Field3 in the list it is Field10, not Field4.
    EXPECT_EQ(recordset->MakeFieldName(), QStringLiteral("Field10"));
    b->SetNameBstr(QStringLiteral("Amount"));
    b->SetDBFieldName(QStringLiteral("db_amount"));
    // Searches ignore case and answer the list index, or -1 when nothing matches. The search by
    // name does not look at column names, which is why "db_amount" fails here and succeeds below.
    EXPECT_EQ(recordset->FindFieldByName(QStringLiteral("amount")), 1);
    EXPECT_EQ(recordset->FindFieldByName(QStringLiteral("db_amount")), -1);
    EXPECT_EQ(recordset->FindFieldByColumnName(QStringLiteral("DB_AMOUNT")), 1);
    // The third field has no column name, so its own name stands in for one. The second field has
    // db_amount, and so its own name "Amount" no longer counts as a column.
    EXPECT_EQ(recordset->FindFieldByColumnName(QStringLiteral("field3")), 2);
    EXPECT_EQ(recordset->FindFieldByColumnName(QStringLiteral("Amount")), -1);
    // The name is already held by the second field; the difference in case does not make it
    // unique.
    EXPECT_FALSE(a->IsNameUnique(QStringLiteral("AMOUNT")));
    EXPECT_TRUE(a->IsNameUnique(QStringLiteral("Other")));

    // Turns a, b, c into c, a, b. The later move to 99 is past the end and is limited to the last
    // place, which restores a, b, c.
    recordset->MoveField(c, 0);
    EXPECT_EQ(recordset->IndexOfField(c), 0);
    EXPECT_EQ(recordset->IndexOfField(a), 1);
    recordset->MoveField(c, 99);
    EXPECT_EQ(recordset->IndexOfField(c), 2);
    ObjectPath path;
    c->GetObjectPath(path);
    // A field's path holds its current index, so a path is good only until the list is reordered.
    // An index past the end, such as 7 with three fields, finds null.
    EXPECT_EQ(path, MakePath(PathKind::Field, 2));
    EXPECT_EQ(report->FindObjectByPath(path), c);
    recordset->GetObjectPath(path);
    EXPECT_EQ(path, MakePath(PathKind::Recordset));
    EXPECT_EQ(report->FindObjectByPath(path), recordset);
    EXPECT_EQ(report->FindObjectByPath(MakePath(PathKind::Field, 7)), nullptr);

    // Fields outside the list are left alone.
    CDSField stranger(recordset, designer.get());
    // The stranger names this recordset as its owner but was never added to the list, and it lives
    // on the stack. Inserting it or freeing it here would leave a bad pointer or a double
    // destruction.
    recordset->MoveField(&stranger, 0);
    recordset->DeleteField(&stranger);
    EXPECT_EQ(recordset->FieldCount(), 3);

    // Drops the notifications of the earlier adds and moves, so that the count below belongs to
    // the one deletion.
    observer->events.clear();
    b->Delete();
    EXPECT_EQ(recordset->FieldCount(), 2);
    EXPECT_EQ(recordset->IndexOfField(b), -1);
    EXPECT_EQ(observer->Count(kChangeChildObjects, recordset), 1);

    // Creating at a path inserts at the index in the path: the remaining a and c become made, a,
    // c. The explorer below must list those three in the same order.
    CDSObject* made = CreateObjectAtPath(*report, MakePath(PathKind::Field, 0));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(recordset->IndexOfField(made), 0);

    QTreeWidgetItem root;
    recordset->AddChildrenToExplorer(&root);
    ASSERT_EQ(root.childCount(), 3);
    // Each explorer item carries its object as a void pointer under this role, and it has to be
    // read back as that same type.
    EXPECT_EQ(root.child(0)->data(0, kExplorerObjectRole).value<void*>(), made);
}

// Lengths from 0 to 9999999 are accepted, both ends included.
TEST_F(DataObjects, FieldLengthLimit)
{
    CDSField* field = recordset->AddField();
    field->SetLength(9999999);
    EXPECT_EQ(field->Length(), 9999999);
    // The first value is one above the limit, the others lie below zero. A refusal must throw and
    // leave the stored length as it was, so the old value is checked after each.
    for (int32_t bad : {10000000, -1, INT32_MIN}) {
        EXPECT_EQ(MessageOf([&] { field->SetLength(bad); }), QStringLiteral("设定了不合理的属性值，属性不能保存"));
        EXPECT_EQ(field->Length(), 9999999);
    }
    field->SetLength(0);
    EXPECT_EQ(field->Length(), 0);
    // Whether a field is numeric follows from its type alone: integer, float and currency are, the
    // four types in the next loop are not. One field is reused to show that the answer changes
    // with the type.
    for (int32_t type : {kFieldTypeInteger, kFieldTypeFloat, kFieldTypeCurrency}) {
        field->SetType(type);
        EXPECT_TRUE(field->IsNumeric());
    }
    for (int32_t type : {kFieldTypeString, kFieldTypeBoolean, kFieldTypeDateTime, kFieldTypeBinary}) {
        field->SetType(type);
        EXPECT_FALSE(field->IsNumeric());
    }
}

// The sort list is set and read as text but follows the fields themselves, so renames and
// deletions show up in it without being set again.
TEST_F(DataObjects, SortFieldsFollowTheFields)
{
    CDSField* a = recordset->AddField();
    CDSField* b = recordset->AddField();
    // Each item is a field name and, after a blank, its word.
    recordset->SetSortFieldsText(QStringLiteral("field2 DESC;FIELD1"));
    // Names are matched without regard to case and come back in the field's own spelling. An item
    // without a word stays without one; no default is filled in.
    EXPECT_EQ(recordset->GetSortFieldsText(), QStringLiteral("Field2 DESC;Field1"));
    // One unknown name refuses the whole text. Field1 exists, yet its item is not taken either,
    // and the old list stays complete.
    EXPECT_EQ(MessageOf([&] { recordset->SetSortFieldsText(QStringLiteral("Field1 ASC;Nope DESC")); }),
              KXReuse::CKXException(kMsgNoSuchField, {QStringLiteral("Nope")}).GetMessage());
    EXPECT_EQ(recordset->GetSortFieldsText(), QStringLiteral("Field2 DESC;Field1"));
    // The same fields with other words take the new words.
    recordset->SetSortFieldsText(QStringLiteral("Field2;Field1 DESC"));
    EXPECT_EQ(recordset->GetSortFieldsText(), QStringLiteral("Field2;Field1 DESC"));
    // The rename reaches the text and the word DESC stays with its field. Deleting the other field
    // then removes its item, leaving "First DESC".
    a->SetNameBstr(QStringLiteral("First"));
    EXPECT_EQ(recordset->GetSortFieldsText(), QStringLiteral("Field2;First DESC"));
    recordset->DeleteField(b);
    EXPECT_EQ(recordset->GetSortFieldsText(), QStringLiteral("First DESC"));
}

// Fills an engine report by hand, loads it as a design, saves that and loads the result again. The
// hand-filled report holds gaps that loading has to repair, and the second round shows that the
// repaired state is stable.
TEST_F(DataObjects, LoadAndSaveThroughTheEngine)
{
    ComPtr<KXEngine::IEngineReport> engine;
    KXEngine::CreateEngineReport(engine.GetAddressOf());
    ComPtr<KXEngine::IEngineObject> engineRecordset;
    EngineDetailGridOf(engine.Get())->GetChild(u"Recordset", engineRecordset.GetAddressOf());
    ASSERT_TRUE(engineRecordset);
    engineRecordset->PutText(u"ConnectionString", u"Provider=SQLite;Data Source=/x.db");
    engineRecordset->PutText(u"QuerySQL", u"SELECT * FROM t");
    engineRecordset->PutBool(u"SkipQuery", VARIANT_TRUE);
    engineRecordset->PutBool(u"SortAsc", VARIANT_FALSE);
    engineRecordset->PutBool(u"SortCaseSensitive", VARIANT_TRUE);
    engineRecordset->PutBool(u"Editable", VARIANT_FALSE);
    engineRecordset->PutText(u"FetchRecordScript", u"f");
    engineRecordset->PutText(u"PageProcessRecordScript", u"pp");
    engineRecordset->PutText(u"Tag", u"tagged");
    struct EngineField {
        const char16_t* name;
        const char16_t* dbName;
        LONG type;
    };
    // Mixes empty names and an empty column name. Field4 holds the largest number, so the first
    // entry becomes Field5 and the third Field6, while Total plays no part in the numbering.
    const EngineField fields[] = {{u"", u"a", 2}, {u"Field4", u"", 3}, {u"", u"c", 6}, {u"Total", u"sum_total", 4}};
    for (const EngineField& f : fields) {
        ComPtr<KXEngine::IEngineObject> item = Add(engineRecordset.Get(), u"Fields");
        item->PutText(u"Name", f.name);
        item->PutText(u"DBFieldName", f.dbName);
        item->PutLong(u"Type", f.type);
        item->PutLong(u"Length", 12);
        item->PutText(u"Format", u"0.00");
        item->PutBool(u"RTrimBlankChars", VARIANT_TRUE);
        item->PutText(u"GetDisplayTextScript", u"s");
    }
    // "Missing" names no field. Loading drops such an item silently and keeps the other two,
    // unlike the setter, which throws for an unknown name.
    engineRecordset->PutText(u"SortFields", u"Total DESC;Field4;Missing ASC");
    struct EngineParameter {
        const char16_t* name;
        LONG type;
        const char16_t* value;
    };
    for (const EngineParameter& p : {EngineParameter{u"Count", 2, u"12"}, EngineParameter{u"Empty", 1, u""},
                                     EngineParameter{u"When", 5, u"2026-01-02"}}) {
        ComPtr<KXEngine::IEngineObject> item = Add(engine.Get(), u"Parameters");
        item->PutText(u"Name", p.name);
        item->PutLong(u"DataType", p.type);
        item->PutText(u"Value", p.value);
        item->PutText(u"Format", u"yyyy");
    }
    ComPtr<KXEngine::IEngineObject> engineImages;
    engine->GetChild(u"ImageList", engineImages.GetAddressOf());
    // Both pictures are kept in variables because the checks further down compare pointers: the
    // same picture object must pass through loading and saving, not a copy of it.
    const ComPtr<IPicture> red = MakePicture(Qt::red), blue = MakePicture(Qt::blue);
    for (const ComPtr<IPicture>& picture : {red, blue})
        Add(engineImages.Get(), u"Images")->PutPicture(u"Picture", picture.Get());

    LoadDesign(engine.Get());
    // The load has replaced the grid, so the pointer from SetUp must not be used from here on.
    recordset = grid->GetRecordset();
    EXPECT_EQ(recordset->ConnectionString(), QStringLiteral("Provider=SQLite;Data Source=/x.db"));
    EXPECT_EQ(recordset->QuerySQL(), QStringLiteral("SELECT * FROM t"));
    EXPECT_TRUE(recordset->SkipQuery());
    EXPECT_FALSE(recordset->SortAsc());
    EXPECT_TRUE(recordset->SortCaseSensitive());
    EXPECT_FALSE(recordset->Editable());
    EXPECT_EQ(recordset->GetScript(CDSRecordset::FetchRecordScript), QStringLiteral("f"));
    EXPECT_EQ(recordset->GetScript(CDSRecordset::PageProcessRecordScript), QStringLiteral("pp"));
    EXPECT_EQ(recordset->GetTag(), QStringLiteral("tagged"));
    // Empty names are numbered after the largest Field number, in list order;
    // a missing column name is the field's own name.
    EXPECT_EQ(FieldNames(), (QStringList{QStringLiteral("Field5/a/2"), QStringLiteral("Field4/Field4/3"),
                                         QStringLiteral("Field6/c/6"), QStringLiteral("Total/sum_total/4")}));
    CDSField* total = recordset->FieldAt(3);
    EXPECT_EQ(total->Length(), 12);
    EXPECT_EQ(total->Format(), QStringLiteral("0.00"));
    EXPECT_TRUE(total->RTrimBlankChars());
    EXPECT_EQ(total->GetDisplayTextScript(), QStringLiteral("s"));
    EXPECT_EQ(recordset->GetSortFieldsText(), QStringLiteral("Total DESC;Field4"));
    ASSERT_EQ(report->Parameters().size(), 3u);
    auto* count = dynamic_cast<CDSParameter*>(report->Parameters()[0].get());
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->DataType(), kParamTypeInteger);
    EXPECT_EQ(count->Value(), QStringLiteral("12"));
    EXPECT_EQ(count->Format(), QStringLiteral("yyyy"));
    auto* images = dynamic_cast<CDSImageList*>(report->ImageList());
    ASSERT_NE(images, nullptr);
    ASSERT_EQ(images->Count(), 2);
    EXPECT_EQ(images->PictureAt(0), red.Get());
    // PictureAt counts from zero, so with two pictures index 2 is the first one past the end and
    // gives null.
    EXPECT_EQ(images->PictureAt(2), nullptr);

    // Saved again, everything comes back.
    ComPtr<KXEngine::IEngineReport> saved = SaveDesign();
    ComPtr<KXEngine::IEngineObject> savedRecordset;
    EngineGrid(saved.Get())->GetChild(u"Recordset", savedRecordset.GetAddressOf());
    CComBSTR text;
    savedRecordset->GetText(u"SortFields", &text.m_str);
    EXPECT_EQ(text.ToQString(), QStringLiteral("Total DESC;Field4"));
    ASSERT_EQ(CountOf(savedRecordset.Get(), u"Fields"), 4);
    // Engine collections count from one, so this is the first field. It had an empty name in the
    // hand-filled report and must now be saved under the name it was given on loading.
    ComPtr<KXEngine::IEngineObject> savedField = Item(savedRecordset.Get(), u"Fields", 1);
    // Frees the text read before, since the getter overwrites the raw pointer without looking at
    // it.
    text.Empty();
    savedField->GetText(u"Name", &text.m_str);
    EXPECT_EQ(text.ToQString(), QStringLiteral("Field5"));
    ComPtr<KXEngine::IEngineObject> savedImages;
    saved->GetChild(u"ImageList", savedImages.GetAddressOf());
    ASSERT_EQ(CountOf(savedImages.Get(), u"Images"), 2);
    ComPtr<IPicture> second;
    Item(savedImages.Get(), u"Images", 2)->GetPicture(u"Picture", second.GetAddressOf());
    EXPECT_EQ(second.Get(), blue.Get());

    // A full reload into the same recordset replaces its fields.
    ComPtr<KXEngine::IEngineObject> again;
    EngineDetailGridOf(saved.Get())->GetChild(u"Recordset", again.GetAddressOf());
    // Loads into a recordset that already has four fields. Four afterwards, not eight, shows that
    // the old ones are cleared first.
    recordset->LoadWithLinks(again.Get(), true);
    EXPECT_EQ(recordset->FieldCount(), 4);

    LoadDesign(saved.Get());
    recordset = grid->GetRecordset();
    // The names given on the first load are now stored ones, so the numbering must not run again
    // and the list is the same as before.
    EXPECT_EQ(FieldNames(), (QStringList{QStringLiteral("Field5/a/2"), QStringLiteral("Field4/Field4/3"),
                                         QStringLiteral("Field6/c/6"), QStringLiteral("Total/sum_total/4")}));
    EXPECT_EQ(recordset->GetSortFieldsText(), QStringLiteral("Total DESC;Field4"));
    EXPECT_FALSE(recordset->Editable());
    EXPECT_EQ(report->Parameters().size(), 3u);
    EXPECT_EQ(dynamic_cast<CDSImageList*>(report->ImageList())->Count(), 2);
}

// Saves single parameters into engine items and reads back the text written for their value.
TEST_F(DataObjects, ParameterValuesAreWrittenByTheirType)
{
    ComPtr<KXEngine::IEngineReport> engine;
    KXEngine::CreateEngineReport(engine.GetAddressOf());
    struct Case {
        int32_t type;
        const char* value;
        const char* written;
    };
    // For numeric types the value is written as a number, so "0012" becomes 12 and "1.50" becomes
    // 1.5. Text that is no number, such as "12abc", is written as it stands, and a string keeps
    // its leading zeros. An empty value is not written at all.
    const Case cases[] = {
        {kParamTypeInteger, "0012", "12"}, {kParamTypeInteger, "12abc", "12abc"}, {kParamTypeFloat, "1.50", "1.5"},
        {kParamTypeString, "0012", "0012"}, {kParamTypeInteger, "", "kept"},
    };
    for (const Case& c : cases) {
        CDSParameter parameter(report, designer.get());
        parameter.SetDataType(c.type);
        parameter.SetValue(QString::fromUtf8(c.value));
        ComPtr<KXEngine::IEngineObject> item = Add(engine.Get(), u"Parameters");
        // Put there before saving so that the empty value can be recognised: if Save wrote an
        // empty text, "kept" would be gone.
        item->PutText(u"Value", u"kept");
        parameter.Save(item.Get(), true);
        CComBSTR text;
        item->GetText(u"Value", &text.m_str);
        EXPECT_EQ(text.ToQString(), QString::fromUtf8(c.written)) << c.value;
        LONG type = 0;
        item->GetLong(u"DataType", &type);
        EXPECT_EQ(type, c.type);
    }
}

// A sample literal takes the place of a parameter when a query is opened just to learn its
// columns. Dates need most of the checks, because their delimiter depends on the connection.
TEST_F(DataObjects, SampleLiteralsStandForParameters)
{
    struct Case {
        int32_t type;
        const char* literal;
    };
    for (const Case& c : {Case{kParamTypeString, "'str'"}, Case{kParamTypeInteger, "987456"},
                          Case{kParamTypeFloat, "987456"}, Case{kParamTypeBoolean, "True"}}) {
        CDSParameter* parameter = AddParameter(QStringLiteral("P%1").arg(c.type), c.type);
        EXPECT_EQ(parameter->GetSampleLiteral(), QString::fromUtf8(c.literal));
    }
    // The date sample is made from the current day, so the expected year is taken at run time
    // instead of being written down.
    const QString year = QString::number(QDate::currentDate().year());
    CDSParameter* when = AddParameter(QStringLiteral("When"), kParamTypeDateTime, QStringLiteral("yyyy"));
    // SQLite writes dates between apostrophes; the answer is kept until the connection changes.
    recordset->SetConnectionString(connection);
    // Asking for the literal is what tests the connection. The delimiter found is stored on the
    // recordset, which the next check reads.
    EXPECT_EQ(when->GetSampleLiteral(), u'\'' + year + u'\'');
    EXPECT_EQ(recordset->DateLiteralDelimiter(), kDateLiteralQuote);
    // Overrides the stored answer by hand. The literal follows it, which proves that a known
    // delimiter is used without testing the connection again.
    recordset->SetDateLiteralDelimiter(kDateLiteralHash);
    EXPECT_EQ(when->GetSampleLiteral(), u'#' + year + u'#');
    // Setting the same text is no change and keeps the delimiter. One added blank makes it a
    // different connection, and the answer falls back to untested.
    recordset->SetConnectionString(connection);
    EXPECT_EQ(recordset->DateLiteralDelimiter(), kDateLiteralHash);
    recordset->SetConnectionString(connection + u' ');
    EXPECT_EQ(recordset->DateLiteralDelimiter(), kDateLiteralUntested);
    // A format cannot end the literal early.
    when->SetFormat(QStringLiteral("yyyy'#"));
    // The apostrophe from the format is doubled inside an apostrophe literal, giving '2026''#' in
    // the year 2026. Between hash signs the apostrophe stays single and the hash from the format
    // is left out, giving #2026'#.
    EXPECT_EQ(when->GetSampleLiteral(), u'\'' + year + QStringLiteral("''#'"));
    recordset->SetDateLiteralDelimiter(kDateLiteralHash);
    EXPECT_EQ(when->GetSampleLiteral(), u'#' + year + QStringLiteral("'#"));

    // Parameters are found without regard to case. An unknown name throws, and its message carries
    // the name as it was asked for.
    EXPECT_EQ(CDSParameter::SubstituteParameterSample(QStringLiteral("when"), report), u'#' + year + QStringLiteral("'#"));
    EXPECT_EQ(MessageOf([&] { CDSParameter::SubstituteParameterSample(QStringLiteral("nope"), report); }),
              QStringLiteral("没有定义参数‘nope’，打开查询SQL失败。"));
}

// Runs the fetch through its outcomes: no fields yet, then the answers No, Cancel and Yes, with
// two failing queries between them. The steps share one recordset, so each count builds on the one
// before.
TEST_F(DataObjects, FetchingFieldsFromTheQuery)
{
    recordset->SetConnectionString(connection);
    // The last column has an empty name on purpose: it is named after its position, the sixth, as
    // Exp06. The query writes :P while the parameter is called p, so the lookup must ignore case
    // here too.
    recordset->SetQuerySQL(QStringLiteral("SELECT id, item, price, sold, qty, qty * 2 AS \"\" FROM sales WHERE id <> :P"));
    AddParameter(QStringLiteral("p"), kParamTypeInteger);
    ASSERT_TRUE(recordset->FetchFieldsFromDatabase());
    // With no fields in the recordset there is nothing to keep or clear, so no question is asked.
    EXPECT_TRUE(Boxes().Shown().isEmpty());
    EXPECT_EQ(FieldNames(), (QStringList{QStringLiteral("id/id/2"), QStringLiteral("item/item/1"),
                                         QStringLiteral("price/price/4"), QStringLiteral("sold/sold/6"),
                                         QStringLiteral("qty/qty/2"), QStringLiteral("Exp06/Exp06/2")}));
    EXPECT_GE(observer->Count(kChangeChildObjects, recordset), 1);

    // No: a renamed field that keeps its column is not fetched again.
    recordset->FieldAt(1)->SetNameBstr(QStringLiteral("Article"));
    // Three columns, of which id and item are already covered. Item is recognised by its column
    // although the field is now called Article, so only amount is added and six fields become
    // seven.
    recordset->SetQuerySQL(QStringLiteral("SELECT id, item, price * qty AS amount FROM sales"));
    // The answer has to be queued before the call, since the message box is opened and closed
    // inside it.
    Boxes().QueueAnswer(KXPlatform::IDNO);
    ASSERT_TRUE(recordset->FetchFieldsFromDatabase());
    ASSERT_EQ(Boxes().Shown().size(), 1);
    EXPECT_EQ(Boxes().Last()->text, QStringLiteral("是否清除已经存在的字段？选择“是”清除前面定义的字段，选择“否”保留前面定义的字段，选择“取消”终止任务。"));
    EXPECT_EQ(recordset->FieldCount(), 7);
    EXPECT_EQ(recordset->FieldAt(6)->GetName(), QStringLiteral("amount"));

    // Cancel and a failing query change nothing.
    Boxes().QueueAnswer(KXPlatform::IDCANCEL);
    EXPECT_FALSE(recordset->FetchFieldsFromDatabase());
    EXPECT_EQ(recordset->FieldCount(), 7);
    // The answer is Yes, yet the seven fields survive. The old fields may therefore be cleared
    // only after the query has been opened successfully.
    recordset->SetQuerySQL(QStringLiteral("SELECT nothing FROM sales"));
    Boxes().QueueAnswer(KXPlatform::IDYES);
    EXPECT_FALSE(recordset->FetchFieldsFromDatabase());
    EXPECT_EQ(Boxes().Last()->flags, KXPlatform::MB_ICONERROR);
    EXPECT_EQ(recordset->FieldCount(), 7);
    // The missing parameter ends in a message box and a false result; the exception seen in the
    // sample literal test does not leave the fetch.
    recordset->SetQuerySQL(QStringLiteral("SELECT id FROM sales WHERE id = :unknown"));
    Boxes().QueueAnswer(KXPlatform::IDYES);
    EXPECT_FALSE(recordset->FetchFieldsFromDatabase());
    EXPECT_EQ(Boxes().Last()->text, QStringLiteral("没有定义参数‘unknown’，打开查询SQL失败。"));
    EXPECT_EQ(recordset->FieldCount(), 7);

    // Yes: every field goes first, and the links to them learn of it.
    recordset->SetSortFieldsText(QStringLiteral("Article;amount"));
    recordset->SetQuerySQL(QStringLiteral("SELECT item FROM sales"));
    Boxes().QueueAnswer(KXPlatform::IDYES);
    ASSERT_TRUE(recordset->FetchFieldsFromDatabase());
    EXPECT_EQ(FieldNames(), QStringList{QStringLiteral("item/item/1")});
    // The new field reads the same column as Article did, but it is another field, so the sort
    // list does not pass over to it and ends up empty.
    EXPECT_TRUE(recordset->GetSortFieldsText().isEmpty());
}

// The argument of Select decides between replacing the selection (false) and joining it (true).
// The kind of the selection follows the objects in it.
TEST_F(DataObjects, SelectingTheDataObjects)
{
    CDSField* a = recordset->AddField();
    CDSField* b = recordset->AddField();
    CSelectionSet* selection = designer->GetController()->GetSelectionSet();
    a->Select(false);
    b->Select(true);
    EXPECT_EQ(selection->GetSelectionKind(), kxdssField);
    // Both fields are selected, but the one added last has a state of its own, so the two are not
    // interchangeable.
    EXPECT_EQ(a->GetSelectionState(), kSelected);
    EXPECT_EQ(b->GetSelectionState(), kSelectedLast);
    recordset->Select(false);
    EXPECT_EQ(selection->GetSelectionKind(), kxdssRecordset);
    AddParameter(QStringLiteral("P"), kParamTypeString)->Select(false);
    EXPECT_EQ(selection->GetSelectionKind(), kxdssParameter);
    // The image list has no selection kind of its own and counts as the report.
    report->ImageList()->Select(false);
    EXPECT_EQ(selection->GetSelectionKind(), kxdssReport);
}

} // namespace
