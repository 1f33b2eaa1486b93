#pragma once
// What the in-place property editors need of the property grid that hosts
// them: ending and committing the current row's edit, the commit guard, the
// inspected objects and repainting. The grid window derives from it; an
// editor finds it from its parent window.
#include "property/property_base.h"

#include <QPointer>
#include <QWidget>

namespace KXDesign::KXProperty {

class CPropertyGridSite {
public:
    virtual ~CPropertyGridSite() = default;

    // Ends the current row's edit, committing it first when asked; false
    // when the commit failed (the editor then stays open).
    virtual bool EndEdit(bool commit) = 0;
    // Commits the current row's property (or its group) for every inspected
    // object; errors end in the commit-error dialog. False on failure.
    virtual bool CommitEdit() = 0;
    virtual const InspectedObjects& GetInspectedObjects() const = 0;
    virtual void RepaintCurrentRow() = 0;
    virtual void RepaintGrid() = 0;

    // Set while an edit is being ended or committed, and while a modal
    // dialog of an editor runs: the editors' focus-loss handlers do nothing.
    bool IsCommitGuardSet() const { return m_commitGuard != 0; }
    void SetCommitGuard(bool set) { m_commitGuard = set ? 1 : 0; }

    // The open in-place editor window of this grid, null when none: each
    // designer's inspector has its own, and the edit actions (cut, copy,
    // paste, select all) address it while it has the focus.
    QWidget* ActiveEditWindow() const { return m_activeEditWindow.data(); }
    void SetActiveEditWindow(QWidget* window) { m_activeEditWindow = window; }
    // Clears it when it is window.
    void ClearActiveEditWindow(QWidget* window)
    {
        if (m_activeEditWindow.data() == window)
            m_activeEditWindow = nullptr;
    }

    // The site of an editor's grid window; null for a window that is none.
    static CPropertyGridSite* From(QWidget* grid) { return dynamic_cast<CPropertyGridSite*>(grid); }

private:
    uint32_t m_commitGuard = 0;
    QPointer<QWidget> m_activeEditWindow;
};

// Commits with the guard set, as Enter and the list choices do.
bool GuardedCommitEdit(CPropertyGridSite* site);
// The first inspected object of the site; null when none.
CDSObject* FirstInspectedObject(CPropertyGridSite* site);

} // namespace KXDesign::KXProperty
