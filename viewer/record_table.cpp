/*
 * Finds fields by name and hands out values, answering a failed search with -1 and a position
 * outside the table, or past a short row, with an invalid QVariant.
 */
#include "viewer/record_table.h"

namespace KXEngine {

int CRecordTable::FindField(const QString& name) const
{
    for (size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

QVariant CRecordTable::Value(int row, int field) const
{
    if (row < 0 || row >= RowCount() || field < 0)
        return {};
    const std::vector<QVariant>& values = rows[size_t(row)];
    return size_t(field) < values.size() ? values[size_t(field)] : QVariant();
}

} // namespace KXEngine
