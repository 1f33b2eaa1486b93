#pragma once
// CChartDataEditDlg: the design data of a chart (group labels, series labels
// and the sample value of every series and group) as text in one edit: the
// group labels on the first line, the series labels on the second, then one
// line of values per series, fields separated by ";". Numbers are written and
// read in the C locale, so that a decimal comma of the user's locale never
// changes a value on its way through the text.
#include "model/object.h"
#include "platform/win/template_dialog.h"

#include <QString>

#include <memory>

namespace KXReuse {
class CChartBaseImpl;
}

namespace KXDesign {

inline constexpr int kChartDataTemplateId = 388;
inline constexpr int kChartDataEditId = 214;
// Placeholder labels when every label is empty: "~" + the text + the index.
inline constexpr UINT kGroupLabelPlaceholder = 28221;
inline constexpr UINT kSeriesLabelPlaceholder = 28222;

// The text of the chart's data, lines ending with CR LF.
QString WriteChartDataText(const KXReuse::CChartBaseImpl& chart);
// Stores every label and value of the chart's counts from the text; missing
// fields and lines give empty labels and zero values, extra ones are ignored.
void ReadChartDataText(const QString& text, KXReuse::CChartBaseImpl* chart);
// The C library's conversion in the C locale; 0.0 for an empty or unreadable field.
double ReadChartValue(const QString& field);

class CChartDataEditDlg final : public KXPlatform::CTemplateDialog {
public:
    // chart is the design object recorded for undo (may be null); data its chart data.
    // Null when the template cannot be read (*error says why).
    static std::unique_ptr<CChartDataEditDlg> Create(CDSObject* chart, KXReuse::CChartBaseImpl* data,
                                                     QWidget* parent = nullptr, QString* error = nullptr);
    ~CChartDataEditDlg() override;

    // After OK: whether the text had been modified (and so was stored).
    bool IsModified() const { return m_modified; }

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, int code) override;

private:
    CChartDataEditDlg(const KXPlatform::DialogTemplate& tmpl, CDSObject* chart, KXReuse::CChartBaseImpl* data,
                      QWidget* parent);

    CDSObject* m_chart;
    KXReuse::CChartBaseImpl* m_data;
    bool m_modified = false;
};

// Runs the editor modally with the active window as parent; after OK with a
// modified text the chart is repainted and the design marked dirty.
void EditChartData(CDSObject* chart, KXReuse::CChartBaseImpl* data);

} // namespace KXDesign
