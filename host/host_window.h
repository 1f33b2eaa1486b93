#pragma once
// The demo host's main window: the designer in the middle, a log of its
// events below, and menus that drive it as a host application does.
#include "kx/designer.h"
#include "kx/engine/engine_interfaces.h"
#include "kx/kxcom.h"

#include <QMainWindow>
#include <QString>

class QMenu;
class QPlainTextEdit;

class CHostWindow final : public QMainWindow {
public:
    CHostWindow();
    ~CHostWindow() override;

    // False with a message in the log when the designer is missing.
    bool StartDesigner();
    bool OpenReport(const QString& fileName);
    bool SaveReport(const QString& fileName);
    void Log(const QString& line);
    IKXDesigner* Designer() const { return m_designer.Get(); }

private:
    void BuildMenus();
    void UpdateEditMenu();
    void ToggleView(QAction* action, HRESULT (IKXDesigner::*put)(VARIANT_BOOL));

    ComPtr<IKXDesigner> m_designer;
    ComPtr<IKXControl> m_control;
    ComPtr<IDispatch> m_sink;
    DWORD m_cookie = 0;
    ComPtr<KXEngine::IEngineReport> m_report;
    QString m_fileName;
    QWidget* m_designerArea = nullptr;
    QPlainTextEdit* m_log = nullptr;
    QMenu* m_editMenu = nullptr;
};
