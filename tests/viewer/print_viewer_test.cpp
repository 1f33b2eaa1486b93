/*
 * Runs a viewer with a real window over the sample report and checks its layout, drawing,
 * navigation, zoom and PDF output. The fixture creates the window, sets the report and starts the
 * view before a test begins. Layout tests then change report properties, call StartView again and
 * fetch the document anew, because the model is built at that call. Expected numbers are worked
 * out apart from the viewer, from band heights in pixels and from queries on the same database.
 * Positions are read from the page model, and borders and glyphs from rendered images.
 */
#include "viewer_fixture.h"

#include "viewer/print_viewer.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSpinBox>
#include <QTest>

#include <numeric>

namespace KXViewerTest {
namespace {

// Lines and glyphs count as dark below half of the grey range, so smoothed edges do not have to be
// pure black.
bool IsDark(QRgb pixel) { return qGray(pixel) < 128; }

// Counts with both edges included, as QRect::right and bottom name the last pixel inside. The area
// has to lie within the image, since nothing is clipped here.
int DarkPixels(const QImage& image, const QRect& area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += IsDark(image.pixel(x, y)) ? 1 : 0;
    return n;
}

// RECT's right and bottom lie one past the area while QRect's corners lie inside it, hence the
// minus 1. A RECT from 0 to 10 becomes the pixels 0 to 9.
QRect ToQRect(const RECT& r) { return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1)); }

// Shared setup for tests on a running view. A failed ASSERT in SetUp keeps the test body from
// running, so tests may use viewer, window and document without checking them.
class PrintViewerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.resize(1000, 800);
        viewer = CreateViewer<IPrintViewer>(kPrintViewerClassId);
        ASSERT_TRUE(viewer);
        // The viewer's window has to be created in the host before it can be fetched, sized and
        // shown. The report is set only after that, and StartView then builds the pages.
        ASSERT_EQ(viewer->CreateViewerWindow(&host), S_OK);
        viewer->GetViewerWindow(&window);
        window->setGeometry(0, 0, 1000, 800);
        host.show();
        report = SampleReport();
        viewer->put_Report(report.Get());
        ASSERT_EQ(viewer->StartView(), S_OK);
        // The document exists once the view has started, so it is read last.
        document = static_cast<CPrintViewer*>(viewer.Get())->Document();
        ASSERT_NE(document, nullptr);
    }

    LONG PageCount()
    {
        LONG count = 0;
        viewer->get_PageCount(&count);
        return count;
    }
    LONG CurrentPage()
    {
        LONG page = 0;
        viewer->get_CurrentPage(&page);
        return page;
    }
    // Renders a page, counted from 0, only to collect the texts drawn on it. The texts come in
    // drawing order with their control, band and rectangle.
    std::vector<DrawnText> TextsOf(int page)
    {
        QImage image(document->Model().pageWidth, document->Model().pageHeight, QImage::Format_RGB32);
        std::vector<DrawnText> drawn;
        document->RenderPage(page, &image, &drawn);
        return drawn;
    }
    // Keeps only the texts of one control. A control in a repeated band gives one entry for each
    // time it was drawn on the page.
    std::vector<QString> TextsOf(int page, const QString& control)
    {
        std::vector<QString> out;
        for (const DrawnText& t : TextsOf(page)) {
            if (t.control == control)
                out.push_back(t.text);
        }
        return out;
    }

    // Declared first and so destroyed last: the viewer, whose window was created inside this
    // widget, is released before it.
    QWidget host;
    ComPtr<IPrintViewer> viewer;
    QWidget* window = nullptr;
    ComPtr<IEngineReport> report;
    // Borrowed from the viewer. Tests that call StartView again set it anew before they read the
    // pages.
    const CPrintDocument* document = nullptr;
};

// The pages of the sample worked out from its band heights in pixels: A4 is
// 794 x 1123, the page header and footer and the report header 50 each, the
// grid's title row, content rows, group headers and footers 24 each, the
// grid's borders 1, the report footer 151 (4 cm: the totals and the chart
// of the cities' amounts).
int ExpectedSamplePages(const std::vector<std::vector<QVariant>>& rows)
{
    const int pageBottom = 1123 - 50;
    int pages = 1;
    int y = 50 + 50;  // page header, report header
    // Each part of the grid on a page begins with the top border and the title row, 25 pixels, so
    // the first page's rows start at 125 and those of later pages at 75.
    const auto gridPart = [&] { y += 1 + 24; };
    gridPart();
    const auto place = [&](int height) {
        // One pixel stays free for the grid's bottom border, so bands may reach 1072. From 125
        // that leaves room for 39 bands of 24, and from 75 on later pages for 41.
        if (y + height > pageBottom - 1) {
            ++pages;
            y = 50;
            gridPart();
        }
        y += height;
    };
    for (size_t r = 0; r < rows.size(); ++r) {
        // Column 2 of the query is the group's value. Only neighbouring rows are compared, so the
        // query has to deliver the groups in order. A change closes the previous group with its
        // footer before the new header is placed.
        if (r == 0 || rows[r][2] != rows[r - 1][2]) {
            if (r > 0)
                place(24);
            place(24);
        }
        place(24);
    }
    // The last group's footer, which no later change of value would place. The caller has to rule
    // out an empty result, as this line would count a footer for it too.
    place(24);
    y += 1;  // the grid's bottom border
    // The report footer is not split: if its 151 pixels do not fit above the page footer, it moves
    // to a further page without a grid part.
    if (y + 151 > pageBottom)
        ++pages;
    return pages;
}

// The layout is checked twice: as a page count worked out separately from the records, and band by
// band in the page model.
TEST_F(PrintViewerTest, SamplePagesFollowTheBandsAndRecords)
{
    // Runs the report's own query directly, so the expected records do not pass through the
    // viewer's loader.
    const auto rows = QueryDatabase(Text(Recordset(report.Get()).Get(), u"QuerySQL"));
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(PageCount(), ExpectedSamplePages(rows));
    // At least three pages are needed to see a first, a middle and a last page.
    ASSERT_GE(PageCount(), 3);
    EXPECT_EQ(document->Model().pageWidth, 794);
    EXPECT_EQ(document->Model().pageHeight, 1123);

    // The first page: page header, report header, title row, the first
    // group's header, content rows and footers, page footer last.
    const PageModel& first = document->Pages().pages[0];
    ASSERT_GE(first.bands.size(), 5u);
    EXPECT_EQ(first.bands[0].kind, BandKind::PageHeader);
    EXPECT_EQ(first.bands[1].kind, BandKind::ReportHeader);
    EXPECT_EQ(first.bands[2].kind, BandKind::TitleRow);
    EXPECT_EQ(first.bands[3].kind, BandKind::GroupHeader);
    EXPECT_EQ(first.bands[4].kind, BandKind::ContentRow);
    EXPECT_EQ(first.bands.back().kind, BandKind::PageFooter);
    EXPECT_EQ(first.bands[0].y, 0);
    EXPECT_EQ(first.bands[1].y, 50);
    // The title row lies at 101 and not 100, because the grid's top border takes the pixel before
    // it.
    EXPECT_EQ(first.bands[2].y, 101);
    EXPECT_EQ(first.bands.back().y, 1123 - 50);

    // Every page: bands top to bottom without overlap inside the page; every
    // later page starts with the page header and the title row; every record
    // prints once, in order.
    int next = 0;
    for (int p = 0; p < int(document->Pages().pages.size()); ++p) {
        const PageModel& page = document->Pages().pages[size_t(p)];
        int y = 0;
        for (const PlacedBand& band : page.bands) {
            EXPECT_GE(band.y, y) << "page " << p + 1;
            EXPECT_LE(band.y + band.height, 1123);
            y = band.y + band.height;
            if (band.kind == BandKind::ContentRow) {
                // The record numbers have to run on across the pages. The counter is not reset for
                // a new page, so a record that was skipped or printed twice shows up here and in
                // the total below.
                EXPECT_EQ(band.record, next++);
            }
        }
        // The last page is included, so this also expects the sample's report footer to share its
        // page with a part of the grid.
        if (p > 0) {
            EXPECT_EQ(page.bands[0].kind, BandKind::PageHeader);
            EXPECT_EQ(page.bands[1].kind, BandKind::TitleRow);
        }
    }
    EXPECT_EQ(next, int(rows.size()));
    const PageModel& last = document->Pages().pages.back();
    // The page footer closes the list even though the report footer was the last band of the body.
    EXPECT_EQ(last.bands[last.bands.size() - 2].kind, BandKind::ReportFooter);
}

TEST_F(PrintViewerTest, GroupHeadersPageNumbersAndSummaries)
{
    // One header per city, in the query's order, showing the city.
    const auto cities = QueryDatabase(QStringLiteral(
        "SELECT c.city, SUM(l.quantity) FROM order_lines l JOIN orders o ON o.id = l.order_id "
        "JOIN customers c ON c.id = o.customer_id GROUP BY c.city ORDER BY c.city"));
    // With a single city, wrong grouping could not be told from a total over all records.
    ASSERT_GE(cities.size(), 2u);
    std::vector<QString> headers, subtotals;
    for (int p = 0; p < PageCount(); ++p) {
        for (const DrawnText& t : TextsOf(p)) {
            if (t.control == u"GroupCity") {
                EXPECT_EQ(t.band, BandKind::GroupHeader);
                headers.push_back(t.text);
            }
            if (t.control == u"CityQuantity")
                subtotals.push_back(t.text);
        }
    }
    // Equal counts come first, since the loop below indexes all three lists with one number. They
    // also show that a group running over a page end does not print its header again.
    ASSERT_EQ(headers.size(), cities.size());
    ASSERT_EQ(subtotals.size(), cities.size());
    for (size_t i = 0; i < cities.size(); ++i) {
        EXPECT_EQ(headers[i], cities[i][0].toString());
        // Summaries against the database's own SUM.
        EXPECT_EQ(subtotals[i], cities[i][1].toString());
    }
    const auto totals = QueryDatabase(QStringLiteral("SELECT SUM(quantity), SUM(quantity * price) FROM order_lines l "
                                                     "JOIN products p ON p.id = l.product_id"));
    const int lastPage = int(PageCount()) - 1;
    // The totals stand in the report footer and therefore only on the last page, whose index is
    // one less than the page count.
    EXPECT_EQ(TextsOf(lastPage, QStringLiteral("TotalQuantity")), std::vector<QString>{totals[0][0].toString()});
    const std::vector<QString> amount = TextsOf(lastPage, QStringLiteral("TotalAmount"));
    ASSERT_EQ(amount.size(), 1u);
    EXPECT_TRUE(amount[0].contains(u',')) << qPrintable(amount[0]);
    EXPECT_NEAR(QString(amount[0]).remove(u',').toDouble(), totals[0][1].toDouble(), 0.005);

    // Page number and page count in the page footer of page 2.
    EXPECT_EQ(TextsOf(1, QStringLiteral("PageNumber")), std::vector<QString>{QStringLiteral("第2页")});
    EXPECT_EQ(TextsOf(1, QStringLiteral("PageCount")), std::vector<QString>{QStringLiteral("共%1页").arg(PageCount())});
    const std::vector<QString> date = TextsOf(1, QStringLiteral("PrintDate"));
    ASSERT_EQ(date.size(), 1u);
    // Only the shape of the date is checked, as its value changes from day to day.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$")).match(date[0]).hasMatch());
}

// Three layout settings are switched on one after the other over the same report, and the page
// model is searched for the effect of each.
TEST_F(PrintViewerTest, PageGroupsBlankRowsAndRepeatedReportHeaders)
{
    ComPtr<IEngineObject> grid;
    report->GetDetailGrid(grid.GetAddressOf());
    ComPtr<IEngineCollection> groups, sections;
    grid->GetCollection(u"Groups", groups.GetAddressOf());
    ComPtr<IEngineObject> group;
    const CComVariant first(LONG(1));
    groups->Item(&first, group.GetAddressOf());
    report->GetCollection(u"Sections", sections.GetAddressOf());
    ComPtr<IEngineObject> header;
    // The loop has no end condition of its own: asking for an item past the last one fails the
    // ASSERT and leaves the test. Collections count from 1.
    for (LONG i = 1;; ++i) {
        const CComVariant at(i);
        ComPtr<IEngineObject> section;
        ASSERT_EQ(sections->Item(&at, section.GetAddressOf()), S_OK);
        CComBSTR kind;
        section->get_ClassName(&kind);
        if (kind.ToQString() == u"ReportHeader") {
            header = section;
            break;
        }
    }
    // 1072, the lowest pixel edge a row may reach, one above the page footer for the grid's bottom
    // border.
    const int bottom = 1123 - 50 - 1;
    const struct {
        bool pageGroup, blankRows, repeatHeader;
    } cases[] = {{true, false, false}, {false, true, false}, {false, false, true}};
    for (const auto& c : cases) {
        // All three settings are written in each round, so the one from the round before is
        // switched off again.
        group->PutBool(u"PageGroup", c.pageGroup ? VARIANT_TRUE : VARIANT_FALSE);
        grid->PutBool(u"AppendBlankRow", c.blankRows ? VARIANT_TRUE : VARIANT_FALSE);
        header->PutBool(u"RepeatOnPage", c.repeatHeader ? VARIANT_TRUE : VARIANT_FALSE);
        ASSERT_EQ(viewer->StartView(), S_OK);
        document = static_cast<CPrintViewer*>(viewer.Get())->Document();
        int headers = 0, blanks = 0;
        for (size_t p = 0; p < document->Pages().pages.size(); ++p) {
            const std::vector<PlacedBand>& bands = document->Pages().pages[p].bands;
            for (size_t i = 0; i < bands.size(); ++i) {
                // A page group's run starts its page, below the title row.
                if (c.pageGroup && bands[i].kind == BandKind::GroupHeader) {
                    // On the first page the page header, report header and title row come before
                    // the group header, on later pages only the page header and title row. The
                    // fixed position also means that no page holds two group headers.
                    EXPECT_EQ(i, p == 0 ? 3u : 2u) << "page " << p + 1;
                    ++headers;
                }
                // Appended blank rows are content rows with a negative record number.
                if (bands[i].kind == BandKind::ContentRow && bands[i].record < 0)
                    ++blanks;
            }
            if (c.blankRows && p + 1 < document->Pages().pages.size()) {
                // The grid part reaches down until no further row fits.
                EXPECT_GT(document->Pages().pages[p].gridBottom - 1 + 24, bottom) << "page " << p + 1;
            }
            if (c.repeatHeader) {
                EXPECT_EQ(bands[1].kind, BandKind::ReportHeader) << "page " << p + 1;
            }
        }
        if (c.pageGroup) {
            // A group longer than a page takes more than one, so there may be more pages than
            // headers.
            EXPECT_GE(PageCount(), headers);
        }
        EXPECT_EQ(blanks > 0, c.blankRows);
    }
}

// The section found by its class in the report's sections.
ComPtr<IEngineObject> SectionOf(IEngineReport* report, const QString& className)
{
    // Walks the collection by its count, from 1. An empty pointer comes back when no section has
    // the class, so callers have to check it.
    ComPtr<IEngineCollection> sections;
    report->GetCollection(u"Sections", sections.GetAddressOf());
    LONG count = 0;
    sections->get_Count(&count);
    for (LONG i = 1; i <= count; ++i) {
        const CComVariant at(i);
        ComPtr<IEngineObject> section;
        sections->Item(&at, section.GetAddressOf());
        CComBSTR kind;
        section->get_ClassName(&kind);
        if (kind.ToQString() == className)
            return section;
    }
    return {};
}

// Each setting is tried alone: it is switched on, the view is restarted and the bands are checked,
// and then it is put back before the next one.
TEST_F(PrintViewerTest, NewPagesBottomsKeepingTogetherAndRowsPerPage)
{
    ComPtr<IEngineObject> grid, group;
    report->GetDetailGrid(grid.GetAddressOf());
    ComPtr<IEngineCollection> groups;
    grid->GetCollection(u"Groups", groups.GetAddressOf());
    const CComVariant first(LONG(1));
    groups->Item(&first, group.GetAddressOf());
    ComPtr<IEngineObject> header = Child(group.Get(), u"Header"), footer = Child(group.Get(), u"Footer");
    ComPtr<IEngineObject> reportHeader = SectionOf(report.Get(), QStringLiteral("ReportHeader"));
    ComPtr<IEngineObject> reportFooter = SectionOf(report.Get(), QStringLiteral("ReportFooter"));
    ComPtr<IEngineObject> content = Child(grid.Get(), u"ColumnContent");
    ASSERT_TRUE(header && footer && reportHeader && reportFooter && content);
    // The pages are returned as a copy, so a result stays valid after a later restart replaces the
    // document. EXPECT is used because ASSERT needs a function that returns nothing.
    const auto restart = [&] {
        EXPECT_EQ(viewer->StartView(), S_OK);
        document = static_cast<CPrintViewer*>(viewer.Get())->Document();
        return document->Pages().pages;
    };
    const auto body = [](const PageModel& page) {
        // The bands between the page header and the page footer.
        return std::vector<PlacedBand>(page.bands.begin() + 1, page.bands.end() - 1);
    };

    // A report header that breaks after itself stands alone on page 1.
    reportHeader->PutLong(u"NewPage", 3);
    auto pages = restart();
    ASSERT_EQ(body(pages[0]).size(), 1u);
    EXPECT_EQ(body(pages[0])[0].kind, BandKind::ReportHeader);
    // The grid, which would otherwise start under the report header, begins on page 2.
    EXPECT_EQ(body(pages[1])[0].kind, BandKind::TitleRow);
    reportHeader->PutLong(u"NewPage", 1);

    // A group footer that breaks after itself ends its page.
    footer->PutLong(u"NewPage", 3);
    pages = restart();
    int footers = 0;
    for (const PageModel& page : pages) {
        const std::vector<PlacedBand> bands = body(page);
        for (size_t i = 0; i < bands.size(); ++i) {
            if (bands[i].kind == BandKind::GroupFooter) {
                ++footers;
                // Since every footer has to be the last band of its page's body, no page can hold
                // two of them.
                EXPECT_EQ(i, bands.size() - 1);
            }
        }
    }
    // Without this, a layout that printed no footers at all would pass the loop above.
    EXPECT_GE(footers, 2);
    footer->PutLong(u"NewPage", 1);

    // The report footer at the bottom of the last page.
    reportFooter->PutBool(u"PrintAtBottom", VARIANT_TRUE);
    pages = restart();
    const std::vector<PlacedBand> last = body(pages.back());
    EXPECT_EQ(last.back().kind, BandKind::ReportFooter);
    // The footer ends exactly where the page footer begins, at 1073, whatever space is left above
    // it.
    EXPECT_EQ(last.back().y + last.back().height, 1123 - 50);
    reportFooter->PutBool(u"PrintAtBottom", VARIANT_FALSE);

    // A group header kept with its first row never ends a page; rows per page.
    header->PutLong(u"GroupKeepTogether", 2);
    content->PutLong(u"RowsPerPage", 10);
    pages = restart();
    size_t full = 0;
    for (const PageModel& page : pages) {
        const std::vector<PlacedBand> bands = body(page);
        EXPECT_NE(bands.back().kind, BandKind::GroupHeader);
        const size_t rows = size_t(std::count_if(bands.begin(), bands.end(),
                                                 [](const PlacedBand& b) { return b.kind == BandKind::ContentRow; }));
        // Ten is an upper limit: group headers and footers are not counted, but they take room and
        // may end a page earlier.
        EXPECT_LE(rows, 10u);
        full += rows == 10 ? 1 : 0;
    }
    // Nearly all pages have to be full, with two allowed to fall short, such as the last one. The
    // subtraction is unsigned and needs at least two pages.
    EXPECT_GE(full, pages.size() - 2);
}

TEST_F(PrintViewerTest, SubReportsPrintTheirOwnRecordsInTheirBox)
{
    // A sub-report of five customers in the report header, its query run on
    // the connection of the report around it.
    ComPtr<IEngineReport> sub = NewReport();
    ComPtr<IEngineCollection> grids, columns, fields;
    sub->GetCollection(u"DetailGrid", grids.GetAddressOf());
    ComPtr<IEngineObject> grid, column, field, box;
    grids->Add(grid.GetAddressOf());
    ComPtr<IEngineObject> recordset = Child(grid.Get(), u"Recordset");
    // The alias Customer has to match the field's name and the box's DataField below. The report
    // is given no connection of its own.
    recordset->PutText(u"QuerySQL", u"SELECT name AS Customer FROM customers WHERE id <= 5 ORDER BY id");
    recordset->GetCollection(u"Fields", fields.GetAddressOf());
    fields->Add(field.GetAddressOf());
    field->PutText(u"Name", u"Customer");
    grid->GetCollection(u"Columns", columns.GetAddressOf());
    columns->Add(column.GetAddressOf());
    column->PutDouble(u"Width", 4.0);
    ComPtr<IEngineCollection> cellControls;
    Child(column.Get(), u"ContentCell")->GetCollection(u"Controls", cellControls.GetAddressOf());
    cellControls->AddControl(4, box.GetAddressOf());
    box->PutText(u"Name", u"SubCustomer");
    box->PutText(u"DataField", u"Customer");

    ComPtr<IEngineCollection> headerControls;
    ComPtr<IEngineObject> reportHeader = SectionOf(report.Get(), QStringLiteral("ReportHeader"));
    // The header must be allowed to grow as well, or the sub-report's rows would not fit into it.
    reportHeader->PutBool(u"CanGrow", VARIANT_TRUE);
    reportHeader->GetCollection(u"Controls", headerControls.GetAddressOf());
    ComPtr<IEngineObject> control;
    headerControls->AddControl(9, control.GetAddressOf());
    // The box starts 38 pixels from the left and 19 from the top and is 38 high, too low for the
    // sub-report. The 378 pixels of width leave room beside its grid.
    control->PutDouble(u"Left", 1.0);
    control->PutDouble(u"Top", 0.5);
    control->PutDouble(u"Width", 10.0);
    control->PutDouble(u"Height", 1.0);
    const CComVariant held(static_cast<IUnknown*>(sub.Get()));
    // The inner report is handed over as an object inside a variant, through the same property
    // call that other values use.
    ASSERT_EQ(control->PutProperty(u"Report", &held), S_OK);
    ASSERT_EQ(viewer->StartView(), S_OK);
    document = static_cast<CPrintViewer*>(viewer.Get())->Document();

    // The box grows to the sub-report's title row, five rows and borders.
    const PlacedBand& header = document->Pages().pages[0].bands[1];
    ASSERT_EQ(header.kind, BandKind::ReportHeader);
    // 19 above the box, the top border, the title row, five rows and the bottom border make 165
    // pixels.
    EXPECT_EQ(header.height, 19 + 1 + 24 + 5 * 24 + 1);
    const auto customers = QueryDatabase(QStringLiteral("SELECT name FROM customers WHERE id <= 5 ORDER BY id"));
    std::vector<QString> printed;
    for (const DrawnText& t : TextsOf(0)) {
        if (t.control == u"SubCustomer") {
            printed.push_back(t.text);
            // The inner report's positions are shifted by the box's corner, so its texts have to
            // lie right of 38 and below 19 within the header.
            EXPECT_GE(t.rect.left, 38);
            EXPECT_GE(t.rect.top, header.y + 19);
            EXPECT_LE(t.rect.bottom, header.y + header.height);
        }
    }
    ASSERT_EQ(printed.size(), customers.size());
    for (size_t i = 0; i < printed.size(); ++i)
        EXPECT_EQ(printed[i], customers[i][0].toString());
    // The sub-report's grid borders are drawn inside the box.
    QImage image(794, 1123, QImage::Format_RGB32);
    document->RenderPage(0, &image);
    const int top = header.y + 19;
    // The inner grid's 4 cm column is 151 pixels, so its lines stand at 38 on the left and 189 on
    // the right. A height of 80 falls inside the third row, clear of the row lines at 72 and 96.
    // The last point lies in the box but outside the grid.
    EXPECT_TRUE(IsDark(image.pixel(38 + 60, top)));
    EXPECT_TRUE(IsDark(image.pixel(38, top + 80)));
    EXPECT_TRUE(IsDark(image.pixel(38 + 151, top + 80)));
    EXPECT_FALSE(IsDark(image.pixel(38 + 200, top + 80)));
}

TEST_F(PrintViewerTest, PageColumnsAdaptedColumnsAndRowsToTheBottom)
{
    ComPtr<IEngineObject> grid;
    report->GetDetailGrid(grid.GetAddressOf());
    // Taken before any change, to compare with the count for two page columns.
    const LONG singleColumnPages = PageCount();
    // Reads through the document member on each call, so it shows the new widths once that member
    // has been set again after a restart.
    const auto widths = [&] {
        std::vector<int> out;
        for (const ColumnModel& c : document->Model().grid.columns)
            out.push_back(c.width);
        return out;
    };
    const auto sum = [](const std::vector<int>& v) { return std::accumulate(v.begin(), v.end(), 0); };
    // The columns of 2, 2, 3.5, 3, 2 and 2.5 cm in pixels, 567 together, which is more than half a
    // page.
    EXPECT_EQ(widths(), (std::vector<int>{76, 76, 132, 113, 76, 94}));

    // Two page columns 0.5 cm apart: each (794 - 19) / 2 = 387 wide, the
    // grid shrunk into it (the default adapt method), rows flowing down the
    // first page column and on in the second.
    grid->PutLong(u"PageColumnCount", 2);
    grid->PutDouble(u"PageColumnSpacing", 0.5);
    ASSERT_EQ(viewer->StartView(), S_OK);
    document = static_cast<CPrintViewer*>(viewer.Get())->Document();
    // A grid is its left border plus the column widths, since the last column's line doubles as
    // the right border. 1 + 386 fills the 387 pixels.
    EXPECT_EQ(sum(widths()), 387 - 1 - 1 + 1);
    EXPECT_LT(PageCount(), singleColumnPages);
    const PageModel& first = document->Pages().pages[0];
    ASSERT_EQ(first.gridParts.size(), 2u);
    EXPECT_EQ(first.gridParts[0].x, 0);
    // The first page column's 387 pixels and the gap of 19.
    EXPECT_EQ(first.gridParts[1].x, 406);
    EXPECT_EQ(first.gridParts[0].top, first.gridParts[1].top);
    int lastX = 0, titles = 0, secondColumnRows = 0;
    for (const PlacedBand& band : first.bands) {
        if (band.kind == BandKind::TitleRow)
            ++titles;
        if (band.kind == BandKind::ContentRow) {
            EXPECT_TRUE(band.x == 0 || band.x == 406);
            // Bands are listed in the order they are filled, so x may only stay or grow: the
            // second page column starts after the first one is full.
            EXPECT_GE(band.x, lastX);
            lastX = band.x;
            secondColumnRows += band.x == 406 ? 1 : 0;
        }
    }
    // The title row is repeated at the top of each page column.
    EXPECT_EQ(titles, 2);
    EXPECT_GT(secondColumnRows, 10);
    QImage image(794, 1123, QImage::Format_RGB32);
    document->RenderPage(0, &image);
    // The search runs from the end, so it finds the lowest row of the second page column.
    const PlacedBand& lastRow = *std::find_if(first.bands.rbegin(), first.bands.rend(),
                                              [](const PlacedBand& b) { return b.kind == BandKind::ContentRow; });
    // Pixel 406 is the second part's left border. Pixel 400 lies in the gap from 387 to 405, where
    // nothing is drawn.
    EXPECT_TRUE(IsDark(image.pixel(406, lastRow.y + 5)));
    EXPECT_FALSE(IsDark(image.pixel(400, lastRow.y + 5)));

    // Adapt methods: 1 drops what passes the page column's edge, 5 keeps
    // the widths, 3 fits a single page column exactly.
    const struct {
        LONG method, pageColumns;
        std::vector<int> widths;
    } adapts[] = {
        {1, 2, {76, 76, 132}},
        {5, 2, {76, 76, 132, 113, 76, 94}},
        {4, 1, {76, 76, 132, 113, 76, 94}},
    };
    // With method 1 three columns take 1 + 284 pixels, and the fourth would end at 398, past 387,
    // so it is dropped with those after it. Method 5 leaves the full 567 although they do not fit.
    for (const auto& a : adapts) {
        grid->PutLong(u"PrintAdaptMethod", a.method);
        grid->PutLong(u"PageColumnCount", a.pageColumns);
        viewer->StartView();
        document = static_cast<CPrintViewer*>(viewer.Get())->Document();
        EXPECT_EQ(widths(), a.widths) << a.method;
    }
    grid->PutLong(u"PrintAdaptMethod", 3);
    viewer->StartView();
    document = static_cast<CPrintViewer*>(viewer.Get())->Document();
    // The grid is widened here, from 567 to the 793 pixels that a page of 794 leaves beside the
    // left border.
    EXPECT_EQ(sum(widths()), 794 - 1 - 1 + 1);

    // The last row of a page's grid part reaches the page footer's border.
    grid->PutLong(u"PrintAdaptMethod", 4);
    // The page column count is still 1 from the last case above, so each page has a single grid
    // part to stretch.
    grid->PutBool(u"GrowToBottom", VARIANT_TRUE);
    viewer->StartView();
    document = static_cast<CPrintViewer*>(viewer.Get())->Document();
    int grownRows = 0;
    // The last page is left out, as its grid ends above the report footer. Pages that end with a
    // group header or footer are passed over, and the count below makes sure that some were
    // checked.
    for (size_t p = 0; p + 1 < document->Pages().pages.size(); ++p) {
        const std::vector<PlacedBand>& bands = document->Pages().pages[p].bands;
        const PlacedBand& last = bands[bands.size() - 2];
        if (last.kind == BandKind::ContentRow) {
            EXPECT_EQ(last.y + last.height, 1123 - 50 - 1) << "page " << p + 1;
            ++grownRows;
        }
    }
    EXPECT_GT(grownRows, 0);
}

// Compares single pixels with positions from the page model, so a shift between layout and drawing
// shows even when each looks right alone.
TEST_F(PrintViewerTest, PageImageShowsBordersLinesAndTexts)
{
    QImage image(794, 1123, QImage::Format_RGB32);
    // The other image is not filled at all. The two can only be equal if drawing covers the whole
    // page, whatever was there before.
    image.fill(Qt::red);
    ASSERT_EQ(viewer->RenderPage(1, &image), S_OK);
    std::vector<DrawnText> drawn;
    QImage same(794, 1123, QImage::Format_RGB32);
    document->RenderPage(0, &same, &drawn);
    EXPECT_EQ(image, same);

    // Paper white where nothing prints.
    EXPECT_EQ(image.pixel(790, 1120), qRgb(255, 255, 255));
    // The part of the report header left of the caption, between its top at 50 and the grid's
    // border at 100.
    EXPECT_EQ(DarkPixels(image, QRect(0, 52, 180, 45)), 0);
    // The grid's top border under the report header, the line right of the
    // first column (2 cm: 76 pixels after the 1-pixel left border), and the
    // left border down the grid part.
    const int gridTop = document->Pages().pages[0].gridTop;
    EXPECT_EQ(gridTop, 100);
    EXPECT_TRUE(IsDark(image.pixel(300, gridTop)));
    EXPECT_FALSE(IsDark(image.pixel(300, gridTop - 2)));
    const auto row = std::find_if(document->Pages().pages[0].bands.begin(), document->Pages().pages[0].bands.end(),
                                  [](const PlacedBand& b) { return b.kind == BandKind::ContentRow; });
    const int rowMiddle = row->y + row->height / 2;
    // The left border is pixel 0 and the first column takes 1 to 76, with its line on the last of
    // them.
    EXPECT_TRUE(IsDark(image.pixel(76, rowMiddle)));
    EXPECT_FALSE(IsDark(image.pixel(74, rowMiddle)));
    EXPECT_TRUE(IsDark(image.pixel(0, rowMiddle)));
    // The row line under the row.
    EXPECT_TRUE(IsDark(image.pixel(300, row->y + row->height - 1)));
    // Texts: the caption's glyphs lie in its box; a content row's field too.
    const auto caption = std::find_if(drawn.begin(), drawn.end(), [](const DrawnText& t) { return t.control == u"Caption"; });
    ASSERT_NE(caption, drawn.end());
    EXPECT_EQ(caption->text, QStringLiteral("订单明细表"));
    EXPECT_EQ(caption->band, BandKind::ReportHeader);
    // A minimum count is used because the exact number of dark pixels depends on the installed
    // fonts.
    EXPECT_GT(DarkPixels(image, ToQRect(caption->rect)), 50);
    int fieldTexts = 0;
    for (const DrawnText& t : drawn) {
        if (t.band == BandKind::ContentRow) {
            ++fieldTexts;
            // The rectangle is narrowed by a pixel on each side, so that a cell line along its
            // edge cannot pass for a glyph.
            EXPECT_GT(DarkPixels(image, ToQRect(t.rect).adjusted(1, 1, -1, -1)), 0) << qPrintable(t.text);
        }
    }
    // Makes sure that the loop saw a full page of texts and did not pass for lack of any.
    EXPECT_GT(fieldTexts, 100);
    // At twice the size the same page is drawn twice as large.
    QImage large(794 * 2, 1123 * 2, QImage::Format_RGB32);
    ASSERT_EQ(viewer->RenderPage(1, &large), S_OK);
    EXPECT_TRUE(IsDark(large.pixel(600, gridTop * 2)));
    // The line at 76 covers 152 and 153 at twice the size, and the second of them is tested, so
    // the line has to be twice as thick too.
    EXPECT_TRUE(IsDark(large.pixel(153, rowMiddle * 2)));
    EXPECT_FALSE(IsDark(large.pixel(600, gridTop * 2 - 4)));
    // One page past the end is refused, although the image itself is usable.
    EXPECT_EQ(viewer->RenderPage(PageCount() + 1, &large), E_INVALIDARG);
}

// Buttons, number box and interface methods act on one current page, so the test mixes them and
// checks after each step that they agree.
TEST_F(PrintViewerTest, PagesMoveByButtonsAndMembers)
{
    ASSERT_EQ(viewer->put_Setting(kViewerSettingToolbar, VARIANT_TRUE), S_OK);
    auto* next = window->findChild<QPushButton*>(QStringLiteral("nextPage"));
    auto* previous = window->findChild<QPushButton*>(QStringLiteral("previousPage"));
    auto* lastButton = window->findChild<QPushButton*>(QStringLiteral("lastPage"));
    auto* firstButton = window->findChild<QPushButton*>(QStringLiteral("firstPage"));
    auto* number = window->findChild<QSpinBox*>(QStringLiteral("pageNumber"));
    auto* count = window->findChild<QLabel*>(QStringLiteral("pageCount"));
    // Stops before the clicks if a control is missing, since they would otherwise go through a
    // null pointer.
    ASSERT_TRUE(next && previous && lastButton && firstButton && number && count);
    EXPECT_TRUE(next->isVisible());
    EXPECT_EQ(CurrentPage(), 1);
    EXPECT_EQ(count->text(), QStringLiteral("/ %1").arg(PageCount()));
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(CurrentPage(), 2);
    EXPECT_EQ(number->value(), 2);
    QTest::mouseClick(lastButton, Qt::LeftButton);
    EXPECT_EQ(CurrentPage(), PageCount());
    // Moving past the last page is no error but changes nothing, which S_FALSE tells the caller.
    // The same holds before the first page.
    EXPECT_EQ(viewer->NextPage(), S_FALSE);
    QTest::mouseClick(previous, Qt::LeftButton);
    EXPECT_EQ(CurrentPage(), PageCount() - 1);
    QTest::mouseClick(firstButton, Qt::LeftButton);
    EXPECT_EQ(CurrentPage(), 1);
    EXPECT_EQ(viewer->PreviousPage(), S_FALSE);
    // Setting the value from code raises the same change signal as typing, so the view has to
    // follow.
    number->setValue(3);
    EXPECT_EQ(CurrentPage(), 3);
    EXPECT_EQ(viewer->put_CurrentPage(0), E_INVALIDARG);
    EXPECT_EQ(viewer->put_CurrentPage(PageCount() + 1), E_INVALIDARG);
    // The two refused numbers must leave the current page as it was, without moving it to the
    // nearest valid one.
    EXPECT_EQ(CurrentPage(), 3);
    EXPECT_EQ(viewer->LastPage(), S_OK);
    EXPECT_EQ(viewer->FirstPage(), S_OK);
    EXPECT_EQ(CurrentPage(), 1);

    // Stopped, there is nothing to show.
    viewer->StopView();
    EXPECT_EQ(PageCount(), 0);
    // Pages count from 1, so 0 means that there is no current page.
    EXPECT_EQ(CurrentPage(), 0);
    EXPECT_EQ(viewer->NextPage(), S_FALSE);
}

TEST_F(PrintViewerTest, ZoomModesAndRange)
{
    auto* scroll = window->findChild<QScrollArea*>(QStringLiteral("pages"));
    ASSERT_NE(scroll, nullptr);
    // Lets the pending layout and show events run, so the scroll area has its real size before it
    // is measured.
    QApplication::processEvents();
    LONG zoom = 0;
    const struct {
        LONG percent;
        HRESULT result;
    } ranges[] = {{49, E_INVALIDARG}, {50, S_OK}, {150, S_OK}, {400, S_OK}, {401, E_INVALIDARG}};
    for (const auto& r : ranges) {
        EXPECT_EQ(viewer->put_Zoom(r.percent), r.result) << r.percent;
        if (r.result == S_OK) {
            viewer->get_Zoom(&zoom);
            EXPECT_EQ(zoom, r.percent);
            // The page view is the page at that scale on its desk.
            EXPECT_EQ(scroll->widget()->width(), int(std::ceil(794 * r.percent / 100.0)) + 24);
        }
    }
    // The view draws the page on its grey desk at the zoom.
    ASSERT_EQ(viewer->put_Zoom(100), S_OK);
    const QImage shown = scroll->widget()->grab().toImage();
    EXPECT_EQ(shown.pixel(2, 2), qRgb(128, 128, 128));
    // The page starts 12 pixels in, so its own point 790, 1120 has to be shifted before it is
    // read. At 100 percent the grid's top border is again at 100.
    EXPECT_EQ(shown.pixel(12 + 790, 12 + 1120), qRgb(255, 255, 255));
    EXPECT_TRUE(IsDark(shown.pixel(12 + 300, 12 + 100)));
    EXPECT_FALSE(IsDark(shown.pixel(12 + 300, 12 + 98)));
    const QSize viewport = scroll->viewport()->size();
    ASSERT_EQ(viewer->put_ZoomMode(kZoomPageWidth), S_OK);
    QApplication::processEvents();
    // The page may fall up to two pixels short of the viewport, because of rounding, but must not
    // be wider, which would bring up a horizontal scroll bar.
    EXPECT_LE(scroll->widget()->width(), scroll->viewport()->width());
    EXPECT_GE(scroll->widget()->width(), scroll->viewport()->width() - 2);
    ASSERT_EQ(viewer->put_ZoomMode(kZoomWholePage), S_OK);
    QApplication::processEvents();
    EXPECT_LE(scroll->widget()->height(), viewport.height());
    EXPECT_LE(scroll->widget()->width(), viewport.width());
    viewer->get_Zoom(&zoom);
    // The page and its desk are 1147 pixels high at full size and the window is 800, so showing
    // all of it needs less than 100 percent.
    EXPECT_LT(zoom, 100);
    LONG mode = -1;
    viewer->get_ZoomMode(&mode);
    EXPECT_EQ(mode, kZoomWholePage);
    EXPECT_EQ(viewer->put_ZoomMode(7), E_INVALIDARG);
    // The zoom box chooses a percentage.
    ASSERT_EQ(viewer->put_Setting(kViewerSettingToolbar, VARIANT_TRUE), S_OK);
    auto* box = window->findChild<QComboBox*>(QStringLiteral("zoom"));
    ASSERT_NE(box, nullptr);
    // Choosing a percentage has to leave the whole-page mode as well, or the next change of size
    // would replace the chosen zoom.
    box->setCurrentIndex(box->findText(QStringLiteral("200%")));
    viewer->get_Zoom(&zoom);
    EXPECT_EQ(zoom, 200);
    viewer->get_ZoomMode(&mode);
    EXPECT_EQ(mode, kZoomPercent);
}

TEST_F(PrintViewerTest, PrintsEveryPageToAPdfFile)
{
    // The process number keeps test runs at the same time from writing to one file. A leftover
    // file is removed first, so it cannot pass for the new output.
    const QString path = QDir(QDir::tempPath()).filePath(QStringLiteral("kx-viewer-%1.pdf").arg(QCoreApplication::applicationPid()));
    QFile::remove(path);
    ASSERT_EQ(viewer->PrintToFile(CComBSTR(path)), S_OK);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    file.close();
    // The file is deleted before the checks, as a failed ASSERT would leave the test without
    // cleaning up.
    QFile::remove(path);
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    // Page objects are counted in the raw file. The character after Page must not be an s, which
    // leaves out the Pages node that holds them together. Latin-1 maps each byte to one character,
    // so binary parts do no harm.
    const qsizetype pages = QString::fromLatin1(pdf).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]")));
    EXPECT_EQ(pages, PageCount());
    // A4 portrait in points.
    const QRegularExpressionMatch box = QRegularExpression(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]")).match(QString::fromLatin1(pdf));
    ASSERT_TRUE(box.hasMatch()) << pdf.left(2000).constData();
    // 794 pixels at 96 to the inch are 595.5 points and 1123 are 842.25. The tolerance of one
    // point covers the rounding of the page to whole pixels.
    EXPECT_NEAR(box.captured(1).toDouble(), 794 * 72.0 / 96, 1.0);
    EXPECT_NEAR(box.captured(2).toDouble(), 1123 * 72.0 / 96, 1.0);
    // An empty path is refused as a bad argument even though there are pages to print.
    EXPECT_EQ(viewer->PrintToFile(CComBSTR(QString())), E_INVALIDARG);
}

} // namespace
} // namespace KXViewerTest
