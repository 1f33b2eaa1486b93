#pragma once
// CTextLoadDlg: the plain text dialog, one multi-line edit.
#include "platform/win/template_dialog.h"

#include <QString>

namespace KXDesign {

inline constexpr int kTextLoadDlgId = 384;

class CTextLoadDlg final : public KXPlatform::CTemplateDialog {
public:
    explicit CTextLoadDlg(QWidget* parent = nullptr);

    void SetText(const QString& text) { m_text = text; }
    const QString& GetText() const { return m_text; }
    bool IsModified() const { return m_modified; }

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, int code) override;

private:
    bool m_modified = false;
    QString m_text;
    QWidget* m_edit = nullptr;
};

// Runs the dialog on text; changed is true only when OK was pressed and the
// text was edited; the new text is returned then, else an empty text.
QString EditPlainText(const QString& text, bool* changed);

} // namespace KXDesign
