/*
 * Implements a tree of objects whose properties, children and collections are laid out by schema
 * classes. An object stores just the values that differ from its class's shared defaults, and
 * makes a child when it is first asked for. A named write goes from PropertyIndex to SetValue,
 * which converts to the schema's type, and on to StoreValue, which keeps the sorted list that
 * Value searches before falling back to the default. Parent links are maintained by hand, so code
 * that moves or drops a child or item has to update them. Captures and restores follow those links
 * up to the root report, whose ReportState holds their progress.
 */
#include "engine/engine_object.h"

#include <memory>
#include <unordered_map>

#include "engine/report_state.h"
#include "platform/com/ole_font.h"

#include <algorithm>
#include <cstring>

namespace KXEngine {

namespace {

// Answered only by our own objects: gives the EngineObject behind an interface.
constexpr IID kIID_EngineObjectImpl{0x6B1E2A0F, 0x4C3D, 0x4E10, {0x9A, 0x51, 0x2D, 0x7F, 0x11, 0xC0, 0x5E, 0x0F}};

// Converts the default text of the schema to the type of the property. Text that does not convert
// falls back to converting an empty variant: "abc" for a VT_I4 property gives 0. An object
// property starts as a null pointer.
CComVariant DefaultFor(const SchemaRow& row)
{
    CComVariant value;
    if (row.type == VT_UNKNOWN) {
        value.vt = VT_UNKNOWN;
        value.punkVal = nullptr;
        return value;
    }
    // A property of open type has nothing to convert to, so its default stays text, or VT_EMPTY
    // when the schema gives none.
    if (row.type == VT_VARIANT) {
        if (row.defaultText)
            value = CComVariant(row.defaultText);
        return value;
    }
    CComVariant text;
    if (row.defaultText)
        text = CComVariant(row.defaultText);
    if (FAILED(VariantChangeType(&value, &text, 0, row.type))) {
        CComVariant empty;
        VariantChangeType(&value, &empty, 0, row.type);
    }
    return value;
}

// Has to give the same result as the overload for terminated names: the slot table is filled with
// that one and searched with both. Case counts, so "size" and "Size" are different names.
uint32_t NameHash(QStringView name)
{
    uint32_t hash = 2166136261u;
    for (QChar c : name)
        hash = (hash ^ c.unicode()) * 16777619u;
    return hash;
}

uint32_t NameHash(const char16_t* name)
{
    uint32_t hash = 2166136261u;
    for (; *name; ++name)
        hash = (hash ^ *name) * 16777619u;
    return hash;
}

// Every object of a class starts from the same converted defaults, made once;
// property names are looked up on every access, through a table made once.
const EngineObject::ClassData* ClassDataOf(const SchemaClass* schema)
{
    // The classes of the catalogue are found by position, without hashing.
    static std::unordered_map<const SchemaClass*, std::unique_ptr<const EngineObject::ClassData>> cache;
    // Runs parallel to the catalogue and is sized once, on the first call. A schema outside the
    // catalogue ends with position equal to classes.size() and is served from the map alone.
    static std::vector<const EngineObject::ClassData*> byPosition(AllSchemaClasses().size());
    const auto classes = AllSchemaClasses();
    size_t position = 0;
    while (position < classes.size() && classes[position] != schema)
        ++position;
    if (position < classes.size() && byPosition[position])
        return byPosition[position];
    auto& slot = cache[schema];
    if (!slot) {
        auto data = std::make_unique<EngineObject::ClassData>();
        data->defaults.reserve(schema->properties.size());
        for (const SchemaRow& row : schema->properties)
            data->defaults.push_back(DefaultFor(row));
        // The size is a power of two, so the mask can stand in for a modulo, and at least twice
        // the property count, so a free slot is left to end each search. Five properties give 4,
        // 8, then 16 slots and a mask of 15.
        size_t size = 4;
        while (size < schema->properties.size() * 2)
            size *= 2;
        data->nameSlots.assign(size, int16_t(-1));
        data->mask = uint32_t(size - 1);
        for (size_t i = 0; i < schema->properties.size(); ++i) {
            uint32_t h = NameHash(schema->properties[i].name) & data->mask;
            // A taken slot sends the entry on to the next one, wrapping at the end of the table.
            // PropertyIndex has to step in the same way to find it again.
            while (data->nameSlots[h] >= 0)
                h = (h + 1) & data->mask;
            data->nameSlots[h] = int16_t(i);
        }
        slot = std::move(data);
    }
    if (position < classes.size())
        byPosition[position] = slot.get();
    return slot.get();
}

// Lists the types that may go into an open-typed property or a record field. Objects, arrays and
// by-reference variants match no case and are refused, since the flag bits of the latter two
// change vt.
bool IsScalarVariantType(VARTYPE vt)
{
    switch (vt) {
    case VT_EMPTY: case VT_NULL: case VT_I2: case VT_I4: case VT_R4: case VT_R8: case VT_CY:
    case VT_DATE: case VT_BSTR: case VT_ERROR: case VT_BOOL: case VT_I1: case VT_UI1: case VT_UI2:
    case VT_UI4: case VT_I8: case VT_UI8: case VT_INT: case VT_UINT:
        return true;
    default:
        return false;
    }
}

// Compares without measuring a first: names are looked up on every access.
bool SameName(const char16_t* a, QStringView b)
{
    if (!a)
        return false;
    // The test for 0 stops the loop at the end of a even when b holds a NUL at that place. The
    // check after the loop turns down a longer a: "Tops" against "Top" matches three characters,
    // then finds 's' instead of the terminator.
    const qsizetype n = b.size();
    for (qsizetype i = 0; i < n; ++i)
        if (a[i] != b[i].unicode() || a[i] == 0)
            return false;
    return a[n] == 0;
}

// Same type and the same bits: a value that reads back exactly as the default
// needs no room of its own. (Equal but not identical values, such as -0 and 0,
// are kept, so that they read back as they were put.)
bool IsIdentical(const VARIANT& a, const VARIANT& b)
{
    if (a.vt != b.vt)
        return false;
    switch (a.vt) {
    case VT_EMPTY: case VT_NULL: return true;
    case VT_BSTR: {
        // A null string is identical just to another null one, not to an allocated empty string.
        if (!a.bstrVal || !b.bstrVal)
            return a.bstrVal == b.bstrVal;
        const UINT n = SysStringByteLen(a.bstrVal);
        return n == SysStringByteLen(b.bstrVal) && std::memcmp(a.bstrVal, b.bstrVal, n) == 0;
    }
    case VT_UNKNOWN: return a.punkVal == b.punkVal;
    case VT_DISPATCH: return a.pdispVal == b.pdispVal;
    case VT_BOOL: return a.boolVal == b.boolVal;
    case VT_I1: case VT_UI1: return a.bVal == b.bVal;
    case VT_I2: case VT_UI2: return a.uiVal == b.uiVal;
    // VT_R4 is compared through the integer member of the union, which gives a test of bits. The
    // 8-byte types, such as VT_R8, VT_CY and VT_DATE, get the same treatment in the default case.
    case VT_I4: case VT_UI4: case VT_INT: case VT_UINT: case VT_ERROR: case VT_R4: return a.ulVal == b.ulVal;
    default: return a.ullVal == b.ullVal;
    }
}

// One never-changed object per class, to answer for children not made yet.
EngineObject* DefaultInstance(const SchemaClass* schema)
{
    // The map keeps a reference to each instance, so the raw pointer handed out needs no release.
    // Callers must not write through it, because the same object answers for every parent that
    // lacks this child.
    static std::unordered_map<const SchemaClass*, ComPtr<EngineObject>> instances;
    auto& slot = instances[schema];
    if (!slot)
        slot = EngineObject::Create(schema);
    return slot.Get();
}

} // namespace

// --- construction -------------------------------------------------------------

EngineObject::EngineObject(const SchemaClass* schema) : m_schema(schema), m_class(ClassDataOf(schema))
{
    // The child slots start empty and are filled by Child or ReplaceChild, so code that walks them
    // has to test each one.
    if (!schema->children.empty())
        m_children = std::make_unique<ComPtr<EngineObject>[]>(schema->children.size());
    if (!schema->collections.empty()) {
        // Collections, unlike children, are made at once. The other methods rely on this and use
        // m_collections entries without a null test.
        m_collections = std::make_unique<ComPtr<EngineCollection>[]>(schema->collections.size());
        for (size_t i = 0; i < schema->collections.size(); ++i)
            m_collections[i] = ComPtr<EngineCollection>(new EngineCollection(this, schema->collections[i]));
    }
    // Other classes keep m_report null, so code has to test it or reach the report through
    // RootReport.
    if (SameName(kReportClassName, QStringView(schema->className))) {
        m_report = std::make_unique<ReportState>();
        m_report->events = ComPtr<KXPlatform::CConnectionPoint>(
            new KXPlatform::CConnectionPoint(static_cast<IConnectionPointContainer*>(this), DIID__IKorvexReportEvents));
    }
}

EngineObject::~EngineObject()
{
    // A caller may still hold a reference to a child, an item or a collection when its owner goes
    // away. Clearing the links here keeps those survivors from pointing at a destroyed object.
    for (size_t i = 0; i < m_schema->children.size(); ++i)
        if (m_children[i])
            m_children[i]->SetParent(nullptr);
    for (size_t i = 0; i < m_schema->collections.size(); ++i) {
        m_collections[i]->RemoveAll();
        m_collections[i]->Detach();
    }
    if (m_report) {
        m_report->events->Disconnect();
        if (m_report->working)
            m_report->working->Reset();
    }
}

ComPtr<EngineObject> EngineObject::Create(const SchemaClass* schema)
{
    // A failed lookup in the overload by name arrives here as null and leaves as an empty pointer.
    if (!schema)
        return {};
    return ComPtr<EngineObject>(new EngineObject(schema));
}

ComPtr<EngineObject> EngineObject::Create(const QString& className)
{
    return Create(FindSchemaClass(reinterpret_cast<const char16_t*>(className.utf16())));
}

// Tells our own objects from foreign ones by a private interface id. The reference taken by the
// query is given back at once, so the result is borrowed and lasts as long as somebody else holds
// the object.
EngineObject* EngineObject::FromInterface(IUnknown* object)
{
    if (!object)
        return nullptr;
    void* impl = nullptr;
    if (FAILED(object->QueryInterface(kIID_EngineObjectImpl, &impl)) || !impl)
        return nullptr;
    EngineObject* result = static_cast<EngineObject*>(impl);
    result->Release();
    return result;
}

HRESULT EngineObject::QueryInterface(REFIID riid, void** out)
{
    // The C++ class carries the report interfaces for every object, so a query has to be turned
    // down here when the object is not a report. The out pointer is cleared, as COM expects of a
    // failed query.
    if (!IsReport() && (riid == IEngineReport::kIID || riid == IConnectionPointContainer::kIID)) {
        if (out)
            *out = nullptr;
        return out ? E_NOINTERFACE : E_POINTER;
    }
    return ComObjectImpl::QueryInterface(riid, out);
}

// The cast by way of IEngineReport picks the same base that the rest of the code uses for
// IEngineObject. For the private id, out receives a plain EngineObject pointer, which is exactly
// what FromInterface casts the void pointer back to.
bool EngineObject::QueryExtraInterface(REFIID riid, void** out)
{
    if (riid == IEngineObject::kIID) {
        *out = static_cast<IEngineObject*>(static_cast<IEngineReport*>(this));
        return true;
    }
    if (riid == kIID_EngineObjectImpl) {
        *out = this;
        return true;
    }
    return false;
}

QString EngineObject::ClassName() const { return QString::fromUtf16(m_schema->className); }

// Climbs to the top of the tree and gives null when that is not a report, as with an object that
// has been removed from its collection.
EngineObject* EngineObject::RootReport()
{
    EngineObject* top = this;
    while (top->m_parent)
        top = top->m_parent;
    return top->IsReport() ? top : nullptr;
}

int EngineObject::PropertyIndex(QStringView name) const
{
    // Equal names come in schema order along a probe sequence, so the first wins.
    for (uint32_t h = NameHash(name) & m_class->mask;; h = (h + 1) & m_class->mask) {
        // A free slot ends the probe sequence: had the name been in the table, it would have been
        // placed here at the latest.
        const int index = m_class->nameSlots[h];
        if (index < 0)
            return -1;
        if (SameName(m_schema->properties[size_t(index)].name, name))
            return index;
    }
}

int EngineObject::PropertyIndex(const char16_t* name) const
{
    // One pass over the name for its hash, none for its length.
    const uint32_t hash = NameHash(name);
    for (uint32_t h = hash & m_class->mask;; h = (h + 1) & m_class->mask) {
        const int index = m_class->nameSlots[h];
        if (index < 0)
            return -1;
        const char16_t* a = m_schema->properties[size_t(index)].name;
        const char16_t* b = name;
        // Stops at the first difference or at the end of the schema name. Only when both stand at
        // their terminators are the characters equal here: "Size" against "SizeX" stops at 0 and
        // 'X', and the search goes on.
        while (*a && *a == *b) {
            ++a;
            ++b;
        }
        if (*a == *b)
            return index;
    }
}

// A child whose class is not in the catalogue counts as absent. Child can therefore use the result
// of Create without a test when its index comes from here.
int EngineObject::ChildIndex(QStringView name) const
{
    for (size_t i = 0; i < m_schema->children.size(); ++i)
        if (SameName(m_schema->children[i].name, name) && FindSchemaClass(m_schema->children[i].className))
            return int(i);
    return -1;
}

// Fills an empty slot on first use, even though the method is const. Code that should not make
// children as a side effect looks at m_children or MadeChild instead.
EngineObject* EngineObject::Child(int index) const
{
    auto& slot = m_children[size_t(index)];
    if (!slot) {
        slot = Create(FindSchemaClass(m_schema->children[size_t(index)].className));
        slot->SetParent(const_cast<EngineObject*>(this));
    }
    return slot.Get();
}

// Finds the first stored entry not below the index and checks that it is the right one. With
// entries for 2 and 7, asking for 5 lands on 7 and yields the default. The reference may point
// into m_values, so it must not be used after a store to this object.
const CComVariant& EngineObject::Value(int index) const
{
    const auto it = std::lower_bound(m_values.begin(), m_values.end(), index,
                                     [](const StoredValue& v, int i) { return v.index < i; });
    return it != m_values.end() && it->index == index ? it->value : DefaultValue(index);
}

// Keeps three rules for m_values: sorted by index, one entry at most per index, and no entry
// identical to its default. Putting the default back thus removes the entry. The value must
// already have the property's type, as nothing is converted here.
void EngineObject::StoreValue(int index, CComVariant value)
{
    const auto it = std::lower_bound(m_values.begin(), m_values.end(), index,
                                     [](const StoredValue& v, int i) { return v.index < i; });
    const bool kept = it != m_values.end() && it->index == index;
    if (IsIdentical(value, DefaultValue(index))) {
        if (kept)
            m_values.erase(it);
    } else if (kept) {
        it->value = std::move(value);
    } else {
        m_values.insert(it, StoredValue{index, std::move(value)});
    }
}

// For writers; readers test m_records instead, so that looking at an object without records does
// not allocate any.
RecordData& EngineObject::Records()
{
    if (!m_records)
        m_records = std::make_unique<RecordData>();
    return *m_records;
}

int EngineObject::CollectionIndex(QStringView name) const
{
    for (size_t i = 0; i < m_schema->collections.size(); ++i)
        if (SameName(m_schema->collections[i].name, name))
            return int(i);
    return -1;
}

// Converts the value to the type in the schema and hands it to StoreValue as the last step, so a
// refused value leaves the object unchanged. The -1 of a failed PropertyIndex is allowed as index
// and comes back as E_INVALIDARG, which lets callers pass it on untested.
HRESULT EngineObject::SetValue(int index, const VARIANT& value)
{
    if (index < 0 || size_t(index) >= m_schema->properties.size())
        return E_INVALIDARG;
    const VARTYPE type = m_schema->properties[size_t(index)].type;
    CComVariant converted;
    if (type == VT_VARIANT) {
        if (!IsScalarVariantType(value.vt))
            return DISP_E_TYPEMISMATCH;
        converted = value;
    } else if (type == VT_UNKNOWN) {
        // Starts as a null object and stays so for VT_EMPTY, VT_NULL and null pointers, which is
        // how an object property is cleared.
        converted.vt = VT_UNKNOWN;
        converted.punkVal = nullptr;
        IUnknown* unknown = value.vt == VT_UNKNOWN ? value.punkVal
                          : value.vt == VT_DISPATCH ? static_cast<IUnknown*>(value.pdispVal)
                                                    : nullptr;
        if (value.vt != VT_EMPTY && value.vt != VT_NULL && value.vt != VT_UNKNOWN && value.vt != VT_DISPATCH)
            return DISP_E_TYPEMISMATCH;
        if (unknown) {
            // An object property holds a picture or an engine report (a
            // sub-report's own report, held by reference).
            if (EngineObject* report = FromInterface(unknown)) {
                if (!report->IsReport())
                    return DISP_E_TYPEMISMATCH;
                // The reference is an owning one, so a loop would keep its reports alive for good
                // and send Reaches and Clone into endless recursion. If report A already holds B,
                // putting A into B finds B as top, sees that A reaches it, and refuses.
                EngineObject* top = this;
                while (top->m_parent)
                    top = top->m_parent;
                if (report == top || report->Reaches(top))
                    return E_INVALIDARG;  // a report inside itself
                converted.punkVal = static_cast<IEngineReport*>(report);
                converted.punkVal->AddRef();
            } else {
                IPicture* picture = nullptr;
                if (FAILED(unknown->QueryInterface(IID_IPicture, reinterpret_cast<void**>(&picture))) || !picture)
                    return DISP_E_TYPEMISMATCH;
                converted.punkVal = picture;  // the reference taken by the query
            }
        }
    } else if (FAILED(VariantChangeType(&converted, &value, 0, type))) {
        return DISP_E_TYPEMISMATCH;
    }
    StoreValue(index, std::move(converted));
    return S_OK;
}

// Lets a caller that no longer needs its value give it away without a copy. Open-typed and object
// properties still go through SetValue, because they need the scalar check or the loop check.
// After the fast path the argument is moved from.
HRESULT EngineObject::TakeValue(int index, CComVariant& value)
{
    if (index >= 0 && size_t(index) < m_schema->properties.size()) {
        const VARTYPE type = m_schema->properties[size_t(index)].type;
        // Already of the property's type: what a conversion would copy is moved.
        if (type != VT_VARIANT && type != VT_UNKNOWN && value.vt == type) {
            StoreValue(index, std::move(value));
            return S_OK;
        }
    }
    return SetValue(index, value);
}

// The old child may live on elsewhere, so its link is cleared before the slot is overwritten. A
// null child leaves the slot empty, to be made anew by Child. The index is not checked.
void EngineObject::ReplaceChild(int index, ComPtr<EngineObject> child)
{
    auto& slot = m_children[size_t(index)];
    if (slot)
        slot->SetParent(nullptr);
    slot = std::move(child);
    if (slot)
        slot->SetParent(this);
}

bool EngineObject::IsDefault() const
{
    // A stored entry is not identical to its default but may still be equal to it, so it is
    // compared once more by value. A stored -0 with a default of 0 does not make the object count
    // as changed.
    for (const StoredValue& stored : m_values)
        if (!(stored.value == DefaultValue(stored.index)))
            return false;
    for (size_t i = 0; i < m_schema->children.size(); ++i)
        if (m_children[i] && !m_children[i]->IsDefault())
            return false;
    // An item counts as content even when all its own values are defaults.
    for (size_t i = 0; i < m_schema->collections.size(); ++i)
        if (m_collections[i]->Size() != 0)
            return false;
    return true;
}

void EngineObject::Reset()
{
    // Emptied in place: a scratch report is reset after every capture and
    // restore, and a fresh report (with its events) costs more than the content.
    std::vector<StoredValue> values;
    // The old values and records move to locals and are released at the end of the method. By then
    // the object is already empty, so whatever their release sets off does not meet half-cleared
    // content.
    values.swap(m_values);
    std::unique_ptr<RecordData> records = std::move(m_records);
    // The slot is emptied before the child is unlinked and its reference dropped; Child makes a
    // fresh one when it is next needed.
    for (size_t i = 0; i < m_schema->children.size(); ++i)
        if (ComPtr<EngineObject> child = std::move(m_children[i]))
            child->SetParent(nullptr);
    for (size_t i = 0; i < m_schema->collections.size(); ++i)
        m_collections[i]->RemoveAll();
    // Ends a capture or restore in progress. The list and its position are cleared together, since
    // restoreNext is an index into restored. The event connection point stays in place.
    if (m_report) {
        m_report->capture.reset();
        m_report->restoring = false;
        m_report->restored.clear();
        m_report->restoreNext = 0;
    }
}

// Gives null for a picture as well as for an empty property. The result is borrowed from the
// stored value and must not outlive it.
EngineObject* EngineObject::ReferencedReport(int index) const
{
    const CComVariant& value = Value(index);
    if (value.vt != VT_UNKNOWN || !value.punkVal)
        return nullptr;
    return FromInterface(value.punkVal);
}

// Searches depth first through referenced reports, made children and collection items. Looking at
// stored values alone is enough, as the default of an object property is null. The search ends
// because SetValue refuses references that would close a loop.
bool EngineObject::Reaches(const EngineObject* target) const
{
    for (const StoredValue& stored : m_values)
        if (const EngineObject* report = ReferencedReport(stored.index))
            if (report == target || report->Reaches(target))
                return true;
    for (size_t i = 0; i < m_schema->children.size(); ++i)
        if (m_children[i] && m_children[i]->Reaches(target))
            return true;
    for (size_t i = 0; i < m_schema->collections.size(); ++i)
        for (size_t k = 0; k < m_collections[i]->Size(); ++k)
            if (m_collections[i]->At(k)->Reaches(target))
                return true;
    return false;
}

ComPtr<EngineObject> EngineObject::Clone() const
{
    ComPtr<EngineObject> copy = Create(m_schema);
    copy->m_values = m_values;
    // Referenced reports are copied too: a copy shares nothing with its source.
    for (StoredValue& stored : copy->m_values)
        if (const EngineObject* report = ReferencedReport(stored.index)) {
            // The value copied above still points at the source's report. Putting a clone in its
            // place keeps later changes to one report out of the other.
            ComPtr<EngineObject> reportCopy = report->Clone();
            stored.value = CComVariant(static_cast<IUnknown*>(static_cast<IEngineReport*>(reportCopy.Get())));
        }
    // Children that were not made stay unmade in the copy, where they read as defaults just as in
    // the source. Collections already exist in the new object, so their items are appended.
    for (size_t i = 0; i < m_schema->children.size(); ++i)
        if (m_children[i])
            copy->ReplaceChild(int(i), m_children[i]->Clone());
    for (size_t i = 0; i < m_schema->collections.size(); ++i) {
        const EngineCollection& from = *m_collections[i];
        for (size_t k = 0; k < from.Size(); ++k)
            copy->m_collections[i]->Append(from.At(k)->Clone());
    }
    if (m_records)
        copy->m_records = std::make_unique<RecordData>(*m_records);
    return copy;
}

// Exchanges what two objects hold while the objects themselves, their parents, their collection
// objects and their report state stay where they are. Interfaces held from outside to this object
// and its collections therefore show the new content.
void EngineObject::SwapContent(EngineObject& other)
{
    std::swap(m_values, other.m_values);
    // The child arrays are sized by the schema, so they can be exchanged only between objects of
    // one class.
    if (m_schema == other.m_schema)
        std::swap(m_children, other.m_children);
    for (size_t i = 0; i < m_schema->collections.size() && i < other.m_schema->collections.size(); ++i)
        m_collections[i]->SwapItems(*other.m_collections[i]);
    std::swap(m_records, other.m_records);
    // After the swap the children and items still name their former owner, so both sides have to
    // be relinked.
    Reparent();
    other.Reparent();
}

void EngineObject::Reparent()
{
    for (size_t i = 0; i < m_schema->children.size(); ++i)
        if (m_children[i])
            m_children[i]->SetParent(this);
    for (size_t i = 0; i < m_schema->collections.size(); ++i)
        m_collections[i]->SetOwner(this);
}

KXPlatform::CConnectionPoint* EngineObject::Events() const { return m_report ? m_report->events.Get() : nullptr; }

// --- IEngineObject ------------------------------------------------------------

HRESULT EngineObject::get_ClassName(BSTR* name)
{
    if (!name)
        return E_POINTER;
    *name = SysAllocString(m_schema->className);
    return S_OK;
}

HRESULT EngineObject::get_Parent(IEngineObject** parent)
{
    // An object at the top answers S_OK with a null parent.
    if (!parent)
        return E_POINTER;
    *parent = m_parent ? static_cast<IEngineObject*>(static_cast<IEngineReport*>(m_parent)) : nullptr;
    if (*parent)
        (*parent)->AddRef();
    return S_OK;
}

HRESULT EngineObject::GetProperty(LPCOLESTR name, VARIANT* value)
{
    if (!name || !value)
        return E_POINTER;
    // The result is VT_EMPTY when the name is unknown. VariantInit does not free earlier content,
    // so a caller that reuses a variant has to clear it first.
    VariantInit(value);
    const int index = PropertyIndex(name);
    if (index < 0)
        return E_INVALIDARG;
    return VariantCopy(value, &Value(index));
}

HRESULT EngineObject::PutProperty(LPCOLESTR name, const VARIANT* value)
{
    if (!name || !value)
        return E_POINTER;
    return SetValue(PropertyIndex(name), *value);
}

HRESULT EngineObject::HasProperty(LPCOLESTR name)
{
    if (!name)
        return E_POINTER;
    return PropertyIndex(name) >= 0 ? S_OK : S_FALSE;
}

// The base of the typed getters. The result is initialised before the lookup, and a failed
// conversion is reported as DISP_E_TYPEMISMATCH, whatever code the conversion gave. A stored text
// "12" read as VT_I4 gives 12.
HRESULT EngineObject::GetConverted(LPCOLESTR name, VARTYPE type, VARIANT* out)
{
    if (!name || !out)
        return E_POINTER;
    VariantInit(out);
    const int index = PropertyIndex(name);
    if (index < 0)
        return E_INVALIDARG;
    const CComVariant& stored = Value(index);
    // Most reads ask for the property's own type: a plain copy.
    if (stored.vt == type)
        return FAILED(VariantCopy(out, &stored)) ? DISP_E_TYPEMISMATCH : S_OK;
    return FAILED(VariantChangeType(out, &stored, 0, type)) ? DISP_E_TYPEMISMATCH : S_OK;
}

HRESULT EngineObject::PutConverted(LPCOLESTR name, const VARIANT& value)
{
    if (!name)
        return E_POINTER;
    // The schema, not the type passed in, decides what is stored: PutLong with 5 on a text
    // property stores the text "5".
    return SetValue(PropertyIndex(name), value);
}

HRESULT EngineObject::GetLong(LPCOLESTR name, LONG* value)
{
    if (!value)
        return E_POINTER;
    CComVariant v;
    const HRESULT hr = GetConverted(name, VT_I4, &v);
    *value = SUCCEEDED(hr) ? v.lVal : 0;
    return hr;
}

HRESULT EngineObject::PutLong(LPCOLESTR name, LONG value) { return PutConverted(name, CComVariant(value)); }

HRESULT EngineObject::GetDouble(LPCOLESTR name, double* value)
{
    if (!value)
        return E_POINTER;
    CComVariant v;
    const HRESULT hr = GetConverted(name, VT_R8, &v);
    *value = SUCCEEDED(hr) ? v.dblVal : 0;
    return hr;
}

HRESULT EngineObject::PutDouble(LPCOLESTR name, double value) { return PutConverted(name, CComVariant(value)); }

HRESULT EngineObject::GetBool(LPCOLESTR name, VARIANT_BOOL* value)
{
    if (!value)
        return E_POINTER;
    CComVariant v;
    const HRESULT hr = GetConverted(name, VT_BOOL, &v);
    *value = SUCCEEDED(hr) && v.boolVal ? VARIANT_TRUE : VARIANT_FALSE;
    return hr;
}

// Comparing with 0 makes any nonzero input a plain true.
HRESULT EngineObject::PutBool(LPCOLESTR name, VARIANT_BOOL value) { return PutConverted(name, CComVariant(value != 0)); }

HRESULT EngineObject::GetText(LPCOLESTR name, BSTR* value)
{
    if (!value)
        return E_POINTER;
    *value = nullptr;
    CComVariant v;
    const HRESULT hr = GetConverted(name, VT_BSTR, &v);
    if (SUCCEEDED(hr)) {
        *value = v.bstrVal;
        // The string now belongs to the caller. Emptying the variant keeps its destructor from
        // freeing it.
        v.vt = VT_EMPTY;
        v.bstrVal = nullptr;
    }
    return hr;
}

HRESULT EngineObject::PutText(LPCOLESTR name, LPCOLESTR value)
{
    // A null text is stored as an empty string.
    return PutConverted(name, CComVariant(value ? value : u""));
}

HRESULT EngineObject::GetColor(LPCOLESTR name, OLE_COLOR* value)
{
    if (!name || !value)
        return E_POINTER;
    *value = 0;
    const int index = PropertyIndex(name);
    if (index < 0)
        return E_INVALIDARG;
    const CComVariant& stored = Value(index);
    // Colours keep their bit pattern, system colours (high bit set) included.
    CComVariant wide;
    // The detour through 64 bits takes signed and unsigned storage alike. A stored VT_I4 of
    // -2147483643 widens with its sign, and the mask then leaves 0x80000005.
    if (FAILED(VariantChangeType(&wide, &stored, 0, VT_I8)))
        return DISP_E_TYPEMISMATCH;
    *value = OLE_COLOR(uint64_t(wide.llVal) & 0xFFFFFFFFu);
    return S_OK;
}

HRESULT EngineObject::PutColor(LPCOLESTR name, OLE_COLOR value)
{
    if (!name)
        return E_POINTER;
    const int index = PropertyIndex(name);
    if (index < 0)
        return E_INVALIDARG;
    const VARTYPE type = m_schema->properties[size_t(index)].type;
    // A system colour such as 0x80000005 is 2147483653 unsigned, too large to convert to a signed
    // 32-bit property. Its bits are reinterpreted as -2147483643 instead, which GetColor turns
    // back.
    if (type == VT_I4 || type == VT_INT) {
        CComVariant bits(static_cast<LONG>(static_cast<int32_t>(value)));
        return SetValue(index, bits);
    }
    return SetValue(index, CComVariant(ULONG(value)));
}

HRESULT EngineObject::GetPicture(LPCOLESTR name, IPicture** value)
{
    if (!name || !value)
        return E_POINTER;
    *value = nullptr;
    const int index = PropertyIndex(name);
    if (index < 0 || m_schema->properties[size_t(index)].type != VT_UNKNOWN)
        return E_INVALIDARG;
    // The type check above makes it sound to read punkVal directly. An object property without
    // content gives S_FALSE and a null picture.
    IUnknown* unknown = Value(index).punkVal;
    if (!unknown)
        return S_FALSE;
    return unknown->QueryInterface(IID_IPicture, reinterpret_cast<void**>(value));
}

HRESULT EngineObject::PutPicture(LPCOLESTR name, IPicture* value)
{
    if (!name)
        return E_POINTER;
    const int index = PropertyIndex(name);
    if (index < 0 || m_schema->properties[size_t(index)].type != VT_UNKNOWN)
        return E_INVALIDARG;
    // A null picture passes through SetValue as a null object and so clears the property.
    return SetValue(index, CComVariant(static_cast<IUnknown*>(value)));
}

HRESULT EngineObject::get_Font(IFont** font)
{
    if (!font)
        return E_POINTER;
    *font = nullptr;
    const int nameIndex = PropertyIndex(u"Name");
    const int sizeIndex = PropertyIndex(u"Size");
    if (nameIndex < 0 || sizeIndex < 0)
        return E_NOTIMPL;
    const QString name = Value(nameIndex).ToString();
    // No name: no font of its own; the container's font applies.
    if (name.isEmpty())
        return S_FALSE;
    // Reports whether the property exists and converts to the wanted type, so a field of the
    // description is overwritten only by a usable value.
    auto read = [&](const char16_t* prop, VARTYPE type, CComVariant* out) {
        const int i = PropertyIndex(prop);
        return i >= 0 && SUCCEEDED(VariantChangeType(out, &Value(i), 0, type));
    };
    CComVariant size, bold, italic, underline, strike, weight, charset;
    FONTDESC desc;
    // The description merely points at this string, which has to live until the font has been
    // created.
    CComBSTR faceName(name);
    desc.lpstrName = faceName.m_str;
    if (read(u"Size", VT_CY, &size))
        desc.cySize = size.cyVal;
    if (read(u"Weight", VT_I2, &weight))
        desc.sWeight = weight.iVal;
    // Has to follow the reading of the weight. Bold raises a lighter weight to FW_BOLD and leaves
    // a heavier one alone: 400 becomes 700, while 900 stays 900.
    if (read(u"Bold", VT_BOOL, &bold) && bold.boolVal && desc.sWeight < FW_BOLD)
        desc.sWeight = FW_BOLD;
    if (read(u"Charset", VT_I2, &charset))
        desc.sCharset = charset.iVal;
    if (read(u"Italic", VT_BOOL, &italic))
        desc.fItalic = italic.boolVal != 0;
    if (read(u"Underline", VT_BOOL, &underline))
        desc.fUnderline = underline.boolVal != 0;
    if (read(u"Strikethrough", VT_BOOL, &strike))
        desc.fStrikethrough = strike.boolVal != 0;
    return OleCreateFontIndirect(&desc, IID_IFont, reinterpret_cast<void**>(font));
}

HRESULT EngineObject::put_Font(IFont* font)
{
    const int nameIndex = PropertyIndex(u"Name");
    const int sizeIndex = PropertyIndex(u"Size");
    if (nameIndex < 0 || sizeIndex < 0)
        return E_NOTIMPL;
    if (!font) {
        // No font: back to the wrapper's defaults (no font of its own).
        m_values.clear();
        return S_OK;
    }
    CComBSTR name;
    CY size{};
    BOOL bold = FALSE, italic = FALSE, underline = FALSE, strike = FALSE;
    SHORT weight = FW_NORMAL, charset = DEFAULT_CHARSET;
    font->get_Name(&name);
    font->get_Size(&size);
    font->get_Bold(&bold);
    font->get_Italic(&italic);
    font->get_Underline(&underline);
    font->get_Strikethrough(&strike);
    font->get_Weight(&weight);
    font->get_Charset(&charset);
    // Kept so that a value refused halfway restores the earlier font as a whole.
    const std::vector<StoredValue> before = m_values;
    const std::pair<const char16_t*, CComVariant> values[] = {
        {u"Name", CComVariant(name.ToQString())}, {u"Size", CComVariant(size)},
        {u"Bold", CComVariant(bool(bold))},       {u"Italic", CComVariant(bool(italic))},
        {u"Underline", CComVariant(bool(underline))}, {u"Strikethrough", CComVariant(bool(strike))},
        {u"Weight", CComVariant(weight)},         {u"Charset", CComVariant(charset)},
    };
    for (const auto& [prop, value] : values) {
        const int index = PropertyIndex(prop);
        // Name and Size were checked above; the other properties are optional, and one that the
        // class lacks is passed over.
        if (index < 0)
            continue;
        const HRESULT hr = SetValue(index, value);
        if (FAILED(hr)) {
            m_values = before;
            return hr;
        }
    }
    return S_OK;
}

HRESULT EngineObject::GetFont(LPCOLESTR childName, IFont** font)
{
    if (!childName || !font)
        return E_POINTER;
    *font = nullptr;
    const int index = ChildIndex(QStringView(childName));
    if (index < 0)
        return E_INVALIDARG;
    // Reading a font does not create the child: while it is unmade, the shared default object
    // answers for it. PutFont goes through Child, which does create it.
    EngineObject* child = MadeChild(index);
    if (!child)
        child = DefaultInstance(FindSchemaClass(m_schema->children[size_t(index)].className));
    return child->get_Font(font);
}

HRESULT EngineObject::PutFont(LPCOLESTR childName, IFont* font)
{
    if (!childName)
        return E_POINTER;
    const int index = ChildIndex(QStringView(childName));
    if (index < 0)
        return E_INVALIDARG;
    return Child(index)->put_Font(font);
}

// Makes the child if needed, even when the caller only means to read, since the interface handed
// out can also be written through.
HRESULT EngineObject::GetChild(LPCOLESTR name, IEngineObject** child)
{
    if (!name || !child)
        return E_POINTER;
    *child = nullptr;
    const int index = ChildIndex(QStringView(name));
    if (index < 0)
        return E_INVALIDARG;
    *child = static_cast<IEngineObject*>(static_cast<IEngineReport*>(Child(index)));
    (*child)->AddRef();
    return S_OK;
}

// Copies the content of the source into the existing child, so interfaces already held to that
// child stay valid and the source remains independent. The source has to be one of our objects and
// of the same class.
HRESULT EngineObject::PutChild(LPCOLESTR name, IEngineObject* source)
{
    if (!name || !source)
        return E_POINTER;
    const int index = ChildIndex(QStringView(name));
    if (index < 0)
        return E_INVALIDARG;
    EngineObject* from = FromInterface(source);
    EngineObject* child = Child(index);
    if (!from || from->m_schema != child->m_schema)
        return E_INVALIDARG;
    if (from == child)
        return S_OK;
    // The clone is complete before anything is swapped, so the source may even lie below the child
    // it replaces. The former content ends up in the copy and is released with it.
    ComPtr<EngineObject> copy = from->Clone();
    child->SwapContent(*copy);
    return S_OK;
}

HRESULT EngineObject::GetCollection(LPCOLESTR name, IEngineCollection** collection)
{
    if (!name || !collection)
        return E_POINTER;
    *collection = nullptr;
    const int index = CollectionIndex(QStringView(name));
    if (index < 0)
        return E_INVALIDARG;
    *collection = m_collections[size_t(index)].Get();
    (*collection)->AddRef();
    return S_OK;
}

HRESULT EngineObject::AddToCapture()
{
    // The object has to hang below a report with an open capture. Anything else gives
    // E_UNEXPECTED.
    EngineObject* root = RootReport();
    if (!root || !root->m_report->capture)
        return E_UNEXPECTED;
    root->m_report->capture->Add(*this);
    return S_OK;
}

// Hands the next restored node to this object. Nodes are consumed one per call, so objects have to
// ask in the order in which the nodes lie in the list; a node of another class gives E_INVALIDARG
// and is used up all the same.
HRESULT EngineObject::TakeRestoredText()
{
    EngineObject* root = RootReport();
    if (!root || !root->m_report->restoring)
        return E_UNEXPECTED;
    ReportState& state = *root->m_report;
    if (state.restoreNext >= state.restored.size())
        return E_FAIL;
    // Advance first, so that a bad object is passed over.
    const XmlNode node = std::move(state.restored[state.restoreNext]);
    state.restored[state.restoreNext] = XmlNode();
    ++state.restoreNext;
    if (node.name != QStringView(m_schema->className))
        return E_INVALIDARG;
    QString error;
    // The new content is built apart and swapped in when complete, so a node that cannot be read
    // leaves this object as it was.
    ComPtr<EngineObject> built = ObjectFromNode(node, &error);
    if (!built)
        return E_FAIL;
    SwapContent(*built);
    return S_OK;
}

// --- records ----------------------------------------------------------------

HRESULT EngineObject::get_RecordCount(LONG* count)
{
    if (!count)
        return E_POINTER;
    *count = m_records ? LONG(m_records->rows.size()) : 0;
    return S_OK;
}

HRESULT EngineObject::AddNewRecord()
{
    // Opens a record for PutRecordValue to fill and PostRecord to add to the rows. A record that
    // was opened but not posted is discarded.
    Records().pending.emplace();
    return S_OK;
}

HRESULT EngineObject::PutRecordValue(LPCOLESTR field, const VARIANT* value)
{
    if (!field || !value)
        return E_POINTER;
    if (!m_records || !m_records->pending)
        return E_UNEXPECTED;
    if (!IsScalarVariantType(value->vt))
        return DISP_E_TYPEMISMATCH;
    (*m_records->pending)[QString::fromUtf16(field)] = CComVariant(*value);
    return S_OK;
}

HRESULT EngineObject::PostRecord()
{
    if (!m_records || !m_records->pending)
        return E_UNEXPECTED;
    m_records->rows.push_back(std::move(*m_records->pending));
    // Closes the record; further values need another AddNewRecord first.
    m_records->pending.reset();
    return S_OK;
}

HRESULT EngineObject::GetRecordValue(LONG record, LPCOLESTR field, VARIANT* value)
{
    if (!field || !value)
        return E_POINTER;
    VariantInit(value);
    // Records count from 1, so three rows are reached by 1 to 3. A field that the record does not
    // hold gives S_FALSE and an empty value.
    if (record < 1 || !m_records || size_t(record) > m_records->rows.size())
        return DISP_E_BADINDEX;
    const RecordData::Record& r = m_records->rows[size_t(record - 1)];
    const auto it = r.find(QString::fromUtf16(field));
    return it == r.end() ? S_FALSE : VariantCopy(value, &it->second);
}

HRESULT EngineObject::ClearRecords()
{
    // Drops a record still being filled along with the rows.
    m_records.reset();
    return S_OK;
}

// --- EngineCollection -------------------------------------------------------

QString EngineCollection::Name() const { return QString::fromUtf16(m_row->name); }

// A mixed collection takes any class except the report; the others take exactly the class named in
// their schema row.
bool EngineCollection::Accepts(const SchemaClass& schema) const
{
    if (IsMixed())
        return !SameName(kReportClassName, QStringView(schema.className));
    return SameName(m_row->itemClassName, QStringView(schema.className));
}

void EngineCollection::Append(ComPtr<EngineObject> item)
{
    // The link is set first, because the move below empties the pointer. The class is not checked
    // here; InsertNew does that for items added through the interface.
    item->SetParent(m_owner);
    m_items.push_back(std::move(item));
}

void EngineCollection::RemoveAll()
{
    for (auto& item : m_items)
        item->SetParent(nullptr);
    m_items.clear();
}

// Leaves the items linked to their former owner, so SetOwner has to follow on both collections, as
// SwapContent does through Reparent.
void EngineCollection::SwapItems(EngineCollection& other) { std::swap(m_items, other.m_items); }

void EngineCollection::SetOwner(EngineObject* owner)
{
    m_owner = owner;
    for (auto& item : m_items)
        item->SetParent(owner);
}

HRESULT EngineCollection::get_Count(LONG* count)
{
    if (!count)
        return E_POINTER;
    *count = LONG(m_items.size());
    return S_OK;
}

HRESULT EngineCollection::Item(const VARIANT* index, IEngineObject** item)
{
    if (!index || !item)
        return E_POINTER;
    *item = nullptr;
    // Positions count from 1, and an index given as text such as "2" is converted.
    CComVariant i;
    if (FAILED(VariantChangeType(&i, index, 0, VT_I4)))
        return DISP_E_TYPEMISMATCH;
    if (i.lVal < 1 || size_t(i.lVal) > m_items.size())
        return DISP_E_BADINDEX;
    *item = static_cast<IEngineObject*>(static_cast<IEngineReport*>(m_items[size_t(i.lVal - 1)].Get()));
    (*item)->AddRef();
    return S_OK;
}

HRESULT EngineCollection::get_ItemClassName(BSTR* name)
{
    if (!name)
        return E_POINTER;
    *name = m_row->itemClassName ? SysAllocString(m_row->itemClassName) : nullptr;
    return S_OK;
}

// The common end of the adding methods. The place counts from 0 and may equal the size, which
// appends; callers check it beforehand. The item argument may be null when the new object is not
// wanted back.
HRESULT EngineCollection::InsertNew(size_t place, const char16_t* className, IEngineObject** item)
{
    if (item)
        *item = nullptr;
    const SchemaClass* schema = FindSchemaClass(className);
    if (!schema || !Accepts(*schema))
        return E_INVALIDARG;
    ComPtr<EngineObject> object = EngineObject::Create(schema);
    object->SetParent(m_owner);
    m_items.insert(m_items.begin() + std::ptrdiff_t(place), object);
    if (item) {
        *item = static_cast<IEngineObject*>(static_cast<IEngineReport*>(object.Get()));
        (*item)->AddRef();
    }
    return S_OK;
}

HRESULT EngineCollection::Add(IEngineObject** item)
{
    if (item)
        *item = nullptr;
    // A mixed collection has no single class to make, so the caller has to name one.
    if (IsMixed())
        return E_INVALIDARG;
    return InsertNew(m_items.size(), m_row->itemClassName, item);
}

HRESULT EngineCollection::AddOfClass(LPCOLESTR className, IEngineObject** item)
{
    if (!className)
        return Add(item);
    return InsertNew(m_items.size(), className, item);
}

HRESULT EngineCollection::AddControl(LONG controlType, IEngineObject** item)
{
    if (item)
        *item = nullptr;
    const char16_t* className = ControlClassForType(int(controlType));
    if (!className)
        return E_INVALIDARG;
    return AddOfClass(className, item);
}

HRESULT EngineCollection::Insert(LONG index, LPCOLESTR className, IEngineObject** item)
{
    if (item)
        *item = nullptr;
    // One past the end is allowed and appends: with three items, 1 to 4 are valid.
    if (index < 1 || size_t(index) > m_items.size() + 1)
        return DISP_E_BADINDEX;
    if (!className && IsMixed())
        return E_INVALIDARG;
    return InsertNew(size_t(index - 1), className ? className : m_row->itemClassName, item);
}

HRESULT EngineCollection::Remove(LONG index)
{
    if (index < 1 || size_t(index) > m_items.size())
        return DISP_E_BADINDEX;
    // The item is unlinked before it is erased, as a caller may still hold it.
    const auto it = m_items.begin() + (index - 1);
    (*it)->SetParent(nullptr);
    m_items.erase(it);
    return S_OK;
}

HRESULT EngineCollection::Clear()
{
    RemoveAll();
    return S_OK;
}

HRESULT EngineCollection::Move(LONG from, LONG to)
{
    const LONG n = LONG(m_items.size());
    if (from < 1 || from > n || to < 1 || to > n)
        return DISP_E_BADINDEX;
    // The items between the two places shift by one to close the gap. With A B C D, moving 1 to 3
    // gives B C A D, and moving 4 to 2 gives A D B C. Equal places change nothing.
    const auto first = m_items.begin();
    if (from < to)
        std::rotate(first + (from - 1), first + from, first + to);
    else if (from > to)
        std::rotate(first + (to - 1), first + (from - 1), first + from);
    return S_OK;
}

} // namespace KXEngine
