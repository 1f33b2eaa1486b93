#pragma once
// CKXScrollImpl: the scroll bars of a window as a mix-in. It keeps each bar's
// range, page, position and track position, shows a bar only while its range
// exceeds the page, and turns the user's bar actions and the mouse wheel into
// scroll codes; the window class supplies the step of each code and does the
// scrolling.
#include "kx/com/types.h"

#include <QRect>

class QScrollBar;
class QWidget;

namespace KXReuse {

constexpr int SB_HORZ = 0;
constexpr int SB_VERT = 1;

// Scroll codes.
constexpr int SB_LINEUP = 0;
constexpr int SB_LINELEFT = 0;
constexpr int SB_LINEDOWN = 1;
constexpr int SB_LINERIGHT = 1;
constexpr int SB_PAGEUP = 2;
constexpr int SB_PAGELEFT = 2;
constexpr int SB_PAGEDOWN = 3;
constexpr int SB_PAGERIGHT = 3;
constexpr int SB_THUMBPOSITION = 4;
constexpr int SB_THUMBTRACK = 5;
constexpr int SB_TOP = 6;
constexpr int SB_LEFT = 6;
constexpr int SB_BOTTOM = 7;
constexpr int SB_RIGHT = 7;
constexpr int SB_ENDSCROLL = 8;

// The wheel setting that asks for page scrolling.
constexpr UINT WHEEL_PAGESCROLL = 0xFFFFFFFFu;

class CKXScrollImpl {
public:
    explicit CKXScrollImpl(QWidget* window);
    virtual ~CKXScrollImpl();
    CKXScrollImpl(const CKXScrollImpl&) = delete;
    CKXScrollImpl& operator=(const CKXScrollImpl&) = delete;

    UINT GetWheelScrollLines() const { return m_wheelScrollLines; }
    // Reads the system's wheel setting again (at a setting change).
    void ReadWheelScrollLines();
    void SetWheelScrollLines(UINT lines) { m_wheelScrollLines = lines; }

    int GetScrollPos(int bar) const { return Bar(bar).pos; }
    int GetScrollTrackPos(int bar) const { return Bar(bar).trackPos; }
    int GetScrollPage(int bar) const { return Bar(bar).page; }
    int GetScrollRangeMax(int bar) const { return Bar(bar).max; }
    // range maximum - page + 1, or 0 when the range maximum is below 1.
    int GetScrollLimit(int bar) const;
    // Clamped to 0 .. GetScrollLimit; returns the position set.
    int SetScrollPos(int bar, int pos, bool redraw = true);
    // The range 0 .. max with a page; the position is clamped.
    void SetScrollRange(int bar, int max, int page);

    // A scroll code on a bar, with the track position for SB_THUMBTRACK.
    void OnScroll(int bar, int code, int trackPos = 0);
    // One wheel message: a step for every 120 of |delta| times the wheel
    // lines, upwards for a positive delta.
    void OnMouseWheel(int delta);

    // The window's area without the visible bars.
    QRect GetScrollClientRect() const;
    bool IsScrollBarShown(int bar) const;
    QScrollBar* GetScrollBarWidget(int bar) const { return bar == SB_VERT ? m_vertical : m_horizontal; }
    // Places the bar widgets along the window's right and bottom edges.
    void PlaceScrollBars();

protected:
    // The pixel delta of a line or page code on the bar.
    virtual int GetScrollStep(int bar, int code) const = 0;
    // Scrolls the bar by delta pixels (not yet clamped).
    virtual void ScrollBy(int bar, int delta) = 0;

private:
    struct BarState {
        int max = 0;
        int page = 0;
        int pos = 0;
        int trackPos = 0;
    };
    const BarState& Bar(int bar) const { return bar == SB_VERT ? m_vert : m_horz; }
    BarState& Bar(int bar) { return bar == SB_VERT ? m_vert : m_horz; }
    void SyncWidget(int bar);
    void OnBarAction(int bar, int action);

    QWidget* m_window;
    UINT m_wheelScrollLines = 3;
    BarState m_horz;
    BarState m_vert;
    QScrollBar* m_horizontal = nullptr;
    QScrollBar* m_vertical = nullptr;
    bool m_syncing = false;
};

} // namespace KXReuse
