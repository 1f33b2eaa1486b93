#pragma once
// CRichTextLoadDlg: an RTF text edited in a rich edit, loaded from a file or cleared.
#include "platform/win/template_dialog.h"

#include <QString>

class QTextEdit;

namespace KXDesign {

inline constexpr int kRichTextLoadDlgId = 228;

class CRichTextLoadDlg final : public KXPlatform::CTemplateDialog {
public:
    explicit CRichTextLoadDlg(QWidget* parent = nullptr);

    void SetRTF(const QString& rtf) { m_rtf = rtf; }
    const QString& GetRTF() const { return m_rtf; }
    bool IsModified() const { return m_modified != 0; }

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, int code) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void StreamIn();
    void Load();
    void Clear();
    void Ok();

    int32_t m_modified = 0;
    QString m_rtf;
    QTextEdit* m_edit = nullptr;
};

// Runs the dialog on *rtf; true when OK was pressed after a change, the new
// text then in *rtf.
bool EditRichText(QWidget* parent, QString* rtf);

} // namespace KXDesign
