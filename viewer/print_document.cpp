/*
 * Turns a report into pages and paints them on request. Build loads the records, reads the model
 * against them and hands over to Layout, which first builds a nested document for sub-report boxes
 * and then has the bands placed into the page set. The painter and the text resolver are made
 * once, over the same model, records and pages that a build fills in. Painting reads that shared
 * state without changing it, so a build has to come first.
 */
#include "viewer/print_document.h"

#include "kx/engine/engine.h"
#include "toolkit/module_state.h"
#include "viewer/record_loader.h"

#include <QImage>

#include <functional>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>

namespace KXEngine {

// The painter keeps references to the members given here, so a build fills them in place and the
// painter sees the result. It also takes *m_texts, so m_texts has to stay declared before
// m_painter.
CPrintDocument::CPrintDocument()
    : m_texts(std::make_unique<CTextResolver>(m_model, m_records)),
      m_painter(std::make_unique<CPagePainter>(m_model, m_records, m_pages, *m_texts))
{
}

CPrintDocument::~CPrintDocument() = default;

namespace {

// Sub-reports inside sub-reports are printed this deep at most, so that a
// report holding itself ends.
constexpr int kMaxNesting = 3;

// Passes each control by reference, so visit can change the model itself; Layout hangs the nested
// documents on the controls this way.
void ForEachControl(ReportModel& model, const std::function<void(ControlModel&)>& visit)
{
    const auto cell = [&](CellModel& c) {
        for (ControlModel& control : c.controls)
            visit(control);
    };
    for (BandModel& band : model.reportHeaders)
        cell(band.cell);
    for (BandModel& band : model.reportFooters)
        cell(band.cell);
    if (model.pageHeader)
        cell(model.pageHeader->cell);
    if (model.pageFooter)
        cell(model.pageFooter->cell);
    for (GroupModel& group : model.grid.groups) {
        cell(group.header.cell);
        cell(group.footer.cell);
    }
    for (ColumnModel& column : model.grid.columns)
        cell(column.content);
}

} // namespace

void CPrintDocument::Build(IEngineReport* report)
{
    // Measuring and rich text need the drawing state of the toolkit.
    KXReuse::CModuleState::Instance().Load();
    // The records come first because the reader takes them as input for the model.
    m_records = CRecordLoader::Load(report);
    CReportReader::Read(report, m_records, &m_model);
    Layout(0);
}

void CPrintDocument::BuildNested(IEngineReport* report, int width, const QString& inherited, int depth)
{
    m_records = CRecordLoader::Load(report, inherited);
    CReportReader::Read(report, m_records, &m_model);
    // A connection string of the sub-report's own wins; a blank one is replaced before Layout,
    // which passes it on to deeper sub-reports.
    if (m_model.connectionString.trimmed().isEmpty())
        m_model.connectionString = inherited;
    m_model.pageWidth = width;
    // 1 << 22 is 4194304 page pixels, tall enough to keep the bands on one page; ContentHeight
    // then tells how much of it was used.
    m_model.pageHeight = 1 << 22;
    m_model.leftMargin = m_model.topMargin = m_model.rightMargin = m_model.bottomMargin = 0;
    m_model.pageHeader.reset();
    m_model.pageFooter.reset();
    Layout(depth);
}

void CPrintDocument::Layout(int depth)
{
    // Each sub-report box gets its report laid out at the box's width.
    ForEachControl(m_model, [&](ControlModel& control) {
        // Build starts at depth 0, so a report holding itself gets copies at depths 1, 2 and 3,
        // and the copy at 3 stops here with its boxes left without a nested document.
        if (control.type != 9 || !control.subReport || depth >= kMaxNesting)
            return;
        auto nested = std::make_shared<CPrintDocument>();
        nested->BuildNested(control.subReport.Get(), int(control.bounds.right - control.bounds.left),
                            ResolveConnectionString(m_model.connectionString, m_model.fileName), depth + 1);
        control.nested = std::move(nested);
    });
    // The resolver has no page set while the builder is still filling m_pages, and gets it back
    // once the pages are complete. The time is taken once per layout.
    m_texts->SetPageSet(nullptr);
    m_texts->SetNow(QDateTime::currentDateTime());
    CPageBuilder::Build(m_model, m_records, *m_texts, &m_pages);
    m_texts->SetPageSet(&m_pages);
}

int CPrintDocument::ContentHeight() const
{
    // This is the lowest edge, not a sum: a band at 300 with height 40 and a grid part ending at
    // 342 give 342. No bands and no grid give 0.
    int height = 0;
    for (const PageModel& page : m_pages.pages) {
        for (const PlacedBand& band : page.bands)
            height = std::max(height, band.y + band.height);
        for (const GridPart& part : page.gridParts)
            height = std::max(height, part.bottom);
    }
    return height;
}

void CPrintDocument::PaintOn(KXPlatform::HDC dc, int page, std::vector<DrawnText>* drawn) const
{
    m_painter->Paint(dc, page, drawn);
}

void CPrintDocument::PaintPage(QPainter* painter, int page, double scale, std::vector<DrawnText>* drawn,
                               bool printing) const
{
    painter->save();
    painter->scale(scale, scale);
    // Translating after scaling keeps the offsets in page pixels: an offset of 10 at scale 3 moves
    // the page by 30 device pixels.
    if (printing)
        painter->translate(m_model.printOffsetX, m_model.printOffsetY);
    {
        KXPlatform::CPainterDC dc(*painter);
        m_painter->Paint(dc, page, drawn, printing);
    }
    painter->restore();
}

void CPrintDocument::RenderPage(int page, QImage* image, std::vector<DrawnText>* drawn) const
{
    if (!image || image->isNull() || m_model.pageWidth <= 0)
        return;
    QPainter painter(image);
    // The width alone sets the scale: an image 1600 wide for a page 800 wide gives 2.0, whatever
    // its height.
    PaintPage(&painter, page, double(image->width()) / double(m_model.pageWidth), drawn);
}

void CPrintDocument::SetupPage(QPagedPaintDevice* device) const
{
    // The paper size is given upright, shorter side first, and the orientation turns it: a page of
    // 1100 by 800 passes 800 as width and 1100 as height, with Landscape.
    const bool landscape = m_model.pageWidth > m_model.pageHeight;
    const double w = double(landscape ? m_model.pageHeight : m_model.pageWidth) * 72.0 / kPageDpi;
    const double h = double(landscape ? m_model.pageWidth : m_model.pageHeight) * 72.0 / kPageDpi;
    const QPageSize size(QSizeF(w, h), QPageSize::Point, QString(), QPageSize::ExactMatch);
    device->setPageLayout(QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0)));
}

bool CPrintDocument::PrintTo(QPagedPaintDevice* device, int first, int last) const
{
    if (!device || PageCount() == 0)
        return false;
    first = std::max(0, first);
    last = std::min(PageCount() - 1, last);
    QPainter painter;
    if (!painter.begin(device))
        return false;
    // Measured after begin, in device pixels, so the device's page has to be set with SetupPage
    // before this call. A viewport 2400 wide for a page 800 wide gives scale 3.
    const QRect target = painter.viewport();
    const double scale = double(target.width()) / double(std::max(1, m_model.pageWidth));
    for (int page = first; page <= last; ++page) {
        // begin has already opened the first sheet; a newPage before it would leave a blank one.
        if (page > first)
            device->newPage();
        PaintPage(&painter, page, scale, nullptr, true);
    }
    return painter.end();
}

} // namespace KXEngine
