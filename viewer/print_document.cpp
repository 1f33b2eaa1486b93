#include "viewer/print_document.h"

#include "toolkit/module_state.h"
#include "viewer/record_loader.h"

#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>

namespace KXEngine {

CPrintDocument::CPrintDocument()
    : m_texts(std::make_unique<CTextResolver>(m_model, m_records)),
      m_painter(std::make_unique<CPagePainter>(m_model, m_records, m_pages, *m_texts))
{
}

CPrintDocument::~CPrintDocument() = default;

void CPrintDocument::Build(IEngineReport* report)
{
    // Measuring and rich text need the drawing state of the toolkit.
    KXReuse::CModuleState::Instance().Load();
    m_records = CRecordLoader::Load(report);
    CReportReader::Read(report, m_records, &m_model);
    m_texts->SetPageSet(nullptr);
    m_texts->SetNow(QDateTime::currentDateTime());
    CPageBuilder::Build(m_model, m_records, *m_texts, &m_pages);
    m_texts->SetPageSet(&m_pages);
}

void CPrintDocument::PaintPage(QPainter* painter, int page, double scale, std::vector<DrawnText>* drawn) const
{
    painter->save();
    painter->scale(scale, scale);
    {
        KXPlatform::CPainterDC dc(*painter);
        m_painter->Paint(dc, page, drawn);
    }
    painter->restore();
}

void CPrintDocument::RenderPage(int page, QImage* image, std::vector<DrawnText>* drawn) const
{
    if (!image || image->isNull() || m_model.pageWidth <= 0)
        return;
    QPainter painter(image);
    PaintPage(&painter, page, double(image->width()) / double(m_model.pageWidth), drawn);
}

void CPrintDocument::SetupPage(QPagedPaintDevice* device) const
{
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
    const QRect target = painter.viewport();
    const double scale = double(target.width()) / double(std::max(1, m_model.pageWidth));
    for (int page = first; page <= last; ++page) {
        if (page > first)
            device->newPage();
        PaintPage(&painter, page, scale);
    }
    return painter.end();
}

} // namespace KXEngine
