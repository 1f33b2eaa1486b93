#pragma once
// The records a viewer shows: the recordset's fields with their types and
// formats, and one row of values per record.
#include <QString>
#include <QVariant>

#include <vector>

namespace KXEngine {

// Field types of the recordset: 1 string, 2 integer, 3 float, 4 currency,
// 5 boolean, 6 date-time, 7 binary.
struct RecordField {
    QString name;
    QString dbName;  // the column of the query result; the name when empty
    long type = 1;
    QString format;
    bool rtrim = false;
};

class CRecordTable {
public:
    std::vector<RecordField> fields;
    // rows[record][field]; an invalid QVariant is an empty value.
    std::vector<std::vector<QVariant>> rows;
    // Why the records could not be read (empty when they were).
    QString error;

    int RowCount() const { return static_cast<int>(rows.size()); }
    int FieldCount() const { return static_cast<int>(fields.size()); }
    // The field of the name, ignoring letter case; -1 when none.
    int FindField(const QString& name) const;
    QVariant Value(int row, int field) const;
};

} // namespace KXEngine
