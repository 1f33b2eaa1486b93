#pragma once
// CDSRecordset: the data source of the detail grid: connection string, query,
// the fields of the query result and the sort settings. Sort fields are name
// links to its fields.
#include "model/field.h"
#include "model/object.h"
#include "model/object_link.h"

#include "kx/com/bstr.h"

#include <array>
#include <memory>
#include <vector>

namespace KXDesign {

// Date literal delimiter cache: not tested, "#", anything else.
inline constexpr uint8_t kDateLiteralUntested = 0;
inline constexpr uint8_t kDateLiteralHash = 1;
inline constexpr uint8_t kDateLiteralQuote = 2;

// Messages of the data objects.
inline constexpr UINT kMsgClearExistingFields = 26050;
inline constexpr UINT kMsgNoSuchQueryParameter = 26064;

class CDSRecordset : public CDSObject, public CObjectAttachee {
public:
    // The four event scripts, in their order.
    enum Script { FetchRecordScript, BeforePostRecordScript, ProcessRecordScript, PageProcessRecordScript,
                  ScriptCount };

    // owner: the detail grid.
    CDSRecordset(CDSObject* owner, IDesignHost* designer);
    ~CDSRecordset() override;

    // CDSObject
    ClassTypeCode GetTypeId() const override { return TypeCode::Recordset; }
    KXEngine::IEngineObject* CreateEngineObject() override;
    void AddChildrenToExplorer(QTreeWidgetItem* item) override;
    void AddChildrenToObjectList() override;
    void GetObjectPath(ObjectPath& path) const override;
    int GetTreeImageIndex() const override { return kImageFolder; }
    QString GetTypeDisplayName() const override;
    QString GetTypeNameEnglish() const override;
    QString GetTypeNameLocal() const override;
    CDSObject* GetDeleteTarget() override { return nullptr; }
    int GetDragKind() const override { return kDragNone; }
    void Select(bool addToSelection) override;
    void LoadFromEngine(KXEngine::IEngineObject* engine, bool full) override;
    void SaveToEngine(KXEngine::IEngineObject* engine, bool full) override;
    void BeforeLoadLinks() override;
    void AfterLoadLinks() override;
    void Delete() override {}

    // CObjectAttachee: the sort field links.
    void OnAttacherGone(CObjectAttacher* attacher) override;
    void AttachTo(CObjectAttacher* attacher, int32_t attacherKind) override;
    void ReattachAll() override;
    void DetachAll() override;

    // Settings.
    QString ConnectionString() const { return m_connectionString.ToQString(); }
    // When it differs: stores it and forgets the date literal test.
    void SetConnectionString(const QString& text);
    QString QuerySQL() const { return m_querySQL.ToQString(); }
    void SetQuerySQL(const QString& text) { AssignText(m_querySQL, text); }
    bool SkipQuery() const { return m_skipQuery; }
    void SetSkipQuery(bool on) { m_skipQuery = on; }
    bool SortAsc() const { return m_sortAsc; }
    void SetSortAsc(bool on) { m_sortAsc = on; }
    bool SortCaseSensitive() const { return m_sortCaseSensitive; }
    void SetSortCaseSensitive(bool on) { m_sortCaseSensitive = on; }
    bool Editable() const { return m_editable; }
    void SetEditable(bool on) { m_editable = on; }
    QString GetScript(Script which) const { return m_scripts[which].ToQString(); }
    void SetScript(Script which, const QString& text) { AssignText(m_scripts[which], text); }
    uint8_t DateLiteralDelimiter() const { return m_dateLiteral; }
    void SetDateLiteralDelimiter(uint8_t value) { m_dateLiteral = value; }

    // Sort fields as names joined by ";"; the setter throws 24014 on an unknown name.
    QString GetSortFieldsText() const;
    void SetSortFieldsText(const QString& text);
    const std::vector<CDSObject*>& SortFields() const { return m_sortFields.Targets(); }

    // Fields.
    int FieldCount() const { return int(m_fields.size()); }
    CDSField* FieldAt(int index) const;
    const std::vector<std::unique_ptr<CDSField>>& Fields() const { return m_fields; }
    // A new field named Field<n>, appended; notifies and marks the design dirty.
    CDSField* AddField();
    // A listed field is taken out and destroyed; others are left alone.
    void DeleteField(CDSField* field);
    // A listed field moves to the index (counted without it).
    void MoveField(CDSField* field, int index);
    int IndexOfField(const CDSObject* field) const;
    // By Name, ignoring case; -1 when none.
    int FindFieldByName(const QString& name) const;
    // By column key (DBFieldName, else Name), ignoring case; -1 when none.
    int FindFieldByColumnName(const QString& name) const;
    bool IsFieldNameUnique(const QString& name) const { return FindFieldByName(name) < 0; }
    // "Field" followed by one more than the largest number used after it.
    QString MakeFieldName() const;

    // Fills the field list from the query's result columns; false when
    // cancelled or the query could not be run.
    bool FetchFieldsFromDatabase();

    // The connection string the query runs on: the own one, else the one
    // inherited from the parent reports.
    QString EffectiveConnectionString() const;

    // The column callback of the fetch: adds a field per new column.
    static void AddFetchedColumn(void* context, int32_t fieldType, const QString& columnName);

private:
    void NotifyFieldsChanged();

    CComBSTR m_connectionString;
    CComBSTR m_querySQL;
    bool m_skipQuery = false;
    bool m_sortAsc = true;
    bool m_sortCaseSensitive = false;
    bool m_editable = true;
    std::array<CComBSTR, ScriptCount> m_scripts;
    uint8_t m_dateLiteral = kDateLiteralUntested;
    std::vector<std::unique_ptr<CDSField>> m_fields;
    CFieldListLink m_sortFields;
};

// The recordset of the report's detail grid; null when the report has none.
CDSRecordset* FindReportRecordset(CDSReport& report);

} // namespace KXDesign
