#pragma once
// The texts that text boxes print: static texts and parameters, field values
// in their formats, system variables, summaries over a band's records, and
// memo texts with their "[#...#]" references filled in.
#include "viewer/page_set.h"
#include "viewer/record_table.h"
#include "viewer/report_model.h"

#include <QDateTime>
#include <QString>

namespace KXEngine {

// Where a band prints: its page and the page count.
struct PrintPosition {
    int page = 1;
    int pageCount = 1;
    const PageModel* pageModel = nullptr;
};

class CTextResolver {
public:
    CTextResolver(const ReportModel& model, const CRecordTable& records);

    // The run tables of the groups (set once the pages are built; RowNo and
    // the group numbers read them).
    void SetPageSet(const CPageSet* pages) { m_pages = pages; }
    // The moment CurrentDateTime prints.
    void SetNow(const QDateTime& now) { m_now = now; }

    QString DisplayText(const ControlModel& control, const PlacedBand& band, const PrintPosition& at) const;
    // The value of a field, parameter or expression for a record; false when it names nothing.
    bool Evaluate(const QString& expression, int record, QVariant* value) const;
    // The field's value in the field's format.
    QString FieldText(int record, const QString& field) const;
    QVariant SummaryValue(const ControlModel& control, int first, int last) const;

private:
    QString SystemVarText(const ControlModel& control, const PlacedBand& band, const PrintPosition& at) const;
    QString MemoText(const QString& text, const PlacedBand& band, const PrintPosition& at) const;

    const ReportModel& m_model;
    const CRecordTable& m_records;
    const CPageSet* m_pages = nullptr;
    QDateTime m_now;
};

} // namespace KXEngine
