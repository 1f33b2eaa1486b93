#pragma once
// IDesignHost: the designer context of the design objects and the editing
// services. Everything they ask of the designer that holds them (its design
// controller's selection, undo history, observers and mouse tracker, its
// settings, its windows and its reload and sub-report steps) comes through
// this interface; the designer control implements it.
#include "kx/com/types.h"
#include "kx/engine/engine_interfaces.h"
#include "model/observer_base.h"

#include <QString>

#include <cstdint>

class QTreeWidget;
struct HDC__;

namespace KXReuse {
class CKXWindowBase;
}

namespace KXDesign {

class CDSObject;
class CDSReport;
class CSelectionSet;
class IBandContainer;
namespace KXCopyCutPaste {
class CCopyCutPasteManager;
}
namespace KXProperty {
class CPropertyCatalog;
}
namespace KXUndoRedo {
class CUndoManager;
}

// The windows of the design view as the model drives them.
class IDesignViewHost {
public:
    virtual ~IDesignViewHost() = default;
    // Destroys every band window and the band list.
    virtual void DestroyBandWindows() = 0;
    // Rebuilds the band list, creates the band windows and lays them out.
    virtual void RebuildBandWindows() = 0;
    virtual void RepaintBandWindows() = 0;
    virtual void InvalidateBandContainer(bool erase) = 0;
    // The detail-grid toolbar's database button follows the options.
    virtual void UpdateDBButton() {}
};

// View modes.
inline constexpr long kViewModeDesign = 1;
inline constexpr long kViewModePage = 2;
inline constexpr long kViewModePrint = 4;
inline constexpr long kViewModeDisplay = 8;

class IDesignHost {
public:
    virtual ~IDesignHost() = default;

    // The design and its owners.
    // The root of the design tree; null before the first load.
    virtual CDSReport* GetReport() const = 0;
    // The property catalog shared by the designer's inspectors; null until made.
    virtual KXProperty::CPropertyCatalog* GetPropertyCatalog() const = 0;
    // The selection set of the design controller.
    virtual CSelectionSet* GetSelectionSet() const = 0;
    // The undo history of the design controller.
    virtual KXUndoRedo::CUndoManager* GetUndoManager() const = 0;
    // The copy, cut and paste manager of the design controller.
    virtual KXCopyCutPaste::CCopyCutPasteManager* GetCopyCutPasteManager() const = 0;
    // The scratch engine report in which design objects make their engine texts.
    virtual KXEngine::IEngineReport* GetScratchReport() const = 0;

    // Observers and changes.
    // Registers an observer for the codes of the mask.
    virtual void AddObserver(CObserverBase* observer, DesignChangeSet mask) = 0;
    // Removes the first registration of the observer.
    virtual void RemoveObserver(CObserverBase* observer) = 0;
    // Notifies the observers of a set of codes.
    virtual void NotifyObservers(DesignChangeSet codes) = 0;
    // Stores the object as the last changed object, then notifies the one code.
    virtual void NotifyChange(int32_t code, CDSObject* object) = 0;
    // Notifies the set of two codes.
    virtual void NotifyChanges(int32_t codeA, int32_t codeB) = 0;
    // The object of the last NotifyChange.
    virtual CDSObject* GetLastChangedObject() const = 0;
    // Between these (nested), repeats of the codes that name no object
    // (selection, property values, property list, layout metrics) are held
    // and heard once, with the selection: before any other code is notified,
    // and at the end.
    virtual void BeginChangeBatch() = 0;
    virtual void EndChangeBatch() = 0;
    // Forgets an object that goes (last changed object, pressed band cell).
    virtual void ForgetObject(const CDSObject* object) = 0;
    // The design's dirty mark.
    virtual void SetDirty(bool dirty) = 0;
    // The preview report must be filled again before a preview shows.
    virtual void SetPreviewStale(bool stale) = 0;

    // Settings.
    // Object type names and property names in the native language.
    virtual bool AsNativeUI() const = 0;
    // Layout-only mode: data, section and dialog actions are disabled.
    virtual bool OnlyLayout() const = 0;
    // The designer's current view mode.
    virtual long ViewMode() const = 0;
    // The view mode as the design controller reads it from its site.
    virtual long GetViewMode() const = 0;
    // The designer's Options bits.
    virtual uint32_t GetOptionBits() const = 0;
    // The Options bits as the design controller reads them from its site.
    virtual uint32_t GetOptions() const = 0;
    // The Published property categories as the design controller reads them.
    virtual uint32_t GetPublished() const = 0;
    // Whether the float section band is shown.
    virtual bool GetViewFloatSection() const = 0;
    // The design grid colour as RGB.
    virtual COLORREF DesignGridRgb() const = 0;
    // The design edge colour as RGB.
    virtual COLORREF DesignEdgeRgb() const = 0;

    // Actions.
    // The design controller's enable test of an action.
    virtual bool IsActionEnabled(long action) const = 0;
    // The design controller's dispatch of an action (enable test first).
    virtual void RunAction(long action) = 0;
    // The design controller's own select-all.
    virtual void SelectAll() = 0;

    // Windows.
    // The section window's device context while it paints; null otherwise.
    virtual HDC__* CurrentPaintDC() const = 0;
    virtual void SetCurrentPaintDC(HDC__* dc) = 0;
    // The band windows of the design view; null without them.
    virtual IDesignViewHost* ViewHost() const = 0;
    // The band container of the design view; null without one.
    virtual IBandContainer* GetBandContainer() const = 0;
    // The object explorer's tree; null while not shown.
    virtual QTreeWidget* ExplorerTree() const = 0;
    // Adds an object to the property inspector's object picker.
    virtual void AddInspectorPickerItem(CDSObject* object) = 0;

    // The mouse tracker and the current interaction state, as the section
    // windows drive them (coordinates are pixels of the band cell).
    // Whether the tracker has started a drag.
    virtual bool IsDragging() const = 0;
    // The point of the press.
    virtual POINT GetPressPoint() const = 0;
    // The point the tracker last moved to.
    virtual POINT GetCurrentPoint() const = 0;
    // The band cell under the press; null when no button is down.
    virtual CDSObject* GetPressedBandCell() const = 0;
    // Starts tracking a press on a band cell (not yet dragging).
    virtual void BeginTrack(CDSObject* bandCell, int x, int y) = 0;
    // Whether the point is outside the drag rectangle around the press point.
    virtual bool IsBeyondDragThreshold(const CDSObject* bandCell, int x, int y) const = 0;
    // Captures the mouse on the window and starts the drag.
    virtual void StartDrag(KXReuse::CKXWindowBase* captureWindow) = 0;
    // Moves the drag's current point, with its feedback.
    virtual void TrackTo(int x, int y) = 0;
    // Ends the drag at the point and completes its operation.
    virtual void EndDrag(CDSObject* bandCell, int x, int y) = 0;
    // Ends tracking: no drag, no pressed cell, no capture.
    virtual void EndTrack() = 0;
    // Ends the drag without completing its operation.
    virtual void CancelDrag() = 0;
    // The window that holds the tracker's capture; null when none.
    virtual KXReuse::CKXWindowBase* GetTrackCaptureWindow() const = 0;
    // The current state's button press, release, double click and cursor.
    virtual void StateButtonDown(CDSObject* bandCell, UINT flags, int x, int y) = 0;
    virtual void StateButtonUp(CDSObject* bandCell, UINT flags, int x, int y) = 0;
    virtual void StateDblClick(CDSObject* bandCell, UINT flags, int x, int y) = 0;
    virtual void StateSetCursor(CDSObject* bandCell, int x, int y) = 0;

    // Reload, post and sub-report design.
    // Saves and reloads the design, keeping the selection.
    virtual void RebuildDesign() = 0;
    // Builds a new design from the engine report in place of the current one.
    virtual void LoadDesign(KXEngine::IEngineReport* engineReport) = 0;
    // The engine report the host gave or the designer made.
    virtual KXEngine::IEngineReport* GetEngineReport() const = 0;
    // The engine report being designed (a sub-report's while one is).
    virtual KXEngine::IEngineReport* GetCurrentEngineReport() const = 0;
    // Opens a sub-report design object for design.
    virtual void EnterSubReportDesign(CDSObject* subReport) = 0;
    // Designs the sub-report once the current input is handled.
    virtual bool PostDesignSubReport(CDSObject* subReport) = 0;
    // The connection string of the report that holds the sub-report designed.
    virtual QString GetParentConnectionString() const = 0;
    // The control as the site of a download, whose client site knows the
    // hosting page that relative URLs resolve against.
    virtual IUnknown* GetDownloadSite() = 0;
};

} // namespace KXDesign
