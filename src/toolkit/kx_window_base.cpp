/*
 * Translates Qt events into window messages and feeds them to virtual handlers with decoded
 * arguments. The event override picks the message and its parameters, Dispatch runs it through the
 * window procedure, and ProcessWindowMessage calls the handler; a message it leaves unhandled goes
 * to DefWindowProc, which ends in Qt's own event handling unless a superclass procedure is set.
 * While a message runs, m_currentEvent holds the Qt event behind it, or null for a message sent by
 * code. Mouse capture is a real Qt grab where possible, else a file-wide pointer that
 * DispatchMouse consults. Create connects the window to posted messages and DestroyWindow
 * disconnects it.
 */
#include "kx_window_base.h"

#include "kx_exception.h"
#include "platform/gdi/gdi.h"
#include "platform/win/cursors.h"
#include "platform/win/feedback_overlay.h"
#include "platform/win/posted_message.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPointer>
#include <QPainter>
#include <QResizeEvent>
#include <QWheelEvent>

#include <exception>

namespace KXReuse {

using KXPlatform::GET_X_LPARAM;
using KXPlatform::GET_Y_LPARAM;
using KXPlatform::HIWORD;
using KXPlatform::LOWORD;
using KXPlatform::MAKELPARAM;
using KXPlatform::MAKEWPARAM;

namespace {

// One row of the lookup tables. Several Qt keys may share one code, so the tables work in one
// direction only, from key to code.
struct KeyMapping {
    int key;
    UINT vk;
};

// Keys whose code does not follow from the key's own value; the shifted
// symbols of the US layout give the code of their unshifted key.
constexpr KeyMapping kKeyTable[] = {
    {Qt::Key_Backspace, VK_BACK},   {Qt::Key_Tab, VK_TAB},         {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Clear, VK_CLEAR},      {Qt::Key_Return, VK_RETURN},   {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Shift, VK_SHIFT},      {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU},
    {Qt::Key_AltGr, VK_MENU},       {Qt::Key_Pause, VK_PAUSE},     {Qt::Key_CapsLock, VK_CAPITAL},
    {Qt::Key_Escape, VK_ESCAPE},    {Qt::Key_Space, VK_SPACE},     {Qt::Key_PageUp, VK_PRIOR},
    {Qt::Key_PageDown, VK_NEXT},    {Qt::Key_End, VK_END},         {Qt::Key_Home, VK_HOME},
    {Qt::Key_Left, VK_LEFT},        {Qt::Key_Up, VK_UP},           {Qt::Key_Right, VK_RIGHT},
    {Qt::Key_Down, VK_DOWN},        {Qt::Key_Print, VK_SNAPSHOT},  {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE},    {Qt::Key_Help, VK_HELP},       {Qt::Key_Meta, VK_LWIN},
    {Qt::Key_Super_L, VK_LWIN},     {Qt::Key_Menu, VK_APPS},       {Qt::Key_NumLock, VK_NUMLOCK},
    {Qt::Key_ScrollLock, VK_SCROLL},
    {Qt::Key_Semicolon, VK_OEM_1},  {Qt::Key_Colon, VK_OEM_1},     {Qt::Key_Equal, VK_OEM_PLUS},
    {Qt::Key_Plus, VK_OEM_PLUS},    {Qt::Key_Comma, VK_OEM_COMMA}, {Qt::Key_Less, VK_OEM_COMMA},
    {Qt::Key_Minus, VK_OEM_MINUS},  {Qt::Key_Underscore, VK_OEM_MINUS},
    {Qt::Key_Period, VK_OEM_PERIOD}, {Qt::Key_Greater, VK_OEM_PERIOD},
    {Qt::Key_Slash, VK_OEM_2},      {Qt::Key_Question, VK_OEM_2},  {Qt::Key_QuoteLeft, VK_OEM_3},
    {Qt::Key_AsciiTilde, VK_OEM_3}, {Qt::Key_BracketLeft, VK_OEM_4}, {Qt::Key_BraceLeft, VK_OEM_4},
    {Qt::Key_Backslash, VK_OEM_5},  {Qt::Key_Bar, VK_OEM_5},       {Qt::Key_BracketRight, VK_OEM_6},
    {Qt::Key_BraceRight, VK_OEM_6}, {Qt::Key_Apostrophe, VK_OEM_7}, {Qt::Key_QuoteDbl, VK_OEM_7},
    {Qt::Key_Exclam, '1'},          {Qt::Key_At, '2'},             {Qt::Key_NumberSign, '3'},
    {Qt::Key_Dollar, '4'},          {Qt::Key_Percent, '5'},        {Qt::Key_AsciiCircum, '6'},
    {Qt::Key_Ampersand, '7'},       {Qt::Key_Asterisk, '8'},       {Qt::Key_ParenLeft, '9'},
    {Qt::Key_ParenRight, '0'},
};

// Searched before kKeyTable when the keypad modifier is set, because the same Qt key has another
// code on the main keyboard: Key_Plus gives VK_ADD here but VK_OEM_PLUS there.
constexpr KeyMapping kKeypadTable[] = {
    {Qt::Key_Asterisk, VK_MULTIPLY}, {Qt::Key_Plus, VK_ADD},     {Qt::Key_Minus, VK_SUBTRACT},
    {Qt::Key_Period, VK_DECIMAL},    {Qt::Key_Comma, VK_DECIMAL}, {Qt::Key_Slash, VK_DIVIDE},
};

// Keeps the low 16 bits, so a negative value survives as two's complement: -5 becomes 0xFFFB,
// which GET_X_LPARAM reads back as -5. Coordinates left of or above the window depend on this
// during a capture.
WORD Word(int v) { return static_cast<WORD>(static_cast<SHORT>(v)); }

// Puts x in the low word and y in the high word, the layout that GET_X_LPARAM and GET_Y_LPARAM
// expect.
LPARAM PointParam(QPoint p) { return MAKELPARAM(Word(p.x()), Word(p.y())); }

// Describes the state after the event, as Qt reports it: on a release the released button is
// already gone from buttons, so its flag is not set.
WPARAM MouseKeyParam(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    WPARAM w = 0;
    if (buttons & Qt::LeftButton)
        w |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        w |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        w |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier)
        w |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        w |= MK_CONTROL;
    return w;
}

// 0 for a button without a message.
UINT ButtonMessage(Qt::MouseButton button, QEvent::Type type)
{
    // The down, up and double-click messages of a button have consecutive values, so the event
    // type only adds an offset: a right release is 0x0204 + 1 = 0x0205, WM_RBUTTONUP.
    UINT base = 0;
    switch (button) {
    case Qt::LeftButton: base = WM_LBUTTONDOWN; break;
    case Qt::RightButton: base = WM_RBUTTONDOWN; break;
    case Qt::MiddleButton: base = WM_MBUTTONDOWN; break;
    default: return 0;
    }
    switch (type) {
    case QEvent::MouseButtonPress: return base;
    case QEvent::MouseButtonRelease: return base + 1;
    case QEvent::MouseButtonDblClick: return base + 2;
    default: return 0;
    }
}

// Button number and kind (0 down, 1 up, 2 double click) of a button message.
bool DecodeButton(UINT message, int* button, int* kind)
{
    if (message < WM_LBUTTONDOWN || message > WM_MBUTTONDBLCLK)
        return false;
    // The nine button messages form three groups of three. WM_RBUTTONDBLCLK (0x0206) gives index
    // 5: 5 / 3 = 1 picks the right button, 5 % 3 = 2 means double click.
    const UINT index = message - WM_LBUTTONDOWN;
    static constexpr int kButtons[3] = {kButtonLeft, kButtonRight, kButtonMiddle};
    *button = kButtons[index / 3];
    *kind = static_cast<int>(index % 3);
    return true;
}

} // namespace

// Tries the number pad first, then the ranges that can be computed, then kKeyTable. A keypad key
// without a number pad code, such as Enter, falls through and gets its ordinary code, VK_RETURN.
UINT VirtualKeyFromQt(int key, Qt::KeyboardModifiers modifiers)
{
    if (modifiers & Qt::KeypadModifier) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return VK_NUMPAD0 + static_cast<UINT>(key - Qt::Key_0);
        for (const KeyMapping& m : kKeypadTable)
            if (m.key == key)
                return m.vk;
    }
    // Qt's values for digits and letters are their ASCII codes, which are also the virtual-key
    // codes, so Key_A gives 0x41 unchanged.
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        return static_cast<UINT>(key);
    // Both ranges are contiguous: F10 is 9 past F1, which gives 0x70 + 9 = 0x79, VK_F10.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return VK_F1 + static_cast<UINT>(key - Qt::Key_F1);
    for (const KeyMapping& m : kKeyTable)
        if (m.key == key)
            return m.vk;
    return 0;
}

// The window holding a capture that no pointer grab backs.
static QPointer<CKXWindowBase> g_flagCapture;

bool CanGrabMouse(const QWidget* window)
{
    // The offscreen platform has no pointer to grab; capture is then kept by the
    // windows themselves (g_flagCapture).
    return window && window->isVisible() && QGuiApplication::platformName() != QLatin1String("offscreen");
}

UINT KeyFlagsFromModifiers(Qt::KeyboardModifiers modifiers)
{
    UINT flags = 0;
    if (modifiers & Qt::ShiftModifier)
        flags |= kKeyFlagShift;
    if (modifiers & Qt::AltModifier)
        flags |= kKeyFlagAlt;
    if (modifiers & Qt::ControlModifier)
        flags |= kKeyFlagCtrl;
    return flags;
}

CKXWindowBase::CKXWindowBase(QWidget* parent) : QWidget(parent)
{
    // Windows report every mouse move, pressed or not.
    setMouseTracking(true);
}

// The message handler set by Create holds a raw pointer to this window, so it must be removed
// before the object goes. WM_DESTROY is not sent from here; only DestroyWindow sends it.
CKXWindowBase::~CKXWindowBase()
{
    if (g_flagCapture == this)
        g_flagCapture = nullptr;
    KXPlatform::SetMessageHandler(this, {});
}

// An override that returns FALSE, or passes the message on to this base, keeps the default
// handling; returning TRUE ends it, because StaticWindowProc then skips DefWindowProc. The order
// of handler and default handling differs by message, and overrides can rely on it.
BOOL CKXWindowBase::ProcessWindowMessage(QWidget*, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                         DWORD)
{
    int button = 0;
    int kind = 0;
    if (DecodeButton(message, &button, &kind)) {
        const int x = GET_X_LPARAM(lParam);
        const int y = GET_Y_LPARAM(lParam);
        if (kind == 0) {
            OnButtonDown(button, GetKeyFlags(), x, y);
        } else {
            // Releases and double clicks get the default handling before the handler runs, while a
            // press goes to OnButtonDown without any.
            DefWindowProc(message, wParam, lParam);
            if (kind == 1)
                OnButtonUp(button, GetKeyFlags(), x, y);
            else
                OnButtonDblClk(button, GetKeyFlags(), x, y);
        }
        result = 0;
        return TRUE;
    }
    switch (message) {
    case WM_CREATE:
        OnCreate();
        result = 0;
        return TRUE;
    case WM_DESTROY:
        OnDestroy();
        result = 0;
        return TRUE;
    case WM_SIZE:
        // Here the handler runs before the default handling, so OnSize has already laid out the
        // window when Qt's resize handling or the superclass procedure sees the message.
        OnSize(LOWORD(static_cast<uintptr_t>(lParam)), HIWORD(static_cast<uintptr_t>(lParam)));
        result = DefWindowProc(message, wParam, lParam);
        return TRUE;
    case WM_PAINT:
        // Qt allows painting on a widget only during its paint event, so a WM_PAINT sent by code
        // takes the other branch.
        if (m_currentEvent && m_currentEvent->type() == QEvent::Paint) {
            QPainter painter(this);
            // Draws the feedback overlay from its destructor. Declared after the painter and
            // before the DC, it runs once the DC is gone but while the painter is still active, so
            // the overlay lies on top of what OnPaint drew, even if OnPaint throws.
            struct OverlayGuard {
                QWidget* window;
                QPainter& painter;
                ~OverlayGuard() { KXPlatform::FeedbackOverlay::PaintOver(window, painter); }
            } overlay{this, painter};
            KXPlatform::CPainterDC dc(painter, static_cast<QPaintEvent*>(m_currentEvent)->rect());
            OnPaint(dc);
        } else {
            // Outside a paint cycle the window asks Qt for one.
            update();
        }
        result = 0;
        return TRUE;
    case WM_MOUSEMOVE:
        DefWindowProc(message, wParam, lParam);
        OnMouseMove(GetKeyFlags(), GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        result = 0;
        return TRUE;
    case WM_SETCURSOR: {
        // The message carries no coordinates. DispatchSetCursor supplies the position of the
        // triggering event; a WM_SETCURSOR sent by code falls back to the pointer's present
        // position.
        QPoint client = m_hasCursorPos ? m_cursorPos : mapFromGlobal(QCursor::pos());
        OnSetCursor(client.x(), client.y());
        result = TRUE;
        return TRUE;
    }
    case WM_KEYDOWN:
        DefWindowProc(message, wParam, lParam);
        OnKeyDown(GetKeyFlags(), static_cast<UINT>(wParam));
        result = 0;
        return TRUE;
    case WM_KEYUP:
        DefWindowProc(message, wParam, lParam);
        OnKeyUp(GetKeyFlags(), static_cast<UINT>(wParam));
        result = 0;
        return TRUE;
    case WM_CHAR:
        DefWindowProc(message, wParam, lParam);
        OnChar(static_cast<UINT>(wParam));
        result = 0;
        return TRUE;
    // Messages without a case, such as focus, wheel and system key messages, go on to
    // DefWindowProc unless a derived class handles them.
    default:
        return FALSE;
    }
}

// Dispatch asks for the procedure on each message, so an override can replace the whole message
// path.
CKXWindowBase::WindowProc CKXWindowBase::GetWindowProc() { return &CKXWindowBase::StaticWindowProc; }

void CKXWindowBase::OnFinalMessage(QWidget*) {}
void CKXWindowBase::OnCreate() {}
void CKXWindowBase::OnDestroy() {}
void CKXWindowBase::OnSize(UINT, UINT) {}
void CKXWindowBase::OnMouseMove(UINT, int, int) {}
void CKXWindowBase::OnSetCursor(int, int) { KXPlatform::SetCursor(this, KXPlatform::IDC_ARROW); }
void CKXWindowBase::OnKeyDown(UINT, UINT) {}
void CKXWindowBase::OnKeyUp(UINT, UINT) {}
void CKXWindowBase::OnPaint(HDC__*) {}
void CKXWindowBase::OnButtonDown(int, UINT, int, int) {}
void CKXWindowBase::OnButtonUp(int, UINT, int, int) {}
void CKXWindowBase::OnButtonDblClk(int, UINT, int, int) {}
void CKXWindowBase::OnChar(UINT) {}

// Fails without changing anything if the window is already created. A null rect, the default,
// keeps the present geometry.
bool CKXWindowBase::Create(QWidget* parent, const QRect& rect, bool visible)
{
    if (m_created)
        return false;
    // In Qt, setParent hides the widget even when the parent stays the same, so it is called only
    // for a real change.
    if (parent != parentWidget())
        setParent(parent);
    if (!rect.isNull())
        setGeometry(rect);
    // Set before WM_CREATE goes out, so that IsWindow is already true inside OnCreate.
    m_created = true;
    KXPlatform::SetMessageHandler(this, [this](UINT message, WPARAM wParam, LPARAM lParam) {
        return SendMessage(message, wParam, lParam);
    });
    SendMessage(WM_CREATE, 0, 0);
    if (visible)
        show();
    return true;
}

// Does nothing on a window that is not created, so a second call is harmless. Capture is released
// and WM_DESTROY sent while IsWindow is still true; only then is the message handler removed.
void CKXWindowBase::DestroyWindow()
{
    if (!m_created)
        return;
    ReleaseCapture();
    SendMessage(WM_DESTROY, 0, 0);
    m_created = false;
    KXPlatform::SetMessageHandler(this, {});
    hide();
    // From here on the former parent no longer deletes the object, so its owner must.
    // OnFinalMessage comes last, and no member is touched after it.
    setParent(nullptr);
    OnFinalMessage(this);
}

// Runs synchronously and without a Qt event, so the built-in default handling does nothing and
// returns 0 for such a message.
LRESULT CKXWindowBase::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return Dispatch(nullptr, message, wParam, lParam);
}

LRESULT CKXWindowBase::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_superProc)
        return m_superProc(this, message, wParam, lParam);
    return DefWindowProcW(this, message, wParam, lParam);
}

LRESULT CKXWindowBase::DefWindowProcW(CKXWindowBase* window, UINT, WPARAM, LPARAM)
{
    if (!window || !window->m_currentEvent || window->m_defaultDone)
        return 0;
    // One event gives one default handling, even when it gives several messages.
    window->m_defaultDone = true;
    // The qualified call bypasses the virtual event override, which would otherwise translate the
    // same event again and recurse. The flag is set first, so a repeated default call within the
    // same dispatch returns 0.
    window->QWidget::event(window->m_currentEvent);
    return 0;
}

// An empty function brings back Qt's own handling, since DefWindowProc tests for one.
void CKXWindowBase::SetSuperWindowProc(SuperWindowProc proc) { m_superProc = std::move(proc); }

// During a mouse, key or wheel event the modifiers stored with that event count, not the live
// keyboard, which may have changed since the event was queued.
UINT CKXWindowBase::GetKeyFlags() const
{
    return KeyFlagsFromModifiers(m_hasEventModifiers ? m_eventModifiers : QGuiApplication::queryKeyboardModifiers());
}

// Captures are not counted: a second call is ignored, and one ReleaseCapture ends the capture.
void CKXWindowBase::SetCapture()
{
    if (m_capture)
        return;
    m_capture = true;
    if (CanGrabMouse(this))
        grabMouse();
    else
        g_flagCapture = this;
}

void CKXWindowBase::ReleaseCapture()
{
    if (!m_capture)
        return;
    // Cleared before releaseMouse, so that an UngrabMouse event arriving meanwhile finds no
    // capture and WM_CAPTURECHANGED is sent once. A handler of that message also sees HasCapture
    // as false.
    m_capture = false;
    if (QWidget::mouseGrabber() == this)
        releaseMouse();
    if (g_flagCapture == this)
        g_flagCapture = nullptr;
    SendMessage(WM_CAPTURECHANGED, 0, 0);
}

LRESULT CKXWindowBase::StaticWindowProc(CKXWindowBase* window, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (window->ProcessWindowMessage(window, message, wParam, lParam, result, 0))
        return result;
    return window->DefWindowProc(message, wParam, lParam);
}

LRESULT CKXWindowBase::Dispatch(QEvent* event, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Handlers can send further messages, which enter here again. The outer event and its flag are
    // kept on the stack and put back afterwards, so the outer handler can still reach its own
    // event.
    QEvent* const previousEvent = m_currentEvent;
    const bool previousDone = m_defaultDone;
    m_currentEvent = event;
    m_defaultDone = false;
    LRESULT result = 0;
    // Exceptions must not travel through Qt's event loop. These are logged here, the result stays
    // 0, and the state below is still restored.
    try {
        result = GetWindowProc()(this, message, wParam, lParam);
    } catch (const CKXException& e) {
        qWarning("window message 0x%04x: %s", message, qPrintable(e.GetMessage()));
    } catch (const std::exception& e) {
        qWarning("window message 0x%04x: %s", message, e.what());
    }
    m_currentEvent = previousEvent;
    m_defaultDone = previousDone;
    return result;
}

// WM_SETCURSOR has a hit code and a mouse message in its lParam, so the position travels in
// members that are valid only during this call.
void CKXWindowBase::DispatchSetCursor(QPoint client)
{
    m_cursorPos = client;
    m_hasCursorPos = true;
    Dispatch(nullptr, WM_SETCURSOR, 0, MAKELPARAM(HTCLIENT, static_cast<WORD>(WM_MOUSEMOVE)));
    m_hasCursorPos = false;
}

bool CKXWindowBase::DispatchMouse(QEvent* event)
{
    auto* mouse = static_cast<QMouseEvent*>(event);
    // A capture without a pointer grab still takes every mouse event, as a
    // captured window does: the event goes on to it at its own coordinates.
    if (CKXWindowBase* capture = g_flagCapture.data(); capture && capture != this && capture->m_capture) {
        QMouseEvent routed(event->type(), capture->mapFromGlobal(mouse->globalPosition()), mouse->globalPosition(),
                           mouse->button(), mouse->buttons(), mouse->modifiers());
        // Recurses only once, because the receiver is itself the capturing window. The original
        // event is accepted separately, since the routed copy has its own accepted state and Qt
        // would otherwise offer the original to the parent.
        const bool handled = capture->DispatchMouse(&routed);
        event->accept();
        return handled;
    }
    const QPoint pos = mouse->position().toPoint();
    m_eventModifiers = mouse->modifiers();
    m_hasEventModifiers = true;
    UINT message = 0;
    if (event->type() == QEvent::MouseMove) {
        // The cursor is asked for first, except while a press or capture holds the mouse.
        if (!m_capture && mouse->buttons() == Qt::NoButton)
            DispatchSetCursor(pos);
        message = WM_MOUSEMOVE;
    } else {
        message = ButtonMessage(mouse->button(), event->type());
    }
    if (message != 0) {
        event->accept();
        Dispatch(event, message, MouseKeyParam(mouse->buttons(), mouse->modifiers()), PointParam(pos));
        // Accepted again because Qt's default mouse handlers ignore the event, which would pass it
        // on to the parent widget.
        event->accept();
    }
    m_hasEventModifiers = false;
    return true;
}

// Sends a key message and, for a press, one character message for each UTF-16 unit of the text; a
// key without text sends none.
bool CKXWindowBase::DispatchKey(QEvent* event)
{
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    const bool press = event->type() == QEvent::KeyPress;
    Qt::KeyboardModifiers modifiers = keyEvent->modifiers();
    // The keyboard state includes the modifier key going down, not the one going up.
    Qt::KeyboardModifier own = Qt::NoModifier;
    switch (keyEvent->key()) {
    case Qt::Key_Shift: own = Qt::ShiftModifier; break;
    case Qt::Key_Control: own = Qt::ControlModifier; break;
    case Qt::Key_Alt: own = Qt::AltModifier; break;
    default: break;
    }
    // Makes the state match the key's own change: pressing Shift reports Shift as held, releasing
    // it reports it as not held.
    if (own != Qt::NoModifier)
        modifiers.setFlag(own, press);
    m_eventModifiers = modifiers;
    m_hasEventModifiers = true;

    const UINT vk = VirtualKeyFromQt(keyEvent->key(), keyEvent->modifiers());
    // The release of Alt has already lost its modifier above, so the key itself is tested too and
    // the release still counts as a system key.
    const bool alt = (modifiers & Qt::AltModifier) || keyEvent->key() == Qt::Key_Alt;
    // Alt with Ctrl is not a system key, so characters typed with that combination arrive as
    // WM_CHAR. F10 is one even without Alt.
    const bool system = (alt && !(modifiers & Qt::ControlModifier)) || vk == VK_F10;
    const int count = keyEvent->count() > 0 ? keyEvent->count() : 1;
    // Low 16 bits: repeat count; bit 29: Alt held; bit 30: key was down before; bit 31: release. A
    // first press of Alt+X gives 0x20000001, an auto-repeat of plain X 0x40000001, and its release
    // 0xC0000001.
    uintptr_t bits = static_cast<uintptr_t>(count & 0xFFFF);
    if (system && alt)
        bits |= 1u << 29;
    if (!press || keyEvent->isAutoRepeat())
        bits |= 1u << 30;
    if (!press)
        bits |= 1u << 31;
    const LPARAM lParam = static_cast<LPARAM>(static_cast<DWORD>(bits));

    event->accept();
    if (press) {
        Dispatch(event, system ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, lParam);
        for (const QChar ch : keyEvent->text())
            Dispatch(event, system ? WM_SYSCHAR : WM_CHAR, ch.unicode(), lParam);
    } else {
        Dispatch(event, system ? WM_SYSKEYUP : WM_KEYUP, vk, lParam);
    }
    event->accept();
    m_hasEventModifiers = false;
    return true;
}

// Event types listed here become messages and mostly return true without QWidget::event, so Qt's
// own handling runs only if the message reaches DefWindowProc. Enter and UngrabMouse are passed to
// Qt as well.
bool CKXWindowBase::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        return DispatchMouse(event);
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return DispatchKey(event);
    case QEvent::Paint:
        Dispatch(event, WM_PAINT, 0, 0);
        return true;
    case QEvent::Resize: {
        const QSize size = static_cast<QResizeEvent*>(event)->size();
        Dispatch(event, WM_SIZE, SIZE_RESTORED, MAKELPARAM(Word(size.width()), Word(size.height())));
        return true;
    }
    case QEvent::FocusIn:
        Dispatch(event, WM_SETFOCUS, 0, 0);
        return true;
    case QEvent::FocusOut:
        Dispatch(event, WM_KILLFOCUS, 0, 0);
        return true;
    case QEvent::Enter:
        // The pointer can enter without a mouse move, for example when the window appears under
        // it, so the cursor is set here too. A window holding the capture keeps the cursor it has.
        if (!m_capture)
            DispatchSetCursor(mapFromGlobal(QCursor::pos()));
        return QWidget::event(event);
    case QEvent::Leave:
        Dispatch(event, WM_MOUSELEAVE, 0, 0);
        return true;
    case QEvent::Wheel: {
        auto* wheel = static_cast<QWheelEvent*>(event);
        m_eventModifiers = wheel->modifiers();
        m_hasEventModifiers = true;
        const WPARAM keys = MouseKeyParam(wheel->buttons(), wheel->modifiers());
        const int delta = wheel->angleDelta().y();
        // The high word carries the signed vertical delta: -120 travels as 0xFF88. The position is
        // in screen coordinates, unlike that of the other mouse messages.
        Dispatch(event, WM_MOUSEWHEEL, MAKEWPARAM(static_cast<WORD>(keys), Word(delta)),
                 PointParam(wheel->globalPosition().toPoint()));
        m_hasEventModifiers = false;
        return true;
    }
    case QEvent::ContextMenu: {
        auto* menu = static_cast<QContextMenuEvent*>(event);
        // A menu asked for by keyboard has no pointer position; -1 tells the handler to choose a
        // place itself.
        const LPARAM where = menu->reason() == QContextMenuEvent::Keyboard ? LPARAM(-1) : PointParam(menu->globalPos());
        Dispatch(event, WM_CONTEXTMENU, 0, where);
        return true;
    }
    case QEvent::UngrabMouse:
        // m_capture is still set only if the grab ended without ReleaseCapture, so the window is
        // told here that it has lost the capture.
        if (m_capture) {
            m_capture = false;
            SendMessage(WM_CAPTURECHANGED, 0, 0);
        }
        return QWidget::event(event);
    default:
        return QWidget::event(event);
    }
}

} // namespace KXReuse
