/*
 * Turns a control on a placed band into the text it prints. DisplayText picks the source by
 * control type, and the band supplies the record for single values or the first and last record
 * for summaries. Summaries and memo references share Evaluate, which resolves names against the
 * record table and then the report parameters. Group row numbers and group order depend on the
 * page set, so SetPageSet has to be called before those texts are asked for.
 */
#include "viewer/text_resolver.h"

#include "viewer/expression.h"
#include "viewer/summary.h"
#include "viewer/value_text.h"

namespace KXEngine {

namespace {

// The English names of the system variables, as memo references write them.
const char16_t* const kSystemVarNames[] = {u"CurrentDateTime", u"PageCount", u"PageNumber", u"RecordNo",
                                           u"Group1RowNo", u"Group2RowNo", u"Group3RowNo", u"RowNo",
                                           u"GroupOrderNo"};

} // namespace

// The model and the records are kept by reference and must outlive the resolver. The time is read
// once here, so the date and time agree on all pages until SetNow replaces them.
CTextResolver::CTextResolver(const ReportModel& model, const CRecordTable& records)
    : m_model(model), m_records(records), m_now(QDateTime::currentDateTime())
{
}

bool CTextResolver::Evaluate(const QString& expression, int record, QVariant* value) const
{
    const auto lookup = [&](const QString& name, QVariant* out) {
        // Fields are tried first, so a field hides a parameter of the same name. A parameter is
        // handed over as its text.
        const int field = m_records.FindField(name);
        if (field >= 0) {
            *out = m_records.Value(record, field);
            return true;
        }
        for (const auto& [parameter, text] : m_model.parameters) {
            if (parameter.compare(name, Qt::CaseInsensitive) == 0) {
                *out = text;
                return true;
            }
        }
        return false;
    };
    return CExpression::Evaluate(expression, lookup, value);
}

QString CTextResolver::FieldText(int record, const QString& field) const
{
    const int index = m_records.FindField(field);
    if (index < 0)
        return {};
    const RecordField& f = m_records.fields[size_t(index)];
    return CValueText::Format(m_records.Value(record, index), f.type, f.format, f.rtrim);
}

QVariant CTextResolver::SummaryValue(const ControlModel& control, int first, int last) const
{
    std::vector<QVariant> values;
    // A negative or reversed range leaves the list empty, and Compute then decides the result: 0
    // for a sum, invalid for an average.
    if (first >= 0 && last >= first) {
        values.reserve(size_t(last - first + 1));
        // A plain field name is looked up once and read directly from each row; anything else is
        // evaluated as an expression row by row.
        const int field = m_records.FindField(control.dataField.trimmed());
        for (int r = first; r <= last && r < m_records.RowCount(); ++r) {
            if (field >= 0) {
                values.push_back(m_records.Value(r, field));
            } else {
                // A fresh variant for each row keeps one row's result from leaking into the next.
                // If evaluation leaves it unset, the row still goes in and counts as blank.
                QVariant v;
                Evaluate(control.dataField, r, &v);
                values.push_back(v);
            }
        }
    }
    return CSummary::Compute(control.summaryFun, control.rankNo, values);
}

QString CTextResolver::SystemVarText(const ControlModel& control, const PlacedBand& band, const PrintPosition& at) const
{
    const auto number = [&](double n) {
        // Without a format the number is cut to an integer, so counters print no decimals.
        return control.format.isEmpty() ? QString::number(qlonglong(n)) : CValueText::FormatNumber(n, control.format);
    };
    const auto groupRowNo = [&](int level) -> int {
        if (band.record < 0)
            return 0;
        // Without run tables, or for a level the report doesn't have, the number falls back to the
        // record's position in the whole table.
        if (!m_pages || level < 0 || size_t(level) >= m_pages->runStart.size())
            return band.record + 1;
        // runStart holds, per level and record, the record where the current run begins. With
        // record 7 in a run that starts at 5, this gives 7 - 5 + 1 = 3.
        return band.record - m_pages->runStart[size_t(level)][size_t(band.record)] + 1;
    };
    switch (control.systemVar) {
    case 1: return CValueText::FormatDateTime(m_now, control.format.isEmpty() ? QStringLiteral("yyyy-MM-dd HH:mm:ss") : control.format);
    case 2: return number(at.pageCount);
    case 3: return number(at.page);
    case 4: return band.record >= 0 ? number(band.record + 1) : QString();
    case 5: return band.record >= 0 ? number(groupRowNo(0)) : QString();
    case 6: return band.record >= 0 ? number(groupRowNo(1)) : QString();
    case 7: return band.record >= 0 ? number(groupRowNo(2)) : QString();
    case 8: return band.rowNo > 0 ? number(band.rowNo) : QString();
    case 9: {
        if (band.record < 0 || !m_pages || m_pages->runOrdinal.empty())
            return {};
        // The ordinal comes from the last level in the table, looked up by record.
        return number(m_pages->runOrdinal.back()[size_t(band.record)]);
    }
    default: return {};
    }
}

// Copies the text piece by piece, replacing each reference as it is met. Inserted values are not
// scanned again, so a field containing "[#" prints as it stands.
QString CTextResolver::MemoText(const QString& text, const PlacedBand& band, const PrintPosition& at) const
{
    QString out;
    qsizetype at0 = 0;
    while (true) {
        const qsizetype open = text.indexOf(u"[#", at0);
        const qsizetype close = open < 0 ? -1 : text.indexOf(u"#]", open + 2);
        // An opening mark without its closing mark is plain text, and the rest is copied
        // unchanged.
        if (open < 0 || close < 0) {
            out += text.mid(at0);
            return out;
        }
        out += text.mid(at0, open - at0);
        const QString reference = text.mid(open + 2, close - open - 2).trimmed();
        // The order decides what a name means: a field first, then a system variable, then an
        // expression.
        if (m_records.FindField(reference) >= 0) {
            out += FieldText(band.record, reference);
        } else if (reference.startsWith(u"SystemVar(", Qt::CaseInsensitive) && reference.endsWith(u')')) {
            // The prefix has 10 characters and the closing bracket 1. "SystemVar(PageNumber)" has
            // 21, so 10 characters are taken from position 10, giving "PageNumber".
            const QString name = reference.mid(10, reference.size() - 11).trimmed();
            for (int i = 0; i < int(std::size(kSystemVarNames)); ++i) {
                if (name.compare(QString::fromUtf16(kSystemVarNames[i]), Qt::CaseInsensitive) == 0) {
                    ControlModel var;
                    // The position in kSystemVarNames plus one must match the case numbers in
                    // SystemVarText, so both have to change together. PageNumber, at index 2,
                    // becomes case 3.
                    var.systemVar = i + 1;
                    out += SystemVarText(var, band, at);
                }
            }
        } else {
            QVariant value;
            // A reference that can't be evaluated adds nothing, and its marks vanish from the
            // output too.
            if (Evaluate(reference, band.record, &value))
                out += CValueText::Format(value, 0, QString());
        }
        at0 = close + 2;
    }
}

QString CTextResolver::DisplayText(const ControlModel& control, const PlacedBand& band, const PrintPosition& at) const
{
    switch (control.type) {
    case 1:
        // A parameter missing from the model falls through to the control's own text.
        if (!control.parameter.isEmpty()) {
            for (const auto& [name, value] : m_model.parameters) {
                if (name.compare(control.parameter, Qt::CaseInsensitive) == 0)
                    return value;
            }
        }
        return control.text;
    case 3: return SystemVarText(control, band, at);
    case 4: return FieldText(band.record, control.dataField);
    case 5: {
        const QVariant value = SummaryValue(control, band.first, band.last);
        if (!value.isValid())
            return {};
        if (!control.format.isEmpty())
            return CValueText::FormatNumber(value.toDouble(), control.format);
        // Without a format of its own a summary of a field follows the field's.
        const int field = m_records.FindField(control.dataField.trimmed());
        const long fun = control.summaryFun;
        // Sums, minima, maxima and ranked values print in the field's own type and format. Counts,
        // averages and deviations get the general format instead, so a count over a field with a
        // currency format isn't printed as money.
        const bool keepsFieldFormat = fun == 1 || fun == 4 || fun == 5 || fun == 16 || fun == 17;
        if (field >= 0 && keepsFieldFormat)
            return CValueText::Format(value, m_records.fields[size_t(field)].type, m_records.fields[size_t(field)].format);
        return CValueText::Format(value, 0, QString());
    }
    case 8: return MemoText(control.text, band, at);
    // With a field set, its value replaces the static text even when that value is empty.
    case 12: return control.dataField.isEmpty() ? control.text : FieldText(band.record, control.dataField);
    default: return {};
    }
}

} // namespace KXEngine
