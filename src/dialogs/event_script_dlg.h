#pragma once
// CEventScriptDlg: the editor of one event script, with a toolbar that
// inserts the words Report and Sender and indents or outdents the lines of
// the selection, and a button that opens the script browser of the report.
#include "model/object.h"
#include "platform/win/template_dialog.h"

#include <QString>

#include <memory>

class QPlainTextEdit;
class QToolBar;

namespace KXDesign {

inline constexpr int kEventScriptTemplateId = 391;
inline constexpr int kScriptEditId = 214;
inline constexpr int kBrowseAllScriptsId = 282;
inline constexpr int kScriptToolBarId = 10000;
inline constexpr int kInsertReportWordCommand = 25145;
inline constexpr int kInsertSenderWordCommand = 25146;
inline constexpr int kIndentCommand = 25147;
inline constexpr int kOutdentCommand = 25148;

// Indents (four spaces at the start of every non-empty line) or outdents (up
// to four leading spaces, or the spaces and a tab among the first four
// characters) the lines of the edit's selection as one undoable change.
void IndentScriptLines(QPlainTextEdit* edit, bool indent);

class CEventScriptDlg final : public KXPlatform::CTemplateDialog {
public:
    // The editor of the script of object's event eventName (either may be
    // empty: the editor then knows no script of the design to keep up with).
    // Null when the template cannot be read (*error says why).
    static std::unique_ptr<CEventScriptDlg> Create(CDSObject* object, const QString& eventName, const QString& script,
                                                   QWidget* parent = nullptr, QString* error = nullptr);
    ~CEventScriptDlg() override;

    // After OK: the edit's modified mark and its text.
    bool IsModified() const { return m_modified; }
    const QString& GetScript() const { return m_script; }

    CDSObject* GetObject() const { return m_object; }
    const QString& GetEventName() const { return m_eventName; }
    QPlainTextEdit* GetEdit() const;
    QToolBar* GetToolBar() const { return m_toolBar; }
    // What the edit shows now.
    QString GetCurrentText() const;

    // The innermost editor open on the same script of the design; null when none.
    static const CEventScriptDlg* FindOpenEditor(const CDSObject* object, const QString& eventName);

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, int code) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CEventScriptDlg(const KXPlatform::DialogTemplate& tmpl, CDSObject* object, const QString& eventName,
                    const QString& script, QWidget* parent);
    void BuildToolBar();
    void Layout();
    void InsertWord(const QString& word);
    void BrowseScripts();
    bool HandleEditKey(QKeyEvent* key);

    CDSObject* m_object;
    QString m_eventName;
    // The text the edit started from (or last took from the design).
    QString m_startText;
    bool m_modified = false;
    QString m_script;
    QToolBar* m_toolBar = nullptr;
};

// Runs the editor modally with the active window as parent. changed is true
// only after OK with a modified edit; the new text is returned then, else an
// empty text.
QString EditEventScript(CDSObject* object, const QString& eventName, const QString& script, bool* changed);

} // namespace KXDesign
