#pragma once
// CBooleanFormatDlg: the boolean format dialog, "true text:false text" with
// presets, the two texts in their own edits and their samples.
#include "platform/win/template_dialog.h"
#include "toolkit/boolean_format.h"

#include <QString>

namespace KXDesign {

inline constexpr int kBooleanFormatDlgId = 355;

class CBooleanFormatDlg final : public KXPlatform::CTemplateDialog {
public:
    explicit CBooleanFormatDlg(QWidget* parent = nullptr);

    void SetPattern(const QString& pattern) { m_format.Parse(pattern); }
    const QString& GetPattern() const { return m_format.Pattern(); }
    const KXReuse::CBooleanFormat& WorkingFormat() const { return m_format; }

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, int code) override;

private:
    void FillPresetList();
    void UpdateSamples();

    bool m_guard = false;
    QWidget* m_trueEdit = nullptr;
    QWidget* m_falseEdit = nullptr;
    QWidget* m_presetList = nullptr;
    KXReuse::CBooleanFormat m_format;
};

// Runs the dialog on pattern; on OK changed is true and the pattern text is
// returned, on Cancel changed is false and the text is empty.
QString EditBooleanFormat(const QString& pattern, bool* changed);

} // namespace KXDesign
