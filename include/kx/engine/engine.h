#pragma once
// Entry points of the report engine library.
#include "kx/engine/engine_interfaces.h"

#include <QString>

namespace KXEngine {

// Registers the engine report class (CLSID_KorvexReport, ProgIDs
// "kxpro.KorvexReport.50" and "kxpro.KorvexReport") with the in-process class
// registry. Done when the library loads; calling it again is harmless.
HRESULT RegisterEngineClasses();
void UnregisterEngineClasses();

// A new empty engine report (one reference, the caller's).
HRESULT CreateEngineReport(IEngineReport** report);

// A connection string ("Provider=SQLite;Data Source=orders.db;") with a
// relative Data Source made absolute against the folder of reportFile. Other
// keys, an absolute or missing Data Source, and an empty reportFile leave the
// text as it was.
QString ResolveConnectionString(const QString& connectionString, const QString& reportFile);

} // namespace KXEngine
