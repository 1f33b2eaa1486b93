/*
 * Carries whole engine objects through the design model as opaque text. Loading has the engine's
 * root report capture the object as text, and saving hands that text to the target's root report,
 * from which the target takes it. The base class and the name are written after the restore, so
 * edits made in the model win over the captured state. Which engine object a new one saves into,
 * its path and its deletion all follow from m_pathKind.
 */
#include "model/kept_object.h"

#include "model/report.h"
#include "toolkit/resource_strings.h"
#include "model/design_host.h"

#include "kx/com/task_memory.h"

namespace KXDesign {

namespace {

// Climbs the parents until one has none, then asks that topmost object for the report interface.
// The result is null when the top is no report, so callers must test it. An object without a
// parent is tested itself.
ComPtr<KXEngine::IEngineReport> RootReportOf(KXEngine::IEngineObject* engine)
{
    ComPtr<KXEngine::IEngineObject> at(engine);
    for (;;) {
        ComPtr<KXEngine::IEngineObject> parent;
        if (FAILED(at->get_Parent(parent.GetAddressOf())) || !parent)
            break;
        at = parent;
    }
    ComPtr<KXEngine::IEngineReport> report;
    at->QueryInterface(KXEngine::IEngineReport::kIID, report.ReleaseAndGetVoidAddress());
    return report;
}

// Adds an object of the given class to one of the owner's collections and returns it without a
// reference for the caller.
KXEngine::IEngineObject* AddToCollection(KXEngine::IEngineObject* owner, const OLECHAR* collection,
                                         const QString& className)
{
    ComPtr<KXEngine::IEngineCollection> items;
    if (FAILED(owner->GetCollection(collection, items.GetAddressOf())) || !items)
        return nullptr;
    ComPtr<KXEngine::IEngineObject> item;
    const std::u16string name = className.toStdU16String();
    if (FAILED(items->AddOfClass(name.c_str(), item.GetAddressOf())))
        return nullptr;
    // The collection keeps the object alive.
    return item.Get();
}

constexpr const OLECHAR* kNameKey = u"Name";

} // namespace

QByteArray CaptureEngineObject(KXEngine::IEngineObject* engine)
{
    ComPtr<KXEngine::IEngineReport> report = RootReportOf(engine);
    // The capture is opened on the report, the object adds itself to it, and only then is the text
    // fetched; the three calls depend on that order.
    if (!report || FAILED(report->BeginCapture()))
        return {};
    engine->AddToCapture();
    BYTE* buffer = nullptr;
    LONG size = 0;
    if (FAILED(report->GetCapturedText(&buffer, &size)) || buffer == nullptr)
        return {};
    // QByteArray makes its own copy here, so the engine's buffer can be freed on the next line.
    QByteArray text(reinterpret_cast<const char*>(buffer), size);
    CoTaskMemFree(buffer);
    return text;
}

bool RestoreEngineObject(KXEngine::IEngineObject* engine, const QByteArray& text)
{
    ComPtr<KXEngine::IEngineReport> report = RootReportOf(engine);
    if (!report || text.isEmpty())
        return false;
    // Works in two steps: the report first parses the text, then the engine object takes the
    // result over. The text must therefore go to the target's own root report and not to the one
    // it was captured from.
    if (FAILED(report->RestoreText(reinterpret_cast<const BYTE*>(text.constData()), LONG(text.size()))))
        return false;
    // The restore is left for the next RestoreText to replace: closing it
    // would empty a working report under the object being saved into it.
    return SUCCEEDED(engine->TakeRestoredText());
}

QString EngineClassName(KXEngine::IEngineObject* engine)
{
    CComBSTR name;
    engine->get_ClassName(&name);
    return name.ToQString();
}

CDSKeptObject::CDSKeptObject(CDSObject* owner, IDesignHost* designer, ClassTypeCode typeCode, int32_t pathKind,
                             QString engineClass, UINT englishId, UINT chineseId)
    : CDSObject(owner, designer), m_typeCode(typeCode), m_pathKind(pathKind), m_engineClass(std::move(engineClass)),
      m_englishId(englishId), m_chineseId(chineseId)
{
}

KXEngine::IEngineObject* CDSKeptObject::CreateEngineObject()
{
    IDesignHost* controller = GetController();
    KXEngine::IEngineReport* scratch = controller ? controller->GetScratchReport() : nullptr;
    if (scratch == nullptr)
        return nullptr;
    // Parameters and sections are added anew to the scratch report. The image list and the detail
    // grid exist once in a report, so the existing object is fetched, and a failed fetch gives
    // null.
    switch (m_pathKind) {
    case PathKind::Parameter:
        return AddToCollection(scratch, u"Parameters", m_engineClass);
    case PathKind::ImageList: {
        ComPtr<KXEngine::IEngineObject> list;
        scratch->GetChild(u"ImageList", list.GetAddressOf());
        return list.Get();
    }
    case PathKind::DetailGrid: {
        ComPtr<KXEngine::IEngineObject> grid;
        scratch->GetDetailGrid(grid.GetAddressOf());
        return grid.Get();
    }
    default:
        return AddToCollection(scratch, u"Sections", m_engineClass);
    }
}

void CDSKeptObject::GetObjectPath(ObjectPath& path) const
{
    path = MakePath(m_pathKind);
    const CDSReport* report = dynamic_cast<const CDSReport*>(GetOwner());
    if (report == nullptr)
        return;
    // Only these kinds can occur several times and need an index. The others are found by kind
    // alone, and an owner that is no report leaves the path as MakePath built it.
    if (m_pathKind == PathKind::ReportHeader)
        path.index = report->IndexOfReportHeader(this);
    else if (m_pathKind == PathKind::ReportFooter)
        path.index = report->IndexOfReportFooter(this);
    else if (m_pathKind == PathKind::Parameter)
        path.index = report->IndexOfParameter(this);
}

int CDSKeptObject::GetTreeImageIndex() const
{
    switch (m_pathKind) {
    case PathKind::PageHeader:
    case PathKind::PageFooter:
    case PathKind::ReportHeader:
    case PathKind::ReportFooter:
        return kImageSection;
    default:
        return kImageOther;
    }
}

QString CDSKeptObject::GetTypeDisplayName() const
{
    // An id of 0 stands for no name and gives an empty string without a resource lookup.
    return m_englishId ? GetTypeDisplayText(m_englishId, m_chineseId) : QString();
}

QString CDSKeptObject::GetTypeNameEnglish() const
{
    return m_englishId ? KXReuse::GetResString(m_englishId) : QString();
}

QString CDSKeptObject::GetTypeNameLocal() const
{
    return m_chineseId ? KXReuse::GetResString(m_chineseId) : QString();
}

void CDSKeptObject::LoadFromEngine(KXEngine::IEngineObject* engine, bool full)
{
    CDSObject::LoadFromEngine(engine, full);
    if (engine->HasProperty(kNameKey) == S_OK) {
        // GetText writes straight into m_str, so the old string must be released first or it would
        // leak.
        m_name.Empty();
        engine->GetText(kNameKey, &m_name.m_str);
    }
    // Replaces the class given to the constructor, so the check in SaveToEngine compares with the
    // class the text really came from.
    m_engineClass = EngineClassName(engine);
    m_text = CaptureEngineObject(engine);
}

void CDSKeptObject::SaveToEngine(KXEngine::IEngineObject* engine, bool full)
{
    // The text only fits an object of the class it was captured from. With another class, or with
    // no text as in a new object, only the base properties and the name are written.
    if (!m_text.isEmpty() && EngineClassName(engine) == m_engineClass)
        RestoreEngineObject(engine, m_text);
    CDSObject::SaveToEngine(engine, full);
    // Written last, so that a rename survives the restore: the text still dates from the load. A
    // null BSTR means an empty string and is passed as one.
    if (engine->HasProperty(kNameKey) == S_OK)
        engine->PutText(kNameKey, m_name.m_str ? m_name.m_str : u"");
}

void CDSKeptObject::Delete()
{
    CDSReport* report = dynamic_cast<CDSReport*>(GetOwner());
    if (report == nullptr)
        return;
    // The report owns the lists, so removal goes through it. Page header and footer need no
    // argument because there is one of each; kinds without a case are not deleted.
    switch (m_pathKind) {
    case PathKind::ReportHeader:
        report->DeleteReportHeader(this);
        break;
    case PathKind::ReportFooter:
        report->DeleteReportFooter(this);
        break;
    case PathKind::PageHeader:
        report->DeletePageHeader();
        break;
    case PathKind::PageFooter:
        report->DeletePageFooter();
        break;
    case PathKind::Parameter:
        report->DeleteParameter(this);
        break;
    default:
        break;
    }
}

} // namespace KXDesign
