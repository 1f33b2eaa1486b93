/*
 * Couples a line edit with a drawn drop button and a list in a pop-up container, all of which
 * Create must set up before the list methods do anything. Three things describe the choice: the
 * list's selected row, the edit text, and m_curSel, the index last applied. Arrow keys,
 * double-clicks and CloseUp(true) change all three and then call OnSelChange, whereas SetCurSel
 * called by the program stays silent. The pop-up can be closed by the combo, the list or Qt
 * itself; all these ways end in CloseUp, and m_closing stops them from running into each other.
 */
#include "kx_combo_box.h"

#include "kx_window_base.h"
#include "module_state.h"
#include "platform/gdi/gdi.h"
#include "platform/win/cursors.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace KXReuse {

using namespace KXPlatform;

namespace {

// Falls back on the stock GUI font when the module has no font. Callers select the handle but
// don't delete it.
HFONT UIFontHandle()
{
    if (void* font = CModuleState::Instance().UIFont())
        return static_cast<HFONT>(font);
    return reinterpret_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// Measures in the screen context with the user-interface font selected.
class CUIFontDC {
public:
    // m_old is initialised from m_dc, so m_dc has to stay the first member declared.
    CUIFontDC() : m_dc(GetDC(nullptr)), m_old(SelectObject(m_dc, UIFontHandle())) {}
    ~CUIFontDC()
    {
        // The previous font goes back in before the context is released, so the shared font is no
        // longer selected there.
        SelectObject(m_dc, m_old);
        ReleaseDC(nullptr, m_dc);
    }
    // A copy would release the same context twice.
    CUIFontDC(const CUIFontDC&) = delete;
    CUIFontDC& operator=(const CUIFontDC&) = delete;
    operator HDC() const { return m_dc; }

private:
    HDC m_dc;
    HFONT m_old;
};

// Hands item painting to the combo's OnDrawItem when kOwnerDraw is set, and otherwise leaves it to
// the standard delegate. The option is read at each paint.
class COwnerDrawDelegate : public QStyledItemDelegate {
public:
    COwnerDrawDelegate(CKXComboBox* combo, QObject* parent) : QStyledItemDelegate(parent), m_combo(combo) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (!(m_combo->GetOptions() & CKXComboBox::kOwnerDraw)) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const QRect r = option.rect;
        // RECT edges are exclusive while QRect::right() and bottom() are inclusive, so the far
        // edges come from the size: left 0 and width 50 give right 50, where QRect::right() would
        // give 49.
        const RECT rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
        CPainterDC dc(*painter);
        m_combo->OnDrawItem(dc, index.row(), rect, (option.state & QStyle::State_Selected) != 0);
    }

private:
    CKXComboBox* m_combo;
};

// The rectangle is a copy, so shifting or shrinking it here doesn't touch the caller's.
void DrawComboButton(HDC dc, RECT rect, bool pushed)
{
    FillRect(dc, &rect, GetSysColorBrush(COLOR_BTNFACE));
    if (pushed) {
        FrameRect(dc, &rect, GetSysColorBrush(COLOR_BTNSHADOW));
        // Shifts the arrow one pixel right and down, which makes the button look pressed.
        OffsetRect(&rect, 1, 1);
    } else {
        DrawEdge(dc, &rect, EDGE_RAISED, BF_RECT | BF_ADJUST);
    }
    // A downward arrow of four rows, 7 pixels wide at the top.
    const int cx = (rect.left + rect.right) / 2;
    const int top = (rect.top + rect.bottom) / 2 - 2;
    HBRUSH arrow = GetSysColorBrush(COLOR_BTNTEXT);
    // Both ends move in by one pixel a row, giving widths 7, 5, 3 and 1. For a button of {101, 0,
    // 119, 20} the centre is x = 110 and the rows start at y = 8.
    for (int row = 0; row < 4; ++row) {
        const RECT line{cx - 3 + row, top + row, cx + 4 - row, top + row + 1};
        FillRect(dc, &line, arrow);
    }
}

} // namespace

QFont UIFontAsQFont()
{
    LOGFONTW lf;
    if (GetObject(UIFontHandle(), sizeof(lf), &lf) == 0)
        return QGuiApplication::font();
    return QFontFromLogFont(lf);
}

CKXComboBox::CKXComboBox() = default;

// The pop-up is deleted here, while the combo's own members still exist, because the list and
// container call back into the combo. Left to the QWidget destructor, it would go after them.
CKXComboBox::~CKXComboBox()
{
    m_closing = true;
    delete m_container.data();
}

// Works once until DestroyWindow is called; a second call returns false and changes nothing.
bool CKXComboBox::Create(QWidget* parent, UINT options)
{
    if (m_created)
        return false;
    m_options = options;
    setParent(parent);
    setReadOnly((options & kReadOnly) != 0);
    setFrame((options & kClientEdge) != 0);
    // Without tracking, move events would come only with a button held, and the cursor couldn't
    // change over the drop button.
    setMouseTracking(true);
    m_container = new CListBoxContainWnd(this);
    // The list is a child of the container, so deleting the container deletes it too and both
    // QPointers become null.
    m_list = new CKXListBox(this, m_container);
    m_list->setFont(UIFontAsQFont());
    m_list->setItemDelegate(new COwnerDrawDelegate(this, m_list));
    m_created = true;
    setTextMargins(2, 0, kButtonWidth + 2, 0);
    // Typing makes the list's selection stale: the edit text decides again.
    connect(this, &QLineEdit::textEdited, this, [this] {
        // With no selected row, GetCurSel falls through to comparing the text. textEdited is
        // emitted for user edits and not for setText, so SetCurSel and CloseUp don't undo their
        // own selection here.
        if (m_list)
            m_list->setCurrentRow(-1);
    });
    return true;
}

void CKXComboBox::DestroyWindow()
{
    if (!m_created)
        return;
    // While the flag is set, CloseUp and PopupHidden return without acting, so tearing down a
    // visible pop-up can't start a second close.
    m_closing = true;
    delete m_container.data();
    m_closing = false;
    m_curSel = -1;
    m_created = false;
    hide();
    setParent(nullptr);
}

CKXComboBox::CKXListBox* CKXComboBox::GetListBox() const { return m_list.data(); }
CKXComboBox::CListBoxContainWnd* CKXComboBox::GetContainer() const { return m_container.data(); }

// Appends, or with kSorted searches for the place from the top. Returns -1 when there is no list.
int CKXComboBox::AddString(const QString& text)
{
    if (!m_list)
        return -1;
    int index = m_list->count();
    if (m_options & kSorted) {
        // The list's own order: case-insensitive, the first of equals first.
        index = 0;
        // Going on past equal texts puts a new duplicate after those already there.
        while (index < m_list->count() && QString::compare(m_list->item(index)->text(), text, Qt::CaseInsensitive) <= 0)
            ++index;
    }
    auto* item = new QListWidgetItem(text);
    item->setSizeHint(QSize(-1, GetItemHeight()));
    m_list->insertItem(index, item);
    // An insertion at or before the applied item pushes it down: with m_curSel 2, a new item at 1
    // makes it 3. The value -1 is below any index and stays.
    if (index <= m_curSel)
        ++m_curSel;
    CUIFontDC dc;
    SIZE size{};
    // Keeps the widest text in pixels, which DropDown uses to widen the pop-up beyond the edit.
    if (GetTextExtentPoint32(dc, text, &size) && size.cx > m_widestText)
        m_widestText = size.cx;
    return index;
}

int CKXComboBox::GetCount() const { return m_list ? m_list->count() : 0; }

QString CKXComboBox::GetLBText(int index) const
{
    if (!m_list || index < 0 || index >= m_list->count())
        return QString();
    return m_list->item(index)->text();
}

// The value is stored as a 64-bit integer under Qt::UserRole. A bad index, including the -1 of a
// failed AddString, gives false.
bool CKXComboBox::SetItemData(int index, LPARAM data)
{
    if (!m_list || index < 0 || index >= m_list->count())
        return false;
    m_list->item(index)->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(data));
    return true;
}

// Returns 0 both for a bad index and for an item whose data was never set.
LPARAM CKXComboBox::GetItemData(int index) const
{
    if (!m_list || index < 0 || index >= m_list->count())
        return 0;
    return static_cast<LPARAM>(m_list->item(index)->data(Qt::UserRole).toLongLong());
}

// Empties the list and forgets the applied index; the edit text stays as it is.
void CKXComboBox::ResetContent()
{
    if (m_list)
        m_list->clear();
    m_curSel = -1;
    m_widestText = 0;
}

// The selected row wins; without one, the item whose text equals the edit text is taken. So a
// fully typed item name counts as a selection even though no row is selected. m_curSel itself is
// used only when there is no list.
int CKXComboBox::GetCurSel() const
{
    int index = m_curSel;
    if (m_list)
        index = m_list->currentItem() && m_list->currentItem()->isSelected() ? m_list->currentRow() : -1;
    if (index < 0)
        index = FindStringExact(text());
    return index;
}

// Clamps instead of failing: 7 among five items selects 4, and any index in an empty list becomes
// -1. A negative index clears both selection and text. OnSelChange is left to the caller.
int CKXComboBox::SetCurSel(int index)
{
    const int count = GetCount();
    if (index >= count)
        index = count - 1;
    if (index < 0)
        index = -1;
    if (m_list) {
        if (index >= 0) {
            m_list->setCurrentRow(index);
        } else {
            m_list->setCurrentRow(-1);
            m_list->clearSelection();
        }
    }
    // setText also resets the edit's modified flag, so a text set here doesn't count as typed.
    setText(index >= 0 ? GetLBText(index) : QString());
    m_curSel = index;
    return index;
}

// Compares case-sensitively, unlike the sorting and FindPrefix. GetCount is 0 without a list, so
// the loop never touches a null one.
int CKXComboBox::FindStringExact(const QString& text) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (m_list->item(i)->text() == text)
            return i;
    return -1;
}

int CKXComboBox::FindPrefix() const
{
    const QString typed = text();
    if (typed.isEmpty())
        return -1;
    for (int i = 0; i < GetCount(); ++i)
        if (m_list->item(i)->text().startsWith(typed, Qt::CaseInsensitive))
            return i;
    return -1;
}

// With a width of 120 the button covers x from 101 up to but not including 119, which leaves one
// pixel free at the right.
RECT CKXComboBox::GetButtonRect() const
{
    return RECT{width() - kButtonWidth - 1, 0, width() - 1, height()};
}

int CKXComboBox::GetItemHeight() const
{
    CUIFontDC dc;
    TEXTMETRICW tm;
    GetTextMetrics(dc, &tm);
    // At least 1, so that rows and the drop height never collapse to nothing.
    return tm.tmHeight > 0 ? tm.tmHeight : 1;
}

bool CKXComboBox::IsDroppedDown() const { return m_container && m_container->isVisible(); }

// Shows the list under the edit, or above it when it would pass the bottom of the screen, and
// selects the first item that begins with the edit text. Does nothing when already open.
void CKXComboBox::DropDown()
{
    if (!m_container || IsDroppedDown())
        return;
    const int rows = std::min(GetCount(), m_maxDropItems);
    // Twelve items with a limit of 10 and a height of 16 give 10 * 16 + 8 = 168 pixels.
    const int h = rows * GetItemHeight() + 8;
    const QRect edit(mapToGlobal(QPoint(0, 0)), size());
    const QScreen* scr = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect desktop = scr ? scr->geometry() : QRect(0, 0, 1024, 768);
    int y = edit.top() + edit.height();
    if (y + h > desktop.top() + desktop.height())
        y = edit.top() - h;
    int x = edit.left();
    int w = edit.width();
    if (m_widestText > w) {
        w = m_widestText;
        // A list too wide for the space to the right is aligned with the edit's right edge and
        // grows leftwards.
        if (x + w > desktop.left() + desktop.width())
            x = edit.left() + edit.width() - w;
    }
    m_container->setEnabled(true);
    m_container->setGeometry(x, y, w, h);
    m_container->show();
    m_container->raise();
    m_list->setFocus(Qt::PopupFocusReason);
    const int found = FindPrefix();
    // An empty edit or a text without a match leaves the list's row as it was.
    if (found >= 0)
        m_list->setCurrentRow(found);
}

// Hides the pop-up and returns the focus to the edit; with apply it also takes over the selected
// row. The new text and index are stored before OnSelChange, since overrides read them.
void CKXComboBox::CloseUp(bool apply)
{
    if (m_closing || !m_container)
        return;
    // Hiding fires the container's hideEvent, which calls PopupHidden; the flag keeps that from
    // closing a second time.
    m_closing = true;
    m_container->hide();
    m_closing = false;
    setFocus(Qt::PopupFocusReason);
    if (!apply)
        return;
    const int i = m_list->currentItem() && m_list->currentItem()->isSelected() ? m_list->currentRow() : -1;
    // Choosing the item already applied isn't a change, except for item 0 with kApplyFirstAlways.
    if (i < 0 || (i == m_curSel && !((m_options & kApplyFirstAlways) && i == 0)))
        return;
    setText(GetLBText(i));
    m_curSel = i;
    OnSelChange();
}

void CKXComboBox::ToggleDropDown()
{
    if (IsDroppedDown())
        CloseUp(false);
    else
        DropDown();
}

// Reached through hideEvent whoever hid the container. During CloseUp the flag is set and nothing
// happens; otherwise the close is finished without applying the row.
void CKXComboBox::PopupHidden()
{
    // Qt closes a pop-up on a click outside it: the list loses the focus.
    if (!m_closing)
        CloseUp(false);
}

void CKXComboBox::OnKillFocusHook() {}
void CKXComboBox::OnDrawItem(HDC__*, int, const RECT&, bool) {}
void CKXComboBox::OnSelChange() {}
void CKXComboBox::OnEnter() {}

bool CKXComboBox::IsOverButton(QPoint p) const
{
    const RECT r = GetButtonRect();
    return p.x() >= r.left && p.x() < r.right && p.y() >= r.top && p.y() < r.bottom;
}

void CKXComboBox::UpdateCursor(QPoint p)
{
    // A read-only edit shows the arrow everywhere, because its text can't be edited.
    const bool arrow = IsOverButton(p) || (m_options & kReadOnly);
    KXPlatform::SetCursor(this, arrow ? IDC_ARROW : IDC_IBEAM);
}

void CKXComboBox::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    // The text keeps clear of the button: formatting rectangle {2, 0, width - 20, height}.
    setTextMargins(2, 0, kButtonWidth + 2, 0);
}

void CKXComboBox::paintEvent(QPaintEvent* event)
{
    // The base paints first, so the button lies on top of the edit.
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    CPainterDC dc(painter);
    DrawComboButton(dc, GetButtonRect(), m_buttonPushed);
}

// Pressing only marks the button; the list opens or closes on the release, and only if the mouse
// is still over the button.
void CKXComboBox::mousePressEvent(QMouseEvent* event)
{
    QLineEdit::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && IsOverButton(event->position().toPoint())) {
        m_buttonPushed = true;
        // Kept apart from the real grab, which CanGrabMouse may rule out; the release is then
        // still recognised as belonging to this press.
        m_capture = true;
        if (CanGrabMouse(this))
            grabMouse();
        update();
    }
    event->accept();
}

void CKXComboBox::ReleaseButtonCapture()
{
    m_capture = false;
    if (QWidget::mouseGrabber() == this)
        releaseMouse();
    m_buttonPushed = false;
    update();
}

void CKXComboBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_capture) {
        QLineEdit::mouseReleaseEvent(event);
        return;
    }
    // The grab ends before the list opens, so the pop-up can receive the mouse.
    ReleaseButtonCapture();
    if (event->button() == Qt::LeftButton && IsOverButton(event->position().toPoint()))
        ToggleDropDown();
    event->accept();
}

// A double-click on the text steps to the next item and wraps: with three items, 2 goes to 0, and
// no selection (-1) also goes to 0.
void CKXComboBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || IsOverButton(event->position().toPoint())) {
        QLineEdit::mouseDoubleClickEvent(event);
        return;
    }
    const int count = GetCount();
    if (count > 0) {
        const int next = GetCurSel() + 1;
        SetCurSel(next >= count ? 0 : next);
        OnSelChange();
    }
    event->accept();
}

void CKXComboBox::mouseMoveEvent(QMouseEvent* event)
{
    UpdateCursor(event->position().toPoint());
    QLineEdit::mouseMoveEvent(event);
}

void CKXComboBox::keyPressEvent(QKeyEvent* event)
{
    m_typing = true;
    const int key = event->key();
    const bool alt = (event->modifiers() & Qt::AltModifier) != 0;
    // Tested before the plain arrows, so that Alt+Up and Alt+Down open or close the list instead
    // of stepping.
    if (alt && (key == Qt::Key_Down || key == Qt::Key_Up)) {
        ToggleDropDown();
        event->accept();
        return;
    }
    if (!alt && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        OnEnter();
        event->accept();
        return;
    }
    if (!alt && (key == Qt::Key_Up || key == Qt::Key_Down)) {
        const int current = GetCurSel();
        const int wanted = key == Qt::Key_Up ? current - 1 : current + 1;
        // Stops at both ends without wrapping. With nothing selected, Down takes item 0 and Up
        // does nothing. The key is accepted either way.
        if ((key == Qt::Key_Up && current > 0) || (key == Qt::Key_Down && wanted < GetCount())) {
            SetCurSel(wanted);
            OnSelChange();
        }
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CKXComboBox::keyReleaseEvent(QKeyEvent* event)
{
    m_typing = false;
    QLineEdit::keyReleaseEvent(event);
}

void CKXComboBox::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    OnKillFocusHook();
}

// --- the list --------------------------------------------------------------

CKXComboBox::CKXListBox::CKXListBox(CKXComboBox* combo, QWidget* parent) : QListWidget(parent), m_combo(combo)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setFrameShape(QFrame::NoFrame);
}

void CKXComboBox::CKXListBox::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool alt = (event->modifiers() & Qt::AltModifier) != 0;
    // Return applies the selected row, Escape or Alt with an arrow drops it, and other keys go to
    // the list for its own navigation.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        m_combo->CloseUp(true);
    } else if (key == Qt::Key_Escape || (alt && (key == Qt::Key_Down || key == Qt::Key_Up))) {
        m_combo->CloseUp(false);
    } else {
        QListWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void CKXComboBox::CKXListBox::mouseReleaseEvent(QMouseEvent* event)
{
    // The base class handles the release before CloseUp reads the selected row.
    QListWidget::mouseReleaseEvent(event);
    m_combo->CloseUp(true);
}

void CKXComboBox::CKXListBox::focusOutEvent(QFocusEvent* event)
{
    QListWidget::focusOutEvent(event);
    // A list already hidden by CloseUp needs no second close.
    if (m_combo->IsDroppedDown())
        m_combo->CloseUp(false);
}

CKXComboBox::CListBoxContainWnd::CListBoxContainWnd(CKXComboBox* combo)
    : QFrame(combo, Qt::Popup | Qt::FramelessWindowHint), m_combo(combo)
{
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    setAttribute(Qt::WA_X11NetWmWindowTypeDropDownMenu);
}

void CKXComboBox::CListBoxContainWnd::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // Create makes the container before the list, so a resize in between finds none. contentsRect
    // keeps the list inside the one-pixel frame.
    if (QWidget* list = m_combo->GetListBox())
        list->setGeometry(contentsRect());
}

void CKXComboBox::CListBoxContainWnd::hideEvent(QHideEvent* event)
{
    QFrame::hideEvent(event);
    m_combo->PopupHidden();
}

// Accepts a QComboBox only; a CKXComboBox is a line edit and gives -1, as does a negative n.
int SetComboDropHeight(QWidget* window, int n)
{
    auto* combo = qobject_cast<QComboBox*>(window);
    if (!combo || n < 0)
        return -1;
    // An empty combo has no row to measure, so the font height stands in.
    int itemHeight = combo->view() && combo->count() > 0 ? combo->view()->sizeHintForRow(0) : -1;
    if (itemHeight <= 0)
        itemHeight = combo->fontMetrics().height();
    // Qt sizes a combo's drop-down from its visible item count, not from the
    // window's height; the position in the parent stays as it is.
    combo->setMaxVisibleItems(std::max(1, n));
    // With n = 8 and 16-pixel items this is 130. For n = 0 it is 2, although one item is still
    // shown.
    return n * itemHeight + 2;
}

} // namespace KXReuse
