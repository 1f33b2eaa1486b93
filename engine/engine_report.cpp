// The report operations of EngineObject: panel colours, grid, files, working
// report, capture and restore, and the records-wanted event.
#include "engine/engine_object.h"
#include "engine/builtin_images.h"
#include "engine/report_state.h"

#include "kx/com/task_memory.h"

#include <QFile>
#include <QSaveFile>

#include <cstring>

namespace KXEngine {

namespace {

// The engine's panel scheme when the report does not carry one: no override
// colour (0) and gradients on.
constexpr BYTE kDefaultPanelRed = 0;
constexpr BYTE kDefaultPanelGreen = 0;
constexpr BYTE kDefaultPanelBlue = 0;
constexpr bool kDefaultPanelGradient = true;

constexpr const char16_t* kPanelColorProperty = u"PanelColor";
constexpr const char16_t* kPanelGradientProperty = u"PanelGradient";
constexpr const char16_t* kDetailGridName = u"DetailGrid";
constexpr const char16_t* kRecordsetName = u"Recordset";
constexpr const char16_t* kQueryProperty = u"QuerySQL";
constexpr const char16_t* kSkipQueryProperty = u"SkipQuery";
constexpr const char16_t* kFloatControlsName = u"FloatControls";

// A null flag is simply skipped, so LoadFromFile and SaveToFile work without a success argument.
// The result is S_OK in either case, which lets callers end with it as their return value.
HRESULT SetFlag(VARIANT_BOOL* flag, bool value)
{
    if (flag)
        *flag = value ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

} // namespace

HRESULT EngineObject::GetBuiltInImage(LONG index, HBITMAP__** bitmap)
{
    if (!IsReport())
        return E_UNEXPECTED;
    if (!bitmap)
        return E_POINTER;
    *bitmap = BuiltInImage(index);
    // S_FALSE still passes SUCCEEDED, so a caller has to check the bitmap for null as well.
    return *bitmap ? S_OK : S_FALSE;
}

// The defaults are written first and then replaced one property at a time, so a report that
// carries only a colour or only a gradient flag still gets a complete answer.
HRESULT EngineObject::GetPanelColors(BYTE* red, BYTE* green, BYTE* blue, VARIANT_BOOL* gradient)
{
    if (!IsReport())
        return E_UNEXPECTED;
    if (!red || !green || !blue || !gradient)
        return E_POINTER;
    *red = kDefaultPanelRed;
    *green = kDefaultPanelGreen;
    *blue = kDefaultPanelBlue;
    *gradient = kDefaultPanelGradient ? VARIANT_TRUE : VARIANT_FALSE;
    OLE_COLOR color = 0;
    // An OLE_COLOR holds red in its lowest byte: 0x00C08040 gives red 0x40, green 0x80 and blue
    // 0xC0. The top byte is dropped.
    if (SUCCEEDED(GetColor(kPanelColorProperty, &color))) {
        *red = BYTE(color & 0xFF);
        *green = BYTE((color >> 8) & 0xFF);
        *blue = BYTE((color >> 16) & 0xFF);
    }
    VARIANT_BOOL on = VARIANT_FALSE;
    if (SUCCEEDED(GetBool(kPanelGradientProperty, &on)))
        *gradient = on ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT EngineObject::GetLanguageModule(HMODULE* module)
{
    if (!IsReport())
        return E_UNEXPECTED;
    if (!module)
        return E_POINTER;
    // Reports name no language table: the designer keeps its own strings.
    *module = nullptr;
    return S_OK;
}

// Looks for the grid first as a named child, then as the first item of a collection of the same
// name. With no grid the result is S_FALSE and a null pointer; otherwise the caller owns one
// reference and must release it.
HRESULT EngineObject::GetDetailGrid(IEngineObject** grid)
{
    if (!IsReport())
        return E_UNEXPECTED;
    if (!grid)
        return E_POINTER;
    *grid = nullptr;
    const QString name = QString::fromUtf16(kDetailGridName);
    EngineObject* found = nullptr;
    // Child makes the object on first use, so merely asking for the grid can create a default one.
    if (const int child = ChildIndex(name); child >= 0) {
        found = Child(child);
    } else if (const int collection = CollectionIndex(name); collection >= 0) {
        // A report holds at most one grid: the first item of its grid collection.
        if (Collection(collection)->Size() > 0)
            found = Collection(collection)->At(0);
    }
    if (!found)
        return S_FALSE;
    *grid = static_cast<IEngineObject*>(static_cast<IEngineReport*>(found));
    (*grid)->AddRef();
    return S_OK;
}

HRESULT EngineObject::HasFloatControls(VARIANT_BOOL* has)
{
    if (!IsReport())
        return E_UNEXPECTED;
    if (!has)
        return E_POINTER;
    // A class without this collection gives a negative index, which must be tested before
    // Collection uses it as a subscript; the answer is then false.
    const int index = CollectionIndex(QString::fromUtf16(kFloatControlsName));
    return SetFlag(has, index >= 0 && Collection(index)->Size() > 0);
}

HRESULT EngineObject::Clear()
{
    if (!IsReport())
        return E_UNEXPECTED;
    Reset();
    return S_OK;
}

HRESULT EngineObject::AssignFrom(IEngineReport* other)
{
    if (!IsReport())
        return E_UNEXPECTED;
    if (!other)
        return E_POINTER;
    EngineObject* from = FromInterface(other);
    if (!from || !from->IsReport())
        return E_INVALIDARG;
    if (from == this)
        return S_OK;
    // The deep copy is complete before this report changes. After the swap the copy holds the old
    // content, which is released when it goes out of scope.
    ComPtr<EngineObject> copy = from->Clone();
    SwapContent(*copy);
    return S_OK;
}

// A file that can't be opened, read or parsed is reported through success, with S_OK as the
// result; only a call on a non-report object returns an error code.
HRESULT EngineObject::LoadFromFile(BSTR path, VARIANT_BOOL* success)
{
    SetFlag(success, false);
    if (!IsReport())
        return E_UNEXPECTED;
    const QString fileName = BstrToQString(path);
    if (fileName.isEmpty())
        return S_OK;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return S_OK;
    // One byte beyond the limit tells an oversized file from one at the limit;
    // a file of known size within it is read in one piece of its own size.
    const bool known = !file.isSequential() && file.size() <= kMaxInputBytes;
    const QByteArray data = known ? file.readAll() : file.read(kMaxInputBytes + 1);
    // The size is checked again even when it was known beforehand, because the file can grow
    // between the size query and the read.
    if (data.size() > kMaxInputBytes || file.error() != QFileDevice::NoError)
        return S_OK;
    QString error;
    ComPtr<EngineObject> loaded = ReadReportFile(data, &error);
    if (!loaded)
        return S_OK;
    // Parsing went into a separate object, so every failure above leaves this report's content and
    // file name as they were.
    SwapContent(*loaded);
    m_report->fileName = fileName;
    return SetFlag(success, true);
}

HRESULT EngineObject::SaveToFile(BSTR path, VARIANT_BOOL* success)
{
    SetFlag(success, false);
    if (!IsReport())
        return E_UNEXPECTED;
    const QString fileName = BstrToQString(path);
    if (fileName.isEmpty())
        return S_OK;
    // Written beside the target and renamed over it, so a failed save keeps the old file.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return S_OK;
    const QByteArray data = WriteReportFile(*this);
    // The size comparison catches a short write. Returning without a successful commit makes
    // QSaveFile discard its temporary file.
    if (file.write(data) != data.size() || !file.commit())
        return S_OK;
    m_report->fileName = fileName;
    return SetFlag(success, true);
}

HRESULT EngineObject::get_FileName(BSTR* path)
{
    if (!IsReport())
        return E_UNEXPECTED;
    if (!path)
        return E_POINTER;
    *path = SysAllocStringQ(m_report->fileName);
    return S_OK;
}

HRESULT EngineObject::CreateWorkingReport(IEngineReport** working)
{
    if (!IsReport())
        return E_UNEXPECTED;
    if (!working)
        return E_POINTER;
    *working = nullptr;
    // One working report is kept and handed out again until CloseWorkingReport drops it. Its
    // isWorking flag makes GetCapturedText and EndRestore empty it after use.
    if (!m_report->working) {
        m_report->working = Create(m_schema);
        m_report->working->m_report->isWorking = true;
    }
    *working = m_report->working.Get();
    (*working)->AddRef();
    return S_OK;
}

HRESULT EngineObject::CloseWorkingReport()
{
    if (!IsReport())
        return E_UNEXPECTED;
    if (m_report->working) {
        // A caller may still hold a reference, so the report is emptied here and not left to its
        // destructor.
        m_report->working->Reset();
        m_report->working = nullptr;
    }
    return S_OK;
}

HRESULT EngineObject::BeginCapture()
{
    if (!IsReport())
        return E_UNEXPECTED;
    // Starting again replaces an unfinished capture and loses what it had gathered.
    m_report->capture = std::make_unique<CaptureWriter>();
    return S_OK;
}

HRESULT EngineObject::GetCapturedText(BYTE** buffer, LONG* byteSize)
{
    if (!IsReport())
        return E_UNEXPECTED;
    if (!buffer || !byteSize)
        return E_POINTER;
    *buffer = nullptr;
    *byteSize = 0;
    if (!m_report->capture)
        return E_UNEXPECTED;
    // The text must be taken before the writer is destroyed and a working report is reset. The
    // capture is over from here on, even if a check below fails, and another call needs a new
    // BeginCapture.
    const QByteArray text = m_report->capture->Finish();
    m_report->capture.reset();
    if (m_report->isWorking)
        Reset();
    if (text.size() > kMaxInputBytes)
        return E_OUTOFMEMORY;
    // The buffer passes to the caller, who frees it with CoTaskMemFree.
    void* memory = CoTaskMemAlloc(size_t(text.size()));
    if (!memory)
        return E_OUTOFMEMORY;
    std::memcpy(memory, text.constData(), size_t(text.size()));
    *buffer = static_cast<BYTE*>(memory);
    *byteSize = LONG(text.size());
    return S_OK;
}

HRESULT EngineObject::RestoreText(const BYTE* buffer, LONG byteSize)
{
    if (!IsReport())
        return E_UNEXPECTED;
    // The restore state is set before the arguments are checked, so a rejected text also ends any
    // earlier restore and leaves an empty one running, which IsRestoreAtEnd reports as at its end.
    m_report->restoring = true;
    m_report->restored.clear();
    m_report->restoreNext = 0;
    if (byteSize < 0 || (!buffer && byteSize > 0))
        return E_INVALIDARG;
    // fromRawData doesn't copy, so the caller's buffer must stay valid while the text is parsed.
    const QByteArray text = QByteArray::fromRawData(reinterpret_cast<const char*>(buffer), qsizetype(byteSize));
    QString error;
    std::vector<XmlNode> objects;
    // An unreadable text restores nothing: every take then fails.
    if (!ReadCaptureText(text, &objects, &error))
        return E_FAIL;
    m_report->restored = std::move(objects);
    return S_OK;
}

HRESULT EngineObject::EndRestore()
{
    if (!IsReport())
        return E_UNEXPECTED;
    m_report->restoring = false;
    m_report->restored.clear();
    m_report->restoreNext = 0;
    if (m_report->isWorking)
        Reset();
    return S_OK;
}

HRESULT EngineObject::IsRestoreAtEnd(VARIANT_BOOL* atEnd)
{
    if (!IsReport())
        return E_UNEXPECTED;
    if (!atEnd)
        return E_POINTER;
    // With three restored objects the end is reached when restoreNext is 3. Outside a restore the
    // answer is true as well.
    return SetFlag(atEnd, !m_report->restoring || m_report->restoreNext >= m_report->restored.size());
}

// Fires the event only when the grid has a recordset with neither records nor a query that will
// run. S_OK means the event was fired, S_FALSE that there was no need or no grid.
HRESULT EngineObject::RequestRecords()
{
    if (!IsReport())
        return E_UNEXPECTED;
    ComPtr<IEngineObject> grid;
    // Compared with S_OK because a missing grid is reported as S_FALSE, which FAILED would let
    // through.
    if (GetDetailGrid(grid.GetAddressOf()) != S_OK || !grid)
        return S_FALSE;
    EngineObject* gridObject = FromInterface(grid.Get());
    const int recordsetIndex = gridObject->ChildIndex(QString::fromUtf16(kRecordsetName));
    if (recordsetIndex < 0)
        return S_FALSE;
    EngineObject* recordset = gridObject->Child(recordsetIndex);
    CComBSTR query;
    recordset->GetText(kQueryProperty, &query);
    VARIANT_BOOL skipQuery = VARIANT_FALSE;
    recordset->GetBool(kSkipQueryProperty, &skipQuery);
    // A query that is skipped gives no records either.
    const bool queries = !query.ToQString().trimmed().isEmpty() && skipQuery != VARIANT_TRUE;
    // A query of blanks only, or any query with the skip flag set, doesn't count, so an empty
    // recordset then goes on to the event. Records already present stop it whatever the query is.
    if (recordset->HasRecords() || queries)
        return S_FALSE;
    // Keeps this report alive while a sink reacts.
    ComPtr<EngineObject> self(this);
    m_report->events->FireEvent(DISPID_KORVEX_RECORDS_WANTED);
    return S_OK;
}

HRESULT EngineObject::FindConnectionPoint(REFIID iid, IConnectionPoint** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    // IsReport comes first because m_report, which holds the events, is null on other classes.
    if (!IsReport() || iid != DIID__IKorvexReportEvents)
        return CONNECT_E_NOCONNECTION;
    *out = m_report->events.Get();
    (*out)->AddRef();
    return S_OK;
}

} // namespace KXEngine
