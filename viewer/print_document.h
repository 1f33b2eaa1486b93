#pragma once
// One report made ready for printing: its records read, its bands laid out
// into pages, and the pages painted on demand, into images or on a printer.
#include "kx/engine/engine_interfaces.h"
#include "viewer/page_painter.h"
#include "viewer/page_set.h"
#include "viewer/record_table.h"
#include "viewer/report_model.h"
#include "viewer/text_resolver.h"

#include <QString>

#include <memory>
#include <vector>

class QImage;
class QPagedPaintDevice;
class QPainter;

namespace KXEngine {

class CPrintDocument {
public:
    CPrintDocument();
    ~CPrintDocument();
    CPrintDocument(const CPrintDocument&) = delete;
    CPrintDocument& operator=(const CPrintDocument&) = delete;

    // Reads the report and its records and lays them out.
    void Build(IEngineReport* report);
    // A sub-report: laid out on one page of the box's width and of the
    // height its bands take, with no page header or footer; a recordset
    // without a connection string uses the parent's. depth counts the
    // sub-reports around it.
    void BuildNested(IEngineReport* report, int width, const QString& inherited, int depth);
    // The height a nested layout takes.
    int ContentHeight() const;
    // Paints page (0-based) on a context in page pixels.
    void PaintOn(KXPlatform::HDC dc, int page, std::vector<DrawnText>* drawn) const;

    const ReportModel& Model() const { return m_model; }
    const CRecordTable& Records() const { return m_records; }
    const CPageSet& Pages() const { return m_pages; }
    const CTextResolver& Texts() const { return *m_texts; }
    int PageCount() const { return m_pages.PageCount(); }

    // Paints page (0-based) at scale device pixels per page pixel; the texts
    // drawn go to *drawn when given. Printing moves the page by the print
    // offsets and leaves out what only the preview shows.
    void PaintPage(QPainter* painter, int page, double scale, std::vector<DrawnText>* drawn = nullptr,
                   bool printing = false) const;
    // The page drawn into the image, scaled to its size.
    void RenderPage(int page, QImage* image, std::vector<DrawnText>* drawn = nullptr) const;
    // Pages first to last (0-based) on a paged device (a printer, a PDF
    // writer) whose page size and orientation are set from the report.
    bool PrintTo(QPagedPaintDevice* device, int first, int last) const;
    // Sets the device's page to the report's paper and orientation, no margins.
    void SetupPage(QPagedPaintDevice* device) const;

private:
    void Layout(int depth);

    ReportModel m_model;
    CRecordTable m_records;
    CPageSet m_pages;
    std::unique_ptr<CTextResolver> m_texts;
    std::unique_ptr<CPagePainter> m_painter;
};

} // namespace KXEngine
