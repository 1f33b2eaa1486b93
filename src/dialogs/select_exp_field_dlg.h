#pragma once
// CSelectExpFieldDlg: the data-field picker. It builds the text of one
// reference: a recordset field, a report parameter, a text box, a summary
// function over a field or a system variable.
#include "platform/win/template_dialog.h"

#include <QString>

namespace KXDesign {

class CDSReport;

inline constexpr int kSelectExpFieldDlgId = 387;

enum class ReferenceKind { Field = 0, Parameter = 1, TextBox = 2, SummaryFunction = 3, SystemVariable = 4 };

class CSelectExpFieldDlg final : public KXPlatform::CTemplateDialog {
public:
    explicit CSelectExpFieldDlg(QWidget* parent = nullptr);

    void SetReport(CDSReport* report) { m_report = report; }
    // Leaves the summary functions out of the kinds.
    void SetNoSummary(bool noSummary) { m_noSummary = noSummary; }
    const QString& GetResult() const { return m_result; }
    ReferenceKind GetKind() const { return m_kind; }

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, int code) override;

private:
    void ShowKindView(ReferenceKind kind);
    void OnFunctionChosen();
    // False (and a beep) when the choice is not complete.
    bool BuildResult();
    QStringList FieldNames() const;

    bool m_noSummary = false;
    CDSReport* m_report = nullptr;
    ReferenceKind m_kind = ReferenceKind::Field;
    QString m_result;
    QWidget* m_kindList = nullptr;
    QWidget* m_firstList = nullptr;
    QWidget* m_secondList = nullptr;
    QWidget* m_nameEdit = nullptr;
    QWidget* m_rankEdit = nullptr;
};

// Runs the picker; true on OK with the reference in *result.
bool PickDataReference(CDSReport* report, bool noSummary, QString* result);

} // namespace KXDesign
