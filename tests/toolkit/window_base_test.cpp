/*
 * Sends synthetic Qt events to a window derived from CKXWindowBase and checks which handlers run,
 * with which arguments and in which order. The handlers append a line to one log, and the
 * superclass procedure adds "default" with the message number, so the place of that entry tells
 * whether the default ran before the handler, after it or without it. Tests clear the log, send an
 * event and compare the strings. The mapping of keys and modifiers is also checked directly,
 * without a window.
 */
#include "toolkit/kx_window_base.h"

#include "platform/win/cursors.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace KXReuse;

namespace {

// Records every handler call and every visit of the superclass procedure.
class CRecordingWindow : public CKXWindowBase {
public:
    CRecordingWindow()
    {
        // Logs first and then forwards to DefWindowProcW, so the window keeps its default
        // behaviour while being observed.
        SetSuperWindowProc([this](CKXWindowBase* w, UINT message, WPARAM wp, LPARAM lp) {
            log.push_back("default " + std::to_string(message));
            return DefWindowProcW(w, message, wp, lp);
        });
    }
    void OnCreate() override { log.push_back("create"); }
    void OnDestroy() override { log.push_back("destroy"); }
    void OnFinalMessage(QWidget*) override { log.push_back("final"); }
    void OnSize(UINT cx, UINT cy) override { log.push_back("size " + std::to_string(cx) + " " + std::to_string(cy)); }
    void OnMouseMove(UINT flags, int x, int y) override { log.push_back("move " + Args(flags, x, y)); }
    // Unlike the other handlers this one calls the base after logging, because a test reads the
    // cursor shape that the base sets.
    void OnSetCursor(int x, int y) override
    {
        log.push_back("cursor " + std::to_string(x) + " " + std::to_string(y));
        CKXWindowBase::OnSetCursor(x, y);
    }
    void OnKeyDown(UINT flags, UINT vk) override { log.push_back("keydown " + std::to_string(flags) + " " + std::to_string(vk)); }
    void OnKeyUp(UINT flags, UINT vk) override { log.push_back("keyup " + std::to_string(flags) + " " + std::to_string(vk)); }
    void OnChar(UINT ch) override { log.push_back("char " + std::to_string(ch)); }
    void OnButtonDown(int b, UINT flags, int x, int y) override { log.push_back("down " + std::to_string(b) + " " + Args(flags, x, y)); }
    void OnButtonUp(int b, UINT flags, int x, int y) override { log.push_back("up " + std::to_string(b) + " " + Args(flags, x, y)); }
    void OnButtonDblClk(int b, UINT flags, int x, int y) override { log.push_back("dbl " + std::to_string(b) + " " + Args(flags, x, y)); }
    void OnPaint(HDC__*) override { log.push_back("paint"); }

    static std::string Args(UINT flags, int x, int y)
    {
        return std::to_string(flags) + " " + std::to_string(x) + " " + std::to_string(y);
    }
    std::vector<std::string> log;
};

// Delivers the event synchronously, so the log is complete on return. The button is the one that
// changed and buttons are those still held, which is why a release passes NoButton.
void SendMouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent event(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, buttons, modifiers);
    QApplication::sendEvent(w, &event);
}

// The text is what a character message is made from; the key and modifiers give the virtual key
// and its flags.
void SendKey(QWidget* w, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
             const QString& text = QString(), bool autoRepeat = false)
{
    QKeyEvent event(type, key, modifiers, text, autoRepeat);
    QApplication::sendEvent(w, &event);
}

class WindowBase : public ::testing::Test {
protected:
    void SetUp() override
    {
        parent.resize(300, 200);
        parent.show();
        window.Create(&parent, QRect(10, 10, 120, 80));
        // Drops what creation logged, so tests see only the results of their own events.
        window.log.clear();
    }
    // Must stay declared before window. Members are destroyed in reverse order, so the child goes
    // first; a QWidget deletes the children it still has, and window is a member, not a heap
    // object.
    QWidget parent;
    CRecordingWindow window;
};

TEST_F(WindowBase, CreateAndDestroyReachTheirHandlers)
{
    CRecordingWindow other;
    other.Create(&parent, QRect(0, 0, 40, 30));
    // Only the first entry is checked, as further messages may follow creation.
    EXPECT_EQ(other.log.front(), "create");
    EXPECT_TRUE(other.IsWindow());
    other.log.clear();
    // Ends the window but not the C++ object, which can still be queried afterwards. It must also
    // lose its parent, or that parent would later delete a local variable.
    other.DestroyWindow();
    EXPECT_EQ(other.log, (std::vector<std::string>{"destroy", "final"}));
    EXPECT_FALSE(other.IsWindow());
    EXPECT_EQ(other.parentWidget(), nullptr);
}

// A press reaches its handler alone, while a release and a double click pass through the
// superclass procedure first.
TEST_F(WindowBase, ButtonsFollowTheirDispatchOrder)
{
    struct Case {
        QEvent::Type type;
        Qt::MouseButton button;
        Qt::MouseButtons held;
        std::vector<std::string> expected;
    };
    const UINT down = WM_LBUTTONDOWN;
    // The buttons are numbered left 1, right 2 and middle 3, so "down 2 0 5 6" is the right button
    // without modifiers at (5, 6). The held button adds nothing to the flags. WM_LBUTTONDOWN + 1
    // is WM_LBUTTONUP, 514.
    const std::vector<Case> cases = {
        {QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, {"down 2 0 5 6"}},
        {QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {"down 1 0 5 6"}},
        {QEvent::MouseButtonPress, Qt::MiddleButton, Qt::MiddleButton, {"down 3 0 5 6"}},
        {QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, {"default " + std::to_string(down + 1), "up 1 0 5 6"}},
        {QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, {"default " + std::to_string(WM_RBUTTONUP), "up 2 0 5 6"}},
        {QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, {"default " + std::to_string(WM_LBUTTONDBLCLK), "dbl 1 0 5 6"}},
        {QEvent::MouseButtonDblClick, Qt::MiddleButton, Qt::MiddleButton, {"default " + std::to_string(WM_MBUTTONDBLCLK), "dbl 3 0 5 6"}},
    };
    for (const Case& c : cases) {
        window.log.clear();
        SendMouse(&window, c.type, QPoint(5, 6), c.button, c.held);
        EXPECT_EQ(window.log, c.expected) << c.expected.back();
    }
}

TEST_F(WindowBase, MouseMoveAsksForTheCursorAndDecodesSignedCoordinates)
{
    SendMouse(&window, QEvent::MouseMove, QPoint(7, 9), Qt::NoButton, Qt::NoButton,
              Qt::ControlModifier | Qt::ShiftModifier);
    // 512 is WM_MOUSEMOVE, and the flags 5 are Shift 1 plus Control 4. The cursor is asked for
    // before the move is handled.
    EXPECT_EQ(window.log, (std::vector<std::string>{"cursor 7 9", "default 512", "move 5 7 9"}));
    EXPECT_EQ(KXPlatform::CursorIdOf(window.cursor().shape()), KXPlatform::IDC_ARROW);

    // Captured outside the window: negative client coordinates, no cursor request.
    window.log.clear();
    window.SetCapture();
    SendMouse(&window, QEvent::MouseMove, QPoint(-3, -40), Qt::NoButton, Qt::LeftButton, Qt::AltModifier);
    window.ReleaseCapture();
    // The coordinates travel as 16-bit halves of one parameter; read as unsigned, -3 would arrive
    // as 65533. The flag 2 is Alt, and 533 is WM_CAPTURECHANGED, sent by ReleaseCapture.
    EXPECT_EQ(window.log, (std::vector<std::string>{"default 512", "move 2 -3 -40", "default 533"}));
}

TEST_F(WindowBase, CaptureTakesTheMouseEventsOfOtherWindows)
{
    // A sibling at (150, 20) gets the events; the captured window takes them at its own coordinates.
    CRecordingWindow other;
    other.Create(&parent, QRect(150, 20, 100, 60));
    other.log.clear();
    window.SetCapture();
    SendMouse(&other, QEvent::MouseMove, QPoint(5, 6), Qt::NoButton, Qt::LeftButton);
    SendMouse(&other, QEvent::MouseButtonRelease, QPoint(5, 6), Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(other.log.empty());
    // Both windows lie in the same parent, so x is 150 + 5 - 10 = 145 and y is 20 + 6 - 10 = 16.
    // The x lies beyond the window's width of 120, so coordinates are not clipped.
    EXPECT_EQ(window.log, (std::vector<std::string>{"default 512", "move 0 145 16", "default 514", "up 1 0 145 16"}));
    window.ReleaseCapture();
    // Clearing after ReleaseCapture removes its 533 entry, which would otherwise fail the empty
    // check below.
    window.log.clear();
    SendMouse(&other, QEvent::MouseMove, QPoint(5, 6), Qt::NoButton, Qt::LeftButton);
    EXPECT_TRUE(window.log.empty());
    EXPECT_EQ(other.log, (std::vector<std::string>{"default 512", "move 0 5 6"}));
}

TEST_F(WindowBase, KeysGiveVirtualKeysFlagsAndCharacters)
{
    SendKey(&window, QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier, "A");
    // 256 is WM_KEYDOWN and 258 is WM_CHAR; each goes to the default before its handler. The
    // release below gives 257, WM_KEYUP, and no character although the event carries text.
    EXPECT_EQ(window.log, (std::vector<std::string>{"default 256", "keydown 1 65", "default 258", "char 65"}));
    window.log.clear();
    SendKey(&window, QEvent::KeyRelease, Qt::Key_A, Qt::ShiftModifier, "A");
    EXPECT_EQ(window.log, (std::vector<std::string>{"default 257", "keyup 1 65"}));

    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        std::string expected;
    };
    // The keypad's 7 must give 103 and not the 55 of the digit row. Control and Shift report their
    // own flag, 4 and 1, though the event has no modifiers. Control with Alt, 4 + 2 = 6, is still
    // an ordinary key press.
    const std::vector<Case> cases = {
        {Qt::Key_Return, Qt::NoModifier, "\r", "keydown 0 13"},
        {Qt::Key_Escape, Qt::NoModifier, "\x1b", "keydown 0 27"},
        {Qt::Key_Delete, Qt::NoModifier, "", "keydown 0 46"},
        {Qt::Key_Left, Qt::ControlModifier, "", "keydown 4 37"},
        {Qt::Key_F5, Qt::NoModifier, "", "keydown 0 116"},
        {Qt::Key_7, Qt::KeypadModifier, "7", "keydown 0 103"},
        {Qt::Key_Minus, Qt::NoModifier, "-", "keydown 0 189"},
        {Qt::Key_Control, Qt::NoModifier, "", "keydown 4 17"},
        {Qt::Key_Shift, Qt::NoModifier, "", "keydown 1 16"},
        {Qt::Key_X, Qt::ControlModifier | Qt::AltModifier, "", "keydown 6 88"},
    };
    for (const Case& c : cases) {
        window.log.clear();
        SendKey(&window, QEvent::KeyPress, c.key, c.modifiers, c.text);
        ASSERT_GE(window.log.size(), 2u);
        // Entry 0 is the default's visit and entry 1 the handler; keys with text may log a
        // character after these.
        EXPECT_EQ(window.log[1], c.expected);
    }

    // Releasing Shift: the keyboard no longer holds it.
    window.log.clear();
    SendKey(&window, QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier);
    // The event still names Shift as a modifier, but the flags must be 0: the key being released
    // is taken out.
    EXPECT_EQ(window.log.back(), "keyup 0 16");

    // Alt alone makes system keys, which the base leaves to the default.
    window.log.clear();
    SendKey(&window, QEvent::KeyPress, Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(window.log, (std::vector<std::string>{"default " + std::to_string(WM_SYSKEYDOWN)}));
}

TEST_F(WindowBase, SizeCallsTheHandlerBeforeTheDefault)
{
    window.resize(70, 33);
    QApplication::processEvents();
    ASSERT_GE(window.log.size(), 2u);
    // The reverse of the mouse order: the handler runs first, then the default gets 5, WM_SIZE.
    // Later entries, such as a paint, are allowed.
    EXPECT_EQ(window.log[0], "size 70 33");
    EXPECT_EQ(window.log[1], "default 5");
}

TEST_F(WindowBase, PaintGivesAContextAndMessagesGoThroughTheProcedure)
{
    QImage image(window.size(), QImage::Format_RGB32);
    // Rendering into an image calls the paint handler at once, without waiting for the screen to
    // expose the window.
    window.render(&image);
    EXPECT_NE(std::find(window.log.begin(), window.log.end(), "paint"), window.log.end());

    // An unhandled message goes to the superclass procedure.
    window.log.clear();
    EXPECT_EQ(window.SendMessage(0x0401, 1, 2), 0);
    EXPECT_EQ(window.log, (std::vector<std::string>{"default 1025"}));
    // TRUE marks the cursor request as handled.
    EXPECT_EQ(window.SendMessage(WM_SETCURSOR, 0, 0), TRUE);
}

TEST(WindowKeys, VirtualKeyTable)
{
    EXPECT_EQ(VirtualKeyFromQt(Qt::Key_Z, Qt::NoModifier), 0x5Au);
    EXPECT_EQ(VirtualKeyFromQt(Qt::Key_0, Qt::NoModifier), 0x30u);
    EXPECT_EQ(VirtualKeyFromQt(Qt::Key_Plus, Qt::KeypadModifier), VK_ADD);
    // A shifted character maps back to the key that types it, here the 1 key, and not to a code of
    // its own. An unknown key gives 0.
    EXPECT_EQ(VirtualKeyFromQt(Qt::Key_Exclam, Qt::ShiftModifier), UINT('1'));
    EXPECT_EQ(VirtualKeyFromQt(Qt::Key_PageDown, Qt::NoModifier), VK_NEXT);
    EXPECT_EQ(VirtualKeyFromQt(Qt::Key_unknown, Qt::NoModifier), 0u);
    EXPECT_EQ(KeyFlagsFromModifiers(Qt::ControlModifier | Qt::ShiftModifier), 5u);
    EXPECT_EQ(KeyFlagsFromModifiers(Qt::AltModifier), 2u);
}

} // namespace
