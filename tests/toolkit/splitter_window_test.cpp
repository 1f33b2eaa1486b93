/*
 * Drives a window that divides its area between two panes with a movable bar, and checks its
 * metrics, clamping, resizing, dragging, painting and focus. Template argument 1 puts the panes
 * side by side, 0 one above the other. A position is the offset of the bar's near edge, and it is
 * set after Create, which centres the bar; the client edge is chosen before Create. Mouse events
 * are sent straight to the window, and painting is compared with a picture built from the same
 * drawing calls. The fixture supplies the parent window and sets the panel scheme in the shared
 * module state.
 */
#include "toolkit/kx_splitter_window_t.h"
#include "toolkit/module_state.h"
#include "toolkit/panel_painters.h"

#include "platform/gdi/gdi.h"
#include "platform/win/cursors.h"
#include "platform/win/feedback_overlay.h"

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

using namespace KXReuse;
using namespace KXPlatform;

namespace {

// Delivers the event at once, so its effects can be checked right after the call. The first button
// argument is the one that changed, NoButton for a move; the second holds those still down
// afterwards, so a release passes NoButton there.
void SendMouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// The right and bottom of a RECT lie just outside it, so plain differences give the size: 50 to 54
// is 4 wide.
QRect ToQRect(const RECT& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

class Splitters : public ::testing::Test {
protected:
    void SetUp() override
    {
        CModuleState::Instance().SetPanelScheme(0, false);
        host.resize(600, 400);
        host.show();
    }
    // The module state outlives the test, so the scheme is set again for whatever runs next.
    void TearDown() override { CModuleState::Instance().SetPanelScheme(0, true); }
    QWidget host;
};

TEST_F(Splitters, MetricsAndMiddle)
{
    CkxSplitterWindowT<1> split;
    // Before Create there is no position yet, which reads as -1.
    EXPECT_EQ(split.GetSplitterPos(), -1);
    split.Create(&host, QRect(0, 0, 404, 300));
    // Bar 4 (sizing frame), no client edge: minimum pane 4.
    EXPECT_EQ(split.GetSplitBarWidth(), 4);
    EXPECT_EQ(split.GetBarEdge(), 0);
    EXPECT_EQ(split.GetMinPaneSize(), 4);
    EXPECT_EQ(split.GetSplitterPos(), 200);  // (404 - 4) / 2

    CkxSplitterWindowT<0> edge;
    edge.SetClientEdge(true);
    edge.Create(&host, QRect(0, 0, 200, 300));
    EXPECT_EQ(edge.GetBarEdge(), 4);
    EXPECT_EQ(edge.GetMinPaneSize(), 0);
    // The client edge insets the splitter by 2: extent 296, bar 4 + 4.
    EXPECT_EQ(edge.GetSplitterPos(), 144);
}

TEST_F(Splitters, SetPosClampsAndLaysOutPanes)
{
    CkxSplitterWindowT<1> split;
    split.Create(&host, QRect(0, 0, 300, 200));
    // Declared after the splitter on purpose. SetSplitterPanes makes the panes its children, and
    // locals are destroyed in reverse order, so they leave their parent first; otherwise the
    // splitter would delete objects on the stack.
    QWidget left, right;
    split.SetSplitterPanes(&left, &right);
    EXPECT_EQ(left.parentWidget(), &split);

    struct Case {
        int asked;
        int expected;
    };
    // The bar and the minimum pane are 4 each, so positions run from 4 to 300 - 4 - 4 = 292. -1 is
    // not clamped like -5 but asks for the middle, (300 - 4) / 2 = 148.
    for (const Case c : {Case{100, 100}, Case{0, 4}, Case{-5, 4}, Case{1000, 292}, Case{-1, 148}}) {
        split.SetSplitterPos(c.asked);
        EXPECT_EQ(split.GetSplitterPos(), c.expected) << c.asked;
    }
    split.SetSplitterPos(100);
    EXPECT_EQ(left.geometry(), QRect(0, 0, 100, 200));
    EXPECT_EQ(right.geometry(), QRect(104, 0, 196, 200));
    // The ratio is kept in ten-thousandths of the width without the bar: 100 of 296 gives 3378.
    EXPECT_EQ(split.GetProportionalPos(), MulDiv(100, 10000, 296));

    CkxSplitterWindowT<0> horz;
    horz.Create(&host, QRect(0, 0, 300, 200));
    QWidget top, bottom;
    horz.SetSplitterPanes(&top, &bottom);
    horz.SetSplitterPos(50);
    EXPECT_EQ(top.geometry(), QRect(0, 0, 300, 50));
    EXPECT_EQ(bottom.geometry(), QRect(0, 54, 300, 146));
}

TEST_F(Splitters, ResizingKeepsTheRatio)
{
    CkxSplitterWindowT<1> split;
    split.Create(&host, QRect(0, 0, 404, 300));
    split.SetSplitterPos(100);  // a quarter of 400
    for (int w : {804, 204, 1004, 333, 404}) {
        split.resize(w, 300);
        QApplication::processEvents();
        const int total = w - 4;
        EXPECT_NEAR(split.GetSplitterPos(), total / 4.0, 1.0) << w;
    }
    // Back at the first width the position is exact again, so the rounding of the steps between,
    // such as 82.25 at width 333, has not added up.
    EXPECT_EQ(split.GetSplitterPos(), 100);
}

TEST_F(Splitters, DraggingInBothModes)
{
    // With full drag the bar and panes follow each move; without it only a ghost bar moves, and
    // the panes change on release.
    for (const bool full : {true, false}) {
        CkxSplitterWindowT<1> split;
        split.Create(&host, QRect(0, 0, 304, 200));
        split.SetFullDrag(full);
        QWidget left, right;
        split.SetSplitterPanes(&left, &right);
        split.SetSplitterPos(100);

        // The bar covers 100 to 103, so the press grabs it 2 pixels in. That offset holds for the
        // whole drag: the mouse at 152 means position 150.
        SendMouse(&split, QEvent::MouseButtonPress, QPoint(102, 50), Qt::LeftButton, Qt::LeftButton);
        EXPECT_TRUE(split.IsDragging());
        EXPECT_TRUE(split.HasCapture());
        EXPECT_EQ(split.cursor().shape(), Qt::SizeHorCursor);
        SendMouse(&split, QEvent::MouseMove, QPoint(152, 60), Qt::NoButton, Qt::LeftButton);
        if (full) {
            EXPECT_EQ(split.GetSplitterPos(), 150);
            EXPECT_EQ(left.width(), 150);
            EXPECT_TRUE(FeedbackOverlay::Shapes(&split).isEmpty());
        } else {
            EXPECT_EQ(split.GetSplitterPos(), 100);
            EXPECT_EQ(split.GetGhostPos(), 150);
            const auto shapes = FeedbackOverlay::Shapes(&split);
            ASSERT_EQ(shapes.size(), 1);
            EXPECT_EQ(shapes[0].kind, FeedbackShape::FilledRect);
            EXPECT_EQ(shapes[0].rect, QRect(150, 0, 4, 200));
        }
        // Far outside: clamped to the minimum pane size.
        SendMouse(&split, QEvent::MouseMove, QPoint(-30, 60), Qt::NoButton, Qt::LeftButton);
        // Coming back from outside, the bar meets the mouse at the same offset (202 - 2 = 200), so
        // clamping has not shifted the grab point.
        SendMouse(&split, QEvent::MouseMove, QPoint(202, 60), Qt::NoButton, Qt::LeftButton);
        SendMouse(&split, QEvent::MouseButtonRelease, QPoint(202, 60), Qt::LeftButton, Qt::NoButton);
        EXPECT_FALSE(split.IsDragging());
        EXPECT_FALSE(split.HasCapture());
        EXPECT_EQ(split.GetSplitterPos(), 200) << full;
        EXPECT_EQ(left.width(), 200);
        EXPECT_TRUE(FeedbackOverlay::Shapes(&split).isEmpty());

        // A double click on the bar centres it; elsewhere nothing happens.
        SendMouse(&split, QEvent::MouseButtonDblClick, QPoint(20, 20), Qt::LeftButton, Qt::LeftButton);
        EXPECT_EQ(split.GetSplitterPos(), 200);
        // 201 lies on the bar, now at 200 to 203. The middle is (304 - 4) / 2 = 150.
        SendMouse(&split, QEvent::MouseButtonDblClick, QPoint(201, 20), Qt::LeftButton, Qt::LeftButton);
        EXPECT_EQ(split.GetSplitterPos(), 150);
    }
}

TEST_F(Splitters, CursorOverTheBar)
{
    CkxSplitterWindowT<0> split;
    split.Create(&host, QRect(0, 0, 200, 204));
    // The centred bar starts at (204 - 4) / 2 = 100, so row 101 is on it. No button is down:
    // hovering alone sets the cursor.
    SendMouse(&split, QEvent::MouseMove, QPoint(50, 101), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(split.cursor().shape(), Qt::SizeVerCursor);
    SendMouse(&split, QEvent::MouseMove, QPoint(50, 20), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(split.cursor().shape(), Qt::ArrowCursor);
    // A press beside the bar starts nothing.
    SendMouse(&split, QEvent::MouseButtonPress, QPoint(50, 20), Qt::LeftButton, Qt::LeftButton);
    EXPECT_FALSE(split.IsDragging());
}

TEST_F(Splitters, BarAndEmptyPanePixels)
{
    CkxSplitterWindowT<1> split;
    split.Create(&host, QRect(0, 0, 104, 60));
    QWidget right;
    // With no left pane the splitter has to paint that area itself.
    split.SetSplitterPanes(nullptr, &right);
    split.SetSplitterPos(50);
    QImage image(split.size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    // Without the DrawChildren flag the right pane is left out, and only the splitter's own
    // painting is seen.
    split.render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);

    // The expected picture: the bar filled as the panel painter fills it, the
    // empty left pane with a sunken edge around the workspace colour.
    QImage expected(split.size(), QImage::Format_RGB32);
    expected.fill(Qt::magenta);
    {
        CImageDC dc(expected);
        RECT bar{50, 0, 54, 60};
        FillPanelBarRect(dc, bar);
        RECT pane{0, 0, 50, 60};
        // BF_ADJUST shrinks the rectangle to the inside of the edge, so the fill below does not
        // cover it.
        DrawEdge(dc, &pane, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
        FillRect(dc, &pane, GetSysColorBrush(COLOR_APPWORKSPACE));
    }
    // Stops at 54, the end of the bar; what follows belongs to the right pane.
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 54; ++x)
            ASSERT_EQ(image.pixel(x, y), expected.pixel(x, y)) << x << "," << y;
    const QColor btnFace = QColor::fromRgb(GetRValue(GetSysColor(COLOR_BTNFACE)), GetGValue(GetSysColor(COLOR_BTNFACE)),
                                           GetBValue(GetSysColor(COLOR_BTNFACE)));
    // Checked against the system colours too, since a fault in the shared painter would show in
    // both pictures alike.
    EXPECT_EQ(QColor(image.pixel(51, 30)), btnFace);
    const COLORREF ws = GetSysColor(COLOR_APPWORKSPACE);
    EXPECT_EQ(QColor(image.pixel(20, 30)), QColor(GetRValue(ws), GetGValue(ws), GetBValue(ws)));
}

TEST_F(Splitters, ClientEdgeBarHasRaisedLongSides)
{
    CkxSplitterWindowT<0> split;
    split.SetClientEdge(true);
    split.Create(&host, QRect(0, 0, 60, 104));
    QWidget a, b;
    split.SetSplitterPanes(&a, &b);
    split.SetSplitterPos(40);
    RECT bar;
    ASSERT_TRUE(split.GetSplitterBarRect(&bar));
    // The client edge moves everything in by 2: the bar starts at 2 + 40 = 42, is 60 - 4 = 56 wide
    // and 4 + 4 = 8 high.
    EXPECT_EQ(ToQRect(bar), QRect(2, 42, 56, 8));
    QImage image(split.size(), QImage::Format_RGB32);
    split.render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    QImage expected(8, 8, QImage::Format_RGB32);
    {
        CImageDC dc(expected);
        RECT r{0, 0, 8, 8};
        FillPanelBarRect(dc, RECT{0, 0, 8, 8});
        // Only the long sides are raised, so any column away from the ends looks the same and
        // comparing one is enough.
        DrawEdge(dc, &r, EDGE_RAISED, BF_TOP | BF_BOTTOM);
    }
    for (int y = 0; y < 8; ++y)
        EXPECT_EQ(image.pixel(20, 42 + y), expected.pixel(4, y)) << y;
}

TEST_F(Splitters, FocusGoesToTheDefaultPane)
{
    CkxSplitterWindowT<1> split;
    split.Create(&host, QRect(0, 0, 300, 200));
    QWidget a, b;
    b.setFocusPolicy(Qt::StrongFocus);
    split.SetSplitterPanes(&a, &b);
    EXPECT_TRUE(split.SetDefaultActivePane(SPLIT_PANE_RIGHT));
    // A refused pane number leaves the earlier choice in force, as the focus check below relies on
    // it.
    EXPECT_FALSE(split.SetDefaultActivePane(5));
    host.activateWindow();
    split.SendMessage(WM_SETFOCUS, 0, 0);
    // The window system may not activate the host in a test run. Its focusWidget() still names the
    // child that was given the focus.
    EXPECT_TRUE(b.hasFocus() || QApplication::focusWidget() == &b || host.focusWidget() == &b);
}

} // namespace
