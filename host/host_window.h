#pragma once
// The demo host's main window: the designer in the middle, a dock with a log
// of its events below, and menus that drive it as a host application does.
// Its dialogs and message boxes go through the platform's services.
#include "host_texts.h"

#include "kx/designer.h"
#include "kx/engine/engine_interfaces.h"
#include "kx/kxcom.h"

#include <QKeySequence>
#include <QLocale>
#include <QMainWindow>
#include <QString>

#include <utility>
#include <vector>

class QAction;
class QDockWidget;
class QMenu;
class QPlainTextEdit;

class CHostWindow final : public QMainWindow {
public:
    // The locale chooses the user-interface language: Chinese texts for a
    // Chinese locale, English otherwise.
    explicit CHostWindow(const QLocale& locale = QLocale::system());
    ~CHostWindow() override;

    // False with a message in the log when the designer is missing.
    bool StartDesigner();
    // The report the build writes: it is opened, never overwritten.
    void SetSampleReport(const QString& fileName) { m_sampleFile = fileName; }

    // The File commands; each asks before discarding unsaved edits.
    bool NewReport();
    bool OpenWithDialog();
    bool Save();
    bool SaveAs();
    // Opens a file without asking; false leaves the current report.
    bool OpenReport(const QString& fileName);
    bool SaveReport(const QString& fileName);

    bool NativeUI() const { return m_native; }
    void SetNativeUI(bool native);
    void Log(const QString& line);
    IKXDesigner* Designer() const { return m_designer.Get(); }
    QDockWidget* EventLog() const { return m_logDock; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QString Tr(const HostText& text) const { return text.In(m_native); }
    void BuildMenus();
    QMenu* AddMenu(QMenu* parent, const HostText& title, const char* name);
    QAction* AddAction(QMenu* menu, const HostText& text, const char* name, const QKeySequence& shortcut = {});
    void AddDesignerActions(QMenu* menu, std::span<const HostActionItem> items);
    void Retranslate();
    void UpdateActionStates();
    void UpdateTitle();
    // After a designer event: the designer sets Dirty only after it has
    // fired the events of a change.
    void UpdateLater();
    bool IsDirty() const;
    bool IsSample(const QString& fileName) const;
    // True when the edits were saved or may be dropped.
    bool MayDiscardEdits();
    QString DialogFolder() const;
    QString FileFilter() const;
    void ShowMessage(const HostText& text, const QString& fileName, UINT flags);

    bool m_native = false;
    ComPtr<IKXDesigner> m_designer;
    ComPtr<IKXControl> m_control;
    ComPtr<IDispatch> m_sink;
    DWORD m_cookie = 0;
    ComPtr<KXEngine::IEngineReport> m_report;
    // The file shown in the title, and the one Save writes (empty: ask).
    QString m_fileName;
    QString m_saveName;
    QString m_sampleFile;
    QWidget* m_designerArea = nullptr;
    QPlainTextEdit* m_log = nullptr;
    QDockWidget* m_logDock = nullptr;
    QAction* m_nativeAction = nullptr;
    std::vector<QAction*> m_designerActions;
    std::vector<QAction*> m_insertActions;
    std::vector<std::pair<QObject*, const HostText*>> m_texts;
};
