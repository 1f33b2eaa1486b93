/*
 * Connects the script and chart dialogs to the places that open them. It fills three slots of the
 * shared property dialog runners and, when a registrar has been set, also registers the script
 * browser as an editing action.
 */
#include "dialogs/script_chart_dialogs.h"

#include "dialogs/browse_script_dlg.h"
#include "dialogs/chart_data_edit_dlg.h"
#include "dialogs/event_script_dlg.h"
#include "editing/editing_action.h"
#include "property/property_dialog_runners.h"
#include "toolkit/chart_base_impl.h"

#include "kx/designer_enums.h"

namespace KXDesign {

void InstallScriptAndChartDialogs()
{
    KXProperty::PropertyDialogRunners& runners = KXProperty::GetPropertyDialogRunners();
    // The script pointer may be null: the editor then starts with an empty text, and the new text
    // is dropped although the change is still reported.
    runners.editEventScript = [](CDSObject* object, const QString& eventName, QString* script) {
        bool changed = false;
        const QString text = EditEventScript(object, eventName, script ? *script : QString(), &changed);
        if (changed && script)
            *script = text;
        return changed;
    };
    runners.browseReportScripts = [](CDSReport* report) { BrowseReportScripts(report); };
    // The chart design object keeps its data in its chart part.
    runners.editChartData = [](CDSObject* chart) { EditChartData(chart, dynamic_cast<KXReuse::CChartBaseImpl*>(chart)); };

    // An empty registrar skips the action, while the runners above stay installed.
    if (const KXUndoRedo::ActionRegistrar& registrar = KXUndoRedo::GetActionRegistrar()) {
        KXUndoRedo::EditingAction browse;
        browse.handler = [](IDesignHost& designer) { BrowseReportScripts(designer.GetReport()); };
        registrar(kxdaBrowseScriptCode, std::move(browse));
    }
}

} // namespace KXDesign
