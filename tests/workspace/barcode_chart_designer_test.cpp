// Barcode and chart controls in a designer made by ProgID from a report
// file: the bars and charts they paint, their round trip through the engine
// file, and moving, resizing, undo and copy and paste with real input.
#include "model/band_cell.h"
#include "model/barcode.h"
#include "model/chart.h"
#include "model/report.h"
#include "model/report_header.h"
#include "model/section.h"
#include "model/selection_set.h"
#include "tests/support/designer_window.h"
#include "tests/support/test_environment.h"
#include "tests/workspace/designer_fixture.h"
#include "tests/workspace/engine_report_builder.h"
#include "toolkit/barcode_base_impl.h"
#include "workspace/explorer_wnd.h"
#include "workspace/kx_designer.h"

#include "kx/designer.h"
#include "kx/designer_enums.h"
#include "kx/engine/engine.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace KXDesign;

namespace {

// Builds a report file with one header, opens it in the designer, and checks two barcodes and a
// chart by their pixels, their captured text and what they write to engine objects. SetUp writes
// and rereads the file, and Open finds the header, its first cell and the three controls by
// position, so it must run again after a reload. Input helpers take header coordinates, while
// pixel checks use window coordinates. Runs and RunsInRow bring an encoder pattern and an image
// row to the same text form. Setters called on the model bypass the records that mark the design
// dirty, so a test that posts such edits must set that mark itself.
ComPtr<KXEngine::IEngineObject> AddItem(KXEngine::IEngineObject* owner, const char16_t* collection)
{
    ComPtr<KXEngine::IEngineCollection> items;
    EXPECT_EQ(owner->GetCollection(collection, items.GetAddressOf()), S_OK);
    ComPtr<KXEngine::IEngineObject> item;
    EXPECT_EQ(items->Add(item.GetAddressOf()), S_OK);
    return item;
}

// The size is a CY, a fixed-point number scaled by 10,000: 90000 is 9 points and 140000 is 14
// points.
ComPtr<IFont> MakeFont(const QString& face, LONGLONG tenThousandthPoints, SHORT weight)
{
    CComBSTR name(face);
    FONTDESC desc{};
    // The descriptor only borrows this string, so name has to live until OleCreateFontIndirect
    // returns.
    desc.lpstrName = name.m_str;
    desc.cySize.int64 = tenThousandthPoints;
    desc.sWeight = weight;
    ComPtr<IFont> font;
    EXPECT_EQ(OleCreateFontIndirect(&desc, IID_IFont, font.ReleaseAndGetVoidAddress()), S_OK);
    return font;
}

bool SaveEngine(KXEngine::IEngineReport* report, const QString& path)
{
    // Starts as false so that a call that fails without writing the flag counts as not saved; both
    // the result code and the flag must report success.
    VARIANT_BOOL saved = VARIANT_FALSE;
    CComBSTR file(path);
    return report->SaveToFile(file, &saved) == S_OK && saved == VARIANT_TRUE;
}

ComPtr<KXEngine::IEngineReport> LoadEngine(const QString& path)
{
    // A failed load is recorded as a test failure, but the reader is returned all the same, so the
    // caller goes on with whatever it holds.
    ComPtr<KXEngine::IEngineReport> reader;
    EXPECT_EQ(KXEngine::CreateEngineReport(reader.GetAddressOf()), S_OK);
    VARIANT_BOOL loaded = VARIANT_FALSE;
    CComBSTR file(path);
    EXPECT_EQ(reader->LoadFromFile(file, &loaded), S_OK);
    EXPECT_EQ(loaded, VARIANT_TRUE);
    return reader;
}

// A report header with a Code 39 barcode, an EAN-13 barcode and a chart,
// written to a report file and read back.
ComPtr<KXEngine::IEngineReport> BuildReportFile(const QString& path)
{
    ComPtr<KXEngine::IEngineReport> writer;
    EXPECT_EQ(KXEngine::CreateEngineReport(writer.GetAddressOf()), S_OK);
    writer->PutDouble(u"LeftMargin", 1);
    writer->PutDouble(u"TopMargin", 1);
    writer->PutFont(u"Font", MakeFont(QStringLiteral("DejaVu Sans"), 90000, FW_NORMAL).Get());
    ComPtr<KXEngine::IEngineCollection> sections;
    EXPECT_EQ(writer->GetCollection(u"Sections", sections.GetAddressOf()), S_OK);
    ComPtr<KXEngine::IEngineObject> header;
    EXPECT_EQ(sections->AddOfClass(u"ReportHeader", header.GetAddressOf()), S_OK);
    header->PutText(u"Name", u"ReportHeader1");
    header->PutDouble(u"Height", 7);
    // The order in which the three controls are added gives them the indexes 0, 1 and 2 that Open
    // relies on. Number 12 makes a barcode and 11 a chart, the same numbers CreateControl takes.
    ComPtr<KXEngine::IEngineObject> code39 = KXTest::AddEngineControl(header.Get(), 12, u"Code39Box", 0.5, 0.5, 8, 1.5);
    code39->PutText(u"Text", u"KX-12");
    code39->PutBool(u"CheckSum", VARIANT_TRUE);
    ComPtr<KXEngine::IEngineObject> ean = KXTest::AddEngineControl(header.Get(), 12, u"EanBox", 0.5, 2.5, 8, 1.5);
    ean->PutLong(u"BarcodeType", KXReuse::kCodeEAN13);
    // Twelve digits are given and an EAN-13 has thirteen; the last is a check digit. By the
    // standard rule the sum is 26 + 3 * 34 = 128, so the digit is 2.
    ean->PutText(u"Text", u"690123456789");
    ean->PutBool(u"CheckSum", VARIANT_TRUE);
    KXTest::AddEngineControl(header.Get(), 11, u"SalesChart", 9, 0.3, 8, 5.4);
    EXPECT_TRUE(SaveEngine(writer.Get(), path));
    return LoadEngine(path);
}

// A COLORREF keeps red in its lowest byte, the reverse of QRgb: 0x123456 has red 0x56, green 0x34
// and blue 0x12. The swap lets model colours be compared with image pixels directly.
QRgb Rgb(COLORREF c) { return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

// The module pattern as runs of bars ('B') and spaces ('S') with their widths
// in narrow modules, adjacent modules of one kind joined.
std::string Runs(const std::string& pattern, const double* moduleWidths)
{
    std::vector<std::pair<char, double>> runs;
    for (char c : pattern) {
        char kind = 0;
        double width = 0;
        // Digits 0 to 3 are spaces and 5 to 8 are bars, and both index the same four widths, so
        // '1' and '6' are equally wide. Other characters add nothing and do not end a run.
        if (c >= '0' && c <= '3') {
            kind = 'S';
            width = moduleWidths[c - '0'];
        } else if (c >= '5' && c <= '8') {
            kind = 'B';
            width = moduleWidths[c - '5'];
        } else {
            continue;
        }
        // Neighbours of one kind have no visible edge between them in the image, so they must
        // become one run: bars of 1 and 2 modules in a row give B3.
        if (!runs.empty() && runs.back().first == kind)
            runs.back().second += width;
        else
            runs.emplace_back(kind, width);
    }
    // Widths are rounded only after joining, so fractional modules add up first; a total of 2.5 is
    // written as 3. The space after each run matches what RunsInRow writes.
    std::string text;
    for (const auto& [kind, width] : runs)
        text += kind + std::to_string(int(width + 0.5)) + " ";
    return text;
}

// The runs of one image row from x0 for as long as bars follow, each width
// divided by the narrow module's pixels; the trailing space is left off.
std::string RunsInRow(const QImage& image, int y, int x0, int x1, int narrow)
{
    std::string text;
    int x = x0;
    while (x < x1) {
        // A pixel counts as bar when its grey value is in the darker half, so softened edges fall
        // to one side or the other.
        const bool bar = qGray(image.pixel(x, y)) < 128;
        int end = x;
        while (end < x1 && (qGray(image.pixel(end, y)) < 128) == bar)
            ++end;
        // Only a light run that reaches x1 is dropped; a bar that touches x1 is still reported.
        if (!bar && end >= x1)
            break;
        // Adding half a module rounds to the nearest count: with two-pixel modules, 4 pixels give
        // 2 and 5 pixels give 3.
        text += std::string(bar ? "B" : "S") + std::to_string((end - x + narrow / 2) / narrow) + " ";
        x = end;
    }
    return text;
}

// Adds to the base fixtures the report file and direct pointers to the controls under test. The
// folder, engine, designer, impl, host and window used below are inherited.
class BarcodeChartDesignerTest : public KXTest::TestFolder, public KXTest::DesignerFixture {
protected:
    void SetUp() override
    {
        KXTest::ResetScriptableServices();
        ASSERT_TRUE(folder.isValid());
        path = folder.filePath(QStringLiteral("codes.kxf"));
        // The report comes back from disk, so the tests start with what the file format keeps and
        // not with the objects that built it.
        engine = BuildReportFile(path);
        Open(engine.Get());
    }
    void Open(KXEngine::IEngineReport* report)
    {
        // A fatal assertion returns only from the function it stands in. The wrapper makes Open
        // stop as well, before window is used.
        ASSERT_NO_FATAL_FAILURE(OpenDesigner(report, QSize(1400, 800)));
        header = KXTest::FindDesignerWindow<CDSReportHeader>(window);
        ASSERT_NE(header, nullptr);
        cell = header->GetCell(0);
        ASSERT_EQ(cell->GetControlCount(), 3);
        // The casts double as class checks: a control loaded as the wrong class gives null and
        // fails the assertions below.
        code39 = dynamic_cast<CDSBarcode*>(cell->GetControl(0));
        ean = dynamic_cast<CDSBarcode*>(cell->GetControl(1));
        chart = dynamic_cast<CDSChart*>(cell->GetControl(2));
        ASSERT_NE(code39, nullptr);
        ASSERT_NE(ean, nullptr);
        ASSERT_NE(chart, nullptr);
    }

    // Turns a point of the header into one of the host, the coordinates in which mouse events are
    // sent to Top().
    QPoint InTop(QPoint at) const { return header->mapTo(&host, at); }
    void Press(QPoint at) { QTest::mousePress(Top(), Qt::LeftButton, Qt::NoModifier, InTop(at)); }
    void MoveTo(QPoint at) { QTest::mouseMove(Top(), InTop(at)); }
    void Release(QPoint at) { QTest::mouseRelease(Top(), Qt::LeftButton, Qt::NoModifier, InTop(at)); }
    void Click(QPoint at)
    {
        Press(at);
        Release(at);
    }
    void Drag(QPoint from, QPoint to)
    {
        Press(from);
        // Two stops on the way make the drag arrive as a series of moves. QPoint rounds the
        // division, so a drag by (40, 20) passes (13, 7) and (27, 13).
        MoveTo(from + (to - from) / 3);
        MoveTo(from + (to - from) * 2 / 3);
        MoveTo(to);
        Release(to);
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(Top(), key, m); }
    void Do(LONG action) { ASSERT_EQ(designer->DoAction(action), S_OK); }
    // The result is in header coordinates, as Press, Click and Drag expect.
    static QPoint Centre(const CDSControl* control)
    {
        const RECT r = control->GetSectionRect();
        return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    QRect InWindow(const CDSControl* control) const
    {
        const RECT r = control->GetSectionRect();
        // RECT excludes its right and bottom edges, while a QRect built from two points includes
        // both, hence the minus one: edges 10 and 20 cover pixels 10 to 19, a width of 10.
        return QRect(header->mapTo(window, QPoint(r.left, r.top)),
                     header->mapTo(window, QPoint(r.right - 1, r.bottom - 1)));
    }
    QImage Grab() const
    {
        // Handles pending events first, so that layout changes and repaints caused by earlier
        // calls are done before the picture is taken.
        QApplication::processEvents();
        // In RGB32 a pixel reads back with full alpha, just as qRgb builds it, so colours can be
        // compared for exact equality.
        return window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // The capture text of a control, the form undo and the clipboard keep.
    static std::string Capture(CDSObject* object)
    {
        LONG size = 0;
        BYTE* bytes = nullptr;
        if (!object->Serialize(false, &bytes, &size))
            return {};
        // The length is passed along, so the text does not depend on a terminating zero.
        std::string text(reinterpret_cast<const char*>(bytes), size_t(size));
        // The buffer belongs to the caller and is COM task memory, so it needs CoTaskMemFree and
        // not delete.
        CoTaskMemFree(bytes);
        return text;
    }

    QString path;
    // This and the pointers below are borrowed from the open design and own nothing; each Open
    // sets them anew.
    CDSSection* header = nullptr;
    CDSBandCell* cell = nullptr;
    CDSBarcode* code39 = nullptr;
    CDSBarcode* ean = nullptr;
    CDSChart* chart = nullptr;
};

TEST_F(BarcodeChartDesignerTest, LoadsTheControlClassesWithTheirDefaults)
{
    EXPECT_EQ(code39->GetTypeId(), 0x84u);
    EXPECT_EQ(chart->GetTypeId(), 0x74u);
    EXPECT_EQ(code39->GetTypeNameEnglish(), QStringLiteral("Barcode"));
    EXPECT_EQ(code39->GetTypeNameLocal(), QStringLiteral("条形码"));
    EXPECT_EQ(chart->GetTypeNameEnglish(), QStringLiteral("Chart"));
    EXPECT_EQ(chart->GetTypeNameLocal(), QStringLiteral("图表"));
    EXPECT_EQ(code39->BarcodeType(), KXReuse::kCode39);
    EXPECT_EQ(code39->GetText(), QStringLiteral("KX-12"));
    EXPECT_TRUE(code39->CheckSum());
    EXPECT_EQ(code39->Direction(), KXReuse::kBarcodeLeftToRight);
    EXPECT_EQ(code39->Alignment(), KXReuse::kBarcodeAlignCenter);
    EXPECT_EQ(code39->CaptionPosition(), KXReuse::kCaptionBelow);
    EXPECT_EQ(code39->BarWidth(), 0.0);
    EXPECT_EQ(code39->BarRatio(), 2.0);
    EXPECT_EQ(ean->BarcodeType(), KXReuse::kCodeEAN13);
    // The module width in eighths of a pixel: 0.25 units at about 37.8 pixels a unit.
    ASSERT_NEAR(impl->GetReport()->PixelsPerUnitX(), 37.8, 0.01);
    code39->SetBarWidth(0.25);
    // 0.25 units * 37.8 pixels is 9.45 pixels, times 8 is 75.6, rounded to 76.
    EXPECT_EQ(code39->ModuleWidth(), 76);
    code39->SetBarWidth(0);
    // Zero stands for no fixed module width; the bars are then fitted to the box.
    EXPECT_EQ(code39->ModuleWidth(), 0);
    EXPECT_EQ(chart->ChartType(), KXReuse::kBarChart);
    EXPECT_EQ(chart->CoordLineColor(), OLE_COLOR(0xFFC4C4));
    EXPECT_EQ(chart->GroupCount(), 5);
    EXPECT_EQ(chart->SeriesCount(), 2);
    EXPECT_EQ(chart->BarWidthPercent(), 70);
    EXPECT_TRUE(chart->BarSingleSeriesColor());
    EXPECT_EQ(chart->LineWeight(), 2);
    EXPECT_EQ(chart->PointWeight(), 4);
    EXPECT_EQ(chart->XAxisTextFormat(), QStringLiteral("0.##"));
    // The engine gave no design data: none is kept, so the view generates it.
    EXPECT_FALSE(chart->HasSampleValues());
    EXPECT_FALSE(chart->HasGroupLabels());
    EXPECT_FALSE(chart->HasSeriesLabels());
    // The explorer lists them by name with the controls' image.
    for (CDSControl* control : std::vector<CDSControl*>{code39, ean, chart}) {
        QTreeWidgetItem* item = impl->GetExplorer()->FindItem(control);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(0), control->GetName());
        EXPECT_EQ(control->GetTreeImageIndex(), 2);
    }
    // A new control of each type in the cell is of its own class.
    EXPECT_NE(dynamic_cast<CDSChart*>(cell->CreateControl(11, true)), nullptr);
    EXPECT_NE(dynamic_cast<CDSBarcode*>(cell->CreateControl(12, true)), nullptr);
    // Type 40 gives a barcode as well, so two type numbers share one class.
    EXPECT_NE(dynamic_cast<CDSBarcode*>(cell->CreateControl(40, true)), nullptr);
}

// The bars of the image, read along one row, are the encoder's own pattern.
TEST_F(BarcodeChartDesignerTest, BarPatternsReadBackFromTheImage)
{
    constexpr int kNarrow = 2; // pixels per narrow module
    // The inverse of the conversion to pixels: 2 / 37.8 is about 0.053 units, which must come back
    // as exactly 16 eighths. A whole number of pixels per module keeps the bar edges on pixel
    // borders.
    const double barWidth = kNarrow / impl->GetReport()->PixelsPerUnitX();
    for (CDSBarcode* barcode : {code39, ean}) {
        barcode->SetBarWidth(barWidth);
        ASSERT_EQ(barcode->ModuleWidth(), kNarrow * 8);
        // A second encoder gets the control's symbology, check sum setting and text, so the
        // expected bars are computed apart from the painting.
        KXReuse::CBarcodeBaseImpl encoder;
        encoder.m_symbology = barcode->BarcodeType();
        encoder.m_checkSum = barcode->CheckSum() ? 1 : 0;
        encoder.m_text = barcode->GetText().toStdString();
        encoder.ClampRatio();
        // Runs reads the widths through a pointer once Encode has returned, so it sees them as
        // Encode left them, whatever the order in which the arguments are evaluated.
        const std::string expected = Runs(encoder.Encode(), encoder.m_moduleWidths);
        ASSERT_FALSE(expected.empty());

        const QImage image = Grab();
        const QRect box = InWindow(barcode);
        // The pixel reads below do no range check of their own, so the whole box must lie inside
        // the image.
        ASSERT_TRUE(image.rect().contains(box));
        // Three pixels below the top edge the row crosses the bars and stays clear of the caption
        // at the bottom.
        const std::string read = RunsInRow(image, box.top() + 3, box.left(), box.right(), kNarrow);
        EXPECT_EQ(read, expected) << barcode->GetName().toStdString();
        // The caption is drawn below the bars, inside the box.
        int captionInk = 0;
        for (int x = box.left(); x < box.right(); ++x)
            captionInk += qGray(image.pixel(x, box.bottom() - 6)) < 128;
        EXPECT_GT(captionInk, 5);
    }
    // The Code 39 pattern carries its check character: without it the bars differ.
    KXReuse::CBarcodeBaseImpl plain;
    // Only the text is set; symbology and check sum keep the values the encoder is constructed
    // with.
    plain.m_text = "KX-12";
    plain.ClampRatio();
    // The loop left code39 at two pixels per module, so dividing by kNarrow still gives module
    // counts.
    const QImage image = Grab();
    const QRect box = InWindow(code39);
    EXPECT_NE(RunsInRow(image, box.top() + 3, box.left(), box.right(), kNarrow),
              Runs(plain.Encode(), plain.m_moduleWidths));
}

TEST_F(BarcodeChartDesignerTest, FittedBarsFillTheBoxWidth)
{
    // BarWidth 0 fits the pattern into the box: the ink spans nearly all of it.
    const QImage image = Grab();
    const QRect box = InWindow(ean);
    // -1 means no ink yet, which lets the assertion below tell an empty row from ink in the first
    // column.
    int first = -1, last = -1;
    for (int x = box.left(); x <= box.right(); ++x)
        if (qGray(image.pixel(x, box.top() + 3)) < 128) {
            if (first < 0)
                first = x;
            last = x;
        }
    ASSERT_GE(first, 0);
    EXPECT_LE(first - box.left(), 2);
    // Ink must span nine tenths of the box: at 300 pixels wide, the first and last dark columns
    // lie at least 270 apart.
    EXPECT_GE(last - first, box.width() * 9 / 10);
}

// The round areas of series colours and their outlines in a box: one per pie.
std::vector<QRect> Pies(const QImage& image, const QRect& box, const std::vector<QRgb>& colours)
{
    auto inPie = [&](int x, int y) {
        const QRgb pixel = image.pixel(x, y);
        // Black belongs to the area because the outlines join the slices; without it a pie could
        // fall apart into one area per colour.
        return pixel == qRgb(0, 0, 0) || std::find(colours.begin(), colours.end(), pixel) != colours.end();
    };
    // One flag per pixel, row by row from the box's corner: in a box 10 wide, the pixel 3 right
    // and 2 down has index 23.
    std::vector<bool> seen(size_t(box.width() * box.height()), false);
    std::vector<QRect> pies;
    for (int y0 = box.top(); y0 <= box.bottom(); ++y0)
        for (int x0 = box.left(); x0 <= box.right(); ++x0) {
            if (seen[size_t((y0 - box.top()) * box.width() + x0 - box.left())] || !inPie(x0, y0))
                continue;
            QRect area;
            int size = 0;
            // An explicit stack takes the place of recursion, whose depth could grow with the
            // number of pixels in a disc.
            std::vector<QPoint> todo{QPoint(x0, y0)};
            seen[size_t((y0 - box.top()) * box.width() + x0 - box.left())] = true;
            while (!todo.empty()) {
                const QPoint p = todo.back();
                todo.pop_back();
                ++size;
                // Uniting with an empty rectangle gives the other one, so the first pixel needs no
                // special case.
                area |= QRect(p, QSize(1, 1));
                for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                    const QPoint n = p + step;
                    // This test must come before the index is computed, as a point beyond the
                    // right edge would otherwise map to the start of the next row.
                    if (!box.contains(n))
                        continue;
                    const size_t at = size_t((n.y() - box.top()) * box.width() + n.x() - box.left());
                    if (!seen[at] && inPie(n.x(), n.y())) {
                        // Marked when pushed and not when popped, so a pixel with several
                        // neighbours in the area is queued and counted once.
                        seen[at] = true;
                        todo.push_back(n);
                    }
                }
            }
            // Label glyphs are small; a pie is a solid disc.
            if (size > 300)
                pies.push_back(area);
        }
    return pies;
}

// One image per chart kind: the series colours lie in the plot area bounded
// by the axes, or fill one round pie per group.
TEST_F(BarcodeChartDesignerTest, EveryChartKindPaintsItsPlotInSeriesColours)
{
    // Legend entries in the series colours would lie outside the plot and spoil the measured
    // extent.
    chart->SetLegendVisible(false);
    std::vector<QRgb> colours;
    for (int i = 0; i < chart->SeriesCount(); ++i)
        colours.push_back(Rgb(chart->GetSeriesColor(i)));
    // Counts through the enum values, so it relies on the chart kinds being consecutive from
    // kBarChart to kBubble.
    for (int32_t kind = KXReuse::kBarChart; kind <= KXReuse::kBubble; ++kind) {
        SCOPED_TRACE(kind);
        chart->SetChartType(kind);
        const QImage image = Grab();
        const QRect box = InWindow(chart);
        ASSERT_TRUE(image.rect().contains(box));
        QRect all;
        for (QRgb colour : colours) {
            int count = 0;
            for (int y = box.top(); y <= box.bottom(); ++y)
                for (int x = box.left(); x <= box.right(); ++x)
                    if (image.pixel(x, y) == colour) {
                        ++count;
                        all |= QRect(x, y, 1, 1);
                    }
            // Asked of each series separately, so one that is not painted cannot hide behind the
            // others.
            EXPECT_GT(count, 10) << std::hex << colour;
        }
        // The black pixels of each column and row: the axes have the most.
        std::vector<int> columns(size_t(box.width()), 0), rows(size_t(box.height()), 0);
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                if (image.pixel(x, y) == qRgb(0, 0, 0)) {
                    ++columns[size_t(x - box.left())];
                    ++rows[size_t(y - box.top())];
                }
        const int tallest = *std::max_element(columns.begin(), columns.end());
        const int widest = *std::max_element(rows.begin(), rows.end());
        if (kind == KXReuse::kPieChart) {
            // A pie chart has no axes, so no column or row may hold a long stretch of black, only
            // outlines and text.
            EXPECT_LT(tallest, box.height() / 3);
            EXPECT_LT(widest, box.width() / 3);
            const std::vector<QRect> pies = Pies(image, box, colours);
            ASSERT_EQ(int(pies.size()), chart->GroupCount());
            for (const QRect& pie : pies) {
                EXPECT_NEAR(pie.width(), pie.height(), 3);
                // A disc 20 pixels across has about 314 pixels, which fits the 300-pixel floor in
                // Pies.
                EXPECT_GT(pie.height(), 20);
            }
            continue;
        }
        // The value axis is the leftmost of the tallest columns, the category
        // axis the lowest of the widest rows (bars may cover parts of it).
        int axisX = -1, axisY = -1;
        // Nine tenths of the maximum is enough, because an axis may be partly covered: with a
        // tallest column of 200, the first with 180 black pixels is taken.
        for (int i = 0; i < box.width() && axisX < 0; ++i)
            if (columns[size_t(i)] * 10 >= tallest * 9)
                axisX = box.left() + i;
        // Searches upwards from the bottom so that the lowest candidate wins over grid or frame
        // lines higher up.
        for (int i = box.height() - 1; i >= 0 && axisY < 0; --i)
            if (rows[size_t(i)] * 10 >= widest * 9)
                axisY = box.top() + i;
        EXPECT_GT(tallest, box.height() / 2);
        EXPECT_GT(widest, box.width() / 4);
        // The plot runs from the value axis to the box's right edge and from its top down to the
        // category axis.
        const QRect plot(QPoint(axisX, box.top()), QPoint(box.right(), axisY));
        // Markers and bubbles may reach over the axes by their own size.
        const int reach = kind == KXReuse::kBubble ? box.height() / 4 : chart->PointWeight();
        EXPECT_TRUE(plot.adjusted(-reach, -reach, reach, reach).contains(all))
            << "plot " << plot.x() << "," << plot.y() << " " << plot.width() << "x" << plot.height() << " colours "
            << all.x() << "," << all.y() << " " << all.width() << "x" << all.height();
        // Lying inside the plot is not enough, since a small blot would pass too; the colours must
        // also spread over half its width and a quarter of its height.
        EXPECT_GT(all.width(), plot.width() / 2);
        EXPECT_GT(all.height(), plot.height() / 4);
    }
}

TEST_F(BarcodeChartDesignerTest, DesignDataLoadsAndPaints)
{
    // Values and labels of the engine are the chart's data; all-zero values are none.
    ComPtr<KXEngine::IEngineCollection> sections, controls;
    engine->GetCollection(u"Sections", sections.GetAddressOf());
    // Engine collections count from 1, so item 3 is the chart, which the cell holds at index 2.
    CComVariant first(LONG(1)), third(LONG(3));
    ComPtr<KXEngine::IEngineObject> section, item;
    sections->Item(&first, section.GetAddressOf());
    section->GetCollection(u"Controls", controls.GetAddressOf());
    controls->Item(&third, item.GetAddressOf());
    item->PutLong(u"GroupCount", 2);
    item->PutLong(u"SeriesCount", 1);
    AddItem(item.Get(), u"GroupLabels")->PutText(u"Text", u"East");
    // An empty text is still an entry of its own; the label count at the end depends on that.
    AddItem(item.Get(), u"GroupLabels")->PutText(u"Text", u"");
    AddItem(item.Get(), u"Values")->PutDouble(u"Value", 0);
    AddItem(item.Get(), u"Values")->PutDouble(u"Value", 0);
    ASSERT_EQ(designer->Reload(), S_OK);
    // Runs after Reload so that the control pointers refer to the design as just read.
    Open(engine.Get());
    EXPECT_TRUE(chart->HasGroupLabels());
    EXPECT_EQ(chart->GetGroupLabel(0), QStringLiteral("East"));
    EXPECT_EQ(chart->GetGroupLabel(1), QString());
    EXPECT_FALSE(chart->HasSeriesLabels());
    EXPECT_FALSE(chart->HasSampleValues());
    // Sample values are drawn in the bars: one series, a colour per group.
    QImage image = Grab();
    QRect box = InWindow(chart);
    auto count = [&](QRgb colour) {
        int n = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                n += image.pixel(x, y) == colour;
        return n;
    };
    // One series is painted with a colour per group, so the second group takes series colour 1
    // although SeriesCount is 1. Finding it shows that generated sample values are drawn.
    EXPECT_GT(count(Rgb(chart->GetSeriesColor(1))), 50);

    // Saving writes no values for an empty value map, and the labels.
    ComPtr<KXEngine::IEngineObject> saved(chart->CreateEngineObject());
    chart->SaveToEngine(saved.Get(), true);
    ComPtr<KXEngine::IEngineCollection> values, labels;
    saved->GetCollection(u"Values", values.GetAddressOf());
    saved->GetCollection(u"GroupLabels", labels.GetAddressOf());
    // -1 is no possible count, so a get_Count that writes nothing cannot pass for an empty
    // collection.
    LONG valueCount = -1, labelCount = -1;
    values->get_Count(&valueCount);
    labels->get_Count(&labelCount);
    EXPECT_EQ(valueCount, 0);
    // Both labels are written, the empty one too: leaving it out would lose its place among the
    // groups.
    EXPECT_EQ(labelCount, 2);
}

TEST_F(BarcodeChartDesignerTest, ReportRoundTripsIdenticallyThroughTheEngineFile)
{
    // Every property away from its default, fonts of their own and design data.
    code39->SetBarcodeType(KXReuse::kCode128B);
    code39->SetDirection(KXReuse::kBarcodeTopToBottom);
    code39->SetAlignment(KXReuse::kBarcodeAlignFar);
    code39->SetCaptionPosition(KXReuse::kCaptionAbove);
    code39->SetBarWidth(0.05);
    code39->SetBarRatio(2.5);
    code39->SetText(QStringLiteral("Round trip"));
    code39->SetFont(MakeFont(QStringLiteral("DejaVu Serif"), 120000, FW_BOLD).Get());
    chart->SetChartType(KXReuse::kLineChart);
    chart->SetTitle(QStringLiteral("Sales"));
    chart->SetTitleFont(MakeFont(QStringLiteral("DejaVu Sans Mono"), 140000, FW_BOLD).Get());
    chart->SetMarginGap(3);
    chart->SetCoordLineVisible(true);
    chart->SetCoordLineColor(0x123456);
    chart->SetXAxisLabel(QStringLiteral("Month"));
    chart->SetXAxisTextAngle(45);
    chart->SetXAxisMaximum(12.5);
    chart->SetYAxisLabel(QStringLiteral("Amount"));
    chart->SetYAxisMinimum(-3);
    chart->SetYAxisTextFormat(QStringLiteral("0.0"));
    chart->SetLegendValueVisible(true);
    chart->SetGroupCount(3);
    chart->SetSeriesCount(2);
    chart->SetValueVisible(true);
    chart->SetSeriesCursor(3);
    chart->SetLegendCursor(4);
    chart->SetBarWidthPercent(55);
    chart->SetLineWeight(3);
    chart->SetPointWeight(6);
    chart->SetBubbleScalePerCm(1.5);
    for (int g = 0; g < 3; ++g)
        chart->SetGroupLabel(g, QStringLiteral("Q%1").arg(g + 1));
    chart->SetSeriesLabel(0, QStringLiteral("North"));
    chart->SetSeriesLabel(1, QStringLiteral("South"));
    // Gives each cell its own value, so swapped indexes would show: series 1, group 2 holds 10 + 2
    // + 0.5 = 12.5, which is read back below.
    for (int s = 0; s < 2; ++s)
        for (int g = 0; g < 3; ++g)
            chart->SetSampleValue(s, g, 10 * s + g + 0.5);
    // Taken before posting, so the comparison covers the whole way from model to engine to file
    // and back.
    const std::vector<std::string> before = {Capture(code39), Capture(ean), Capture(chart)};

    // The edits went to the model directly, past the records that mark the design dirty.
    impl->SetDirty(true);
    // Post carries the design into the engine report; SaveEngine then writes that report, so this
    // order matters.
    ASSERT_EQ(designer->Post(), S_OK);
    const QString second = folder.filePath(QStringLiteral("second.kxf"));
    ASSERT_TRUE(SaveEngine(engine.Get(), second));
    designer.As<IKXControl>()->Deactivate();
    ComPtr<KXEngine::IEngineReport> reloaded = LoadEngine(second);
    Open(reloaded.Get());
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ((std::vector<std::string>{Capture(code39), Capture(ean), Capture(chart)}), before);
    EXPECT_EQ(code39->GetText(), QStringLiteral("Round trip"));
    EXPECT_EQ(code39->BarcodeType(), KXReuse::kCode128B);
    ASSERT_NE(code39->OwnFont(), nullptr);
    EXPECT_EQ(chart->GetSampleValue(1, 2), 12.5);
    EXPECT_EQ(chart->GetGroupLabel(2), QStringLiteral("Q3"));
    EXPECT_EQ(chart->GetSeriesLabel(1), QStringLiteral("South"));
    EXPECT_EQ(chart->YAxisMinimum(), -3.0);
    ASSERT_NE(chart->OwnTitleFont(), nullptr);
    // Saved again, the file is the same byte for byte.
    impl->SetDirty(true);
    ASSERT_EQ(designer->Post(), S_OK);
    const QString third = folder.filePath(QStringLiteral("third.kxf"));
    ASSERT_TRUE(SaveEngine(reloaded.Get(), third));
    QFile a(second), b(third);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    // Equal bytes show that loading and posting add, drop and reorder nothing, which comparing
    // single properties could miss.
    EXPECT_EQ(a.readAll(), b.readAll());
}

TEST_F(BarcodeChartDesignerTest, FontsEqualToTheContainersAreNotWritten)
{
    // Own fonts equal to the cell's font: nothing goes into the engine.
    IFont* container = code39->GetContainerFont();
    ASSERT_NE(container, nullptr);
    ComPtr<IFont> same;
    // A clone is a different object with the same content, so this passes only if fonts are
    // compared by value and not by pointer.
    ASSERT_EQ(container->Clone(same.GetAddressOf()), S_OK);
    code39->SetFont(same.Get());
    chart->SetFont(same.Get());
    chart->SetTitleFont(same.Get());
    ComPtr<IFont> other = MakeFont(QStringLiteral("DejaVu Serif"), 200000, FW_NORMAL);
    // The contrast case: a font that differs from the container's must be written, which shows
    // that saving does not simply skip fonts.
    ean->SetFont(other.Get());
    for (CDSControl* control : std::vector<CDSControl*>{code39, chart, ean}) {
        SCOPED_TRACE(control->GetName().toStdString());
        ComPtr<KXEngine::IEngineObject> saved(control->CreateEngineObject());
        control->SaveToEngine(saved.Get(), false);
        // The engine gives no font where none was written.
        ComPtr<IFont> font, title;
        saved->GetFont(u"Font", font.GetAddressOf());
        if (control == ean) {
            ASSERT_NE(font, nullptr);
            EXPECT_EQ(font->IsEqual(other.Get()), S_OK);
        } else {
            EXPECT_EQ(font, nullptr);
        }
        if (control == chart) {
            // The title font follows the same rule as the control's font but is stored under a
            // name of its own.
            saved->GetFont(u"TitleFont", title.GetAddressOf());
            EXPECT_EQ(title, nullptr);
        }
    }
    // A title font of its own is written.
    chart->SetTitleFont(other.Get());
    ComPtr<KXEngine::IEngineObject> saved(chart->CreateEngineObject());
    chart->SaveToEngine(saved.Get(), false);
    ComPtr<IFont> title;
    saved->GetFont(u"TitleFont", title.GetAddressOf());
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->IsEqual(other.Get()), S_OK);
}

// Moving, resizing, undo and redo, copy and paste with the mouse and keys,
// as for every other control.
TEST_F(BarcodeChartDesignerTest, MoveResizeUndoAndCopyPasteWithRealInput)
{
    for (CDSControl* control : std::vector<CDSControl*>{code39, chart}) {
        SCOPED_TRACE(control->GetName().toStdString());
        // Taken before any input, as the reference for the state after both undos.
        const std::string original = Capture(control);
        Click(Centre(control));
        CSelectionSet* selection = impl->GetController()->GetSelectionSet();
        ASSERT_TRUE(selection->Contains(control));

        const RECT before = control->GetBoundsRect();
        Drag(Centre(control), Centre(control) + QPoint(40, 20));
        const RECT moved = control->GetBoundsRect();
        // The drag distance is added first and the sum is then snapped to the grid, so the edge
        // may move by slightly more or less than 40 pixels.
        EXPECT_EQ(moved.left, impl->GetReport()->SnapX(before.left + 40));
        EXPECT_EQ(moved.right - moved.left, before.right - before.left);

        // The bottom-right handle grows the box.
        const RECT handle = control->HandleRect(7);
        // Handle rectangles are relative to the cell, so the cell's offset is added to get the
        // header coordinates that Drag takes.
        const QPoint grip((handle.left + handle.right) / 2 + cell->GetRect().left,
                          (handle.top + handle.bottom) / 2 + cell->GetRect().top);
        // The corner is dragged inwards by 30 and 10 pixels, so the width must shrink while the
        // left edge stays.
        Drag(grip, grip + QPoint(-30, -10));
        const RECT resized = control->GetBoundsRect();
        EXPECT_EQ(resized.left, moved.left);
        EXPECT_LT(resized.right - resized.left, moved.right - moved.left);

        // Undo runs backwards: this step takes back the resize and the next one the move, so each
        // drag must have left exactly one record.
        Do(kxdaEditUndo);
        EXPECT_EQ(control->GetBoundsRect().right, moved.right);
        Do(kxdaEditUndo);
        EXPECT_EQ(control->GetBoundsRect().left, before.left);
        EXPECT_EQ(Capture(control), original);
        // One redo brings back the move alone; the resize stays undone for the copy and paste that
        // follow.
        Do(kxdaEditRedo);
        EXPECT_EQ(control->GetBoundsRect().left, moved.left);

        // Copy and paste through the clipboard makes a control of the same class and data.
        const int count = cell->GetControlCount();
        Click(Centre(control));
        Key(Qt::Key_C, Qt::ControlModifier);
        Key(Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(cell->GetControlCount(), count + 1);
        // A pasted control goes to the end of the cell, so its index is the old count.
        CDSControl* pasted = cell->GetControl(count);
        EXPECT_EQ(pasted->GetTypeId(), control->GetTypeId());
        EXPECT_NE(pasted->GetName(), control->GetName());
        // Null for a pasted chart, which skips the text check; the only barcode in this loop is
        // code39.
        if (auto* barcode = dynamic_cast<CDSBarcode*>(pasted)) {
            EXPECT_EQ(barcode->GetText(), code39->GetText());
        }
        EXPECT_EQ(selection->GetAt(0), pasted);
        QTreeWidgetItem* item = impl->GetExplorer()->FindItem(pasted);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(0), pasted->GetName());
        // Takes the paste back, so the next control in the loop starts with the same cell
        // contents.
        Do(kxdaEditUndo);
        EXPECT_EQ(cell->GetControlCount(), count);
    }
}

TEST_F(BarcodeChartDesignerTest, DeleteAndUndoRecreatesTheControlWithItsData)
{
    // The values run from 1 to 10, none of them zero, since data that is all zero counts as no
    // data.
    for (int s = 0; s < 2; ++s)
        for (int g = 0; g < 5; ++g)
            chart->SetSampleValue(s, g, s * 5 + g + 1);
    chart->SetGroupLabel(0, QStringLiteral("Alpha"));
    // Both texts are kept before deleting, because the checks at the end need them once the
    // original controls are gone.
    const std::string chartText = Capture(chart);
    const std::string codeText = Capture(ean);
    Click(Centre(chart));
    Key(Qt::Key_Delete);
    ASSERT_EQ(cell->GetControlCount(), 2);
    Click(Centre(ean));
    Key(Qt::Key_Delete);
    ASSERT_EQ(cell->GetControlCount(), 1);
    // The first undo restores the barcode, deleted last, and the second the chart.
    Do(kxdaEditUndo);
    Do(kxdaEditUndo);
    ASSERT_EQ(cell->GetControlCount(), 3);
    // The controls are looked up again, as the restored ones need not be the objects chart and ean
    // pointed to. They must be back at their old indexes 2 and 1.
    auto* restoredChart = dynamic_cast<CDSChart*>(cell->GetControl(2));
    auto* restoredCode = dynamic_cast<CDSBarcode*>(cell->GetControl(1));
    ASSERT_NE(restoredChart, nullptr);
    ASSERT_NE(restoredCode, nullptr);
    EXPECT_EQ(Capture(restoredChart), chartText);
    EXPECT_EQ(Capture(restoredCode), codeText);
    // The last value set: 1 * 5 + 4 + 1 = 10.
    EXPECT_EQ(restoredChart->GetSampleValue(1, 4), 10.0);
}

} // namespace
