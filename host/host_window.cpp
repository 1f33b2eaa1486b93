/*
 * Runs a main window around an embedded report designer: it creates the designer through COM,
 * listens to its events and drives it from menus. StartDesigner has to succeed before the report
 * commands are used, since they call m_designer without testing it. NewReport and OpenReport give
 * a report to the designer and keep it in m_report, which SaveReport later writes. m_fileName
 * names the report on show, while m_saveName is the file that Save may write without a dialog.
 * m_texts pairs menus, actions and the log dock with their texts, so that a language change can
 * relabel them in place.
 */
#include "host_window.h"

#include "kx/designer_enums.h"
#include "kx/engine/engine.h"
#include "platform/win/common_dialogs.h"
#include "platform/win/message_box.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <functional>

using namespace HostTexts;

namespace {

// An id without a case still gets a log line, told apart by its number: id 99 would read "event
// event (99)" if it is none of these.
const char* EventName(DISPID id)
{
    switch (id) {
    case KXDesignerEventId::LayoutPanelContextMenu: return "LayoutPanelContextMenu";
    case KXDesignerEventId::InspectorContextMenu: return "InspectorContextMenu";
    case KXDesignerEventId::ExplorerContextMenu: return "ExplorerContextMenu";
    case KXDesignerEventId::InspectorChange: return "InspectorChange";
    case KXDesignerEventId::DataChange: return "DataChange";
    case KXDesignerEventId::OpenReport: return "OpenReport";
    case KXDesignerEventId::SaveReport: return "SaveReport";
    default: return "event";
    }
}

// Receives the designer's events and logs each one.
class CEventSink final : public ComObjectImpl<IDispatch> {
public:
    explicit CEventSink(std::function<void(DISPID)> log) : m_log(std::move(log)) {}
    // The event's arguments are ignored; only the id is passed on. The callback runs inside this
    // call, so the designer gets its answer only after the host has finished, including any dialog
    // the host opened.
    HRESULT Invoke(DISPID id, WORD, DISPPARAMS*, VARIANT*) override
    {
        m_log(id);
        return S_OK;
    }

protected:
    // Lets the sink be asked for by the id of the event interface, which has no methods of its own
    // here: the same IDispatch pointer serves it.
    bool QueryExtraInterface(REFIID riid, void** out) override
    {
        if (riid != DIID__IKXDesignerEvents)
            return false;
        *out = static_cast<IDispatch*>(this);
        return true;
    }

private:
    std::function<void(DISPID)> m_log;
};

// canonicalFilePath resolves links and gives an empty string for a file that does not exist, so
// empty means "no such file" as well as "no name".
QString CanonicalOrEmpty(const QString& fileName)
{
    return fileName.isEmpty() ? QString() : QFileInfo(fileName).canonicalFilePath();
}

} // namespace

// Builds only the frame and the log, so that StartDesigner has somewhere to report a failure. The
// designer and the menus come later.
CHostWindow::CHostWindow(const QLocale& locale) : m_native(NativeUIForLocale(locale))
{
    m_designerArea = new QWidget(this);
    m_designerArea->setMinimumSize(640, 400);
    setCentralWidget(m_designerArea);

    m_logDock = new QDockWidget(this);
    m_logDock->setObjectName(QStringLiteral("eventLog"));
    m_logDock->setAllowedAreas(Qt::BottomDockWidgetArea | Qt::TopDockWidgetArea);
    m_log = new QPlainTextEdit(m_logDock);
    m_log->setReadOnly(true);
    // Beyond 2000 lines the oldest are dropped, which bounds the log in a long session.
    m_log->setMaximumBlockCount(2000);
    m_logDock->setWidget(m_log);
    addDockWidget(Qt::BottomDockWidgetArea, m_logDock);
    m_texts.emplace_back(m_logDock, &kEventLog);
    resize(1024, 768);
    // A few lines of log; the designer keeps the rest.
    resizeDocks({m_logDock}, {110}, Qt::Vertical);
    // Gives the dock and the window their first titles. This works without a designer because
    // IsDirty then answers false.
    Retranslate();
}

// The sink's callback holds a bare pointer to this window, so listening stops first. Deactivate
// still finds m_designerArea alive, because child widgets are deleted by the base destructor,
// after this body.
CHostWindow::~CHostWindow()
{
    if (m_designer && m_cookie)
        AtlUnadvise(m_designer.Get(), DIID__IKXDesignerEvents, m_cookie);
    if (m_control)
        m_control->Deactivate();
}

void CHostWindow::Log(const QString& line) { m_log->appendPlainText(line); }

// Creates the designer, sets it up, listens to it, activates it inside m_designerArea and builds
// the menus, in that order. False means that the designer is missing or could not be activated,
// and then there are no menus. Failing to listen is only logged. No report is made here; that is
// left to NewReport or OpenReport.
bool CHostWindow::StartDesigner()
{
    CLSID clsid{};
    if (FAILED(CLSIDFromProgID(u"kxpro.KXDesigner", &clsid)) ||
        FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IKXDesigner::kIID, m_designer.ReleaseAndGetVoidAddress()))) {
        Log(QStringLiteral("The designer \"kxpro.KXDesigner\" is not registered."));
        return false;
    }
    m_designer->put_AsNativeUI(m_native ? VARIANT_TRUE : VARIANT_FALSE);
    m_designer->put_DefaultAction(VARIANT_FALSE);
    m_sink = ComPtr<IDispatch>(new CEventSink([this](DISPID id) {
        Log(QStringLiteral("event %1 (%2)").arg(EventName(id)).arg(id));
        // The designer toolbar's open and save go through the host's own
        // File commands, which keep the build's sample read-only.
        if (id == KXDesignerEventId::OpenReport || id == KXDesignerEventId::SaveReport) {
            // Set again in the event itself, before a dialog can open, so the host does not depend
            // on the value from StartDesigner having lasted.
            m_designer->put_DefaultAction(VARIANT_FALSE);
            if (id == KXDesignerEventId::OpenReport)
                OpenWithDialog();
            else
                Save();
        }
        // Queued, so the designer is questioned from the event loop and not in the middle of the
        // call that raised the event.
        UpdateLater();
    }));
    if (FAILED(AtlAdvise(m_designer.Get(), m_sink.Get(), DIID__IKXDesignerEvents, &m_cookie)))
        Log(QStringLiteral("Could not listen to the designer's events."));
    // A failure here leaves m_designer and the subscription in place; the destructor ends them.
    if (FAILED(m_designer->QueryInterface(IKXControl::kIID, m_control.ReleaseAndGetVoidAddress())) ||
        FAILED(m_control->Activate(m_designerArea))) {
        Log(QStringLiteral("The designer could not be activated."));
        return false;
    }
    auto* layout = new QVBoxLayout(m_designerArea);
    layout->setContentsMargins(0, 0, 0, 0);
    QWidget* window = nullptr;
    if (SUCCEEDED(m_control->GetWindow(&window)) && window)
        layout->addWidget(window);
    // Needs the live designer, since the check marks of the View menu start from its current
    // state.
    BuildMenus();
    UpdateTitle();
    return true;
}

// With no designer, or when the call fails, the report counts as unchanged, and no question about
// saving is asked.
bool CHostWindow::IsDirty() const
{
    VARIANT_BOOL dirty = VARIANT_FALSE;
    return m_designer && SUCCEEDED(m_designer->get_Dirty(&dirty)) && dirty != VARIANT_FALSE;
}

// Compares resolved paths, so a link that leads to the sample counts as the sample too. If no
// sample is set, or its file does not exist, no name matches.
bool CHostWindow::IsSample(const QString& fileName) const
{
    const QString sample = CanonicalOrEmpty(m_sampleFile);
    if (sample.isEmpty() || fileName.isEmpty())
        return false;
    const QFileInfo file(fileName);
    // A file not written yet may still name the sample's path.
    const QString path = file.exists() ? file.canonicalFilePath() : file.absoluteFilePath();
    return path == sample;
}

// True means that the caller may replace or close the report. Yes counts only if Save succeeds:
// cancelling the save dialog or a failed write gives false and the edits stay. No gives true
// without saving, and any other answer gives false.
bool CHostWindow::MayDiscardEdits()
{
    if (!IsDirty())
        return true;
    const QString name = m_fileName.isEmpty() ? Tr(kUntitled) : QFileInfo(m_fileName).fileName();
    const int answer = KXPlatform::MessageBoxW(this, Tr(kAskSave).arg(name), Tr(kAppTitle),
                                               KXPlatform::MB_YESNOCANCEL | KXPlatform::MB_ICONQUESTION);
    if (answer == KXPlatform::IDYES)
        return Save();
    return answer == KXPlatform::IDNO;
}

void CHostWindow::ShowMessage(const HostText& text, const QString& fileName, UINT flags)
{
    KXPlatform::MessageBoxW(this, Tr(text).arg(QDir::toNativeSeparators(fileName)), Tr(kAppTitle), flags);
}

// The fallback also applies to an untitled report, as m_saveName is empty then. The documents
// folder is used only if it exists on disk, otherwise the home folder.
QString CHostWindow::DialogFolder() const
{
    // Beside the current file, unless that is the build's sample.
    if (!m_saveName.isEmpty())
        return QFileInfo(m_saveName).absolutePath();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

// Label and pattern alternate, each ended by a null character, and one more null closes the list:
// "Reports (*.kxf)", null, "*.kxf", null, "All files (*)", null, "*", null, null.
QString CHostWindow::FileFilter() const
{
    return Tr(kReportFilter) + u'\0' + QStringLiteral("*.kxf") + u'\0' + Tr(kAllFilter) + u'\0' + u'*' + u'\0' + u'\0';
}

// The members change only after the designer has accepted the new report, so a failure leaves the
// old report and its names as they were. With both names cleared, the title shows the untitled
// name and the next Save asks for a file.
bool CHostWindow::NewReport()
{
    if (!MayDiscardEdits())
        return false;
    ComPtr<KXEngine::IEngineReport> report;
    if (FAILED(KXEngine::CreateEngineReport(report.GetAddressOf())) || FAILED(m_designer->put_Report(report.Get()))) {
        Log(QStringLiteral("No new report could be made."));
        return false;
    }
    m_report = report;
    m_fileName.clear();
    m_saveName.clear();
    Log(QStringLiteral("new report"));
    UpdateTitle();
    UpdateActionStates();
    return true;
}

// Asks about unsaved edits before the file dialog. Cancelling that dialog afterwards loses
// nothing, even after No, because the current report has not been touched yet.
bool CHostWindow::OpenWithDialog()
{
    if (!MayDiscardEdits())
        return false;
    KXPlatform::OPENFILENAMEW ofn;
    ofn.hwndOwner = this;
    ofn.lpstrFilter = FileFilter();
    // Starts beside the current file even when that is the sample, unlike SaveAs, which uses
    // DialogFolder and so keeps away from the sample's folder.
    ofn.lpstrInitialDir = m_fileName.isEmpty() ? DialogFolder() : QFileInfo(m_fileName).absolutePath();
    ofn.Flags = KXPlatform::OFN_FILEMUSTEXIST | KXPlatform::OFN_PATHMUSTEXIST | KXPlatform::OFN_HIDEREADONLY;
    if (!KXPlatform::GetOpenFileName(&ofn))
        return false;
    if (OpenReport(ofn.lpstrFile))
        return true;
    ShowMessage(kCannotOpen, ofn.lpstrFile, KXPlatform::MB_OK | KXPlatform::MB_ICONWARNING);
    return false;
}

// Does not ask about unsaved edits, so a caller that may have some must call MayDiscardEdits
// first. Failures are only logged; OpenWithDialog adds the message box.
bool CHostWindow::OpenReport(const QString& fileName)
{
    ComPtr<KXEngine::IEngineReport> report;
    if (FAILED(KXEngine::CreateEngineReport(report.GetAddressOf())))
        return false;
    VARIANT_BOOL loaded = VARIANT_FALSE;
    CComBSTR path(fileName);
    // Loading can fail in two ways, by the result code or by the flag, and both must be good.
    // Loading into a separate report object keeps the current one intact until then.
    if (FAILED(report->LoadFromFile(path, &loaded)) || loaded == VARIANT_FALSE) {
        Log(QStringLiteral("Cannot open \"%1\"; the current report stays.").arg(fileName));
        return false;
    }
    if (FAILED(m_designer->put_Report(report.Get()))) {
        Log(QStringLiteral("The designer refused the report \"%1\".").arg(fileName));
        return false;
    }
    m_report = report;
    m_fileName = fileName;
    // The sample keeps its name in m_fileName for the title but gets no save name, which sends
    // Save to the SaveAs dialog.
    m_saveName = IsSample(fileName) ? QString() : fileName;
    Log(QStringLiteral("opened %1").arg(fileName));
    UpdateTitle();
    UpdateActionStates();
    return true;
}

bool CHostWindow::Save()
{
    return m_saveName.isEmpty() ? SaveAs() : SaveReport(m_saveName);
}

bool CHostWindow::SaveAs()
{
    KXPlatform::OPENFILENAMEW ofn;
    ofn.hwndOwner = this;
    ofn.lpstrFilter = FileFilter();
    ofn.lpstrInitialDir = DialogFolder();
    // Only a bare file name is proposed, since the folder comes from lpstrInitialDir: the sample's
    // name is offered, but in another folder.
    ofn.lpstrFile = m_fileName.isEmpty() ? Tr(kUntitled) + QStringLiteral(".kxf") : QFileInfo(m_fileName).fileName();
    ofn.lpstrDefExt = QStringLiteral("kxf");
    ofn.Flags = KXPlatform::OFN_OVERWRITEPROMPT | KXPlatform::OFN_PATHMUSTEXIST | KXPlatform::OFN_HIDEREADONLY;
    if (!KXPlatform::GetSaveFileName(&ofn))
        return false;
    return SaveReport(ofn.lpstrFile);
}

// Both Save and SaveAs end here, so the sample is protected even when it is picked by hand in the
// dialog. The names change only after the file has been written.
bool CHostWindow::SaveReport(const QString& fileName)
{
    if (!m_report)
        return false;
    if (IsSample(fileName)) {
        ShowMessage(kSampleReadOnly, fileName, KXPlatform::MB_OK | KXPlatform::MB_ICONWARNING);
        return false;
    }
    // Must be read before Post, which clears the flag; the failure branch needs the earlier value
    // to put it back.
    const bool dirty = IsDirty();
    if (FAILED(m_designer->Post())) {
        Log(QStringLiteral("Post failed; nothing saved."));
        return false;
    }
    VARIANT_BOOL saved = VARIANT_FALSE;
    CComBSTR path(fileName);
    if (FAILED(m_report->SaveToFile(path, &saved)) || saved == VARIANT_FALSE) {
        // Post cleared Dirty, but the edits are still not in any file.
        if (dirty)
            m_designer->put_Dirty(VARIANT_TRUE);
        Log(QStringLiteral("Cannot save \"%1\".").arg(fileName));
        ShowMessage(kCannotSave, fileName, KXPlatform::MB_OK | KXPlatform::MB_ICONERROR);
        UpdateTitle();
        return false;
    }
    m_fileName = fileName;
    // The sample was turned away above, so this name may be written by later Saves without a
    // dialog.
    m_saveName = fileName;
    Log(QStringLiteral("saved %1").arg(fileName));
    UpdateTitle();
    return true;
}

// The Exit command calls close and so meets the same question as the window's close button.
void CHostWindow::closeEvent(QCloseEvent* event)
{
    if (MayDiscardEdits())
        event->accept();
    else
        event->ignore();
}

void CHostWindow::SetNativeUI(bool native)
{
    if (m_designer) {
        m_designer->put_AsNativeUI(native ? VARIANT_TRUE : VARIANT_FALSE);
        VARIANT_BOOL now = VARIANT_FALSE;
        // The designer's answer decides, not the request, so host and designer show the same
        // language even if the designer did not take the change. A failed read counts as English.
        m_designer->get_AsNativeUI(&now);
        native = now != VARIANT_FALSE;
    }
    m_native = native;
    // setChecked does not emit triggered, the signal that leads here, so this causes no second
    // call.
    if (m_nativeAction)
        m_nativeAction->setChecked(native);
    Retranslate();
}

// A null parent puts the menu on the menu bar. The address of the title is stored, not a copy, so
// it must refer to a constant that outlives the window, never to a temporary; the same holds for
// AddAction.
QMenu* CHostWindow::AddMenu(QMenu* parent, const HostText& title, const char* name)
{
    QMenu* menu = parent ? parent->addMenu(Tr(title)) : menuBar()->addMenu(Tr(title));
    menu->setObjectName(QString::fromLatin1(name));
    m_texts.emplace_back(menu, &title);
    return menu;
}

QAction* CHostWindow::AddAction(QMenu* menu, const HostText& text, const char* name, const QKeySequence& shortcut)
{
    QAction* action = menu->addAction(Tr(text));
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(shortcut);
    m_texts.emplace_back(action, &text);
    return action;
}

void CHostWindow::AddDesignerActions(QMenu* menu, std::span<const HostActionItem> items)
{
    for (const HostActionItem& item : items) {
        if (item.action == 0) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(Tr(item.text));
        // UpdateActionStates reads this code back to ask the designer whether the action is
        // enabled.
        action->setData(qlonglong(item.action));
        m_texts.emplace_back(action, &item.text);
        m_designerActions.push_back(action);
        const LONG code = item.action;
        connect(action, &QAction::triggered, this, [this, code] {
            if (FAILED(m_designer->DoAction(code)))
                Log(QStringLiteral("action %1 failed").arg(code));
            // The states are refreshed at once and again from the event loop, which also brings
            // the title's asterisk up to date.
            UpdateActionStates();
            UpdateLater();
        });
    }
}

// Meant to run once per window, as a second run would add every menu again.
void CHostWindow::BuildMenus()
{
    QMenu* file = AddMenu(nullptr, kFileMenu, "file");
    connect(AddAction(file, kNew, "new", QKeySequence::New), &QAction::triggered, this, [this] { NewReport(); });
    connect(AddAction(file, kOpen, "open", QKeySequence::Open), &QAction::triggered, this, [this] { OpenWithDialog(); });
    connect(AddAction(file, kSave, "save", QKeySequence::Save), &QAction::triggered, this, [this] { Save(); });
    connect(AddAction(file, kSaveAs, "saveAs", QKeySequence::SaveAs), &QAction::triggered, this, [this] { SaveAs(); });
    connect(AddAction(file, kPost, "post"), &QAction::triggered, this, [this] {
        Log(SUCCEEDED(m_designer->Post()) ? QStringLiteral("posted") : QStringLiteral("Post failed"));
        // Post clears the designer's Dirty flag, so the asterisk has to go.
        UpdateTitle();
    });
    file->addSeparator();
    connect(AddAction(file, kExit, "exit", QKeySequence::Quit), &QAction::triggered, this, &QWidget::close);

    QMenu* edit = AddMenu(nullptr, kEditMenu, "edit");
    AddDesignerActions(edit, HostEditItems());

    QMenu* insert = AddMenu(nullptr, kInsertMenu, "insert");
    for (const HostInsertItem& item : HostInsertItems()) {
        QAction* action = insert->addAction(Tr(item.name));
        action->setData(int(item.type));
        m_texts.emplace_back(action, &item.name);
        m_insertActions.push_back(action);
        const SHORT type = item.type;
        connect(action, &QAction::triggered, this, [this, type] {
            if (FAILED(m_designer->PrepareInsertControl(type)))
                Log(QStringLiteral("cannot insert control type %1 here").arg(type));
        });
    }

    QMenu* format = AddMenu(nullptr, kFormatMenu, "format");
    AddDesignerActions(format, HostFormatItems());
    format->addSeparator();
    AddDesignerActions(AddMenu(format, kTextAlignMenu, "textAlign"), HostTextAlignItems());

    QMenu* view = AddMenu(nullptr, kViewMenu, "view");
    // Pairs a setter and a getter of the designer as member pointers, so that one loop serves all
    // four switches.
    struct Toggle {
        const HostText* text;
        const char* name;
        HRESULT (IKXDesigner::*put)(VARIANT_BOOL);
        HRESULT (IKXDesigner::*get)(VARIANT_BOOL*);
    };
    static const Toggle toggles[] = {
        {&kToolbar, "toolbar", &IKXDesigner::put_ShowToolbar, &IKXDesigner::get_ShowToolbar},
        {&kExplorer, "explorer", &IKXDesigner::put_ShowExplorer, &IKXDesigner::get_ShowExplorer},
        {&kInspector, "inspector", &IKXDesigner::put_ShowInspector, &IKXDesigner::get_ShowInspector},
        {&kOnlyLayout, "onlyLayout", &IKXDesigner::put_OnlyLayout, &IKXDesigner::get_OnlyLayout},
    };
    for (const Toggle& toggle : toggles) {
        QAction* action = AddAction(view, *toggle.text, toggle.name);
        action->setCheckable(true);
        VARIANT_BOOL on = VARIANT_FALSE;
        (m_designer.Get()->*toggle.get)(&on);
        // Set before toggled is connected; otherwise the state just read would be written back to
        // the designer.
        action->setChecked(on != VARIANT_FALSE);
        const auto put = toggle.put;
        connect(action, &QAction::toggled, this, [this, put](bool checked) {
            (m_designer.Get()->*put)(checked ? VARIANT_TRUE : VARIANT_FALSE);
            UpdateActionStates();
        });
    }
    view->addSeparator();
    auto* modes = new QActionGroup(view);
    static const std::pair<const HostText*, LONG> viewModes[] = {
        {&kNormalDesign, kxvmInNormalDesign},
        {&kPageDesign, kxvmInPageDesign},
        {&kPrintPreview, kxvmInPrint},
        {&kDataView, kxvmInDisplay},
    };
    LONG current = 0;
    m_designer->get_ViewMode(&current);
    for (const auto& [text, mode] : viewModes) {
        QAction* action = view->addAction(Tr(*text));
        m_texts.emplace_back(action, text);
        action->setCheckable(true);
        action->setChecked(mode == current);
        modes->addAction(action);
        // Uses triggered, which setChecked does not emit, so syncing the check marks when the menu
        // opens never switches the view.
        connect(action, &QAction::triggered, this, [this, mode = mode] {
            m_designer->put_ViewMode(mode);
            UpdateActionStates();
        });
        // The control's own tab strip switches views too: the menu shows the view in force.
        connect(view, &QMenu::aboutToShow, action, [this, action, mode = mode] {
            LONG now = 0;
            m_designer->get_ViewMode(&now);
            action->setChecked(now == mode);
        });
    }
    view->addSeparator();
    m_nativeAction = AddAction(view, kChineseUI, "chineseInterface");
    m_nativeAction->setCheckable(true);
    m_nativeAction->setChecked(m_native);
    connect(m_nativeAction, &QAction::triggered, this, [this](bool checked) { SetNativeUI(checked); });
    // Qt keeps this action's text equal to the dock's title, so it needs no entry in m_texts.
    view->addAction(m_logDock->toggleViewAction());

    // The text alignment submenu needs no connection of its own: it opens from Format, and its
    // actions are in m_designerActions as well.
    for (QMenu* menu : {edit, insert, format})
        connect(menu, &QMenu::aboutToShow, this, [this] { UpdateActionStates(); });
    UpdateActionStates();
}

// An object of none of the three kinds is passed over silently, so a new kind of widget in m_texts
// needs a branch here. The title is rebuilt too, as it contains translated words.
void CHostWindow::Retranslate()
{
    for (const auto& [object, text] : m_texts) {
        if (auto* menu = qobject_cast<QMenu*>(object))
            menu->setTitle(Tr(*text));
        else if (auto* action = qobject_cast<QAction*>(object))
            action->setText(Tr(*text));
        else if (auto* dock = qobject_cast<QDockWidget*>(object))
            dock->setWindowTitle(Tr(*text));
    }
    UpdateTitle();
}

// Both flags start as false, so an item is disabled when the designer's call fails without setting
// them. The insert items share one answer; the designer is not asked per control type.
void CHostWindow::UpdateActionStates()
{
    if (!m_designer)
        return;
    for (QAction* action : m_designerActions) {
        VARIANT_BOOL enabled = VARIANT_FALSE;
        m_designer->IsActionEnabled(LONG(action->data().toLongLong()), &enabled);
        action->setEnabled(enabled != VARIANT_FALSE);
    }
    VARIANT_BOOL canInsert = VARIANT_FALSE;
    m_designer->IsInsertControlEnabled(&canInsert);
    for (QAction* action : m_insertActions)
        action->setEnabled(canInsert != VARIANT_FALSE);
}

void CHostWindow::UpdateTitle()
{
    const QString name = m_fileName.isEmpty() ? Tr(kUntitled) : QFileInfo(m_fileName).fileName();
    // The three values go in with one arg call, so a file name that contains "%2" stays as it is.
    // A changed sales.kxf gives "sales.kxf* - Report designer host" in English.
    setWindowTitle(QStringLiteral("%1%2 - %3").arg(name, IsDirty() ? QStringLiteral("*") : QString(), Tr(kAppTitle)));
}

void CHostWindow::UpdateLater()
{
    // With this window as the context object, a pending refresh is dropped if the window is
    // destroyed first. Several calls are not merged; each queues its own refresh.
    QMetaObject::invokeMethod(this, [this] {
        UpdateActionStates();
        UpdateTitle();
    }, Qt::QueuedConnection);
}
