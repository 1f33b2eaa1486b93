#pragma once
// Installs the dialogs of this folder where the design model and the property
// editors reach them: the text box edit hooks (text dialogs) and the property
// dialog runners. Called once by the module's start-up.
namespace KXDesign {

void InstallDialogRunners();

} // namespace KXDesign
