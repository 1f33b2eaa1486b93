/*
 * Declares a group section that adds one flag, PrintAtBottom, to the shared section behaviour, and
 * overrides the naming, path, selection and engine calls in which a footer differs from a header.
 */
#pragma once
// CDSGroupFooter: the section printed after each group.
#include "model/group_section.h"

namespace KXDesign {

class CDSGroupFooter : public CDSGroupSection {
public:
    CDSGroupFooter(CDSGroup* group, CDSDetailGrid* grid, IDesignHost* designer);

    // CDSObject
    ClassTypeCode GetTypeId() const override { return TypeCode::GroupFooter; }
    KXEngine::IEngineObject* CreateEngineObject() override;
    void GetObjectPath(ObjectPath& path) const override;
    QString GetTypeDisplayName() const override;
    QString GetTypeNameEnglish() const override;
    QString GetTypeNameLocal() const override;
    void Select(bool addToSelection) override;
    void LoadFromEngine(KXEngine::IEngineObject* engine, bool full) override;
    void SaveToEngine(KXEngine::IEngineObject* engine, bool full) override;

    bool GetPrintAtBottom() const { return m_printAtBottom != 0; }
    // Just stores 0 or 1; unlike CDSGroupHeader::SetOccupyColumn, it neither notifies nor
    // repaints.
    void SetPrintAtBottom(bool on) { m_printAtBottom = on ? 1 : 0; }

private:
    int16_t m_printAtBottom = 0;
};

} // namespace KXDesign
