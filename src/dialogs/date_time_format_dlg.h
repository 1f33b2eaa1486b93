#pragma once
// CDateTimeFormatDlg: the date-time format dialog, with a sample of the
// current time formatted by the date-time format engine.
#include "platform/win/template_dialog.h"
#include "toolkit/date_time_format.h"

#include <QString>

namespace KXDesign {

inline constexpr int kDateTimeFormatDlgId = 110;

class CDateTimeFormatDlg final : public KXPlatform::CTemplateDialog {
public:
    explicit CDateTimeFormatDlg(QWidget* parent = nullptr);

    void SetPattern(const QString& pattern) { m_format.SetPattern(pattern); }
    const QString& GetPattern() const { return m_format.Pattern(); }
    const KXReuse::CDateTimeFormat& WorkingFormat() const { return m_format; }

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, int code) override;

private:
    void FillPatternList();
    void UpdateSample();

    QWidget* m_typeList = nullptr;
    QWidget* m_patternList = nullptr;
    KXReuse::CDateTimeFormat m_format;
};

// The current local time as an automation date.
DATE CurrentOleDate();

// Runs the dialog on pattern; on OK changed is true and the pattern as typed
// or chosen is returned, on Cancel changed is false and the text is empty.
QString EditDateTimeFormat(const QString& pattern, bool* changed);

} // namespace KXDesign
