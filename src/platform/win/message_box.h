#pragma once
// Message boxes through a service: the real one on QMessageBox, the
// scriptable one answering queued buttons for tests.
#include "kx/com/types.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <deque>
#include <memory>

namespace KXPlatform {

constexpr UINT MB_OK = 0x0;
constexpr UINT MB_OKCANCEL = 0x1;
constexpr UINT MB_ABORTRETRYIGNORE = 0x2;
constexpr UINT MB_YESNOCANCEL = 0x3;
constexpr UINT MB_YESNO = 0x4;
constexpr UINT MB_RETRYCANCEL = 0x5;
constexpr UINT MB_CANCELTRYCONTINUE = 0x6;
constexpr UINT MB_TYPEMASK = 0xF;
constexpr UINT MB_ICONHAND = 0x10;
constexpr UINT MB_ICONERROR = 0x10;
constexpr UINT MB_ICONSTOP = 0x10;
constexpr UINT MB_ICONQUESTION = 0x20;
constexpr UINT MB_ICONEXCLAMATION = 0x30;
constexpr UINT MB_ICONWARNING = 0x30;
constexpr UINT MB_ICONASTERISK = 0x40;
constexpr UINT MB_ICONINFORMATION = 0x40;
constexpr UINT MB_ICONMASK = 0xF0;
constexpr UINT MB_DEFBUTTON1 = 0x000;
constexpr UINT MB_DEFBUTTON2 = 0x100;
constexpr UINT MB_DEFBUTTON3 = 0x200;
constexpr UINT MB_DEFBUTTON4 = 0x300;
constexpr UINT MB_DEFMASK = 0xF00;
constexpr UINT MB_APPLMODAL = 0x0000;
constexpr UINT MB_SYSTEMMODAL = 0x1000;
constexpr UINT MB_TASKMODAL = 0x2000;
constexpr UINT MB_HELP = 0x4000;
constexpr UINT MB_SETFOREGROUND = 0x10000;
constexpr UINT MB_TOPMOST = 0x40000;
constexpr UINT MB_RIGHT = 0x80000;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
constexpr int IDCLOSE = 8;
constexpr int IDHELP = 9;
constexpr int IDTRYAGAIN = 10;
constexpr int IDCONTINUE = 11;

// The buttons the type bits of flags ask for, in order; empty for an unknown type.
QList<int> MessageBoxButtons(UINT flags);
// The button MB_DEFBUTTONn picks (the first when n passes the last button).
int MessageBoxDefaultButton(UINT flags);
// The answer when the box is closed without a button: Cancel when there is
// one, OK for an OK-only box, else 0 (the box cannot be closed that way).
int MessageBoxEscapeButton(UINT flags);
// The button's text as the system shows it ("确定", "取消", "是(&Y)", ...).
QString MessageBoxButtonText(int id);

// The window a box without a parent is given: the active window.
QWidget* GetActiveWindow();

class IMessageBoxService {
public:
    virtual ~IMessageBoxService() = default;
    // Returns the chosen button id.
    virtual int Show(QWidget* parent, const QString& text, const QString& caption, UINT flags) = 0;
};

// The real boxes, on QMessageBox.
class CMessageBoxService final : public IMessageBoxService {
public:
    int Show(QWidget* parent, const QString& text, const QString& caption, UINT flags) override;
};

// Answers queued buttons (or the default button) and records every box.
class CScriptableMessageBoxService final : public IMessageBoxService {
public:
    struct Record {
        QPointer<QWidget> parent;
        bool hadParent = false;
        QString text;
        QString caption;
        UINT flags = 0;
        int answer = 0;
    };

    int Show(QWidget* parent, const QString& text, const QString& caption, UINT flags) override;

    // The next box answers this button; an answer the box does not offer
    // is refused and the default button answers instead.
    void QueueAnswer(int button) { m_answers.push_back(button); }
    size_t PendingAnswers() const { return m_answers.size(); }
    const QList<Record>& Shown() const { return m_shown; }
    const Record* Last() const { return m_shown.isEmpty() ? nullptr : &m_shown.last(); }
    void Reset();

private:
    std::deque<int> m_answers;
    QList<Record> m_shown;
};

// The service in use (the real one unless one was installed).
IMessageBoxService& MessageBoxService();
// Installs a service; null restores the real one. Returns the previous one.
std::unique_ptr<IMessageBoxService> SetMessageBoxService(std::unique_ptr<IMessageBoxService> service);

// A null parent means the active window; an empty caption is "错误", as the
// platform shows it.
int MessageBoxW(QWidget* parent, const QString& text, const QString& caption, UINT flags);

} // namespace KXPlatform
