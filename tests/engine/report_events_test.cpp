/*
 * Checks when RequestRecords asks for records and when it finds that needless. A sink is connected
 * to the report's event interface, and one recordset is then taken through its states: no query, a
 * query, a skipped query, posted records and cleared records. S_OK means that records are wanted,
 * S_FALSE that they are not; the sink's list shows whether the event really arrived.
 */
#include "engine_test_util.h"

#include "kx/com/connection_point.h"

namespace KXEngineTest {
namespace {

// Keeps the id of each event in order of arrival and ignores the arguments.
class CountingSink final : public ComObjectImpl<IDispatch> {
public:
    HRESULT Invoke(DISPID id, WORD, DISPPARAMS*, VARIANT*) override
    {
        calls.push_back(id);
        return S_OK;
    }
    std::vector<DISPID> calls;
};

TEST(ReportEvents, RecordsWantedGoesToAdvisedSinksOnly)
{
    ComPtr<EngineObject> report = NewReport();
    ComPtr<IEngineReport> asReport;
    ASSERT_EQ(report->QueryInterface(IEngineReport::kIID, asReport.ReleaseAndGetVoidAddress()), S_OK);

    // Without a grid there is no recordset to fill.
    EXPECT_EQ(report->RequestRecords(), S_FALSE);
    ComPtr<IEngineCollection> grids;
    report->GetCollection(u"DetailGrid", grids.GetAddressOf());
    ComPtr<IEngineObject> grid, recordset;
    grids->Add(grid.GetAddressOf());
    // The recordset is a child of the grid, so it can be reached only once a grid has been added.
    grid->GetChild(u"Recordset", recordset.GetAddressOf());

    ComPtr<CountingSink> sink(new CountingSink());
    DWORD cookie = 0;
    ASSERT_EQ(AtlAdvise(static_cast<IEngineReport*>(report.Get()), static_cast<IDispatch*>(sink.Get()),
                        DIID__IKorvexReportEvents, &cookie), S_OK);
    IConnectionPoint* none = nullptr;
    EXPECT_EQ(report->FindConnectionPoint(IID_IDispatch, &none), CONNECT_E_NOCONNECTION);

    EXPECT_EQ(report->RequestRecords(), S_OK);
    EXPECT_EQ(sink->calls, std::vector<DISPID>{DISPID_KORVEX_RECORDS_WANTED});

    // A query, or records already there, make the event needless.
    recordset->PutText(u"QuerySQL", u"select * from orders");
    EXPECT_EQ(report->RequestRecords(), S_FALSE);
    // A skipped query gives no records: they are wanted again.
    recordset->PutBool(u"SkipQuery", VARIANT_TRUE);
    EXPECT_EQ(report->RequestRecords(), S_OK);
    EXPECT_EQ(sink->calls.size(), 2u);
    recordset->PutBool(u"SkipQuery", VARIANT_FALSE);
    // A query of blanks counts as none, so from here only the posted record can make the event
    // needless.
    recordset->PutText(u"QuerySQL", u"  ");
    recordset->AddNewRecord();
    const CComVariant value(LONG(5));
    recordset->PutRecordValue(u"Id", &value);
    recordset->PostRecord();
    LONG count = 0;
    recordset->get_RecordCount(&count);
    EXPECT_EQ(count, 1);
    CComVariant read;
    EXPECT_EQ(recordset->GetRecordValue(1, u"Id", &read), S_OK);
    EXPECT_EQ(read.lVal, 5);
    // A field the record lacks is S_FALSE, while a record number past the end is an error. Records
    // count from 1.
    EXPECT_EQ(recordset->GetRecordValue(1, u"Other", &read), S_FALSE);
    EXPECT_EQ(recordset->GetRecordValue(2, u"Id", &read), DISP_E_BADINDEX);
    EXPECT_EQ(report->RequestRecords(), S_FALSE);
    EXPECT_EQ(sink->calls.size(), 2u);

    // The records go first, so that they are wanted again. S_OK with an unchanged call count then
    // shows that only the connection is gone.
    recordset->ClearRecords();
    ASSERT_EQ(AtlUnadvise(static_cast<IEngineReport*>(report.Get()), DIID__IKorvexReportEvents, cookie), S_OK);
    EXPECT_EQ(report->RequestRecords(), S_OK);
    EXPECT_EQ(sink->calls.size(), 2u);
}

TEST(ReportEvents, OnlyReportsAreConnectionPointContainers)
{
    ComPtr<EngineObject> field = EngineObject::Create(QStringLiteral("Field"));
    ComPtr<IConnectionPointContainer> container;
    EXPECT_EQ(field->QueryInterface(IConnectionPointContainer::kIID, container.ReleaseAndGetVoidAddress()), E_NOINTERFACE);
    // The object has the method whatever its class, so a call on something other than a report is
    // refused at run time.
    EXPECT_EQ(field->RequestRecords(), E_UNEXPECTED);
}

} // namespace
} // namespace KXEngineTest
