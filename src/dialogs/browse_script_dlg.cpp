/*
 * Shows the event scripts of a report as one read-only listing, with a combo box to jump to a
 * script and a button or double click to edit it. BuildScriptListing walks the report and appends
 * a block for each script that is not empty; m_blocks keeps the block's range in m_listing with
 * its object and event. Combo entries and blocks are added together, so a combo index is also a
 * block index. After an edit the script goes back to its object and the listing is built anew.
 * Offsets count CR LF as two characters while the edit counts one, so two methods convert between
 * them.
 */
#include "dialogs/browse_script_dlg.h"

#include "dialogs/event_script_access.h"
#include "dialogs/event_script_dlg.h"
#include "model/control.h"
#include "model/detail_grid.h"
#include "model/field.h"
#include "model/group.h"
#include "model/recordset.h"
#include "model/report.h"
#include "model/section.h"
#include "model/text_box.h"
#include "platform/win/message_box.h"
#include "toolkit/resource_strings.h"

#include <QComboBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <algorithm>
#include <utility>

namespace KXDesign {

using namespace KXPlatform;

namespace {

constexpr int kDropDownItems = 12;
constexpr int kMargin = 8;
constexpr int kComboTop = 4;
constexpr int kComboRightGap = 106;
constexpr int kEditButtonLeftGap = 98;

using EventList = std::vector<std::pair<const char16_t*, UINT>>;

// Each event table pairs the name under which a script is stored with the string resource of its
// display name. The order of a table is the order of its scripts in the listing.
const EventList& ReportEvents()
{
    static const EventList events = {
        {u"InitializeScript", 22047},  {u"ProcessBeginScript", 22048}, {u"ProcessEndScript", 22049},
        {u"PageStartScript", 22050},   {u"PageEndScript", 22051},      {u"BeforeSortScript", 22052},
        {u"ExportBeginScript", 22053}, {u"ShowPreviewWndScript", 22054},
    };
    return events;
}

const EventList& RecordsetEvents()
{
    static const EventList events = {
        {u"FetchRecordScript", 22073},
        {u"BeforePostRecordScript", 22074},
        {u"ProcessRecordScript", 22075},
        {u"PageProcessRecordScript", 22076},
    };
    return events;
}

const EventList& FieldEvents()
{
    static const EventList events = {{u"GetDisplayTextScript", 22081}};
    return events;
}

const EventList& GroupEvents()
{
    static const EventList events = {{u"GroupBeginScript", 22204}, {u"GroupEndScript", 22205}};
    return events;
}

const EventList& ControlEvents()
{
    static const EventList events = {{u"CustomDrawScript", 22098}};
    return events;
}

// An object gets one table only, so the text box table repeats the event of ControlEvents and adds
// its own.
const EventList& TextBoxEvents()
{
    static const EventList events = {{u"CustomDrawScript", 22098}, {u"GetDisplayTextScript", 22081}};
    return events;
}

const EventList& SectionEvents()
{
    static const EventList events = {{u"FormatScript", 22064}};
    return events;
}

// The script's lines (CR, LF and CR LF each end one), each indented by four
// spaces unless empty, each followed by CR LF except a last one without end.
QString IndentedScriptLines(const QString& script)
{
    QString out;
    QString line;
    // Writes out the line gathered so far. An empty line gets no indent but keeps its line break,
    // so blank lines inside a script survive.
    const auto flush = [&out, &line](bool ended) {
        if (!line.isEmpty())
            out += QStringLiteral("    ") + line;
        if (ended)
            out += QStringLiteral("\r\n");
        line.clear();
    };
    for (qsizetype i = 0; i < script.size(); ++i) {
        const QChar c = script[i];
        if (c == u'\r' || c == u'\n') {
            // Skips the LF of a CR LF pair, which would otherwise count as a second, empty line.
            if (c == u'\r' && i + 1 < script.size() && script[i + 1] == u'\n')
                ++i;
            flush(true);
        } else {
            line += c;
        }
    }
    // Only a last line without a break is left over here. For "a" LF "b" the result is an indented
    // a with CR LF and an indented b without one.
    if (!line.isEmpty())
        flush(false);
    return out;
}

// A plain function with an untyped argument, as ForEachObject takes it; argument must point to a
// vector of CDSObject pointers.
void CollectObject(CDSObject* object, void* argument)
{
    static_cast<std::vector<CDSObject*>*>(argument)->push_back(object);
}

} // namespace

// Checks the template for the combo box, the listing and the button before it constructs the
// dialog. On failure it returns null and puts the reason into error, which may itself be null.
std::unique_ptr<CBrowseScriptDlg> CBrowseScriptDlg::Create(CDSReport* report, QWidget* parent, QString* error)
{
    DialogTemplate tmpl;
    QString reason;
    if (!LoadDialogTemplate(kBrowseScriptTemplateId, &tmpl, &reason)) {
        if (error)
            *error = reason;
        return nullptr;
    }
    for (int id : {kScriptComboId, kScriptListingId, kEditScriptId})
        if (tmpl.Item(id) == nullptr) {
            if (error)
                *error = QStringLiteral("dialog %1 has no item %2").arg(kBrowseScriptTemplateId).arg(id);
            return nullptr;
        }
    return std::unique_ptr<CBrowseScriptDlg>(new CBrowseScriptDlg(tmpl, report, parent));
}

CBrowseScriptDlg::CBrowseScriptDlg(const DialogTemplate& tmpl, CDSReport* report, QWidget* parent)
    : CTemplateDialog(tmpl, parent), m_report(report)
{
}

CBrowseScriptDlg::~CBrowseScriptDlg() = default;

QPlainTextEdit* CBrowseScriptDlg::GetListing() const { return Item<QPlainTextEdit>(kScriptListingId); }

bool CBrowseScriptDlg::OnInitDialog()
{
    setWindowTitle(KXReuse::GetResString(28135));
    SetDlgItemText(kEditScriptId, KXReuse::GetResString(28232));
    CenterWindow(this, parentWidget());
    if (auto* combo = Item<QComboBox>(kScriptComboId))
        combo->setMaxVisibleItems(kDropDownItems);
    if (QPlainTextEdit* listing = GetListing()) {
        listing->setReadOnly(true);
        // Qt delivers the mouse events of a text edit to its viewport, so a filter on the edit
        // itself would not see the double click.
        listing->viewport()->installEventFilter(this);
        // Read-only text on the window colour, not greyed.
        QPalette palette = listing->palette();
        palette.setColor(QPalette::Base, palette.color(QPalette::Window));
        listing->setPalette(palette);
    }
    BuildScriptListing();
    Layout();
    return true;
}

void CBrowseScriptDlg::resizeEvent(QResizeEvent* event)
{
    CTemplateDialog::resizeEvent(event);
    Layout();
}

// Places the three controls by hand for the current size. Each is looked up and tested for null,
// so a resize that comes before the controls exist does no harm.
void CBrowseScriptDlg::Layout()
{
    const int width = this->width();
    const int height = this->height();
    int comboHeight = 0;
    if (QWidget* combo = GetDlgItem(kScriptComboId)) {
        comboHeight = combo->height();
        // With a width of 400 the combo box is 400 - 106 - 8 = 286 wide and ends at 294; the
        // button runs from 302 to 392. The lower limit of 0 keeps a very narrow window from giving
        // a negative width.
        combo->setGeometry(kMargin, kComboTop, std::max(0, width - kComboRightGap - kMargin), comboHeight);
    }
    if (QWidget* edit = GetDlgItem(kEditScriptId))
        edit->setGeometry(width - kEditButtonLeftGap, kComboTop, kEditButtonLeftGap - kMargin, edit->height());
    if (QWidget* listing = GetDlgItem(kScriptListingId)) {
        const int top = comboHeight + kMargin;
        listing->setGeometry(0, top, width, std::max(0, height - top));
    }
}

// Appends one script as a function with a comment line above it. An empty script adds neither a
// combo entry nor a block, which keeps the two in step.
void CBrowseScriptDlg::AppendScriptBlock(CDSObject* object, const QString& objectName, const QString& script,
                                         const QString& eventName, UINT displayId)
{
    if (script.isEmpty())
        return;
    const QString function = objectName + u'.' + eventName;
    const QString comment = function + u'(' + object->GetTypeDisplayName() + u'.' +
                            KXReuse::GetResString(displayId) + u')';
    ComboBox_AddString(GetDlgItem(kScriptComboId), comment);
    ScriptBlock block;
    block.start = static_cast<int>(m_listing.size());
    // Blocks after the first are set off by an empty line. It belongs to no block, hence the start
    // moves on by the two characters of the break.
    if (!m_listing.isEmpty()) {
        m_listing += QStringLiteral("\r\n");
        block.start += 2;
    }
    m_listing += QStringLiteral("//") + comment + QStringLiteral("\r\n");
    m_listing += QStringLiteral("function ") + function + QStringLiteral("(Report, Sender)\r\n{\r\n");
    // The script is indented for display only. Editing therefore reads the script from the object
    // again and not from the listing.
    m_listing += IndentedScriptLines(script);
    m_listing += QStringLiteral("\r\n}\r\n");
    // The end is the offset of the final LF. If the listing is now 120 characters long, the end is
    // 119, which converts to the position just after the closing brace.
    block.end = static_cast<int>(m_listing.size()) - 1;
    block.object = object;
    block.eventName = eventName;
    m_blocks.push_back(block);
}

void CBrowseScriptDlg::AppendObjectScripts(CDSObject* object, const QString& objectName, const EventList& events)
{
    for (const auto& [event, displayId] : events) {
        const QString eventName = QString::fromUtf16(event);
        QString script;
        if (GetEventScript(object, eventName, &script))
            AppendScriptBlock(object, objectName, script, eventName, displayId);
    }
}

// Starts from nothing each time, so it serves both the first display and the refresh after an
// edit. The blocks hold bare object pointers, which stay usable only while those objects exist.
void CBrowseScriptDlg::BuildScriptListing()
{
    m_listing.clear();
    m_blocks.clear();
    ComboBox_ResetContent(GetDlgItem(kScriptComboId));
    if (m_report) {
        AppendObjectScripts(m_report, m_report->GetFullName(), ReportEvents());
        // Gives null when the report has no detail grid; the recordset, field and group scripts
        // are then left out.
        if (auto* grid = dynamic_cast<CDSDetailGrid*>(m_report->DetailGrid())) {
            if (CDSRecordset* recordset = grid->GetRecordset()) {
                AppendObjectScripts(recordset, recordset->GetFullName(), RecordsetEvents());
                for (const auto& field : recordset->Fields())
                    AppendObjectScripts(field.get(), field->GetFullName(), FieldEvents());
            }
            for (const auto& group : grid->Groups())
                AppendObjectScripts(group.get(), group->GetFullName(), GroupEvents());
        }
        // The walk only gathers the objects, and the loop below picks controls and sections out of
        // them. The other kinds are passed over; the report, recordset, fields and groups were
        // handled above.
        std::vector<CDSObject*> walked;
        m_report->ForEachObject(CollectObject, &walked);
        for (CDSObject* object : walked) {
            const ClassTypeCode code = object->GetTypeId();
            if (IsKindOf(code, TypeCode::Control))
                AppendObjectScripts(object, object->GetFullName(),
                                    IsKindOf(code, TypeCode::TextBox) ? TextBoxEvents() : ControlEvents());
            else if (IsKindOf(code, TypeCode::Section))
                AppendObjectScripts(object, object->GetFullName(), SectionEvents());
        }
    }
    if (QPlainTextEdit* listing = GetListing()) {
        QString shown = m_listing;
        // The edit treats a line break as one character, so it is given bare LFs, while m_listing
        // keeps CR LF for the block offsets.
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        listing->setPlainText(shown);
    }
    if (!m_blocks.empty()) {
        m_blocks.back().end = static_cast<int>(m_listing.size()) - 1;
        ComboBox_SetCurSel(GetDlgItem(kScriptComboId), 0);
    }
}

// Counts each CR LF before the offset as one position. In "ab" CR LF "cd", offset 4, the c,
// becomes position 3, and offset 3, the LF, becomes position 2. Offsets outside the listing are
// brought to its nearest end.
int CBrowseScriptDlg::ListingOffsetToEditPosition(int offset) const
{
    const int length = static_cast<int>(m_listing.size());
    offset = std::clamp(offset, 0, length);
    int position = 0;
    for (int i = 0; i < offset;) {
        const bool pair = m_listing[i] == u'\r' && i + 1 < length && m_listing[i + 1] == u'\n';
        if (pair && i + 1 >= offset)
            break; // an offset inside a line break stands before the break
        i += pair ? 2 : 1;
        ++position;
    }
    return position;
}

// The way back: each position passed costs two characters at a CR LF and one elsewhere, so
// position 3 in "ab" CR LF "cd" is offset 4. A position beyond the text gives the length of the
// listing.
int CBrowseScriptDlg::EditPositionToListingOffset(int position) const
{
    const int length = static_cast<int>(m_listing.size());
    int offset = 0;
    for (int i = 0; i < position && offset < length; ++i) {
        const bool pair = m_listing[offset] == u'\r' && offset + 1 < length && m_listing[offset + 1] == u'\n';
        offset += pair ? 2 : 1;
    }
    return offset;
}

// Selects the block in the listing and gives the listing the focus. An index without a block, such
// as the -1 of an empty selection, does nothing.
void CBrowseScriptDlg::ShowBlock(int index)
{
    QPlainTextEdit* listing = GetListing();
    if (listing == nullptr || index < 0 || index >= static_cast<int>(m_blocks.size()))
        return;
    const ScriptBlock& block = m_blocks[static_cast<size_t>(index)];
    QTextCursor cursor = listing->textCursor();
    cursor.setPosition(ListingOffsetToEditPosition(block.start));
    listing->setTextCursor(cursor);
    // Keeping the anchor at the block's start turns the move to its end into a selection. The
    // cursor is a copy, so it has to be set on the edit again.
    cursor.setPosition(ListingOffsetToEditPosition(block.end), QTextCursor::KeepAnchor);
    listing->setTextCursor(cursor);
    listing->setFocus(Qt::OtherFocusReason);
}

// Edits the script whose block holds the position, including its comment and function lines. On
// the empty line between two blocks no range matches and nothing happens.
void CBrowseScriptDlg::EditAtPosition(int position)
{
    const int offset = EditPositionToListingOffset(position);
    for (const ScriptBlock& block : m_blocks)
        if (block.start <= offset && block.end > offset) {
            const ScriptBlock chosen = block; // the listing is built anew while it is edited
            EditBrowsedScript(chosen);
            return;
        }
}

// The block passed in must not be an element of m_blocks, since the rebuild at the end clears that
// vector; both callers hand over a copy.
void CBrowseScriptDlg::EditBrowsedScript(const ScriptBlock& block)
{
    CDSObject* object = block.object;
    QString script;
    if (object == nullptr || !GetEventScript(object, block.eventName, &script))
        return;
    // An editor that is open on the same script already holds the newer text.
    if (const CEventScriptDlg* open = CEventScriptDlg::FindOpenEditor(object, block.eventName))
        script = open->GetCurrentText();
    bool changed = false;
    const QString text = EditEventScript(object, block.eventName, script, &changed);
    if (!changed)
        return;
    // Recorded while the object still holds the old script, so this call has to stay ahead of
    // SetEventScript.
    object->RecordPropertyChange(kRefreshLayout);
    SetEventScript(object, block.eventName, text);
    // The object may have no designer, and then there is nobody to notify.
    if (IDesignHost* designer = object->GetDesigner()) {
        designer->NotifyChange(kChangePropertyValues, object);
        designer->SetDirty(true);
        designer->SetPreviewStale(true);
    }
    object->Select(false);
    BuildScriptListing();
}

bool CBrowseScriptDlg::eventFilter(QObject* watched, QEvent* event)
{
    QPlainTextEdit* listing = GetListing();
    if (listing && watched == listing->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            // The event was sent to the viewport, so its position is already in the coordinates
            // cursorForPosition expects.
            const int position = listing->cursorForPosition(mouse->position().toPoint()).position();
            QTextCursor caret = listing->textCursor();
            caret.setPosition(position);
            listing->setTextCursor(caret);
            EditAtPosition(position);
            // Ends the event here; passed on, the double click would also select a word in the
            // listing.
            return true;
        }
    }
    return CTemplateDialog::eventFilter(watched, event);
}

bool CBrowseScriptDlg::OnCommand(int id, int code)
{
    if (id == kScriptComboId && code == CBN_SELCHANGE) {
        ShowBlock(ComboBox_GetCurSel(GetDlgItem(kScriptComboId)));
        return true;
    }
    if (id == kEditScriptId && code == BN_CLICKED) {
        // The button edits the script chosen in the combo box, wherever the caret stands in the
        // listing.
        const int index = ComboBox_GetCurSel(GetDlgItem(kScriptComboId));
        if (index >= 0 && index < static_cast<int>(m_blocks.size())) {
            const ScriptBlock chosen = m_blocks[static_cast<size_t>(index)];
            EditBrowsedScript(chosen);
        }
        return true;
    }
    return false;
}

// Runs the browser as a modal dialog and destroys it on return. A null report is ignored, and a
// dialog that cannot be created only leaves a warning in the log.
void BrowseReportScripts(CDSReport* report)
{
    if (report == nullptr)
        return;
    QString error;
    std::unique_ptr<CBrowseScriptDlg> dialog = CBrowseScriptDlg::Create(report, GetActiveWindow(), &error);
    if (!dialog) {
        qWarning("script browser: %s", qPrintable(error));
        return;
    }
    dialog->DoModal();
}

} // namespace KXDesign
