#include "property/property_combo_box.h"

#include "property/property_base.h"
#include "property/property_edit.h"
#include "property/property_grid_site.h"

#include <QKeyEvent>

namespace KXDesign::KXProperty {

// The combo window is a member of its property, never a heap child: a grid
// destroyed with the editor still open would delete it. This child of the
// grid, created just before the combo joins the grid, is deleted first and
// takes the combo out of the grid.
class CPropertyComboBox::CGridGuard : public QObject {
public:
    CGridGuard(CPropertyComboBox* combo, QWidget* grid) : QObject(grid), m_combo(combo) {}
    ~CGridGuard() override
    {
        // A guard left over from an earlier edit has nothing to do.
        if (!m_combo || m_combo->m_gridGuard.data() != this)
            return;
        m_combo->m_gridGuard = nullptr;
        m_combo->Destroy();
    }

    void Detach() { m_combo = nullptr; }

private:
    CPropertyComboBox* m_combo;
};

CPropertyComboBox::~CPropertyComboBox() { Destroy(); }

bool CPropertyComboBox::CreateIn(QWidget* grid, UINT options)
{
    Destroy();
    clear();
    setModified(false);
    auto* guard = new CGridGuard(this, grid);
    if (!Create(grid, options)) {
        delete guard;
        return false;
    }
    m_gridGuard = guard;
    m_grid = grid;
    show();
    if (CPropertyGridSite* site = GetSite())
        site->SetActiveEditWindow(this);
    return true;
}

void CPropertyComboBox::Destroy()
{
    if (CGridGuard* guard = m_gridGuard.data()) {
        m_gridGuard = nullptr;
        guard->Detach();
        guard->deleteLater();
    }
    const bool wasWindow = IsWindow();
    DestroyWindow();
    if (wasWindow)
        if (CPropertyGridSite* site = GetSite())
            site->ClearActiveEditWindow(this);
    m_grid = nullptr;
}

CPropertyGridSite* CPropertyComboBox::GetSite() const { return CPropertyGridSite::From(m_grid); }

void CPropertyComboBox::OnKillFocusHook()
{
    CPropertyGridSite* site = GetSite();
    if (!site || site->IsCommitGuardSet() || !IsWindow())
        return;
    // An open drop-down keeps the edit alive.
    if (IsDroppedDown())
        return;
    site->EndEdit(true);
    site->RepaintCurrentRow();
}

void CPropertyComboBox::CommitListChoice()
{
    if (m_property)
        m_property->SetModified(true);
    GuardedCommitEdit(GetSite());
}

void CPropertyComboBox::OnSelChange() { CommitListChoice(); }

void CPropertyComboBox::OnEnter() { GuardedCommitEdit(GetSite()); }

int CPropertyComboBox::UpDownTarget(int index, bool down) const
{
    if (!down)
        return index < 1 ? index : index - 1;
    return index + 1 < GetCount() ? index + 1 : index;
}

void CPropertyComboBox::OnUpDown(bool down)
{
    const int index = GetCurSel();
    const int target = UpDownTarget(index, down);
    if (target == index || target < 0 || target >= GetCount())
        return;
    SetCurSel(target);
    if (m_property)
        m_property->SetModified(true);
}

void CPropertyComboBox::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool alt = (event->modifiers() & Qt::AltModifier) != 0;
    if (key == Qt::Key_Escape) {
        if (CPropertyGridSite* site = GetSite())
            site->EndEdit(false);
        event->accept();
        return;
    }
    if (!alt && (key == Qt::Key_Up || key == Qt::Key_Down)) {
        OnUpDown(key == Qt::Key_Down);
        event->accept();
        return;
    }
    KXReuse::CKXComboBox::keyPressEvent(event);
}

} // namespace KXDesign::KXProperty
