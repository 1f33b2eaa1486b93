#pragma once
// CDSReportSection: the base of the report headers and footers and the page
// header and footer, sections with one section cell over their whole body.
#include "model/section.h"

#include <QByteArray>

namespace KXDesign {

inline constexpr int32_t kReportSectionInitialHeight = 50;

class CDSReportSection : public CDSSection {
public:
    CDSReportSection(CDSObject* owner, IDesignHost* designer);

    // CDSObject
    ClassTypeCode GetTypeId() const override { return TypeCode::ReportSection; }
    KXEngine::IEngineObject* CreateEngineObject() override;
    void AddChildrenToExplorer(QTreeWidgetItem* item) override;
    void AddChildrenToObjectList() override;
    QString GetDisplayName() const override;
    void LoadFromEngine(KXEngine::IEngineObject* engine, bool full) override;
    void SaveToEngine(KXEngine::IEngineObject* engine, bool full) override;

    // Virtual operations added by the report section, in slot order.
    virtual int32_t GetControlPathKind() const = 0;
    virtual int GetIndex() const { return -1; }
    virtual bool CanHoldControlType(int16_t type) const { return (void)type, true; }

    // The class of the engine section of this kind.
    virtual const char16_t* EngineClass() const = 0;

protected:
    bool LaysOutCellsOnSize() const override { return true; }
    CDSReport* GetOwnerReport() const;

private:
    // Without a band cell class in the build the cell's part of the engine
    // section is kept as engine text.
    QByteArray m_keptCellText;
};

} // namespace KXDesign
