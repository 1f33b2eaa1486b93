/*
 * Edits the members of a collection property in a modal dialog: a list to add, remove and reorder
 * them, beside an embedded inspector showing the selected ones. The property's callbacks do the
 * real work on the owner, and the dialog then brings its list and m_members into line, row i
 * standing for m_members[i]. A callback may make the designer rebuild its tree, which reaches the
 * dialog as OnReportLayoutRebuilt and replaces the owner and member pointers. m_reloaded tells
 * Add, Remove and Move whether that happened, so that they don't apply the same change twice.
 * After a change of selection, UpdateButtons must run to refresh the buttons and the inspector.
 */
#include "dialogs/coll_prop_inspector_dlg.h"

#include "dialogs/dialog_templates.h"
#include "dialogs/embedded_inspector.h"
#include "model/design_host.h"
#include "model/report.h"
#include "platform/gdi/gdi.h"
#include "property/collection_property.h"
#include "property/property_inspector.h"
#include "toolkit/resource_strings.h"

#include <QEvent>
#include <QListWidget>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

#include <algorithm>

namespace KXDesign {

using namespace KXPlatform;
using KXReuse::GetResString;

namespace {

// A COLORREF keeps red in its lowest byte, the reverse of the usual RGB order: 0x00FF8000 gives
// red 0, green 128, blue 255.
QColor SysColor(int index)
{
    const COLORREF c = GetSysColor(index);
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// The owner-drawn member list: the zero-based index on a raised square at the
// left of each item, the member's name right of it.
class CMemberItemDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = (option.state & QStyle::State_Selected) != 0;
        const QRect item = option.rect;
        painter->save();
        painter->fillRect(item, SysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
        // The square takes its side from the item's height, so it grows with the row. The shadow
        // lines are drawn after the highlight ones and so own the two corners they share.
        const QRect square(item.left(), item.top(), item.height(), item.height());
        painter->fillRect(square, SysColor(COLOR_BTNFACE));
        painter->setPen(SysColor(COLOR_BTNHIGHLIGHT));
        painter->drawLine(square.topLeft(), square.topRight());
        painter->drawLine(square.topLeft(), square.bottomLeft());
        painter->setPen(SysColor(COLOR_BTNSHADOW));
        painter->drawLine(square.bottomLeft(), square.bottomRight());
        painter->drawLine(square.topRight(), square.bottomRight());
        painter->setFont(option.font);
        painter->setPen(SysColor(COLOR_WINDOWTEXT));
        painter->drawText(square, Qt::AlignCenter | Qt::TextSingleLine, QString::number(index.row()));
        // QRect::right() is the last pixel inside, hence the + 1, and 2 more pixels are the gap.
        // For an item at 0 that is 100 wide and 16 high, the square ends at 15 and the text covers
        // 18 to 99.
        const QRect text(square.right() + 1 + 2, item.top(), item.right() - square.right() - 2, item.height());
        painter->setPen(SysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          index.data(Qt::DisplayRole).toString());
        painter->restore();
    }
};

} // namespace

CCollPropInspectorDlg::CCollPropInspectorDlg(const QString& title, KXProperty::CCollectionProperty* property,
                                             CDSObject* owner, QWidget* parent)
    : CTemplateDialog(DialogTemplateOf(kCollPropInspectorDlgId), parent), m_title(title), m_property(property),
      m_owner(owner)
{
    m_up = GetDlgItem(kIdcCollectionUp);
    m_down = GetDlgItem(kIdcCollectionDown);
    m_list = GetDlgItem(kIdcCollectionList);
    // setItemDelegate does not take ownership; making the list the parent is what frees the
    // delegate.
    if (auto* list = qobject_cast<QListWidget*>(m_list))
        list->setItemDelegate(new CMemberItemDelegate(list));
    // The designer is kept separately because m_owner can be replaced or become null after a
    // rebuild. The path is taken now, while the owner is valid, so that ReloadMembers can find its
    // successor.
    m_designer = owner ? owner->GetDesigner() : nullptr;
    if (owner)
        owner->GetObjectPath(m_ownerPath);
    m_inspector = MakeEmbeddedInspector(m_designer);
}

CCollPropInspectorDlg::~CCollPropInspectorDlg()
{
    // The observer is registered in OnInitDialog, so a dialog that never got that far has nothing
    // to remove. Removal comes first, so no notification can arrive while the inspector is being
    // destroyed.
    if (m_observing && m_designer)
        m_designer->RemoveObserver(this);
    m_observing = false;
    m_inspector.reset();
}

IDesignHost* CCollPropInspectorDlg::Designer() const { return m_designer; }

bool CCollPropInspectorDlg::OnInitDialog()
{
    setWindowTitle(GetResString(28014));
    SetDlgItemText(kIdcCollectionMembersLabel, GetResString(28007));
    SetDlgItemText(kIdcCollectionPropertiesLabel, GetResString(28008));
    SetDlgItemText(kIdcCollectionUp, GetResString(28009));
    SetDlgItemText(kIdcCollectionDown, GetResString(28010));
    SetDlgItemText(kIdcCollectionAdd, GetResString(28011));
    SetDlgItemText(kIdcCollectionRemove, GetResString(28012));
    SetDlgItemText(IDOK, GetResString(28013));
    CenterWindow(this, parentWidget());

    // The inspector gets an empty rectangle first and its real one from PlaceInspector. It must
    // exist before UpdateButtons hands it the selected objects.
    m_inspector->Create(this, QRect());
    PlaceInspector();

    m_members.clear();
    if (m_property && m_property->GetListFn() && m_owner)
        m_property->GetListFn()(m_owner, &m_members);
    // Row 0 is preselected; with an empty collection FillList drops that index and nothing is
    // selected.
    FillList({0});
    UpdateButtons();

    if (m_designer) {
        // Renames keep the list's texts current; a rebuild of the design
        // tree replaces the members, which are then read again.
        m_designer->AddObserver(this, ChangeBit(kChangeObjectName) | ChangeBit(kChangeLayoutRebuilt));
        m_observing = true;
    }
    setWindowTitle(m_title);
    return true;
}

void CCollPropInspectorDlg::PlaceInspector()
{
    // A resize can come before OnInitDialog has created the inspector's window.
    if (!m_inspector || !m_inspector->IsWindow())
        return;
    QWidget* label = GetDlgItem(kIdcCollectionPropertiesLabel);
    QWidget* add = GetDlgItem(kIdcCollectionAdd);
    if (!label || !add || !m_list)
        return;
    const int left = label->geometry().left();
    // The right margin mirrors the list's left one: with the list at 10 in a dialog 400 wide, the
    // inspector ends at 390.
    const int right = width() - m_list->geometry().left();
    const int top = m_list->geometry().top();
    const int bottom = add->geometry().bottom() + 1;
    m_inspector->setGeometry(QRect(left, top, std::max(0, right - left), std::max(0, bottom - top)));
}

void CCollPropInspectorDlg::resizeEvent(QResizeEvent* event)
{
    CTemplateDialog::resizeEvent(event);
    PlaceInspector();
}

void CCollPropInspectorDlg::changeEvent(QEvent* event)
{
    FocusInspectorOnDeactivation(*this, *event, m_inspector.get());
    CTemplateDialog::changeEvent(event);
}

// The member pointer is stored with the row, so that OnObjectNameChanged can find the row by
// identity even though the name has changed. This fills the list alone; callers keep m_members in
// step.
void CCollPropInspectorDlg::InsertItem(int index, CDSObject* member)
{
    const int at = ListBox_InsertString(m_list, index, member ? member->GetName() : QString());
    if (at >= 0)
        ListBox_SetItemData(m_list, at, LPARAM(reinterpret_cast<intptr_t>(member)));
}

void CCollPropInspectorDlg::FillList(const std::vector<int>& selected)
{
    // Signals are held back while the list is refilled, so the selection changes made here don't
    // run UpdateButtons on a half-filled list. Callers run it themselves afterwards.
    const QSignalBlocker block(m_list);
    ListBox_ResetContent(m_list);
    for (size_t i = 0; i < m_members.size(); ++i)
        InsertItem(int(i), m_members[i]);
    for (int index : selected)
        if (index >= 0 && index < int(m_members.size()))
            ListBox_SetSel(m_list, true, index);
}

void CCollPropInspectorDlg::SelectOnly(int index)
{
    const QSignalBlocker block(m_list);
    // Index -1 addresses all rows, so the whole selection is cleared first. An index out of range
    // then leaves nothing selected, which is what callers get when they pass count - 1 for an
    // empty list.
    ListBox_SetSel(m_list, false, -1);
    if (index < 0 || index >= ListBox_GetCount(m_list))
        return;
    ListBox_SetSel(m_list, true, index);
    if (auto* list = qobject_cast<QListWidget*>(m_list))
        list->setCurrentRow(index, QItemSelectionModel::Current);
}

// The indexes come out in ascending order, which Remove depends on.
std::vector<int> CCollPropInspectorDlg::SelectedIndexes() const
{
    std::vector<int> indexes;
    for (int i = 0; i < ListBox_GetCount(m_list); ++i)
        if (ListBox_GetSel(m_list, i) > 0)
            indexes.push_back(i);
    return indexes;
}

void CCollPropInspectorDlg::UpdateButtons()
{
    const std::vector<int> selected = SelectedIndexes();
    // Moving needs exactly one selected member and a property that supports it. The inspector
    // takes any number, and an empty selection clears its objects.
    const bool movable = selected.size() == 1 && m_property && m_property->GetMoveFn();
    EnableWindow(kIdcCollectionUp, movable);
    EnableWindow(kIdcCollectionDown, movable);
    KXProperty::InspectedObjects objects;
    for (int index : selected)
        if (index < int(m_members.size()))
            objects.push_back(m_members[index]);
    if (m_inspector)
        m_inspector->SetObjects(objects);
}

void CCollPropInspectorDlg::SetDirty()
{
    if (IDesignHost* designer = Designer()) {
        designer->SetDirty(true);
        designer->SetPreviewStale(true);
    }
}

void CCollPropInspectorDlg::ReloadMembers()
{
    // Set for the callback that may be running right now in Add, Remove or Move. The old pointers
    // in m_members may be stale here and must not be dereferenced.
    m_reloaded = true;
    // The rebuild may have replaced the owner with the rest of the tree.
    CDSReport* report = m_designer ? m_designer->GetReport() : nullptr;
    m_owner = report ? report->FindObjectByPath(m_ownerPath) : nullptr;
    m_members.clear();
    if (m_property && m_property->GetListFn() && m_owner)
        m_property->GetListFn()(m_owner, &m_members);
    // The selection is carried over by row number, not by member: the argument is evaluated before
    // FillList empties the list, and rows past the new end are dropped.
    FillList(SelectedIndexes());
}

void CCollPropInspectorDlg::OnReportLayoutRebuilt()
{
    // The inspector still holds the objects from before the rebuild until UpdateButtons gives it
    // the new ones.
    ReloadMembers();
    UpdateButtons();
}

void CCollPropInspectorDlg::OnObjectNameChanged()
{
    CDSObject* object = m_designer ? m_designer->GetLastChangedObject() : nullptr;
    if (!object)
        return;
    for (int i = 0; i < ListBox_GetCount(m_list); ++i) {
        if (ListBox_GetItemData(m_list, i) != LPARAM(reinterpret_cast<intptr_t>(object)))
            continue;
        // The row is replaced at the same position to show the new name, so the order still
        // matches m_members. Deleting it loses its selection, which is set again.
        const QSignalBlocker block(m_list);
        ListBox_DeleteString(m_list, i);
        InsertItem(i, object);
        ListBox_SetSel(m_list, true, i);
        return;
    }
}

void CCollPropInspectorDlg::Add()
{
    if (!m_property || !m_property->GetAddFn() || !m_owner)
        return;
    m_reloaded = false;
    CDSObject* member = m_property->GetAddFn()(m_owner);
    if (!member)
        return;
    // If the callback caused a rebuild, the list was read again and normally holds the new member
    // already; appending it then would show it twice.
    if (!m_reloaded || std::find(m_members.begin(), m_members.end(), member) == m_members.end()) {
        const QSignalBlocker block(m_list);
        m_members.push_back(member);
        InsertItem(ListBox_GetCount(m_list), member);
    }
    SelectOnly(ListBox_GetCount(m_list) - 1);
    SetDirty();
    UpdateButtons();
}

void CCollPropInspectorDlg::Remove()
{
    if (!m_property || !m_property->GetRemoveFn())
        return;
    const std::vector<int> selected = SelectedIndexes();
    if (selected.empty())
        return;
    int last = -1;
    int removed = 0;
    // From the top; each removal moves the later items up by one.
    for (int original : selected) {
        // With rows 1 and 3 selected, row 1 goes first; the former row 3 is then at 3 - 1 = 2.
        const int index = original - removed;
        // A rebuild during an earlier removal may have left no owner or a shorter list, so both
        // are checked anew on each pass.
        if (!m_owner || index < 0 || index >= int(m_members.size()))
            break;
        CDSObject* member = m_members[size_t(index)];
        m_reloaded = false;
        m_property->GetRemoveFn()(m_owner, member);
        // After a rebuild m_members and the list already lack the member, and erasing here would
        // take out its neighbour.
        if (!m_reloaded) {
            const QSignalBlocker block(m_list);
            m_members.erase(m_members.begin() + index);
            ListBox_DeleteString(m_list, index);
        }
        SetDirty();
        last = index;
        ++removed;
    }
    const int count = ListBox_GetCount(m_list);
    // The row that took the place of the last removed one is selected, or the final row if there
    // is none: removing row 2 of three selects row 1.
    SelectOnly(last < count ? last : count - 1);
    UpdateButtons();
}

// The target is the position after the member has been taken out: moving A in A, B, C from 0 to 1
// leaves B, C and then gives B, A, C. It is not checked here, so callers must pass a value from 0
// to count - 1, as MoveSelected does.
void CCollPropInspectorDlg::Move(int from, int to)
{
    if (!m_property || !m_property->GetMoveFn() || from < 0 || from >= int(m_members.size()))
        return;
    CDSObject* member = m_members[size_t(from)];
    m_reloaded = false;
    m_property->GetMoveFn()(member, to);
    if (!m_reloaded) {
        const QSignalBlocker block(m_list);
        m_members.erase(m_members.begin() + from);
        m_members.insert(m_members.begin() + to, member);
        ListBox_DeleteString(m_list, from);
        InsertItem(to, member);
    } else {
        // The members were read again in their new order.
        FillList({});
    }
    SelectOnly(to);
    SetDirty();
    UpdateButtons();
}

void CCollPropInspectorDlg::MoveSelected(int step)
{
    const std::vector<int> selected = SelectedIndexes();
    if (selected.size() != 1)
        return;
    const int from = selected.front();
    const int to = from + step;
    // Up on the first row and Down on the last do nothing; there is no wrapping round.
    if (to < 0 || to >= ListBox_GetCount(m_list))
        return;
    Move(from, to);
}

bool CCollPropInspectorDlg::OnCommand(int id, int code)
{
    switch (id) {
    case kIdcCollectionList:
        if (code == LBN_SELCHANGE) {
            // An edit still open belongs to the previously selected members, so it has to end
            // before UpdateButtons gives the inspector other objects.
            if (m_inspector)
                m_inspector->EndEdit(true);
            UpdateButtons();
        }
        return true;
    case kIdcCollectionUp:
    case kIdcCollectionDown:
        if (code == BN_CLICKED)
            MoveSelected(id == kIdcCollectionUp ? -1 : 1);
        return true;
    case kIdcCollectionAdd:
        if (code == BN_CLICKED)
            Add();
        return true;
    case kIdcCollectionRemove:
        if (code == BN_CLICKED)
            Remove();
        return true;
    case kIdcCollectionHelp:
        return true;
    // Both buttons end an open edit in the same way and differ only in the result passed on.
    // Members are added, removed and moved at once, so Cancel does not take those changes back.
    case IDOK:
    case IDCANCEL:
        if (code != BN_CLICKED)
            return false;
        if (m_inspector)
            m_inspector->EndEdit(true);
        EndDialog(id);
        return true;
    default:
        return false;
    }
}

void OpenCollectionEditor(KXProperty::CCollectionProperty* property, CDSObject* owner)
{
    if (!property || !owner)
        return;
    // The result of DoModal is not needed, since the changes have already been made in the owner.
    CCollPropInspectorDlg dialog(GetResString(UINT(property->GetDisplayId())), property, owner, GetActiveWindow());
    dialog.DoModal();
}

} // namespace KXDesign
