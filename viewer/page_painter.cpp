/*
 * Draws one laid-out page into a device context: paper, background picture and watermark, then the
 * bands in stored order, then the outer border of each grid part. Paint passes each band to
 * PaintBand, which looks up its model by kind and index and draws its cells with PaintCell. That
 * method stretches and moves the boxes and hands them to PaintControl for background and border,
 * and PaintContent fills the inside. Band positions and grown heights come from the layout and are
 * not measured again. The shared drawing device is bound to the target for each drawing step and
 * then given back.
 */
#include "viewer/page_painter.h"

#include "platform/richedit/code_page.h"
#include "viewer/print_document.h"
#include "toolkit/barcode_base_impl.h"
#include "toolkit/chart_base_impl.h"
#include "toolkit/dc_device.h"
#include "toolkit/draw_device.h"
#include "toolkit/money_text.h"
#include "toolkit/module_state.h"
#include "toolkit/pictures.h"
#include "toolkit/rich_text.h"
#include "toolkit/text_layout.h"

#include <algorithm>
#include <cmath>

namespace KXEngine {

using namespace KXPlatform;

namespace {

// The pointer belongs to the string, so it is valid as long as the string lives unchanged.
const WCHAR* Chars(const QString& text) { return reinterpret_cast<const WCHAR*>(text.utf16()); }

COLORREF Rgb(OLE_COLOR color) { return TranslateOleColor(color); }

void Fill(HDC dc, const RECT& rect, OLE_COLOR color)
{
    // Empty rectangles are dropped, so callers can pass borders and lines of width 0 without
    // testing them first.
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    KXReuse::CDCDevice& device = KXReuse::SharedDCDevice();
    // The device may be bound to another context by a caller further up, so its old binding is put
    // back.
    const HDC previous = device.DC();
    device.SetDC(dc);
    device.FillRect(&rect, Rgb(color));
    device.SetDC(previous);
}

// A side's border in pixels: 0 when off, else the width rounded, at least 1.
int BorderPixels(const ControlModel& c, LONG side)
{
    if (!(c.borderStyles & side) || !(c.borderWidth > 0))
        return 0;
    // A width of 0.3 still gives a visible line of 1, and 1.6 gives 2.
    return std::max(1, int(c.borderWidth + 0.5));
}

// The device bound to dc for one scope.
class DeviceScope {
public:
    explicit DeviceScope(HDC dc) : m_device(KXReuse::SharedDCDevice()), m_previous(m_device.DC()) { m_device.SetDC(dc); }
    // Restoring in the destructor also covers breaks out of a case and exceptions.
    ~DeviceScope() { m_device.SetDC(m_previous); }
    DeviceScope(const DeviceScope&) = delete;
    DeviceScope& operator=(const DeviceScope&) = delete;
    KXReuse::CDCDevice* operator->() { return &m_device; }
    KXReuse::CDCDevice* Get() { return &m_device; }

private:
    // Must stay declared before m_previous, whose initialiser reads the device through it.
    KXReuse::CDCDevice& m_device;
    HDC m_previous;
};

} // namespace

// The page number counts from 0. drawn may be null; otherwise it collects the printed texts with
// their boxes.
void CPagePainter::Paint(HDC dc, int page, std::vector<DrawnText>* drawn, bool printing) const
{
    if (page < 0 || page >= m_pages.PageCount())
        return;
    const PageModel& model = m_pages.pages[size_t(page)];
    const RECT paper{0, 0, m_model.pageWidth, m_model.pageHeight};
    Fill(dc, paper, 0xFFFFFF);
    // The background picture covers the whole sheet and is for the screen alone; the watermark
    // below keeps to the margins and is printed too.
    if (m_model.backImage && m_model.backImagePreview && !printing)
        KXReuse::DrawPictureInRect(m_model.backImage.Get(), KXReuse::kPictureAlignCenter, KXReuse::kPictureSizeStretch,
                                   dc, &paper, 0xFFFFFF, 2, false, nullptr);
    if (m_model.watermark) {
        const RECT printable{m_model.leftMargin, m_model.topMargin, m_model.pageWidth - m_model.rightMargin,
                             m_model.pageHeight - m_model.bottomMargin};
        KXReuse::DrawPictureInRect(m_model.watermark.Get(), int(m_model.watermarkAlignment),
                                   int(m_model.watermarkSizeMode), dc, &printable, 0xFFFFFF, 2, false, nullptr);
    }
    // Text must not paint a background of its own over the fills and pictures beneath it.
    SetBkMode(dc, TRANSPARENT);
    // Here the page counts from 1, and the total is known, unlike during measuring.
    const PrintPosition at{page + 1, m_pages.PageCount(), &model};
    for (const PlacedBand& band : model.bands)
        PaintBand(dc, band, at, drawn);
    // The grid part's outer border.
    const GridModel& g = m_model.grid;
    // Drawn after the bands so that the border lies over the cells' edges. There is one part per
    // page column: with a left margin of 40, a part at 310 and a width of 300, the frame runs from
    // 350 to 650.
    for (const GridPart& part : model.gridParts) {
        const int left = m_model.leftMargin + part.x;
        const int right = left + g.width;
        Fill(dc, RECT{left, part.top, right, part.top + g.borderTop}, g.borderColor);
        Fill(dc, RECT{left, part.bottom - g.borderBottom, right, part.bottom}, g.borderColor);
        Fill(dc, RECT{left, part.top, left + g.borderLeft, part.bottom}, g.borderColor);
        Fill(dc, RECT{right - g.borderRight, part.top, right, part.bottom}, g.borderColor);
    }
}

void CPagePainter::PaintBand(HDC dc, const PlacedBand& band, const PrintPosition& at, std::vector<DrawnText>* drawn) const
{
    const GridModel& g = m_model.grid;
    // A band's x counts from the left margin, while its y already includes the top of the page.
    const POINT origin{m_model.leftMargin + band.x, band.y};
    // The lines lie outside the cell, to its right and below it. For a cell 100 by 19 with lines
    // of 1, the column line covers x 100 and the row line y 19. The row line comes second and so
    // owns the corner.
    const auto gridLines = [&](const RECT& cell) {
        Fill(dc, RECT{cell.right, cell.top, cell.right + g.colLine, cell.bottom + g.rowLine}, g.colLineColor);
        Fill(dc, RECT{cell.left, cell.bottom, cell.right + g.colLine, cell.bottom + g.rowLine}, g.rowLineColor);
    };
    switch (band.kind) {
    case BandKind::ReportHeader:
    case BandKind::ReportFooter: {
        const auto& list = band.kind == BandKind::ReportHeader ? m_model.reportHeaders : m_model.reportFooters;
        // The index refers to the model's list, so the model must be the one the pages were built
        // from.
        if (band.index >= 0 && size_t(band.index) < list.size()) {
            const BandModel& section = list[size_t(band.index)];
            PaintCell(dc, section.cell, origin, band.height, section.cell.backColor, band, at, band.grown, drawn);
        }
        break;
    }
    case BandKind::PageHeader:
    case BandKind::PageFooter: {
        const BandModel* section = band.kind == BandKind::PageHeader ? m_model.pageHeader.get() : m_model.pageFooter.get();
        if (section)
            PaintCell(dc, section->cell, origin, band.height, section->cell.backColor, band, at, band.grown, drawn);
        break;
    }
    case BandKind::GroupHeader:
    case BandKind::GroupFooter: {
        if (band.index < 0 || size_t(band.index) >= g.groups.size())
            break;
        const GroupModel& group = g.groups[size_t(band.index)];
        const BandModel& section = band.kind == BandKind::GroupHeader ? group.header : group.footer;
        // The band's height includes the line below it: a band of 20 with a line of 1 has a cell
        // of 19.
        const int height = band.height - g.rowLine;
        PaintCell(dc, section.cell, origin, height, section.cell.backColor, band, at, band.grown, drawn);
        RECT cell = section.cell.rect;
        cell.bottom = height;
        OffsetRect(&cell, origin.x, origin.y);
        // Group bands get a line below but none between columns.
        Fill(dc, RECT{cell.left, cell.bottom, cell.right, cell.bottom + g.rowLine}, g.rowLineColor);
        break;
    }
    case BandKind::TitleRow:
        // Title cells keep their own rectangles instead of taking the band's height, so cells of
        // different heights can share the row.
        for (const TitleCellModel& title : g.titleCells) {
            PaintCell(dc, title.cell, origin, title.cell.rect.bottom - title.cell.rect.top, title.cell.backColor, band, at,
                      {}, drawn);
            RECT cell = title.cell.rect;
            OffsetRect(&cell, origin.x, origin.y);
            gridLines(cell);
        }
        break;
    case BandKind::ContentRow: {
        const int height = band.height - g.rowLine;
        // Row numbers start at 1 on each page, so the second, fourth and further even rows take
        // the alternating colour.
        const bool alternate = g.alternating && band.rowNo % 2 == 0;
        for (const ColumnModel& column : g.columns) {
            const OLE_COLOR back = alternate ? g.alternatingBackColor : column.content.backColor;
            PaintCell(dc, column.content, origin, height, back, band, at, {}, drawn);
            RECT cell = column.content.rect;
            cell.bottom = height;
            OffsetRect(&cell, origin.x, origin.y);
            gridLines(cell);
        }
        break;
    }
    }
}

void CPagePainter::PaintCell(HDC dc, const CellModel& cell, POINT origin, int height, OLE_COLOR back,
                             const PlacedBand& band, const PrintPosition& at, const std::vector<int>& grown,
                             std::vector<DrawnText>* drawn) const
{
    RECT rect = cell.rect;
    // The height comes from the placed band, which may have grown, shrunk or been stretched since
    // design.
    rect.bottom = rect.top + height;
    OffsetRect(&rect, origin.x, origin.y);
    Fill(dc, rect, back);
    const int ownHeight = cell.rect.bottom - cell.rect.top;
    for (size_t i = 0; i < cell.controls.size(); ++i) {
        const ControlModel& c = cell.controls[i];
        RECT r = c.bounds;
        // A control filling a cell follows the cell's height.
        if (c.dock == 5 || (!cell.freeCell && i == 0))
            r.bottom = r.top + std::max(0, height - (ownHeight - (c.bounds.bottom - c.bounds.top)));
        // Growing boxes take their height; what lies below them moves down.
        int shift = 0;
        // A box moves when it lies wholly below a grown one, and by the largest growth above it,
        // not the sum: boxes growing by 15 and 5 push it down 15. Shrunk boxes give a negative
        // difference, which the starting 0 outweighs, so nothing moves up.
        for (size_t j = 0; j < grown.size() && j < cell.controls.size(); ++j) {
            if (grown[j] >= 0 && j != i && cell.controls[j].bounds.bottom <= c.bounds.top)
                shift = std::max(shift, grown[j] - int(cell.controls[j].bounds.bottom - cell.controls[j].bounds.top));
        }
        // Comes after the docking rule, so a measured height takes precedence over it.
        if (i < grown.size() && grown[i] >= 0)
            r.bottom = r.top + grown[i];
        OffsetRect(&r, rect.left, rect.top + shift);
        // A line runs between its own two end points and has no background, border or content, so
        // it bypasses PaintControl.
        if (c.type == 10) {
            const POINT offset{rect.left, rect.top + shift};
            DeviceScope device(dc);
            const float width = float(c.penWidth > 0 ? c.penWidth : 1.0);
            device->PushPen(width, Rgb(c.penColor), UINT(c.penStyle));
            device->MoveTo(offset.x + c.p1.x, offset.y + c.p1.y);
            device->LineTo(offset.x + c.p2.x, offset.y + c.p2.y);
            device->PopPen();
            continue;
        }
        PaintControl(dc, c, r, band, at, drawn);
    }
}

void CPagePainter::PaintControl(HDC dc, const ControlModel& c, const RECT& rect, const PlacedBand& band,
                                const PrintPosition& at, std::vector<DrawnText>* drawn) const
{
    if (!c.visible)
        return;
    // Style 2 means no background. Pictures are left out because PaintContent decides on their
    // background once it knows whether there is a picture.
    if (c.backStyle != 2 && c.type != 7)
        Fill(dc, rect, c.backColor);
    // The side bits are 1 left, 2 top, 4 right and 8 bottom.
    const int bl = BorderPixels(c, 1), bt = BorderPixels(c, 2), br = BorderPixels(c, 4), bb = BorderPixels(c, 8);
    const double w = c.borderWidth;
    RECT content = rect;
    if (w > 0) {
        // The content is inset by the unrounded width and then cut to whole pixels, while the
        // border is rounded. With a width of 1.5 and a left edge at 10, content starts at 11 and
        // the border covers 10 and 11.
        if (c.borderStyles & 1)
            content.left = LONG(double(rect.left) + w);
        if (c.borderStyles & 2)
            content.top = LONG(double(rect.top) + w);
        if (c.borderStyles & 4)
            content.right = LONG(double(rect.right) - w);
        if (c.borderStyles & 8)
            content.bottom = LONG(double(rect.bottom) - w);
    }
    const COLORREF previousText = SetTextColor(dc, Rgb(c.foreColor));
    PaintContent(dc, c, content, band, at, drawn);
    SetTextColor(dc, previousText);
    // The borders come last so that content reaching under them is covered.
    Fill(dc, RECT{rect.left, rect.top, rect.left + bl, rect.bottom}, c.borderColor);
    Fill(dc, RECT{rect.left, rect.top, rect.right, rect.top + bt}, c.borderColor);
    Fill(dc, RECT{rect.right - br, rect.top, rect.right, rect.bottom}, c.borderColor);
    Fill(dc, RECT{rect.left, rect.bottom - bb, rect.right, rect.bottom}, c.borderColor);
}

void CPagePainter::PaintText(HDC dc, const ControlModel& c, const QString& text, const RECT& content) const
{
    // MeasureHeight relies on these insets: 3 pixels across and 2 down.
    const RECT inner{content.left + 2, content.top + 1, content.right - 1, content.bottom - 1};
    if (c.showMoneyLabel || c.showMoneyLine) {
        const int count = int(m_model.moneyDigits);
        // Eight digits with columns of 12 give 96; a missing count or column width gives 0. The
        // money grid is drawn in the full content box, not in the inset one.
        const int width = m_model.moneyColumnWidth > 0 && count > 0 ? m_model.moneyColumnWidth * count : 0;
        DeviceScope device(dc);
        const COLORREF line = Rgb(m_model.moneyLineColor), separator = Rgb(m_model.moneySepLineColor);
        if (c.showMoneyLine && c.showMoneyLabel)
            KXReuse::DrawMoneyLabelLineText(device.Get(), &content, count, width, line, separator, text);
        else if (c.showMoneyLine)
            KXReuse::DrawMoneyLineText(device.Get(), &content, count, width, line, separator, text);
        else
            KXReuse::DrawMoneyLabelText(device.Get(), &content, count, width, line, separator, text);
        return;
    }
    BOOL underline = FALSE;
    if (c.font)
        c.font->get_Underline(&underline);
    // Just type 8 has these settings applied. Orientation takes precedence over angle, and angle
    // over spacing; the angled form uses neither wrapping nor spacing. With all four at 0 the text
    // is drawn like that of the other types.
    if (c.type == 8 && (c.textOrientation != 0 || c.textAngle != 0 || c.charSpacing != 0 || c.lnSpacing != 0)) {
        if (c.textOrientation != 0) {
            KXReuse::DrawSpacedText(dc, Chars(text), int(text.size()), &inner, int(c.textOrientation), c.wordWrap,
                                    int16_t(c.charSpacing), int16_t(c.lnSpacing));
        } else if (c.textAngle != 0) {
            KXReuse::DrawTextAtAngle(dc, Chars(text), int(text.size()), &inner, int(c.textAngle));
        } else {
            KXReuse::DrawWrappedText(dc, Chars(text), int(text.size()), &inner, int(c.textAlign), c.wordWrap,
                                     int16_t(c.charSpacing), int16_t(c.lnSpacing));
        }
        return;
    }
    KXReuse::DrawAlignedText(dc, Chars(text), int(text.size()), &inner, int(c.textAlign), c.wordWrap, c.endEllipsis,
                             underline != FALSE);
}

void CPagePainter::PaintContent(HDC dc, const ControlModel& c, const RECT& content, const PlacedBand& band,
                                const PrintPosition& at, std::vector<DrawnText>* drawn) const
{
    HFONT font = nullptr;
    HFONT previousFont = nullptr;
    // Charts and barcodes are missing here because they are handed their font object directly.
    if (c.font && (c.type == 1 || c.type == 3 || c.type == 4 || c.type == 5 || c.type == 8 || c.type == 9)) {
        font = CreateFontFromIFont(c.font.Get());
        previousFont = SelectObject(dc, font);
    }
    switch (c.type) {
    case 1:
    case 3:
    case 4:
    case 5:
    case 8: {
        const QString text = m_texts.DisplayText(c, band, at);
        PaintText(dc, c, text, content);
        // The recorded rectangle is the content box, not the extent of the characters.
        if (drawn && !text.isEmpty())
            drawn->push_back(DrawnText{text, content, band.kind, c.name});
        break;
    }
    case 2: {
        DeviceScope device(dc);
        KXReuse::DrawShape(device.Get(), int(c.shapeType), &content, Rgb(c.penColor), UINT(c.penStyle),
                           float(c.penWidth > 0 ? c.penWidth : 1.0), Rgb(c.fillColor), int(c.fillStyle),
                           int(c.lineDirection), int(c.cornerDx), int(c.cornerDy));
        break;
    }
    case 6: {
        QString rtf = c.rtf;
        // A bound field replaces the stored text, even when the field is empty.
        if (!c.dataField.isEmpty())
            rtf = m_texts.FieldText(band.record, c.dataField);
        const int codePage = int(KXReuse::CModuleState::Instance().CurrentLanguage().codePage);
        // The renderer is given bytes, so the text is encoded in the code page of the current
        // language.
        const QByteArray bytes = EncodeCodePage(rtf, codePage);
        if (!rtf.isEmpty() && KXReuse::LoadRichTextRenderer(bytes.constData(), size_t(bytes.size()), false)) {
            const RECT inner{content.left + 2, content.top + 1, content.right - 1, content.bottom - 1};
            KXReuse::RenderRichText(dc, &inner);
        }
        break;
    }
    case 7: {
        ComPtr<IPicture> picture;
        // A data field comes first, then a picture from the report's list, then the box's own. The
        // list index counts from 1, so 3 takes images[2]; a negative index or one past the end
        // leaves the box without a picture.
        if (!c.dataField.isEmpty()) {
            const int field = m_records.FindField(c.dataField);
            const QByteArray data = m_records.Value(band.record, field).toByteArray();
            if (!data.isEmpty())
                KXReuse::LoadPictureFromMemory(picture.GetAddressOf(), data.constData(), size_t(data.size()));
        } else if (c.imageIndex >= 1) {
            if (size_t(c.imageIndex) <= m_model.images.size())
                picture = m_model.images[size_t(c.imageIndex - 1)];
        } else if (c.imageIndex == 0) {
            picture = c.picture;
        }
        if (picture)
            KXReuse::DrawPictureInRect(picture.Get(), int(c.alignment), int(c.sizeMode), dc, &content, Rgb(c.backColor),
                                       int(c.backStyle), c.transparent, nullptr);
        else if (c.backStyle != 2)
            Fill(dc, content, c.backColor);
        break;
    }
    case 9: {
        // The sub-report's laid-out page, clipped to the box.
        if (!c.nested || c.nested->PageCount() == 0)
            break;
        const int saved = SaveDC(dc);
        // The clip is set before the origin moves, because its rectangle is given in the outer
        // page's coordinates.
        IntersectClipRect(dc, content.left, content.top, content.right, content.bottom);
        // The sub-report paints its page from its own 0,0, which now falls on the box's corner.
        OffsetViewportOrgEx(dc, content.left, content.top, nullptr);
        const size_t before = drawn ? drawn->size() : 0;
        c.nested->PaintOn(dc, 0, drawn);
        // Takes back both the clip and the origin, so later boxes are placed in page coordinates
        // again.
        RestoreDC(dc, saved);
        if (drawn) {
            // Texts added by the sub-report are relative to its page. Those from before onwards
            // are moved into this page: with the box at 100, a text at 20 goes to 120. Nested
            // levels each add their own offset.
            for (size_t i = before; i < drawn->size(); ++i)
                OffsetRect(&(*drawn)[i].rect, content.left, content.top);
        }
        break;
    }
    case 11: {
        if (!c.chart)
            break;
        DeviceScope device(dc);
        c.chart->Draw(content, device.Get(), nullptr, c.font.Get(), c.titleFont.Get(), 0);
        break;
    }
    case 12: {
        const QString text = m_texts.DisplayText(c, band, at);
        KXReuse::CBarcodeBaseImpl barcode;
        barcode.m_symbology = int32_t(c.barcodeType);
        barcode.m_direction = int32_t(c.direction);
        barcode.m_alignment = int32_t(c.alignment);
        barcode.m_captionPosition = int32_t(c.captionPosition);
        barcode.m_ratio = c.barRatio;
        barcode.m_checkSum = c.checkSum ? 1 : 0;
        // Rounds to whole pixels: 0.2 units at 1 pixel per unit give 1.6, which becomes 2.
        const int32_t module = int32_t(std::trunc(c.barWidthUnits * 8 * m_model.pixelsPerUnit + 0.5));
        DeviceScope device(dc);
        try {
            barcode.Draw(content, device.Get(), reinterpret_cast<const OLECHAR*>(text.utf16()), module, c.font.Get(),
                         Rgb(c.backColor), Rgb(c.foreColor));
        } catch (...) {
            // A text the symbology cannot encode prints no bars.
        }
        // The text is recorded even if drawing the bars failed.
        if (drawn && !text.isEmpty())
            drawn->push_back(DrawnText{text, content, band.kind, c.name});
        break;
    }
    default: break;
    }
    // A font still selected in a context must not be deleted, so the old one goes back first. The
    // cases above have to leave with break, not return, to get here.
    if (font) {
        SelectObject(dc, previousFont);
        DeleteObject(font);
    }
}

} // namespace KXEngine
