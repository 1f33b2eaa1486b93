/*
 * Keeps a report's recordset, with its connection, query, scripts, sort fields and owned list of
 * fields, and moves it to and from the engine. Fields are loaded before the sort fields, which are
 * links found by name. Live recordsets enter themselves in one shared list, where
 * FindReportRecordset picks the one owned by the report's detail grid. FetchFieldsFromDatabase
 * tries the query before it touches a field, then runs it again with AddFetchedColumn as the
 * callback. On both runs CDSParameter supplies sample literals for the parameters in the SQL text.
 */
#include "model/detail_grid.h"
#include "model/recordset.h"
#include "model/engine_values.h"

#include "model/database_access.h"
#include "model/detail_grid.h"
#include "model/parameter.h"
#include "model/report.h"
#include "model/selection_set.h"
#include "platform/win/message_box.h"
#include "toolkit/message_box.h"
#include "toolkit/resource_strings.h"
#include "model/design_host.h"

#include "kx/com/variant.h"
#include "kx/engine/engine.h"

#include <QTreeWidgetItem>

#include <algorithm>

namespace KXDesign {

namespace {
constexpr UINT kRecordsetEnglish = 336;
constexpr UINT kRecordsetChinese = 23025;
constexpr const OLECHAR* kConnectionStringKey = u"ConnectionString";
constexpr const OLECHAR* kQuerySQLKey = u"QuerySQL";
constexpr const OLECHAR* kSkipQueryKey = u"SkipQuery";
constexpr const OLECHAR* kSortFieldsKey = u"SortFields";
constexpr const OLECHAR* kSortAscKey = u"SortAsc";
constexpr const OLECHAR* kSortCaseSensitiveKey = u"SortCaseSensitive";
constexpr const OLECHAR* kEditableKey = u"Editable";
constexpr const OLECHAR* kFieldsKey = u"Fields";
constexpr const OLECHAR* kScriptKeys[CDSRecordset::ScriptCount] = {
    u"FetchRecordScript", u"BeforePostRecordScript", u"ProcessRecordScript", u"PageProcessRecordScript"};

// Reads into a local first, so a failed read leaves the member as it was.
void ReadText(KXEngine::IEngineObject* engine, const OLECHAR* key, CComBSTR& member)
{
    CComBSTR text;
    if (SUCCEEDED(engine->GetText(key, &text.m_str)))
        CDSObject::AssignText(member, text.ToQString());
}

void ReadBool(KXEngine::IEngineObject* engine, const OLECHAR* key, bool& member)
{
    // VARIANT_TRUE is -1, not 1, so the result is compared with VARIANT_FALSE and any nonzero
    // value counts as true.
    VARIANT_BOOL value = member ? VARIANT_TRUE : VARIANT_FALSE;
    if (SUCCEEDED(engine->GetBool(key, &value)))
        member = value != VARIANT_FALSE;
}

// An empty CComBSTR can hold a null pointer; the engine is given an empty text instead.
const OLECHAR* TextOf(const CComBSTR& member) { return member.m_str ? member.m_str : u""; }
VARIANT_BOOL BoolOf(bool on) { return on ? VARIANT_TRUE : VARIANT_FALSE; }

// Every live recordset, so that paths find the grid's one without the grid's class.
std::vector<CDSRecordset*>& LiveRecordsets()
{
    static std::vector<CDSRecordset*> live;
    return live;
}

CDSObject* FindRecordsetOfPath(CDSReport& report, const ObjectPath&) { return FindReportRecordset(report); }

CDSObject* FindFieldOfPath(CDSReport& report, const ObjectPath& path)
{
    CDSRecordset* recordset = FindReportRecordset(report);
    return recordset ? recordset->FieldAt(path.index) : nullptr;
}

void CreateFieldAtPath(CDSReport& report, const ObjectPath& path)
{
    // AddField appends, then MoveField puts the field at the path's index, clamped to the list.
    // Both send a change notice.
    if (CDSRecordset* recordset = FindReportRecordset(report))
        recordset->MoveField(recordset->AddField(), path.index);
}

// Runs when static variables are initialised. The recordset has no create function, so of these
// two kinds only a field can be made from its path.
const bool kPathsRegistered = [] {
    RegisterPathKind(PathKind::Recordset, FindRecordsetOfPath, nullptr);
    RegisterPathKind(PathKind::Field, FindFieldOfPath, CreateFieldAtPath);
    return true;
}();
} // namespace

CDSRecordset* FindReportRecordset(CDSReport& report)
{
    CDSObject* grid = report.DetailGrid();
    if (grid == nullptr)
        return nullptr;
    // The search goes by owner, so a recordset under another object than this report's grid is
    // passed over.
    for (CDSRecordset* recordset : LiveRecordsets())
        if (recordset->GetOwner() == grid)
            return recordset;
    return nullptr;
}

CDSRecordset::CDSRecordset(CDSObject* owner, IDesignHost* designer)
    : CDSObject(owner, designer), CObjectAttachee(kReferrerRecordset, this),
      m_sortFields(RootReportOf(owner), this, true)
{
    (void)kPathsRegistered;
    LiveRecordsets().push_back(this);
}

CDSRecordset::~CDSRecordset()
{
    // The sort links point at fields, so they are cut before a field is destroyed.
    m_sortFields.DetachAll();
    // Fields go first, while the links to them can still be cleared.
    while (!m_fields.empty())
        m_fields.pop_back();
    auto& live = LiveRecordsets();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

KXEngine::IEngineObject* CDSRecordset::CreateEngineObject()
{
    IDesignHost* controller = GetController();
    KXEngine::IEngineReport* scratch = controller ? controller->GetScratchReport() : nullptr;
    // The scratch report gets a grid when it has none.
    ComPtr<KXEngine::IEngineObject> grid = EngineDetailGridOf(scratch);
    if (!grid)
        return nullptr;
    ComPtr<KXEngine::IEngineObject> recordset;
    if (FAILED(grid->GetChild(u"Recordset", recordset.GetAddressOf())) || !recordset)
        return nullptr;
    // The scratch report's grid keeps its recordset alive.
    return recordset.Get();
}

void CDSRecordset::AddChildrenToExplorer(QTreeWidgetItem* item)
{
    for (const auto& field : m_fields)
        field->AddToExplorer(item);
}

void CDSRecordset::AddChildrenToObjectList()
{
    for (const auto& field : m_fields)
        field->AddSelfToObjectList();
}

void CDSRecordset::GetObjectPath(ObjectPath& path) const { path = MakePath(PathKind::Recordset); }

QString CDSRecordset::GetTypeDisplayName() const { return GetTypeDisplayText(kRecordsetEnglish, kRecordsetChinese); }
QString CDSRecordset::GetTypeNameEnglish() const { return KXReuse::GetResString(kRecordsetEnglish); }
QString CDSRecordset::GetTypeNameLocal() const { return KXReuse::GetResString(kRecordsetChinese); }

void CDSRecordset::Select(bool)
{
    if (IDesignHost* controller = GetController()) {
        if (CSelectionSet* selection = controller->GetSelectionSet())
            selection->SelectRecordset(this);
    }
}

void CDSRecordset::LoadFromEngine(KXEngine::IEngineObject* engine, bool full)
{
    CDSObject::LoadFromEngine(engine, full);
    CComBSTR connection;
    // Goes through the setter, so that a changed connection also resets the cached date delimiter.
    if (SUCCEEDED(engine->GetText(kConnectionStringKey, &connection.m_str)))
        SetConnectionString(connection.ToQString());
    ReadText(engine, kQuerySQLKey, m_querySQL);
    ReadBool(engine, kSkipQueryKey, m_skipQuery);
    if (full) {
        // A reload replaces the list rather than appending a second copy of it.
        while (!m_fields.empty())
            m_fields.pop_back();
        ComPtr<KXEngine::IEngineCollection> fields;
        LONG count = 0;
        if (SUCCEEDED(engine->GetCollection(kFieldsKey, fields.GetAddressOf())) && fields)
            fields->get_Count(&count);
        // The engine's collection counts from 1. An item that cannot be fetched is skipped, so the
        // list may end up shorter than count.
        for (LONG i = 1; i <= count; ++i) {
            CComVariant index(i);
            ComPtr<KXEngine::IEngineObject> item;
            if (FAILED(fields->Item(&index, item.GetAddressOf())) || !item)
                continue;
            m_fields.push_back(std::make_unique<CDSField>(this, m_designer));
            m_fields.back()->LoadWithLinks(item.Get(), true);
        }
    }
    // MakeFieldName looks at the names given so far: two nameless fields beside Field4 become
    // Field5 and Field6. This comes before the sort fields, which are looked up by name.
    for (const auto& field : m_fields)
        if (field->GetName().isEmpty())
            field->SetNewObjectName(MakeFieldName());
    CComBSTR sortFields;
    if (SUCCEEDED(engine->GetText(kSortFieldsKey, &sortFields.m_str)))
        m_sortFields.LoadByNames(sortFields.ToQString());
    ReadBool(engine, kSortAscKey, m_sortAsc);
    ReadBool(engine, kSortCaseSensitiveKey, m_sortCaseSensitive);
    ReadBool(engine, kEditableKey, m_editable);
    for (int i = 0; i < ScriptCount; ++i)
        ReadText(engine, kScriptKeys[i], m_scripts[size_t(i)]);
}

void CDSRecordset::SaveToEngine(KXEngine::IEngineObject* engine, bool full)
{
    CDSObject::SaveToEngine(engine, full);
    engine->PutText(kConnectionStringKey, TextOf(m_connectionString));
    engine->PutText(kQuerySQLKey, TextOf(m_querySQL));
    engine->PutBool(kSkipQueryKey, BoolOf(m_skipQuery));
    if (full) {
        ComPtr<KXEngine::IEngineCollection> fields;
        if (SUCCEEDED(engine->GetCollection(kFieldsKey, fields.GetAddressOf())) && fields) {
            for (const auto& field : m_fields) {
                ComPtr<KXEngine::IEngineObject> item;
                if (SUCCEEDED(fields->Add(item.GetAddressOf())) && item)
                    field->Save(item.Get(), false);
            }
        }
    }
    // The local copy keeps the characters alive while PutText reads them.
    const std::u16string sortFields = GetSortFieldsText().toStdU16String();
    engine->PutText(kSortFieldsKey, sortFields.c_str());
    engine->PutBool(kSortAscKey, BoolOf(m_sortAsc));
    engine->PutBool(kSortCaseSensitiveKey, BoolOf(m_sortCaseSensitive));
    engine->PutBool(kEditableKey, BoolOf(m_editable));
    for (int i = 0; i < ScriptCount; ++i)
        engine->PutText(kScriptKeys[i], TextOf(m_scripts[size_t(i)]));
}

void CDSRecordset::BeforeLoadLinks() { m_sortFields.DetachAll(); }
void CDSRecordset::AfterLoadLinks() { m_sortFields.ReattachAll(); }

void CDSRecordset::OnAttacherGone(CObjectAttacher* attacher) { m_sortFields.OnAttacherGone(attacher); }
void CDSRecordset::AttachTo(CObjectAttacher* attacher, int32_t attacherKind)
{
    m_sortFields.AttachTo(attacher, attacherKind);
}
void CDSRecordset::ReattachAll() { m_sortFields.ReattachAll(); }
void CDSRecordset::DetachAll() { m_sortFields.DetachAll(); }

void CDSRecordset::SetConnectionString(const QString& text)
{
    // A new text may mean another provider, so the delimiter has to be tested again before the
    // next date literal.
    if (AssignText(m_connectionString, text))
        m_dateLiteral = kDateLiteralUntested;
}

QString CDSRecordset::GetSortFieldsText() const { return m_sortFields.GetNames(); }
void CDSRecordset::SetSortFieldsText(const QString& text) { m_sortFields.SetByNames(text); }

// An index outside the list, such as the -1 of a failed search, gives null.
CDSField* CDSRecordset::FieldAt(int index) const
{
    return index >= 0 && size_t(index) < m_fields.size() ? m_fields[size_t(index)].get() : nullptr;
}

void CDSRecordset::NotifyFieldsChanged()
{
    if (IDesignHost* controller = GetController())
        controller->NotifyChange(kChangeChildObjects, this);
}

CDSField* CDSRecordset::AddField()
{
    auto field = std::make_unique<CDSField>(this, m_designer);
    // The name is made before the field joins the list, so the new field does not count itself.
    field->SetNewObjectName(MakeFieldName());
    m_fields.push_back(std::move(field));
    NotifyFieldsChanged();
    if (m_designer) {
        m_designer->SetDirty(true);
        m_designer->SetPreviewStale(true);
    }
    return m_fields.back().get();
}

void CDSRecordset::DeleteField(CDSField* field)
{
    const int index = IndexOfField(field);
    if (index < 0)
        return;
    // The field leaves the list before it is destroyed. Code that its destructor notifies then
    // meets neither the dying field nor an empty slot in m_fields.
    std::unique_ptr<CDSField> gone = std::move(m_fields[size_t(index)]);
    m_fields.erase(m_fields.begin() + index);
    gone.reset();
    NotifyFieldsChanged();
}

void CDSRecordset::MoveField(CDSField* field, int index)
{
    const int from = IndexOfField(field);
    if (from < 0)
        return;
    std::unique_ptr<CDSField> moving = std::move(m_fields[size_t(from)]);
    m_fields.erase(m_fields.begin() + from);
    // The index counts in the list without the moved field: moving A to 2 in A, B, C, D leaves B,
    // C, D and gives B, C, A, D. An index of 9 would be clamped to 3, the end.
    const int to = std::clamp(index, 0, int(m_fields.size()));
    m_fields.insert(m_fields.begin() + to, std::move(moving));
    NotifyFieldsChanged();
}

int CDSRecordset::IndexOfField(const CDSObject* field) const
{
    for (size_t i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].get() == field)
            return int(i);
    return -1;
}

// Letter case is ignored and the first match wins, so the order of the list matters if two names
// differ only in case.
int CDSRecordset::FindFieldByName(const QString& name) const
{
    for (size_t i = 0; i < m_fields.size(); ++i)
        if (m_fields[i]->GetName().compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

int CDSRecordset::FindFieldByColumnName(const QString& name) const
{
    // Compares column keys, not object names. Case is ignored here too, so the column ID is found
    // when id is asked for.
    CComBSTR wanted(name);
    for (size_t i = 0; i < m_fields.size(); ++i) {
        CComBSTR key(m_fields[i]->ColumnKey());
        if (VarBstrCmp(key.m_str, wanted.m_str, 0, NORM_IGNORECASE) == VARCMP_EQ)
            return int(i);
    }
    return -1;
}

QString CDSRecordset::MakeFieldName() const
{
    // With Field2, Field7, field9 and Field3a the result is Field8: the prefix must match in case
    // and be followed by digits alone. Gaps are not filled, and an empty list gives Field1.
    const QString prefix = QStringLiteral("Field");
    long long largest = 0;
    for (const auto& field : m_fields) {
        const QString name = field->GetName();
        if (!name.startsWith(prefix, Qt::CaseSensitive) || name.size() == prefix.size())
            continue;
        const QStringView digits = QStringView(name).mid(prefix.size());
        // The digits are checked one by one because toLongLong would also accept a sign, as in
        // Field-5.
        if (!std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
            continue;
        // A number too large for long long does not convert and is ignored.
        bool ok = false;
        const long long value = digits.toLongLong(&ok);
        if (ok && value > largest)
            largest = value;
    }
    return prefix + QString::number(largest + 1);
}

QString CDSRecordset::EffectiveConnectionString() const
{
    QString text = ConnectionString();
    if (m_designer == nullptr)
        return text;
    // The recordset's own connection string wins; the parent's is asked for only when it is empty.
    if (text.isEmpty())
        text = m_designer->GetParentConnectionString();
    // A relative data source names a file beside the host's report file.
    CComBSTR file;
    if (KXEngine::IEngineReport* host = m_designer->GetEngineReport())
        host->get_FileName(&file.m_str);
    return KXEngine::ResolveConnectionString(text, file.ToQString());
}

void CDSRecordset::AddFetchedColumn(void* context, int32_t fieldType, const QString& columnName)
{
    auto* recordset = static_cast<CDSRecordset*>(context);
    // Columns ID and id give one field, and a field kept from before is not added a second time.
    if (columnName.isEmpty() || recordset->FindFieldByColumnName(columnName) >= 0)
        return;
    CDSField* field = recordset->AddField();
    field->SetNameBstr(columnName);
    field->SetDBFieldName(columnName);
    // AddField has already sent its notice with the field's initial type, so only a different type
    // needs another one.
    if (fieldType != field->Type()) {
        field->SetType(fieldType);
        field->NotifyAppearanceChanged();
    }
}

bool CDSRecordset::FetchFieldsFromDatabase()
{
    // Yes deletes the old fields, No keeps them and adds only the columns they lack, Cancel
    // changes nothing. An empty list skips the question and leaves clear false.
    bool clear = false;
    if (!m_fields.empty()) {
        const int answer = KXReuse::AskYesNoCancelRes(kMsgClearExistingFields);
        if (answer == KXPlatform::IDCANCEL)
            return false;
        clear = answer == KXPlatform::IDYES;
    }
    const QString connection = EffectiveConnectionString();
    const QString query = QuerySQL();
    CDSReport* report = RootReportOf(this);
    // A trial run without a column callback. When it fails the method returns here, with the old
    // fields still in place.
    if (!EnumQueryColumns(nullptr, nullptr, connection, query, true, CDSParameter::SubstituteParameterSample, report))
        return false;
    // Moves the selection to the recordset itself before fields that may be selected are deleted.
    Select(false);
    if (clear) {
        // DeleteField shrinks m_fields, which would upset a loop over the list, so the first field
        // is taken until none is left.
        while (!m_fields.empty())
            DeleteField(m_fields.front().get());
    }
    // The second run does the adding: AddFetchedColumn gets this recordset back through the
    // context argument, column by column.
    EnumQueryColumns(AddFetchedColumn, this, connection, query, false, CDSParameter::SubstituteParameterSample, report);
    NotifyFieldsChanged();
    return true;
}

} // namespace KXDesign
