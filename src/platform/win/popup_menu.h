#pragma once
// Popup menus as data: built like a platform menu, shown through a service
// (QMenu for real, a scriptable one that tests inspect and answer).
#include "win_types.h"

#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <deque>
#include <memory>
#include <vector>

namespace KXPlatform {

constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_DEFAULT = 0x1000;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_SEPARATOR = 0x0800;
constexpr UINT MFS_GRAYED = 0x0003;
constexpr UINT kMenuNotFound = 0xFFFFFFFF;

constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_LEFTBUTTON = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_CENTERALIGN = 0x0004;
constexpr UINT TPM_RIGHTALIGN = 0x0008;
constexpr UINT TPM_TOPALIGN = 0x0000;
constexpr UINT TPM_VCENTERALIGN = 0x0010;
constexpr UINT TPM_BOTTOMALIGN = 0x0020;
constexpr UINT TPM_NONOTIFY = 0x0080;
constexpr UINT TPM_RETURNCMD = 0x0100;

struct MenuItem;

class PopupMenu {
public:
    PopupMenu() = default;

    void AppendMenu(UINT flags, UINT id, const QString& text);
    void AppendSeparator();
    // Appends a submenu and returns it for filling.
    PopupMenu& AppendSubMenu(const QString& text);
    // Inserts before the position (appends when it passes the end).
    void InsertMenu(int position, UINT flags, UINT id, const QString& text);
    PopupMenu& InsertSubMenu(int position, const QString& text);
    bool DeleteMenu(UINT item, UINT flags);

    int GetMenuItemCount() const;
    // The id at the position: 0 for a separator, kMenuNotFound for a submenu
    // or a position out of range.
    UINT GetMenuItemID(int position) const;
    PopupMenu* GetSubMenu(int position);
    const PopupMenu* GetSubMenu(int position) const;
    // MF_ state bits, or kMenuNotFound; by command, submenus are searched too.
    UINT GetMenuState(UINT item, UINT flags) const;
    QString GetMenuString(UINT item, UINT flags) const;

    // Return the previous state (MF_GRAYED or MF_CHECKED bits), or
    // kMenuNotFound when no item matches.
    UINT EnableMenuItem(UINT item, UINT flags);
    UINT CheckMenuItem(UINT item, UINT flags);
    BOOL SetMenuDefaultItem(UINT item, bool byPosition);

    const std::vector<MenuItem>& Items() const { return m_items; }
    std::vector<MenuItem>& Items() { return m_items; }
    // The item with the command id, searched depth first; null when none.
    const MenuItem* FindCommand(UINT id) const;
    MenuItem* FindCommand(UINT id);

    friend bool operator==(const PopupMenu& a, const PopupMenu& b);

private:
    MenuItem* Locate(UINT item, UINT flags);
    const MenuItem* Locate(UINT item, UINT flags) const;
    std::vector<MenuItem> m_items;
};

struct MenuItem {
    UINT id = 0;  // 0 for separators and submenus
    QString text;
    bool enabled = true;
    bool checked = false;
    bool separator = false;
    bool isDefault = false;
    bool popup = false;
    PopupMenu submenu;  // for popup items

    friend bool operator==(const MenuItem&, const MenuItem&) = default;
};

inline int PopupMenu::GetMenuItemCount() const { return static_cast<int>(m_items.size()); }

class IPopupMenuService {
public:
    virtual ~IPopupMenuService() = default;
    // Shows the menu at the screen point; returns the chosen id, 0 when none.
    virtual UINT Track(const PopupMenu& menu, UINT flags, QPoint screen, QWidget* owner) = 0;
};

class CPopupMenuService final : public IPopupMenuService {
public:
    UINT Track(const PopupMenu& menu, UINT flags, QPoint screen, QWidget* owner) override;
};

class CScriptablePopupMenuService final : public IPopupMenuService {
public:
    struct Record {
        PopupMenu menu;
        UINT flags = 0;
        QPoint point;
        QPointer<QWidget> owner;
        UINT answer = 0;
    };

    // The next menu answers this id; an id that is not an enabled command of
    // the menu is refused and the menu answers 0, as a dismissed menu does.
    UINT Track(const PopupMenu& menu, UINT flags, QPoint screen, QWidget* owner) override;
    void QueueAnswer(UINT id) { m_answers.push_back(id); }
    size_t PendingAnswers() const { return m_answers.size(); }
    const std::vector<Record>& Shown() const { return m_shown; }
    const Record* Last() const { return m_shown.empty() ? nullptr : &m_shown.back(); }
    void Reset();

private:
    std::deque<UINT> m_answers;
    std::vector<Record> m_shown;
};

IPopupMenuService& PopupMenuService();
std::unique_ptr<IPopupMenuService> SetPopupMenuService(std::unique_ptr<IPopupMenuService> service);

// With TPM_RETURNCMD returns the chosen id (0 when dismissed); otherwise posts
// WM_COMMAND with the id to the owner and returns whether one was chosen.
UINT TrackPopupMenu(const PopupMenu& menu, UINT flags, int x, int y, QWidget* owner);

} // namespace KXPlatform
