/*
 * Checks a Windows-style API layer that runs on Qt widgets: metrics and settings with fixed
 * answers, the map between cursor ids and Qt shapes, signed coordinates packed into an LPARAM, and
 * the message queue. The message tests attach a handler to a widget, post to it, and then call
 * ProcessPostedMessages, which is where queued messages reach the handler. SendMessage skips the
 * queue and calls the handler at once. Messages still queued for a destroyed widget are dropped.
 */
#include "platform/win/cursors.h"
#include "platform/win/posted_message.h"
#include "platform/win/system_metrics.h"
#include "tests/support/test_environment.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace KXPlatform;

TEST(SystemMetrics, AnswersTheValuesOfA96DpiDesktop)
{
    const struct {
        int index;
        int value;
    } cases[] = {
        {SM_CXDRAG, 4},     {SM_CYDRAG, 4},       {SM_CXVSCROLL, 17}, {SM_CYHSCROLL, 17},
        {SM_CXEDGE, 2},     {SM_CYEDGE, 2},       {SM_CXBORDER, 1},   {SM_CYBORDER, 1},
        {SM_CXSIZEFRAME, 4}, {SM_CYSIZEFRAME, 4}, {SM_CXDOUBLECLK, 4}, {12345, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetSystemMetrics(c.index), c.value) << c.index;
    // The screen size depends on the machine, so only its sign can be checked.
    EXPECT_GT(GetSystemMetrics(SM_CXSCREEN), 0);
    EXPECT_GT(GetSystemMetrics(SM_CYSCREEN), 0);
}

TEST(SystemMetrics, SettingsAndTimes)
{
    UINT lines = 0;
    EXPECT_TRUE(SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &lines, 0));
    EXPECT_EQ(lines, 3u);
    BOOL full = FALSE;
    EXPECT_TRUE(SystemParametersInfo(SPI_GETDRAGFULLWINDOWS, 0, &full, 0));
    EXPECT_TRUE(full);
    RECT work;
    EXPECT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0));
    EXPECT_GT(work.right, work.left);
    // A null output pointer makes even a known setting fail, and an unlisted code fails with a
    // valid pointer.
    EXPECT_FALSE(SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, nullptr, 0));
    EXPECT_FALSE(SystemParametersInfo(0x7777, 0, &lines, 0));
    EXPECT_EQ(GetCaretBlinkTime(), 530u);
    EXPECT_EQ(GetDoubleClickTime(), 500u);
}

TEST(Cursors, MapPlatformNamesToQtShapes)
{
    const struct {
        int id;
        Qt::CursorShape shape;
    } cases[] = {
        {IDC_ARROW, Qt::ArrowCursor},        {IDC_CROSS, Qt::CrossCursor},       {IDC_NO, Qt::ForbiddenCursor},
        {IDC_SIZEWE, Qt::SizeHorCursor},     {IDC_SIZENS, Qt::SizeVerCursor},    {IDC_SIZENWSE, Qt::SizeFDiagCursor},
        {IDC_SIZENESW, Qt::SizeBDiagCursor}, {IDC_SIZEALL, Qt::SizeAllCursor},   {IDC_HAND, Qt::PointingHandCursor},
        {IDC_IBEAM, Qt::IBeamCursor},        {IDC_WAIT, Qt::WaitCursor},         {IDC_SPLITH, Qt::SplitHCursor},
        {IDC_SPLITV, Qt::SplitVCursor},
    };
    // The map is checked in both directions, so two ids in this table may not share a shape:
    // CursorIdOf could return only one of them.
    for (const auto& c : cases) {
        EXPECT_TRUE(IsStandardCursor(c.id));
        EXPECT_EQ(CursorShapeOf(c.id), c.shape) << c.id;
        EXPECT_EQ(CursorIdOf(c.shape), c.id);
    }
    // A non-standard id falls back to the arrow, so CursorShapeOf alone cannot tell it from
    // IDC_ARROW.
    EXPECT_FALSE(IsStandardCursor(1));
    EXPECT_EQ(CursorShapeOf(1), Qt::ArrowCursor);

    QWidget w;
    SetCursor(&w, IDC_SIZEWE);
    EXPECT_EQ(w.cursor().shape(), Qt::SizeHorCursor);
    SetCursor(&w, IDC_NO);
    EXPECT_EQ(w.cursor().shape(), Qt::ForbiddenCursor);
    SetCursor(nullptr, IDC_NO);  // no window: nothing happens
}

TEST(PostedMessages, AreQueuedAndDroppedForDestroyedWindows)
{
    struct Call {
        UINT message;
        WPARAM w;
        LPARAM l;
    };
    std::vector<Call> calls;
    auto alive = std::make_unique<QWidget>();
    auto doomed = std::make_unique<QWidget>();
    int doomedCalls = 0;
    SetMessageHandler(alive.get(), [&](UINT m, WPARAM w, LPARAM l) -> LRESULT {
        calls.push_back({m, w, l});
        return 0;
    });
    SetMessageHandler(doomed.get(), [&](UINT, WPARAM, LPARAM) -> LRESULT { return ++doomedCalls; });

    EXPECT_TRUE(PostMessage(alive.get(), 2025, 7, -3));
    EXPECT_TRUE(PostMessage(alive.get(), WM_COMMAND, MAKEWPARAM(401, 0), 0));
    EXPECT_TRUE(PostMessage(doomed.get(), 2025, 1, 1));
    EXPECT_TRUE(calls.empty());  // queued, not called
    // The window goes while its message is still queued; the two messages for the other window
    // must still arrive in posting order.
    doomed.reset();
    ProcessPostedMessages();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].message, 2025u);
    EXPECT_EQ(calls[0].w, 7u);
    EXPECT_EQ(calls[0].l, -3);
    EXPECT_EQ(LOWORD(calls[1].w), 401);
    EXPECT_EQ(doomedCalls, 0);

    QWidget silent;
    EXPECT_FALSE(PostMessage(&silent, 2025, 0, 0));  // no handler
    EXPECT_FALSE(PostMessage(nullptr, 2025, 0, 0));
    // The handler runs inside SendMessage, so the count goes from 2 to 3 without
    // ProcessPostedMessages.
    EXPECT_EQ(SendMessage(alive.get(), 5, 0, 0), 0);
    EXPECT_EQ(calls.size(), 3u);
    SetMessageHandler(alive.get(), {});
    EXPECT_FALSE(HasMessageHandler(alive.get()));
}

TEST(PostedMessages, HandlerMayDestroyItsWindow)
{
    auto* window = new QWidget;
    int calls = 0;
    SetMessageHandler(window, [&](UINT, WPARAM, LPARAM) -> LRESULT {
        ++calls;
        // The window is deleted while its own handler runs, with a second message still queued.
        // That message must be dropped, so the count stays at 1.
        delete window;
        return 0;
    });
    PostMessage(window, 2025, 0, 0);
    PostMessage(window, 2025, 0, 0);
    ProcessPostedMessages();
    EXPECT_EQ(calls, 1);
}

TEST(LParam, SignedCoordinates)
{
    // The cast wraps -3 to 65533 in the low word, and GET_X_LPARAM has to sign-extend it back to
    // -3.
    const LPARAM l = MAKELPARAM(static_cast<WORD>(-3), 12);
    EXPECT_EQ(GET_X_LPARAM(l), -3);
    EXPECT_EQ(GET_Y_LPARAM(l), 12);
}
