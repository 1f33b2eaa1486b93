/*
 * Keeps one process-wide registrar in a function-local static, built on first use and empty until
 * SetActionRegistrar fills it.
 */
#include "editing/editing_action.h"

#include <utility>

namespace KXDesign::KXUndoRedo {

namespace {
ActionRegistrar& Registrar()
{
    static ActionRegistrar registrar;
    return registrar;
}
} // namespace

void SetActionRegistrar(ActionRegistrar registrar) { Registrar() = std::move(registrar); }
const ActionRegistrar& GetActionRegistrar() { return Registrar(); }

} // namespace KXDesign::KXUndoRedo
