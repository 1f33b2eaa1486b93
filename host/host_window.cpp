#include "host_window.h"

#include "kx/designer_enums.h"
#include "kx/engine/engine.h"

#include <QAction>
#include <QActionGroup>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QVBoxLayout>

#include <functional>
#include <utility>

namespace {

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
    HRESULT Invoke(DISPID id, WORD, DISPPARAMS*, VARIANT*) override
    {
        m_log(id);
        return S_OK;
    }

protected:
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

// The engine control types the Insert menu offers, in type order.
const char* const kControlNames[12] = {"Static box", "Field box",  "System variable box", "Summary box",
                                       "Shape",      "Line",       "Picture",             "Memo box",
                                       "Sub-report", "Rich text",  "Barcode",             "Chart"};

} // namespace

CHostWindow::CHostWindow()
{
    setWindowTitle(QStringLiteral("Report designer host"));
    auto* splitter = new QSplitter(Qt::Vertical, this);
    m_designerArea = new QWidget(splitter);
    m_designerArea->setMinimumSize(640, 400);
    m_log = new QPlainTextEdit(splitter);
    m_log->setReadOnly(true);
    m_log->setMaximumBlockCount(2000);
    splitter->setStretchFactor(0, 4);
    splitter->setStretchFactor(1, 1);
    setCentralWidget(splitter);
    resize(1024, 768);
}

CHostWindow::~CHostWindow()
{
    if (m_designer && m_cookie)
        AtlUnadvise(m_designer.Get(), DIID__IKXDesignerEvents, m_cookie);
    if (m_control)
        m_control->Deactivate();
}

void CHostWindow::Log(const QString& line) { m_log->appendPlainText(line); }

bool CHostWindow::StartDesigner()
{
    CLSID clsid{};
    if (FAILED(CLSIDFromProgID(u"kxpro.KXDesigner", &clsid)) ||
        FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IKXDesigner::kIID, m_designer.ReleaseAndGetVoidAddress()))) {
        Log(QStringLiteral("The designer \"kxpro.KXDesigner\" is not registered."));
        return false;
    }
    m_sink = ComPtr<IDispatch>(new CEventSink([this](DISPID id) {
        Log(QStringLiteral("event %1 (%2)").arg(EventName(id)).arg(id));
        UpdateEditMenu();
    }));
    if (FAILED(AtlAdvise(m_designer.Get(), m_sink.Get(), DIID__IKXDesignerEvents, &m_cookie)))
        Log(QStringLiteral("Could not listen to the designer's events."));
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
    BuildMenus();
    return true;
}

bool CHostWindow::OpenReport(const QString& fileName)
{
    ComPtr<KXEngine::IEngineReport> report;
    if (FAILED(KXEngine::CreateEngineReport(report.GetAddressOf())))
        return false;
    VARIANT_BOOL loaded = VARIANT_FALSE;
    CComBSTR path(fileName);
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
    setWindowTitle(QStringLiteral("%1 - Report designer host").arg(QFileInfo(fileName).fileName()));
    Log(QStringLiteral("opened %1").arg(fileName));
    UpdateEditMenu();
    return true;
}

bool CHostWindow::SaveReport(const QString& fileName)
{
    if (!m_report)
        return false;
    if (FAILED(m_designer->Post())) {
        Log(QStringLiteral("Post failed; nothing saved."));
        return false;
    }
    VARIANT_BOOL saved = VARIANT_FALSE;
    CComBSTR path(fileName);
    if (FAILED(m_report->SaveToFile(path, &saved)) || saved == VARIANT_FALSE) {
        Log(QStringLiteral("Cannot save \"%1\".").arg(fileName));
        return false;
    }
    m_fileName = fileName;
    Log(QStringLiteral("saved %1").arg(fileName));
    return true;
}

void CHostWindow::ToggleView(QAction* action, HRESULT (IKXDesigner::*put)(VARIANT_BOOL))
{
    (m_designer.Get()->*put)(action->isChecked() ? VARIANT_TRUE : VARIANT_FALSE);
}

void CHostWindow::BuildMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("&Open..."), QKeySequence::Open, this, [this] {
        const QString name = QFileDialog::getOpenFileName(this, QString(), m_fileName,
                                                          QStringLiteral("Reports (*.kxf);;All files (*)"));
        if (!name.isEmpty())
            OpenReport(name);
    });
    file->addAction(QStringLiteral("&Save"), QKeySequence::Save, this, [this] {
        if (!m_fileName.isEmpty())
            SaveReport(m_fileName);
    });
    file->addAction(QStringLiteral("Save &as..."), this, [this] {
        const QString name = QFileDialog::getSaveFileName(this, QString(), m_fileName,
                                                          QStringLiteral("Reports (*.kxf)"));
        if (!name.isEmpty())
            SaveReport(name);
    });
    file->addAction(QStringLiteral("&Post"), this, [this] {
        Log(SUCCEEDED(m_designer->Post()) ? QStringLiteral("posted") : QStringLiteral("Post failed"));
    });
    file->addSeparator();
    file->addAction(QStringLiteral("E&xit"), this, &QWidget::close);

    m_editMenu = menuBar()->addMenu(QStringLiteral("&Edit"));
    const std::pair<const char*, long> actions[] = {
        {"&Undo", kxdaEditUndo}, {"&Redo", kxdaEditRedo},     {"Cu&t", kxdaEditCut},
        {"&Copy", kxdaEditCopy}, {"&Paste", kxdaEditPaste}, {"&Delete", kxdaEditDelete},
        {"Select &all", kxdaEditSelectAll},
    };
    for (const auto& [text, code] : actions) {
        QAction* action = m_editMenu->addAction(QString::fromUtf8(text));
        action->setData(qlonglong(code));
        connect(action, &QAction::triggered, this, [this, code = code] {
            if (FAILED(m_designer->DoAction(code)))
                Log(QStringLiteral("action %1 failed").arg(code));
            UpdateEditMenu();
        });
    }
    connect(m_editMenu, &QMenu::aboutToShow, this, [this] { UpdateEditMenu(); });

    QMenu* insert = menuBar()->addMenu(QStringLiteral("&Insert"));
    for (short type = 1; type <= 12; ++type)
        insert->addAction(QString::fromUtf8(kControlNames[type - 1]), this, [this, type] {
            if (FAILED(m_designer->PrepareInsertControl(type)))
                Log(QStringLiteral("cannot insert control type %1 here").arg(type));
        });

    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    struct Toggle {
        const char* text;
        HRESULT (IKXDesigner::*put)(VARIANT_BOOL);
        HRESULT (IKXDesigner::*get)(VARIANT_BOOL*);
    };
    static const Toggle toggles[] = {
        {"&Toolbar", &IKXDesigner::put_ShowToolbar, &IKXDesigner::get_ShowToolbar},
        {"&Explorer", &IKXDesigner::put_ShowExplorer, &IKXDesigner::get_ShowExplorer},
        {"&Inspector", &IKXDesigner::put_ShowInspector, &IKXDesigner::get_ShowInspector},
        {"&Only layout", &IKXDesigner::put_OnlyLayout, &IKXDesigner::get_OnlyLayout},
    };
    for (const Toggle& toggle : toggles) {
        QAction* action = view->addAction(QString::fromUtf8(toggle.text));
        action->setCheckable(true);
        VARIANT_BOOL on = VARIANT_FALSE;
        (m_designer.Get()->*toggle.get)(&on);
        action->setChecked(on != VARIANT_FALSE);
        const auto put = toggle.put;
        connect(action, &QAction::toggled, this, [this, action, put] { ToggleView(action, put); });
    }
    view->addSeparator();
    auto* modes = new QActionGroup(view);
    const std::pair<const char*, long> viewModes[] = {
        {"&Normal design", kxvmInNormalDesign}, {"&Page design", kxvmInPageDesign},
        {"P&rint preview", kxvmInPrint},        {"&Data view", kxvmInDisplay},
    };
    LONG current = 0;
    m_designer->get_ViewMode(&current);
    for (const auto& [text, mode] : viewModes) {
        QAction* action = view->addAction(QString::fromUtf8(text));
        action->setCheckable(true);
        action->setChecked(mode == current);
        modes->addAction(action);
        connect(action, &QAction::triggered, this, [this, mode = mode] { m_designer->put_ViewMode(mode); });
    }
    UpdateEditMenu();
}

void CHostWindow::UpdateEditMenu()
{
    if (!m_editMenu || !m_designer)
        return;
    for (QAction* action : m_editMenu->actions()) {
        VARIANT_BOOL enabled = VARIANT_FALSE;
        m_designer->IsActionEnabled(long(action->data().toLongLong()), &enabled);
        action->setEnabled(enabled != VARIANT_FALSE);
    }
}
