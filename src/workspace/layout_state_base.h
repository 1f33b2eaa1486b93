#pragma once
// CLayoutStateBase: what the mouse and keyboard do in the section windows
// while one interaction state is current. The design controller owns one
// object of each state and forwards to the current one. The base holds what
// the states share: the common context menu, the marquee, the quick-edit start
// and the key flags.
#include "kx/com/types.h"

#include <functional>
#include <vector>

class QString;
class QWidget;

namespace KXPlatform {
class PopupMenu;
}

namespace KXDesign {

class CDSBandCell;
class CDSControl;
class CDSObject;
class CDSReport;
class CDesignController;
class CKXDesigner;

// Key flags of the mouse and keyboard paths.
inline constexpr UINT kStateFlagShift = 1;
inline constexpr UINT kStateFlagCtrl = 4;

// Context-menu texts of the states, by command id.
struct StateMenuEntry {
    UINT id; // 0: a separator
    const char16_t* text;
};

// What other parts of the workspace do for the states. Each is optional; a
// missing one leaves its step undone (the part that does it is not loaded).
struct LayoutStateHooks {
    // The column title cell's double-click edit and the column cells' quick editors.
    std::function<void(CDSObject* titleCell)> titleCellDoubleClickEdit;
    std::function<void(CDSObject* titleCell)> titleCellQuickEdit;
    std::function<void(CDSObject* contentCell)> contentCellQuickEdit;
    // Sets CanGrow of a column content cell that received a sub-report.
    std::function<void(CDSObject* contentCell)> setContentCellCanGrow;
    // The band container selects the next (previous) band.
    std::function<void(CKXDesigner* designer, bool previous)> selectNextBand;
    // Toggles the position marks of a rectangle (section-window pixels of the
    // window) on the horizontal and vertical rulers; drawing twice erases.
    std::function<void(CKXDesigner* designer, QWidget* sectionWindow, const RECT& rect)> toggleRulerMarks;
};
void SetLayoutStateHooks(LayoutStateHooks hooks);
const LayoutStateHooks& GetLayoutStateHooks();

class CLayoutStateBase {
public:
    explicit CLayoutStateBase(CKXDesigner* designer) : m_designer(designer) {}
    virtual ~CLayoutStateBase() = default;
    CLayoutStateBase(const CLayoutStateBase&) = delete;
    CLayoutStateBase& operator=(const CLayoutStateBase&) = delete;

    // Virtual operations, in slot order. The band cell is the pressed or
    // hit band cell; coordinates are pixels of the cell; flags are the key
    // flags (1 Shift, 4 Ctrl).
    virtual void BeginDrag() {}
    virtual void DrawTracking() {}
    virtual void EndDrag(CDSObject* bandCell, int x, int y) { (void)bandCell, (void)x, (void)y; }
    virtual void DblClick(CDSObject* bandCell, UINT flags, int x, int y) { (void)bandCell, (void)flags, (void)x, (void)y; }
    virtual void ButtonDown(CDSObject* bandCell, UINT flags, int x, int y) { (void)bandCell, (void)flags, (void)x, (void)y; }
    virtual void ButtonUp(CDSObject* bandCell, UINT flags, int x, int y) { (void)bandCell, (void)flags, (void)x, (void)y; }
    virtual void KeyDown(UINT flags, UINT key, bool* handled) { (void)flags, (void)key, (void)handled; }
    // The common menu of every state.
    virtual void FillContextMenu(KXPlatform::PopupMenu& menu);
    virtual void SetCursor(CDSObject* bandCell, int x, int y) { (void)bandCell, (void)x, (void)y; }
    virtual void QuickEdit() {}

    CKXDesigner* GetDesigner() const { return m_designer; }

    // The menu tables, for the states and their readers.
    static const std::vector<StateMenuEntry>& InsertControlMenu();
    static const std::vector<StateMenuEntry>& InsertSectionMenu();

protected:
    CDesignController* Controller() const;
    CDSReport* Report() const;
    bool LayoutPublished() const;
    bool OnlyLayout() const;
    // Only with quick editing enabled: the current state's QuickEdit.
    void StartQuickEdit();

    // The marquee from the press to the current point, only in a free cell:
    // toggled on the cell's section window, then the controls it touches added
    // to the selection.
    void DrawMarquee();
    void SelectByMarquee();

    // Appends the entries (0 ids are separators).
    static void AppendEntries(KXPlatform::PopupMenu& menu, const std::vector<StateMenuEntry>& entries);
    // Marks the design changed after a geometry change: code 1, Dirty, preview stale.
    void FinishGeometryChange(CDSObject* object);
    // Shows the message of a refused change; no exception leaves a state.
    static void ReportError(const QString& message);

private:
    CKXDesigner* m_designer;
};

// The band cell an object passed by the section windows is; null for null.
CDSBandCell* BandCellOf(CDSObject* object);
// The control an object is, null when it is none.
CDSControl* ControlOf(CDSObject* object);
// The selected controls, in selection order; only those of the cell when one is given.
std::vector<CDSControl*> SelectedControlsOf(const CDesignController& controller, const CDSBandCell* cell = nullptr);
// The rectangle spanned by two points, left and top the smaller coordinates.
RECT NormalizedTrackRect(POINT a, POINT b);
// The exclusive-or shape of a closed five-point polyline around the
// rectangle (its right and bottom coordinates are drawn too), toggled on the window.
void ToggleTrackFrame(QWidget* window, const RECT& rect);

} // namespace KXDesign
