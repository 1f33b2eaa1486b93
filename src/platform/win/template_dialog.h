#pragma once
// A QDialog built from a dialog template: one Qt widget per item at its
// position converted from dialog units, found by item id the way a platform
// dialog's code finds its items.
#include "dialog_template.h"
#include "message_box.h"
#include "win_types.h"

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace KXPlatform {

// Notification codes of WM_COMMAND.
constexpr int BN_CLICKED = 0;
constexpr int BN_DOUBLECLICKED = 5;
constexpr int EN_SETFOCUS = 0x100;
constexpr int EN_KILLFOCUS = 0x200;
constexpr int EN_CHANGE = 0x300;
constexpr int CBN_SELCHANGE = 1;
constexpr int CBN_DBLCLK = 2;
constexpr int CBN_EDITCHANGE = 5;
constexpr int LBN_SELCHANGE = 1;
constexpr int LBN_DBLCLK = 2;

constexpr UINT BST_UNCHECKED = 0;
constexpr UINT BST_CHECKED = 1;
constexpr UINT BST_INDETERMINATE = 2;

constexpr int LB_ERR = -1;
constexpr int CB_ERR = -1;

// Dialog base units of a font: the average width of the alphabet, rounded,
// and the text height, in pixels.
QSize DialogBaseUnits(const QFont& font);
// Dialog units to pixels: x * baseX / 4, y * baseY / 8, rounded as MulDiv.
QRect MapDialogRect(const QRect& units, QSize baseUnits);

class CTemplateDialog : public QDialog {
public:
    using CommandHandler = std::function<void(int code)>;

    explicit CTemplateDialog(const DialogTemplate& tmpl, QWidget* parent = nullptr);
    ~CTemplateDialog() override;

    const DialogTemplate& Template() const { return m_template; }
    int TemplateId() const { return m_template.resourceId; }
    QSize BaseUnits() const { return m_baseUnits; }

    // Runs the dialog through the dialog runner service: OnInitDialog first,
    // then the modal loop; returns the code given to EndDialog.
    INT_PTR DoModal();
    // True while the dialog has not been ended.
    bool IsRunning() const { return !m_ended; }
    void EndDialog(INT_PTR result);
    INT_PTR EndResult() const { return m_endResult; }

    QWidget* GetDlgItem(int id) const;
    int GetDlgCtrlID(const QWidget* item) const;
    template <class T>
    T* Item(int id) const
    {
        return qobject_cast<T*>(GetDlgItem(id));
    }

    bool SetDlgItemText(int id, const QString& text);
    QString GetDlgItemText(int id) const;
    bool SetDlgItemInt(int id, int value, bool isSigned = true);
    // translated is false for an empty or non-numeric text (the answer is 0).
    int GetDlgItemInt(int id, bool* translated = nullptr, bool isSigned = true) const;
    bool CheckDlgButton(int id, UINT check);
    UINT IsDlgButtonChecked(int id) const;
    // Checks last from first..last and clears the other radio buttons there.
    bool CheckRadioButton(int first, int last, int check);
    bool EnableWindow(int id, bool enable);
    bool IsWindowEnabled(int id) const;
    bool ShowWindow(int id, bool show);

    // A handler per item replaces the default of the item's commands.
    void SetCommandHandler(int id, CommandHandler handler);
    // The command of an item, as its notification arrives: the item's handler,
    // else OnCommand, else IDOK and IDCANCEL clicks end the dialog.
    void Command(int id, int code);
    // Sends a real click to a button item (press and release in its middle).
    bool ClickDlgButton(int id);

    void accept() override;
    void reject() override;

protected:
    virtual bool OnInitDialog() { return true; }
    // True when handled.
    virtual bool OnCommand(int id, int code);

private:
    void BuildItems();
    QWidget* MakeWidget(const DialogItemTemplate& item, int index);
    void AutoRadioClicked(int index);

    DialogTemplate m_template;
    QSize m_baseUnits;
    std::vector<QPointer<QWidget>> m_widgets;  // by template index
    QHash<int, int> m_indexOfId;
    QHash<int, CommandHandler> m_handlers;
    bool m_ended = false;
    INT_PTR m_endResult = 0;
    friend class CDialogRunnerService;
    friend class CScriptableDialogRunnerService;
};

// List box and combo box helpers (LB_ and CB_ messages) on the items' widgets;
// LB_ERR / CB_ERR for a widget of another kind or an index out of range.
int ListBox_AddString(QWidget* list, const QString& text);
int ListBox_InsertString(QWidget* list, int index, const QString& text);
int ListBox_DeleteString(QWidget* list, int index);
void ListBox_ResetContent(QWidget* list);
int ListBox_GetCount(QWidget* list);
int ListBox_GetCurSel(QWidget* list);
int ListBox_SetCurSel(QWidget* list, int index);
int ListBox_GetSel(QWidget* list, int index);
int ListBox_SetSel(QWidget* list, bool select, int index);
QString ListBox_GetText(QWidget* list, int index);
int ListBox_FindStringExact(QWidget* list, int start, const QString& text);
int ListBox_SetItemData(QWidget* list, int index, LPARAM data);
LPARAM ListBox_GetItemData(QWidget* list, int index);

int ComboBox_AddString(QWidget* combo, const QString& text);
int ComboBox_InsertString(QWidget* combo, int index, const QString& text);
int ComboBox_DeleteString(QWidget* combo, int index);
void ComboBox_ResetContent(QWidget* combo);
int ComboBox_GetCount(QWidget* combo);
int ComboBox_GetCurSel(QWidget* combo);
int ComboBox_SetCurSel(QWidget* combo, int index);
QString ComboBox_GetLBText(QWidget* combo, int index);
int ComboBox_FindStringExact(QWidget* combo, int start, const QString& text);
int ComboBox_SetItemData(QWidget* combo, int index, LPARAM data);
LPARAM ComboBox_GetItemData(QWidget* combo, int index);

// Edit control helpers (EM_ messages) on single- and multi-line edits;
// positions are UTF-16 offsets into the edit's text.
bool Edit_GetModify(QWidget* edit);
void Edit_SetModify(QWidget* edit, bool modified);
void Edit_GetSel(QWidget* edit, int* start, int* end);
// end -1 selects to the end of the text.
void Edit_SetSel(QWidget* edit, int start, int end);
// Replaces the selection with text and sets the modified mark.
void Edit_ReplaceSel(QWidget* edit, const QString& text);

// Up-down control helpers.
void UpDown_SetRange(QWidget* updown, int low, int high);
int UpDown_GetPos(QWidget* updown);
void UpDown_SetPos(QWidget* updown, int pos);

// Runs modal dialogs: the real one with exec, the scriptable one with scripts.
class IDialogRunnerService {
public:
    virtual ~IDialogRunnerService() = default;
    virtual INT_PTR RunModal(QDialog& dialog) = 0;
};

class CDialogRunnerService final : public IDialogRunnerService {
public:
    INT_PTR RunModal(QDialog& dialog) override;
};

class CScriptableDialogRunnerService final : public IDialogRunnerService {
public:
    // Works on the shown dialog and returns the button to press at the end
    // (IDOK, IDCANCEL, ...; 0 to press none).
    using Script = std::function<int(QDialog&)>;
    struct Run {
        QString caption;
        int templateId = 0;
        bool scripted = false;
        bool stayedOpen = false;  // the end button left the dialog open
        INT_PTR result = 0;
    };

    // The next dialog of this caption (or template id) runs the script; the
    // script may be empty (the dialog then only ends with the button).
    void ScriptCaption(const QString& caption, Script script, int endWith = IDOK);
    void ScriptTemplate(int templateId, Script script, int endWith = IDOK);

    // Shows the dialog, runs the first matching script and presses its end
    // button; when that leaves the dialog open (validation failed) or nothing
    // matched, the dialog is cancelled.
    INT_PTR RunModal(QDialog& dialog) override;

    const std::vector<Run>& Runs() const { return m_runs; }
    size_t PendingScripts() const { return m_scripts.size(); }
    void Reset();

private:
    struct Entry {
        QString caption;
        int templateId = 0;
        Script script;
        int endWith = IDOK;
    };
    std::deque<Entry> m_scripts;
    std::vector<Run> m_runs;
};

IDialogRunnerService& DialogRunnerService();
std::unique_ptr<IDialogRunnerService> SetDialogRunnerService(std::unique_ptr<IDialogRunnerService> service);

// Centres a window on its owner (or the screen without one).
void CenterWindow(QWidget* window, QWidget* owner);

} // namespace KXPlatform
