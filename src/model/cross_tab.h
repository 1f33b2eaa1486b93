#pragma once
// CDSCrossTab: the detail grid's cross-table setting. The engine crosses the
// linked recordset fields horizontally and vertically when the report runs;
// the design model keeps the values and the name links to fields, columns
// and the two date parameters.
#include "model/object.h"
#include "model/object_link.h"

#include "kx/com/bstr.h"

#include <vector>

namespace KXDesign {

// HCrossPeriodType values.
inline constexpr int32_t kPeriodNone = 0;
inline constexpr int32_t kPeriodDay = 1;
inline constexpr int32_t kPeriodWeek = 2;
inline constexpr int32_t kPeriodThirdMonth = 3;
inline constexpr int32_t kPeriodHalfMonth = 4;
inline constexpr int32_t kPeriodMonth = 5;
inline constexpr int32_t kPeriodQuarter = 6;
inline constexpr int32_t kPeriodHalfYear = 7;
inline constexpr int32_t kPeriodYear = 8;

class CDSCrossTab : public CDSObject, public CObjectAttachee {
public:
    // The links, in their order; also the bits of the links a gone object held.
    enum Link { HCrossFieldsLink, VCrossFieldsLink, HPercentColumnsLink, VPercentColumnsLink,
                TotalHPercentColumnsLink, TotalVPercentColumnsLink, BeginDateLink, EndDateLink, LinkCount };

    // owner: the detail grid.
    CDSCrossTab(CDSObject* owner, IDesignHost* designer);
    ~CDSCrossTab() override;

    // CDSObject
    ClassTypeCode GetTypeId() const override { return TypeCode::CrossTab; }
    KXEngine::IEngineObject* CreateEngineObject() override;
    void GetObjectPath(ObjectPath& path) const override;
    int GetTreeImageIndex() const override { return kImageFolder; }
    QString GetTypeDisplayName() const override;
    QString GetTypeNameEnglish() const override;
    QString GetTypeNameLocal() const override;
    // It cannot be deleted on its own.
    CDSObject* GetDeleteTarget() override { return nullptr; }
    void Select(bool addToSelection) override;
    void LoadFromEngine(KXEngine::IEngineObject* engine, bool full) override;
    void SaveToEngine(KXEngine::IEngineObject* engine, bool full) override;
    void AfterLoadLinks() override { ReattachAll(); }
    void BeforeLoadLinks() override { DetachAll(); }

    // CObjectAttachee
    void OnAttacherGone(CObjectAttacher* attacher) override;
    void AttachTo(CObjectAttacher* attacher, int32_t attacherKind) override;
    void ReattachAll() override;
    void DetachAll() override;

    // Values.
    QString GetPercentFormat() const { return m_percentFormat.ToQString(); }
    void SetPercentFormat(const QString& format) { AssignText(m_percentFormat, format); }
    bool GetHTotalAtFirst() const { return m_hTotalAtFirst != 0; }
    void SetHTotalAtFirst(bool on) { m_hTotalAtFirst = on ? 1 : 0; }
    bool GetHResort() const { return m_hResort != 0; }
    void SetHResort(bool on) { m_hResort = on ? 1 : 0; }
    bool GetHSortAsc() const { return m_hSortAsc != 0; }
    void SetHSortAsc(bool on) { m_hSortAsc = on ? 1 : 0; }
    bool GetVSortAsc() const { return m_vSortAsc != 0; }
    void SetVSortAsc(bool on) { m_vSortAsc = on ? 1 : 0; }
    bool GetGroupAutoSum() const { return m_groupAutoSum != 0; }
    void SetGroupAutoSum(bool on) { m_groupAutoSum = on ? 1 : 0; }
    int16_t GetListCols() const { return m_listCols; }
    void SetListCols(int16_t count) { m_listCols = count; }
    int16_t GetTotalCols() const { return m_totalCols; }
    void SetTotalCols(int16_t count) { m_totalCols = count; }
    int16_t GetSubtotalCols() const { return m_subtotalCols; }
    void SetSubtotalCols(int16_t count) { m_subtotalCols = count; }
    int32_t GetHCrossPeriodType() const { return m_hCrossPeriodType; }
    void SetHCrossPeriodType(int32_t type) { m_hCrossPeriodType = type; }

    // Field and column lists as ";"-joined names; the setters throw 24014
    // (fields) or 24012 (columns) on an unknown name and keep the old list.
    QString GetHCrossFields() const { return m_hCrossFields.GetNames(); }
    void SetHCrossFields(const QString& names) { m_hCrossFields.SetByNames(names); }
    QString GetVCrossFields() const { return m_vCrossFields.GetNames(); }
    void SetVCrossFields(const QString& names) { m_vCrossFields.SetByNames(names); }
    QString GetHPercentColumns() const { return m_hPercentColumns.GetNames(); }
    void SetHPercentColumns(const QString& names) { m_hPercentColumns.SetByNames(names); }
    QString GetVPercentColumns() const { return m_vPercentColumns.GetNames(); }
    void SetVPercentColumns(const QString& names) { m_vPercentColumns.SetByNames(names); }
    QString GetTotalHPercentColumns() const { return m_totalHPercentColumns.GetNames(); }
    void SetTotalHPercentColumns(const QString& names) { m_totalHPercentColumns.SetByNames(names); }
    QString GetTotalVPercentColumns() const { return m_totalVPercentColumns.GetNames(); }
    void SetTotalVPercentColumns(const QString& names) { m_totalVPercentColumns.SetByNames(names); }
    const CFieldListLink& HCrossFields() const { return m_hCrossFields; }
    const CFieldListLink& VCrossFields() const { return m_vCrossFields; }
    const CColumnListLink& HPercentColumns() const { return m_hPercentColumns; }
    const CColumnListLink& VPercentColumns() const { return m_vPercentColumns; }
    const CColumnListLink& TotalHPercentColumns() const { return m_totalHPercentColumns; }
    const CColumnListLink& TotalVPercentColumns() const { return m_totalVPercentColumns; }

    // The date parameters: their names, empty when unlinked. The attach
    // operations take a report parameter by name (ignoring case); an empty
    // name unlinks, an unknown one throws 24013 and keeps the link.
    CDSObject* BeginDateParameter() const { return m_beginDate.Target(); }
    CDSObject* EndDateParameter() const { return m_endDate.Target(); }
    QString GetBeginDateParameter() const { return m_beginDate.TargetName(); }
    QString GetEndDateParameter() const { return m_endDate.TargetName(); }
    void AttachBeginDateParameter(const QString& name) { AttachDateParameter(m_beginDate, name); }
    void AttachEndDateParameter(const QString& name) { AttachDateParameter(m_endDate, name); }

private:
    // The links an object held when it went, so that undo puts it back into
    // those links rather than into every link of its kind.
    struct GoneLinks {
        QString name;
        int32_t kind;
        unsigned links;
    };

    void AttachDateParameter(CSingleLink& link, const QString& name);
    CNameListLink* ListAt(int link);
    bool AttachToList(int link, CObjectAttacher* attacher, int32_t kind);

    CDSReport* m_report;
    CComBSTR m_percentFormat;
    int16_t m_hTotalAtFirst = 0;
    int16_t m_hResort = 1;
    int16_t m_hSortAsc = 1;
    int16_t m_vSortAsc = 1;
    int16_t m_groupAutoSum = 1;
    int16_t m_listCols = 1;
    int16_t m_totalCols = 0;
    int16_t m_subtotalCols = 0;
    int32_t m_hCrossPeriodType = kPeriodNone;
    CSingleLink m_beginDate;
    CSingleLink m_endDate;
    CFieldListLink m_hCrossFields;
    CFieldListLink m_vCrossFields;
    CColumnListLink m_hPercentColumns;
    CColumnListLink m_vPercentColumns;
    CColumnListLink m_totalHPercentColumns;
    CColumnListLink m_totalVPercentColumns;
    std::vector<GoneLinks> m_gone;
};

} // namespace KXDesign
