#pragma once
// Watches for the first dialog window shown while a common dialog runs, so
// that the dialog's code sees its initialisation as the platform reports it.
#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace KXReuse {

class CCenterDialogHook : public QObject {
public:
    explicit CCenterDialogHook(std::function<void(QWidget*)> onFirstShow);
    ~CCenterDialogHook() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(QWidget*)> m_onFirstShow;
    bool m_seen = false;
};

} // namespace KXReuse
