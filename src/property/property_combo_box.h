#pragma once
// CPropertyComboBox: the drop-down in-place editor of the list-based
// properties, on the designer's own combo box. The object lives inside its
// property; its window exists between CreateIn and Destroy. It turns Esc,
// Enter, Up and Down, focus loss and list choices into the grid's end-edit
// and commit operations.
#include "toolkit/kx_combo_box.h"

#include <QPointer>

namespace KXDesign::KXProperty {

class CPropertyBase;
class CPropertyGridSite;

class CPropertyComboBox : public KXReuse::CKXComboBox {
public:
    explicit CPropertyComboBox(CPropertyBase* property) : m_property(property) {}
    ~CPropertyComboBox() override;

    // Creates the window as a child of the grid with the combo options.
    bool CreateIn(QWidget* grid, UINT options);
    void Destroy();
    CPropertyBase* GetProperty() const { return m_property; }
    QWidget* GetGrid() const { return m_grid; }
    // The grid as the editors' host; null when the grid is no property grid.
    CPropertyGridSite* GetSite() const;
    // The edit part's modified mark: set by typing.
    bool GetModify() const { return isModified(); }
    void SetModify(bool modified) { setModified(modified); }

    // The combo base's notifications.
    void OnKillFocusHook() override;
    // A list choice: the property records it and the grid commits.
    void OnSelChange() override;
    void OnEnter() override;
    // Up or Down: moves the selection by the editor's rule and records the
    // choice when the index changed; nothing is committed.
    virtual void OnUpDown(bool down);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // The index Up or Down moves to from index; the plain rule: Up stops
    // at item 0, Down at the last item.
    virtual int UpDownTarget(int index, bool down) const;
    // The default list choice: SetModified (true), then commit.
    void CommitListChoice();

private:
    class CGridGuard;

    CPropertyBase* m_property;
    QWidget* m_grid = nullptr;
    QPointer<CGridGuard> m_gridGuard;
};

} // namespace KXDesign::KXProperty
