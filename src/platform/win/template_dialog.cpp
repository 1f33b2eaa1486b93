/*
 * Builds a live Qt dialog from a dialog template and lets code work on it through control ids and
 * list, combo, edit and up-down helpers. The constructor derives pixel units from the template
 * font, then BuildItems makes one child widget per item and wires its signals to Command. Command
 * offers each notification to a registered handler, then to OnCommand, then to the default OK and
 * Cancel handling, which ends in EndDialog. DoModal hands the dialog to the installed runner
 * service, which either executes it or drives it from a script. The helpers take plain widgets and
 * check their type on each call.
 */
#include "template_dialog.h"

#include "platform/com/ole_font.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTreeWidget>

#include <algorithm>

namespace KXPlatform {

namespace {

// Dynamic property names shared between the code that builds widgets and the code that reads them
// later. They let plain Qt widgets carry template facts without a subclass: the item id, the sort
// style, and the up-down buddy with its update switch.
const char kDlgIdProperty[] = "kx_dlg_id";
const char kSortedProperty[] = "kx_sorted";
const char kBuddyProperty[] = "kx_updown_buddy";
const char kBuddyIntProperty[] = "kx_updown_buddyint";

// Computes a * b / c rounded to nearest, with halves going away from zero, for a positive c. The
// product is held in 64 bits so it can't overflow. Negative products are mirrored because integer
// division truncates toward zero: 1 * 6 / 4 gives (6 + 2) / 4 = 2, and -1 * 6 / 4 gives -2.
int Rounded(int a, int b, int c)
{
    const long long p = static_cast<long long>(a) * b;
    const long long q = p >= 0 ? (p + c / 2) / c : -((-p + c / 2) / c);
    return static_cast<int>(q);
}

// Buttons whose state only the dialog code changes (BS_CHECKBOX, BS_RADIOBUTTON,
// BS_3STATE) keep their state on a click; the auto kinds change it.
class DlgCheckBox : public QCheckBox {
public:
    DlgCheckBox(const QString& text, QWidget* parent, bool autoToggle) : QCheckBox(text, parent), m_auto(autoToggle) {}

protected:
    // Qt calls this on a click before it emits clicked. Skipping the base call leaves the check
    // mark as it was, yet clicked still fires, so the dialog's code gets its BN_CLICKED and can
    // set the state itself.
    void nextCheckState() override
    {
        if (m_auto)
            QCheckBox::nextCheckState();
    }

private:
    bool m_auto;
};

class DlgRadioButton : public QRadioButton {
public:
    DlgRadioButton(const QString& text, QWidget* parent, bool autoToggle) : QRadioButton(text, parent), m_auto(autoToggle)
    {
        // All items are direct children of the dialog, so Qt's auto-exclusion would treat every
        // such radio button as one group. It would also refuse to uncheck the checked button,
        // which AutoRadioClicked has to do. Groups come from WS_GROUP instead.
        setAutoExclusive(false);
    }

protected:
    void nextCheckState() override
    {
        // Sets rather than toggles, so a click on a button that is already checked leaves it
        // checked.
        if (m_auto)
            setChecked(true);
    }

private:
    bool m_auto;
};

bool IsSorted(const QWidget* w) { return w && w->property(kSortedProperty).toBool(); }

// Linear search for the insert position in a list that is already in case-insensitive order. Equal
// texts count as smaller, so a duplicate goes behind the ones present: adding "BETA" to "Alpha",
// "beta" gives 2. In a list that isn't in order the result is just the place before the first
// greater text.
int SortedIndex(const QStringList& texts, const QString& text)
{
    int i = 0;
    while (i < texts.size() && QString::compare(texts[i], text, Qt::CaseInsensitive) <= 0)
        ++i;
    return i;
}

QStringList TextsOf(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts.append(list->item(i)->text());
    return texts;
}

QStringList TextsOf(const QComboBox* combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts.append(combo->itemText(i));
    return texts;
}

// Asks the template and not the widget, because the auto and the manual radio button share one
// widget class. The kinds are numbers inside the BS_TYPEMASK bits, not separate flags, so they are
// compared whole after masking.
bool IsButtonKind(const DialogItemTemplate& item, std::initializer_list<DWORD> kinds)
{
    if (item.className.compare(QLatin1String("BUTTON"), Qt::CaseInsensitive) != 0)
        return false;
    for (DWORD k : kinds)
        if ((item.style & BS_TYPEMASK) == k)
            return true;
    return false;
}

} // namespace

// Pixel size that stands for 4 horizontal and 8 vertical dialog units. The sample has 52 letters,
// so dividing by 26 gives twice the average width, and adding 1 before halving rounds it. A width
// of 312 gives 12, then 13 / 2 = 6; a width of 338 gives 13, then 14 / 2 = 7.
QSize DialogBaseUnits(const QFont& font)
{
    const QFontMetrics fm(font);
    const int width = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return QSize((width / 26 + 1) / 2, fm.height());
}

// Rounds the four edges and takes the size from their difference, so items that touch in dialog
// units also touch in pixels. The pixel size can therefore differ from the converted size: with a
// base width of 6, x = 1 and width 1 give edges 2 and 3, a width of 1, where converting the width
// alone would give 2.
QRect MapDialogRect(const QRect& units, QSize base)
{
    const int left = Rounded(units.x(), base.width(), 4);
    const int top = Rounded(units.y(), base.height(), 8);
    const int right = Rounded(units.x() + units.width(), base.width(), 4);
    const int bottom = Rounded(units.y() + units.height(), base.height(), 8);
    return QRect(left, top, right - left, bottom - top);
}

// The order of steps matters. The font decides the base units, the base units decide the client
// size and the item rectangles, and BuildItems needs both the units and the font that the children
// inherit from the dialog. With a base of 6 by 13, a template of 200 by 100 units becomes 300 by
// 163 pixels.
CTemplateDialog::CTemplateDialog(const DialogTemplate& tmpl, QWidget* parent) : QDialog(parent), m_template(tmpl)
{
    FontValues fv;
    fv.name = m_template.fontName;
    fv.points = m_template.fontPoints;
    const QFont font = QFontFromValues(fv);
    setFont(font);
    m_baseUnits = DialogBaseUnits(font);
    setWindowTitle(m_template.caption);
    const QRect client = MapDialogRect(QRect(0, 0, m_template.width, m_template.height), m_baseUnits);
    // Without a sizing frame the dialog is pinned to its template size, so the user can't drag it
    // larger.
    if (m_template.style & WS_THICKFRAME)
        resize(client.size());
    else
        setFixedSize(client.size());
    Qt::WindowFlags flags = windowFlags() & ~Qt::WindowContextHelpButtonHint;
    if (m_template.style & WS_MAXIMIZEBOX)
        flags |= Qt::WindowMaximizeButtonHint;
    // Changing the window flags hides a widget in Qt, so this is done here, before the dialog is
    // first shown.
    setWindowFlags(flags);
    BuildItems();
}

CTemplateDialog::~CTemplateDialog() = default;

// Works in three passes. The first creates and places the widgets, keeping m_widgets parallel to
// the template's items so that one index serves both. The label and up-down passes follow because
// they link an item to its neighbour: a label's partner comes after it and doesn't exist yet while
// the label is being made.
void CTemplateDialog::BuildItems()
{
    const int n = static_cast<int>(m_template.items.size());
    m_widgets.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const DialogItemTemplate& item = m_template.items[static_cast<size_t>(i)];
        QWidget* w = MakeWidget(item, i);
        // Every item carries its id here, including the IDC_STATIC ones that the id index leaves
        // out; GetDlgCtrlID reads it back.
        w->setProperty(kDlgIdProperty, item.id);
        QRect r = MapDialogRect(item.rect, m_baseUnits);
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            // The template height includes the drop-down list.
            r.setHeight(std::min(r.height(), std::max(combo->sizeHint().height(), 1)));
        }
        w->setGeometry(r);
        w->setEnabled(!(item.style & WS_DISABLED));
        // Sets visibility explicitly in both directions. A child hidden this way stays hidden when
        // the dialog itself is shown, until ShowWindow reveals it.
        w->setVisible(item.style & WS_VISIBLE);
        m_widgets[static_cast<size_t>(i)] = w;
        // IDC_STATIC is shared by items nobody looks up, so it stays out of the index and
        // GetDlgItem returns null for it. If another id occurs twice, the later item replaces the
        // earlier one in the index.
        if (item.id != IDC_STATIC)
            m_indexOfId.insert(item.id, i);
    }
    // Labels underline their mnemonic and hand the focus to the next item.
    for (int i = 0; i + 1 < n; ++i) {
        if (auto* label = qobject_cast<QLabel*>(m_widgets[static_cast<size_t>(i)].data())) {
            // Qt treats an ampersand in a label as a mnemonic once the label has a buddy.
            // SS_NOPREFIX asks for literal ampersands, so such labels get none.
            if (!(m_template.items[static_cast<size_t>(i)].style & SS_NOPREFIX))
                label->setBuddy(m_widgets[static_cast<size_t>(i + 1)]);
        }
    }
    // Up-down controls with UDS_AUTOBUDDY take the item before them.
    for (int i = 1; i < n; ++i) {
        const DialogItemTemplate& item = m_template.items[static_cast<size_t>(i)];
        auto* bar = qobject_cast<QScrollBar*>(m_widgets[static_cast<size_t>(i)].data());
        if (bar && item.className.compare(QLatin1String("msctls_updown32"), Qt::CaseInsensitive) == 0
            && (item.style & UDS_AUTOBUDDY)) {
            QWidget* buddy = m_widgets[static_cast<size_t>(i - 1)];
            // The valueChanged handler from MakeWidget looks this property up at each change, so
            // setting it after the connection was made is early enough.
            bar->setProperty(kBuddyProperty, QVariant::fromValue(static_cast<QObject*>(buddy)));
            if (item.style & UDS_ALIGNRIGHT) {
                // QRect::right() is the last column inside the buddy, so one more puts the bar
                // flush against it. A buddy at x = 10 with width 50 has right() = 59 and the bar
                // starts at 60, keeping its own width and taking the buddy's height.
                const QRect b = buddy->geometry();
                bar->setGeometry(b.right() + 1, b.top(), bar->width(), b.height());
            }
        }
    }
}

// Maps a window class and its style bits to a Qt widget owned by the dialog. Geometry, enabled
// state and visibility are left to BuildItems. Initial texts are set before the change signals are
// connected, so building the dialog raises no EN_CHANGE. The lambdas capture the id or the index,
// not the item.
QWidget* CTemplateDialog::MakeWidget(const DialogItemTemplate& item, int index)
{
    // A registered factory is asked first and can therefore replace a built-in class. If it
    // returns null, the built-in mapping below is tried.
    if (const DialogControlFactory factory = RegisteredDialogControl(item.className)) {
        if (QWidget* w = factory(item, this)) {
            // Makes the dialog the owner whatever parent the factory chose. Qt hides a widget when
            // its parent is set, which is harmless here since BuildItems sets the visibility
            // afterwards.
            w->setParent(this);
            return w;
        }
    }
    const QString cls = item.className.toUpper();
    const int id = item.id;
    const DWORD s = item.style;
    if (cls == QLatin1String("BUTTON")) {
        const DWORD kind = s & BS_TYPEMASK;
        if (kind == BS_GROUPBOX)
            return new QGroupBox(item.text, this);
        if (kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE || kind == BS_AUTO3STATE) {
            auto* box = new DlgCheckBox(item.text, this, kind == BS_AUTOCHECKBOX || kind == BS_AUTO3STATE);
            box->setTristate(kind == BS_3STATE || kind == BS_AUTO3STATE);
            if (s & BS_LEFTTEXT)
                box->setLayoutDirection(Qt::RightToLeft);
            // Qt emits clicked for user clicks and for ClickDlgButton, but not for setCheckState
            // or setChecked. Code that changes a check mark therefore raises no BN_CLICKED.
            connect(box, &QAbstractButton::clicked, this, [this, id] { Command(id, BN_CLICKED); });
            return box;
        }
        if (kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON) {
            auto* radio = new DlgRadioButton(item.text, this, kind == BS_AUTORADIOBUTTON);
            if (s & BS_LEFTTEXT)
                radio->setLayoutDirection(Qt::RightToLeft);
            connect(radio, &QAbstractButton::clicked, this, [this, id, index, kind] {
                // The other buttons of the group are cleared before the command goes out, so a
                // handler that reads the group sees just the new choice.
                if (kind == BS_AUTORADIOBUTTON)
                    AutoRadioClicked(index);
                Command(id, BN_CLICKED);
            });
            return radio;
        }
        auto* push = new QPushButton(item.text, this);
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then
        // press a button the template did not mark. With this off, the BS_DEFPUSHBUTTON style
        // alone decides the initial default button.
        push->setAutoDefault(false);
        push->setDefault(kind == BS_DEFPUSHBUTTON);
        push->setFlat(s & BS_FLAT);
        connect(push, &QAbstractButton::clicked, this, [this, id] { Command(id, BN_CLICKED); });
        return push;
    }
    if (cls == QLatin1String("EDIT") || cls == QLatin1String("RICHEDIT20W")) {
        // A rich edit becomes a multi-line widget whether or not ES_MULTILINE is set.
        if ((s & ES_MULTILINE) || cls == QLatin1String("RICHEDIT20W")) {
            QWidget* w = nullptr;
            if (cls == QLatin1String("RICHEDIT20W")) {
                auto* rich = new QTextEdit(this);
                rich->setReadOnly(s & ES_READONLY);
                rich->setPlainText(item.text);
                connect(rich, &QTextEdit::textChanged, this, [this, id] { Command(id, EN_CHANGE); });
                w = rich;
            } else {
                auto* edit = new QPlainTextEdit(item.text, this);
                edit->setReadOnly(s & ES_READONLY);
                edit->setLineWrapMode((s & ES_AUTOHSCROLL) ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
                edit->setVerticalScrollBarPolicy((s & WS_VSCROLL) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
                // textChanged also fires when code changes the text, so SetDlgItemText on an edit
                // control leads to an EN_CHANGE command as well. A handler that writes back to its
                // own control has to allow for being entered again.
                connect(edit, &QPlainTextEdit::textChanged, this, [this, id] { Command(id, EN_CHANGE); });
                w = edit;
            }
            return w;
        }
        auto* edit = new QLineEdit(item.text, this);
        edit->setReadOnly(s & ES_READONLY);
        if (s & ES_PASSWORD)
            edit->setEchoMode(QLineEdit::Password);
        // The validator restrains typing, while setText bypasses it, so code can still put other
        // text in. The pattern accepts an empty field. The edit is the validator's parent and
        // deletes it.
        if (s & ES_NUMBER)
            edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
        // The alignment is a number in the two lowest style bits, so it is masked out and compared
        // rather than tested as flags. A value that is neither centre nor right falls back to
        // left.
        const DWORD align = s & 0x3;
        edit->setAlignment((align == ES_CENTER ? Qt::AlignHCenter : align == ES_RIGHT ? Qt::AlignRight : Qt::AlignLeft)
                           | Qt::AlignVCenter);
        if (s & (ES_UPPERCASE | ES_LOWERCASE)) {
            const bool upper = s & ES_UPPERCASE;
            // textEdited reports user edits and is not emitted by setText, so replacing the text
            // here doesn't call this lambda again. setText moves the cursor to the end, so the
            // position is saved and put back; otherwise typing in the middle of a word would jump.
            // If both case styles are set, upper case wins.
            connect(edit, &QLineEdit::textEdited, edit, [edit, upper](const QString& text) {
                const QString cased = upper ? text.toUpper() : text.toLower();
                if (cased != text) {
                    const int pos = edit->cursorPosition();
                    edit->setText(cased);
                    edit->setCursorPosition(pos);
                }
            });
        }
        if (item.exStyle & WS_EX_CLIENTEDGE)
            edit->setFrame(true);
        connect(edit, &QLineEdit::textChanged, this, [this, id] { Command(id, EN_CHANGE); });
        return edit;
    }
    if (cls == QLatin1String("STATIC")) {
        const DWORD kind = s & SS_TYPEMASK;
        // These kinds are pure decoration and become a QFrame without text. SetDlgItemText returns
        // false for them, as a QFrame is none of the types it knows.
        if (kind == SS_ETCHEDHORZ || kind == SS_ETCHEDVERT || kind == SS_ETCHEDFRAME || kind == SS_BLACKFRAME
            || kind == SS_GRAYFRAME || kind == SS_WHITEFRAME || kind == SS_BLACKRECT || kind == SS_GRAYRECT
            || kind == SS_WHITERECT) {
            auto* frame = new QFrame(this);
            if (kind == SS_ETCHEDHORZ)
                frame->setFrameStyle(QFrame::HLine | QFrame::Sunken);
            else if (kind == SS_ETCHEDVERT)
                frame->setFrameStyle(QFrame::VLine | QFrame::Sunken);
            else if (kind == SS_ETCHEDFRAME)
                frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
            else if (kind >= SS_BLACKFRAME)
                frame->setFrameStyle(QFrame::Box | QFrame::Plain);
            else {
                // The fill kinds are painted through the palette's Window colour, which Qt draws
                // for a child only with autoFillBackground on. The frame kinds above all use one
                // plain box, with no colour of their own.
                frame->setAutoFillBackground(true);
                QPalette p = frame->palette();
                p.setColor(QPalette::Window, kind == SS_BLACKRECT ? Qt::black : kind == SS_GRAYRECT ? Qt::gray : Qt::white);
                frame->setPalette(p);
            }
            return frame;
        }
        auto* label = new QLabel(item.text, this);
        // Plain text keeps Qt from guessing the format, so a caption that contains something like
        // a tag is shown literally.
        label->setTextFormat(Qt::PlainText);
        const Qt::Alignment h = kind == SS_CENTER ? Qt::AlignHCenter : kind == SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft;
        label->setAlignment(h | ((s & SS_CENTERIMAGE) ? Qt::AlignVCenter : Qt::AlignTop));
        // The three aligned kinds wrap at the label's width; the remaining text kinds stay on
        // their own lines.
        label->setWordWrap(kind == SS_LEFT || kind == SS_CENTER || kind == SS_RIGHT);
        if (s & SS_SUNKEN)
            label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        return label;
    }
    if (cls == QLatin1String("LISTBOX")) {
        auto* list = new QListWidget(this);
        // Kept as a property because QListWidget isn't switched to sorting itself.
        // ListBox_AddString reads it and picks the position, while ListBox_InsertString ignores it
        // and puts a line exactly where asked.
        list->setProperty(kSortedProperty, bool(s & LBS_SORT));
        if (s & LBS_NOSEL)
            list->setSelectionMode(QAbstractItemView::NoSelection);
        else if (s & LBS_EXTENDEDSEL)
            list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        else if (s & LBS_MULTIPLESEL)
            list->setSelectionMode(QAbstractItemView::MultiSelection);
        else
            list->setSelectionMode(QAbstractItemView::SingleSelection);
        // Without LBS_NOTIFY nothing is connected, so the list raises no commands and its
        // selection has to be read on demand.
        if (s & LBS_NOTIFY) {
            connect(list, &QListWidget::itemSelectionChanged, this, [this, id] { Command(id, LBN_SELCHANGE); });
            connect(list, &QListWidget::itemDoubleClicked, this, [this, id] { Command(id, LBN_DBLCLK); });
        }
        return list;
    }
    if (cls == QLatin1String("COMBOBOX")) {
        auto* combo = new QComboBox(this);
        const DWORD kind = s & 0x3;
        combo->setEditable(kind == CBS_DROPDOWN || kind == CBS_SIMPLE);
        // Qt would otherwise add typed text as a new item when the user presses Enter in an
        // editable combo box.
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setProperty(kSortedProperty, bool(s & CBS_SORT));
        // activated is emitted for a choice by the user and not for setCurrentIndex, so selecting
        // from code raises no CBN_SELCHANGE.
        connect(combo, &QComboBox::activated, this, [this, id] { Command(id, CBN_SELCHANGE); });
        // The line edit exists only in an editable combo box, so this has to come after
        // setEditable.
        if (QLineEdit* edit = combo->lineEdit())
            connect(edit, &QLineEdit::textEdited, this, [this, id] { Command(id, CBN_EDITCHANGE); });
        return combo;
    }
    if (cls == QLatin1String("SCROLLBAR"))
        return new QScrollBar((s & SBS_VERT) ? Qt::Vertical : Qt::Horizontal, this);
    if (cls == QLatin1String("SYSLISTVIEW32")) {
        const DWORD view = s & LVS_TYPEMASK;
        // Report view needs columns and becomes a QTreeWidget; the other views become a
        // QListWidget. The ListBox_ helpers check for QListWidget alone, so they work on the
        // latter and answer LB_ERR for a report view.
        if (view == LVS_REPORT) {
            auto* tree = new QTreeWidget(this);
            tree->setRootIsDecorated(false);
            tree->setHeaderHidden(s & LVS_NOCOLUMNHEADER);
            tree->setSelectionMode((s & LVS_SINGLESEL) ? QAbstractItemView::SingleSelection
                                                       : QAbstractItemView::ExtendedSelection);
            tree->setSelectionBehavior(QAbstractItemView::SelectRows);
            return tree;
        }
        auto* list = new QListWidget(this);
        list->setViewMode(view == LVS_ICON ? QListView::IconMode : QListView::ListMode);
        if (view == LVS_LIST)
            list->setFlow(QListView::TopToBottom), list->setWrapping(true);
        list->setSelectionMode((s & LVS_SINGLESEL) ? QAbstractItemView::SingleSelection
                                                   : QAbstractItemView::ExtendedSelection);
        return list;
    }
    if (cls == QLatin1String("SYSTREEVIEW32")) {
        auto* tree = new QTreeWidget(this);
        tree->setHeaderHidden(true);
        tree->setRootIsDecorated(s & (TVS_HASBUTTONS | TVS_LINESATROOT));
        return tree;
    }
    if (cls == QLatin1String("MSCTLS_UPDOWN32")) {
        auto* bar = new QScrollBar((s & UDS_HORZ) ? Qt::Horizontal : Qt::Vertical, this);
        // The up arrow raises the position, as an up-down control does.
        bar->setInvertedAppearance(!(s & UDS_HORZ));
        // Inverts wheel and key steps along with the appearance; both settings apply to the
        // vertical form alone.
        bar->setInvertedControls(!(s & UDS_HORZ));
        bar->setRange(0, 100);
        bar->setPageStep(1);
        bar->setProperty(kBuddyIntProperty, bool(s & UDS_SETBUDDYINT));
        // Runs for arrow clicks and for UpDown_SetPos alike, but only when the value really
        // changes. Writing the number into the buddy changes its text, which raises the buddy's
        // own EN_CHANGE. A buddy that isn't a QLineEdit is left alone.
        connect(bar, &QScrollBar::valueChanged, bar, [bar](int value) {
            if (!bar->property(kBuddyIntProperty).toBool())
                return;
            auto* buddy = qobject_cast<QLineEdit*>(bar->property(kBuddyProperty).value<QObject*>());
            if (buddy)
                buddy->setText(QString::number(value));
        });
        return bar;
    }
    if (cls == QLatin1String("MSCTLS_PROGRESS32"))
        return new QProgressBar(this);
    if (cls == QLatin1String("MSCTLS_TRACKBAR32"))
        return new QSlider(Qt::Horizontal, this);
    // The reader admits only known classes; a class unregistered since then
    // gets an empty placeholder.
    return new QWidget(this);
}

// Unchecks the other automatic radio buttons in the clicked button's group. If items 1 and 4 carry
// WS_GROUP and item 2 is clicked, first goes back to 1 and last stops at 3, so buttons 1 and 3 are
// cleared.
void CTemplateDialog::AutoRadioClicked(int index)
{
    // The group runs from the last WS_GROUP item at or before index to the
    // item before the next WS_GROUP item.
    const int n = static_cast<int>(m_template.items.size());
    // With no WS_GROUP before or after the item, the walk stops at the ends of the template. An
    // item that has WS_GROUP itself starts the group and the first loop doesn't move.
    int first = index;
    while (first > 0 && !(m_template.items[static_cast<size_t>(first)].style & WS_GROUP))
        --first;
    int last = index;
    while (last + 1 < n && !(m_template.items[static_cast<size_t>(last + 1)].style & WS_GROUP))
        ++last;
    for (int i = first; i <= last; ++i) {
        // Manual radio buttons inside the group keep their state, since only the dialog's code may
        // change them. Clearing a button emits no clicked signal, so the cleared ones raise no
        // command.
        if (i == index || !IsButtonKind(m_template.items[static_cast<size_t>(i)], {BS_AUTORADIOBUTTON}))
            continue;
        if (auto* radio = qobject_cast<QRadioButton*>(m_widgets[static_cast<size_t>(i)].data()))
            radio->setChecked(false);
    }
}

INT_PTR CTemplateDialog::DoModal()
{
    // Clears the outcome of an earlier run first, so the same object can be run again.
    // OnInitDialog then fills the controls before the runner shows the dialog.
    m_ended = false;
    m_endResult = 0;
    OnInitDialog();
    return DialogRunnerService().RunModal(*this);
}

// Records the result and finishes through QDialog::done, which hides the dialog, ends a running
// exec loop and emits finished. The scripted runner relies on that signal to learn that the dialog
// ended. It calls done directly because accept and reject are routed back into Command.
void CTemplateDialog::EndDialog(INT_PTR result)
{
    m_ended = true;
    m_endResult = result;
    QDialog::done(static_cast<int>(result));
}

QWidget* CTemplateDialog::GetDlgItem(int id) const
{
    const auto it = m_indexOfId.constFind(id);
    return it == m_indexOfId.constEnd() ? nullptr : m_widgets[static_cast<size_t>(it.value())].data();
}

// Answers for direct children of this dialog. A null pointer, a foreign widget or a widget nested
// inside a control, such as the line edit of a combo box, gives 0.
int CTemplateDialog::GetDlgCtrlID(const QWidget* item) const
{
    return item && item->parentWidget() == this ? item->property(kDlgIdProperty).toInt() : 0;
}

// Tries the widget types in turn and writes to whatever counts as text there. False means that the
// id is unknown or the widget has no text.
bool CTemplateDialog::SetDlgItemText(int id, const QString& text)
{
    QWidget* w = GetDlgItem(id);
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        b->setText(text);
    else if (auto* g = qobject_cast<QGroupBox*>(w))
        g->setTitle(text);
    else if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(text);
    else if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(text);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
        // Setting the text clears the modified mark, as with a line edit.
        p->setPlainText(text);
        p->document()->setModified(false);
    } else if (auto* t = qobject_cast<QTextEdit*>(w)) {
        t->setPlainText(text);
        t->document()->setModified(false);
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        // A fixed list can show only its own items, so the text is searched without regard to case
        // and selected. If it isn't found, findText gives -1, which clears the selection, and the
        // call still returns true.
        if (c->isEditable())
            c->setEditText(text);
        else
            c->setCurrentIndex(c->findText(text, Qt::MatchFixedString));
    } else
        return false;
    return true;
}

// Mirrors the types of SetDlgItemText. An unknown id and an empty control both give an empty
// string. Captions come back with their ampersands.
QString CTemplateDialog::GetDlgItemText(int id) const
{
    QWidget* w = GetDlgItem(id);
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->text();
    if (auto* g = qobject_cast<QGroupBox*>(w))
        return g->title();
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        return p->toPlainText();
    if (auto* t = qobject_cast<QTextEdit*>(w))
        return t->toPlainText();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentText();
    return QString();
}

// With isSigned false the same bits are printed as an unsigned number, so -1 becomes "4294967295".
// GetDlgItemInt with isSigned false reads that text back as -1.
bool CTemplateDialog::SetDlgItemInt(int id, int value, bool isSigned)
{
    const QString text = isSigned ? QString::number(value) : QString::number(static_cast<UINT>(value));
    return SetDlgItemText(id, text);
}

// Spaces around the number are ignored, but the rest must be a number as a whole: "12px" gives 0
// with translated set to false. Since 0 is also a valid value, callers that care have to pass
// translated, which may be null.
int CTemplateDialog::GetDlgItemInt(int id, bool* translated, bool isSigned) const
{
    const QString text = GetDlgItemText(id).trimmed();
    bool ok = false;
    int value = 0;
    if (isSigned) {
        value = text.toInt(&ok);
    } else {
        const UINT u = text.toUInt(&ok);
        value = static_cast<int>(u);
    }
    if (translated)
        *translated = ok;
    return ok ? value : 0;
}

bool CTemplateDialog::CheckDlgButton(int id, UINT check)
{
    auto* box = qobject_cast<QCheckBox*>(GetDlgItem(id));
    if (box) {
        // Setting the partial state on a QCheckBox would turn it into a three-state box, so
        // isTristate is checked first. BST_INDETERMINATE on a two-state box unchecks it.
        box->setCheckState(check == BST_CHECKED ? Qt::Checked
                           : check == BST_INDETERMINATE && box->isTristate() ? Qt::PartiallyChecked
                                                                             : Qt::Unchecked);
        return true;
    }
    auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(id));
    // An ordinary push button isn't checkable and is reported as a failure instead of being
    // changed silently.
    if (!button || !button->isCheckable())
        return false;
    button->setChecked(check == BST_CHECKED);
    return true;
}

UINT CTemplateDialog::IsDlgButtonChecked(int id) const
{
    // Check boxes are asked for their checkState because isChecked is also true for the partial
    // state, which would be reported as BST_CHECKED.
    if (auto* box = qobject_cast<QCheckBox*>(GetDlgItem(id)))
        return box->checkState() == Qt::Checked ? BST_CHECKED
               : box->checkState() == Qt::PartiallyChecked ? BST_INDETERMINATE
                                                            : BST_UNCHECKED;
    auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(id));
    return button && button->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

// Checks one radio button and unchecks the rest of an inclusive id range, whatever WS_GROUP says.
// The arguments are verified before the loop, so a refused call changes nothing. Ids in the range
// that are missing or aren't radio buttons are skipped.
bool CTemplateDialog::CheckRadioButton(int first, int last, int check)
{
    if (first > last || check < first || check > last || !GetDlgItem(check))
        return false;
    for (int id = first; id <= last; ++id) {
        if (auto* radio = qobject_cast<QRadioButton*>(GetDlgItem(id)))
            radio->setChecked(id == check);
    }
    return true;
}

bool CTemplateDialog::EnableWindow(int id, bool enable)
{
    QWidget* w = GetDlgItem(id);
    if (!w)
        return false;
    w->setEnabled(enable);
    return true;
}

bool CTemplateDialog::IsWindowEnabled(int id) const
{
    QWidget* w = GetDlgItem(id);
    // Qt also reports a child as disabled while its dialog is disabled, whatever EnableWindow set
    // for the item.
    return w && w->isEnabled();
}

bool CTemplateDialog::ShowWindow(int id, bool show)
{
    QWidget* w = GetDlgItem(id);
    if (!w)
        return false;
    w->setVisible(show);
    return true;
}

// Keeps one handler per id: a new one replaces the old, and an empty one removes it, which lets
// OnCommand see that id again.
void CTemplateDialog::SetCommandHandler(int id, CommandHandler handler)
{
    if (handler)
        m_handlers.insert(id, std::move(handler));
    else
        m_handlers.remove(id);
}

// Central point for notifications from the controls, from Enter and Escape, and from the scripted
// runner. A registered handler takes the notification completely, so one for IDOK has to call
// EndDialog itself if the dialog is to close. OnCommand stops the default by returning true.
void CTemplateDialog::Command(int id, int code)
{
    if (const auto it = m_handlers.constFind(id); it != m_handlers.constEnd()) {
        // The handler is copied because it may replace or remove itself through SetCommandHandler
        // while it is still running.
        const CommandHandler handler = it.value();
        handler(code);
        return;
    }
    if (OnCommand(id, code))
        return;
    // Other notifications use the same path, so the code is compared as well; a text change in a
    // control with one of these ids must not close the dialog.
    if (code == BN_CLICKED && (id == IDOK || id == IDCANCEL))
        EndDialog(id);
}

bool CTemplateDialog::OnCommand(int, int) { return false; }

// Sends a real press and release so that the click takes Qt's normal way: the check state
// advances, clicked is emitted and Command runs. sendEvent is synchronous, so all of this is done
// on return. A disabled or missing button gives false and receives nothing.
bool CTemplateDialog::ClickDlgButton(int id)
{
    auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(id));
    if (!button || !button->isEnabled())
        return false;
    // Check boxes and radio buttons take a click on their indicator (at the
    // left) or their text only, not anywhere in their rectangle.
    const bool indicator = qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button);
    // Aims 6 pixels from the left edge for an indicator, or at the middle if the button is
    // narrower than 12: a width of 8 gives 4. Other buttons are hit in the centre.
    const QPointF local(indicator ? std::min(6.0, button->width() / 2.0) : button->width() / 2.0,
                        button->height() / 2.0);
    const QPointF global = button->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(button, &press);
    QApplication::sendEvent(button, &release);
    return true;
}

// Neither override calls its QDialog base, so the dialog stays open unless a command leads to
// EndDialog.
void CTemplateDialog::accept() { Command(IDOK, BN_CLICKED); }

// Qt comes here for Escape and for the window's close button, which makes both behave like a click
// on Cancel that the dialog's code may refuse.
void CTemplateDialog::reject() { Command(IDCANCEL, BN_CLICKED); }

// --- list and combo helpers ---------------------------------------------------

namespace {
// qobject_cast gives null for a null pointer as well as for another widget type, so the helpers
// below cover both with a single test.
QListWidget* AsList(QWidget* w) { return qobject_cast<QListWidget*>(w); }
QComboBox* AsCombo(QWidget* w) { return qobject_cast<QComboBox*>(w); }
bool InRange(int index, int count) { return index >= 0 && index < count; }
} // namespace

// Adds a line in sorted position if the list was built with LBS_SORT, otherwise at the end, and
// returns the index used.
int ListBox_AddString(QWidget* w, const QString& text)
{
    QListWidget* list = AsList(w);
    if (!list)
        return LB_ERR;
    const int at = IsSorted(list) ? SortedIndex(TextsOf(list), text) : list->count();
    // Inserting can make Qt report a selection change. Blocking the list's signals keeps changes
    // made by code from reaching Command as LBN_SELCHANGE; the other ListBox_ helpers that modify
    // the list do the same.
    const QSignalBlocker block(list);
    list->insertItem(at, text);
    return at;
}

int ListBox_InsertString(QWidget* w, int index, const QString& text)
{
    QListWidget* list = AsList(w);
    // An index equal to the count is allowed and appends, as does -1.
    if (!list || index < -1 || index > list->count())
        return LB_ERR;
    const int at = index == -1 ? list->count() : index;
    const QSignalBlocker block(list);
    list->insertItem(at, text);
    return at;
}

int ListBox_DeleteString(QWidget* w, int index)
{
    QListWidget* list = AsList(w);
    if (!list || !InRange(index, list->count()))
        return LB_ERR;
    const QSignalBlocker block(list);
    // takeItem removes the item from the list and hands over its ownership, so it has to be
    // deleted here. The return value is the number of lines left.
    delete list->takeItem(index);
    return list->count();
}

void ListBox_ResetContent(QWidget* w)
{
    if (QListWidget* list = AsList(w)) {
        const QSignalBlocker block(list);
        list->clear();
    }
}

int ListBox_GetCount(QWidget* w)
{
    QListWidget* list = AsList(w);
    return list ? list->count() : LB_ERR;
}

int ListBox_GetCurSel(QWidget* w)
{
    QListWidget* list = AsList(w);
    if (!list)
        return LB_ERR;
    // In a single-selection list Qt can have a current row that isn't selected, so the selection
    // itself is asked.
    if (list->selectionMode() == QAbstractItemView::SingleSelection) {
        const QList<QListWidgetItem*> selected = list->selectedItems();
        return selected.isEmpty() ? LB_ERR : list->row(selected.first());
    }
    // Multiple selection: the caret item.
    return list->currentRow() >= 0 ? list->currentRow() : LB_ERR;
}

int ListBox_SetCurSel(QWidget* w, int index)
{
    QListWidget* list = AsList(w);
    if (!list)
        return LB_ERR;
    const QSignalBlocker block(list);
    list->clearSelection();
    // Any index outside the list, -1 included, clears both the selection and the current row. The
    // result is then LB_ERR even if clearing was what the caller wanted.
    if (!InRange(index, list->count())) {
        list->setCurrentRow(-1, QItemSelectionModel::Clear);
        return LB_ERR;
    }
    list->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    return index;
}

int ListBox_GetSel(QWidget* w, int index)
{
    QListWidget* list = AsList(w);
    if (!list || !InRange(index, list->count()))
        return LB_ERR;
    return list->item(index)->isSelected() ? 1 : 0;
}

int ListBox_SetSel(QWidget* w, bool select, int index)
{
    QListWidget* list = AsList(w);
    if (!list || index < -1 || index >= list->count())
        return LB_ERR;
    const QSignalBlocker block(list);
    // An index of -1 applies the state to all lines.
    if (index == -1) {
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setSelected(select);
    } else {
        list->item(index)->setSelected(select);
    }
    return 0;
}

QString ListBox_GetText(QWidget* w, int index)
{
    QListWidget* list = AsList(w);
    return list && InRange(index, list->count()) ? list->item(index)->text() : QString();
}

int ListBox_FindStringExact(QWidget* w, int start, const QString& text)
{
    QListWidget* list = AsList(w);
    if (!list)
        return LB_ERR;
    const int n = list->count();
    // The search begins after start and wraps around, without case.
    for (int k = 1; k <= n; ++k) {
        // Starting from -1 the first index tried is 0. With start = 2 and four lines the order is
        // 3, 0, 1, 2, so the start line itself is tried last. An empty list skips the loop, which
        // also keeps the modulo from dividing by zero.
        const int i = ((start < 0 ? -1 : start) + k) % n;
        if (QString::compare(list->item(i)->text(), text, Qt::CaseInsensitive) == 0)
            return i;
    }
    return LB_ERR;
}

int ListBox_SetItemData(QWidget* w, int index, LPARAM data)
{
    QListWidget* list = AsList(w);
    if (!list || !InRange(index, list->count()))
        return LB_ERR;
    // The value is stored as a 64-bit integer under UserRole, the role that ListBox_GetItemData
    // reads, so a pointer-sized LPARAM fits.
    list->item(index)->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(data));
    return 0;
}

LPARAM ListBox_GetItemData(QWidget* w, int index)
{
    QListWidget* list = AsList(w);
    if (!list || !InRange(index, list->count()))
        return LB_ERR;
    // A line without data yields 0. Stored data equal to LB_ERR can't be told apart from a failed
    // call.
    return static_cast<LPARAM>(list->item(index)->data(Qt::UserRole).toLongLong());
}

int ComboBox_AddString(QWidget* w, const QString& text)
{
    QComboBox* combo = AsCombo(w);
    if (!combo)
        return CB_ERR;
    const int at = IsSorted(combo) ? SortedIndex(TextsOf(combo), text) : combo->count();
    const QSignalBlocker block(combo);
    // Index and edit text are saved before the insertion because Qt selects the first item put
    // into an empty combo box, and a change of index overwrites the edit text. With item 2
    // selected, an insertion at 1 makes it 3, an insertion at 3 leaves it at 2, and no selection
    // stays at -1.
    const int current = combo->currentIndex();
    const QString edit = combo->currentText();
    combo->insertItem(at, text);
    // Adding an item neither selects it nor changes the edit text.
    combo->setCurrentIndex(current >= at && current >= 0 ? current + 1 : current);
    if (combo->isEditable())
        combo->setEditText(edit);
    return at;
}

// Inserts at the exact place without regard to CBS_SORT; -1 and the count both append. Selection
// and edit text survive as in ComboBox_AddString.
int ComboBox_InsertString(QWidget* w, int index, const QString& text)
{
    QComboBox* combo = AsCombo(w);
    if (!combo || index < -1 || index > combo->count())
        return CB_ERR;
    const int at = index == -1 ? combo->count() : index;
    const QSignalBlocker block(combo);
    const int current = combo->currentIndex();
    const QString edit = combo->currentText();
    combo->insertItem(at, text);
    combo->setCurrentIndex(current >= at && current >= 0 ? current + 1 : current);
    if (combo->isEditable())
        combo->setEditText(edit);
    return at;
}

int ComboBox_DeleteString(QWidget* w, int index)
{
    QComboBox* combo = AsCombo(w);
    if (!combo || !InRange(index, combo->count()))
        return CB_ERR;
    // Removing an item can move the current index; the blocker keeps that from being signalled.
    // The number of remaining items is returned.
    const QSignalBlocker block(combo);
    combo->removeItem(index);
    return combo->count();
}

void ComboBox_ResetContent(QWidget* w)
{
    if (QComboBox* combo = AsCombo(w)) {
        const QSignalBlocker block(combo);
        combo->clear();
    }
}

int ComboBox_GetCount(QWidget* w)
{
    QComboBox* combo = AsCombo(w);
    return combo ? combo->count() : CB_ERR;
}

int ComboBox_GetCurSel(QWidget* w)
{
    QComboBox* combo = AsCombo(w);
    if (!combo || combo->currentIndex() < 0)
        return CB_ERR;
    // An edited text that no longer is the item's text means no selection.
    if (combo->isEditable() && combo->currentText() != combo->itemText(combo->currentIndex()))
        return CB_ERR;
    return combo->currentIndex();
}

int ComboBox_SetCurSel(QWidget* w, int index)
{
    QComboBox* combo = AsCombo(w);
    if (!combo)
        return CB_ERR;
    const QSignalBlocker block(combo);
    // Clears the selection and, if there is one, the edit text too, so that no stale text remains.
    // As with list boxes, a deliberate -1 also returns CB_ERR.
    if (!InRange(index, combo->count())) {
        combo->setCurrentIndex(-1);
        if (combo->isEditable())
            combo->setEditText(QString());
        return CB_ERR;
    }
    combo->setCurrentIndex(index);
    return index;
}

QString ComboBox_GetLBText(QWidget* w, int index)
{
    QComboBox* combo = AsCombo(w);
    return combo && InRange(index, combo->count()) ? combo->itemText(index) : QString();
}

int ComboBox_FindStringExact(QWidget* w, int start, const QString& text)
{
    QComboBox* combo = AsCombo(w);
    if (!combo)
        return CB_ERR;
    const int n = combo->count();
    // Same order as in ListBox_FindStringExact: the item after start comes first and start itself
    // last.
    for (int k = 1; k <= n; ++k) {
        const int i = ((start < 0 ? -1 : start) + k) % n;
        if (QString::compare(combo->itemText(i), text, Qt::CaseInsensitive) == 0)
            return i;
    }
    return CB_ERR;
}

int ComboBox_SetItemData(QWidget* w, int index, LPARAM data)
{
    QComboBox* combo = AsCombo(w);
    if (!combo || !InRange(index, combo->count()))
        return CB_ERR;
    // Uses the default role of setItemData, which is UserRole, and so matches the default of
    // itemData in ComboBox_GetItemData.
    combo->setItemData(index, QVariant::fromValue<qlonglong>(data));
    return 0;
}

LPARAM ComboBox_GetItemData(QWidget* w, int index)
{
    QComboBox* combo = AsCombo(w);
    if (!combo || !InRange(index, combo->count()))
        return CB_ERR;
    return static_cast<LPARAM>(combo->itemData(index).toLongLong());
}

// A line edit keeps its own modified mark, while the two multi-line editors keep it in their
// document. Other widgets count as unmodified.
bool Edit_GetModify(QWidget* w)
{
    if (auto* line = qobject_cast<QLineEdit*>(w))
        return line->isModified();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
        return plain->document()->isModified();
    if (auto* rich = qobject_cast<QTextEdit*>(w))
        return rich->document()->isModified();
    return false;
}

void Edit_SetModify(QWidget* w, bool modified)
{
    if (auto* line = qobject_cast<QLineEdit*>(w))
        line->setModified(modified);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
        plain->document()->setModified(modified);
    else if (auto* rich = qobject_cast<QTextEdit*>(w))
        rich->document()->setModified(modified);
}

// Without a selection both ends are the caret position. Either pointer may be null, and a widget
// that isn't an edit control yields 0 for both.
void Edit_GetSel(QWidget* w, int* start, int* end)
{
    int s = 0;
    int e = 0;
    if (auto* line = qobject_cast<QLineEdit*>(w)) {
        // QLineEdit::selectionStart gives -1 when nothing is selected, so the caret has to be read
        // instead.
        if (line->hasSelectedText()) {
            s = line->selectionStart();
            e = line->selectionEnd();
        } else {
            s = e = line->cursorPosition();
        }
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
        const QTextCursor cursor = plain->textCursor();
        s = cursor.selectionStart();
        e = cursor.selectionEnd();
    } else if (auto* rich = qobject_cast<QTextEdit*>(w)) {
        const QTextCursor cursor = rich->textCursor();
        s = cursor.selectionStart();
        e = cursor.selectionEnd();
    }
    if (start)
        *start = s;
    if (end)
        *end = e;
}

namespace {
// Shared by both multi-line editors. textCursor() returns a copy, so moving it has no effect on
// the editor until set writes it back. Positions are clamped to the text, because QTextCursor
// rejects positions outside the document.
void SelectInCursor(QTextCursor cursor, int length, int start, int end, const std::function<void(QTextCursor)>& set)
{
    const int s = std::clamp(start, 0, length);
    const int e = end < 0 ? length : std::clamp(end, 0, length);
    cursor.setPosition(s);
    cursor.setPosition(e, QTextCursor::KeepAnchor);
    set(cursor);
}
} // namespace

void Edit_SetSel(QWidget* w, int start, int end)
{
    if (auto* line = qobject_cast<QLineEdit*>(w)) {
        const int length = int(line->text().size());
        const int s = std::clamp(start, 0, length);
        // A negative end means the end of the text, and positions beyond the text are cut. For
        // "hello", 2 and -1 select 2 to 5, and 0 and 100 select everything.
        const int e = end < 0 ? length : std::clamp(end, 0, length);
        // The length may be negative: start 5 and end 2 give -3, which selects the same characters
        // with the caret at 2.
        line->setSelection(s, e - s);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
        SelectInCursor(plain->textCursor(), int(plain->toPlainText().size()), start, end,
                       [plain](QTextCursor c) { plain->setTextCursor(c); });
    } else if (auto* rich = qobject_cast<QTextEdit*>(w)) {
        SelectInCursor(rich->textCursor(), int(rich->toPlainText().size()), start, end,
                       [rich](QTextCursor c) { rich->setTextCursor(c); });
    }
}

// Replaces the selection, or inserts at the caret if there is none. The modified mark is set
// explicitly afterwards, so the change counts as an edit, unlike text set by SetDlgItemText.
void Edit_ReplaceSel(QWidget* w, const QString& text)
{
    if (auto* line = qobject_cast<QLineEdit*>(w)) {
        line->insert(text);
        line->setModified(true);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
        QTextCursor cursor = plain->textCursor();
        cursor.insertText(text);
        // Puts the editor's caret behind the inserted text and drops the old selection.
        plain->setTextCursor(cursor);
        plain->document()->setModified(true);
    } else if (auto* rich = qobject_cast<QTextEdit*>(w)) {
        QTextCursor cursor = rich->textCursor();
        cursor.insertText(text);
        rich->setTextCursor(cursor);
        rich->document()->setModified(true);
    }
}

// Accepts the limits in either order, so 10 and 0 give the range 0 to 10. Qt pulls a position
// outside the new range back into it, which can also update the buddy.
void UpDown_SetRange(QWidget* w, int low, int high)
{
    if (auto* bar = qobject_cast<QScrollBar*>(w))
        bar->setRange(std::min(low, high), std::max(low, high));
}

int UpDown_GetPos(QWidget* w)
{
    auto* bar = qobject_cast<QScrollBar*>(w);
    return bar ? bar->value() : 0;
}

void UpDown_SetPos(QWidget* w, int pos)
{
    // Qt limits the position to the current range, so the range has to be set first. A position
    // equal to the present one emits nothing and leaves the buddy's text as it is.
    if (auto* bar = qobject_cast<QScrollBar*>(w))
        bar->setValue(pos);
}

// --- runners ------------------------------------------------------------------

namespace {
// Holds the replacement runner, or null while the built-in one is in use. Being a local static, it
// is created at the first call and doesn't depend on the initialization order of other source
// files.
std::unique_ptr<IDialogRunnerService>& InstalledRunner()
{
    static std::unique_ptr<IDialogRunnerService> service;
    return service;
}
} // namespace

INT_PTR CDialogRunnerService::RunModal(QDialog& dialog)
{
    // Blocks in a nested event loop until the dialog finishes and returns the value passed to
    // done.
    return dialog.exec();
}

void CScriptableDialogRunnerService::ScriptCaption(const QString& caption, Script script, int endWith)
{
    // A template id of 0 marks the entry as one that is matched by caption.
    m_scripts.push_back(Entry{caption, 0, std::move(script), endWith});
}

void CScriptableDialogRunnerService::ScriptTemplate(int templateId, Script script, int endWith)
{
    m_scripts.push_back(Entry{QString(), templateId, std::move(script), endWith});
}

// Runs a dialog without an event loop: shows it, lets the first matching script act on it, presses
// the closing button and records what happened. With no script, or a closing button of 0, it
// cancels. A dialog that refuses IDOK but accepts Cancel is recorded with stayedOpen and the
// result IDCANCEL.
INT_PTR CScriptableDialogRunnerService::RunModal(QDialog& dialog)
{
    auto* templ = dynamic_cast<CTemplateDialog*>(&dialog);
    Run run;
    run.caption = dialog.windowTitle();
    run.templateId = templ ? templ->TemplateId() : 0;

    bool ended = false;
    INT_PTR code = 0;
    // finished is the one sign used to tell that the dialog ended, whether through EndDialog, done
    // or the script's own clicks. The lambda writes to locals of this call, which is why it is
    // disconnected before returning.
    const QMetaObject::Connection watch = QObject::connect(&dialog, &QDialog::finished, &dialog, [&](int r) {
        ended = true;
        code = r;
    });
    // Template dialogs receive the button as a command, so their validation runs and may keep them
    // open. Other dialogs have no such path and are closed directly. Once the dialog has ended, or
    // for button 0, nothing happens.
    auto press = [&](int button) {
        if (ended || button == 0)
            return;
        if (templ)
            templ->Command(button, BN_CLICKED);
        else
            dialog.done(button);
    };

    // Entries are tried in the order they were added, so several scripts for one dialog serve its
    // successive runs.
    auto match = std::find_if(m_scripts.begin(), m_scripts.end(), [&](const Entry& e) {
        return e.templateId != 0 ? e.templateId == run.templateId : e.caption == run.caption;
    });
    dialog.show();
    if (match != m_scripts.end()) {
        // The entry is copied and removed before its script runs. The script may open another
        // dialog and so enter this method again, which could take the same entry or invalidate the
        // iterator.
        const Entry entry = *match;
        m_scripts.erase(match);
        run.scripted = true;
        int endWith = entry.endWith;
        // A script's return value replaces the button given with the entry; 0 means that no button
        // is pressed for it.
        if (entry.script)
            endWith = entry.script(dialog);
        press(endWith);
        if (!ended && endWith != 0)
            run.stayedOpen = true;
    }
    // Does nothing if the dialog has already ended, so a result obtained above is kept.
    press(IDCANCEL);
    if (!ended) {
        // A cancel the dialog's code refuses still ends the scripted run.
        run.stayedOpen = true;
        // EndDialog goes past Command and its handlers, so it can't be refused. It emits finished,
        // which sets ended and the result.
        if (templ)
            templ->EndDialog(IDCANCEL);
        else
            dialog.done(IDCANCEL);
    }
    QObject::disconnect(watch);
    dialog.hide();
    run.result = code;
    // Recorded on completion, so a dialog opened from a script appears before the one that opened
    // it.
    m_runs.push_back(run);
    return code;
}

void CScriptableDialogRunnerService::Reset()
{
    m_scripts.clear();
    m_runs.clear();
}

// Returns the installed service or, without one, the built-in runner. The reference stays valid
// only as long as that service is installed or kept alive by whoever took it back.
IDialogRunnerService& DialogRunnerService()
{
    static CDialogRunnerService real;
    IDialogRunnerService* installed = InstalledRunner().get();
    return installed ? *installed : real;
}

// Installs a service and returns the one it replaces, null if that was the built-in one. Keeping
// the result and passing it back later restores the former state; passing null returns to the
// built-in runner.
std::unique_ptr<IDialogRunnerService> SetDialogRunnerService(std::unique_ptr<IDialogRunnerService> service)
{
    std::swap(InstalledRunner(), service);
    return service;
}

// Centres on a visible owner, otherwise on the free area of the primary screen; with neither, the
// window stays where it is. The owner's corner is mapped to global coordinates because it may be a
// child widget.
void CenterWindow(QWidget* window, QWidget* owner)
{
    if (!window)
        return;
    QRect area;
    if (owner && owner->isVisible())
        area = QRect(owner->mapToGlobal(QPoint(0, 0)), owner->size());
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    else
        return;
    // The frame size includes title bar and borders, and move places the frame's corner. For an
    // area of 1000 by 800 at the origin, center() is 499, 399, so a frame of 400 by 300 goes to
    // 299, 249.
    const QSize size = window->frameGeometry().size();
    window->move(area.center() - QPoint(size.width() / 2, size.height() / 2));
}

} // namespace KXPlatform
