#pragma once
// Paints a laid-out page on a device context in page pixels: every band's
// cells and controls as on a printed page, the grid's lines and borders.
#include "platform/gdi/gdi.h"
#include "viewer/page_set.h"
#include "viewer/record_table.h"
#include "viewer/report_model.h"
#include "viewer/text_resolver.h"

#include <QString>

#include <vector>

namespace KXEngine {

// A text the painter drew, where, and for which band and control.
struct DrawnText {
    QString text;
    RECT rect{};
    BandKind band = BandKind::ReportHeader;
    QString control;
};

class CPagePainter {
public:
    CPagePainter(const ReportModel& model, const CRecordTable& records, const CPageSet& pages,
                 const CTextResolver& texts)
        : m_model(model), m_records(records), m_pages(pages), m_texts(texts)
    {
    }

    // Paints page (0-based) with its top-left corner at the context's origin;
    // the texts drawn are appended to *drawn when it is given. printing
    // leaves out what only the preview shows.
    void Paint(KXPlatform::HDC dc, int page, std::vector<DrawnText>* drawn = nullptr, bool printing = false) const;

private:
    void PaintBand(KXPlatform::HDC dc, const PlacedBand& band, const PrintPosition& at,
                   std::vector<DrawnText>* drawn) const;
    void PaintCell(KXPlatform::HDC dc, const CellModel& cell, POINT origin, int height, OLE_COLOR back,
                   const PlacedBand& band, const PrintPosition& at, const std::vector<int>& grown,
                   std::vector<DrawnText>* drawn) const;
    void PaintControl(KXPlatform::HDC dc, const ControlModel& control, const RECT& rect, const PlacedBand& band,
                      const PrintPosition& at, std::vector<DrawnText>* drawn) const;
    void PaintContent(KXPlatform::HDC dc, const ControlModel& control, const RECT& content, const PlacedBand& band,
                      const PrintPosition& at, std::vector<DrawnText>* drawn) const;
    void PaintText(KXPlatform::HDC dc, const ControlModel& control, const QString& text, const RECT& content) const;

    const ReportModel& m_model;
    const CRecordTable& m_records;
    const CPageSet& m_pages;
    const CTextResolver& m_texts;
};

} // namespace KXEngine
