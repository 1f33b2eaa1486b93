/*
 * Turns a chart's labels and sample values into semicolon-separated text, lets the user edit it,
 * and stores the result in the same chart. EditChartData runs the dialog: OnInitDialog fills the
 * edit through WriteChartDataText, and on OK OnCommand passes a modified text to
 * ReadChartDataText. Writer and reader agree purely by line and field position, so a change of
 * layout in one must be matched in the other. The chart data is already changed when the modal
 * loop ends; EditChartData then only repaints and marks the design.
 */
#include "dialogs/chart_data_edit_dlg.h"

#include "platform/win/message_box.h"
#include "toolkit/chart_base_impl.h"
#include "toolkit/number_format.h"
#include "toolkit/resource_strings.h"

#include <QPlainTextEdit>
#include <QStringList>

#include <clocale>
#include <cstdlib>
#include <locale.h>

namespace KXDesign {

using namespace KXPlatform;

namespace {

constexpr int kMaxPlaceholderLength = 63;
const QString kLineEnd = QStringLiteral("\r\n");

// The index is zero-based and comes last, so a text long enough to reach the length limit loses
// digits of the index first.
QString Placeholder(UINT textId, int index)
{
    QString text = u'~' + KXReuse::GetResString(textId) + QString::number(index);
    text.truncate(kMaxPlaceholderLength);
    return text;
}

// The lines of a text: CR, LF and CR LF each end one.
QStringList SplitLines(const QString& text)
{
    // The writer ends lines with CR LF, while QPlainTextEdit::toPlainText returns bare LF, so both
    // must split alike: "a\r\nb" and "a\nb" each give "a", "b". A text that ends with a line break
    // yields one more, empty line, and an empty text yields a single empty line.
    QStringList lines;
    QString line;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    lines.push_back(line);
    return lines;
}

// Field n of a line (a missing field is empty), without blanks at its ends.
QString Field(const QStringList& fields, int n)
{
    if (n >= fields.size())
        return QString();
    QString field = fields[n];
    qsizetype begin = 0, end = field.size();
    while (begin < end && (field[begin] == u' ' || field[begin] == u'\t'))
        ++begin;
    while (end > begin && (field[end - 1] == u' ' || field[end - 1] == u'\t'))
        --end;
    return field.mid(begin, end - begin);
}

// A line beyond the end gives no fields at all, which Field then turns into empty strings, so a
// text cut short needs no special case in the reader.
QStringList Fields(const QStringList& lines, int n)
{
    return n < lines.size() ? lines[n].split(u';') : QStringList();
}

// Created on first use and kept for the life of the process. Passing it to strtod_l leaves the
// process-wide locale untouched.
locale_t CLocale()
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

} // namespace

double ReadChartValue(const QString& field)
{
    if (field.isEmpty())
        return 0.0;
    // strtod_l reads the longest numeric prefix and ignores the rest: "12abc" gives 12 and "1,5"
    // gives 1, since the comma is no decimal point here. If nothing could be converted, end still
    // points at the start.
    const QByteArray bytes = field.toUtf8();
    char* end = nullptr;
    const double value = strtod_l(bytes.constData(), &end, CLocale());
    return end == bytes.constData() ? 0.0 : value;
}

QString WriteChartDataText(const KXReuse::CChartBaseImpl& chart)
{
    const int groups = chart.m_groupCount;
    const int series = chart.m_seriesCount;
    // Placeholders are all or nothing across both groups and series: a single non-empty label
    // anywhere makes the other empty labels appear as empty fields.
    bool anyLabel = false;
    for (int g = 0; g < groups && !anyLabel; ++g)
        anyLabel = !chart.GetGroupLabel(g).isEmpty();
    for (int s = 0; s < series && !anyLabel; ++s)
        anyLabel = !chart.GetSeriesLabel(s).isEmpty();
    const auto label = [anyLabel](const QString& text, UINT placeholder, int index) {
        return text.isEmpty() && !anyLabel ? Placeholder(placeholder, index) : text;
    };

    QStringList groupLabels, seriesLabels;
    for (int g = 0; g < groups; ++g)
        groupLabels << label(chart.GetGroupLabel(g), kGroupLabelPlaceholder, g);
    for (int s = 0; s < series; ++s)
        seriesLabels << label(chart.GetSeriesLabel(s), kSeriesLabelPlaceholder, s);
    QString text = groupLabels.join(u';') + kLineEnd + seriesLabels.join(u';') + kLineEnd;

    KXReuse::CNumberFormat format;
    format.Reset();
    // Rows are series and columns are groups; ReadChartDataText walks them in the same order.
    for (int s = 0; s < series; ++s) {
        QStringList values;
        for (int g = 0; g < groups; ++g)
            values << format.Format(chart.GetSampleValue(s, g), KXReuse::CLocaleSeparators());
        text += values.join(u';') + kLineEnd;
    }
    return text;
}

void ReadChartDataText(const QString& text, KXReuse::CChartBaseImpl* chart)
{
    if (chart == nullptr)
        return;
    // The chart's own counts drive the loops, so the text can never add or drop a group or series.
    const int groups = chart->m_groupCount;
    const int series = chart->m_seriesCount;
    const QStringList lines = SplitLines(text);
    const QStringList groupFields = Fields(lines, 0);
    for (int g = 0; g < groups; ++g)
        chart->SetGroupLabel(g, Field(groupFields, g));
    const QStringList seriesFields = Fields(lines, 1);
    for (int s = 0; s < series; ++s)
        chart->SetSeriesLabel(s, Field(seriesFields, s));
    for (int s = 0; s < series; ++s) {
        const QStringList values = Fields(lines, 2 + s);
        for (int g = 0; g < groups; ++g)
            chart->SetSampleValue(s, g, ReadChartValue(Field(values, g)));
    }
}

std::unique_ptr<CChartDataEditDlg> CChartDataEditDlg::Create(CDSObject* chart, KXReuse::CChartBaseImpl* data,
                                                             QWidget* parent, QString* error)
{
    DialogTemplate tmpl;
    QString reason;
    if (!LoadDialogTemplate(kChartDataTemplateId, &tmpl, &reason)) {
        if (error)
            *error = reason;
        return nullptr;
    }
    // The items are checked before the dialog is constructed, so a template lacking the edit or a
    // button is reported through error instead of opening an unusable dialog.
    for (int id : {kChartDataEditId, IDOK, IDCANCEL})
        if (tmpl.Item(id) == nullptr) {
            if (error)
                *error = QStringLiteral("dialog %1 has no item %2").arg(kChartDataTemplateId).arg(id);
            return nullptr;
        }
    return std::unique_ptr<CChartDataEditDlg>(new CChartDataEditDlg(tmpl, chart, data, parent));
}

CChartDataEditDlg::CChartDataEditDlg(const DialogTemplate& tmpl, CDSObject* chart, KXReuse::CChartBaseImpl* data,
                                     QWidget* parent)
    : CTemplateDialog(tmpl, parent), m_chart(chart), m_data(data)
{
}

CChartDataEditDlg::~CChartDataEditDlg() = default;

bool CChartDataEditDlg::OnInitDialog()
{
    setWindowTitle(KXReuse::GetResString(28006));
    SetDlgItemText(IDOK, KXReuse::GetResString(28004));
    SetDlgItemText(IDCANCEL, KXReuse::GetResString(28005));
    CenterWindow(this, parentWidget());
    if (auto* edit = Item<QPlainTextEdit>(kChartDataEditId)) {
        edit->setPlainText(m_data ? WriteChartDataText(*m_data) : QString());
        // From here on the modified flag stands for the user's own edits. OK on an untouched text
        // therefore stores nothing, and placeholder labels shown for empty ones do not end up in
        // the chart.
        edit->document()->setModified(false);
    }
    return true;
}

bool CChartDataEditDlg::OnCommand(int id, int code)
{
    if (id != IDOK || code != BN_CLICKED)
        return false;
    auto* edit = Item<QPlainTextEdit>(kChartDataEditId);
    m_modified = edit && edit->document()->isModified();
    if (m_modified && m_data) {
        // The change has to be recorded before the text is stored, while the chart still holds the
        // old values that undo needs.
        if (m_chart)
            m_chart->RecordPropertyChange(kRefreshLayout);
        ReadChartDataText(edit->toPlainText(), m_data);
    }
    EndDialog(IDOK);
    return true;
}

void EditChartData(CDSObject* chart, KXReuse::CChartBaseImpl* data)
{
    if (data == nullptr)
        return;
    QString error;
    std::unique_ptr<CChartDataEditDlg> dialog = CChartDataEditDlg::Create(chart, data, GetActiveWindow(), &error);
    if (!dialog) {
        qWarning("chart data editor: %s", qPrintable(error));
        return;
    }
    // Without a design object the data has still been stored by OnCommand; there is just nothing
    // to repaint or mark.
    if (dialog->DoModal() != IDOK || !dialog->IsModified() || chart == nullptr)
        return;
    chart->Invalidate();
    if (IDesignHost* designer = chart->GetDesigner()) {
        designer->SetDirty(true);
        designer->SetPreviewStale(true);
    }
}

} // namespace KXDesign
