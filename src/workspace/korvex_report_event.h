#pragma once
// The designer's sink of the preview report's events: when a viewer finds the
// report without records it asks for them, and the sink fills sample records
// so that the preview shows something laid out.
#include "kx/com/comptr.h"
#include "kx/com/dispatch.h"
#include "kx/engine/engine_interfaces.h"

namespace KXDesign {

class CKorvexReportEvent final : public ComObjectImpl<IDispatch> {
public:
    explicit CKorvexReportEvent(KXEngine::IEngineReport* report) : m_report(report) {}

    HRESULT Invoke(DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result) override;

    // Advised on the held report from now until Unadvise.
    HRESULT Advise();
    void Unadvise();
    KXEngine::IEngineReport* GetReport() const { return m_report.Get(); }

private:
    ComPtr<KXEngine::IEngineReport> m_report;
    DWORD m_cookie = 0;
};

// Fills the report's detail grid recordset with 100 sample records when it
// holds none: group fields in runs, the others varied per record. The same
// records on every run and machine.
void GenerateSampleRecords(KXEngine::IEngineReport* report);

} // namespace KXDesign
