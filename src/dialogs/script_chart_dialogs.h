#pragma once
// Puts the event script editor, the script browser and the chart data editor
// where the property editors and the design controller reach them: the
// property dialog runners and the action kxdaBrowseScriptCode. Called once by
// the module's start-up.
namespace KXDesign {

void InstallScriptAndChartDialogs();

} // namespace KXDesign
