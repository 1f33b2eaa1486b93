#pragma once
// Reads the records of a report's recordset: by running its query through
// the data access layer when it has one that is not skipped, else from the
// records the report holds. Errors end up in the table's error text.
#include "kx/engine/engine_interfaces.h"
#include "viewer/record_table.h"

#include <QString>

namespace KXEngine {

class CRecordLoader {
public:
    // The fields and records of the report's detail grid recordset.
    // A recordset without a connection string of its own uses inherited
    // (a sub-report's, its parent report's).
    static CRecordTable Load(IEngineReport* report, const QString& inherited = QString());

    // The query with every parameter reference (":" and a name, outside
    // quotes) replaced by the literal of the report's parameter of that name.
    // False with the reason in *error when a parameter is missing.
    static bool SubstituteParameters(IEngineReport* report, const QString& sql, QString* out, QString* error);

    // The value of a VARIANT as Qt holds it (empty and null become invalid).
    static QVariant ToQVariant(const VARIANT& value);
};

} // namespace KXEngine
