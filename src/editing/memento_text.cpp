/*
 * Moves the state of one design object into a task memory buffer and back. Capture has the object
 * serialize itself and keeps the buffer; RestoreObjectFromText feeds such a buffer to the scratch
 * report, lets a new engine object take it and loads the design object from that. FindRecordObject
 * comes before this in a record's work and SelectRestored after it.
 */
#include "editing/memento_text.h"

#include "editing/memento.h"
#include "model/object.h"
#include "model/report.h"
#include "model/design_host.h"

#include "kx/com/task_memory.h"

#include <QDebug>

#include <utility>

namespace KXDesign::KXUndoRedo {

namespace {

KXEngine::IEngineReport* ScratchOf(IDesignHost* designer)
{
    IDesignHost* controller = designer;
    return controller ? controller->GetScratchReport() : nullptr;
}

// Closes the restore however the load ends.
class RestoreScope {
public:
    // Needs a non-null report on which RestoreText has already been called, since the destructor
    // calls EndRestore without a test.
    explicit RestoreScope(KXEngine::IEngineReport* scratch) : m_scratch(scratch) {}
    ~RestoreScope() { m_scratch->EndRestore(); }
    RestoreScope(const RestoreScope&) = delete;
    RestoreScope& operator=(const RestoreScope&) = delete;

private:
    KXEngine::IEngineReport* m_scratch;
};

} // namespace

void CMementoText::Free()
{
    if (m_buffer)
        CoTaskMemFree(m_buffer);
    m_buffer = nullptr;
    m_length = 0;
}

void CMementoText::Adopt(BYTE* buffer, LONG length)
{
    // Frees the old text first, so the buffer passed in must not be the one already held.
    Free();
    m_buffer = buffer;
    m_length = buffer ? int32_t(length) : 0;
}

void CMementoText::Swap(CMementoText& other) noexcept
{
    std::swap(m_buffer, other.m_buffer);
    std::swap(m_length, other.m_length);
}

bool CMementoText::Capture(CDSObject* object, bool full)
{
    BYTE* buffer = nullptr;
    LONG length = 0;
    const bool ok = object->Serialize(full, &buffer, &length) && buffer != nullptr;
    // A failed call may still have handed out a buffer. It is freed here, and the Adopt below then
    // drops the previous text as well, so no stale text remains.
    if (!ok && buffer) {
        CoTaskMemFree(buffer);
        buffer = nullptr;
    }
    Adopt(buffer, length);
    return ok;
}

CDSReport* ReportOf(IDesignHost* designer) { return designer ? designer->GetReport() : nullptr; }

CDSObject* FindRecordObject(IDesignHost* designer, const ObjectPath& path, const char* record)
{
    CDSReport* report = ReportOf(designer);
    CDSObject* object = report ? report->FindObjectByPath(path) : nullptr;
    if (object == nullptr)
        qDebug("%s: path (kind %d, index %d, owner %d, control %d) names no object; nothing done", record,
               int(path.kind), int(path.index), int(path.ownerIndex), int(path.controlKind));
    return object;
}

bool RestoreObjectFromText(IDesignHost* designer, CDSObject* object, const CMementoText& text, bool full)
{
    KXEngine::IEngineReport* scratch = ScratchOf(designer);
    if (object == nullptr || scratch == nullptr || text.IsEmpty()) {
        qDebug("undo record: no text or no scratch report to restore from; object left as it was");
        return false;
    }
    KXEngine::IEngineObject* engine = object->CreateEngineObject();
    if (engine == nullptr) {
        qDebug("undo record: the object has no engine object; left as it was");
        return false;
    }
    scratch->RestoreText(text.Data(), LONG(text.Length()));
    // Declared right after RestoreText, so that a refused text, a normal return and an exception
    // all end the restore.
    RestoreScope scope(scratch);
    // A text the engine cannot take would load the defaults of a fresh object.
    if (FAILED(engine->TakeRestoredText())) {
        qDebug("undo record: the engine refused the stored text; object left as it was");
        return false;
    }
    // The first step that changes the object; every false return lies before it.
    object->LoadWithLinks(engine, full);
    return true;
}

void SelectRestored(CDSObject* object, bool unlessSelected)
{
    if (object == nullptr)
        return;
    // An object that is already selected is left alone, so the selection around it is not
    // replaced.
    if (unlessSelected && object->GetSelectionState() != kNotSelected)
        return;
    object->Select(UndoAddToSelection);
}

} // namespace KXDesign::KXUndoRedo
