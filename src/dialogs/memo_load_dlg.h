#pragma once
// CMemoLoadDlg: the memo text dialog. Data references and expressions are
// written between "[#" and "#]"; the field and expression buttons insert or
// rewrite the reference at the caret.
#include "platform/win/template_dialog.h"

#include <QString>

namespace KXDesign {

class CDSReport;

inline constexpr int kMemoLoadDlgId = 385;

// The reference around the selection start..end of text: from its "[" (start)
// to the "#" of its "#]" (end); false when the selection is in no reference.
bool FindReferenceAtCaret(const QString& text, int selStart, int selEnd, int* start, int* end);

class CMemoLoadDlg final : public KXPlatform::CTemplateDialog {
public:
    explicit CMemoLoadDlg(QWidget* parent = nullptr);

    void SetText(const QString& text) { m_text = text; }
    const QString& GetText() const { return m_text; }
    void SetReport(CDSReport* report) { m_report = report; }
    bool IsModified() const { return m_modified; }

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, int code) override;

private:
    bool ReferenceAtCaret(int* start, int* end) const;
    void InsertField();
    void BuildExpressionAtCaret();

    bool m_modified = false;
    QString m_text;
    CDSReport* m_report = nullptr;
    QWidget* m_edit = nullptr;
};

// Runs the dialog on text; changed is true only when OK was pressed and the
// text was edited; the new text is returned then, else an empty text.
QString EditMemoText(CDSReport* report, const QString& text, bool* changed);

} // namespace KXDesign
