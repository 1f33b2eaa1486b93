/*
 * Turns Win32-style message box flags into button ids, shows the box through a replaceable service
 * and returns the id of the button chosen. MessageBoxW fills in the parent and caption, then calls
 * whichever service MessageBoxService picks. Both services take their buttons and default from the
 * same flag helpers, so a scripted box offers what the real one would. The installed service is
 * process-wide state, changed only through SetMessageBoxService.
 */
#include "message_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHash>
#include <QMessageBox>
#include <QPushButton>

namespace KXPlatform {

namespace {
std::unique_ptr<IMessageBoxService>& InstalledService()
{
    static std::unique_ptr<IMessageBoxService> service;
    return service;
}
} // namespace

QList<int> MessageBoxButtons(UINT flags)
{
    switch (flags & MB_TYPEMASK) {
    case MB_OK: return {IDOK};
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    case MB_CANCELTRYCONTINUE: return {IDCANCEL, IDTRYAGAIN, IDCONTINUE};
    default: return {};
    }
}

int MessageBoxDefaultButton(UINT flags)
{
    const QList<int> buttons = MessageBoxButtons(flags);
    if (buttons.isEmpty())
        return 0;
    // The default-button bits become a zero-based index: MB_YESNO | MB_DEFBUTTON2 is 0x104, which
    // gives 1 and so IDNO. MB_DEFBUTTON4 gives 3, past the end of a two-button box, so the first
    // button is used.
    const qsizetype n = (flags & MB_DEFMASK) >> 8;
    return n < buttons.size() ? buttons[n] : buttons.first();
}

int MessageBoxEscapeButton(UINT flags)
{
    const QList<int> buttons = MessageBoxButtons(flags);
    if (buttons.contains(IDCANCEL))
        return IDCANCEL;
    if (buttons == QList<int>{IDOK})
        return IDOK;
    return 0;
}

QString MessageBoxButtonText(int id)
{
    switch (id) {
    case IDOK: return QStringLiteral("确定");
    case IDCANCEL: return QStringLiteral("取消");
    case IDABORT: return QStringLiteral("中止(&A)");
    case IDRETRY: return QStringLiteral("重试(&R)");
    case IDIGNORE: return QStringLiteral("忽略(&I)");
    case IDYES: return QStringLiteral("是(&Y)");
    case IDNO: return QStringLiteral("否(&N)");
    case IDCLOSE: return QStringLiteral("关闭(&C)");
    case IDHELP: return QStringLiteral("帮助");
    case IDTRYAGAIN: return QStringLiteral("重试(&T)");
    case IDCONTINUE: return QStringLiteral("继续(&C)");
    default: return QString();
    }
}

QWidget* GetActiveWindow() { return QApplication::activeWindow(); }

int CMessageBoxService::Show(QWidget* parent, const QString& text, const QString& caption, UINT flags)
{
    QMessageBox box(parent);
    box.setWindowTitle(caption);
    box.setText(text);
    switch (flags & MB_ICONMASK) {
    case MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    // An unknown type yields no ids, yet the box still needs a button to click.
    QList<int> ids = MessageBoxButtons(flags);
    if (ids.isEmpty())
        ids = {IDOK};
    QHash<QAbstractButton*, int> idOf;
    const int def = MessageBoxDefaultButton(flags);
    const int esc = MessageBoxEscapeButton(flags);
    for (int id : ids) {
        // QMessageBox lays buttons out by role, so the order on screen can differ from the order
        // of ids.
        const QMessageBox::ButtonRole role = id == IDCANCEL ? QMessageBox::RejectRole
                                             : id == IDNO    ? QMessageBox::NoRole
                                             : id == IDYES   ? QMessageBox::YesRole
                                                             : QMessageBox::AcceptRole;
        QPushButton* button = box.addButton(MessageBoxButtonText(id), role);
        idOf.insert(button, id);
        if (id == def)
            box.setDefaultButton(button);
        if (id == esc)
            box.setEscapeButton(button);
    }
    box.exec();
    // For custom buttons the result of exec is opaque, so the id is looked up from the clicked
    // button.
    QAbstractButton* clicked = box.clickedButton();
    if (clicked && idOf.contains(clicked))
        return idOf.value(clicked);
    return esc ? esc : def;
}

int CScriptableMessageBoxService::Show(QWidget* parent, const QString& text, const QString& caption, UINT flags)
{
    int answer = MessageBoxDefaultButton(flags);
    if (!m_answers.empty()) {
        // The queued answer is used up even when refused: IDCANCEL queued for an MB_YESNO box is
        // dropped and IDYES, the default, answers.
        const int queued = m_answers.front();
        m_answers.pop_front();
        if (MessageBoxButtons(flags).contains(queued))
            answer = queued;
        else
            qWarning("scripted message box answer %d is not a button of flags 0x%x", queued, flags);
    }
    // The parent pointer in the record turns null once the widget dies; the separate flag still
    // tells that there was one.
    m_shown.append(Record{parent, parent != nullptr, text, caption, flags, answer});
    return answer;
}

void CScriptableMessageBoxService::Reset()
{
    m_answers.clear();
    m_shown.clear();
}

IMessageBoxService& MessageBoxService()
{
    static CMessageBoxService real;
    IMessageBoxService* installed = InstalledService().get();
    return installed ? *installed : real;
}

std::unique_ptr<IMessageBoxService> SetMessageBoxService(std::unique_ptr<IMessageBoxService> service)
{
    // After the swap the parameter holds the previous service, so the caller takes ownership of it
    // and can put it back later.
    std::swap(InstalledService(), service);
    return service;
}

int MessageBoxW(QWidget* parent, const QString& text, const QString& caption, UINT flags)
{
    // Both substitutions happen before the service is called, so a scripted record holds the final
    // parent and title.
    if (!parent)
        parent = GetActiveWindow();
    const QString title = caption.isEmpty() ? QStringLiteral("错误") : caption;
    return MessageBoxService().Show(parent, text, title, flags);
}

} // namespace KXPlatform
