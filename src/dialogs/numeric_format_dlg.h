#pragma once
// CNumericFormatDlg: the numeric format dialog. The working format is
// compiled from the text, edited through the pattern lists and option boxes,
// and shown with live samples of the number format engine.
#include "platform/win/template_dialog.h"
#include "toolkit/number_format.h"

#include <QString>

namespace KXDesign {

inline constexpr int kNumericFormatDlgId = 109;

class CNumericFormatDlg final : public KXPlatform::CTemplateDialog {
public:
    explicit CNumericFormatDlg(QWidget* parent = nullptr);

    void SetFormatText(const QString& text) { m_format.Parse(text); }
    // The working format's pattern text, empty when it is the general format.
    QString GetResultText() const;
    const KXReuse::CNumberFormat& WorkingFormat() const { return m_format; }

    // The sample values of statics 234, 235 and 233.
    static constexpr double kSampleValues[3] = {1234.8765, -1234.8765, 0.0};

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, int code) override;

private:
    void FillPatternList();
    void UpdateSamples();
    void UpdateOptionControls(bool decimalsEdit = true);
    void ShowResultText();
    void OnOptionClicked(int id);

    bool m_guard = false;
    QWidget* m_typeList = nullptr;
    QWidget* m_patternList = nullptr;
    KXReuse::CNumberFormat m_format;
};

// Runs the dialog on text; on OK changed is true and the result text is
// returned, on Cancel changed is false and the text is empty.
QString EditNumericFormat(const QString& text, bool* changed);

} // namespace KXDesign
