/*
 * Keeps popup menus as a tree of plain items, and shows them through a replaceable service that
 * returns the chosen command id. Items are addressed by position within one menu, or by command id
 * through the submenus too; Locate makes that choice for the state, text, enable, check and
 * default calls. The real service builds a temporary QMenu from the tree, while the scripted one
 * checks a queued id against the tree and records a copy. TrackPopupMenu then returns the id or
 * posts it to the owner as WM_COMMAND.
 */
#include "popup_menu.h"

#include "posted_message.h"

#include <QAction>
#include <QMenu>

namespace KXPlatform {

namespace {

std::unique_ptr<IPopupMenuService>& InstalledService()
{
    static std::unique_ptr<IPopupMenuService> service;
    return service;
}

// A separator drops its id and text, so separators made with different arguments but the same
// state bits compare equal. The popup field is not set here; InsertSubMenu does that.
MenuItem MakeItem(UINT flags, UINT id, const QString& text)
{
    MenuItem item;
    item.separator = (flags & MF_SEPARATOR) != 0;
    item.id = item.separator ? 0 : id;
    item.text = item.separator ? QString() : text;
    item.enabled = (flags & (MF_GRAYED | MF_DISABLED)) == 0;
    item.checked = (flags & MF_CHECKED) != 0;
    item.isDefault = (flags & MF_DEFAULT) != 0;
    return item;
}

// Disabled items report MF_GRAYED even if they were made with MF_DISABLED; a disabled, checked
// item gives 0x0001 | 0x0008 = 0x0009.
UINT StateOf(const MenuItem& item)
{
    UINT state = 0;
    if (!item.enabled)
        state |= MF_GRAYED;
    if (item.checked)
        state |= MF_CHECKED;
    if (item.separator)
        state |= MF_SEPARATOR;
    if (item.popup)
        state |= MF_POPUP;
    if (item.isDefault)
        state |= MF_DEFAULT;
    return state;
}

// Depth first, so with duplicate ids the first one in display order wins. A submenu entry itself
// never matches, only the commands inside it. The pointer aims into a vector and is lost when
// items are inserted or erased there.
MenuItem* FindIn(std::vector<MenuItem>& items, UINT id)
{
    for (MenuItem& item : items) {
        if (item.popup) {
            if (MenuItem* found = FindIn(item.submenu.Items(), id))
                return found;
        } else if (!item.separator && item.id == id) {
            return &item;
        }
    }
    return nullptr;
}

void Build(QMenu* menu, const PopupMenu& model)
{
    for (const MenuItem& item : model.Items()) {
        if (item.separator) {
            menu->addSeparator();
        } else if (item.popup) {
            QMenu* sub = menu->addMenu(item.text);
            sub->setEnabled(item.enabled);
            Build(sub, item.submenu);
        } else {
            QAction* action = menu->addAction(item.text);
            // Track reads the command id back from this data once the user has chosen.
            action->setData(item.id);
            action->setEnabled(item.enabled);
            // Qt ignores setChecked on an action that is not checkable, so this must come first.
            action->setCheckable(item.checked);
            action->setChecked(item.checked);
            if (item.isDefault) {
                QFont bold = action->font();
                bold.setBold(true);
                action->setFont(bold);
                menu->setDefaultAction(action);
            }
        }
    }
}

// Unlike FindIn, this also requires every enclosing submenu to be enabled, since a user could not
// open a disabled one. A match that fails inside a submenu does not end the search: a later
// enabled item with the same id still counts.
bool IsEnabledCommand(const PopupMenu& menu, UINT id, bool parentsEnabled = true)
{
    for (const MenuItem& item : menu.Items()) {
        if (item.popup) {
            if (IsEnabledCommand(item.submenu, id, parentsEnabled && item.enabled))
                return true;
        } else if (!item.separator && item.id == id && item.id != 0) {
            return parentsEnabled && item.enabled;
        }
    }
    return false;
}

} // namespace

bool operator==(const PopupMenu& a, const PopupMenu& b) { return a.m_items == b.m_items; }

void PopupMenu::AppendMenu(UINT flags, UINT id, const QString& text) { m_items.push_back(MakeItem(flags, id, text)); }

void PopupMenu::AppendSeparator() { AppendMenu(MF_SEPARATOR, 0, QString()); }

PopupMenu& PopupMenu::AppendSubMenu(const QString& text) { return InsertSubMenu(GetMenuItemCount(), text); }

void PopupMenu::InsertMenu(int position, UINT flags, UINT id, const QString& text)
{
    // With three items, positions -1, 3 and 5 all append; 0 to 2 insert before that item.
    const size_t at = position < 0 || position > GetMenuItemCount() ? m_items.size() : static_cast<size_t>(position);
    m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(at), MakeItem(flags, id, text));
}

PopupMenu& PopupMenu::InsertSubMenu(int position, const QString& text)
{
    const size_t at = position < 0 || position > GetMenuItemCount() ? m_items.size() : static_cast<size_t>(position);
    MenuItem item;
    item.popup = true;
    item.text = text;
    auto it = m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
    // The reference points into this menu's vector, so fill the submenu before adding or deleting
    // siblings here.
    return it->submenu;
}

bool PopupMenu::DeleteMenu(UINT item, UINT flags)
{
    // A position counts in this menu only and can remove a whole submenu; a command id is searched
    // in submenus too and removes a single command.
    if (flags & MF_BYPOSITION) {
        if (item >= m_items.size())
            return false;
        m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(item));
        return true;
    }
    for (auto it = m_items.begin(); it != m_items.end(); ++it) {
        if (it->popup) {
            if (it->submenu.DeleteMenu(item, flags))
                return true;
        } else if (!it->separator && it->id == item) {
            m_items.erase(it);
            return true;
        }
    }
    return false;
}

UINT PopupMenu::GetMenuItemID(int position) const
{
    if (position < 0 || position >= GetMenuItemCount())
        return kMenuNotFound;
    const MenuItem& item = m_items[static_cast<size_t>(position)];
    return item.popup ? kMenuNotFound : item.id;
}

PopupMenu* PopupMenu::GetSubMenu(int position)
{
    if (position < 0 || position >= GetMenuItemCount() || !m_items[static_cast<size_t>(position)].popup)
        return nullptr;
    return &m_items[static_cast<size_t>(position)].submenu;
}

const PopupMenu* PopupMenu::GetSubMenu(int position) const
{
    return const_cast<PopupMenu*>(this)->GetSubMenu(position);
}

MenuItem* PopupMenu::Locate(UINT item, UINT flags)
{
    // MF_BYCOMMAND is zero, so a missing MF_BYPOSITION means a command id.
    if (flags & MF_BYPOSITION)
        return item < m_items.size() ? &m_items[item] : nullptr;
    return FindIn(m_items, item);
}

const MenuItem* PopupMenu::Locate(UINT item, UINT flags) const
{
    return const_cast<PopupMenu*>(this)->Locate(item, flags);
}

const MenuItem* PopupMenu::FindCommand(UINT id) const { return Locate(id, MF_BYCOMMAND); }

MenuItem* PopupMenu::FindCommand(UINT id) { return Locate(id, MF_BYCOMMAND); }

UINT PopupMenu::GetMenuState(UINT item, UINT flags) const
{
    const MenuItem* found = Locate(item, flags);
    return found ? StateOf(*found) : kMenuNotFound;
}

QString PopupMenu::GetMenuString(UINT item, UINT flags) const
{
    const MenuItem* found = Locate(item, flags);
    return found ? found->text : QString();
}

UINT PopupMenu::EnableMenuItem(UINT item, UINT flags)
{
    MenuItem* found = Locate(item, flags);
    if (!found)
        return kMenuNotFound;
    // MF_ENABLED is zero, so a return of 0 means the item was enabled, not that the call failed.
    const UINT previous = found->enabled ? MF_ENABLED : MF_GRAYED;
    found->enabled = (flags & (MF_GRAYED | MF_DISABLED)) == 0;
    return previous;
}

UINT PopupMenu::CheckMenuItem(UINT item, UINT flags)
{
    MenuItem* found = Locate(item, flags);
    if (!found)
        return kMenuNotFound;
    const UINT previous = found->checked ? MF_CHECKED : MF_UNCHECKED;
    found->checked = (flags & MF_CHECKED) != 0;
    return previous;
}

BOOL PopupMenu::SetMenuDefaultItem(UINT item, bool byPosition)
{
    MenuItem* found = Locate(item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND);
    // Passing kMenuNotFound is the way to clear the default without choosing a new one; another
    // item that is not found changes nothing.
    if (!found && item != kMenuNotFound)
        return FALSE;
    for (MenuItem& each : m_items)
        each.isDefault = false;
    if (found)
        found->isDefault = true;
    return TRUE;
}

UINT CPopupMenuService::Track(const PopupMenu& menu, UINT flags, QPoint screen, QWidget* owner)
{
    QMenu qmenu(owner);
    Build(&qmenu, menu);
    // The size is needed before the menu is shown, because exec takes the top left corner. For a
    // menu 120 wide at x 500, right alignment starts at 380 and centring at 440.
    const QSize size = qmenu.sizeHint();
    QPoint at = screen;
    if (flags & TPM_RIGHTALIGN)
        at.rx() -= size.width();
    else if (flags & TPM_CENTERALIGN)
        at.rx() -= size.width() / 2;
    if (flags & TPM_BOTTOMALIGN)
        at.ry() -= size.height();
    else if (flags & TPM_VCENTERALIGN)
        at.ry() -= size.height() / 2;
    QAction* chosen = qmenu.exec(at);
    return chosen ? chosen->data().toUInt() : 0;
}

UINT CScriptablePopupMenuService::Track(const PopupMenu& menu, UINT flags, QPoint screen, QWidget* owner)
{
    UINT answer = 0;
    if (!m_answers.empty()) {
        answer = m_answers.front();
        m_answers.pop_front();
        // A queued 0 stands for a dismissed menu and needs no matching command.
        if (answer != 0 && !IsEnabledCommand(menu, answer)) {
            qWarning("scripted menu answer %u is not an enabled command of the menu", answer);
            answer = 0;
        }
    }
    // The record keeps its own copy of the menu, so later changes by the caller do not alter what
    // was shown.
    m_shown.push_back(Record{menu, flags, screen, owner, answer});
    return answer;
}

void CScriptablePopupMenuService::Reset()
{
    m_answers.clear();
    m_shown.clear();
}

IPopupMenuService& PopupMenuService()
{
    static CPopupMenuService real;
    IPopupMenuService* installed = InstalledService().get();
    return installed ? *installed : real;
}

std::unique_ptr<IPopupMenuService> SetPopupMenuService(std::unique_ptr<IPopupMenuService> service)
{
    std::swap(InstalledService(), service);
    return service;
}

UINT TrackPopupMenu(const PopupMenu& menu, UINT flags, int x, int y, QWidget* owner)
{
    const UINT id = PopupMenuService().Track(menu, flags, QPoint(x, y), owner);
    if (flags & TPM_RETURNCMD)
        return id;
    // Posted rather than sent, so the owner's handler runs from the event queue after this call
    // returns. Only the low 16 bits of the id travel in the message.
    if (id != 0 && owner)
        PostMessage(owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0);
    return id != 0 ? TRUE : FALSE;
}

} // namespace KXPlatform
