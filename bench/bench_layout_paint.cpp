// Painting the layout view of large reports, each figure a ratio of one run:
// - first_paint: the first paint after opening a report of 50,000 controls
//   against the first paint after opening one of 1,000 (the same visible
//   part, so the same work);
// - repaint: one repaint of the layout view against a bare QPainter drawing
//   the same rectangles and texts of the visible controls into an image of
//   the layout view's size.
#include "engine/schema/schema_row.h"
#include "kx/designer.h"
#include "bench/active_designer.h"
#include "bench/large_report.h"
#include "kx/engine/engine.h"
#include "model/band_cell.h"
#include "model/control.h"
#include "model/line.h"
#include "model/report.h"
#include "model/section.h"
#include "model/shape_box.h"
#include "model/text_box.h"
#include "platform/com/ole_font.h"
#include "platform/gdi/gdi.h"
#include "workspace/band_container_wnd.h"
#include "workspace/kx_designer.h"
#include "workspace/layout_frame_wnd.h"
#include "workspace/layout_panel_wnd.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

using namespace KXEngine;
using namespace KXDesign;
using namespace KXBench;

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The engine report of a report file of each size, written and read once.
IEngineReport* LoadedReport(int count)
{
    static std::map<int, ComPtr<IEngineReport>> reports;
    if (auto it = reports.find(count); it != reports.end())
        return it->second.Get();
    return (reports[count] = LoadReportFile(ReportFile(count))).Get();
}

// A designer activated in a shown offscreen window.
struct ActiveDesigner : DesignerWindow {
    CLayoutFrameWnd* Frame() const
    {
        auto* frame = FindWindow<CLayoutFrameWnd>(window);
        if (!frame)
            Fail("no layout frame");
        return frame;
    }
    // A synchronous paint of the whole layout view: a repaint of the frame
    // alone leaves its child windows' contents as they were.
    void Repaint() const
    {
        CLayoutFrameWnd* frame = Frame();
        for (QWidget* child : frame->findChildren<QWidget*>())
            child->update();
        frame->repaint();
    }
    // Opens the report and times its first paint; what the event loop does
    // after the paint is left out.
    double FirstPaintMs(IEngineReport* report)
    {
        Open(report);
        const auto start = Clock::now();
        Repaint();
        const double ms = MillisecondsSince(start);
        QApplication::processEvents();
        return ms;
    }
};

// What the layout view shows of one control, in layout-frame coordinates.
struct VisibleItem {
    enum Kind { kText, kShape, kLine } kind = kText;
    QRect rect;
    QLine line;
    QFont font;
    // The text broken into lines at their baselines, as the view lays it out.
    std::vector<std::pair<QPoint, QString>> lines;
    bool opaque = false;
    QColor back;
    int shape = 0;
};

QColor ColorOf(OLE_COLOR color)
{
    COLORREF rgb = 0;
    KXPlatform::OleTranslateColor(color, nullptr, &rgb);
    return QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF));
}

// The lines of a text in the text box's margins that show in its rectangle.
void BreakLines(VisibleItem& item, const QString& text, bool wrap)
{
    const QRect area = item.rect.adjusted(2, 1, -1, -1);
    const QFontMetrics metrics(item.font);
    QTextLayout layout(text, item.font);
    layout.beginLayout();
    for (int y = area.top(); y < area.bottom(); y += metrics.height()) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(wrap ? area.width() : 1e6);
        item.lines.emplace_back(QPoint(area.left(), y + metrics.ascent()),
                                text.mid(line.textStart(), line.textLength()));
    }
    layout.endLayout();
}

// The controls that lie in the panel's client area with their texts, fonts and shapes.
std::vector<VisibleItem> VisibleItems(CLayoutFrameWnd* frame, CDSReport* report)
{
    std::vector<VisibleItem> items;
    CLayoutPanelWnd* panel = frame->GetLayoutPanel();
    const QRect client = panel->GetClientRect().translated(panel->pos());
    std::vector<CDSSection*> sections;
    auto add = [&](CDSObject* object) {
        if (auto* section = dynamic_cast<CDSSection*>(object); section && section->isVisible())
            sections.push_back(section);
    };
    add(report->PageHeader());
    for (const auto& header : report->ReportHeaders())
        add(header.get());
    for (const auto& footer : report->ReportFooters())
        add(footer.get());
    add(report->PageFooter());
    for (CDSSection* section : sections)
        for (int c = 0; c < section->GetCellCount(); ++c) {
            CDSBandCell* cell = section->GetCell(c);
            for (int i = 0; i < cell->GetControlCount(); ++i) {
                CDSControl* control = cell->GetControl(i);
                const RECT r = control->GetSectionRect();
                const QPoint at = section->mapTo(frame, QPoint(r.left, r.top));
                const QRect rect(at, QSize(r.right - r.left, r.bottom - r.top));
                VisibleItem item;
                item.rect = rect;
                item.opaque = control->BackStyle() != kBackStyleTransparent;
                item.back = ColorOf(control->BackColor());
                if (auto* line = dynamic_cast<CDSLine*>(control)) {
                    item.kind = VisibleItem::kLine;
                    auto end = [&](const MeasurePair& x, const MeasurePair& y) {
                        const POINT p = cell->CellToSectionPoint(POINT{x.pixels, y.pixels});
                        return section->mapTo(frame, QPoint(p.x, p.y));
                    };
                    item.line = QLine(end(line->GetX1(), line->GetY1()), end(line->GetX2(), line->GetY2()));
                    if (!QRect(item.line.p1(), item.line.p2()).normalized().intersects(client))
                        continue;
                } else if (!rect.intersects(client)) {
                    continue;
                } else if (auto* shape = dynamic_cast<CDSShapeBox*>(control)) {
                    item.kind = VisibleItem::kShape;
                    item.shape = shape->ShapeType();
                } else {
                    // Equal fonts share one QFont, as a painter that sets its font once would.
                    item.font = KXPlatform::QFontFromIFont(control->GetFont());
                    for (const VisibleItem& other : items)
                        if (other.kind == VisibleItem::kText && other.font == item.font) {
                            item.font = other.font;
                            break;
                        }
                    auto* box = dynamic_cast<CDSTextBox*>(control);
                    BreakLines(item, control->GetDesignText(), box && box->WordWrap());
                }
                items.push_back(std::move(item));
            }
        }
    return items;
}

// The bare painter: the view's background, then each control's box, edge and
// text lines (clipped to the box), shape or line.
void PaintBare(QImage& image, const std::vector<VisibleItem>& items)
{
    QPainter painter(&image);
    painter.fillRect(image.rect(), Qt::white);
    const QColor edge(0xC0, 0xC0, 0xC0);
    for (const VisibleItem& item : items) {
        if (item.kind == VisibleItem::kLine) {
            painter.setPen(Qt::black);
            painter.drawLine(item.line);
            continue;
        }
        if (item.opaque)
            painter.fillRect(item.rect, item.back);
        painter.setPen(edge);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(item.rect.adjusted(0, 0, -1, -1));
        painter.setPen(Qt::black);
        if (item.kind == VisibleItem::kText) {
            painter.setClipRect(item.rect);
            if (painter.font() != item.font)
                painter.setFont(item.font);
            for (const auto& [at, text] : item.lines)
                painter.drawText(at, text);
            painter.setClipping(false);
        } else if (item.shape == kShapeTypeRectangle) {
            painter.drawRect(item.rect);
        } else if (item.shape == kShapeTypeCircle) {
            const int side = std::min(item.rect.width(), item.rect.height());
            QRect circle(0, 0, side, side);
            circle.moveCenter(item.rect.center());
            painter.drawEllipse(circle);
        } else {
            painter.drawEllipse(item.rect);
        }
    }
}

void BM_FirstPaint(benchmark::State& state)
{
    constexpr int kSmall = 1000;
    constexpr int kLarge = 50000;
    IEngineReport* small = LoadedReport(kSmall);
    IEngineReport* large = LoadedReport(kLarge);
    ActiveDesigner active;
    double smallMs = 0, largeMs = 0;
    size_t smallItems = 0, largeItems = 0;
    for (auto _ : state) {
        smallMs += active.FirstPaintMs(small);
        state.PauseTiming();
        smallItems = VisibleItems(active.Frame(), active.designer->GetReport()).size();
        state.ResumeTiming();
        largeMs += active.FirstPaintMs(large);
        state.PauseTiming();
        largeItems = VisibleItems(active.Frame(), active.designer->GetReport()).size();
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["visible_1000"] = double(smallItems);
    state.counters["visible_50000"] = double(largeItems);
    state.counters["paint_1000_ms"] = smallMs / n;
    state.counters["paint_50000_ms"] = largeMs / n;
    state.counters["ratio"] = largeMs / smallMs;
}
BENCHMARK(BM_FirstPaint)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RepaintAgainstBarePainter(benchmark::State& state)
{
    ActiveDesigner active;
    active.Open(LoadedReport(5000));
    active.Repaint();
    QApplication::processEvents();
    CLayoutFrameWnd* frame = active.Frame();
    const std::vector<VisibleItem> items = VisibleItems(frame, active.designer->GetReport());
    QImage image(frame->size(), QImage::Format_RGB32);
    double viewMs = 0, bareMs = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        active.Repaint();
        viewMs += MillisecondsSince(start);
        start = Clock::now();
        PaintBare(image, items);
        bareMs += MillisecondsSince(start);
    }
    const double n = double(state.iterations());
    state.counters["controls"] = double(items.size());
    state.counters["view_ms"] = viewMs / n;
    state.counters["bare_ms"] = bareMs / n;
    state.counters["ratio"] = viewMs / bareMs;
}
BENCHMARK(BM_RepaintAgainstBarePainter)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
