/*
 * Builds up from creating an engine report by ProgID, to loading the sample file into it, to
 * walking down its named objects and reading their text. Viewers are created through the same
 * class-factory call, with the interface chosen by the template argument. Failed checks are
 * recorded with EXPECT, so a helper still returns, and its caller may then hold a null pointer or
 * empty rows. QueryDatabase bypasses the engine and reads the SQLite file through Qt, which gives
 * tests an independent result to compare with.
 */
#pragma once
// The sample report and its database, and viewers made from their class
// identifier strings, for the viewer tests.
#include "kx/com/bstr.h"
#include "kx/com/class_factory.h"
#include "kx/com/comptr.h"
#include "kx/engine/engine.h"
#include "kx/engine/viewer.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <gtest/gtest.h>

namespace KXViewerTest {

using namespace KXEngine;

inline QString SampleDir() { return QStringLiteral(KX_SAMPLES_DIR); }
inline QString SampleReportPath() { return QDir(SampleDir()).filePath(QStringLiteral("sample.kxf")); }
inline QString SampleDatabasePath() { return QDir(SampleDir()).filePath(QStringLiteral("orders.db")); }

inline ComPtr<IEngineReport> NewReport()
{
    ComPtr<IEngineReport> report;
    CLSID clsid{};
    EXPECT_EQ(CLSIDFromProgID(kKorvexReportVersionIndependentProgId, &clsid), S_OK);
    EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IEngineReport::kIID, report.ReleaseAndGetVoidAddress()), S_OK);
    return report;
}

inline ComPtr<IEngineReport> SampleReport()
{
    ComPtr<IEngineReport> report = NewReport();
    VARIANT_BOOL ok = VARIANT_FALSE;
    EXPECT_EQ(report->LoadFromFile(CComBSTR(SampleReportPath()), &ok), S_OK);
    EXPECT_EQ(ok, VARIANT_TRUE) << qPrintable(SampleReportPath());
    return report;
}

template <class Viewer>
ComPtr<Viewer> CreateViewer(const char16_t* classId)
{
    CLSID clsid{};
    EXPECT_EQ(CLSIDFromString(classId, &clsid), S_OK);
    ComPtr<Viewer> viewer;
    EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_ALL, Viewer::kIID, viewer.ReleaseAndGetVoidAddress()), S_OK);
    return viewer;
}

// The owner must not be null. The call's result code is dropped, so a lookup that stores nothing
// shows only as a null pointer, which the caller has to check.
inline ComPtr<IEngineObject> Child(IEngineObject* owner, const char16_t* name)
{
    ComPtr<IEngineObject> child;
    owner->GetChild(name, child.GetAddressOf());
    return child;
}

inline ComPtr<IEngineObject> Recordset(IEngineReport* report)
{
    ComPtr<IEngineObject> grid;
    report->GetDetailGrid(grid.GetAddressOf());
    // A report without a detail grid yields a null pointer here instead of a call through a null
    // grid.
    return grid ? Child(grid.Get(), u"Recordset") : ComPtr<IEngineObject>();
}

inline QString Text(IEngineObject* object, const char16_t* name)
{
    CComBSTR text;
    object->GetText(name, &text);
    return text.ToQString();
}

// Rows of a query run straight on the sample database.
inline std::vector<std::vector<QVariant>> QueryDatabase(const QString& sql)
{
    std::vector<std::vector<QVariant>> rows;
    // A named connection leaves Qt's default connection alone.
    const QString name = QStringLiteral("viewer-test-oracle");
    {
        // The inner block destroys the query and the database handle before removeDatabase runs.
        // Qt warns that the connection is still in use if either outlives that call.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(SampleDatabasePath());
        EXPECT_TRUE(db.open());
        QSqlQuery query(db);
        EXPECT_TRUE(query.exec(sql)) << qPrintable(sql);
        while (query.next()) {
            std::vector<QVariant> row;
            for (int i = 0; i < query.record().count(); ++i)
                row.push_back(query.value(i));
            rows.push_back(std::move(row));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return rows;
}

} // namespace KXViewerTest
