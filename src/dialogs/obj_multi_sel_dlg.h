#pragma once
// CObjMultiSelDlg: the multi-object selection dialog. It chooses and orders
// objects by name for a property that holds a ";"-list of names.
#include "platform/win/template_dialog.h"

#include <QString>

#include <vector>

namespace KXDesign {

class CDSObject;

inline constexpr int kObjMultiSelDlgId = 392;

class CObjMultiSelDlg final : public KXPlatform::CTemplateDialog {
public:
    explicit CObjMultiSelDlg(QWidget* parent = nullptr);

    void SetCandidates(std::vector<CDSObject*> candidates) { m_candidates = std::move(candidates); }
    void SetNameList(const QString& list) { m_list = list; }
    const QString& GetNameList() const { return m_list; }
    bool IsModified() const { return m_modified; }

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, int code) override;

private:
    // Moves the selected name of from to the end of to.
    void MoveSelected(QWidget* from, QWidget* to);
    void MoveChosen(int step);

    bool m_modified = false;
    QString m_list;
    QWidget* m_chosen = nullptr;
    QWidget* m_available = nullptr;
    std::vector<CDSObject*> m_candidates;
};

// Runs the dialog; true when OK was pressed and the lists were changed, *list
// then holding the chosen names joined by ";".
bool SelectMultipleObjects(const std::vector<CDSObject*>& candidates, QString* list);

} // namespace KXDesign
