#pragma once
// CDesignController: the object behind the control that routes every user and
// host command. It owns the interaction states, the undo manager, the
// selection set, the observers and the scratch engine report; it dispatches
// the designer actions, decides which are enabled, shows the context menu and
// handles the designer's keys and menu commands.
#include "kx/com/comptr.h"
#include "kx/com/hresult.h"
#include "kx/com/types.h"
#include "kx/engine/engine_interfaces.h"
#include "model/observer_base.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace KXPlatform {
class PopupMenu;
}

namespace KXDesign {

class CDSObject;
class CKXDesigner;
class CLayoutStateBase;
class CSelectionSet;
namespace KXCopyCutPaste {
class CCopyCutPasteManager;
}
namespace KXUndoRedo {
class CUndoManager;
}

// Kinds of interaction state (SetState, GetStateKind).
inline constexpr int kStateUsual = 0;
inline constexpr int kStateCreating = 1;
inline constexpr int kStateSelected = 2;

// Context-menu command ids beside the action codes.
inline constexpr UINT kMenuInsertControlFirst = 10000;
inline constexpr UINT kMenuInsertControlLast = 19999;
inline constexpr UINT kMenuShowFloatSection = 20001;

// What the controller asks of the control that owns it. Without a site the
// controller answers from the designer's own flags, with every option and
// property category allowed, no sub-report stack and no windows.
class IDesignControllerSite {
public:
    virtual ~IDesignControllerSite() = default;
    virtual uint32_t GetOptions() const = 0;
    virtual uint32_t GetPublished() const = 0;
    virtual bool GetOnlyLayout() const = 0;
    virtual long GetViewMode() const = 0;
    virtual bool GetViewFloatSection() const = 0;
    // Through the designer's interface, with its notifications.
    virtual void PutViewFloatSection(bool show) = 0;
    // The designer interface's member of the same name and signature.
    virtual HRESULT PrepareInsertControl(SHORT controlType) = 0;
    virtual bool IsSubReportStackEmpty() const = 0;
    virtual QWidget* GetLayoutFrameWindow() const = 0;
    virtual QWidget* GetBandContainerWindow() const = 0;
    // The text edit the edit commands address: the property inspector's
    // in-place edit while it has the focus, else the live quick editor's edit;
    // null when neither.
    virtual QWidget* GetClipboardTextTarget() const = 0;
    // Commits the inspector's in-place edit, then ends the live quick editor.
    virtual void EndPendingEdits() = 0;
};

class CDesignController;

// The work of one action, supplied by the subsystem that does it. The
// controller's own enabling conditions (layout-only mode, options, property
// categories, selection kind and count, detail grid) are tested first; then
// the binding's test, when it has one, adds the subsystem's own conditions.
struct ActionBinding {
    std::function<bool(const CDesignController&)> enabled;
    std::function<void(CDesignController&)> handler;
};

// Makes the interaction state of a kind for a designer.
using LayoutStateFactory = std::function<std::unique_ptr<CLayoutStateBase>(CKXDesigner*, int kind)>;

class CDesignController {
public:
    explicit CDesignController(CKXDesigner* designer);
    ~CDesignController();
    CDesignController(const CDesignController&) = delete;
    CDesignController& operator=(const CDesignController&) = delete;

    // Process-wide registrations of the subsystems that do the actions' work.
    // A binding replaces the controller's own handler for that action.
    static void RegisterAction(long action, ActionBinding binding);
    static void UnregisterAction(long action);
    static bool IsActionRegistered(long action);
    // Every controller made afterwards asks it for its three states.
    static void SetLayoutStateFactory(LayoutStateFactory factory);

    CKXDesigner* GetDesigner() const { return m_designer; }
    void SetSite(IDesignControllerSite* site) { m_site = site; }
    IDesignControllerSite* GetSite() const { return m_site; }
    KXUndoRedo::CUndoManager* GetUndoManager() const { return m_undoManager.get(); }
    CSelectionSet* GetSelectionSet() const { return m_selectionSet.get(); }
    KXCopyCutPaste::CCopyCutPasteManager* GetCopyCutPasteManager() const { return m_copyCutPaste.get(); }
    // The scratch engine report in which design objects make their engine texts.
    KXEngine::IEngineReport* GetScratchReport() const { return m_scratchReport.Get(); }

    // The designer's settings as the site (or the designer) gives them.
    uint32_t GetOptions() const;
    uint32_t GetPublished() const;
    bool IsOnlyLayout() const;
    long GetViewMode() const;
    bool IsSubReportStackEmpty() const;

    // Interaction states.
    void SetStates(std::unique_ptr<CLayoutStateBase> usual, std::unique_ptr<CLayoutStateBase> creating,
                   std::unique_ptr<CLayoutStateBase> selected);
    void SetState(int kind);
    int GetStateKind() const;
    bool HasCurrentState() const { return m_currentKind >= 0; }
    // Null when no state is current or its kind was not supplied.
    CLayoutStateBase* GetCurrentState() const;
    CLayoutStateBase* GetState(int kind) const;
    void Reset();
    void ClearState();
    void PrepareInsertControl(int16_t controlType);
    void CancelInsertControl();
    // The engine control type the creating state places.
    int16_t GetInsertControlType() const { return m_insertControlType; }

    // Tracker fields; the section windows and the states drive them.
    bool IsDragging() const { return m_dragging; }
    void SetDragging(bool dragging) { m_dragging = dragging; }
    POINT GetPressPoint() const { return m_pressPoint; }
    void SetPressPoint(POINT point) { m_pressPoint = point; }
    POINT GetCurrentPoint() const { return m_currentPoint; }
    void SetCurrentPoint(POINT point) { m_currentPoint = point; }
    CDSObject* GetPressedBandCell() const { return m_pressedBandCell; }
    void SetPressedBandCell(CDSObject* cell) { m_pressedBandCell = cell; }

    // Actions.
    bool IsActionEnabled(long action) const;
    void DoAction(long action);
    // Deletes every selected object in one undo group (action 106).
    void DeleteSelection();
    // Adds the objects that belong with the selection to it (action 107).
    void SelectAll();

    // The context menu at a screen point; the keyboard commands of the band
    // container and section windows; the context menu's commands.
    void ShowContextMenu(int x, int y);
    void OnKeyDown(UINT flags, UINT key, bool* handled);
    void OnMenuCommand(UINT id);
    // A context-menu insert with one band cell or report section selected:
    // the cell (the section's first) makes a 100 by 20 pixel control of the
    // type at its origin, selects it and records it. False when the selection
    // is another or the cell refuses the type.
    bool InsertControlIntoSelectedCell(int16_t controlType);
    // Greys the items of the menu whose commands are disabled, recursively.
    void EnableMenuItems(KXPlatform::PopupMenu& menu) const;

    void AddObserver(CObserverBase* observer, DesignChangeSet mask);
    void RemoveObserver(CObserverBase* observer);
    // Each observer gets the codes of the set that its mask holds, in the
    // order 0, 1, 2, 5, 6, 3, 4.
    void NotifyObservers(DesignChangeSet codes);
    // Stores the object as the last changed object, then notifies the one code.
    void NotifyChange(int32_t code, CDSObject* object);
    void NotifyChanges(int32_t codeA, int32_t codeB);
    CDSObject* GetLastChangedObject() const { return m_lastChangedObject; }
    // Holds the codes that name no object until the outermost EndChangeBatch;
    // a code that names one, or a rebuild, first sends what is held.
    void BeginChangeBatch();
    void EndChangeBatch();
    // Forgets the object when it goes (last changed object, pressed band cell).
    void ForgetObject(const CDSObject* object);

private:
    struct ObserverEntry {
        CObserverBase* observer;
        DesignChangeSet mask;
        uint64_t serial; // tells a removed and re-added observer from the old entry
    };

    // The controller's own conditions of the enabling table.
    bool IsEnabledByRules(long action) const;
    // The edit commands on the text edit that is the clipboard target.
    bool IsTextEditActionEnabled(long action, QWidget* edit) const;
    void DoTextEditAction(long action, QWidget* edit);
    bool RunBuiltInAction(long action);
    void MarkDirty();
    // Sends and clears the codes held by a change batch.
    void FlushHeldChanges();
    void DeliverToObservers(DesignChangeSet codes);

    bool m_dragging = false;
    POINT m_pressPoint{0, 0};
    POINT m_currentPoint{0, 0};
    CDSObject* m_pressedBandCell = nullptr;
    CDSObject* m_lastChangedObject = nullptr;
    CKXDesigner* m_designer;
    IDesignControllerSite* m_site = nullptr;
    int m_currentKind = kStateUsual; // -1: none
    int16_t m_insertControlType = 0;
    // Deleted where their classes are complete.
    struct UndoManagerDeleter {
        void operator()(KXUndoRedo::CUndoManager* manager) const;
    };
    struct SelectionSetDeleter {
        void operator()(CSelectionSet* selection) const;
    };
    struct CopyCutPasteDeleter {
        void operator()(KXCopyCutPaste::CCopyCutPasteManager* manager) const;
    };
    std::unique_ptr<KXUndoRedo::CUndoManager, UndoManagerDeleter> m_undoManager;
    std::unique_ptr<CLayoutStateBase> m_usualState;
    std::unique_ptr<CLayoutStateBase> m_selectedState;
    std::unique_ptr<CLayoutStateBase> m_creatingState;
    std::unique_ptr<CSelectionSet, SelectionSetDeleter> m_selectionSet;
    std::unique_ptr<KXCopyCutPaste::CCopyCutPasteManager, CopyCutPasteDeleter> m_copyCutPaste;
    std::vector<ObserverEntry> m_observers;
    uint64_t m_nextObserverSerial = 1;
    int m_changeBatchDepth = 0;
    DesignChangeSet m_heldChanges = 0;
    ComPtr<KXEngine::IEngineReport> m_scratchReport;
};

} // namespace KXDesign
