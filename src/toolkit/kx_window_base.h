#pragma once
// The common base of the designer's own child windows: Qt's events arrive as
// window messages and are dispatched to virtual handlers with decoded
// arguments, so that each window overrides only what it needs.
#include "platform/win/win_types.h"
#include "kx/com/types.h"

#include <QWidget>

#include <functional>

struct HDC__;

namespace KXReuse {

using KXPlatform::LPARAM;
using KXPlatform::LRESULT;
using KXPlatform::WPARAM;

// Window messages the window base produces from Qt's events.
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_SETTINGCHANGE = 0x001A;
constexpr UINT WM_SETCURSOR = 0x0020;
constexpr UINT WM_NOTIFY = 0x004E;
constexpr UINT WM_CONTEXTMENU = 0x007B;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCHAR = 0x0106;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
constexpr UINT WM_MOUSEWHEEL = 0x020A;
constexpr UINT WM_CAPTURECHANGED = 0x0215;
constexpr UINT WM_MOUSELEAVE = 0x02A3;

constexpr WPARAM SIZE_RESTORED = 0;
constexpr WORD HTCLIENT = 1;

// wParam flags of mouse messages.
constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_MBUTTON = 0x0010;

// Key flags of the handlers: the keyboard state while the message is handled.
constexpr UINT kKeyFlagShift = 1;
constexpr UINT kKeyFlagAlt = 2;
constexpr UINT kKeyFlagCtrl = 4;

// Button numbers of the button handlers.
constexpr int kButtonLeft = 1;
constexpr int kButtonRight = 2;
constexpr int kButtonMiddle = 3;

// Virtual-key codes.
constexpr UINT VK_LBUTTON = 0x01;
constexpr UINT VK_RBUTTON = 0x02;
constexpr UINT VK_CANCEL = 0x03;
constexpr UINT VK_MBUTTON = 0x04;
constexpr UINT VK_BACK = 0x08;
constexpr UINT VK_TAB = 0x09;
constexpr UINT VK_CLEAR = 0x0C;
constexpr UINT VK_RETURN = 0x0D;
constexpr UINT VK_SHIFT = 0x10;
constexpr UINT VK_CONTROL = 0x11;
constexpr UINT VK_MENU = 0x12;
constexpr UINT VK_PAUSE = 0x13;
constexpr UINT VK_CAPITAL = 0x14;
constexpr UINT VK_ESCAPE = 0x1B;
constexpr UINT VK_SPACE = 0x20;
constexpr UINT VK_PRIOR = 0x21;
constexpr UINT VK_NEXT = 0x22;
constexpr UINT VK_END = 0x23;
constexpr UINT VK_HOME = 0x24;
constexpr UINT VK_LEFT = 0x25;
constexpr UINT VK_UP = 0x26;
constexpr UINT VK_RIGHT = 0x27;
constexpr UINT VK_DOWN = 0x28;
constexpr UINT VK_SNAPSHOT = 0x2C;
constexpr UINT VK_INSERT = 0x2D;
constexpr UINT VK_DELETE = 0x2E;
constexpr UINT VK_HELP = 0x2F;
constexpr UINT VK_LWIN = 0x5B;
constexpr UINT VK_APPS = 0x5D;
constexpr UINT VK_NUMPAD0 = 0x60;
constexpr UINT VK_MULTIPLY = 0x6A;
constexpr UINT VK_ADD = 0x6B;
constexpr UINT VK_SUBTRACT = 0x6D;
constexpr UINT VK_DECIMAL = 0x6E;
constexpr UINT VK_DIVIDE = 0x6F;
constexpr UINT VK_F1 = 0x70;
constexpr UINT VK_F10 = 0x79;
constexpr UINT VK_NUMLOCK = 0x90;
constexpr UINT VK_SCROLL = 0x91;
constexpr UINT VK_OEM_1 = 0xBA;       // ;:
constexpr UINT VK_OEM_PLUS = 0xBB;    // =+
constexpr UINT VK_OEM_COMMA = 0xBC;   // ,<
constexpr UINT VK_OEM_MINUS = 0xBD;   // -_
constexpr UINT VK_OEM_PERIOD = 0xBE;  // .>
constexpr UINT VK_OEM_2 = 0xBF;       // /?
constexpr UINT VK_OEM_3 = 0xC0;       // `~
constexpr UINT VK_OEM_4 = 0xDB;       // [{
constexpr UINT VK_OEM_5 = 0xDC;       // \|
constexpr UINT VK_OEM_6 = 0xDD;       // ]}
constexpr UINT VK_OEM_7 = 0xDE;       // '"

// The virtual-key code of a Qt key (the keypad modifier picks the number pad
// codes); 0 for a key without one.
UINT VirtualKeyFromQt(int key, Qt::KeyboardModifiers modifiers);
// Whether Qt can grab the mouse for the window (shown, on a platform that grabs).
bool CanGrabMouse(const QWidget* window);
// The key flags of a modifier state.
UINT KeyFlagsFromModifiers(Qt::KeyboardModifiers modifiers);

class CKXWindowBase : public QWidget {
public:
    // The window procedure: dispatch, else the superclass procedure.
    using WindowProc = LRESULT (*)(CKXWindowBase* window, UINT message, WPARAM wParam, LPARAM lParam);
    // The superclass procedure; it starts as DefWindowProcW, Qt's own handling.
    using SuperWindowProc = std::function<LRESULT(CKXWindowBase* window, UINT message, WPARAM wParam, LPARAM lParam)>;

    explicit CKXWindowBase(QWidget* parent = nullptr);

    // Dispatch of the messages the base handles; true when handled (result set).
    virtual BOOL ProcessWindowMessage(QWidget* window, UINT message, WPARAM wParam, LPARAM lParam,
                                      LRESULT& result, DWORD messageMapId = 0);
    ~CKXWindowBase() override;
    virtual WindowProc GetWindowProc();
    // After the window is destroyed; the object itself stays.
    virtual void OnFinalMessage(QWidget* window);
    virtual void OnCreate();
    virtual void OnDestroy();
    virtual void OnSize(UINT cx, UINT cy);
    virtual void OnMouseMove(UINT keyFlags, int x, int y);
    // Client coordinates of the cursor; the base shows the arrow.
    virtual void OnSetCursor(int x, int y);
    virtual void OnKeyDown(UINT keyFlags, UINT virtualKey);
    virtual void OnKeyUp(UINT keyFlags, UINT virtualKey);
    virtual void OnPaint(HDC__* dc);
    virtual void OnButtonDown(int button, UINT keyFlags, int x, int y);
    virtual void OnButtonUp(int button, UINT keyFlags, int x, int y);
    virtual void OnButtonDblClk(int button, UINT keyFlags, int x, int y);
    virtual void OnChar(UINT character);

    // Makes the window a child of parent at rect, sends WM_CREATE and shows it.
    bool Create(QWidget* parent, const QRect& rect = QRect(), bool visible = true);
    // Sends WM_DESTROY, hides and detaches the window, then OnFinalMessage.
    void DestroyWindow();
    bool IsWindow() const { return m_created; }

    // Runs a message through the window procedure (posted messages arrive here too).
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // The superclass procedure for the message being handled.
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Qt's own handling of the event being dispatched; 0 for a message without one.
    static LRESULT DefWindowProcW(CKXWindowBase* window, UINT message, WPARAM wParam, LPARAM lParam);
    void SetSuperWindowProc(SuperWindowProc proc);

    // The keyboard state as key flags (bit 1 Shift, 2 Alt, 4 Ctrl).
    UINT GetKeyFlags() const;

    // Mouse capture: every mouse message goes to the window until released.
    void SetCapture();
    void ReleaseCapture();
    bool HasCapture() const { return m_capture; }

protected:
    bool event(QEvent* event) override;
    // Tab and Backtab are keys of the window, as on a window outside a dialog;
    // the focus never moves on by itself.
    bool focusNextPrevChild(bool) override { return false; }

private:
    static LRESULT StaticWindowProc(CKXWindowBase* window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Dispatch(QEvent* event, UINT message, WPARAM wParam, LPARAM lParam);
    bool DispatchMouse(QEvent* event);
    bool DispatchKey(QEvent* event);
    void DispatchSetCursor(QPoint client);

    SuperWindowProc m_superProc;
    QEvent* m_currentEvent = nullptr;
    bool m_defaultDone = false;
    Qt::KeyboardModifiers m_eventModifiers;
    bool m_hasEventModifiers = false;
    // The cursor position of the mouse event that asks for the cursor.
    QPoint m_cursorPos;
    bool m_hasCursorPos = false;
    bool m_created = false;
    bool m_capture = false;
};

} // namespace KXReuse
