/*
 * Drives the band container and its scrolling panel with synthetic mouse, wheel and key events,
 * then checks band geometry, scroll positions, margins, selection, undo records and painted
 * pixels. The fixture loads a blank design, sets the test paper, shows the frame and only then
 * adds five bands and rebuilds their windows. Tests start in the normal view, where bands are
 * stacked under title strips; PageView switches to paper coordinates, on which the page tests base
 * their numbers. Events are delivered synchronously, so each expectation can follow its event
 * directly. Many steps build on the state left by the step before, so their order matters.
 */
#include "workspace/band_container_wnd.h"
#include "workspace/layout_frame_wnd.h"
#include "workspace/layout_panel_wnd.h"

#include "editing/undo_manager.h"
#include "model/float_section.h"
#include "model/page_footer.h"
#include "model/page_header.h"
#include "model/report.h"
#include "model/report_footer.h"
#include "model/report_header.h"
#include "model/section.h"
#include "platform/com/ole_picture.h"
#include "platform/gdi/gdi.h"
#include "platform/win/feedback_overlay.h"
#include "workspace/design_controller.h"
#include "workspace/kx_designer.h"
#include "tests/workspace/layout_frame_test.h"

#include "kx/designer_enums.h"
#include "kx/engine/engine.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace KXDesign;
using namespace KXPlatform;

namespace {

// Sends one left button event straight to the widget, with `at` in that widget's own coordinates.
// For the container these move with scrolling, so a point given relative to the panel has to be
// converted first.
void Mouse(QWidget* window, QEvent::Type type, QPoint at)
{
    // Qt reports the buttons still down after the event, so a release carries none while a press
    // or move carries the left one.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent event(type, QPointF(at), QPointF(window->mapToGlobal(at)), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(window, &event);
}

// A press, moves through the points, and the release at the last one.
void Drag(QWidget* window, QPoint from, std::initializer_list<QPoint> to)
{
    Mouse(window, QEvent::MouseButtonPress, from);
    // With an empty list the release falls on the press point, which gives a click without any
    // move.
    QPoint last = from;
    for (const QPoint& at : to) {
        Mouse(window, QEvent::MouseMove, at);
        last = at;
    }
    Mouse(window, QEvent::MouseButtonRelease, last);
}

// A COLORREF keeps red in its lowest byte and blue in the third, the reverse of QRgb: 0x0000FF is
// pure red and becomes qRgb(255, 0, 0).
QRgb Rgb(COLORREF c) { return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

// Adds a page header, two report headers, a report footer and a page footer to the shared frame
// fixture. The tests expect each of them to start 50 pixels high.
class LayoutTest : public KXTest::LayoutFrameTest {
protected:
    void SetUp() override
    {
        MakeDesigner();
        // The design has to be loaded before its report is fetched and given the paper size, and
        // both come before the frame is created.
        designer->LoadDesign(blank.Get());
        report = designer->GetReport();
        KXTest::SetTestPaper(*report);
        // An ASSERT inside a helper only leaves that helper; this wrapper makes its failure end
        // SetUp too, before the null panel or container is used.
        ASSERT_NO_FATAL_FAILURE(ShowFrame());
        ASSERT_EQ(designer->ViewHost(), container);
        pageHeader = static_cast<CDSSection*>(report->InsertPageHeader());
        header1 = static_cast<CDSSection*>(report->AddReportHeader());
        header2 = static_cast<CDSSection*>(report->AddReportHeader());
        footer = static_cast<CDSSection*>(report->AddReportFooter());
        pageFooter = static_cast<CDSSection*>(report->InsertPageFooter());
        // The bands were added while the frame already existed, so the container is told to build
        // their windows now.
        container->RebuildBandWindows();
    }
    void PageView()
    {
        designer->put_AsFormUI(VARIANT_TRUE);
        ASSERT_EQ(designer->ViewMode(), kViewModePage);
    }
    // Paints the container into an image of its full size, so parts scrolled out of the panel can
    // be checked as well. The background goes first because the content is drawn over it.
    QImage Render()
    {
        QImage image(container->size(), QImage::Format_RGB32);
        // Black marks what painting missed: a pixel that neither step touches stays black and
        // fails the comparisons with white.
        image.fill(Qt::black);
        CImageDC dc(image);
        container->EraseBackground(dc);
        container->PaintContent(dc);
        return image;
    }

    // The sections belong to the report; these pointers are only for reading and driving them.
    CDSSection *pageHeader = nullptr, *header1 = nullptr, *header2 = nullptr, *footer = nullptr, *pageFooter = nullptr;
};

TEST_F(LayoutTest, FrameKeepsRoomForTheRulers)
{
    // The horizontal ruler takes the full width, corner included. The vertical one starts below
    // it, so its height is 480 - 24 = 456, and the panel keeps 640 - 24 = 616 by 456.
    EXPECT_EQ(frame->GetHorzRulerRect(), QRect(0, 0, 640, 24));
    EXPECT_EQ(frame->GetVertRulerRect(), QRect(0, 24, 24, 456));
    EXPECT_EQ(panel->geometry(), QRect(24, 24, 616, 456));
    designer->SetOptionValue(kxdoShowRuler, VARIANT_FALSE);
    frame->resize(600, 400);
    EXPECT_TRUE(frame->GetHorzRulerRect().isNull());
    // With the rulers off, the panel starts at the origin and fills the whole resized frame.
    EXPECT_EQ(panel->geometry(), QRect(0, 0, 600, 400));
}

TEST_F(LayoutTest, NormalViewStacksBandsWithTitleStrips)
{
    // The float section is listed last even though it is hidden in this view, so code that walks
    // the list must expect bands that take no room.
    const std::vector<CDSBandObject*> expected{pageHeader, header1, header2, footer, pageFooter,
                                               static_cast<CDSBandObject*>(report->FloatSection())};
    EXPECT_EQ(container->GetBands(), expected);
    int y = 0;
    for (CDSSection* section : {pageHeader, header1, header2, footer, pageFooter}) {
        // The width is the paper less both side margins, 800 - 40 - 40 = 720. Each section window
        // starts below its own title strip, so y advances by the strip plus 50 for each band.
        EXPECT_EQ(section->geometry(), QRect(0, y + kBandTitleHeight, 720, 50)) << section->GetTitleText().toStdString();
        EXPECT_TRUE(section->isVisible());
        y += kBandTitleHeight + 50;
    }
    EXPECT_FALSE(static_cast<CDSSection*>(report->FloatSection())->isVisible());
    EXPECT_EQ(container->size(), QSize(720, y + 3));
    // A collapsed band keeps only its title strip.
    header1->SetExpanded(false);
    EXPECT_FALSE(header1->isVisible());
    // The sum is the whole page header band, the collapsed header's strip alone, and then the
    // second header's own strip.
    EXPECT_EQ(header2->y(), (kBandTitleHeight + 50) + kBandTitleHeight + kBandTitleHeight);
}

TEST_F(LayoutTest, PageViewPlacesBandsOnThePaper)
{
    PageView();
    // The header ends at the top margin line: 60 - 50 = 10.
    EXPECT_EQ(pageHeader->geometry(), QRect(40, 10, 720, 50));  // fills the top margin
    EXPECT_EQ(header1->geometry(), QRect(40, 60, 720, 50));
    EXPECT_EQ(header2->geometry(), QRect(40, 110, 720, 50));
    EXPECT_EQ(footer->geometry(), QRect(40, 160, 720, 50));      // no grid: continues downwards
    // The line lies at 1000 - 60 = 940, and the footer runs down from it into the bottom margin.
    EXPECT_EQ(pageFooter->geometry(), QRect(40, 940, 720, 50));  // from the bottom margin line
    EXPECT_EQ(container->size(), QSize(800, 1000));
    // The detail area begins where the second report header ends, 110 + 50.
    EXPECT_EQ(container->GetDetailGridTop(), 160);
    EXPECT_EQ(container->GetDetailGridBottom(), 210);
    // Landscape swaps the paper; two page divisions halve its height.
    report->SetOrientation(2);
    report->SetPageDivideCount(2);
    container->RelayoutBands();
    // Landscape makes the paper 1000 wide and 800 high, and two divisions leave 800 / 2 = 400.
    EXPECT_EQ(container->size(), QSize(1000, 400));
    // The float section alone, at the top.
    designer->put_ViewFloatSection(VARIANT_TRUE);
    auto* floating = static_cast<CDSSection*>(report->FloatSection());
    EXPECT_TRUE(floating->isVisible());
    EXPECT_EQ(floating->y(), 0);
    for (CDSSection* section : {pageHeader, header1, header2, footer, pageFooter})
        EXPECT_FALSE(section->isVisible());
}

TEST_F(LayoutTest, ScrollBarsWheelAndKeys)
{
    PageView();
    const QRect client = panel->GetClientRect();
    EXPECT_EQ(panel->GetScrollRangeMax(KXReuse::SB_VERT), 1000 + 17);
    EXPECT_EQ(panel->GetScrollRangeMax(KXReuse::SB_HORZ), 800 + 20);
    EXPECT_EQ(panel->GetScrollPage(KXReuse::SB_VERT), client.height());
    // The last reachable position is the range maximum less the page plus one, the usual Win32
    // rule, since the maximum counts the last visible line and not the top one.
    const int limit = 1000 + 17 - client.height() + 1;
    EXPECT_EQ(panel->GetScrollLimit(KXReuse::SB_VERT), limit);

    // One notch with three wheel lines scrolls 15 pixels, upwards for a positive delta.
    ASSERT_EQ(panel->GetWheelScrollLines(), 3u);
    // The event goes to the container, not to the panel, so this also proves that the wheel works
    // while the pointer is over the design. A delta of 120 is one notch.
    auto wheel = [&](int delta) {
        QWheelEvent event(QPointF(10, 10), QPointF(container->mapToGlobal(QPoint(10, 10))), QPoint(),
                          QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(container, &event);
    };
    wheel(-120);
    EXPECT_EQ(panel->GetScrollPos(KXReuse::SB_VERT), 15);
    // Scrolling moves the container window itself, so its position is the negated scroll position.
    EXPECT_EQ(container->y(), -15);
    wheel(-240);
    EXPECT_EQ(panel->GetScrollPos(KXReuse::SB_VERT), 45);
    wheel(120);
    EXPECT_EQ(panel->GetScrollPos(KXReuse::SB_VERT), 30);

    struct KeyCase {
        int key;
        Qt::KeyboardModifiers modifiers;
        int bar;
        int expected;
    };
    const int page = client.height();
    // The cases run in order, each from the position the last one left, starting at 30. An arrow
    // key moves 5 and a page key one client extent. Ctrl turns the page keys to the horizontal bar
    // but Home and End to the vertical one. Up at 0 stays at 0.
    const KeyCase cases[] = {
        {Qt::Key_Down, Qt::NoModifier, KXReuse::SB_VERT, 35},
        {Qt::Key_Up, Qt::NoModifier, KXReuse::SB_VERT, 30},
        {Qt::Key_PageDown, Qt::NoModifier, KXReuse::SB_VERT, 30 + page},
        {Qt::Key_End, Qt::ControlModifier, KXReuse::SB_VERT, limit},
        {Qt::Key_Home, Qt::ControlModifier, KXReuse::SB_VERT, 0},
        {Qt::Key_Up, Qt::NoModifier, KXReuse::SB_VERT, 0},
        {Qt::Key_PageDown, Qt::ControlModifier, KXReuse::SB_HORZ, std::min(client.width(), panel->GetScrollLimit(KXReuse::SB_HORZ))},
        {Qt::Key_PageUp, Qt::ControlModifier, KXReuse::SB_HORZ, 0},
        {Qt::Key_End, Qt::NoModifier, KXReuse::SB_HORZ, panel->GetScrollLimit(KXReuse::SB_HORZ)},
        {Qt::Key_Home, Qt::NoModifier, KXReuse::SB_HORZ, 0},
    };
    for (const KeyCase& c : cases) {
        QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers);
        QApplication::sendEvent(container, &event);
        EXPECT_EQ(panel->GetScrollPos(c.bar), c.expected) << c.key << " limit " << panel->GetScrollLimit(c.bar);
    }
    EXPECT_EQ(container->pos(), QPoint(-panel->GetScrollPos(KXReuse::SB_HORZ), -panel->GetScrollPos(KXReuse::SB_VERT)));
}

TEST_F(LayoutTest, MarginDragsStoreClampedMargins)
{
    PageView();
    struct Case {
        QPoint from, to;
        int left, right, top, bottom;
    };
    // Each drag starts from the margins the previous one left. The right line begins at 800 - 40 =
    // 760; pulled to 5 it stops at the left margin, 70, which makes the right margin 800 - 70 =
    // 730. The last drag gives 1000 - 990 = 10.
    const Case cases[] = {
        {{40, 300}, {70, 300}, 70, 40, 60, 60},    // left margin to 70
        {{760, 300}, {5, 300}, 70, 730, 60, 60},   // right margin stops at the left margin
        {{300, 60}, {300, 100}, 70, 730, 100, 60}, // top
        {{300, 940}, {300, 990}, 70, 730, 100, 10},
    };
    for (const Case& c : cases) {
        // The flag is cleared for each case, so that each drag has to set it by itself.
        designer->SetDirty(false);
        Mouse(container, QEvent::MouseButtonPress, c.from);
        EXPECT_NE(container->GetTrackingMargin(), kMarginNone);
        // One tracking shape exists from press to release. The move must replace it rather than
        // add a second, and the release must remove it.
        EXPECT_EQ(FeedbackOverlay::Shapes(container).size(), 1);
        Mouse(container, QEvent::MouseMove, c.to);
        EXPECT_EQ(FeedbackOverlay::Shapes(container).size(), 1);
        Mouse(container, QEvent::MouseButtonRelease, c.to);
        EXPECT_TRUE(FeedbackOverlay::Shapes(container).isEmpty());
        EXPECT_EQ(report->LeftMargin().pixels, c.left);
        EXPECT_EQ(report->RightMargin().pixels, c.right);
        EXPECT_EQ(report->TopMargin().pixels, c.top);
        EXPECT_EQ(report->BottomMargin().pixels, c.bottom);
        EXPECT_TRUE(designer->IsDesignDirty());
    }
    // The sections follow the new margins; no undo record is made.
    EXPECT_EQ(header1->geometry(), QRect(0 + 70, 100, 0, 50));
    EXPECT_FALSE(designer->GetController()->GetUndoManager()->CanUndo());
    // Without the option no zone is offered.
    designer->SetOptionValue(kxdoCanChangeMargin, VARIANT_FALSE);
    // Both side margin lines now lie at 70, so this press would have started a drag had the option
    // been on.
    Mouse(container, QEvent::MouseButtonPress, {70, 300});
    EXPECT_EQ(container->GetTrackingMargin(), kMarginNone);
    Mouse(container, QEvent::MouseButtonRelease, {70, 300});
}

TEST_F(LayoutTest, SectionHeightDragIsOneUndoStep)
{
    const int bottom = header1->y() + header1->height();
    Drag(container, {100, bottom + 1}, {{100, bottom + 20}, {100, bottom + 31}});
    // The edge lands under the pointer: 50 + 31 = 81, although the press was one pixel below the
    // edge and the pointer moved by 30 only.
    EXPECT_EQ(header1->GetHeightInPixels(), 81);
    EXPECT_EQ(header2->y(), header1->y() + 81 + kBandTitleHeight);
    EXPECT_TRUE(FeedbackOverlay::Shapes(container).isEmpty());
    // Upwards past the top stops at the top: height 0.
    const int bottom2 = header2->y() + header2->height();
    // The press two pixels above the edge still catches it, so the grip reaches to both sides of
    // the line.
    Drag(container, {100, bottom2 - 2}, {{100, header2->y() - 40}});
    EXPECT_EQ(header2->GetHeightInPixels(), 0);
    KXUndoRedo::CUndoManager* undo = designer->GetController()->GetUndoManager();
    // The two drags undo in reverse order. Nothing is left after two steps, which shows that the
    // two moves of the first drag made a single record.
    undo->Undo();
    EXPECT_EQ(header2->GetHeightInPixels(), 50);
    undo->Undo();
    EXPECT_EQ(header1->GetHeightInPixels(), 50);
    EXPECT_FALSE(undo->CanUndo());
    // A press without a move records nothing.
    const int edge = header1->y() + header1->height();
    Drag(container, {100, edge}, {});
    EXPECT_FALSE(undo->CanUndo());
}

TEST_F(LayoutTest, PageHeaderResizesFromItsTop)
{
    PageView();
    ASSERT_EQ(pageHeader->y(), 10);
    Drag(container, {100, 10}, {{100, 0}});
    // The bottom stays on the margin line at 60, so pulling the top from 10 to 0 adds 10 to the
    // height of 50.
    EXPECT_EQ(pageHeader->GetHeightInPixels(), 60);
    EXPECT_EQ(pageHeader->y(), 0);
}

TEST_F(LayoutTest, AutoScrollWhileDraggingBelowThePanel)
{
    // The small frame makes the bands taller than the panel, so there is something to scroll.
    frame->resize(400, 200);
    const QRect client = panel->GetClientRect();
    const int bottom = pageFooter->y() + pageFooter->height();
    // Scroll so that the page footer's bottom edge is visible.
    panel->OnScroll(KXReuse::SB_VERT, KXReuse::SB_BOTTOM);
    const int limit = panel->GetScrollLimit(KXReuse::SB_VERT);
    ASSERT_GT(limit, 0);
    Mouse(container, QEvent::MouseButtonPress, {100, bottom});
    ASSERT_EQ(container->GetResizingBand(), pageFooter);
    // 10 pixels below the panel's client area: a tick every 100 ms, downwards.
    const int below = client.bottom() + 10 - container->y();
    Mouse(container, QEvent::MouseMove, {100, below});
    EXPECT_TRUE(container->IsAutoScrolling());
    // The timer runs faster further out: 100 ms at 10 pixels outside, and 50 ms at 20 pixels
    // further down in this test.
    EXPECT_EQ(container->GetAutoScrollInterval(), 100);
    EXPECT_EQ(container->GetAutoScrollDirection(), 0);
    // At the end of the range the tick grows the range first.
    container->OnAutoScrollTimer();
    EXPECT_EQ(panel->GetExtraVertExtent(), 5);
    EXPECT_EQ(panel->GetScrollPos(KXReuse::SB_VERT), limit + 5);
    container->OnAutoScrollTimer();
    EXPECT_EQ(panel->GetScrollPos(KXReuse::SB_VERT), limit + 10);
    // Back inside the area the timer stops.
    Mouse(container, QEvent::MouseMove, {100, client.center().y() - container->y()});
    EXPECT_FALSE(container->IsAutoScrolling());
    // Above the area while scrolled down: upwards, the extra extent shrinks first.
    Mouse(container, QEvent::MouseMove, {100, client.top() - 20 - container->y()});
    EXPECT_EQ(container->GetAutoScrollDirection(), 1);
    EXPECT_EQ(container->GetAutoScrollInterval(), 50);
    container->OnAutoScrollTimer();
    // Two downward ticks had grown the extra extent to 10; one upward tick takes 5 of it away.
    EXPECT_EQ(panel->GetExtraVertExtent(), 5);
    Mouse(container, QEvent::MouseMove, {100, bottom + 20});
    Mouse(container, QEvent::MouseButtonRelease, {100, bottom + 20});
    EXPECT_FALSE(container->IsAutoScrolling());
    // The added scroll range lasts only as long as the drag, and the release gives it all back.
    EXPECT_EQ(panel->GetExtraVertExtent(), 0);
    // The pointer ended 20 below the old edge, in container coordinates, so 50 + 20 = 70 whatever
    // scrolling happened between.
    EXPECT_EQ(pageFooter->GetHeightInPixels(), 70);
}

TEST_F(LayoutTest, PaintsMarginAndSectionLines)
{
    PageView();
    const QImage image = Render();
    const QRgb margin = Rgb(GetSysColor(COLOR_BTNFACE));
    const QRgb sectionLine = Rgb(kSectionLineColor);
    // Counts the pixels of one colour along a full column at x = `at`, or along a full row at y =
    // `at` when `column` is false.
    auto count = [&](bool column, int at, QRgb colour) {
        int n = 0;
        const int length = column ? image.height() : image.width();
        for (int i = 0; i < length; ++i)
            n += (column ? image.pixel(at, i) : image.pixel(i, at)) == colour;
        return n;
    };
    // Dash-dot lines along the four margins.
    EXPECT_GT(count(true, 40, margin), 1000 / 3);
    EXPECT_GT(count(true, 760, margin), 1000 / 3);
    EXPECT_GT(count(false, 940, margin), 800 / 3);
    // Elsewhere only the crossings with the top and bottom margin lines.
    EXPECT_LE(count(true, 300, margin), 2);
    // Dotted section lines: every other pixel at the bottom of a section.
    const int dots = count(false, header1->y() + header1->height(), sectionLine);
    // Every other pixel of a 720 wide section is about 360 dots; the bounds leave room at the ends
    // yet rule out a solid line.
    EXPECT_GT(dots, 300);
    EXPECT_LT(dots, 500);
    EXPECT_EQ(image.pixel(300, 300), qRgb(255, 255, 255));

    designer->SetOptionValue(kxdoShowMarginLine, VARIANT_FALSE);
    designer->SetOptionValue(kxdoShowSectionLine, VARIANT_FALSE);
    const QImage plain = Render();
    EXPECT_EQ(plain.pixel(40, 301), qRgb(255, 255, 255));
    EXPECT_EQ(plain.pixel(301, header1->y() + header1->height()), qRgb(255, 255, 255));
}

TEST_F(LayoutTest, PaintsWatermarkInsideMarginsAndBackImageOverAll)
{
    PageView();
    QImage red(8, 8, QImage::Format_RGB32);
    // With a solid picture one sampled pixel is enough to tell whether it covers a spot, however
    // it is scaled.
    red.fill(qRgb(255, 0, 0));
    report->SetWatermark(CreatePictureFromImage(red).Get());
    report->SetWatermarkSizeMode(2);
    // Both kinds of line are switched off so that none can cross a sampled pixel.
    designer->SetOptionValue(kxdoShowMarginLine, VARIANT_FALSE);
    designer->SetOptionValue(kxdoShowSectionLine, VARIANT_FALSE);
    QImage image = Render();
    // The middle of the paper shows the watermark, while x = 20 in the left margin and y = 30 in
    // the top margin stay white.
    EXPECT_EQ(image.pixel(400, 500), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(20, 500), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(400, 30), qRgb(255, 255, 255));

    QImage blue(4, 4, QImage::Format_RGB32);
    blue.fill(qRgb(0, 0, 255));
    report->SetBackImage(CreatePictureFromImage(blue).Get());
    image = Render();
    // The back image reaches into the margin corner and also hides the red watermark in the
    // middle.
    EXPECT_EQ(image.pixel(20, 30), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(400, 500), qRgb(0, 0, 255));
}

TEST_F(LayoutTest, NormalViewPaintsTitlesAndBottomStrip)
{
    const QImage image = Render();
    const int h = image.height();
    // The last row belongs to the strip below the bands. It may be neither white like the paper
    // nor black, which would mean it was never painted.
    EXPECT_NE(image.pixel(400, h - 1), qRgb(255, 255, 255));
    EXPECT_NE(image.pixel(400, h - 1), qRgb(0, 0, 0));
    // The title strip is painted, not left as background.
    const QRgb window = Rgb(GetSysColor(COLOR_WINDOW));
    EXPECT_NE(image.pixel(400, header1->y() - 9), window);
}

TEST_F(LayoutTest, TitleClickSelectsAndTabMovesTheSelection)
{
    // Nine pixels above the section window lies inside its title strip, which the container paints
    // and handles itself.
    Mouse(container, QEvent::MouseButtonPress, {300, header2->y() - 9});
    Mouse(container, QEvent::MouseButtonRelease, {300, header2->y() - 9});
    EXPECT_NE(header2->GetSelectionState(), kNotSelected);
    EXPECT_EQ(header1->GetSelectionState(), kNotSelected);
    // False steps to the following band and true to the one before: from the second header to the
    // footer, then two steps back to the first header.
    container->SelectNextBand(false);
    EXPECT_NE(footer->GetSelectionState(), kNotSelected);
    EXPECT_EQ(header2->GetSelectionState(), kNotSelected);
    container->SelectNextBand(true);
    container->SelectNextBand(true);
    EXPECT_NE(header1->GetSelectionState(), kNotSelected);
    // Wrapping at the front goes to the float section at the end.
    pageHeader->Select(false);
    container->SelectNextBand(true);
    // Either the float section or the report itself is accepted as the selection after the wrap.
    EXPECT_EQ(report->FloatSection()->GetSelectionState() != kNotSelected ||
                  report->GetSelectionState() != kNotSelected,
              true);
    // The collapse box toggles the band.
    const RECT box = header1->GetCollapseBoxRect();
    // The press alone toggles the band, so no release is needed before the check.
    Mouse(container, QEvent::MouseButtonPress, {(box.left + box.right) / 2, (box.top + box.bottom) / 2});
    EXPECT_FALSE(header1->GetExpanded());
}

TEST_F(LayoutTest, DestroyEmptiesTheBandList)
{
    container->DestroyBandWindows();
    EXPECT_TRUE(container->GetBands().empty());
    // Only the window is gone; the section object still belongs to the report and can be asked and
    // used again.
    EXPECT_FALSE(header1->IsWindow());
    container->BuildBandList();
    EXPECT_TRUE(header1->IsWindow());
    // The five bands and the float section, the same six as before the windows were destroyed.
    EXPECT_EQ(container->GetBands().size(), 6u);
}

} // namespace
