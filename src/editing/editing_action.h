#pragma once
// The work of one designer action as the editing services supply it, and the
// registration through which it reaches the design controller. The controller's own enabling conditions are tested first; a
// test here adds the editing service's own conditions (none when empty).
#include <functional>

namespace KXDesign {

class IDesignHost;

namespace KXUndoRedo {

struct EditingAction {
    std::function<bool(const IDesignHost&)> enabled;
    std::function<void(IDesignHost&)> handler;
};

using ActionRegistrar = std::function<void(long action, EditingAction work)>;

// Installed by the designer's module at load; the editing services' Register
// functions bind their actions through it (nothing without one).
void SetActionRegistrar(ActionRegistrar registrar);
const ActionRegistrar& GetActionRegistrar();

} // namespace KXUndoRedo
} // namespace KXDesign
