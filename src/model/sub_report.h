#pragma once
// CDSSubReport: a nested report placed as a control and designed in the same
// designer. It holds the sub-report's own engine report from load to save.
#include "model/control.h"
#include "model/sub_report_design.h"

#include "kx/com/comptr.h"

namespace KXDesign {

class CDSSubReport : public CDSControl, public ISubReportDesign {
public:
    static constexpr ClassTypeCode StaticTypeId = TypeCode::SubReport;

    explicit CDSSubReport(CDSBandCell* cell);
    ~CDSSubReport() override;

    // CDSObject
    ClassTypeCode GetTypeId() const override { return StaticTypeId; }
    QString GetTypeDisplayName() const override;
    QString GetTypeNameEnglish() const override;
    QString GetTypeNameLocal() const override;
    void LoadFromEngine(KXEngine::IEngineObject* engine, bool full) override;
    void SaveToEngine(KXEngine::IEngineObject* engine, bool full) override;

    // CDSControl
    void DrawContent(const RECT& content) override;
    // Asks the designer to open the sub-report once the current input is done.
    void EditAction() override;

    // ISubReportDesign
    KXEngine::IEngineReport* GetSubReportEngineReport() const override { return m_report.Get(); }
    // Makes the engine report when there is none, then enters its design.
    void OpenForDesign() override;

    // The text the design view shows in the box.
    static QString DesignText();

    // Properties. Setters store a value when it differs; the caller records undo first.
    bool CanGrow() const { return m_canGrow != 0; }
    void SetCanGrow(bool on);
    bool CanShrink() const { return m_canShrink != 0; }
    void SetCanShrink(bool on);
    QString GetReportFile() const { return m_reportFile.ToQString(); }
    void SetReportFile(const QString& file) { AssignText(m_reportFile, file); }

private:
    int16_t m_canGrow = 1;
    int16_t m_canShrink = 0;
    CComBSTR m_reportFile;
    ComPtr<KXEngine::IEngineReport> m_report;
};

} // namespace KXDesign
