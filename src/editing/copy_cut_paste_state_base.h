#pragma once
// The paste states' interface and what they share: each state puts the
// objects of one family of selection kinds into the scratch engine report for
// a copy and builds design objects from it after a paste.
#include "kx/com/comptr.h"
#include "kx/com/types.h"
#include "kx/engine/engine_interfaces.h"

#include <QString>

#include <vector>

namespace KXDesign {
class IDesignHost;
class CDSReport;
class CDSObject;
class CDSControl;
class CDSBandCell;
class CDSSection;
class CDSGroup;
class CSelectionSet;
namespace KXUndoRedo {
class CUndoManager;
}
} // namespace KXDesign

namespace KXDesign::KXCopyCutPaste {

class CCopyCutPasteManager;

class CCopyCutPasteStateBase {
public:
    explicit CCopyCutPasteStateBase(CCopyCutPasteManager* manager) : m_manager(manager) {}
    virtual ~CCopyCutPasteStateBase() = default;
    CCopyCutPasteStateBase(const CCopyCutPasteStateBase&) = delete;
    CCopyCutPasteStateBase& operator=(const CCopyCutPasteStateBase&) = delete;

    // In slot order.
    virtual void FinishPaste() {}
    virtual void RecordReplaced() {}
    // The buffer comes from the task allocator; none by default.
    virtual void GetDesignerData(BYTE** data, LONG* length);
    virtual bool ConfirmReplace() { return true; }
    virtual void PrepareCopy() = 0;
    virtual void CaptureEngineObjects() = 0;
    virtual void RestoreEngineObjects(const BYTE* data, LONG length) = 0;
    virtual void CreateDesignObjects() = 0;
    virtual bool CanPasteHere(long kind);

protected:
    CCopyCutPasteManager* Manager() const { return m_manager; }
    IDesignHost* Designer() const;
    CDSReport* Report() const;
    IDesignHost* Controller() const;
    CSelectionSet* Selection() const;
    KXUndoRedo::CUndoManager* UndoManager() const;
    KXEngine::IEngineReport* Scratch() const;
    // The scratch report as an engine object; throws when there is none.
    ComPtr<KXEngine::IEngineObject> ScratchObject() const;

    // Engine helpers; each throws when the engine refuses.
    static ComPtr<KXEngine::IEngineCollection> Collection(KXEngine::IEngineObject* owner, const OLECHAR* name);
    static ComPtr<KXEngine::IEngineObject> Item(KXEngine::IEngineCollection* items, LONG index);
    static LONG Count(KXEngine::IEngineCollection* items);
    static QString EngineName(KXEngine::IEngineObject* engine);
    static ComPtr<KXEngine::IEngineObject> Child(KXEngine::IEngineObject* owner, const OLECHAR* name);
    // The items as they are now: a capture made meanwhile may empty the collection.
    static std::vector<ComPtr<KXEngine::IEngineObject>> Items(KXEngine::IEngineCollection* items);
    // The scratch report's detail grid, inserted when missing.
    ComPtr<KXEngine::IEngineObject> ScratchGrid() const;
    ComPtr<KXEngine::IEngineObject> AddScratchSection(int32_t sectionType) const;
    ComPtr<KXEngine::IEngineObject> FirstScratchSection() const;
    bool IsRestoreAtEnd() const;

    // Pushes an add record for the object.
    void RecordAdded(CDSObject* object) const;
    // The pasted control keeps its name when no other object has it, else
    // gets a new default name.
    void NameControl(CDSControl* control) const;
    // Control naming for every control of the cell when it is a free cell.
    void NameCellControls(CDSBandCell* cell) const;
    void NameSectionControls(CDSGroup* group) const;
    // Unique control names in every cell, the layout-change bracket, then the
    // section joins the selection.
    void FinishSectionPaste(CDSSection* section) const;

private:
    CCopyCutPasteManager* m_manager;
};

// The states of the four report-level sections.
class CStateCCPReportSectionBase : public CCopyCutPasteStateBase {
public:
    using CCopyCutPasteStateBase::CCopyCutPasteStateBase;
    // The engine section type: page header 1, report header 2, report footer 3, page footer 4.
    virtual int32_t GetSectionType() const = 0;

    void CaptureEngineObjects() override;
    void RestoreEngineObjects(const BYTE* data, LONG length) override;
};

} // namespace KXDesign::KXCopyCutPaste
