#pragma once
// CExpressionBuildDlg: the expression builder. It edits a computed
// expression, optionally followed by ":" and a display format, with operator
// and digit buttons, the data-field picker and the two format dialogs.
#include "platform/win/template_dialog.h"

#include <QString>

namespace KXDesign {

class CDSReport;

inline constexpr int kExpressionBuildDlgId = 386;

class CExpressionBuildDlg final : public KXPlatform::CTemplateDialog {
public:
    explicit CExpressionBuildDlg(QWidget* parent = nullptr);

    void SetText(const QString& text) { m_text = text; }
    const QString& GetText() const { return m_text; }
    void SetReport(CDSReport* report) { m_report = report; }
    // The format part is disabled and the picker offers no summary functions.
    void SetExpressionOnly(bool on) { m_expressionOnly = on; }
    bool IsModified() const { return m_modified; }

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, int code) override;

private:
    void InsertText(const QString& text);
    void OnOK();

    bool m_modified = false;
    bool m_expressionOnly = false;
    QString m_text;
    QWidget* m_expressionEdit = nullptr;
    QWidget* m_formatEdit = nullptr;
    CDSReport* m_report = nullptr;
};

// Runs the builder on *text; true on OK, *text then holding the dialog's text.
bool BuildExpression(CDSReport* report, bool expressionOnly, QString* text);

} // namespace KXDesign
