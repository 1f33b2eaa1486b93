#pragma once
// EngineObject: the one class of every engine object. Its property values,
// named children and collections follow its class's schema; the report class
// adds the report operations, capture and restore, and its events.
#include "engine/schema/schema_row.h"
#include "kx/com/comptr.h"
#include "kx/com/connection_point.h"
#include "kx/engine/engine_interfaces.h"

#include <QString>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace KXEngine {

class EngineCollection;
struct ReportState;

// The records of a recordset object and the one being added.
struct RecordData {
    using Record = std::map<QString, CComVariant>;
    std::vector<Record> rows;
    std::optional<Record> pending;
};
} // namespace KXEngine
namespace KXPlatform {
class CConnectionPoint;
}
namespace KXEngine {

inline constexpr const char16_t* kReportClassName = u"Report";

class EngineObject final : public ComObjectImpl<IEngineReport, IConnectionPointContainer> {
public:
    struct ClassData {
        std::vector<CComVariant> defaults;
        // Property indexes by name hash, open addressing; -1 is a free slot.
        std::vector<int16_t> nameSlots;
        uint32_t mask = 0;
    };

    // A new default object of the class, with its children; null when unknown.
    static ComPtr<EngineObject> Create(const SchemaClass* schema);
    static ComPtr<EngineObject> Create(const QString& className);
    static EngineObject* FromInterface(IUnknown* object);

    HRESULT QueryInterface(REFIID riid, void** out) override;

    // IEngineObject
    HRESULT get_ClassName(BSTR* name) override;
    HRESULT get_Parent(IEngineObject** parent) override;
    HRESULT GetProperty(LPCOLESTR name, VARIANT* value) override;
    HRESULT PutProperty(LPCOLESTR name, const VARIANT* value) override;
    HRESULT HasProperty(LPCOLESTR name) override;
    HRESULT GetLong(LPCOLESTR name, LONG* value) override;
    HRESULT PutLong(LPCOLESTR name, LONG value) override;
    HRESULT GetDouble(LPCOLESTR name, double* value) override;
    HRESULT PutDouble(LPCOLESTR name, double value) override;
    HRESULT GetBool(LPCOLESTR name, VARIANT_BOOL* value) override;
    HRESULT PutBool(LPCOLESTR name, VARIANT_BOOL value) override;
    HRESULT GetText(LPCOLESTR name, BSTR* value) override;
    HRESULT PutText(LPCOLESTR name, LPCOLESTR value) override;
    HRESULT GetColor(LPCOLESTR name, OLE_COLOR* value) override;
    HRESULT PutColor(LPCOLESTR name, OLE_COLOR value) override;
    HRESULT GetPicture(LPCOLESTR name, IPicture** value) override;
    HRESULT PutPicture(LPCOLESTR name, IPicture* value) override;
    HRESULT get_Font(IFont** font) override;
    HRESULT put_Font(IFont* font) override;
    HRESULT GetFont(LPCOLESTR childName, IFont** font) override;
    HRESULT PutFont(LPCOLESTR childName, IFont* font) override;
    HRESULT GetChild(LPCOLESTR name, IEngineObject** child) override;
    HRESULT PutChild(LPCOLESTR name, IEngineObject* source) override;
    HRESULT GetCollection(LPCOLESTR name, IEngineCollection** collection) override;
    HRESULT AddToCapture() override;
    HRESULT TakeRestoredText() override;
    HRESULT get_RecordCount(LONG* count) override;
    HRESULT AddNewRecord() override;
    HRESULT PutRecordValue(LPCOLESTR field, const VARIANT* value) override;
    HRESULT PostRecord() override;
    HRESULT GetRecordValue(LONG record, LPCOLESTR field, VARIANT* value) override;
    HRESULT ClearRecords() override;

    // IEngineReport (E_UNEXPECTED on other classes; QueryInterface refuses it there)
    HRESULT GetPanelColors(BYTE* red, BYTE* green, BYTE* blue, VARIANT_BOOL* gradient) override;
    HRESULT GetLanguageModule(HMODULE* module) override;
    HRESULT GetDetailGrid(IEngineObject** grid) override;
    HRESULT HasFloatControls(VARIANT_BOOL* has) override;
    HRESULT GetBuiltInImage(LONG index, HBITMAP__** bitmap) override;
    HRESULT Clear() override;
    HRESULT AssignFrom(IEngineReport* other) override;
    HRESULT LoadFromFile(BSTR path, VARIANT_BOOL* success) override;
    HRESULT SaveToFile(BSTR path, VARIANT_BOOL* success) override;
    HRESULT get_FileName(BSTR* path) override;
    HRESULT CreateWorkingReport(IEngineReport** working) override;
    HRESULT CloseWorkingReport() override;
    HRESULT BeginCapture() override;
    HRESULT GetCapturedText(BYTE** buffer, LONG* byteSize) override;
    HRESULT RestoreText(const BYTE* buffer, LONG byteSize) override;
    HRESULT EndRestore() override;
    HRESULT IsRestoreAtEnd(VARIANT_BOOL* atEnd) override;
    HRESULT RequestRecords() override;

    // IConnectionPointContainer
    HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** out) override;

    // Engine-side access.
    const SchemaClass& Schema() const { return *m_schema; }
    QString ClassName() const;
    bool IsReport() const { return m_report != nullptr; }
    EngineObject* ParentObject() const { return m_parent; }
    // The report at the top of the parent chain (this one for a root report), or null.
    EngineObject* RootReport();

    // A property value that is not identical to its default, by schema index.
    struct StoredValue {
        int index;
        CComVariant value;
    };

    int PropertyIndex(QStringView name) const;
    int PropertyIndex(const char16_t* name) const;
    const CComVariant& Value(int index) const;
    const CComVariant& DefaultValue(int index) const { return m_class->defaults[size_t(index)]; }
    // The values kept apart from the defaults, in schema order; every other
    // property holds its default.
    const std::vector<StoredValue>& StoredValues() const { return m_values; }
    // Converts value to the property's type; changes nothing on failure.
    HRESULT SetValue(int index, const VARIANT& value);
    // The same, but may take the value over (left empty then).
    HRESULT TakeValue(int index, CComVariant& value);
    // Room for count values apart from the defaults, so that a reader that
    // knows how many it sets adds no spare room.
    void ReserveValues(size_t count) { m_values.reserve(std::min(count, m_schema->properties.size())); }
    // Gives back the spare room of a reader that did not know.
    void CompactValues() { m_values.shrink_to_fit(); }
    int ChildIndex(QStringView name) const;
    // The child object, made on first use.
    EngineObject* Child(int index) const;
    // The child object if it was made; a child not made yet is a default one.
    EngineObject* MadeChild(int index) const { return m_children[size_t(index)].Get(); }
    // Puts a new child object (of the row's class) in place of the current one.
    void ReplaceChild(int index, ComPtr<EngineObject> child);
    int CollectionIndex(QStringView name) const;
    EngineCollection* Collection(int index) const { return m_collections[size_t(index)].Get(); }
    bool HasRecords() const { return m_records && !m_records->rows.empty(); }

    // All properties default, children default, collections empty.
    bool IsDefault() const;
    // Back to a new default object of the class (records dropped).
    void Reset();
    // The engine report an object property holds, or null.
    EngineObject* ReferencedReport(int index) const;
    // Whether target is held, anywhere below this object, as a referenced report.
    bool Reaches(const EngineObject* target) const;
    // A deep copy without parent.
    ComPtr<EngineObject> Clone() const;
    // Exchanges properties, children, collections and records with other (same class).
    void SwapContent(EngineObject& other);
    // The events' connection point of a report (null on other classes).
    KXPlatform::CConnectionPoint* Events() const;

protected:
    bool QueryExtraInterface(REFIID riid, void** out) override;

private:
    friend class EngineCollection;
    explicit EngineObject(const SchemaClass* schema);
    ~EngineObject() override;
    void SetParent(EngineObject* parent) { m_parent = parent; }
    void Reparent();
    HRESULT PutConverted(LPCOLESTR name, const VARIANT& value);
    HRESULT GetConverted(LPCOLESTR name, VARTYPE type, VARIANT* out);
    // Keeps value apart, or drops the kept one when value is identical to the default.
    void StoreValue(int index, CComVariant value);
    RecordData& Records();

    const SchemaClass* m_schema;
    EngineObject* m_parent = nullptr;
    // Shared by every object of the class.
    const ClassData* m_class;
    // Large reports hold most properties at their defaults: only the others
    // take room, in ascending index order.
    std::vector<StoredValue> m_values;
    // One slot per child row; a child is made on first use.
    mutable std::unique_ptr<ComPtr<EngineObject>[]> m_children;
    std::unique_ptr<ComPtr<EngineCollection>[]> m_collections;
    std::unique_ptr<RecordData> m_records;
    std::unique_ptr<ReportState> m_report;
};

class EngineCollection final : public ComObjectImpl<IEngineCollection> {
public:
    EngineCollection(EngineObject* owner, const CollectionRow& row) : m_owner(owner), m_row(&row) {}

    HRESULT get_Count(LONG* count) override;
    HRESULT Item(const VARIANT* index, IEngineObject** item) override;
    HRESULT get_ItemClassName(BSTR* name) override;
    HRESULT Add(IEngineObject** item) override;
    HRESULT AddOfClass(LPCOLESTR className, IEngineObject** item) override;
    HRESULT AddControl(LONG controlType, IEngineObject** item) override;
    HRESULT Insert(LONG index, LPCOLESTR className, IEngineObject** item) override;
    HRESULT Remove(LONG index) override;
    HRESULT Clear() override;
    HRESULT Move(LONG from, LONG to) override;

    const CollectionRow& Row() const { return *m_row; }
    QString Name() const;
    // Null item class: any class may be added.
    bool IsMixed() const { return m_row->itemClassName == nullptr; }
    // Whether an item of the class may be in this collection.
    bool Accepts(const SchemaClass& schema) const;
    size_t Size() const { return m_items.size(); }
    EngineObject* At(size_t i) const { return m_items[i].Get(); }
    void Append(ComPtr<EngineObject> item);
    void RemoveAll();
    void SwapItems(EngineCollection& other);
    void Detach() { m_owner = nullptr; }
    void SetOwner(EngineObject* owner);

private:
    HRESULT InsertNew(size_t place, const char16_t* className, IEngineObject** item);
    EngineObject* m_owner;
    const CollectionRow* m_row;
    std::vector<ComPtr<EngineObject>> m_items;
};

} // namespace KXEngine
