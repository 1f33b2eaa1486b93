/*
 * Builds a row of icon buttons with a small number box among them and reports use of either
 * through two callbacks. A button passes its command id to one handler, and the box passes the
 * parsed number to the other. The constructor walks two parallel lists of ids and images, then
 * fixes the bar's size once the layout has placed the buttons. Later lookups find a button by the
 * id stored in its action.
 */
#include "workspace/detail_grid_tool_bar.h"

#include "platform/gdi/gdi.h"
#include "toolkit/module_state.h"
#include "toolkit/resource_strings.h"

#include <QAction>
#include <QFocusEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLayout>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <QToolButton>

namespace KXDesign {

namespace {

QIcon RenderToolImage(int bitmap)
{
    QSvgRenderer renderer(QStringLiteral(":/kx/images/bitmap_%1.svg").arg(bitmap));
    QPixmap pixmap(kGridToolImageSize, kGridToolImageSize);
    // A new pixmap has undefined content, so it is cleared before the drawing goes over it.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    // Painting has to end before the pixmap is handed to the icon.
    painter.end();
    return QIcon(pixmap);
}

// Uses the module's font if there is one, otherwise the stock GUI font. Only a completely filled
// LOGFONTW is converted; anything else gives Qt's default font.
QFont UserInterfaceFont()
{
    using namespace KXPlatform;
    void* handle = KXReuse::CModuleState::Instance().UIFont();
    HFONT font = handle ? static_cast<HFONT>(handle) : reinterpret_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    LOGFONTW log{};
    if (font && GetObject(font, int(sizeof(log)), &log) == int(sizeof(log)))
        return QFontFromLogFont(log);
    return QFont();
}

} // namespace

// ---- the column number box

CColumnNumberBox::CColumnNumberBox(QWidget* parent, ApplyHandler apply) : QLineEdit(parent), m_apply(std::move(apply))
{
    setMaxLength(kColumnBoxMaxChars);
    setFrame(true);
    setFont(UserInterfaceFont());
    setFixedSize(kColumnBoxWidth, kColumnBoxHeight);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

// With the mark cleared, a number shown by the program is not applied as if typed when the box
// loses focus.
void CColumnNumberBox::ShowIndex(int index)
{
    setText(QString::number(index));
    setModified(false);
}

// Reading stops at the first character that is not a plain digit: "1x" gives 1, "-3" gives -3, and
// "x1" or an empty text gives 0.
int CColumnNumberBox::ParseIndex(const QString& text)
{
    // Leading blanks and sign, then digits, as the C runtime reads a number.
    int at = 0;
    while (at < text.size() && text[at].isSpace())
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == u'-' || text[at] == u'+'))
        negative = text[at++] == u'-';
    int value = 0;
    // Each digit shifts the value one decimal place: "42" goes from 4 to 4 * 10 + 2.
    for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at)
        value = value * 10 + (text[at].unicode() - u'0');
    return negative ? -value : value;
}

void CColumnNumberBox::ApplyIfModified()
{
    if (!isModified())
        return;
    // The mark is cleared before the handler runs, so a handler that moves the focus does not
    // cause a second apply through focusOutEvent.
    setModified(false);
    if (m_apply)
        m_apply(ParseIndex(text()));
}

void CColumnNumberBox::keyPressEvent(QKeyEvent* event)
{
    // Enter is used up here and does not reach QLineEdit, so returnPressed is not emitted.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        ApplyIfModified();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CColumnNumberBox::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    ApplyIfModified();
}

// ---- the toolbar

const std::vector<UINT>& CDetailGridToolBar::ButtonCommands()
{
    static const std::vector<UINT> commands{kCmdFirstColumn,      kCmdPrevColumn,        kCmdNextColumn,
                                            kCmdLastColumn,       kCmdDatabase,          kCmdAutoGenFields,
                                            kCmdAutoGenColumns,   kCmdFieldCollection,   kCmdColumnCollection,
                                            kCmdGroupCollection,  kCmdColumnTitleLayout};
    return commands;
}

const std::vector<int>& CDetailGridToolBar::ButtonImages()
{
    // Entry i belongs to command i in ButtonCommands, so an insertion or reordering must be made
    // in both lists.
    static const std::vector<int> images{275, 495, 504, 505, 506, 507, 496, 497, 498, 499, 500};
    return images;
}

CDetailGridToolBar::CDetailGridToolBar(QWidget* parent, CommandHandler command,
                                       CColumnNumberBox::ApplyHandler applyColumn)
    : QToolBar(parent), m_command(std::move(command))
{
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(kGridToolImageSize, kGridToolImageSize));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setAutoFillBackground(false);
    setContentsMargins(0, 0, 0, 0);
    if (QLayout* box = layout()) {
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(0);
    }
    const std::vector<UINT>& commands = ButtonCommands();
    const std::vector<int>& images = ButtonImages();
    m_columnBox = new CColumnNumberBox(this, std::move(applyColumn));
    for (size_t i = 0; i < commands.size(); ++i) {
        const UINT id = commands[i];
        // The number box goes in just before the next-column button, which puts it between the
        // previous and next steps.
        if (id == kCmdNextColumn)
            addWidget(m_columnBox);
        if (id == kCmdDatabase || id == kCmdFieldCollection)
            addSeparator();
        AddButton(id, images[i]);
    }
    setFixedHeight(kGridToolButtonHeight);
    adjustSize();
    setFixedWidth(sizeHint().width());
    // The layout is activated so that the buttons have their final positions before GetBarWidth
    // reads the last one.
    if (QLayout* box = layout())
        box->activate();
    // As wide as the buttons reach.
    if (const int reach = GetBarWidth(); reach > 0)
        setFixedWidth(reach);
}

CDetailGridToolBar::~CDetailGridToolBar() = default;

QAction* CDetailGridToolBar::AddButton(UINT command, int image)
{
    QAction* action = addAction(RenderToolImage(image), QString());
    action->setToolTip(KXReuse::GetResString(command));
    // GetButton searches by this value, so the id is stored as the unsigned number it reads back.
    action->setData(QVariant::fromValue(command));
    QObject::connect(action, &QAction::triggered, this, [this, command] {
        if (m_command)
            m_command(command);
    });
    // The toolbar creates the button widget for the action, so its look and size can be set only
    // after addAction.
    if (auto* button = qobject_cast<QToolButton*>(widgetForAction(action))) {
        button->setAutoRaise(true);
        button->setFixedSize(kGridToolButtonWidth, kGridToolButtonHeight);
    }
    m_buttons.push_back(action);
    return action;
}

QAction* CDetailGridToolBar::GetButton(UINT command) const
{
    for (QAction* action : m_buttons)
        if (action->data().toUInt() == command)
            return action;
    return nullptr;
}

QWidget* CDetailGridToolBar::GetButtonWidget(UINT command) const
{
    QAction* action = GetButton(command);
    return action ? widgetForAction(action) : nullptr;
}

// QRect's right() is the last pixel inside, hence the added 1: a 23-pixel button at 250 ends at
// 272 and gives 273. The result holds only after the layout has run.
int CDetailGridToolBar::GetBarWidth() const
{
    if (m_buttons.empty())
        return 0;
    const QWidget* last = widgetForAction(m_buttons.back());
    return last ? last->geometry().right() + 1 : width();
}

// Skips the toolbar's own painting; the buttons and the number box are child widgets and still
// draw themselves.
void CDetailGridToolBar::paintEvent(QPaintEvent*) {}

} // namespace KXDesign
