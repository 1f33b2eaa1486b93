/*
 * Drives report objects, their collections, the report's COM registration and connection-string
 * resolution through the calls a client would make. Most tests start from NewReport(), reach
 * children and collections by name, change something and read it back, as a value or as the bytes
 * from WriteReportFile. Where a call must fail, a test often checks the returned code and then
 * that the state has not moved. The tests share no fixture and no objects.
 */
#include "engine_test_util.h"

#include "kx/com/class_factory.h"
#include "kx/engine/engine.h"
#include "platform/com/ole_font.h"

namespace KXEngineTest {
namespace {

TEST(EngineObject, EveryClassBuildsWithItsChildrenAndCollections)
{
    // Walking the schema instead of a fixed list means that a class added to it is tested here
    // without a change to this test.
    for (const SchemaClass* schema : AllSchemaClasses()) {
        SCOPED_TRACE(QString::fromUtf16(schema->className).toStdString());
        ComPtr<EngineObject> object = EngineObject::Create(schema);
        // The rest of the loop body dereferences the object, so a failed creation has to end the
        // test here.
        ASSERT_TRUE(object);
        EXPECT_TRUE(object->IsDefault());
        for (const ChildRow& row : schema->children) {
            ComPtr<IEngineObject> child;
            ASSERT_EQ(object->GetChild(row.name, child.GetAddressOf()), S_OK);
            CComBSTR name;
            child->get_ClassName(&name);
            EXPECT_EQ(name.ToQString(), QString::fromUtf16(row.className));
            ComPtr<IEngineObject> parent;
            child->get_Parent(parent.GetAddressOf());
            // The parent comes back as an interface pointer. FromInterface turns it into the
            // implementing object, so both sides of the comparison have the same type.
            EXPECT_EQ(EngineObject::FromInterface(parent.Get()), object.Get());
        }
        for (const CollectionRow& row : schema->collections) {
            ComPtr<IEngineCollection> collection;
            ASSERT_EQ(object->GetCollection(row.name, collection.GetAddressOf()), S_OK);
            // Starts at -1 so that a get_Count which writes nothing cannot pass for an empty
            // collection.
            LONG count = -1;
            collection->get_Count(&count);
            EXPECT_EQ(count, 0);
        }
        // The report interface belongs to reports only.
        ComPtr<IEngineReport> report;
        // Checked in both directions: the query must succeed for the report class and must fail
        // for the other classes of the schema.
        const HRESULT hr = object->QueryInterface(IEngineReport::kIID, report.ReleaseAndGetVoidAddress());
        EXPECT_EQ(SUCCEEDED(hr), object->ClassName() == QStringView(kReportClassName));
    }
}

TEST(EngineObject, PropertyAccessConvertsAndRefuses)
{
    ComPtr<EngineObject> report = NewReport();
    CComVariant value;
    // An unknown name is an error for reading and writing, but an ordinary answer for HasProperty.
    // S_FALSE is a success code, so callers of HasProperty have to compare with S_OK and cannot
    // rely on SUCCEEDED.
    EXPECT_EQ(report->GetProperty(u"NoSuchProperty", &value), E_INVALIDARG);
    EXPECT_EQ(report->PutProperty(u"NoSuchProperty", &value), E_INVALIDARG);
    EXPECT_EQ(report->HasProperty(u"Unit"), S_OK);
    EXPECT_EQ(report->HasProperty(u"NoSuchProperty"), S_FALSE);

    // A text that converts is stored in the schema type.
    const CComVariant twelve(u"12");
    ASSERT_EQ(report->PutProperty(u"PageDivideCount", &twelve), S_OK);
    ASSERT_EQ(report->GetProperty(u"PageDivideCount", &value), S_OK);
    EXPECT_EQ(value.vt, VT_I2);
    EXPECT_EQ(value.iVal, 12);

    struct Bad {
        const char16_t* name;
        CComVariant value;
    };
    // Each value fails to convert to the type of its property: text that is no number, 100000
    // against a 16-bit maximum of 32767, a number with a trailing letter, a word that is no
    // boolean, text for a picture, and an object for a text.
    const Bad bad[] = {
        {u"PageDivideCount", CComVariant(u"abc")},
        {u"PageDivideCount", CComVariant(LONG(100000))},  // beyond 16 bits
        {u"PageDivideSpacing", CComVariant(u"1,5x")},
        {u"ShowGrid", CComVariant(u"perhaps")},
        {u"BackImage", CComVariant(u"picture.png")},
        {u"Title", CComVariant(static_cast<IUnknown*>(MakePicture().Get()))},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(QString::fromUtf16(b.name).toStdString());
        // The value is read before and after the refused call, because a conversion that failed
        // halfway could still have overwritten it. SameValue is used since a variant may hold an
        // object, which has to be compared by content.
        CComVariant before;
        report->GetProperty(b.name, &before);
        EXPECT_EQ(report->PutProperty(b.name, &b.value), DISP_E_TYPEMISMATCH);
        CComVariant after;
        report->GetProperty(b.name, &after);
        EXPECT_TRUE(SameValue(before, after));
    }
}

TEST(EngineObject, TypedAccessors)
{
    ComPtr<EngineObject> report = NewReport();
    LONG unit = 0;
    ASSERT_EQ(report->PutLong(u"Unit", 2), S_OK);
    report->GetLong(u"Unit", &unit);
    EXPECT_EQ(unit, 2);

    // The exact comparison is intended. 0.3 goes in and comes out as a double, so the same bits
    // must return; a detour through float would give about 0.30000001 and fail.
    double spacing = 0;
    report->PutDouble(u"PageDivideSpacing", 0.3);
    report->GetDouble(u"PageDivideSpacing", &spacing);
    EXPECT_EQ(spacing, 0.3);

    // Starts at the opposite of the expected value, so a getter that leaves its output alone is
    // noticed.
    VARIANT_BOOL grid = VARIANT_TRUE;
    report->PutBool(u"ShowGrid", VARIANT_FALSE);
    report->GetBool(u"ShowGrid", &grid);
    EXPECT_EQ(grid, VARIANT_FALSE);

    CComBSTR title;
    report->PutText(u"Title", u"销售报表");
    report->GetText(u"Title", &title);
    EXPECT_EQ(title.ToQString(), QStringLiteral("销售报表"));

    // Colours keep system colours (high bit set) and plain RGB values.
    OLE_COLOR color = 0;
    // Read before anything is set, so this is the default of a new report. All 32 bits have to
    // survive, since losing the high bit would turn a system colour into a plain RGB value.
    report->GetColor(u"BackColor", &color);
    EXPECT_EQ(color, 0x80000005u);
    report->PutColor(u"BackColor", 0x00336699u);
    report->GetColor(u"BackColor", &color);
    EXPECT_EQ(color, 0x00336699u);

    ComPtr<IPicture> picture;
    // A missing picture is S_FALSE with a null pointer, not an error.
    EXPECT_EQ(report->GetPicture(u"BackImage", picture.GetAddressOf()), S_FALSE);
    EXPECT_FALSE(picture);
    ComPtr<IPicture> made = MakePicture();
    ASSERT_EQ(report->PutPicture(u"BackImage", made.Get()), S_OK);
    ASSERT_EQ(report->GetPicture(u"BackImage", picture.GetAddressOf()), S_OK);
    // The same pointer comes back, so the report holds the picture that was given and not a copy.
    // Fonts behave differently, as FontWrapperCarriesAnOleFont shows.
    EXPECT_EQ(picture.Get(), made.Get());
    // Putting null takes the picture away, and the next read gives S_FALSE again.
    EXPECT_EQ(report->PutPicture(u"BackImage", nullptr), S_OK);
    EXPECT_EQ(report->GetPicture(u"BackImage", picture.ReleaseAndGetAddressOf()), S_FALSE);
    // Title exists but is a text, so asking for it as a picture is a wrong argument and not merely
    // a missing picture.
    EXPECT_EQ(report->GetPicture(u"Title", picture.ReleaseAndGetAddressOf()), E_INVALIDARG);
}

TEST(EngineObject, FontWrapperCarriesAnOleFont)
{
    ComPtr<EngineObject> report = NewReport();
    ComPtr<IFont> font;
    // A wrapper without a name holds no font.
    EXPECT_EQ(report->GetFont(u"Font", font.GetAddressOf()), S_FALSE);
    EXPECT_FALSE(font);

    ComPtr<IFont> given = KXPlatform::CreateFont(QStringLiteral("黑体"), 10.5, true, true, false, true, GB2312_CHARSET);
    ASSERT_EQ(report->PutFont(u"Font", given.Get()), S_OK);
    ASSERT_EQ(report->GetFont(u"Font", font.GetAddressOf()), S_OK);
    ASSERT_TRUE(font);
    // IsEqual compares the font's attributes, so name, size, style and character set all have to
    // pass through the wrapper's properties. The pointer comparison below then shows that the font
    // was rebuilt from them.
    EXPECT_EQ(font->IsEqual(given.Get()), S_OK);
    EXPECT_NE(font.Get(), given.Get());  // a new font object each time

    // Null empties the wrapper but leaves the child in place: the next GetFont says S_FALSE, while
    // a child that does not exist gives E_INVALIDARG.
    ASSERT_EQ(report->PutFont(u"Font", nullptr), S_OK);
    EXPECT_EQ(report->GetFont(u"Font", font.ReleaseAndGetAddressOf()), S_FALSE);
    EXPECT_EQ(report->GetFont(u"NoSuchChild", font.ReleaseAndGetAddressOf()), E_INVALIDARG);
    // The report refuses get_Font even though it has a Font child, which is reached by name
    // through GetFont.
    EXPECT_EQ(report->get_Font(font.ReleaseAndGetAddressOf()), E_NOTIMPL);
}

TEST(EngineCollection, PlacementCalls)
{
    ComPtr<EngineObject> report = NewReport();
    ComPtr<IEngineCollection> params;
    ASSERT_EQ(report->GetCollection(u"Parameters", params.GetAddressOf()), S_OK);
    // Joins the item names in collection order. As each name is a single letter, one string shows
    // order, count and identity at once. Positions run from 1 to the count, inclusive.
    auto names = [&] {
        QString all;
        LONG n = 0;
        params->get_Count(&n);
        for (LONG i = 1; i <= n; ++i) {
            ComPtr<IEngineObject> item;
            CComVariant index(i);
            params->Item(&index, item.GetAddressOf());
            CComBSTR name;
            item->GetText(u"Name", &name);
            all += name.ToQString();
        }
        return all;
    };
    for (const char16_t* name : {u"a", u"b", u"c"}) {
        ComPtr<IEngineObject> item;
        ASSERT_EQ(params->Add(item.GetAddressOf()), S_OK);
        item->PutText(u"Name", name);
    }
    ComPtr<IEngineObject> inserted;
    // The new item takes position 2 and pushes the old second item back: "abc" becomes "axbc".
    ASSERT_EQ(params->Insert(2, nullptr, inserted.GetAddressOf()), S_OK);
    inserted->PutText(u"Name", u"x");
    EXPECT_EQ(names(), QStringLiteral("axbc"));
    // The second argument is the position the item has after the move. Moving 1 to 4 takes "a" out
    // of "axbc" and puts it last, giving "xbca"; moving 3 to 1 then brings "c" to the front,
    // giving "cxba".
    EXPECT_EQ(params->Move(1, 4), S_OK);
    EXPECT_EQ(names(), QStringLiteral("xbca"));
    EXPECT_EQ(params->Move(3, 1), S_OK);
    EXPECT_EQ(names(), QStringLiteral("cxba"));
    // Position 2 of "cxba" is "x", so "cba" is left, and the failing calls below must keep exactly
    // that.
    EXPECT_EQ(params->Remove(2), S_OK);
    EXPECT_EQ(names(), QStringLiteral("cba"));

    // Bad places and classes change nothing.
    CComVariant zero(LONG(0)), four(LONG(4)), text(u"one");
    ComPtr<IEngineObject> item;
    // Three items are left, so 0 and 4 lie just outside the valid positions 1 to 3. A text index
    // is refused by its type, with a different code from a bad number.
    EXPECT_EQ(params->Item(&zero, item.GetAddressOf()), DISP_E_BADINDEX);
    EXPECT_EQ(params->Item(&four, item.GetAddressOf()), DISP_E_BADINDEX);
    EXPECT_EQ(params->Item(&text, item.GetAddressOf()), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(params->Insert(5, nullptr, item.GetAddressOf()), DISP_E_BADINDEX);
    EXPECT_EQ(params->Remove(0), DISP_E_BADINDEX);
    EXPECT_EQ(params->Move(1, 9), DISP_E_BADINDEX);
    // Field is a class of the schema, but this collection does not take it, so a valid class name
    // alone is not enough.
    EXPECT_EQ(params->AddOfClass(u"Field", item.GetAddressOf()), E_INVALIDARG);
    EXPECT_EQ(names(), QStringLiteral("cba"));

    // A removed item lives on without its parent while referenced.
    CComVariant one(LONG(1));
    ComPtr<IEngineObject> first;
    // This reference keeps the item alive through Clear. The item must then report no parent,
    // because it can outlive the collection and the report it came from.
    params->Item(&one, first.GetAddressOf());
    EXPECT_EQ(params->Clear(), S_OK);
    ComPtr<IEngineObject> parent;
    first->get_Parent(parent.GetAddressOf());
    EXPECT_FALSE(parent);
    EXPECT_EQ(names(), QString());
}

TEST(EngineCollection, MixedCollectionsAddByClassOrControlType)
{
    ComPtr<EngineObject> report = NewReport();
    ComPtr<IEngineCollection> floats;
    ASSERT_EQ(report->GetCollection(u"FloatControls", floats.GetAddressOf()), S_OK);
    CComBSTR itemClass;
    floats->get_ItemClassName(&itemClass);
    // A mixed collection has no single item class, so the name is empty. For the same reason Add,
    // and Insert without a class, cannot know what to build and are refused.
    EXPECT_TRUE(itemClass.IsEmpty());
    ComPtr<IEngineObject> item;
    EXPECT_EQ(floats->Add(item.GetAddressOf()), E_INVALIDARG);
    EXPECT_EQ(floats->Insert(1, nullptr, item.GetAddressOf()), E_INVALIDARG);
    EXPECT_EQ(floats->AddOfClass(u"NoSuchClass", item.GetAddressOf()), E_INVALIDARG);
    // The report class exists in the schema, yet it cannot be an item here. Reports are nested
    // through the Report property of a control instead.
    EXPECT_EQ(floats->AddOfClass(kReportClassName, item.GetAddressOf()), E_INVALIDARG);
    // Control types run from 1 to 12, so 0 and 13 test both edges.
    EXPECT_EQ(floats->AddControl(0, item.GetAddressOf()), E_INVALIDARG);
    EXPECT_EQ(floats->AddControl(13, item.GetAddressOf()), E_INVALIDARG);
    for (LONG type = 1; type <= 12; ++type) {
        ASSERT_EQ(floats->AddControl(type, item.ReleaseAndGetAddressOf()), S_OK);
        CComBSTR name;
        item->get_ClassName(&name);
        EXPECT_EQ(name.ToQString(), QString::fromUtf16(ControlClassForType(int(type))));
    }
    LONG count = 0;
    floats->get_Count(&count);
    // Twelve successful calls give exactly twelve items, which also shows that none of the refused
    // calls above left an item behind.
    EXPECT_EQ(count, 12);
    VARIANT_BOOL has = VARIANT_FALSE;
    report->HasFloatControls(&has);
    EXPECT_EQ(has, VARIANT_TRUE);
}

TEST(EngineReport, AssignFromIsADeepCopy)
{
    ComPtr<EngineObject> source = FilledReport();
    ComPtr<EngineObject> copy = NewReport();
    ASSERT_EQ(copy->AssignFrom(source.Get()), S_OK);
    std::string where;
    EXPECT_TRUE(SameTree(*source, *copy, &where)) << where;
    // The bytes serve as a snapshot. Once the source has changed, the two trees can no longer be
    // compared with each other, but the copy can still be compared with its own earlier state.
    const QByteArray copyBytes = WriteReportFile(*copy);

    // Changing the source afterwards leaves the copy alone, and back.
    source->PutText(u"Title", u"changed");
    // The changes reach several depths on purpose: a property of the report, its font child, an
    // item inside a collection and the number of items. A copy that shared any of these would
    // write different bytes.
    source->PutFont(u"Font", KXPlatform::CreateFont(QStringLiteral("Arial"), 20).Get());
    ComPtr<IEngineCollection> params;
    source->GetCollection(u"Parameters", params.GetAddressOf());
    CComVariant one(LONG(1));
    ComPtr<IEngineObject> param;
    params->Item(&one, param.GetAddressOf());
    param->PutText(u"Name", u"renamed");
    params->Add(nullptr);
    EXPECT_EQ(WriteReportFile(*copy), copyBytes);

    // The same check in the other direction: clearing the copy must leave the source as it is.
    const QByteArray sourceBytes = WriteReportFile(*source);
    copy->Clear();
    EXPECT_TRUE(copy->IsDefault());
    EXPECT_EQ(WriteReportFile(*source), sourceBytes);
}

TEST(EngineReport, PanelColorsLanguageAndGrid)
{
    ComPtr<EngineObject> report = NewReport();
    // The outputs start at values other than the expected ones, so the call has to write all four
    // of them.
    BYTE r = 1, g = 1, b = 1;
    VARIANT_BOOL gradient = VARIANT_FALSE;
    ASSERT_EQ(report->GetPanelColors(&r, &g, &b, &gradient), S_OK);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(gradient, VARIANT_TRUE);

    // A pointer that is not null and is never dereferenced; it only shows that the call really
    // stores null on success.
    HMODULE module = reinterpret_cast<HMODULE>(1);
    ASSERT_EQ(report->GetLanguageModule(&module), S_OK);
    EXPECT_EQ(module, nullptr);

    ComPtr<IEngineObject> grid;
    // The grid lives in a collection that may be empty. GetDetailGrid says S_FALSE then, and
    // afterwards returns the very item that was added, not a copy.
    EXPECT_EQ(report->GetDetailGrid(grid.GetAddressOf()), S_FALSE);
    EXPECT_FALSE(grid);
    ComPtr<IEngineCollection> grids;
    report->GetCollection(u"DetailGrid", grids.GetAddressOf());
    ComPtr<IEngineObject> added;
    grids->Add(added.GetAddressOf());
    ASSERT_EQ(report->GetDetailGrid(grid.GetAddressOf()), S_OK);
    EXPECT_EQ(grid.Get(), added.Get());
}

TEST(EngineModule, CreatesTheReportByClassIdAndProgId)
{
    ComPtr<IEngineReport> byClass;
    ASSERT_EQ(CoCreateInstance(CLSID_KorvexReport, nullptr, CLSCTX_ALL, IEngineReport::kIID, byClass.ReleaseAndGetVoidAddress()), S_OK);
    ASSERT_TRUE(byClass);
    CComBSTR name;
    byClass->get_ClassName(&name);
    EXPECT_EQ(name.ToQString(), QStringLiteral("Report"));

    // Both names have to lead to the same class id. The object is requested as IUnknown first, so
    // the step to IEngineObject also tests QueryInterface on a freshly created object.
    for (const char16_t* progId : {kKorvexReportProgId, kKorvexReportVersionIndependentProgId}) {
        CLSID clsid{};
        ASSERT_EQ(CLSIDFromProgID(progId, &clsid), S_OK);
        EXPECT_EQ(clsid, CLSID_KorvexReport);
        ComPtr<IUnknown> unknown;
        ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IUnknown, unknown.ReleaseAndGetVoidAddress()), S_OK);
        ComPtr<IEngineObject> object;
        EXPECT_EQ(unknown->QueryInterface(IEngineObject::kIID, object.ReleaseAndGetVoidAddress()), S_OK);
        EXPECT_NE(unknown.Get(), static_cast<IUnknown*>(byClass.Get()));
    }
    ComPtr<IUnknown> none;
    // The class is found but lacks the requested interface, so creation fails with E_NOINTERFACE
    // and no object is handed out.
    EXPECT_EQ(CoCreateInstance(CLSID_KorvexReport, nullptr, CLSCTX_ALL, IID_IFont, none.ReleaseAndGetVoidAddress()), E_NOINTERFACE);
}

TEST(EngineModule, ResolvesRelativeDataSources)
{
    const QString report = QStringLiteral("/data/reports/sales.kxf");
    // Relative paths are taken from the folder of the report file: "../db/orders.db" under
    // /data/reports becomes /data/db/orders.db. The key is matched without regard to case or
    // surrounding spaces, and quotes around the value stay. Absolute paths, ":memory:", empty
    // values and strings without a data source come back unchanged.
    const struct {
        QString in;
        QString out;
    } cases[] = {
        {"Provider=SQLite;Data Source=orders.db;", "Provider=SQLite;Data Source=/data/reports/orders.db;"},
        {"provider=SQLite; data source = ../db/orders.db", "provider=SQLite; data source =/data/db/orders.db"},
        {"Provider=SQLite;Data Source=\"my orders.db\";", "Provider=SQLite;Data Source=\"/data/reports/my orders.db\";"},
        {"Provider=SQLite;Data Source=/abs/orders.db;", "Provider=SQLite;Data Source=/abs/orders.db;"},
        {"Provider=SQLite;Data Source=:memory:;", "Provider=SQLite;Data Source=:memory:;"},
        {"Provider=PostgreSQL;Host=localhost;Database=orders;", "Provider=PostgreSQL;Host=localhost;Database=orders;"},
        {"Provider=SQLite;Data Source=;", "Provider=SQLite;Data Source=;"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResolveConnectionString(c.in, report), c.out) << c.in.toStdString();
    // Without a report path there is no folder to start from, so the string stays as it is.
    EXPECT_EQ(ResolveConnectionString("Data Source=orders.db", QString()), "Data Source=orders.db");

    // A folder name can never add or change a key: such a path is quoted, and
    // resolving the result again changes nothing.
    const struct {
        QString in;
        QString folderFile;
        QString out;
    } hostile[] = {
        {"Provider=SQLite;Data Source=orders.db;", "/data/a;Provider=ODBC/r.kxf",
         "Provider=SQLite;Data Source=\"/data/a;Provider=ODBC/orders.db\";"},
        {"Data Source=o.db", "/data/x\"y/r.kxf", "Data Source=\"/data/x\"\"y/o.db\""},
        {"Data Source='it''s.db';Mode=1", "/d/r.kxf", "Data Source='/d/it''s.db';Mode=1"},
    };
    // In the first case the semicolon in the folder name forces quotes around the whole path. In
    // the second the quote in x"y is also doubled, giving x""y. In the third the value keeps its
    // single quotes and the doubled one inside.
    for (const auto& c : hostile) {
        const QString once = ResolveConnectionString(c.in, c.folderFile);
        EXPECT_EQ(once, c.out) << c.in.toStdString();
        // The second pass has to undo the quoting correctly and find an absolute path, or it would
        // prefix the folder twice or double the quotes again.
        EXPECT_EQ(ResolveConnectionString(once, c.folderFile), once);
    }
}

} // namespace
} // namespace KXEngineTest

namespace KXEngineTest {
namespace {

TEST(EngineObject, SubReportsHoldTheirOwnReport)
{
    ComPtr<EngineObject> report = NewReport();
    ComPtr<IEngineCollection> floats;
    report->GetCollection(u"FloatControls", floats.GetAddressOf());
    ComPtr<IEngineObject> sub;
    // The control of type 9 has the Report property that the rest of this test uses.
    ASSERT_EQ(floats->AddControl(9, sub.GetAddressOf()), S_OK);
    ComPtr<EngineObject> inner = NewReport();
    inner->PutText(u"Title", u"inner");
    // The cast goes through one named interface, which settles which IUnknown of the object is
    // passed on.
    CComVariant held(static_cast<IUnknown*>(static_cast<IEngineReport*>(inner.Get())));
    ASSERT_EQ(sub->PutProperty(u"Report", &held), S_OK);

    // Held by reference: a change of the inner report is seen through the control.
    inner->PutText(u"Title", u"changed");
    CComVariant got;
    sub->GetProperty(u"Report", &got);
    EXPECT_EQ(EngineObject::FromInterface(got.punkVal), inner.Get());

    // A report may not hold itself, directly or through another report.
    CComVariant self(static_cast<IUnknown*>(static_cast<IEngineReport*>(report.Get())));
    // Reports are held by reference, so a cycle would keep its members alive for good, and a walk
    // such as SameTree would never end.
    EXPECT_EQ(sub->PutProperty(u"Report", &self), E_INVALIDARG);
    ComPtr<IEngineCollection> innerFloats;
    inner->GetCollection(u"FloatControls", innerFloats.GetAddressOf());
    ComPtr<IEngineObject> innerSub;
    innerFloats->AddControl(9, innerSub.GetAddressOf());
    // Here the loop would be indirect: report, sub, inner, innerSub and back to report. The check
    // therefore has to look further than the control's immediate owner.
    EXPECT_EQ(innerSub->PutProperty(u"Report", &self), E_INVALIDARG);
    // An engine object of another class is a wrong type, which gives a different code from a
    // report refused because of a cycle.
    CComVariant field(static_cast<IUnknown*>(static_cast<IEngineObject*>(EngineObject::Create(QStringLiteral("Field")).Get())));
    EXPECT_EQ(sub->PutProperty(u"Report", &field), DISP_E_TYPEMISMATCH);

    // Files carry the inner report whole; copies do not share it.
    QString error;
    ComPtr<EngineObject> back = ReadReportFile(WriteReportFile(*report), &error);
    ASSERT_TRUE(back) << error.toStdString();
    std::string where;
    // The report read back has a new inner report at another address. The comparison still
    // succeeds, because SameValue follows the Report property and compares the trees behind it.
    EXPECT_TRUE(SameTree(*report, *back, &where)) << where;
    ComPtr<EngineObject> copy = NewReport();
    copy->AssignFrom(report.Get());
    const QByteArray before = WriteReportFile(*copy);
    // If the copy shared the inner report, this title would show up in the copy's bytes.
    inner->PutText(u"Title", u"after the copy");
    EXPECT_EQ(WriteReportFile(*copy), before);
}

} // namespace
} // namespace KXEngineTest
