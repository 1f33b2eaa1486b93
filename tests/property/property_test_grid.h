#pragma once
// A stand-in for the property grid that hosts one current row: it ends and
// commits edits for its inspected objects as the grid does, counts repaints
// and records the commit errors it would show.
#include "property/property_base.h"
#include "property/property_grid_site.h"
#include "toolkit/kx_exception.h"

#include <QString>
#include <QWidget>

#include <vector>

class CTestPropertyGrid : public QWidget, public KXDesign::KXProperty::CPropertyGridSite {
public:
    // Makes property the current row and opens its editor.
    QWidget* Open(KXDesign::KXProperty::CPropertyBase* property)
    {
        current = property;
        return property->OpenEditor(this);
    }

    bool EndEdit(bool commit) override
    {
        ++endEdits;
        if (IsCommitGuardSet() || !current || !current->GetEditorWindow())
            return true;
        SetCommitGuard(true);
        bool ok = true;
        if (commit)
            ok = CommitEdit();
        if (ok && current->GetEditorWindow())
            current->CloseEditor();
        SetCommitGuard(false);
        return ok;
    }
    bool CommitEdit() override
    {
        if (!current || !current->GetEditorWindow())
            return true;
        KXDesign::KXProperty::CPropertyBase* property = current->GetParent() ? current->GetParent() : current;
        try {
            if (property->Commit(objects)) {
                ++applied;
                dirty = true;
            }
            return true;
        } catch (const KXReuse::CKXException& error) {
            errors.push_back(error.GetMessage());
            if (!correctErrors) {
                property->LoadFromObjects(objects);
                current->CloseEditor();
            }
            return false;
        }
    }
    const KXDesign::KXProperty::InspectedObjects& GetInspectedObjects() const override { return objects; }
    void RepaintCurrentRow() override { ++rowRepaints; }
    void RepaintGrid() override { ++gridRepaints; }

    KXDesign::KXProperty::CPropertyBase* current = nullptr;
    KXDesign::KXProperty::InspectedObjects objects;
    // The answer to the commit-error dialog: OK corrects, Cancel reverts.
    bool correctErrors = true;
    std::vector<QString> errors;
    int endEdits = 0;
    int applied = 0;
    int rowRepaints = 0;
    int gridRepaints = 0;
    bool dirty = false;
};
