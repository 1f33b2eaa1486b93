#pragma once
// What the undo records share: the engine text of one object held in task
// memory, the restore of an object from such a text through the scratch
// engine report, and the finding and selecting of the object a record names.
#include "model/object_path.h"

#include "kx/com/types.h"

#include <cstdint>

namespace KXDesign {
class CDSObject;
class CDSReport;
class IDesignHost;
} // namespace KXDesign

namespace KXDesign::KXUndoRedo {

// An engine text owned by a record: task memory, freed when replaced.
class CMementoText {
public:
    CMementoText() = default;
    ~CMementoText() { Free(); }
    CMementoText(const CMementoText&) = delete;
    CMementoText& operator=(const CMementoText&) = delete;

    const BYTE* Data() const { return m_buffer; }
    // The byte length; 0 when no text is held.
    int32_t Length() const { return m_length; }
    bool IsEmpty() const { return m_buffer == nullptr; }

    void Free();
    // Takes over a buffer from the task allocator.
    void Adopt(BYTE* buffer, LONG length);
    void Swap(CMementoText& other) noexcept;
    // Replaces the text by the object's own (full: with its children). False,
    // and no text, when the object has no engine text.
    bool Capture(CDSObject* object, bool full);

private:
    BYTE* m_buffer = nullptr;
    int32_t m_length = 0;
};

// The designer's report, null when none.
CDSReport* ReportOf(IDesignHost* designer);

// The object the path names. A path that no longer resolves gives null and a
// debug line naming the record, so that the record does nothing.
CDSObject* FindRecordObject(IDesignHost* designer, const ObjectPath& path, const char* record);

// Loads the object from the text through a fresh engine object of its kind in
// the scratch report (full: with its children). False, with the object left
// as it was, when the text cannot be restored. An exception of the load
// passes through after the restore is closed.
bool RestoreObjectFromText(IDesignHost* designer, CDSObject* object, const CMementoText& text, bool full);

// Selects the object with UndoAddToSelection as the add flag; with
// unlessSelected only when it is not selected yet.
void SelectRestored(CDSObject* object, bool unlessSelected);

} // namespace KXDesign::KXUndoRedo
