/*
 * Moves a recordset field between the design model and the engine's keyed values, and answers for
 * it in paths, selection and naming. Loading reads the keys into members and saving writes them
 * back under the same keys. The column name is tied to the field's name: when it is empty, the
 * name takes its place in both directions. Whatever depends on the field's place among its
 * siblings, such as its index, name clashes and deletion, is handed to the owning recordset, and
 * those calls allow for there being none.
 */
#include "model/field.h"

#include "model/detail_grid.h"
#include "model/recordset.h"
#include "model/report.h"
#include "model/selection_set.h"
#include "toolkit/kx_exception.h"
#include "toolkit/resource_strings.h"
#include "model/design_host.h"

namespace KXDesign {

namespace {
constexpr UINT kFieldEnglish = 359;
constexpr UINT kFieldChinese = 23000;
constexpr const OLECHAR* kNameKey = u"Name";
constexpr const OLECHAR* kDBFieldNameKey = u"DBFieldName";
constexpr const OLECHAR* kFormatKey = u"Format";
constexpr const OLECHAR* kTypeKey = u"Type";
constexpr const OLECHAR* kLengthKey = u"Length";
constexpr const OLECHAR* kRTrimKey = u"RTrimBlankChars";
constexpr const OLECHAR* kScriptKey = u"GetDisplayTextScript";

// The text arrives in a local first, so a failed read leaves the member as it was. An empty text
// that is read successfully does replace it.
void ReadText(KXEngine::IEngineObject* engine, const OLECHAR* key, CComBSTR& member)
{
    CComBSTR text;
    if (SUCCEEDED(engine->GetText(key, &text.m_str)))
        CDSObject::AssignText(member, text.ToQString());
}
} // namespace

CDSField::CDSField(CDSObject* owner, IDesignHost* designer) : CDSObject(owner, designer), CObjectAttacher(this) {}

// Runs while the field is still whole: after this body its members go, then the CObjectAttacher
// base, then CDSObject.
CDSField::~CDSField() { NotifyGone(); }

CDSRecordset* CDSField::Recordset() const { return dynamic_cast<CDSRecordset*>(GetOwner()); }

void CDSField::CollectAttachmentRecords(std::vector<AttachmentRecord>& records)
{
    records.push_back(MakeAttachmentRecord(*this));
}

// Walks from the scratch report's detail grid to its recordset and on to the Fields collection,
// then adds a new entry there; a missing step gives null. The pointer returned carries no
// reference of its own, so the caller must not release it.
KXEngine::IEngineObject* CDSField::CreateEngineObject()
{
    IDesignHost* controller = GetController();
    KXEngine::IEngineReport* scratch = controller ? controller->GetScratchReport() : nullptr;
    // The scratch report gets a grid when it has none.
    ComPtr<KXEngine::IEngineObject> grid = EngineDetailGridOf(scratch);
    if (!grid)
        return nullptr;
    ComPtr<KXEngine::IEngineObject> recordset;
    ComPtr<KXEngine::IEngineCollection> fields;
    if (FAILED(grid->GetChild(u"Recordset", recordset.GetAddressOf())) || !recordset ||
        FAILED(recordset->GetCollection(u"Fields", fields.GetAddressOf())) || !fields)
        return nullptr;
    ComPtr<KXEngine::IEngineObject> field;
    if (FAILED(fields->Add(field.GetAddressOf())) || !field)
        return nullptr;
    field->PutText(kNameKey, u"");
    // The collection keeps the field alive.
    return field.Get();
}

// A field without a recordset gets a path with index -1.
void CDSField::GetObjectPath(ObjectPath& path) const
{
    const CDSRecordset* recordset = Recordset();
    path = MakePath(PathKind::Field, recordset ? recordset->IndexOfField(this) : -1);
}

QString CDSField::GetTypeDisplayName() const { return GetTypeDisplayText(kFieldEnglish, kFieldChinese); }
QString CDSField::GetTypeNameEnglish() const { return KXReuse::GetResString(kFieldEnglish); }
QString CDSField::GetTypeNameLocal() const { return KXReuse::GetResString(kFieldChinese); }

bool CDSField::IsNameUnique(const QString& name) const
{
    // Without a recordset there are no siblings to clash with, so the name passes.
    const CDSRecordset* recordset = Recordset();
    return recordset == nullptr || recordset->IsFieldNameUnique(name);
}

void CDSField::Select(bool addToSelection)
{
    if (IDesignHost* controller = GetController()) {
        if (CSelectionSet* selection = controller->GetSelectionSet())
            selection->SelectField(this, addToSelection);
    }
}

void CDSField::LoadFromEngine(KXEngine::IEngineObject* engine, bool full)
{
    CDSObject::LoadFromEngine(engine, full);
    ReadText(engine, kNameKey, m_name);
    CComBSTR dbName;
    // A missing key and an empty text count alike: both leave the column name to the fallback
    // below, which uses GetName() and so needs the name read first.
    const bool hasDbName = SUCCEEDED(engine->GetText(kDBFieldNameKey, &dbName.m_str)) && dbName.Length() > 0;
    LONG type = m_type;
    if (SUCCEEDED(engine->GetLong(kTypeKey, &type)))
        m_type = type;
    ReadText(engine, kFormatKey, m_format);
    LONG length = m_length;
    if (SUCCEEDED(engine->GetLong(kLengthKey, &length)))
        m_length = length;
    // The local starts from the present value, so a failed read changes nothing. The result is
    // compared with VARIANT_FALSE because VARIANT_TRUE is -1: a plain 1 must count as true as
    // well.
    VARIANT_BOOL trim = m_rtrimBlankChars ? VARIANT_TRUE : VARIANT_FALSE;
    if (SUCCEEDED(engine->GetBool(kRTrimKey, &trim)))
        m_rtrimBlankChars = trim != VARIANT_FALSE;
    ReadText(engine, kScriptKey, m_getDisplayTextScript);
    // A field saved without a column name names its column by its own name.
    AssignText(m_dbFieldName, hasDbName ? dbName.ToQString() : GetName());
}

void CDSField::SaveToEngine(KXEngine::IEngineObject* engine, bool full)
{
    CDSObject::SaveToEngine(engine, full);
    // An unset CComBSTR holds a null pointer; the engine is given an empty text in its place.
    auto text = [](const CComBSTR& member) { return member.m_str ? member.m_str : u""; };
    engine->PutText(kNameKey, text(m_name));
    engine->PutLong(kTypeKey, m_type);
    engine->PutText(kFormatKey, text(m_format));
    engine->PutLong(kLengthKey, m_length);
    engine->PutBool(kRTrimKey, m_rtrimBlankChars ? VARIANT_TRUE : VARIANT_FALSE);
    engine->PutText(kScriptKey, text(m_getDisplayTextScript));
    // An empty column name is written as the name it stands for: the load
    // cannot tell it from a missing one and would take the name anyway.
    engine->PutText(kDBFieldNameKey, CComBSTR(ColumnKey()).m_str);
}

// The recordset does the deleting; without one the call does nothing.
void CDSField::Delete()
{
    if (CDSRecordset* recordset = Recordset())
        recordset->DeleteField(this);
}

void CDSField::SetLength(int32_t length)
{
    if (length == m_length)
        return;
    // The unsigned cast lets one test cover both ends: -1 becomes 4294967295 and is refused, while
    // 0 and 9999999 pass. The throw comes before the store, so the old length stays.
    if (uint32_t(length) > kMaxFieldLength)
        throw KXReuse::CKXException(kMsgUnreasonableValue);
    m_length = length;
}

bool CDSField::IsNumeric() const
{
    return m_type == kFieldTypeInteger || m_type == kFieldTypeFloat || m_type == kFieldTypeCurrency;
}

// A field named Price with no DBFieldName gives Price. The fallback is only computed here; the
// member itself stays empty.
QString CDSField::ColumnKey() const
{
    const QString dbName = DBFieldName();
    return dbName.isEmpty() ? GetName() : dbName;
}

} // namespace KXDesign
