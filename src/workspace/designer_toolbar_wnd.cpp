/*
 * Shows the designer's two rows of tools, the standard one above the format one, and keeps them in
 * step with the designer's state. Static tables describe the rows; each button made from them
 * carries its command number, by which the rest of the code finds it again. A click runs its table
 * entry, after which the enabled and pressed states are asked for anew. Opening and saving are
 * offered to the host first through an event, and the toolbar's own file handling follows only
 * while the default action is still enabled. Both share the remembered path and title.
 */
#include "workspace/designer_toolbar_wnd.h"

#include "dialogs/file_dialogs.h"
#include "toolkit/file_paths.h"
#include "platform/gdi/gdi.h"
#include "platform/win/message_box.h"
#include "toolkit/center_file_dialog.h"
#include "toolkit/kx_combo_box.h"
#include "toolkit/message_box.h"
#include "toolkit/panel_painters.h"
#include "toolkit/resource_strings.h"
#include "workspace/kx_designer.h"

#include "kx/com/bstr.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QIcon>
#include <QLayout>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QSvgRenderer>
#include <QToolBar>
#include <QToolButton>

#include <cmath>

namespace KXDesign {

using K = ToolbarCommandKind;

namespace {

// Command 0 is never looked up, as a separator gets no entry in m_buttons.
constexpr ToolbarEntry kSeparator{0, K::Separator, 0};

// An entry is the command, its kind and an argument, which for K::Action is the number given to
// DoAction. The command also names the button's image and its tooltip string, so a new button
// needs both under the same number.
constexpr ToolbarEntry kStandardEntries[] = {
    {kCmdOpenReport, K::Open, 0}, {kCmdSaveReport, K::Save, 0}, kSeparator,
    {25131, K::Action, 103}, {25132, K::Action, 105}, {25133, K::Action, 104}, {25134, K::Action, 106}, kSeparator,
    {25135, K::Action, 101}, {25136, K::Action, 102}, kSeparator,
    {25098, K::Action, 507}, kSeparator,
    {25122, K::Action, 501}, {25121, K::Action, 503}, {25124, K::Action, 502}, kSeparator,
    {25125, K::Action, 504}, {25123, K::Action, 505}, {25120, K::Action, 506}, kSeparator,
    {25099, K::Action, 508}, {25100, K::Action, 509}, {25101, K::Action, 510}, {25110, K::Action, 511}, kSeparator,
    {25102, K::Action, 515}, {25103, K::Action, 516}, {25104, K::Action, 517}, {25105, K::Action, 518}, kSeparator,
    {25106, K::Action, 512}, {25107, K::Action, 513}, {25108, K::Action, 514}, {25109, K::Action, 519}, kSeparator,
    {25096, K::Action, 520}, {25097, K::Action, 521},
};

// For K::Insert the argument is the number handed to PrepareInsertControl, where it is cast to
// SHORT and so must fit one. The order of the entries is the order on the bar.
constexpr ToolbarEntry kFormatEntries[] = {
    {kCmdFontNameBox, K::FontNameBox, 0}, {kCmdFontSizeBox, K::FontSizeBox, 0},
    {25126, K::Action, 601}, {25127, K::Action, 602}, {25128, K::Action, 603}, kSeparator,
    {25111, K::Action, 604}, {25112, K::Action, 607}, {25113, K::Action, 610},
    {25114, K::Action, 605}, {25115, K::Action, 608}, {25116, K::Action, 611},
    {25117, K::Action, 606}, {25118, K::Action, 609}, {25119, K::Action, 612}, kSeparator,
    {25077, K::Insert, 1}, {25079, K::Insert, 4}, {25080, K::Insert, 5}, {25078, K::Insert, 3},
    {25084, K::Insert, 8}, {25081, K::Insert, 2}, {25085, K::Insert, 10}, {25083, K::Insert, 6},
    {25082, K::Insert, 7}, {25087, K::Insert, 11}, {25088, K::Insert, 12}, {25086, K::Insert, 9},
};

// The enable test of each button: {button, action}.
constexpr std::pair<UINT, long> kEnableTests[] = {
    {25135, 101}, {25136, 102}, {25131, 103}, {25132, 105}, {25133, 104}, {25134, 106},
    {25122, 501}, {25121, 501}, {25124, 501}, {25125, 501}, {25123, 501}, {25120, 501},
    {25098, 507}, {25099, 508}, {25100, 508}, {25101, 508}, {25110, 511},
    {25102, 515}, {25106, 515},
    {25103, 516}, {25104, 516}, {25105, 516}, {25107, 516}, {25108, 516}, {25109, 516},
    {25096, 520}, {25097, 520},
};

// The text-align code that each alignment button shows.
constexpr std::pair<UINT, LONG> kAlignButtons[] = {
    {25111, 17}, {25112, 33}, {25113, 65}, {25114, 18}, {25115, 34},
    {25116, 66}, {25117, 20}, {25118, 36}, {25119, 68},
};

// These three have no rows in kEnableTests, because UpdateButtons sets them together with the font
// boxes from the single test of action 601.
constexpr UINT kFontStyleButtons[] = {25126, 25127, 25128};

// A flat toolbar: the band's own background shows through it.
class CFlatToolBar final : public QToolBar {
public:
    explicit CFlatToolBar(QWidget* parent) : QToolBar(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {}
};

QIcon RenderButtonImage(UINT command)
{
    QSvgRenderer renderer(QStringLiteral(":/kx/images/button_%1.svg").arg(command));
    QPixmap pixmap(kToolImageSize, kToolImageSize);
    // A new pixmap has undefined content, so without the fill the parts the drawing leaves open
    // would show garbage.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    // The painter has to let go of the pixmap before the icon takes a copy of it.
    painter.end();
    return QIcon(pixmap);
}

// A call that fails counts as disabled, so a button is offered only on a clear yes.
bool IsEnabled(IKXDesigner* designer, long action)
{
    VARIANT_BOOL enabled = VARIANT_FALSE;
    return SUCCEEDED(designer->IsActionEnabled(action, &enabled)) && enabled != VARIANT_FALSE;
}

} // namespace

std::span<const ToolbarEntry> CDesignerToolbarWnd::StandardEntries() { return kStandardEntries; }
std::span<const ToolbarEntry> CDesignerToolbarWnd::FormatEntries() { return kFormatEntries; }

CDesignerToolbarWnd::CDesignerToolbarWnd(CKXDesigner* designer) : m_designer(designer) {}

CDesignerToolbarWnd::~CDesignerToolbarWnd()
{
    m_designer = nullptr;
    // Just the pointers are dropped here: the actions belong to their bars, which are children of
    // this window.
    m_buttons.clear();
    // The boxes' pop-up lists go with them.
    delete m_fontName;
    delete m_fontSize;
}

// Forgets the file of an earlier use, so the next save asks for a name. The designer is set before
// the window is made, since UpdateButtons, the last step of OnCreate, does nothing without one.
// The height starts at 0 and is set in OnCreate, when the bars' heights are known.
bool CDesignerToolbarWnd::Create(QWidget* parent, CKXDesigner* designer)
{
    m_filePath.clear();
    m_fileTitle.clear();
    m_designer = designer;
    return CKXWindowBase::Create(parent, QRect(0, 0, parent ? parent->width() : 0, 0), true);
}

// Builds a bar in the order of the entries. The font boxes go in as widgets and are kept in
// m_fontName and m_fontSize; they are not added to m_buttons, so GetButton does not find them.
QToolBar* CDesignerToolbarWnd::MakeToolbar(std::span<const ToolbarEntry> entries)
{
    auto* bar = new CFlatToolBar(this);
    // A click on a button leaves the focus where it is (a quick editor keeps it).
    bar->setFocusPolicy(Qt::NoFocus);
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setIconSize(QSize(kToolImageSize, kToolImageSize));
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    bar->setContentsMargins(0, 0, 0, 0);
    if (QLayout* box = bar->layout()) {
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(0);
    }
    const QFontMetrics metrics(KXReuse::UIFontAsQFont());
    for (const ToolbarEntry& entry : entries) {
        switch (entry.kind) {
        case K::Separator: bar->addSeparator(); break;
        case K::FontNameBox:
            m_fontName = new KXReuse::CkxFontNameComboBox();
            m_fontName->Create(this, bar);
            // The width follows the interface font: at an average of 7 pixels a character this box
            // is 154 wide and the size box 10 * 7 + 4 = 74. Both are 2 pixels lower than the
            // buttons, to fit in the row.
            m_fontName->setFixedSize(22 * metrics.averageCharWidth(), kToolButtonHeight - 2);
            bar->addWidget(m_fontName)->setData(QVariant::fromValue(entry.command));
            break;
        case K::FontSizeBox:
            m_fontSize = new KXReuse::CkxFontSizeComboBox();
            m_fontSize->Create(this, bar);
            m_fontSize->setFixedSize(10 * metrics.averageCharWidth() + 4, kToolButtonHeight - 2);
            bar->addWidget(m_fontSize)->setData(QVariant::fromValue(entry.command));
            break;
        default: {
            QAction* action = bar->addAction(RenderButtonImage(entry.command), QString());
            action->setToolTip(KXReuse::GetResString(entry.command));
            action->setData(QVariant::fromValue(entry.command));
            // The click handler outlives this loop, so it holds its own copy of the entry and not
            // a reference into the span.
            const ToolbarEntry copy = entry;
            QObject::connect(action, &QAction::triggered, this, [this, copy] { RunEntry(copy); });
            if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action))) {
                button->setAutoRaise(true);
                button->setFocusPolicy(Qt::NoFocus);
                button->setFixedSize(kToolButtonWidth, kToolButtonHeight);
            }
            m_buttons.push_back(action);
            break;
        }
        }
    }
    bar->setFixedHeight(kToolButtonHeight);
    return bar;
}

void CDesignerToolbarWnd::OnCreate()
{
    // A click on the band or its buttons leaves the keyboard focus where it
    // was (a quick editor keeps its text): the focus widget of the control
    // stands in for the band whenever a click would give the band the focus.
    setFocusPolicy(Qt::ClickFocus);
    QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        QWidget* control = parentWidget();
        // The new focus widget stands in only if it is the parent control or inside it, and not
        // the band or one of its children. For the band's own widgets, another window or no focus
        // at all, the proxy is taken away.
        const bool stands = now && now != this && !isAncestorOf(now) && control &&
                            (now == control || control->isAncestorOf(now));
        setFocusProxy(stands ? now : nullptr);
    });
    // Both bars must exist before the loops below, as GetButton searches the list that MakeToolbar
    // fills.
    m_standard = MakeToolbar(StandardEntries());
    m_format = MakeToolbar(FormatEntries());
    for (UINT command : kFontStyleButtons)
        if (QAction* action = GetButton(command))
            action->setCheckable(true);
    for (const auto& [command, align] : kAlignButtons)
        if (QAction* action = GetButton(command))
            action->setCheckable(true);
    const int controlWidth = parentWidget() ? parentWidget()->width() : width();
    // The 8 pixels are the gaps that OnSize leaves: 2 above the upper bar, 4 between the bars and
    // 2 below the lower one.
    resize(controlWidth, m_standard->height() + 8 + m_format->height());
    // Called directly, so that the bars are placed and shown now and not when a resize event
    // arrives.
    OnSize(UINT(width()), UINT(height()));
    UpdateButtons();
}

void CDesignerToolbarWnd::OnSize(UINT cx, UINT)
{
    // A size can arrive before OnCreate has made the bars.
    if (!m_standard || !m_format)
        return;
    // Leaves 4 pixels on each side, so a width of 800 gives bars of 792; a band narrower than 8
    // gives 0 and not a negative width.
    const int w = std::max(0, int(cx) - 8);
    m_standard->setGeometry(4, 2, w, m_standard->height());
    m_format->setGeometry(4, m_standard->height() + 6, w, m_format->height());
    m_standard->show();
    m_format->show();
}

void CDesignerToolbarWnd::OnPaint(HDC__* dc)
{
    using namespace KXPlatform;
    const RECT client{0, 0, width(), height()};
    // Both bars have the same height h, so the band is 2h + 8 high and its middle, h + 4, falls in
    // the centre of the gap between them, which runs from h + 2 to h + 6. The etched line is drawn
    // there and each half gets its own gradient.
    const int middle = (client.bottom - client.top) / 2;
    KXReuse::FillLightGradientRect(dc, RECT{client.left, client.top, client.right, middle});
    KXReuse::FillLightGradientRect(dc, RECT{client.left, middle, client.right, client.bottom});
    RECT line{client.left + 2, middle - 1, client.right - 2, middle + 1};
    DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
    RECT frame = client;
    DrawEdge(dc, &frame, BDR_RAISEDINNER, BF_RECT);
}

// Null for a command without a button, which includes those of the two font boxes.
QAction* CDesignerToolbarWnd::GetButton(UINT command) const
{
    for (QAction* action : m_buttons)
        if (action->data().toUInt() == command)
            return action;
    return nullptr;
}

QWidget* CDesignerToolbarWnd::GetButtonWidget(UINT command) const
{
    QAction* action = GetButton(command);
    if (action == nullptr)
        return nullptr;
    // Either bar may still be null, and widgetForAction gives null for an action of the other bar,
    // so both are tried.
    for (QToolBar* bar : {m_standard, m_format})
        if (QWidget* widget = bar ? bar->widgetForAction(action) : nullptr)
            return widget;
    return nullptr;
}

void CDesignerToolbarWnd::SetButtonEnabled(UINT command, bool enabled)
{
    if (QAction* action = GetButton(command))
        action->setEnabled(enabled);
}

void CDesignerToolbarWnd::SetButtonPressed(UINT command, bool pressed)
{
    // setChecked emits toggled but not triggered, so showing a state does not run the button's
    // entry. It has an effect only on the buttons that OnCreate made checkable.
    if (QAction* action = GetButton(command))
        action->setChecked(pressed);
}

void CDesignerToolbarWnd::UpdateButtons()
{
    // Without a designer or a report the buttons keep the states they have.
    if (!m_designer || !m_designer->GetReport())
        return;
    IKXDesigner* designer = m_designer;
    // Some buttons share one test: 25099, 25100 and 25101 run actions 508, 509 and 510, but all
    // three ask about 508.
    for (const auto& [command, action] : kEnableTests)
        SetButtonEnabled(command, IsEnabled(designer, action));

    const bool font = IsEnabled(designer, 601);
    for (UINT command : kFontStyleButtons)
        SetButtonEnabled(command, font);
    if (m_fontName)
        m_fontName->setEnabled(font);
    if (m_fontSize)
        m_fontSize->setEnabled(font);
    if (font) {
        CComBSTR name;
        if (m_fontName && SUCCEEDED(designer->GetObjectFontName(&name))) {
            const QString face = name.ToQString();
            // The box is touched only if it shows another face. One that is in the list is
            // selected there; for one that is not, the index is negative and the name is put in as
            // text, so a font missing from the list is still shown.
            if (m_fontName->text() != face) {
                const int index = m_fontName->FindStringExact(face);
                if (index >= 0)
                    m_fontName->SetCurSel(index);
                if (m_fontName->text() != face)
                    m_fontName->setText(face);
            }
        }
        FLOAT points = 0;
        // The size box counts in ten-thousandths of a point: 10.5 becomes 105000. Rounding removes
        // the error of the float, as with 9.1, which is held as slightly more and still gives
        // 91000.
        if (m_fontSize && SUCCEEDED(designer->GetObjectFontPoint(&points)))
            m_fontSize->SetFontSize(std::lround(double(points) * 10000.0));
        VARIANT_BOOL bold = VARIANT_FALSE, italic = VARIANT_FALSE, underline = VARIANT_FALSE;
        designer->GetObjectFontBold(&bold);
        designer->GetObjectFontItalic(&italic);
        designer->GetObjectFontUnderline(&underline);
        SetButtonPressed(25126, bold != VARIANT_FALSE);
        SetButtonPressed(25127, italic != VARIANT_FALSE);
        SetButtonPressed(25128, underline != VARIANT_FALSE);
    }

    // Action 604 answers for all nine alignment buttons.
    const bool align = IsEnabled(designer, 604);
    LONG current = 0;
    if (align)
        designer->GetObjectTextAlign(&current);
    for (const auto& [command, code] : kAlignButtons) {
        SetButtonEnabled(command, align);
        // The whole code has to match, so 33 presses 25112 and releases the other eight. While
        // alignment is disabled the pressed states are left as they were.
        if (align)
            SetButtonPressed(command, code == current);
    }

    // Starts as false, so the insert buttons go grey if the call fails without setting it.
    VARIANT_BOOL insert = VARIANT_FALSE;
    designer->IsInsertControlEnabled(&insert);
    for (const ToolbarEntry& entry : FormatEntries())
        if (entry.kind == K::Insert)
            SetButtonEnabled(entry.command, insert != VARIANT_FALSE);
}

void CDesignerToolbarWnd::RunEntry(const ToolbarEntry& entry)
{
    // The work below can run host code or a modal dialog, during which this window may be
    // destroyed. The guarded pointer then reads null and the update is skipped.
    const QPointer<CDesignerToolbarWnd> alive(this);
    switch (entry.kind) {
    case K::Open: OpenReport(); break;
    case K::Save: SaveReport(); break;
    case K::Action: m_designer->DoAction(entry.argument); break;
    case K::Insert: m_designer->PrepareInsertControl(SHORT(entry.argument)); break;
    default: break;
    }
    // A pressed-state button toggles itself on a click; the states say again what holds.
    if (alive)
        UpdateButtons();
}

void CDesignerToolbarWnd::OpenReport()
{
    // Switched on before each event, so a host that turned it off for an earlier command has to do
    // so again for this one. It is read back after the event to see whether the host did the work.
    m_designer->put_DefaultAction(VARIANT_TRUE);
    m_designer->FireOpenReport();
    if (!m_designer->DefaultActionEnabled())
        return;
    // The host has not taken the open over: unsaved edits are not dropped unasked.
    if (m_designer->IsDesignDirty() && KXReuse::AskOkCancelRes(kStrDiscardEdits) != KXPlatform::IDOK)
        return;
    QString path;
    QString title;
    if (!PromptOpenFileNameAndTitle(&path, KXReuse::GetResString(kStrReportTemplate),
                                    QString::fromUtf16(kReportFileExtension), m_filePath, &title) ||
        path.isEmpty())
        return;
    KXEngine::IEngineReport* report = m_designer->GetEngineReport();
    if (report == nullptr)
        return;
    VARIANT_BOOL loaded = VARIANT_FALSE;
    // Leaves before the path is stored, so after a failed load the toolbar still remembers the
    // earlier file.
    if (FAILED(report->LoadFromFile(CComBSTR(path), &loaded)) || loaded == VARIANT_FALSE)
        return;
    m_filePath = path;
    m_fileTitle = title;
    m_designer->Reload();
}

// Saves to the remembered path and asks for one only when there is none. A cancelled prompt leaves
// the path empty and ends the save without a message.
void CDesignerToolbarWnd::SaveReport()
{
    m_designer->put_DefaultAction(VARIANT_TRUE);
    m_designer->FireSaveReport();
    if (!m_designer->DefaultActionEnabled())
        return;
    // Kept so that a failed save can go back to them. After a failed first save the path is empty
    // again, and the next attempt asks for a name instead of reusing the one that failed.
    const QString oldPath = m_filePath;
    const QString oldTitle = m_fileTitle;
    if (m_filePath.isEmpty()) {
        KXReuse::CCenterFileDialog dialog(false, QString(), m_fileTitle,
                                          KXPlatform::OFN_HIDEREADONLY | KXPlatform::OFN_OVERWRITEPROMPT,
                                          BuildFileFilter(KXReuse::GetResString(kStrReportTemplate),
                                                          QString::fromUtf16(kReportFileExtension)),
                                          KXPlatform::GetActiveWindow());
        if (dialog.DoModal() == KXPlatform::IDOK) {
            m_filePath = dialog.GetPathName();
            m_fileTitle = dialog.GetFileTitle();
            // A name typed without an extension gets the report's own, on path and title alike, so
            // that the two stay in step.
            if (!m_filePath.isEmpty() && !HasFileExtension(m_filePath)) {
                const QString suffix = QStringLiteral(".") + QString::fromUtf16(kReportFileExtension);
                m_filePath += suffix;
                m_fileTitle += suffix;
            }
        }
    }
    if (m_filePath.isEmpty())
        return;
    KXEngine::IEngineReport* report = m_designer->GetEngineReport();
    // Has to be read before Post, which clears the mark; read later, it could not be restored
    // after a failure.
    const bool dirty = m_designer->IsDesignDirty();
    m_designer->Post();
    VARIANT_BOOL saved = VARIANT_FALSE;
    // Success needs a report, a succeeding call and the saved flag; if one of them is missing, the
    // steps below undo the path and tell the user.
    if (report && SUCCEEDED(report->SaveToFile(CComBSTR(m_filePath), &saved)) && saved != VARIANT_FALSE)
        return;
    // Copied before the old path is put back, as the message names the file that could not be
    // written.
    const QString failed = m_filePath;
    m_filePath = oldPath;
    m_fileTitle = oldTitle;
    // Post has cleared the mark, but the edits are in no file.
    if (dirty)
        m_designer->put_Dirty(VARIANT_TRUE);
    KXReuse::ShowErrorMessageRes(kStrCannotSaveReport, failed);
}

HRESULT CDesignerToolbarWnd::SetObjectFontName(BSTR name) { return m_designer->SetObjectFontName(name); }

// Takes points, the unit GetObjectFontPoint gives, and not the ten-thousandths that UpdateButtons
// hands to the size box.
HRESULT CDesignerToolbarWnd::SetObjectFontPoint(float points) { return m_designer->SetObjectFontPoint(points); }

} // namespace KXDesign
