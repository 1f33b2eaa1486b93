/*
 * Checks the two rulers along the layout panel, from the arithmetic of their tick tables to the
 * pixels they paint and the mouse input they take. The fixture shows a frame with three report
 * headers and borrows its rulers. A test then changes the view, unit, scroll or sections, lets the
 * notification rebuild the tables, and compares tables or an off-screen rendering with worked-out
 * positions. These rest on 96 pixels per inch, so 37.795 per centimetre, and on a 24-pixel corner
 * that shifts the horizontal scale only. The fixture starts in normal view; page view needs
 * PageView() first.
 */
#include "workspace/horz_ruler_wnd.h"
#include "workspace/vert_ruler_wnd.h"

#include "model/report.h"
#include "model/band_cell.h"
#include "model/control.h"
#include "model/report_header.h"
#include "model/section.h"
#include "model/selection_set.h"
#include "platform/gdi/gdi.h"
#include "platform/win/feedback_overlay.h"
#include "toolkit/panel_painters.h"
#include "toolkit/text_layout.h"
#include "workspace/band_container_wnd.h"
#include "workspace/design_controller.h"
#include "workspace/kx_designer.h"
#include "workspace/kx_scroll_impl.h"
#include "workspace/layout_frame_wnd.h"
#include "workspace/layout_panel_wnd.h"
#include "workspace/layout_state_base.h"
#include "tests/workspace/layout_frame_test.h"

#include "kx/designer_enums.h"
#include "kx/engine/engine.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace KXDesign;
using namespace KXPlatform;

namespace {

// A COLORREF keeps red in its lowest byte and blue in its third, the reverse of QRgb, so the
// channels are taken apart one by one: 0x0000FF becomes pure red.
QRgb Rgb(COLORREF c) { return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

// Goes by brightness, so the dark grey edges of smoothed digits count as well as black. Pure red
// passes too (qGray gives 87), which matters if this is used where track marks are drawn.
bool IsInk(QRgb pixel) { return qGray(pixel) < 110; }

// The ink of an area: its bounding box (null when there is none).
QRect InkBounds(const QImage& image, const QRect& area)
{
    // Starts as a null rectangle, which QRect's union ignores, so the first ink pixel sets the
    // bounds instead of stretching them from the origin. The loops use <= because right() and
    // bottom() are inclusive.
    QRect bounds;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (IsInk(image.pixel(x, y)))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// A column (or row) of ink from..to - 1 and none just outside.
void ExpectTick(const QImage& image, int at, int from, int to, bool vertical, const char* what)
{
    // Lets one loop serve both rulers: "along" runs with the scale, "across" through its
    // thickness. A vertical tick at 8 from 10 to 14 is read at y 8, x 10 to 13.
    auto pixel = [&](int along, int across) { return vertical ? image.pixel(across, along) : image.pixel(along, across); };
    for (int i = from; i < to; ++i)
        EXPECT_EQ(pixel(at, i), qRgb(0, 0, 0)) << what << " at " << at << "," << i;
    // The pixels just outside pin the exact length: a half-unit tick from 8 to 16 fails a check
    // for 10 to 14, because pixel 9 is black. Both neighbours must lie inside the image.
    EXPECT_NE(pixel(at, from - 1), qRgb(0, 0, 0)) << what << " above " << at;
    EXPECT_NE(pixel(at, to), qRgb(0, 0, 0)) << what << " below " << at;
}

// Gives each test a shown frame with its bands laid out. The ruler and section pointers are
// borrowed from the frame and the report and must not be deleted here.
class RulersTest : public KXTest::LayoutFrameTest {
protected:
    void SetUp() override
    {
        MakeDesigner();
        designer->LoadDesign(blank.Get());
        report = designer->GetReport();
        KXTest::SetTestPaper(*report);
        // A fatal assertion inside ShowFrame() leaves only that function; the wrapper ends SetUp
        // as well, before the rulers are fetched from a frame that failed to open.
        ASSERT_NO_FATAL_FAILURE(ShowFrame());
        horz = frame->GetHorzRuler();
        vert = frame->GetVertRuler();
        header1 = static_cast<CDSSection*>(report->AddReportHeader());
        header2 = static_cast<CDSSection*>(report->AddReportHeader());
        header3 = static_cast<CDSSection*>(report->AddReportHeader());
        // The headers were added after the frame was shown, so their windows are built now.
        // Metrics() follows so that the rulers measure the finished bands.
        container->RebuildBandWindows();
        Metrics();
    }
    // What the panel's scroll sends: code 5 to every observer.
    void Metrics() { designer->GetController()->NotifyObservers(ChangeBit(kChangeLayoutMetrics)); }
    // Switches to the view whose scales cover the whole paper, margins included. The notification
    // after the switch makes the rulers rebuild their tables.
    void PageView()
    {
        designer->put_AsFormUI(VARIANT_TRUE);
        ASSERT_EQ(designer->ViewMode(), kViewModePage);
        Metrics();
    }
    // Paints the ruler into an image of its own size, without the screen. The magenta fill exposes
    // a pixel the painter leaves out, since no test expects that colour.
    QImage Render(CRulerBaseWnd* ruler)
    {
        QImage image(ruler->size(), QImage::Format_RGB32);
        image.fill(Qt::magenta);
        CImageDC dc(image);
        ruler->PaintRuler(dc);
        return image;
    }
    COLORREF Panel() const { return KXReuse::GetPanelColor(); }
    COLORREF Dark() const { return KXReuse::ScaleColor(KXReuse::GetPanelColor(), 80); }

    CHorzRulerWnd* horz = nullptr;
    CVertRulerWnd* vert = nullptr;
    CDSSection *header1 = nullptr, *header2 = nullptr, *header3 = nullptr;
};

} // namespace

// Index k stands for the value k / n and lies (k / n - start) * scale pixels from the start. The
// range runs from first up to, but not including, end. A tick exactly on the start is left out,
// one exactly on the end is kept.
TEST(RulerTickTableTest, BuildsIndexesAndPositions)
{
    struct Case {
        double start, end;
        int32_t startMargin, endMargin;
        double scale;
        int32_t n;
        int32_t first, endIndex;
        std::vector<int32_t> positions;
        // Length of the whole scale in pixels, which can pass the last tick: 1.25 to 2.6 at 40
        // gives 54, with the last tick at 50.
        int32_t extent;
    };
    // In the second case 1.25 * 2 = 2.5 makes 3 the first index, at (1.5 - 1.25) * 40 = 10 pixels,
    // and 2.6 * 2 = 5.2 makes 6 the end. In the empty case the start is index 4 itself, so first
    // and end are both 5.
    const Case cases[] = {
        // Two ticks per unit: 20 pixels apart, a number at every second.
        {0.0, 3.0, 0, 0, 40.0, 2, 1, 7, {20, 40, 60, 80, 100, 120}, 120},
        // A start inside the scale: the first index after it, positions from the start.
        {1.25, 2.6, 5, 7, 40.0, 2, 3, 6, {10, 30, 50}, 54},
        // Rounding of the positions (x + 0.5 truncated).
        {0.0, 1.0, 0, 0, 96.0 / 2.54, 5, 1, 6, {8, 15, 23, 30, 38}, 38},
        // Inches: ten ticks of 9.6 pixels.
        {0.0, 0.5, 0, 0, 96.0, 10, 1, 6, {10, 19, 29, 38, 48}, 48},
        // An empty scale.
        {2.0, 2.0, 0, 0, 40.0, 2, 5, 5, {}, 0},
    };
    for (const Case& c : cases) {
        RulerTickTable table;
        table.Build(c.start, c.end, c.startMargin, c.endMargin, c.scale, c.n);
        EXPECT_EQ(table.first, c.first) << c.start;
        EXPECT_EQ(table.end, c.endIndex) << c.start;
        EXPECT_EQ(table.positions, c.positions) << c.start;
        // The margins are only carried along and do not move the ticks: with 5 and 7 the second
        // case still has its first tick at 10.
        EXPECT_EQ(table.startMargin, c.startMargin);
        EXPECT_EQ(table.endMargin, c.endMargin);
        EXPECT_EQ(table.Extent(), c.extent) << c.start;
    }
    // Measures of a damaged file give an empty scale, not an endless one.
    for (double bad : {1e300, std::nan(""), std::numeric_limits<double>::infinity()}) {
        // 1e300 is finite, but ten ticks per unit put its index far beyond int32_t; NaN is neither
        // below nor above a limit, so a plain range comparison can miss it.
        RulerTickTable table;
        table.Build(0.0, bad, 0, 0, 40.0, 10);
        EXPECT_EQ(table.first, table.end) << bad;
        EXPECT_TRUE(table.positions.empty()) << bad;
        EXPECT_GE(table.Extent(), 0) << bad;
    }
}

TEST_F(RulersTest, RulersTakeTheFramesRoom)
{
    // The frame is 640 by 480. The horizontal ruler takes the full width, corner included, so the
    // vertical one starts below it and keeps 480 - 24 = 456 pixels.
    EXPECT_EQ(horz->geometry(), QRect(0, 0, 640, 24));
    EXPECT_EQ(vert->geometry(), QRect(0, 24, 24, 456));
    EXPECT_TRUE(horz->isVisible());
    EXPECT_TRUE(vert->isVisible());
    // A resize keeps them along the edges.
    frame->resize(600, 400);
    EXPECT_EQ(horz->geometry(), QRect(0, 0, 600, 24));
    EXPECT_EQ(vert->geometry(), QRect(0, 24, 24, 376));
    EXPECT_EQ(panel->geometry(), QRect(24, 24, 576, 376));
}

TEST_F(RulersTest, PageViewHorizontalScaleInCentimetres)
{
    PageView();
    // The scale starts at the paper's edge, so index 1 comes first. 21.17 cm at five ticks each is
    // 105.8, which makes 105 the last index and 106 the end.
    const RulerTickTable& t = horz->GetTickTable();
    EXPECT_EQ(t.first, 1);
    EXPECT_EQ(t.end, 106); // 800 pixels are 21.17 cm
    EXPECT_EQ(t.startMargin, 40);
    EXPECT_EQ(t.endMargin, 40);
    const QImage image = Render(horz);
    // Background, the etched corner box and the band.
    EXPECT_EQ(image.pixel(2, 2), Rgb(Panel()));
    EXPECT_EQ(image.pixel(30, 21), Rgb(Panel()));
    // Column 4 and row 4 cross the box's edges and must differ from the panel; its inside at (12,
    // 12) must not.
    EXPECT_NE(image.pixel(4, 12), Rgb(Panel()));
    EXPECT_NE(image.pixel(12, 4), Rgb(Panel()));
    EXPECT_EQ(image.pixel(12, 12), Rgb(Panel()));
    // The left margin zone is shaded (24 .. 64), the printable part white.
    EXPECT_EQ(image.pixel(28, 7), Rgb(Dark()));
    // Column 63 and row 17 are the last of the shaded zone. Column 73 is read next because it lies
    // between the ticks at 69 and 77, and rows 5 and 18 are just outside the band.
    EXPECT_EQ(image.pixel(63, 17), Rgb(Dark()));
    EXPECT_EQ(image.pixel(73, 7), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(73, 5), Rgb(Panel()));
    EXPECT_EQ(image.pixel(73, 18), Rgb(Panel()));
    // Ticks at 24 + 8, 15, 23, 30 and 24 + 45, from y 10 to 14.
    for (int at : {32, 39, 47, 54, 69, 77})
        ExpectTick(image, at, 10, 14, false, "cm tick");
    // Between ticks there is no ink.
    EXPECT_FALSE(InkBounds(image, QRect(72, 6, 3, 12)).isValid());
    // Numbers: "1" centred on 24 + 38, "2" on 24 + 76, "10" wider on 24 + 378.
    const QRect one = InkBounds(image, QRect(62 - 5, 6, 11, 12));
    const QRect two = InkBounds(image, QRect(100 - 5, 6, 11, 12));
    const QRect ten = InkBounds(image, QRect(402 - 6, 6, 13, 12));
    ASSERT_TRUE(one.isValid());
    ASSERT_TRUE(two.isValid());
    ASSERT_TRUE(ten.isValid());
    // center() works in whole pixels, so a digit of even width can come out one pixel to the side.
    EXPECT_LE(std::abs(one.center().x() - 62), 1);
    EXPECT_LE(std::abs(two.center().x() - 100), 1);
    EXPECT_LE(std::abs(ten.center().x() - 402), 1);
    // Guards against a clipped "10" whose single visible digit might still be centred.
    EXPECT_GT(ten.width(), one.width() + 2);
    // No tick line where a number stands.
    EXPECT_NE(image.pixel(62, 10), qRgb(0, 0, 0));
}

TEST_F(RulersTest, NumbersMatchTextDrawnWithTheRulerFont)
{
    PageView();
    const QImage image = Render(horz);
    // The number "3" drawn by the test in the same box on the same background.
    QImage expected(image.size(), QImage::Format_RGB32);
    // White matches the band where "3" stands: x 137 is well past the shaded margin, which ends at
    // 64.
    expected.fill(Qt::white);
    {
        CImageDC dc(expected);
        HFONT font = KXReuse::CreateRulerFont();
        HFONT old = SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        const int at = 24 + 113; // (3 - 0) x 37.795 + 0.5
        // Rows 6 to 17 are the band's full height, so vertical centring gives the same baseline as
        // on the ruler.
        RECT box{at - 7, 6, at + 7, 18};
        DrawText(dc, QStringLiteral("3"), &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        // A GDI font must not be deleted while it is selected, so the old one goes back first.
        SelectObject(dc, old);
        DeleteObject(font);
    }
    const QRect area(137 - 5, 6, 11, 12);
    EXPECT_EQ(InkBounds(image, area), InkBounds(expected, area));
    // Two empty areas would also compare equal; this makes sure there was a digit to compare.
    EXPECT_TRUE(InkBounds(expected, area).isValid());
}

TEST_F(RulersTest, InchScaleHasTenTicksAndLongerHalfUnits)
{
    PageView();
    report->SetUnit(kUnitInch); // notifies code 5
    const RulerTickTable& t = horz->GetTickTable();
    EXPECT_EQ(t.ticksPerUnit, 10);
    EXPECT_DOUBLE_EQ(t.pixelsPerUnit, 96.0);
    const QImage image = Render(horz);
    // A tick is 9.6 pixels here: index 1 rounds to 10, index 2 (19.2) to 19. Indexes 5 and 15 fall
    // on half units, at 48 and 144, and reach two pixels further at both ends.
    ExpectTick(image, 24 + 10, 10, 14, false, "inch tick");
    ExpectTick(image, 24 + 19, 10, 14, false, "inch tick");
    ExpectTick(image, 24 + 48, 8, 16, false, "half inch");
    ExpectTick(image, 24 + 144, 8, 16, false, "one and a half inches");
    const QRect one = InkBounds(image, QRect(120 - 5, 6, 11, 12));
    ASSERT_TRUE(one.isValid());
    EXPECT_LE(std::abs(one.center().x() - 120), 1);
}

TEST_F(RulersTest, NormalViewStartsAtTheLeftMarginWithoutShading)
{
    const RulerTickTable& t = horz->GetTickTable();
    // The left margin of 40 pixels is 1.058 cm: the first tick after it is 1.2 cm.
    EXPECT_EQ(t.first, 6);
    EXPECT_EQ(t.startMargin, 0);
    EXPECT_EQ(t.endMargin, 0);
    // The paper's 800 pixels less a margin of 40 at each side.
    EXPECT_EQ(t.Extent(), 720);
    // Positions count from the margin: index 6 is 45.35 - 40 = 5.35, so 5, and index 10 is 75.59 -
    // 40 = 35.59, so 36.
    EXPECT_EQ(t.PositionOf(6), 5);
    EXPECT_EQ(t.PositionOf(10), 36);
    const QImage image = Render(horz);
    EXPECT_EQ(image.pixel(26, 7), qRgb(255, 255, 255));
    ExpectTick(image, 24 + 5, 10, 14, false, "first tick");
    const QRect two = InkBounds(image, QRect(60 - 5, 6, 11, 12));
    ASSERT_TRUE(two.isValid());
    EXPECT_LE(std::abs(two.center().x() - 60), 1);
    // The scale ends with the printable width; beyond it the panel colour.
    EXPECT_EQ(image.pixel(639, 12), qRgb(255, 255, 255));
    // The scale ends at 24 + 720 = 744, outside a ruler 640 wide, so the frame must grow before
    // its end can be seen.
    frame->resize(800, 480);
    EXPECT_EQ(Render(horz).pixel(24 + 720, 12), Rgb(Panel()));
}

TEST_F(RulersTest, ScalesFollowTheScroll)
{
    PageView();
    // Metrics() is not called after this: the scroll itself has to reach the rulers.
    panel->OnScroll(KXReuse::SB_HORZ, KXReuse::SB_LINEDOWN);
    panel->OnScroll(KXReuse::SB_VERT, KXReuse::SB_LINEDOWN);
    ASSERT_EQ(panel->GetScrollPos(KXReuse::SB_HORZ), 5);
    ASSERT_EQ(panel->GetScrollPos(KXReuse::SB_VERT), 5);
    // One line is 5 pixels, which takes the left margin from 40 to 35 and the top margin from 60
    // to 55.
    EXPECT_EQ(horz->GetTickTable().startMargin, 35);
    EXPECT_EQ(vert->GetPageTickTable().startMargin, 55);
    const QImage h = Render(horz);
    // Index 1 moves from 7.56 to 2.56 and rounds to 3. The vertical check below uses 3 without the
    // 24, since that ruler begins under the corner.
    ExpectTick(h, 24 + 3, 10, 14, false, "scrolled tick");
    EXPECT_EQ(h.pixel(24 + 34, 7), Rgb(Dark()));
    EXPECT_EQ(h.pixel(24 + 36, 7), qRgb(255, 255, 255));
    const QImage v = Render(vert);
    ExpectTick(v, 3, 10, 14, true, "scrolled vertical tick");
    EXPECT_EQ(v.pixel(7, 54), Rgb(Dark()));
    EXPECT_EQ(v.pixel(7, 56), qRgb(255, 255, 255));
    // The number "1" of the vertical scale stands 38 - 5 pixels down.
    const QRect one = InkBounds(v, QRect(6, 33 - 5, 12, 11));
    ASSERT_TRUE(one.isValid());
    EXPECT_LE(std::abs(one.center().y() - 33), 1);
    // The bottom margin zone: 60 pixels above the paper's end at 1000 - 560.
    panel->OnScroll(KXReuse::SB_VERT, KXReuse::SB_THUMBTRACK, 560);
    // The pixel rows below are worked out from 560; a scroll position cut short by the range would
    // shift them all.
    ASSERT_EQ(panel->GetScrollPos(KXReuse::SB_VERT), 560);
    const QImage bottom = Render(vert);
    // Column 6 between the numbers.
    EXPECT_EQ(bottom.pixel(6, 440 - 61), qRgb(255, 255, 255));
    EXPECT_EQ(bottom.pixel(6, 440 - 45), Rgb(Dark()));
    EXPECT_EQ(bottom.pixel(6, 440 - 1), Rgb(Dark()));
    EXPECT_EQ(bottom.pixel(6, 440 + 1), Rgb(Panel()));
}

TEST_F(RulersTest, NormalViewMeasuresEverySectionFromItsTop)
{
    // Each section has its own scale starting at zero. 50 pixels are 1.32 cm, or 6.6 ticks, hence
    // six positions ending at 45.
    const auto& segments = vert->GetSegments();
    ASSERT_EQ(segments.size(), 3u);
    int top = kBandTitleHeight;
    for (const auto& segment : segments) {
        EXPECT_EQ(segment.top, top);
        EXPECT_EQ(segment.height, 50);
        EXPECT_EQ(segment.ticks.first, 1);
        EXPECT_EQ(segment.ticks.positions, (std::vector<int32_t>{8, 15, 23, 30, 38, 45}));
        top += kBandTitleHeight + 50;
    }
    const QImage image = Render(vert);
    // Tops in steps of 68: a title of 18 and a body of 50.
    for (int sectionTop : {18, 86, 154}) {
        ExpectTick(image, sectionTop + 8, 10, 14, true, "section tick");
        ExpectTick(image, sectionTop + 45, 10, 14, true, "section tick");
        // The title strips between sections get no scale.
        EXPECT_EQ(image.pixel(12, sectionTop - 5), Rgb(Panel()));
        const QRect one = InkBounds(image, QRect(6, sectionTop + 38 - 5, 12, 11));
        ASSERT_TRUE(one.isValid());
        EXPECT_LE(std::abs(one.center().y() - (sectionTop + 38)), 1);
    }
    // A collapsed section gets no segment; the rest follow it up.
    header2->SetExpanded(false);
    // Delivers the update queued for the ruler, which would otherwise wait for the event loop.
    QApplication::sendPostedEvents(vert);
    ASSERT_EQ(vert->GetSegments().size(), 2u);
    // The first band takes 68 pixels, then come the title of the collapsed section and the title
    // of the third: 68 + 18 + 18 = 104.
    EXPECT_EQ(vert->GetSegments()[1].top, 68 + kBandTitleHeight + kBandTitleHeight);
    // A taller section.
    header1->SetHeightInPixels(100);
    container->RelayoutBands();
    QApplication::sendPostedEvents(vert);
    EXPECT_EQ(vert->GetSegments()[0].height, 100);
    // The scroll moves the segments with the band container.
    header3->SetHeightInPixels(600);
    container->RelayoutBands();
    panel->OnScroll(KXReuse::SB_VERT, KXReuse::SB_LINEDOWN);
    ASSERT_EQ(panel->GetScrollPos(KXReuse::SB_VERT), 5);
    const QImage scrolled = Render(vert);
    ExpectTick(scrolled, 18 - 5 + 8, 10, 14, true, "scrolled section tick");
}

TEST_F(RulersTest, TrackMarksToggleOnBothRulers)
{
    const auto& toggle = GetLayoutStateHooks().toggleRulerMarks;
    ASSERT_TRUE(toggle);
    // header1 is at (0, 18) of the container, which is at (24, 24) of the frame.
    const RECT rect{10, 5, 60, 25};
    // The rectangle is in section coordinates. Its sides become x 24 + 10 = 34 and 24 + 60 = 84 on
    // the horizontal ruler, its top and bottom y 18 + 5 = 23 and 18 + 25 = 43 on the vertical one.
    toggle(designer.get(), header1, rect);
    EXPECT_EQ(FeedbackOverlay::Shapes(horz),
              (QList<FeedbackShape>{FeedbackShape::MakeLine({34, 6}, {34, 18}, kRulerMarkColor),
                                    FeedbackShape::MakeLine({84, 6}, {84, 18}, kRulerMarkColor)}));
    EXPECT_EQ(FeedbackOverlay::Shapes(vert),
              (QList<FeedbackShape>{FeedbackShape::MakeLine({6, 23}, {18, 23}, kRulerMarkColor),
                                    FeedbackShape::MakeLine({6, 43}, {18, 43}, kRulerMarkColor)}));
    // The marks show in red over the white band (not-xor of red on white).
    const QImage shown = horz->grab().toImage();
    EXPECT_EQ(shown.pixel(34, 12), qRgb(255, 0, 0));
    EXPECT_EQ(shown.pixel(84, 6), qRgb(255, 0, 0));
    // A line's end point is not drawn, so row 17 is the last red one.
    EXPECT_NE(shown.pixel(84, 18), qRgb(255, 0, 0));
    EXPECT_EQ(vert->grab().toImage().pixel(12, 43), qRgb(255, 0, 0));
    // The second drawing erases them.
    toggle(designer.get(), header1, rect);
    EXPECT_TRUE(FeedbackOverlay::Shapes(horz).isEmpty());
    EXPECT_TRUE(FeedbackOverlay::Shapes(vert).isEmpty());
    EXPECT_NE(horz->grab().toImage().pixel(34, 12), qRgb(255, 0, 0));
    // Hidden rulers get no marks.
    designer->SetOptionValue(kxdoShowRuler, VARIANT_FALSE);
    toggle(designer.get(), header1, rect);
    EXPECT_TRUE(FeedbackOverlay::Shapes(horz).isEmpty());
}

TEST_F(RulersTest, CornerBoxSelectsTheReport)
{
    // Selects a section first, so that the report becoming the sole selection can only come from
    // the click.
    header1->Select(false);
    CSelectionSet* selection = designer->GetController()->GetSelectionSet();
    ASSERT_FALSE(selection->IsReportAlone());
    // Sends a whole click straight to the ruler. The release names the left button as its cause
    // but reports no button as still held, as Qt does for real input.
    auto press = [&](QPoint at) {
        QMouseEvent event(QEvent::MouseButtonPress, QPointF(at), QPointF(horz->mapToGlobal(at)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(horz, &event);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), QPointF(horz->mapToGlobal(at)), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(horz, &release);
    };
    press(QPoint(30, 12)); // on the scale: nothing
    EXPECT_FALSE(selection->IsReportAlone());
    press(QPoint(10, 10));
    EXPECT_TRUE(selection->IsReportAlone());
}

TEST_F(RulersTest, RulersFollowTheControllerWhileTheirWindowsLive)
{
    // A ruler of its own, apart from the frame's, so that its window can be destroyed while the
    // object lives on to be inspected. Its table stays empty until Create().
    CHorzRulerWnd ruler(designer.get());
    EXPECT_TRUE(ruler.GetTickTable().positions.empty());
    ASSERT_TRUE(ruler.Create(&host, QRect(0, 0, 300, 24)));
    EXPECT_EQ(ruler.GetTickTable().ticksPerUnit, 5);
    report->SetUnit(kUnitInch);
    EXPECT_EQ(ruler.GetTickTable().ticksPerUnit, 10);
    // Destroyed, it has left the controller: the next change passes it by.
    ruler.DestroyWindow();
    report->SetUnit(kUnitCentimetre);
    // It keeps the inch table it had last, while the frame's ruler has gone back to five ticks.
    EXPECT_EQ(ruler.GetTickTable().ticksPerUnit, 10);
    EXPECT_EQ(horz->GetTickTable().ticksPerUnit, 5);
}

TEST_F(RulersTest, DraggingAControlShowsItsMarks)
{
    CDSBandCell* cell = header1->GetCell(0);
    ASSERT_NE(cell, nullptr);
    CDSControl* control = cell->CreateControl(1, true);
    ASSERT_NE(control, nullptr);
    control->SetBoundsRect(RECT{20, 10, 120, 30});
    control->Select(false);
    // The section windows take the release only while the band container has the focus.
    host.activateWindow();
    QApplication::processEvents();
    container->setFocus();
    ASSERT_TRUE(container->hasFocus());
    // Qt reports a move with no causing button but the left one still held, and a release the
    // other way round; the held state is what makes the moves a drag.
    auto mouse = [&](QEvent::Type type, QPoint at) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
        QMouseEvent event(type, QPointF(at), QPointF(header1->mapToGlobal(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(header1, &event);
    };
    // Copied before the drag, because the later checks compare against the old place.
    const RECT start = control->GetSectionRect();
    mouse(QEvent::MouseButtonPress, QPoint((start.left + start.right) / 2, (start.top + start.bottom) / 2));
    mouse(QEvent::MouseMove, QPoint((start.left + start.right) / 2 + 40, (start.top + start.bottom) / 2 + 12));
    const QList<FeedbackShape> h = FeedbackOverlay::Shapes(horz);
    const QList<FeedbackShape> v = FeedbackOverlay::Shapes(vert);
    ASSERT_EQ(h.size(), 2);
    ASSERT_EQ(v.size(), 2);
    // The marks keep the control's size and stand right of and below where it was.
    EXPECT_EQ(h[1].from.x() - h[0].from.x(), start.right - start.left);
    EXPECT_EQ(v[1].from.y() - v[0].from.y(), start.bottom - start.top);
    // The container lies one ruler thickness to the right, so that is added to x. The vertical
    // ruler starts level with the container, so y needs only the section's own offset.
    EXPECT_GT(h[0].from.x(), kRulerThickness + start.left);
    EXPECT_GT(v[0].from.y(), header1->y() + start.top);
    EXPECT_EQ(h[0].color, kRulerMarkColor);
    mouse(QEvent::MouseButtonRelease, QPoint((start.left + start.right) / 2 + 40, (start.top + start.bottom) / 2 + 12));
    EXPECT_TRUE(FeedbackOverlay::Shapes(horz).isEmpty());
    EXPECT_TRUE(FeedbackOverlay::Shapes(vert).isEmpty());
    // The release both erases the marks and moves the control; only the direction is checked, not
    // the full 40 pixels.
    EXPECT_GT(control->GetSectionRect().left, start.left);
}
