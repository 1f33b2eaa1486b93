/*
 * Each bar is a small record of numbers, and its Qt widget only displays that record. A user
 * action goes through OnBarAction to OnScroll, which turns it into a signed distance for the
 * derived class's ScrollBy, while wheel messages enter at OnScroll. OnScroll leaves the position
 * alone, so ScrollBy has to call SetScrollPos, which clamps it and updates the widget through
 * SyncWidget. A range must be set first, because until then the limit is 0.
 */
#include "workspace/kx_scroll_impl.h"

#include "platform/win/system_metrics.h"

#include <QScrollBar>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

namespace KXReuse {

CKXScrollImpl::CKXScrollImpl(QWidget* window) : m_window(window)
{
    ReadWheelScrollLines();
    m_horizontal = new QScrollBar(Qt::Horizontal, window);
    m_vertical = new QScrollBar(Qt::Vertical, window);
    for (int bar : {SB_HORZ, SB_VERT}) {
        QScrollBar* widget = GetScrollBarWidget(bar);
        widget->hide();
        widget->setFocusPolicy(Qt::NoFocus);
        QObject::connect(widget, &QAbstractSlider::actionTriggered, widget,
                         [this, bar](int action) { OnBarAction(bar, action); });
    }
}

// The bar widgets are children of the window and go with it.
CKXScrollImpl::~CKXScrollImpl() = default;

// A failed query keeps the value already held, which is 3 at the start.
void CKXScrollImpl::ReadWheelScrollLines()
{
    UINT lines = 3;
    if (KXPlatform::SystemParametersInfo(KXPlatform::SPI_GETWHEELSCROLLLINES, 0, &lines, 0))
        m_wheelScrollLines = lines;
}

int CKXScrollImpl::GetScrollLimit(int bar) const
{
    const BarState& state = Bar(bar);
    if (state.max < 1)
        return 0;
    // The last position is the one where the page ends exactly at max. With max 517 and page 300
    // the limit is 218, and the page then covers 218 to 517.
    return std::max(0, state.max - std::max(0, state.page) + 1);
}

int CKXScrollImpl::SetScrollPos(int bar, int pos, bool redraw)
{
    BarState& state = Bar(bar);
    state.pos = std::clamp(pos, 0, GetScrollLimit(bar));
    state.trackPos = state.pos;
    if (redraw)
        SyncWidget(bar);
    return state.pos;
}

void CKXScrollImpl::SetScrollRange(int bar, int max, int page)
{
    BarState& state = Bar(bar);
    state.max = std::max(0, max);
    state.page = std::max(0, page);
    SetScrollPos(bar, state.pos, true);
}

bool CKXScrollImpl::IsScrollBarShown(int bar) const { return GetScrollLimit(bar) > 0; }

QRect CKXScrollImpl::GetScrollClientRect() const
{
    QRect rect = m_window->rect();
    const int extent = m_window->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_window);
    // The limits decide here, not the widgets' visibility, so the result is valid before
    // PlaceScrollBars has shown or hidden anything.
    if (IsScrollBarShown(SB_VERT))
        rect.setRight(rect.right() - extent);
    if (IsScrollBarShown(SB_HORZ))
        rect.setBottom(rect.bottom() - extent);
    return rect;
}

void CKXScrollImpl::PlaceScrollBars()
{
    const QRect client = GetScrollClientRect();
    const int extent = m_window->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_window);
    m_vertical->setGeometry(client.right() + 1, 0, extent, client.height());
    m_horizontal->setGeometry(0, client.bottom() + 1, client.width(), extent);
    m_vertical->setVisible(IsScrollBarShown(SB_VERT));
    m_horizontal->setVisible(IsScrollBarShown(SB_HORZ));
    m_vertical->raise();
    m_horizontal->raise();
}

void CKXScrollImpl::SyncWidget(int bar)
{
    QScrollBar* widget = GetScrollBarWidget(bar);
    const BarState& state = Bar(bar);
    m_syncing = true;
    // The range goes in before the value because Qt clamps a value to the range in force at that
    // moment.
    widget->setRange(0, GetScrollLimit(bar));
    widget->setPageStep(std::max(1, state.page));
    widget->setSingleStep(5);
    widget->setValue(state.pos);
    m_syncing = false;
    const bool shown = IsScrollBarShown(bar);
    // isVisibleTo ignores whether the window itself is shown, so a bar in a hidden window is not
    // mistaken for a hidden bar.
    if (widget->isVisibleTo(m_window) != shown)
        PlaceScrollBars();
}

void CKXScrollImpl::OnBarAction(int bar, int action)
{
    if (m_syncing)
        return;
    // Qt emits actionTriggered before it commits the value, so the slider position set at the end
    // becomes the value. Apart from SliderMove only the kind of action matters, as GetScrollStep
    // supplies the distance.
    QScrollBar* widget = GetScrollBarWidget(bar);
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: OnScroll(bar, SB_LINEDOWN); break;
    case QAbstractSlider::SliderSingleStepSub: OnScroll(bar, SB_LINEUP); break;
    case QAbstractSlider::SliderPageStepAdd: OnScroll(bar, SB_PAGEDOWN); break;
    case QAbstractSlider::SliderPageStepSub: OnScroll(bar, SB_PAGEUP); break;
    case QAbstractSlider::SliderToMinimum: OnScroll(bar, SB_TOP); break;
    case QAbstractSlider::SliderToMaximum: OnScroll(bar, SB_BOTTOM); break;
    case QAbstractSlider::SliderMove: OnScroll(bar, SB_THUMBTRACK, widget->sliderPosition()); break;
    default: return;
    }
    // The widget shows our position, not the one it computed itself.
    widget->setSliderPosition(Bar(bar).pos);
}

void CKXScrollImpl::OnScroll(int bar, int code, int trackPos)
{
    BarState& state = Bar(bar);
    switch (code) {
    case SB_LINEUP:
    case SB_LINEDOWN:
    case SB_PAGEUP:
    case SB_PAGEDOWN:
        ScrollBy(bar, GetScrollStep(bar, code));
        break;
    case SB_THUMBTRACK:
        state.trackPos = trackPos;
        ScrollBy(bar, trackPos - state.pos);
        break;
    case SB_TOP:
        ScrollBy(bar, -state.pos);
        break;
    case SB_BOTTOM:
        ScrollBy(bar, GetScrollLimit(bar) - state.pos);
        break;
    default:
        // The thumb position arrives after its track moves: nothing left to do.
        break;
    }
}

void CKXScrollImpl::OnMouseWheel(int delta)
{
    if (delta == 0)
        return;
    const bool pages = m_wheelScrollLines == WHEEL_PAGESCROLL;
    const long magnitude = std::labs(long(delta));
    const long n = pages ? magnitude : magnitude * long(m_wheelScrollLines);
    const int code = delta > 0 ? (pages ? SB_PAGEUP : SB_LINEUP) : (pages ? SB_PAGEDOWN : SB_LINEDOWN);
    // With 3 lines a delta of 120 gives 360 and so three line steps; a delta of 60 gives 180, one
    // step, and the remaining 60 is dropped. A setting of 0 lines gives no step.
    for (long done = 120; done <= n; done += 120)
        OnScroll(SB_VERT, code);
}

} // namespace KXReuse
