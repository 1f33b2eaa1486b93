// Summaries, expressions, value texts, query parameters and growing bands.
#include "viewer_fixture.h"

#include "platform/com/ole_font.h"
#include "platform/com/ole_picture.h"
#include "viewer/expression.h"
#include "viewer/print_viewer.h"
#include "viewer/print_document.h"
#include "viewer/record_loader.h"
#include "viewer/summary.h"
#include "viewer/value_text.h"

#include <QDateTime>
#include <QImage>
#include <QPainter>

#include <cmath>

namespace KXViewerTest {
namespace {

// The list mixes numbers, a blank, a text and a number held as text, so the results show which of
// them a function takes in. The text "9" counts as a number, which makes eight numbers with the
// sum 40 and the mean 5.
TEST(Summary, EveryFunctionOverOneRun)
{
    // 2, 4, 4, 4, 5, 5, 7, 9 with a blank and a text among them.
    const std::vector<QVariant> values = {2, 4, 4, QVariant(), 4, 5, QStringLiteral("x"), 5, 7.0, QStringLiteral("9")};
    // The squared distances from the mean 5 are 9, 1, 1, 1, 0, 0, 4 and 16, together 32. Divided
    // by one less than the count that is 32/7, divided by the count it is 4, and functions 8 and 9
    // give the roots of these two. The plain distances add up to 12, and 12/8 is 1.5. Function 15
    // divides 40 by 9, because "x" counts as a value there though it adds nothing to the sum.
    const struct {
        long function;
        long rank;
        double expected;
    } cases[] = {
        {1, 1, 40},      {2, 1, 5},      {3, 1, 8},        {4, 1, 2},  {5, 1, 9},         {6, 1, 32.0 / 7},
        {7, 1, 4},       {8, 1, std::sqrt(32.0 / 7)},      {9, 1, 2},  {10, 1, 1.5},      {11, 1, 32},
        {12, 1, 1},      {13, 1, 9},     {14, 1, 6},       {15, 1, 40.0 / 9},              {16, 2, 4},
        {17, 1, 9},      {17, 3, 5},
    };
    // Function 13 gives 9 because only the blank is left out, and function 14 gives 6 for the
    // different values 2, 4, 5, 7, 9 and x. Ranks other than 1 appear for functions 16 and 17
    // alone: from the top the numbers run 9, 7, 5, so rank 3 of function 17 is 5.
    for (const auto& c : cases) {
        const QVariant v = CSummary::Compute(c.function, c.rank, values);
        // A blank result has to stop the test here, since an invalid QVariant converts to 0.0 and
        // would look like a wrongly computed number in the next check.
        ASSERT_TRUE(v.isValid()) << c.function;
        EXPECT_NEAR(v.toDouble(), c.expected, 1e-9) << "function " << c.function << " rank " << c.rank;
    }
    // Without values there is no mean, so the result is blank and not 0.
    EXPECT_FALSE(CSummary::Compute(2, 1, {}).isValid());
    // Rank 11 lies past the end of a list of ten values, which gives a blank and not the nearest
    // value.
    EXPECT_FALSE(CSummary::Compute(17, 11, values).isValid());
    // A single number would be divided by its count less one, which is zero, so the result is
    // blank.
    EXPECT_FALSE(CSummary::Compute(6, 1, {QVariant(3)}).isValid());
    // Unlike the mean, function 1 reads as 0 for an empty run.
    EXPECT_EQ(CSummary::Compute(1, 1, {}).toDouble(), 0.0);
}

// CExpression::Evaluate gets its field values through a callback, so the test can supply a number,
// a number held as text and a plain text without building a report.
TEST(Expression, FieldsNumbersAndOperators)
{
    // Returning false means that the name is unknown. Evaluate passes that on as its own failure,
    // which is why "Unknown + 1" is expected to fail and not to count the field as 0.
    const auto lookup = [](const QString& name, QVariant* value) {
        if (name == u"Quantity") {
            *value = 4;
            return true;
        }
        // The value is a text, so Quantity*价格 reaches 10.0 only if the operator turns "2.5" into a
        // number. The name also shows that field names may hold letters outside ASCII.
        if (name == u"价格") {
            *value = QStringLiteral("2.5");
            return true;
        }
        if (name == u"Name") {
            *value = QStringLiteral("Pen");
            return true;
        }
        return false;
    };
    // A text that can be read but has no result, such as a division by zero, succeeds with a
    // blank. An unclosed bracket, something left over after a complete expression, or a text as a
    // factor fails. In the second row (4 + 1) * 2 is 10, and taking away -1 gives 11. Quantity / 8
    // is 0.5, so whole numbers are not divided as integers. With the text Name on the left, plus
    // joins, and 4 is appended as "4".
    const struct {
        const char16_t* text;
        bool ok;
        QVariant value;
    } cases[] = {
        {u"Quantity*价格", true, 10.0},
        {u"(Quantity + 1) * 2 - -1", true, 11.0},
        {u"Quantity / 8", true, 0.5},
        {u"Name + ' x' + Quantity", true, QStringLiteral("Pen x4")},
        {u"Quantity / 0", true, QVariant()},
        {u"Unknown + 1", false, QVariant()},
        {u"(Quantity", false, QVariant()},
        {u"Quantity 2", false, QVariant()},
        {u"Name * 2", false, QVariant()},
    };
    // Nesting: what a report writes is read, a runaway text is refused.
    QVariant nested;
    // Fifty levels of brackets must still be read, so a nesting limit may not be set below that.
    EXPECT_TRUE(CExpression::Evaluate(QString(50, u'(') + QStringLiteral("Quantity") + QString(50, u')'), lookup, &nested));
    EXPECT_EQ(nested.toInt(), 4);
    // An evaluator that called itself once per bracket without a limit would run out of stack
    // here. The refusal has to come back as false.
    EXPECT_FALSE(CExpression::Evaluate(QString(100000, u'(') + u'1' + QString(100000, u')'), lookup, &nested));
    // Signs nest without any bracket, so the limit has to count them as well.
    EXPECT_FALSE(CExpression::Evaluate(QString(100000, u'-') + u'1', lookup, &nested));
    for (const auto& c : cases) {
        // The variant is new for each case, so the comparison after a failed call also checks that
        // no partial result was left in it.
        QVariant value;
        EXPECT_EQ(CExpression::Evaluate(QString::fromUtf16(c.text), lookup, &value), c.ok) << qPrintable(QString::fromUtf16(c.text));
        EXPECT_EQ(value, c.value) << qPrintable(QString::fromUtf16(c.text));
    }
}

// CValueText::Format takes a value, a type code and a format text. The type decides how the value
// is read, so a text can be printed as a number, a date or a yes/no value.
TEST(ValueText, TypesAndFormats)
{
    // The texts "7", "2024-03-05" and "0" are converted by the type before the format applies,
    // giving 007, a date and 否. For type 5 the part before the colon stands for true and the part
    // after it for false, and an empty format falls back to 是 and 否. A blank prints nothing even
    // with the format 0.00, so it can be told from a zero.
    const struct {
        QVariant value;
        long type;
        const char16_t* format;
        const char16_t* expected;
    } cases[] = {
        {QVariant(12), 2, u"", u"12"},
        {QVariant(1234.5), 3, u"#,##0.00", u"1,234.50"},
        {QVariant(3.25), 3, u"", u"3.25"},
        {QVariant(QStringLiteral("7")), 2, u"000", u"007"},
        {QVariant(QStringLiteral("2024-03-05")), 6, u"yyyy年MM月dd日", u"2024年03月05日"},
        {QVariant(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))), 6, u"", u"2024-03-05 14:07:09"},
        {QVariant(true), 5, u"是:否", u"是"},
        {QVariant(QStringLiteral("0")), 5, u"是:否", u"否"},
        {QVariant(true), 5, u"", u"是"},
        {QVariant(0), 5, u"", u"否"},
        {QVariant(true), 5, u"Yes:No", u"Yes"},
        {QVariant(QStringLiteral("ab  ")), 1, u"", u"ab  "},
        {QVariant(), 2, u"0.00", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CValueText::Format(c.value, c.type, QString::fromUtf16(c.format)), QString::fromUtf16(c.expected));
    // The last argument drops trailing blanks. The table's row with the same text leaves it out
    // and keeps them.
    EXPECT_EQ(CValueText::Format(QStringLiteral("ab  "), 1, QString(), true), QStringLiteral("ab"));
}

// SubstituteParameters writes the report's parameter values into the SQL text itself. The value's
// type decides its form there, and quoted parts of the query must come through unchanged.
TEST(RecordLoader, ParametersFillTheQueryOutsideQuotes)
{
    ComPtr<IEngineReport> report = NewReport();
    ComPtr<IEngineCollection> parameters;
    report->GetCollection(u"Parameters", parameters.GetAddressOf());
    const struct {
        const char16_t* name;
        LONG type;
        const char16_t* value;
    } defined[] = {{u"City", 1, u"O'Hara"}, {u"Top", 2, u"10"}, {u"Flag", 4, u"True"}, {u"Bad", 3, u"x"}};
    // The values are all given as text, and DataType alone decides how they are written. O'Hara is
    // quoted with its inner quote doubled, 10 goes in bare, True becomes 1, and x, which does not
    // fit its type, becomes NULL.
    for (const auto& d : defined) {
        ComPtr<IEngineObject> p;
        parameters->Add(p.GetAddressOf());
        p->PutText(u"Name", d.name);
        p->PutLong(u"DataType", d.type);
        p->PutText(u"Value", d.value);
    }
    QString out, error;
    // One query holds all the cases. The name :city finds City whatever its case, while ':City'
    // and '10:30' stay as they are because they stand inside quotes. In :Flag:Bad the second colon
    // ends the first name, so the values meet as 1NULL. In 1:2 a digit follows the colon, so no
    // name starts there.
    ASSERT_TRUE(CRecordLoader::SubstituteParameters(
        report.Get(), QStringLiteral("SELECT ':City', a FROM t WHERE c = :city AND n < :Top AND f = :Flag:Bad AND t > '10:30' AND x = 1:2"),
        &out, &error));
    EXPECT_EQ(out, QStringLiteral("SELECT ':City', a FROM t WHERE c = 'O''Hara' AND n < 10 AND f = 1NULL AND t > '10:30' AND x = 1:2"));
    // A name without a parameter fails the whole call, and the message carries the name as the
    // query wrote it.
    EXPECT_FALSE(CRecordLoader::SubstituteParameters(report.Get(), QStringLiteral("SELECT :Nope"), &out, &error));
    EXPECT_EQ(error, QStringLiteral("没有定义参数‘Nope’，打开查询SQL失败。"));
}

// A report built here: a report header with a growing memo box above a
// static box, a grid whose one column's content cell grows.
ComPtr<IEngineReport> GrowingReport(const QString& memo, const QString& cell)
{
    ComPtr<IEngineReport> report = NewReport();
    // The font is fixed because grown heights follow from the font's line height and from the
    // number of characters that fit on a line.
    report->PutFont(u"Font", KXPlatform::CreateFont(QStringLiteral("宋体"), 9).Get());
    ComPtr<IEngineCollection> sections;
    report->GetCollection(u"Sections", sections.GetAddressOf());
    ComPtr<IEngineObject> header;
    sections->AddOfClass(u"ReportHeader", header.GetAddressOf());
    header->PutBool(u"CanGrow", VARIANT_TRUE);
    // At 96 pixels to the inch 2 cm is 76 pixels, the height the tests expect for a header that
    // did not grow.
    header->PutDouble(u"Height", 2.0);
    ComPtr<IEngineCollection> controls;
    header->GetCollection(u"Controls", controls.GetAddressOf());
    ComPtr<IEngineObject> box, below;
    controls->AddControl(8, box.GetAddressOf());
    box->PutText(u"Name", u"Memo");
    // The memo starts at 8 pixels and is 23 high (0.6 cm), so it ends at 31. That is the 23 which
    // the test compares growth with.
    box->PutDouble(u"Top", 0.2);
    box->PutDouble(u"Width", 3.0);
    box->PutDouble(u"Height", 0.6);
    // The band, the box and the wrapping all have to be switched on: without wrapping a long text
    // stays on one line, and without CanGrow on the header the band has no room to give.
    box->PutBool(u"CanGrow", VARIANT_TRUE);
    box->PutBool(u"WordWrap", VARIANT_TRUE);
    box->PutText(u"Text", reinterpret_cast<const char16_t*>(memo.utf16()));
    controls->AddControl(1, below.GetAddressOf());
    below->PutText(u"Name", u"Below");
    below->PutText(u"Text", u"below");
    // 1 cm is 38 pixels, below the memo's end at 31, so the memo's growth has to push this box
    // down instead of covering it.
    below->PutDouble(u"Top", 1.0);

    ComPtr<IEngineCollection> grids;
    report->GetCollection(u"DetailGrid", grids.GetAddressOf());
    ComPtr<IEngineObject> grid, column, field;
    grids->Add(grid.GetAddressOf());
    ComPtr<IEngineObject> recordset = Child(grid.Get(), u"Recordset");
    ComPtr<IEngineCollection> fields, columns;
    recordset->GetCollection(u"Fields", fields.GetAddressOf());
    fields->Add(field.GetAddressOf());
    // The name ties three places together: this field, the box's DataField and the PutRecordValue
    // call below.
    field->PutText(u"Name", u"Note");
    grid->GetCollection(u"Columns", columns.GetAddressOf());
    columns->Add(column.GetAddressOf());
    column->PutDouble(u"Width", 3.0);
    ComPtr<IEngineObject> content = Child(column.Get(), u"ContentCell");
    content->PutBool(u"CanGrow", VARIANT_TRUE);
    ComPtr<IEngineCollection> cellControls;
    content->GetCollection(u"Controls", cellControls.GetAddressOf());
    ComPtr<IEngineObject> fieldBox;
    cellControls->AddControl(4, fieldBox.GetAddressOf());
    fieldBox->PutText(u"DataField", u"Note");
    fieldBox->PutBool(u"WordWrap", VARIANT_TRUE);
    // The first record is short in both reports, so one document holds a row of plain height next
    // to a grown one.
    for (const QString& text : {QStringLiteral("short"), cell}) {
        // A record is opened, filled and then posted, in that order.
        recordset->AddNewRecord();
        const CComVariant value(text);
        recordset->PutRecordValue(u"Note", &value);
        recordset->PostRecord();
    }
    return report;
}

// Two reports that differ only in their texts are laid out side by side, so the differences in
// height and position come from growth alone.
TEST(PrintDocument, GrowingBoxesAndCellsTakeTheirTextsHeight)
{
    // Eighty full-width characters cannot fit on one line of a box 3 cm, or 113 pixels, wide.
    const QString longText = QStringLiteral("一二三四五六七八九十").repeated(8);
    CPrintDocument small, large;
    ComPtr<IEngineReport> plain = GrowingReport(QStringLiteral("短"), QStringLiteral("short"));
    ComPtr<IEngineReport> grown = GrowingReport(longText, longText);
    small.Build(plain.Get());
    large.Build(grown.Get());
    // Finds the nth band of a kind on the first page, counted from 0. The kind is tested first, so
    // seen moves on only for matching bands. If there is none, an empty band comes back and the
    // expectations fail without reading past the list.
    const auto bandOf = [](const CPrintDocument& d, BandKind kind, int nth) {
        int seen = 0;
        for (const PlacedBand& b : d.Pages().pages[0].bands) {
            if (b.kind == kind && seen++ == nth)
                return b;
        }
        return PlacedBand();
    };
    const PlacedBand headerSmall = bandOf(small, BandKind::ReportHeader, 0);
    const PlacedBand headerLarge = bandOf(large, BandKind::ReportHeader, 0);
    EXPECT_EQ(headerSmall.height, 76);  // 2 cm
    EXPECT_GT(headerLarge.height, headerSmall.height);
    // The header has two controls and grown has two entries. Entry 0 is the final height of the
    // memo, which was added first, and not the amount added to it.
    ASSERT_EQ(headerLarge.grown.size(), 2u);
    EXPECT_GT(headerLarge.grown[0], 23);
    // The box below moves down by the memo's growth.
    const auto textRect = [](const CPrintDocument& d, const QString& control) {
        // Text positions are known only from drawing, so the page is rendered into an image of its
        // full size and the list of drawn texts is searched. A text that was not drawn gives an
        // empty rectangle.
        QImage image(d.Model().pageWidth, d.Model().pageHeight, QImage::Format_RGB32);
        std::vector<DrawnText> drawn;
        d.RenderPage(0, &image, &drawn);
        for (const DrawnText& t : drawn) {
            if (t.control == control)
                return t.rect;
        }
        return RECT{};
    };
    const RECT belowSmall = textRect(small, QStringLiteral("Below"));
    const RECT belowLarge = textRect(large, QStringLiteral("Below"));
    // A band in which nothing grew keeps no list of heights at all.
    EXPECT_TRUE(headerSmall.grown.empty());
    // If the memo grew from 23 to 150 pixels, for example, the box below would have to start 127
    // pixels lower.
    EXPECT_EQ(belowLarge.top - belowSmall.top, headerLarge.grown[0] - 23);
    const RECT memo = textRect(large, QStringLiteral("Memo"));
    EXPECT_EQ(memo.bottom - memo.top, headerLarge.grown[0]);
    // Content rows: the short record keeps the row height, the long one grows.
    EXPECT_EQ(bandOf(large, BandKind::ContentRow, 0).height, 24);
    EXPECT_GT(bandOf(large, BandKind::ContentRow, 1).height, 48);
    EXPECT_EQ(bandOf(small, BandKind::ContentRow, 1).height, 24);
}

} // namespace
} // namespace KXViewerTest

namespace KXViewerTest {
namespace {

// A grid of columns A, B and C whose title tree puts a group cell "AB" over
// A and B and places C beside it, two levels in a 2 cm title row.
TEST(PrintDocument, TitleTreeGroupsSpanTheirColumns)
{
    ComPtr<IEngineReport> report = NewReport();
    ComPtr<IEngineCollection> grids;
    report->GetCollection(u"DetailGrid", grids.GetAddressOf());
    ComPtr<IEngineObject> grid;
    grids->Add(grid.GetAddressOf());
    ComPtr<IEngineCollection> columns;
    grid->GetCollection(u"Columns", columns.GetAddressOf());
    // The columns are created as A, B, C, so a different order in the model can only come from the
    // title tree.
    for (const char16_t* name : {u"A", u"B", u"C"}) {
        ComPtr<IEngineObject> column;
        columns->Add(column.GetAddressOf());
        column->PutText(u"Name", name);
        column->PutDouble(u"Width", 2.0);
        ComPtr<IEngineCollection> controls;
        // The cell returned by Child is released at the end of this statement. The controls
        // collection is fetched within it and held by its own pointer.
        Child(column.Get(), u"TitleCell")->GetCollection(u"Controls", controls.GetAddressOf());
        ComPtr<IEngineObject> text;
        controls->AddControl(1, text.GetAddressOf());
        text->PutText(u"Name", name);
        text->PutText(u"Text", name);
    }
    ComPtr<IEngineObject> title = Child(grid.Get(), u"ColumnTitle");
    title->PutDouble(u"Height", 2.0);
    ComPtr<IEngineCollection> top, under;
    title->GetCollection(u"Cells", top.GetAddressOf());
    ComPtr<IEngineObject> group, placeA, placeB, placeC, groupText;
    top->Add(group.GetAddressOf());
    group->PutText(u"Name", u"AB");
    ComPtr<IEngineCollection> groupControls;
    group->GetCollection(u"Controls", groupControls.GetAddressOf());
    groupControls->AddControl(1, groupText.GetAddressOf());
    groupText->PutText(u"Name", u"GroupText");
    groupText->PutText(u"Text", u"AB");
    group->GetCollection(u"Cells", under.GetAddressOf());
    // B is placed before A, which reverses the order in which the columns were created.
    under->Add(placeB.GetAddressOf());
    placeB->PutText(u"Name", u"B");
    under->Add(placeA.GetAddressOf());
    // The lower-case name shows that a title cell finds its column whatever the case.
    placeA->PutText(u"Name", u"a");
    top->Add(placeC.GetAddressOf());
    placeC->PutText(u"Name", u"C");

    CPrintDocument document;
    document.Build(report.Get());
    const GridModel& g = document.Model().grid;
    // The leaves' order is the print order: B, A, C, 76 pixels each.
    ASSERT_EQ(g.columns.size(), 3u);
    EXPECT_EQ(g.columns[0].name, QStringLiteral("B"));
    EXPECT_EQ(g.columns[1].name, QStringLiteral("A"));
    EXPECT_EQ(g.columns[2].name, QStringLiteral("C"));
    // The left border takes pixel 0 and the first column pixels 1 to 76, so the second starts at
    // 77.
    EXPECT_EQ(g.columns[1].left, 77);
    // One cell for the group and one for each of the three columns.
    ASSERT_EQ(g.titleCells.size(), 4u);
    // A cell with a column takes its name from that column. A group has a negative column index
    // and carries its own name, so the index must be tested before it is used.
    const auto cellOf = [&](const QString& name) {
        for (const TitleCellModel& t : g.titleCells) {
            if ((t.column >= 0 ? g.columns[size_t(t.column)].name : t.name) == name)
                return t.cell.rect;
        }
        return RECT{};
    };
    // 2 cm is 76 pixels: the group takes the upper half, less the row line.
    const RECT ab = cellOf(QStringLiteral("AB")), a = cellOf(QStringLiteral("A")), c = cellOf(QStringLiteral("C"));
    EXPECT_EQ(ab.left, 1);
    // The group spans B and A, 152 pixels from 1, less the last pixel, which belongs to the column
    // line.
    EXPECT_EQ(ab.right, 1 + 76 + 76 - 1);
    EXPECT_EQ(ab.top, 0);
    EXPECT_EQ(ab.bottom, 37);
    EXPECT_EQ(a.top, 38);
    EXPECT_EQ(a.bottom, 75);
    EXPECT_EQ(c.top, 0);
    // C has no group above it, so its cell runs through both levels, from 0 to 75.
    EXPECT_EQ(c.bottom, 75);
    // The texts are drawn in those cells.
    QImage image(document.Model().pageWidth, document.Model().pageHeight, QImage::Format_RGB32);
    std::vector<DrawnText> drawn;
    document.RenderPage(0, &image, &drawn);
    std::vector<QString> texts;
    for (const DrawnText& t : drawn) {
        if (t.band == BandKind::TitleRow)
            texts.push_back(t.text);
    }
    // The texts come out with a group before the cells under it and then the next cell of the top
    // level.
    EXPECT_EQ(texts, (std::vector<QString>{QStringLiteral("AB"), QStringLiteral("B"), QStringLiteral("A"), QStringLiteral("C")}));
}

} // namespace
} // namespace KXViewerTest

namespace KXViewerTest {
namespace {

// One viewer is taken through its states in turn: no report, an empty report, a grid without
// records, landscape paper and stopped. Changes to the report show only after the next StartView.
TEST(PrintViewerEdges, EmptyReportsWindowlessViewersAndStoppedViews)
{
    // A viewer without a window still lays out and draws pages.
    ComPtr<IPrintViewer> viewer = CreateViewer<IPrintViewer>(kPrintViewerClassId);
    ASSERT_TRUE(viewer);
    // There is no report yet, so there is nothing to start. That is answered with S_FALSE and not
    // with an error code.
    EXPECT_EQ(viewer->StartView(), S_FALSE);
    // The pointer starts with a value that is not null, so the check below proves that the call
    // wrote null into it.
    QWidget* window = reinterpret_cast<QWidget*>(1);
    viewer->GetViewerWindow(&window);
    EXPECT_EQ(window, nullptr);
    ComPtr<IEngineReport> report = NewReport();
    viewer->put_Report(report.Get());
    ASSERT_EQ(viewer->StartView(), S_OK);
    // An empty report is one blank page of its paper.
    LONG count = 0, width = 0, height = 0;
    viewer->get_PageCount(&count);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(viewer->GetPageSize(&width, &height), S_OK);
    // A4 is 21.0 by 29.7 cm, which at 96 pixels to the inch rounds to 794 by 1123.
    EXPECT_EQ(width, 794);
    EXPECT_EQ(height, 1123);
    QImage page(width, height, QImage::Format_RGB32);
    // Starting from black proves that the page's white is painted and not left over. The viewer
    // counts pages from 1, while CPrintDocument counts them from 0.
    page.fill(Qt::black);
    ASSERT_EQ(viewer->RenderPage(1, &page), S_OK);
    EXPECT_EQ(page.pixel(400, 600), qRgb(255, 255, 255));
    // A grid without records prints its title row once, within its borders.
    ComPtr<IEngineCollection> grids;
    report->GetCollection(u"DetailGrid", grids.GetAddressOf());
    ComPtr<IEngineObject> grid, column;
    grids->Add(grid.GetAddressOf());
    ComPtr<IEngineCollection> columns;
    grid->GetCollection(u"Columns", columns.GetAddressOf());
    columns->Add(column.GetAddressOf());
    ASSERT_EQ(viewer->StartView(), S_OK);
    const CPrintDocument* document = static_cast<CPrintViewer*>(viewer.Get())->Document();
    ASSERT_EQ(document->PageCount(), 1);
    const PageModel& only = document->Pages().pages[0];
    ASSERT_EQ(only.bands.size(), 1u);
    EXPECT_EQ(only.bands[0].kind, BandKind::TitleRow);
    EXPECT_EQ(only.gridTop, 0);
    // The top border, a title row of 24 and the bottom border. The grid starts at 0 because the
    // report has no header above it.
    EXPECT_EQ(only.gridBottom, 1 + 24 + 1);
    // Landscape paper swaps the page's sides.
    report->PutLong(u"PaperOrientation", 2);
    ASSERT_EQ(viewer->StartView(), S_OK);
    viewer->GetPageSize(&width, &height);
    EXPECT_EQ(width, 1123);
    EXPECT_EQ(height, 794);
    // Stopped, there are no pages to draw or print.
    viewer->StopView();
    // Without pages even page 1 is out of range, so drawing reports a bad argument, while printing
    // and the page size answer that there is nothing to do.
    EXPECT_EQ(viewer->RenderPage(1, &page), E_INVALIDARG);
    EXPECT_EQ(viewer->PrintToFile(CComBSTR(QStringLiteral("/tmp/never.pdf"))), S_FALSE);
    EXPECT_EQ(viewer->Print(), S_FALSE);
    EXPECT_EQ(viewer->GetPageSize(&width, &height), S_FALSE);
}

} // namespace
} // namespace KXViewerTest

namespace KXViewerTest {
namespace {

// A 2 cm report header that can shrink: a title at its top and a tall field
// box of the first record's note that can shrink.
int ShrunkHeaderHeight(const QString& note, bool canShrink)
{
    ComPtr<IEngineReport> report = NewReport();
    report->PutFont(u"Font", KXPlatform::CreateFont(QStringLiteral("宋体"), 9).Get());
    ComPtr<IEngineCollection> sections, controls, grids, fields;
    report->GetCollection(u"Sections", sections.GetAddressOf());
    ComPtr<IEngineObject> header, title, box, grid, field;
    sections->AddOfClass(u"ReportHeader", header.GetAddressOf());
    // The header is 76 pixels high, and the field box reaches from 0.2 to 1.7 cm. As long as that
    // box keeps its height, the header cannot shrink much.
    header->PutDouble(u"Height", 2.0);
    header->PutBool(u"CanShrink", canShrink ? VARIANT_TRUE : VARIANT_FALSE);
    header->GetCollection(u"Controls", controls.GetAddressOf());
    controls->AddControl(1, title.GetAddressOf());
    title->PutText(u"Text", u"Title");
    controls->AddControl(4, box.GetAddressOf());
    box->PutDouble(u"Top", 0.2);
    box->PutDouble(u"Height", 1.5);
    box->PutText(u"DataField", u"Note");
    box->PutBool(u"CanShrink", VARIANT_TRUE);
    report->GetCollection(u"DetailGrid", grids.GetAddressOf());
    grids->Add(grid.GetAddressOf());
    ComPtr<IEngineObject> recordset = Child(grid.Get(), u"Recordset");
    recordset->GetCollection(u"Fields", fields.GetAddressOf());
    fields->Add(field.GetAddressOf());
    field->PutText(u"Name", u"Note");
    recordset->AddNewRecord();
    const CComVariant value(note);
    recordset->PutRecordValue(u"Note", &value);
    recordset->PostRecord();
    CPrintDocument document;
    document.Build(report.Get());
    // The report has no page header, so the report header is the first band of the first page.
    return document.Pages().pages[0].bands[0].height;
}

TEST(PrintDocument, ShrinkingBoxesAndBands)
{
    // 0.5 cm is 19 pixels: an empty note leaves the title alone.
    EXPECT_EQ(ShrunkHeaderHeight(QString(), true), 19);
    // A one-line box starting 8 pixels down ends below the title's 19 pixels but well above the
    // full 76.
    const int oneLine = ShrunkHeaderHeight(QStringLiteral("x"), true);
    EXPECT_GT(oneLine, 19);
    EXPECT_LT(oneLine, 76);
    // A band that cannot shrink keeps its height.
    EXPECT_EQ(ShrunkHeaderHeight(QString(), false), 76);
}

} // namespace
} // namespace KXViewerTest

namespace KXViewerTest {
namespace {

// Solid blue and red pictures let single pixels tell which layer was painted there: the watermark,
// the background or bare paper.
TEST(PrintDocument, WatermarkOnEveryPageBackgroundInThePreviewOnly)
{
    ComPtr<IEngineReport> report = NewReport();
    // The sizes matter to the pixel checks: centred on 794 by 1123, the 40-pixel mark covers about
    // 377 to 417 across and 541 to 581 down, so a point 30 pixels left of the middle lies outside
    // it.
    QImage blue(40, 40, QImage::Format_RGB32), red(10, 10, QImage::Format_RGB32);
    blue.fill(qRgb(0, 0, 255));
    red.fill(qRgb(255, 0, 0));
    ASSERT_EQ(report->PutPicture(u"Watermark", KXPlatform::CreatePictureFromImage(blue).Get()), S_OK);
    report->PutLong(u"WatermarkAlignment", 3);
    report->PutLong(u"WatermarkSizeMode", 1);
    ASSERT_EQ(report->PutPicture(u"BackImage", KXPlatform::CreatePictureFromImage(red).Get()), S_OK);
    report->PutBool(u"BackImagePreview", VARIANT_TRUE);
    CPrintDocument document;
    document.Build(report.Get());
    QImage preview(794, 1123, QImage::Format_RGB32);
    document.RenderPage(0, &preview);
    // The 40-pixel watermark in the middle, the background over the rest.
    EXPECT_EQ(preview.pixel(397, 561), qRgb(0, 0, 255));
    EXPECT_EQ(preview.pixel(397 - 30, 561), qRgb(255, 0, 0));
    EXPECT_EQ(preview.pixel(5, 5), qRgb(255, 0, 0));
    // Printed, the page keeps the watermark and leaves the background out.
    QImage printed(794, 1123, QImage::Format_RGB32);
    {
        // The block ends the painter before the image's pixels are read.
        QPainter painter(&printed);
        document.PaintPage(&painter, 0, 1.0, nullptr, true);
    }
    EXPECT_EQ(printed.pixel(397, 561), qRgb(0, 0, 255));
    EXPECT_EQ(printed.pixel(397 - 30, 561), qRgb(255, 255, 255));
    EXPECT_EQ(printed.pixel(5, 5), qRgb(255, 255, 255));
    // Print offsets of 1 cm right and 0.5 cm down move the printed page only.
    ComPtr<IEngineObject> offset = Child(report.Get(), u"PrintOffset");
    offset->PutDouble(u"X", 1.0);
    offset->PutDouble(u"Y", 0.5);
    document.Build(report.Get());
    // Black marks what the shifted page does not reach, since painting the page turns its own area
    // white.
    printed.fill(Qt::black);
    {
        QPainter painter(&printed);
        document.PaintPage(&painter, 0, 1.0, nullptr, true);
    }
    // The mark moves 38 pixels right and 19 down, so it now starts at about 415 and 560. This
    // point lies just inside that corner, and the next one just past the right edge at 455.
    EXPECT_EQ(printed.pixel(397 + 38 - 19, 561 + 19 - 19), qRgb(0, 0, 255));
    EXPECT_EQ(printed.pixel(397 + 38 + 21, 561), qRgb(255, 255, 255));
    // The page itself starts at x 38 and y 19 now, so this strip keeps its black.
    EXPECT_EQ(printed.pixel(20, 5), qRgb(0, 0, 0));
    document.RenderPage(0, &preview);
    // The preview's mark still starts near 377 and 541. Had the offset moved it, this point would
    // show the red background.
    EXPECT_EQ(preview.pixel(397 - 19, 561 - 19), qRgb(0, 0, 255));
}

} // namespace
} // namespace KXViewerTest
