#pragma once
// What the undo history and the selection set tell the control that hosts the
// design: the two host events, the toolbar's button states and the designer's
// flags. The control object implements it; without one the manager still sets
// the designer's own flags.
namespace KXDesign::KXUndoRedo {

class IUndoHost {
public:
    virtual ~IUndoHost() = default;
    // The host's DataChange event.
    virtual void FireDataChange() = 0;
    // The host's InspectorChange event.
    virtual void FireInspectorChange() = 0;
    // Updates the enabled and checked states of the toolbar's buttons.
    virtual void RefreshToolbarState() = 0;
    virtual void SetDirty(bool dirty) = 0;
    virtual void SetPreviewStale(bool stale) = 0;
};

} // namespace KXDesign::KXUndoRedo
